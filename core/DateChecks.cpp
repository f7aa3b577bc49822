#include "core/DateChecks.h"

#include "core/Dates.h"
#include "core/DbConnection.h"
#include "core/MaskBox.h"
#include "core/RunState.h"
#include "core/Seams.h"

namespace {

void refuse(MaskBox* box, const QString& message, bool moveFocus)
{
    MsgCritical(message);
    if (moveFocus && box)
        box->setFocus();
}

} // namespace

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

QDate DateOf(const MaskBox* box)
{
    const QString text = box->Text();
    if (DateFaultOf(text) != DateFault::None)
        return {};
    return Dates::parseDmy(text);
}

QDate StoredClosingDate()
{
    return Dates::fromDb(DbConnection::shared().scalar(
        QStringLiteral("SELECT MAX(ClosingDate) FROM tblClosingDate")));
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
    if (DateOf(box) <= closing) {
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
    box->setMaskText(Dates::show(date));
}

void ShowFirstOpenDate(MaskBox* box)
{
    ShowDate(rt().FirstOpenDate.isValid() ? rt().FirstOpenDate : ZeroDate, box);
}
