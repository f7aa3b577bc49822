// The ledger's monthly totals (tblPartyTotals) against the postings, on
// both engines, after each kind of write the program makes: a voucher
// saved, modified (its date moved to another month) and deleted; opening
// rows written and changed; service entries and stock issues written,
// changed and removed; an account's code changed; the end of a year; data
// removed after a date; a write rolled back; the whole ledger emptied. A
// balance before any day and the sums of any period, read from the totals,
// are the plain sums of the postings. On PostgreSQL, workstations writing
// at once in opposite account orders all get through, and the totals stay
// exact.

#include "admin/EndOfYear.h"
#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "services/ServiceEntries.h"
#include "stock/Issues.h"
#include "stock/Items.h"
#include "support/TestSupport.h"
#include "support/TotalsCheck.h"
#include "vouchers/Postings.h"
#include "vouchers/Vouchers.h"
#include "vouchers/WorkTable.h"

#include <QTest>
#include <array>
#include <barrier>
#include <map>
#include <set>
#include <thread>

namespace {

// The user and entry date of the rows these tests write.
const Stamp Admin{QStringLiteral("ADMIN"), QDate(2026, 3, 14)};

using TotalsCheck::ByMonth;
using TotalsCheck::describe;
using TotalsCheck::fromPostings;
using TotalsCheck::keyOf;
using TotalsCheck::totals;

// Every account's balance as AccountBalance reads it, against a plain sum
// of its postings added up here: over all rows, and before each date
// given. Returns the mismatches. The accounts of the chart and those the
// totals still name are asked too, postings or none.
QString balanceMismatches(const QList<QDate>& dates)
{
    struct Posting {
        QDate date;
        qint64 balance;
    };
    std::map<QString, std::vector<Posting>> byAccount;
    for (const QSqlRecord& r : DbConnection::shared().rows(QStringLiteral(
             "SELECT PartyCode FROM tblPartyInfo UNION SELECT PartyCode FROM tblPartyTotals")))
        byAccount[r.value(0).toString().toUpper()];
    for (const QSqlRecord& r : DbConnection::shared().rows(
             QStringLiteral("SELECT PartyCode, VDate, PartyBalance FROM tblPartyBalance")))
        byAccount[r.value(0).toString().toUpper()].push_back({Dates::fromDb(r.value(1)), r.value(2).toLongLong()});
    QStringList out;
    for (const auto& [code, postings] : byAccount) {
        for (const QDate& date : QList<QDate>{QDate()} + dates) {
            qint64 sum = 0, count = 0;
            for (const Posting& p : postings) {
                if (!date.isValid() || p.date < date) {
                    sum += p.balance;
                    ++count;
                }
            }
            const LedgerBalance b = AccountBalance(code, date);
            if (b.total.raw() != sum || b.hasPostings != (count > 0))
                out << QStringLiteral("%1 before %2: read %3 (%4), summed %5 (%6 postings)")
                           .arg(code, date.isValid() ? date.toString(Qt::ISODate) : QStringLiteral("all"))
                           .arg(b.total.raw()).arg(b.hasPostings ? "postings" : "none").arg(sum).arg(count);
        }
    }
    return out.join(u'\n');
}

// The days either side of every month's first day from `from` to `to`, and the middle of each month.
QList<QDate> monthEdges(const QDate& from, const QDate& to)
{
    QList<QDate> out;
    for (QDate d(from.year(), from.month(), 1); d <= to; d = d.addMonths(1))
        out << d.addDays(-1) << d << d.addDays(1) << d.addDays(d.daysInMonth() / 2)
            << d.addDays(d.daysInMonth() / 2 + 1);
    return out;
}

// The totals against the postings, and every balance read from them.
#define COMPARE_TOTALS(when)                                                                            \
    do {                                                                                                \
        const ByMonth t_ = totals(), p_ = fromPostings();                                               \
        QVERIFY2(t_ == p_, qPrintable(QStringLiteral(when) + QStringLiteral(":\ntotals\n") + describe(t_) \
                                      + QStringLiteral("\npostings\n") + describe(p_)));                 \
        const QString b_ = balanceMismatches(monthEdges(QDate(2025, 12, 1), QDate(2026, 9, 1)));        \
        QVERIFY2(b_.isEmpty(), qPrintable(QStringLiteral(when) + QStringLiteral(": balances\n") + b_));  \
    } while (0)

Money m(const char* text)
{
    return *Money::parse(QString::fromLatin1(text));
}

PostingLine lineOf(const QString& code, const char* name, const char* amount, Side side)
{
    PostingLine l;
    l.partyCode = code;
    l.partyName = QString::fromLatin1(name);
    l.amount = m(amount);
    l.side = side;
    l.desc = QStringLiteral("LINE");
    return l;
}

void addAccount(const QString& code, const QString& name)
{
    DbConnection::shared().exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES (?, ?)"),
                                {code, name});
}

