#pragma once
// The record selection of a report: a typed filter over the fields of its
// data source, built from comparisons (field, comparison, value) joined with
// "and" and "or". Values are held typed (text, whole number, amount, date),
// never as formula text, so nothing a user types can change what a filter
// does: a text containing quotes, "*" or "%" is just that text.
//
//   auto f = ReportFilter::between("PartyCode", "14-00-000", "19-99-999")
//         && ReportFilter::lessOrEqual("PartyBalance", Money());
//
// How values compare:
//   text    without regard to case; a null field reads as empty text, so an
//           empty "contains" text selects every row;
//   number  as whole numbers;
//   amount  exactly, in ten-thousandths (a sign test is a comparison with 0,
//           so 0 is neither above nor below);
//   date    as calendar dates; a null or unreadable date matches nothing.
// Ranges include both ends.
//
// formula() writes the filter out as one line of text ({Source.Field} >=
// '...', Date('dd/mm/yyyy'), Like '*...*') for tests and debugging to read;
// it is never parsed back, and never reaches the database.

#include "core/data/Money.h"
#include "core/report/ReportTable.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <variant>

class ReportFilter {
public:
    using Value = std::variant<QString, qint64, Money, QDate>;

    enum class Op { All, Equal, Less, LessOrEqual, Greater, GreaterOrEqual, Between,
                    Contains, StartsWith, EndsWith, And, Or };

    // The empty filter: every row is selected.
    ReportFilter() = default;

    static ReportFilter equal(const QString& field, const Value& v);
    static ReportFilter less(const QString& field, const Value& v);
    static ReportFilter lessOrEqual(const QString& field, const Value& v);
    static ReportFilter greater(const QString& field, const Value& v);
    static ReportFilter greaterOrEqual(const QString& field, const Value& v);
    // from <= field <= to.
    static ReportFilter between(const QString& field, const Value& from, const Value& to);
    static ReportFilter dateRange(const QString& field, const QDate& from, const QDate& to)
    {
        return between(field, from, to);
    }
    // Amount sign tests: below zero, above zero.
    static ReportFilter negative(const QString& field) { return less(field, Money()); }
    static ReportFilter positive(const QString& field) { return greater(field, Money()); }
    // Text tests, without regard to case; an empty text matches every row.
    static ReportFilter contains(const QString& field, const QString& text);
    static ReportFilter startsWith(const QString& field, const QString& text);
    static ReportFilter endsWith(const QString& field, const QString& text);

    // Joins two filters; an empty side leaves the other unchanged.
    friend ReportFilter operator&&(const ReportFilter& a, const ReportFilter& b);
    friend ReportFilter operator||(const ReportFilter& a, const ReportFilter& b);

    bool isEmpty() const { return !node_; }
    // Every field the filter names.
    QStringList fields() const;

    // A test for the rows of a table. Throws ReportError when the table lacks
    // a field the filter names.
    std::function<bool(int row)> compile(const ReportTable& table) const;
    bool matches(const ReportTable& table, int row) const { return compile(table)(row); }

    // The filter written out as text, fields named {source.Field}; the
    // empty filter gives an empty text.
    QString formula(const QString& source) const;

    // The part of the filter a database can test while it reads the rows:
    // the comparisons of dates and of whole numbers, as an SQL condition
    // with "?" placeholders whose values are appended to `values`. Any other
    // comparison (text, amounts, a field that is not a plain name) drops out
    // of an "and" and takes a whole "or" with it, so the condition holds for
    // every row the filter selects and perhaps a few more, which the filter
    // itself then leaves out. Empty when no part can be tested. Only for
    // sources whose date fields are date columns (ISO text on SQLite).
    QString sqlCondition(QVariantList& values) const;

    struct Node;

private:
    explicit ReportFilter(std::shared_ptr<const Node> n) : node_(std::move(n)) {}
    static ReportFilter make(Op op, const QString& field, const Value& a, const Value& b = Value());
    static ReportFilter join(Op op, const ReportFilter& a, const ReportFilter& b);
    std::shared_ptr<const Node> node_;
};
