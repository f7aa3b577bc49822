/*
 * Prints an account's ledger from one window holding two panels of the same size at the same
 * place, with only one shown at a time: the standard ledger of an account, or its ledger narrowed
 * by voucher type and description. The Open functions choose the panel by hiding both and then
 * showing one. In each panel, leaving the code box fills the name box and leaving the name box
 * fills the code box. PRINT first runs its Check on both dates, then its Click, which needs a
 * filled and known code. The Click stores the dates in the run state as the report's range and
 * shows the report; CANCEL unloads the window.
 */
#include "accounts/frmPartySearch.h"

#include "accounts/LedgerReports.h"
#include "core/data/Clock.h"
#include "core/forms/Chrome.h"
#include "core/forms/DateChecks.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/FormKit.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/viewer/ShowReport.h"
#include "vouchers/VoucherReports.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace frmPartySearchLocal {

// The design, in twips. Both panels are the same size and stand at the same place.
constexpr int OuterWidth = 6900;
constexpr int OuterHeight = 5520;
constexpr int Margin = 120;
// The title and button frames leave a margin on both sides: 6900 - 2 * 120 = 6660 twips wide.
constexpr int InnerWidth = OuterWidth - 2 * Margin;
constexpr int TitleFrameHeight = 810;
constexpr int FirstRowTop = 1170;
constexpr int RowStep = 480;
constexpr int LabelLeft = 300;
constexpr int LabelWidth = 1800;
constexpr int BoxLeft = 2220;
constexpr int BoxHeight = 330;
constexpr int DateWidth = 1350;
constexpr int CodeWidth = 1200;
constexpr int NameWidth = 4200;
constexpr int ButtonFrameHeight = 780;
// The button frame ends one margin above the panel's bottom: 5520 - 780 - 120 = 4620, below the
// last row of boxes.
constexpr int ButtonFrameTop = OuterHeight - ButtonFrameHeight - Margin;
constexpr int ButtonWidth = 1350;
constexpr int ButtonHeight = 495;

// Row 0 starts at 1170 and each row is 480 lower. Row 5, the voucher panel's description, starts
// at 1170 + 5 * 480 = 3570 and ends at 3900, above the button frame at 4620.
int rowTop(int row)
{
    return FirstRowTop + row * RowStep;
}

// A field label and the box beside it on a row of a panel.
QLabel* rowLabel(QWidget* parent, const QString& text, int row)
{
    QLabel* l = MakeFieldLabel(parent, text);
    Twips::setGeometry(l, LabelLeft, rowTop(row), LabelWidth, BoxHeight);
    return l;
}

// The width is chosen by the caller: 1350 for dates and 1200 for codes, both from the box column
// at 2220.
MaskBox* rowMask(QWidget* parent, const QString& name, const char* mask, int row, int width)
{
    MaskBox* m = MakeMask(parent, name, mask);
    Twips::setGeometry(m, BoxLeft, rowTop(row), width, BoxHeight);
    return m;
}

// Every combo is made 4200 wide and shows up to 16 items when dropped; only the editable ones take
// typed text.
QComboBox* rowCombo(QWidget* parent, const QString& name, bool editable, int row)
{
    QComboBox* c = MakeCombo(parent, name, editable);
    c->setMaxVisibleItems(16);
    Twips::setGeometry(c, BoxLeft, rowTop(row), NameWidth, BoxHeight);
    return c;
}

// A date box: highlight, Enter to the next field, normal colours on leaving.
void bindDate(MaskBox* box)
{
    Bind::mask(box);
}

} // namespace frmPartySearchLocal

