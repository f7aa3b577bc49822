// The trial balances, balance sheets, profit and loss and cash and banks
// through the whole launch, on both engines: the text of each report on a
// small ledger against expected files whose figures were worked by hand;
// the up-to-date sources read nothing of the parameter row and the period
// ones only its dates; amounts as large as an entry box takes fit their
// columns; the PDF of a trial balance, the complete sheet and the profit
// and loss read as printed.
//
// KORVANT_UPDATE_EXPECTED=1 rewrites the expected files from the output.
// KORVANT_KEEP_PDF=<folder> keeps the PDFs there (printed with the logo).

#include "core/data/DbConnection.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/report/ReportLaunch.h"
#include "core/report/ReportLayout.h"
#include "core/viewer/ShowReport.h"
#include "core/viewer/frmViewReport.h"
#include "reports/FinancialReportTexts.h"
#include "reports/FinancialReports.h"
#include "reports/LedgerReportTexts.h"
#include "reports/PartyReports.h"
#include "reports/RecoveryReports.h"
#include "support/FinancialFixture.h"
#include "support/GuiSupport.h"
#include "support/ReadInParts.h"
#include "support/ReportPageChecks.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

// Lets a QTest data column carry a function that builds a launch, so a test can build a new launch
// each time it calls it; reportsMatchExpectedText calls it up to three times, once for ShowReport,
// once to read whether the report is streamed and once for the read in parts.
Q_DECLARE_METATYPE(std::function<ReportLaunch()>)

namespace {

using FinancialFixture::addAccount;
using FinancialFixture::fixture;
using FinancialFixture::voucher;

// The first quarter of the year, used as the period of the profit-and-loss rows and of the
// page-break tests.
const QDate Jan1(2026, 1, 1);
const QDate Mar31(2026, 3, 31);

// Reads a PDF back as text through the pdftotext tool, which with "-layout" keeps the columns and
// with "-" writes to standard output.
QString pdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // A run that does not finish within 30 seconds or exits non-zero gives an empty string, which
    // pdfPagesReadAsPrinted reports as a failed read of that file.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The parameter row's columns, as text.
QStringList parameterRow()
{
    // Only the first row of the parameter table is read; the seven columns come back in the order
    // WriteReportParams takes them, so the lists compared below line up with what was written.
    const QSqlRecord r = DbConnection::shared().rows(QStringLiteral(
        "SELECT SDate, EDate, PartyCode, PartyCode1, PartyName, VoucherType, CareOf FROM tblQVClientInfo")).value(0);
    // Dates pass through Dates::show so that a NULL date comes out in the same form as the
    // expected lists below, "__/__/____", and a set one as day/month/year, e.g. "15/01/2026".
    QStringList out{Dates::show(Dates::fromDb(r.value(0))), Dates::show(Dates::fromDb(r.value(1)))};
    for (int i = 2; i < 7; ++i)
        out << r.value(i).toString();
    return out;
}

// Every row of a source, as text, in its code order.
QStringList sourceRows(const QString& source)
{
    // The source is read directly, not through a launch, so what comes back depends only on the
    // tables and the parameter row as they stand.
    const ReportTable t = ReadReportSource(source, DbConnection::shared());
    QStringList out;
    for (int r = 0; r < t.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < t.columns().size(); ++c)
            cells << ReportValue::text(t.value(r, c));
        // A row is its cells joined by '|', so two reads compare as plain string lists.
        out << cells.join(u'|');
    }
    // Sorted so that two reads of the same data compare equal whatever order the engine returns
    // the rows in.
    out.sort();
    return out;
}

} // namespace

// Checks the financial reports through ShowReport and the viewer, and through BindReport alone
// where only the bound rows or the formatted pages are looked at.
class TstFinancialReports : public QObject {
    Q_OBJECT
private slots:
    // One data row per database engine, so every test function below runs once on each.
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void initTestCase();
    void init();
    // Viewers opened by ShowReport are closed after each test function so their windows do not
    // carry over into the next.
    void cleanup() { TestSupport::closeViewers(); }

    void reportsMatchExpectedText_data();
    void reportsMatchExpectedText();
    void sourcesReadOnlyTheirParameters();
    void periodReversedOrEmpty();
    void largestAmountsFitTheirColumns_data();
    void largestAmountsFitTheirColumns();
    void totalsOpeningAPageHaveTheirCaptions_data();
    void totalsOpeningAPageHaveTheirCaptions();
    void notesStayWithTheirTotals_data();
    void notesStayWithTheirTotals();
    void classesPrintingNoAccountAreLeftOut_data();
    void classesPrintingNoAccountAreLeftOut();
    void sidesAreHeadedOnEveryPage();
    void pdfPagesReadAsPrinted();

private:
    // Holds the config file name and, unless KORVANT_KEEP_PDF names a folder, the exported PDFs;
    // QTemporaryDir removes the folder when the test object goes.
    QTemporaryDir dir_;
};

