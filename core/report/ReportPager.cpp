#include "core/report/ReportPager.h"

#include "core/report/ReportObjectText.h"
#include "core/report/ReportPageStore.h"
#include "core/report/ReportTextFit.h"

#include <algorithm>

namespace ReportFormatting {

Pager::Pager(const Report& main, BandQueue& bands, ObjectText& texts, TextFitter& fitter, PageStore& store)
    : main_(main), bands_(bands), texts_(texts), fitter_(fitter), store_(store)
{
    const QSizeF paper = main_.paperSize();
    top_ = main_.margins().top();
    bottom_ = paper.height() - main_.margins().bottom();
    // Where the page's body ends: above its footers, as tall as their texts make them.
    bodyBottom_ = bottom_;
    headers_ = main_.sections(ReportArea::PageHeader);
    footers_ = main_.sections(ReportArea::PageFooter);
}

int Pager::pageNumber() const
{
    return store_.count() + 1;
}

void Pager::placeBand(const Band& b, double y, int pageNumber, ReportPage& page)
{
    const ReportSection& s = *b.section;
    const Report& owner = s.report();
    const ReportContext ctx = contextOf(b, pageNumber);
    QHash<QString, QImage> pictures;
    if (const ReportFormatHandler h = owner.formatHandler(s.name())) {
        ReportFormatEvent ev(owner, s, ctx);
        h(ev);
        pictures = ev.pictures();
    }
    const double left = main_.margins().left() + b.x;
    for (const auto& op : s.objects()) {
        const ReportObject& o = *op;
        const double top = o.rect().top();
        if (o.kind() == ReportObject::Kind::Subreport || top < b.lo || top >= b.hi)
            continue;
        if (o.suppressCondition() && o.suppressCondition()(ctx))
            continue;
        const double oy = y + (top - b.origin) + (top >= b.growAt ? b.grow : 0);
        const QRectF rect(left + o.rect().left(), oy, o.rect().width(), o.rect().height());
        ReportItem item;
        item.rect = rect;
        item.color = o.penColor().rgba();
        item.lineWidth = float(o.penWidth());
        switch (o.kind()) {
        case ReportObject::Kind::Line:
            item.kind = ReportItem::Kind::Line;
            page.items.append(item);
            break;
        case ReportObject::Kind::Box:
            item.kind = ReportItem::Kind::Box;
            item.fill = o.fillColor().isValid() ? o.fillColor().rgba() : 0;
            page.items.append(item);
            break;
        case ReportObject::Kind::Picture: {
            const QImage img = pictures.value(o.name(), o.picture);
            if (img.isNull())
                break;
            item.kind = ReportItem::Kind::Image;
            item.image = store_.imageIndex(img);
            page.items.append(item);
            break;
        }
        default: {
            ReportItem::Placeholder ph = ReportItem::Placeholder::None;
            const QString text = texts_.of(o, b, ctx, &ph);
            if (text.isEmpty())
                break;
            item.kind = ReportItem::Kind::Text;
            item.align = o.alignment();
            item.placeholder = ph;
            const Fitted fitted = ph == ReportItem::Placeholder::None ? fitter_.fit(text, o)
                                                                      : Fitted{o.reportFont(), {text}};
            item.font = quint16(store_.fontIndex(fitted.font));
            item.baseFont = item.font;
            item.overflow = fitted.overflow;
            for (int i = 0; i < fitted.lines.size(); ++i) {
                ReportItem line = item;
                line.rect.translate(0, i * o.rect().height());
                line.text = fitted.lines[i];
                page.items.append(line);
            }
            break;
        }
        }
    }
}

Band Pager::pageBand(const ReportSection* s, const Band* near) const
{
    Band b;
    b.section = s;
    const RowSetPtr set = near && near->mainSet ? near->mainSet : mainSet_;
    b.set = set;
    b.mainSet = set;
    b.pos = near ? near->mainPos : -1;
    b.mainPos = b.pos;
    b.ranges = {Range{0, set ? int(set->rows.size()) : 0}};
    b.hostArea = near ? near->hostArea : ReportArea::ReportHeader;
    b.inSubreport = near && near->inSubreport;
    b.height = s->height();
    return b;
}

void Pager::startPage(const Band* opening, size_t carriedFrom)
{
    page_ = ReportPage();
    open_ = true;
    hasBody_ = false;
    placed_.clear();
    y_ = top_;
    const int no = pageNumber();
    for (ReportSection* h : headers_) {
        Band b = pageBand(h, opening);
        const ReportContext ctx = contextOf(b, no);
        if (h->isSuppressed(ctx))
            continue;
        texts_.measureGrowth(b, ctx);
        placeBand(b, y_, no, page_);
        y_ += b.height;
    }
    bodyBottom_ = bottom_;
    for (ReportSection* f : footers_) {
        Band b = pageBand(f, opening);
        texts_.measureGrowth(b, contextOf(b, no));
        bodyBottom_ -= b.height;
    }
    // The headers of the groups the page opens inside. A group whose header
    // is among the bands carried over (a day's first voucher gone over whole,
    // its day's and type's headers with it) is headed by them, in their
    // order, beneath the groups begun before them.
    for (const Repeat& group : repeat_)
        if (group.from < carriedFrom)
            for (const Band& rb : *group.bands) {
                placeBand(rb, y_, no, page_);
                y_ += rb.height;
            }
}

void Pager::endPage()
{
    const int no = pageNumber();
    const Band* last = last_ != None ? &bands_.at(last_) : nullptr;
    double fy = bodyBottom_;
    for (ReportSection* f : footers_) {
        Band b = pageBand(f, last);
        if (!last)
            b.hostArea = ReportArea::ReportFooter;
        const ReportContext ctx = contextOf(b, no);
        texts_.measureGrowth(b, ctx);
        if (!f->isSuppressed(ctx))
            placeBand(b, fy, no, page_);
        fy += b.height;
    }
    store_.add(std::move(page_));
    page_ = ReportPage();
    open_ = false;
}

bool Pager::place(bool final)
{
    for (; next_ < bands_.end(); ++next_) {
        const size_t k = next_;
        const Band& b = bands_.at(k);
        if (b.kind == Band::Kind::PushRepeat) {
            repeat_.push_back({b.repeatFrom, b.repeat});
            continue;
        }
        if (b.kind == Band::Kind::PopRepeat) {
            if (!repeat_.empty())
                repeat_.pop_back();
            continue;
        }
        double need = b.height;
        if (b.keepWithNext) {
            // Headers kept with the next band in a row (a day, then a
            // voucher) go over together with the band that ends the row.
            bool ended = false;
            for (size_t j = k + 1; j < bands_.end(); ++j) {
                const Band& n = bands_.at(j);
                if (n.kind != Band::Kind::Section)
                    continue;
                if (n.breakBefore) {
                    ended = true;
                    break;
                }
                need += n.height;
                if (!n.keepWithNext) {
                    ended = true;
                    break;
                }
            }
            if (!ended && !final)
                return false;
        }
        if (!open_) {
            startPage(&b, None);
        } else if ((b.breakBefore || pendingBreak_) && hasBody_) {
            endPage();
            startPage(&b, None);
        }
        pendingBreak_ = false;
        if (y_ + need > bodyBottom_ + 0.01 && hasBody_) {
            // A footer does not start a page alone: the detail line placed
            // last goes over with it (and the group header just above that
            // line, which keeps with it), when the page keeps other lines.
            size_t cut = placed_.size();
            if (b.keepWithPrevious && !b.breakBefore && cut >= 2
                && bands_.at(placed_.back().index).section->area() == ReportArea::Detail
                && !bands_.at(placed_.back().index).breakBefore) {
                --cut;
                while (cut > 0 && bands_.at(placed_[cut - 1].index).keepWithNext
                       && !bands_.at(placed_[cut].index).breakBefore)
                    --cut;
            }
            std::vector<size_t> carried;
            if (cut > 0 && cut < placed_.size()) {
                page_.items.resize(placed_[cut].items);
                for (size_t i = cut; i < placed_.size(); ++i)
                    carried.push_back(placed_[i].index);
                last_ = placed_[cut - 1].index;
            }
            const size_t from = carried.empty() ? None : carried.front();
            endPage();
            startPage(carried.empty() ? &b : &bands_.at(from), from);
            for (size_t ci : carried) {
                const Band& c = bands_.at(ci);
                // A header the new page repeats already is not printed twice.
                bool repeated = false;
                for (const Repeat& group : repeat_)
                    if (group.from < from)
                        for (const Band& rb : *group.bands)
                            repeated = repeated || (rb.section == c.section && rb.set == c.set && rb.pos == c.pos);
                if (repeated)
                    continue;
                placed_.push_back({ci, page_.items.size()});
                placeBand(c, y_, pageNumber(), page_);
                y_ += c.height;
                hasBody_ = true;
                last_ = ci;
            }
        }
        last_ = k;
        if (y_ + b.height > bodyBottom_ + 0.01) {
            placeAcrossPages(b);
        } else {
            placed_.push_back({k, page_.items.size()});
            placeBand(b, y_, pageNumber(), page_);
            y_ += b.height;
        }
        hasBody_ = true;
        pendingBreak_ = b.breakAfter;
    }
    return true;
}

// A band taller than what is left of a fresh page (a narration of thousands
// of characters) runs on over as many pages as it needs, cut between its
// printed lines, under each page's headers; nothing of it falls off the
// paper. Its last part is not carried with a footer (it is not in placed_).
void Pager::placeAcrossPages(const Band& b)
{
    ReportPage whole;
    placeBand(b, y_, pageNumber(), whole);
    QList<ReportItem> rest = whole.items;
    std::stable_sort(rest.begin(), rest.end(),
                     [](const ReportItem& x, const ReportItem& y) { return x.rect.top() < y.rect.top(); });
    double bottom = y_ + b.height;
    for (;;) {
        // The first line that does not fit goes over with everything below it.
        double cut = Far;
        for (const ReportItem& it : rest)
            if (it.rect.bottom() > bodyBottom_ + 0.01)
                cut = std::min(cut, it.rect.top());
        qsizetype stay = 0;
        while (stay < rest.size() && rest[stay].rect.top() < cut)
            ++stay;
        // A line taller than a whole page stays where it begins.
        if (stay == 0 && !hasBody_ && !rest.isEmpty()) {
            while (stay < rest.size() && rest[stay].rect.top() <= rest.first().rect.top())
                ++stay;
        }
        page_.items.append(rest.mid(0, stay));
        rest = rest.mid(stay);
        hasBody_ = hasBody_ || stay > 0;
        if (rest.isEmpty())
            break;
        endPage();
        startPage(&b, None);
        const double shift = y_ - rest.first().rect.top();
        for (ReportItem& it : rest)
            it.rect.translate(0, shift);
        bottom += shift;
        hasBody_ = false;
    }
    y_ = bottom;
}

void Pager::finish()
{
    if (!open_)
        startPage(nullptr, None);
    endPage();
}

size_t Pager::firstWanted() const
{
    size_t keep = next_;
    for (const Placed& p : placed_)
        keep = std::min(keep, p.index);
    if (last_ != None)
        keep = std::min(keep, last_);
    return keep;
}

} // namespace ReportFormatting
