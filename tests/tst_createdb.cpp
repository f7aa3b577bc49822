// korvant-createdb as the user runs it: a new account-year database starts
// with its closing date (from its name, or as given), first use puts it in
// the data folder ("~" meaning the home folder, never a folder of the working
// directory), for its owner's eyes only, and an administrator the log-on
// window could not take is refused.

#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/data/Schema.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The exitCode of -1 is kept when the tool timed out or did not exit normally. A check for
// exitCode == 0 therefore fails in both cases, and err then holds either the timeout note or the
// tool's own error text.
struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// The year the tool ran in, which reads the workstation's clock itself: the
// year at the run's start, or at its end when the year turned meanwhile and
// the tool's output names the new one's closing date.
struct Years {
    // The year is taken when the object is built. Each test builds one just before calling run, so
    // start is the year at the run's start.
    const int start = QDate::currentDate().year();
    int ofRun(const QString& out) const
    {
        const int end = QDate::currentDate().year();
        // Suppose the run starts in 2026 and ends in 2027. If the output names 31/12/2026, the
        // tool read 2027 and the result is 2027. If the output still names 31/12/2025, the result
        // stays 2026. When the year did not turn, the output is not looked at.
        return end != start && out.contains(Dates::show(QDate(end - 1, 12, 31))) ? end : start;
    }
};

// Letters only, so that a name holds no number but the one a case puts there.
QString uniqueLetters()
{
    QString s;
    // Each of the ten characters is a random letter from a to z. A second run, or another test
    // against the same PostgreSQL server, then gets a different name.
    for (int i = 0; i < 10; ++i)
        s += QChar(u'a' + QRandomGenerator::global()->bounded(26));
    return s;
}

// The test process owns what the tool makes, so Qt reports the User bits next to the Owner bits.
// Any group or other bit makes the comparisons below fail.
constexpr QFile::Permissions OwnerOnlyFile = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
constexpr QFile::Permissions OwnerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
    | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;

} // namespace

// initTestCase_data makes every slot run once per engine row. Cases that only concern SQLite skip
// the other rows.
class TstCreateDb : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void init();
    void closingDateOfANewDatabase_data();
    void closingDateOfANewDatabase();
    void firstUseMakesAPrivateDatabaseInTheDataFolder();
    void relativeDataFolderIsRefused();
    void refusesWhatTheLogOnCannotTake_data();
    void refusesWhatTheLogOnCannotTake();

private:
    // By default the administrator password is one the log-on check accepts. Only the refusal
    // cases pass another.
    Outcome run(const QStringList& args, const QString& password = QStringLiteral("Secret#1"));
    QDate storedClosingDate(Engine engine, const QString& name);
    void writeConfig(const QString& dataFolder);

    // init assigns a new QTemporaryDir on each case, which destroys the previous one and removes
    // its folder. No case sees files from an earlier one.
    std::unique_ptr<QTemporaryDir> tmp_;
    // These are the fake home folder, the tool's working directory and the INI file, all inside
    // tmp_.
    QString home_, cwd_, config_;
};

void TstCreateDb::init()
{
    tmp_ = std::make_unique<QTemporaryDir>();
    QVERIFY(tmp_->isValid());
    home_ = tmp_->filePath(QStringLiteral("home"));
    cwd_ = tmp_->filePath(QStringLiteral("cwd"));
    config_ = tmp_->filePath(QStringLiteral("korvant.ini"));
    QVERIFY(QDir().mkpath(home_));
    QVERIFY(QDir().mkpath(cwd_));
    // The default config has an empty DataFolder. Cases that need a data folder call writeConfig
    // again before run.
    writeConfig(QString());
}

void TstCreateDb::writeConfig(const QString& dataFolder)
{
    QFile f(config_);
    // Truncate makes a second writeConfig replace the file, not append a second Local group.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(("[Local]\nDataFolder=" + dataFolder + "\n").toUtf8());
}