// Rows as a subsystem without a row writer of its own here writes them: one
// multi-row statement (service entries, stock issues, a year's openings).
void insertRows(const QString& type, qint64 no, const QDate& date,
                const QList<std::tuple<QString, const char*, const char*>>& lines, const QVariant& recordNo = {})
{
    QStringList marks;
    Params values;
    for (const auto& [code, dr, cr] : lines) {
        marks << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        const Money d = m(dr), c = m(cr);
        values << type << no << Dates::toDb(date) << code << (QStringLiteral("ACCOUNT ") + code) << d.toDb() << c.toDb()
               << (d - c).toDb() << (no == 0 ? Postings::OpeningDesc : QStringLiteral("ENTRY"))
               << (recordNo.isValid() ? recordNo : QVariant(QMetaType(QMetaType::LongLong)));
    }
    DbConnection::shared().exec(QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VoucherNo, VDate, PartyCode, "
                                               "PartyName, PartyDR, PartyCR, PartyBalance, PartyDesc, RecordNo) VALUES ")
                                    + marks.join(u','),
                                values);
}

const QString Airline = QStringLiteral("14-10-001");
const QString Customer = QStringLiteral("17-10-001");
const QString Rent = QStringLiteral("21-10-001");
const QString Vehicle = QStringLiteral("21-11-001");
const QString Bank = QStringLiteral("19-20-001");
const QString Income = QStringLiteral("20-10-012");

} // namespace

class TstPartyTotals : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }

    void totalsFollowEveryKindOfWrite();
    void balancesFromTotalsMatchPlainSums();
    void periodSumsFromTotalsMatchPlainSums();
    void ledgerIsKeptVisibleByAutovacuum();
private:
    void totalsFollowEveryKindOfWrite_();
private slots:
    void writersAtOnceNeitherDeadlockNorDrift();
};

void TstPartyTotals::totalsFollowEveryKindOfWrite()
{
    try { totalsFollowEveryKindOfWrite_(); } catch (const DbError& e) { QFAIL(qPrintable(e.message() + e.sql())); }
}

