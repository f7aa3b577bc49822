// The settings files and what is built from them: values read exactly as
// written after "=" (commas, semicolons, quotes and blanks kept), the data
// folder ("~" expanded, created for its owner only, never relative to the
// working directory) and the online profile's TLS (the server's certificate
// verified; a weaker mode refused with a message that says what to change).

#include "app/StartUp.h"
#include "app/frmSplashScreen.h"
#include "core/data/Settings.h"
#include "core/forms/Seams.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Each test writes its own user and defaults files, which the environment variables set in
// initTestCase point Settings at.
class TstSettings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void valuesReadExactlyAsWritten_data();
    void valuesReadExactlyAsWritten();
    void userFileComesBeforeDefaults();
    void dataFolder_data();
    void dataFolder();
    void onlineVerifiesTheServer_data();
    void onlineVerifiesTheServer();
    void onlineRefusesWeakerModes_data();
    void onlineRefusesWeakerModes();
    void refusalIsShownInTheStartUpWindow();

private:
    void write(const QString& file, const QByteArray& text);

    // Holds both settings files, the fake home folder and the working directory. Everything is
    // removed with the fixture.
    QTemporaryDir tmp_;
    QString config_, defaults_, home_, cwd_, startDir_;
};

// The environment is set once, before Settings reads anything. HOME points into the temporary
// folder, so "~" never reaches the real home folder.
void TstSettings::initTestCase()
{
    QVERIFY(tmp_.isValid());
    config_ = tmp_.filePath(QStringLiteral("korvant.ini"));
    defaults_ = tmp_.filePath(QStringLiteral("defaults.ini"));
    home_ = tmp_.filePath(QStringLiteral("home"));
    cwd_ = tmp_.filePath(QStringLiteral("cwd"));
    startDir_ = QDir::currentPath();
    qputenv("KORVANT_CONFIG", config_.toLocal8Bit());
    qputenv("KORVANT_DEFAULTS", defaults_.toLocal8Bit());
    qputenv("HOME", home_.toLocal8Bit());
}

// Home and working folders are recreated empty, and both files are truncated, so no test sees
// another test's values or folders.
void TstSettings::init()
{
    QDir(home_).removeRecursively();
    QDir(cwd_).removeRecursively();
    QVERIFY(QDir().mkpath(home_));
    QVERIFY(QDir().mkpath(cwd_));
    QVERIFY(QDir::setCurrent(cwd_));
    write(config_, {});
    write(defaults_, {});
}

void TstSettings::cleanupTestCase()
{
    QDir::setCurrent(startDir_);
}

// Each write replaces the whole file. It is closed when f goes out of scope.
void TstSettings::write(const QString& file, const QByteArray& text)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

void TstSettings::valuesReadExactlyAsWritten_data()
{
    // The line is raw bytes written after the other keys of [Online]. The value is what must come
    // back, unchanged.
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("value");
    QTest::newRow("comma") << QByteArray("Password=ab,cd") << "ab,cd";
    QTest::newRow("semicolon") << QByteArray("Password=ab;cd") << "ab;cd";
    QTest::newRow("hash first") << QByteArray("Password=#RemoteHarbor841Qz!") << "#RemoteHarbor841Qz!";
    QTest::newRow("quotes kept") << QByteArray("Password=\"ab\"") << "\"ab\"";
    QTest::newRow("backslash and percent") << QByteArray("Password=a\\b%U0041") << "a\\b%U0041";
    QTest::newRow("equals sign") << QByteArray("Password=a=b") << "a=b";
    QTest::newRow("blanks kept") << QByteArray("Password= a b ") << " a b ";
    // Only the trailing carriage return is dropped; the semicolon stays.
    QTest::newRow("windows line end") << QByteArray("Password=ab;cd\r") << "ab;cd";
    // UTF-8 bytes in the file come back decoded as one character.
    QTest::newRow("utf-8") << QByteArray("Password=p\xc3\xa4ss") << QStringLiteral("p\u00e4ss");
    QTest::newRow("empty") << QByteArray("Password=") << "";
}