void TstFinancialReports::initTestCase()
{
    // The config path names a file the test never creates in the temporary folder, so the reports
    // run without any settings file.
    qputenv("KORVANT_CONFIG", dir_.filePath(QStringLiteral("none.ini")).toUtf8());
    // Without the logo file the printed text and PDFs carry no logo; it is copied in only when the
    // PDFs are to be kept and looked at.
    QFile::remove(ReportLogo::path());
    if (!qEnvironmentVariable("KORVANT_KEEP_PDF").isEmpty())
        QFile::copy(QStringLiteral(KORVANT_LOGO_FILE), ReportLogo::path());
}

void TstFinancialReports::init()
{
    // Each test function starts from a reset run state with today fixed to 14 March 2026 and zoom
    // at 100, so the dated headers and the layout match the expected files.
    rt().reset();
    rt().TodayDate = QDate(2026, 3, 14);
    rt().ReportZoom = 100;
}

void TstFinancialReports::reportsMatchExpectedText_data()
{
    // Each row gives the launch factory, the window title the viewer must show and the expected
    // text file of that report.
    QTest::addColumn<std::function<ReportLaunch()>>("launch");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expectedFile");
    auto row = [](const char* name, std::function<ReportLaunch()> f, const char* caption, const char* file) {
        QTest::newRow(name) << f << QString::fromLatin1(caption) << QString::fromLatin1(file);
    };
    // The up-to-date trial balances and cash and banks take no dates; the period trial balance and
    // the profit-and-loss reports are given their periods explicitly, so the expected files do not
    // depend on today's date.
    row("trial balance without contact", [] { return TrialBalanceLaunch(TrialBalanceReport::WithoutContact); },
        "REPORT", "trial-balance-without-contact.txt");
    row("trial balance without closing", [] { return TrialBalanceLaunch(TrialBalanceReport::WithoutClosing); },
        "REPORT", "trial-balance-without-closing.txt");
    row("trial balance between two dates", [] {
        return TrialBalanceLaunch(TrialBalanceReport::BetweenTwoDates, QDate(2026, 1, 15), QDate(2026, 2, 20));
    }, "TRIAL BALANCE", "trial-balance-between-dates.txt");
    row("balance sheet summary", [] { return BalanceSheetLaunch(BalanceSheetReport::Summary); },
        "BALANCE SHEET SUMMARY", "balance-sheet-summary.txt");
    row("balance sheet detail", [] { return BalanceSheetLaunch(BalanceSheetReport::Detail); },
        "BALANCE SHEET DETAIL", "balance-sheet-detail.txt");
    row("complete balance sheet", [] { return BalanceSheetLaunch(BalanceSheetReport::Complete); },
        "COMPLETE BALANCE SHEET", "complete-balance-sheet.txt");
    row("profit and loss", [] { return ProfitAndLossLaunch(ProfitAndLossReport::ProfitAndLoss, Jan1, Mar31); },
        "PROFIT AND LOSS", "profit-and-loss.txt");
    row("daily income", [] { return ProfitAndLossLaunch(ProfitAndLossReport::DailyIncom, Jan1, Mar31); },
        "DAILY INCOM REPORT", "daily-income.txt");
    row("daily expense", [] { return ProfitAndLossLaunch(ProfitAndLossReport::DailyExpense, Jan1, Mar31); },
        "DAILY EXPENSE REPORT", "daily-expense.txt");
    row("profit and loss party wise", [] {
        return ProfitAndLossLaunch(ProfitAndLossReport::PartyWise, Jan1, Mar31);
    }, "PROFIT AND LOSS PARTY WISE", "profit-and-loss-party-wise.txt");
    row("cash and banks", [] { return CashAndBankUptoDateLaunch(); }, "REPORT", "cash-and-banks.txt");
}

