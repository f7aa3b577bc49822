// The log-on window: users found by name whatever its case, passwords
// verified exactly against their hashes, the one refusal message for every
// failure (names holding apostrophes and injection text included), every way
// of pressing LOG ON running the check once, PRIVACY, EXIT, and the hand-over
// to the main window with its rights and version gate.

#include "app/Program.h"
#include "app/frmLogOn.h"
#include "app/frmMDIKorvant.h"
#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/data/Passwords.h"
#include "core/data/RunSession.h"
#include "core/forms/Events.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

void addUser(const QString& name, const QString& password, const QString& type)
{
    DbConnection::shared().exec(QStringLiteral("INSERT INTO tblLogon (UserName, Password, UserType) VALUES (?, ?, ?)"),
                                {name, Passwords::hash(password), type});
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

class TstLogOn : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void initTestCase();
    void init();
    void cleanup();
    void acceptsTheUser_data();
    void acceptsTheUser();
    void refusesWithOneMessage_data();
    void refusesWithOneMessage();
    void everyWayOfPressingChecksOnce_data();
    void everyWayOfPressingChecksOnce();
    void commonUserGetsRightsAndLabelLock();
    void newerDatabaseEndsBeforeTheMainWindow();
    void logOnRemovesLinesOfThisWorkstationsEndedRuns();
    void privacyMasksTheName();
    void exitEndsTheProgram();

private:
    frmLogOn* openLogOn();
    QList<int> ends_;
};

void TstLogOn::initTestCase()
{
    EndProgramHook() = [this](int code) { ends_.append(code); };
}

void TstLogOn::init()
{
    rt().reset();
    ResetProgramEnding();
    ends_.clear();
}

void TstLogOn::cleanup()
{
    frmLogOn::unload();
    frmMDIKorvant::unload();
    flushDeletes();
}

frmLogOn* TstLogOn::openLogOn()
{
    frmLogOn* w = frmLogOn::instance();
    w->ShowModal();
    if (!QTest::qWaitForWindowActive(w))
        qWarning("the log-on window did not become active");
    return w;
}

void TstLogOn::acceptsTheUser_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("userType");
    QTest::newRow("administrator") << "ADMIN" << "Secret#1" << "ADMINISTRATOR";
    QTest::newRow("name in lower case") << "admin" << "Secret#1" << "ADMINISTRATOR";
    QTest::newRow("blanks around the name") << "  ADMIN " << "Secret#1" << "ADMINISTRATOR";
    QTest::newRow("common user") << "CLERK" << " pass word " << "COMMON USER";
}

void TstLogOn::acceptsTheUser()
{
    QFETCH(QString, typed);
    QFETCH(QString, password);
    QFETCH(QString, userType);
    KORVANT_OPEN_SHARED(tmp);
    addUser(QStringLiteral("CLERK"), QStringLiteral(" pass word "), QStringLiteral("COMMON USER"));
    ScriptedSeams seams;

    frmLogOn* w = openLogOn();
    w->txtUserName->setText(typed);
    w->txtPassword->setText(password);
    QTest::mouseClick(w->cmdLogOn, Qt::LeftButton);

    QCOMPARE(seams.texts(), QStringList());
    QCOMPARE(rt().CurrentUserName, typed.trimmed());
    QCOMPARE(rt().CurrentUserType, userType);
    QVERIFY(!frmLogOn::exists());
    QVERIFY(frmMDIKorvant::exists());
    QVERIFY(frmMDIKorvant::instance()->isVisible());
    QVERIFY(ends_.isEmpty());
}

void TstLogOn::refusesWithOneMessage_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("password");
    QTest::newRow("wrong password") << "ADMIN" << "Secret#2";
    QTest::newRow("password in another case") << "ADMIN" << "secret#1";
    QTest::newRow("password with a trailing blank") << "ADMIN" << "Secret#1 ";
    QTest::newRow("password trimmed") << "CLERK" << "pass word";
    QTest::newRow("unknown user") << "NOBODY" << "Secret#1";
    QTest::newRow("empty name") << "" << "";
    QTest::newRow("name with an apostrophe") << "O'BRIEN" << "Secret#1";
    QTest::newRow("injection, always true") << "' OR '1'='1" << "' OR '1'='1";
    QTest::newRow("injection, comment") << "ADMIN'--" << "Secret#1";
    QTest::newRow("pattern characters") << "AD%" << "Secret#1";
}

