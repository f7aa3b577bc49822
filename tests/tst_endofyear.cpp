// End-of-year processing and the removal of data after a date, on both
// engines, over a small ledger with postings and service entries on both
// sides of the date: balances carried, everything else up to the date gone,
// rows after it untouched, a second run changing nothing, the refusals made
// before any write, a failure midway leaving the database as it was, and a
// voucher or a new account's opening row saved from another connection
// during the run refused, and a save that waits longer than the program
// waits for the run refused in the program's words.

#include "accounts/ChartOfAccounts.h"
#include "admin/EndOfYear.h"
#include "admin/frmClosingDate.h"
#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/forms/Events.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "services/ServiceEntries.h"
#include "support/ServiceSupport.h"
#include "support/TestSupport.h"
#include "vouchers/Postings.h"
#include "vouchers/Vouchers.h"
#include "vouchers/WorkTable.h"

#include <QLabel>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <thread>

using namespace ServiceFixture;

namespace {

// D is the closing date under test. Today is the entry date stamped on rows and set as
// rt().TodayDate in init.
const QDate D(2024, 6, 30);
const QDate Today(2024, 7, 5);
// The user and entry date of the rows these tests write.
const Stamp Clerk{QStringLiteral("CLERK"), Today};
const QString CashCode = QStringLiteral("19-10-001");
const QString SalesCode = QStringLiteral("20-10-001");

DbConnection& db()
{
    return DbConnection::shared();
}

Money units(qint64 n)
{
    return Money::fromUnits(n);
}

// Every line becomes a row under the same voucher key {type, no, date}, stamped with Clerk.
void voucher(const QString& type, qint64 no, const QDate& date, const QList<PostingLine>& lines)
{
    for (const PostingLine& l : lines)
        InsertVoucherLine({type, no, date}, l, Clerk);
}

// One posting line on the debit side. desc defaults to "SALE" and the two trailing fields are left
// empty. cr below is its credit twin.
PostingLine dr(const QString& code, const QString& name, qint64 amount, const QString& desc = QStringLiteral("SALE"))
{
    return {code, name, units(amount), Side::DR, desc, {}, {}};
}

PostingLine cr(const QString& code, const QString& name, qint64 amount, const QString& desc = QStringLiteral("SALE"))
{
    return {code, name, units(amount), Side::CR, desc, {}, {}};
}

// Saves one service entry for Acme through agent Alpha, booked to IncomeCode. A refusal fails the
// test, though the caller keeps running.
void entry(const QDate& date, qint64 received, qint64 paid)
{
    ServiceEntry e;
    e.date = date;
    e.partyCode = AcmeCode;
    e.agentCode = AlphaCode;
    e.incomeCode = IncomeCode;
    e.service = QStringLiteral("TICKET");
    e.serviceAmount = units(received);
    e.agentAmount = units(paid);
    e.careOf = QStringLiteral("ASIF");
    QCOMPARE(int(SaveServiceEntry(e, Clerk).refusal), int(ServiceRefusal::None));
}

// The ledger: opening rows on three accounts (one with a care-of name), a
// journal voucher a fortnight and cash vouchers through the year, a voucher
// line narrated "OPENING BALANCE" on an account without an opening row, an
// account with no opening row at all, service entries before, on and after
// the date, and an account whose only rows come after it.
void fillLedger()
{
    // Sets up the fixture accounts and state from ServiceFixture before any row is written.
    prepare();
    // On 1 Jan 2024, Alpha opens with 1000 in credit, Acme with 300 in debit and care-of name
    // BILAL, and cash with 700 in debit.
    InsertOpeningRow(AlphaCode, Alpha, QDate(2024, 1, 1), units(1000), Side::CR, Clerk);
    InsertOpeningRow(AcmeCode, Acme, QDate(2024, 1, 1), units(300), Side::DR, Clerk, QStringLiteral("BILAL"));
    InsertOpeningRow(CashCode, Postings::CashName, QDate(2024, 1, 1), units(700), Side::DR, Clerk);
    const QList<QPair<QString, QString>> parties{{AlphaCode, Alpha}, {BetaCode, Beta}, {AcmeCode, Acme},
                                                 {ZetaCode, Zeta}, {IncomeCode, Income}};
    // 24 rounds, 15 days apart from 5 Jan. Round 11 falls on 18 Jun and round 12 on 3 Jul, so
    // rounds sit on both sides of D, and the last one is 15 Dec.
    for (int i = 0; i < 24; ++i) {
        const QDate date = QDate(2024, 1, 5).addDays(15 * i);
        // The journal debits party i mod 5 and credits party (i + 2) mod 5. At i = 0 that is Alpha
        // debited and Acme credited, for 100 + 7·0 = 100.
        const auto& [a, an] = parties[i % parties.size()];
        const auto& [b, bn] = parties[(i + 2) % parties.size()];
        voucher(VoucherTypes::Journal, i + 1, date, {dr(a, an, 100 + 7 * i), cr(b, bn, 100 + 7 * i)});
        // A cash payment of 40 + i, debited to b and paired with InsertCashRow under the same key
        // and amount.
        const qint64 paid = 40 + i;
        voucher(VoucherTypes::CashPaid, i + 1, date, {dr(b, bn, paid)});
        InsertCashRow({VoucherTypes::CashPaid, i + 1, date}, units(paid), Clerk);
    }
    // Voucher 900 is narrated as an opening balance on Beta, which has no opening row. The fold
    // must drop these lines and give Beta a real opening row.
    voucher(VoucherTypes::Journal, 900, QDate(2024, 2, 1),
            {dr(BetaCode, Beta, 250, Postings::OpeningDesc), cr(AlphaCode, Alpha, 250, Postings::OpeningDesc)});
    // Voucher 901, the day after D, is the only use of SalesCode, so that account has rows only
    // after the date.
    voucher(VoucherTypes::Journal, 901, D.addDays(1),
            {dr(SalesCode, QStringLiteral("SALES INCOME"), 75), cr(ZetaCode, Zeta, 75)});
    // Entries fall on 10 Mar, on D, on D + 1 and on 1 Sep, so two are after D and two are up to
    // it.
    entry(QDate(2024, 3, 10), 500, 420);
    entry(D, 800, 800);
    entry(D.addDays(1), 650, 600);
    entry(QDate(2024, 9, 1), 900, 700);
}

// The balance of every account: over all its rows, or over those up to a date.
QMap<QString, qint64> balances(const QDate& upTo = {})
{
    // Account code to integer balance. An account appears only if it has rows in range.
    QMap<QString, qint64> out;
    // With a valid date, only rows dated up to it are summed. The sum is cast to BIGINT so both
    // engines hand back an integer for toLongLong.
    const QString where = upTo.isValid() ? QStringLiteral(" WHERE VDate <= ?") : QString();
    for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT PartyCode, CAST(SUM(PartyBalance) AS BIGINT) "
                                                        "FROM tblPartyBalance%1 GROUP BY PartyCode")
                                             .arg(where),
                                         upTo.isValid() ? Params{Dates::toDb(upTo)} : Params{}))
        out.insert(r.value(0).toString(), r.value(1).toLongLong());
    return out;
}

