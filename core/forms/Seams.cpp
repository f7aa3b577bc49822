#include "core/forms/Seams.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

namespace {

const QString kTitle = QStringLiteral("Korvant");

QPointer<QWidget>& dialogParent()
{
    static QPointer<QWidget> p;
    return p;
}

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
    QPointer<QWidget> active = QApplication::activeWindow();
    QMessageBox box(icon, title, text, buttons, Seams::dialogOwner());
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    const int answer = box.exec();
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
        return showBox(criticalIcon ? QMessageBox::Critical : QMessageBox::Question, title, text,
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    }
};

class RealFileDialog : public FileDialogSeam {
public:
    QString saveFileName(const QString& title, const QString& filter, const QString& suggested) override
    {
        return QFileDialog::getSaveFileName(Seams::dialogOwner(), title, suggested, filter);
    }
};

class RealPrinterDialog : public PrinterDialogSeam {
public:
    bool choosePrinter(QPrinter& printer) override
    {
        QPrintDialog dlg(&printer, Seams::dialogOwner());
        return dlg.exec() == QDialog::Accepted;
    }
};

RealMessages realMessages;
RealFileDialog realFileDialog;
RealPrinterDialog realPrinterDialog;
MessageSeam* currentMessages = &realMessages;
FileDialogSeam* currentFileDialog = &realFileDialog;
PrinterDialogSeam* currentPrinterDialog = &realPrinterDialog;

} // namespace

namespace Seams {

MessageSeam& messages() { return *currentMessages; }
FileDialogSeam& fileDialog() { return *currentFileDialog; }
PrinterDialogSeam& printerDialog() { return *currentPrinterDialog; }

void install(MessageSeam* seam) { currentMessages = seam ? seam : &realMessages; }
void install(FileDialogSeam* seam) { currentFileDialog = seam ? seam : &realFileDialog; }
void install(PrinterDialogSeam* seam) { currentPrinterDialog = seam ? seam : &realPrinterDialog; }
void setDialogParent(QWidget* parent) { dialogParent() = parent; }

QWidget* dialogOwner()
{
    if (namedOwner() && namedOwner()->isVisible())
        return namedOwner();
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible())
        return active;
    return dialogParent();
}

DialogOwner::DialogOwner(QWidget* window) : previous_(namedOwner())
{
    namedOwner() = window ? window->window() : nullptr;
}

DialogOwner::~DialogOwner()
{
    namedOwner() = previous_;
}

} // namespace Seams

void MsgCritical(const QString& text) { Seams::messages().critical(text, kTitle); }
void MsgInformation(const QString& text) { Seams::messages().information(text, kTitle); }
void MsgPlain(const QString& text) { Seams::messages().plain(text, kTitle); }
bool MsgYesNoCritical(const QString& text) { return Seams::messages().yesNo(text, kTitle, true); }

ScriptedSeams::ScriptedSeams()
{
    Seams::install(static_cast<MessageSeam*>(this));
    Seams::install(static_cast<FileDialogSeam*>(this));
    Seams::install(static_cast<PrinterDialogSeam*>(this));
}

ScriptedSeams::~ScriptedSeams()
{
    Seams::install(static_cast<MessageSeam*>(nullptr));
    Seams::install(static_cast<FileDialogSeam*>(nullptr));
    Seams::install(static_cast<PrinterDialogSeam*>(nullptr));
}

bool ScriptedSeams::yesNo(const QString& text, const QString&, bool criticalIcon)
{
    shown.append({criticalIcon ? QStringLiteral("yesno-critical") : QStringLiteral("yesno"), text});
    return yesNoAnswers.isEmpty() ? false : yesNoAnswers.takeFirst();
}

QString ScriptedSeams::saveFileName(const QString&, const QString&, const QString&)
{
    dialogOwners << Seams::dialogOwner();
    return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
}

bool ScriptedSeams::choosePrinter(QPrinter& printer)
{
    dialogOwners << Seams::dialogOwner();
    return printerAnswer ? printerAnswer(printer) : false;
}

QStringList ScriptedSeams::texts() const
{
    QStringList out;
    for (const Shown& s : shown)
        out << s.text;
    return out;
}
