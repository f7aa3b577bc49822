// The care-of recovery reports and their window, on both engines: the texts
// of both reports on the financial reports' ledger, figures worked by hand;
// the window's two modes as the menu items prepare them, the SINGLE CARE OF
// list of names; what each report writes into the parameter row; a care-of
// name typed with an apostrophe; refused dates; and the main window's
// items of the recovery and comparison reports.
//
// KORVANT_UPDATE_EXPECTED=1 rewrites the expected files from the output.

#include "app/frmMDIKorvant.h"
#include "core/data/DateRules.h"
#include "core/data/DbConnection.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/report/ReportLayout.h"
#include "core/viewer/ShowReport.h"
#include "core/viewer/frmViewReport.h"
#include "reports/LedgerReportTexts.h"
#include "reports/RecoveryReports.h"
#include "reports/frmCommissionReport.h"
#include "reports/frmComparisonReports.h"
#include "support/FinancialFixture.h"
#include "support/GuiSupport.h"
#include "support/ReportPageChecks.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

namespace T = LedgerReportTexts;
using TestSupport::focusName;

namespace {

// The parameter row as text.
QStringList parameterRow()
{
    // Returns the parameter row in a fixed order: the two dates as dd/mm/yyyy, then PartyCode,
    // PartyCode1, PartyName, VoucherType and CareOf as plain text. Only the first row is read.
    const QSqlRecord r = DbConnection::shared().rows(QStringLiteral(
        "SELECT SDate, EDate, PartyCode, PartyCode1, PartyName, VoucherType, CareOf FROM tblQVClientInfo")).value(0);
    QStringList out{Dates::show(Dates::fromDb(r.value(0))), Dates::show(Dates::fromDb(r.value(1)))};
    for (int i = 2; i < 7; ++i)
        out << r.value(i).toString();
    return out;
}

// Fills the parameter row with recognisable values in parameterRow's order. A test can then see
// which fields a print overwrites and which it keeps.
void keepParameters()
{
    WriteReportParams({QDate(2020, 1, 1), QDate(2020, 1, 2), QStringLiteral("KEPT CODE"), QStringLiteral("KEPT CODE1"),
                       QStringLiteral("KEPT NAME"), QStringLiteral("JV"), QStringLiteral("KEPT CARE OF")},
                      DbConnection::shared());
}

// Waits for the window to become active. On timeout it only warns and returns the window anyway.
frmCommissionReport* settle(frmCommissionReport* w)
{
    if (!QTest::qWaitForWindowActive(w))
        qWarning("the window did not become active");
    return w;
}

// The ALL and SINGLE entry points act on the same frmCommissionReport instance, switching its
// mode.
frmCommissionReport* openAll()
{
    OpenAllCareOfRecovery();
    return settle(frmCommissionReport::instance());
}

frmCommissionReport* openSingle()
{
    OpenSingleCareOfRecovery();
    return settle(frmCommissionReport::instance());
}

// Returns null unless exactly one viewer is open, so a QVERIFY on the result fails both with none
// and with several.
const Report* onlyReport()
{
    const QList<frmViewReport*> v = TestSupport::openViewers();
    return v.size() == 1 ? v.first()->crViewer->reportSource() : nullptr;
}

// Gives each printed row's PartyCode in the report's print order.
QStringList printedCodes(const Report& r)
{
    QStringList out;
    for (int i : r.orderedRows())
        out << ReportRow(&r.data(), i).text(QStringLiteral("PartyCode"));
    return out;
}

// Adds one name to the care-of register, which SINGLE CARE OF lists.
void addCareOf(const QString& name)
{
    DbConnection::shared().exec(QStringLiteral("INSERT INTO tblCareOf (Name) VALUES (?)"), {name});
}

} // namespace

