// The ledger, voucher and listing reports through the whole launch, on both
// engines: the text of each report on a small fixture against expected
// files; the figures on a generated ledger (the ledger's running balance
// ends at the account's balance, the cash book's closing cash is the cash
// account's balance, the listed vouchers balance and the crash report holds
// exactly the vouchers that do not); empty periods; the parameter row each
// launch leaves; reads narrowed in the database give the rows a whole read
// gives; the PDF of the ledger and of the cash book.
//
// KORVANT_UPDATE_EXPECTED=1 rewrites the expected files from the output.
// KORVANT_KEEP_PDF=<folder> keeps the PDFs there (printed with the logo).

#include "accounts/LedgerReports.h"
#include "core/data/DbConnection.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/report/ReportLaunch.h"
#include "core/report/ReportLayout.h"
#include "core/report/ReportStream.h"
#include "core/viewer/ShowReport.h"
#include "core/viewer/frmViewReport.h"
#include "support/GuiSupport.h"
#include "support/ReadInParts.h"
#include "support/ReportPageChecks.h"
#include "support/TestSupport.h"
#include "vouchers/Postings.h"
#include "vouchers/VoucherReports.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <map>
#include <tuple>
#include <random>
#include <sqlite3.h>

Q_DECLARE_METATYPE(std::function<ReportLaunch()>)

namespace {

const QString Cash = QStringLiteral("19-10-001");
const QDate Jan1(2026, 1, 1);
const QDate Mar31(2026, 3, 31);

void addAccount(DbConnection& db, const QString& code, const QString& name)
{
    db.exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName, PartyDesc) VALUES (?, ?, ?)"),
            {code, name, QStringLiteral("")});
}

QString nameOf(DbConnection& db, const QString& code)
{
    return db.scalar(QStringLiteral("SELECT PartyName FROM tblPartyInfo WHERE PartyCode = ?"), {code}).toString();
}

struct Line {
    const char* code;
    const char* dr;
    const char* cr;
    const char* desc;
    const char* search = "";
    const char* invoice = "";
};

// Writes the lines of one voucher as they stand, balanced or not.
void voucher(DbConnection& db, const QString& type, qint64 no, const QDate& date, const QList<Line>& lines,
             const QDate& entered = {})
{
    for (const Line& l : lines) {
        const Money d = *Money::parse(QString::fromLatin1(l.dr));
        const Money c = *Money::parse(QString::fromLatin1(l.cr));
        const QString code = QString::fromLatin1(l.code);
        db.exec(QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VoucherNo, InvoiceNo, VDate, PartyCode, "
                               "PartyName, PartyDR, PartyCR, PartyBalance, PartyDesc, UserName, EntryDate, "
                               "SearchDesc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {type, no, QString::fromLatin1(l.invoice), Dates::toDb(date), code, nameOf(db, code), d.toDb(),
                 c.toDb(), (d - c).toDb(), QString::fromUtf8(l.desc), QStringLiteral("ADMIN"),
                 Dates::toDb(entered.isValid() ? entered : date), QString::fromLatin1(l.search)});
    }
}

// A small office: opening balances, cash, bank, journal and service
// vouchers over three months, one entered late and one that does not
// balance (an invoice voucher with a cash line).
void fixture(DbConnection& db)
{
    DbTransaction tx(db);
    addAccount(db, QStringLiteral("14-10-001"), QStringLiteral("EMIRATES AIRLINE"));
    addAccount(db, QStringLiteral("17-10-001"), QStringLiteral("O'BRIEN & SONS"));
    addAccount(db, QStringLiteral("17-10-002"), QStringLiteral("alpha traders"));
    addAccount(db, QStringLiteral("19-20-001"), QStringLiteral("CITY BANK"));
    addAccount(db, QStringLiteral("21-10-001"), QStringLiteral("OFFICE RENT"));
    addAccount(db, QStringLiteral("21-10-002"), QStringLiteral("ELECTRICITY"));
    const QDate open(2026, 1, 1);
    voucher(db, QStringLiteral("JV"), 0, open, {{"19-10-001", "10000", "0", "OPENING BALANCE"}});
    voucher(db, QStringLiteral("JV"), 0, open, {{"19-20-001", "25000", "0", "OPENING BALANCE"}});
    voucher(db, QStringLiteral("JV"), 0, open, {{"17-10-001", "1500", "0", "OPENING BALANCE"}});
    voucher(db, QStringLiteral("JV"), 0, open, {{"14-10-001", "0", "36500", "OPENING BALANCE"}});
    voucher(db, QStringLiteral("CR"), 1, QDate(2026, 1, 5),
            {{"17-10-001", "0", "500", "RECEIVED AGAINST INVOICE 1001", "TKT 1001", "1001"},
             {"19-10-001", "500", "0", "CASH IN HAND"}});
    voucher(db, QStringLiteral("CP"), 1, QDate(2026, 1, 31),
            {{"21-10-001", "250.50", "0", "JANUARY RENT"},
             {"21-10-002", "120.25", "0", "JANUARY BILL"},
             {"19-10-001", "0", "370.75", "CASH IN HAND"}});
    voucher(db, QStringLiteral("OS"), 1, QDate(2026, 2, 3),
            {{"17-10-002", "1200", "0", "TICKET DXB-LHR", "TKT 2002", "2002"},
             {"14-10-001", "0", "1000", "TICKET DXB-LHR", "TKT 2002", "2002"},
             {"20-10-012", "0", "200", "TICKET DXB-LHR"}});
    voucher(db, QStringLiteral("JV"), 1, QDate(2026, 2, 10),
            {{"14-10-001", "1000", "0", "PAID BY BANK"}, {"19-20-001", "0", "1000", "PAID BY BANK"}});
    voucher(db, QStringLiteral("BR"), 1, QDate(2026, 2, 15),
            {{"17-10-002", "0", "1200", "RECEIVED BY BANK", "TKT 2002"}, {"19-20-001", "1200", "0", "RECEIVED"}});
    voucher(db, QStringLiteral("JV"), 2, QDate(2026, 2, 20),
            {{"19-10-001", "300", "0", "CASH WITHDRAWN"}, {"19-20-001", "0", "300", "CASH WITHDRAWN"}});
    voucher(db, QStringLiteral("IV"), 1, QDate(2026, 2, 28),
            {{"17-10-001", "99.99", "0", "REFUND, ROUNDED"}, {"19-10-001", "0", "100", "CASH IN HAND"}});
    voucher(db, QStringLiteral("CR"), 2, QDate(2026, 3, 1),
            {{"17-10-001", "0", "1000", "RECEIVED, ENTERED LATE", "TKT 1001"},
             {"19-10-001", "1000", "0", "CASH IN HAND"}},
            QDate(2026, 3, 5));
    tx.commit();
}

// The largest amount an amount box takes, on every line of a few vouchers:
// the ledger of 14-10-001 runs from one such amount debit to one credit
// through twice it, a journal and the listing total twice it, the cash
// book's cash in hand reaches twice it and an invoice voucher is short by it.
const Money Largest = *Money::parse(QStringLiteral("99999999999.9999"));

void largestAmounts(DbConnection& db)
{
    DbTransaction tx(db);
    addAccount(db, QStringLiteral("14-10-001"), QStringLiteral("EMIRATES AIRLINE"));
    addAccount(db, QStringLiteral("17-10-001"), QStringLiteral("O'BRIEN & SONS"));
    addAccount(db, QStringLiteral("21-10-001"), QStringLiteral("OFFICE RENT"));
    const char* l = "99999999999.9999";
    voucher(db, QStringLiteral("JV"), 0, Jan1, {{"14-10-001", l, "0", "OPENING BALANCE"}});
    voucher(db, QStringLiteral("JV"), 1, QDate(2026, 1, 10),
            {{"14-10-001", l, "0", "TICKETS"}, {"17-10-001", l, "0", "TICKETS"},
             {"21-10-001", "0", l, "TICKETS"}, {"21-10-001", "0", l, "TICKETS"}});
    voucher(db, QStringLiteral("CP"), 1, QDate(2026, 1, 20), {{"21-10-001", l, "0", "PAID"}, {"19-10-001", "0", l, "PAID"}});
    for (int no = 1; no <= 3; ++no)
        voucher(db, QStringLiteral("CR"), no, QDate(2026, 1, 21),
                {{"14-10-001", "0", l, "RECEIVED", "", "1001"}, {"19-10-001", l, "0", "RECEIVED"}});
    voucher(db, QStringLiteral("IV"), 1, QDate(2026, 1, 25),
            {{"17-10-001", l, "0", "INVOICE"}, {"19-10-001", "0", l, "INVOICE"}, {"21-10-001", "0", l, "INVOICE"}});
    tx.commit();
}

