/*
 * Helpers the benchmarks share: timing of calls and of the event loop's gaps, medians and result
 * lines, query plans on both engines, and making and readying the databases they run against.
 * GapMeter is started just before the event loop runs a long job; its precise 5 ms timer calls
 * ticked(), which compares each tick with the one before in wall-clock and thread-processor time.
 * Everything prints through the one stream Output() returns, so lines from all helpers come out in
 * order.
 */
#include "bench/BenchSupport.h"

#include "core/data/Schema.h"

#include <QDate>
#include <QElapsedTimer>
#include <QSqlRecord>
#include <QThread>
#include <QUuid>
#include <algorithm>
#include <ctime>

namespace Bench {

double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Seconds and nanoseconds joined into milliseconds: 2 s and 500000000 ns give 2500 ms.
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

GapMeter::GapMeter()
{
    tick_.setTimerType(Qt::PreciseTimer);
    tick_.setInterval(5);
    // A precise timer is used because a coarse one may fire late by itself and would show gaps the
    // program did not cause.
    QObject::connect(&tick_, &QTimer::timeout, [this] { ticked(); });
}

void GapMeter::start()
{
    clock_.start();
    last_ = 0;
    // Both processor readings start equal, so the first interval's processor time is counted from
    // start().
    lastCpu_ = startCpu_ = ThreadCpuMs();
    worst_ = worstCpu_ = worstAt_ = first_ = firstCpu_ = mostCpu_ = mostCpuAt_ = 0;
    ticked_ = false;
    over50_ = 0;
    tick_.start();
}

QString GapMeter::summary() const
{
    return QStringLiteral("first interval %1 ms (%2 ms processor), then largest gap %3 ms (%4 ms processor) "
                          "ending at %5 s, %6 over 50 ms in %7 s (%8 s processor); most processor in one gap %9 ms "
                          "ending at %10 s")
        .arg(first_, 0, 'f', 0).arg(firstCpu_, 0, 'f', 0).arg(worst_, 0, 'f', 0).arg(worstCpu_, 0, 'f', 0)
        .arg(worstAt_ / 1000, 0, 'f', 2).arg(over50_).arg(elapsed() / 1000, 0, 'f', 1)
        .arg((ThreadCpuMs() - startCpu_) / 1000, 0, 'f', 1).arg(mostCpu_, 0, 'f', 0)
        .arg(mostCpuAt_ / 1000, 0, 'f', 2);
}

void GapMeter::ticked()
{
    const double now = elapsed(), cpu = ThreadCpuMs();
    // The first tick is kept apart because the interval before it holds the window's first showing
    // and painting.
    if (!ticked_) {
        first_ = now;
        firstCpu_ = cpu - lastCpu_;
        ticked_ = true;
    } else {
        if (now - last_ > worst_) {
            worst_ = now - last_;
            worstCpu_ = cpu - lastCpu_;
            worstAt_ = now;
        }
        // Ticks at 5, 10 and 80 ms give a gap of 70 ms: it becomes the worst and adds one to the
        // count over 50 ms.
        if (now - last_ > 50)
            ++over50_;
        // The program's own share, which the machine's load does not stretch.
        if (cpu - lastCpu_ > mostCpu_) {
            mostCpu_ = cpu - lastCpu_;
            mostCpuAt_ = now;
        }
    }
    last_ = now;
    lastCpu_ = cpu;
    if (onTick)
        onTick(now);
}

QTextStream& Output()
{
    static QTextStream stream(stdout);
    return stream;
}

double Timed(const std::function<void()>& f)
{
    QElapsedTimer clock;
    clock.start();
    f();
    return clock.nsecsElapsed() / 1e6;
}

Stats StatsOf(QList<double> ms)
{
    if (ms.isEmpty())
        return {};
    std::sort(ms.begin(), ms.end());
    const qsizetype n = ms.size();
    // Sorted, an odd count takes the middle value and an even one the mean of the middle two: 3,
    // 1, 2 give median 2 and worst 3; 4, 1, 3, 2 give median 2.5 and worst 4.
    return {n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2, ms.last()};
}

double Median(const QList<double>& ms)
{
    return StatsOf(ms).median;
}

void PrintTimes(const QString& engine, const QString& what, const QList<double>& ms, const QString& more)
{
    const Stats s = StatsOf(ms);
    Output() << engine << " | " << what << " | median " << QString::number(s.median, 'f', 1) << " ms | worst "
          << QString::number(s.worst, 'f', 1) << " ms | " << ms.size() << " runs" << more << Qt::endl;
}

void PrintPlan(DbConnection& db, const QString& sql, const Params& values, bool analyze)
{
    Output() << "  " << sql << Qt::endl;
    QString statement = sql;
    Params bound = values;
    // Only PostgreSQL gets the values written in; SQLite keeps the placeholders and takes the
    // values bound.
    if (!db.isSqlite()) {
        for (const QVariant& v : values) {
            const int t = v.metaType().id();
            const QString literal = t == QMetaType::QDate ? QStringLiteral("DATE '%1'").arg(v.toDate().toString(Qt::ISODate))
                : t == QMetaType::QString                 ? u'\'' + v.toString() + u'\''
                                                          : v.toString();
            // Each value replaces the first placeholder left, so the values must come in the
            // placeholders' order.
            statement.replace(statement.indexOf(u'?'), 1, literal);
        }
        // The values are now in the text, so none are bound.
        bound.clear();
    }
    statement = (db.isSqlite() ? QStringLiteral("EXPLAIN QUERY PLAN ")
                 : analyze     ? QStringLiteral("EXPLAIN (ANALYZE, BUFFERS) ")
                               : QStringLiteral("EXPLAIN ")) + statement;
    try {
        for (const QSqlRecord& r : db.rows(statement, bound))
            Output() << "    " << (db.isSqlite() ? r.value(3).toString() : r.value(0).toString()) << Qt::endl;
    } catch (const DbError& e) {
        Output() << "    (no plan: " << e.message() << ")" << Qt::endl;
    }
}

Arguments ParseArguments(int argc, char** argv, int postings, int runs)
{
    Arguments a{postings, runs, false};
    QList<int> numbers;
    // Any argument other than --plans counts as a number in order, and one that is not a number
    // reads as 0: "--plans 5000 3" gives 5000 postings and 3 runs, and further numbers are
    // ignored.
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--plans"))
            a.plans = true;
        else
            numbers << arg.toInt();
    }
    if (numbers.size() > 0)
        a.postings = numbers[0];
    if (numbers.size() > 1)
        a.runs = numbers[1];
    return a;
}

