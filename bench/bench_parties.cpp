// How the party reports keep up on a full account year, the ledger
// benchmark's year (bench/LedgerYear.h: about 1,000 accounts, 1,000,000
// postings). Timed:
//  - the ledger of all accounts of every code for the year, from the launch
//    to the viewer painting its first page (its rows read as the pages are
//    laid out), and to its last page laid out;
//  - the party positions of classes 14 to 19 for the year and up to its
//    last day: the source read (the parameters written, every row read),
//    and from the launch to the first page painted.
//
//   QT_QPA_PLATFORM=offscreen KORVANT_DEFAULTS=app/korvant-defaults.ini
//   build/bench/bench_parties [postings] [runs] [--plans]
//
// With KORVANT_TEST_PG_HOST (and _PORT, _USER) set the same runs are made on
// a PostgreSQL database as well. --plans prints the plans of the streamed
// read and of the two position sources.

#include "bench/LedgerYear.h"
#include "core/data/DbConnection.h"
#include "core/data/RunState.h"
#include "core/data/Schema.h"
#include "core/report/ReportLaunch.h"
#include "core/report/frmViewReport.h"
#include "reports/PartyReports.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QUuid>
#include <algorithm>
#include <functional>

using namespace LedgerYear;

namespace {

QTextStream out(stdout);

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

QString ms(double v)
{
    return QString::number(v, 'f', v < 10 ? 1 : 0) + QStringLiteral(" ms");
}

void printPlan(DbConnection& db, const QString& sql)
{
    out << "  " << sql << Qt::endl;
    const QString statement = (db.isSqlite() ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ")) + sql;
    try {
        for (const QSqlRecord& r : db.rows(statement))
            out << "    " << (db.isSqlite() ? r.value(3).toString() : r.value(0).toString()) << Qt::endl;
    } catch (const DbError& e) {
        out << "    (no plan: " << e.message() << ")" << Qt::endl;
    }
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
        out << engine << " | ledger of all accounts, every code, the year | first page " << ms(median(first))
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
    ReportParams upTo;
    upTo.EDate = YearEnd;
    upTo.PartyCode = from;
    upTo.PartyCode1 = to;
    const QList<Case> cases{
        {"party position, classes 14 to 19, the year", QStringLiteral("PartyPosition"), period,
         [from, to] { return PartyPositionLaunch(PartyPositionOrder::ByCode, from, to, YearStart, YearEnd); }},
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
        out << engine << " | " << c.name << " | " << rows << " rows | source " << ms(median(source)) << " | first page "
            << ms(median(first)) << " | median of " << runs << Qt::endl;
    }
    if (plans) {
        WriteReportParams({YearStart, YearEnd, QStringLiteral("00-00-000"), QStringLiteral("99-99-999"), {}, {}, {}}, db);
        // As the stream reads it: on PostgreSQL through a cursor.
        if (db.isSqlite()) {
            printPlan(db, QStringLiteral("SELECT * FROM LedgerAllParty"));
        } else {
            DbTransaction tx(db);
            printPlan(db, QStringLiteral("DECLARE plan_only NO SCROLL CURSOR FOR SELECT * FROM LedgerAllParty"));
        }
        WriteReportParams(period, db);
        printPlan(db, QStringLiteral("SELECT * FROM PartyPosition"));
        printPlan(db, QStringLiteral("SELECT * FROM PartyPositionSingleDate"));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int postings = 1000000, runs = 11;
    bool plans = false;
    QList<int> numbers;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--plans"))
            plans = true;
        else
            numbers << a.toInt();
    }
    if (numbers.size() > 0)
        postings = numbers[0];
    if (numbers.size() > 1)
        runs = numbers[1];
    rt().ReportZoom = 100;
    rt().TodayDate = YearEnd;
    rt().CurrentUserName = QStringLiteral("BENCH");
    (void)QSqlDatabase::connectionNames();

    Generator g(postings, false);
    g.run();
    out << "generated " << g.rows.size() << " postings" << Qt::endl;

    QTemporaryDir dir;
    {
        const QString file = dir.filePath(QStringLiteral("KorvantBench.db"));
        QString error;
        if (!Schema::createSqlite(file, QStringLiteral("ADMIN"), QStringLiteral("Bench#1"), &error)
            || !DbConnection::shared().openSqlite(file, &error)) {
            out << "cannot create the database: " << error << Qt::endl;
            return 1;
        }
        DbConnection& db = DbConnection::shared();
        QElapsedTimer clock;
        clock.start();
        db.exec(QStringLiteral("PRAGMA cache_size = -262144"));
        fill(db, g);
        db.exec(QStringLiteral("PRAGMA cache_size = -2000"));
        db.exec(QStringLiteral("ANALYZE"));
        out << "SQLite filled in " << clock.elapsed() << " ms" << Qt::endl;
        run(QStringLiteral("SQLite"), db, runs, plans);
        db.close();
    }

    const QString host = qEnvironmentVariable("KORVANT_TEST_PG_HOST");
    if (!host.isEmpty()) {
        PgTarget server;
        server.host = host;
        server.port = qEnvironmentVariable("KORVANT_TEST_PG_PORT").isEmpty() ? -1 : qEnvironmentVariable("KORVANT_TEST_PG_PORT").toInt();
        server.user = qEnvironmentVariable("KORVANT_TEST_PG_USER");
        server.database = QStringLiteral("postgres");
        const QString name = QStringLiteral("KorvantBench_") + QUuid::createUuid().toString(QUuid::Id128).left(8);
        QString error;
        if (!Schema::createPostgres(server, name, QStringLiteral("ADMIN"), QStringLiteral("Bench#1"), &error)) {
            out << "cannot create the PostgreSQL database: " << error << Qt::endl;
            return 1;
        }
        PgTarget target = server;
        target.database = name;
        if (DbConnection::shared().openPostgres(target, &error)) {
            DbConnection& db = DbConnection::shared();
            fill(db, g);
            // What autovacuum does once the rows are in (see bench_ledger).
            for (int attempt = 0; attempt < 30; ++attempt) {
                db.exec(QStringLiteral("VACUUM ANALYZE"));
                const QSqlRecord r = db.rows(QStringLiteral(
                    "SELECT relpages, relallvisible FROM pg_class WHERE relname = 'tblpartybalance'")).value(0);
                if (r.value(1).toLongLong() >= r.value(0).toLongLong())
                    break;
                QThread::sleep(2);
            }
            run(QStringLiteral("PostgreSQL"), db, runs, plans);
            db.close();
        } else {
            out << error << Qt::endl;
        }
        Schema::dropPostgres(server, name, nullptr);
    }
    return 0;
}
