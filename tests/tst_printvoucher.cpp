// The print window "PRINT VOUCHER", driven as a user does, on both engines:
// what it loads (with and without postings and closing date), the menu
// items and their frames, the checks and their messages in order, and the
// report each print launches with its parameters, texts and selection.

#include "core/data/Clock.h"
#include "core/data/DateRules.h"
#include "core/data/DbConnection.h"
#include "core/forms/Events.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/viewer/frmViewReport.h"
#include "reports/LedgerReportTexts.h"
#include "support/GuiSupport.h"
#include "support/TestSupport.h"
#include "vouchers/VoucherReports.h"
#include "vouchers/frmPrintVoucher.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

namespace T = LedgerReportTexts;

using TestSupport::focusName;

namespace {

// Inserts one line of tblPartyBalance with PartyName "ACCOUNT " + code and PartyDesc "LINE". The
// signed balance is split across the two amount columns: a positive balance goes to PartyDR and a
// negative one to PartyCR as its magnitude. For example, -2505000 gives PartyDR 0, PartyCR 2505000
// and PartyBalance -2505000.
void post(const QString& type, int no, const QDate& d, const QString& code, qint64 balance, const QDate& entered)
{
    DbConnection::shared().exec(
        QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VoucherNo, VDate, PartyCode, PartyName, PartyDR, "
                       "PartyCR, PartyBalance, PartyDesc, EntryDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {type, no, Dates::toDb(d), code, QStringLiteral("ACCOUNT ") + code, balance > 0 ? balance : 0,
         balance < 0 ? -balance : 0, balance, QStringLiteral("LINE"), Dates::toDb(entered)});
}

// Two cash vouchers and a journal voucher; the journal entered days later.
void fixture()
{
    // All inserts share one transaction that is committed at the end. Each voucher is a balancing
    // pair. In January only the CP and JV pairs fall; CR-1 is dated 02/02. By EntryDate only CP-1
    // was entered in January, since JV-1 was entered on 05/02.
    DbConnection& db = DbConnection::shared();
    DbTransaction tx(db);
    // The closing date 31/12/2025 is what makes the period window default its From date to
    // 01/01/2026.
    db.exec(QStringLiteral("INSERT INTO tblClosingDate (ClosingDate) VALUES (?)"), {Dates::toDb(QDate(2025, 12, 31))});
    const QDate d(2026, 1, 31);
    post(QStringLiteral("CP"), 1, d, QStringLiteral("21-10-001"), 2505000, d);
    post(QStringLiteral("CP"), 1, d, QStringLiteral("19-10-001"), -2505000, d);
    post(QStringLiteral("CR"), 1, QDate(2026, 2, 2), QStringLiteral("17-10-001"), -1000000, QDate(2026, 2, 2));
    post(QStringLiteral("CR"), 1, QDate(2026, 2, 2), QStringLiteral("19-10-001"), 1000000, QDate(2026, 2, 2));
    post(QStringLiteral("JV"), 1, d, QStringLiteral("14-10-001"), 70000, QDate(2026, 2, 5));
    post(QStringLiteral("JV"), 1, d, QStringLiteral("21-10-001"), -70000, QDate(2026, 2, 5));
    tx.commit();
}

