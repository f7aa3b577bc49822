// How the party reports keep up on a full account year, the ledger
// benchmark's year (bench/LedgerYear.h: about 1,000 accounts, 1,000,000
// postings). Timed:
//  - the ledger of all accounts of every code for the year, from the launch
//    to the viewer painting its first page (its rows read as the pages are
//    laid out), and to its last page laid out;
//  - the party positions of classes 14 to 19 for the year, for 10 June to
//    20 July (two partial months) and up to the year's last day: the source read (the parameters written, every row read),
//    and from the launch to the first page painted;
//  - the sources of every period report (party position, trial balance
//    between two dates, profit and loss, credit list, care-of recovery)
//    for 16 March to 15 June, whose edges each read half a month of
//    postings, the most any period reads.
//
//   QT_QPA_PLATFORM=offscreen KORVANT_DEFAULTS=app/korvant-defaults.ini
//   build/bench/bench_parties [postings] [runs] [--plans]
//
// With KORVANT_TEST_PG_HOST (and _PORT, _USER) set the same runs are made on
// a PostgreSQL database as well. --plans prints the plans of the streamed
// read and of the two position sources.

#include "bench/BenchSupport.h"
#include "bench/BenchYear.h"
#include "core/data/DbConnection.h"
#include "core/data/Schema.h"
#include "core/forms/RunState.h"
#include "core/report/ReportLaunch.h"
#include "core/viewer/ShowReport.h"
#include "core/viewer/frmViewReport.h"
#include "reports/PartyReports.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>

using namespace LedgerYear;
using namespace Bench;

