// The modification of an account on both engines: the cascade over the
// ledger, the account row, the debit/credit account list and the service
// entries, as one transaction that a failure leaves undone; the checks in
// their order; the opening row's amounts; the opening row as the one "JV"
// row numbered 0 of the account, one per account, also from two
// workstations at once, and written for an account without one only when a
// balance is typed. Then the window MODIFY PARTY INFORMATION driven through
// its controls.

#include "accounts/AccountModification.h"
#include "accounts/frmModPartyInfo.h"
#include "core/data/DateRules.h"
#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/data/Lookups.h"
#include "core/forms/DataGrid.h"
#include "core/forms/Events.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "services/ServiceEntries.h"
#include "support/GuiSupport.h"
#include "support/ServiceSupport.h"
#include "support/TestSupport.h"
#include "vouchers/Postings.h"
#include "vouchers/WorkTable.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <barrier>
#include <thread>

using namespace ServiceFixture;
using Accounts::ModifyRefusal;

namespace {

// The user and entry date of the rows these tests write.
const Stamp Clerk{QStringLiteral("CLERK"), QDate(2024, 3, 20)};

DbConnection& db()
{
    return DbConnection::shared();
}

// The account the cascade follows.
const QString Gamma = QStringLiteral("GAMMA TRAVEL");
const QString GammaCode = QStringLiteral("14-10-009");
const QString NewCode = QStringLiteral("14-20-001");
const QString NewName = QStringLiteral("GAMMA TOURS");

void addAccount(const QString& code, const QString& name)
{
    db().exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName, PartyPhone) VALUES (?, ?, '111')"),
              {code, name});
}

QVariant raw(const char* amount)
{
    return Money::parse(QString::fromLatin1(amount))->toDb();
}

