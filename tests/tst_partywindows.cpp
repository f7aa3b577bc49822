// The debit- and credit-list frames, the party-position windows and the
// ledger of all accounts, driven as a user does, on both engines: the four
// PARTY POSITION items against the visible buttons; the list items leaving
// their frame alone visible; the lists' dates following their options and
// the cancel buttons' asymmetry; what each option and button prints and
// writes; the order of the checks (dates before codes in the positions,
// codes before dates in the ledger of all accounts, whose Click has texts
// of its own); a position's start after its end refused; the years a date
// box takes; the presets.

#include "app/frmMDIKorvant.h"
#include "core/data/Clock.h"
#include "core/data/DateRules.h"
#include "core/data/DbConnection.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/report/ReportLaunch.h"
#include "core/viewer/frmViewReport.h"
#include "reports/LedgerReportTexts.h"
#include "reports/PartyCodeRange.h"
#include "reports/frmPartyLedgerAll.h"
#include "reports/frmPartyPosition.h"
#include "reports/frmProfitAndLoss.h"
#include "support/FinancialFixture.h"
#include "support/GuiSupport.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace T = LedgerReportTexts;
using TestSupport::focusName;

namespace {

// Each test function runs once per engine row that initTestCase_data adds, because Qt Test repeats
// every test for each global data row. init puts the run state back to a fixed day, 14 March 2026,
// with the year opened on 1 January 2026, and points the clock at that day, so presets and date
// checks give the same text on every run. cleanup closes the report viewers, unloads the four
// report windows and the main window, flushes deferred deletes and hands the clock an empty date.
// The tests drive the windows through menu items, Open* calls and real mouse and key clicks, with
// a ScriptedSeams object catching the messages they raise. What a print leaves behind is read back
// from the single viewer it opens, from the report source inside that viewer, and from the
// parameter row that parameterRow reads from tblQVClientInfo.
QStringList parameterRow()
{
    // Only the first row returned is read. The tests compare the whole list before and after a
    // click, so an unchanged list means the click wrote nothing.
    const QSqlRecord r = DbConnection::shared().rows(QStringLiteral(
        "SELECT SDate, EDate, PartyCode, PartyCode1, PartyName, VoucherType, CareOf FROM tblQVClientInfo")).value(0);
    // The two stored dates are turned into the shown dd/mm/yyyy text so they compare directly with
    // what a user types. For example, the 1 January 2020 written by resetParameters reads back as
    // "01/01/2020".
    QStringList out{Dates::show(Dates::fromDb(r.value(0))), Dates::show(Dates::fromDb(r.value(1)))};
    // Columns 2 to 6 are PartyCode, PartyCode1, PartyName, VoucherType and CareOf, kept as text,
    // which gives seven entries in all.
    for (int i = 2; i < 7; ++i)
        out << r.value(i).toString();
    return out;
}

// Adds one closing-date row, 31 December 2025. The tests that open windows through the main menu
// call this first.
void setClosingDate()
{
    DbConnection::shared().exec(QStringLiteral("INSERT INTO tblClosingDate (ClosingDate) VALUES (?)"),
                                {Dates::toDb(QDate(2025, 12, 31))});
}

// Writes a known row: dates of 1 and 2 January 2020, codes OLD and OLD1, and NAME, CP and CARE. A
// later print's changes show against it, and buttonsPrintWhatTheyShould expects NAME, CP and CARE
// to survive every print.
void resetParameters()
{
    WriteReportParams({QDate(2020, 1, 1), QDate(2020, 1, 2), QStringLiteral("OLD"), QStringLiteral("OLD1"),
                       QStringLiteral("NAME"), QStringLiteral("CP"), QStringLiteral("CARE")},
                      DbConnection::shared());
}

// Asks for instance() only when exists() is true, so unloading never creates a window. The posted
// DeferredDelete events are then sent at once, so the deletion is done before the next test
// starts.
template <class W>
void unload()
{
    if (W::exists())
        W::instance()->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Only warns on a timeout, so the test carries on and fails at its own checks. It returns the same
// pointer so it can wrap an instance() call.
template <class W>
W* settle(W* w)
{
    if (!QTest::qWaitForWindowActive(w))
        qWarning("the window did not become active");
    return w;
}

// Clicks an option on its caption, as a user does.
void choose(QRadioButton* o)
{
    // Clicks at x = 8, half-way down the button, inside its own area. The button's clicked
    // handling then runs as for a real click, which setChecked would not trigger.
    QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(8, o->height() / 2));
}

// Returns null when no viewer or more than one is open. A QVERIFY on the result therefore also
// catches a print that opened two viewers.
frmViewReport* onlyViewer()
{
    const QList<frmViewReport*> v = TestSupport::openViewers();
    return v.size() == 1 ? v.first() : nullptr;
}

// The user name and type are set before instance() is first taken. The window is then shown so
// that menu items can be run on it.
frmMDIKorvant* mainWindow()
{
    rt().CurrentUserName = QStringLiteral("ADMIN");
    rt().CurrentUserType = QStringLiteral("ADMINISTRATOR");
    frmMDIKorvant* main = frmMDIKorvant::instance();
    main->show();
    return main;
}

} // namespace