// Each row becomes its fields joined by "|", with NULL shown as "<null>" so it differs from empty
// text, and rows are joined by newlines. Equal strings mean equal result sets in the same order.
QString dump(const QString& sql, const Params& params = {})
{
    QStringList out;
    for (const QSqlRecord& r : db().rows(sql, params)) {
        QStringList values;
        for (int i = 0; i < r.count(); ++i)
            values << (r.isNull(i) ? QStringLiteral("<null>") : r.value(i).toString());
        out << values.join(u'|');
    }
    return out.join(u'\n');
}

// Ordered by SrNo so that two dumps of unchanged rows are identical strings.
QString postingsAfter(const QDate& d)
{
    return dump(QStringLiteral("SELECT * FROM tblPartyBalance WHERE VDate > ? ORDER BY SrNo"), {Dates::toDb(d)});
}

// Ordered by RecordNo, for the same reason of stable comparison.
QString entriesAfter(const QDate& d)
{
    return dump(QStringLiteral("SELECT * FROM tblOtherServices WHERE ServiceDate > ? ORDER BY RecordNo"),
                {Dates::toDb(d)});
}

// Everything a run may touch, the ledger's indexes included.
QString everything()
{
    // The fixture's tablesDump plus the closing date, the monthly and daily totals and the
    // ledger's index definitions. PostgreSQL's catalogue holds unquoted table names in lower case,
    // hence the lower-case names in pg_indexes.
    return tablesDump() + u'\n' + dump(QStringLiteral("SELECT * FROM tblClosingDate")) + u'\n'
           + dump(QStringLiteral("SELECT * FROM tblPartyTotals ORDER BY PartyCode, VMonth")) + u'\n'
           + dump(QStringLiteral("SELECT * FROM tblPartyDayTotals ORDER BY PartyCode, VDate")) + u'\n'
           + dump(db().isSqlite() ? QStringLiteral("SELECT name, sql FROM sqlite_master WHERE tbl_name IN "
                                                   "('tblPartyBalance', 'tblOtherServices') ORDER BY name")
                                  : QStringLiteral("SELECT indexname, indexdef FROM pg_indexes WHERE tablename IN "
                                                   "('tblpartybalance', 'tblotherservices') ORDER BY indexname"));
}