void TstPartyTotals::totalsFollowEveryKindOfWrite_()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    db.exec(QStringLiteral("INSERT INTO tblClosingDate (ClosingDate) VALUES (?)"), {Dates::toDb(QDate(2025, 12, 31))});
    for (const auto& [code, name] : {std::pair{Airline, "EMIRATES"}, std::pair{Customer, "O'BRIEN"},
                                     std::pair{Rent, "OFFICE RENT"}, std::pair{Vehicle, "VEHICLE LHR-101"},
                                     std::pair{Bank, "CITY BANK"}})
        addAccount(code, QString::fromLatin1(name));
    COMPARE_TOTALS("an empty ledger");
    QVERIFY(totals().empty());

    // Opening rows, and one changed (the opening balance modified).
    const qint64 opening = InsertOpeningRow(Customer, QStringLiteral("O'BRIEN"), QDate(2026, 1, 1), m("1500"), Side::DR, Admin);
    InsertOpeningRow(Bank, QStringLiteral("CITY BANK"), QDate(2026, 1, 1), m("1500"), Side::CR, Admin);
    COMPARE_TOTALS("opening rows");
    db.exec(QStringLiteral("UPDATE tblPartyBalance SET PartyDR = ?, PartyCR = 0, PartyBalance = ? WHERE SrNo = ?"),
            {m("1750.25").toDb(), m("1750.25").toDb(), opening});
    COMPARE_TOTALS("an opening balance modified");

    // A voucher saved, loaded, moved to another month with a line changed, and deleted.
    WorkTable table;
    const VoucherKey cp{VoucherTypes::CashPaid, 1, QDate(2026, 1, 31)};
    table.addLine(cp, lineOf(Rent, "OFFICE RENT", "800.50", Side::DR));
    table.addLine(cp, lineOf(Airline, "EMIRATES", "99.50", Side::DR));
    Vouchers::SaveResult saved = Vouchers::SaveVoucher(table, {cp, 1, std::nullopt}, Admin);
    QCOMPARE(saved.refusal, Vouchers::Refusal::None);
    COMPARE_TOTALS("a cash voucher saved");
    const std::optional<Vouchers::Loaded> loaded = Vouchers::LoadForModify(table, saved.saved);
    QVERIFY(loaded);
    const VoucherKey moved{VoucherTypes::CashPaid, 1, QDate(2026, 2, 2)};
    table.restampHeader(moved);
    const QList<WorkLine> lines = table.lines();
    QVERIFY(table.changeLine(lines.first().lineNo, lineOf(Rent, "OFFICE RENT", "900", Side::DR)));
    QVERIFY(table.removeLine(lines.last().lineNo));
    saved = Vouchers::SaveVoucher(table, {moved, 0, loaded}, Admin);
    QCOMPARE(saved.refusal, Vouchers::Refusal::None);
    COMPARE_TOTALS("a voucher modified into another month");
    QVERIFY(totals().count(keyOf(Airline, QDate(2026, 1, 1))) == 0);
    const std::optional<Vouchers::Loaded> reloaded = Vouchers::LoadForModify(table, moved);
    QVERIFY(reloaded);
    QCOMPARE(Vouchers::DeleteVoucher(*reloaded).refusal, Vouchers::Refusal::None);
    COMPARE_TOTALS("a voucher deleted");

    // A voucher longer than one statement's rows (its lines are written a
    // few statements for the lot), its lines kept in the order entered;
    // then modified with lines added to it and one changed.
    table.clear();
    const VoucherKey jv{VoucherTypes::Journal, 40, QDate(2026, 2, 28)};
    Money debits;
    QStringList entered;
    for (int i = 1; i <= 44; ++i) {
        const QString code = i % 2 ? Rent : Airline;
        const QByteArray amount = QByteArray::number(i) + ".25";
        table.addLine(jv, lineOf(code, i % 2 ? "OFFICE RENT" : "EMIRATES", amount.constData(), Side::DR));
        debits = debits + m(amount.constData());
        entered << code;
    }
    const auto bankCredit = [](Money amount) {
        PostingLine l = lineOf(Bank, "CITY BANK", "0", Side::CR);
        l.amount = amount;
        return l;
    };
    table.addLine(jv, bankCredit(debits));
    entered << Bank;
    QCOMPARE(Vouchers::SaveVoucher(table, {jv, 40, std::nullopt}, Admin).refusal, Vouchers::Refusal::None);
    COMPARE_TOTALS("a voucher of 45 lines saved");
    QStringList written;
    for (const RecordedLine& l : RecordedLinesOf(jv.type, jv.number))
        written << l.partyCode;
    QCOMPARE(written, entered);
    const std::optional<Vouchers::Loaded> long45 = Vouchers::LoadForModify(table, jv);
    QVERIFY(long45);
    table.addLine(jv, lineOf(Customer, "O'BRIEN", "3", Side::DR));
    table.addLine(jv, lineOf(Vehicle, "VEHICLE LHR-101", "2", Side::DR));
    qint64 bankLine = 0;
    for (const WorkLine& l : table.lines())
        if (l.partyCode == Bank)
            bankLine = l.lineNo;
    QVERIFY(table.changeLine(bankLine, bankCredit(debits + m("5"))));
    QCOMPARE(Vouchers::SaveVoucher(table, {jv, 0, long45}, Admin).refusal, Vouchers::Refusal::None);
    COMPARE_TOTALS("a voucher modified with lines added");
    QCOMPARE(RecordedLinesOf(jv.type, jv.number).size(), 47);

    // A service entry: receivable, payable and income lines, as its window
    // saves them; then moved to the next month with new amounts.
    ServiceEntry entry;
    entry.recordNo = NextRecordNumber();
    entry.voucherNo = 1;
    entry.date = QDate(2026, 3, 3);
    entry.partyCode = Customer;
    entry.agentCode = Airline;
    entry.incomeCode = Income;
    entry.service = QStringLiteral("TICKET DXB-LHR");
    entry.serviceAmount = m("1500");
    entry.agentAmount = m("1250");
    const ServiceResult service = SaveServiceEntry(entry, Admin);
    QCOMPARE(service.refusal, ServiceRefusal::None);
    COMPARE_TOTALS("a service entry");
    std::optional<LoadedEntry> stored = LoadServiceEntry(service.voucherNo, service.recordNo);
    QVERIFY(stored);
    ServiceEntry edited = stored->entry;
    edited.date = QDate(2026, 4, 1);
    edited.serviceAmount = m("3000");
    edited.agentAmount = m("2500");
    QCOMPARE(ModifyServiceEntry(*stored, edited, Admin).refusal, ServiceRefusal::None);
    COMPARE_TOTALS("a service entry modified");
    // Stock issues, through the store's own writer: the vehicle debited, the
    // stock expense credited; moved within its month, moved to another with
    // a new quantity, and one removed.
    AddItem({QStringLiteral("101"), QStringLiteral("BRAKE PAD"), QStringLiteral("PCS"), QStringLiteral("TRUCK")});
    IssueEntry issue;
    issue.billNo = QStringLiteral("B-7");
    issue.date = QDate(2026, 3, 20);
    issue.itemCode = QStringLiteral("101");
    issue.itemName = QStringLiteral("BRAKE PAD");
    issue.vehicleNo = QStringLiteral("LHR-101");
    issue.quantity = 3;
    issue.rate = m("40.25");
    issue.issuedBy = QStringLiteral("ASLAM");
    issue.partyCode = Vehicle;
    issue.partyName = QStringLiteral("VEHICLE LHR-101");
    const StockWrite issued = SaveIssue(issue, NextIssueNo(), Admin);
    QCOMPARE(issued.refusal, StockRefusal::None);
    COMPARE_TOTALS("a stock issue");
    issue.date = QDate(2026, 3, 5);
    QCOMPARE(ModifyIssue(IssueNumbered(issued.number), issue, Admin).refusal, StockRefusal::None);
    COMPARE_TOTALS("a stock issue moved to an earlier day of its month");
    issue.date = QDate(2026, 5, 31);
    issue.quantity = 7;
    QCOMPARE(ModifyIssue(IssueNumbered(issued.number), issue, Admin).refusal, StockRefusal::None);
    COMPARE_TOTALS("a stock issue moved");
    issue.date = QDate(2026, 4, 10);
    const StockWrite second = SaveIssue(issue, NextIssueNo(), Admin);
    QCOMPARE(second.refusal, StockRefusal::None);
    QCOMPARE(DeleteIssue(IssueNumbered(second.number)).refusal, StockRefusal::None);
    COMPARE_TOTALS("a stock issue removed");
    // The latest posting of a month goes: the month's last date is the one before.
    insertRows(VoucherTypes::Journal, 20, QDate(2026, 3, 10), {{Rent, "1", "0"}, {Bank, "0", "1"}});
    insertRows(VoucherTypes::Journal, 21, QDate(2026, 3, 25), {{Rent, "2", "0"}, {Bank, "0", "2"}});
    db.exec(QStringLiteral("DELETE FROM tblPartyBalance WHERE VoucherType = 'JV' AND VoucherNo = 21"));
    COMPARE_TOTALS("the latest posting of a month deleted");
    stored = LoadServiceEntry(service.voucherNo, service.recordNo);
    QVERIFY(stored);
    QCOMPARE(DeleteServiceEntry(*stored).refusal, ServiceRefusal::None);
    COMPARE_TOTALS("a service entry deleted");
    // A narration changed alone leaves every total as it was.
    const ByMonth before = totals();
    db.exec(QStringLiteral("UPDATE tblPartyBalance SET PartyDesc = 'CHANGED' WHERE VoucherNo > 0"));
    QVERIFY(totals() == before);

    // An account's code changed: its postings follow, in every month.
    db.exec(QStringLiteral("UPDATE tblPartyBalance SET PartyCode = ?, PartyName = ? WHERE PartyCode = ?"),
            {QStringLiteral("21-11-009"), QStringLiteral("VEHICLE LHR-109"), Vehicle});
    COMPARE_TOTALS("a code changed");
    QVERIFY(totals().count(keyOf(Vehicle, QDate(2026, 5, 1))) == 0);

    // The same through the account modification's rename. Into a code
    // holding postings of its own (no account names it): July is both
    // codes', its last date the other code's; August moves over; September
    // was the other code's alone. Then back again, into the months the
    // first rename left with zeros.
    const QString Former = QStringLiteral("21-11-050"), Other = QStringLiteral("21-11-060");
    insertRows(VoucherTypes::Journal, 30, QDate(2026, 7, 5), {{Former, "10.5", "0"}, {Bank, "0", "10.5"}});
    insertRows(VoucherTypes::Journal, 31, QDate(2026, 8, 20), {{Former, "0", "4"}, {Bank, "4", "0"}});
    insertRows(VoucherTypes::Journal, 32, QDate(2026, 7, 25), {{Other, "7", "0"}, {Bank, "0", "7"}});
    insertRows(VoucherTypes::Journal, 33, QDate(2026, 9, 2), {{Other, "1", "0"}, {Bank, "0", "1"}});
    QCOMPARE(RenameAccountPostings(Former, Other, QStringLiteral("OTHER")), 2);
    COMPARE_TOTALS("an account's postings renamed into a code with postings");
    QCOMPARE(totals().at(keyOf(Other, QDate(2026, 7, 1))),
             (TotalsCheck::Sums{2, m("17.5").raw(), 0, m("17.5").raw(), QDate(2026, 7, 25)}));
    QVERIFY(totals().count(keyOf(Former, QDate(2026, 7, 1))) == 0);
    QCOMPARE(RenameAccountPostings(Other, Former, QStringLiteral("FORMER")), 4);
    COMPARE_TOTALS("renamed back");
    QCOMPARE(totals().at(keyOf(Former, QDate(2026, 8, 1))),
             (TotalsCheck::Sums{1, 0, m("4").raw(), -m("4").raw(), QDate(2026, 8, 20)}));
    // A name changed alone leaves every total as it was.
    const ByMonth renamed = totals();
    QCOMPARE(RenameAccountPostings(Former, Former, QStringLiteral("FORMER TOO")), 4);
    QVERIFY(totals() == renamed);

    // A write rolled back leaves the totals as they were.
    const ByMonth kept = totals();
    {
        DbTransaction tx(db);
        insertRows(VoucherTypes::Journal, 5, QDate(2026, 6, 1), {{Rent, "10", "0"}, {Bank, "0", "10"}});
        db.exec(QStringLiteral("DELETE FROM tblPartyBalance WHERE PartyCode = ?"), {Customer});
        // Left without a commit.
    }
    QVERIFY(totals() == kept);
    COMPARE_TOTALS("a write rolled back");

    // More vouchers over the year, then end-of-year processing at 30/06/2026
    // (every account's rows up to the date folded into its opening row, the
    // rest up to the date gone) and the removal of the data after 15/07/2026,
    // each through its own rule.
    for (int i = 1; i <= 6; ++i)
        insertRows(VoucherTypes::Journal, i, QDate(2026, i, 15), {{Rent, "100.10", "0"}, {Bank, "0", "100.10"}});
    insertRows(VoucherTypes::OtherServices, 2, QDate(2026, 5, 5), {{Customer, "10", "0"}, {Income, "0", "10"}}, 8);
    insertRows(VoucherTypes::Journal, 7, QDate(2026, 8, 1), {{Rent, "5", "0"}, {Bank, "0", "5"}});
    // July keeps a day and loses one to the removal, the same accounts on both.
    insertRows(VoucherTypes::Journal, 8, QDate(2026, 7, 10), {{Rent, "3", "0"}, {Bank, "0", "3"}});
    insertRows(VoucherTypes::Journal, 9, QDate(2026, 7, 20), {{Rent, "4", "0"}, {Bank, "0", "4"}});
    COMPARE_TOTALS("a year of vouchers");
    QCOMPARE(EndOfYear::CloseYear(QDate(2026, 6, 30), QStringLiteral("ADMIN"), QDate(2026, 7, 1)).refusal,
             EndOfYear::Result::Refusal::None);
    COMPARE_TOTALS("the end of the year");
    EndOfYear::RemoveDataAfter(QDate(2026, 7, 15));
    COMPARE_TOTALS("data removed after a date");

    // The whole ledger emptied (TRUNCATE where the engine has it).
    if (db.isSqlite())
        db.exec(QStringLiteral("DELETE FROM tblPartyBalance"));
    else
        db.exec(QStringLiteral("TRUNCATE tblPartyBalance"));
    COMPARE_TOTALS("the ledger emptied");
    QVERIFY(totals().empty());
}

