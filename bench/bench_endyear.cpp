// How long end-of-year processing and the removal of data take on a full
// account year: the ledger benchmark's year (bench/LedgerYear.h, a million
// postings, a service entry per "OS" voucher) is filled once, and each run
// works on a fresh copy of it (a file copy on SQLite, a database made from
// it as a template on PostgreSQL), timed from the start of the rule to its
// commit:
//  - end of year up to the middle of the year (30/06), and up to its last day;
//  - removal of the data after the middle of the year.
// After each run the books are checked: the balances at the date and at the
// end as before, nothing but opening rows up to the date, the ledger's
// indexes as they were.
//
//   QT_QPA_PLATFORM=offscreen KORVANT_DEFAULTS=app/korvant-defaults.ini
//   build/bench/bench_endyear [postings] [runs] [--plans]
//
// With KORVANT_TEST_PG_HOST (and _PORT, _USER) set the same runs are made on
// PostgreSQL as well. --plans prints the plans of the run's main statements.

#include "admin/EndOfYear.h"
#include "bench/BenchSupport.h"
#include "bench/LedgerYear.h"
#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/data/Schema.h"
#include "core/forms/RunState.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QUuid>
#include <algorithm>
#include <functional>

using namespace Bench;
using namespace LedgerYear;

namespace {

// Fills one ledger year into a base database, then, for each round and each case, runs the
// end-of-year rule or the removal rule on a fresh copy of that base, times it, checks the books
// and keeps the time. Each engine builds its own base first: SQLite from a file, and PostgreSQL,
// when a host is set, from a database used as a template. runCase takes its snapshots before the
// clock starts, and only runs without a fault go into the times. report prints one median per case
// and engine.
QTextStream out(stdout);

// The cutoff date for the first and third cases, and the date bound into every statement that
// plans() prints.
const QDate MidYear(2026, 6, 30);

// removal picks RemoveDataAfter over CloseYear; date is the cutoff both rules get.
struct Case {
    QString name;
    bool removal = false;
    QDate date;
};

const QList<Case> Cases{{QStringLiteral("end of year up to 30/06"), false, MidYear},
                        {QStringLiteral("end of year up to 31/12"), false, YearEnd},
                        {QStringLiteral("removal after 30/06"), true, MidYear}};

// Total per party over the rows that `where` keeps, as "code=total" joined by commas in code
// order, so two calls compare as plain strings. For example, rows A 100, A -40 and B 5 give
// "A=60,B=5". The cast makes each total print as a whole number.
QString sums(DbConnection& db, const QString& where, const Params& params = {})
{
    QStringList out;
    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT PartyCode, CAST(SUM(PartyBalance) AS BIGINT) FROM "
                                                      "tblPartyBalance %1 GROUP BY PartyCode ORDER BY PartyCode")
                                           .arg(where),
                                       params))
        out << r.value(0).toString() + u'=' + r.value(1).toString();
    return out.join(u',');
}

// Name and definition of every index, in name order, as one string for a before/after comparison.
// On PostgreSQL only the public schema is read.
QString indexes(DbConnection& db)
{
    QStringList out;
    for (const QSqlRecord& r : db.rows(db.isSqlite()
                                           ? QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' "
                                                            "ORDER BY name")
                                           : QStringLiteral("SELECT indexname, indexdef FROM pg_indexes "
                                                            "WHERE schemaname = 'public' ORDER BY indexname")))
        out << r.value(0).toString() + u' ' + r.value(1).toString();
    return out.join(u'\n');
}

