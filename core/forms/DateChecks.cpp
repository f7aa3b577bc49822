#include "core/forms/DateChecks.h"

#include "core/data/Dates.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"

#include <algorithm>

namespace {

void refuse(MaskBox* box, const QString& message, bool moveFocus)
{
    MsgCritical(message);
    if (moveFocus && box)
        box->setFocus();
}

} // namespace

QDate DateOf(const MaskBox* box)
{
    return DateOfText(box->Text());
}

bool CheckDate(MaskBox* box)
{
    rt().DateValid = false;
    switch (DateFaultOf(box->Text())) {
    case DateFault::Missing:
        refuse(box, DateText::DateMissing, true);
        return false;
    case DateFault::Wrong:
        refuse(box, DateText::WrongDate, true);
        return false;
    case DateFault::None:
        break;
    }
    rt().DateValid = true;
    return true;
}

bool CheckPeriod(MaskBox* from, MaskBox* to)
{
    if (!CheckDate(from) || !CheckDate(to))
        return false;
    if (PeriodFaultOf(DateOf(from), DateOf(to)) == PeriodFault::StartAfterEnd) {
        rt().DateValid = false;
        refuse(from, DateText::StartAfterEnd, true);
        return false;
    }
    return true;
}

bool CheckClosingDate(MaskBox* box)
{
    rt().ClosingDateValid = false;
    const QDate closing = StoredClosingDate();
    if (!closing.isValid()) {
        refuse(box, DateText::ClosingDateMissing, false);
        return false;
    }
    // Callers check the date first; a box that still holds no valid date is
    // refused here too rather than compared as some other date.
    const DateFault fault = DateFaultOf(box->Text());
    if (fault != DateFault::None) {
        refuse(box, fault == DateFault::Missing ? DateText::DateMissing : DateText::WrongDate, true);
        return false;
    }
    if (ClosingFaultOf(DateOf(box), closing) == ClosingFault::Closed) {
        refuse(box, DateText::DateClosed, true);
        return false;
    }
    rt().ClosingDateValid = true;
    return true;
}

void ShowDate(const QDate& date, MaskBox* box)
{
    if (!date.isValid()) {
        box->clearMask();
        return;
    }
    // The day after the last date (the first open day of books closed to
    // their end) has no four-digit year: the box shows the last date.
    box->setMaskText(Dates::show(std::min(date, LastAllowedDate)));
}

void ShowFirstOpenDate(MaskBox* box)
{
    ShowDate(rt().FirstOpenDate.isValid() ? rt().FirstOpenDate : ZeroDate, box);
}
