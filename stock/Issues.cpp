#include "stock/Issues.h"

#include "core/data/Dates.h"
#include "core/data/Numbering.h"
#include "core/data/RunState.h"
#include "vouchers/Postings.h"

namespace {

const QString& Type = VoucherTypesOfStock::Issue;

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
    const QVariant v = db.scalar(QStringLiteral("SELECT MAX(VoucherNo) FROM tblStockIssue WHERE VoucherType = ?"), {Type});
    return v.isValid() && !v.isNull() ? v.toLongLong() : 0;
}

StockRefusal entryRefusal(const IssueEntry& e, DbConnection& db)
{
    if (e.partyCode.trimmed().isEmpty() || e.partyCode.contains(u'_')
        || !db.scalar(QStringLiteral("SELECT 1 FROM tblPartyInfo WHERE PartyCode = ?"), {e.partyCode}).isValid())
        return StockRefusal::AccountMissing;
    if (e.itemCode.trimmed().isEmpty()
        || !db.scalar(QStringLiteral("SELECT 1 FROM tblItemCoding WHERE ItemCode = ?"), {e.itemCode}).isValid())
        return StockRefusal::ItemMissing;
    if (!e.date.isValid())
        return StockRefusal::DateMissing;
    return StockRefusal::None;
}

// The values of an entry in the column order of the writes below.
Params entryValues(const IssueEntry& e)
{
    return {text(e.billNo), Dates::toDb(e.date), e.itemCode, text(e.vehicleNo), number(e.quantity), e.rate.toDb(),
            StockAmount(e.rate, e.quantity).toDb(), text(e.issuedBy), text(e.remarks), text(rt().CurrentUserName),
            Dates::toDb(rt().TodayDate), text(e.partyName)};
}

// The two ledger lines of an issue: the vehicle's account debited, the stock
// expense account credited.
int postIssue(DbConnection& db, qint64 n, const IssueEntry& e, const QString& careOf)
{
    const VoucherKey key{Type, n, e.date};
    PostingLine line;
    line.amount = StockAmount(e.rate, e.quantity);
    line.desc = IssueNarration(e);
    line.invoiceNo = e.billNo.isNull() ? QStringLiteral("") : e.billNo;
    line.partyCode = e.partyCode;
    line.partyName = e.partyName;
    line.side = Side::DR;
    InsertRecordedLine(key, line, n, careOf, db);
    line.partyCode = StockPostings::ExpenseCode;
    line.partyName = StockPostings::ExpenseName;
    line.side = Side::CR;
    InsertRecordedLine(key, line, n, careOf, db);
    return 2;
}

// The entry with its item's name as stored, for the narration: the name box
// finds an item in whatever case it was typed.
IssueEntry withStoredItemName(IssueEntry e, DbConnection& db)
{
    const QVariant name = db.scalar(QStringLiteral("SELECT ItemName FROM tblItemCoding WHERE ItemCode = ?"), {e.itemCode});
    if (name.isValid())
        e.itemName = name.toString();
    return e;
}

StockWrite refused(StockRefusal r)
{
    StockWrite w;
    w.refusal = r;
    return w;
}

StockRefusal pickRefusal(const std::optional<IssueLine>& picked, DbConnection& db)
{
    const std::optional<IssueLine> stored = IssueNumbered(picked->number, db);
    if (!stored)
        return StockRefusal::Gone;
    if (!(*stored == *picked))
        return StockRefusal::ChangedElsewhere;
    return StockRefusal::None;
}

} // namespace

QString IssueNarration(const IssueEntry& e)
{
    return e.itemName + u' ' + e.vehicleNo + QStringLiteral(" QTY ") + QString::number(e.quantity)
        + QStringLiteral(" X ") + NarrationRate(e.rate.toPlainString()) + u' ' + e.remarks;
}

qint64 NextIssueNo(DbConnection& db)
{
    return highest(db) + 1;
}

