// The voucher window on both engines, driven through its real controls: the
// preparation by the ENTER VOUCHER and MODIFY VOUCHER items, lines added,
// changed and removed, a voucher of each type saved with its cash row, the
// balance and empty-voucher refusals, a saved voucher loaded and modified or
// deleted, the duplicate and closing-date refusals, renumbering when another
// workstation took the number, and a journal voucher entered with the
// keyboard alone. After the saves the ledger balances and the cash account
// holds the cash in hand the window shows.

#include "accounts/frmPartyInfo.h"
#include "app/frmMDIKorvant.h"
#include "core/data/Clock.h"
#include "core/data/DateRules.h"
#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/data/Numbering.h"
#include "core/forms/DataGrid.h"
#include "core/forms/Events.h"
#include "core/forms/ItemRunner.h"
#include "core/forms/LockWaitCursor.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "support/GuiSupport.h"
#include "support/TestSupport.h"
#include "vouchers/Postings.h"
#include "vouchers/Vouchers.h"
#include "vouchers/WorkTable.h"
#include "vouchers/frmJournalVoucher.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>

#include <memory>

using TestSupport::focusName;
using TestSupport::enterVoucher;
using TestSupport::modifyVoucher;

namespace {

// The closing date. A date equal to it already counts as closed: headerFields sees 31/12/2023
// refused with the closed-data message.
const QDate Closing(2023, 12, 31);
// The date of the opening rows. prepareDatabase posts them, and openingNumberIsNeverTouched finds
// them as JV voucher 0 on this day.
const QDate OpeningDay(2024, 1, 1);
// The working day of most vouchers saved here. DayText below is the same day as the mask boxes
// take it, day first.
const QDate Day(2024, 3, 15);
// The user and entry date of the rows these tests write.
const Stamp Clerk{QStringLiteral("CLERK"), QDate(2024, 3, 20)};
// Typed into the mask date boxes as dd/MM/yyyy. saveNew uses it whenever a test gives no date of
// its own.
const QString DayText = QStringLiteral("15/03/2024");

// Posting accounts made by prepareDatabase. Lines name their account by these texts and the window
// resolves each name to its code, so a test never types a code unless it tests the code box.
const QString Alpha = QStringLiteral("ALPHA AIR");
const QString Beta = QStringLiteral("BETA TRAVELS");
const QString City = QStringLiteral("CITY HOTEL");
// The account the bank vouchers in these tests balance their party lines against. It takes the
// other side of the line, since bank vouchers get no cash row.
const QString Bank = QStringLiteral("BANK ALFALAH");
const QString Capital = QStringLiteral("CAPITAL");
const QString Customers = QStringLiteral("CUSTOMERS");   // a group account

// The helpers and the window share this one connection. droppedConnectionKeepsTheLines closes it
// or cuts it off, and then brings it back.
DbConnection& db()
{
    return DbConnection::shared();
}

// Parses an amount literal. The optional returned by Money::parse is dereferenced without a check,
// so callers only pass text that parses, such as "250.5".
Money m(const char* text)
{
    return *Money::parse(QString::fromLatin1(text));
}

// Writes an account row straight into the table, as another window would.
// addAccountOffersTheNewAccount uses it to play an account created in the account window.
void addAccount(const QString& code, const QString& name)
{
    db().exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES (?, ?)"), {code, name});
}

// Keeps at most one closing date. The table is emptied first, and an invalid date leaves it empty,
// which is the state the "Closing date is missing" refusal needs.
void storeClosingDate(const QDate& d)
{
    db().exec(QStringLiteral("DELETE FROM tblClosingDate"));
    if (d.isValid())
        db().exec(QStringLiteral("INSERT INTO tblClosingDate (ClosingDate) VALUES (?)"), {Dates::toDb(d)});
}

// Accounts, a closing date and balanced opening rows: cash 1000 DR against
// capital 1000 CR (or the cash on the credit side when asked).
void prepareDatabase(Money cash = Money::fromUnits(1000), Side cashSide = Side::DR)
{
    // The closing date is stored first, so every voucher dated after 31/12/2023 in these tests is
    // open unless a test moves the date.
    storeClosingDate(Closing);
    addAccount(QStringLiteral("14-10-001"), Alpha);
    addAccount(QStringLiteral("14-10-002"), Beta);
    addAccount(QStringLiteral("17-10-000"), Customers);
    addAccount(QStringLiteral("17-10-001"), City);
    addAccount(QStringLiteral("11-10-001"), Bank);
    addAccount(QStringLiteral("12-10-001"), Capital);
    // Opening rows of the cash account and of capital. With the defaults the ledger then holds
    // these two rows only, so ledgerRows() starts at 2 and cash in hand shows 1000 DR.
    InsertOpeningRow(Accounts::CashInHandCode, Postings::CashName, OpeningDay, cash, cashSide, Clerk);
    // Capital takes the side opposite to cash, so the two opening rows balance whichever side the
    // caller gives the cash.
    InsertOpeningRow(QStringLiteral("12-10-001"), Capital, OpeningDay, cash,
                     cashSide == Side::DR ? Side::CR : Side::DR, Clerk);
}

// Counts every ledger row, opening rows included. Tests read it before and after a refused action
// to prove that nothing at all was written.
int ledgerRows()
{
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance")).toInt();
}

// All ledger rows of one voucher, found by type, number and date, with a cash voucher's cash row
// included. key.params() fills the placeholders of VoucherKey::where(), and SrNo order keeps lists
// in the order the rows were written.
Rows voucherRows(const VoucherKey& key)
{
    return db().rows(QStringLiteral("SELECT * FROM tblPartyBalance WHERE ") + VoucherKey::where()
                         + QStringLiteral(" ORDER BY SrNo"),
                     key.params());
}

QString text(const QSqlRecord& r, const char* column)
{
    return r.value(QString::fromLatin1(column)).toString();
}

Money money(const QSqlRecord& r, const char* column)
{
    // Amounts are read through Money::fromDb, so comparisons between rows are made in Money on
    // both engines.
    return Money::fromDb(r.value(QString::fromLatin1(column)));
}

// A ledger row as "CODE DR|CR amount", for comparing whole vouchers.
QString rowText(const QSqlRecord& r)
{
    // The side shown is the larger of the two columns. A row whose debit and credit are equal,
    // both zero for instance, shows as DR.
    const Money dr = money(r, "PartyDR");
    const Money cr = money(r, "PartyCR");
    // For example, a row on 14-10-001 with PartyDR 100 and PartyCR 0 gives "14-10-001 DR 100". The
    // expected texts such as "75.5" and "100" show that toPlainString drops trailing zeros.
    return QStringLiteral("%1 %2 %3")
        .arg(text(r, "PartyCode"), cr > dr ? QStringLiteral("CR") : QStringLiteral("DR"),
             (cr > dr ? cr : dr).toPlainString());
}

// The whole voucher as text lines in SrNo order. A key that names no voucher gives an empty list,
// which the moved-voucher checks rely on.
QStringList rowTexts(const VoucherKey& key)
{
    QStringList out;
    for (const QSqlRecord& r : voucherRows(key))
        out << rowText(r);
    return out;
}

// Totals of the debit and credit columns over the whole ledger. The ledger balances when the two
// are equal.
struct LedgerSums {
    Money debit, credit;
};

LedgerSums ledgerSums()
{
    // Both sums are cast to BIGINT in the query and read back by column position, not by name.
    const Rows r = db().rows(QStringLiteral("SELECT CAST(SUM(PartyDR) AS BIGINT), CAST(SUM(PartyCR) AS BIGINT) "
                                            "FROM tblPartyBalance"));
    // An aggregate query without GROUP BY returns exactly one row, so first() always has a record
    // to read.
    return {Money::fromDb(r.first().value(0)), Money::fromDb(r.first().value(1))};
}

// Closes the window, answering Yes to its closing question through the
// test's scripted answers (or answers of its own when the test has none).
void unloadWindow(ScriptedSeams* current = nullptr)
{
    // With no window open only the deletions are flushed, so cleanup can call this after tests
    // that already closed the window.
    if (frmJournalVoucher::exists()) {
        if (current) {
            // Prepended so the closing question takes this Yes before any answer the test still
            // has queued for later questions.
            current->yesNoAnswers.prepend(true);
            frmJournalVoucher::instance()->Unload();
        } else {
            // A ScriptedSeams of its own holds a single Yes for the closing question when the
            // caller passed none. It lives until the Unload call returns.
            ScriptedSeams yes;
            yes.yesNoAnswers = {true};
            frmJournalVoucher::instance()->Unload();
        }
    }
    // Delivers pending deferred deletions, so a window that was closed is really gone before the
    // next step checks exists() or opens another window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One voucher line as a test enters it: account name, amount text and side text, then an optional
// narration, invoice number and search tag.
struct Line {
    QString party;
    QString amount;
    QString side;
    // The optional fields default to empty text, so a Line can be written with its first three
    // values only, as {Alpha, "100", "DR"}.
    QString desc = {};
    QString invoice = {};
    QString search = {};
};

// The fields of a line as a user leaves them, then SAVE (add) or MODIFY.
void fillLine(frmJournalVoucher* w, const Line& l)
{
    // Every field is set from the Line, the optional ones included, so text left from a previous
    // line is overwritten. Setting the name lets the window fill the code box and the balance.
    SetComboText(w->cmbPartyName, l.party);
    w->txtAmount->setText(l.amount);
    SetComboText(w->cmbDBCR, l.side);
    w->txtDesc->setText(l.desc);
    w->txtInvoiceNo->setText(l.invoice);
    SetComboText(w->cmbSearchDesc, l.search);
}

// Returns what activate() reports. A refusal shown by SAVE's own handler still returns true, as
// the refusal loop in lineEditing checks, while an empty side stops activation and returns false.
bool addLine(frmJournalVoucher* w, const Line& l)
{
    fillLine(w, l);
    return Events::of(w->cmdNew)->activate();
}

// Like addLine, but through MODIFY, which acts on the line last picked with pickRow. When no line
// is picked, MODIFY refuses with "No entry is selected".
bool changeLine(frmJournalVoucher* w, const Line& l)
{
    fillLine(w, l);
    return Events::of(w->cmdModify)->activate();
}

// Moves the grid's current row and then runs the click handler. The handler copies that line into
// the fields and makes it the line MODIFY and REMOVE act on.
void pickRow(frmJournalVoucher* w, int row)
{
    w->dgVoucher->setCurrentRow(row);
    w->dgVoucher_Click();
}

// OK is the cmdModifyVoucher button in both NEW and MODIFY modes. It saves a new voucher or writes
// back a loaded one.
bool clickOk(frmJournalVoucher* w)
{
    return Events::of(w->cmdModifyVoucher)->activate();
}

// A new voucher of a type entered and saved through the window; returns its key.
VoucherKey saveNew(const QString& type, const QList<Line>& lines, const QString& date = DayText)
{
    // The window's messages during this helper save go to this ScriptedSeams of its own, created
    // before the window opens.
    ScriptedSeams seams;
    // IV has no entry item of its own. The window is opened as JV, and IV is then picked from its
    // type list, which enterVoucherItems shows offers both JV and IV.
    frmJournalVoucher* w = enterVoucher(type == VoucherTypes::Invoice ? VoucherTypes::Journal : type);
    if (!w)
        return {};
    if (type == VoucherTypes::Invoice)
        SetComboText(w->cmbVoucherType, type);
    // The date is typed before any line is added, so the lines and the save carry it.
    w->mskDate->setMaskText(date);
    for (const Line& l : lines)
        addLine(w, l);
    // The result of OK is not checked here. The caller gets whatever key the window recorded for
    // the voucher it last saved.
    clickOk(w);
    return frmJournalVoucher::SavedVoucher;
}

// VIEW of a saved voucher in a window opened by MODIFY VOUCHER.
frmJournalVoucher* view(const VoucherKey& key)
{
    // Opens the window through MODIFY VOUCHER, which shows the search frame with its type, number
    // and date boxes.
    frmJournalVoucher* w = modifyVoucher();
    if (!w)
        return nullptr;
    SetComboText(w->cmbModifyVoucherType, key.type);
    w->txtShowVoucherNo->setText(QString::number(key.number));
    // Dates::show turns the key's date into the text the mask box takes, such as 15/03/2024 for
    // Day.
    w->mskDateModifyVoucher->setMaskText(Dates::show(key.date));
    // VIEW loads the named voucher. The window is returned even when VIEW refuses, and
    // openingNumberIsNeverTouched relies on that to check the refusal.
    Events::of(w->cmdVoucherNoOkay)->activate();
    return w;
}

// Items in the combo box's own order, so the checks also prove how the lists are sorted.
QStringList itemsOf(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// A WorkTable over the shared connection with the default session. Through it the tests read the
// lines the window writes and plant leftover lines before a window opens.
WorkTable workTable()
{
    return WorkTable(db(), WorkTableSession());
}

} // namespace

// Lets QList<Line> serve as a QTest data column in saveEachType_data and saveRefusals_data.
Q_DECLARE_METATYPE(Line)

class TstVoucher : public QObject {
    Q_OBJECT
private slots:
    // Each test runs once for each engine row given by addEngineRows. Several tests below branch
    // between SQLite and PostgreSQL.
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void init()
    {
        // Runtime state starts fresh for each test. The user name and day match the Clerk stamp,
        // so saved rows show CLERK and entry date 2024-03-20, as saveEachType checks.
        rt().reset();
        rt().CurrentUserName = QStringLiteral("CLERK");
        rt().TodayDate = QDate(2024, 3, 20);
        // These window statics outlive a single test, so they are cleared here. After this an
        // empty SavedVoucher is exactly what a refused save must leave.
        frmJournalVoucher::CurrentLineNo = 0;
        frmJournalVoucher::SavedVoucher = {};
    }
    // Closes any window a test left open, answering its closing question Yes.
    void cleanup() { unloadWindow(); }

    void enterVoucherItems_data();
    void enterVoucherItems();
    void modifyVoucherItem();
    void menuItemsAndLabelsOpenTheWindow();
    void headerFields();
    void totalsCaptionsHoldTheirText();
    void addAccountOffersTheNewAccount();
    void lineEditing();
    void saveEachType_data();
    void saveEachType();
    void saveRefusals_data();
    void saveRefusals();
    void modifyChangesAddsAndRemovesLines();
    void modifyMovesTheWholeVoucher_data();
    void modifyMovesTheWholeVoucher();
    void modifyRefusedWhenChangedElsewhere();
    void deleteVoucher_data();
    void deleteVoucher();
    void duplicateNumber_data();
    void duplicateNumber();
    void closingDateRefusals_data();
    void closingDateRefusals();
    void openingNumberIsNeverTouched();
    void takenNumberSavesUnderTheNext();
    void databaseErrorWritesNothing();
    void saveOutwaitedByAnotherWorkstationIsSaid();
    void keyboardOnlyJournalVoucher();
    void ledgerBalancesAndCashMatchesTheWindow();

    // The faults of the first design, each shown mended.
    void addOrChangeWithoutSideWritesNothing();
    void changeAfterRemovalSaysNothingWritten();
    void oneTotalsRoutineCountsCashLines();
    void lineAddedAndRemovedInModifyIsNotRevived();
    void currentCashOnTheCreditSide();
    void cashLinesOfJournalVouchersAreLoaded();
    void typeChangeWithIncompleteDate();
    void groupAccountThroughTheCodeBox();
    void droppedConnectionKeepsTheLines();
    void modifyRefusedWhenARowChangedElsewhere_data();
    void modifyRefusedWhenARowChangedElsewhere();
    void numbersPastFiveDigits();
    void amountsStayWithinTheBooks_data();
    void amountsStayWithinTheBooks();
    void saveRefusesLinesTheWindowRefuses_data();
    void saveRefusesLinesTheWindowRefuses();
    void accountRenamedBeforeTheSave();
};

// ------------------------------------------------------------ Preparation

void TstVoucher::enterVoucherItems_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("side");
    // Number is the type's next voucher: JV 5 and CP 2 exist from the test's own rows, giving 6
    // and 3, and the other types start at 1. Side is the preset: DR for a cash paid voucher, CR
    // for the rest.
    QTest::newRow("journal") << "JV" << QStringList{"JV", "IV"} << "JOURNAL VOUCHER" << "6" << "CR";
    // A cash voucher offers only its own type, a bank voucher offers its type and JV, and JV
    // offers JV and IV.
    QTest::newRow("cash paid") << "CP" << QStringList{"CP"} << "CASH PAID VOUCHER" << "3" << "DR";
    QTest::newRow("cash received") << "CR" << QStringList{"CR"} << "CASH RECEIVED VOUCHER" << "1" << "CR";
    QTest::newRow("bank paid") << "BP" << QStringList{"BP", "JV"} << "BANK PAID VOUCHER" << "1" << "CR";
    QTest::newRow("bank received") << "BR" << QStringList{"BR", "JV"} << "BANK RECEIVED VOUCHER" << "1" << "CR";
}

void TstVoucher::enterVoucherItems()
{
    QFETCH(QString, type);
    QFETCH(QStringList, list);
    QFETCH(QString, title);
    QFETCH(QString, number);
    QFETCH(QString, side);
    // The workstation's day is fixed at 18/03 so the date box's default can be checked. The scope
    // guard clears it even when a QVERIFY returns early.
    Clock::setToday(QDate(2024, 3, 18));
    const auto resetClock = qScopeGuard([] { Clock::setToday({}); });
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    // Earlier vouchers, dated after the day typed: numbering runs over all dates.
    InsertVoucherLine({QStringLiteral("JV"), 5, QDate(2024, 6, 1)}, {QStringLiteral("14-10-001"), Alpha, m("1")}, Clerk);
    // Voucher CP 2 with its cash credit of 1 takes cash in hand from 1000 DR to 999 DR. The later
    // date of these rows shows that previous cash here spans all dates.
    InsertVoucherLine({QStringLiteral("CP"), 2, QDate(2024, 6, 1)}, {QStringLiteral("14-10-001"), Alpha, m("1")}, Clerk);
    InsertCashRow({QStringLiteral("CP"), 2, QDate(2024, 6, 1)}, m("1"), Clerk);
    ScriptedSeams seams;
    // A line left in the work table by an earlier voucher is discarded.
    workTable().addLine({type, 9, Day}, {QStringLiteral("14-10-001"), Alpha, m("5")});

    frmJournalVoucher* w = enterVoucher(type);
    QVERIFY(w);
    // The window title stays JOURNAL VOUCHER for every type. lblTitle carries the type's own
    // title.
    QCOMPARE(w->windowTitle(), QStringLiteral("JOURNAL VOUCHER"));
    QCOMPARE(w->ShortCaption, QStringLiteral("ENTER VOUCHER"));
    QCOMPARE(w->lblTitle->text(), title);
    QCOMPARE(itemsOf(w->cmbVoucherType), list);
    QCOMPARE(w->cmbVoucherType->currentText(), type);
    QCOMPARE(w->txtVoucherNo->text(), number);
    QCOMPARE(w->cmbDBCR->currentText(), side);
    QCOMPARE(itemsOf(w->cmbDBCR), (QStringList{"CR", "DR"}));
    QCOMPARE(rt().VoucherFormMode, QStringLiteral("NEW"));
    // The workstation's day.
    QCOMPARE(w->mskDate->Text(), QStringLiteral("18/03/2024"));
    QCOMPARE(focusName(), QStringLiteral("mskDate"));
    QVERIFY(w->frOuterVoucher->isVisible());
    QVERIFY(!w->frOuterVoucherNo->isVisible());
    // All four previous-cash and current-cash captions and boxes show in NEW mode.
    // modifyVoucherItem checks that they hide in MODIFY.
    for (QWidget* c : std::initializer_list<QWidget*>{w->lblPCashInHand, w->txtPCashInHand, w->lblCCashInHand,
                                                      w->txtCCashInHand})
        QVERIFY(c->isVisible());
    // The cash account's balance over all its rows.
    QCOMPARE(w->txtPCashInHand->text(), QStringLiteral("999 DR"));
    QCOMPARE(w->txtTotalDebit->text(), QString());
    QCOMPARE(w->dgVoucher->rowCount(), 0);
    QCOMPARE(workTable().lines().size(), 0);
    // Posting accounts by name: no group account, not the cash account.
    QCOMPARE(itemsOf(w->cmbPartyName), (QStringList{Alpha, Bank, Beta, Capital, City, "OTHER SERVICES INCOM",
                                                    "SALES INCOME", "STOCK EXPENSE ACCOUNT"}));
    // Ten digits hold 2147483647, the largest number numbersPastFiveDigits types into this box.
    QCOMPARE(Events::of(w->txtVoucherNo)->MaxLength, 10);   // every number the ledger holds
    QCOMPARE(Events::of(w->txtInvoiceNo)->MaxLength, 5);
    QCOMPARE(Events::of(w->txtDesc)->MaxLength, 200);
    QCOMPARE(Events::of(w->txtAmount)->MaxLength, 11);
    // Eleven digits fit, so numbersPastFiveDigits can type 99999999999 into the search box and see
    // VIEW refuse it as no voucher.
    QCOMPARE(Events::of(w->txtShowVoucherNo)->MaxLength, 11);
    // Each total box has its own label.
    QCOMPARE(w->lblTotalDebit->text(), QStringLiteral("DEBIT"));
    QCOMPARE(w->lblTotalCredit->text(), QStringLiteral("CREDIT"));
    // Left to right the order is DEBIT label, debit box, CREDIT label, credit box, each ending
    // before the next begins.
    QVERIFY(w->lblTotalDebit->geometry().right() < w->txtTotalDebit->x());
    QVERIFY(w->txtTotalDebit->geometry().right() < w->lblTotalCredit->x());
    QVERIFY(w->lblTotalCredit->geometry().right() < w->txtTotalCredit->x());
    // No message at all while the window prepares, the removal of the leftover line included.
    QCOMPARE(seams.texts(), QStringList());
}

void TstVoucher::modifyVoucherItem()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    // One saved CP puts CP in the type list. JV comes from the opening rows, which are posted as
    // JV 0.
    const VoucherKey cp = saveNew(QStringLiteral("CP"), {{Alpha, "100", "DR"}});
    QVERIFY(cp.number == 1);
    ScriptedSeams seams;
    // Another leftover line, which opening in MODIFY mode must also discard.
    workTable().addLine({QStringLiteral("JV"), 9, Day}, {QStringLiteral("14-10-001"), Alpha, m("5")});