// A ledger row written as it stands.
void posting(const QString& type, qint64 no, const QDate& date, const QString& code, const QString& name,
             const char* dr, const char* cr, const QString& desc)
{
    const Money d = *Money::parse(QString::fromLatin1(dr));
    const Money c = *Money::parse(QString::fromLatin1(cr));
    db().exec(QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VoucherNo, VDate, PartyCode, PartyName, "
                             "PartyDR, PartyCR, PartyBalance, PartyDesc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {type, no, Dates::toDb(date), code, name, d.toDb(), c.toDb(), (d - c).toDb(), desc});
}

// The fixture: GAMMA TRAVEL with its opening row (1,250.50 DR), a journal
// line narrated like an opening row, twice in the debit/credit account
// list, the receivable of one service entry, the payable of another and the
// income account of a third, and a line of the voucher work table.
struct Cascade {
    ServiceResult asReceivable, asPayable, asIncome;
};

Cascade prepareCascade()
{
    prepare();
    addAccount(GammaCode, Gamma);
    posting(QStringLiteral("JV"), 0, QDate(2024, 1, 1), GammaCode, Gamma, "1250.50", "0", Postings::OpeningDesc);
    posting(QStringLiteral("JV"), 5, QDate(2024, 2, 1), GammaCode, Gamma, "0", "300", Postings::OpeningDesc);
    posting(QStringLiteral("JV"), 5, QDate(2024, 2, 1), AlphaCode, Alpha, "300", "0", Postings::OpeningDesc);
    for (int i = 0; i < 2; ++i)
        db().exec(QStringLiteral("INSERT INTO tblDBCR (PartyCode) VALUES (?)"), {GammaCode});
    db().exec(QStringLiteral("INSERT INTO tblDBCR (PartyCode) VALUES (?)"), {AlphaCode});
    const auto entry = [](const QString& party, const QString& agent, const QString& income) {
        ServiceEntry e;
        e.date = Day;
        e.partyCode = party;
        e.agentCode = agent;
        e.incomeCode = income;
        e.service = QStringLiteral("TICKET");
        e.serviceAmount = Money::fromUnits(1000);
        e.agentAmount = Money::fromUnits(900);
        e.careOf = QStringLiteral("ASIF");
        return SaveServiceEntry(e, Clerk);
    };
    Cascade c;
    c.asReceivable = entry(GammaCode, AlphaCode, IncomeCode);
    c.asPayable = entry(AcmeCode, GammaCode, IncomeCode);
    c.asIncome = entry(AcmeCode, AlphaCode, GammaCode);
    WorkTable(db(), QStringLiteral("workstation")).addLine({QStringLiteral("CP"), 1, Day}, {GammaCode, Gamma, Money::fromUnits(5)});
    return c;
}

// Every row of the tables the cascade reads or writes, in a fixed order.
QString dump()
{
    QString out;
    for (const char* sql :
         {"SELECT * FROM tblPartyInfo ORDER BY PartyCode", "SELECT * FROM tblDBCR ORDER BY PartyCode",
          "SELECT * FROM tblOtherServices ORDER BY RecordNo", "SELECT * FROM tblPartyBalance ORDER BY SrNo",
          "SELECT * FROM tblPartyBalanceEmpty ORDER BY SrNo"}) {
        for (const QSqlRecord& r : db().rows(QString::fromLatin1(sql))) {
            for (int i = 0; i < r.count(); ++i)
                out += r.value(i).toString() + u'|';
            out += u'\n';
        }
    }
    return out;
}

int count(const QString& sql, const Params& params = {})
{
    return db().scalar(sql, params).toInt();
}

// The change that keeps every value of the loaded account.
Accounts::AccountChange unchanged(const Accounts::LoadedAccount& a)
{
    Accounts::AccountChange c;
    c.code = a.code;
    c.name = a.name;
    c.address = a.address;
    c.phone = a.phone;
    c.fax = a.fax;
    c.email = a.email;
    c.description = a.description;
    c.careOf = a.careOf;
    c.currency = a.currency;
    c.paymentTerm = QString::number(a.paymentTerm);
    c.creditLimit = QString::number(a.creditLimit);
    c.balanceText = a.opening ? Accounts::ShownBalance(*a.opening) : QString();
    c.side = a.opening ? a.opening->shownSide() : Side::DR;
    c.openingDate = a.opening ? a.opening->date : Closing;
    return c;
}

Accounts::LoadedAccount load(const QString& name)
{
    const std::optional<Accounts::LoadedAccount> a = Accounts::LoadAccountByName(name);
    if (!a)
        qFatal("no account %s", qPrintable(name));
    return *a;
}

// Makes the database fail an update of one table when a condition holds.
void failUpdates(const QString& table, const QString& condition)
{
    if (db().isSqlite()) {
        db().exec(QStringLiteral("CREATE TRIGGER test_fail BEFORE UPDATE ON %1 WHEN %2 "
                                 "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                      .arg(table, condition));
        return;
    }
    db().exec(QStringLiteral("CREATE FUNCTION test_fail() RETURNS trigger LANGUAGE plpgsql AS "
                             "'BEGIN RAISE EXCEPTION ''injected failure''; END'"));
    db().exec(QStringLiteral("CREATE TRIGGER test_fail BEFORE UPDATE ON %1 FOR EACH ROW WHEN (%2) "
                             "EXECUTE FUNCTION test_fail()")
                  .arg(table, condition));
}

frmModPartyInfo* openWindow()
{
    OpenModPartyInfo();
    frmModPartyInfo* w = frmModPartyInfo::instance();
    if (!QTest::qWaitForWindowActive(w))
        return nullptr;
    QCoreApplication::processEvents();
    return w;
}

void enter(QWidget* box)
{
    box->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

// Looks an account up by name as a user does: types it and leaves the box.
void lookUp(frmModPartyInfo* w, const QString& name)
{
    enter(w->cmbPartyName);
    w->cmbPartyName->setEditText(name);
    enter(w->mskOldPartyCode);
}

} // namespace

class TstAccountModification : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void init()
    {
        rt().reset();
        rt().CurrentUserName = QStringLiteral("CLERK");
        rt().TodayDate = QDate(2024, 3, 20);
    }
    void cleanup()
    {
        if (frmModPartyInfo::exists())
            frmModPartyInfo::instance()->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void cascadeCarriesCodeAndName();
    void cascadeCarriesTwoPairsOfOneEntry();
    void failureLeavesEverythingAsBefore_data();
    void failureLeavesEverythingAsBefore();
    void checks_data();
    void checks();
    void openingAmounts_data();
    void openingAmounts();
    void accountWithoutOpeningRowGetsOne();
    void accountWithoutOpeningRowKeepsNone_data();
    void accountWithoutOpeningRowKeepsNone();
    void oneOpeningRowPerAccount();
    void openingRowFromTwoWorkstations();

    void windowShowsTheAccountFound();
    void windowModifiesOnlyTheAccountShown();
    void windowKeepsCareOfOnActivation();
    void windowModifyAndAfter();
    void windowChangesAnAccountWithoutOpeningRow();
    void windowLeavesAnUntypedBalanceEmpty();
};

void TstAccountModification::cascadeCarriesCodeAndName()
{
    KORVANT_OPEN_SHARED(tmp);
    const Cascade c = prepareCascade();
    const std::optional<LoadedEntry> loadedEntry = LoadServiceEntry(c.asPayable.voucherNo, c.asPayable.recordNo);
    QVERIFY(loadedEntry);
    const int gammaRows = count(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance WHERE PartyCode = ?"), {GammaCode});
    QCOMPARE(gammaRows, 5);   // opening row, journal line, three service lines

    Accounts::AccountChange change = unchanged(load(Gamma));
    change.code = NewCode;
    change.name = QStringLiteral("  ") + NewName + u' ';
    change.phone = QStringLiteral(" 222 ");
    const Accounts::ModifyResult r = Accounts::ModifyAccount(load(QStringLiteral("gamma travel")), change, Clerk);
    QCOMPARE(int(r.refusal), int(ModifyRefusal::None));
    QCOMPARE(r.postings, gammaRows);
    QCOMPARE(r.listRows, 2);
    QCOMPARE(r.serviceRows, 3);
    QVERIFY(!r.openingInserted);

    // The followed tables hold the new code and trimmed name, and nothing of the old.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance WHERE PartyCode = ? AND PartyName = ?"),
                   {NewCode, NewName}),
             gammaRows);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance WHERE PartyCode = ? OR PartyName = ?"),
                   {GammaCode, Gamma}),
             0);
    const Rows info = db().rows(QStringLiteral("SELECT PartyName, PartyPhone, UserName FROM tblPartyInfo "
                                               "WHERE PartyCode = ?"),
                                {NewCode});
    QCOMPARE(info.size(), 1);
    QCOMPARE(info.first().value(0).toString(), NewName);
    QCOMPARE(info.first().value(1).toString(), QStringLiteral("222"));
    QCOMPARE(info.first().value(2).toString(), QStringLiteral("CLERK"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tblPartyInfo WHERE PartyCode = ?"), {GammaCode}), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tblDBCR WHERE PartyCode = ?"), {NewCode}), 2);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tblDBCR")), 3);
    const auto entryPair = [](qint64 recordNo, const char* code, const char* name) {
        const Rows rows = db().rows(QStringLiteral("SELECT %1, %2 FROM tblOtherServices WHERE RecordNo = ?")
                                        .arg(QLatin1String(code), QLatin1String(name)),
                                    {recordNo});
        return rows.first().value(0).toString() + u'/' + rows.first().value(1).toString();
    };
    const QString now = NewCode + u'/' + NewName;
    QCOMPARE(entryPair(c.asReceivable.recordNo, "PartyCode", "PartyName"), now);
    QCOMPARE(entryPair(c.asPayable.recordNo, "AgentCode", "AgentName"), now);
    QCOMPARE(entryPair(c.asIncome.recordNo, "IncomeCode", "IncomeName"), now);
    // Only the pairs of the account: the others keep theirs.
    QCOMPARE(entryPair(c.asReceivable.recordNo, "AgentCode", "AgentName"), AlphaCode + u'/' + Alpha);
    QCOMPARE(entryPair(c.asPayable.recordNo, "PartyCode", "PartyName"), AcmeCode + u'/' + Acme);
    QCOMPARE(entryPair(c.asIncome.recordNo, "PartyCode", "PartyName"), AcmeCode + u'/' + Acme);
    // The work table keeps the values it was written with.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalanceEmpty WHERE PartyCode = ? AND PartyName = ?"),
                   {GammaCode, Gamma}),
             1);
    // The opening row carries the run's user and entry date.
    const std::optional<OpeningRow> opening = ReadOpeningRow(NewCode);
    QVERIFY(opening);
    QCOMPARE(opening->dr, *Money::parse(QStringLiteral("1250.5")));
    QCOMPARE(opening->stored.at(12).toString(), QStringLiteral("CLERK"));
    QCOMPARE(Dates::fromDb(opening->stored.at(13)), rt().TodayDate);

    // A service entry loaded before the change is one that changed since.
    ServiceEntry edited = loadedEntry->entry;
    edited.service = QStringLiteral("CHANGED");
    QCOMPARE(int(ModifyServiceEntry(*loadedEntry, edited, Clerk).refusal), int(ServiceRefusal::ChangedElsewhere));
}

