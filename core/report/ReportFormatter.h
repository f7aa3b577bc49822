#pragma once
// The formatter behind Report::format() and ReportStream: it walks a
// report's rows and groups and emits their sections as bands (RowWalker,
// with the rows of its sub-reports from SubreportRows), works out what
// each object prints (ObjectText, with the summaries from Figures and the
// texts fitted by TextFitter), places the bands on pages (Pager) and keeps
// the finished pages (PageStore). Only the report engine's own files
// include this header.

#include "core/report/ReportFigures.h"
#include "core/report/ReportObjectText.h"
#include "core/report/ReportPageStore.h"
#include "core/report/ReportPager.h"
#include "core/report/ReportRowWalk.h"
#include "core/report/ReportSubreportRows.h"
#include "core/report/ReportTextFit.h"

#include <functional>
#include <memory>

namespace ReportFormatting {

class Formatter {
public:
    explicit Formatter(const Report& r);
    ~Formatter();
    ReportPages run();

    // A report read whole, laid out a few rows at a time: begin(), then
    // step() until it says the layout is done. Page placeholders read
    // "Page 3" until then and "Page 3 of 40" after, as a stream's.
    void begin();
    bool step(int rows);
    // Linked rows read in turn are let go once the layout is done.
    void finishReadingWhenDone(bool on) { finishReaders_ = on; }

    // A report laid out as its rows arrive, in parts already in the
    // report's order of groups, each ending with a whole outermost group or
    // inside the `continues` outer groups that go on in the next: a part is
    // given (streamPart), then laid out a few rows at a time (streamStep,
    // true once the part is), before the next is given.
    void streamBegin();
    void streamPart(std::shared_ptr<const ReportTable> part, int continues = 0);
    bool streamStep(int rows);
    void streamEnd();
    bool done() const { return done_; }
    const ReportPages& pages() const { return store_.layout(); }

    // Pages from `keep` on are written to a temporary file as they are
    // finished and let go, so the memory a long layout takes stays flat.
    void spillFrom(int keep) { store_.spillFrom(keep); }
    int pageCount() const { return store_.count(); }
    // A page, read back from the file when it was written there, with its
    // placeholders as the count known so far fills them. Throws ReportError
    // when it cannot be read back.
    ReportPage page(int index) { return store_.page(index); }
    // Every page held in memory again (read back from the file).
    const ReportPages& wholePages() { return store_.wholePages(); }

private:
    void setMainSet(RowSetPtr set);
    void emitHeaderOnce();
    void finishLayout();

    const Report& main_;
    TextFitter fitter_;
    Figures figures_;
    ObjectText texts_;
    BandQueue bands_;
    SubreportRows subreports_;
    RowWalker walker_;
    PageStore store_;
    Pager pager_;
    // The main report's rows: all of them, or the part read last.
    RowSetPtr mainSet_;
    std::unique_ptr<RowWalk> walk_;      // the walk through mainSet_
    int nextContinued_ = 0;              // the levels the next part goes on with
    bool headerDone_ = false;
    bool done_ = false;
    bool finishReaders_ = false;
};

} // namespace ReportFormatting
