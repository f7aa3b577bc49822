/*
 * Writes and reads the ledger's rows in tblPartyBalance for four row families: voucher lines, cash
 * rows, opening rows and service lines, plus recorded lines carrying a record number. Every writer
 * checks its voucher key and amount first and throws PostingRefused before any SQL runs, then
 * binds values built by RowAmounts::of, so DR, CR and balance stay consistent. Balances are read
 * from the monthly totals tables plus at most half a month of postings. Renaming an account sets
 * the totals' update triggers aside and moves its monthly and daily totals itself, inside one
 * transaction.
 */
#include "vouchers/Postings.h"

#include "core/data/Bound.h"
#include "core/data/Dates.h"
#include "core/data/Lookups.h"
#include "core/data/NameCompare.h"
#include "core/data/TriggersAside.h"

namespace {

// The insert and the fetch of the new key are one statement: the single value it returns is the
// new row's SrNo.
qint64 insertReturningSrNo(DbConnection& db, const QString& sql, const Params& params)
{
    const QVariant id = db.scalar(sql + QStringLiteral(" RETURNING SrNo"), params);
    return id.toLongLong();
}

// PostingRefused is a DbError, so callers that show database errors show this text too.
void refuseNegative(Money amount)
{
    if (amount.isNegative())
        throw PostingRefused(QStringLiteral("Amount can not be negative, please enter the amount with its DR/CR side"));
}

// A typed amount: not negative, not beyond what the amount boxes take.
void checkTypedAmount(Money amount)
{
    refuseNegative(amount);
    if (amount > Postings::LargestAmount)
        throw PostingRefused(Postings::AmountTooLarge);
}

// The type is trimmed first, so a type of spaces only is refused. Number 0 is tested before the
// negative test so it gets the opening-balance message; the numbers that pass run from 1 to
// LargestVoucherNo.
void checkVoucherKey(const VoucherKey& voucher)
{
    if (voucher.type.trimmed().isEmpty())
        throw PostingRefused(QStringLiteral("Voucher type is missing, please select voucher type"));
    if (voucher.number == Postings::OpeningVoucherNo)
        throw PostingRefused(QStringLiteral("Voucher # 0 is kept for opening balances, please enter another voucher #"));
    if (voucher.number < 0)
        throw PostingRefused(QStringLiteral("Voucher # can not be negative, please enter correct voucher #"));
    if (voucher.number > Postings::LargestVoucherNo)
        throw PostingRefused(Postings::NumberTooLarge);
    if (!voucher.date.isValid())
        throw PostingRefused(QStringLiteral("Voucher date is missing, please enter voucher date"));
}

// Ends at "VALUES " so InsertVoucherLines can append several RowValues groups joined by commas;
// InsertRow is the one-group form.
const QString InsertRowsInto = QStringLiteral(
    "INSERT INTO tblPartyBalance (VoucherType, VoucherNo, InvoiceNo, VDate, PartyCode, PartyName, "
    "PartyDR, PartyCR, PartyBalance, PartyDesc, UserName, EntryDate, SearchDesc) VALUES ");
const QString RowValues = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
const QString InsertRow = InsertRowsInto + RowValues;

// The values of a row of a voucher, in InsertRow's order.
Params rowParams(const VoucherKey& voucher, const PostingLine& line, const Stamp& stamp)
{
    // The side decides which column holds the amount: 500 on CR gives dr 0, cr 500, balance -500.
    const RowAmounts a = RowAmounts::of(line.amount, line.side);
    return {voucher.type, QVariant::fromValue<qlonglong>(voucher.number), Bound::Text(line.invoiceNo),
            Dates::toDb(voucher.date), line.partyCode, line.partyName, a.dr.toDb(), a.cr.toDb(), a.balance.toDb(),
            Bound::Text(line.desc), Bound::Text(stamp.user), Dates::toDb(stamp.today), Bound::Text(line.searchDesc)};
}

// Inserts a row of a voucher, its amount already checked.
qint64 insertVoucherRow(const VoucherKey& voucher, const PostingLine& line, const Stamp& stamp, DbConnection& db)
{
    // Only the key is checked here; each caller checks the amount in its own way (typed limit, or
    // non-negative only for a cash total).
    checkVoucherKey(voucher);
    return insertReturningSrNo(db, InsertRow, rowParams(voucher, line, stamp));
}

} // namespace