void TstLogOn::refusesWithOneMessage()
{
    QFETCH(QString, typed);
    QFETCH(QString, password);
    KORVANT_OPEN_SHARED_FOR_ROWS(
        [] { addUser(QStringLiteral("CLERK"), QStringLiteral(" pass word "), QStringLiteral("COMMON USER")); });
    ScriptedSeams seams;

    frmLogOn* w = openLogOn();
    // A pasted or dropped name reaches the box unfiltered.
    w->txtUserName->setText(typed);
    w->txtPassword->setText(password);
    w->cmdLogOn->setFocus();
    QTest::mouseClick(w->cmdLogOn, Qt::LeftButton);

    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Invalid user name or password")});
    QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
    QCOMPARE(w->txtUserName->text(), QString());
    QCOMPARE(w->txtPassword->text(), QString());
    QVERIFY(w->txtUserName->hasFocus());
    QVERIFY(frmLogOn::exists());
    QVERIFY(w->isVisible());
    QVERIFY(!frmMDIKorvant::exists());
    QCOMPARE(rt().CurrentUserType, QString());
    QCOMPARE(DbConnection::shared().scalar(QStringLiteral("SELECT COUNT(*) FROM tblLogon")).toInt(), 2);

    // Another attempt in the same window succeeds.
    w->txtUserName->setText(QStringLiteral("ADMIN"));
    w->txtPassword->setText(QStringLiteral("Secret#1"));
    w->LogOn();
    QCOMPARE(rt().CurrentUserType, QStringLiteral("ADMINISTRATOR"));
    QVERIFY(!frmLogOn::exists());
}

void TstLogOn::everyWayOfPressingChecksOnce_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("click") << "click";
    QTest::newRow("Enter on LOG ON") << "enter";
    QTest::newRow("Space on LOG ON") << "space";
    QTest::newRow("Enter in the password") << "password";
}

void TstLogOn::everyWayOfPressingChecksOnce()
{
    QFETCH(QString, way);
    KORVANT_OPEN_SHARED(tmp);
    ScriptedSeams seams;
    frmLogOn* w = openLogOn();

    auto press = [&] {
        if (way == QLatin1String("click")) {
            QTest::mouseClick(w->cmdLogOn, Qt::LeftButton);
        } else if (way == QLatin1String("enter")) {
            w->cmdLogOn->setFocus();
            QTest::keyClick(w->cmdLogOn, Qt::Key_Return);
        } else if (way == QLatin1String("space")) {
            w->cmdLogOn->setFocus();
            QTest::keyClick(w->cmdLogOn, Qt::Key_Space);
        } else {
            w->txtPassword->setFocus();
            QTest::keyClick(w->txtPassword, Qt::Key_Return);
        }
    };

    // A wrong password: one message per press.
    QTest::keyClicks(w->txtUserName, QStringLiteral("admin"));
    QCOMPARE(w->txtUserName->text(), QStringLiteral("ADMIN"));   // typed letters become capitals
    w->txtPassword->setText(QStringLiteral("wrong"));
    press();
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Invalid user name or password")});

    // The right one: logged on, no message.
    seams.clear();
    w->txtUserName->setText(QStringLiteral("ADMIN"));
    w->txtPassword->setText(QStringLiteral("Secret#1"));
    press();
    QCOMPARE(seams.texts(), QStringList());
    QCOMPARE(rt().CurrentUserType, QStringLiteral("ADMINISTRATOR"));
    QVERIFY(!frmLogOn::exists());
    QVERIFY(frmMDIKorvant::instance()->isVisible());
}

void TstLogOn::commonUserGetsRightsAndLabelLock()
{
    KORVANT_OPEN_SHARED(tmp);
    addUser(QStringLiteral("CLERK"), QStringLiteral("clerk"), QStringLiteral("COMMON USER"));
    DbConnection::shared().exec(QStringLiteral("INSERT INTO tblUserRights (USERNAME, Menu) VALUES (?, ?)"),
                                {QStringLiteral("CLERK"), QStringLiteral("mnuUBackUp,mnuPEnterVoucher")});
    ScriptedSeams seams;

    frmLogOn* w = openLogOn();
    w->txtUserName->setText(QStringLiteral("clerk"));
    w->txtPassword->setText(QStringLiteral("clerk"));
    w->LogOn();

    frmMDIKorvant* main = frmMDIKorvant::instance();
    QVERIFY(main->isVisible());
    QVERIFY(!main->item(QStringLiteral("mnuUBackUp"))->isEnabled());
    QVERIFY(!main->item(QStringLiteral("mnuPEnterVoucher"))->isEnabled());
    QVERIFY(main->item(QStringLiteral("mnuUNewUser"))->isEnabled());
    for (const auto& [label, itemName] : main->shortcutLabels())
        QCOMPARE(label->isEnabled(), label == main->lblHelp);
}

