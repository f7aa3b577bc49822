/*
 * Writes the pages to a PDF: opens the file, paints the pages onto its device, then commits,
 * stopping at the first failing step.
 */
#include "core/report/ReportLayout.h"

#include "core/report/ReportOutput.h"

bool ReportPages::writePdf(const QString& fileName, const QString& title, QString* error) const
{
    ReportPdfFile pdf(fileName, title, *this);
    return pdf.open(error)
        && ReportPaintRun(*this, pageCount(), [this](int i) { return pages[i]; }, pdf.device()).paintAll(error)
        && pdf.commit(error);
}
