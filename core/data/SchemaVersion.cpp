#include "core/data/SchemaVersion.h"

#include "core/data/Schema.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>
#include <QElapsedTimer>
#include <QHash>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <algorithm>
#include <QFile>
#include <QDir>

namespace Schema {

namespace {

// What a statement of the schema files makes: the objects opening makes
// again, which hold no data; the tables and their first rows, which it
// never touches (a change to them is a step's); or what it has no place
// for, which tst_schemaversion refuses.
enum class Kind { Table, Rows, Index, View, Trigger, Function, Options, Unplaced };

struct Statement {
    Kind kind = Kind::Unplaced;
    QString key;   // the object's key in objects(), for an index
    QString sql;
};

Statement classify(const QString& sql)
{
    using RE = QRegularExpression;
    static const RE table(QStringLiteral("^CREATE\\s+TABLE\\s+\\w+\\s*\\("), RE::CaseInsensitiveOption);
    static const RE rows(QStringLiteral("^INSERT\\s+INTO\\s+\\w+"), RE::CaseInsensitiveOption);
    static const RE index(QStringLiteral("^CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+(\\w+)"), RE::CaseInsensitiveOption);
    static const RE view(QStringLiteral("^CREATE\\s+(?:OR\\s+REPLACE\\s+)?VIEW\\s+\\w+"), RE::CaseInsensitiveOption);
    static const RE trigger(QStringLiteral("^CREATE\\s+TRIGGER\\s+\\w+"), RE::CaseInsensitiveOption);
    static const RE function(QStringLiteral("^CREATE\\s+(?:OR\\s+REPLACE\\s+)?FUNCTION\\s+\\w+"),
                             RE::CaseInsensitiveOption);
    static const RE options(QStringLiteral("^ALTER\\s+TABLE\\s+\\w+\\s+SET\\s*\\("), RE::CaseInsensitiveOption);
    Statement s;
    s.sql = sql;
    if (table.match(sql).hasMatch()) {
        s.kind = Kind::Table;
    } else if (rows.match(sql).hasMatch()) {
        s.kind = Kind::Rows;
    } else if (const QRegularExpressionMatch m = index.match(sql); m.hasMatch()) {
        s.kind = Kind::Index;
        s.key = QStringLiteral("index ") + m.captured(1).toLower();
    } else if (view.match(sql).hasMatch()) {
        s.kind = Kind::View;
    } else if (trigger.match(sql).hasMatch()) {
        s.kind = Kind::Trigger;
    } else if (function.match(sql).hasMatch()) {
        s.kind = Kind::Function;
    } else if (options.match(sql).hasMatch()) {
        s.kind = Kind::Options;
    }
    return s;
}

// The statements of this version's schema for the engine, in the order a
// new database is made.
QList<Statement> statementsFor(Engine engine)
{
    QList<Statement> out;
    for (const QString& f : files())
        if (forEngine(f, engine))
            for (const QString& sql : DbConnection::scriptStatements(translate(fileText(f), engine)))
                out << classify(sql);
    return out;
}

// A definition with its comments left out and its blanks run together, none
// beside a bracket or a comma; quoted text is kept as it stands.
QString normalized(const QString& sql)
{
    QString out;
    out.reserve(sql.size());
    bool quoted = false;
    bool blank = false;
    bool afterMark = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (quoted) {
            out += c;
            quoted = c != u'\'';
            continue;
        }
        if (c == u'-' && i + 1 < sql.size() && sql.at(i + 1) == u'-') {
            while (i < sql.size() && sql.at(i) != u'\n')
                ++i;
            blank = true;
            continue;
        }
        if (c.isSpace()) {
            blank = true;
            continue;
        }
        const bool mark = c == u'(' || c == u')' || c == u',' || c == u';';
        if (blank && !out.isEmpty() && !mark && !afterMark)
            out += u' ';
        blank = false;
        out += c;
        afterMark = mark;
        quoted = c == u'\'';
    }
    return out;
}

// The SHA-256 (hex) of schema files by name and statements, each statement
// as normalized() gives it.
QString hashOf(const QStringList& names, const std::function<QString(const QString&)>& textOf)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const QString& name : names) {
        h.addData(name.toUtf8());
        h.addData(QByteArrayView("\n", 1));
        for (const QString& sql : DbConnection::scriptStatements(textOf(name)))
            if (const QString n = normalized(sql); !n.isEmpty()) {
                h.addData(n.toUtf8());
                h.addData(QByteArrayView("\n", 1));
            }
        h.addData(QByteArrayView("\0", 1));
    }
    return QString::fromLatin1(h.result().toHex());
}

