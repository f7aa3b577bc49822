#pragma once
// The schema objects of a database as its engine's catalogue gives them
// back (SQLite's sqlite_master, PostgreSQL's pg_catalog), and those this
// version's schema makes, read from a database made by it beside the year.
// Internal to bringing a year up to date (SchemaVersion.h); not for the rest of the program.

#include "core/data/DbConnection.h"
#include "core/data/SchemaStatements.h"

#include <QList>
#include <QMap>
#include <QString>

namespace Schema {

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

QMap<QString, QString> keyed(const QList<Object>& objects);

QString quoted(const QString& identifier);

QString describe(const Object& o);

QList<Object> sqliteObjects(DbConnection& db);

// The objects of one PostgreSQL schema, read while it comes first in the
// search path, so that definitions name its objects without it; where the
// server names it all the same (a trigger's or an index's table, a
// function's own name), it is left out.
QList<Object> postgresObjects(DbConnection& db, const QString& schema);

QString currentSchema(DbConnection& db);

QList<Object> readObjects(DbConnection& db);

// The objects this version's schema makes, read from a database made by it
// beside the one being brought up to date: on SQLite a database in memory, on
// PostgreSQL a schema of its own inside the transaction, gone at its end.
QList<Object> objectsOfThisVersion(DbConnection& db, const QList<Statement>& statements);

} // namespace Schema