    frmJournalVoucher* w = modifyVoucher();
    QVERIFY(w);
    QCOMPARE(rt().VoucherFormMode, QStringLiteral("MODIFY"));
    QCOMPARE(w->windowTitle(), QStringLiteral("MODIFY VOUCHER"));
    QCOMPARE(w->lblVoucherNo->text(), QStringLiteral("MODIFY VOUCHER"));
    QVERIFY(!w->frOuterVoucher->isVisible());
    QVERIFY(w->frOuterVoucherNo->isVisible());
    // The cash boxes are hidden in MODIFY until a voucher is loaded.
    // modifyChangesAddsAndRemovesLines sees them filled after VIEW.
    QVERIFY(!w->txtPCashInHand->isVisible());
    QVERIFY(!w->lblCCashInHand->isVisible());
    QCOMPARE(workTable().lines().size(), 0);
    // Only the types found in the postings; the box takes no other text.
    QCOMPARE(itemsOf(w->cmbModifyVoucherType), (QStringList{"CP", "JV"}));
    // The box is not editable, so a type that has no postings cannot be typed into the search.
    QVERIFY(!w->cmbModifyVoucherType->isEditable());
    // Date and number start empty, so nothing is named until the user fills them in.
    QCOMPARE(w->mskDateModifyVoucher->Text(), Dates::EmptyMask);
    QCOMPARE(w->txtShowVoucherNo->text(), QString());
    QCOMPARE(seams.texts(), QStringList());
}

void TstVoucher::menuItemsAndLabelsOpenTheWindow()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    ScriptedSeams seams;
    // Set before ApplyUserRights runs, so the rights applied to the menu are an administrator's.
    rt().CurrentUserType = QStringLiteral("ADMINISTRATOR");
    frmMDIKorvant* main = frmMDIKorvant::instance();
    main->show();
    ApplyUserRights();
    struct Item {
        const char* name;
        const char* type;
    };
    // Each menu item, run by its object name, opens the window preset to its voucher type in NEW
    // mode.
    for (const Item& i : {Item{"mnuPJournalVoucher", "JV"}, Item{"mnuPCashPaidVoucher", "CP"},
                          Item{"mnuPCashReceivedVoucher", "CR"}, Item{"mnuPBankPaidVoucher", "BP"},
                          Item{"mnuPBankReceivedVoucher", "BR"}}) {
        main->runItem(QString::fromLatin1(i.name));
        QVERIFY(frmJournalVoucher::exists());
        QCOMPARE(frmJournalVoucher::instance()->cmbVoucherType->currentText(), QString::fromLatin1(i.type));
        QCOMPARE(rt().VoucherFormMode, QStringLiteral("NEW"));
    }
    // The modify item turns the same window to MODIFY mode.
    main->runItem(QStringLiteral("mnuPModifyJournalVoucher"));
    QCOMPARE(rt().VoucherFormMode, QStringLiteral("MODIFY"));
    // The label handler is called directly here. Further down the same kind of panel label is
    // reached with a real mouse click.
    main->lblCashPaid_Click();
    QCOMPARE(frmJournalVoucher::instance()->cmbVoucherType->currentText(), QStringLiteral("CP"));
    // The main window must be active before focus can be checked; focus should land in the date
    // box.
    QVERIFY(QTest::qWaitForWindowActive(main));
    QCOMPARE(focusName(), QStringLiteral("mskDate"));
    // A click on the side panel leaves the date box without its checks:
    // without a closing date they would refuse any date.
    storeClosingDate({});
    // A real click while the focus sits in the date box. With no closing date stored, the window
    // must still switch to CR without a message.
    QTest::mouseClick(main->lblCashRecd, Qt::LeftButton);
    QCOMPARE(frmJournalVoucher::instance()->cmbVoucherType->currentText(), QStringLiteral("CR"));
    QCOMPARE(seams.texts(), QStringList());
    unloadWindow(&seams);
    // The voucher window is closed first, then the main window is unloaded and deleted.
    frmMDIKorvant::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The captions of the totals row hold their whole text in their bold type
// (PREVIOUS CASH : was a pixel short and lost the edge of its first letter).
void TstVoucher::totalsCaptionsHoldTheirText()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    ScriptedSeams seams;
    frmJournalVoucher* w = enterVoucher(QStringLiteral("CP"));
    QVERIFY(w);
    for (QLabel* caption : {w->lblPCashInHand, w->lblCCashInHand, w->lblTotalDebit, w->lblTotalCredit}) {
        // Polishing applies the style before measuring, so the font measured is the one the
        // caption is drawn in.
        caption->ensurePolished();
        // The width the caption's text needs in its own font. It is compared with the label's
        // content width, and on failure both numbers are printed.
        const int needed = caption->fontMetrics().horizontalAdvance(caption->text());
        QVERIFY2(caption->contentsRect().width() >= needed,
                 qPrintable(QStringLiteral("%1: %2 px for %3 px of text")
                                .arg(caption->text())
                                .arg(caption->contentsRect().width())
                                .arg(needed)));
    }
}

