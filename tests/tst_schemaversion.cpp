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
#include <QMutex>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <optional>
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

// The keys of the objects a version's kept files make on the engine.
QSet<QString> madeByKeptFiles(Engine engine, int version, QString* problem)
{
    TempDatabase year(engine, {}, version == 0 ? Made::BeforeVersions : Made::ByKeptFiles, version);
    DbConnection c(QStringLiteral("kept_files"));
    QString error;
    if (!year.ok() || !year.openAsItStands(c, &error)) {
        *problem = year.error() + error;
        return {};
    }
    const QStringList keys = Schema::objects(c).keys();
    c.close();
    return QSet<QString>(keys.begin(), keys.end());
}

// The record's entries of a version, as Schema::madeChanges should hold
// them, from what its files and those of the version before make.
QStringList madeChangeLines(Engine engine, int version, const QSet<QString>& before, const QSet<QString>& after)
{
    QStringList out;
    const QString on = engine == Engine::SQLite ? QStringLiteral("\"sqlite\"") : QStringLiteral("\"postgres\"");
    for (const QString& k : after - before)
        out << QStringLiteral("{%1, '+', %2, \"%3\"},").arg(version).arg(on, k);
    for (const QString& k : before - after)
        out << QStringLiteral("{%1, '-', %2, \"%3\"},").arg(version).arg(on, k);
    out.sort();
    return out;
}

// The rows every year holds before first use, as text.
QStringList firstUseRows(DbConnection& c)
{
    QStringList out;
    for (const char* sql : {"SELECT ValueInPoints, DecimalPointsYes, DecimalPointsNo, Child, UpdateStatus FROM tblConfig",
                            "SELECT PartyCode, PartyCode1, PartyName, VoucherType, CareOf FROM tblQVClientInfo",
                            "SELECT PartyCode, PartyName, PartyDesc FROM tblPartyInfo ORDER BY PartyCode"})
        for (const QSqlRecord& r : c.rows(QString::fromLatin1(sql))) {
            QStringList values;
            for (int i = 0; i < r.count(); ++i)
                values << r.value(i).toString();
            out << values.join(u'|');
        }
    return out;
}

// A year made by the version before this one, from its kept files (as the
// build before the newest change to db/ made it); `asItWas` then adds what
// the test needs, on the connection of the shared database.
struct YearOfTheVersionBefore {
    explicit YearOfTheVersionBefore(const std::function<void(DbConnection&)>& asItWas = {})
        : year(TestSupport::currentEngine(), {}, Made::ByVersionBefore)
    {
        QString error;
        if (!year.ok() || !year.openAsItStands(db(), &error)) {
            problem = year.error() + error;
            return;
        }
        try {
            if (asItWas)
                asItWas(db());
        } catch (const DbError& e) {
            problem = e.message();
        }
    }
    TempDatabase year;
    QString problem;
};

// Brings the shared year up to date. A failure is the test row's own, with
// the database's words, and the rows after it still run.
QString upgradeFailure(Schema::Opening& o, const Schema::OpeningOptions& options = {})
{
    try {
        o = Schema::bringUpToDate(db(), options);
        return {};
    } catch (const DbError& e) {
        return e.message() + QStringLiteral(" [") + e.sql() + u']';
    }
}

// The alert report as a build before might have had it, with a column
// this version's lacks.
void alertReportWithAnOldColumn(DbConnection& c)
{
    c.exec(QStringLiteral("DROP VIEW AlertReport"));
    c.exec(QStringLiteral("CREATE VIEW AlertReport AS SELECT SrNo, Subject, 1 AS OldColumn FROM tblAlert"));
}

// The alert report as a build before might have had it: the same columns,
// read otherwise, which this version replaces.
void alertReportReadOtherwise(DbConnection& c)
{
    if (c.isSqlite())
        c.exec(QStringLiteral("DROP VIEW AlertReport"));
    c.exec(QStringLiteral("CREATE %1 VIEW AlertReport AS SELECT SrNo, Subject, AlertDate, EventDate, Amount, Remarks, "
                          "Status, UserName, EntryDate FROM tblAlert WHERE SrNo IS NOT NULL")
               .arg(c.isSqlite() ? QString() : QStringLiteral("OR REPLACE")));
}

// What the reporting role korvant_test_reader is told reading a relation
// of the shared year: the server's refusal, or nothing where it may.
QString readerRefusal(const QString& relation)
{
    db().exec(QStringLiteral("SET ROLE korvant_test_reader"));
    QString refused;
    try {
        db().rows(QStringLiteral("SELECT * FROM ") + relation);
    } catch (const DbError& e) {
        refused = e.message();
    }
    db().exec(QStringLiteral("RESET ROLE"));
    return refused;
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

    void everyVersionIsRecordedOnce();
    void everyStatementHasItsPlace();
    void whatEachVersionMadeIsRecorded();
    void theVersionBeforeIsBroughtUpToDate();
    void stepsRunBeforeTheRewrite();
    void whatWasAddedByHandIsKept();
    void whatNoLongerFitsIsRemovedAndNamed();
    void insteadOfTriggersAreKept();
    void whatIsBuiltOnAViewReplacedInPlaceIsUntouched();
    void whatIsBuiltOnADroppedViewIsCarriedOrRefused_data();
    void whatIsBuiltOnADroppedViewIsCarriedOrRefused();
    void anOwnerLoginKeepsWhatItMayNotMakeAgain_data();
    void anOwnerLoginKeepsWhatItMayNotMakeAgain();
    void aNameTakenByHandRefusesTheOpening_data();
    void aNameTakenByHandRefusesTheOpening();
    void noTemporaryFileIsMade();
    void wordsWhileTheYearIsBroughtUpToDate();
    void newDatabaseHoldsThisVersion();
    void earlierDatabaseIsBroughtUpToDate();
    void earlierDatabaseWhoseTablesDifferIsRefused();
    void dayTotalsMadeOtherwiseAreMadeAgain();
    void laterVersionIsRefused();
    void secondWorkstationFindsItDone();
    void theWorkstationThatTakesOverSaysSo();
    void readConnectionBringsItUpToDate();
};

