/*
 * Drives the program through a list of steps from a Runner polled every 10 ms on the event loop.
 * Each poll checks the time limit first. It then answers a modal message box only when the current
 * step expects that exact text; otherwise it runs the current step's action once its ready test
 * passes. Actions go through schedule, which defers them to a zero-time timer and stops steps from
 * being looked at until the action begins, so polling goes on inside any nested loop the action
 * opens. The free helpers build steps and work controls as a user would, and any mismatch ends the
 * process through fail.
 */
#include "driver/StepScript.h"

#include "app/frmLogOn.h"
#include "app/frmMDIKorvant.h"
#include "app/frmSplashScreen.h"
#include "core/forms/Events.h"
#include "core/forms/MaskBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace StepScript {

namespace {

// Parented to the application object and never deleted here, so it lives until the process ends;
// next_ only grows.
class Runner : public QObject {
public:
    // The clock starts at construction, so the limit counts from run() rather than from the first
    // poll.
    Runner(QList<Step> steps, int limitMs) : QObject(qApp), steps_(std::move(steps)), limitMs_(limitMs)
    {
        clock_.start();
        connect(&poll_, &QTimer::timeout, this, &Runner::poll);
        poll_.start(10);
    }

private:
    // With three steps and next_ at 1 this gives "at step 2 of 3 (name)". Past the end it names
    // the last step, or nothing when the list is empty.
    QString where() const
    {
        if (next_ >= steps_.size())
            return QStringLiteral("after the last step (%1)").arg(steps_.isEmpty() ? QString() : steps_.last().name);
        return QStringLiteral("at step %1 of %2 (%3)").arg(next_ + 1).arg(steps_.size()).arg(steps_[next_].name);
    }

    void poll()
    {
        // Checked before the pending test, so an action stuck in a nested loop still ends the run.
        // With limitMs_ 90500 the text says 90 s, because integer division drops the part second.
        if (clock_.elapsed() > limitMs_)
            fail(QStringLiteral("stopped %1: %2")
                     .arg(where(), next_ >= steps_.size()
                                       ? QStringLiteral("the program did not end within %1 s").arg(limitMs_ / 1000)
                                       : QStringLiteral("not reached within %1 s").arg(limitMs_ / 1000)));
        // An action scheduled but not yet begun: its window is not there yet.
        if (actionPending_)
            return;
        // Null once every step is done; from then on a message box fails and nothing else runs.
        const Step* step = next_ < steps_.size() ? &steps_[next_] : nullptr;
        // A box counts only while it is the active modal widget; a message step whose box is not
        // up yet just waits.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (!step || step->message.isEmpty() || box->text() != step->message)
                fail(QStringLiteral("stopped %1: unexpected message: %2").arg(where(), box->text()));
            // fail does not return, so step is not null here and its answer picks the button.
            QAbstractButton* button = box->button(step->answer);
            if (!button)
                fail(QStringLiteral("stopped %1: the message has no such button").arg(where()));
            // Advanced before the click is scheduled; the pending flag set by schedule keeps polls
            // from seeing this box again before the click begins.
            ++next_;
            // The QPointer turns the deferred click into nothing if the button is deleted first.
            schedule([button = QPointer<QAbstractButton>(button)] {
                if (button)
                    button->click();
            });
            return;
        }
        // A message step never advances on this path; only its box moves it on.
        if (!step || !step->message.isEmpty())
            return;
        // An empty ready test counts as met at once.
        if (step->ready && !step->ready())
            return;
        // Advanced before the action is scheduled, so polls run inside the action's nested loop
        // already wait for the following step.
        ++next_;
        if (step->act)
            schedule(step->act);
    }

    // Runs the action from the event loop once this poll has returned; no
    // step is looked at until it has begun.
    void schedule(std::function<void()> action)
    {
        actionPending_ = true;
        // The timer's context is this runner, and the lambda runs after poll has returned.
        QTimer::singleShot(0, this, [this, action = std::move(action)] {
            // Cleared before the action runs, so a nested loop inside it lets polling go on.
            actionPending_ = false;
            action();
        });
    }

    QList<Step> steps_;
    // Equals steps_.size() once all steps are done.
    qsizetype next_ = 0;
    int limitMs_;
    bool actionPending_ = false;
    QTimer poll_;
    QElapsedTimer clock_;
};

} // namespace

Step when(const QString& name, std::function<bool()> ready, std::function<void()> act)
{
    Step s;
    s.name = name;
    s.ready = std::move(ready);
    s.act = std::move(act);
    return s;
}

// ready and act stay empty; poll treats the non-empty message as what makes this a message step.
Step answer(const QString& text, QMessageBox::StandardButton button)
{
    Step s;
    s.name = QStringLiteral("answer \"%1\"").arg(text);
    s.message = text;
    s.answer = button;
    return s;
}

void run(QList<Step> steps, int limitMs)
{
    // qApp owns the Runner as its parent, so the pointer is not kept.
    new Runner(std::move(steps), limitMs);
}

