// The stock windows on both engines, driven through their real controls:
// the SPARE PART items open them with their title and one write button and
// reset nothing else; ADD A/C reaches the item window only through its item;
// an issue is entered, picked from its bill, changed and removed, the picked
// line and not the number box deciding what changes; a database error keeps
// the boxes; picking an item proposes its rate and the amount follows;
// a value the program writes is never cut by a typing limit; an amount
// beyond a ledger line refused; the voucher window leaving an issue's lines
// to this window; the item window's checks, hint and changes; receipts
// entered and changed; the report window's defaults, checks and launches;
// the remarks box two rows high, with the entry windows tall enough for it.

#include "app/frmMDIKorvant.h"
#include "core/data/Clock.h"
#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/forms/DataGrid.h"
#include "core/forms/Chrome.h"
#include "core/forms/Events.h"
#include "core/forms/ItemRunner.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/viewer/frmViewReport.h"
#include "stock/Issues.h"
#include "stock/Items.h"
#include "stock/Receipts.h"
#include "stock/StockReports.h"
#include "stock/frmItemCoding.h"
#include "stock/frmStock.h"
#include "stock/frmStockIssue.h"
#include "stock/frmStockReports.h"
#include "support/GuiSupport.h"
#include "support/TestSupport.h"
#include "vouchers/frmJournalVoucher.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTest>

using TestSupport::focusName;

namespace {

// The user and entry date of the rows these tests write.
const Stamp Clerk{QStringLiteral("CLERK"), QDate(2026, 3, 14)};

const QString Truck = QStringLiteral("TRUCK LEA-1234");
const QString Bus = QStringLiteral("BUS LES-77");

DbConnection& db()
{
    return DbConnection::shared();
}

Money m(const char* text)
{
    return *Money::parse(QString::fromLatin1(text));
}

int count(const char* table)
{
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
}

Money ledgerSum()
{
    return Money::fromDb(db().scalar(QStringLiteral("SELECT CAST(COALESCE(SUM(PartyBalance), 0) AS BIGINT) "
                                                    "FROM tblPartyBalance")));
}

// The ledger lines of an issue as "CODE DR|CR amount".
QStringList linesOf(qint64 number)
{
    QStringList out;
    for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT PartyCode, PartyDR, PartyCR FROM tblPartyBalance "
                                                        "WHERE VoucherType = 'SI' AND VoucherNo = ? ORDER BY SrNo"),
                                         {number})) {
        const Money dr = Money::fromDb(r.value(1)), cr = Money::fromDb(r.value(2));
        out << r.value(0).toString() + (cr.isZero() ? QStringLiteral(" DR ") + dr.toPlainString()
                                                    : QStringLiteral(" CR ") + cr.toPlainString());
    }
    return out;
}

// Two vehicles, three items, a closing date and two receipts of BRAKE PAD
// (the later one at 2500).
void prepare()
{
    db().exec(QStringLiteral("INSERT INTO tblClosingDate (ClosingDate) VALUES (?)"), {Dates::toDb(QDate(2025, 12, 31))});
    db().exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES ('21-11-001', ?)"), {Truck});
    db().exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES ('21-11-002', ?)"), {Bus});
    AddItem({QStringLiteral("101"), QStringLiteral("BRAKE PAD"), QStringLiteral("PCS"), QStringLiteral("TRUCK")});
    AddItem({QStringLiteral("102"), QStringLiteral("OIL FILTER"), QStringLiteral("PCS"), QStringLiteral("BUS")});
    AddItem({QStringLiteral("9"), QStringLiteral("ENGINE OIL"), QStringLiteral("LTR"), QStringLiteral("ALL")});
    for (const char* rate : {"2450.50", "2500"}) {
        ReceiptEntry r;
        r.billNo = QStringLiteral("INV-55");
        r.date = QDate(2026, 1, 5);
        r.itemCode = QStringLiteral("101");
        r.partyName = QStringLiteral("AUTO PARTS CO");
        r.quantity = 10;
        r.rate = m(rate);
        QCOMPARE(SaveReceipt(r, NextReceiptNo(), Clerk).refusal, StockRefusal::None);
    }
}

template <class W>
void unload()
{
    if (W::exists())
        W::instance()->Unload();
}

// Leaves a box as the user would, so that its LostFocus runs.
void leave(QWidget* box, QWidget* next)
{
    box->setFocus();
    next->setFocus();
}

} // namespace

class TstStockWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void init();
    void cleanup();

    void itemsOpenTheWindowsInTheirMode();
    void issueEnteredPickedChangedAndRemoved();
    void issueRefusalsAndDatabaseErrors();
    void itemPickProposesTheRateAndTheAmountFollows();
    void voucherWindowLeavesAnIssueToItsWindow();
    void itemWindow();
    void receiptWindow();
    void reportWindow();
    void remarksTwoRowsHigh_data();
    void remarksTwoRowsHigh();
};

void TstStockWindows::init()
{
    rt().reset();
    rt().CurrentUserName = QStringLiteral("CLERK");
    rt().CurrentUserType = QStringLiteral("ADMINISTRATOR");
    rt().TodayDate = QDate(2026, 3, 14);
    rt().FirstOpenDate = QDate(2026, 1, 1);
    rt().ReportZoom = 100;
}

