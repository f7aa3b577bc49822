// The monthly comparisons, on both engines: the year check of the window;
// a month's exact sum rounded once, half to even, to whole units (beyond 32
// bits too); which accounts and postings each variant takes; the work
// table keyed by the run, so two runs computing at once each print their
// own rows; a failing insert leaving nothing of its run and the button
// usable; the texts of the three reports on the financial reports' ledger,
// figures worked by hand.
//
// KORVANT_UPDATE_EXPECTED=1 rewrites the expected files from the output.

#include "core/data/DbConnection.h"
#include "core/data/RunSession.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/report/ReportLayout.h"
#include "core/viewer/ShowReport.h"
#include "core/viewer/frmViewReport.h"
#include "reports/ComparisonReports.h"
#include "reports/frmComparisonReports.h"
#include "support/FinancialFixture.h"
#include "support/GuiSupport.h"
#include "support/TestSupport.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <barrier>
#include <thread>

using TestSupport::focusName;

Q_DECLARE_METATYPE(MonthlyComparison)

namespace {

// One posting on the account (added to the chart when new), debit less
// credit `amount` (plain number text).
void post(const QString& code, const QDate& date, const QString& amount)
{
    DbConnection& db = DbConnection::shared();
    if (!db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyInfo WHERE PartyCode = ?"), {code}).toInt())
        db.exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES (?, ?)"),
                {code, QStringLiteral("ACCOUNT ") + code});
    const Money m = *Money::parse(amount);
    db.exec(QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VoucherNo, VDate, PartyCode, PartyName, PartyDR, "
                           "PartyCR, PartyBalance, PartyDesc) VALUES ('JV', 1, ?, ?, 'ANY', ?, ?, ?, 'LINE')"),
            {Dates::toDb(date), code, m.isNegative() ? 0 : m.toDb(), m.isNegative() ? (-m).toDb() : 0, m.toDb()});
}

// The rows a comparison gives, as "code|name|twelve months".
QStringList rowsOf(MonthlyComparison which, int year)
{
    QStringList out;
    for (const MonthlyComparisonRow& r : MonthlyComparisonRows(which, year, DbConnection::shared())) {
        QStringList cells{r.PartyCode, r.PartyName};
        for (qint64 m : r.months)
            cells << QString::number(m);
        out << cells.join(u'|');
    }
    return out;
}

// The work table's rows of a session, in their order, as rowsOf gives them.
QStringList tableRows(const QString& session, DbConnection& db = DbConnection::shared())
{
    QStringList out;
    for (const QSqlRecord& r : db.rows(QStringLiteral(
             "SELECT PartyCode, PartyName, January, February, March, April, May, June, July, August, September, "
             "October, November, December FROM tblMonthlyComparisonReportEmpty WHERE SessionId = ? ORDER BY LineNo"),
             {session})) {
        QStringList cells;
        for (int i = 0; i < 14; ++i)
            cells << r.value(i).toString();
        out << cells.join(u'|');
    }
    return out;
}

// The names a bound report prints, in its order.
QStringList printedNames(const Report& r)
{
    QStringList out;
    for (int i : r.orderedRows())
        out << ReportRow(&r.data(), i).text(QStringLiteral("PartyName"));
    return out;
}

QString months(const char* twelve)
{
    return QString::fromLatin1(twelve).split(u' ').join(u'|');
}

frmComparisonReports* openWindow()
{
    OpenComparisonReports();
    frmComparisonReports* w = frmComparisonReports::instance();
    if (!QTest::qWaitForWindowActive(w))
        qWarning("the window did not become active");
    return w;
}

} // namespace

class TstComparisonReports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void initTestCase() { qputenv("KORVANT_CONFIG", dir_.filePath(QStringLiteral("none.ini")).toUtf8()); }
    void init()
    {
        rt().reset();
        rt().TodayDate = QDate(2026, 3, 14);
        rt().ReportZoom = 100;
    }
    void cleanup()
    {
        TestSupport::closeViewers();
        if (frmComparisonReports::exists())
            frmComparisonReports::instance()->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void yearCheck_data();
    void yearCheck();
    void monthSumsRoundHalfToEven_data();
    void monthSumsRoundHalfToEven();
    void eachVariantTakesItsAccounts();
    void runsAtOnceEachPrintTheirOwnRows();
    void failingInsertLeavesNothing();
    void cancelKeepsOptionAndYear();
    void reportsMatchExpectedText_data();
    void reportsMatchExpectedText();

private:
    QTemporaryDir dir_;
};

