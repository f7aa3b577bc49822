/*
 * Converts dates between dd/MM/yyyy box text, QDate, and the values database drivers return or
 * take.
 */
#include "core/data/Dates.h"

namespace Dates {

QString show(const QDate& d)
{
    if (!d.isValid())
        return EmptyMask;
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QDate parseDmy(const QString& text)
{
    if (text.size() != 10 || text[2] != u'/' || text[5] != u'/')
        return {};
    bool okD = false, okM = false, okY = false;
    const int d = text.mid(0, 2).toInt(&okD);
    const int m = text.mid(3, 2).toInt(&okM);
    const int y = text.mid(6, 4).toInt(&okY);
    // toInt alone would accept a sign, as in "+1/02/2024", so every non-slash position must be a
    // digit.
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (!text[i].isDigit())
            return {};
    if (!okD || !okM || !okY)
        return {};
    // Out-of-calendar values still give an invalid date here, for example "31/04/2024".
    return QDate(y, m, d);   // invalid when not on the calendar
}

QDate fromDb(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString();
    // Only the first ten characters are read, so "2024-03-05 10:00:00" gives 5 March 2024.
    return QDate::fromString(s.left(10), Qt::ISODate);
}

QVariant toDb(const QDate& d)
{
    // A typed null tells the driver that the bound NULL is a date.
    if (!d.isValid())
        return QVariant(QMetaType::fromType<QDate>());
    return d;
}

} // namespace Dates
