// The two service windows on both engines, driven through their real
// controls: LEDGER ENTRIES opening with its proposals, SAVE's check sequence
// (messages, focus, nothing written), an entry typed with the keyboard alone,
// an entry saved under the next numbers when the shown ones were taken;
// MODIFY LEDGER ENTRIES loading, modifying and deleting an entry, refusing
// once no entry is loaded, keeping a loaded entry when activated again, its
// refusals; and the voucher window refusing an "OS" voucher.

#include "app/frmMDIKorvant.h"
#include "core/data/Clock.h"
#include "core/data/DateRules.h"
#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/data/Lookups.h"
#include "core/forms/Events.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "services/ServiceEntries.h"
#include "services/frmModifyOtherServices.h"
#include "services/frmOtherServices.h"
#include "support/GuiSupport.h"
#include "support/ServiceSupport.h"
#include "support/TestSupport.h"
#include "vouchers/Postings.h"
#include "vouchers/Vouchers.h"
#include "vouchers/frmJournalVoucher.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTest>

#include <memory>

using namespace ServiceFixture;
using TestSupport::focusName;

namespace {

// The user and entry date of the rows these tests write.
const Stamp Clerk{QStringLiteral("CLERK"), Day};

// Every query in these tests goes through this one shared connection, so the temporary database
// opened on it last is the one read and written.
DbConnection& db()
{
    return DbConnection::shared();
}

// Counts the saved entries: 0 shows a refused save wrote nothing, and 1 after a delete shows only
// the other of two entries is left.
int entries()
{
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblOtherServices")).toInt();
}

// Writes an entry straight through SaveServiceEntry, without any window, under the record and
// voucher numbers that are next when it is called. The invoice number is the voucher number as
// text. On an empty table the first call gets record 1 and voucher 1, so a window opened
// afterwards proposes 2.
ServiceResult saveEntry(const QString& party, const QString& agent, const char* received, const char* paid,
                        const QString& careOf = QStringLiteral("ASIF"))
{
    ServiceEntry e;
    e.recordNo = NextRecordNumber();
    e.voucherNo = NextVoucherNumber(VoucherTypes::OtherServices);
    e.invoiceNo = QString::number(e.voucherNo);
    e.date = Day;
    e.partyCode = party;
    e.agentCode = agent;
    e.incomeCode = IncomeCode;
    e.service = QStringLiteral("HOTEL BOOKING");
    // The parsed amount is dereferenced directly, so callers pass only plain digit strings such as
    // "100".
    e.serviceAmount = *Money::parse(QString::fromLatin1(received));
    e.agentAmount = *Money::parse(QString::fromLatin1(paid));
    e.careOf = careOf;
    return SaveServiceEntry(e, Clerk);
}

// Returns nullptr when the window never becomes active, so the caller's QVERIFY(w) stops the test.
// Otherwise it handles the events posted meanwhile, so the boxes are filled before they are read.
template <class W>
W* settle(W* w)
{
    if (!QTest::qWaitForWindowActive(w))
        return nullptr;
    QCoreApplication::processEvents();
    return w;
}

// Opens the window through the same call a menu item uses. A second call returns the same
// instance, which entryWindowOpensWithItsProposals checks.
frmOtherServices* openEntry()
{
    OpenOtherServices();
    return settle(frmOtherServices::instance());
}

// Like openEntry. activationKeepsTheLoadedEntry relies on a second call returning the already
// loaded instance.
frmModifyOtherServices* openModify()
{
    OpenModifyOtherServices();
    return settle(frmModifyOtherServices::instance());
}

// Run after every test, so each test starts with none of the three windows open.
void unloadAll()
{
    if (frmOtherServices::exists())
        frmOtherServices::instance()->Unload();
    if (frmModifyOtherServices::exists())
        frmModifyOtherServices::instance()->Unload();
    if (frmJournalVoucher::exists()) {
        // The journal voucher window can ask a yes/no question as it unloads. One scripted yes
        // answers it, so cleanup never waits on a dialog.
        ScriptedSeams yes;
        yes.yesNoAnswers = {true};
        frmJournalVoucher::instance()->Unload();
    }
    // Unloaded windows are destroyed here, so exists() is false for them before the next test
    // starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The entry's boxes as a user leaves them.
void fill(ServiceEntryBoxes* w, const QString& party, const QString& agent, const QString& received,
          const QString& paid)
{
    // SetComboText puts the name in the combo as typed text, so the save checks have to find the
    // account by name.
    SetComboText(w->cmbPartyName, party);
    SetComboText(w->cmbPayableName, agent);
    w->txtReceivedAmount->setText(received);
    w->txtPaidAmount->setText(paid);
}

// Loads an entry as a user does: the voucher number typed, then on to the
// record box (which lists the voucher's records and loads the last).
void typeVoucher(frmModifyOtherServices* w, qint64 voucherNo)
{
    w->txtVoucherNo->setFocus();
    w->txtVoucherNo->setText(QString::number(voucherNo));
    // Leaving the voucher box for the record box fills the record list. processEvents lets that
    // finish before the focus moves on.
    w->cmbRecordNo->setFocus();
    QCoreApplication::processEvents();
    // Leaving the record box loads the entry. Without this step loadedEntry() stays false.
    w->txtInvoiceNo->setFocus();
}

// A button pressed as a click does it: the focus moves to it, then it is
// activated. Returns whether its Click ran.
bool press(QPushButton* button)
{
    // The focus moves first, so whatever the previously focused box does when it is left happens
    // before Click, as it would with a mouse.
    button->setFocus(Qt::MouseFocusReason);
    return Events::of(button)->activate();
}

} // namespace

// Each test runs once for every engine row. The windows, the runtime state and the clock are
// shared application state, so init and cleanup reset them around every test.
class TstServiceWindows : public QObject {
    Q_OBJECT
private slots:
    // One data row per database engine, so every test below runs on each engine in turn.
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void init()
    {
        // Runs as the clerk in Clerk, with today fixed to Day, so saved rows and proposed dates
        // are the same on every run.
        rt().reset();
        rt().CurrentUserName = QStringLiteral("CLERK");
        rt().TodayDate = Day;
    }
    void cleanup() { unloadAll(); }

