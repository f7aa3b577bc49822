#include "core/report/ReportFormatter.h"

#include "core/data/DbConnection.h"

#include <QDataStream>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>

namespace ReportFormatting {

QImage referenceDevice()
{
    QImage img(1, 1, QImage::Format_RGB32);
    img.setDotsPerMeterX(47244);   // 1200 dpi
    img.setDotsPerMeterY(47244);
    return img;
}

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

namespace {

// The smallest type a text shrinks to before it wraps: three fifths of its
// own size, never below 5.5 points. A figure (an amount, a count, a date, a
// page number) may shrink further, to 4 points, since a wrapped figure no
// longer reads as one.
double textFloor(const ReportFont& f)
{
    return std::max(5.5, f.size * 0.6);
}
constexpr double FigureFloor = 4.0;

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

} // namespace

const std::vector<int>& Formatter::ordered(const Report& r)
{
    auto it = ordered_.find(&r);
    if (it == ordered_.end())
        it = ordered_.insert(&r, std::make_shared<std::vector<int>>(r.orderedRows()));
    return **it;
}

ReportContext Formatter::contextOf(const Band& b, int pageNumber) const
{
    ReportContext ctx;
    if (b.set && b.pos >= 0 && b.pos < int(b.set->rows.size()))
        ctx.row = ReportRow(b.set->table, b.set->rows[size_t(b.pos)]);
    ctx.pageNumber = pageNumber;
    ctx.hostArea = b.hostArea;
    ctx.inSubreport = b.inSubreport;
    return ctx;
}

void Formatter::emitReport(const Report& r, const RowSetPtr& set, double x, std::optional<ReportArea> host,
                           int mainPos)
{
    emitArea(r, ReportArea::ReportHeader, set, x, host, mainPos);
    emitRows(r, set, x, host, mainPos);
    emitArea(r, ReportArea::ReportFooter, set, x, host, mainPos);
}

void Formatter::emitArea(const Report& r, ReportArea which, const RowSetPtr& set, double x,
                         std::optional<ReportArea> host, int mainPos)
{
    const bool isMain = !host.has_value();
    const int n = int(set->rows.size());
    const int pos = which == ReportArea::ReportHeader ? (n > 0 ? 0 : -1) : n - 1;
    std::vector<Range> whole(size_t(r.groupCount()) + 1);
    whole[0] = {0, n};
    for (ReportSection* s : r.sections(which))
        emitSection(*s, set, pos, whole, x, host ? *host : which, isMain ? pos : mainPos);
}

void Formatter::emitRows(const Report& r, const RowSetPtr& set, double x, std::optional<ReportArea> host,
                         int mainPos)
{
    RowWalk w = startWalk(r, set, x, host, mainPos);
    walk(w, std::numeric_limits<int>::max());
}

RowWalk Formatter::startWalk(const Report& r, const RowSetPtr& set, double x, std::optional<ReportArea> host,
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
void Formatter::learnRows(RowWalk& w, int upTo)
{
    upTo = std::min(upTo, w.n);
    if (upTo <= w.known)
        return;
    const Report& r = *w.report;
    const ReportTable& t = *w.set->table;
    const size_t levels = size_t(w.levels);
    const QList<ReportSection*> details = w.hides ? r.sections(ReportArea::Detail) : QList<ReportSection*>();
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

int Formatter::changeAt(RowWalk& w, int i)
{
    learnRows(w, i + 1);
    return w.change[size_t(i)];
}

bool Formatter::walk(RowWalk& w, int count)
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

    const int stop = count >= n - w.next ? n : w.next + count;
    for (; w.next < stop; ++w.next) {
        const int i = w.next;
        if (i >= w.hiddenEnd)
            w.hiddenLevel = levels + 1;
        for (int l = 1; i == 0 && l <= set->continued; ++l) {
            int end = 1;
            while (end < n && changeAt(w, end) > l)
                ++end;
            ranges[size_t(l)] = {0, end};
        }
        for (int l = changeAt(w, i); l <= levels; ++l) {
            int end = i + 1;
            while (end < n && changeAt(w, end) > l)
                ++end;
            ranges[size_t(l)] = {i, end};
            if (l < w.hiddenLevel && r.group(l).hideWithoutDetail) {
                learnRows(w, end);
                if (w.printedBefore[size_t(end)] == w.printedBefore[size_t(i)]) {
                    w.hiddenLevel = l;
                    w.hiddenEnd = end;
                }
            }
            if (l >= w.hiddenLevel)
                continue;
            const size_t before = bandEnd();
            for (ReportSection* s : r.sections(ReportArea::GroupHeader, l))
                emitSection(*s, set, i, ranges, x, area(ReportArea::GroupHeader), mp(i));
            if (r.group(l).repeatHeader) {
                Band marker;
                marker.kind = Band::Kind::PushRepeat;
                marker.repeat = std::make_shared<std::vector<Band>>();
                for (size_t k = before; k < bandEnd(); ++k)
                    if (bandAt(k).kind == Band::Kind::Section) {
                        Band copy = bandAt(k);
                        copy.breakBefore = copy.breakAfter = copy.keepWithNext = copy.keepWithPrevious = false;
                        marker.repeat->push_back(copy);
                    }
                bands_.push_back(marker);
            }
        }
        const bool hidden = w.hiddenLevel <= levels;
        if (!hidden)
            for (ReportSection* s : r.sections(ReportArea::Detail))
                emitSection(*s, set, i, ranges, x, area(ReportArea::Detail), mp(i));
        // The last row of a part ends none of the groups that go on in the
        // next.
        const int next = i + 1 < n ? changeAt(w, i + 1) : set->continues + 1;
        for (int l = levels; l >= next && l >= 1; --l) {
            if (hidden && l >= w.hiddenLevel)
                continue;
            for (ReportSection* s : r.sections(ReportArea::GroupFooter, l))
                emitSection(*s, set, ranges[size_t(l)].end - 1, ranges, x, area(ReportArea::GroupFooter),
                            mp(ranges[size_t(l)].end - 1));
            if (r.group(l).repeatHeader) {
                Band marker;
                marker.kind = Band::Kind::PopRepeat;
                bands_.push_back(marker);
            }
        }
    }
    return w.next >= n;
}

void Formatter::emitSection(const ReportSection& s, const RowSetPtr& set, int pos, const std::vector<Range>& ranges,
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
    if (s.isSuppressed(ctx))
        return;

    const size_t first = bandEnd();
    const ReportObject* subObj = s.subreportObject();
    const Report* sub = subObj ? s.report().subreport(subObj->name()) : nullptr;
    if (!sub || !sub->hasData()) {
        b.height = s.height();
        measureGrowth(b, ctx);
        bands_.push_back(b);
    } else {
        const double top = subObj->rect().top();
        const double bottom = subObj->rect().bottom();
        // Each part grows with its own texts, so a narration wrapped above
        // the sub-report pushes the sub-report down instead of running over it.
        Band above = b;
        above.hi = top;
        above.height = top;
        measureGrowth(above, ctx);
        bool anyAbove = false;
        for (const auto& o : s.objects())
            if (o->kind() != ReportObject::Kind::Subreport && o->rect().top() < top)
                anyAbove = true;
        if (above.height > 0 || anyAbove)
            bands_.push_back(above);
        emitReport(*sub, linkedRows(*sub, *subObj, set, pos, ranges, s), x + subObj->rect().left(), host,
                   mainPos);
        Band below = b;
        below.lo = bottom;
        below.origin = bottom;
        below.height = std::max(0.0, s.height() - bottom);
        measureGrowth(below, ctx);
        if (below.height > 0)
            bands_.push_back(below);
    }
    // The section's page-break and keep settings go to its first and last band.
    size_t firstBand = first;
    while (firstBand < bandEnd() && bandAt(firstBand).kind != Band::Kind::Section)
        ++firstBand;
    if (firstBand < bandEnd()) {
        bandAt(firstBand).breakBefore = bandAt(firstBand).breakBefore || s.pageBreakBefore();
        if (s.keepsWithPrevious())
            bandAt(firstBand).keepWithPrevious = true;
        bands_.back().breakAfter = bands_.back().breakAfter || s.pageBreakAfter();
        if (s.keepsWithNext())
            bands_.back().keepWithNext = true;
    }
}

namespace {

// The key that ties a sub-report's row to its host's: the link fields' texts, without regard to case.
QString keyOf(const ReportTable& t, int row, const std::vector<int>& cols)
{
    QString k;
    for (int c : cols) {
        k += ReportValue::text(t.value(row, c)).toLower();
        k += QChar(0x1f);
    }
    return k;
}

} // namespace

RowSetPtr Formatter::linkedRows(const Report& sub, const ReportObject& obj, const RowSetPtr& hostSet, int pos,
                                const std::vector<Range>& ranges, const ReportSection& host)
{
    auto set = std::make_shared<RowSet>();
    set->report = &sub;
    set->table = &sub.data();
    const QList<ReportObject::Link>& links = obj.links();
    if (links.isEmpty()) {
        set->rows = ordered(sub);
        return set;
    }
    if (sub.linkedRows() && host.area() == ReportArea::Detail && pos >= 0)
        return lazyLinkedRows(sub, obj, hostSet, pos);
    const std::vector<int>& all = ordered(sub);
    // The host rows in scope: the current row, the group's rows, or all of them.
    Range scope{0, int(hostSet->rows.size())};
    if (host.area() == ReportArea::Detail)
        scope = pos >= 0 ? Range{pos, pos + 1} : Range{0, 0};
    else if (host.area() == ReportArea::GroupHeader || host.area() == ReportArea::GroupFooter)
        scope = ranges.at(size_t(host.groupLevel()));
    const ReportTable& ht = *hostSet->table;
    const ReportTable& st = sub.data();
    std::vector<int> hostCols, subCols;
    for (const auto& l : links) {
        hostCols.push_back(ht.requireColumn(l.hostField));
        subCols.push_back(st.requireColumn(l.subField));
    }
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

// The linked rows of one host row, read with those of the next host rows
// of its set: a batch of keys at a time, as the layout reaches them. The
// rows of a batch are let go with the bands that print them.
RowSetPtr Formatter::lazyLinkedRows(const Report& sub, const ReportObject& obj, const RowSetPtr& hostSet, int pos)
{
    constexpr int Batch = 40;
    const QList<ReportObject::Link>& links = obj.links();
    const ReportTable& ht = *hostSet->table;
    std::vector<int> hostCols;
    for (const auto& l : links)
        hostCols.push_back(ht.requireColumn(l.hostField));
    LazyLinks& lz = lazy_[&obj];
    if (lz.hostSet != hostSet.get() || pos < lz.from || pos >= lz.to) {
        lz = LazyLinks();
        lz.hostSet = hostSet.get();
        lz.from = pos;
        lz.to = std::min(int(hostSet->rows.size()), pos + Batch);
        QList<QVariantList> keys;
        QSet<QString> asked;
        for (int i = lz.from; i < lz.to; ++i) {
            const int row = hostSet->rows[size_t(i)];
            const QString key = keyOf(ht, row, hostCols);
            if (asked.contains(key))
                continue;
            asked.insert(key);
            QVariantList values;
            bool null = false;
            for (int c : hostCols) {
                values << ht.value(row, c);
                null = null || values.back().isNull();
            }
            // A null link value equals nothing, as in the database.
            if (!null)
                keys << values;
        }
        auto table = std::make_shared<ReportTable>(keys.isEmpty() ? ReportTable(sub.data().columns(), sub.data().source())
                                                                  : sub.linkedRows()->read(keys));
        std::vector<int> subCols;
        for (const auto& l : links)
            subCols.push_back(table->requireColumn(l.subField));
        QHash<QString, std::vector<int>> rows;
        for (int r : sub.orderedRows(*table))
            rows[keyOf(*table, r, subCols)].push_back(r);
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            auto part = std::make_shared<RowSet>();
            part->report = &sub;
            part->owned = table;
            part->table = table.get();
            part->rows = std::move(it.value());
            lz.byKey.insert(it.key(), part);
        }
    }
    const auto hit = lz.byKey.constFind(keyOf(ht, hostSet->rows[size_t(pos)], hostCols));
    if (hit != lz.byKey.constEnd())
        return *hit;
    auto none = std::make_shared<RowSet>();
    none->report = &sub;
    none->table = &sub.data();
    return none;
}

const QFontMetricsF& Formatter::metricsOf(const ReportFont& f)
{
    const auto key = std::make_tuple(f.size, f.bold, f.italic);
    auto it = metrics_.find(key);
    if (it == metrics_.end())
        it = metrics_.emplace(key, std::make_unique<QFontMetricsF>(makeFont(f, f.size), &reference_)).first;
    return *it->second;
}

// The width of a one-line text in points.
double Formatter::advance(const QString& text, const ReportFont& f)
{
    return metricsOf(f).horizontalAdvance(text) * 72.0 / 1200.0;
}

// The longest start of `s` that fits `width`: at least one character, and
// never half of a surrogate pair. The length is found by doubling and then
// halving, so a line costs a few measurements of about its own length
// however long the word it is cut from; measuring every shorter cut of the
// whole word made a long narration without spaces take minutes.
qsizetype Formatter::fittingStart(QStringView s, const ReportFont& f, double width)
{
    auto fits = [&](qsizetype n) { return advance(s.left(n).toString(), f) <= width; };
    qsizetype good = 0, bad = 0;
    for (qsizetype n = 1;; n *= 2) {
        n = std::min(n, s.size());
        if (!fits(n)) {
            bad = n;
            break;
        }
        good = n;
        if (n == s.size())
            return n;
    }
    while (bad - good > 1) {
        const qsizetype mid = good + (bad - good) / 2;
        if (fits(mid))
            good = mid;
        else
            bad = mid;
    }
    if (good == 0)
        good = 1;
    if (good < s.size() && s[good].isLowSurrogate() && s[good - 1].isHighSurrogate())
        good += good > 1 ? -1 : 1;
    return good;
}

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
            QStringView rest(word);
            for (;;) {
                const qsizetype cut = fittingStart(rest, f, width);
                if (cut >= rest.size()) {
                    line = rest.toString();
                    break;
                }
                lines << rest.left(cut).toString();
                rest = rest.mid(cut);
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
    if (o.grows())
        return {f, wrap(text, f, width), false};
    const double full = advance(text, f);
    if (full <= width || text.isEmpty())
        return {f, {text}, false};
    const bool figure = isFigure(o);
    const double floor = std::min(f.size, figure ? FigureFloor : textFloor(f));
    ReportFont small = f;
    small.size = std::floor(f.size * width / full * 10.0) / 10.0;
    while (small.size >= floor) {
        if (advance(text, small) <= width)
            return {small, {text}, false};
        small.size = std::round((small.size - 0.1) * 10.0) / 10.0;
    }
    small.size = floor;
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
    const ReportFont f = out_.fonts.at(item.baseFont);
    const double width = item.rect.width();
    const double full = advance(item.text, f);
    item.font = item.baseFont;
    item.overflow = false;
    if (full <= width)
        return;
    ReportFont small = f;
    small.size = std::max(FigureFloor, std::floor(f.size * width / full * 10.0) / 10.0);
    while (small.size > FigureFloor && advance(item.text, small) > width)
        small.size = std::max(FigureFloor, std::round((small.size - 0.1) * 10.0) / 10.0);
    item.font = quint16(fontIndex(small));
    item.overflow = advance(item.text, small) > width;
}

void Formatter::measureGrowth(Band& b, const ReportContext& ctx)
{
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
            const double extra = (lines - 1) * o->rect().height();
            b.grow = std::max(b.grow, extra);
            b.growAt = std::min(b.growAt, o->rect().bottom());
        }
    }
    b.height += b.grow;
}