void TstVoucher::headerFields()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    // BP voucher 4, with Alpha DR 250.5 against Bank CR 250.5, makes the proposed BP number 5 and
    // gives both accounts a balance to show.
    InsertVoucherLine({QStringLiteral("BP"), 4, Day}, {QStringLiteral("14-10-001"), Alpha, m("250.5")}, Clerk);
    InsertVoucherLine({QStringLiteral("BP"), 4, Day}, {QStringLiteral("11-10-001"), Bank, m("250.5"), Side::CR}, Clerk);
    ScriptedSeams seams;
    frmJournalVoucher* w = enterVoucher(QStringLiteral("BP"));
    QVERIFY(w);
    QCOMPARE(w->txtVoucherNo->text(), QStringLiteral("5"));

    // Picking "JV" gives the next journal number; the side is not forced.
    SetComboText(w->cmbDBCR, QStringLiteral("DR"));
    SetComboText(w->cmbVoucherType, QStringLiteral("JV"));
    // 1, because the only JV in the ledger is number 0, the opening rows.
    QCOMPARE(w->txtVoucherNo->text(), QStringLiteral("1"));
    QCOMPARE(w->cmbDBCR->currentText(), QStringLiteral("DR"));

    // The party name: its code and balance; a name of no account keeps the balance.
    SetComboText(w->cmbPartyName, Alpha);
    QCOMPARE(w->mskPartyCode->Text(), QStringLiteral("14-10-001"));
    QCOMPARE(w->txtBalance->text(), QStringLiteral("250.5 DR"));
    w->cmbPartyName->setEditText(QStringLiteral("alpha air"));   // any case
    QCOMPARE(w->mskPartyCode->Text(), QStringLiteral("14-10-001"));
    // An unknown name empties the code to the blank mask while the balance box still shows Alpha's
    // 250.5 DR.
    w->cmbPartyName->setEditText(QStringLiteral("NOBODY"));
    QCOMPARE(w->mskPartyCode->Text(), Accounts::EmptyCode);
    QCOMPARE(w->txtBalance->text(), QStringLiteral("250.5 DR"));
    SetComboText(w->cmbPartyName, Bank);
    // The bank's credit of 250.5 shows as CR.
    QCOMPARE(w->txtBalance->text(), QStringLiteral("250.5 CR"));
    SetComboText(w->cmbPartyName, City);   // no posting
    QCOMPARE(w->txtBalance->text(), QString());

    // The code box brings its account's name.
    w->mskPartyCode->setFocus();
    w->mskPartyCode->setMaskText(QStringLiteral("14-10-002"));
    w->txtDesc->setFocus();
    QCOMPARE(w->cmbPartyName->currentText(), Beta);

    // The date box: checked when left; in NEW mode the number is fetched again.
    w->txtVoucherNo->setText(QStringLiteral("77"));
    w->mskDate->setFocus();
    // 31/12/2023 equals the stored closing date, so it is refused and the focus goes back to the
    // date box.
    w->mskDate->setMaskText(QStringLiteral("31/12/2023"));
    w->txtDesc->setFocus();
    QCOMPARE(seams.last(), QStringLiteral("Sorry, you enter wrong date because data has closed at this date"));
    QCOMPARE(focusName(), QStringLiteral("mskDate"));
    QCOMPARE(w->txtVoucherNo->text(), QStringLiteral("77"));
    seams.clear();
    // 31/02/2024 is not a real date, which gives the wrong-date message rather than the
    // closed-data one.
    w->mskDate->setMaskText(QStringLiteral("31/02/2024"));
    w->txtDesc->setFocus();
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Wrong date, please enter correct date")});
    seams.clear();
    w->mskDate->setMaskText(QStringLiteral("01/01/2024"));
    w->txtDesc->setFocus();
    QCOMPARE(seams.texts(), QStringList());
    // After an accepted date the number is fetched again (77 becomes JV's 1) and the runtime
    // working date follows the box.
    QCOMPARE(w->txtVoucherNo->text(), QStringLiteral("1"));
    QCOMPARE(rt().WorkingDate, QDate(2024, 1, 1));

    // The side box refuses an empty side when left.
    w->cmbDBCR->setFocus();
    // Index -1 leaves the side box with no side at all.
    w->cmbDBCR->setCurrentIndex(-1);
    w->txtDesc->setFocus();
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Select DR/CR, nothing accept others")});
    QCOMPARE(focusName(), QStringLiteral("cmbDBCR"));

    // Shift in the party list moves to the number box, in the side list to the amount.
    seams.clear();
    SetComboText(w->cmbDBCR, QStringLiteral("CR"));
    w->cmbPartyName->setFocus();
    // Shift pressed on its own as a key click moves the focus; Return is not needed.
    QTest::keyClick(w->cmbPartyName, Qt::Key_Shift, Qt::ShiftModifier);
    QCOMPARE(focusName(), QStringLiteral("txtVoucherNo"));
    w->cmbDBCR->setFocus();
    QTest::keyClick(w->cmbDBCR, Qt::Key_Shift, Qt::ShiftModifier);
    QCOMPARE(focusName(), QStringLiteral("txtAmount"));

    // A cash voucher forces the side when the side box is left.
    unloadWindow(&seams);
    w = enterVoucher(QStringLiteral("CR"));
    QVERIFY(w);
    w->cmbDBCR->setFocus();
    // DR picked in a cash received voucher is turned back to CR when the side box is left.
    SetComboText(w->cmbDBCR, QStringLiteral("DR"));
    w->txtDesc->setFocus();
    QCOMPARE(w->cmbDBCR->currentText(), QStringLiteral("CR"));
}

void TstVoucher::addAccountOffersTheNewAccount()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    ScriptedSeams seams;
    frmJournalVoucher* w = enterVoucher(QStringLiteral("JV"));
    QVERIFY(w);
    // A partial name is typed first. It must still be in the box after the account window has come
    // and gone.
    w->cmbPartyName->setEditText(QStringLiteral("NEW PAR"));
    // ADD A/C runs the main window's CREATE ACCOUNT item (its rights are
    // tested with the main window); here the item opens the account window.
    QStringList run;
    // The runner records each item name it is asked to run, and opens the account window only for
    // the create-account item.
    SetItemRunner([&run](const QString& name) {
        run << name;
        if (name == QLatin1String("mnuPPartyInfo"))
            OpenPartyInfo();
    });
    Events::of(w->cmdAddParty)->activate();
    // An empty runner is set back, so later tests are not affected by this recorder.
    SetItemRunner({});
    QCOMPARE(run, QStringList{QStringLiteral("mnuPPartyInfo")});
    QVERIFY(frmPartyInfo::exists());
    QVERIFY(frmPartyInfo::instance()->isVisible());
    // The account is created there; back in the voucher window it is offered,
    // and the name typed stays.
    addAccount(QStringLiteral("14-10-009"), QStringLiteral("NEW PARTY"));
    frmPartyInfo::instance()->Unload();
    // Showing and activating the window again, then running events, gives it the chance to reload
    // its name list before the checks.
    w->Show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCoreApplication::processEvents();
    QVERIFY(itemsOf(w->cmbPartyName).contains(QStringLiteral("NEW PARTY")));
    QCOMPARE(w->cmbPartyName->currentText(), QStringLiteral("NEW PAR"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ------------------------------------------------------------ Line editing

void TstVoucher::lineEditing()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    ScriptedSeams seams;
    frmJournalVoucher* w = enterVoucher(QStringLiteral("CP"));
    QVERIFY(w);
    // The date is typed first, so every line carries Day.
    w->mskDate->setMaskText(DayText);

    // The checks common to the line buttons, in order.
    struct Refusal {
        Line line;
        QString number;
        QString message;
        const char* focus;
    };
    // Each case breaks one thing and keeps the rest valid. The number box is empty only in the
    // first case; the others keep number 1.
    const QList<Refusal> refusals{
        {{Alpha, "10", "DR"}, "", QStringLiteral("Voucher # is missing, please enter voucher #"), "txtVoucherNo"},
        {{"", "10", "DR"}, "1", QStringLiteral("Party name is missing, please select party name"), "cmbPartyName"},
        {{"NOBODY", "10", "DR"}, "1", QStringLiteral("Party Code not found, please select correct party name"),
         "cmbPartyName"},
        {{Alpha, "", "DR"}, "1", QStringLiteral("Amount is missing, please enter amount"), "txtAmount"},
    };
    for (const Refusal& r : refusals) {
        seams.clear();
        w->txtVoucherNo->setText(r.number);
        // True even though the handler refuses, since the refusal comes from inside SAVE's
        // handler.
        QVERIFY(addLine(w, r.line));
        QCOMPARE(seams.texts(), QStringList{r.message});
        QCOMPARE(focusName(), QString::fromLatin1(r.focus));
        // No refusal leaves a line behind in the work table.
        QCOMPARE(workTable().lines().size(), 0);
    }

    // Two lines: a cash paid voucher's lines are debits whatever was picked.
    seams.clear();
    // CR is picked, but a cash paid voucher stores the line as a debit. Narration, invoice and
    // search tag are given so the pick below can show them.
    QVERIFY(addLine(w, {Alpha, "100", "CR", "TICKET", "12", "LHR"}));
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Party has Debited/Credited successfully")});
    QCOMPARE(w->txtAmount->text(), QString());
    QCOMPARE(focusName(), QStringLiteral("cmbPartyName"));
    QCOMPARE(w->txtTotalDebit->text(), QStringLiteral("100"));
    QCOMPARE(w->txtTotalCredit->text(), QStringLiteral("0"));
    // Current cash is previous cash less the debits: 1000 - 100 = 900 DR.
    QCOMPARE(w->txtCCashInHand->text(), QStringLiteral("900 DR"));
    QVERIFY(addLine(w, {Beta, "50.25", "DR", "HOTEL"}));
    QCOMPARE(w->txtTotalDebit->text(), QStringLiteral("150.25"));
    // 900 - 50.25 = 849.75 DR.
    QCOMPARE(w->txtCCashInHand->text(), QStringLiteral("849.75 DR"));
    QCOMPARE(w->dgVoucher->rowCount(), 2);
    QCOMPARE(w->dgVoucher->caption(), QStringLiteral("VOUCHER TRANSACTION LIST"));
    // The second line's number, kept so the pick can be seen to change CurrentLineNo.
    const qint64 second = frmJournalVoucher::CurrentLineNo;

    // A pick fills the fields from the line; a change acts on the picked line.
    pickRow(w, 0);
    QVERIFY(frmJournalVoucher::CurrentLineNo != second);
    QCOMPARE(w->cmbPartyName->currentText(), Alpha);
    QCOMPARE(w->mskPartyCode->Text(), QStringLiteral("14-10-001"));
    QCOMPARE(w->txtAmount->text(), QStringLiteral("100"));
    // The stored side shows DR, though CR was picked when the line was added.
    QCOMPARE(w->cmbDBCR->currentText(), QStringLiteral("DR"));
    QCOMPARE(w->txtDesc->text(), QStringLiteral("TICKET"));
    QCOMPARE(w->txtInvoiceNo->text(), QStringLiteral("12"));
    QCOMPARE(w->cmbSearchDesc->currentText(), QStringLiteral("LHR"));
    QCOMPARE(w->mskDate->Text(), DayText);
    seams.clear();
    QVERIFY(changeLine(w, {City, "80", "DR", "TAXI"}));
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Party has modified successfully")});
    QCOMPARE(w->txtTotalDebit->text(), QStringLiteral("130.25"));
    QCOMPARE(w->txtCCashInHand->text(), QStringLiteral("869.75 DR"));
    const QList<WorkLine> lines = workTable().lines();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].partyName, City);
    QCOMPARE(lines[0].dr, m("80"));
    // A line not yet saved keeps the Insert state after a change.
    QCOMPARE(lines[0].state, LineStates::Insert);

    // Remove: the picked line goes; removing the last shows "0" totals.
    pickRow(w, 1);
    seams.clear();
    Events::of(w->cmdDelete)->activate();
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Party has deleted successfully")});
    QCOMPARE(w->txtTotalDebit->text(), QStringLiteral("80"));
    pickRow(w, 0);
    Events::of(w->cmdDelete)->activate();
    // With no lines left the totals show "0" rather than empty, and current cash returns to the
    // previous 1000 DR.
    QCOMPARE(w->txtTotalDebit->text(), QStringLiteral("0"));
    QCOMPARE(w->txtTotalCredit->text(), QStringLiteral("0"));
    QCOMPARE(w->txtCCashInHand->text(), QStringLiteral("1000 DR"));
    // No line is left in any of the three states after both removals.
    QCOMPARE(workTable().lines({LineStates::Insert, LineStates::Update, LineStates::Delete}).size(), 0);
    QCOMPARE(w->dgVoucher->rowCount(), 0);

    // A journal voucher's lines keep their side; the current cash box is emptied.
    unloadWindow(&seams);
    w = enterVoucher(QStringLiteral("JV"));
    QVERIFY(w);
    // Text planted in the current-cash box shows that a JV line empties it.
    w->txtCCashInHand->setText(QStringLiteral("left over"));
    QVERIFY(addLine(w, {Alpha, "10", "CR"}));
    QCOMPARE(w->txtTotalCredit->text(), QStringLiteral("10"));
    QCOMPARE(w->txtCCashInHand->text(), QString());
    // 2 is the opening pair: added lines stay in the work table until OK.
    QCOMPARE(ledgerRows(), 2);   // nothing reaches the ledger before OK
}

// ------------------------------------------------------------ Saving

void TstVoucher::saveEachType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("cash");
    // Rows are listed in SrNo order, followed by the previous cash the window shows after the
    // save.
    QTest::newRow("JV") << "JV" << QList<Line>{{Alpha, "100", "DR"}, {Beta, "100", "CR"}}
                        << QStringList{"14-10-001 DR 100", "14-10-002 CR 100"} << "1000 DR";
    // CP: 100 + 50 debits give one cash credit of 150, and cash in hand becomes 1000 - 150 = 850
    // DR.
    QTest::newRow("CP, its cash row a credit of the total debit")
        << "CP" << QList<Line>{{Alpha, "100", "DR"}, {Beta, "50", "DR"}}
        << QStringList{"14-10-001 DR 100", "14-10-002 DR 50", "19-10-001 CR 150"} << "850 DR";
    // CR: a credit of 200 gives a cash debit of 200, and cash in hand becomes 1000 + 200 = 1200
    // DR.
    QTest::newRow("CR, its cash row a debit of the total credit")
        << "CR" << QList<Line>{{Alpha, "200", "CR"}} << QStringList{"14-10-001 CR 200", "19-10-001 DR 200"}
        << "1200 DR";
    QTest::newRow("BP") << "BP" << QList<Line>{{Alpha, "75.5", "DR"}, {Bank, "75.5", "CR"}}
                        << QStringList{"14-10-001 DR 75.5", "11-10-001 CR 75.5"} << "1000 DR";
    QTest::newRow("BR") << "BR" << QList<Line>{{Bank, "20", "DR"}, {Alpha, "20", "CR"}}
                        << QStringList{"11-10-001 DR 20", "14-10-001 CR 20"} << "1000 DR";
    // A JV gets no added cash row. Its own cash line, a credit of 300, takes cash in hand from
    // 1000 to 700 DR.
    QTest::newRow("JV with a cash line")
        << "JV" << QList<Line>{{Postings::CashName, "300", "CR"}, {Bank, "300", "DR"}}
        << QStringList{"19-10-001 CR 300", "11-10-001 DR 300"} << "700 DR";
    // A single debit line saves under IV without a balance refusal, as its one expected row shows.
    QTest::newRow("IV, saved untested")
        << "IV" << QList<Line>{{Alpha, "10", "DR"}} << QStringList{"14-10-001 DR 10"} << "1000 DR";
}