// What the user reads where an object added outside the program stands in
// the way of bringing the year up to date.
QString takenNameText(const QString& what, const QString& kind)
{
    return QStringLiteral("This account year could not be brought up to date: it holds %1, which was added to it "
                          "outside Korvant, and this version of Korvant needs that name for its own %2. "
                          "Rename or remove %1, then open the year again.")
        .arg(what, kind);
}

QString inTheWayText(const QString& what, const QString& why)
{
    return QStringLiteral("This account year could not be brought up to date: it holds %1, which was added to it "
                          "outside Korvant and reads Korvant's own views or functions. It must be set aside while "
                          "the year is brought up to date and made again after, which this login may not do (%2). "
                          "Open the year once with the login that owns %1, or remove %1, then open the year again.")
        .arg(what, why);
}

// One schema object of a database, as objects() gives it.
struct Object {
    QString kind;
    QString name;         // as the database spells it
    QString on;           // a trigger's table; a function's signature
    QString definition;

    QString key() const
    {
        if (kind == QLatin1String("trigger"))
            return kind + u' ' + name.toLower() + QStringLiteral(" on ") + on.toLower();
        if (kind == QLatin1String("function"))
            return kind + u' ' + on.toLower();
        return kind + u' ' + name.toLower();
    }
};

QMap<QString, QString> keyed(const QList<Object>& objects)
{
    QMap<QString, QString> out;
    for (const Object& o : objects)
        out.insert(o.key(), o.definition);
    return out;
}

QString quoted(const QString& identifier)
{
    QString q = identifier;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QList<Object> sqliteObjects(DbConnection& db)
{
    QList<Object> out;
    // SQLite's own tables (the sequence of the ids, the planner's statistics)
    // and the indexes of a table's own constraints, which carry no text, are
    // the table's.
    const Rows rows = db.rows(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master "
                                             "WHERE sql IS NOT NULL AND substr(name, 1, 7) <> 'sqlite_'"));
    for (const QSqlRecord& r : rows) {
        const QString kind = r.value(0).toString();
        out << Object{kind, r.value(1).toString(), kind == QLatin1String("trigger") ? r.value(2).toString() : QString(),
                      normalized(r.value(3).toString())};
    }
    return out;
}

