// The payable and receivable lists, the credit and debit lists, the party
// positions and the ledger of all accounts through the whole launch, on
// both engines: the text of each on the financial reports' small ledger
// against expected files whose figures were worked by hand; the code
// ranges with partly typed codes; the parameters each launch writes; the
// ledger of all accounts laid out as its rows are read gives the pages of
// a whole layout, reads one snapshot and keeps nothing of the shared
// connection while its viewer is open; the PDF of a position and of the
// ledger of all accounts read as printed.
//
// KORVANT_UPDATE_EXPECTED=1 rewrites the expected files from the output.
// KORVANT_KEEP_PDF=<folder> keeps the PDFs there.

#include "core/data/DbConnection.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/report/ReportLaunch.h"
#include "core/report/ReportLayout.h"
#include "core/report/ReportStream.h"
#include "core/viewer/ShowReport.h"
#include "core/viewer/frmViewReport.h"
#include "reports/FinancialReports.h"
#include "reports/PartyReports.h"
#include "reports/ReportDefinitions.h"
#include "support/FinancialFixture.h"
#include "support/GuiSupport.h"
#include "support/ReadInParts.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

Q_DECLARE_METATYPE(std::function<ReportLaunch()>)

using FinancialFixture::fixture;

namespace {
std::unique_ptr<Report> createLedgerAll()
{
    return createReport(QStringLiteral("crLedgerOfAccountAll"));
}
} // namespace

namespace {

const QDate Jan15(2026, 1, 15);
const QDate Jan31(2026, 1, 31);
const QDate Feb20(2026, 2, 20);
const QDate Mar31(2026, 3, 31);

// The parameter row's columns, as text.
QStringList parameterRow()
{
    const QSqlRecord r = DbConnection::shared().rows(QStringLiteral(
        "SELECT SDate, EDate, PartyCode, PartyCode1, PartyName, VoucherType, CareOf FROM tblQVClientInfo")).value(0);
    QStringList out{Dates::show(Dates::fromDb(r.value(0))), Dates::show(Dates::fromDb(r.value(1)))};
    for (int i = 2; i < 7; ++i)
        out << r.value(i).toString();
    return out;
}

// The codes of a source's rows, in code order.
QStringList codesOf(const QString& source)
{
    const ReportTable t = ReadReportSource(source, DbConnection::shared());
    QStringList out;
    for (int r = 0; r < t.rowCount(); ++r)
        out << ReportRow(&t, r).text(QStringLiteral("PartyCode"));
    out.sort();
    return out;
}

QString pdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TstPartyReports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void initTestCase();
    void init();
    void cleanup() { TestSupport::closeViewers(); }

    void reportsMatchExpectedText_data();
    void reportsMatchExpectedText();
    void listSelections();
    void codeRangesReadPartlyTypedCodes_data();
    void codeRangesReadPartlyTypedCodes();
    void launchesWriteTheirParameters();
    void emptyRangeHeadedByWhatWasAsked();
    void streamedLedgerIsTheWholeLayout();
    void streamedLedgerHoldsNothingOfTheSharedConnection();
    void busyAccountComesInParts();
    void streamRefusesRowsOutOfOrder();
    void streamedReadsKeepOneServerConnection();
    void pdfPagesReadAsPrinted();

private:
    QTemporaryDir dir_;
};

void TstPartyReports::initTestCase()
{
    qputenv("KORVANT_CONFIG", dir_.filePath(QStringLiteral("none.ini")).toUtf8());
}

void TstPartyReports::init()
{
    rt().reset();
    rt().TodayDate = QDate(2026, 3, 14);
    rt().ReportZoom = 100;
}

