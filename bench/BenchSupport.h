#pragma once
// What the benchmarks share: their output, timing and medians, the plans of
// statements on both engines, and the PostgreSQL test server they run on
// when KORVANT_TEST_PG_HOST names one.

#include "core/data/DbConnection.h"
#include "core/report/ReportLaunch.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QTextStream>
#include <QTimer>
#include <functional>
#include <optional>

namespace Bench {

// Standard output, one stream for the whole program.
QTextStream& Output();

// A report launch a benchmark times, by name.
struct Launch {
    QString name;
    std::function<ReportLaunch()> make;
    // A long report: the event loop's gaps are measured while the viewer
    // lays out the rest.
    bool gaps = false;
};

// The time `f` takes, in milliseconds.
double Timed(const std::function<void()>& f);

// The processor time this thread has used, in milliseconds.
double ThreadCpuMs();

// A 5 ms timer's ticks while the event loop runs: the largest interval
// between two, the program's own processor time in it, and how many passed
// 50 ms. The first interval holds the window's first showing and painting
// when the meter starts with it, so it is told apart from the rest.
class GapMeter {
public:
    GapMeter();
    void start();
    void stop() { tick_.stop(); }
    double elapsed() const { return clock_.nsecsElapsed() / 1e6; }
    double first() const { return first_; }
    double firstCpu() const { return firstCpu_; }
    double worst() const { return worst_; }
    double worstCpu() const { return worstCpu_; }
    int over50() const { return over50_; }
    QString summary() const;
    // Called at every tick with the milliseconds since start().
    std::function<void(double now)> onTick;

private:
    void ticked();
    QTimer tick_;
    QElapsedTimer clock_;
    double last_ = 0, lastCpu_ = 0, startCpu_ = 0, worst_ = 0, worstCpu_ = 0, worstAt_ = 0, first_ = 0, firstCpu_ = 0,
           mostCpu_ = 0, mostCpuAt_ = 0;
    bool ticked_ = false;
    int over50_ = 0;
};

struct Stats {
    double median = 0;   // of an even number of runs, the mean of the middle two
    double worst = 0;
};
// The median and the worst of a series of times; zeros for none.
Stats StatsOf(QList<double> ms);
double Median(const QList<double>& ms);

// One line of results: engine | what | median | worst | runs, and `more`.
void PrintTimes(const QString& engine, const QString& what, const QList<double>& ms, const QString& more = {});

// Prints a statement and the database's plan of it. PostgreSQL explains no
// statement with parameters: there the values are written in (for the plan
// only), dates as DATE literals, texts quoted. With `analyze` PostgreSQL
// runs the statement and gives the plan with its times and rows.
void PrintPlan(DbConnection& db, const QString& sql, const Params& values = {}, bool analyze = false);

// A benchmark's usual arguments: the number of postings and of runs, in
// that order, and --plans.
struct Arguments {
    int postings = 0;
    int runs = 0;
    bool plans = false;
};
Arguments ParseArguments(int argc, char** argv, int postings, int runs);

// A new account-year database in `file`, opened as the shared connection;
// false with the reason printed.
bool OpenNewSqlite(const QString& file);
// An SQLite year is filled with a page cache of 256 MB, then left with the
// program's own (DbConnection::PageCacheBytes) for what is measured.
void UseFillingCache(DbConnection& db);
void UseProgramCache(DbConnection& db);

// The test server (its "postgres" database) that KORVANT_TEST_PG_HOST,
// _PORT and _USER name; none without a host.
std::optional<PgTarget> TestServer();
// A new account-year database on the server, under a name of its own: its
// target, or none with the reason printed.
std::optional<PgTarget> CreateBenchDatabase(const PgTarget& server);

// What autovacuum does once the rows are in. A vacuum marks the pages
// all-visible (which index-only scans rely on) only once no session of the
// server holds an older snapshot: tried again for a while, until the pages
// of `table` are all visible, when other sessions are busy.
void VacuumUntilVisible(DbConnection& db, const QString& table);

} // namespace Bench
