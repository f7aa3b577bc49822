// The start-up window and the shared connection: the display check, the
// database list of each profile (data folder, PostgreSQL server, online
// client directory), the connection and its failure path, the log-on run and
// the PRIVACY box.

#include "app/StartUp.h"
#include "app/frmSplashScreen.h"
#include "core/data/DbConnection.h"
#include "core/data/Schema.h"
#include "core/data/SchemaVersion.h"
#include "core/data/Settings.h"
#include "core/forms/Display.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "support/GuiSupport.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <memory>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using TestSupport::TempDatabase;

namespace {

// PostgreSQL cases need the test server; CI (KORVANT_REQUIRE_PG=1) fails without it.
#define NEED_PG()                                                                  \
    do {                                                                           \
        if (!TestSupport::postgresAvailable()) {                                   \
            if (qEnvironmentVariable("KORVANT_REQUIRE_PG") == QLatin1String("1"))  \
                QFAIL("no PostgreSQL server for the tests (KORVANT_TEST_PG_HOST)"); \
            QSKIP("no PostgreSQL server (KORVANT_TEST_PG_HOST)");                  \
        }                                                                          \
    } while (0)

// A display seam that reports a fixed screen size and records each size the code under test asks
// to switch to, so displayCheck can compare those requests against the expected ones.
class RecordingDisplay : public DisplaySeam {
public:
    explicit RecordingDisplay(QSize s) : size(s) {}
    QSize screenSize() override { return size; }
    // The float width and height are truncated to int before they are stored, so a request for
    // 1024.0 x 768.0 is recorded as QSize(1024, 768).
    void setDisplaySize(float w, float h) override { asked.append(QSize(int(w), int(h))); }
    QSize size;
    // Holds every requested size in order; it stays empty when the window never asks for a switch.
    QList<QSize> asked;
};

// Creates or truncates the file and writes the given bytes, which are none by default. If the open
// fails, QVERIFY2 records the failure and returns from this helper only, and the path is shown in
// the failure message.
void touch(const QString& file, const QByteArray& content = {})
{
    QFile f(file);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(file));
    f.write(content);
}

// Builds the server text in the same form that pgTargetFor parses back. When the port is positive
// the result is "host:port", for example host "/tmp/pg" with port 5433 gives "/tmp/pg:5433".
// Otherwise it is the host alone.
QString pgServerText()
{
    const PgTarget t = TestSupport::postgresServer();
    return t.port > 0 ? t.host + u':' + QString::number(t.port) : t.host;
}

// Makes a file or folder read-only while it lives. Permissions do not bind
// the superuser, so for root it sets the immutable attribute instead; ok()
// is false where the file system has none.
class ReadOnly {
public:
    // Takes one of two routes depending on the effective user. For root it sets the immutable
    // attribute. For any other user it saves the current permissions and clears all four write
    // bits, and ok_ records whether that succeeded.
    explicit ReadOnly(const QString& path) : path_(path)
    {
        if (geteuid() == 0) {
            ok_ = setImmutable(true);
        } else {
            permissions_ = QFile::permissions(path);
            ok_ = QFile::setPermissions(path, permissions_ & ~(QFile::WriteOwner | QFile::WriteUser
                                                                | QFile::WriteGroup | QFile::WriteOther));
        }
    }
    // Undoes only what the constructor managed to do. Root clears the attribute again, anyone else
    // gets the saved permissions back, and nothing is touched when ok_ is false.
    ~ReadOnly()
    {
        if (ok_ && geteuid() == 0)
            setImmutable(false);
        else if (ok_)
            QFile::setPermissions(path_, permissions_);
    }
    bool ok() const { return ok_; }

private:
    // Opens the path read-only and non-blocking, which also works for a folder. It reads the inode
    // flags, then sets or clears only FS_IMMUTABLE_FL, so the other flags are kept. It returns
    // false if the open or either ioctl fails.
    bool setImmutable(bool on)
    {
        const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QString path_;
    // Set only on the non-root route, where the destructor writes it back.
    QFile::Permissions permissions_;
    // Stays false unless the constructor's change succeeded; both ok() and the destructor depend
    // on it.
    bool ok_ = false;
};

// Selects a database by its text. When the name is not in the list it is appended first, so the
// log-on can be tried with a name the listing never produced.
void selectDatabase(frmSplashScreen* w, const QString& name)
{
    int i = w->cmbDataBase->findText(name);
    if (i < 0) {
        // Stands for a name listed earlier that has gone since.
        w->cmbDataBase->addItem(name);
        i = w->cmbDataBase->count() - 1;
    }
    w->cmbDataBase->setCurrentIndex(i);
}

} // namespace

// The slots run in the order they are declared. init and cleanup wrap each one, and initTestCase
// builds the PostgreSQL fixture once for all of them.
class TstStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void pgTargetFromServerText_data();
    void pgTargetFromServerText();
    void displayCheck_data();
    void displayCheck();
    void loadsProfilesAndServers();
    void localListsKorvantFilesOfTheFolder();
    void offlineListsKorvantDatabases_data();
    void offlineListsKorvantDatabases();
    void onlineListsByClientCodes_data();
    void onlineListsByClientCodes();
    void onlineNeedsAnOnlineServerName();
    void lowerCaseProfileMatchesNothing();
    void failedListingKeepsNamesReadSoFar();
    void privacyMasksTheCodes();
    void logOnRefusesAnEmptyDatabase();
    void connectFailureThenRetry_data();
    void connectFailureThenRetry();
    void databaseThatCannotBeWrittenIsNamed_data();
    void databaseThatCannotBeWrittenIsNamed();
    void schemaOfAnotherVersion_data();
    void schemaOfAnotherVersion();
    void logOnRunHandsOverOnce_data();
    void logOnRunHandsOverOnce();
    void enterAndSpaceOnLogOnClick_data();
    void enterAndSpaceOnLogOnClick();
    void exitEndsAtOnce();   // last: it ends the event loops

private:
    void writeConfig();
    void setSetting(const QString& key, const QString& value);
    void saveConfig();
    // Gives a newly built start-up window, shown and active by default, so that focus and key
    // tests reach its widgets.
    frmSplashScreen* freshWindow(bool shown = true);
    static void flushDeletes();

    // Owns the config file and the data folder for the whole run; both are removed when the object
    // is destroyed.
    QTemporaryDir tmp_;
    QString config_;
    QMap<QString, QString> settings_;
    QString dataFolder_;
    // Eight lower-case hex characters that are added to database and directory names so that
    // parallel runs on one server do not clash.
    QString uid_;
    // Replaced before each test, so the messages a test checks come only from that test.
    std::unique_ptr<ScriptedSeams> seams_;
    // Counts calls to the hand-over hook; inHandOver_, when set, runs inside each of those calls.
    int handOvers_ = 0;
    std::function<void()> inHandOver_;

    // PostgreSQL fixture: two account-year databases, one other database and
    // the online client directory.
    std::unique_ptr<TempDatabase> pgA_, pgB_, clientDirectory_;
    // A database that does not carry the required name prefix, so the listings must leave it out.
    QString otherDb_;
};

