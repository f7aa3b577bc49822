/*
 * Runs one window with two panels of the same size at the same place. The first panel creates
 * users and, with UPDATE showing in place of SAVE, changes a user's type. The second panel changes
 * a password. OpenNewUser, PresetUpdateUser and OpenChangePassword choose the panel, the button
 * and the enabled boxes, then show the window. The handlers pass the boxes to UserAccounts and
 * turn each result into a message and a focus. In update mode, loadedUser_ and loadedType_
 * remember the name whose stored type was last read, and that type goes to ChangeUserType with the
 * chosen one so a type changed meanwhile comes back as ChangedElsewhere.
 */
#include "admin/frmUser.h"

#include "admin/UserAccounts.h"
#include "admin/frmUserRights.h"
#include "core/data/DbConnection.h"
#include "core/data/Users.h"
#include "core/forms/Chrome.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/FormKit.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"

#include <QButtonGroup>
#include <QProxyStyle>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace frmUserLocal {

// The design, in twips. Both panels have one size and stand at one place.
constexpr int OuterWidth = 6600;
constexpr int Margin = 120;
constexpr int InnerWidth = OuterWidth - 2 * Margin;
constexpr int TitleFrameHeight = 810;
constexpr int FirstRowTop = 1260;
constexpr int RowStep = 480;
constexpr int BoxHeight = 330;
constexpr int LabelLeft = 300;
constexpr int LabelWidth = 2400;
constexpr int BoxLeft = 2820;
constexpr int BoxWidth = 3000;
// 1260 + 4 × 480 = 3180 twips. That is just under the fourth row, which starts at 2700 and ends at
// 3030. The outer height is then 3180 + 780 + 120 = 4080.
constexpr int ButtonFrameTop = FirstRowTop + 4 * RowStep;
constexpr int ButtonFrameHeight = 780;
constexpr int OuterHeight = ButtonFrameTop + ButtonFrameHeight + Margin;
constexpr int ButtonWidth = 1350;
constexpr int ButtonHeight = 390;

// The password boxes show "*" for each character, whatever the style's own
// mask character.
class AsteriskStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        // The hint's value is the character code of the mask, so returning '*' makes every
        // password box using this style echo asterisks.
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

int rowTop(int row)
{
    // Rows are 480 twips apart: row 0 sits at 1260 and row 3 at 2700.
    return FirstRowTop + row * RowStep;
}

QLineEdit* makeBox(QWidget* parent, const QString& name, int row, bool password)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    Twips::setGeometry(box, BoxLeft, rowTop(row), BoxWidth, BoxHeight);
    if (password) {
        auto* style = new AsteriskStyle();
        // setStyle does not take ownership of the style. Parenting it to the box deletes it
        // together with the box.
        style->setParent(box);
        box->setStyle(style);
        box->setEchoMode(QLineEdit::Password);
    }
    return box;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, int row)
{
    QLabel* l = MakeFieldLabel(parent, text);
    l->setObjectName(name);
    Twips::setGeometry(l, LabelLeft, rowTop(row), LabelWidth, BoxHeight);
    return l;
}

QFrame* makePanel(QWidget* parent, const QString& name, const QString& titleFrameName, QFrame*& titleFrame)
{
    QFrame* outer = MakeFrame(parent, name);
    Twips::setGeometry(outer, 0, 0, OuterWidth, OuterHeight);
    titleFrame = MakeFrame(outer, titleFrameName);
    Twips::setGeometry(titleFrame, Margin, Margin, InnerWidth, TitleFrameHeight);
    return outer;
}

QFrame* makeButtonFrame(QWidget* parent, const QString& name)
{
    QFrame* f = MakeFrame(parent, name);
    Twips::setGeometry(f, Margin, ButtonFrameTop, InnerWidth, ButtonFrameHeight);
    return f;
}

QPushButton* makeButton(QWidget* frame, const QString& name, const QString& face)
{
    QPushButton* b = MakePictureButton(frame, name, face);
    // Vertical centring: (780 - 390) / 2 = 195 twips. Horizontal placement is left to
    // CentreButtons in Form_Load.
    Twips::setGeometry(b, 0, (ButtonFrameHeight - ButtonHeight) / 2, ButtonWidth, ButtonHeight);
    return b;
}

