// Users and their rights on both engines: NEW USER (its checks, the
// administrator-only rule, a name found in any case, a password kept exactly
// as typed), the password change of an administrator and of a common user,
// never to an empty password, UPDATE USER storing the type and opening that
// user's rights and never leaving the users without an administrator, and a
// rights list stored by the rights window and applied at that user's next
// log-on. Two administrators on one user: a rights list or a type changed
// on another workstation since it was loaded is refused, never overwritten,
// also when both save at once. A password holding half of a character is
// refused by the rules and the window, and never matches at a check.

#include "admin/UserAccounts.h"
#include "admin/frmUser.h"
#include "admin/frmUserRights.h"
#include "app/Program.h"
#include "app/frmLogOn.h"
#include "app/frmMDIKorvant.h"
#include "core/data/DbConnection.h"
#include "core/data/Passwords.h"
#include "core/data/Users.h"
#include "core/forms/Events.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "support/GuiSupport.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <atomic>
#include <thread>

namespace {

// This is the connection the windows use; the workstation tests open others next to it.
DbConnection& db()
{
    return DbConnection::shared();
}

// Only a hash of the password is stored, so Users::verify can check it the way a log-on does. Name
// and type go in as given, with none of the rules' checks.
void addUser(const QString& name, const QString& password, const QString& type)
{
    db().exec(QStringLiteral("INSERT INTO tblLogon (UserName, Password, UserType) VALUES (?, ?, ?)"),
              {name, Passwords::hash(password), type});
}

// Every user as "NAME:TYPE", in name order.
QStringList users()
{
    QStringList out;
    for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT UserName, UserType FROM tblLogon ORDER BY UserName")))
        out << r.value(0).toString() + QLatin1Char(':') + r.value(1).toString();
    return out;
}

// Every rights row as "NAME=list", in name order.
QStringList rightsRows()
{
    QStringList out;
    for (const QSqlRecord& r :
         db().rows(QStringLiteral("SELECT USERNAME, Menu FROM tblUserRights ORDER BY USERNAME")))
        out << r.value(0).toString() + QLatin1Char('=') + r.value(1).toString();
    return out;
}

// Delivers the deletes of the unloaded windows and then any other pending events, so the next
// test's instance() calls build new windows.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// These are the stored type strings, which users() shows as ADMINISTRATOR and COMMON USER.
const QString Admin = UserAccounts::Administrator;
const QString Common = UserAccounts::CommonUser;

} // namespace

class TstUsers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    // The end of the program is replaced by a call that does nothing, so a path that would end the
    // program leaves the test runner going.
    void initTestCase() { EndProgramHook() = [](int) {}; }
    void init()
    {
        rt().reset();
        ResetProgramEnding();
    }
    void cleanup()
    {
        if (frmUserRights::exists())
            frmUserRights::instance()->Unload();
        if (frmUser::exists())
            frmUser::instance()->Unload();
        frmLogOn::unload();
        frmMDIKorvant::unload();
        flushDeletes();
    }

    void newUser_data();
    void newUser();
    void passwordChange_data();
    void passwordChange();
    void emptyPasswordRefusedByTheRules();
    void newUserChecksOfTheRule_data();
    void newUserChecksOfTheRule();
    void updateUser_data();
    void updateUser();
    void rightsRoundTrip();
    void rightsFollowTheUserShown();
    void changedOnAnotherWorkstationIsRefused_data();
    void changedOnAnotherWorkstationIsRefused();
    void savesAtOnceAreSettledInTurn_data();
    void savesAtOnceAreSettledInTurn();
    void passwordWithHalfACharacterIsRefused();
};

void TstUsers::newUser_data()
{
    QTest::addColumn<QString>("userType");   // of the user logged on
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("administrator");
    QTest::addColumn<QStringList>("messages");   // of two presses
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QStringList>("usersAfter");

    const QStringList before{"ADMIN:ADMINISTRATOR"};
    // Each row presses NEW USER twice and lists both answers. A refused press gives the same
    // message again, and a created user's second press meets its own duplicate.
    QTest::newRow("name empty") << Admin << "" << "" << true
                                << QStringList{QStringLiteral("User name is missing"), QStringLiteral("User name is missing")}
                                << "txtNewUser" << before;
    QTest::newRow("name missing") << Admin << "   " << "pw" << false
                                  << QStringList{QStringLiteral("User name is missing"), QStringLiteral("User name is missing")}
                                  << "txtNewUser" << before;
    QTest::newRow("password missing") << Admin << "CLERK" << "" << false
                                      << QStringList{QStringLiteral("Password is missing"), QStringLiteral("Password is missing")}
                                      << "txtPassword" << before;
    // "admin" meets ADMIN, so the duplicate check ignores case.
    QTest::newRow("name exists in another case") << Admin << "admin" << "pw" << false
                                                 << QStringList{QStringLiteral("User name already exist, Duplication is not allowed"), QStringLiteral("User name already exist, Duplication is not allowed")}
                                                 << "txtNewUser" << before;
    QTest::newRow("a common user may not") << Common << "BOSS" << "pw" << true
                                           << QStringList{QStringLiteral("Only an administrator can create a new user"), QStringLiteral("Only an administrator can create a new user")}
                                           << "cmdCancel1" << before;
    QTest::newRow("common user, name trimmed, then duplicate")
        << Admin << "  CLERK " << " it's a 'pass' " << false << QStringList{QStringLiteral("Congradulation, new user has created"), QStringLiteral("User name already exist, Duplication is not allowed")}
        << "txtNewUser" << QStringList{"ADMIN:ADMINISTRATOR", "CLERK:COMMON USER"};
    // A password holding SQL-like signs is stored and matched as typed.
    QTest::newRow("administrator") << Admin << "BOSS" << "x;--" << true
                                   << QStringList{QStringLiteral("Congradulation, new user has created"), QStringLiteral("User name already exist, Duplication is not allowed")} << "txtNewUser"
                                   << QStringList{"ADMIN:ADMINISTRATOR", "BOSS:ADMINISTRATOR"};
}