// An entry naming the account as its receivable and its income account has
// both pairs carried, the payable's left, in the one rewrite of the entry.
void TstAccountModification::cascadeCarriesTwoPairsOfOneEntry()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    addAccount(GammaCode, Gamma);
    ServiceEntry e;
    e.date = Day;
    e.partyCode = GammaCode;
    e.agentCode = AlphaCode;
    e.incomeCode = GammaCode;
    e.service = QStringLiteral("TICKET");
    e.serviceAmount = Money::fromUnits(1000);
    e.agentAmount = Money::fromUnits(900);
    const ServiceResult saved = SaveServiceEntry(e, Clerk);
    QCOMPARE(int(saved.refusal), int(ServiceRefusal::None));

    Accounts::AccountChange change = unchanged(load(Gamma));
    change.code = NewCode;
    change.name = NewName;
    change.openingDate = {};   // no opening row, none typed
    const Accounts::ModifyResult r = Accounts::ModifyAccount(load(Gamma), change, Clerk);
    QCOMPARE(int(r.refusal), int(ModifyRefusal::None));
    QCOMPARE(r.serviceRows, 1);
    const QSqlRecord row = db().rows(QStringLiteral("SELECT PartyCode, PartyName, AgentCode, AgentName, IncomeCode, "
                                                    "IncomeName FROM tblOtherServices WHERE RecordNo = ?"),
                                     {saved.recordNo})
                               .first();
    QStringList values;
    for (int i = 0; i < row.count(); ++i)
        values << row.value(i).toString();
    QCOMPARE(values.join(u'|'), QStringLiteral("14-20-001|GAMMA TOURS|14-10-001|ALPHA AIR|14-20-001|GAMMA TOURS"));
}

void TstAccountModification::failureLeavesEverythingAsBefore_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("condition");
    // After the postings, the account row and the list have been rewritten.
    QTest::newRow("payable pair") << QStringLiteral("tblOtherServices")
                                  << QStringLiteral("NEW.AgentCode = '14-20-001'");
    // The last write of all.
    QTest::newRow("opening row") << QStringLiteral("tblPartyBalance")
                                 << QStringLiteral("NEW.VoucherNo = 0 AND NEW.PartyDR <> OLD.PartyDR");
}

void TstAccountModification::failureLeavesEverythingAsBefore()
{
    QFETCH(QString, table);
    QFETCH(QString, condition);
    KORVANT_OPEN_SHARED(tmp);
    prepareCascade();
    failUpdates(table, condition);
    const QString before = dump();
    Accounts::AccountChange change = unchanged(load(Gamma));
    change.code = NewCode;
    change.name = NewName;
    change.balanceText = QStringLiteral("99");
    try {
        Accounts::ModifyAccount(load(Gamma), change, Clerk);
        QFAIL("the injected failure did not stop the modification");
    } catch (const DbError& e) {
        QVERIFY2(e.message().contains(QStringLiteral("injected failure")), qPrintable(e.message()));
    }
    QCOMPARE(dump(), before);
    QCOMPARE(db().transactionDepth(), 0);
}

