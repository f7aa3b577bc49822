#include "admin/Backup.h"

#include "core/data/PartFiles.h"
#include "core/data/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QSet>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>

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

// Told each line a program writes to its error output while it runs, and
// with an empty line now and then while it writes none. True keeps the line
// for the message should the program fail.
using LineSeen = std::function<bool(const QString& line)>;

// Runs a program to its end; an empty text when it ran and ended with 0.
QString run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
            QByteArray* output = nullptr, const LineSeen& lineSeen = {})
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
    // The error output is read as it comes, a line at a time: the lines the
    // caller keeps make the message, the others only tell how far it got.
    QStringList kept;
    QByteArray pending;
    const auto take = [&](bool all) {
        pending += p.readAllStandardError();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0 || (all && !pending.isEmpty())) {
            const QString line = QString::fromLocal8Bit(end >= 0 ? pending.left(end) : pending).trimmed();
            pending.remove(0, end >= 0 ? end + 1 : pending.size());
            if (!line.isEmpty() && (!lineSeen || lineSeen(line)))
                kept << line;
        }
    };
    if (output) {
        p.setReadChannel(QProcess::StandardOutput);
        p.waitForFinished(-1);
    } else {
        p.setReadChannel(QProcess::StandardError);
        while (p.state() != QProcess::NotRunning) {
            // A table of a million rows writes no line for seconds; the
            // caller hears from the run meanwhile all the same.
            if (!p.waitForReadyRead(100) && lineSeen && p.state() != QProcess::NotRunning)
                lineSeen(QString());
            take(false);
        }
    }
    take(true);
    if (output)
        *output = p.readAllStandardOutput();
    if (p.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("%1 stopped: %2").arg(program, p.errorString());
    if (p.exitCode() != 0) {
        const QString said = kept.join(u'\n');
        return QStringLiteral("%1 failed (exit code %2)%3")
            .arg(program)
            .arg(p.exitCode())
            .arg(said.isEmpty() ? QString() : QStringLiteral(": ") + said);
    }
    return {};
}

// An SQLite connection of the backup's own, closed however the backup ends.
struct SqliteHandle {
    sqlite3* h = nullptr;
    ~SqliteHandle() { sqlite3_close_v2(h); }
    QString message() const { return QString::fromUtf8(sqlite3_errmsg(h)); }
};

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
                                          .arg(QRegularExpression::escape(PartFileStem(name))));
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

