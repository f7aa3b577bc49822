/*
 * Finds the rows a sub-report prints beside its host section. of() gives every ordered row when
 * the object has no links. A linked sub-report with its own reader, placed in a detail section, is
 * handed to readInTurn(), which reads the sub-rows for up to 40 host rows at a time and splits
 * them by link key. Any other linked sub-report is served from a per-object index of its bound
 * rows by key. The ordered rows and the index are cached across calls, batches are kept until
 * finish(), and finish() also walks the sub-report tree to tell each linked reader.
 */
#include "core/report/ReportSubreportRows.h"

#include <QSet>
#include <algorithm>
#include <functional>

namespace ReportFormatting {

namespace {

// The key that ties a sub-report's row to its host's: the link fields' texts, without regard to case.
QString keyOf(const ReportTable& t, int row, const std::vector<int>& cols)
{
    // Each field's lower-cased text is followed by a 0x1f separator, so the fields "ab","c" give a
    // different key from "a","bc". A null field gives empty text, the same key part as an empty
    // string.
    QString k;
    for (int c : cols) {
        k += ReportValue::text(t.value(row, c)).toLower();
        k += QChar(0x1f);
    }
    return k;
}

} // namespace

const std::vector<int>& SubreportRows::ordered(const Report& r)
{
    // The vector sits behind a shared_ptr, so the reference returned stays valid when later
    // inserts make the hash reallocate its entries.
    auto it = ordered_.find(&r);
    if (it == ordered_.end())
        it = ordered_.insert(&r, std::make_shared<std::vector<int>>(r.orderedRows()));
    return **it;
}

RowSetPtr SubreportRows::of(const Report& sub, const ReportObject& obj, const RowSetPtr& hostSet, int pos,
                            const std::vector<Range>& ranges, const ReportSection& host)
{
    auto set = std::make_shared<RowSet>();
    set->report = &sub;
    set->table = &sub.data();
    const QList<ReportObject::Link>& links = obj.links();
    // Without links the same full row list prints for every host row.
    if (links.isEmpty()) {
        set->rows = ordered(sub);
        return set;
    }
    // Only a detail section with a current row, for a sub-report that has a linked-row reader,
    // reads in turn; group and report sections use the bound rows below.
    if (sub.linkedRows() && host.area() == ReportArea::Detail && pos >= 0)
        return readInTurn(sub, obj, hostSet, pos);
    const std::vector<int>& all = ordered(sub);
    // The host rows in scope: the current row, the group's rows, or all of them.
    Range scope{0, int(hostSet->rows.size())};
    // A detail section without a current row (pos < 0) gets an empty scope and so no rows. A group
    // section takes its group's range by level, and any other area takes every host row.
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
    // Built once per object from the sub-report's bound table. Each bucket holds positions into
    // `all`, ascending because p only grows.
    auto index = linkIndex_.find(&obj);
    if (index == linkIndex_.end()) {
        QHash<QString, std::vector<int>> byKey;
        for (int p = 0; p < int(all.size()); ++p)
            byKey[keyOf(st, all[size_t(p)], subCols)].push_back(p);
        index = linkIndex_.emplace(&obj, std::move(byKey)).first;
    }
    QSet<QString> wanted;
    std::vector<int> positions;
    // Each distinct host key is looked up once, so two host rows with the same key do not repeat
    // the sub-rows.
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
    // Positions are mapped back to table rows through the ordered list.
    set->rows.reserve(positions.size());
    for (int p : positions)
        set->rows.push_back(all[size_t(p)]);
    return set;
}

// The linked rows of one host row, read with those of the next host rows
// of its set: a batch of keys at a time, as the layout reaches them. The
// rows of a batch are let go with the bands that print them.
RowSetPtr SubreportRows::readInTurn(const Report& sub, const ReportObject& obj, const RowSetPtr& hostSet, int pos)
{
    constexpr int BatchRows = 40;
    const QList<ReportObject::Link>& links = obj.links();
    const ReportTable& ht = *hostSet->table;
    std::vector<int> hostCols;
    for (const auto& l : links)
        hostCols.push_back(ht.requireColumn(l.hostField));
    Batch& batch = batches_[&obj];
    // The batch is reused while the same host set is in play and pos lies in [from, to). Otherwise
    // it is replaced. Row sets already handed out keep their table through `owned`.
    if (batch.hostSet != hostSet.get() || pos < batch.from || pos >= batch.to) {
        batch = Batch();
        batch.hostSet = hostSet.get();
        batch.from = pos;
        // The batch ends at 40 rows past pos or at the end of the host set.
        batch.to = std::min(int(hostSet->rows.size()), pos + BatchRows);
        QList<QVariantList> keys;
        QSet<QString> asked;
        for (int i = batch.from; i < batch.to; ++i) {
            const int row = hostSet->rows[size_t(i)];
            const QString key = keyOf(ht, row, hostCols);
            if (asked.contains(key))
                continue;
            asked.insert(key);
            QVariantList values;
            // If any link field is null, the row's key is not asked for.
            bool null = false;
            for (int c : hostCols) {
                values << ht.value(row, c);
                null = null || values.back().isNull();
            }
            // A null link value equals nothing, as in the database.
            if (!null)
                keys << values;
        }
        // When every key was null, an empty table with the sub-report's columns stands in, and
        // nothing is read.
        auto table = std::make_shared<ReportTable>(keys.isEmpty() ? ReportTable(sub.data().columns(), sub.data().source())
                                                                  : sub.linkedRows()->read(keys));
        std::vector<int> subCols;
        for (const auto& l : links)
            subCols.push_back(table->requireColumn(l.subField));
        QHash<QString, std::vector<int>> rows;
        // The rows are taken in the sub-report's order and bucketed by key, so each part keeps
        // that order.
        for (int r : sub.orderedRows(*table))
            rows[keyOf(*table, r, subCols)].push_back(r);
        // Every part shares ownership of the batch's table, which lives until the last part is
        // released.
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            auto part = std::make_shared<RowSet>();
            part->report = &sub;
            part->owned = table;
            part->table = table.get();
            part->rows = std::move(it.value());
            batch.byKey.insert(it.key(), part);
        }
    }
    const auto hit = batch.byKey.constFind(keyOf(ht, hostSet->rows[size_t(pos)], hostCols));
    if (hit != batch.byKey.constEnd())
        return *hit;
    // A host row with no linked rows gets an empty set whose table still has the sub-report's
    // columns.
    auto none = std::make_shared<RowSet>();
    none->report = &sub;
    none->table = &sub.data();
    return none;
}

void SubreportRows::finish(const Report& main)
{
    // Only the batches are dropped. The cached ordered rows and the link indexes stay.
    batches_.clear();
    // std::function lets the lambda call itself for sub-reports nested at any depth.
    std::function<void(const Report&)> finish = [&](const Report& r) {
        for (const QString& name : r.subreportNames())
            if (const Report* sub = r.subreport(name)) {
                if (sub->linkedRows())
                    sub->linkedRows()->finish();
                finish(*sub);
            }
    };
    finish(main);
}

} // namespace ReportFormatting
