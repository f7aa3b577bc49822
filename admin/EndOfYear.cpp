#include "admin/EndOfYear.h"

#include "core/data/Dates.h"
#include "core/data/Numbering.h"
#include "core/data/TriggersAside.h"
#include "vouchers/Postings.h"

namespace EndOfYear {

namespace {

constexpr int CloseStages = 5;
constexpr int RemoveStages = 3;

void tell(const Progress& progress, int done, int stages)
{
    if (progress)
        progress(done, stages);
}

// The ledger's write lock (see the header). The numbering locks come first,
// as every writer that takes them takes them first; the table locks follow
// in the order in which the account modification and the service entries
// first touch these tables (accounts/AccountModification.cpp). EXCLUSIVE
// lets plain reads through, so a report or a look-up never waits.
void lockLedger(DbConnection& db)
{
    if (db.isSqlite())
        return;
    LockNumbering(db, {VoucherTypes::Journal, VoucherTypes::CashPaid, VoucherTypes::CashReceived,
                       VoucherTypes::BankPaid, VoucherTypes::BankReceived, VoucherTypes::Invoice,
                       VoucherTypes::OtherServices, VoucherTypes::StockIssue});
    for (const char* table : {"tblOtherServices", "tblPartyBalance", "tblClosingDate"})
        db.exec(QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(QLatin1String(table)));
}

// Below this many rows a delete keeps the indexes as they are.
constexpr qint64 RebuildFloor = 20000;

// Deletes the rows of `table` that `where` selects, `count` of `total`. On
// SQLite, when they are a large share of the table, its indexes are dropped
// first and built again from their stored definitions afterwards, inside the
// same transaction: one build costs far less than taking each row out of
// every index. PostgreSQL leaves its indexes to the next vacuum anyway.
qint64 deleteRows(DbConnection& db, const QString& table, const QString& where, const Params& params, qint64 count,
                  qint64 total)
{
    const QString del = QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where);
    if (!db.isSqlite() || count < RebuildFloor || count * 4 < total)
        return db.exec(del, params);
    const Rows indexes = db.rows(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' "
                                                "AND tbl_name = ? AND sql IS NOT NULL ORDER BY name"),
                                 {table});
    for (const QSqlRecord& i : indexes)
        db.exec(QStringLiteral("DROP INDEX \"%1\"").arg(i.value(0).toString().replace(u'"', QStringLiteral("\"\""))));
    const qint64 deleted = db.exec(del, params);
    for (const QSqlRecord& i : indexes)
        db.exec(i.value(1).toString());
    return deleted;
}

