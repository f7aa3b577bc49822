/*
 * Builds the identification window that asks for a name and password again before one of four
 * guarded windows opens, and sends its OK on to that window. OpenIdentification chooses the item:
 * it makes only that item's OK button visible, sets the title and warning, and shows the window.
 * Each OK handler calls CheckUser first. Once the check passes, the handler reads what the next
 * window needs, unloads this window and opens the target window.
 */
#include "admin/frmIdentification.h"

#include "accounts/frmOpeningBalance.h"
#include "admin/frmClosingDate.h"
#include "admin/frmUser.h"
#include "core/data/DateRules.h"
#include "core/data/DbConnection.h"
#include "core/data/Users.h"
#include "core/forms/Chrome.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/FormKit.h"
#include "core/forms/Seams.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace frmIdentificationLocal {

// The design, in twips.
constexpr int OuterWidth = 6900;
constexpr int Margin = 120;
constexpr int InnerWidth = OuterWidth - 2 * Margin;
constexpr int TitleFrameHeight = 810;
constexpr int WarningTop = 1050;
constexpr int WarningHeight = 1140;
constexpr int NameTop = 2370;
constexpr int PasswordTop = 2880;
constexpr int LabelLeft = 240;
constexpr int LabelWidth = 1800;
constexpr int BoxLeft = 2160;
constexpr int BoxWidth = 4380;
constexpr int BoxHeight = 330;
constexpr int ButtonFrameTop = 3420;
constexpr int ButtonFrameHeight = 780;
// 3420 + 780 + 120 = 4320 twips, so the space below the button frame matches the margin above the
// title frame.
constexpr int OuterHeight = ButtonFrameTop + ButtonFrameHeight + Margin;
constexpr int ButtonWidth = 1350;
constexpr int ButtonHeight = 495;

const QString Administrator = QStringLiteral("ADMINISTRATOR");

QPushButton* button(QWidget* frame, const QString& name, const QString& face)
{
    QPushButton* b = MakePictureButton(frame, name, face);
    // The button is centred vertically: (780 - 495) / 2 = 142 twips after integer division. Its
    // left edge stays at 0 until Form_Load places it across the frame.
    Twips::setGeometry(b, 0, (ButtonFrameHeight - ButtonHeight) / 2, ButtonWidth, ButtonHeight);
    return b;
}

} // namespace frmIdentificationLocal

frmIdentification::frmIdentification()
{
    using namespace frmIdentificationLocal;
    setObjectName(QStringLiteral("frmIdentification"));
    setWindowTitle(IdentificationText::Caption);
    ShortCaption = IdentificationText::Caption;

    frOuterRestore = MakeFrame(this, QStringLiteral("frOuterRestore"));
    Twips::setGeometry(frOuterRestore, 0, 0, OuterWidth, OuterHeight);
    frRestore = MakeFrame(frOuterRestore, QStringLiteral("frRestore"));
    Twips::setGeometry(frRestore, Margin, Margin, InnerWidth, TitleFrameHeight);
    lblRestore = MakeTitle(frRestore, QStringLiteral("lblRestore"), QString());

    lblWarning = new QLabel(frOuterRestore);
    lblWarning->setObjectName(QStringLiteral("lblWarning"));
    lblWarning->setWordWrap(true);
    lblWarning->setAlignment(Qt::AlignCenter);
    Twips::setGeometry(lblWarning, LabelLeft, WarningTop, OuterWidth - 2 * LabelLeft, WarningHeight);

    lblUserName = MakeFieldLabel(frOuterRestore, QStringLiteral("USER NAME:"));
    lblUserName->setObjectName(QStringLiteral("lblUserName"));
    Twips::setGeometry(lblUserName, LabelLeft, NameTop, LabelWidth, BoxHeight);
    txtUserName = new QLineEdit(frOuterRestore);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    Events::of(txtUserName)->MaxLength = Users::LogOnNameMaxLength;
    Twips::setGeometry(txtUserName, BoxLeft, NameTop, BoxWidth, BoxHeight);
    lblPassword = MakeFieldLabel(frOuterRestore, QStringLiteral("PASSWORD:"));
    lblPassword->setObjectName(QStringLiteral("lblPassword"));
    Twips::setGeometry(lblPassword, LabelLeft, PasswordTop, LabelWidth, BoxHeight);
    txtPassword = new QLineEdit(frOuterRestore);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    Events::of(txtPassword)->MaxLength = Users::LogOnPasswordMaxLength;
    Twips::setGeometry(txtPassword, BoxLeft, PasswordTop, BoxWidth, BoxHeight);

    frButton = MakeFrame(frOuterRestore, QStringLiteral("frButton"));
    Twips::setGeometry(frButton, Margin, ButtonFrameTop, InnerWidth, ButtonFrameHeight);
    // The four OK buttons share one place; the item shows one of them.
    cmdBalanceOkay = button(frButton, QStringLiteral("cmdBalanceOkay"), QStringLiteral("OK"));
    cmdClosingOkay = button(frButton, QStringLiteral("cmdClosingOkay"), QStringLiteral("OK"));
    cmdEndYearProcessing = button(frButton, QStringLiteral("cmdEndYearProcessing"), QStringLiteral("OK"));
    cmdUpdateUserOkay = button(frButton, QStringLiteral("cmdUpdateUserOkay"), QStringLiteral("OK"));
    cmdCancel = button(frButton, QStringLiteral("cmdCancel"), QStringLiteral("CANCEL"));

    setTabOrder(txtUserName, txtPassword);
    for (QPushButton* ok : {cmdBalanceOkay, cmdClosingOkay, cmdEndYearProcessing, cmdUpdateUserOkay}) {
        setTabOrder(txtPassword, ok);
        setTabOrder(ok, cmdCancel);
    }
    // The outer frame is a later child of the window and so is stacked above these images; raising
    // them keeps the close and minimise images visible and clickable.
    imgCancel->raise();
    imgMinimize->raise();

    Bind::freeText(txtUserName);
    Events* ev = Events::of(txtPassword);
    ev->GotFocus = [this] { TextGotFocus(txtPassword); };
    ev->LostFocus = [this] { TextLostFocus(txtPassword); };
    Events::of(cmdBalanceOkay)->Click = [this] { cmdBalanceOkay_Click(); };
    Events::of(cmdClosingOkay)->Click = [this] { cmdClosingOkay_Click(); };
    Events::of(cmdEndYearProcessing)->Click = [this] { cmdEndYearProcessing_Click(); };
    Events::of(cmdUpdateUserOkay)->Click = [this] { cmdUpdateUserOkay_Click(); };
    Events::of(cmdCancel)->Click = [this] { cmdCancel_Click(); };
}