// The objects of one PostgreSQL schema, read while it comes first in the
// search path, so that definitions name its objects without it; where the
// server names it all the same (a trigger's or an index's table, a
// function's own name), it is left out.
QList<Object> postgresObjects(DbConnection& db, const QString& schema)
{
    const QString prefix = schema + u'.';
    auto unqualified = [&](QString text) { return normalized(text.replace(prefix, QString())); };
    QList<Object> out;
    QMap<QString, QStringList> tables;
    for (const QSqlRecord& r : db.rows(QStringLiteral(
             "SELECT c.relname, a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, a.attidentity, "
             "COALESCE(pg_get_expr(d.adbin, d.adrelid), '') "
             "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
             "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
             "LEFT JOIN pg_attrdef d ON d.adrelid = c.oid AND d.adnum = a.attnum "
             "WHERE n.nspname = ? AND c.relkind IN ('r', 'p') ORDER BY c.relname, a.attnum"),
             {schema})) {
        QString column = r.value(1).toString() + u' ' + r.value(2).toString();
        if (r.value(3).toBool())
            column += QStringLiteral(" NOT NULL");
        if (!r.value(4).toString().isEmpty())
            column += QStringLiteral(" IDENTITY ") + r.value(4).toString();
        if (!r.value(5).toString().isEmpty())
            column += QStringLiteral(" DEFAULT ") + r.value(5).toString();
        tables[r.value(0).toString()] << column;
    }
    for (const QSqlRecord& r : db.rows(QStringLiteral(
             "SELECT c.relname, pg_get_constraintdef(co.oid) FROM pg_constraint co "
             "JOIN pg_class c ON c.oid = co.conrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
             "WHERE n.nspname = ? ORDER BY c.relname, co.contype, 2"),
             {schema}))
        tables[r.value(0).toString()] << r.value(1).toString();
    for (auto t = tables.cbegin(); t != tables.cend(); ++t)
        out << Object{QStringLiteral("table"), t.key(), {}, unqualified(t.value().join(QStringLiteral(", ")))};
    for (const QSqlRecord& r : db.rows(QStringLiteral(
             "SELECT c.relname, array_to_string(ARRAY(SELECT o FROM unnest(c.reloptions) o ORDER BY o), ', ') "
             "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
             "WHERE n.nspname = ? AND c.relkind IN ('r', 'p') AND c.reloptions IS NOT NULL"),
             {schema}))
        out << Object{QStringLiteral("options"), r.value(0).toString(), {}, r.value(1).toString()};
    for (const QSqlRecord& r : db.rows(QStringLiteral(
             "SELECT c.relname, pg_get_viewdef(c.oid) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
             "WHERE n.nspname = ? AND c.relkind = 'v'"),
             {schema}))
        out << Object{QStringLiteral("view"), r.value(0).toString(), {}, unqualified(r.value(1).toString())};
    // The program makes none: one is always the user's.
    for (const QSqlRecord& r : db.rows(QStringLiteral(
             "SELECT c.relname, pg_get_viewdef(c.oid) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
             "WHERE n.nspname = ? AND c.relkind = 'm'"),
             {schema}))
        out << Object{QStringLiteral("matview"), r.value(0).toString(), {}, unqualified(r.value(1).toString())};
    // An index that makes a table's own key or unique constraint is the table's.
    for (const QSqlRecord& r : db.rows(QStringLiteral(
             "SELECT ic.relname, pg_get_indexdef(i.indexrelid) FROM pg_index i "
             "JOIN pg_class ic ON ic.oid = i.indexrelid JOIN pg_class t ON t.oid = i.indrelid "
             "JOIN pg_namespace n ON n.oid = t.relnamespace "
             "WHERE n.nspname = ? AND t.relkind IN ('r', 'p') AND NOT EXISTS (SELECT 1 FROM pg_constraint co "
             "WHERE co.conindid = i.indexrelid AND co.conrelid = i.indrelid AND co.contype IN ('p', 'u', 'x'))"),
             {schema}))
        out << Object{QStringLiteral("index"), r.value(0).toString(), {}, unqualified(r.value(1).toString())};
    for (const QSqlRecord& r : db.rows(QStringLiteral(
             "SELECT tg.tgname, t.relname, pg_get_triggerdef(tg.oid) FROM pg_trigger tg "
             "JOIN pg_class t ON t.oid = tg.tgrelid JOIN pg_namespace n ON n.oid = t.relnamespace "
             "WHERE n.nspname = ? AND NOT tg.tgisinternal"),
             {schema}))
        out << Object{QStringLiteral("trigger"), r.value(0).toString(), r.value(1).toString(),
                      unqualified(r.value(2).toString())};
    // The functions of an extension (citext's) are the extension's.
    for (const QSqlRecord& r : db.rows(QStringLiteral(
             "SELECT p.proname, p.oid::regprocedure::text, pg_get_functiondef(p.oid) FROM pg_proc p "
             "JOIN pg_namespace n ON n.oid = p.pronamespace "
             "WHERE n.nspname = ? AND p.prokind = 'f' AND NOT EXISTS (SELECT 1 FROM pg_depend d "
             "WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e')"),
             {schema}))
        out << Object{QStringLiteral("function"), r.value(0).toString(),
                      QString(r.value(1).toString()).replace(prefix, QString()), unqualified(r.value(2).toString())};
    return out;
}

QString currentSchema(DbConnection& db)
{
    return db.scalar(QStringLiteral("SELECT current_schema()")).toString();
}