// Unloads the window if one is loaded, then flushes deferred deletions so the window's deletion
// happens here rather than during a later test.
void unloadWindow()
{
    if (frmPrintVoucher::exists())
        frmPrintVoucher::instance()->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Reads SDate and EDate from the first row of tblQVClientInfo as dd/mm/yyyy texts. Tests use this
// to see whether a print wrote the period into the parameter row.
QStringList period()
{
    const QSqlRecord r = DbConnection::shared().rows(QStringLiteral("SELECT SDate, EDate FROM tblQVClientInfo")).value(0);
    return {Dates::show(Dates::fromDb(r.value(0))), Dates::show(Dates::fromDb(r.value(1)))};
}

// The lines a report prints: the rows of a report read whole; a report
// read in turn holds none. A listing's foot counts what it printed ("LINES:
// 2"; a crash report of balanced vouchers has no such line); the cash book
// prints its brought-forward row in its head and a line per row after it,
// each opening with its account's code.
int printedLines(frmViewReport* v)
{
    // Two ways of counting. If the report's data holds rows, the count is its ordered rows.
    // Otherwise the count is read from the rendered page text.
    const Report* r = v->crViewer->reportSource();
    if (r->data().rowCount() > 0)
        return int(r->orderedRows().size());
    const QString text = v->crViewer->pages().text();
    // For the cash book the count is 1 for the brought-forward row plus each text line that opens
    // with spaces and a code shaped like 21-10-001 followed by a space.
    if (r->name() == QLatin1String("crCashBook"))
        return 1 + int(text.split(u'\n').filter(QRegularExpression(QStringLiteral("^ +\\d\\d-\\d\\d-\\d{3} "))).size());
    // Other reports read in turn give the number after "LINES:". With no such line, as in a crash
    // report of balanced vouchers, the count is 0.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("LINES: +(\\d+)")).match(text);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

// Tests of the print voucher window. initTestCase_data adds a row per engine, so every test runs
// once on each engine.
class TstPrintVoucher : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    // Each test starts from reset run-time state with TodayDate fixed at 14/03/2026 and zoom 100.
    // The date defaults of the period frame come from Clock instead, as loadFillsTypesAndDates
    // shows.
    void init()
    {
        rt().reset();
        rt().TodayDate = QDate(2026, 3, 14);
        rt().ReportZoom = 100;
    }
    // Closes every viewer and unloads the window so the viewer counts and option defaults of the
    // next test start from nothing.
    void cleanup()
    {
        TestSupport::closeViewers();
        unloadWindow();
    }

    void loadFillsTypesAndDates();
    void withoutPostingsOrClosingDate();
    void menuItemsShowTheirFrame();
    void singleVoucherChecksInOrder_data();
    void singleVoucherChecksInOrder();
    void singleVoucherIsPrinted();
    void periodReportsArePrinted_data();
    void periodReportsArePrinted();
    void periodDatesAreCheckedOnActivation();

private:
    frmPrintVoucher* open(bool single);
};

// single chooses between the two menu entry points. Both show the same window instance, so later
// calls switch the frame of an already loaded window. A window that never becomes active only logs
// a warning and the window is returned anyway.
frmPrintVoucher* TstPrintVoucher::open(bool single)
{
    single ? OpenPrintVoucher() : OpenPrintVoucherByDates();
    frmPrintVoucher* w = frmPrintVoucher::instance();
    if (!QTest::qWaitForWindowActive(w))
        qWarning("the print window did not become active");
    return w;
}

void TstPrintVoucher::loadFillsTypesAndDates()
{
    // Today is set to 20/04/2026, which becomes the default To date. The scope guard clears the
    // clock on any exit so other tests see the real date.
    Clock::setToday(QDate(2026, 4, 20));
    const auto resetClock = qScopeGuard([] { Clock::setToday({}); });
    KORVANT_OPEN_SHARED(tmp);
    fixture();
    ScriptedSeams seams;
    frmPrintVoucher* w = open(false);
    QCOMPARE(w->windowTitle(), QStringLiteral("PRINT VOUCHER"));
    // Both labels carry the window title text.
    QCOMPARE(w->lblVoucherNo->text(), QStringLiteral("PRINT VOUCHER"));
    QCOMPARE(w->lblClosingDate->text(), QStringLiteral("PRINT VOUCHER"));
    // The type list is the distinct voucher types found in the postings. The listing list is the
    // same with "ALL" appended. The first item, CP, is selected in both.
    QCOMPARE(TestSupport::comboItems(w->cmbVoucherType), (QStringList{"CP", "CR", "JV"}));
    QCOMPARE(TestSupport::comboItems(w->cmbVoucherListing), (QStringList{"CP", "CR", "JV", "ALL"}));
    QCOMPARE(w->cmbVoucherType->currentText(), QStringLiteral("CP"));
    QCOMPARE(w->cmbVoucherListing->currentText(), QStringLiteral("CP"));
    QVERIFY(w->cmbVoucherType->isEditable() && w->cmbVoucherListing->isEditable());
    // The day after the closing date, and today.
    QCOMPARE(w->mskDateFrom->Text(), QStringLiteral("01/01/2026"));
    QCOMPARE(w->mskDateTo->Text(), QStringLiteral("20/04/2026"));
    // The single voucher date box starts as an empty mask, unlike the period boxes, which get
    // defaults.
    QCOMPARE(w->mskDate->Text(), QStringLiteral("__/__/____"));
    QVERIFY(w->txtShowVoucherNo->text().isEmpty());
    QCOMPARE(Events::of(w->txtShowVoucherNo)->MaxLength, 11);
    QVERIFY(w->optCashBook->isChecked());
    QCOMPARE(w->optCashBook->text(), QStringLiteral("CASH BOOK /  DAY BOOK"));
    QCOMPARE(w->optDailyTransactionList->text(), QStringLiteral("DAIL TRANSACTION LIST"));
    QCOMPARE(w->optRecordTracking->text(), QStringLiteral("RECORDING TRACKING"));
    QVERIFY(seams.shown.isEmpty());
    // Digits alone in the voucher number.
    w->txtShowVoucherNo->setFocus();
    // Letters and the dash are dropped as typed, so "1a2-3" leaves "123".
    QTest::keyClicks(w->txtShowVoucherNo, QStringLiteral("1a2-3"));
    QCOMPARE(w->txtShowVoucherNo->text(), QStringLiteral("123"));
}

// Opens with no fixture: there are no postings and no closing date.
void TstPrintVoucher::withoutPostingsOrClosingDate()
{
    KORVANT_OPEN_SHARED(tmp);
    ScriptedSeams seams;
    frmPrintVoucher* w = open(false);
    // The only message on load is the critical missing closing date message. Both combos stay
    // empty and the period boxes stay unfilled.
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Closing date is missing, please specify closing date")});
    QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
    QCOMPARE(w->cmbVoucherType->count(), 0);
    QCOMPARE(w->cmbVoucherListing->count(), 0);   // no "ALL" either
    QCOMPARE(w->mskDateFrom->Text(), QStringLiteral("__/__/____"));
    QCOMPARE(w->mskDateTo->Text(), QStringLiteral("__/__/____"));
    // The empty dates are refused when PRINT is pressed.
    seams.clear();
    // With the From box empty the print is refused and focus goes to mskDateFrom.
    QTest::mouseClick(w->cmdSearch, Qt::LeftButton);
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Date is missing, please enter proper date")});
    QCOMPARE(focusName(), QStringLiteral("mskDateFrom"));
    // With dates, the listing of the empty type runs and lists nothing.
    seams.clear();
    w->mskDateFrom->setMaskText(QStringLiteral("01/01/2026"));
    w->mskDateTo->setMaskText(QStringLiteral("31/01/2026"));
    w->optVoucherListing->setChecked(true);
    // With an empty listing combo the selection formula compares VoucherType with an empty string.
    // A report opens with no rows and no message.
    QTest::mouseClick(w->cmdSearch, Qt::LeftButton);
    QVERIFY2(seams.shown.isEmpty(), qPrintable(seams.last()));
    QCOMPARE(TestSupport::openViewers().size(), 1);
    const Report* r = TestSupport::openViewers().first()->crViewer->reportSource();
    QVERIFY(r->RecordSelectionFormula().endsWith(QStringLiteral("{VoucherListing.VoucherType} = ''")));
    QVERIFY(r->orderedRows().empty());
}

void TstPrintVoucher::menuItemsShowTheirFrame()
{
    KORVANT_OPEN_SHARED(tmp);
    fixture();
    // The voucher number frame is shown for the single item. Both frames occupy the same geometry,
    // so only one is ever seen in the same place.
    frmPrintVoucher* w = open(true);
    QVERIFY(w->frOuterVoucherNo->isVisible());
    QVERIFY(!w->frOuterVoucherDate->isVisible());
    QVERIFY(w->cmdVoucherNoOkay->isVisible());
    QCOMPARE(w->frOuterVoucherNo->geometry(), w->frOuterVoucherDate->geometry());
    // This typed number is later checked to survive switching frames while the window stays
    // loaded.
    w->txtShowVoucherNo->setText(QStringLiteral("7"));
    w = open(false);
    QVERIFY(!w->frOuterVoucherNo->isVisible());
    QVERIFY(w->frOuterVoucherDate->isVisible());
    // The option chosen and the typed values stay while the window is loaded.
    w->optRecordTracking->setChecked(true);
    w = open(true);
    w = open(false);
    QVERIFY(w->optRecordTracking->isChecked());
    QCOMPARE(w->txtShowVoucherNo->text(), QStringLiteral("7"));
    // Cancel unloads: the cash book is selected again after the next load,
    // and the RECORD TRACKING item then prints the cash book.
    QTest::mouseClick(w->cmdVoucherCancel, Qt::LeftButton);
    // Deferred deletion is flushed so exists() reflects the unload caused by Cancel.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frmPrintVoucher::exists());
    w = open(false);
    // A fresh load goes back to the cash book option and an empty number box.
    QVERIFY(w->optCashBook->isChecked());
    QVERIFY(w->txtShowVoucherNo->text().isEmpty());
    ScriptedSeams seams;
    // PRINT with the default dates and the default cash book option opens a single CASH BOOK
    // viewer.
    QTest::mouseClick(w->cmdSearch, Qt::LeftButton);
    QCOMPARE(TestSupport::openViewers().size(), 1);
    QCOMPARE(TestSupport::openViewers().first()->windowTitle(), QStringLiteral("CASH BOOK"));
    w = open(true);
    // The number frame's Cancel unloads the window too.
    QTest::mouseClick(w->cmdVoucherNoCancel, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frmPrintVoucher::exists());
}

// Each row leaves exactly one check failing, and the expected message shows the order in which the
// checks run. An incomplete date ("31/01") is refused before the type and number are looked at.
// 29/02/2026 is refused because 2026 is not a leap year. With both type and number empty the
// number message wins, so the number is checked before the type.
void TstPrintVoucher::singleVoucherChecksInOrder_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("date missing") << "" << "" << "31/01" << QStringLiteral("Date is missing, please enter proper date") << "mskDate";
    QTest::newRow("date wrong") << "CP" << "1" << "29/02/2026" << QStringLiteral("Wrong date, please enter correct date") << "mskDate";
    QTest::newRow("number before type") << "" << "" << "31/01/2026" << QStringLiteral("Please enter voucher #, empty field doesn't show any voucher") << "txtShowVoucherNo";
    QTest::newRow("type missing") << "" << "1" << "31/01/2026" << QStringLiteral("Voucher type is missing, please select voucher type") << "cmbVoucherType";
}