void TstUsers::newUser()
{
    QFETCH(QString, userType);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, administrator);
    QFETCH(QStringList, messages);
    QFETCH(QString, focus);
    QFETCH(QStringList, usersAfter);
    KORVANT_OPEN_SHARED(tmp);
    // The logged-on name stays ADMIN; only the type changes per row, and the administrator-only
    // rule reads that type.
    rt().CurrentUserName = QStringLiteral("ADMIN");
    rt().CurrentUserType = userType;
    ScriptedSeams seams;

    OpenNewUser();
    frmUser* w = frmUser::instance();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->txtNewUser->setText(name);
    w->txtPassword->setText(password);
    (administrator ? w->optAdministrator : w->optCommonUser)->setChecked(true);
    // Focus is moved off the boxes before each press, so the focus found afterwards is the one the
    // press set.
    w->cmdCancel1->setFocus();
    QVERIFY(Events::of(w->cmdNewUser)->activate());
    w->cmdCancel1->setFocus();
    QVERIFY(Events::of(w->cmdNewUser)->activate());

    QCOMPARE(seams.texts(), messages);
    QCOMPARE(users(), usersAfter);
    // The administrator-only refusal is left out of the focus comparison.
    if (messages.first() != QStringLiteral("Only an administrator can create a new user"))
        QCOMPARE(TestSupport::focusName(), focus);
    // Nothing is cleared; a new user's password is the text exactly as typed.
    QCOMPARE(w->txtNewUser->text(), name);
    QCOMPARE(w->txtPassword->text(), password);
    if (messages.first() == QStringLiteral("Congradulation, new user has created")) {
        // verify hands back the stored type on a match; the name is trimmed because the stored
        // name is.
        QCOMPARE(Users::verify(name.trimmed(), password),
                 std::optional<QString>(administrator ? Admin : Common));
        // When the password has outer blanks, its trimmed form must not match, which shows nothing
        // was trimmed before hashing.
        if (password.trimmed() != password)
            QVERIFY(!Users::verify(name.trimmed(), password.trimmed()));
        // The stored value is a hash, not the password.
        const QString stored =
            db().scalar(QStringLiteral("SELECT Password FROM tblLogon WHERE UserName = ?"), {name.trimmed()}).toString();
        // The prefix is that of an Argon2id hash in its PHC string form, so the clear text is not
        // what sits in the column.
        QVERIFY(stored.startsWith(QStringLiteral("$argon2id$")));
    }
}

void TstUsers::passwordChange_data()
{
    QTest::addColumn<QString>("userType");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("message");   // empty: none
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QStringList>("boxesAfter");   // name, old, new, confirm
    QTest::addColumn<QString>("clerkPassword");    // what CLERK's password is afterwards
    QTest::addColumn<QString>("otherPassword");    // and OTHER's

    // The new password holds a quote, a semicolon and a trailing blank, so a row that stores it
    // shows it is kept exactly.
    const QString n = QStringLiteral("n'ew; pw ");
    const QStringList cleared{"", "", "", ""};
    // An administrator's change ignores the old password box. On success all four boxes are
    // cleared, focus stays on the button, and CLERK's password becomes n.
    QTest::newRow("administrator sets another's") << Admin << "ADMIN" << "CLERK" << "ignored" << n << n
                                                  << QStringLiteral("Password has changed successfully") << "cmdChangePassword" << cleared << n
                                                  << "other1";
    // An empty password is refused, whoever sets it for whom: it would be a
    // lock left open.
    const QString passwordMissing = QStringLiteral("Password is missing");
    // An empty new password is refused before the name is looked up. Only the name box is kept
    // here; the old password box is cleared along with the rest.
    QTest::newRow("administrator, empty password") << Admin << "ADMIN" << "CLERK" << "" << "" << ""
                                                   << passwordMissing << "txtNewPassword"
                                                   << QStringList{"CLERK", "", "", ""} << "clerk1" << "other1";
    QTest::newRow("administrator blanks an administrator's") << Admin << "ADMIN" << "ADMIN" << "" << "" << ""
                                                             << passwordMissing << "txtNewPassword"
                                                             << QStringList{"ADMIN", "", "", ""} << "clerk1"
                                                             << "other1";
    // Even with a confirmation typed, the empty new password is what gets reported, and the
    // confirmation box keeps its text.
    QTest::newRow("empty password, confirmation typed") << Admin << "ADMIN" << "OTHER" << "" << "" << n
                                                        << passwordMissing << "txtNewPassword"
                                                        << QStringList{"OTHER", "", "", n} << "clerk1" << "other1";
    QTest::newRow("common user, own empty") << Common << "CLERK" << "CLERK" << "clerk1" << "" << ""
                                            << passwordMissing << "txtNewPassword"
                                            << QStringList{"CLERK", "clerk1", "", ""} << "clerk1" << "other1";
    // An unknown name clears the name and old password boxes, keeps the new ones, and sends focus
    // to the name.
    QTest::newRow("administrator, unknown name") << Admin << "ADMIN" << "NOBODY" << "x" << n << n
                                                 << QStringLiteral("User name or old password is incorrect") << "txtUserName"
                                                 << QStringList{"", "", n, n} << "clerk1" << "other1";
    // A name that is blank once trimmed is left in its box as typed, and nothing is cleared.
    QTest::newRow("name missing") << Admin << "ADMIN" << "  " << "x" << n << n << QStringLiteral("User name is missing")
                                  << "txtUserName" << QStringList{"  ", "x", n, n} << "clerk1" << "other1";
    // A mismatch clears only the two new password boxes, with focus on the first, and CLERK keeps
    // clerk1.
    QTest::newRow("confirmation differs") << Common << "CLERK" << "CLERK" << "clerk1" << n << n + "x"
                                          << QStringLiteral("The password you type do not match") << "txtNewPassword"
                                          << QStringList{"CLERK", "clerk1", "", ""} << "clerk1" << "other1";
    QTest::newRow("common user, own") << Common << "CLERK" << "CLERK" << "clerk1" << n << n << QStringLiteral("Password has changed successfully")
                                      << "cmdChangePassword" << cleared << n << "other1";
    // The old password differs from clerk1 only by one capital, so the check is case-sensitive.
    // The name is his own, so focus goes to the old password box.
    QTest::newRow("common user, wrong old") << Common << "CLERK" << "CLERK" << "Clerk1" << n << n
                                            << QStringLiteral("User name or old password is incorrect") << "txtOldPassword"
                                            << QStringList{"", "", n, n} << "clerk1" << "other1";
    // A common user cannot change another's password even with that user's right old password;
    // focus goes to the name box as for an unknown name.
    QTest::newRow("common user, another's with his old") << Common << "CLERK" << "OTHER" << "other1" << n << n
                                                         << QStringLiteral("User name or old password is incorrect") << "txtUserName"
                                                         << QStringList{"", "", n, n} << "clerk1" << "other1";
    // A logged-on name with no stored row is refused like a wrong old password.
    QTest::newRow("common user whose row is gone") << Common << "GHOST" << "GHOST" << "" << n << n
                                                   << QStringLiteral("User name or old password is incorrect") << "txtOldPassword"
                                                   << QStringList{"", "", n, n} << "clerk1" << "other1";
    // A type that is neither of the two shows no message, clears nothing and changes no password.
    QTest::newRow("any other type does nothing") << "" << "CLERK" << "CLERK" << "clerk1" << n << n << ""
                                                 << "cmdChangePassword" << QStringList{"CLERK", "clerk1", n, n}
                                                 << "clerk1" << "other1";
}

