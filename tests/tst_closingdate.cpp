// The identification window before the four risky items and the
// closing-date window it opens, on both engines: who passes which button,
// what each item presets, the closing-date save and the configuration's
// checks.

#include "accounts/frmOpeningBalance.h"
#include "admin/ClosingDate.h"
#include "admin/frmClosingDate.h"
#include "admin/frmIdentification.h"
#include "admin/frmUser.h"
#include "core/data/DateRules.h"
#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/data/Passwords.h"
#include "core/forms/Events.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "support/GuiSupport.h"
#include "support/ServiceSupport.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace ServiceFixture;

namespace {

// Mixed case with a quote mark: the data rows expect its upper-cased copy to fail, so the stored
// password is compared with its case kept. It reaches the table only as a bound value in addClerk.
const QString ClerkPassword = QStringLiteral("Clerk pass'1");

// Every helper and check here goes through this one shared connection, so rows written by addClerk
// or storeClosingDate are the ones the windows and configRow read back.
DbConnection& db()
{
    return DbConnection::shared();
}

// A common user stored in mixed case.
void addClerk()
{
    // The hash goes in as a bound value, not the plain password. The name is stored as "Clerk",
    // while the key filter types "CLERK", so the rows expecting a pass show that the lookup
    // ignores the name's case.
    db().exec(QStringLiteral("INSERT INTO tblLogon (UserName, Password, UserType) VALUES ('Clerk', ?, 'COMMON USER')"),
              {Passwords::hash(ClerkPassword)});
}

// Each risky item has its own OK button on the identification window. The switch covers all four
// items; nullptr comes back only for a value outside them.
QPushButton* okButton(frmIdentification* w, RiskyItem item)
{
    switch (item) {
    case RiskyItem::ModifyBalance: return w->cmdBalanceOkay;
    case RiskyItem::ClosingDate: return w->cmdClosingOkay;
    case RiskyItem::EndYearProcessing: return w->cmdEndYearProcessing;
    case RiskyItem::UpdateUser: return w->cmdUpdateUserOkay;
    }
    return nullptr;
}

// Opens the identification window for the item and fills both boxes. It returns nullptr if the
// window never becomes active, which the caller's QVERIFY turns into a failure. It can be called
// again while the window is open, as presets does.
frmIdentification* identify(RiskyItem item, const QString& name, const QString& password)
{
    OpenIdentification(item);
    frmIdentification* w = frmIdentification::instance();
    if (!QTest::qWaitForWindowActive(w))
        return nullptr;
    // The window keeps typed text when it is retargeted, so without this a second call would add
    // the name after the one already there.
    w->txtUserName->clear();
    // Typed, so the name box's key filter sees every character.
    w->txtUserName->setFocus();
    // Sent as keys rather than set with setText, so the filter upper-cases "clerk" to "CLERK"; the
    // test checks this straight afterwards with name.toUpper().
    Events::of(w->txtUserName)->typeText(name);
    w->txtPassword->setText(password);
    return w;
}

// Runs the deletions left by Unload first, then the remaining queued events, so a window closed or
// opened by a button has settled before the next check.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Each tblConfig row becomes its four fields joined by '|', such as "YES|3|2|2920", with rows
// joined by newlines. An empty table gives an empty string, which is what a row with no "stored"
// value is compared against.
QString configRow()
{
    const Rows rows = db().rows(QStringLiteral("SELECT ValueInPoints, DecimalPointsYes, DecimalPointsNo, Child "
                                               "FROM tblConfig"));
    QStringList out;
    for (const QSqlRecord& r : rows)
        out << QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString()}
                   .join(u'|');
    return out.join(u'\n');
}

// Opens the closing-date window directly in closing-date mode with the given date, without the
// identification window. It returns nullptr if the window does not become active.
frmClosingDate* closingWindow(const QDate& closing)
{
    ShowClosingDateMode(closing);
    frmClosingDate* w = frmClosingDate::instance();
    return QTest::qWaitForWindowActive(w) ? w : nullptr;
}

} // namespace