void TstPrintVoucher::singleVoucherChecksInOrder()
{
    QFETCH(QString, type);
    QFETCH(QString, number);
    QFETCH(QString, date);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    KORVANT_OPEN_SHARED(tmp);
    fixture();
    frmPrintVoucher* w = open(true);
    w->cmbVoucherType->setEditText(type);
    w->txtShowVoucherNo->setText(number);
    w->mskDate->setMaskText(date);
    ScriptedSeams seams;
    // The row values are set before seams is created, so only messages caused by OK are compared.
    QTest::mouseClick(w->cmdVoucherNoOkay, Qt::LeftButton);
    QCOMPARE(seams.texts(), QStringList{message});
    QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
    QCOMPARE(focusName(), focus);
    // Any refusal leaves no viewer open.
    QVERIFY(TestSupport::openViewers().isEmpty());
}

void TstPrintVoucher::singleVoucherIsPrinted()
{
    KORVANT_OPEN_SHARED(tmp);
    fixture();
    // The period is set to 2020 so the later check can tell whether the single print rewrote it.
    DbConnection::shared().exec(QStringLiteral("UPDATE tblQVClientInfo SET SDate = ?, EDate = ?"),
                                {Dates::toDb(QDate(2020, 1, 1)), Dates::toDb(QDate(2020, 1, 2))});
    frmPrintVoucher* w = open(true);
    ScriptedSeams seams;
    w->cmbVoucherType->setEditText(QStringLiteral("CP"));
    // The leading zeros are dropped in the selection formula, which compares VoucherNo = 1.
    w->txtShowVoucherNo->setText(QStringLiteral("00001"));
    w->mskDate->setMaskText(QStringLiteral("31/01/2026"));
    QTest::mouseClick(w->cmdVoucherNoOkay, Qt::LeftButton);
    QVERIFY2(seams.shown.isEmpty(), qPrintable(seams.last()));
    QCOMPARE(TestSupport::openViewers().size(), 1);
    frmViewReport* v = TestSupport::openViewers().first();
    QCOMPARE(v->windowTitle(), QStringLiteral("SINGLE VOUCHER"));
    const Report* r = v->crViewer->reportSource();
    QCOMPARE(r->name(), QStringLiteral("crSingleVoucher"));
    QCOMPARE(r->RecordSelectionFormula(),
             QStringLiteral("{SingleVoucher.VoucherType} = 'CP' and {SingleVoucher.VoucherNo} = 1 and "
                            "{SingleVoucher.VDate} = Date('31/01/2026')"));
    // The two lines of CP-1, not the journal voucher of the same date.
    QCOMPARE(int(r->orderedRows().size()), 2);
    QVERIFY(v->crViewer->pages().text().contains(QStringLiteral("CASH PAID VOUCHER")));
    // The voucher's date becomes the run-time WorkingDate.
    QCOMPARE(rt().WorkingDate, QDate(2026, 1, 31));
    // The parameter row is not written.
    QCOMPARE(period(), (QStringList{"01/01/2020", "02/01/2020"}));
    // After printing, the OK button stays enabled and focus comes back to it.
    QVERIFY(w->cmdVoucherNoOkay->isEnabled());
    QTRY_COMPARE(focusName(), QStringLiteral("cmdVoucherNoOkay"));

    // A voucher that does not exist prints an empty voucher, without a message.
    w->txtShowVoucherNo->setText(QStringLiteral("99999999999"));
    // The 11-digit number fills the box's MaxLength of 11. No voucher matches, so a second viewer
    // opens with no rows.
    QTest::mouseClick(w->cmdVoucherNoOkay, Qt::LeftButton);
    QVERIFY2(seams.shown.isEmpty(), qPrintable(seams.last()));
    QCOMPARE(TestSupport::openViewers().size(), 2);
    // Two viewers are open, and the check passes if either of them has no rows.
    bool empty = false;
    for (frmViewReport* e : TestSupport::openViewers())
        empty = empty || e->crViewer->reportSource()->orderedRows().empty();
    QVERIFY(empty);
}