void TstFinancialReports::reportsMatchExpectedText()
{
    QFETCH(std::function<ReportLaunch()>, launch);
    QFETCH(QString, caption);
    QFETCH(QString, expectedFile);
    // The shared database is opened for this test before fixture() writes the small hand-worked
    // ledger into it.
    KORVANT_OPEN_SHARED(tmp);
    fixture(DbConnection::shared());
    // seams.last() supplies the failure message if ShowReport returns no viewer, and an empty
    // seams.shown shows the launch raised no message on the way.
    ScriptedSeams seams;
    frmViewReport* v = ShowReport(launch());
    QVERIFY2(v, qPrintable(seams.last()));
    QVERIFY(seams.shown.isEmpty());
    QCOMPARE(v->windowTitle(), caption);
    // The text of every page of the viewer, the same text the expected file holds.
    const QString text = v->crViewer->pages().text();
    // The overflow mark in the text means some figure did not fit its column, so it fails before
    // the comparison with the file.
    QVERIFY2(!text.contains(ReportPages::OverflowMark), qPrintable(text));
    KORVANT_COMPARE_EXPECTED(text, expectedFile);
    // A report read in turn prints the same read in parts, a row at a time
    // among them, its totals and its profit or loss carried from part to part.
    if (launch().streamed) {
        // Printed on the run's day, as ShowReport prints it.
        const auto shown = [&] {
            // A fresh launch is built for the parts, since the one shown above is owned by the
            // viewer.
            ReportLaunch l = launch();
            // ShowReport prints the run's TodayDate, 14 March here, so the read in parts is given
            // that same date or its headers would differ from the text.
            l.printDate = rt().TodayDate;
            return l;
        };
        // comparedInParts gives an empty string when the two texts agree and otherwise a
        // description of where they part, printed as the failure.
        const QString failure =
            TestSupport::comparedInParts(text, TestSupport::launchInParts(shown, DbConnection::shared()));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
}

void TstFinancialReports::sourcesReadOnlyTheirParameters()
{
    KORVANT_OPEN_SHARED(tmp);
    // Both halves of this test use the fixture's ledger; the comparisons only mean something
    // because the tables do not change between reads.
    DbConnection& db = DbConnection::shared();
    fixture(db);
    // The sources of the up-to-date reports and of the ledger link, read before any parameter is
    // written so the later reads can be compared with them.
    const QStringList upToDate{"TrialBalanceUptoDate", "CashAndBankUptoDate", "LedgerLink"};
    QMap<QString, QStringList> before;
    for (const QString& s : upToDate)
        before[s] = sourceRows(s);
    // Every parameter column is set, including a February period, a code range and a voucher type
    // that would narrow the rows if a source read them.
    WriteReportParams({QDate(2026, 2, 1), QDate(2026, 2, 28), QStringLiteral("17-10-001"), QStringLiteral("99-99-999"),
                       QStringLiteral("ANY NAME"), QStringLiteral("CP"), QStringLiteral("ANY")}, db);
    // The period sources are read under that February period.
    const QStringList period = sourceRows(QStringLiteral("TrialBalanceSummary"));
    const QStringList profit = sourceRows(QStringLiteral("ProfitAndLoss"));
    // The up-to-date sources read no parameter at all.
    for (const QString& s : upToDate)
        QCOMPARE(sourceRows(s), before[s]);
    // The period sources read the two dates alone.
    WriteReportParams({std::nullopt, std::nullopt, QString(), QString(), QString(), QString(), QString()}, db);
    // The text columns now emptied, reads equal to those before show the text columns take no part
    // in these sources.
    QCOMPARE(sourceRows(QStringLiteral("TrialBalanceSummary")), period);
    QCOMPARE(sourceRows(QStringLiteral("ProfitAndLoss")), profit);

    // Each launch writes the period where its source takes one, and nothing else.
    ScriptedSeams seams;
    // Both dates are cleared directly in the table so that a launch which writes a period shows up
    // as dates in parameterRow(), while one that writes none leaves "__/__/____".
    db.exec(QStringLiteral("UPDATE tblQVClientInfo SET SDate = NULL, EDate = NULL"));
    // The five text columns are set again so each check below also shows that no launch overwrote
    // them.
    WriteReportParams({std::nullopt, std::nullopt, QStringLiteral("17-10-001"), QStringLiteral("99-99-999"),
                       QStringLiteral("ANY NAME"), QStringLiteral("CP"), QStringLiteral("ANY")}, db);
    // The four up-to-date launches: each must leave both dates unset and the five text columns as
    // written.
    for (auto launch : {std::function<ReportLaunch()>([] { return TrialBalanceLaunch(TrialBalanceReport::WithoutContact); }),
                        std::function<ReportLaunch()>([] { return TrialBalanceLaunch(TrialBalanceReport::WithoutClosing); }),
                        std::function<ReportLaunch()>([] { return BalanceSheetLaunch(BalanceSheetReport::Complete); }),
                        std::function<ReportLaunch()>([] { return CashAndBankUptoDateLaunch(); })}) {
        QVERIFY(ShowReport(launch()));
        QCOMPARE(parameterRow(), (QStringList{"__/__/____", "__/__/____", "17-10-001", "99-99-999", "ANY NAME", "CP", "ANY"}));
    }
    // The period launches write their own dates and nothing else: 15 January to 20 February shows
    // as "15/01/2026" and "20/02/2026", the code range, name, type and care-of unchanged.
    QVERIFY(ShowReport(TrialBalanceLaunch(TrialBalanceReport::BetweenTwoDates, QDate(2026, 1, 15), QDate(2026, 2, 20))));
    QCOMPARE(parameterRow(), (QStringList{"15/01/2026", "20/02/2026", "17-10-001", "99-99-999", "ANY NAME", "CP", "ANY"}));
    QVERIFY(ShowReport(ProfitAndLossLaunch(ProfitAndLossReport::PartyWise, QDate(2026, 3, 1), QDate(2026, 3, 31))));
    QCOMPARE(parameterRow(), (QStringList{"01/03/2026", "31/03/2026", "17-10-001", "99-99-999", "ANY NAME", "CP", "ANY"}));
    // None of the six launches raised a message.
    QVERIFY(seams.shown.isEmpty());
}

void TstFinancialReports::periodReversedOrEmpty()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    fixture(db);
    // A period with its dates the wrong way round moves nothing: each
    // account closes at the balance it brought forward from before the
    // first date.
    ReportLaunch l = TrialBalanceLaunch(TrialBalanceReport::BetweenTwoDates, QDate(2026, 2, 20), QDate(2026, 1, 15));
    // Bound without ShowReport so every row of the table is checked, not only those the report
    // prints.
    BindReport(l, db);
    const ReportTable& t = l.report->data();
    for (int r = 0; r < t.rowCount(); ++r) {
        const ReportRow row(&t, r);
        // With the first date after the second no posting falls in the period, so each account has
        // no postings and no movement and closes at its opening balance.
        QCOMPARE(row.number(QStringLiteral("Postings")), 0);
        QCOMPARE(row.money(QStringLiteral("PartyDR")), Money());
        QCOMPARE(row.money(QStringLiteral("PartyCR")), Money());
        QCOMPARE(row.money(QStringLiteral("PartyBalance")), row.money(QStringLiteral("OpeningBalance")));
        // One known figure pins the opening balance: the fixture's postings to 17-10-001 before 20
        // February come to 500.
        if (row.text(QStringLiteral("PartyCode")) == QLatin1String("17-10-001"))
            QCOMPARE(row.money(QStringLiteral("OpeningBalance")), *Money::parse(QStringLiteral("500")));
    }
    // No profit-and-loss account moves in a reversed or an empty period.
    for (const auto& p : {qMakePair(Mar31, Jan1), qMakePair(QDate(2026, 8, 1), QDate(2026, 8, 31))}) {
        // The first pair is the quarter reversed, 31 March to 1 January; the second is August.
        ReportLaunch pl = ProfitAndLossLaunch(ProfitAndLossReport::ProfitAndLoss, p.first, p.second);
        BindReport(pl, db);
        // No rows at all: the profit-and-loss source gives no nil line for an account that did not
        // move.
        QCOMPARE(pl.report->data().rowCount(), 0);
    }
    // An empty profit and loss still shows its total and says there is nothing.
    ScriptedSeams seams;
    // The same empty August period through ShowReport, to see what the printed report makes of no
    // rows.
    frmViewReport* v = ShowReport(ProfitAndLossLaunch(ProfitAndLossReport::ProfitAndLoss, QDate(2026, 8, 1),
                                                      QDate(2026, 8, 31)));
    QVERIFY(v);
    const QString text = v->crViewer->pages().text();
    // The total line still prints, with a zero in each of its three columns.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("NET TOTAL +0\\.00 +0\\.00 +0\\.00\n"))), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("NO PROFIT OR LOSS FOR THE PERIOD")), qPrintable(text));
}

