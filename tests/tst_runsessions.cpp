// The runs of the program on a database: at log-on the work lines of runs
// that ended without clearing them are removed (at once for this
// workstation, after a day for another), and a live run's lines are never
// touched, on both engines. Another run is a second connection with a
// session of its own; it "ends" as a killed process would, its mark
// released without a word to the database.

#include "core/data/DbConnection.h"
#include "core/data/RunSession.h"
#include "support/TestSupport.h"
#include "vouchers/WorkTable.h"

#include <QFileInfo>
#include <QTest>
#include <memory>

namespace {

const QString Here = QStringLiteral("HOST-A/clerk");
const QString Elsewhere = QStringLiteral("HOST-B/clerk");

VoucherKey voucher()
{
    return VoucherKey{QStringLiteral("JV"), 1, QDate(2026, 3, 2)};
}

PostingLine line(const QString& code, Side side)
{
    PostingLine p;
    p.partyCode = code;
    p.partyName = code;
    p.side = side;
    p.amount = Money::fromUnits(10);
    p.desc = QStringLiteral("pending");
    return p;
}

int linesOf(const QString& session)
{
    return DbConnection::shared()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalanceEmpty WHERE SessionId = ?"), {session})
        .toInt();
}

bool registered(const QString& session)
{
    return DbConnection::shared()
        .scalar(QStringLiteral("SELECT 1 FROM tblSession WHERE SessionId = ?"), {session})
        .isValid();
}

// Moves a session's last activity back by some days.
void age(const QString& session, int days)
{
    DbConnection::shared().exec(QStringLiteral("UPDATE tblSession SET LastSeen = LastSeen - ? WHERE SessionId = ?"),
                                {QVariant::fromValue<qlonglong>(qlonglong(days) * 86400), session});
}

// Another run of the program on the same database: its own connection,
// session and mark, with two pending lines.
struct OtherRun {
    OtherRun(const TestSupport::TempDatabase& tmp, const QString& session, const QString& workstation)
        : id(session)
    {
        QString error;
        opened = tmp.open(conn, &error);
        if (!opened) {
            qWarning("%s", qPrintable(error));
            return;
        }
        run = std::make_unique<RunSession>(conn, session, workstation);
        run->start(QStringLiteral("CLERK"));
        WorkTable t(conn, session);
        t.clear();
        t.addLine(voucher(), line(QStringLiteral("19-10-001"), Side::DR));
        t.addLine(voucher(), line(QStringLiteral("20-10-001"), Side::CR));
    }
    // The process is gone: its mark goes, its lines and row stay.
    void end()
    {
        run.reset();
        conn.close();
    }
    DbConnection conn;
    std::unique_ptr<RunSession> run;
    QString id;
    bool opened = false;
};

} // namespace

class TstRunSessions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void endedRunsLoseTheirLines_data();
    void endedRunsLoseTheirLines();
    void writingALineKeepsARunRecent();
    void ownLinesAndUnknownLinesStay();
    void markSurvivesAReopenedConnection();
};

void TstRunSessions::endedRunsLoseTheirLines_data()
{
    QTest::addColumn<bool>("sameWorkstation");
    QTest::addColumn<bool>("alive");
    QTest::addColumn<int>("daysIdle");
    QTest::addColumn<bool>("removed");
    QTest::newRow("this workstation, ended a moment ago") << true << false << 0 << true;
    QTest::newRow("this workstation, still running") << true << true << 2 << false;
    QTest::newRow("other workstation, ended a moment ago") << false << false << 0 << false;
    QTest::newRow("other workstation, ended two days ago") << false << false << 2 << true;
    QTest::newRow("other workstation, idle two days but running") << false << true << 2 << false;
}

