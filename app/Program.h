#pragma once
// Ending the program. Every way the program ends (the log-on's EXIT, the
// database version gate, a confirmed close of the main window) goes through
// EndProgram, which leaves the event loop once the current handler returns.
// Code after the call tests ProgramEnding() and stops. Tests replace the
// hook to see the end without leaving.

#include <functional>

// Ends the program with the exit code.
void EndProgram(int code = 0);
// True once EndProgram has been called.
bool ProgramEnding();
// What EndProgram does after setting the flag: QCoreApplication::exit by default.
std::function<void(int code)>& EndProgramHook();
// Clears the flag (tests start each case afresh).
void ResetProgramEnding();