void TstFinancialReports::largestAmountsFitTheirColumns_data()
{
    QTest::addColumn<std::function<ReportLaunch()>>("launch");
    QTest::addColumn<bool>("single");   // whether one posting's amount is printed alone
    // The last day of June ends each dated period; both vouchers, on 10 and 11 June, fall inside
    // it.
    const QDate d(2026, 6, 30);
    QTest::newRow("without contact") << std::function<ReportLaunch()>([] {
        return TrialBalanceLaunch(TrialBalanceReport::WithoutContact);
    }) << true;
    QTest::newRow("without closing") << std::function<ReportLaunch()>([] {
        return TrialBalanceLaunch(TrialBalanceReport::WithoutClosing);
    }) << true;
    QTest::newRow("between dates") << std::function<ReportLaunch()>([d] {
        return TrialBalanceLaunch(TrialBalanceReport::BetweenTwoDates, QDate(2026, 6, 1), d);
    }) << true;
    QTest::newRow("profit and loss") << std::function<ReportLaunch()>([d] {
        return ProfitAndLossLaunch(ProfitAndLossReport::ProfitAndLoss, QDate(2026, 6, 1), d);
    }) << false;
    QTest::newRow("party wise") << std::function<ReportLaunch()>([d] {
        return ProfitAndLossLaunch(ProfitAndLossReport::PartyWise, QDate(2026, 6, 1), d);
    }) << true;
    QTest::newRow("cash and banks") << std::function<ReportLaunch()>([] { return CashAndBankUptoDateLaunch(); })
                                    << true;
}

