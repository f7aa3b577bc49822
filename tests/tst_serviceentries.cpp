// The rules of service entries on both engines: the postings a save writes
// for received and paid amounts, the numbers settled at the save, the
// income line through a run of modifications, lines told apart when two of
// them share an account, entries changed elsewhere, the closing date, a
// failure in the middle of a write, saves from several workstations at
// once, and the voucher rules refusing an "OS" voucher. After each test the
// books hold together (ServiceFixture::booksFault).

#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/data/Lookups.h"
#include "services/ServiceEntries.h"
#include "support/ServiceSupport.h"
#include "support/TestSupport.h"
#include "support/Workstations.h"
#include "vouchers/Postings.h"
#include "vouchers/Vouchers.h"
#include "vouchers/WorkTable.h"

#include <QSqlRecord>
#include <QTest>

#include <vector>

using namespace ServiceFixture;

namespace {

// The user and entry date of the rows these tests write.
const Stamp Clerk{QStringLiteral("CLERK"), Day};

DbConnection& db()
{
    return DbConnection::shared();
}

Money m(const char* text)
{
    return *Money::parse(QString::fromLatin1(text));
}

ServiceEntry entry(const char* received, const char* paid, const QString& party = AcmeCode,
                   const QString& agent = AlphaCode)
{
    ServiceEntry e;
    e.recordNo = NextRecordNumber();
    e.voucherNo = NextVoucherNumber(VoucherTypes::OtherServices);
    e.invoiceNo = QString::number(e.voucherNo);
    e.date = Day;
    e.partyCode = party;
    e.agentCode = agent;
    e.incomeCode = IncomeCode;
    e.service = QStringLiteral("TICKET LHR-DXB");
    e.serviceAmount = m(received);
    e.agentAmount = m(paid);
    e.careOf = QStringLiteral("ASIF");
    return e;
}

ServiceResult save(const ServiceEntry& e)
{
    return SaveServiceEntry(e, Clerk);
}

LoadedEntry load(const ServiceResult& saved)
{
    const std::optional<LoadedEntry> l = LoadServiceEntry(saved.voucherNo, saved.recordNo);
    if (!l)
        qFatal("entry %lld/%lld not found", saved.voucherNo, saved.recordNo);
    return *l;
}

ServiceEntry edited(const LoadedEntry& l, const char* received, const char* paid)
{
    ServiceEntry e = l.entry;
    e.serviceAmount = m(received);
    e.agentAmount = m(paid);
    return e;
}

} // namespace

class TstServiceEntries : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }

    void postingsOfASave_data();
    void postingsOfASave();
    void numbersTakenMeanwhileGiveWay();
    void incomeLineFollowsTheMargin();
    void linesOnOneAccountStayApart();
    void emptyIncomeCodeMeansTheDefaultAccount();
    void changedElsewhereIsRefused();
    void closingDateRefusals();
    void failureMidWriteLeavesTablesUnchanged();
    void parallelSavesNeverShareANumber();
    void voucherRulesRefuseAServiceVoucher();
};

void TstServiceEntries::postingsOfASave_data()
{
    QTest::addColumn<QString>("received");
    QTest::addColumn<QString>("paid");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("margin");
    QTest::newRow("margin above 0") << "1000" << "800"
                                    << QStringList{"17-10-001 DR 1000", "14-10-001 CR 800", "20-10-012 CR 200"}
                                    << "200";
    QTest::newRow("margin below 0") << "800" << "1000"
                                    << QStringList{"17-10-001 DR 800", "14-10-001 CR 1000", "20-10-012 DR 200"}
                                    << "-200";
    QTest::newRow("equal amounts") << "1000" << "1000" << QStringList{"17-10-001 DR 1000", "14-10-001 CR 1000"}
                                   << "0";
    QTest::newRow("eight digits against one") << "12345678" << "1"
                                              << QStringList{"17-10-001 DR 12345678", "14-10-001 CR 1",
                                                             "20-10-012 CR 12345677"}
                                              << "12345677";
}

