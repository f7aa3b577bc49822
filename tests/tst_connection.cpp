// The connection layer on both engines: transaction guards inside guards,
// a failed statement stopping its transaction alike on both, texts holding
// U+0000 or half of a character refused before they are sent, and a server
// connection that was lost (PostgreSQL: the session ended by
// pg_terminate_backend, as a server restart ends it) opened again by the
// next statement. An SQLite file is
// opened inside the program and has no connection to lose: its statements
// fail with SQLite's own message and nothing is opened again.

#include "core/data/DbConnection.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDriver>
#include <QTest>

#include <sqlite3.h>

#include <atomic>
#include <thread>

namespace {

// What a statement or commit after a failed one reads, word for word.
const QString StoppedEarlier =
    QStringLiteral("the transaction was stopped by an earlier error; nothing more runs in it");

DbConnection& db()
{
    return DbConnection::shared();
}

void addAccount(const QString& code, const QString& name)
{
    db().exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES (?, ?)"), {code, name});
}

QStringList codesFrom14()
{
    QStringList out;
    for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT PartyCode FROM tblPartyInfo WHERE PartyCode "
                                                        "LIKE '14-%' ORDER BY PartyCode")))
        out << r.value(0).toString();
    return out;
}

QString messageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const DbError& e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

qint64 sessionOf(DbConnection& c)
{
    return c.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
}

bool sessionExists(DbConnection& admin, qint64 pid)
{
    return admin.scalar(QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE pid = ?"), {pid}).isValid();
}

} // namespace

class TstConnection : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }

    void innerGuardRollbackLeavesOuterGoing();
    void innerCommitFollowsOuterRollback();
    void failedStatementStopsItsTransaction();
    void unstorableTextIsRefused_data();
    void unstorableTextIsRefused();
    void awkwardTextIsStoredAsGiven();

    void logStartsAgainPastItsLimit();
    void longReaderIsNeitherBrokenNorWaitedFor();

    void lostConnectionOpensAgainOnNextStatement();
    void statementCutOffIsReportedNotRetried();
    void lostTransactionFailsAsAWhole();
    void unreachableServerIsSaid();

private:
    bool postgresOnly();
    // Ends the shared connection's session from another connection, as a
    // server restart does, and waits until the server has let it go.
    void endSession(qint64 pid);
};

bool TstConnection::postgresOnly()
{
    return TestSupport::currentEngine() == Engine::PostgreSQL;
}

void TstConnection::endSession(qint64 pid)
{
    DbConnection admin;
    QString error;
    QVERIFY2(admin.openPostgres(TestSupport::postgresServer(), &error), qPrintable(error));
    QVERIFY(admin.scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}).toBool());
    QTRY_VERIFY(!sessionExists(admin, pid));
    // The session leaves the server's list a moment before its process has
    // closed the connection; a user's next action comes long after both.
    if (QFileInfo::exists(QStringLiteral("/proc/self")))
        QTRY_VERIFY(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)));
}

void TstConnection::innerGuardRollbackLeavesOuterGoing()
{
    KORVANT_OPEN_SHARED(tmp);
    {
        DbTransaction outer(db());
        addAccount(QStringLiteral("14-10-001"), QStringLiteral("OUTER FIRST"));
        try {
            DbTransaction inner(db());
            addAccount(QStringLiteral("14-10-002"), QStringLiteral("INNER"));
            addAccount(QStringLiteral("14-10-001"), QStringLiteral("INNER DUPLICATE CODE"));
            inner.commit();
            QFAIL("the duplicate code was accepted");
        } catch (const DbError&) {
        }
        // Only the inner guard's writes are undone; the outer one goes on.
        QCOMPARE(db().transactionDepth(), 1);
        addAccount(QStringLiteral("14-10-003"), QStringLiteral("OUTER LAST"));
        outer.commit();
    }
    QCOMPARE(db().transactionDepth(), 0);
    QCOMPARE(codesFrom14(), QStringList({"14-10-001", "14-10-003"}));
}

void TstConnection::innerCommitFollowsOuterRollback()
{
    KORVANT_OPEN_SHARED(tmp);
    {
        DbTransaction outer(db());
        addAccount(QStringLiteral("14-10-001"), QStringLiteral("OUTER"));
        {
            DbTransaction inner(db());
            addAccount(QStringLiteral("14-10-002"), QStringLiteral("INNER"));
            inner.commit();
        }
        QCOMPARE(db().transactionDepth(), 1);
        // Left without a commit.
    }
    QCOMPARE(db().transactionDepth(), 0);
    QCOMPARE(codesFrom14(), QStringList());
    // A new transaction after it starts afresh.
    {
        DbTransaction tx(db());
        addAccount(QStringLiteral("14-10-004"), QStringLiteral("LATER"));
        tx.commit();
    }
    QCOMPARE(codesFrom14(), QStringList{"14-10-004"});
}