frmPartySearch::frmPartySearch()
{
    using namespace frmPartySearchLocal;
    setObjectName(QStringLiteral("frmPartySearch"));
    setWindowTitle(LedgerText::WindowCaption);
    ShortCaption = LedgerText::ShortCaption;

    // The frame of the ledger of an account.
    frOuterParty1 = MakeFrame(this, QStringLiteral("frOuterParty1"));
    // Both outer frames are set at 0,0 with one size. Form_Load centres each one the same way, so
    // they cover each other.
    Twips::setGeometry(frOuterParty1, 0, 0, OuterWidth, OuterHeight);
    frPartyBalance1 = MakeFrame(frOuterParty1, QStringLiteral("frPartyBalance1"));
    Twips::setGeometry(frPartyBalance1, Margin, Margin, InnerWidth, TitleFrameHeight);
    lblTitle1 = MakeTitle(frPartyBalance1, QStringLiteral("lblTitle1"), LedgerText::LedgerTitle);

    rowLabel(frOuterParty1, QStringLiteral("DATE FROM:"), 0);
    mskDateFrom1 = rowMask(frOuterParty1, QStringLiteral("mskDateFrom1"), MaskBox::DateMask, 0, DateWidth);
    rowLabel(frOuterParty1, QStringLiteral("DATE TO:"), 1);
    mskDateTo1 = rowMask(frOuterParty1, QStringLiteral("mskDateTo1"), MaskBox::DateMask, 1, DateWidth);
    rowLabel(frOuterParty1, QStringLiteral("PARTY CODE:"), 2);
    mskPartyCode1 = rowMask(frOuterParty1, QStringLiteral("mskPartyCode1"), MaskBox::CodeMask, 2, CodeWidth);
    rowLabel(frOuterParty1, QStringLiteral("PARTY NAME:"), 3);
    cmbPartyName1 = rowCombo(frOuterParty1, QStringLiteral("cmbPartyName1"), true, 3);
    optStandardLedger = new QRadioButton(QStringLiteral("STANDARD LEDGER"), frOuterParty1);
    optStandardLedger->setObjectName(QStringLiteral("optStandardLedger"));
    // This is the panel's only radio button and it starts checked. The ledger print runs only
    // while it is checked.
    optStandardLedger->setChecked(true);
    optStandardLedger->setStyleSheet(QStringLiteral("font-weight: bold;"));
    Twips::setGeometry(optStandardLedger, BoxLeft, rowTop(4) + 60, 3000, BoxHeight);

    frButton1 = MakeFrame(frOuterParty1, QStringLiteral("frButton1"));
    Twips::setGeometry(frButton1, Margin, ButtonFrameTop, InnerWidth, ButtonFrameHeight);
    cmdLedgerOfAccount = MakePictureButton(frButton1, QStringLiteral("cmdLedgerOfAccount"), QStringLiteral("PRINT"));
    cmdCancel1 = MakePictureButton(frButton1, QStringLiteral("cmdCancel1"), QStringLiteral("CANCEL"));
    // Their designed places, side by side in the middle of the frame.
    Twips::setGeometry(cmdLedgerOfAccount, InnerWidth / 2 - ButtonWidth - 60, (ButtonFrameHeight - ButtonHeight) / 2,
                       ButtonWidth, ButtonHeight);
    Twips::setGeometry(cmdCancel1, InnerWidth / 2 + 60, (ButtonFrameHeight - ButtonHeight) / 2, ButtonWidth,
                       ButtonHeight);

    // The frame of the ledger by voucher.
    frOuterPartyVoucher = MakeFrame(this, QStringLiteral("frOuterPartyVoucher"));
    Twips::setGeometry(frOuterPartyVoucher, 0, 0, OuterWidth, OuterHeight);
    frPartyBalanceVoucher = MakeFrame(frOuterPartyVoucher, QStringLiteral("frPartyBalanceVoucher"));
    Twips::setGeometry(frPartyBalanceVoucher, Margin, Margin, InnerWidth, TitleFrameHeight);
    lblPartyBalanceVoucher = MakeTitle(frPartyBalanceVoucher, QStringLiteral("lblPartyBalanceVoucher"),
                                       LedgerText::ByVoucherTitle);

    rowLabel(frOuterPartyVoucher, QStringLiteral("DATE FROM:"), 0);
    mskDateFromVoucher = rowMask(frOuterPartyVoucher, QStringLiteral("mskDateFromVoucher"),
                                 MaskBox::DateMask, 0, DateWidth);
    rowLabel(frOuterPartyVoucher, QStringLiteral("DATE TO:"), 1);
    mskDateToVoucher = rowMask(frOuterPartyVoucher, QStringLiteral("mskDateToVoucher"), MaskBox::DateMask, 1, DateWidth);
    rowLabel(frOuterPartyVoucher, QStringLiteral("PARTY CODE:"), 2);
    mskPartyCodeVoucher = rowMask(frOuterPartyVoucher, QStringLiteral("mskPartyCodeVoucher"),
                                  MaskBox::CodeMask, 2, CodeWidth);
    rowLabel(frOuterPartyVoucher, QStringLiteral("PARTY NAME:"), 3);
    cmbPartyNameVoucher = rowCombo(frOuterPartyVoucher, QStringLiteral("cmbPartyNameVoucher"), true, 3);
    rowLabel(frOuterPartyVoucher, QStringLiteral("VOUCHER TYPE:"), 4);
    cmbVoucherType = rowCombo(frOuterPartyVoucher, QStringLiteral("cmbVoucherType"), false, 4);
    // The voucher type list is narrowed to the date width, 1350 twips, after rowCombo gave it the
    // name width.
    Twips::setWidth(cmbVoucherType, DateWidth);
    rowLabel(frOuterPartyVoucher, QStringLiteral("DESCRIPTION:"), 5);
    cmbSearchDesc = rowCombo(frOuterPartyVoucher, QStringLiteral("cmbSearchDesc"), true, 5);

    frButtonVoucher = MakeFrame(frOuterPartyVoucher, QStringLiteral("frButtonVoucher"));
    Twips::setGeometry(frButtonVoucher, Margin, ButtonFrameTop, InnerWidth, ButtonFrameHeight);
    cmdLedgerOfAccountVoucher = MakePictureButton(frButtonVoucher, QStringLiteral("cmdLedgerOfAccountVoucher"),
                                                  QStringLiteral("PRINT"));
    cmdCancelVoucher = MakePictureButton(frButtonVoucher, QStringLiteral("cmdCancelVoucher"), QStringLiteral("CANCEL"));
    // Both voucher buttons start at the frame's left edge. CentreButtons in Form_Load gives them
    // their places.
    Twips::setGeometry(cmdLedgerOfAccountVoucher, 0, (ButtonFrameHeight - ButtonHeight) / 2, ButtonWidth, ButtonHeight);
    Twips::setGeometry(cmdCancelVoucher, 0, (ButtonFrameHeight - ButtonHeight) / 2, ButtonWidth, ButtonHeight);

    // There are two separate tab chains, one per panel. Each runs down the boxes and ends on
    // PRINT, then CANCEL.
    QWidget* ledgerOrder[] = {mskDateFrom1, mskDateTo1, mskPartyCode1, cmbPartyName1, optStandardLedger,
                              cmdLedgerOfAccount, cmdCancel1};
    for (size_t i = 1; i < std::size(ledgerOrder); ++i)
        setTabOrder(ledgerOrder[i - 1], ledgerOrder[i]);
    QWidget* voucherOrder[] = {mskDateFromVoucher, mskDateToVoucher, mskPartyCodeVoucher, cmbPartyNameVoucher,
                               cmbVoucherType, cmbSearchDesc, cmdLedgerOfAccountVoucher, cmdCancelVoucher};
    for (size_t i = 1; i < std::size(voucherOrder); ++i)
        setTabOrder(voucherOrder[i - 1], voucherOrder[i]);

    imgCancel->raise();
    imgMinimize->raise();

    // Field routines.
    for (MaskBox* box : {mskDateFrom1, mskDateTo1, mskDateFromVoucher, mskDateToVoucher})
        bindDate(box);
    // The code and name boxes of each panel get the common bindings first, then their LostFocus
    // routines, which look up each other's value.
    Bind::mask(mskPartyCode1);
    Events::of(mskPartyCode1)->LostFocus = [this] { mskPartyCode1_LostFocus(); };
    Bind::mask(mskPartyCodeVoucher);
    Events::of(mskPartyCodeVoucher)->LostFocus = [this] { mskPartyCodeVoucher_LostFocus(); };
    Bind::combo(cmbPartyName1);
    Events::of(cmbPartyName1)->LostFocus = [this] { cmbPartyName1_LostFocus(); };
    Bind::combo(cmbPartyNameVoucher);
    Events::of(cmbPartyNameVoucher)->LostFocus = [this] { cmbPartyNameVoucher_LostFocus(); };
    Bind::combo(cmbVoucherType);
    Bind::combo(cmbSearchDesc, true);

    // Events runs Check before Click when PRINT is activated; when Check returns false, the Click
    // does not run.
    Events* ev = Events::of(cmdLedgerOfAccount);
    ev->Check = [this] { return cmdLedgerOfAccount_Check(); };
    ev->Click = [this] { cmdLedgerOfAccount_Click(); };
    ev = Events::of(cmdLedgerOfAccountVoucher);
    ev->Check = [this] { return cmdLedgerOfAccountVoucher_Check(); };
    ev->Click = [this] { cmdLedgerOfAccountVoucher_Click(); };
    Events::of(cmdCancel1)->Click = [this] { cmdCancel1_Click(); };
    Events::of(cmdCancelVoucher)->Click = [this] { cmdCancelVoucher_Click(); };
}

