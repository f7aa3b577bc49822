// The rules of the spare-parts store on both engines: the amount of a line
// and the rate its narration writes; an issue saved as one row and two
// balancing ledger lines, or not at all; changes and removals of the line
// picked, the ledger kept balanced whatever the account, its name or the
// closing of the year did to the lines; amounts no larger than a ledger line;
// the voucher rules leaving an issue's lines to the issue; numbers settled at
// the save, also with workstations saving at once; the checks of the item
// master.

#include "admin/EndOfYear.h"
#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "stock/Issues.h"
#include "stock/Items.h"
#include "stock/Receipts.h"
#include "stock/StockRules.h"
#include "support/TestSupport.h"
#include "support/Workstations.h"
#include "vouchers/Postings.h"
#include "vouchers/Vouchers.h"
#include "vouchers/WorkTable.h"

#include <QSet>
#include <QSqlRecord>
#include <QTest>

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

namespace {

const QDate Day(2026, 3, 14);
// The user and entry date of the rows these tests write.
const Stamp Clerk{QStringLiteral("CLERK"), QDate(2026, 3, 20)};
const QString Vehicle = QStringLiteral("21-11-001");
const QString VehicleName = QStringLiteral("TRUCK LEA-1234");
const QString Expense = QStringLiteral("20-10-002");

DbConnection& db()
{
    return DbConnection::shared();
}

Money m(const char* text)
{
    return *Money::parse(QString::fromLatin1(text));
}

void addAccount(const QString& code, const QString& name)
{
    db().exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES (?, ?)"), {code, name});
}

// Two vehicles and three items.
void prepare()
{
    addAccount(Vehicle, VehicleName);
    addAccount(QStringLiteral("21-11-002"), QStringLiteral("BUS LES-77"));
    AddItem({QStringLiteral("101"), QStringLiteral("BRAKE PAD"), QStringLiteral("PCS"), QStringLiteral("TRUCK")});
    AddItem({QStringLiteral("102"), QStringLiteral("OIL FILTER"), QStringLiteral("PCS"), QStringLiteral("BUS")});
    AddItem({QStringLiteral("9"), QStringLiteral("ENGINE OIL"), QStringLiteral("LTR"), QStringLiteral("ALL")});
}

IssueEntry issue(const char* rate = "250.50", qint64 quantity = 2)
{
    IssueEntry e;
    e.billNo = QStringLiteral("B-7");
    e.date = Day;
    e.itemCode = QStringLiteral("101");
    e.itemName = QStringLiteral("BRAKE PAD");
    e.vehicleNo = QStringLiteral("LEA-1234");
    e.quantity = quantity;
    e.rate = m(rate);
    e.issuedBy = QStringLiteral("ASLAM");
    e.remarks = QStringLiteral("FRONT WHEELS");
    e.partyCode = Vehicle;
    e.partyName = VehicleName;
    return e;
}

ReceiptEntry receipt(const char* rate = "240", qint64 quantity = 10)
{
    ReceiptEntry e;
    e.billNo = QStringLiteral("INV-55");
    e.date = Day;
    e.itemCode = QStringLiteral("101");
    e.partyName = QStringLiteral("AUTO PARTS CO");
    e.quantity = quantity;
    e.rate = m(rate);
    e.receivedBy = QStringLiteral("KAMRAN");
    e.remarks = QString();
    return e;
}

// A ledger line of an issue as "CODE DR|CR amount careOf".
QStringList linesOf(qint64 number)
{
    QStringList out;
    for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT PartyCode, PartyDR, PartyCR, PartyBalance, CareOf "
                                                        "FROM tblPartyBalance WHERE VoucherType = 'SI' AND VoucherNo = ? "
                                                        "ORDER BY SrNo"),
                                         {number})) {
        const Money dr = Money::fromDb(r.value(1)), cr = Money::fromDb(r.value(2));
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(r.value(0).toString(), dr.isZero() && !cr.isZero() ? QStringLiteral("CR") : QStringLiteral("DR"),
                        (dr.isZero() ? cr : dr).toPlainString(), r.value(4).toString());
        // Every line balances in itself.
        if (Money::fromDb(r.value(3)) != dr - cr)
            out << QStringLiteral("UNBALANCED ROW");
    }
    return out;
}

int count(const char* table)
{
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
}

Money ledgerSum()
{
    return Money::fromDb(db().scalar(QStringLiteral("SELECT CAST(COALESCE(SUM(PartyBalance), 0) AS BIGINT) "
                                                    "FROM tblPartyBalance")));
}

// Every row of the store's tables and of the ledger, to compare before and
// after a write that must change nothing.
QString storeDump()
{
    QStringList out;
    for (const char* sql : {"SELECT * FROM tblStock ORDER BY SrNo", "SELECT * FROM tblStockIssue ORDER BY VoucherNo",
                            "SELECT * FROM tblPartyBalance ORDER BY SrNo"}) {
        for (const QSqlRecord& r : db().rows(QString::fromLatin1(sql))) {
            QStringList values;
            for (int i = 0; i < r.count(); ++i)
                values << (r.isNull(i) ? QStringLiteral("<null>") : r.value(i).toString());
            out << values.join(u'|');
        }
        out << QStringLiteral("--");
    }
    return out.join(u'\n');
}