void TstAccountModification::checks_data()
{
    QTest::addColumn<QString>("account");      // looked up by this name; empty: none loaded
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("closingStored");
    QTest::addColumn<QString>("changedElsewhere");   // an update run after the load
    QTest::addColumn<int>("refusal");

    const QString d = QStringLiteral("01/01/2024");
    const auto row = [&](const char* tag, const QString& account, const QString& code, const QString& name,
                         const QString& balance, const QString& date, bool closing, const QString& changed,
                         ModifyRefusal r) {
        QTest::newRow(tag) << account << code << name << balance << date << closing << changed << int(r);
    };
    const QString cash = QStringLiteral("CASH IN HAND");
    const QString phone = QStringLiteral("UPDATE tblPartyInfo SET PartyPhone = '999' WHERE PartyCode = '%1'");
    // The protected accounts before any other check, even when stale.
    row("cash account, boxes empty", cash, QStringLiteral("__-__-___"), QString(), QString(), QString(), false, {},
        ModifyRefusal::Protected);
    row("stock expense, stale", QStringLiteral("STOCK EXPENSE ACCOUNT"), QStringLiteral("20-10-002"),
        QStringLiteral("STOCK"), QStringLiteral("5"), d, true, phone.arg(QStringLiteral("20-10-002")),
        ModifyRefusal::Protected);
    row("nothing loaded", QString(), GammaCode, Gamma, QStringLiteral("5"), d, true, {}, ModifyRefusal::NoAccount);
    row("blank name", Gamma, GammaCode, QStringLiteral("   "), QStringLiteral("5"), d, true, {},
        ModifyRefusal::NameMissing);
    row("balance empty", Gamma, GammaCode, Gamma, QString(), d, true, {}, ModifyRefusal::BalanceMissing);
    row("code incomplete", Gamma, QStringLiteral("14-2_-001"), Gamma, QStringLiteral("5"), d, true, {},
        ModifyRefusal::CodeMissing);
    row("account changed elsewhere", Gamma, GammaCode, Gamma, QStringLiteral("5"), d, true, phone.arg(GammaCode),
        ModifyRefusal::ChangedElsewhere);
    row("opening row changed elsewhere", Gamma, GammaCode, Gamma, QStringLiteral("5"), d, true,
        QStringLiteral("UPDATE tblPartyBalance SET UserName = 'ELSEWHERE' WHERE VoucherNo = 0 AND PartyCode = '%1'")
            .arg(GammaCode),
        ModifyRefusal::ChangedElsewhere);
    row("code of another account", Gamma, AlphaCode, Gamma, QStringLiteral("5"), d, true, {},
        ModifyRefusal::CodeExists);
    row("name of another account", Gamma, NewCode, Alpha, QStringLiteral("5"), d, true, {},
        ModifyRefusal::NameExists);
    row("name of another account, other case", Gamma, GammaCode, QStringLiteral("Alpha Air"), QStringLiteral("5"), d,
        true, {}, ModifyRefusal::NameExists);
    row("no closing date", Gamma, GammaCode, Gamma, QStringLiteral("5"), d, false, {},
        ModifyRefusal::ClosingDateMissing);
    row("day before closing", Gamma, GammaCode, Gamma, QStringLiteral("5"), QStringLiteral("30/12/2023"), true, {},
        ModifyRefusal::DateClosed);
    // Accepted.
    row("closing date itself", Gamma, GammaCode, Gamma, QStringLiteral("5"), QStringLiteral("31/12/2023"), true, {},
        ModifyRefusal::None);
    row("own name in other case", Gamma, GammaCode, QStringLiteral("Gamma Travel"), QStringLiteral("5"), d, true, {},
        ModifyRefusal::None);
    row("own code, new name", Gamma, GammaCode, NewName, QStringLiteral("5"), d, true, {}, ModifyRefusal::None);
}

void TstAccountModification::checks()
{
    QFETCH(QString, account);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, balance);
    QFETCH(QString, date);
    QFETCH(bool, closingStored);
    QFETCH(QString, changedElsewhere);
    QFETCH(int, refusal);
    KORVANT_OPEN_SHARED(tmp);
    prepareCascade();
    std::optional<Accounts::LoadedAccount> loaded;
    if (!account.isEmpty())
        loaded = load(account);
    if (!closingStored)
        storeClosingDate({});
    if (!changedElsewhere.isEmpty())
        db().exec(changedElsewhere);
    Accounts::AccountChange change = unchanged(loaded ? *loaded : load(Gamma));
    change.code = code;
    change.name = name;
    change.balanceText = balance;
    change.openingDate = Dates::parseDmy(date);
    const QString before = dump();
    const Accounts::ModifyResult r = Accounts::ModifyAccount(loaded, change, Clerk);
    QCOMPARE(int(r.refusal), refusal);
    if (refusal != int(ModifyRefusal::None)) {
        QCOMPARE(dump(), before);
    } else {
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tblPartyInfo WHERE PartyCode = ? AND PartyName = ?"),
                       {code, name.trimmed()}),
                 1);
        QCOMPARE(ReadOpeningRow(code)->date, change.openingDate);
    }
}

void TstAccountModification::openingAmounts_data()
{
    QTest::addColumn<QString>("stored");     // the opening row's debit, or "-x" for a credit
    QTest::addColumn<QString>("typed");      // the balance box at Modify
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("dr");
    QTest::addColumn<QString>("cr");
    QTest::addColumn<QString>("balance");

    QTest::newRow("1250.5 CR") << "100" << "1250.5" << "CR" << "0" << "1250.5" << "-1250.5";
    QTest::newRow("1250.5 DR") << "100" << "1250.5" << "DR" << "1250.5" << "0" << "1250.5";
    QTest::newRow("half to even, down") << "100" << "0.125" << "DR" << "0.12" << "0" << "0.12";
    QTest::newRow("half to even, up") << "100" << "0.135" << "CR" << "0" << "0.14" << "-0.14";
    QTest::newRow("no single precision") << "100" << "12345678.91" << "DR" << "12345678.91" << "0" << "12345678.91";
    QTest::newRow("0 and 0 shows DR 0") << "0" << "0" << "DR" << "0" << "0" << "0";
    // The box still shows the stored amount: written unchanged, more
    // decimals than the box rounds to and all.
    QTest::newRow("stored 4 decimals untouched") << "1250.1234" << "1250.1234" << "DR" << "1250.1234" << "0"
                                                 << "1250.1234";
    QTest::newRow("stored credit, side kept") << "-77.0005" << "77.0005" << "CR" << "0" << "77.0005" << "-77.0005";
    QTest::newRow("stored credit, side turned") << "-77.0005" << "77.0005" << "DR" << "77.0005" << "0" << "77.0005";
    QTest::newRow("retyped with fewer decimals") << "1250.1234" << "1250.12" << "DR" << "1250.12" << "0" << "1250.12";
}

