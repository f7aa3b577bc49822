/*
 * Keeps one process-wide RunState and builds the current stamp from it.
 */
#include "core/data/RunState.h"

RunState& rt()
{
    static RunState state;
    return state;
}

Stamp CurrentStamp()
{
    return {rt().CurrentUserName, rt().TodayDate};
}