// Any side other than CR reads "DR".
QString sideText(Side side)
{
    return side == Side::CR ? QStringLiteral("CR") : QStringLiteral("DR");
}

// Exact, case-sensitive match: "dr" or " DR" gives nothing.
std::optional<Side> sideFromText(const QString& text)
{
    if (text == QLatin1String("DR"))
        return Side::DR;
    if (text == QLatin1String("CR"))
        return Side::CR;
    return std::nullopt;
}

// In the order of the placeholders of where(): type, number, date.
Params VoucherKey::params() const
{
    return {type, QVariant::fromValue<qlonglong>(number), Dates::toDb(date)};
}

// Keeps the ledger's rule that one of DR and CR is 0: 500 DR gives {500, 0, 500}; 500 CR gives {0,
// 500, -500}.
RowAmounts RowAmounts::of(Money amount, Side side)
{
    if (side == Side::DR)
        return {amount, Money(), amount};
    return {Money(), amount, -amount};
}

qint64 InsertVoucherLine(const VoucherKey& voucher, const PostingLine& line, const Stamp& stamp, DbConnection& db)
{
    // The amount is checked here and the key inside insertVoucherRow, both before the insert.
    checkTypedAmount(line.amount);
    return insertVoucherRow(voucher, line, stamp, db);
}

namespace {

// The cash row of a cash voucher, its total checked.
PostingLine cashPosting(const VoucherKey& voucher, Money total)
{
    // The key and the total are checked before the type, so an invalid key is reported ahead of a
    // wrong type.
    checkVoucherKey(voucher);
    refuseNegative(total);
    Side side;
    if (voucher.type == VoucherTypes::CashPaid)
        side = Side::CR;          // paid out: the cash account is credited
    else if (voucher.type == VoucherTypes::CashReceived)
        side = Side::DR;          // received: the cash account is debited
    else
        throw PostingRefused(QStringLiteral("A cash row belongs to cash paid and cash received vouchers only"));
    PostingLine cash;
    cash.partyCode = Accounts::CashInHandCode;
    cash.partyName = Postings::CashName;
    cash.amount = total;
    cash.side = side;
    cash.desc = Postings::CashDesc;
    return cash;
}

// Rows of a voucher in one INSERT: PostgreSQL's totals trigger runs once
// per statement, and a row at a time would run it for every line. Forty
// rows of 13 values stay under every engine's limit of bound values.
constexpr int RowsPerInsert = 40;

} // namespace

// Only non-negative is required of the total, not LargestAmount; cashPosting also refuses any type
// but "CP" and "CR".
qint64 InsertCashRow(const VoucherKey& voucher, Money total, const Stamp& stamp, DbConnection& db)
{
    // The total of typed lines, which the save adds with overflow checks:
    // it may pass the largest typed amount.
    return insertVoucherRow(voucher, cashPosting(voucher, total), stamp, db);
}

// Every line, and the cash row when a total is given, is checked before the first statement runs,
// so a refused row leaves nothing written by this call.
int InsertVoucherLines(const VoucherKey& voucher, const QList<PostingLine>& lines, std::optional<Money> cashTotal,
                       const Stamp& stamp, DbConnection& db)
{
    checkVoucherKey(voucher);
    QList<PostingLine> rows;
    for (const PostingLine& line : lines) {
        checkTypedAmount(line.amount);
        rows << line;
    }
    if (cashTotal)
        rows << cashPosting(voucher, *cashTotal);
    int written = 0;
    // Rows go in batches of RowsPerInsert: 85 rows make three statements of 40, 40 and 5 rows,
    // each with count × 13 bound values.
    for (qsizetype from = 0; from < rows.size(); from += RowsPerInsert) {
        const qsizetype count = std::min<qsizetype>(RowsPerInsert, rows.size() - from);
        Params params;
        for (qsizetype i = from; i < from + count; ++i)
            params << rowParams(voucher, rows[i], stamp);
        // count placeholder groups are joined with commas, and params was filled in that same row
        // order. written adds the rows each statement reports.
        written += db.exec(InsertRowsInto + QStringList(count, RowValues).join(QStringLiteral(", ")), params);
    }
    return written;
}