void TstVoucher::saveEachType()
{
    QFETCH(QString, type);
    QFETCH(QList<Line>, lines);
    QFETCH(QStringList, rows);
    QFETCH(QString, cash);
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    ScriptedSeams seams;
    // IV is reached through the JV window, as in saveNew.
    frmJournalVoucher* w = enterVoucher(type == QStringLiteral("IV") ? QStringLiteral("JV") : type);
    QVERIFY(w);
    if (type == QStringLiteral("IV"))
        SetComboText(w->cmbVoucherType, type);
    w->mskDate->setMaskText(DayText);
    QCOMPARE(w->txtVoucherNo->text(), QStringLiteral("1"));
    // Each line is copied so narration, invoice and tag can be set. Only the party rows must carry
    // them.
    for (Line l : lines) {
        l.desc = QStringLiteral("NARRATION");
        l.invoice = QStringLiteral("77");
        l.search = QStringLiteral("TAG");
        QVERIFY(addLine(w, l));
    }
    seams.clear();
    QVERIFY(clickOk(w));
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Voucher has saved successfully")});

    const VoucherKey key{type, 1, Day};
    QCOMPARE(frmJournalVoucher::SavedVoucher, key);
    QCOMPARE(rowTexts(key), rows);
    for (const QSqlRecord& r : voucherRows(key)) {
        // Only a cash voucher's row on the cash account counts as its cash row. A JV's cash line
        // is a party row and keeps the narration.
        const bool cashRow = Vouchers::IsCashVoucher(type) && text(r, "PartyCode") == Accounts::CashInHandCode;
        QCOMPARE(text(r, "PartyDesc"), cashRow ? QStringLiteral("CASH IN HAND") : QStringLiteral("NARRATION"));
        QCOMPARE(text(r, "InvoiceNo"), cashRow ? QString() : QStringLiteral("77"));
        QCOMPARE(text(r, "SearchDesc"), cashRow ? QString() : QStringLiteral("TAG"));
        // The cash row's empty invoice number is stored as empty text, not as NULL.
        QVERIFY(!r.value(QStringLiteral("InvoiceNo")).isNull());
        QCOMPARE(text(r, "UserName"), QStringLiteral("CLERK"));
        QCOMPARE(Dates::fromDb(r.value(QStringLiteral("EntryDate"))), QDate(2024, 3, 20));
        // PartyBalance is debit less credit. A cash credit of 150, for example, stores -150.
        QCOMPARE(money(r, "PartyBalance"), money(r, "PartyDR") - money(r, "PartyCR"));
    }

    // Ready for the next voucher of the type.
    QCOMPARE(w->txtVoucherNo->text(), QStringLiteral("2"));
    QCOMPARE(w->txtTotalDebit->text(), QString());
    QCOMPARE(w->txtTotalCredit->text(), QString());
    QCOMPARE(w->txtCCashInHand->text(), QString());
    QCOMPARE(w->txtPCashInHand->text(), cash);
    // The window's previous cash equals the cash account's balance as read from the ledger.
    QCOMPARE(AccountBalance(Accounts::CashInHandCode).shown(), cash);
    QCOMPARE(w->dgVoucher->rowCount(), 0);
    QCOMPARE(workTable().lines({LineStates::Insert, LineStates::Update, LineStates::Delete}).size(), 0);
    // The focus goes back to the voucher type, ready for the next voucher.
    QCOMPARE(focusName(), QStringLiteral("cmbVoucherType"));
    QCOMPARE(rt().VoucherFormMode, QStringLiteral("NEW"));
    QCOMPARE(w->cmbVoucherType->currentText(), type);
}

void TstVoucher::saveRefusals_data()
{
    const QString unbalanced = QStringLiteral("Debit and Credit amount are not same, please check your entry");
    const QString noEntry = QStringLiteral("No entry is till entered, so data can not be saved");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<QString>("message");
    QTest::newRow("JV unequal") << "JV" << QList<Line>{{Alpha, "100", "DR"}, {Beta, "90", "CR"}} << unbalanced;
    // Amounts carry four decimal places, so 100.0001 is not equal to 100.
    QTest::newRow("BP unequal by a ten-thousandth")
        << "BP" << QList<Line>{{Alpha, "100.0001", "DR"}, {Bank, "100", "CR"}} << unbalanced;
    // A bank voucher gets no cash row, so one debit line stays one-sided.
    QTest::newRow("BR one-sided") << "BR" << QList<Line>{{Bank, "20", "DR"}} << unbalanced;
    QTest::newRow("JV without lines") << "JV" << QList<Line>{} << noEntry;
    QTest::newRow("CP without lines") << "CP" << QList<Line>{} << noEntry;
    QTest::newRow("CR without lines") << "CR" << QList<Line>{} << noEntry;
}

void TstVoucher::saveRefusals()
{
    QFETCH(QString, type);
    QFETCH(QList<Line>, lines);
    QFETCH(QString, message);
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    ScriptedSeams seams;
    frmJournalVoucher* w = enterVoucher(type);
    QVERIFY(w);
    w->mskDate->setMaskText(DayText);
    for (const Line& l : lines)
        QVERIFY(addLine(w, l));
    // Counted after the lines were added, which proves that added lines write nothing to the
    // ledger.
    const int before = ledgerRows();
    seams.clear();
    clickOk(w);
    QCOMPARE(seams.texts(), QStringList{message});
    QCOMPARE(ledgerRows(), before);
    // The refused lines stay in the work table for the user to correct.
    QCOMPARE(workTable().lines().size(), lines.size());
    QCOMPARE(frmJournalVoucher::SavedVoucher, VoucherKey{});
    // Only the empty-voucher refusal sends the focus to the party name.
    if (message == QStringLiteral("No entry is till entered, so data can not be saved"))
        QCOMPARE(focusName(), QStringLiteral("cmbPartyName"));

    // Amounts that only add up exactly (0.1 + 0.2 against 0.3) balance.
    unloadWindow(&seams);
    w = enterVoucher(QStringLiteral("JV"));
    QVERIFY(w);
    w->mskDate->setMaskText(DayText);
    // Debits of 0.1 and 0.2 against a credit of 0.3 must compare as equal. In binary floating
    // point 0.1 + 0.2 is not exactly 0.3.
    addLine(w, {Alpha, "0.1", "DR"});
    addLine(w, {Beta, "0.2", "DR"});
    addLine(w, {City, "0.3", "CR"});
    seams.clear();
    clickOk(w);
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Voucher has saved successfully")});
}

// ---------------------------------------------------------- Modification

void TstVoucher::modifyChangesAddsAndRemovesLines()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    // An earlier CP on 14/03 for 30. It comes before the loaded voucher's day, so its previous
    // cash is 1000 - 30 = 970.
    const VoucherKey earlier = saveNew(QStringLiteral("CP"), {{City, "30", "DR"}}, QStringLiteral("14/03/2024"));
    // The voucher to modify is CP 2 on Day: debits 100 and 50, and a cash credit of 150.
    const VoucherKey key = saveNew(QStringLiteral("CP"), {{Alpha, "100", "DR"}, {Beta, "50", "DR"}});
    QCOMPARE(earlier.number, 1);
    QCOMPARE(key, (VoucherKey{QStringLiteral("CP"), 2, Day}));
    // A voucher of the same day: not in the previous cash.
    saveNew(QStringLiteral("CR"), {{City, "5", "CR"}});
    const Rows stored = voucherRows(key);
    QCOMPARE(stored.size(), 3);
    // The SrNo values of the Alpha row and the cash row, kept to prove that modification updates
    // these rows in place.
    const qint64 alphaRow = stored[0].value(QStringLiteral("SrNo")).toLongLong();
    const qint64 cashRow = stored[2].value(QStringLiteral("SrNo")).toLongLong();

    ScriptedSeams seams;
    // A different user, to prove that every row written back takes the modifying user's name.
    rt().CurrentUserName = QStringLiteral("EDITOR");
    frmJournalVoucher* w = view(key);
    QVERIFY(w);
    QCOMPARE(seams.texts(), QStringList());
    // The two party lines, not the cash row; cash before the voucher's day.
    QVERIFY(w->frOuterVoucher->isVisible());
    QVERIFY(!w->frOuterVoucherNo->isVisible());
    QCOMPARE(focusName(), QStringLiteral("mskDate"));
    QCOMPARE(w->dgVoucher->rowCount(), 2);
    QCOMPARE(w->txtTotalDebit->text(), QStringLiteral("150"));
    QCOMPARE(w->txtTotalCredit->text(), QStringLiteral("0"));
    QCOMPARE(w->txtPCashInHand->text(), QStringLiteral("970 DR"));
    // Current cash is 970 - 150 = 820 DR.
    QCOMPARE(w->txtCCashInHand->text(), QStringLiteral("820 DR"));
    QCOMPARE(w->mskDate->Text(), DayText);
    QCOMPARE(w->txtVoucherNo->text(), QStringLiteral("2"));
    // In MODIFY the type list holds only the loaded voucher's type.
    QCOMPARE(itemsOf(w->cmbVoucherType), QStringList{"CP"});
    QCOMPARE(w->lblTitle->text(), QStringLiteral("CASH PAID VOUCHER"));
    QCOMPARE(w->cmbPartyName->currentText(), Alpha);   // the first of the list
    QCOMPARE(w->mskPartyCode->Text(), QStringLiteral("14-10-001"));
    QCOMPARE(rt().VoucherFormMode, QStringLiteral("MODIFY"));
    // Loaded lines enter the work table in the Update state.
    for (const WorkLine& l : workTable().lines())
        QCOMPARE(l.state, LineStates::Update);

    // Change the first line, remove the second, add a third.
    pickRow(w, 0);
    QVERIFY(changeLine(w, {Alpha, "120", "DR", "CHANGED"}));
    pickRow(w, 1);
    Events::of(w->cmdDelete)->activate();
    QCOMPARE(w->dgVoucher->rowCount(), 1);
    // 2 opening rows, 2 of the earlier CP, 3 of this voucher and 2 of the CR voucher make 9.
    QCOMPARE(ledgerRows(), 2 + 2 + 3 + 2);   // the ledger is untouched until OK
    QVERIFY(addLine(w, {City, "30", "DR", "NEW LINE"}));
    // 120 + 30 = 150, so the cash row keeps its amount.
    QCOMPARE(w->txtTotalDebit->text(), QStringLiteral("150"));
    seams.clear();
    QVERIFY(clickOk(w));
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Voucher has modified successfully")});

    // Alpha keeps its place and the cash row comes second; Beta is gone and the new City row comes
    // last.
    QCOMPARE(rowTexts(key), (QStringList{"14-10-001 DR 120", "19-10-001 CR 150", "17-10-001 DR 30"}));
    const Rows now = voucherRows(key);
    QCOMPARE(now[0].value(QStringLiteral("SrNo")).toLongLong(), alphaRow);
    QCOMPARE(now[1].value(QStringLiteral("SrNo")).toLongLong(), cashRow);
    for (const QSqlRecord& r : now)
        QCOMPARE(text(r, "UserName"), QStringLiteral("EDITOR"));
    QCOMPARE(text(now[0], "PartyDesc"), QStringLiteral("CHANGED"));

    // Back at the search, naming the voucher as it stands; still MODIFY.
    QVERIFY(!w->frOuterVoucher->isVisible());
    QVERIFY(w->frOuterVoucherNo->isVisible());
    QCOMPARE(rt().VoucherFormMode, QStringLiteral("MODIFY"));
    QCOMPARE(w->txtShowVoucherNo->text(), QStringLiteral("2"));
    QCOMPARE(w->mskDateModifyVoucher->Text(), DayText);
    QCOMPARE(w->txtTotalDebit->text(), QString());
    QCOMPARE(workTable().lines({LineStates::Insert, LineStates::Update, LineStates::Delete}).size(), 0);
    QCOMPARE(frmJournalVoucher::SavedVoucher, key);
    // The ledger still balances after the modification.
    QCOMPARE(ledgerSums().debit, ledgerSums().credit);
}

void TstVoucher::modifyMovesTheWholeVoucher_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("date");
    QTest::newRow("same key") << "1" << "15/03/2024";
    QTest::newRow("date changed") << "1" << "20/03/2024";
    QTest::newRow("number changed") << "9" << "15/03/2024";
    QTest::newRow("both changed") << "9" << "01/02/2024";
}

void TstVoucher::modifyMovesTheWholeVoucher()
{
    QFETCH(QString, number);
    QFETCH(QString, date);
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    const VoucherKey key = saveNew(QStringLiteral("CR"), {{Alpha, "40", "CR"}, {Beta, "60", "CR"}});
    ScriptedSeams seams;
    frmJournalVoucher* w = view(key);
    QVERIFY(w);
    // The number is set before the date, so leaving the date box is the step that could replace
    // it.
    w->txtVoucherNo->setText(number);
    // Leaving the date box checks the date but keeps a loaded voucher's number.
    w->mskDate->setFocus();
    w->mskDate->setMaskText(date);
    w->txtDesc->setFocus();
    QCOMPARE(w->txtVoucherNo->text(), number);
    QVERIFY(clickOk(w));
    // OldVoucherDate holds the loaded voucher's date, Day, whatever date the voucher is moved to.
    QCOMPARE(rt().OldVoucherDate, Day);
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Voucher has modified successfully")});
    const VoucherKey moved{QStringLiteral("CR"), number.toLongLong(), Dates::parseDmy(date)};
    QCOMPARE(frmJournalVoucher::SavedVoucher, moved);
    // Every row, the cash row included, under the new key; none left behind.
    QCOMPARE(rowTexts(moved), (QStringList{"14-10-001 CR 40", "14-10-002 CR 60", "19-10-001 DR 100"}));
    if (!(moved == key))
        QCOMPARE(voucherRows(key).size(), 0);
    // Exactly three rows of type CR in the whole ledger: nothing is left under the old key and
    // nothing is written twice.
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance WHERE VoucherType = 'CR'")).toInt(), 3);
}

