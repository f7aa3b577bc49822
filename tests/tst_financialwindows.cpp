// The profit-and-loss, trial-balance and balance-sheet windows and the
// CASH AND BANKS > UPTO DATE item, driven as a user does, on both engines:
// the dates the profit and loss proposes; refused dates with the focus back
// in the box and the parameter row untouched; one table of what each
// option prints; CANCEL hiding or unloading; the trial balance's dates
// following its options; the code ranges of the sheets; a report that
// cannot be read leaving the button usable; the main window's items; every
// report window opening with the focus in its first box.

#include "app/frmMDIKorvant.h"
#include "core/data/Clock.h"
#include "core/data/DateRules.h"
#include "core/data/DbConnection.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/viewer/frmViewReport.h"
#include "reports/FinancialReportTexts.h"
#include "reports/LedgerReportTexts.h"
#include "reports/frmBalanceSheet.h"
#include "reports/frmCommissionReport.h"
#include "reports/frmComparisonReports.h"
#include "reports/frmPartyLedgerAll.h"
#include "reports/frmPartyPosition.h"
#include "reports/frmProfitAndLoss.h"
#include "reports/frmSubsidiaryLedger.h"
#include "reports/frmTrialBalance.h"
#include "support/GuiSupport.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

namespace T = LedgerReportTexts;
namespace F = FinancialReportTexts;
using TestSupport::focusName;

namespace {

// Makes sure the party exists in tblPartyInfo, named "ACCOUNT " plus the code, then adds one JV
// line to tblPartyBalance. The sign of units picks the side: 500 gives PartyDR 500 and PartyCR 0,
// while -500 gives PartyDR 0 and PartyCR 500. PartyBalance keeps the signed amount either way. The
// voucher number defaults to 1.
void post(const QString& code, const QDate& date, qint64 units, qint64 no = 1)
{
    DbConnection& db = DbConnection::shared();
    // The party row is inserted only when the code is not there yet, so several postings on one
    // code leave one party row.
    if (!db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyInfo WHERE PartyCode = ?"), {code}).toInt())
        db.exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES (?, ?)"),
                {code, QStringLiteral("ACCOUNT ") + code});
    const Money m = Money::fromUnits(units);
    // The DR and CR columns never both hold a value: the negative amount is negated before it goes
    // into PartyCR.
    db.exec(QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VoucherNo, VDate, PartyCode, PartyName, PartyDR, "
                           "PartyCR, PartyBalance, PartyDesc) VALUES ('JV', ?, ?, ?, ?, ?, ?, ?, 'LINE')"),
            {no, Dates::toDb(date), code, QStringLiteral("ACCOUNT ") + code, m.isNegative() ? 0 : m.toDb(),
             m.isNegative() ? (-m).toDb() : 0, m.toDb()});
}

// Deletes every row first, so the table holds at most one closing date. An invalid QDate leaves
// the table empty, which is how the tests reach the missing-closing-date case.
void setClosingDate(const QDate& d)
{
    DbConnection::shared().exec(QStringLiteral("DELETE FROM tblClosingDate"));
    if (d.isValid())
        DbConnection::shared().exec(QStringLiteral("INSERT INTO tblClosingDate (ClosingDate) VALUES (?)"),
                                    {Dates::toDb(d)});
}

// A few postings in March on income, expense, a party and the cash.
void fixture()
{
    // The closing date and all four postings are committed together. Each voucher nets to zero:
    // voucher 1 is 500 against -500 on 1 March, and voucher 2 is 200 against -200 on 31 March.
    DbTransaction tx(DbConnection::shared());
    // A closing date of 31/12/2025 makes the profit and loss propose 01/01/2026 as its first date,
    // and no message is shown on load.
    setClosingDate(QDate(2025, 12, 31));
    post(QStringLiteral("17-10-001"), QDate(2026, 3, 1), 500);
    post(QStringLiteral("20-10-012"), QDate(2026, 3, 1), -500);
    post(QStringLiteral("21-10-001"), QDate(2026, 3, 31), 200, 2);
    post(QStringLiteral("19-10-001"), QDate(2026, 3, 31), -200, 2);
    tx.commit();
}

// The parameter row as text.
QStringList parameterRow()
{
    // Only the first row of tblQVClientInfo is read; the result is compared before and after a
    // print to prove the print wrote nothing into it. The two dates are turned into shown text and
    // the other five columns into plain strings.
    const QSqlRecord r = DbConnection::shared().rows(QStringLiteral(
        "SELECT SDate, EDate, PartyCode, PartyCode1, PartyName, VoucherType, CareOf FROM tblQVClientInfo")).value(0);
    // Both dates go through Dates::fromDb and Dates::show, so the row compares as text such as
    // "01/01/2020".
    QStringList out{Dates::show(Dates::fromDb(r.value(0))), Dates::show(Dates::fromDb(r.value(1)))};
    for (int i = 2; i < 7; ++i)
        out << r.value(i).toString();
    return out;
}

