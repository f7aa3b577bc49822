#pragma once
// Printing a report's pages on a printer: the viewer's, since a QPrinter
// belongs to Qt's print support, which the report engine does not link.

#include "core/report/ReportLayout.h"

#include <QString>
#include <memory>

class QPrinter;
class ReportFileBeside;
class ReportPaintRun;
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

// The pages of a report laid out whole printed a page at a time, for the
// viewer to show how far it is between them. A printer that writes a PDF
// file (the print dialog's output to a file) writes it beside its name
// until it is complete (ReportFileBeside), so a print stopped, or one that
// failed, leaves no part of it; a printer proper prints whatever it was
// given once its output ends, which no printer system reliably takes back,
// so such a print, once begun, goes to its end.
class ReportPrintRun {
public:
    ReportPrintRun(const ReportStream& pages, QPrinter& printer);
    // Stopped before finish(): a PDF file is discarded; a printer proper
    // prints the pages it was given.
    ~ReportPrintRun();
    ReportPrintRun(const ReportPrintRun&) = delete;
    ReportPrintRun& operator=(const ReportPrintRun&) = delete;

    bool begin(QString* error);
    ReportPaintRun& pages() { return *run_; }
    // Whether it may be stopped now and leave nothing printed.
    bool stoppable() const;
    bool finish(QString* error);

private:
    void endOutput();

    QPrinter& printer_;
    QString outputFile_;                     // the PDF file the printer writes, if it writes one
    std::unique_ptr<ReportFileBeside> file_;
    std::unique_ptr<ReportPaintRun> run_;
    bool begun_ = false;
};
