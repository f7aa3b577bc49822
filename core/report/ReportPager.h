#pragma once
// The pager: places the bands the row walk emits on pages, under each
// page's headers and above its footers, keeping a header with what follows
// it and a footer with the line before it, repeating the headers of the
// groups a page opens inside, and running a band taller than a page on over
// as many as it needs. It is driven a band at a time, as far as the bands
// emitted so far allow, and hands each finished page to the page store.
// Only the report engine's own files include this header.

#include "core/report/ReportBands.h"
#include "core/report/ReportLayout.h"

#include <memory>
#include <vector>

namespace ReportFormatting {

class ObjectText;
class PageStore;
class TextFitter;

class Pager {
public:
    Pager(const Report& main, BandQueue& bands, ObjectText& texts, TextFitter& fitter, PageStore& store);

    // The main report's rows the page headers and footers read when no band
    // of the page tells them (a page before the first row).
    void setMainSet(RowSetPtr set) { mainSet_ = std::move(set); }

    // Places the bands emitted so far. Stops (false) before a band whose
    // keep-together look-ahead reaches past them, unless `final` says no
    // more will come; true once every band is placed.
    bool place(bool final);
    // Ends the last page (a report without a row has one page).
    void finish();
    // The first band still wanted: the bands before it are on finished pages.
    size_t firstWanted() const;

private:
    Band pageBand(const ReportSection* s, const Band* near) const;
    // `carriedFrom`: the first of the bands the page carries over from the
    // page before, when it carries any.
    void startPage(const Band* opening, size_t carriedFrom);
    void endPage();
    void placeBand(const Band& b, double y, int pageNumber, ReportPage& page);
    void placeAcrossPages(const Band& b);
    int pageNumber() const;

    const Report& main_;
    BandQueue& bands_;
    ObjectText& texts_;
    TextFitter& fitter_;
    PageStore& store_;
    RowSetPtr mainSet_;

    struct Placed {
        size_t index;                 // the band
        qsizetype items;              // the page's items before it
    };
    size_t next_ = 0;                 // the next band to place
    QList<ReportSection*> headers_, footers_;
    double top_ = 0, bottom_ = 0, bodyBottom_ = 0;
    // The groups open at the band placed last whose headers repeat,
    // outermost first.
    struct Repeat {
        size_t from;                  // the first band of the group's header
        std::shared_ptr<std::vector<Band>> bands;
    };
    std::vector<Repeat> repeat_;
    ReportPage page_;
    bool open_ = false, hasBody_ = false, pendingBreak_ = false;
    double y_ = 0;
    static constexpr size_t None = size_t(-1);
    size_t last_ = None;              // the band placed last
    std::vector<Placed> placed_;      // the bands of the page's body
};

} // namespace ReportFormatting
