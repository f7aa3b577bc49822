// The opening-balance window on both engines, driven through its controls:
// the new-balance panel's lookups, checks and save; the modify panel as the
// identification window presets it, its pick of the "JV" row numbered 0, its
// list of one line per account, its save (the stored amount kept unless a
// new one is typed) and its refusal of a row changed since the pick. Both
// saves wait for a closing date being moved on another workstation and then
// refuse a day it closed.

#include "accounts/OpeningBalances.h"
#include "accounts/frmOpeningBalance.h"
#include "admin/ClosingDate.h"
#include "core/data/Clock.h"
#include "core/data/DateRules.h"
#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/forms/Events.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "support/GuiSupport.h"
#include "support/ServiceSupport.h"
#include "support/TestSupport.h"
#include "vouchers/Postings.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <thread>

using namespace ServiceFixture;

namespace {

// The user and entry date of the rows these tests write.
const Stamp Clerk{QStringLiteral("CLERK"), QDate(2024, 3, 20)};

// The shared connection, on which the helpers and tests below read and write their rows directly,
// outside the window.
DbConnection& db()
{
    return DbConnection::shared();
}

// Sums up every tblPartyBalance row of one account as one string, ordered by voucher number and
// then SrNo, each row as "VoucherNo date name DR/CR/Balance description" and rows joined by "; ",
// for example "0 31/12/2023 ACME LTD 1250.12/0/1250.12 OPENING BALANCE". An account with no rows
// gives an empty string, which is what the data rows' empty "written" values compare against.
QString rowsOf(const QString& code)
{
    QStringList out;
    for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT VoucherNo, VDate, PartyName, PartyDR, PartyCR, "
                                                        "PartyBalance, PartyDesc FROM tblPartyBalance "
                                                        "WHERE PartyCode = ? ORDER BY VoucherNo, SrNo"),
                                         {code}))
        out << QStringLiteral("%1 %2 %3 %4/%5/%6 %7")
                   .arg(r.value(0).toString(), Dates::show(Dates::fromDb(r.value(1))), r.value(2).toString(),
                        Money::fromDb(r.value(3)).toPlainString(), Money::fromDb(r.value(4)).toPlainString(),
                        Money::fromDb(r.value(5)).toPlainString(), r.value(6).toString());
    return out.join(QStringLiteral("; "));
}

// Opens the window on its new-balance panel and returns null if it never becomes the active
// window, so each caller must QVERIFY the result before touching controls; the processEvents call
// lets events still queued by the opening run first.
frmOpeningBalance* openNewPanel()
{
    OpenOpeningBalance();
    frmOpeningBalance* w = frmOpeningBalance::instance();
    if (!QTest::qWaitForWindowActive(w))
        return nullptr;
    QCoreApplication::processEvents();
    return w;
}

// The same as openNewPanel, but entered the way the identification window enters the modify panel.
frmOpeningBalance* openModifyPanel()
{
    ShowModifyBalance();
    frmOpeningBalance* w = frmOpeningBalance::instance();
    if (!QTest::qWaitForWindowActive(w))
        return nullptr;
    QCoreApplication::processEvents();
    return w;
}

// Gives the box focus as a Tab would and runs the queued events, so anything that reacts to the
// focus change has run before the next step sets a value.
void enter(QWidget* box)
{
    box->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

} // namespace

// Each test runs once per engine row added in initTestCase_data, and each test builds its own
// data.
class TstOpeningBalance : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    // The user and day set here match the Clerk stamp, so rows written by the window and rows
    // written by InsertOpeningRow carry the same user and entry date.
    void init()
    {
        rt().reset();
        rt().CurrentUserName = QStringLiteral("CLERK");
        rt().TodayDate = QDate(2024, 3, 20);
    }
    // Unloads a window left open by a failed or finished test and flushes deferred deletes, so the
    // next test's instance() call starts from a new window.
    void cleanup()
    {
        if (frmOpeningBalance::exists())
            frmOpeningBalance::instance()->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void newPanelLookups();
    void newBalanceChecks_data();
    void newBalanceChecks();
    void modifyPanelPicksTheOpeningRow();
    void modifySaves_data();
    void modifySaves();
    void modifyRefusesARowChangedSinceThePick();
    void emptyModifyListLeavesLookupsOff();
    void saveWaitsForTheClosingDateBeingMoved_data();
    void saveWaitsForTheClosingDateBeingMoved();
};