void TstConnection::failedStatementStopsItsTransaction()
{
    KORVANT_OPEN_SHARED(tmp);
    {
        DbTransaction tx(db());
        addAccount(QStringLiteral("14-10-001"), QStringLiteral("FIRST"));
        QVERIFY_THROWS_EXCEPTION(DbError, addAccount(QStringLiteral("14-10-001"), QStringLiteral("DUPLICATE")));
        // Caught and ignored by a caller: the rest of the transaction is
        // refused on both engines, and so is its commit.
        QCOMPARE(messageOf([] { addAccount(QStringLiteral("14-10-002"), QStringLiteral("AFTER")); }), StoppedEarlier);
        QCOMPARE(messageOf([] { DbTransaction inner(db()); }), StoppedEarlier);
        QCOMPARE(messageOf([&] { tx.commit(); }), StoppedEarlier);
    }
    QCOMPARE(db().transactionDepth(), 0);
    QCOMPARE(codesFrom14(), QStringList());
    addAccount(QStringLiteral("14-10-003"), QStringLiteral("OUTSIDE"));
    QCOMPARE(codesFrom14(), QStringList{"14-10-003"});
}

void TstConnection::unstorableTextIsRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const QString nul = QStringLiteral("a text holding the character U+0000 cannot be stored");
    const QString half = QStringLiteral("a text holding half of a character (a lone UTF-16 surrogate) cannot be stored");
    const QChar high(0xD83D);   // the first half of U+1F600
    const QChar low(0xDE00);    // its second half
    QTest::newRow("U+0000") << QStringLiteral("NUL") + QChar(u'\0') + QStringLiteral("HERE") << nul;
    // SQLite dropped the letter after a first half; PostgreSQL stored U+FFFD.
    QTest::newRow("first half before a letter") << QStringLiteral("HOTEL ") + high + QStringLiteral("X") << half;
    QTest::newRow("first half at the end") << QStringLiteral("HOTEL ") + high << half;
    QTest::newRow("second half alone") << QStringLiteral("HOTEL ") + low + QStringLiteral("X") << half;
    QTest::newRow("halves in the wrong order") << QStringLiteral("HOTEL ") + low + high + QStringLiteral("X") << half;
}

void TstConnection::unstorableTextIsRefused()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    KORVANT_OPEN_SHARED(tmp);
    QCOMPARE(messageOf([&] { addAccount(QStringLiteral("14-10-001"), text); }), message);
    QCOMPARE(messageOf([&] {
                 db().scalar(QStringLiteral("SELECT PartyCode FROM tblPartyInfo WHERE PartyName = ?"), {text});
             }),
             message);
    // In the statement's own text as well.
    QCOMPARE(messageOf([&] { db().scalar(QStringLiteral("SELECT '%1'").arg(text)); }), message);
    QCOMPARE(codesFrom14(), QStringList());
    // Inside a transaction it fails the transaction like any failed statement.
    {
        DbTransaction tx(db());
        addAccount(QStringLiteral("14-10-002"), QStringLiteral("KEPT?"));
        QCOMPARE(messageOf([&] { addAccount(QStringLiteral("14-10-003"), text); }), message);
        QCOMPARE(messageOf([&] { tx.commit(); }), StoppedEarlier);
    }
    QCOMPARE(codesFrom14(), QStringList());
}

void TstConnection::awkwardTextIsStoredAsGiven()
{
    KORVANT_OPEN_SHARED(tmp);
    // Characters beyond U+FFFF (both halves together), U+FFFD itself and
    // control characters are stored as given and found as typed.
    const QStringList texts{QStringLiteral("TAB\tBELL\aDEL\x7f"), QStringLiteral("SMILE \U0001F600 END"),
                            QStringLiteral("\U00020000\U0001F1F5\U0001F1F0"), QStringLiteral("MARK \uFFFD END")};
    for (int i = 0; i < texts.size(); ++i) {
        const QString code = QStringLiteral("14-10-%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        addAccount(code, texts[i]);
        QCOMPARE(db().scalar(QStringLiteral("SELECT PartyName FROM tblPartyInfo WHERE PartyCode = ?"), {code})
                     .toString(),
                 texts[i]);
        QCOMPARE(db().scalar(QStringLiteral("SELECT PartyCode FROM tblPartyInfo WHERE PartyName = ?"), {texts[i]})
                     .toString(),
                 code);
    }
}

namespace {

// One commit of about a megabyte of the log: 250 rows of a page each.
void writeBulk(DbConnection& c)
{
    c.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 250) "
                          "INSERT INTO tmpBulk (x) SELECT randomblob(3000) FROM n"));
}

