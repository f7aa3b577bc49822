// The ledger at the ends of its ranges, on both engines.
//
// The last date a date box takes, 31/12/9999: every report of a period
// prints to it what it prints to the day before (and to the end of the
// quarter the postings lie in); a voucher of that day is saved, moved and
// deleted with the monthly totals and the ledger summary's LAST DATE exact;
// the end of a year and the removal of data in that month keep the totals
// exact; a date box shows the first open day after books closed to it.
//
// The largest sums, 64-bit ten-thousandths: a write that would take a
// monthly total past them is refused whole, and a report whose source sums
// past them is not printed; both say so in the same words on either engine.

#include "admin/EndOfYear.h"
#include "core/data/DateRules.h"
#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/forms/DateChecks.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/report/ReportLaunch.h"
#include "core/report/ReportLayout.h"
#include "core/viewer/ShowReport.h"
#include "core/viewer/frmViewReport.h"
#include "accounts/LedgerReports.h"
#include "reports/FinancialReports.h"
#include "reports/PartyReports.h"
#include "reports/RecoveryReports.h"
#include "services/ServiceEntries.h"
#include "services/ServiceReports.h"
#include "stock/Issues.h"
#include "stock/Items.h"
#include "stock/Receipts.h"
#include "stock/StockReports.h"
#include "support/FinancialFixture.h"
#include "support/GuiSupport.h"
#include "support/TestSupport.h"
#include "support/TotalsCheck.h"
#include "vouchers/Postings.h"
#include "vouchers/VoucherReports.h"
#include "vouchers/Vouchers.h"
#include "vouchers/WorkTable.h"

#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <limits>
#include <map>

Q_DECLARE_METATYPE(std::function<ReportLaunch(QDate)>)
Q_DECLARE_METATYPE(std::function<void()>)
Q_DECLARE_METATYPE(std::function<ReportLaunch()>)

namespace {

// What the user reads when a sum passes the range.
const QString TooLarge = QStringLiteral(
    "Total is too large, it would pass the largest amount the books can hold (922,337,203,685,477.5807)");

const QDate Jan1(2026, 1, 1);
const QDate Mar31(2026, 3, 31);
const QDate Last(9999, 12, 31);
const QDate DayBefore(9999, 12, 30);
// The user and entry date of the rows these tests write.
const Stamp Admin{QStringLiteral("ADMIN"), QDate(2026, 3, 14)};

const QString Rent = QStringLiteral("21-10-001");
const QString Bank = QStringLiteral("19-20-001");
const QString Vehicle = QStringLiteral("21-11-001");

constexpr qint64 Top = std::numeric_limits<qint64>::max();

using TotalsCheck::ByMonth;
using TotalsCheck::describe;

#define COMPARE_TOTALS(when)                                                                            \
    do {                                                                                                \
        const ByMonth stored_ = TotalsCheck::totals(), summed_ = TotalsCheck::fromPostings();           \
        QVERIFY2(stored_ == summed_, qPrintable(QStringLiteral(when) + QStringLiteral(":\nstored\n")    \
                                                + describe(stored_) + QStringLiteral("\nsummed\n")      \
                                                + describe(summed_)));                                  \
    } while (0)

// A posting written as another program or an imported ledger could hold it.
void post(const QString& code, const QDate& date, qint64 dr, qint64 cr, qint64 no = 90)
{
    DbConnection::shared().exec(QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VoucherNo, VDate, PartyCode, "
                                               "PartyName, PartyDR, PartyCR, PartyBalance, PartyDesc) "
                                               "VALUES ('JV', ?, ?, ?, 'ANY', ?, ?, ?, 'IMPORTED')"),
                                {no, Dates::toDb(date), code, dr, cr, dr - cr});
}

PostingLine lineOf(const QString& code, const char* name, const char* amount, Side side)
{
    PostingLine l;
    l.partyCode = code;
    l.partyName = QString::fromLatin1(name);
    l.amount = *Money::parse(QString::fromLatin1(amount));
    l.side = side;
    l.desc = QStringLiteral("YEAR END");
    return l;
}