class TstRecoveryReports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    // Points KORVANT_CONFIG at none.ini inside this test's own temporary directory, a file this
    // class never writes.
    void initTestCase() { qputenv("KORVANT_CONFIG", dir_.filePath(QStringLiteral("none.ini")).toUtf8()); }
    void init()
    {
        rt().reset();
        rt().TodayDate = QDate(2026, 3, 14);
        rt().ReportZoom = 100;
    }
    // Closes viewers and unloads both report windows, then flushes deferred deletions so no window
    // carries over into the next test.
    void cleanup()
    {
        TestSupport::closeViewers();
        if (frmCommissionReport::exists())
            frmCommissionReport::instance()->Unload();
        if (frmComparisonReports::exists())
            frmComparisonReports::instance()->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void reportsMatchExpectedText_data();
    void reportsMatchExpectedText();
    void menuItemsPrepareTheirMode();
    void singleListsTheRegister();
    void reportsWriteTheirParameters();
    void careOfNameWithAnApostrophe();
    void personsAreHeadedOnEveryPage();
    void refusedDatesPrintNothing_data();
    void refusedDatesPrintNothing();
    void mainWindowItems();

private:
    QTemporaryDir dir_;
};

void TstRecoveryReports::reportsMatchExpectedText_data()
{
    QTest::addColumn<QString>("careOf");   // empty: every care-of person
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expectedFile");
    QTest::newRow("all") << "" << "ALL CARE OF RECOVERY REPORT" << "care-of-recovery-all.txt";
    // The name as typed, in another case than the chart's.
    QTest::newRow("single") << "bilal" << "SINGLE CARE OF RECOVERY REPORT" << "care-of-recovery-single.txt";
}

// From 15/01/2026 to 31/03/2026, by hand: EMIRATES AIRLINE (AHMED) brought
// forward the 1,250.00 Cr of the ticket bought on 03/01, was paid 1,250.00
// on 05/02 and closes at nothing; O'BRIEN & SONS (BILAL) brought forward
// 1,500.00 - 1,000.00 = 500.00 Dr, was charged 400.00 on 20/02, paid (the
// refund) 400.00 on 05/03 and closes at 500.00 Dr. In all: 750.00 Cr brought
// forward, 1,650.00 debited, 400.00 recovered, 500.00 Dr.
void TstRecoveryReports::reportsMatchExpectedText()
{
    QFETCH(QString, careOf);
    QFETCH(QString, caption);
    QFETCH(QString, expectedFile);
    KORVANT_OPEN_SHARED(tmp);
    FinancialFixture::fixture(DbConnection::shared());
    const QDate from(2026, 1, 15), to(2026, 3, 31);
    ScriptedSeams seams;
    // Launches the report directly, without the window. A null viewer fails with the last message
    // shown.
    frmViewReport* v = ShowReport(careOf.isEmpty() ? AllCareOfRecoveryLaunch(from, to)
                                                   : SingleCareOfRecoveryLaunch(careOf, from, to));
    QVERIFY2(v, qPrintable(seams.last()));
    QCOMPARE(v->windowTitle(), caption);
    const QString text = v->crViewer->pages().text();
    // Fails with the whole text if any page contains the overflow mark.
    QVERIFY2(!text.contains(ReportPages::OverflowMark), qPrintable(text));
    KORVANT_COMPARE_EXPECTED(text, expectedFile);
}

