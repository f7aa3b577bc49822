/*
 * Implements the work table on tblPartyBalanceEmpty, and every statement is filtered by the run's
 * SessionId so one workstation never touches another's lines. Rows come back through the shared
 * Columns list and lineOf. Adding and changing a line refuse a negative amount before any write,
 * and turn the amount and side into debit, credit and balance columns. The DBCR column carries the
 * line state: changeLine and removeLine move it between INSERT, UPDATE and DELETE. totals and the
 * grid read only INSERT and UPDATE lines.
 */
#include "vouchers/WorkTable.h"

#include "core/data/Bound.h"
#include "core/data/Dates.h"
#include "core/data/Lookups.h"
#include "core/data/RunSession.h"

#include <QSqlRecord>

namespace {

// Text bound as stored: a null string stays null (an unwritten invoice
// number or search tag), any other text goes in as it is.
QVariant textOrNull(const QString& s)
{
    // A null QString is bound as a null variant of string type, so the column receives NULL rather
    // than empty text.
    return s.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(s);
}

// The order is fixed: lineOf reads these columns by position 0 to 12, so adding or moving one here
// means changing lineOf too.
const QString Columns = QStringLiteral(
    "SrNo, VoucherType, VoucherNo, VDate, InvoiceNo, PartyCode, PartyName, PartyDR, PartyCR, PartyBalance, "
    "PartyDesc, SearchDesc, DBCR");

// Null InvoiceNo, PartyDesc and SearchDesc stay null QStrings, so a line that is read back and
// written again through textOrNull stores NULL again, not empty text.
WorkLine lineOf(const QSqlRecord& r)
{
    WorkLine l;
    l.lineNo = r.value(0).toLongLong();
    l.voucher.type = r.value(1).toString();
    l.voucher.number = r.value(2).toLongLong();
    l.voucher.date = Dates::fromDb(r.value(3));
    l.invoiceNo = r.value(4).isNull() ? QString() : r.value(4).toString();
    l.partyCode = r.value(5).toString();
    l.partyName = r.value(6).toString();
    l.dr = Money::fromDb(r.value(7));
    l.cr = Money::fromDb(r.value(8));
    l.balance = Money::fromDb(r.value(9));
    l.desc = r.value(10).isNull() ? QString() : r.value(10).toString();
    l.searchDesc = r.value(11).isNull() ? QString() : r.value(11).toString();
    l.state = r.value(12).toString();
    return l;
}

// Thrown before any statement runs, so a refused line writes nothing; the sign belongs in the
// DR/CR side, not in the amount.
void refuseNegativeAmount(Money amount)
{
    if (amount.isNegative())
        throw PostingRefused(QStringLiteral("Amount can not be negative, please enter the amount with its DR/CR side"));
}

} // namespace

QString WorkTableSession()
{
    return RunSessions::currentId();
}

PostingLine WorkLine::posting() const
{
    PostingLine p;
    p.partyCode = partyCode;
    p.partyName = partyName;
    // Ties go to DR: dr 0 and cr 150 gives CR 150, while dr 5 and cr 5 gives DR 5.
    p.side = cr > dr ? Side::CR : Side::DR;
    p.amount = p.side == Side::CR ? cr : dr;
    p.desc = desc;
    p.invoiceNo = invoiceNo;
    p.searchDesc = searchDesc;
    return p;
}

WorkTable::WorkTable(DbConnection& db, const QString& session)
    : db_(db), session_(session)
{
}

void WorkTable::clear()
{
    // Every voucher starts with a clear (a new one, a load), so the session
    // is noted as active before its lines are written.
    RunSessions::touch(db_, session_);
    db_.exec(QStringLiteral("DELETE FROM tblPartyBalanceEmpty WHERE SessionId = ?"), {session_});
}

qint64 WorkTable::addLine(const VoucherKey& voucher, const PostingLine& line)
{
    refuseNegativeAmount(line.amount);
    // Only this run writes the session's lines, so the highest number read
    // here is still the highest at the insert.
    const QVariant top = db_.scalar(QStringLiteral("SELECT MAX(SrNo) FROM tblPartyBalanceEmpty WHERE SessionId = ?"),
                                    {session_});
    const qint64 lineNo = (top.isValid() && !top.isNull() ? top.toLongLong() : 0) + 1;
    RunSessions::touch(db_, session_);
    const RowAmounts a = RowAmounts::of(line.amount, line.side);
    db_.exec(QStringLiteral("INSERT INTO tblPartyBalanceEmpty (SessionId, SrNo, VoucherType, VoucherNo, InvoiceNo, "
                            "VDate, PartyCode, PartyName, PartyDR, PartyCR, PartyBalance, PartyDesc, SearchDesc, DBCR) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {session_, Bound::Number(lineNo), voucher.type, Bound::Number(voucher.number), textOrNull(line.invoiceNo),
              Dates::toDb(voucher.date), line.partyCode, line.partyName, a.dr.toDb(), a.cr.toDb(),
              a.balance.toDb(), textOrNull(line.desc), textOrNull(line.searchDesc), LineStates::Insert});
    return lineNo;
}

