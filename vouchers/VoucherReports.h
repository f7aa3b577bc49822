#pragma once
// The voucher reports: one voucher, the cash book, the voucher listing,
// the daily transaction list, record tracking and the voucher crash
// report. Each *Launch function prepares the launch (definition, data
// source, parameter row, texts and typed record selection) that the print
// window hands to ShowReport; the *Selection functions give the record
// selections alone. Every value reaches SQL bound.

#include "core/report/ReportFilter.h"
#include "core/report/ReportLaunch.h"
#include "vouchers/Postings.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace VoucherReportText {
inline const QString SingleVoucherCaption = QStringLiteral("SINGLE VOUCHER");
inline const QString CashBookCaption = QStringLiteral("CASH BOOK");
inline const QString VoucherListingCaption = QStringLiteral("VOUCHER LISTING");
inline const QString CrashReportCaption = QStringLiteral("VOUCHER CRASH REPORT");
inline const QString DailyTransactionCaption = QStringLiteral("DAILY TRANSACTION LIST");
inline const QString RecordTrackingCaption = QStringLiteral("RECORD TRACKING REPORT");
// The listing item that lists every voucher type.
inline const QString AllTypes = QStringLiteral("ALL");
} // namespace VoucherReportText

// The voucher types found in the postings, in code order.
QStringList PostedVoucherTypes(DbConnection& db = DbConnection::shared());

// One voucher: its type (any case), number and date.
ReportFilter SingleVoucherSelection(const VoucherKey& voucher);
ReportLaunch SingleVoucherLaunch(const VoucherKey& voucher);

// The cash book of the period (its data source reads the period from the
// parameter row).
ReportLaunch CashBookLaunch(const QDate& from, const QDate& to);

// The voucher listing of one voucher type, or of every type with "ALL":
// the lines dated in the period. Any text other than "ALL" is a type.
ReportFilter VoucherListingSelection(const QDate& from, const QDate& to, const QString& typeOrAll);
ReportLaunch VoucherListingLaunch(const QDate& from, const QDate& to, const QString& typeOrAll);

// The daily transaction list: the lines dated in the period on the parties
// and cash (14-00-000 to 19-99-999) and on every account from class 21 up
// (21-00-000 to 99-99-999).
ReportFilter DailyTransactionSelection(const QDate& from, const QDate& to);
ReportLaunch DailyTransactionListLaunch(const QDate& from, const QDate& to);

// Record tracking: the lines entered in the period, whatever their dates.
ReportFilter RecordTrackingSelection(const QDate& from, const QDate& to);
ReportLaunch RecordTrackingLaunch(const QDate& from, const QDate& to);

// The vouchers of the period whose debits and credits differ.
ReportLaunch VoucherCrashReportLaunch(const QDate& from, const QDate& to);
