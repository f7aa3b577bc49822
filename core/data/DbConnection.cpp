#include "core/data/DbConnection.h"

#include "core/data/NameCompare.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QStringList>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>

namespace {

QString newConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("korvant-%1").arg(counter.fetchAndAddRelaxed(1));
}

QString errorText(const QSqlError& e)
{
    return DbConnection::messageOf(e);
}

// Why a text cannot be sent as it stands; empty when it can.
QString unstorable(const QString& text)
{
    if (text.contains(QChar(u'\0')))
        return DbConnection::NulText;
    if (DbConnection::holdsLoneSurrogate(text))
        return DbConnection::LoneSurrogateText;
    return {};
}

// Whether a PostgreSQL connection the driver takes for open still is: reads,
// without waiting, what the server sent while it was idle. A server that
// restarted or ended the session has closed the socket, which shows as the
// end of input (the second read meets it after the server's last message).
bool postgresAlive(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // Qt names the handle's type by the struct behind the typedef.
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return true;
    PGconn* c = *static_cast<PGconn* const*>(handle.constData());
    if (!c || PQstatus(c) != CONNECTION_OK)
        return false;
    for (int i = 0; i < 2; ++i)
        if (!PQconsumeInput(c))
            return false;
    return PQstatus(c) == CONNECTION_OK;
}

QString savepoint(int level)
{
    return QStringLiteral("korvant_level_%1").arg(level);
}

std::atomic<int> lockWait{DbConnection::DefaultLockWaitMs};

std::function<void(bool)>& waitNotice()
{
    static std::function<void(bool)> notice;
    return notice;
}

// The SQLite handle under a Qt connection (the driver runs on the same
// library, as NameCompare checks before it installs its functions).
sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

DbConnection* sharedConnection()
{
    static DbConnection* conn = [] {
        auto* c = new DbConnection(QStringLiteral("korvant-shared"));
        qAddPostRoutine([] { sharedConnection()->close(); });
        return c;
    }();
    return conn;
}

} // namespace

// SQLite's busy handler and commit hook, installed on every SQLite connection.
struct SqliteHooks {
    // A commit that tries to start the log again waits this long at most
    // for the workstations' reads and writes under way to end.
    static constexpr int RestartWaitMs = 100;
    // SQLite's own point for copying the log into the database.
    static constexpr int CheckpointFrames = 1000;

    // Waits in short steps, so that a workstation waiting for the lock takes
    // it soon after it is let go, until the wait is over.
    static int busy(void* self, int count)
    {
        auto* c = static_cast<DbConnection*>(self);
        if (count == 0)
            c->busySince_.start();
        const qint64 limit = c->restarting_ ? RestartWaitMs : c->lockWaitMsNow();
        const qint64 waited = c->busySince_.elapsed();
        if (waited >= limit)
            return 0;
        if (!c->restarting_)
            c->tellWait(c->waitTold_, true);
        sqlite3_sleep(int(std::min<qint64>(count < 4 ? 1 << count : 10, limit - waited)));
        return 1;
    }

    // After each commit. As SQLite's own hook does, the log is copied into
    // the database once it holds a thousand pages, as far as no reader still
    // needs it. The log starts again from its beginning only when a writer
    // finds nobody reading it, which workstations writing without pause
    // never leave: past the limit the commit also asks for that restart,
    // waiting briefly for the reads under way. A reader that holds an older
    // snapshot (a report read in one) is neither broken nor waited for
    // again: until the copy gets past it, no commit asks again.
    static int committed(void* self, sqlite3* h, const char* name, int frames)
    {
        auto* c = static_cast<DbConnection*>(self);
        if (frames < CheckpointFrames)
            return SQLITE_OK;
        int log = 0, copied = 0;
        if (sqlite3_wal_checkpoint_v2(h, name, SQLITE_CHECKPOINT_PASSIVE, &log, &copied) != SQLITE_OK)
            return SQLITE_OK;
        if (qint64(log) * (c->pageBytes_ + 24) < DbConnection::LogLimitBytes) {
            c->refusedAt_ = -1;
            return SQLITE_OK;
        }
        if (copied == c->refusedAt_)
            return SQLITE_OK;
        c->restarting_ = true;
        const int rc = sqlite3_wal_checkpoint_v2(h, name, SQLITE_CHECKPOINT_RESTART, &log, &copied);
        c->restarting_ = false;
        c->refusedAt_ = rc == SQLITE_OK ? -1 : copied;
        return SQLITE_OK;
    }
};

