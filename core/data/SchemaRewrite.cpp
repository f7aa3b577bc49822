#include "core/data/SchemaRewrite.h"

#include "core/data/Schema.h"
#include "core/data/SchemaUserObjects.h"
#include "core/data/SchemaVersion.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlRecord>

#include <algorithm>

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

} // namespace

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

    // Which object of this version each statement makes, by its key.
    QHash<QString, QString> keyOfName;
    for (const Object& m : found.made)
        keyOfName.insert(m.kind + u' ' + m.name.toLower(), m.key());
    auto keyOf = [&](const Statement& s) {
        static const QRegularExpression named(
            QStringLiteral("^CREATE\\s+(?:OR\\s+REPLACE\\s+)?(VIEW|TRIGGER|FUNCTION)\\s+(\\w+)"),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = named.match(s.sql);
        return m.hasMatch() ? keyOfName.value(m.captured(1).toLower() + u' ' + m.captured(2).toLower()) : QString();
    };
    auto unchanged = [&](const QString& key) { return have.contains(key) && have.value(key) == wanted.value(key); };

    // On PostgreSQL a view or function this version changes is replaced in
    // place wherever the server allows it (the same columns, perhaps more
    // after them; the same result), so that nothing built on it, in any
    // schema and of any kind, is touched.
    QSet<QString> kept;   // the program's views, triggers and functions left standing
    for (const Object& o : program)
        if (unchanged(o.key()))
            kept << o.key();
    if (!db.isSqlite()) {
        static const QRegularExpression create(QStringLiteral("^CREATE\\s+(?:OR\\s+REPLACE\\s+)?(VIEW|FUNCTION)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
        for (const Statement& s : statements) {
            const QString key = keyOf(s);
            if ((s.kind != Kind::View && s.kind != Kind::Function) || !have.contains(key) || kept.contains(key))
                continue;
            try {
                DbTransaction savepoint(db);
                db.exec(QString(s.sql).replace(create, QStringLiteral("CREATE OR REPLACE \\1")));
                savepoint.commit();
                kept << key;
            } catch (const DbError&) {
                // Dropped and made again below, what depends on it set aside.
            }
        }
    }

    // What must be dropped: the program's views and functions neither kept
    // nor replaced, the derived tables made again and, on PostgreSQL, the
    // program's views that read any of them.
    QStringList views, functions, droppedRelations, droppedFunctionNames;
    for (const Object& o : program) {
        if (kept.contains(o.key()))
            continue;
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
    // A trigger of the program's on a table made again, or calling a
    // function dropped, is made again with it.
    for (const Object& o : program) {
        if (o.kind != QLatin1String("trigger") || !kept.contains(o.key()))
            continue;
        bool goes = remade.contains(o.on.toLower());
        for (const QString& f : droppedFunctionNames)
            goes = goes || o.definition.contains(f + u'(', Qt::CaseInsensitive);
        if (goes)
            kept.remove(o.key());
    }
    if (!db.isSqlite()) {
        for (bool more = !droppedRelations.isEmpty() || !droppedFunctionNames.isEmpty(); more;) {
            more = false;
            for (const QSqlRecord& r : db.rows(QStringLiteral(
                     "SELECT DISTINCT c.relname FROM pg_depend d JOIN pg_rewrite r ON r.oid = d.objid "
                     "JOIN pg_class c ON c.oid = r.ev_class "
                     "WHERE d.classid = 'pg_rewrite'::regclass AND c.relkind = 'v' AND r.ev_class <> d.refobjid "
                     "  AND c.relnamespace = current_schema()::regnamespace AND d.refobjid IN ("
                     "    SELECT oid FROM pg_class WHERE relnamespace = current_schema()::regnamespace "
                     "      AND relname = ANY (string_to_array(?, ',')) "
                     "    UNION ALL SELECT oid FROM pg_proc WHERE pronamespace = current_schema()::regnamespace "
                     "      AND proname = ANY (string_to_array(?, ',')))"),
                     {droppedRelations.join(u','), droppedFunctionNames.join(u',')})) {
                const QString name = r.value(0).toString();
                const QString key = QStringLiteral("view ") + name.toLower();
                if (found.users.contains(key) || droppedRelations.contains(name))
                    continue;
                kept.remove(key);
                views << quoted(name);
                droppedRelations << name;
                more = true;
            }
        }
    }

    // What of the user's depends on what is dropped is set aside first.
    QList<Aside> asides;
    QHash<QString, QStringList> viewGrants;
    if (!db.isSqlite()) {
        QSet<QString> programKeys;
        for (const Object& o : program)
            programKeys << o.key();
        for (auto w = wanted.cbegin(); w != wanted.cend(); ++w)
            programKeys << w.key();
        asides = postgresAsides(db, droppedRelations, droppedFunctionNames, programKeys, &out.refusal);
        if (!out.refusal.isEmpty())
            return out;
        // A grant on a view of the program's (a reporting tool's login) is given again.
        for (const Object& o : program)
            if (o.kind == QLatin1String("view") && wanted.contains(o.key()) && droppedRelations.contains(o.name))
                viewGrants.insert(o.name.toLower(), postgresGrants(db, quoted(o.name), quoted(o.name)));
    } else {
        // A view goes with its triggers (a user's INSTEAD OF trigger), a
        // table made again with its indexes and triggers.
        QSet<QString> goes = remade;
        for (const QString& v : droppedRelations)
            goes << v.toLower();
        for (const Object& u : users)
            if ((u.kind == QLatin1String("index") || u.kind == QLatin1String("trigger"))
                && goes.contains(db.scalar(QStringLiteral("SELECT lower(tbl_name) FROM sqlite_master WHERE name = ?"),
                                           {u.name}).toString()))
                asides << Aside{describe(u), {}, {db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"),
                                                            {u.name}).toString()}, 0, {}, {}};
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
        if (o.kind == QLatin1String("trigger") && !kept.contains(o.key())) {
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
        if ((s.kind == Kind::View || s.kind == Kind::Trigger || s.kind == Kind::Function) && kept.contains(keyOf(s)))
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

    QString incomplete;
    out.removed = makeAgain(db, asides, &incomplete);
    if (!incomplete.isEmpty()) {
        out.refusal = cameBackOtherwiseText(incomplete);
        return out;
    }
    // What was made again is compared with what was set aside; removal is
    // only for what no longer fits at all.
    for (const Aside& a : asides)
        if (!a.relation.isEmpty() && !out.removed.contains(a.what) && postgresShape(db, a.relation) != a.shape) {
            out.refusal = cameBackOtherwiseText(a.what);
            return out;
        }
    if (db.isSqlite()) {
        QList<Object> left;
        for (const Object& o : readObjects(db))
            if (!isProgram(o))
                left << o;
        out.removed << removeWhatNoLongerCompiles(db, left);
    }
    return out;
}

} // namespace Schema
