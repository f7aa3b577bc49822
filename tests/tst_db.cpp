// The database layer on both engines: a new account-year database, bound
// values, dates, amounts, case-insensitive text, transactions and errors.

#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/data/Like.h"
#include "core/data/Lookups.h"
#include "core/data/Money.h"
#include "core/data/Passwords.h"
#include "core/data/Schema.h"
#include "support/TestSupport.h"

#include <QTest>

// Each private slot below is a QtTest test; every one of them runs once per global data row, so
// each assertion is checked against every engine that TestSupport::addEngineRows lists.
class TstDb : public QObject {
    Q_OBJECT
private slots:
    // Global data rows. QtTest repeats every test function below once per row, and that is how the
    // same checks reach each engine.
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void newDatabaseHoldsFirstUseRows();
    void awkwardTextIsStoredAsGiven();
    void datesAndAmountsRoundTrip();
    void textComparesWithoutCase();
    void namesFoldAlikeBeyondAscii_data();
    void namesFoldAlikeBeyondAscii();
    void namesSortAlikeBeyondAscii();
    void likeRunsAlike();
    void transactionRollsBackOnError();
    void errorsReachTheCaller();
    void ledgerKeepsBalanceInvariant();
};

// A freshly opened database must already hold exactly one config row, one client-info row, no
// closing date, the four fixed party accounts and a single administrator logon.
void TstDb::newDatabaseHoldsFirstUseRows()
{
    // The macro binds tmp, which later tests use for its folder and engine. After this line,
    // DbConnection::shared() is the connection that every query below runs on.
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    const Rows config = db.rows(QStringLiteral("SELECT * FROM tblConfig"));
    QCOMPARE(config.size(), 1);
    QCOMPARE(config[0].value(QStringLiteral("ValueInPoints")).toString(), QStringLiteral("NO"));
    QCOMPARE(config[0].value(QStringLiteral("DecimalPointsNo")).toInt(), 2);
    QCOMPARE(config[0].value(QStringLiteral("UpdateStatus")).toString(), QStringLiteral("20200108"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblQVClientInfo")).toInt(), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblClosingDate")).toInt(), 0);

    // Each fixed code is bound as a parameter. The check takes a valid scalar as proof that the
    // row exists, and the failure message names the missing code.
    const QStringList fixed{QStringLiteral("19-10-001"), QStringLiteral("20-10-001"),
                            QStringLiteral("20-10-002"), QStringLiteral("20-10-012")};
    for (const QString& code : fixed)
        QVERIFY2(db.scalar(QStringLiteral("SELECT PartyName FROM tblPartyInfo WHERE PartyCode = ?"), {code}).isValid(),
                 qPrintable(code));
    // These two lookups put literals straight into the SQL and check one fixed account in both
    // directions: from code to name, and from name to code.
    QCOMPARE(db.scalar(QStringLiteral("SELECT PartyName FROM tblPartyInfo WHERE PartyCode = '19-10-001'")).toString(),
             QStringLiteral("CASH IN HAND"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT PartyCode FROM tblPartyInfo WHERE PartyName = 'OTHER SERVICES INCOM'")).toString(),
             QStringLiteral("20-10-012"));

    // The administrator's password is stored as an Argon2id hash only.
    const Rows users = db.rows(QStringLiteral("SELECT UserName, Password, UserType FROM tblLogon"));
    QCOMPARE(users.size(), 1);
    QCOMPARE(users[0].value(0).toString(), TestSupport::AdminName);
    const QString stored = users[0].value(1).toString();
    // The prefix shows the hash scheme. The next check makes sure the plain password does not
    // appear anywhere inside the stored string.
    QVERIFY(stored.startsWith(QStringLiteral("$argon2id$")));
    QVERIFY(!stored.contains(TestSupport::AdminPassword));
    QVERIFY(Passwords::verify(stored, TestSupport::AdminPassword));
    // Verification is exact. A lower-cased password, or one with a trailing space added, must
    // fail, so any trimming or case folding of the input before hashing would break these checks.
    QVERIFY(!Passwords::verify(stored, TestSupport::AdminPassword.toLower()));
    QVERIFY(!Passwords::verify(stored, TestSupport::AdminPassword + u' '));
    QCOMPARE(users[0].value(2).toString(), QStringLiteral("ADMINISTRATOR"));
}

