// The chart of accounts on both engines: code rules and ranges, the fixed
// accounts of a new database, the last-code hint, the name search, and the
// creation of an account with its list row and opening posting, refused by
// the closing date as stored when it writes and, in the account window's
// words, for the values that window refuses.

#include "accounts/ChartOfAccounts.h"
#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/data/Lookups.h"
#include "support/TestSupport.h"

#include <QTest>

using namespace Accounts;

namespace {

// The user and entry date of the rows these tests write.
const Stamp Admin{QStringLiteral("ADMIN"), QDate(2024, 3, 15)};

// Each test opens the shared database with KORVANT_OPEN_SHARED before any helper here runs, and
// every helper reads or writes through this one connection.
DbConnection& db()
{
    return DbConnection::shared();
}

// Seeds a bare row in tblPartyInfo only, without going through CreateAccount: no list row in
// tblDBCR, no opening posting, and none of CreateAccount's checks. Code and name are bound
// parameters, so an apostrophe or backslash in a name is stored as typed. A database refusal
// surfaces as a DbError thrown by exec, which databaseKeepsCodesAndNamesUnique catches.
void addAccount(const QString& code, const QString& name)
{
    db().exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES (?, ?)"), {code, name});
}

// Counts the rows one account has in a table. The table name is spliced into the SQL text with
// arg(), while the code is bound, so callers pass only this file's fixed table names.
int count(const QString& table, const QString& code)
{
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PartyCode = ?").arg(table), {code}).toInt();
}

// The books closed at the end of 2023: the accounts below open on 1/1/2024.
void storeClosingDate(const QDate& date = QDate(2023, 12, 31))
{
    // Deleting first leaves at most one closing date stored, whatever an earlier call wrote.
    db().exec(QStringLiteral("DELETE FROM tblClosingDate"));
    // An invalid QDate stores nothing and leaves the table empty, which is how
    // createChecksTheClosingDate builds its "no closing date" row.
    if (date.isValid())
        db().exec(QStringLiteral("INSERT INTO tblClosingDate (ClosingDate) VALUES (?)"), {Dates::toDb(date)});
}

// Builds the smallest account that CreateAccount accepts. It opens on 1/1/2024, one day after the
// default closing date. The other fields keep NewAccount's defaults, so the balance is whatever
// that type starts with. The fixed care-of value lets createWritesThreeRows check that the field
// is stored untouched.
NewAccount account(const QString& code, const QString& name)
{
    NewAccount a;
    a.code = code;
    a.name = name;
    a.careOf = QStringLiteral("MR KHAN");
    a.openingDate = QDate(2024, 1, 1);
    return a;
}

// Reads column 0 of each row, the account code for AccountsNameLike results. It keeps the query's
// order, so comparisons against an expected list also check the sort.
QStringList codesOf(const Rows& rows)
{
    QStringList out;
    for (const QSqlRecord& r : rows)
        out << r.value(0).toString();
    return out;
}

} // namespace

// Each private slot runs once for every global data row that initTestCase_data adds, so every
// check below repeats on each engine.
class TstChartOfAccounts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }

    void codeRules_data();
    void codeRules();
    void codeRanges_data();
    void codeRanges();
    void fixedAccountsInANewDatabase();
    void lastCodeLike();
    void nameSearch_data();
    void nameSearch();
    void createWritesThreeRows_data();
    void createWritesThreeRows();
    void createRefusesDuplicates_data();
    void createRefusesDuplicates();
    void createRefusesWhatTheWindowRefuses_data();
    void createRefusesWhatTheWindowRefuses();
    void createChecksTheClosingDate_data();
    void createChecksTheClosingDate();
    void databaseKeepsCodesAndNamesUnique_data();
    void databaseKeepsCodesAndNamesUnique();
    void createIsAllOrNothing();
    void listRowsMayRepeat();
    void groupAccountIsSavedButNotListed();
};