// A trigger that refuses every ledger line on the stock expense account.
void refuseExpenseLines()
{
    if (db().isSqlite()) {
        db().exec(QStringLiteral("CREATE TRIGGER refuse_expense BEFORE INSERT ON tblPartyBalance "
                                 "WHEN NEW.PartyCode = '20-10-002' BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
    } else {
        db().exec(QStringLiteral("CREATE FUNCTION refuse_expense() RETURNS trigger LANGUAGE plpgsql AS "
                                 "$$ BEGIN RAISE EXCEPTION 'refused by the test'; END $$"));
        db().exec(QStringLiteral("CREATE TRIGGER refuse_expense BEFORE INSERT ON tblPartyBalance FOR EACH ROW "
                                 "WHEN (NEW.PartyCode = '20-10-002') EXECUTE FUNCTION refuse_expense()"));
    }
}

// Both windows' examples of the amount rule, and the rate their narration writes.
struct AmountExample {
    const char* rate;
    const char* quantity;
    const char* amount;
    const char* shown;
};
const AmountExample AmountExamples[] = {
    // Receipts.
    {"2.5", "1", "2", "2.5"},
    {"2.5", "3", "8", "2.5"},
    {"0.5", "5", "2", "0.5"},
    {"0.1", "5", "1", "0.1"},          // 0.1 as a float lies just above 0.1
    {"0.7", "5", "3", "0.7"},          // and 0.7 just below 0.7
    {"12.35", "2", "25", "12.35"},
    // Issues.
    {"3.5", "1", "4", "3.5"},
    {"12.5", "3", "38", "12.5"},
    {"1.15", "10", "11", "1.15"},
    // The narration's rate.
    {"250.50", "2", "501", "250.5"},
    {".5", "3", "2", "0.5"},
    {"1000000", "1", "1000000", "1000000"},
    // Zero, and the largest the boxes take: 14 digits.
    {"0", "7", "0", "0"},
    {"9999999", "9999999", "99999980000001", "9999999"},
};

} // namespace

class TstStock : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }

    void amountRule_data();
    void amountRule();
    void amountsStoredAsTheRuleGives();
    void issueIsOneRowAndTwoBalancingLines();
    void issueRefusalsWriteNothing();
    void failureAtTheSecondLineLeavesNothing();
    void modifyKeepsTheLedgerBalanced();
    void deleteRemovesTheRowAndItsLines();
    void closedYearIssueIsChargedOnlyInTheOpenYear();
    void issueChangedDuringTheEndOfTheYear();
    void amountsBeyondALedgerLineAreRefused();
    void voucherRulesLeaveAnIssuesLinesToTheIssue();
    void writesActOnThePickAsPicked();
    void numbersAreSettledAtTheSave();
    void receiptsCheckItemAndDate();
    void parallelSavesNeverShareANumber();
    void itemChecksInTheirOrder();
    void itemChangesAndTheUniqueName();
    void itemNamesWithApostrophes();
    void proposedRateIsTheLatestReceipts();
};

void TstStock::amountRule_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("narrationRate");
    for (const AmountExample& x : AmountExamples)
        QTest::addRow("%s x %s", x.rate, x.quantity) << QString::fromLatin1(x.rate) << QString::fromLatin1(x.quantity)
                                                    << QString::fromLatin1(x.amount) << QString::fromLatin1(x.shown);
}

void TstStock::amountRule()
{
    QFETCH(QString, rate);
    QFETCH(QString, quantity);
    QFETCH(QString, amount);
    QFETCH(QString, narrationRate);
    QCOMPARE(StockAmount(rate, quantity).value_or(m("-1")).toPlainString(), amount);
    QCOMPARE(NarrationRate(rate), narrationRate);
}

void TstStock::amountsStoredAsTheRuleGives()
{
    // Stored so, as the receipt, the issue and both of its ledger lines.
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    qint64 n = 0;
    for (const AmountExample& x : AmountExamples) {
        ++n;
        const QString rate = QString::fromLatin1(x.rate), quantity = QString::fromLatin1(x.quantity);
        const QString amount = QString::fromLatin1(x.amount);
        ReceiptEntry r = receipt();
        r.rate = *RateOf(rate);
        r.quantity = *QuantityOf(quantity);
        if (!StockAmountAllowed(m(x.amount))) {
            // The boxes' largest: more than a ledger line takes.
            QCOMPARE(SaveReceipt(r, n, Clerk).refusal, StockRefusal::AmountTooLarge);
            --n;
            continue;
        }
        QCOMPARE(SaveReceipt(r, n, Clerk).refusal, StockRefusal::None);
        QCOMPARE(ReceiptNumbered(n)->amount.toPlainString(), amount);

        IssueEntry e = issue();
        e.rate = *RateOf(rate);
        e.quantity = *QuantityOf(quantity);
        QCOMPARE(SaveIssue(e, n, Clerk).refusal, StockRefusal::None);
        QCOMPARE(IssueNumbered(n)->amount.toPlainString(), amount);
        const QString credit = amount == QLatin1String("0") ? QStringLiteral(" DR ") : QStringLiteral(" CR ");
        QCOMPARE(linesOf(n), (QStringList{Vehicle + QStringLiteral(" DR ") + amount + QStringLiteral(" ASLAM"),
                                          Expense + credit + amount + QStringLiteral(" ASLAM")}));
        const QString narration = QStringLiteral("BRAKE PAD LEA-1234 QTY %1 X %2 FRONT WHEELS")
                                      .arg(QuantityOf(quantity).value()).arg(QString::fromLatin1(x.shown));
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance WHERE PartyDesc = ? AND VoucherNo = ?"),
                             {narration, n}).toInt(), 2);
    }
    QCOMPARE(ledgerSum(), Money());
}

