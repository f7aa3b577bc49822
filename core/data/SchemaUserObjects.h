#pragma once
// What a user or a reporting tool built beside the program's objects in a
// year: set aside and made again around the upgrade's rewrite, removed and
// named where it no longer fits, or the words that refuse the opening.
// Internal to bringing a year up to date (SchemaVersion.h); not for the rest of the program.

#include "core/data/DbConnection.h"
#include "core/data/SchemaCatalogue.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace Schema {

// What the user reads where an object added outside the program stands in
// the way of bringing the year up to date.
QString takenNameText(const QString& what, const QString& kind);

QString inTheWayText(const QString& what, const QString& why);
// Where what the user built on a view or function of the program's that
// must be dropped is of a kind the upgrade does not carry (a function, a
// policy, a rule, a type), or came back otherwise than it was.
QString notCarriedText(const QString& what);
QString cameBackOtherwiseText(const QString& what);

// A relation of PostgreSQL as the catalogue gives it back with everything
// a set-aside makes again: compared before and after.
QString postgresShape(DbConnection& db, const QString& relation);

// The grants on a relation of PostgreSQL other than its owner's own, as
// statements that give them again once it is made anew (a reporting
// tool's login reading a view, say).
QStringList postgresGrants(DbConnection& db, const QString& relation, const QString& name);

// An object added outside the program that the rewrite sets aside and
// makes again after it: on PostgreSQL a view or materialized view that
// reads a view or function of the program's, or a trigger that calls one;
// on either engine an index or trigger on a table made again.
struct Aside {
    QString what;        // as the user reads it: "view monthly_rent"
    QString drop;        // sets it aside; empty where it goes with its table
    QStringList make;    // makes it again as it was
    int level = 0;       // views on views: the deeper set aside first, made last
    QString relation;    // on PostgreSQL a view's name, schema and all, and its
    QString shape;       // postgresShape() before it was set aside
};

// The objects of the user's on PostgreSQL that depend on the program's
// views and functions about to be dropped and on the tables about to be
// made again (by name), found through the server's record of
// dependencies, with what makes each again whole; or, in `refusal`, why
// the opening is refused before anything is dropped.
QList<Aside> postgresAsides(DbConnection& db, const QStringList& relations, const QStringList& functions,
                            const QSet<QString>& programKeys, QString* refusal);

// Makes again what was set aside, each in a savepoint of its own, in turns
// while any succeeds (a view on a view waits for the one it reads).
// Returns what could not be made, as the user reads it; `incomplete` is
// told the first that could be made but not given all it had (a grant, an
// owner, a trigger), which is not to be removed.
QStringList makeAgain(DbConnection& db, QList<Aside> pending, QString* incomplete);

// On SQLite a view or trigger is read only when a statement uses it, so
// one of the user's that reads what changed would fail there: each is
// compiled, and one that no longer compiles is removed and named. A
// trigger is compiled with the statements that fire it, the user's other
// triggers on its table set aside meanwhile.
QStringList removeWhatNoLongerCompiles(DbConnection& db, const QList<Object>& users);

} // namespace Schema