void TstUsers::passwordChange()
{
    QFETCH(QString, userType);
    QFETCH(QString, current);
    QFETCH(QString, name);
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirm);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QStringList, boxesAfter);
    QFETCH(QString, clerkPassword);
    QFETCH(QString, otherPassword);
    KORVANT_OPEN_SHARED(tmp);
    addUser(QStringLiteral("CLERK"), QStringLiteral("clerk1"), Common);
    addUser(QStringLiteral("OTHER"), QStringLiteral("other1"), Common);
    rt().CurrentUserName = current;
    rt().CurrentUserType = userType;
    ScriptedSeams seams;

    OpenChangePassword();
    frmUser* w = frmUser::instance();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Opening for a password change shows only the change frame, so the new-user boxes cannot be
    // pressed here.
    QVERIFY(w->FrameChangePassword->isVisible());
    QVERIFY(!w->FrameNewUser->isVisible());
    w->txtUserName->setText(name);
    w->txtOldPassword->setText(oldPassword);
    w->txtNewPassword->setText(newPassword);
    w->txtConfirmPassword->setText(confirm);
    w->cmdChangePassword->setFocus();
    QVERIFY(Events::of(w->cmdChangePassword)->activate());

    QCOMPARE(seams.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(TestSupport::focusName(), focus);
    QCOMPARE((QStringList{w->txtUserName->text(), w->txtOldPassword->text(), w->txtNewPassword->text(),
                          w->txtConfirmPassword->text()}),
             boxesAfter);
    // Every password is checked after every row, so a row may change only the one it names. ADMIN
    // keeps Secret#1 even where his own was blanked.
    QVERIFY(Users::verify(QStringLiteral("CLERK"), clerkPassword));
    QVERIFY(Users::verify(QStringLiteral("OTHER"), otherPassword));
    QVERIFY(Users::verify(QStringLiteral("ADMIN"), QStringLiteral("Secret#1")));
    QCOMPARE(users().size(), 3);
}

// Whatever calls them, the rules never store an empty password.
void TstUsers::emptyPasswordRefusedByTheRules()
{
    KORVANT_OPEN_SHARED(tmp);
    addUser(QStringLiteral("CLERK"), QStringLiteral("clerk1"), Common);
    // Called directly, without the window, both rules give PasswordMissing and store nothing.
    // CLERK's old password still matches, and an empty one does not.
    QCOMPARE(UserAccounts::CreateUser(QStringLiteral("NEW"), QString(), Common),
             UserAccounts::NewUserResult::PasswordMissing);
    QCOMPARE(UserAccounts::SetPassword(QStringLiteral("CLERK"), QString()), UserAccounts::PasswordResult::PasswordMissing);
    QCOMPARE(users(), (QStringList{"ADMIN:ADMINISTRATOR", "CLERK:COMMON USER"}));
    QVERIFY(Users::verify(QStringLiteral("CLERK"), QStringLiteral("clerk1")));
    QVERIFY(!Users::verify(QStringLiteral("CLERK"), QString()));
}