// Codes use the mask form NN-NN-NNN, with '_' for a position left blank. A serial of 000 marks a
// group account. The class is the first two digits: "no hyphens" still gives 14, while both empty
// forms give -1.
void TstChartOfAccounts::codeRules_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<bool>("group");
    QTest::addColumn<int>("accountClass");

    QTest::newRow("posting account") << QStringLiteral("14-10-005") << true << false << 14;
    QTest::newRow("group account") << QStringLiteral("14-10-000") << true << true << 14;
    QTest::newRow("serial 001") << QStringLiteral("21-11-001") << true << false << 21;
    QTest::newRow("serial 100") << QStringLiteral("21-11-100") << true << false << 21;
    QTest::newRow("group digit blank") << QStringLiteral("14-1_-001") << false << false << 14;
    QTest::newRow("serial digit blank") << QStringLiteral("14-10-00_") << false << false << 14;
    QTest::newRow("empty mask") << EmptyCode << false << false << -1;
    QTest::newRow("empty text") << QString() << false << false << -1;
    QTest::newRow("no hyphens") << QStringLiteral("141000500") << false << false << 14;
    QTest::newRow("too long") << QStringLiteral("14-10-0050") << false << false << 14;
}

// IsGroupAccount is compared only for complete codes, since these rows fix no answer for
// incomplete ones.
void TstChartOfAccounts::codeRules()
{
    QFETCH(QString, code);
    QFETCH(bool, complete);
    QFETCH(bool, group);
    QFETCH(int, accountClass);
    QCOMPARE(IsCompleteCode(code), complete);
    if (complete)
        QCOMPARE(IsGroupAccount(code), group);
    QCOMPARE(AccountClass(code), accountClass);
}

// Each expected list follows the order of the table in codeRanges, because the test compares whole
// lists. Rows sit on range edges: 20-00-000 is outside Income while 20-00-001 is inside, and
// 12-99-999 ends the summary range, which 13-10-001 misses.
void TstChartOfAccounts::codeRanges_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("ranges");   // the ranges that hold it

    QTest::newRow("10-00-000") << QStringLiteral("10-00-000")
                               << QStringList{"summary", "complete"};
    QTest::newRow("12-99-999") << QStringLiteral("12-99-999") << QStringList{"summary", "complete"};
    QTest::newRow("13-10-001") << QStringLiteral("13-10-001") << QStringList{"complete"};
    QTest::newRow("14-00-000") << QStringLiteral("14-00-000")
                               << QStringList{"parties", "complete", "airlines"};
    QTest::newRow("cash account") << CashInHandCode << QStringList{"parties", "complete"};
    QTest::newRow("17-10-001") << QStringLiteral("17-10-001") << QStringList{"parties", "complete", "customers"};
    QTest::newRow("18-99-999") << QStringLiteral("18-99-999") << QStringList{"parties", "complete", "customers"};
    QTest::newRow("20-00-000") << QStringLiteral("20-00-000") << QStringList{"complete"};
    QTest::newRow("20-00-001") << QStringLiteral("20-00-001") << QStringList{"complete", "income"};
    QTest::newRow("20-10-001") << QStringLiteral("20-10-001")
                               << QStringList{"complete", "income", "incomeAccounts", "net"};
    QTest::newRow("21-00-001") << QStringLiteral("21-00-001") << QStringList{"complete", "net", "expenses"};
    QTest::newRow("21-11-000") << QStringLiteral("21-11-000")
                               << QStringList{"complete", "net", "expenses", "expenseAccounts", "vehicles"};
    QTest::newRow("21-12-001") << QStringLiteral("21-12-001")
                               << QStringList{"complete", "net", "expenses", "expenseAccounts"};
    QTest::newRow("99-99-999") << QStringLiteral("99-99-999") << QStringList{"complete", "net"};
    QTest::newRow("09-99-999") << QStringLiteral("09-99-999") << QStringList{};
}

void TstChartOfAccounts::codeRanges()
{
    QFETCH(QString, code);
    QFETCH(QStringList, ranges);
    // This order sets the order of the names in the holding list. A new range must be added here
    // and in every expected list in the same position.
    const QList<std::pair<QString, CodeRange>> all{
        {"summary", Ranges::BalanceSheetSummary}, {"parties", Ranges::Parties},
        {"complete", Ranges::CompleteBalanceSheet}, {"airlines", Ranges::AirlinesAgents},
        {"customers", Ranges::Customers},          {"income", Ranges::Income},
        {"incomeAccounts", Ranges::IncomeAccounts}, {"net", Ranges::NetProfit},
        {"expenses", Ranges::Expenses},           {"expenseAccounts", Ranges::ExpenseAccounts},
        {"vehicles", Ranges::Vehicles}};
    QStringList holding;
    for (const auto& [name, range] : all) {
        if (range.contains(code))
            holding << name;
    }
    QCOMPARE(holding, ranges);
    // Among these rows Hotels covers exactly the codes that AirlinesAgents covers, which here is
    // only 14-00-000.
    QCOMPARE(Ranges::Hotels.contains(code), ranges.contains(QStringLiteral("airlines")));
}

