// Which objects each version of db/ made, as changes from the version
// before, drawn from each version's files: those tests/data keeps, and for
// versions 1 to 6 db/ as git holds it at their commits (1 and 2: 83464f3,
// 3: f2504f0, 4: 618fec6, 5: d3a6761, 6: d2b0251), whose texts give the
// hashes Schema::History records.

#include "core/data/SchemaVersion.h"

namespace Schema {

namespace {

constexpr MadeChange Changes[] = {
    {1, '+', nullptr, "index ix_partybalance_datevoucher"},
    {1, '+', nullptr, "view partyenddays"},
    {1, '+', nullptr, "view partystartdays"},
    {1, '+', "postgres", "options tblpartybalance"},
    {1, '+', "postgres", "table tblschemaversion"},
    {1, '-', nullptr, "view cashvoucherkeys"},
    {6, '+', "postgres", "index ix_partybalance_party_type"},
    {7, '+', nullptr, "table tblpartydaytotals"},
    {7, '+', "postgres", "options tblpartydaytotals"},
    {7, '+', "sqlite", "trigger trpartydaytotals_delete on tblpartybalance"},
    {7, '+', "sqlite", "trigger trpartydaytotals_insert on tblpartybalance"},
    {7, '+', "sqlite", "trigger trpartydaytotals_updatenew on tblpartybalance"},
    {7, '+', "sqlite", "trigger trpartydaytotals_updateold on tblpartybalance"},
};

} // namespace

std::span<const MadeChange> madeChanges()
{
    return Changes;
}

QSet<QString> madeBy(int version, Engine engine, const QSet<QString>& madeByThisVersion)
{
    const QLatin1String mine(engine == Engine::SQLite ? "sqlite" : "postgres");
    QSet<QString> out = madeByThisVersion;
    const std::span<const MadeChange> changes = madeChanges();
    // Undone newest first, down to the changes the version itself brought.
    for (auto c = changes.rbegin(); c != changes.rend() && c->version > version; ++c) {
        if (c->engine && mine != QLatin1String(c->engine))
            continue;
        if (c->change == '+')
            out.remove(QString::fromLatin1(c->key));
        else
            out.insert(QString::fromLatin1(c->key));
    }
    return out;
}

} // namespace Schema