void TstComparisonReports::yearCheck_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");    // empty: accepted
    QTest::newRow("empty") << "" << QStringLiteral("Date is missing, please enter proper date");
    QTest::newRow("three digits") << "202" << QStringLiteral("Date is missing, please enter proper date");
    QTest::newRow("1799") << "1799" << QStringLiteral("Wrong date, please enter correct date");
    QTest::newRow("1800") << "1800" << "";
    QTest::newRow("9999") << "9999" << "";
}

void TstComparisonReports::yearCheck()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    KORVANT_OPEN_SHARED(tmp);
    frmComparisonReports* w = openWindow();
    QVERIFY(w->optMonthlyIncomReport->isChecked());
    QCOMPARE(w->mskDate->Text(), QStringLiteral("____"));
    w->mskDate->setFocus();
    QTest::keyClicks(w->mskDate, typed);
    ScriptedSeams seams;
    w->cmdMonthlyComparisonReport->setFocus();
    QTest::keyClick(w->cmdMonthlyComparisonReport, Qt::Key_Return);
    if (!message.isEmpty()) {
        QCOMPARE(seams.texts(), QStringList{message});
        QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
        QCOMPARE(focusName(), QStringLiteral("mskDate"));
        QVERIFY(!rt().DateValid);
        QVERIFY(TestSupport::openViewers().isEmpty());
        return;
    }
    // Accepted: the income report of that year, empty, and the focus back in the year.
    QVERIFY2(seams.shown.isEmpty(), qPrintable(seams.last()));
    QVERIFY(rt().DateValid);
    QCOMPARE(rt().WorkingDate, QDate(typed.toInt(), 1, 1));
    const QList<frmViewReport*> v = TestSupport::openViewers();
    QCOMPARE(v.size(), 1);
    QCOMPARE(v.first()->windowTitle(), QStringLiteral("MONTHLY INCOM REPORT"));
    QCOMPARE(v.first()->crViewer->reportSource()->textObject(ComparisonReportText::Year), typed);
    QCOMPARE(focusName(), QStringLiteral("mskDate"));
    QVERIFY(w->cmdMonthlyComparisonReport->isEnabled());
}

void TstComparisonReports::monthSumsRoundHalfToEven_data()
{
    QTest::addColumn<QStringList>("amounts");   // postings of one month on one account
    QTest::addColumn<qint64>("whole");
    QTest::newRow("2.5") << QStringList{"2.5"} << qint64(2);
    QTest::newRow("3.5") << QStringList{"3.5"} << qint64(4);
    QTest::newRow("-2.5") << QStringList{"-2.5"} << qint64(-2);
    QTest::newRow("-1234.5") << QStringList{"-1234.5"} << qint64(-1234);
    // The month's exact sum is rounded, not each posting: 0.5 + 0.5 + 0.5 is 1.5, so 2.
    QTest::newRow("rounded once") << QStringList{"0.5", "0.5", "0.5"} << qint64(2);
    QTest::newRow("beyond 32 bits") << QStringList{"99999999999.5"} << qint64(100000000000);
    QTest::newRow("two largest") << QStringList{"99999999999.9999", "99999999999.9999"} << qint64(200000000000);
}

void TstComparisonReports::monthSumsRoundHalfToEven()
{
    QFETCH(QStringList, amounts);
    QFETCH(qint64, whole);
    KORVANT_OPEN_SHARED(tmp);
    for (const QString& a : amounts)
        post(QStringLiteral("21-10-001"), QDate(2026, 6, 15), a);
    const QString june = QStringLiteral("21-10-001|ACCOUNT 21-10-001|0|0|0|0|0|%1|0|0|0|0|0|0").arg(whole);
    QCOMPARE(rowsOf(MonthlyComparison::Expense, 2026), QStringList{june});
    // Stored as computed, in 64-bit columns.
    DbConnection& db = DbConnection::shared();
    {
        DbTransaction tx(db);
        FillMonthlyComparison(MonthlyComparison::Expense, 2026, QStringLiteral("S1"), db);
        tx.commit();
    }
    QCOMPARE(tableRows(QStringLiteral("S1")), QStringList{june});
    // The summary rows round the same exact sum.
    QCOMPARE(rowsOf(MonthlyComparison::ProfitAndLoss, 2026).value(1),
             QStringLiteral("|MONTHLY EXPENSE|0|0|0|0|0|%1|0|0|0|0|0|0").arg(whole));
}

