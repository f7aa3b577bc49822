// The financial reports against the ledgers, on a generated year of books
// that balance (the ledger benchmark's generator at test size, its fixed
// seed), on both engines: each up-to-date trial balance row is its
// account's ledger closing balance for the year and the totals are the
// postings'; the period trial balance's figures are the ledgers' for the
// period; the complete sheet balances and its profit line is the year's
// profit and loss, which is the daily income and expense together and the
// party-wise total; the cash row is the cash book's closing cash; one
// unbalanced voucher makes the trial balances' difference the crash
// report's. The party reports too: each position (by code, by name, up to
// a day) is its accounts' ledger figures; each account's part of the ledger
// of all accounts is its ledger line for line, and laid out as its rows
// are read it gives the whole layout's pages; the two "ALL" lists hold
// every party posted to once (a nil balance in both); the care-of, credit
// and debit lists are their accounts' positions; the care-of recovery rows
// are their accounts' ledgers of the period, and each month of the monthly
// profit and loss is that month's profit and loss rounded to whole units.

#include "accounts/LedgerReports.h"
#include "core/data/DbConnection.h"
#include "core/report/ReportLaunch.h"
#include "core/report/ReportLayout.h"
#include "reports/ComparisonReports.h"
#include "reports/FinancialReports.h"
#include "reports/PartyReports.h"
#include "reports/RecoveryReports.h"
#include "bench/LedgerYear.h"
#include "support/ReadInParts.h"
#include "support/TestSupport.h"
#include "vouchers/VoucherReports.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <map>