// Each awkward value is bound as both name and email. It is then read back by code and found again
// by exact name, so quotes, SQL fragments, backslashes, LIKE wildcards and non-ASCII digits must
// all survive unchanged.
void TstDb::awkwardTextIsStoredAsGiven()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    const QStringList values{QStringLiteral("O'BRIEN & SONS"), QStringLiteral("say \"hi\"; DROP TABLE tblPartyInfo; --"),
                             QStringLiteral("' OR '1'='1"), QStringLiteral("back\\slash %_ percent"),
                             QStringLiteral("ÜMLAUT ÇA ۱۲۳")};
    // Codes start at 14-10-100 so they stay clear of the fixed accounts. n++ gives the five values
    // the codes 14-10-100 through 14-10-104.
    int n = 100;
    for (const QString& v : values) {
        const QString code = QStringLiteral("14-10-%1").arg(n++);
        db.exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName, PartyEmail) VALUES (?, ?, ?)"),
                {code, v, v});
        QCOMPARE(db.scalar(QStringLiteral("SELECT PartyEmail FROM tblPartyInfo WHERE PartyCode = ?"), {code}).toString(), v);
        // The lookup by the bound name must return this row's own code. A value such as "' OR
        // '1'='1" is therefore matched as text, not as a condition.
        QCOMPARE(db.scalar(QStringLiteral("SELECT PartyCode FROM tblPartyInfo WHERE PartyName = ?"), {v}).toString(), code);
    }
    // The table must still exist and hold 4 fixed rows plus the 5 inserted here, 9 in all,
    // whatever the inserted text said.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyInfo")).toInt(), 4 + values.size());
}

// One ledger row carries a leap day, amounts at both ends of four-decimal precision and a date in
// 1800. Each value is read back through Dates::fromDb and Money::fromDb, and is also compared
// inside SQL.
void TstDb::datesAndAmountsRoundTrip()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    const QDate d(2024, 2, 29);
    // Ten integer digits and four decimals at one end, a single ten-thousandth at the other. parse
    // yields something dereferenceable, and both strings here are valid.
    const Money big = *Money::parse("9999999999.9999");
    const Money small = *Money::parse("0.0001");
    // PartyBalance is bound as big − small, which is 9999999999.9998. This keeps debit minus
    // credit equal to the balance, the rule the database enforces (see
    // ledgerKeepsBalanceInvariant).
    db.exec(QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VoucherNo, VDate, PartyCode, PartyName, "
                           "PartyDR, PartyCR, PartyBalance, EntryDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("JV"), 1, Dates::toDb(d), QStringLiteral("19-10-001"), QStringLiteral("CASH IN HAND"),
             big.toDb(), small.toDb(), (big - small).toDb(), Dates::toDb(QDate(1800, 1, 1))});
    const Rows r = db.rows(QStringLiteral("SELECT VDate, PartyDR, PartyCR, PartyBalance, EntryDate FROM tblPartyBalance"));
    QCOMPARE(r.size(), 1);
    QCOMPARE(Dates::fromDb(r[0].value(0)), d);
    QCOMPARE(Money::fromDb(r[0].value(1)), big);
    QCOMPARE(Money::fromDb(r[0].value(2)), small);
    QCOMPARE(Money::fromDb(r[0].value(3)), big - small);
    // The entry date of 1 January 1800 must also come back unchanged through the same toDb/fromDb
    // pair.
    QCOMPARE(Dates::fromDb(r[0].value(4)), QDate(1800, 1, 1));
    // Dates compare as dates in SQL on both engines.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance WHERE VDate BETWEEN ? AND ?"),
                       {Dates::toDb(QDate(2024, 2, 1)), Dates::toDb(QDate(2024, 3, 1))}).toInt(), 1);
    // The BETWEEN above spans 1 Feb to 1 Mar 2024 and so takes in 29 Feb, giving 1. No row is
    // dated after 1 Oct, giving 0. Both results only hold if the column compares as a date on each
    // engine.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance WHERE VDate > ?"),
                       {Dates::toDb(QDate(2024, 10, 1))}).toInt(), 0);
    // A SUM over the single row, read through Money::fromDb, must equal the balance, so the
    // aggregate's result type converts like a plain column.
    QCOMPARE(Money::fromDb(db.scalar(QStringLiteral("SELECT SUM(PartyBalance) FROM tblPartyBalance"))), big - small);
    // The display form is dd/MM/yyyy. parseDmy gives an invalid QDate for 29/02/2023 because 2023
    // is not a leap year.
    QCOMPARE(Dates::show(d), QStringLiteral("29/02/2024"));
    QCOMPARE(Dates::parseDmy(QStringLiteral("29/02/2024")), d);
    QVERIFY(!Dates::parseDmy(QStringLiteral("29/02/2023")).isValid());
}

