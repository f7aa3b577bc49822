#include "stock/StockStore.h"

namespace StockStore {

QStringList FirstColumn(DbConnection& db, const QString& sql)
{
    QStringList out;
    QSqlQuery q = db.cursor(sql);
    while (q.next())
        out << q.value(0).toString();
    return out;
}

qint64 Highest(DbConnection& db, const QString& type)
{
    // Each table holds lines of its one type: the type lets the database
    // find the highest number at the end of the (type, number) index.
    const QString sql = type == VoucherTypesOfStock::Issue
        ? QStringLiteral("SELECT MAX(VoucherNo) FROM tblStockIssue WHERE VoucherType = ?")
        : QStringLiteral("SELECT MAX(VoucherNo) FROM tblStock WHERE VoucherType = ?");
    const QVariant v = db.scalar(sql, {type});
    return v.isValid() && !v.isNull() ? v.toLongLong() : 0;
}

StockRefusal LineRefusal(const QString& itemCode, const QDate& date, Money rate, qint64 quantity, DbConnection& db)
{
    if (itemCode.trimmed().isEmpty()
        || !db.scalar(QStringLiteral("SELECT 1 FROM tblItemCoding WHERE ItemCode = ?"), {itemCode}).isValid())
        return StockRefusal::ItemMissing;
    if (!date.isValid())
        return StockRefusal::DateMissing;
    if (!StockAmountAllowed(StockAmount(rate, quantity)))
        return StockRefusal::AmountTooLarge;
    return StockRefusal::None;
}

Money CheckedAmount(Money rate, qint64 quantity)
{
    // value() rather than *: a caller that skipped the check fails loudly.
    return StockAmount(rate, quantity).value();
}

StockWrite Refused(StockRefusal r)
{
    StockWrite w;
    w.refusal = r;
    return w;
}

} // namespace StockStore