// initTestCase_data, init and cleanup are the Qt Test hooks. Every other private slot is a test,
// paired with a _data slot where it has one, and each runs once per engine row.
class TstPartyWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void init()
    {
        // reset() comes first so that the dates and zoom set after it are not wiped out. TodayDate
        // and the Clock both get 14 March 2026, the text that presets expects in the to-date and
        // single-date boxes.
        rt().reset();
        rt().TodayDate = QDate(2026, 3, 14);
        // presets overrides this with 1 July 2025 to see that value reach the position window's
        // from-date.
        rt().FirstOpenDate = QDate(2026, 1, 1);
        rt().ReportZoom = 100;
        Clock::setToday(QDate(2026, 3, 14));
    }
    void cleanup()
    {
        // Viewers close before the windows unload. The main window is unloaded through its own
        // static unload, and the final flush deletes everything queued.
        TestSupport::closeViewers();
        unload<frmProfitAndLoss>();
        unload<frmPartyPosition>();
        unload<frmPartyPositionSingleDate>();
        unload<frmPartyLedgerAll>();
        if (frmMDIKorvant::exists())
            frmMDIKorvant::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Clock::setToday({});
    }

    void partyPositionItemsShowTheirButton();
    void listItemsShowTheirFrame();
    void listDatesAndCancels();
    void listOptionsPrintTheirReports_data();
    void listOptionsPrintTheirReports();
    void checksInTheirOrder_data();
    void checksInTheirOrder();
    void ledgerClickHasItsOwnTexts();
    void buttonsPrintWhatTheyShould();
    void presets();
};

// Runs each PARTY POSITION menu item in turn without closing the windows between items. Each item
// therefore has to set which button shows, even on a window that is already open in the other
// mode.
void TstPartyWindows::partyPositionItemsShowTheirButton()
{
    KORVANT_OPEN_SHARED(tmp);
    setClosingDate();
    ScriptedSeams seams;
    frmMDIKorvant* main = mainWindow();
    // Each item in turn, windows left open: exactly the chosen button is visible.
    struct Step {
        const char* item;
        bool singleDate;
        bool byName;
    };
    // The account-wise and single-date name-wise items come again after the other mode of their
    // window. For example, step five reopens frmPartyPosition by code after step two showed it by
    // name.
    const QList<Step> steps{{"mnuPPartyPositionAccountWise", false, false},
                            {"mnuPPartyPositionNameWise", false, true},
                            {"mnuPPartyPositionSingleDateNameWise", true, true},
                            {"mnuPPartyPositionSingleDateAccountWise", true, false},
                            {"mnuPPartyPositionAccountWise", false, false},
                            {"mnuPPartyPositionSingleDateNameWise", true, true}};
    for (const Step& s : steps) {
        main->runItem(QString::fromLatin1(s.item));
        QPushButton *code, *name;
        if (s.singleDate) {
            frmPartyPositionSingleDate* w = settle(frmPartyPositionSingleDate::instance());
            code = w->cmdPartyPositionAccountWise;
            name = w->cmdPartyPositionNameWise;
            // The two buttons sit at the same place, so only their visibility tells the two modes
            // apart.
            QCOMPARE(name->geometry(), code->geometry());
        } else {
            frmPartyPosition* w = settle(frmPartyPosition::instance());
            QCOMPARE(w->lblPartyPosition->text(), QStringLiteral("PARTY POSITION"));
            code = w->cmdPartyPositionAccountWise;
            name = w->cmdPartyPositionNameWise;
            QCOMPARE(name->geometry(), code->geometry());
        }
        // For the third step, single date by name, byName is true, so the name button must show
        // and the code button must be hidden.
        QCOMPARE(code->isVisible(), !s.byName);
        QCOMPARE(name->isVisible(), s.byName);
    }
}

