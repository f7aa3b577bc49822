#include "stock/Receipts.h"

#include "core/data/Dates.h"
#include "core/data/Numbering.h"
#include "core/data/RunState.h"

namespace {

const QString& Type = VoucherTypesOfStock::Receipt;

QVariant number(qint64 n)
{
    return QVariant::fromValue<qlonglong>(n);
}

QVariant text(const QString& s)
{
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

QStringList firstColumn(DbConnection& db, const QString& sql)
{
    QStringList out;
    QSqlQuery q = db.cursor(sql);
    while (q.next())
        out << q.value(0).toString();
    return out;
}

qint64 highest(DbConnection& db)
{
    // The table holds lines of its one type: the type lets the database find
    // the highest number at the end of the (type, number) index.
    const QVariant v = db.scalar(QStringLiteral("SELECT MAX(VoucherNo) FROM tblStock WHERE VoucherType = ?"), {Type});
    return v.isValid() && !v.isNull() ? v.toLongLong() : 0;
}

StockRefusal entryRefusal(const ReceiptEntry& e, DbConnection& db)
{
    if (e.itemCode.trimmed().isEmpty()
        || !db.scalar(QStringLiteral("SELECT 1 FROM tblItemCoding WHERE ItemCode = ?"), {e.itemCode}).isValid())
        return StockRefusal::ItemMissing;
    if (!e.date.isValid())
        return StockRefusal::DateMissing;
    return StockRefusal::None;
}

// The values of an entry in the column order of the writes below.
Params entryValues(const ReceiptEntry& e)
{
    return {text(e.billNo), Dates::toDb(e.date), e.itemCode, text(e.partyName), number(e.quantity), e.rate.toDb(),
            StockAmount(e.rate, e.quantity).toDb(), text(e.receivedBy), text(e.remarks), text(rt().CurrentUserName),
            Dates::toDb(rt().TodayDate)};
}

StockWrite refused(StockRefusal r)
{
    StockWrite w;
    w.refusal = r;
    return w;
}

// The checks of a change or removal of the picked line, inside the write's
// transaction: still stored, and as it was picked.
StockRefusal pickRefusal(const std::optional<Receipt>& picked, DbConnection& db)
{
    const std::optional<Receipt> stored = ReceiptNumbered(picked->number, db);
    if (!stored)
        return StockRefusal::Gone;
    if (!(*stored == *picked))
        return StockRefusal::ChangedElsewhere;
    return StockRefusal::None;
}

} // namespace

qint64 NextReceiptNo(DbConnection& db)
{
    return highest(db) + 1;
}

StockWrite SaveReceipt(const ReceiptEntry& entry, qint64 shownNumber, DbConnection& db)
{
    DbTransaction tx(db, true);
    LockNumbering(db, {Type});
    if (const StockRefusal r = entryRefusal(entry, db); r != StockRefusal::None)
        return refused(r);
    StockWrite w;
    w.number = highest(db) + 1;
    w.renumbered = w.number != shownNumber;
    db.exec(QStringLiteral("INSERT INTO tblStock (VoucherType, VoucherNo, BillNo, VDate, ItemCode, PartyName, Quantity, "
                           "Rate, Amount, ReceivedBy, Remarks, UserName, EntryDate) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            Params{Type, number(w.number)} + entryValues(entry));
    tx.commit();
    return w;
}

StockWrite ModifyReceipt(const std::optional<Receipt>& picked, const ReceiptEntry& entry, DbConnection& db)
{
    if (!picked)
        return refused(StockRefusal::NothingPicked);
    DbTransaction tx(db, true);
    LockNumbering(db, {Type});
    if (const StockRefusal r = pickRefusal(picked, db); r != StockRefusal::None)
        return refused(r);
    if (const StockRefusal r = entryRefusal(entry, db); r != StockRefusal::None)
        return refused(r);
    db.exec(QStringLiteral("UPDATE tblStock SET BillNo = ?, VDate = ?, ItemCode = ?, PartyName = ?, Quantity = ?, "
                           "Rate = ?, Amount = ?, ReceivedBy = ?, Remarks = ?, UserName = ?, EntryDate = ? "
                           "WHERE VoucherType = ? AND VoucherNo = ?"),
            entryValues(entry) + Params{Type, number(picked->number)});
    tx.commit();
    StockWrite w;
    w.number = picked->number;
    return w;
}

StockWrite DeleteReceipt(const std::optional<Receipt>& picked, DbConnection& db)
{
    if (!picked)
        return refused(StockRefusal::NothingPicked);
    DbTransaction tx(db, true);
    LockNumbering(db, {Type});
    if (const StockRefusal r = pickRefusal(picked, db); r != StockRefusal::None)
        return refused(r);
    db.exec(QStringLiteral("DELETE FROM tblStock WHERE VoucherType = ? AND VoucherNo = ?"),
            {Type, number(picked->number)});
    tx.commit();
    StockWrite w;
    w.number = picked->number;
    return w;
}

std::optional<Receipt> ReceiptNumbered(qint64 n, DbConnection& db)
{
    const Rows r = db.rows(QStringLiteral("SELECT VoucherNo, BillNo, VDate, ItemCode, PartyName, Quantity, Rate, Amount, "
                                          "ReceivedBy, Remarks, UserName, EntryDate FROM tblStock "
                                          "WHERE VoucherType = ? AND VoucherNo = ?"),
                           {Type, number(n)});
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
    return db.rows(QStringLiteral("SELECT VoucherNo, ItemCode, ItemName, VehicleType, Quantity, Rate FROM Stock "
                                  "WHERE BillNo = ? ORDER BY ItemCode, VoucherNo"),
                   {text(billNo)});
}

QStringList StockPartyNames(DbConnection& db)
{
    return firstColumn(db, QStringLiteral("SELECT DISTINCT PartyName FROM tblStock WHERE PartyName <> '' "
                                          "ORDER BY PartyName"));
}

QStringList ReceivedByNames(DbConnection& db)
{
    return firstColumn(db, QStringLiteral("SELECT DISTINCT ReceivedBy FROM tblStock WHERE ReceivedBy <> '' "
                                          "ORDER BY ReceivedBy"));
}