// The checks of NEW USER are the rule's, so whatever calls it meets them, in
// the window's words: a name blank once trimmed, then the password, then a
// type other than the window's two.
void TstUsers::newUserChecksOfTheRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("message");   // empty: created
    QTest::addColumn<QStringList>("usersAfter");

    const QStringList before{"ADMIN:ADMINISTRATOR"};
    const QString nameMissing = QStringLiteral("User name is missing");
    const QString wrongType = QStringLiteral("Wrong user type, please choose COMMON USER or ADMINISTRATOR");
    QTest::newRow("empty name") << "" << "pw" << Common << nameMissing << before;
    QTest::newRow("blank name") << "   " << "pw" << Admin << nameMissing << before;
    QTest::newRow("a tab and a blank") << "\t " << "pw" << Common << nameMissing << before;
    // Nothing passes, yet only the name is reported: the checks stop at the first failing one.
    QTest::newRow("name before the password") << " " << "" << "" << nameMissing << before;
    // Both password and type are wrong here, and the password is reported.
    QTest::newRow("password before the type") << "CLERK" << "" << "SUPERVISOR"
                                              << QStringLiteral("Password is missing") << before;
    QTest::newRow("another type") << "CLERK" << "pw" << "SUPERVISOR" << wrongType << before;
    QTest::newRow("no type") << "CLERK" << "pw" << "" << wrongType << before;
    // The type is compared exactly, so small letters or a trailing blank count as another type.
    QTest::newRow("a type in small letters") << "CLERK" << "pw" << "administrator" << wrongType << before;
    QTest::newRow("a type with a blank") << "CLERK" << "pw" << "COMMON USER " << wrongType << before;
    // admin already exists, but the wrong type is reported first, so the duplicate check comes
    // after the type.
    QTest::newRow("type before the duplicate") << "admin" << "pw" << "GUEST" << wrongType << before;
    QTest::newRow("duplicate") << "admin" << "pw" << Common
                               << QStringLiteral("User name already exist, Duplication is not allowed") << before;
    QTest::newRow("name stored trimmed") << "  CLERK " << "pw" << Common << ""
                                         << QStringList{"ADMIN:ADMINISTRATOR", "CLERK:COMMON USER"};
    QTest::newRow("administrator") << "BOSS" << "pw" << Admin << ""
                                   << QStringList{"ADMIN:ADMINISTRATOR", "BOSS:ADMINISTRATOR"};

    // No user is made that the window's name box could not have made: it
    // takes the letters A to Z (small ones in capitals) and the six signs
    // between Z and a, at most 15 of them.
    QTest::newRow("small letters kept in capitals") << "clerk" << "pw" << Common << ""
                                                    << QStringList{"ADMIN:ADMINISTRATOR", "CLERK:COMMON USER"};
    QTest::newRow("the six signs, 15 characters") << "A[\\]^_`BCDEFGHI" << "pw" << Common << ""
                                                  << QStringList{"A[\\]^_`BCDEFGHI:COMMON USER", "ADMIN:ADMINISTRATOR"};
    const QString unusable = QStringLiteral("User name may hold only the letters A to Z and the signs [ \\ ] ^ _ `");
    const QString tooLong = QStringLiteral("User name is too long, at most 15 characters are allowed");
    // Each of these names holds something the name box would not take: a control character, an
    // invisible or direction character, a digit, a blank inside, or a letter outside A to Z. All
    // get the same message and store nothing.
    const struct {
        const char* row;
        QString name;
    } refused[] = {
        {"U+0001", QStringLiteral("\u0001CLERK")},
        {"a line break inside", QStringLiteral("CL\nERK")},
        {"ESC", QStringLiteral("\x1b[31mCLERK")},
        {"DEL", QStringLiteral("CLERK\x7f")},
        {"U+0085", QStringLiteral("CL\u0085ERK")},
        {"a zero-width space reading as ADMIN", QStringLiteral("AD\u200bMIN")},
        {"a right-to-left override", QStringLiteral("\u202eNIMDA")},
        {"a digit", QStringLiteral("CLERK1")},
        {"a blank inside", QStringLiteral("CL ERK")},
        {"a letter outside A to Z", QStringLiteral("\u00c7A\u011e")},
        {"a letter outside the basic plane", QStringLiteral("CLERK\U0001D400")},
    };
    for (const auto& r : refused)
        QTest::newRow(r.row) << r.name << "pw" << Common << unusable << before;
    // CLERK1 with no password and no type gets the character message, so the characters are
    // checked before the password.
    QTest::newRow("the name before the password") << "CLERK1" << "" << "" << unusable << before;
    // Sixteen characters is one past the limit. Ten thousand letters give the same too-long
    // message, not some other failure.
    QTest::newRow("16 characters") << "ABCDEFGHIJKLMNOP" << "pw" << Admin << tooLong << before;
    QTest::newRow("10,000 characters") << QString(10000, u'A') << "pw" << Admin << tooLong << before;
}

void TstUsers::newUserChecksOfTheRule()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, type);
    QFETCH(QString, message);
    QFETCH(QStringList, usersAfter);
    KORVANT_OPEN_SHARED(tmp);

    // The rule is called with no window open; NewUserText gives the window's words for the result,
    // and an empty text for Created.
    const UserAccounts::NewUserResult result = UserAccounts::CreateUser(name, password, type);
    QCOMPARE(UserAccounts::NewUserText(result), message);
    QCOMPARE(result == UserAccounts::NewUserResult::Created, message.isEmpty());
    QCOMPARE(users(), usersAfter);
    // No transaction may be left open, whichever way the rule ended.
    QCOMPARE(db().transactionDepth(), 0);
}