// Points the application at the temporary config through KORVANT_CONFIG, then installs a hand-over
// hook that counts calls instead of going on. The hook is installed once and is shared by every
// test.
void TstStartup::initTestCase()
{
    QVERIFY(tmp_.isValid());
    // A UUID has 32 hex digits in Id128 form; the first 8, lower-cased, are kept.
    uid_ = QUuid::createUuid().toString(QUuid::Id128).left(8).toLower();
    config_ = tmp_.filePath(QStringLiteral("korvant.ini"));
    dataFolder_ = tmp_.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(dataFolder_));
    qputenv("KORVANT_CONFIG", config_.toLocal8Bit());
    frmSplashScreen::handOver() = [this] {
        ++handOvers_;
        if (inHandOver_)
            inHandOver_();
    };

    // Without a server the PostgreSQL fixtures stay null, and each test that needs them skips or
    // fails through NEED_PG.
    if (!TestSupport::postgresAvailable())
        return;
    const PgTarget server = TestSupport::postgresServer();
    // OFFLINE reaches the server with the system's login: here, the test login.
    if (!server.user.isEmpty())
        qputenv("PGUSER", server.user.toLocal8Bit());
    // The process id together with uid_ keeps the two account-year database names unique per run.
    const QString pid = QString::number(QCoreApplication::applicationPid());
    pgA_ = std::make_unique<TempDatabase>(Engine::PostgreSQL, QStringLiteral("KorvantStartA_%1_%2").arg(pid, uid_));
    pgB_ = std::make_unique<TempDatabase>(Engine::PostgreSQL, QStringLiteral("KorvantStartB_%1_%2").arg(pid, uid_));
    QVERIFY2(pgA_->ok(), qPrintable(pgA_->error()));
    QVERIFY2(pgB_->ok(), qPrintable(pgB_->error()));
    // The client directory's own name is a setting; a unique one keeps
    // parallel runs on the same server apart.
    clientDirectory_ = std::make_unique<TempDatabase>(Engine::PostgreSQL,
                                                      QStringLiteral("Korvant Client DB %1").arg(uid_));
    QVERIFY2(clientDirectory_->ok(), qPrintable(clientDirectory_->error()));
    otherDb_ = QStringLiteral("startup_other_%1").arg(uid_);

    try {
        DbConnection admin;
        QString error;
        QVERIFY2(admin.openPostgres(server, &error), qPrintable(error));
        // The name is not quoted, so PostgreSQL folds it to lower case; uid_ is already lower
        // case, so the name looks the same either way.
        admin.exec(QStringLiteral("CREATE DATABASE %1").arg(otherDb_));

        DbConnection dir;
        QVERIFY2(clientDirectory_->open(dir, &error), qPrintable(error));
        // The directory maps database names to client and short code pairs, which the ONLINE
        // listing uses to filter.
        dir.exec(QStringLiteral("CREATE TABLE tblClientDB (name TEXT, ClientCode TEXT, ShortCode TEXT)"));
        const QString ins = QStringLiteral("INSERT INTO tblClientDB (name, ClientCode, ShortCode) VALUES (?, ?, ?)");
        // B is inserted before A while the tests expect A then B, so the listing must sort the
        // names rather than keep the insertion order.
        dir.exec(ins, {pgB_->name(), QStringLiteral("C1"), QStringLiteral("S1")});
        dir.exec(ins, {pgA_->name(), QStringLiteral("C1"), QStringLiteral("S1")});
        // A third row for the C1/S1 pair whose name is not among the names the "client pair" case
        // expects.
        dir.exec(ins, {QStringLiteral("OtherDb"), QStringLiteral("C1"), QStringLiteral("S1")});
        dir.exec(ins, {QStringLiteral("KorvantC_%1").arg(uid_), QStringLiteral("C2"), QStringLiteral("S2")});
        // Codes that contain apostrophes, used to check that the filter matches them literally.
        dir.exec(ins, {QStringLiteral("KorvantQ_%1").arg(uid_), QStringLiteral("O'K"), QStringLiteral("S'1")});
    } catch (const DbError& e) {
        QFAIL(qPrintable(e.message()));
    }
}

// Unloads the window and runs the deferred deletes before the shared connection is closed. The
// extra database is then dropped through a separate admin connection, with errors ignored, and
// finally the temporary databases are released.
void TstStartup::cleanupTestCase()
{
    frmSplashScreen::unload();
    flushDeletes();
    DbConnection::shared().close();
    if (!otherDb_.isEmpty()) {
        DbConnection admin;
        if (admin.openPostgres(TestSupport::postgresServer(), nullptr)) {
            try {
                admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(otherDb_));
            } catch (const DbError&) {
            }
        }
    }
    pgA_.reset();
    pgB_.reset();
    clientDirectory_.reset();
}

// Rebuilds the settings from scratch before every test, so changes made by setSetting never carry
// over. The online section is written only when a test server exists. It uses port 5432 when the
// server has none and the user "postgres" when the server has no user.
void TstStartup::writeConfig()
{
    settings_.clear();
    settings_[QStringLiteral("Local/DataFolder")] = dataFolder_;
    if (TestSupport::postgresAvailable()) {
        // The online endpoint is the test server's socket folder, where TLS
        // does not apply.
        const PgTarget server = TestSupport::postgresServer();
        settings_[QStringLiteral("Online/Host")] = server.host;
        settings_[QStringLiteral("Online/Port")] = QString::number(server.port > 0 ? server.port : 5432);
        settings_[QStringLiteral("Online/User")] = server.user.isEmpty() ? QStringLiteral("postgres") : server.user;
        settings_[QStringLiteral("Online/Password")] = QString();
        settings_[QStringLiteral("Online/ClientDirectory")] = QStringLiteral("Korvant Client DB %1").arg(uid_);
    }
    saveConfig();
}

// Changes one "Section/Key" entry and rewrites the whole file at once.
void TstStartup::setSetting(const QString& key, const QString& value)
{
    settings_[key] = value;
    saveConfig();
}

