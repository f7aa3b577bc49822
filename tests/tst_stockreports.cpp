// The stock reports through the whole launch, on both engines: the text of
// the item list, the purchases, the issues, the stock summary and the ledger
// of an item on a small store against expected files (figures worked by
// hand below, a negative stock among them); on a generated store the ledger
// of each item over all dates ends at its summary balance and starts a
// period at what was received less issued before it; the filters of the
// purchase and issue reports take what is typed as text; the parameter row
// of each launch; the summary and the ledger as PDF pages.
//
// KORVANT_UPDATE_EXPECTED=1 rewrites the expected files from the output.
// KORVANT_KEEP_PDF=<folder> keeps the PDFs there.
//
// The store (rates and amounts worked out by the amount rule):
//   items 101 BRAKE PAD, 102 OIL FILTER, 110 FAN BELT (never moved),
//         120 O'RING 12MM, 9 ENGINE OIL
//   SR-1 05/01 INV-55 101  10 x 2450.50 = 24,505   AUTO PARTS CO
//   SR-2 05/01 INV-55 102  24 x  780    = 18,720   AUTO PARTS CO
//   SR-3 01/02 INV-60 9    40 x   12.35 =    494   O'BRIEN MOTORS (12.35 as a float x 40 = 494.00002)
//   SR-4 25/02 INV-61 101   5 x 2500    = 12,500   AUTO PARTS CO
//   SR-5 03/03 INV-70 120   5 x    0.1  =      1   O'BRIEN MOTORS (0.1 as a float x 5 = 0.5000000075)
//   SI-1 10/01 B-7  101  4 x 2450.50 =  9,802  LEA-1234 TRUCK LEA-1234  ASLAM
//   SI-2 10/01 B-7  102  2 x  780    =  1,560  LEA-1234 TRUCK LEA-1234  ASLAM
//   SI-3 12/02 B-8  101  8 x 2450.50 = 19,604  LES-77   BUS LES-77      NADEEM
//   SI-4 25/02 B-9  101  6 x 2500    = 15,000  LES-77   BUS LES-77      NADEEM
//   SI-5 05/03 B-10 9   15 x   12.35 =    185  LEA-1234 TRUCK LEA-1234  ASLAM (185.25000057)
// Summary: 101 received 15 (37,005.00), issued 18 (44,406.00), balance -3;
//   102 24 (18,720.00), 2 (1,560.00), 22; 110 nothing, 0; 120 5 (1.00), 0, 5;
//   9 40 (494.00), 15 (185.00), 25; amounts 56,220.00 received, 46,151.00 issued.
// Ledger of BRAKE PAD from 06/01/2026 to 28/02/2026: brought forward 10;
//   SI-1 -4 = 6; SI-3 -8 = -2; SR-4 +5 = 3 (the receipt first on 25/02);
//   SI-4 -6 = -3; received 5, issued 18, closing -3.
// Purchases 01/01 to 31/03: 5 lines, 84 received, 56,220.00.
// Issues 01/01 to 31/03: 5 lines, 35 issued, 46,151.00.

#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/report/ReportLaunch.h"
#include "core/report/ReportLayout.h"
#include "core/viewer/ShowReport.h"
#include "core/viewer/frmViewReport.h"
#include "stock/Issues.h"
#include "stock/Items.h"
#include "stock/Receipts.h"
#include "stock/StockReports.h"
#include "support/GuiSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <map>
#include <random>

Q_DECLARE_METATYPE(std::function<ReportLaunch()>)

