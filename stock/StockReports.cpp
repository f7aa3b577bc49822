/*
 * Assembles the launches the report viewer takes. Each launch names a caption, a report created by
 * name and the source it reads, plus whatever the report needs of header texts, a record selection
 * or parameters. The purchase and issue launches join a VDate range and contains filters on the
 * typed names into one selection and set preselect. The ledger passes its dates and item as
 * parameters instead, and item coding and summary add nothing to the source.
 */
#include "stock/StockReports.h"

#include "reports/ReportDefinitions.h"
#include "reports/StockReportTexts.h"

namespace T = StockReportTexts;

ReportLaunch ItemCodingLaunch()
{
    ReportLaunch l;
    l.caption = StockReportText::ItemCodingCaption;
    l.report = createReport(QStringLiteral("crItemCoding"));
    l.source = QStringLiteral("ItemCoding");
    return l;
}

ReportLaunch StockPurchaseLaunch(const QDate& from, const QDate& to, const QString& partyName,
                                 const QString& itemName, const QString& fromText, const QString& toText)
{
    ReportLaunch l;
    l.caption = StockReportText::PurchaseCaption;
    l.report = createReport(QStringLiteral("crStockPurchase"));
    l.source = QStringLiteral("Stock");
    l.texts = {{T::DateFrom, fromText}, {T::DateTo, toText}};
    // The conditions are joined with &&, so a record has to fall within the date range and meet
    // every name filter.
    l.selection = ReportFilter::dateRange(QStringLiteral("VDate"), from, to)
        && ReportFilter::contains(QStringLiteral("PartyName"), partyName)
        && ReportFilter::contains(QStringLiteral("ItemName"), itemName);
    l.preselect = true;
    return l;
}

ReportLaunch StockIssueLaunch(const QDate& from, const QDate& to, const QString& vehicleNo,
                              const QString& issuedBy, const QString& itemName, const QString& fromText,
                              const QString& toText)
{
    ReportLaunch l;
    l.caption = StockReportText::IssueCaption;
    l.report = createReport(QStringLiteral("crStockIssue"));
    l.source = QStringLiteral("StockIssue");
    l.texts = {{T::DateFrom, fromText}, {T::DateTo, toText}};
    // The issue launch adds vehicle number and issuer filters alongside the same date range and
    // item filter.
    l.selection = ReportFilter::dateRange(QStringLiteral("VDate"), from, to)
        && ReportFilter::contains(QStringLiteral("VehicleNo"), vehicleNo)
        && ReportFilter::contains(QStringLiteral("IssuedBy"), issuedBy)
        && ReportFilter::contains(QStringLiteral("ItemName"), itemName);
    l.preselect = true;
    return l;
}

ReportLaunch StockSummaryLaunch()
{
    ReportLaunch l;
    l.caption = StockReportText::SummaryCaption;
    l.report = createReport(QStringLiteral("crStockSummary"));
    l.source = QStringLiteral("StockSummary");
    return l;
}

ReportLaunch LedgerOfStockLaunch(const QString& itemName, const QDate& from, const QDate& to,
                                 const QString& fromText, const QString& toText)
{
    ReportLaunch l;
    l.caption = StockReportText::LedgerCaption;
    l.report = createReport(QStringLiteral("crLedgerOfStock"));
    l.source = QStringLiteral("StockLedger");
    // The ledger's dates are passed as the SDate and EDate parameters, not as a selection.
    l.params.SDate = from;
    l.params.EDate = to;
    // The view finds the item by its name as stored: trimmed, in any case.
    l.params.PartyName = itemName.trimmed();
    // The header shows the name as it was typed, while the parameter receives it trimmed.
    l.texts = {{T::ItemName, itemName}, {T::DateFrom, fromText}, {T::DateTo, toText}};
    return l;
}
