#pragma once
// Stock receipts (tblStock): each line one item received, with a voucher
// number of its own ("SR"); the lines of a supplier's bill share its bill
// number. Receipts post nothing to the books.
//
// A save settles the line's number in its transaction, under the numbering
// lock of "SR": the highest stored number plus one. Modify and delete act on
// the line picked (as it was picked) and are refused when it is gone or was
// changed since. Values are bound; database errors reach the caller as
// DbError, with nothing written.

#include "core/data/DbConnection.h"
#include "core/data/Stamp.h"
#include "stock/StockRules.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// A receipt line as stored.
struct Receipt {
    qint64 number = 0;
    QString billNo;
    QDate date;
    QString itemCode;
    QString partyName;   // the supplier, free text
    qint64 quantity = 0;
    Money rate;
    Money amount;
    QString receivedBy;
    QString remarks;
    QString userName;
    QDate entryDate;
    bool operator==(const Receipt&) const = default;
};

// What the window hands over for a save or a change: the amount is worked
// out from the rate and quantity (StockAmount); the user and entry date are
// those of the run.
struct ReceiptEntry {
    QString billNo;
    QDate date;
    QString itemCode;
    QString partyName;
    qint64 quantity = 0;
    Money rate;
    QString receivedBy;
    QString remarks;
};

// The number the window shows for the next line: the highest stored plus one.
qint64 NextReceiptNo(DbConnection& db = DbConnection::shared());

// Stores a new line under the next free number. Refused for an item code
// that names no item, an invalid date and an amount beyond the largest a
// ledger line takes (StockAmountAllowed), in that order. The line carries
// the stamp.
StockWrite SaveReceipt(const ReceiptEntry& entry, qint64 shownNumber, const Stamp& stamp,
                       DbConnection& db = DbConnection::shared());
// Rewrites the picked line with the entry (the same refusals, and those of
// the pick).
StockWrite ModifyReceipt(const std::optional<Receipt>& picked, const ReceiptEntry& entry, const Stamp& stamp,
                         DbConnection& db = DbConnection::shared());
// Removes the picked line.
StockWrite DeleteReceipt(const std::optional<Receipt>& picked, DbConnection& db = DbConnection::shared());

// The stored line of that number.
std::optional<Receipt> ReceiptNumbered(qint64 number, DbConnection& db = DbConnection::shared());

// The lines of a bill as the bill grid lists them: VoucherNo, ItemCode,
// ItemName, VehicleType, Quantity, Rate; by item code, then number.
Rows ReceiptBillLines(const QString& billNo, DbConnection& db = DbConnection::shared());

// The distinct suppliers and receivers stored, in order, empty ones left out.
QStringList StockPartyNames(DbConnection& db = DbConnection::shared());
QStringList ReceivedByNames(DbConnection& db = DbConnection::shared());