    void entryWindowOpensWithItsProposals();
    void saveChecks_data();
    void saveChecks();
    void keyboardOnlyEntry();
    void savedUnderTheNextNumbersWhenTaken();
    void modifyWindowModifiesAndDeletes();
    void modifyWindowRefusals();
    void activationKeepsTheLoadedEntry();
    void voucherWindowRefusesAServiceVoucher();
    void mainWindowItemsOpenTheWindows();
    void closingTheModifyWindowChecksNothing_data();
    void closingTheModifyWindowChecksNothing();

private:
    // Holds one temporary database per engine across all rows of saveChecks. It is recreated only
    // when the engine changes, because no row is meant to write anything.
    std::unique_ptr<TestSupport::TempDatabase> checksDb_;
};

void TstServiceWindows::entryWindowOpensWithItsProposals()
{
    // The day stays the same while the test runs, even across midnight.
    Clock::setToday(QDate::currentDate());
    // Puts the clock back to its default even when a QCOMPARE returns early.
    const auto resetClock = qScopeGuard([] { Clock::setToday({}); });
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    // One entry already saved, so every number the window proposes is one past it.
    QCOMPARE(saveEntry(AcmeCode, AlphaCode, "100", "90").recordNo, 1);
    ScriptedSeams seams;
    frmOtherServices* w = openEntry();
    QVERIFY(w);
    QCOMPARE(w->mskDate->Text(), Dates::show(Clock::today()));
    QCOMPARE(w->txtVoucherNo->text(), QStringLiteral("2"));
    QCOMPARE(w->txtInvoiceNo->text(), QStringLiteral("2"));
    QCOMPARE(w->txtRecordNo->text(), QStringLiteral("2"));
    // The first account that takes postings, the cash account left out.
    QCOMPARE(w->cmbPartyName->currentText(), Acme);
    QCOMPARE(w->mskPartyCode->Text(), AcmeCode);
    // The group account is not offered as a party, and the cash account is not offered on the
    // payable side.
    QVERIFY(!TestSupport::comboItems(w->cmbPartyName).contains(Customers));
    QVERIFY(!TestSupport::comboItems(w->cmbPayableName).contains(QStringLiteral("CASH IN HAND")));
    QCOMPARE(w->cmbIncomeName->currentText(), Income);
    QCOMPARE(w->mskIncomeCode->Text(), IncomeCode);
    QCOMPARE(w->cmbCareOf->currentText(), QStringLiteral("ASIF"));
    // The income combo holds the income account but is hidden from the user.
    QVERIFY(!w->cmbIncomeName->isVisible());

    // Opened again without a save: the same numbers; the invoice number typed stays.
    w->txtInvoiceNo->setText(QStringLiteral("77"));
    // Opening again must return the same window, not a fresh one that would reset the typed
    // invoice number.
    QCOMPARE(openEntry(), w);
    QCOMPARE(w->txtVoucherNo->text(), QStringLiteral("2"));
    QCOMPARE(w->txtInvoiceNo->text(), QStringLiteral("77"));
    // Neither opening showed any message.
    QCOMPARE(seams.shown.size(), 0);

    // Leaving the date for the next box checks it.
    w->mskDate->setFocus();
    // April has 30 days, so 31/04/2024 is not a date. The check runs only when the box is left on
    // the next line.
    w->mskDate->setMaskText(QStringLiteral("31/04/2024"));
    w->txtDescription->setFocus();
    QCOMPARE(seams.last(), QStringLiteral("Wrong date, please enter correct date"));
    // After the message the focus goes back to the date box, so the user corrects it in place.
    QCOMPARE(focusName(), QStringLiteral("mskDate"));
}

// Each row breaks exactly one rule. The row gives the message expected and the box (or the SAVE
// button) left holding the focus.
void TstServiceWindows::saveChecks_data()
{
    QTest::addColumn<QString>("party");
    QTest::addColumn<QString>("partyCode");   // typed after the name, when given
    QTest::addColumn<QString>("agent");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("received");
    QTest::addColumn<bool>("withoutIncomeAccount");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // A date inside the open period, used by every row that is not about the date.
    const QString ok = QStringLiteral("15/03/2024");
    QTest::newRow("receivable not an account") << "NOBODY" << "" << Alpha << ok << "100" << false
                                               << QStringLiteral("Party name not found, please enter correct party name") << "cmbPartyName";
    QTest::newRow("receivable a group account") << Customers << "" << Alpha << ok << "100" << false
                                                << QStringLiteral("Party Code not found, please select correct party name") << "cmbPartyName";
    // A valid name with a code typed after it: the typed code decides, and it matches no account.
    QTest::newRow("receivable code of no account") << Acme << "17-10-099" << Alpha << ok << "100" << false
                                                   << QStringLiteral("Party Code not found, please select correct party name") << "cmbPartyName";
    QTest::newRow("payable not an account") << Acme << "" << "NOBODY" << ok << "100" << false
                                            << QStringLiteral("Party name not found, please enter correct party name") << "cmbPayableName";
    // The income account is renamed in the table, so the window finds no income account. Focus
    // stays on SAVE because there is no box for the user to correct.
    QTest::newRow("no income account") << Acme << "" << Alpha << ok << "100" << true
                                       << QStringLiteral("Party name not found, please enter correct party name") << "cmdOkay";
    QTest::newRow("impossible date") << Acme << "" << Alpha << "31/04/2024" << "100" << false
                                     << QStringLiteral("Wrong date, please enter correct date") << "mskDate";
    QTest::newRow("closed date") << Acme << "" << Alpha << "31/12/2023" << "100" << false << QStringLiteral("Sorry, you enter wrong date because data has closed at this date")
                                 << "mskDate";
    QTest::newRow("one account both sides") << Acme << "" << Acme << ok << "100" << false
                                            << QStringLiteral("Party code and agent code are same, system will not allow this entry.") << "cmbPartyName";
    QTest::newRow("amount out of range") << Acme << "" << Alpha << ok << "99999999999999999999" << false
                                         << QStringLiteral("Receivable amount is out of range, please enter correct receivable amount.") << "txtReceivedAmount";
    // A value that parses but is larger than one posting line can hold, which is refused with the
    // same message as the twenty-digit row.
    QTest::newRow("amount past the largest a line takes")
        << Acme << "" << Alpha << ok << "100000000000" << false << QStringLiteral("Receivable amount is out of range, please enter correct receivable amount.")
        << "txtReceivedAmount";
}

void TstServiceWindows::saveChecks()
{
    QFETCH(QString, party);
    QFETCH(QString, partyCode);
    QFETCH(QString, agent);
    QFETCH(QString, date);
    QFETCH(QString, received);
    QFETCH(bool, withoutIncomeAccount);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    // The rows of an engine share one database: a refused save writes nothing.
    if (!checksDb_ || checksDb_->engine() != TestSupport::currentEngine()) {
        // The previous engine's database is released before the new one is made on the shared
        // connection.
        checksDb_.reset();
        checksDb_ = std::make_unique<TestSupport::TempDatabase>(TestSupport::currentEngine());
        QVERIFY2(checksDb_->ok(), qPrintable(checksDb_->error()));
        QVERIFY(checksDb_->open(db()));
        prepare();
    }
    // Every row sets the income account's name, because the rows share one database. A row that
    // renames it would otherwise leave the following rows without an income account.
    db().exec(QStringLiteral("UPDATE tblPartyInfo SET PartyName = ? WHERE PartyCode = ?"),
              {withoutIncomeAccount ? QStringLiteral("SERVICE MARGINS") : Income, IncomeCode});
    ScriptedSeams seams;
    frmOtherServices* w = openEntry();
    QVERIFY(w);
    // The paid amount is the same valid 80 in every row, so only the column under test can fail.
    fill(w, party, agent, received, QStringLiteral("80"));
    if (!partyCode.isEmpty())
        w->mskPartyCode->setMaskText(partyCode);
    w->mskDate->setMaskText(date);

    QVERIFY(!press(w->cmdOkay));
    // Exactly one message, a critical one: the save stops at the first failed check.
    QCOMPARE(seams.shown.size(), 1);
    QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
    QCOMPARE(seams.last(), message);
    QCOMPARE(focusName(), focus);
    QCOMPARE(entries(), 0);
    // Neither the entries table nor the party balances gained a row.
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance")).toInt(), 0);
}

void TstServiceWindows::keyboardOnlyEntry()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    ScriptedSeams seams;
    frmOtherServices* w = openEntry();
    QVERIFY(w);
    // Sends the key to whichever widget has the focus, then handles events so the focus has moved
    // before the next step.
    const auto key = [](Qt::Key k) {
        QWidget* f = QApplication::focusWidget();
        QVERIFY(f);
        QTest::keyClick(f, k);
        QCoreApplication::processEvents();
    };
    const auto type = [](const char* text) {
        QWidget* f = QApplication::focusWidget();
        QVERIFY(f);
        QTest::keyClicks(f, QString::fromLatin1(text));
        QCoreApplication::processEvents();
    };
    const auto at = [](const char* name) { return focusName() == QString::fromLatin1(name); };

