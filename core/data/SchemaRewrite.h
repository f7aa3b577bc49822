#pragma once
// The rewrite of a year's objects as this version makes them, inside the
// upgrade's transaction: what the year holds read first, before its steps
// run, then the program's views, triggers, functions, indexes, table
// settings and derived tables made this version's around what the user
// built beside them.
// Internal to bringing a year up to date (SchemaVersion.h); not for the rest of the program.

#include "core/data/DbConnection.h"
#include "core/data/SchemaCatalogue.h"
#include "core/data/SchemaStatements.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace Schema {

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

// Reads the year into `found`. Returns what refuses the opening before
// anything changes: an object of the user's holding a name this version
// needs for its own (tables, views and indexes share their names, a
// trigger its table's); empty where there is none.
QString readTheYear(DbConnection& db, int version, Found& found);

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
Rewritten rewrite(DbConnection& db, const Found& found);

} // namespace Schema