void TstSettings::valuesReadExactlyAsWritten()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, value);
    // Lines starting with ";" or "#", even indented ones, are skipped. The same key in [Report]
    // must not leak into Online/Password.
    write(config_, "; the online login\n[Online]\n# a comment\n  ; another\nUser=qv\n" + line + "\n[Report]\nPassword=other\n");
    QCOMPARE(Settings::value(QStringLiteral("Online/Password"), QStringLiteral("fallback")), value);
    QCOMPARE(Settings::online().password, value);
    QCOMPARE(Settings::online().user, QStringLiteral("qv"));
    QCOMPARE(Settings::value(QStringLiteral("Report/Password")), QStringLiteral("other"));
}

void TstSettings::userFileComesBeforeDefaults()
{
    write(defaults_, "[Report]\nHeaderFullAddress=MAIN BOULEVARD, CITY\nHeaderName=DEFAULT\n"
                     "[Servers]\nName1=PC\nName3=ONLINE-A\n");
    // The user's file overrides HeaderName and sets Name3 to empty. The address comes only from
    // the defaults file.
    write(config_, "[Report]\nHeaderName=MY FIRM; TRAVEL\n[Servers]\nName3=\n");
    QCOMPARE(Settings::reportHeader().name, QStringLiteral("MY FIRM; TRAVEL"));
    QCOMPARE(Settings::reportHeader().fullAddress, QStringLiteral("MAIN BOULEVARD, CITY"));
    // An empty value in the user's file is a value.
    QCOMPARE(Settings::serverNames(), (QStringList{"PC", "", "", "", ""}));
    QCOMPARE(Settings::value(QStringLiteral("Report/Missing"), QStringLiteral("fallback")), QStringLiteral("fallback"));
}

void TstSettings::dataFolder_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("underHome");   // the folder, from the home folder; null: refused
    QTest::newRow("tilde path") << "~/books/korvant" << "books/korvant";
    // "~" alone is the home folder itself. It already exists, so its permissions are not checked.
    QTest::newRow("tilde alone") << "~" << "";
    // Relative paths and another user's "~" are both refused with a message naming the key.
    QTest::newRow("relative path") << "books" << QString();
    QTest::newRow("tilde of another user") << "~clerk/books" << QString();
}

void TstSettings::dataFolder()
{
    QFETCH(QString, setting);
    QFETCH(QString, underHome);
    write(config_, ("[Local]\nDataFolder=" + setting + "\n").toUtf8());
    QString error;
    const QString folder = Settings::dataFolder(&error);
    // Nothing is ever made in the working directory.
    QVERIFY(QDir(cwd_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    if (underHome.isNull()) {
        QVERIFY(folder.isEmpty());
        QVERIFY2(error.contains(QStringLiteral("Local/DataFolder")), qPrintable(error));
        return;
    }
    // The folder is the cleaned path of home plus the part after "~/".
    QCOMPARE(folder, QDir::cleanPath(QDir(home_).filePath(underHome)));
    QVERIFY(QFileInfo(folder).isDir());
    if (!underHome.isEmpty()) {
        // Made here: for the owner only.
        QCOMPARE(QFile::permissions(folder) & (QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther),
                 QFile::Permissions());
    }
}

void TstSettings::onlineVerifiesTheServer_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("rootCert");   // the file libpq is given; empty: the system's bundle
    QTest::newRow("as shipped") << QByteArray("SslMode=verify-full\nSslRootCert=system\n") << QString();
    QTest::newRow("not set") << QByteArray() << QString();
    // An apostrophe in the path checks the quoting in the connection options.
    QTest::newRow("a root certificate file") << QByteArray("SslRootCert=~/ca/root's.pem\n") << "ca/root's.pem";
}

void TstSettings::onlineVerifiesTheServer()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, rootCert);
    QVERIFY(QDir(home_).mkpath(QStringLiteral("ca")));
    write(QDir(home_).filePath(QStringLiteral("ca/root's.pem")), "-----BEGIN CERTIFICATE-----\n");
    write(config_, "[Online]\nHost=db.example.com\nUser=qv\n" + settings);
    const Settings::Online o = Settings::online();
    const QString options = StartUp::onlineConnectOptions(o.sslMode, o.sslRootCert);
    // Every case, including an empty file, ends with verify-full and a quoted root certificate.
    QVERIFY2(options.startsWith(QStringLiteral("sslmode=verify-full;sslrootcert='")), qPrintable(options));
    if (rootCert.isEmpty()) {
        // libpq before 16 takes no "system": the bundle is named by its path.
        QVERIFY2(!options.contains(QStringLiteral("'system'")), qPrintable(options));
        QVERIFY(QFileInfo::exists(options.section(u'\'', 1, 1)));
    } else {
        // The apostrophe is escaped with a backslash inside the quotes, and "~" is expanded to the
        // fake home.
        QCOMPARE(options, QStringLiteral("sslmode=verify-full;sslrootcert='%1/ca/root\\'s.pem'").arg(home_));
    }
}