// A newly opened database already holds the fixed accounts, so lookups work both ways, code to
// name and name to code, before anything is added.
void TstChartOfAccounts::fixedAccountsInANewDatabase()
{
    KORVANT_OPEN_SHARED(tmp);
    QCOMPARE(PartyNameOf(CashInHandCode), CashInHandName);
    QCOMPARE(PartyNameOf(StockExpenseCode), StockExpenseName);
    QVERIFY(!PartyNameOf(DefaultServiceIncomeCode).isEmpty());
    QVERIFY(!PartyCodeOf(OtherServicesIncomeName).isEmpty());
    // Postings can name them at once: none is a group account.
    const QStringList names = PostingAccountNames();
    QVERIFY(names.contains(CashInHandName));
    QVERIFY(names.contains(StockExpenseName));
    QVERIFY(names.contains(OtherServicesIncomeName));

    // Only these three fixed codes are protected. The default service income account is fixed but
    // not protected, and an ordinary party code is not protected either.
    for (const QString& code : {CashInHandCode, SalesIncomeCode, StockExpenseCode})
        QVERIFY2(IsProtectedAccount(code), qPrintable(code));
    QVERIFY(!IsProtectedAccount(DefaultServiceIncomeCode));
    QVERIFY(!IsProtectedAccount(QStringLiteral("14-10-001")));
}

// Five seeded codes sit beside the fixed accounts. Each lookup returns the highest existing code
// that matches the mask's class and group, or an empty string when none matches.
void TstChartOfAccounts::lastCodeLike()
{
    KORVANT_OPEN_SHARED(tmp);
    for (const char* code : {"14-10-005", "14-12-003", "14-20-001", "16-10-001", "99-99-001"})
        addAccount(QString::fromLatin1(code), QStringLiteral("ACCOUNT ") + QString::fromLatin1(code));

    // Blank positions match any digit; the serial never counts.
    QCOMPARE(ClassGroupPattern(QStringLiteral("14-1_-___")), QStringLiteral("14-1_-%"));
    // An empty mask matches every code, so the highest code in the table wins. 99-99-001 is above
    // every fixed account.
    QCOMPARE(LastCodeLike(EmptyCode), QStringLiteral("99-99-001"));
    // Classes 10 to 19 match here. The highest such code, whether seeded or fixed, is the cash
    // account, which therefore lies above the seeded 16-10-001.
    QCOMPARE(LastCodeLike(QStringLiteral("1_-__-___")), CashInHandCode);
    QCOMPARE(LastCodeLike(QStringLiteral("14-__-___")), QStringLiteral("14-20-001"));
    QCOMPARE(LastCodeLike(QStringLiteral("14-1_-___")), QStringLiteral("14-12-003"));
    // The typed serial "9__" is dropped, so the pattern becomes 14-10-% and returns 14-10-005,
    // even though that serial is below 900.
    QCOMPARE(LastCodeLike(QStringLiteral("14-10-9__")), QStringLiteral("14-10-005"));
    QCOMPARE(LastCodeLike(QStringLiteral("_4-__-___")), QStringLiteral("14-20-001"));
    // A fixed account is the only code under 20-10, so the hint works on a database with nothing
    // seeded in that group.
    QCOMPARE(LastCodeLike(QStringLiteral("20-10-___")), DefaultServiceIncomeCode);
    QCOMPARE(LastCodeLike(QStringLiteral("33-__-___")), QString());
    // Codes exist in groups 14-10 and 14-12, but not in 14-11, so the result is empty rather than
    // a neighbouring code.
    QCOMPARE(LastCodeLike(QStringLiteral("14-11-___")), QString());
}

