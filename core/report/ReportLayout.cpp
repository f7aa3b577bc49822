#include "core/report/ReportLayout.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

namespace {

// Default for lo, hi and growAt, so a band includes every object and moves none until growth is
// measured.
constexpr double Far = 1e12;

// The rows one report (or one printing of a sub-report) goes through, in order.
struct RowSet {
    // The main set is the report's ordered rows; a sub-report's set is made afresh for each
    // printing by linkedRows, so its prefix sums are computed per printing.
    const Report* report = nullptr;
    // Row indexes into report->data(), in print order; band positions index this vector.
    std::vector<int> rows;
    // Prefix sums of summary objects over rows: sum[i] covers rows [0, i).
    mutable std::unordered_map<const ReportObject*, std::vector<qint64>> prefix;
};
using RowSetPtr = std::shared_ptr<const RowSet>;

// Half-open [begin, end) of positions into a RowSet's rows.
struct Range {
    int begin = 0;
    int end = 0;
};

// One band of the body: a section (or the part of one above or below its
// sub-report) formatted for one row, or a marker of the repeated headers.
struct Band {
    // PushRepeat carries in repeat the header bands to repeat on each new page; PopRepeat drops
    // the most recently pushed group.
    enum class Kind { Section, PushRepeat, PopRepeat };
    Kind kind = Kind::Section;
    const ReportSection* section = nullptr;
    RowSetPtr set;
    int pos = -1;                    // current row, index into set->rows
    // Page header and footer bands take this row of the band near them, so their fields show a
    // main-report row even beside sub-report lines.
    int mainPos = -1;                // the main report's current row
    std::vector<Range> ranges;       // per group level; 0 is the whole set
    double x = 0;                    // a sub-report's offset from the margin
    double lo = -Far, hi = Far;      // objects whose top lies in [lo, hi)
    double origin = 0;               // the section y placed at the band's top
    double height = 0;
    double growAt = Far, grow = 0;   // objects at or below growAt move down by grow
    ReportArea hostArea = ReportArea::Detail;
    bool inSubreport = false;
    bool breakBefore = false, breakAfter = false, keepWithNext = false, keepWithPrevious = false;
    // Only set on PushRepeat markers: copies of the group's header bands, placed at the top of
    // every page started while the group is open.
    std::shared_ptr<std::vector<Band>> repeat;
};

// Text is measured against this 1×1 image rather than a screen, so layout widths do not depend on
// the display; advance converts its pixels back to points.
QImage referenceDevice()
{
    QImage img(1, 1, QImage::Format_RGB32);
    img.setDotsPerMeterX(47244);   // 1200 dpi
    img.setDotsPerMeterY(47244);
    return img;
}

// The point size is passed apart from f.size so that paint can ask for a device-scaled size of the
// same type.
QFont makeFont(const ReportFont& f, double pointSize)
{
    QFont q;
    q.setFamilies(ReportPages::fontFamilies());
    q.setPointSizeF(pointSize);
    q.setBold(f.bold);
    q.setItalic(f.italic);
    // No ligatures: a PDF's text must read (and search) as typed, "office"
    // rather than with an "ffi" ligature; shaping adds nothing to the Latin texts of reports.
    q.setStyleStrategy(QFont::PreferNoShaping);
    return q;
}

// The smallest type a text shrinks to before it wraps: three fifths of its
// own size, never below 5.5 points. A figure (an amount, a count, a date, a
// page number) may shrink further, to 4 points, since a wrapped figure no
// longer reads as one.
double textFloor(const ReportFont& f)
{
    // A 10-point text floors at max(5.5, 6) = 6 points; an 8-point text at max(5.5, 4.8) = 5.5.
    return std::max(5.5, f.size * 0.6);
}
constexpr double FigureFloor = 4.0;

// A field is a figure unless its format is Text; summaries and specials always are; texts,
// formulas, lines, boxes and pictures never are.
bool isFigure(const ReportObject& o)
{
    switch (o.kind()) {
    case ReportObject::Kind::Field:
        return o.format() != ReportObject::Format::Text;
    case ReportObject::Kind::Summary:
    case ReportObject::Kind::Special:
        return true;
    default:
        return false;
    }
}

// What a text becomes on paper: the type it prints in and its lines (more
// than one where it wraps). Overflow: a figure that had to wrap, or a line
// wider than its column even so.
struct Fitted {
    ReportFont font;
    QStringList lines;
    bool overflow = false;
};

// Used once per format(): run fills out_ and moves it out, and the caches below live only for that
// run.
class Formatter {
public:
    explicit Formatter(const Report& r) : main_(r) {}
    ReportPages run();

private:
    const std::vector<int>& ordered(const Report& r);
    void emitReport(const Report& r, const RowSetPtr& set, double x, std::optional<ReportArea> host, int mainPos);
    void emitSection(const ReportSection& s, const RowSetPtr& set, int pos, const std::vector<Range>& ranges,
                     double x, ReportArea host, int mainPos);
    RowSetPtr linkedRows(const Report& sub, const ReportObject& obj, const RowSetPtr& hostSet, int pos,
                         const std::vector<Range>& ranges, const ReportSection& host);
    void measureGrowth(Band& b, const ReportContext& ctx);
    void paginate();
    void placeBand(const Band& b, double y, int pageNumber, ReportPage& page);

    ReportContext contextOf(const Band& b, int pageNumber) const;
    QString valueText(const ReportObject& o, const Band& b, const ReportContext& ctx,
                      ReportItem::Placeholder* placeholder) const;
    qint64 summaryValue(const ReportObject& o, const Band& b) const;
    QString formatMoney(const ReportObject& o, Money m) const;
    QString formatValue(const ReportObject& o, const QVariant& v) const;
    const QFontMetricsF& metricsOf(const ReportFont& f);
    double advance(const QString& text, const ReportFont& f);
    QStringList wrap(const QString& text, const ReportFont& f, double width);
    Fitted fit(const QString& text, const ReportObject& o);
    void refit(ReportItem& item);
    int fontIndex(const ReportFont& f);
    int imageIndex(const QImage& img);