// Saves a journal voucher of two lines through the voucher rule.
VoucherKey saveJournal(qint64 no, const QDate& date, const char* amount)
{
    WorkTable table;
    const VoucherKey key{VoucherTypes::Journal, no, date};
    table.addLine(key, lineOf(Rent, "OFFICE RENT", amount, Side::DR));
    table.addLine(key, lineOf(Bank, "CITY BANK", amount, Side::CR));
    const Vouchers::SaveResult r = Vouchers::SaveVoucher(table, {key, 0, std::nullopt}, Admin);
    if (r.refusal != Vouchers::Refusal::None)
        qWarning("refused: %s", qPrintable(Vouchers::RefusalText(r.refusal)));
    return r.saved;
}

// The ledger summary's LAST DATE of an account, as the report shows it.
QString lastDateOf(const QString& code)
{
    return Dates::show(Dates::fromDb(DbConnection::shared().scalar(
        QStringLiteral("SELECT LastDate FROM LedgerLink WHERE PartyCode = ?"), {code})));
}

// The small office's quarter, with a receipt into the store, an issue from
// it and a service entry beside it: nothing is dated after 31/03/2026.
void quarter()
{
    DbConnection& db = DbConnection::shared();
    FinancialFixture::fixture(db);
    FinancialFixture::addAccount(db, Vehicle, QStringLiteral("VEHICLE LHR-101"));
    AddItem({QStringLiteral("101"), QStringLiteral("BRAKE PAD"), QStringLiteral("PCS"), QStringLiteral("TRUCK")});
    ReceiptEntry receipt;
    receipt.billNo = QStringLiteral("INV-55");
    receipt.date = QDate(2026, 1, 5);
    receipt.itemCode = QStringLiteral("101");
    receipt.partyName = QStringLiteral("AUTO PARTS CO");
    receipt.quantity = 10;
    receipt.rate = *Money::parse(QStringLiteral("2450.50"));
    receipt.receivedBy = QStringLiteral("ASLAM");
    if (SaveReceipt(receipt, NextReceiptNo(), Admin).refusal != StockRefusal::None)
        qWarning("the receipt was refused");
    IssueEntry issue;
    issue.billNo = QStringLiteral("B-7");
    issue.date = QDate(2026, 2, 10);
    issue.itemCode = QStringLiteral("101");
    issue.itemName = QStringLiteral("BRAKE PAD");
    issue.vehicleNo = QStringLiteral("LHR-101");
    issue.quantity = 4;
    issue.rate = *Money::parse(QStringLiteral("2450.50"));
    issue.issuedBy = QStringLiteral("ASLAM");
    issue.partyCode = Vehicle;
    issue.partyName = QStringLiteral("VEHICLE LHR-101");
    if (SaveIssue(issue, NextIssueNo(), Admin).refusal != StockRefusal::None)
        qWarning("the issue was refused");
    ServiceEntry entry;
    entry.recordNo = NextRecordNumber();
    entry.voucherNo = 2;
    entry.date = QDate(2026, 3, 12);
    entry.partyCode = QStringLiteral("17-10-001");
    entry.agentCode = QStringLiteral("14-10-001");
    entry.incomeCode = QStringLiteral("20-10-012");
    entry.service = QStringLiteral("TICKET LHR-JED");
    entry.serviceAmount = *Money::parse(QStringLiteral("900"));
    entry.agentAmount = *Money::parse(QStringLiteral("820"));
    if (SaveServiceEntry(entry, Admin).refusal != ServiceRefusal::None)
        qWarning("the service entry was refused");
}

// The quarter, then two months of rent and two receipts of one item, each
// within the range, which together pass it; the rent and the item come
// after others in the reports' order.
void sumsPastTheRange()
{
    quarter();
    post(Rent, QDate(2026, 4, 2), Top / 2 + 1, 0, 1);
    post(Rent, QDate(2026, 5, 2), Top / 2 + 1, 0, 2);
    AddItem({QStringLiteral("900"), QStringLiteral("ZINC PLATE"), QStringLiteral("PCS"), QStringLiteral("BUS")});
    for (int no : {91, 92})
        DbConnection::shared().exec(QStringLiteral("INSERT INTO tblStock (VoucherNo, VDate, ItemCode, Quantity, Rate, "
                                                   "Amount) VALUES (?, ?, '900', 1, ?, ?)"),
                                    {no, Dates::toDb(QDate(2026, 4, 2)), Top / 2 + 1, Top / 2 + 1});
}