void TstPrintVoucher::periodReportsArePrinted_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("lines");
    // The January range shared by the listing formulas. Record tracking instead filters on
    // EntryDate over the same dates.
    const QString range = QStringLiteral("{VoucherListing.VDate} >= Date('01/01/2026') and "
                                         "{VoucherListing.VDate} <= Date('31/01/2026')");
    // The line counts are those of printedLines. The listing of ALL gives 4, from CP-1 and JV-1,
    // because CR-1 of 02/02 is out of range. JV gives 2. A type typed as XX matches nothing and
    // gives 0. Daily transactions give 4, because all four January codes (21-, 19-, 14-, 21-) lie
    // inside the two code ranges. Record tracking gives 2, because only CP-1 was entered in
    // January.
    QTest::newRow("cash book") << "optCashBook" << "" << "CASH BOOK" << "crCashBook" << "" << "" << 2;
    QTest::newRow("listing of a type") << "optVoucherListing" << "JV" << "VOUCHER LISTING" << "crVoucherListing"
                                       << "VOUCHER LISTING (JV)" << range + " and {VoucherListing.VoucherType} = 'JV'" << 2;
    QTest::newRow("listing of all") << "optVoucherListing" << "ALL" << "VOUCHER LISTING" << "crVoucherListing"
                                    << "VOUCHER LISTING (ALL)" << range << 4;
    QTest::newRow("listing of a typed type") << "optVoucherListing" << "XX" << "VOUCHER LISTING" << "crVoucherListing"
                                             << "VOUCHER LISTING (XX)" << range + " and {VoucherListing.VoucherType} = 'XX'" << 0;
    QTest::newRow("crash report") << "optVoucherCrashReport" << "" << "VOUCHER CRASH REPORT" << "crVoucherCrashReport"
                                  << "" << "" << 0;
    QTest::newRow("daily transaction list") << "optDailyTransactionList" << "" << "DAILY TRANSACTION LIST"
        << "crVoucherListing" << "DAILY TRANSACTION LIST"
        << range + " and (({VoucherListing.PartyCode} >= '14-00-000' and {VoucherListing.PartyCode} <= '19-99-999') or "
                   "({VoucherListing.PartyCode} >= '21-00-000' and {VoucherListing.PartyCode} <= '99-99-999'))" << 4;
    QTest::newRow("record tracking") << "optRecordTracking" << "" << "RECORD TRACKING REPORT" << "crVoucherListing"
        << "RECORD TRACKING REPORT"
        << "{VoucherListing.EntryDate} >= Date('01/01/2026') and {VoucherListing.EntryDate} <= Date('31/01/2026')" << 2;
}