// One frmProfitAndLoss instance holds three outer frames: profit and loss, debit list and credit
// list. Each item must show its own frame and hide the other two on that same instance.
void TstPartyWindows::listItemsShowTheirFrame()
{
    KORVANT_OPEN_SHARED(tmp);
    setClosingDate();
    ScriptedSeams seams;
    frmMDIKorvant* main = mainWindow();
    main->runItem(QStringLiteral("mnuPPProfitAndLoss"));
    frmProfitAndLoss* w = settle(frmProfitAndLoss::instance());
    QVERIFY(w->frOuterProfitAndLoss->isVisible());
    // DEBIT LIST after PROFIT AND LOSS: its frame alone.
    main->runItem(QStringLiteral("mnuDebitList"));
    QVERIFY(w->frOuterDebitList->isVisible());
    QVERIFY(!w->frOuterProfitAndLoss->isVisible() && !w->frOuterCreditList->isVisible());
    // The shortcut labels run the same items.
    main->lblCreditList_Click();
    QVERIFY(w->frOuterCreditList->isVisible());
    QVERIFY(!w->frOuterProfitAndLoss->isVisible() && !w->frOuterDebitList->isVisible());
    main->lblDebitList_Click();
    QVERIFY(w->frOuterDebitList->isVisible() && !w->frOuterCreditList->isVisible());
    // The title stays PROFIT & LOSS whichever frame shows.
    QCOMPARE(w->windowTitle(), QStringLiteral("PROFIT & LOSS"));
    // The options and their tab order, the dates unpreset.
    QVERIFY(w->optReceivableCustomers->isChecked() && w->optPayableAirlines->isChecked());
    QCOMPARE(w->optAllReceivableCareOf->text(), QStringLiteral("ALL RECEIVABLE CARE OF"));
    QCOMPARE(w->optAllPayableCareOf->text(), QStringLiteral("ALL PAYABLE WITH CARE OF"));
    QCOMPARE(w->mskDateFromDebitList->Text(), QStringLiteral("__/__/____"));
    QCOMPARE(w->mskDateToCreditList->Text(), QStringLiteral("__/__/____"));
    // Return in the debit list's to-date moves focus to its print button. QTRY_COMPARE retries
    // because the focus change may only land after the event loop runs.
    w->mskDateToDebitList->setFocus();
    QTest::keyClick(w->mskDateToDebitList, Qt::Key_Return);
    QTRY_COMPARE(focusName(), QStringLiteral("cmdPrintDebitList"));
}

void TstPartyWindows::listDatesAndCancels()
{
    KORVANT_OPEN_SHARED(tmp);
    setClosingDate();
    ScriptedSeams seams;
    // OpenCreditList and OpenDebitList are called directly here, with no main window shown.
    OpenCreditList();
    frmProfitAndLoss* w = settle(frmProfitAndLoss::instance());
    // Enabled after a load, whatever option is chosen; then they follow the
    // last option clicked.
    QVERIFY(w->mskDateFromCreditList->isEnabled() && w->mskDateToDebitList->isEnabled());
    choose(w->optCreditListTwoDates);
    QVERIFY(w->mskDateFromCreditList->isEnabled() && w->mskDateToCreditList->isEnabled());
    // An option in the credit list sets only that list's boxes; the debit list's from-date stays
    // enabled.
    choose(w->optAllPayableCareOf);
    QVERIFY(!w->mskDateFromCreditList->isEnabled() && !w->mskDateToCreditList->isEnabled());
    QVERIFY(w->mskDateFromDebitList->isEnabled());
    OpenDebitList();
    choose(w->optAllReceivable);
    QVERIFY(!w->mskDateFromDebitList->isEnabled() && !w->mskDateToDebitList->isEnabled());
    choose(w->optDebitListTwoDates);
    QVERIFY(w->mskDateFromDebitList->isEnabled());

    // CANCEL of the debit list hides: what was typed and chosen stays, in both lists.
    w->mskDateFromDebitList->setMaskText(QStringLiteral("01/02/2026"));
    // cmdCancelDebit only hides the window. The instance survives, and OpenCreditList returns that
    // same object with the chosen option and the typed date still in place.
    QTest::mouseClick(w->cmdCancelDebit, Qt::LeftButton);
    QVERIFY(frmProfitAndLoss::exists() && !w->isVisible());
    OpenCreditList();
    QCOMPARE(frmProfitAndLoss::instance(), w);
    QVERIFY(w->optAllPayableCareOf->isChecked());
    QCOMPARE(w->mskDateFromDebitList->Text(), QStringLiteral("01/02/2026"));
    // CANCEL of the credit list unloads: the debit list opens as at first.
    QTest::mouseClick(w->cmdCancelCreditList, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frmProfitAndLoss::exists());
    OpenDebitList();
    w = settle(frmProfitAndLoss::instance());
    QVERIFY(w->optReceivableCustomers->isChecked());
    QCOMPARE(w->mskDateFromDebitList->Text(), QStringLiteral("__/__/____"));
    // The fresh debit list has its dates enabled again, even with a non-date option checked.
    QVERIFY(w->mskDateFromDebitList->isEnabled());
}