void TstAccountModification::openingAmounts()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, side);
    QFETCH(QString, dr);
    QFETCH(QString, cr);
    QFETCH(QString, balance);
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    addAccount(GammaCode, Gamma);
    const Money s = *Money::parse(stored);
    InsertOpeningRow(GammaCode, Gamma, QDate(2024, 1, 1), s.abs(), s.isNegative() ? Side::CR : Side::DR, Clerk);
    posting(QStringLiteral("JV"), 5, QDate(2024, 2, 1), GammaCode, Gamma, "0", "300", Postings::OpeningDesc);

    const Accounts::LoadedAccount a = load(Gamma);
    QCOMPARE(Accounts::ShownBalance(*a.opening), s.abs().toPlainString());
    QCOMPARE(sideText(a.opening->shownSide()), s.isNegative() ? QStringLiteral("CR") : QStringLiteral("DR"));
    Accounts::AccountChange change = unchanged(a);
    change.balanceText = typed;
    change.side = *sideFromText(side);
    change.openingDate = QDate(2024, 1, 2);
    QCOMPARE(int(Accounts::ModifyAccount(a, change, Clerk).refusal), int(ModifyRefusal::None));

    const Rows rows = db().rows(QStringLiteral("SELECT VoucherNo, PartyDR, PartyCR, PartyBalance, VDate "
                                               "FROM tblPartyBalance WHERE PartyCode = ? ORDER BY VoucherNo"),
                                {GammaCode});
    QCOMPARE(rows.size(), 2);
    QCOMPARE(Money::fromDb(rows[0].value(1)).toPlainString(), dr);
    QCOMPARE(Money::fromDb(rows[0].value(2)).toPlainString(), cr);
    QCOMPARE(Money::fromDb(rows[0].value(3)).toPlainString(), balance);
    // The journal line narrated like an opening row is left alone.
    QCOMPARE(rows[1].value(0).toInt(), 5);
    QCOMPARE(Money::fromDb(rows[1].value(2)).toPlainString(), QStringLiteral("300"));
    QCOMPARE(Dates::fromDb(rows[1].value(4)), QDate(2024, 2, 1));
}

void TstAccountModification::accountWithoutOpeningRowGetsOne()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    addAccount(GammaCode, Gamma);
    posting(QStringLiteral("JV"), 5, QDate(2024, 2, 1), GammaCode, Gamma, "0", "300", Postings::OpeningDesc);
    const Accounts::LoadedAccount a = load(Gamma);
    QVERIFY(!a.opening);
    Accounts::AccountChange change = unchanged(a);
    change.name = NewName;
    change.careOf = QStringLiteral("BILAL");
    // No opening row: a balance must be typed, and it is written as a new row.
    QCOMPARE(int(Accounts::ModifyAccount(a, change, Clerk).refusal), int(ModifyRefusal::BalanceMissing));
    change.balanceText = QStringLiteral("40");
    change.side = Side::CR;
    const Accounts::ModifyResult r = Accounts::ModifyAccount(a, change, Clerk);
    QCOMPARE(int(r.refusal), int(ModifyRefusal::None));
    QVERIFY(r.openingInserted);
    const std::optional<OpeningRow> o = ReadOpeningRow(GammaCode);
    QVERIFY(o);
    QCOMPARE(o->partyName, NewName);
    QCOMPARE(o->cr, Money::fromUnits(40));
    QCOMPARE(o->date, Closing);
}

void TstAccountModification::accountWithoutOpeningRowKeepsNone_data()
{
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("closingStored");
    QTest::addColumn<int>("refusal");
    QTest::addColumn<bool>("inserted");
    const QString d = QStringLiteral("01/01/2024");
    QTest::newRow("balance and date empty") << "" << "" << true << int(ModifyRefusal::None) << false;
    QTest::newRow("empty, no closing date to check") << "" << "" << false << int(ModifyRefusal::None) << false;
    QTest::newRow("date without a balance") << "" << d << true << int(ModifyRefusal::BalanceMissing) << false;
    QTest::newRow("balance without a date") << "40" << "" << true << int(ModifyRefusal::DateMissing) << false;
    QTest::newRow("balance and date typed") << "40" << d << true << int(ModifyRefusal::None) << true;
    QTest::newRow("balance before the closing date") << "40" << "30/12/2023" << true
                                                     << int(ModifyRefusal::DateClosed) << false;
}

