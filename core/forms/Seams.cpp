/*
 * Routes every message box, save dialog, printer dialog and task progress through a replaceable
 * pointer that starts at the real Qt implementation and that install() swaps, a null putting the
 * real one back. The real dialogs take their owner from dialogOwner(), which prefers a visible
 * window named by the innermost live DialogOwner, then the active window, then the main window
 * given to setDialogParent. The real progress puts up the wait cursor at begin, shows a modal
 * dialog only once a step comes after 200 ms, and puts the cursors back when it is destroyed.
 * ScriptedSeams installs itself in all four slots when built and puts the real ones back when
 * destroyed, recording what would have been shown and answering from its queues.
 */
#include "core/forms/Seams.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <limits>

namespace {

// The title every Msg* short form passes to the message seam.
const QString kTitle = QStringLiteral("Korvant");

// The fallback owner of dialogs; a QPointer, so a deleted main window reads as null instead of
// dangling.
QPointer<QWidget>& dialogParent()
{
    static QPointer<QWidget> p;
    return p;
}

// The window named by the innermost live DialogOwner, null while none names one.
QPointer<QWidget>& namedOwner()
{
    static QPointer<QWidget> p;
    return p;
}

// Shows a message box and gives the activation back to the window that had
// it, so typing goes on where it was (a window manager does this too, but
// the program must not depend on one).
int showBox(QMessageBox::Icon icon, const QString& title, const QString& text,
            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    // Taken before exec(), because the box becomes the active window while it runs; the QPointer
    // turns null if that window is deleted during the box's event loop.
    QPointer<QWidget> active = QApplication::activeWindow();
    QMessageBox box(icon, title, text, buttons, Seams::dialogOwner());
    // NoButton leaves the default button to Qt.
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    const int answer = box.exec();
    // A window hidden meanwhile is not activated again.
    if (active && active->isVisible())
        active->activateWindow();
    return answer;
}

class RealMessages : public MessageSeam {
public:
    void critical(const QString& text, const QString& title) override
    {
        showBox(QMessageBox::Critical, title, text, QMessageBox::Ok, QMessageBox::Ok);
    }
    void information(const QString& text, const QString& title) override
    {
        showBox(QMessageBox::Information, title, text, QMessageBox::Ok, QMessageBox::Ok);
    }
    void plain(const QString& text, const QString& title) override
    {
        showBox(QMessageBox::NoIcon, title, text, QMessageBox::Ok, QMessageBox::Ok);
    }
    bool yesNo(const QString& text, const QString& title, bool criticalIcon) override
    {
        // Only Yes returns true; No is the default button, so Enter alone answers No.
        return showBox(criticalIcon ? QMessageBox::Critical : QMessageBox::Question, title, text,
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    }
};

class RealFileDialog : public FileDialogSeam {
public:
    QString saveFileName(const QString& title, const QString& filter, const QString& suggested) override
    {
        // Qt takes the suggested name before the filter, the reverse of the seam's order.
        return QFileDialog::getSaveFileName(Seams::dialogOwner(), title, suggested, filter);
    }
};

class RealPrinterDialog : public PrinterDialogSeam {
public:
    bool choosePrinter(QPrinter& printer) override
    {
        // The dialog sets up the given printer in place; only an accepted dialog returns true.
        QPrintDialog dlg(&printer, Seams::dialogOwner());
        return dlg.exec() == QDialog::Accepted;
    }
};

// The dialog of a task's progress. It shows itself once the task has run
// ShowAfterMs, so a short task shows none; until then the program paints
// but takes no input (a click would reach the windows behind a dialog not
// yet shown), and once shown it is modal, so nothing else starts meanwhile.
// Escape and its close box are Cancel while the task may be stopped.
class ProgressDialog : public QProgressDialog {
public:
    explicit ProgressDialog(QWidget* owner) : QProgressDialog(owner)
    {
        setObjectName(QStringLiteral("dlgProgress"));
        setWindowModality(Qt::ApplicationModal);
        // Neither closes nor resets itself when the value reaches the maximum; RealProgress hides
        // it in its destructor.
        setAutoClose(false);
        setAutoReset(false);
        // The dialog shows itself (step()); Qt's own estimate would restart
        // its clock at every step of a task whose length is not known.
        setMinimumDuration(std::numeric_limits<int>::max());
        // A 0..0 range shows a busy bar until a step gives a total.
        setRange(0, 0);
        setMinimumWidth(420);
        // cancelButton_ is still null here, so this call creates the Cancel button even though
        // cancellable_ starts true only after it.
        setCancellable(true);
    }
    void setCancellable(bool on)
    {
        // The early return needs both an unchanged state and an existing button; when not
        // cancellable the pointer is null, so switching off again still runs
        // setCancelButton(nullptr).
        if (on == cancellable_ && cancelButton_)
            return;
        cancellable_ = on;
        if (on) {
            cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
            cancelButton_->setObjectName(QStringLiteral("cmdCancel"));
            setCancelButton(cancelButton_);
        } else {
            setCancelButton(nullptr);
            cancelButton_ = nullptr;
        }
    }
    bool cancellable() const { return cancellable_; }

protected:
    // The close box never closes the dialog itself; it cancels only while the task may be stopped,
    // otherwise nothing happens.
    void closeEvent(QCloseEvent* e) override
    {
        if (cancellable_)
            cancel();
        e->ignore();
    }
    // Escape arrives here; the base reject() is not called, so when the task may not be stopped
    // Escape does nothing.
    void reject() override
    {
        if (cancellable_)
            cancel();
    }

private:
    bool cancellable_ = false;
    QPushButton* cancelButton_ = nullptr;
};

class RealProgress : public TaskProgress {
public:
    static constexpr int ShowAfterMs = 200;