// A larger ledger: a year of random vouchers on a few dozen accounts, all
// balanced but for a few invoice vouchers.
void generated(DbConnection& db)
{
    DbTransaction tx(db);
    QStringList codes;
    for (int i = 1; i <= 12; ++i) {
        codes << QStringLiteral("14-10-%1").arg(i, 3, 10, QChar(u'0'));
        codes << QStringLiteral("17-10-%1").arg(i, 3, 10, QChar(u'0'));
        codes << QStringLiteral("21-10-%1").arg(i, 3, 10, QChar(u'0'));
    }
    codes << QStringLiteral("19-20-001");
    for (const QString& c : codes)
        addAccount(db, c, QStringLiteral("ACCOUNT ") + c);
    codes << Cash;
    std::mt19937 rnd(7);
    auto pick = [&] { return codes[int(rnd() % codes.size())]; };
    auto amount = [&] { return Money::fromRaw(qint64(rnd() % 5000000 + 100) * 100); };
    const QString insert = QStringLiteral(
        "INSERT INTO tblPartyBalance (VoucherType, VoucherNo, VDate, PartyCode, PartyName, PartyDR, PartyCR, "
        "PartyBalance, PartyDesc, UserName, EntryDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    auto post = [&](const QString& type, qint64 no, const QDate& d, const QString& code, Money amt, Side side,
                    const QString& desc) {
        const RowAmounts a = RowAmounts::of(amt, side);
        db.exec(insert, {type, no, Dates::toDb(d), code, QStringLiteral("ACCOUNT ") + code, a.dr.toDb(), a.cr.toDb(),
                         a.balance.toDb(), desc, QStringLiteral("ADMIN"), Dates::toDb(d.addDays(int(rnd() % 3)))});
    };
    for (const QString& c : codes)
        post(QStringLiteral("JV"), 0, QDate(2026, 1, 1), c, amount(), rnd() % 2 ? Side::DR : Side::CR,
             Postings::OpeningDesc);
    std::map<QString, qint64> numbers;
    const QStringList types{"CP", "CR", "JV", "BP", "BR"};
    for (int v = 0; v < 400; ++v) {
        const QString type = v % 40 == 39 ? QStringLiteral("IV") : types[int(rnd() % 5)];
        const qint64 no = ++numbers[type];
        const QDate d = QDate(2026, 1, 1).addDays(int(rnd() % 365));
        const int n = 1 + int(rnd() % 4);
        Money total;
        for (int i = 0; i < n; ++i) {
            const Money a = amount();
            total += a;
            QString code = pick();
            if (type.startsWith(u'C') && code == Cash)
                code = QStringLiteral("21-10-001");
            post(type, no, d, code, a, type == QLatin1String("CR") ? Side::CR : Side::DR, QStringLiteral("LINE"));
        }
        if (type == QLatin1String("CP") || type == QLatin1String("CR"))
            post(type, no, d, Cash, total, type == QLatin1String("CP") ? Side::CR : Side::DR, Postings::CashDesc);
        else if (type == QLatin1String("IV"))   // off by one unit, against cash
            post(type, no, d, Cash, total + Money::fromRaw(100), Side::CR, QStringLiteral("UNBALANCED"));
        else
            post(type, no, d, QStringLiteral("19-20-001"), total, Side::CR, QStringLiteral("BANK"));
    }
    tx.commit();
}

// The launch bound (parameters written, rows read), as ShowReport binds it.
// What a linked sub-report reads as the layout goes.
class RecordedLines : public ReportLinkedRows {
public:
    explicit RecordedLines(std::shared_ptr<ReportLinkedRows> inner) : inner_(std::move(inner)) {}
    QList<ReportTable> tables;
protected:
    ReportTable readRows(const QList<QVariantList>& keys) override
    {
        tables << inner_->read(keys);
        return tables.last();
    }
private:
    std::shared_ptr<ReportLinkedRows> inner_;
};

// The launch given the run's day and decimals, as ShowReport gives them.
ReportLaunch asShown(ReportLaunch l)
{
    l.printDate = rt().TodayDate;
    l.amountDecimals = AmountDecimals();
    return l;
}

ReportLaunch bound(ReportLaunch l)
{
    l = asShown(std::move(l));
    BindReport(l, DbConnection::shared());
    for (const auto& t : l.texts)
        l.report->SetText(t.first, t.second);
    l.report->setRecordSelection(l.selection);
    return l;
}

// The sum of a money field over the rows the report prints.
Money printedSum(const Report& r, const QString& field, const std::function<bool(const ReportRow&)>& when = {})
{
    Money s;
    for (int row : r.orderedRows()) {
        const ReportRow rr(&r.data(), row);
        if (!when || when(rr))
            s += rr.money(field);
    }
    return s;
}

QString money(Money m)
{
    return m.abs().toFixedString(2, true) + (m.isNegative() ? QStringLiteral(" Cr") : m.isZero() ? QString() : QStringLiteral(" Dr"));
}

QString pdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Ends the reading of a report read in turn midway, as a lost connection
// does: the server ends the run's read connection; on SQLite its statement
// is interrupted between two rows. Every program session but the shared
// one is the report's (the server's own workers, autovacuum among them,
// are no session of the program's).
void endReadingMidway(DbConnection& db)
{
    if (!db.isSqlite()) {
        const Rows readers = db.rows(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = "
                                                    "current_database() AND pid <> pg_backend_pid() "
                                                    "AND backend_type = 'client backend'"));
        QCOMPARE(readers.size(), 1);
        QVERIFY(db.scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {readers.first().value(0)}).toBool());
        return;
    }
    int interrupted = 0;
    for (const QString& name : QSqlDatabase::connectionNames()) {
        if (name == db.connectionName())
            continue;
        const QVariant handle = QSqlDatabase::database(name, false).driver()->handle();
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
            sqlite3_interrupt(*static_cast<sqlite3* const*>(handle.data()));
            ++interrupted;
        }
    }
    QCOMPARE(interrupted, 1);
}

} // namespace

class TstLedgerReports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void initTestCase();
    void init();
    void cleanup();
    void reportsMatchExpectedText_data();
    void reportsMatchExpectedText();
    void ledgerEndsAtTheAccountsBalance();
    void cashBookClosesAtTheCashBalance();
    void listedVouchersBalanceAndCrashReportHoldsTheRest();
    void voucherLinesUnderTheLedgerAreTheirVouchers();
    void ledgerLinesAreReadAsItsPagesAreLaidOut();
    void reportsReadInTurnAreTheirWholeReads();
    void recordTrackingAndLedgersByVoucherReadInTurn();
    void daysAreHeadedOnEveryPage();
    void vouchersAreHeadedOnEveryPage();
    void daysFirstVoucherCarriedWholeUnderItsHeadings();
    void longNarrationPrintsWholeOverPages();
    void emptyPeriodsOpenWithZeroTotals_data();
    void emptyPeriodsOpenWithZeroTotals();
    void parameterRowOfEachLaunch();
    void descriptionFilterIsTextNotPattern();
    void narrowedReadsGiveTheRowsOfWholeReads();
    void databaseConditionOfASelection_data();
    void databaseConditionOfASelection();
    void pdfOfLedgerAndCashBook();
    void readingThatFailsMidwayIsToldOnce();
    void largestAmountsPrintWhole_data();
    void largestAmountsPrintWhole();

private:
    QTemporaryDir dir_;
};

void TstLedgerReports::initTestCase()
{
    qputenv("KORVANT_CONFIG", dir_.filePath(QStringLiteral("none.ini")).toUtf8());
    // The logo is the installation's: none here, unless the PDFs are kept to be looked at.
    QFile::remove(ReportLogo::path());
    if (!qEnvironmentVariable("KORVANT_KEEP_PDF").isEmpty())
        QFile::copy(QStringLiteral(KORVANT_LOGO_FILE), ReportLogo::path());
}

void TstLedgerReports::init()
{
    rt().reset();
    rt().TodayDate = QDate(2026, 3, 14);
    rt().ReportZoom = 100;
}

void TstLedgerReports::cleanup()
{
    TestSupport::closeViewers();
}

void TstLedgerReports::reportsMatchExpectedText_data()
{
    QTest::addColumn<std::function<ReportLaunch()>>("launch");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expectedFile");
    auto row = [](const char* name, std::function<ReportLaunch()> f, const char* caption, const char* file) {
        QTest::newRow(name) << f << QString::fromLatin1(caption) << QString::fromLatin1(file);
    };
    row("ledger of account", [] {
        return LedgerOfAccountLaunch(QStringLiteral("17-10-001"), QStringLiteral("O'BRIEN & SONS"), QDate(2026, 1, 2), Mar31);
    }, "LEDGER OF ACCOUNT", "ledger-of-account.txt");
    row("ledger by voucher CR, description", [] {
        return LedgerOfAccountByVoucherLaunch(QStringLiteral("17-10-001"), QStringLiteral("O'BRIEN & SONS"), Jan1,
                                              Mar31, QStringLiteral("CR"), QStringLiteral("1001"));
    }, "LEDGER OF ACCOUNT BY VOUCHER", "ledger-by-voucher.txt");
    row("ledger by voucher JV", [] {
        return LedgerOfAccountByVoucherLaunch(QStringLiteral("14-10-001"), QStringLiteral("EMIRATES AIRLINE"), Jan1,
                                              Mar31, QStringLiteral("JV"), QStringLiteral("NOT USED"));
    }, "LEDGER OF ACCOUNT BY VOUCHER", "ledger-by-voucher-jv.txt");
    row("single voucher", [] {
        return SingleVoucherLaunch({QStringLiteral("CP"), 1, QDate(2026, 1, 31)});
    }, "SINGLE VOUCHER", "single-voucher.txt");
    row("cash book", [] { return CashBookLaunch(QDate(2026, 1, 2), Mar31); }, "CASH BOOK", "cash-book.txt");
    row("voucher listing", [] { return VoucherListingLaunch(Jan1, QDate(2026, 2, 28), QStringLiteral("ALL")); },
        "VOUCHER LISTING", "voucher-listing.txt");
    row("daily transaction list", [] { return DailyTransactionListLaunch(QDate(2026, 2, 1), QDate(2026, 2, 28)); },
        "DAILY TRANSACTION LIST", "daily-transaction-list.txt");
    row("record tracking", [] { return RecordTrackingLaunch(QDate(2026, 3, 5), QDate(2026, 3, 5)); },
        "RECORD TRACKING REPORT", "record-tracking.txt");
    row("voucher crash report", [] { return VoucherCrashReportLaunch(Jan1, Mar31); }, "VOUCHER CRASH REPORT",
        "voucher-crash-report.txt");
}

