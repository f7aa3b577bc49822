/*
 * Provides the fixture and checks for the service entry tests. prepare writes the closing date,
 * five accounts and two care-of persons. linesOf and booksFault read tblPartyBalance back as "CODE
 * DR|CR amount" text through lineText. booksFault also compares each tblOtherServices row with the
 * lines its voucher should hold. tablesDump renders both tables for before-and-after comparison,
 * and failInsertsOn and stopFailing add and remove a trigger named test_fail.
 */
#include "support/ServiceSupport.h"

#include "core/data/Dates.h"

#include <QSqlRecord>

namespace ServiceFixture {

namespace {

Money money(const QSqlRecord& r, const char* column)
{
    return Money::fromDb(r.value(QString::fromLatin1(column)));
}

// A line shows whichever side is larger and reads CR only when the credit exceeds the debit. A
// line with both sides at zero therefore reads DR with a zero amount.
QString lineText(const QSqlRecord& r)
{
    const Money dr = money(r, "PartyDR");
    const Money cr = money(r, "PartyCR");
    return QStringLiteral("%1 %2 %3")
        .arg(r.value(QStringLiteral("PartyCode")).toString(), cr > dr ? QStringLiteral("CR") : QStringLiteral("DR"),
             (cr > dr ? cr : dr).toPlainString());
}

} // namespace

void storeClosingDate(const QDate& d, DbConnection& db)
{
    // Deleting first keeps at most one closing date in the table, and an invalid date leaves the
    // table empty.
    db.exec(QStringLiteral("DELETE FROM tblClosingDate"));
    if (d.isValid())
        db.exec(QStringLiteral("INSERT INTO tblClosingDate (ClosingDate) VALUES (?)"), {Dates::toDb(d)});
}

void prepare(DbConnection& db)
{
    storeClosingDate(Closing, db);
    const QList<QPair<QString, QString>> accounts{{AlphaCode, Alpha},
                                                  {BetaCode, Beta},
                                                  {QStringLiteral("17-10-000"), Customers},
                                                  {AcmeCode, Acme},
                                                  {ZetaCode, Zeta}};
    for (const auto& [code, name] : accounts)
        db.exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES (?, ?)"), {code, name});
    for (const char* name : {"ASIF", "BILAL"})
        db.exec(QStringLiteral("INSERT INTO tblCareOf (Name, Designation) VALUES (?, 'AGENT')"),
                {QString::fromLatin1(name)});
}

QStringList linesOf(qint64 voucherNo, DbConnection& db)
{
    QStringList out;
    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT * FROM tblPartyBalance WHERE VoucherType = 'OS' "
                                                      "AND VoucherNo = ? ORDER BY SrNo"),
                                       {QVariant::fromValue<qlonglong>(voucherNo)}))
        out << lineText(r);
    return out;
}