void TstSettings::onlineRefusesWeakerModes_data()
{
    QTest::addColumn<QString>("mode");
    // The upper-case spelling is refused too, so only the exact lowercase "verify-full" passes.
    for (const char* m : {"disable", "allow", "prefer", "require", "verify-ca", "VERIFY-FULL"})
        QTest::newRow(m) << QString::fromLatin1(m);
}

void TstSettings::onlineRefusesWeakerModes()
{
    QFETCH(QString, mode);
    write(config_, ("[Online]\nHost=db.example.com\nUser=qv\nSslMode=" + mode + "\n").toUtf8());
    write(defaults_, "[Servers]\nName1=PC\nName3=KORVANT-ONLINE\n");
    const Settings::Online o = Settings::online();
    // Building the connection options throws a SettingsFault instead of weakening the check.
    QVERIFY_THROWS_EXCEPTION(StartUp::SettingsFault, StartUp::onlineConnectOptions(o.sslMode, o.sslRootCert));
    // Neither the listing nor the connection goes out with it.
    try {
        StartUp::listDatabases(QStringLiteral("ONLINE"), QStringLiteral("KORVANT-ONLINE"), o.host,
                               QStringLiteral("C1"), QStringLiteral("S1"), [](const QString&) {});
        QFAIL("the online listing ran");
    } catch (const StartUp::SettingsFault& e) {
        // The message names the setting as written and the mode to use instead.
        QVERIFY2(e.message().contains(QStringLiteral("Online/SslMode=") + mode), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("verify-full")), qPrintable(e.message()));
    }
    DbConnection conn;
    QString error;
    // Opening fails with an error naming the setting, and the connection stays closed.
    QVERIFY(!StartUp::openDatabase(conn, QStringLiteral("ONLINE"), QStringLiteral("KORVANT-ONLINE"), o.host,
                                   QStringLiteral("Korvant2026"), &error));
    QVERIFY2(error.contains(QStringLiteral("Online/SslMode")), qPrintable(error));
    QVERIFY(!conn.isOpen());
}

void TstSettings::refusalIsShownInTheStartUpWindow()
{
    write(config_, "[Online]\nHost=db.example.com\nUser=qv\nSslMode=require\n");
    write(defaults_, "[Servers]\nName1=PC\nName2=localhost\nName3=KORVANT-ONLINE\nName4=S\nName5=O2\n");
    ScriptedSeams seams;
    frmSplashScreen* w = frmSplashScreen::instance();
    w->cmbType->setCurrentText(QStringLiteral("ONLINE"));
    w->cmbServer->setCurrentText(QStringLiteral("KORVANT-ONLINE"));
    // Runs the server check that leaving the server box triggers, with ONLINE and the online
    // server selected.
    w->cmbServer_LostFocus();
    // One message: the general connection failure, followed by the refusal that says which setting
    // to change.
    QCOMPARE(seams.texts().size(), 1);
    const QString shown = seams.texts().first();
    QVERIFY2(shown.startsWith(QStringLiteral("Connection not established, please check the server configuration.")),
             qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("Online/SslMode=require is refused")), qPrintable(shown));
    frmSplashScreen::unload();
}

QTEST_MAIN(TstSettings)
#include "tst_settings.moc"