Outcome TstCreateDb::run(const QStringList& args, const QString& password)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME points into the temporary folder. A "~" in the config then expands there, and no real
    // home folder is touched.
    env.insert(QStringLiteral("HOME"), home_);
    env.insert(QStringLiteral("KORVANT_CONFIG"), config_);
    env.insert(QStringLiteral("KORVANT_ADMIN_USER"), QStringLiteral("ADMIN"));
    env.insert(QStringLiteral("KORVANT_ADMIN_PASSWORD"), password);
    p.setProcessEnvironment(env);
    // The tool runs in cwd_, so the tests can see whether it made anything in the working
    // directory.
    p.setWorkingDirectory(cwd_);
    p.start(QStringLiteral(KORVANT_CREATEDB), args);
    // Closing stdin gives the child end of input at once, so no read of it can wait until the
    // timeout.
    p.closeWriteChannel();
    Outcome o;
    // The tool gets two minutes. On timeout it is killed and reaped so no child outlives the case,
    // and exitCode stays -1.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        o.err = QStringLiteral("korvant-createdb did not finish");
        return o;
    }
    o.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    o.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    o.err = QString::fromLocal8Bit(p.readAllStandardError());
    return o;
}

// Returns an invalid QDate when the database cannot be opened. The QCOMPARE with an expected date
// then fails and the warning shows why.
QDate TstCreateDb::storedClosingDate(Engine engine, const QString& name)
{
    DbConnection db;
    QString error;
    bool opened = false;
    if (engine == Engine::SQLite) {
        opened = db.openSqlite(name, &error);
    } else {
        PgTarget t = TestSupport::postgresServer();
        t.database = name;
        // For PostgreSQL the name is a database on the test server, reached with the server's
        // host, port and user.
        opened = db.openPostgres(t, &error);
    }
    if (!opened) {
        qWarning("%s", qPrintable(error));
        return {};
    }
    const Rows rows = db.rows(QStringLiteral("SELECT ClosingDate FROM tblClosingDate"));
    // The result is valid only when the table holds exactly one row. Zero rows or a duplicate row
    // both give an invalid date.
    return rows.size() == 1 ? Dates::fromDb(rows.first().value(0)) : QDate();
}

void TstCreateDb::closingDateOfANewDatabase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QDate>("closing");   // none: the end of the year before the tool's
    // The closing date is the last day of the year before the one in the name: Korvant2026 gives
    // 31/12/2025.
    QTest::newRow("year in the name") << "Korvant2026" << QStringList() << QDate(2025, 12, 31);
    QTest::newRow("no year in the name") << "KorvantBranch" << QStringList() << QDate();
    // The option overrides the year in the name: 30/06/2026, not 31/12/2025.
    QTest::newRow("closing date given") << "Korvant2026"
                                        << QStringList{QStringLiteral("--closing-date"), QStringLiteral("30/06/2026")}
                                        << QDate(2026, 6, 30);
}

void TstCreateDb::closingDateOfANewDatabase()
{
    QFETCH(QString, name);
    QFETCH(QStringList, extra);
    QFETCH(QDate, closing);
    const Engine engine = TestSupport::currentEngine();
    // Only letters follow the underscore, so the name holds no year beyond the one the row puts
    // there.
    const QString unique = name + u'_' + uniqueLetters();

    QStringList args;
    QString target;
    if (engine == Engine::SQLite) {
        target = QDir(cwd_).filePath(unique + QStringLiteral(".db"));
        args << QStringLiteral("--sqlite") << target;
    } else {
        const PgTarget server = TestSupport::postgresServer();
        target = unique;
        args << QStringLiteral("--postgres") << unique << QStringLiteral("--host") << server.host;
        // A port or user is passed only when the server settings have one, so the tool's own
        // defaults apply otherwise.
        if (server.port > 0)
            args << QStringLiteral("--port") << QString::number(server.port);
        if (!server.user.isEmpty())
            args << QStringLiteral("--user") << server.user;
    }
    const Years years;
    const Outcome o = run(args + extra);
    QVERIFY2(o.exitCode == 0, qPrintable(o.err));
    // With no year in the name, a run in 2026 expects 31/12/2025.
    if (!closing.isValid())
        closing = QDate(years.ofRun(o.out) - 1, 12, 31);
    QVERIFY2(o.out.contains(Dates::show(closing)), qPrintable(o.out));
    // The date is read before the database is dropped. The drop comes before QCOMPARE, so a failed
    // comparison still leaves no database on the server.
    const QDate stored = storedClosingDate(engine, target);
    if (engine == Engine::PostgreSQL)
        Schema::dropPostgres(TestSupport::postgresServer(), unique, nullptr);
    QCOMPARE(stored, closing);
}