void TstStock::issueIsOneRowAndTwoBalancingLines()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    IssueEntry e = issue();
    e.remarks.clear();   // the narration then ends in a blank
    const StockWrite w = SaveIssue(e, 1, Clerk);
    QCOMPARE(w.refusal, StockRefusal::None);
    QCOMPARE(w.number, qint64(1));
    QVERIFY(!w.renumbered);
    QCOMPARE(w.ledgerLines, 2);

    const IssueLine stored = *IssueNumbered(1);
    QCOMPARE(stored.billNo, QStringLiteral("B-7"));
    QCOMPARE(stored.date, Day);
    QCOMPARE(stored.itemCode, QStringLiteral("101"));
    QCOMPARE(stored.quantity, qint64(2));
    QCOMPARE(stored.rate, m("250.5"));
    QCOMPARE(stored.amount, m("501"));
    QCOMPARE(stored.partyName, VehicleName);
    QCOMPARE(stored.userName, QStringLiteral("CLERK"));
    QCOMPARE(stored.entryDate, QDate(2026, 3, 20));

    const Rows rows = db().rows(QStringLiteral("SELECT RecordNo, VoucherType, VoucherNo, InvoiceNo, VDate, PartyCode, "
                                               "PartyName, PartyDR, PartyCR, PartyBalance, PartyDesc, CareOf, UserName, "
                                               "EntryDate FROM tblPartyBalance ORDER BY SrNo"));
    QCOMPARE(rows.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QSqlRecord& r = rows[i];
        QCOMPARE(r.value(0).toLongLong(), qint64(1));
        QCOMPARE(r.value(1).toString(), QStringLiteral("SI"));
        QCOMPARE(r.value(2).toLongLong(), qint64(1));
        QCOMPARE(r.value(3).toString(), QStringLiteral("B-7"));
        QCOMPARE(Dates::fromDb(r.value(4)), Day);
        QCOMPARE(r.value(10).toString(), QStringLiteral("BRAKE PAD LEA-1234 QTY 2 X 250.5 "));
        QCOMPARE(r.value(11).toString(), QStringLiteral("ASLAM"));
        QCOMPARE(r.value(12).toString(), QStringLiteral("CLERK"));
        QCOMPARE(Dates::fromDb(r.value(13)), QDate(2026, 3, 20));
    }
    QCOMPARE(rows[0].value(5).toString(), Vehicle);
    QCOMPARE(rows[0].value(6).toString(), VehicleName);
    QCOMPARE(Money::fromDb(rows[0].value(9)), m("501"));
    QCOMPARE(rows[1].value(5).toString(), Expense);
    QCOMPARE(rows[1].value(6).toString(), QStringLiteral("STOCK EXPENSE ACCOUNT"));
    QCOMPARE(Money::fromDb(rows[1].value(9)), m("-501"));
    QCOMPARE(ledgerSum(), Money());
}

void TstStock::issueRefusalsWriteNothing()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    struct Case {
        const char* name;
        std::function<void(IssueEntry&)> change;
        StockRefusal refusal;
    };
    const QList<Case> cases{
        {"no account", [](IssueEntry& e) { e.partyCode = QStringLiteral("__-__-___"); }, StockRefusal::AccountMissing},
        {"empty account", [](IssueEntry& e) { e.partyCode.clear(); }, StockRefusal::AccountMissing},
        {"unknown account", [](IssueEntry& e) { e.partyCode = QStringLiteral("21-11-999"); }, StockRefusal::AccountMissing},
        {"no item", [](IssueEntry& e) { e.itemCode.clear(); }, StockRefusal::ItemMissing},
        {"unknown item", [](IssueEntry& e) { e.itemCode = QStringLiteral("555"); }, StockRefusal::ItemMissing},
        {"no date", [](IssueEntry& e) { e.date = QDate(); }, StockRefusal::DateMissing},
        // The account is checked first.
        {"neither", [](IssueEntry& e) { e.partyCode.clear(); e.itemCode.clear(); }, StockRefusal::AccountMissing},
    };
    for (const Case& c : cases) {
        IssueEntry e = issue();
        c.change(e);
        QVERIFY2(SaveIssue(e, 1, Clerk).refusal == c.refusal, c.name);
    }
    QCOMPARE(count("tblStockIssue"), 0);
    QCOMPARE(count("tblPartyBalance"), 0);
    // Zero quantity and zero rate are issues like any other.
    QCOMPARE(SaveIssue(issue("0", 5), 1, Clerk).refusal, StockRefusal::None);
    QCOMPARE(SaveIssue(issue("12", 0), 2, Clerk).refusal, StockRefusal::None);
    QCOMPARE(linesOf(2), (QStringList{Vehicle + QStringLiteral(" DR 0 ASLAM"), Expense + QStringLiteral(" DR 0 ASLAM")}));
}

void TstStock::failureAtTheSecondLineLeavesNothing()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    QCOMPARE(SaveIssue(issue(), 1, Clerk).refusal, StockRefusal::None);
    const std::optional<IssueLine> picked = IssueNumbered(1);
    refuseExpenseLines();

    // A new issue: its row and its debit line went in before the credit line failed.
    QVERIFY_THROWS_EXCEPTION(DbError, SaveIssue(issue("10", 1), 2, Clerk));
    QCOMPARE(count("tblStockIssue"), 1);
    QCOMPARE(count("tblPartyBalance"), 2);
    // A change: the row was rewritten and the old lines removed first.
    IssueEntry changed = issue("300", 3);
    QVERIFY_THROWS_EXCEPTION(DbError, ModifyIssue(picked, changed, Clerk));
    QCOMPARE(*IssueNumbered(1), *picked);
    QCOMPARE(linesOf(1), (QStringList{Vehicle + QStringLiteral(" DR 501 ASLAM"), Expense + QStringLiteral(" CR 501 ASLAM")}));
    QCOMPARE(ledgerSum(), Money());
    QCOMPARE(db().transactionDepth(), 0);
}