QList<Object> readObjects(DbConnection& db)
{
    return db.isSqlite() ? sqliteObjects(db) : postgresObjects(db, currentSchema(db));
}

// The objects this version's schema makes, read from a database made by it
// beside the one being brought up to date: on SQLite a database in memory, on
// PostgreSQL a schema of its own inside the transaction, gone at its end.
QList<Object> objectsOfThisVersion(DbConnection& db, const QList<Statement>& statements)
{
    if (db.isSqlite()) {
        // Kept in memory, so a workstation stopped meanwhile leaves no file.
        DbConnection made;
        QString error;
        if (!made.openSqlite(QStringLiteral(":memory:"), &error, true))
            throw DbError(error);
        apply(made);
        QList<Object> out = sqliteObjects(made);
        made.close();
        return out;
    }
    const QString schema = QStringLiteral("korvant_this_version");
    const QString path = db.scalar(QStringLiteral("SELECT current_setting('search_path')")).toString();
    db.exec(QStringLiteral("CREATE SCHEMA ") + schema);
    db.scalar(QStringLiteral("SELECT set_config('search_path', ?, true)"), {schema + QStringLiteral(", ") + path});
    for (const Statement& s : statements)
        db.exec(s.sql);
    QList<Object> out = postgresObjects(db, schema);
    db.scalar(QStringLiteral("SELECT set_config('search_path', ?, true)"), {path});
    db.exec(QStringLiteral("DROP SCHEMA ") + schema + QStringLiteral(" CASCADE"));
    return out;
}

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

// Objects earlier versions made that this one makes no more: the program's
// own all the same, dropped as the year is brought up to date.
const char* const Retired[] = {"view cashvoucherkeys"};

// Whether an object of the database is the program's: made by this
// version or by an earlier one. Anything else was added outside it.
bool isProgram(const Object& o, const QMap<QString, QString>& wanted)
{
    if (wanted.contains(o.key()))
        return true;
    const QString named = o.kind + u' ' + o.name.toLower();
    for (const char* r : Retired)
        if (named == QLatin1String(r))
            return true;
    return false;
}

QString describe(const Object& o)
{
    if (o.kind == QLatin1String("matview"))
        return QStringLiteral("materialized view ") + o.name;
    return o.kind + u' ' + o.name;
}

// The grants on a relation of PostgreSQL other than its owner's own, as
// statements that give them again once it is made anew (a reporting
// tool's login reading a view, say).
QStringList postgresGrants(DbConnection& db, const QString& relation, const QString& name)
{
    QStringList out;
    for (const QSqlRecord& r : db.rows(QStringLiteral(
             "SELECT a.privilege_type, CASE WHEN a.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(g.rolname) END, "
             "a.is_grantable FROM pg_class c CROSS JOIN LATERAL aclexplode(c.relacl) a "
             "LEFT JOIN pg_roles g ON g.oid = a.grantee "
             "WHERE c.oid = ?::regclass AND a.grantee <> c.relowner ORDER BY 2, 1"),
             {relation}))
        out << QStringLiteral("GRANT %1 ON %2 TO %3%4")
                   .arg(r.value(0).toString(), name, r.value(1).toString(),
                        r.value(2).toBool() ? QStringLiteral(" WITH GRANT OPTION") : QString());
    return out;
}

// An object added outside the program that the rewrite sets aside and
// makes again after it: on PostgreSQL a view or materialized view that
// reads a view or function of the program's, or a trigger that calls one;
// on either engine an index or trigger on a table made again.
struct Aside {
    QString what;        // as the user reads it: "view monthly_rent"
    QString drop;        // sets it aside; empty where it goes with its table
    QStringList make;    // makes it again as it was
    int level = 0;       // views on views: the deeper set aside first, made last
};

