#pragma once
// The wait cursor while the program waits for another workstation's lock
// (a save that meets an end of year running elsewhere), so a window that
// cannot answer for those seconds says why. Installed once by the program
// (app/main.cpp) over DbConnection's lock-wait notice.

void ShowWaitCursorWhileLocked();