void TstVoucher::modifyRefusedWhenChangedElsewhere()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    const VoucherKey key = saveNew(QStringLiteral("JV"), {{Alpha, "10", "DR"}, {Beta, "10", "CR"}});
    ScriptedSeams seams;
    frmJournalVoucher* w = view(key);
    QVERIFY(w);
    // Another workstation adds a line to the voucher meanwhile.
    InsertVoucherLine(key, {QStringLiteral("17-10-001"), City, m("1")}, Clerk);
    const QStringList before = rowTexts(key);
    pickRow(w, 0);
    changeLine(w, {Alpha, "11", "DR"});
    seams.clear();
    clickOk(w);
    QCOMPARE(
        seams.texts(),
        QStringList{QStringLiteral(
            "This voucher has been changed on another workstation, nothing is saved. Please view the voucher again")});
    // The refused save leaves every row, the inserted one included, as it was.
    QCOMPARE(rowTexts(key), before);
}

void TstVoucher::deleteVoucher_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("deleteAnswer");
    QTest::addColumn<bool>("closeAnswer");
    QTest::newRow("saved, Yes, then closed") << "MODIFY" << true << true;
    QTest::newRow("saved, Yes, stays open") << "MODIFY" << true << false;
    QTest::newRow("saved, No") << "MODIFY" << false << false;
    QTest::newRow("new, Yes, then closed") << "NEW" << true << true;
    QTest::newRow("new, Yes, stays open") << "NEW" << true << false;
    QTest::newRow("new, No") << "NEW" << false << false;
}

void TstVoucher::deleteVoucher()
{
    QFETCH(QString, mode);
    QFETCH(bool, deleteAnswer);
    QFETCH(bool, closeAnswer);
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    // The key voucher has 3 rows (two party rows and the cash credit); the other voucher has 2.
    const VoucherKey key = saveNew(QStringLiteral("CP"), {{Alpha, "100", "DR"}, {Beta, "50", "DR"}});
    const VoucherKey other = saveNew(QStringLiteral("CP"), {{City, "7", "DR"}});
    ScriptedSeams seams;
    frmJournalVoucher* w = mode == QStringLiteral("MODIFY") ? view(key) : enterVoucher(QStringLiteral("CP"));
    QVERIFY(w);
    // In NEW mode there is a pending line in the work table but nothing in the ledger.
    if (mode == QStringLiteral("NEW"))
        addLine(w, {City, "1", "DR"});
    const int pending = workTable().lines().size();
    QVERIFY(pending > 0);
    seams.clear();
    // Answers are used in order: the first for the delete question, the second for the closing
    // question.
    seams.yesNoAnswers = {deleteAnswer, closeAnswer};
    Events::of(w->cmdDeleteVoucher)->activate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QStringList expected{QStringLiteral("Are you sure you want to delete this voucher")};
    if (deleteAnswer) {
        // The deleted message appears only in MODIFY; in NEW mode there was nothing in the ledger
        // to delete.
        if (mode == QStringLiteral("MODIFY"))
            expected << QStringLiteral("Voucher has deleted successfully");
        expected << QStringLiteral("Are you sure you want to close this voucher");
    }
    QCOMPARE(seams.texts(), expected);
    // The first question is shown as a yes/no box of the critical kind.
    QCOMPARE(seams.shown.first().kind, QStringLiteral("yesno-critical"));
    const bool deleted = deleteAnswer && mode == QStringLiteral("MODIFY");
    QCOMPARE(voucherRows(key).size(), deleted ? 0 : 3);   // the cash row goes with it
    QCOMPARE(voucherRows(other).size(), 2);
    // A Yes empties the work table in both modes; a No keeps the pending lines.
    QCOMPARE(workTable().lines().size(), deleteAnswer ? 0 : pending);
    // The window closes only when both questions are answered Yes.
    QCOMPARE(frmJournalVoucher::exists(), !(deleteAnswer && closeAnswer));
    if (deleted && !closeAnswer) {
        // Deleted but kept open: the window is back at the search frame with an empty grid.
        QVERIFY(w->frOuterVoucherNo->isVisible());
        QCOMPARE(w->dgVoucher->rowCount(), 0);
    }
}

void TstVoucher::duplicateNumber_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("refused");
    // Voucher 1 of 15/03 is loaded (or a new one typed); voucher 2 of 15/03
    // and another voucher 1, of 16/03, exist.
    QTest::newRow("modified, date moved onto the other voucher 1") << "MODIFY" << "1" << "16/03/2024" << true;
    QTest::newRow("modified, number moved onto voucher 2") << "MODIFY" << "2" << "15/03/2024" << true;
    QTest::newRow("modified, number 2 on a free date") << "MODIFY" << "2" << "17/03/2024" << false;
    QTest::newRow("new, typed number of voucher 2") << "NEW" << "2" << "15/03/2024" << true;
    QTest::newRow("new, typed number 1 on a free date") << "NEW" << "1" << "17/03/2024" << false;
}

void TstVoucher::duplicateNumber()
{
    QFETCH(QString, mode);
    QFETCH(QString, number);
    QFETCH(QString, date);
    QFETCH(bool, refused);
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    const VoucherKey one = saveNew(QStringLiteral("JV"), {{Alpha, "10", "DR"}, {Beta, "10", "CR"}});
    const VoucherKey two = saveNew(QStringLiteral("JV"), {{City, "20", "DR"}, {Beta, "20", "CR"}});
    QCOMPARE(two, (VoucherKey{QStringLiteral("JV"), 2, Day}));
    // A second voucher numbered 1, dated 16/03, written directly to the ledger.
    const VoucherKey twin{QStringLiteral("JV"), 1, QDate(2024, 3, 16)};
    InsertVoucherLine(twin, {QStringLiteral("17-10-001"), City, m("3")}, Clerk);
    InsertVoucherLine(twin, {QStringLiteral("11-10-001"), Bank, m("3"), Side::CR}, Clerk);
    const QStringList twoBefore = rowTexts(two);
    const QStringList twinBefore = rowTexts(twin);

    ScriptedSeams seams;
    frmJournalVoucher* w = nullptr;
    if (mode == QStringLiteral("MODIFY")) {
        w = view(one);
    } else {
        w = enterVoucher(QStringLiteral("JV"));
        QVERIFY(w);
        // 3 is proposed after JV 1 and 2 of 15/03; the other JV 1 on 16/03 adds no higher number.
        QCOMPARE(w->txtVoucherNo->text(), QStringLiteral("3"));
        addLine(w, {Alpha, "5", "DR"});
        addLine(w, {Bank, "5", "CR"});
    }
    QVERIFY(w);
    // Date and number are typed after the lines, so the duplicate check happens at OK.
    w->mskDate->setMaskText(date);
    w->txtVoucherNo->setText(number);
    seams.clear();
    clickOk(w);
    // The other vouchers are never touched, whether the save is refused or accepted.
    QCOMPARE(rowTexts(two), twoBefore);
    QCOMPARE(rowTexts(twin), twinBefore);
    if (refused) {
        QCOMPARE(seams.texts(),
                 QStringList{QStringLiteral(
                     "Voucher # already exist, duplication is not allowed, please change the voucher #.")});
        QCOMPARE(focusName(), QStringLiteral("txtVoucherNo"));
        // A refused modification leaves the loaded voucher's two rows where they were.
        if (mode == QStringLiteral("MODIFY"))
            QCOMPARE(voucherRows(one).size(), 2);
        // The save refuses it as well, should the check be passed by.
        Vouchers::SaveRequest r;
        r.header = two;
        // Header two is voucher 2's own key, so the save layer is asked directly to write onto an
        // existing voucher.
        r.stored = w->loadedVoucher();
        QCOMPARE(Vouchers::SaveVoucher(w->workTable(), r, Clerk).refusal, Vouchers::Refusal::Duplicate);
    } else {
        QCOMPARE(seams.texts(),
                 QStringList{mode == QStringLiteral("MODIFY") ? QStringLiteral("Voucher has modified successfully")
                                                              : QStringLiteral("Voucher has saved successfully")});
        QCOMPARE(frmJournalVoucher::SavedVoucher,
                 (VoucherKey{QStringLiteral("JV"), number.toLongLong(), Dates::parseDmy(date)}));
    }
}

void TstVoucher::closingDateRefusals_data()
{
    const QString closed = QStringLiteral("Sorry, you enter wrong date because data has closed at this date");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");
    QTest::newRow("new voucher on the closing date") << "new" << closed;
    QTest::newRow("new voucher, no closing date stored")
        << "new without closing" << QStringLiteral("Closing date is missing, please specify closing date");
    QTest::newRow("open voucher moved into the closed period") << "move in" << closed;
    QTest::newRow("closed voucher moved out") << "move out" << closed;
    QTest::newRow("closed voucher changed") << "change" << closed;
    QTest::newRow("closed voucher deleted") << "delete" << closed;
}

void TstVoucher::closingDateRefusals()
{
    QFETCH(QString, action);
    QFETCH(QString, message);
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    const VoucherKey key = saveNew(QStringLiteral("CP"), {{Alpha, "100", "DR"}});
    QCOMPARE(key.number, 1);
    // Storing Day as the closing date puts the saved voucher of 15/03 on the closing date, which
    // counts as closed.
    if (action == QStringLiteral("move out") || action == QStringLiteral("change") || action == QStringLiteral("delete"))
        storeClosingDate(Day);   // the voucher now lies in the closed period
    if (action == QStringLiteral("new without closing"))
        storeClosingDate({});
    const int before = ledgerRows();
    const QStringList rowsBefore = rowTexts(key);

    ScriptedSeams seams;
    frmJournalVoucher* w = nullptr;
    if (action.startsWith(QStringLiteral("new"))) {
        w = enterVoucher(QStringLiteral("JV"));
        QVERIFY(w);
        // The "new" row dates the voucher on the closing date itself. The row without a closing
        // date uses Day and is refused for lack of a closing date.
        w->mskDate->setMaskText(action == QStringLiteral("new") ? QStringLiteral("31/12/2023") : DayText);
        addLine(w, {Alpha, "5", "DR"});
        addLine(w, {Bank, "5", "CR"});
    } else {
        w = view(key);
        QVERIFY(w);
        // One row: the cash row of a CP is not shown in the grid.
        QCOMPARE(w->dgVoucher->rowCount(), 1);   // a closed voucher can be looked at
        if (action == QStringLiteral("move in"))
            w->mskDate->setMaskText(QStringLiteral("30/12/2023"));
        if (action == QStringLiteral("move out"))
            w->mskDate->setMaskText(QStringLiteral("20/03/2024"));
        if (action == QStringLiteral("change")) {
            pickRow(w, 0);
            changeLine(w, {Alpha, "90", "DR"});
        }
    }
    seams.clear();
    // Two Yes answers cover the delete question and a closing question, should either be asked.
    seams.yesNoAnswers = {true, true};
    if (action == QStringLiteral("delete"))
        Events::of(w->cmdDeleteVoucher)->activate();
    else
        clickOk(w);
    // Contains rather than equals, since the delete path shows its question before the refusal.
    QVERIFY(seams.texts().contains(message));
    QVERIFY(!seams.texts().contains(QStringLiteral("Voucher has saved successfully")));
    QVERIFY(!seams.texts().contains(QStringLiteral("Voucher has modified successfully")));
    QVERIFY(!seams.texts().contains(QStringLiteral("Voucher has deleted successfully")));
    QCOMPARE(ledgerRows(), before);
    QCOMPARE(rowTexts(key), rowsBefore);
    // A refusal leaves the window open.
    QVERIFY(frmJournalVoucher::exists());
}

void TstVoucher::openingNumberIsNeverTouched()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    ScriptedSeams seams;
    // JV 0 on OpeningDay is the key of the opening rows prepareDatabase posts.
    const VoucherKey opening{QStringLiteral("JV"), 0, OpeningDay};
    frmJournalVoucher* w = view(opening);
    QVERIFY(w);
    QCOMPARE(seams.texts(),
             QStringList{QStringLiteral("Voucher # 0 is kept for opening balances, please enter another voucher #")});
    // VIEW refuses, so the window stays on the search frame with no lines loaded.
    QVERIFY(w->frOuterVoucherNo->isVisible());
    QCOMPARE(workTable().lines().size(), 0);
    // The rules refuse as well: loading returns nothing, and deleting gives the OpeningNumber
    // refusal.
    QVERIFY(!Vouchers::LoadForModify(w->workTable(), opening));
    Vouchers::Loaded openingLoaded;
    openingLoaded.key = opening;
    QCOMPARE(Vouchers::DeleteVoucher(openingLoaded).refusal, Vouchers::Refusal::OpeningNumber);

    unloadWindow(&seams);
    w = enterVoucher(QStringLiteral("JV"));
    QVERIFY(w);
    w->mskDate->setMaskText(QStringLiteral("01/01/2024"));
    addLine(w, {Alpha, "5", "DR"});
    addLine(w, {Bank, "5", "CR"});
    // 0 is typed after the lines, so the refusal comes at OK rather than at SAVE.
    w->txtVoucherNo->setText(QStringLiteral("0"));
    seams.clear();
    clickOk(w);
    QCOMPARE(seams.texts(),
             QStringList{QStringLiteral("Voucher # 0 is kept for opening balances, please enter another voucher #")});
    // The opening pair is still there after the refusal.
    QCOMPARE(voucherRows(opening).size(), 2);
}