// One row per option. Each row gives the list, the option's object name, the report definition
// expected in the viewer, its caption, the Title text, the record selection formula, and whether
// the option prints a two-date period.
void TstPartyWindows::listOptionsPrintTheirReports_data()
{
    QTest::addColumn<bool>("credit");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("definition");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");     // empty: no title text
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("period");       // the dates written and printed as typed
    const QString code = QStringLiteral("{TrialBalanceUptoDate.PartyCode}");
    const QString balance = QStringLiteral("{TrialBalanceUptoDate.PartyBalance}");
    // For example, range("14-00-000", "14-99-999") gives "{TrialBalanceUptoDate.PartyCode} >=
    // '14-00-000' and {TrialBalanceUptoDate.PartyCode} <= '14-99-999'".
    auto range = [code](const char* a, const char* b) {
        return QStringLiteral("%1 >= '%2' and %1 <= '%3'").arg(code, QLatin1String(a), QLatin1String(b));
    };
    QTest::newRow("payable airlines") << true << "optPayableAirlines" << "crTrialBalanceUptoDate"
        << "AIRLINES / AGENTS PAYABLE UPTO DATE" << "AIRLINES / AGENTS PAYABLE UPTO DATE"
        << range("14-00-000", "14-99-999") << false;
    // The all payable and all receivable rows share the 14 to 19 range and differ only in the
    // balance sign: <= 0 for payable, >= 0 for receivable.
    QTest::newRow("all payable") << true << "optAllPayable" << "crTrialBalanceUptoDate" << "ALL PAYABLE UPTO DATE"
        << "ALL PAYABLE UPTO DATE" << range("14-00-000", "19-99-999") + QStringLiteral(" and ") + balance + QStringLiteral(" <= 0")
        << false;
    // The care-of options print other definitions with an empty formula. For the two-date list
    // rows the Title check is skipped.
    QTest::newRow("all payable care of") << true << "optAllPayableCareOf" << "crPayableUptoDate"
        << "ALL PAYABLE UPTO DATE" << "ALL PAYABLE UPTO DATE" << "" << false;
    QTest::newRow("credit list") << true << "optCreditListTwoDates" << "crCreditList" << "CREDIT LIST" << "" << "" << true;
    QTest::newRow("receivable customers") << false << "optReceivableCustomers" << "crTrialBalanceUptoDate"
        << "CUSTOMERS RECEIVABLE UPTO DATE" << "CUSTOMERS RECEIVABLE UPTO DATE" << range("17-00-000", "18-99-999") << false;
    QTest::newRow("all receivable") << false << "optAllReceivable" << "crTrialBalanceUptoDate"
        << "ALL RECEIVABLE UPTO DATE" << "ALL RECEIVABLE UPTO DATE"
        << range("14-00-000", "19-99-999") + QStringLiteral(" and ") + balance + QStringLiteral(" >= 0") << false;
    QTest::newRow("all receivable care of") << false << "optAllReceivableCareOf" << "crReceivableUptoDate"
        << "ALL RECEIVABLE UPTO DATE" << "ALL RECEIVABLE UPTO DATE" << "" << false;
    QTest::newRow("debit list") << false << "optDebitListTwoDates" << "crDebitList" << "DEBIT LIST" << "" << "" << true;
}

void TstPartyWindows::listOptionsPrintTheirReports()
{
    QFETCH(bool, credit);
    QFETCH(QString, option);
    QFETCH(QString, definition);
    QFETCH(QString, caption);
    QFETCH(QString, title);
    QFETCH(QString, formula);
    QFETCH(bool, period);
    KORVANT_OPEN_SHARED(tmp);
    FinancialFixture::fixture(DbConnection::shared());
    resetParameters();
    const QStringList before = parameterRow();
    // credit picks the list: which Open call runs, and which date boxes and print button are used.
    credit ? OpenCreditList() : OpenDebitList();
    frmProfitAndLoss* w = settle(frmProfitAndLoss::instance());
    auto* opt = w->findChild<QRadioButton*>(option);
    QVERIFY(opt);
    choose(opt);
    MaskBox* from = credit ? w->mskDateFromCreditList : w->mskDateFromDebitList;
    MaskBox* to = credit ? w->mskDateToCreditList : w->mskDateToDebitList;
    QPushButton* print = credit ? w->cmdPrintCreditList : w->cmdPrintDebitList;
    ScriptedSeams seams;
    // Two-date options are first tried with empty boxes. Neither refused click may open a viewer
    // or change the parameter row.
    if (period) {
        // A missing from-date, then a missing to-date, stop the print.
        QTest::mouseClick(print, Qt::LeftButton);
        QCOMPARE(seams.texts(), QStringList{QStringLiteral("Date is missing, please enter proper date")});
        QCOMPARE(focusName(), from->objectName());
        from->setMaskText(QStringLiteral("15/01/2026"));
        QTest::mouseClick(print, Qt::LeftButton);
        // With only the from-date typed, focus moves to the to-date. The messages are cleared
        // after this so the final print starts with none.
        QCOMPARE(focusName(), to->objectName());
        QVERIFY(TestSupport::openViewers().isEmpty());
        QCOMPARE(parameterRow(), before);
        seams.clear();
        to->setMaskText(QStringLiteral("20/02/2026"));
    }
    // Empty date boxes stop no other option.
    QTest::mouseClick(print, Qt::LeftButton);
    QVERIFY2(seams.shown.isEmpty(), qPrintable(seams.last()));
    frmViewReport* v = onlyViewer();
    QVERIFY(v);
    QCOMPARE(v->windowTitle(), caption);
    // reportSource is the report object the viewer shows; its name, formula and text objects are
    // read from it.
    const Report* r = v->crViewer->reportSource();
    QCOMPARE(r->name(), definition);
    QCOMPARE(r->RecordSelectionFormula(), formula);
    if (!title.isEmpty())
        QCOMPARE(r->textObject(T::Title), title);
    // Nothing of the ledger summary is bound from here.
    for (const QString& sub : r->subreportNames())
        QVERIFY(!r->subreport(sub)->hasData());
    // Only the two-date options change the row, and only its first two entries, to 15/01/2026 and
    // 20/02/2026. The codes, name, type and care-of stay as resetParameters wrote them.
    QStringList expected = before;
    if (period) {
        expected[0] = QStringLiteral("15/01/2026");
        expected[1] = QStringLiteral("20/02/2026");
        QCOMPARE(r->textObject(T::DateFrom), QStringLiteral("15/01/2026"));
        QCOMPARE(r->textObject(T::DateTo), QStringLiteral("20/02/2026"));
    }
    QCOMPARE(parameterRow(), expected);
    // After a print the button stays enabled and keeps the focus.
    QVERIFY(print->isEnabled());
    QCOMPARE(focusName(), print->objectName());
}