void TstLedgerReports::reportsMatchExpectedText()
{
    QFETCH(std::function<ReportLaunch()>, launch);
    QFETCH(QString, caption);
    QFETCH(QString, expectedFile);
    KORVANT_OPEN_SHARED(tmp);
    fixture(DbConnection::shared());
    ScriptedSeams seams;
    frmViewReport* v = ShowReport(launch());
    QVERIFY2(v, qPrintable(seams.last()));
    QVERIFY(seams.shown.isEmpty());
    QCOMPARE(v->windowTitle(), caption);

    const QString text = v->crViewer->pages().text();
    KORVANT_COMPARE_EXPECTED(text, expectedFile);
}

void TstLedgerReports::ledgerEndsAtTheAccountsBalance()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    generated(db);
    // Periods opening on a month's first day, before its middle and after
    // it (the balance brought forward then comes from the next month's
    // totals less the days between).
    const QList<QPair<QDate, QDate>> periods{{Jan1, QDate(2026, 12, 31)},
                                             {QDate(2026, 4, 1), QDate(2026, 6, 30)},
                                             {QDate(2026, 11, 15), QDate(2026, 11, 15)},
                                             {QDate(2026, 6, 20), QDate(2026, 7, 5)}};
    for (const QString& code : {QStringLiteral("17-10-003"), QStringLiteral("21-10-001"), Cash}) {
        for (const auto& p : periods) {
            ReportLaunch l = bound(LedgerOfAccountLaunch(code, nameOf(db, code), p.first, p.second));
            const Report& r = *l.report;
            // The balance brought forward is every posting before the period.
            const Money bf = printedSum(r, QStringLiteral("PartyBalance"),
                                        [](const ReportRow& row) { return row.number(QStringLiteral("LineKind")) == 0; });
            QCOMPARE(bf, AccountBalance(code, p.first).total);
            QCOMPARE(bf, Money::fromDb(db.scalar(QStringLiteral("SELECT SUM(PartyBalance) FROM tblPartyBalance "
                                                                 "WHERE PartyCode = ? AND VDate < ?"),
                                                  {code, Dates::toDb(p.first)})));
            // The running balance of the last line is the balance at the end of the period.
            const Money closing = printedSum(r, QStringLiteral("PartyBalance"));
            QCOMPARE(closing, AccountBalance(code, p.second.addDays(1)).total);
            // Debits less credits of the period are the movement.
            QCOMPARE(printedSum(r, QStringLiteral("PartyDR")) - printedSum(r, QStringLiteral("PartyCR")), closing - bf);
            // And the printed pages say so.
            const QString text = r.toText();
            QVERIFY2(text.contains(QRegularExpression(QStringLiteral("CLOSING BALANCE +") +
                                                      QRegularExpression::escape(money(closing)) + u'\n')),
                     qPrintable(code + QStringLiteral(" ") + money(closing)));
        }
        // Over the whole year it is the account's balance.
        QCOMPARE(printedSum(*bound(LedgerOfAccountLaunch(code, nameOf(db, code), Jan1, QDate(2026, 12, 31))).report,
                            QStringLiteral("PartyBalance")),
                 AccountBalance(code).total);
    }
}

void TstLedgerReports::cashBookClosesAtTheCashBalance()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    generated(db);
    const QList<QPair<QDate, QDate>> periods{{Jan1, QDate(2026, 12, 31)}, {QDate(2026, 3, 1), QDate(2026, 3, 31)},
                                             {QDate(2026, 7, 4), QDate(2026, 7, 4)}, {Jan1, Jan1}};
    for (const auto& p : periods) {
        ReportLaunch l = bound(CashBookLaunch(p.first, p.second));
        const Report& r = *l.report;
        const Money closing = printedSum(r, QStringLiteral("CashAmount"));
        QCOMPARE(closing, AccountBalance(Cash, p.second.addDays(1)).total);
        // Receipts less payments are the cash account's debits less credits in the period.
        Money movement;
        for (const QSqlRecord& row : db.rows(QStringLiteral("SELECT PartyBalance FROM tblPartyBalance WHERE PartyCode = ? "
                                                            "AND VDate >= ? AND VDate <= ?"),
                                             {Cash, Dates::toDb(p.first), Dates::toDb(p.second)}))
            movement += Money::fromDb(row.value(0));
        QCOMPARE(printedSum(r, QStringLiteral("Receipt")) - printedSum(r, QStringLiteral("Payment")), movement);
        QVERIFY(r.toText().contains(QStringLiteral("CASH IN HAND AT THE END OF THE PERIOD")));
        QVERIFY2(r.toText().contains(money(closing) + u'\n'), qPrintable(money(closing)));
    }
}

void TstLedgerReports::listedVouchersBalanceAndCrashReportHoldsTheRest()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    generated(db);
    const QDate from(2026, 2, 1), to(2026, 9, 30);
    ReportLaunch l = bound(VoucherListingLaunch(from, to, QStringLiteral("ALL")));
    std::map<QString, Money> net;
    int lines = 0;
    for (int row : l.report->orderedRows()) {
        const ReportRow rr(&l.report->data(), row);
        QVERIFY(rr.date(QStringLiteral("VDate")) >= from && rr.date(QStringLiteral("VDate")) <= to);
        const QString key = rr.text(QStringLiteral("VoucherType")) + u'-' + QString::number(rr.number(QStringLiteral("VoucherNo")))
            + u'-' + Dates::show(rr.date(QStringLiteral("VDate")));
        net[key] += rr.money(QStringLiteral("PartyDR")) - rr.money(QStringLiteral("PartyCR"));
        ++lines;
    }
    QCOMPARE(lines, db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance WHERE VDate >= ? AND VDate <= ?"),
                              {Dates::toDb(from), Dates::toDb(to)}).toInt());
    QStringList unbalanced;
    for (const auto& [key, m] : net)
        if (!m.isZero() && !key.startsWith(QStringLiteral("JV-0-")))
            unbalanced << key;
    // Only the invoice vouchers were written unbalanced.
    QVERIFY(!unbalanced.isEmpty());
    for (const QString& k : unbalanced)
        QVERIFY2(k.startsWith(QStringLiteral("IV-")), qPrintable(k));

    ReportLaunch crash = bound(VoucherCrashReportLaunch(from, to));
    QStringList crashed;
    for (int row : crash.report->orderedRows()) {
        const ReportRow rr(&crash.report->data(), row);
        const QString key = rr.text(QStringLiteral("VoucherType")) + u'-' + QString::number(rr.number(QStringLiteral("VoucherNo")))
            + u'-' + Dates::show(rr.date(QStringLiteral("VDate")));
        if (!crashed.contains(key))
            crashed << key;
        QCOMPARE(rr.money(QStringLiteral("Difference")), net[key]);
    }
    crashed.sort();
    unbalanced.sort();
    QCOMPARE(crashed, unbalanced);

    // The listing of one type holds that type alone, in any case typed.
    ReportLaunch cp = bound(VoucherListingLaunch(from, to, QStringLiteral("cp")));
    QVERIFY(!cp.report->orderedRows().empty());
    for (int row : cp.report->orderedRows())
        QCOMPARE(ReportRow(&cp.report->data(), row).text(QStringLiteral("VoucherType")), QStringLiteral("CP"));
}

void TstLedgerReports::voucherLinesUnderTheLedgerAreTheirVouchers()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    fixture(db);
    ReportLaunch l = bound(LedgerOfAccountLaunch(QStringLiteral("17-10-001"), QStringLiteral("O'BRIEN & SONS"), Jan1, Mar31));
    Report& sub = l.report->OpenSubreport(QStringLiteral("LinkSingleVoucher"));
    QVERIFY(sub.linkedRows());
    auto recorded = std::make_shared<RecordedLines>(sub.linkedRows());
    sub.setLinkedRows(recorded);
    const QString text = l.report->toText();
    // Read narrowed to the vouchers of the ledger: CR-1, IV-1 and CR-2 (not
    // the opening rows of 01/01, which are no voucher).
    QStringList keys;
    int lines = 0;
    for (const ReportTable& t : recorded->tables)
        for (int r = 0; r < t.rowCount(); ++r, ++lines) {
            const ReportRow row(&t, r);
            const QString k = row.text(QStringLiteral("VoucherType")) + QString::number(row.number(QStringLiteral("VoucherNo")));
            if (!keys.contains(k))
                keys << k;
        }
    keys.sort();
    QCOMPARE(keys, (QStringList{"CR1", "CR2", "IV1"}));
    QCOMPARE(lines, 6);
    // Under each line, the voucher's other lines: the cash line, never the account's own.
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("19-10-001 +CASH IN HAND +500\\.00 Dr"))));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("19-10-001 +CASH IN HAND +100\\.00 Cr"))));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("\n {20,}19-10-001 +CASH IN HAND"))));
    QVERIFY(!text.contains(QRegularExpression(QStringLiteral("\n {20,}17-10-001 +O'BRIEN"))));
}