namespace {

using LedgerYear::YearEnd;
using LedgerYear::YearStart;

// The launch bound (parameters written, rows read) with its texts and
// selection, as ShowReport prepares it.
ReportLaunch bound(ReportLaunch l)
{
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

// Every printed row of a report by its account code.
std::map<QString, ReportRow> rowsByCode(const Report& r)
{
    std::map<QString, ReportRow> out;
    for (int row : r.orderedRows()) {
        const ReportRow rr(&r.data(), row);
        out.emplace(rr.text(QStringLiteral("PartyCode")), rr);
    }
    return out;
}

// An account's ledger of a period: the balance brought forward, the
// period's debits and credits, the closing balance.
struct LedgerFigures {
    Money broughtForward, debits, credits, closing;
};

LedgerFigures ledgerOf(const QString& code, const QString& name, const QDate& from, const QDate& to)
{
    ReportLaunch l = bound(LedgerOfAccountLaunch(code, name, from, to));
    const Report& r = *l.report;
    auto broughtForward = [](const ReportRow& row) { return row.number(QStringLiteral("LineKind")) == 0; };
    return {printedSum(r, QStringLiteral("PartyBalance"), broughtForward), printedSum(r, QStringLiteral("PartyDR")),
            printedSum(r, QStringLiteral("PartyCR")), printedSum(r, QStringLiteral("PartyBalance"))};
}

Money postingsSum(const QString& column)
{
    // The column is this test's own; the sum is added up here, not by the database.
    Money s;
    for (const QSqlRecord& r : DbConnection::shared().rows(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM tblPartyBalance")))
        s += Money::fromDb(r.value(0));
    return s;
}

QString amount(Money m)
{
    return m.abs().toFixedString(2, true);
}

bool isProfitAndLoss(const ReportRow& row)
{
    return row.number(QStringLiteral("IsProfitAndLoss")) != 0;
}

} // namespace

class TstFinancialCrossCheck : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void initTestCase();

    void reportsAgreeWithTheLedgers();
    void partyReportsAgreeWithTheLedgers();

private:
    QTemporaryDir dir_;
};

void TstFinancialCrossCheck::initTestCase()
{
    qputenv("KORVANT_CONFIG", dir_.filePath(QStringLiteral("none.ini")).toUtf8());
    QFile::remove(ReportLogo::path());
}

void TstFinancialCrossCheck::reportsAgreeWithTheLedgers()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    LedgerYear::Generator g(6000, false);
    g.balanced = true;
    g.chart = 0.1;
    g.run();
    LedgerYear::fill(db, g);

    // The trial balance up to date: each row the account's ledger for the year.
    ReportLaunch tb = bound(TrialBalanceLaunch(TrialBalanceReport::WithoutContact));
    const std::map<QString, ReportRow> rows = rowsByCode(*tb.report);
    int posted = 0;
    for (const LedgerYear::Account& a : g.accounts) {
        QVERIFY2(rows.count(a.code), qPrintable(a.code));
        const ReportRow& row = rows.at(a.code);
        const LedgerFigures l = ledgerOf(a.code, a.name, YearStart, YearEnd);
        QCOMPARE(l.broughtForward, Money());
        QCOMPARE(row.money(QStringLiteral("PartyBalance")), l.closing);
        QCOMPARE(row.money(QStringLiteral("PartyDR")), l.debits);
        QCOMPARE(row.money(QStringLiteral("PartyCR")), l.credits);
        QCOMPARE(row.money(QStringLiteral("DebitBalance")) - row.money(QStringLiteral("CreditBalance")), l.closing);
        posted += row.number(QStringLiteral("Postings")) > 0 ? 1 : 0;
    }
    QCOMPARE(posted, int(g.accounts.size()));
    // Its totals are every posting's, and they agree.
    const Money debits = postingsSum(QStringLiteral("PartyDR")), credits = postingsSum(QStringLiteral("PartyCR"));
    QCOMPARE(debits, credits);
    QCOMPARE(printedSum(*tb.report, QStringLiteral("PartyDR")), debits);
    QCOMPARE(printedSum(*tb.report, QStringLiteral("PartyCR")), credits);
    const Money debitBalances = printedSum(*tb.report, QStringLiteral("DebitBalance"));
    QCOMPARE(printedSum(*tb.report, QStringLiteral("CreditBalance")), debitBalances);
    const QString tbText = tb.report->toText();
    QVERIFY(tbText.contains(QRegularExpression(QStringLiteral("TOTAL +%1 +%1 +%2 +%2\n")
                                                   .arg(QRegularExpression::escape(amount(debits)),
                                                        QRegularExpression::escape(amount(debitBalances))))));
    QVERIFY(tbText.contains(QRegularExpression(QStringLiteral("DIFFERENCE \\(DEBIT LESS CREDIT\\) +0\\.00\n"))));

    // The period trial balance: each row the account's ledger of the period
    // (from and to the middle of a month, a whole month, the year).
    for (const auto& [from, to] : {std::pair{QDate(2026, 3, 17), QDate(2026, 8, 9)},
                                   std::pair{QDate(2026, 6, 1), QDate(2026, 6, 30)}, std::pair{YearStart, YearEnd}}) {
        ReportLaunch ptb = bound(TrialBalanceLaunch(TrialBalanceReport::BetweenTwoDates, from, to));
        const std::map<QString, ReportRow> prow = rowsByCode(*ptb.report);
        for (const LedgerYear::Account& a : g.accounts) {
            const ReportRow& row = prow.at(a.code);
            const LedgerFigures l = ledgerOf(a.code, a.name, from, to);
            QCOMPARE(row.money(QStringLiteral("OpeningBalance")), l.broughtForward);
            QCOMPARE(row.money(QStringLiteral("PartyDR")), l.debits);
            QCOMPARE(row.money(QStringLiteral("PartyCR")), l.credits);
            QCOMPARE(row.money(QStringLiteral("PartyBalance")), l.closing);
        }
        QCOMPARE(printedSum(*ptb.report, QStringLiteral("PartyDR")), printedSum(*ptb.report, QStringLiteral("PartyCR")));
        QCOMPARE(printedSum(*ptb.report, QStringLiteral("DebitBalance")),
                 printedSum(*ptb.report, QStringLiteral("CreditBalance")));
    }

    // The complete sheet balances; its profit line is the year's profit and loss.
    ReportLaunch sheet = bound(BalanceSheetLaunch(BalanceSheetReport::Complete));
    QCOMPARE(printedSum(*sheet.report, QStringLiteral("DebitBalance")),
             printedSum(*sheet.report, QStringLiteral("CreditBalance")));
    const Money sheetProfit = printedSum(*sheet.report, QStringLiteral("PartyBalance"), isProfitAndLoss);
    ReportLaunch pl = bound(ProfitAndLossLaunch(ProfitAndLossReport::ProfitAndLoss, YearStart, YearEnd));
    const Money year = printedSum(*pl.report, QStringLiteral("PartyBalance"));
    QCOMPARE(sheetProfit, year);
    QVERIFY(!year.isZero());
    const QString caption = year.isNegative() ? QStringLiteral("NET PROFIT") : QStringLiteral("NET LOSS");
    QVERIFY(sheet.report->toText().contains(QRegularExpression(
        caption + QStringLiteral(" OF THE PROFIT AND LOSS ACCOUNTS +") + QRegularExpression::escape(amount(year)) + u'\n')));
    QVERIFY(pl.report->toText().contains(QRegularExpression(
        caption + QStringLiteral(" FOR THE PERIOD +") + QRegularExpression::escape(amount(year)) + u'\n')));
    // ... which is the daily income and the daily expense together, and the party-wise total.
    ReportLaunch income = bound(ProfitAndLossLaunch(ProfitAndLossReport::DailyIncom, YearStart, YearEnd));
    ReportLaunch expense = bound(ProfitAndLossLaunch(ProfitAndLossReport::DailyExpense, YearStart, YearEnd));
    const Money incomeTotal = printedSum(*income.report, QStringLiteral("PartyBalance"));
    const Money expenseTotal = printedSum(*expense.report, QStringLiteral("PartyBalance"));
    QVERIFY(incomeTotal.isNegative() && !expenseTotal.isNegative());
    QCOMPARE(incomeTotal + expenseTotal, year);
    ReportLaunch partyWise = bound(ProfitAndLossLaunch(ProfitAndLossReport::PartyWise, YearStart, YearEnd));
    QCOMPARE(printedSum(*partyWise.report, QStringLiteral("PartyBalance")), year);

    // The cash row is the cash book's closing cash.
    ReportLaunch cash = bound(CashAndBankUptoDateLaunch());
    const Money cashRow = rowsByCode(*cash.report).at(LedgerYear::Cash).money(QStringLiteral("PartyBalance"));
    ReportLaunch book = bound(CashBookLaunch(YearStart, YearEnd));
    QCOMPARE(cashRow, printedSum(*book.report, QStringLiteral("CashAmount")));

    // Care-of recovery: each account in someone's care is its ledger of the
    // period, once; a person's own report is that person's part of all,
    // the name matched without regard to case.
    const QStringList persons{"AHMED", "BILAL", "bilal"};
    int inCare = 0;
    for (const LedgerYear::Account& a : g.accounts)
        if (a.code.startsWith(QLatin1String("14")) || a.code.startsWith(QLatin1String("17"))
            || a.code.startsWith(QLatin1String("18")))
            db.exec(QStringLiteral("UPDATE tblPartyInfo SET CareOf = ? WHERE PartyCode = ?"),
                    {persons[inCare++ % 3], a.code});
    const QDate recoveryFrom(2026, 3, 17), recoveryTo(2026, 8, 9);
    ReportLaunch all = bound(AllCareOfRecoveryLaunch(recoveryFrom, recoveryTo));
    QStringList allCodes, bilalCodes;
    for (int row : all.report->orderedRows()) {
        const ReportRow rr(&all.report->data(), row);
        const QString code = rr.text(QStringLiteral("PartyCode"));
        allCodes << code;
        if (rr.text(QStringLiteral("CareOf")).compare(QLatin1String("BILAL"), Qt::CaseInsensitive) == 0)
            bilalCodes << code;
        const LedgerFigures l = ledgerOf(code, rr.text(QStringLiteral("PartyName")), recoveryFrom, recoveryTo);
        QCOMPARE(rr.money(QStringLiteral("OpeningBalance")), l.broughtForward);
        QCOMPARE(rr.money(QStringLiteral("PartyDR")), l.debits);
        QCOMPARE(rr.money(QStringLiteral("PartyCR")), l.credits);
        QCOMPARE(rr.money(QStringLiteral("PartyBalance")), l.closing);
    }
    QCOMPARE(allCodes.size(), inCare);
    QCOMPARE(QSet<QString>(allCodes.begin(), allCodes.end()).size(), inCare);
    QCOMPARE(bilalCodes.size(), inCare - (inCare + 2) / 3);
    ReportLaunch bilal = bound(SingleCareOfRecoveryLaunch(QStringLiteral("Bilal"), recoveryFrom, recoveryTo));
    QStringList singleCodes;
    for (int row : bilal.report->orderedRows())
        singleCodes << ReportRow(&bilal.report->data(), row).text(QStringLiteral("PartyCode"));
    bilalCodes.sort();
    QCOMPARE(singleCodes, bilalCodes);

    // Each month of MONTHLY PROFIT & LOSS is that month's profit and loss,
    // rounded once to whole units (every profit-and-loss account of these
    // books lies in that line's codes).
    ReportLaunch monthly = bound(MonthlyComparisonLaunch(MonthlyComparison::ProfitAndLoss, 2026, QStringLiteral("CHECK")));
    const std::vector<int> lines = monthly.report->orderedRows();
    QCOMPARE(int(lines.size()), 3);
    const ReportRow profitLine(&monthly.report->data(), lines[2]);
    QCOMPARE(profitLine.text(QStringLiteral("PartyName")), QStringLiteral("MONTHLY PROFIT & LOSS"));
    for (int m = 1; m <= 12; ++m) {
        const QDate first(2026, m, 1);
        ReportLaunch month = bound(ProfitAndLossLaunch(ProfitAndLossReport::ProfitAndLoss, first,
                                                       first.addMonths(1).addDays(-1)));
        const Money net = printedSum(*month.report, QStringLiteral("PartyBalance"));
        QCOMPARE(profitLine.number(QLocale(QLocale::English).monthName(m)), net.rounded(0).raw() / Money::Unit);
    }

    // One voucher that does not balance: the trial balances' difference is
    // the crash report's.
    db.exec(QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VoucherNo, VDate, PartyCode, PartyName, PartyDR, "
                           "PartyCR, PartyBalance, PartyDesc) VALUES ('IV', 1, ?, ?, 'ANY', ?, 0, ?, 'UNBALANCED'), "
                           "('IV', 1, ?, ?, 'ANY', 0, ?, ?, 'UNBALANCED')"),
            {Dates::toDb(QDate(2026, 5, 20)), g.accounts.first().code, Money::fromRaw(1234567).toDb(),
             Money::fromRaw(1234567).toDb(), Dates::toDb(QDate(2026, 5, 20)), LedgerYear::Cash,
             Money::fromRaw(1000000).toDb(), Money::fromRaw(-1000000).toDb()});
    ReportLaunch crash = bound(VoucherCrashReportLaunch(YearStart, YearEnd));
    Money crashDifference;
    std::map<QString, Money> perVoucher;
    for (int row : crash.report->orderedRows()) {
        const ReportRow rr(&crash.report->data(), row);
        perVoucher[rr.text(QStringLiteral("VoucherType")) + QString::number(rr.number(QStringLiteral("VoucherNo")))]
            = rr.money(QStringLiteral("Difference"));
    }
    QCOMPARE(int(perVoucher.size()), 1);
    for (const auto& [k, d] : perVoucher)
        crashDifference += d;
    QCOMPARE(crashDifference, Money::fromRaw(234567));
    for (auto launch : {std::function<ReportLaunch()>([] { return TrialBalanceLaunch(TrialBalanceReport::WithoutContact); }),
                        std::function<ReportLaunch()>([] { return TrialBalanceLaunch(TrialBalanceReport::WithoutClosing); }),
                        std::function<ReportLaunch()>([] {
                            return TrialBalanceLaunch(TrialBalanceReport::BetweenTwoDates, YearStart, YearEnd);
                        })}) {
        ReportLaunch after = bound(launch());
        const Money difference = printedSum(*after.report, QStringLiteral("DebitBalance"))
            - printedSum(*after.report, QStringLiteral("CreditBalance"));
        QCOMPARE(difference, crashDifference);
        QVERIFY(after.report->toText().contains(QRegularExpression(
            QStringLiteral("DIFFERENCE \\(DEBIT LESS CREDIT\\) +") + QRegularExpression::escape(amount(difference)) + u'\n')));
    }
}