void TstRecoveryReports::menuItemsPrepareTheirMode()
{
    KORVANT_OPEN_SHARED(tmp);
    frmCommissionReport* w = openAll();
    QCOMPARE(w->windowTitle(), QStringLiteral("ALL CARE OF RECOVERY REPORT"));
    QCOMPARE(w->lblCommissionReport->text(), QStringLiteral("RECOVERY"));
    QVERIFY(w->frOuter->isVisible() && !w->frOuterSingle->isVisible());
    QVERIFY(w->cmdAllCareOfRecoveryReport->isVisible());
    // The two frames are centred alike, one over the other; the date boxes start empty.
    QVERIFY((w->frOuterSingle->geometry().center() - w->frOuter->geometry().center()).manhattanLength() <= 1);
    QCOMPARE(w->mskDateFrom->Text(), QStringLiteral("__/__/____"));
    // This typed date is checked after the round trip through SINGLE mode.
    w->mskDateFrom->setMaskText(QStringLiteral("01/01/2026"));
    w = openSingle();
    QCOMPARE(w->windowTitle(), QStringLiteral("SINGLE CARE OF RECOVERY REPORT"));
    QCOMPARE(w->lblCommissionSingle->text(), QStringLiteral("RECOVERY"));
    QVERIFY(!w->frOuter->isVisible() && w->frOuterSingle->isVisible());
    QVERIFY(w->cmdSingleCareOfRecoveryReport->isVisible());
    // Back to ALL CARE OF: what was typed there stays.
    w = openAll();
    QCOMPARE(w->mskDateFrom->Text(), QStringLiteral("01/01/2026"));
    // Either CANCEL unloads the window: it opens again with empty boxes.
    QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frmCommissionReport::exists());
    w = openSingle();
    w->mskDateFromSingle->setMaskText(QStringLiteral("01/01/2026"));
    QTest::mouseClick(w->cmdCancelSingle, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frmCommissionReport::exists());
    QCOMPARE(openSingle()->mskDateFromSingle->Text(), QStringLiteral("__/__/____"));
}

void TstRecoveryReports::singleListsTheRegister()
{
    KORVANT_OPEN_SHARED(tmp);
    // An empty register: no names, no text.
    frmCommissionReport* w = openSingle();
    // With an empty register the combo has no items and no text.
    QCOMPARE(TestSupport::comboItems(w->cmbPartyName), QStringList());
    QCOMPARE(w->cmbPartyName->currentText(), QString());
    addCareOf(QStringLiteral("ZAHID"));
    addCareOf(QStringLiteral("AHMED"));
    // The typed text does not survive the next SINGLE open, which refills the combo and selects
    // the first name.
    w->cmbPartyName->setEditText(QStringLiteral("TYPED"));
    // In name order, the first chosen; a second use lists them once, with
    // the names added since.
    w = openSingle();
    // The names are sorted by name, so AHMED comes before ZAHID even though it was inserted later.
    QCOMPARE(TestSupport::comboItems(w->cmbPartyName), (QStringList{"AHMED", "ZAHID"}));
    QCOMPARE(w->cmbPartyName->currentText(), QStringLiteral("AHMED"));
    addCareOf(QStringLiteral("MALIK"));
    // A third use lists all three names with none repeated, and still selects AHMED.
    w = openSingle();
    QCOMPARE(TestSupport::comboItems(w->cmbPartyName), (QStringList{"AHMED", "MALIK", "ZAHID"}));
    QCOMPARE(w->cmbPartyName->currentText(), QStringLiteral("AHMED"));
    // ALL CARE OF leaves the list as it is.
    openAll();
    // w still points at the same instance, whose list is untouched by the ALL mode.
    QCOMPARE(TestSupport::comboItems(w->cmbPartyName).size(), 3);
}

