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

#include "bench/LedgerYear.h"
#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/data/RunState.h"
#include "core/data/Schema.h"
#include "core/forms/Seams.h"
#include "core/report/ReportLaunch.h"
#include "core/report/frmViewReport.h"
#include "reports/ComparisonReports.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QUuid>
#include <algorithm>

using namespace LedgerYear;

namespace {

QTextStream out(stdout);

struct Stats {
    double median = 0;
    double worst = 0;
};

Stats statsOf(QList<double> ms)
{
    if (ms.isEmpty())
        return {};
    std::sort(ms.begin(), ms.end());
    const qsizetype n = ms.size();
    return {n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2, ms.last()};
}

void printPlan(DbConnection& db, const QString& sql, const Params& values = {})
{
    out << "  " << sql << Qt::endl;
    QString statement = sql;
    Params bound = values;
    if (!db.isSqlite()) {
        // PostgreSQL explains no statement with parameters: the values are
        // written in (for the plan only).
        for (const QVariant& v : values) {
            const int t = v.metaType().id();
            statement.replace(statement.indexOf(u'?'), 1,
                              t == QMetaType::QString || t == QMetaType::QDate ? u'\'' + v.toString() + u'\''
                                                                              : v.toString());
        }
        bound.clear();
    }
    statement = (db.isSqlite() ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ")) + statement;
    try {
        for (const QSqlRecord& r : db.rows(statement, bound))
            out << "    " << (db.isSqlite() ? r.value(3).toString() : r.value(0).toString()) << Qt::endl;
    } catch (const DbError& e) {
        out << "    (no plan: " << e.message() << ")" << Qt::endl;
    }
}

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
        const Stats s = statsOf(times);
        out << engine << " | " << what << ", computed to its first page on screen | median "
            << QString::number(s.median, 'f', 1) << " ms | worst " << QString::number(s.worst, 'f', 1) << " ms | "
            << times.size() << " runs | " << rows << " rows, " << pages << " pages" << Qt::endl;
    }
    if (plans) {
        out << "Plans:" << Qt::endl;
        const Params year{Dates::toDb(QDate(2026, 1, 1)), Dates::toDb(QDate(2026, 12, 31))};
        printPlan(db, QStringLiteral(
            "SELECT p.PartyCode, p.PartyName, t.VMonth, CAST(SUM(t.PartyBalance) AS BIGINT) FROM tblPartyInfo p "
            "LEFT JOIN tblPartyTotals t ON t.PartyCode = p.PartyCode AND t.VMonth >= ? AND t.VMonth <= ? "
            "WHERE p.PartyCode >= ? AND p.PartyCode <= ? AND p.PartyCode NOT LIKE '%__-__-000' "
            "GROUP BY p.PartyCode, p.PartyName, t.VMonth ORDER BY p.PartyCode, t.VMonth"),
            year + Params{QStringLiteral("21-10-001"), QStringLiteral("21-99-999")});
        printPlan(db, QStringLiteral(
            "SELECT t.VMonth, CAST(SUM(CASE WHEN t.PartyCode >= ? AND t.PartyCode <= ? THEN t.PartyBalance ELSE 0 END) "
            "AS BIGINT) FROM tblPartyTotals t WHERE t.VMonth >= ? AND t.VMonth <= ? AND t.PartyCode >= ? "
            "AND t.PartyCode NOT LIKE '%__-__-000' GROUP BY t.VMonth"),
            Params{QStringLiteral("20-00-001"), QStringLiteral("20-99-999")} + year + Params{QStringLiteral("20-00-001")});
        printPlan(db, QStringLiteral("SELECT * FROM tblMonthlyComparisonReportEmpty"));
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
            db.exec(QStringLiteral("VACUUM ANALYZE"));
            run(QStringLiteral("PostgreSQL"), db, runs, plans);
            db.close();
        } else {
            out << error << Qt::endl;
        }
        Schema::dropPostgres(server, name, nullptr);
    }
    return 0;
}