// MIN over no matching rows yields one NULL value, which the null test turns into nothing; an
// invalid variant does the same.
std::optional<qint64> OpeningRowOf(const QString& partyCode, DbConnection& db)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT MIN(SrNo) FROM tblPartyBalance "
                                                "WHERE PartyCode = ? AND VoucherType = ? AND VoucherNo = 0"),
                                 {partyCode, VoucherTypes::Journal});
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toLongLong();
}

qint64 InsertOpeningRow(const QString& partyCode, const QString& partyName, const QDate& date, Money amount,
                        Side side, const Stamp& stamp, const std::optional<QString>& careOf, DbConnection& db)
{
    checkTypedAmount(amount);
    if (!date.isValid())
        throw PostingRefused(QStringLiteral("Opening date is missing, please enter opening date"));
    const RowAmounts a = RowAmounts::of(amount, side);
    const QString exists = QStringLiteral("Opening balance of this account already exists");
    // PostingRefused (and OpeningExists, which derives from it) is caught first and rethrown as
    // is. Because it is also a DbError, the DbError clause below would otherwise take it and look
    // the opening row up again.
    try {
        // The look-up and the insert in one transaction that takes the write
        // lock at once (SQLite); on PostgreSQL the unique opening-row index
        // makes a second insert wait for the first and then fail.
        DbTransaction tx(db, true);
        if (OpeningRowOf(partyCode, db))
            throw OpeningExists(exists);
        const qint64 srNo = insertReturningSrNo(
            db,
            QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VoucherNo, VDate, PartyCode, PartyName, "
                           "PartyDR, PartyCR, PartyBalance, PartyDesc, CareOf, UserName, EntryDate) "
                           "VALUES (?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {VoucherTypes::Journal, Dates::toDb(date), partyCode, partyName, a.dr.toDb(), a.cr.toDb(),
             a.balance.toDb(), Postings::OpeningDesc,
             careOf ? Bound::Text(*careOf) : QVariant(QMetaType::fromType<QString>()), Bound::Text(stamp.user),
             Dates::toDb(stamp.today)});
        tx.commit();
        return srNo;
    } catch (const PostingRefused&) {
        throw;
    } catch (const DbError&) {
        // The insert is undone. Refused by the unique index: another
        // workstation's opening row landed first, and that is what to say.
        bool landed = false;
        // An error on this second look-up is swallowed so the first DbError is the one rethrown
        // below.
        try {
            landed = OpeningRowOf(partyCode, db).has_value();
        } catch (const DbError&) {
        }
        if (landed)
            throw OpeningExists(exists);
        // Rethrows the original DbError when no opening row has appeared.
        throw;
    }
}

namespace {

// ReadOpeningRow reads by position: 0 SrNo, 4 VDate, 5 PartyCode, 6 PartyName, 7 PartyDR, 8
// PartyCR.
const QString OpeningColumns = QStringLiteral(
    "SrNo, VoucherType, VoucherNo, InvoiceNo, VDate, PartyCode, PartyName, PartyDR, PartyCR, PartyBalance, "
    "PartyDesc, CareOf, UserName, EntryDate, SearchDesc, RecordNo");

} // namespace

Side OpeningRow::shownSide() const
{
    // CR only when the debit is not above 0 and the credit is: DR 0, CR 0 shows as DR.
    return dr <= Money() && cr > Money() ? Side::CR : Side::DR;
}

Money OpeningRow::shownAmount() const
{
    // A row with both columns above 0 shows its debit; with neither, 0.
    if (dr > Money())
        return dr;
    if (cr > Money())
        return cr;
    return Money();
}