// The expected codes are in code order. The "empty lists all" row shows that four fixed accounts
// exist besides the four seeded ones. A typed '_' or '%' acts as a LIKE wildcard: "ALPHA_AIR"
// matches the space in "ALPHA AIR". A backslash matches only itself.
void TstChartOfAccounts::nameSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("codes");

    QTest::newRow("part, any case") << QStringLiteral("air") << QStringList{"14-10-001", "14-10-002"};
    QTest::newRow("apostrophe") << QStringLiteral("o'brien") << QStringList{"14-10-001"};
    QTest::newRow("empty lists all") << QString()
                                     << QStringList{"14-10-001", "14-10-002", "14-10-003", "14-10-004",
                                                    "19-10-001", "20-10-001", "20-10-002", "20-10-012"};
    QTest::newRow("underscore is a wildcard") << QStringLiteral("ALPHA_AIR") << QStringList{"14-10-002"};
    QTest::newRow("percent is a wildcard") << QStringLiteral("CASH%HAND") << QStringList{"19-10-001"};
    QTest::newRow("backslash is itself") << QStringLiteral("A\\B") << QStringList{"14-10-004"};
    QTest::newRow("ends in a backslash") << QStringLiteral("\\") << QStringList{"14-10-004"};
    // A quoted OR clause returns no rows at all, instead of every row.
    QTest::newRow("injection") << QStringLiteral("' OR '1'='1") << QStringList{};
    QTest::newRow("none") << QStringLiteral("NOBODY") << QStringList{};
}

void TstChartOfAccounts::nameSearch()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, codes);
    // The accounts are seeded out of code order, so the order checked later must come from the
    // query and not from insertion order.
    KORVANT_OPEN_SHARED_FOR_ROWS([] {
        addAccount(QStringLiteral("14-10-003"), QStringLiteral("50% TOURS"));
        addAccount(QStringLiteral("14-10-001"), QStringLiteral("O'BRIEN AIR"));
        addAccount(QStringLiteral("14-10-004"), QStringLiteral("A\\B TRAVEL"));
        addAccount(QStringLiteral("14-10-002"), QStringLiteral("ALPHA AIR"));
    });
    const Rows rows = AccountsNameLike(typed);
    QCOMPARE(codesOf(rows), codes);   // by code
    // Each result row carries exactly two columns, the first being the code that codesOf reads.
    if (!rows.isEmpty())
        QCOMPARE(rows.first().count(), 2);
}

// dr and cr are raw amounts in ten-thousandths: "1234567.89" gives 12345678900, and "0.1" gives
// 1000. The credit flag decides which column receives the amount. A zero balance still writes a
// posting with both sides 0.
void TstChartOfAccounts::createWritesThreeRows_data()
{
    QTest::addColumn<QString>("balance");
    QTest::addColumn<bool>("credit");
    QTest::addColumn<qint64>("dr");
    QTest::addColumn<qint64>("cr");

    QTest::newRow("debit") << QStringLiteral("1234567.89") << false << qint64(12345678900) << qint64(0);
    QTest::newRow("credit") << QStringLiteral("0.1") << true << qint64(0) << qint64(1000);
    QTest::newRow("zero still posts") << QStringLiteral("0") << false << qint64(0) << qint64(0);
    QTest::newRow("largest the box takes") << QStringLiteral("99999999999") << true << qint64(0)
                                           << qint64(999999999990000);
}