void TstVoucher::takenNumberSavesUnderTheNext()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    ScriptedSeams seams;
    frmJournalVoucher* w = enterVoucher(QStringLiteral("CP"));
    QVERIFY(w);
    w->mskDate->setMaskText(DayText);
    QCOMPARE(w->txtVoucherNo->text(), QStringLiteral("1"));
    addLine(w, {Alpha, "10", "DR"});
    // Another workstation saves voucher 1 of the type meanwhile, on another day.
    InsertVoucherLine({QStringLiteral("CP"), 1, QDate(2024, 3, 10)}, {QStringLiteral("14-10-002"), Beta, m("3")}, Clerk);
    InsertCashRow({QStringLiteral("CP"), 1, QDate(2024, 3, 10)}, m("3"), Clerk);
    seams.clear();
    QVERIFY(clickOk(w));
    QCOMPARE(seams.texts(),
             QStringList{QStringLiteral("Voucher has saved successfully\nVoucher # 1 has been taken on another "
                                        "workstation, so this voucher is saved as voucher # 2")});
    QCOMPARE(frmJournalVoucher::SavedVoucher, (VoucherKey{QStringLiteral("CP"), 2, Day}));
    QCOMPARE(rowTexts({QStringLiteral("CP"), 2, Day}), (QStringList{"14-10-001 DR 10", "19-10-001 CR 10"}));
    QCOMPARE(rowTexts({QStringLiteral("CP"), 1, QDate(2024, 3, 10)}).size(), 2);
    // The number box moves on past the number actually used.
    QCOMPARE(w->txtVoucherNo->text(), QStringLiteral("3"));
}

void TstVoucher::databaseErrorWritesNothing()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    // The second line of the voucher breaks a rule of the database.
    db().exec(QStringLiteral("CREATE UNIQUE INDEX ux_Test_Desc ON tblPartyBalance (PartyDesc) WHERE PartyDesc = 'ONCE'"));
    ScriptedSeams seams;
    frmJournalVoucher* w = enterVoucher(QStringLiteral("CP"));
    QVERIFY(w);
    w->mskDate->setMaskText(DayText);
    addLine(w, {Alpha, "10", "DR", "ONCE"});
    addLine(w, {Beta, "20", "DR", "ONCE"});
    const int before = ledgerRows();
    seams.clear();
    QVERIFY(clickOk(w));
    // One critical message, starting with fixed text and followed by the database's own words.
    QCOMPARE(seams.shown.size(), 1);
    QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
    QVERIFY(seams.last().startsWith(QStringLiteral("Voucher has not saved because of a database error:\n")));
    // Not even the first row stays, so the rows are written in one transaction that is undone as a
    // whole.
    QCOMPARE(ledgerRows(), before);                 // not even the first line
    QCOMPARE(workTable().lines().size(), 2);        // the lines wait for another try
    QCOMPARE(w->txtTotalDebit->text(), QStringLiteral("30"));
    QCOMPARE(frmJournalVoucher::SavedVoucher, VoucherKey{});
    // No transaction is left open on the shared connection.
    QCOMPARE(db().transactionDepth(), 0);
}

void TstVoucher::saveOutwaitedByAnotherWorkstationIsSaid()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    ScriptedSeams seams;
    frmJournalVoucher* w = enterVoucher(QStringLiteral("CP"));
    QVERIFY(w);
    w->mskDate->setMaskText(DayText);
    addLine(w, {Alpha, "10", "DR"});
    // Another workstation holds the books (its save, an end of year): the
    // whole ledger on SQLite, the numbering of the type on PostgreSQL.
    DbConnection other(QStringLiteral("other"));
    QString error;
    QVERIFY2(tmp.open(other, &error), qPrintable(error));
    // Held through a pointer so the hold can be ended further down with reset().
    auto hold = std::make_unique<DbTransaction>(other, true);
    // Also locks the numbering of type CP, which the comment above names as the hold on
    // PostgreSQL.
    LockNumbering(other, {QStringLiteral("CP")});
    const int before = ledgerRows();
    // The program's wait cursor shows while the window waits.
    struct CursorOff {
        // The guard clears the lock-wait notice when the test ends, even if a QVERIFY returns
        // early.
        ~CursorOff() { DbConnection::setLockWaitNotice({}); }
    } cursorOff;
    // Installs the program's own notice, which sets the wait cursor while a statement waits for a
    // lock.
    ShowWaitCursorWhileLocked();
    QList<int> cursors;
    {
        // Records the override cursor's shape each time a wait starts, or -1 when there is none.
        TestSupport::LockWaitNotices notices([&cursors](bool waiting) {
            if (waiting)
                cursors << (QApplication::overrideCursor() ? int(QApplication::overrideCursor()->shape()) : -1);
        });
        // Shortens the wait so the save gives up quickly. Both objects end with this block, before
        // the checks.
        TestSupport::ShortLockWait shortWait;
        seams.clear();
        QVERIFY(clickOk(w));
    }
    QCOMPARE(seams.shown.size(), 1);
    QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
    QCOMPARE(seams.last(), QStringLiteral("Voucher has not saved because of a database error:\n"
                                          "Another workstation is working on the books. Please try again."));
    // Exactly one wait, shown with the wait cursor, and no override cursor left after it.
    QCOMPARE(cursors, QList<int>{int(Qt::WaitCursor)});
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(ledgerRows(), before);
    QCOMPARE(workTable().lines().size(), 1);        // the line waits for another try
    QCOMPARE(frmJournalVoucher::SavedVoucher, VoucherKey{});
    // The other workstation done, OK again saves the voucher.
    hold.reset();
    seams.clear();
    QVERIFY(clickOk(w));
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Voucher has saved successfully")});
    QCOMPARE(rowTexts({QStringLiteral("CP"), 1, Day}), (QStringList{"14-10-001 DR 10", "19-10-001 CR 10"}));
}

// ------------------------------------------------------------ Keyboard

void TstVoucher::keyboardOnlyJournalVoucher()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    ScriptedSeams seams;
    frmJournalVoucher* w = enterVoucher(QStringLiteral("JV"));
    QVERIFY(w);
    QCOMPARE(focusName(), QStringLiteral("mskDate"));

    // Each key goes to the widget that has focus at that moment, and events are run so focus moves
    // before the next check.
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* f = QApplication::focusWidget();
        QVERIFY(f);
        QTest::keyClick(f, k, mods);
        QCoreApplication::processEvents();
    };
    const auto type = [](const char* text) {
        QWidget* f = QApplication::focusWidget();
        QVERIFY(f);
        QTest::keyClicks(f, QString::fromLatin1(text));
        QCoreApplication::processEvents();
    };
    // True when the named widget has focus. Used to check each step of the keyboard path.
    const auto at = [](const char* name) { return focusName() == QString::fromLatin1(name); };

    // Digits only: the mask box places the slashes itself.
    type("15032024");
    key(Qt::Key_Return);
    QVERIFY(at("cmbVoucherType"));
    key(Qt::Key_Return);
    QVERIFY(at("txtVoucherNo"));
    key(Qt::Key_Return);
    QVERIFY(at("txtInvoiceNo"));
    // The invoice number is typed once in the header. The third line's row saves with it, as the
    // check at the end shows.
    type("12");
    key(Qt::Key_Return);
    QVERIFY(at("cmbPartyName"));

    struct KeyLine {
        const char* party;
        const char* desc;
        const char* amount;
        Qt::Key sideKey;   // Down to DR, Up to CR
    };
    // Names are typed in lower case, and "city" is only part of a name. The saved rows show the
    // full accounts' codes and upper-case narration.
    const KeyLine lines[] = {{"alpha air", "ticket lhr", "100", Qt::Key_Down},
                             {"beta travels", "hotel", "60.5", Qt::Key_Up},
                             {"city", "taxi", "39.5", Qt::Key_Up}};
    int n = 0;
    for (const KeyLine& l : lines) {
        QVERIFY2(at("cmbPartyName"), qPrintable(focusName()));
        type(l.party);
        key(Qt::Key_Return);
        QVERIFY(at("mskPartyCode"));
        key(Qt::Key_Return);
        QVERIFY(at("txtDesc"));
        type(l.desc);
        key(Qt::Key_Return);
        QVERIFY(at("txtAmount"));
        // The third line first gets 999, to be corrected through Shift from the side list.
        type(n == 2 ? "999" : l.amount);
        key(Qt::Key_Return);
        QVERIFY(at("cmbSearchDesc"));
        key(Qt::Key_Return);
        QVERIFY(at("cmbDBCR"));
        key(l.sideKey);
        if (n == 2) {
            // Shift in the side list jumps back to the amount box.
            key(Qt::Key_Shift, Qt::ShiftModifier);
            QVERIFY(at("txtAmount"));
            type(l.amount);
            key(Qt::Key_Return);
            // Two Returns: from the amount to the search tag, then from the tag to the side.
            key(Qt::Key_Return);
            QVERIFY(at("cmbDBCR"));
        }
        // Return on the side moves to SAVE, and Return on SAVE adds the line.
        key(Qt::Key_Return);
        QVERIFY(at("cmdNew"));
        key(Qt::Key_Return);   // SAVE: the line is added
        ++n;
        QCOMPARE(workTable().lines().size(), n);
        QCOMPARE(seams.last(), QStringLiteral("Party has Debited/Credited successfully"));
    }
    // 100 DR against 60.5 + 39.5 = 100 CR, which shows the 999 did not stay.
    QCOMPARE(w->txtTotalDebit->text(), QStringLiteral("100"));
    QCOMPARE(w->txtTotalCredit->text(), QStringLiteral("100"));

    // On to OK: name, code, narration, amount, tag, side, SAVE, MODIFY, DELETE.
    for (int i = 0; i < 9; ++i)
        key(Qt::Key_Tab);
    QVERIFY2(at("cmdModifyVoucher"), qPrintable(focusName()));
    seams.clear();
    key(Qt::Key_Return);
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Voucher has saved successfully")});
    const VoucherKey saved{QStringLiteral("JV"), 1, Day};
    QCOMPARE(rowTexts(saved), (QStringList{"14-10-001 DR 100", "14-10-002 CR 60.5", "17-10-001 CR 39.5"}));
    const Rows rows = voucherRows(saved);
    // Narration typed as "ticket lhr" saves in upper case, and the lower-case name resolves to
    // Alpha.
    QCOMPARE(text(rows[0], "PartyDesc"), QStringLiteral("TICKET LHR"));
    QCOMPARE(text(rows[0], "PartyName"), Alpha);
    QCOMPARE(text(rows[2], "InvoiceNo"), QStringLiteral("12"));
    QCOMPARE(w->txtVoucherNo->text(), QStringLiteral("2"));
}

void TstVoucher::ledgerBalancesAndCashMatchesTheWindow()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    const VoucherKey jv = saveNew(QStringLiteral("JV"), {{Alpha, "100", "DR"}, {Beta, "100", "CR"}});
    // CP cash out is 12.34 + 0.66 = 13.
    saveNew(QStringLiteral("CP"), {{Alpha, "12.34", "DR"}, {City, "0.66", "DR"}});
    // This CR of 250 is modified to 260 below.
    const VoucherKey cr = saveNew(QStringLiteral("CR"), {{Beta, "250", "CR"}});
    saveNew(QStringLiteral("BP"), {{City, "5", "DR"}, {Bank, "5", "CR"}});
    saveNew(QStringLiteral("BR"), {{Bank, "8", "DR"}, {Beta, "8", "CR"}});
    // A JV cash credit of 50 lowers cash in hand.
    saveNew(QStringLiteral("JV"), {{Postings::CashName, "50", "CR"}, {Bank, "50", "DR"}});
    {
        // An inner scope, so these seams and answers go away before the last window opens.
        ScriptedSeams seams;
        frmJournalVoucher* w = view(cr);
        QVERIFY(w);
        pickRow(w, 0);
        changeLine(w, {Beta, "260", "CR"});
        QVERIFY(clickOk(w));
        // Yes to deleting the first JV and Yes to closing. That JV has no cash line, so removing
        // it leaves cash unchanged.
        seams.yesNoAnswers = {true, true};
        w = view(jv);
        QVERIFY(w);
        Events::of(w->cmdDeleteVoucher)->activate();
        // The closed window is deleted before a new one opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ScriptedSeams seams;
    frmJournalVoucher* w = enterVoucher(QStringLiteral("CP"));
    QVERIFY(w);
    const LedgerSums sums = ledgerSums();
    QCOMPARE(sums.debit, sums.credit);
    // 1000 - 13 + 260 - 50
    QCOMPARE(w->txtPCashInHand->text(), QStringLiteral("1197 DR"));
    // The window's previous cash agrees with the cash account's balance read from the ledger.
    QCOMPARE(AccountBalance(Accounts::CashInHandCode).shown(), w->txtPCashInHand->text());
}

// ---------------------------------------------------------------- Faults

void TstVoucher::addOrChangeWithoutSideWritesNothing()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    ScriptedSeams seams;
    frmJournalVoucher* w = enterVoucher(QStringLiteral("JV"));
    QVERIFY(w);
    addLine(w, {Alpha, "10", "DR"});
    // Both buttons are tried in turn, each after a fresh fill with the side then emptied.
    for (QPushButton* b : {w->cmdNew, w->cmdModify}) {
        fillLine(w, {Beta, "20", "DR"});
        w->cmbDBCR->setCurrentIndex(-1);
        seams.clear();
        // activate() returns false: the empty side stops the button before its handler runs.
        QVERIFY(!Events::of(b)->activate());
        QCOMPARE(seams.texts(), QStringList{QStringLiteral("Select DR/CR, nothing accept others")});
        QCOMPARE(focusName(), QStringLiteral("cmbDBCR"));
        // Called past the check, the handlers refuse as well.
        seams.clear();
        // The handler is called directly, bypassing the check above, and refuses on its own.
        b == w->cmdNew ? w->cmdNew_Click() : w->cmdModify_Click();
        QCOMPARE(seams.texts(), QStringList{QStringLiteral("Select DR/CR, nothing accept others")});
        const QList<WorkLine> lines = workTable().lines();
        QCOMPARE(lines.size(), 1);
        // The one line added at the start is still there with its debit of 10.
        QCOMPARE(lines[0].dr, m("10"));
    }
}