void TstPrintVoucher::periodReportsArePrinted()
{
    QFETCH(QString, option);
    QFETCH(QString, listed);
    QFETCH(QString, caption);
    QFETCH(QString, report);
    QFETCH(QString, title);
    QFETCH(QString, formula);
    QFETCH(int, lines);
    KORVANT_OPEN_SHARED(tmp);
    fixture();
    frmPrintVoucher* w = open(false);
    ScriptedSeams seams;
    w->mskDateFrom->setMaskText(QStringLiteral("01/01/2026"));
    w->mskDateTo->setMaskText(QStringLiteral("31/01/2026"));
    // option is the radio button's object name, found by findChild.
    w->findChild<QRadioButton*>(option)->setChecked(true);
    // The listing combo is only changed for listing rows. Other options leave its default as it
    // is.
    if (!listed.isEmpty())
        w->cmbVoucherListing->setEditText(listed);
    QTest::mouseClick(w->cmdSearch, Qt::LeftButton);
    QVERIFY2(seams.shown.isEmpty(), qPrintable(seams.last()));
    QCOMPARE(TestSupport::openViewers().size(), 1);
    frmViewReport* v = TestSupport::openViewers().first();
    QCOMPARE(v->windowTitle(), caption);
    const Report* r = v->crViewer->reportSource();
    QCOMPARE(r->name(), report);
    QCOMPARE(r->RecordSelectionFormula(), formula);
    if (!title.isEmpty())
        QCOMPARE(r->textObject(T::Title), title);
    // The crash report is not checked for the DateFrom and DateTo texts.
    if (report != QLatin1String("crVoucherCrashReport")) {
        QCOMPARE(r->textObject(T::DateFrom), QStringLiteral("01/01/2026"));
        QCOMPARE(r->textObject(T::DateTo), QStringLiteral("31/01/2026"));
    }
    QCOMPARE(printedLines(v), lines);
    // Every option writes the period into the parameter row.
    QCOMPARE(period(), (QStringList{"01/01/2026", "31/01/2026"}));
    // Besides the parameter row, the period also goes into the run-time ReportStartDate and
    // ReportEndDate.
    QCOMPARE(rt().ReportStartDate, QDate(2026, 1, 1));
    QCOMPARE(rt().ReportEndDate, QDate(2026, 1, 31));
    QVERIFY(w->cmdSearch->isEnabled());
    // After printing, focus returns to the From box.
    QTRY_COMPARE(focusName(), QStringLiteral("mskDateFrom"));
}