namespace {

// The user and entry date of the rows these tests write.
const Stamp Clerk{QStringLiteral("CLERK"), QDate(2026, 3, 14)};

DbConnection& db()
{
    return DbConnection::shared();
}

Money m(const char* text)
{
    return *Money::parse(QString::fromLatin1(text));
}

void receive(const char* item, const QDate& date, const char* bill, const char* supplier, qint64 quantity,
             const char* rate, const char* by)
{
    ReceiptEntry e;
    e.billNo = QString::fromLatin1(bill);
    e.date = date;
    e.itemCode = QString::fromLatin1(item);
    e.partyName = QString::fromLatin1(supplier);
    e.quantity = quantity;
    e.rate = m(rate);
    e.receivedBy = QString::fromLatin1(by);
    QCOMPARE(SaveReceipt(e, NextReceiptNo(), Clerk).refusal, StockRefusal::None);
}

void issue(const char* item, const QDate& date, const char* bill, const char* vehicle, const char* account,
           qint64 quantity, const char* rate, const char* by, const char* remarks = "")
{
    IssueEntry e;
    e.billNo = QString::fromLatin1(bill);
    e.date = date;
    e.itemCode = QString::fromLatin1(item);
    e.vehicleNo = QString::fromLatin1(vehicle);
    e.partyName = QString::fromLatin1(account);
    e.partyCode = db().scalar(QStringLiteral("SELECT PartyCode FROM tblPartyInfo WHERE PartyName = ?"),
                              {e.partyName}).toString();
    e.quantity = quantity;
    e.rate = m(rate);
    e.issuedBy = QString::fromLatin1(by);
    e.remarks = QString::fromLatin1(remarks);
    QCOMPARE(SaveIssue(e, NextIssueNo(), Clerk).refusal, StockRefusal::None);
}

// The store of the comment at the top.
void fixture()
{
    db().exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES ('21-11-001', 'TRUCK LEA-1234')"));
    db().exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES ('21-11-002', 'BUS LES-77')"));
    AddItem({QStringLiteral("101"), QStringLiteral("BRAKE PAD"), QStringLiteral("PCS"), QStringLiteral("TRUCK")});
    AddItem({QStringLiteral("102"), QStringLiteral("OIL FILTER"), QStringLiteral("PCS"), QStringLiteral("BUS")});
    AddItem({QStringLiteral("110"), QStringLiteral("FAN BELT"), QStringLiteral("PCS"), QStringLiteral("BUS")});
    AddItem({QStringLiteral("120"), QStringLiteral("O'RING 12MM"), QStringLiteral("PCS"), QStringLiteral("ALL")});
    AddItem({QStringLiteral("9"), QStringLiteral("ENGINE OIL"), QStringLiteral("LTR"), QStringLiteral("ALL")});
    receive("101", QDate(2026, 1, 5), "INV-55", "AUTO PARTS CO", 10, "2450.50", "KAMRAN");
    receive("102", QDate(2026, 1, 5), "INV-55", "AUTO PARTS CO", 24, "780", "KAMRAN");
    receive("9", QDate(2026, 2, 1), "INV-60", "O'BRIEN MOTORS", 40, "12.35", "SALEEM");
    issue("101", QDate(2026, 1, 10), "B-7", "LEA-1234", "TRUCK LEA-1234", 4, "2450.50", "ASLAM", "FRONT WHEELS");
    issue("102", QDate(2026, 1, 10), "B-7", "LEA-1234", "TRUCK LEA-1234", 2, "780", "ASLAM");
    issue("101", QDate(2026, 2, 12), "B-8", "LES-77", "BUS LES-77", 8, "2450.50", "NADEEM", "ALL WHEELS");
    // Issued before the receipt of the same day was entered.
    issue("101", QDate(2026, 2, 25), "B-9", "LES-77", "BUS LES-77", 6, "2500", "NADEEM");
    receive("101", QDate(2026, 2, 25), "INV-61", "AUTO PARTS CO", 5, "2500", "KAMRAN");
    receive("120", QDate(2026, 3, 3), "INV-70", "O'BRIEN MOTORS", 5, "0.1", "SALEEM");
    issue("9", QDate(2026, 3, 5), "B-10", "LEA-1234", "TRUCK LEA-1234", 15, "12.35", "ASLAM");
}

// A generated store: 30 items, a year of receipts and issues drawn from a seed.
void generated()
{
    db().exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES ('21-11-001', 'TRUCK LEA-1234')"));
    for (int i = 1; i <= 30; ++i)
        AddItem({QString::number(500 + i), QStringLiteral("PART %1").arg(i), QStringLiteral("PCS"), QString()});
    std::mt19937 rnd(11);
    for (int n = 0; n < 400; ++n) {
        const QString code = QString::number(501 + int(rnd() % 30));
        const QDate d = QDate(2026, 1, 1).addDays(int(rnd() % 365));
        const qint64 q = 1 + qint64(rnd() % 20);
        if (rnd() % 5 < 3) {
            ReceiptEntry e;
            e.date = d;
            e.itemCode = code;
            e.quantity = q;
            e.rate = Money::fromRaw(qint64(rnd() % 100000) * 100);
            QCOMPARE(SaveReceipt(e, 0, Clerk).refusal, StockRefusal::None);
        } else {
            IssueEntry e;
            e.date = d;
            e.itemCode = code;
            e.quantity = q;
            e.rate = Money::fromUnits(10);
            e.partyCode = QStringLiteral("21-11-001");
            e.partyName = QStringLiteral("TRUCK LEA-1234");
            QCOMPARE(SaveIssue(e, 0, Clerk).refusal, StockRefusal::None);
        }
    }
}

// The launch bound (parameters written, rows read), as ShowReport binds it.
ReportLaunch bound(ReportLaunch l)
{
    BindReport(l, db());
    for (const auto& t : l.texts)
        l.report->SetText(t.first, t.second);
    l.report->setRecordSelection(l.selection);
    return l;
}

// A field of the rows a report prints, in order.
QStringList printed(const Report& r, const QString& field)
{
    QStringList out;
    for (int row : r.orderedRows())
        out << ReportRow(&r.data(), row).text(field);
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

const QDate Jan1(2026, 1, 1);
const QDate Mar31(2026, 3, 31);

ReportLaunch purchases(const QString& party = {}, const QString& item = {})
{
    return StockPurchaseLaunch(Jan1, Mar31, party, item, QStringLiteral("01/01/2026"), QStringLiteral("31/03/2026"));
}

ReportLaunch issues(const QString& vehicle = {}, const QString& by = {}, const QString& item = {})
{
    return StockIssueLaunch(Jan1, Mar31, vehicle, by, item, QStringLiteral("01/01/2026"), QStringLiteral("31/03/2026"));
}

ReportLaunch ledger(const QString& item, const QDate& from, const QDate& to)
{
    return LedgerOfStockLaunch(item, from, to, Dates::show(from), Dates::show(to));
}

} // namespace

class TstStockReports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void initTestCase();
    void init();
    void cleanup();
    void reportsMatchExpectedText();
    void ledgerEndsAtTheSummaryBalance();
    void filtersAreTextNotPatterns();
    void parameterRowOfEachLaunch();
    void pdfOfSummaryAndLedger();

private:
    QTemporaryDir dir_;
};