    // The window opens with the focus on the record number, the first box of the entry.
    QVERIFY2(at("txtRecordNo"), qPrintable(focusName()));
    key(Qt::Key_Return);
    QVERIFY(at("txtVoucherNo"));
    key(Qt::Key_Return);
    QVERIFY(at("txtInvoiceNo"));
    type("4512345");   // five digits at most
    QCOMPARE(w->txtInvoiceNo->text(), QStringLiteral("45123"));
    key(Qt::Key_Return);
    QVERIFY(at("cmbPartyName"));
    // The party is typed in lower case. On Return the window fills the code box with the matching
    // account's code.
    type("zeta tours");
    key(Qt::Key_Return);
    QVERIFY(at("mskPartyCode"));
    QCOMPARE(w->mskPartyCode->Text(), ZetaCode);
    key(Qt::Key_Return);
    QVERIFY(at("mskDate"));
    // Only digits are typed; the mask supplies the slashes and gives 20/03/2024.
    type("20032024");
    key(Qt::Key_Return);
    QVERIFY2(at("txtDescription"), qPrintable(seams.last()));
    type("visa fee");
    key(Qt::Key_Return);
    QVERIFY(at("txtReceivedAmount"));
    QCOMPARE(w->txtReceivedAmount->text(), QString());   // the 0 is cleared on entering
    type("1500");
    key(Qt::Key_Return);
    QVERIFY(at("txtPaidAmount"));
    // The letter is dropped, leaving 1200, which is the agent's credit line below.
    type("12x00");   // digits only
    key(Qt::Key_Return);
    QVERIFY(at("cmbPayableName"));
    type("beta travels");
    key(Qt::Key_Return);
    QVERIFY(at("mskPayableCode"));
    key(Qt::Key_Return);
    QVERIFY(at("txtIncome"));
    key(Qt::Key_Return);
    QVERIFY(at("txtExpense"));
    key(Qt::Key_Return);
    QVERIFY(at("cmbCareOf"));
    // Down moves care-of from the proposed ASIF to the next name, BILAL.
    key(Qt::Key_Down);
    QCOMPARE(w->cmbCareOf->currentText(), QStringLiteral("BILAL"));
    key(Qt::Key_Return);
    QVERIFY(at("cmdOkay"));
    key(Qt::Key_Return);   // SAVE
    QCOMPARE(seams.last(), QStringLiteral("Ledger Entry has saved successfully"));
    // Income is received less paid: 1500 − 1200 = 300. Expense stays 0 because the margin is not
    // negative.
    QCOMPARE(w->txtIncome->text(), QStringLiteral("300"));
    QCOMPARE(w->txtExpense->text(), QStringLiteral("0"));