std::optional<OpeningRow> ReadOpeningRow(const QString& partyCode, DbConnection& db, bool forUpdate)
{
    QString sql = QStringLiteral("SELECT ") + OpeningColumns
                  + QStringLiteral(" FROM tblPartyBalance WHERE PartyCode = ? AND VoucherType = ? AND VoucherNo = 0 "
                                   "ORDER BY SrNo");
    // FOR UPDATE is added only off SQLite, whose write transaction already holds the lock.
    if (forUpdate && !db.isSqlite())
        sql += QStringLiteral(" FOR UPDATE");
    const Rows rows = db.rows(sql, {partyCode, VoucherTypes::Journal});
    if (rows.isEmpty())
        return std::nullopt;
    // With more than one row, the first by SrNo is the one read.
    const QSqlRecord& r = rows.first();
    OpeningRow o;
    o.srNo = r.value(0).toLongLong();
    o.date = Dates::fromDb(r.value(4));
    o.partyCode = r.value(5).toString();
    o.partyName = r.value(6).toString();
    o.dr = Money::fromDb(r.value(7));
    o.cr = Money::fromDb(r.value(8));
    // Every column in OpeningColumns order, as the database returned it, so a later compare sees
    // any column changed elsewhere.
    for (int i = 0; i < r.count(); ++i)
        o.stored << r.value(i);
    return o;
}

bool RewriteOpeningRow(const QString& partyCode, const QDate& date, Money amount, Side side, const Stamp& stamp,
                       DbConnection& db)
{
    checkTypedAmount(amount);
    if (!date.isValid())
        throw PostingRefused(QStringLiteral("Opening date is missing, please enter opening date"));
    const RowAmounts a = RowAmounts::of(amount, side);
    // Matches every opening row of the account and reports true when at least one changed; type,
    // number, name, narration and care-of are not in the SET list, so they stay.
    return db.exec(QStringLiteral("UPDATE tblPartyBalance SET VDate = ?, PartyDR = ?, PartyCR = ?, PartyBalance = ?, "
                                  "UserName = ?, EntryDate = ? "
                                  "WHERE PartyCode = ? AND VoucherType = ? AND VoucherNo = 0"),
                   {Dates::toDb(date), a.dr.toDb(), a.cr.toDb(), a.balance.toDb(), Bound::Text(stamp.user),
                    Dates::toDb(stamp.today), partyCode, VoucherTypes::Journal})
        > 0;
}