class TstClosingDate : public QObject {
    Q_OBJECT
private slots:
    // Global data rows: every test function below runs once for each engine row that TestSupport
    // adds.
    void initTestCase_data() { TestSupport::addEngineRows(); }
    // A fixed today keeps date checks off the real clock, and the ADMIN user is set before any
    // window loads.
    void init()
    {
        rt().reset();
        rt().CurrentUserName = QStringLiteral("ADMIN");
        rt().TodayDate = QDate(2024, 7, 5);
    }
    // Unloads whichever of the four windows a test left open, since a passing identification opens
    // a second window. Without this, one data row's window would carry its state into the next
    // row.
    void cleanup()
    {
        if (frmIdentification::exists())
            frmIdentification::instance()->Unload();
        if (frmClosingDate::exists())
            frmClosingDate::instance()->Unload();
        if (frmOpeningBalance::exists())
            frmOpeningBalance::instance()->Unload();
        if (frmUser::exists())
            frmUser::instance()->Unload();
        settle();
    }

    void identification_data();
    void identification();
    void presets();
    void closingDateSaves();
    void configuration_data();
    void configuration();
};

// The rows set out who passes: the administrator passes both items tried, and the common user
// passes every item but update user. A wrong or re-cased password fails, and so does an empty
// name.
void TstClosingDate::identification_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("passes");
    const int balance = int(RiskyItem::ModifyBalance), closing = int(RiskyItem::ClosingDate),
              endYear = int(RiskyItem::EndYearProcessing), update = int(RiskyItem::UpdateUser);
    const QString admin = TestSupport::AdminName, adminPassword = TestSupport::AdminPassword;
    QTest::newRow("administrator, modify balance") << balance << admin << adminPassword << true;
    QTest::newRow("administrator, update user") << update << admin << adminPassword << true;
    QTest::newRow("common user, modify balance") << balance << "CLERK" << ClerkPassword << true;
    QTest::newRow("common user, closing date") << closing << "CLERK" << ClerkPassword << true;
    QTest::newRow("common user, end year") << endYear << "CLERK" << ClerkPassword << true;
    QTest::newRow("common user, update user") << update << "CLERK" << ClerkPassword << false;
    // Typed in lower case: the key filter makes it upper case, and the
    // stored "Clerk" is found whatever its case.
    QTest::newRow("name typed in lower case") << closing << "clerk" << ClerkPassword << true;
    QTest::newRow("password in another case") << closing << "CLERK" << ClerkPassword.toUpper() << false;
    QTest::newRow("wrong password") << endYear << admin << "Secret#2" << false;
    // The same name with a leading blank is expected to pass on the update-user button but fail on
    // the closing-date one, so the two buttons do not treat the name the same way.
    QTest::newRow("leading blank, update user") << update << u' ' + admin << adminPassword << true;
    QTest::newRow("leading blank, closing date") << closing << u' ' + admin << adminPassword << false;
    QTest::newRow("no name") << balance << "" << adminPassword << false;
}

// A failing row expects one critical message, with the window still open, both boxes cleared and
// focus back on the name box. A passing row expects no message, the identification window
// unloaded, and the item's own window shown.
void TstClosingDate::identification()
{
    QFETCH(int, item);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, passes);
    KORVANT_OPEN_SHARED(tmp);
    addClerk();
    // Message boxes raised during the test are gathered here rather than shown: texts() gives
    // their texts in order, and shown gives each box's kind.
    ScriptedSeams seams;
    const RiskyItem risky = RiskyItem(item);
    frmIdentification* w = identify(risky, name, password);
    QVERIFY(w);
    QCOMPARE(w->txtUserName->text(), name.toUpper());
    QVERIFY(Events::of(okButton(w, risky))->activate());
    settle();
    if (!passes) {
        QCOMPARE(seams.texts(), QStringList{QStringLiteral("Invalid user name or password")});
        QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
        QVERIFY(frmIdentification::exists());
        QCOMPARE(w->txtUserName->text(), QString());
        QCOMPARE(w->txtPassword->text(), QString());
        QCOMPARE(TestSupport::focusName(), QStringLiteral("txtUserName"));
        return;
    }
    QCOMPARE(seams.texts(), QStringList());
    QVERIFY(!frmIdentification::exists());
    // Closing date and end year open the same window. The end-year button is visible only when end
    // year was the item chosen.
    switch (risky) {
    case RiskyItem::ModifyBalance:
        QVERIFY(frmOpeningBalance::exists());
        QVERIFY(frmOpeningBalance::instance()->frOuterModifyBalance->isVisible());
        break;
    case RiskyItem::ClosingDate:
    case RiskyItem::EndYearProcessing:
        QVERIFY(frmClosingDate::exists());
        QVERIFY(frmClosingDate::instance()->isVisible());
        QCOMPARE(frmClosingDate::instance()->cmdEndYearProcessing->isVisible(),
                 risky == RiskyItem::EndYearProcessing);
        break;
    case RiskyItem::UpdateUser:
        QVERIFY(frmUser::exists());
        QVERIFY(frmUser::instance()->cmdUpdateUser->isVisible());
        QCOMPARE(frmUser::instance()->windowTitle(), QStringLiteral("UPDATE USER"));
        break;
    }
}