int DbConnection::lockWaitMs()
{
    return lockWait.load(std::memory_order_relaxed);
}

void DbConnection::setLockWaitMs(int ms)
{
    lockWait.store(ms, std::memory_order_relaxed);
}

void DbConnection::setLockWaitNotice(std::function<void(bool)> notice)
{
    waitNotice() = std::move(notice);
}

const std::function<void(bool)>& DbConnection::lockWaitNotice()
{
    return waitNotice();
}

void DbConnection::tellWait(bool& told, bool waiting)
{
    if (told == waiting)
        return;
    told = waiting;
    if (const auto& notice = waitNotice())
        notice(waiting);
}

DbConnection::DbConnection(const QString& connectionName)
    : name_(connectionName.isEmpty() ? newConnectionName() : connectionName)
{
}

DbConnection::~DbConnection()
{
    close();
}

DbConnection& DbConnection::shared()
{
    // Qt SQL's connection registry and its driver plugins are gone by the
    // time function-local statics are destroyed, so the shared connection is
    // never left to a static destructor: it is closed while the application
    // object still lives, when the event loop ends or, at the latest, as the
    // application object goes (a run that never enters the loop).
    DbConnection* conn = sharedConnection();
    static QPointer<QCoreApplication> watched;
    if (QCoreApplication* app = QCoreApplication::instance(); app && watched != app) {
        watched = app;
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { sharedConnection()->close(); });
    }
    return *conn;
}

bool DbConnection::openSqlite(const QString& file, QString* error, bool createIfMissing)
{
    close();
    if (!connectSqlite(file, createIfMissing, error))
        return false;
    target_ = Target{Engine::SQLite, file, {}};
    return true;
}

bool DbConnection::openPostgres(const PgTarget& t, QString* error)
{
    close();
    if (!connectPostgres(t, error))
        return false;
    target_ = Target{Engine::PostgreSQL, {}, t};
    return true;
}

bool DbConnection::openLike(const DbConnection& other, QString* error)
{
    if (!other.target_) {
        if (error)
            *error = QStringLiteral("the database is not open");
        return false;
    }
    const Target t = *other.target_;
    return t.engine == Engine::SQLite ? openSqlite(t.file, error) : openPostgres(t.pg, error);
}

bool DbConnection::sameTargetAs(const DbConnection& other) const
{
    if (!target_ || !other.target_ || target_->engine != other.target_->engine)
        return false;
    const PgTarget& a = target_->pg;
    const PgTarget& b = other.target_->pg;
    return target_->file == other.target_->file && a.host == b.host && a.port == b.port && a.user == b.user
        && a.password == b.password && a.database == b.database && a.options == b.options;
}

QString DbConnection::sqliteWriteFault(const QString& file)
{
    const QFileInfo f(file);
    const QString shown = QDir::toNativeSeparators(f.absoluteFilePath());
    if (f.exists() && !f.isWritable())
        return QStringLiteral("The database file %1 cannot be written: the file is read-only.").arg(shown);
    const QFileInfo folder(f.absolutePath());
    if (!folder.isWritable())
        return QStringLiteral("The database file %1 cannot be written: its folder %2 is read-only.")
            .arg(shown, QDir::toNativeSeparators(folder.filePath()));
    return {};
}