void TstChartOfAccounts::createWritesThreeRows()
{
    QFETCH(QString, balance);
    QFETCH(bool, credit);
    QFETCH(qint64, dr);
    QFETCH(qint64, cr);
    KORVANT_OPEN_SHARED(tmp);
    storeClosingDate();

    // Padded text fields come back trimmed. A payment term of 999 and a credit limit of 9999999999
    // are the largest values accepted, since createRefusesWhatTheWindowRefuses refuses 1000 and
    // 10000000000.
    NewAccount a = account(QStringLiteral("17-10-001"), QStringLiteral("  O'Neil Travels  "));
    a.address = QStringLiteral(" 12 MALL ROAD ");
    a.phone = QStringLiteral(" 042-111 ");
    a.fax = QStringLiteral("042-222");
    a.email = QStringLiteral(" o'neil@example.com ");
    a.description = QStringLiteral(" CUSTOMER ");
    a.currency = QStringLiteral(" PKR");
    a.paymentTerm = 999;
    a.creditLimit = Q_INT64_C(9999999999);
    a.balance = *Money::parse(balance);
    a.side = credit ? Side::CR : Side::DR;
    QCOMPARE(CreateAccount(a, Admin), CreateRefusal::None);

    const Rows info = db().rows(QStringLiteral(
        "SELECT PartyName, PartyAddress, PartyPhone, PartyFax, PartyEmail, PartyDesc, CareOf, UserName, "
        "Currency, PaymentTerm, CreditLimit FROM tblPartyInfo WHERE PartyCode = ?"), {a.code});
    QCOMPARE(info.size(), 1);
    const QSqlRecord& r = info.first();
    QCOMPARE(r.value(0).toString(), QStringLiteral("O'Neil Travels"));
    QCOMPARE(r.value(1).toString(), QStringLiteral("12 MALL ROAD"));
    QCOMPARE(r.value(2).toString(), QStringLiteral("042-111"));
    QCOMPARE(r.value(3).toString(), QStringLiteral("042-222"));
    QCOMPARE(r.value(4).toString(), QStringLiteral("o'neil@example.com"));
    QCOMPARE(r.value(5).toString(), QStringLiteral("CUSTOMER"));
    QCOMPARE(r.value(6).toString(), QStringLiteral("MR KHAN"));
    QCOMPARE(r.value(7).toString(), QStringLiteral("ADMIN"));
    QCOMPARE(r.value(8).toString(), QStringLiteral(" PKR"));   // as typed
    QCOMPARE(r.value(9).toLongLong(), 999);
    QCOMPARE(r.value(10).toLongLong(), Q_INT64_C(9999999999));

    // Creation adds exactly one list row for the new code.
    QCOMPARE(count(QStringLiteral("tblDBCR"), a.code), 1);

    // The opening posting is a JV with voucher number 0, dated on the opening day and stamped with
    // Admin's entry date. Its balance is dr minus cr, so the "credit" row stores -1000. Invoice,
    // search text and record number stay null.
    const Rows opening = db().rows(QStringLiteral(
        "SELECT VoucherType, VoucherNo, VDate, PartyName, PartyDR, PartyCR, PartyBalance, PartyDesc, CareOf, "
        "UserName, EntryDate, InvoiceNo, SearchDesc, RecordNo FROM tblPartyBalance WHERE PartyCode = ?"), {a.code});
    QCOMPARE(opening.size(), 1);
    const QSqlRecord& o = opening.first();
    QCOMPARE(o.value(0).toString(), QStringLiteral("JV"));
    QCOMPARE(o.value(1).toInt(), 0);
    QCOMPARE(Dates::fromDb(o.value(2)), QDate(2024, 1, 1));
    QCOMPARE(o.value(3).toString(), QStringLiteral("O'Neil Travels"));
    QCOMPARE(Money::fromDb(o.value(4)).raw(), dr);
    QCOMPARE(Money::fromDb(o.value(5)).raw(), cr);
    QCOMPARE(Money::fromDb(o.value(6)).raw(), dr - cr);
    QCOMPARE(o.value(7).toString(), Postings::OpeningDesc);
    QCOMPARE(o.value(8).toString(), QStringLiteral("MR KHAN"));
    QCOMPARE(o.value(9).toString(), QStringLiteral("ADMIN"));
    QCOMPARE(Dates::fromDb(o.value(10)), QDate(2024, 3, 15));
    QVERIFY(o.value(11).isNull());
    QVERIFY(o.value(12).isNull());
    QVERIFY(o.value(13).isNull());

    // Found by name as every window finds it: trimmed, any case, apostrophe and all.
    QCOMPARE(PartyCodeOf(QStringLiteral("o'neil travels ")), a.code);
    QCOMPARE(codesOf(AccountsNameLike(QStringLiteral("O'NEIL"))), QStringList{a.code});
    // The opening row leaves the journal numbering alone.
    QCOMPARE(NextVoucherNumber(QStringLiteral("JV")), 1);
}

