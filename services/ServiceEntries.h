#pragma once
// Service entries (other services): a service bought from a payable account
// and sold to a receivable account. An entry is one row of tblOtherServices
// and the "OS" voucher of its postings (vouchers/Postings.h, service lines):
//
//   receivable line  debit  ServiceAmount   (written first)
//   payable line     credit AgentAmount     (second)
//   income line      the margin, credit when above 0, debit below; no line
//                    when the margin is 0 (third)
//
// The margin is the received amount less the paid amount, exactly, so the
// balances of an entry's lines always add up to 0.
//
// A save, a modification and a deletion each run in one transaction under
// the "OS" numbering lock (core/data/Numbering.h), which the voucher window
// takes for "OS" vouchers too: the entry's record number and voucher number
// are settled inside it, and the row and its lines are written whole or not
// at all. A modification or deletion acts on the entry as it was loaded: its
// row and lines must still be as loaded, each line is addressed by its SrNo.
//
// These are rules only: no widget, no message box. Values are bound;
// database errors reach the caller as DbError.

#include "core/data/DbConnection.h"
#include "core/data/Money.h"
#include "core/data/Stamp.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace ServiceText {
inline const QString EntryTitle = QStringLiteral("LEDGER ENTRIES");
inline const QString ModifyTitle = QStringLiteral("MODIFY LEDGER");
inline const QString EntryShortCaption = QStringLiteral("OTHER SERVICES");
inline const QString ModifyShortCaption = QStringLiteral("MODIFY OTHER SERVICES");
// The income account of every new entry, found by name.
inline const QString IncomeAccountName = QStringLiteral("OTHER SERVICES INCOM");
// The income account of a stored entry whose income code is empty.
inline const QString DefaultIncomeCode = QStringLiteral("20-10-012");
inline const QString Remarks = QStringLiteral("OK");

// Checks
inline const QString PartyCodeMissing = QStringLiteral("Party Code is missing, please enter party code.");
inline const QString AgentCodeMissing = QStringLiteral("Agent Code is missing, please enter agent code.");
inline const QString IncomeCodeMissing = QStringLiteral("Income Code is missing, please enter income code.");
// An account code that names no account, or a group account's.
inline const QString CodeNotFound = QStringLiteral("Party Code not found, please select correct party name");
inline const QString SameAccounts =
    QStringLiteral("Party code and agent code are same, system will not allow this entry.");
inline const QString Swapped = QStringLiteral(
    "Sorry, you can not modify this voucher, you will delete this voucher and enter a new one.");
inline const QString ReceivedOutOfRange =
    QStringLiteral("Receivable amount is out of range, please enter correct receivable amount.");
inline const QString PaidOutOfRange =
    QStringLiteral("Payable amount is out of range, please enter correct payable amount.");
inline const QString VoucherMissing = QStringLiteral("Voucher # is missing, please enter voucher #.");
inline const QString RecordMissing = QStringLiteral("Record # is missing, please select record #.");

// Writes
inline const QString Saved = QStringLiteral("Ledger Entry has saved successfully");
// Followed by the record and voucher numbers the entry was saved under.
inline const QString SavedUnder =
    QStringLiteral("Ledger Entry has saved successfully\nThe numbers shown have been taken on another "
                   "workstation, so this entry is saved as record # %1, voucher # %2");
inline const QString Modified = QStringLiteral("Ledger Entries has updated successfully");
inline const QString Deleted = QStringLiteral("Other Services voucher has deleted successfully");
inline const QString ChangedElsewhere =
    QStringLiteral("This entry has been changed on another workstation, nothing is saved. "
                   "Please load the entry again");
inline const QString LinesDisagree =
    QStringLiteral("The ledger lines of this entry do not agree with it, so it can not be modified. "
                   "Please delete the entry and enter it again");
// Followed by the database's own message; nothing of the entry is written.
inline const QString NotSaved = QStringLiteral("Ledger Entry has not saved because of a database error:\n");
inline const QString NotModified = QStringLiteral("Ledger Entries has not updated because of a database error:\n");
inline const QString NotDeleted =
    QStringLiteral("Other Services voucher has not deleted because of a database error:\n");
} // namespace ServiceText