void TstStockReports::initTestCase()
{
    qputenv("KORVANT_CONFIG", dir_.filePath(QStringLiteral("none.ini")).toUtf8());
    QFile::remove(ReportLogo::path());
}

void TstStockReports::init()
{
    rt().reset();
    rt().CurrentUserName = QStringLiteral("CLERK");
    rt().TodayDate = QDate(2026, 3, 14);
    rt().ReportZoom = 100;
}

void TstStockReports::cleanup()
{
    TestSupport::closeViewers();
}

void TstStockReports::reportsMatchExpectedText()
{
    KORVANT_OPEN_SHARED(tmp);
    fixture();
    ScriptedSeams seams;
    struct Case {
        std::function<ReportLaunch()> launch;
        const char* caption;
        const char* file;
    };
    const QList<Case> cases{
        {[] { return ItemCodingLaunch(); }, "ITEM CODING", "item-coding.txt"},
        {[] { return purchases(); }, "STOCK PURCHASE", "stock-purchase.txt"},
        {[] { return issues(); }, "STOCK ISSUE REPORT", "stock-issue.txt"},
        {[] { return StockSummaryLaunch(); }, "STOCK SUMMARY REPORT", "stock-summary.txt"},
        {[] { return ledger(QStringLiteral(" brake pad "), QDate(2026, 1, 6), QDate(2026, 2, 28)); }, "LEDGER OF STOCK",
         "ledger-of-stock.txt"},
    };
    bool written = false;
    for (const Case& c : cases) {
        frmViewReport* v = ShowReport(c.launch());
        QVERIFY2(v, qPrintable(seams.last()));
        QCOMPARE(v->windowTitle(), QString::fromLatin1(c.caption));
        // Every figure fits its column.
        QCOMPARE(v->crViewer->pages().overflows(), QStringList());
        const QString failure = TestSupport::compareWithExpected(
            v->crViewer->pages().text(),
            QStringLiteral(KORVANT_EXPECTED_DIR "/") + QLatin1String(c.file));
        written = written || failure == QLatin1String("written");
        if (!failure.isEmpty() && failure != QLatin1String("written"))
            QFAIL(qPrintable(failure));
    }
    QVERIFY(seams.shown.isEmpty());
    if (written)
        QSKIP("expected files written");
}