// Writes the settings as a user writes them: "Key=value" under "[Section]".
void TstStartup::saveConfig()
{
    // Groups the entries by the text before the first slash. QMap keeps the sections in key order,
    // for example "Local/DataFolder" becomes "DataFolder=<folder>" under "[Local]".
    QMap<QString, QStringList> sections;
    for (auto it = settings_.cbegin(); it != settings_.cend(); ++it) {
        const int slash = it.key().indexOf(u'/');
        sections[it.key().left(slash)] << it.key().mid(slash + 1) + u'=' + it.value();
    }
    QFile f(config_);
    // The file is truncated, so the written settings replace the previous ones entirely.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (auto it = sections.cbegin(); it != sections.cend(); ++it)
        f.write((u'[' + it.key() + QStringLiteral("]\n") + it.value().join(u'\n') + QStringLiteral("\n\n")).toUtf8());
}

// Delivers the pending deleteLater events for every object, so a window that unload scheduled for
// deletion is really gone before a new one is built.
void TstStartup::flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

frmSplashScreen* TstStartup::freshWindow(bool shown)
{
    // Unload, then flush, so that instance() builds a new window instead of returning the old one.
    frmSplashScreen::unload();
    flushDeletes();
    frmSplashScreen* w = frmSplashScreen::instance();
    if (shown) {
        w->show();
        w->activateWindow();
        // A window that is not active only gives a warning; the tests that need focus check it
        // themselves.
        if (!QTest::qWaitForWindowActive(w))
            qWarning("the start-up window did not become active");
    }
    return w;
}

// Runs before each test. It gives a fresh config, reset runtime values, no display seam, a closed
// shared connection, a zeroed hand-over count with no hook, and a new seam recorder.
void TstStartup::init()
{
    writeConfig();
    rt().reset();
    DisplaySettings::install(nullptr);
    DbConnection::shared().close();
    handOvers_ = 0;
    inHandOver_ = nullptr;
    seams_ = std::make_unique<ScriptedSeams>();
}

void TstStartup::cleanup()
{
    frmSplashScreen::unload();
    flushDeletes();
    DisplaySettings::install(nullptr);
    seams_.reset();
    // offlineListsKorvantDatabases may set PGPORT; it is cleared here so later tests take the port
    // from the server text.
    qunsetenv("PGPORT");
}

// ---------------------------------------------------------------------------

void TstStartup::pgTargetFromServerText_data()
{
    // Expects port -1 whenever the text has no usable port. The text after the last colon counts
    // only when it is a number within the port range: 70000 is too large, so "dbserver:70000"
    // stays whole as the host. Bare IPv6 text is not split, and the bracketed form loses its
    // brackets.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::newRow("host") << "dbserver" << "dbserver" << -1;
    QTest::newRow("host:port") << "dbserver:5433" << "dbserver" << 5433;
    QTest::newRow("blanks around") << "  dbserver:5433 " << "dbserver" << 5433;
    QTest::newRow("socket folder") << "/run/postgresql" << "/run/postgresql" << -1;
    QTest::newRow("socket folder:port") << "/tmp/pg.x1:55432" << "/tmp/pg.x1" << 55432;
    QTest::newRow("v6 bare") << "::1" << "::1" << -1;
    QTest::newRow("v6 bracketed") << "[::1]:5434" << "::1" << 5434;
    QTest::newRow("not a port") << "dbserver:abc" << "dbserver:abc" << -1;
    QTest::newRow("port out of range") << "dbserver:70000" << "dbserver:70000" << -1;
}

void TstStartup::pgTargetFromServerText()
{
    QFETCH(QString, text);
    QFETCH(QString, host);
    QFETCH(int, port);
    const PgTarget t = StartUp::pgTargetFor(text);
    QCOMPARE(t.host, host);
    QCOMPARE(t.port, port);
    // An empty user and password mean the target carries no credentials of its own.
    QVERIFY(t.user.isEmpty());       // the system's own login
    QVERIFY(t.password.isEmpty());
}

void TstStartup::displayCheck_data()
{
    // The boundary is at a width of 1024: 1023 asks for one switch to 1024 x 768, while 1024 and
    // wider ask for nothing.
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("switched");
    QTest::newRow("800 wide") << QSize(800, 600) << true;
    QTest::newRow("1023 wide") << QSize(1023, 768) << true;
    QTest::newRow("1024 wide") << QSize(1024, 768) << false;
    QTest::newRow("1920 wide") << QSize(1920, 1080) << false;
}

void TstStartup::displayCheck()
{
    QFETCH(QSize, screen);
    QFETCH(bool, switched);
    RecordingDisplay display(screen);
    DisplaySettings::install(&display);
    freshWindow(false);   // loading the window runs the check
    // The screen size at start-up is stored in rt() as floats whether or not a switch follows.
    QCOMPARE(rt().StartScreenWidth, float(screen.width()));
    QCOMPARE(rt().StartScreenHeight, float(screen.height()));
    QCOMPARE(display.asked, switched ? QList<QSize>{QSize(1024, 768)} : QList<QSize>{});
}

void TstStartup::loadsProfilesAndServers()
{
    // Renames the second server name, so the list is seen to come from the settings and not from
    // fixed text.
    setSetting(QStringLiteral("Servers/Name2"), QStringLiteral("SECOND"));
    frmSplashScreen* w = freshWindow();
    QCOMPARE(TestSupport::comboItems(w->cmbType), (QStringList{"ONLINE", "OFFLINE", "LOCAL"}));
    QCOMPARE(w->cmbType->currentText(), QStringLiteral("ONLINE"));
    QCOMPARE(TestSupport::comboItems(w->cmbServer), Settings::serverNames());
    // Five server names; the tests use index 0 as the data folder, index 3 as a name that is not a
    // folder, and indexes 2 and 4 as online names.
    QCOMPARE(w->cmbServer->count(), 5);
    QCOMPARE(w->cmbServer->itemText(1), QStringLiteral("SECOND"));
    QCOMPARE(w->cmbServer->currentIndex(), 0);
    QVERIFY(w->cmbServer->isEditable());
    QVERIFY(w->cmbType->isEditable());
    QVERIFY(!w->cmbDataBase->isEditable());
    QCOMPARE(w->cmbDataBase->count(), 0);
    QCOMPARE(Events::of(w->txtClientCode)->MaxLength, 20);
    QCOMPARE(Events::of(w->txtShortCode)->MaxLength, 20);
    QVERIFY(!w->chkPrivacy->isChecked());
    QCOMPARE(w->chkPrivacy->text(), QStringLiteral("PRIVACY"));
    QCOMPARE(w->Label1->text(), QStringLiteral("LOADING"));
    QCOMPARE(w->pgbSplashScreen->value(), 0);
    // Each listed control must be visible and lie wholly inside the window's rectangle.
    for (QWidget* c : std::initializer_list<QWidget*>{w->cmbType, w->cmbServer, w->cmbDataBase, w->txtClientCode,
                                                      w->txtShortCode, w->chkPrivacy, w->pgbSplashScreen,
                                                      w->cmdLogOnForm, w->cmdExit, w->Label1})
        QVERIFY2(c->isVisible() && w->rect().contains(c->geometry()), qPrintable(c->objectName()));
    // Loading the window must not show any message.
    QVERIFY(seams_->shown.isEmpty());
}

