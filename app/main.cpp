// Korvant: the program starts in its start-up window.

#include "app/frmLogOn.h"
#include "app/frmSplashScreen.h"
#include "core/forms/Chrome.h"
#include "core/forms/LockWaitCursor.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvant"));
    QApplication::setOrganizationName(QStringLiteral("Korvant"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(Chrome::programIcon());
    ShowWaitCursorWhileLocked();

    // After the start-up sequence the log-on window takes over; a successful
    // log-on opens the main window.
    frmSplashScreen::handOver() = [] { frmLogOn::instance()->ShowModal(); };

    frmSplashScreen::instance()->show();
    return app.exec();
}