void TstUsers::updateUser_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("administrator");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("usersAfter");
    QTest::addColumn<QString>("rightsShownFor");   // empty: the rights window stays closed
    QTest::addColumn<QString>("boxAfter");

    // The typed name is trimmed and found whatever its case, and the rights window opens for the
    // stored name CLERK.
    QTest::newRow("common user becomes administrator, typed in lower case")
        << " clerk" << true << QStringList{QStringLiteral("User has updated successfully")}
        << QStringList{"ADMIN:ADMINISTRATOR", "CLERK:ADMINISTRATOR"} << "CLERK" << "";
    QTest::newRow("common stays common") << "CLERK" << false << QStringList{QStringLiteral("User has updated successfully")}
                                         << QStringList{"ADMIN:ADMINISTRATOR", "CLERK:COMMON USER"} << "CLERK"
                                         << "";
    QTest::newRow("unknown user") << "NOBODY" << true << QStringList{QStringLiteral("Invalid user name or password")}
                                  << QStringList{"ADMIN:ADMINISTRATOR", "CLERK:COMMON USER"} << "" << "";
    QTest::newRow("empty name") << "" << true << QStringList{QStringLiteral("Invalid user name or password")}
                                << QStringList{"ADMIN:ADMINISTRATOR", "CLERK:COMMON USER"} << "" << "";
    // The only administrator cannot be made common. His name stays in the box and the rights
    // window does not open.
    QTest::newRow("the only administrator stays one") << "ADMIN" << false << QStringList{QStringLiteral("This is the only administrator, so the user cannot become a common user")}
                                                      << QStringList{"ADMIN:ADMINISTRATOR", "CLERK:COMMON USER"}
                                                      << "" << "ADMIN";
}

void TstUsers::updateUser()
{
    QFETCH(QString, typed);
    QFETCH(bool, administrator);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, usersAfter);
    QFETCH(QString, rightsShownFor);
    QFETCH(QString, boxAfter);
    KORVANT_OPEN_SHARED(tmp);
    addUser(QStringLiteral("CLERK"), QStringLiteral("clerk1"), Common);
    // A rights row lists what is withheld, so mnuUBackUp shows unchecked and boxes outside the
    // list, such as mnuAccount, show checked.
    db().exec(QStringLiteral("INSERT INTO tblUserRights (USERNAME, Menu) VALUES (?, ?)"),
              {QStringLiteral("CLERK"), QStringLiteral("mnuUBackUp")});
    rt().CurrentUserName = QStringLiteral("ADMIN");
    rt().CurrentUserType = Admin;
    ScriptedSeams seams;

    // The window is prepared for UPDATE USER with focus on the name box.
    frmUser::PresetUpdateUser();
    frmUser* w = frmUser::instance();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(TestSupport::focusName(), QStringLiteral("txtNewUser"));
    w->txtNewUser->setText(typed);
    (administrator ? w->optAdministrator : w->optCommonUser)->setChecked(true);
    QVERIFY(Events::of(w->cmdUpdateUser)->activate());

    QCOMPARE(seams.texts(), messages);
    QCOMPARE(users(), usersAfter);
    QCOMPARE(w->txtNewUser->text(), boxAfter);
    QCOMPARE(frmUserRights::exists(), !rightsShownFor.isEmpty());
    if (!rightsShownFor.isEmpty()) {
        frmUserRights* r = frmUserRights::instance();
        QVERIFY(r->isVisible());
        // The rights are those of the user as stored.
        QCOMPARE(rt().RightsUserName, rightsShownFor);
        QVERIFY(!r->box(QStringLiteral("mnuUBackUp"))->isChecked());
        QVERIFY(r->box(QStringLiteral("mnuAccount"))->isChecked());
    } else {
        QCOMPARE(TestSupport::focusName(), QStringLiteral("txtNewUser"));
    }

    // With a second administrator the first may become a common user.
    if (messages.first() == QStringLiteral("This is the only administrator, so the user cannot become a common user")) {
        // A second administrator lets the same window, still holding ADMIN, store him as a common
        // user on the next press.
        addUser(QStringLiteral("BOSS"), QStringLiteral("b"), Admin);
        seams.clear();
        QVERIFY(Events::of(w->cmdUpdateUser)->activate());
        QCOMPARE(seams.texts(), QStringList{QStringLiteral("User has updated successfully")});
        QCOMPARE(users(), (QStringList{"ADMIN:COMMON USER", "BOSS:ADMINISTRATOR", "CLERK:COMMON USER"}));
    }
}

void TstUsers::rightsRoundTrip()
{
    KORVANT_OPEN_SHARED(tmp);
    addUser(QStringLiteral("CLERK"), QStringLiteral("clerk1"), Common);
    // A name that matches no box is dropped by the next UPDATE.
    db().exec(QStringLiteral("INSERT INTO tblUserRights (USERNAME, Menu) VALUES (?, ?)"),
              {QStringLiteral("CLERK"), QStringLiteral("mnuGone,mnuHotel")});
    ScriptedSeams seams;

    OpenUserRights(QStringLiteral("CLERK"));
    frmUserRights* r = frmUserRights::instance();
    QVERIFY(QTest::qWaitForWindowActive(r));
    QVERIFY(!r->box(QStringLiteral("mnuHotel"))->isChecked());
    // The stored list is the unchecked boxes: UBackUp and Account after this. mnuGone matches no
    // box and is dropped, and Hotel is no longer withheld.
    r->box(QStringLiteral("mnuHotel"))->setChecked(true);
    r->box(QStringLiteral("mnuAccount"))->setChecked(false);
    r->box(QStringLiteral("mnuUBackUp"))->setChecked(false);
    QVERIFY(Events::of(r->cmdUpdateUser)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("User rights updated")});
    // In control order: the UTILITIES frame before the ACCOUNTS frames.
    QCOMPARE(rightsRows(), QStringList{"CLERK=mnuUBackUp,mnuAccount"});
    // Saving leaves the rights window open.
    QVERIFY(r->isVisible());

    // The user's next log-on applies them.
    frmLogOn* logOn = frmLogOn::instance();
    // The log-on name is typed in small letters and still finds CLERK.
    logOn->txtUserName->setText(QStringLiteral("clerk"));
    logOn->txtPassword->setText(QStringLiteral("clerk1"));
    logOn->LogOn();
    frmMDIKorvant* main = frmMDIKorvant::instance();
    QVERIFY(main->isVisible());
    // The withheld backup item and mnuPPartyInfo are expected out of reach, while the hotel item
    // and NEW USER stay reachable.
    QVERIFY(!main->isItemReachable(QStringLiteral("mnuUBackUp")));
    QVERIFY(!main->isItemReachable(QStringLiteral("mnuPPartyInfo")));
    QVERIFY(main->isItemReachable(QStringLiteral("mnuEnterHotelDetail")));
    QVERIFY(main->isItemReachable(QStringLiteral("mnuUNewUser")));

    // Every box checked stores an empty list, which withholds nothing.
    for (QCheckBox* c : r->boxes)
        c->setChecked(true);
    seams.clear();
    QVERIFY(Events::of(r->cmdUpdateUser)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("User rights updated")});
    QCOMPARE(rightsRows(), QStringList{"CLERK="});
}