    const QSqlRecord row = db().rows(QStringLiteral("SELECT * FROM tblOtherServices")).first();
    QCOMPARE(row.value("InvoiceNo").toString(), QStringLiteral("45123"));
    QCOMPARE(row.value("PartyName").toString(), Zeta);
    QCOMPARE(row.value("AgentName").toString(), Beta);
    // The description typed as "visa fee" is stored in upper case.
    QCOMPARE(row.value("Service").toString(), QStringLiteral("VISA FEE"));
    QCOMPARE(row.value("CareOf").toString(), QStringLiteral("BILAL"));
    QCOMPARE(Dates::fromDb(row.value("ServiceDate")), QDate(2024, 3, 20));
    // Voucher 1 balances: the party's debit of 1500 equals the agent's 1200 credit plus the income
    // account's 300 credit.
    QCOMPARE(linesOf(1), (QStringList{"17-10-002 DR 1500", "14-10-002 CR 1200", "20-10-012 CR 300"}));

    // The next entry's numbers; everything else stays for a similar entry.
    QCOMPARE(w->txtVoucherNo->text(), QStringLiteral("2"));
    QCOMPARE(w->txtInvoiceNo->text(), QStringLiteral("2"));
    QCOMPARE(w->txtRecordNo->text(), QStringLiteral("2"));
    QCOMPARE(focusName(), QStringLiteral("txtVoucherNo"));
    QCOMPARE(w->cmbPartyName->currentText(), Zeta);
    QCOMPARE(w->txtReceivedAmount->text(), QStringLiteral("1500"));
    QCOMPARE(booksFault(), QString());
}