// Three expenses and the three parties that paid them, each account within
// the range; the three together, a report's total, pass it.
void totalsPastTheRange()
{
    DbConnection& db = DbConnection::shared();
    db.exec(QStringLiteral("INSERT INTO tblClosingDate (ClosingDate) VALUES (?)"), {Dates::toDb(QDate(2025, 12, 31))});
    for (int i = 1; i <= 3; ++i) {
        const QString expense = QStringLiteral("21-10-01%1").arg(i);
        const QString party = QStringLiteral("17-10-01%1").arg(i);
        FinancialFixture::addAccount(db, expense, QStringLiteral("EXPENSE %1").arg(i));
        FinancialFixture::addAccount(db, party, QStringLiteral("PARTY %1").arg(i));
        post(expense, QDate(2026, 4, 2), Top / 3 + 1, 0, i);
        post(party, QDate(2026, 4, 2), 0, Top / 3 + 1, i);
    }
}

// The text of a report as the viewer lays it out, or the messages shown
// instead.
QString printed(ReportLaunch launch)
{
    ScriptedSeams seams;
    frmViewReport* v = ShowReport(std::move(launch));
    if (v)
        v->crViewer->layOutAllPages();
    if (!seams.shown.isEmpty())
        return QStringLiteral("NOT PRINTED:\n") + seams.texts().join(u'\n');
    const QString text = v->crViewer->pages().text();
    TestSupport::closeViewers();
    return text;
}

} // namespace

class TstLedgerLimits : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void init()
    {
        rt().reset();
        rt().CurrentUserName = QStringLiteral("ADMIN");
        rt().TodayDate = QDate(2026, 3, 14);
        rt().ReportZoom = 100;
    }
    void cleanup() { TestSupport::closeViewers(); }

    void periodReportsToTheLastDate_data();
    void periodReportsToTheLastDate();
    void voucherOfTheLastDate();
    void endOfYearInTheLastMonth();
    void firstOpenDayAfterTheLastDate();

    void totalsPastTheRangeAreRefused_data();
    void totalsPastTheRangeAreRefused();
    void reportsSummingPastTheRangeAreRefused_data();
    void reportsSummingPastTheRangeAreRefused();
    void reportTotalsPastTheRangeAreRefused_data();
    void reportTotalsPastTheRangeAreRefused();
};