int RenameAccountPostings(const QString& oldCode, const QString& newCode, const QString& newName, DbConnection& db)
{
    const QString rename = QStringLiteral("UPDATE tblPartyBalance SET PartyCode = ?, PartyName = ? WHERE PartyCode = ?");
    // A name alone changes no total.
    if (NameCompare::compare(oldCode, newCode) == 0)
        return db.exec(rename, {newCode, newName, oldCode});

    // SQLite's update triggers would take each posting out of its month and
    // day and add it to the new code's, four statements a posting;
    // PostgreSQL's would group the account's postings twice over, old and
    // new, and look up the last date of every month it left again. The
    // rename sets them aside for its one update and moves the account's
    // months and days instead: the new code's rows become the sums of both
    // codes' (SUM fails past the 64-bit range, as the trigger would), the
    // old code's keep their rows with zeros and no last date, exactly as
    // the triggers leave them.
    DbTransaction tx(db);
    // drop returns what restore needs; the triggers come back right after the one update, still
    // inside the transaction, before the totals are moved by hand.
    const QStringList triggers = TriggersAside::drop(db, {"trPartyTotals_UpdateOld", "trPartyTotals_UpdateNew",
                                                          "trPartyDayTotals_UpdateOld", "trPartyDayTotals_UpdateNew"});
    const int renamed = db.exec(rename, {newCode, newName, oldCode});
    TriggersAside::restore(db, triggers);
    // Sums both codes' rows over the months the old code has. Old in Jan and Feb, new in Feb and
    // Mar: Jan inserts a new-code row equal to old's, Feb's conflict overwrites the new row with
    // old + new, Mar is left alone. The binds fill new, old, new, old in placeholder order.
    db.exec(QStringLiteral("INSERT INTO tblPartyTotals (PartyCode, VMonth, Postings, PartyDR, PartyCR, PartyBalance, "
                           "LastDate) SELECT ?, VMonth, SUM(Postings), SUM(PartyDR), SUM(PartyCR), SUM(PartyBalance), "
                           "MAX(LastDate) FROM tblPartyTotals WHERE (PartyCode = ? OR PartyCode = ?) "
                           "AND VMonth IN (SELECT VMonth FROM tblPartyTotals WHERE PartyCode = ?) GROUP BY VMonth "
                           "ON CONFLICT (PartyCode, VMonth) DO UPDATE SET Postings = excluded.Postings, "
                           "PartyDR = excluded.PartyDR, PartyCR = excluded.PartyCR, "
                           "PartyBalance = excluded.PartyBalance, LastDate = excluded.LastDate"),
            {newCode, oldCode, newCode, oldCode});
    // The old code's months stay as rows of zeros with no last date.
    db.exec(QStringLiteral("UPDATE tblPartyTotals SET Postings = 0, PartyDR = 0, PartyCR = 0, PartyBalance = 0, "
                           "LastDate = NULL WHERE PartyCode = ?"),
            {oldCode});
    // The same move for the daily totals, which carry no last date.
    db.exec(QStringLiteral("INSERT INTO tblPartyDayTotals (PartyCode, VDate, Postings, PartyDR, PartyCR, PartyBalance) "
                           "SELECT ?, VDate, SUM(Postings), SUM(PartyDR), SUM(PartyCR), SUM(PartyBalance) "
                           "FROM tblPartyDayTotals WHERE (PartyCode = ? OR PartyCode = ?) "
                           "AND VDate IN (SELECT VDate FROM tblPartyDayTotals WHERE PartyCode = ?) GROUP BY VDate "
                           "ON CONFLICT (PartyCode, VDate) DO UPDATE SET Postings = excluded.Postings, "
                           "PartyDR = excluded.PartyDR, PartyCR = excluded.PartyCR, "
                           "PartyBalance = excluded.PartyBalance"),
            {newCode, oldCode, newCode, oldCode});
    db.exec(QStringLiteral("UPDATE tblPartyDayTotals SET Postings = 0, PartyDR = 0, PartyCR = 0, PartyBalance = 0 "
                           "WHERE PartyCode = ?"),
            {oldCode});
    // If any statement above throws, this commit is never reached.
    tx.commit();
    return renamed;
}

qint64 InsertRecordedLine(const VoucherKey& voucher, const PostingLine& line, qint64 recordNo,
                          const QString& careOf, const Stamp& stamp, DbConnection& db)
{
    // The same checks as InsertVoucherLine; the record number itself is not checked here.
    checkVoucherKey(voucher);
    checkTypedAmount(line.amount);
    const RowAmounts a = RowAmounts::of(line.amount, line.side);
    return insertReturningSrNo(
        db,
        QStringLiteral("INSERT INTO tblPartyBalance (RecordNo, VoucherType, VoucherNo, InvoiceNo, VDate, PartyCode, "
                       "PartyName, PartyDR, PartyCR, PartyBalance, PartyDesc, CareOf, UserName, EntryDate) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {QVariant::fromValue<qlonglong>(recordNo), voucher.type, QVariant::fromValue<qlonglong>(voucher.number),
         Bound::Text(line.invoiceNo), Dates::toDb(voucher.date), line.partyCode, line.partyName, a.dr.toDb(),
         a.cr.toDb(), a.balance.toDb(), Bound::Text(line.desc), Bound::Text(careOf), Bound::Text(stamp.user),
         Dates::toDb(stamp.today)});
}

QList<RecordedLine> RecordedLinesOf(const QString& type, qint64 number, DbConnection& db)
{
    QList<RecordedLine> out;
    // A null CareOf reads back as an empty string through toString.
    QSqlQuery q = db.cursor(QStringLiteral("SELECT SrNo, PartyCode, PartyDR, PartyCR, CareOf FROM tblPartyBalance "
                                           "WHERE VoucherType = ? AND VoucherNo = ? ORDER BY SrNo"),
                            {type, QVariant::fromValue<qlonglong>(number)});
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString(), Money::fromDb(q.value(2)),
                    Money::fromDb(q.value(3)), q.value(4).toString()});
    return out;
}

