/*
 * Builds the service ledger's report launches and their record selections. Each *Launch fills a
 * ReportLaunch with a caption, a definition from createReport, a data source name, texts and,
 * where it has one, the selection from its *Selection partner. Each *Selection joins typed
 * ReportFilter terms with &&, so every term must hold. InvoiceListRows alone reads the database,
 * giving the rows an invoice is picked from; that row's date and voucher or invoice number then
 * feed InvoiceByVoucherSelection or InvoiceByNumberSelection, whose result goes to InvoiceLaunch.
 * No state is kept between calls.
 */
#include "services/ServiceReports.h"

#include "core/data/Dates.h"
#include "reports/LedgerReportTexts.h"
#include "reports/ReportDefinitions.h"
#include "services/Alerts.h"

namespace T = LedgerReportTexts;

Rows InvoiceListRows(const QDate& from, const QDate& to, DbConnection& db)
{
    // The two dates are bound parameters converted by Dates::toDb, and both bounds are included.
    // DISTINCT leaves one row for each voucher number, invoice number and date, however many rows
    // share them.
    return db.rows(QStringLiteral("SELECT DISTINCT VoucherNo AS VNo, InvoiceNo, ServiceDate FROM tblOtherServices "
                                  "WHERE VoucherType = 'OS' AND ServiceDate >= ? AND ServiceDate <= ? "
                                  "AND Remarks IN ('OK', 'XOOK') ORDER BY VoucherNo, ServiceDate, InvoiceNo"),
                   {Dates::toDb(from), Dates::toDb(to)});
}

ReportFilter InvoiceByVoucherSelection(const QDate& date, qint64 voucherNo)
{
    // The date term keeps rows with the same voucher number on another date out of the invoice.
    return ReportFilter::equal(QStringLiteral("ServiceDate"), date)
        && ReportFilter::equal(QStringLiteral("VoucherNo"), voucherNo);
}

ReportFilter InvoiceByNumberSelection(const QDate& date, const QString& invoiceNo)
{
    // Every row with this invoice number on this date is selected, so the invoice can cover
    // several voucher numbers.
    return ReportFilter::equal(QStringLiteral("ServiceDate"), date)
        && ReportFilter::equal(QStringLiteral("InvoiceNo"), invoiceNo);
}

ReportLaunch InvoiceLaunch(ReportFilter selection)
{
    ReportLaunch l;
    l.caption = ServiceReportText::InvoiceCaption;
    l.report = createReport(QStringLiteral("crOtherServicesInvoice"));
    l.source = QStringLiteral("OtherServicesInvoice");
    // The selection is taken by value and moved into the launch.
    l.selection = std::move(selection);
    // The entries of one day are read, not the whole year's.
    l.preselect = true;
    return l;
}

ReportLaunch RegisterLaunch(const QDate& from, const QDate& to, const QString& fromText, const QString& toText)
{
    ReportLaunch l;
    l.caption = ServiceReportText::RegisterCaption;
    l.report = createReport(QStringLiteral("crOtherServicesRegister"));
    l.source = QStringLiteral("OtherServicesRegister");
    l.params.SDate = from;
    l.params.EDate = to;
    // The period prints as the date boxes' texts, while SDate and EDate in the parameter row carry
    // the dates themselves.
    l.texts = {{T::DateFrom, fromText}, {T::DateTo, toText}};
    // Read in turn, day by day as the date index gives them: a month of a
    // busy office is thousands of entries.
    l.streamed = true;
    // The rows are read in ServiceDate order, one day after another.
    l.streamOrder = {QStringLiteral("ServiceDate")};
    return l;
}

ReportFilter HotelReportSelection(const QDate& from, const QDate& to, const QString& hotel, const QString& location)
{
    // A contains term with an empty text selects every row. With hotel "Park" and an empty
    // location, "Grand Park Inn" matches at any location within the dates.
    return ReportFilter::dateRange(QStringLiteral("VDate"), from, to)
        && ReportFilter::contains(QStringLiteral("HotelName"), hotel)
        && ReportFilter::contains(QStringLiteral("Location"), location);
}

ReportLaunch HotelReportLaunch(const QDate& from, const QDate& to, const QString& fromText, const QString& toText,
                               const QString& hotel, const QString& location)
{
    ReportLaunch l;
    l.caption = ServiceReportText::HotelCaption;
    l.report = createReport(QStringLiteral("crHotelReport"));
    l.source = QStringLiteral("HotelReport");
    l.texts = {{T::DateFrom, fromText}, {T::DateTo, toText},
               {T::Title, hotel.isEmpty() ? ServiceReportText::HotelCaption : hotel}};
    l.selection = HotelReportSelection(from, to, hotel, location);
    // InvoiceLaunch and this launch set preselect. The vehicle and alert launches leave it as
    // ReportLaunch sets it.
    l.preselect = true;
    return l;
}

ReportFilter VehicleReportSelection(const QString& vehicle, const QString& model, const QString& type,
                                    const QString& company)
{
    return ReportFilter::contains(QStringLiteral("VehicleNo"), vehicle)
        && ReportFilter::contains(QStringLiteral("Model"), model)
        && ReportFilter::contains(QStringLiteral("Type"), type)
        && ReportFilter::contains(QStringLiteral("Company"), company);
}

ReportLaunch VehicleReportLaunch(const QString& vehicle, const QString& model, const QString& type,
                                 const QString& company)
{
    ReportLaunch l;
    l.caption = ServiceReportText::VehicleCaption;
    l.report = createReport(QStringLiteral("crVehicleReport"));
    l.source = QStringLiteral("VehicleReport");
    l.texts = {{T::Title, vehicle.isEmpty() ? ServiceReportText::VehicleCaption
                                            : vehicle + QStringLiteral(" ") + ServiceReportText::VehicleCaption}};
    l.selection = VehicleReportSelection(vehicle, model, type, company);
    return l;
}

ReportFilter AlertReportSelection(const QString& status)
{
    return ReportFilter::equal(QStringLiteral("Status"), status);
}

ReportLaunch AlertReportLaunch(const QString& status)
{
    // Only an exact match of AlertText::Complete picks the complete caption and title. Any other
    // status, empty included, gets the process ones, while the selection still uses the status
    // exactly as given.
    const bool done = status == AlertText::Complete;
    ReportLaunch l;
    l.caption = done ? ServiceReportText::CompleteAlertCaption : ServiceReportText::ProcessAlertCaption;
    l.report = createReport(QStringLiteral("crAlertReport"));
    l.source = QStringLiteral("AlertReport");
    l.texts = {{T::Title, done ? ServiceReportText::CompleteAlertTitle : ServiceReportText::ProcessAlertTitle}};
    l.selection = AlertReportSelection(status);
    return l;
}