// A new phone number for an account without an opening row writes no
// ledger row; only a typed balance gives the account one.
void TstAccountModification::accountWithoutOpeningRowKeepsNone()
{
    QFETCH(QString, balance);
    QFETCH(QString, date);
    QFETCH(bool, closingStored);
    QFETCH(int, refusal);
    QFETCH(bool, inserted);
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    addAccount(GammaCode, Gamma);
    if (!closingStored)
        storeClosingDate({});
    const Accounts::LoadedAccount a = load(Gamma);
    QVERIFY(!a.opening);
    Accounts::AccountChange change = unchanged(a);
    change.phone = QStringLiteral("222");
    change.balanceText = balance;
    change.openingDate = Dates::parseDmy(date);
    const QString before = dump();
    const Accounts::ModifyResult r = Accounts::ModifyAccount(a, change, Clerk);
    QCOMPARE(int(r.refusal), refusal);
    QCOMPARE(r.openingInserted, inserted);
    if (refusal != int(ModifyRefusal::None)) {
        QCOMPARE(dump(), before);
        return;
    }
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tblPartyInfo WHERE PartyCode = ? AND PartyPhone = '222'"),
                   {GammaCode}),
             1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance WHERE PartyCode = ?"), {GammaCode}),
             inserted ? 1 : 0);
}

void TstAccountModification::oneOpeningRowPerAccount()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    InsertOpeningRow(AlphaCode, Alpha, Day, Money::fromUnits(5), Side::DR, Clerk);
    QVERIFY_THROWS_EXCEPTION(OpeningExists, InsertOpeningRow(AlphaCode, Alpha, Day, Money(), Side::CR, Clerk));
    // The database itself keeps one, whoever writes.
    QVERIFY_THROWS_EXCEPTION(DbError, posting(QStringLiteral("JV"), 0, Day, AlphaCode, Alpha, "1", "0",
                                              Postings::OpeningDesc));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance WHERE PartyCode = ?"), {AlphaCode}), 1);
    // The rewrite touches the opening row alone, and never its name.
    posting(QStringLiteral("JV"), 5, Day, AlphaCode, QStringLiteral("OLD NAME"), "0", "1", Postings::OpeningDesc);
    QVERIFY(RewriteOpeningRow(AlphaCode, Closing, Money::fromUnits(7), Side::CR, Clerk));
    QVERIFY(!RewriteOpeningRow(BetaCode, Closing, Money::fromUnits(7), Side::CR, Clerk));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance WHERE PartyCode = ? AND PartyCR = ?"),
                   {AlphaCode, raw("7")}),
             1);
}

void TstAccountModification::openingRowFromTwoWorkstations()
{
    KORVANT_OPEN_SHARED(tmp);
    if (db().isSqlite())
        QSKIP("SQLite takes its write lock at the start of the transaction: the look-up already waits");
    prepare();
    // One workstation has written the row and not yet committed; the other
    // inserts meanwhile and waits on the unique index, then is refused.
    DbConnection first(QStringLiteral("first"));
    QVERIFY(tmp.open(first));
    first.begin();
    InsertOpeningRow(AlphaCode, Alpha, Day, Money::fromUnits(5), Side::DR, Clerk, std::nullopt, first);
    std::barrier started(2);
    QString outcome;
    std::thread second([&] {
        DbConnection conn(QStringLiteral("second"));
        if (!tmp.open(conn)) {
            outcome = QStringLiteral("not opened");
            started.arrive_and_drop();
            return;
        }
        started.arrive_and_wait();
        try {
            InsertOpeningRow(AlphaCode, Alpha, Day, Money::fromUnits(9), Side::CR, Clerk, std::nullopt, conn);
            outcome = QStringLiteral("written");
        } catch (const OpeningExists&) {
            outcome = QStringLiteral("refused");
        } catch (const DbError& e) {
            outcome = e.message();
        }
    });
    started.arrive_and_wait();
    // Let the second insert reach the index before the first commits (on a
    // loaded machine its connection can take seconds to get there). Should
    // it never wait, the first commits all the same, so the second ends
    // and the test fails on its outcome rather than leaving it running.
    const bool waited = QTest::qWaitFor(
        [&] {
            return db().scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
                                              "AND datname = current_database()"))
                       .toInt()
                 > 0;
        },
        60000);
    first.commit();
    second.join();
    QVERIFY(waited);
    QCOMPARE(outcome, QStringLiteral("refused"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance WHERE PartyCode = ?"), {AlphaCode}), 1);
    QCOMPARE(ReadOpeningRow(AlphaCode)->dr, Money::fromUnits(5));
}

void TstAccountModification::windowShowsTheAccountFound()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareCascade();
    db().exec(QStringLiteral("UPDATE tblPartyInfo SET CareOf = 'BILAL', Currency = 'USD', PaymentTerm = 30, "
                             "CreditLimit = 9999999999 WHERE PartyCode = ?"),
              {GammaCode});
    // The stored amount with more decimals than the box rounds to.
    db().exec(QStringLiteral("UPDATE tblPartyBalance SET PartyDR = ?, PartyBalance = ? WHERE VoucherNo = 0"),
              {raw("1250.1234"), raw("1250.1234")});
    frmModPartyInfo* w = openWindow();
    QVERIFY(w);
    QCOMPARE(w->lblParty->text(), QStringLiteral("MODIFY PARTY"));
    QCOMPARE(w->ShortCaption, QStringLiteral("MODIFY PARTY INFO"));
    QVERIFY(TestSupport::comboItems(w->cmbPartyName).contains(Gamma));
    QVERIFY(!TestSupport::comboItems(w->cmbPartyName).contains(Customers));   // group accounts left out

    lookUp(w, Gamma);
    QCOMPARE(w->mskOldPartyCode->Text(), GammaCode);
    QCOMPARE(w->mskPartyCode->Text(), GammaCode);
    QCOMPARE(w->txtPartyName->text(), Gamma);
    QCOMPARE(w->txtPartyPhone->text(), QStringLiteral("111"));
    QCOMPARE(w->cmbCareOf->currentText(), QStringLiteral("BILAL"));
    QCOMPARE(w->txtCurrency->text(), QStringLiteral("USD"));
    QCOMPARE(w->txtPaymentTerm->text(), QStringLiteral("30"));
    QCOMPARE(w->txtCreditLimit->text(), QStringLiteral("9999999999"));
    QCOMPARE(w->mskMDate->Text(), QStringLiteral("01/01/2024"));
    QCOMPARE(w->txtMBalance->text(), QStringLiteral("1250.1234"));
    QCOMPARE(w->cmbMDBCR->currentText(), QStringLiteral("DR"));

    // By code; an account without an opening row shows none, not the last one's.
    addAccount(QStringLiteral("14-10-010"), QStringLiteral("DELTA"));
    enter(w->mskOldPartyCode);
    w->mskOldPartyCode->setMaskText(QStringLiteral("14-10-010"));
    enter(w->mskPartyCode);
    QCOMPARE(w->cmbPartyName->currentText(), QStringLiteral("DELTA"));
    QCOMPARE(w->txtPartyName->text(), QStringLiteral("DELTA"));
    QCOMPARE(w->mskMDate->Text(), Dates::EmptyMask);
    QCOMPARE(w->txtMBalance->text(), QString());

    // The name search on leaving the new name.
    enter(w->txtPartyName);
    w->txtPartyName->setText(QStringLiteral("GAMM"));
    enter(w->txtPartyAddress);
    QCOMPARE(w->dgPartyInfo->rowCount(), 1);
    QCOMPARE(w->dgPartyInfo->text(0, 0), GammaCode);
}