void fail(const QString& why)
{
    std::fprintf(stderr, "script: %s\n", qPrintable(why));
    std::fflush(stderr);
    // _Exit skips atexit handlers and static destructors, so the flush is what gets the reason
    // onto stderr.
    std::_Exit(3);
}

QStringList arguments(const QString& flag, int count, const QString& usage)
{
    const QStringList args = QCoreApplication::arguments();
    const qsizetype at = args.indexOf(flag);
    // For "prog --x a b" with count 2, at is 1 and the list needs at least 4 entries. Everything
    // after the flag is returned, which may be more than count.
    if (at < 0 || args.size() < at + 1 + count)
        fail(QStringLiteral("usage: ") + usage);
    return args.mid(at + 1);
}

void enter(QWidget* control)
{
    control->setFocus(Qt::OtherFocusReason);
    // Focus that lands on a child of the control, such as a combo box's line edit, counts as
    // entered.
    if (QApplication::focusWidget() != control && !control->isAncestorOf(QApplication::focusWidget()))
        fail(QStringLiteral("%1 cannot take the focus").arg(control->objectName()));
}

void type(QWidget* box, const QString& text)
{
    enter(box);
    QLineEdit* editor = qobject_cast<QLineEdit*>(box);
    // An editable combo box is typed into through its line edit; a non-editable one leaves editor
    // null and fails.
    if (auto* list = qobject_cast<QComboBox*>(box))
        editor = list->lineEdit();
    if (!editor)
        fail(QStringLiteral("%1 takes no typing").arg(box->objectName()));
    editor->selectAll();
    // The first character typed replaces the selection.
    Events::of(box)->typeText(text);
}

void fillMask(QWidget* maskBox, const QString& text)
{
    auto* box = qobject_cast<MaskBox*>(maskBox);
    if (!box)
        fail(QStringLiteral("%1 is no mask box").arg(maskBox->objectName()));
    enter(box);
    // The text is set directly rather than typed key by key.
    box->setMaskText(text);
}

void pick(QWidget* list, const QString& item)
{
    auto* box = qobject_cast<QComboBox*>(list);
    if (!box)
        fail(QStringLiteral("%1 is no list").arg(list->objectName()));
    enter(box);
    const int i = box->findText(item);
    if (i < 0)
        fail(QStringLiteral("%1 does not list %2").arg(list->objectName(), item));
    box->setCurrentIndex(i);
}

void press(QWidget* button)
{
    auto* b = qobject_cast<QAbstractButton*>(button);
    if (!b)
        fail(QStringLiteral("%1 is no button").arg(button->objectName()));
    // Checked before entering, so a hidden or disabled button fails with this reason rather than
    // in enter.
    if (!b->isEnabled() || !b->isVisible())
        fail(QStringLiteral("%1 cannot be pressed").arg(button->objectName()));
    enter(b);
    b->click();
}

bool activeOnScreen(const QWidget* window)
{
    // A null window counts as not on screen, so ready tests can call splash() or logOn() before
    // the window exists.
    return window && window->isVisible() && window->isActiveWindow();
}

QList<Step> startAndLogOn(const QString& profile, const QString& server, const QString& database,
                          const QString& user, const QString& password)
{
    // The windows are looked up at poll time, since they do not exist when the list is built.
    const auto splash = [] { return frmSplashScreen::exists() ? frmSplashScreen::instance() : nullptr; };
    const auto logOn = [] { return frmLogOn::exists() ? frmLogOn::instance() : nullptr; };
    return {
        when(QStringLiteral("start-up window: profile and server"),
             [=] { return activeOnScreen(splash()); },
             [=] {
                 frmSplashScreen* w = splash();
                 pick(w->cmbType, profile);
                 // With no server the box is only entered and left, keeping the name the window
                 // offers.
                 if (server.isEmpty())
                     enter(w->cmbServer);
                 else
                     type(w->cmbServer, server);
                 // Leaving the server box lists its databases.
                 enter(w->cmbDataBase);
             }),
        when(QStringLiteral("start-up window: database ") + database,
             [=] { return splash() && splash()->cmbDataBase->findText(database) >= 0; },
             [=] {
                 // Runs only once the database list holds the wanted name.
                 frmSplashScreen* w = splash();
                 pick(w->cmbDataBase, database);
                 press(w->cmdLogOnForm);
             }),
        when(QStringLiteral("log-on window"),
             [=] { return activeOnScreen(logOn()); },
             [=] {
                 frmLogOn* w = logOn();
                 type(w->txtUserName, user);
                 type(w->txtPassword, password);
                 press(w->cmdLogOn);
             }),
        when(QStringLiteral("main window"),
             [] { return frmMDIKorvant::exists() && activeOnScreen(frmMDIKorvant::instance()); }),
    };
}

// The answer step follows the close, so the closing question is met by it; a box with any other
// text fails the run.
QList<Step> closeProgram()
{
    return {
        when(QStringLiteral("close the main window"),
             [] { return frmMDIKorvant::exists() && activeOnScreen(frmMDIKorvant::instance()); },
             [] { frmMDIKorvant::instance()->close(); }),
        answer(QStringLiteral("Are you sure you want to close the Software..."), QMessageBox::Yes),
    };
}

} // namespace StepScript
