#include "core/data/DbConnection.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QStringList>

namespace {

QString newConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("korvant-%1").arg(counter.fetchAndAddRelaxed(1));
}

QString errorText(const QSqlError& e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    if (t.isEmpty())
        t = QStringLiteral("unknown database error");
    return t;
}

} // namespace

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
    // The connection closes itself at exit, so Qt SQL's list of connections
    // must outlive it: statics end in the reverse order they were made, and
    // asking the list first makes it before the connection.
    static const bool listMadeFirst = !QSqlDatabase::contains(QStringLiteral("korvant-shared"));
    Q_UNUSED(listMadeFirst);
    static DbConnection conn(QStringLiteral("korvant-shared"));
    return conn;
}

bool DbConnection::openSqlite(const QString& file, QString* error, bool createIfMissing)
{
    close();
    if (!createIfMissing && !QFileInfo::exists(file)) {
        if (error)
            *error = QStringLiteral("database file not found: %1").arg(file);
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    engine_ = Engine::SQLite;
    if (!db.open()) {
        if (error)
            *error = errorText(db.lastError());
        close();
        return false;
    }
    try {
        // Referential integrity and a journal that lets readers run beside a writer.
        exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    } catch (const DbError& e) {
        if (error)
            *error = e.message();
        close();
        return false;
    }
    return true;
}

bool DbConnection::openPostgres(const PgTarget& t, QString* error)
{
    close();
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
        close();
        return false;
    }
    try {
        exec(QStringLiteral("SET client_min_messages = WARNING"));
        exec(QStringLiteral("SET datestyle = 'ISO, DMY'"));
    } catch (const DbError& e) {
        if (error)
            *error = e.message();
        close();
        return false;
    }
    return true;
}

void DbConnection::close()
{
    depth_ = 0;
    if (!QSqlDatabase::contains(name_))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

bool DbConnection::isOpen() const
{
    return QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

QSqlDatabase DbConnection::database() const
{
    return QSqlDatabase::database(name_, false);
}

QString DbConnection::databaseName() const
{
    return database().databaseName();
}

QSqlQuery DbConnection::prepareAndRun(const QString& sql, const Params& params, bool forwardOnly)
{
    if (!isOpen())
        throw DbError(QStringLiteral("the database connection is not open"), sql);
    QSqlQuery q(database());
    q.setForwardOnly(forwardOnly);
    if (params.isEmpty()) {
        if (!q.exec(sql))
            throw DbError(errorText(q.lastError()), sql);
        return q;
    }
    if (!q.prepare(sql))
        throw DbError(errorText(q.lastError()), sql);
    for (const QVariant& v : params)
        q.addBindValue(v);
    if (!q.exec())
        throw DbError(errorText(q.lastError()), sql);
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
        throw DbError(errorText(q.lastError()), sql);
    return out;
}

QVariant DbConnection::scalar(const QString& sql, const Params& params)
{
    QSqlQuery q = prepareAndRun(sql, params, true);
    if (q.next())
        return q.value(0);
    if (q.lastError().isValid())
        throw DbError(errorText(q.lastError()), sql);
    return {};
}

QSqlQuery DbConnection::cursor(const QString& sql, const Params& params)
{
    return prepareAndRun(sql, params, true);
}

void DbConnection::execScript(const QString& script)
{
    // Statements end with ";" at the end of a line; "--" starts a comment line.
    QString current;
    const QStringList lines = script.split(u'\n');
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QStringLiteral("--")))
            continue;
        current += raw + u'\n';
        if (line.endsWith(u';')) {
            QString stmt = current.trimmed();
            stmt.chop(1);
            exec(stmt);
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        exec(current.trimmed());
}

void DbConnection::begin(bool immediate)
{
    if (depth_ == 0) {
        if (engine_ == Engine::SQLite)
            exec(immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        else
            exec(QStringLiteral("BEGIN"));
    }
    ++depth_;
}

void DbConnection::commit()
{
    if (depth_ <= 0)
        throw DbError(QStringLiteral("commit without a transaction"));
    if (--depth_ == 0)
        exec(QStringLiteral("COMMIT"));
}

void DbConnection::rollback()
{
    if (depth_ <= 0)
        return;
    depth_ = 0;
    // A rollback must not throw: it runs while an error is already on its way.
    QSqlQuery q(database());
    q.exec(QStringLiteral("ROLLBACK"));
}

DbTransaction::DbTransaction(DbConnection& db, bool immediate)
    : db_(db)
{
    db_.begin(immediate);
}

DbTransaction::~DbTransaction()
{
    if (!done_)
        db_.rollback();
}

void DbTransaction::commit()
{
    done_ = true;
    db_.commit();
}
