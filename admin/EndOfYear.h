#pragma once
// End-of-year processing and the removal of data after a date: the two runs
// that rewrite the ledger wholesale. No widgets and no messages.
//
// Each run is one transaction that holds the ledger's write lock from its
// first read to its commit (SQLite: an immediate transaction; PostgreSQL:
// the numbering locks of every voucher series whose save checks the
// closing date or finds its lines gone, then EXCLUSIVE locks on
// tblOtherServices, tblPartyBalance and tblClosingDate, in the order the
// other writers touch them). A voucher, service entry, stock issue or
// opening balance saved meanwhile waits, then reads the new closing date;
// nothing is deleted that was not carried. Either all of a run stands or
// none of it.

#include "core/data/DbConnection.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace EndOfYearText {
inline const QString Completed = QStringLiteral("End year processing has been completed sucessfully.");
// Followed by the database's own message.
inline const QString Failed =
    QStringLiteral("End year processing has not completed because of a database error, nothing has changed:\n");
inline const QString RemovalFailed =
    QStringLiteral("Removal of data has not completed because of a database error, nothing has changed:\n");
// The account's code, name and the opening row's date.
inline const QString OpeningAfterDate =
    QStringLiteral("The opening balance of %1 %2 is dated %3, after the end year date, so nothing has been "
                   "processed. Please correct the date of this opening balance first");
// The account's code and name.
inline const QString BalanceTooLarge =
    QStringLiteral("The balance of %1 %2 up to this date is too large for an opening balance, so nothing has "
                   "been processed");
} // namespace EndOfYearText

namespace EndOfYear {

// Told after each stage of a run: the stage just done and how many there are.
using Progress = std::function<void(int done, int stages)>;

struct Result {
    enum class Refusal { None, OpeningAfterDate, BalanceTooLarge };
    Refusal refusal = Refusal::None;
    // The account a refusal names.
    QString partyCode;
    QString partyName;
    QDate openingDate;
    // What a run did.
    int accountsCarried = 0;        // opening rows written or rewritten
    int openingRowsInserted = 0;
    qint64 postingsDeleted = 0;
    qint64 entriesDeleted = 0;
    std::optional<qint64> lastSrNo;  // the highest serial number deleted
};

// The message of a refusal.
QString RefusalText(const Result& r);

// Folds every account's rows dated on or before `upTo` (its opening row, the
// "JV" row numbered 0, among them) into its one opening row dated `upTo`:
// an existing row keeps its serial number, name, user, entry date and
// care-of name; an account without one gets a row named as in the chart,
// with `userName` and `today`. Every such account is carried, a zero
// balance too. Then every other row and every service entry dated on or
// before `upTo` is deleted, and `upTo` becomes the closing date (inserted
// when none is stored). Refused before any write when an account with rows
// up to the date has its opening row dated after it, or when a balance
// would exceed the largest amount a ledger line takes. Throws DbError,
// nothing changed.
Result CloseYear(const QDate& upTo, const QString& userName, const QDate& today, const Progress& progress = {},
                 DbConnection& db = DbConnection::shared());

// Deletes every posting (opening rows included) and every service entry
// dated after `after`; the closing date is neither read nor changed.
// Throws DbError, nothing changed.
Result RemoveDataAfter(const QDate& after, const Progress& progress = {}, DbConnection& db = DbConnection::shared());

} // namespace EndOfYear