void TstPartyReports::reportsMatchExpectedText_data()
{
    QTest::addColumn<std::function<ReportLaunch()>>("launch");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expectedFile");
    auto row = [](const char* name, std::function<ReportLaunch()> f, const char* caption, const char* file) {
        QTest::newRow(name) << f << QString::fromLatin1(caption) << QString::fromLatin1(file);
    };
    row("payable airlines", [] { return CreditListLaunch(CreditListReport::PayableAirlines); },
        "AIRLINES / AGENTS PAYABLE UPTO DATE", "payable-airlines.txt");
    row("receivable customers", [] { return DebitListLaunch(DebitListReport::ReceivableCustomers); },
        "CUSTOMERS RECEIVABLE UPTO DATE", "receivable-customers.txt");
    row("all payable care of", [] { return CreditListLaunch(CreditListReport::AllPayableCareOf); },
        "ALL PAYABLE UPTO DATE", "all-payable-care-of.txt");
    row("all receivable care of", [] { return DebitListLaunch(DebitListReport::AllReceivableCareOf); },
        "ALL RECEIVABLE UPTO DATE", "all-receivable-care-of.txt");
    row("credit list", [] {
        return CreditListLaunch(CreditListReport::TwoDates, Jan15, Feb20, QStringLiteral("15/01/2026"),
                                QStringLiteral("20/02/2026"));
    }, "CREDIT LIST", "credit-list.txt");
    row("debit list", [] {
        return DebitListLaunch(DebitListReport::TwoDates, Jan15, Feb20, QStringLiteral("15/01/2026"),
                               QStringLiteral("20/02/2026"));
    }, "DEBIT LIST", "debit-list.txt");
    row("party position by code", [] {
        return PartyPositionLaunch(PartyPositionOrder::ByCode, QStringLiteral("14-__-___"), QStringLiteral("19-99-999"),
                                   Jan15, Feb20, QStringLiteral("15/01/2026"), QStringLiteral("20/02/2026"));
    }, "PARTY POSITION BY CODE", "party-position.txt");
    row("party position by name", [] {
        return PartyPositionLaunch(PartyPositionOrder::ByName, QStringLiteral("14-__-___"), QStringLiteral("19-99-999"),
                                   Jan15, Feb20);
    }, "PARTY POSITION BY NAME", "party-position-by-name.txt");
    row("party position up to a date", [] {
        return PartyPositionSingleDateLaunch(PartyPositionOrder::ByCode, QStringLiteral("14-00-000"),
                                             QStringLiteral("18-99-999"), Jan31);
    }, "PARTY POSITION ACCOUNT WISE", "party-position-single-date.txt");
    row("party position up to a date by name", [] {
        return PartyPositionSingleDateLaunch(PartyPositionOrder::ByName, QStringLiteral("14-00-000"),
                                             QStringLiteral("18-99-999"), Jan31);
    }, "PARTY POSITION BY NAME", "party-position-single-date-by-name.txt");
    row("ledger of all accounts", [] {
        return LedgerOfAccountAllLaunch(QStringLiteral("14-__-___"), QStringLiteral("19-10-___"), Jan15, Mar31);
    }, "ALL ACCOUNTS LEDGER", "ledger-of-all-accounts.txt");
}

void TstPartyReports::reportsMatchExpectedText()
{
    QFETCH(std::function<ReportLaunch()>, launch);
    QFETCH(QString, caption);
    QFETCH(QString, expectedFile);
    KORVANT_OPEN_SHARED_FOR_ROWS([] { fixture(DbConnection::shared()); });
    ScriptedSeams seams;
    frmViewReport* v = ShowReport(launch());
    QVERIFY2(v, qPrintable(seams.last()));
    QVERIFY(seams.shown.isEmpty());
    QCOMPARE(v->windowTitle(), caption);
    QVERIFY(v->crViewer->layOutAllPages());
    const QString text = v->crViewer->pages().text();
    KORVANT_COMPARE_EXPECTED(text, expectedFile);
}

