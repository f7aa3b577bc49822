#pragma once
// Checks on the plain text of a report's pages (ReportPages::text).

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <functional>

namespace TestSupport {

// The lines of `text` that match `row` but stand on a page without their
// group's heading above them: heading(match) must be a line of the same page
// before them (lines compared with their blanks run together). Empty when
// every group is headed on every page it runs onto.
QStringList unheadedLines(const QString& text, const QRegularExpression& row,
                          const std::function<QString(const QRegularExpressionMatch&)>& heading);

} // namespace TestSupport
