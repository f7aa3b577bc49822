#pragma once
// The workstation's clock, as the windows that propose "today" read it at
// the moment they load (TodayDate of RunState is the day the run started).
// Tests set the day they want the windows to see.

#include <QDate>

namespace Clock {

// Today by the workstation's clock, or the day a test set.
QDate today();

// Makes today() answer `date` until it is reset with an invalid date.
void setToday(const QDate& date);

} // namespace Clock