void TstServiceWindows::savedUnderTheNextNumbersWhenTaken()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    ScriptedSeams seams;
    frmOtherServices* w = openEntry();
    QVERIFY(w);
    // An empty table gives voucher 1 as the proposal.
    QCOMPARE(w->txtVoucherNo->text(), QStringLiteral("1"));
    // Another workstation saves first, under the same numbers.
    QCOMPARE(saveEntry(ZetaCode, BetaCode, "50", "40").voucherNo, 1);

    fill(w, Acme, Alpha, QStringLiteral("1000"), QStringLiteral("800"));
    w->mskDate->setMaskText(QStringLiteral("15/03/2024"));
    // The save still succeeds under the next free numbers, and the message reports them.
    QVERIFY(press(w->cmdOkay));
    QCOMPARE(seams.last(), QStringLiteral("Ledger Entry has saved successfully\nThe numbers shown have been taken on another workstation, so this entry is saved as record # %1, voucher # %2").arg(2).arg(2));
    const QSqlRecord row = db().rows(QStringLiteral("SELECT * FROM tblOtherServices WHERE RecordNo = 2")).first();
    QCOMPARE(row.value("VoucherNo").toLongLong(), qint64(2));
    // The invoice number moves with the voucher number: it was shown as 1 and is saved as 2.
    QCOMPARE(row.value("InvoiceNo").toString(), QStringLiteral("2"));
    // The window's proposals skip past both saved entries to 3.
    QCOMPARE(w->txtVoucherNo->text(), QStringLiteral("3"));
    QCOMPARE(w->txtRecordNo->text(), QStringLiteral("3"));
    QCOMPARE(booksFault(), QString());
}

