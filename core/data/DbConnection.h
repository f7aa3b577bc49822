#pragma once
// The database connection: Qt SQL over SQLite (the embedded default) or
// PostgreSQL (the shared server). Every statement takes its values as bound
// parameters ("?" placeholders); no value is ever spliced into SQL text.
// A failing statement throws DbError, which the caller shows.

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QList>
#include <functional>
#include <optional>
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
    // It is closed when the event loop ends, or at the latest as the
    // application object goes.
    static DbConnection& shared();

    // Opens an SQLite file (created when missing only if createIfMissing).
    // On failure returns false and leaves the database's message in *error.
    // A file that cannot be written, or one in a folder that cannot be, is
    // refused with sqliteWriteFault's message.
    bool openSqlite(const QString& file, QString* error, bool createIfMissing = false);
    // Why an SQLite database cannot be written where it lies (the file or its
    // folder is read-only), naming the file; empty when it can be.
    static QString sqliteWriteFault(const QString& file);
    bool openPostgres(const PgTarget& target, QString* error);
    // Opens a connection of its own on the database `other` is open on, with
    // the same login (a long read beside the shared connection).
    bool openLike(const DbConnection& other, QString* error);
    // Whether both were opened on the same file, or the same server and
    // database with the same login.
    bool sameTargetAs(const DbConnection& other) const;
    // Closes the connection; statements are refused until it is opened again.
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
    // The statements of a schema script, as execScript runs them.
    static QStringList scriptStatements(const QString& script);

    // Transactions. Prefer DbTransaction, which rolls back on any exit but
    // commit. Inside a transaction begin() opens a savepoint, and commit()
    // and rollback() end the innermost level only.
    void begin(bool immediate = false);
    // A read-only transaction that sees the database as it stands at its
    // first statement, whatever is written meanwhile: REPEATABLE READ on
    // PostgreSQL, a deferred transaction on SQLite (whose WAL journal lets
    // writers go on beside it). End it with rollback().
    void beginSnapshot();
    void commit();
    void rollback();
    int transactionDepth() const { return depth_; }

    // A text value holding U+0000 is refused before it is sent: PostgreSQL
    // cannot store the character, and SQLite would cut the text there.
    static inline const QString NulText =
        QStringLiteral("a text holding the character U+0000 cannot be stored");
    // So is a text holding half of a character (a UTF-16 surrogate without
    // its partner, as a paste can bring): SQLite would drop the character
    // after it and PostgreSQL store U+FFFD, and the text as typed would no
    // longer be found.
    static inline const QString LoneSurrogateText =
        QStringLiteral("a text holding half of a character (a lone UTF-16 surrogate) cannot be stored");
    // The check behind it, also for a text that is never sent as it stands
    // (a password, which is hashed).
    static bool holdsLoneSurrogate(const QString& text) { return !text.isValidUtf16(); }
    // A statement failed inside this transaction level (or an inner level
    // that could not be rolled back): nothing more runs in it, and its
    // commit is refused, until the level ends.
    static inline const QString FailedEarlierText =
        QStringLiteral("the transaction was stopped by an earlier error; nothing more runs in it");
    // The connection went while a statement ran; the next statement outside
    // a transaction opens it again.
    static inline const QString LostText = QStringLiteral("the connection to the database was lost");
    static inline const QString LostInTransactionText =
        QStringLiteral("the connection to the database was lost during a transaction; none of its changes "
                       "were saved");
    static inline const QString LostAtCommitText =
        QStringLiteral("the connection to the database was lost while a transaction was being committed; "
                       "whether its changes were saved is not known");
    // A lost connection could not be opened again.
    static inline const QString UnreachableText = QStringLiteral("the database server cannot be reached");
    // A sum of amounts, kept (the monthly totals) or read (a report's
    // source), would pass the 64-bit range of ten-thousandths. The totals'
    // triggers on SQLite refuse such a write in these very words.
    static inline const QString TotalTooLargeText =
        QStringLiteral("Total is too large, it would pass the largest amount the books can hold "
                       "(922,337,203,685,477.5807)");
    // The message of a failed statement as the user reads it: the
    // database's own, but for an arithmetic overflow (PostgreSQL's "bigint
    // out of range", SQLite's "integer overflow"), which is TotalTooLargeText.
    static QString messageOf(const QSqlError& error);

    // A statement that meets a lock another workstation holds (a save, the
    // end of a year) waits for it at most this long, then is refused with
    // BusyText: SQLite's busy wait, PostgreSQL's lock_timeout in every
    // transaction. A few seconds see an ordinary save through, which holds
    // the lock for well under a second; a long run is said at once rather
    // than leaving the window frozen. Only the wait is bounded, never a
    // statement's own running time.
    static constexpr int DefaultLockWaitMs = 5000;
    static int lockWaitMs();
    // Tests shorten the wait; the connections read it as they wait.
    static void setLockWaitMs(int ms);
    // This connection's own bound on a wait, in place of lockWaitMs() for
    // the transactions it begins from now on (0: lockWaitMs() again); an
    // opening that waits for another workstation's upgrade asks in short
    // turns, so as to say what it waits for.
    void setOwnLockWaitMs(int ms) { ownLockWaitMs_ = ms; }
    int lockWaitMsNow() const { return ownLockWaitMs_ > 0 ? ownLockWaitMs_ : lockWaitMs(); }
    static inline const QString BusyText =
        QStringLiteral("Another workstation is working on the books. Please try again.");
    // Told true as the program begins to wait for another workstation, and
    // false when the wait is over: on SQLite while a statement waits for the
    // database's lock; on PostgreSQL, which does not tell when a statement
    // waits, for the whole of a transaction. Called on the connection's own
    // thread, true and false in pairs. One notice for every connection; an
    // empty one removes it.
    static void setLockWaitNotice(std::function<void(bool waiting)> notice);
    static const std::function<void(bool waiting)>& lockWaitNotice();

    // SQLite's log (the -wal file) is kept near this size however the
    // workstations write: past it a commit tries to start the log again
    // (see the .cpp), and a log started again is cut back to it.
    static constexpr qint64 LogLimitBytes = 16 * 1024 * 1024;

    // The pages an SQLite connection keeps in memory, at most: the totals,
    // the day totals of a period's edges and the ledger indexes a report
    // reads again stay there (a four-million-posting year's day totals are
    // about 16 MB; SQLite's own default of 2 MB read them from the file at
    // every report). Memory is taken only as pages are read.
    static constexpr qint64 PageCacheBytes = 64 * 1024 * 1024;

    // Runs after a lost connection has been opened again, before the
    // statement that found it lost: what lived with the old server session
    // (a session lock) is taken again there. One hook; an empty one removes it.
    void setAfterReopen(std::function<void()> hook) { afterReopen_ = std::move(hook); }