void TstRunSessions::endedRunsLoseTheirLines()
{
    QFETCH(bool, sameWorkstation);
    QFETCH(bool, alive);
    QFETCH(int, daysIdle);
    QFETCH(bool, removed);
    KORVANT_OPEN_SHARED(tmp);

    OtherRun other(tmp, QStringLiteral("earlier-run"), sameWorkstation ? Here : Elsewhere);
    QVERIFY(other.opened);
    QCOMPARE(linesOf(other.id), 2);
    age(other.id, daysIdle);
    if (!alive)
        other.end();

    RunSession me(DbConnection::shared(), QStringLiteral("this-run"), Here);
    me.start(QStringLiteral("ADMIN"));

    QCOMPARE(linesOf(other.id), removed ? 0 : 2);
    QCOMPARE(registered(other.id), !removed);
    QCOMPARE(RunSessions::isAlive(DbConnection::shared(), me.runNo()), true);
    if (alive) {
        // The live run goes on writing under its session.
        WorkTable t(other.conn, other.id);
        t.addLine(voucher(), line(QStringLiteral("20-10-002"), Side::DR));
        QCOMPARE(linesOf(other.id), 3);
    }
}

void TstRunSessions::writingALineKeepsARunRecent()
{
    KORVANT_OPEN_SHARED(tmp);
    OtherRun other(tmp, QStringLiteral("busy-run"), Elsewhere);
    QVERIFY(other.opened);
    age(other.id, 2);
    // A line written now makes the run's lines recent again.
    WorkTable(other.conn, other.id).addLine(voucher(), line(QStringLiteral("20-10-002"), Side::DR));
    other.end();

    RunSession me(DbConnection::shared(), QStringLiteral("this-run"), Here);
    me.start(QStringLiteral("ADMIN"));
    QCOMPARE(linesOf(other.id), 3);

    age(other.id, 2);
    RunSession again(DbConnection::shared(), QStringLiteral("next-run"), Here);
    again.start(QStringLiteral("ADMIN"));
    QCOMPARE(linesOf(other.id), 0);
}

void TstRunSessions::ownLinesAndUnknownLinesStay()
{
    KORVANT_OPEN_SHARED(tmp);
    // Lines under a key no run registered: nothing tells whether their run lives.
    WorkTable stray(DbConnection::shared(), QStringLiteral("unregistered"));
    stray.addLine(voucher(), line(QStringLiteral("19-10-001"), Side::DR));

    RunSession me(DbConnection::shared(), QStringLiteral("this-run"), Here);
    me.start(QStringLiteral("ADMIN"));
    WorkTable mine(DbConnection::shared(), me.sessionId());
    mine.addLine(voucher(), line(QStringLiteral("19-10-001"), Side::DR));
    age(me.sessionId(), 3);

    // The same run logging on again renews its row and keeps its lines.
    me.start(QStringLiteral("ADMIN"));
    QCOMPARE(linesOf(me.sessionId()), 1);
    QCOMPARE(linesOf(QStringLiteral("unregistered")), 1);
    QCOMPARE(DbConnection::shared().scalar(QStringLiteral("SELECT COUNT(*) FROM tblSession")).toInt(), 1);
}

void TstRunSessions::markSurvivesAReopenedConnection()
{
    if (TestSupport::currentEngine() != Engine::PostgreSQL)
        QSKIP("an SQLite run's mark is a lock of the process, not of a server session");
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    RunSession me(db, QStringLiteral("this-run"), Here);
    me.start(QStringLiteral("ADMIN"));
    const qint64 pid = db.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();

    // The server ends the session (a restart, a network cut): its lock goes with it.
    DbConnection admin;
    QVERIFY(tmp.open(admin));
    QVERIFY(admin.scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}).toBool());
    QTRY_VERIFY(!RunSessions::isAlive(admin, me.runNo()));
    // The server's process lets the connection go a moment after its lock.
    if (QFileInfo::exists(QStringLiteral("/proc/self")))
        QTRY_VERIFY(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)));

    // The next statement opens the connection again and the run is marked
    // alive again, so no other run takes it for ended and removes its lines.
    QVERIFY(db.scalar(QStringLiteral("SELECT 1")).isValid());
    QVERIFY(db.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong() != pid);
    QVERIFY(RunSessions::isAlive(admin, me.runNo()));
}

QTEST_GUILESS_MAIN(TstRunSessions)
#include "tst_runsessions.moc"
