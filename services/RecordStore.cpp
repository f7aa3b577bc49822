/*
 * Carries out the statements shared by every record store. Table, key and column names are spliced
 * into the SQL built here, while all values are bound. Reads build one SELECT on the number.
 * Inserts and rewrites each open one transaction, take the series lock when there is a series, ask
 * the caller's check, then write and commit. A refusal returns before the commit.
 */
#include "services/RecordStore.h"

#include "core/data/Bound.h"
#include "core/data/Numbering.h"

namespace StoredValue {

QVariant MaskText(const QString& s)
{
    return s.isEmpty() ? QVariant(Dates::EmptyMask) : QVariant(s);
}

QString TextOf(const QVariant& v)
{
    return v.isNull() ? QString(QStringLiteral("")) : v.toString();
}

RegisterWrite Refused(RegisterRefusal r, const QString& field)
{
    RegisterWrite w;
    w.refusal = r;
    w.field = field;
    return w;
}

RegisterWrite Bounded(qint64 n, qint64 largest, const QString& field)
{
    // Both ends are inclusive: 0 and largest pass, while -1 and largest + 1 are refused.
    return n >= 0 && n <= largest ? RegisterWrite{} : Refused(RegisterRefusal::OutOfRange, field);
}

RegisterWrite WholeAmount(Money m, const QString& field)
{
    // A negative amount or a fractional part is refused before the upper bound is tested. For
    // example, 12.50 leaves a remainder and is refused, while 12 divides down to 12 and is then
    // bounded.
    if (m.isNegative() || m.raw() % Money::Unit != 0)
        return Refused(RegisterRefusal::OutOfRange, field);
    return Bounded(m.raw() / Money::Unit, RegisterLimits::LargestWholeAmount, field);
}

} // namespace StoredValue

RecordStoreBase::RecordStoreBase(const char* table, const char* key, const char* series, QStringList columns)
    : table_(QString::fromLatin1(table)), key_(QString::fromLatin1(key)), series_(QString::fromLatin1(series)),
      columns_(std::move(columns))
{
}

qint64 RecordStoreBase::highest(DbConnection& db) const
{
    const QVariant v = db.scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(key_, table_));
    // MAX over an empty table gives NULL, read as 0, so nextNumber gives 1. A negative maximum is
    // also clamped to 0.
    return v.isValid() && !v.isNull() ? std::max<qint64>(v.toLongLong(), 0) : 0;
}

qint64 RecordStoreBase::nextNumber(DbConnection& db) const
{
    return highest(db) + 1;
}

QStringList RecordStoreBase::distinctValues(const char* column, DbConnection& db) const
{
    QStringList out;
    // NULL <> '' is not true in SQL, so null values are dropped along with empty texts.
    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 <> '' ORDER BY %1")
                                           .arg(QString::fromLatin1(column), table_)))
        out << r.value(0).toString();
    return out;
}

std::optional<QSqlRecord> RecordStoreBase::row(qint64 n, bool forWrite, DbConnection& db) const
{
    QString sql =
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 = ?").arg(key_, columns_.join(QStringLiteral(", ")), table_);
    if (forWrite && !db.isSqlite())
        sql += QStringLiteral(" FOR UPDATE");
    const Rows rows = db.rows(sql, {Bound::Number(n)});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

RegisterWrite RecordStoreBase::insert(const Params& values, const StoredCheck& check, DbConnection& db) const
{
    // There is one placeholder per column; three columns give "?, ?, ?".
    const QString marks = QStringList(columns_.size(), QStringLiteral("?")).join(QStringLiteral(", "));
    const QString names = columns_.join(QStringLiteral(", "));
    DbTransaction tx(db, true);
    if (!series_.isEmpty())
        LockNumbering(db, {series_});
    if (check) {
        if (RegisterWrite w = check(db); w.refusal != RegisterRefusal::None)
            return w;
    }
    qint64 n = 0;
    // Without a series, the database picks the key and RETURNING hands it back. With one, the
    // number is the highest plus one, read under the series lock taken above.
    if (series_.isEmpty()) {
        n = db.scalar(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4").arg(table_, names, marks, key_),
                      values)
                .toLongLong();
    } else {
        n = highest(db) + 1;
        // The key is bound first, then the values, matching the column list key, names.
        db.exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, %4)").arg(table_, key_, names, marks),
                Params{Bound::Number(n)} + values);
    }
    tx.commit();
    RegisterWrite w;
    w.recordNo = n;
    return w;
}

RegisterWrite RecordStoreBase::rewrite(qint64 n, const std::function<bool(const QSqlRecord&)>& unchanged,
                                       const Params* values, const StoredCheck& check, DbConnection& db) const
{
    DbTransaction tx(db, true);
    if (!series_.isEmpty())
        LockNumbering(db, {series_});
    // The row is read for write, and its existence and unchanged tests come before any check or
    // write. Gone is reported before ChangedElsewhere.
    const std::optional<QSqlRecord> stored = row(n, true, db);
    if (!stored)
        return StoredValue::Refused(RegisterRefusal::Gone);
    if (!unchanged(*stored))
        return StoredValue::Refused(RegisterRefusal::ChangedElsewhere);
    if (check) {
        if (RegisterWrite w = check(db); w.refusal != RegisterRefusal::None)
            return w;
    }
    if (values) {
        // For columns A and B this gives "UPDATE t SET A = ?, B = ? WHERE k = ?". The values bind
        // first and the number last, to the WHERE.
        db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                    .arg(table_, columns_.join(QStringLiteral(" = ?, ")), key_),
                *values + Params{Bound::Number(n)});
    } else {
        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table_, key_), {Bound::Number(n)});
    }
    tx.commit();
    RegisterWrite w;
    w.recordNo = n;
    return w;
}
