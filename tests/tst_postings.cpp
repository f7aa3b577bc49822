// The ledger's row families, balances and cash in hand, and the voucher work
// table with its sessions, line numbers, states and grid, on both engines.

#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/data/Lookups.h"
#include "core/data/Money.h"
#include "core/forms/DataGrid.h"
#include "core/forms/RunState.h"
#include "support/TestSupport.h"
#include "vouchers/Postings.h"
#include "vouchers/VoucherGrid.h"
#include "vouchers/Vouchers.h"
#include "vouchers/WorkTable.h"

#include <QTableView>
#include <QTest>

namespace {

Money m(const char* text)
{
    return *Money::parse(QString::fromLatin1(text));
}

PostingLine lineOf(const QString& code, const QString& name, Money amount, Side side, const QString& desc = {},
                   const QString& invoice = {}, const QString& search = {})
{
    PostingLine l;
    l.partyCode = code;
    l.partyName = name;
    l.amount = amount;
    l.side = side;
    l.desc = desc;
    l.invoiceNo = invoice;
    l.searchDesc = search;
    return l;
}

QSqlRecord rowBySrNo(qint64 srNo)
{
    const Rows r = DbConnection::shared().rows(QStringLiteral("SELECT * FROM tblPartyBalance WHERE SrNo = ?"),
                                               {QVariant::fromValue<qlonglong>(srNo)});
    return r.isEmpty() ? QSqlRecord() : r.first();
}

int ledgerRows()
{
    return DbConnection::shared().scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance")).toInt();
}

QString textOf(const QSqlRecord& r, const char* column)
{
    return r.value(QString::fromLatin1(column)).toString();
}

bool isNull(const QSqlRecord& r, const char* column)
{
    return r.value(QString::fromLatin1(column)).isNull();
}

Money moneyOf(const QSqlRecord& r, const char* column)
{
    return Money::fromDb(r.value(QString::fromLatin1(column)));
}

const QDate Today(2024, 7, 15);
// The user and entry date of the rows these tests write.
const Stamp Clerk{QStringLiteral("CLERK"), Today};
const QString Alpha = QStringLiteral("14-10-001");
const QString AlphaName = QStringLiteral("ALPHA AIR");
const QString Beta = QStringLiteral("17-10-001");
const QString BetaName = QStringLiteral("BETA CUSTOMER");

} // namespace

class TstPostings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void init()
    {
        rt().reset();
        rt().CurrentUserName = QStringLiteral("CLERK");
        rt().TodayDate = Today;
    }

    void rowFamiliesWriteTheirExactValues_data();
    void rowFamiliesWriteTheirExactValues();
    void openingRowLeavesInvoiceSearchAndRecordUnwritten();
    void balancesAndCashInHand();
    void writersRefuseWhatTheLedgerForbids();

    void workTableIsIsolatedBetweenSessions();
    void lineNumbersAndStates();
    void gridShowsPendingLinesOfTheSession();
};

// ---------------------------------------------------------------- postings

void TstPostings::rowFamiliesWriteTheirExactValues_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("desc");
    QTest::addColumn<QString>("invoice");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("dr");
    QTest::addColumn<QString>("cr");
    QTest::addColumn<QString>("balance");

    QTest::newRow("voucher line, debit") << "line" << "JV" << "DR" << Alpha << "TICKETS" << "12345" << "AIR"
                                         << "100.25" << "0" << "100.25";
    QTest::newRow("voucher line, credit") << "line" << "BR" << "CR" << Beta << "RECEIVED" << "" << "BANK"
                                          << "0" << "0.0001" << "-0.0001";
    // The cash row of a cash paid voucher of 150 credits the cash account.
    QTest::newRow("cash row, CP") << "cash" << "CP" << "" << Accounts::CashInHandCode << "CASH IN HAND" << ""
                                  << "" << "0" << "150" << "-150";
    // The cash row of a cash received voucher of 200 debits it.
    QTest::newRow("cash row, CR") << "cash" << "CR" << "" << Accounts::CashInHandCode << "CASH IN HAND" << ""
                                  << "" << "200" << "0" << "200";
}