// The objects of the user's on PostgreSQL that depend on the program's
// views and functions about to be dropped and on the tables about to be
// made again (by name), found through the server's record of
// dependencies, with what makes each again.
QList<Aside> postgresAsides(DbConnection& db, const QStringList& relations, const QStringList& functions,
                            const QSet<QString>& programKeys)
{
    QList<Aside> out;
    const QString rels = relations.join(u','), funcs = functions.join(u',');
    const Rows found = db.rows(QStringLiteral(
        "WITH RECURSIVE base AS ("
        "  SELECT c.oid FROM pg_class c WHERE c.relnamespace = current_schema()::regnamespace "
        "    AND c.relname = ANY (string_to_array(?, ',')) "
        "  UNION ALL SELECT p.oid FROM pg_proc p WHERE p.pronamespace = current_schema()::regnamespace "
        "    AND p.proname = ANY (string_to_array(?, ','))), "
        "dep(relid, level) AS ("
        "  SELECT r.ev_class, 1 FROM pg_depend d JOIN pg_rewrite r ON r.oid = d.objid "
        "  WHERE d.classid = 'pg_rewrite'::regclass AND d.refobjid IN (SELECT oid FROM base) "
        "    AND r.ev_class NOT IN (SELECT oid FROM base) "
        "  UNION ALL SELECT r.ev_class, dep.level + 1 FROM dep JOIN pg_depend d ON d.refobjid = dep.relid "
        "    AND d.classid = 'pg_rewrite'::regclass JOIN pg_rewrite r ON r.oid = d.objid WHERE r.ev_class <> dep.relid) "
        "SELECT c.oid::regclass::text, quote_ident(c.relname), c.relkind, MAX(dep.level), "
        "  pg_get_viewdef(c.oid), c.relispopulated, quote_ident(pg_get_userbyid(c.relowner)), "
        "  pg_get_userbyid(c.relowner) = current_user, quote_literal(obj_description(c.oid, 'pg_class')) "
        "FROM dep JOIN pg_class c ON c.oid = dep.relid "
        "GROUP BY c.oid, c.relname, c.relkind, c.relispopulated, c.relowner ORDER BY MAX(dep.level), c.oid"),
        {rels, funcs});
    for (const QSqlRecord& r : found) {
        const bool materialized = r.value(2).toString() == QLatin1String("m");
        const QString word = materialized ? QStringLiteral("MATERIALIZED VIEW ") : QStringLiteral("VIEW ");
        const QString name = r.value(1).toString();
        QString definition = r.value(4).toString().trimmed();
        if (definition.endsWith(u';'))
            definition.chop(1);
        Aside a;
        a.what = (materialized ? QStringLiteral("materialized view ") : QStringLiteral("view ")) + r.value(1).toString();
        a.level = r.value(3).toInt();
        a.drop = QStringLiteral("DROP ") + word + name;
        a.make << QStringLiteral("CREATE ") + word + name + QStringLiteral(" AS ") + definition
                + (materialized && !r.value(5).toBool() ? QStringLiteral(" WITH NO DATA") : QString());
        for (const QSqlRecord& i : db.rows(QStringLiteral("SELECT pg_get_indexdef(indexrelid) FROM pg_index "
                                                          "WHERE indrelid = ?::regclass ORDER BY indexrelid"),
                                           {r.value(0)}))
            a.make << i.value(0).toString();
        if (!r.value(7).toBool())
            a.make << QStringLiteral("ALTER ") + word + name + QStringLiteral(" OWNER TO ") + r.value(6).toString();
        a.make << postgresGrants(db, r.value(0).toString(), name);
        if (!r.value(8).isNull())
            a.make << QStringLiteral("COMMENT ON ") + word + name + QStringLiteral(" IS ") + r.value(8).toString();
        out << a;
    }
    // Triggers that call a function of the program's, or stand on a table
    // made again, and indexes on such a table.
    for (const QSqlRecord& r : db.rows(QStringLiteral(
             "SELECT DISTINCT t.tgname, c.relname, pg_get_triggerdef(t.oid), quote_ident(t.tgname), "
             "  c.oid::regclass::text, c.relname = ANY (string_to_array(?, ',')) "
             "FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
             "WHERE NOT t.tgisinternal AND c.relnamespace = current_schema()::regnamespace "
             "  AND (c.relname = ANY (string_to_array(?, ',')) OR t.tgfoid IN (SELECT p.oid FROM pg_proc p "
             "    WHERE p.pronamespace = current_schema()::regnamespace AND p.proname = ANY (string_to_array(?, ','))))"),
             {rels, rels, funcs})) {
        const QString key = QStringLiteral("trigger ") + r.value(0).toString().toLower() + QStringLiteral(" on ")
            + r.value(1).toString().toLower();
        if (programKeys.contains(key))
            continue;
        Aside a;
        a.what = QStringLiteral("trigger ") + r.value(0).toString();
        if (!r.value(5).toBool())
            a.drop = QStringLiteral("DROP TRIGGER ") + r.value(3).toString() + QStringLiteral(" ON ") + r.value(4).toString();
        a.make << r.value(2).toString();
        out << a;
    }
    for (const QSqlRecord& r : db.rows(QStringLiteral(
             "SELECT i.relname, pg_get_indexdef(i.oid) FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid "
             "JOIN pg_class t ON t.oid = x.indrelid WHERE t.relnamespace = current_schema()::regnamespace "
             "  AND t.relname = ANY (string_to_array(?, ',')) AND NOT EXISTS (SELECT 1 FROM pg_constraint co "
             "    WHERE co.conindid = x.indexrelid AND co.conrelid = x.indrelid)"),
             {rels}))
        if (!programKeys.contains(QStringLiteral("index ") + r.value(0).toString().toLower()))
            out << Aside{QStringLiteral("index ") + r.value(0).toString(), {}, {r.value(1).toString()}, 0};
    return out;
}

