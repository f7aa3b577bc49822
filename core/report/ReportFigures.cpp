#include "core/report/ReportFigures.h"

#include "core/data/DbConnection.h"

#include <algorithm>
#include <limits>

namespace ReportFormatting {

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

bool isBest(const ReportObject* o)
{
    return o->summaryOp == ReportObject::SummaryOp::Minimum || o->summaryOp == ReportObject::SummaryOp::Maximum;
}

// Takes `best` into the least or greatest value kept for `o`.
void addBest(std::unordered_map<const ReportObject*, qint64>& into, const ReportObject* o, std::optional<qint64> best)
{
    if (!best)
        return;
    const auto before = into.find(o);
    if (before == into.end())
        into.emplace(o, *best);
    else
        before->second = o->summaryOp == ReportObject::SummaryOp::Minimum ? std::min(before->second, *best)
                                                                           : std::max(before->second, *best);
}

} // namespace

Figures::Figures(const Report& main) : main_(main)
{
    for (const ReportSection* s : main_.allSections())
        for (const auto& o : s->objects()) {
            if (o->kind() != ReportObject::Kind::Summary)
                continue;
            const int level = summaryLevel(*o, *s);
            if (level == 0 || level > main_.groupCount())
                whole_.push_back(o.get());
            else
                groups_.emplace_back(o.get(), level);
        }
}

Wide Figures::sum(const ReportObject& o, const RowSet& set, Range rg) const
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
                return sum(o, set, rg);
            }
        }
        it = set.prefix.emplace(&o, std::move(pre)).first;
    }
    return Wide(it->second[size_t(rg.end)]) - Wide(it->second[size_t(rg.begin)]);
}

std::optional<qint64> Figures::best(const ReportObject& o, const RowSet& set, Range rg) const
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

qint64 Figures::value(const ReportObject& o, const Band& b) const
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

    if (isBest(&o)) {
        std::optional<qint64> found = best(o, set, rg);
        if (bests)
            if (const auto before = bests->find(&o); before != bests->end())
                found = !found ? before->second
                               : (o.summaryOp == ReportObject::SummaryOp::Minimum ? std::min(*found, before->second)
                                                                                   : std::max(*found, before->second));
        return found.value_or(0);
    }
    Wide v = sum(o, set, rg);
    if (sums)
        if (const auto before = sums->find(&o); before != sums->end())
            v += before->second;
    // A total the figures cannot hold is refused, never printed wrapped round.
    if (v > std::numeric_limits<qint64>::max() || v < std::numeric_limits<qint64>::min())
        throw ReportError(DbConnection::TotalTooLargeText);
    return qint64(v);
}

std::shared_ptr<const Carried> Figures::carriedInto(const RowSet* previous, int continued) const
{
    if (!previous || !previous->carried)
        return std::make_shared<Carried>();
    return carryPast(*previous, continued);
}

// What the parts up to and including `part` add up to, for the part after
// it; for each of the `levelsGoOn` outer group levels the part's last row
// goes on with, also what the rows of that group add up to (those of
// earlier parts too when the group began before the part).
std::shared_ptr<const Carried> Figures::carryPast(const RowSet& part, int levelsGoOn) const
{
    auto c = std::make_shared<Carried>(*part.carried);
    c->groupSums.clear();
    c->groupBest.clear();
    const int n = int(part.rows.size());
    for (const ReportObject* o : whole_) {
        if (isBest(o))
            addBest(c->best, o, best(*o, part, Range{0, n}));
        else
            c->sums[o] += sum(*o, part, Range{0, n});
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
        for (const auto& [o, level] : groups_) {
            if (level > levelsGoOn)
                continue;
            const int from = start[size_t(level)];
            const bool inside = part.continued >= level && from == 0;
            if (isBest(o)) {
                if (inside)
                    if (const auto before = part.carried->groupBest.find(o); before != part.carried->groupBest.end())
                        c->groupBest.emplace(o, before->second);
                addBest(c->groupBest, o, best(*o, part, Range{from, n}));
            } else {
                Wide v = sum(*o, part, Range{from, n});
                if (inside)
                    if (const auto before = part.carried->groupSums.find(o); before != part.carried->groupSums.end())
                        v += before->second;
                c->groupSums[o] = v;
            }
        }
    }
    return c;
}

} // namespace ReportFormatting