void TstPostings::rowFamiliesWriteTheirExactValues()
{
    QFETCH(QString, family);
    QFETCH(QString, type);
    QFETCH(QString, side);
    QFETCH(QString, code);
    QFETCH(QString, desc);
    QFETCH(QString, invoice);
    QFETCH(QString, search);
    QFETCH(QString, dr);
    QFETCH(QString, cr);
    QFETCH(QString, balance);
    KORVANT_OPEN_SHARED(tmp);

    const VoucherKey key{type, 7, QDate(2024, 3, 31)};
    qint64 srNo = 0;
    if (family == QLatin1String("line")) {
        const Side s = *sideFromText(side);
        const Money amount = s == Side::DR ? *Money::parse(dr) : *Money::parse(cr);
        srNo = InsertVoucherLine(key, lineOf(code, code == Alpha ? AlphaName : BetaName, amount, s, desc, invoice, search), Clerk);
    } else {
        srNo = InsertCashRow(key, type == QLatin1String("CP") ? *Money::parse(cr) : *Money::parse(dr), Clerk);
    }
    QVERIFY(srNo > 0);
    QCOMPARE(ledgerRows(), 1);
    const QSqlRecord r = rowBySrNo(srNo);
    QCOMPARE(textOf(r, "VoucherType"), type);
    QCOMPARE(r.value(QStringLiteral("VoucherNo")).toLongLong(), 7);
    QCOMPARE(Dates::fromDb(r.value(QStringLiteral("VDate"))), QDate(2024, 3, 31));
    QCOMPARE(textOf(r, "PartyCode"), code);
    if (family == QLatin1String("cash"))
        QCOMPARE(textOf(r, "PartyName"), QStringLiteral("CASH IN HAND"));
    QCOMPARE(moneyOf(r, "PartyDR"), *Money::parse(dr));
    QCOMPARE(moneyOf(r, "PartyCR"), *Money::parse(cr));
    QCOMPARE(moneyOf(r, "PartyBalance"), *Money::parse(balance));
    QCOMPARE(textOf(r, "PartyDesc"), desc);
    // Empty text, not null, where nothing was typed (the cash row's invoice
    // number and search tag); never a care-of name or record number.
    QVERIFY(!isNull(r, "InvoiceNo"));
    QVERIFY(!isNull(r, "SearchDesc"));
    QCOMPARE(textOf(r, "InvoiceNo"), invoice);
    QCOMPARE(textOf(r, "SearchDesc"), search);
    QVERIFY(isNull(r, "CareOf"));
    QVERIFY(isNull(r, "RecordNo"));
    QCOMPARE(textOf(r, "UserName"), QStringLiteral("CLERK"));
    QCOMPARE(Dates::fromDb(r.value(QStringLiteral("EntryDate"))), Today);
}

void TstPostings::openingRowLeavesInvoiceSearchAndRecordUnwritten()
{
    KORVANT_OPEN_SHARED(tmp);
    const qint64 credit = InsertOpeningRow(Alpha, AlphaName, QDate(2024, 1, 1), m("500"), Side::CR, Clerk);
    const qint64 debit = InsertOpeningRow(Beta, BetaName, QDate(2024, 1, 1), m("0"), Side::DR, Clerk,
                                          QStringLiteral("MR KHAN"));
    const QSqlRecord c = rowBySrNo(credit);
    QCOMPARE(textOf(c, "VoucherType"), QStringLiteral("JV"));
    QCOMPARE(c.value(QStringLiteral("VoucherNo")).toInt(), 0);
    QCOMPARE(Dates::fromDb(c.value(QStringLiteral("VDate"))), QDate(2024, 1, 1));
    QCOMPARE(textOf(c, "PartyName"), AlphaName);
    QCOMPARE(moneyOf(c, "PartyDR"), m("0"));
    QCOMPARE(moneyOf(c, "PartyCR"), m("500"));
    QCOMPARE(moneyOf(c, "PartyBalance"), m("-500"));
    QCOMPARE(textOf(c, "PartyDesc"), QStringLiteral("OPENING BALANCE"));
    QVERIFY(isNull(c, "InvoiceNo"));
    QVERIFY(isNull(c, "SearchDesc"));
    QVERIFY(isNull(c, "RecordNo"));
    QVERIFY(isNull(c, "CareOf"));
    QCOMPARE(textOf(c, "UserName"), QStringLiteral("CLERK"));
    QCOMPARE(Dates::fromDb(c.value(QStringLiteral("EntryDate"))), Today);

    // At account creation the care-of name goes with it; a balance of 0
    // still writes the row.
    const QSqlRecord d = rowBySrNo(debit);
    QCOMPARE(textOf(d, "CareOf"), QStringLiteral("MR KHAN"));
    QCOMPARE(moneyOf(d, "PartyDR"), m("0"));
    QCOMPARE(moneyOf(d, "PartyBalance"), m("0"));
    QVERIFY(isNull(d, "InvoiceNo"));
    QVERIFY(OpeningRowOf(Beta) == debit);
    QVERIFY(!OpeningRowOf(QStringLiteral("21-12-001")));

    // Opening rows leave the journal numbering at 1.
    QCOMPARE(NextVoucherNumber(QStringLiteral("JV")), qint64(1));
}