void TstStockWindows::cleanup()
{
    ScriptedSeams quiet;
    unload<frmStockIssue>();
    unload<frmStock>();
    unload<frmItemCoding>();
    unload<frmStockReports>();
    unload<frmJournalVoucher>();
    frmMDIKorvant::unload();
    TestSupport::closeViewers();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstStockWindows::itemsOpenTheWindowsInTheirMode()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    ScriptedSeams seams;
    frmMDIKorvant* main = frmMDIKorvant::instance();
    main->show();
    ApplyUserRights();
    struct Case {
        const char* item;
        const char* title;
        int visible;   // 0 SAVE, 1 MODIFY, 2 DELETE
    };
    const Case receipts[] = {{"mnuEnterStockReceive", "STOCK RECEIVE", 0},
                             {"mnuModifyStockReceive", "MODIFY STOCK RECEIVE", 1},
                             {"mnuDeleteStockReceive", "DELETE STOCK RECEIVE", 2}};
    const Case issues[] = {{"mnuEnterStockIssue", "STOCK ISSUE", 0},
                           {"mnuModifyStockIssue", "MODIFY STOCK ISSUE", 1},
                           {"mnuDeleteStockIssue", "DELETE STOCK ISSUE", 2}};
    for (const Case& c : receipts) {
        main->runItem(QString::fromLatin1(c.item));
        frmStock* w = frmStock::instance();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(w->lblTitle->text(), QString::fromLatin1(c.title));
        QCOMPARE(w->ShortCaption, QString::fromLatin1(c.title));
        const QList<bool> shown{w->cmdSave->isVisible(), w->cmdModify->isVisible(), w->cmdDelete->isVisible()};
        QCOMPARE(shown, (QList<bool>{c.visible == 0, c.visible == 1, c.visible == 2}));
        // Nothing else is reset: what was typed stays.
        if (c.visible == 0)
            w->txtBillNo->setText(QStringLiteral("TYPED"));
        QCOMPARE(w->txtBillNo->text(), QStringLiteral("TYPED"));
        QVERIFY(w->cmdAddParty->isVisible() && w->cmdCancel->isVisible());
    }
    for (const Case& c : issues) {
        main->runItem(QString::fromLatin1(c.item));
        frmStockIssue* w = frmStockIssue::instance();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(w->lblTitle->text(), QString::fromLatin1(c.title));
        QCOMPARE(w->windowTitle(), QStringLiteral("STOCK ISSUE"));
        const QList<bool> shown{w->cmdSave->isVisible(), w->cmdModify->isVisible(), w->cmdDelete->isVisible()};
        QCOMPARE(shown, (QList<bool>{c.visible == 0, c.visible == 1, c.visible == 2}));
        if (c.visible == 0) {
            w->txtRemarks->setText(QStringLiteral("KEPT"));
            w->Hide();   // CANCEL keeps the window and its boxes
        }
        QCOMPARE(w->txtRemarks->text(), QStringLiteral("KEPT"));
    }
    main->runItem(QStringLiteral("mnuItemCoding"));
    QVERIFY(frmItemCoding::exists() && frmItemCoding::instance()->isVisible());
    main->runItem(QStringLiteral("mnuViewStockReports"));
    QVERIFY(frmStockReports::exists() && frmStockReports::instance()->isVisible());
    QCOMPARE(frmStockReports::instance()->lblTitle->text(), QStringLiteral("STOCK REPORTS"));
    // VIEW ITEM CODING prints at once.
    main->runItem(QStringLiteral("mnuViewItemCoding"));
    QCOMPARE(TestSupport::openViewers().size(), 1);
    QCOMPARE(TestSupport::openViewers().first()->windowTitle(), QStringLiteral("ITEM CODING"));

    // ADD A/C opens the item window through its item, so its right applies.
    unload<frmItemCoding>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Events::of(frmStockIssue::instance()->cmdAddParty)->activate();
    QVERIFY(frmItemCoding::exists());
    unload<frmItemCoding>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    db().exec(QStringLiteral("INSERT INTO tblUserRights (USERNAME, Menu) VALUES ('CLERK', 'mnuItemCoding')"));
    ApplyUserRights();
    Events::of(frmStockIssue::instance()->cmdAddParty)->activate();
    Events::of(frmStock::instance()->cmdAddParty)->activate();
    QVERIFY(!frmItemCoding::exists());
    // Withheld, the item says so rather than doing nothing.
    const QString noRight = QStringLiteral("Sorry, you have no right to use ITEM CODING");
    QCOMPARE(seams.texts(), (QStringList{noRight, noRight}));
}