void TstServiceWindows::modifyWindowModifiesAndDeletes()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    // The first entry gets voucher 1 and record 1. The other entry gets voucher 2 and stays
    // untouched throughout.
    const ServiceResult first = saveEntry(ZetaCode, AlphaCode, "1000", "800", QStringLiteral("BILAL"));
    const ServiceResult other = saveEntry(AcmeCode, BetaCode, "400", "300");
    ScriptedSeams seams;
    frmModifyOtherServices* w = openModify();
    QVERIFY(w);

    typeVoucher(w, first.voucherNo);
    // Voucher 1 lists only record 1, and that record is loaded as it is left.
    QCOMPARE(TestSupport::comboItems(w->cmbRecordNo), QStringList{QStringLiteral("1")});
    QVERIFY(w->loadedEntry());
    QCOMPARE(w->cmbPartyName->currentText(), Zeta);
    QCOMPARE(w->cmbPayableName->currentText(), Alpha);
    QCOMPARE(w->cmbIncomeName->currentText(), Income);
    QCOMPARE(w->mskDate->Text(), QStringLiteral("15/03/2024"));
    QCOMPARE(w->txtReceivedAmount->text(), QStringLiteral("1000"));
    QCOMPARE(w->txtPaidAmount->text(), QStringLiteral("800"));
    QCOMPARE(w->cmbCareOf->currentText(), QStringLiteral("BILAL"));
    // The loaded entry's profit, 1000 − 800 = 200, is kept in a static field as the value before
    // modification.
    QCOMPARE(frmModifyOtherServices::OldServiceProfit, Money::fromUnits(200));

    // 1000/800 to 1000/1000: two lines rewritten, the income line deleted.
    w->txtPaidAmount->setText(QStringLiteral("1000"));
    QVERIFY(press(w->cmdModify));
    QCOMPARE(seams.last(), QStringLiteral("Ledger Entries has updated successfully"));
    QCOMPARE(linesOf(first.voucherNo), (QStringList{"17-10-002 DR 1000", "14-10-001 CR 1000"}));
    // Vouchers 1 and 2 are taken, so the next free number is 3.
    QCOMPARE(w->txtVoucherNo->text(), QStringLiteral("3"));   // the next free number
    QCOMPARE(focusName(), QStringLiteral("txtVoucherNo"));
    QVERIFY(!w->loadedEntry());

    // No entry is loaded now: a second MODIFY and a DELETE refuse.
    const QString before = tablesDump();
    w->txtPaidAmount->setText(QStringLiteral("700"));
    QVERIFY(!press(w->cmdModify));
    QCOMPARE(seams.last(), QStringLiteral("Record # is missing, please select record #."));
    QCOMPARE(focusName(), QStringLiteral("cmbRecordNo"));
    // Whether Click ran is not checked for DELETE; only the message and the unchanged tables
    // matter.
    press(w->cmdDelete);
    QCOMPARE(seams.last(), QStringLiteral("Record # is missing, please select record #."));
    QCOMPARE(tablesDump(), before);

    // Loaded again and back to 1000/800: a credit income line of 200.
    typeVoucher(w, first.voucherNo);
    w->txtPaidAmount->setText(QStringLiteral("800"));
    QVERIFY(press(w->cmdModify));
    // Paid goes back to 800, so the income line returns with 1000 − 800 = 200.
    QCOMPARE(linesOf(first.voucherNo), (QStringList{"17-10-002 DR 1000", "14-10-001 CR 800", "20-10-012 CR 200"}));
    QCOMPARE(w->txtIncome->text(), QStringLiteral("200"));

    // Deleted: the entry and its lines are gone, the other entry stays.
    typeVoucher(w, first.voucherNo);
    press(w->cmdDelete);
    QCOMPARE(seams.last(), QStringLiteral("Other Services voucher has deleted successfully"));
    QCOMPARE(linesOf(first.voucherNo), QStringList());
    QCOMPARE(entries(), 1);
    // After a delete the voucher box is left empty, unlike after a modification, which proposes
    // the next number.
    QCOMPARE(w->txtVoucherNo->text(), QString());
    QCOMPARE(focusName(), QStringLiteral("txtVoucherNo"));
    // The other entry's voucher still has its three lines.
    QCOMPARE(linesOf(other.voucherNo).size(), 3);
    QCOMPARE(booksFault(), QString());
}

