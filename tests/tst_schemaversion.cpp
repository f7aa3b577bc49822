// The schema's version, and what opening does with a database of another
// version, on both engines.
//
// A database made by the builds before the version was recorded
// (tests/data/schema-v0) is brought up to date as it is opened: then its
// profit and loss and trial balance to the last date print what a new
// database's print, a month's total past the largest amount is refused in
// the program's words, and its views, triggers, indexes and table settings
// are a new database's. One whose tables differ, or one of a later version,
// is refused with what to do and left as it was; of two workstations
// opening an earlier database at once, one brings it up to date and the
// other finds it done under the lock. A change to db/ without a new
// version fails here.

#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/data/Schema.h"
#include "core/data/SchemaVersion.h"
#include "core/report/ReportLaunch.h"
#include "core/report/ReportLayout.h"
#include "core/report/ReportStream.h"
#include "reports/FinancialReports.h"
#include "reports/PartyReports.h"
#include "support/FinancialFixture.h"
#include "support/TestSupport.h"
#include "support/TotalsCheck.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <limits>
#include <thread>

using TestSupport::Made;
using TestSupport::TempDatabase;

namespace {

const QDate Jan1(2026, 1, 1);
const QDate Last(9999, 12, 31);
const QString Rent = QStringLiteral("21-10-001");
constexpr qint64 Top = std::numeric_limits<qint64>::max();

DbConnection& db()
{
    return DbConnection::shared();
}

// A posting written straight into the ledger, as an import could.
void post(DbConnection& c, const QDate& date, qint64 dr, qint64 no)
{
    c.exec(QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VoucherNo, VDate, PartyCode, PartyName, PartyDR, "
                          "PartyCR, PartyBalance, PartyDesc) VALUES ('JV', ?, ?, ?, 'OFFICE RENT', ?, 0, ?, 'IMPORTED')"),
           {no, Dates::toDb(date), Rent, dr, dr});
}

// The report's pages as text, bound as the viewer binds it, printed on the
// day of the expected texts.
QString printed(ReportLaunch l, DbConnection& c)
{
    l.printDate = QDate(2026, 3, 14);
    BindReport(l, c);
    for (const auto& t : l.texts)
        l.report->SetText(t.first, t.second);
    l.report->setRecordSelection(l.selection);
    return l.report->toText();
}

// The two reports the earlier schema printed wrong to the last date.
QStringList reportsToTheLastDate(DbConnection& c)
{
    return {printed(ProfitAndLossLaunch(ProfitAndLossReport::ProfitAndLoss, Jan1, Last), c),
            printed(TrialBalanceLaunch(TrialBalanceReport::BetweenTwoDates, Jan1, Last), c)};
}

// The keys whose definitions differ between two sets of schema objects.
QStringList apart(const QMap<QString, QString>& a, const QMap<QString, QString>& b)
{
    QStringList out;
    for (const QString& k : a.keys() + b.keys())
        if ((a.value(k) != b.value(k) || a.contains(k) != b.contains(k)) && !out.contains(k))
            out << k;
    return out;
}

// The schema objects of a new database of this version.
QMap<QString, QString> newDatabaseObjects(Engine engine)
{
    TempDatabase fresh(engine);
    DbConnection c;
    QString error;
    if (!fresh.ok() || !fresh.open(c, &error)) {
        qWarning("no new database: %s %s", qPrintable(fresh.error()), qPrintable(error));
        return {};
    }
    return Schema::objects(c);
}

void setStoredVersion(DbConnection& c, int version)
{
    if (c.isSqlite())
        c.exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
    else
        c.exec(QStringLiteral("UPDATE tblSchemaVersion SET Version = ?"), {version});
}

} // namespace

class TstSchemaVersion : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }

    void schemaFilesKeepTheirVersion();
    void newDatabaseHoldsThisVersion();
    void earlierDatabaseIsBroughtUpToDate();
    void earlierDatabaseWhoseTablesDifferIsRefused();
    void dayTotalsMadeOtherwiseAreMadeAgain();
    void laterVersionIsRefused();
    void secondWorkstationFindsItDone();
    void readConnectionBringsItUpToDate();
};

