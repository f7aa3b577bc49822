#pragma once
// The shared date checks and the two routines that write a date into a date
// box ("##/##/####").
//
// CheckDate and CheckClosingDate report through rt().DateValid and
// rt().ClosingDateValid (and return the same flag): a refused date shows its
// own critical message and puts the focus back into the box, so the caller
// only tests the flag and stops. Database errors are not caught here; they
// reach the calling handler.

#include <QDate>
#include <QString>

class MaskBox;

namespace DateText {
inline const QString DateMissing = QStringLiteral("Date is missing, please enter proper date");
inline const QString WrongDate = QStringLiteral("Wrong date, please enter correct date");
inline const QString ClosingDateMissing = QStringLiteral("Closing date is missing, please specify closing date");
inline const QString DateClosed = QStringLiteral("Sorry, you enter wrong date because data has closed at this date");
} // namespace DateText

// The earliest year a date may have.
inline constexpr int FirstAllowedYear = 1800;

// The date the report windows propose as their start while no closing date
// has been stored (the first open date is then the "zero date").
inline const QDate ZeroDate = QDate(1899, 12, 30);

enum class DateFault { None, Missing, Wrong };

// What is wrong with the text of a date box: a position still "_" (Missing),
// a day, month or year that makes no calendar date or a year before 1800
// (Wrong), or nothing.
DateFault DateFaultOf(const QString& maskText);

// The date a date box holds; invalid unless DateFaultOf(text) is None.
QDate DateOf(const MaskBox* box);

// The closing date stored in tblClosingDate; invalid when none is stored.
// (Should the table ever hold several rows, the latest date counts.)
QDate StoredClosingDate();

// Checks the date box; sets and returns rt().DateValid.
bool CheckDate(MaskBox* box);

// Refuses a date on or before the stored closing date; sets and returns
// rt().ClosingDateValid. Without a stored closing date every date is refused
// (the focus is then left where it is). A box that does not hold a valid
// date is refused with CheckDate's message.
bool CheckClosingDate(MaskBox* box);

// Writes the date as dd/mm/yyyy into the box; an invalid date empties it.
void ShowDate(const QDate& date, MaskBox* box);

// Writes rt().FirstOpenDate into the box; while no closing date has been
// stored (FirstOpenDate unset) the box shows the zero date 30/12/1899.
void ShowFirstOpenDate(MaskBox* box);
