#include "stock/Issues.h"

#include "core/data/Bound.h"
#include "core/data/Dates.h"
#include "core/data/Numbering.h"
#include "stock/StockStore.h"
#include "vouchers/Postings.h"

using namespace StockStore;

namespace {

const QString& IssueType = VoucherTypesOfStock::Issue;

StockRefusal entryRefusal(const IssueEntry& e, DbConnection& db)
{
    if (e.partyCode.trimmed().isEmpty() || e.partyCode.contains(u'_')
        || !db.scalar(QStringLiteral("SELECT 1 FROM tblPartyInfo WHERE PartyCode = ?"), {e.partyCode}).isValid())
        return StockRefusal::AccountMissing;
    return LineRefusal(e.itemCode, e.date, e.rate, e.quantity, db);
}

// The values of an entry in the column order of the writes below.
Params entryValues(const IssueEntry& e, const Stamp& stamp)
{
    return {Bound::Text(e.billNo), Dates::toDb(e.date), e.itemCode, Bound::Text(e.vehicleNo), Bound::Number(e.quantity),
            e.rate.toDb(), CheckedAmount(e.rate, e.quantity).toDb(), Bound::Text(e.issuedBy), Bound::Text(e.remarks),
            Bound::Text(stamp.user), Dates::toDb(stamp.today), Bound::Text(e.partyName)};
}

// The two ledger lines of an issue: the vehicle's account debited, the stock
// expense account credited.
int postIssue(DbConnection& db, qint64 n, const IssueEntry& e, const QString& careOf, const Stamp& stamp)
{
    const VoucherKey key{IssueType, n, e.date};
    PostingLine line;
    line.amount = CheckedAmount(e.rate, e.quantity);
    line.desc = IssueNarration(e);
    line.invoiceNo = e.billNo.isNull() ? QStringLiteral("") : e.billNo;
    line.partyCode = e.partyCode;
    line.partyName = e.partyName;
    line.side = Side::DR;
    InsertRecordedLine(key, line, n, careOf, stamp, db);
    line.partyCode = StockPostings::ExpenseCode;
    line.partyName = StockPostings::ExpenseName;
    line.side = Side::CR;
    InsertRecordedLine(key, line, n, careOf, stamp, db);
    return 2;
}

// Whether a date lies on or before the stored closing date: its postings
// have been folded into the opening balances, or will be. No closing date
// stored closes nothing.
bool closedOn(const QDate& date, DbConnection& db)
{
    const QDate closing = Dates::fromDb(db.scalar(QStringLiteral("SELECT MAX(ClosingDate) FROM tblClosingDate")));
    return closing.isValid() && date <= closing;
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

} // namespace

QString IssueNarration(const IssueEntry& e)
{
    return e.itemName + u' ' + e.vehicleNo + QStringLiteral(" QTY ") + QString::number(e.quantity)
        + QStringLiteral(" X ") + NarrationRate(e.rate.toPlainString()) + u' ' + e.remarks;
}

qint64 NextIssueNo(DbConnection& db)
{
    return Highest(db, IssueType) + 1;
}

StockWrite SaveIssue(const IssueEntry& entry, qint64 shownNumber, const Stamp& stamp, DbConnection& db)
{
    DbTransaction tx(db, true);
    LockNumbering(db, {IssueType});
    if (const StockRefusal r = entryRefusal(entry, db); r != StockRefusal::None)
        return Refused(r);
    StockWrite w;
    w.number = Highest(db, IssueType) + 1;
    w.renumbered = w.number != shownNumber;
    db.exec(QStringLiteral("INSERT INTO tblStockIssue (VoucherType, VoucherNo, BillNo, VDate, ItemCode, VehicleNo, "
                           "Issue, Rate, Amount, IssuedBy, Remarks, UserName, EntryDate, PartyName) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            Params{IssueType, Bound::Number(w.number)} + entryValues(entry, stamp));
    w.ledgerLines = postIssue(db, w.number, withStoredItemName(entry, db), entry.issuedBy, stamp);
    tx.commit();
    return w;
}

StockWrite ModifyIssue(const std::optional<IssueLine>& picked, const IssueEntry& entry, const Stamp& stamp,
                       DbConnection& db)
{
    return WritePicked(picked, IssueType, &IssueNumbered, db, [&] {
        if (const StockRefusal r = entryRefusal(entry, db); r != StockRefusal::None)
            return Refused(r);
        db.exec(QStringLiteral("UPDATE tblStockIssue SET BillNo = ?, VDate = ?, ItemCode = ?, VehicleNo = ?, Issue = ?, "
                               "Rate = ?, Amount = ?, IssuedBy = ?, Remarks = ?, UserName = ?, EntryDate = ?, "
                               "PartyName = ? WHERE VoucherType = ? AND VoucherNo = ?"),
                entryValues(entry, stamp) + Params{IssueType, Bound::Number(picked->number)});
        StockWrite w;
        w.number = picked->number;
        // The lines as they stand, found by type and number, whatever their
        // account: replaced by the lines of the changed issue, with the care-of
        // name they were saved with. None left: the issue's year was closed.
        // Kept in that year, the issue posts nothing into it; moved into the
        // open year, it is charged there as a new issue would be. The closing
        // date is read under the "SI" lock, which the end of a year takes too.
        const QList<RecordedLine> lines = RecordedLinesOf(IssueType, picked->number, db);
        if (!lines.isEmpty()) {
            DeleteRecordedLines(IssueType, picked->number, db);
            w.ledgerLines = postIssue(db, picked->number, withStoredItemName(entry, db), lines.first().careOf,
                                         stamp);
        } else if (!closedOn(entry.date, db)) {
            w.ledgerLines = postIssue(db, picked->number, withStoredItemName(entry, db), entry.issuedBy, stamp);
        }
        return w;
    });
}

StockWrite DeleteIssue(const std::optional<IssueLine>& picked, DbConnection& db)
{
    return WritePicked(picked, IssueType, &IssueNumbered, db, [&] {
        db.exec(QStringLiteral("DELETE FROM tblStockIssue WHERE VoucherType = ? AND VoucherNo = ?"),
                {IssueType, Bound::Number(picked->number)});
        StockWrite w;
        w.number = picked->number;
        w.ledgerLines = DeleteRecordedLines(IssueType, picked->number, db);
        return w;
    });
}

std::optional<IssueLine> IssueNumbered(qint64 n, DbConnection& db)
{
    const Rows r = db.rows(QStringLiteral("SELECT VoucherNo, BillNo, VDate, ItemCode, VehicleNo, Issue, Rate, Amount, "
                                          "IssuedBy, Remarks, UserName, EntryDate, PartyName FROM tblStockIssue "
                                          "WHERE VoucherType = ? AND VoucherNo = ?"),
                           {IssueType, Bound::Number(n)});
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
                   {Bound::Text(billNo)});
}

QStringList IssuedByNames(DbConnection& db)
{
    return FirstColumn(db, QStringLiteral("SELECT DISTINCT IssuedBy FROM tblStockIssue WHERE IssuedBy <> '' "
                                          "ORDER BY IssuedBy"));
}

QStringList VehicleNos(DbConnection& db)
{
    return FirstColumn(db, QStringLiteral("SELECT DISTINCT VehicleNo FROM tblStockIssue WHERE VehicleNo <> '' "
                                          "ORDER BY VehicleNo"));
}