// All closing-date rows in raw form, for checking that a removal leaves them alone.
QString closingDates()
{
    return dump(QStringLiteral("SELECT ClosingDate FROM tblClosingDate"));
}

// The stored closing date rendered as the display text, so it compares directly with Dates::show.
QString shownClosingDate()
{
    return Dates::show(Dates::fromDb(db().scalar(QStringLiteral("SELECT ClosingDate FROM tblClosingDate"))));
}

// Runs as CLERK with Today as the entry date. The progress callback is optional.
EndOfYear::Result closeYear(const QDate& d, const EndOfYear::Progress& progress = {})
{
    return EndOfYear::CloseYear(d, QStringLiteral("CLERK"), Today, progress);
}

// What a fold up to `d` must leave: the balances at `d` and at the end as
// they were, and up to `d` one opening row per account dated `d` and
// nothing else. Empty when it did.
QString foldFault(const QDate& d, const QMap<QString, qint64>& atDate, const QMap<QString, qint64>& atEnd)
{
    // Folding must not move any balance, neither at d nor overall. Both maps are taken before the
    // run.
    if (balances(d) != atDate)
        return QStringLiteral("the balances at the date changed");
    if (balances() != atEnd)
        return QStringLiteral("the balances at the end changed");
    // The monthly totals the financial reports read follow the ledger.
    if (dump(QStringLiteral("SELECT PartyCode, CAST(SUM(PartyBalance) AS BIGINT), CAST(SUM(Postings) AS BIGINT) FROM tblPartyTotals "
                            "GROUP BY PartyCode HAVING SUM(Postings) > 0 ORDER BY PartyCode"))
        != dump(QStringLiteral("SELECT PartyCode, CAST(SUM(PartyBalance) AS BIGINT), COUNT(*) FROM tblPartyBalance "
                               "GROUP BY PartyCode ORDER BY PartyCode")))
        return QStringLiteral("the monthly totals differ from the ledger");
    // Daily-total rows that are entirely zero are skipped, since grouping the ledger never yields
    // one. Every other row must equal the ledger's count and sums for that account and day.
    if (dump(QStringLiteral("SELECT PartyCode, VDate, Postings, PartyDR, PartyCR, PartyBalance FROM tblPartyDayTotals "
                            "WHERE Postings <> 0 OR PartyDR <> 0 OR PartyCR <> 0 OR PartyBalance <> 0 "
                            "ORDER BY PartyCode, VDate"))
        != dump(QStringLiteral("SELECT PartyCode, VDate, COUNT(*), CAST(SUM(PartyDR) AS BIGINT), "
                               "CAST(SUM(PartyCR) AS BIGINT), CAST(SUM(PartyBalance) AS BIGINT) FROM tblPartyBalance "
                               "GROUP BY PartyCode, VDate ORDER BY PartyCode, VDate")))
        return QStringLiteral("the daily totals differ from the ledger");
    // After a fold, the only rows up to d must be the opening rows.
    const Rows rows = db().rows(QStringLiteral("SELECT PartyCode, VoucherType, VoucherNo, VDate, PartyDR, PartyCR, "
                                               "PartyDesc FROM tblPartyBalance WHERE VDate <= ?"),
                                {Dates::toDb(d)});
    // One row per account that had rows up to d. With 6 such accounts, 7 rows means something was
    // left unfolded.
    if (rows.size() != atDate.size())
        return QStringLiteral("%1 rows up to the date for %2 accounts").arg(rows.size()).arg(atDate.size());
    for (const QSqlRecord& r : rows) {
        const qint64 b = atDate.value(r.value(0).toString());
        // Each row must be a Journal row numbered 0, dated d and narrated OpeningDesc, with the
        // balance on one side only: b = 250 gives debit 250 and credit 0, and b = −250 gives debit
        // 0 and credit 250.
        if (r.value(1).toString() != VoucherTypes::Journal || r.value(2).toLongLong() != 0
            || Dates::fromDb(r.value(3)) != d || r.value(4).toLongLong() != std::max<qint64>(b, 0)
            || r.value(5).toLongLong() != std::max<qint64>(-b, 0) || r.value(6).toString() != Postings::OpeningDesc)
            return QStringLiteral("the row of %1 is not its opening row of %2").arg(r.value(0).toString()).arg(b);
    }
    return {};
}

