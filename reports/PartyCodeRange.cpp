/*
 * CODE FROM is tested first, so two empty boxes report only StartingMissing.
 */
#include "reports/PartyCodeRange.h"

CodeRangeFault CodeRangeFaultOf(const QString& codeFrom, const QString& codeTo)
{
    if (codeFrom == PartyCodeRangeText::EmptyCode)
        return CodeRangeFault::StartingMissing;
    if (codeTo == PartyCodeRangeText::EmptyCode)
        return CodeRangeFault::EndingMissing;
    return CodeRangeFault::None;
}
