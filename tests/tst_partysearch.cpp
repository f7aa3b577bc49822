// The ledger window "PARTY BALANCE", driven as a user does, on both
// engines: what it loads, the two menu items and their panels, the checks
// and their messages in order, the reports it launches with their
// parameters, texts and selections, and its reloading after Cancel.

#include "accounts/LedgerReports.h"
#include "accounts/frmPartySearch.h"
#include "core/data/Clock.h"
#include "core/data/DateRules.h"
#include "core/data/DbConnection.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/viewer/frmViewReport.h"
#include "reports/LedgerReportTexts.h"
#include "support/GuiSupport.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>

namespace T = LedgerReportTexts;

using TestSupport::focusName;

namespace {

// Adds a chart account with a code and a name only, and no postings. The expected name list in
// loadFillsListsAndDates leaves out the CUSTOMERS account added here, and it holds names that no
// call here adds.
void addAccount(const QString& code, const QString& name)
{
    DbConnection::shared().exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES (?, ?)"),
                                {code, name});
}

// Writes one ledger row, and the sign of balance picks the side. For example, -5000000 gives
// PartyDR 0, PartyCR 5000000 and PartyBalance -5000000, while a positive amount goes to PartyDR.
// Voucher number 0 marks the opening row. search is stored as given, so callers can pass a null
// variant, an empty string or a description.
void post(const QString& type, int no, const QDate& d, const QString& code, const QString& name, qint64 balance,
          const QVariant& search)
{
    DbConnection::shared().exec(
        QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VoucherNo, VDate, PartyCode, PartyName, PartyDR, "
                       "PartyCR, PartyBalance, PartyDesc, SearchDesc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {type, no, Dates::toDb(d), code, name, balance > 0 ? balance : 0, balance < 0 ? -balance : 0, balance,
         no == 0 ? QStringLiteral("OPENING BALANCE") : QStringLiteral("LINE"), search});
}

// Sets up the chart and the postings that every test except withoutPostingsTheTypeListIsEmpty
// reads. The rows are written inside one transaction and committed at the end.
void fixture()
{
    DbTransaction tx(DbConnection::shared());
    addAccount(QStringLiteral("17-10-000"), QStringLiteral("CUSTOMERS"));
    addAccount(QStringLiteral("17-10-001"), QStringLiteral("O'BRIEN & SONS"));
    addAccount(QStringLiteral("14-10-001"), QStringLiteral("EMIRATES AIRLINE"));
    const QDate d(2026, 2, 3);
    post(QStringLiteral("JV"), 0, QDate(2026, 1, 1), QStringLiteral("17-10-001"), QStringLiteral("O'BRIEN & SONS"),
         15000000, QVariant(QMetaType(QMetaType::QString)));
    // The cash receipt of 3 February: 500.00 credited to O'BRIEN & SONS, with the matching debit
    // to 19-10-001 on the next line.
    post(QStringLiteral("CR"), 1, d, QStringLiteral("17-10-001"), QStringLiteral("O'BRIEN & SONS"), -5000000,
         QStringLiteral("TKT 1001"));
    post(QStringLiteral("CR"), 1, d, QStringLiteral("19-10-001"), QStringLiteral("CASH IN HAND"), 5000000, QString());
    // A pair of OS rows for 0.10 each way. Their descriptions differ only in case from the
    // receipt's, so the description list must fold "TKT 1001" and "tkt 1001" into one entry.
    post(QStringLiteral("OS"), 1, d, QStringLiteral("14-10-001"), QStringLiteral("EMIRATES AIRLINE"), -1000,
         QStringLiteral("TKT 2002"));
    post(QStringLiteral("OS"), 1, d, QStringLiteral("17-10-001"), QStringLiteral("O'BRIEN & SONS"), 1000,
         QStringLiteral("tkt 1001"));
    tx.commit();
}

// Unloads only when a window exists. It then delivers pending deferred deletes, so that exists()
// is false before the next test opens the window.
void unloadWindow()
{
    if (frmPartySearch::exists())
        frmPartySearch::instance()->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Reads the first report-parameter row and shows its dates in the mask boxes' text form, so they
// compare as strings. If there is no row, the default record yields empty strings.
// printChecksInOrder relies on this when it checks that PartyCode was never written.
QStringList parameterRow()
{
    const QSqlRecord r = DbConnection::shared()
                             .rows(QStringLiteral("SELECT SDate, EDate, PartyCode, PartyName, VoucherType, PartyCode1 "
                                                  "FROM tblQVClientInfo"))
                             .value(0);
    return {Dates::show(Dates::fromDb(r.value(0))), Dates::show(Dates::fromDb(r.value(1))), r.value(2).toString(),
            r.value(3).toString(), r.value(4).toString(), r.value(5).toString()};
}

} // namespace

