#pragma once
// The version of the schema of db/, kept in every account-year database, and
// what opening a database of another version does. A database of an earlier
// version has its views, triggers, indexes and (on PostgreSQL) trigger
// functions and table settings, none of which holds data, made this
// version's; one whose tables differ is refused, as is one of a later
// version. The database's own `UpdateStatus` stamp is no part of this.

#include "core/data/DbConnection.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace Schema {

// The version of the schema files of db/. Every change to them raises it
// and records the hash of the new texts beside it (tst_schemaversion fails
// until both are done), so that a database made before the change is
// brought up to date when it is opened. A database made before versions
// were recorded holds none and counts as version 0.
inline constexpr int Version = 7;
inline constexpr char VersionTextHash[] = "287306dd5078271f2cacc76de2efea77f79d206e4a1ee556297c6aba0164ae7f";

// The SHA-256 (hex) of the schema files as the program holds them: order.txt
// and each file it lists, by name and text.
QString textHash();

// The version the database records: SQLite's user_version, the row of
// tblSchemaVersion on PostgreSQL; 0 where it records none.
int storedVersion(DbConnection& db);
// Records this program's Version, inside the transaction that made the
// schema or brought it up to date.
void storeVersion(DbConnection& db);

struct Opening {
    int found = 0;            // the version the database recorded, read again under the lock where it took it
    bool rewritten = false;   // this opening brought it up to date
    QString refusal;          // why this program cannot open it; empty when it can
};

// Brings an account-year database just opened up to this version, before
// anything reads it; every opening of one calls it. A database of this
// version costs one read. One of an earlier version is rewritten in one
// transaction under the lock every writer takes (SQLite's immediate
// transaction; on PostgreSQL the ledger's table lock and the totals' lock),
// where its version is read again, so of two workstations opening it at
// once the second finds it done. Throws DbError when the rewrite fails;
// the database is then as it was.
Opening bringUpToDate(DbConnection& db);

// What the user reads when opening refuses a database.
QString laterVersionText(int found);
QString tablesDifferText(const QStringList& tables);
// A rewrite that failed, with the database's message.
QString notBroughtUpToDateText(const QString& why);

// The program's schema objects in the database, each by kind and name in
// lower case ("table tblpartybalance", "index ix_partybalance_date",
// "view ledgerlink", "trigger trpartytotals_insert on tblpartybalance",
// "function partytotalsapply()", "options tblpartytotals") with its
// definition as the database gives it back, blanks and comments aside. Two
// databases made by the same schema give the same.
QMap<QString, QString> objects(DbConnection& db);

} // namespace Schema