void TstOpeningBalance::newPanelLookups()
{
    // The day stays the same while the test runs, even across midnight.
    Clock::setToday(QDate::currentDate());
    // The guard puts the clock back to an empty date even when a QVERIFY below returns early, so
    // later tests do not inherit a fixed today.
    const auto resetClock = qScopeGuard([] { Clock::setToday({}); });
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    frmOpeningBalance* w = openNewPanel();
    QVERIFY(w);
    QVERIFY(w->frOuterOpeningBalance->isVisible());
    QVERIFY(!w->frOuterModifyBalance->isVisible());
    QCOMPARE(w->mskDate->Text(), Dates::show(Clock::today()));
    QCOMPARE(TestSupport::focusName(), QStringLiteral("cmbPartyName"));
    QVERIFY(!TestSupport::comboItems(w->cmbPartyName).contains(Customers));
    QCOMPARE(w->cmbDBCR->currentText(), QStringLiteral("DR"));

    // Name to code on every change; code to name, a group account's too.
    w->cmbPartyName->setEditText(QStringLiteral("acme ltd"));
    QCOMPARE(w->mskPartyCode->Text(), AcmeCode);
    w->cmbPartyName->setEditText(QStringLiteral("ACME"));
    // Only a whole name finds a code: "acme ltd" matches regardless of case, but "ACME" alone
    // leaves the code mask empty.
    QCOMPARE(w->mskPartyCode->Text(), QStringLiteral("__-__-___"));
    w->mskPartyCode->setMaskText(QStringLiteral("17-10-000"));
    QCOMPARE(w->cmbPartyName->currentText(), Customers);

    // Activated again: the list is read again and the name and code emptied;
    // the balance stays.
    w->txtBalance->setText(QStringLiteral("12"));
    db().exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES ('17-10-003', 'NEW CUSTOMER')"));
    w->Form_Activate();
    QVERIFY(TestSupport::comboItems(w->cmbPartyName).contains(QStringLiteral("NEW CUSTOMER")));
    QCOMPARE(w->cmbPartyName->currentText(), QString());
    QCOMPARE(w->mskPartyCode->Text(), QStringLiteral("__-__-___"));
    QCOMPARE(w->txtBalance->text(), QStringLiteral("12"));
}