void TstStock::modifyKeepsTheLedgerBalanced()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    // An issue before the others, which no change may touch.
    QCOMPARE(SaveIssue(issue("5", 1), 1, Clerk).refusal, StockRefusal::None);
    const QString bus = QStringLiteral("21-11-002");
    const QStringList cases{"account", "date", "amount", "issuer", "stock expense as the vehicle account",
                            "renamed account"};
    qint64 n = 1;
    for (const QString& what : cases) {
        ++n;
        IssueEntry e = issue();
        if (what.startsWith(QLatin1String("stock expense"))) {
            e.partyCode = Expense;
            e.partyName = QStringLiteral("STOCK EXPENSE ACCOUNT");
        } else if (what == QLatin1String("renamed account")) {
            e.partyCode = bus;
            e.partyName = QStringLiteral("BUS LES-77");
        }
        QCOMPARE(SaveIssue(e, n, Clerk).refusal, StockRefusal::None);
        const std::optional<IssueLine> picked = IssueNumbered(n);

        Money amount = m("501");
        if (what == QLatin1String("account")) {
            e.partyCode = bus;
            e.partyName = QStringLiteral("BUS LES-77");
        } else if (what == QLatin1String("date")) {
            e.date = QDate(2026, 2, 1);
        } else if (what == QLatin1String("amount") || what.startsWith(QLatin1String("stock expense"))) {
            e.rate = m("0.1");
            e.quantity = 5;
            amount = m("1");
        } else if (what == QLatin1String("issuer")) {
            e.issuedBy = QStringLiteral("NADEEM");
        } else if (what == QLatin1String("renamed account")) {
            // The account modification renames the account and its postings,
            // not the copy in the issue.
            db().exec(QStringLiteral("UPDATE tblPartyInfo SET PartyName = 'BUS LES-77 (SOLD)' WHERE PartyCode = ?"), {bus});
            db().exec(QStringLiteral("UPDATE tblPartyBalance SET PartyName = 'BUS LES-77 (SOLD)' WHERE PartyCode = ?"), {bus});
            QCOMPARE(IssueNumbered(n)->partyName, QStringLiteral("BUS LES-77"));
            e.partyName = QStringLiteral("BUS LES-77 (SOLD)");
            e.quantity = 4;
            amount = m("1002");
        }
        const StockWrite w = ModifyIssue(picked, e, Clerk);
        QVERIFY2(w.refusal == StockRefusal::None, qPrintable(what));
        QCOMPARE(w.number, n);
        QCOMPARE(w.ledgerLines, 2);

        // One debit on the account, one credit on the stock expense account,
        // both of the new amount and date; the issuer the lines were saved
        // with stays theirs.
        const QString a = amount.toPlainString();
        QVERIFY2(linesOf(n) == (QStringList{e.partyCode + QStringLiteral(" DR ") + a + QStringLiteral(" ASLAM"),
                                            Expense + QStringLiteral(" CR ") + a + QStringLiteral(" ASLAM")}),
                 qPrintable(what + QStringLiteral(": ") + linesOf(n).join(QStringLiteral(", "))));
        const IssueLine now = *IssueNumbered(n);
        QCOMPARE(now.amount, amount);
        QCOMPARE(now.issuedBy, e.issuedBy);
        QCOMPARE(now.partyName, e.partyName);
        QCOMPARE(Dates::fromDb(db().scalar(QStringLiteral("SELECT MIN(VDate) FROM tblPartyBalance WHERE VoucherNo = ?"), {n})),
                 e.date);
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance WHERE VoucherNo = ? AND PartyName = ?"),
                             {n, e.partyName}).toInt(),
                 what.startsWith(QLatin1String("stock expense")) ? 2 : 1);
    }
    QCOMPARE(linesOf(1), (QStringList{Vehicle + QStringLiteral(" DR 5 ASLAM"), Expense + QStringLiteral(" CR 5 ASLAM")}));
    QCOMPARE(ledgerSum(), Money());
}

void TstStock::deleteRemovesTheRowAndItsLines()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    QCOMPARE(SaveIssue(issue(), 1, Clerk).refusal, StockRefusal::None);
    QCOMPARE(SaveIssue(issue("7", 1), 2, Clerk).refusal, StockRefusal::None);
    // The vehicle account renamed since: the lines are found by type and number.
    db().exec(QStringLiteral("UPDATE tblPartyInfo SET PartyName = 'RENAMED' WHERE PartyCode = ?"), {Vehicle});
    const StockWrite w = DeleteIssue(IssueNumbered(1));
    QCOMPARE(w.refusal, StockRefusal::None);
    QCOMPARE(w.ledgerLines, 2);
    QVERIFY(!IssueNumbered(1));
    QCOMPARE(linesOf(1), QStringList());
    QCOMPARE(count("tblPartyBalance"), 2);
    QCOMPARE(ledgerSum(), Money());
    // The next number is still above every number used.
    QCOMPARE(NextIssueNo(), qint64(3));
}

void TstStock::closedYearIssueIsChargedOnlyInTheOpenYear()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    QCOMPARE(SaveIssue(issue(), 1, Clerk).refusal, StockRefusal::None);          // 501
    QCOMPARE(SaveIssue(issue("100", 1), 2, Clerk).refusal, StockRefusal::None);  // 100
    QCOMPARE(SaveIssue(issue("7", 1), 3, Clerk).refusal, StockRefusal::None);    // 7
    // The end of the year carries the postings into the opening balances
    // and keeps the issues.
    const QDate closing(2026, 3, 31);
    QCOMPARE(int(EndOfYear::CloseYear(closing, QStringLiteral("ADMIN"), QDate(2026, 4, 1)).refusal),
             int(EndOfYear::Result::Refusal::None));
    QCOMPARE(count("tblStockIssue"), 3);
    QCOMPARE(linesOf(1), QStringList());
    QCOMPARE(AccountBalance(Vehicle).total, m("608"));

    // Changed and kept on or before the closing date: nothing is posted into
    // the closed year.
    IssueEntry e = issue("300", 1);
    e.date = closing;
    StockWrite w = ModifyIssue(IssueNumbered(1), e, Clerk);
    QCOMPARE(w.refusal, StockRefusal::None);
    QCOMPARE(w.ledgerLines, 0);
    QCOMPARE(IssueNumbered(1)->amount, m("300"));
    QCOMPARE(linesOf(1), QStringList());

    // Moved after the closing date: charged in the open year at its new
    // amount and date, by the issuer now named, as a new issue is.
    e = issue("300", 2);
    e.date = closing.addDays(1);
    e.issuedBy = QStringLiteral("NADEEM");
    w = ModifyIssue(IssueNumbered(2), e, Clerk);
    QCOMPARE(w.refusal, StockRefusal::None);
    QCOMPARE(w.ledgerLines, 2);
    QCOMPARE(linesOf(2), (QStringList{Vehicle + QStringLiteral(" DR 600 NADEEM"), Expense + QStringLiteral(" CR 600 NADEEM")}));
    QCOMPARE(Dates::fromDb(db().scalar(QStringLiteral("SELECT MIN(VDate) FROM tblPartyBalance WHERE VoucherType = 'SI'"))),
             closing.addDays(1));
    QCOMPARE(AccountBalance(Vehicle, closing.addDays(1)).total, m("608"));
    QCOMPARE(AccountBalance(Vehicle).total, m("1208"));
    QCOMPARE(ledgerSum(), Money());

    // A closed issue removed leaves the closed year as it is.
    w = DeleteIssue(IssueNumbered(3));
    QCOMPARE(w.refusal, StockRefusal::None);
    QCOMPARE(w.ledgerLines, 0);
    QCOMPARE(count("tblStockIssue"), 2);
    QCOMPARE(AccountBalance(Vehicle).total, m("1208"));
}