void TstAccountModification::windowModifiesOnlyTheAccountShown()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareCascade();
    ScriptedSeams seams;
    frmModPartyInfo* w = openWindow();
    QVERIFY(w);
    const QString before = dump();

    // Nothing looked up yet.
    w->mskMDate->setMaskText(QStringLiteral("01/01/2024"));
    QVERIFY(Events::of(w->cmdPartyModify)->activate());
    QCOMPARE(seams.last(), QStringLiteral("Please first add party info. then modified"));
    QCOMPARE(TestSupport::focusName(), QStringLiteral("cmbPartyName"));

    // The cash account, then a lookup that finds nothing: the boxes are
    // emptied and no account is shown, so the cash account cannot be re-coded.
    lookUp(w, QStringLiteral("CASH IN HAND"));
    QCOMPARE(w->mskOldPartyCode->Text(), QStringLiteral("19-10-001"));
    w->mskMDate->setMaskText(QStringLiteral("01/01/2024"));
    seams.clear();
    QVERIFY(Events::of(w->cmdPartyModify)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Sorry, this code can not be modified")});
    lookUp(w, QStringLiteral("NOBODY"));
    QCOMPARE(w->mskOldPartyCode->Text(), Accounts::EmptyCode);
    QCOMPARE(w->txtPartyName->text(), QString());
    w->mskPartyCode->setMaskText(NewCode);
    w->txtPartyName->setText(NewName);
    w->txtMBalance->setText(QStringLiteral("5"));
    w->mskMDate->setMaskText(QStringLiteral("01/01/2024"));
    seams.clear();
    QVERIFY(Events::of(w->cmdPartyModify)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Please first add party info. then modified")});
    QCOMPARE(dump(), before);

    // The date check runs when Modify is activated.
    lookUp(w, Gamma);
    w->mskMDate->setMaskText(QStringLiteral("31/02/2024"));
    seams.clear();
    QVERIFY(!Events::of(w->cmdPartyModify)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Wrong date, please enter correct date")});
    QCOMPARE(TestSupport::focusName(), QStringLiteral("mskMDate"));
    QCOMPARE(dump(), before);
}

void TstAccountModification::windowKeepsCareOfOnActivation()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareCascade();
    db().exec(QStringLiteral("UPDATE tblPartyInfo SET CareOf = 'BILAL' WHERE PartyCode = ?"), {GammaCode});
    frmModPartyInfo* w = openWindow();
    QVERIFY(w);
    QCOMPARE(w->cmbCareOf->currentText(), QStringLiteral("ASIF"));   // the first name, with no account shown
    lookUp(w, Gamma);
    QCOMPARE(w->cmbCareOf->currentText(), QStringLiteral("BILAL"));
    // Another window in front, then this one again: the list is read again,
    // the account keeps its care-of person.
    db().exec(QStringLiteral("INSERT INTO tblCareOf (Name) VALUES ('AAMIR')"));
    w->Form_Activate();
    QCOMPARE(TestSupport::comboItems(w->cmbCareOf).first(), QStringLiteral("AAMIR"));
    QCOMPARE(w->cmbCareOf->currentText(), QStringLiteral("BILAL"));
}

void TstAccountModification::windowModifyAndAfter()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareCascade();
    ScriptedSeams seams;
    frmModPartyInfo* w = openWindow();
    QVERIFY(w);
    lookUp(w, Gamma);
    w->mskPartyCode->setMaskText(NewCode);
    w->txtPartyName->setText(NewName);
    QVERIFY(Events::of(w->cmdPartyModify)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("The modification process of opening balance has completed")});
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance WHERE PartyCode = ?"), {NewCode}), 5);
    // The stored amount is kept: only the code and name changed.
    QCOMPARE(ReadOpeningRow(NewCode)->dr, *Money::parse(QStringLiteral("1250.5")));

    // Every account name now, group accounts included; the name box empty.
    QVERIFY(TestSupport::comboItems(w->cmbPartyName).contains(Customers));
    QCOMPARE(w->cmbPartyName->currentText(), QString());
    QCOMPARE(TestSupport::focusName(), QStringLiteral("cmbPartyName"));
    // A second Modify needs the account looked up again: leaving the empty
    // list finds nothing and empties the boxes, the date box too.
    seams.clear();
    QVERIFY(!Events::of(w->cmdPartyModify)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Date is missing, please enter proper date")});
    w->mskMDate->setMaskText(QStringLiteral("01/01/2024"));
    seams.clear();
    QVERIFY(Events::of(w->cmdPartyModify)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Please first add party info. then modified")});

    // Refusals keep the boxes and put the focus on the box at fault.
    lookUp(w, NewName);
    enter(w->txtPartyName);
    w->txtPartyName->setText(Alpha);
    seams.clear();
    QVERIFY(Events::of(w->cmdPartyModify)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Party name already exist, Duplication is not allowed")});
    QCOMPARE(TestSupport::focusName(), QStringLiteral("txtPartyName"));
    QCOMPARE(w->txtPartyName->text(), Alpha);
}

// MODIFY with the balance and date of an account without an opening row
// left empty: the account changes, the ledger does not.
void TstAccountModification::windowChangesAnAccountWithoutOpeningRow()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    addAccount(GammaCode, Gamma);
    ScriptedSeams seams;
    frmModPartyInfo* w = openWindow();
    QVERIFY(w);
    lookUp(w, Gamma);
    QCOMPARE(w->mskMDate->Text(), Dates::EmptyMask);
    QCOMPARE(w->txtMBalance->text(), QString());
    w->txtPartyPhone->setText(QStringLiteral("222"));
    QVERIFY(Events::of(w->cmdPartyModify)->activate());
    QCOMPARE(seams.texts(), QStringList{"The modification process of opening balance has completed"});
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tblPartyInfo WHERE PartyCode = ? AND PartyPhone = '222'"),
                   {GammaCode}),
             1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance WHERE PartyCode = ?"), {GammaCode}), 0);
}