StockWrite SaveIssue(const IssueEntry& entry, qint64 shownNumber, DbConnection& db)
{
    DbTransaction tx(db, true);
    LockNumbering(db, {Type});
    if (const StockRefusal r = entryRefusal(entry, db); r != StockRefusal::None)
        return refused(r);
    StockWrite w;
    w.number = highest(db) + 1;
    w.renumbered = w.number != shownNumber;
    db.exec(QStringLiteral("INSERT INTO tblStockIssue (VoucherType, VoucherNo, BillNo, VDate, ItemCode, VehicleNo, "
                           "Issue, Rate, Amount, IssuedBy, Remarks, UserName, EntryDate, PartyName) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            Params{Type, number(w.number)} + entryValues(entry));
    w.ledgerLines = postIssue(db, w.number, withStoredItemName(entry, db), entry.issuedBy);
    tx.commit();
    return w;
}

StockWrite ModifyIssue(const std::optional<IssueLine>& picked, const IssueEntry& entry, DbConnection& db)
{
    if (!picked)
        return refused(StockRefusal::NothingPicked);
    DbTransaction tx(db, true);
    LockNumbering(db, {Type});
    if (const StockRefusal r = pickRefusal(picked, db); r != StockRefusal::None)
        return refused(r);
    if (const StockRefusal r = entryRefusal(entry, db); r != StockRefusal::None)
        return refused(r);
    db.exec(QStringLiteral("UPDATE tblStockIssue SET BillNo = ?, VDate = ?, ItemCode = ?, VehicleNo = ?, Issue = ?, "
                           "Rate = ?, Amount = ?, IssuedBy = ?, Remarks = ?, UserName = ?, EntryDate = ?, "
                           "PartyName = ? WHERE VoucherType = ? AND VoucherNo = ?"),
            entryValues(entry) + Params{Type, number(picked->number)});
    StockWrite w;
    w.number = picked->number;
    // The lines as they stand, found by type and number, whatever their
    // account: replaced by the lines of the changed issue, with the care-of
    // name they were saved with. None left: the issue's year is closed.
    const QList<RecordedLine> lines = RecordedLinesOf(Type, picked->number, db);
    if (!lines.isEmpty()) {
        DeleteRecordedLines(Type, picked->number, db);
        w.ledgerLines = postIssue(db, picked->number, withStoredItemName(entry, db), lines.first().careOf);
    }
    tx.commit();
    return w;
}

StockWrite DeleteIssue(const std::optional<IssueLine>& picked, DbConnection& db)
{
    if (!picked)
        return refused(StockRefusal::NothingPicked);
    DbTransaction tx(db, true);
    LockNumbering(db, {Type});
    if (const StockRefusal r = pickRefusal(picked, db); r != StockRefusal::None)
        return refused(r);
    db.exec(QStringLiteral("DELETE FROM tblStockIssue WHERE VoucherType = ? AND VoucherNo = ?"),
            {Type, number(picked->number)});
    StockWrite w;
    w.number = picked->number;
    w.ledgerLines = DeleteRecordedLines(Type, picked->number, db);
    tx.commit();
    return w;
}

std::optional<IssueLine> IssueNumbered(qint64 n, DbConnection& db)
{
    const Rows r = db.rows(QStringLiteral("SELECT VoucherNo, BillNo, VDate, ItemCode, VehicleNo, Issue, Rate, Amount, "
                                          "IssuedBy, Remarks, UserName, EntryDate, PartyName FROM tblStockIssue "
                                          "WHERE VoucherType = ? AND VoucherNo = ?"),
                           {Type, number(n)});
    if (r.isEmpty())
        return std::nullopt;
    const QSqlRecord& s = r.first();
    IssueLine out;
    out.number = s.value(0).toLongLong();
    out.billNo = s.value(1).toString();
    out.date = Dates::fromDb(s.value(2));
    out.itemCode = s.value(3).toString();
    out.vehicleNo = s.value(4).toString();
    out.quantity = s.value(5).toLongLong();
    out.rate = Money::fromDb(s.value(6));
    out.amount = Money::fromDb(s.value(7));
    out.issuedBy = s.value(8).toString();
    out.remarks = s.value(9).toString();
    out.userName = s.value(10).toString();
    out.entryDate = Dates::fromDb(s.value(11));
    out.partyName = s.value(12).toString();
    return out;
}

std::optional<Money> ProposedRate(const QString& itemCode, DbConnection& db)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT Rate FROM tblStock WHERE ItemCode = ? "
                                                "ORDER BY SrNo DESC LIMIT 1"),
                                 {itemCode});
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return Money::fromDb(v);
}

Rows IssueBillLines(const QString& billNo, DbConnection& db)
{
    return db.rows(QStringLiteral("SELECT VoucherNo, ItemCode, ItemName, VehicleType, Issue, Rate FROM StockIssue "
                                  "WHERE BillNo = ? ORDER BY ItemCode, VoucherNo"),
                   {text(billNo)});
}

QStringList IssuedByNames(DbConnection& db)
{
    return firstColumn(db, QStringLiteral("SELECT DISTINCT IssuedBy FROM tblStockIssue WHERE IssuedBy <> '' "
                                          "ORDER BY IssuedBy"));
}

QStringList VehicleNos(DbConnection& db)
{
    return firstColumn(db, QStringLiteral("SELECT DISTINCT VehicleNo FROM tblStockIssue WHERE VehicleNo <> '' "
                                          "ORDER BY VehicleNo"));
}