void TstPostings::balancesAndCashInHand()
{
    KORVANT_OPEN_SHARED(tmp);
    // An account whose only row is an opening credit of 500.
    InsertOpeningRow(Alpha, AlphaName, QDate(2024, 1, 1), m("500"), Side::CR, Clerk);
    const LedgerBalance a = AccountBalance(Alpha);
    QVERIFY(a.hasPostings);
    QCOMPARE(a.total, m("-500"));
    QCOMPARE(a.amount(), m("500"));
    QCOMPARE(a.sideText(), QStringLiteral("CR"));
    QCOMPARE(a.shown(), QStringLiteral("500 CR"));

    // No row at all: nothing to show; rows summing to zero: a debit of 0.
    QVERIFY(!AccountBalance(Beta).hasPostings);
    InsertVoucherLine({QStringLiteral("JV"), 1, QDate(2024, 2, 1)}, lineOf(Beta, BetaName, m("75.5"), Side::DR), Clerk);
    InsertVoucherLine({QStringLiteral("JV"), 2, QDate(2024, 2, 2)}, lineOf(Beta, BetaName, m("75.5"), Side::CR), Clerk);
    const LedgerBalance zero = AccountBalance(Beta);
    QVERIFY(zero.hasPostings);
    QCOMPARE(zero.shown(), QStringLiteral("0 DR"));

    // Cash in hand: an opening debit of 1000, a CP voucher of 2234.567 the
    // next day, a CR voucher of 0.0001 later: all dates, or before a date.
    InsertOpeningRow(Accounts::CashInHandCode, QStringLiteral("CASH IN HAND"), QDate(2024, 1, 1), m("1000"), Side::DR, Clerk);
    InsertCashRow({QStringLiteral("CP"), 1, QDate(2024, 1, 2)}, m("2234.567"), Clerk);
    InsertCashRow({QStringLiteral("CR"), 1, QDate(2024, 1, 3)}, m("0.0001"), Clerk);
    const LedgerBalance cash = ReadCashInHand();
    QCOMPARE(cash.total, m("-1234.5669"));
    QCOMPARE(cash.amount(), m("1234.5669"));
    QCOMPARE(cash.sideText(), QStringLiteral("CR"));
    QCOMPARE(cash.shown(2), QStringLiteral("1234.57 CR"));
    QCOMPARE(cash.shown(0), QStringLiteral("1235 CR"));
    // Strictly before the date: the day's own rows are left out.
    const LedgerBalance before = ReadCashInHand(QDate(2024, 1, 2));
    QCOMPARE(before.amount(), m("1000"));
    QCOMPARE(before.sideText(), QStringLiteral("DR"));
    // Before every posting: 0 DR.
    const LedgerBalance none = ReadCashInHand(QDate(2023, 12, 31));
    QVERIFY(!none.hasPostings);
    QCOMPARE(none.amount(), Money());
    QCOMPARE(none.sideText(), QStringLiteral("DR"));
}