qint64 logSize(const TestSupport::TempDatabase& tmp)
{
    return QFileInfo(tmp.file() + QStringLiteral("-wal")).size();
}

sqlite3* handleOf(DbConnection& c)
{
    return *static_cast<sqlite3* const*>(c.database().driver()->handle().constData());
}

// Two more workstations on the shared connection's file, and a table of the
// test's own that takes bursts of writes.
bool openBeside(const TestSupport::TempDatabase& tmp, DbConnection& second, DbConnection& reader)
{
    QString error;
    if (!tmp.open(second, &error) || !tmp.open(reader, &error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    db().exec(QStringLiteral("CREATE TABLE tmpBulk (x BLOB)"));
    writeBulk(db());
    return true;
}

} // namespace

void TstConnection::logStartsAgainPastItsLimit()
{
    if (postgresOnly())
        QSKIP("SQLite's log");
    // Two workstations write in turn while a third reads, never leaving the
    // log without a reader: each read begins before the other's commit and
    // ends only when a commit asks for the log to start again. SQLite alone
    // never starts it again then; the log must stay near its limit.
    KORVANT_OPEN_SHARED(tmp);
    DbConnection second(QStringLiteral("second")), reader(QStringLiteral("reader"));
    QVERIFY(openBeside(tmp, second, reader));
    // The writers' busy handler: a commit that waits for the reader ends
    // the reader's read, as a short read ends, and tries again.
    struct Reading {
        DbConnection& c;
        bool on = false;
        void begin()
        {
            if (!on)
                c.beginSnapshot();
            c.scalar(QStringLiteral("SELECT COUNT(*) FROM tmpBulk"));
            on = true;
        }
        void end()
        {
            if (on)
                c.rollback();
            on = false;
        }
    } reading{reader};
    for (DbConnection* c : {&db(), &second})
        sqlite3_busy_handler(handleOf(*c),
                             [](void* r, int tries) -> int {
                                 static_cast<Reading*>(r)->end();
                                 return tries < 100 ? 1 : 0;
                             },
                             &reading);
    qint64 largest = 0;
    for (int i = 0; i < 24; ++i) {
        reading.end();
        reading.begin();
        writeBulk(i % 2 == 0 ? db() : second);
        largest = std::max(largest, logSize(tmp));
    }
    reading.end();
    QVERIFY2(largest <= DbConnection::LogLimitBytes + 2 * 1024 * 1024,
             qPrintable(QStringLiteral("the log reached %1 bytes").arg(largest)));
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tmpBulk")).toInt(), 25 * 250);
}

void TstConnection::longReaderIsNeitherBrokenNorWaitedFor()
{
    if (postgresOnly())
        QSKIP("SQLite's log");
    // A report read in one snapshot through many commits: the commits are
    // neither refused nor told to wait, the reader sees its snapshot to the
    // end, and once it ends the log is cut back to its limit.
    KORVANT_OPEN_SHARED(tmp);
    DbConnection second(QStringLiteral("second")), reader(QStringLiteral("reader"));
    QVERIFY(openBeside(tmp, second, reader));
    TestSupport::LockWaitNotices notices;
    reader.beginSnapshot();
    const QString count = QStringLiteral("SELECT COUNT(*) FROM tmpBulk");
    QCOMPARE(reader.scalar(count).toInt(), 250);
    for (int i = 0; i < 20; ++i)
        writeBulk(i % 2 == 0 ? db() : second);
    QVERIFY(logSize(tmp) > DbConnection::LogLimitBytes);
    QCOMPARE(reader.scalar(count).toInt(), 250);
    reader.rollback();
    writeBulk(db());
    writeBulk(second);
    QCOMPARE(notices.told, QList<bool>());
    QVERIFY2(logSize(tmp) <= DbConnection::LogLimitBytes, qPrintable(QString::number(logSize(tmp))));
    QCOMPARE(db().scalar(count).toInt(), 23 * 250);
}

void TstConnection::lostConnectionOpensAgainOnNextStatement()
{
    if (!postgresOnly())
        QSKIP("an SQLite file has no connection to lose");
    KORVANT_OPEN_SHARED(tmp);
    const qint64 before = sessionOf(db());
    endSession(before);
    // The next statement opens the connection again, on the same database
    // with the same login and session settings, and runs.
    QCOMPARE(db().scalar(QStringLiteral("SELECT PartyName FROM tblPartyInfo WHERE PartyCode = ?"),
                         {QStringLiteral("19-10-001")}).toString(),
             QStringLiteral("CASH IN HAND"));
    QVERIFY(sessionOf(db()) != before);
    QCOMPARE(db().scalar(QStringLiteral("SELECT current_database()")).toString(), tmp.name());
    QCOMPARE(db().scalar(QStringLiteral("SHOW datestyle")).toString(), QStringLiteral("ISO, DMY"));
    // Again, with a write.
    endSession(sessionOf(db()));
    addAccount(QStringLiteral("14-10-001"), QStringLiteral("AFTER A RESTART"));
    QCOMPARE(codesFrom14(), QStringList{"14-10-001"});
}

void TstConnection::statementCutOffIsReportedNotRetried()
{
    if (!postgresOnly())
        QSKIP("an SQLite file has no connection to lose");
    KORVANT_OPEN_SHARED(tmp);
    const qint64 pid = sessionOf(db());
    // The session is ended while the statement runs: whether such a
    // statement took effect is not known, so it is reported, not run again.
    std::atomic<bool> ended{false};
    QString adminError;
    std::thread killer([&] {
        DbConnection admin;
        if (!admin.openPostgres(TestSupport::postgresServer(), &adminError))
            return;
        QElapsedTimer clock;
        clock.start();
        try {
            while (clock.elapsed() < 20000
                   && !admin.scalar(QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE pid = ? AND state = 'active' "
                                                "AND query LIKE '%pg_sleep%'"),
                                 {pid}).isValid()) {
            }
            if (clock.elapsed() >= 20000)
                return;
            admin.scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
            ended = true;
        } catch (const DbError& e) {
            adminError = e.message();
        }
        admin.close();
    });
    const QString message = messageOf([] { db().scalar(QStringLiteral("SELECT pg_sleep(30)")); });
    killer.join();
    QVERIFY2(ended, qPrintable(adminError));
    QVERIFY2(message.startsWith(QStringLiteral("the connection to the database was lost")), qPrintable(message));
    QVERIFY(!db().isOpen());
    // The next statement opens it again.
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyInfo WHERE PartyCode = '19-10-001'")).toInt(), 1);
}

