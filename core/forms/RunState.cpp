/*
 * Holds the single run state, made on first use, and derives the stamp and amount decimals from
 * it.
 */
#include "core/forms/RunState.h"

RunState& rt()
{
    static RunState state;
    return state;
}

Stamp CurrentStamp()
{
    return {rt().CurrentUserName, rt().TodayDate};
}

int AmountDecimals()
{
    const RunState& s = rt();
    return AmountDecimals(s.ValueInPointsSetting, s.DecimalsYesSetting, s.DecimalsNoSetting);
}