void TstStock::issueChangedDuringTheEndOfTheYear()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    QCOMPARE(SaveIssue(issue(), 1, Clerk).refusal, StockRefusal::None);   // 501 on 14/03/2026
    const std::optional<IssueLine> picked = IssueNumbered(1);
    TestSupport::LockWaits waits(tmp);
    // Midway through END YEAR PROCESSING to 31/03/2026 another workstation
    // changes the issue to 300, still in March: it waits for the run, then
    // finds the lines folded into the opening balances and posts nothing
    // into the closed year, where 300 would charge the vehicle twice.
    const QDate closing(2026, 3, 31);
    std::optional<StockWrite> outcome;
    QString error;
    std::thread second;
    bool waited = false;
    const EndOfYear::Result r = EndOfYear::CloseYear(closing, QStringLiteral("ADMIN"), QDate(2026, 4, 1), [&](int done, int) {
        if (done != 2)
            return;
        second = std::thread([&] {
            DbConnection conn(QStringLiteral("second"));
            if (!tmp.open(conn, &error))
                return;
            waits.watch(conn);
            try {
                IssueEntry e = issue("300", 1);
                e.date = QDate(2026, 3, 20);
                outcome = ModifyIssue(picked, e, Clerk, conn);
            } catch (const DbError& e) {
                error = e.message();
            }
        });
        waited = QTest::qWaitFor([&] { return waits.someoneWaits(); }, 10000);
    });
    second.join();
    QVERIFY(waited);
    QCOMPARE(int(r.refusal), int(EndOfYear::Result::Refusal::None));
    QCOMPARE(error, QString());
    QVERIFY(outcome);
    QCOMPARE(outcome->refusal, StockRefusal::None);
    QCOMPARE(outcome->ledgerLines, 0);
    QCOMPARE(IssueNumbered(1)->amount, m("300"));
    QCOMPARE(linesOf(1), QStringList());
    QCOMPARE(AccountBalance(Vehicle).total, m("501"));
    QCOMPARE(ledgerSum(), Money());
}

void TstStock::amountsBeyondALedgerLineAreRefused()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    QCOMPARE(SaveReceipt(receipt(), 1, Clerk).refusal, StockRefusal::None);
    QCOMPARE(SaveIssue(issue(), 1, Clerk).refusal, StockRefusal::None);
    const std::optional<Receipt> receiptPick = ReceiptNumbered(1);
    const std::optional<IssueLine> issuePick = IssueNumbered(1);
    struct Case {
        const char* name;
        const char* rate;
        qint64 quantity;
        bool stored;
    };
    const Case cases[] = {
        // 99,999,999,950 and 100,000,000,000 either side of the largest ledger line.
        {"below the largest ledger line", "50", 1999999999, true},
        {"above it", "50", 2000000000, false},
        {"the boxes' largest", "9999999", 9999999, false},
        // A product beyond the 64-bit range of an amount is no amount at all,
        // never one wrapped round or taken as 0.
        {"past the range of an amount", "900000000000000", 2147483647, false},
    };
    for (const Case& c : cases) {
        const QString before = storeDump();
        ReceiptEntry r = receipt();
        r.rate = m(c.rate);
        r.quantity = c.quantity;
        IssueEntry e = issue();
        e.rate = r.rate;
        e.quantity = c.quantity;
        const StockRefusal expected = c.stored ? StockRefusal::None : StockRefusal::AmountTooLarge;
        QVERIFY2(SaveReceipt(r, NextReceiptNo(), Clerk).refusal == expected, c.name);
        QVERIFY2(SaveIssue(e, NextIssueNo(), Clerk).refusal == expected, c.name);
        QVERIFY2(ModifyReceipt(ReceiptNumbered(1), r, Clerk).refusal == expected, c.name);
        QVERIFY2(ModifyIssue(IssueNumbered(1), e, Clerk).refusal == expected, c.name);
        if (!c.stored)
            QVERIFY2(storeDump() == before, c.name);
    }
    QCOMPARE(IssueNumbered(2)->amount, m("99999999950"));
    QCOMPARE(linesOf(2), (QStringList{Vehicle + QStringLiteral(" DR 99999999950 ASLAM"),
                                      Expense + QStringLiteral(" CR 99999999950 ASLAM")}));
    QCOMPARE(ReceiptNumbered(2)->amount, m("99999999950"));
    QCOMPARE(count("tblStockIssue"), 2);
    QCOMPARE(count("tblStock"), 2);
    QCOMPARE(StockRefusalText(StockRefusal::AmountTooLarge),
             QStringLiteral("Amount is too large, please enter a smaller quantity or rate"));
    // The writer of the issue's ledger lines refuses what a voucher line's refuses.
    PostingLine line;
    line.partyCode = Vehicle;
    line.partyName = VehicleName;
    line.amount = Money::fromRaw(Postings::LargestAmount.raw() + 1);
    QVERIFY_THROWS_EXCEPTION(PostingRefused, InsertRecordedLine({QStringLiteral("SI"), 9, Day}, line, 9, QString(), Clerk));
    QCOMPARE(linesOf(9), QStringList());
    QCOMPARE(ledgerSum(), Money());
}