void TstVoucher::changeAfterRemovalSaysNothingWritten()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    ScriptedSeams seams;
    frmJournalVoucher* w = enterVoucher(QStringLiteral("JV"));
    QVERIFY(w);
    addLine(w, {Alpha, "10", "DR"});
    addLine(w, {Beta, "20", "CR"});
    // The picked line is removed, so no line is selected afterwards.
    pickRow(w, 1);
    Events::of(w->cmdDelete)->activate();
    seams.clear();
    changeLine(w, {City, "30", "CR"});
    QCOMPARE(seams.texts(), QStringList{QStringLiteral(
                                "No entry is selected, nothing has changed. Please select the entry from the list")});
    const QList<WorkLine> lines = workTable().lines();
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].partyName, Alpha);
    // Beta's credit of 20 is gone, so the credit total is 0.
    QCOMPARE(w->txtTotalCredit->text(), QStringLiteral("0"));
    seams.clear();
    // REMOVE with nothing picked is refused in the same words as MODIFY.
    Events::of(w->cmdDelete)->activate();
    QCOMPARE(seams.texts(), QStringList{QStringLiteral(
                                "No entry is selected, nothing has changed. Please select the entry from the list")});
}

void TstVoucher::oneTotalsRoutineCountsCashLines()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    ScriptedSeams seams;
    frmJournalVoucher* w = enterVoucher(QStringLiteral("JV"));
    QVERIFY(w);
    // A JV line on the cash account itself, debit 100, against the bank's credit of 100.
    addLine(w, {Postings::CashName, "100", "DR"});
    addLine(w, {Bank, "100", "CR"});
    pickRow(w, 0);
    // Changing the cash line to 150 gives totals of 150 against 100, so the totals count the
    // changed cash line.
    changeLine(w, {Postings::CashName, "150", "DR"});
    QCOMPARE(w->txtTotalDebit->text(), QStringLiteral("150"));
    QCOMPARE(w->txtTotalCredit->text(), QStringLiteral("100"));
}

void TstVoucher::lineAddedAndRemovedInModifyIsNotRevived()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    const VoucherKey key = saveNew(QStringLiteral("JV"), {{Alpha, "10", "DR"}, {Beta, "10", "CR"}});
    ScriptedSeams seams;
    frmJournalVoucher* w = view(key);
    QVERIFY(w);
    // In MODIFY the added line becomes row 2, after the two loaded lines.
    addLine(w, {City, "5", "DR"});
    pickRow(w, 2);                          // the line just added
    Events::of(w->cmdDelete)->activate();
    QCOMPARE(seams.last(), QStringLiteral("Party has deleted successfully"));
    seams.clear();
    changeLine(w, {City, "5", "CR"});
    QCOMPARE(seams.texts(), QStringList{QStringLiteral(
                                "No entry is selected, nothing has changed. Please select the entry from the list")});
    // Only the two loaded lines remain; the removed line does not come back through MODIFY.
    QCOMPARE(workTable().lines().size(), 2);
    seams.clear();
    QVERIFY(clickOk(w));
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Voucher has modified successfully")});
    // OK writes back the voucher as it was loaded.
    QCOMPARE(rowTexts(key), (QStringList{"14-10-001 DR 10", "14-10-002 CR 10"}));
}

void TstVoucher::currentCashOnTheCreditSide()
{
    KORVANT_OPEN_SHARED(tmp);
    // Opening cash is 100 CR, with capital at 100 DR.
    prepareDatabase(Money::fromUnits(100), Side::CR);
    ScriptedSeams seams;
    frmJournalVoucher* w = enterVoucher(QStringLiteral("CP"));
    QVERIFY(w);
    w->mskDate->setMaskText(DayText);
    QCOMPARE(w->txtPCashInHand->text(), QStringLiteral("100 CR"));
    addLine(w, {Alpha, "50", "DR"});
    // Paying out 50 moves a credit balance further on the credit side: 100 CR + 50 = 150 CR.
    QCOMPARE(w->txtCCashInHand->text(), QStringLiteral("150 CR"));
    QVERIFY(clickOk(w));
    // After the save, previous cash carries the 150 CR.
    QCOMPARE(w->txtPCashInHand->text(), QStringLiteral("150 CR"));

    // Received cash brings a credit balance back towards the debit side.
    unloadWindow(&seams);
    w = enterVoucher(QStringLiteral("CR"));
    QVERIFY(w);
    addLine(w, {Beta, "200", "CR"});
    // 150 CR less 200 received gives 50 DR.
    QCOMPARE(w->txtCCashInHand->text(), QStringLiteral("50 DR"));
}

void TstVoucher::cashLinesOfJournalVouchersAreLoaded()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    const VoucherKey key = saveNew(QStringLiteral("JV"), {{Postings::CashName, "300", "CR"}, {Bank, "300", "DR"}});
    ScriptedSeams seams;
    frmJournalVoucher* w = view(key);
    QVERIFY(w);
    // Both lines are loaded, the cash line included. A cash voucher's cash row, by contrast, is
    // kept out of the grid.
    QCOMPARE(w->dgVoucher->rowCount(), 2);
    QCOMPARE(w->txtTotalDebit->text(), QStringLiteral("300"));
    QCOMPARE(w->txtTotalCredit->text(), QStringLiteral("300"));
    seams.clear();
    QVERIFY(clickOk(w));
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Voucher has modified successfully")});
    // Written back unchanged and in the same order.
    QCOMPARE(rowTexts(key), (QStringList{"19-10-001 CR 300", "11-10-001 DR 300"}));
}

void TstVoucher::typeChangeWithIncompleteDate()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    InsertVoucherLine({QStringLiteral("IV"), 4, Day}, {QStringLiteral("14-10-001"), Alpha, m("1")}, Clerk);
    ScriptedSeams seams;
    frmJournalVoucher* w = enterVoucher(QStringLiteral("JV"));
    QVERIFY(w);
    // "1_/03/2024" leaves a digit blank, so the box holds no full date.
    w->mskDate->setMaskText(QStringLiteral("1_/03/2024"));
    SetComboText(w->cmbVoucherType, QStringLiteral("IV"));
    // IV 4 exists, so the next IV is 5. The number is found without a valid date.
    QCOMPARE(w->txtVoucherNo->text(), QStringLiteral("5"));
    QCOMPARE(seams.texts(), QStringList());
    // The incomplete date does not become the working date, which init left unset.
    QVERIFY(!rt().WorkingDate.isValid());
}

void TstVoucher::groupAccountThroughTheCodeBox()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    ScriptedSeams seams;
    frmJournalVoucher* w = enterVoucher(QStringLiteral("JV"));
    QVERIFY(w);
    w->mskPartyCode->setFocus();
    // The group account's code brings its name through the code box, but SAVE still refuses the
    // group account.
    w->mskPartyCode->setMaskText(QStringLiteral("17-10-000"));
    w->txtDesc->setFocus();
    QCOMPARE(w->cmbPartyName->currentText(), Customers);
    w->txtAmount->setText(QStringLiteral("10"));
    seams.clear();
    Events::of(w->cmdNew)->activate();
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Party Code not found, please select correct party name")});
    QCOMPARE(workTable().lines().size(), 0);

    // The cash account is the cash voucher's own other side.
    unloadWindow(&seams);
    w = enterVoucher(QStringLiteral("CP"));
    QVERIFY(w);
    w->mskPartyCode->setFocus();
    // The cash account's code in a cash paid voucher is refused: its cash row is added by the save
    // itself.
    w->mskPartyCode->setMaskText(Accounts::CashInHandCode);
    w->txtDesc->setFocus();
    w->txtAmount->setText(QStringLiteral("10"));
    seams.clear();
    Events::of(w->cmdNew)->activate();
    QCOMPARE(seams.texts(), QStringList{QStringLiteral(
                                "Cash in hand is the other side of this voucher, please select another party")});
    QCOMPARE(workTable().lines().size(), 0);
}

// ------------------------------------------------- Dropped connection

// The connection drops while a line is on screen: SAVE and MODIFY of the
// line say what the database said, and the window keeps its lines and the
// values typed; once the connection is back, the work goes on.
void TstVoucher::droppedConnectionKeepsTheLines()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    ScriptedSeams seams;
    frmJournalVoucher* w = enterVoucher(QStringLiteral("JV"));
    QVERIFY(w);
    w->mskDate->setMaskText(DayText);
    QVERIFY(addLine(w, {Alpha, "10", "DR"}));
    QCOMPARE(workTable().lines().size(), 1);

    // The server stays out of reach (a lost connection is otherwise opened
    // again by the next statement, and the work simply goes on).
    DbConnection maintenance;
    // The database name is quoted as an identifier for ALTER DATABASE.
    const QString quoted = u'"' + tmp.name() + u'"';
    if (db().isSqlite()) {
        // On SQLite the shared connection is simply closed.
        db().close();
    } else {
        QString error;
        QVERIFY2(maintenance.openPostgres(TestSupport::postgresServer(), &error), qPrintable(error));
        // On PostgreSQL new connections are forbidden first, then the shared connection's server
        // process is ended, waiting up to 10000 ms. The automatic reconnect then fails.
        maintenance.exec(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(quoted));
        const QVariant pid = db().scalar(QStringLiteral("SELECT pg_backend_pid()"));
        QVERIFY(maintenance.scalar(QStringLiteral("SELECT pg_terminate_backend(?, 10000)"), {pid}).toBool());
    }
    // A second line is filled and the focus put in the narration; the buttons are then clicked
    // with the mouse.
    fillLine(w, {Beta, "25", "CR", "TICKETS"});
    w->txtDesc->setFocus();
    for (QPushButton* button : {w->cmdNew, w->cmdModify}) {
        seams.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        // Each button shows exactly one critical message.
        QCOMPARE(seams.shown.size(), 1);
        QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
        QVERIFY(w->isVisible());
        QCOMPARE(w->cmbPartyName->currentText(), Beta);
        QCOMPARE(w->txtAmount->text(), QStringLiteral("25"));
        QCOMPARE(w->txtDesc->text(), QStringLiteral("TICKETS"));
        // The first line's total and the single grid row are intact.
        QCOMPARE(w->txtTotalDebit->text(), QStringLiteral("10"));
        QCOMPARE(w->dgVoucher->rowCount(), 1);
    }

    QString error;
    if (db().isSqlite()) {
        // SQLite reopens the shared connection on the same database; PostgreSQL allows connections
        // again, and the next statement reconnects.
        QVERIFY2(tmp.open(db(), &error), qPrintable(error));
    } else {
        maintenance.exec(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS true").arg(quoted));
    }
    // The work table still holds the first line after the outage.
    QCOMPARE(workTable().lines().size(), 1);
    seams.clear();
    QTest::mouseClick(w->cmdNew, Qt::LeftButton);
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Party has Debited/Credited successfully")});
    QCOMPARE(workTable().lines().size(), 2);
}

// ------------------------------------------------- Changed elsewhere

void TstVoucher::modifyRefusedWhenARowChangedElsewhere_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("amount") << "amount";
    QTest::newRow("narration") << "narration";
    QTest::newRow("account") << "account";
}

// Workstation A loads a voucher; workstation B, over a connection of its
// own, changes one line of it and saves; A changes another line: its OK
// and its DELETE are refused, nothing is written, and A keeps its lines.
void TstVoucher::modifyRefusedWhenARowChangedElsewhere()
{
    QFETCH(QString, change);
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    const VoucherKey key = saveNew(QStringLiteral("CP"), {{Alpha, "10", "DR", "FARE"}, {Beta, "20", "DR", "VISA"}});
    QCOMPARE(key.number, 1);
    ScriptedSeams seams;
    frmJournalVoucher* w = view(key);
    QVERIFY(w);
    QCOMPARE(w->dgVoucher->rowCount(), 2);

    // Workstation B.
    DbConnection other;
    QVERIFY(tmp.open(other));
    WorkTable theirs(other, QStringLiteral("workstation-B"));
    const std::optional<Vouchers::Loaded> theirLoad = Vouchers::LoadForModify(theirs, key);
    QVERIFY(theirLoad);
    std::optional<WorkLine> beta;
    for (const WorkLine& l : theirs.lines())
        if (l.partyName == Beta)
            beta = l;
    QVERIFY(beta);
    // Beta's stored posting, changed in the way each data row names.
    PostingLine changed = beta->posting();
    if (change == QLatin1String("amount")) {
        changed.amount = m("25");
    } else if (change == QLatin1String("narration")) {
        changed.desc = QStringLiteral("VISA FEES");
    } else {
        changed.partyCode = QStringLiteral("17-10-001");
        changed.partyName = City;
    }
    QVERIFY(theirs.changeLine(beta->lineNo, changed));
    Vouchers::SaveRequest request;
    request.header = key;
    // B's save gives its own loaded state as the stored voucher, so B's save is accepted.
    request.stored = theirLoad;
    QCOMPARE(Vouchers::SaveVoucher(theirs, request, Clerk).refusal, Vouchers::Refusal::None);
    // The rows after B's save. A's refused actions must leave exactly these.
    const Rows stored = voucherRows(key);

    // Workstation A changes the other line.
    seams.clear();
    pickRow(w, 0);
    QCOMPARE(w->cmbPartyName->currentText(), Alpha);
    // A changes the Alpha line from 10 to 11.
    changeLine(w, {Alpha, "11", "DR", "FARE"});
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Party has modified successfully")});
    seams.clear();
    QVERIFY(clickOk(w));
    QCOMPARE(
        seams.texts(),
        QStringList{QStringLiteral(
            "This voucher has been changed on another workstation, nothing is saved. Please view the voucher again")});
    QCOMPARE(voucherRows(key), stored);
    QCOMPARE(workTable().lines().size(), 2);
    // 11 + 20 = 31: A keeps its own lines, not B's change.
    QCOMPARE(w->txtTotalDebit->text(), QStringLiteral("31"));
    QVERIFY(w->frOuterVoucher->isVisible());
    // The voucher stays loaded, so the user can look at it again.
    QVERIFY(w->loadedVoucher());

    seams.clear();
    // One Yes, for the delete question. The refusal is shown after it.
    seams.yesNoAnswers = {true};
    Events::of(w->cmdDeleteVoucher)->activate();
    QCOMPARE(seams.texts(), (QStringList{QStringLiteral("Are you sure you want to delete this voucher"),
                                         QStringLiteral("This voucher has been changed on another workstation, nothing "
                                                        "is saved. Please view the voucher again")}));
    QCOMPARE(voucherRows(key), stored);
    QCOMPARE(workTable().lines().size(), 2);
}

