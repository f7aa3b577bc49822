#include "core/data/RunState.h"

RunState& rt()
{
    static RunState state;
    return state;
}