void TstStartup::localListsKorvantFilesOfTheFolder()
{
    // The default data folder stands behind the first server name; another
    // folder is typed as a path.
    QTemporaryDir typed;
    // Only plain files ending in ".db" whose names start with the prefix are expected in the list.
    // The -wal file, the .txt files, Other.db and the folder named like a database are all left
    // out.
    for (const QString& f : {QStringLiteral("Korvant2026.db"), QStringLiteral("Korvant2024.db"),
                             QStringLiteral("KorvantB.db"), QStringLiteral("Korvant2026.db-wal"),
                             QStringLiteral("Korvant2025.txt"), QStringLiteral("Other.db"),
                             QStringLiteral("notes.txt")})
        touch(QDir(dataFolder_).filePath(f));
    QVERIFY(QDir(dataFolder_).mkdir(QStringLiteral("Korvant2030.db")));   // a folder, not a database
    touch(typed.filePath(QStringLiteral("Korvant1999.db")));
    touch(typed.filePath(QStringLiteral("KorvantA.db")));

    frmSplashScreen* w = freshWindow();
    w->cmbType->setCurrentText(QStringLiteral("LOCAL"));

    // Through the real widget: leaving the server box lists.
    w->cmbServer->setFocus(Qt::TabFocusReason);
    QVERIFY(w->cmbServer->hasFocus());
    QTest::keyClick(w->cmbServer, Qt::Key_Tab);
    QTRY_VERIFY(!w->cmbServer->hasFocus());
    // The names are listed without the extension and in sorted order, so 2024 comes before 2026,
    // and none is selected.
    QCOMPARE(TestSupport::comboItems(w->cmbDataBase), (QStringList{"Korvant2024", "Korvant2026", "KorvantB"}));
    QCOMPARE(w->cmbDataBase->currentIndex(), -1);
    QCOMPARE(w->cmbDataBase->currentText(), QString());
    // Listing a LOCAL folder stores that folder as the server address.
    QCOMPARE(rt().ServerAddress, dataFolder_);
    QVERIFY2(seams_->shown.isEmpty(), qPrintable(seams_->texts().join(u'|')));

    w->cmbServer->setEditText(typed.path());
    // The slot is called directly; the Tab case above has already shown that leaving the box
    // triggers it.
    w->cmbServer_LostFocus();
    QCOMPARE(TestSupport::comboItems(w->cmbDataBase), (QStringList{"Korvant1999", "KorvantA"}));
    QCOMPARE(rt().ServerAddress, typed.path());
    QVERIFY(seams_->shown.isEmpty());

    // A name that is no folder: the message, an empty list.
    for (const QString& bad : {Settings::serverNames().value(3), typed.filePath(QStringLiteral("missing"))}) {
        seams_->clear();
        w->cmbServer->setEditText(bad);
        w->cmbServer_LostFocus();
        QCOMPARE(w->cmbDataBase->count(), 0);
        QCOMPARE(seams_->texts(),
                 QStringList{QStringLiteral("Connection not established, please check the server configuration.")});
    }
}

void TstStartup::offlineListsKorvantDatabases_data()
{
    QTest::addColumn<bool>("portInText");
    QTest::newRow("folder:port") << true;
    QTest::newRow("folder, port from the environment") << false;
}

void TstStartup::offlineListsKorvantDatabases()
{
    NEED_PG();
    QFETCH(bool, portInText);
    const PgTarget server = TestSupport::postgresServer();
    // PGPORT is set only in the row without a port in the text, and only when the server has a
    // port, so libpq takes the port from the environment.
    if (!portInText && server.port > 0)
        qputenv("PGPORT", QByteArray::number(server.port));

    frmSplashScreen* w = freshWindow();
    w->cmbType->setCurrentText(QStringLiteral("OFFLINE"));
    w->cmbServer->setEditText(portInText ? pgServerText() : server.host);
    w->cmbServer_LostFocus();
    QVERIFY2(seams_->shown.isEmpty(), qPrintable(seams_->texts().join(u'|')));
    // The server address is the text as typed, with the port included when there is one.
    QCOMPARE(rt().ServerAddress, w->cmbServer->currentText());

    const QStringList names = TestSupport::comboItems(w->cmbDataBase);
    QVERIFY(names.contains(pgA_->name()));
    QVERIFY(names.contains(pgB_->name()));
    // A is listed before B because the names are sorted, which the check below confirms for the
    // whole list.
    QVERIFY(names.indexOf(pgA_->name()) < names.indexOf(pgB_->name()));
    QVERIFY(!names.contains(otherDb_));
    QVERIFY(!names.contains(QStringLiteral("postgres")));
    QVERIFY(!names.contains(QStringLiteral("template1")));
    // The prefix check ignores case, since PostgreSQL may fold the names.
    for (const QString& n : names)
        QVERIFY2(n.startsWith(QStringLiteral("Korvant"), Qt::CaseInsensitive), qPrintable(n));
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(names, sorted);
    QCOMPARE(w->cmbDataBase->currentIndex(), -1);
}

void TstStartup::onlineListsByClientCodes_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("shortCode");
    QTest::addColumn<bool>("blankMasterSettings");
    // "A,B" and "C" name the fixture databases and "Q" the one with apostrophes. "none" means an
    // empty list, and "master" means every prefixed account-year database without the directory or
    // otherDb_.
    QTest::addColumn<QString>("expect");   // "A,B", "C", "none", "master"
    QTest::newRow("client pair") << "C1" << "S1" << false << "A,B";
    QTest::newRow("other client") << "C2" << "S2" << false << "C";
    QTest::newRow("pair crossed") << "C1" << "S2" << false << "none";
    QTest::newRow("apostrophe") << "O'K" << "S'1" << false << "Q";
    // The codes are matched as literal text, so quote tricks list nothing, and the directory still
    // has its five rows afterwards.
    QTest::newRow("injection in client code") << "C1' OR '1'='1" << "S1' OR '1'='1" << false << "none";
    QTest::newRow("injection ending the statement") << "C1'; DROP TABLE tblClientDB; --" << "S1" << false << "none";
    // The master pair from the settings lists all account-year databases regardless of the
    // directory.
    QTest::newRow("master pair") << "KLOPRU" << "QVBRIEFMARK291" << false << "master";
    // Only the client half of the master pair matches, which gives an empty list.
    QTest::newRow("master half") << "KLOPRU" << "S1" << false << "none";
    // With the master codes blanked, empty boxes must not match the empty master pair.
    QTest::newRow("blank master, blank codes") << "" << "" << true << "none";
}

