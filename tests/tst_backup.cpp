// BACK UP on both engines: the copy (SQLite) and the dump (PostgreSQL),
// restored, hold the same ledger, under a name with blanks and an apostrophe
// that replaces an older backup; and every way it can fail (cancel, pg_dump
// missing from PATH or named by the settings, pg_dump failing, a folder that
// cannot be written) says so, names the file and leaves no partial file and
// an older file of that name as it was. What a backup killed part-way left
// is removed by the next backup to the name, and its pg_dump dies with it
// (the program killed is this test program, started again as a child that
// backs up). The backup tells its progress step by step up to the end, and
// the program shows it; a copy that fails its check is reported and not kept,
// and so is one the disk has no room for, with nothing of it left behind.

#include "admin/Backup.h"
#include "admin/BackupCommand.h"
#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressDialog>
#include <QTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

DbConnection& db()
{
    return DbConnection::shared();
}

void post(const QString& type, int no, const QString& date, const QString& code, const QString& name,
          qint64 dr, qint64 cr, const QString& narration)
{
    db().exec(QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VoucherNo, VDate, PartyCode, PartyName, "
                             "PartyDR, PartyCR, PartyBalance, PartyDesc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {type, no, Dates::toDb(Dates::parseDmy(date)), code, name, dr, cr, dr - cr, narration});
}

// One posting, then the ledger doubled `times` times: 2^times postings.
void fillLedger(int times)
{
    post(QStringLiteral("CP"), 1, QStringLiteral("02/07/2024"), QStringLiteral("14-10-001"), QStringLiteral("ALPHA AIR"),
         1234500, 0, QStringLiteral("PAID IN FULL"));
    for (int i = 0; i < times; ++i)
        db().exec(QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VoucherNo, VDate, PartyCode, PartyName, "
                                 "PartyDR, PartyCR, PartyBalance, PartyDesc) SELECT VoucherType, VoucherNo + ?, VDate, "
                                 "PartyCode, PartyName, PartyDR, PartyCR, PartyBalance, PartyDesc FROM tblPartyBalance"),
                  {1 << i});
}

// The ledger, one line per posting, in SrNo order.
QStringList ledgerOf(DbConnection& c)
{
    QStringList out;
    for (const QSqlRecord& r : c.rows(QStringLiteral(
             "SELECT SrNo, VoucherType, VoucherNo, VDate, PartyCode, PartyName, PartyDR, PartyCR, PartyDesc "
             "FROM tblPartyBalance ORDER BY SrNo"))) {
        QStringList f;
        for (int i = 0; i < r.count(); ++i)
            f << (i == 3 ? Dates::fromDb(r.value(i)).toString(Qt::ISODate) : r.value(i).toString());
        out << f.join(u'|');
    }
    return out;
}

// The files in a folder, hidden ones included.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray contentOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& file, const QByteArray& content, QFile::Permissions permissions = {})
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    if (permissions)
        f.setPermissions(permissions);
}

// Restores a dump into a new database of the test server and opens `c` on it;
// the database's name for dropping it.
QString restoreDump(const QString& dumpFile, DbConnection& c)
{
    const PgTarget server = TestSupport::postgresServer();
    const QString name = QStringLiteral("korvant_restored_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    {
        DbConnection admin(QStringLiteral("restore-admin"));
        QString error;
        if (!admin.openPostgres(server, &error))
            qFatal("%s", qPrintable(error));
        admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(name));
    }
    QStringList args{QStringLiteral("--no-owner"), QStringLiteral("--exit-on-error"), QStringLiteral("--dbname"),
                     name};
    if (!server.host.isEmpty())
        args << QStringLiteral("--host") << server.host;
    if (server.port > 0)
        args << QStringLiteral("--port") << QString::number(server.port);
    if (!server.user.isEmpty())
        args << QStringLiteral("--username") << server.user;
    args << dumpFile;
    QProcess p;
    p.start(QStringLiteral("pg_restore"), args);
    p.waitForFinished(-1);
    if (p.exitCode() != 0)
        qWarning("pg_restore: %s", p.readAllStandardError().constData());
    PgTarget t = server;
    t.database = name;
    QString error;
    if (!c.openPostgres(t, &error))
        qWarning("%s", qPrintable(error));
    return name;
}

