// Korvant: the program starts in its start-up window.

#include "app/frmSplashScreen.h"
#include "core/RunState.h"
#include "core/Seams.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvant"));
    QApplication::setOrganizationName(QStringLiteral("Korvant"));
    QApplication::setQuitOnLastWindowClosed(false);

    // HAND-OVER: after the start-up sequence the log-on window takes over.
    // Until it exists the program confirms the connection and ends.
    frmSplashScreen::handOver() = [] {
        MsgInformation(QStringLiteral("Connected to %1.").arg(rt().DatabaseName));
        QCoreApplication::quit();
    };

    frmSplashScreen::instance()->show();
    return app.exec();
}