void TstLedgerReports::ledgerLinesAreReadAsItsPagesAreLaidOut()
{
    // The cash account's ledger of the year runs over many pages: its first
    // page reads the voucher lines beneath its own lines, not the year's,
    // and the rest are read from the snapshot the ledger began with, so a
    // voucher saved meanwhile is in none of its pages.
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    generated(db);
    const QDate dec31(2026, 12, 31);
    ReportLaunch whole = LedgerOfAccountLaunch(Cash, QStringLiteral("CASH IN HAND"), Jan1, dec31);
    whole.subreports[0].linkedRowsOnly = false;
    whole = bound(std::move(whole));
    const ReportPages expected = whole.report->format();
    QVERIFY(expected.pageCount() >= 4);

    ReportLaunch l = bound(LedgerOfAccountLaunch(Cash, QStringLiteral("CASH IN HAND"), Jan1, dec31));
    const ReportLinkedRows& lines = *l.report->OpenSubreport(QStringLiteral("LinkSingleVoucher")).linkedRows();
    ReportStream stream(*l.report);
    stream.layOut(1);
    QVERIFY(!stream.done());
    const qint64 first = lines.rowsRead();
    QVERIFY(first > 0);
    voucher(db, QStringLiteral("CR"), 9001, QDate(2026, 12, 30),
            {{"17-10-001", "0", "77.77", "SAVED WHILE THE LEDGER WAS LAID OUT"},
             {"19-10-001", "77.77", "0", "SAVED WHILE THE LEDGER WAS LAID OUT"}});
    stream.layOutAll();
    QVERIFY2(first * 3 < lines.rowsRead(), qPrintable(QStringLiteral("%1 of %2").arg(first).arg(lines.rowsRead())));
    QCOMPARE(stream.pages().text(), expected.text());
}

void TstLedgerReports::reportsReadInTurnAreTheirWholeReads()
{
    // Each report its window reads in turn gives, in parts of a few rows or
    // of many, the pages it gives read whole: running balances and totals
    // carried from part to part, voucher lines beneath the ledger's, the
    // selection of a voucher type, vouchers that do not balance.
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    generated(db);
    const QDate dec31(2026, 12, 31);
    const QList<std::pair<const char*, std::function<ReportLaunch()>>> launches{
        {"ledger of cash", [&] { return LedgerOfAccountLaunch(Cash, QStringLiteral("CASH IN HAND"), Jan1, dec31); }},
        {"ledger of an account, from March",
         [&] { return LedgerOfAccountLaunch(QStringLiteral("17-10-003"), QStringLiteral("ACCOUNT 17-10-003"),
                                            QDate(2026, 3, 10), dec31); }},
        {"listing of CR", [&] { return VoucherListingLaunch(Jan1, dec31, QStringLiteral("cr")); }},
        {"daily transaction list", [&] { return DailyTransactionListLaunch(QDate(2026, 4, 1), QDate(2026, 9, 30)); }},
        {"crash report", [&] { return VoucherCrashReportLaunch(Jan1, dec31); }},
        {"cash book, from mid-March", [&] { return CashBookLaunch(QDate(2026, 3, 17), QDate(2026, 11, 20)); }},
    };
    for (const auto& [what, make] : launches) {
        ReportLaunch whole = make();
        QVERIFY2(whole.streamed, what);
        whole = bound(std::move(whole));
        const QString expected = whole.report->format().text();
        const QString failure = TestSupport::comparedInParts(expected, TestSupport::launchInParts([&] { return asShown(make()); }, db), {1, 5, 100000});
        QVERIFY2(failure.isEmpty(), qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(what), failure)));
    }
}

void TstLedgerReports::recordTrackingAndLedgersByVoucherReadInTurn()
{
    // Record tracking and the ledgers by voucher read in turn give, in
    // parts of a row, of seven or of a thousand, the pages they give read
    // whole: record tracking's entry days merged into the listing's order
    // (a voucher's lines entered over several days; a voucher of January
    // changed in June), a ledger's running balance and totals carried from
    // part to part.
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    generated(db);
    const QDate dec31(2026, 12, 31);
    const QSqlRecord january = db.rows(QStringLiteral("SELECT VoucherType, VoucherNo FROM tblPartyBalance "
                                                      "WHERE VoucherNo > 0 AND VDate < ? ORDER BY SrNo"),
                                       {Dates::toDb(QDate(2026, 2, 1))}).value(0);
    QVERIFY(db.exec(QStringLiteral("UPDATE tblPartyBalance SET EntryDate = ? WHERE VoucherType = ? AND VoucherNo = ?"),
                    {Dates::toDb(QDate(2026, 6, 3)), january.value(0), january.value(1)}) > 1);
    // A type typed in small letters, its lines entered on two days: it
    // sorts with its capitals, as the database orders it.
    for (const auto& [code, side, entered] : {std::tuple{Cash, 'C', 12}, std::tuple{QStringLiteral("21-10-002"), 'D', 14}})
        db.exec(QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VoucherNo, VDate, PartyCode, PartyName, "
                               "PartyDR, PartyCR, PartyBalance, PartyDesc, EntryDate) "
                               "VALUES ('cp', 7001, ?, ?, 'SMALL LETTERS', ?, ?, ?, 'TYPED SMALL', ?)"),
                {Dates::toDb(QDate(2026, 6, 11)), code, side == 'D' ? 20000 : 0, side == 'C' ? 20000 : 0,
                 side == 'D' ? 20000 : -20000, Dates::toDb(QDate(2026, 6, entered))});
    const QList<std::pair<const char*, std::function<ReportLaunch()>>> launches{
        {"record tracking, June", [] { return RecordTrackingLaunch(QDate(2026, 6, 1), QDate(2026, 6, 30)); }},
        {"record tracking, a day", [] { return RecordTrackingLaunch(QDate(2026, 6, 3), QDate(2026, 6, 3)); }},
        {"record tracking, the year and after", [] { return RecordTrackingLaunch(Jan1, QDate(2027, 1, 10)); }},
        {"ledger of cash by CP",
         [&] { return LedgerOfAccountByVoucherLaunch(Cash, QStringLiteral("CASH IN HAND"), Jan1, dec31,
                                                     QStringLiteral("cp"), QString()); }},
        {"ledger of the bank by JV, from March",
         [&] { return LedgerOfAccountByVoucherLaunch(QStringLiteral("19-20-001"), QStringLiteral("ACCOUNT 19-20-001"),
                                                     QDate(2026, 3, 10), dec31, QStringLiteral("JV"),
                                                     QStringLiteral("NOT USED")); }},
    };
    auto compare = [&](const char* what, const std::function<ReportLaunch()>& make) {
        ReportLaunch whole = make();
        QVERIFY2(whole.streamed, what);
        whole = bound(std::move(whole));
        QVERIFY2(whole.report->orderedRows().size() > 3, what);
        const QString expected = whole.report->format().text();
        const QString failure =
            TestSupport::comparedInParts(expected, TestSupport::launchInParts([&] { return asShown(make()); }, db));
        QVERIFY2(failure.isEmpty(), qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(what), failure)));
    };
    for (const auto& [what, make] : launches)
        compare(what, make);

    // More entry days than a year holds, over two years.
    {
        DbTransaction tx(db);
        for (int i = 0; i < 200; ++i)
            for (const auto& [code, side] : {std::pair{Cash, "D"}, std::pair{QStringLiteral("21-10-001"), "C"}})
                db.exec(QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VoucherNo, VDate, PartyCode, PartyName, "
                                       "PartyDR, PartyCR, PartyBalance, PartyDesc, EntryDate) "
                                       "VALUES ('JV', ?, ?, ?, 'ENTERED EARLY', ?, ?, ?, 'EARLY', ?)"),
                        {5000 + i, Dates::toDb(Jan1.addDays(i)), code, *side == 'D' ? 10000 : 0, *side == 'C' ? 10000 : 0,
                         *side == 'D' ? 10000 : -10000, Dates::toDb(QDate(2025, 6, 1).addDays(i))});
        tx.commit();
    }
    QVERIFY(db.scalar(QStringLiteral("SELECT COUNT(DISTINCT EntryDate) FROM tblPartyBalance")).toInt() > 500);
    compare("record tracking of two years", [] { return RecordTrackingLaunch(QDate(2025, 1, 1), QDate(2027, 1, 10)); });
}