// Names clash after trimming and ignoring case, but a name that only contains another name does
// not clash. When both the code and the name belong to existing accounts, Code is reported, so the
// code is checked first. A fixed account's code clashes like any other.
void TstChartOfAccounts::createRefusesDuplicates_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("duplicate");

    const int code = int(Duplicate::Code);
    const int name = int(Duplicate::Name);
    QTest::newRow("same code") << QStringLiteral("14-10-001") << QStringLiteral("NEW NAME") << code;
    QTest::newRow("same name") << QStringLiteral("14-10-009") << QStringLiteral("ALPHA AIR") << name;
    QTest::newRow("name in other case") << QStringLiteral("14-10-009") << QStringLiteral("Alpha Air") << name;
    QTest::newRow("name with blanks around") << QStringLiteral("14-10-009") << QStringLiteral("  alpha air ") << name;
    QTest::newRow("name with an apostrophe") << QStringLiteral("14-10-009") << QStringLiteral("o'brien travels")
                                             << name;
    QTest::newRow("code and name of two accounts") << QStringLiteral("14-10-001") << QStringLiteral("ALPHA AIR")
                                                   << code;
    QTest::newRow("fixed account") << CashInHandCode << QStringLiteral("PETTY CASH") << code;
    QTest::newRow("name inside a name is no clash") << QStringLiteral("14-10-009") << QStringLiteral("ALPHA")
                                                    << int(Duplicate::None);
}

void TstChartOfAccounts::createRefusesDuplicates()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(int, duplicate);
    KORVANT_OPEN_SHARED(tmp);
    storeClosingDate();
    addAccount(QStringLiteral("14-10-001"), QStringLiteral("O'BRIEN TRAVELS"));
    addAccount(QStringLiteral("14-10-002"), QStringLiteral("ALPHA AIR"));
    // This count includes the fixed accounts, so the later check adds 1 to it rather than
    // comparing against 2.
    const int accounts = db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyInfo")).toInt();

    QCOMPARE(int(FindDuplicate(code, name)), duplicate);
    // Maps each Duplicate answer to the refusal CreateAccount must give for the same input.
    const CreateRefusal refusal = duplicate == int(Duplicate::Code)   ? CreateRefusal::CodeExists
                                : duplicate == int(Duplicate::Name)   ? CreateRefusal::NameExists
                                                                      : CreateRefusal::None;
    QCOMPARE(CreateAccount(account(code, name), Admin), refusal);
    const int added = duplicate == int(Duplicate::None) ? 1 : 0;
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyInfo")).toInt(), accounts + added);
    // These counts are absolute. A new database plus addAccount holds no list rows or postings, so
    // any row here came from CreateAccount.
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblDBCR")).toInt(), added);
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance")).toInt(), added);
}

// Checks run in a fixed order: a row with both a bad code and a blank name gets the code message.
// The accepted ranges are a balance of at least 0, a payment term from 0 to 999, and a credit
// limit from 0 to 9999999999.
void TstChartOfAccounts::createRefusesWhatTheWindowRefuses_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("balance");       // raw ten-thousandths
    QTest::addColumn<int>("paymentTerm");
    QTest::addColumn<qint64>("creditLimit");
    QTest::addColumn<QString>("message");

    const QString code = QStringLiteral("17-10-005");
    const QString name = QStringLiteral("NEW CUSTOMER");
    const QString codeMissing = QStringLiteral("Party Code is missing, Enter proper party code");
    QTest::newRow("a position left blank") << QStringLiteral("17-1_-005") << name << qint64(0) << 0 << qint64(0)
                                           << codeMissing;
    QTest::newRow("empty code box") << EmptyCode << name << qint64(0) << 0 << qint64(0) << codeMissing;
    QTest::newRow("no code") << QString() << name << qint64(0) << 0 << qint64(0) << codeMissing;
    QTest::newRow("code before name") << QStringLiteral("17-10-00_") << QStringLiteral(" ") << qint64(0) << 0
                                      << qint64(0) << codeMissing;
    QTest::newRow("blank name") << code << QStringLiteral("   ") << qint64(0) << 0 << qint64(0)
                                << QStringLiteral("Party name is missing, Blank name is not acceptable");
    QTest::newRow("negative balance") << code << name << qint64(-1) << 0 << qint64(0)
                                      << QStringLiteral("Wrong balance, please enter correct balance amount");
    const QString term = QStringLiteral("Wrong payment term, please enter payment term in digits");
    QTest::newRow("payment term of four digits") << code << name << qint64(0) << 1000 << qint64(0) << term;
    QTest::newRow("negative payment term") << code << name << qint64(0) << -1 << qint64(0) << term;
    const QString limit = QStringLiteral("Wrong credit limit, please enter credit limit in digits");
    QTest::newRow("credit limit of eleven digits") << code << name << qint64(0) << 0 << Q_INT64_C(10000000000)
                                                   << limit;
    QTest::newRow("negative credit limit") << code << name << qint64(0) << 0 << qint64(-1) << limit;
}

