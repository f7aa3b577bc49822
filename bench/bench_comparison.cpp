// How the monthly comparisons keep up on a full account year: the ledger
// benchmark's year (bench/LedgerYear.h). Each variant (expense and income
// per account, the three profit-and-loss lines) is timed from the launch
// (the run's rows computed and stored, the parameter row written and the
// rows read back in one transaction) to the viewer painting its first page.
//
//   QT_QPA_PLATFORM=offscreen KORVANT_DEFAULTS=app/korvant-defaults.ini
//   build/bench/bench_comparison [postings] [runs] [--plans]
//
// With KORVANT_TEST_PG_HOST (and _PORT, _USER) set the same runs are made on
// a PostgreSQL database as well. --plans prints the plans of the two
// grouped statements and of the read of the run's rows.

#include "bench/BenchSupport.h"
#include "bench/BenchYear.h"
#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/data/Schema.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/report/ReportLaunch.h"
#include "core/viewer/ShowReport.h"
#include "core/viewer/frmViewReport.h"
#include "reports/ComparisonReports.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUuid>
#include <optional>

using namespace Bench;
using namespace LedgerYear;

namespace {

QTextStream& out = Output();

void run(const QString& engine, DbConnection& db, int runs, bool plans)
{
    ScriptedSeams seams;
    out << engine << ": " << db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance")).toLongLong()
        << " postings" << Qt::endl;
    const QString session = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QList<QPair<QString, MonthlyComparison>> variants{
        {QStringLiteral("monthly expense comparison"), MonthlyComparison::Expense},
        {QStringLiteral("monthly income comparison"), MonthlyComparison::Incom},
        {QStringLiteral("monthly profit and loss"), MonthlyComparison::ProfitAndLoss}};
    for (const auto& [what, which] : variants) {
        QList<double> times;
        int pages = 0, rows = 0;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            frmViewReport* v = ShowReport(MonthlyComparisonLaunch(which, 2026, session), db);
            if (!v) {
                out << "  " << what << " failed: " << seams.texts().join(u'|') << Qt::endl;
                return;
            }
            v->grab();
            times << t.nsecsElapsed() / 1e6;
            pages = v->crViewer->pageCount();
            rows = int(v->crViewer->reportSource()->orderedRows().size());
            v->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        PrintTimes(engine, what + QStringLiteral(", computed to its first page on screen"), times,
                   QStringLiteral(" | %1 rows, %2 pages").arg(rows).arg(pages));
    }
    if (plans) {
        out << "Plans:" << Qt::endl;
        const Params year{Dates::toDb(QDate(2026, 1, 1)), Dates::toDb(QDate(2026, 12, 31))};
        PrintPlan(db, QStringLiteral(
            "SELECT p.PartyCode, p.PartyName, t.VMonth, CAST(SUM(t.PartyBalance) AS BIGINT) FROM tblPartyInfo p "
            "LEFT JOIN tblPartyTotals t ON t.PartyCode = p.PartyCode AND t.VMonth >= ? AND t.VMonth <= ? "
            "WHERE p.PartyCode >= ? AND p.PartyCode <= ? AND p.PartyCode NOT LIKE '%__-__-000' "
            "GROUP BY p.PartyCode, p.PartyName, t.VMonth ORDER BY p.PartyCode, t.VMonth"),
            year + Params{QStringLiteral("21-10-001"), QStringLiteral("21-99-999")});
        PrintPlan(db, QStringLiteral(
            "SELECT t.VMonth, CAST(SUM(CASE WHEN t.PartyCode >= ? AND t.PartyCode <= ? THEN t.PartyBalance ELSE 0 END) "
            "AS BIGINT) FROM tblPartyTotals t WHERE t.VMonth >= ? AND t.VMonth <= ? AND t.PartyCode >= ? "
            "AND t.PartyCode NOT LIKE '%__-__-000' GROUP BY t.VMonth"),
            Params{QStringLiteral("20-00-001"), QStringLiteral("20-99-999")} + year + Params{QStringLiteral("20-00-001")});
        PrintPlan(db, QStringLiteral("SELECT * FROM tblMonthlyComparisonReportEmpty"));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const Arguments args = ParseArguments(argc, argv, 1000000, 11);
    rt().ReportZoom = 100;
    rt().TodayDate = YearEnd;
    rt().CurrentUserName = QStringLiteral("BENCH");

    Generator g(args.postings, false);
    g.run();
    out << "generated " << g.rows.size() << " postings" << Qt::endl;

    return RunOnBothEngines(g, QStringLiteral("tblpartytotals"), [&](const QString& engine, DbConnection& db) {
        run(engine, db, args.runs, args.plans);
    });
}
