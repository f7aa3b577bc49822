/*
 * Opens each chart-of-accounts listing by handing its launch description to ShowReport.
 */
#include "accounts/ChartOfAccountPrints.h"

#include "accounts/ChartOfAccountReports.h"
#include "core/viewer/ShowReport.h"

frmViewReport* PrintChartOfAccountAccountWise()
{
    return ShowReport(ChartOfAccountAccountWiseLaunch());
}

frmViewReport* PrintChartOfAccountNameWise()
{
    return ShowReport(ChartOfAccountNameWiseLaunch());
}
