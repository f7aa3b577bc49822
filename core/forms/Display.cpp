/*
 * Reads the screen size at start-up through a replaceable DisplaySeam; CheckDisplaySize stores it
 * in the run state and asks the seam for 1024 x 768 on a narrower screen, which the real seam
 * ignores.
 */
#include "core/forms/Display.h"

#include "core/forms/RunState.h"

#include <QGuiApplication>
#include <QScreen>

QSize DisplaySeam::screenSize()
{
    if (QScreen* s = QGuiApplication::primaryScreen())
        return s->size();
    // Without a primary screen the size reads as 1024 x 768, so no display switch is asked for.
    return {1024, 768};
}

void DisplaySeam::setDisplaySize(float, float)
{
    // The resolution is left as the user set it.
}

namespace {
DisplaySeam realDisplay;
DisplaySeam* currentDisplay = &realDisplay;
}

namespace DisplaySettings {
DisplaySeam& current() { return *currentDisplay; }
void install(DisplaySeam* seam) { currentDisplay = seam ? seam : &realDisplay; }
}

void CheckDisplaySize()
{
    const QSize s = DisplaySettings::current().screenSize();
    rt().StartScreenWidth = static_cast<float>(s.width());
    rt().StartScreenHeight = static_cast<float>(s.height());
    // For example, 800 x 600 is stored as is, then 1024 x 768 is asked for.
    if (s.width() < 1024)
        SetDisplaySize(1024, 768);
}

void SetDisplaySize(float w, float h)
{
    DisplaySettings::current().setDisplaySize(w, h);
}
