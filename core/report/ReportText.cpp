/*
 * Renders laid-out pages as plain text and lists the texts that overflow their boxes. Texts and
 * horizontal rules are placed in character columns of width cw, counted from the left margin.
 * Items whose vertical positions lie close together share one line, and a form feed separates
 * pages.
 */
#include "core/report/ReportLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

QStringList ReportPages::overflows() const
{
    QStringList out;
    // Page numbers in the list are 1-based.
    for (int p = 0; p < pages.size(); ++p)
        for (const ReportItem& it : pages[p].items)
            if (it.kind == ReportItem::Kind::Text && it.overflow)
                out << QStringLiteral("page %1: %2").arg(p + 1).arg(it.text);
    return out;
}

QString ReportPages::text(double cw) const
{
    QStringList out;
    const double left = margins.left();
    // Maps an x position to a character column. With a left margin of 36, cw 6 and x 96, the
    // column is 60/6 = 10.
    auto col = [&](double x) { return int(std::lround((x - left) / cw)); };
    for (int p = 0; p < pages.size(); ++p) {
        if (p > 0)
            out << QStringLiteral("\f");
        struct Entry {
            double cy;
            const ReportItem* item;
        };
        std::vector<Entry> entries;
        for (const ReportItem& it : pages[p].items) {
            // Only non-empty texts and lines wider than tall are kept. Texts are placed by their
            // vertical centre and rules by their top. Vertical lines and other items are left out.
            if (it.kind == ReportItem::Kind::Text && !it.text.isEmpty())
                entries.push_back({it.rect.center().y(), &it});
            else if (it.kind == ReportItem::Kind::Line && it.rect.width() > it.rect.height())
                entries.push_back({it.rect.top(), &it});
        }
        // Items are ordered top to bottom, then left to right among items within 0.01 points of
        // each other.
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            if (std::abs(a.cy - b.cy) > 0.01)
                return a.cy < b.cy;
            return a.item->rect.left() < b.item->rect.left();
        });
        double prev = -1;
        size_t i = 0;
        while (i < entries.size()) {
            // One printed line: entries whose centres lie within 3 points,
            // rules apart from texts.
            const bool rule = entries[i].item->kind == ReportItem::Kind::Line;
            size_t j = i + 1;
            // Each entry is measured against the first entry of the line, not the one before it,
            // so small drifts do not chain into one tall line. A change between rule and text also
            // ends the line.
            while (j < entries.size() && entries[j].cy - entries[i].cy <= 3.0
                   && (entries[j].item->kind == ReportItem::Kind::Line) == rule)
                ++j;
            std::vector<const ReportItem*> row;
            QStringList overflowed;
            for (size_t k = i; k < j; ++k)
                row.push_back(entries[k].item);
            // Items within 3 points need not be in left-to-right order after the sort by y, so
            // they are sorted again by x.
            std::sort(row.begin(), row.end(),
                      [](const ReportItem* a, const ReportItem* b) { return a->rect.left() < b->rect.left(); });
            // A gap of more than 24 points from the previous line's first entry leaves one blank
            // line.
            if (prev >= 0 && entries[i].cy - prev > 24)
                out << QString();
            prev = entries[i].cy;
            QString line;
            for (const ReportItem* it : row) {
                if (rule) {
                    // A rule runs from col(left) to col(right) and is at least one dash long. It
                    // starts no earlier than the line's end, so overlapping rules join. When left
                    // and right both map to column 2, b becomes 3 and one dash is drawn.
                    int a = std::max(0, col(it->rect.left()));
                    const int b = std::max(a + 1, col(it->rect.right()));
                    if (a < line.size())
                        a = int(line.size());
                    line = line.leftJustified(a, u' ') + QString(b - a, u'-');
                    continue;
                }
                // Written whole: a text wider than its column pushes what follows it along.
                const QString& t = it->text;
                if (it->overflow)
                    overflowed << t;
                int start = 0;
                switch (it->align) {
                case ReportAlign::Left: start = col(it->rect.left()); break;
                // A right-aligned "42" whose box ends at column 10 starts at column 8.
                case ReportAlign::Right: start = col(it->rect.right()) - int(t.size()); break;
                case ReportAlign::Center: start = col(it->rect.center().x()) - int(t.size()) / 2; break;
                }
                start = std::max(0, start);
                // A text that would start inside what is already written, or right after a
                // non-space character, moves to one past the end. With "Total" written and a start
                // of 3, it moves to 6.
                if (start < line.size() || (start == line.size() && !line.isEmpty() && !line.endsWith(u' ')))
                    start = int(line.size()) + (line.isEmpty() ? 0 : 1);
                line = line.leftJustified(start, u' ') + t;
            }
            while (line.endsWith(u' '))
                line.chop(1);
            out << line;
            // Each overflowing text gets its own marked line after the line that prints it.
            for (const QString& t : std::as_const(overflowed))
                out << OverflowMark + QStringLiteral(" \"%1\" does not fit its column").arg(t);
            i = j;
        }
    }
    // The form feed sits on its own line between pages, and the whole ends with a newline.
    return out.join(u'\n') + u'\n';
}
