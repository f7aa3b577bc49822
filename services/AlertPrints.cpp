#include "services/AlertPrints.h"

#include "core/report/ReportLaunch.h"
#include "services/ServiceReports.h"

frmViewReport* PrintAlerts(const QString& status)
{
    return ShowReport(AlertReportLaunch(status));
}
