#include "core/viewer/ReportPrinting.h"

#include "core/report/ReportStream.h"

#include <QPrinter>

QPrinter& ReportPrinter()
{
    // Lives for the whole run: the choice made in any viewer serves every later print.
    static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

bool PrintReportPages(const ReportPages& pages, QPrinter& printer, QString* error)
{
    printer.setPageOrientation(pages.orientation);
    printer.setFullPage(true);
    int from = printer.fromPage(), to = printer.toPage();
    if (printer.printRange() != QPrinter::PageRange)
        from = to = 0;
    return pages.paintAll(printer, from, to, error);
}

bool PrintReportPages(ReportStream& pages, QPrinter& printer, QString* error)
{
    printer.setPageOrientation(pages.layout().orientation);
    printer.setFullPage(true);
    int from = printer.fromPage(), to = printer.toPage();
    if (printer.printRange() != QPrinter::PageRange)
        from = to = 0;
    return pages.paintAll(printer, from, to, error);
}