void TstSchemaVersion::schemaFilesKeepTheirVersion()
{
    QVERIFY2(Schema::textHash() == QLatin1String(Schema::VersionTextHash),
             qPrintable(QStringLiteral("The schema files of db/ changed since version %1 was recorded. Raise "
                                       "Schema::Version in core/data/SchemaVersion.h and set VersionTextHash beside "
                                       "it to %2, so that databases made before the change are brought up to date.")
                            .arg(Schema::Version)
                            .arg(Schema::textHash())));
}

void TstSchemaVersion::newDatabaseHoldsThisVersion()
{
    KORVANT_OPEN_SHARED(tmp);
    QCOMPARE(Schema::storedVersion(db()), Schema::Version);
    // Opening it again reads the version and changes nothing.
    const Schema::Opening o = Schema::bringUpToDate(db());
    QCOMPARE(o.found, Schema::Version);
    QVERIFY(!o.rewritten);
    QCOMPARE(o.refusal, QString());
}

void TstSchemaVersion::earlierDatabaseIsBroughtUpToDate()
{
    const Engine engine = TestSupport::currentEngine();
    TempDatabase earlier(engine, {}, Made::BeforeVersions);
    QVERIFY2(earlier.ok(), qPrintable(earlier.error()));
    QString error;
    QVERIFY2(earlier.openAsItStands(db(), &error), qPrintable(error));
    FinancialFixture::fixture(db());
    const QMap<QString, QString> made = newDatabaseObjects(engine);
    QCOMPARE(Schema::storedVersion(db()), 0);
    QVERIFY(!apart(Schema::objects(db()), made).isEmpty());
    db().close();

    QVERIFY2(earlier.open(db(), &error), qPrintable(error));
    QCOMPARE(Schema::storedVersion(db()), Schema::Version);
    QCOMPARE(apart(Schema::objects(db()), made), QStringList());
    // The day totals it lacked are summed from its postings.
    const TotalsCheck::ByMonth kept = TotalsCheck::totals(), summed = TotalsCheck::fromPostings();
    QVERIFY2(kept == summed, qPrintable(TotalsCheck::describe(kept) + QStringLiteral("\n--\n")
                                        + TotalsCheck::describe(summed)));
    QCOMPARE(kept.at(TotalsCheck::dayKeyOf(QStringLiteral("17-10-001"), QDate(2026, 1, 10))),
             (TotalsCheck::Sums{1, 0, 10'000'000, -10'000'000, QDate(2026, 1, 10)}));

    // Its reports to the last date print what a new database's print: the
    // quarter's loss of 670.75 (920.75 of rent and electricity less 250.00
    // of service income), debit and credit balances of 50,250.00 each.
    const QStringList texts = reportsToTheLastDate(db());
    QFile expected(QStringLiteral(KORVANT_EXPECTED_DIR "/profit-and-loss.txt"));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    QCOMPARE(texts[0].split(u'\n'),
             QString::fromUtf8(expected.readAll()).replace(QStringLiteral("31/03/2026"), QStringLiteral("31/12/9999"))
                 .split(u'\n'));
    QVERIFY2(texts[1].contains(QRegularExpression(QStringLiteral("\n +TOTAL +0\\.00 +55,470\\.75 +55,470\\.75 "
                                                                 "+50,250\\.00 +50,250\\.00\n"))),
             qPrintable(texts[1]));
    QVERIFY2(texts[1].contains(QRegularExpression(
                 QStringLiteral("\n +NET LOSS OF THE PROFIT AND LOSS ACCOUNTS +670\\.75\n"))),
             qPrintable(texts[1]));
    {
        TempDatabase fresh(engine);
        DbConnection c;
        QVERIFY2(fresh.ok() && fresh.open(c, &error), qPrintable(fresh.error() + error));
        FinancialFixture::fixture(c);
        QCOMPARE(reportsToTheLastDate(c), texts);
    }

    // A month's total past the largest amount is refused whole.
    post(db(), QDate(2026, 4, 2), Top / 2 + 1, 91);
    try {
        post(db(), QDate(2026, 4, 20), Top / 2 + 1, 92);
        QFAIL("a month's total past the largest amount was stored");
    } catch (const DbError& e) {
        QCOMPARE(e.message(), QStringLiteral("Total is too large, it would pass the largest amount the books can "
                                             "hold (922,337,203,685,477.5807)"));
    }
    const QSqlRecord april = db().rows(QStringLiteral("SELECT Postings, PartyDR FROM tblPartyTotals "
                                                      "WHERE PartyCode = ? AND VMonth = ?"),
                                       {Rent, Dates::toDb(QDate(2026, 4, 1))})
                                 .value(0);
    QCOMPARE(april.value(0).toLongLong(), 1);
    QCOMPARE(april.value(1).toString(), QString::number(Top / 2 + 1));
    db().close();
}