void TstStartup::onlineListsByClientCodes()
{
    NEED_PG();
    QFETCH(QString, client);
    QFETCH(QString, shortCode);
    QFETCH(bool, blankMasterSettings);
    QFETCH(QString, expect);
    if (blankMasterSettings) {
        setSetting(QStringLiteral("Online/MasterClientCode"), QString());
        setSetting(QStringLiteral("Online/MasterShortCode"), QString());
    }
    // Confirms that the master client code read from the file is blank or the default, depending
    // on the row.
    QCOMPARE(Settings::online().masterClientCode, blankMasterSettings ? QString() : QStringLiteral("KLOPRU"));

    frmSplashScreen* w = freshWindow();
    QCOMPARE(w->cmbType->currentText(), QStringLiteral("ONLINE"));
    // The codes as they stand in the boxes (a paste could bring any text).
    w->txtClientCode->setText(client);
    w->txtShortCode->setText(shortCode);
    // Indexes 2 and 4 are the online server names; both must list the same way, and each sets the
    // server address to the online host.
    for (int online : {2, 4}) {
        seams_->clear();
        w->cmbServer->setEditText(Settings::serverNames().value(online));
        w->cmbServer_LostFocus();
        QVERIFY2(seams_->shown.isEmpty(), qPrintable(seams_->texts().join(u'|')));
        QCOMPARE(rt().ServerAddress, Settings::online().host);
        const QStringList names = TestSupport::comboItems(w->cmbDataBase);
        if (expect == QLatin1String("master")) {
            QVERIFY(names.contains(pgA_->name()));
            QVERIFY(names.contains(pgB_->name()));
            QVERIFY(!names.contains(clientDirectory_->name()));
            QVERIFY(!names.contains(otherDb_));
            QStringList sorted = names;
            std::sort(sorted.begin(), sorted.end());
            QCOMPARE(names, sorted);
        } else if (expect == QLatin1String("A,B")) {
            QCOMPARE(names, (QStringList{pgA_->name(), pgB_->name()}));
        } else if (expect == QLatin1String("C")) {
            QCOMPARE(names, QStringList{QStringLiteral("KorvantC_%1").arg(uid_)});
        } else if (expect == QLatin1String("Q")) {
            QCOMPARE(names, QStringList{QStringLiteral("KorvantQ_%1").arg(uid_)});
        } else {
            QCOMPARE(names, QStringList{});
        }
    }

    // The directory is as it was.
    DbConnection dir;
    QString error;
    QVERIFY2(clientDirectory_->open(dir, &error), qPrintable(error));
    QCOMPARE(dir.scalar(QStringLiteral("SELECT COUNT(*) FROM tblClientDB")).toInt(), 5);
}

void TstStartup::onlineNeedsAnOnlineServerName()
{
    // The initial state: ONLINE with the first server name.
    frmSplashScreen* w = freshWindow();
    rt().ServerAddress = QStringLiteral("before");
    w->txtClientCode->setText(QStringLiteral("KLOPRU"));
    w->txtShortCode->setText(QStringLiteral("QVBRIEFMARK291"));
    // Under ONLINE, indexes 0, 1 and 3 are not online names. Even the master pair gives the
    // connection message, an empty list and an unchanged server address.
    for (int name : {0, 1, 3}) {
        seams_->clear();
        w->cmbServer->setCurrentIndex(name);
        w->cmbServer_LostFocus();
        QCOMPARE(w->cmbDataBase->count(), 0);
        QCOMPARE(seams_->texts(),
                 QStringList{QStringLiteral("Connection not established, please check the server configuration.")});
        QCOMPARE(rt().ServerAddress, QStringLiteral("before"));
    }
}

// The profile is matched with case, so "local" typed by hand lists nothing even though the data
// folder holds a matching file, and the server address is left unchanged.
void TstStartup::lowerCaseProfileMatchesNothing()
{
    touch(QDir(dataFolder_).filePath(QStringLiteral("Korvant2026.db")));
    frmSplashScreen* w = freshWindow();
    w->cmbType->setFocus(Qt::TabFocusReason);
    w->cmbType->lineEdit()->selectAll();
    QTest::keyClicks(w->cmbType, QStringLiteral("local"));
    QTest::keyClick(w->cmbType, Qt::Key_Tab);
    QTRY_VERIFY(!w->cmbType->hasFocus());
    QCOMPARE(w->cmbType->currentText(), QStringLiteral("local"));   // left as typed, not made "LOCAL"
    rt().ServerAddress = QStringLiteral("before");
    w->cmbServer->setCurrentIndex(0);
    w->cmbServer_LostFocus();
    QCOMPARE(w->cmbDataBase->count(), 0);
    QCOMPARE(seams_->texts(),
             QStringList{QStringLiteral("Connection not established, please check the server configuration.")});
    QCOMPARE(rt().ServerAddress, QStringLiteral("before"));
}

void TstStartup::failedListingKeepsNamesReadSoFar()
{
    frmSplashScreen* w = freshWindow();
    // A stale entry that must be gone once the listing starts.
    w->cmbDataBase->addItem(QStringLiteral("KorvantOld"));
    w->txtClientCode->setFocus(Qt::TabFocusReason);
    QVERIFY(w->txtClientCode->hasFocus());
    // The lister produces two names and then fails. The list is cleared first, the names read so
    // far are kept with none selected, and one critical message is shown.
    w->fillDatabaseList([](const StartUp::NameSink& sink) {
        sink(QStringLiteral("Korvant2025"));
        sink(QStringLiteral("Korvant2026"));
        throw DbError(QStringLiteral("server closed the connection unexpectedly"));
    });
    QCOMPARE(TestSupport::comboItems(w->cmbDataBase), (QStringList{"Korvant2025", "Korvant2026"}));
    QCOMPARE(w->cmbDataBase->currentIndex(), -1);
    QCOMPARE(seams_->texts(),
             QStringList{QStringLiteral("Connection not established, please check the server configuration.")});
    QCOMPARE(seams_->shown.first().kind, QStringLiteral("critical"));
    QVERIFY(w->txtClientCode->hasFocus());   // the focus is not moved
}