// Installs a trigger that aborts any delete from tblPartyBalance with "injected failure", so a run
// fails at its first ledger delete. SQLite does it with RAISE(ABORT), PostgreSQL with a plpgsql
// trigger function.
void failDeletes()
{
    if (db().isSqlite()) {
        db().exec(QStringLiteral("CREATE TRIGGER test_fail BEFORE DELETE ON tblPartyBalance "
                                 "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
        return;
    }
    // The function body is itself a quoted string, so the message's quotes are doubled.
    db().exec(QStringLiteral("CREATE FUNCTION test_fail() RETURNS trigger LANGUAGE plpgsql AS "
                             "'BEGIN RAISE EXCEPTION ''injected failure''; END'"));
    db().exec(QStringLiteral("CREATE TRIGGER test_fail BEFORE DELETE ON tblPartyBalance FOR EACH ROW "
                             "EXECUTE FUNCTION test_fail()"));
}

} // namespace

class TstEndOfYear : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    // Each test runs as CLERK on Today, matching the Clerk stamp on the rows the helpers write.
    void init()
    {
        rt().reset();
        rt().CurrentUserName = QStringLiteral("CLERK");
        rt().TodayDate = Today;
    }
    // Unloads a closing-date window a test left open, then flushes deferred deletions.
    void cleanup()
    {
        if (frmClosingDate::exists())
            frmClosingDate::instance()->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void foldsTheLedgerUpToTheDate();
    void refusedBeforeAnyWrite_data();
    void refusedBeforeAnyWrite();
    void removalCutsAfterTheDate();
    void windowRunsOrLeavesAllAsItWas_data();
    void windowRunsOrLeavesAllAsItWas();
    void savedDuringTheRunIsRefused_data();
    void savedDuringTheRunIsRefused();
    void saveOutwaitedByTheRunIsSaidInWords();
};

// A full year-end run over the ledger, then a rerun on the same date, an earlier date and a later
// date.
void TstEndOfYear::foldsTheLedgerUpToTheDate()
{
    KORVANT_OPEN_SHARED(tmp);
    fillLedger();
    // No closing-date row yet: the run stores one.
    storeClosingDate(QDate());
    // Snapshots taken before the run, which the fold's results are checked against.
    const QMap<QString, qint64> atDate = balances(D);
    const QMap<QString, qint64> atEnd = balances();
    const QString rowsAfter = postingsAfter(D);
    const QString entriesAfterD = entriesAfter(D);
    const QString acmeBefore = dump(QStringLiteral("SELECT SrNo, PartyName, UserName, EntryDate, CareOf FROM "
                                                    "tblPartyBalance WHERE PartyCode = ? AND VoucherNo = 0"),
                                     {AcmeCode});
    // The highest serial among the non-opening rows up to D. The run must report it as lastSrNo.
    const qint64 lastCarried = db().scalar(QStringLiteral("SELECT MAX(SrNo) FROM tblPartyBalance WHERE VDate <= ? "
                                                          "AND VoucherNo <> 0"),
                                           {Dates::toDb(D)})
                                   .toLongLong();
    // Beta and Zeta have rows up to D and must be carried. SalesCode has rows only after D and
    // must get no opening row.
    QVERIFY(atDate.contains(BetaCode) && atDate.contains(ZetaCode) && !atDate.contains(SalesCode));

    QList<int> stages;
    // The callback records each finished stage. Five stages must be reported, in order.
    EndOfYear::Result r = closeYear(D, [&](int done, int) { stages << done; });
    QCOMPARE(int(r.refusal), int(EndOfYear::Result::Refusal::None));
    QCOMPARE(stages, (QList<int>{1, 2, 3, 4, 5}));
    QCOMPARE(foldFault(D, atDate, atEnd), QString());
    // One account carried per account with rows up to D.
    QCOMPARE(r.accountsCarried, int(atDate.size()));
    QVERIFY(r.lastSrNo);
    QCOMPARE(*r.lastSrNo, lastCarried);
    QCOMPARE(postingsAfter(D), rowsAfter);
    QCOMPARE(entriesAfter(D), entriesAfterD);
    // Only the two entries after D remain. Those on 10 Mar and on D itself are removed.
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblOtherServices")).toInt(), 2);
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblClosingDate")).toInt(), 1);
    QCOMPARE(shownClosingDate(), Dates::show(D));
    // The existing opening row keeps its serial, name, user, entry date and
    // care-of name; the account that had only a line narrated "OPENING
    // BALANCE" gets a row of its own, that line gone.
    QCOMPARE(dump(QStringLiteral("SELECT SrNo, PartyName, UserName, EntryDate, CareOf FROM tblPartyBalance "
                                 "WHERE PartyCode = ? AND VoucherNo = 0"),
                  {AcmeCode}),
             acmeBefore);
    // Beta's new opening row carries its name, the running user and Today as entry date.
    const Rows beta = db().rows(QStringLiteral("SELECT PartyName, UserName, EntryDate FROM tblPartyBalance "
                                               "WHERE PartyCode = ? AND VoucherNo = 0"),
                                {BetaCode});
    QCOMPARE(beta.size(), 1);
    QCOMPARE(beta.first().value(0).toString(), Beta);
    QCOMPARE(beta.first().value(1).toString(), QStringLiteral("CLERK"));
    QCOMPARE(Dates::fromDb(beta.first().value(2)), Today);
    // The lines of voucher 900 narrated as an opening balance are gone.
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance WHERE VoucherNo = 900")).toInt(), 0);

    // Again with the same date: nothing changes.
    const QString once = everything();
    const QString ledgerOnce = tablesDump();
    // A second run with the same date deletes nothing, and everything(), indexes included, is
    // unchanged.
    r = closeYear(D);
    QCOMPARE(int(r.refusal), int(EndOfYear::Result::Refusal::None));
    QCOMPARE(r.postingsDeleted, qint64(0));
    QCOMPARE(everything(), once);
    // An earlier date only moves the closing date back.
    const QDate earlier(2024, 3, 31);
    QCOMPARE(int(closeYear(earlier).refusal), int(EndOfYear::Result::Refusal::None));
    QCOMPARE(shownClosingDate(), Dates::show(earlier));
    // The ledger tables are unchanged. Only the closing date moved back.
    QCOMPARE(tablesDump(), ledgerOnce);
    // A later date folds further.
    const QDate later(2024, 9, 30);
    // Balances at 30 Sep are snapshotted because rows between D and that date now fold too.
    const QMap<QString, qint64> atLater = balances(later);
    QCOMPARE(int(closeYear(later).refusal), int(EndOfYear::Result::Refusal::None));
    QCOMPARE(foldFault(later, atLater, atEnd), QString());
    // The last entry, on 1 Sep, is up to the new date and removed, so none remain after 1900.
    QCOMPARE(entriesAfter(QDate(1900, 1, 1)), QString());
    // The fixture's own consistency check over the books must also find nothing.
    QCOMPARE(booksFault(), QString());
}

void TstEndOfYear::refusedBeforeAnyWrite_data()
{
    // setup picks the ledger built in the switch (0 to 3). refusal is the expected Refusal as an
    // int. named must appear in RefusalText when the run is refused.
    QTest::addColumn<int>("setup");
    QTest::addColumn<int>("refusal");
    QTest::addColumn<QString>("named");
    using R = EndOfYear::Result::Refusal;
    // An opening row after the date with rows before it would keep its
    // amount while those rows were folded into a second one.
    QTest::newRow("opening row after the date") << 0 << int(R::OpeningAfterDate) << ZetaCode + u' ' + Zeta;
    // A carried balance must fit a ledger line.
    QTest::newRow("balance beyond a line") << 1 << int(R::BalanceTooLarge) << AlphaCode + u' ' + Alpha;
    // Without rows before the date such an opening row is left alone.
    QTest::newRow("opening row after the date alone") << 2 << int(R::None) << QString();
    // Nothing to carry: the closing date is still stored.
    QTest::newRow("empty ledger") << 3 << int(R::None) << QString();
}

// Refusals must come before any write. Runs that are not refused must store the closing date and
// leave a later opening row untouched.
void TstEndOfYear::refusedBeforeAnyWrite()
{
    QFETCH(int, setup);
    QFETCH(int, refusal);
    QFETCH(QString, named);
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    switch (setup) {
    case 0:
        // Zeta has a journal line before D and an opening row dated D + 5, the combination that
        // must be refused.
        voucher(VoucherTypes::Journal, 1, QDate(2024, 2, 1), {dr(ZetaCode, Zeta, 10), cr(AlphaCode, Alpha, 10)});
        InsertOpeningRow(ZetaCode, Zeta, D.addDays(5), units(70), Side::DR, Clerk);
        break;
    case 1:
        // Two journal vouchers each post LargestAmount, so Zeta's and Alpha's balances at D are
        // twice the largest line. The refusal is expected to name Alpha.
        for (int i = 1; i <= 2; ++i)
            voucher(VoucherTypes::Journal, i, QDate(2024, 2, i),
                    {{ZetaCode, Zeta, Postings::LargestAmount, Side::DR, QStringLiteral("BIG"), {}, {}},
                     {AlphaCode, Alpha, Postings::LargestAmount, Side::CR, QStringLiteral("BIG"), {}, {}}});
        break;
    case 2:
        // Zeta's late opening row has no rows before D, so the run proceeds. Acme and Alpha, from
        // the journal, get the two opening rows checked at the end.
        voucher(VoucherTypes::Journal, 1, QDate(2024, 2, 1), {dr(AcmeCode, Acme, 10), cr(AlphaCode, Alpha, 10)});
        InsertOpeningRow(ZetaCode, Zeta, D.addDays(5), units(70), Side::DR, Clerk);
        break;
    // Setup 3 writes nothing and leaves an empty ledger.
    default:
        break;
    }
    // The full state and Zeta's opening row, taken before the run.
    const QString before = everything();
    const QString zetaOpening = dump(QStringLiteral("SELECT * FROM tblPartyBalance WHERE PartyCode = ? AND "
                                                    "VoucherNo = 0"),
                                     {ZetaCode});
    const EndOfYear::Result r = closeYear(D);
    QCOMPARE(int(r.refusal), refusal);
    // A refused run must leave every table, total and index exactly as before.
    if (refusal != int(EndOfYear::Result::Refusal::None)) {
        QCOMPARE(everything(), before);
        QVERIFY2(EndOfYear::RefusalText(r).contains(named), qPrintable(EndOfYear::RefusalText(r)));
        return;
    }
    QCOMPARE(shownClosingDate(), Dates::show(D));
    // A later opening row with nothing before the date is left byte for byte.
    QCOMPARE(dump(QStringLiteral("SELECT * FROM tblPartyBalance WHERE PartyCode = ? AND VoucherNo = 0"), {ZetaCode}),
             zetaOpening);
    // Case 2 inserts opening rows for Acme and Alpha. The empty ledger inserts none.
    QCOMPARE(r.openingRowsInserted, setup == 2 ? 2 : 0);
}

// RemoveDataAfter deletes rows dated after D, keeps everything up to and including D, and leaves
// the closing date alone.
void TstEndOfYear::removalCutsAfterTheDate()
{
    KORVANT_OPEN_SHARED(tmp);
    fillLedger();
    // An opening row after the date goes with the rest; the closing date,
    // earlier, stays.
    InsertOpeningRow(SalesCode, QStringLiteral("SALES INCOME"), D.addDays(2), units(15), Side::CR, Clerk);
    // Closing dates and the rows up to D are snapshotted for comparison after the removal.
    const QString closing = closingDates();
    const QString upToDate = dump(QStringLiteral("SELECT * FROM tblPartyBalance WHERE VDate <= ? ORDER BY SrNo"),
                                  {Dates::toDb(D)});
    const QString entriesUpToDate = dump(QStringLiteral("SELECT * FROM tblOtherServices WHERE ServiceDate <= ? "
                                                        "ORDER BY RecordNo"),
                                         {Dates::toDb(D)});
    // Rows dated exactly D exist, so keeping them shows the cut is strictly after D.
    QVERIFY(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance WHERE VDate = ?"), {Dates::toDb(D)})
                .toInt()
            > 0);
    QVERIFY(!postingsAfter(D).isEmpty());

    // The Result's entriesDeleted counts the service entries removed.
    const EndOfYear::Result r = EndOfYear::RemoveDataAfter(D);
    QCOMPARE(postingsAfter(D), QString());
    QCOMPARE(entriesAfter(D), QString());
    QCOMPARE(dump(QStringLiteral("SELECT * FROM tblPartyBalance WHERE VDate <= ? ORDER BY SrNo"), {Dates::toDb(D)}),
             upToDate);
    QCOMPARE(dump(QStringLiteral("SELECT * FROM tblOtherServices WHERE ServiceDate <= ? ORDER BY RecordNo"),
                  {Dates::toDb(D)}),
             entriesUpToDate);
    // The two entries after D, on D + 1 and on 1 Sep.
    QCOMPARE(r.entriesDeleted, qint64(2));
    QCOMPARE(closingDates(), closing);
    QCOMPARE(booksFault(), QString());
}

// Each run mode, both succeeding and failing midway through the window.
void TstEndOfYear::windowRunsOrLeavesAllAsItWas_data()
{
    QTest::addColumn<bool>("endYear");
    QTest::addColumn<bool>("fail");
    QTest::newRow("end year") << true << false;
    QTest::newRow("end year failing") << true << true;
    QTest::newRow("removal") << false << false;
    QTest::newRow("removal failing") << false << true;
}

// The window must report one message. On failure the database is left exactly as before and the
// serial label unchanged; on success the label shows the expected serial.
void TstEndOfYear::windowRunsOrLeavesAllAsItWas()
{
    QFETCH(bool, endYear);
    QFETCH(bool, fail);
    KORVANT_OPEN_SHARED(tmp);
    fillLedger();
    ScriptedSeams seams;
    // Closing is the fixture's closing date. A removal must leave it in place, as checked at the
    // end.
    ShowEndYearMode(Closing);
    frmClosingDate* w = frmClosingDate::instance();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Both date boxes get D, so either button runs on the same date.
    w->mskDate->setMaskText(Dates::show(D));
    w->mskRemoveData->setMaskText(Dates::show(D));
    // After an end-year run the serial label is expected to show the highest non-opening serial up
    // to D; after a removal, the highest serial after D.
    const QString expectedSrNo =
        db().scalar(endYear ? QStringLiteral("SELECT MAX(SrNo) FROM tblPartyBalance WHERE VDate <= ? AND VoucherNo <> 0")
                            : QStringLiteral("SELECT MAX(SrNo) FROM tblPartyBalance WHERE VDate > ?"),
                    {Dates::toDb(D)})
            .toString();
    // Installed before the snapshot because sqlite_master, which everything() reads, also lists
    // triggers on the ledger.
    if (fail)
        failDeletes();
    const QString before = everything();

    // The progress bar must be hidden again once the button's work returns.
    QVERIFY(Events::of(endYear ? w->cmdEndYearProcessing : w->cmdRemoveData)->activate());
    QVERIFY(w->pgbEndYear->isHidden());
    // Exactly one message, whether success or failure.
    QCOMPARE(seams.shown.size(), 1);
    if (fail) {
        QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
        QVERIFY(seams.last().startsWith(endYear ? QStringLiteral("End year processing has not completed because of a database error, nothing has changed:\n") : QStringLiteral("Removal of data has not completed because of a database error, nothing has changed:\n")));
        QVERIFY2(seams.last().contains(QStringLiteral("injected failure")), qPrintable(seams.last()));
        QCOMPARE(everything(), before);
        // On failure the label keeps its caption instead of a serial.
        QCOMPARE(w->lblSrNo->text(), QStringLiteral("Sr No"));
        return;
    }
    QCOMPARE(seams.shown.first().kind, QStringLiteral("information"));
    QCOMPARE(seams.last(), QStringLiteral("End year processing has been completed sucessfully."));
    QCOMPARE(w->lblSrNo->text(), expectedSrNo);
    // A run ending the year stores D. A removal keeps the earlier closing date.
    QCOMPARE(shownClosingDate(), Dates::show(endYear ? D : Closing));
}

// What the second workstation saves: a journal voucher, or a new account with its opening row.
void TstEndOfYear::savedDuringTheRunIsRefused_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("journal voucher") << "voucher";
    QTest::newRow("new account with its opening row") << "account";
}