namespace {

// A ledger over fifteen months from November 2023, a year end and a leap
// day among them, its postings heaped on the first and last days of months
// and either side of their middle.
void fillFifteenMonths()
{
    const QStringList codes{Airline, Customer, Rent, Bank};
    for (const QString& code : codes + QStringList{Vehicle})
        addAccount(code, QStringLiteral("ACCOUNT ") + code);
    InsertOpeningRow(Customer, QStringLiteral("ACCOUNT ") + Customer, QDate(2023, 11, 1), m("1500.0001"), Side::DR, Admin);
    InsertOpeningRow(Bank, QStringLiteral("ACCOUNT ") + Bank, QDate(2023, 11, 1), m("0"), Side::CR, Admin);
    const QDate first(2023, 11, 1), last(2025, 1, 31);
    quint32 seed = 7;
    auto next = [&seed](quint32 n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    int no = 0;
    for (QDate month = first; month <= last; month = month.addMonths(1)) {
        const QList<int> days{1, 1, 2, month.daysInMonth() / 2, month.daysInMonth() / 2 + 1,
                              month.daysInMonth() - 1, month.daysInMonth(), month.daysInMonth()};
        for (int day : days) {
            const QString dr = codes[next(4)];
            QString cr = codes[next(4)];
            if (cr == dr)
                cr = codes[(codes.indexOf(dr) + 1) % 4];
            const QByteArray amount = QByteArray::number(next(1000000)) + '.' + QByteArray::number(next(9999) + 1);
            insertRows(VoucherTypes::Journal, ++no, QDate(month.year(), month.month(), day),
                       {{dr, amount.constData(), "0"}, {cr, "0", amount.constData()}});
        }
    }
    // A voucher moved out of a month and one deleted leave months of no postings behind.
    DbConnection& db = DbConnection::shared();
    db.exec(QStringLiteral("UPDATE tblPartyBalance SET VDate = ? WHERE VoucherNo = 3"), {Dates::toDb(QDate(2024, 2, 29))});
    db.exec(QStringLiteral("DELETE FROM tblPartyBalance WHERE VoucherNo = 9"));
}

} // namespace

// A ledger over fifteen months, a year end and a leap day among them, its
// postings heaped on the first and last days of months: every account's
// balance before every day equals the plain sum of its postings.
void TstPartyTotals::balancesFromTotalsMatchPlainSums()
{
    KORVANT_OPEN_SHARED(tmp);
    fillFifteenMonths();
    const QDate first(2023, 11, 1), last(2025, 1, 31);
    COMPARE_TOTALS("a generated ledger");

    QList<QDate> everyDay{QDate(1800, 1, 1), QDate(10000, 1, 1)};
    for (QDate d = first.addDays(-1); d <= last.addDays(2); d = d.addDays(1))
        everyDay << d;
    const QString mismatches = balanceMismatches(everyDay);
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches));
    QVERIFY(!AccountBalance(Vehicle).hasPostings);
    QVERIFY(!AccountBalance(Airline, first).hasPostings);
    QVERIFY(AccountBalance(Customer, first.addDays(1)).hasPostings);
}

