/*
 * EndProgram sets a shared flag, then calls the replaceable hook, which by default leaves the Qt
 * event loop.
 */
#include "app/Program.h"

#include <QCoreApplication>

namespace {
bool g_ending = false;
}

std::function<void(int)>& EndProgramHook()
{
    static std::function<void(int)> hook = [](int code) { QCoreApplication::exit(code); };
    return hook;
}

void EndProgram(int code)
{
    g_ending = true;
    // An empty hook only sets the flag.
    if (EndProgramHook())
        EndProgramHook()(code);
}

bool ProgramEnding()
{
    return g_ending;
}

void ResetProgramEnding()
{
    g_ending = false;
}
