#include "accounts/ChartOfAccounts.h"

#include "core/data/DateRules.h"
#include "core/data/Dates.h"
#include "core/data/Like.h"
#include "core/data/Numbering.h"

namespace Accounts {

namespace {

DbConnection& db()
{
    return DbConnection::shared();
}

QString textOf(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// A text to bind into a NOT NULL text column: an empty text, never NULL.
QVariant textValue(const QString& s)
{
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

} // namespace

bool IsCompleteCode(const QString& code)
{
    if (code.size() != CodeLength)
        return false;
    for (int i = 0; i < CodeLength; ++i) {
        const QChar c = code.at(i);
        const bool hyphen = i == 2 || i == 5;
        if (hyphen ? c != u'-' : !(c >= u'0' && c <= u'9'))
            return false;
    }
    return true;
}

bool IsGroupAccount(const QString& code)
{
    return code.size() >= CodeLength && code.mid(6, 3) == GroupSerial;
}

int AccountClass(const QString& code)
{
    if (code.size() < 2 || !code.at(0).isDigit() || !code.at(1).isDigit())
        return -1;
    return code.left(2).toInt();
}

bool IsProtectedAccount(const QString& code)
{
    return code == CashInHandCode || code == SalesIncomeCode || code == StockExpenseCode;
}

QString ClassGroupPattern(const QString& maskText)
{
    return Like::pattern(maskText.left(ClassGroupLength)) + u'%';
}

QString LastCodeLike(const QString& maskText)
{
    return textOf(db().scalar(QStringLiteral("SELECT MAX(PartyCode) FROM tblPartyInfo WHERE ")
                                  + Like::condition(QStringLiteral("PartyCode")),
                              {ClassGroupPattern(maskText)}));
}

Rows AccountsNameLike(const QString& text)
{
    return db().rows(QStringLiteral("SELECT PartyCode, PartyName FROM tblPartyInfo WHERE ")
                         + Like::condition(QStringLiteral("PartyName")) + QStringLiteral(" ORDER BY PartyCode"),
                     {Like::containing(text)});
}

Duplicate FindDuplicate(const QString& code, const QString& name, DbConnection& db)
{
    if (db.scalar(QStringLiteral("SELECT 1 FROM tblPartyInfo WHERE PartyCode = ?"), {code}).isValid())
        return Duplicate::Code;
    // The name column compares without regard to case; stored names are trimmed.
    if (db.scalar(QStringLiteral("SELECT 1 FROM tblPartyInfo WHERE PartyName = ?"), {name.trimmed()}).isValid())
        return Duplicate::Name;
    return Duplicate::None;
}

namespace {

CreateRefusal refusalOf(Duplicate d)
{
    switch (d) {
    case Duplicate::Code: return CreateRefusal::CodeExists;
    case Duplicate::Name: return CreateRefusal::NameExists;
    case Duplicate::None: break;
    }
    return CreateRefusal::None;
}

} // namespace

std::optional<qint64> WholeNumberOf(const QString& text, int maxDigits)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return 0;
    if (digits.size() > maxDigits)
        return std::nullopt;
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return digits.toLongLong();
}

namespace {

// The largest whole number a box of that many digits takes.
qint64 largestOfDigits(int digits)
{
    qint64 n = 0;
    for (int i = 0; i < digits; ++i)
        n = n * 10 + 9;
    return n;
}

} // namespace

CreateRefusal CreateAccount(const NewAccount& a, const Stamp& stamp, DbConnection& conn)
{
    const QString name = a.name.trimmed();
    if (!IsCompleteCode(a.code))
        return CreateRefusal::CodeMissing;
    if (name.isEmpty())
        return CreateRefusal::NameMissing;
    if (a.balance.isNegative())
        return CreateRefusal::WrongBalance;
    if (a.paymentTerm < 0 || a.paymentTerm > largestOfDigits(PaymentTermDigits))
        return CreateRefusal::WrongPaymentTerm;
    if (a.creditLimit < 0 || a.creditLimit > largestOfDigits(CreditLimitDigits))
        return CreateRefusal::WrongCreditLimit;
    try {
        // The write lock first, so no other workstation slips the same code
        // or name in between the check and the inserts; then the journal's
        // numbering lock, which the end of a year holds while it moves the
        // closing date. On PostgreSQL a CLOSING DATE saved elsewhere waits
        // for this transaction too, so the date read below stands until it
        // commits.
        DbTransaction tx(conn, true);
        LockNumbering(conn, {VoucherTypes::Journal});
        if (!conn.isSqlite())
            conn.exec(QStringLiteral("LOCK TABLE tblClosingDate IN SHARE MODE"));
        if (const Duplicate d = FindDuplicate(a.code, name, conn); d != Duplicate::None)
            return refusalOf(d);
        const QDate closing =
            Dates::fromDb(conn.scalar(QStringLiteral("SELECT MAX(ClosingDate) FROM tblClosingDate")));
        if (!closing.isValid())
            return CreateRefusal::ClosingDateMissing;
        if (!a.openingDate.isValid())
            return CreateRefusal::DateMissing;
        if (a.openingDate < closing)
            return CreateRefusal::DateClosed;

        conn.exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyName, PartyCode, PartyAddress, PartyPhone, PartyFax, "
                                 "PartyEmail, PartyDesc, CareOf, UserName, Currency, PaymentTerm, CreditLimit) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {name, a.code, textValue(a.address.trimmed()), textValue(a.phone.trimmed()),
                   textValue(a.fax.trimmed()), textValue(a.email.trimmed()), textValue(a.description.trimmed()),
                   textValue(a.careOf), textValue(stamp.user), textValue(a.currency), a.paymentTerm,
                   QVariant::fromValue<qlonglong>(a.creditLimit)});

        conn.exec(QStringLiteral("INSERT INTO tblDBCR (PartyCode) VALUES (?)"), {a.code});
        InsertOpeningRow(a.code, name, a.openingDate, a.balance, a.side, stamp, a.careOf, conn);
        tx.commit();
        return CreateRefusal::None;
    } catch (const DbError&) {
        // Everything is rolled back. A unique key that refused the insert
        // means another workstation saved the same code or name meanwhile:
        // that is the duplicate the user is told about.
        if (conn.transactionDepth() == 0) {
            Duplicate d = Duplicate::None;
            try {
                d = FindDuplicate(a.code, name, conn);
            } catch (const DbError&) {
            }
            if (d != Duplicate::None)
                return refusalOf(d);
        }
        throw;
    }
}

QString CreateRefusalText(CreateRefusal r)
{
    using R = CreateRefusal;
    switch (r) {
    case R::None: return {};
    case R::CodeMissing: return PartyInfoText::CodeMissing;
    case R::NameMissing: return PartyInfoText::NameMissing;
    case R::WrongBalance: return PartyInfoText::WrongBalance;
    case R::WrongPaymentTerm: return PartyInfoText::WrongPaymentTerm;
    case R::WrongCreditLimit: return PartyInfoText::WrongCreditLimit;
    case R::CodeExists: return PartyInfoText::CodeExists;
    case R::NameExists: return PartyInfoText::NameExists;
    case R::ClosingDateMissing: return DateText::ClosingDateMissing;
    case R::DateMissing: return DateText::DateMissing;
    case R::DateClosed: return DateText::DateClosed;
    }
    return {};
}

} // namespace Accounts
