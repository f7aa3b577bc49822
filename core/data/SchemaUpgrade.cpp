#include "core/data/SchemaVersion.h"

#include "core/data/Schema.h"
#include "core/data/SchemaCatalogue.h"
#include "core/data/SchemaStatements.h"
#include "core/data/SchemaUserObjects.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace Schema {

namespace {

// The tables the database keeps from the postings with its own triggers,
// which hold nothing that is not in the postings: a year made before one
// of them existed, or with it made otherwise, gets it made again as it is
// brought up to date, summed from the postings after its triggers are
// made, under the same lock.
struct DerivedTable {
    const char* name;
    const char* fill;
};
const DerivedTable DerivedTables[] = {
    {"tblPartyDayTotals",
     "INSERT INTO tblPartyDayTotals (PartyCode, VDate, Postings, PartyDR, PartyCR, PartyBalance) "
     "SELECT PartyCode, VDate, COUNT(*), SUM(PartyDR), SUM(PartyCR), SUM(PartyBalance) FROM tblPartyBalance "
     "GROUP BY PartyCode, VDate"},
};

bool isDerived(const QString& tableKey)
{
    for (const DerivedTable& t : DerivedTables)
        if (tableKey == QStringLiteral("table ") + QString::fromLatin1(t.name).toLower())
            return true;
    return false;
}

// Makes the derived tables this version has and the database lacks or
// holds otherwise (dropped first), empty; returns the statements that fill
// them. Views and triggers that read them are gone by then.
QStringList makeDerivedTables(DbConnection& db, const QList<Statement>& statements,
                              const QMap<QString, QString>& wanted, const QMap<QString, QString>& have)
{
    QStringList fills;
    for (const DerivedTable& t : DerivedTables) {
        const QString name = QString::fromLatin1(t.name);
        const QString key = QStringLiteral("table ") + name.toLower();
        if (!wanted.contains(key) || (have.contains(key) && have.value(key) == wanted.value(key)))
            continue;
        if (have.contains(key))
            db.exec(QStringLiteral("DROP TABLE ") + name);
        const QRegularExpression createsIt(QStringLiteral("^CREATE\\s+TABLE\\s+") + name + QStringLiteral("\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
        for (const Statement& s : statements)
            if (createsIt.match(s.sql).hasMatch())
                db.exec(s.sql);
        fills << QString::fromLatin1(t.fill);
    }
    return fills;
}

// The year as found under the lock, before its steps run: what this
// version makes, and which of the year's objects were added outside the
// program (those its own version did not make). Whatever the steps or
// the rewrite make later is the program's.
struct Found {
    QList<Statement> statements;
    QList<Object> made;
    QMap<QString, QString> wanted;
    QSet<QString> users;   // keys
};

// What an upgrade that must be refused says before anything changes: an
// object of the user's holding a name this version needs for its own.
// Tables, views and indexes share their names, a trigger its table's.
QString readTheYear(DbConnection& db, int version, Found& found)
{
    found.statements = statementsFor(db.engine());
    found.made = objectsOfThisVersion(db, found.statements);
    found.wanted = keyed(found.made);
    const QStringList now = found.wanted.keys();
    const QSet<QString> program = madeBy(version, db.engine(), QSet<QString>(now.begin(), now.end()));
    auto nameOf = [](const Object& o) {
        return o.kind == QLatin1String("trigger") ? o.key() : QStringLiteral("relation ") + o.name.toLower();
    };
    for (const Object& u : readObjects(db)) {
        if (program.contains(u.key()))
            continue;
        found.users << u.key();
        if (u.kind == QLatin1String("function") || u.kind == QLatin1String("options"))
            continue;
        for (const Object& m : found.made)
            if (nameOf(u) == nameOf(m))
                return takenNameText(describe(u), m.kind);
    }
    return {};
}

struct Rewritten {
    QStringList differ;    // tables of the program's that differ from this version's
    QString refusal;       // an object of the user's stands in the way
    QStringList removed;   // objects of the user's that no longer fit, removed
};

// Makes the program's views, triggers, trigger functions, indexes and table
// settings of the database this version's, and its derived tables, inside
// the caller's transaction. What was added outside the program is left as
// it is where the rewrite does not touch it, set aside and made again
// where it does, and removed where it no longer fits. Returns the
// program's tables that differ from this version's, or an object of the
// user's in the way, and then changes nothing.
Rewritten rewrite(DbConnection& db, const Found& found)
{
    const QList<Statement>& statements = found.statements;
    const QMap<QString, QString>& wanted = found.wanted;
    auto isProgram = [&](const Object& o) { return !found.users.contains(o.key()); };
    QList<Object> had = readObjects(db);
    // The table of the version itself is the program's own and holds no
    // account data: a database made before versions were recorded lacks it.
    if (!db.isSqlite() && !keyed(had).contains(QStringLiteral("table tblschemaversion"))) {
        static const QRegularExpression createsIt(QStringLiteral("^CREATE\\s+TABLE\\s+tblSchemaVersion\\b"),
                                                  QRegularExpression::CaseInsensitiveOption);
        for (const Statement& s : statements)
            if (createsIt.match(s.sql).hasMatch())
                db.exec(s.sql);
        had = readObjects(db);
    }
    const QMap<QString, QString> have = keyed(had);
    QList<Object> program, users;
    for (const Object& o : had)
        (isProgram(o) ? program : users) << o;

    Rewritten out;
    // Only the tables this version makes are compared; one of the user's is
    // left alone.
    static const QRegularExpression createsTable(QStringLiteral("^CREATE\\s+TABLE\\s+(\\w+)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    for (const Statement& s : statements) {
        const QRegularExpressionMatch m = createsTable.match(s.sql);
        const QString key = QStringLiteral("table ") + m.captured(1).toLower();
        if (s.kind == Kind::Table && !isDerived(key) && have.value(key) != wanted.value(key))
            out.differ << m.captured(1);   // as the schema files spell it
    }
    if (!out.differ.isEmpty()) {
        out.differ.sort();
        return out;
    }
    const QSet<QString> remade = [&] {
        QSet<QString> tables;
        for (const DerivedTable& t : DerivedTables) {
            const QString key = QStringLiteral("table ") + QString::fromLatin1(t.name).toLower();
            if (wanted.contains(key) && have.value(key) != wanted.value(key) && have.contains(key))
                tables << QString::fromLatin1(t.name).toLower();
        }
        return tables;
    }();

    // What of the user's depends on what is dropped is set aside first.
    QList<Aside> asides;
    QStringList views, functions, droppedRelations, droppedFunctionNames;
    QHash<QString, QStringList> viewGrants;
    for (const Object& o : program) {
        if (o.kind == QLatin1String("view")) {
            views << quoted(o.name);
            droppedRelations << o.name;
        } else if (o.kind == QLatin1String("function")) {
            functions << o.on;
            droppedFunctionNames << o.name;
        }
    }
    for (const QString& t : remade)
        droppedRelations << t;
    if (!db.isSqlite()) {
        QSet<QString> programKeys;
        for (const Object& o : program)
            programKeys << o.key();
        for (auto w = wanted.cbegin(); w != wanted.cend(); ++w)
            programKeys << w.key();
        asides = postgresAsides(db, droppedRelations, droppedFunctionNames, programKeys);
        // A grant on a view of the program's (a reporting tool's login) is given again.
        for (const Object& o : program)
            if (o.kind == QLatin1String("view") && wanted.contains(o.key()))
                viewGrants.insert(o.name.toLower(), postgresGrants(db, quoted(o.name), quoted(o.name)));
    } else {
        for (const Object& u : users)
            if ((u.kind == QLatin1String("index") || u.kind == QLatin1String("trigger"))
                && remade.contains(db.scalar(QStringLiteral("SELECT lower(tbl_name) FROM sqlite_master WHERE name = ?"),
                                             {u.name}).toString()))
                asides << Aside{describe(u), {}, {db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"),
                                                            {u.name}).toString()}, 0};
    }
    std::stable_sort(asides.begin(), asides.end(), [](const Aside& a, const Aside& b) { return a.level > b.level; });
    for (const Aside& a : asides) {
        if (a.drop.isEmpty())
            continue;
        try {
            DbTransaction savepoint(db);
            db.exec(a.drop);
            savepoint.commit();
        } catch (const DbError& e) {
            out.refusal = inTheWayText(a.what, e.message());
            return out;
        }
    }

    // An index is built again only where its definition changed: on a year
    // of postings that is what takes the time.
    QSet<QString> rebuilt;
    for (auto w = wanted.cbegin(); w != wanted.cend(); ++w)
        if (w.key().startsWith(QLatin1String("index ")) && have.value(w.key()) != w.value())
            rebuilt.insert(w.key());
    for (const Object& o : program) {
        if (o.kind == QLatin1String("trigger")) {
            db.exec(QStringLiteral("DROP TRIGGER ") + quoted(o.name)
                    + (db.isSqlite() ? QString() : QStringLiteral(" ON ") + quoted(o.on)));
        } else if (o.kind == QLatin1String("index") && wanted.value(o.key()) != o.definition) {
            db.exec(QStringLiteral("DROP INDEX ") + quoted(o.name));
        } else if (o.kind == QLatin1String("options")) {
            QStringList names;
            for (const QString& option : o.definition.split(QStringLiteral(", ")))
                names << option.section(u'=', 0, 0);
            db.exec(QStringLiteral("ALTER TABLE ") + quoted(o.name) + QStringLiteral(" RESET (")
                    + names.join(QStringLiteral(", ")) + u')');
        }
    }
    // PostgreSQL drops views that read one another together; SQLite one at a time.
    if (db.isSqlite()) {
        for (const QString& v : views)
            db.exec(QStringLiteral("DROP VIEW ") + v);
    } else if (!views.isEmpty()) {
        db.exec(QStringLiteral("DROP VIEW ") + views.join(QStringLiteral(", ")));
    }
    if (!functions.isEmpty())
        db.exec(QStringLiteral("DROP FUNCTION ") + functions.join(QStringLiteral(", ")));
    const QStringList fills = makeDerivedTables(db, statements, wanted, have);

    for (const Statement& s : statements) {
        if (s.kind == Kind::Table || s.kind == Kind::Rows || (s.kind == Kind::Index && !rebuilt.contains(s.key)))
            continue;
        db.exec(s.sql);
    }
    for (const QString& fill : fills)
        db.exec(fill);
    for (auto g = viewGrants.cbegin(); g != viewGrants.cend(); ++g)
        for (const QString& grant : g.value())
            db.exec(grant);

    // Whatever this missed (an object the schema makes in a way not
    // foreseen here) leaves the database as it was, never half new.
    QMap<QString, QString> now;
    for (const Object& o : readObjects(db))
        if (isProgram(o))
            now.insert(o.key(), o.definition);
    if (now != wanted) {
        QStringList apart;
        for (const QString& k : wanted.keys() + now.keys())
            if (wanted.value(k) != now.value(k) && !apart.contains(k))
                apart << k;
        throw DbError(QStringLiteral("its schema still differs from this version's after the rewrite: ")
                      + apart.join(QStringLiteral(", ")));
    }

    out.removed = makeAgain(db, asides);
    if (db.isSqlite()) {
        QList<Object> left;
        for (const Object& o : readObjects(db))
            if (!isProgram(o))
                left << o;
        out.removed << removeWhatNoLongerCompiles(db, left);
    }
    return out;
}

// Begins the upgrade's transaction and takes the lock every writer takes,
// in turns of a quarter second, telling the caller what it waits for
// between them, for as long as an upgrade may take. Returns whether it
// waited.
bool beginUnderLock(DbConnection& db, std::optional<DbTransaction>& tx, const OpeningOptions& options)
{
    constexpr int TurnMs = 250;
    QElapsedTimer waited;
    waited.start();
    bool told = false;
    for (;;) {
        db.setOwnLockWaitMs(std::min(TurnMs, DbConnection::lockWaitMs()));
        try {
            tx.emplace(db, true);
            // The ledger first, then its totals: the order every writer of
            // postings takes them in, so none waits on the other.
            if (!db.isSqlite())
                db.exec(QStringLiteral("LOCK TABLE tblPartyBalance, tblPartyTotals IN ACCESS EXCLUSIVE MODE"));
            db.setOwnLockWaitMs(0);
            // Inside the lock, the upgrade's own statements wait as any writer's.
            if (!db.isSqlite())
                db.scalar(QStringLiteral("SELECT set_config('lock_timeout', ?, true)"),
                          {QStringLiteral("%1ms").arg(DbConnection::lockWaitMs())});
            return told;
        } catch (const DbError& e) {
            tx.reset();
            db.setOwnLockWaitMs(0);
            if (e.message() != DbConnection::BusyText || waited.elapsed() >= UpgradeWaitMs)
                throw;
        }
        if (options.waiting) {
            options.waiting(WaitingForUpgradeText);
            told = true;
        }
    }
}

} // namespace

Opening bringUpToDate(DbConnection& db, const OpeningOptions& options)
{
    Opening o;
    o.found = storedVersion(db);
    if (o.found == Version)
        return o;
    if (o.found > Version) {
        o.refusal = laterVersionText(o.found);
        return o;
    }
    try {
        std::optional<DbTransaction> tx;
        const bool waited = beginUnderLock(db, tx, options);
        o.found = storedVersion(db);
        if (o.found > Version) {
            o.refusal = laterVersionText(o.found);
            return o;
        }
        if (o.found < Version) {
            // Another workstation's upgrade was stopped before its end (its
            // lock went with it): this one brings the year up to date now.
            if (waited && options.waiting)
                options.waiting(UpgradingText);
            Found found;
            if (o.refusal = readTheYear(db, o.found, found); !o.refusal.isEmpty())
                return o;
            for (int v = o.found + 1; v <= Version; ++v)
                for (std::span<const Step> steps : {Schema::steps(), options.addedSteps})
                    for (const Step& step : steps)
                        if (step.version == v)
                            step.run(db);
            const Rewritten r = rewrite(db, found);
            if (!r.differ.isEmpty()) {
                o.refusal = tablesDifferText(r.differ);
                return o;
            }
            if (!r.refusal.isEmpty()) {
                o.refusal = r.refusal;
                return o;
            }
            o.removed = r.removed;
            storeVersion(db);
            o.rewritten = true;
        }
        tx->commit();
    } catch (const DbError& e) {
        throw DbError(notBroughtUpToDateText(e.message()), e.sql());
    }
    return o;
}

Opening bringUpToDateBeside(DbConnection& db, const OpeningOptions& options)
{
    if (const int found = storedVersion(db); found >= Version)
        return bringUpToDate(db, options);
    constexpr int MomentMs = 500, TurnMs = 250;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    QString words = UpgradingText;
    Opening o;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            DbConnection own;
            QString error;
            if (!own.openLike(db, &error))
                throw DbError(notBroughtUpToDateText(error));
            OpeningOptions mine;
            mine.addedSteps = options.addedSteps;
            mine.waiting = [&](const QString& told) {
                const std::lock_guard lock(mutex);
                words = told;
            };
            const Opening result = bringUpToDate(own, mine);
            own.close();
            const std::lock_guard lock(mutex);
            o = result;
        } catch (...) {
            const std::lock_guard lock(mutex);
            failure = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        done = true;
        finished.notify_all();
    });
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        std::unique_lock lock(mutex);
        finished.wait_for(lock, std::chrono::milliseconds(TurnMs), [&] { return done; });
        if (done)
            break;
        const QString now = words;
        lock.unlock();
        if (options.waiting && clock.elapsed() >= MomentMs)
            options.waiting(now);
    }
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
    return o;
}

QString laterVersionText(int found)
{
    return QStringLiteral("This account year was made by a later version of Korvant (its schema is version %1; "
                          "this version knows versions up to %2). Open it with that later version of Korvant.")
        .arg(found)
        .arg(Version);
}

QString tablesDifferText(const QStringList& tables)
{
    return QStringLiteral("This account year was made by an earlier version of Korvant whose tables differ from "
                          "this version's (%1): bringing it up to date would move its data, which opening does not "
                          "do. Open it with the version of Korvant that made it.")
        .arg(tables.join(QStringLiteral(", ")));
}

QString notBroughtUpToDateText(const QString& why)
{
    return QStringLiteral("This account year was made by an earlier version of Korvant and could not be brought "
                          "up to date: %1")
        .arg(why);
}

QString removedText(const QStringList& removed)
{
    return QStringLiteral("This account year has been brought up to date for this version of Korvant. What had "
                          "been added to it outside Korvant and no longer fits it was removed: %1. The year's "
                          "data is as it was.")
        .arg(removed.join(QStringLiteral(", ")));
}

} // namespace Schema
