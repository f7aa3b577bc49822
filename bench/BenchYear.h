#pragma once
// The ledger benchmark's year on both engines, for the report benchmarks
// that time their cases on it.

#include "bench/LedgerYear.h"
#include "core/data/DbConnection.h"

#include <functional>

namespace LedgerYear {

// The registers beside the ledger that the year itself leaves empty: the
// care-of persons and the customers in their care, the hotel and vehicle
// registers, the spare-parts store (items, receipt lines, issue lines) and
// the alerts of both statuses. A step of its own, so that the year the
// report tests generate stays as it is.
// Rows written in multi-row inserts of 25, as the ledger's load writes
// them, inside the caller's transaction.
void insertRows(DbConnection& db, const QString& table, const QStringList& columns, const QList<Params>& rows);

struct RegisterSizes {
    int careOfPersons = 12;
    int hotels = 6000;
    int vehicles = 2000;
    int items = 1000;
    int receipts = 10000;
    int issues = 10000;
    int processAlerts = 1600;
    int completeAlerts = 2400;
};

// Writes the registers, drawn from a fixed seed over the generator's
// accounts (its hotels, customers and vehicle accounts) and dated in its
// year, in multi-row inserts, one transaction per table. Each customer but
// about one in six is put in a care-of person's care, some persons having
// many more customers than others. The issue lines are written without
// their ledger lines, so that the ledger holds the postings asked for.
void FillRegisters(DbConnection& db, const Generator& g, const RegisterSizes& sizes = {});

// Fills the year into a fresh SQLite database, then into a fresh one on the
// test server when there is one (its rows of `visibleTable` vacuumed visible
// first), and hands each to `run` with the engine's name ("SQLite",
// "PostgreSQL"). Returns the program's exit status. KORVANT_BENCH_SERVER_ONLY
// set skips SQLite; KORVANT_BENCH_KEEP set keeps the server's database (and
// prints its name) for a look at its plans. With `registers` the registers
// (FillRegisters) are written beside the ledger before the database is
// analysed.
int RunOnBothEngines(const Generator& g, const QString& visibleTable,
                     const std::function<void(const QString& engine, DbConnection& db)>& run,
                     bool registers = false);

} // namespace LedgerYear
