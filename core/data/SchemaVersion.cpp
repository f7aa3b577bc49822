#include "core/data/SchemaVersion.h"

#include "core/data/Schema.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace Schema {

namespace {

// What a statement of the schema files makes: the objects opening makes
// again, which hold no data, or the tables and their first rows (Data),
// which it never touches.
enum class Kind { Data, Index, View, Trigger, Function, Options };

struct Statement {
    Kind kind = Kind::Data;
    QString key;   // the object's key in objects(), for an index
    QString sql;
};

Statement classify(const QString& sql)
{
    using RE = QRegularExpression;
    static const RE index(QStringLiteral("^CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+(\\w+)"), RE::CaseInsensitiveOption);
    static const RE view(QStringLiteral("^CREATE\\s+(?:OR\\s+REPLACE\\s+)?VIEW\\s+\\w+"), RE::CaseInsensitiveOption);
    static const RE trigger(QStringLiteral("^CREATE\\s+TRIGGER\\s+\\w+"), RE::CaseInsensitiveOption);
    static const RE function(QStringLiteral("^CREATE\\s+(?:OR\\s+REPLACE\\s+)?FUNCTION\\s+\\w+"),
                             RE::CaseInsensitiveOption);
    static const RE options(QStringLiteral("^ALTER\\s+TABLE\\s+\\w+\\s+SET\\s*\\("), RE::CaseInsensitiveOption);
    Statement s;
    s.sql = sql;
    if (const QRegularExpressionMatch m = index.match(sql); m.hasMatch()) {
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
// beside the one being brought up to date: on SQLite a file of its own, on
// PostgreSQL a schema of its own inside the transaction, gone at its end.
QList<Object> objectsOfThisVersion(DbConnection& db, const QList<Statement>& statements)
{
    if (db.isSqlite()) {
        QTemporaryDir dir;
        if (!dir.isValid())
            throw DbError(QStringLiteral("no temporary folder for this version's schema: ") + dir.errorString());
        DbConnection made;
        QString error;
        if (!made.openSqlite(dir.filePath(QStringLiteral("schema.db")), &error, true))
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

// Makes the views, triggers, trigger functions, indexes and table settings
// of the database this version's, and its derived tables, inside the
// caller's transaction. Returns the tables that differ from this version's,
// and then changes nothing.
QStringList rewrite(DbConnection& db)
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

    // Each table by its key and its name as the schema files spell it (the
    // database's own spelling for one they do not make).
    QMap<QString, QString> tables;
    for (const Object& o : made + had)
        if (o.kind == QLatin1String("table"))
            tables.insert(o.key(), o.name);
    static const QRegularExpression createsTable(QStringLiteral("^CREATE\\s+TABLE\\s+(\\w+)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    for (const Statement& s : statements)
        if (const QRegularExpressionMatch m = createsTable.match(s.sql); m.hasMatch())
            tables.insert(QStringLiteral("table ") + m.captured(1).toLower(), m.captured(1));
    QStringList differ;
    for (auto t = tables.cbegin(); t != tables.cend(); ++t)
        if (!isDerived(t.key())
            && (wanted.value(t.key()) != have.value(t.key()) || wanted.contains(t.key()) != have.contains(t.key())))
            differ << t.value();
    if (!differ.isEmpty()) {
        differ.sort();
        return differ;
    }

    // An index is built again only where its definition changed: on a year
    // of postings that is what takes the time.
    QSet<QString> rebuilt;
    for (auto w = wanted.cbegin(); w != wanted.cend(); ++w)
        if (w.key().startsWith(QLatin1String("index ")) && have.value(w.key()) != w.value())
            rebuilt.insert(w.key());
    QStringList views, functions;
    for (const Object& o : had) {
        if (o.kind == QLatin1String("view")) {
            views << quoted(o.name);
        } else if (o.kind == QLatin1String("trigger")) {
            db.exec(QStringLiteral("DROP TRIGGER ") + quoted(o.name)
                    + (db.isSqlite() ? QString() : QStringLiteral(" ON ") + quoted(o.on)));
        } else if (o.kind == QLatin1String("function")) {
            functions << o.on;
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
        if (s.kind == Kind::Data || (s.kind == Kind::Index && !rebuilt.contains(s.key)))
            continue;
        db.exec(s.sql);
    }
    for (const QString& fill : fills)
        db.exec(fill);

    // Whatever this missed (an object the schema makes in a way not
    // foreseen here) leaves the database as it was, never half new.
    const QMap<QString, QString> now = keyed(readObjects(db));
    if (now != wanted) {
        QStringList apart;
        for (const QString& k : wanted.keys() + now.keys())
            if (wanted.value(k) != now.value(k) && !apart.contains(k))
                apart << k;
        throw DbError(QStringLiteral("its schema still differs from this version's after the rewrite: ")
                      + apart.join(QStringLiteral(", ")));
    }
    return {};
}

} // namespace

QString textHash()
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const QString& f : QStringList{QStringLiteral("order.txt")} + files()) {
        h.addData(f.toUtf8());
        h.addData(QByteArrayView("\n", 1));
        h.addData(fileText(f).toUtf8());
        h.addData(QByteArrayView("\0", 1));
    }
    return QString::fromLatin1(h.result().toHex());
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

Opening bringUpToDate(DbConnection& db)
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
        DbTransaction tx(db, true);
        // The ledger first, then its totals: the order every writer of
        // postings takes them in, so none waits on the other.
        if (!db.isSqlite())
            db.exec(QStringLiteral("LOCK TABLE tblPartyBalance, tblPartyTotals IN ACCESS EXCLUSIVE MODE"));
        o.found = storedVersion(db);
        if (o.found > Version) {
            o.refusal = laterVersionText(o.found);
            return o;
        }
        if (o.found < Version) {
            const QStringList differ = rewrite(db);
            if (!differ.isEmpty()) {
                o.refusal = tablesDifferText(differ);
                return o;
            }
            storeVersion(db);
            o.rewritten = true;
        }
        tx.commit();
    } catch (const DbError& e) {
        throw DbError(notBroughtUpToDateText(e.message()), e.sql());
    }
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

QMap<QString, QString> objects(DbConnection& db)
{
    return keyed(readObjects(db));
}

} // namespace Schema