void TstFinancialReports::largestAmountsFitTheirColumns()
{
    QFETCH(std::function<ReportLaunch()>, launch);
    QFETCH(bool, single);
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    // A bank and an expense account are added; the other side of the first voucher is 19-10-001,
    // which the later tests also credit without adding it.
    addAccount(db, QStringLiteral("19-20-001"), QStringLiteral("CITY BANK"));
    addAccount(db, QStringLiteral("21-10-001"), QStringLiteral("OFFICE RENT"));
    // Two vouchers of the largest amount an entry box takes, on a bank, an
    // expense and the cash account, printed in the four decimals the
    // settings allow at most.
    voucher(db, QStringLiteral("JV"), 1, QDate(2026, 6, 10), {{"21-10-001", "99999999999.9999", "0"},
                                                               {"19-10-001", "0", "99999999999.9999"}},
            QStringLiteral("LARGEST"));
    voucher(db, QStringLiteral("JV"), 2, QDate(2026, 6, 11), {{"21-10-001", "99999999999.9999", "0"},
                                                               {"19-20-001", "0", "99999999999.9999"}},
            QStringLiteral("LARGEST"));
    // With points shown to four decimals the widest figure is the rent account's total, 2 ×
    // 99,999,999,999.9999 = 199,999,999,999.9998, twenty characters with its separators.
    rt().ValueInPointsSetting = QStringLiteral("YES");
    rt().DecimalsYesSetting = 4;
    ScriptedSeams seams;
    frmViewReport* v = ShowReport(launch());
    QVERIFY(v);
    const QString text = v->crViewer->pages().text();
    // The amount and the total of the two, whole, in their columns.
    if (single)
        QVERIFY2(text.contains(QStringLiteral(" 99,999,999,999.9999")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("199,999,999,999.9998")), qPrintable(text));
    // And nothing in the report was replaced by the overflow mark.
    QVERIFY2(!text.contains(ReportPages::OverflowMark), qPrintable(text));
}

void TstFinancialReports::totalsOpeningAPageHaveTheirCaptions_data()
{
    QTest::addColumn<std::function<ReportLaunch()>>("launch");
    QTest::newRow("without contact") << std::function<ReportLaunch()>([] {
        return TrialBalanceLaunch(TrialBalanceReport::WithoutContact);
    });
    QTest::newRow("without closing") << std::function<ReportLaunch()>([] {
        return TrialBalanceLaunch(TrialBalanceReport::WithoutClosing);
    });
    QTest::newRow("between dates") << std::function<ReportLaunch()>([] {
        return TrialBalanceLaunch(TrialBalanceReport::BetweenTwoDates, Jan1, Mar31);
    });
}

void TstFinancialReports::totalsOpeningAPageHaveTheirCaptions()
{
    QFETCH(std::function<ReportLaunch()>, launch);
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    {
        // Ninety expense accounts, 21-10-001 to 21-10-090, each paid 10 from cash on 1 February,
        // written in one transaction that is committed at the end.
        DbTransaction tx(db);
        for (int i = 1; i <= 90; ++i) {
            // Zero-padded to three digits, e.g. 7 gives "21-10-007", so the codes sort as text in
            // the order they were made and a between range over them takes the first few.
            const QString code = QStringLiteral("21-10-%1").arg(i, 3, 10, QChar(u'0'));
            addAccount(db, code, QStringLiteral("EXPENSE %1").arg(i));
            voucher(db, QStringLiteral("CP"), i, QDate(2026, 2, 1), {{qPrintable(code), "10", "0"}, {"19-10-001", "0", "10"}},
                    QStringLiteral("PAID"));
        }
        tx.commit();
    }
    ReportLaunch l = launch();
    // Bound once; each pass below only sets a new selection on the same report and formats it
    // again.
    BindReport(l, db);
    // A line of optional blanks, TOTAL and then a figure: "TOTAL CLASS 21" and "GRAND TOTAL" lines
    // do not match, only the report's own totals.
    const QRegularExpression totals(QStringLiteral("^ *TOTAL +[0-9]"), QRegularExpression::MultilineOption);
    // More and more accounts printed, until the totals open a page of their own.
    for (int last = 1; last <= 90; ++last) {
        // From 19-00-000 up to the last-th expense account, so each pass prints one account more
        // than the one before: last = 1 ends at 21-10-001.
        l.report->setRecordSelection(ReportFilter::between(QStringLiteral("PartyCode"), QStringLiteral("19-00-000"),
                                                           QStringLiteral("21-10-%1").arg(last, 3, 10, QChar(u'0'))));
        const QString text = l.report->format().text();
        // Pages are separated by form feeds in the formatted text.
        for (const QString& page : text.split(u'\f')) {
            const QRegularExpressionMatch m = totals.match(page);
            // A page with no totals, or one that still prints a class line, is not a page the
            // totals open.
            if (!m.hasMatch() || page.contains(QStringLiteral("CLASS ")))
                continue;
            // The captions of its columns stand above the totals.
            const QString above = page.left(m.capturedStart());
            // The column captions must appear above the totals on that page; without them the
            // figures would stand unlabelled.
            QVERIFY2(above.contains(QRegularExpression(QStringLiteral("DEBIT.*CREDIT"))), qPrintable(page));
            // The first page the totals open settles the test; if ninety accounts never push them
            // onto a page of their own the test fails below.
            return;
        }
    }
    QFAIL("the totals never opened a page");
}