// Makes again what was set aside, each in a savepoint of its own, in turns
// while any succeeds (a view on a view waits for the one it reads).
// Returns what could not be made, as the user reads it.
QStringList makeAgain(DbConnection& db, QList<Aside> pending)
{
    std::stable_sort(pending.begin(), pending.end(), [](const Aside& a, const Aside& b) { return a.level < b.level; });
    for (bool progress = true; progress && !pending.isEmpty();) {
        progress = false;
        for (auto a = pending.begin(); a != pending.end();) {
            try {
                DbTransaction savepoint(db);
                for (const QString& sql : a->make)
                    db.exec(sql);
                savepoint.commit();
                a = pending.erase(a);
                progress = true;
            } catch (const DbError&) {
                ++a;
            }
        }
    }
    QStringList removed;
    for (const Aside& a : pending)
        removed << a.what;
    return removed;
}

// On SQLite a view or trigger is read only when a statement uses it, so
// one of the user's that reads what changed would fail there: each is
// compiled, and one that no longer compiles is removed and named. A
// trigger is compiled with the statements that fire it, the user's other
// triggers on its table set aside meanwhile.
QStringList removeWhatNoLongerCompiles(DbConnection& db, const QList<Object>& users)
{
    auto compiles = [&](const QString& sql) {
        try {
            DbTransaction savepoint(db);
            db.rows(QStringLiteral("EXPLAIN ") + sql);
            return true;
        } catch (const DbError&) {
            return false;
        }
    };
    QStringList removed;
    for (const Object& o : users)
        if (o.kind == QLatin1String("view") && !compiles(QStringLiteral("SELECT * FROM ") + quoted(o.name))) {
            db.exec(QStringLiteral("DROP VIEW ") + quoted(o.name));
            removed << describe(o);
        }
    for (const Object& o : users) {
        if (o.kind != QLatin1String("trigger"))
            continue;
        QStringList columns;
        for (const QSqlRecord& c : db.rows(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {o.on}))
            columns << quoted(c.value(0).toString()) + u'=' + quoted(c.value(0).toString());
        const QString table = quoted(o.on);
        bool fits = true;
        {
            DbTransaction savepoint(db);
            for (const Object& other : users)
                if (other.kind == QLatin1String("trigger") && other.on == o.on && other.name != o.name)
                    db.exec(QStringLiteral("DROP TRIGGER ") + quoted(other.name));
            fits = compiles(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" DEFAULT VALUES"))
                && compiles(QStringLiteral("DELETE FROM ") + table)
                && (columns.isEmpty() || compiles(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ")
                                                  + columns.join(QStringLiteral(", "))));
        }   // the other triggers come back as the savepoint is undone
        if (!fits) {
            db.exec(QStringLiteral("DROP TRIGGER ") + quoted(o.name));
            removed << describe(o);
        }
    }
    return removed;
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
Rewritten rewrite(DbConnection& db)
{
    const QList<Statement> statements = statementsFor(db.engine());
    const QList<Object> made = objectsOfThisVersion(db, statements);
    const QMap<QString, QString> wanted = keyed(made);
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
        (isProgram(o, wanted) ? program : users) << o;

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
    // A name this version takes for an object of its own must be free:
    // tables, views and indexes share their names, a trigger its table's.
    auto nameOf = [](const Object& o) {
        return o.kind == QLatin1String("trigger") ? o.key() : QStringLiteral("relation ") + o.name.toLower();
    };
    for (const Object& u : users)
        for (const Object& m : made)
            if (u.kind != QLatin1String("function") && u.kind != QLatin1String("options") && nameOf(u) == nameOf(m)) {
                out.refusal = takenNameText(describe(u), m.kind);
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
        if (isProgram(o, wanted))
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
            if (!isProgram(o, wanted))
                left << o;
        out.removed << removeWhatNoLongerCompiles(db, left);
    }
    return out;
}

