#pragma once
// The rules of the voucher window, apart from its controls: the titles and
// type lists of the voucher kinds, the cash figures, the loading of a saved
// voucher into the work table, and the save and delete of a voucher.
//
// A save or a delete runs in one transaction that first takes the voucher
// numbering lock of its type (SQLite: the write lock of an immediate
// transaction; PostgreSQL: a transaction lock per voucher type), so the
// number a new voucher receives, the duplicate test and the writes see the
// ledger as no other workstation can change it meanwhile. A refusal writes
// nothing; a database error rolls everything back and reaches the caller.
//
// A modify or a delete acts only on the voucher as it was loaded: the load
// keeps every column of every row of the voucher, and the save or delete,
// under its lock, refuses when the stored rows are not exactly those, so a
// change made meanwhile by another workstation or by any other writer of the
// ledger is never overwritten or lost.

#include "core/data/DbConnection.h"
#include "core/data/Money.h"
#include "vouchers/Postings.h"
#include "vouchers/WorkTable.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace VoucherText {
// Preparation and closing
inline const QString EntryCaption = QStringLiteral("JOURNAL VOUCHER");
inline const QString ModifyCaption = QStringLiteral("MODIFY VOUCHER");
inline const QString ShortCaption = QStringLiteral("ENTER VOUCHER");
inline const QString GridHint = QStringLiteral("SELECT AND DOUBLE CLICK TO MODIFY ANY ENTRY");
inline const QString CloseQuestion = QStringLiteral("Are you sure you want to close this voucher");
// Header fields and lines
inline const QString SelectSide = QStringLiteral("Select DR/CR, nothing accept others");
inline const QString NumberMissing = QStringLiteral("Voucher # is missing, please enter voucher #");
inline const QString PartyMissing = QStringLiteral("Party name is missing, please select party name");
inline const QString PartyCodeNotFound = QStringLiteral("Party Code not found, please select correct party name");
inline const QString AmountMissing = QStringLiteral("Amount is missing, please enter amount");
inline const QString CashIsOtherSide =
    QStringLiteral("Cash in hand is the other side of this voucher, please select another party");
inline const QString LineAdded = QStringLiteral("Party has Debited/Credited successfully");
inline const QString LineChanged = QStringLiteral("Party has modified successfully");
inline const QString LineRemoved = QStringLiteral("Party has deleted successfully");
inline const QString NoLineChosen =
    QStringLiteral("No entry is selected, nothing has changed. Please select the entry from the list");
// Loading
inline const QString ShowNumberMissing = QStringLiteral("Please enter voucher #, empty field doesn't show any voucher");
inline const QString TypeMissing = QStringLiteral("Voucher type is missing, please select voucher type");
inline const QString NotFound = QStringLiteral("No voucher # found, please enter correct voucher #");
inline const QString OpeningNumber =
    QStringLiteral("Voucher # 0 is kept for opening balances, please enter another voucher #");
// Save and delete
inline const QString NoEntry = QStringLiteral("No entry is till entered, so data can not be saved");
inline const QString Unbalanced = QStringLiteral("Debit and Credit amount are not same, please check your entry");
inline const QString Duplicate =
    QStringLiteral("Voucher # already exist, duplication is not allowed, please change the voucher #.");
inline const QString Saved = QStringLiteral("Voucher has saved successfully");
// Followed by the number the voucher was saved under.
inline const QString SavedUnder =
    QStringLiteral("Voucher has saved successfully\nVoucher # %1 has been taken on another workstation, "
                   "so this voucher is saved as voucher # %2");
inline const QString Modified = QStringLiteral("Voucher has modified successfully");
inline const QString DeleteQuestion = QStringLiteral("Are you sure you want to delete this voucher");
inline const QString Deleted = QStringLiteral("Voucher has deleted successfully");
inline const QString TotalTooLarge =
    QStringLiteral("Voucher total is too large, please divide the entries into more vouchers");
inline const QString ChangedElsewhere =
    QStringLiteral("This voucher has been changed on another workstation, nothing is saved. "
                   "Please view the voucher again");
