#include "accounts/AccountModification.h"

#include "accounts/ChartOfAccounts.h"
#include "core/data/Bound.h"
#include "core/data/DateRules.h"
#include "core/data/Dates.h"

namespace Accounts {

namespace {

const QString AccountColumns = QStringLiteral(
    "PartyCode, PartyName, PartyAddress, PartyPhone, PartyFax, PartyEmail, PartyDesc, CareOf, UserName, Currency, "
    "PaymentTerm, CreditLimit");

QVariantList accountRow(DbConnection& db, const QString& code)
{
    const Rows rows = db.rows(QStringLiteral("SELECT ") + AccountColumns
                                  + QStringLiteral(" FROM tblPartyInfo WHERE PartyCode = ?"),
                              {code});
    QVariantList out;
    if (!rows.isEmpty())
        for (int i = 0; i < rows.first().count(); ++i)
            out << rows.first().value(i);
    return out;
}

// Keeps every other writer of these tables out until the transaction ends.
// SQLite: the immediate transaction already holds the database's write lock.
// PostgreSQL: EXCLUSIVE table locks, which let plain reads through but no
// row lock or write. They are taken in the order in which the other writers
// first touch these tables: an account's creation writes tblPartyInfo, then
// tblDBCR, then its opening row in tblPartyBalance; a service entry's save,
// modification and deletion write tblOtherServices, then its lines in
// tblPartyBalance; a voucher's save and deletion, and an opening balance,
// touch tblPartyBalance alone. Those writers take their advisory numbering
// locks first, which this transaction never asks for, and then these
// tables in the same order as here, so whatever one of them holds when it
// waits for this transaction comes later in the order than what it waits
// for: no cycle, no deadlock. A writer that touches several of these tables
// must keep to this order.
void lockForCascade(DbConnection& db)
{
    if (db.isSqlite())
        return;
    for (const char* table : {"tblPartyInfo", "tblDBCR", "tblOtherServices", "tblPartyBalance"})
        db.exec(QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(QLatin1String(table)));
}

ModifyResult refused(ModifyRefusal r)
{
    ModifyResult out;
    out.refusal = r;
    return out;
}

} // namespace

std::optional<LoadedAccount> LoadAccountByName(const QString& name, DbConnection& db)
{
    DbTransaction tx(db);
    const Rows rows = db.rows(QStringLiteral("SELECT ") + AccountColumns
                                  + QStringLiteral(" FROM tblPartyInfo WHERE PartyName = ? ORDER BY PartyCode"),
                              {name.trimmed()});
    if (rows.isEmpty())
        return std::nullopt;
    const QSqlRecord& r = rows.first();
    LoadedAccount a;
    a.code = r.value(0).toString();
    a.name = r.value(1).toString();
    a.address = r.value(2).toString();
    a.phone = r.value(3).toString();
    a.fax = r.value(4).toString();
    a.email = r.value(5).toString();
    a.description = r.value(6).toString();
    a.careOf = r.value(7).toString();
    a.currency = r.value(9).toString();
    a.paymentTerm = r.value(10).toLongLong();
    a.creditLimit = r.value(11).toLongLong();
    for (int i = 0; i < r.count(); ++i)
        a.stored << r.value(i);
    a.opening = ReadOpeningRow(a.code, db);
    tx.commit();
    return a;
}

QString ShownBalance(const OpeningRow& row)
{
    return row.shownAmount().toPlainString();
}

std::optional<Money> TypedBalance(const QString& text)
{
    const std::optional<Money> m = Money::parse(text, 2);
    if (!m || m->isNegative())
        return std::nullopt;
    return m;
}

ModifyResult ModifyAccount(const std::optional<LoadedAccount>& loaded, const AccountChange& c, const Stamp& stamp,
                           DbConnection& db)
{
    // The checks of the boxes, in their order.
    if (loaded && IsProtectedAccount(loaded->code))
        return refused(ModifyRefusal::Protected);
    if (!loaded)
        return refused(ModifyRefusal::NoAccount);
    const QString name = c.name.trimmed();
    if (name.isEmpty())
        return refused(ModifyRefusal::NameMissing);
    // An account without an opening row gets one only for a typed balance:
    // a new phone number writes no ledger row. A date typed without a
    // balance is taken for a balance forgotten.
    const bool balanceTyped = !c.balanceText.trimmed().isEmpty();
    const bool writesOpening = loaded->opening || balanceTyped;
    if (!balanceTyped && (loaded->opening || c.openingDate.isValid()))
        return refused(ModifyRefusal::BalanceMissing);
    if (!IsCompleteCode(c.code))
        return refused(ModifyRefusal::CodeMissing);

    // The amount: as stored while the box shows it, so an opening balance
    // with more decimals than the box rounds to is never changed by a
    // modification of the account's other values.
    Money amount;
    if (!writesOpening) {
        // No opening row: nothing to weigh.
    } else if (loaded->opening && c.balanceText == ShownBalance(*loaded->opening)) {
        amount = loaded->opening->shownAmount();
    } else {
        const std::optional<Money> typed = TypedBalance(c.balanceText);
        if (!typed)
            return refused(ModifyRefusal::WrongBalance);
        if (*typed > Postings::LargestAmount)
            return refused(ModifyRefusal::AmountTooLarge);
        amount = *typed;
    }
    const std::optional<qint64> paymentTerm = WholeNumberOf(c.paymentTerm, PaymentTermDigits);
    if (!paymentTerm)
        return refused(ModifyRefusal::WrongPaymentTerm);
    const std::optional<qint64> creditLimit = WholeNumberOf(c.creditLimit, CreditLimitDigits);
    if (!creditLimit)
        return refused(ModifyRefusal::WrongCreditLimit);

    DbTransaction tx(db, true);
    lockForCascade(db);

    // Only the account as it was loaded is modified.
    if (accountRow(db, loaded->code) != loaded->stored)
        return refused(ModifyRefusal::ChangedElsewhere);
    const std::optional<OpeningRow> opening = ReadOpeningRow(loaded->code, db);
    if (opening.has_value() != loaded->opening.has_value() || (opening && opening->stored != loaded->opening->stored))
        return refused(ModifyRefusal::ChangedElsewhere);

    // Duplicates as at creation: the code exactly, the name without regard
    // to case; the account's own code and name pass.
    if (c.code != loaded->code
        && db.scalar(QStringLiteral("SELECT 1 FROM tblPartyInfo WHERE PartyCode = ?"), {c.code}).isValid())
        return refused(ModifyRefusal::CodeExists);
    if (db.scalar(QStringLiteral("SELECT 1 FROM tblPartyInfo WHERE PartyName = ? AND PartyCode <> ?"),
                  {name, loaded->code})
            .isValid())
        return refused(ModifyRefusal::NameExists);

    // The dates concern the opening row alone.
    if (writesOpening) {
        const QDate closing =
            Dates::fromDb(db.scalar(QStringLiteral("SELECT MAX(ClosingDate) FROM tblClosingDate")));
        if (!closing.isValid())
            return refused(ModifyRefusal::ClosingDateMissing);
        if (!c.openingDate.isValid())
            return refused(ModifyRefusal::DateMissing);
        if (c.openingDate < closing)
            return refused(ModifyRefusal::DateClosed);
    }

    ModifyResult out;
    const QString& oldCode = loaded->code;
    out.postings = RenameAccountPostings(oldCode, c.code, name, db);
    db.exec(QStringLiteral("UPDATE tblPartyInfo SET PartyCode = ?, PartyName = ?, PartyAddress = ?, PartyPhone = ?, "
                           "PartyFax = ?, PartyEmail = ?, PartyDesc = ?, CareOf = ?, UserName = ?, Currency = ?, "
                           "PaymentTerm = ?, CreditLimit = ? WHERE PartyCode = ?"),
            {c.code, name, Bound::Text(c.address.trimmed()), Bound::Text(c.phone.trimmed()),
             Bound::Text(c.fax.trimmed()), Bound::Text(c.email.trimmed()), Bound::Text(c.description.trimmed()),
             Bound::Text(c.careOf), Bound::Text(stamp.user), Bound::Text(c.currency),
             QVariant::fromValue<qlonglong>(*paymentTerm), QVariant::fromValue<qlonglong>(*creditLimit), oldCode});
    out.listRows = db.exec(QStringLiteral("UPDATE tblDBCR SET PartyCode = ? WHERE PartyCode = ?"), {c.code, oldCode});
    // The service entries (services/): the receivable, payable and income
    // accounts, each pair where its code is the old one. One statement, so
    // the table (its codes are not indexed) is read once, not once a pair,
    // and an entry naming the account twice is rewritten once.
    QStringList pairs;
    Params values;
    for (const auto& [codeColumn, nameColumn] :
         {std::pair{"PartyCode", "PartyName"}, std::pair{"AgentCode", "AgentName"},
          std::pair{"IncomeCode", "IncomeName"}}) {
        pairs << QStringLiteral("%1 = CASE WHEN %1 = ? THEN ? ELSE %1 END, %2 = CASE WHEN %1 = ? THEN ? ELSE %2 END")
                     .arg(QLatin1String(codeColumn), QLatin1String(nameColumn));
        values << oldCode << c.code << oldCode << name;
    }
    out.serviceRows = db.exec(QStringLiteral("UPDATE tblOtherServices SET ") + pairs.join(QStringLiteral(", "))
                                  + QStringLiteral(" WHERE PartyCode = ? OR AgentCode = ? OR IncomeCode = ?"),
                              values + Params{oldCode, oldCode, oldCode});
    if (opening) {
        RewriteOpeningRow(c.code, c.openingDate, amount, c.side, stamp, db);
    } else if (writesOpening) {
        InsertOpeningRow(c.code, name, c.openingDate, amount, c.side, stamp, c.careOf, db);
        out.openingInserted = true;
    }
    tx.commit();
    return out;
}

} // namespace Accounts
