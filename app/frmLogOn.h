#pragma once
// The log-on window: user name and password, checked against tblLogon. A
// successful log-on unloads the window, shows the main window and applies
// the user's menu rights.

#include <QPointer>
#include "core/forms/SingleWindow.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmLogOn : public QWidget, public SingleWindow<frmLogOn> {
    Q_OBJECT
public:
    static inline const QString InvalidText = QStringLiteral("Invalid user name or password");


    // Shows the window modal to the whole program, with the focus in the user name.
    void ShowModal();

    QLineEdit* txtUserName;
    QLineEdit* txtPassword;
    QCheckBox* chkPrivacy;
    QPushButton* cmdLogOn;
    QPushButton* cmdExit;

    // Checks the user and, when accepted, hands over to the main window.
    void LogOn();
    void txtPassword_KeyPress(int& keyAscii);
    void chkPrivacy_Click();
    void cmdExit_Click();

protected:
    void paintEvent(class QPaintEvent* e) override;
    void closeEvent(class QCloseEvent* e) override;

private:
    frmLogOn();
    void buildControls();
    void bindFieldRoutines();
    friend SingleWindow<frmLogOn>;
};
