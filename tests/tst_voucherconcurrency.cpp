// Workstations saving vouchers at the same moment, each over a connection of
// its own: every worker proposes the same next number, all save together,
// and no voucher key is ever shared. Both engines; on PostgreSQL this is the
// numbering lock per voucher type at work, on SQLite the immediate
// transaction. A save that meets another workstation's lock for longer than
// the program waits is refused in the program's words, with nothing written.

#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/data/Lookups.h"
#include "core/data/Numbering.h"
#include "support/TestSupport.h"
#include "vouchers/Postings.h"
#include "vouchers/Vouchers.h"
#include "vouchers/WorkTable.h"

#include <QMutex>
#include <QSet>
#include <QTest>

#include <barrier>
#include <memory>
#include <thread>
#include <vector>

namespace {

const QDate Day(2024, 3, 15);
// The user and entry date of the rows these tests write.
const Stamp Clerk{QStringLiteral("CLERK"), Day};

struct Outcome {
    QList<VoucherKey> saved;
    int renumbered = 0;
    QStringList errors;
};

} // namespace

class TstVoucherConcurrency : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void parallelSavesNeverShareAKey();
    void saveMeetingAnotherWorkstationsLockIsRefused_data();
    void saveMeetingAnotherWorkstationsLockIsRefused();
};

void TstVoucherConcurrency::parallelSavesNeverShareAKey()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    db.exec(QStringLiteral("INSERT INTO tblClosingDate (ClosingDate) VALUES (?)"), {Dates::toDb(QDate(2023, 12, 31))});
    db.exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES ('14-10-001', 'ALPHA AIR')"));
    db.exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES ('11-10-001', 'BANK ALFALAH')"));

    constexpr int Workers = 4;
    constexpr int Rounds = 15;
    std::barrier sync(Workers);
    std::vector<Outcome> outcomes(Workers);
    std::vector<std::thread> threads;
    for (int w = 0; w < Workers; ++w) {
        threads.emplace_back([&, w] {
            Outcome& out = outcomes[w];
            DbConnection conn(QStringLiteral("worker-%1").arg(w));
            QString error;
            if (!tmp.open(conn, &error)) {
                out.errors << error;
                sync.arrive_and_drop();
                return;
            }
            WorkTable table(conn, QStringLiteral("workstation-%1").arg(w));
            // Cash paid vouchers from even workers, journal vouchers from odd
            // ones: two types numbered side by side.
            const QString type = w % 2 == 0 ? VoucherTypes::CashPaid : VoucherTypes::Journal;
            for (int r = 0; r < Rounds; ++r) {
                Vouchers::SaveRequest request;
                try {
                    table.clear();
                    const qint64 proposed =
                        conn.scalar(QStringLiteral("SELECT MAX(VoucherNo) FROM tblPartyBalance WHERE VoucherType = ?"),
                                    {type})
                            .toLongLong()
                        + 1;
                    request.header = VoucherKey{type, proposed, Day};
                    request.proposedNumber = proposed;
                    const Money amount = Money::fromUnits(w * 100 + r + 1);
                    table.addLine(request.header, {QStringLiteral("14-10-001"), QStringLiteral("ALPHA AIR"), amount});
                    if (type == VoucherTypes::Journal)
                        table.addLine(request.header, {QStringLiteral("11-10-001"), QStringLiteral("BANK ALFALAH"),
                                                       amount, Side::CR});
                } catch (const DbError& e) {
                    out.errors << e.message();
                }
                // Every worker has proposed its number: now all save at once.
                sync.arrive_and_wait();
                try {
                    const Vouchers::SaveResult result = Vouchers::SaveVoucher(table, request, Clerk);
                    if (result.refusal != Vouchers::Refusal::None)
                        out.errors << Vouchers::RefusalText(result.refusal);
                    out.saved << result.saved;
                    out.renumbered += result.renumbered ? 1 : 0;
                } catch (const DbError& e) {
                    out.errors << e.message();
                }
            }
        });
    }
    for (std::thread& t : threads)
        t.join();

    QStringList errors;
    QList<VoucherKey> saved;
    int renumbered = 0;
    for (const Outcome& o : outcomes) {
        errors << o.errors;
        saved << o.saved;
        renumbered += o.renumbered;
    }
    QCOMPARE(errors, QStringList());
    QCOMPARE(saved.size(), Workers * Rounds);
    // No two saves share a key, and each key holds exactly its own rows.
    QSet<QString> keys;
    for (const VoucherKey& k : saved)
        keys.insert(QStringLiteral("%1/%2/%3").arg(k.type).arg(k.number).arg(Dates::show(k.date)));
    QCOMPARE(keys.size(), saved.size());
    for (const VoucherKey& k : saved)
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance WHERE ") + VoucherKey::where(),
                           k.params())
                     .toInt(),
                 2);
    // Numbers run without a gap or a repeat in each type.
    for (const QString& type : {VoucherTypes::CashPaid, VoucherTypes::Journal}) {
        const Rows r = db.rows(QStringLiteral("SELECT COUNT(DISTINCT VoucherNo), MIN(VoucherNo), MAX(VoucherNo) "
                                              "FROM tblPartyBalance WHERE VoucherType = ?"),
                               {type});
        const int expected = Workers / 2 * Rounds;
        QCOMPARE(r.first().value(0).toInt(), expected);
        QCOMPARE(r.first().value(1).toInt(), 1);
        QCOMPARE(r.first().value(2).toInt(), expected);
    }
    // Each round every worker of a type proposed the same number: all but
    // one of them were saved under the next free number.
    QVERIFY(renumbered > 0);
    const Rows sums = db.rows(QStringLiteral("SELECT CAST(SUM(PartyDR) AS BIGINT), CAST(SUM(PartyCR) AS BIGINT) "
                                             "FROM tblPartyBalance"));
    QCOMPARE(Money::fromDb(sums.first().value(0)), Money::fromDb(sums.first().value(1)));
    // The sessions' work tables are empty after their saves.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalanceEmpty")).toInt(), 0);
}

