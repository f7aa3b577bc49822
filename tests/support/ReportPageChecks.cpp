/*
 * Finds report rows that stand on a page where their group's heading did not appear above them.
 * The text is split at form feeds into pages, and each page at newlines into lines.
 */
#include "support/ReportPageChecks.h"

#include <QSet>

namespace TestSupport {

QStringList unheadedLines(const QString& text, const QRegularExpression& row,
                          const std::function<QString(const QRegularExpressionMatch&)>& heading)
{
    QStringList out;
    const QStringList pages = text.split(u'\f');
    for (int p = 0; p < pages.size(); ++p) {
        QSet<QString> above;
        for (const QString& line : pages[p].split(u'\n')) {
            const QRegularExpressionMatch m = row.match(line);
            if (m.hasMatch() && !above.contains(heading(m).simplified()))
                out << QStringLiteral("page %1: %2").arg(p + 1).arg(line.simplified());
            // Every line, rows included, enters the set only after its own check, so a row never
            // heads itself. The set starts empty on each page.
            above.insert(line.simplified());
        }
    }
    return out;
}

} // namespace TestSupport
