#include "core/data/SchemaVersion.h"

#include "core/data/Schema.h"
#include "core/data/SchemaStatements.h"

#include <QDir>
#include <QFile>

namespace Schema {

QString textHash()
{
    return hashOf(files(), [](const QString& name) { return fileText(name); });
}

// A file that cannot be read counts as empty text. In order.txt, lines are trimmed, and blank
// lines and those starting with # are skipped.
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
    // A year without the table counts as version 0, and so does an empty table, through COALESCE.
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
    // The delete before the insert leaves exactly one row, within the upgrade's transaction.
    db.exec(QStringLiteral("DELETE FROM tblSchemaVersion"));
    db.exec(QStringLiteral("INSERT INTO tblSchemaVersion (Version) VALUES (?)"), {Version});
}

} // namespace Schema