void TstStartup::privacyMasksTheCodes()
{
    frmSplashScreen* w = freshWindow();
    w->txtClientCode->setFocus(Qt::TabFocusReason);
    // The key filter upper-cases the letters and drops the quote, semicolon, double-quote and
    // colon characters, so the ten keys typed give "KLOPRU".
    QTest::keyClicks(w->txtClientCode, QStringLiteral("kl'o;p\"r:u"));
    QCOMPARE(w->txtClientCode->text(), QStringLiteral("KLOPRU"));   // the free-text key filter
    w->txtShortCode->setText(QStringLiteral("QV1"));
    QCOMPARE(w->txtClientCode->font().pointSize(), 8);

    // The click lands 6 pixels from the left edge, on the check box's indicator.
    QTest::mouseClick(w->chkPrivacy, Qt::LeftButton, {}, QPoint(6, w->chkPrivacy->height() / 2));
    QVERIFY(w->chkPrivacy->isChecked());
    for (QLineEdit* box : {w->txtClientCode, w->txtShortCode}) {
        QCOMPARE(box->echoMode(), QLineEdit::Password);
        // Password echo shows one asterisk per character, for example six for "KLOPRU", while
        // text() keeps the real value.
        QCOMPARE(box->displayText(), QString(box->text().size(), u'*'));
        // Privacy uses 10-point text and normal mode uses 8-point text; switching back restores
        // both the echo and the size.
        QCOMPARE(box->font().pointSize(), 10);
    }
    QCOMPARE(w->txtClientCode->text(), QStringLiteral("KLOPRU"));
    QCOMPARE(w->txtShortCode->text(), QStringLiteral("QV1"));

    w->chkPrivacy->setChecked(false);
    for (QLineEdit* box : {w->txtClientCode, w->txtShortCode}) {
        QCOMPARE(box->echoMode(), QLineEdit::Normal);
        QCOMPARE(box->displayText(), box->text());
        QCOMPARE(box->font().pointSize(), 8);
    }
    QCOMPARE(w->txtClientCode->text(), QStringLiteral("KLOPRU"));
}

void TstStartup::logOnRefusesAnEmptyDatabase()
{
    frmSplashScreen* w = freshWindow();
    // With no database chosen, the click shows one critical message, moves the focus to the
    // database box and neither opens nor hands over.
    QTest::mouseClick(w->cmdLogOnForm, Qt::LeftButton);
    QCOMPARE(seams_->texts(),
             QStringList{QStringLiteral("Database not found, please select the required account year database.")});
    QCOMPARE(seams_->shown.first().kind, QStringLiteral("critical"));
    QTRY_VERIFY(w->cmbDataBase->hasFocus());
    QVERIFY(!DbConnection::shared().isOpen());
    QCOMPARE(handOvers_, 0);
    QVERIFY(rt().MainTitle.isEmpty());
    QVERIFY(frmSplashScreen::exists());
}

// ---------------------------------------------------------------------------
// ConnectDatabase: a failed open, then another choice that opens.

void TstStartup::connectFailureThenRetry_data()
{
    QTest::addColumn<QString>("type");
    // "first" and "fourth" pick server indexes 0 and 3, and "good" stands for the database built
    // in this test.
    QTest::addColumn<QString>("server");      // "data" = the data folder, "pg" = the test server
    QTest::addColumn<QString>("database");    // "good" = an account-year database
    QTest::addColumn<QString>("retryType");
    QTest::addColumn<bool>("pg");
    // KorvantGone has no file, KorvantEmpty is a zero-byte file, and KorvantJunk holds 4096 bytes
    // of 'x'; none of them opens as an account year.
    QTest::newRow("LOCAL, file gone") << "LOCAL" << "data" << "KorvantGone" << "LOCAL" << false;
    QTest::newRow("LOCAL, not a database") << "LOCAL" << "data" << "KorvantEmpty" << "LOCAL" << false;
    QTest::newRow("LOCAL, junk file") << "LOCAL" << "data" << "KorvantJunk" << "LOCAL" << false;
    // A good database is refused only because the profile is typed in lower case.
    QTest::newRow("profile in lower case") << "local" << "data" << "good" << "LOCAL" << false;
    QTest::newRow("ONLINE, first server name") << "ONLINE" << "first" << "good" << "LOCAL" << false;
    QTest::newRow("OFFLINE, no such database") << "OFFLINE" << "pg" << "KorvantNoSuch" << "OFFLINE" << true;
    // "postgres" exists on the server but does not hold an account year.
    QTest::newRow("OFFLINE, not an account-year database") << "OFFLINE" << "pg" << "postgres" << "OFFLINE" << true;
    QTest::newRow("ONLINE, fourth server name") << "ONLINE" << "fourth" << "good" << "OFFLINE" << true;
}

void TstStartup::connectFailureThenRetry()
{
    QFETCH(QString, type);
    QFETCH(QString, server);
    QFETCH(QString, database);
    QFETCH(QString, retryType);
    QFETCH(bool, pg);
    if (pg)
        NEED_PG();

    std::unique_ptr<TempDatabase> good;
    QString goodServer;
    if (pg) {
        // Only the SQLite route gets the two broken files, placed in the same folder as the good
        // database.
        good = std::make_unique<TempDatabase>(Engine::PostgreSQL);
        goodServer = pgServerText();
    } else {
        good = std::make_unique<TempDatabase>(Engine::SQLite);
        goodServer = good->folder();
        touch(QDir(goodServer).filePath(QStringLiteral("KorvantEmpty.db")));
        touch(QDir(goodServer).filePath(QStringLiteral("KorvantJunk.db")), QByteArray(4096, 'x'));
    }
    QVERIFY2(good->ok(), qPrintable(good->error()));

    frmSplashScreen* w = freshWindow();
    // Leaving the server box with the retry profile sets the server address
    // and lists the good database; then the profile is changed without
    // passing the server box again.
    w->cmbType->setCurrentText(retryType);
    w->cmbServer->setEditText(goodServer);
    w->cmbServer_LostFocus();
    QVERIFY2(seams_->shown.isEmpty(), qPrintable(seams_->texts().join(u'|')));
    QVERIFY(TestSupport::comboItems(w->cmbDataBase).contains(good->name()));

    w->cmbType->setCurrentText(type);
    if (server == QLatin1String("first"))
        w->cmbServer->setCurrentIndex(0);
    else if (server == QLatin1String("fourth"))
        w->cmbServer->setCurrentIndex(3);
    // Goes through selectDatabase, because failed names such as KorvantGone were never listed.
    selectDatabase(w, database == QLatin1String("good") ? good->name() : database);
    w->cmdLogOnForm->setFocus(Qt::TabFocusReason);
    QCOMPARE(w->cmbType->currentText(), type);

    // The click slot is called directly; the failure must leave no open connection, no hand-over,
    // no title or database name, and the window still loaded.
    w->cmdLogOnForm_Click();
    QCOMPARE(rt().ConnectOk, false);
    QCOMPARE(seams_->texts(),
             QStringList{QStringLiteral("Database configuration problem, please select the required database.")});
    QCOMPARE(seams_->shown.first().kind, QStringLiteral("critical"));
    QTRY_VERIFY(w->cmbDataBase->hasFocus());
    QVERIFY(!DbConnection::shared().isOpen());
    QCOMPARE(handOvers_, 0);
    QVERIFY(rt().MainTitle.isEmpty());
    QVERIFY(rt().DatabaseName.isEmpty());
    QVERIFY(frmSplashScreen::exists());

    // The routine itself, called once more, fails the same way.
    seams_->clear();
    // Calling the connect routine directly fails with the same single message, so the failure path
    // does not depend on the click.
    ConnectDatabase();
    QCOMPARE(rt().ConnectOk, false);
    QCOMPARE(seams_->texts(),
             QStringList{QStringLiteral("Database configuration problem, please select the required database.")});

    // Another choice in the same window opens normally.
    seams_->clear();
    // The retry profile and server are set again without leaving the server box, so the database
    // is found by name alone.
    w->cmbType->setCurrentText(retryType);
    w->cmbServer->setEditText(goodServer);
    selectDatabase(w, good->name());
    ConnectDatabase();
    QVERIFY2(seams_->shown.isEmpty(), qPrintable(seams_->texts().join(u'|')));
    QCOMPARE(rt().ConnectOk, true);
    QVERIFY(DbConnection::shared().isOpen());
    // A usable connection is shown by reading the administrator name that the temporary database
    // was made with.
    QCOMPARE(DbConnection::shared().scalar(QStringLiteral("SELECT UserName FROM tblLogon")).toString(),
             TestSupport::AdminName);
    DbConnection::shared().close();
}