void TstServiceEntries::postingsOfASave()
{
    QFETCH(QString, received);
    QFETCH(QString, paid);
    QFETCH(QStringList, lines);
    QFETCH(QString, margin);
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    QCOMPARE(NextRecordNumber(), 1);

    const ServiceEntry e = entry(received.toLatin1().constData(), paid.toLatin1().constData());
    QCOMPARE(ServiceMargin(e.serviceAmount, e.agentAmount), m(margin.toLatin1().constData()));
    const ServiceResult r = save(e);
    QCOMPARE(r.refusal, ServiceRefusal::None);
    QCOMPARE(r.recordNo, 1);
    QCOMPARE(r.voucherNo, 1);
    QVERIFY(!r.renumbered);
    QCOMPARE(linesOf(1), lines);

    // The row, and what every line carries.
    const QSqlRecord row = db().rows(QStringLiteral("SELECT * FROM tblOtherServices")).first();
    QCOMPARE(row.value("PartyName").toString(), Acme);
    QCOMPARE(row.value("AgentName").toString(), Alpha);
    QCOMPARE(row.value("IncomeName").toString(), Income);
    QCOMPARE(row.value("Remarks").toString(), QStringLiteral("OK"));
    QCOMPARE(row.value("UserName").toString(), QStringLiteral("CLERK"));
    QCOMPARE(Dates::fromDb(row.value("ServiceDate")), Day);
    QVERIFY(row.isNull("EntryDate"));
    for (const QSqlRecord& l : db().rows(QStringLiteral("SELECT * FROM tblPartyBalance WHERE VoucherType = 'OS'"))) {
        QCOMPARE(l.value("RecordNo").toLongLong(), 1);
        QCOMPARE(l.value("InvoiceNo").toString(), QStringLiteral("1"));
        QCOMPARE(l.value("PartyDesc").toString(), QStringLiteral("TICKET LHR-DXB"));
        QCOMPARE(l.value("CareOf").toString(), QStringLiteral("ASIF"));
        QCOMPARE(Dates::fromDb(l.value("EntryDate")), Day);
        QVERIFY(l.isNull("SearchDesc"));
    }
    QCOMPARE(NextRecordNumber(), 2);
    QCOMPARE(booksFault(), QString());
}

void TstServiceEntries::numbersTakenMeanwhileGiveWay()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    // Two workstations proposed the same numbers; the first saves them.
    const ServiceEntry first = entry("500", "400");
    ServiceEntry second = entry("700", "650", ZetaCode, BetaCode);
    QCOMPARE(save(first).recordNo, 1);

    ServiceResult r = save(second);
    QCOMPARE(r.refusal, ServiceRefusal::None);
    QVERIFY(r.renumbered);
    QCOMPARE(r.recordNo, 2);
    QCOMPARE(r.voucherNo, 2);
    QCOMPARE(r.invoiceNo, QStringLiteral("2"));   // it followed the voucher number
    QCOMPARE(linesOf(2), (QStringList{"17-10-002 DR 700", "14-10-002 CR 650", "20-10-012 CR 50"}));

    // An invoice number typed by hand stays; a record number alone taken
    // gives way too.
    second = entry("90", "90", ZetaCode, BetaCode);
    second.recordNo = 1;
    second.invoiceNo = QStringLiteral("777");
    r = save(second);
    QVERIFY(r.renumbered);
    QCOMPARE(r.recordNo, 3);
    QCOMPARE(r.voucherNo, 3);
    QCOMPARE(r.invoiceNo, QStringLiteral("777"));
    QCOMPARE(db().scalar("SELECT InvoiceNo FROM tblOtherServices WHERE RecordNo = 3").toString(),
             QStringLiteral("777"));
    QCOMPARE(booksFault(), QString());
}

void TstServiceEntries::incomeLineFollowsTheMargin()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    const ServiceResult saved = save(entry("1000", "800"));
    QCOMPARE(load(saved).margin, m("200"));

    struct Step {
        const char* received;
        const char* paid;
        QDate date;
        QStringList lines;
    };
    const QDate moved(2024, 4, 2);
    const Step steps[] = {
        {"1000", "1000", Day, {"17-10-001 DR 1000", "14-10-001 CR 1000"}},                       // 200 to 0: deleted
        {"1000", "850", Day, {"17-10-001 DR 1000", "14-10-001 CR 850", "20-10-012 CR 150"}},     // 0 to 150: inserted
        {"1000", "1050", Day, {"17-10-001 DR 1000", "14-10-001 CR 1050", "20-10-012 DR 50"}},    // 150 to -50: turned
        {"1000", "1050", moved, {"17-10-001 DR 1000", "14-10-001 CR 1050", "20-10-012 DR 50"}},  // moved
    };
    for (const Step& s : steps) {
        const LoadedEntry l = load(saved);
        ServiceEntry e = edited(l, s.received, s.paid);
        e.date = s.date;
        e.careOf = QStringLiteral("BILAL");
        const ServiceResult r = ModifyServiceEntry(l, e, Clerk);
        QCOMPARE(r.refusal, ServiceRefusal::None);
        QCOMPARE(linesOf(saved.voucherNo), s.lines);
        QCOMPARE(booksFault(), QString());
    }
    // Every line now stands at the new date; the lines written at the save
    // keep their care-of name, the income line inserted later took the new one.
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM tblPartyBalance WHERE VoucherType = 'OS' AND VDate = ?",
                         {Dates::toDb(moved)})
                 .toInt(),
             3);
    const Rows careOf = db().rows("SELECT CareOf FROM tblPartyBalance WHERE VoucherType = 'OS' ORDER BY SrNo");
    QCOMPARE(careOf[0].value(0).toString(), QStringLiteral("ASIF"));
    QCOMPARE(careOf[1].value(0).toString(), QStringLiteral("ASIF"));
    QCOMPARE(careOf[2].value(0).toString(), QStringLiteral("BILAL"));
    const QSqlRecord row = db().rows("SELECT * FROM tblOtherServices").first();
    QCOMPARE(row.value("CareOf").toString(), QStringLiteral("BILAL"));
    QCOMPARE(Dates::fromDb(row.value("EntryDate")), Day);
}

