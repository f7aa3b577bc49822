/*
 * Builds typed filter trees and reads them four ways. The static makers each wrap one comparison
 * in a shared, unchangeable Node, and join flattens runs of the same joiner into one node's child
 * list. compileNode turns the tree into nested row tests over a ReportTable. render writes it as
 * formula text. sqlNode keeps its date and whole-number comparisons as a parameterised SQL
 * condition, and collectFields lists the fields it names. Nodes are never changed once built, so a
 * joined filter shares both sides' subtrees with them.
 */
#include "core/report/ReportFilter.h"

#include <QList>
#include <QRegularExpression>
#include <optional>

// A leaf uses field and a, and b only for Between; an And or Or node uses children alone.
struct ReportFilter::Node {
    Op op = Op::All;
    QString field;
    Value a, b;
    QList<std::shared_ptr<const Node>> children;   // And, Or
};

// b defaults to Value(), the variant's first alternative (an empty QString); only Between reads
// it.
ReportFilter ReportFilter::make(Op op, const QString& field, const Value& a, const Value& b)
{
    auto n = std::make_shared<Node>();
    n->op = op;
    n->field = field;
    n->a = a;
    n->b = b;
    return ReportFilter(std::move(n));
}

ReportFilter ReportFilter::equal(const QString& f, const Value& v) { return make(Op::Equal, f, v); }
ReportFilter ReportFilter::less(const QString& f, const Value& v) { return make(Op::Less, f, v); }
ReportFilter ReportFilter::lessOrEqual(const QString& f, const Value& v) { return make(Op::LessOrEqual, f, v); }
ReportFilter ReportFilter::greater(const QString& f, const Value& v) { return make(Op::Greater, f, v); }
ReportFilter ReportFilter::greaterOrEqual(const QString& f, const Value& v) { return make(Op::GreaterOrEqual, f, v); }
ReportFilter ReportFilter::between(const QString& f, const Value& from, const Value& to) { return make(Op::Between, f, from, to); }
ReportFilter ReportFilter::contains(const QString& f, const QString& t) { return make(Op::Contains, f, t); }
ReportFilter ReportFilter::startsWith(const QString& f, const QString& t) { return make(Op::StartsWith, f, t); }
ReportFilter ReportFilter::endsWith(const QString& f, const QString& t) { return make(Op::EndsWith, f, t); }

ReportFilter ReportFilter::join(Op op, const ReportFilter& a, const ReportFilter& b)
{
    // An empty side gives back the other filter itself, sharing its node, so an empty filter
    // joined with f is f.
    if (!a.node_)
        return b;
    if (!b.node_)
        return a;
    auto n = std::make_shared<Node>();
    n->op = op;
    // Runs of the same joiner make one list: a and b and c.
    for (const auto& side : {a.node_, b.node_}) {
        // A side built with the other joiner stays one child, so (a or b) and c gives children
        // [Or(a,b), c] and keeps its grouping.
        if (side->op == op)
            n->children += side->children;
        else
            n->children << side;
    }
    return ReportFilter(std::move(n));
}

ReportFilter operator&&(const ReportFilter& a, const ReportFilter& b)
{
    return ReportFilter::join(ReportFilter::Op::And, a, b);
}

ReportFilter operator||(const ReportFilter& a, const ReportFilter& b)
{
    return ReportFilter::join(ReportFilter::Op::Or, a, b);
}

namespace {

using Node = ReportFilter::Node;
using Op = ReportFilter::Op;
using Value = ReportFilter::Value;
using Test = std::function<bool(int)>;

// Walks the tree depth first and adds each leaf's field once, compared without regard to case, so
// "Date" and "DATE" list once, as the spelling met first.
void collectFields(const Node& n, QStringList& out)
{
    if (n.op == Op::And || n.op == Op::Or) {
        for (const auto& c : n.children)
            collectFields(*c, out);
        return;
    }
    if (!out.contains(n.field, Qt::CaseInsensitive))
        out << n.field;
}

// -1, 0, 1 for field against value; nullopt when the field cannot be compared.
std::optional<int> compareTo(const QVariant& field, const Value& v)
{
    // The value's type chooses how the field is read. Text compares any field and never gives
    // nullopt. Numbers and amounts refuse a null field, and dates refuse an invalid date on either
    // side.
    return std::visit([&](const auto& x) -> std::optional<int> {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, QString>) {
            const int c = QString::compare(ReportValue::text(field), x, Qt::CaseInsensitive);
            // QString::compare may return any negative or positive number; it is folded to -1, 0
            // or 1.
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        } else if constexpr (std::is_same_v<T, qint64>) {
            if (field.isNull())
                return std::nullopt;
            // A non-null field that does not convert reads as 0, QVariant::toLongLong's result on
            // failure.
            const qint64 f = field.toLongLong();
            return f < x ? -1 : (f > x ? 1 : 0);
        } else if constexpr (std::is_same_v<T, Money>) {
            if (field.isNull())
                return std::nullopt;
            const Money f = ReportValue::money(field);
            return f < x ? -1 : (f > x ? 1 : 0);
        } else {
            const QDate f = ReportValue::date(field);
            if (!f.isValid() || !x.isValid())
                return std::nullopt;
            return f < x ? -1 : (f > x ? 1 : 0);
        }
    }, v);
}

