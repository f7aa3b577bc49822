#include "admin/Backup.h"

#include "core/data/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUuid>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// A value in libpq's connection-string quotes.
QString quoted(const QString& value)
{
    QString v = value;
    v.replace(u'\\', QStringLiteral("\\\\"));
    v.replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + v + u'\'';
}

// The program's full path: a path as given, a bare name looked up in PATH;
// empty when there is no such program.
QString programPath(const QString& program)
{
    if (program.contains(u'/')) {
        const QFileInfo f(program);
        return f.isFile() && f.isExecutable() ? f.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

// The last lines a program wrote to its error output, for the message.
QString errorOutput(QProcess& p)
{
    return QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
}

// Runs a program to its end; an empty text when it ran and ended with 0.
QString run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
            QByteArray* output = nullptr)
{
    const QString path = programPath(program);
    if (path.isEmpty())
        return QStringLiteral("the program %1 was not found").arg(program);
    QProcess p;
    p.setProgram(path);
    p.setArguments(arguments);
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    // The program ending in any way (killed, a signal, a crash) ends the
    // run too, rather than leave it writing on. The signal follows the thread
    // that started the run: the window's, which lasts as long as the program.
    const pid_t self = ::getpid();
    p.setChildProcessModifier([self] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != self)   // ended before the signal was asked for
            ::_exit(127);
    });
    p.start();
    if (!p.waitForStarted(-1))
        return QStringLiteral("%1 could not be started: %2").arg(program, p.errorString());
    p.waitForFinished(-1);
    if (output)
        *output = p.readAllStandardOutput();
    if (p.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("%1 stopped: %2").arg(program, p.errorString());
    if (p.exitCode() != 0) {
        const QString said = errorOutput(p);
        return QStringLiteral("%1 failed (exit code %2)%3")
            .arg(program)
            .arg(p.exitCode())
            .arg(said.isEmpty() ? QString() : QStringLiteral(": ") + said);
    }
    return {};
}

// A backup holds this lock on its part file while it runs: byte 0, which
// SQLite never locks, as an open-file-description lock, so it ends with the
// backup's descriptor or its process, however that ends.
bool lockPart(int fd)
{
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// Removes what earlier backups to this name left when they were stopped
// part-way (killed, a power cut): their part files, each up to a whole
// database, and the journal files SQLite made beside them. A part file
// still locked belongs to a backup that is running (another workstation's)
// and stays, as does one this user cannot open.
void removeLeftovers(const QDir& folder, const QString& name)
{
    const QRegularExpression leftover(QStringLiteral("^(\\.%1\\.[A-Za-z0-9]{6}\\.part)(-journal|-wal|-shm)?$")
                                          .arg(QRegularExpression::escape(name)));
    QSet<QString> parts;
    for (const QString& file : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = leftover.match(file);
        if (m.hasMatch())
            parts.insert(m.captured(1));
    }
    for (const QString& part : parts) {
        const QString path = folder.filePath(part);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0 && errno != ENOENT)
            continue;
        if (fd >= 0 && !lockPart(fd) && (errno == EAGAIN || errno == EACCES)) {
            ::close(fd);
            continue;
        }
        for (const char* suffix : {"-journal", "-wal", "-shm", ""})
            QFile::remove(path + QLatin1String(suffix));
        if (fd >= 0)
            ::close(fd);
    }
}

} // namespace

BackupRestore::Tools BackupRestore::configuredTools()
{
    return {Settings::value(QStringLiteral("Backup/PgDump"), QStringLiteral("pg_dump")),
            Settings::value(QStringLiteral("Backup/PgRestore"), QStringLiteral("pg_restore"))};
}

BackupRestore::BackupRestore(DbConnection& db, Tools tools)
    : db_(db), tools_(std::move(tools))
{
}

