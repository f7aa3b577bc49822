#pragma once
// The modification of an account: the account as the window loads it, and
// Modify, which checks the entries and carries a new code and name through
// the ledger, the debit/credit account list and the service entries before
// it writes the account's opening row.
//
// Modify is one transaction under the write lock, taken before any check
// that reads the database: the duplicates, the closing date and the
// comparison with what was loaded are tested where nothing can change them
// before the writes, and a failure anywhere leaves every table as it was.
// The copies of the code and name in the voucher work table and in the
// hotel, vehicle and stock-issue records are not followed.

#include "accounts/ChartOfAccounts.h"
#include "core/data/DbConnection.h"
#include "core/data/Money.h"
#include "vouchers/Postings.h"

#include <QDate>
#include <QString>
#include <optional>

namespace Accounts {

// An account and its opening row as they stood when the window loaded them.
struct LoadedAccount {
    QString code;
    QString name;
    QString address;
    QString phone;
    QString fax;
    QString email;
    QString description;
    QString careOf;
    QString currency;
    qint64 paymentTerm = 0;
    qint64 creditLimit = 0;
    QVariantList stored;                 // the account row's columns as read
    std::optional<OpeningRow> opening;   // "JV" number 0, if it has one
};

// The account with this name (trimmed, any case) and its opening row;
// nothing when no account has the name.
std::optional<LoadedAccount> LoadAccountByName(const QString& name, DbConnection& db = DbConnection::shared());

// The balance box's text for an opening row: its amount as stored, in plain
// notation ("1250.5", "0").
QString ShownBalance(const OpeningRow& row);

// A balance typed into a balance box: rounded half to even to two decimals
// in one exact step; nothing when the text is not a number of zero or more.
std::optional<Money> TypedBalance(const QString& text);

// What the window hands to Modify: the boxes as they stand.
struct AccountChange : AccountDetails {
    QString paymentTerm;     // digits; blank is 0
    QString creditLimit;
    QString balanceText;     // the balance box
};

// Why Modify wrote nothing, in the order the checks run.
enum class ModifyRefusal {
    None,
    Protected,            // 19-10-001, 20-10-001 and 20-10-002 are not modified
    NoAccount,            // no account is shown
    NameMissing,
    BalanceMissing,
    CodeMissing,
    WrongBalance,
    AmountTooLarge,
    WrongPaymentTerm,
    WrongCreditLimit,
    ChangedElsewhere,     // the account or its opening row changed since the load
    CodeExists,
    NameExists,
    ClosingDateMissing,
    DateMissing,
    DateClosed,           // before the closing date; the closing date itself is open
};

struct ModifyResult {
    ModifyRefusal refusal = ModifyRefusal::None;
    int postings = 0;          // postings of the old code rewritten
    int listRows = 0;          // rows of the debit/credit account list
    int serviceRows = 0;       // service entries rewritten (one however many of its pairs)
    bool openingInserted = false;
};

// Modifies the loaded account (nothing loaded: NoAccount). In one
// transaction, under the write lock: the checks, then every posting of the
// old code takes the new code and trimmed name, the account row its new
// values (user: the stamp's), the debit/credit account list and the
// service entries (receivable, payable and income pairs, each where its
// code is the old one) the new code (and name), and the opening row its
// date, amount and side. An account without an opening row gets one only
// when a balance is typed; with the balance and the date left empty it is
// changed without one, and no date is checked; it carries the stamp. The amount is the stored one
// while the balance box still shows it, else the typed balance. Throws
// DbError, with nothing written, on a database failure.
ModifyResult ModifyAccount(const std::optional<LoadedAccount>& loaded, const AccountChange& change,
                           const Stamp& stamp, DbConnection& db = DbConnection::shared());

} // namespace Accounts
