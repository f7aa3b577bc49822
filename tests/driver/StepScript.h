#pragma once
// The script runner of the program drivers (korvant-exit-driver,
// korvant-newuser-driver): app/main.cpp as it is, plus a list of small steps
// worked through the real windows as a user would work them.
//
// Each step waits for its condition, polled from the event loop, and then
// runs its action from the event loop, not inside the poll, so the polling
// goes on while the action waits in a nested loop (a message box, a file
// dialog, the start-up progress). A message box is answered only by a step
// that expects its text; any other message box, or a step that is not
// reached within the time limit of the whole run, ends the process at once
// with status 3 and says on stderr at which step it stopped and why.
//
// After the last step the program is expected to end by its own path; the
// time limit still applies, so a program that does not end says so too.

#include <QList>
#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace StepScript {

struct Step {
    QString name;
    std::function<bool()> ready;      // polled until true; empty: at once
    std::function<void()> act;        // then run once; empty: nothing
    // A message step: waits for a message box with exactly this text and
    // presses the button.
    QString message;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};

// A step that waits for `ready`, then runs `act`.
Step when(const QString& name, std::function<bool()> ready, std::function<void()> act = {});
// A step that answers the message box with this text.
Step answer(const QString& text, QMessageBox::StandardButton button = QMessageBox::Ok);

// Starts working through the steps; the whole run must finish (the program
// must end) within `limitMs`.
void run(QList<Step> steps, int limitMs);

// Ends the process with status 3 and the reason on stderr.
[[noreturn]] void fail(const QString& why);

// The arguments after `flag` on the command line, at least `count` of
// them, or a failure naming the usage.
QStringList arguments(const QString& flag, int count, const QString& usage);

// ---- What a user does with a control

// Enters the control: the control that had the focus is left, as a click
// or Tab would leave it (its LostFocus runs).
void enter(QWidget* control);
// Enters a text box or an editable list and types the text into it, each
// character through the box's key filter as typing goes; what the box held
// is replaced.
void type(QWidget* box, const QString& text);
// Enters a mask box and fills it with the text.
void fillMask(QWidget* maskBox, const QString& text);
// Enters a list and picks the item with this text; a failure when there is none.
void pick(QWidget* list, const QString& item);
// Enters a button and presses it.
void press(QWidget* button);

// The window is on screen and the active window (a task window: its main
// window is active).
bool activeOnScreen(const QWidget* window);

// ---- Steps every run takes

// The start-up window: the profile picked from its list; the server typed,
// or, when `server` is empty, left on the first name as the window offers
// it; the database picked from the list the server gives. Then the log-on
// with the name and password, up to the main window on screen.
QList<Step> startAndLogOn(const QString& profile, const QString& server, const QString& database,
                          const QString& user, const QString& password);
// Closes the main window and answers Yes to its closing question.
QList<Step> closeProgram();

} // namespace StepScript
