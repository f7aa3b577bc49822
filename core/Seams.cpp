/*
 * Sends every message box, save-file dialog and print dialog through swappable seam objects. The
 * real seams show Qt dialogs over the widget given to setDialogParent. install swaps in another
 * seam, and a null pointer puts the real one back. ScriptedSeams installs itself for its lifetime,
 * answering yes/no questions, file names and printer choices from what a test queued. The Msg
 * helpers give every box the program's title.
 */
#include "core/Seams.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

namespace {

const QString kTitle = QStringLiteral("Korvant");

QPointer<QWidget>& dialogParent()
{
    // A QPointer clears itself when its widget is destroyed, so later dialogs open without a
    // parent instead of over a deleted widget.
    static QPointer<QWidget> p;
    return p;
}

class RealMessages : public MessageSeam {
public:
    void critical(const QString& text, const QString& title) override
    {
        QMessageBox::critical(dialogParent(), title, text);
    }
    void information(const QString& text, const QString& title) override
    {
        QMessageBox::information(dialogParent(), title, text);
    }
    void plain(const QString& text, const QString& title) override
    {
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, dialogParent());
        box.exec();
    }
    bool yesNo(const QString& text, const QString& title, bool criticalIcon) override
    {
        QMessageBox box(criticalIcon ? QMessageBox::Critical : QMessageBox::Question, title, text,
                        QMessageBox::Yes | QMessageBox::No, dialogParent());
        // With No as the default button, pressing Enter without thinking does not confirm.
        box.setDefaultButton(QMessageBox::No);
        // Anything but Yes counts as No, including closing the box by Escape or its close button.
        return box.exec() == QMessageBox::Yes;
    }
};

class RealFileDialog : public FileDialogSeam {
public:
    QString saveFileName(const QString& title, const QString& filter, const QString& suggested) override
    {
        // A cancelled dialog gives an empty string, which callers must take as no file chosen.
        return QFileDialog::getSaveFileName(dialogParent(), title, suggested, filter);
    }
};

class RealPrinterDialog : public PrinterDialogSeam {
public:
    bool choosePrinter(QPrinter& printer) override
    {
        QPrintDialog dlg(&printer, dialogParent());
        // On acceptance the dialog has already written the chosen settings into printer.
        return dlg.exec() == QDialog::Accepted;
    }
};

RealMessages realMessages;
RealFileDialog realFileDialog;
RealPrinterDialog realPrinterDialog;
// These never become null, because install substitutes the real seam for a null pointer.
MessageSeam* currentMessages = &realMessages;
FileDialogSeam* currentFileDialog = &realFileDialog;
PrinterDialogSeam* currentPrinterDialog = &realPrinterDialog;

} // namespace

namespace Seams {

MessageSeam& messages() { return *currentMessages; }
FileDialogSeam& fileDialog() { return *currentFileDialog; }
PrinterDialogSeam& printerDialog() { return *currentPrinterDialog; }

// Passing null restores the real dialogs, so messages() and its siblings always return a usable
// seam.
void install(MessageSeam* seam) { currentMessages = seam ? seam : &realMessages; }
void install(FileDialogSeam* seam) { currentFileDialog = seam ? seam : &realFileDialog; }
void install(PrinterDialogSeam* seam) { currentPrinterDialog = seam ? seam : &realPrinterDialog; }
void setDialogParent(QWidget* parent) { dialogParent() = parent; }

} // namespace Seams

void MsgCritical(const QString& text) { Seams::messages().critical(text, kTitle); }
void MsgInformation(const QString& text) { Seams::messages().information(text, kTitle); }
void MsgPlain(const QString& text) { Seams::messages().plain(text, kTitle); }
bool MsgYesNo(const QString& text) { return Seams::messages().yesNo(text, kTitle); }
bool MsgYesNoCritical(const QString& text) { return Seams::messages().yesNo(text, kTitle, true); }

ScriptedSeams::ScriptedSeams()
{
    // Each cast picks one install overload, since ScriptedSeams is all three seams at once.
    Seams::install(static_cast<MessageSeam*>(this));
    Seams::install(static_cast<FileDialogSeam*>(this));
    Seams::install(static_cast<PrinterDialogSeam*>(this));
}

ScriptedSeams::~ScriptedSeams()
{
    // This puts back the real seams unconditionally, replacing any seam installed after this one.
    Seams::install(static_cast<MessageSeam*>(nullptr));
    Seams::install(static_cast<FileDialogSeam*>(nullptr));
    Seams::install(static_cast<PrinterDialogSeam*>(nullptr));
}

bool ScriptedSeams::yesNo(const QString& text, const QString&, bool criticalIcon)
{
    shown.append({criticalIcon ? QStringLiteral("yesno-critical") : QStringLiteral("yesno"), text});
    // Answers are used in queue order and No follows once they run out: with {true}, the first
    // question gets Yes and every later one No.
    return yesNoAnswers.isEmpty() ? false : yesNoAnswers.takeFirst();
}

QString ScriptedSeams::saveFileName(const QString&, const QString&, const QString&)
{
    // With none queued it returns an empty string, as a cancelled dialog does.
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

bool ScriptedSeams::choosePrinter(QPrinter& printer)
{
    // Without a callback the print dialog counts as cancelled.
    return printerAnswer ? printerAnswer(printer) : false;
}

QStringList ScriptedSeams::texts() const
{
    QStringList out;
    for (const Shown& s : shown)
        out << s.text;
    return out;
}
