#include "core/report/ReportLayout.h"

#include <QPageLayout>
#include <QPdfWriter>

bool ReportPages::writePdf(const QString& fileName, const QString& title, QString* error) const
{
    QPdfWriter writer(fileName);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Korvant"));
    writer.setPageLayout(QPageLayout(pageSize, orientation, QMarginsF(0, 0, 0, 0)));
    return paintAll(writer, 0, 0, error);
}
