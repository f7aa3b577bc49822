#pragma once
// The statements of the schema files of db/: what each makes, and the hash
// of their texts that the record of versions holds.
// Internal to bringing a year up to date (SchemaVersion.h); not for the rest of the program.

#include "core/data/DbConnection.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace Schema {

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

Statement classify(const QString& sql);

// The statements of this version's schema for the engine, in the order a
// new database is made.
QList<Statement> statementsFor(Engine engine);

// A definition with its comments left out and its blanks run together, none
// beside a bracket or a comma; quoted text is kept as it stands.
QString normalized(const QString& sql);

// The SHA-256 (hex) of schema files by name and statements, each statement
// as normalized() gives it.
QString hashOf(const QStringList& names, const std::function<QString(const QString&)>& textOf);

} // namespace Schema