void TstComparisonReports::eachVariantTakesItsAccounts()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    db.exec(QStringLiteral("DELETE FROM tblPartyInfo WHERE PartyCode LIKE '20-%'"));
    // 21-10-001 in March and November, and in the same months of 2025.
    post(QStringLiteral("21-10-001"), QDate(2026, 3, 10), QStringLiteral("100"));
    post(QStringLiteral("21-10-001"), QDate(2026, 11, 30), QStringLiteral("50"));
    post(QStringLiteral("21-10-001"), QDate(2025, 3, 10), QStringLiteral("7000"));
    post(QStringLiteral("21-10-001"), QDate(2025, 11, 30), QStringLiteral("7000"));
    // A group account: never a row, never summed.
    post(QStringLiteral("21-10-000"), QDate(2026, 3, 1), QStringLiteral("900"));
    // Before the per-account range, inside the summary's income.
    post(QStringLiteral("20-05-001"), QDate(2026, 3, 1), QStringLiteral("-30"));
    post(QStringLiteral("20-10-001"), QDate(2026, 1, 31), QStringLiteral("-200"));
    post(QStringLiteral("20-10-001"), QDate(2027, 1, 1), QStringLiteral("-9000"));
    // Class 22: only in the profit and loss line.
    post(QStringLiteral("22-10-001"), QDate(2026, 12, 31), QStringLiteral("4"));
    // An expense account without postings, added before the busy one.
    db.exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES ('21-09-999', 'QUIET')"));
    db.exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES ('21-10-002', 'IDLE')"));

    QCOMPARE(rowsOf(MonthlyComparison::Expense, 2026),
             (QStringList{"21-10-001|ACCOUNT 21-10-001|" + months("0 0 100 0 0 0 0 0 0 0 50 0"),
                          "21-10-002|IDLE|" + months("0 0 0 0 0 0 0 0 0 0 0 0")}));
    QCOMPARE(rowsOf(MonthlyComparison::Incom, 2026),
             QStringList{"20-10-001|ACCOUNT 20-10-001|" + months("-200 0 0 0 0 0 0 0 0 0 0 0")});
    QCOMPARE(rowsOf(MonthlyComparison::ProfitAndLoss, 2026),
             (QStringList{"|MONTHLY INCOM|" + months("-200 0 -30 0 0 0 0 0 0 0 0 0"),
                          "|MONTHLY EXPENSE|" + months("0 0 100 0 0 0 0 0 0 0 50 0"),
                          "|MONTHLY PROFIT & LOSS|" + months("-200 0 100 0 0 0 0 0 0 0 50 4")}));
    // Another year gives that year's figures; a year without postings zeros.
    QCOMPARE(rowsOf(MonthlyComparison::Expense, 2025).value(0),
             "21-10-001|ACCOUNT 21-10-001|" + months("0 0 7000 0 0 0 0 0 0 0 7000 0"));
    QCOMPARE(rowsOf(MonthlyComparison::ProfitAndLoss, 9999).value(2),
             "|MONTHLY PROFIT & LOSS|" + months("0 0 0 0 0 0 0 0 0 0 0 0"));
    // Each run replaces its session's rows and leaves another session's alone.
    {
        DbTransaction tx(db);
        FillMonthlyComparison(MonthlyComparison::Expense, 2026, QStringLiteral("A"), db);
        FillMonthlyComparison(MonthlyComparison::Incom, 2026, QStringLiteral("B"), db);
        FillMonthlyComparison(MonthlyComparison::ProfitAndLoss, 2026, QStringLiteral("A"), db);
        tx.commit();
    }
    QCOMPARE(tableRows(QStringLiteral("A")), rowsOf(MonthlyComparison::ProfitAndLoss, 2026));
    QCOMPARE(tableRows(QStringLiteral("B")), rowsOf(MonthlyComparison::Incom, 2026));
}