// Each slot runs once per engine row that initTestCase_data adds. init fixes the run-time dates
// before every slot. cleanup closes the report viewers and unloads the window even after a failed
// check, so no state carries into the next slot.
class TstPartySearch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void init()
    {
        rt().reset();
        // The from-date boxes load FirstOpenDate (01/01/2026). The to-date boxes show Clock::today
        // instead, which loadFillsListsAndDates pins for that reason.
        rt().TodayDate = QDate(2026, 3, 14);
        rt().FirstOpenDate = QDate(2026, 1, 1);
        rt().ReportZoom = 100;
    }
    void cleanup()
    {
        TestSupport::closeViewers();
        unloadWindow();
    }

    void loadFillsListsAndDates();
    void menuItemsShowOnePanelAndKeepValues();
    void codeAndNameBoxesFollowEachOther();
    void printChecksInOrder_data();
    void printChecksInOrder();
    void ledgerOfAccountIsLaunched();
    void ledgerByVoucherIsLaunched_data();
    void ledgerByVoucherIsLaunched();
    void withoutPostingsTheTypeListIsEmpty();

private:
    frmPartySearch* open(bool byVoucher = false);
};

// Opens the window through the same menu entry a user would, choosing the panel. instance() is
// kept between calls, so reopening switches panels without reloading the values typed. If the
// window never becomes active, the slot only warns and carries on.
frmPartySearch* TstPartySearch::open(bool byVoucher)
{
    byVoucher ? OpenLedgerOfAccountByVoucher() : OpenLedgerOfAccount();
    frmPartySearch* w = frmPartySearch::instance();
    if (!QTest::qWaitForWindowActive(w))
        qWarning("the ledger window did not become active");
    return w;
}

void TstPartySearch::loadFillsListsAndDates()
{
    // The day stays the same while the test runs, even across midnight.
    Clock::setToday(QDate::currentDate());
    // Clears the clock override on every exit, including an early return from a failed QCOMPARE.
    const auto resetClock = qScopeGuard([] { Clock::setToday({}); });
    KORVANT_OPEN_SHARED(tmp);
    fixture();
    ScriptedSeams seams;
    frmPartySearch* w = open();
    QCOMPARE(w->windowTitle(), QStringLiteral("PARTY BALANCE"));
    const QString today = Dates::show(Clock::today());
    QCOMPARE(w->mskDateFrom1->Text(), QStringLiteral("01/01/2026"));
    QCOMPARE(w->mskDateFromVoucher->Text(), QStringLiteral("01/01/2026"));
    QCOMPARE(w->mskDateTo1->Text(), today);
    QCOMPARE(w->mskDateToVoucher->Text(), today);
    // An empty code box shows its mask placeholders.
    QCOMPARE(w->mskPartyCode1->Text(), QStringLiteral("__-__-___"));
    // The posting accounts by name (no group account), both name boxes empty.
    const QStringList names{"CASH IN HAND", "EMIRATES AIRLINE", "O'BRIEN & SONS", "OTHER SERVICES INCOM",
                            "SALES INCOME", "STOCK EXPENSE ACCOUNT"};
    // The names are sorted, and the group account CUSTOMERS (17-10-000) is absent.
    QCOMPARE(TestSupport::comboItems(w->cmbPartyName1), names);
    QCOMPARE(TestSupport::comboItems(w->cmbPartyNameVoucher), names);
    QVERIFY(w->cmbPartyName1->currentText().isEmpty());
    QVERIFY(w->cmbPartyNameVoucher->currentText().isEmpty());
    // The voucher types of the postings, the first shown; a pick-only list.
    QCOMPARE(TestSupport::comboItems(w->cmbVoucherType), (QStringList{"CR", "JV", "OS"}));
    QCOMPARE(w->cmbVoucherType->currentText(), QStringLiteral("CR"));
    QVERIFY(!w->cmbVoucherType->isEditable());
    // The descriptions found, once each whatever their case, none for postings without one.
    QCOMPARE(TestSupport::comboItems(w->cmbSearchDesc).size(), 2);
    // Which case of the folded description survives is not fixed, so the entry is compared in
    // upper case.
    QCOMPARE(TestSupport::comboItems(w->cmbSearchDesc).first().toUpper(), QStringLiteral("TKT 1001"));
    QCOMPARE(TestSupport::comboItems(w->cmbSearchDesc).last(), QStringLiteral("TKT 2002"));
    QVERIFY(w->cmbSearchDesc->currentText().isEmpty());
    QVERIFY(w->optStandardLedger->isChecked());
    QVERIFY(seams.shown.isEmpty());
}

