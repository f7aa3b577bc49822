#include "core/data/RunSession.h"

#include "core/data/Bound.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QUuid>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <memory>

namespace {

// The first key of the advisory locks that mark runs alive; the second is
// the run's number. (The voucher numbering locks use one-key locks.)
constexpr int RunMarkSpace = 0x4B5253;

// The lock file of an SQLite database, opened for its owner only. The
// locks are open-file-description locks: they belong to this descriptor,
// end when it is closed or the process ends, and are seen by every other
// descriptor, in this process too.
int openLockFile(DbConnection& db)
{
    const QString canonical = QFileInfo(db.databaseName()).canonicalFilePath();
    if (canonical.isEmpty())
        return -1;
    const QByteArray path = QFile::encodeName(canonical + QStringLiteral("-runs"));
    return ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

struct flock byteOfRun(qint64 runNo, short type)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(runNo);
    fl.l_len = 1;
    fl.l_pid = 0;
    return fl;
}

QString userLogin()
{
    if (const passwd* pw = getpwuid(geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(geteuid());
}

} // namespace

namespace RunSessions {

QString currentId()
{
    static const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return id;
}

QString workstationKey()
{
    return QSysInfo::machineHostName() + u'/' + userLogin();
}

QString nowSql(Engine engine)
{
    return engine == Engine::SQLite ? QStringLiteral("CAST(strftime('%s', 'now') AS INTEGER)")
                                    : QStringLiteral("CAST(EXTRACT(EPOCH FROM CURRENT_TIMESTAMP) AS BIGINT)");
}

bool isAlive(DbConnection& db, qint64 runNo)
{
    if (!db.isSqlite()) {
        return db
            .scalar(QStringLiteral("SELECT 1 FROM pg_locks WHERE locktype = 'advisory' AND granted "
                                   "AND database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
                                   "AND classid = %1 AND objsubid = 2 AND CAST(objid AS BIGINT) = ?")
                        .arg(RunMarkSpace),
                    {Bound::Number(runNo)})
            .isValid();
    }
    const int fd = openLockFile(db);
    if (fd < 0)
        return true;
    struct flock fl = byteOfRun(runNo, F_WRLCK);
    const bool told = fcntl(fd, F_OFD_GETLK, &fl) == 0;
    ::close(fd);
    return !told || fl.l_type != F_UNLCK;
}

int clearEnded(DbConnection& db, const QString& workstation, const QString& ownSession)
{
    const Rows candidates = db.rows(
        QStringLiteral("SELECT RunNo, SessionId FROM tblSession WHERE SessionId <> ? "
                       "AND (Workstation = ? OR LastSeen < %1 - ?)")
            .arg(nowSql(db.engine())),
        {ownSession, workstation, Bound::Number(KeepSeconds)});
    QList<QSqlRecord> ended;
    for (const QSqlRecord& r : candidates) {
        if (!isAlive(db, r.value(0).toLongLong()))
            ended << r;
    }
    if (ended.isEmpty())
        return 0;
    // An ended run never comes back (run numbers are not reused), so what
    // was found ended above is still ended here.
    DbTransaction tx(db, true);
    for (const QSqlRecord& r : ended) {
        for (const QString& table : WorkTables)
            db.exec(QStringLiteral("DELETE FROM %1 WHERE SessionId = ?").arg(table), {r.value(1)});
        db.exec(QStringLiteral("DELETE FROM tblSession WHERE RunNo = ?"), {r.value(0)});
    }
    tx.commit();
    return int(ended.size());
}

void touch(DbConnection& db, const QString& sessionId)
{
    db.exec(QStringLiteral("UPDATE tblSession SET LastSeen = %1 WHERE SessionId = ?").arg(nowSql(db.engine())),
            {sessionId});
}

} // namespace RunSessions

RunSession::RunSession(DbConnection& db, const QString& sessionId, const QString& workstation)
    : db_(db), sessionId_(sessionId), workstation_(workstation)
{
}

RunSession::~RunSession()
{
    if (hooked_)
        db_.setAfterReopen({});
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

void RunSession::start(const QString& userName)
{
    const QString now = RunSessions::nowSql(db_.engine());
    {
        // The row and the mark go together: no other run ever sees the row
        // of a live run without its mark.
        DbTransaction tx(db_, true);
        const QVariant existing =
            db_.scalar(QStringLiteral("SELECT RunNo FROM tblSession WHERE SessionId = ?"), {sessionId_});
        if (existing.isValid()) {
            runNo_ = existing.toLongLong();
            db_.exec(QStringLiteral("UPDATE tblSession SET Workstation = ?, UserName = ?, LastSeen = %1 "
                                    "WHERE RunNo = ?")
                         .arg(now),
                     {workstation_, userName, Bound::Number(runNo_)});
        } else {
            db_.exec(QStringLiteral("INSERT INTO tblSession (SessionId, Workstation, UserName, StartedAt, LastSeen) "
                                    "VALUES (?, ?, ?, %1, %1)")
                         .arg(now),
                     {sessionId_, workstation_, userName});
            runNo_ = db_.scalar(QStringLiteral("SELECT RunNo FROM tblSession WHERE SessionId = ?"), {sessionId_})
                         .toLongLong();
        }
        mark();
        tx.commit();
    }
    if (!db_.isSqlite()) {
        // The mark is a lock of the server session: a connection opened
        // again after a loss takes it again.
        db_.setAfterReopen([this] { mark(); });
        hooked_ = true;
    }
    RunSessions::clearEnded(db_, workstation_, sessionId_);
}

void RunSession::mark()
{
    if (runNo_ <= 0 || runNo_ > INT_MAX)
        throw DbError(QStringLiteral("run number %1 cannot be marked").arg(runNo_));
    if (!db_.isSqlite()) {
        // Session-level: held until the connection ends, commit or rollback alike.
        db_.rows(QStringLiteral("SELECT pg_advisory_lock(%1, CAST(? AS INTEGER))").arg(RunMarkSpace),
                 {Bound::Number(runNo_)});
        return;
    }
    if (lockFd_ < 0)
        lockFd_ = openLockFile(db_);
    if (lockFd_ < 0)
        throw DbError(QStringLiteral("cannot open the lock file beside %1").arg(db_.databaseName()));
    struct flock fl = byteOfRun(runNo_, F_WRLCK);
    if (fcntl(lockFd_, F_OFD_SETLK, &fl) != 0)
        throw DbError(QStringLiteral("cannot mark run %1 alive in the lock file beside %2")
                          .arg(runNo_)
                          .arg(db_.databaseName()));
}

void StartRunSession(const QString& userName)
{
    static std::unique_ptr<RunSession> current;
    current.reset();
    auto run = std::make_unique<RunSession>(DbConnection::shared(), RunSessions::currentId(),
                                            RunSessions::workstationKey());
    run->start(userName);
    current = std::move(run);
}