// Unloads a report window only when its single instance exists. It then delivers the posted
// deferred deletes, so any deletion the unload posted has happened before exists() is next asked.
template <class W>
void unload()
{
    if (W::exists())
        W::instance()->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Waits for the window to become active and only warns on a timeout; the window is returned either
// way, so the test goes on and fails on its own checks instead.
template <class W>
W* settle(W* w)
{
    if (!QTest::qWaitForWindowActive(w))
        qWarning("the window did not become active");
    return w;
}

// Each open helper calls the application's open function, then returns the window's single
// instance once it is active.
frmProfitAndLoss* openProfitAndLoss()
{
    OpenProfitAndLoss();
    return settle(frmProfitAndLoss::instance());
}

frmTrialBalance* openTrialBalance()
{
    OpenTrialBalance();
    return settle(frmTrialBalance::instance());
}

frmBalanceSheet* openBalanceSheet()
{
    OpenBalanceSheet();
    return settle(frmBalanceSheet::instance());
}

// An option's caption as shown ("&&" is the ampersand).
QString shown(const QRadioButton* o)
{
    return o->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// Returns the report only when exactly one viewer is open, so a QVERIFY on the result fails both
// when nothing printed and when more than one viewer came up.
const Report* onlyReport()
{
    const QList<frmViewReport*> v = TestSupport::openViewers();
    return v.size() == 1 ? v.first()->crViewer->reportSource() : nullptr;
}

} // namespace

// Runs the tests on each engine. Before every test the runtime state and today are reset; after
// every test the viewers are closed and the three financial windows unloaded, so a window's
// option, dates or frames never carry over between tests.
class TstFinancialWindows : public QObject {
    Q_OBJECT
private slots:
    // The engine rows are global data, so Qt runs every test function once per engine.
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void init()
    {
        // Today is fixed at 5 January 2026 on both the runtime state and the Clock, so proposed
        // dates are known values.
        rt().reset();
        rt().TodayDate = QDate(2026, 1, 5);
        rt().ReportZoom = 100;
        Clock::setToday(QDate(2026, 1, 5));
    }
    // Clearing the Clock with an empty QDate lets it return the real today again.
    void cleanup()
    {
        TestSupport::closeViewers();
        unload<frmProfitAndLoss>();
        unload<frmTrialBalance>();
        unload<frmBalanceSheet>();
        // Only the three financial windows are unloaded here; tests that open the main window or
        // other report windows unload those themselves.
        Clock::setToday({});
    }

    void profitAndLossOpensOnItsFrame();
    void profitAndLossProposesItsDates_data();
    void profitAndLossProposesItsDates();
    void refusedDatesPrintNothing_data();
    void refusedDatesPrintNothing();
    void eachOptionPrintsItsReport_data();
    void eachOptionPrintsItsReport();
    void cancelHidesOrUnloads();
    void trialBalanceDatesFollowTheOptions();
    void clickOnTheChosenOptionSetsTheDates_data();
    void clickOnTheChosenOptionSetsTheDates();
    void sheetsKeepToTheirCodes_data();
    void sheetsKeepToTheirCodes();
    void unreadableReportLeavesTheButtonUsable_data();
    void unreadableReportLeavesTheButtonUsable();
    void mainWindowItems();
    void reportWindowsOpenInTheirFirstBox();
};

void TstFinancialWindows::profitAndLossOpensOnItsFrame()
{
    // Every test opens the shared database through this macro before it touches
    // DbConnection::shared().
    KORVANT_OPEN_SHARED(tmp);
    fixture();
    frmProfitAndLoss* w = openProfitAndLoss();
    QCOMPARE(w->windowTitle(), QStringLiteral("PROFIT & LOSS"));
    QCOMPARE(w->lblProfitAndLoss->text(), QStringLiteral("PROFIT/LOSS"));
    QCOMPARE(w->lblCreditList->text(), QStringLiteral("CREDIT LIST"));
    QCOMPARE(w->lblDebitList->text(), QStringLiteral("DEBIT LIST"));
    // On the first load only the profit-and-loss frame shows; the debit- and credit-list frames
    // are hidden.
    QVERIFY(w->frOuterProfitAndLoss->isVisible());
    QVERIFY(!w->frOuterDebitList->isVisible() && !w->frOuterCreditList->isVisible());
    // The three frame sets stand at one place.
    QCOMPARE(w->frOuterDebitList->geometry(), w->frOuterProfitAndLoss->geometry());
    QCOMPARE(w->frOuterCreditList->geometry(), w->frOuterProfitAndLoss->geometry());
    QCOMPARE(shown(w->optIncom), QStringLiteral("DAILY INCOM REPORT"));
    QCOMPARE(shown(w->optExpense), QStringLiteral("DAILY EXPENSE REPORT"));
    QCOMPARE(shown(w->optProfitAndLoss), QStringLiteral("PROFIT & LOSS"));
    QCOMPARE(shown(w->optProfitAndLossPartyWise), QStringLiteral("PROFIT & LOSS PARTY WISE"));
    QVERIFY(w->optProfitAndLoss->isChecked());
    // Another item's frame shown meanwhile is hidden again by this item.
    w->frOuterDebitList->setVisible(true);
    w->lblProfitAndLoss->setText(QStringLiteral("CHANGED"));
    HideProfitAndLossFrames();
    QVERIFY(!w->frOuterProfitAndLoss->isVisible() && !w->frOuterDebitList->isVisible()
            && !w->frOuterCreditList->isVisible());
    // Reopening shows only the profit-and-loss frame again and restores its label, so the open
    // path itself resets what the other items change.
    w = openProfitAndLoss();
    QVERIFY(w->frOuterProfitAndLoss->isVisible() && !w->frOuterDebitList->isVisible());
    QCOMPARE(w->lblProfitAndLoss->text(), QStringLiteral("PROFIT/LOSS"));
    // Enter in the last date moves on to the print button.
    w->mskDateTo->setFocus();
    QTest::keyClick(w->mskDateTo, Qt::Key_Return);
    // QTRY_COMPARE waits, since the focus move on Enter may arrive after keyClick returns.
    QTRY_COMPARE(focusName(), QStringLiteral("cmdProfitAndLoss"));
}

void TstFinancialWindows::profitAndLossProposesItsDates_data()
{
    QTest::addColumn<QDate>("closing");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // The first date is the day after the closing date and the last is today. Worked through:
    // closing 31/12/2025 gives 01/01/2026 to 05/01/2026, and closing 08/02/2020 with today
    // 02/03/2026 gives 09/02/2020 to 02/03/2026.
    QTest::newRow("year end") << QDate(2025, 12, 31) << QDate(2026, 1, 5) << "01/01/2026" << "05/01/2026";
    QTest::newRow("mid month") << QDate(2020, 2, 8) << QDate(2026, 3, 2) << "09/02/2020" << "02/03/2026";
    // Without a closing date both boxes stay empty, shown as their underscore mask.
    QTest::newRow("no closing date") << QDate() << QDate(2026, 1, 5) << "__/__/____" << "__/__/____";
}

void TstFinancialWindows::profitAndLossProposesItsDates()
{
    QFETCH(QDate, closing);
    QFETCH(QDate, today);
    QFETCH(QString, from);
    QFETCH(QString, to);
    KORVANT_OPEN_SHARED(tmp);
    setClosingDate(closing);
    Clock::setToday(today);
    // Each message the window shows is recorded here, so the test can read its text and its kind.
    ScriptedSeams seams;
    frmProfitAndLoss* w = openProfitAndLoss();
    QCOMPARE(w->mskDateFrom->Text(), from);
    QCOMPARE(w->mskDateTo->Text(), to);
    // The expected messages are none with a closing date, and exactly one missing-closing-date
    // message without one.
    const QStringList once = closing.isValid() ? QStringList() : QStringList{QStringLiteral("Closing date is missing, please specify closing date")};
    QCOMPARE(seams.texts(), once);
    if (!closing.isValid())
        QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
    // Shown again while loaded: no second load, no second message.
    openProfitAndLoss();
    // Comparing with the same list after a second open proves that showing a loaded window does
    // not run its load again.
    QCOMPARE(seams.texts(), once);
    if (closing.isValid())
        return;
    // Typed dates then print as usual.
    w->mskDateFrom->setMaskText(QStringLiteral("01/03/2026"));
    w->mskDateTo->setMaskText(QStringLiteral("31/03/2026"));
    QTest::mouseClick(w->cmdProfitAndLoss, Qt::LeftButton);
    QCOMPARE(seams.texts(), once);
    QVERIFY(onlyReport());
}

void TstFinancialWindows::refusedDatesPrintNothing_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // A box that still holds any underscore, as in "3_/03/2026", counts as missing. A date that is
    // complete but does not exist counts as wrong.
    QTest::newRow("profit and loss, from missing") << "pl" << "__/__/____" << "31/03/2026" << QStringLiteral("Date is missing, please enter proper date") << "mskDateFrom";
    QTest::newRow("profit and loss, to missing") << "pl" << "01/03/2026" << "3_/03/2026" << QStringLiteral("Date is missing, please enter proper date") << "mskDateTo";
    // 2026 is not a leap year, so 29/02/2026 does not exist.
    QTest::newRow("profit and loss, no such day") << "pl" << "29/02/2026" << "31/03/2026" << QStringLiteral("Wrong date, please enter correct date") << "mskDateFrom";
    // 2100 divides by 100 but not by 400, so it is not a leap year and 29/02/2100 is refused as
    // well.
    QTest::newRow("profit and loss, 29/02/2100") << "pl" << "01/03/2026" << "29/02/2100" << QStringLiteral("Wrong date, please enter correct date") << "mskDateTo";
    // When both dates are missing the focus goes to the first box, so the From date is checked
    // before the To date.
    QTest::newRow("trial balance, both missing") << "tb" << "__/__/____" << "__/__/____" << QStringLiteral("Date is missing, please enter proper date") << "mskDateFrom";
    QTest::newRow("trial balance, to missing") << "tb" << "01/03/2026" << "__/__/____" << QStringLiteral("Date is missing, please enter proper date") << "mskDateTo";
    // "01/13/2026" has month 13 in the day/month/year layout, so it is refused as wrong, not
    // missing.
    QTest::newRow("trial balance, month 13") << "tb" << "01/13/2026" << "31/03/2026" << QStringLiteral("Wrong date, please enter correct date") << "mskDateFrom";
}

