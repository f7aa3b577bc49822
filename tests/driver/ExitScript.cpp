// Linked beside app/main.cpp into korvant-exit-driver: the program exactly as
// it runs, with a script that works its windows as a user would. It chooses
// the database in the start-up window, logs on with the name and password
// given (the log-on checks them as always), optionally shows a report, and
// closes the main window answering Yes to the closing question. The program
// then ends by its own path, and tst_exit reads the exit status.
//
//   korvant-exit-driver --script PROFILE SERVER DATABASE USER PASSWORD [report]
//
// A step that does not come within the time limit, or a message box other
// than the closing question, ends the process at once with status 3 and
// says why on stderr (driver/StepScript.h).

#include "app/frmMDIKorvant.h"
#include "core/forms/ItemRunner.h"
#include "core/viewer/frmViewReport.h"
#include "driver/StepScript.h"

#include <QApplication>
#include <QTimer>

namespace {

using namespace StepScript;

bool reportShown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmViewReport*>(w) && w->isVisible())
            return true;
    return false;
}

// Runs as the application object is made, before main() shows a window.
void startScript()
{
    const QStringList a = arguments(QStringLiteral("--script"), 5,
                                    QStringLiteral("--script PROFILE SERVER DATABASE USER PASSWORD [report]"));
    const bool showReport = a.value(5) == QLatin1String("report");

    QList<Step> steps = startAndLogOn(a[0], a[1], a[2], a[3], a[4]);
    if (showReport) {
        steps << when(QStringLiteral("show a report"), {},
                      [] { RunItem(QStringLiteral("mnuPChartOfAccountAccountWise")); })
              << when(QStringLiteral("the report on screen"), reportShown)
              // Closed from behind the report, as a click on the main window would.
              << when(QStringLiteral("close the main window"), {},
                      [] { frmMDIKorvant::instance()->close(); })
              << answer(QStringLiteral("Are you sure you want to close the Software..."), QMessageBox::Yes);
    } else {
        steps << closeProgram();
    }
    QTimer::singleShot(0, qApp, [steps] { run(steps, 30000); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startScript)
