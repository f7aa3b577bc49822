#include "core/data/DateRules.h"

#include "core/data/Dates.h"
#include "core/data/DbConnection.h"

DateFault DateFaultOf(const QString& maskText)
{
    if (maskText.contains(u'_'))
        return DateFault::Missing;
    // parseDmy gives an invalid date for anything that is not on the
    // calendar: day 0, 31/04, 29/02 of a year that is not a leap year
    // (1900 and 2100 included), month 0 or 13.
    const QDate d = Dates::parseDmy(maskText);
    if (!d.isValid() || d.year() < FirstAllowedYear)
        return DateFault::Wrong;
    return DateFault::None;
}

QDate DateOfText(const QString& maskText)
{
    if (DateFaultOf(maskText) != DateFault::None)
        return {};
    return Dates::parseDmy(maskText);
}

QDate StoredClosingDate()
{
    return Dates::fromDb(DbConnection::shared().scalar(
        QStringLiteral("SELECT MAX(ClosingDate) FROM tblClosingDate")));
}

ClosingFault ClosingFaultOf(const QDate& date, const QDate& closingDate)
{
    if (!closingDate.isValid())
        return ClosingFault::Missing;
    return date <= closingDate ? ClosingFault::Closed : ClosingFault::None;
}

PeriodFault PeriodFaultOf(const QDate& from, const QDate& to)
{
    return from > to ? PeriodFault::StartAfterEnd : PeriodFault::None;
}
