#pragma once
// The ledger's contract: every posting of every subsystem is one row of
// tblPartyBalance, and every writer goes through the row families below.
//
//  - voucher line: a line of a journal, cash or bank voucher;
//  - cash row: the balancing row of a "CP" or "CR" voucher on the cash
//    account (a credit of the total debit, or a debit of the total credit);
//  - opening row: an account's opening balance, "JV" number 0, at most one
//    per account;
//  - service line: a line of the "OS" voucher of a service entry
//    (services/ServiceEntries.h), carrying the entry's record number and
//    care-of name.
//
// On every row PartyBalance = PartyDR - PartyCR and one of PartyDR and
// PartyCR is 0: a writer takes a non-negative amount and its side. Voucher
// number 0 belongs to opening rows; the voucher-line and cash-row writers
// refuse it (and the database refuses it on any other row).
//
// Amounts are summed in 64-bit integers of ten-thousandths, by the database
// (an account's balance and turnover, a voucher's totals) and here. A typed
// amount (a voucher line, an opening balance) is at most LargestAmount, what
// an amount box of eleven characters lets a user type, and a voucher's
// totals are added with overflow checks, so no voucher total wraps round.
// An account's sums could pass the 64-bit range only after more than 9,223
// postings each at that largest amount: a turnover above 922 trillion on one
// account in one account year.
//
// Rows carry the user and the entry date of the Stamp their writer is given.
// Values are bound; database errors reach the caller as DbError.

#include "core/data/DbConnection.h"
#include "core/data/Money.h"
#include "core/data/Stamp.h"

#include <QDate>
#include <QString>
#include <optional>

namespace VoucherTypes {
inline const QString Journal = QStringLiteral("JV");
inline const QString CashPaid = QStringLiteral("CP");
inline const QString CashReceived = QStringLiteral("CR");
inline const QString BankPaid = QStringLiteral("BP");
inline const QString BankReceived = QStringLiteral("BR");
inline const QString Invoice = QStringLiteral("IV");
inline const QString OtherServices = QStringLiteral("OS");
inline const QString StockIssue = QStringLiteral("SI");
} // namespace VoucherTypes

namespace Postings {
// The narration of opening rows and of cash rows.
inline const QString OpeningDesc = QStringLiteral("OPENING BALANCE");
inline const QString CashDesc = QStringLiteral("CASH IN HAND");
// The name of the cash account (its code is Accounts::CashInHandCode).
inline const QString CashName = QStringLiteral("CASH IN HAND");
// The voucher number of opening rows.
inline constexpr qint64 OpeningVoucherNo = 0;
// The largest voucher number: the ledger keeps numbers in a 32-bit whole
// number on both engines.
inline constexpr qint64 LargestVoucherNo = 2147483647;
// The largest typed amount: eleven digits before the point, what an amount
// box of eleven characters takes.
inline constexpr Money LargestAmount = Money::fromRaw(100'000'000'000LL * Money::Unit - 1);
inline const QString AmountTooLarge = QStringLiteral("Amount is too large, please enter correct amount");
inline const QString NumberTooLarge = QStringLiteral("Voucher # is too large, please enter correct voucher #");
} // namespace Postings

// The side of an amount.
enum class Side { DR, CR };
// "DR" or "CR".
QString sideText(Side side);
// The side a text names ("DR", "CR"); nothing for any other text.
std::optional<Side> sideFromText(const QString& text);

// A voucher: the rows with equal VoucherType, VoucherNo and VDate.
struct VoucherKey {
    QString type;
    qint64 number = 0;
    QDate date;