void TstPartySearch::menuItemsShowOnePanelAndKeepValues()
{
    KORVANT_OPEN_SHARED(tmp);
    fixture();
    frmPartySearch* w = open();
    QVERIFY(w->frOuterParty1->isVisible());
    QVERIFY(!w->frOuterPartyVoucher->isVisible());
    QVERIFY(w->cmdLedgerOfAccount->isVisible());
    QCOMPARE(w->lblTitle1->text(), QStringLiteral("LEDGER OF ACCOUNT"));
    // Both panels sit in the same place, so only one of them shows at a time.
    QCOMPARE(w->frOuterParty1->geometry(), w->frOuterPartyVoucher->geometry());
    // These values must survive a switch to the other panel and back, because the window is not
    // unloaded in between.
    w->mskPartyCode1->setMaskText(QStringLiteral("17-10-001"));
    w->mskDateFrom1->setMaskText(QStringLiteral("05/01/2026"));
    w->cmbSearchDesc->setEditText(QStringLiteral("TKT"));

    w = open(true);
    QVERIFY(!w->frOuterParty1->isVisible());
    QVERIFY(w->frOuterPartyVoucher->isVisible());
    QCOMPARE(w->lblPartyBalanceVoucher->text(), QStringLiteral("PARTY BALANCE"));
    w = open();
    QVERIFY(w->frOuterParty1->isVisible() && !w->frOuterPartyVoucher->isVisible());
    QCOMPARE(w->mskPartyCode1->Text(), QStringLiteral("17-10-001"));
    QCOMPARE(w->mskDateFrom1->Text(), QStringLiteral("05/01/2026"));
    QCOMPARE(w->cmbSearchDesc->currentText(), QStringLiteral("TKT"));

    // Cancel unloads: the next opening loads the dates and lists afresh.
    addAccount(QStringLiteral("21-10-001"), QStringLiteral("ACCOUNT ADDED"));
    QTest::mouseClick(w->cmdCancel1, Qt::LeftButton);
    // Cancel's unload completes only once deferred deletes are delivered. Without this call,
    // exists() would still be true.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frmPartySearch::exists());
    w = open(true);
    // The ledger panel's boxes are reloaded too, even though the voucher panel is the one opened.
    QCOMPARE(w->mskDateFrom1->Text(), QStringLiteral("01/01/2026"));
    QCOMPARE(w->mskPartyCode1->Text(), QStringLiteral("__-__-___"));
    QVERIFY(TestSupport::comboItems(w->cmbPartyNameVoucher).contains(QStringLiteral("ACCOUNT ADDED")));
    QTest::mouseClick(w->cmdCancelVoucher, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frmPartySearch::exists());
}

void TstPartySearch::codeAndNameBoxesFollowEachOther()
{
    KORVANT_OPEN_SHARED(tmp);
    fixture();
    frmPartySearch* w = open();
    w->mskPartyCode1->setFocus();
    // The mask supplies the dashes. "14100" then "01" fill 14-10-001, and Tab leaving the box
    // fills in the matching name.
    QTest::keyClicks(w->mskPartyCode1, QStringLiteral("14100"));
    QTest::keyClicks(w->mskPartyCode1, QStringLiteral("01"));
    QTest::keyClick(w->mskPartyCode1, Qt::Key_Tab);
    QCOMPARE(w->cmbPartyName1->currentText(), QStringLiteral("EMIRATES AIRLINE"));
    // A name of any case gives its code on leaving; a name of no account the empty code.
    w->cmbPartyName1->setEditText(QStringLiteral("o'brien & sons"));
    // Focus in and then out triggers the name box's leave handling. The lower-case name still
    // finds 17-10-001.
    w->cmbPartyName1->setFocus();
    w->mskDateFrom1->setFocus();
    QCOMPARE(w->mskPartyCode1->Text(), QStringLiteral("17-10-001"));
    w->cmbPartyName1->setFocus();
    // A name that matches no account leaves the code box empty (placeholders only).
    w->cmbPartyName1->setEditText(QStringLiteral("NOBODY"));
    w->mskDateFrom1->setFocus();
    QCOMPARE(w->mskPartyCode1->Text(), QStringLiteral("__-__-___"));

    w = open(true);
    w->mskPartyCodeVoucher->setFocus();
    // In the voucher panel the pairing runs from the code to the name when the code box is left.
    w->mskPartyCodeVoucher->setMaskText(QStringLiteral("17-10-001"));
    w->mskDateFromVoucher->setFocus();
    QCOMPARE(w->cmbPartyNameVoucher->currentText(), QStringLiteral("O'BRIEN & SONS"));
}