// The creation refuses, in the account window's words, the values that
// window refuses, whoever calls it; nothing is written.
void TstChartOfAccounts::createRefusesWhatTheWindowRefuses()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(qint64, balance);
    QFETCH(int, paymentTerm);
    QFETCH(qint64, creditLimit);
    QFETCH(QString, message);
    KORVANT_OPEN_SHARED(tmp);
    storeClosingDate();
    const int accounts = db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyInfo")).toInt();
    NewAccount a = account(code, name);
    // The balance is set raw, so -1 is one ten-thousandth below zero, the smallest negative
    // amount.
    a.balance = Money::fromRaw(balance);
    a.paymentTerm = paymentTerm;
    a.creditLimit = creditLimit;
    const CreateRefusal refusal = CreateAccount(a, Admin);
    // The test compares the message text rather than the enum value, so the wording the user sees
    // is part of the contract.
    QCOMPARE(CreateRefusalText(refusal), message);
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyInfo")).toInt(), accounts);
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblDBCR")).toInt(), 0);
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance")).toInt(), 0);
}

// An opening date on the closing date itself is accepted, and the day before is refused. An
// invalid closing date or opening date gives its own refusal.
void TstChartOfAccounts::createChecksTheClosingDate_data()
{
    QTest::addColumn<QDate>("closing");
    QTest::addColumn<QDate>("opening");
    QTest::addColumn<int>("refusal");

    const QDate closing(2023, 12, 31);
    QTest::newRow("no closing date") << QDate() << QDate(2024, 1, 1) << int(CreateRefusal::ClosingDateMissing);
    QTest::newRow("day before closing") << closing << QDate(2023, 12, 30) << int(CreateRefusal::DateClosed);
    QTest::newRow("closing date itself") << closing << closing << int(CreateRefusal::None);
    QTest::newRow("day after") << closing << QDate(2024, 1, 1) << int(CreateRefusal::None);
    QTest::newRow("no date") << closing << QDate() << int(CreateRefusal::DateMissing);
}

// The creation itself decides by the closing date as stored when it writes:
// an opening row before it is never written, whatever a window checked.
void TstChartOfAccounts::createChecksTheClosingDate()
{
    QFETCH(QDate, closing);
    QFETCH(QDate, opening);
    QFETCH(int, refusal);
    KORVANT_OPEN_SHARED(tmp);
    // For the "no closing date" row this call stores nothing, because the QDate is invalid.
    storeClosingDate(closing);
    NewAccount a = account(QStringLiteral("17-10-003"), QStringLiteral("LATE CUSTOMER"));
    a.openingDate = opening;
    a.balance = *Money::parse(QStringLiteral("150"));
    QCOMPARE(int(CreateAccount(a, Admin)), refusal);
    const int written = refusal == int(CreateRefusal::None) ? 1 : 0;
    QCOMPARE(count(QStringLiteral("tblPartyInfo"), a.code), written);
    QCOMPARE(count(QStringLiteral("tblDBCR"), a.code), written);
    QCOMPARE(count(QStringLiteral("tblPartyBalance"), a.code), written);
    // No transaction is left open, whether creation was refused or succeeded.
    QCOMPARE(db().transactionDepth(), 0);
}

