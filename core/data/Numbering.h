#pragma once
// The numbering lock: a number the program allocates (a voucher number, a
// record number, a stock bill number) is read and written inside one
// transaction that holds the lock of its series, so two workstations never
// take the same number.
//
// On SQLite the immediate transaction (DbTransaction with `immediate`)
// already holds the database's write lock, and this does nothing. On
// PostgreSQL each series has a transaction-level advisory lock, released at
// commit or rollback.

#include "core/data/DbConnection.h"

#include <QStringList>

// Takes the lock of each series (a voucher type such as "JV", or a name of
// its own such as "tblHotel.RecordNo"), in a fixed order so that two writers
// taking several never deadlock. Call inside the write's transaction.
void LockNumbering(DbConnection& db, QStringList series);