private:
    friend class DbTransaction;
    friend struct SqliteHooks;

    // What the connection was opened on, kept to open it again after a loss.
    struct Target {
        Engine engine = Engine::SQLite;
        QString file;
        PgTarget pg;
    };

    bool connectSqlite(const QString& file, bool createIfMissing, QString* error);
    bool connectPostgres(const PgTarget& target, QString* error);
    // Closes the Qt connection, keeping the target.
    void drop();
    // True when the connection is open and, on PostgreSQL, has not been
    // ended by the server while it was idle.
    bool alive() const;
    // Before a statement: opens a lost connection again outside a
    // transaction; inside one the transaction fails.
    void ensureConnected(const QString& sql);
    [[noreturn]] void fail(const QSqlError& error, const QString& sql);
    // Runs a transaction control statement whose failure must not throw.
    bool runQuietly(const QString& sql);
    void endLevel(int level, quint64 serial, bool commit);
    QSqlQuery prepareAndRun(const QString& sql, const Params& params, bool forwardOnly);

    QString name_;
    Engine engine_ = Engine::SQLite;
    std::optional<Target> target_;
    int depth_ = 0;
    // The outermost transaction level a failure has stopped (0: none).
    int failedLevel_ = 0;
    // Counts outermost transactions, so a guard knows its own.
    quint64 serial_ = 0;
    // The server has ended the session; the next statement outside a
    // transaction opens the connection again.
    bool ended_ = false;
    // True while COMMIT runs: a connection lost then leaves the outcome unknown.
    bool committing_ = false;
    // The lock-wait notice was told true, for a statement (SQLite) or for
    // the outermost transaction (PostgreSQL), and not yet false.
    bool waitTold_ = false;
    bool transactionTold_ = false;
    void tellWait(bool& told, bool waiting);
    // SQLite: when the current busy wait began; whether the wait is a
    // commit's attempt to start the log again; the database's page size;
    // the frames checkpointed when that attempt last failed (-1: none).
    QElapsedTimer busySince_;
    bool restarting_ = false;
    int pageBytes_ = 4096;
    int refusedAt_ = -1;
    int ownLockWaitMs_ = 0;
    std::function<void()> afterReopen_;
};

// Scoped transaction: commit() makes the writes stand; leaving the scope any
// other way (an exception, an early return) rolls them back. A guard inside
// another is a savepoint: rolling it back undoes only its own writes, and the
// outer guard goes on and may still commit.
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
    int level_ = 0;
    quint64 serial_ = 0;
    bool done_ = false;
};
