#pragma once
// The chart of accounts: account codes, their classes and ranges, the fixed
// accounts, and the creation of an account with its list row and opening
// posting.
//
// An account code is nine characters "##-##-###": two digits of class (the
// AccountClass), a hyphen, two digits of group, a hyphen and three digits of
// serial, as in 14-10-005. Codes compare as text; every range below is an
// inclusive text range, which orders correctly because every code has the
// same shape. A code whose serial is 000 heads its group (a group account):
// it is stored like any other but left out of the lists an account is picked
// from for posting or reporting.
//
// Every value reaches SQL as a bound parameter. Database errors are not
// caught here; they reach the calling handler.

#include "core/data/DbConnection.h"
#include "core/data/Lookups.h"
#include "core/data/Money.h"
#include "vouchers/Postings.h"

#include <QDate>
#include <QString>
#include <optional>

// The words of the account window "PARTY INFO" and of CreateAccount's refusals.
namespace PartyInfoText {
inline const QString Title = QStringLiteral("PARTY INFO");
inline const QString CodeMissing = QStringLiteral("Party Code is missing, Enter proper party code");
inline const QString NameMissing = QStringLiteral("Party name is missing, Blank name is not acceptable");
inline const QString BalanceMissing = QStringLiteral("Balance is missing, please enter balance amount");
inline const QString WrongBalance = QStringLiteral("Wrong balance, please enter correct balance amount");
inline const QString WrongPaymentTerm = QStringLiteral("Wrong payment term, please enter payment term in digits");
inline const QString WrongCreditLimit = QStringLiteral("Wrong credit limit, please enter credit limit in digits");
inline const QString CodeExists = QStringLiteral("Party Code already exist, Duplication is not allowed");
inline const QString NameExists = QStringLiteral("Party Name already exist, Duplication is not allowed");
inline const QString Added = QStringLiteral("Party Info. has added successfully");
// Followed by the database's own message; nothing of the account is written.
inline const QString NotAdded = QStringLiteral("Party Info. has not added because of a database error:\n");
} // namespace PartyInfoText