// The user-name boxes take letters only (upper-cased); a blank and Enter are
// refused, so Enter does not move on.
void bindUserNameBox(QLineEdit* box)
{
    Events* ev = Events::of(box);
    ev->MaxLength = UserAccounts::UserNameMaxLength;
    ev->GotFocus = [box] { TextGotFocus(box); };
    ev->KeyPress = [](int& key) {
        // A blank is set to 0, the value these handlers use to swallow a key, before
        // UserNameKeyPress sees it. Every other key goes to UserNameKeyPress.
        if (key == KeySpace) {
            key = 0;
            return;
        }
        UserNameKeyPress(key);
    };
    ev->LostFocus = [box] { TextLostFocus(box); };
}

// The password boxes take every character as typed.
void bindPasswordBox(QLineEdit* box)
{
    Events* ev = Events::of(box);
    ev->MaxLength = UserAccounts::PasswordMaxLength;
    ev->GotFocus = [box] { TextGotFocus(box); };
    ev->LostFocus = [box] { TextLostFocus(box); };
}

} // namespace frmUserLocal

frmUser::frmUser()
{
    using namespace frmUserLocal;
    setObjectName(QStringLiteral("frmUser"));
    setWindowTitle(UserText::DesignCaption);
    ShortCaption = UserText::ShortCaption;

    // The new-user panel.
    FrameNewUser = makePanel(this, QStringLiteral("FrameNewUser"), QStringLiteral("frNewUser"), frNewUser);
    lblNewUser = MakeTitle(frNewUser, QStringLiteral("lblNewUser"), UserText::NewUser);
    lblUserName = makeLabel(FrameNewUser, QStringLiteral("lblUserName"), QStringLiteral("USER NAME:"), 0);
    txtNewUser = makeBox(FrameNewUser, QStringLiteral("txtNewUser"), 0, false);
    lblPassword = makeLabel(FrameNewUser, QStringLiteral("lblPassword"), QStringLiteral("PASSWORD:"), 1);
    txtPassword = makeBox(FrameNewUser, QStringLiteral("txtPassword"), 1, true);
    optCommonUser = new QRadioButton(QStringLiteral("COMMON USER"), FrameNewUser);
    optCommonUser->setObjectName(QStringLiteral("optCommonUser"));
    optAdministrator = new QRadioButton(QStringLiteral("ADMINISTRATOR"), FrameNewUser);
    optAdministrator->setObjectName(QStringLiteral("optAdministrator"));
    for (QRadioButton* o : {optCommonUser, optAdministrator})
        o->setStyleSheet(QStringLiteral("font-weight: bold;"));
    Twips::setGeometry(optCommonUser, BoxLeft, rowTop(2), BoxWidth, BoxHeight);
    // The administrator option sits RowStep / 4 = 120 twips above row 3, at 2580, which pulls it
    // closer to the common-user option at 2220.
    Twips::setGeometry(optAdministrator, BoxLeft, rowTop(3) - RowStep / 4, BoxWidth, BoxHeight);
    auto* types = new QButtonGroup(this);
    types->addButton(optCommonUser);
    types->addButton(optAdministrator);
    // Common user is the starting choice, so chosenType gives CommonUser until the administrator
    // option is picked.
    optCommonUser->setChecked(true);
    frButton = makeButtonFrame(FrameNewUser, QStringLiteral("frButton"));
    cmdNewUser = makeButton(frButton, QStringLiteral("cmdNewUser"), QStringLiteral("SAVE"));
    cmdUpdateUser = makeButton(frButton, QStringLiteral("cmdUpdateUser"), QStringLiteral("UPDATE"));
    cmdCancel1 = makeButton(frButton, QStringLiteral("cmdCancel1"), QStringLiteral("CANCEL"));

    // The change-password panel.
    FrameChangePassword = makePanel(this, QStringLiteral("FrameChangePassword"), QStringLiteral("frChangePassword"),
                                    frChangePassword);
    lblChangePassword = MakeTitle(frChangePassword, QStringLiteral("lblChangePassword"), UserText::PasswordTitle);
    lblChangeUserName = makeLabel(FrameChangePassword, QStringLiteral("lblChangeUserName"),
                                  QStringLiteral("USER NAME:"), 0);
    txtUserName = makeBox(FrameChangePassword, QStringLiteral("txtUserName"), 0, false);
    lblOldPassword = makeLabel(FrameChangePassword, QStringLiteral("lblOldPassword"), QStringLiteral("OLD PASSWORD:"), 1);
    txtOldPassword = makeBox(FrameChangePassword, QStringLiteral("txtOldPassword"), 1, true);
    lblNewPassword = makeLabel(FrameChangePassword, QStringLiteral("lblNewPassword"), QStringLiteral("NEW PASSWORD:"), 2);
    txtNewPassword = makeBox(FrameChangePassword, QStringLiteral("txtNewPassword"), 2, true);
    lblConfirmPassword = makeLabel(FrameChangePassword, QStringLiteral("lblConfirmPassword"),
                                   QStringLiteral("CONFIRM PASSWORD:"), 3);
    txtConfirmPassword = makeBox(FrameChangePassword, QStringLiteral("txtConfirmPassword"), 3, true);
    frButton1 = makeButtonFrame(FrameChangePassword, QStringLiteral("frButton1"));
    cmdChangePassword = makeButton(frButton1, QStringLiteral("cmdChangePassword"), QStringLiteral("CHANGE"));
    cmdCancel = makeButton(frButton1, QStringLiteral("cmdCancel"), QStringLiteral("CANCEL"));

    // There are two separate tab chains, one for each panel, since only one panel shows at a time.
    setTabOrder(txtNewUser, txtPassword);
    setTabOrder(txtPassword, optCommonUser);
    setTabOrder(optCommonUser, optAdministrator);
    setTabOrder(optAdministrator, cmdNewUser);
    setTabOrder(cmdNewUser, cmdUpdateUser);
    setTabOrder(cmdUpdateUser, cmdCancel1);
    setTabOrder(txtUserName, txtOldPassword);
    setTabOrder(txtOldPassword, txtNewPassword);
    setTabOrder(txtNewPassword, txtConfirmPassword);
    setTabOrder(txtConfirmPassword, cmdChangePassword);
    setTabOrder(cmdChangePassword, cmdCancel);

    imgCancel->raise();
    imgMinimize->raise();

    bindUserNameBox(txtNewUser);
    bindUserNameBox(txtUserName);
    // This replaces the LostFocus that bindUserNameBox set, which is why TextLostFocus is called
    // again here. Only in update mode, while UPDATE is visible, does leaving the box read the
    // stored type of the name.
    Events::of(txtNewUser)->LostFocus = [this] {
        TextLostFocus(txtNewUser);
        if (!cmdUpdateUser->isHidden())
            loadUpdateUser();
    };
    for (QLineEdit* box : {txtPassword, txtOldPassword, txtNewPassword, txtConfirmPassword})
        bindPasswordBox(box);
    Events::of(optAdministrator)->KeyPress = [](int& key) { EnterToTab(key); };
    // Enter on the common-user option is swallowed and moves to the administrator option. Enter on
    // the administrator option goes through EnterToTab instead.
    Events::of(optCommonUser)->KeyPress = [this](int& key) {
        if (key == KeyReturn) {
            key = 0;
            optAdministrator->setFocus();
        }
    };
    Events::of(cmdNewUser)->Click = [this] { cmdNewUser_Click(); };
    Events::of(cmdUpdateUser)->Click = [this] { cmdUpdateUser_Click(); };
    Events::of(cmdCancel1)->Click = [this] { cmdCancel1_Click(); };
    Events::of(cmdChangePassword)->Click = [this] { cmdChangePassword_Click(); };
    Events::of(cmdCancel)->Click = [this] { cmdCancel_Click(); };
}