void TstConnection::lostTransactionFailsAsAWhole()
{
    if (!postgresOnly())
        QSKIP("an SQLite file has no connection to lose");
    KORVANT_OPEN_SHARED(tmp);
    {
        DbTransaction tx(db());
        addAccount(QStringLiteral("14-10-001"), QStringLiteral("BEFORE THE LOSS"));
        endSession(sessionOf(db()));
        // Nothing runs on a new connection inside the transaction.
        const QString message = messageOf([] { addAccount(QStringLiteral("14-10-002"), QStringLiteral("AFTER")); });
        QVERIFY2(message.startsWith(QStringLiteral(
                     "the connection to the database was lost during a transaction; none of its changes were saved")),
                 qPrintable(message));
        QCOMPARE(messageOf([] { db().scalar(QStringLiteral("SELECT 1")); }), StoppedEarlier);
        QCOMPARE(messageOf([&] { tx.commit(); }), StoppedEarlier);
    }
    QCOMPARE(db().transactionDepth(), 0);
    // Once the transaction has ended, the next statement opens the connection.
    QCOMPARE(codesFrom14(), QStringList());
}

void TstConnection::unreachableServerIsSaid()
{
    if (!postgresOnly())
        QSKIP("an SQLite file has no connection to lose");
    KORVANT_OPEN_SHARED(tmp);
    PgTarget server = TestSupport::postgresServer();
    DbConnection maintenance;
    QString error;
    QVERIFY2(maintenance.openPostgres(server, &error), qPrintable(error));
    // The database is generated with a plain name; it cannot be a bound value.
    const QString quoted = u'"' + tmp.name() + u'"';
    maintenance.exec(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(quoted));
    endSession(sessionOf(db()));
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QString message = messageOf([] { db().scalar(QStringLiteral("SELECT 1")); });
        QVERIFY2(message.startsWith(QStringLiteral("the database server cannot be reached")), qPrintable(message));
    }
    maintenance.exec(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS true").arg(quoted));
    QCOMPARE(db().scalar(QStringLiteral("SELECT 1")).toInt(), 1);
}

QTEST_GUILESS_MAIN(TstConnection)
#include "tst_connection.moc"