int summaryLevel(const ReportObject& o, const ReportSection& s)
{
    if (o.summaryScope() >= 0)
        return o.summaryScope();
    const ReportArea a = s.area();
    return (a == ReportArea::GroupHeader || a == ReportArea::GroupFooter) ? s.groupLevel() : 0;
}

namespace {

// A summary's addend for one row of its set: 1 for a count, the field's
// value otherwise, 0 for a row its condition leaves out.
struct Addend {
    const ReportObject& o;
    const RowSet& set;
    const ReportTable& t = *set.table;
    const int col = o.field.isEmpty() ? -1 : t.column(o.field);
    const bool money = o.format() == ReportObject::Format::Money || o.amountWording();
    bool counts(int r) const { return !o.summaryCondition() || o.summaryCondition()(ReportRow(&t, r)); }
    qint64 value(int r) const
    {
        if (col < 0)
            return 0;
        const QVariant& v = t.value(r, col);
        return money ? ReportValue::money(v).raw() : ReportValue::number(v);
    }
    qint64 operator()(size_t i) const
    {
        const int r = set.rows[i];
        return counts(r) ? (o.summaryOp == ReportObject::SummaryOp::Count ? 1 : value(r)) : 0;
    }
};

} // namespace

Wide Formatter::rangeSum(const ReportObject& o, const RowSet& set, Range rg) const
{
    if (rg.end <= rg.begin)
        return 0;
    if (const auto wide = set.widePrefix.find(&o); wide != set.widePrefix.end())
        return wide->second[size_t(rg.end)] - wide->second[size_t(rg.begin)];
    auto it = set.prefix.find(&o);
    if (it == set.prefix.end()) {
        const Addend addend{o, set};
        std::vector<qint64> pre(set.rows.size() + 1, 0);
        for (size_t i = 0; i < set.rows.size(); ++i) {
            if (__builtin_add_overflow(pre[i], addend(i), &pre[i + 1])) {
                std::vector<Wide> wide(set.rows.size() + 1, 0);
                for (size_t j = 0; j < set.rows.size(); ++j)
                    wide[j + 1] = wide[j] + addend(j);
                set.widePrefix.emplace(&o, std::move(wide));
                return rangeSum(o, set, rg);
            }
        }
        it = set.prefix.emplace(&o, std::move(pre)).first;
    }
    return Wide(it->second[size_t(rg.end)]) - Wide(it->second[size_t(rg.begin)]);
}

