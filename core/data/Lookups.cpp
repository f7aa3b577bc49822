/*
 * Reads accounts, care-of names and voucher numbers through the shared connection, with every
 * value bound as a parameter. The name lists are read one row at a time from a forward-only cursor
 * into a string list. The posting-account lists leave out group accounts with notGroup's NOT LIKE
 * placeholder, so Accounts::GroupCodePattern must sit at that placeholder's position in each
 * parameter list.
 */
#include "core/data/Lookups.h"

#include "core/data/DbConnection.h"
#include "core/data/Like.h"

#include <algorithm>

namespace {

DbConnection& db()
{
    return DbConnection::shared();
}

QStringList firstColumn(const QString& sql, const Params& params = {})
{
    QStringList out;
    QSqlQuery q = db().cursor(sql, params);
    while (q.next())
        out.append(q.value(0).toString());
    return out;
}

// Leaves the group accounts out; bound with Accounts::GroupCodePattern.
QString notGroup()
{
    return Like::notCondition(QStringLiteral("PartyCode"));
}

} // namespace

QString PartyCodeOf(const QString& name)
{
    const QVariant v = db().scalar(QStringLiteral("SELECT PartyCode FROM tblPartyInfo WHERE PartyName = ?"),
                                   {name.trimmed()});
    // No row gives an invalid QVariant and a NULL name gives a null one; both return an empty
    // string.
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

QString PartyNameOf(const QString& code)
{
    const QVariant v = db().scalar(QStringLiteral("SELECT PartyName FROM tblPartyInfo WHERE PartyCode = ?"),
                                   {code});
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

bool PartyNameExists(const QString& name, DbConnection& conn)
{
    // Only whether a row came back counts: with no match, scalar returns an invalid QVariant.
    return conn.scalar(QStringLiteral("SELECT 1 FROM tblPartyInfo WHERE PartyName = ?"), {name.trimmed()})
        .isValid();
}

QStringList PostingAccountNames()
{
    return firstColumn(QStringLiteral("SELECT PartyName FROM tblPartyInfo WHERE ") + notGroup()
                           + QStringLiteral(" ORDER BY PartyName"),
                       {Accounts::GroupCodePattern});
}

QStringList PostingAccountNamesExceptCash()
{
    return firstColumn(QStringLiteral("SELECT PartyName FROM tblPartyInfo WHERE ") + notGroup()
                           + QStringLiteral(" AND PartyCode <> ? ORDER BY PartyName"),
                       {Accounts::GroupCodePattern, Accounts::CashInHandCode});
}

QStringList PostingAccountNamesBetween(const QString& fromCode, const QString& toCode)
{
    // Parameters follow the placeholders in order: the two codes for BETWEEN, then the group
    // pattern for notGroup.
    return firstColumn(QStringLiteral("SELECT PartyName FROM tblPartyInfo WHERE PartyCode BETWEEN ? AND ? AND ")
                           + notGroup() + QStringLiteral(" ORDER BY PartyName"),
                       {fromCode, toCode, Accounts::GroupCodePattern});
}

QStringList CareOfNames()
{
    return firstColumn(QStringLiteral("SELECT Name FROM tblCareOf ORDER BY Name"));
}

qint64 NextVoucherNumber(const QString& voucherType)
{
    const QVariant v = db().scalar(QStringLiteral("SELECT MAX(VoucherNo) FROM tblPartyBalance WHERE VoucherType = ?"),
                                   {voucherType});
    // MAX over no rows is NULL, which counts as 0, and a negative highest is raised to 0, so the
    // result is at least 1: highest 41 gives 42.
    const qint64 highest = v.isValid() && !v.isNull() ? v.toLongLong() : 0;
    return std::max<qint64>(highest, 0) + 1;
}