void frmIdentification::Form_Load()
{
    CenterFrame(this, frOuterRestore);
    SetTitleLabel(lblRestore, frRestore);
    // Each call pairs one OK with CANCEL, so CANCEL is placed the same way for every OK and the
    // four OKs land on one spot. Visibility, set by OpenIdentification, then decides which one is
    // seen.
    for (QPushButton* ok : {cmdBalanceOkay, cmdClosingOkay, cmdEndYearProcessing, cmdUpdateUserOkay})
        CentreButtons(frButton, ok, cmdCancel);
}

bool frmIdentification::CheckUser(bool administrator)
{
    const QString name = administrator ? txtUserName->text().trimmed() : txtUserName->text();
    const std::optional<QString> type = Users::verify(name, txtPassword->text());
    // verify yields the stored type of a matching user, or nothing. For the three ordinary items
    // any type passes. For UPDATE USER the type must equal "ADMINISTRATOR" exactly, since QString
    // comparison is case-sensitive.
    if (type && (!administrator || *type == frmIdentificationLocal::Administrator))
        return true;
    MsgCritical(IdentificationText::Invalid);
    txtUserName->clear();
    txtPassword->clear();
    txtUserName->setFocus();
    return false;
}

void frmIdentification::cmdBalanceOkay_Click()
{
    if (!CheckUser(false))
        return;
    Unload();
    ShowModifyBalance();
}

void frmIdentification::cmdClosingOkay_Click()
{
    if (!CheckUser(false))
        return;
    // The stored closing date is taken here and handed to the closing-date window, which puts it
    // in its date box, or leaves the box empty when no date is stored.
    const QDate closing = StoredClosingDate();
    Unload();
    ShowClosingDateMode(closing);
}

void frmIdentification::cmdEndYearProcessing_Click()
{
    if (!CheckUser(false))
        return;
    // End-year mode gets the same stored closing date, shown in the same date box as in
    // closing-date mode.
    const QDate closing = StoredClosingDate();
    Unload();
    ShowEndYearMode(closing);
}

void frmIdentification::cmdUpdateUserOkay_Click()
{
    if (!CheckUser(true))
        return;
    Unload();
    // The user window opens in its update mode with the name box focused. That window enforces its
    // own rules when UPDATE is pressed.
    frmUser::PresetUpdateUser();
}

void frmIdentification::cmdCancel_Click()
{
    Unload();
}

void OpenIdentification(RiskyItem item)
{
    frmIdentification* w = frmIdentification::instance();
    // The item matches exactly one enumerator, so exactly one of the four OK buttons is visible
    // and only its handler can run.
    w->cmdBalanceOkay->setVisible(item == RiskyItem::ModifyBalance);
    w->cmdClosingOkay->setVisible(item == RiskyItem::ClosingDate);
    w->cmdEndYearProcessing->setVisible(item == RiskyItem::EndYearProcessing);
    w->cmdUpdateUserOkay->setVisible(item == RiskyItem::UpdateUser);
    switch (item) {
    case RiskyItem::ModifyBalance:
        w->lblRestore->setText(IdentificationText::ModifyBalanceTitle);
        w->lblWarning->setText(IdentificationText::ModifyBalanceWarning);
        break;
    // Closing date and end-year processing share the title and warning. They differ only in the OK
    // button shown, and so in the mode the closing-date window opens in.
    case RiskyItem::ClosingDate:
    case RiskyItem::EndYearProcessing:
        w->lblRestore->setText(IdentificationText::ClosingDateTitle);
        w->lblWarning->setText(IdentificationText::ClosingDateWarning);
        break;
    case RiskyItem::UpdateUser:
        w->lblRestore->setText(IdentificationText::UpdateUserTitle);
        w->lblWarning->setText(IdentificationText::UpdateUserWarning);
        break;
    }
    w->Show();
}