void TstLedgerReports::daysAreHeadedOnEveryPage()
{
    // Two days of forty receipts each, in the voucher listing and the cash
    // book: each page a day runs onto names the day above its lines.
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    {
        DbTransaction tx(db);
        addAccount(db, QStringLiteral("17-10-001"), QStringLiteral("O'BRIEN & SONS"));
        for (int day : {5, 6})
            for (int i = 1; i <= 40; ++i) {
                const QByteArray desc = QStringLiteral("RECEIPT OF %1 FEB").arg(day, 2, 10, QChar(u'0')).toLatin1();
                voucher(db, QStringLiteral("CR"), (day - 5) * 40 + i, QDate(2026, 2, day),
                        {{"17-10-001", "0", "25", desc.constData()}, {"19-10-001", "25", "0", desc.constData()}});
            }
        tx.commit();
    }
    const QDate from(2026, 2, 1), to(2026, 2, 28);
    ScriptedSeams seams;
    for (frmViewReport* v : {ShowReport(VoucherListingLaunch(from, to, QStringLiteral("ALL"))),
                             ShowReport(CashBookLaunch(from, to))}) {
        QVERIFY2(v, qPrintable(seams.last()));
        const QString text = v->crViewer->pages().text();
        QVERIFY(v->crViewer->pages().pageCount() >= 3);
        const QStringList unheaded = TestSupport::unheadedLines(
            text, QRegularExpression(QStringLiteral("RECEIPT OF (\\d\\d) FEB")), [](const QRegularExpressionMatch& m) {
                return m.captured(1) == QLatin1String("05") ? QStringLiteral("05/02/2026 THURSDAY")
                                                            : QStringLiteral("06/02/2026 FRIDAY");
            });
        QVERIFY2(unheaded.isEmpty(), qPrintable(unheaded.join(u'\n') + QStringLiteral("\n") + text));
    }
}

void TstLedgerReports::vouchersAreHeadedOnEveryPage()
{
    // A cash payment of seventy lines on a day with two short receipts, and
    // an invoice voucher of seventy lines that does not balance: in the voucher
    // listing, the daily transaction list, the cash book and the crash
    // report, a page that a voucher runs onto opens with its day's heading
    // and then the voucher's own, as its first page has them; the pages read
    // in turn are those read whole.
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    const QDate feb5(2026, 2, 5), feb6(2026, 2, 6);
    {
        DbTransaction tx(db);
        addAccount(db, QStringLiteral("17-10-001"), QStringLiteral("O'BRIEN & SONS"));
        addAccount(db, QStringLiteral("21-10-001"), QStringLiteral("OFFICE RENT"));
        voucher(db, QStringLiteral("CR"), 1, feb5, {{"17-10-001", "0", "25", "FIRST RECEIPT"}, {"19-10-001", "25", "0", "FIRST RECEIPT"}});
        QList<QByteArray> texts;
        for (const char* v : {"CP-1", "IV-1"})
            for (int i = 1; i <= 70; ++i)
                texts << QStringLiteral("LINE %1 OF %2").arg(i, 2, 10, QChar(u'0')).arg(QLatin1String(v)).toLatin1();
        QList<Line> payment, invoice;
        for (int i = 0; i < 69; ++i)
            payment << Line{"21-10-001", "10", "0", texts[i].constData()};
        payment << Line{"19-10-001", "0", "690", texts[69].constData()};
        for (int i = 0; i < 70; ++i)
            invoice << Line{"17-10-001", "1", "0", texts[70 + i].constData()};
        voucher(db, QStringLiteral("CP"), 1, feb5, payment);
        voucher(db, QStringLiteral("CR"), 2, feb5, {{"17-10-001", "0", "30", "LAST RECEIPT"}, {"19-10-001", "30", "0", "LAST RECEIPT"}});
        voucher(db, QStringLiteral("IV"), 1, feb6, invoice);
        tx.commit();
    }
    const QDate from(2026, 2, 1), to(2026, 2, 28);
    const QList<std::pair<const char*, std::function<ReportLaunch()>>> launches{
        {"listing", [&] { return VoucherListingLaunch(from, to, QStringLiteral("ALL")); }},
        {"daily transaction list", [&] { return DailyTransactionListLaunch(from, to); }},
        {"cash book", [&] { return CashBookLaunch(from, to); }},
        {"crash report", [&] { return VoucherCrashReportLaunch(from, to); }},
    };
    const QRegularExpression line(QStringLiteral("LINE (\\d\\d) OF ((CP|IV)-1)"));
    const QRegularExpression voucherHeading(QStringLiteral("^([A-Z][A-Z]-\\d+) entered by ADMIN"));
    const QMap<QString, QString> dayOf{{QStringLiteral("CP-1"), QStringLiteral("05/02/2026 THURSDAY")},
                                       {QStringLiteral("IV-1"), QStringLiteral("06/02/2026 FRIDAY")}};
    ScriptedSeams seams;
    for (const auto& [what, launch] : launches) {
        frmViewReport* v = ShowReport(launch());
        QVERIFY2(v, qPrintable(seams.last()));
        const QString text = v->crViewer->pages().text();
        const QStringList pages = text.split(u'\f');
        int continued = 0;
        for (int p = 0; p < pages.size(); ++p) {
            const QStringList lines = pages[p].split(u'\n');
            const QString where = QStringLiteral("%1, page %2:\n%3").arg(QLatin1String(what)).arg(p + 1).arg(pages[p]);
            QString day, voucher;
            bool first = true;
            for (int i = 0; i < lines.size(); ++i) {
                const QString l = lines[i].simplified();
                if (dayOf.values().contains(l))
                    day = l;
                if (const QRegularExpressionMatch h = voucherHeading.match(l); h.hasMatch())
                    voucher = h.captured(1);
                const QRegularExpressionMatch m = line.match(l);
                if (!m.hasMatch())
                    continue;
                QVERIFY2(voucher == m.captured(2) && day == dayOf[voucher], qPrintable(where));
                // A page that opens inside the voucher: its day, its heading, its line.
                if (first && m.captured(1) != QLatin1String("01")) {
                    QVERIFY2(i >= 2 && lines[i - 2].simplified() == day
                                 && voucherHeading.match(lines[i - 1].simplified()).captured(1) == voucher,
                             qPrintable(where));
                    ++continued;
                }
                first = false;
            }
        }
        QVERIFY2(continued >= 1, qPrintable(QLatin1String(what) + QStringLiteral("\n") + text));
        // Read whole, the same pages.
        ReportLaunch whole = bound(launch());
        QVERIFY2(whole.report->format().text() == text, what);
    }
    QVERIFY(seams.shown.isEmpty());
}

void TstLedgerReports::daysFirstVoucherCarriedWholeUnderItsHeadings()
{
    // A cash payment of thirty-nine lines fills the cash book's first page
    // so that the next day's first voucher, a payment of one line, fits
    // under its day's and its type's headings but its rule beneath does not:
    // the voucher goes to the next page whole, and there it reads as it
    // would have, the day, CASH PAID VOUCHERS, then CP-2, each once. Read
    // whole, the same pages.
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    {
        DbTransaction tx(db);
        addAccount(db, QStringLiteral("17-10-001"), QStringLiteral("O'BRIEN & SONS"));
        addAccount(db, QStringLiteral("21-10-001"), QStringLiteral("OFFICE RENT"));
        addAccount(db, QStringLiteral("21-10-002"), QStringLiteral("ELECTRICITY"));
        voucher(db, QStringLiteral("JV"), 0, Jan1, {{"19-10-001", "1000", "0", "OPENING BALANCE"}});
        QList<QByteArray> desks;
        for (int i = 1; i <= 39; ++i)
            desks << QStringLiteral("RENT OF DESK %1").arg(i, 2, 10, QChar(u'0')).toLatin1();
        QList<Line> rent;
        for (const QByteArray& d : desks)
            rent << Line{"21-10-001", "10", "0", d.constData()};
        rent << Line{"19-10-001", "0", "390", "CASH IN HAND"};
        voucher(db, QStringLiteral("CP"), 1, QDate(2026, 2, 5), rent);
        voucher(db, QStringLiteral("CP"), 2, QDate(2026, 2, 6),
                {{"21-10-002", "7.50", "0", "FEBRUARY BILL"}, {"19-10-001", "0", "7.50", "CASH IN HAND"}});
        voucher(db, QStringLiteral("CR"), 1, QDate(2026, 2, 6),
                {{"17-10-001", "0", "25", "RECEIVED"}, {"19-10-001", "25", "0", "CASH IN HAND"}});
        tx.commit();
    }
    const auto launch = [] { return CashBookLaunch(QDate(2026, 2, 1), QDate(2026, 2, 28)); };
    ScriptedSeams seams;
    frmViewReport* v = ShowReport(launch());
    QVERIFY2(v, qPrintable(seams.last()));
    QVERIFY(seams.shown.isEmpty());
    const QString text = v->crViewer->pages().text();
    KORVANT_COMPARE_EXPECTED(text, QStringLiteral("cash-book-carried-voucher.txt"));

    // The second page's body, as a reader takes it in.
    const QStringList pages = text.split(u'\f');
    QCOMPARE(pages.size(), 2);
    QStringList body = pages[1].split(u'\n');
    body = body.mid(body.indexOf(QRegularExpression(QStringLiteral(" +CODE +ACCOUNT NAME .*"))) + 1, 4);
    for (QString& l : body)
        l = l.simplified();
    QCOMPARE(body, QStringList({QStringLiteral("06/02/2026 FRIDAY"), QStringLiteral("CASH PAID VOUCHERS"),
                                QStringLiteral("CP-2 entered by ADMIN"),
                                QStringLiteral("21-10-002 ELECTRICITY FEBRUARY BILL 7.50")}));
    QCOMPARE(pages[1].count(QStringLiteral("CP-2 ")), 1);
    if (const QString keep = qEnvironmentVariable("KORVANT_KEEP_PDF"); !keep.isEmpty()) {
        QString error;
        QVERIFY2(v->crViewer->exportPdf(QStringLiteral("%1/cashbook-carried-voucher-%2.pdf")
                                            .arg(keep, TestSupport::engineName(TestSupport::currentEngine())),
                                        &error),
                 qPrintable(error));
    }

    QCOMPARE(bound(launch()).report->format().text(), text);
}