void TstStock::voucherRulesLeaveAnIssuesLinesToTheIssue()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    // The year open, so only the type stands in the way.
    db().exec(QStringLiteral("INSERT INTO tblClosingDate (ClosingDate) VALUES (?)"), {Dates::toDb(QDate(2025, 12, 31))});
    QCOMPARE(SaveIssue(issue(), 1, Clerk).refusal, StockRefusal::None);
    const VoucherKey key{QStringLiteral("SI"), 1, Day};
    const QString before = storeDump();
    const QString message =
        QStringLiteral("This voucher belongs to a stock issue, please modify or delete it through MODIFY STOCK ISSUE.");

    // MODIFY VOUCHER shows it, but neither saves nor deletes it.
    WorkTable table(db(), QStringLiteral("test-session"));
    const std::optional<Vouchers::Loaded> loaded = Vouchers::LoadForModify(table, key);
    QVERIFY(loaded);
    QCOMPARE(loaded->lines, 2);
    Vouchers::SaveRequest request;
    request.header = key;
    request.stored = loaded;
    Vouchers::SaveResult result = Vouchers::SaveVoucher(table, request, Clerk);
    QCOMPARE(Vouchers::RefusalText(result.refusal), message);
    // Nor as a journal voucher, nor another voucher as one.
    request.header.type = QStringLiteral("JV");
    QCOMPARE(Vouchers::RefusalText(Vouchers::SaveVoucher(table, request, Clerk).refusal), message);
    request.stored.reset();
    request.header = {QStringLiteral("SI"), 5, Day};
    QCOMPARE(Vouchers::RefusalText(Vouchers::SaveVoucher(table, request, Clerk).refusal), message);
    QCOMPARE(Vouchers::RefusalText(Vouchers::DeleteVoucher(*loaded).refusal), message);
    table.clear();
    QCOMPARE(storeDump(), before);
}

void TstStock::writesActOnThePickAsPicked()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    QCOMPARE(SaveIssue(issue(), 1, Clerk).refusal, StockRefusal::None);
    QCOMPARE(SaveReceipt(receipt(), 1, Clerk).refusal, StockRefusal::None);
    const std::optional<IssueLine> issuePick = IssueNumbered(1);
    const std::optional<Receipt> receiptPick = ReceiptNumbered(1);

    // Nothing picked: nothing changes.
    QCOMPARE(ModifyIssue(std::nullopt, issue("1", 1), Clerk).refusal, StockRefusal::NothingPicked);
    QCOMPARE(DeleteIssue(std::nullopt).refusal, StockRefusal::NothingPicked);
    QCOMPARE(ModifyReceipt(std::nullopt, receipt(), Clerk).refusal, StockRefusal::NothingPicked);
    QCOMPARE(DeleteReceipt(std::nullopt).refusal, StockRefusal::NothingPicked);

    // Changed on another workstation since the pick: refused, as stored.
    QCOMPARE(ModifyIssue(issuePick, issue("300", 1), Clerk).refusal, StockRefusal::None);
    const IssueLine changed = *IssueNumbered(1);
    QCOMPARE(ModifyIssue(issuePick, issue("1", 1), Clerk).refusal, StockRefusal::ChangedElsewhere);
    QCOMPARE(DeleteIssue(issuePick).refusal, StockRefusal::ChangedElsewhere);
    QCOMPARE(*IssueNumbered(1), changed);
    QCOMPARE(linesOf(1).size(), 2);
    QCOMPARE(ModifyReceipt(receiptPick, receipt("1", 1), Clerk).refusal, StockRefusal::None);
    QCOMPARE(ModifyReceipt(receiptPick, receipt("2", 1), Clerk).refusal, StockRefusal::ChangedElsewhere);
    QCOMPARE(ReceiptNumbered(1)->rate, m("1"));

    // Gone: refused, nothing written.
    QCOMPARE(DeleteIssue(IssueNumbered(1)).refusal, StockRefusal::None);
    QCOMPARE(ModifyIssue(changed, issue(), Clerk).refusal, StockRefusal::Gone);
    QCOMPARE(DeleteIssue(changed).refusal, StockRefusal::Gone);
    QCOMPARE(count("tblStockIssue"), 0);
    QCOMPARE(count("tblPartyBalance"), 0);
    const std::optional<Receipt> current = ReceiptNumbered(1);
    QCOMPARE(DeleteReceipt(current).refusal, StockRefusal::None);
    QCOMPARE(DeleteReceipt(current).refusal, StockRefusal::Gone);
    QCOMPARE(ModifyReceipt(current, receipt(), Clerk).refusal, StockRefusal::Gone);
    QCOMPARE(count("tblStock"), 0);
}

void TstStock::numbersAreSettledAtTheSave()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    QCOMPARE(NextIssueNo(), qint64(1));
    QCOMPARE(NextReceiptNo(), qint64(1));
    // The number shown is the next free one: saved under it.
    StockWrite w = SaveIssue(issue(), 1, Clerk);
    QCOMPARE(w.number, qint64(1));
    QVERIFY(!w.renumbered);
    QCOMPARE(SavedText(StockText::IssueSaved, w, QStringLiteral("1")), QStringLiteral("Stock has been issued successfully."));
    // The box still shows 1 (typed over, left by a pick, or saved meanwhile
    // elsewhere): saved under the next free number, and the message names it.
    w = SaveIssue(issue(), 1, Clerk);
    QCOMPARE(w.number, qint64(2));
    QVERIFY(w.renumbered);
    QCOMPARE(SavedText(StockText::IssueSaved, w, QStringLiteral("1")),
             QStringLiteral("Stock has been issued successfully.\n"
                            "Voucher # 1 was already taken, so this line is saved as voucher # 2."));
    // A number typed beyond the next free one does not leave a gap.
    w = SaveIssue(issue(), 40, Clerk);
    QCOMPARE(w.number, qint64(3));
    QCOMPARE(SavedText(StockText::IssueSaved, w, QString()),
             QStringLiteral("Stock has been issued successfully.\nThis line is saved as voucher # 3."));
    QCOMPARE(linesOf(2).size(), 2);
    QCOMPARE(linesOf(3).size(), 2);

    QCOMPARE(SaveReceipt(receipt(), 1, Clerk).number, qint64(1));
    w = SaveReceipt(receipt(), 1, Clerk);
    QCOMPARE(w.number, qint64(2));
    QVERIFY(w.renumbered);
    QCOMPARE(NextReceiptNo(), qint64(3));
    QCOMPARE(NextIssueNo(), qint64(4));
}