void TstFinancialWindows::refusedDatesPrintNothing()
{
    QFETCH(QString, window);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    KORVANT_OPEN_SHARED(tmp);
    fixture();
    // Stores 2020 dates that no row here ever types, so any write of the typed dates into the row
    // would change parameterRow() and fail the final comparison.
    DbConnection::shared().exec(QStringLiteral("UPDATE tblQVClientInfo SET SDate = ?, EDate = ?"),
                                {Dates::toDb(QDate(2020, 1, 1)), Dates::toDb(QDate(2020, 1, 2))});
    const QStringList before = parameterRow();
    QPushButton* print;
    MaskBox *boxFrom, *boxTo;
    if (window == QLatin1String("pl")) {
        frmProfitAndLoss* w = openProfitAndLoss();
        // The party-wise option and, below, between-two-dates are the options whose prints read
        // the dates, so the date check is actually reached.
        w->optProfitAndLossPartyWise->setChecked(true);
        print = w->cmdProfitAndLoss;
        boxFrom = w->mskDateFrom;
        boxTo = w->mskDateTo;
    } else {
        frmTrialBalance* w = openTrialBalance();
        w->optBetweenTwoDates->setChecked(true);
        print = w->cmdPrintTrialBalance;
        boxFrom = w->mskDateFrom;
        boxTo = w->mskDateTo;
    }
    boxFrom->setMaskText(from);
    boxTo->setMaskText(to);
    // Created after the window opens, so only the messages of the two presses are recorded; with
    // the fixture's closing date the open shows none.
    ScriptedSeams seams;
    // Pressed with the mouse, and by Enter from the last date box.
    QTest::mouseClick(print, Qt::LeftButton);
    QCOMPARE(seams.texts(), QStringList{message});
    QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
    QCOMPARE(focusName(), focus);
    // The first message is cleared so that the Enter press has to produce the same single message
    // again on its own.
    seams.clear();
    // The focus is put back on the button, because the refused press moved it into the offending
    // date box.
    print->setFocus();
    QTest::keyClick(print, Qt::Key_Return);
    QCOMPARE(seams.texts(), QStringList{message});
    QCOMPARE(focusName(), focus);
    QVERIFY(TestSupport::openViewers().isEmpty());
    QCOMPARE(parameterRow(), before);
    // A refused print must leave the button enabled for another try.
    QVERIFY(print->isEnabled());
}

