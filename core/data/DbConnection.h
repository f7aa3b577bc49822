#pragma once
// The database connection: Qt SQL over SQLite (the embedded default) or
// PostgreSQL (the shared server). Every statement takes its values as bound
// parameters ("?" placeholders); no value is ever spliced into SQL text.
// A failing statement throws DbError, which the caller shows.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QList>
#include <stdexcept>

enum class Engine { SQLite, PostgreSQL };

class DbError : public std::runtime_error {
public:
    DbError(const QString& message, const QString& sql = {})
        : std::runtime_error(message.toStdString()), message_(message), sql_(sql) {}
    // The database's own message.
    const QString& message() const { return message_; }
    const QString& sql() const { return sql_; }
private:
    QString message_;
    QString sql_;
};

// Where a PostgreSQL database lives. Empty user and password mean the
// operating system's own login, as libpq finds it (peer, GSSAPI, password file).
struct PgTarget {
    QString host;        // host name or socket folder; empty: libpq's default
    int port = -1;       // -1: libpq's default (PGPORT or 5432)
    QString user;
    QString password;
    QString database;
    QString options;     // connect options, e.g. "sslmode=require"
};

using Params = QVariantList;
using Rows = QList<QSqlRecord>;

class DbConnection {
public:
    // A connection with its own Qt connection name; closed when destroyed.
    explicit DbConnection(const QString& connectionName = {});
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    // The one connection every window shares (opened by ConnectDatabase).
    static DbConnection& shared();

    // Opens an SQLite file (created when missing only if createIfMissing).
    // On failure returns false and leaves the database's message in *error.
    bool openSqlite(const QString& file, QString* error, bool createIfMissing = false);
    bool openPostgres(const PgTarget& target, QString* error);
    void close();

    bool isOpen() const;
    Engine engine() const { return engine_; }
    bool isSqlite() const { return engine_ == Engine::SQLite; }
    QSqlDatabase database() const;
    QString connectionName() const { return name_; }
    // The file (SQLite) or database name (PostgreSQL) that is open.
    QString databaseName() const;

    // Runs a statement; returns the number of rows it changed.
    int exec(const QString& sql, const Params& params = {});
    // Runs a query and returns all its rows.
    Rows rows(const QString& sql, const Params& params = {});
    // The first column of the first row, or an invalid QVariant when no row.
    QVariant scalar(const QString& sql, const Params& params = {});
    // A forward-only query, already executed, for reading large results row by row.
    QSqlQuery cursor(const QString& sql, const Params& params = {});

    // Runs several statements of a schema script (";" at line end separates;
    // not inside a $$ body or an SQLite trigger's BEGIN ... END).
    void execScript(const QString& script);

    // Transactions. Prefer DbTransaction, which rolls back on any exit but commit.
    void begin(bool immediate = false);
    void commit();
    void rollback();
    int transactionDepth() const { return depth_; }

private:
    QSqlQuery prepareAndRun(const QString& sql, const Params& params, bool forwardOnly);

    QString name_;
    Engine engine_ = Engine::SQLite;
    int depth_ = 0;
};

// Scoped transaction: commit() makes the writes stand; leaving the scope any
// other way (an exception, an early return) rolls them back. Nested guards
// join the outermost transaction.
class DbTransaction {
public:
    // immediate: on SQLite take the write lock at once (BEGIN IMMEDIATE), so a
    // number read inside the transaction cannot be taken by another writer.
    explicit DbTransaction(DbConnection& db, bool immediate = false);
    ~DbTransaction();
    void commit();
    DbTransaction(const DbTransaction&) = delete;
    DbTransaction& operator=(const DbTransaction&) = delete;
private:
    DbConnection& db_;
    bool done_ = false;
};