void TstPartyReports::listSelections()
{
    // The up-to-date lists select from the up-to-date trial balance, both
    // ends of each range included and a nil balance in both "ALL" lists.
    struct Case {
        ReportFilter filter;
        QString formula;
    };
    const QList<Case> cases{
        {CreditListSelection(CreditListReport::PayableAirlines),
         QStringLiteral("{TrialBalanceUptoDate.PartyCode} >= '14-00-000' and {TrialBalanceUptoDate.PartyCode} <= '14-99-999'")},
        {DebitListSelection(DebitListReport::ReceivableCustomers),
         QStringLiteral("{TrialBalanceUptoDate.PartyCode} >= '17-00-000' and {TrialBalanceUptoDate.PartyCode} <= '18-99-999'")},
    };
    for (const Case& c : cases)
        QCOMPARE(c.filter.formula(QStringLiteral("TrialBalanceUptoDate")), c.formula);
    ReportTable t({QStringLiteral("PartyCode"), QStringLiteral("PartyBalance")});
    const QList<QPair<const char*, qint64>> rows{{"14-99-999", 0},  {"15-00-000", -1}, {"17-00-000", 1},
                                                 {"18-99-999", 0},  {"19-00-000", 5},  {"19-10-001", -5},
                                                 {"13-99-999", -9}, {"20-00-000", 9}};
    for (const auto& r : rows)
        t.appendRow({QString::fromLatin1(r.first), Money::fromRaw(r.second).toDb()});
    auto selected = [&t](const ReportFilter& f) {
        QStringList out;
        const auto test = f.compile(t);
        for (int r = 0; r < t.rowCount(); ++r)
            if (test(r))
                out << ReportRow(&t, r).text(QStringLiteral("PartyCode"));
        return out;
    };
    QCOMPARE(selected(CreditListSelection(CreditListReport::PayableAirlines)), QStringList{"14-99-999"});
    QCOMPARE(selected(DebitListSelection(DebitListReport::ReceivableCustomers)), (QStringList{"17-00-000", "18-99-999"}));
    QCOMPARE(selected(CreditListSelection(CreditListReport::AllPayable)),
             (QStringList{"14-99-999", "15-00-000", "18-99-999", "19-10-001"}));
    QCOMPARE(selected(DebitListSelection(DebitListReport::AllReceivable)),
             (QStringList{"14-99-999", "17-00-000", "18-99-999", "19-00-000"}));
    for (auto which : {CreditListReport::AllPayableCareOf, CreditListReport::TwoDates})
        QVERIFY(selected(CreditListSelection(which)).size() == t.rowCount());
}

void TstPartyReports::codeRangesReadPartlyTypedCodes_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("codes");
    // A "_" reads as "0" in CODE FROM and as "9" in CODE TO, whatever the
    // engine's collation makes of it; a range the wrong way round is empty.
    QTest::newRow("partly typed from") << "14-__-___" << "17-99-999" << QStringList{"14-10-001", "17-10-001"};
    QTest::newRow("partly typed to") << "17-10-001" << "19-__-___"
                                     << QStringList{"17-10-001", "19-10-001", "19-20-001"};
    QTest::newRow("one account") << "19-10-001" << "19-10-001" << QStringList{"19-10-001"};
    QTest::newRow("group typed") << "19-20-___" << "19-20-___" << QStringList{"19-20-001"};
    QTest::newRow("reversed") << "19-99-999" << "14-00-000" << QStringList{};
}

void TstPartyReports::codeRangesReadPartlyTypedCodes()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, codes);
    KORVANT_OPEN_SHARED_FOR_ROWS([] { fixture(DbConnection::shared()); });
    DbConnection& db = DbConnection::shared();
    WriteReportParams({QDate(2026, 1, 1), Mar31, from, to, {}, {}, {}}, db);
    QCOMPARE(codesOf(QStringLiteral("PartyPosition")), codes);
    QCOMPARE(codesOf(QStringLiteral("PartyPositionSingleDate")), codes);
    QStringList ledger = codesOf(QStringLiteral("LedgerAllParty"));
    ledger.removeDuplicates();
    QCOMPARE(ledger, codes);
}