// True while the process runs; a zombie has ended, only its parent's wait
// is missing.
bool running(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.size() > close + 2 && line.at(close + 2) != 'Z';
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

const QString CompletedWords = QStringLiteral("Congradulation, process of Backup has completed");

void dropDatabase(const QString& name)
{
    DbConnection admin(QStringLiteral("restore-admin"));
    QString error;
    if (admin.openPostgres(TestSupport::postgresServer(), &error))
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

} // namespace

class TstBackup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void init()
    {
        rt().reset();
        path_ = qgetenv("PATH");
        config_ = qgetenv("KORVANT_CONFIG");
    }
    void cleanup()
    {
        qputenv("PATH", path_);
        if (config_.isNull())
            qunsetenv("KORVANT_CONFIG");
        else
            qputenv("KORVANT_CONFIG", config_);
    }

    void restoredCopyHoldsTheSameLedger();
    void failuresLeaveNoFile_data();
    void failuresLeaveNoFile();
    void leftoversOfEarlierBackupsAreRemoved();
    void longestNamesAreTaken_data();
    void longestNamesAreTaken();
    void killedBackupTakesItsDumpAlong();
    void progressIsToldToTheEnd();
    void copyFailingItsCheckIsReported();
    void fullDiskLeavesNothing();

private:
    QByteArray path_;
    QByteArray config_;
};

void TstBackup::restoredCopyHoldsTheSameLedger()
{
    KORVANT_OPEN_SHARED(tmp);
    post(QStringLiteral("JV"), 0, QStringLiteral("01/07/2024"), QStringLiteral("14-10-001"), QStringLiteral("O'HARA TRAVEL"),
         1234500, 0, QStringLiteral("OPENING BALANCE"));
    post(QStringLiteral("CP"), 1, QStringLiteral("02/07/2024"), QStringLiteral("14-10-001"), QStringLiteral("O'HARA TRAVEL"),
         0, 99999999999999, QStringLiteral("PAID; 'IN FULL' -- \\ ÇAĞ"));
    post(QStringLiteral("CP"), 1, QStringLiteral("02/07/2024"), QStringLiteral("19-10-001"), QStringLiteral("CASH IN HAND"),
         99999999999999, 0, QString());
    const QStringList ledger = ledgerOf(db());
    QCOMPARE(ledger.size(), 3);

    // A name with blanks and an apostrophe, over an older backup of that name.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("year end's copy 2024.bak"));
    writeFile(file, "an older backup");
    ScriptedSeams seams;
    seams.fileNames << file;
    BackUpDatabase();
    QCOMPARE(seams.texts(), QStringList{CompletedWords});
    QCOMPARE(filesIn(folder.path()), QStringList{QStringLiteral("year end's copy 2024.bak")});

    DbConnection restored(QStringLiteral("restored"));
    QString restoredDb;
    if (tmp.engine() == Engine::SQLite) {
        QString error;
        QVERIFY2(restored.openSqlite(file, &error), qPrintable(error));
    } else {
        QVERIFY(contentOf(file).startsWith("PGDMP"));
        restoredDb = restoreDump(file, restored);
    }
    QVERIFY(restored.isOpen());
    QCOMPARE(ledgerOf(restored), ledger);
    QCOMPARE(restored.scalar(QStringLiteral("SELECT COUNT(*) FROM tblLogon")).toInt(), 1);
    restored.close();
    if (!restoredDb.isEmpty())
        dropDatabase(restoredDb);

    // The item can be used again at once.
    seams.clear();
    seams.fileNames << folder.filePath(QStringLiteral("second.bak"));
    BackUpDatabase();
    QCOMPARE(seams.texts(), QStringList{CompletedWords});
}