// A save from another connection during the run must wait for it, then be refused because the date
// is now closed, leaving nothing written.
void TstEndOfYear::savedDuringTheRunIsRefused()
{
    QFETCH(QString, what);
    KORVANT_OPEN_SHARED(tmp);
    fillLedger();
    const QMap<QString, qint64> atEnd = balances();
    // Watches connections so that someoneWaits() tells when a watched one is blocked waiting.
    TestSupport::LockWaits waits(tmp);
    // Midway through the run another workstation saves a journal voucher, or
    // a new account opening, dated before the new closing date, which it has
    // not yet seen.
    const QString lateCode = QStringLiteral("17-10-050");
    // These locals are written by the second thread and read only after join.
    bool refusedAsClosed = false;
    QString error;
    std::thread second;
    bool waited = false;
    // At stage 2 the second workstation starts on its own thread and connection. The run waits
    // until it is blocked, then continues, and that save resolves only afterwards.
    const EndOfYear::Result r = closeYear(D, [&](int done, int) {
        if (done != 2)
            return;
        // The thread opens its own named connection, since a QtSql connection must be used on the
        // thread that created it.
        second = std::thread([&] {
            DbConnection conn(QStringLiteral("second"));
            if (!tmp.open(conn, &error))
                return;
            waits.watch(conn);
            try {
                if (what == QLatin1String("voucher")) {
                    WorkTable table(conn, QStringLiteral("second-workstation"));
                    Vouchers::SaveRequest request;
                    // Dated 2 May 2024, before D, which the run is closing.
                    request.header = VoucherKey{VoucherTypes::Journal, 500, QDate(2024, 5, 2)};
                    table.addLine(request.header, dr(ZetaCode, Zeta, 33));
                    table.addLine(request.header, cr(AlphaCode, Alpha, 33));
                    refusedAsClosed = Vouchers::SaveVoucher(table, request, Clerk).refusal == Vouchers::Refusal::DateClosed;
                } else {
                    Accounts::NewAccount a;
                    a.code = lateCode;
                    a.name = QStringLiteral("LATE CUSTOMER");
                    a.balance = units(33);
                    a.openingDate = QDate(2024, 5, 2);
                    refusedAsClosed = Accounts::CreateAccount(a, Clerk, conn) == Accounts::CreateRefusal::DateClosed;
                }
            } catch (const DbError& e) {
                error = e.message();
            }
        });
        // Waits up to 10000 ms, so the run resumes only once the other save is actually blocked.
        waited = QTest::qWaitFor([&] { return waits.someoneWaits(); }, 10000);
    });
    // Joined after the run returns, so the thread's results are final before the checks.
    second.join();
    QVERIFY(waited);
    QCOMPARE(int(r.refusal), int(EndOfYear::Result::Refusal::None));
    // The second save must end as a returned refusal, not a thrown DbError.
    QCOMPARE(error, QString());
    QVERIFY(refusedAsClosed);
    // Neither voucher 500 nor the late account exists, and no balance has moved.
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance WHERE VoucherNo = 500")).toInt(), 0);
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyInfo WHERE PartyCode = ?"), {lateCode}).toInt(), 0);
    QCOMPARE(balances(), atEnd);
}