void TstRecoveryReports::reportsWriteTheirParameters()
{
    KORVANT_OPEN_SHARED(tmp);
    FinancialFixture::fixture(DbConnection::shared());
    // Known values are written first, so the print's effect on each field can be seen.
    keepParameters();
    ScriptedSeams seams;
    frmCommissionReport* w = openAll();
    w->mskDateFrom->setMaskText(QStringLiteral("15/01/2026"));
    w->mskDateTo->setMaskText(QStringLiteral("31/03/2026"));
    QTest::mouseClick(w->cmdAllCareOfRecoveryReport, Qt::LeftButton);
    QVERIFY2(seams.shown.isEmpty(), qPrintable(seams.last()));
    const Report* r = onlyReport();
    QVERIFY(r);
    QCOMPARE(r->name(), QStringLiteral("crAllPartiesCareOfRecoveryReport"));
    QCOMPARE(r->dataSourceName(), QStringLiteral("AllPartiesRecoveryReport"));
    QCOMPARE(r->textObject(T::DateFrom), QStringLiteral("15/01/2026"));
    QCOMPARE(r->textObject(T::DateTo), QStringLiteral("31/03/2026"));
    // Only 14-10-001 and 17-10-001 are printed from the financial fixture.
    QCOMPARE(printedCodes(*r), (QStringList{"14-10-001", "17-10-001"}));
    // The sub-report is not bound: it prints nothing.
    QVERIFY(!r->subreport(QStringLiteral("LinkLedgerOfAccountLink"))->hasData());
    // ALL mode replaces only the two dates. The five other fields keep their earlier values.
    QCOMPARE(parameterRow(), (QStringList{"15/01/2026", "31/03/2026", "KEPT CODE", "KEPT CODE1", "KEPT NAME", "JV",
                                          "KEPT CARE OF"}));
    QCOMPARE(rt().ReportStartDate, QDate(2026, 1, 15));
    QVERIFY(w->cmdAllCareOfRecoveryReport->isEnabled());
    TestSupport::closeViewers();

    // SINGLE CARE OF writes the name into PartyName and CareOf; dates in
    // either order go as they are.
    addCareOf(QStringLiteral("AHMED"));
    addCareOf(QStringLiteral("BILAL"));
    // AHMED is selected because it sorts first and nothing else is typed.
    w = openSingle();
    // From after To is not refused; the dates go into the row in the order given.
    w->mskDateFromSingle->setMaskText(QStringLiteral("31/03/2026"));
    w->mskDateToSingle->setMaskText(QStringLiteral("01/01/2026"));
    QTest::mouseClick(w->cmdSingleCareOfRecoveryReport, Qt::LeftButton);
    QVERIFY2(seams.shown.isEmpty(), qPrintable(seams.last()));
    r = onlyReport();
    QVERIFY(r);
    QCOMPARE(r->name(), QStringLiteral("crSingleCareOfRecoveryReport"));
    QCOMPARE(r->dataSourceName(), QStringLiteral("SingleCareOfRecoveryReport"));
    // Only AHMED's account 14-10-001 is printed.
    QCOMPARE(printedCodes(*r), QStringList{"14-10-001"});
    // PartyName and CareOf both receive the chosen name. PartyCode, PartyCode1 and VoucherType
    // keep their earlier values.
    QCOMPARE(parameterRow(), (QStringList{"31/03/2026", "01/01/2026", "KEPT CODE", "KEPT CODE1", "AHMED", "JV", "AHMED"}));
    QVERIFY(w->cmdSingleCareOfRecoveryReport->isEnabled());
}

void TstRecoveryReports::careOfNameWithAnApostrophe()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    FinancialFixture::fixture(db);
    // Gives account 17-10-001 a care-of name that contains an apostrophe.
    db.exec(QStringLiteral("UPDATE tblPartyInfo SET CareOf = ? WHERE PartyCode = '17-10-001'"), {QStringLiteral("D'SOUZA")});
    ScriptedSeams seams;
    frmCommissionReport* w = openSingle();
    w->cmbPartyName->setFocus();
    // The name is typed in lower case, yet the report still finds the D'SOUZA account.
    QTest::keyClicks(w->cmbPartyName, QStringLiteral("d'souza"));
    w->mskDateFromSingle->setMaskText(QStringLiteral("01/01/2026"));
    w->mskDateToSingle->setMaskText(QStringLiteral("31/03/2026"));
    QTest::mouseClick(w->cmdSingleCareOfRecoveryReport, Qt::LeftButton);
    QVERIFY2(seams.shown.isEmpty(), qPrintable(seams.last()));
    const Report* r = onlyReport();
    QVERIFY(r);
    QCOMPARE(printedCodes(*r), QStringList{"17-10-001"});
    // PartyName and CareOf hold the name as typed, in its typed case. VoucherType is empty here
    // because keepParameters was not called.
    QCOMPARE(parameterRow().mid(4), (QStringList{"d'souza", "", "d'souza"}));
    // A name on no account: an empty report, no message.
    TestSupport::closeViewers();
    // A name that no account carries gives one viewer with no rows and no message.
    w->cmbPartyName->setEditText(QStringLiteral("NOBODY'S"));
    QTest::mouseClick(w->cmdSingleCareOfRecoveryReport, Qt::LeftButton);
    QVERIFY2(seams.shown.isEmpty(), qPrintable(seams.last()));
    QVERIFY(onlyReport() && printedCodes(*onlyReport()).isEmpty());
}