QString BackupRestore::BackupDatabaseToFile(const QString& fileName)
{
    if (!db_.isOpen())
        return QStringLiteral("no database is open");
    const QFileInfo target(fileName);
    if (target.isDir())
        return QStringLiteral("the name is a folder");
    const QDir folder = target.absoluteDir();
    if (!folder.exists())
        return QStringLiteral("the folder %1 does not exist").arg(QDir::toNativeSeparators(folder.path()));
    if (db_.isSqlite() && target.exists()
        && target.canonicalFilePath() == QFileInfo(db_.databaseName()).canonicalFilePath())
        return QStringLiteral("the file is the database itself");

    removeLeftovers(folder, target.fileName());

    // The temporary name beside the chosen one: the rename that ends the
    // backup stays within one file system, and the file is never seen half
    // written under the chosen name. It stays open, and locked, until the
    // backup ends.
    QTemporaryFile temporary(folder.filePath(QStringLiteral(".%1.XXXXXX.part").arg(target.fileName())));
    if (!temporary.open())
        return QStringLiteral("cannot write in the folder %1: %2")
            .arg(QDir::toNativeSeparators(folder.path()), temporary.errorString());
    const QString written = temporary.fileName();
    lockPart(temporary.handle());

    const QString failure = db_.isSqlite() ? backupSqlite(written) : backupPostgres(written);
    if (!failure.isEmpty())
        return failure;   // the temporary file goes with its object

    // rename() replaces a file of the chosen name in one step.
    if (std::rename(QFile::encodeName(written).constData(), QFile::encodeName(target.absoluteFilePath()).constData())
        != 0)
        return QStringLiteral("the copy could not be given its name: %1").arg(QString::fromLocal8Bit(strerror(errno)));
    temporary.setAutoRemove(false);
    return {};
}

QString BackupRestore::backupSqlite(const QString& temporary)
{
    if (db_.transactionDepth() > 0)
        return QStringLiteral("a transaction is open on the database");
    try {
        // The file name is a bound value; VACUUM INTO writes a consistent,
        // compacted copy while the database stays open.
        db_.exec(QStringLiteral("VACUUM INTO ?"), {temporary});
    } catch (const DbError& e) {
        return e.message();
    }
    // The copy must open and pass the database's own check.
    QString answer;
    {
        DbConnection check(QStringLiteral("korvant-backup-check-") + QUuid::createUuid().toString(QUuid::Id128));
        QString error;
        if (!check.openSqlite(temporary, &error, false))
            return QStringLiteral("the copy does not open: %1").arg(error);
        try {
            answer = check.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        } catch (const DbError& e) {
            return QStringLiteral("the copy cannot be checked: %1").arg(e.message());
        }
    }
    if (answer != QLatin1String("ok"))
        return QStringLiteral("the copy failed its check: %1").arg(answer);
    return {};
}

QString BackupRestore::backupPostgres(const QString& temporary)
{
    const QSqlDatabase d = db_.database();
    QStringList conninfo;
    if (!d.hostName().isEmpty())
        conninfo << QStringLiteral("host=") + quoted(d.hostName());
    if (d.port() > 0)
        conninfo << QStringLiteral("port=%1").arg(d.port());
    if (!d.userName().isEmpty())
        conninfo << QStringLiteral("user=") + quoted(d.userName());
    conninfo << QStringLiteral("dbname=") + quoted(d.databaseName());
    // The connection's own options (TLS among them) are already in libpq's
    // form, separated by ";".
    for (const QString& option : d.connectOptions().split(u';', Qt::SkipEmptyParts))
        conninfo << option.trimmed();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!d.password().isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), d.password());

    QString failure = run(tools_.pgDump,
                          {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                           QStringLiteral("--file"), temporary, QStringLiteral("--dbname"),
                           conninfo.join(u' ')},
                          env);
    if (!failure.isEmpty())
        return failure;
    QByteArray listing;
    failure = run(tools_.pgRestore, {QStringLiteral("--list"), temporary}, env, &listing);
    if (!failure.isEmpty())
        return QStringLiteral("the copy cannot be checked: %1").arg(failure);
    if (!listing.contains("TABLE DATA"))
        return QStringLiteral("the copy holds no table data");
    return {};
}
