/*
 * Reads a database's schema objects from its engine's catalogue into Object records and keys them
 * into maps of key to definition, so that two databases can be compared. readObjects picks the
 * SQLite or PostgreSQL reader by engine. postgresObjects rebuilds each table's text from its
 * columns and constraints, and strips the schema prefix from every definition it reads.
 * objectsOfThisVersion builds this version's schema in a scratch database or schema and reads it
 * back through the same readers, so both sides of a comparison are normalized alike.
 */
#include "core/data/SchemaCatalogue.h"

#include "core/data/Schema.h"
#include "core/data/SchemaVersion.h"

namespace Schema {

// QMap::insert replaces, so a later object with the same key overwrites an earlier one. Keys
// lowercase the name, so tblA and tbla collapse into one entry.
QMap<QString, QString> keyed(const QList<Object>& objects)
{
    QMap<QString, QString> out;
    for (const Object& o : objects)
        out.insert(o.key(), o.definition);
    return out;
}

// Doubles each embedded double quote and wraps the whole, so a"b becomes "a""b". Case is kept, so
// the name matches exactly as the database spells it.
QString quoted(const QString& identifier)
{
    QString q = identifier;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QString describe(const Object& o)
{
    // The matview kind is spelled out for messages; other kinds use their stored word, so kind
    // view with name v1 gives "view v1".
    if (o.kind == QLatin1String("matview"))
        return QStringLiteral("materialized view ") + o.name;
    return o.kind + u' ' + o.name;
}

QList<Object> sqliteObjects(DbConnection& db)
{
    QList<Object> out;
    // SQLite's own tables (the sequence of the ids, the planner's statistics)
    // and the indexes of a table's own constraints, which carry no text, are
    // the table's.
    const Rows rows = db.rows(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master "
                                             "WHERE sql IS NOT NULL AND substr(name, 1, 7) <> 'sqlite_'"));
    // Only entries that carry SQL text and whose names lack the sqlite_ prefix come back.
    for (const QSqlRecord& r : rows) {
        const QString kind = r.value(0).toString();
        // Only a trigger keeps tbl_name in on; the other kinds drop it, so their key rests on kind
        // and name alone. Definitions are normalized, so whitespace and comments never count as a
        // difference.
        out << Object{kind, r.value(1).toString(), kind == QLatin1String("trigger") ? r.value(2).toString() : QString(),
                      normalized(r.value(3).toString())};
    }
    return out;
}

QList<Object> postgresObjects(DbConnection& db, const QString& schema)
{
    // Every occurrence of the schema name plus a dot is removed before normalizing, so s.tbl reads
    // as tbl. Definitions taken from the scratch schema then compare equal to those of the year's
    // own schema.
    const QString prefix = schema + u'.';
    auto unqualified = [&](QString text) { return normalized(text.replace(prefix, QString())); };
    QList<Object> out;
    // Column lines, then constraint lines, accumulate per table name; QMap keeps the tables in
    // name order.
    QMap<QString, QStringList> tables;
    for (const QSqlRecord& r : db.rows(QStringLiteral(
             "SELECT c.relname, a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, a.attidentity, "
             "COALESCE(pg_get_expr(d.adbin, d.adrelid), '') "
             "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
             "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
             "LEFT JOIN pg_attrdef d ON d.adrelid = c.oid AND d.adnum = a.attnum "
             "WHERE n.nspname = ? AND c.relkind IN ('r', 'p') ORDER BY c.relname, a.attnum"),
             {schema})) {
        // Each column becomes name, type, then optional NOT NULL, IDENTITY with the catalogue's
        // code, and DEFAULT with its expression. An empty attidentity or default adds nothing.
        QString column = r.value(1).toString() + u' ' + r.value(2).toString();
        if (r.value(3).toBool())
            column += QStringLiteral(" NOT NULL");
        if (!r.value(4).toString().isEmpty())
            column += QStringLiteral(" IDENTITY ") + r.value(4).toString();
        if (!r.value(5).toString().isEmpty())
            column += QStringLiteral(" DEFAULT ") + r.value(5).toString();
        tables[r.value(0).toString()] << column;
    }
    // Constraints are ordered by table, type and definition text, so the table text does not
    // depend on the order in which they were created.
    for (const QSqlRecord& r : db.rows(QStringLiteral(
             "SELECT c.relname, pg_get_constraintdef(co.oid) FROM pg_constraint co "
             "JOIN pg_class c ON c.oid = co.conrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
             "WHERE n.nspname = ? ORDER BY c.relname, co.contype, 2"),
             {schema}))
        tables[r.value(0).toString()] << r.value(1).toString();
    // Columns and constraints are joined with commas, giving for example "a integer NOT NULL, b
    // text, PRIMARY KEY (a)".
    for (auto t = tables.cbegin(); t != tables.cend(); ++t)
        out << Object{QStringLiteral("table"), t.key(), {}, unqualified(t.value().join(QStringLiteral(", ")))};
    // Storage parameters are sorted, so the same settings in any order give the same definition. A
    // table with none gets no options object at all.
    for (const QSqlRecord& r : db.rows(QStringLiteral(
             "SELECT c.relname, array_to_string(ARRAY(SELECT o FROM unnest(c.reloptions) o ORDER BY o), ', ') "
             "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
             "WHERE n.nspname = ? AND c.relkind IN ('r', 'p') AND c.reloptions IS NOT NULL"),
             {schema}))
        out << Object{QStringLiteral("options"), r.value(0).toString(), {}, r.value(1).toString()};
    // Views, and materialized views, of which the program makes none: one
    // is always the user's.
    for (const QSqlRecord& r : db.rows(QStringLiteral(
             "SELECT c.relname, pg_get_viewdef(c.oid), c.relkind FROM pg_class c "
             "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = ? AND c.relkind IN ('v', 'm')"),
             {schema}))
        out << Object{r.value(2).toString() == QLatin1String("m") ? QStringLiteral("matview") : QStringLiteral("view"),
                      r.value(0).toString(), {}, unqualified(r.value(1).toString())};
    // An index that makes a table's own key or unique constraint is the table's.
    for (const QSqlRecord& r : db.rows(QStringLiteral(
             "SELECT ic.relname, pg_get_indexdef(i.indexrelid) FROM pg_index i "
             "JOIN pg_class ic ON ic.oid = i.indexrelid JOIN pg_class t ON t.oid = i.indrelid "
             "JOIN pg_namespace n ON n.oid = t.relnamespace "
             "WHERE n.nspname = ? AND t.relkind IN ('r', 'p') AND NOT EXISTS (SELECT 1 FROM pg_constraint co "
             "WHERE co.conindid = i.indexrelid AND co.conrelid = i.indrelid AND co.contype IN ('p', 'u', 'x'))"),
             {schema}))
        out << Object{QStringLiteral("index"), r.value(0).toString(), {}, unqualified(r.value(1).toString())};
    // Internal triggers are left out. on keeps the table, so one trigger name used on two tables
    // gives two keys.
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
    // The first existing schema in the search path; readObjects reads PostgreSQL objects there.
    return db.scalar(QStringLiteral("SELECT current_schema()")).toString();
}

QList<Object> readObjects(DbConnection& db)
{
    // Routes by engine only; the SQLite reader needs no schema name.
    return db.isSqlite() ? sqliteObjects(db) : postgresObjects(db, currentSchema(db));
}

QList<Object> objectsOfThisVersion(DbConnection& db, const QList<Statement>& statements)
{
    if (db.isSqlite()) {
        // Kept in memory, so a workstation stopped meanwhile leaves no file.
        DbConnection made;
        QString error;
        // A failure to open becomes a DbError carrying the message openSqlite wrote.
        if (!made.openSqlite(QStringLiteral(":memory:"), &error, true))
            throw DbError(error);
        // apply builds the schema on the in-memory connection, whose objects are read before it is
        // closed and discarded.
        apply(made);
        QList<Object> out = sqliteObjects(made);
        made.close();
        return out;
    }
    // A fixed name for the scratch schema, made and dropped within this call.
    const QString schema = QStringLiteral("korvant_this_version");
    // The search path is saved so it can be restored. set_config with true as its third argument
    // confines the change to the current transaction.
    const QString path = db.scalar(QStringLiteral("SELECT current_setting('search_path')")).toString();
    db.exec(QStringLiteral("CREATE SCHEMA ") + schema);
    // With the scratch schema first in the path, unqualified CREATE statements land in it, while
    // names in the old path still resolve.
    db.scalar(QStringLiteral("SELECT set_config('search_path', ?, true)"), {schema + QStringLiteral(", ") + path});
    for (const Statement& s : statements)
        db.exec(s.sql);
    // postgresObjects removes the scratch schema's prefix, so these definitions match those read
    // from the real schema.
    QList<Object> out = postgresObjects(db, schema);
    db.scalar(QStringLiteral("SELECT set_config('search_path', ?, true)"), {path});
    // CASCADE removes, together with the schema, everything the statements made in it.
    db.exec(QStringLiteral("DROP SCHEMA ") + schema + QStringLiteral(" CASCADE"));
    return out;
}

QMap<QString, QString> objects(DbConnection& db)
{
    // The map from key to definition of the database's current objects.
    return keyed(readObjects(db));
}

} // namespace Schema
