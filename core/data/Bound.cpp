/*
 * Builds bound values: numbers as qlonglong, and texts never null.
 */
#include "core/data/Bound.h"

namespace Bound {

QVariant Number(qint64 n)
{
    return QVariant::fromValue<qlonglong>(n);
}

QVariant Text(const QString& s)
{
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

} // namespace Bound