void TstUsers::rightsFollowTheUserShown()
{
    // The rights window open for one user and shown again for another shows
    // and stores the second user's rights, never the first one's boxes.
    KORVANT_OPEN_SHARED(tmp);
    addUser(QStringLiteral("CLERK"), QStringLiteral("clerk1"), Common);
    addUser(QStringLiteral("OTHER"), QStringLiteral("other1"), Common);
    db().exec(QStringLiteral("INSERT INTO tblUserRights (USERNAME, Menu) VALUES (?, ?)"),
              {QStringLiteral("CLERK"), QStringLiteral("mnuAccount")});
    // Only the type is set here; the logged-on name is not needed for the update.
    rt().CurrentUserType = Admin;
    ScriptedSeams seams;

    frmUser::PresetUpdateUser();
    frmUser* w = frmUser::instance();
    w->txtNewUser->setText(QStringLiteral("CLERK"));
    QVERIFY(Events::of(w->cmdUpdateUser)->activate());
    frmUserRights* r = frmUserRights::instance();
    // CLERK's row withholds mnuAccount, so its box starts unchecked.
    QVERIFY(!r->box(QStringLiteral("mnuAccount"))->isChecked());
    // The same window is shown again for OTHER, typed in small letters. With no row for him every
    // box is checked, and unchecking mnuAlert stores his row alone.
    w->txtNewUser->setText(QStringLiteral("other"));
    QVERIFY(Events::of(w->cmdUpdateUser)->activate());
    QCOMPARE(frmUserRights::instance(), r);
    QVERIFY(r->box(QStringLiteral("mnuAccount"))->isChecked());
    r->box(QStringLiteral("mnuAlert"))->setChecked(false);
    QVERIFY(Events::of(r->cmdUpdateUser)->activate());
    QCOMPARE(rightsRows(), (QStringList{"CLERK=mnuAccount", "OTHER=mnuAlert"}));
}

void TstUsers::changedOnAnotherWorkstationIsRefused_data()
{
    // Both cases are needed: a change must be caught when the user had no rights row when loaded,
    // and when he had one.
    QTest::addColumn<QString>("rightsBefore");   // "-": no row
    QTest::newRow("user without a rights row") << "-";
    QTest::newRow("user with a rights row") << "mnuHotel";
}