void TstRecoveryReports::personsAreHeadedOnEveryPage()
{
    // Two persons with sixty accounts each in their care, on both reports:
    // each page a person's accounts run onto names the person above them.
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    {
        DbTransaction tx(db);
        for (int i = 1; i <= 60; ++i)
            for (const char* person : {"AHMED", "BILAL"}) {
                // AHMED's accounts get codes 14-10-NNN and BILAL's get 17-10-NNN, with i
                // zero-padded to three digits. For example, i = 7 gives 14-10-007.
                const QString code = QStringLiteral("%1-10-%2").arg(person[0] == 'A' ? 14 : 17).arg(i, 3, 10, QChar(u'0'));
                FinancialFixture::addAccount(db, code, QStringLiteral("%1 ACCOUNT %2").arg(QLatin1String(person)).arg(i),
                                             QString::fromLatin1(person));
                const QByteArray c = code.toLatin1();
                // Each account is charged 10 against 19-10-001 on 01/02/2026, so every account has
                // a line inside the 01/01 to 31/03 range.
                FinancialFixture::voucher(db, QStringLiteral("JV"), i, QDate(2026, 2, 1),
                                          {{c.constData(), "10", "0"}, {"19-10-001", "0", "10"}}, QStringLiteral("CHARGED"));
            }
        tx.commit();
    }
    const QDate from(2026, 1, 1), to(2026, 3, 31);
    ScriptedSeams seams;
    // The same page check runs on both the ALL report and BILAL's SINGLE report, and each must
    // span at least two pages.
    for (frmViewReport* v : {ShowReport(AllCareOfRecoveryLaunch(from, to)), ShowReport(SingleCareOfRecoveryLaunch(
                                                                                 QStringLiteral("BILAL"), from, to))}) {
        QVERIFY2(v, qPrintable(seams.last()));
        const QString text = v->crViewer->pages().text();
        QVERIFY(v->crViewer->pages().pageCount() >= 2);
        // The pattern captures the person from each account line. The lambda turns it into the
        // heading "CARE OF: <person>" that must stand above that line on its page.
        const QStringList unheaded = TestSupport::unheadedLines(
            text, QRegularExpression(QStringLiteral("^\\d\\d-\\d\\d-\\d\\d\\d +(AHMED|BILAL) ACCOUNT")),
            [](const QRegularExpressionMatch& m) { return QStringLiteral("CARE OF: ") + m.captured(1); });
        QVERIFY2(unheaded.isEmpty(), qPrintable(unheaded.join(u'\n') + QStringLiteral("\n") + text));
    }
}