namespace {

// Sums per account code, keyed in upper case; an account missing is all zeros.
template <size_t N>
using SumsByCode = std::map<QString, std::array<qint64, N>>;

template <size_t N>
SumsByCode<N> readSums(const QString& sql)
{
    SumsByCode<N> out;
    for (const QSqlRecord& r : DbConnection::shared().rows(sql)) {
        std::array<qint64, N>& a = out[r.value(0).toString().toUpper()];
        for (size_t i = 0; i < N; ++i)
            a[i] = r.value(int(i) + 1).toLongLong();
    }
    return out;
}

template <size_t N>
QStringList sumMismatches(const SumsByCode<N>& read, const SumsByCode<N>& summed)
{
    QStringList out;
    std::set<QString> codes;
    for (const auto& [code, sums] : read)
        codes.insert(code);
    for (const auto& [code, sums] : summed)
        codes.insert(code);
    const std::array<qint64, N> none{};
    for (const QString& code : codes) {
        const auto r = read.count(code) ? read.at(code) : none, s = summed.count(code) ? summed.at(code) : none;
        if (r != s) {
            QStringList rs, ss;
            for (size_t i = 0; i < N; ++i) {
                rs << QString::number(r[i]);
                ss << QString::number(s[i]);
            }
            out << QStringLiteral("%1: read %2, summed %3").arg(code, rs.join(u' '), ss.join(u' '));
        }
    }
    return out;
}

} // namespace