void TstFinancialReports::notesStayWithTheirTotals_data()
{
    QTest::addColumn<std::function<ReportLaunch()>>("launch");
    // A note, then a pattern of the total line that must share its page; and so on.
    QTest::addColumn<QStringList>("notesAndTotals");
    // Notes and totals come in pairs: the note's exact text, then a regular expression for the
    // total line it must share its page with.
    const QStringList trialBalance{
        QStringLiteral("A debit balance stands in the DEBIT column, a credit balance in the CREDIT column."),
        QStringLiteral("DIFFERENCE \\(DEBIT LESS CREDIT\\) +-?[0-9]"),
        QStringLiteral("Balance is debit less credit: Dr a debit balance, Cr a credit balance."),
        QStringLiteral("GRAND TOTAL +[0-9]")};
    QTest::newRow("without contact") << std::function<ReportLaunch()>([] {
        return TrialBalanceLaunch(TrialBalanceReport::WithoutContact);
    }) << trialBalance;
    QTest::newRow("without closing") << std::function<ReportLaunch()>([] {
        return TrialBalanceLaunch(TrialBalanceReport::WithoutClosing);
    }) << trialBalance;
    QTest::newRow("between dates") << std::function<ReportLaunch()>([] {
        return TrialBalanceLaunch(TrialBalanceReport::BetweenTwoDates, Jan1, Mar31);
    }) << trialBalance;
    QTest::newRow("profit and loss") << std::function<ReportLaunch()>([] {
        return ProfitAndLossLaunch(ProfitAndLossReport::ProfitAndLoss, Jan1, Mar31);
    }) << QStringList{QStringLiteral("Net is debit less credit: Cr a net income, Dr a net expense."),
                      QStringLiteral("NET TOTAL +[0-9]")};
    QTest::newRow("care-of recovery") << std::function<ReportLaunch()>([] {
        return AllCareOfRecoveryLaunch(Jan1, Mar31);
    }) << QStringList{QStringLiteral("Balances are debit less credit: Dr owed by the account, Cr owed to it. "
                                     "The recovery is what the accounts were credited in the period."),
                      QStringLiteral("^ +TOTAL +[0-9]")};
}

void TstFinancialReports::notesStayWithTheirTotals()
{
    // However many accounts are printed, the note under a total goes over
    // to a new page with the total, never alone.
    QFETCH(std::function<ReportLaunch()>, launch);
    QFETCH(QStringList, notesAndTotals);
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    {
        DbTransaction tx(db);
        for (int i = 1; i <= 90; ++i) {
            const QString code = QStringLiteral("21-10-%1").arg(i, 3, 10, QChar(u'0'));
            // The accounts are in AHMED's care so that the care-of recovery report, which lists
            // only such accounts, prints them too.
            addAccount(db, code, QStringLiteral("EXPENSE %1").arg(i), QStringLiteral("AHMED"));
            voucher(db, QStringLiteral("CP"), i, QDate(2026, 2, 1), {{qPrintable(code), "10", "0"}, {"19-10-001", "0", "10"}},
                    QStringLiteral("PAID"));
        }
        tx.commit();
    }
    ReportLaunch l = launch();
    BindReport(l, db);
    for (int last = 1; last <= 90; ++last) {
        l.report->setRecordSelection(ReportFilter::between(QStringLiteral("PartyCode"), QStringLiteral("19-00-000"),
                                                           QStringLiteral("21-10-%1").arg(last, 3, 10, QChar(u'0'))));
        // At every count of printed accounts, from one to ninety, each note must appear on exactly
        // one page and that page must hold its total; e.g. if one more account pushes the grand
        // total onto a new page, its note goes with it.
        const QStringList pages = l.report->format().text().split(u'\f');
        for (int n = 0; n < notesAndTotals.size(); n += 2) {
            const QRegularExpression total(notesAndTotals[n + 1], QRegularExpression::MultilineOption);
            int found = 0;
            for (const QString& page : pages)
                if (page.contains(notesAndTotals[n])) {
                    ++found;
                    QVERIFY2(page.contains(total), qPrintable(QStringLiteral("%1 accounts:\n").arg(last) + page));
                }
            // Exactly one: a note printed twice, or dropped, fails as surely as a note parted from
            // its total.
            QCOMPARE(found, 1);
        }
    }
}

void TstFinancialReports::classesPrintingNoAccountAreLeftOut_data()
{
    QTest::addColumn<std::function<ReportLaunch()>>("launch");
    QTest::addColumn<QStringList>("leftOut");
    const QDate from(2026, 1, 15), to(2026, 2, 20);
    QTest::newRow("without contact") << std::function<ReportLaunch()>([] {
        return TrialBalanceLaunch(TrialBalanceReport::WithoutContact);
    }) << QStringList{"16"};
    QTest::newRow("without closing") << std::function<ReportLaunch()>([] {
        return TrialBalanceLaunch(TrialBalanceReport::WithoutClosing);
    }) << QStringList{"16"};
    QTest::newRow("between dates") << std::function<ReportLaunch()>([from, to] {
        return TrialBalanceLaunch(TrialBalanceReport::BetweenTwoDates, from, to);
    }) << QStringList{"15", "16"};
    QTest::newRow("party position") << std::function<ReportLaunch()>([from, to] {
        return PartyPositionLaunch(PartyPositionOrder::ByCode, QStringLiteral("14-00-000"), QStringLiteral("19-99-999"),
                                   from, to, QStringLiteral("15/01/2026"), QStringLiteral("20/02/2026"));
    }) << QStringList{"15"};
}