void TstFinancialWindows::eachOptionPrintsItsReport_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("definition");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("caption");
    // An empty title means the report must have no title text object at all.
    QTest::addColumn<QString>("title");        // empty: no title text set
    QTest::addColumn<bool>("period");          // the dates written and shown
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("totalCaption"); // empty: the report has none
    QTest::addColumn<bool>("ledgerSummary");   // the sub-report bound to LedgerLink
    // The number of data rows that carry postings, counted in the report after it prints.
    QTest::addColumn<int>("rows");
    // An empty focus skips the focus check; the balance-sheet rows use that.
    QTest::addColumn<QString>("focus");
    const QString pw = QStringLiteral("{ProfitAndLossPartyWise.VDate} >= Date('01/03/2026') and "
                                      "{ProfitAndLossPartyWise.VDate} <= Date('31/03/2026')");
    const QString code = QStringLiteral("{TrialBalanceUptoDate.PartyCode}");
    // Builds the code-range formula. For example range("10-00-000", "12-99-999") gives
    // "{TrialBalanceUptoDate.PartyCode} >= '10-00-000' and {TrialBalanceUptoDate.PartyCode} <=
    // '12-99-999'".
    auto range = [code](const char* a, const char* b) {
        return QStringLiteral("%1 >= '%2' and %1 <= '%3'").arg(code, QLatin1String(a), QLatin1String(b));
    };
    QTest::newRow("daily income") << "pl" << "optIncom" << "crProfitAndLoss" << "ProfitAndLoss" << "DAILY INCOM REPORT"
        << "DAILY INCOM REPORT" << true << "{ProfitAndLoss.PartyBalance} < 0" << "NET INCOM" << false << 1 << "mskDateFrom";
    QTest::newRow("daily expense") << "pl" << "optExpense" << "crProfitAndLoss" << "ProfitAndLoss" << "DAILY EXPENSE REPORT"
        << "DAILY EXPENSE REPORT" << true << "{ProfitAndLoss.PartyBalance} > 0" << "NET EXPENSE" << false << 1 << "mskDateFrom";
    QTest::newRow("profit and loss") << "pl" << "optProfitAndLoss" << "crProfitAndLoss" << "ProfitAndLoss"
        << "PROFIT AND LOSS" << "PROFIT AND LOSS" << true << "" << "NET TOTAL" << false << 2 << "mskDateFrom";
    QTest::newRow("party wise") << "pl" << "optProfitAndLossPartyWise" << "crProfitAndLossPartyWise"
        << "ProfitAndLossPartyWise" << "PROFIT AND LOSS PARTY WISE" << "PROFIT AND LOSS PARTY WISE" << true << pw
        << "TOTAL" << false << 2 << "mskDateFrom";
    QTest::newRow("without contact") << "tb" << "optWithoutContact" << "crTrialBalanceWithoutContact"
        << "TrialBalanceUptoDate" << "REPORT" << "" << false << "" << "" << true << 4 << "cmdPrintTrialBalance";
    QTest::newRow("without closing") << "tb" << "optWithoutClosing" << "crTrialBalanceUptoDate" << "TrialBalanceUptoDate"
        << "REPORT" << "TRIAL BALANCE" << false << "" << "" << true << 4 << "cmdPrintTrialBalance";
    QTest::newRow("between two dates") << "tb" << "optBetweenTwoDates" << "crTrialBalance" << "TrialBalanceSummary"
        << "TRIAL BALANCE" << "" << true << "" << "" << true << 4 << "cmdPrintTrialBalance";
    // No fixture code lies between 10-00-000 and 12-99-999, so the summary prints no rows.
    QTest::newRow("sheet summary") << "bs" << "optBalanceSheetSummary" << "crTrialBalanceUptoDate" << "TrialBalanceUptoDate"
        << "BALANCE SHEET SUMMARY" << "BALANCE SHEET SUMMARY" << false << range("10-00-000", "12-99-999") << "" << false
        << 0 << "";
    // Of the fixture's codes, 17-10-001 and 19-10-001 fall in 14 to 19, which gives 2 rows. The
    // complete sheet's range from 10 to 99 takes all 4 codes.
    QTest::newRow("sheet detail") << "bs" << "optBalanceSheetDetail" << "crTrialBalanceUptoDate" << "TrialBalanceUptoDate"
        << "BALANCE SHEET DETAIL" << "BALANCE SHEET DETAIL" << false << range("14-00-000", "19-99-999") << "" << false
        << 2 << "";
    QTest::newRow("complete sheet") << "bs" << "optCompleteBalanceSheet" << "crTrialBalanceUptoDate"
        << "TrialBalanceUptoDate" << "COMPLETE BALANCE SHEET" << "COMPLETE BALANCE SHEET" << false
        << range("10-00-000", "99-99-999") << "" << false << 4 << "";
}