void TstPostings::writersRefuseWhatTheLedgerForbids()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    const QDate d(2024, 5, 5);
    // Voucher number 0 belongs to opening rows: no voucher line or cash row takes it.
    QVERIFY_THROWS_EXCEPTION(PostingRefused,
                             InsertVoucherLine({QStringLiteral("JV"), 0, d}, lineOf(Alpha, AlphaName, m("1"), Side::DR), Clerk));
    QVERIFY_THROWS_EXCEPTION(PostingRefused,
                             InsertVoucherLine({QStringLiteral("CP"), 0, d}, lineOf(Alpha, AlphaName, m("1"), Side::DR), Clerk));
    QVERIFY_THROWS_EXCEPTION(PostingRefused, InsertCashRow({QStringLiteral("CP"), 0, d}, m("1"), Clerk));
    QVERIFY_THROWS_EXCEPTION(PostingRefused,
                             InsertVoucherLine({QStringLiteral("JV"), -3, d}, lineOf(Alpha, AlphaName, m("1"), Side::DR), Clerk));
    // A refusal is a DbError, so the handlers that show database errors show it.
    try {
        InsertVoucherLine({QStringLiteral("JV"), 0, d}, lineOf(Alpha, AlphaName, m("1"), Side::DR), Clerk);
        QFAIL("voucher number 0 was written");
    } catch (const DbError& e) {
        QVERIFY(e.message().contains(QStringLiteral("0")));
    }
    // The side gives the sign: a negative amount, a cash row of a journal
    // voucher and a line without a date are refused too.
    QVERIFY_THROWS_EXCEPTION(PostingRefused,
                             InsertVoucherLine({QStringLiteral("JV"), 1, d}, lineOf(Alpha, AlphaName, m("-1"), Side::DR), Clerk));
    QVERIFY_THROWS_EXCEPTION(PostingRefused, InsertCashRow({QStringLiteral("JV"), 1, d}, m("10"), Clerk));
    QVERIFY_THROWS_EXCEPTION(PostingRefused, InsertCashRow({QStringLiteral("CP"), 1, d}, m("-10"), Clerk));
    QVERIFY_THROWS_EXCEPTION(PostingRefused,
                             InsertVoucherLine({QStringLiteral("JV"), 1, QDate()}, lineOf(Alpha, AlphaName, m("1"), Side::DR), Clerk));
    QCOMPARE(ledgerRows(), 0);

    // At most one opening row per account.
    InsertOpeningRow(Alpha, AlphaName, d, m("10"), Side::DR, Clerk);
    QVERIFY_THROWS_EXCEPTION(PostingRefused, InsertOpeningRow(Alpha, AlphaName, d, m("20"), Side::CR, Clerk));
    QCOMPARE(ledgerRows(), 1);

    // The database keeps number 0 for opening rows against any other writer.
    const QString raw = QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VoucherNo, VDate, PartyCode, "
                                       "PartyName, PartyDesc) VALUES (?, ?, ?, ?, ?, ?)");
    QVERIFY_THROWS_EXCEPTION(DbError, db.exec(raw, {QStringLiteral("CP"), 0, Dates::toDb(d), Beta, BetaName,
                                                   QStringLiteral("OPENING BALANCE")}));
    QVERIFY_THROWS_EXCEPTION(DbError, db.exec(raw, {QStringLiteral("JV"), 0, Dates::toDb(d), Beta, BetaName,
                                                   QStringLiteral("SALARY")}));
    QVERIFY_THROWS_EXCEPTION(DbError, db.exec(raw, {QStringLiteral("JV"), 0, Dates::toDb(d), Beta, BetaName, QVariant()}));
    QVERIFY_THROWS_EXCEPTION(DbError, db.exec(raw, {QStringLiteral("JV"), -1, Dates::toDb(d), Beta, BetaName,
                                                   QStringLiteral("X")}));
    QCOMPARE(ledgerRows(), 1);
}

// -------------------------------------------------------------- work table