// The record of versions is held to the texts from both sides: its newest
// entry to db/ and each version whose files tests/data keeps to its own
// entry, so that a change to db/ that rewrites the recorded hash in place
// of adding a version fails all the same.
void TstSchemaVersion::everyVersionIsRecordedOnce()
{
    int expected = 1;
    for (const Schema::Recorded& r : Schema::History)
        QCOMPARE(r.version, expected++);
    QCOMPARE(Schema::Version, int(std::size(Schema::History)));
    const QString now = Schema::textHash();
    QVERIFY2(now == QLatin1String(std::end(Schema::History)[-1].textHash),
             qPrintable(QStringLiteral("What the schema files of db/ make changed since version %1 was recorded. Add "
                                      "{%2, \"%3\"} to Schema::History in core/data/SchemaVersion.h (that raises the "
                                      "version), with a step in core/data/SchemaSteps.cpp for what bringing a year up "
                                      "to date cannot make (db/README.md); never change a recorded entry.")
                            .arg(Schema::Version)
                            .arg(Schema::Version + 1)
                            .arg(now)));
    // The files of this version are kept too, so that its own entry is held
    // to what it made: a digest pasted over any entry fails below.
    const int kept = TestSupport::keptVersion();
    QVERIFY2(kept == Schema::Version,
             qPrintable(QStringLiteral("The newest schema files tests/data keeps are those of version %1, but this "
                                      "version is %2. Copy db/ as it is now to tests/data/schema-v%2 and keep "
                                      "tests/data/schema-v%3 as it is (db/README.md).")
                            .arg(kept)
                            .arg(Schema::Version)
                            .arg(Schema::Version - 1)));
    QVERIFY2(Schema::Version == 1 || QFileInfo::exists(TestSupport::keptVersionFolder(Schema::Version - 1)),
             qPrintable(QStringLiteral("tests/data keeps no schema files of version %1, the one before this: a year "
                                      "it made is what the upgrade's tests start from. Put back "
                                      "tests/data/schema-v%1 (git show of db/ as version %1 recorded it).")
                            .arg(Schema::Version - 1)));
    for (int v = 1; v <= Schema::Version; ++v) {
        if (!QFileInfo::exists(TestSupport::keptVersionFolder(v)))
            continue;
        const QString hash = Schema::textHashOf(TestSupport::keptVersionFolder(v));
        QVERIFY2(hash == QLatin1String(Schema::History[v - 1].textHash),
                 qPrintable(QStringLiteral("The recorded entry of version %1 in Schema::History is not the hash of "
                                          "its schema files kept in tests/data/schema-v%1 (%2). A recorded version "
                                          "never changes, since years it made exist: put {%1, \"%2\"} back and add a "
                                          "new version for the change to db/ (db/README.md).")
                                .arg(v)
                                .arg(hash)));
    }
}