void TstLogOn::newerDatabaseEndsBeforeTheMainWindow()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection::shared().exec(QStringLiteral("UPDATE tblConfig SET UpdateStatus = ?"), {QStringLiteral("20200109")});
    ScriptedSeams seams;

    frmLogOn* w = openLogOn();
    w->txtUserName->setText(QStringLiteral("ADMIN"));
    w->txtPassword->setText(QStringLiteral("Secret#1"));
    w->LogOn();

    QCOMPARE(seams.texts(),
             QStringList{QStringLiteral("Your software needs some updates, Please update your software.")});
    QCOMPARE(seams.shown.first().kind, QStringLiteral("information"));
    QCOMPARE(ends_, QList<int>{0});
    QVERIFY(!frmMDIKorvant::instance()->isVisible());
}

void TstLogOn::logOnRemovesLinesOfThisWorkstationsEndedRuns()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    // Two runs that ended without clearing their lines (no run holds their
    // mark): an earlier one on this workstation and a recent one elsewhere.
    const QString now = RunSessions::nowSql(db.engine());
    const QList<QPair<QString, QString>> runs{{QStringLiteral("crashed-here"), RunSessions::workstationKey()},
                                              {QStringLiteral("crashed-elsewhere"), QStringLiteral("OTHER-PC/clerk")}};
    for (const auto& [session, workstation] : runs) {
        db.exec(QStringLiteral("INSERT INTO tblSession (SessionId, Workstation, StartedAt, LastSeen) "
                               "VALUES (?, ?, %1, %1)")
                    .arg(now),
                {session, workstation});
        db.exec(QStringLiteral("INSERT INTO tblPartyBalanceEmpty (SessionId, SrNo, VoucherType, VDate, PartyCode, "
                               "PartyName, DBCR) VALUES (?, 1, 'JV', ?, '19-10-001', 'CASH IN HAND', 'INSERT')"),
                {session, Dates::toDb(QDate(2026, 3, 2))});
    }
    ScriptedSeams seams;

    frmLogOn* w = openLogOn();
    w->txtUserName->setText(QStringLiteral("ADMIN"));
    w->txtPassword->setText(QStringLiteral("Secret#1"));
    w->LogOn();

    QCOMPARE(seams.texts(), QStringList());
    auto lines = [&](const QString& session) {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalanceEmpty WHERE SessionId = ?"), {session})
            .toInt();
    };
    QCOMPARE(lines(QStringLiteral("crashed-here")), 0);
    QCOMPARE(lines(QStringLiteral("crashed-elsewhere")), 1);
    // This run is registered under the key its work lines carry.
    QCOMPARE(db.scalar(QStringLiteral("SELECT UserName FROM tblSession WHERE SessionId = ?"),
                       {RunSessions::currentId()})
                 .toString(),
             QStringLiteral("ADMIN"));
}

void TstLogOn::privacyMasksTheName()
{
    KORVANT_OPEN_SHARED(tmp);
    frmLogOn* w = openLogOn();
    QCOMPARE(w->txtUserName->echoMode(), QLineEdit::Normal);
    QCOMPARE(w->txtPassword->echoMode(), QLineEdit::Password);
    QCOMPARE(Events::of(w->txtUserName)->MaxLength, 50);
    QCOMPARE(Events::of(w->txtPassword)->MaxLength, 50);

    // Masked with "*", whatever the style's own mask character.
    w->txtUserName->setText(QStringLiteral("ADMIN"));
    w->txtPassword->setText(QStringLiteral("Secret#1"));
    QCOMPARE(w->txtPassword->displayText(), QStringLiteral("********"));
    QCOMPARE(w->txtUserName->displayText(), QStringLiteral("ADMIN"));

    QTest::mouseClick(w->chkPrivacy, Qt::LeftButton);
    QVERIFY(w->chkPrivacy->isChecked());
    QCOMPARE(w->txtUserName->echoMode(), QLineEdit::Password);
    QCOMPARE(w->txtUserName->displayText(), QStringLiteral("*****"));
    QCOMPARE(w->txtUserName->font().pointSize(), 10);
    QTest::mouseClick(w->chkPrivacy, Qt::LeftButton);
    QCOMPARE(w->txtUserName->echoMode(), QLineEdit::Normal);
    QCOMPARE(w->txtUserName->font().pointSize(), 8);
}

void TstLogOn::exitEndsTheProgram()
{
    KORVANT_OPEN_SHARED(tmp);
    ScriptedSeams seams;
    frmLogOn* w = openLogOn();
    QCOMPARE(w->windowTitle(), QStringLiteral("Korvant Zerbano"));
    QVERIFY(w->isModal());
    QTest::mouseClick(w->cmdExit, Qt::LeftButton);
    QCOMPARE(ends_, QList<int>{0});
    QCOMPARE(seams.texts(), QStringList());
    QVERIFY(!frmMDIKorvant::exists());
}

QTEST_MAIN(TstLogOn)
#include "tst_logon.moc"
