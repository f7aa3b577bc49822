#include "accounts/OpeningBalances.h"

#include "accounts/AccountModification.h"
#include "core/data/Dates.h"
#include "core/data/Numbering.h"

namespace OpeningBalances {

namespace {

// On PostgreSQL a CLOSING DATE saved on another workstation waits for this
// transaction, and this one for it; SQLite's immediate transaction already
// keeps one writer at a time.
void lockClosingDate(DbConnection& db)
{
    if (!db.isSqlite())
        db.exec(QStringLiteral("LOCK TABLE tblClosingDate IN SHARE MODE"));
}

// The checks both saves share, inside their transaction: the account, the
// closing date and the date. The account's stored name, or a refusal.
Refusal checkAccountAndDate(DbConnection& db, const QString& code, const QDate& date, QString* name)
{
    const QVariant stored = db.scalar(QStringLiteral("SELECT PartyName FROM tblPartyInfo WHERE PartyCode = ?"), {code});
    if (!stored.isValid())
        return Refusal::CodeNotFound;
    *name = stored.toString();
    const QDate closing = Dates::fromDb(db.scalar(QStringLiteral("SELECT MAX(ClosingDate) FROM tblClosingDate")));
    if (!closing.isValid())
        return Refusal::ClosingDateMissing;
    if (!date.isValid())
        return Refusal::DateMissing;
    if (date < closing)
        return Refusal::DateClosed;
    return Refusal::None;
}

Refusal typedAmount(const QString& text, Money* amount)
{
    const std::optional<Money> typed = Accounts::TypedBalance(text);
    if (!typed)
        return Refusal::WrongBalance;
    if (*typed > Postings::LargestAmount)
        return Refusal::AmountTooLarge;
    *amount = *typed;
    return Refusal::None;
}

} // namespace

QStringList AccountsWithOpeningRow(DbConnection& db)
{
    QStringList out;
    for (const QSqlRecord& r : db.rows(QStringLiteral(
             "SELECT PI.PartyName FROM tblPartyInfo PI JOIN tblPartyBalance PB ON PB.PartyCode = PI.PartyCode "
             "AND PB.VoucherType = ? AND PB.VoucherNo = 0 ORDER BY PI.PartyName"),
             {VoucherTypes::Journal}))
        out << r.value(0).toString();
    return out;
}

Refusal SaveOpeningBalance(const QString& code, const QDate& date, const QString& balanceText, Side side,
                           const Stamp& stamp, DbConnection& db)
{
    Money amount;
    try {
        DbTransaction tx(db, true);
        // Under the journal's numbering lock, which end-of-year processing
        // also holds, and the closing date's lock, so the date read below
        // stands until the row is written.
        LockNumbering(db, {VoucherTypes::Journal});
        lockClosingDate(db);
        QString name;
        if (const Refusal r = checkAccountAndDate(db, code, date, &name); r != Refusal::None)
            return r;
        if (const Refusal r = typedAmount(balanceText, &amount); r != Refusal::None)
            return r;
        if (OpeningRowOf(code, db))
            return Refusal::AlreadyOpen;
        // The account's name as stored, whatever the name box shows.
        InsertOpeningRow(code, name, date, amount, side, stamp, std::nullopt, db);
        tx.commit();
    } catch (const OpeningExists&) {
        // Another workstation's opening row landed first.
        return Refusal::AlreadyOpen;
    }
    return Refusal::None;
}

Refusal ModifyOpeningBalance(const QString& code, const std::optional<OpeningRow>& picked, const QDate& date,
                             const QString& balanceText, Side side, const Stamp& stamp, DbConnection& db)
{
    try {
        DbTransaction tx(db, true);
        // Under the journal's numbering lock, which end-of-year processing
        // also holds, and the closing date's lock, so the date read below
        // stands until the row is written.
        LockNumbering(db, {VoucherTypes::Journal});
        lockClosingDate(db);
        QString name;
        if (const Refusal r = checkAccountAndDate(db, code, date, &name); r != Refusal::None)
            return r;
        // The row picked must be the row stored, and an account picked
        // without one must still have none.
        const std::optional<OpeningRow> now = ReadOpeningRow(code, db, true);
        if (now.has_value() != picked.has_value() || (now && now->stored != picked->stored))
            return Refusal::ChangedElsewhere;
        Money amount;
        if (picked && balanceText == Accounts::ShownBalance(*picked)) {
            amount = picked->shownAmount();
        } else if (const Refusal r = typedAmount(balanceText, &amount); r != Refusal::None) {
            return r;
        }
        if (now)
            RewriteOpeningRow(code, date, amount, side, stamp, db);
        else
            InsertOpeningRow(code, name, date, amount, side, stamp, std::nullopt, db);
        tx.commit();
    } catch (const OpeningExists&) {
        // Another workstation gave the account an opening row meanwhile.
        return Refusal::ChangedElsewhere;
    }
    return Refusal::None;
}

} // namespace OpeningBalances