bool DbConnection::connectSqlite(const QString& file, bool createIfMissing, QString* error)
{
    drop();
    // SQLite's name for a database kept in memory alone, gone with its connection.
    const bool inMemory = file == QLatin1String(":memory:");
    if (!inMemory && !createIfMissing && !QFileInfo::exists(file)) {
        if (error)
            *error = QStringLiteral("database file not found: %1").arg(file);
        return false;
    }
    // SQLite would open such a file for reading and fail at the first write,
    // with no word of where; it also writes beside the file (its journal, the
    // marks of the runs), so the folder must take new files.
    if (const QString fault = inMemory ? QString() : sqliteWriteFault(file); !fault.isEmpty()) {
        if (error)
            *error = fault;
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setDatabaseName(file);
    engine_ = Engine::SQLite;
    if (!db.open()) {
        if (error)
            *error = errorText(db.lastError());
        drop();
        return false;
    }
    // Text columns fold case as PostgreSQL does, beyond ASCII.
    QString why;
    if (!NameCompare::installOnSqlite(db, &why)) {
        if (error)
            *error = why;
        drop();
        return false;
    }
    try {
        // Referential integrity and a journal that lets readers run beside a writer.
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA foreign_keys = ON")))
            throw DbError(errorText(q.lastError()));
        q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        if (!q.exec(QStringLiteral("PRAGMA synchronous = NORMAL")))
            throw DbError(errorText(q.lastError()));
        // A log started again is cut back to its limit (SqliteHooks::committed).
        if (!q.exec(QStringLiteral("PRAGMA journal_size_limit = %1").arg(LogLimitBytes)))
            throw DbError(errorText(q.lastError()));
        if (!q.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(PageCacheBytes / 1024)))
            throw DbError(errorText(q.lastError()));
        if (!q.exec(QStringLiteral("PRAGMA page_size")) || !q.next())
            throw DbError(errorText(q.lastError()));
        pageBytes_ = q.value(0).toInt();
        sqlite3* h = sqliteHandle(db);
        if (!h)
            throw DbError(QStringLiteral("the SQLite driver gives no connection handle"));
        sqlite3_busy_handler(h, &SqliteHooks::busy, this);
        sqlite3_wal_hook(h, &SqliteHooks::committed, this);
    } catch (const DbError& e) {
        if (error)
            *error = e.message();
        drop();
        return false;
    }
    return true;
}

bool DbConnection::connectPostgres(const PgTarget& t, QString* error)
{
    drop();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
    db.setHostName(t.host);
    if (t.port > 0)
        db.setPort(t.port);
    db.setUserName(t.user);
    db.setPassword(t.password);
    db.setDatabaseName(t.database);
    QStringList opts;
    if (!t.options.isEmpty())
        opts << t.options;
    opts << QStringLiteral("connect_timeout=10");
    db.setConnectOptions(opts.join(u';'));
    engine_ = Engine::PostgreSQL;
    if (!db.open()) {
        if (error)
            *error = errorText(db.lastError());
        drop();
        return false;
    }
    QSqlQuery q(db);
    for (const QString& setting : {QStringLiteral("SET client_min_messages = WARNING"),
                                   QStringLiteral("SET datestyle = 'ISO, DMY'")}) {
        if (!q.exec(setting)) {
            if (error)
                *error = errorText(q.lastError());
            drop();
            return false;
        }
    }
    return true;
}