// An entry as the windows hand it over. Accounts are given by code; the
// names written are the chart's names of those codes, read at the write.
struct ServiceEntry {
    qint64 recordNo = 0;
    qint64 voucherNo = 0;
    QString invoiceNo;
    QDate date;                 // ServiceDate, the VDate of its lines
    QString partyCode;          // receivable
    QString agentCode;          // payable
    QString incomeCode;
    QString service;            // the narration of every line
    Money serviceAmount;        // received
    Money agentAmount;          // paid
    QString careOf;
};

// The margin of an entry: received less paid, exactly. Rounding it to the
// rounding settings could only unbalance the voucher (whole amounts give a
// whole margin anyway), so it is never rounded.
Money ServiceMargin(Money received, Money paid);

// A stored entry as it was loaded for modification or deletion.
struct LoadedEntry {
    ServiceEntry entry;                  // as stored; the default income code when none is stored
    QString partyName, agentName, incomeName;   // the chart's names of the stored codes
    Money margin;                        // of the stored amounts
    // The lines of its voucher, told apart by the order the save writes
    // them (receivable, payable, income) and by their accounts.
    std::optional<qint64> receivableSrNo;
    std::optional<qint64> payableSrNo;
    std::optional<qint64> incomeSrNo;
    // False when the voucher lacks the receivable or payable line or holds
    // a line that is none of the three: such an entry can be deleted, not
    // modified.
    bool linesAgree = false;
    // The row and its lines as read, compared again before every write.
    QStringList snapshot;
};

enum class ServiceRefusal {
    None,
    DateMissing,          // no valid date
    ClosingDateMissing,   // no closing date stored
    DateClosed,           // the date (or the loaded date) is on or before the closing date
    AccountMissing,       // a code that names no account, or a group account's
    SameAccounts,         // receivable and payable are one account
    Swapped,              // receivable and payable exchanged on modification
    NotLoaded,            // no entry loaded
    ChangedElsewhere,     // the row or its lines are not as loaded
    LinesDisagree,        // the lines do not fit the entry (modification only)
};
// The message of a refusal (empty for None).
QString ServiceRefusalText(ServiceRefusal r);

struct ServiceResult {
    ServiceRefusal refusal = ServiceRefusal::None;
    qint64 recordNo = 0;        // the numbers the entry was written under
    qint64 voucherNo = 0;
    QString invoiceNo;
    bool renumbered = false;    // save: a number shown had been taken meanwhile
    int linesWritten = 0;       // ledger lines inserted, rewritten or deleted
};

// The next record number: the highest stored plus one, 1 for an empty table.
qint64 NextRecordNumber(DbConnection& db = DbConnection::shared());

// Whether the code names an account that takes postings (not a group
// account).
bool IsPostingAccount(const QString& code, DbConnection& db = DbConnection::shared());

// Saves a new entry: the row and its two or three lines. The record and
// voucher numbers are proposals: one another workstation has taken
// meanwhile gives way to the next free number, and an invoice number equal
// to the proposed voucher number follows it. Refused for a date that is
// missing or not open, an account that takes no postings and equal
// receivable and payable accounts. The row and lines carry the stamp.
ServiceResult SaveServiceEntry(const ServiceEntry& entry, const Stamp& stamp,
                               DbConnection& db = DbConnection::shared());

// The record numbers of a voucher's entries (those whose remark is "OK"),
// in order.
QList<qint64> RecordNumbersOf(qint64 voucherNo, DbConnection& db = DbConnection::shared());

// Loads an entry by voucher and record number (remark "OK"); nothing when
// there is none.
std::optional<LoadedEntry> LoadServiceEntry(qint64 voucherNo, qint64 recordNo,
                                            DbConnection& db = DbConnection::shared());

// Rewrites a loaded entry with the edited values (its record and voucher
// numbers stay): the row, the receivable and payable lines, and the income
// line inserted, rewritten or deleted by whether the entry has one and
// whether the new margin is 0. Existing lines keep their care-of name.
// Refused besides as a save is for an entry no longer as loaded, a loaded
// date that is not open, and exchanged receivable and payable accounts.
ServiceResult ModifyServiceEntry(const LoadedEntry& loaded, const ServiceEntry& edited, const Stamp& stamp,
                                 DbConnection& db = DbConnection::shared());

// Deletes a loaded entry: its row and every line of its voucher. Refused
// for an entry no longer as loaded and a date that is not open.
ServiceResult DeleteServiceEntry(const LoadedEntry& loaded, DbConnection& db = DbConnection::shared());
