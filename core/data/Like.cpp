/*
 * Builds LIKE and NOT LIKE conditions that name the backslash as escape, and the patterns bound to
 * them.
 */
#include "core/data/Like.h"

namespace Like {

QString condition(const QString& column)
{
    return column + QStringLiteral(" LIKE ? ESCAPE '\\'");
}

QString notCondition(const QString& column)
{
    return column + QStringLiteral(" NOT LIKE ? ESCAPE '\\'");
}

QString pattern(const QString& text)
{
    QString p = text;
    p.replace(u'\\', QStringLiteral("\\\\"));
    return p;
}

QString containing(const QString& text)
{
    return u'%' + pattern(text) + u'%';
}

QString containingLiterally(const QString& text)
{
    // Backslashes are doubled before "%" and "_" get their escapes, so those escapes stay single:
    // "a%b" becomes "%a\%b%".
    QString p = pattern(text);
    p.replace(u'%', QStringLiteral("\\%"));
    p.replace(u'_', QStringLiteral("\\_"));
    return u'%' + p + u'%';
}

} // namespace Like