// Equality, LIKE and the unique name index all ignore case, while account codes compare as plain
// text ranges.
void TstDb::textComparesWithoutCase()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    // Lower-case "cash in hand" must find the fixed upper-case "CASH IN HAND" row with a plain
    // equals.
    QCOMPARE(db.scalar(QStringLiteral("SELECT PartyCode FROM tblPartyInfo WHERE PartyName = ?"),
                       {QStringLiteral("cash in hand")}).toString(), QStringLiteral("19-10-001"));
    // The lower-case pattern is expected to match exactly one of the fixed account names, so LIKE
    // ignores case as well.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyInfo WHERE PartyName LIKE ?"),
                       {QStringLiteral("%expense%")}).toInt(), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblLogon WHERE UserName = ?"),
                       {QStringLiteral("admin")}).toInt(), 1);
    // A name differing only in case is the same name to the unique index.
    QVERIFY_THROWS_EXCEPTION(DbError,
        db.exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES (?, ?)"),
                {QStringLiteral("14-10-001"), QStringLiteral("Cash In Hand")}));
    // Account codes sort and compare as text ranges.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyInfo WHERE PartyCode BETWEEN ? AND ?"),
                       {QStringLiteral("20-00-000"), QStringLiteral("20-99-999")}).toInt(), 3);
}

// Each row gives a stored name, a typed form and whether the two must count as the same name.
// Every check in namesFoldAlikeBeyondAscii compares against that flag.
void TstDb::namesFoldAlikeBeyondAscii_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("same");
    QTest::newRow("Turkish letters") << QStringLiteral("ÇAĞ TUR") << QStringLiteral("çağ tur") << true;
    QTest::newRow("umlauts") << QStringLiteral("ÖZGÜR GÖL") << QStringLiteral("özgür göl") << true;
    // The capital İ stored here is expected to match a plain lower-case i when typed.
    QTest::newRow("dotted capital I") << QStringLiteral("İSTANBUL") << QStringLiteral("istanbul") << true;
    QTest::newRow("Greek") << QStringLiteral("ΑΘΗΝΑ") << QStringLiteral("αθηνα") << true;
    QTest::newRow("Cyrillic") << QStringLiteral("МОСКВА") << QStringLiteral("москва") << true;
    // Letter by letter: no language's rules, no letter becoming two.
    QTest::newRow("dotless small i") << QStringLiteral("ISPARTA") << QStringLiteral("ısparta") << false;
    // Treating these as equal would need ß to become the two letters SS, so STRASSE and straße
    // must stay distinct.
    QTest::newRow("sharp s") << QStringLiteral("STRASSE") << QStringLiteral("straße") << false;
    // Accents are not stripped, so E and é are different letters and the two names differ.
    QTest::newRow("accent") << QStringLiteral("CAFE") << QStringLiteral("café") << false;
}

// The stored form is inserted as 14-10-001, then the typed form is tried through the name lookups,
// a Like search and a second insert. Every one must agree with `same`, so all of them and the
// unique index fold names in the same way.
void TstDb::namesFoldAlikeBeyondAscii()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, same);
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    const QString insert = QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES (?, ?)");
    db.exec(insert, {QStringLiteral("14-10-001"), stored});
    // Looked up by name,
    QCOMPARE(PartyCodeOf(typed), same ? QStringLiteral("14-10-001") : QString());
    // PartyNameExists must agree with PartyCodeOf: true exactly when the typed name is taken to be
    // the stored one.
    QCOMPARE(PartyNameExists(typed), same);
    // searched for,
    QCOMPARE(db.rows(QStringLiteral("SELECT PartyCode FROM tblPartyInfo WHERE ") + Like::condition(QStringLiteral("PartyName")),
                     {Like::containing(typed)}).size(),
             same ? 1 : 0);
    // and kept unique alike on both engines.
    bool refused = false;
    // A second row with the typed name under a new code must collide with the unique name index
    // exactly when the names count as the same. Any DbError is taken as that refusal.
    try {
        db.exec(insert, {QStringLiteral("14-10-002"), typed});
    } catch (const DbError&) {
        refused = true;
    }
    QCOMPARE(refused, same);
}