int DeleteRecordedLines(const QString& type, qint64 number, DbConnection& db)
{
    // Matches type and number only, so lines of every date under that number go.
    return db.exec(QStringLiteral("DELETE FROM tblPartyBalance WHERE VoucherType = ? AND VoucherNo = ?"),
                   {type, QVariant::fromValue<qlonglong>(number)});
}

QString LedgerBalance::shown() const
{
    // The sign becomes the side: a total of -500 shows "500 CR", 0 shows "0 DR".
    return amount().toPlainString() + u' ' + sideText();
}

QString LedgerBalance::shown(int decimals) const
{
    return amount().rounded(decimals).toPlainString() + u' ' + sideText();
}

LedgerBalance AccountBalance(const QString& partyCode, const QDate& before, DbConnection& db)
{
    // Read from the monthly totals (kept exact by the ledger's triggers in
    // the same transaction as every posting), so the cost stays that of a
    // year's months, not of the account's postings. A date inside a month
    // adds the month's postings before it, or takes away those from it on,
    // whichever end of the month is nearer. One statement, one snapshot.
    // The sums are cast back to whole numbers: PostgreSQL sums BIGINT as
    // NUMERIC.
    const QString sum = QStringLiteral("SELECT CAST(SUM(s.Balance) AS BIGINT), CAST(SUM(s.Postings) AS BIGINT) FROM (");
    Rows rows;
    // No posting is dated after the last day a date box takes.
    if (!before.isValid() || before.year() > 9999) {
        // An invalid or out-of-range date sums all the account's months.
        rows = db.rows(sum + QStringLiteral("SELECT PartyBalance AS Balance, Postings FROM tblPartyTotals "
                                            "WHERE PartyCode = ?) s"),
                       {partyCode});
    } else {
        // VMonth is compared with the first day of before's month in both branches below.
        const QDate first(before.year(), before.month(), 1);
        const QDate last(before.year(), before.month(), before.daysInMonth());
        // Picks the nearer end of the month. In a 31-day month the split is (31+1)/2 = 16: before
        // = 10 adds earlier months plus postings of the 1st to the 9th; before = 20 takes all
        // months through this one and subtracts postings of the 20th to the 31st, both rows and
        // count (-1 each). In a 30-day month the split is 15.
        if (before.day() <= (before.daysInMonth() + 1) / 2)
            rows = db.rows(sum + QStringLiteral("SELECT PartyBalance AS Balance, Postings FROM tblPartyTotals "
                                                "WHERE PartyCode = ? AND VMonth < ? "
                                                "UNION ALL SELECT PartyBalance, 1 FROM tblPartyBalance "
                                                "WHERE PartyCode = ? AND VDate >= ? AND VDate < ?) s"),
                           {partyCode, Dates::toDb(first), partyCode, Dates::toDb(first), Dates::toDb(before)});
        else
            rows = db.rows(sum + QStringLiteral("SELECT PartyBalance AS Balance, Postings FROM tblPartyTotals "
                                                "WHERE PartyCode = ? AND VMonth <= ? "
                                                "UNION ALL SELECT -PartyBalance, -1 FROM tblPartyBalance "
                                                "WHERE PartyCode = ? AND VDate >= ? AND VDate <= ?) s"),
                           {partyCode, Dates::toDb(first), partyCode, Dates::toDb(before), Dates::toDb(last)});
    }
    LedgerBalance b;
    // An empty result gives an empty record whose values read as 0, so no postings; a NULL sum
    // likewise reads as 0.
    const QSqlRecord r = rows.value(0);
    b.hasPostings = r.value(1).toLongLong() > 0;
    // The total is forced to zero when the count says the account has no postings.
    b.total = b.hasPostings ? Money::fromDb(r.value(0)) : Money();
    return b;
}

LedgerBalance ReadCashInHand(const QDate& before, DbConnection& db)
{
    return AccountBalance(Accounts::CashInHandCode, before, db);
}