void TstLedgerLimits::periodReportsToTheLastDate_data()
{
    QTest::addColumn<std::function<ReportLaunch(QDate)>>("launch");
    auto row = [](const char* name, std::function<ReportLaunch(QDate)> f) { QTest::newRow(name) << f; };
    const QString from = Dates::show(Jan1);
    row("trial balance between two dates",
        [](QDate to) { return TrialBalanceLaunch(TrialBalanceReport::BetweenTwoDates, Jan1, to); });
    row("profit and loss", [](QDate to) { return ProfitAndLossLaunch(ProfitAndLossReport::ProfitAndLoss, Jan1, to); });
    row("daily income", [](QDate to) { return ProfitAndLossLaunch(ProfitAndLossReport::DailyIncom, Jan1, to); });
    row("daily expense", [](QDate to) { return ProfitAndLossLaunch(ProfitAndLossReport::DailyExpense, Jan1, to); });
    row("profit and loss party wise",
        [](QDate to) { return ProfitAndLossLaunch(ProfitAndLossReport::PartyWise, Jan1, to); });
    row("credit list between two dates", [from](QDate to) {
        return CreditListLaunch(CreditListReport::TwoDates, Jan1, to, from, Dates::show(to));
    });
    row("debit list between two dates", [from](QDate to) {
        return DebitListLaunch(DebitListReport::TwoDates, Jan1, to, from, Dates::show(to));
    });
    row("party position by code", [from](QDate to) {
        return PartyPositionLaunch(PartyPositionOrder::ByCode, QStringLiteral("10-00-000"), QStringLiteral("99-99-999"),
                                   Jan1, to, from, Dates::show(to));
    });
    row("party position by name", [from](QDate to) {
        return PartyPositionLaunch(PartyPositionOrder::ByName, QStringLiteral("10-00-000"), QStringLiteral("99-99-999"),
                                   Jan1, to, from, Dates::show(to));
    });
    row("party position by code up to a day", [](QDate to) {
        return PartyPositionSingleDateLaunch(PartyPositionOrder::ByCode, QStringLiteral("10-00-000"),
                                             QStringLiteral("99-99-999"), to);
    });
    row("party position by name up to a day", [](QDate to) {
        return PartyPositionSingleDateLaunch(PartyPositionOrder::ByName, QStringLiteral("10-00-000"),
                                             QStringLiteral("99-99-999"), to);
    });
    row("ledger of all accounts", [](QDate to) {
        return LedgerOfAccountAllLaunch(QStringLiteral("10-00-000"), QStringLiteral("99-99-999"), Jan1, to);
    });
    row("all care-of recovery", [](QDate to) { return AllCareOfRecoveryLaunch(Jan1, to); });
    row("single care-of recovery", [](QDate to) { return SingleCareOfRecoveryLaunch(QStringLiteral("BILAL"), Jan1, to); });
    row("ledger of an account", [](QDate to) {
        return LedgerOfAccountLaunch(QStringLiteral("17-10-001"), QStringLiteral("O'BRIEN & SONS"), Jan1, to);
    });
    row("ledger of an account by voucher type", [](QDate to) {
        return LedgerOfAccountByVoucherLaunch(QStringLiteral("17-10-001"), QStringLiteral("O'BRIEN & SONS"), Jan1, to,
                                              QStringLiteral("JV"), QString());
    });
    row("cash book", [](QDate to) { return CashBookLaunch(Jan1, to); });
    row("voucher listing", [](QDate to) { return VoucherListingLaunch(Jan1, to, QStringLiteral("ALL")); });
    row("daily transaction list", [](QDate to) { return DailyTransactionListLaunch(Jan1, to); });
    row("record tracking", [](QDate to) { return RecordTrackingLaunch(Jan1, to); });
    row("service register", [from](QDate to) { return RegisterLaunch(Jan1, to, from, Dates::show(to)); });
    row("stock purchases", [from](QDate to) {
        return StockPurchaseLaunch(Jan1, to, QString(), QString(), from, Dates::show(to));
    });
    row("stock issues", [from](QDate to) {
        return StockIssueLaunch(Jan1, to, QString(), QString(), QString(), from, Dates::show(to));
    });
    row("ledger of stock", [from](QDate to) {
        return LedgerOfStockLaunch(QStringLiteral("BRAKE PAD"), Jan1, to, from, Dates::show(to));
    });
}

void TstLedgerLimits::periodReportsToTheLastDate()
{
    QFETCH(std::function<ReportLaunch(QDate)>, launch);
    KORVANT_OPEN_SHARED_FOR_ROWS(quarter);
    // Nothing is dated after the quarter: to its end, to the day before the
    // last date and to the last date the report prints the same, but for
    // the end date it names.
    auto to = [&](QDate end) { return printed(launch(end)).replace(Dates::show(end), QStringLiteral("<END>")); };
    const QString quarterText = to(Mar31);
    QVERIFY2(quarterText.contains(QRegularExpression(QStringLiteral("[1-9][0-9,]*\\.[0-9][0-9]"))),
             qPrintable(quarterText));
    QCOMPARE(to(DayBefore).split(u'\n'), quarterText.split(u'\n'));
    QCOMPARE(to(Last).split(u'\n'), quarterText.split(u'\n'));
}