// Six names mixing case and accents must come back in folded code-point order, not in the order of
// any language's collation.
void TstDb::namesSortAlikeBeyondAscii()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    const QStringList names{QStringLiteral("ÇAY EVI"), QStringLiteral("zeytin"), QStringLiteral("ábc"),
                            QStringLiteral("Cam"), QStringLiteral("éclair"), QStringLiteral("Çam")};
    int n = 1;
    // The arg call pads to three digits, giving 14-10-001 to 14-10-006, all inside the
    // 14-00-000..14-99-999 range queried. "Çam" comes before "ÇAY EVI" because, once folded, 'm'
    // (U+006D) is below 'y' (U+0079).
    for (const QString& name : names)
        db.exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES (?, ?)"),
                {QStringLiteral("14-10-%1").arg(n++, 3, 10, QLatin1Char('0')), name});
    // Folded, by code point: the ASCII letters first, then "á" (U+00E1),
    // "ç" (U+00E7), "é" (U+00E9).
    QCOMPARE(PostingAccountNamesBetween(QStringLiteral("14-00-000"), QStringLiteral("14-99-999")),
             QStringList({"Cam", "zeytin", "ábc", "Çam", "ÇAY EVI", "éclair"}));
}

// Every case is stored under its own Id in a throwaway table. Matches of Like::condition against
// the bound pattern are counted, and the count of 1 or 0 must equal the flag, so wildcard, escape
// and case rules come out the same on both engines.
void TstDb::likeRunsAlike()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    // The table's text column is written through Schema::translate for tmp.engine(), the only
    // engine-specific part of this statement.
    db.exec(Schema::translate(QStringLiteral("CREATE TABLE LikeProbe (Id INTEGER, Txt {TEXT})"), tmp.engine()));
    struct Case {
        QString text;
        QString pattern;   // with the backslash as escape character
        bool match;
    };
    // "__" needs exactly two characters, so it fails on ABC. "A_%" needs at least two, so it
    // matches AB but not A. An empty text matches "%" but not "_". Backslash before % or _ makes
    // them literal, and a doubled backslash matches one. The last case is a surrogate pair in
    // QString that must still count as a single "_".
    const QList<Case> cases{
        {QStringLiteral("ABC"), QStringLiteral("a%"), true},
        {QStringLiteral("ABC"), QStringLiteral("%c"), true},
        {QStringLiteral("ABC"), QStringLiteral("_b_"), true},
        {QStringLiteral("ABC"), QStringLiteral("__"), false},
        {QStringLiteral("ABC"), QStringLiteral("%%B%%"), true},
        {QStringLiteral("AB"), QStringLiteral("A_%"), true},
        {QStringLiteral("A"), QStringLiteral("A_%"), false},
        {QStringLiteral("MISSISSIPPI"), QStringLiteral("%iss%pi"), true},
        {QStringLiteral("MISSISSIPPI"), QStringLiteral("%iss%pix"), false},
        {QStringLiteral(""), QStringLiteral("%"), true},
        {QStringLiteral(""), QStringLiteral("_"), false},
        {QStringLiteral("50%"), QStringLiteral("50\\%"), true},
        {QStringLiteral("500"), QStringLiteral("50\\%"), false},
        {QStringLiteral("A_B"), QStringLiteral("A\\_B"), true},
        {QStringLiteral("AXB"), QStringLiteral("A\\_B"), false},
        {QStringLiteral("A\\B"), QStringLiteral("A\\\\B"), true},
        {QStringLiteral("ÇAĞ"), QStringLiteral("%ğ"), true},
        {QStringLiteral("ÇAĞ"), QStringLiteral("ç_ğ"), true},
        {QStringLiteral("𝐀X"), QStringLiteral("_x"), true},   // one character outside the BMP
    };
    int id = 0;
    for (const Case& c : cases) {
        // ++id gives every case a new Id, so the Id = ? filter counts only the row just inserted.
        db.exec(QStringLiteral("INSERT INTO LikeProbe (Id, Txt) VALUES (?, ?)"), {++id, c.text});
        const int found = db.scalar(QStringLiteral("SELECT COUNT(*) FROM LikeProbe WHERE Id = ? AND ")
                                        + Like::condition(QStringLiteral("Txt")),
                                    {id, c.pattern}).toInt();
        // On a mismatch the message shows the text and the pattern, e.g. "A LIKE A_%".
        QVERIFY2(found == (c.match ? 1 : 0), qPrintable(c.text + QStringLiteral(" LIKE ") + c.pattern));
    }
}