void TstComparisonReports::runsAtOnceEachPrintTheirOwnRows()
{
    KORVANT_OPEN_SHARED(tmp);
    FinancialFixture::fixture(DbConnection::shared());
    // Two workstations, each on a connection of its own, compute at the same
    // moment: one the expense report, the other the income report.
    ReportLaunch launches[] = {MonthlyComparisonLaunch(MonthlyComparison::Expense, 2026, QStringLiteral("RUN-1")),
                               MonthlyComparisonLaunch(MonthlyComparison::Incom, 2026, QStringLiteral("RUN-2"))};
    QString errors[2];
    std::barrier sync(2);
    std::thread workers[2];
    for (int i = 0; i < 2; ++i)
        workers[i] = std::thread([&, i] {
            DbConnection conn;
            QString error;
            if (!tmp.open(conn, &error)) {
                errors[i] = error;
                sync.arrive_and_drop();
                return;
            }
            sync.arrive_and_wait();
            try {
                BindReport(launches[i], conn);
            } catch (const std::exception& e) {
                errors[i] = QString::fromUtf8(e.what());
            }
            conn.close();
        });
    for (std::thread& t : workers)
        t.join();
    QVERIFY2(errors[0].isEmpty() && errors[1].isEmpty(), qPrintable(errors[0] + errors[1]));
    for (ReportLaunch& l : launches)
        l.report->setRecordSelection(l.selection);
    // Both runs' rows stand in the table; each report prints its own.
    QCOMPARE(printedNames(*launches[0].report), (QStringList{"OFFICE RENT", "ELECTRICITY"}));
    QCOMPARE(printedNames(*launches[1].report),
             (QStringList{"SALES INCOME", "STOCK EXPENSE ACCOUNT", "OTHER SERVICES INCOM"}));
    QCOMPARE(tableRows(QStringLiteral("RUN-1")).size(), 2);
    QCOMPARE(tableRows(QStringLiteral("RUN-2")).size(), 3);
}

void TstComparisonReports::failingInsertLeavesNothing()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    FinancialFixture::fixture(db);
    // The second expense row cannot be stored.
    if (db.engine() == Engine::SQLite) {
        db.exec(QStringLiteral("CREATE TRIGGER refuse_row BEFORE INSERT ON tblMonthlyComparisonReportEmpty "
                               "WHEN NEW.PartyName = 'ELECTRICITY' BEGIN SELECT RAISE(ABORT, 'row refused'); END"));
    } else {
        db.exec(QStringLiteral("CREATE FUNCTION refuse_row() RETURNS trigger AS $$ BEGIN "
                               "IF NEW.PartyName = 'ELECTRICITY' THEN RAISE EXCEPTION 'row refused'; END IF; "
                               "RETURN NEW; END $$ LANGUAGE plpgsql"));
        db.exec(QStringLiteral("CREATE TRIGGER refuse_row BEFORE INSERT ON tblMonthlyComparisonReportEmpty "
                               "FOR EACH ROW EXECUTE FUNCTION refuse_row()"));
    }
    frmComparisonReports* w = openWindow();
    w->mskDate->setMaskText(QStringLiteral("2026"));
    // A first run that succeeds, then one that fails.
    ScriptedSeams seams;
    w->optMonthlyProfitAndLossReport->setChecked(true);
    QTest::mouseClick(w->cmdMonthlyComparisonReport, Qt::LeftButton);
    QVERIFY2(seams.shown.isEmpty(), qPrintable(seams.last()));
    const QStringList before = tableRows(RunSessions::currentId());
    QCOMPARE(before.size(), 3);
    const QVariant partyName = db.scalar(QStringLiteral("SELECT PartyName FROM tblQVClientInfo"));
    TestSupport::closeViewers();
    w->optMonthlyExpenseReport->setChecked(true);
    QTest::mouseClick(w->cmdMonthlyComparisonReport, Qt::LeftButton);
    QCOMPARE(seams.shown.size(), 1);
    QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
    QVERIFY2(seams.last().startsWith(QStringLiteral("The monthly comparison could not be computed:"))
                 && seams.last().contains(QStringLiteral("row refused")),
             qPrintable(seams.last()));
    // Nothing printed, no expense row left, the parameter row as it was.
    QVERIFY(TestSupport::openViewers().isEmpty());
    QCOMPARE(tableRows(RunSessions::currentId()), before);
    QCOMPARE(db.scalar(QStringLiteral("SELECT PartyName FROM tblQVClientInfo")), partyName);
    QVERIFY(w->cmdMonthlyComparisonReport->isEnabled());
    QCOMPARE(focusName(), QStringLiteral("mskDate"));
}