// Deletes the postings that `where` selects; `kept` selects the rest of
// the months they span (for PostgreSQL, which reads them through an index
// that still holds the deleted rows until its next vacuum). The totals'
// delete triggers would look up a month's last date again and rewrite a
// month's and a day's row for every posting that goes (SQLite), or group a
// year's deleted rows by account and day and rewrite each day's row
// (PostgreSQL), which costs more than the delete itself on a year's ledger.
// The run sets them aside for its one delete instead and sums the months
// and days the delete touched again from what is left, in the same
// transaction: the totals end exactly as the triggers would have left them
// (a month or day with no posting left keeps its row, with zeros and, for a
// month, no last date).
qint64 deletePostings(DbConnection& db, const QString& where, const QString& kept, const Params& params,
                      qint64 count, qint64 total)
{
    const QString table = QStringLiteral("tblPartyBalance");
    const QSqlRecord span =
        db.rows(QStringLiteral("SELECT MIN(VDate), MAX(VDate) FROM tblPartyBalance WHERE ") + where, params).first();
    if (span.isNull(0))
        return 0;
    const QStringList triggers = TriggersAside::drop(db, {"trPartyTotals_Delete", "trPartyDayTotals_Delete"});
    const qint64 deleted = deleteRows(db, table, where, params, count, total);
    TriggersAside::restore(db, triggers);
    // The months are worked out here: SQLite has no month after December 9999.
    const QDate first = Dates::fromDb(span.value(0)), last = Dates::fromDb(span.value(1));
    const QDate firstMonth(first.year(), first.month(), 1), lastMonth(last.year(), last.month(), 1);
    const QDate lastDay(last.year(), last.month(), last.daysInMonth());
    const bool lite = db.isSqlite();
    // What is left of the months and days: SQLite's delete took the rows
    // out of its indexes, PostgreSQL's reads only the rows it kept.
    const QString left = lite ? QStringLiteral("VDate >= ? AND VDate <= ?")
                              : QStringLiteral("VDate >= ? AND VDate <= ? AND (%1)").arg(kept);
    const Params leftParams = lite ? Params{} : params;
    // Only rows that change are written: a day untouched keeps its row version.
    db.exec(QStringLiteral("UPDATE tblPartyTotals SET Postings = 0, PartyDR = 0, PartyCR = 0, PartyBalance = 0, "
                           "LastDate = NULL WHERE VMonth >= ? AND VMonth <= ? AND (Postings <> 0 OR PartyDR <> 0 "
                           "OR PartyCR <> 0 OR PartyBalance <> 0 OR LastDate IS NOT NULL)"),
            {Dates::toDb(firstMonth), Dates::toDb(lastMonth)});
    const QString month = lite ? QStringLiteral("substr(VDate, 1, 8) || '01'")
                               : QStringLiteral("CAST(date_trunc('month', VDate) AS DATE)");
    db.exec(QStringLiteral("INSERT INTO tblPartyTotals (PartyCode, VMonth, Postings, PartyDR, PartyCR, PartyBalance, "
                           "LastDate) SELECT PartyCode, %1, COUNT(*), SUM(PartyDR), "
                           "SUM(PartyCR), SUM(PartyBalance), MAX(VDate) FROM tblPartyBalance "
                           "WHERE %2 GROUP BY PartyCode, %1 "
                           "ON CONFLICT (PartyCode, VMonth) DO UPDATE SET Postings = excluded.Postings, "
                           "PartyDR = excluded.PartyDR, PartyCR = excluded.PartyCR, "
                           "PartyBalance = excluded.PartyBalance, LastDate = excluded.LastDate")
                .arg(month, left),
            Params{Dates::toDb(firstMonth), Dates::toDb(lastDay)} + leftParams);
    db.exec(QStringLiteral("UPDATE tblPartyDayTotals SET Postings = 0, PartyDR = 0, PartyCR = 0, PartyBalance = 0 "
                           "WHERE VDate >= ? AND VDate <= ? AND (Postings <> 0 OR PartyDR <> 0 OR PartyCR <> 0 "
                           "OR PartyBalance <> 0)"),
            {Dates::toDb(first), Dates::toDb(last)});
    db.exec(QStringLiteral("INSERT INTO tblPartyDayTotals (PartyCode, VDate, Postings, PartyDR, PartyCR, PartyBalance) "
                           "SELECT PartyCode, VDate, COUNT(*), SUM(PartyDR), SUM(PartyCR), SUM(PartyBalance) "
                           "FROM tblPartyBalance WHERE %1 GROUP BY PartyCode, VDate "
                           "ON CONFLICT (PartyCode, VDate) DO UPDATE SET Postings = excluded.Postings, "
                           "PartyDR = excluded.PartyDR, PartyCR = excluded.PartyCR, "
                           "PartyBalance = excluded.PartyBalance")
                .arg(left),
            Params{Dates::toDb(first), Dates::toDb(last)} + leftParams);
    return deleted;
}

qint64 countOf(DbConnection& db, const QString& sql, const Params& params = {})
{
    return db.scalar(sql, params).toLongLong();
}

