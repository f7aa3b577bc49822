#include "core/viewer/ReportPrinting.h"

#include "core/report/ReportOutput.h"
#include "core/report/ReportStream.h"

#include <QPrinter>

QPrinter& ReportPrinter()
{
    // Lives for the whole run: the choice made in any viewer serves every later print.
    static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

namespace {

// The pages of the printer's range (0: from the first, to the last).
std::pair<int, int> printedRange(QPrinter& printer, QPageLayout::Orientation orientation)
{
    printer.setPageOrientation(orientation);
    printer.setFullPage(true);
    if (printer.printRange() != QPrinter::PageRange)
        return {0, 0};
    return {printer.fromPage(), printer.toPage()};
}

} // namespace

bool PrintReportPages(const ReportPages& pages, QPrinter& printer, QString* error)
{
    const auto [from, to] = printedRange(printer, pages.orientation);
    return pages.paintAll(printer, from, to, error);
}

bool PrintReportPages(ReportStream& pages, QPrinter& printer, QString* error)
{
    if (!pages.layOutAll(error))
        return false;
    ReportPrintRun run(pages, printer);
    if (!run.begin(error))
        return false;
    while (!run.pages().atEnd())
        if (!run.pages().paintNext(error))
            return false;
    return run.finish(error);
}

ReportPrintRun::ReportPrintRun(const ReportStream& pages, QPrinter& printer) : printer_(printer)
{
    const auto [from, to] = printedRange(printer, pages.layout().orientation);
    run_ = std::make_unique<ReportPaintRun>(pages, printer, from, to);
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        outputFile_ = printer.outputFileName();
}

ReportPrintRun::~ReportPrintRun()
{
    endOutput();
}

// The printer's output ended (a printer proper then prints what it was
// given) and its file name what it was.
void ReportPrintRun::endOutput()
{
    run_.reset();
    if (file_)
        printer_.setOutputFileName(outputFile_);
}

bool ReportPrintRun::begin(QString* error)
{
    if (!outputFile_.isEmpty()) {
        file_ = std::make_unique<ReportFileBeside>(outputFile_);
        if (!file_->open(error))
            return false;
        printer_.setOutputFileName(file_->temporaryName());
    }
    begun_ = true;
    return run_->begin(error);
}

bool ReportPrintRun::stoppable() const
{
    return file_ || !begun_;
}

bool ReportPrintRun::finish(QString* error)
{
    const bool ended = run_->finish(error);
    endOutput();
    return ended && (!file_ || file_->commit(error));
}
