#pragma once
// The reports of the service ledger, the registers and the alerts: the
// invoice of one entry or of one invoice number, the register of a period,
// the hotel and vehicle reports and the alerts of one status. Each *Launch
// prepares the launch (definition, data source, parameter row, texts and
// typed record selection) that its window or menu item hands to
// ShowReport; the *Selection functions give the record selections alone.
// Whatever a user typed is a value of the selection, never formula text:
// an apostrophe, "*" or "?" is just that character, and an empty filter
// selects every row, null fields included.

#include "core/report/ReportFilter.h"
#include "core/report/ReportLaunch.h"

#include <QDate>
#include <QString>

namespace ServiceReportText {
inline const QString InvoiceCaption = QStringLiteral("OTHER SERVICES INVOICE");
inline const QString RegisterCaption = QStringLiteral("OTHER SERVICES REGISTER");
inline const QString HotelCaption = QStringLiteral("HOTEL REPORT");
inline const QString VehicleCaption = QStringLiteral("VEHICLE REPORT");
inline const QString ProcessAlertCaption = QStringLiteral("PROCESS ALERT");
inline const QString CompleteAlertCaption = QStringLiteral("COMPLETE ALERT");
inline const QString ProcessAlertTitle = QStringLiteral("PROCESS ALERT REPORT");
inline const QString CompleteAlertTitle = QStringLiteral("COMPLETE ALERT REPORT");
} // namespace ServiceReportText

// The entries an invoice can be printed for, dated from `from` to `to`
// (both included): the distinct voucher number, invoice number and date of
// the "OS" entries whose remark is "OK" or "XOOK", by voucher number.
// Columns VNo, InvoiceNo, ServiceDate.
Rows InvoiceListRows(const QDate& from, const QDate& to, DbConnection& db = DbConnection::shared());

// The invoice of the entry with that voucher number on that date
// (SINGLE INVOICE), or of every entry with that invoice number on that date
// (MULTIPLE INVOICE).
ReportFilter InvoiceByVoucherSelection(const QDate& date, qint64 voucherNo);
ReportFilter InvoiceByNumberSelection(const QDate& date, const QString& invoiceNo);
ReportLaunch InvoiceLaunch(ReportFilter selection);

// The register of the entries dated from `from` to `to`; the period texts
// are the date boxes' texts as shown.
ReportLaunch RegisterLaunch(const QDate& from, const QDate& to, const QString& fromText, const QString& toText);

// The hotel records dated in the period whose hotel name and location
// contain the texts.
ReportFilter HotelReportSelection(const QDate& from, const QDate& to, const QString& hotel, const QString& location);
// Titled with the hotel text, or "HOTEL REPORT" when it is empty.
ReportLaunch HotelReportLaunch(const QDate& from, const QDate& to, const QString& fromText, const QString& toText,
                               const QString& hotel, const QString& location);

// The vehicle records whose vehicle, model, type and company contain the texts.
ReportFilter VehicleReportSelection(const QString& vehicle, const QString& model, const QString& type,
                                    const QString& company);
// Titled "<vehicle> VEHICLE REPORT", or "VEHICLE REPORT" without a vehicle.
ReportLaunch VehicleReportLaunch(const QString& vehicle, const QString& model, const QString& type,
                                 const QString& company);

// The alerts of one status ("PROCESS" or "COMPLETE"), whatever their dates.
ReportFilter AlertReportSelection(const QString& status);
ReportLaunch AlertReportLaunch(const QString& status);