    // The condition that selects the voucher's rows, and its values in order.
    static QString where() { return QStringLiteral("VoucherType = ? AND VoucherNo = ? AND VDate = ?"); }
    Params params() const;
    bool operator==(const VoucherKey& o) const = default;
};

// The amounts of a row for an amount on a side: debit, credit and the
// signed balance (debit positive, credit negative).
struct RowAmounts {
    Money dr;
    Money cr;
    Money balance;
    static RowAmounts of(Money amount, Side side);
};

// A line of a voucher as the voucher window hands it over. An invoice
// number or search tag left null is written as empty text.
struct PostingLine {
    QString partyCode;
    QString partyName;
    Money amount;          // not negative; the side gives the sign
    Side side = Side::DR;
    QString desc{};        // narration
    QString invoiceNo{};
    QString searchDesc{};
};

// A row the ledger's rules forbid: voucher number 0 outside the opening
// path, a negative amount, a cash row of another type, a second opening row.
// A DbError, so the handler that shows database errors shows it.
class PostingRefused : public DbError {
public:
    using DbError::DbError;
};

// The account already has an opening row.
class OpeningExists : public PostingRefused {
public:
    using PostingRefused::PostingRefused;
};

// Inserts a voucher line; returns its SrNo. Refuses a voucher number below
// 1 or above LargestVoucherNo, an empty voucher type, and an amount that is
// negative or above LargestAmount.
qint64 InsertVoucherLine(const VoucherKey& voucher, const PostingLine& line, const Stamp& stamp,
                         DbConnection& db = DbConnection::shared());

// Inserts a voucher's lines and, where a total is given, its cash row
// after them (as InsertCashRow writes it), a few statements for the lot, in
// the order given; returns the rows written. Refuses what
// InsertVoucherLine and InsertCashRow refuse, before writing any row.
int InsertVoucherLines(const VoucherKey& voucher, const QList<PostingLine>& lines, std::optional<Money> cashTotal,
                       const Stamp& stamp, DbConnection& db = DbConnection::shared());

// Inserts the cash row of a "CP" voucher (a credit of its total debit) or a
// "CR" voucher (a debit of its total credit) on "19-10-001" "CASH IN HAND",
// narration "CASH IN HAND", empty invoice number and search tag; returns
// its SrNo. Refuses other types, number below 1 or above LargestVoucherNo
// and a negative total.
qint64 InsertCashRow(const VoucherKey& voucher, Money total, const Stamp& stamp,
                     DbConnection& db = DbConnection::shared());

// Inserts an account's opening row: "JV" number 0 dated `date`, narration
// "OPENING BALANCE", the amount on its side (0 still writes a row). The
// care-of name is written only when given (account creation); the invoice
// number, search tag and record number stay null. Returns its SrNo. Refuses
// a negative amount or one above LargestAmount, and an account that already
// has an opening row (OpeningExists), also when another workstation has
// just written one: the database keeps one opening row per account.
qint64 InsertOpeningRow(const QString& partyCode, const QString& partyName, const QDate& date, Money amount,
                        Side side, const Stamp& stamp, const std::optional<QString>& careOf = std::nullopt,
                        DbConnection& db = DbConnection::shared());

// Recorded lines: the postings of a register that numbers its own
// records (stock issues "SI"): voucher lines that also carry the record's
// number (RecordNo) and a care-of name, found and removed by voucher type
// and number alone, whatever their date.

namespace StockPostings {
// The account every stock issue credits.
inline const QString ExpenseCode = QStringLiteral("20-10-002");
inline const QString ExpenseName = QStringLiteral("STOCK EXPENSE ACCOUNT");
} // namespace StockPostings

// A recorded line as it stands in the ledger.
struct RecordedLine {
    qint64 srNo = 0;
    QString partyCode;
    Money dr;
    Money cr;
    QString careOf;
};

// Inserts a voucher line with its record number and care-of name; returns
// its SrNo. Refuses what InsertVoucherLine refuses.
qint64 InsertRecordedLine(const VoucherKey& voucher, const PostingLine& line, qint64 recordNo,
                          const QString& careOf, const Stamp& stamp, DbConnection& db = DbConnection::shared());

// The lines of a voucher type and number, in the order they were written.
QList<RecordedLine> RecordedLinesOf(const QString& type, qint64 number, DbConnection& db = DbConnection::shared());

// Removes the lines of a voucher type and number; returns how many.
int DeleteRecordedLines(const QString& type, qint64 number, DbConnection& db = DbConnection::shared());

// The SrNo of an account's opening row, if it has one.
std::optional<qint64> OpeningRowOf(const QString& partyCode, DbConnection& db = DbConnection::shared());

// An account's opening row as stored.
struct OpeningRow {
    qint64 srNo = 0;
    QString partyCode;
    QString partyName;
    QDate date;
    Money dr;
    Money cr;
    // Every stored column, in a fixed order: a window that shows the row
    // compares it before it writes, to find a change made elsewhere since.
    QVariantList stored;