void TstOpeningBalance::newBalanceChecks_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("closingStored");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("written");   // the rows of the code afterwards

    // Unless a row says otherwise, the balance is dated 01/01/2024, after the stored closing date,
    // so the rule under test is the only one that fails.
    const QString d = QStringLiteral("01/01/2024");
    const QString none;
    // 31 February does not exist, so the date check refuses it before any account is looked up.
    QTest::newRow("wrong date") << AcmeCode << "5" << "31/02/2024" << true << QStringLiteral("Wrong date, please enter correct date") << "mskDate" << none;
    QTest::newRow("code missing") << "__-__-___" << "5" << d << true << QStringLiteral("Party code is missing, please select party code")
                                  << "mskPartyCode" << none;
    QTest::newRow("balance missing") << AcmeCode << "" << d << true << QStringLiteral("Balance is missing, please enter balance amount")
                                     << "txtBalance" << none;
    QTest::newRow("code not found") << "17-99-001" << "5" << d << true << QStringLiteral("Party code not found, please enter correct party code")
                                    << "mskPartyCode" << none;
    // closingStored false makes the test clear the stored closing date, so the save has no day to
    // compare against.
    QTest::newRow("no closing date") << AcmeCode << "5" << d << false << QStringLiteral("Closing date is missing, please specify closing date")
                                     << "cmdOpeningBalance" << none;
    // Together with the "closing date itself" row, this shows the edge: 31/12/2023 is accepted and
    // 30/12/2023, one day earlier, is refused.
    QTest::newRow("day before closing") << AcmeCode << "5" << "30/12/2023" << true << QStringLiteral("Sorry, you enter wrong date because data has closed at this date")
                                        << "mskDate" << none;
    // Alpha already has an opening row of 0 and 0, so even a zero balance counts as open; that row
    // is the only one afterwards, unchanged.
    QTest::newRow("already open") << AlphaCode << "5" << d << true << QStringLiteral("Party balance is already open, that may be or greater than 0")
                                  << "cmdOpeningBalance" << "0 01/01/2024 ALPHA AIR 0/0/0 OPENING BALANCE";
    // Written, with the account's stored name; the amount rounded half to even.
    QTest::newRow("closing date itself") << AcmeCode << "1250.125" << "31/12/2023" << true
                                         << QStringLiteral("The process of opening balance has completed") << "cmbPartyName"
                                         << "0 31/12/2023 ACME LTD 1250.12/0/1250.12 OPENING BALANCE";
    // A balance of "0" is written, unlike an empty box; 1250.125 in the row above becomes 1250.12
    // because the kept digit, 2, is already even.
    QTest::newRow("group account") << "17-10-000" << "0" << d << true << QStringLiteral("The process of opening balance has completed") << "cmbPartyName"
                                   << "0 01/01/2024 CUSTOMERS 0/0/0 OPENING BALANCE";
}

void TstOpeningBalance::newBalanceChecks()
{
    QFETCH(QString, code);
    QFETCH(QString, balance);
    QFETCH(QString, date);
    QFETCH(bool, closingStored);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QString, written);
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    // This zero opening row for Alpha is what the "already open" row meets.
    InsertOpeningRow(AlphaCode, Alpha, QDate(2024, 1, 1), Money(), Side::DR, Clerk);
    if (!closingStored)
        storeClosingDate({});
    // Collects the texts of the messages the window shows, so each data row can require exactly
    // one message with the expected wording.
    ScriptedSeams seams;
    frmOpeningBalance* w = openNewPanel();
    QVERIFY(w);
    enter(w->mskPartyCode);
    w->mskPartyCode->setMaskText(code);
    w->txtBalance->setText(balance);
    w->mskDate->setMaskText(date);
    // Focus moves to the button before it is activated, as a click would move it, so any handling
    // tied to leaving the date box runs first.
    enter(w->cmdOpeningBalance);
    Events::of(w->cmdOpeningBalance)->activate();
    QCOMPARE(seams.texts(), QStringList{message});
    QCOMPARE(TestSupport::focusName(), focus);
    // Alpha has a "written" value but was refused, so only a row that really saved is also checked
    // for the panel's reset; both branches compare the stored rows.
    if (!written.isEmpty() && code != AlphaCode) {
        QCOMPARE(rowsOf(code), written);
        // Ready for the next account: name, code and balance emptied, the date kept.
        QCOMPARE(w->mskPartyCode->Text(), QStringLiteral("__-__-___"));
        QCOMPARE(w->txtBalance->text(), QString());
        QCOMPARE(w->mskDate->Text(), date);
    } else {
        QCOMPARE(rowsOf(code), written);
    }
}