// A loads the user in the window, B (another workstation) changes him and
// saves, A saves: A is refused, B's change stays, and A's next save, made
// over what B stored, goes through.
void TstUsers::changedOnAnotherWorkstationIsRefused()
{
    QFETCH(QString, rightsBefore);
    KORVANT_OPEN_SHARED(tmp);
    addUser(QStringLiteral("CLERK"), QStringLiteral("clerk1"), Common);
    addUser(QStringLiteral("BOSS"), QStringLiteral("boss1"), Admin);
    if (rightsBefore != QLatin1String("-"))
        db().exec(QStringLiteral("INSERT INTO tblUserRights (USERNAME, Menu) VALUES (?, ?)"),
                  {QStringLiteral("CLERK"), rightsBefore});
    rt().CurrentUserName = QStringLiteral("ADMIN");
    rt().CurrentUserType = Admin;
    // b is a second connection to the same database and stands for another workstation; calls
    // given b run over it.
    DbConnection b(QStringLiteral("workstation-b"));
    QVERIFY(tmp.open(b));
    ScriptedSeams seams;

    // The rights: B withholds JOURNAL VOUCHER while A's window shows the list.
    OpenUserRights(QStringLiteral("CLERK"));
    frmUserRights* r = frmUserRights::instance();
    QVERIFY(QTest::qWaitForWindowActive(r));
    // B passes the list it has just read, so its save matches what is stored and goes through.
    QCOMPARE(UserAccounts::StoreRights(QStringLiteral("CLERK"), {QStringLiteral("mnuPJournalVoucher")},
                                       UserAccounts::RightsOf(QStringLiteral("CLERK"), b), b),
             UserAccounts::RightsResult::Stored);
    r->box(QStringLiteral("mnuUBackUp"))->setChecked(false);
    // A's save carries the list loaded when the window opened, which B has replaced, so it is
    // refused and nothing is written.
    QVERIFY(Events::of(r->cmdUpdateUser)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("The rights of this user have been changed on another "
                                                       "workstation, nothing is saved. They are shown again as "
                                                       "stored, please make your changes again")});
    QCOMPARE(rightsRows(), QStringList{"CLERK=mnuPJournalVoucher"});
    // The boxes show B's list; A makes his change again over it.
    QVERIFY(!r->box(QStringLiteral("mnuPJournalVoucher"))->isChecked());
    // After the refusal the boxes are reloaded from B's list, so A's unchecking of the backup item
    // is undone and must be made again.
    QVERIFY(r->box(QStringLiteral("mnuUBackUp"))->isChecked());
    QVERIFY(r->box(QStringLiteral("mnuHotel"))->isChecked());
    r->box(QStringLiteral("mnuUBackUp"))->setChecked(false);
    seams.clear();
    QVERIFY(Events::of(r->cmdUpdateUser)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("User rights updated")});
    // The new list is written in control order, so UBackUp comes before PJournalVoucher.
    QCOMPARE(rightsRows(), QStringList{"CLERK=mnuUBackUp,mnuPJournalVoucher"});
    // A's own save is what the window loaded now: a second save goes through.
    r->box(QStringLiteral("mnuAlert"))->setChecked(false);
    seams.clear();
    QVERIFY(Events::of(r->cmdUpdateUser)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("User rights updated")});
    // The window now holds the list it stored itself, so the next save matches and goes through.
    QCOMPARE(rightsRows(), QStringList{"CLERK=mnuAlert,mnuUBackUp,mnuPJournalVoucher"});
    r->Unload();

    // The type: A names CLERK and leaves the name box, B makes him an
    // administrator, A makes him a common user.
    frmUser::PresetUpdateUser();
    frmUser* w = frmUser::instance();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Focus moves into the name box and out to the option, so leaving the box loads the user's
    // state as it is at that moment.
    const auto nameUser = [w] {
        w->txtNewUser->setFocus();
        w->txtNewUser->setText(QStringLiteral("CLERK"));
        w->optCommonUser->setFocus();
        w->optCommonUser->setChecked(true);
    };
    nameUser();
    // The third argument is the type as loaded: B changes CLERK from common to administrator over
    // the state it expects.
    QCOMPARE(UserAccounts::ChangeUserType(QStringLiteral("CLERK"), Admin, Common, b).result,
             UserAccounts::TypeChangeResult::Updated);
    seams.clear();
    QVERIFY(Events::of(w->cmdUpdateUser)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("This user has been changed on another workstation, nothing "
                                                       "is saved. Please type the user name again")});
    QCOMPARE(users(), (QStringList{"ADMIN:ADMINISTRATOR", "BOSS:ADMINISTRATOR", "CLERK:ADMINISTRATOR"}));
    // The refusal empties the name box and puts focus back on it. No rights window opens, so A
    // must name the user again to reload him.
    QCOMPARE(w->txtNewUser->text(), QString());
    QCOMPARE(TestSupport::focusName(), QStringLiteral("txtNewUser"));
    QVERIFY(!frmUserRights::exists());
    // Named again, the user is loaded as he is now.
    nameUser();
    seams.clear();
    QVERIFY(Events::of(w->cmdUpdateUser)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("User has updated successfully")});
    QCOMPARE(users(), (QStringList{"ADMIN:ADMINISTRATOR", "BOSS:ADMINISTRATOR", "CLERK:COMMON USER"}));

    // A user loaded as missing and created meanwhile is refused too.
    frmUser::PresetUpdateUser();
    // GUEST is loaded as missing when focus leaves the box; B then creates him as an
    // administrator.
    w->txtNewUser->setFocus();
    w->txtNewUser->setText(QStringLiteral("GUEST"));
    w->optCommonUser->setFocus();
    b.exec(QStringLiteral("INSERT INTO tblLogon (UserName, Password, UserType) VALUES (?, ?, ?)"),
           {QStringLiteral("GUEST"), Passwords::hash(QStringLiteral("guest1")), Admin});
    seams.clear();
    QVERIFY(Events::of(w->cmdUpdateUser)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("This user has been changed on another workstation, nothing "
                                                       "is saved. Please type the user name again")});
    QVERIFY(users().contains(QStringLiteral("GUEST:ADMINISTRATOR")));
}

void TstUsers::savesAtOnceAreSettledInTurn_data()
{
    QTest::addColumn<bool>("rights");   // else the type
    QTest::newRow("rights") << true;
    QTest::newRow("type") << false;
}

// Two workstations save over the same loaded state at once: the first holds
// its write open, the second waits for it, then meets what it stored and is
// refused.
void TstUsers::savesAtOnceAreSettledInTurn()
{
    QFETCH(bool, rights);
    KORVANT_OPEN_SHARED(tmp);
    addUser(QStringLiteral("CLERK"), QStringLiteral("clerk1"), Common);
    db().exec(QStringLiteral("INSERT INTO tblUserRights (USERNAME, Menu) VALUES (?, ?)"),
              {QStringLiteral("CLERK"), QStringLiteral("mnuHotel")});
    // The loaded list is read once and given to both saves, so both claim the same starting state.
    const std::optional<QStringList> loadedList = UserAccounts::RightsOf(QStringLiteral("CLERK"));
    // LockWaits watches the connections handed to it and reports, through someoneWaits, when one
    // is kept waiting.
    TestSupport::LockWaits waits(tmp);
    std::atomic<bool> done = false;
    bool refused = false;
    QString error;
    std::thread second;
    bool waited = false;
    {
        // The first save runs inside a transaction held open until commit, so its write stays
        // uncommitted while the second starts.
        DbTransaction first(db(), true);
        if (rights)
            QCOMPARE(UserAccounts::StoreRights(QStringLiteral("CLERK"), {QStringLiteral("mnuPJournalVoucher")},
                                               loadedList),
                     UserAccounts::RightsResult::Stored);
        else
            QCOMPARE(UserAccounts::ChangeUserType(QStringLiteral("CLERK"), Admin, Common).result,
                     UserAccounts::TypeChangeResult::Updated);
        // The second save runs on its own thread with its own connection, because a Qt SQL
        // connection may only be used in the thread that created it.
        second = std::thread([&] {
            DbConnection conn(QStringLiteral("second"));
            if (tmp.open(conn, &error)) {
                waits.watch(conn);
                try {
                    if (rights)
                        refused = UserAccounts::StoreRights(QStringLiteral("CLERK"), {QStringLiteral("mnuUBackUp")},
                                                            loadedList, conn)
                                  == UserAccounts::RightsResult::ChangedElsewhere;
                    else
                        refused = UserAccounts::ChangeUserType(QStringLiteral("CLERK"), Common, Common, conn).result
                                  == UserAccounts::TypeChangeResult::ChangedElsewhere;
                } catch (const DbError& e) {
                    // A database error, such as the wait running out, is kept and must be empty
                    // afterwards.
                    error = e.message();
                }
            }
            done = true;
        });
        // This waits up to ten seconds for the second save to block. waited is true only if it
        // blocked before finishing, and the commit then lets it through.
        waited = QTest::qWaitFor([&] { return waits.someoneWaits() || done; }, 10000) && !done;
        first.commit();
    }
    // The thread is joined before any check, since refused and error are written through the
    // references it captured.
    second.join();
    QVERIFY2(waited, "the second save did not wait for the first");
    QCOMPARE(error, QString());
    QVERIFY(refused);
    // The first save's result stays: its list for rights, or ADMINISTRATOR for the type, and the
    // second changed nothing.
    QCOMPARE(rightsRows(), QStringList{rights ? "CLERK=mnuPJournalVoucher" : "CLERK=mnuHotel"});
    QCOMPARE(users(), (QStringList{"ADMIN:ADMINISTRATOR", rights ? "CLERK:COMMON USER" : "CLERK:ADMINISTRATOR"}));
}