void TstFinancialReports::classesPrintingNoAccountAreLeftOut()
{
    QFETCH(std::function<ReportLaunch()>, launch);
    QFETCH(QStringList, leftOut);
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    fixture(db);
    // Alone in their classes: an agent whose postings net to nil before
    // the period, and one never posted to. Neither prints a line, so
    // neither class prints a heading, captions or a nil total.
    addAccount(db, QStringLiteral("15-10-001"), QStringLiteral("SETTLED AGENT"));
    addAccount(db, QStringLiteral("16-10-001"), QStringLiteral("UNUSED AGENT"));
    // One voucher debits and credits the same account 100, so the account was posted to but its
    // balance is nil from 5 January on.
    voucher(db, QStringLiteral("JV"), 9, QDate(2026, 1, 5), {{"15-10-001", "100", "0"}, {"15-10-001", "0", "100"}},
            QStringLiteral("SETTLED"));
    ScriptedSeams seams;
    frmViewReport* v = ShowReport(launch());
    QVERIFY2(v, qPrintable(seams.last()));
    const QString text = v->crViewer->pages().text();
    // Every class total (the ledger summary's too) closes lines of its class.
    const QRegularExpression heading(QStringLiteral("^CLASS (\\d\\d)")), account(QStringLiteral("^(\\d\\d)-\\d\\d-\\d\\d\\d ")),
        total(QStringLiteral("TOTAL CLASS (\\d\\d)"));
    QSet<QString> printedSinceHeading;
    QSet<QString> totalled;
    // Each TOTAL CLASS nn must come after at least one account line of class nn since the last
    // heading; a total printed over nothing fails here.
    for (const QString& line : text.split(u'\n')) {
        if (heading.match(line).hasMatch()) {
            printedSinceHeading.clear();
        } else if (const QRegularExpressionMatch m = account.match(line); m.hasMatch()) {
            printedSinceHeading.insert(m.captured(1));
        } else if (const QRegularExpressionMatch m = total.match(line); m.hasMatch()) {
            QVERIFY2(printedSinceHeading.contains(m.captured(1)), qPrintable(line + QStringLiteral("\n") + text));
            totalled << m.captured(1);
        }
    }
    // Class 19 must be totalled, so a text in which no pattern matched cannot pass by checking
    // nothing.
    QVERIFY2(totalled.contains(QStringLiteral("19")), qPrintable(text));
    // The ledger summary after the report lists the settled agent, which was posted to.
    const QString report = text.left(text.indexOf(QStringLiteral("LEDGER SUMMARY OF ACCOUNTS")));
    for (const QString& c : leftOut)
        QVERIFY2(!report.contains(QRegularExpression(QStringLiteral("(^|TOTAL )CLASS ") + c, QRegularExpression::MultilineOption)),
                 qPrintable(text));
}

void TstFinancialReports::sidesAreHeadedOnEveryPage()
{
    // Fifty income accounts, fifty expense accounts and fifty settled in
    // the period: each side runs over a page, and each page it runs onto
    // is headed by the side's title.
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    {
        DbTransaction tx(db);
        for (int i = 1; i <= 50; ++i) {
            const QString n = QStringLiteral("%1").arg(i, 3, 10, QChar(u'0'));
            // Codes are kept as bytes because voucher lines take C strings, passed through
            // constData() below.
            const QByteArray income = ("20-30-" + n).toLatin1(), expense = ("21-30-" + n).toLatin1(),
                             settled = ("21-40-" + n).toLatin1();
            addAccount(db, QString::fromLatin1(income), QStringLiteral("INCOME ACCOUNT %1").arg(i));
            addAccount(db, QString::fromLatin1(expense), QStringLiteral("EXPENSE ACCOUNT %1").arg(i));
            addAccount(db, QString::fromLatin1(settled), QStringLiteral("SETTLED ACCOUNT %1").arg(i));
            const QDate d(2026, 2, 1);
            // Income credited and expense debited 10 each against cash, and a settled account
            // debited and credited 10 in one voucher so it nets to nil in the period yet was moved
            // in it.
            voucher(db, QStringLiteral("CR"), i, d, {{income.constData(), "0", "10"}, {"19-10-001", "10", "0"}},
                    QStringLiteral("SOLD"));
            voucher(db, QStringLiteral("CP"), i, d, {{expense.constData(), "10", "0"}, {"19-10-001", "0", "10"}},
                    QStringLiteral("PAID"));
            voucher(db, QStringLiteral("JV"), i, d, {{settled.constData(), "10", "0"}, {settled.constData(), "0", "10"}},
                    QStringLiteral("REVERSED"));
        }
        tx.commit();
    }
    ScriptedSeams seams;
    frmViewReport* v = ShowReport(ProfitAndLossLaunch(ProfitAndLossReport::ProfitAndLoss, Jan1, Mar31));
    QVERIFY2(v, qPrintable(seams.last()));
    const QString text = v->crViewer->pages().text();
    // One hundred and fifty account lines run to at least three pages, so each side crosses a page
    // break.
    QVERIFY(v->crViewer->pages().pageCount() >= 3);
    // Given the pattern of an account line and, from its match, the title its side must be headed
    // by (INCOME, EXPENSES or SETTLED ACCOUNTS), unheadedLines gives back the lines printed on a
    // page without that title.
    const QStringList unheaded = TestSupport::unheadedLines(
        text, QRegularExpression(QStringLiteral("^\\d\\d-\\d\\d-\\d\\d\\d +(INCOME|EXPENSE|SETTLED) ACCOUNT")),
        [](const QRegularExpressionMatch& m) {
            const QString side = m.captured(1);
            return side == QLatin1String("INCOME") ? QStringLiteral("INCOME")
                 : side == QLatin1String("EXPENSE") ? QStringLiteral("EXPENSES")
                                                     : QStringLiteral("SETTLED ACCOUNTS");
        });
    QVERIFY2(unheaded.isEmpty(), qPrintable(unheaded.join(u'\n') + QStringLiteral("\n") + text));
}