// The name of an account as the chart holds it, else as its rows do.
QString accountName(DbConnection& db, const QString& code)
{
    const QVariant chart = db.scalar(QStringLiteral("SELECT PartyName FROM tblPartyInfo WHERE PartyCode = ?"), {code});
    if (chart.isValid())
        return chart.toString();
    return db.scalar(QStringLiteral("SELECT PartyName FROM tblPartyBalance WHERE PartyCode = ? ORDER BY SrNo DESC"),
                     {code})
        .toString();
}

// The balances up to the date, by account, as a derived table.
const QString BalancesUpTo = QStringLiteral("(SELECT PartyCode AS Code, SUM(PartyBalance) AS Total "
                                            "FROM tblPartyBalance WHERE VDate <= ? GROUP BY PartyCode)");

} // namespace

QString RefusalText(const Result& r)
{
    switch (r.refusal) {
    case Result::Refusal::None: return {};
    case Result::Refusal::OpeningAfterDate:
        return EndOfYearText::OpeningAfterDate.arg(r.partyCode, r.partyName, Dates::show(r.openingDate));
    case Result::Refusal::BalanceTooLarge: return EndOfYearText::BalanceTooLarge.arg(r.partyCode, r.partyName);
    }
    return {};
}

Result CloseYear(const QDate& upTo, const QString& userName, const QDate& today, const Progress& progress,
                 DbConnection& db)
{
    Result result;
    const QVariant d = Dates::toDb(upTo);
    DbTransaction tx(db, true);
    lockLedger(db);

    // An opening row dated after the date would keep its amount while the
    // rows before it are folded into a second one: refused, naming it.
    const Rows late = db.rows(QStringLiteral(
        "SELECT o.PartyCode, o.VDate FROM tblPartyBalance o WHERE o.VoucherType = 'JV' AND o.VoucherNo = 0 "
        "AND o.VDate > ? AND EXISTS (SELECT 1 FROM tblPartyBalance p WHERE p.PartyCode = o.PartyCode "
        "AND p.VDate <= ?) ORDER BY o.PartyCode LIMIT 1"),
        {d, d});
    if (!late.isEmpty()) {
        result.refusal = Result::Refusal::OpeningAfterDate;
        result.partyCode = late.first().value(0).toString();
        result.partyName = accountName(db, result.partyCode);
        result.openingDate = Dates::fromDb(late.first().value(1));
        return result;
    }
    const Rows tooLarge = db.rows(QStringLiteral("SELECT Code FROM %1 b WHERE b.Total > ? OR b.Total < ? "
                                                 "ORDER BY Code LIMIT 1")
                                      .arg(BalancesUpTo),
                                  {d, Postings::LargestAmount.toDb(), (-Postings::LargestAmount).toDb()});
    if (!tooLarge.isEmpty()) {
        result.refusal = Result::Refusal::BalanceTooLarge;
        result.partyCode = tooLarge.first().value(0).toString();
        result.partyName = accountName(db, result.partyCode);
        return result;
    }
    tell(progress, 1, CloseStages);

    if (db.exec(QStringLiteral("UPDATE tblClosingDate SET ClosingDate = ?"), {d}) == 0)
        db.exec(QStringLiteral("INSERT INTO tblClosingDate (ClosingDate) VALUES (?)"), {d});
    tell(progress, 2, CloseStages);

    const qint64 entries =
        countOf(db, QStringLiteral("SELECT COUNT(*) FROM tblOtherServices WHERE ServiceDate <= ?"), {d});
    result.entriesDeleted =
        deleteRows(db, QStringLiteral("tblOtherServices"), QStringLiteral("ServiceDate <= ?"), {d}, entries,
                   countOf(db, QStringLiteral("SELECT COUNT(*) FROM tblOtherServices")));
    tell(progress, 3, CloseStages);

    // The existing opening rows first, then the accounts without one: each
    // statement reads the balances of accounts the other does not touch.
    const QString debit = QStringLiteral("CASE WHEN b.Total >= 0 THEN b.Total ELSE 0 END");
    const QString credit = QStringLiteral("CASE WHEN b.Total < 0 THEN 0 - b.Total ELSE 0 END");
    result.accountsCarried = db.exec(
        QStringLiteral("UPDATE tblPartyBalance SET VDate = ?, PartyDR = %1, PartyCR = %2, PartyBalance = b.Total "
                       "FROM %3 b WHERE tblPartyBalance.PartyCode = b.Code AND tblPartyBalance.VoucherType = 'JV' "
                       "AND tblPartyBalance.VoucherNo = 0")
            .arg(debit, credit, BalancesUpTo),
        {d, d});
    result.openingRowsInserted = db.exec(
        QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VoucherNo, VDate, PartyCode, PartyName, PartyDR, "
                       "PartyCR, PartyBalance, PartyDesc, UserName, EntryDate) "
                       "SELECT 'JV', 0, ?, b.Code, COALESCE(i.PartyName, (SELECT p.PartyName FROM tblPartyBalance p "
                       "WHERE p.PartyCode = b.Code ORDER BY p.SrNo DESC LIMIT 1)), %1, %2, b.Total, ?, ?, ? "
                       "FROM %3 b LEFT JOIN tblPartyInfo i ON i.PartyCode = b.Code "
                       "WHERE NOT EXISTS (SELECT 1 FROM tblPartyBalance o WHERE o.PartyCode = b.Code "
                       "AND o.VoucherType = 'JV' AND o.VoucherNo = 0) ORDER BY b.Code")
            .arg(debit, credit, BalancesUpTo),
        {d, Postings::OpeningDesc, userName, Dates::toDb(today), d});
    result.accountsCarried += result.openingRowsInserted;
    tell(progress, 4, CloseStages);

    // Opening rows are the only rows numbered 0 (the table's own check).
    const QString carried = QStringLiteral("VDate <= ? AND VoucherNo <> 0");
    const QSqlRecord gone = db.rows(QStringLiteral("SELECT COUNT(*), MAX(SrNo) FROM tblPartyBalance WHERE ") + carried,
                                    {d})
                                .first();
    if (!gone.isNull(1))
        result.lastSrNo = gone.value(1).toLongLong();
    result.postingsDeleted = deletePostings(db, carried, QStringLiteral("VoucherNo = 0 OR VDate > ?"), {d},
                                            gone.value(0).toLongLong(),
                                            countOf(db, QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance")));
    tell(progress, 5, CloseStages);

    tx.commit();
    return result;
}

Result RemoveDataAfter(const QDate& after, const Progress& progress, DbConnection& db)
{
    Result result;
    const QVariant r = Dates::toDb(after);
    DbTransaction tx(db, true);
    lockLedger(db);
    tell(progress, 1, RemoveStages);

    result.entriesDeleted = deleteRows(
        db, QStringLiteral("tblOtherServices"), QStringLiteral("ServiceDate > ?"), {r},
        countOf(db, QStringLiteral("SELECT COUNT(*) FROM tblOtherServices WHERE ServiceDate > ?"), {r}),
        countOf(db, QStringLiteral("SELECT COUNT(*) FROM tblOtherServices")));
    tell(progress, 2, RemoveStages);

    const QSqlRecord gone =
        db.rows(QStringLiteral("SELECT COUNT(*), MAX(SrNo) FROM tblPartyBalance WHERE VDate > ?"), {r}).first();
    if (!gone.isNull(1))
        result.lastSrNo = gone.value(1).toLongLong();
    result.postingsDeleted = deletePostings(db, QStringLiteral("VDate > ?"), QStringLiteral("VDate <= ?"), {r},
                                            gone.value(0).toLongLong(),
                                            countOf(db, QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance")));
    tell(progress, 3, RemoveStages);

    tx.commit();
    return result;
}

} // namespace EndOfYear