void TstLedgerReports::longNarrationPrintsWholeOverPages()
{
    // A narration of ten thousand characters without a space, as another
    // workstation or a copied database may hold it: the ledger prints it
    // whole, line after line over the pages it needs, nothing of it beyond
    // a page's margins.
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    addAccount(db, QStringLiteral("17-10-001"), QStringLiteral("O'BRIEN & SONS"));
    const QByteArray narration(10000, 'Q');
    voucher(db, QStringLiteral("CR"), 1, QDate(2026, 1, 5),
            {{"17-10-001", "0", "500", narration.constData()}, {"19-10-001", "500", "0", "CASH IN HAND"}});
    voucher(db, QStringLiteral("CR"), 2, QDate(2026, 1, 6),
            {{"17-10-001", "0", "100", "NEXT RECEIPT"}, {"19-10-001", "100", "0", "CASH IN HAND"}});
    ScriptedSeams seams;
    frmViewReport* v = ShowReport(LedgerOfAccountLaunch(QStringLiteral("17-10-001"), QStringLiteral("O'BRIEN & SONS"),
                                                        Jan1, Mar31));
    QVERIFY2(v, qPrintable(seams.last()));
    const ReportPages& pages = v->crViewer->pages();
    QVERIFY(pages.pageCount() >= 3);
    qsizetype printed = 0;
    for (int p = 0; p < pages.pageCount(); ++p)
        for (const ReportItem& it : pages.pages[p].items) {
            if (it.kind != ReportItem::Kind::Text)
                continue;
            QVERIFY2(it.rect.top() >= pages.margins.top() - 0.01
                         && it.rect.bottom() <= pages.paper.height() - pages.margins.bottom() + 0.01,
                     qPrintable(QStringLiteral("page %1: %2").arg(p + 1).arg(it.text)));
            if (!it.text.isEmpty() && it.text.count(u'Q') == it.text.size())
                printed += it.text.size();
        }
    QCOMPARE(printed, narration.size());
    QVERIFY(pages.overflows().isEmpty());
    QVERIFY(pages.text().contains(QStringLiteral("NEXT RECEIPT")));
}

void TstLedgerReports::emptyPeriodsOpenWithZeroTotals_data()
{
    QTest::addColumn<std::function<ReportLaunch()>>("launch");
    QTest::addColumn<QStringList>("shown");
    const QDate d(2026, 8, 1);
    QTest::newRow("ledger") << std::function<ReportLaunch()>([d] {
        return LedgerOfAccountLaunch(QStringLiteral("21-10-002"), QStringLiteral("ELECTRICITY"), d, d);
    }) << QStringList{"LEDGER OF ACCOUNT", "BALANCE BROUGHT FORWARD", "120.25 Dr", "TOTAL FOR THE PERIOD", "0.00",
                      "CLOSING BALANCE", "Page 1 of 1"};
    QTest::newRow("ledger of an account without postings") << std::function<ReportLaunch()>([d] {
        return LedgerOfAccountLaunch(QStringLiteral("20-10-001"), QStringLiteral("SALES INCOME"), Jan1, d);
    }) << QStringList{"SALES INCOME", "CLOSING BALANCE", "0.00"};
    QTest::newRow("ledger, start after end") << std::function<ReportLaunch()>([] {
        return LedgerOfAccountLaunch(QStringLiteral("17-10-001"), QStringLiteral("O'BRIEN & SONS"), Mar31, Jan1);
    }) << QStringList{"BALANCE BROUGHT FORWARD", "CLOSING BALANCE"};
    QTest::newRow("by voucher") << std::function<ReportLaunch()>([d] {
        return LedgerOfAccountByVoucherLaunch(QStringLiteral("17-10-001"), QStringLiteral("O'BRIEN & SONS"), d, d,
                                              QStringLiteral("CR"), QString());
    }) << QStringList{"LEDGER OF ACCOUNT (CR)", "17-10-001", "TOTAL FOR THE PERIOD", "0.00"};
    QTest::newRow("by voucher, no type") << std::function<ReportLaunch()>([] {
        return LedgerOfAccountByVoucherLaunch(QStringLiteral("17-10-001"), QStringLiteral("O'BRIEN & SONS"), Jan1,
                                              Mar31, QString(), QString());
    }) << QStringList{"LEDGER OF ACCOUNT ()", "0.00"};
    QTest::newRow("cash book") << std::function<ReportLaunch()>([d] { return CashBookLaunch(d, d); })
                               << QStringList{"CASH BOOK", "CASH IN HAND BROUGHT FORWARD", "0.00", "11,329.25 Dr",
                                              "CASH IN HAND AT THE END OF THE PERIOD"};
    QTest::newRow("listing") << std::function<ReportLaunch()>([d] { return VoucherListingLaunch(d, d, QStringLiteral("ALL")); })
                             << QStringList{"VOUCHER LISTING (ALL)", "TOTAL FOR THE PERIOD", "0.00"};
    QTest::newRow("listing of no type") << std::function<ReportLaunch()>([] {
        return VoucherListingLaunch(Jan1, Mar31, QString());
    }) << QStringList{"TOTAL FOR THE PERIOD", "0.00"};
    QTest::newRow("single voucher matching nothing") << std::function<ReportLaunch()>([] {
        return SingleVoucherLaunch({QStringLiteral("CP"), 99, Jan1});
    }) << QStringList{"NO SUCH VOUCHER", "TOTAL", "0.00"};
    QTest::newRow("crash report") << std::function<ReportLaunch()>([d] { return VoucherCrashReportLaunch(d, d); })
                                  << QStringList{"Every voucher of the period balances."};
}

void TstLedgerReports::emptyPeriodsOpenWithZeroTotals()
{
    QFETCH(std::function<ReportLaunch()>, launch);
    QFETCH(QStringList, shown);
    KORVANT_OPEN_SHARED(tmp);
    fixture(DbConnection::shared());
    ScriptedSeams seams;
    frmViewReport* v = ShowReport(launch());
    QVERIFY2(v, qPrintable(seams.last()));
    QVERIFY(seams.shown.isEmpty());
    QCOMPARE(v->crViewer->pageCount(), 1);
    const QString text = v->crViewer->pages().text();
    for (const QString& s : shown)
        QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral("\n") + text));
}

void TstLedgerReports::parameterRowOfEachLaunch()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    fixture(db);
    auto row = [&] {
        const QSqlRecord r = db.rows(QStringLiteral("SELECT SDate, EDate, PartyCode, PartyName, VoucherType, "
                                                    "PartyCode1 FROM tblQVClientInfo")).value(0);
        return QStringList{Dates::show(Dates::fromDb(r.value(0))), Dates::show(Dates::fromDb(r.value(1))),
                           r.value(2).toString(), r.value(3).toString(), r.value(4).toString(), r.value(5).toString()};
    };
    ScriptedSeams seams;
    QVERIFY(ShowReport(LedgerOfAccountByVoucherLaunch(QStringLiteral("17-10-001"), QStringLiteral("O'BRIEN & SONS"),
                                                      Jan1, Mar31, QStringLiteral("CR"), QString())));
    QCOMPARE(row(), (QStringList{"01/01/2026", "31/03/2026", "17-10-001", "O'BRIEN & SONS", "CR", "TKT%"}));
    // The ledger writes its four and leaves the by-voucher ledger's two.
    QVERIFY(ShowReport(LedgerOfAccountLaunch(QStringLiteral("14-10-001"), QStringLiteral("EMIRATES AIRLINE"),
                                             QDate(2026, 2, 1), QDate(2026, 2, 28))));
    QCOMPARE(row(), (QStringList{"01/02/2026", "28/02/2026", "14-10-001", "EMIRATES AIRLINE", "CR", "TKT%"}));
    // The print window's reports write the period alone; one voucher writes nothing.
    QVERIFY(ShowReport(CashBookLaunch(QDate(2026, 3, 1), QDate(2026, 3, 2))));
    QCOMPARE(row(), (QStringList{"01/03/2026", "02/03/2026", "14-10-001", "EMIRATES AIRLINE", "CR", "TKT%"}));
    for (auto make : {&VoucherListingLaunch}) {
        QVERIFY(ShowReport(make(QDate(2026, 1, 5), QDate(2026, 1, 6), QStringLiteral("ALL"))));
        QCOMPARE(row().mid(0, 2), (QStringList{"05/01/2026", "06/01/2026"}));
    }
    for (auto make : {&DailyTransactionListLaunch, &RecordTrackingLaunch, &VoucherCrashReportLaunch}) {
        QVERIFY(ShowReport(make(QDate(2026, 1, 7), QDate(2026, 1, 8))));
        QCOMPARE(row().mid(0, 2), (QStringList{"07/01/2026", "08/01/2026"}));
    }
    QVERIFY(ShowReport(SingleVoucherLaunch({QStringLiteral("CR"), 1, QDate(2026, 1, 5)})));
    QCOMPARE(row().mid(0, 2), (QStringList{"07/01/2026", "08/01/2026"}));
    QVERIFY(seams.shown.isEmpty());
}