namespace {

// An account's ledger lines as text, in the order they print.
QStringList lines(const Report& r, const QString& code)
{
    QStringList out;
    for (int row : r.orderedRows()) {
        const ReportRow rr(&r.data(), row);
        if (rr.text(QStringLiteral("PartyCode")) != code)
            continue;
        out << QStringList{QString::number(rr.number(QStringLiteral("LineKind"))), Dates::show(rr.date(QStringLiteral("VDate"))),
                           rr.text(QStringLiteral("VoucherType")), QString::number(rr.number(QStringLiteral("VoucherNo"))),
                           rr.text(QStringLiteral("PartyDesc")), rr.money(QStringLiteral("PartyDR")).toPlainString(),
                           rr.money(QStringLiteral("PartyCR")).toPlainString(),
                           rr.money(QStringLiteral("PartyBalance")).toPlainString()}
                   .join(u'|');
    }
    return out;
}

bool isParty(const QString& code)
{
    return code >= QLatin1String("14-00-000") && code <= QLatin1String("19-99-999");
}

} // namespace

void TstFinancialCrossCheck::partyReportsAgreeWithTheLedgers()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    LedgerYear::Generator g(4000, false);
    g.balanced = true;
    g.chart = 0.1;
    g.run();
    LedgerYear::fill(db, g);
    const QDate from(2026, 3, 17), to(2026, 8, 9);
    const QDate longAgo(2000, 1, 1);

    // The positions between two dates, by code and by name, and up to a day:
    // every account of the range with a posting to its last day, with its
    // ledger's figures.
    ReportLaunch byCode = bound(PartyPositionLaunch(PartyPositionOrder::ByCode, "14-__-___", "19-99-999", from, to));
    ReportLaunch byName = bound(PartyPositionLaunch(PartyPositionOrder::ByName, "14-00-000", "19-__-___", from, to));
    ReportLaunch upTo = bound(PartyPositionSingleDateLaunch(PartyPositionOrder::ByCode, "14-00-000", "19-99-999", to));
    const std::map<QString, ReportRow> codeRows = rowsByCode(*byCode.report), nameRows = rowsByCode(*byName.report),
                                       upToRows = rowsByCode(*upTo.report);
    ReportLaunch all = bound(LedgerOfAccountAllLaunch("14-00-000", "19-99-999", from, to));
    int parties = 0;
    for (const LedgerYear::Account& a : g.accounts) {
        if (!isParty(a.code))
            continue;
        ++parties;
        const LedgerFigures l = ledgerOf(a.code, a.name, from, to);
        const LedgerFigures toDay = ledgerOf(a.code, a.name, longAgo, to);
        for (const auto* rows : {&codeRows, &nameRows}) {
            QVERIFY2(rows->count(a.code), qPrintable(a.code));
            const ReportRow& row = rows->at(a.code);
            QCOMPARE(row.money(QStringLiteral("OpeningBalance")), l.broughtForward);
            QCOMPARE(row.money(QStringLiteral("PartyDR")), l.debits);
            QCOMPARE(row.money(QStringLiteral("PartyCR")), l.credits);
            QCOMPARE(row.money(QStringLiteral("PartyBalance")), l.closing);
        }
        const ReportRow& u = upToRows.at(a.code);
        QCOMPARE(u.money(QStringLiteral("PartyDR")), toDay.debits);
        QCOMPARE(u.money(QStringLiteral("PartyCR")), toDay.credits);
        QCOMPARE(u.money(QStringLiteral("PartyBalance")), toDay.closing);
        QCOMPARE(u.money(QStringLiteral("DebitBalance")) - u.money(QStringLiteral("CreditBalance")), toDay.closing);

        // The account's part of the ledger of all accounts is its ledger,
        // line for line; an account with nothing to show is left out.
        ReportLaunch one = bound(LedgerOfAccountLaunch(a.code, a.name, from, to));
        const QStringList own = lines(*one.report, a.code);
        const bool shown = !l.broughtForward.isZero() || own.size() > 1;
        QCOMPARE(lines(*all.report, a.code), shown ? own : QStringList());
    }
    QVERIFY(parties > 10);
    QCOMPARE(int(codeRows.size()), parties);
    QCOMPARE(int(nameRows.size()), parties);

    // Started on a month's first day, and on its tenth (the nine days
    // before added to the months, where the 17th had the rest of March
    // taken away): each account's part of the ledger of all accounts is
    // still its ledger, whose balance brought forward is its own postings'.
    for (const QDate start : {QDate(2026, 3, 1), QDate(2026, 3, 10)}) {
        ReportLaunch other = bound(LedgerOfAccountAllLaunch("14-00-000", "19-99-999", start, to));
        for (const LedgerYear::Account& a : g.accounts) {
            if (!isParty(a.code))
                continue;
            ReportLaunch one = bound(LedgerOfAccountLaunch(a.code, a.name, start, to));
            const QStringList own = lines(*one.report, a.code);
            const bool shown = !ledgerOf(a.code, a.name, start, to).broughtForward.isZero() || own.size() > 1;
            QVERIFY2(lines(*other.report, a.code) == (shown ? own : QStringList()),
                     qPrintable(a.code + QStringLiteral(" from ") + start.toString(Qt::ISODate)));
        }
    }

    // Laid out as its rows are read, the ledger of all accounts gives the
    // pages of its whole layout (a few classes, to keep the test quick).
    {
        ReportLaunch whole = bound(LedgerOfAccountAllLaunch("17-00-000", "18-99-999", from, to));
        const ReportPages pages = whole.report->format();
        QVERIFY(pages.pageCount() > 1);
        const QString failure = TestSupport::comparedInParts(
            pages.text(),
            TestSupport::launchInParts([&] { return LedgerOfAccountAllLaunch("17-00-000", "18-99-999", from, to); }, db),
            {50});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // The "ALL" lists: every party posted to in one of them, or in both
    // with a nil balance.
    ReportLaunch payable = bound(CreditListLaunch(CreditListReport::AllPayable));
    ReportLaunch receivable = bound(DebitListLaunch(DebitListReport::AllReceivable));
    std::map<QString, ReportRow> inPayable, inReceivable;
    for (const auto& [code, row] : rowsByCode(*payable.report))
        if (row.number(QStringLiteral("Postings")) > 0)
            inPayable.emplace(code, row);
    for (const auto& [code, row] : rowsByCode(*receivable.report))
        if (row.number(QStringLiteral("Postings")) > 0)
            inReceivable.emplace(code, row);
    for (const LedgerYear::Account& a : g.accounts) {
        if (!isParty(a.code))
            continue;
        const Money balance = ledgerOf(a.code, a.name, longAgo, YearEnd).closing;
        QCOMPARE(int(inPayable.count(a.code)), balance.isNegative() || balance.isZero() ? 1 : 0);
        QCOMPARE(int(inReceivable.count(a.code)), balance.isNegative() ? 0 : 1);
    }
    // The care-of lists are the "ALL" lists' rows.
    auto sameRows = [](const std::map<QString, ReportRow>& a, const std::map<QString, ReportRow>& b) {
        if (a.size() != b.size())
            return false;
        for (const auto& [code, row] : a)
            if (!b.count(code) || b.at(code).money(QStringLiteral("PartyBalance")) != row.money(QStringLiteral("PartyBalance")))
                return false;
        return true;
    };
    QVERIFY(sameRows(rowsByCode(*bound(CreditListLaunch(CreditListReport::AllPayableCareOf)).report), inPayable));
    QVERIFY(sameRows(rowsByCode(*bound(DebitListLaunch(DebitListReport::AllReceivableCareOf)).report), inReceivable));

    // The credit and debit lists of the period are the positions of the
    // parties, split by the sign of the closing balance.
    for (bool credit : {true, false}) {
        ReportLaunch list = bound(credit ? CreditListLaunch(CreditListReport::TwoDates, from, to, "a", "b")
                                         : DebitListLaunch(DebitListReport::TwoDates, from, to, "a", "b"));
        const std::map<QString, ReportRow> listRows = rowsByCode(*list.report);
        int expected = 0;
        for (const auto& [code, row] : codeRows) {
            const Money closing = row.money(QStringLiteral("PartyBalance"));
            if (credit ? (!closing.isNegative() && !closing.isZero()) : closing.isNegative())
                continue;
            ++expected;
            QVERIFY2(listRows.count(code), qPrintable(code));
            const ReportRow& l = listRows.at(code);
            for (const char* f : {"OpeningBalance", "PartyDR", "PartyCR", "PartyBalance"})
                QCOMPARE(l.money(QString::fromLatin1(f)), row.money(QString::fromLatin1(f)));
        }
        QCOMPARE(int(listRows.size()), expected);
    }
}

QTEST_MAIN(TstFinancialCrossCheck)
#include "tst_financialcrosscheck.moc"