// The value as plain text, for the text tests and the Like patterns: numbers and amounts as their
// plain digits, dates as Dates::show writes them.
QString valueText(const Value& v)
{
    return std::visit([](const auto& x) -> QString {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, QString>)
            return x;
        else if constexpr (std::is_same_v<T, qint64>)
            return QString::number(x);
        else if constexpr (std::is_same_v<T, Money>)
            return x.toPlainString();
        else
            return Dates::show(x);
    }, v);
}

// Each field's column is looked up once, here, so a missing field throws when the filter is
// compiled, not on each row. Each leaf's test keeps a pointer to the table, so the table must
// outlive the returned test.
Test compileNode(const Node& n, const ReportTable& t)
{
    if (n.op == Op::And || n.op == Op::Or) {
        QList<Test> parts;
        for (const auto& c : n.children)
            parts << compileNode(*c, t);
        // And stops at the first part that fails, and Or at the first that passes.
        if (n.op == Op::And)
            return [parts](int r) {
                for (const Test& p : parts)
                    if (!p(r))
                        return false;
                return true;
            };
        return [parts](int r) {
            for (const Test& p : parts)
                if (p(r))
                    return true;
            return false;
        };
    }
    const int col = t.requireColumn(n.field);
    const ReportTable* table = &t;
    const Value a = n.a, b = n.b;
    switch (n.op) {
    case Op::Contains:
    case Op::StartsWith:
    case Op::EndsWith: {
        // The needle is worked out once, when compiled. A text test given a number, such as 14,
        // matches the text "14".
        const QString needle = valueText(a);
        const Op op = n.op;
        return [=](int r) {
            const QString s = ReportValue::text(table->value(r, col));
            if (op == Op::Contains)
                return s.contains(needle, Qt::CaseInsensitive);
            if (op == Op::StartsWith)
                return s.startsWith(needle, Qt::CaseInsensitive);
            return s.endsWith(needle, Qt::CaseInsensitive);
        };
    }
    // Both ends must compare, so a null number or an unreadable date fails. With lo >= 0 and hi <=
    // 0, both ends are included: between 10 and 20 keeps 10 and 20 but not 21. Each end compares
    // by its own type.
    case Op::Between:
        return [=](int r) {
            const QVariant& v = table->value(r, col);
            const auto lo = compareTo(v, a);
            const auto hi = compareTo(v, b);
            return lo && hi && *lo >= 0 && *hi <= 0;
        };
    // The single-value comparisons. A field that cannot be compared fails each of them, so a null
    // date is neither below nor at or above a date.
    default: {
        const Op op = n.op;
        return [=](int r) {
            const auto c = compareTo(table->value(r, col), a);
            if (!c)
                return false;
            switch (op) {
            case Op::Equal: return *c == 0;
            case Op::Less: return *c < 0;
            case Op::LessOrEqual: return *c <= 0;
            case Op::Greater: return *c > 0;
            case Op::GreaterOrEqual: return *c >= 0;
            default: return true;
            }
        };
    }
    }
}

// Doubles each single quote, then wraps the text in single quotes: O'Neil gives 'O''Neil'.
QString quoted(const QString& s)
{
    QString q = s;
    q.replace(u'\'', QStringLiteral("''"));
    return u'\'' + q + u'\'';
}

// A value as a formula literal: text quoted, dates as Date('...').
QString literal(const Value& v)
{
    return std::visit([](const auto& x) -> QString {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, QString>)
            return quoted(x);
        else if constexpr (std::is_same_v<T, qint64>)
            return QString::number(x);
        else if constexpr (std::is_same_v<T, Money>)
            return x.toPlainString();
        else
            return QStringLiteral("Date('%1')").arg(Dates::show(x));
    }, v);
}

// `nested` asks for parentheses around a Between or a joined list that sits inside a join. In an
// Or every child is nested; in an And only Or children are. So "a and (b or c)" keeps its
// grouping, while a Between inside an And stays bare.
QString render(const Node& n, const QString& source, bool nested)
{
    const QString f = QStringLiteral("{%1.%2}").arg(source, n.field);
    switch (n.op) {
    case Op::All: return {};
    case Op::Equal: return f + QStringLiteral(" = ") + literal(n.a);
    case Op::Less: return f + QStringLiteral(" < ") + literal(n.a);
    case Op::LessOrEqual: return f + QStringLiteral(" <= ") + literal(n.a);
    case Op::Greater: return f + QStringLiteral(" > ") + literal(n.a);
    case Op::GreaterOrEqual: return f + QStringLiteral(" >= ") + literal(n.a);
    case Op::Between: {
        const QString s = f + QStringLiteral(" >= ") + literal(n.a) + QStringLiteral(" and ") + f
            + QStringLiteral(" <= ") + literal(n.b);
        return nested ? u'(' + s + u')' : s;
    }
    // The text tests write Like patterns with * on the open ends: contains "ab" gives Like '*ab*'.
    case Op::Contains: return f + QStringLiteral(" Like ") + quoted(u'*' + valueText(n.a) + u'*');
    case Op::StartsWith: return f + QStringLiteral(" Like ") + quoted(valueText(n.a) + u'*');
    case Op::EndsWith: return f + QStringLiteral(" Like ") + quoted(u'*' + valueText(n.a));
    case Op::And:
    case Op::Or: {
        QStringList parts;
        for (const auto& c : n.children)
            parts << render(*c, source, n.op == Op::Or || c->op == Op::Or);
        const QString s = parts.join(n.op == Op::And ? QStringLiteral(" and ") : QStringLiteral(" or "));
        return nested ? u'(' + s + u')' : s;
    }
    }
    return {};
}

