#pragma once
// The monthly comparisons of a calendar year: per expense account, per
// income account, or three summary rows (income, expense, profit and
// loss), each with the twelve months' sums of its postings in whole units.
// A comparison is computed into the work table tblMonthlyComparisonReportEmpty
// under the run's session key and read back from there by its report, in
// the launch's one transaction. Every value reaches SQL bound.

#include "core/data/DbConnection.h"
#include "core/data/DateRules.h"
#include "core/report/ReportLaunch.h"

#include <QList>
#include <QString>
#include <array>

enum class MonthlyComparison { Expense, Incom, ProfitAndLoss };

namespace ComparisonReportText {
inline const QString ExpenseCaption = QStringLiteral("MONTHLY EXPENSES REPORT");
inline const QString IncomCaption = QStringLiteral("MONTHLY INCOM REPORT");
inline const QString ProfitAndLossCaption = QStringLiteral("MONTHLY PROFIT AND LOSS REPORT");
inline const QString ExpenseTitle = QStringLiteral("MONTHLY EXPENSES COMPARISON REPORT");
inline const QString IncomTitle = QStringLiteral("MONTHLY INCOM COMPARISON REPORT");
inline const QString ProfitAndLossTitle = QStringLiteral("MONTHLY PROFIT AND LOSS REPORT");
// What each writes into PartyName of the parameter row.
inline const QString ExpenseParameter = QStringLiteral("MONTHLY EXPENSE COMPARISON REPORT");
inline const QString IncomParameter = QStringLiteral("MONTHLY INCOM COMPARISON REPORT");
inline const QString ProfitAndLossParameter = QStringLiteral("MONTHLY PROFIT AND LOSS COMPARISON REPORT");
// The summary rows.
inline const QString MonthlyIncom = QStringLiteral("MONTHLY INCOM");
inline const QString MonthlyExpense = QStringLiteral("MONTHLY EXPENSE");
inline const QString MonthlyProfitAndLoss = QStringLiteral("MONTHLY PROFIT & LOSS");
// The year's text object (the title is LedgerReportTexts::Title).
inline const QString Year = QStringLiteral("txtYear");
} // namespace ComparisonReportText

// The work table, which is also the reports' data source.
inline const QString MonthlyComparisonTable = QStringLiteral("tblMonthlyComparisonReportEmpty");

// What is wrong with the text of a year box ("####"): a position still "_"
// (Missing, DateText::DateMissing), a year before 1800 (Wrong,
// DateText::WrongDate), or nothing. There is no upper limit.
DateFault YearFaultOf(const QString& maskText);

// One row of a comparison: the account (empty code on a summary row) and
// its twelve months, January first.
struct MonthlyComparisonRow {
    QString PartyCode;
    QString PartyName;
    std::array<qint64, 12> months{};
};

// The rows of a comparison of `year`, from one grouped statement over the
// ledger's monthly totals of the year: each month's exact sum rounded once,
// half to even, to whole units.
//  - expense / income: every account of the chart from 21-10-001 (20-10-001)
//    to 21-99-999 (20-99-999), group accounts left out, in code order, each
//    summing its own postings (a year without any gives twelve zeros);
//  - profit and loss: "MONTHLY INCOM" (the postings of 20-00-001 to
//    20-99-999), "MONTHLY EXPENSE" (21-00-001 to 21-99-999) and "MONTHLY
//    PROFIT & LOSS" (20-10-001 to 99-99-999), group accounts left out.
// Throws DbError.
QList<MonthlyComparisonRow> MonthlyComparisonRows(MonthlyComparison which, int year, DbConnection& db);

// Replaces the session's rows of the work table with the comparison's, in
// the caller's transaction. Throws DbError.
void FillMonthlyComparison(MonthlyComparison which, int year, const QString& sessionId, DbConnection& db);

// The launch of a comparison: caption, definition, title and year texts,
// the parameter row (SDate 1 January of the year and PartyName, the income
// report also PartyCode = the year), the session's rows as the selection,
// and the fill that computes them in the launch's transaction. A fill that
// fails throws ReportError with the database's message, and nothing of it
// stays.
ReportLaunch MonthlyComparisonLaunch(MonthlyComparison which, int year, const QString& sessionId);