void WorkTable::restampHeader(const VoucherKey& voucher)
{
    db_.exec(QStringLiteral("UPDATE tblPartyBalanceEmpty SET VoucherType = ?, VoucherNo = ?, VDate = ? "
                            "WHERE SessionId = ?"),
             {voucher.type, Bound::Number(voucher.number), Dates::toDb(voucher.date), session_});
}

bool WorkTable::changeLine(qint64 lineNo, const PostingLine& line)
{
    refuseNegativeAmount(line.amount);
    const RowAmounts a = RowAmounts::of(line.amount, line.side);
    // The CASE keeps an INSERT line as INSERT but turns UPDATE or DELETE into UPDATE. A loaded
    // line that was removed and is then changed comes back as a line the save rewrites.
    return db_.exec(QStringLiteral("UPDATE tblPartyBalanceEmpty SET InvoiceNo = ?, PartyCode = ?, PartyName = ?, "
                                   "PartyDR = ?, PartyCR = ?, PartyBalance = ?, PartyDesc = ?, SearchDesc = ?, "
                                   "DBCR = CASE WHEN DBCR = ? THEN DBCR ELSE ? END "
                                   "WHERE SessionId = ? AND SrNo = ?"),
                    {textOrNull(line.invoiceNo), line.partyCode, line.partyName, a.dr.toDb(), a.cr.toDb(),
                     a.balance.toDb(), textOrNull(line.desc), textOrNull(line.searchDesc), LineStates::Insert,
                     LineStates::Update, session_, Bound::Number(lineNo)})
        > 0;
}

bool WorkTable::removeLine(qint64 lineNo)
{
    // A line the ledger does not hold has nothing to delete at the save.
    const int gone = db_.exec(QStringLiteral("DELETE FROM tblPartyBalanceEmpty "
                                             "WHERE SessionId = ? AND SrNo = ? AND DBCR = ?"),
                              {session_, Bound::Number(lineNo), LineStates::Insert});
    if (gone > 0)
        return true;
    // Only a loaded line still in UPDATE is marked; a line already in DELETE, or a number the
    // session lacks, leaves nothing touched and returns false.
    return db_.exec(QStringLiteral("UPDATE tblPartyBalanceEmpty SET DBCR = ? "
                                   "WHERE SessionId = ? AND SrNo = ? AND DBCR = ?"),
                    {LineStates::Delete, session_, Bound::Number(lineNo), LineStates::Update})
        > 0;
}

std::optional<WorkLine> WorkTable::line(qint64 lineNo) const
{
    const Rows r = db_.rows(QStringLiteral("SELECT %1 FROM tblPartyBalanceEmpty WHERE SessionId = ? AND SrNo = ?")
                                .arg(Columns),
                            {session_, Bound::Number(lineNo)});
    if (r.isEmpty())
        return std::nullopt;
    return lineOf(r.first());
}

QList<WorkLine> WorkTable::lines(const QStringList& states) const
{
    QList<WorkLine> out;
    // With no states there is nothing to match, and an empty IN () would not be valid SQL, so no
    // query is sent.
    if (states.isEmpty())
        return out;
    // One placeholder per state, bound after the session in the same order as the list.
    QStringList marks;
    Params params{session_};
    for (const QString& s : states) {
        marks << QStringLiteral("?");
        params << s;
    }
    const Rows rows = db_.rows(QStringLiteral("SELECT %1 FROM tblPartyBalanceEmpty WHERE SessionId = ? "
                                              "AND DBCR IN (%2) ORDER BY SrNo")
                                   .arg(Columns, marks.join(QStringLiteral(", "))),
                               params);
    for (const QSqlRecord& r : rows)
        out << lineOf(r);
    return out;
}

std::optional<WorkTotals> WorkTable::totals(bool exceptCash) const
{
    // The sums are cast back to whole numbers: PostgreSQL sums BIGINT as NUMERIC.
    QString sql = QStringLiteral("SELECT CAST(SUM(PartyDR) AS BIGINT), CAST(SUM(PartyCR) AS BIGINT) "
                                 "FROM tblPartyBalanceEmpty WHERE SessionId = ? AND DBCR IN (?, ?)");
    Params params{session_, LineStates::Insert, LineStates::Update};
    if (exceptCash) {
        sql += QStringLiteral(" AND PartyCode <> ?");
        params << Accounts::CashInHandCode;
    }
    const Rows r = db_.rows(sql, params);
    // SUM over no matching rows yields one row of NULLs, so a null debit sum means there is no
    // shown line.
    if (r.isEmpty() || r.first().value(0).isNull())
        return std::nullopt;
    return WorkTotals{Money::fromDb(r.first().value(0)), Money::fromDb(r.first().value(1))};
}

QString WorkTable::gridSql() const
{
    // The column order differs from Columns (VDate before VoucherNo) to match the grid. Its three
    // placeholders take gridParams in order: session, INSERT, UPDATE.
    return QStringLiteral("SELECT SrNo, VoucherType, VDate, VoucherNo, InvoiceNo, PartyDesc, PartyName, PartyDR, "
                          "PartyCR FROM tblPartyBalanceEmpty WHERE SessionId = ? AND DBCR IN (?, ?) ORDER BY SrNo");
}

Params WorkTable::gridParams() const
{
    return {session_, LineStates::Insert, LineStates::Update};
}