// window picks one of four setups. The single-date window has one box, fed from dateFrom, so
// dateTo goes unused for it. An empty message means the click must print, and focus then names the
// widget that holds focus afterwards.
void TstPartyWindows::checksInTheirOrder_data()
{
    QTest::addColumn<QString>("window");     // position (by code), by name, single, ledger
    QTest::addColumn<QString>("codeFrom");
    QTest::addColumn<QString>("codeTo");
    QTest::addColumn<QString>("dateFrom");   // the single date's box too
    QTest::addColumn<QString>("dateTo");
    QTest::addColumn<QString>("message");    // empty: printed
    QTest::addColumn<QString>("focus");
    // none is the empty code mask of two, two and three digits; noDate is the empty dd/mm/yyyy
    // mask.
    const QString none = QStringLiteral("__-__-___");
    const QString noDate = QStringLiteral("__/__/____");
    const QString start = QStringLiteral("Starting code is missing, please enter proper code"), end = QStringLiteral("Ending code is missing, please enter proper code");
    // The positions check their dates first, then the codes.
    QTest::newRow("position, all empty") << "position" << none << none << noDate << noDate << QStringLiteral("Date is missing, please enter proper date") << "mskDateFrom";
    QTest::newRow("position, codes empty") << "position" << none << none << "01/01/2026" << "31/03/2026" << start << "mskCodeFrom";
    // A partly typed from-code, 14-__-___, passes the starting-code check, so the empty to-code is
    // the one refused.
    QTest::newRow("position, code to empty") << "position" << "14-__-___" << none << "01/01/2026" << "31/03/2026" << end << "mskCodeTo";
    // With both codes full, a to-date whose last year digit is missing counts as missing, not as
    // wrong.
    QTest::newRow("position, to missing") << "position" << "14-00-000" << "19-99-999" << "01/01/2026" << "31/03/202_" << QStringLiteral("Date is missing, please enter proper date") << "mskDateTo";
    QTest::newRow("single, date empty") << "single" << none << none << noDate << "" << QStringLiteral("Date is missing, please enter proper date") << "mskDate";
    // The date passes and the to-code is full, so the empty from-code brings the starting-code
    // message.
    QTest::newRow("single, codes empty") << "single" << none << "19-99-999" << "31/03/2026" << "" << start << "mskCodeFrom";
    // The ledger of all accounts checks its codes first, then the dates.
    QTest::newRow("ledger, all empty") << "ledger" << none << none << noDate << noDate << start << "mskCodeFrom";
    QTest::newRow("ledger, code to empty") << "ledger" << "14-00-000" << none << noDate << noDate << end << "mskCodeTo";
    QTest::newRow("ledger, dates empty") << "ledger" << "14-00-000" << "19-99-999" << noDate << noDate << QStringLiteral("Date is missing, please enter proper date") << "mskDateFrom";
    // Years: three digits and 1799 refused, 1800 and 9999 taken.
    QTest::newRow("year of three digits") << "position" << "14-00-000" << "19-99-999" << "01/01/999_" << "31/03/2026" << QStringLiteral("Date is missing, please enter proper date") << "mskDateFrom";
    QTest::newRow("year 1799") << "single" << "14-00-000" << "19-99-999" << "31/12/1799" << "" << QStringLiteral("Wrong date, please enter correct date") << "mskDate";
    // After the ledger prints, focus ends on mskCodeFrom, whereas the position windows keep it on
    // their button.
    QTest::newRow("year 1800") << "ledger" << "14-00-000" << "19-99-999" << "01/01/1800" << "31/03/2026" << "" << "mskCodeFrom";
    QTest::newRow("year 9999") << "position" << "14-00-000" << "19-99-999" << "01/01/2026" << "31/12/9999" << "" << "cmdPartyPositionAccountWise";
    // The single-date window accepts partly typed codes at both ends.
    QTest::newRow("single, partly typed codes") << "single" << "17-__-___" << "19-__-___" << "31/12/9999" << "" << "" << "cmdPartyPositionAccountWise";
    // A start after the end is refused with the dates, before the codes, in
    // either order of the report; a period of one day is printed.
    const QString startAfterEnd = QStringLiteral("Starting date is greater than ending date, please enter proper date");
    QTest::newRow("position, start a day after the end") << "position" << "14-00-000" << "19-99-999" << "01/04/2026" << "31/03/2026" << startAfterEnd << "mskDateFrom";
    QTest::newRow("position, start a year after the end") << "position" << "14-00-000" << "19-99-999" << "31/03/2027" << "31/03/2026" << startAfterEnd << "mskDateFrom";
    // The codes are empty here, yet the order message comes first, because the dates are checked
    // before the codes.
    QTest::newRow("position, start after the end, codes empty") << "position" << none << none << "15/02/2026" << "14/02/2026" << startAfterEnd << "mskDateFrom";
    // A missing from-date is reported before the two dates are compared.
    QTest::newRow("position, start missing, end before it") << "position" << "14-00-000" << "19-99-999" << "01/04/202_" << "31/03/2026" << QStringLiteral("Date is missing, please enter proper date") << "mskDateFrom";
    // 31/02/2026 does not exist, so the to-date is refused as wrong, with focus on it, before any
    // comparison.
    QTest::newRow("position, start after a wrong end") << "position" << "14-00-000" << "19-99-999" << "01/04/2026" << "31/02/2026" << QStringLiteral("Wrong date, please enter correct date") << "mskDateTo";
    // Equal start and end print, so only a start strictly after the end is refused.
    QTest::newRow("position, one day") << "position" << "14-00-000" << "19-99-999" << "31/03/2026" << "31/03/2026" << "" << "cmdPartyPositionAccountWise";
    QTest::newRow("by name, start after the end") << "by name" << "14-00-000" << "19-99-999" << "01/04/2026" << "31/03/2026" << startAfterEnd << "mskDateFrom";
    QTest::newRow("by name, one day") << "by name" << "14-00-000" << "19-99-999" << "31/03/2026" << "31/03/2026" << "" << "cmdPartyPositionNameWise";
}