namespace {

QTextStream& out = Bench::Output();

QString ms(double v)
{
    return QString::number(v, 'f', v < 10 ? 1 : 0) + QStringLiteral(" ms");
}

// From the launch to the viewer painting its first page.
double firstPage(const std::function<ReportLaunch()>& launch, int* pages = nullptr, double* all = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    frmViewReport* v = ShowReport(launch());
    if (!v)
        return -1;
    v->grab();
    const double first = clock.nsecsElapsed() / 1e6;
    if (all) {
        v->crViewer->layOutAllPages();
        *all = clock.nsecsElapsed() / 1e6;
    }
    if (pages)
        *pages = v->crViewer->pageCount();
    v->close();
    delete v;
    QCoreApplication::processEvents();
    return first;
}

double readSource(const ReportParams& p, const QString& source, int* rows)
{
    DbConnection& db = DbConnection::shared();
    QElapsedTimer clock;
    clock.start();
    DbTransaction tx(db, true);
    WriteReportParams(p, db);
    const ReportTable t = ReadReportSource(source, db);
    tx.commit();
    *rows = t.rowCount();
    return clock.nsecsElapsed() / 1e6;
}

void run(const QString& engine, DbConnection& db, int runs, bool plans)
{
    auto ledger = [] {
        return LedgerOfAccountAllLaunch(QStringLiteral("00-00-000"), QStringLiteral("99-99-999"), YearStart, YearEnd);
    };
    {
        QList<double> first, all;
        int pages = 0;
        for (int i = 0; i < runs; ++i) {
            double whole = 0;
            first << firstPage(ledger, nullptr, i == 0 ? &whole : nullptr);
            if (i == 0) {
                all << whole;
                firstPage(ledger, &pages);
            }
        }
        out << engine << " | ledger of all accounts, every code, the year | first page " << ms(Median(first))
            << " | every page laid out " << ms(all.value(0)) << " (one run) | median of " << runs << Qt::endl;
    }
    const QString from = QStringLiteral("14-00-000"), to = QStringLiteral("19-99-999");
    struct Case {
        const char* name;
        QString source;
        ReportParams params;
        std::function<ReportLaunch()> launch;
    };
    ReportParams period;
    period.SDate = YearStart;
    period.EDate = YearEnd;
    period.PartyCode = from;
    period.PartyCode1 = to;
    // A period that is not whole months: the days of June from its first to
    // the 9th and those of July to the 20th are read from the postings.
    const QDate partFrom(YearStart.year(), 6, 10), partTo(YearStart.year(), 7, 20);
    ReportParams partial = period;
    partial.SDate = partFrom;
    partial.EDate = partTo;
    ReportParams upTo;
    upTo.EDate = YearEnd;
    upTo.PartyCode = from;
    upTo.PartyCode1 = to;
    const QList<Case> cases{
        {"party position, classes 14 to 19, the year", QStringLiteral("PartyPosition"), period,
         [from, to] { return PartyPositionLaunch(PartyPositionOrder::ByCode, from, to, YearStart, YearEnd); }},
        {"party position, classes 14 to 19, 10 June to 20 July", QStringLiteral("PartyPosition"), partial,
         [from, to, partFrom, partTo] {
             return PartyPositionLaunch(PartyPositionOrder::ByCode, from, to, partFrom, partTo);
         }},
        {"party position up to the year's last day", QStringLiteral("PartyPositionSingleDate"), upTo,
         [from, to] { return PartyPositionSingleDateLaunch(PartyPositionOrder::ByCode, from, to, YearEnd); }},
    };
    for (const Case& c : cases) {
        QList<double> source, first;
        int rows = 0;
        for (int i = 0; i < runs; ++i) {
            source << readSource(c.params, c.source, &rows);
            first << firstPage(c.launch);
        }
        out << engine << " | " << c.name << " | " << rows << " rows | source " << ms(Median(source)) << " | first page "
            << ms(Median(first)) << " | median of " << runs << Qt::endl;
    }
    // Each edge of this period is half a month from its month's nearer
    // boundary: 15 days from 1 March, 15 days from 1 June.
    ReportParams widest = period;
    widest.SDate = QDate(YearStart.year(), 3, 16);
    widest.EDate = QDate(YearStart.year(), 6, 15);
    for (const char* source : {"PartyPosition", "TrialBalanceSummary", "ProfitAndLoss", "CreditList", "AllPartiesRecoveryReport"}) {
        QList<double> times;
        int rows = 0;
        for (int i = 0; i < runs; ++i)
            times << readSource(widest, QString::fromLatin1(source), &rows);
        out << engine << " | " << source << ", 16 March to 15 June | " << rows << " rows | source " << ms(Median(times))
            << " | median of " << runs << Qt::endl;
    }
    if (plans) {
        WriteReportParams({YearStart, YearEnd, QStringLiteral("00-00-000"), QStringLiteral("99-99-999"), {}, {}, {}}, db);
        // As the stream reads it: on PostgreSQL through a cursor.
        if (db.isSqlite()) {
            PrintPlan(db, QStringLiteral("SELECT * FROM LedgerAllParty"));
        } else {
            DbTransaction tx(db);
            PrintPlan(db, QStringLiteral("DECLARE plan_only NO SCROLL CURSOR FOR SELECT * FROM LedgerAllParty"));
        }
        WriteReportParams(period, db);
        PrintPlan(db, QStringLiteral("SELECT * FROM PartyPosition"));
        WriteReportParams(partial, db);
        PrintPlan(db, QStringLiteral("SELECT * FROM PartyPosition"));
        PrintPlan(db, QStringLiteral("SELECT * FROM PartyPositionSingleDate"));
        WriteReportParams(widest, db);
        PrintPlan(db, QStringLiteral("SELECT * FROM TrialBalanceSummary"));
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
    (void)QSqlDatabase::connectionNames();

    Generator g(args.postings, false);
    g.run();
    out << "generated " << g.rows.size() << " postings" << Qt::endl;

    return RunOnBothEngines(g, QStringLiteral("tblpartybalance"), [&](const QString& engine, DbConnection& db) {
        run(engine, db, args.runs, args.plans);
    });
}