// An "OS" voucher is the postings of a service entry: its lines change with
// the entry, never on their own.
inline const QString ServiceVoucher =
    QStringLiteral("This voucher belongs to a ledger entry, please modify or delete it through MODIFY LEDGER ENTRIES.");
// An "SI" voucher is the postings of a stock issue: they change with the
// issue's row, or the issue report would show what the vehicle is no longer
// charged.
inline const QString StockIssueVoucher =
    QStringLiteral("This voucher belongs to a stock issue, please modify or delete it through MODIFY STOCK ISSUE.");
// Followed by the database's own message; nothing of the voucher is written.
inline const QString NotSaved = QStringLiteral("Voucher has not saved because of a database error:\n");
inline const QString NotDeleted = QStringLiteral("Voucher has not deleted because of a database error:\n");
// Search and print
inline const QString SaveBeforePrint = QStringLiteral("Voucher # is missing, please save the voucher then print.");
} // namespace VoucherText

namespace Vouchers {

// The title of a voucher type in the voucher window ("JOURNAL VOUCHER", ...);
// empty for a type without a title of its own ("IV", "OS", ...).
QString TitleOf(const QString& type);
// The type list an ENTER VOUCHER item gives the window, by the type it sets:
// "JV": JV, IV; "CP": CP; "CR": CR; "BP": BP, JV; "BR": BR, JV.
QStringList EntryTypeList(const QString& type);
// "CP" and "CR": the save adds the balancing cash row.
bool IsCashVoucher(const QString& type);
// "JV", "BP" and "BR": the save refuses unequal debit and credit totals.
bool MustBalance(const QString& type);
// The side a cash voucher's lines must take ("DR" for "CP", "CR" for
// "CR"); nothing for other types.
std::optional<Side> ForcedSide(const QString& type);

// A signed cash balance (debit positive) as the window shows it: the
// magnitude rounded half to even to `decimals`, a blank and the side
// ("1500.5 DR", "150 CR", "0 DR").
QString CashShown(Money signedBalance, int decimals);
// The cash in hand after a voucher: the signed balance before it, less the
// lines' net debit of a "CP" voucher, plus the net credit of a "CR"
// voucher (their cash rows). Other types leave the cash as it was. Nothing
// when the figure passes the range of an amount.
std::optional<Money> CashAfter(Money signedBefore, const QString& type, const WorkTotals& totals);

// The voucher types found in the postings, ordered.
QStringList TypesInLedger(DbConnection& db = DbConnection::shared());
// The search tags found in the postings, ordered, empty ones left out.
QStringList SearchDescriptions(DbConnection& db = DbConnection::shared());

// The vouchers posted in a period, both ends included, as the search grid
// lists them: one row (VoucherNo, VoucherType, VDate) per distinct number,
// type and date, every posting family counted (opening rows "JV" 0, other
// services, stock issues), ordered by number, then type and date. A period
// that starts after it ends holds none.
Rows VouchersInPeriod(const QDate& from, const QDate& to, DbConnection& db = DbConnection::shared());

// What a load for modification put into the work table.
struct Loaded {
    VoucherKey key;
    int lines = 0;
    std::optional<qint64> cashRowSrNo;   // the generated cash row of a "CP" or "CR" voucher
    // Every stored column of every row of the voucher, cash row included, by
    // SrNo, as the load read them.
    QList<QVariantList> rows;
};

// Replaces the work table's lines with the lines of a saved voucher, each in
// state "UPDATE" under its ledger SrNo: every row of the voucher except the
// generated cash row of a "CP" or "CR" voucher (its first row on the cash
// account on the cash side). Nothing when the voucher has no row (the work
// table is then empty). Voucher number 0, and a number beyond the largest,
// are never loaded. The rows are read once, under a share lock on
// PostgreSQL, so the work table and the kept rows agree.
std::optional<Loaded> LoadForModify(WorkTable& table, const VoucherKey& key);

// Whether a voucher with this key exists.
bool KeyTaken(const VoucherKey& key, DbConnection& db = DbConnection::shared());

enum class Refusal {
    None,
    NoLines,             // no line to save
    Unbalanced,          // totals differ ("JV", "BP", "BR"), or a cash voucher's lines net to the wrong side
    Duplicate,           // another voucher has the key
    OpeningNumber,       // voucher number 0
    ClosingDateMissing,  // no closing date stored
    DateClosed,          // a date on or before the closing date
    NotFound,            // the stored voucher is gone
    ChangedElsewhere,    // the stored voucher's rows are not the rows loaded
    NumberTooLarge,      // a voucher number beyond the largest the ledger holds
    AmountTooLarge,      // a line beyond the largest typed amount
    TotalTooLarge,       // the voucher's totals pass the range of an amount
    ServiceVoucher,      // an "OS" voucher, stored or as the new type: MODIFY LEDGER ENTRIES writes those
    StockIssueVoucher,   // an "SI" voucher, stored or as the new type: MODIFY STOCK ISSUE writes those
    PartyCodeNotFound,   // a line on a code that names no account, or on a group account
    CashIsOtherSide,     // a "CP" or "CR" line on the cash account, whose row the save writes itself
};
// The message of a refusal (empty for None).
QString RefusalText(Refusal r);

// The refusal of a voucher type whose lines belong to a record of another
// window ("OS" a service entry, "SI" a stock issue): the voucher window
// neither saves nor deletes them. None for the voucher window's own types.
Refusal OwnedTypeRefusal(const QString& type);

// Whether a line of a voucher of this type may post to the account of this
// code: None, PartyCodeNotFound when no account has the code or the code
// heads a group, CashIsOtherSide when a "CP" or "CR" line names the cash
// account. The voucher window asks it of every line it takes; the save asks
// it again of every line it writes.
Refusal LineAccountRefusal(const QString& type, const QString& code, DbConnection& db = DbConnection::shared());

// A save of the voucher in the work table.
struct SaveRequest {
    VoucherKey header;                    // the checked header on screen
    // NEW: the number the window proposed. When the header still holds it,
    // the voucher takes the next free number of its type at the save; a
    // number typed by hand is kept, and refused when its key is taken.
    qint64 proposedNumber = 0;
    // MODIFY: the voucher as it was loaded.
    std::optional<Loaded> stored;
};

struct SaveResult {
    Refusal refusal = Refusal::None;
    VoucherKey saved;                     // the key the voucher was written under
    bool renumbered = false;              // NEW: saved under another number than the header's
    int rowsWritten = 0;                  // inserted, rewritten and deleted rows
};

// Writes the voucher of the work table into the ledger and empties the
// work table, in one transaction: NEW (no stored voucher) inserts every
// shown line and, for "CP" and "CR", the cash row; MODIFY rewrites the
// loaded lines by SrNo, deletes the removed ones, inserts the added ones
// and rewrites (or adds) the cash row, every row under the header's key.
// A MODIFY is refused (ChangedElsewhere, nothing written, the work table
// kept) when any stored row of the voucher differs from the rows loaded.
// Every line written is refused as LineAccountRefusal refuses it, inside
// the transaction, so an account renamed meanwhile on another workstation
// is never posted to under its old code.
// Every row written carries the stamp's user and entry date.
SaveResult SaveVoucher(WorkTable& table, const SaveRequest& request, const Stamp& stamp);

// Deletes every row of a voucher loaded for modification, cash row
// included, in one transaction under the numbering lock. Refused for number
// 0, an "OS" or "SI" voucher, a date on or before the closing date, a voucher that no
// longer exists, and one whose stored rows differ from the rows loaded.
SaveResult DeleteVoucher(const Loaded& loaded, DbConnection& db = DbConnection::shared());

// The closing-date rule of the voucher window for a date: None, or why the
// date is refused.
Refusal ClosingDateRefusal(const QDate& date, DbConnection& db = DbConnection::shared());

} // namespace Vouchers