void UseFillingCache(DbConnection& db)
{
    // A negative cache size in SQLite counts kibibytes, so this is 262144 KiB, 256 MiB.
    db.exec(QStringLiteral("PRAGMA cache_size = -262144"));
}

void UseProgramCache(DbConnection& db)
{
    // Turned into kibibytes and given negative for the same reason.
    db.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(DbConnection::PageCacheBytes / 1024));
}

bool OpenNewSqlite(const QString& file)
{
    QString error;
    if (!Schema::createSqlite(file, QStringLiteral("ADMIN"), QStringLiteral("Bench#1"), &error)) {
        Output() << "cannot create the database: " << error << Qt::endl;
        return false;
    }
    if (!DbConnection::shared().openSqlite(file, &error)) {
        Output() << error << Qt::endl;
        return false;
    }
    return true;
}

std::optional<PgTarget> TestServer()
{
    const QString host = qEnvironmentVariable("KORVANT_TEST_PG_HOST");
    if (host.isEmpty())
        return std::nullopt;
    PgTarget server;
    server.host = host;
    // An unset port is left as -1.
    server.port = qEnvironmentVariable("KORVANT_TEST_PG_PORT").isEmpty() ? -1 : qEnvironmentVariable("KORVANT_TEST_PG_PORT").toInt();
    server.user = qEnvironmentVariable("KORVANT_TEST_PG_USER");
    server.database = QStringLiteral("postgres");
    return server;
}

std::optional<PgTarget> CreateBenchDatabase(const PgTarget& server)
{
    // The first 8 hex digits of a random UUID keep one run's database apart from another's on the
    // same server.
    const QString name = QStringLiteral("KorvantBench_") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    QString error;
    if (!Schema::createPostgres(server, name, QStringLiteral("ADMIN"), QStringLiteral("Bench#1"), &error)) {
        Output() << "cannot create the PostgreSQL database: " << error << Qt::endl;
        return std::nullopt;
    }
    PgTarget target = server;
    target.database = name;
    return target;
}

void VacuumUntilVisible(DbConnection& db, const QString& table)
{
    // At most 30 tries, 2 seconds apart, so it gives up after about a minute and goes on with the
    // pages not all visible.
    for (int attempt = 0; attempt < 30; ++attempt) {
        db.exec(QStringLiteral("VACUUM ANALYZE"));
        const QSqlRecord r = db.rows(QStringLiteral("SELECT relpages, relallvisible FROM pg_class WHERE relname = ?"),
                                     {table}).value(0);
        // A table with no pages counts as visible at once.
        if (r.value(1).toLongLong() >= r.value(0).toLongLong())
            break;
        QThread::sleep(2);
    }
}

} // namespace Bench
