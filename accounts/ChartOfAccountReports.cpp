#include "accounts/ChartOfAccountReports.h"

#include "core/report/ReportLaunch.h"
#include "core/viewer/ShowReport.h"
#include "reports/ReportDefinitions.h"

frmViewReport* PrintChartOfAccountAccountWise()
{
    ReportLaunch l;
    l.caption = QStringLiteral("CHART OF ACCOUNT BY CODE");
    l.report = createReport(QStringLiteral("crChartOfAccount"));
    l.source = QStringLiteral("ChartOfAccount");
    l.subreports = {{QStringLiteral("LinkLedgerOfAccountLink"), QStringLiteral("LedgerLink")}};
    return ShowReport(std::move(l));
}

frmViewReport* PrintChartOfAccountNameWise()
{
    ReportLaunch l;
    l.caption = QStringLiteral("CHART OF ACCOUNT BY NAME");
    l.report = createReport(QStringLiteral("crChartOfAccountByName"));
    l.source = QStringLiteral("ChartOfAccount");
    return ShowReport(std::move(l));
}