// ------------------------------------------------- Large numbers

// After voucher 99,999 the window proposes 100,000 and saves under it; a
// six-digit voucher loaded for modification is saved under its own number.
void TstVoucher::numbersPastFiveDigits()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    // JV 99999 as a balanced pair, so the next proposed number is 100000.
    InsertVoucherLine({QStringLiteral("JV"), 99999, Day}, {QStringLiteral("14-10-001"), Alpha, m("1")}, Clerk);
    InsertVoucherLine({QStringLiteral("JV"), 99999, Day}, {QStringLiteral("14-10-002"), Beta, m("1"), Side::CR}, Clerk);
    ScriptedSeams seams;
    frmJournalVoucher* w = enterVoucher(QStringLiteral("JV"));
    QVERIFY(w);
    QCOMPARE(w->txtVoucherNo->text(), QStringLiteral("100000"));
    w->mskDate->setMaskText(DayText);
    addLine(w, {Alpha, "5", "DR"});
    addLine(w, {Beta, "5", "CR"});
    seams.clear();
    QVERIFY(clickOk(w));
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Voucher has saved successfully")});
    const VoucherKey saved{QStringLiteral("JV"), 100000, Day};
    QCOMPARE(frmJournalVoucher::SavedVoucher, saved);
    QCOMPARE(rowTexts(saved), (QStringList{"14-10-001 DR 5", "14-10-002 CR 5"}));
    // No row under 10000, the number that a cut to five digits would give.
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance WHERE VoucherNo = 10000")).toInt(), 0);
    // The number box moves on to 100001.
    QCOMPARE(w->txtVoucherNo->text(), QStringLiteral("100001"));
    // The largest number the ledger holds is shown whole in the box.
    w->txtVoucherNo->setText(QString::number(Postings::LargestVoucherNo));
    QCOMPARE(w->txtVoucherNo->text(), QStringLiteral("2147483647"));
    w->txtVoucherNo->setCursorPosition(0);
    // The cursor's x at the start of the text, then at its end.
    const int start = w->txtVoucherNo->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    w->txtVoucherNo->end(false);
    // If the box had to scroll to reach the end, the end cursor would sit less than the text's
    // width from the start.
    QVERIFY(w->txtVoucherNo->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() - start
            >= w->txtVoucherNo->fontMetrics().horizontalAdvance(w->txtVoucherNo->text()));
    // One above it: no line is added and no voucher saved under it.
    w->txtVoucherNo->setText(QStringLiteral("2147483648"));
    seams.clear();
    addLine(w, {Alpha, "5", "DR"});
    QCOMPARE(seams.texts(), QStringList{Postings::NumberTooLarge});
    QCOMPARE(workTable().lines().size(), 0);
    seams.clear();
    QVERIFY(clickOk(w));
    // OK refuses it as well, with the focus sent to the number box.
    QCOMPARE(seams.texts(), QStringList{Postings::NumberTooLarge});
    QCOMPARE(focusName(), QStringLiteral("txtVoucherNo"));
    unloadWindow(&seams);

    // BR 123456 is written directly, then loaded and saved back through the window.
    const VoucherKey big{QStringLiteral("BR"), 123456, Day};
    InsertVoucherLine(big, {QStringLiteral("11-10-001"), Bank, m("70")}, Clerk);
    InsertVoucherLine(big, {QStringLiteral("14-10-001"), Alpha, m("70"), Side::CR}, Clerk);
    w = view(big);
    QVERIFY(w);
    QCOMPARE(w->txtVoucherNo->text(), QStringLiteral("123456"));
    seams.clear();
    QVERIFY(clickOk(w));
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Voucher has modified successfully")});
    QCOMPARE(rowTexts(big), (QStringList{"11-10-001 DR 70", "14-10-001 CR 70"}));
    // No row under 12345, the first five of its six digits.
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance WHERE VoucherNo = 12345")).toInt(), 0);
    QCOMPARE(w->txtShowVoucherNo->text(), QStringLiteral("123456"));
    // Eleven digits name no voucher the ledger can hold.
    w->txtShowVoucherNo->setText(QStringLiteral("99999999999"));
    seams.clear();
    Events::of(w->cmdVoucherNoOkay)->activate();
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("No voucher # found, please enter correct voucher #")});

    // Beyond the ledger's largest number: refused, nothing written.
    const int before = ledgerRows();
    // The rules are used directly: the work table is cleared, two balanced lines are added, and
    // the header asks for LargestVoucherNo + 1.
    WorkTable table = workTable();
    table.clear();
    const VoucherKey tooLarge{QStringLiteral("JV"), Postings::LargestVoucherNo + 1, Day};
    table.addLine({QStringLiteral("JV"), 1, Day}, {QStringLiteral("14-10-001"), Alpha, m("1")});
    table.addLine({QStringLiteral("JV"), 1, Day}, {QStringLiteral("14-10-002"), Beta, m("1"), Side::CR});
    Vouchers::SaveRequest request;
    request.header = tooLarge;
    QCOMPARE(Vouchers::SaveVoucher(table, request, Clerk).refusal, Vouchers::Refusal::NumberTooLarge);
    QCOMPARE(ledgerRows(), before);
    // Cleared again so no line outlives the test.
    table.clear();
}

// ------------------------------------------------- Large amounts

void TstVoucher::amountsStayWithinTheBooks_data()
{
    QTest::addColumn<QList<qint64>>("debits");    // raw ten-thousandths on 14-10-001
    QTest::addColumn<QList<qint64>>("credits");   // on 14-10-002
    QTest::addColumn<int>("refusal");
    // The largest amount in raw units, used for the largest-amount and one-above rows below.
    const qint64 largest = Postings::LargestAmount.raw();
    const qint64 max = std::numeric_limits<qint64>::max();
    QTest::newRow("largest typed amount") << QList<qint64>{largest} << QList<qint64>{largest}
                                          << int(Vouchers::Refusal::None);
    QTest::newRow("one above") << QList<qint64>{largest + 1} << QList<qint64>{largest + 1}
                               << int(Vouchers::Refusal::AmountTooLarge);
    // Each debit and credit is 2^62; two of them make 2^63, one past the largest qint64.
    QTest::newRow("two that together pass the 64-bit range") << QList<qint64>{max / 2 + 1} << QList<qint64>{max / 2 + 1}
                                                            << int(Vouchers::Refusal::AmountTooLarge);
    // Debits whose 64-bit sum wraps round to the credit of 10.
    QTest::newRow("debit total wraps") << QList<qint64>{max, max, 12} << QList<qint64>{10}
                                       << int(Vouchers::Refusal::AmountTooLarge);
}

// The rules, not the window: a line beyond the amount boxes' range is
// refused, so no voucher total wraps round and the balance of the account
// is read whatever was tried.
void TstVoucher::amountsStayWithinTheBooks()
{
    QFETCH(QList<qint64>, debits);
    QFETCH(QList<qint64>, credits);
    QFETCH(int, refusal);
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    const VoucherKey key{QStringLiteral("JV"), 1, Day};
    WorkTable table = workTable();
    table.clear();
    // Lines go straight into the work table, past the amount boxes, with raw amounts.
    for (qint64 d : debits)
        table.addLine(key, {QStringLiteral("14-10-001"), Alpha, Money::fromRaw(d)});
    for (qint64 c : credits)
        table.addLine(key, {QStringLiteral("14-10-002"), Beta, Money::fromRaw(c), Side::CR});
    const int before = ledgerRows();
    Vouchers::SaveRequest request;
    request.header = key;
    const Vouchers::SaveResult result = Vouchers::SaveVoucher(table, request, Clerk);
    QCOMPARE(int(result.refusal), refusal);
    // A balanced save writes two rows; a refusal writes none.
    QCOMPARE(ledgerRows(), before + (refusal == int(Vouchers::Refusal::None) ? 2 : 0));
    // prepareDatabase posts nothing to 14-10-001, so it has postings only after a save. The
    // balance is read without trouble in every case.
    QVERIFY(AccountBalance(QStringLiteral("14-10-001")).hasPostings == (refusal == int(Vouchers::Refusal::None)));
    table.clear();
    // The writers themselves refuse what the boxes cannot take.
    const Money above = Money::fromRaw(Postings::LargestAmount.raw() + 1);
    QVERIFY_THROWS_EXCEPTION(PostingRefused, InsertVoucherLine(key, {QStringLiteral("14-10-001"), Alpha, above}, Clerk));
    QVERIFY_THROWS_EXCEPTION(PostingRefused, InsertOpeningRow(QStringLiteral("14-10-002"), Beta, OpeningDay, above,
                                                              Side::DR, Clerk));
}

// ------------------------------------------------- The lines' accounts

void TstVoucher::saveRefusesLinesTheWindowRefuses_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("code");      // the first line's account; the second is BETA TRAVELS
    QTest::addColumn<bool>("modify");       // the line added to a saved voucher loaded for modification
    QTest::addColumn<QString>("message");   // empty: saved
    const QString notFound = QStringLiteral("Party Code not found, please select correct party name");
    const QString cashOther = QStringLiteral("Cash in hand is the other side of this voucher, please select another party");
    QTest::newRow("JV on a group account") << "JV" << "17-10-000" << false << notFound;
    QTest::newRow("JV on a code that names no account") << "JV" << "14-10-099" << false << notFound;
    QTest::newRow("JV on an empty code box") << "JV" << "__-__-___" << false << notFound;
    QTest::newRow("CP on the cash account") << "CP" << "19-10-001" << false << cashOther;
    QTest::newRow("CR on the cash account") << "CR" << "19-10-001" << false << cashOther;
    QTest::newRow("JV on the cash account") << "JV" << "19-10-001" << false << "";
    QTest::newRow("BP on a posting account") << "BP" << "14-10-001" << false << "";
    QTest::newRow("group account added in a modification") << "JV" << "17-10-000" << true << notFound;
    QTest::newRow("cash account added to a CP in a modification") << "CP" << "19-10-001" << true << cashOther;
}

// The save itself refuses, in the voucher window's words, a line the window
// would not take, whoever fills the work table: nothing is written and the
// lines stay.
void TstVoucher::saveRefusesLinesTheWindowRefuses()
{
    QFETCH(QString, type);
    QFETCH(QString, code);
    QFETCH(bool, modify);
    QFETCH(QString, message);
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    const VoucherKey key{type, 1, Day};
    const bool cash = Vouchers::IsCashVoucher(type);
    WorkTable table = workTable();
    table.clear();
    Vouchers::SaveRequest request;
    request.header = key;
    if (modify) {
        // For modify, a stored voucher is written first: Beta's line, plus a cash row for a cash
        // voucher or an Alpha debit for a JV.
        InsertVoucherLine(key, {QStringLiteral("14-10-002"), Beta, m("10"), cash ? Side::DR : Side::CR}, Clerk);
        if (cash)
            InsertCashRow(key, m("10"), Clerk);
        else
            InsertVoucherLine(key, {QStringLiteral("14-10-001"), Alpha, m("10")}, Clerk);
        // The stored voucher is loaded into the same work table, and request.stored records what
        // was loaded.
        request.stored = Vouchers::LoadForModify(table, key);
        QVERIFY(request.stored);
    }
    // The line under test: a debit of 10 on the given code, with a name that is not the account's.
    table.addLine(key, {code, QStringLiteral("ANY NAME"), m("10")});
    // A new JV gets Beta's credit of 10 to balance it.
    if (!cash && !modify)
        table.addLine(key, {QStringLiteral("14-10-002"), Beta, m("10"), Side::CR});
    // In a modified JV the stored pair already balances, so Alpha's credit of 10 balances the
    // added debit.
    if (!cash && modify)
        table.addLine(key, {QStringLiteral("14-10-001"), Alpha, m("10"), Side::CR});
    const int lines = table.lines().size();
    const int before = ledgerRows();
    const Vouchers::SaveResult result = Vouchers::SaveVoucher(table, request, Clerk);
    // RefusalText gives the window's wording, empty when the save goes through.
    QCOMPARE(Vouchers::RefusalText(result.refusal), message);
    if (message.isEmpty()) {
        // Rows were written; the test ends here.
        QVERIFY(ledgerRows() > before);
        return;
    }
    QCOMPARE(ledgerRows(), before);
    QCOMPARE(table.lines().size(), lines);
    table.clear();
}

// An account renamed on another workstation after its line was taken: the
// save refuses the old code rather than post to an account that is gone,
// and the focus goes to the account box.
void TstVoucher::accountRenamedBeforeTheSave()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    ScriptedSeams seams;
    frmJournalVoucher* w = enterVoucher(QStringLiteral("JV"));
    QVERIFY(w);
    w->mskDate->setMaskText(DayText);
    QVERIFY(addLine(w, {Alpha, "40", "DR"}));
    QVERIFY(addLine(w, {Beta, "40", "CR"}));
    // Alpha's code is changed directly after its line was taken, so the line still carries
    // 14-10-001, which no account has any more.
    db().exec(QStringLiteral("UPDATE tblPartyInfo SET PartyCode = '14-10-009' WHERE PartyCode = '14-10-001'"));
    const int before = ledgerRows();
    seams.clear();
    clickOk(w);
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Party Code not found, please select correct party name")});
    // The focus goes to the account box, where the user picks the account again.
    QCOMPARE(focusName(), QStringLiteral("cmbPartyName"));
    QCOMPARE(ledgerRows(), before);
    QCOMPARE(workTable().lines().size(), 2);
    QCOMPARE(frmJournalVoucher::SavedVoucher, VoucherKey{});
}

QTEST_MAIN(TstVoucher)
#include "tst_voucher.moc"
