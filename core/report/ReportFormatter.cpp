/*
 * Drives one layout. A whole report is walked from begin() by step(), a given number of rows at a
 * time. A streamed one receives its parts through streamPart and walks each one with streamStep.
 * Both ways end by emitting the report footer, placing the last bands with place(true) and
 * finishing the page store and the sub-report readers. The report header is emitted once, before
 * the first rows, in either mode.
 */
#include "core/report/ReportFormatter.h"

#include <limits>

namespace ReportFormatting {

// Members are built in their declaration order, which puts each before the members handed to it:
// fitter_ and figures_ before texts_, texts_ before walker_ and pager_, and store_ before pager_.
Formatter::Formatter(const Report& r)
    : main_(r), figures_(r), texts_(r, figures_, fitter_), walker_(r, bands_, texts_, subreports_),
      store_(r, fitter_), pager_(r, bands_, texts_, fitter_, store_)
{
}

Formatter::~Formatter() = default;

// The walker and the pager get the same set, so they work from the same rows.
void Formatter::setMainSet(RowSetPtr set)
{
    mainSet_ = set;
    walker_.setMainSet(set);
    pager_.setMainSet(std::move(set));
}

void Formatter::emitHeaderOnce()
{
    if (headerDone_)
        return;
    walker_.emitArea(main_, ReportArea::ReportHeader, mainSet_, 0, std::nullopt, -1);
    headerDone_ = true;
}

// The last page ended, the count of pages filled in; what the sub-reports
// read in turn hold is let go.
void Formatter::finishLayout()
{
    pager_.finish();
    store_.finish();
    done_ = true;
    if (finishReaders_)
        subreports_.finish(main_);
}

ReportPages Formatter::run()
{
    begin();
    while (!step(std::numeric_limits<int>::max())) {
    }
    return store_.take();
}

void Formatter::begin()
{
    auto set = std::make_shared<RowSet>();
    set->report = &main_;
    set->table = &main_.data();
    set->rows = main_.orderedRows();
    setMainSet(set);
    walk_ = std::make_unique<RowWalk>(walker_.start(main_, mainSet_, 0, std::nullopt, -1));
}

// Walks up to `rows` rows. An unfinished step places what is ready and drops the bands before the
// first one the pager still wants, so held bands do not pile up. Once the layout is done, every
// later call returns true.
bool Formatter::step(int rows)
{
    if (done_)
        return true;
    emitHeaderOnce();
    if (!walker_.walk(*walk_, rows)) {
        pager_.place(false);
        bands_.dropBefore(pager_.firstWanted());
        return false;
    }
    walker_.emitArea(main_, ReportArea::ReportFooter, mainSet_, 0, std::nullopt, -1);
    pager_.place(true);
    finishLayout();
    walk_.reset();
    return true;
}

// An empty set stands as the main set before any part, so the first part has nothing carried into
// it.
void Formatter::streamBegin()
{
    auto none = std::make_shared<RowSet>();
    none->report = &main_;
    none->table = &main_.data();
    setMainSet(none);
}

void Formatter::streamPart(std::shared_ptr<const ReportTable> part, int continues)
{
    auto set = std::make_shared<RowSet>();
    set->report = &main_;
    set->owned = std::move(part);
    set->table = set->owned.get();
    set->rows = main_.orderedRows(*set->table);
    // ReportStream applies the record selection as it reads, so a part
    // holds only rows that print and is never empty.
    if (set->rows.empty())
        return;
    // A part goes on with what the part before it said continues: a part given with continues = 1
    // makes the next one's continued 1.
    set->continued = nextContinued_;
    set->continues = continues;
    nextContinued_ = continues;
    // Must run before setMainSet, while mainSet_ is still the previous part.
    set->carried = figures_.carriedInto(mainSet_.get(), set->continued);
    setMainSet(set);
    emitHeaderOnce();
    walk_ = std::make_unique<RowWalk>(walker_.start(main_, mainSet_, 0, std::nullopt, -1));
}

bool Formatter::streamStep(int rows)
{
    // True when no part is being walked: none given yet, or the last one is done.
    if (!walk_)
        return true;
    const bool partDone = walker_.walk(*walk_, rows);
    pager_.place(false);
    bands_.dropBefore(pager_.firstWanted());
    if (partDone)
        walk_.reset();
    return partDone;
}

void Formatter::streamEnd()
{
    while (!streamStep(std::numeric_limits<int>::max())) {
    }
    // Runs even when no part came, so an empty stream still prints its header and footer.
    emitHeaderOnce();
    walker_.emitArea(main_, ReportArea::ReportFooter, mainSet_, 0, std::nullopt, -1);
    pager_.place(true);
    finishLayout();
}

} // namespace ReportFormatting

ReportPages Report::format() const
{
    validate();
    return ReportFormatting::Formatter(*this).run();
}