QString booksFault(DbConnection& db)
{
    // COALESCE makes an empty ledger sum to 0 on both sides, and the CAST gives Money::fromDb a
    // BIGINT on either engine.
    const QSqlRecord sums = db.rows(QStringLiteral("SELECT CAST(COALESCE(SUM(PartyDR), 0) AS BIGINT), "
                                                   "CAST(COALESCE(SUM(PartyCR), 0) AS BIGINT) FROM tblPartyBalance"))
                                .first();
    // The debit and credit totals must agree before any entry is checked.
    if (Money::fromDb(sums.value(0)) != Money::fromDb(sums.value(1)))
        return QStringLiteral("debits %1 and credits %2 differ")
            .arg(Money::fromDb(sums.value(0)).toPlainString(), Money::fromDb(sums.value(1)).toPlainString());
    int entryLines = 0;
    for (const QSqlRecord& e : db.rows(QStringLiteral("SELECT * FROM tblOtherServices ORDER BY RecordNo"))) {
        const qint64 record = e.value(QStringLiteral("RecordNo")).toLongLong();
        // Lines are matched to an entry by voucher number, service date and record number
        // together.
        const Rows lines = db.rows(QStringLiteral("SELECT * FROM tblPartyBalance WHERE VoucherType = 'OS' AND "
                                                  "VoucherNo = ? AND VDate = ? AND RecordNo = ? ORDER BY SrNo"),
                                   {e.value(QStringLiteral("VoucherNo")), e.value(QStringLiteral("ServiceDate")),
                                    QVariant::fromValue<qlonglong>(record)});
        entryLines += int(lines.size());
        const Money received = money(e, "ServiceAmount");
        const Money paid = money(e, "AgentAmount");
        const Money margin = received - paid;
        QString income = e.value(QStringLiteral("IncomeCode")).toString();
        // An entry with no income code is checked against the fixture's 20-10-012.
        if (income.isEmpty())
            income = IncomeCode;
        // The agent line is expected as CR for any nonzero paid amount and as DR for 0, because
        // lineText shows a line whose sides are both zero as DR.
        QStringList expected{QStringLiteral("%1 DR %2").arg(e.value(QStringLiteral("PartyCode")).toString(),
                                                            received.toPlainString()),
                             QStringLiteral("%1 %2 %3").arg(e.value(QStringLiteral("AgentCode")).toString(),
                                                            paid.isZero() ? QStringLiteral("DR") : QStringLiteral("CR"),
                                                            paid.toPlainString())};
        // The margin's sign picks the income side. Received 100 and paid 120 give a margin of -20,
        // which expects an income line of DR 20. Received 120 and paid 100 expect CR 20. A margin
        // of 0 expects no third line.
        if (!margin.isZero())
            expected << QStringLiteral("%1 %2 %3").arg(income, margin.isNegative() ? QStringLiteral("DR")
                                                                                   : QStringLiteral("CR"),
                                                       margin.abs().toPlainString());
        QStringList got;
        Money balance;
        for (const QSqlRecord& l : lines) {
            got << lineText(l);
            // Besides matching the expected texts, the PartyBalance values of an entry's lines
            // must net to zero.
            balance += money(l, "PartyBalance");
        }
        if (got != expected)
            return QStringLiteral("record %1: lines %2, expected %3")
                .arg(record)
                .arg(got.join(QStringLiteral("; ")), expected.join(QStringLiteral("; ")));
        if (!balance.isZero())
            return QStringLiteral("record %1: lines sum to %2").arg(record).arg(balance.toPlainString());
    }
    // Comparing the count of all "OS" lines with those matched to entries catches any line that
    // belongs to no entry.
    const int osLines = db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance WHERE VoucherType = 'OS'")).toInt();
    if (osLines != entryLines)
        return QStringLiteral("%1 \"OS\" lines, %2 of them of an entry").arg(osLines).arg(entryLines);
    return {};
}

QString tablesDump(DbConnection& db)
{
    QStringList out;
    for (const char* sql : {"SELECT * FROM tblOtherServices ORDER BY RecordNo",
                            "SELECT * FROM tblPartyBalance ORDER BY SrNo"}) {
        for (const QSqlRecord& r : db.rows(QString::fromLatin1(sql))) {
            QStringList values;
            for (int i = 0; i < r.count(); ++i)
                values << (r.isNull(i) ? QStringLiteral("<null>") : r.value(i).toString());
            out << values.join(u'|');
        }
        out << QStringLiteral("--");
    }
    return out.join(u'\n');
}

void failInsertsOn(const QString& code, DbConnection& db)
{
    // The code is ours, written into the trigger's text.
    if (db.isSqlite()) {
        // The trigger aborts only inserts on the given code. Its fixed name is what lets
        // stopFailing drop it.
        db.exec(QStringLiteral("CREATE TRIGGER test_fail BEFORE INSERT ON tblPartyBalance WHEN NEW.PartyCode = '%1' "
                               "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                    .arg(code));
        return;
    }
    // A PostgreSQL trigger needs a function to run. The doubled single quotes put the message
    // inside the quoted function body.
    db.exec(QStringLiteral("CREATE FUNCTION test_fail() RETURNS trigger LANGUAGE plpgsql AS "
                           "'BEGIN RAISE EXCEPTION ''injected failure''; END'"));
    db.exec(QStringLiteral("CREATE TRIGGER test_fail BEFORE INSERT ON tblPartyBalance FOR EACH ROW "
                           "WHEN (NEW.PartyCode = '%1') EXECUTE FUNCTION test_fail()")
                .arg(code));
}

void stopFailing(DbConnection& db)
{
    if (db.isSqlite()) {
        db.exec(QStringLiteral("DROP TRIGGER IF EXISTS test_fail"));
        return;
    }
    // The trigger goes first, since the function cannot be dropped while the trigger still depends
    // on it.
    db.exec(QStringLiteral("DROP TRIGGER IF EXISTS test_fail ON tblPartyBalance"));
    db.exec(QStringLiteral("DROP FUNCTION IF EXISTS test_fail()"));
}

} // namespace ServiceFixture
