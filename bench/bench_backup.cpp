// How long BACK UP takes on a full account year, the ledger benchmark's year
// (bench/LedgerYear.h: about 1,000 accounts, 1,000,000 postings). Each run
// writes a backup through the rule the BACK UP item runs (BackupRestore),
// timed from the call to its return: the copy (up to the progress telling
// its last step) and then the check of the copy. The steps told and the
// longest time between two of them, the longest the program's window waits
// for its events, are printed as well. On SQLite the earlier way of copying
// (VACUUM INTO, then integrity_check of the copy) is timed beside it.
//
//   QT_QPA_PLATFORM=offscreen KORVANT_DEFAULTS=app/korvant-defaults.ini
//   build/bench/bench_backup [postings] [runs]
//
// With KORVANT_TEST_PG_HOST (and _PORT, _USER) set the same runs are made on
// a PostgreSQL database as well (pg_dump and pg_restore from PATH).

#include "admin/Backup.h"
#include "bench/BenchSupport.h"
#include "bench/BenchYear.h"
#include "core/data/DbConnection.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUuid>
#include <algorithm>

using namespace LedgerYear;
using namespace Bench;

namespace {

QTextStream& out = Bench::Output();

void run(const QString& engine, DbConnection& db, int runs)
{
    QTemporaryDir folder;
    QList<double> whole, copy, check, gap;
    qint64 steps = 0, size = 0, total = 0;
    for (int i = 0; i < runs; ++i) {
        const QString file = folder.filePath(QStringLiteral("year %1.bak").arg(i));
        QElapsedTimer clock;
        clock.start();
        double last = 0, longest = 0, copied = 0;
        qint64 told = 0;
        const QString failure =
            BackupRestore(db).BackupDatabaseToFile(file, [&](qint64 done, qint64 all) {
                const double now = clock.nsecsElapsed() / 1e6;
                longest = std::max(longest, now - last);
                last = now;
                ++told;
                total = all;
                if (done == all && copied == 0)   // later calls tell the check is still running
                    copied = now;
            });
        const double ms = clock.nsecsElapsed() / 1e6;
        if (!failure.isEmpty()) {
            out << engine << " | backup failed: " << failure << Qt::endl;
            return;
        }
        whole << ms;
        copy << copied;
        check << ms - copied;
        gap << longest;
        steps = told;
        size = QFileInfo(file).size();
        QFile::remove(file);
    }
    PrintTimes(engine, QStringLiteral("BACK UP, whole"), whole,
               QStringLiteral(" | %1 MiB, %2 told of %3 %4").arg(size >> 20).arg(steps).arg(total)
                   .arg(db.isSqlite() ? QStringLiteral("pages") : QStringLiteral("tables")));
    PrintTimes(engine, QStringLiteral("BACK UP, the copy"), copy);
    PrintTimes(engine, QStringLiteral("BACK UP, the check"), check);
    PrintTimes(engine, QStringLiteral("BACK UP, longest between two steps told"), gap);

    if (db.isSqlite()) {
        QList<double> vacuum, integrity;
        for (int i = 0; i < runs; ++i) {
            const QString file = folder.filePath(QStringLiteral("vacuum %1.db").arg(i));
            vacuum << Timed([&] { db.exec(QStringLiteral("VACUUM INTO ?"), {file}); });
            DbConnection c(QStringLiteral("bench-check-") + QUuid::createUuid().toString(QUuid::Id128));
            QString error;
            if (!c.openSqlite(file, &error, false)) {
                out << error << Qt::endl;
                return;
            }
            integrity << Timed([&] { c.scalar(QStringLiteral("PRAGMA integrity_check")); });
            c.close();
            QFile::remove(file);
        }
        PrintTimes(engine, QStringLiteral("earlier way: VACUUM INTO"), vacuum);
        PrintTimes(engine, QStringLiteral("earlier way: integrity_check of the copy"), integrity);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const Arguments args = ParseArguments(argc, argv, 1000000, 5);
    Generator g(args.postings, false);
    g.run();
    out << "generated " << g.rows.size() << " postings" << Qt::endl;
    return RunOnBothEngines(g, QStringLiteral("tblpartybalance"),
                            [&](const QString& engine, DbConnection& db) { run(engine, db, args.runs); });
}
