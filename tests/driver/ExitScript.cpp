// Linked beside app/main.cpp into korvant-exit-driver: the program exactly as
// it runs, with a script that works its windows as a user would. It chooses
// the database in the start-up window, logs on with the name and password
// given (the log-on checks them as always), optionally shows a report, and
// closes the main window answering Yes to the closing question. The program
// then ends by its own path, and tst_exit reads the exit status.
//
//   korvant-exit-driver --script PROFILE SERVER DATABASE USER PASSWORD [report]
//
// Each step waits for the window it needs; a step that does not come within
// the time limit, or a message box other than the closing question, ends
// the process at once with status 3 and says why on stderr.

#include "app/frmLogOn.h"
#include "app/frmMDIKorvant.h"
#include "app/frmSplashScreen.h"
#include "core/forms/ItemRunner.h"
#include "core/report/frmViewReport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

struct Script {
    QString profile, server, database, user, password;
    bool showReport = false;
};

[[noreturn]] void fail(const QString& why)
{
    std::fprintf(stderr, "exit script: %s\n", qPrintable(why));
    std::fflush(stderr);
    std::_Exit(3);
}

bool reportShown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmViewReport*>(w) && w->isVisible())
            return true;
    return false;
}

// Runs an action from the event loop, not inside the polling step, so the
// polling goes on while the action waits in a nested loop (a message box, the
// start-up progress).
void later(std::function<void()> action)
{
    QTimer::singleShot(0, qApp, std::move(action));
}

class Runner : public QObject {
public:
    explicit Runner(Script s) : QObject(qApp), s_(std::move(s))
    {
        clock_.start();
        connect(&poll_, &QTimer::timeout, this, &Runner::step);
        poll_.start(10);
    }

private:
    enum class Stage { StartUp, LogOn, MainWindow, Report, Closing, Answered };

    void step()
    {
        if (clock_.elapsed() > 30000)
            fail(QStringLiteral("no progress at stage %1").arg(int(stage_)));
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (stage_ != Stage::Closing || box->text() != frmMDIKorvant::CloseQuestionText)
                fail(QStringLiteral("unexpected message: %1").arg(box->text()));
            stage_ = Stage::Answered;
            box->button(QMessageBox::Yes)->click();
            return;
        }
        switch (stage_) {
        case Stage::StartUp: {
            if (!frmSplashScreen::exists() || !frmSplashScreen::instance()->isVisible())
                return;
            frmSplashScreen* w = frmSplashScreen::instance();
            w->cmbType->setEditText(s_.profile);
            w->cmbServer->setEditText(s_.server);
            w->cmbServer_LostFocus();
            const int i = w->cmbDataBase->findText(s_.database);
            if (i < 0)
                fail(QStringLiteral("database %1 not listed").arg(s_.database));
            w->cmbDataBase->setCurrentIndex(i);
            stage_ = Stage::LogOn;
            later([w] { w->cmdLogOnForm->click(); });
            return;
        }
        case Stage::LogOn: {
            if (!frmLogOn::exists() || !frmLogOn::instance()->isVisible())
                return;
            frmLogOn* w = frmLogOn::instance();
            w->txtUserName->setText(s_.user);
            w->txtPassword->setText(s_.password);
            stage_ = Stage::MainWindow;
            later([w] { w->cmdLogOn->click(); });
            return;
        }
        case Stage::MainWindow:
            if (!frmMDIKorvant::exists() || !frmMDIKorvant::instance()->isVisible())
                return;
            if (s_.showReport) {
                stage_ = Stage::Report;
                later([] { RunItem(QStringLiteral("mnuPChartOfAccountAccountWise")); });
                return;
            }
            stage_ = Stage::Closing;
            later([] { frmMDIKorvant::instance()->close(); });
            return;
        case Stage::Report:
            if (!reportShown())
                return;
            stage_ = Stage::Closing;
            later([] { frmMDIKorvant::instance()->close(); });
            return;
        case Stage::Closing:
        case Stage::Answered:
            return;
        }
    }

    Script s_;
    Stage stage_ = Stage::StartUp;
    QTimer poll_;
    QElapsedTimer clock_;
};

// Runs as the application object is made, before main() shows a window.
void startScript()
{
    const QStringList args = QCoreApplication::arguments();
    const int at = args.indexOf(QStringLiteral("--script"));
    if (at < 0 || args.size() < at + 6)
        fail(QStringLiteral("usage: --script PROFILE SERVER DATABASE USER PASSWORD [report]"));
    Script s;
    s.profile = args[at + 1];
    s.server = args[at + 2];
    s.database = args[at + 3];
    s.user = args[at + 4];
    s.password = args[at + 5];
    s.showReport = args.value(at + 6) == QLatin1String("report");
    later([s] { new Runner(s); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startScript)
