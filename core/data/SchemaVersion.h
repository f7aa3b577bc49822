#pragma once
// The version of the schema of db/, kept in every account-year database, and
// what opening a database of another version does. A database of an earlier
// version has its views, triggers, indexes and (on PostgreSQL) trigger
// functions and table settings, none of which holds data, made this
// version's; one whose tables differ is refused, as is one of a later
// version. The database's own `UpdateStatus` stamp is no part of this.

#include "core/data/DbConnection.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <iterator>
#include <span>

namespace Schema {

// Every version the schema of db/ has had, each with the hash of its
// statements (textHash: comments and blanks aside). A change to what db/
// makes adds an entry of its own, and that raises the version; a recorded
// entry never changes, since databases of that version exist. tst_schemaversion
// holds the newest entry to the texts of db/ and each version whose texts
// tests/data keeps (schema-vN) to its entry, so a change that leaves the
// version as it was fails whatever recorded value it rewrites.
struct Recorded {
    int version;
    const char* textHash;
};
// (Versions 1 and 2 make the same: version 2 changed how the program
// applies the files, not the files.)
inline constexpr Recorded History[] = {
    {1, "bbd4acb511f5798c932be289c4de886fc8918752ce010287bce1345fdb9e9b22"},
    {2, "bbd4acb511f5798c932be289c4de886fc8918752ce010287bce1345fdb9e9b22"},
    {3, "1ae7b863959e305db84466e999f53e2125b72dd35236cbfaebabe6d6559b3c0a"},
    {4, "a2cea6ea4deb6fb33204e8e817f3a68ba6cb93ce27f83945392e1e0c341c9000"},
    {5, "3da7dbd06c2cd65240a056f0f4d18adf61ac472a9ea9e7f40870eaa1c181c8dc"},
    {6, "bc328b966ad8db4319cf9a8269dccdb245560723d3e1196b13b5ef751581cd52"},
    {7, "4aeb1a65abe2cdabe5d6c1784896e2be4ce371569a2e6a555724957281fd42d0"},
    {8, "c966d17a78bb4f1d9814ffccc432da2cc1e19aea70e4aea46d89f9448f0e2244"},
};
// What each version's files made that those of the version before did
// not ('+') and what they no longer made ('-'), each by its key in
// objects(), on one engine ("sqlite", "postgres") or on both (nullptr);
// version 1's against the builds before versions were recorded.
// tst_schemaversion holds the record to the files tests/data keeps and
// prints the entries a new version needs.
struct MadeChange {
    int version;
    char change;
    const char* engine;
    const char* key;
};
// The record, oldest first (SchemaMadeByVersion.cpp).
std::span<const MadeChange> madeChanges();
// The keys of the objects the given version made on the engine, from
// those this version makes and the record: an object of a year that its
// own version made is the program's, anything else was added outside it.
QSet<QString> madeBy(int version, Engine engine, const QSet<QString>& madeByThisVersion);

// The version of the schema files of db/: the newest recorded. A database
// made before versions were recorded holds none and counts as version 0.
inline constexpr int Version = std::end(History)[-1].version;

// The SHA-256 (hex) of the schema files as the program holds them: each
// file order.txt lists, by name and statements, with comments left out and
// blanks run together, so a comment's edit is no change.
QString textHash();
// The same of the schema files kept in a folder (tests/data/schema-vN).
QString textHashOf(const QString& folder);

// The version the database records: SQLite's user_version, the row of
// tblSchemaVersion on PostgreSQL; 0 where it records none.
int storedVersion(DbConnection& db);
// Records this program's Version, inside the transaction that made the
// schema or brought it up to date.
void storeVersion(DbConnection& db);

// A change to db/ that making the views, triggers and indexes again cannot
// carry to a database made before it (a column added to a table, a row every
// year needs): a step of the version that brought it, run for a database of
// an earlier version, in order, in the upgrade's transaction under its lock
// and before the rewrite, which then finds the tables as this version makes
// them. Each step has a test from a database of the version before.
struct Step {
    int version;
    void (*run)(DbConnection& db);
};
// The steps of db/'s versions, oldest first (SchemaSteps.cpp).
std::span<const Step> steps();

struct Opening {
    int found = 0;            // the version the database recorded, read again under the lock where it took it
    bool rewritten = false;   // this opening brought it up to date
    QString refusal;          // why this program cannot open it; empty when it can
    // What had been added to the year outside the program and no longer
    // fits it after the rewrite, removed by it ("view MonthlyRent").
    QStringList removed;
};

struct OpeningOptions {
    // Told, with the words to show, while the opening waits for another
    // workstation that holds the books (bringing the year up to date, as a
    // rule); about every quarter second, on the caller's thread. Where that
    // workstation stopped before the year was up to date, this one then
    // brings it up to date and says so (UpgradingText).
    std::function<void(const QString& words)> waiting;
    // Steps added to the program's, each run after the program's steps of
    // its version: a test's, which must never stand in for the real ones.
    std::span<const Step> addedSteps;
};

// How long an opening that must bring the year up to date waits for
// another workstation doing so: an upgrade of the largest year takes a
// minute or more on a busy server.
inline constexpr int UpgradeWaitMs = 15 * 60 * 1000;

// Brings an account-year database just opened up to this version, before
// anything reads it; every opening of one calls it. A database of this
// version costs one read. One of an earlier version is brought up to date
// in one transaction under the lock every writer takes (SQLite's immediate
// transaction; on PostgreSQL the ledger's table lock and the totals'
// lock), where its version is read again, so of two workstations opening it
// at once the second waits and finds it done. Its steps run first, then its
// views, triggers, indexes and (on PostgreSQL) trigger functions and table
// settings are made this version's. Only the program's own objects are
// compared and rewritten: a table, view, index or trigger added outside
// the program is kept, or removed and named in Opening::removed where it
// no longer fits; where one stands in the way, the opening is refused
// naming it. Throws DbError when the upgrade fails; the database is then as
// it was.
Opening bringUpToDate(DbConnection& db, const OpeningOptions& options = {});

// As bringUpToDate, on a connection of its own opened like `db`, on a
// thread of its own, so that the caller's thread keeps its window painted:
// `options.waiting` is told on the caller's thread, about every quarter
// second while it works or waits, once it has run past a moment, what it
// is doing (UpgradingText, WaitingForUpgradeText). A database of this
// version costs one read on `db` and no thread.
Opening bringUpToDateBeside(DbConnection& db, const OpeningOptions& options);

// What an opening that brings the year up to date tells once it takes
// more than a moment.
inline const QString UpgradingText =
    QStringLiteral("Bringing this account year up to date for this version of Korvant. On a large year this takes "
                   "a minute or so; please wait.");
// What an opening waiting for another workstation's upgrade tells.
inline const QString WaitingForUpgradeText =
    QStringLiteral("This account year is being brought up to date on another workstation. Korvant opens it as "
                   "soon as that is done; please wait.");
// What the user reads when an upgrade removed objects added by hand.
QString removedText(const QStringList& removed);

// What the user reads when opening refuses a database.
QString laterVersionText(int found);
QString tablesDifferText(const QStringList& tables);
// A rewrite that failed, with the database's message.
QString notBroughtUpToDateText(const QString& why);

// Statements of db/ that bringing a year up to date has no place for
// (neither a table nor its first rows, nor an object it makes again);
// tst_schemaversion holds this empty on both engines.
QStringList unplacedStatements(Engine engine);

// The schema objects in the database, the program's and any other, each by kind and name in
// lower case ("table tblpartybalance", "index ix_partybalance_date",
// "view ledgerlink", "trigger trpartytotals_insert on tblpartybalance",
// "function partytotalsapply()", "options tblpartytotals") with its
// definition as the database gives it back, blanks and comments aside. Two
// databases made by the same schema give the same.
QMap<QString, QString> objects(DbConnection& db);

} // namespace Schema