// What every period report adds up, each account's postings before SDate
// and up to EDate (the monthly totals and the days at the period's edges,
// counted from a month's start or taken away up to its end, whichever is
// nearer), against plain sums of the postings: edges either side of a
// month's middle and on its first and last days, a leap day, a year's end,
// a period turned round, and the last days a date box takes, with postings
// in that month.
void TstPartyTotals::periodSumsFromTotalsMatchPlainSums()
{
    KORVANT_OPEN_SHARED(tmp);
    fillFifteenMonths();
    insertRows(VoucherTypes::Journal, 900, QDate(9999, 12, 20), {{Airline, "10.0001", "0"}, {Bank, "0", "10.0001"}});
    insertRows(VoucherTypes::Journal, 901, QDate(9999, 12, 31), {{Rent, "7", "0"}, {Bank, "0", "7"}});
    struct Posting {
        QString code;
        QDate date;
        qint64 dr, cr, balance;
    };
    std::vector<Posting> postings;
    DbConnection& db = DbConnection::shared();
    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT PartyCode, VDate, PartyDR, PartyCR, PartyBalance FROM tblPartyBalance")))
        postings.push_back({r.value(0).toString().toUpper(), Dates::fromDb(r.value(1)), r.value(2).toLongLong(),
                            r.value(3).toLongLong(), r.value(4).toLongLong()});

    const QList<std::pair<QDate, QDate>> periods{
        {QDate(2024, 3, 5), QDate(2024, 3, 10)},    // both edges counted from the month's start
        {QDate(2024, 3, 20), QDate(2024, 5, 25)},   // both taken away up to the month's end
        {QDate(2024, 6, 16), QDate(2024, 6, 17)},   // the middle of a month of 30 days, and the day after
        {QDate(2024, 6, 15), QDate(2024, 6, 14)},   // the day before, the period turned round
        {QDate(2024, 1, 16), QDate(2024, 1, 17)},   // the middle of a month of 31 days
        {QDate(2024, 2, 29), QDate(2024, 2, 29)},   // the leap day alone
        {QDate(2024, 2, 15), QDate(2024, 2, 28)},
        {QDate(2024, 1, 1), QDate(2024, 12, 31)},   // whole months
        {QDate(2023, 12, 31), QDate(2024, 1, 1)},   // across the year's end
        {QDate(2024, 11, 30), QDate(2025, 1, 31)},  // to the ledger's last day
        {QDate(1800, 1, 1), QDate(2023, 10, 31)},   // before the ledger
        {QDate(2024, 7, 14), QDate(9999, 12, 19)},
        {QDate(2024, 7, 14), QDate(9999, 12, 20)},
        {QDate(9999, 12, 21), QDate(9999, 12, 31)}, // the last day a date box takes
        {QDate(1800, 1, 1), QDate(9999, 12, 31)},
    };
    for (const auto& [from, to] : periods) {
        db.exec(QStringLiteral("DELETE FROM tblQVClientInfo"));
        db.exec(QStringLiteral("INSERT INTO tblQVClientInfo (SDate, EDate) VALUES (?, ?)"),
                {Dates::toDb(from), Dates::toDb(to)});
        SumsByCode<8> period;
        SumsByCode<4> toDate;
        for (const Posting& p : postings) {
            std::array<qint64, 8>& s = period[p.code];
            if (p.date < from) {
                s[0] += 1, s[1] += p.dr, s[2] += p.cr, s[3] += p.balance;
            }
            if (p.date <= to) {
                s[4] += 1, s[5] += p.dr, s[6] += p.cr, s[7] += p.balance;
                std::array<qint64, 4>& t = toDate[p.code];
                t[0] += 1, t[1] += p.dr, t[2] += p.cr, t[3] += p.balance;
            }
        }
        const QStringList periodFaults = sumMismatches(
            readSums<8>(QStringLiteral("SELECT PartyCode, BeforePostings, BeforeDR, BeforeCR, BeforeBalance, EndPostings, "
                                       "EndDR, EndCR, EndBalance FROM PartyTotalsOfPeriod")),
            period);
        const QStringList toDateFaults = sumMismatches(
            readSums<4>(QStringLiteral("SELECT PartyCode, Postings, PartyDR, PartyCR, PartyBalance FROM PartyTotalsToDate")),
            toDate);
        const QString when = from.toString(Qt::ISODate) + QStringLiteral(" to ") + to.toString(Qt::ISODate);
        QVERIFY2(periodFaults.isEmpty(), qPrintable(when + QStringLiteral(", before and up to:\n") + periodFaults.join(u'\n')));
        QVERIFY2(toDateFaults.isEmpty(), qPrintable(when + QStringLiteral(", up to:\n") + toDateFaults.join(u'\n')));
    }
}