namespace Accounts {

inline constexpr int CodeLength = 9;
// The characters of a code that name its class and group: "14-10-".
inline constexpr int ClassGroupLength = 6;
// The serial of a group account.
inline const QString GroupSerial = QStringLiteral("000");

// Whether the text is a whole code: nine characters, digits in the seven
// digit positions and hyphens between. A mask box's text with a position
// left blank ("14-1_-001") is not.
bool IsCompleteCode(const QString& code);
// Whether the code heads a group (serial 000).
bool IsGroupAccount(const QString& code);
// The class of a code (14 for "14-10-005"); -1 when its first two
// characters are not digits.
int AccountClass(const QString& code);

// An inclusive range of codes.
struct CodeRange {
    QString from;
    QString to;
    bool contains(const QString& code) const { return code >= from && code <= to; }
};

namespace Ranges {
// Classes 10 to 12: the balance sheet summary.
inline const CodeRange BalanceSheetSummary{QStringLiteral("10-00-000"), QStringLiteral("12-99-999")};
// Classes 14 to 19: payable and receivable parties (the cash account among
// them); the balance sheet detail and the all-payables and all-receivables lists.
inline const CodeRange Parties{QStringLiteral("14-00-000"), QStringLiteral("19-99-999")};
// Every class from 10: the complete balance sheet.
inline const CodeRange CompleteBalanceSheet{QStringLiteral("10-00-000"), QStringLiteral("99-99-999")};
// Class 14: airlines and agents; the hotels are picked from it.
inline const CodeRange AirlinesAgents{QStringLiteral("14-00-000"), QStringLiteral("14-99-999")};
inline const CodeRange Hotels = AirlinesAgents;
// Classes 17 and 18: customers.
inline const CodeRange Customers{QStringLiteral("17-00-000"), QStringLiteral("18-99-999")};
// Class 20: income (the income row of the monthly profit-and-loss comparison).
inline const CodeRange Income{QStringLiteral("20-00-001"), QStringLiteral("20-99-999")};
// The income accounts listed one by one in the monthly income comparison.
inline const CodeRange IncomeAccounts{QStringLiteral("20-10-001"), QStringLiteral("20-99-999")};
// The net row of the monthly profit-and-loss comparison.
inline const CodeRange NetProfit{QStringLiteral("20-10-001"), QStringLiteral("99-99-999")};
// Class 21: expenses (the expense row of the monthly profit-and-loss comparison).
inline const CodeRange Expenses{QStringLiteral("21-00-001"), QStringLiteral("21-99-999")};
// The expense accounts listed one by one in the monthly expense comparison.
inline const CodeRange ExpenseAccounts{QStringLiteral("21-10-001"), QStringLiteral("21-99-999")};
// Group 21-11: the vehicles.
inline const CodeRange Vehicles{QStringLiteral("21-11-000"), QStringLiteral("21-11-999")};
} // namespace Ranges

// The accounts the program knows by code or by name.

// The cash account is Accounts::CashInHandCode (core/data/Lookups.h).
inline const QString CashInHandName = QStringLiteral("CASH IN HAND");
// Protected like the cash account; nothing else names it.
inline const QString SalesIncomeCode = QStringLiteral("20-10-001");
// Credited by every stock issue.
inline const QString StockExpenseCode = QStringLiteral("20-10-002");
inline const QString StockExpenseName = QStringLiteral("STOCK EXPENSE ACCOUNT");
// The income account of a stored service entry that names none.
inline const QString DefaultServiceIncomeCode = QStringLiteral("20-10-012");
// The income account proposed for a new service entry, found by this name.
inline const QString OtherServicesIncomeName = QStringLiteral("OTHER SERVICES INCOM");

// The three accounts the modification window leaves untouched.
bool IsProtectedAccount(const QString& code);

// The LIKE pattern of the class and group a code box shows so far: its first
// six characters and "%". Positions not yet typed show "_", the LIKE
// wildcard of one character, so "1_-__-" matches every code of classes 10 to 19.
QString ClassGroupPattern(const QString& maskText);
// The highest code of the class and group a code box shows so far; empty
// when no code matches.
QString LastCodeLike(const QString& maskText);

// Code and name of the accounts whose names contain the text (any case), by
// code. "%" and "_" in the text are LIKE wildcards; every other character,
// the apostrophe and the backslash included, stands for itself.
Rows AccountsNameLike(const QString& text);

// What both account windows take from their boxes: the account's values and
// its opening row's side and date. The texts are stored trimmed, the
// currency as typed.
struct AccountDetails {
    QString code;
    QString name;
    QString address;
    QString phone;
    QString fax;
    QString email;
    QString description;
    QString careOf;
    QString currency;
    Side side = Side::DR;
    QDate openingDate;
};

inline constexpr int PaymentTermDigits = 3;
inline constexpr int CreditLimitDigits = 10;

// The whole number of a payment-term or credit-limit box: digits once
// trimmed, blank meaning 0. Nothing for any other text (no key filter sees
// a text a program puts there) or more digits than the box takes.
std::optional<qint64> WholeNumberOf(const QString& text, int maxDigits);

struct NewAccount : AccountDetails {
    int paymentTerm = 0;
    qint64 creditLimit = 0;
    Money balance;           // the opening balance, zero or more, on its side
};

enum class Duplicate { None, Code, Name };

// Whether a stored account has this code, or else this name (trimmed, any
// case). The code is looked at first.
Duplicate FindDuplicate(const QString& code, const QString& name, DbConnection& db = DbConnection::shared());

// Why CreateAccount wrote nothing, in the order its checks run.
enum class CreateRefusal {
    None,
    CodeMissing,          // not a whole code
    NameMissing,          // a name blank once trimmed
    WrongBalance,         // a negative balance
    WrongPaymentTerm,     // beyond 0 to 999
    WrongCreditLimit,     // beyond 0 to 9,999,999,999
    CodeExists,
    NameExists,
    ClosingDateMissing,
    DateMissing,
    DateClosed,           // before the closing date; the closing date itself is open
};

// Writes the account, its row of the debit/credit account list and its
// opening row (voucher "JV" 0, "OPENING BALANCE", also for a balance of 0,
// with the care-of name) in one transaction: all three or none. The values
// are checked first, as the account window checks its boxes (a whole code,
// a name, a balance of zero or more, the payment term and credit limit its
// boxes take). The checks that decide it against what is stored (the
// duplicates, the closing date and the opening date) run inside that
// transaction, under the journal's numbering lock that the
// opening balances and the end of a year take, so a closing date committed
// meanwhile on another workstation is the one checked. The account and its
// opening row carry the stamp's user, the opening row its entry date.
// Returns the refusal (nothing written), CreateRefusal::None when written.
// Throws DbError, with nothing written, on any other database failure.
CreateRefusal CreateAccount(const NewAccount& account, const Stamp& stamp, DbConnection& db = DbConnection::shared());

// The message of a refusal, in the account window's words (empty for None).
QString CreateRefusalText(CreateRefusal r);

} // namespace Accounts
