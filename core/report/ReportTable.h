#pragma once
// The rows of a report: the whole result of its data source, held column by
// column name as the database returned them. Column names are found without
// regard to case (PostgreSQL folds the names of a view's columns to lower
// case). Values are read through the typed accessors below, which know the
// engines' forms: dates as QDate or ISO text, amounts as raw ten-thousandths.

#include "core/data/Dates.h"
#include "core/data/Money.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>
#include <vector>

class QSqlQuery;

// A mistake in a report definition or in what an opener asks of it (a field
// the data source does not have, a sub-report the definition does not hold).
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }
private:
    QString message_;
};

class ReportTable {
public:
    ReportTable() = default;
    explicit ReportTable(const QStringList& columns, const QString& source = {});

    // Reads every row of an executed query; throws DbError when a row cannot
    // be read (SQLite finds a failing sum only as it reaches its row).
    static ReportTable fromQuery(QSqlQuery& query, const QString& source);

    const QString& source() const { return source_; }
    const QStringList& columns() const { return columns_; }
    // The column's index, found without regard to case; -1 when missing.
    int column(const QString& name) const;
    // The column's index; throws ReportError naming the field and the source.
    int requireColumn(const QString& name) const;

    int rowCount() const { return columns_.isEmpty() ? 0 : int(values_.size() / columns_.size()); }
    const QVariant& value(int row, int column) const { return values_.at(qsizetype(row) * columns_.size() + column); }

    void appendRow(const QVariantList& values);
    void removeLastRow();

private:
    QString source_;
    QStringList columns_;
    QHash<QString, int> index_;   // lower-case name -> column
    // A QList, whose growth moves its values as one block: a part of a
    // long report grows row by row while the viewer waits between steps.
    QList<QVariant> values_;
};

// Typed reading of a report value.
namespace ReportValue {
QString text(const QVariant& v);          // null: empty text
QDate date(const QVariant& v);            // null or unreadable: invalid date
Money money(const QVariant& v);           // raw ten-thousandths; null: 0
qint64 number(const QVariant& v);         // null: 0
// Orders two values of one column: dates as dates, numbers as numbers, text
// without regard to case. Nulls come first.
int compare(const QVariant& a, const QVariant& b);
} // namespace ReportValue

// One row of a report's table, as formulas, conditions and group keys see
// it: its own fields alone. It tells neither its place in the table nor the
// other rows, which differ between a report read whole and one read in
// parts (ReportStream): a figure drawn from them would print differently.
class ReportRow {
public:
    ReportRow() = default;
    ReportRow(const ReportTable* table, int row) : table_(table), row_(row) {}
    bool isValid() const { return table_ && row_ >= 0 && row_ < table_->rowCount(); }
    // Whether the row's source has the field (a source may leave a column out).
    bool hasField(const QString& field) const { return table_ && table_->column(field) >= 0; }

    // The field's value; an invalid variant when the row or field is missing.
    QVariant value(const QString& field) const;
    QString text(const QString& field) const { return ReportValue::text(value(field)); }
    QDate date(const QString& field) const { return ReportValue::date(value(field)); }
    Money money(const QString& field) const { return ReportValue::money(value(field)); }
    qint64 number(const QString& field) const { return ReportValue::number(value(field)); }
    bool isNull(const QString& field) const { return value(field).isNull(); }

private:
    const ReportTable* table_ = nullptr;
    int row_ = -1;
};