std::optional<qint64> Formatter::rangeBest(const ReportObject& o, const RowSet& set, Range rg) const
{
    const Addend addend{o, set};
    const bool least = o.summaryOp == ReportObject::SummaryOp::Minimum;
    std::optional<qint64> best;
    for (int i = rg.begin; i < rg.end; ++i) {
        const int r = set.rows[size_t(i)];
        if (!addend.counts(r))
            continue;
        const qint64 v = addend.value(r);
        if (!best || (least ? v < *best : v > *best))
            best = v;
    }
    return best;
}

qint64 Formatter::summaryValue(const ReportObject& o, const Band& b) const
{
    const RowSet& set = *b.set;
    int level = summaryLevel(o, *b.section);
    if (level >= int(b.ranges.size()))
        level = 0;
    Range rg = b.ranges[size_t(level)];
    if (o.summaryOp == ReportObject::SummaryOp::RunningSum && b.pos >= 0)
        rg.end = b.pos + 1;
    // A part of rows read in turn adds what the parts before it add up to:
    // for the whole report, and for the outermost group it goes on with
    // (its first group, when it began in an earlier part).
    const Carried* carried = set.report == &main_ ? set.carried.get() : nullptr;
    const std::unordered_map<const ReportObject*, Wide>* sums = nullptr;
    const std::unordered_map<const ReportObject*, qint64>* bests = nullptr;
    if (carried && level == 0) {
        sums = &carried->sums;
        bests = &carried->best;
    } else if (carried && level >= 1 && set.continued >= level && rg.begin == 0) {
        sums = &carried->groupSums;
        bests = &carried->groupBest;
    }

    if (o.summaryOp == ReportObject::SummaryOp::Minimum || o.summaryOp == ReportObject::SummaryOp::Maximum) {
        std::optional<qint64> best = rangeBest(o, set, rg);
        if (bests)
            if (const auto before = bests->find(&o); before != bests->end())
                best = !best ? before->second
                             : (o.summaryOp == ReportObject::SummaryOp::Minimum ? std::min(*best, before->second)
                                                                                 : std::max(*best, before->second));
        return best.value_or(0);
    }
    Wide v = rangeSum(o, set, rg);
    if (sums)
        if (const auto before = sums->find(&o); before != sums->end())
            v += before->second;
    // A total the figures cannot hold is refused, never printed wrapped round.
    if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min())
        throw ReportError(DbConnection::TotalTooLargeText);
    return qint64(v);
}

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
        if (o.amountWording())
            return o.amountWording()(Money::fromRaw(v));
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

