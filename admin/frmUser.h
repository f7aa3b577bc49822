#pragma once
// The user-accounts window: NEW USER and UPDATE USER share the new-user
// panel, CHANGE PASSWORD has a panel of its own at the same place. Exactly
// one panel shows at a time. The cancel buttons hide the window (it keeps
// what was typed); the close image unloads it.

#include "admin/UserAccounts.h"
#include "core/forms/TaskWindow.h"

#include <QString>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmUser : public TaskWindowOf<frmUser> {
    Q_OBJECT
    friend TaskWindowOf<frmUser>;
    frmUser();

public:
    // The new-user panel (NEW USER and UPDATE USER).
    QFrame* FrameNewUser;
    QFrame* frNewUser;
    QLabel* lblNewUser;
    QLabel* lblUserName;
    QLineEdit* txtNewUser;
    QLabel* lblPassword;
    QLineEdit* txtPassword;
    QRadioButton* optCommonUser;
    QRadioButton* optAdministrator;
    QFrame* frButton;
    QPushButton* cmdNewUser;
    QPushButton* cmdUpdateUser;
    QPushButton* cmdCancel1;

    // The change-password panel.
    QFrame* FrameChangePassword;
    QFrame* frChangePassword;
    QLabel* lblChangePassword;
    QLabel* lblChangeUserName;
    QLineEdit* txtUserName;
    QLabel* lblOldPassword;
    QLineEdit* txtOldPassword;
    QLabel* lblNewPassword;
    QLineEdit* txtNewPassword;
    QLabel* lblConfirmPassword;
    QLineEdit* txtConfirmPassword;
    QFrame* frButton1;
    QPushButton* cmdChangePassword;
    QPushButton* cmdCancel;

    void Form_Load() override;

    void cmdNewUser_Click();
    void cmdUpdateUser_Click();
    void cmdChangePassword_Click();
    void cmdCancel_Click();
    void cmdCancel1_Click();

    // The UPDATE USER presets, for the identification window once the
    // administrator is accepted: the new-user panel in UPDATE USER mode,
    // shown modeless and in front, the focus in the user-name box.
    static void PresetUpdateUser();

private:
    // UPDATE USER loads the user named in txtNewUser as the name box is
    // left: the type as stored then is the one the update may replace.
    void loadUpdateUser();
    std::optional<QString> loadedUser_;   // the name as loaded, trimmed
    std::optional<QString> loadedType_;   // its type then; nothing: no such user
    // The type the options choose.
    QString chosenType() const;
    // The common failure of the password change: its message, the focus,
    // then the name and old-password boxes emptied.
    void passwordChangeFailed(QLineEdit* focus);
};

// CREATE NEW USER and CHANGE PASSWORD: the presets, then the window shown
// modeless and in front.
void OpenNewUser();
void OpenChangePassword();