void TstStock::receiptsCheckItemAndDate()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    ReceiptEntry e = receipt();
    e.itemCode.clear();
    QCOMPARE(SaveReceipt(e, 1, Clerk).refusal, StockRefusal::ItemMissing);
    e = receipt();
    e.date = QDate();
    QCOMPARE(SaveReceipt(e, 1, Clerk).refusal, StockRefusal::DateMissing);
    QCOMPARE(SaveReceipt(receipt(), 1, Clerk).refusal, StockRefusal::None);
    // A change runs the same checks.
    const std::optional<Receipt> picked = ReceiptNumbered(1);
    e = receipt();
    e.itemCode = QStringLiteral("999");
    QCOMPARE(ModifyReceipt(picked, e, Clerk).refusal, StockRefusal::ItemMissing);
    e = receipt();
    e.date = QDate();
    QCOMPARE(ModifyReceipt(picked, e, Clerk).refusal, StockRefusal::DateMissing);
    QCOMPARE(*ReceiptNumbered(1), *picked);
    // A date on or before any closing date is stored: receipts have no such check.
    db().exec(QStringLiteral("INSERT INTO tblClosingDate (ClosingDate) VALUES (?)"), {Dates::toDb(QDate(2026, 12, 31))});
    e = receipt("2.5", 3);
    e.itemCode = QStringLiteral("9");
    QCOMPARE(ModifyReceipt(picked, e, Clerk).refusal, StockRefusal::None);
    const Receipt now = *ReceiptNumbered(1);
    QCOMPARE(now.itemCode, QStringLiteral("9"));
    QCOMPARE(now.amount, m("8"));
    QCOMPARE(count("tblPartyBalance"), 0);
}

void TstStock::parallelSavesNeverShareANumber()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    constexpr int Workers = 4;
    constexpr int Rounds = 10;
    std::vector<QList<qint64>> issued(Workers), received(Workers);
    std::vector<qint64> shownIssue(Workers), shownReceipt(Workers);
    const QStringList allErrors = TestSupport::RunWorkstations(
        tmp, QStringLiteral("store"), Workers, Rounds,
        [&](TestSupport::Workstation& ws) {
            // Every workstation shows the same next number, then all save at once.
            shownIssue[ws.number] = shownReceipt[ws.number] = 0;
            shownIssue[ws.number] = NextIssueNo(ws.conn);
            shownReceipt[ws.number] = NextReceiptNo(ws.conn);
        },
        [&](TestSupport::Workstation& ws) {
            const int w = ws.number;
            const StockWrite i = SaveIssue(issue("10", w + 1), shownIssue[w], Clerk, ws.conn);
            if (i.refusal != StockRefusal::None)
                ws.errors << StockRefusalText(i.refusal);
            issued[w] << i.number;
            const StockWrite s = SaveReceipt(receipt("10", w + 1), shownReceipt[w], Clerk, ws.conn);
            received[w] << s.number;
        });
    QSet<qint64> issueNumbers, receiptNumbers;
    int saves = 0;
    for (int w = 0; w < Workers; ++w) {
        for (qint64 n : issued[w])
            issueNumbers.insert(n);
        for (qint64 n : received[w])
            receiptNumbers.insert(n);
        saves += int(issued[w].size());
    }
    QCOMPARE(allErrors, QStringList());
    QCOMPARE(saves, Workers * Rounds);
    QCOMPARE(issueNumbers.size(), Workers * Rounds);
    QCOMPARE(receiptNumbers.size(), Workers * Rounds);
    QCOMPARE(*std::max_element(issueNumbers.begin(), issueNumbers.end()), qint64(Workers * Rounds));
    // Each issue holds its own two lines, and the ledger balances.
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance")).toInt(), 2 * Workers * Rounds);
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(DISTINCT VoucherNo) FROM tblPartyBalance")).toInt(), Workers * Rounds);
    QCOMPARE(ledgerSum(), Money());
}