void TstFinancialWindows::eachOptionPrintsItsReport()
{
    QFETCH(QString, window);
    QFETCH(QString, option);
    QFETCH(QString, definition);
    QFETCH(QString, source);
    QFETCH(QString, caption);
    QFETCH(QString, title);
    QFETCH(bool, period);
    QFETCH(QString, formula);
    QFETCH(QString, totalCaption);
    QFETCH(bool, ledgerSummary);
    QFETCH(int, rows);
    QFETCH(QString, focus);
    KORVANT_OPEN_SHARED(tmp);
    fixture();
    // The 2020 dates show, through the else branch further down, that prints without a period
    // leave SDate and EDate as they were.
    DbConnection::shared().exec(QStringLiteral("UPDATE tblQVClientInfo SET SDate = ?, EDate = ?"),
                                {Dates::toDb(QDate(2020, 1, 1)), Dates::toDb(QDate(2020, 1, 2))});
    ScriptedSeams seams;
    QPushButton* print;
    QWidget* w;
    if (window == QLatin1String("pl")) {
        frmProfitAndLoss* pl = openProfitAndLoss();
        pl->mskDateFrom->setMaskText(QStringLiteral("01/03/2026"));
        pl->mskDateTo->setMaskText(QStringLiteral("31/03/2026"));
        print = pl->cmdProfitAndLoss;
        w = pl;
    } else if (window == QLatin1String("tb")) {
        frmTrialBalance* tb = openTrialBalance();
        tb->mskDateFrom->setMaskText(QStringLiteral("01/03/2026"));
        tb->mskDateTo->setMaskText(QStringLiteral("31/03/2026"));
        print = tb->cmdPrintTrialBalance;
        w = tb;
    } else {
        frmBalanceSheet* bs = openBalanceSheet();
        print = bs->cmdSearch;
        w = bs;
    }
    // The option is found by object name, so each data row's option must match a radio button's
    // name in the chosen window.
    w->findChild<QRadioButton*>(option)->setChecked(true);
    QTest::mouseClick(print, Qt::LeftButton);
    // The message text goes into the failure output, so an unexpected message shows what it said.
    QVERIFY2(seams.shown.isEmpty(), qPrintable(seams.last()));
    const QList<frmViewReport*> viewers = TestSupport::openViewers();
    QCOMPARE(viewers.size(), 1);
    QCOMPARE(viewers.first()->windowTitle(), caption);
    const Report* r = viewers.first()->crViewer->reportSource();
    QCOMPARE(r->name(), definition);
    QCOMPARE(r->dataSourceName(), source);
    QCOMPARE(r->RecordSelectionFormula(), formula);
    if (title.isEmpty())
        QVERIFY(!r->hasTextObject(T::Title));
    else
        QCOMPARE(r->textObject(T::Title), title);
    // With a period, the typed dates go into the report's text objects, into the parameter row and
    // into the runtime report dates.
    if (period) {
        QCOMPARE(r->textObject(T::DateFrom), QStringLiteral("01/03/2026"));
        QCOMPARE(r->textObject(T::DateTo), QStringLiteral("31/03/2026"));
        QCOMPARE(parameterRow().mid(0, 2), (QStringList{"01/03/2026", "31/03/2026"}));
        QCOMPARE(rt().ReportStartDate, QDate(2026, 3, 1));
        QCOMPARE(rt().ReportEndDate, QDate(2026, 3, 31));
    } else {
        QCOMPARE(parameterRow().mid(0, 2), (QStringList{"01/01/2020", "02/01/2020"}));
    }
    if (!totalCaption.isEmpty())
        QCOMPARE(r->textObject(F::TotalCaption), totalCaption);
    // Every definition starting with crTrialBalance carries this sub-report. The balance-sheet
    // rows also use crTrialBalanceUptoDate, and for them it must be present but hold no data; only
    // the trial-balance window binds it to LedgerLink.
    const Report* summary = r->subreport(QStringLiteral("LinkLedgerOfAccountLink"));
    if (definition.startsWith(QLatin1String("crTrialBalance"))) {
        QVERIFY(summary);
        QCOMPARE(summary->hasData(), ledgerSummary);
        if (ledgerSummary)
            QCOMPARE(summary->dataSourceName(), QStringLiteral("LedgerLink"));
    }
    // The daily reports print no profit-or-loss line, on screen or paper.
    const QString text = viewers.first()->crViewer->pages().text();
    // Only the two profit-and-loss options print "FOR THE PERIOD"; the daily income and expense
    // reports must not have it in their page text.
    QCOMPARE(text.contains(QStringLiteral("FOR THE PERIOD")), option == QLatin1String("optProfitAndLoss")
                                                                  || option == QLatin1String("optProfitAndLossPartyWise"));
    int printed = 0;
    // A row is counted when its Postings number is above zero. When the data's column lookup for
    // Postings gives a negative result, every row is counted.
    for (int row : r->orderedRows())
        printed += ReportRow(&r->data(), row).number(QStringLiteral("Postings")) > 0
                || r->data().column(QStringLiteral("Postings")) < 0 ? 1 : 0;
    // The party-wise form is read in turn and holds no rows: its postings
    // are the lines that open with their date.
    if (option == QLatin1String("optProfitAndLossPartyWise"))
        printed = int(text.split(u'\n').filter(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} "))).size());
    // For the party-wise form this compares the date-led lines counted in the page text; for every
    // other option it compares the rows counted just above.
    QCOMPARE(printed, rows);
    // The button stays enabled after a successful print.
    QVERIFY(print->isEnabled());
    if (!focus.isEmpty())
        QTRY_COMPARE(focusName(), focus);
}

void TstFinancialWindows::cancelHidesOrUnloads()
{
    KORVANT_OPEN_SHARED(tmp);
    // Without a closing date every load of the profit and loss shows one message, so the message
    // count tells how many times the window has loaded.
    setClosingDate(QDate());
    ScriptedSeams seams;
    // Profit and loss: CANCEL hides, keeping the option and the dates.
    frmProfitAndLoss* pl = openProfitAndLoss();
    // One message after the first open means one load.
    QCOMPARE(seams.texts().size(), 1);
    pl->optExpense->setChecked(true);
    pl->mskDateFrom->setMaskText(QStringLiteral("01/02/2026"));
    QTest::mouseClick(pl->cmdCancel, Qt::LeftButton);
    // Hiding keeps the instance alive; exists() is checked before the window is opened again.
    QVERIFY(frmProfitAndLoss::exists());
    QVERIFY(!pl->isVisible());
    pl = openProfitAndLoss();
    QVERIFY(pl->optExpense->isChecked());
    QCOMPARE(pl->mskDateFrom->Text(), QStringLiteral("01/02/2026"));
    // Still one message, so reopening a hidden window did not load it again.
    QCOMPARE(seams.texts().size(), 1);
    // The debit list's CANCEL hides too; the credit list's unloads.
    pl->cmdCancelDebit_Click();
    QVERIFY(frmProfitAndLoss::exists());
    pl = openProfitAndLoss();
    QVERIFY(pl->optExpense->isChecked());
    pl->cmdCancelCreditList_Click();
    // Deferred deletes are delivered first, so exists() sees the window gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frmProfitAndLoss::exists());
    pl = openProfitAndLoss();
    QVERIFY(pl->optProfitAndLoss->isChecked());
    // After an unload every default comes back: the option returns to profit and loss, and a
    // second message shows the load ran again.
    QCOMPARE(seams.texts().size(), 2);   // loaded again: the message again
    // The close image unloads.
    pl->optIncom->setChecked(true);
    pl->imgCancel_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frmProfitAndLoss::exists());
    QVERIFY(openProfitAndLoss()->optProfitAndLoss->isChecked());

    // Trial balance: CANCEL keeps the option, the dates and their state.
    frmTrialBalance* tb = openTrialBalance();
    // The dates are typed while between-two-dates enables them; choosing without closing then
    // disables the boxes but keeps the text, and hiding must keep both the text and the disabled
    // state.
    tb->optBetweenTwoDates->setChecked(true);
    tb->mskDateTo->setMaskText(QStringLiteral("31/03/2026"));
    tb->optWithoutClosing->setChecked(true);
    QTest::mouseClick(tb->cmdCancel, Qt::LeftButton);
    QVERIFY(frmTrialBalance::exists() && !tb->isVisible());
    tb = openTrialBalance();
    QVERIFY(tb->optWithoutClosing->isChecked());
    QCOMPARE(tb->mskDateTo->Text(), QStringLiteral("31/03/2026"));
    QVERIFY(!tb->mskDateTo->isEnabled());
    tb->imgCancel_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    tb = openTrialBalance();
    // After an unload the defaults return: without contact, empty dates and enabled boxes.
    QVERIFY(tb->optWithoutContact->isChecked());
    QCOMPARE(tb->mskDateTo->Text(), QStringLiteral("__/__/____"));
    QVERIFY(tb->mskDateTo->isEnabled());

    // Balance sheet: the same.
    frmBalanceSheet* bs = openBalanceSheet();
    bs->optCompleteBalanceSheet->setChecked(true);
    QTest::mouseClick(bs->cmdCancel, Qt::LeftButton);
    QVERIFY(frmBalanceSheet::exists() && !bs->isVisible());
    // A hidden balance sheet keeps the complete option; after an unload it is back on the summary.
    QVERIFY(openBalanceSheet()->optCompleteBalanceSheet->isChecked());
    openBalanceSheet()->imgCancel_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(openBalanceSheet()->optBalanceSheetSummary->isChecked());
}

