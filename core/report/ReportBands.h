#pragma once
// What the parts of the formatter hand one another: the rows a report goes
// through (RowSet), the bands the row walk emits for them (Band) and the
// queue it fills and the pager empties (BandQueue). Only the report
// engine's own files include this header.

#include "core/report/Report.h"

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

namespace ReportFormatting {

constexpr double Far = 1e12;

__extension__ typedef __int128 Wide;   // room for any sum of 64-bit figures

struct Carried;                        // ReportFigures.h

// The rows one report (or one printing of a sub-report) goes through, in order.
struct RowSet {
    const Report* report = nullptr;
    // The rows: the report's own, or a part of them read in turn (which
    // the set then keeps alive).
    const ReportTable* table = nullptr;
    std::shared_ptr<const ReportTable> owned;
    std::vector<int> rows;
    // Prefix sums of summary objects over rows: sum[i] covers rows [0, i).
    mutable std::unordered_map<const ReportObject*, std::vector<qint64>> prefix;
    // The same in 128 bits, for an object whose running sum passes 64 bits
    // somewhere (a total of such a part then needs the wider sums).
    mutable std::unordered_map<const ReportObject*, std::vector<Wide>> widePrefix;
    // A part of the main report's rows read in turn: what the parts before
    // it add up to; how many group levels, from the outermost, its first
    // row goes on with from the part before (no header for them here), and
    // how many its last row's groups go on in the part after (no footer
    // for them here).
    std::shared_ptr<const Carried> carried;
    int continued = 0;
    int continues = 0;
};
using RowSetPtr = std::shared_ptr<const RowSet>;

struct Range {
    int begin = 0;
    int end = 0;
};

// One band of the body: a section (or the part of one above or below its
// sub-report) formatted for one row, or a marker of the repeated headers.
struct Band {
    enum class Kind { Section, PushRepeat, PopRepeat };
    Kind kind = Kind::Section;
    const ReportSection* section = nullptr;
    RowSetPtr set;
    int pos = -1;                    // current row, index into set->rows
    int mainPos = -1;                // the main report's current row
    RowSetPtr mainSet;               // the main report's rows mainPos is in
    std::vector<Range> ranges;       // per group level; 0 is the whole set
    double x = 0;                    // a sub-report's offset from the margin
    double lo = -Far, hi = Far;      // objects whose top lies in [lo, hi)
    double origin = 0;               // the section y placed at the band's top
    double height = 0;
    double growAt = Far, grow = 0;   // objects at or below growAt move down by grow
    ReportArea hostArea = ReportArea::Detail;
    bool inSubreport = false;
    bool breakBefore = false, breakAfter = false, keepWithNext = false, keepWithPrevious = false;
    // PushRepeat: the group's header bands, as a page it runs onto repeats
    // them, and the index of the first band its header emitted.
    std::shared_ptr<std::vector<Band>> repeat;
    size_t repeatFrom = 0;
};

// What conditions, formulas and format handlers see of a band on a page
// (0 while the body is being laid out).
inline ReportContext contextOf(const Band& b, int pageNumber)
{
    ReportContext ctx;
    if (b.set && b.pos >= 0 && b.pos < int(b.set->rows.size()))
        ctx.row = ReportRow(b.set->table, b.set->rows[size_t(b.pos)]);
    ctx.pageNumber = pageNumber;
    ctx.hostArea = b.hostArea;
    ctx.inSubreport = b.inSubreport;
    return ctx;
}

// The bands by their index from the start of the layout, as the row walk
// emits them; those the pager has placed on finished pages are let go.
class BandQueue {
public:
    void push(Band b) { bands_.push_back(std::move(b)); }
    Band& at(size_t k) { return bands_[k - base_]; }
    const Band& at(size_t k) const { return bands_[k - base_]; }
    Band& back() { return bands_.back(); }
    // The index the next band emitted will have.
    size_t end() const { return base_ + bands_.size(); }
    // Lets go of the bands before the k-th.
    void dropBefore(size_t k)
    {
        while (base_ < k && !bands_.empty()) {
            bands_.pop_front();
            ++base_;
        }
    }

private:
    std::deque<Band> bands_;
    size_t base_ = 0;
};

} // namespace ReportFormatting