// Copies the SQLite database `database` into `temporary` and checks the
// copy; an empty text when the copy is whole and sound, else the cause.
// Tells `stepDone` the pages copied after each step.
QString copySqlite(const QString& database, const QString& temporary, const BackupRestore::Progress& stepDone)
{
    {
        // The database is read through a connection of its own inside one
        // read transaction: the copy is the database as it stood when the
        // backup began, never restarted by another workstation's write, and
        // the log mode lets those writes go on meanwhile.
        SqliteHandle source;
        if (sqlite3_open_v2(QFile::encodeName(database).constData(), &source.h, SQLITE_OPEN_READWRITE,
                            nullptr)
            != SQLITE_OK)
            return QStringLiteral("the database cannot be read: %1").arg(source.message());
        sqlite3_busy_timeout(source.h, 10000);
        if (sqlite3_exec(source.h, "BEGIN; SELECT COUNT(*) FROM sqlite_schema", nullptr, nullptr, nullptr) != SQLITE_OK)
            return QStringLiteral("the database cannot be read: %1").arg(source.message());

        SqliteHandle copy;
        if (sqlite3_open_v2(QFile::encodeName(temporary).constData(), &copy.h, SQLITE_OPEN_READWRITE, nullptr)
            != SQLITE_OK)
            return QStringLiteral("the copy cannot be written: %1").arg(copy.message());
        sqlite3_busy_timeout(copy.h, 10000);
        sqlite3_backup* backup = sqlite3_backup_init(copy.h, "main", source.h, "main");
        if (!backup)
            return QStringLiteral("the copy cannot be written: %1").arg(copy.message());
        int rc;
        do {
            rc = sqlite3_backup_step(backup, BackupRestore::PagesPerStep);
            if (rc == SQLITE_OK || rc == SQLITE_DONE) {
                const qint64 total = sqlite3_backup_pagecount(backup);
                stepDone(total - sqlite3_backup_remaining(backup), total);
            }
        } while (rc == SQLITE_OK);
        // The step's failure is the copy connection's error once the backup is finished.
        if (sqlite3_backup_finish(backup) != SQLITE_OK || rc != SQLITE_DONE)
            return QStringLiteral("the copy could not be written: %1")
                .arg(rc == SQLITE_DONE ? copy.message() : QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_exec(source.h, "COMMIT", nullptr, nullptr, nullptr);
        if (sqlite3_close(copy.h) != SQLITE_OK)
            return QStringLiteral("the copy could not be closed: %1").arg(copy.message());
        copy.h = nullptr;
    }
    // The copy must open and pass the database's own check of its pages, its
    // records and their constraints.
    QStringList faults;
    {
        DbConnection check(QStringLiteral("korvant-backup-check-") + QUuid::createUuid().toString(QUuid::Id128));
        QString error;
        if (!check.openSqlite(temporary, &error, false))
            return QStringLiteral("the copy does not open: %1").arg(error);
        try {
            for (const QSqlRecord& r : check.rows(QStringLiteral("PRAGMA quick_check")))
                faults << r.value(0).toString();
        } catch (const DbError& e) {
            // A page the check cannot read stops it: the copy is as bad.
            return QStringLiteral("the copy failed its check: %1").arg(e.message());
        }
    }
    if (faults != QStringList{QStringLiteral("ok")})
        return QStringLiteral("the copy failed its check: %1").arg(faults.mid(0, 3).join(QStringLiteral("; ")));
    return {};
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

QString BackupRestore::BackupDatabaseToFile(const QString& fileName, const Progress& progress)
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
    QTemporaryFile temporary(folder.filePath(QStringLiteral(".%1.XXXXXX.part").arg(PartFileStem(target.fileName()))));
    if (!temporary.open())
        return QStringLiteral("cannot write in the folder %1: %2")
            .arg(QDir::toNativeSeparators(folder.path()), temporary.errorString());
    const QString written = temporary.fileName();
    lockPart(temporary.handle());
    // A backup that fails leaves nothing: the part file goes with its object,
    // and first the journal files SQLite made beside it, which a copy that
    // failed part-way (a full disk) or a check that could not open it leaves.
    auto discard = qScopeGuard([&written] {
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            QFile::remove(written + QLatin1String(suffix));
    });

    const QString failure = db_.isSqlite() ? backupSqlite(written, progress) : backupPostgres(written, progress);
    if (!failure.isEmpty())
        return failure;

    // rename() replaces a file of the chosen name in one step.
    if (std::rename(QFile::encodeName(written).constData(), QFile::encodeName(target.absoluteFilePath()).constData())
        != 0)
        return QStringLiteral("the copy could not be given its name: %1").arg(QString::fromLocal8Bit(strerror(errno)));
    temporary.setAutoRemove(false);
    discard.dismiss();
    return {};
}

QString BackupRestore::backupSqlite(const QString& temporary, const Progress& progress)
{
    if (db_.transactionDepth() > 0)
        return QStringLiteral("a transaction is open on the database");
    // The copy and its check run on a thread of their own: the commit of the
    // last step and the check read or write the whole file at once, and the
    // caller (the window) hears from the backup meanwhile, every step in
    // order and now and then while one runs.
    std::mutex mutex;
    std::condition_variable changed;
    QList<std::pair<qint64, qint64>> steps;
    bool finished = false;
    QString failure;
    const QString database = db_.databaseName();   // the connection belongs to this thread
    std::thread worker([&] {
        const QString f = copySqlite(database, temporary, [&](qint64 done, qint64 total) {
            const std::lock_guard<std::mutex> lock(mutex);
            steps.append({done, total});
            changed.notify_one();
        });
        const std::lock_guard<std::mutex> lock(mutex);
        failure = f;
        finished = true;
        changed.notify_one();
    });
    std::pair<qint64, qint64> last{0, 0};
    std::unique_lock<std::mutex> lock(mutex);
    while (true) {
        changed.wait_for(lock, std::chrono::milliseconds(100));
        const QList<std::pair<qint64, qint64>> told = std::exchange(steps, {});
        const bool over = finished;
        lock.unlock();
        if (progress) {
            for (const auto& [done, total] : told)
                progress(done, total);
            if (told.isEmpty() && !over && last.second > 0)
                progress(last.first, last.second);
        }
        if (!told.isEmpty())
            last = told.last();
        if (over)
            break;
        lock.lock();
    }
    worker.join();
    return failure;
}

QString BackupRestore::backupPostgres(const QString& temporary, const Progress& progress)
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

    // Progress by table: pg_dump --verbose names each table as it starts
    // on its rows, and the database says how many tables it has.
    qint64 tables = 0;
    try {
        tables = db_.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                           "WHERE c.relkind = 'r' AND n.nspname NOT IN ('pg_catalog', 'information_schema') "
                                           "AND n.nspname NOT LIKE 'pg\\_%'"))
                     .toLongLong();
    } catch (const DbError& e) {
        return e.message();
    }
    qint64 dumped = 0;
    const QString program = QFileInfo(tools_.pgDump).fileName();
    const auto lineSeen = [&](const QString& line) {
        if (line.contains(QLatin1String("dumping contents of table")))
            dumped = std::min(dumped + 1, tables);
        if (progress)
            progress(dumped, tables);
        // What --verbose adds ("pg_dump: reading ...") tells the progress
        // only; errors, warnings and whatever else the program says make
        // the message.
        if (!line.startsWith(program + QStringLiteral(": ")))
            return true;
        const QString said = line.mid(program.size() + 2);
        for (const char* kind : {"error:", "warning:", "detail:", "hint:", "fatal:"})
            if (said.startsWith(QLatin1String(kind)))
                return true;
        return false;
    };
    QString failure = run(tools_.pgDump,
                          {QStringLiteral("--format=custom"), QStringLiteral("--no-password"), QStringLiteral("--verbose"),
                           QStringLiteral("--file"), temporary, QStringLiteral("--dbname"), conninfo.join(u' ')},
                          env, nullptr, lineSeen);
    if (!failure.isEmpty())
        return failure;
    if (progress)
        progress(tables, tables);
    QByteArray listing;
    failure = run(tools_.pgRestore, {QStringLiteral("--list"), temporary}, env, &listing);
    if (!failure.isEmpty())
        return QStringLiteral("the copy cannot be checked: %1").arg(failure);
    if (!listing.contains("TABLE DATA"))
        return QStringLiteral("the copy holds no table data");
    return {};
}