    const Report& main_;
    ReportPages out_;
    RowSetPtr mainSet_;
    std::vector<Band> bands_;
    QHash<const Report*, std::shared_ptr<std::vector<int>>> ordered_;
    // A linked sub-report's ordered rows by their link key (positions in
    // its ordered rows, ascending), built once per sub-report object.
    std::unordered_map<const ReportObject*, QHash<QString, std::vector<int>>> linkIndex_;
    QHash<qint64, int> imageIndex_;
    QImage reference_ = referenceDevice();
    std::map<std::tuple<double, bool, bool>, std::unique_ptr<QFontMetricsF>> metrics_;
};

// Each report's orderedRows is computed once; it is held through a shared_ptr so the returned
// reference stays valid when the hash grows.
const std::vector<int>& Formatter::ordered(const Report& r)
{
    auto it = ordered_.find(&r);
    if (it == ordered_.end())
        it = ordered_.insert(&r, std::make_shared<std::vector<int>>(r.orderedRows()));
    return **it;
}

// pos -1 (a set with no rows) leaves the context's row invalid, so fields in such bands print
// empty.
ReportContext Formatter::contextOf(const Band& b, int pageNumber) const
{
    ReportContext ctx;
    if (b.set && b.pos >= 0 && b.pos < int(b.set->rows.size()))
        ctx.row = ReportRow(&b.set->report->data(), b.set->rows[size_t(b.pos)]);
    ctx.pageNumber = pageNumber;
    ctx.hostArea = b.hostArea;
    ctx.inSubreport = b.inSubreport;
    return ctx;
}

// With no host this is the main report; a sub-report's bands all take the host section's area and
// the main report's row (mainPos), so page headers and suppress conditions see the host's
// position.
void Formatter::emitReport(const Report& r, const RowSetPtr& set, double x, std::optional<ReportArea> host,
                           int mainPos)
{
    const bool isMain = !host.has_value();
    const int n = int(set->rows.size());
    const int levels = r.groupCount();
    auto area = [&](ReportArea a) { return host ? *host : a; };
    auto mp = [&](int pos) { return isMain ? pos : mainPos; };

    // ranges[l] holds the positions of the current group at level l while rows are walked;
    // ranges[0] is always the whole set.
    std::vector<Range> ranges(size_t(levels) + 1);
    ranges[0] = {0, n};
    for (ReportSection* s : r.sections(ReportArea::ReportHeader))
        emitSection(*s, set, n > 0 ? 0 : -1, ranges, x, area(ReportArea::ReportHeader), mp(n > 0 ? 0 : -1));

    if (n > 0) {
        // The group keys of every row, and the outermost level that changes at each row.
        const ReportTable& t = r.data();
        std::vector<QVariant> keys(size_t(n) * size_t(levels));
        for (int i = 0; i < n; ++i)
            for (int l = 1; l <= levels; ++l)
                keys[size_t(i) * size_t(levels) + size_t(l - 1)] = r.group(l).keyOf(ReportRow(&t, set->rows[size_t(i)]));
        // change[i] is the outermost level whose key differs from the previous row; levels + 1
        // means none did. With two levels and keys (A,x), (A,y), (B,y), change is [1, 2, 1].
        std::vector<int> change(size_t(n), levels + 1);
        change[0] = 1;
        for (int i = 1; i < n; ++i)
            for (int l = 1; l <= levels; ++l)
                if (ReportValue::compare(keys[size_t(i) * size_t(levels) + size_t(l - 1)],
                                         keys[size_t(i - 1) * size_t(levels) + size_t(l - 1)]) != 0) {
                    change[size_t(i)] = l;
                    break;
                }

        for (int i = 0; i < n; ++i) {
            // Headers open from the level that changed inward; a group ends at the next row whose
            // change is at or outside its level. In the example above, at row 0 level 1 spans {0,
            // 2} and level 2 spans {0, 1}.
            for (int l = change[size_t(i)]; l <= levels; ++l) {
                int end = i + 1;
                while (end < n && change[size_t(end)] > l)
                    ++end;
                ranges[size_t(l)] = {i, end};
                // Marks where this level's header bands begin, so the repeat marker copies exactly
                // the bands just emitted for them.
                const size_t before = bands_.size();
                for (ReportSection* s : r.sections(ReportArea::GroupHeader, l))
                    emitSection(*s, set, i, ranges, x, area(ReportArea::GroupHeader), mp(i));
                if (r.group(l).repeatHeader) {
                    Band marker;
                    marker.kind = Band::Kind::PushRepeat;
                    marker.repeat = std::make_shared<std::vector<Band>>();
                    for (size_t k = before; k < bands_.size(); ++k)
                        if (bands_[k].kind == Band::Kind::Section) {
                            Band copy = bands_[k];
                            // The copies drop their break and keep settings; the originals keep
                            // them for their first printing.
                            copy.breakBefore = copy.breakAfter = copy.keepWithNext = copy.keepWithPrevious = false;
                            marker.repeat->push_back(copy);
                        }
                    bands_.push_back(marker);
                }
            }
            for (ReportSection* s : r.sections(ReportArea::Detail))
                emitSection(*s, set, i, ranges, x, area(ReportArea::Detail), mp(i));
            // The outermost level changing at the next row, or 1 after the last row so every
            // footer closes; footers close innermost first, each at its group's last row.
            const int next = i + 1 < n ? change[size_t(i + 1)] : 1;
            for (int l = levels; l >= next && l >= 1; --l) {
                for (ReportSection* s : r.sections(ReportArea::GroupFooter, l))
                    emitSection(*s, set, ranges[size_t(l)].end - 1, ranges, x, area(ReportArea::GroupFooter),
                                mp(ranges[size_t(l)].end - 1));
                // One PopRepeat per level that pushed, in reverse order of the pushes, so the
                // repeat stack mirrors the open groups.
                if (r.group(l).repeatHeader) {
                    Band marker;
                    marker.kind = Band::Kind::PopRepeat;
                    bands_.push_back(marker);
                }
            }
        }
    }

    // The report footer sees only the whole set; inner levels are empty ranges, so a summary
    // scoped to a group reads 0 there.
    std::vector<Range> whole(size_t(levels) + 1);
    whole[0] = {0, n};
    for (ReportSection* s : r.sections(ReportArea::ReportFooter))
        emitSection(*s, set, n > 0 ? n - 1 : -1, whole, x, area(ReportArea::ReportFooter), mp(n > 0 ? n - 1 : -1));
}

// Suppression is judged with page number 0, before pages exist. A section holding a sub-report
// with data becomes up to three parts: a band for the objects above the sub-report, the
// sub-report's own bands, and a band for the objects below it.
void Formatter::emitSection(const ReportSection& s, const RowSetPtr& set, int pos, const std::vector<Range>& ranges,
                            double x, ReportArea host, int mainPos)
{
    Band b;
    b.section = &s;
    b.set = set;
    b.pos = pos;
    b.mainPos = mainPos;
    b.ranges = ranges;
    b.x = x;
    b.hostArea = host;
    // True for every section whose report is not the main one, nested sub-reports included.
    b.inSubreport = &s.report() != &main_;
    const ReportContext ctx = contextOf(b, 0);
    if (s.isSuppressed(ctx))
        return;

    const size_t first = bands_.size();
    const ReportObject* subObj = s.subreportObject();
    const Report* sub = subObj ? s.report().subreport(subObj->name()) : nullptr;
    if (!sub || !sub->hasData()) {
        // Without a sub-report with data the section stays one band: its own height plus what its
        // wrapping texts add.
        b.height = s.height();
        measureGrowth(b, ctx);
        bands_.push_back(b);
    } else {
        // The band above ends where the sub-report begins, so the sub-report's bands follow it
        // directly.
        const double top = subObj->rect().top();
        const double bottom = subObj->rect().bottom();
        Band above = b;
        above.hi = top;
        above.height = top;
        bool anyAbove = false;
        for (const auto& o : s.objects())
            if (o->kind() != ReportObject::Kind::Subreport && o->rect().top() < top)
                anyAbove = true;
        // Skipped when the sub-report sits at the section's top with no object above it.
        if (above.height > 0 || anyAbove)
            bands_.push_back(above);
        // Offsets add up, so a nested sub-report lands at the sum of its ancestors' left edges.
        emitReport(*sub, linkedRows(*sub, *subObj, set, pos, ranges, s), x + subObj->rect().left(), host,
                   mainPos);
        Band below = b;
        // The band below starts at the sub-report's bottom; with origin there, an object 6 points
        // below the sub-report prints 6 points below the band's top.
        below.lo = bottom;
        below.origin = bottom;
        below.height = std::max(0.0, s.height() - bottom);
        if (below.height > 0)
            bands_.push_back(below);
    }
    // The section's page-break and keep settings go to its first and last band.
    size_t firstBand = first;
    // Repeat markers emitted inside a sub-report are skipped, so the break and keep-with-previous
    // settings reach the first band that prints.
    while (firstBand < bands_.size() && bands_[firstBand].kind != Band::Kind::Section)
        ++firstBand;
    if (firstBand < bands_.size()) {
        bands_[firstBand].breakBefore = bands_[firstBand].breakBefore || s.pageBreakBefore();
        if (s.keepsWithPrevious())
            bands_[firstBand].keepWithPrevious = true;
        bands_.back().breakAfter = bands_.back().breakAfter || s.pageBreakAfter();
        if (s.keepsWithNext())
            bands_.back().keepWithNext = true;
    }
}

// Without links the sub-report prints all its rows. Otherwise the host rows in scope are: the
// current row in a detail section (none at position -1), the group's rows in a group header or
// footer, else all rows. Their link keys select the sub-report rows with equal keys.
RowSetPtr Formatter::linkedRows(const Report& sub, const ReportObject& obj, const RowSetPtr& hostSet, int pos,
                                const std::vector<Range>& ranges, const ReportSection& host)
{
    auto set = std::make_shared<RowSet>();
    set->report = &sub;
    const std::vector<int>& all = ordered(sub);
    const QList<ReportObject::Link>& links = obj.links();
    if (links.isEmpty()) {
        set->rows = all;
        return set;
    }
    // The host rows in scope: the current row, the group's rows, or all of them.
    Range scope{0, int(hostSet->rows.size())};
    if (host.area() == ReportArea::Detail)
        scope = pos >= 0 ? Range{pos, pos + 1} : Range{0, 0};
    else if (host.area() == ReportArea::GroupHeader || host.area() == ReportArea::GroupFooter)
        scope = ranges.at(size_t(host.groupLevel()));
    const ReportTable& ht = hostSet->report->data();
    const ReportTable& st = sub.data();
    std::vector<int> hostCols, subCols;
    for (const auto& l : links) {
        hostCols.push_back(ht.requireColumn(l.hostField));
        subCols.push_back(st.requireColumn(l.subField));
    }
    // Values are compared as lower-case text, with a 0x1f separator after each column so that
    // "a"+"bc" and "ab"+"c" give different keys.
    auto keyOf = [](const ReportTable& t, int row, const std::vector<int>& cols) {
        QString k;
        for (int c : cols) {
            k += ReportValue::text(t.value(row, c)).toLower();
            k += QChar(0x1f);
        }
        return k;
    };
    // The index over the sub-report's rows is built at the first printing of this object and
    // reused for every later host row.
    auto index = linkIndex_.find(&obj);
    if (index == linkIndex_.end()) {
        QHash<QString, std::vector<int>> byKey;
        for (int p = 0; p < int(all.size()); ++p)
            byKey[keyOf(st, all[size_t(p)], subCols)].push_back(p);
        index = linkIndex_.emplace(&obj, std::move(byKey)).first;
    }
    QSet<QString> wanted;
    std::vector<int> positions;
    for (int i = scope.begin; i < scope.end; ++i) {
        const QString key = keyOf(ht, hostSet->rows[size_t(i)], hostCols);
        // A key shared by several host rows adds its sub-report rows once.
        if (wanted.contains(key))
            continue;
        wanted.insert(key);
        const auto hit = index->second.constFind(key);
        if (hit != index->second.constEnd())
            positions.insert(positions.end(), hit->begin(), hit->end());
    }
    // In the sub-report's own order, as if its rows had been filtered.
    if (wanted.size() > 1)
        std::sort(positions.begin(), positions.end());
    set->rows.reserve(positions.size());
    for (int p : positions)
        set->rows.push_back(all[size_t(p)]);
    return set;
}

const QFontMetricsF& Formatter::metricsOf(const ReportFont& f)
{
    // Keyed by size and weight and slant only, since makeFont always uses the same families.
    const auto key = std::make_tuple(f.size, f.bold, f.italic);
    auto it = metrics_.find(key);
    if (it == metrics_.end())
        it = metrics_.emplace(key, std::make_unique<QFontMetricsF>(makeFont(f, f.size), &reference_)).first;
    return *it->second;
}

// The width of a one-line text in points.
double Formatter::advance(const QString& text, const ReportFont& f)
{
    // Pixels at 1200 dpi times 72/1200 give points: 1200 pixels are 72 points, one inch.
    return metricsOf(f).horizontalAdvance(text) * 72.0 / 1200.0;
}

// Greedy wrap inside each paragraph split at newlines; runs of spaces collapse, and an empty
// paragraph still yields one empty line.
QStringList Formatter::wrap(const QString& text, const ReportFont& f, double width)
{
    auto fits = [&](const QString& s) { return advance(s, f) <= width; };

    QStringList lines;
    for (const QString& para : text.split(u'\n')) {
        QString line;
        for (const QString& word : para.split(u' ', Qt::SkipEmptyParts)) {
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            if (fits(candidate)) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                lines << line;
            // A word wider than the column is broken where it must be.
            line = word;
            while (!fits(line) && line.size() > 1) {
                // Searches down for the longest prefix that fits, keeping at least one character
                // per line so the loop always advances.
                int cut = line.size() - 1;
                while (cut > 1 && !fits(line.left(cut)))
                    --cut;
                lines << line.left(cut);
                line = line.mid(cut);
            }
        }
        lines << line;
    }
    return lines;
}

// A text never loses a character. An object that may grow wraps in its own
// type; any other text shrinks until it fits its width, and only what does
// not fit in the smallest type wraps (the section grows for it as well).
Fitted Formatter::fit(const QString& text, const ReportObject& o)
{
    const ReportFont& f = o.reportFont();
    const double width = o.rect().width();
    // A growing object keeps its type and wraps; its extra lines are added to the band by
    // measureGrowth.
    if (o.grows())
        return {f, wrap(text, f, width), false};
    const double full = advance(text, f);
    if (full <= width || text.isEmpty())
        return {f, {text}, false};
    const bool figure = isFigure(o);
    // min with f.size keeps a text already below the floor from being enlarged.
    const double floor = std::min(f.size, figure ? FigureFloor : textFloor(f));
    ReportFont small = f;
    // Starts at the proportional size rounded down to a tenth: a 10-point text measuring 120
    // points in a 100-point column starts at 8.3, then tries 8.2, 8.1 and so on while it is still
    // too wide.
    small.size = std::floor(f.size * width / full * 10.0) / 10.0;
    while (small.size >= floor) {
        if (advance(text, small) <= width)
            return {small, {text}, false};
        // Rounding after each step keeps repeated 0.1 subtractions from drifting off the tenth.
        small.size = std::round((small.size - 0.1) * 10.0) / 10.0;
    }
    small.size = floor;
    // Only at the floor does the text wrap. It is flagged when a broken line is still too wide, or
    // when a figure needed more than one line.
    Fitted out{small, wrap(text, small, width), false};
    for (const QString& line : std::as_const(out.lines))
        out.overflow = out.overflow || advance(line, small) > width;
    out.overflow = out.overflow || (figure && out.lines.size() > 1);
    return out;
}

// A page number is known only once the pages are counted: it shrinks then if
// it must, and whatever still does not fit is reported.
void Formatter::refit(ReportItem& item)
{
    // Runs after the placeholder text has been replaced; the item's font index may change to a
    // smaller, newly added font.
    const ReportFont f = out_.fonts.at(item.font);
    const double width = item.rect.width();
    const double full = advance(item.text, f);
    if (full <= width)
        return;
    ReportFont small = f;
    // Shrinks proportionally to a tenth of a point but never below FigureFloor, then steps down;
    // overflow is set if even 4 points is too wide.
    small.size = std::max(FigureFloor, std::floor(f.size * width / full * 10.0) / 10.0);
    while (small.size > FigureFloor && advance(item.text, small) > width)
        small.size = std::max(FigureFloor, std::round((small.size - 0.1) * 10.0) / 10.0);
    item.font = quint16(fontIndex(small));
    item.overflow = advance(item.text, small) > width;
}

void Formatter::measureGrowth(Band& b, const ReportContext& ctx)
{
    // Only objects whose top lies in the band's [lo, hi) and that print text count; lines, boxes,
    // pictures and sub-reports never grow.
    for (const auto& o : b.section->objects()) {
        const ReportObject::Kind k = o->kind();
        if (k == ReportObject::Kind::Line || k == ReportObject::Kind::Box || k == ReportObject::Kind::Picture
            || k == ReportObject::Kind::Subreport || o->rect().top() < b.lo || o->rect().top() >= b.hi)
            continue;
        if (o->suppressCondition() && o->suppressCondition()(ctx))
            continue;
        const QString t = valueText(*o, b, ctx, nullptr);
        const int lines = t.isEmpty() ? 1 : int(fit(t, *o).lines.size());
        if (lines > 1) {
            // Each wrapped line adds one object height: a 12-point-high object wrapping to 3 lines
            // adds 24. The band grows by the largest such extra, and growAt is the highest bottom
            // among the growing objects.
            const double extra = (lines - 1) * o->rect().height();
            b.grow = std::max(b.grow, extra);
            b.growAt = std::min(b.growAt, o->rect().bottom());
        }
    }
    b.height += b.grow;
}

qint64 Formatter::summaryValue(const ReportObject& o, const Band& b) const
{
    const RowSet& set = *b.set;
    const ReportTable& t = set.report->data();
    // A negative scope means the section's own group in a group header or footer, else the whole
    // set; a level beyond the ranges also falls back to the whole set.
    int level = o.summaryScope();
    if (level < 0) {
        const ReportArea a = b.section->area();
        level = (a == ReportArea::GroupHeader || a == ReportArea::GroupFooter) ? b.section->groupLevel() : 0;
    }
    if (level >= int(b.ranges.size()))
        level = 0;
    Range rg = b.ranges[size_t(level)];
    // A running sum ends at the current row, so it covers the scope's start through this row.
    if (o.summaryOp == ReportObject::SummaryOp::RunningSum && b.pos >= 0)
        rg.end = b.pos + 1;
    const int col = o.field.isEmpty() ? -1 : t.column(o.field);
    const bool money = o.format() == ReportObject::Format::Money;
    auto rowValue = [&](int r) -> qint64 {
        if (col < 0)
            return 0;
        const QVariant& v = t.value(r, col);
        // Money sums in raw units so that no rounding builds up; a row with no column adds 0.
        return money ? ReportValue::money(v).raw() : ReportValue::number(v);
    };
    auto counts = [&](int r) { return !o.summaryCondition() || o.summaryCondition()(ReportRow(&t, r)); };

    // Minimum and maximum scan the range directly; with no counted row they give 0.
    if (o.summaryOp == ReportObject::SummaryOp::Minimum || o.summaryOp == ReportObject::SummaryOp::Maximum) {
        std::optional<qint64> best;
        for (int i = rg.begin; i < rg.end; ++i) {
            const int r = set.rows[size_t(i)];
            if (!counts(r))
                continue;
            const qint64 v = rowValue(r);
            if (!best || (o.summaryOp == ReportObject::SummaryOp::Minimum ? v < *best : v > *best))
                best = v;
        }
        return best.value_or(0);
    }
    // Sums, counts and running sums use prefix sums over the whole set, built once per object:
    // values 5, 3, 2 give [0, 5, 8, 10], and range {1, 3} reads 10 - 5 = 5.
    auto it = set.prefix.find(&o);
    if (it == set.prefix.end()) {
        std::vector<qint64> pre(set.rows.size() + 1, 0);
        const bool count = o.summaryOp == ReportObject::SummaryOp::Count;
        for (size_t i = 0; i < set.rows.size(); ++i) {
            const int r = set.rows[i];
            // A count adds 1 for each row the summary condition keeps; other operations add the
            // row's value.
            pre[i + 1] = pre[i] + (counts(r) ? (count ? 1 : rowValue(r)) : 0);
        }
        it = set.prefix.emplace(&o, std::move(pre)).first;
    }
    if (rg.end <= rg.begin)
        return 0;
    return it->second[size_t(rg.end)] - it->second[size_t(rg.begin)];
}

// With isDrCr the rounded absolute amount gets " Cr" when negative, " Dr" when positive and no
// suffix when zero.
QString Formatter::formatMoney(const ReportObject& o, Money m) const
{
    if (o.isBlankWhenZero() && m.rounded(o.decimals()).isZero())
        return {};
    if (o.isDrCr()) {
        const Money r = m.rounded(o.decimals());
        QString s = r.abs().toFixedString(o.decimals(), o.hasGrouping());
        if (r.isNegative())
            s += QStringLiteral(" Cr");
        else if (!r.isZero())
            s += QStringLiteral(" Dr");
        return s;
    }
    return m.toFixedString(o.decimals(), o.hasGrouping());
}

// A null date or number prints empty; a null money prints as zero unless blank-when-zero; an
// unparsable date falls back to its raw text.
QString Formatter::formatValue(const ReportObject& o, const QVariant& v) const
{
    switch (o.format()) {
    case ReportObject::Format::Text:
        return ReportValue::text(v);
    case ReportObject::Format::Date: {
        if (v.isNull())
            return {};
        const QDate d = ReportValue::date(v);
        return d.isValid() ? Dates::show(d) : ReportValue::text(v);
    }
    case ReportObject::Format::Money:
        return v.isNull() ? (o.isBlankWhenZero() ? QString() : formatMoney(o, Money())) : formatMoney(o, ReportValue::money(v));
    case ReportObject::Format::Number: {
        if (v.isNull())
            return {};
        const qint64 n = ReportValue::number(v);
        if (n == 0 && o.isBlankWhenZero())
            return {};
        return QString::number(n);
    }
    }
    return {};
}

QString Formatter::valueText(const ReportObject& o, const Band& b, const ReportContext& ctx,
                             ReportItem::Placeholder* placeholder) const
{
    switch (o.kind()) {
    case ReportObject::Kind::Text:
        return b.section->report().textFor(o);
    case ReportObject::Kind::Field:
        return ctx.row.isValid() ? formatValue(o, ctx.row.value(o.field)) : QString();
    case ReportObject::Kind::Formula:
        return o.formula ? o.formula(ctx.row) : QString();
    case ReportObject::Kind::Summary: {
        const qint64 v = summaryValue(o, b);
        if (o.format() == ReportObject::Format::Money)
            return formatMoney(o, Money::fromRaw(v));
        if (v == 0 && o.isBlankWhenZero())
            return {};
        return QString::number(v);
    }
    case ReportObject::Kind::Special:
        switch (o.special) {
        case ReportObject::Special::PrintDate:
            return Dates::show(main_.printDate());
        // Page specials mark the item's placeholder; paginate writes the real numbers once the
        // total is known.
        case ReportObject::Special::PageNumber:
            if (placeholder)
                *placeholder = ReportItem::Placeholder::PageNumber;
            return QStringLiteral("0");
        case ReportObject::Special::TotalPages:
            if (placeholder)
                *placeholder = ReportItem::Placeholder::TotalPages;
            return QStringLiteral("0");
        case ReportObject::Special::PageNofM:
            if (placeholder)
                *placeholder = ReportItem::Placeholder::PageNofM;
            return QStringLiteral("Page 0 of 0");
        }
        return {};
    default:
        return {};
    }
}

// Linear search keeps each distinct font once; index 0 is the default font added by run.
int Formatter::fontIndex(const ReportFont& f)
{
    const int i = int(out_.fonts.indexOf(f));
    if (i >= 0)
        return i;
    out_.fonts.append(f);
    return int(out_.fonts.size()) - 1;
}

// Images are kept once per cache key, so a picture printed on every page is stored a single time.
int Formatter::imageIndex(const QImage& img)
{
    const auto it = imageIndex_.constFind(img.cacheKey());
    if (it != imageIndex_.constEnd())
        return *it;
    out_.images.append(img);
    const int i = int(out_.images.size()) - 1;
    imageIndex_.insert(img.cacheKey(), i);
    return i;
}

// Places the band's objects at y on the page. A format handler, if the section has one, runs at
// each placement and its pictures replace the objects' own pictures of the same name.
void Formatter::placeBand(const Band& b, double y, int pageNumber, ReportPage& page)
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
        // Band top plus the object's offset from origin, plus grow at or below growAt: origin 40,
        // top 46 and y 300 give 306, or 318 with growAt 44 and grow 12.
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
            item.image = imageIndex(img);
            page.items.append(item);
            break;
        }
        default: {
            ReportItem::Placeholder ph = ReportItem::Placeholder::None;
            const QString text = valueText(o, b, ctx, &ph);
            if (text.isEmpty())
                break;
            item.kind = ReportItem::Kind::Text;
            item.align = o.alignment();
            item.placeholder = ph;
            // Placeholder texts are not fitted here, since refit judges the final number.
            const Fitted fitted = ph == ReportItem::Placeholder::None ? fit(text, o) : Fitted{o.reportFont(), {text}};
            item.font = quint16(fontIndex(fitted.font));
            item.overflow = fitted.overflow;
            // Each wrapped line becomes its own item, one object height below the previous one.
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

void Formatter::paginate()
{
    const QSizeF paper = main_.paperSize();
    const double top = main_.margins().top();
    const double bottom = paper.height() - main_.margins().bottom();
    const QList<ReportSection*> headers = main_.sections(ReportArea::PageHeader);
    const QList<ReportSection*> footers = main_.sections(ReportArea::PageFooter);
    // Where the page's body ends: above its footers, as tall as their texts make them.
    double bodyBottom = bottom;

    // The repeat stack holds the open groups' repeated headers; placed records the item count
    // before each body band, so carried bands can be cut off the page.
    std::vector<std::shared_ptr<std::vector<Band>>> repeat;
    ReportPage page;
    bool open = false, hasBody = false, pendingBreak = false;
    double y = top;
    const Band* last = nullptr;       // the band placed last
    struct Placed {
        const Band* band;
        qsizetype items;              // the page's items before the band
    };
    std::vector<Placed> placed;       // the bands of the page's body

    // Page headers and footers summarize the whole main set and take their row and area from the
    // band near them.
    auto pageBand = [&](const ReportSection* s, const Band* near) {
        Band b;
        b.section = s;
        b.set = mainSet_;
        b.pos = near ? near->mainPos : -1;
        b.mainPos = b.pos;
        b.ranges = {Range{0, int(mainSet_->rows.size())}};
        b.hostArea = near ? near->hostArea : ReportArea::ReportHeader;
        b.inSubreport = near && near->inSubreport;
        b.height = s->height();
        return b;
    };
    // Page headers are placed at the top; footers are only measured here, to fix bodyBottom; then
    // the open groups' repeated headers follow, outermost first.
    auto startPage = [&](const Band* opening) {
        page = ReportPage();
        open = true;
        hasBody = false;
        placed.clear();
        y = top;
        const int no = int(out_.pages.size()) + 1;
        for (ReportSection* h : headers) {
            Band b = pageBand(h, opening);
            const ReportContext ctx = contextOf(b, no);
            if (h->isSuppressed(ctx))
                continue;
            measureGrowth(b, ctx);
            placeBand(b, y, no, page);
            y += b.height;
        }
        bodyBottom = bottom;
        for (ReportSection* f : footers) {
            Band b = pageBand(f, opening);
            measureGrowth(b, contextOf(b, no));
            bodyBottom -= b.height;
        }
        for (const auto& group : repeat)
            for (const Band& rb : *group) {
                placeBand(rb, y, no, page);
                y += rb.height;
            }
    };
    // Footers are placed from bodyBottom down with the last placed band's context, or as in the
    // report footer when no band was placed; a suppressed footer still keeps its space.
    auto endPage = [&]() {
        const int no = int(out_.pages.size()) + 1;
        double fy = bodyBottom;
        for (ReportSection* f : footers) {
            Band b = pageBand(f, last);
            if (!last)
                b.hostArea = ReportArea::ReportFooter;
            const ReportContext ctx = contextOf(b, no);
            measureGrowth(b, ctx);
            if (!f->isSuppressed(ctx))
                placeBand(b, fy, no, page);
            fy += b.height;
        }
        out_.pages.append(page);
        open = false;
    };

    for (size_t k = 0; k < bands_.size(); ++k) {
        const Band& b = bands_[k];
        if (b.kind == Band::Kind::PushRepeat) {
            repeat.push_back(b.repeat);
            continue;
        }
        if (b.kind == Band::Kind::PopRepeat) {
            if (!repeat.empty())
                repeat.pop_back();
            continue;
        }
        // Breaks apply only once the page has body, so a break never leaves a page empty.
        if (!open) {
            startPage(&b);
        } else if ((b.breakBefore || pendingBreak) && hasBody) {
            endPage();
            startPage(&b);
        }
        pendingBreak = false;
        double need = b.height;
        // Need covers the chain of keep-with-next bands through the first band that does not keep,
        // stopping before a break: a day header of 14, a voucher header of 12 and a line of 10
        // need 36.
        if (b.keepWithNext) {
            // Headers kept with the next band in a row (a day, then a
            // voucher) go over together with the band that ends the row.
            for (size_t j = k + 1; j < bands_.size(); ++j) {
                if (bands_[j].kind != Band::Kind::Section)
                    continue;
                if (bands_[j].breakBefore)
                    break;
                need += bands_[j].height;
                if (!bands_[j].keepWithNext)
                    break;
            }
        }
        // The 0.01 absorbs rounding in the summed heights; a band on a page with no body is placed
        // even if taller than the page.
        if (y + need > bodyBottom + 0.01 && hasBody) {
            // A footer does not start a page alone: the detail line placed
            // last goes over with it (and the group header just above that
            // line, which keeps with it), when the page keeps other lines.
            size_t cut = placed.size();
            // Example: placed [D1, GH, D2] and a footer that keeps with previous; cut goes from 3
            // to 2 at D2, then to 1 since GH keeps with next, so GH and D2 move over with the
            // footer.
            if (b.keepWithPrevious && !b.breakBefore && cut >= 2
                && placed.back().band->section->area() == ReportArea::Detail && !placed.back().band->breakBefore) {
                --cut;
                while (cut > 0 && placed[cut - 1].band->keepWithNext && !placed[cut].band->breakBefore)
                    --cut;
            }
            std::vector<const Band*> carried;
            // Carrying happens only when at least one band stays; the page's items are cut back to
            // before the first carried band.
            if (cut > 0 && cut < placed.size()) {
                page.items.resize(placed[cut].items);
                for (size_t i = cut; i < placed.size(); ++i)
                    carried.push_back(placed[i].band);
                // The footers of the ending page then take their context from the band that stays.
                last = placed[cut - 1].band;
            }
            endPage();
            startPage(carried.empty() ? &b : carried.front());
            // Carried bands are placed again on the new page, after its headers.
            for (const Band* c : carried) {
                // A header the new page repeats already is not printed twice.
                bool repeated = false;
                for (const auto& group : repeat)
                    for (const Band& rb : *group)
                        repeated = repeated || (rb.section == c->section && rb.set == c->set && rb.pos == c->pos);
                if (repeated)
                    continue;
                placed.push_back({c, page.items.size()});
                placeBand(*c, y, int(out_.pages.size()) + 1, page);
                y += c->height;
                hasBody = true;
                last = c;
            }
        }
        placed.push_back({&b, page.items.size()});
        placeBand(b, y, int(out_.pages.size()) + 1, page);
        y += b.height;
        hasBody = true;
        last = &b;
        pendingBreak = b.breakAfter;
    }
    // With no bands at all the report still gets one page with its page headers and footers.
    if (!open)
        startPage(nullptr);
    endPage();

    // Only now is the total known: placeholders get their numbers and are refitted, so "Page 10 of
    // 12" may print smaller than "Page 0 of 0" was measured.
    const int total = int(out_.pages.size());
    for (int p = 0; p < total; ++p) {
        for (ReportItem& it : out_.pages[p].items) {
            switch (it.placeholder) {
            case ReportItem::Placeholder::None: break;
            case ReportItem::Placeholder::PageNumber: it.text = QString::number(p + 1); break;
            case ReportItem::Placeholder::TotalPages: it.text = QString::number(total); break;
            case ReportItem::Placeholder::PageNofM:
                it.text = QStringLiteral("Page %1 of %2").arg(p + 1).arg(total);
                break;
            }
            if (it.placeholder != ReportItem::Placeholder::None)
                refit(it);
        }
    }
}

ReportPages Formatter::run()
{
    out_.reportName = main_.name();
    out_.pageSize = main_.pageSize();
    out_.orientation = main_.orientation();
    out_.paper = main_.paperSize();
    out_.margins = main_.margins();
    out_.fonts.append(ReportFont());

    auto set = std::make_shared<RowSet>();
    set->report = &main_;
    set->rows = ordered(main_);
    mainSet_ = set;
    emitReport(main_, mainSet_, 0, std::nullopt, -1);
    paginate();
    return std::move(out_);
}

} // namespace