void frmUser::Form_Load()
{
    CenterFrame(this, FrameChangePassword);
    SetTitleLabel(lblChangePassword, frChangePassword);
    CentreButtons(frButton1, cmdChangePassword, cmdCancel);
    CenterFrame(this, FrameNewUser);
    SetTitleLabel(lblNewUser, frNewUser);
    // SAVE and UPDATE share their place: one shows at a time.
    CentreButtons(frButton, cmdNewUser, cmdCancel1);
    CentreButtons(frButton, cmdUpdateUser, cmdCancel1);
}

QString frmUser::chosenType() const
{
    // Any state other than the administrator option being checked counts as a common user.
    return optAdministrator->isChecked() ? UserAccounts::Administrator : UserAccounts::CommonUser;
}

void frmUser::cmdNewUser_Click()
{
    // Only an administrator creates users: a common user could otherwise
    // make himself an administrator's account.
    if (rt().CurrentUserType != UserAccounts::Administrator) {
        MsgCritical(UserText::AdministratorsOnly);
        return;
    }
    using UserAccounts::NewUserResult;
    NewUserResult result;
    try {
        // A database error shows its message and leaves every box as it was.
        result = UserAccounts::CreateUser(txtNewUser->text(), txtPassword->text(), chosenType());
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return;
    }
    // After a successful save the boxes keep their contents.
    if (result == NewUserResult::Created) {
        MsgInformation(UserText::Created);
        return;
    }
    MsgCritical(UserAccounts::NewUserText(result));
    // The failed result decides the focus. A missing password goes to the password box; an
    // unusable password is also cleared first. A wrong type goes to whichever option is checked.
    // Every other result, such as a missing or taken name, goes to the name box.
    QWidget* focus = txtNewUser;   // the name missing or taken
    if (result == NewUserResult::PasswordUnusable)
        txtPassword->clear();
    if (result == NewUserResult::PasswordMissing || result == NewUserResult::PasswordUnusable)
        focus = txtPassword;
    else if (result == NewUserResult::WrongType)
        focus = optAdministrator->isChecked() ? optAdministrator : optCommonUser;
    focus->setFocus();
}