namespace {

const VoucherKey Cp5{QStringLiteral("CP"), 5, QDate(2024, 6, 1)};

struct Session {
    DbConnection conn;
    WorkTable table;
    Session(const TestSupport::TempDatabase& tmp, const QString& connName, const QString& id)
        : conn(connName), table(conn, id)
    {
        QString error;
        if (!tmp.open(conn, &error))
            qFatal("cannot open a second connection: %s", qPrintable(error));
    }
};

QStringList namesOf(const QList<WorkLine>& lines)
{
    QStringList out;
    for (const WorkLine& l : lines)
        out << QStringLiteral("%1:%2:%3").arg(l.lineNo).arg(l.partyName, l.state);
    return out;
}

} // namespace

void TstPostings::workTableIsIsolatedBetweenSessions()
{
    KORVANT_OPEN_SHARED(tmp);
    // Two workstations on one database, each with its own connection and session.
    Session a(tmp, QStringLiteral("workstation-a"), QStringLiteral("session-a"));
    Session b(tmp, QStringLiteral("workstation-b"), QStringLiteral("session-b"));
    const VoucherKey jv{QStringLiteral("JV"), 9, QDate(2024, 6, 2)};

    // Both start at line 1: the numbers are per session.
    QCOMPARE(a.table.addLine(Cp5, lineOf(Alpha, AlphaName, m("100"), Side::DR)), 1);
    QCOMPARE(a.table.addLine(Cp5, lineOf(Beta, BetaName, m("50"), Side::DR)), 2);
    QCOMPARE(b.table.addLine(jv, lineOf(Beta, BetaName, m("30"), Side::CR)), 1);
    QCOMPARE(namesOf(a.table.lines()), QStringList({"1:ALPHA AIR:INSERT", "2:BETA CUSTOMER:INSERT"}));
    QCOMPARE(namesOf(b.table.lines()), QStringList({"1:BETA CUSTOMER:INSERT"}));

    // A change of line 1 in one session leaves the other's line 1.
    QVERIFY(b.table.changeLine(1, lineOf(Alpha, AlphaName, m("35"), Side::CR, QStringLiteral("CHANGED"))));
    QCOMPARE(a.table.line(1)->partyName, AlphaName);
    QCOMPARE(a.table.line(1)->dr, m("100"));
    QCOMPARE(b.table.line(1)->cr, m("35"));
    QCOMPARE(b.table.line(1)->desc, QStringLiteral("CHANGED"));

    // The header stamp reaches only the session's own lines.
    a.table.restampHeader({QStringLiteral("CP"), 6, QDate(2024, 6, 3)});
    QCOMPARE(a.table.line(2)->voucher, (VoucherKey{QStringLiteral("CP"), 6, QDate(2024, 6, 3)}));
    QCOMPARE(b.table.line(1)->voucher, jv);

    // Totals are the session's own.
    QCOMPARE(a.table.totals()->debit, m("150"));
    QCOMPARE(a.table.totals()->credit, m("0"));
    QCOMPARE(b.table.totals()->debit, m("0"));
    QCOMPARE(b.table.totals()->credit, m("35"));

    // Removing line 1 in one session keeps the other's.
    QVERIFY(a.table.removeLine(1));
    QCOMPARE(namesOf(a.table.lines()), QStringList({"2:BETA CUSTOMER:INSERT"}));
    QCOMPARE(namesOf(b.table.lines()), QStringList({"1:ALPHA AIR:INSERT"}));

    // Loading a saved voucher replaces only the session's own lines.
    const qint64 s1 = InsertVoucherLine(jv, lineOf(Alpha, AlphaName, m("10"), Side::DR), Clerk);
    InsertCashRow({QStringLiteral("CR"), 9, jv.date}, m("10"), Clerk);
    const qint64 s2 = InsertVoucherLine({QStringLiteral("CR"), 9, jv.date}, lineOf(Beta, BetaName, m("10"), Side::CR), Clerk);
    const std::optional<Vouchers::Loaded> cr9 = Vouchers::LoadForModify(a.table, {QStringLiteral("CR"), 9, jv.date});
    QVERIFY(cr9);
    QCOMPARE(cr9->lines, 1);
    QCOMPARE(namesOf(a.table.lines()), QStringList({QStringLiteral("%1:BETA CUSTOMER:UPDATE").arg(s2)}));
    QCOMPARE(namesOf(b.table.lines()), QStringList({"1:ALPHA AIR:INSERT"}));
    Q_UNUSED(s1);

    // Emptying one session's table leaves the other's lines for its save.
    b.table.clear();
    QVERIFY(b.table.lines().isEmpty());
    QVERIFY(!b.table.totals());
    QCOMPARE(a.table.lines().size(), 1);
    // The shared connection's own session sees none of them.
    QVERIFY(WorkTable().lines({LineStates::Insert, LineStates::Update, LineStates::Delete}).isEmpty());
}