void TstPartyReports::launchesWriteTheirParameters()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    fixture(db);
    ScriptedSeams seams;
    const ReportParams before{QDate(2025, 6, 1), QDate(2025, 6, 30), QStringLiteral("ANY"), QStringLiteral("ANY1"),
                              QStringLiteral("NAME"), QStringLiteral("CP"), QStringLiteral("CARE")};
    const QStringList untouched{"01/06/2025", "30/06/2025", "ANY", "ANY1", "NAME", "CP", "CARE"};
    // The up-to-date and care-of lists write nothing.
    for (auto launch : {std::function<ReportLaunch()>([] { return CreditListLaunch(CreditListReport::PayableAirlines); }),
                        std::function<ReportLaunch()>([] { return CreditListLaunch(CreditListReport::AllPayable); }),
                        std::function<ReportLaunch()>([] { return CreditListLaunch(CreditListReport::AllPayableCareOf); }),
                        std::function<ReportLaunch()>([] { return DebitListLaunch(DebitListReport::AllReceivable); }),
                        std::function<ReportLaunch()>([] { return DebitListLaunch(DebitListReport::AllReceivableCareOf); })}) {
        WriteReportParams(before, db);
        QVERIFY(ShowReport(launch()));
        QCOMPARE(parameterRow(), untouched);
    }
    struct Case {
        std::function<ReportLaunch()> launch;
        QStringList row;
    };
    const QList<Case> cases{
        {[] { return CreditListLaunch(CreditListReport::TwoDates, Jan15, Feb20, "15/01/2026", "20/02/2026"); },
         {"15/01/2026", "20/02/2026", "ANY", "ANY1", "NAME", "CP", "CARE"}},
        {[] { return DebitListLaunch(DebitListReport::TwoDates, Jan15, Feb20, "15/01/2026", "20/02/2026"); },
         {"15/01/2026", "20/02/2026", "ANY", "ANY1", "NAME", "CP", "CARE"}},
        // Codes go as typed; the single-date positions never write SDate.
        {[] { return PartyPositionLaunch(PartyPositionOrder::ByName, "14-__-___", "19-99-999", Jan15, Feb20); },
         {"15/01/2026", "20/02/2026", "14-__-___", "19-99-999", "NAME", "CP", "CARE"}},
        {[] { return PartyPositionSingleDateLaunch(PartyPositionOrder::ByCode, "17-__-___", "14-00-000", Jan31); },
         {"01/06/2025", "31/01/2026", "17-__-___", "14-00-000", "NAME", "CP", "CARE"}},
        {[] { return LedgerOfAccountAllLaunch("14-00-000", "19-__-___", Jan15, Mar31); },
         {"15/01/2026", "31/03/2026", "14-00-000", "19-__-___", "NAME", "CP", "CARE"}},
    };
    for (const Case& c : cases) {
        WriteReportParams(before, db);
        QVERIFY2(ShowReport(c.launch()), qPrintable(seams.last()));
        QCOMPARE(parameterRow(), c.row);
    }
    // The code-order position prints the date boxes' texts as typed, the
    // ledger of all accounts its dates as dd/mm/yyyy.
    frmViewReport* v = ShowReport(PartyPositionLaunch(PartyPositionOrder::ByCode, "14-00-000", "19-99-999", Jan15,
                                                      Feb20, "15/01/2026", "20/02/2026"));
    QVERIFY(v);
    QVERIFY(v->crViewer->pages().text().contains(QStringLiteral("PERIOD:     15/01/2026  TO 20/02/2026")));
    QVERIFY(seams.shown.isEmpty());
}

void TstPartyReports::emptyRangeHeadedByWhatWasAsked()
{
    // A code range that holds no account still heads its pages with the
    // period or the day asked for.
    KORVANT_OPEN_SHARED(tmp);
    fixture(DbConnection::shared());
    ScriptedSeams seams;
    const QString none = QStringLiteral("50-00-000"), noneTo = QStringLiteral("50-99-999");
    struct Case {
        std::function<ReportLaunch()> launch;
        QString line;
    };
    const QList<Case> cases{
        {[&] { return PartyPositionLaunch(PartyPositionOrder::ByName, none, noneTo, Jan15, Feb20); },
         QStringLiteral("PERIOD:     15/01/2026  TO  20/02/2026")},
        {[&] { return PartyPositionSingleDateLaunch(PartyPositionOrder::ByCode, none, noneTo, Jan31); },
         QStringLiteral("UP TO:      31/01/2026")},
        {[&] { return PartyPositionSingleDateLaunch(PartyPositionOrder::ByName, none, noneTo, Jan31); },
         QStringLiteral("UP TO:      31/01/2026")},
    };
    for (const Case& c : cases) {
        frmViewReport* v = ShowReport(c.launch());
        QVERIFY2(v, qPrintable(seams.last()));
        QCOMPARE(v->crViewer->reportSource()->data().rowCount(), 0);
        const QString text = v->crViewer->pages().text();
        QVERIFY2(text.contains(c.line), qPrintable(text));
    }
    QVERIFY(seams.shown.isEmpty());
}