void frmUser::loadUpdateUser()
{
    // The remembered name is dropped first, so a failed read leaves nothing loaded and the next
    // UPDATE reads the type again.
    loadedUser_.reset();
    // The name is trimmed, so "SMITH" and " SMITH " load the same row.
    const QString user = txtNewUser->text().trimmed();
    try {
        loadedType_ = UserAccounts::StoredUserType(user);
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return;
    }
    loadedUser_ = user;
}

void frmUser::cmdUpdateUser_Click()
{
    const QString user = txtNewUser->text().trimmed();
    // The rights name first takes the raw box text. Only an update that succeeds replaces it with
    // the stored name.
    rt().RightsUserName = txtNewUser->text();
    UserAccounts::TypeChange change;
    try {
        // A name the box was not left with (one the program set) is loaded now.
        if (loadedUser_ != user) {
            loadedType_ = UserAccounts::StoredUserType(user);
            loadedUser_ = user;
        }
        // ChangeUserType gets the chosen type together with the type last read for this name, and
        // answers with a result and the name as stored.
        change = UserAccounts::ChangeUserType(user, chosenType(), loadedType_);
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return;
    }
    switch (change.result) {
    case UserAccounts::TypeChangeResult::ChangedElsewhere:
        // Forgetting the loaded name makes the next UPDATE read the current stored type before it
        // tries again.
        loadedUser_.reset();
        MsgCritical(UserText::ChangedElsewhere);
        txtNewUser->clear();
        txtNewUser->setFocus();
        return;
    case UserAccounts::TypeChangeResult::NoSuchUser:
        MsgCritical(UserText::InvalidUser);
        txtNewUser->clear();
        txtNewUser->setFocus();
        return;
    case UserAccounts::TypeChangeResult::LastAdministrator:
        MsgCritical(UserText::LastAdministrator);
        // The name stays in the box; only the focus returns to it, so another type can be picked
        // for the same user.
        txtNewUser->setFocus();
        return;
    case UserAccounts::TypeChangeResult::Updated:
        // The remembered type now follows the change, so a second UPDATE for the same name
        // compares against the type just stored.
        loadedType_ = chosenType();
        break;
    }
    MsgInformation(UserText::Updated);
    // The rights are filed under the name as stored, the one the log-on finds.
    rt().RightsUserName = change.storedName;
    OpenUserRights(change.storedName);
    txtNewUser->clear();
}

void frmUser::passwordChangeFailed(QLineEdit* focus)
{
    // The focus goes to the box at fault before the name and old password are cleared. The new and
    // confirm boxes keep what was typed.
    MsgCritical(UserText::Incorrect);
    focus->setFocus();
    txtUserName->clear();
    txtOldPassword->clear();
}

