#pragma once
// BACK UP: a full, checked copy of the account-year database in a file the
// user names. SQLite copies the database page by page through its online
// backup, from a snapshot taken as it starts, while other workstations go on
// writing; PostgreSQL runs pg_dump (custom format) as a program with an
// argument list, never through a shell, with the open connection's server,
// login and database, the password only in the program's environment.
//
// The copy is written under a temporary name beside the chosen one, checked
// (an SQLite copy opens and passes "PRAGMA quick_check"; pg_restore --list
// reads a dump), and only then renamed to the chosen name. A failure
// at any step (a full disk among them) leaves no partial file, nor the
// journal files SQLite made beside it, and a file of that name from before
// stays as it was. A backup stopped part-way (the program killed, a power
// cut) leaves its hidden part file; the next backup to the same name removes
// it. pg_dump never outlives the program.
//
// Shows no message: the result names what failed.

#include "core/data/DbConnection.h"

#include <QString>
#include <functional>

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

    // Told after each step of the copy: `done` of `total` (SQLite: pages,
    // a few hundred a step; PostgreSQL: tables), and now and then while a
    // long step runs, with the same figures. The last call, once the copy
    // is whole, has done equal to total; the check follows it.
    using Progress = std::function<void(qint64 done, qint64 total)>;

    // Writes the backup of the open database to the file. Returns an empty
    // text when the file is written and checked, else the cause.
    QString BackupDatabaseToFile(const QString& fileName, const Progress& progress = {});

    // The pages an SQLite step copies.
    static constexpr int PagesPerStep = 256;

private:
    QString backupSqlite(const QString& temporary, const Progress& progress);
    QString backupPostgres(const QString& temporary, const Progress& progress);

    DbConnection& db_;
    Tools tools_;
};
