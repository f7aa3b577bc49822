#include "support/TestSupport.h"

#include "core/data/Passwords.h"
#include "core/data/Schema.h"
#include "core/data/SchemaVersion.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSqlDriver>
#include <QThread>
#include <QUuid>

#include <sqlite3.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace TestSupport {

namespace {

QString quotedIdentifier(const QString& name)
{
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// What a template's content depends on: the schema as the engine runs it,
// the administrator and the cost of the password hash. A template is used
// only under its own key, so a changed schema never meets an old template.
QString templateKey(Engine engine)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(engineName(engine).toUtf8());
    h.addData(QByteArray::number(Schema::Version));
    for (const QString& f : Schema::files()) {
        h.addData(f.toUtf8());
        h.addData(Schema::translate(Schema::fileText(f), engine).toUtf8());
    }
    const Passwords::Cost cost = Passwords::configuredCost();
    h.addData(QStringLiteral("%1|%2|%3|%4")
                  .arg(AdminName, AdminPassword)
                  .arg(cost.opsLimit)
                  .arg(cost.memLimit)
                  .toUtf8());
    return QString::fromLatin1(h.result().toHex().left(16));
}

QString templateFolder()
{
    const QString env = qEnvironmentVariable("KORVANT_TEST_TEMPLATES");
    return env.isEmpty() ? QDir::temp().filePath(QStringLiteral("korvant-test-templates")) : env;
}

QString uniqueSuffix()
{
    return QStringLiteral("%1_%2").arg(QCoreApplication::applicationPid())
        .arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
}

// Drops databases on a thread of its own: a drop waits for the server to end
// the sessions still on the database, and the tests need not wait with it.
// The drops are all done before the program ends, and before a database of
// a name still waiting is made again.
class Dropper {
public:
    static Dropper& instance()
    {
        static Dropper* d = new Dropper;
        return *d;
    }

    void drop(const QString& name)
    {
        {
            const std::lock_guard lock(mutex_);
            if (!stopping_) {
                if (!thread_.joinable())
                    thread_ = std::thread([this] { run(); });
                waiting_.push_back(name);
                wake_.notify_all();
                return;
            }
        }
        // After the thread has ended, a drop is done at once.
        DbConnection admin;
        dropOn(admin, name);
    }

    // Returns once no drop waits and none is running.
    void drain()
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return waiting_.empty() && !busy_; });
    }

    void finish()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