void TstServiceWindows::modifyWindowRefusals()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    const ServiceResult saved = saveEntry(ZetaCode, AlphaCode, "1000", "800");
    ScriptedSeams seams;
    frmModifyOtherServices* w = openModify();
    QVERIFY(w);
    // Every refusal in this test must leave this snapshot unchanged, apart from the update made on
    // purpose below.
    const QString before = tablesDump();

    // Receivable and payable exchanged.
    typeVoucher(w, saved.voucherNo);
    // Party and agent exchanged on a loaded entry, which MODIFY refuses outright.
    SetComboText(w->cmbPartyName, Alpha);
    SetComboText(w->cmbPayableName, Zeta);
    QVERIFY(!press(w->cmdModify));
    QCOMPARE(seams.last(), QStringLiteral("Sorry, you can not modify this voucher, you will delete this voucher and enter a new one."));

    // Changed on another workstation since the load.
    typeVoucher(w, saved.voucherNo);
    // Changes every entry behind the loaded window's back, as another workstation would.
    db().exec(QStringLiteral("UPDATE tblOtherServices SET Service = 'CHANGED'"));
    const QString changed = tablesDump();
    // Click runs, but the save finds that the row changed since the load and writes nothing,
    // leaving the tables as this test changed them.
    QVERIFY(press(w->cmdModify));
    QCOMPARE(seams.last(), QStringLiteral("This entry has been changed on another workstation, nothing is saved. Please load the entry again"));
    QCOMPARE(tablesDump(), changed);
    // The service is restored, so the later comparisons with the snapshot hold.
    db().exec(QStringLiteral("UPDATE tblOtherServices SET Service = 'HOTEL BOOKING'"));

    // The period closed over the entry: neither modified nor deleted.
    typeVoucher(w, saved.voucherNo);
    // The closing date now covers the entry's 15/03/2024. Moving the entry to 01/04, after the
    // closing date, is still refused for both MODIFY and DELETE.
    storeClosingDate(QDate(2024, 3, 31));
    w->mskDate->setMaskText(QStringLiteral("01/04/2024"));
    QVERIFY(!press(w->cmdModify));
    QCOMPARE(seams.last(), QStringLiteral("Sorry, you enter wrong date because data has closed at this date"));
    QCOMPARE(focusName(), QStringLiteral("mskDate"));
    press(w->cmdDelete);
    QCOMPARE(seams.last(), QStringLiteral("Sorry, you enter wrong date because data has closed at this date"));
    QCOMPARE(tablesDump(), before);
    // The usual closing date is put back for the cases that follow.
    storeClosingDate(Closing);

    // A record text that is no whole number loads nothing.
    typeVoucher(w, saved.voucherNo);
    w->cmbRecordNo->setFocus();
    // Text that is no whole record number: leaving the box loads nothing and clears the loaded
    // values.
    w->cmbRecordNo->setEditText(QStringLiteral("1 OR 1=1"));
    w->txtInvoiceNo->setFocus();
    QVERIFY(!w->loadedEntry());
    QCOMPARE(w->mskPartyCode->Text(), Accounts::EmptyCode);
    QCOMPARE(w->txtReceivedAmount->text(), QString());
    QVERIFY(!press(w->cmdModify));
    QCOMPARE(seams.last(), QStringLiteral("Record # is missing, please select record #."));

    // A voucher without entries lists none; an empty voucher box is refused.
    typeVoucher(w, 99);
    QCOMPARE(w->cmbRecordNo->count(), 0);
    QVERIFY(!w->loadedEntry());
    w->txtVoucherNo->setFocus();
    w->txtVoucherNo->clear();
    // Leaving an empty voucher box shows the message and sends the focus back to it.
    w->cmbRecordNo->setFocus();
    QCOMPARE(seams.last(), QStringLiteral("Voucher # is missing, please enter voucher #."));
    QCOMPARE(focusName(), QStringLiteral("txtVoucherNo"));
    QCOMPARE(tablesDump(), before);
}

void TstServiceWindows::activationKeepsTheLoadedEntry()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    const ServiceResult saved = saveEntry(ZetaCode, AlphaCode, "1000", "800", QStringLiteral("BILAL"));
    ScriptedSeams seams;
    frmModifyOtherServices* m = openModify();
    QVERIFY(m);
    typeVoucher(m, saved.voucherNo);
    QCOMPARE(m->cmbPartyName->currentText(), Zeta);

    // Another window and back: the new-entry window starts again from the
    // first names, the loaded entry keeps its own.
    frmOtherServices* e = openEntry();
    QVERIFY(e);
    // A change in the entry window, which reopening it below must undo.
    SetComboText(e->cmbPartyName, Zeta);
    QCOMPARE(openModify(), m);
    QCOMPARE(m->cmbPartyName->currentText(), Zeta);
    QCOMPARE(m->mskPartyCode->Text(), ZetaCode);
    QCOMPARE(m->cmbCareOf->currentText(), QStringLiteral("BILAL"));
    // Reactivated, the entry window goes back to its first proposal, Acme, dropping the typed
    // Zeta.
    QCOMPARE(openEntry(), e);
    QCOMPARE(e->cmbPartyName->currentText(), Acme);

    QCOMPARE(openModify(), m);
    // After the round trips the kept entry still saves: 1100 − 800 gives an income line of 300.
    m->txtReceivedAmount->setText(QStringLiteral("1100"));
    QVERIFY(press(m->cmdModify));
    QCOMPARE(seams.last(), QStringLiteral("Ledger Entries has updated successfully"));
    QCOMPARE(linesOf(saved.voucherNo), (QStringList{"17-10-002 DR 1100", "14-10-001 CR 800", "20-10-012 CR 300"}));
}