namespace {

// Sixty receipts from the customer into cash in February: enough lines for
// several pages, with accounts running over a page.
void manyReceipts(DbConnection& db, int count = 60)
{
    DbTransaction tx(db);
    for (int i = 1; i <= count; ++i)
        FinancialFixture::voucher(db, QStringLiteral("CR"), 100 + i, QDate(2026, 2, 1).addDays(i % 28),
                                  {{"17-10-001", "0", "10.25"}, {"19-10-001", "10.25", "0"}},
                                  QStringLiteral("PART PAYMENT %1").arg(i));
    tx.commit();
}

ReportLaunch everyAccount()
{
    return LedgerOfAccountAllLaunch(QStringLiteral("10-00-000"), QStringLiteral("99-99-999"), QDate(2026, 1, 1), Mar31);
}

// One page as text, its foot without the count of pages.
QString pageText(const ReportPages& pages, int index)
{
    ReportPages one = pages;
    one.pages = {pages.pages.at(index)};
    return one.text().replace(QRegularExpression(QStringLiteral(" +Page (\\d+)( of \\d+)?")), QStringLiteral(" Page \\1"));
}

} // namespace

void TstPartyReports::streamedLedgerIsTheWholeLayout()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    fixture(db);
    manyReceipts(db);
    ReportLaunch whole = everyAccount();
    BindReport(whole, db);
    for (const auto& t : whole.texts)
        whole.report->SetText(t.first, t.second);
    const ReportPages expected = whole.report->format();
    QVERIFY(expected.pageCount() >= 3);

    // Parts of one row, of a few, and all at once: parts end inside pages
    // and pages inside parts.
    const QString failure = TestSupport::comparedInParts(
        expected.text(), TestSupport::launchInParts(everyAccount, db), {1, 7, 10000}, [&](ReportStream& s) {
            // The first page is final before the last row is laid out, even
            // when every row came in one part; its foot names the page alone
            // until the count is known.
            if (s.pages().pageCount() < 1 || s.done())
                return QStringLiteral("the first page waited for the last");
            if (!s.pages().text().contains(QStringLiteral("Page 1\n")))
                return QStringLiteral("the first page's foot names a count of pages");
            return TestSupport::firstDifference(pageText(expected, 0), pageText(s.pages(), 0));
        });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TstPartyReports::streamedLedgerHoldsNothingOfTheSharedConnection()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    fixture(db);
    manyReceipts(db, 400);
    ScriptedSeams seams;
    frmViewReport* v = ShowReport(everyAccount());
    QVERIFY2(v, qPrintable(seams.last()));
    QVERIFY(!v->crViewer->allPagesLaidOut());
    const QString firstPage = pageText(v->crViewer->pagesLaidOut(), 0);
    QVERIFY(v->crViewer->cmdNext->isEnabled());
    QVERIFY(v->crViewer->lblPage->text().endsWith(u'+'));

    // While the viewer is open the shared connection holds no transaction:
    // a voucher is saved and the parameter row written without waiting.
    QCOMPARE(db.transactionDepth(), 0);
    {
        DbTransaction tx(db, true);
        FinancialFixture::voucher(db, QStringLiteral("CR"), 999, QDate(2026, 2, 27),
                                  {{"17-10-001", "0", "77.77"}, {"19-10-001", "77.77", "0"}},
                                  QStringLiteral("SAVED WHILE THE LEDGER WAS OPEN"));
        WriteReportParams({QDate(2026, 3, 1), QDate(2026, 3, 2), QStringLiteral("21-00-000"),
                           QStringLiteral("21-99-999"), {}, {}, {}}, db);
        tx.commit();
    }
    // The rest of the ledger comes from the snapshot it began with: its own
    // range and period, without the voucher saved since.
    QVERIFY(v->crViewer->layOutAllPages());
    QVERIFY(v->crViewer->allPagesLaidOut());
    const QString text = v->crViewer->pages().text();
    QVERIFY(!text.contains(QStringLiteral("SAVED WHILE THE LEDGER WAS OPEN")));
    QVERIFY(text.contains(QStringLiteral("PART PAYMENT 400")));
    QVERIFY(text.contains(QStringLiteral("CITY BANK")));
    QCOMPARE(pageText(v->crViewer->pages(), 0).split(u'\n'), firstPage.split(u'\n'));
    QVERIFY(!v->crViewer->lblPage->text().endsWith(u'+'));
    QVERIFY(seams.shown.isEmpty());
    // A new ledger sees it.
    frmViewReport* again = ShowReport(everyAccount());
    QVERIFY(again && again->crViewer->layOutAllPages());
    QVERIFY(again->crViewer->pages().text().contains(QStringLiteral("SAVED WHILE THE LEDGER WAS OPEN")));
}