private:
    void run()
    {
        DbConnection admin;
        for (;;) {
            QString name;
            {
                std::unique_lock lock(mutex_);
                busy_ = false;
                idle_.notify_all();
                wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
                if (waiting_.empty())
                    return;
                name = waiting_.front();
                waiting_.pop_front();
                busy_ = true;
            }
            dropOn(admin, name);
        }
    }

    static void dropOn(DbConnection& admin, const QString& name)
    {
        try {
            QString error;
            if (!admin.isOpen() && !admin.openPostgres(postgresServer(), &error))
                throw DbError(error);
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quotedIdentifier(name)));
        } catch (const DbError& e) {
            qWarning("cannot drop %s: %s", qPrintable(name), qPrintable(e.message()));
            admin.close();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<QString> waiting_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

// The database the rows of one test function share (openRowsDatabase).
struct RowsDatabase {
    QString key;
    std::unique_ptr<TempDatabase> db;
};

RowsDatabase& rowsDatabase()
{
    static RowsDatabase r;
    return r;
}

DbConnection*& keptServerConnection()
{
    static DbConnection* kept = nullptr;
    return kept;
}

// Before the program ends: the kept database goes, every drop is done and
// the kept server connection closes. Qt SQL lets its connections go in a
// routine of its own at the same time; routines run in the reverse order of
// their adding, so this one is added after Qt's (which listing the drivers
// adds) to run while the connections still work.
void atExit()
{
    static const bool registered = [] {
        QSqlDatabase::drivers();
        qAddPostRoutine([] {
            rowsDatabase().db.reset();
            Dropper::instance().finish();
            delete keptServerConnection();
            keptServerConnection() = nullptr;
        });
        return true;
    }();
    Q_UNUSED(registered);
}

bool alive(DbConnection& db)
{
    try {
        db.scalar(QStringLiteral("SELECT 1"));
        return true;
    } catch (const DbError&) {
        return false;
    }
}

// Runs `work` on a connection to the server's maintenance database. The main
// thread keeps its connection for the whole run (each connection costs the
// server a new process); another thread opens one for the call.
template <class Work>
void onServer(Work work)
{
    const bool mainThread = QCoreApplication::instance()
        && QThread::currentThread() == QCoreApplication::instance()->thread();
    if (!mainThread) {
        DbConnection admin;
        QString error;
        if (!admin.openPostgres(postgresServer(), &error))
            throw DbError(error);
        work(admin);
        return;
    }
    atExit();
    DbConnection*& kept = keptServerConnection();
    if (!kept)
        kept = new DbConnection(QStringLiteral("korvant_test_server"));
    for (int attempt = 0;; ++attempt) {
        if (!kept->isOpen()) {
            QString error;
            if (!kept->openPostgres(postgresServer(), &error))
                throw DbError(error);
        }
        try {
            work(*kept);
            return;
        } catch (const DbError&) {
            // A connection the server has closed is opened again, once.
            if (attempt > 0 || alive(*kept))
                throw;
            kept->close();
        }
    }
}

// Applies kept schema files (those of the builds before the version was
// recorded, or of a recorded version) to an empty database, as those builds
// applied theirs, with the administrator and the version they recorded.
bool makeFromKeptFiles(DbConnection& db, int version, QString* error)
{
    const QDir folder(keptVersionFolder(version));
    auto text = [&](const QString& name) {
        QFile f(folder.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("cannot read %1").arg(f.fileName()));
        return QString::fromUtf8(f.readAll());
    };
    try {
        if (db.engine() == Engine::PostgreSQL)
            db.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
        DbTransaction tx(db);
        for (const QString& line : text(QStringLiteral("order.txt")).split(u'\n')) {
            const QString file = line.trimmed();
            if (!file.isEmpty() && !file.startsWith(u'#') && Schema::forEngine(file, db.engine()))
                db.execScript(Schema::translate(text(file), db.engine()));
        }
        Schema::setAdministrator(db, AdminName, AdminPassword);
        if (version > 0 && db.engine() == Engine::SQLite)
            db.exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
        else if (version > 0)
            db.exec(QStringLiteral("INSERT INTO tblSchemaVersion (Version) VALUES (?)"), {version});
        tx.commit();
    } catch (const DbError& e) {
        if (error)
            *error = e.message();
        return false;
    }
    return true;
}

} // namespace

