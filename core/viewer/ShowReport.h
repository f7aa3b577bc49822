#pragma once
// The whole launch of a report (core/report/ReportLaunch.h): its rows bound
// (or streamed), the opener's texts and record selection set, and a new
// viewer window opened, zoomed to ReportZoom. A report that cannot be
// prepared is shown to the user with its reason, and no viewer opens.

#include "core/data/DbConnection.h"
#include "core/report/ReportLaunch.h"

class frmViewReport;

// Returns the new viewer, or nullptr after a message when the report could
// not be prepared.
frmViewReport* ShowReport(ReportLaunch launch, DbConnection& db = DbConnection::shared());
