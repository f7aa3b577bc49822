#pragma once
// Creating an account-year database from the schema files of db/ (built into
// the program as resources), on either engine.

#include "core/data/DbConnection.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace Schema {

// Turns the type words of the schema files into the engine's own SQL.
QString translate(const QString& sql, Engine engine);
// The schema files in the order they are applied.
QStringList files();
// Whether a schema file applies to the engine: "x.sqlite.sql" and
// "x.postgres.sql" hold what only one engine can say (its triggers), every
// other file is for both.
bool forEngine(const QString& file, Engine engine);
// The text of one schema file.
QString fileText(const QString& name);

// Applies every schema file to an empty database, in one transaction, and
// records the schema's version (core/data/SchemaVersion.h).
void apply(DbConnection& db);
// Adds (or replaces) an administrator with an Argon2id-hashed password.
void setAdministrator(DbConnection& db, const QString& userName, const QString& password);

// A valid account-year database name: begins with "Korvant", then letters,
// digits, blanks, "_" or "-" (at most 60 characters).
bool isValidDatabaseName(const QString& name);

// The closing date a new account-year database starts with: the last day of
// the year before its year, which is the first four-digit number standing
// alone in its name ("Korvant2026" gives 31/12/2025), or this year when the
// name holds none.
QDate closingDateFor(const QString& databaseName, const QDate& today = QDate::currentDate());
// Stores the closing date (the one row of tblClosingDate).
void setClosingDate(DbConnection& db, const QDate& closingDate);

// Why the log-on window could never take this administrator's name, or
// password; an empty text when it can.
QString adminNameFault(const QString& adminName);
QString adminPasswordFault(const QString& adminPassword);

// Creates a new SQLite account-year database file (refuses an existing
// file). The file is readable by its owner only, and so are the journal
// files SQLite makes beside it. A valid closingDate is stored with it.
bool createSqlite(const QString& file, const QString& adminName, const QString& adminPassword,
                  QString* error, const QDate& closingDate = {});
// Creates a new PostgreSQL database named `name` on the server of `server`
// (whose database is the maintenance database, "postgres" when empty).
bool createPostgres(const PgTarget& server, const QString& name, const QString& adminName,
                    const QString& adminPassword, QString* error, const QDate& closingDate = {});
// Drops a PostgreSQL database (tests clean up with it).
bool dropPostgres(const PgTarget& server, const QString& name, QString* error);

} // namespace Schema