void TstOpeningBalance::modifyPanelPicksTheOpeningRow()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    // The amount keeps four decimals, and the pick later shows it as stored, "77.0005", not
    // rounded to two places.
    InsertOpeningRow(AcmeCode, Acme, QDate(2024, 1, 5), *Money::parse(QStringLiteral("77.0005")), Side::CR, Clerk);
    InsertOpeningRow(AlphaCode, Alpha, QDate(2024, 1, 1), Money(), Side::DR, Clerk);
    // A journal line narrated like an opening row is no opening row.
    db().exec(QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VoucherNo, VDate, PartyCode, PartyName, "
                             "PartyDR, PartyCR, PartyBalance, PartyDesc) VALUES ('JV', 5, ?, ?, ?, ?, 0, ?, ?)"),
              {Dates::toDb(QDate(2024, 2, 1)), AcmeCode, Acme, Money::fromUnits(300).toDb(),
               Money::fromUnits(300).toDb(), Postings::OpeningDesc});
    frmOpeningBalance* w = openModifyPanel();
    QVERIFY(w);
    QVERIFY(w->frOuterModifyBalance->isVisible());
    QVERIFY(!w->frOuterOpeningBalance->isVisible());
    QCOMPARE(TestSupport::focusName(), QStringLiteral("cmbMPartyName"));
    // The flag is clear because the fill found names; emptyModifyListLeavesLookupsOff shows it set
    // when a fill finds none.
    QVERIFY(!rt().OpeningBalanceLoading);
    // One line per account that has an opening row.
    QCOMPARE(TestSupport::comboItems(w->cmbMPartyName), (QStringList{Acme, Alpha}));

    w->cmbMPartyName->setEditText(Acme);
    QCOMPARE(w->mskMPartyCode->Text(), AcmeCode);
    QCOMPARE(w->mskMDate->Text(), QStringLiteral("05/01/2024"));
    QCOMPARE(w->txtMBalance->text(), QStringLiteral("77.0005"));
    QCOMPARE(w->cmbMDBCR->currentText(), QStringLiteral("CR"));
    // By code; a row of 0 and 0 shows 0 on the debit side.
    w->mskMPartyCode->setMaskText(AlphaCode);
    QCOMPARE(w->cmbMPartyName->currentText(), Alpha);
    QCOMPARE(w->txtMBalance->text(), QStringLiteral("0"));
    QCOMPARE(w->cmbMDBCR->currentText(), QStringLiteral("DR"));
    // An account without one: the boxes are emptied.
    w->cmbMPartyName->setEditText(Zeta);
    QCOMPARE(w->mskMPartyCode->Text(), ZetaCode);
    QCOMPARE(w->mskMDate->Text(), Dates::EmptyMask);
    QCOMPARE(w->txtMBalance->text(), QString());
}

void TstOpeningBalance::modifySaves_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("typed");     // empty: the box as the pick left it
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("written");

    // The JV row numbered 5 sorts after the opening row numbered 0 and is expected unchanged after
    // every Acme save.
    const QString jv5 = QStringLiteral("; 5 01/02/2024 ACME LTD 300/0/300 OPENING BALANCE");
    // With the amount box left as picked, the stored 77.0005 is saved unrounded; on the credit
    // side the balance is DR minus CR, giving -77.0005.
    QTest::newRow("date only: the amount as stored") << Acme << "" << "CR" << "31/12/2023"
                                                    << QStringLiteral("The modification process of opening balance has completed")
                                                    << "0 31/12/2023 ACME LTD 0/77.0005/-77.0005 OPENING BALANCE" + jv5;
    QTest::newRow("side turned") << Acme << "" << "DR" << "05/01/2024" << QStringLiteral("The modification process of opening balance has completed")
                                 << "0 05/01/2024 ACME LTD 77.0005/0/77.0005 OPENING BALANCE" + jv5;
    // 250.555 is rounded half to even: the kept digit 5 is odd, so the result is 250.56.
    QTest::newRow("new amount, rounded") << Acme << "250.555" << "CR" << "05/01/2024" << QStringLiteral("The modification process of opening balance has completed")
                                         << "0 05/01/2024 ACME LTD 0/250.56/-250.56 OPENING BALANCE" + jv5;
    // Refused: the opening row keeps its picked date, 05/01/2024, and its amount.
    QTest::newRow("day before closing") << Acme << "1" << "CR" << "30/12/2023" << QStringLiteral("Sorry, you enter wrong date because data has closed at this date")
                                        << "0 05/01/2024 ACME LTD 0/77.0005/-77.0005 OPENING BALANCE" + jv5;
    // An account without an opening row gets one.
    QTest::newRow("no opening row") << Zeta << "40" << "DR" << "02/01/2024" << QStringLiteral("The modification process of opening balance has completed")
                                    << "0 02/01/2024 ZETA TOURS 40/0/40 OPENING BALANCE";
}