void TstPostings::lineNumbersAndStates()
{
    KORVANT_OPEN_SHARED(tmp);
    WorkTable t;
    QVERIFY(!WorkTableSession().isEmpty());
    QCOMPARE(t.session(), WorkTableSession());
    t.clear();

    // A saved CP voucher: two party lines and its cash row.
    const VoucherKey cp{QStringLiteral("CP"), 3, QDate(2024, 4, 4)};
    const qint64 l1 = InsertVoucherLine(cp, lineOf(Alpha, AlphaName, m("100"), Side::DR, QStringLiteral("ONE"),
                                                   QStringLiteral("77"), QStringLiteral("TAG")), Clerk);
    const qint64 l2 = InsertVoucherLine(cp, lineOf(Beta, BetaName, m("50"), Side::DR, QStringLiteral("TWO")), Clerk);
    const qint64 cash = InsertCashRow(cp, m("150"), Clerk);

    // Loaded for modification: the party lines under their ledger numbers,
    // all "UPDATE", the cash row left out, every value copied.
    const std::optional<Vouchers::Loaded> loaded = Vouchers::LoadForModify(t, cp);
    QVERIFY(loaded);
    QCOMPARE(loaded->lines, 2);
    QCOMPARE(loaded->cashRowSrNo, std::optional<qint64>(cash));
    QCOMPARE(namesOf(t.lines()), QStringList({QStringLiteral("%1:ALPHA AIR:UPDATE").arg(l1),
                                              QStringLiteral("%1:BETA CUSTOMER:UPDATE").arg(l2)}));
    const WorkLine one = *t.line(l1);
    QCOMPARE(one.voucher, cp);
    QCOMPARE(one.invoiceNo, QStringLiteral("77"));
    QCOMPARE(one.searchDesc, QStringLiteral("TAG"));
    QCOMPARE(one.desc, QStringLiteral("ONE"));
    QCOMPARE(one.dr, m("100"));
    QCOMPARE(one.balance, m("100"));
    QCOMPARE(one.posting().side, Side::DR);
    QCOMPARE(one.posting().amount, m("100"));
    QCOMPARE(t.totals()->debit, m("150"));

    // A line added now takes a number no other line has.
    const qint64 added = t.addLine(cp, lineOf(Alpha, AlphaName, m("20"), Side::CR));
    QCOMPARE(added, std::max(l1, l2) + 1);
    QCOMPARE(t.line(added)->state, LineStates::Insert);
    QVERIFY(t.line(added)->invoiceNo.isNull());
    QVERIFY(t.line(added)->searchDesc.isNull());
    QCOMPARE(t.line(added)->balance, m("-20"));

    // A change touches exactly one line; "INSERT" stays "INSERT".
    QVERIFY(t.changeLine(added, lineOf(Beta, BetaName, m("25"), Side::CR)));
    QCOMPARE(t.line(added)->state, LineStates::Insert);
    QCOMPARE(t.line(added)->cr, m("25"));
    QCOMPARE(t.line(l1)->partyName, AlphaName);

    // Removing a loaded line marks it for the save; it leaves the grid and totals.
    QVERIFY(t.removeLine(l2));
    QCOMPARE(t.line(l2)->state, LineStates::Delete);
    QCOMPARE(t.totals()->debit, m("100"));
    QCOMPARE(t.totals()->credit, m("25"));
    // Changed again, it comes back as "UPDATE".
    QVERIFY(t.changeLine(l2, lineOf(Beta, BetaName, m("40"), Side::DR)));
    QCOMPARE(t.line(l2)->state, LineStates::Update);

    // A line that is not in the ledger goes at once: no "DELETE" mark that
    // a later change could turn into an "UPDATE" of a row that does not exist.
    QVERIFY(t.removeLine(added));
    QVERIFY(!t.line(added));
    QVERIFY(!t.changeLine(added, lineOf(Beta, BetaName, m("1"), Side::DR)));
    QVERIFY(!t.removeLine(added));
    QVERIFY(!t.line(added));

    QCOMPARE(namesOf(t.lines({LineStates::Delete})), QStringList());

    // A journal voucher's line on the cash account is one of its lines, not
    // a generated cash row: the load keeps it under its ledger number, every
    // value copied.
    const VoucherKey jv{QStringLiteral("JV"), 4, QDate(2024, 4, 5)};
    const qint64 j1 = InsertVoucherLine(jv, lineOf(Alpha, AlphaName, m("140"), Side::DR, QStringLiteral("PAID OUT")), Clerk);
    const qint64 jCash = InsertVoucherLine(jv, lineOf(Accounts::CashInHandCode, QStringLiteral("CASH IN HAND"),
                                                      m("140"), Side::CR, QStringLiteral("CASH TAKEN"),
                                                      QStringLiteral("88"), QStringLiteral("PETTY")), Clerk);
    const std::optional<Vouchers::Loaded> withCash = Vouchers::LoadForModify(t, jv);
    QVERIFY(withCash);
    QCOMPARE(withCash->lines, 2);
    QVERIFY(!withCash->cashRowSrNo);
    QCOMPARE(namesOf(t.lines()), QStringList({QStringLiteral("%1:ALPHA AIR:UPDATE").arg(j1),
                                              QStringLiteral("%1:CASH IN HAND:UPDATE").arg(jCash)}));
    const WorkLine cashLine = *t.line(jCash);
    QCOMPARE(cashLine.cr, m("140"));
    QCOMPARE(cashLine.desc, QStringLiteral("CASH TAKEN"));
    QCOMPARE(cashLine.invoiceNo, QStringLiteral("88"));
    QCOMPARE(cashLine.searchDesc, QStringLiteral("PETTY"));
    // A number the session already has is refused.
    QVERIFY_THROWS_EXCEPTION(
        DbError, DbConnection::shared().exec(
                     QStringLiteral("INSERT INTO tblPartyBalanceEmpty (SessionId, SrNo, VoucherType, VoucherNo, VDate, "
                                    "PartyCode, PartyName, DBCR) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {t.session(), QVariant::fromValue<qlonglong>(j1), jv.type, QVariant::fromValue<qlonglong>(jv.number),
                      Dates::toDb(jv.date), Alpha, AlphaName, LineStates::Insert}));
    // Totals with and without the cash account's lines.
    QCOMPARE(t.totals()->credit, m("140"));
    QCOMPARE(t.totals(true)->credit, m("0"));
    QCOMPARE(t.totals(true)->debit, m("140"));

    // A new voucher after the table is emptied numbers from 1 again, and a
    // removed last line's number may be taken again: nothing else holds it.
    t.clear();
    QCOMPARE(t.addLine(cp, lineOf(Alpha, AlphaName, m("1"), Side::DR)), 1);
    QCOMPARE(t.addLine(cp, lineOf(Alpha, AlphaName, m("2"), Side::DR)), 2);
    QVERIFY(t.removeLine(2));
    QCOMPARE(t.addLine(cp, lineOf(Alpha, AlphaName, m("3"), Side::DR)), 2);
    QCOMPARE(t.lines().size(), 2);
    // No line, no totals (the boxes keep their text).
    t.clear();
    QVERIFY(!t.totals());
    QVERIFY_THROWS_EXCEPTION(PostingRefused, t.addLine(cp, lineOf(Alpha, AlphaName, m("-1"), Side::DR)));
}

