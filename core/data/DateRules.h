#pragma once
// The calendar and closing-date rules behind the date checks: what is wrong
// with the text of a date box, and whether a date is still open. The checks
// that show their message and move the focus are core/forms/DateChecks.h.

#include <QDate>
#include <QString>

namespace DateText {
inline const QString DateMissing = QStringLiteral("Date is missing, please enter proper date");
inline const QString WrongDate = QStringLiteral("Wrong date, please enter correct date");
inline const QString ClosingDateMissing = QStringLiteral("Closing date is missing, please specify closing date");
inline const QString DateClosed = QStringLiteral("Sorry, you enter wrong date because data has closed at this date");
inline const QString StartAfterEnd = QStringLiteral("Starting date is greater than ending date, please enter proper date");
} // namespace DateText

// The earliest year a date may have.
inline constexpr int FirstAllowedYear = 1800;

// The last date a date box holds (four digits of year). Every date up to
// it, this one too, is computed with alike on both engines.
inline const QDate LastAllowedDate = QDate(9999, 12, 31);

// The date the report windows propose as their start while no closing date
// has been stored (the first open date is then the "zero date").
inline const QDate ZeroDate = QDate(1899, 12, 30);

enum class DateFault { None, Missing, Wrong };

// What is wrong with the text of a date box: a position still "_" (Missing),
// a day, month or year that makes no calendar date or a year before 1800
// (Wrong), or nothing.
DateFault DateFaultOf(const QString& maskText);

// The date a date box's text names; invalid unless DateFaultOf(text) is None.
QDate DateOfText(const QString& maskText);

// The closing date stored in tblClosingDate; invalid when none is stored.
// (Should the table ever hold several rows, the latest date counts.)
// Database errors reach the caller.
QDate StoredClosingDate();

enum class ClosingFault { None, Missing, Closed };

// Whether a valid date may still be entered: Missing without a stored
// closing date, Closed on or before it.
ClosingFault ClosingFaultOf(const QDate& date, const QDate& closingDate);

enum class PeriodFault { None, StartAfterEnd };

// Whether two valid dates make a period: its start on or before its end
// (one day, start and end alike, is a period).
PeriodFault PeriodFaultOf(const QDate& from, const QDate& to);
