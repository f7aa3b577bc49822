/*
 * Turns a report's rows into a queue of bands: the report header, then for each row the headers of
 * the groups beginning there, its detail and the footers of the groups ending there, then the
 * report footer. Group boundaries come from per-row keys that learnRows works out lazily, only as
 * far as walk looks ahead. A section holding a sub-report with data is split into the strip above
 * it, the sub-report's own bands emitted recursively, and the strip below. A group whose header
 * repeats is bracketed by PushRepeat and PopRepeat marker bands, the push carrying copies of its
 * header bands.
 */
#include "core/report/ReportRowWalk.h"

#include "core/report/ReportObjectText.h"
#include "core/report/ReportSubreportRows.h"

#include <algorithm>
#include <limits>

namespace ReportFormatting {

void RowWalker::emitReport(const Report& r, const RowSetPtr& set, double x, std::optional<ReportArea> host,
                           int mainPos)
{
    emitArea(r, ReportArea::ReportHeader, set, x, host, mainPos);
    RowWalk w = start(r, set, x, host, mainPos);
    // A sub-report is walked in one go: the largest count emits every row.
    walk(w, std::numeric_limits<int>::max());
    emitArea(r, ReportArea::ReportFooter, set, x, host, mainPos);
}

void RowWalker::emitArea(const Report& r, ReportArea which, const RowSetPtr& set, double x,
                         std::optional<ReportArea> host, int mainPos)
{
    const bool isMain = !host.has_value();
    const int n = int(set->rows.size());
    // The header reads the first row and the footer the last; an empty set gives -1 for both.
    const int pos = which == ReportArea::ReportHeader ? (n > 0 ? 0 : -1) : n - 1;
    // Only level 0 spans the rows; group levels keep an empty range since no group is open in a
    // header or footer.
    std::vector<Range> whole(size_t(r.groupCount()) + 1);
    whole[0] = {0, n};
    for (ReportSection* s : r.sections(which))
        emitSection(*s, set, pos, whole, x, host ? *host : which, isMain ? pos : mainPos);
}

RowWalk RowWalker::start(const Report& r, const RowSetPtr& set, double x, std::optional<ReportArea> host,
                         int mainPos)
{
    RowWalk w;
    w.report = &r;
    w.set = set;
    w.x = x;
    w.host = host;
    w.mainPos = mainPos;
    w.n = int(set->rows.size());
    w.levels = r.groupCount();
    w.ranges.assign(size_t(w.levels) + 1, Range{});
    w.ranges[0] = {0, w.n};
    // levels + 1 means no group is hidden.
    w.hiddenLevel = w.levels + 1;
    for (int l = 1; l <= w.levels; ++l)
        w.hides = w.hides || r.group(l).hideWithoutDetail;
    if (w.hides)
        w.printedBefore.push_back(0);
    return w;
}

// The group keys of the rows before `upTo`, the outermost level that changes
// at each, and how many of them a detail section prints (where a group
// prints only with its detail).
void RowWalker::learnRows(RowWalk& w, int upTo)
{
    // Rows already known are not worked out again, so repeated calls cost only the new rows.
    upTo = std::min(upTo, w.n);
    if (upTo <= w.known)
        return;
    const Report& r = *w.report;
    const ReportTable& t = *w.set->table;
    const size_t levels = size_t(w.levels);
    const QList<ReportSection*> details = w.hides ? r.sections(ReportArea::Detail) : QList<ReportSection*>();
    // Row-major: the key of row i at level l sits at i * levels + l - 1.
    w.keys.resize(size_t(upTo) * levels);
    w.change.resize(size_t(upTo));
    for (int i = w.known; i < upTo; ++i) {
        const ReportRow row(&t, w.set->rows[size_t(i)]);
        for (int l = 1; l <= w.levels; ++l)
            w.keys[size_t(i) * levels + size_t(l - 1)] = r.group(l).keyOf(row);
        // A part that goes on with the outermost group of the part before
        // starts no group there.
        int change = i == 0 ? w.set->continued + 1 : w.levels + 1;
        for (int l = 1; i > 0 && l <= w.levels; ++l)
            if (ReportValue::compare(w.keys[size_t(i) * levels + size_t(l - 1)],
                                     w.keys[size_t(i - 1) * levels + size_t(l - 1)]) != 0) {
                change = l;
                break;
            }
        w.change[size_t(i)] = change;
        if (w.hides) {
            // A band built only to give the context in which each detail section's suppression is
            // judged for row i.
            Band probe;
            probe.set = w.set;
            probe.pos = i;
            probe.hostArea = w.host ? *w.host : ReportArea::Detail;
            probe.inSubreport = &r != &main_;
            const ReportContext ctx = contextOf(probe, 0);
            bool prints = false;
            for (const ReportSection* s : details)
                prints = prints || !s->isSuppressed(ctx);
            w.printedBefore.push_back(w.printedBefore.back() + (prints ? 1 : 0));
        }
    }
    w.known = upTo;
}

int RowWalker::changeAt(RowWalk& w, int i)
{
    // Learns through row i so change[i] exists; i must be below n.
    learnRows(w, i + 1);
    return w.change[size_t(i)];
}

bool RowWalker::walk(RowWalk& w, int count)
{
    const Report& r = *w.report;
    const int n = w.n;
    const int levels = w.levels;
    const double x = w.x;
    const std::optional<ReportArea> host = w.host;
    const bool isMain = !host.has_value();
    auto area = [&](ReportArea a) { return host ? *host : a; };
    auto mp = [&](int pos) { return isMain ? pos : w.mainPos; };
    const RowSetPtr& set = w.set;
    std::vector<Range>& ranges = w.ranges;

    // Comparing count with n - next avoids next + count, which would overflow for the largest
    // count that emitReport passes.
    const int stop = count >= n - w.next ? n : w.next + count;
    for (; w.next < stop; ++w.next) {
        const int i = w.next;
        // Past the hidden group's rows every level prints again.
        if (i >= w.hiddenEnd)
            w.hiddenLevel = levels + 1;
        // The outer groups a part continues printed their headers in an earlier part; only their
        // ranges are set here, from row 0 to where they end.
        for (int l = 1; i == 0 && l <= set->continued; ++l) {
            int end = 1;
            while (end < n && changeAt(w, end) > l)
                ++end;
            ranges[size_t(l)] = {0, end};
        }
        // With change values 1, 3, 2, 1 and two levels, row 0 gives level 1 the range {0, 3} and
        // level 2 the range {0, 2}: the scan runs on while a row changes only deeper than l.
        for (int l = changeAt(w, i); l <= levels; ++l) {
            int end = i + 1;
            while (end < n && changeAt(w, end) > l)
                ++end;
            ranges[size_t(l)] = {i, end};
            // Only the outermost such group is tracked; equal counts at its start and end mean no
            // row inside it prints detail, so it and everything inside stay hidden until
            // hiddenEnd.
            if (l < w.hiddenLevel && r.group(l).hideWithoutDetail) {
                learnRows(w, end);
                if (w.printedBefore[size_t(end)] == w.printedBefore[size_t(i)]) {
                    w.hiddenLevel = l;
                    w.hiddenEnd = end;
                }
            }
            if (l >= w.hiddenLevel)
                continue;
            // Where this group's header bands begin in the queue.
            const size_t before = bands_.end();
            for (ReportSection* s : r.sections(ReportArea::GroupHeader, l))
                emitSection(*s, set, i, ranges, x, area(ReportArea::GroupHeader), mp(i));
            // Only Section bands are copied, with breaks and keeps cleared, so marker bands are
            // left out and a repeated header forces no break or keep of its own.
            if (r.group(l).repeatHeader) {
                Band marker;
                marker.kind = Band::Kind::PushRepeat;
                marker.repeat = std::make_shared<std::vector<Band>>();
                marker.repeatFrom = before;
                for (size_t k = before; k < bands_.end(); ++k)
                    if (bands_.at(k).kind == Band::Kind::Section) {
                        Band copy = bands_.at(k);
                        copy.breakBefore = copy.breakAfter = copy.keepWithNext = copy.keepWithPrevious = false;
                        marker.repeat->push_back(copy);
                    }
                bands_.push(marker);
            }
        }
        const bool hidden = w.hiddenLevel <= levels;
        if (!hidden)
            for (ReportSection* s : r.sections(ReportArea::Detail))
                emitSection(*s, set, i, ranges, x, area(ReportArea::Detail), mp(i));
        // The last row of a part ends none of the groups that go on in the
        // next.
        const int next = i + 1 < n ? changeAt(w, i + 1) : set->continues + 1;
        // Footers close innermost first, each reading its group's last row.
        for (int l = levels; l >= next && l >= 1; --l) {
            if (hidden && l >= w.hiddenLevel)
                continue;
            for (ReportSection* s : r.sections(ReportArea::GroupFooter, l))
                emitSection(*s, set, ranges[size_t(l)].end - 1, ranges, x, area(ReportArea::GroupFooter),
                            mp(ranges[size_t(l)].end - 1));
            // Closes the repeat pushed at this group's header; hidden groups pushed none and pop
            // none.
            if (r.group(l).repeatHeader) {
                Band marker;
                marker.kind = Band::Kind::PopRepeat;
                bands_.push(marker);
            }
        }
    }
    // True once every row of the set has been emitted.
    return w.next >= n;
}

void RowWalker::emitSection(const ReportSection& s, const RowSetPtr& set, int pos, const std::vector<Range>& ranges,
                            double x, ReportArea host, int mainPos)
{
    Band b;
    b.section = &s;
    b.set = set;
    b.pos = pos;
    b.mainPos = mainPos;
    b.mainSet = mainSet_;
    b.ranges = ranges;
    b.x = x;
    b.hostArea = host;
    b.inSubreport = &s.report() != &main_;
    const ReportContext ctx = contextOf(b, 0);
    // A suppressed section emits no band, and its break and keep settings are dropped with it.
    if (s.isSuppressed(ctx))
        return;

    const size_t first = bands_.end();
    const ReportObject* subObj = s.subreportObject();
    const Report* sub = subObj ? s.report().subreport(subObj->name()) : nullptr;
    // A plain section, or one whose sub-report has no data, becomes a single band of the section's
    // height, grown by its texts.
    if (!sub || !sub->hasData()) {
        b.height = s.height();
        texts_.measureGrowth(b, ctx);
        bands_.push(b);
    } else {
        const double top = subObj->rect().top();
        const double bottom = subObj->rect().bottom();
        // Each part grows with its own texts, so a narration wrapped above
        // the sub-report pushes the sub-report down instead of running over it.
        Band above = b;
        above.hi = top;
        above.height = top;
        texts_.measureGrowth(above, ctx);
        bool anyAbove = false;
        for (const auto& o : s.objects())
            if (o->kind() != ReportObject::Kind::Subreport && o->rect().top() < top)
                anyAbove = true;
        // The strip above is kept only when its texts grew it or an object starts above the
        // sub-report.
        if (above.height > 0 || anyAbove)
            bands_.push(above);
        // The sub-report's bands go in here, shifted right by the object's left edge, over the
        // rows subreports_ picks for this row and its group ranges.
        emitReport(*sub, subreports_.of(*sub, *subObj, set, pos, ranges, s), x + subObj->rect().left(), host,
                   mainPos);
        Band below = b;
        below.lo = bottom;
        below.origin = bottom;
        // A section 100 high holding a sub-report whose bottom is at 80 leaves a strip 20 high; a
        // negative remainder clamps to zero.
        below.height = std::max(0.0, s.height() - bottom);
        texts_.measureGrowth(below, ctx);
        if (below.height > 0)
            bands_.push(below);
    }
    // The section's page-break and keep settings go to its first and last band.
    size_t firstBand = first;
    // Skips marker bands so the break and keep land on a section band; when none was pushed the
    // settings are not applied.
    while (firstBand < bands_.end() && bands_.at(firstBand).kind != Band::Kind::Section)
        ++firstBand;
    if (firstBand < bands_.end()) {
        Band& head = bands_.at(firstBand);
        head.breakBefore = head.breakBefore || s.pageBreakBefore();
        if (s.keepsWithPrevious())
            head.keepWithPrevious = true;
        Band& tail = bands_.back();
        tail.breakAfter = tail.breakAfter || s.pageBreakAfter();
        if (s.keepsWithNext())
            tail.keepWithNext = true;
    }
}

} // namespace ReportFormatting