void TstPartyWindows::checksInTheirOrder()
{
    QFETCH(QString, window);
    QFETCH(QString, codeFrom);
    QFETCH(QString, codeTo);
    QFETCH(QString, dateFrom);
    QFETCH(QString, dateTo);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    KORVANT_OPEN_SHARED(tmp);
    FinancialFixture::fixture(DbConnection::shared());
    resetParameters();
    const QStringList before = parameterRow();
    QPushButton* button;
    if (window == QLatin1String("position") || window == QLatin1String("by name")) {
        const bool byName = window == QLatin1String("by name");
        OpenPartyPosition(byName);
        frmPartyPosition* w = settle(frmPartyPosition::instance());
        w->mskCodeFrom->setMaskText(codeFrom);
        w->mskCodeTo->setMaskText(codeTo);
        w->mskDateFrom->setMaskText(dateFrom);
        w->mskDateTo->setMaskText(dateTo);
        button = byName ? w->cmdPartyPositionNameWise : w->cmdPartyPositionAccountWise;
    } else if (window == QLatin1String("single")) {
        // false opens the single-date window in its account-wise mode.
        OpenPartyPositionSingleDate(false);
        frmPartyPositionSingleDate* w = settle(frmPartyPositionSingleDate::instance());
        w->mskCodeFrom->setMaskText(codeFrom);
        w->mskCodeTo->setMaskText(codeTo);
        w->mskDate->setMaskText(dateFrom);
        button = w->cmdPartyPositionAccountWise;
    } else {
        OpenPartyLedgerAll();
        frmPartyLedgerAll* w = settle(frmPartyLedgerAll::instance());
        w->mskCodeFrom->setMaskText(codeFrom);
        w->mskCodeTo->setMaskText(codeTo);
        w->mskDateFrom->setMaskText(dateFrom);
        w->mskDateTo->setMaskText(dateTo);
        button = w->cmdPartyLedgerAll;
    }
    ScriptedSeams seams;
    // Pressed with the mouse, and by Enter.
    for (bool enter : {false, true}) {
        seams.clear();
        TestSupport::closeViewers();
        if (enter) {
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Return);
        } else {
            QTest::mouseClick(button, Qt::LeftButton);
        }
        if (message.isEmpty()) {
            QVERIFY2(seams.shown.isEmpty(), qPrintable(seams.last()));
            QVERIFY(onlyViewer());
            QVERIFY(parameterRow() != before);
        } else {
            QCOMPARE(seams.texts(), QStringList{message});
            // A refusal is exactly one message, of kind critical. No viewer opens and the row
            // stays as it was.
            QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
            QVERIFY(TestSupport::openViewers().isEmpty());
            QCOMPARE(parameterRow(), before);
        }
        QCOMPARE(focusName(), focus);
        QVERIFY(button->isEnabled());
    }
}

