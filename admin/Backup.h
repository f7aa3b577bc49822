#pragma once
// BACK UP: a full, checked copy of the account-year database in a file the
// user names. SQLite copies the open file with VACUUM INTO; PostgreSQL runs
// pg_dump (custom format) as a program with an argument list, never through
// a shell, with the open connection's server, login and database, the
// password only in the program's environment.
//
// The copy is written under a temporary name beside the chosen one, checked
// (an SQLite copy opens and passes "PRAGMA integrity_check"; pg_restore
// --list reads a dump), and only then renamed to the chosen name. A failure
// at any step leaves no partial file, and a file of that name from before
// stays as it was. A backup stopped part-way (the program killed, a power
// cut) leaves its hidden part file; the next backup to the same name removes
// it. pg_dump never outlives the program.
//
// Shows no message: the result names what failed.

#include "core/data/DbConnection.h"

#include <QString>

class BackupRestore {
public:
    // The programs the PostgreSQL backup runs: a name looked up in PATH or
    // a full path (settings Backup/PgDump and Backup/PgRestore).
    struct Tools {
        QString pgDump;
        QString pgRestore;
    };
    static Tools configuredTools();

    explicit BackupRestore(DbConnection& db, Tools tools = configuredTools());

    // Writes the backup of the open database to the file. Returns an empty
    // text when the file is written and checked, else the cause.
    QString BackupDatabaseToFile(const QString& fileName);

private:
    QString backupSqlite(const QString& temporary);
    QString backupPostgres(const QString& temporary);

    DbConnection& db_;
    Tools tools_;
};