int keptVersion()
{
    int newest = 0;
    static const QRegularExpression kept(QStringLiteral("^schema-v([0-9]+)$"));
    for (const QString& name : QDir(QStringLiteral(KORVANT_TEST_DATA_DIR)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (const QRegularExpressionMatch m = kept.match(name); m.hasMatch())
            newest = std::max(newest, m.captured(1).toInt());
    return newest;
}

QString keptVersionFolder(int version)
{
    return QStringLiteral(KORVANT_TEST_DATA_DIR "/schema-v%1").arg(version);
}

QString sqliteTemplate(QString* error)
{
    static QMutex mutex;
    static QString made;
    const QMutexLocker lock(&mutex);
    if (!made.isEmpty() && QFileInfo::exists(made))
        return made;
    const QDir folder(templateFolder());
    if (!folder.mkpath(QStringLiteral("."))) {
        if (error)
            *error = QStringLiteral("cannot make the folder %1").arg(folder.path());
        return {};
    }
    const QString file = folder.filePath(QStringLiteral("Korvant_template_%1.db").arg(templateKey(Engine::SQLite)));
    if (!QFileInfo::exists(file)) {
        // Made under a name of its own and then renamed, so that a test
        // running beside this one never copies a half-made file.
        const QString part = folder.filePath(QStringLiteral("KorvantPart_%1.db").arg(uniqueSuffix()));
        if (!Schema::createSqlite(part, AdminName, AdminPassword, error))
            return {};
        if (!QFile::rename(part, file)) {
            QFile::remove(part);   // another test made it first
            if (!QFileInfo::exists(file)) {
                if (error)
                    *error = QStringLiteral("cannot rename %1 to %2").arg(part, file);
                return {};
            }
        }
    }
    made = file;
    return made;
}

QString postgresTemplate(QString* error)
{
    static QMutex mutex;
    static QString made;
    const QMutexLocker lock(&mutex);
    if (!made.isEmpty())
        return made;
    const QString name = QStringLiteral("korvant_test_template_%1").arg(templateKey(Engine::PostgreSQL));
    try {
        DbConnection admin;
        if (!admin.openPostgres(postgresServer(), error))
            return {};
        // Tests starting together make the template once: the first takes
        // the lock and makes it, the others wait and find it made.
        const qint64 lockKey = 0x4b6f7276616e74;   // "Korvant"
        admin.scalar(QStringLiteral("SELECT pg_advisory_lock(?)"), {lockKey});
        const bool exists = admin.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {name}).isValid();
        if (!exists) {
            const QString part = QStringLiteral("KorvantPart_%1").arg(uniqueSuffix());
            if (!Schema::createPostgres(postgresServer(), part, AdminName, AdminPassword, error)) {
                Schema::dropPostgres(postgresServer(), part, nullptr);
                admin.scalar(QStringLiteral("SELECT pg_advisory_unlock(?)"), {lockKey});
                return {};
            }
            // A template takes no connections: a copy is refused while anyone
            // is connected to it, and the program's lists leave it out.
            admin.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quotedIdentifier(part), quotedIdentifier(name)));
            admin.exec(QStringLiteral("ALTER DATABASE %1 WITH IS_TEMPLATE true ALLOW_CONNECTIONS false")
                           .arg(quotedIdentifier(name)));
        }
        admin.scalar(QStringLiteral("SELECT pg_advisory_unlock(?)"), {lockKey});
    } catch (const DbError& e) {
        if (error)
            *error = e.message();
        return {};
    }
    made = name;
    return made;
}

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

TempDatabase::TempDatabase(Engine engine, const QString& name, Made made, int keptFiles)
    : engine_(engine)
{
    const int version = made == Made::BeforeVersions ? 0
        : made == Made::ByVersionBefore              ? Schema::Version - 1
                                                      : keptFiles;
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
        if (made != Made::ByThisVersion) {
            DbConnection db;
            ok_ = db.openSqlite(file_, &error_, true) && makeFromKeptFiles(db, version, &error_);
            return;
        }
        const QString source = sqliteTemplate(&error_);
        if (source.isEmpty())
            return;
        ok_ = QFile::copy(source, file_);
        if (!ok_)
            error_ = QStringLiteral("cannot copy %1 to %2").arg(source, file_);
    } else {
        if (!postgresAvailable()) {
            error_ = QStringLiteral("no PostgreSQL server for the tests (KORVANT_TEST_PG_HOST)");
            return;
        }
        if (!Schema::isValidDatabaseName(name_)) {
            error_ = QStringLiteral("not a valid account-year database name: %1").arg(name_);
            return;
        }
        if (!name.isEmpty())
            Dropper::instance().drain();   // a database of this name may wait to be dropped
        if (made != Made::ByThisVersion) {
            try {
                // The server's own locale is C.UTF-8 (tools/pg-test-server),
                // as korvant-createdb asks for.
                onServer([&](DbConnection& admin) {
                    admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'")
                                   .arg(quotedIdentifier(name_)));
                });
                ok_ = true;
            } catch (const DbError& e) {
                error_ = e.message();
                return;
            }
            DbConnection db;
            if (!openAsItStands(db, &error_) || !makeFromKeptFiles(db, version, &error_)) {
                db.close();
                ok_ = false;
                atExit();
                Dropper::instance().drop(name_);
            }
            return;
        }
        const QString source = postgresTemplate(&error_);
        if (source.isEmpty())
            return;
        try {
            onServer([&](DbConnection& admin) {
                // The template is small: copying its files (PostgreSQL 15 on)
                // is quicker than writing all of it to the log.
                static const bool fileCopy =
                    admin.scalar(QStringLiteral("SELECT current_setting('server_version_num')::int >= 150000")).toBool();
                admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2%3")
                               .arg(quotedIdentifier(name_), quotedIdentifier(source),
                                    fileCopy ? QStringLiteral(" STRATEGY FILE_COPY") : QString()));
            });
            ok_ = true;
        } catch (const DbError& e) {
            error_ = e.message();
        }
    }
}

