#pragma once
// The ledger benchmark's year on both engines, for the report benchmarks
// that time their cases on it.

#include "bench/LedgerYear.h"
#include "core/data/DbConnection.h"

#include <functional>

namespace LedgerYear {

// Fills the year into a fresh SQLite database, then into a fresh one on the
// test server when there is one (its rows of `visibleTable` vacuumed visible
// first), and hands each to `run` with the engine's name ("SQLite",
// "PostgreSQL"). Returns the program's exit status. KORVANT_BENCH_SERVER_ONLY
// set skips SQLite; KORVANT_BENCH_KEEP set keeps the server's database (and
// prints its name) for a look at its plans.
int RunOnBothEngines(const Generator& g, const QString& visibleTable,
                     const std::function<void(const QString& engine, DbConnection& db)>& run);

} // namespace LedgerYear
