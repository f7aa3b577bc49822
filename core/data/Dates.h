#pragma once
// Dates are calendar dates everywhere: DATE on PostgreSQL, ISO text on
// SQLite, always bound as QDate and shown as dd/mm/yyyy.

#include <QDate>
#include <QString>
#include <QVariant>

namespace Dates {

// "dd/mm/yyyy" with leading zeros; an invalid date gives "__/__/____".
QString show(const QDate& d);
// Reads "dd/mm/yyyy" exactly (ten characters); anything else gives an invalid date.
QDate parseDmy(const QString& text);
// Reads a date column as the driver returns it (QDate on PostgreSQL, ISO text on SQLite).
QDate fromDb(const QVariant& v);
// The value to bind for a date: a QDate, or a typed null for an invalid one.
QVariant toDb(const QDate& d);

// The empty date mask text.
inline const QString EmptyMask = QStringLiteral("__/__/____");

} // namespace Dates