int Formatter::fontIndex(const ReportFont& f)
{
    const int i = int(out_.fonts.indexOf(f));
    if (i >= 0)
        return i;
    out_.fonts.append(f);
    return int(out_.fonts.size()) - 1;
}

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
            const Fitted fitted = ph == ReportItem::Placeholder::None ? fit(text, o) : Fitted{o.reportFont(), {text}};
            item.font = quint16(fontIndex(fitted.font));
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

void Formatter::beginPages()
{
    const QSizeF paper = main_.paperSize();
    top_ = main_.margins().top();
    bottom_ = paper.height() - main_.margins().bottom();
    // Where the page's body ends: above its footers, as tall as their texts make them.
    bodyBottom_ = bottom_;
    headers_ = main_.sections(ReportArea::PageHeader);
    footers_ = main_.sections(ReportArea::PageFooter);
}

Band Formatter::pageBand(const ReportSection* s, const Band* near) const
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

void Formatter::startPage(const Band* opening)
{
    page_ = ReportPage();
    open_ = true;
    hasBody_ = false;
    placed_.clear();
    y_ = top_;
    const int no = int(out_.pages.size()) + 1;
    for (ReportSection* h : headers_) {
        Band b = pageBand(h, opening);
        const ReportContext ctx = contextOf(b, no);
        if (h->isSuppressed(ctx))
            continue;
        measureGrowth(b, ctx);
        placeBand(b, y_, no, page_);
        y_ += b.height;
    }
    bodyBottom_ = bottom_;
    for (ReportSection* f : footers_) {
        Band b = pageBand(f, opening);
        measureGrowth(b, contextOf(b, no));
        bodyBottom_ -= b.height;
    }
    for (const auto& group : repeat_)
        for (const Band& rb : *group) {
            placeBand(rb, y_, no, page_);
            y_ += rb.height;
        }
}

