#pragma once
// Opening balances: an account's opening row ("JV" number 0, "OPENING
// BALANCE") given to an account that has none, and the opening row of an
// account changed. Both writes go through the ledger's opening-row writers
// (vouchers/Postings.h), which keep one opening row per account.

#include "core/data/DbConnection.h"
#include "core/data/Money.h"
#include "vouchers/Postings.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace OpeningBalances {

// The names of the accounts that have an opening row, one line per account, by name.
QStringList AccountsWithOpeningRow(DbConnection& db = DbConnection::shared());

enum class Refusal {
    None,
    CodeNotFound,         // no account has the code
    WrongBalance,         // not a number of zero or more
    AmountTooLarge,
    ClosingDateMissing,
    DateMissing,
    DateClosed,           // before the closing date; the closing date itself is open
    AlreadyOpen,          // the account has an opening row already
    ChangedElsewhere,     // the opening row changed since it was picked
};

// Gives the account its opening row, dated `date`, with the balance typed
// (rounded half to even to two decimals) on its side and the account's
// stored name, stamped. The checks and the insert run in one transaction
// under the write lock. Throws DbError on a database failure, nothing written.
Refusal SaveOpeningBalance(const QString& code, const QDate& date, const QString& balanceText, Side side,
                           const Stamp& stamp, DbConnection& db = DbConnection::shared());

// Changes the account's opening row as it was picked (`picked`; none when the
// account had no row then, and one is written): its date, and its amount
// and side, the stored amount while the balance box still shows it
// (`balanceText` equal to Accounts::ShownBalance of the picked row). Refused
// when the row changed since it was picked. The row written carries the stamp.
Refusal ModifyOpeningBalance(const QString& code, const std::optional<OpeningRow>& picked, const QDate& date,
                             const QString& balanceText, Side side, const Stamp& stamp,
                             DbConnection& db = DbConnection::shared());

} // namespace OpeningBalances
