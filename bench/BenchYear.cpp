#include "bench/BenchYear.h"

#include "bench/BenchSupport.h"
#include "core/data/Schema.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

namespace LedgerYear {

int RunOnBothEngines(const Generator& g, const QString& visibleTable,
                     const std::function<void(const QString& engine, DbConnection& db)>& run)
{
    QTextStream& out = Bench::Output();
    QTemporaryDir dir;
    // KORVANT_BENCH_SERVER_ONLY skips SQLite; KORVANT_BENCH_KEEP keeps the
    // server's database for a look at its plans, and names it.
    if (!qEnvironmentVariableIsSet("KORVANT_BENCH_SERVER_ONLY")) {
        if (!Bench::OpenNewSqlite(dir.filePath(QStringLiteral("KorvantBench.db"))))
            return 1;
        DbConnection& db = DbConnection::shared();
        QElapsedTimer clock;
        clock.start();
        db.exec(QStringLiteral("PRAGMA cache_size = -262144"));
        fill(db, g);
        db.exec(QStringLiteral("PRAGMA cache_size = -2000"));
        db.exec(QStringLiteral("ANALYZE"));
        out << "SQLite filled in " << clock.elapsed() << " ms" << Qt::endl;
        run(QStringLiteral("SQLite"), db);
        db.close();
    }

    if (const std::optional<PgTarget> server = Bench::TestServer()) {
        const std::optional<PgTarget> target = Bench::CreateBenchDatabase(*server);
        if (!target)
            return 1;
        QString error;
        if (DbConnection::shared().openPostgres(*target, &error)) {
            DbConnection& db = DbConnection::shared();
            fill(db, g);
            Bench::VacuumUntilVisible(db, visibleTable);
            run(QStringLiteral("PostgreSQL"), db);
            db.close();
        } else {
            out << error << Qt::endl;
        }
        if (qEnvironmentVariableIsSet("KORVANT_BENCH_KEEP"))
            out << "kept the database " << target->database << Qt::endl;
        else
            Schema::dropPostgres(*server, target->database, nullptr);
    }
    return 0;
}

} // namespace LedgerYear