// Six rows per panel, each failing one check. "start missing" also has an empty end date and code,
// yet only the start's message appears, so only the first failure is reported. 29/02/2026 and
// 31/04/2026 are not real dates. "end wrong" has an empty code, and the date message wins over the
// code message. A half-typed code and a code of no account give the same message.
void TstPartySearch::printChecksInOrder_data()
{
    QTest::addColumn<bool>("byVoucher");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    for (bool v : {false, true}) {
        const QString p = v ? QStringLiteral("voucher: ") : QStringLiteral("ledger: ");
        const QString fromBox = v ? QStringLiteral("mskDateFromVoucher") : QStringLiteral("mskDateFrom1");
        const QString toBox = v ? QStringLiteral("mskDateToVoucher") : QStringLiteral("mskDateTo1");
        const QString codeBox = v ? QStringLiteral("mskPartyCodeVoucher") : QStringLiteral("mskPartyCode1");
        // The dates first (on activation), the start before the end, then the code.
        QTest::newRow(qPrintable(p + "start missing")) << v << "01/01" << "" << "" << QStringLiteral("Date is missing, please enter proper date") << fromBox;
        QTest::newRow(qPrintable(p + "start wrong")) << v << "29/02/2026" << "31/03/2026" << "17-10-001"
                                                     << QStringLiteral("Wrong date, please enter correct date") << fromBox;
        QTest::newRow(qPrintable(p + "end wrong")) << v << "01/01/2026" << "31/04/2026" << "" << QStringLiteral("Wrong date, please enter correct date") << toBox;
        QTest::newRow(qPrintable(p + "code missing")) << v << "01/01/2026" << "31/03/2026" << ""
                                                      << QStringLiteral("Party code is missing, please enter party code") << codeBox;
        QTest::newRow(qPrintable(p + "code half typed")) << v << "01/01/2026" << "31/03/2026" << "17-1"
                                                         << QStringLiteral("Party code not found, please enter correct party code") << codeBox;
        QTest::newRow(qPrintable(p + "code of no account")) << v << "01/01/2026" << "31/03/2026" << "17-10-099"
                                                            << QStringLiteral("Party code not found, please enter correct party code") << codeBox;
    }
}

void TstPartySearch::printChecksInOrder()
{
    QFETCH(bool, byVoucher);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    KORVANT_OPEN_SHARED(tmp);
    fixture();
    frmPartySearch* w = open(byVoucher);
    MaskBox* fromBox = byVoucher ? w->mskDateFromVoucher : w->mskDateFrom1;
    MaskBox* toBox = byVoucher ? w->mskDateToVoucher : w->mskDateTo1;
    MaskBox* codeBox = byVoucher ? w->mskPartyCodeVoucher : w->mskPartyCode1;
    fromBox->setMaskText(from);
    toBox->setMaskText(to);
    codeBox->setMaskText(code);
    // Created after the window opens, so only the click's messages are counted.
    ScriptedSeams seams;
    QTest::mouseClick(byVoucher ? w->cmdLedgerOfAccountVoucher : w->cmdLedgerOfAccount, Qt::LeftButton);
    QCOMPARE(seams.texts(), QStringList{message});
    QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
    // The focus moves to the box that failed the check.
    QCOMPARE(focusName(), focus);
    QVERIFY(TestSupport::openViewers().isEmpty());
    // A failed check stops before the report parameters are written.
    QVERIFY(parameterRow().at(2).isEmpty());
}