void Formatter::endPage()
{
    const int no = int(out_.pages.size()) + 1;
    const Band* last = last_ != None ? &bandAt(last_) : nullptr;
    double fy = bodyBottom_;
    for (ReportSection* f : footers_) {
        Band b = pageBand(f, last);
        if (!last)
            b.hostArea = ReportArea::ReportFooter;
        const ReportContext ctx = contextOf(b, no);
        measureGrowth(b, ctx);
        if (!f->isSuppressed(ctx))
            placeBand(b, fy, no, page_);
        fy += b.height;
    }
    out_.pages.append(page_);
    page_ = ReportPage();
    open_ = false;
    // A page of a stream is shown before the count of pages is known.
    if (streaming_)
        fillPlaceholders(int(out_.pages.size()) - 1, int(out_.pages.size()), 0);
    if (spillFrom_ >= 0 && out_.pages.size() > spillFrom_)
        spill(int(out_.pages.size()) - 1);
}

bool Formatter::paginate(bool final)
{
    for (; next_ < bandEnd(); ++next_) {
        const size_t k = next_;
        const Band& b = bandAt(k);
        if (b.kind == Band::Kind::PushRepeat) {
            repeat_.push_back(b.repeat);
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
            for (size_t j = k + 1; j < bandEnd(); ++j) {
                const Band& n = bandAt(j);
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
            startPage(&b);
        } else if ((b.breakBefore || pendingBreak_) && hasBody_) {
            endPage();
            startPage(&b);
        }
        pendingBreak_ = false;
        if (y_ + need > bodyBottom_ + 0.01 && hasBody_) {
            // A footer does not start a page alone: the detail line placed
            // last goes over with it (and the group header just above that
            // line, which keeps with it), when the page keeps other lines.
            size_t cut = placed_.size();
            if (b.keepWithPrevious && !b.breakBefore && cut >= 2
                && bandAt(placed_.back().index).section->area() == ReportArea::Detail
                && !bandAt(placed_.back().index).breakBefore) {
                --cut;
                while (cut > 0 && bandAt(placed_[cut - 1].index).keepWithNext && !bandAt(placed_[cut].index).breakBefore)
                    --cut;
            }
            std::vector<size_t> carried;
            if (cut > 0 && cut < placed_.size()) {
                page_.items.resize(placed_[cut].items);
                for (size_t i = cut; i < placed_.size(); ++i)
                    carried.push_back(placed_[i].index);
                last_ = placed_[cut - 1].index;
            }
            endPage();
            startPage(carried.empty() ? &b : &bandAt(carried.front()));
            for (size_t ci : carried) {
                const Band& c = bandAt(ci);
                // A header the new page repeats already is not printed twice.
                bool repeated = false;
                for (const auto& group : repeat_)
                    for (const Band& rb : *group)
                        repeated = repeated || (rb.section == c.section && rb.set == c.set && rb.pos == c.pos);
                if (repeated)
                    continue;
                placed_.push_back({ci, page_.items.size()});
                placeBand(c, y_, int(out_.pages.size()) + 1, page_);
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
            placeBand(b, y_, int(out_.pages.size()) + 1, page_);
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
void Formatter::placeAcrossPages(const Band& b)
{
    ReportPage whole;
    placeBand(b, y_, int(out_.pages.size()) + 1, whole);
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
        startPage(&b);
        const double shift = y_ - rest.first().rect.top();
        for (ReportItem& it : rest)
            it.rect.translate(0, shift);
        bottom += shift;
        hasBody_ = false;
    }
    y_ = bottom;
}

void Formatter::fillPlaceholders(int from, int to, int total)
{
    for (int p = from; p < to; ++p)
        fillPage(out_.pages[p], p, total);
}

void Formatter::fillPage(ReportPage& page, int index, int total)
{
    for (ReportItem& it : page.items) {
        switch (it.placeholder) {
        case ReportItem::Placeholder::None: break;
        case ReportItem::Placeholder::PageNumber: it.text = QString::number(index + 1); break;
        case ReportItem::Placeholder::TotalPages: it.text = total ? QString::number(total) : QStringLiteral("?"); break;
        case ReportItem::Placeholder::PageNofM:
            it.text = total ? QStringLiteral("Page %1 of %2").arg(index + 1).arg(total)
                            : QStringLiteral("Page %1").arg(index + 1);
            break;
        }
        if (it.placeholder != ReportItem::Placeholder::None)
            refit(it);
    }
}

namespace {

QDataStream& operator<<(QDataStream& out, const ReportItem& it)
{
    return out << quint8(it.kind) << quint8(it.align) << quint8(it.placeholder) << it.font << it.baseFont << it.color
               << it.fill << it.lineWidth << qint32(it.image) << it.rect << it.text << it.overflow;
}

QDataStream& operator>>(QDataStream& in, ReportItem& it)
{
    quint8 kind = 0, align = 0, placeholder = 0;
    qint32 image = -1;
    in >> kind >> align >> placeholder >> it.font >> it.baseFont >> it.color >> it.fill >> it.lineWidth >> image
        >> it.rect >> it.text >> it.overflow;
    it.kind = ReportItem::Kind(kind);
    it.align = ReportAlign(align);
    it.placeholder = ReportItem::Placeholder(placeholder);
    it.image = image;
    return in;
}

} // namespace

// A finished page goes to the temporary file and its items are let go; a
// page that cannot be written stays in memory, as every page did before.
void Formatter::spill(int index)
{
    if (!spillFile_) {
        spillFile_ = std::make_unique<QTemporaryFile>();
        if (!spillFile_->open()) {
            spillFrom_ = -1;
            spillFile_.reset();
            return;
        }
    }
    ReportPage& page = out_.pages[index];
    const qint64 at = spillFile_->size();
    spillFile_->seek(at);
    QDataStream out(spillFile_.get());
    out << qint32(page.items.size());
    for (const ReportItem& it : std::as_const(page.items))
        out << it;
    if (out.status() != QDataStream::Ok || !spillFile_->flush()) {
        spillFrom_ = -1;
        return;
    }
    if (spilled_.size() <= size_t(index))
        spilled_.resize(size_t(index) + 1, -1);
    spilled_[size_t(index)] = at;
    page.items = QList<ReportItem>();
}

ReportPage Formatter::page(int index)
{
    if (index < 0 || index >= out_.pages.size())
        return {};
    if (size_t(index) >= spilled_.size() || spilled_[size_t(index)] < 0)
        return out_.pages[index];
    ReportPage page;
    QDataStream in(spillFile_.get());
    qint32 count = 0;
    if (spillFile_->seek(spilled_[size_t(index)])) {
        in >> count;
        page.items.reserve(count);
        for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            ReportItem it;
            in >> it;
            page.items.append(it);
        }
    }
    if (in.status() != QDataStream::Ok || page.items.size() != count)
        throw ReportError(QStringLiteral("Page %1 of the report %2 could not be read back from its temporary file %3.")
                              .arg(index + 1).arg(main_.name(), spillFile_->fileName()));
    fillPage(page, index, done_ ? pageCount() : 0);
    return page;
}

const ReportPages& Formatter::wholePages()
{
    for (size_t i = 0; i < spilled_.size(); ++i)
        if (spilled_[i] >= 0) {
            out_.pages[int(i)] = page(int(i));
            spilled_[i] = -1;
        }
    return out_;
}

void Formatter::finishPages()
{
    if (!open_)
        startPage(nullptr);
    endPage();
    const int total = int(out_.pages.size());
    // A page in the file is filled as it is read back.
    for (int p = 0; p < total; ++p)
        if (size_t(p) >= spilled_.size() || spilled_[size_t(p)] < 0)
            fillPage(out_.pages[p], p, total);
    done_ = true;
    if (finishReaders_)
        finishReading();
}

void Formatter::finishReading()
{
    lazy_.clear();
    std::function<void(const Report&)> finish = [&](const Report& r) {
        for (const QString& name : r.subreportNames())
            if (const Report* sub = r.subreport(name)) {
                if (sub->linkedRows())
                    sub->linkedRows()->finish();
                finish(*sub);
            }
    };
    finish(main_);
}

void Formatter::trimBands()
{
    size_t keep = next_;
    for (const Placed& p : placed_)
        keep = std::min(keep, p.index);
    if (last_ != None)
        keep = std::min(keep, last_);
    while (base_ < keep && !bands_.empty()) {
        bands_.pop_front();
        ++base_;
    }
}

void Formatter::initOutput()
{
    out_.reportName = main_.name();
    out_.pageSize = main_.pageSize();
    out_.orientation = main_.orientation();
    out_.paper = main_.paperSize();
    out_.margins = main_.margins();
    out_.fonts.append(ReportFont());
}

Formatter::~Formatter() = default;

ReportPages Formatter::run()
{
    begin();
    while (!step(std::numeric_limits<int>::max())) {
    }
    return std::move(out_);
}

void Formatter::begin()
{
    initOutput();
    streaming_ = true;
    auto set = std::make_shared<RowSet>();
    set->report = &main_;
    set->table = &main_.data();
    set->rows = ordered(main_);
    mainSet_ = set;
    beginPages();
    walk_ = std::make_unique<RowWalk>(startWalk(main_, mainSet_, 0, std::nullopt, -1));
}

bool Formatter::step(int rows)
{
    if (done_)
        return true;
    if (!headerDone_) {
        emitArea(main_, ReportArea::ReportHeader, mainSet_, 0, std::nullopt, -1);
        headerDone_ = true;
    }
    if (!walk(*walk_, rows)) {
        paginate(false);
        trimBands();
        return false;
    }
    emitArea(main_, ReportArea::ReportFooter, mainSet_, 0, std::nullopt, -1);
    paginate(true);
    finishPages();
    streaming_ = false;
    walk_.reset();
    return true;
}

void Formatter::streamBegin()
{
    initOutput();
    streaming_ = true;
    for (const ReportSection* s : main_.allSections())
        for (const auto& o : s->objects()) {
            if (o->kind() != ReportObject::Kind::Summary)
                continue;
            const int level = summaryLevel(*o, *s);
            if (level == 0 || level > main_.groupCount())
                wholeSummaries_.emplace_back(o.get(), s);
            else
                groupSummaries_.emplace_back(o.get(), level);
        }
    auto none = std::make_shared<RowSet>();
    none->report = &main_;
    none->table = &main_.data();
    mainSet_ = none;
    beginPages();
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
    set->continued = nextContinued_;
    set->continues = continues;
    nextContinued_ = continues;
    set->carried = mainSet_->carried ? carryPast(*mainSet_, set->continued) : std::make_shared<Carried>();
    mainSet_ = set;
    if (!headerDone_) {
        emitArea(main_, ReportArea::ReportHeader, mainSet_, 0, std::nullopt, -1);
        headerDone_ = true;
    }
    walk_ = std::make_unique<RowWalk>(startWalk(main_, mainSet_, 0, std::nullopt, -1));
}

bool Formatter::streamStep(int rows)
{
    if (!walk_)
        return true;
    const bool partDone = walk(*walk_, rows);
    paginate(false);
    trimBands();
    if (partDone)
        walk_.reset();
    return partDone;
}

// What the parts up to and including `part` add up to, for the part after
// it; for each of the `levelsGoOn` outer group levels the part's last row
// goes on with, also what the rows of that group add up to (those of
// earlier parts too when the group began before the part).
std::shared_ptr<const Carried> Formatter::carryPast(const RowSet& part, int levelsGoOn) const
{
    auto c = std::make_shared<Carried>(*part.carried);
    c->groupSums.clear();
    c->groupBest.clear();
    auto addBest = [](std::unordered_map<const ReportObject*, qint64>& into, const ReportObject* o,
                      std::optional<qint64> best) {
        if (!best)
            return;
        const auto before = into.find(o);
        if (before == into.end())
            into.emplace(o, *best);
        else
            before->second = o->summaryOp == ReportObject::SummaryOp::Minimum ? std::min(before->second, *best)
                                                                               : std::max(before->second, *best);
    };
    auto isBest = [](const ReportObject* o) {
        return o->summaryOp == ReportObject::SummaryOp::Minimum || o->summaryOp == ReportObject::SummaryOp::Maximum;
    };
    const int n = int(part.rows.size());
    for (const auto& [o, section] : wholeSummaries_) {
        if (isBest(o))
            addBest(c->best, o, rangeBest(*o, part, Range{0, n}));
        else
            c->sums[o] += rangeSum(*o, part, Range{0, n});
    }
    if (levelsGoOn > 0 && n > 0) {
        // Where each open group begins in the part: the rows back from the
        // last whose keys of that level and those outside it are the last's.
        const ReportRow lastRow(part.table, part.rows[size_t(n - 1)]);
        std::vector<int> start(size_t(levelsGoOn) + 1, n - 1);
        for (int l = 1; l <= levelsGoOn; ++l) {
            int b = l > 1 ? start[size_t(l - 1)] : 0;
            int i = n - 1;
            while (i > b) {
                const ReportRow prev(part.table, part.rows[size_t(i - 1)]);
                bool same = true;
                for (int k = 1; k <= l && same; ++k)
                    same = ReportValue::compare(main_.group(k).keyOf(prev), main_.group(k).keyOf(lastRow)) == 0;
                if (!same)
                    break;
                --i;
            }
            start[size_t(l)] = i;
        }
        for (const auto& [o, level] : groupSummaries_) {
            if (level > levelsGoOn)
                continue;
            const int from = start[size_t(level)];
            const bool inside = part.continued >= level && from == 0;
            if (isBest(o)) {
                if (inside)
                    if (const auto before = part.carried->groupBest.find(o); before != part.carried->groupBest.end())
                        c->groupBest.emplace(o, before->second);
                addBest(c->groupBest, o, rangeBest(*o, part, Range{from, n}));
            } else {
                Wide v = rangeSum(*o, part, Range{from, n});
                if (inside)
                    if (const auto before = part.carried->groupSums.find(o); before != part.carried->groupSums.end())
                        v += before->second;
                c->groupSums[o] = v;
            }
        }
    }
    return c;
}

void Formatter::streamEnd()
{
    while (!streamStep(std::numeric_limits<int>::max())) {
    }
    if (!headerDone_) {
        emitArea(main_, ReportArea::ReportHeader, mainSet_, 0, std::nullopt, -1);
        headerDone_ = true;
    }
    emitArea(main_, ReportArea::ReportFooter, mainSet_, 0, std::nullopt, -1);
    paginate(true);
    finishPages();
    streaming_ = false;
}

} // namespace ReportFormatting

ReportPages Report::format() const
{
    validate();
    return ReportFormatting::Formatter(*this).run();
}