ReportPages Report::format() const
{
    validate();
    // A fresh Formatter per call, so no measured text or cached row survives between formattings.
    return Formatter(*this).run();
}

// ---- pages ----

QStringList ReportPages::fontFamilies()
{
    // Layout and painting both use these families in this order, so measured widths match what is
    // drawn.
    return {QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica"), QStringLiteral("Arial"),
            QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
}

// Horizontal flags only; paint adds the vertical centring.
static int alignFlags(ReportAlign a)
{
    switch (a) {
    case ReportAlign::Left: return Qt::AlignLeft;
    case ReportAlign::Center: return Qt::AlignHCenter;
    case ReportAlign::Right: return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

void ReportPages::paint(QPainter& p, int index, const QRectF& target) const
{
    if (index < 0 || index >= pages.size() || paper.width() <= 0)
        return;
    // Pages are in points; s maps them onto the target. The font size divides by the device's dpi,
    // so a 595-point-wide page drawn 1190 pixels wide at 96 dpi gives s = 2, and 10 points become
    // 10 × 2 × 72 / 96 = 15 device points.
    const double s = target.width() / paper.width();
    const double dpi = p.device() ? p.device()->logicalDpiY() : 96.0;
    std::vector<QFont> deviceFonts;
    std::vector<QFontMetricsF> deviceMetrics;
    deviceFonts.reserve(size_t(fonts.size()));
    for (const ReportFont& f : fonts) {
        deviceFonts.push_back(makeFont(f, std::max(0.1, f.size * s * 72.0 / dpi)));
        deviceMetrics.emplace_back(deviceFonts.back(), p.device());
    }
    auto map = [&](const QRectF& r) {
        return QRectF(target.left() + r.left() * s, target.top() + r.top() * s, r.width() * s, r.height() * s);
    };

    p.save();
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    int currentFont = -1;
    for (const ReportItem& it : pages[index].items) {
        const QRectF r = map(it.rect);
        switch (it.kind) {
        case ReportItem::Kind::Box:
            // A zero fill means no fill and a zero line width means no border.
            if (it.fill)
                p.fillRect(r, QColor::fromRgba(it.fill));
            if (it.lineWidth > 0) {
                p.setPen(QPen(QColor::fromRgba(it.color), it.lineWidth * s));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
            }
            break;
        case ReportItem::Kind::Line: {
            QPen pen(QColor::fromRgba(it.color), std::max(0.1, double(it.lineWidth) * s));
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            // Flat caps keep a line's ends within its rectangle.
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        }
        case ReportItem::Kind::Image: {
            if (it.image < 0 || it.image >= images.size())
                break;
            const QImage& img = images[it.image];
            // Pictures keep their aspect ratio, centred in their rectangle.
            const QSizeF sz = QSizeF(img.size()).scaled(r.size(), Qt::KeepAspectRatio);
            const QRectF dst(r.left() + (r.width() - sz.width()) / 2, r.top() + (r.height() - sz.height()) / 2,
                             sz.width(), sz.height());
            p.drawImage(dst, img);
            break;
        }
        case ReportItem::Kind::Text: {
            if (it.font != currentFont) {
                p.setFont(deviceFonts[it.font]);
                currentFont = it.font;
            }
            p.setPen(QColor::fromRgba(it.color));
            // The layout fitted the text to its width; a device that measures
            // it wider (screen hinting) gets it in slightly smaller type, whole.
            const QFontMetricsF& fm = deviceMetrics[it.font];
            const double wide = fm.horizontalAdvance(it.text);
            if (wide > r.width() + 0.5 && r.width() > 0) {
                QFont narrower = deviceFonts[it.font];
                narrower.setPointSizeF(std::max(0.1, narrower.pointSizeF() * r.width() / wide));
                p.setFont(narrower);
                // Resetting currentFont makes the next text item set its own font again.
                currentFont = -1;
            }
            p.drawText(r, alignFlags(it.align) | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, it.text);
            break;
        }
        }
    }
    p.restore();
}

// Pages are numbered from 1 and inclusive; a from below 1 or a to out of range widens to the first
// or last page, so 0, 0 paints every page.
bool ReportPages::paintAll(QPagedPaintDevice& device, int from, int to, QString* error) const
{
    const int count = pageCount();
    if (from < 1)
        from = 1;
    if (to < 1 || to > count)
        to = count;
    QPainter p;
    if (!p.begin(&device)) {
        if (error)
            *error = QStringLiteral("The printer or file could not be opened for writing.");
        return false;
    }
    const QRectF full = device.pageLayout().fullRectPixels(device.logicalDpiX());
    // The page is scaled to fit the device's full page in both directions and drawn from its
    // top-left corner.
    const double scale = std::min(full.width() / paper.width(), full.height() / paper.height());
    const QRectF target(0, 0, paper.width() * scale, paper.height() * scale);
    for (int i = from; i <= to; ++i) {
        // A new device page is started before each page after the first.
        if (i > from && !device.newPage()) {
            if (error)
                *error = QStringLiteral("A new page could not be started.");
            p.end();
            return false;
        }
        paint(p, i - 1, target);
    }
    if (!p.end()) {
        if (error)
            *error = QStringLiteral("The output could not be finished.");
        return false;
    }
    return true;
}

bool ReportPages::print(QPrinter& printer, QString* error) const
{
    printer.setPageOrientation(orientation);
    // Full page, since the margins are already inside the layout; only an explicit page range is
    // honoured, any other choice prints all pages.
    printer.setFullPage(true);
    int from = printer.fromPage(), to = printer.toPage();
    if (printer.printRange() != QPrinter::PageRange)
        from = to = 0;
    return paintAll(printer, from, to, error);
}

bool ReportPages::writePdf(const QString& fileName, const QString& title, QString* error) const
{
    QPdfWriter writer(fileName);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Korvant"));
    // Zero margins for the same reason as print: the layout carries its own.
    writer.setPageLayout(QPageLayout(pageSize, orientation, QMarginsF(0, 0, 0, 0)));
    return paintAll(writer, 0, 0, error);
}

// One entry per text item flagged as overflowing, as "page N: text".
QStringList ReportPages::overflows() const
{
    QStringList out;
    for (int p = 0; p < pages.size(); ++p)
        for (const ReportItem& it : pages[p].items)
            if (it.kind == ReportItem::Kind::Text && it.overflow)
                out << QStringLiteral("page %1: %2").arg(p + 1).arg(it.text);
    return out;
}

// Plain-text rendering: cw points per character column, counted from the left margin. Pages are
// separated by a form-feed line, and texts stay whole even where they overlap.
QString ReportPages::text(double cw) const
{
    QStringList out;
    const double left = margins.left();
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
            // Texts are placed by their vertical centre; horizontal rules (wider than tall) by
            // their top. Other lines, boxes and pictures are left out.
            if (it.kind == ReportItem::Kind::Text && !it.text.isEmpty())
                entries.push_back({it.rect.center().y(), &it});
            else if (it.kind == ReportItem::Kind::Line && it.rect.width() > it.rect.height())
                entries.push_back({it.rect.top(), &it});
        }
        // Ordered by height, and by left edge within 0.01 points; stable, so equal items keep page
        // order.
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
            // A printed line gathers entries within 3 points of its first entry and of its kind,
            // so a rule never merges into a text line.
            size_t j = i + 1;
            while (j < entries.size() && entries[j].cy - entries[i].cy <= 3.0
                   && (entries[j].item->kind == ReportItem::Kind::Line) == rule)
                ++j;
            std::vector<const ReportItem*> row;
            QStringList overflowed;
            for (size_t k = i; k < j; ++k)
                row.push_back(entries[k].item);
            std::sort(row.begin(), row.end(),
                      [](const ReportItem* a, const ReportItem* b) { return a->rect.left() < b->rect.left(); });
            // A gap over 24 points from the previous printed line gives a blank line.
            if (prev >= 0 && entries[i].cy - prev > 24)
                out << QString();
            prev = entries[i].cy;
            QString line;
            for (const ReportItem* it : row) {
                if (rule) {
                    // A rule runs from its left column to its right, at least one dash, never
                    // starting before the end of the line so far.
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
                // A right-aligned text ends at its column: with cw 6, margin 36 and right edge
                // 156, "12.50" ends at column 20 and starts at 15.
                case ReportAlign::Right: start = col(it->rect.right()) - int(t.size()); break;
                case ReportAlign::Center: start = col(it->rect.center().x()) - int(t.size()) / 2; break;
                }
                start = std::max(0, start);
                // A text that would overlap, or touch a preceding word, starts one space after the
                // line's end.
                if (start < line.size() || (start == line.size() && !line.isEmpty() && !line.endsWith(u' ')))
                    start = int(line.size()) + (line.isEmpty() ? 0 : 1);
                line = line.leftJustified(start, u' ') + t;
            }
            while (line.endsWith(u' '))
                line.chop(1);
            out << line;
            // Each overflowing text is listed under its line with OverflowMark.
            for (const QString& t : std::as_const(overflowed))
                out << OverflowMark + QStringLiteral(" \"%1\" does not fit its column").arg(t);
            i = j;
        }
    }
    return out.join(u'\n') + u'\n';
}
