#pragma once
// The walk through a report's rows and groups that emits their bands: the
// report's header and footer, each group's header and footer where the
// group begins and ends, the detail of each row, and beneath a section its
// sub-report's bands. Only the report engine's own files include this
// header.

#include "core/report/ReportBands.h"

#include <optional>
#include <vector>

namespace ReportFormatting {

class ObjectText;
class SubreportRows;

// Where a walk through one set of rows stands. It may stop after any row
// and go on later, so a report is laid out a few rows at a time; the group
// keys are worked out only as far as the walk has looked ahead (to the end
// of the groups it is in).
struct RowWalk {
    const Report* report = nullptr;
    RowSetPtr set;
    double x = 0;
    std::optional<ReportArea> host;
    int mainPos = -1;
    int n = 0, levels = 0;
    int known = 0;                          // rows whose keys are known
    std::vector<QVariant> keys;             // known * levels
    std::vector<int> change;                // the outermost level that changes at each known row
    bool hides = false;                     // a group prints only with its detail
    std::vector<int> printedBefore;         // known + 1 counts, when hides
    std::vector<Range> ranges;
    int hiddenLevel = 0, hiddenEnd = 0;     // a group that prints no detail, and the row after it
    int next = 0;                           // the next row to emit
};

class RowWalker {
public:
    RowWalker(const Report& main, BandQueue& bands, ObjectText& texts, SubreportRows& subreports)
        : main_(main), bands_(bands), texts_(texts), subreports_(subreports) {}

    // The main report's rows the bands emitted from now on belong to (a
    // part of them, when they are read in turn).
    void setMainSet(RowSetPtr set) { mainSet_ = std::move(set); }

    // Emits the sections of a report's header or footer over all of `set`.
    // `host`: the host's area where the report is a sub-report printed
    // there; `mainPos`: the main report's row it prints for.
    void emitArea(const Report& r, ReportArea area, const RowSetPtr& set, double x, std::optional<ReportArea> host,
                  int mainPos);
    // A walk through `set` from its first row.
    RowWalk start(const Report& r, const RowSetPtr& set, double x, std::optional<ReportArea> host, int mainPos);
    // Emits up to `count` more rows of the walk; true once every row is emitted.
    bool walk(RowWalk& w, int count);

private:
    void emitReport(const Report& r, const RowSetPtr& set, double x, std::optional<ReportArea> host, int mainPos);
    void emitSection(const ReportSection& s, const RowSetPtr& set, int pos, const std::vector<Range>& ranges,
                     double x, ReportArea host, int mainPos);
    void learnRows(RowWalk& w, int upTo);
    int changeAt(RowWalk& w, int i);

    const Report& main_;
    BandQueue& bands_;
    ObjectText& texts_;
    SubreportRows& subreports_;
    RowSetPtr mainSet_;
};

} // namespace ReportFormatting