void TstSchemaVersion::earlierDatabaseWhoseTablesDifferIsRefused()
{
    TempDatabase earlier(TestSupport::currentEngine(), {}, Made::BeforeVersions);
    QVERIFY2(earlier.ok(), qPrintable(earlier.error()));
    QString error;
    QVERIFY2(earlier.openAsItStands(db(), &error), qPrintable(error));
    // An earlier build whose care-of table had a column this one lacks.
    db().exec(QStringLiteral("ALTER TABLE tblCareOf ADD COLUMN Phone TEXT"));
    const QMap<QString, QString> before = Schema::objects(db());
    db().close();

    QVERIFY(!earlier.open(db(), &error));
    QCOMPARE(error, QStringLiteral("This account year was made by an earlier version of Korvant whose tables differ "
                                   "from this version's (tblCareOf): bringing it up to date would move its data, "
                                   "which opening does not do. Open it with the version of Korvant that made it."));
    QVERIFY(!db().isOpen());
    QVERIFY2(earlier.openAsItStands(db(), &error), qPrintable(error));
    QCOMPARE(Schema::storedVersion(db()), 0);
    QCOMPARE(apart(Schema::objects(db()), before), QStringList());
    db().close();
}

// The day totals hold nothing the postings do not: a year whose table of
// them differs from this version's (an earlier build's, here without its
// key and with a wrong row) has it made again and summed from the postings.
void TstSchemaVersion::dayTotalsMadeOtherwiseAreMadeAgain()
{
    const Engine engine = TestSupport::currentEngine();
    TempDatabase earlier(engine);
    QVERIFY2(earlier.ok(), qPrintable(earlier.error()));
    QString error;
    QVERIFY2(earlier.openAsItStands(db(), &error), qPrintable(error));
    FinancialFixture::fixture(db());
    // Its views go with it on PostgreSQL; bringing it up to date makes them again.
    db().exec(QStringLiteral("DROP TABLE tblPartyDayTotals") + (db().isSqlite() ? QString() : QStringLiteral(" CASCADE")));
    db().exec(Schema::translate(QStringLiteral("CREATE TABLE tblPartyDayTotals (PartyCode {TEXT}, VDate {DATE}, "
                                               "Postings BIGINT, PartyDR {MONEY}, PartyCR {MONEY}, "
                                               "PartyBalance {MONEY})"),
                                engine));
    db().exec(QStringLiteral("INSERT INTO tblPartyDayTotals VALUES ('17-10-001', ?, 5, 1, 0, 1)"),
              {Dates::toDb(QDate(2026, 1, 10))});
    setStoredVersion(db(), Schema::Version - 1);
    db().close();

    QVERIFY2(earlier.open(db(), &error), qPrintable(error));
    QCOMPARE(Schema::storedVersion(db()), Schema::Version);
    QCOMPARE(apart(Schema::objects(db()), newDatabaseObjects(engine)), QStringList());
    const TotalsCheck::ByMonth kept = TotalsCheck::totals(), summed = TotalsCheck::fromPostings();
    QVERIFY2(kept == summed, qPrintable(TotalsCheck::describe(kept) + QStringLiteral("\n--\n")
                                        + TotalsCheck::describe(summed)));
    db().close();
}