void TstClosingDate::presets()
{
    KORVANT_OPEN_SHARED(tmp);
    ScriptedSeams seams;
    // The stored date 5 March 2024 is expected back as "05/03/2024": day first, with both leading
    // zeros.
    storeClosingDate(QDate(2024, 3, 5));
    // The item's title, warning and OK button; a second item retargets the
    // open window and keeps what was typed.
    frmIdentification* w = identify(RiskyItem::UpdateUser, TestSupport::AdminName, TestSupport::AdminPassword);
    QVERIFY(w);
    QCOMPARE(w->lblRestore->text(), QStringLiteral("UPDATE USER"));
    QCOMPARE(w->lblWarning->text(), QStringLiteral("Updation of user is a risk because some users may lost your important data, so before updation enter user name and password to update user of Korvant Zerbano"));
    QCOMPARE(w->windowTitle(), QStringLiteral("IDENTIFICATION"));
    // Called again while the window is open, it changes the title, warning and buttons in place.
    // The name typed for the first item stays, as checked below.
    OpenIdentification(RiskyItem::EndYearProcessing);
    QCOMPARE(w->lblRestore->text(), QStringLiteral("CLOSING DATE"));
    QCOMPARE(w->lblWarning->text(), QStringLiteral("End year closing is a process in which you define a date that you can not enter anything new but only view, so before defining date enter user name and password to define date of Korvant Zerbano"));
    // Only the end-year button may be visible after the switch; the three other OK buttons are
    // hidden.
    for (QPushButton* b : {w->cmdBalanceOkay, w->cmdClosingOkay, w->cmdUpdateUserOkay})
        QVERIFY(!b->isVisible());
    QVERIFY(w->cmdEndYearProcessing->isVisible());
    QCOMPARE(w->txtUserName->text(), TestSupport::AdminName);
    QVERIFY(Events::of(w->cmdEndYearProcessing)->activate());
    settle();

    // END YEAR PROCESSING: the stored date with its leading zeros.
    frmClosingDate* c = frmClosingDate::instance();
    QVERIFY(QTest::qWaitForWindowActive(c));
    QCOMPARE(c->mskDate->Text(), QStringLiteral("05/03/2024"));
    QCOMPARE(c->lblClosingDate->text(), QStringLiteral("END YEAR PROCESS:"));
    QCOMPARE(c->lblDate->text(), QStringLiteral("END YEAR PROCESS <=:"));
    QCOMPARE(c->windowTitle(), QStringLiteral("END YEAR PROCESSING"));
    QVERIFY(!c->cmdClosingOkay->isVisible());
    QVERIFY(c->cmdEndYearProcessing->isVisible() && c->cmdRemoveData->isVisible());
    QVERIFY(c->mskRemoveData->isEnabled());
    // Both boxes are overwritten here so the next step can show which text survives a mode change.
    // The remove-data box keeps "01/02/2024", while the date box is read again from the table.
    c->mskRemoveData->setMaskText(QStringLiteral("01/02/2024"));
    c->mskDate->setMaskText(QStringLiteral("09/09/2024"));

    // CLOSING DATE on the same window: the buttons and captions swap, the
    // date is read again, the second box keeps its text.
    storeClosingDate(QDate(2024, 4, 7));
    w = identify(RiskyItem::ClosingDate, TestSupport::AdminName, TestSupport::AdminPassword);
    QVERIFY(w);
    QVERIFY(Events::of(w->cmdClosingOkay)->activate());
    settle();
    QCOMPARE(c->mskDate->Text(), QStringLiteral("07/04/2024"));
    QCOMPARE(c->lblClosingDate->text(), QStringLiteral("CLOSING DATE"));
    QCOMPARE(c->lblDate->text(), QStringLiteral("CLOSING DATE:"));
    QCOMPARE(c->windowTitle(), QStringLiteral("CLOSING DATE"));
    QVERIFY(c->cmdClosingOkay->isVisible() && c->cmdClosingCancel->isVisible());
    QVERIFY(!c->cmdEndYearProcessing->isVisible() && !c->cmdRemoveData->isVisible());
    QVERIFY(!c->mskRemoveData->isEnabled());
    QCOMPARE(c->mskRemoveData->Text(), QStringLiteral("01/02/2024"));

    // No closing date stored: the box opens empty.
    storeClosingDate(QDate());
    w = identify(RiskyItem::EndYearProcessing, TestSupport::AdminName, TestSupport::AdminPassword);
    QVERIFY(w);
    QVERIFY(Events::of(w->cmdEndYearProcessing)->activate());
    settle();
    QCOMPARE(c->mskDate->Text(), Dates::EmptyMask);

    // MODIFY BALANCE without any opening row: the modify panel, its list empty.
    w = identify(RiskyItem::ModifyBalance, TestSupport::AdminName, TestSupport::AdminPassword);
    QVERIFY(w);
    QVERIFY(Events::of(w->cmdBalanceOkay)->activate());
    settle();
    frmOpeningBalance* o = frmOpeningBalance::instance();
    QVERIFY(o->frOuterModifyBalance->isVisible() && !o->frOuterOpeningBalance->isVisible());
    QCOMPARE(o->cmbMPartyName->count(), 0);
    QCOMPARE(seams.texts(), QStringList());
}