void TstServiceEntries::linesOnOneAccountStayApart()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    // The receivable is the income account itself (the lists offer it): its
    // debit and the margin's line stand on one account.
    const ServiceResult saved = save(entry("1000", "800", IncomeCode, AlphaCode));
    const ServiceResult other = save(entry("300", "100", IncomeCode, BetaCode));
    QCOMPARE(linesOf(saved.voucherNo), (QStringList{"20-10-012 DR 1000", "14-10-001 CR 800", "20-10-012 CR 200"}));

    LoadedEntry l = load(saved);
    QVERIFY(l.linesAgree);
    QVERIFY(*l.receivableSrNo < *l.incomeSrNo);
    // A new margin below 0 turns the income line into a debit like the
    // receivable line; each keeps its own amount.
    QCOMPARE(ModifyServiceEntry(l, edited(l, "1000", "1100"), Clerk).refusal, ServiceRefusal::None);
    QCOMPARE(linesOf(saved.voucherNo), (QStringList{"20-10-012 DR 1000", "14-10-001 CR 1100", "20-10-012 DR 100"}));

    // A partial swap: the old payable becomes the receivable, another
    // account the payable.
    l = load(saved);
    ServiceEntry e = edited(l, "900", "600");
    e.partyCode = AlphaCode;
    e.agentCode = BetaCode;
    QCOMPARE(ModifyServiceEntry(l, e, Clerk).refusal, ServiceRefusal::None);
    QCOMPARE(linesOf(saved.voucherNo), (QStringList{"14-10-001 DR 900", "14-10-002 CR 600", "20-10-012 CR 300"}));
    QCOMPARE(booksFault(), QString());

    // The full swap is refused.
    l = load(saved);
    e = l.entry;
    std::swap(e.partyCode, e.agentCode);
    QCOMPARE(ModifyServiceEntry(l, e, Clerk).refusal, ServiceRefusal::Swapped);

    // Deleting takes this entry's lines only.
    QCOMPARE(DeleteServiceEntry(load(saved)).refusal, ServiceRefusal::None);
    QCOMPARE(linesOf(saved.voucherNo), QStringList());
    QCOMPARE(linesOf(other.voucherNo), (QStringList{"20-10-012 DR 300", "14-10-002 CR 100", "20-10-012 CR 200"}));
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM tblOtherServices").toInt(), 1);
    QCOMPARE(booksFault(), QString());
}

void TstServiceEntries::emptyIncomeCodeMeansTheDefaultAccount()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    // An entry stored without an income code, with amounts of 10.5 and 10.
    ServiceEntry e = entry("10.5", "10");
    const ServiceResult saved = save(e);
    db().exec("UPDATE tblOtherServices SET IncomeCode = NULL, IncomeName = NULL");

    LoadedEntry l = load(saved);
    QCOMPARE(l.entry.incomeCode, IncomeCode);
    QCOMPARE(l.incomeName, Income);
    // Rounded to whole amounts the margin would be 0 and leave the income
    // line of 0.5 unbalanced: it stays exact.
    QCOMPARE(l.margin, m("0.5"));
    QVERIFY(l.incomeSrNo);
    QCOMPARE(booksFault(), QString());

    QCOMPARE(ModifyServiceEntry(l, edited(l, "10.5", "10"), Clerk).refusal, ServiceRefusal::None);
    QCOMPARE(db().scalar("SELECT IncomeCode FROM tblOtherServices").toString(), IncomeCode);
    QCOMPARE(linesOf(saved.voucherNo), (QStringList{"17-10-001 DR 10.5", "14-10-001 CR 10", "20-10-012 CR 0.5"}));
    db().exec("UPDATE tblOtherServices SET IncomeCode = ''");
    QCOMPARE(DeleteServiceEntry(load(saved)).refusal, ServiceRefusal::None);
    QCOMPARE(db().scalar("SELECT COUNT(*) FROM tblPartyBalance WHERE VoucherType = 'OS'").toInt(), 0);
}