// Runs the case on an open copy; the time in ms, or a negative value after
// a fault (printed).
double runCase(DbConnection& db, const Case& c)
{
    const Params d{Dates::toDb(c.date)};
    // For a close, atDate holds the totals up to the date and atEnd the totals over all rows. For
    // a removal, atEnd holds the totals up to the date, which is all that should remain once the
    // later rows are gone.
    const QString atDate = c.removal ? QString() : sums(db, QStringLiteral("WHERE VDate <= ?"), d);
    const QString atEnd = c.removal ? sums(db, QStringLiteral("WHERE VDate <= ?"), d) : sums(db, QString());
    // The snapshots are taken before the clock starts, so their cost is not in the figure.
    const QString before = indexes(db);
    QElapsedTimer clock;
    clock.start();
    EndOfYear::Result r;
    try {
        r = c.removal ? EndOfYear::RemoveDataAfter(c.date, {}, db)
                      : EndOfYear::CloseYear(c.date, QStringLiteral("BENCH"), YearEnd, {}, db);
    } catch (const DbError& e) {
        out << "  failed: " << e.message() << Qt::endl;
        return -1;
    }
    // The clock stops as soon as the rule returns; the checks below are not timed.
    const double ms = clock.nsecsElapsed() / 1e6;
    QString fault;
    // The checks stop at the first fault, in this order: a refusal, changed indexes, then the
    // balances. For a close the last check is that no row with a voucher number other than 0 is
    // left up to the date.
    if (r.refusal != EndOfYear::Result::Refusal::None)
        fault = EndOfYear::RefusalText(r);
    else if (indexes(db) != before)
        fault = QStringLiteral("the indexes changed");
    else if (c.removal) {
        if (sums(db, QString()) != atEnd)
            fault = QStringLiteral("the balances up to the date changed");
    } else if (sums(db, QStringLiteral("WHERE VDate <= ?"), d) != atDate || sums(db, QString()) != atEnd) {
        fault = QStringLiteral("the balances changed");
    } else if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance WHERE VDate <= ? AND VoucherNo <> 0"), d)
                   .toLongLong()
               != 0) {
        fault = QStringLiteral("postings up to the date are left");
    }
    out << "  " << c.name << ": " << QString::number(ms, 'f', 0) << " ms, " << r.postingsDeleted << " postings and "
        << r.entriesDeleted << " entries deleted, " << r.accountsCarried << " accounts carried"
        << (fault.isEmpty() ? QString() : QStringLiteral(" -- FAULT: ") + fault) << Qt::endl;
    // A fault counts as a failed run, so main leaves it out of the median.
    return fault.isEmpty() ? ms : -1;
}

void plans(DbConnection& db)
{
    const QVariant d = Dates::toDb(MidYear);
    const QString balances = QStringLiteral("(SELECT PartyCode AS Code, SUM(PartyBalance) AS Total FROM "
                                            "tblPartyBalance WHERE VDate <= ? GROUP BY PartyCode)");
    // Two placeholders, both the mid-year date: the new VDate comes first and the subquery's bound
    // second.
    PrintPlan(db, QStringLiteral("UPDATE tblPartyBalance SET VDate = ?, PartyBalance = b.Total FROM %1 b WHERE "
                                 "tblPartyBalance.PartyCode = b.Code AND tblPartyBalance.VoucherType = 'JV' AND "
                                 "tblPartyBalance.VoucherNo = 0")
                      .arg(balances),
              {d, d});
    PrintPlan(db, QStringLiteral("SELECT b.Code FROM %1 b WHERE NOT EXISTS (SELECT 1 FROM tblPartyBalance o WHERE "
                                 "o.PartyCode = b.Code AND o.VoucherType = 'JV' AND o.VoucherNo = 0)")
                      .arg(balances),
              {d});
    PrintPlan(db, QStringLiteral("DELETE FROM tblPartyBalance WHERE VDate <= ? AND VoucherNo <> 0"), {d});
    PrintPlan(db, QStringLiteral("DELETE FROM tblPartyBalance WHERE VDate > ?"), {d});
}