void TstLedgerLimits::voucherOfTheLastDate()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    db.exec(QStringLiteral("INSERT INTO tblClosingDate (ClosingDate) VALUES (?)"), {Dates::toDb(QDate(2025, 12, 31))});
    FinancialFixture::addAccount(db, Rent, QStringLiteral("OFFICE RENT"));
    FinancialFixture::addAccount(db, Bank, QStringLiteral("CITY BANK"));
    saveJournal(1, QDate(9999, 12, 15), "100");
    const VoucherKey last = saveJournal(2, Last, "7.25");
    QCOMPARE(last, (VoucherKey{VoucherTypes::Journal, 2, Last}));
    COMPARE_TOTALS("a voucher of the last date saved");
    QCOMPARE(lastDateOf(Rent), QStringLiteral("31/12/9999"));

    // The trial balance of December 9999 moves both vouchers.
    WriteReportParams({QDate(9999, 12, 1), Last, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
                      db);
    QCOMPARE(Money::fromDb(db.scalar(QStringLiteral("SELECT PartyDR FROM TrialBalanceSummary WHERE PartyCode = ?"),
                                     {Rent})),
             *Money::parse(QStringLiteral("107.25")));

    // Moved to an earlier day of the month, then deleted: the month's last
    // date is the one before each time.
    WorkTable table;
    std::optional<Vouchers::Loaded> loaded = Vouchers::LoadForModify(table, last);
    QVERIFY(loaded);
    const VoucherKey moved{VoucherTypes::Journal, 2, QDate(9999, 12, 20)};
    table.restampHeader(moved);
    QCOMPARE(Vouchers::SaveVoucher(table, {moved, 0, loaded}, Admin).refusal, Vouchers::Refusal::None);
    COMPARE_TOTALS("the voucher moved to the 20th");
    QCOMPARE(lastDateOf(Rent), QStringLiteral("20/12/9999"));
    loaded = Vouchers::LoadForModify(table, moved);
    QVERIFY(loaded);
    const VoucherKey back{VoucherTypes::Journal, 2, Last};
    table.restampHeader(back);
    QCOMPARE(Vouchers::SaveVoucher(table, {back, 0, loaded}, Admin).refusal, Vouchers::Refusal::None);
    COMPARE_TOTALS("the voucher moved back to the last date");
    loaded = Vouchers::LoadForModify(table, back);
    QVERIFY(loaded);
    QCOMPARE(Vouchers::DeleteVoucher(*loaded).refusal, Vouchers::Refusal::None);
    COMPARE_TOTALS("the voucher of the last date deleted");
    QCOMPARE(lastDateOf(Rent), QStringLiteral("15/12/9999"));
    QCOMPARE(lastDateOf(Bank), QStringLiteral("15/12/9999"));
}

void TstLedgerLimits::endOfYearInTheLastMonth()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    db.exec(QStringLiteral("INSERT INTO tblClosingDate (ClosingDate) VALUES (?)"), {Dates::toDb(QDate(2025, 12, 31))});
    FinancialFixture::addAccount(db, Rent, QStringLiteral("OFFICE RENT"));
    FinancialFixture::addAccount(db, Bank, QStringLiteral("CITY BANK"));
    saveJournal(1, QDate(9999, 11, 30), "50");
    saveJournal(2, QDate(9999, 12, 10), "100");
    saveJournal(3, QDate(9999, 12, 28), "20");
    saveJournal(4, Last, "3");
    // The year closed on the 20th of the last month: the rows up to it are
    // folded into opening rows, the two after it stay.
    QCOMPARE(EndOfYear::CloseYear(QDate(9999, 12, 20), QStringLiteral("ADMIN"), rt().TodayDate).refusal,
             EndOfYear::Result::Refusal::None);
    COMPARE_TOTALS("the year closed on 20/12/9999");
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance")).toInt(), 6);
    QCOMPARE(lastDateOf(Rent), QStringLiteral("31/12/9999"));
    EndOfYear::RemoveDataAfter(QDate(9999, 12, 29));
    COMPARE_TOTALS("the data after 29/12/9999 removed");
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance")).toInt(), 4);
    QCOMPARE(lastDateOf(Rent), QStringLiteral("28/12/9999"));
}