namespace {

class ListRows : public ReportRowSource {
public:
    explicit ListRows(QList<QVariantList> rows) : rows_(std::move(rows)) {}
    QString source() const override { return QStringLiteral("LedgerAllParty"); }
    QStringList columns() const override
    {
        return {"LineKind", "SrNo", "VDate", "VoucherType", "VoucherNo", "InvoiceNo", "PartyCode", "PartyName",
                "PartyDesc", "PartyDR", "PartyCR", "PartyBalance"};
    }
    bool next(QVariantList& row) override
    {
        if (rows_.isEmpty())
            return false;
        row = rows_.takeFirst();
        return true;
    }
private:
    QList<QVariantList> rows_;
};

} // namespace

void TstPartyReports::busyAccountComesInParts()
{
    // A part may end inside an account, between two of its days, its
    // running balance and totals carried to the next: the first page of the
    // ledger of the cash account, of the ledger of every account (the cash
    // account and the rent busy among quiet ones), and of the party-wise
    // profit and loss over the rent, waits for a few of the account's 400
    // rows, not for all of them; and in parts of one row, of seven or of a
    // thousand the pages are those of the whole read.
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    fixture(db);
    {
        DbTransaction tx(db);
        for (int i = 1; i <= 400; ++i)
            FinancialFixture::voucher(db, QStringLiteral("CP"), 500 + i, QDate(2026, 2, 1).addDays(i % 28),
                                      {{"21-10-001", "10.25", "0"}, {"19-10-001", "0", "10.25"}},
                                      QStringLiteral("RENT IN PART %1").arg(i));
        tx.commit();
    }
    const QDate jan1(2026, 1, 1);
    const QList<std::pair<const char*, std::function<ReportLaunch()>>> launches{
        {"ledger of the cash account",
         [=] { return LedgerOfAccountAllLaunch(QStringLiteral("19-10-001"), QStringLiteral("19-10-001"), jan1, Mar31); }},
        {"ledger of every account",
         [=] { return LedgerOfAccountAllLaunch(QStringLiteral("00-00-000"), QStringLiteral("99-99-999"), jan1, Mar31); }},
        {"profit and loss party wise", [=] { return ProfitAndLossLaunch(ProfitAndLossReport::PartyWise, jan1, Mar31); }},
    };
    for (const auto& [what, make] : launches) {
        ReportLaunch whole = make();
        BindReport(whole, db);
        for (const auto& t : whole.texts)
            whole.report->SetText(t.first, t.second);
        whole.report->setRecordSelection(whole.selection);
        const QString expected = whole.report->format().text();
        QVERIFY2(expected.contains(QStringLiteral("RENT IN PART 400")), what);
        const QString failure = TestSupport::comparedInParts(
            expected, TestSupport::launchInParts(make, db), TestSupport::PartRows, [](ReportStream& s) {
                return s.rowsRead() < 400 ? QString()
                                          : QStringLiteral("the first page waited for %1 rows").arg(s.rowsRead());
            });
        QVERIFY2(failure.isEmpty(), qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(what), failure)));
    }
}

void TstPartyReports::streamRefusesRowsOutOfOrder()
{
    // An account's rows apart, or the accounts out of order, would give
    // pages that are not the report's: the stream stops with a message.
    auto line = [](const char* code, int srNo) {
        return QVariantList{2, srNo, QStringLiteral("2026-01-05"), "JV", srNo, "", code, "A", "LINE", 0, 0, 0};
    };
    for (const auto& rows : {QList<QVariantList>{line("17-10-001", 1), line("14-10-001", 2)},
                             QList<QVariantList>{line("14-10-001", 1), line("17-10-001", 2), line("14-10-001", 3)}}) {
        auto r = createLedgerAll();
        r->SetDataSource(ReportTable(ListRows({}).columns(), QStringLiteral("LedgerAllParty")));
        ReportStream s(*r, std::make_unique<ListRows>(rows), 1);
        QVERIFY_THROWS_EXCEPTION(ReportError, s.layOutAll());
    }
    // In order, it lays out.
    auto r = createLedgerAll();
    r->SetDataSource(ReportTable(ListRows({}).columns(), QStringLiteral("LedgerAllParty")));
    ReportStream s(*r, std::make_unique<ListRows>(QList<QVariantList>{line("14-10-001", 1), line("17-10-001", 2)}), 1);
    s.layOutAll();
    QVERIFY(s.done() && s.pages().text().contains(QStringLiteral("TOTAL 17-10-001")));
}