void TstStock::itemChecksInTheirOrder()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    struct Case {
        const char* name;
        const char* code;
        const char* itemName;
        ItemCheck check;
    };
    const Case cases[] = {
        {"code missing before the name", "", "", ItemCheck::CodeMissing},
        {"code of blanks", "   ", "NEW", ItemCheck::CodeMissing},
        {"name missing", "200", "  ", ItemCheck::NameMissing},
        {"code taken", "102", "NEW NAME", ItemCheck::CodeTaken},
        {"code taken, blanks around", " 102 ", "NEW NAME", ItemCheck::CodeTaken},
        {"name taken", "200", "OIL FILTER", ItemCheck::NameTaken},
        {"name in other case", "200", "oil Filter", ItemCheck::NameTaken},
        {"name with blanks around", "200", "  OIL FILTER ", ItemCheck::NameTaken},
        // The first item in code order that has either decides, its code first.
        {"an earlier item has the name", "102", "BRAKE PAD", ItemCheck::NameTaken},
        {"the same item has both", "101", "BRAKE PAD", ItemCheck::CodeTaken},
        {"a longer name", "200", "OIL FILTERS", ItemCheck::Ok},
    };
    for (const Case& c : cases)
        QVERIFY2(CheckNewItem(QString::fromLatin1(c.code), QString::fromLatin1(c.itemName)) == c.check, c.name);

    // What the checks refuse, the database refuses too (two workstations
    // checked at once): a name in other case or with blanks, a code.
    QVERIFY_THROWS_EXCEPTION(DbError, AddItem({QStringLiteral("300"), QStringLiteral(" oil filter "), QString(), QString()}));
    QVERIFY_THROWS_EXCEPTION(DbError, AddItem({QStringLiteral(" 102"), QStringLiteral("ANOTHER"), QString(), QString()}));
    // A new item is stored trimmed and found in any case.
    AddItem({QStringLiteral(" 200 "), QStringLiteral(" Fan Belt "), QStringLiteral("PCS"), QString()});
    QCOMPARE(ItemNamed(QStringLiteral("FAN BELT"))->code, QStringLiteral("200"));
    QCOMPARE(ItemWithCode(QStringLiteral("200"))->name, QStringLiteral("Fan Belt"));
    QCOMPARE(CheckNewItem(QStringLiteral("201"), QStringLiteral("fan belt")), ItemCheck::NameTaken);
}

void TstStock::itemChangesAndTheUniqueName()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    // The hint: the greatest code in text order.
    QCOMPARE(LastItemCode(), QStringLiteral("9"));
    AddItem({QStringLiteral("10"), QStringLiteral("GEAR OIL"), QString(), QString()});
    QCOMPARE(LastItemCode(), QStringLiteral("9"));

    const std::optional<Item> pad = ItemWithCode(QStringLiteral("101"));
    Item changed = *pad;
    changed.name = QStringLiteral(" ");
    QCOMPARE(ModifyItem(pad, changed), ItemWrite::NameMissing);
    changed.name = QStringLiteral("oil filter");
    QCOMPARE(ModifyItem(pad, changed), ItemWrite::NameTaken);
    QCOMPARE(ModifyItem(std::nullopt, changed), ItemWrite::NothingPicked);
    // Its own name in another case, with a new unit.
    changed.name = QStringLiteral(" Brake Pad ");
    changed.unitType = QStringLiteral("SET");
    QCOMPARE(ModifyItem(pad, changed), ItemWrite::Done);
    QCOMPARE(*ItemWithCode(QStringLiteral("101")),
             (Item{QStringLiteral("101"), QStringLiteral("Brake Pad"), QStringLiteral("SET"), QStringLiteral("TRUCK")}));
    // The pick is now out of date.
    QCOMPARE(ModifyItem(pad, changed), ItemWrite::ChangedElsewhere);
    Item ghost{QStringLiteral("777"), QStringLiteral("GHOST"), QString(), QString()};
    QCOMPARE(ModifyItem(ghost, ghost), ItemWrite::Gone);
    QCOMPARE(UnitTypes(), (QStringList{"LTR", "PCS", "SET"}));
    QCOMPARE(ItemVehicleTypes(), (QStringList{"ALL", "BUS", "TRUCK"}));
    QCOMPARE(ItemNames(), (QStringList{"Brake Pad", "ENGINE OIL", "GEAR OIL", "OIL FILTER"}));
}

void TstStock::itemNamesWithApostrophes()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    // The stock windows' item box takes any text, pasted apostrophes included.
    AddItem({QStringLiteral("300"), QStringLiteral("O'RING 12MM"), QStringLiteral("PCS"), QString()});
    QCOMPARE(CheckNewItem(QStringLiteral("301"), QStringLiteral("o'ring 12mm")), ItemCheck::NameTaken);
    const std::optional<Item> ring = ItemNamed(QStringLiteral("o'ring 12mm"));
    QVERIFY(ring);
    ReceiptEntry r = receipt();
    r.itemCode = ring->code;
    r.partyName = QStringLiteral("O'BRIEN MOTORS");
    QCOMPARE(SaveReceipt(r, 1, Clerk).refusal, StockRefusal::None);
    IssueEntry e = issue();
    e.itemCode = ring->code;
    e.itemName = ring->name;
    e.remarks = QStringLiteral("DRIVER'S SIDE");
    QCOMPARE(SaveIssue(e, 1, Clerk).refusal, StockRefusal::None);
    QCOMPARE(StockPartyNames(), QStringList{"O'BRIEN MOTORS"});
    QCOMPARE(db().scalar(QStringLiteral("SELECT PartyDesc FROM tblPartyBalance WHERE PartyCode = ?"), {Vehicle}).toString(),
             QStringLiteral("O'RING 12MM LEA-1234 QTY 2 X 250.5 DRIVER'S SIDE"));
    QCOMPARE(ReceiptBillLines(QStringLiteral("inv-55")).size(), 1);
}

void TstStock::proposedRateIsTheLatestReceipts()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    QVERIFY(!ProposedRate(QStringLiteral("101")));
    QCOMPARE(SaveReceipt(receipt("240"), 1, Clerk).refusal, StockRefusal::None);
    QCOMPARE(ProposedRate(QStringLiteral("101")), std::optional<Money>(m("240")));
    // Dated earlier but received later: the latest receipt is the one entered last.
    ReceiptEntry older = receipt("255.75");
    older.date = QDate(2026, 1, 2);
    QCOMPARE(SaveReceipt(older, 2, Clerk).refusal, StockRefusal::None);
    QCOMPARE(SaveReceipt(receipt("99"), 3, Clerk).refusal, StockRefusal::None);
    QCOMPARE(DeleteReceipt(ReceiptNumbered(3)).refusal, StockRefusal::None);
    QCOMPARE(ProposedRate(QStringLiteral("101")), std::optional<Money>(m("255.75")));
    QVERIFY(!ProposedRate(QStringLiteral("102")));
}

QTEST_MAIN(TstStock)
#include "tst_stock.moc"