// A key pressed in the empty balance box, Backspace included, leaves it
// empty: no opening row of 0 is written for an account without one, and a
// stored balance emptied is refused rather than replaced by 0.
void TstAccountModification::windowLeavesAnUntypedBalanceEmpty()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    addAccount(GammaCode, Gamma);
    const QString delta = QStringLiteral("DELTA");
    addAccount(QStringLiteral("14-10-010"), delta);
    posting(QStringLiteral("JV"), 0, QDate(2024, 1, 1), QStringLiteral("14-10-010"), delta, "75", "0",
            Postings::OpeningDesc);
    ScriptedSeams seams;
    frmModPartyInfo* w = openWindow();
    QVERIFY(w);
    const auto gammaRows = [] {
        return count(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance WHERE PartyCode = ?"), {GammaCode});
    };

    lookUp(w, Gamma);
    enter(w->txtMBalance);
    QTest::keyClick(w->txtMBalance, Qt::Key_Backspace);
    enter(w->cmbMDBCR);
    QCOMPARE(w->txtMBalance->text(), QString());
    enter(w->txtMBalance);
    QTest::keyClicks(w->txtMBalance, QStringLiteral("5"));
    QTest::keyClick(w->txtMBalance, Qt::Key_Backspace);
    enter(w->mskMDate);
    QCOMPARE(w->txtMBalance->text(), QString());
    // A date typed without a balance is a balance forgotten.
    w->mskMDate->setMaskText(QStringLiteral("01/01/2024"));
    QVERIFY(Events::of(w->cmdPartyModify)->activate());
    QCOMPARE(seams.texts(),
             QStringList{QStringLiteral("Opening balance can not be empty, it must be 0 or greater than 0")});
    QCOMPARE(TestSupport::focusName(), QStringLiteral("txtMBalance"));
    QCOMPARE(gammaRows(), 0);
    // Without the date the account changes and the ledger does not.
    enter(w->mskMDate);
    w->mskMDate->clearMask();
    w->txtPartyPhone->setText(QStringLiteral("222"));
    seams.clear();
    QVERIFY(Events::of(w->cmdPartyModify)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("The modification process of opening balance has completed")});
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM tblPartyInfo WHERE PartyCode = ? AND PartyPhone = '222'"),
                   {GammaCode}),
             1);
    QCOMPARE(gammaRows(), 0);

    // A typed balance is still rounded on leaving.
    lookUp(w, Gamma);
    enter(w->txtMBalance);
    QTest::keyClicks(w->txtMBalance, QStringLiteral("12.3456"));
    enter(w->cmbMDBCR);
    QCOMPARE(w->txtMBalance->text(), QStringLiteral("12.35"));

    // A stored balance emptied stays empty, and MODIFY asks for it.
    lookUp(w, delta);
    QCOMPARE(w->txtMBalance->text(), QStringLiteral("75"));
    enter(w->txtMBalance);
    QTest::keyClick(w->txtMBalance, Qt::Key_Backspace);
    enter(w->cmbMDBCR);
    QCOMPARE(w->txtMBalance->text(), QString());
    seams.clear();
    QVERIFY(Events::of(w->cmdPartyModify)->activate());
    QCOMPARE(seams.texts(),
             QStringList{QStringLiteral("Opening balance can not be empty, it must be 0 or greater than 0")});
    QCOMPARE(ReadOpeningRow(QStringLiteral("14-10-010"))->dr, Money::fromUnits(75));
}

QTEST_MAIN(TstAccountModification)
#include "tst_accountmodification.moc"