void TstSchemaVersion::laterVersionIsRefused()
{
    TempDatabase later(TestSupport::currentEngine());
    QVERIFY2(later.ok(), qPrintable(later.error()));
    QString error;
    QVERIFY2(later.openAsItStands(db(), &error), qPrintable(error));
    setStoredVersion(db(), Schema::Version + 1);
    db().close();

    QVERIFY(!later.open(db(), &error));
    QCOMPARE(error, QStringLiteral("This account year was made by a later version of Korvant (its schema is version "
                                   "%1; this version knows versions up to %2). Open it with that later version of "
                                   "Korvant.")
                        .arg(Schema::Version + 1)
                        .arg(Schema::Version));
    QVERIFY(!db().isOpen());
}

void TstSchemaVersion::secondWorkstationFindsItDone()
{
    TempDatabase earlier(TestSupport::currentEngine(), {}, Made::BeforeVersions);
    QVERIFY2(earlier.ok(), qPrintable(earlier.error()));
    QString error;
    QVERIFY2(earlier.openAsItStands(db(), &error), qPrintable(error));
    TestSupport::LockWaits waits(earlier);
    // This workstation holds the lock every writer takes, as it does while
    // it brings the database up to date; the second opens it meanwhile.
    DbTransaction tx(db(), true);
    if (!db().isSqlite())
        db().exec(QStringLiteral("LOCK TABLE tblPartyBalance, tblPartyTotals IN ACCESS EXCLUSIVE MODE"));
    Schema::Opening second;
    QString secondError;
    std::thread other([&] {
        DbConnection conn(QStringLiteral("second"));
        if (!earlier.openAsItStands(conn, &secondError))
            return;
        waits.watch(conn);
        try {
            second = Schema::bringUpToDate(conn);
        } catch (const DbError& e) {
            secondError = e.message();
        }
    });
    const bool waited = QTest::qWaitFor([&] { return waits.someoneWaits(); }, 10000);
    Schema::Opening first;
    try {
        first = Schema::bringUpToDate(db());
        tx.commit();
    } catch (const DbError& e) {
        error = e.message();
    }
    other.join();
    QVERIFY(waited);
    QCOMPARE(error, QString());
    QCOMPARE(secondError, QString());
    QVERIFY(first.rewritten);
    QCOMPARE(first.found, 0);
    QVERIFY(!second.rewritten);
    QCOMPARE(second.found, Schema::Version);
    QCOMPARE(second.refusal, QString());
    QCOMPARE(Schema::storedVersion(db()), Schema::Version);
    db().close();
}

void TstSchemaVersion::readConnectionBringsItUpToDate()
{
    TempDatabase earlier(TestSupport::currentEngine(), {}, Made::BeforeVersions);
    QVERIFY2(earlier.ok(), qPrintable(earlier.error()));
    QString error;
    QVERIFY2(earlier.openAsItStands(db(), &error), qPrintable(error));
    FinancialFixture::fixture(db());
    // The ledger of all accounts is read on the run's read connection,
    // which opens the database as any opening does.
    ReportLaunch l = LedgerOfAccountAllLaunch(QStringLiteral("10-00-000"), QStringLiteral("99-99-999"), Jan1, Last);
    std::unique_ptr<ReportStream> s = StreamReport(l, db());
    s->layOutAll();
    QVERIFY(s->pages().text().contains(QStringLiteral("O'BRIEN & SONS")));
    QCOMPARE(Schema::storedVersion(db()), Schema::Version);
    s.reset();
    db().close();
}

QTEST_MAIN(TstSchemaVersion)
#include "tst_schemaversion.moc"