    // What the account windows show of it: the debit when above 0, else the
    // credit when above 0, else 0 on the debit side; the amount as stored.
    Side shownSide() const;
    Money shownAmount() const;
};

// The account's opening row ("JV" number 0), if it has one. With
// `forUpdate` the row stays locked against other writers until the
// transaction ends (PostgreSQL; SQLite's write transaction already keeps it).
std::optional<OpeningRow> ReadOpeningRow(const QString& partyCode, DbConnection& db = DbConnection::shared(),
                                         bool forUpdate = false);

// Rewrites the account's opening row: its date, the amount on its side, the
// user and the entry date of the stamp. Its type, number, name, narration and
// care-of name stay as they are. Returns false when the account has no
// opening row. Refuses a negative amount or one above LargestAmount.
bool RewriteOpeningRow(const QString& partyCode, const QDate& date, Money amount, Side side, const Stamp& stamp,
                       DbConnection& db = DbConnection::shared());

// Carries an account's new code and name to every posting of its old code,
// the opening row included; returns the number of rows changed. Part of the
// account modification's one transaction (accounts/AccountModification.h).
// The monthly totals follow: on SQLite moved here in bulk, with the totals'
// update triggers set aside for the one update; on PostgreSQL by the
// trigger, which takes the whole statement at once.
int RenameAccountPostings(const QString& oldCode, const QString& newCode, const QString& newName,
                          DbConnection& db = DbConnection::shared());

// An account's balance: the sum of PartyBalance over its rows.
struct LedgerBalance {
    Money total;               // signed: zero or more is a debit balance
    bool hasPostings = false;  // false when the account has no row at all

    Money amount() const { return total.abs(); }
    Side side() const { return total.isNegative() ? Side::CR : Side::DR; }
    QString sideText() const { return ::sideText(side()); }
    // The magnitude and the side: "500 CR", "0 DR", "1500.5 DR".
    QString shown() const;
    // The same with the magnitude rounded half to even to `decimals`.
    QString shown(int decimals) const;
};

// The balance of an account over all its rows, or over the rows dated
// before `before` when that is a valid date. Read from the monthly totals
// (db/totals.sql) and at most half a month of postings: the same figure as
// the sum of the rows, at a cost that does not grow with the ledger.
LedgerBalance AccountBalance(const QString& partyCode, const QDate& before = {},
                       DbConnection& db = DbConnection::shared());

// The balance of the cash account: all rows, or those dated before `before`.
// The voucher window keeps its magnitude and side as the cash in hand.
LedgerBalance ReadCashInHand(const QDate& before = {}, DbConnection& db = DbConnection::shared());

// Service lines: the postings of a service entry ("OS" vouchers).
// A service line is found by its SrNo together with the voucher and record
// number it was written under, so two lines of one entry on the same
// account are never taken for each other.

// Inserts a line of a service entry's voucher with the entry's record
// number and care-of name; returns its SrNo. Refuses a type other than
// "OS", a voucher or record number below 1 and an amount that is negative
// or above LargestAmount.
qint64 InsertServiceLine(const VoucherKey& voucher, qint64 recordNo, const PostingLine& line, const QString& careOf,
                         const Stamp& stamp, DbConnection& db = DbConnection::shared());

// Rewrites the service line `srNo` of the stored voucher and record number:
// its date becomes `date`, and its invoice number, account, amounts,
// narration those of the line, its user and entry date the stamp's. Its voucher and record
// number and its care-of name stay as they are. False when the stored
// voucher holds no such line.
bool RewriteServiceLine(qint64 srNo, const VoucherKey& stored, qint64 recordNo, const QDate& date,
                        const PostingLine& line, const Stamp& stamp, DbConnection& db = DbConnection::shared());

// Deletes the service line `srNo` of the stored voucher and record number;
// false when there is no such line.
bool DeleteServiceLine(qint64 srNo, const VoucherKey& stored, qint64 recordNo,
                       DbConnection& db = DbConnection::shared());