// Calls cmdPartyLedgerAll_Click directly, not through a click. Its messages end in "enter starting
// code" and "enter ending code", unlike the "enter proper code" texts that checksInTheirOrder gets
// from clicking the same button.
void TstPartyWindows::ledgerClickHasItsOwnTexts()
{
    KORVANT_OPEN_SHARED(tmp);
    OpenPartyLedgerAll();
    frmPartyLedgerAll* w = settle(frmPartyLedgerAll::instance());
    ScriptedSeams seams;
    w->cmdPartyLedgerAll_Click();
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Starting code is missing, please enter starting code")});
    QCOMPARE(focusName(), QStringLiteral("mskCodeFrom"));
    w->mskCodeFrom->setMaskText(QStringLiteral("14-00-000"));
    seams.clear();
    w->cmdPartyLedgerAll_Click();
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Ending code is missing, please enter ending code")});
    QCOMPARE(focusName(), QStringLiteral("mskCodeTo"));
    QVERIFY(TestSupport::openViewers().isEmpty());
    // Comparing the PartyLedgerAllText constants as well means that changing either text shows up
    // here.
    QCOMPARE(PartyLedgerAllText::StartingMissing, QStringLiteral("Starting code is missing, please enter starting code"));
    QCOMPARE(PartyLedgerAllText::EndingMissing, QStringLiteral("Ending code is missing, please enter ending code"));
}