// A failing statement inside DbTransaction must undo the whole transaction, after which the
// connection must accept new transactions and plain updates.
void TstDb::transactionRollsBackOnError()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    // The second insert repeats code 14-10-001 and must throw before commit is reached. Leaving
    // the block destroys tx uncommitted, which must also undo the FIRST row.
    try {
        DbTransaction tx(db);
        db.exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES (?, ?)"),
                {QStringLiteral("14-10-001"), QStringLiteral("FIRST")});
        db.exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES (?, ?)"),
                {QStringLiteral("14-10-001"), QStringLiteral("DUPLICATE CODE")});
        tx.commit();
        QFAIL("the duplicate code was accepted");
    } catch (const DbError&) {
    }
    // With tx gone the depth is expected to be back at 0. The count of 0 shows the first insert
    // did not survive the rollback.
    QCOMPARE(db.transactionDepth(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyInfo WHERE PartyCode = '14-10-001'")).toInt(), 0);
    {
        // A committed transaction in its own scope keeps its row, and the destructor after commit
        // must not undo it.
        DbTransaction tx(db);
        db.exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES (?, ?)"),
                {QStringLiteral("14-10-001"), QStringLiteral("KEPT")});
        tx.commit();
    }
    QCOMPARE(db.scalar(QStringLiteral("SELECT PartyName FROM tblPartyInfo WHERE PartyCode = '14-10-001'")).toString(),
             QStringLiteral("KEPT"));
    // The connection is usable after a failed transaction.
    QCOMPARE(db.exec(QStringLiteral("UPDATE tblConfig SET Child = ?"), {100}), 1);
}

// Failures reach the caller as DbError: a bad query on an open connection, any statement on a
// connection that was never opened, and opening a missing SQLite file.
void TstDb::errorsReachTheCaller()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    try {
        // The message only has to name the table, compared without case, because PostgreSQL folds
        // unquoted identifiers to lower case.
        db.rows(QStringLiteral("SELECT * FROM NoSuchTable"));
        QFAIL("no error");
    } catch (const DbError& e) {
        QVERIFY(e.message().contains(QStringLiteral("nosuchtable"), Qt::CaseInsensitive));
    }
    // A default-constructed DbConnection that was never opened must throw rather than run the
    // statement.
    DbConnection closed;
    QVERIFY_THROWS_EXCEPTION(DbError, closed.exec(QStringLiteral("SELECT 1")));
    QString error;
    DbConnection missing;
    // Opening a file that does not exist is expected to fail rather than create a new database,
    // and it must fill the error string.
    QVERIFY(!missing.openSqlite(tmp.folder() + QStringLiteral("/none.db"), &error));
    QVERIFY(!error.isEmpty());
}

// Debit 100, credit 0 and balance 50 breaks balance = debit − credit (100 − 0 ≠ 50), so the
// database itself refuses the row. The second row, 0 − 5000 = −5000, is accepted and leaves
// VoucherNo to its column default.
void TstDb::ledgerKeepsBalanceInvariant()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    // A row whose balance is not debit minus credit is refused by the database.
    QVERIFY_THROWS_EXCEPTION(DbError,
        db.exec(QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VDate, PartyCode, PartyName, PartyDR, "
                               "PartyCR, PartyBalance) VALUES ('JV', ?, '19-10-001', 'CASH IN HAND', 100, 0, 50)"),
                {Dates::toDb(QDate(2026, 1, 1))}));
    // Voucher number defaults to 0 for opening rows.
    db.exec(QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VDate, PartyCode, PartyName, PartyDR, PartyCR, "
                           "PartyBalance, PartyDesc) VALUES ('JV', ?, '19-10-001', 'CASH IN HAND', 0, 5000, -5000, "
                           "'OPENING BALANCE')"),
            {Dates::toDb(QDate(2026, 1, 1))});
    // Only the opening row exists because the first insert was refused, so this reads its
    // defaulted voucher number.
    QCOMPARE(db.scalar(QStringLiteral("SELECT VoucherNo FROM tblPartyBalance")).toInt(), 0);
}

QTEST_GUILESS_MAIN(TstDb)
#include "tst_db.moc"