// A save that gives up waiting during the run gets the program's message, and the run still
// completes.
void TstEndOfYear::saveOutwaitedByTheRunIsSaidInWords()
{
    KORVANT_OPEN_SHARED(tmp);
    fillLedger();
    const QMap<QString, qint64> atEnd = balances();
    // Another workstation saves a voucher after the new closing date while
    // the run holds the books, and waits no longer than the program does
    // (shortened here): it is told so, nothing is written, and the run,
    // which waited for nobody, completes.
    DbConnection second(QStringLiteral("second"));
    // The second connection lives on this thread and its save is made from inside the progress
    // callback.
    QString error;
    QVERIFY2(tmp.open(second, &error), qPrintable(error));
    WorkTable table(second, QStringLiteral("second-workstation"));
    Vouchers::SaveRequest request;
    // Dated 2 Aug, after D, so only the wait for the run's locks can stop it.
    request.header = VoucherKey{VoucherTypes::Journal, 500, QDate(2024, 8, 2)};
    table.addLine(request.header, dr(ZetaCode, Zeta, 33));
    table.addLine(request.header, cr(AlphaCode, Alpha, 33));
    QString refusal;
    EndOfYear::Result r;
    {
        // Shortens the lock wait while this scope lasts.
        TestSupport::ShortLockWait shortWait;
        r = closeYear(D, [&](int done, int) {
            if (done != 2)
                return;
            try {
                // Called during stage 2 on the same thread. It waits, gives up, and its DbError
                // message is kept.
                Vouchers::SaveVoucher(table, request, Clerk);
            } catch (const DbError& e) {
                refusal = e.message();
            }
        });
    }
    QCOMPARE(int(r.refusal), int(EndOfYear::Result::Refusal::None));
    // The text the user sees when the wait runs out.
    QCOMPARE(refusal, QStringLiteral("Another workstation is working on the books. Please try again."));
    const QString saved = QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance WHERE VoucherNo = 500");
    QCOMPARE(db().scalar(saved).toInt(), 0);
    QCOMPARE(balances(), atEnd);
    QCOMPARE(shownClosingDate(), Dates::show(D));
    // Tried again, it saves.
    QCOMPARE(Vouchers::SaveVoucher(table, request, Clerk).refusal, Vouchers::Refusal::None);
    // The retry, made after the run, writes the voucher's two lines.
    QCOMPARE(db().scalar(saved).toInt(), 2);
}

QTEST_MAIN(TstEndOfYear)
#include "tst_endofyear.moc"