void TstBackup::failuresLeaveNoFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("postgresOnly");
    QTest::addColumn<QString>("cause");   // a part of the message

    QTest::newRow("cancelled") << "cancel" << false << "";
    QTest::newRow("folder cannot be written") << "unwritable" << false << "cannot write in the folder";
    QTest::newRow("folder missing") << "no folder" << false << "does not exist";
    QTest::newRow("pg_dump not in PATH") << "path" << true << "the program pg_dump was not found";
    QTest::newRow("pg_dump named by the settings is missing") << "setting" << true
                                                              << "/nowhere/pg_dump was not found";
    QTest::newRow("pg_dump fails") << "failing" << true << "exit code 3): server went away";
}

void TstBackup::failuresLeaveNoFile()
{
    QFETCH(QString, how);
    QFETCH(bool, postgresOnly);
    QFETCH(QString, cause);
    if (postgresOnly && TestSupport::currentEngine() != Engine::PostgreSQL)
        QSKIP("pg_dump serves the PostgreSQL engine");
    KORVANT_OPEN_SHARED(tmp);
    QTemporaryDir folder;
    QTemporaryDir tools;
    QString target = folder.filePath(QStringLiteral("old backup.bak"));
    writeFile(target, "an older backup");
    ScriptedSeams seams;

    if (how == QLatin1String("unwritable")) {
        // Root writes anywhere it may change permissions; /proc takes no new file.
        if (geteuid() == 0) {
            target = QStringLiteral("/proc/korvant.bak");
        } else {
            QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
        }
    } else if (how == QLatin1String("no folder")) {
        target = folder.filePath(QStringLiteral("missing/korvant.bak"));
    } else if (how == QLatin1String("path")) {
        qputenv("PATH", tools.path().toUtf8());
    } else if (how == QLatin1String("setting")) {
        const QString ini = tools.filePath(QStringLiteral("korvant.ini"));
        writeFile(ini, "[Backup]\nPgDump=/nowhere/pg_dump\n");
        qputenv("KORVANT_CONFIG", ini.toUtf8());
    } else if (how == QLatin1String("failing")) {
        // A pg_dump that writes part of a file, complains and fails.
        const QString script = tools.filePath(QStringLiteral("pg_dump"));
        writeFile(script,
                  "#!/bin/sh\nwhile [ \"$1\" != --file ]; do shift; done\necho PGDMP-partial > \"$2\"\n"
                  "echo 'server went away' >&2\nexit 3\n",
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", tools.path().toUtf8() + ':' + path_);
    }
    if (how != QLatin1String("cancel"))
        seams.fileNames << target;
    BackUpDatabase();
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(seams.shown.size(), 1);
    QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
    if (how == QLatin1String("cancel")) {
        QCOMPARE(seams.last(), QStringLiteral("Backup command cancelled, so backup not completed"));
    } else {
        QVERIFY2(seams.last().startsWith(QStringLiteral("Backup not completed, the file %1 was not written: ").arg(target)),
                 qPrintable(seams.last()));
        QVERIFY2(seams.last().contains(cause), qPrintable(seams.last()));
    }
    // Nothing but the older file, as it was.
    QCOMPARE(filesIn(folder.path()), QStringList{QStringLiteral("old backup.bak")});
    QCOMPARE(contentOf(folder.filePath(QStringLiteral("old backup.bak"))), QByteArray("an older backup"));
}

void TstBackup::leftoversOfEarlierBackupsAreRemoved()
{
    KORVANT_OPEN_SHARED(tmp);
    QTemporaryDir folder;
    // Left by backups to this name that were killed part-way: a copy with
    // the journal files SQLite had beside it, and a journal file alone.
    const QStringList leftovers{".year end.bak.AbCdEf.part", ".year end.bak.AbCdEf.part-journal",
                                ".year end.bak.AbCdEf.part-wal", ".year end.bak.AbCdEf.part-shm",
                                ".year end.bak.QwErTy.part-wal"};
    // Not theirs: another name's, and files of the user's own.
    const QStringList others{".other.bak.AbCdEf.part", "year end.bak.AbCdEf.part", ".year end.bak.AbCdEf.part.old"};
    for (const QString& f : leftovers + others)
        writeFile(folder.filePath(f), "left over");
    ScriptedSeams seams;
    seams.fileNames << folder.filePath(QStringLiteral("year end.bak"));
    BackUpDatabase();
    QCOMPARE(seams.texts(), QStringList{CompletedWords});
    QCOMPARE(sorted(filesIn(folder.path())), sorted(others + QStringList{QStringLiteral("year end.bak")}));
}

void TstBackup::longestNamesAreTaken_data()
{
    QTest::addColumn<QString>("name");
    // The most bytes a file system takes in a name, of one-byte and of
    // two-byte letters.
    QTest::newRow("255 bytes") << QString(251, u'B') + QStringLiteral(".bak");
    QTest::newRow("255 bytes of two-byte letters") << QString(125, QChar(0xDC)) + QStringLiteral("B.bak");
}

void TstBackup::longestNamesAreTaken()
{
    // Any name the file system takes is the backup's, with nothing left
    // beside it, the second time too.
    QFETCH(QString, name);
    KORVANT_OPEN_SHARED(tmp);
    QTemporaryDir folder;
    for (int i = 0; i < 2; ++i) {
        ScriptedSeams seams;
        seams.fileNames << folder.filePath(name);
        BackUpDatabase();
        QCOMPARE(seams.texts(), QStringList{CompletedWords});
        QCOMPARE(filesIn(folder.path()), QStringList{name});
    }
}

void TstBackup::killedBackupTakesItsDumpAlong()
{
    if (TestSupport::currentEngine() != Engine::PostgreSQL)
        QSKIP("pg_dump serves the PostgreSQL engine");
    KORVANT_OPEN_SHARED(tmp);
    QTemporaryDir folder;
    QTemporaryDir tools;
    const QString name = QStringLiteral("night backup.bak");
    const QString target = folder.filePath(name);
    // A pg_dump that writes the start of a dump, says who it is and hangs
    // on, as the dump of a large database runs for minutes.
    const QString pidFile = tools.filePath(QStringLiteral("dump.pid"));
    writeFile(tools.filePath(QStringLiteral("pg_dump")),
              "#!/bin/sh\nwhile [ \"$1\" != --file ]; do shift; done\necho PGDMP-partial > \"$2\"\n"
              "echo $$ > \"$KORVANT_TEST_DUMP_PID.new\"\nmv \"$KORVANT_TEST_DUMP_PID.new\" \"$KORVANT_TEST_DUMP_PID\"\n"
              "exec sleep 600\n",
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The program, backing up the same database with that pg_dump.
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KORVANT_TEST_BACKUP_TO"), target);
    env.insert(QStringLiteral("KORVANT_TEST_BACKUP_DB"), tmp.name());
    env.insert(QStringLiteral("KORVANT_TEST_DUMP_PID"), pidFile);
    env.insert(QStringLiteral("PATH"), tools.path() + u':' + QString::fromLocal8Bit(path_));
    program.setProcessEnvironment(env);
    program.start(QCoreApplication::applicationFilePath(), {});
    qint64 dump = 0;
    const auto reap = qScopeGuard([&] {
        if (running(dump))
            ::kill(pid_t(dump), SIGKILL);
    });
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidFile), 60000);
    dump = contentOf(pidFile).trimmed().toLongLong();
    QVERIFY(running(dump));
    const QStringList written = filesIn(folder.path());
    QCOMPARE(written.size(), 1);
    const QString part = written.first();
    QVERIFY2(part.startsWith(QStringLiteral(".night backup.bak.")) && part.endsWith(QStringLiteral(".part")),
             qPrintable(part));

    // A backup to the same name meanwhile leaves the running one's file alone.
    ScriptedSeams seams;
    seams.fileNames << target;
    BackUpDatabase();
    QCOMPARE(seams.texts(), QStringList{CompletedWords});
    QVERIFY(contentOf(target).startsWith("PGDMP"));
    QCOMPARE(sorted(filesIn(folder.path())), sorted({part, name}));
    QVERIFY(running(dump));

    // The program is killed: its pg_dump ends with it; its part file stays
    // until the next backup to the name.
    program.kill();
    QVERIFY(program.waitForFinished(-1));
    QTRY_VERIFY(!running(dump));
    QCOMPARE(sorted(filesIn(folder.path())), sorted({part, name}));
    seams.clear();
    seams.fileNames << target;
    BackUpDatabase();
    QCOMPARE(seams.texts(), QStringList{CompletedWords});
    QCOMPARE(filesIn(folder.path()), QStringList{name});
}