// A LOCAL database whose file or folder cannot be written: SQLite would open
// it for reading and fail at the first write with a bare "unable to open
// database file"; the start-up names the file and says why.
void TstStartup::databaseThatCannotBeWrittenIsNamed_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("read-only file") << false;
    QTest::newRow("read-only folder") << true;
}

void TstStartup::databaseThatCannotBeWrittenIsNamed()
{
    QFETCH(bool, folder);
    // A fresh SQLite account year; its file is the folder plus the name plus ".db".
    TempDatabase local(Engine::SQLite);
    QVERIFY2(local.ok(), qPrintable(local.error()));
    frmSplashScreen* w = freshWindow();
    w->cmbType->setCurrentText(QStringLiteral("LOCAL"));
    w->cmbServer->setEditText(local.folder());
    w->cmbServer_LostFocus();
    QVERIFY(TestSupport::comboItems(w->cmbDataBase).contains(local.name()));
    selectDatabase(w, local.name());
    const QString file = local.folder() + QStringLiteral("/") + local.name() + QStringLiteral(".db");
    {
        // Scoped so that the destructor restores write access before the second attempt below.
        ReadOnly readOnly(folder ? local.folder() : file);
        if (!readOnly.ok())
            QSKIP("this file system cannot make a file read-only for the superuser");
        // The message names the file and, for the folder row, the read-only folder as well.
        QTest::mouseClick(w->cmdLogOnForm, Qt::LeftButton);
        QCOMPARE(rt().ConnectOk, false);
        QCOMPARE(seams_->texts(),
                 QStringList{folder ? QStringLiteral("The database file ") + file
                                          + QStringLiteral(" cannot be written: its folder ") + local.folder()
                                          + QStringLiteral(" is read-only.")
                                    : QStringLiteral("The database file ") + file
                                          + QStringLiteral(" cannot be written: the file is read-only.")});
        QCOMPARE(seams_->shown.first().kind, QStringLiteral("critical"));
        QTRY_VERIFY(w->cmbDataBase->hasFocus());
        QVERIFY(!DbConnection::shared().isOpen());
        QCOMPARE(handOvers_, 0);
        QVERIFY(rt().MainTitle.isEmpty());
    }
    // Writable again, the same choice opens.
    seams_->clear();
    // Write access is back, so the same choice now opens and the administrator row can be read.
    ConnectDatabase();
    QVERIFY2(seams_->shown.isEmpty(), qPrintable(seams_->texts().join(u'|')));
    QCOMPARE(rt().ConnectOk, true);
    QCOMPARE(DbConnection::shared().scalar(QStringLiteral("SELECT UserName FROM tblLogon")).toString(),
             TestSupport::AdminName);
    DbConnection::shared().close();
}

// A database of an earlier schema version is brought up to date as the
// log-on opens it; one of a later version is refused with what to do.
void TstStartup::schemaOfAnotherVersion_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<bool>("later");
    QTest::newRow("LOCAL, earlier") << Engine::SQLite << false;
    QTest::newRow("LOCAL, later") << Engine::SQLite << true;
    QTest::newRow("OFFLINE, earlier") << Engine::PostgreSQL << false;
    QTest::newRow("OFFLINE, later") << Engine::PostgreSQL << true;
}

void TstStartup::schemaOfAnotherVersion()
{
    QFETCH(Engine, engine);
    QFETCH(bool, later);
    if (engine == Engine::PostgreSQL)
        NEED_PG();
    // The "later" rows start from a database at the current version, and the "earlier" rows from
    // one made before any version was stored.
    TempDatabase tmp(engine, {}, later ? TestSupport::Made::ByThisVersion : TestSupport::Made::BeforeVersions);
    QVERIFY2(tmp.ok(), qPrintable(tmp.error()));
    if (later) {
        DbConnection c;
        QString error;
        // Opened as it stands, so no upgrade runs, and its stored version is raised by one: SQLite
        // through user_version, PostgreSQL through tblSchemaVersion. With a current version N the
        // stored value becomes N + 1.
        QVERIFY2(tmp.openAsItStands(c, &error), qPrintable(error));
        if (c.isSqlite())
            c.exec(QStringLiteral("PRAGMA user_version = %1").arg(Schema::Version + 1));
        else
            c.exec(QStringLiteral("UPDATE tblSchemaVersion SET Version = ?"), {Schema::Version + 1});
    }
    frmSplashScreen* w = freshWindow();
    w->cmbType->setCurrentText(engine == Engine::SQLite ? QStringLiteral("LOCAL") : QStringLiteral("OFFLINE"));
    w->cmbServer->setEditText(engine == Engine::SQLite ? tmp.folder() : pgServerText());
    w->cmbServer_LostFocus();
    selectDatabase(w, tmp.name());
    ConnectDatabase();
    if (later) {
        QCOMPARE(rt().ConnectOk, false);
        // Names both numbers, for example stored N + 1 against known N, and the connection stays
        // closed.
        QCOMPARE(seams_->texts(),
                 QStringList{QStringLiteral("This account year was made by a later version of Korvant (its schema "
                                            "is version %1; this version knows versions up to %2). Open it with "
                                            "that later version of Korvant.")
                                 .arg(Schema::Version + 1)
                                 .arg(Schema::Version)});
        QCOMPARE(seams_->shown.first().kind, QStringLiteral("critical"));
        QTRY_VERIFY(w->cmbDataBase->hasFocus());
        QVERIFY(!DbConnection::shared().isOpen());
        return;
    }
    QVERIFY2(seams_->shown.isEmpty(), qPrintable(seams_->texts().join(u'|')));
    QCOMPARE(rt().ConnectOk, true);
    // After opening, the earlier database reads back at the current version.
    QCOMPARE(Schema::storedVersion(DbConnection::shared()), Schema::Version);
    QCOMPARE(DbConnection::shared().scalar(QStringLiteral("SELECT UserName FROM tblLogon")).toString(),
             TestSupport::AdminName);
    DbConnection::shared().close();
}