void report(const QString& engine, const QList<QList<double>>& times)
{
    // One line per case, in the order of Cases.
    for (int i = 0; i < Cases.size(); ++i)
        out << engine << " | " << Cases[i].name << " | median " << QString::number(Median(times[i]), 'f', 0)
            << " ms | " << times[i].size() << " runs" << Qt::endl;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Positional numbers: the first sets the postings and the second the runs. A word that is not
    // a number reads as 0.
    int postings = 1000000, runs = 3;
    bool wantPlans = false;
    QList<int> numbers;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--plans"))
            wantPlans = true;
        else
            numbers << a.toInt();
    }
    if (numbers.size() > 0)
        postings = numbers[0];
    if (numbers.size() > 1)
        runs = numbers[1];
    rt().TodayDate = YearEnd;
    rt().CurrentUserName = QStringLiteral("BENCH");

    // The year is generated once and filled into both engines.
    Generator g(postings, false);
    g.run();
    out << "generated " << g.rows.size() << " postings, " << g.services.size() << " service entries" << Qt::endl;

    QTemporaryDir dir;
    {
        const QString base = dir.filePath(QStringLiteral("KorvantBase.db"));
        QString error;
        {
            DbConnection db(QStringLiteral("fill"));
            if (!Schema::createSqlite(base, QStringLiteral("ADMIN"), QStringLiteral("Bench#1"), &error)
                || !db.openSqlite(base, &error)) {
                out << "cannot create the database: " << error << Qt::endl;
                return 1;
            }
            Bench::UseFillingCache(db);
            fill(db, g);
            // ANALYZE stores statistics in the base, so every copy starts with them.
            db.exec(QStringLiteral("ANALYZE"));
            // The checkpoint writes the write-ahead log back into the main file, so copying the
            // .db file alone carries every row.
            db.rows(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        }
        QList<QList<double>> times(Cases.size());
        // Rounds on the outside and cases inside: each round runs every case once, each on its own
        // copy.
        for (int r = 0; r < runs; ++r)
            for (int i = 0; i < Cases.size(); ++i) {
                const QString file = dir.filePath(QStringLiteral("KorvantRun.db"));
                // QFile::copy does not overwrite an existing file, so the previous copy is removed
                // first.
                QFile::remove(file);
                QFile::copy(base, file);
                DbConnection db(QStringLiteral("run"));
                if (!db.openSqlite(file, &error)) {
                    out << error << Qt::endl;
                    return 1;
                }
                // Plans are printed once, on the first copy, before any rule has changed it.
                if (wantPlans && r == 0 && i == 0)
                    plans(db);
                const double ms = runCase(db, Cases[i]);
                if (ms >= 0)
                    times[i] << ms;
            }
        report(QStringLiteral("SQLite"), times);
    }

    const QString host = qEnvironmentVariable("KORVANT_TEST_PG_HOST");
    if (!host.isEmpty()) {
        PgTarget server;
        server.host = host;
        // -1 stands for no port given.
        server.port = qEnvironmentVariable("KORVANT_TEST_PG_PORT").isEmpty()
                          ? -1
                          : qEnvironmentVariable("KORVANT_TEST_PG_PORT").toInt();
        server.user = qEnvironmentVariable("KORVANT_TEST_PG_USER");
        server.database = QStringLiteral("postgres");
        // A random suffix keeps these database names apart from those of other runs on the same
        // server.
        const QString tail = QUuid::createUuid().toString(QUuid::Id128).left(8);
        const QString base = QStringLiteral("KorvantBench_base_") + tail;
        const QString copy = QStringLiteral("KorvantBench_run_") + tail;
        QString error;
        if (!Schema::createPostgres(server, base, QStringLiteral("ADMIN"), QStringLiteral("Bench#1"), &error)) {
            out << "cannot create the PostgreSQL database: " << error << Qt::endl;
            return 1;
        }
        {
            PgTarget target = server;
            target.database = base;
            DbConnection db(QStringLiteral("fill"));
            if (!db.openPostgres(target, &error)) {
                out << error << Qt::endl;
                return 1;
            }
            fill(db, g);
            // What autovacuum does once the rows are in (see bench_ledger).
            for (int attempt = 0; attempt < 30; ++attempt) {
                db.exec(QStringLiteral("VACUUM ANALYZE"));
                const QSqlRecord r = db.rows(QStringLiteral("SELECT relpages, relallvisible FROM pg_class "
                                                            "WHERE relname = 'tblpartybalance'"))
                                         .value(0);
                if (r.value(1).toLongLong() >= r.value(0).toLongLong())
                    break;
                QThread::sleep(2);
            }
        }
        // PostgreSQL refuses a database as a template while another session is connected to it.
        // The filling connection is closed by now, and this one is on the server's default
        // database.
        DbConnection admin(QStringLiteral("admin"));
        if (!admin.openPostgres(server, &error)) {
            out << error << Qt::endl;
            return 1;
        }
        QList<QList<double>> times(Cases.size());
        for (int r = 0; r < runs; ++r)
            for (int i = 0; i < Cases.size(); ++i) {
                // Names of our own, never typed: written into the statement.
                // An autovacuum worker on the template makes the copy wait a little.
                for (int attempt = 0;; ++attempt) {
                    try {
                        admin.exec(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE \"%2\"").arg(copy, base));
                        break;
                    } catch (const DbError& e) {
                        if (attempt == 30) {
                            out << e.message() << Qt::endl;
                            return 1;
                        }
                        QThread::sleep(1);
                    }
                }
                {
                    PgTarget target = server;
                    target.database = copy;
                    DbConnection db(QStringLiteral("run"));
                    if (!db.openPostgres(target, &error)) {
                        out << error << Qt::endl;
                        return 1;
                    }
                    if (wantPlans && r == 0 && i == 0)
                        plans(db);
                    const double ms = runCase(db, Cases[i]);
                    if (ms >= 0)
                        times[i] << ms;
                }
                admin.exec(QStringLiteral("DROP DATABASE \"%1\"").arg(copy));
            }
        report(QStringLiteral("PostgreSQL"), times);
        // The admin session is closed before the base database is dropped.
        admin.close();
        Schema::dropPostgres(server, base, nullptr);
    }
    return 0;
}