void TstStockWindows::issueEnteredPickedChangedAndRemoved()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    ScriptedSeams seams;
    OpenStockIssue(EntryMode::Enter);
    frmStockIssue* w = frmStockIssue::instance();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(w->txtVoucherNo->text(), QStringLiteral("1"));
    QCOMPARE(w->cmbVoucherType->currentText(), QStringLiteral("SI"));
    QCOMPARE(w->mskDate->Text(), QStringLiteral("__/__/____"));
    QVERIFY(TestSupport::comboItems(w->cmbPartyName).contains(Truck));

    // An issue typed in: the item in another case, the account left.
    w->txtBillNo->setText(QStringLiteral("B-7"));
    w->mskDate->setMaskText(QStringLiteral("10/01/2026"));
    w->cmbItemName->setEditText(QStringLiteral("brake pad"));
    QCOMPARE(w->txtItemCode->text(), QStringLiteral("101"));
    QCOMPARE(w->txtRate->text(), QStringLiteral("2500"));
    w->cmbVehicleNo->setEditText(QStringLiteral("LEA-1234"));
    w->cmbPartyName->setEditText(Truck);
    leave(w->cmbPartyName, w->txtQuantity);
    QCOMPARE(w->mskPartyCode->Text(), QStringLiteral("21-11-001"));
    w->txtQuantity->setText(QStringLiteral("4"));
    leave(w->txtQuantity, w->txtRate);
    QCOMPARE(w->txtAmount->text(), QStringLiteral("10000"));
    w->cmbIssuedBy->setEditText(QStringLiteral("ASLAM"));
    QVERIFY(Events::of(w->cmdSave)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Stock has been issued successfully.")});
    QCOMPARE(linesOf(1), (QStringList{"21-11-001 DR 10000", "20-10-002 CR 10000"}));
    // Ready for the next line of the bill.
    QCOMPARE(w->txtVoucherNo->text(), QStringLiteral("2"));
    QCOMPARE((QStringList{w->txtQuantity->text(), w->txtRate->text(), w->txtAmount->text()}),
             (QStringList{"0", "0", "0"}));
    QCOMPARE(focusName(), QStringLiteral("txtBillNo"));
    QCOMPARE(w->cmbPartyName->currentText(), Truck);
    QCOMPARE(w->dg->rowCount(), 1);

    // A second line of the bill, the number typed over with the first's:
    // saved under the next free number, and the message says so.
    seams.clear();
    SetComboText(w->cmbItemName, QStringLiteral("OIL FILTER"));
    w->txtQuantity->setText(QStringLiteral("2"));
    w->txtRate->setText(QStringLiteral("780"));
    leave(w->txtRate, w->cmbIssuedBy);
    w->txtVoucherNo->setText(QStringLiteral("1"));
    QVERIFY(Events::of(w->cmdSave)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Stock has been issued successfully.") + QStringLiteral("\n")
                                       + QStringLiteral("Voucher # %1 was already taken, so this line is saved as voucher # %2.").arg(1).arg(2)});
    QCOMPARE(linesOf(2), (QStringList{"21-11-001 DR 1560", "20-10-002 CR 1560"}));
    QCOMPARE(w->dg->rowCount(), 2);

    // MODIFY with no line picked changes nothing.
    OpenStockIssue(EntryMode::Modify);
    seams.clear();
    QVERIFY(Events::of(w->cmdModify)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("No line is selected, nothing has changed. Please select the line from the list")});

    // The first line picked: every box of it, the stored rate, the account's code.
    w->dg->setCurrentRow(0);
    QCOMPARE(w->txtVoucherNo->text(), QStringLiteral("1"));
    QCOMPARE(w->cmbItemName->currentText(), QStringLiteral("BRAKE PAD"));
    QCOMPARE(w->txtRate->text(), QStringLiteral("2500"));
    QCOMPARE(w->txtQuantity->text(), QStringLiteral("4"));
    QCOMPARE(w->txtAmount->text(), QStringLiteral("10000"));
    QCOMPARE(w->mskDate->Text(), QStringLiteral("10/01/2026"));
    QCOMPARE(w->cmbIssuedBy->currentText(), QStringLiteral("ASLAM"));
    QCOMPARE(w->mskPartyCode->Text(), QStringLiteral("21-11-001"));
    // Changed to the bus and 5 pieces, with another number typed in the box:
    // the picked line changes, its ledger lines follow.
    w->txtVoucherNo->setText(QStringLiteral("2"));
    SetComboText(w->cmbPartyName, Bus);
    leave(w->cmbPartyName, w->txtQuantity);
    w->txtQuantity->setText(QStringLiteral("5"));
    leave(w->txtQuantity, w->txtRate);
    seams.clear();
    QVERIFY(Events::of(w->cmdModify)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Stock Issued has modified successfully.")});
    QCOMPARE(linesOf(1), (QStringList{"21-11-002 DR 12500", "20-10-002 CR 12500"}));
    QCOMPARE(linesOf(2), (QStringList{"21-11-001 DR 1560", "20-10-002 CR 1560"}));
    QCOMPARE(IssueNumbered(2)->quantity, qint64(2));
    QCOMPARE(ledgerSum(), Money());

    // The bus renamed since the pick: its old name names no account, and the
    // change is refused until the new name is chosen.
    w->dg->setCurrentRow(1);
    w->dg->setCurrentRow(0);
    db().exec(QStringLiteral("UPDATE tblPartyInfo SET PartyName = 'BUS LES-77 (SOLD)' WHERE PartyCode = '21-11-002'"));
    db().exec(QStringLiteral("UPDATE tblPartyBalance SET PartyName = 'BUS LES-77 (SOLD)' WHERE PartyCode = '21-11-002'"));
    w->dg->setCurrentRow(1);
    w->dg->setCurrentRow(0);
    QCOMPARE(w->mskPartyCode->Text(), QStringLiteral("__-__-___"));
    seams.clear();
    QVERIFY(!Events::of(w->cmdModify)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Party Code not found, please select correct party name")});
    QCOMPARE(focusName(), QStringLiteral("cmbPartyName"));
    w->cmbPartyName->setEditText(QStringLiteral("BUS LES-77 (SOLD)"));
    leave(w->cmbPartyName, w->txtQuantity);
    seams.clear();
    QVERIFY(Events::of(w->cmdModify)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Stock Issued has modified successfully.")});
    QCOMPARE(db().scalar(QStringLiteral("SELECT PartyName FROM tblStockIssue WHERE VoucherNo = 1")).toString(),
             QStringLiteral("BUS LES-77 (SOLD)"));
    QCOMPARE(ledgerSum(), Money());

    // DELETE removes the picked line and its two ledger lines, whatever the box shows.
    OpenStockIssue(EntryMode::Delete);
    w->txtVoucherNo->setText(QStringLiteral("2"));
    seams.clear();
    QVERIFY(Events::of(w->cmdDelete)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Stock Issue has deleted successfully.")});
    QVERIFY(!IssueNumbered(1));
    QCOMPARE(linesOf(1), QStringList());
    QCOMPARE(count("tblStockIssue"), 1);
    QCOMPARE(count("tblPartyBalance"), 2);
    // Deleted: a second DELETE has nothing picked.
    seams.clear();
    QVERIFY(Events::of(w->cmdDelete)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("No line is selected, nothing has changed. Please select the line from the list")});
    QCOMPARE(w->txtVoucherNo->text(), QStringLiteral("3"));
}

void TstStockWindows::issueRefusalsAndDatabaseErrors()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    ScriptedSeams seams;
    OpenStockIssue(EntryMode::Enter);
    frmStockIssue* w = frmStockIssue::instance();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // The account first, then the item, then the date.
    QVERIFY(!Events::of(w->cmdSave)->activate());
    QCOMPARE(focusName(), QStringLiteral("cmbPartyName"));
    w->cmbPartyName->setEditText(Truck);
    leave(w->cmbPartyName, w->txtQuantity);
    w->cmbItemName->setEditText(QStringLiteral("NO SUCH PART"));
    QVERIFY(w->txtItemCode->text().isEmpty());
    QVERIFY(!Events::of(w->cmdSave)->activate());
    QCOMPARE(focusName(), QStringLiteral("cmbItemName"));
    w->cmbItemName->setEditText(QStringLiteral("ENGINE OIL"));
    QVERIFY(!Events::of(w->cmdSave)->activate());
    QCOMPARE(focusName(), QStringLiteral("mskDate"));
    QCOMPARE(seams.texts().mid(0, 2), (QStringList{QStringLiteral("Party Code not found, please select correct party name"), QStringLiteral("Item name is missing, Blank name is not acceptable")}));
    QCOMPARE(seams.texts().size(), 3);
    // Then the amount: the boxes' largest make more than a ledger line takes.
    w->mskDate->setMaskText(QStringLiteral("05/03/2026"));
    w->txtQuantity->setText(QStringLiteral("9999999"));
    w->txtRate->setText(QStringLiteral("9999999"));
    leave(w->txtRate, w->cmbIssuedBy);
    QCOMPARE(w->txtAmount->text(), QStringLiteral("99999980000001"));
    seams.clear();
    QVERIFY(!Events::of(w->cmdSave)->activate());
    QCOMPARE(seams.texts(), QStringList{"Amount is too large, please enter a smaller quantity or rate"});
    QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
    QCOMPARE(focusName(), QStringLiteral("txtQuantity"));
    QCOMPARE(count("tblStockIssue"), 0);
    QCOMPARE(count("tblPartyBalance"), 0);

    // A database error in the middle of the save: nothing stored, the boxes kept.
    if (db().isSqlite())
        db().exec(QStringLiteral("CREATE TRIGGER refuse_expense BEFORE INSERT ON tblPartyBalance "
                                 "WHEN NEW.PartyCode = '20-10-002' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    else {
        db().exec(QStringLiteral("CREATE FUNCTION refuse_expense() RETURNS trigger LANGUAGE plpgsql AS "
                                 "$$ BEGIN RAISE EXCEPTION 'refused'; END $$"));
        db().exec(QStringLiteral("CREATE TRIGGER refuse_expense BEFORE INSERT ON tblPartyBalance FOR EACH ROW "
                                 "WHEN (NEW.PartyCode = '20-10-002') EXECUTE FUNCTION refuse_expense()"));
    }
    w->mskDate->setMaskText(QStringLiteral("05/03/2026"));
    w->txtQuantity->setText(QStringLiteral("3"));
    w->txtRate->setText(QStringLiteral("12.35"));
    leave(w->txtRate, w->cmbIssuedBy);
    QCOMPARE(w->txtAmount->text(), QStringLiteral("37"));
    seams.clear();
    QVERIFY(Events::of(w->cmdSave)->activate());
    QCOMPARE(seams.shown.size(), 1);
    QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
    QVERIFY(seams.last().startsWith(QStringLiteral("Nothing has been saved because of a database error:\n")));
    QCOMPARE(count("tblStockIssue"), 0);
    QCOMPARE(count("tblPartyBalance"), 0);
    QCOMPARE((QStringList{w->txtQuantity->text(), w->txtRate->text(), w->txtAmount->text(), w->txtVoucherNo->text()}),
             (QStringList{"3", "12.35", "37", "1"}));
    QCOMPARE(db().transactionDepth(), 0);
}

void TstStockWindows::itemPickProposesTheRateAndTheAmountFollows()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    ScriptedSeams seams;
    OpenStockIssue(EntryMode::Enter);
    frmStockIssue* w = frmStockIssue::instance();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->txtQuantity->setText(QStringLiteral("3"));
    // The latest receipt's rate, and the amount with it: 3 x 2500.
    SetComboText(w->cmbItemName, QStringLiteral("BRAKE PAD"));
    QCOMPARE(w->txtRate->text(), QStringLiteral("2500"));
    QCOMPARE(w->txtAmount->text(), QStringLiteral("7500"));
    // Never received: rate 0, amount 0.
    SetComboText(w->cmbItemName, QStringLiteral("OIL FILTER"));
    QCOMPARE(w->txtRate->text(), QStringLiteral("0"));
    QCOMPARE(w->txtAmount->text(), QStringLiteral("0"));
    // An empty quantity and a lone "." become 0 when left.
    w->txtQuantity->clear();
    leave(w->txtQuantity, w->txtRate);
    QCOMPARE(w->txtQuantity->text(), QStringLiteral("0"));
    w->txtQuantity->setText(QStringLiteral("5"));
    w->txtRate->setFocus();
    w->txtRate->selectAll();
    QTest::keyClicks(w->txtRate, QStringLiteral("."));
    w->cmbIssuedBy->setFocus();
    QCOMPARE(w->txtRate->text(), QStringLiteral("0"));
    // Typed 0.1 x 5: 1, the float's way.
    w->txtRate->setFocus();
    w->txtRate->selectAll();
    QTest::keyClicks(w->txtRate, QStringLiteral("0.1"));
    w->cmbIssuedBy->setFocus();
    QCOMPARE(w->txtAmount->text(), QStringLiteral("1"));

    // Typing stops at the box's limit...
    w->txtRate->setFocus();
    w->txtRate->selectAll();
    QTest::keyClicks(w->txtRate, QStringLiteral("123456789"));
    QCOMPARE(w->txtRate->text(), QStringLiteral("1234567"));
    w->txtQuantity->setFocus();
    w->txtQuantity->selectAll();
    QTest::keyClicks(w->txtQuantity, QStringLiteral("99999999"));
    QCOMPARE(w->txtQuantity->text(), QStringLiteral("9999999"));
    // ...but what the program writes is never cut: 14 digits of amount, and a
    // stored line whose rate was typed at the limit.
    w->txtRate->setText(QStringLiteral("9999999"));
    leave(w->txtRate, w->cmbIssuedBy);
    QCOMPARE(w->txtAmount->text(), QStringLiteral("99999980000001"));
    QCOMPARE(seams.texts(), QStringList());

    // The item box takes any character, a pasted apostrophe too: the item is
    // found and the issue stored with it. The free-text boxes leave
    // apostrophes out, pasted or typed.
    AddItem({QStringLiteral("120"), QStringLiteral("O'RING 12MM"), QStringLiteral("PCS"), QString()});
    w->cmbItemName->setFocus();
    w->cmbItemName->lineEdit()->selectAll();
    Events::of(w->cmbItemName)->typeText(QStringLiteral("o'ring 12mm"));
    QCOMPARE(w->txtItemCode->text(), QStringLiteral("120"));
    w->cmbIssuedBy->setFocus();
    Events::of(w->cmbIssuedBy)->typeText(QStringLiteral("o'brien"));
    QCOMPARE(w->cmbIssuedBy->currentText(), QStringLiteral("OBRIEN"));
    w->mskDate->setMaskText(QStringLiteral("05/03/2026"));
    w->cmbVehicleNo->setEditText(QStringLiteral("LEA-1234"));
    w->txtQuantity->setText(QStringLiteral("2"));
    w->txtRate->setText(QStringLiteral("3"));
    w->cmbPartyName->setEditText(Truck);
    leave(w->cmbPartyName, w->txtRemarks);
    QVERIFY(Events::of(w->cmdSave)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Stock has been issued successfully.")});
    QCOMPARE(IssueNumbered(1)->itemCode, QStringLiteral("120"));
    QCOMPARE(db().scalar(QStringLiteral("SELECT PartyDesc FROM tblPartyBalance WHERE PartyCode = '21-11-001'")).toString(),
             QStringLiteral("O'RING 12MM LEA-1234 QTY 2 X 3 "));
}

void TstStockWindows::voucherWindowLeavesAnIssueToItsWindow()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    IssueEntry e;
    e.date = QDate(2026, 1, 10);
    e.itemCode = QStringLiteral("101");
    e.itemName = QStringLiteral("BRAKE PAD");
    e.quantity = 4;
    e.rate = m("2500");
    e.partyCode = QStringLiteral("21-11-001");
    e.partyName = Truck;
    QCOMPARE(SaveIssue(e, 1, Clerk).refusal, StockRefusal::None);
    const auto dump = [] {
        QStringList out;
        for (const char* sql : {"SELECT * FROM tblStockIssue", "SELECT * FROM tblPartyBalance ORDER BY SrNo"})
            for (const QSqlRecord& r : db().rows(QString::fromLatin1(sql)))
                for (int i = 0; i < r.count(); ++i)
                    out << r.value(i).toString();
        return out;
    };
    const QStringList before = dump();
    ScriptedSeams seams;
    frmJournalVoucher* w = TestSupport::modifyVoucher();
    QVERIFY(w);
    QVERIFY(TestSupport::comboItems(w->cmbModifyVoucherType).contains(QStringLiteral("SI")));
    SetComboText(w->cmbModifyVoucherType, QStringLiteral("SI"));
    w->txtShowVoucherNo->setText(QStringLiteral("1"));
    w->mskDateModifyVoucher->setMaskText(QStringLiteral("10/01/2026"));
    QVERIFY(Events::of(w->cmdVoucherNoOkay)->activate());
    QVERIFY(w->loadedVoucher());   // shown, with its lines

    const QString message =
        QStringLiteral("This voucher belongs to a stock issue, please modify or delete it through MODIFY STOCK ISSUE.");
    seams.clear();
    Events::of(w->cmdModifyVoucher)->activate();
    QCOMPARE(seams.texts(), QStringList{message});
    seams.clear();
    Events::of(w->cmdDeleteVoucher)->activate();
    QCOMPARE(seams.texts(), QStringList{message});
    QCOMPARE(seams.shown.last().kind, QStringLiteral("critical"));   // asked nothing first
    QCOMPARE(dump(), before);
}

void TstStockWindows::itemWindow()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    ScriptedSeams seams;
    OpenItemCoding();
    frmItemCoding* w = frmItemCoding::instance();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(w->dg->rowCount(), 3);
    QCOMPARE(TestSupport::comboItems(w->cmbUnitType), (QStringList{"LTR", "PCS"}));
    // The hint: the greatest code as text, 9 above 101.
    QTest::keyClicks(w->txtItemCode, QStringLiteral("1a0"));
    QCOMPARE(w->txtItemCode->text(), QStringLiteral("10"));
    QCOMPARE(w->txtLastCode->text(), QStringLiteral("9"));

    // The checks, in their order, through the button.
    auto save = [&] {
        seams.clear();
        return Events::of(w->cmdSave)->activate();
    };
    w->txtItemCode->clear();
    QVERIFY(!save());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Item Code is missing, Enter proper item code")});
    QCOMPARE(focusName(), QStringLiteral("txtItemCode"));
    w->txtItemCode->setText(QStringLiteral("10"));
    QVERIFY(!save());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Item name is missing, Blank name is not acceptable")});
    QCOMPARE(focusName(), QStringLiteral("txtItemName"));
    w->txtItemName->setText(QStringLiteral(" engine oil "));
    QVERIFY(!save());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Item Name already exist, Duplication is not allowed")});
    w->txtItemCode->setText(QStringLiteral("101"));
    w->txtItemName->setText(QStringLiteral("GEAR OIL"));
    QVERIFY(!save());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Item Code already exist, Duplication is not allowed")});
    QCOMPARE(focusName(), QStringLiteral("txtItemCode"));
    w->txtItemCode->setText(QStringLiteral("10"));
    w->cmbUnitType->setEditText(QStringLiteral("LTR"));
    QVERIFY(save());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Item name has saved successfully.")});
    QCOMPARE(w->dg->rowCount(), 4);
    QVERIFY(w->txtItemCode->text().isEmpty() && w->txtItemName->text().isEmpty());
    QCOMPARE(focusName(), QStringLiteral("txtItemCode"));
    QCOMPARE(w->txtLastCode->text(), QStringLiteral("9"));

    // MODIFY changes the picked item; without a pick, or with another code
    // typed over it, nothing changes.
    seams.clear();
    Events::of(w->cmdPartyModify)->activate();
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("No item is selected, nothing has changed. Please select the item from the list")});
    w->dg->setCurrentRow(1);   // by code: 10, 101, 102, 9
    QCOMPARE(w->txtItemCode->text(), QStringLiteral("101"));
    QCOMPARE(w->txtItemName->text(), QStringLiteral("BRAKE PAD"));
    QCOMPARE(w->cmbVehicleType->currentText(), QStringLiteral("TRUCK"));
    w->txtItemName->setText(QStringLiteral("OIL FILTER"));
    seams.clear();
    Events::of(w->cmdPartyModify)->activate();
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Item Name already exist, Duplication is not allowed")});
    w->txtItemName->setText(QStringLiteral("BRAKE PAD SET"));
    SetComboText(w->cmbUnitType, QStringLiteral("LTR"));
    seams.clear();
    Events::of(w->cmdPartyModify)->activate();
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Item name has modified successfully.")});
    QCOMPARE(ItemWithCode(QStringLiteral("101"))->name, QStringLiteral("BRAKE PAD SET"));
    QCOMPARE(ItemWithCode(QStringLiteral("101"))->unitType, QStringLiteral("LTR"));
    w->dg->setCurrentRow(2);
    w->txtItemCode->setText(QStringLiteral("9"));
    w->txtItemName->setText(QStringLiteral("CHANGED"));
    seams.clear();
    Events::of(w->cmdPartyModify)->activate();
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("No item is selected, nothing has changed. Please select the item from the list")});
    QCOMPARE(ItemWithCode(QStringLiteral("9"))->name, QStringLiteral("ENGINE OIL"));
    QCOMPARE(ItemWithCode(QStringLiteral("102"))->name, QStringLiteral("OIL FILTER"));
}