// The program tells its own objects from a user's by what the year's own
// version made: the record of that is held to the files of every version
// tests/data keeps, and says what a new version must add to it.
void TstSchemaVersion::whatEachVersionMadeIsRecorded()
{
    const Engine engine = TestSupport::currentEngine();
    const QStringList newest = newDatabaseObjects(engine).keys();
    const QSet<QString> now(newest.begin(), newest.end());
    QMap<int, QSet<QString>> kept;
    for (int v = 0; v <= Schema::Version; ++v) {
        if (!QFileInfo::exists(TestSupport::keptVersionFolder(v)))
            continue;
        QString problem;
        kept.insert(v, madeByKeptFiles(engine, v, &problem));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    QStringList wrong;
    const QLatin1String mine(engine == Engine::SQLite ? "sqlite" : "postgres");
    for (auto k = kept.cbegin(); k != kept.cend(); ++k) {
        const int v = k.key();
        if (kept.contains(v - 1)) {
            QSet<QString> recorded;
            for (const Schema::MadeChange& c : Schema::madeChanges())
                if (c.version == v && (!c.engine || mine == QLatin1String(c.engine)))
                    recorded << QChar::fromLatin1(c.change) + QString::fromLatin1(c.key);
            QSet<QString> made;
            for (const QString& key : k.value() - kept.value(v - 1))
                made << u'+' + key;
            for (const QString& key : kept.value(v - 1) - k.value())
                made << u'-' + key;
            if (recorded != made)
                wrong << QStringLiteral("version %1 (tests/data/schema-v%2 to schema-v%1), its entries:").arg(v).arg(v - 1)
                      << madeChangeLines(engine, v, kept.value(v - 1), k.value());
        }
        const QSet<QString> recorded = Schema::madeBy(v, engine, now);
        if (recorded != k.value()) {
            QStringList made = (k.value() - recorded).values(), notMade = (recorded - k.value()).values();
            made.sort();
            notMade.sort();
            wrong << QStringLiteral("version %1: made by its files but not recorded: %2; recorded but not made: %3")
                         .arg(v)
                         .arg(made.join(QStringLiteral(", ")), notMade.join(QStringLiteral(", ")));
        }
    }
    // The test's own message is cut short; the entries are printed whole.
    if (!wrong.isEmpty())
        qWarning("%s", qPrintable(wrong.join(u'\n')));
    QVERIFY2(wrong.isEmpty(),
             qPrintable(QStringLiteral("The record of what each version of db/ made (Changes in "
                                      "core/data/SchemaMadeByVersion.cpp) does not hold what the kept files of these "
                                      "versions make; add the entries printed (one entry with nullptr where both "
                                      "engines print it) and never change those of a recorded version:\n")
                        + wrong.join(u'\n')));
}

// Every statement of db/ is one the opening knows what to do with: a table
// or its first rows, which a step changes, or an object it makes again.
void TstSchemaVersion::everyStatementHasItsPlace()
{
    const QStringList unplaced = Schema::unplacedStatements(TestSupport::currentEngine());
    QVERIFY2(unplaced.isEmpty(), qPrintable(QStringLiteral("Bringing a year up to date has no place for these "
                                                           "statements of db/:\n")
                                            + unplaced.join(QStringLiteral("\n"))));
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
    YearOfTheVersionBefore year;
    QVERIFY2(year.problem.isEmpty(), qPrintable(year.problem));
    const TempDatabase& earlier = year.year;
    QString error;
    FinancialFixture::fixture(db());
    // Its views go with it on PostgreSQL; bringing it up to date makes them again.
    db().exec(QStringLiteral("DROP TABLE tblPartyDayTotals") + (db().isSqlite() ? QString() : QStringLiteral(" CASCADE")));
    db().exec(Schema::translate(QStringLiteral("CREATE TABLE tblPartyDayTotals (PartyCode {TEXT}, VDate {DATE}, "
                                               "Postings BIGINT, PartyDR {MONEY}, PartyCR {MONEY}, "
                                               "PartyBalance {MONEY})"),
                                engine));
    db().exec(QStringLiteral("INSERT INTO tblPartyDayTotals VALUES ('17-10-001', ?, 5, 1, 0, 1)"),
              {Dates::toDb(QDate(2026, 1, 10))});
    // A reporting tool's index and view on it are made again with it.
    db().exec(QStringLiteral("CREATE INDEX my_day_codes ON tblPartyDayTotals (PartyCode)"));
    db().exec(QStringLiteral("CREATE VIEW my_days AS SELECT PartyCode, VDate FROM tblPartyDayTotals"));
    db().close();

    QVERIFY2(earlier.open(db(), &error), qPrintable(error));
    QCOMPARE(Schema::storedVersion(db()), Schema::Version);
    QMap<QString, QString> now = Schema::objects(db());
    QVERIFY(now.contains(QStringLiteral("index my_day_codes")));
    QVERIFY(now.contains(QStringLiteral("view my_days")));
    QVERIFY(db().scalar(QStringLiteral("SELECT COUNT(*) FROM my_days")).toInt() > 0);
    now.remove(QStringLiteral("index my_day_codes"));
    now.remove(QStringLiteral("view my_days"));
    QCOMPARE(apart(now, newDatabaseObjects(engine)), QStringList());
    const TotalsCheck::ByMonth kept = TotalsCheck::totals(), summed = TotalsCheck::fromPostings();
    QVERIFY2(kept == summed, qPrintable(TotalsCheck::describe(kept) + QStringLiteral("\n--\n")
                                        + TotalsCheck::describe(summed)));
    db().close();
}

// The year made by the version before this one, opened by this build, is
// this version's: the same objects and the same first rows as a new year.
// A change to db/ that leaves the version as it was fails here too, as
// nothing then brings such a year up to date.
void TstSchemaVersion::theVersionBeforeIsBroughtUpToDate()
{
    const Engine engine = TestSupport::currentEngine();
    TempDatabase before(engine, {}, Made::ByVersionBefore);
    QVERIFY2(before.ok(), qPrintable(before.error()));
    QString error;
    QVERIFY2(before.openAsItStands(db(), &error), qPrintable(error));
    QCOMPARE(Schema::storedVersion(db()), Schema::Version - 1);
    db().close();

    QVERIFY2(before.open(db(), &error), qPrintable(error));
    QCOMPARE(Schema::storedVersion(db()), Schema::Version);
    const QStringList differ = apart(Schema::objects(db()), newDatabaseObjects(engine));
    QVERIFY2(differ.isEmpty(), qPrintable(QStringLiteral("A year of version %1 brought up to date is not a new year of "
                                                         "this version; these objects differ: %2")
                                              .arg(Schema::Version - 1)
                                              .arg(differ.join(QStringLiteral(", ")))));
    TempDatabase fresh(engine);
    DbConnection c;
    QVERIFY2(fresh.ok() && fresh.open(c, &error), qPrintable(fresh.error() + error));
    QCOMPARE(firstUseRows(db()), firstUseRows(c));
    db().close();
}

namespace {
QStringList stepsSaw;
}

// A step runs for a year older than its version, before the rewrite and in
// its transaction: one that fails leaves the year as it was.
void TstSchemaVersion::stepsRunBeforeTheRewrite()
{
    auto dropHotelReport = [](DbConnection& c) { c.exec(QStringLiteral("DROP VIEW HotelReport")); };
    const Schema::Step steps[] = {
        {Schema::Version - 1, [](DbConnection&) { stepsSaw << QStringLiteral("a step of the year's own version"); }},
        {Schema::Version, [](DbConnection& c) {
             // The rewrite has not made the view again yet, nor stored the version.
             stepsSaw << QStringLiteral("version %1, hotel report %2")
                             .arg(Schema::storedVersion(c))
                             .arg(Schema::objects(c).contains(QStringLiteral("view hotelreport")) ? "there" : "gone");
             c.exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName, PartyDesc) "
                                   "VALUES ('20-10-099', 'MADE BY A STEP', 'MADE BY A STEP')"));
         }},
    };
    {
        YearOfTheVersionBefore year(dropHotelReport);
        QVERIFY2(year.problem.isEmpty(), qPrintable(year.problem));
        stepsSaw.clear();
        Schema::OpeningOptions options;
        options.addedSteps = steps;
        Schema::Opening o;
        const QString failed = upgradeFailure(o, options);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QVERIFY(o.rewritten);
        QCOMPARE(stepsSaw, QStringList{QStringLiteral("version %1, hotel report gone").arg(Schema::Version - 1)});
        QCOMPARE(db().scalar(QStringLiteral("SELECT PartyName FROM tblPartyInfo WHERE PartyCode = '20-10-099'")),
                 QVariant(QStringLiteral("MADE BY A STEP")));
        QVERIFY(Schema::objects(db()).contains(QStringLiteral("view hotelreport")));
        db().close();
    }
    {
        YearOfTheVersionBefore year;
        QVERIFY2(year.problem.isEmpty(), qPrintable(year.problem));
        const Schema::Step failing[] = {{Schema::Version, [](DbConnection& c) {
                                             c.exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName, "
                                                                   "PartyDesc) VALUES ('20-10-099', 'HALF', 'HALF')"));
                                             c.exec(QStringLiteral("SELECT NoSuchColumn FROM tblPartyInfo"));
                                         }}};
        Schema::OpeningOptions options;
        options.addedSteps = failing;
        QVERIFY_THROWS_EXCEPTION(DbError, Schema::bringUpToDate(db(), options));
        QCOMPARE(Schema::storedVersion(db()), Schema::Version - 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyInfo WHERE PartyCode = '20-10-099'")).toInt(),
                 0);
        db().close();
    }
}

