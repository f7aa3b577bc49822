#pragma once
// The identification window: the four risky items of the main window
// (MODIFY BALANCE, CLOSING DATE, END YEAR PROCESSING, UPDATE USER) ask the
// user's name and password again before their window opens. Each item shows
// its own OK button and its title and warning; the OK checks the name and
// password against tblLogon (UPDATE USER also wants an administrator), then
// unloads this window and prepares and shows the window of the item.

#include "core/forms/TaskWindow.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace IdentificationText {
inline const QString Caption = QStringLiteral("IDENTIFICATION");
inline const QString Invalid = QStringLiteral("Invalid user name or password");
inline const QString ModifyBalanceTitle = QStringLiteral("MODIFY BALANCE");
inline const QString ModifyBalanceWarning = QStringLiteral(
    "Modification of balance is a risk which may lost some data, so before modification enter user name and "
    "password to modify balance of Korvant Zerbano");
inline const QString ClosingDateTitle = QStringLiteral("CLOSING DATE");
inline const QString ClosingDateWarning = QStringLiteral(
    "End year closing is a process in which you define a date that you can not enter anything new but only view, "
    "so before defining date enter user name and password to define date of Korvant Zerbano");
inline const QString UpdateUserTitle = QStringLiteral("UPDATE USER");
inline const QString UpdateUserWarning = QStringLiteral(
    "Updation of user is a risk because some users may lost your important data, so before updation enter user "
    "name and password to update user of Korvant Zerbano");
} // namespace IdentificationText

class frmIdentification : public TaskWindowOf<frmIdentification> {
    Q_OBJECT
    friend TaskWindowOf<frmIdentification>;
    frmIdentification();

public:
    QFrame* frOuterRestore;
    QFrame* frRestore;
    QLabel* lblRestore;
    QLabel* lblWarning;
    QLabel* lblUserName;
    QLineEdit* txtUserName;
    QLabel* lblPassword;
    QLineEdit* txtPassword;
    QFrame* frButton;
    QPushButton* cmdBalanceOkay;
    QPushButton* cmdClosingOkay;
    QPushButton* cmdEndYearProcessing;
    QPushButton* cmdUpdateUserOkay;
    QPushButton* cmdCancel;

    void Form_Load() override;

    void cmdBalanceOkay_Click();
    void cmdClosingOkay_Click();
    void cmdEndYearProcessing_Click();
    void cmdUpdateUserOkay_Click();
    void cmdCancel_Click();

    // Checks the boxes against tblLogon: the name as typed (trimmed for
    // UPDATE USER, which also wants an administrator) and the password
    // exactly as typed. A refusal shows its message, empties both boxes and
    // puts the focus in the name box.
    bool CheckUser(bool administrator);
};

// The items' openers: the item's OK button alone, its title and warning,
// the window shown and in front. What was typed stays.
enum class RiskyItem { ModifyBalance, ClosingDate, EndYearProcessing, UpdateUser };
void OpenIdentification(RiskyItem item);