void TstVoucherConcurrency::saveMeetingAnotherWorkstationsLockIsRefused_data()
{
    QTest::addColumn<QString>("held");
    // A voucher save under way elsewhere holds its type's numbering lock; an
    // end of year or an account modification the ledger's table lock. On
    // SQLite both are the database's write lock.
    QTest::newRow("numbering lock") << "numbering";
    QTest::newRow("ledger's table lock") << "ledger";
}

void TstVoucherConcurrency::saveMeetingAnotherWorkstationsLockIsRefused()
{
    QFETCH(QString, held);
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    db.exec(QStringLiteral("INSERT INTO tblClosingDate (ClosingDate) VALUES (?)"), {Dates::toDb(QDate(2023, 12, 31))});
    db.exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES ('14-10-001', 'ALPHA AIR')"));
    db.exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES ('11-10-001', 'BANK ALFALAH')"));
    WorkTable table(db, QStringLiteral("this-workstation"));
    Vouchers::SaveRequest request;
    request.header = VoucherKey{VoucherTypes::Journal, 7, Day};
    table.clear();
    table.addLine(request.header, {QStringLiteral("14-10-001"), QStringLiteral("ALPHA AIR"), Money::fromUnits(40)});
    table.addLine(request.header,
                  {QStringLiteral("11-10-001"), QStringLiteral("BANK ALFALAH"), Money::fromUnits(40), Side::CR});

    DbConnection other(QStringLiteral("other"));
    QString error;
    QVERIFY2(tmp.open(other, &error), qPrintable(error));
    auto hold = std::make_unique<DbTransaction>(other, true);
    if (held == QLatin1String("numbering"))
        LockNumbering(other, {VoucherTypes::Journal});
    else if (!other.isSqlite())
        other.exec(QStringLiteral("LOCK TABLE tblPartyBalance IN EXCLUSIVE MODE"));

    QString refusal;
    QList<bool> told;
    {
        TestSupport::ShortLockWait shortWait;
        TestSupport::LockWaitNotices notices;
        try {
            Vouchers::SaveVoucher(table, request, Clerk);
        } catch (const DbError& e) {
            refusal = e.message();
        }
        told = notices.told;
    }
    QCOMPARE(refusal, QStringLiteral("Another workstation is working on the books. Please try again."));
    // The window was told of the wait, and that it is over.
    QCOMPARE(told, QList<bool>({true, false}));
    const QString saved = QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance WHERE VoucherNo = 7");
    QCOMPARE(db.scalar(saved).toInt(), 0);

    // Once the other workstation is done, the same voucher saves.
    hold.reset();
    QCOMPARE(Vouchers::SaveVoucher(table, request, Clerk).refusal, Vouchers::Refusal::None);
    QCOMPARE(db.scalar(saved).toInt(), 2);
}

QTEST_MAIN(TstVoucherConcurrency)
#include "tst_voucherconcurrency.moc"