void TstPartyReports::streamedReadsKeepOneServerConnection()
{
    // On a server, the ledger's readings one after another go through one
    // connection kept for the run; one the server ended is opened again by
    // the next reading.
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    if (db.isSqlite())
        QSKIP("an SQLite file has no server session to count or end");
    fixture(db);
    manyReceipts(db);
    // The server's own workers (autovacuum after the fixture's writes, on a
    // busy machine as the ledger is read) are in the list too: only the
    // program's sessions count.
    auto readers = [&] {
        QList<qint64> pids;
        for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = "
                                                          "current_database() AND pid <> pg_backend_pid() "
                                                          "AND backend_type = 'client backend'")))
            pids << r.value(0).toLongLong();
        return pids;
    };
    auto ledger = [&] {
        ReportLaunch l = everyAccount();
        std::unique_ptr<ReportStream> s = StreamReport(l, db, 7);
        s->layOutAll();
        return s->pages().text();
    };
    const QString text = ledger();
    QVERIFY(text.contains(QStringLiteral("PART PAYMENT 60")));
    const QList<qint64> first = readers();
    QCOMPARE(first.size(), 1);
    QCOMPARE(ledger(), text);
    QCOMPARE(ledger(), text);
    QCOMPARE(readers(), first);

    db.exec(QStringLiteral("SELECT pg_terminate_backend(?)"), {first.first()});
    QTRY_VERIFY(readers().isEmpty());
    // The session leaves the server's list a moment before its process has
    // closed the connection; a user's next report comes long after both.
    if (QFileInfo::exists(QStringLiteral("/proc/self")))
        QTRY_VERIFY(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(first.first())));
    QCOMPARE(ledger(), text);
    QCOMPARE(readers().size(), 1);
}

void TstPartyReports::pdfPagesReadAsPrinted()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    KORVANT_OPEN_SHARED(tmp);
    fixture(DbConnection::shared());
    const QString keep = qEnvironmentVariable("KORVANT_KEEP_PDF");
    const QString folder = keep.isEmpty() ? dir_.path() : keep;
    struct Print {
        QString file;
        std::function<ReportLaunch()> launch;
        QStringList lines;
    };
    const QList<Print> prints{
        {QStringLiteral("party-position"), [] {
             return PartyPositionLaunch(PartyPositionOrder::ByCode, "14-00-000", "19-99-999", Jan15, Feb20,
                                        "15/01/2026", "20/02/2026");
         },
         {QStringLiteral("PARTY POSITION BY CODE"), QStringLiteral("O'BRIEN & SONS"),
          QStringLiteral("TOTAL 38,250.00 Dr 1,650.00 2,170.75 37,729.25 Dr"), QStringLiteral("Page 1 of 1")}},
        {QStringLiteral("ledger-of-all-accounts"), [] {
             return LedgerOfAccountAllLaunch("14-00-000", "19-10-999", Jan15, Mar31);
         },
         {QStringLiteral("ALL ACCOUNTS LEDGER"), QStringLiteral("PERIOD: 15/01/2026 TO 31/03/2026"),
          QStringLiteral("17-10-001 O'BRIEN & SONS"), QStringLiteral("CLOSING BALANCE 8,079.25 Dr"),
          QStringLiteral("Page 1 of 1")}},
    };
    for (const Print& p : prints) {
        ScriptedSeams seams;
        frmViewReport* v = ShowReport(p.launch());
        QVERIFY(v);
        const QString file = folder + u'/' + p.file + u'-' + TestSupport::engineName(TestSupport::currentEngine())
            + QStringLiteral(".pdf");
        QString error;
        QVERIFY2(v->crViewer->exportPdf(file, &error), qPrintable(error));
        const QString text = pdfText(file).simplified();
        for (const QString& line : p.lines)
            QVERIFY2(text.contains(line.simplified()), qPrintable(line + QStringLiteral("\n") + text));
    }
}

QTEST_MAIN(TstPartyReports)
#include "tst_partyreports.moc"
