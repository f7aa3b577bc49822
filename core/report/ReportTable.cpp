/*
 * Holds a report's rows as one flat row-major list of values, with a lower-case name index for
 * finding columns. It also gives the typed readers and the ordering that ReportValue applies to
 * those values. ReportRow reads one row's fields through the table's column lookup.
 */
#include "core/report/ReportTable.h"

#include "core/data/DbConnection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

ReportTable::ReportTable(const QStringList& columns, const QString& source)
    : source_(source), columns_(columns)
{
    // When two names differ only in case, the later column replaces the earlier in the index.
    for (int i = 0; i < columns_.size(); ++i)
        index_.insert(columns_[i].toLower(), i);
}

ReportTable ReportTable::fromQuery(QSqlQuery& query, const QString& source)
{
    const QSqlRecord rec = query.record();
    QStringList names;
    for (int i = 0; i < rec.count(); ++i)
        names << rec.fieldName(i);
    ReportTable t(names, source);
    const int n = rec.count();
    // With no columns the query is not stepped at all. rowCount() is 0 either way.
    if (n == 0)
        return t;
    // QSqlQuery::size() is -1 when the driver cannot tell the count, and then nothing is reserved.
    const int size = query.size();
    if (size > 0)
        t.values_.reserve(qsizetype(size) * n);
    while (query.next()) {
        for (int i = 0; i < n; ++i)
            t.values_.push_back(query.value(i));
    }
    // next() returns false both at the end and on a failure. lastError tells the two apart, so a
    // partly read table is not returned as complete.
    if (query.lastError().isValid())
        throw DbError(DbConnection::messageOf(query.lastError()), query.lastQuery());
    return t;
}

int ReportTable::column(const QString& name) const
{
    return index_.value(name.toLower(), -1);
}

int ReportTable::requireColumn(const QString& name) const
{
    const int c = column(name);
    // An empty source name is reported as "of the report".
    if (c < 0)
        throw ReportError(QStringLiteral("The field %1 is not in the data source %2.")
                              .arg(name, source_.isEmpty() ? QStringLiteral("of the report") : source_));
    return c;
}

void ReportTable::appendRow(const QVariantList& values)
{
    // Short rows are padded with nulls and extra values dropped, so the list stays a whole
    // multiple of the column count. With 3 columns, {1,2} is stored as 1,2,null.
    for (int i = 0; i < columns_.size(); ++i)
        values_.push_back(i < values.size() ? values[i] : QVariant());
}

void ReportTable::removeLastRow()
{
    // On an empty table nothing is removed.
    if (rowCount() > 0)
        values_.resize(values_.size() - columns_.size());
}

namespace ReportValue {

QString text(const QVariant& v)
{
    // Null is checked first, so a null date also gives empty text.
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return Dates::show(v.toDate());
    return v.toString();
}

QDate date(const QVariant& v)
{
    return Dates::fromDb(v);
}

Money money(const QVariant& v)
{
    return Money::fromDb(v);
}

qint64 number(const QVariant& v)
{
    // A non-numeric value converts to 0 as well.
    return v.isNull() ? 0 : v.toLongLong();
}

static bool isNumeric(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

int compare(const QVariant& a, const QVariant& b)
{
    const bool an = a.isNull(), bn = b.isNull();
    // Nulls sort first: null against 5 gives -1, and two nulls are equal.
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    // A date on either side sends both through Dates::fromDb, so ISO text compares against a QDate
    // as a date.
    if (a.metaType().id() == QMetaType::QDate || b.metaType().id() == QMetaType::QDate) {
        const QDate da = date(a), db = date(b);
        return da < db ? -1 : (db < da ? 1 : 0);
    }
    if (isNumeric(a) && isNumeric(b)) {
        // A double on either side compares both as doubles. Otherwise they compare as 64-bit
        // integers, which keeps large integers exact.
        if (a.metaType().id() == QMetaType::Double || b.metaType().id() == QMetaType::Double) {
            const double x = a.toDouble(), y = b.toDouble();
            return x < y ? -1 : (y < x ? 1 : 0);
        }
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // Anything else compares as case-insensitive text, with the result folded to -1, 0 or 1.
    const int c = QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace ReportValue

QVariant ReportRow::value(const QString& field) const
{
    // An invalid row and a missing field both give an invalid variant.
    if (!isValid())
        return {};
    const int c = table_->column(field);
    return c < 0 ? QVariant() : table_->value(row_, c);
}