TempDatabase::~TempDatabase()
{
    if (engine_ == Engine::PostgreSQL && ok_) {
        atExit();
        Dropper::instance().drop(name_);
    }
}

QString TempDatabase::folder() const
{
    return dir_ ? dir_->path() : QString();
}

bool openRowsDatabase(const std::function<void()>& fill, QString* error)
{
    atExit();
    RowsDatabase& rows = rowsDatabase();
    const Engine engine = currentEngine();
    const QString key = QString::fromLatin1(QTest::currentTestFunction()) + u'|' + engineName(engine);
    DbConnection& shared = DbConnection::shared();
    if (rows.key == key && rows.db) {
        const bool onIt = shared.isOpen() && shared.transactionDepth() == 0
            && shared.databaseName() == (engine == Engine::SQLite ? rows.db->file() : rows.db->name());
        return onIt || rows.db->open(shared, error);
    }
    rows.key.clear();
    rows.db = std::make_unique<TempDatabase>(engine);
    if (!rows.db->ok()) {
        if (error)
            *error = rows.db->error();
        rows.db.reset();
        return false;
    }
    if (!rows.db->open(shared, error)) {
        rows.db.reset();
        return false;
    }
    try {
        fill();
    } catch (...) {
        rows.db.reset();
        throw;
    }
    rows.key = key;
    return true;
}

LockWaits::LockWaits(const TempDatabase& db)
    : db_(db)
{
}

LockWaits::~LockWaits() = default;

void LockWaits::watch(DbConnection& conn)
{
    if (db_.engine() != Engine::SQLite)
        return;
    // The same library the Qt driver runs on: the driver links the system's
    // SQLite, and so do the tests.
    const QVariant handle = conn.database().driver()->handle();
    sqlite3* h = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
        ? *static_cast<sqlite3* const*>(handle.data())
        : nullptr;
    if (!h)
        qFatal("no SQLite handle to watch");
    sqlite3_busy_handler(
        h,
        [](void* counter, int tries) -> int {
            static_cast<std::atomic<int>*>(counter)->fetch_add(1);
            if (tries >= 10000)
                return 0;   // about ten seconds, as the connection's busy timeout
            sqlite3_sleep(1);
            return 1;
        },
        &busy_);
}

bool LockWaits::someoneWaits()
{
    if (db_.engine() == Engine::SQLite)
        return busy_.load() > 0;
    try {
        if (!monitor_) {
            // It reads the server's sessions alone, whatever the schema.
            monitor_ = std::make_unique<DbConnection>();
            QString error;
            if (!db_.openAsItStands(*monitor_, &error))
                throw DbError(error);
        }
        return monitor_->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                               "AND cardinality(pg_blocking_pids(pid)) > 0"))
                   .toInt()
            > 0;
    } catch (const DbError& e) {
        qWarning("cannot see the sessions of %s: %s", qPrintable(db_.name()), qPrintable(e.message()));
        monitor_.reset();
        return false;
    }
}

bool TempDatabase::openAsItStands(DbConnection& conn, QString* error) const
{
    if (engine_ == Engine::SQLite)
        return conn.openSqlite(file_, error);
    PgTarget t = postgresServer();
    t.database = name_;
    return conn.openPostgres(t, error);
}

bool TempDatabase::open(DbConnection& conn, QString* error) const
{
    if (!openAsItStands(conn, error))
        return false;
    QString refused;
    try {
        refused = Schema::bringUpToDate(conn).refusal;
    } catch (const DbError& e) {
        refused = e.message();
    }
    if (refused.isEmpty())
        return true;
    if (error)
        *error = refused;
    conn.close();
    return false;
}

} // namespace TestSupport