void TstLedgerReports::descriptionFilterIsTextNotPattern()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    fixture(db);
    auto lines = [&](const QString& type, const QString& desc) {
        ReportLaunch l = bound(LedgerOfAccountByVoucherLaunch(QStringLiteral("17-10-001"), QStringLiteral("O'BRIEN & SONS"),
                                                              Jan1, Mar31, type, desc));
        QStringList out;
        for (int r : l.report->orderedRows())
            out << ReportRow(&l.report->data(), r).text(QStringLiteral("PartyDesc"));
        return out;
    };
    // Ends with the text, without regard to case; empty: every line of the type.
    QCOMPARE(lines(QStringLiteral("CR"), QStringLiteral("1001")),
             (QStringList{"RECEIVED AGAINST INVOICE 1001", "RECEIVED, ENTERED LATE"}));
    QCOMPARE(lines(QStringLiteral("CR"), QStringLiteral("tkt 1001")).size(), 2);
    QCOMPARE(lines(QStringLiteral("CR"), QString()).size(), 2);
    QCOMPARE(lines(QStringLiteral("CR"), QStringLiteral("TKT")).size(), 0);
    // Wildcards and quotes are text.
    for (const char* s : {"*", "%", "_001", "' OR '1'='1", "1001*"})
        QVERIFY2(lines(QStringLiteral("CR"), QString::fromLatin1(s)).isEmpty(), s);
    // The journal ledger takes no description: the opening row is there.
    QCOMPARE(lines(QStringLiteral("JV"), QStringLiteral("NOTHING ENDS SO")), QStringList{"OPENING BALANCE"});
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance")).toInt(), 22);
}

void TstLedgerReports::narrowedReadsGiveTheRowsOfWholeReads()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    generated(db);
    auto printed = [](const Report& r) {
        QStringList out;
        for (int row : r.orderedRows()) {
            const ReportRow rr(&r.data(), row);
            QStringList cells;
            for (int c = 0; c < r.data().columns().size(); ++c)
                cells << ReportValue::text(rr.value(r.data().columns()[c]));
            out << cells.join(u'|');
        }
        return out;
    };
    // CP-3 on its date, as the user would type it.
    const QDate cp3 = Dates::fromDb(db.scalar(
        QStringLiteral("SELECT VDate FROM tblPartyBalance WHERE VoucherType = 'CP' AND VoucherNo = 3")));
    const QList<std::function<ReportLaunch()>> launches{
        [cp3] { return SingleVoucherLaunch({QStringLiteral("cp"), 3, cp3}); },
        [] { return VoucherListingLaunch(QDate(2026, 5, 1), QDate(2026, 5, 31), QStringLiteral("ALL")); },
        [] { return DailyTransactionListLaunch(QDate(2026, 6, 1), QDate(2026, 6, 10)); },
        [] { return RecordTrackingLaunch(QDate(2026, 6, 1), QDate(2026, 6, 10)); },
    };
    for (const auto& launch : launches) {
        ReportLaunch narrowed = launch();
        QVERIFY(narrowed.preselect);
        narrowed = bound(std::move(narrowed));
        ReportLaunch whole = launch();
        whole.preselect = false;
        whole = bound(std::move(whole));
        QVERIFY(narrowed.report->data().rowCount() <= whole.report->data().rowCount());
        if (whole.report->name() == QLatin1String("crSingleVoucher"))   // one day of a year
            QVERIFY(narrowed.report->data().rowCount() * 20 < whole.report->data().rowCount());
        QVERIFY(!printed(*whole.report).isEmpty());
        QCOMPARE(printed(*narrowed.report), printed(*whole.report));
    }
    // The voucher lines under a ledger: those of the whole source that link.
    ReportLaunch narrowed = bound(LedgerOfAccountLaunch(QStringLiteral("17-10-002"), QString(), Jan1, QDate(2026, 12, 31)));
    ReportLaunch whole = LedgerOfAccountLaunch(QStringLiteral("17-10-002"), QString(), Jan1, QDate(2026, 12, 31));
    whole.subreports[0].linkedRowsOnly = false;
    whole = bound(std::move(whole));
    QVERIFY(narrowed.report->OpenSubreport(QStringLiteral("LinkSingleVoucher")).data().rowCount()
            < whole.report->OpenSubreport(QStringLiteral("LinkSingleVoucher")).data().rowCount());
    QCOMPARE(narrowed.report->toText(), whole.report->toText());
}

void TstLedgerReports::databaseConditionOfASelection_data()
{
    QTest::addColumn<ReportFilter>("filter");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("values");
    using F = ReportFilter;
    const QDate a(2026, 1, 1), b(2026, 1, 31);
    QTest::newRow("empty") << F() << QString() << 0;
    QTest::newRow("date range") << F::dateRange("VDate", a, b) << "(VDate >= ? AND VDate <= ?)" << 2;
    QTest::newRow("voucher key") << (F::equal("VoucherType", QStringLiteral("CP")) && F::equal("VoucherNo", qint64(3))
                                     && F::equal("VDate", a))
                                 << "(VoucherNo = CAST(? AS BIGINT) AND VDate = ?)" << 2;
    QTest::newRow("text alone") << F::endsWith("SearchDesc", QStringLiteral("X")) << QString() << 0;
    QTest::newRow("or with text") << (F::dateRange("VDate", a, b) && (F::between("PartyCode", QStringLiteral("14"), QStringLiteral("19"))
                                                                      || F::greater("VoucherNo", qint64(0))))
                                  << "(VDate >= ? AND VDate <= ?)" << 2;
    QTest::newRow("or of dates") << (F::equal("VDate", a) || F::less("EntryDate", b)) << "(VDate = ? OR EntryDate < ?)" << 2;
    QTest::newRow("amounts stay") << F::negative("PartyBalance") << QString() << 0;
    QTest::newRow("odd name stays") << F::equal("V Date; DROP", a) << QString() << 0;
    QTest::newRow("invalid date stays") << F::equal("VDate", QDate()) << QString() << 0;
}

void TstLedgerReports::databaseConditionOfASelection()
{
    QFETCH(ReportFilter, filter);
    QFETCH(QString, sql);
    QFETCH(int, values);
    QVariantList v;
    QCOMPARE(filter.sqlCondition(v), sql);
    QCOMPARE(v.size(), values);
}

void TstLedgerReports::pdfOfLedgerAndCashBook()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    KORVANT_OPEN_SHARED(tmp);
    fixture(DbConnection::shared());
    ScriptedSeams seams;
    const QString keep = qEnvironmentVariable("KORVANT_KEEP_PDF");
    const QString engine = TestSupport::engineName(TestSupport::currentEngine());
    struct Case {
        ReportLaunch (*launch)();
        const char* file;
        QStringList shown;
    };
    const QList<Case> cases{
        {[] { return LedgerOfAccountLaunch(QStringLiteral("17-10-001"), QStringLiteral("O'BRIEN & SONS"), Jan1, Mar31); },
         "ledger", {"LEDGER OF ACCOUNT", "O'BRIEN & SONS", "BALANCE BROUGHT FORWARD", "CLOSING BALANCE", "99.99",
                    "Page 1 of 1", "KORVANT TRAVEL AND TRANSPORT"}},
        {[] { return CashBookLaunch(Jan1, Mar31); },
         "cashbook", {"CASH BOOK", "CASH IN HAND AT THE CLOSE OF THE DAY", "VOUCHER DOES NOT BALANCE",
                      "11,329.25 Dr", "Page 1 of", "KORVANT TRAVEL AND TRANSPORT"}},
    };
    for (const Case& c : cases) {
        frmViewReport* v = ShowReport(c.launch());
        QVERIFY(v);
        const QString file = (keep.isEmpty() ? dir_.path() : keep) + QStringLiteral("/%1-%2.pdf").arg(QLatin1String(c.file), engine);
        QString error;
        QVERIFY2(v->crViewer->exportPdf(file, &error), qPrintable(error));
        const QString text = pdfText(file);
        for (const QString& s : c.shown)
            QVERIFY2(text.contains(s), qPrintable(s));
    }
    QVERIFY(seams.shown.isEmpty());
}

