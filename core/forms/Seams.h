#pragma once
// Everything a test cannot click goes through one small interface each:
// message boxes, the file dialog, the printer dialog and the progress of a
// long task. The program uses the real Qt dialogs; a test installs a
// scripted answerer that records every message and returns preset answers.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

class MessageSeam {
public:
    virtual ~MessageSeam() = default;
    virtual void critical(const QString& text, const QString& title) = 0;
    virtual void information(const QString& text, const QString& title) = 0;
    // A plain box without an icon.
    virtual void plain(const QString& text, const QString& title) = 0;
    // Yes/No with No as the default button; true for Yes. The question icon,
    // or the critical icon for a question about something grave.
    virtual bool yesNo(const QString& text, const QString& title, bool criticalIcon = false) = 0;
};

class FileDialogSeam {
public:
    virtual ~FileDialogSeam() = default;
    // The chosen file name, or empty when cancelled.
    virtual QString saveFileName(const QString& title, const QString& filter,
                                 const QString& suggested) = 0;
};

class PrinterDialogSeam {
public:
    virtual ~PrinterDialogSeam() = default;
    // Shows the printer dialog for the printer; true when accepted.
    virtual bool choosePrinter(QPrinter& printer) = 0;
};

// The progress of one long task the user started (a report laid out,
// printed or saved as PDF), over the window it works for.
class TaskProgress {
public:
    virtual ~TaskProgress() = default;
    // Says how far the task is (`done` of `total`; a total of 0: not known
    // yet) and lets the program's events run, so its windows paint and
    // answer; false once the user has asked to stop the task (Cancel).
    virtual bool step(const QString& text, qint64 done, qint64 total) = 0;
    // Whether the task may still be stopped: what a printer was given
    // cannot be taken back.
    virtual void setCancellable(bool on) = 0;
};

class ProgressSeam {
public:
    virtual ~ProgressSeam() = default;
    // The progress of a task that begins now, under `title`: the wait
    // cursor at once, and a dialog with its progress and Cancel once the
    // task has run a moment (a short one shows none), over the window the
    // dialogs belong to (Seams::dialogOwner). It ends when it goes.
    virtual std::unique_ptr<TaskProgress> begin(const QString& title) = 0;
};

namespace Seams {

MessageSeam& messages();
FileDialogSeam& fileDialog();
PrinterDialogSeam& printerDialog();
ProgressSeam& progress();

// Replaces a seam (nullptr restores the real dialogs). The caller keeps ownership.
void install(MessageSeam* seam);
void install(FileDialogSeam* seam);
void install(PrinterDialogSeam* seam);
void install(ProgressSeam* seam);

// The main window once it exists: the owner of the real dialogs when no
// other window is.
void setDialogParent(QWidget* parent);

// The window the dialogs shown now belong to, so that they open over it and
// it is in front again when they close: the one a DialogOwner names, else
// the active window, else the main window.
QWidget* dialogOwner();

// Names the owner of the dialogs shown while it lives (a report viewer, for
// its SAVE AS PDF and printer dialogs and their messages).
class DialogOwner {
public:
    explicit DialogOwner(QWidget* window);
    ~DialogOwner();
    DialogOwner(const DialogOwner&) = delete;
    DialogOwner& operator=(const DialogOwner&) = delete;
private:
    QPointer<QWidget> previous_;
};

} // namespace Seams

// Short forms used by every window; the title is the program's.
void MsgCritical(const QString& text);
void MsgInformation(const QString& text);
void MsgPlain(const QString& text);
// Yes/No with the critical icon, No the default.
bool MsgYesNoCritical(const QString& text);

// A scripted answerer for tests: records every message box and returns the
// queued Yes/No answers (No when the queue is empty), file names and printer
// choices; the owner of each file and printer dialog (Seams::dialogOwner) is
// recorded too. A task's progress is recorded and runs the events at each
// step, as the dialog does; it stops the task where `cancelProgress` says.
class ScriptedSeams : public MessageSeam, public FileDialogSeam, public PrinterDialogSeam, public ProgressSeam {
public:
    struct Shown {
        QString kind;     // "critical", "information", "plain", "yesno", "yesno-critical"
        QString text;
    };
    struct ProgressStep {
        QString title;
        QString text;
        qint64 done = 0;
        qint64 total = 0;
        bool cancellable = true;
    };
    ScriptedSeams();      // installs itself
    ~ScriptedSeams() override;   // restores the real dialogs

    void critical(const QString& text, const QString&) override { shown.append({QStringLiteral("critical"), text}); }
    void information(const QString& text, const QString&) override { shown.append({QStringLiteral("information"), text}); }
    void plain(const QString& text, const QString&) override { shown.append({QStringLiteral("plain"), text}); }
    bool yesNo(const QString& text, const QString&, bool criticalIcon = false) override;
    QString saveFileName(const QString&, const QString&, const QString&) override;
    bool choosePrinter(QPrinter& printer) override;
    std::unique_ptr<TaskProgress> begin(const QString& title) override;

    QStringList texts() const;            // every text shown, in order
    QString last() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void clear() { shown.clear(); }

    QList<Shown> shown;
    QList<QWidget*> dialogOwners;
    QList<bool> yesNoAnswers;
    QStringList fileNames;
    std::function<bool(QPrinter&)> printerAnswer;
    // The titles of the tasks whose progress began, the steps they told,
    // and the last of those steps.
    QStringList progressTitles;
    int progressSteps = 0;
    ProgressStep lastProgress;
    // Asked at each step a task tells: true stops the task there, as its
    // Cancel would (asked only while the task may be stopped).
    std::function<bool(const ProgressStep&)> cancelProgress;
};