void TstLedgerLimits::firstOpenDayAfterTheLastDate()
{
    if (TestSupport::currentEngine() != Engine::SQLite)
        QSKIP("no database");
    // Books closed to the last date have no open day after it: the date
    // boxes that propose the first open day show the last date, which the
    // date check takes.
    MaskBox box{QString::fromLatin1(MaskBox::DateMask)};
    rt().FirstOpenDate = Last.addDays(1);
    ShowFirstOpenDate(&box);
    QCOMPARE(box.Text(), QStringLiteral("31/12/9999"));
    ScriptedSeams seams;
    QVERIFY(CheckDate(&box));
    ShowDate(Last, &box);
    QCOMPARE(box.Text(), QStringLiteral("31/12/9999"));
}

void TstLedgerLimits::totalsPastTheRangeAreRefused_data()
{
    // A month of an account already holding a total near the top of the
    // range (an imported ledger can), then the write that passes it.
    QTest::addColumn<std::function<void()>>("before");
    QTest::addColumn<std::function<void()>>("write");
    const QDate april(2026, 4, 2);
    QTest::newRow("a voucher's debit") << std::function<void()>([april] { post(Rent, april, Top - 10, 0); })
                                       << std::function<void()>([april] { saveJournal(1, april, "0.0011"); });
    QTest::newRow("a voucher's credit") << std::function<void()>([april] { post(Bank, april, 0, Top - 10); })
                                        << std::function<void()>([april] { saveJournal(1, april, "0.0011"); });
    QTest::newRow("two lines of one statement") << std::function<void()>([] {})
        << std::function<void()>([april] {
               DbConnection::shared().exec(
                   QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VoucherNo, VDate, PartyCode, PartyName, "
                                  "PartyDR, PartyCR, PartyBalance) VALUES ('JV', 7, ?, ?, 'ANY', ?, 0, ?), "
                                  "('JV', 7, ?, ?, 'ANY', ?, 0, ?)"),
                   {Dates::toDb(april), Rent, Top / 2 + 1, Top / 2 + 1, Dates::toDb(april), Rent, Top / 2 + 1,
                    Top / 2 + 1});
           });
    QTest::newRow("a line's amount raised") << std::function<void()>([april] {
        post(Rent, april, Top - 100, 0, 1);
        post(Rent, april, 50, 0, 2);
    }) << std::function<void()>([] {
        DbConnection::shared().exec(QStringLiteral("UPDATE tblPartyBalance SET PartyDR = 200, PartyBalance = 200 "
                                                   "WHERE VoucherNo = 2"));
    });
    QTest::newRow("a line moved into a full month") << std::function<void()>([april] {
        post(Rent, april, Top - 100, 0, 1);
        post(Rent, april.addMonths(1), 200, 0, 2);
    }) << std::function<void()>([april] {
        DbConnection::shared().exec(QStringLiteral("UPDATE tblPartyBalance SET VDate = ? WHERE VoucherNo = 2"),
                                    {Dates::toDb(april)});
    });
    // An account's postings carried to another code, as a change of its
    // code carries them, into a month of that code nearly full.
    QTest::newRow("an account's postings renamed into a full month") << std::function<void()>([april] {
        post(Rent, april, Top - 100, 0, 1);
        post(Vehicle, april.addDays(3), 200, 0, 2);
    }) << std::function<void()>([] { RenameAccountPostings(Vehicle, Rent, QStringLiteral("OFFICE RENT")); });
}

