#pragma once
// Values as every write binds them: a number as a 64-bit integer, and a text
// as text, a null string going in as an empty text, never as null.

#include <QString>
#include <QVariant>

namespace Bound {

QVariant Number(qint64 n);
QVariant Text(const QString& s);

} // namespace Bound