// ---------------------------------------------------------------------------
// A successful log-on run.

void TstStartup::logOnRunHandsOverOnce_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("LOCAL") << "LOCAL";
    QTest::newRow("OFFLINE") << "OFFLINE";
    QTest::newRow("ONLINE") << "ONLINE";
}

void TstStartup::logOnRunHandsOverOnce()
{
    QFETCH(QString, type);
    std::unique_ptr<TempDatabase> local;
    QString server;
    QString database;
    // LOCAL uses its own SQLite database. The other profiles use fixture A: through the server
    // text for OFFLINE, and through the fifth server name with the C1/S1 pair for ONLINE.
    if (type == QLatin1String("LOCAL")) {
        local = std::make_unique<TempDatabase>(Engine::SQLite);
        QVERIFY2(local->ok(), qPrintable(local->error()));
        server = local->folder();
        database = local->name();
    } else {
        NEED_PG();
        database = pgA_->name();
        server = type == QLatin1String("OFFLINE") ? pgServerText() : Settings::serverNames().value(4);
    }

    frmSplashScreen* w = freshWindow();
    w->cmbType->setCurrentText(type);
    if (type == QLatin1String("ONLINE")) {
        w->txtClientCode->setText(QStringLiteral("C1"));
        w->txtShortCode->setText(QStringLiteral("S1"));
    }
    w->cmbServer->setEditText(server);
    w->cmbServer_LostFocus();
    QVERIFY2(seams_->shown.isEmpty(), qPrintable(seams_->texts().join(u'|')));
    const int index = w->cmbDataBase->findText(database);
    QVERIFY(index >= 0);
    w->cmbDataBase->setCurrentIndex(index);

    // QPointer turns null once the bar is destroyed, so its value can still be read safely inside
    // the hook.
    QPointer<QProgressBar> bar = w->pgbSplashScreen;
    bool windowGoneAtHandOver = false;
    int barAtHandOver = -1;
    // Runs inside the hand-over. By then the window must be unloaded and hidden and the progress
    // bar full. A second press there must not cause another hand-over, so handOvers_ stays at 1.
    inHandOver_ = [&] {
        windowGoneAtHandOver = !frmSplashScreen::exists() && !w->isVisible();
        barAtHandOver = bar ? bar->value() : -1;
        QVERIFY(bar && bar->maximum() > 0);
        QCOMPARE(barAtHandOver, bar->maximum());
        // A second press that arrives while handing over changes nothing.
        w->cmdLogOnForm_Click();
    };
    QTest::mouseClick(w->cmdLogOnForm, Qt::LeftButton);

    QCOMPARE(handOvers_, 1);
    QVERIFY(windowGoneAtHandOver);
    QVERIFY(barAtHandOver > 0);
    QCOMPARE(rt().ConnectOk, true);
    // The title puts the database name inside "( )" after the fixed text.
    QCOMPARE(rt().MainTitle, QStringLiteral("Korvant Accounts and Spare Parts Software ( %1 )").arg(database));
    QCOMPARE(rt().DatabaseName, database);
    QVERIFY2(seams_->shown.isEmpty(), qPrintable(seams_->texts().join(u'|')));
    QVERIFY(DbConnection::shared().isOpen());
    QCOMPARE(DbConnection::shared().scalar(QStringLiteral("SELECT UserName FROM tblLogon")).toString(),
             TestSupport::AdminName);
    QVERIFY(!frmSplashScreen::exists());
    // The widget is deleted later, so the check waits for the event loop.
    QTRY_VERIFY(bar.isNull());   // unloaded: the widget is gone
    DbConnection::shared().close();
}

void TstStartup::enterAndSpaceOnLogOnClick_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

// Enter, keypad Enter and Space each act as one click on the focused button. Without a database
// the key shows the click's message once; with one it hands over once.
void TstStartup::enterAndSpaceOnLogOnClick()
{
    QFETCH(int, key);
    TempDatabase local(Engine::SQLite);
    QVERIFY2(local.ok(), qPrintable(local.error()));

    // Without a database: the key gives the click's message, once.
    frmSplashScreen* w = freshWindow();
    w->cmdLogOnForm->setFocus(Qt::TabFocusReason);
    QVERIFY(w->cmdLogOnForm->hasFocus());
    QTest::keyClick(w->cmdLogOnForm, Qt::Key(key));
    QCOMPARE(seams_->texts(),
             QStringList{QStringLiteral("Database not found, please select the required account year database.")});

    // With one: the run hands over once, the key's release adds nothing.
    seams_->clear();
    w->cmbType->setCurrentText(QStringLiteral("LOCAL"));
    w->cmbServer->setEditText(local.folder());
    w->cmbServer_LostFocus();
    // The database was listed by leaving the server box just before, so findText finds it.
    w->cmbDataBase->setCurrentIndex(w->cmbDataBase->findText(local.name()));
    w->cmdLogOnForm->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w->cmdLogOnForm, Qt::Key(key));
    QCOMPARE(handOvers_, 1);
    QCOMPARE(rt().DatabaseName, local.name());
    QVERIFY(seams_->shown.isEmpty());
    QVERIFY(!frmSplashScreen::exists());
    DbConnection::shared().close();
}

void TstStartup::exitEndsAtOnce()
{
    frmSplashScreen* w = freshWindow();
    QEventLoop loop;
    // The click is posted so that it runs only once the local loop is executing.
    QTimer::singleShot(0, w, [w] { QTest::mouseClick(w->cmdExit, Qt::LeftButton); });
    QTimer guard;
    guard.setSingleShot(true);
    bool timedOut = false;
    // The guard ends the loop with code 1 after 5 seconds; the Exit click must end it first with
    // code 0, with no question asked and no hand-over.
    connect(&guard, &QTimer::timeout, &loop, [&] { timedOut = true; loop.exit(1); });
    guard.start(5000);
    QCOMPARE(loop.exec(), 0);
    QVERIFY(!timedOut);
    QVERIFY(seams_->shown.isEmpty());   // no question
    QCOMPARE(handOvers_, 0);
}

// Builds the application object and runs the slots of TstStartup in declaration order.
QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
