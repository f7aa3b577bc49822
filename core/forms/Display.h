#pragma once
// The display: the screen size read at start-up, and the display switch the
// program would make on a small screen. Switching the resolution is not done
// here: SetDisplaySize is a no-op behind its own seam, so the program runs on
// any screen and windows that do not fit scroll. Tests install their own
// display to see what is asked of it.

#include <QSize>

class DisplaySeam {
public:
    virtual ~DisplaySeam() = default;
    // The primary screen's size in pixels.
    virtual QSize screenSize();
    // Asks for a display of w x h pixels for the run; the real display keeps its size.
    virtual void setDisplaySize(float w, float h);
};

namespace DisplaySettings {
DisplaySeam& current();
void install(DisplaySeam* seam);   // nullptr restores the real display
}

// Reads the screen size into StartScreenWidth and StartScreenHeight; a
// screen narrower than 1024 pixels asks for 1024 x 768.
void CheckDisplaySize();
void SetDisplaySize(float w, float h);