void TstFinancialReports::pdfPagesReadAsPrinted()
{
    // The PDF is read back by an outside tool, so without pdftotext on the path the test is
    // skipped rather than failed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    KORVANT_OPEN_SHARED(tmp);
    fixture(DbConnection::shared());
    const QString keep = qEnvironmentVariable("KORVANT_KEEP_PDF");
    // Kept PDFs go to the folder named by KORVANT_KEEP_PDF; otherwise they go to the temporary
    // folder and are removed with it.
    const QString folder = keep.isEmpty() ? dir_.path() : keep;
    struct Print {
        QString file;
        std::function<ReportLaunch()> launch;
        QStringList lines;
    };
    // Each print names its file, its launch and lines that must be found in the PDF's text.
    const QList<Print> prints{
        {QStringLiteral("trial-balance"), [] { return TrialBalanceLaunch(TrialBalanceReport::WithoutContact); },
         {QStringLiteral("TRIAL BALANCE UPTO DATE"), QStringLiteral("CLASS 19  CASH AND BANKS"),
          QStringLiteral("LEDGER SUMMARY OF ACCOUNTS")}},
        {QStringLiteral("complete-balance-sheet"), [] { return BalanceSheetLaunch(BalanceSheetReport::Complete); },
         {QStringLiteral("COMPLETE BALANCE SHEET"), QStringLiteral("NET LOSS OF THE PROFIT AND LOSS ACCOUNTS")}},
        {QStringLiteral("profit-and-loss"), [] {
             return ProfitAndLossLaunch(ProfitAndLossReport::ProfitAndLoss, Jan1, Mar31);
         }, {QStringLiteral("PROFIT AND LOSS"), QStringLiteral("NET LOSS FOR THE PERIOD")}},
        {QStringLiteral("daily-income"), [] { return ProfitAndLossLaunch(ProfitAndLossReport::DailyIncom, Jan1, Mar31); },
         {QStringLiteral("NET INCOM")}},
    };
    for (const Print& p : prints) {
        ScriptedSeams seams;
        frmViewReport* v = ShowReport(p.launch());
        QVERIFY(v);
        // The engine's name is in the file name, e.g. "trial-balance-" followed by the engine and
        // ".pdf", so both engines' PDFs can sit in one kept folder.
        const QString file = folder + u'/' + p.file + u'-' + TestSupport::engineName(TestSupport::currentEngine())
            + QStringLiteral(".pdf");
        QString error;
        QVERIFY2(v->crViewer->exportPdf(file, &error), qPrintable(error));
        // Words as the PDF's text gives them, blanks run together.
        const QString text = pdfText(file).simplified();
        // An empty text means pdftotext failed or read nothing from the file.
        QVERIFY2(!text.isEmpty(), qPrintable(file));
        // Each expected line is simplified as the text was, so "CLASS 19  CASH AND BANKS" with its
        // double blank still matches.
        for (const QString& line : p.lines)
            QVERIFY2(text.contains(line.simplified()), qPrintable(line + QStringLiteral("\n") + text));
        // The daily reports leave the profit-or-loss line out of the paper too.
        if (p.file == QLatin1String("daily-income"))
            QVERIFY2(!text.contains(QStringLiteral("PROFIT")) && !text.contains(QStringLiteral("LOSS")), qPrintable(text));
    }
}

// Builds the application object and runs each slot of the class once per engine row.
QTEST_MAIN(TstFinancialReports)
#include "tst_financialreports.moc"