// Service lines

namespace {

// The order of checks sets which message wins: key, then type "OS", then record number at least 1,
// then amount.
void checkServiceLine(const VoucherKey& voucher, qint64 recordNo, Money amount)
{
    checkVoucherKey(voucher);
    if (voucher.type != VoucherTypes::OtherServices)
        throw PostingRefused(QStringLiteral("A service line belongs to an other services voucher only"));
    if (recordNo < 1)
        throw PostingRefused(QStringLiteral("Record # is missing, please select record #."));
    checkTypedAmount(amount);
}

// The condition that finds one service line, and its values.
const QString ServiceLineWhere = QStringLiteral(" WHERE SrNo = ? AND RecordNo = ? AND VoucherType = ? AND VoucherNo = ? AND VDate = ?");

// Values in ServiceLineWhere's order: SrNo, RecordNo, then type, number and date from the stored
// key.
Params serviceLineParams(qint64 srNo, const VoucherKey& stored, qint64 recordNo)
{
    return Params{QVariant::fromValue<qlonglong>(srNo), QVariant::fromValue<qlonglong>(recordNo)} + stored.params();
}

} // namespace

qint64 InsertServiceLine(const VoucherKey& voucher, qint64 recordNo, const PostingLine& line, const QString& careOf,
                         const Stamp& stamp, DbConnection& db)
{
    // Unlike InsertRecordedLine, the record number and the "OS" type are checked here.
    checkServiceLine(voucher, recordNo, line.amount);
    const RowAmounts a = RowAmounts::of(line.amount, line.side);
    return insertReturningSrNo(
        db,
        QStringLiteral("INSERT INTO tblPartyBalance (RecordNo, VoucherType, VoucherNo, InvoiceNo, VDate, PartyCode, "
                       "PartyName, PartyDR, PartyCR, PartyBalance, PartyDesc, CareOf, UserName, EntryDate) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {QVariant::fromValue<qlonglong>(recordNo), voucher.type, QVariant::fromValue<qlonglong>(voucher.number),
         Bound::Text(line.invoiceNo), Dates::toDb(voucher.date), line.partyCode, line.partyName, a.dr.toDb(),
         a.cr.toDb(), a.balance.toDb(), Bound::Text(line.desc), Bound::Text(careOf), Bound::Text(stamp.user),
         Dates::toDb(stamp.today)});
}

bool RewriteServiceLine(qint64 srNo, const VoucherKey& stored, qint64 recordNo, const QDate& date,
                        const PostingLine& line, const Stamp& stamp, DbConnection& db)
{
    // Checks are made on the key with its new date, while the WHERE still finds the line under its
    // stored date, which is how a line moves date.
    VoucherKey moved = stored;
    moved.date = date;
    checkServiceLine(moved, recordNo, line.amount);
    const RowAmounts a = RowAmounts::of(line.amount, line.side);
    // True only when exactly one row matched SrNo together with the stored voucher and record
    // number.
    return db.exec(QStringLiteral("UPDATE tblPartyBalance SET InvoiceNo = ?, VDate = ?, PartyCode = ?, PartyName = ?, "
                                  "PartyDR = ?, PartyCR = ?, PartyBalance = ?, PartyDesc = ?, UserName = ?, "
                                  "EntryDate = ?")
                       + ServiceLineWhere,
                   Params{Bound::Text(line.invoiceNo), Dates::toDb(date), line.partyCode, line.partyName, a.dr.toDb(),
                          a.cr.toDb(), a.balance.toDb(), Bound::Text(line.desc), Bound::Text(stamp.user),
                          Dates::toDb(stamp.today)}
                       + serviceLineParams(srNo, stored, recordNo))
        == 1;
}

bool DeleteServiceLine(qint64 srNo, const VoucherKey& stored, qint64 recordNo, DbConnection& db)
{
    // True only when exactly one row matched and was deleted.
    return db.exec(QStringLiteral("DELETE FROM tblPartyBalance") + ServiceLineWhere,
                   serviceLineParams(srNo, stored, recordNo))
        == 1;
}
