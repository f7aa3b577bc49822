// A new user's path, end to end, through the real windows: the database tool
// makes the account-year database as tools/run does (an empty data folder,
// the administrator from the environment), then the program itself
// (korvant-newuser-driver, app/main.cpp with a script) logs on, creates two
// accounts, saves a journal voucher and a cash paid voucher, prints the
// supplier's ledger, saves it as PDF through the file dialog and is closed
// through its closing question. It must end with exit status 0; the PDF must
// show the ledger worked out by hand, and the database must hold what was
// entered.
//
// The path (driver/NewUserPath.h): SKYLINE TOURS 17-10-001 opening 1,500.00
// Dr, HARBOUR HOTELS 14-10-001 opening 2,000.00 Cr, both on the closing date;
// today JV-1 debits the customer and credits the supplier 750.00, CP-1 pays
// the supplier 400.00 in cash. The supplier's ledger for this year: brought
// forward 2,000.00 Cr, credit 750.00 (2,750.00 Cr), debit 400.00 (2,350.00 Cr).

#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/data/Money.h"
#include "core/data/Schema.h"
#include "driver/NewUserPath.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace {

struct Outcome {
    bool finished = false;
    bool crashed = false;
    int exitCode = -1;
    QString output;
};

Outcome runProgram(const QString& program, const QStringList& args, const QProcessEnvironment& env, int ms)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    p.closeWriteChannel();
    Outcome o;
    o.finished = p.waitForFinished(ms);
    if (!o.finished) {
        p.kill();
        p.waitForFinished();
    }
    o.crashed = p.exitStatus() != QProcess::NormalExit;
    o.exitCode = p.exitCode();
    o.output = QString::fromLocal8Bit(p.readAll());
    return o;
}

// A line of the text matching the pattern, in which runs of blanks stand for
// the columns between the words.
bool hasLine(const QStringList& lines, const QString& pattern)
{
    const QRegularExpression re(QStringLiteral("^\\s*") + pattern + QStringLiteral("\\s*$"));
    for (const QString& l : lines)
        if (re.match(l).hasMatch())
            return true;
    return false;
}

QString amount(qint64 units)
{
    return Money::fromUnits(units).toFixedString(2, true);
}

} // namespace

class TstNewUser : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void firstSessionEndToEnd();
};