void TstFinancialWindows::trialBalanceDatesFollowTheOptions()
{
    KORVANT_OPEN_SHARED(tmp);
    fixture();
    frmTrialBalance* tb = openTrialBalance();
    QCOMPARE(tb->windowTitle(), QStringLiteral("Trial Balance"));
    QCOMPARE(tb->lblTitle->text(), QStringLiteral("TRIAL BALANCE"));
    // At first the up-to-date balance without contact, the dates empty and
    // still enabled; it prints without them.
    QVERIFY(tb->optWithoutContact->isChecked());
    QCOMPARE(tb->mskDateFrom->Text(), QStringLiteral("__/__/____"));
    QVERIFY(tb->mskDateFrom->isEnabled() && tb->mskDateTo->isEnabled());
    ScriptedSeams seams;
    // The first print, with empty dates, must give a viewer and no message.
    QTest::mouseClick(tb->cmdPrintTrialBalance, Qt::LeftButton);
    QVERIFY2(seams.shown.isEmpty(), qPrintable(seams.last()));
    QCOMPARE(TestSupport::openViewers().size(), 1);
    // Each option sets the dates' state: enabled between two dates alone.
    struct Step {
        QRadioButton* option;
        bool enabled;
    };
    // The sequence goes back to between-two-dates after a disabling option, so it checks that the
    // boxes are enabled again as well as disabled.
    for (const Step& s : {Step{tb->optBetweenTwoDates, true}, Step{tb->optWithoutClosing, false},
                          Step{tb->optBetweenTwoDates, true}, Step{tb->optWithoutContact, false}}) {
        QTest::mouseClick(s.option, Qt::LeftButton);
        QCOMPARE(tb->mskDateFrom->isEnabled(), s.enabled);
        QCOMPARE(tb->mskDateTo->isEnabled(), s.enabled);
    }
    // The up-to-date prints need no date, however the boxes stand.
    tb->optWithoutClosing->setChecked(true);
    QTest::mouseClick(tb->cmdPrintTrialBalance, Qt::LeftButton);
    QVERIFY(seams.shown.isEmpty());
    // Two viewers, because the first print's viewer is still open.
    QCOMPARE(TestSupport::openViewers().size(), 2);
}

void TstFinancialWindows::clickOnTheChosenOptionSetsTheDates_data()
{
    QTest::addColumn<QString>("item");
    // The date boxes are enabled when the window loads, even with this option chosen.
    QTest::addColumn<QString>("option");   // chosen when the window loads
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("byKey");       // Space instead of a click
    QTest::newRow("trial balance") << "mnuTrialBalance" << "optWithoutContact" << "mskDateFrom" << "mskDateTo" << false;
    QTest::newRow("trial balance, Space") << "mnuTrialBalance" << "optWithoutContact" << "mskDateFrom" << "mskDateTo"
                                          << true;
    // The credit and debit lists live in frames of their own with their own options and date
    // boxes, so their names differ from the trial balance's.
    QTest::newRow("credit list") << "mnuCreditList" << "optPayableAirlines" << "mskDateFromCreditList"
                                 << "mskDateToCreditList" << false;
    QTest::newRow("debit list, Space") << "mnuDebitList" << "optReceivableCustomers" << "mskDateFromDebitList"
                                       << "mskDateToDebitList" << true;
}

// The dates start enabled whatever is chosen; a click on the option already
// chosen runs its Click as any other click does, and so sets them.
void TstFinancialWindows::clickOnTheChosenOptionSetsTheDates()
{
    QFETCH(QString, item);
    QFETCH(QString, option);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, byKey);
    KORVANT_OPEN_SHARED(tmp);
    fixture();
    // The same user and user type are set in every test that runs the main window's items.
    rt().CurrentUserName = QStringLiteral("ADMIN");
    rt().CurrentUserType = QStringLiteral("ADMINISTRATOR");
    frmMDIKorvant* main = frmMDIKorvant::instance();
    main->show();
    QVERIFY(QTest::qWaitForWindowActive(main));
    main->runItem(item);
    // The window the item opened is taken as the MDI area's active subwindow, and its children are
    // looked up by name.
    QWidget* w = main->mdiClient->activeSubWindow()->widget();
    auto* chosen = w->findChild<QRadioButton*>(option);
    auto* dateFrom = w->findChild<MaskBox*>(from);
    auto* dateTo = w->findChild<MaskBox*>(to);
    QVERIFY(chosen && dateFrom && dateTo);
    QVERIFY(chosen->isChecked());
    QVERIFY(dateFrom->isEnabled() && dateTo->isEnabled());
    if (byKey) {
        chosen->setFocus();
        QTest::keyClick(chosen, Qt::Key_Space);
    } else {
        QTest::mouseClick(chosen, Qt::LeftButton);
    }
    // The option stays chosen, and its click handler has run and disabled both dates.
    QVERIFY(chosen->isChecked());
    QVERIFY(!dateFrom->isEnabled());
    QVERIFY(!dateTo->isEnabled());
    // The main window and the windows its items opened are not all covered by cleanup(), so they
    // are unloaded here before the deferred deletes are delivered.
    unload<frmProfitAndLoss>();
    unload<frmTrialBalance>();
    frmMDIKorvant::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstFinancialWindows::sheetsKeepToTheirCodes_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("codes");
    // The ranges include both ends: the summary takes 10-00-000 and 12-99-999 but not 09-99-999 or
    // 13-00-000.
    QTest::newRow("summary") << "optBalanceSheetSummary" << QStringList{"10-00-000", "12-99-999"};
    QTest::newRow("detail") << "optBalanceSheetDetail" << QStringList{"14-00-000", "19-10-001", "19-99-999"};
    // The complete sheet takes every posted code except 09-99-999, the one below its lower bound.
    QTest::newRow("complete") << "optCompleteBalanceSheet"
                              << QStringList{"10-00-000", "12-99-999", "13-00-000", "14-00-000", "19-10-001",
                                             "19-99-999", "20-00-000", "99-99-999"};
}