void TstServiceEntries::changedElsewhereIsRefused()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    // Each change made by another workstation to an entry of its own,
    // between the load and the write.
    const struct {
        const char* what;
        const char* change;   // "?" is the entry's record number
    } changes[] = {
        {"row rewritten", "UPDATE tblOtherServices SET Service = 'VISA' WHERE RecordNo = ?"},
        {"line rewritten", "UPDATE tblPartyBalance SET PartyDR = 9990000, PartyBalance = 9990000 "
                           "WHERE VoucherType = 'OS' AND RecordNo = ? AND PartyCode = '17-10-001'"},
        {"line added", "INSERT INTO tblPartyBalance (VoucherType, VoucherNo, VDate, PartyCode, PartyName, RecordNo) "
                       "SELECT VoucherType, VoucherNo, VDate, '14-10-002', 'BETA TRAVELS', RecordNo "
                       "FROM tblPartyBalance WHERE VoucherType = 'OS' AND RecordNo = ? AND PartyCode = '14-10-001'"},
        {"account code changed", "UPDATE tblOtherServices SET AgentCode = '14-10-009' WHERE RecordNo = ?"},
        {"entry deleted", "DELETE FROM tblOtherServices WHERE RecordNo = ?"},
    };
    for (const auto& c : changes) {
        const ServiceResult saved = save(entry("1000", "800"));
        const LoadedEntry l = load(saved);
        db().exec(QString::fromLatin1(c.change), {QVariant::fromValue<qlonglong>(saved.recordNo)});
        const QString before = tablesDump();
        QVERIFY2(ModifyServiceEntry(l, edited(l, "2000", "1000"), Clerk).refusal == ServiceRefusal::ChangedElsewhere, c.what);
        QVERIFY2(DeleteServiceEntry(l).refusal == ServiceRefusal::ChangedElsewhere, c.what);
        QVERIFY2(tablesDump() == before, c.what);
    }
}

void TstServiceEntries::closingDateRefusals()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    const QDate early(2024, 1, 10);
    ServiceEntry e = entry("1000", "800");
    e.date = early;
    const ServiceResult saved = save(e);
    QCOMPARE(saved.refusal, ServiceRefusal::None);

    // Nothing is saved on or before the closing date, nor moved there.
    e = entry("500", "400");
    e.date = Closing;
    QCOMPARE(save(e).refusal, ServiceRefusal::DateClosed);
    LoadedEntry l = load(saved);
    ServiceEntry moved = l.entry;
    moved.date = Closing;
    QCOMPARE(ModifyServiceEntry(l, moved, Clerk).refusal, ServiceRefusal::DateClosed);

    // Once the period closes over the entry, it is neither modified, moved
    // out nor deleted.
    storeClosingDate(QDate(2024, 1, 31));
    l = load(saved);
    const QString before = tablesDump();
    QCOMPARE(ModifyServiceEntry(l, edited(l, "1000", "900"), Clerk).refusal, ServiceRefusal::DateClosed);
    moved = l.entry;
    moved.date = Day;
    QCOMPARE(ModifyServiceEntry(l, moved, Clerk).refusal, ServiceRefusal::DateClosed);
    QCOMPARE(DeleteServiceEntry(l).refusal, ServiceRefusal::DateClosed);
    QCOMPARE(tablesDump(), before);

    storeClosingDate({});
    QCOMPARE(save(entry("1", "1")).refusal, ServiceRefusal::ClosingDateMissing);
    QCOMPARE(booksFault(), QString());
}

void TstServiceEntries::failureMidWriteLeavesTablesUnchanged()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    const ServiceResult kept = save(entry("1000", "1000"));
    QString before = tablesDump();
    failInsertsOn(IncomeCode);

    // The save fails at its third line, after the row and two lines.
    QVERIFY_THROWS_EXCEPTION(DbError, save(entry("1000", "800")));
    QCOMPARE(tablesDump(), before);

    // The modification fails at the income line it inserts, after the row
    // and the two other lines were rewritten.
    const LoadedEntry l = load(kept);
    ServiceEntry e = edited(l, "1200", "900");
    e.date = QDate(2024, 5, 1);
    QVERIFY_THROWS_EXCEPTION(DbError, ModifyServiceEntry(l, e, Clerk));
    QCOMPARE(tablesDump(), before);

    stopFailing();
    QCOMPARE(ModifyServiceEntry(l, e, Clerk).refusal, ServiceRefusal::None);
    QCOMPARE(booksFault(), QString());
}

