#pragma once
// The shared date checks and the two routines that write a date into a date
// box ("##/##/####"); the rules they apply are core/data/DateRules.h.
//
// CheckDate and CheckClosingDate report through rt().DateValid and
// rt().ClosingDateValid (and return the same flag): a refused date shows its
// own critical message and puts the focus back into the box, so the caller
// only tests the flag and stops. Database errors are not caught here; they
// reach the calling handler.

#include "core/data/DateRules.h"

class MaskBox;

// The date a date box holds; invalid unless DateFaultOf(text) is None.
QDate DateOf(const MaskBox* box);

// The closing date stored in tblClosingDate; invalid when none is stored.
// (Should the table ever hold several rows, the latest date counts.)
QDate StoredClosingDate();

// Checks the date box; sets and returns rt().DateValid.
bool CheckDate(MaskBox* box);

// Checks the two date boxes of a period, the end only once the start
// passed, then refuses a start after the end with its message and the focus
// in the start box; sets and returns rt().DateValid.
bool CheckPeriod(MaskBox* from, MaskBox* to);

// Refuses a date on or before the stored closing date; sets and returns
// rt().ClosingDateValid. Without a stored closing date every date is refused
// (the focus is then left where it is). A box that does not hold a valid
// date is refused with CheckDate's message.
bool CheckClosingDate(MaskBox* box);

// Writes the date as dd/mm/yyyy into the box; an invalid date empties it,
// and one after LastAllowedDate shows as that date.
void ShowDate(const QDate& date, MaskBox* box);

// Writes rt().FirstOpenDate into the box; while no closing date has been
// stored (FirstOpenDate unset) the box shows the zero date 30/12/1899.
void ShowFirstOpenDate(MaskBox* box);