// A trailing or leading blank is refused even though no account named "BETA AIR" exists, so the
// database refuses untrimmed names as well as repeats. The name check also ignores case.
void TstChartOfAccounts::databaseKeepsCodesAndNamesUnique_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("same code") << QStringLiteral("14-10-002") << QStringLiteral("OTHER") << false;
    QTest::newRow("same name") << QStringLiteral("14-10-009") << QStringLiteral("ALPHA AIR") << false;
    QTest::newRow("name in other case") << QStringLiteral("14-10-009") << QStringLiteral("alpha AIR") << false;
    QTest::newRow("name not trimmed") << QStringLiteral("14-10-009") << QStringLiteral("BETA AIR ") << false;
    QTest::newRow("name with a leading blank") << QStringLiteral("14-10-009") << QStringLiteral(" BETA AIR") << false;
    QTest::newRow("new code and name") << QStringLiteral("14-10-009") << QStringLiteral("BETA AIR") << true;
}

void TstChartOfAccounts::databaseKeepsCodesAndNamesUnique()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    KORVANT_OPEN_SHARED(tmp);
    addAccount(QStringLiteral("14-10-002"), QStringLiteral("ALPHA AIR"));
    // Whatever writes the table (another window, another workstation), the
    // database itself refuses a second code or name.
    bool refused = false;
    try {
        // addAccount bypasses CreateAccount, so any refusal here comes from the database, raised
        // as a DbError.
        addAccount(code, name);
    } catch (const DbError&) {
        refused = true;
    }
    QCOMPARE(refused, !accepted);
}

void TstChartOfAccounts::createIsAllOrNothing()
{
    KORVANT_OPEN_SHARED(tmp);
    storeClosingDate();
    const QString code = QStringLiteral("14-10-007");
    // The opening posting cannot be written: the account and its list row
    // must not stay behind.
    db().exec(QStringLiteral("ALTER TABLE tblPartyBalance RENAME TO tblPartyBalanceGone"));
    bool failed = false;
    try {
        CreateAccount(account(code, QStringLiteral("HALF WRITTEN")), Admin);
    } catch (const DbError& e) {
        failed = true;
        QVERIFY(!e.message().isEmpty());
    }
    QVERIFY(failed);
    // With no transaction left open and no rows left for the code, the earlier inserts were rolled
    // back together with the failed one.
    QCOMPARE(db().transactionDepth(), 0);
    QCOMPARE(count(QStringLiteral("tblPartyInfo"), code), 0);
    QCOMPARE(count(QStringLiteral("tblDBCR"), code), 0);
    QVERIFY(PartyCodeOf(QStringLiteral("HALF WRITTEN")).isEmpty());
}

// CreateAccount adds its list row even when the code is already listed. tblDBCR keeps no
// uniqueness on PartyCode.
void TstChartOfAccounts::listRowsMayRepeat()
{
    KORVANT_OPEN_SHARED(tmp);
    storeClosingDate();
    const QString code = QStringLiteral("17-10-004");
    // Listed before the account exists: listed twice afterwards.
    db().exec(QStringLiteral("INSERT INTO tblDBCR (PartyCode) VALUES (?)"), {code});
    QCOMPARE(CreateAccount(account(code, QStringLiteral("LISTED EARLY")), Admin), CreateRefusal::None);
    QCOMPARE(count(QStringLiteral("tblDBCR"), code), 2);
}

// A group account, with serial 000, is accepted with its info row and opening posting. It is left
// out of both posting-name lists, the full list and the one filtered by range, but the name search
// still finds it.
void TstChartOfAccounts::groupAccountIsSavedButNotListed()
{
    KORVANT_OPEN_SHARED(tmp);
    storeClosingDate();
    const QString code = QStringLiteral("14-30-000");
    QCOMPARE(CreateAccount(account(code, QStringLiteral("AGENTS")), Admin), CreateRefusal::None);
    QCOMPARE(count(QStringLiteral("tblPartyInfo"), code), 1);
    QCOMPARE(count(QStringLiteral("tblPartyBalance"), code), 1);
    QVERIFY(!PostingAccountNames().contains(QStringLiteral("AGENTS")));
    QVERIFY(!PostingAccountNamesBetween(Ranges::AirlinesAgents.from, Ranges::AirlinesAgents.to)
                 .contains(QStringLiteral("AGENTS")));
    QCOMPARE(codesOf(AccountsNameLike(QStringLiteral("AGENTS"))), QStringList{code});
}

// QTEST_MAIN supplies main() and runs every private slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstChartOfAccounts)
#include "tst_chartofaccounts.moc"