void TstBackup::progressIsToldToTheEnd()
{
    KORVANT_OPEN_SHARED(tmp);
    // 16,384 postings: a database of several steps' pages.
    fillLedger(14);
    if (tmp.engine() == Engine::SQLite)
        QVERIFY2(db().scalar(QStringLiteral("PRAGMA page_count")).toLongLong() > 2 * BackupRestore::PagesPerStep,
                 qPrintable(db().scalar(QStringLiteral("PRAGMA page_count")).toString()));
    QTemporaryDir folder;

    QList<QPair<qint64, qint64>> told;
    const QString failure = BackupRestore(db()).BackupDatabaseToFile(
        folder.filePath(QStringLiteral("steps.bak")), [&](qint64 done, qint64 total) { told.append({done, total}); });
    QCOMPARE(failure, QString());
    QVERIFY(!told.isEmpty());
    const qint64 total = told.first().second;
    QVERIFY(total > 1);
    bool between = false;
    for (int i = 0; i < told.size(); ++i) {
        QCOMPARE(told[i].second, total);
        QVERIFY(told[i].first >= (i > 0 ? told[i - 1].first : 0));
        between = between || (told[i].first > 0 && told[i].first < total);
    }
    QVERIFY2(between, "no step was told between the start and the end");
    QCOMPARE(told.last().first, total);

    // The program shows it over its windows while the copy is written, and
    // takes it away once the copy is done.
    QStringList labels;
    int value = -1, maximum = 0;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        const auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        labels.append(dialog->findChild<QLabel*>()->text());
        value = dialog->value();
        maximum = dialog->maximum();
    });
    look.start(0);
    ScriptedSeams seams;
    const QString file = folder.filePath(QStringLiteral("shown.bak"));
    seams.fileNames << file;
    BackUpDatabase();
    look.stop();
    QCOMPARE(seams.texts(), QStringList{CompletedWords});
    QVERIFY(!labels.isEmpty());
    labels.removeDuplicates();
    QCOMPARE(labels, QStringList{QStringLiteral("Backing up the database to %1").arg(file)});
    QVERIFY(maximum > 0);
    QCOMPARE(value, maximum);
    QVERIFY(!QApplication::activeModalWidget());
}