void TstPartySearch::ledgerOfAccountIsLaunched()
{
    KORVANT_OPEN_SHARED(tmp);
    fixture();
    frmPartySearch* w = open();
    ScriptedSeams seams;
    // The by-voucher ledger's columns are left as the last report wrote them.
    DbConnection::shared().exec(QStringLiteral("UPDATE tblQVClientInfo SET VoucherType = 'OS', PartyCode1 = 'TKT%'"));
    w->mskDateFrom1->setMaskText(QStringLiteral("01/02/2026"));
    w->mskDateTo1->setMaskText(QStringLiteral("28/02/2026"));
    w->mskPartyCode1->setMaskText(QStringLiteral("17-10-001"));
    w->cmbPartyName1->setEditText(QStringLiteral("O'BRIEN & SONS"));
    QTest::mouseClick(w->cmdLedgerOfAccount, Qt::LeftButton);
    QVERIFY2(seams.shown.isEmpty(), qPrintable(seams.last()));
    const QList<frmViewReport*> viewers = TestSupport::openViewers();
    QCOMPARE(viewers.size(), 1);
    frmViewReport* v = viewers.first();
    QCOMPARE(v->windowTitle(), QStringLiteral("LEDGER OF ACCOUNT"));
    const Report* r = v->crViewer->reportSource();
    QCOMPARE(r->name(), QStringLiteral("crLedgerOfAccount"));
    QCOMPARE(r->dataSourceName(), QStringLiteral("Ledger"));
    QCOMPARE(r->subreport(QStringLiteral("LinkSingleVoucher"))->dataSourceName(), QStringLiteral("SingleVoucher"));
    QCOMPARE(r->textObject(T::PartyName), QStringLiteral("O'BRIEN & SONS"));
    QCOMPARE(r->textObject(T::PartyCode), QStringLiteral("17-10-001"));
    QCOMPARE(r->textObject(T::DateFrom), QStringLiteral("01/02/2026"));
    QCOMPARE(r->textObject(T::DateTo), QStringLiteral("28/02/2026"));
    QVERIFY(r->RecordSelectionFormula().isEmpty());
    QCOMPARE(parameterRow(), (QStringList{"01/02/2026", "28/02/2026", "17-10-001", "O'BRIEN & SONS", "OS", "TKT%"}));
    QCOMPARE(rt().ReportStartDate, QDate(2026, 2, 1));
    QCOMPARE(rt().ReportEndDate, QDate(2026, 2, 28));
    // The ledger: brought forward 1,500 Dr, the receipt and the service line.
    const QString text = v->crViewer->pages().text();
    QVERIFY(text.contains(QStringLiteral("1,500.00 Dr")));
    QVERIFY(text.contains(QStringLiteral("1,000.10 Dr")));
    QVERIFY(w->cmdLedgerOfAccount->isEnabled());
    // Focus returns to the name box after printing, possibly after further events, hence the
    // retrying compare.
    QTRY_COMPARE(focusName(), QStringLiteral("cmbPartyName1"));

    // Enter on the button prints as a click does (its date check first).
    w->mskDateTo1->setMaskText(QStringLiteral("30/02/2026"));
    w->cmdLedgerOfAccount->setFocus();
    QTest::keyClick(w->cmdLedgerOfAccount, Qt::Key_Return);
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Wrong date, please enter correct date")});
    QCOMPARE(TestSupport::openViewers().size(), 1);
    w->mskDateTo1->setMaskText(QStringLiteral("31/03/2026"));
    w->cmdLedgerOfAccount->setFocus();
    // Each print opens a new viewer; the first one is not reused.
    QTest::keyClick(w->cmdLedgerOfAccount, Qt::Key_Space);
    QCOMPARE(TestSupport::openViewers().size(), 2);
}

