#pragma once
// Test support: fresh account-year databases on either engine, and the
// engine rows every database test runs over.
//
// PostgreSQL tests need a server: KORVANT_TEST_PG_HOST (host or socket
// folder), KORVANT_TEST_PG_PORT, KORVANT_TEST_PG_USER. Without them the
// PostgreSQL rows are skipped, unless KORVANT_REQUIRE_PG=1 (CI), where a
// missing server fails the test.

#include "core/data/DbConnection.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <functional>
#include <memory>

Q_DECLARE_METATYPE(Engine)

namespace TestSupport {

inline const QString AdminName = QStringLiteral("ADMIN");
inline const QString AdminPassword = QStringLiteral("Secret#1");

bool postgresAvailable();
PgTarget postgresServer();   // the server, maintenance database "postgres"

// Adds the column "engine" and one row per engine; call from initTestCase_data().
void addEngineRows();
// The engine of the current global data row.
Engine currentEngine();
QString engineName(Engine e);

// The template every TempDatabase of the engine is a copy of, made once by
// Schema::createSqlite / createPostgres and kept for later runs: an SQLite
// file in $KORVANT_TEST_TEMPLATES (the build's tests/templates; else the
// temporary folder), a PostgreSQL template database "korvant_test_template_*"
// that takes no connections (drop an old one with ALTER DATABASE ... IS_TEMPLATE
// false, then DROP DATABASE). Its name carries a hash of the schema and its
// version, the administrator and the password cost, so a changed schema
// makes a new one.
// Returns the file or database name, or an empty text and the error.
QString sqliteTemplate(QString* error);
QString postgresTemplate(QString* error);

// Which schema a TempDatabase is made with.
enum class Made {
    // This version's, copied from the engine's template.
    ByThisVersion,
    // The schema the builds made before the version was recorded
    // (tests/data/schema-v0, as at commit 8cfc850), applied as those builds
    // applied it; no version is recorded.
    BeforeVersions,
    // The schema of the version before this one, from its files kept in
    // tests/data (schema-vN), with that version recorded: a year as the
    // build before the newest change to db/ made it.
    ByVersionBefore,
    // The schema of the version given, from its files kept in tests/data.
    ByKeptFiles,
};

// The newest version whose schema files tests/data keeps (this version's,
// as tst_schemaversion holds), and the folder of a version's.
int keptVersion();
QString keptVersionFolder(int version);

// A new account-year database with the schema, the first-use rows and the
// administrator ADMIN / Secret#1. Dropped (or deleted) when destroyed.
class TempDatabase {
public:
    explicit TempDatabase(Engine engine, const QString& name = {}, Made made = Made::ByThisVersion,
                          int keptFiles = 0);
    ~TempDatabase();
    bool ok() const { return ok_; }
    QString error() const { return error_; }
    Engine engine() const { return engine_; }
    QString name() const { return name_; }       // database name (PostgreSQL) or file base name
    QString file() const { return file_; }       // SQLite file
    QString folder() const;                      // SQLite folder
    // Opens a connection on this database as the program opens one: of an
    // earlier schema version, it is brought up to date first
    // (Schema::bringUpToDate), and a refusal is the error.
    bool open(DbConnection& conn, QString* error = nullptr) const;
    // Opens a connection on this database and leaves its schema as it is.
    bool openAsItStands(DbConnection& conn, QString* error = nullptr) const;

private:
    Engine engine_;
    QString name_;
    QString file_;
    std::unique_ptr<QTemporaryDir> dir_;
    bool ok_ = false;
    QString error_;
};

// The program's wait for another workstation's lock, shortened for the
// scope: the words and the outcome are those of the full wait.
class ShortLockWait {
public:
    explicit ShortLockWait(int ms = 100) { DbConnection::setLockWaitMs(ms); }
    ~ShortLockWait() { DbConnection::setLockWaitMs(DbConnection::DefaultLockWaitMs); }
    ShortLockWait(const ShortLockWait&) = delete;
    ShortLockWait& operator=(const ShortLockWait&) = delete;
};

// What the lock-wait notice is told for the scope, in order; the notice
// installed before (the wait cursor, in a window test) is told first and
// then `also`, and is installed again at the end.
class LockWaitNotices {
public:
    explicit LockWaitNotices(std::function<void(bool waiting)> also = {})
        : before_(DbConnection::lockWaitNotice()), also_(std::move(also))
    {
        DbConnection::setLockWaitNotice([this](bool waiting) {
            if (before_)
                before_(waiting);
            told << waiting;
            if (also_)
                also_(waiting);
        });
    }
    ~LockWaitNotices() { DbConnection::setLockWaitNotice(before_); }
    LockWaitNotices(const LockWaitNotices&) = delete;
    LockWaitNotices& operator=(const LockWaitNotices&) = delete;
    QList<bool> told;

private:
    std::function<void(bool)> before_;
    std::function<void(bool)> also_;
};

// Lets a test see that a connection has met a lock another connection holds
// and waits for it, instead of waiting a while and guessing.
class LockWaits {
public:
    explicit LockWaits(const TempDatabase& db);
    ~LockWaits();
    // SQLite: counts the waits of this open connection, from now until it is
    // closed; call on the connection's own thread. Its busy handler then waits
    // as the busy timeout does. (PostgreSQL needs no call.)
    void watch(DbConnection& conn);
    // True while (PostgreSQL) a session on the database waits for a lock, or
    // once (SQLite) a watched connection has found the database locked.
    bool someoneWaits();

private:
    const TempDatabase& db_;
    std::atomic<int> busy_{0};
    std::unique_ptr<DbConnection> monitor_;
};

// Opens the shared connection on a fresh database of the current engine,
// failing the test when it cannot.
#define KORVANT_OPEN_SHARED(tmp)                                                        \
    TestSupport::TempDatabase tmp(TestSupport::currentEngine());                        \
    QVERIFY2(tmp.ok(), qPrintable(tmp.error()));                                        \
    {                                                                                   \
        QString openError_;                                                             \
        QVERIFY2(tmp.open(DbConnection::shared(), &openError_), qPrintable(openError_)); \
    }

// For a data-driven test function whose rows only read: opens the shared
// connection on a database made once for the function and engine, which
// `fill` fills for the first row; the later rows read the same database.
#define KORVANT_OPEN_SHARED_FOR_ROWS(fill)                                                    \
    {                                                                                         \
        QString rowsError_;                                                                   \
        QVERIFY2(TestSupport::openRowsDatabase(fill, &rowsError_), qPrintable(rowsError_));    \
    }

bool openRowsDatabase(const std::function<void()>& fill, QString* error);

} // namespace TestSupport
