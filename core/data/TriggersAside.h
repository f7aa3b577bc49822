#pragma once
// The ledger totals' triggers set aside for one bulk statement whose effect
// on the totals the caller puts right itself, set-based, inside the
// caller's transaction (a rollback brings them back with everything else).
// On SQLite the named triggers are dropped and made again; on PostgreSQL
// the totals' statement trigger is told to skip the statement through the
// transaction's setting korvant.totals_aside (db/totals.postgres.sql), so
// no other session ever sees the trigger gone and reads go on meanwhile.

#include "core/data/DbConnection.h"

#include <QStringList>
#include <initializer_list>

namespace TriggersAside {

// Sets the totals' triggers aside: on SQLite drops the named ones and
// returns their definitions, in order (throws DbError naming one that is
// missing); on PostgreSQL the names are SQLite's and the trigger skips
// every statement until restore.
QStringList drop(DbConnection& db, std::initializer_list<const char*> names);
// Brings them back: makes them again from those definitions (SQLite), or
// lets the trigger apply the statements that follow (PostgreSQL).
void restore(DbConnection& db, const QStringList& definitions);

} // namespace TriggersAside