void TstPartySearch::ledgerByVoucherIsLaunched_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("lines");
    // JV uses its own report with no selection formula, even when a description is typed. Other
    // types select with a Like pattern of "*" plus the description. Lines counted for 17-10-001:
    // the JV opening row, the OS "tkt 1001" row, the CR row for the empty description, and none
    // for "2002".
    QTest::newRow("journal: no description") << "JV" << "1001" << "crLedgerOfAccountByVoucherJV" << "" << 1;
    QTest::newRow("other type, description") << "OS" << "1001"
        << "crLedgerOfAccountByVoucher" << "{LedgerOfAccountByVoucher.SearchDesc} Like '*1001'" << 1;
    QTest::newRow("other type, no description") << "CR" << ""
        << "crLedgerOfAccountByVoucher" << "{LedgerOfAccountByVoucher.SearchDesc} Like '*'" << 1;
    QTest::newRow("description matching nothing") << "CR" << "2002"
        << "crLedgerOfAccountByVoucher" << "{LedgerOfAccountByVoucher.SearchDesc} Like '*2002'" << 0;
}

void TstPartySearch::ledgerByVoucherIsLaunched()
{
    QFETCH(QString, type);
    QFETCH(QString, description);
    QFETCH(QString, report);
    QFETCH(QString, formula);
    QFETCH(int, lines);
    KORVANT_OPEN_SHARED(tmp);
    fixture();
    frmPartySearch* w = open(true);
    ScriptedSeams seams;
    w->mskDateFromVoucher->setMaskText(QStringLiteral("01/01/2026"));
    w->mskDateToVoucher->setMaskText(QStringLiteral("31/03/2026"));
    w->mskPartyCodeVoucher->setMaskText(QStringLiteral("17-10-001"));
    w->cmbPartyNameVoucher->setEditText(QStringLiteral("O'BRIEN & SONS"));
    w->cmbVoucherType->setCurrentText(type);
    // The type box takes only items from its list, so this confirms the type actually exists in
    // the list.
    QCOMPARE(w->cmbVoucherType->currentText(), type);
    w->cmbSearchDesc->setEditText(description);
    QTest::mouseClick(w->cmdLedgerOfAccountVoucher, Qt::LeftButton);
    QVERIFY2(seams.shown.isEmpty(), qPrintable(seams.last()));
    QCOMPARE(TestSupport::openViewers().size(), 1);
    frmViewReport* v = TestSupport::openViewers().first();
    QCOMPARE(v->windowTitle(), QStringLiteral("LEDGER OF ACCOUNT BY VOUCHER"));
    const Report* r = v->crViewer->reportSource();
    QCOMPARE(r->name(), report);
    QCOMPARE(r->RecordSelectionFormula(), formula);
    QCOMPARE(r->textObject(T::Title), QStringLiteral("LEDGER OF ACCOUNT (%1)").arg(type));
    QCOMPARE(r->textObject(T::DateFrom), QStringLiteral("01/01/2026"));
    QCOMPARE(r->textObject(T::DateTo), QStringLiteral("31/03/2026"));
    QCOMPARE(int(r->orderedRows().size()), lines);
    // For every row, PartyCode1 reads "TKT%" whatever description is typed, and VoucherType holds
    // the chosen type.
    QCOMPARE(parameterRow(), (QStringList{"01/01/2026", "31/03/2026", "17-10-001", "O'BRIEN & SONS", type, "TKT%"}));
    QVERIFY(w->cmdLedgerOfAccountVoucher->isEnabled());
    QTRY_COMPARE(focusName(), QStringLiteral("cmbPartyNameVoucher"));
}

// No fixture runs here, so the slot writes no postings of its own and the window loads its lists
// from an empty ledger.
void TstPartySearch::withoutPostingsTheTypeListIsEmpty()
{
    KORVANT_OPEN_SHARED(tmp);
    ScriptedSeams seams;
    frmPartySearch* w = open(true);
    QCOMPARE(w->cmbVoucherType->count(), 0);
    QCOMPARE(w->cmbSearchDesc->count(), 0);
    // The by-voucher ledger then runs with an empty type, on the report for
    // types other than "JV", and lists nothing.
    w->mskPartyCodeVoucher->setMaskText(QStringLiteral("19-10-001"));
    QTest::mouseClick(w->cmdLedgerOfAccountVoucher, Qt::LeftButton);
    QVERIFY2(seams.shown.isEmpty(), qPrintable(seams.last()));
    QCOMPARE(TestSupport::openViewers().size(), 1);
    QCOMPARE(TestSupport::openViewers().first()->crViewer->reportSource()->name(), QStringLiteral("crLedgerOfAccountByVoucher"));
    QVERIFY(TestSupport::openViewers().first()->crViewer->reportSource()->orderedRows().empty());
}

QTEST_MAIN(TstPartySearch)
#include "tst_partysearch.moc"