void TstStockWindows::receiptWindow()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    ScriptedSeams seams;
    OpenStockReceive(EntryMode::Enter);
    frmStock* w = frmStock::instance();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(w->txtVoucherNo->text(), QStringLiteral("3"));
    QCOMPARE(TestSupport::comboItems(w->cmbPartyName), QStringList{"AUTO PARTS CO"});
    // Without an item and without a date, nothing is stored.
    w->txtBillNo->setText(QStringLiteral("INV-90"));
    QVERIFY(!Events::of(w->cmdSave)->activate());
    QCOMPARE(focusName(), QStringLiteral("cmbItemName"));
    w->cmbItemName->setEditText(QStringLiteral("oil filter"));
    QVERIFY(!Events::of(w->cmdSave)->activate());
    QCOMPARE(focusName(), QStringLiteral("mskDate"));
    QCOMPARE(seams.texts().first(), QStringLiteral("Item name is missing, Blank name is not acceptable"));
    // A receipt dated before the closing date is stored: receipts have no such check.
    w->mskDate->setMaskText(QStringLiteral("20/12/2025"));
    w->cmbPartyName->setEditText(QStringLiteral("FILTERS LTD"));
    // Not an amount beyond what a ledger line takes.
    w->txtQuantity->setText(QStringLiteral("9999999"));
    w->txtRate->setText(QStringLiteral("9999999"));
    seams.clear();
    QVERIFY(!Events::of(w->cmdSave)->activate());
    QCOMPARE(seams.texts(), QStringList{"Amount is too large, please enter a smaller quantity or rate"});
    QCOMPARE(focusName(), QStringLiteral("txtQuantity"));
    QCOMPARE(count("tblStock"), 2);
    w->txtQuantity->setText(QStringLiteral("3"));
    w->txtRate->setText(QStringLiteral("2.5"));
    leave(w->txtRate, w->cmbReceivedBy);
    QCOMPARE(w->txtAmount->text(), QStringLiteral("8"));
    seams.clear();
    QVERIFY(Events::of(w->cmdSave)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Stock has saved successfully.")});
    QCOMPARE(ReceiptNumbered(3)->amount, m("8"));
    QCOMPARE(TestSupport::comboItems(w->cmbPartyName), (QStringList{"AUTO PARTS CO", "FILTERS LTD"}));
    QCOMPARE(w->txtVoucherNo->text(), QStringLiteral("4"));
    QCOMPARE(count("tblPartyBalance"), 0);

    // The line picked from its bill; a change checks the item again.
    OpenStockReceive(EntryMode::Modify);
    QCOMPARE(w->dg->rowCount(), 1);
    w->dg->setCurrentRow(0);
    QCOMPARE(w->txtVoucherNo->text(), QStringLiteral("3"));
    QCOMPARE(w->txtItemCode->text(), QStringLiteral("102"));
    QCOMPARE(w->txtRate->text(), QStringLiteral("2.5"));
    w->cmbItemName->setEditText(QStringLiteral("GONE"));
    seams.clear();
    QVERIFY(!Events::of(w->cmdModify)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Item name is missing, Blank name is not acceptable")});
    SetComboText(w->cmbItemName, QStringLiteral("ENGINE OIL"));
    w->txtQuantity->setText(QStringLiteral("5"));
    leave(w->txtQuantity, w->txtRate);
    seams.clear();
    QVERIFY(Events::of(w->cmdModify)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Stock has modified successfully.")});
    QCOMPARE(ReceiptNumbered(3)->itemCode, QStringLiteral("9"));
    QCOMPARE(ReceiptNumbered(3)->amount, m("12"));   // 2.5 x 5 = 12.5, to the even 12

    // Changed on another workstation since: refused.
    db().exec(QStringLiteral("UPDATE tblStock SET Quantity = 6 WHERE VoucherNo = 3"));
    OpenStockReceive(EntryMode::Delete);
    seams.clear();
    QVERIFY(Events::of(w->cmdDelete)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("This line has been changed on another workstation, nothing is saved. Please select it from the list again")});
    QVERIFY(ReceiptNumbered(3));
    w->dg->setCurrentRow(0);
    seams.clear();
    QVERIFY(Events::of(w->cmdDelete)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Stock has deleted successfully.")});
    QVERIFY(!ReceiptNumbered(3));
    QCOMPARE(w->dg->rowCount(), 0);
}

void TstStockWindows::reportWindow()
{
    // The day stays the same while the test runs, even across midnight.
    Clock::setToday(QDate::currentDate());
    const auto resetClock = qScopeGuard([] { Clock::setToday({}); });
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    ScriptedSeams seams;
    OpenStockReports();
    frmStockReports* w = frmStockReports::instance();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(w->mskDateFrom->Text(), QStringLiteral("01/01/2026"));
    QCOMPARE(w->mskDateTo->Text(), Dates::show(Clock::today()));
    QVERIFY(w->optStockPurchase->isChecked());
    QCOMPARE(TestSupport::comboItems(w->cmbItemName), (QStringList{"BRAKE PAD", "ENGINE OIL", "OIL FILTER"}));
    QCOMPARE(TestSupport::comboItems(w->cmbPartyName), QStringList{"AUTO PARTS CO"});

    // DATE FROM is checked first, DATE TO only when it passes.
    w->mskDateFrom->setMaskText(QStringLiteral("31/02/2026"));
    w->mskDateTo->setMaskText(QStringLiteral("__/__/____"));
    QVERIFY(!Events::of(w->cmdSearch)->activate());
    QCOMPARE(seams.texts().size(), 1);
    QCOMPARE(focusName(), QStringLiteral("mskDateFrom"));
    w->mskDateFrom->setMaskText(QStringLiteral("01/01/2026"));
    QVERIFY(!Events::of(w->cmdSearch)->activate());
    QCOMPARE(focusName(), QStringLiteral("mskDateTo"));
    w->mskDateTo->setMaskText(QStringLiteral("31/03/2026"));
    seams.clear();

    struct Case {
        QRadioButton* option;
        const char* caption;
    };
    const Case cases[] = {{w->optStockPurchase, "STOCK PURCHASE"},
                          {w->optStockIssue, "STOCK ISSUE REPORT"},
                          {w->optStockSummary, "STOCK SUMMARY REPORT"},
                          {w->optLedgerOfStock, "LEDGER OF STOCK"}};
    // The ledger of no item, or of a name no item has, is refused.
    w->optLedgerOfStock->setChecked(true);
    for (const QString& name : {QString(), QStringLiteral("NO SUCH PART")}) {
        w->cmbItemName->setEditText(name);
        w->mskDateTo->setFocus();
        seams.clear();
        QVERIFY(!Events::of(w->cmdSearch)->activate());
        QCOMPARE(seams.texts(), QStringList{"Item name is missing, Blank name is not acceptable"});
        QCOMPARE(focusName(), QStringLiteral("cmbItemName"));
        QCOMPARE(TestSupport::openViewers().size(), 0);
    }
    seams.clear();
    SetComboText(w->cmbItemName, QStringLiteral("BRAKE PAD"));
    for (const Case& c : cases) {
        c.option->setChecked(true);
        const QList<frmViewReport*> before = TestSupport::openViewers();
        QVERIFY(Events::of(w->cmdSearch)->activate());
        // Each report in a new viewer of its own.
        QList<frmViewReport*> opened;
        for (frmViewReport* v : TestSupport::openViewers())
            if (!before.contains(v))
                opened << v;
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first()->windowTitle(), QString::fromLatin1(c.caption));
    }
    QCOMPARE(TestSupport::openViewers().size(), 4);
    QCOMPARE(rt().ReportStartDate, QDate(2026, 1, 1));
    QCOMPARE(rt().ReportEndDate, QDate(2026, 3, 31));
    // The ledger wrote its period and item.
    const QSqlRecord row = db().rows(QStringLiteral("SELECT SDate, EDate, PartyName FROM tblQVClientInfo")).value(0);
    QCOMPARE(Dates::fromDb(row.value(0)), QDate(2026, 1, 1));
    QCOMPARE(Dates::fromDb(row.value(1)), QDate(2026, 3, 31));
    QCOMPARE(row.value(2).toString(), QStringLiteral("BRAKE PAD"));
    QCOMPARE(seams.texts(), QStringList());

    // CANCEL unloads: the next opening starts again.
    Events::of(w->cmdCancel)->activate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frmStockReports::exists());
    OpenStockReports();
    QVERIFY(frmStockReports::instance()->optStockPurchase->isChecked());
    QCOMPARE(frmStockReports::instance()->mskDateFrom->Text(), QStringLiteral("01/01/2026"));
}