// Half of a character (a lone UTF-16 surrogate, as a paste can bring) has no
// exact bytes: hashed, any other half would open the lock.
void TstUsers::passwordWithHalfACharacterIsRefused()
{
    KORVANT_OPEN_SHARED(tmp);
    addUser(QStringLiteral("CLERK"), QStringLiteral("clerk1"), Common);
    // 0xD800 is a high surrogate and 0xDC00 a low one; each stands alone, with no partner to make
    // a character.
    const QString half = QStringLiteral("pass") + QChar(0xD800) + QStringLiteral("word");
    const QString otherHalf = QStringLiteral("pass") + QChar(0xDC00) + QStringLiteral("word");
    // What a half turns into on its way to bytes.
    const QString asBytesHaveIt = QStringLiteral("pass?word");

    // The rules.
    QCOMPARE(UserAccounts::CreateUser(QStringLiteral("NEW"), half, Common),
             UserAccounts::NewUserResult::PasswordUnusable);
    QCOMPARE(UserAccounts::SetPassword(QStringLiteral("CLERK"), half), UserAccounts::PasswordResult::PasswordUnusable);
    QCOMPARE(users(), (QStringList{"ADMIN:ADMINISTRATOR", "CLERK:COMMON USER"}));
    QVERIFY(Users::verify(QStringLiteral("CLERK"), QStringLiteral("clerk1")));
    // Hashing itself refuses the half by throwing std::invalid_argument, so no caller can store
    // one by going around the rules.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Passwords::hash(half));
    // A check never takes a half for what the stored hash was made of.
    const QString stored = Passwords::hash(asBytesHaveIt);
    // The hash of pass?word matches only that text; neither half is turned into ? before the
    // check.
    QVERIFY(Passwords::verify(stored, asBytesHaveIt));
    QVERIFY(!Passwords::verify(stored, half));
    QVERIFY(!Passwords::verify(stored, otherHalf));

    // The windows: NEW USER and CHANGE PASSWORD say so and store nothing.
    rt().CurrentUserName = QStringLiteral("ADMIN");
    rt().CurrentUserType = Admin;
    ScriptedSeams seams;
    OpenNewUser();
    frmUser* w = frmUser::instance();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->txtNewUser->setText(QStringLiteral("NEW"));
    // The logged-on user is an administrator, so only the name, the password and the type matter
    // here.
    w->txtPassword->setText(half);
    QVERIFY(Events::of(w->cmdNewUser)->activate());
    const QString refused = QStringLiteral("Password holds half of a character (a lone UTF-16 surrogate), please "
                                           "type it again");
    QCOMPARE(seams.texts(), QStringList{refused});
    QCOMPARE(TestSupport::focusName(), QStringLiteral("txtPassword"));
    // The refused password box is emptied and focused, so the half is not typed over.
    QCOMPARE(w->txtPassword->text(), QString());
    QCOMPARE(users(), (QStringList{"ADMIN:ADMINISTRATOR", "CLERK:COMMON USER"}));

    OpenChangePassword();
    // No old password is typed; as the administrator changes the password, the half is what gets
    // reported.
    w->txtUserName->setText(QStringLiteral("CLERK"));
    w->txtNewPassword->setText(half);
    w->txtConfirmPassword->setText(half);
    seams.clear();
    QVERIFY(Events::of(w->cmdChangePassword)->activate());
    QCOMPARE(seams.texts(), QStringList{refused});
    QCOMPARE(TestSupport::focusName(), QStringLiteral("txtNewPassword"));
    QCOMPARE(w->txtNewPassword->text(), QString());
    QCOMPARE(w->txtConfirmPassword->text(), QString());
    QCOMPARE(w->txtUserName->text(), QStringLiteral("CLERK"));
    QVERIFY(Users::verify(QStringLiteral("CLERK"), QStringLiteral("clerk1")));
    // The stored password is unchanged, and the other half does not match it either.
    QVERIFY(!Users::verify(QStringLiteral("CLERK"), otherHalf));
}

QTEST_MAIN(TstUsers)
#include "tst_users.moc"