void frmUser::cmdChangePassword_Click()
{
    // The name is trimmed, while both passwords are compared and stored exactly as typed.
    const QString user = txtUserName->text().trimmed();
    const QString newPassword = txtNewPassword->text();
    if (user.isEmpty()) {
        MsgCritical(UserText::UserNameMissing);
        txtUserName->setFocus();
        return;
    }
    // An empty password would leave the user's lock open, whoever sets it.
    if (newPassword.isEmpty()) {
        MsgCritical(UserText::PasswordMissing);
        txtNewPassword->setFocus();
        return;
    }
    if (newPassword != txtConfirmPassword->text()) {
        MsgCritical(UserText::NoMatch);
        txtNewPassword->clear();
        txtConfirmPassword->clear();
        txtNewPassword->setFocus();
        return;
    }
    const QString type = rt().CurrentUserType;
    using UserAccounts::PasswordResult;
    PasswordResult result;
    try {
        // An administrator may set any user's password without the old one. A common user may set
        // only his own, and only after the old password verifies.
        if (type == UserAccounts::Administrator) {
            result = UserAccounts::SetPassword(user, newPassword);
            if (result == PasswordResult::NoSuchUser)
                return passwordChangeFailed(txtUserName);
        } else if (type == UserAccounts::CommonUser) {
            // The trimmed name must equal the logged-on name exactly, including case.
            if (user != rt().CurrentUserName)
                return passwordChangeFailed(txtUserName);
            if (!Users::verify(user, txtOldPassword->text()))
                return passwordChangeFailed(txtOldPassword);
            // The row may have gone since the check: nothing changed then.
            result = UserAccounts::SetPassword(user, newPassword);
            if (result == PasswordResult::NoSuchUser)
                return passwordChangeFailed(txtOldPassword);
        } else {
            // A current type that is neither administrator nor common user ends here with no
            // message and nothing changed.
            return;
        }
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return;
    }
    if (result != PasswordResult::Changed) {
        // Any result other than Changed that reaches this point shows the unusable-password text
        // only for PasswordUnusable, and the missing-password text for everything else.
        MsgCritical(result == PasswordResult::PasswordUnusable ? UserText::PasswordUnusable
                                                               : UserText::PasswordMissing);
        txtNewPassword->clear();
        txtConfirmPassword->clear();
        txtNewPassword->setFocus();
        return;
    }
    MsgInformation(UserText::Changed);
    for (QLineEdit* box : {txtUserName, txtOldPassword, txtNewPassword, txtConfirmPassword})
        box->clear();
}

void frmUser::cmdCancel_Click()
{
    // Both CANCEL buttons hide the window rather than unload it, so typed values are still there
    // when it is shown again.
    Hide();
}

void frmUser::cmdCancel1_Click()
{
    Hide();
}

void frmUser::PresetUpdateUser()
{
    frmUser* w = instance();
    w->FrameChangePassword->hide();
    w->cmdNewUser->hide();
    w->cmdUpdateUser->show();
    w->FrameNewUser->show();
    w->lblNewUser->setText(UserText::UpdateUser);
    w->setWindowTitle(UserText::UpdateUser);
    // The password box is disabled because UPDATE changes only the user's type.
    w->lblPassword->setEnabled(false);
    w->txtPassword->setEnabled(false);
    // The loaded name is forgotten, so a name left in the box from before is read again when
    // UPDATE is pressed.
    w->loadedUser_.reset();
    w->Show();
    w->txtNewUser->setFocus();
}

void OpenNewUser()
{
    frmUser* w = frmUser::instance();
    w->FrameChangePassword->hide();
    w->cmdNewUser->show();
    // With UPDATE hidden, leaving the name box no longer reads a stored type.
    w->cmdUpdateUser->hide();
    w->FrameNewUser->show();
    w->lblNewUser->setText(UserText::NewUser);
    w->setWindowTitle(UserText::NewUser);
    w->lblPassword->setEnabled(true);
    w->txtPassword->setEnabled(true);
    w->Show();
}

void OpenChangePassword()
{
    frmUser* w = frmUser::instance();
    w->FrameNewUser->hide();
    w->FrameChangePassword->show();
    w->setWindowTitle(UserText::ChangePassword);
    const QString type = rt().CurrentUserType;
    // For any other current type, the old-password box keeps whatever enabled state it had before.
    if (type == UserAccounts::Administrator || type == UserAccounts::CommonUser) {
        const bool oldNeeded = type == UserAccounts::CommonUser;
        w->lblOldPassword->setEnabled(oldNeeded);
        w->txtOldPassword->setEnabled(oldNeeded);
    }
    w->Show();
}