// What a user or a reporting tool added to a year stays: a table with its
// rows, a view on the program's views, an index and a trigger on its
// tables; on PostgreSQL a materialized view on its views with an index and
// a grant, and a grant on a view of the program's.
void TstSchemaVersion::whatWasAddedByHandIsKept()
{
    const bool sqlite = TestSupport::currentEngine() == Engine::SQLite;
    YearOfTheVersionBefore year([&](DbConnection& c) {
        c.exec(QStringLiteral("CREATE TABLE my_notes (Note TEXT)"));
        c.exec(QStringLiteral("INSERT INTO my_notes VALUES ('keep me')"));
        c.exec(QStringLiteral("INSERT INTO tblAlert (Subject, AlertDate, Status) VALUES ('VISA', ?, 'PROCESS')"),
               {Dates::toDb(Jan1)});
        c.exec(QStringLiteral("CREATE VIEW my_alerts AS SELECT Subject FROM AlertReport"));
        c.exec(QStringLiteral("CREATE INDEX my_alert_subjects ON tblAlert (Subject)"));
        if (sqlite) {
            c.exec(QStringLiteral("CREATE TRIGGER my_note_of_alerts AFTER INSERT ON tblAlert BEGIN "
                                  "INSERT INTO my_notes SELECT Subject FROM my_alerts WHERE Subject = NEW.Subject; END"));
        } else {
            c.exec(QStringLiteral("DO $$ BEGIN CREATE ROLE korvant_test_reader; "
                                  "EXCEPTION WHEN duplicate_object THEN NULL; END $$"));
            c.exec(QStringLiteral("CREATE MATERIALIZED VIEW my_alert_counts AS "
                                  "SELECT Subject, COUNT(*) AS n FROM AlertReport GROUP BY Subject"));
            c.exec(QStringLiteral("CREATE UNIQUE INDEX my_alert_counts_subject ON my_alert_counts (Subject)"));
            c.exec(QStringLiteral("GRANT SELECT ON my_alert_counts, AlertReport TO korvant_test_reader"));
            c.exec(QStringLiteral("CREATE FUNCTION my_note_of_alert() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                  "INSERT INTO my_notes VALUES (NEW.Subject); RETURN NEW; END $$"));
            c.exec(QStringLiteral("CREATE TRIGGER my_note_of_alerts AFTER INSERT ON tblAlert "
                                  "FOR EACH ROW EXECUTE FUNCTION my_note_of_alert()"));
        }
    });
    QVERIFY2(year.problem.isEmpty(), qPrintable(year.problem));
    const QMap<QString, QString> before = Schema::objects(db());
    db().close();

    QString error;
    QVERIFY2(year.year.open(db(), &error), qPrintable(error));
    QCOMPARE(Schema::storedVersion(db()), Schema::Version);
    const QMap<QString, QString> after = Schema::objects(db());
    for (const QString& key : before.keys())
        if (key.contains(QLatin1String(" my_")))
            QVERIFY2(after.value(key) == before.value(key), qPrintable(key));
    QCOMPARE(db().scalar(QStringLiteral("SELECT Note FROM my_notes")), QVariant(QStringLiteral("keep me")));
    QCOMPARE(db().scalar(QStringLiteral("SELECT Subject FROM my_alerts")), QVariant(QStringLiteral("VISA")));
    db().exec(QStringLiteral("INSERT INTO tblAlert (Subject, AlertDate, Status) VALUES ('TICKET', ?, 'PROCESS')"),
              {Dates::toDb(Jan1)});
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM my_notes WHERE Note = 'TICKET'")).toInt(), 1);
    if (!sqlite) {
        QCOMPARE(db().scalar(QStringLiteral("SELECT n FROM my_alert_counts WHERE Subject = 'VISA'")).toInt(), 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = 'my_alert_counts_subject'"))
                     .toInt(),
                 1);
        for (const char* relation : {"my_alert_counts", "alertreport"})
            QVERIFY2(db().scalar(QStringLiteral("SELECT has_table_privilege('korvant_test_reader', ?, 'SELECT')"),
                                 {QString::fromLatin1(relation)})
                         .toBool(),
                     relation);
    }
    db().close();
}

// A view or (on SQLite, which reads it only when it fires) a trigger of the
// user's that reads what this version no longer has is removed, and the
// user is told which.
void TstSchemaVersion::whatNoLongerFitsIsRemovedAndNamed()
{
    const bool sqlite = TestSupport::currentEngine() == Engine::SQLite;
    YearOfTheVersionBefore year([&](DbConnection& c) {
        alertReportWithAnOldColumn(c);
        c.exec(QStringLiteral("CREATE TABLE my_log (Value INTEGER)"));
        c.exec(QStringLiteral("CREATE VIEW my_old AS SELECT OldColumn FROM AlertReport"));
        c.exec(QStringLiteral("CREATE VIEW my_older AS SELECT OldColumn FROM my_old"));
        c.exec(QStringLiteral("CREATE VIEW my_fine AS SELECT Subject FROM AlertReport"));
        if (sqlite)
            c.exec(QStringLiteral("CREATE TRIGGER my_old_trigger AFTER INSERT ON tblAlert BEGIN "
                                  "INSERT INTO my_log SELECT OldColumn FROM AlertReport; END"));
    });
    QVERIFY2(year.problem.isEmpty(), qPrintable(year.problem));
    Schema::Opening o;
    const QString failed = upgradeFailure(o);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QVERIFY(o.rewritten);
    QCOMPARE(o.refusal, QString());
    QStringList expected{QStringLiteral("view my_older"), QStringLiteral("view my_old")};
    if (sqlite)
        expected = QStringList{QStringLiteral("view my_old"), QStringLiteral("view my_older"),
                               QStringLiteral("trigger my_old_trigger")};
    QStringList removed = o.removed;
    removed.sort();
    expected.sort();
    QCOMPARE(removed, expected);
    const QMap<QString, QString> now = Schema::objects(db());
    QVERIFY(now.contains(QStringLiteral("view my_fine")));
    for (const QString& gone : expected)
        QVERIFY2(!now.contains(gone), qPrintable(gone));
    // A voucher of alerts is written again: nothing left reads the old column.
    db().exec(QStringLiteral("INSERT INTO tblAlert (Subject, AlertDate, Status) VALUES ('VISA', ?, 'PROCESS')"),
              {Dates::toDb(Jan1)});
    QCOMPARE(Schema::removedText({QStringLiteral("view my_old"), QStringLiteral("trigger my_old_trigger")}),
             QStringLiteral("This account year has been brought up to date for this version of Korvant. What had "
                            "been added to it outside Korvant and no longer fits it was removed: view my_old, "
                            "trigger my_old_trigger. The year's data is as it was."));
    db().close();
}

// A user's INSTEAD OF triggers, on a view of the program's that this
// version changes and on a view of the user's own, stay as they were and
// go on firing.
void TstSchemaVersion::insteadOfTriggersAreKept()
{
    const bool sqlite = TestSupport::currentEngine() == Engine::SQLite;
    YearOfTheVersionBefore year([&](DbConnection& c) {
        alertReportReadOtherwise(c);
        c.exec(QStringLiteral("CREATE TABLE my_log (Subject TEXT)"));
        c.exec(QStringLiteral("CREATE VIEW my_subjects AS SELECT Subject FROM tblAlert"));
        for (const char* view : {"AlertReport", "my_subjects"}) {
            const QString name = QStringLiteral("my_%1_insert").arg(QString::fromLatin1(view).toLower());
            if (sqlite) {
                c.exec(QStringLiteral("CREATE TRIGGER %1 INSTEAD OF INSERT ON %2 BEGIN "
                                      "INSERT INTO my_log VALUES (NEW.Subject); END")
                           .arg(name, QString::fromLatin1(view)));
            } else {
                c.exec(QStringLiteral("CREATE OR REPLACE FUNCTION my_log_insert() RETURNS trigger LANGUAGE plpgsql AS "
                                      "$$ BEGIN INSERT INTO my_log VALUES (NEW.Subject); RETURN NEW; END $$"));
                c.exec(QStringLiteral("CREATE TRIGGER %1 INSTEAD OF INSERT ON %2 FOR EACH ROW "
                                      "EXECUTE FUNCTION my_log_insert()")
                           .arg(name, QString::fromLatin1(view)));
            }
        }
    });
    QVERIFY2(year.problem.isEmpty(), qPrintable(year.problem));
    const QMap<QString, QString> before = Schema::objects(db());
    Schema::Opening o;
    const QString failed = upgradeFailure(o);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QVERIFY(o.rewritten);
    QCOMPARE(o.removed, QStringList());
    const QMap<QString, QString> after = Schema::objects(db());
    QCOMPARE(after.value(QStringLiteral("view alertreport")), newDatabaseObjects(TestSupport::currentEngine())
                                                                  .value(QStringLiteral("view alertreport")));
    for (const char* key : {"trigger my_alertreport_insert on alertreport", "trigger my_my_subjects_insert on my_subjects"}) {
        QVERIFY2(after.contains(QLatin1String(key)), key);
        QCOMPARE(after.value(QLatin1String(key)), before.value(QLatin1String(key)));
    }
    db().exec(QStringLiteral("INSERT INTO AlertReport (Subject) VALUES ('VISA')"));
    db().exec(QStringLiteral("INSERT INTO my_subjects (Subject) VALUES ('TICKET')"));
    QStringList logged;
    for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT Subject FROM my_log ORDER BY Subject")))
        logged << r.value(0).toString();
    QCOMPARE(logged, (QStringList{QStringLiteral("TICKET"), QStringLiteral("VISA")}));
    db().close();
}

// On PostgreSQL a view of the program's that this version changes, its
// columns as they were, is replaced in place: what a database administrator
// built on it is not touched at all (the same objects, by their ids), in a
// schema of its own, with its options and rights, functions of any body and
// a row-level policy; a reporting login refused the program's tables
// through a security_invoker view is refused still.
void TstSchemaVersion::whatIsBuiltOnAViewReplacedInPlaceIsUntouched()
{
    if (TestSupport::currentEngine() == Engine::SQLite)
        QSKIP("SQLite reads a view's text as it is used: nothing is bound to a view it replaces");
    YearOfTheVersionBefore year([&](DbConnection& c) {
        alertReportReadOtherwise(c);
        c.exec(QStringLiteral("DO $$ BEGIN CREATE ROLE korvant_test_reader; "
                              "EXCEPTION WHEN duplicate_object THEN NULL; END $$"));
        c.exec(QStringLiteral("CREATE SCHEMA reporting"));
        c.exec(QStringLiteral("CREATE VIEW reporting.vAlerts AS SELECT Subject FROM AlertReport"));
        c.exec(QStringLiteral("CREATE VIEW my_invoker WITH (security_invoker = true, security_barrier = true) AS "
                              "SELECT SrNo, Subject FROM AlertReport WITH CASCADED CHECK OPTION"));
        c.exec(QStringLiteral("COMMENT ON COLUMN my_invoker.Subject IS 'what the alert is about'"));
        c.exec(QStringLiteral("ALTER VIEW my_invoker ALTER COLUMN Subject SET DEFAULT 'NONE'"));
        c.exec(QStringLiteral("GRANT SELECT ON my_invoker, reporting.vAlerts TO korvant_test_reader"));
        c.exec(QStringLiteral("GRANT SELECT (Subject) ON my_invoker TO PUBLIC"));
        c.exec(QStringLiteral("CREATE FUNCTION my_count() RETURNS bigint LANGUAGE sql "
                              "BEGIN ATOMIC SELECT count(*) FROM AlertReport; END"));
        c.exec(QStringLiteral("CREATE FUNCTION my_rows() RETURNS SETOF AlertReport LANGUAGE sql "
                              "AS 'SELECT * FROM AlertReport'"));
        c.exec(QStringLiteral("CREATE TABLE my_notes (Note TEXT)"));
        c.exec(QStringLiteral("ALTER TABLE my_notes ENABLE ROW LEVEL SECURITY"));
        c.exec(QStringLiteral("CREATE POLICY my_policy ON my_notes USING (Note IN (SELECT Subject FROM AlertReport))"));
    });
    QVERIFY2(year.problem.isEmpty(), qPrintable(year.problem));
    auto built = [] {
        QStringList out;
        for (const QSqlRecord& r : db().rows(QStringLiteral(
                 "SELECT 'relation ' || c.oid || ' ' || c.oid::regclass::text || ' ' || pg_get_viewdef(c.oid) || ' ' "
                 "  || COALESCE(array_to_string(c.reloptions, ','), '') || ' ' || COALESCE(c.relacl::text, '') "
                 "  || ' ' || pg_get_userbyid(c.relowner) FROM pg_class c WHERE c.relname IN ('valerts', 'my_invoker') "
                 "UNION ALL SELECT 'column ' || a.attname || ' ' || COALESCE(col_description(a.attrelid, a.attnum), '') "
                 "  || ' ' || COALESCE(a.attacl::text, '') || ' ' || COALESCE(pg_get_expr(d.adbin, d.adrelid), '') "
                 "  FROM pg_attribute a LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
                 "  WHERE a.attrelid = 'my_invoker'::regclass AND a.attnum > 0 "
                 "UNION ALL SELECT 'function ' || p.oid || ' ' || pg_get_functiondef(p.oid) FROM pg_proc p "
                 "  WHERE p.proname IN ('my_count', 'my_rows') "
                 "UNION ALL SELECT 'policy ' || p.oid || ' ' || pg_get_expr(p.polqual, p.polrelid) FROM pg_policy p "
                 "  WHERE p.polname = 'my_policy' ORDER BY 1")))
            out << r.value(0).toString();
        return out;
    };
    const QStringList before = built();
    QCOMPARE(before.size(), 7);
    Schema::Opening o;
    const QString failed = upgradeFailure(o);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QVERIFY(o.rewritten);
    QCOMPARE(o.removed, QStringList());
    QCOMPARE(Schema::objects(db()).value(QStringLiteral("view alertreport")),
             newDatabaseObjects(Engine::PostgreSQL).value(QStringLiteral("view alertreport")));
    QCOMPARE(built(), before);
    // The reporting login reads the view of its own schema, not the
    // program's view through the security_invoker one.
    const QString refused = readerRefusal(QStringLiteral("my_invoker"));
    QVERIFY2(refused.contains(QLatin1String("permission denied for view alertreport")), qPrintable(refused));
    db().close();
}

// Where a view of the program's must be dropped (here one that loses a
// column), what the user built on it on PostgreSQL is set aside and made
// again whole, compared in the catalogue before and after; what the
// upgrade does not carry refuses the opening in words naming it, and the
// year is left as it was.
void TstSchemaVersion::whatIsBuiltOnADroppedViewIsCarriedOrRefused_data()
{
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<QString>("refusal");
    const QString invoker = QStringLiteral(
        "CREATE VIEW my_invoker WITH (security_invoker = true, security_barrier = true) AS "
        "SELECT SrNo, Subject FROM AlertReport WITH CASCADED CHECK OPTION");
    QTest::newRow("views with their options and rights, in a schema of their own too")
        << QStringList{invoker,
                       QStringLiteral("COMMENT ON COLUMN my_invoker.Subject IS 'what the alert is about'"),
                       QStringLiteral("ALTER VIEW my_invoker ALTER COLUMN Subject SET DEFAULT 'NONE'"),
                       QStringLiteral("GRANT SELECT ON my_invoker TO korvant_test_reader"),
                       QStringLiteral("GRANT SELECT (Subject) ON my_invoker TO PUBLIC"),
                       QStringLiteral("COMMENT ON VIEW my_invoker IS 'for the reporting login'"),
                       QStringLiteral("CREATE SCHEMA reporting"),
                       QStringLiteral("CREATE VIEW reporting.vAlerts AS SELECT Subject FROM AlertReport"),
                       QStringLiteral("CREATE FUNCTION my_alert_insert() RETURNS trigger LANGUAGE plpgsql AS "
                                      "$$ BEGIN RETURN NEW; END $$"),
                       QStringLiteral("CREATE TRIGGER my_alert_insert INSTEAD OF INSERT ON reporting.vAlerts "
                                      "FOR EACH ROW EXECUTE FUNCTION my_alert_insert()")}
        << QString();
    const QString notCarried = QStringLiteral(
        "This account year could not be brought up to date: it holds %1, which was added to it outside Korvant and "
        "is built on a view or function of Korvant's that this version must remove and make again. Korvant cannot "
        "set %1 aside and make it again as it is. Keep its definition, remove %1, open the year, then make %1 again.");
    QTest::newRow("a function of a standard body")
        << QStringList{QStringLiteral("CREATE FUNCTION my_count() RETURNS bigint LANGUAGE sql "
                                      "BEGIN ATOMIC SELECT count(*) FROM AlertReport; END")}
        << notCarried.arg(QStringLiteral("function my_count()"));
    QTest::newRow("a function of the view's rows")
        << QStringList{QStringLiteral("CREATE FUNCTION my_rows() RETURNS SETOF AlertReport LANGUAGE sql "
                                      "AS 'SELECT * FROM AlertReport'")}
        << notCarried.arg(QStringLiteral("function my_rows()"));
    QTest::newRow("a policy")
        << QStringList{QStringLiteral("CREATE TABLE my_notes (Note TEXT)"),
                       QStringLiteral("ALTER TABLE my_notes ENABLE ROW LEVEL SECURITY"),
                       QStringLiteral("CREATE POLICY my_policy ON my_notes USING "
                                      "(Note IN (SELECT Subject FROM AlertReport))")}
        << notCarried.arg(QStringLiteral("policy my_policy on table my_notes"));
    QTest::newRow("a function on a view of the user's that is set aside")
        << QStringList{invoker, QStringLiteral("CREATE FUNCTION my_rows() RETURNS SETOF my_invoker LANGUAGE sql "
                                               "AS 'SELECT * FROM my_invoker'")}
        << notCarried.arg(QStringLiteral("function my_rows()"));
}

void TstSchemaVersion::whatIsBuiltOnADroppedViewIsCarriedOrRefused()
{
    if (TestSupport::currentEngine() == Engine::SQLite)
        QSKIP("SQLite binds nothing to a view: what reads it is compiled after the rewrite");
    QFETCH(QStringList, sql);
    QFETCH(QString, refusal);
    YearOfTheVersionBefore year([&](DbConnection& c) {
        c.exec(QStringLiteral("DO $$ BEGIN CREATE ROLE korvant_test_reader; "
                              "EXCEPTION WHEN duplicate_object THEN NULL; END $$"));
        alertReportWithAnOldColumn(c);
        for (const QString& s : sql)
            c.exec(s);
    });
    QVERIFY2(year.problem.isEmpty(), qPrintable(year.problem));
    QStringList relations;
    for (const char* r : {"my_invoker", "reporting.valerts"})
        if (!db().scalar(QStringLiteral("SELECT to_regclass(?)"), {QString::fromLatin1(r)}).isNull())
            relations << QString::fromLatin1(r);
    auto shapes = [&] {
        QStringList out;
        for (const QString& r : relations)
            out << db().scalar(QStringLiteral(
                       "SELECT concat_ws(E'\n', pg_get_viewdef(c.oid), c.reloptions::text, c.relacl::text, "
                       "  obj_description(c.oid, 'pg_class'), (SELECT string_agg(concat_ws(' ', a.attname, "
                       "  col_description(c.oid, a.attnum), a.attacl::text, pg_get_expr(d.adbin, d.adrelid)), ', ') "
                       "  FROM pg_attribute a LEFT JOIN pg_attrdef d ON d.adrelid = c.oid AND d.adnum = a.attnum "
                       "  WHERE a.attrelid = c.oid AND a.attnum > 0), (SELECT string_agg(pg_get_triggerdef(g.oid), "
                       "  ', ') FROM pg_trigger g WHERE g.tgrelid = c.oid)) FROM pg_class c WHERE c.oid = ?::regclass"),
                       {r}).toString();
        return out;
    };
    const QStringList before = shapes();
    const QMap<QString, QString> objectsBefore = Schema::objects(db());
    db().close();
    QString error;
    const bool opened = year.year.open(db(), &error);
    QCOMPARE(error, refusal);
    QCOMPARE(opened, refusal.isEmpty());
    if (!opened) {
        QVERIFY(year.year.openAsItStands(db(), &error));
        QCOMPARE(Schema::storedVersion(db()), Schema::Version - 1);
        QCOMPARE(apart(Schema::objects(db()), objectsBefore), QStringList());
    }
    QCOMPARE(shapes(), before);
    if (relations.contains(QStringLiteral("my_invoker"))
        && db().scalar(QStringLiteral("SELECT has_table_privilege('korvant_test_reader', 'my_invoker', 'SELECT')"))
               .toBool()) {
        const QString refused = readerRefusal(QStringLiteral("my_invoker"));
        QVERIFY2(refused.contains(QLatin1String("permission denied for view alertreport")), qPrintable(refused));
    }
    db().close();
}

// Opened by the login that owns the year and is no superuser, a view of
// the user's on a view of the program's that must be dropped is made again
// with its owner where the login may act for that owner, and refuses the
// opening, kept as it was, where it may not: nothing is lost for want of
// a right.
void TstSchemaVersion::anOwnerLoginKeepsWhatItMayNotMakeAgain_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QStringList>("more");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("the login's own") << QStringLiteral("korvant_test_owner") << QStringList() << QString();
    QTest::newRow("the login's own, with a trigger it may not make")
        << QStringLiteral("korvant_test_owner")
        << QStringList{QStringLiteral("CREATE FUNCTION my_others_insert() RETURNS trigger LANGUAGE plpgsql AS "
                                      "$$ BEGIN RETURN NEW; END $$"),
                       QStringLiteral("ALTER FUNCTION my_others_insert() OWNER TO korvant_test_other"),
                       QStringLiteral("REVOKE EXECUTE ON FUNCTION my_others_insert() FROM PUBLIC"),
                       QStringLiteral("CREATE TRIGGER my_others_insert INSTEAD OF INSERT ON my_others "
                                      "FOR EACH ROW EXECUTE FUNCTION my_others_insert()")}
        << QStringLiteral("This account year could not be brought up to date: it holds view my_others, which was "
                          "added to it outside Korvant and had to be set aside while the year was brought up to "
                          "date, but it could not be made again exactly as it was. The year is as it was. Keep the "
                          "definition of view my_others, remove it, open the year, then make view my_others again.");
    QTest::newRow("another role's")
        << QStringLiteral("korvant_test_other") << QStringList()
        << QStringLiteral("This account year could not be brought up to date: it holds view my_others, which was "
                          "added to it outside Korvant and reads Korvant's own views or functions. It must be set "
                          "aside while the year is brought up to date and made again after, which this login may "
                          "not do (it belongs to korvant_test_other). Open the year once with the login that owns "
                          "view my_others, or remove view my_others, then open the year again.");
}

void TstSchemaVersion::anOwnerLoginKeepsWhatItMayNotMakeAgain()
{
    if (TestSupport::currentEngine() == Engine::SQLite)
        QSKIP("an SQLite year has no logins");
    QFETCH(QString, owner);
    QFETCH(QStringList, more);
    QFETCH(QString, refusal);
    YearOfTheVersionBefore year([&](DbConnection& c) {
        c.exec(QStringLiteral("DO $$ BEGIN CREATE ROLE korvant_test_owner LOGIN NOSUPERUSER; "
                              "EXCEPTION WHEN duplicate_object THEN NULL; END $$"));
        c.exec(QStringLiteral("DO $$ BEGIN CREATE ROLE korvant_test_other NOLOGIN; "
                              "EXCEPTION WHEN duplicate_object THEN NULL; END $$"));
        // The year as its owner login made it: every object of the program's its own.
        c.exec(QStringLiteral("DO $$ DECLARE r record; BEGIN "
                              "EXECUTE format('ALTER DATABASE %I OWNER TO korvant_test_owner', current_database()); "
                              "ALTER SCHEMA public OWNER TO korvant_test_owner; "
                              "FOR r IN SELECT c.oid::regclass AS n, c.relkind FROM pg_class c "
                              "  WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'v') LOOP "
                              "  EXECUTE format('ALTER %s %s OWNER TO korvant_test_owner', "
                              "    CASE r.relkind WHEN 'v' THEN 'VIEW' ELSE 'TABLE' END, r.n); END LOOP; "
                              "FOR r IN SELECT p.oid::regprocedure AS f FROM pg_proc p "
                              "  WHERE p.pronamespace = 'public'::regnamespace AND NOT EXISTS (SELECT 1 FROM pg_depend d "
                              "  WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid AND d.deptype = 'e') LOOP "
                              "  EXECUTE format('ALTER FUNCTION %s OWNER TO korvant_test_owner', r.f); END LOOP; END $$"));
        alertReportWithAnOldColumn(c);
        c.exec(QStringLiteral("ALTER VIEW AlertReport OWNER TO korvant_test_owner"));
        c.exec(QStringLiteral("CREATE VIEW my_others AS SELECT Subject FROM AlertReport"));
        c.exec(QStringLiteral("ALTER VIEW my_others OWNER TO ") + owner);
        for (const QString& s : more)
            c.exec(s);
    });
    QVERIFY2(year.problem.isEmpty(), qPrintable(year.problem));
    const QMap<QString, QString> before = Schema::objects(db());
    db().close();
    PgTarget asOwner = TestSupport::postgresServer();
    asOwner.database = year.year.name();
    asOwner.user = QStringLiteral("korvant_test_owner");
    DbConnection c(QStringLiteral("owner_login"));
    QString error;
    QVERIFY2(c.openPostgres(asOwner, &error), qPrintable(error));
    QVERIFY(!c.scalar(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = current_user")).toBool());
    Schema::Opening o;
    try {
        o = Schema::bringUpToDate(c);
    } catch (const DbError& e) {
        QFAIL(qPrintable(e.message()));
    }
    QCOMPARE(o.refusal, refusal);
    QCOMPARE(o.removed, QStringList());
    QCOMPARE(Schema::storedVersion(c), refusal.isEmpty() ? Schema::Version : Schema::Version - 1);
    QCOMPARE(c.scalar(QStringLiteral("SELECT pg_get_userbyid(relowner) FROM pg_class WHERE oid = 'my_others'::regclass")),
             QVariant(owner));
    if (!refusal.isEmpty())
        QCOMPARE(apart(Schema::objects(c), before), QStringList());
    c.close();
}

// An object of the user's that holds a name this version needs refuses
// the opening in the program's words, and the year is left as it was with
// the user's rows: a name the year's own version did not make is the
// user's, whatever this version calls it (here the day totals, which came
// after the builds before versions were recorded).
void TstSchemaVersion::aNameTakenByHandRefusesTheOpening_data()
{
    QTest::addColumn<bool>("beforeVersions");
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("kind");
    QTest::newRow("a table where this version has a view")
        << false
        << QStringList{QStringLiteral("DROP VIEW AlertReport"),
                       QStringLiteral("CREATE TABLE alertreport (Subject TEXT)"),
                       QStringLiteral("INSERT INTO alertreport VALUES ('keep me')")}
        << QStringLiteral("table alertreport") << QStringLiteral("view");
    QTest::newRow("a table named as a table of this version")
        << true
        << QStringList{QStringLiteral("CREATE TABLE tblpartydaytotals (Subject TEXT)"),
                       QStringLiteral("INSERT INTO tblpartydaytotals VALUES ('keep me')")}
        << QStringLiteral("table tblpartydaytotals") << QStringLiteral("table");
}

void TstSchemaVersion::aNameTakenByHandRefusesTheOpening()
{
    QFETCH(bool, beforeVersions);
    QFETCH(QStringList, sql);
    QFETCH(QString, what);
    QFETCH(QString, kind);
    const int version = beforeVersions ? 0 : Schema::Version - 1;
    TempDatabase year(TestSupport::currentEngine(), {}, beforeVersions ? Made::BeforeVersions : Made::ByVersionBefore);
    QString error;
    QVERIFY2(year.ok() && year.openAsItStands(db(), &error), qPrintable(year.error() + error));
    for (const QString& s : sql)
        db().exec(s);
    const QMap<QString, QString> before = Schema::objects(db());
    db().close();
    QVERIFY(!year.open(db(), &error));
    QCOMPARE(error, QStringLiteral("This account year could not be brought up to date: it holds %1, which was added "
                                   "to it outside Korvant, and this version of Korvant needs that name for its own "
                                   "%2. Rename or remove %1, then open the year again.")
                        .arg(what, kind));
    QVERIFY(year.openAsItStands(db(), &error));
    QCOMPARE(Schema::storedVersion(db()), version);
    QCOMPARE(apart(Schema::objects(db()), before), QStringList());
    QCOMPARE(db().scalar(QStringLiteral("SELECT Subject FROM ") + what.section(u' ', 1)),
             QVariant(QStringLiteral("keep me")));
    db().close();
}

// Bringing an SQLite year up to date makes this version's schema beside it
// in memory: a workstation stopped meanwhile leaves no file behind, and no
// temporary folder is needed (here there is none to be had).
void TstSchemaVersion::noTemporaryFileIsMade()
{
    if (TestSupport::currentEngine() != Engine::SQLite)
        QSKIP("the schema of this version is made in a schema of the transaction on PostgreSQL");
    YearOfTheVersionBefore year;
    QVERIFY2(year.problem.isEmpty(), qPrintable(year.problem));
    db().close();
    const QByteArray tmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QByteArrayLiteral("/nonexistent/korvant-no-temporary-folder"));
    QString error;
    const bool opened = year.year.open(db(), &error);
    if (tmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmp);
    QVERIFY2(opened, qPrintable(error));
    QCOMPARE(Schema::storedVersion(db()), Schema::Version);
    db().close();
}

namespace {
std::atomic<bool> toldWhileWorking{false};
}

// The workstation that brings a year up to date says so once it takes more
// than a moment, and goes on saying it while the work runs on a connection
// and thread of its own.
void TstSchemaVersion::wordsWhileTheYearIsBroughtUpToDate()
{
    YearOfTheVersionBefore year;
    QVERIFY2(year.problem.isEmpty(), qPrintable(year.problem));
    // The step holds the work until the words have been told.
    const Schema::Step slow[] = {{Schema::Version, [](DbConnection&) {
                                      QElapsedTimer waited;
                                      waited.start();
                                      while (!toldWhileWorking && waited.elapsed() < 60000)
                                          std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                  }}};
    toldWhileWorking = false;
    QStringList told;
    Schema::OpeningOptions options;
    options.addedSteps = slow;
    options.waiting = [&](const QString& words) {
        told << words;
        toldWhileWorking = true;
    };
    Schema::Opening o;
    try {
        o = Schema::bringUpToDateBeside(db(), options);
    } catch (const DbError& e) {
        QFAIL(qPrintable(e.message()));
    }
    QVERIFY(o.rewritten);
    QVERIFY(!told.isEmpty());
    QCOMPARE(told.first(), QStringLiteral("Bringing this account year up to date for this version of Korvant. On a "
                                          "large year this takes a minute or so; please wait."));
    QCOMPARE(Schema::storedVersion(db()), Schema::Version);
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

// The second workstation waits for the first's upgrade however long it
// takes (here well past the wait for an ordinary lock), saying why, and
// then finds the year brought up to date.
void TstSchemaVersion::secondWorkstationFindsItDone()
{
    TempDatabase earlier(TestSupport::currentEngine(), {}, Made::BeforeVersions);
    QVERIFY2(earlier.ok(), qPrintable(earlier.error()));
    QString error;
    QVERIFY2(earlier.openAsItStands(db(), &error), qPrintable(error));
    const TestSupport::ShortLockWait shortWait(100);
    // This workstation holds the lock every writer takes, as it does while
    // it brings the database up to date; the second opens it meanwhile.
    DbTransaction tx(db(), true);
    if (!db().isSqlite())
        db().exec(QStringLiteral("LOCK TABLE tblPartyBalance, tblPartyTotals IN ACCESS EXCLUSIVE MODE"));
    Schema::Opening second;
    QString secondError;
    QMutex mutex;
    QStringList told;
    std::thread other([&] {
        DbConnection conn(QStringLiteral("second"));
        if (!earlier.openAsItStands(conn, &secondError))
            return;
        Schema::OpeningOptions options;
        options.waiting = [&](const QString& words) {
            const QMutexLocker lock(&mutex);
            told << words;
        };
        try {
            second = Schema::bringUpToDate(conn, options);
        } catch (const DbError& e) {
            secondError = e.message();
        }
    });
    // Told again and again, for many times the wait for an ordinary lock.
    const bool waited = QTest::qWaitFor([&] {
        const QMutexLocker lock(&mutex);
        return told.size() >= 8;
    }, 60000);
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
    QCOMPARE(told.first(), QStringLiteral("This account year is being brought up to date on another workstation. "
                                          "Korvant opens it as soon as that is done; please wait."));
    QVERIFY(first.rewritten);
    QCOMPARE(first.found, 0);
    QVERIFY(!second.rewritten);
    QCOMPARE(second.found, Schema::Version);
    QCOMPARE(second.refusal, QString());
    QCOMPARE(Schema::storedVersion(db()), Schema::Version);
    db().close();
}

namespace {
std::atomic<bool> toldAfterTakingOver{false};
}

// A workstation stopped in the middle of its upgrade lets the lock go with
// its transaction: the one that waited for it takes over and says that it
// is bringing the year up to date, not that another workstation is.
void TstSchemaVersion::theWorkstationThatTakesOverSaysSo()
{
    YearOfTheVersionBefore year;
    QVERIFY2(year.problem.isEmpty(), qPrintable(year.problem));
    const TestSupport::ShortLockWait shortWait(100);
    std::optional<DbTransaction> stopped(std::in_place, db(), true);
    if (!db().isSqlite())
        db().exec(QStringLiteral("LOCK TABLE tblPartyBalance, tblPartyTotals IN ACCESS EXCLUSIVE MODE"));
    // The upgrade that takes over is held until its words have been told.
    const Schema::Step held[] = {{Schema::Version, [](DbConnection&) {
                                      QElapsedTimer waited;
                                      waited.start();
                                      while (!toldAfterTakingOver && waited.elapsed() < 30000)
                                          std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                  }}};
    toldAfterTakingOver = false;
    QMutex mutex;
    QStringList told;
    Schema::Opening taken;
    QString error;
    std::thread other([&] {
        DbConnection conn(QStringLiteral("taking_over"));
        if (!year.year.openAsItStands(conn, &error))
            return;
        Schema::OpeningOptions options;
        options.addedSteps = held;
        options.waiting = [&](const QString& words) {
            const QMutexLocker lock(&mutex);
            if (!told.isEmpty() && words == Schema::UpgradingText)
                toldAfterTakingOver = true;
            told << words;
        };
        try {
            taken = Schema::bringUpToDateBeside(conn, options);
        } catch (const DbError& e) {
            error = e.message();
        }
    });
    const bool waiting = QTest::qWaitFor([&] {
        const QMutexLocker lock(&mutex);
        return !told.isEmpty();
    }, 60000);
    stopped.reset();   // as the stopped workstation's connection goes
    other.join();
    QVERIFY(waiting);
    QCOMPARE(error, QString());
    QVERIFY(taken.rewritten);
    QCOMPARE(told.first(), QStringLiteral("This account year is being brought up to date on another workstation. "
                                          "Korvant opens it as soon as that is done; please wait."));
    QCOMPARE(told.last(), QStringLiteral("Bringing this account year up to date for this version of Korvant. On a "
                                         "large year this takes a minute or so; please wait."));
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