void TstOpeningBalance::modifySaves()
{
    QFETCH(QString, account);
    QFETCH(QString, typed);
    QFETCH(QString, side);
    QFETCH(QString, date);
    QFETCH(QString, message);
    QFETCH(QString, written);
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    InsertOpeningRow(AcmeCode, Acme, QDate(2024, 1, 5), *Money::parse(QStringLiteral("77.0005")), Side::CR, Clerk);
    db().exec(QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VoucherNo, VDate, PartyCode, PartyName, "
                             "PartyDR, PartyCR, PartyBalance, PartyDesc) VALUES ('JV', 5, ?, ?, ?, ?, 0, ?, ?)"),
              {Dates::toDb(QDate(2024, 2, 1)), AcmeCode, Acme, Money::fromUnits(300).toDb(),
               Money::fromUnits(300).toDb(), Postings::OpeningDesc});
    ScriptedSeams seams;
    frmOpeningBalance* w = openModifyPanel();
    QVERIFY(w);
    w->cmbMPartyName->setEditText(account);
    // An empty "typed" leaves the amount box as the pick filled it, which checks that the stored
    // amount is saved when nothing new is typed.
    if (!typed.isEmpty())
        w->txtMBalance->setText(typed);
    w->cmbMDBCR->setCurrentText(side);
    w->mskMDate->setMaskText(date);
    Events::of(w->cmdModifyBalance)->activate();
    QCOMPARE(seams.texts(), QStringList{message});
    // Only Acme and Zeta are used by the data rows, so every other name is read as Zeta.
    const QString code = account == Acme ? AcmeCode : ZetaCode;
    QCOMPARE(rowsOf(code), written);
    // Only a completed save refreshes the list and empties the name and code; a refusal leaves the
    // panel as it was.
    if (message == QStringLiteral("The modification process of opening balance has completed")) {
        // The list read again (the new opening row's account in it), the
        // name and code emptied, the values just saved kept.
        QVERIFY(TestSupport::comboItems(w->cmbMPartyName).contains(account));
        QCOMPARE(w->cmbMPartyName->currentText(), QString());
        QCOMPARE(w->mskMPartyCode->Text(), QStringLiteral("__-__-___"));
        QCOMPARE(w->mskMDate->Text(), date);
        QCOMPARE(TestSupport::focusName(), QStringLiteral("cmbMPartyName"));
    }
}

void TstOpeningBalance::modifyRefusesARowChangedSinceThePick()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    InsertOpeningRow(AcmeCode, Acme, QDate(2024, 1, 5), Money::fromUnits(10), Side::DR, Clerk);
    ScriptedSeams seams;
    frmOpeningBalance* w = openModifyPanel();
    QVERIFY(w);
    w->cmbMPartyName->setEditText(Acme);
    // Another workstation changes the row.
    db().exec(QStringLiteral("UPDATE tblPartyBalance SET PartyDR = ?, PartyBalance = ? WHERE VoucherNo = 0"),
              {Money::fromUnits(20).toDb(), Money::fromUnits(20).toDb()});
    Events::of(w->cmdModifyBalance)->activate();
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("This opening balance has been changed on another workstation, nothing is saved. Please select the account again")});
    QCOMPARE(rowsOf(AcmeCode), QStringLiteral("0 05/01/2024 ACME LTD 20/0/20 OPENING BALANCE"));
}

