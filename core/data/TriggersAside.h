#pragma once
// SQLite triggers set aside for one bulk statement whose effect the caller
// puts right itself, inside the caller's transaction (a rollback brings
// them back with everything else).

#include "core/data/DbConnection.h"

#include <QStringList>
#include <initializer_list>

namespace TriggersAside {

// Drops the named triggers and returns their definitions, in order;
// throws DbError naming one that is missing.
QStringList drop(DbConnection& db, std::initializer_list<const char*> names);
// Makes them again from those definitions.
void restore(DbConnection& db, const QStringList& definitions);

} // namespace TriggersAside