void TstRecoveryReports::refusedDatesPrintNothing_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");   // empty: accepted
    QTest::addColumn<QString>("focus");
    // Both refusal kinds are covered. 31/02/2020 and 29/02/2021 do not exist. 29/02/2020 is a leap
    // day and is accepted. "3_/03/2026" is an incomplete To date, refused only after the From date
    // passes.
    QTest::newRow("all, from missing") << false << "__/__/____" << "31/03/2026" << QStringLiteral("Date is missing, please enter proper date") << "mskDateFrom";
    QTest::newRow("all, 31/02/2020") << false << "31/02/2020" << "31/03/2026" << QStringLiteral("Wrong date, please enter correct date") << "mskDateFrom";
    QTest::newRow("single, 29/02/2021") << true << "29/02/2021" << "31/03/2026" << QStringLiteral("Wrong date, please enter correct date")
                                        << "mskDateFromSingle";
    QTest::newRow("single, to missing") << true << "29/02/2020" << "3_/03/2026" << QStringLiteral("Date is missing, please enter proper date")
                                        << "mskDateToSingle";
    QTest::newRow("single, 29/02/2020") << true << "29/02/2020" << "31/03/2026" << "" << "";
}

void TstRecoveryReports::refusedDatesPrintNothing()
{
    QFETCH(bool, single);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    KORVANT_OPEN_SHARED(tmp);
    keepParameters();
    // Snapshot of the kept parameter row; a refusal must leave it unchanged.
    const QStringList before = parameterRow();
    frmCommissionReport* w = single ? openSingle() : openAll();
    MaskBox* boxFrom = single ? w->mskDateFromSingle : w->mskDateFrom;
    MaskBox* boxTo = single ? w->mskDateToSingle : w->mskDateTo;
    QPushButton* print = single ? w->cmdSingleCareOfRecoveryReport : w->cmdAllCareOfRecoveryReport;
    boxFrom->setMaskText(from);
    boxTo->setMaskText(to);
    ScriptedSeams seams;
    print->setFocus();
    // Return on the focused print button activates it.
    QTest::keyClick(print, Qt::Key_Return);
    // An empty message means the dates are accepted: exactly one viewer must open, with no
    // message.
    if (message.isEmpty()) {
        QVERIFY2(seams.shown.isEmpty(), qPrintable(seams.last()));
        QVERIFY(onlyReport());
        return;
    }
    QCOMPARE(seams.texts(), QStringList{message});
    QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
    QCOMPARE(focusName(), focus);
    QVERIFY(TestSupport::openViewers().isEmpty());
    QCOMPARE(parameterRow(), before);
}

void TstRecoveryReports::mainWindowItems()
{
    KORVANT_OPEN_SHARED(tmp);
    // An administrator is logged in before the main window runs its menu items.
    rt().CurrentUserName = QStringLiteral("ADMIN");
    rt().CurrentUserType = QStringLiteral("ADMINISTRATOR");
    addCareOf(QStringLiteral("AHMED"));
    ScriptedSeams seams;
    frmMDIKorvant* main = frmMDIKorvant::instance();
    main->show();
    // Menu items are run by their object names.
    main->runItem(QStringLiteral("mnuASingleCareOfRecoveryReport"));
    QVERIFY(QTest::qWaitForWindowActive(frmCommissionReport::instance()));
    QVERIFY(frmCommissionReport::instance()->frOuterSingle->isVisible());
    // The single mode fills the name list from the register, so AHMED is already chosen.
    QCOMPARE(frmCommissionReport::instance()->cmbPartyName->currentText(), QStringLiteral("AHMED"));
    main->runItem(QStringLiteral("mnuAAllCareOfRecoveryReport"));
    QVERIFY(frmCommissionReport::instance()->frOuter->isVisible());
    QVERIFY(!frmCommissionReport::instance()->frOuterSingle->isVisible());
    main->runItem(QStringLiteral("mnuComparisonReports"));
    QVERIFY(QTest::qWaitForWindowActive(frmComparisonReports::instance()));
    QVERIFY(seams.shown.isEmpty());
    frmCommissionReport::instance()->Unload();
    frmComparisonReports::instance()->Unload();
    // Unloads the main window too, and the final flush deletes all three windows before the test
    // ends.
    frmMDIKorvant::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(TstRecoveryReports)
#include "tst_recoveryreports.moc"