void TstClosingDate::closingDateSaves()
{
    KORVANT_OPEN_SHARED(tmp);
    ScriptedSeams seams;
    storeClosingDate(QDate());
    frmClosingDate* w = closingWindow(QDate());
    QVERIFY(w);
    // Into the empty table, then again (later, then earlier): one row, the
    // first open date the day after.
    for (const QDate& d : {QDate(2023, 12, 31), QDate(2024, 1, 9), QDate(2023, 6, 30)}) {
        seams.clear();
        w->mskDate->setMaskText(Dates::show(d));
        QVERIFY(Events::of(w->cmdClosingOkay)->activate());
        QCOMPARE(seams.texts(), QStringList{QStringLiteral("The process of end year closing date has completed")});
        QCOMPARE(seams.shown.first().kind, QStringLiteral("information"));
        const Rows rows = db().rows(QStringLiteral("SELECT ClosingDate FROM tblClosingDate"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(Dates::fromDb(rows.first().value(0)), d);
        QCOMPARE(rt().FirstOpenDate, d.addDays(1));
    }
    // An incomplete date never reaches the save.
    seams.clear();
    // An unfilled day makes activate report false, raises the missing-date message, and leaves the
    // last saved date, 30 June 2023, in the table.
    w->mskDate->setMaskText(QStringLiteral("12/__/2024"));
    QVERIFY(!Events::of(w->cmdClosingOkay)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Date is missing, please enter proper date")});
    QCOMPARE(Dates::fromDb(db().scalar(QStringLiteral("SELECT ClosingDate FROM tblClosingDate"))), QDate(2023, 6, 30));

    // CHILD AGE left empty takes the default.
    w->txtChild->setFocus();
    w->txtChild->clear();
    w->txtDecimalPointsNo->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(w->txtChild->text(), ClosingDate::DefaultChildAge);
}

// Points value, the two decimal counts and the child age are typed, then the configuration button
// is pressed; each row sets out the message, the focus and the table's content.
void TstClosingDate::configuration_data()
{
    QTest::addColumn<QStringList>("typed");   // value in points, decimals yes, decimals no, child age
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("stored");     // empty: the row as it was
    QTest::addColumn<bool>("noRow");
    QTest::newRow("stored") << QStringList{"YES", "3", "2", "2920"} << QStringLiteral("Configuration Completed, Please restart your software application.") << ""
                            << "YES|3|2|2920" << false;
    // The points box is stored as typed, even a value outside its list such as "MAYBE".
    QTest::newRow("value in points as typed") << QStringList{"MAYBE", "0", "4", "0"} << QStringLiteral("Configuration Completed, Please restart your software application.")
                                              << "" << "MAYBE|0|4|0" << false;
    QTest::newRow("decimals yes missing") << QStringList{"YES", "", "2", "2920"} << QStringLiteral("DECIMAL POINTS YES is missing, please enter decimal points from 0 to 4")
                                          << "txtDecimalPointsYes" << "" << false;
    QTest::newRow("decimals yes beyond four") << QStringList{"YES", "5", "2", "2920"}
                                              << QStringLiteral("DECIMAL POINTS YES must be from 0 to 4, please enter correct decimal points") << "txtDecimalPointsYes" << ""
                                              << false;
    QTest::newRow("decimals no missing") << QStringList{"NO", "2", "", "2920"} << QStringLiteral("DECIMAL POINTS NO is missing, please enter decimal points from 0 to 4")
                                         << "txtDecimalPointsNo" << "" << false;
    // A 17-digit count is still rejected only as out of the 0 to 4 range, not as a missing value.
    QTest::newRow("decimals no of seventeen digits") << QStringList{"NO", "2", "10000000000000000", "2920"}
                                                     << QStringLiteral("DECIMAL POINTS NO must be from 0 to 4, please enter correct decimal points") << "txtDecimalPointsNo" << ""
                                                     << false;
    QTest::newRow("child age missing") << QStringList{"NO", "2", "2", ""} << QStringLiteral("CHILD AGE is missing, please enter child age in days")
                                       << "txtChild" << "" << false;
    // 2147483648 is one more than the largest 32-bit signed int, 2147483647, and is expected to be
    // refused as too large.
    QTest::newRow("child age beyond its column") << QStringList{"NO", "2", "2", "2147483648"}
                                                 << QStringLiteral("CHILD AGE is too large, please enter correct child age") << "txtChild" << "" << false;
    QTest::newRow("no configuration row") << QStringList{"YES", "3", "2", "2920"} << QStringLiteral("This database has no configuration row, so the configuration has not been stored")
                                          << "" << "" << true;
}

void TstClosingDate::configuration()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QString, stored);
    QFETCH(bool, noRow);
    KORVANT_OPEN_SHARED(tmp);
    ScriptedSeams seams;
    // Emptying the table before reading makes before the empty string, and the window then loads
    // with nothing but "NO".
    if (noRow)
        db().exec(QStringLiteral("DELETE FROM tblConfig"));
    const QString before = configRow();
    frmClosingDate* w = closingWindow(QDate());
    QVERIFY(w);
    // The boxes as loaded: the first-use row, or nothing but "NO".
    const QStringList loaded{w->cmbValueInPoints->currentText(), w->txtDecimalPointsYes->text(),
                             w->txtDecimalPointsNo->text(), w->txtChild->text()};
    // An existing table loads its first-use row, NO|0|2|2920.
    const QStringList expected = noRow ? QStringList{"NO", "", "", ""} : QStringList{"NO", "0", "2", "2920"};
    QCOMPARE(loaded, expected);
    QCOMPARE(TestSupport::comboItems(w->cmbValueInPoints), (QStringList{"YES", "NO"}));

    // The combo accepts edit text, so values outside its two items can be tried.
    w->cmbValueInPoints->setEditText(typed[0]);
    w->txtDecimalPointsYes->setText(typed[1]);
    w->txtDecimalPointsNo->setText(typed[2]);
    w->txtChild->setText(typed[3]);
    w->cmdConfig->setFocus();
    QVERIFY(Events::of(w->cmdConfig)->activate());
    QCOMPARE(seams.texts(), QStringList{message});
    // Only the completion message is a plain box. Every refused value, and the missing-row case,
    // is critical.
    QCOMPARE(seams.shown.first().kind,
             message == QStringLiteral("Configuration Completed, Please restart your software application.") ? QStringLiteral("plain") : QStringLiteral("critical"));
    if (!focus.isEmpty())
        QCOMPARE(TestSupport::focusName(), focus);
    // A refused row must leave the table exactly as before; an accepted one must hold the typed
    // values in order.
    QCOMPARE(configRow(), stored.isEmpty() ? before : stored);
}

QTEST_MAIN(TstClosingDate)
#include "tst_closingdate.moc"