// Begins the upgrade's transaction and takes the lock every writer takes,
// in turns of a quarter second, telling the caller what it waits for
// between them, for as long as an upgrade may take.
void beginUnderLock(DbConnection& db, std::optional<DbTransaction>& tx, const OpeningOptions& options)
{
    constexpr int TurnMs = 250;
    QElapsedTimer waited;
    waited.start();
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
            return;
        } catch (const DbError& e) {
            tx.reset();
            db.setOwnLockWaitMs(0);
            if (e.message() != DbConnection::BusyText || waited.elapsed() >= UpgradeWaitMs)
                throw;
        }
        if (options.waiting)
            options.waiting(WaitingForUpgradeText);
    }
}

} // namespace

QString textHash()
{
    return hashOf(files(), [](const QString& name) { return fileText(name); });
}

QString textHashOf(const QString& folder)
{
    const QDir dir(folder);
    auto text = [&](const QString& name) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(f.readAll());
    };
    QStringList names;
    for (const QString& l : text(QStringLiteral("order.txt")).split(u'\n'))
        if (const QString t = l.trimmed(); !t.isEmpty() && !t.startsWith(u'#'))
            names << t;
    return hashOf(names, text);
}

QStringList unplacedStatements(Engine engine)
{
    QStringList out;
    for (const Statement& s : statementsFor(engine))
        if (s.kind == Kind::Unplaced)
            out << s.sql;
    return out;
}

int storedVersion(DbConnection& db)
{
    if (db.isSqlite())
        return db.scalar(QStringLiteral("PRAGMA user_version")).toInt();
    if (!db.scalar(QStringLiteral("SELECT to_regclass('tblschemaversion') IS NOT NULL")).toBool())
        return 0;
    return db.scalar(QStringLiteral("SELECT COALESCE(MAX(Version), 0) FROM tblSchemaVersion")).toInt();
}

void storeVersion(DbConnection& db)
{
    if (db.isSqlite()) {
        // A pragma takes no bound value; the number is the program's own.
        db.exec(QStringLiteral("PRAGMA user_version = %1").arg(Version));
        return;
    }
    db.exec(QStringLiteral("DELETE FROM tblSchemaVersion"));
    db.exec(QStringLiteral("INSERT INTO tblSchemaVersion (Version) VALUES (?)"), {Version});
}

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
        beginUnderLock(db, tx, options);
        o.found = storedVersion(db);
        if (o.found > Version) {
            o.refusal = laterVersionText(o.found);
            return o;
        }
        if (o.found < Version) {
            for (const Step& step : options.steps)
                if (step.version > o.found && step.version <= Version)
                    step.run(db);
            const Rewritten r = rewrite(db);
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
            mine.steps = options.steps;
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

QMap<QString, QString> objects(DbConnection& db)
{
    return keyed(readObjects(db));
}

} // namespace Schema