void TstBackup::copyFailingItsCheckIsReported()
{
    KORVANT_OPEN_SHARED(tmp);
    post(QStringLiteral("CP"), 1, QStringLiteral("02/07/2024"), QStringLiteral("14-10-001"), QStringLiteral("ALPHA AIR"),
         1234500, 0, QStringLiteral("PAID IN FULL"));
    QTemporaryDir folder;
    QTemporaryDir tools;
    QString cause;
    if (tmp.engine() == Engine::SQLite) {
        // A ledger page the disk spoilt: the copy takes its pages as they
        // are, and its check finds the page.
        db().exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        const qint64 page = db().scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        const qint64 root =
            db().scalar(QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = 'tblPartyBalance'")).toLongLong();
        QFile file(tmp.file());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek((root - 1) * page + 3));   // the page's count of cells
        QCOMPARE(file.write("\xff\xff", 2), qint64(2));
        file.close();
        cause = QStringLiteral("the copy failed its check: database disk image is malformed");
    } else {
        // A pg_restore that cannot read the dump.
        writeFile(tools.filePath(QStringLiteral("pg_restore")),
                  "#!/bin/sh\necho 'pg_restore: error: did not find magic string in file header' >&2\nexit 1\n",
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", tools.path().toUtf8() + ':' + path_);
        cause = QStringLiteral("the copy cannot be checked: pg_restore failed (exit code 1): pg_restore: error: did not "
                               "find magic string in file header");
    }
    const QString target = folder.filePath(QStringLiteral("old backup.bak"));
    writeFile(target, "an older backup");
    ScriptedSeams seams;
    seams.fileNames << target;
    BackUpDatabase();
    QCOMPARE(seams.shown.size(), 1);
    QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
    QCOMPARE(seams.last(), QStringLiteral("Backup not completed, the file %1 was not written: ").arg(target) + cause);
    // The bad copy is gone; the older file stays as it was.
    QCOMPARE(filesIn(folder.path()), QStringList{QStringLiteral("old backup.bak")});
    QCOMPARE(contentOf(target), QByteArray("an older backup"));
}

void TstBackup::fullDiskLeavesNothing()
{
    KORVANT_OPEN_SHARED(tmp);
    // 16,384 postings, some four megabytes: more than the copy keeps in
    // memory, so SQLite writes its journal beside the part file as it goes.
    fillLedger(14);
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("old backup.bak"));
    writeFile(target, "an older backup");
    ScriptedSeams seams;
    seams.fileNames << target;

    // The disk fills up: no file of this program (pg_dump's included) grows
    // past 8 KiB while the backup runs, and a write past it fails as on a
    // full disk instead of ending the program.
    rlimit before{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit full = before;
    full.rlim_cur = 8 * 1024;
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    {
        const auto restore = qScopeGuard([&] {
            setrlimit(RLIMIT_FSIZE, &before);
            std::signal(SIGXFSZ, oldSignal);
        });
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &full), 0);
        BackUpDatabase();
    }

    QCOMPARE(seams.shown.size(), 1);
    QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
    const QString cause = tmp.engine() == Engine::SQLite ? QStringLiteral("the copy could not be written: ")
                                                         : QStringLiteral("pg_dump failed");
    QVERIFY2(seams.last().startsWith(QStringLiteral("Backup not completed, the file %1 was not written: ").arg(target)
                                     + cause),
             qPrintable(seams.last()));
    // Nothing but the older file, as it was: no part file, no journal.
    QCOMPARE(filesIn(folder.path()), QStringList{QStringLiteral("old backup.bak")});
    QCOMPARE(contentOf(target), QByteArray("an older backup"));
}

// Started by killedBackupTakesItsDumpAlong as the program that backs up:
// opens the database named in the environment and backs it up.
int backUpAsChild()
{
    PgTarget t = TestSupport::postgresServer();
    t.database = qEnvironmentVariable("KORVANT_TEST_BACKUP_DB");
    QString error;
    if (!DbConnection::shared().openPostgres(t, &error)) {
        qWarning("%s", qPrintable(error));
        return 2;
    }
    const QString failure =
        BackupRestore(DbConnection::shared()).BackupDatabaseToFile(qEnvironmentVariable("KORVANT_TEST_BACKUP_TO"));
    if (!failure.isEmpty())
        qWarning("%s", qPrintable(failure));
    return failure.isEmpty() ? 0 : 1;
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    if (qEnvironmentVariableIsSet("KORVANT_TEST_BACKUP_TO"))
        return backUpAsChild();
    TstBackup tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_backup.moc"