void TstServiceEntries::parallelSavesNeverShareANumber()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    constexpr int Workers = 4;
    constexpr int Rounds = 10;
    std::vector<QList<ServiceResult>> results(Workers);
    std::vector<ServiceEntry> entries(Workers);
    const QStringList allErrors = TestSupport::RunWorkstations(
        tmp, QStringLiteral("workstation"), Workers, Rounds,
        [&](TestSupport::Workstation& ws) {
            // Every workstation proposes the numbers it sees now.
            ServiceEntry& e = entries[ws.number];
            e = ServiceEntry();
            e.recordNo = NextRecordNumber(ws.conn);
            e.voucherNo = ws.conn.scalar("SELECT COALESCE(MAX(VoucherNo), 0) + 1 FROM tblPartyBalance "
                                         "WHERE VoucherType = 'OS'")
                              .toLongLong();
        },
        [&](TestSupport::Workstation& ws) {
            const int w = ws.number;
            ServiceEntry& e = entries[w];
            e.invoiceNo = QString::number(e.voucherNo);
            e.date = Day;
            e.partyCode = w % 2 ? AcmeCode : ZetaCode;
            e.agentCode = w % 2 ? AlphaCode : BetaCode;
            e.incomeCode = IncomeCode;
            e.serviceAmount = Money::fromUnits(100 + w * 10 + ws.round);
            e.agentAmount = Money::fromUnits(100);
            const ServiceResult res = SaveServiceEntry(e, Clerk, ws.conn);
            if (res.refusal != ServiceRefusal::None)
                ws.errors << ServiceRefusalText(res.refusal);
            results[w] << res;
        });
    QSet<qint64> records, vouchers;
    int renumbered = 0;
    for (int w = 0; w < Workers; ++w) {
        for (const ServiceResult& r : results[w]) {
            records.insert(r.recordNo);
            vouchers.insert(r.voucherNo);
            renumbered += r.renumbered ? 1 : 0;
        }
    }
    QCOMPARE(allErrors, QStringList());
    QCOMPARE(records.size(), Workers * Rounds);
    QCOMPARE(vouchers.size(), Workers * Rounds);
    QCOMPARE(*std::max_element(records.begin(), records.end()), Workers * Rounds);
    QVERIFY(renumbered > 0);
    QCOMPARE(booksFault(), QString());
}

void TstServiceEntries::voucherRulesRefuseAServiceVoucher()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    const ServiceResult saved = save(entry("1000", "800"));
    const VoucherKey key{VoucherTypes::OtherServices, saved.voucherNo, Day};
    const QString before = tablesDump();

    // MODIFY VOUCHER shows it, but neither saves nor deletes it.
    WorkTable table(db(), QStringLiteral("test-session"));
    const std::optional<Vouchers::Loaded> loaded = Vouchers::LoadForModify(table, key);
    QVERIFY(loaded);
    QCOMPARE(loaded->lines, 3);
    Vouchers::SaveRequest request;
    request.header = key;
    request.stored = loaded;
    QCOMPARE(Vouchers::SaveVoucher(table, request, Clerk).refusal, Vouchers::Refusal::ServiceVoucher);
    // Nor does another voucher become one.
    request.header = {VoucherTypes::Journal, 5, Day};
    request.stored.reset();
    table.clear();
    PostingLine line;
    line.partyCode = AcmeCode;
    line.partyName = Acme;
    line.amount = m("5");
    table.addLine(request.header, line);
    request.header.type = VoucherTypes::OtherServices;
    QCOMPARE(Vouchers::SaveVoucher(table, request, Clerk).refusal, Vouchers::Refusal::ServiceVoucher);
    Vouchers::Loaded stored;
    stored.key = key;
    QCOMPARE(Vouchers::DeleteVoucher(stored).refusal, Vouchers::Refusal::ServiceVoucher);
    QVERIFY(Vouchers::RefusalText(Vouchers::Refusal::ServiceVoucher).contains(QStringLiteral("MODIFY LEDGER ENTRIES")));
    table.clear();
    QCOMPARE(tablesDump(), before);
}

QTEST_GUILESS_MAIN(TstServiceEntries)
#include "tst_serviceentries.moc"