// SQL text with "?" placeholders, and their values in the same order.
struct SqlPart {
    QString sql;
    QVariantList values;
};

// A comparison the database tests as the filter does: dates as dates,
// whole numbers as numbers; a null field fails both ways.
std::optional<SqlPart> sqlNode(const Node& n)
{
    // An And drops a part it cannot express and keeps the rest, which only widens the rows read.
    // An Or with any part it cannot express is dropped whole, since leaving that part out would
    // narrow it. For example, a date test and a contains test give just the date test, with its
    // one value.
    if (n.op == Op::And || n.op == Op::Or) {
        QStringList parts;
        SqlPart out;
        for (const auto& c : n.children) {
            const std::optional<SqlPart> p = sqlNode(*c);
            if (!p) {
                if (n.op == Op::Or)
                    return std::nullopt;
                continue;
            }
            parts << p->sql;
            out.values += p->values;
        }
        if (parts.isEmpty())
            return std::nullopt;
        // A single part is left bare; several parts are wrapped in parentheses.
        out.sql = parts.size() == 1 ? parts[0]
                                    : u'(' + parts.join(n.op == Op::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) + u')';
        return out;
    }
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // The field is written into the SQL text as is, so a field that is not a plain identifier
    // drops its comparison.
    if (!plainName.match(n.field).hasMatch())
        return std::nullopt;
    // Only valid dates (in their database form) and whole numbers are bound; text and amounts give
    // nullopt, so their comparisons drop out.
    auto bindable = [](const Value& v) -> std::optional<QVariant> {
        if (const QDate* d = std::get_if<QDate>(&v))
            return d->isValid() ? std::optional<QVariant>(Dates::toDb(*d)) : std::nullopt;
        if (const qint64* i = std::get_if<qint64>(&v))
            return QVariant::fromValue<qlonglong>(*i);
        return std::nullopt;
    };
    const std::optional<QVariant> a = bindable(n.a);
    if (!a)
        return std::nullopt;
    const QString f = n.field;
    // A whole number is bound as a 64-bit one, whatever the column holds,
    // so a number no row can have finds no row rather than failing.
    const QString v = std::holds_alternative<qint64>(n.a) ? QStringLiteral("CAST(? AS BIGINT)") : QStringLiteral("?");
    switch (n.op) {
    case Op::Equal: return SqlPart{f + QStringLiteral(" = ") + v, {*a}};
    case Op::Less: return SqlPart{f + QStringLiteral(" < ") + v, {*a}};
    case Op::LessOrEqual: return SqlPart{f + QStringLiteral(" <= ") + v, {*a}};
    case Op::Greater: return SqlPart{f + QStringLiteral(" > ") + v, {*a}};
    case Op::GreaterOrEqual: return SqlPart{f + QStringLiteral(" >= ") + v, {*a}};
    case Op::Between: {
        const std::optional<QVariant> b = bindable(n.b);
        // Both ends must bind and be of the same type, since the one placeholder form v, chosen
        // from a, serves both.
        if (!b || n.a.index() != n.b.index())
            return std::nullopt;
        return SqlPart{u'(' + f + QStringLiteral(" >= ") + v + QStringLiteral(" AND ") + f + QStringLiteral(" <= ") + v
                           + u')',
                       {*a, *b}};
    }
    // Text tests are never sent to the database.
    default:
        return std::nullopt;
    }
}

} // namespace

// Appends to `values` without clearing it, so its placeholders' values follow any already held. An
// empty filter, or one with nothing the database can test, gives an empty text and leaves `values`
// alone.
QString ReportFilter::sqlCondition(QVariantList& values) const
{
    if (!node_)
        return {};
    const std::optional<SqlPart> p = sqlNode(*node_);
    if (!p)
        return {};
    values += p->values;
    return p->sql;
}

QStringList ReportFilter::fields() const
{
    QStringList out;
    if (node_)
        collectFields(*node_, out);
    return out;
}

std::function<bool(int)> ReportFilter::compile(const ReportTable& table) const
{
    // The empty filter's test passes every row.
    if (!node_)
        return [](int) { return true; };
    return compileNode(*node_, table);
}

QString ReportFilter::formula(const QString& source) const
{
    return node_ ? render(*node_, source, false) : QString();
}