void TstLedgerLimits::totalsPastTheRangeAreRefused()
{
    QFETCH(std::function<void()>, before);
    QFETCH(std::function<void()>, write);
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    db.exec(QStringLiteral("INSERT INTO tblClosingDate (ClosingDate) VALUES (?)"), {Dates::toDb(QDate(2025, 12, 31))});
    FinancialFixture::addAccount(db, Rent, QStringLiteral("OFFICE RENT"));
    FinancialFixture::addAccount(db, Bank, QStringLiteral("CITY BANK"));
    before();
    COMPARE_TOTALS("before");
    const ByMonth kept = TotalsCheck::totals();
    const QVariant rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance"));
    QString refused;
    try {
        write();
    } catch (const DbError& e) {
        refused = e.message();
    }
    QCOMPARE(refused, TooLarge);
    // Nothing of the write stands, and the totals are whole numbers still.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance")), rows);
    QVERIFY(TotalsCheck::totals() == kept);
    COMPARE_TOTALS("after the refusal");
    if (db.isSqlite())
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyTotals WHERE typeof(PartyDR) <> 'integer' "
                                          "OR typeof(PartyCR) <> 'integer' OR typeof(PartyBalance) <> 'integer'"))
                     .toInt(),
                 0);
}

void TstLedgerLimits::reportsSummingPastTheRangeAreRefused_data()
{
    QTest::addColumn<std::function<ReportLaunch()>>("launch");
    const QDate end(2026, 12, 31);
    auto row = [](const char* name, std::function<ReportLaunch()> f) { QTest::newRow(name) << f; };
    row("trial balance up to date", [] { return TrialBalanceLaunch(TrialBalanceReport::WithoutContact); });
    row("trial balance between two dates",
        [end] { return TrialBalanceLaunch(TrialBalanceReport::BetweenTwoDates, Jan1, end); });
    row("complete balance sheet", [] { return BalanceSheetLaunch(BalanceSheetReport::Complete); });
    row("profit and loss", [end] { return ProfitAndLossLaunch(ProfitAndLossReport::ProfitAndLoss, Jan1, end); });
    row("party position up to a day", [end] {
        return PartyPositionSingleDateLaunch(PartyPositionOrder::ByCode, QStringLiteral("10-00-000"),
                                             QStringLiteral("99-99-999"), end);
    });
    row("ledger of all accounts", [end] {
        return LedgerOfAccountAllLaunch(QStringLiteral("10-00-000"), QStringLiteral("99-99-999"), Jan1, end);
    });
    row("stock summary", [] { return StockSummaryLaunch(); });
}

void TstLedgerLimits::reportsSummingPastTheRangeAreRefused()
{
    QFETCH(std::function<ReportLaunch()>, launch);
    KORVANT_OPEN_SHARED_FOR_ROWS(sumsPastTheRange);
    QCOMPARE(printed(launch()).right(TooLarge.size() + 1), QStringLiteral("\n") + TooLarge);
}

void TstLedgerLimits::reportTotalsPastTheRangeAreRefused_data()
{
    QTest::addColumn<std::function<ReportLaunch()>>("launch");
    const QDate end(2026, 12, 31);
    auto row = [](const char* name, std::function<ReportLaunch()> f) { QTest::newRow(name) << f; };
    row("trial balance up to date", [] { return TrialBalanceLaunch(TrialBalanceReport::WithoutContact); });
    row("trial balance between two dates",
        [end] { return TrialBalanceLaunch(TrialBalanceReport::BetweenTwoDates, Jan1, end); });
    row("complete balance sheet", [] { return BalanceSheetLaunch(BalanceSheetReport::Complete); });
    row("profit and loss", [end] { return ProfitAndLossLaunch(ProfitAndLossReport::ProfitAndLoss, Jan1, end); });
    row("party position by code", [end] {
        return PartyPositionLaunch(PartyPositionOrder::ByCode, QStringLiteral("10-00-000"), QStringLiteral("99-99-999"),
                                   Jan1, end, Dates::show(Jan1), Dates::show(end));
    });
}

void TstLedgerLimits::reportTotalsPastTheRangeAreRefused()
{
    QFETCH(std::function<ReportLaunch()>, launch);
    KORVANT_OPEN_SHARED_FOR_ROWS(totalsPastTheRange);
    QCOMPARE(printed(launch()).right(TooLarge.size() + 1), QStringLiteral("\n") + TooLarge);
}

QTEST_MAIN(TstLedgerLimits)
#include "tst_ledgerlimits.moc"