void TstStockReports::ledgerEndsAtTheSummaryBalance()
{
    KORVANT_OPEN_SHARED(tmp);
    generated();
    ReportLaunch summary = bound(StockSummaryLaunch());
    std::map<QString, qint64> balances;
    for (int row : summary.report->orderedRows()) {
        const ReportRow r(&summary.report->data(), row);
        QCOMPARE(r.number(QStringLiteral("Balance")), r.number(QStringLiteral("Received")) - r.number(QStringLiteral("Issued")));
        balances[r.text(QStringLiteral("ItemName"))] = r.number(QStringLiteral("Balance"));
    }
    QCOMPARE(int(balances.size()), 30);
    int negative = 0;
    for (const auto& [name, balance] : balances) {
        negative += balance < 0 ? 1 : 0;
        // Over every date the ledger's last balance is the stock on hand.
        ReportLaunch all = bound(ledger(name, QDate(1900, 1, 1), QDate(2100, 12, 31)));
        const QStringList running = printed(*all.report, QStringLiteral("Balance"));
        QVERIFY(!running.isEmpty());
        QCOMPARE(printed(*all.report, QStringLiteral("LineKind")).first(), QStringLiteral("0"));
        QCOMPARE(running.last().toLongLong(), balance);
        QVERIFY2(all.report->toText().contains(QRegularExpression(
                     QStringLiteral("CLOSING STOCK +%1\n").arg(QLocale(QLocale::English).toString(balance)))),
                 qPrintable(name));
        // A period starts at what was received less issued before it, and
        // each line moves the balance by its quantity.
        const QDate from(2026, 7, 1), to(2026, 9, 30);
        ReportLaunch part = bound(ledger(name, from, to));
        const qint64 before = db().scalar(QStringLiteral("SELECT COALESCE(SUM(Quantity), 0) FROM tblStock WHERE ItemCode = "
                                                         "(SELECT ItemCode FROM tblItemCoding WHERE ItemName = ?) AND VDate < ?"),
                                          {name, Dates::toDb(from)}).toLongLong()
            - db().scalar(QStringLiteral("SELECT COALESCE(SUM(Issue), 0) FROM tblStockIssue WHERE ItemCode = "
                                         "(SELECT ItemCode FROM tblItemCoding WHERE ItemName = ?) AND VDate < ?"),
                          {name, Dates::toDb(from)}).toLongLong();
        qint64 expected = before;
        bool first = true;
        QDate last;
        for (int row : part.report->orderedRows()) {
            const ReportRow r(&part.report->data(), row);
            if (!first) {
                expected += r.number(QStringLiteral("Received")) - r.number(QStringLiteral("Issued"));
                QVERIFY(r.date(QStringLiteral("VDate")) >= from && r.date(QStringLiteral("VDate")) <= to);
                QVERIFY(r.date(QStringLiteral("VDate")) >= last);
                last = r.date(QStringLiteral("VDate"));
            }
            QCOMPARE(r.number(QStringLiteral("Balance")), expected);
            first = false;
        }
    }
    // The draw leaves some items issued beyond what was received.
    QVERIFY(negative > 0);
    // An item name that names no item: the balance brought forward alone, at 0.
    ReportLaunch none = bound(ledger(QStringLiteral("NO SUCH PART"), Jan1, Mar31));
    QCOMPARE(printed(*none.report, QStringLiteral("Balance")), QStringList{"0"});
}

void TstStockReports::filtersAreTextNotPatterns()
{
    KORVANT_OPEN_SHARED(tmp);
    fixture();
    auto vouchers = [](ReportLaunch l) { return printed(*bound(std::move(l)).report, QStringLiteral("VoucherNo")); };
    // Empty boxes: every line of the period.
    QCOMPARE(vouchers(purchases()), (QStringList{"1", "2", "3", "4", "5"}));
    QCOMPARE(vouchers(issues()), (QStringList{"1", "2", "3", "4", "5"}));
    // Part of a name, in any case; an apostrophe is a letter like the others.
    QCOMPARE(vouchers(purchases(QStringLiteral("o'b"))), (QStringList{"3", "5"}));
    QCOMPARE(vouchers(purchases(QString(), QStringLiteral("ring"))), QStringList{"5"});
    QCOMPARE(vouchers(purchases(QStringLiteral("'"))), (QStringList{"3", "5"}));
    QCOMPARE(vouchers(issues(QStringLiteral("les"), QString(), QStringLiteral("BRAKE"))), (QStringList{"3", "4"}));
    QCOMPARE(vouchers(issues(QString(), QStringLiteral("aslam"))), (QStringList{"1", "2", "5"}));
    // Wildcards and quotes are text.
    for (const char* s : {"*", "?", "%", "_", "' OR '1'='1", "AUTO*"})
        QVERIFY2(vouchers(purchases(QString::fromLatin1(s))).isEmpty(), s);
    for (const char* s : {"*", "?", "%"})
        QVERIFY2(vouchers(issues(QString(), QString(), QString::fromLatin1(s))).isEmpty(), s);
    // Both ends of the period are included; a start after the end selects nothing.
    QCOMPARE(vouchers(StockPurchaseLaunch(QDate(2026, 1, 5), QDate(2026, 2, 1), {}, {}, {}, {})),
             (QStringList{"1", "2", "3"}));
    QCOMPARE(vouchers(StockIssueLaunch(Mar31, Jan1, {}, {}, {}, {}, {})), QStringList());
}