void TstFinancialWindows::sheetsKeepToTheirCodes()
{
    QFETCH(QString, option);
    QFETCH(QStringList, codes);
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    // The party table is emptied first, so post() creates the nine parties below afresh.
    db.exec(QStringLiteral("DELETE FROM tblPartyInfo"));
    qint64 no = 1;
    // Each code gets one posting of 100 plus its voucher number, so all amounts are positive (101
    // to 109) and each voucher number is different; the comma operator raises no after each post.
    for (const char* c : {"09-99-999", "10-00-000", "12-99-999", "13-00-000", "14-00-000", "19-10-001", "19-99-999",
                          "20-00-000", "99-99-999"})
        post(QString::fromLatin1(c), QDate(2026, 2, 1), 100 + no, no), ++no;
    frmBalanceSheet* bs = openBalanceSheet();
    bs->findChild<QRadioButton*>(option)->setChecked(true);
    ScriptedSeams seams;
    QTest::mouseClick(bs->cmdSearch, Qt::LeftButton);
    const Report* r = onlyReport();
    QVERIFY(r);
    QStringList printed;
    // The codes are read in the report's own order, so the comparison also checks their sorting.
    for (int row : r->orderedRows())
        printed << ReportRow(&r->data(), row).text(QStringLiteral("PartyCode"));
    QCOMPARE(printed, codes);
    const QString text = TestSupport::openViewers().first()->crViewer->pages().text();
    // The page text must show exactly the expected codes among these; a code outside the range
    // must not appear anywhere on the printed pages.
    for (const char* c : {"09-99-999", "10-00-000", "12-99-999", "13-00-000", "14-00-000", "19-99-999", "99-99-999"})
        QCOMPARE(text.contains(QString::fromLatin1(c)), codes.contains(QString::fromLatin1(c)));
}

void TstFinancialWindows::unreadableReportLeavesTheButtonUsable_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("view");
    // Each row drops the view the chosen print reads, so the print fails at the point where it
    // reads its data.
    QTest::newRow("profit and loss") << "pl" << "ProfitAndLoss";
    QTest::newRow("trial balance between dates") << "tb" << "TrialBalanceSummary";
    QTest::newRow("balance sheet") << "bs" << "TrialBalanceUptoDate";
}

void TstFinancialWindows::unreadableReportLeavesTheButtonUsable()
{
    QFETCH(QString, window);
    QFETCH(QString, view);
    KORVANT_OPEN_SHARED(tmp);
    fixture();
    // The view names are this test's own; the views built on the one
    // dropped go first (PostgreSQL refuses to drop a view others read).
    const QMap<QString, QStringList> dependents{
        {QStringLiteral("TrialBalanceUptoDate"),
         {QStringLiteral("CashAndBankUptoDate"), QStringLiteral("PayableUptoDate"), QStringLiteral("ReceivableUptoDate")}},
        {QStringLiteral("TrialBalanceSummary"), {QStringLiteral("CreditList"), QStringLiteral("DebitList")}}};
    // An empty list is returned for a view with no entry in the map, so the ProfitAndLoss row
    // drops only the view itself.
    for (const QString& dependent : dependents.value(view))
        DbConnection::shared().exec(QStringLiteral("DROP VIEW ") + dependent);
    DbConnection::shared().exec(QStringLiteral("DROP VIEW ") + view);
    ScriptedSeams seams;
    QPushButton* print;
    if (window == QLatin1String("pl")) {
        frmProfitAndLoss* w = openProfitAndLoss();
        print = w->cmdProfitAndLoss;
    } else if (window == QLatin1String("tb")) {
        frmTrialBalance* w = openTrialBalance();
        // The trial balance reads TrialBalanceSummary only between two dates, so valid dates are
        // typed in to get past the date check.
        w->optBetweenTwoDates->setChecked(true);
        w->mskDateFrom->setMaskText(QStringLiteral("01/03/2026"));
        w->mskDateTo->setMaskText(QStringLiteral("31/03/2026"));
        print = w->cmdPrintTrialBalance;
    } else {
        print = openBalanceSheet()->cmdSearch;
    }
    QTest::mouseClick(print, Qt::LeftButton);
    // Exactly one critical message, and it names the missing view.
    QCOMPARE(seams.shown.size(), 1);
    QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
    QVERIFY2(seams.last().contains(view), qPrintable(seams.last()));
    QVERIFY(TestSupport::openViewers().isEmpty());
    QVERIFY(print->isEnabled());
    // No override cursor is left set after the failure.
    QVERIFY(!QApplication::overrideCursor());
}

