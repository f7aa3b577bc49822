/*
 * Turns the schema files for an engine into classified statements, and provides the text
 * normalization and hashing used to compare definitions. classify sorts each statement by its
 * leading words into a Kind. statementsFor applies it to every file meant for the engine, after
 * translation and splitting. normalized strips comments and insignificant whitespace outside
 * single-quoted strings. hashOf digests named scripts through their normalized statements.
 */
#include "core/data/SchemaStatements.h"

#include "core/data/Schema.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace Schema {

Statement classify(const QString& sql)
{
    using RE = QRegularExpression;
    // Patterns are anchored at the start and tried in order, and the first match wins. A statement
    // matching none keeps the Kind a fresh Statement has.
    static const RE table(QStringLiteral("^CREATE\\s+TABLE\\s+\\w+\\s*\\("), RE::CaseInsensitiveOption);
    static const RE rows(QStringLiteral("^INSERT\\s+INTO\\s+\\w+"), RE::CaseInsensitiveOption);
    static const RE index(QStringLiteral("^CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+(\\w+)"), RE::CaseInsensitiveOption);
    static const RE view(QStringLiteral("^CREATE\\s+(?:OR\\s+REPLACE\\s+)?VIEW\\s+\\w+"), RE::CaseInsensitiveOption);
    static const RE trigger(QStringLiteral("^CREATE\\s+TRIGGER\\s+\\w+"), RE::CaseInsensitiveOption);
    static const RE function(QStringLiteral("^CREATE\\s+(?:OR\\s+REPLACE\\s+)?FUNCTION\\s+\\w+"),
                             RE::CaseInsensitiveOption);
    static const RE options(QStringLiteral("^ALTER\\s+TABLE\\s+\\w+\\s+SET\\s*\\("), RE::CaseInsensitiveOption);
    Statement s;
    s.sql = sql;
    if (table.match(sql).hasMatch()) {
        s.kind = Kind::Table;
    } else if (rows.match(sql).hasMatch()) {
        s.kind = Kind::Rows;
    } else if (const QRegularExpressionMatch m = index.match(sql); m.hasMatch()) {
        s.kind = Kind::Index;
        // Only an index gets a key here. CREATE UNIQUE INDEX Ix_A ON t(a) gives "index ix_a", the
        // same form Object::key produces.
        s.key = QStringLiteral("index ") + m.captured(1).toLower();
    } else if (view.match(sql).hasMatch()) {
        s.kind = Kind::View;
    } else if (trigger.match(sql).hasMatch()) {
        s.kind = Kind::Trigger;
    } else if (function.match(sql).hasMatch()) {
        s.kind = Kind::Function;
    } else if (options.match(sql).hasMatch()) {
        s.kind = Kind::Options;
    }
    return s;
}

QList<Statement> statementsFor(Engine engine)
{
    QList<Statement> out;
    for (const QString& f : files())
        if (forEngine(f, engine))
            for (const QString& sql : DbConnection::scriptStatements(translate(fileText(f), engine)))
                out << classify(sql);
    return out;
}

QString normalized(const QString& sql)
{
    QString out;
    out.reserve(sql.size());
    bool quoted = false;
    bool blank = false;
    bool afterMark = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        // Inside a literal each character is copied. A quote ends the literal, and a doubled ''
        // closes it and then reopens it, so the content survives intact.
        if (quoted) {
            out += c;
            quoted = c != u'\'';
            continue;
        }
        // A -- comment runs to the end of the line, is dropped, and counts as whitespace.
        if (c == u'-' && i + 1 < sql.size() && sql.at(i + 1) == u'-') {
            while (i < sql.size() && sql.at(i) != u'\n')
                ++i;
            blank = true;
            continue;
        }
        if (c.isSpace()) {
            blank = true;
            continue;
        }
        const bool mark = c == u'(' || c == u')' || c == u',' || c == u';';
        // A run of whitespace shrinks to one space, or to none next to ( ) , or ;. For example,
        // "CREATE  TABLE t ( a int ,b int )" gives "CREATE TABLE t(a int,b int)".
        if (blank && !out.isEmpty() && !mark && !afterMark)
            out += u' ';
        blank = false;
        out += c;
        afterMark = mark;
        quoted = c == u'\'';
    }
    return out;
}

QString hashOf(const QStringList& names, const std::function<QString(const QString&)>& textOf)
{
    // Each name and each non-empty normalized statement is followed by a newline, and each script
    // ends with a NUL byte. Boundaries and the order of names therefore change the digest, while
    // formatting does not.
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const QString& name : names) {
        h.addData(name.toUtf8());
        h.addData(QByteArrayView("\n", 1));
        for (const QString& sql : DbConnection::scriptStatements(textOf(name)))
            if (const QString n = normalized(sql); !n.isEmpty()) {
                h.addData(n.toUtf8());
                h.addData(QByteArrayView("\n", 1));
            }
        h.addData(QByteArrayView("\0", 1));
    }
    return QString::fromLatin1(h.result().toHex());
}

} // namespace Schema