void TstPrintVoucher::periodDatesAreCheckedOnActivation()
{
    KORVANT_OPEN_SHARED(tmp);
    fixture();
    frmPrintVoucher* w = open(false);
    ScriptedSeams seams;
    // Day 32 is refused with the wrong date message, and focus goes to the To box. Return on the
    // focused PRINT button activates it as a click would.
    w->mskDateTo->setMaskText(QStringLiteral("32/01/2026"));
    w->cmdSearch->setFocus();
    QTest::keyClick(w->cmdSearch, Qt::Key_Return);
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Wrong date, please enter correct date")});
    QCOMPARE(focusName(), QStringLiteral("mskDateTo"));
    QVERIFY(TestSupport::openViewers().isEmpty());
    // A start after the end is taken without a word.
    seams.clear();
    w->mskDateFrom->setMaskText(QStringLiteral("31/01/2026"));
    w->mskDateTo->setMaskText(QStringLiteral("01/01/2026"));
    w->cmdSearch->setFocus();
    // Space activates PRINT too. From 31/01 to 01/01 is accepted without a message, and the period
    // is written in the order given.
    QTest::keyClick(w->cmdSearch, Qt::Key_Space);
    QVERIFY(seams.shown.isEmpty());
    QCOMPARE(TestSupport::openViewers().size(), 1);
    QCOMPARE(period(), (QStringList{"31/01/2026", "01/01/2026"}));
}

QTEST_MAIN(TstPrintVoucher)
#include "tst_printvoucher.moc"