void TstFinancialWindows::mainWindowItems()
{
    KORVANT_OPEN_SHARED(tmp);
    fixture();
    rt().CurrentUserName = QStringLiteral("ADMIN");
    rt().CurrentUserType = QStringLiteral("ADMINISTRATOR");
    ScriptedSeams seams;
    frmMDIKorvant* main = frmMDIKorvant::instance();
    main->show();
    // Each item must bring its window up and make it active; the profit and loss must also show
    // its own frame.
    main->runItem(QStringLiteral("mnuPPProfitAndLoss"));
    QVERIFY(QTest::qWaitForWindowActive(frmProfitAndLoss::instance()));
    QVERIFY(frmProfitAndLoss::instance()->frOuterProfitAndLoss->isVisible());
    main->runItem(QStringLiteral("mnuTrialBalance"));
    QVERIFY(QTest::qWaitForWindowActive(frmTrialBalance::instance()));
    main->runItem(QStringLiteral("mnuBalanceSheet"));
    QVERIFY(QTest::qWaitForWindowActive(frmBalanceSheet::instance()));
    // CASH AND BANKS > UPTO DATE prints at once, in a viewer of its own each time.
    DbConnection::shared().exec(QStringLiteral("UPDATE tblQVClientInfo SET SDate = ?, PartyCode = 'KEPT'"),
                                {Dates::toDb(QDate(2020, 1, 1))});
    const QStringList before = parameterRow();
    main->runItem(QStringLiteral("mnuCashAndBanksUptoDate"));
    // Run twice, so that each run must give a viewer of its own.
    main->runItem(QStringLiteral("mnuCashAndBanksUptoDate"));
    QVERIFY2(seams.shown.isEmpty(), qPrintable(seams.last()));
    const QList<frmViewReport*> viewers = TestSupport::openViewers();
    QCOMPARE(viewers.size(), 2);
    for (frmViewReport* v : viewers) {
        QCOMPARE(v->windowTitle(), QStringLiteral("REPORT"));
        const Report* r = v->crViewer->reportSource();
        QCOMPARE(r->name(), QStringLiteral("crCashAndBankUptoDate"));
        QCOMPARE(r->dataSourceName(), QStringLiteral("CashAndBankUptoDate"));
        QVERIFY(r->RecordSelectionFormula().isEmpty());
        // The printed page text must hold the balance "200.00 Cr".
        QVERIFY(v->crViewer->pages().text().contains(QStringLiteral("200.00 Cr")));
    }
    // The two viewers must hold different report objects, not one report shown twice.
    QVERIFY(viewers[0]->crViewer->reportSource() != viewers[1]->crViewer->reportSource());
    QCOMPARE(parameterRow(), before);
    TestSupport::closeViewers();
    unload<frmProfitAndLoss>();
    unload<frmTrialBalance>();
    unload<frmBalanceSheet>();
    frmMDIKorvant::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each report window opens with the focus in its first box, also when its
// frame changes or it is shown again, so Enter on a fresh window prints
// nothing and asks for nothing.
void TstFinancialWindows::reportWindowsOpenInTheirFirstBox()
{
    KORVANT_OPEN_SHARED(tmp);
    fixture();
    rt().CurrentUserName = QStringLiteral("ADMIN");
    rt().CurrentUserType = QStringLiteral("ADMINISTRATOR");
    ScriptedSeams seams;
    frmMDIKorvant* main = frmMDIKorvant::instance();
    main->show();
    QVERIFY(QTest::qWaitForWindowActive(main));
    // One step: the item to run, the object name of the window it must bring up, and the widget
    // that must then hold the focus.
    struct Step {
        const char* item;      // empty: the subsidiary ledger, which no item opens
        const char* window;
        const char* focus;
    };
    // The profit and loss comes back after the credit and debit lists, and the trial balance is
    // opened again at the end, so the focus rule is also checked when a frame changes and when a
    // window is shown again.
    const Step steps[] = {
        {"mnuTrialBalance", "frmTrialBalance", "optWithoutContact"},
        {"mnuBalanceSheet", "frmBalanceSheet", "optBalanceSheetSummary"},
        {"mnuPPProfitAndLoss", "frmProfitAndLoss", "optProfitAndLoss"},
        {"mnuCreditList", "frmProfitAndLoss", "optPayableAirlines"},
        {"mnuDebitList", "frmProfitAndLoss", "optReceivableCustomers"},
        {"mnuPPProfitAndLoss", "frmProfitAndLoss", "optProfitAndLoss"},
        {"mnuPPartyPositionAccountWise", "frmPartyPosition", "mskCodeFrom"},
        {"mnuPPartyPositionNameWise", "frmPartyPosition", "mskCodeFrom"},
        {"mnuPPartyPositionSingleDateNameWise", "frmPartyPositionSingleDate", "mskCodeFrom"},
        {"mnuAllPartyLedger", "frmPartyLedgerAll", "mskCodeFrom"},
        {"mnuComparisonReports", "frmComparisonReports", "optMonthlyIncomReport"},
        {"mnuASingleCareOfRecoveryReport", "frmCommissionReport", "cmbPartyName"},
        {"mnuAAllCareOfRecoveryReport", "frmCommissionReport", "mskDateFrom"},
        {"", "frmSubsidiaryLedger", "mskCodeFrom"},
        {"mnuTrialBalance", "frmTrialBalance", "optWithoutContact"},
    };
    for (const Step& s : steps) {
        const QString where = QStringLiteral("%1 %2").arg(QLatin1String(s.item), QLatin1String(s.window));
        // A step with an empty item shows the subsidiary ledger's single instance directly.
        if (*s.item)
            main->runItem(QLatin1String(s.item));
        else
            frmSubsidiaryLedger::instance()->Show();
        // Waits up to five seconds until some widget has the focus and its top-level window is the
        // main window, so the focus has settled inside the MDI area.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget() ? QApplication::focusWidget()->window() == main : false,
                                  true, 5000);
        QWidget* focus = QApplication::focusWidget();
        QWidget* owner = focus;
        // Walks up from the focused widget to the window with the expected object name; a null
        // result means the focus is in some other window.
        while (owner && owner->objectName() != QLatin1String(s.window))
            owner = owner->parentWidget();
        QVERIFY2(owner, qPrintable(where + QStringLiteral(": focus in ") + focusName()));
        QVERIFY2(focusName() == QLatin1String(s.focus), qPrintable(where + QStringLiteral(": focus in ") + focusName()));
        // Enter on that first box, with events processed, must give no message and no viewer.
        QTest::keyClick(focus, Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY2(seams.shown.isEmpty(), qPrintable(where + QStringLiteral(": ") + seams.last()));
        QVERIFY2(TestSupport::openViewers().isEmpty(), qPrintable(where));
    }
    // Every window the steps opened is unloaded, then the main window, and finally the deferred
    // deletes are delivered.
    unload<frmProfitAndLoss>();
    unload<frmTrialBalance>();
    unload<frmBalanceSheet>();
    unload<frmPartyPosition>();
    unload<frmPartyPositionSingleDate>();
    unload<frmPartyLedgerAll>();
    unload<frmComparisonReports>();
    unload<frmSubsidiaryLedger>();
    unload<frmCommissionReport>();
    frmMDIKorvant::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Creates the application object and runs the test class; the moc include supplies the Q_OBJECT
// code for a class declared in this .cpp file.
QTEST_MAIN(TstFinancialWindows)
#include "tst_financialwindows.moc"
