/*
 * Computes the monthly comparisons from the ledger's monthly totals and stores them in the work
 * table under a session key, for the comparison reports to read back. MonthlyComparisonRows picks
 * one of two queries: a per-account one for expense and income, and a summary one with one summed
 * column per code range for profit and loss. FillMonthlyComparison deletes the session's old rows,
 * inserts the new ones in batches, touches the session and commits. MonthlyComparisonLaunch ties
 * the chosen definition, texts, selection and that fill together, and turns a DbError from the
 * fill into a ReportError.
 */
#include "reports/ComparisonReports.h"

#include "core/data/Dates.h"
#include "core/data/Money.h"
#include "core/data/RunSession.h"
#include "reports/LedgerReportTexts.h"
#include "reports/ReportDefinitions.h"

#include <QSqlRecord>
#include <QStringList>
#include <algorithm>

namespace ComparisonText = ComparisonReportText;

namespace {

// A month's exact sum (ten-thousandths) in whole units, half to even.
qint64 wholeUnits(qint64 raw)
{
    // Money::fromRaw(raw).rounded(0) rounds the exact sum half to even, so the division by
    // Money::Unit is exact. For example 1234.5 becomes 1234, 1235.5 becomes 1236 and -7.5 becomes
    // -8.
    return Money::fromRaw(raw).rounded(0).raw() / Money::Unit;
}

// The code ranges of the summary rows, in the order they print.
struct SummaryRange {
    QString label, low, high;
};

// This list fixes both the print order of the summary rows and the column order of summaryRows'
// SELECT: range i is read from column i + 1. The third range also spans codes 20-10-001 to
// 21-99-999, so it overlaps the first two.
const QList<SummaryRange>& summaryRanges()
{
    static const QList<SummaryRange> ranges{
        {ComparisonText::MonthlyIncom, QStringLiteral("20-00-001"), QStringLiteral("20-99-999")},
        {ComparisonText::MonthlyExpense, QStringLiteral("21-00-001"), QStringLiteral("21-99-999")},
        {ComparisonText::MonthlyProfitAndLoss, QStringLiteral("20-10-001"), QStringLiteral("99-99-999")},
    };
    return ranges;
}

// The year's date bounds sit in the LEFT JOIN's ON clause rather than in WHERE, so an account with
// no totals in the year still comes back once, with an empty month. NOT LIKE '%__-__-000' drops
// codes ending in -000. ORDER BY PartyCode keeps each account's rows together, and the loop below
// depends on that.
QList<MonthlyComparisonRow> perAccountRows(const QString& low, const QString& high, int year, DbConnection& db)
{
    // One row per account and month that has postings (and one with an
    // empty month for an account without any), in code order.
    const Rows rows = db.rows(QStringLiteral(
        "SELECT p.PartyCode, p.PartyName, t.VMonth, CAST(SUM(t.PartyBalance) AS BIGINT) "
        "FROM tblPartyInfo p "
        "LEFT JOIN tblPartyTotals t ON t.PartyCode = p.PartyCode AND t.VMonth >= ? AND t.VMonth <= ? "
        "WHERE p.PartyCode >= ? AND p.PartyCode <= ? AND p.PartyCode NOT LIKE '%__-__-000' "
        "GROUP BY p.PartyCode, p.PartyName, t.VMonth "
        "ORDER BY p.PartyCode, t.VMonth"),
        {Dates::toDb(QDate(year, 1, 1)), Dates::toDb(QDate(year, 12, 31)), low, high});
    QList<MonthlyComparisonRow> out;
    for (const QSqlRecord& r : rows) {
        const QString code = r.value(0).toString();
        // A new output row starts only when the code changes from the previous record, so each
        // account gets exactly one row while the query stays ordered by code.
        if (out.isEmpty() || out.last().PartyCode != code)
            out.append({code, r.value(1).toString(), {}});
        const QDate month = Dates::fromDb(r.value(2));
        // A record whose month is not a valid date leaves the account's twelve months at zero.
        // Otherwise month 1 to 12 maps to index 0 to 11.
        if (month.isValid())
            out.last().months[size_t(month.month() - 1)] = wholeUnits(Money::fromDb(r.value(3)).raw());
    }
    return out;
}

// Builds one CASE sum per summary range, so a single GROUP BY VMonth statement gives each month's
// income, expense and profit-and-loss figures in one record.
QList<MonthlyComparisonRow> summaryRows(int year, DbConnection& db)
{
    QString sums;
    Params values;
    for (const SummaryRange& s : summaryRanges()) {
        sums += QStringLiteral(", CAST(SUM(CASE WHEN t.PartyCode >= ? AND t.PartyCode <= ? "
                               "THEN t.PartyBalance ELSE 0 END) AS BIGINT)");
        values << s.low << s.high;
    }
    // The bound values must follow the placeholders' order in the final text: the three low/high
    // pairs of the CASE columns come first, then the WHERE clause's two dates and its lower code
    // bound. The WHERE clause has no upper code bound, because each CASE applies its own range.
    values << Dates::toDb(QDate(year, 1, 1)) << Dates::toDb(QDate(year, 12, 31)) << summaryRanges().first().low;
    const Rows rows = db.rows(QStringLiteral("SELECT t.VMonth") + sums + QStringLiteral(
        " FROM tblPartyTotals t "
        "WHERE t.VMonth >= ? AND t.VMonth <= ? AND t.PartyCode >= ? AND t.PartyCode NOT LIKE '%__-__-000' "
        "GROUP BY t.VMonth"), values);
    QList<MonthlyComparisonRow> out;
    // All three summary rows exist before any record is read, so a year with no postings still
    // prints them with twelve zeros each.
    for (const SummaryRange& s : summaryRanges())
        out.append({QString(), s.label, {}});
    for (const QSqlRecord& r : rows) {
        const QDate month = Dates::fromDb(r.value(0));
        for (int i = 0; i < out.size(); ++i)
            out[i].months[size_t(month.month() - 1)] = wholeUnits(Money::fromDb(r.value(i + 1)).raw());
    }
    return out;
}

} // namespace

