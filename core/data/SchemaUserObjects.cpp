/*
 * Finds, sets aside and makes again what was built outside the program on the program's objects,
 * and words the refusals this can cause. On PostgreSQL, postgresAsides reads the server's record
 * of dependencies to list each such view, trigger and index, with the statements that drop it and
 * make it again. postgresShape snapshots a view for comparison afterwards, and makeAgain replays
 * the statements in rounds. On SQLite, removeWhatNoLongerCompiles test-compiles the user's views
 * and triggers and drops those that fail.
 */
#include "core/data/SchemaUserObjects.h"

#include <QHash>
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

// aclexplode gives one row per privilege and grantee, and grantee 0 is PUBLIC. The owner's own
// rows are skipped, since making the relation gives them back. Rows are sorted by grantee, then
// privilege; a role holding SELECT with grant option on v gives "GRANT SELECT ON v TO role WITH
// GRANT OPTION".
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

QString notCarriedText(const QString& what)
{
    return QStringLiteral("This account year could not be brought up to date: it holds %1, which was added to it "
                          "outside Korvant and is built on a view or function of Korvant's that this version must "
                          "remove and make again. Korvant cannot set %1 aside and make it again as it is. Keep its "
                          "definition, remove %1, open the year, then make %1 again.")
        .arg(what);
}

QString cameBackOtherwiseText(const QString& what)
{
    return QStringLiteral("This account year could not be brought up to date: it holds %1, which was added to it "
                          "outside Korvant and had to be set aside while the year was brought up to date, but it "
                          "could not be made again exactly as it was. The year is as it was. Keep the definition "
                          "of %1, remove it, open the year, then make %1 again.")
        .arg(what);
}

// Folds kind, definition, options, privileges, owner, comment and populated flag into one text
// joined by newlines. It also folds in each column's comment, privileges and default, and the
// indexes, triggers and rules other than _RETURN. Equal text before and after means the view came
// back as it was; concat_ws leaves out NULL parts.
QString postgresShape(DbConnection& db, const QString& relation)
{
    // Everything the set-aside makes again, as the catalogue gives it back.
    return db.scalar(QStringLiteral(
        "SELECT concat_ws(E'\n', c.relkind, pg_get_viewdef(c.oid), array_to_string(c.reloptions, ','), "
        "  c.relacl::text, pg_get_userbyid(c.relowner), obj_description(c.oid, 'pg_class'), c.relispopulated, "
        "  (SELECT string_agg(concat_ws(' ', a.attname, col_description(c.oid, a.attnum), a.attacl::text, "
        "     pg_get_expr(d.adbin, d.adrelid)), ', ' ORDER BY a.attnum) FROM pg_attribute a "
        "     LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
        "     WHERE a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped), "
        "  (SELECT string_agg(pg_get_indexdef(i.indexrelid), ', ' ORDER BY 1) FROM pg_index i WHERE i.indrelid = c.oid), "
        "  (SELECT string_agg(pg_get_triggerdef(g.oid), ', ' ORDER BY 1) FROM pg_trigger g "
        "     WHERE g.tgrelid = c.oid AND NOT g.tgisinternal), "
        "  (SELECT string_agg(pg_get_ruledef(w.oid), ', ' ORDER BY 1) FROM pg_rewrite w "
        "     WHERE w.ev_class = c.oid AND w.rulename <> '_RETURN')) "
        "FROM pg_class c WHERE c.oid = ?::regclass"),
        {relation}).toString();
}

