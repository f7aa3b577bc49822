/*
 * Sets the totals triggers aside per engine: SQLite drops the named triggers and makes them again
 * from their stored text, while PostgreSQL flips one transaction-scoped setting.
 */
#include "core/data/TriggersAside.h"

namespace TriggersAside {

namespace {

// Passing true makes the setting local to the current transaction, so commit or rollback turns it
// off even if restore is never reached.
void setPostgres(DbConnection& db, bool aside)
{
    db.rows(QStringLiteral("SELECT set_config('korvant.totals_aside', ?, true)"),
            {aside ? QStringLiteral("on") : QStringLiteral("off")});
}

} // namespace

QStringList drop(DbConnection& db, std::initializer_list<const char*> names)
{
    // On PostgreSQL the names are ignored and the returned list is empty; restore needs nothing
    // from it.
    if (!db.isSqlite()) {
        setPostgres(db, true);
        return {};
    }
    QStringList definitions;
    for (const char* name : names) {
        // The text is read before the drop, since sqlite_master no longer holds it afterwards.
        const QString sql =
            db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?"),
                      {QString::fromLatin1(name)})
                .toString();
        // A missing trigger throws after earlier names were already dropped; the caller's rollback
        // brings those back.
        if (sql.isEmpty())
            throw DbError(QStringLiteral("The ledger's totals trigger %1 is missing.").arg(QLatin1String(name)));
        definitions << sql;
        db.exec(QStringLiteral("DROP TRIGGER %1").arg(QLatin1String(name)));
    }
    return definitions;
}

void restore(DbConnection& db, const QStringList& definitions)
{
    if (!db.isSqlite()) {
        setPostgres(db, false);
        return;
    }
    // The triggers are made again in the order drop returned them.
    for (const QString& sql : definitions)
        db.exec(sql);
}

} // namespace TriggersAside
