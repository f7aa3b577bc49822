#pragma once
// The runs of the program on an account-year database. A run that logs on
// registers itself in tblSession: its session key (the SessionId of its
// lines in every work table), its workstation and when it last wrote a work
// line. While the run lives it holds a mark that ends with it, however it
// ends (a crash or a killed process included):
//  - PostgreSQL: an advisory lock of its connection;
//  - SQLite: a lock on one byte of the file "<database file>-runs" beside
//    the database, held by the process.
// At log-on the lines of runs that are over are removed: at once for the
// earlier runs of this workstation, and for any other run once it wrote no
// line for a day. A run that still holds its mark keeps its lines, even on
// this workstation (the program may be open twice).

#include "core/data/DbConnection.h"

#include <QString>
#include <QStringList>

namespace RunSessions {

// The tables whose lines belong to a session (column SessionId).
inline const QStringList WorkTables{QStringLiteral("tblPartyBalanceEmpty"),
                                    QStringLiteral("tblMonthlyComparisonReportEmpty")};

// How long the lines of another workstation's ended run are kept, in seconds.
inline constexpr qint64 KeepSeconds = 24 * 60 * 60;

// This run's session key, made the first time it is asked for.
QString currentId();

// This workstation: the host's name and the user's login.
QString workstationKey();

// The database's clock in seconds since 1970, as an SQL expression.
QString nowSql(Engine engine);

// True while the run with this number holds its mark. When that cannot be
// told (the lock file cannot be opened), the run counts as alive.
bool isAlive(DbConnection& db, qint64 runNo);

// Removes the work lines and the session rows of the runs that are over, in
// one transaction: the ended runs of `workstation`, and any ended run last
// seen more than KeepSeconds ago; `ownSession` is never touched. Returns the
// number of runs removed. Throws DbError.
int clearEnded(DbConnection& db, const QString& workstation, const QString& ownSession);

// Notes that the session wrote work lines now. Throws DbError.
void touch(DbConnection& db, const QString& sessionId);

} // namespace RunSessions

// One run's registration and mark of life on a connection.
class RunSession {
public:
    RunSession(DbConnection& db, const QString& sessionId, const QString& workstation);
    // Gives up the mark as the end of the process would: the lock file is
    // closed; a PostgreSQL mark ends with its connection.
    ~RunSession();
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    // Registers the run (or renews its row), takes its mark and clears the
    // lines of runs that are over. Throws DbError.
    void start(const QString& userName);

    qint64 runNo() const { return runNo_; }
    const QString& sessionId() const { return sessionId_; }

private:
    void mark();

    DbConnection& db_;
    QString sessionId_;
    QString workstation_;
    qint64 runNo_ = 0;
    int lockFd_ = -1;
    bool hooked_ = false;
};

// Starts this process's run on the shared connection, at log-on: session
// key currentId(), this workstation. A run started before in this process
// gives up its mark first. Throws DbError.
void StartRunSession(const QString& userName);
