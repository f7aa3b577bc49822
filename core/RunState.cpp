/*
 * Hands out one RunState, built on first call, shared by the run.
 */
#include "core/RunState.h"

RunState& rt()
{
    static RunState state;
    return state;
}