// Five prints use the same codes, 14-__-___ to 19-99-999, one from each window and mode.
void TstPartyWindows::buttonsPrintWhatTheyShould()
{
    KORVANT_OPEN_SHARED(tmp);
    FinancialFixture::fixture(DbConnection::shared());
    ScriptedSeams seams;
    struct Case {
        QString window;
        bool byName;
        QString caption, definition;
        QStringList row;      // the parameter row after the print
        QStringList texts;    // the date texts printed; empty: none set
        QString focus;
    };
    // The position windows write both typed dates. The single-date windows write only the end date
    // and leave the start that resetParameters wrote, 01/01/2020. Of these cases, only the by-code
    // position and the ledger set the DateFrom and DateTo texts.
    const QList<Case> cases{
        {"position", false, "PARTY POSITION BY CODE", "crPartyPosition",
         {"15/01/2026", "20/02/2026", "14-__-___", "19-99-999", "NAME", "CP", "CARE"}, {"15/01/2026", "20/02/2026"},
         "cmdPartyPositionAccountWise"},
        {"position", true, "PARTY POSITION BY NAME", "crPartyPositionByName",
         {"15/01/2026", "20/02/2026", "14-__-___", "19-99-999", "NAME", "CP", "CARE"}, {}, "cmdPartyPositionNameWise"},
        {"single", false, "PARTY POSITION ACCOUNT WISE", "crPartyPositionSingleDate",
         {"01/01/2020", "20/02/2026", "14-__-___", "19-99-999", "NAME", "CP", "CARE"}, {}, "cmdPartyPositionAccountWise"},
        {"single", true, "PARTY POSITION BY NAME", "crPartyPositionSingleDateByName",
         {"01/01/2020", "20/02/2026", "14-__-___", "19-99-999", "NAME", "CP", "CARE"}, {}, "cmdPartyPositionNameWise"},
        {"ledger", false, "ALL ACCOUNTS LEDGER", "crLedgerOfAccountAll",
         {"15/01/2026", "20/02/2026", "14-__-___", "19-99-999", "NAME", "CP", "CARE"}, {"15/01/2026", "20/02/2026"},
         "mskCodeFrom"},
    };
    for (const Case& c : cases) {
        resetParameters();
        TestSupport::closeViewers();
        QPushButton* button;
        // The from-code is left partly typed, so the row shows that it is stored as the mask text
        // with its underscores.
        auto fill = [](MaskBox* a, MaskBox* b) {
            a->setMaskText(QStringLiteral("14-__-___"));
            b->setMaskText(QStringLiteral("19-99-999"));
        };
        if (c.window == QLatin1String("position")) {
            OpenPartyPosition(c.byName);
            frmPartyPosition* w = settle(frmPartyPosition::instance());
            fill(w->mskCodeFrom, w->mskCodeTo);
            w->mskDateFrom->setMaskText(QStringLiteral("15/01/2026"));
            w->mskDateTo->setMaskText(QStringLiteral("20/02/2026"));
            button = c.byName ? w->cmdPartyPositionNameWise : w->cmdPartyPositionAccountWise;
        } else if (c.window == QLatin1String("single")) {
            OpenPartyPositionSingleDate(c.byName);
            frmPartyPositionSingleDate* w = settle(frmPartyPositionSingleDate::instance());
            fill(w->mskCodeFrom, w->mskCodeTo);
            w->mskDate->setMaskText(QStringLiteral("20/02/2026"));
            button = c.byName ? w->cmdPartyPositionNameWise : w->cmdPartyPositionAccountWise;
        } else {
            OpenPartyLedgerAll();
            frmPartyLedgerAll* w = settle(frmPartyLedgerAll::instance());
            fill(w->mskCodeFrom, w->mskCodeTo);
            w->mskDateFrom->setMaskText(QStringLiteral("15/01/2026"));
            w->mskDateTo->setMaskText(QStringLiteral("20/02/2026"));
            button = w->cmdPartyLedgerAll;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY2(seams.shown.isEmpty(), qPrintable(seams.last()));
        frmViewReport* v = onlyViewer();
        QVERIFY2(v, qPrintable(c.definition));
        QCOMPARE(v->windowTitle(), c.caption);
        const Report* r = v->crViewer->reportSource();
        QCOMPARE(r->name(), c.definition);
        // None of these five reports carries a record selection formula.
        QVERIFY(r->RecordSelectionFormula().isEmpty());
        QCOMPARE(parameterRow(), c.row);
        if (!c.texts.isEmpty()) {
            QCOMPARE(r->textObject(T::DateFrom), c.texts[0]);
            QCOMPARE(r->textObject(T::DateTo), c.texts[1]);
        } else {
            // Where no date texts are expected, the report may lack DateFrom or hold it empty.
            QVERIFY(!r->hasTextObject(T::DateFrom) || r->textObject(T::DateFrom).isEmpty());
        }
        // The rendered pages must contain a party name with an apostrophe and an ampersand, so the
        // report was filled with rows.
        QVERIFY(v->crViewer->pages().text().contains(QStringLiteral("O'BRIEN & SONS")));
        QVERIFY(button->isEnabled());
        QCOMPARE(focusName(), c.focus);
        // The boxes keep what was typed.
        QCOMPARE(button->window()->findChild<MaskBox*>(QStringLiteral("mskCodeFrom"))->Text(), QStringLiteral("14-__-___"));
    }
}

void TstPartyWindows::presets()
{
    KORVANT_OPEN_SHARED(tmp);
    ScriptedSeams seams;
    // Set before the first OpenPartyPosition so the from-date preset takes it: 1 July 2025 shows
    // as 01/07/2025, while the to-date shows init's 14 March 2026.
    rt().FirstOpenDate = QDate(2025, 7, 1);
    OpenPartyPosition(false);
    frmPartyPosition* p = settle(frmPartyPosition::instance());
    QCOMPARE(p->mskDateFrom->Text(), QStringLiteral("01/07/2025"));
    QCOMPARE(p->mskDateTo->Text(), QStringLiteral("14/03/2026"));
    QCOMPARE(p->mskCodeFrom->Text(), QStringLiteral("__-__-___"));
    // Opened by name, the single-date window presets its one box to today.
    OpenPartyPositionSingleDate(true);
    frmPartyPositionSingleDate* s = settle(frmPartyPositionSingleDate::instance());
    QCOMPARE(s->mskDate->Text(), QStringLiteral("14/03/2026"));
    // The ledger presets nothing; its codes and dates show only their masks.
    OpenPartyLedgerAll();
    frmPartyLedgerAll* l = settle(frmPartyLedgerAll::instance());
    for (MaskBox* b : {l->mskCodeFrom, l->mskCodeTo})
        QCOMPARE(b->Text(), QStringLiteral("__-__-___"));
    for (MaskBox* b : {l->mskDateFrom, l->mskDateTo})
        QCOMPARE(b->Text(), QStringLiteral("__/__/____"));
    // The short caption and the title label carry different texts.
    QCOMPARE(l->ShortCaption, QStringLiteral("ALL PARTY LEDGER"));
    QCOMPARE(l->lblTitle->text(), QStringLiteral("PARTY LEDGER"));
    // CANCEL unloads: the next opening shows the presets again.
    p->mskDateFrom->setMaskText(QStringLiteral("05/05/2026"));
    p->mskCodeFrom->setMaskText(QStringLiteral("14-00-000"));
    // cmdCancel unloads frmPartyPosition. Reopening it, here by name, gives a new instance with
    // the presets back, not the typed 05/05/2026 and 14-00-000.
    QTest::mouseClick(p->cmdCancel, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frmPartyPosition::exists());
    OpenPartyPosition(true);
    p = settle(frmPartyPosition::instance());
    QCOMPARE(p->mskDateFrom->Text(), QStringLiteral("01/07/2025"));
    QCOMPARE(p->mskCodeFrom->Text(), QStringLiteral("__-__-___"));
    // l stays alive while p is cancelled and reopened, and its own cancel unloads it as well.
    l->mskCodeFrom->setMaskText(QStringLiteral("14-00-000"));
    QTest::mouseClick(l->cmdCancel, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frmPartyLedgerAll::exists());
}

QTEST_MAIN(TstPartyWindows)
#include "tst_partywindows.moc"