void DbConnection::drop()
{
    tellWait(waitTold_, false);
    tellWait(transactionTold_, false);
    depth_ = 0;
    failedLevel_ = 0;
    ended_ = false;
    if (!QSqlDatabase::contains(name_))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

void DbConnection::close()
{
    target_.reset();
    drop();
}

bool DbConnection::isOpen() const
{
    return !ended_ && QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

QSqlDatabase DbConnection::database() const
{
    return QSqlDatabase::database(name_, false);
}

QString DbConnection::databaseName() const
{
    return database().databaseName();
}

bool DbConnection::alive() const
{
    if (!isOpen())
        return false;
    return engine_ != Engine::PostgreSQL || postgresAlive(database());
}

void DbConnection::ensureConnected(const QString& sql)
{
    if (!target_) {
        if (!isOpen())
            throw DbError(QStringLiteral("the database connection is not open"), sql);
        return;
    }
    if (alive())
        return;
    if (depth_ > 0) {
        // Nothing of a transaction survives its connection: it fails as a
        // whole, and nothing is retried on a new one.
        failedLevel_ = 1;
        throw DbError(LostInTransactionText, sql);
    }
    // An SQLite file stays open for the whole run; this is the shared
    // server's connection, ended by a restart or a network cut. It is opened
    // once more on the same server and database with the same login.
    const Target t = *target_;
    QString why;
    const bool opened = t.engine == Engine::SQLite ? connectSqlite(t.file, false, &why)
                                                   : connectPostgres(t.pg, &why);
    if (!opened)
        throw DbError(UnreachableText + QStringLiteral(": ") + why, sql);
    if (afterReopen_)
        afterReopen_();
}

QString DbConnection::messageOf(const QSqlError& error)
{
    QString t = error.databaseText().trimmed();
    // Out of a numeric type's range (22003): every amount and number the
    // program binds is within its column's range, so only a sum or a
    // difference computed by the database gets here.
    const QString code = error.nativeErrorCode();
    if (code == QLatin1String("22003") || t == QLatin1String("integer overflow"))
        return TotalTooLargeText;
    // Another workstation's lock outwaited: SQLite's SQLITE_BUSY (any of
    // its kinds, by the primary code SQLite's driver gives), PostgreSQL's
    // lock_not_available (55P03, the lock timeout).
    if (code == QLatin1String("55P03") || (code.size() < 5 && (code.toInt() & 0xff) == SQLITE_BUSY))
        return BusyText;
    if (t.isEmpty())
        t = error.text().trimmed();
    if (t.isEmpty())
        t = QStringLiteral("unknown database error");
    return t;
}

void DbConnection::fail(const QSqlError& error, const QString& sql)
{
    const QString text = errorText(error);
    if (depth_ > 0 && (failedLevel_ == 0 || failedLevel_ > depth_))
        failedLevel_ = depth_;
    // The server says it has ended the session (an administrator, a
    // shutdown, a crash) or the link failed, even when the socket has not
    // shown its end yet: the connection is taken as lost.
    const QString state = error.nativeErrorCode();
    if (engine_ == Engine::PostgreSQL
        && (state == QLatin1String("57P01") || state == QLatin1String("57P02") || state.startsWith(QLatin1String("08"))))
        ended_ = true;
    if (target_ && !isOpen()) {
        if (depth_ > 0) {
            failedLevel_ = 1;
            throw DbError((committing_ ? LostAtCommitText : LostInTransactionText) + QStringLiteral(": ") + text,
                          sql);
        }
        throw DbError(LostText + QStringLiteral(": ") + text, sql);
    }
    throw DbError(text, sql);
}

QSqlQuery DbConnection::prepareAndRun(const QString& sql, const Params& params, bool forwardOnly)
{
    QString refused = unstorable(sql);
    for (const QVariant& v : params) {
        if (refused.isEmpty() && v.typeId() == QMetaType::QString)
            refused = unstorable(v.toString());
    }
    if (!refused.isEmpty()) {
        if (depth_ > 0 && (failedLevel_ == 0 || failedLevel_ > depth_))
            failedLevel_ = depth_;
        throw DbError(refused, sql);
    }
    if (depth_ > 0 && failedLevel_ != 0)
        throw DbError(FailedEarlierText, sql);
    ensureConnected(sql);
    // A wait for the lock ends with its statement, run or refused.
    struct WaitOver {
        DbConnection* c;
        ~WaitOver() { c->tellWait(c->waitTold_, false); }
    } waitOver{this};
    QSqlQuery q(database());
    q.setForwardOnly(forwardOnly);
    if (params.isEmpty()) {
        if (!q.exec(sql))
            fail(q.lastError(), sql);
        return q;
    }
    if (!q.prepare(sql))
        fail(q.lastError(), sql);
    for (const QVariant& v : params)
        q.addBindValue(v);
    if (!q.exec())
        fail(q.lastError(), sql);
    return q;
}

int DbConnection::exec(const QString& sql, const Params& params)
{
    QSqlQuery q = prepareAndRun(sql, params, true);
    return q.numRowsAffected();
}

Rows DbConnection::rows(const QString& sql, const Params& params)
{
    QSqlQuery q = prepareAndRun(sql, params, true);
    Rows out;
    while (q.next())
        out.append(q.record());
    if (q.lastError().isValid())
        fail(q.lastError(), sql);
    return out;
}

QVariant DbConnection::scalar(const QString& sql, const Params& params)
{
    QSqlQuery q = prepareAndRun(sql, params, true);
    if (q.next())
        return q.value(0);
    if (q.lastError().isValid())
        fail(q.lastError(), sql);
    return {};
}

QSqlQuery DbConnection::cursor(const QString& sql, const Params& params)
{
    return prepareAndRun(sql, params, true);
}

QStringList DbConnection::scriptStatements(const QString& script)
{
    // Statements end with ";" at the end of a line; "--" starts a comment
    // line. A ";" inside a dollar-quoted body ($$ ... $$, PostgreSQL's
    // functions) or inside an SQLite trigger's BEGIN ... END does not end
    // the statement: the trigger ends with the line that ends in "END;".
    static const QRegularExpression triggerBody(QStringLiteral("^\\s*CREATE\\s+TRIGGER\\b.*\\bBEGIN\\b"),
                                                QRegularExpression::CaseInsensitiveOption
                                                    | QRegularExpression::DotMatchesEverythingOption);
    QStringList out;
    QString current;
    const QStringList lines = script.split(u'\n');
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QStringLiteral("--")))
            continue;
        current += raw + u'\n';
        if (!line.endsWith(u';'))
            continue;
        if (current.count(QStringLiteral("$$")) % 2 != 0)
            continue;
        if (triggerBody.match(current).hasMatch() && !line.endsWith(QStringLiteral("END;"), Qt::CaseInsensitive))
            continue;
        QString stmt = current.trimmed();
        stmt.chop(1);
        out << stmt;
        current.clear();
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

void DbConnection::execScript(const QString& script)
{
    for (const QString& stmt : scriptStatements(script))
        exec(stmt);
}

void DbConnection::begin(bool immediate)
{
    if (depth_ > 0) {
        exec(QStringLiteral("SAVEPOINT ") + savepoint(depth_ + 1));
        ++depth_;
        return;
    }
    const bool server = engine_ == Engine::PostgreSQL;
    if (server)
        tellWait(transactionTold_, true);
    try {
        exec(!server && immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    } catch (const DbError&) {
        tellWait(transactionTold_, false);
        throw;
    }
    failedLevel_ = 0;
    ++serial_;
    ++depth_;
    if (!server)
        return;
    // Set for the transaction alone, where the program's writes take their
    // locks (SQLite's wait is the busy handler's, SqliteHooks::busy).
    try {
        scalar(QStringLiteral("SELECT set_config('lock_timeout', ?, true)"), {QStringLiteral("%1ms").arg(lockWaitMsNow())});
    } catch (const DbError&) {
        rollback();
        throw;
    }
}

void DbConnection::beginSnapshot()
{
    if (depth_ != 0)
        throw DbError(QStringLiteral("a snapshot cannot begin inside a transaction"));
    exec(engine_ == Engine::PostgreSQL ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY")
                                       : QStringLiteral("BEGIN"));
    failedLevel_ = 0;
    ++serial_;
    ++depth_;
}

void DbConnection::commit()
{
    if (depth_ <= 0)
        throw DbError(QStringLiteral("commit without a transaction"));
    const int level = depth_;
    if (failedLevel_ != 0 && failedLevel_ <= level) {
        rollback();
        throw DbError(FailedEarlierText);
    }
    if (level > 1) {
        try {
            exec(QStringLiteral("RELEASE SAVEPOINT ") + savepoint(level));
        } catch (const DbError&) {
            rollback();
            throw;
        }
        --depth_;
        return;
    }
    try {
        committing_ = true;
        exec(QStringLiteral("COMMIT"));
        committing_ = false;
    } catch (const DbError&) {
        committing_ = false;
        // A commit that failed leaves no transaction behind (SQLite keeps
        // one open after a failed COMMIT).
        rollback();
        throw;
    }
    depth_ = 0;
    failedLevel_ = 0;
    tellWait(transactionTold_, false);
}

void DbConnection::rollback()
{
    if (depth_ <= 0)
        return;
    // A rollback must not throw: it runs while an error is already on its way.
    const int level = depth_;
    if (level == 1) {
        runQuietly(QStringLiteral("ROLLBACK"));
        depth_ = 0;
        failedLevel_ = 0;
        tellWait(transactionTold_, false);
        return;
    }
    const bool undone = runQuietly(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint(level))
        && runQuietly(QStringLiteral("RELEASE SAVEPOINT ") + savepoint(level));
    depth_ = level - 1;
    if (failedLevel_ >= level)
        failedLevel_ = 0;
    // An inner level that could not be undone leaves the outer one unsure.
    if (!undone && (failedLevel_ == 0 || failedLevel_ > depth_))
        failedLevel_ = depth_;
}

bool DbConnection::runQuietly(const QString& sql)
{
    if (!isOpen())
        return false;
    QSqlQuery q(database());
    return q.exec(sql);
}

void DbConnection::endLevel(int level, quint64 serial, bool commitIt)
{
    // The transaction this guard belongs to has ended already (the
    // connection was closed or opened again): there is nothing left to end.
    if (serial != serial_ || depth_ < level) {
        if (commitIt)
            throw DbError(QStringLiteral("the transaction ended before it was committed"));
        return;
    }
    while (depth_ > level)
        rollback();
    if (commitIt)
        commit();
    else
        rollback();
}

DbTransaction::DbTransaction(DbConnection& db, bool immediate)
    : db_(db)
{
    db_.begin(immediate);
    level_ = db_.depth_;
    serial_ = db_.serial_;
}

DbTransaction::~DbTransaction()
{
    if (!done_)
        db_.endLevel(level_, serial_, false);
}

void DbTransaction::commit()
{
    done_ = true;
    db_.endLevel(level_, serial_, true);
}
