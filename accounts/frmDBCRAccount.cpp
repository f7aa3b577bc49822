/*
 * Builds the DEBIT/CREDIT ACCOUNT window from twip constants and wires its three buttons. The
 * constructor creates the frames, the party code mask box and the buttons, sets the tab order, and
 * binds the mask routines and the click handlers. Form_Load then centres the outer frame, the
 * title and the buttons. ADD and DELETE both go through codeComplete before asking DebitCreditList
 * to change the list. DELETE empties the code box after either result, while ADD empties it only
 * after a successful add.
 */
#include "accounts/frmDBCRAccount.h"

#include "accounts/ChartOfAccounts.h"
#include "accounts/DebitCreditList.h"
#include "core/forms/Chrome.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/FormKit.h"
#include "core/forms/MaskBox.h"
#include "core/forms/Seams.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace frmDBCRAccountLocal {

// The design, in twips.
constexpr int OuterWidth = 6000;
constexpr int Margin = 120;
// 6000 - 2 * 120 = 5760 twips, so the inner frames leave one margin on each side of the outer
// frame.
constexpr int InnerWidth = OuterWidth - 2 * Margin;
constexpr int TitleFrameHeight = 810;
constexpr int RowTop = 1380;
constexpr int BoxHeight = 330;
constexpr int ButtonFrameTop = 2130;
constexpr int ButtonFrameHeight = 780;
// 2130 + 780 + 120 = 3030 twips, which leaves one margin under the button frame.
constexpr int OuterHeight = ButtonFrameTop + ButtonFrameHeight + Margin;
constexpr int ButtonWidth = 1350;
constexpr int ButtonHeight = 495;
// The three buttons as designed: side by side in the middle of their frame,
// each 8 twips (half a pixel) over the edge of the one before.
constexpr int ButtonGap = -8;

} // namespace frmDBCRAccountLocal

frmDBCRAccount::frmDBCRAccount()
{
    using namespace frmDBCRAccountLocal;
    setObjectName(QStringLiteral("frmDBCRAccount"));
    setWindowTitle(DBCRAccountText::Caption);
    ShortCaption = DBCRAccountText::ShortCaption;

    frOuterDBCR = MakeFrame(this, QStringLiteral("frOuterDBCR"));
    Twips::setGeometry(frOuterDBCR, 0, 0, OuterWidth, OuterHeight);
    frDBCR = MakeFrame(frOuterDBCR, QStringLiteral("frDBCR"));
    Twips::setGeometry(frDBCR, Margin, Margin, InnerWidth, TitleFrameHeight);
    lblDBCR = MakeTitle(frDBCR, QStringLiteral("lblDBCR"), DBCRAccountText::Title);

    lblPartyCode = MakeFieldLabel(frOuterDBCR, QStringLiteral("PARTY CODE:"));
    lblPartyCode->setObjectName(QStringLiteral("lblPartyCode"));
    Twips::setGeometry(lblPartyCode, 600, RowTop, 1800, BoxHeight);
    mskPartyCode = MakeMask(frOuterDBCR, QStringLiteral("mskPartyCode"), MaskBox::CodeMask);
    Twips::setGeometry(mskPartyCode, 2520, RowTop, 1500, BoxHeight);

    frButton = MakeFrame(frOuterDBCR, QStringLiteral("frButton"));
    Twips::setGeometry(frButton, Margin, ButtonFrameTop, InnerWidth, ButtonFrameHeight);
    cmdDBCRAccountAdd = MakePictureButton(frButton, QStringLiteral("cmdDBCRAccountAdd"), QStringLiteral("ADD"));
    cmdDBCRDelete = MakePictureButton(frButton, QStringLiteral("cmdDBCRDelete"), QStringLiteral("DELETE"));
    cmdDBCRCancel = MakePictureButton(frButton, QStringLiteral("cmdDBCRCancel"), QStringLiteral("CANCEL"));
    for (QPushButton* b : {cmdDBCRAccountAdd, cmdDBCRDelete, cmdDBCRCancel})
        Twips::setGeometry(b, 0, (ButtonFrameHeight - ButtonHeight) / 2, ButtonWidth, ButtonHeight);

    setTabOrder(mskPartyCode, cmdDBCRAccountAdd);
    setTabOrder(cmdDBCRAccountAdd, cmdDBCRDelete);
    setTabOrder(cmdDBCRDelete, cmdDBCRCancel);

    // The close and minimize images are raised so that they stay above the frames created here.
    imgCancel->raise();
    imgMinimize->raise();

    Bind::mask(mskPartyCode);
    Events::of(cmdDBCRAccountAdd)->Click = [this] { cmdDBCRAccountAdd_Click(); };
    Events::of(cmdDBCRDelete)->Click = [this] { cmdDBCRDelete_Click(); };
    Events::of(cmdDBCRCancel)->Click = [this] { cmdDBCRCancel_Click(); };
}

void frmDBCRAccount::Form_Load()
{
    CenterFrame(this, frOuterDBCR);
    SetTitleLabel(lblDBCR, frDBCR);
    // With the negative gap of -8, each button overlaps the previous one by 8 twips.
    CentreButtons(frButton, cmdDBCRAccountAdd, cmdDBCRDelete, cmdDBCRCancel, frmDBCRAccountLocal::ButtonGap);
}

bool frmDBCRAccount::codeComplete()
{
    // Accounts::IsCompleteCode alone decides whether the code is complete; on failure the message
    // is shown and the focus returns to the box.
    if (Accounts::IsCompleteCode(mskPartyCode->Text()))
        return true;
    MsgCritical(DBCRAccountText::CodeMissing);
    mskPartyCode->setFocus();
    return false;
}

void frmDBCRAccount::cmdDBCRAccountAdd_Click()
{
    if (!codeComplete())
        return;
    // A false result from AddCode is reported as a duplicate code, and the box keeps the code so
    // it can be corrected.
    if (!DebitCreditList::AddCode(mskPartyCode->Text())) {
        MsgCritical(DBCRAccountText::CodeExists);
        mskPartyCode->setFocus();
        return;
    }
    MsgInformation(DBCRAccountText::Added);
    // The box is emptied only after a successful add.
    mskPartyCode->clearMask();
    mskPartyCode->setFocus();
}

void frmDBCRAccount::cmdDBCRDelete_Click()
{
    if (!codeComplete())
        return;
    // The result of DeleteCode chooses between the deleted message and the not-listed message.
    if (DebitCreditList::DeleteCode(mskPartyCode->Text()))
        MsgInformation(DBCRAccountText::Deleted);
    else
        MsgCritical(DBCRAccountText::NotListed);
    // Unlike ADD, the box is emptied whichever message was shown.
    mskPartyCode->clearMask();
    mskPartyCode->setFocus();
}

void frmDBCRAccount::cmdDBCRCancel_Click()
{
    // The window is unloaded rather than hidden, so its boxes do not keep their texts.
    Unload();
}

void OpenDBCRAccount()
{
    frmDBCRAccount::instance()->Show();
}
