/*
 * Prints the alerts of one status by handing their report launch straight to the viewer.
 */
#include "services/AlertPrints.h"

#include "core/viewer/ShowReport.h"
#include "services/ServiceReports.h"

frmViewReport* PrintAlerts(const QString& status)
{
    return ShowReport(AlertReportLaunch(status));
}