// Takes a masked year box's text, such as "19_5", and returns Missing for it, as for any text that
// is not exactly four characters. Text that does not parse as a number, or a year below
// FirstAllowedYear, gives Wrong.
DateFault YearFaultOf(const QString& maskText)
{
    if (maskText.size() != 4 || maskText.contains(u'_'))
        return DateFault::Missing;
    bool ok = false;
    const int year = maskText.toInt(&ok);
    if (!ok || year < FirstAllowedYear)
        return DateFault::Wrong;
    return DateFault::None;
}

QList<MonthlyComparisonRow> MonthlyComparisonRows(MonthlyComparison which, int year, DbConnection& db)
{
    switch (which) {
    case MonthlyComparison::Expense:
        // The per-account expense range starts at 21-10-001, while the summary range for expenses
        // starts at 21-00-001.
        return perAccountRows(QStringLiteral("21-10-001"), QStringLiteral("21-99-999"), year, db);
    case MonthlyComparison::Incom:
        return perAccountRows(QStringLiteral("20-10-001"), QStringLiteral("20-99-999"), year, db);
    case MonthlyComparison::ProfitAndLoss:
        return summaryRows(year, db);
    }
    // Only an enum value outside the three cases reaches this line, and it gets no rows.
    return {};
}

void FillMonthlyComparison(MonthlyComparison which, int year, const QString& sessionId, DbConnection& db)
{
    DbTransaction tx(db, true);
    // Deleting the session's earlier rows first makes a rerun replace the comparison instead of
    // adding a second copy of it.
    db.exec(QStringLiteral("DELETE FROM tblMonthlyComparisonReportEmpty WHERE SessionId = ?"), {sessionId});
    const QList<MonthlyComparisonRow> rows = MonthlyComparisonRows(which, year, db);
    // A hundred rows a statement: one round trip, not one per account.
    constexpr int RowsPerInsert = 100;
    // Each row takes sixteen placeholders: session, line number, code, name and the twelve months,
    // in the INSERT's column order. With 250 rows the loop sends batches of 100, 100 and min(100,
    // 250 - 200) = 50.
    const QString row = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int first = 0; first < rows.size(); first += RowsPerInsert) {
        const int count = std::min(RowsPerInsert, int(rows.size()) - first);
        QStringList marks;
        Params values;
        for (int i = first; i < first + count; ++i) {
            const MonthlyComparisonRow& r = rows[i];
            marks << row;
            // LineNo counts on across batches from 1, so the report's sort on LineNo restores the
            // query's order. An empty code, as on a summary row, is stored as NULL.
            values << sessionId << i + 1 << (r.PartyCode.isEmpty() ? QVariant() : QVariant(r.PartyCode)) << r.PartyName;
            for (qint64 m : r.months)
                values << QVariant::fromValue<qlonglong>(m);
        }
        db.exec(QStringLiteral("INSERT INTO tblMonthlyComparisonReportEmpty (SessionId, LineNo, PartyCode, PartyName, "
                               "January, February, March, April, May, June, July, August, September, October, "
                               "November, December) VALUES ") + marks.join(QStringLiteral(", ")),
                values);
    }
    // The session is touched inside the same transaction, before the commit.
    RunSessions::touch(db, sessionId);
    tx.commit();
}

ReportLaunch MonthlyComparisonLaunch(MonthlyComparison which, int year, const QString& sessionId)
{
    ReportLaunch l;
    const bool profitAndLoss = which == MonthlyComparison::ProfitAndLoss;
    QString title;
    switch (which) {
    case MonthlyComparison::Expense:
        l.caption = ComparisonText::ExpenseCaption;
        title = ComparisonText::ExpenseTitle;
        l.params.PartyName = ComparisonText::ExpenseParameter;
        break;
    case MonthlyComparison::Incom:
        l.caption = ComparisonText::IncomCaption;
        title = ComparisonText::IncomTitle;
        l.params.PartyName = ComparisonText::IncomParameter;
        // Only the income comparison puts the year into the parameter row's PartyCode.
        l.params.PartyCode = QString::number(year);
        break;
    case MonthlyComparison::ProfitAndLoss:
        l.caption = ComparisonText::ProfitAndLossCaption;
        title = ComparisonText::ProfitAndLossTitle;
        l.params.PartyName = ComparisonText::ProfitAndLossParameter;
        break;
    }
    l.params.SDate = QDate(year, 1, 1);
    // Profit and loss uses its own definition. Expense and income share crMonthlyComparisonReport
    // and differ only in their title text.
    l.report = createReport(profitAndLoss ? QStringLiteral("crMonthlyProfitAndLossReport")
                                          : QStringLiteral("crMonthlyComparisonReport"));
    l.source = MonthlyComparisonTable;
    l.texts = {{LedgerReportTexts::Title, title}, {ComparisonText::Year, QString::number(year)}};
    // Other runs' rows stay in the table; the report prints this run's alone.
    l.selection = ReportFilter::equal(QStringLiteral("SessionId"), sessionId);
    // The lambda captures which, year and sessionId by value, because it runs later. It reports a
    // database failure as a ReportError that carries the database's message.
    l.fill = [which, year, sessionId](DbConnection& db) {
        try {
            FillMonthlyComparison(which, year, sessionId, db);
        } catch (const DbError& e) {
            throw ReportError(QStringLiteral("The monthly comparison could not be computed:\n%1").arg(e.message()));
        }
    };
    return l;
}