void TstPostings::gridShowsPendingLinesOfTheSession()
{
    KORVANT_OPEN_SHARED(tmp);
    WorkTable mine;
    WorkTable other(DbConnection::shared(), QStringLiteral("another-workstation"));
    mine.clear();
    const VoucherKey jv{QStringLiteral("JV"), 12, QDate(2024, 2, 9)};
    other.addLine(jv, lineOf(Beta, BetaName, m("999"), Side::DR, QStringLiteral("NOT MINE")));
    mine.addLine(jv, lineOf(Alpha, AlphaName, m("1234.5"), Side::DR, QStringLiteral("FARE"), QStringLiteral("55")));
    mine.addLine(jv, lineOf(Beta, BetaName, m("1234.5"), Side::CR, QStringLiteral("RECEIPT")));
    // A loaded line marked for deletion is not shown.
    InsertVoucherLine({QStringLiteral("JV"), 11, QDate(2024, 2, 8)}, lineOf(Beta, BetaName, m("5"), Side::DR), Clerk);
    const qint64 gone = InsertVoucherLine({QStringLiteral("JV"), 11, QDate(2024, 2, 8)},
                                          lineOf(Alpha, AlphaName, m("5"), Side::CR), Clerk);
    WorkTable loaded(DbConnection::shared(), QStringLiteral("loading-workstation"));
    QVERIFY(Vouchers::LoadForModify(loaded, {QStringLiteral("JV"), 11, QDate(2024, 2, 8)}));
    loaded.removeLine(gone);

    DataGrid grid;
    BindVoucherGrid(&grid, mine);
    QCOMPARE(grid.caption(), QStringLiteral("VOUCHER TRANSACTION LIST"));
    const QList<DataGrid::Column> cols = VoucherGridColumns();
    QStringList captions;
    QList<int> widths;
    for (const DataGrid::Column& c : cols) {
        captions << c.caption;
        widths << c.widthTwips;
    }
    QCOMPARE(captions, QStringList({"SR #", "TYPE", "DATE", "V.#", "INVOICE", "DETAIL", "A/C NAME", "DEBIT", "CREDIT"}));
    QCOMPARE(widths, QList<int>({0, 600, 1100, 700, 700, 2613, 2350, 1200, 1200}));
    QCOMPARE(int(cols[0].alignment & Qt::AlignHorizontal_Mask), int(Qt::AlignHCenter));
    QCOMPARE(int(cols[3].alignment & Qt::AlignHorizontal_Mask), int(Qt::AlignHCenter));
    QCOMPARE(int(cols[7].alignment & Qt::AlignHorizontal_Mask), int(Qt::AlignRight));
    QVERIFY(grid.view()->isColumnHidden(0));
    QCOMPARE(grid.columnCount(), 9);

    // Only this session's pending lines, in line order, dates dd/mm/yyyy.
    QCOMPARE(grid.rowCount(), 2);
    QCOMPARE(grid.value(0, 0).toLongLong(), 1);
    QCOMPARE(grid.text(0, 1), QStringLiteral("JV"));
    QCOMPARE(grid.text(0, 2), QStringLiteral("09/02/2024"));
    QCOMPARE(grid.text(0, 3), QStringLiteral("12"));
    QCOMPARE(grid.text(0, 4), QStringLiteral("55"));
    QCOMPARE(grid.text(0, 5), QStringLiteral("FARE"));
    QCOMPARE(grid.text(0, 6), AlphaName);
    QCOMPARE(Money::fromDb(grid.value(0, 7)), m("1234.5"));
    QCOMPARE(Money::fromDb(grid.value(0, 8)), m("0"));
    QCOMPARE(grid.text(0, 7), QStringLiteral("1234.50"));
    QCOMPARE(grid.text(1, 5), QStringLiteral("RECEIPT"));
    QCOMPARE(Money::fromDb(grid.value(1, 8)), m("1234.5"));

    BindVoucherGrid(&grid, loaded);
    QCOMPARE(grid.rowCount(), 1);
    QCOMPARE(grid.text(0, 6), BetaName);
    QCOMPARE(grid.text(0, 2), QStringLiteral("08/02/2024"));

    // An emptied table leaves an empty grid with its columns.
    mine.clear();
    BindVoucherGrid(&grid, mine);
    QCOMPARE(grid.rowCount(), 0);
    QCOMPARE(grid.caption(), QStringLiteral("VOUCHER TRANSACTION LIST"));
}

QTEST_MAIN(TstPostings)
#include "tst_postings.moc"