void TstComparisonReports::cancelKeepsOptionAndYear()
{
    KORVANT_OPEN_SHARED(tmp);
    frmComparisonReports* w = openWindow();
    w->optMonthlyExpenseReport->setChecked(true);
    w->mskDate->setMaskText(QStringLiteral("2025"));
    QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QCOMPARE(openWindow(), w);
    QVERIFY(w->optMonthlyExpenseReport->isChecked());
    QCOMPARE(w->mskDate->Text(), QStringLiteral("2025"));
    // The close image unloads it: the next opening starts afresh.
    w->imgCancel_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = openWindow();
    QVERIFY(w->optMonthlyIncomReport->isChecked());
    QCOMPARE(w->mskDate->Text(), QStringLiteral("____"));
}

void TstComparisonReports::reportsMatchExpectedText_data()
{
    QTest::addColumn<MonthlyComparison>("which");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("partyName");    // written into the parameter row
    QTest::addColumn<QString>("partyCode");    // the year from the income report alone
    QTest::addColumn<QString>("expectedFile");
    QTest::newRow("expense") << MonthlyComparison::Expense << "MONTHLY EXPENSES REPORT"
                             << "MONTHLY EXPENSE COMPARISON REPORT" << "KEPT" << "monthly-expense.txt";
    QTest::newRow("income") << MonthlyComparison::Incom << "MONTHLY INCOM REPORT"
                            << "MONTHLY INCOM COMPARISON REPORT" << "2026" << "monthly-income.txt";
    QTest::newRow("profit and loss") << MonthlyComparison::ProfitAndLoss << "MONTHLY PROFIT AND LOSS REPORT"
                                     << "MONTHLY PROFIT AND LOSS COMPARISON REPORT" << "KEPT"
                                     << "monthly-profit-and-loss.txt";
}

// The quarter of the financial reports' ledger, by hand:
//  expense: OFFICE RENT January 800.50, rounded to even 800; ELECTRICITY
//    120.25, 120; January's total 920;
//  income: SALES INCOME February -400 (sold), March 400 (refunded), the
//    year 0; OTHER SERVICES INCOM January -250; STOCK EXPENSE ACCOUNT
//    nothing; totals -250, -400, 400, the year -250;
//  profit and loss: MONTHLY INCOM as the income totals; MONTHLY EXPENSE
//    January 920.75, 921 (the month's sum rounded once); MONTHLY PROFIT &
//    LOSS January -250 + 920.75 = 670.75, 671, February -400, March 400,
//    the year 671.
void TstComparisonReports::reportsMatchExpectedText()
{
    QFETCH(MonthlyComparison, which);
    QFETCH(QString, caption);
    QFETCH(QString, partyName);
    QFETCH(QString, partyCode);
    QFETCH(QString, expectedFile);
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    FinancialFixture::fixture(db);
    db.exec(QStringLiteral("UPDATE tblQVClientInfo SET PartyCode = 'KEPT'"));
    // Another run's rows of the same year stay out of this report.
    {
        DbTransaction tx(db);
        FillMonthlyComparison(which, 2026, QStringLiteral("ANOTHER RUN"), db);
        tx.commit();
    }
    ScriptedSeams seams;
    frmViewReport* v = ShowReport(MonthlyComparisonLaunch(which, 2026, QStringLiteral("THIS RUN")));
    QVERIFY2(v, qPrintable(seams.last()));
    QCOMPARE(v->windowTitle(), caption);
    const QSqlRecord p = db.rows(QStringLiteral("SELECT SDate, PartyName, PartyCode FROM tblQVClientInfo")).value(0);
    QCOMPARE(Dates::fromDb(p.value(0)), QDate(2026, 1, 1));
    QCOMPARE(p.value(1).toString(), partyName);
    QCOMPARE(p.value(2).toString(), partyCode);
    KORVANT_COMPARE_EXPECTED(v->crViewer->pages().text(), expectedFile);
}

QTEST_MAIN(TstComparisonReports)
#include "tst_comparisonreports.moc"
