#pragma once
// The figures a report prints (its summaries) and, for a report read in
// turn, what the parts before add to them. Only the report engine's own
// files include this header.

#include "core/report/ReportBands.h"

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ReportFormatting {

// What the parts of a report read in turn before one part add up to, for
// the summaries of the whole report (ReportStream): sums and counts, and
// the least or greatest value where one was seen.
struct Carried {
    std::unordered_map<const ReportObject*, Wide> sums;
    std::unordered_map<const ReportObject*, qint64> best;
    // The same for the summaries of the groups a part goes on with
    // (RowSet::continued), over their rows in the parts before.
    std::unordered_map<const ReportObject*, Wide> groupSums;
    std::unordered_map<const ReportObject*, qint64> groupBest;
};

// The level a summary adds up in its section: its own scope, or the
// section's group (0, the whole report, outside group sections).
int summaryLevel(const ReportObject& o, const ReportSection& s);

class Figures {
public:
    explicit Figures(const Report& main);

    // The summary's value where the band prints it: over the band's rows of
    // its level (up to the band's row for a running sum), and, in a part of
    // the main report read in turn, what the parts before add to them.
    // Throws ReportError for a total beyond 64 bits, never printed wrapped round.
    qint64 value(const ReportObject& o, const Band& b) const;

    // The sum (or count) of the summary over the rows of `rg`, exact in 128 bits.
    Wide sum(const ReportObject& o, const RowSet& set, Range rg) const;
    // The least or greatest value over the rows of `rg` its condition keeps; none without such a row.
    std::optional<qint64> best(const ReportObject& o, const RowSet& set, Range rg) const;

    // What the parts up to and including `previous` add up to, for the part
    // after it, whose first row goes on with `continued` of its groups;
    // nothing carried for the first part (no previous, or the empty set
    // before any part).
    std::shared_ptr<const Carried> carriedInto(const RowSet* previous, int continued) const;

private:
    std::shared_ptr<const Carried> carryPast(const RowSet& part, int levelsGoOn) const;

    const Report& main_;
    // The summaries of the main report: of the whole report, and of a
    // group with its level.
    std::vector<const ReportObject*> whole_;
    std::vector<std::pair<const ReportObject*, int>> groups_;
};

} // namespace ReportFormatting