void TstLedgerReports::readingThatFailsMidwayIsToldOnce()
{
    // The year's listing and the cash account's ledger (its voucher lines
    // read beneath its lines on the same connection) lose their reading
    // after the first pages. The user reads the failure once, in the
    // database's words; SAVE AS PDF and PRINT then say that the report could
    // not be read and neither write nor print; the last page, Ctrl+End and
    // the next page past those laid out go no further and say nothing. The
    // failed reading is not read again.
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    generated(db);
    const QDate dec31(2026, 12, 31);
    // What the user reads: the source whose reading failed and why, in the
    // database's words: the listing's own reading, and under the ledger the
    // reading of the voucher lines, which comes next there. When a statement
    // meets the ended connection, the server's words follow after a colon,
    // as much of them as arrived; when the end is noticed before the next
    // statement (a busy machine's reading can be that slow), nothing of the
    // server's arrived and the sentence stands alone. Either is right.
    const QString lost = QStringLiteral("the connection to the database was lost during a transaction; none of its "
                                        "changes were saved");
    struct Case {
        const char* what;
        std::function<ReportLaunch()> launch;
        QString sqlite;
        QString server;
    };
    const QList<Case> cases{
        {"listing", [&] { return VoucherListingLaunch(Jan1, dec31, QStringLiteral("ALL")); },
         QStringLiteral("The report data source VoucherListing could not be read:\ninterrupted Unable to fetch row"),
         QStringLiteral("The report data source VoucherListing could not be read:\n") + lost},
        {"ledger of cash", [&] { return LedgerOfAccountLaunch(Cash, QStringLiteral("CASH IN HAND"), Jan1, dec31); },
         QStringLiteral("The report data source SingleVoucher could not be read:\ninterrupted"),
         QStringLiteral("The report data source SingleVoucher could not be read:\n") + lost},
    };
    for (const Case& c : cases) {
        ScriptedSeams seams;
        frmViewReport* v = ShowReport(c.launch());
        QVERIFY2(v, qPrintable(seams.last()));
        ReportViewer* viewer = v->crViewer;
        QVERIFY2(!viewer->allPagesLaidOut(), c.what);
        endReadingMidway(db);
        QTRY_VERIFY2(!seams.shown.isEmpty(), c.what);
        QTRY_COMPARE(QApplication::activeWindow(), v);
        const QStringList told = seams.texts();
        QCOMPARE(told.size(), 1);
        QVERIFY2(db.isSqlite() ? told.first() == c.sqlite
                               : told.first() == c.server || told.first().startsWith(c.server + QStringLiteral(": ")),
                 qPrintable(told.first()));
        QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
        const int laidOut = viewer->pageCount();
        QVERIFY2(laidOut >= 1 && !viewer->allPagesLaidOut(), c.what);

        // Going to the end goes to the last page laid out, and no further.
        QTest::mouseClick(viewer->cmdLast, Qt::LeftButton);
        QCOMPARE(viewer->currentPage(), laidOut);
        viewer->showPage(1);
        QTest::keyClick(viewer->pageView, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(viewer->currentPage(), laidOut);
        QTest::mouseClick(viewer->cmdNext, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(viewer->currentPage(), laidOut);
        QCOMPARE(viewer->pageCount(), laidOut);
        QCOMPARE(seams.texts(), told);

        // Saved or printed, the pages read so far would pass for the report.
        const QString pdf = dir_.filePath(QStringLiteral("lost-%1.pdf").arg(QLatin1String(c.what)));
        seams.fileNames << pdf;
        QTest::keyClick(viewer->pageView, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!viewer->cmdExport_Click());
        bool printed = false;
        seams.printerAnswer = [&](QPrinter&) { return printed = true; };
        QTest::mouseClick(viewer->cmdPrint, Qt::LeftButton);
        QVERIFY(!QFileInfo::exists(pdf));
        QVERIFY(!printed);
        const QStringList refused{QStringLiteral("The report could not be read, so it cannot be saved as PDF."),
                                  QStringLiteral("The report could not be read, so it cannot be saved as PDF."),
                                  QStringLiteral("The report could not be read, so it cannot be printed.")};
        QCOMPARE(seams.texts(), told + refused);
        QCOMPARE(viewer->pageCount(), laidOut);
        v->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The next report reads on a connection of its own again.
    ScriptedSeams seams;
    frmViewReport* again = ShowReport(VoucherListingLaunch(Jan1, dec31, QStringLiteral("ALL")));
    QVERIFY2(again && again->crViewer->layOutAllPages(), qPrintable(seams.last()));
    QVERIFY(seams.shown.isEmpty());
}

void TstLedgerReports::largestAmountsPrintWhole_data()
{
    QTest::addColumn<int>("decimals");
    QTest::newRow("four decimals") << 4;
    QTest::newRow("two decimals") << 2;
}

void TstLedgerReports::largestAmountsPrintWhole()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    QFETCH(int, decimals);
    KORVANT_OPEN_SHARED(tmp);
    largestAmounts(DbConnection::shared());
    rt().DecimalsNoSetting = decimals;
    ScriptedSeams seams;
    auto figure = [&](Money m, bool side) {
        const Money r = m.rounded(decimals);
        return r.abs().toFixedString(decimals, true)
            + (side ? (r.isNegative() ? QStringLiteral(" Cr") : QStringLiteral(" Dr")) : QString());
    };
    auto times = [](Money m, int n) {
        return Money::fromRaw(m.raw() * n);
    };
    const Money two = times(Largest, 2);
    struct Case {
        const char* name;
        std::function<ReportLaunch()> launch;
        QStringList shown;   // figures among those the report prints
    };
    const QString x = QStringLiteral("14-10-001"), xName = QStringLiteral("EMIRATES AIRLINE");
    const QList<Case> cases{
        {"ledger", [&] { return LedgerOfAccountLaunch(x, xName, Jan1, Mar31); },
         {figure(Largest, false), figure(two, true), figure(two, false), figure(times(Largest, 3), false),
          figure(-Largest, true), figure(Largest, true)}},
        {"ledger by voucher", [&] { return LedgerOfAccountByVoucherLaunch(x, xName, Jan1, Mar31, QStringLiteral("CR"), {}); },
         {figure(Largest, false), figure(times(Largest, -3), true), figure(times(Largest, 3), false)}},
        {"single voucher", [] { return SingleVoucherLaunch({QStringLiteral("JV"), 1, QDate(2026, 1, 10)}); },
         {figure(Largest, false), figure(two, false)}},
        {"cash book", [] { return CashBookLaunch(Jan1, Mar31); },
         {figure(Largest, false), figure(times(Largest, 3), false), figure(two, true), figure(Largest, true)}},
        {"listing", [] { return VoucherListingLaunch(Jan1, Mar31, QStringLiteral("ALL")); },
         {figure(Largest, false), figure(two, false), figure(times(Largest, 3), false)}},
        {"crash report", [] { return VoucherCrashReportLaunch(Jan1, Mar31); },
         {figure(Largest, false), figure(two, false), figure(-Largest, true)}},
    };
    const QRegularExpression isFigure(QStringLiteral("^[0-9][0-9,]*\\.[0-9]+( Dr| Cr)?$"));
    for (const Case& c : cases) {
        frmViewReport* v = ShowReport(c.launch());
        QVERIFY2(v, qPrintable(seams.last()));
        const ReportPages& pages = v->crViewer->pages();
        QVERIFY2(pages.overflows().isEmpty(), qPrintable(c.name + QStringLiteral(": ") + pages.overflows().join(u'\n')));
        QStringList figures;
        for (const ReportPage& page : pages.pages)
            for (const ReportItem& it : page.items)
                if (it.kind == ReportItem::Kind::Text && isFigure.match(it.text).hasMatch() && !figures.contains(it.text))
                    figures << it.text;
        for (const QString& f : c.shown)
            QVERIFY2(figures.contains(f), qPrintable(QStringLiteral("%1: %2 not among %3").arg(c.name, f, figures.join(u'|'))));
        // Whole in the text the expected files are compared with, and in the PDF.
        const QString text = pages.text();
        const QString keep = qEnvironmentVariable("KORVANT_KEEP_PDF");
        const QString file = (keep.isEmpty() ? dir_.path() : keep)
            + QStringLiteral("/largest-%1-%2.pdf").arg(QLatin1String(c.name)).arg(decimals);
        QString error;
        QVERIFY2(v->crViewer->exportPdf(file, &error), qPrintable(error));
        const QString pdf = pdfText(file);
        QVERIFY(!pdf.isEmpty());
        for (const QString& f : std::as_const(figures)) {
            QVERIFY2(text.contains(f), qPrintable(QStringLiteral("%1: %2 in the text").arg(c.name, f)));
            const QString pattern = QRegularExpression::escape(f).replace(QStringLiteral("\\ "), QStringLiteral("\\s+"));
            QVERIFY2(pdf.contains(QRegularExpression(QStringLiteral("(^|\\s)") + pattern + QStringLiteral("(\\s|$)"))),
                     qPrintable(QStringLiteral("%1: %2 in the PDF").arg(c.name, f)));
        }
        v->close();
    }
    QVERIFY(seams.shown.isEmpty());
}

QTEST_MAIN(TstLedgerReports)
#include "tst_ledgerreports.moc"