void TstCreateDb::firstUseMakesAPrivateDatabaseInTheDataFolder()
{
    if (TestSupport::currentEngine() != Engine::SQLite)
        QSKIP("first use makes an SQLite database");
    // The "~" must expand to HOME, which is home_. The check at 200 makes sure no folder named "~"
    // appears in the working directory.
    writeConfig(QStringLiteral("~/books/korvant"));
    const Years years;
    const Outcome o = run({QStringLiteral("--first-use")});
    QVERIFY2(o.exitCode == 0, qPrintable(o.err));

    const int year = years.ofRun(o.out);
    const QString folder = QDir(home_).filePath(QStringLiteral("books/korvant"));
    // The file name carries the year the tool ran in, for example Korvant2026.db, and its closing
    // date is the end of the year before.
    const QString file = QDir(folder).filePath(QStringLiteral("Korvant%1.db").arg(year));
    QVERIFY2(QFileInfo::exists(file), qPrintable(o.out + o.err));
    QVERIFY(!QFileInfo::exists(QDir(cwd_).filePath(QStringLiteral("~"))));
    QCOMPARE(storedClosingDate(Engine::SQLite, file), QDate(year - 1, 12, 31));

    // The folder and the database, and the journal files SQLite makes while
    // it is open, are for the owner only.
    QCOMPARE(QFile::permissions(folder), OwnerOnlyFolder);
    QCOMPARE(QFile::permissions(file), OwnerOnlyFile);
    {
        DbConnection db;
        QString error;
        QVERIFY2(db.openSqlite(file, &error), qPrintable(error));
        // The write makes SQLite create its -wal and -shm files. The loop looks for them while db
        // is still open in this block.
        db.exec(QStringLiteral("UPDATE tblConfig SET Child = Child + 1"));
        for (const char* side : {"-wal", "-shm"}) {
            const QString journal = file + QLatin1String(side);
            QVERIFY2(QFileInfo::exists(journal), side);
            QCOMPARE(QFile::permissions(journal), OwnerOnlyFile);
        }
    }

    // A database in the folder already: nothing more is made.
    const Outcome again = run({QStringLiteral("--first-use")});
    QCOMPARE(again.exitCode, 0);
    // Exactly one Korvant*.db file must exist after the second run, so the second run made no new
    // database.
    QCOMPARE(QDir(folder).entryList({QStringLiteral("Korvant*.db")}, QDir::Files).size(), 1);
}

void TstCreateDb::relativeDataFolderIsRefused()
{
    if (TestSupport::currentEngine() != Engine::SQLite)
        QSKIP("first use makes an SQLite database");
    // "books" names no absolute folder. The tool must exit 1, name the Local/DataFolder key, and
    // leave cwd_ empty, with nothing made under a relative path.
    writeConfig(QStringLiteral("books"));
    const Outcome o = run({QStringLiteral("--first-use")});
    QCOMPARE(o.exitCode, 1);
    QVERIFY2(o.err.contains(QStringLiteral("Local/DataFolder")), qPrintable(o.err));
    QVERIFY(QDir(cwd_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

void TstCreateDb::refusesWhatTheLogOnCannotTake_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("fault");   // empty: accepted
    // Fifty characters is the longest password accepted, and the row for 51 is refused. Any
    // control character, here a tab, is refused too.
    QTest::newRow("50 characters") << QString(50, u'p') << QString();
    QTest::newRow("51 characters") << QString(51, u'p') << "at most 50 characters";
    QTest::newRow("a tab") << "pass\tword" << "control character";
}

void TstCreateDb::refusesWhatTheLogOnCannotTake()
{
    QFETCH(QString, password);
    QFETCH(QString, fault);
    if (TestSupport::currentEngine() != Engine::SQLite)
        QSKIP("the same on every engine");
    // A refused run must leave no file behind, and an accepted run must create this one.
    const QString file = QDir(cwd_).filePath(QStringLiteral("Korvant2026.db"));
    const Outcome o = run({QStringLiteral("--sqlite"), file}, password);
    if (fault.isEmpty()) {
        QVERIFY2(o.exitCode == 0, qPrintable(o.err));
        QVERIFY(QFileInfo::exists(file));
    } else {
        QCOMPARE(o.exitCode, 1);
        QVERIFY2(o.err.contains(fault), qPrintable(o.err));
        QVERIFY(!QFileInfo::exists(file));
    }
}

QTEST_GUILESS_MAIN(TstCreateDb)
#include "tst_createdb.moc"