QList<Aside> postgresAsides(DbConnection& db, const QStringList& relations, const QStringList& functions,
                            const QSet<QString>& programKeys, QString* refusal)
{
    QList<Aside> out;
    // The names go to the server joined by commas, one bound value each, and string_to_array
    // splits them again.
    const QString rels = relations.join(u','), funcs = functions.join(u',');
    // The views and materialized views of any schema built on what is
    // dropped, and what else is built on them or on it: a function, a
    // policy, a rule or a type of the user's, which the upgrade does not
    // carry, refuses the opening before anything is dropped.
    const QString tree = QStringLiteral(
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
        "    AND d.classid = 'pg_rewrite'::regclass JOIN pg_rewrite r ON r.oid = d.objid WHERE r.ev_class <> dep.relid) ");
    // goes holds the dropped objects, every view built on them and their row types. Any plain
    // dependency on these that is not a view's rule or a trigger, and not one of the dropped
    // functions itself, is of a kind the upgrade does not carry. So is any rule other than _RETURN
    // on a dropped relation. The first in name order refuses.
    const Rows other = db.rows(tree + QStringLiteral(
        ", goes AS (SELECT oid FROM base UNION SELECT relid FROM dep "
        "  UNION SELECT c.reltype FROM pg_class c WHERE c.oid IN (SELECT oid FROM base UNION SELECT relid FROM dep)) "
        "SELECT DISTINCT pg_describe_object(d.classid, d.objid, d.objsubid) FROM pg_depend d "
        "WHERE d.refobjid IN (SELECT oid FROM goes) AND d.deptype = 'n' "
        "  AND d.classid NOT IN ('pg_rewrite'::regclass, 'pg_trigger'::regclass) "
        "  AND NOT (d.classid = 'pg_proc'::regclass AND d.objid IN (SELECT oid FROM base)) "
        "UNION SELECT DISTINCT pg_describe_object('pg_rewrite'::regclass, w.oid, 0) FROM pg_rewrite w "
        "WHERE w.ev_class IN (SELECT oid FROM base) AND w.rulename <> '_RETURN' ORDER BY 1"),
        {rels, funcs});
    if (!other.isEmpty()) {
        *refusal = notCarriedText(other.first().value(0).toString());
        return {};
    }
    // A view reached by several paths appears once, at its deepest level through MAX(dep.level),
    // ordered by level and then oid. Columns 0 and 1 hold the same regclass text, with the schema
    // where needed. Column 10 tells whether this login is a member of the owner's role.
    const Rows found = db.rows(tree + QStringLiteral(
        "SELECT c.oid::regclass::text, c.oid::regclass::text, c.relkind, MAX(dep.level), "
        "  pg_get_viewdef(c.oid), c.relispopulated, quote_ident(pg_get_userbyid(c.relowner)), "
        "  pg_get_userbyid(c.relowner) = current_user, quote_literal(obj_description(c.oid, 'pg_class')), "
        "  array_to_string(c.reloptions, ', '), pg_has_role(c.relowner, 'MEMBER') "
        "FROM dep JOIN pg_class c ON c.oid = dep.relid "
        "GROUP BY c.oid, c.relname, c.relkind, c.relispopulated, c.relowner, c.reloptions ORDER BY MAX(dep.level), c.oid"),
        {rels, funcs});
    for (const QSqlRecord& r : found) {
        const bool materialized = r.value(2).toString() == QLatin1String("m");
        const QString word = materialized ? QStringLiteral("MATERIALIZED VIEW ") : QStringLiteral("VIEW ");
        const QString name = r.value(1).toString();
        const QString what = (materialized ? QStringLiteral("materialized view ") : QStringLiteral("view ")) + name;
        // Nothing of the user's is dropped that this login could not give
        // back to its owner.
        if (!r.value(10).toBool()) {
            *refusal = inTheWayText(what, QStringLiteral("it belongs to %1").arg(r.value(6).toString()));
            return {};
        }
        // pg_get_viewdef may end in a semicolon, which is cut so the definition fits between AS
        // and WITH NO DATA.
        QString definition = r.value(4).toString().trimmed();
        if (definition.endsWith(u';'))
            definition.chop(1);
        Aside a;
        a.what = what;
        a.relation = name;
        a.shape = postgresShape(db, name);
        a.level = r.value(3).toInt();
        a.drop = QStringLiteral("DROP ") + word + name;
        const QString options = r.value(9).toString();
        // An unpopulated materialized view m with options fillfactor=70 gives "CREATE MATERIALIZED
        // VIEW m WITH (fillfactor=70) AS <definition> WITH NO DATA".
        a.make << QStringLiteral("CREATE ") + word + name
                + (options.isEmpty() ? QString() : QStringLiteral(" WITH (") + options + u')') + QStringLiteral(" AS ")
                + definition + (materialized && !r.value(5).toBool() ? QStringLiteral(" WITH NO DATA") : QString());
        for (const QSqlRecord& i : db.rows(QStringLiteral("SELECT pg_get_indexdef(indexrelid) FROM pg_index "
                                                          "WHERE indrelid = ?::regclass ORDER BY indexrelid"),
                                           {r.value(0)}))
            a.make << i.value(0).toString();
        // Triggers, such as a view's INSTEAD OF trigger, and rules other than the view's own
        // _RETURN.
        for (const QSqlRecord& g : db.rows(QStringLiteral(
                 "SELECT pg_get_triggerdef(oid) FROM pg_trigger WHERE tgrelid = ?::regclass AND NOT tgisinternal "
                 "UNION ALL SELECT pg_get_ruledef(oid) FROM pg_rewrite WHERE ev_class = ?::regclass "
                 "AND rulename <> '_RETURN'"),
                 {r.value(0), r.value(0)}))
            a.make << g.value(0).toString();
        // quote_literal of a NULL comment is NULL, so only columns with a default or a comment add
        // a statement.
        for (const QSqlRecord& c : db.rows(QStringLiteral(
                 "SELECT quote_ident(a.attname), pg_get_expr(d.adbin, d.adrelid), "
                 "  quote_literal(col_description(a.attrelid, a.attnum)) FROM pg_attribute a "
                 "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
                 "WHERE a.attrelid = ?::regclass AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum"),
                 {r.value(0)})) {
            if (!c.value(1).isNull())
                a.make << QStringLiteral("ALTER VIEW %1 ALTER COLUMN %2 SET DEFAULT %3")
                              .arg(name, c.value(0).toString(), c.value(1).toString());
            if (!c.value(2).isNull())
                a.make << QStringLiteral("COMMENT ON COLUMN %1.%2 IS %3").arg(name, c.value(0).toString(), c.value(2).toString());
        }
        // Column privileges, sorted by column, grantee and privilege, each given back with its
        // grant option.
        for (const QSqlRecord& g : db.rows(QStringLiteral(
                 "SELECT x.privilege_type, quote_ident(a.attname), "
                 "  CASE WHEN x.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(g.rolname) END, x.is_grantable "
                 "FROM pg_attribute a CROSS JOIN LATERAL aclexplode(a.attacl) x LEFT JOIN pg_roles g ON g.oid = x.grantee "
                 "WHERE a.attrelid = ?::regclass AND a.attnum > 0 ORDER BY 2, 3, 1"),
                 {r.value(0)}))
            a.make << QStringLiteral("GRANT %1 (%2) ON %3 TO %4%5")
                          .arg(g.value(0).toString(), g.value(1).toString(), name, g.value(2).toString(),
                               g.value(3).toBool() ? QStringLiteral(" WITH GRANT OPTION") : QString());
        // Made again by this login, the view would belong to it, so ownership is handed back only
        // where the owner differs. The check above has refused any view whose owner's role this
        // login is not a member of.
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
    // Indexes on tables made again that back no constraint, because a constraint's index comes
    // back with the constraint. The program's own, keyed "index name", are skipped. Each has no
    // drop, level 0 and only its definition to make.
    for (const QSqlRecord& r : db.rows(QStringLiteral(
             "SELECT i.relname, pg_get_indexdef(i.oid) FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid "
             "JOIN pg_class t ON t.oid = x.indrelid WHERE t.relnamespace = current_schema()::regnamespace "
             "  AND t.relname = ANY (string_to_array(?, ',')) AND NOT EXISTS (SELECT 1 FROM pg_constraint co "
             "    WHERE co.conindid = x.indexrelid AND co.conrelid = x.indrelid)"),
             {rels}))
        if (!programKeys.contains(QStringLiteral("index ") + r.value(0).toString().toLower()))
            out << Aside{QStringLiteral("index ") + r.value(0).toString(), {}, {r.value(1).toString()}, 0, {}, {}};
    return out;
}

QStringList makeAgain(DbConnection& db, QList<Aside> pending, QString* incomplete)
{
    // The sort is stable, so equal levels keep their found order, and shallower views come first.
    // A view reading a failed one stays pending, and the rounds end when one makes nothing.
    std::stable_sort(pending.begin(), pending.end(), [](const Aside& a, const Aside& b) { return a.level < b.level; });
    // How far each got at its last turn: one that was made but could not be
    // given all it had is no misfit, and is not removed.
    QHash<QString, qsizetype> reached;
    for (bool progress = true; progress && !pending.isEmpty();) {
        progress = false;
        for (auto a = pending.begin(); a != pending.end();) {
            // Counts the statements that ran before a failure; a count above 0 means the CREATE
            // itself ran, but something after it, such as a grant or an index, did not.
            qsizetype done = 0;
            try {
                DbTransaction savepoint(db);
                for (const QString& sql : a->make) {
                    db.exec(sql);
                    ++done;
                }
                savepoint.commit();
                a = pending.erase(a);
                progress = true;
            } catch (const DbError&) {
                reached.insert(a->what, done);
                ++a;
            }
        }
    }
    QStringList removed;
    for (const Aside& a : pending) {
        // Only the first such aside in level order fills `incomplete`, and only when the caller
        // passed one that is still empty. Every aside left pending, incomplete or not, is in the
        // returned list.
        if (reached.value(a.what) > 0 && incomplete && incomplete->isEmpty())
            *incomplete = a.what;
        removed << a.what;
    }
    return removed;
}

// compiles runs EXPLAIN inside a savepoint, so nothing is executed and a failure returns false.
// Views are tested and dropped first, so a trigger that reads a view removed here fails its own
// test afterwards.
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
    // Captures the event after an optional quoted name and timing. For example, 'CREATE TRIGGER "t
    // x" AFTER UPDATE OF a ON b' gives UPDATE. With no match the event is empty, and the UPDATE
    // test is used.
    static const QRegularExpression firing(
        QStringLiteral("^CREATE\\s+(?:TEMP\\w*\\s+)?TRIGGER\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(?:\"[^\"]*\"|\\S+)\\s+"
                       "(?:BEFORE\\s+|AFTER\\s+|INSTEAD\\s+OF\\s+)?(INSERT|DELETE|UPDATE)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    for (const Object& o : users) {
        if (o.kind != QLatin1String("trigger"))
            continue;
        QStringList columns;
        // Each column is set to itself, as "a"="a", so the UPDATE names every column and fires any
        // UPDATE OF trigger.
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
            // An UPDATE trigger whose table shows no columns is not tested and keeps fits true.
            if (event == QLatin1String("INSERT"))
                fits = compiles(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" DEFAULT VALUES"));
            else if (event == QLatin1String("DELETE"))
                fits = compiles(QStringLiteral("DELETE FROM ") + table);
            else if (!columns.isEmpty())
                fits = compiles(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + columns.join(QStringLiteral(", ")));
        }   // the other triggers come back as the savepoint is undone
        // The drop comes after the savepoint block, so the other triggers dropped inside it are
        // already back.
        if (!fits) {
            db.exec(QStringLiteral("DROP TRIGGER ") + quoted(o.name));
            removed << describe(o);
        }
    }
    return removed;
}

} // namespace Schema