    // owner_ is declared before dialog_, so it is already set when the dialog is built over it.
    explicit RealProgress(const QString& title) : owner_(Seams::dialogOwner()), dialog_(owner_)
    {
        dialog_.setWindowTitle(title);
        clock_.start();
        // Until the dialog shows, step() holds back user input, so this cursor is the only sign of
        // work.
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Undoes what step() set: the owner's cursor only if step() put it there, and the override
    // cursor only if the dialog never showed, since showing it already restored that cursor.
    ~RealProgress() override
    {
        if (dialog_.isVisible())
            dialog_.hide();
        if (waitOnOwner_ && owner_)
            owner_->unsetCursor();
        if (!shown_)
            QApplication::restoreOverrideCursor();
    }
    bool step(const QString& text, qint64 done, qint64 total) override
    {
        // A cancel counts only while the task may still be stopped.
        if (dialog_.wasCanceled() && dialog_.cancellable())
            return false;
        if (text != dialog_.labelText())
            dialog_.setLabelText(text);
        // The bar counts in thousandths: a count of pages may pass an int's range.
        constexpr int scale = 1000;
        if (total > 0) {
            dialog_.setRange(0, scale);
            // Example: 3 done of 7 gives 3 * 1000 / 7 = 428; std::min holds an overshooting count
            // at 1000, and the qint64 product cannot overflow before the division.
            dialog_.setValue(int(std::min(done, total) * scale / total));
        } else if (dialog_.maximum() != 0) {
            dialog_.setRange(0, 0);
        }
        // The clock runs from begin, not from the first step, and only a step can show the dialog,
        // so a task that never steps shows none.
        if (!shown_ && clock_.elapsed() >= ShowAfterMs) {
            shown_ = true;
            dialog_.show();
            // The wait cursor over the window at work, the arrow over Cancel.
            QApplication::restoreOverrideCursor();
            // An owner with a cursor of its own is left alone; waitOnOwner_ records that this one
            // was set so the destructor unsets only it.
            if (owner_ && !owner_->testAttribute(Qt::WA_SetCursor)) {
                owner_->setCursor(Qt::WaitCursor);
                waitOnOwner_ = true;
            }
        }
        // Before the dialog shows, user input is held back so clicks cannot reach the windows
        // behind it; afterwards all events run and the modal dialog keeps other windows from
        // input.
        QCoreApplication::processEvents(shown_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        // Checked again after the events ran, so a Cancel clicked during this step stops the task
        // at once.
        return !(dialog_.wasCanceled() && dialog_.cancellable());
    }
    void setCancellable(bool on) override { dialog_.setCancellable(on); }

private:
    QPointer<QWidget> owner_;
    ProgressDialog dialog_;
    QElapsedTimer clock_;
    bool shown_ = false;
    bool waitOnOwner_ = false;
};

class RealProgressSeam : public ProgressSeam {
public:
    // Each task gets a fresh progress that lives as long as the caller keeps it.
    std::unique_ptr<TaskProgress> begin(const QString& title) override { return std::make_unique<RealProgress>(title); }
};

RealMessages realMessages;
RealFileDialog realFileDialog;
RealPrinterDialog realPrinterDialog;
RealProgressSeam realProgress;
// The seams in use; install() swaps these pointers and never takes ownership of what it installs.
MessageSeam* currentMessages = &realMessages;
FileDialogSeam* currentFileDialog = &realFileDialog;
PrinterDialogSeam* currentPrinterDialog = &realPrinterDialog;
ProgressSeam* currentProgress = &realProgress;

} // namespace

namespace Seams {

MessageSeam& messages() { return *currentMessages; }
FileDialogSeam& fileDialog() { return *currentFileDialog; }
PrinterDialogSeam& printerDialog() { return *currentPrinterDialog; }
ProgressSeam& progress() { return *currentProgress; }

void install(MessageSeam* seam) { currentMessages = seam ? seam : &realMessages; }
void install(FileDialogSeam* seam) { currentFileDialog = seam ? seam : &realFileDialog; }
void install(PrinterDialogSeam* seam) { currentPrinterDialog = seam ? seam : &realPrinterDialog; }
void install(ProgressSeam* seam) { currentProgress = seam ? seam : &realProgress; }
void setDialogParent(QWidget* parent) { dialogParent() = parent; }

QWidget* dialogOwner()
{
    // A named owner that is hidden is passed over, so no dialog opens over an invisible window.
    if (namedOwner() && namedOwner()->isVisible())
        return namedOwner();
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible())
        return active;
    return dialogParent();
}

// Saves the previous named owner so that nested DialogOwners restore in turn; the top-level window
// of the widget is named, and a null widget clears the name.
DialogOwner::DialogOwner(QWidget* window) : previous_(namedOwner())
{
    namedOwner() = window ? window->window() : nullptr;
}

DialogOwner::~DialogOwner()
{
    // previous_ is a QPointer, so an owner deleted meanwhile comes back as null rather than
    // dangling.
    namedOwner() = previous_;
}

} // namespace Seams

void MsgCritical(const QString& text) { Seams::messages().critical(text, kTitle); }
void MsgInformation(const QString& text) { Seams::messages().information(text, kTitle); }
void MsgPlain(const QString& text) { Seams::messages().plain(text, kTitle); }
bool MsgYesNoCritical(const QString& text) { return Seams::messages().yesNo(text, kTitle, true); }

ScriptedSeams::ScriptedSeams()
{
    // The casts pick the install overload for each base; ScriptedSeams has all four interfaces, so
    // a plain this would be ambiguous.
    Seams::install(static_cast<MessageSeam*>(this));
    Seams::install(static_cast<FileDialogSeam*>(this));
    Seams::install(static_cast<PrinterDialogSeam*>(this));
    Seams::install(static_cast<ProgressSeam*>(this));
}

ScriptedSeams::~ScriptedSeams()
{
    // Null puts the real dialog back in every slot, even where a test installed another seam after
    // this one.
    Seams::install(static_cast<MessageSeam*>(nullptr));
    Seams::install(static_cast<FileDialogSeam*>(nullptr));
    Seams::install(static_cast<PrinterDialogSeam*>(nullptr));
    Seams::install(static_cast<ProgressSeam*>(nullptr));
}

bool ScriptedSeams::yesNo(const QString& text, const QString&, bool criticalIcon)
{
    shown.append({criticalIcon ? QStringLiteral("yesno-critical") : QStringLiteral("yesno"), text});
    // An empty queue answers No, the real box's default.
    return yesNoAnswers.isEmpty() ? false : yesNoAnswers.takeFirst();
}

QString ScriptedSeams::saveFileName(const QString&, const QString&, const QString&)
{
    // Records the owner a real dialog would have had at this moment.
    dialogOwners << Seams::dialogOwner();
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

bool ScriptedSeams::choosePrinter(QPrinter& printer)
{
    dialogOwners << Seams::dialogOwner();
    // Without a scripted answer the printer dialog counts as cancelled.
    return printerAnswer ? printerAnswer(printer) : false;
}

namespace {

class ScriptedProgress : public TaskProgress {
public:
    ScriptedProgress(ScriptedSeams& seams, const QString& title) : seams_(seams), title_(title) {}
    bool step(const QString& text, qint64 done, qint64 total) override
    {
        // Once stopped, every later step returns false and records nothing.
        if (cancelled_)
            return false;
        const ScriptedSeams::ProgressStep s{title_, text, done, total, cancellable_};
        seams_.lastProgress = s;
        ++seams_.progressSteps;
        QCoreApplication::processEvents();
        // cancelProgress is asked only while the task may be stopped, and after the events have
        // run, as with the real Cancel.
        cancelled_ = cancellable_ && seams_.cancelProgress && seams_.cancelProgress(s);
        return !cancelled_;
    }
    void setCancellable(bool on) override { cancellable_ = on; }

private:
    ScriptedSeams& seams_;
    QString title_;
    bool cancellable_ = true;
    bool cancelled_ = false;
};

} // namespace

std::unique_ptr<TaskProgress> ScriptedSeams::begin(const QString& title)
{
    // Titles are recorded even for tasks that never step.
    progressTitles << title;
    return std::make_unique<ScriptedProgress>(*this, title);
}

QStringList ScriptedSeams::texts() const
{
    QStringList out;
    for (const Shown& s : shown)
        out << s.text;
    return out;
}