void TstStockWindows::remarksTwoRowsHigh_data()
{
    QTest::addColumn<bool>("issue");
    QTest::newRow("STOCK RECEIVE") << false;
    QTest::newRow("STOCK ISSUE") << true;
}

// The remarks box is one line of text in a box two rows high, in its frame
// below the person's list; the window is tall enough for it: its frames
// clear of the close and minimise images and of each other, nothing of it
// outside the window, and the window inside the main window's area.
void TstStockWindows::remarksTwoRowsHigh()
{
    QFETCH(bool, issue);
    KORVANT_OPEN_SHARED(tmp);
    ScriptedSeams quiet;
    frmMDIKorvant* main = frmMDIKorvant::instance();
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    StockEntryWindow* e;
    TaskWindow* w;
    QComboBox* person;
    if (issue) {
        OpenStockIssue(EntryMode::Enter);
        frmStockIssue* i = frmStockIssue::instance();
        e = i;
        w = i;
        person = i->cmbIssuedBy;
    } else {
        OpenStockReceive(EntryMode::Enter);
        frmStock* r = frmStock::instance();
        e = r;
        w = r;
        person = r->cmbReceivedBy;
    }
    QVERIFY(QTest::qWaitForWindowActive(w));

    // One line of text (a line box takes no line break), two boxes high.
    QLineEdit* remarks = e->txtRemarks;
    const int box = e->txtBillNo->height();
    QVERIFY2(qAbs(remarks->height() - 2 * box) <= 1,
             qPrintable(QStringLiteral("remarks %1 px high, a box %2").arg(remarks->height()).arg(box)));
    QCOMPARE(remarks->width(), e->txtBillNo->width());
    QCOMPARE(remarks->x(), person->x());
    // Below the person's list, inside the fields' frame within its border,
    // and no other control of the frame on it.
    QVERIFY(remarks->y() >= person->geometry().bottom() + 1);
    QVERIFY(e->Frame6->rect().adjusted(1, 1, -1, -1).contains(remarks->geometry()));
    for (QWidget* other : e->Frame6->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other != remarks && other->isVisibleTo(w))
            QVERIFY2(!other->geometry().intersects(remarks->geometry()), qPrintable(other->objectName()));
    }
    // The frames one below the other, none on another.
    QVERIFY(e->frTitle->geometry().bottom() < e->Frame6->y());
    QVERIFY(e->Frame6->geometry().bottom() < e->frButton->y());
    QVERIFY(e->frOuter->rect().adjusted(1, 1, -1, -1).contains(e->frButton->geometry()));
    // The window holds its outer frame whole, the images clear above it.
    const QRect outer = e->frOuter->geometry();
    QVERIFY2(w->rect().contains(outer), qPrintable(QStringLiteral("frame %1,%2 %3x%4 in a window %5 high")
                                                       .arg(outer.x()).arg(outer.y()).arg(outer.width())
                                                       .arg(outer.height()).arg(w->height())));
    for (QWidget* image : {static_cast<QWidget*>(w->imgCancel), static_cast<QWidget*>(w->imgMinimize)})
        QVERIFY2(image->geometry().bottom() < outer.y(), qPrintable(image->objectName()));
    // The window is the design's height unless its frame needs more, and
    // its child window fits in the main window's area.
    QCOMPARE(w->formHeight(), FormHeightFor(Twips::height(e->frOuter)));
    QCOMPARE(w->height(), Twips::toPixels(w->formHeight()));
    QMdiSubWindow* sub = w->subWindow();
    QVERIFY(sub);
    QVERIFY2(sub->parentWidget()->rect().contains(sub->geometry()),
             qPrintable(QStringLiteral("window at %1,%2 %3x%4 in an area %5x%6")
                            .arg(sub->x()).arg(sub->y()).arg(sub->width()).arg(sub->height())
                            .arg(sub->parentWidget()->width()).arg(sub->parentWidget()->height())));
}

QTEST_MAIN(TstStockWindows)
#include "tst_stockwindows.moc"