// A new year database asks the server to vacuum its ledger and totals
// after a small share of changes, so index-only reads stay quick.
void TstPartyTotals::ledgerIsKeptVisibleByAutovacuum()
{
    if (TestSupport::currentEngine() != Engine::PostgreSQL)
        QSKIP("autovacuum is PostgreSQL's");
    KORVANT_OPEN_SHARED(tmp);
    auto options = [](const char* table) {
        return DbConnection::shared()
            .scalar(QStringLiteral("SELECT array_to_string(reloptions, ' ') FROM pg_class WHERE relname = ?"),
                    {QString::fromLatin1(table)})
            .toString()
            .split(u' ');
    };
    const QStringList ledger = options("tblpartybalance");
    QVERIFY2(ledger.contains(QStringLiteral("autovacuum_vacuum_scale_factor=0.01"))
                 && ledger.contains(QStringLiteral("autovacuum_vacuum_insert_scale_factor=0.01")),
             qPrintable(ledger.join(u' ')));
    const QStringList totals = options("tblpartytotals");
    QVERIFY2(totals.contains(QStringLiteral("autovacuum_vacuum_scale_factor=0.05"))
                 && totals.contains(QStringLiteral("fillfactor=50")),
             qPrintable(totals.join(u' ')));
}

void TstPartyTotals::writersAtOnceNeitherDeadlockNorDrift()
{
    if (TestSupport::currentEngine() != Engine::PostgreSQL)
        QSKIP("SQLite has one writer at a time");
    KORVANT_OPEN_SHARED(tmp);
    for (const auto& [code, name] : {std::pair{Airline, "EMIRATES"}, std::pair{Customer, "O'BRIEN"},
                                     std::pair{Rent, "OFFICE RENT"}, std::pair{Bank, "CITY BANK"}})
        addAccount(code, QString::fromLatin1(name));
    // Each workstation writes its vouchers line by line, half of them in one
    // account order and half in the other, all on the same day: without
    // one lock over the totals two of them would wait for each other.
    constexpr int Workers = 4, Rounds = 15;
    std::barrier sync(Workers);
    std::vector<QStringList> errors(Workers);
    std::vector<std::thread> threads;
    for (int w = 0; w < Workers; ++w) {
        threads.emplace_back([&, w] {
            DbConnection conn(QStringLiteral("writer-%1").arg(w));
            QString error;
            if (!tmp.open(conn, &error)) {
                errors[w] << error;
                sync.arrive_and_drop();
                return;
            }
            const QStringList order = w % 2 == 0 ? QStringList{Airline, Customer, Rent, Bank}
                                                 : QStringList{Bank, Rent, Customer, Airline};
            for (int r = 0; r < Rounds; ++r) {
                sync.arrive_and_wait();
                try {
                    DbTransaction tx(conn);
                    for (int i = 0; i < order.size(); ++i)
                        conn.exec(QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VoucherNo, VDate, PartyCode, "
                                                 "PartyName, PartyDR, PartyCR, PartyBalance) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                  {QStringLiteral("JV"), w * 1000 + r + 1, Dates::toDb(QDate(2026, 4, 1)), order[i],
                                   QStringLiteral("ANY"), i % 2 == 0 ? 100 : 0, i % 2 == 0 ? 0 : 100,
                                   i % 2 == 0 ? 100 : -100});
                    tx.commit();
                } catch (const DbError& e) {
                    errors[w] << e.message();
                }
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    QStringList all;
    for (const QStringList& e : errors)
        all << e;
    QCOMPARE(all, QStringList());
    QCOMPARE(DbConnection::shared().scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance")).toInt(),
             Workers * Rounds * 4);
    COMPARE_TOTALS("workstations writing at once");
}

QTEST_MAIN(TstPartyTotals)
#include "tst_partytotals.moc"
