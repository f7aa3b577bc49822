/*
 * Stores stock receipts as rows of tblStock under the receipt voucher type, each with its own
 * number. Unlike issues, receipts post no ledger lines, so ledgerLines in StockWrite is never set
 * here. A save runs in a transaction under the numbering lock of the receipt type and settles its
 * number there. Modify and delete pass the pick, the type and ReceiptNumbered to WritePicked, and
 * the writes run inside its callback.
 */
#include "stock/Receipts.h"

#include "core/data/Bound.h"
#include "core/data/Dates.h"
#include "core/data/Numbering.h"
#include "stock/StockStore.h"

using namespace StockStore;

namespace {

const QString& ReceiptType = VoucherTypesOfStock::Receipt;

// The values of an entry in the column order of the writes below.
Params entryValues(const ReceiptEntry& e, const Stamp& stamp)
{
    // The first eleven placeholders of both the INSERT and the UPDATE below take these values in
    // this order. The amount is worked out from the rate and quantity, not taken from the entry.
    return {Bound::Text(e.billNo), Dates::toDb(e.date), e.itemCode, Bound::Text(e.partyName), Bound::Number(e.quantity),
            e.rate.toDb(), CheckedAmount(e.rate, e.quantity).toDb(), Bound::Text(e.receivedBy), Bound::Text(e.remarks),
            Bound::Text(stamp.user), Dates::toDb(stamp.today)};
}

} // namespace

qint64 NextReceiptNo(DbConnection& db)
{
    // Read without the lock, so it is only the number the window shows.
    return Highest(db, ReceiptType) + 1;
}

StockWrite SaveReceipt(const ReceiptEntry& entry, qint64 shownNumber, const Stamp& stamp, DbConnection& db)
{
    DbTransaction tx(db, true);
    // The lock is held before the refusal check and before the highest number is read. Two
    // workstations saving at once then cannot take the same number.
    LockNumbering(db, {ReceiptType});
    if (const StockRefusal r = LineRefusal(entry.itemCode, entry.date, entry.rate, entry.quantity, db);
        r != StockRefusal::None)
        return Refused(r);
    StockWrite w;
    w.number = Highest(db, ReceiptType) + 1;
    // Example: the window showed 15, but another workstation stored 15 first. Highest then gives
    // 15, this receipt becomes 16, and renumbered is true.
    w.renumbered = w.number != shownNumber;
    db.exec(QStringLiteral("INSERT INTO tblStock (VoucherType, VoucherNo, BillNo, VDate, ItemCode, PartyName, Quantity, "
                           "Rate, Amount, ReceivedBy, Remarks, UserName, EntryDate) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            Params{ReceiptType, Bound::Number(w.number)} + entryValues(entry, stamp));
    tx.commit();
    return w;
}

StockWrite ModifyReceipt(const std::optional<Receipt>& picked, const ReceiptEntry& entry, const Stamp& stamp,
                         DbConnection& db)
{
    return WritePicked(picked, ReceiptType, &ReceiptNumbered, db, [&] {
        if (const StockRefusal r = LineRefusal(entry.itemCode, entry.date, entry.rate, entry.quantity, db);
            r != StockRefusal::None)
            return Refused(r);
        // The type and number of the pick are appended after the entry values to fill the WHERE
        // clause.
        db.exec(QStringLiteral("UPDATE tblStock SET BillNo = ?, VDate = ?, ItemCode = ?, PartyName = ?, Quantity = ?, "
                               "Rate = ?, Amount = ?, ReceivedBy = ?, Remarks = ?, UserName = ?, EntryDate = ? "
                               "WHERE VoucherType = ? AND VoucherNo = ?"),
                entryValues(entry, stamp) + Params{ReceiptType, Bound::Number(picked->number)});
        StockWrite w;
        w.number = picked->number;
        return w;
    });
}

StockWrite DeleteReceipt(const std::optional<Receipt>& picked, DbConnection& db)
{
    return WritePicked(picked, ReceiptType, &ReceiptNumbered, db, [&] {
        db.exec(QStringLiteral("DELETE FROM tblStock WHERE VoucherType = ? AND VoucherNo = ?"),
                {ReceiptType, Bound::Number(picked->number)});
        StockWrite w;
        w.number = picked->number;
        return w;
    });
}

// Columns are read by position, in the order of the SELECT. No row for the type and number gives
// nullopt.
std::optional<Receipt> ReceiptNumbered(qint64 n, DbConnection& db)
{
    const Rows r = db.rows(QStringLiteral("SELECT VoucherNo, BillNo, VDate, ItemCode, PartyName, Quantity, Rate, Amount, "
                                          "ReceivedBy, Remarks, UserName, EntryDate FROM tblStock "
                                          "WHERE VoucherType = ? AND VoucherNo = ?"),
                           {ReceiptType, Bound::Number(n)});
    if (r.isEmpty())
        return std::nullopt;
    const QSqlRecord& s = r.first();
    Receipt out;
    out.number = s.value(0).toLongLong();
    out.billNo = s.value(1).toString();
    out.date = Dates::fromDb(s.value(2));
    out.itemCode = s.value(3).toString();
    out.partyName = s.value(4).toString();
    out.quantity = s.value(5).toLongLong();
    out.rate = Money::fromDb(s.value(6));
    out.amount = Money::fromDb(s.value(7));
    out.receivedBy = s.value(8).toString();
    out.remarks = s.value(9).toString();
    out.userName = s.value(10).toString();
    out.entryDate = Dates::fromDb(s.value(11));
    return out;
}

Rows ReceiptBillLines(const QString& billNo, DbConnection& db)
{
    // Reads from Stock rather than tblStock, which supplies ItemName and VehicleType. The grid
    // sees the lines ordered by item code, then number.
    return db.rows(QStringLiteral("SELECT VoucherNo, ItemCode, ItemName, VehicleType, Quantity, Rate FROM Stock "
                                  "WHERE BillNo = ? ORDER BY ItemCode, VoucherNo"),
                   {Bound::Text(billNo)});
}

// Distinct, non-empty values in sorted order; ReceivedByNames below works the same way.
QStringList StockPartyNames(DbConnection& db)
{
    return FirstColumn(db, QStringLiteral("SELECT DISTINCT PartyName FROM tblStock WHERE PartyName <> '' "
                                          "ORDER BY PartyName"));
}

QStringList ReceivedByNames(DbConnection& db)
{
    return FirstColumn(db, QStringLiteral("SELECT DISTINCT ReceivedBy FROM tblStock WHERE ReceivedBy <> '' "
                                          "ORDER BY ReceivedBy"));
}