void frmPartySearch::Form_Load()
{
    // Both panels are centred and titled, although only one is shown at a time, so switching
    // panels needs no new layout.
    CenterFrame(this, frOuterParty1);
    CenterFrame(this, frOuterPartyVoucher);
    SetTitleLabel(lblTitle1, frPartyBalance1);
    SetTitleLabel(lblPartyBalanceVoucher, frPartyBalanceVoucher);
    // PRINT and CANCEL of the voucher panel side by side in the middle of
    // their frame, a little apart as those of the ledger panel are.
    CentreButtons(frButtonVoucher, cmdLedgerOfAccountVoucher, cmdCancelVoucher);

    // Both date ranges start at the first open date and end today.
    ShowFirstOpenDate(mskDateFrom1);
    ShowFirstOpenDate(mskDateFromVoucher);
    ShowDate(Clock::today(), mskDateTo1);
    ShowDate(Clock::today(), mskDateToVoucher);

    try {
        // The box lists the voucher types posted so far. The first one is chosen when there is
        // any, so the report gets a type unless the list is empty.
        cmbVoucherType->clear();
        cmbVoucherType->addItems(PostedVoucherTypes());
        if (cmbVoucherType->count() > 0)
            cmbVoucherType->setCurrentIndex(0);

        // One query fills both name boxes. None is selected and the edit text is blank, so the
        // user starts from an empty name.
        const QStringList names = PostingAccountNames();
        for (QComboBox* box : {cmbPartyName1, cmbPartyNameVoucher}) {
            box->clear();
            box->addItems(names);
            box->setCurrentIndex(-1);
            box->setEditText(QString());
        }

        cmbSearchDesc->clear();
        cmbSearchDesc->addItems(PostedSearchDescs());
        cmbSearchDesc->setCurrentIndex(-1);
        cmbSearchDesc->setEditText(QString());
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

// Leaving the code box puts the matching name into the name box through GetPartyName. A database
// error only shows its message.
void frmPartySearch::mskPartyCode1_LostFocus()
{
    FieldLostFocus(mskPartyCode1);
    try {
        GetPartyName(mskPartyCode1, cmbPartyName1);
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

// Leaving the name box does the reverse: GetPartyCode puts the matching code into the code box.
void frmPartySearch::cmbPartyName1_LostFocus()
{
    FieldLostFocus(cmbPartyName1);
    try {
        GetPartyCode(cmbPartyName1, mskPartyCode1);
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

// The voucher panel pairs its code box and name box in the same way.
void frmPartySearch::mskPartyCodeVoucher_LostFocus()
{
    FieldLostFocus(mskPartyCodeVoucher);
    try {
        GetPartyName(mskPartyCodeVoucher, cmbPartyNameVoucher);
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

void frmPartySearch::cmbPartyNameVoucher_LostFocus()
{
    FieldLostFocus(cmbPartyNameVoucher);
    try {
        GetPartyCode(cmbPartyNameVoucher, mskPartyCodeVoucher);
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

bool frmPartySearch::cmdLedgerOfAccount_Check()
{
    // The && stops at the first failing date, so only one message shows and the To date is checked
    // only after From passes.
    return CheckDate(mskDateFrom1) && CheckDate(mskDateTo1);
}

bool frmPartySearch::cmdLedgerOfAccountVoucher_Check()
{
    return CheckDate(mskDateFromVoucher) && CheckDate(mskDateToVoucher);
}

// When the code is still the mask's empty text or is not among the accounts, this shows a message,
// puts the focus back in the box and returns false. A database error shows its own message and
// returns false without moving the focus.
bool frmPartySearch::checkCode(MaskBox* codeBox)
{
    if (codeBox->Text() == Accounts::EmptyCode) {
        MsgCritical(LedgerText::CodeMissing);
        codeBox->setFocus();
        return false;
    }
    bool found = false;
    try {
        found = PartyCodeExists(codeBox->Text());
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return false;
    }
    if (!found) {
        MsgCritical(LedgerText::CodeNotFound);
        codeBox->setFocus();
        return false;
    }
    return true;
}

void frmPartySearch::cmdLedgerOfAccount_Click()
{
    if (!checkCode(mskPartyCode1))
        return;
    // The order of the two dates is not tested: a start after the end
    // prints the balance brought forward alone.
    rt().ReportStartDate = DateOf(mskDateFrom1);
    rt().ReportEndDate = DateOf(mskDateTo1);
    // PRINT stays disabled while ShowReport runs and is enabled again once it returns.
    cmdLedgerOfAccount->setEnabled(false);
    // With the option cleared nothing is printed, but the dates have already been stored in the
    // run state.
    if (optStandardLedger->isChecked())
        ShowReport(LedgerOfAccountLaunch(mskPartyCode1->Text(), cmbPartyName1->currentText(),
                                         rt().ReportStartDate, rt().ReportEndDate));
    cmdLedgerOfAccount->setEnabled(true);
    // The focus goes to the name box, ready for the next account.
    cmbPartyName1->setFocus();
}

void frmPartySearch::cmdLedgerOfAccountVoucher_Click()
{
    if (!checkCode(mskPartyCodeVoucher))
        return;
    // Here the button is disabled before the dates are stored. The report also receives the
    // current text of the voucher type and description boxes; for the editable description that is
    // whatever was typed.
    cmdLedgerOfAccountVoucher->setEnabled(false);
    rt().ReportStartDate = DateOf(mskDateFromVoucher);
    rt().ReportEndDate = DateOf(mskDateToVoucher);
    ShowReport(LedgerOfAccountByVoucherLaunch(mskPartyCodeVoucher->Text(), cmbPartyNameVoucher->currentText(),
                                              rt().ReportStartDate, rt().ReportEndDate,
                                              cmbVoucherType->currentText(), cmbSearchDesc->currentText()));
    cmdLedgerOfAccountVoucher->setEnabled(true);
    cmbPartyNameVoucher->setFocus();
}

void frmPartySearch::cmdCancel1_Click()
{
    // Either CANCEL unloads the whole window, whichever panel is shown.
    Unload();
}

void frmPartySearch::cmdCancelVoucher_Click()
{
    Unload();
}

// Hides both panels and the ledger PRINT button, so each Open function starts from nothing visible
// and shows only what its panel needs.
void HidePartySearchFrames()
{
    frmPartySearch* w = frmPartySearch::instance();
    w->frOuterParty1->setVisible(false);
    w->frOuterPartyVoucher->setVisible(false);
    w->cmdLedgerOfAccount->setVisible(false);
}

// Shows the ledger panel and its PRINT button again, restores the ledger title, then shows the
// window.
void OpenLedgerOfAccount()
{
    HidePartySearchFrames();
    frmPartySearch* w = frmPartySearch::instance();
    w->frOuterParty1->setVisible(true);
    w->cmdLedgerOfAccount->setVisible(true);
    w->lblTitle1->setText(LedgerText::LedgerTitle);
    w->Show();
}

// Shows the voucher panel and the window; the ledger panel and its PRINT button stay hidden.
void OpenLedgerOfAccountByVoucher()
{
    HidePartySearchFrames();
    frmPartySearch* w = frmPartySearch::instance();
    w->frOuterParty1->setVisible(false);
    w->frOuterPartyVoucher->setVisible(true);
    w->Show();
}
