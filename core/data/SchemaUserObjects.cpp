#include "core/data/SchemaUserObjects.h"

#include <QRegularExpression>
#include <QSqlRecord>

#include <algorithm>

namespace Schema {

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
    static const QRegularExpression firing(
        QStringLiteral("^CREATE\\s+(?:TEMP\\w*\\s+)?TRIGGER\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(?:\"[^\"]*\"|\\S+)\\s+"
                       "(?:BEFORE\\s+|AFTER\\s+|INSTEAD\\s+OF\\s+)?(INSERT|DELETE|UPDATE)\\b"),
        QRegularExpression::CaseInsensitiveOption);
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
            // Only the statement that fires it: on a view, one of the others
            // may have no INSTEAD OF trigger, and a view takes no write.
            const QString event = firing.match(o.definition).captured(1).toUpper();
            if (event == QLatin1String("INSERT"))
                fits = compiles(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" DEFAULT VALUES"));
            else if (event == QLatin1String("DELETE"))
                fits = compiles(QStringLiteral("DELETE FROM ") + table);
            else if (!columns.isEmpty())
                fits = compiles(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + columns.join(QStringLiteral(", ")));
        }   // the other triggers come back as the savepoint is undone
        if (!fits) {
            db.exec(QStringLiteral("DROP TRIGGER ") + quoted(o.name));
            removed << describe(o);
        }
    }
    return removed;
}

} // namespace Schema