void TstOpeningBalance::emptyModifyListLeavesLookupsOff()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    frmOpeningBalance* w = openModifyPanel();
    QVERIFY(w);
    // prepare writes no opening row, so the modify list starts empty.
    QCOMPARE(w->cmbMPartyName->count(), 0);
    // A fill that brings no name leaves the lookups off ...
    w->FillModifyList();
    QVERIFY(rt().OpeningBalanceLoading);
    w->cmbMPartyName->setEditText(Acme);
    QCOMPARE(w->mskMPartyCode->Text(), QStringLiteral("__-__-___"));
    // ... until a fill brings names: the new-balance list always holds the
    // fixed accounts.
    w->Form_Activate();
    QVERIFY(!rt().OpeningBalanceLoading);
    // Clearing the text first makes setting Acme again a change, whatever text the refill left, so
    // the lookup runs.
    w->cmbMPartyName->setEditText(QString());
    w->cmbMPartyName->setEditText(Acme);
    QCOMPARE(w->mskMPartyCode->Text(), AcmeCode);
}

void TstOpeningBalance::saveWaitsForTheClosingDateBeingMoved_data()
{
    QTest::addColumn<bool>("modify");
    QTest::newRow("new balance") << false;
    QTest::newRow("modified balance") << true;
}

// Another workstation moves the closing date to 30/06/2024 and has not yet
// committed when the save of a balance dated 02/01/2024 starts: the save
// waits for it, then meets the new date and writes nothing.
void TstOpeningBalance::saveWaitsForTheClosingDateBeingMoved()
{
    QFETCH(bool, modify);
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    // Only the modify path needs a picked row; it is read before the other workstation's
    // transaction opens, as the modify panel would read it.
    std::optional<OpeningRow> picked;
    if (modify) {
        InsertOpeningRow(AcmeCode, Acme, QDate(2024, 1, 5), Money::fromUnits(10), Side::DR, Clerk);
        picked = ReadOpeningRow(AcmeCode);
        QVERIFY(picked);
    }
    // A snapshot taken before the race: "nothing is written" is checked by comparing against it at
    // the end.
    const QString before = rowsOf(AcmeCode);
    TestSupport::LockWaits waits(tmp);
    std::atomic<bool> done = false;
    OpeningBalances::Refusal refusal = OpeningBalances::Refusal::None;
    QString error;
    std::thread save;
    bool waited = false;
    {
        // The new closing date stays uncommitted on the shared connection for as long as this
        // block runs, and the save thread starts inside it.
        DbTransaction closing(db(), true);
        ClosingDate::SaveClosingDate(QDate(2024, 6, 30));
        save = std::thread([&] {
            // The save gets its own connection in its own thread, so it can block on what the main
            // thread holds while the main thread goes on polling.
            DbConnection conn(QStringLiteral("second"));
            if (tmp.open(conn, &error)) {
                waits.watch(conn);
                try {
                    refusal = modify ? OpeningBalances::ModifyOpeningBalance(AcmeCode, picked, QDate(2024, 1, 2),
                                                                             QStringLiteral("7"), Side::DR, Clerk, conn)
                                     : OpeningBalances::SaveOpeningBalance(AcmeCode, QDate(2024, 1, 2),
                                                                           QStringLiteral("7"), Side::DR, Clerk, conn);
                } catch (const DbError& e) {
                    error = e.message();
                }
            }
            // Set even when the connection fails to open, so the wait below ends early instead of
            // running for the full ten seconds.
            done = true;
        });
        // True only when the save was seen blocking before it finished; a save that returned
        // without waiting ends the poll with done set and leaves this false.
        waited = QTest::qWaitFor([&] { return waits.someoneWaits() || done; }, 10000) && !done;
        // Committing releases the save, which then reads 30/06/2024 and refuses 02/01/2024 as
        // closed.
        closing.commit();
    }
    // The thread writes refusal and error, so it is joined before either is read.
    save.join();
    QVERIFY2(waited, "the save did not wait for the closing date");
    QCOMPARE(error, QString());
    QCOMPARE(int(refusal), int(OpeningBalances::Refusal::DateClosed));
    QCOMPARE(rowsOf(AcmeCode), before);
}

QTEST_MAIN(TstOpeningBalance)
#include "tst_openingbalance.moc"
