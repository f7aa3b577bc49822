#include "support/TestSupport.h"

#include "core/data/Schema.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QUuid>

namespace TestSupport {

bool postgresAvailable()
{
    return !qEnvironmentVariable("KORVANT_TEST_PG_HOST").isEmpty();
}

PgTarget postgresServer()
{
    PgTarget t;
    t.host = qEnvironmentVariable("KORVANT_TEST_PG_HOST");
    const QString port = qEnvironmentVariable("KORVANT_TEST_PG_PORT");
    t.port = port.isEmpty() ? -1 : port.toInt();
    t.user = qEnvironmentVariable("KORVANT_TEST_PG_USER");
    t.database = QStringLiteral("postgres");
    return t;
}

void addEngineRows()
{
    QTest::addColumn<Engine>("engine");
    QTest::newRow("sqlite") << Engine::SQLite;
    if (postgresAvailable() || qEnvironmentVariable("KORVANT_REQUIRE_PG") == QLatin1String("1"))
        QTest::newRow("postgres") << Engine::PostgreSQL;
    else
        qWarning("KORVANT_TEST_PG_HOST is not set: the PostgreSQL rows are skipped");
}

Engine currentEngine()
{
    QFETCH_GLOBAL(Engine, engine);
    return engine;
}

QString engineName(Engine e)
{
    return e == Engine::SQLite ? QStringLiteral("sqlite") : QStringLiteral("postgres");
}

TempDatabase::TempDatabase(Engine engine, const QString& name)
    : engine_(engine)
{
    static QAtomicInt counter;
    name_ = name.isEmpty()
        ? QStringLiteral("KorvantTest_%1_%2_%3")
              .arg(QCoreApplication::applicationPid())
              .arg(counter.fetchAndAddRelaxed(1))
              .arg(QUuid::createUuid().toString(QUuid::Id128).left(8))
        : name;
    if (engine_ == Engine::SQLite) {
        dir_ = std::make_unique<QTemporaryDir>();
        file_ = dir_->filePath(name_ + QStringLiteral(".db"));
        ok_ = Schema::createSqlite(file_, AdminName, AdminPassword, &error_);
    } else {
        if (!postgresAvailable()) {
            error_ = QStringLiteral("no PostgreSQL server for the tests (KORVANT_TEST_PG_HOST)");
            return;
        }
        ok_ = Schema::createPostgres(postgresServer(), name_, AdminName, AdminPassword, &error_);
    }
}

TempDatabase::~TempDatabase()
{
    if (engine_ == Engine::PostgreSQL && ok_)
        Schema::dropPostgres(postgresServer(), name_, nullptr);
}

QString TempDatabase::folder() const
{
    return dir_ ? dir_->path() : QString();
}

bool TempDatabase::open(DbConnection& conn, QString* error) const
{
    if (engine_ == Engine::SQLite)
        return conn.openSqlite(file_, error);
    PgTarget t = postgresServer();
    t.database = name_;
    return conn.openPostgres(t, error);
}

} // namespace TestSupport