void TstServiceWindows::voucherWindowRefusesAServiceVoucher()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    const ServiceResult saved = saveEntry(ZetaCode, AlphaCode, "1000", "800");
    const QString before = tablesDump();
    ScriptedSeams seams;
    // The journal voucher window, in its mode for modifying a voucher.
    frmJournalVoucher* w = TestSupport::modifyVoucher();
    QVERIFY(w);
    // Voucher type, number and date together identify the voucher written by saveEntry.
    SetComboText(w->cmbModifyVoucherType, VoucherTypes::OtherServices);
    w->txtShowVoucherNo->setText(QString::number(saved.voucherNo));
    w->mskDateModifyVoucher->setMaskText(Dates::show(Day));
    QVERIFY(Events::of(w->cmdVoucherNoOkay)->activate());
    QVERIFY(w->loadedVoucher());   // shown, with its lines

    // Both MODIFY and DELETE give the same message, pointing the user to the ledger-entry window.
    Events::of(w->cmdModifyVoucher)->activate();
    QCOMPARE(seams.last(), QStringLiteral("This voucher belongs to a ledger entry, please modify or delete it through MODIFY LEDGER ENTRIES."));
    Events::of(w->cmdDeleteVoucher)->activate();
    QCOMPARE(seams.last(), QStringLiteral("This voucher belongs to a ledger entry, please modify or delete it through MODIFY LEDGER ENTRIES."));
    QCOMPARE(seams.shown.last().kind, QStringLiteral("critical"));   // asked nothing first
    QCOMPARE(tablesDump(), before);
}

void TstServiceWindows::mainWindowItemsOpenTheWindows()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    // Both menu items are run as an administrator.
    rt().CurrentUserName = QStringLiteral("ADMIN");
    rt().CurrentUserType = QStringLiteral("ADMINISTRATOR");
    frmMDIKorvant* main = frmMDIKorvant::instance();
    main->show();
    ScriptedSeams seams;
    // Runs the menu item by its object name, as choosing it from the menu would.
    main->runItem(QStringLiteral("mnuEnterOtherServices"));
    QVERIFY(frmOtherServices::exists());
    frmOtherServices* e = frmOtherServices::instance();
    // The new window's subwindow becomes the active one in the MDI area.
    QCOMPARE(main->mdiClient->activeSubWindow(), e->subWindow());
    QCOMPARE(e->txtVoucherNo->text(), QStringLiteral("1"));
    QCOMPARE(e->lblServices->text(), QStringLiteral("LEDGER ENTRIES"));
    main->runItem(QStringLiteral("mnuModifyOtherServices"));
    QVERIFY(frmModifyOtherServices::exists());
    QCOMPARE(main->mdiClient->activeSubWindow(), frmModifyOtherServices::instance()->subWindow());
    QCOMPARE(frmModifyOtherServices::instance()->lblServices->text(), QStringLiteral("MODIFY LEDGER"));
    QCOMPARE(seams.shown.size(), 0);
    // The child windows are unloaded before the main window, and their deletions are carried out
    // at the end.
    unloadAll();
    frmMDIKorvant::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstServiceWindows::closingTheModifyWindowChecksNothing_data()
{
    QTest::addColumn<QString>("how");
    // Each row names the child widget clicked to leave the window.
    QTest::newRow("close image") << "imgCancel";
    QTest::newRow("CANCEL") << "cmdCancel";
    QTest::newRow("minimise image") << "imgMinimize";
}

// The voucher box is checked when the user moves on in the window, never
// as the window closes with the box still empty.
void TstServiceWindows::closingTheModifyWindowChecksNothing()
{
    QFETCH(QString, how);
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    rt().CurrentUserType = QStringLiteral("ADMINISTRATOR");
    frmMDIKorvant* main = frmMDIKorvant::instance();
    main->show();
    // The main window must be active before the focus can land in a child window's box.
    QVERIFY(QTest::qWaitForWindowActive(main));
    ScriptedSeams seams;
    main->runItem(QStringLiteral("mnuModifyOtherServices"));
    frmModifyOtherServices* w = frmModifyOtherServices::instance();
    w->txtVoucherNo->setFocus();
    // Waits until the focus really reaches the empty voucher box, so the click below leaves that
    // box.
    QTRY_COMPARE(focusName(), QStringLiteral("txtVoucherNo"));
    // The control is found by its object name and clicked with the mouse, the way a user leaves
    // the window.
    QTest::mouseClick(w->findChild<QWidget*>(how), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // No message at all: leaving the empty voucher box by closing is not checked.
    QCOMPARE(seams.texts(), QStringList());
    if (how == QLatin1String("imgMinimize")) {
        QVERIFY(w->subWindow()->isMinimized());
    } else {
        QVERIFY(!main->mdiClient->activeSubWindow());
        // After CANCEL the window still exists but is no longer active. After the close image it
        // is destroyed.
        QCOMPARE(frmModifyOtherServices::exists(), how == QLatin1String("cmdCancel"));
    }
    unloadAll();
    frmMDIKorvant::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(TstServiceWindows)
#include "tst_servicewindows.moc"
