#pragma once
// Printing a report's pages on a printer: the viewer's, since a QPrinter
// belongs to Qt's print support, which the report engine does not link.

#include "core/report/ReportLayout.h"

#include <QString>

class QPrinter;
class ReportStream;

// The printer every report prints on during the run.
QPrinter& ReportPrinter();

// Prints the pages the printer's range names (all of them unless a range
// of pages was chosen), each page fitted to the printer's paper. False
// with a reason when the printer cannot be painted on.
bool PrintReportPages(const ReportPages& pages, QPrinter& printer, QString* error);
// The same for a report laid out as its pages are asked for: every page
// laid out, then printed one at a time.
bool PrintReportPages(ReportStream& pages, QPrinter& printer, QString* error);
