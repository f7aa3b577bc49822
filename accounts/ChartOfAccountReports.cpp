/*
 * Describes the two chart-of-accounts listings as ReportLaunch values, each with a caption, a
 * report definition and the ChartOfAccount source, which ChartOfAccountPrints passes to
 * ShowReport.
 */
#include "accounts/ChartOfAccountReports.h"

#include "reports/ReportDefinitions.h"

ReportLaunch ChartOfAccountAccountWiseLaunch()
{
    ReportLaunch l;
    l.caption = QStringLiteral("CHART OF ACCOUNT BY CODE");
    l.report = createReport(QStringLiteral("crChartOfAccount"));
    l.source = QStringLiteral("ChartOfAccount");
    // Only the by-code listing carries this ledger subreport link.
    l.subreports = {{QStringLiteral("LinkLedgerOfAccountLink"), QStringLiteral("LedgerLink")}};
    return l;
}

ReportLaunch ChartOfAccountNameWiseLaunch()
{
    ReportLaunch l;
    l.caption = QStringLiteral("CHART OF ACCOUNT BY NAME");
    l.report = createReport(QStringLiteral("crChartOfAccountByName"));
    l.source = QStringLiteral("ChartOfAccount");
    return l;
}