void TstStockReports::parameterRowOfEachLaunch()
{
    KORVANT_OPEN_SHARED(tmp);
    fixture();
    auto row = [] {
        const QSqlRecord r = db().rows(QStringLiteral("SELECT SDate, EDate, PartyName FROM tblQVClientInfo")).value(0);
        return QStringList{Dates::show(Dates::fromDb(r.value(0))), Dates::show(Dates::fromDb(r.value(1))),
                           r.value(2).toString()};
    };
    ScriptedSeams seams;
    frmViewReport* v = ShowReport(ledger(QStringLiteral("  Oil Filter "), QDate(2026, 1, 1), QDate(2026, 1, 31)));
    QVERIFY(v);
    // The item's name trimmed; the text object as the box showed it.
    QCOMPARE(row(), (QStringList{"01/01/2026", "31/01/2026", "Oil Filter"}));
    QVERIFY(v->crViewer->pages().text().contains(QStringLiteral("102  OIL FILTER  (PCS)")));
    const ReportLaunch l = bound(ledger(QStringLiteral("  Oil Filter "), QDate(2026, 1, 1), QDate(2026, 1, 31)));
    QCOMPARE(l.report->textObject(QStringLiteral("txtItemName")), QStringLiteral("  Oil Filter "));
    QCOMPARE(l.report->textObject(QStringLiteral("txtDateFrom")), QStringLiteral("01/01/2026"));
    // The other stock reports write nothing there.
    for (const std::function<ReportLaunch()>& launch : QList<std::function<ReportLaunch()>>{
             [] { return purchases(); }, [] { return issues(); }, [] { return StockSummaryLaunch(); },
             [] { return ItemCodingLaunch(); }}) {
        QVERIFY(ShowReport(launch()));
        QCOMPARE(row(), (QStringList{"01/01/2026", "31/01/2026", "Oil Filter"}));
    }
    QVERIFY(seams.shown.isEmpty());
}

void TstStockReports::pdfOfSummaryAndLedger()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    KORVANT_OPEN_SHARED(tmp);
    fixture();
    ScriptedSeams seams;
    const QString keep = qEnvironmentVariable("KORVANT_KEEP_PDF");
    const QString engine = TestSupport::engineName(TestSupport::currentEngine());
    struct Case {
        std::function<ReportLaunch()> launch;
        const char* file;
        QStringList shown;
    };
    const QList<Case> cases{
        {[] { return StockSummaryLaunch(); }, "stock-summary",
         {"STOCK SUMMARY UPTO DATE", "BRAKE PAD", "37,005.00", "44,406.00", "-3", "O'RING 12MM", "56,220.00",
          "46,151.00", "Page 1 of 1"}},
        {[] { return ledger(QStringLiteral("BRAKE PAD"), QDate(2026, 1, 6), QDate(2026, 2, 28)); }, "ledger-of-stock",
         {"LEDGER OF STOCK", "BALANCE B/F", "SI-4", "SR-4", "CLOSING STOCK", "19,604.00", "Page 1 of 1"}},
    };
    for (const Case& c : cases) {
        frmViewReport* v = ShowReport(c.launch());
        QVERIFY(v);
        const QString file = (keep.isEmpty() ? dir_.path() : keep) + QStringLiteral("/%1-%2.pdf").arg(QLatin1String(c.file), engine);
        QString error;
        QVERIFY2(v->crViewer->exportPdf(file, &error), qPrintable(error));
        const QString text = pdfText(file);
        for (const QString& s : c.shown)
            QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral("\n") + text));
    }
    QVERIFY(seams.shown.isEmpty());
}

QTEST_MAIN(TstStockReports)
#include "tst_stockreports.moc"