void TstNewUser::firstSessionEndToEnd()
{
    using namespace NewUserPath;
    const Engine engine = TestSupport::currentEngine();
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    QVERIFY2(!pdftotext.isEmpty(), "pdftotext is missing (poppler-utils, tools/install-deps installs it)");

    // Nothing of the run touches the real home: settings, data and caches
    // all live in the temporary folder.
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString home = tmp.filePath(QStringLiteral("home"));
    const QString data = tmp.filePath(QStringLiteral("data"));
    const QString config = tmp.filePath(QStringLiteral("korvant.ini"));
    const QString pdf = tmp.filePath(QStringLiteral("out/HARBOUR HOTELS ledger.pdf"));
    for (const QString& d : {home, data, QFileInfo(pdf).path()})
        QVERIFY(QDir().mkpath(d));
    {
        QFile f(config);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(("[Local]\nDataFolder=" + data + "\n").toUtf8());
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("KORVANT_CONFIG"), config);
    env.insert(QStringLiteral("KORVANT_ADMIN_USER"), TestSupport::AdminName);
    env.insert(QStringLiteral("KORVANT_ADMIN_PASSWORD"), TestSupport::AdminPassword);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    // The database, as tools/run makes it (SQLite), or on the test server.
    // The session's day is given to the program, so a run across midnight
    // dates everything alike.
    QDate today = QDate::currentDate();
    QString profile, server, database;
    QStringList createArgs;
    PgTarget pg;
    if (engine == Engine::SQLite) {
        profile = QStringLiteral("LOCAL");          // the server box stays on its first name
        database = QStringLiteral("Korvant%1").arg(today.year());
        createArgs = {QStringLiteral("--first-use")};
    } else {
        pg = TestSupport::postgresServer();
        profile = QStringLiteral("OFFLINE");
        server = pg.port > 0 ? pg.host + u':' + QString::number(pg.port) : pg.host;
        if (!pg.user.isEmpty())
            env.insert(QStringLiteral("PGUSER"), pg.user);
        // A name of this year, as the database tool expects it: the closing
        // date comes from the year in the name, so the unique tail must not
        // hold four digits of its own (a random hex tail once read "4821").
        QString tail = QUuid::createUuid().toString(QUuid::Id128).left(12);
        for (QChar& c : tail)
            if (c.isDigit())
                c = QChar(u'g' + c.digitValue());
        database = QStringLiteral("Korvant%1_NewUser_").arg(today.year()) + tail;
        createArgs = {QStringLiteral("--postgres"), database, QStringLiteral("--host"), pg.host};
        if (pg.port > 0)
            createArgs << QStringLiteral("--port") << QString::number(pg.port);
        if (!pg.user.isEmpty())
            createArgs << QStringLiteral("--user") << pg.user;
    }
    const Outcome created = runProgram(QStringLiteral(KORVANT_CREATEDB), createArgs, env, 120000);
    struct Drop {
        PgTarget server;
        QString name;
        ~Drop() { if (!name.isEmpty()) Schema::dropPostgres(server, name, nullptr); }
    } drop{pg, engine == Engine::PostgreSQL && created.exitCode == 0 ? database : QString()};
    QVERIFY2(created.finished && !created.crashed && created.exitCode == 0, qPrintable(created.output));
    if (engine == Engine::SQLite) {
        // The tool names the database by its own clock's year, which may
        // have turned since the day was read.
        const QStringList made = QDir(data).entryList({QStringLiteral("Korvant*.db")}, QDir::Files);
        QVERIFY2(made.size() == 1, qPrintable(created.output));
        if (made.first() != database + QStringLiteral(".db")) {
            QCOMPARE(made.first(), QStringLiteral("Korvant%1.db").arg(today.year() + 1));
            today = QDate(today.year() + 1, 1, 1);
            database = QStringLiteral("Korvant%1").arg(today.year());
        }
    }

    // The first session.
    const Outcome run = runProgram(QStringLiteral(KORVANT_NEWUSER_DRIVER),
                                   {QStringLiteral("--new-user"), profile, server, database, TestSupport::AdminName,
                                    TestSupport::AdminPassword, pdf, Dates::show(today)},
                                   env, 60000);
    QVERIFY2(run.finished, qPrintable(QStringLiteral("the program did not end:\n") + run.output));
    QVERIFY2(!run.crashed, qPrintable(QStringLiteral("the program crashed:\n") + run.output));
    QVERIFY2(run.exitCode == 0, qPrintable(QStringLiteral("exit status %1:\n%2").arg(run.exitCode).arg(run.output)));

    // The ledger as saved, worked out by hand.
    const Outcome text = runProgram(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, env, 30000);
    QVERIFY2(text.exitCode == 0, qPrintable(text.output));
    const QStringList lines = text.output.split(u'\n');
    const QString year = QString::number(today.year());
    const QString day = QRegularExpression::escape(Dates::show(today));
    const QStringList expectedLines{
        QStringLiteral("LEDGER OF ACCOUNT\\s+PRINTED ON:\\s+") + day,
        QStringLiteral("ACCOUNT:\\s+14-10-001\\s+HARBOUR HOTELS"),
        QStringLiteral("PERIOD:\\s+01/01/%1\\s+TO 31/12/%1").arg(year),
        QStringLiteral("01/01/%1\\s+BALANCE BROUGHT FORWARD\\s+%2 Cr").arg(year, amount(2000)),
        // The journal credit first, then the cash paid debit, each with the
        // other line of its voucher beneath it.
        day + QStringLiteral("\\s+JV-1\\s+HOTEL BOOKING RECHARGED\\s+%1\\s+%2 Cr").arg(amount(750), amount(2750)),
        QStringLiteral("17-10-001\\s+SKYLINE TOURS\\s+%1 Dr").arg(amount(750)),
        day + QStringLiteral("\\s+CP-1\\s+PAID AGAINST BOOKING\\s+%1\\s+%2 Cr").arg(amount(400), amount(2350)),
        QStringLiteral("19-10-001\\s+CASH IN HAND\\s+%1 Cr").arg(amount(400)),
        QStringLiteral("POSTINGS:\\s+2\\s+BALANCE BROUGHT FORWARD\\s+%1 Cr").arg(amount(2000)),
        QStringLiteral("TOTAL FOR THE PERIOD\\s+%1\\s+%2").arg(amount(400), amount(750)),
        QStringLiteral("CLOSING BALANCE\\s+%1 Cr").arg(amount(2350)),
    };
    for (const QString& pattern : expectedLines)
        QVERIFY2(hasLine(lines, pattern),
                 qPrintable(QStringLiteral("no line /%1/ in the ledger:\n%2").arg(pattern, text.output)));

    // The database after the program ended: the two accounts with their
    // opening rows on the closing date, and the two vouchers of today.
    DbConnection db;
    QString error;
    if (engine == Engine::SQLite) {
        QVERIFY2(db.openSqlite(QDir(data).filePath(database + QStringLiteral(".db")), &error), qPrintable(error));
    } else {
        PgTarget t = pg;
        t.database = database;
        QVERIFY2(db.openPostgres(t, &error), qPrintable(error));
    }
    QStringList ledger;
    for (const QSqlRecord& r : db.rows(QStringLiteral(
             "SELECT VoucherType, VoucherNo, VDate, PartyCode, PartyName, PartyDR, PartyCR, PartyDesc "
             "FROM tblPartyBalance ORDER BY VoucherNo, VoucherType, PartyCode")))
        ledger << QStringLiteral("%1-%2 %3 %4 %5 Dr %6 Cr %7 %8")
                      .arg(r.value(0).toString())
                      .arg(r.value(1).toLongLong())
                      .arg(Dates::show(Dates::fromDb(r.value(2))), r.value(3).toString(), r.value(4).toString(),
                           Money::fromDb(r.value(5)).toFixedString(2), Money::fromDb(r.value(6)).toFixedString(2),
                           r.value(7).toString());
    const QString closing = QStringLiteral("31/12/%1").arg(today.year() - 1);
    const QString t = Dates::show(today);
    const QStringList expected{
        QStringLiteral("JV-0 %1 14-10-001 HARBOUR HOTELS Dr 0.00 Cr 2000.00 OPENING BALANCE").arg(closing),
        QStringLiteral("JV-0 %1 17-10-001 SKYLINE TOURS Dr 1500.00 Cr 0.00 OPENING BALANCE").arg(closing),
        QStringLiteral("CP-1 %1 14-10-001 HARBOUR HOTELS Dr 400.00 Cr 0.00 %2").arg(t, CashPaidDesc),
        // The cash row, which balances a cash voucher, has a narration of its own.
        QStringLiteral("CP-1 %1 19-10-001 CASH IN HAND Dr 0.00 Cr 400.00 CASH IN HAND").arg(t),
        QStringLiteral("JV-1 %1 14-10-001 HARBOUR HOTELS Dr 0.00 Cr 750.00 %2").arg(t, JournalDesc),
        QStringLiteral("JV-1 %1 17-10-001 SKYLINE TOURS Dr 750.00 Cr 0.00 %2").arg(t, JournalDesc),
    };
    QCOMPARE(ledger, expected);
    const QVariant accounts = db.scalar(QStringLiteral(
        "SELECT COUNT(*) FROM tblPartyInfo WHERE PartyCode IN ('14-10-001', '17-10-001')"));
    QCOMPARE(accounts.toInt(), 2);
}

QTEST_GUILESS_MAIN(TstNewUser)
#include "tst_newuser.moc"
