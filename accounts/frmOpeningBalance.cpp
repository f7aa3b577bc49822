/*
 * Runs the opening-balance window, which stacks two panels of the same layout at one place: one
 * enters a new opening balance, the other modifies an existing opening row. makePanel builds each
 * panel's boxes and bindPanel binds their routines. OpenOpeningBalance and ShowModifyBalance each
 * show one panel and hide the other. In both panels the name box and the code box follow each
 * other through their change handlers, which do nothing while rt().OpeningBalanceLoading is set
 * during a list fill. SAVE and MODIFY run the date check, then check the code and the balance and
 * call OpeningBalances, showing any refusal through refuse. The modify panel keeps the row it read
 * in Picked, tied to PickedCode.
 */
#include "accounts/frmOpeningBalance.h"

#include "accounts/AccountModification.h"
#include "accounts/OpeningBalances.h"
#include "core/data/Clock.h"
#include "core/data/Lookups.h"
#include "core/forms/Chrome.h"
#include "core/forms/DateChecks.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/FormKit.h"
#include "core/forms/ItemRunner.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace frmOpeningBalanceLocal {

// The design, in twips. Both panels stand at one place.
constexpr int OuterWidth = 6600;
constexpr int Margin = 120;
constexpr int InnerWidth = OuterWidth - 2 * Margin;
constexpr int TitleFrameHeight = 810;
constexpr int FirstRowTop = 1290;
constexpr int RowStep = 510;
constexpr int LabelLeft = 240;
constexpr int LabelWidth = 1740;
constexpr int BoxLeft = 2100;
constexpr int BoxHeight = 330;
constexpr int BoxWidth = 3900;
constexpr int ButtonFrameHeight = 780;
// 1290 + 5 * 510 + 120 = 3960 twips, which places the button frame below the five rows.
constexpr int ButtonFrameTop = FirstRowTop + 5 * RowStep + 120;
// 3960 + 780 + 120 = 4860 twips.
constexpr int OuterHeight = ButtonFrameTop + ButtonFrameHeight + Margin;
constexpr int ButtonWidth = 1350;
constexpr int ButtonHeight = 495;

// Gives the top of a row; for example, row 3 gives 1290 + 3 * 510 = 2820 twips.
int rowTop(int row)
{
    return FirstRowTop + row * RowStep;
}

void rowLabel(QWidget* parent, const QString& text, int row)
{
    Twips::setGeometry(MakeFieldLabel(parent, text), LabelLeft, rowTop(row), LabelWidth, BoxHeight);
}

struct Panel {
    QFrame* outer;
    QFrame* titleFrame;
    QLabel* title;
    MaskBox* date;
    MaskBox* code;
    QComboBox* name;
    QLineEdit* balance;
    QComboBox* side;
    QFrame* buttons;
};

// One panel: its frames, title and boxes, named with the given prefix ("" or "M").
Panel makePanel(QWidget* window, const QString& outer, const QString& titleFrame, const QString& title,
                const QString& titleText, const QString& m, const QString& buttons)
{
    Panel p;
    p.outer = MakeFrame(window, outer);
    Twips::setGeometry(p.outer, 0, 0, OuterWidth, OuterHeight);
    p.titleFrame = MakeFrame(p.outer, titleFrame);
    Twips::setGeometry(p.titleFrame, Margin, Margin, InnerWidth, TitleFrameHeight);
    p.title = MakeTitle(p.titleFrame, title, titleText);

    // The name first, where the focus starts: it finds the code.
    rowLabel(p.outer, QStringLiteral("PARTY NAME:"), 0);
    p.name = MakeCombo(p.outer, QStringLiteral("cmb%1PartyName").arg(m), true);
    Twips::setGeometry(p.name, BoxLeft, rowTop(0), BoxWidth, BoxHeight);
    rowLabel(p.outer, QStringLiteral("PARTY CODE:"), 1);
    p.code = MakeMask(p.outer, QStringLiteral("msk%1PartyCode").arg(m), MaskBox::CodeMask);
    Twips::setGeometry(p.code, BoxLeft, rowTop(1), 1350, BoxHeight);
    rowLabel(p.outer, QStringLiteral("DATE:"), 2);
    p.date = MakeMask(p.outer, QStringLiteral("msk%1Date").arg(m), MaskBox::DateMask);
    Twips::setGeometry(p.date, BoxLeft, rowTop(2), 1350, BoxHeight);
    rowLabel(p.outer, QStringLiteral("BALANCE:"), 3);
    p.balance = new QLineEdit(p.outer);
    p.balance->setObjectName(QStringLiteral("txt%1Balance").arg(m));
    p.balance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Limits the balance text to 11 characters through the Events record rather than through the
    // line edit.
    Events::of(p.balance)->MaxLength = 11;
    Twips::setGeometry(p.balance, BoxLeft, rowTop(3), 2400, BoxHeight);
    rowLabel(p.outer, QStringLiteral("DB/CR:"), 4);
    p.side = MakeCombo(p.outer, QStringLiteral("cmb%1DBCR").arg(m), false);
    Twips::setGeometry(p.side, BoxLeft, rowTop(4), 900, BoxHeight);

    p.buttons = MakeFrame(p.outer, buttons);
    Twips::setGeometry(p.buttons, Margin, ButtonFrameTop, InnerWidth, ButtonFrameHeight);
    return p;
}

QPushButton* button(QWidget* frame, const QString& name, const QString& face)
{
    QPushButton* b = MakePictureButton(frame, name, face);
    // Centres the button vertically at (780 - 495) / 2 = 142 twips; CentreButtons sets the
    // horizontal place in Form_Load.
    Twips::setGeometry(b, 0, (ButtonFrameHeight - ButtonHeight) / 2, ButtonWidth, ButtonHeight);
    return b;
}

void bindPanel(const Panel& p)
{
    Events* ev;
    // The date box and the code box get the same mask routines: entering, Enter-as-Tab and
    // leaving.
    for (MaskBox* box : {p.date, p.code}) {
        ev = Events::of(box);
        ev->GotFocus = [box] { MaskGotFocus(box); };
        ev->KeyPress = [](int& k) { EnterToTab(k); };
        ev->LostFocus = [box] { FieldLostFocus(box); };
    }
    Bind::combo(p.name);
    // Rounds the amount and shows the wrong-balance text when the amount is refused.
    Bind::amount(p.balance, OpeningBalanceText::WrongBalance);
    Bind::combo(p.side);
    QLineEdit* balance = p.balance;
    // Key-downs in the side box are passed to FocusIfShift with the balance box, which comes
    // before it in the tab order.
    Events::of(p.side)->KeyDown = [balance](int, int shift) { FocusIfShift(balance, shift); };
}

// Maps each opening-balance refusal to its message; None and any unlisted value give an empty
// text.
QString refusalText(OpeningBalances::Refusal r)
{
    using R = OpeningBalances::Refusal;
    switch (r) {
    case R::None: return {};
    case R::CodeNotFound: return OpeningBalanceText::CodeNotFound;
    case R::WrongBalance: return OpeningBalanceText::WrongBalance;
    case R::AmountTooLarge: return Postings::AmountTooLarge;
    case R::ClosingDateMissing: return DateText::ClosingDateMissing;
    case R::DateMissing: return DateText::DateMissing;
    case R::DateClosed: return DateText::DateClosed;
    case R::AlreadyOpen: return OpeningBalanceText::AlreadyOpen;
    case R::ChangedElsewhere: return OpeningBalanceText::ChangedElsewhere;
    }
    return {};
}

// Shows a refusal and puts the focus where it belongs; a date the date
// check would refuse is left to the check, which says what is wrong.
void refuse(OpeningBalances::Refusal r, MaskBox* date, MaskBox* code, QLineEdit* balance)
{
    using R = OpeningBalances::Refusal;
    if (r == R::DateMissing) {
        CheckDate(date);
        return;
    }
    MsgCritical(refusalText(r));
    // AlreadyOpen, ChangedElsewhere and ClosingDateMissing only show their message and leave the
    // focus where it is.
    switch (r) {
    case R::CodeNotFound: code->setFocus(); break;
    case R::WrongBalance:
    case R::AmountTooLarge: balance->setFocus(); break;
    case R::DateClosed: date->setFocus(); break;
    default: break;
    }
}

// Empties a name box: its change handler runs once, as for a typed change.
void emptyNameBox(QComboBox* box, const std::function<void()>& changeHandler)
{
    {
        // The blocker is lifted at the end of the inner block, so the reset itself raises no
        // change and the handler then runs exactly once.
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
    changeHandler();
}

} // namespace frmOpeningBalanceLocal

frmOpeningBalance::frmOpeningBalance()
{
    using namespace frmOpeningBalanceLocal;
    setObjectName(QStringLiteral("frmOpeningBalance"));
    setWindowTitle(OpeningBalanceText::Caption);
    // The short caption repeats the full caption.
    ShortCaption = OpeningBalanceText::Caption;

    const Panel n = makePanel(this, QStringLiteral("frOuterOpeningBalance"), QStringLiteral("frOpeningBalance"),
                              QStringLiteral("lblOpeningBalance"), OpeningBalanceText::Caption, QString(),
                              QStringLiteral("frButton"));
    frOuterOpeningBalance = n.outer;
    frOpeningBalance = n.titleFrame;
    lblOpeningBalance = n.title;
    mskDate = n.date;
    mskPartyCode = n.code;
    cmbPartyName = n.name;
    txtBalance = n.balance;
    cmbDBCR = n.side;
    frButton = n.buttons;
    cmdOpeningBalance = button(frButton, QStringLiteral("cmdOpeningBalance"), QStringLiteral("SAVE"));
    cmdAddParty = button(frButton, QStringLiteral("cmdAddParty"), QStringLiteral("ADD A/C"));

    const Panel m = makePanel(this, QStringLiteral("frOuterModifyBalance"), QStringLiteral("frMBalance"),
                              QStringLiteral("lblModifyBalance"), OpeningBalanceText::ModifyTitle,
                              QStringLiteral("M"), QStringLiteral("frButton1"));
    frOuterModifyBalance = m.outer;
    frMBalance = m.titleFrame;
    lblModifyBalance = m.title;
    mskMDate = m.date;
    mskMPartyCode = m.code;
    cmbMPartyName = m.name;
    txtMBalance = m.balance;
    cmbMDBCR = m.side;
    frButton1 = m.buttons;
    cmdModifyBalance = button(frButton1, QStringLiteral("cmdModifyBalance"), QStringLiteral("MODIFY"));
    cmdCancel = button(frButton1, QStringLiteral("cmdCancel"), QStringLiteral("CANCEL"));
    // Only the new-balance panel is visible until one of the open functions below chooses a panel.
    frOuterModifyBalance->hide();

    // Each panel has its own tab chain, and the two chains are never linked.
    QWidget* newOrder[] = {cmbPartyName, mskPartyCode, mskDate, txtBalance, cmbDBCR, cmdOpeningBalance, cmdAddParty};
    for (size_t i = 1; i < std::size(newOrder); ++i)
        setTabOrder(newOrder[i - 1], newOrder[i]);
    QWidget* modifyOrder[] = {cmbMPartyName, mskMPartyCode, mskMDate, txtMBalance, cmbMDBCR, cmdModifyBalance,
                              cmdCancel};
    for (size_t i = 1; i < std::size(modifyOrder); ++i)
        setTabOrder(modifyOrder[i - 1], modifyOrder[i]);

    imgCancel->raise();
    imgMinimize->raise();

    // The name boxes' own Change and LostFocus handlers are assigned after bindPanel, so they
    // replace any handler Bind::combo set for those events.
    bindPanel(n);
    bindPanel(m);
    Events* ev = Events::of(cmbPartyName);
    ev->Change = [this] { cmbPartyName_Change(); };
    ev->LostFocus = [this] { cmbPartyName_LostFocus(); };
    Events::of(mskPartyCode)->Change = [this] { mskPartyCode_Change(); };
    ev = Events::of(cmbMPartyName);
    ev->Change = [this] { cmbMPartyName_Change(); };
    ev->LostFocus = [this] { cmbMPartyName_LostFocus(); };
    Events::of(mskMPartyCode)->Change = [this] { mskMPartyCode_Change(); };

    ev = Events::of(cmdOpeningBalance);
    ev->Check = [this] { return cmdOpeningBalance_Check(); };
    ev->Click = [this] { cmdOpeningBalance_Click(); };
    Events::of(cmdAddParty)->Click = [this] { cmdAddParty_Click(); };
    ev = Events::of(cmdModifyBalance);
    ev->Check = [this] { return cmdModifyBalance_Check(); };
    ev->Click = [this] { cmdModifyBalance_Click(); };
    Events::of(cmdCancel)->Click = [this] { cmdCancel_Click(); };
}

void frmOpeningBalance::Form_Load()
{
    CenterFrame(this, frOuterOpeningBalance);
    CenterFrame(this, frOuterModifyBalance);
    SetTitleLabel(lblOpeningBalance, frOpeningBalance);
    SetTitleLabel(lblModifyBalance, frMBalance);
    CentreButtons(frButton, cmdOpeningBalance, cmdAddParty);
    CentreButtons(frButton1, cmdModifyBalance, cmdCancel);
    // Both side lists hold DR then CR, with DR selected.
    for (QComboBox* side : {cmbDBCR, cmbMDBCR}) {
        side->clear();
        side->addItems({QStringLiteral("DR"), QStringLiteral("CR")});
        side->setCurrentIndex(0);
    }
}

void frmOpeningBalance::Form_Activate()
{
    // The new-balance list is read again (an account added meanwhile is
    // offered); the modify list is not.
    rt().OpeningBalanceLoading = true;
    QStringList names;
    try {
        names = PostingAccountNames();
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
    cmbPartyName->clear();
    cmbPartyName->addItems(names);
    // Only a non-empty list clears the flag and then empties the name box with one change call;
    // with an empty list the flag stays set.
    if (!names.isEmpty()) {
        rt().OpeningBalanceLoading = false;
        frmOpeningBalanceLocal::emptyNameBox(cmbPartyName, [this] { cmbPartyName_Change(); });
    }
}

void frmOpeningBalance::FillModifyList()
{
    rt().OpeningBalanceLoading = true;
    // A DbError from this read leaves the function with the flag still set; cmdModifyBalance_Click
    // catches it, while ShowModifyBalance does not.
    const QStringList names = OpeningBalances::AccountsWithOpeningRow();
    cmbMPartyName->clear();
    cmbMPartyName->addItems(names);
    if (!names.isEmpty()) {
        rt().OpeningBalanceLoading = false;
        frmOpeningBalanceLocal::emptyNameBox(cmbMPartyName, [this] { cmbMPartyName_Change(); });
    }
}

void frmOpeningBalance::cmbPartyName_Change()
{
    if (rt().OpeningBalanceLoading)
        return;
    // GetPartyCode fills the code box from the chosen name.
    GetPartyCode(cmbPartyName, mskPartyCode);
}

void frmOpeningBalance::cmbPartyName_LostFocus()
{
    FieldLostFocus(cmbPartyName);
    cmbPartyName_Change();
}

void frmOpeningBalance::mskPartyCode_Change()
{
    if (rt().OpeningBalanceLoading)
        return;
    const QString name = PartyNameOf(mskPartyCode->Text());
    // An unknown code leaves the name box as it is.
    if (!name.isEmpty())
        SetComboText(cmbPartyName, name);
}

void frmOpeningBalance::cmbMPartyName_Change()
{
    if (rt().OpeningBalanceLoading)
        return;
    const QString code = PartyCodeOf(cmbMPartyName->currentText());
    // A name without a code also forgets the picked row, so Modify cannot use a row from an
    // earlier pick.
    if (code.isEmpty()) {
        mskMPartyCode->setMaskText(Accounts::EmptyCode);
        PickedCode.clear();
        Picked.reset();
        return;
    }
    mskMPartyCode->setMaskText(code);
    // The date, balance and side are reset first, so an account without a row shows none of the
    // previous account's values.
    mskMDate->clearMask();
    txtMBalance->clear();
    SetComboText(cmbMDBCR, sideText(Side::DR));
    // The code is stored next to the row so that Modify can tell whether the code box still holds
    // the picked account.
    PickedCode = code;
    // The opening row alone ("JV" number 0), never a row found by its narration.
    Picked = ReadOpeningRow(code);
    if (!Picked)
        return;
    ShowDate(Picked->date, mskMDate);
    txtMBalance->setText(Accounts::ShownBalance(*Picked));
    SetComboText(cmbMDBCR, sideText(Picked->shownSide()));
}

void frmOpeningBalance::cmbMPartyName_LostFocus()
{
    FieldLostFocus(cmbMPartyName);
    if (rt().OpeningBalanceLoading)
        return;
    const QString code = PartyCodeOf(cmbMPartyName->currentText());
    // Leaving the box only sets the code and does not read the opening row again.
    mskMPartyCode->setMaskText(code.isEmpty() ? Accounts::EmptyCode : code);
}

void frmOpeningBalance::mskMPartyCode_Change()
{
    if (rt().OpeningBalanceLoading)
        return;
    const QString name = PartyNameOf(mskMPartyCode->Text());
    if (!name.isEmpty())
        SetComboText(cmbMPartyName, name);
}

bool frmOpeningBalance::cmdOpeningBalance_Check()
{
    return CheckDate(mskDate);
}

void frmOpeningBalance::cmdOpeningBalance_Click()
{
    const QString code = mskPartyCode->Text();
    // EmptyCode is the text of a mask with nothing typed in it.
    if (code == Accounts::EmptyCode) {
        MsgCritical(OpeningBalanceText::CodeMissingNew);
        mskPartyCode->setFocus();
        return;
    }
    // Only a blank balance is caught here; SaveOpeningBalance judges the amount itself.
    if (txtBalance->text().trimmed().isEmpty()) {
        MsgCritical(OpeningBalanceText::BalanceMissing);
        txtBalance->setFocus();
        return;
    }
    const QDate date = DateOf(mskDate);
    // The working date is set before the save, so it is set even when the save is refused.
    rt().WorkingDate = date;
    OpeningBalances::Refusal r;
    try {
        r = OpeningBalances::SaveOpeningBalance(code, date, txtBalance->text(),
                                                sideFromText(cmbDBCR->currentText()).value_or(Side::DR), CurrentStamp());
    } catch (const DbError& e) {
        MsgCritical(OpeningBalanceText::NotSaved + e.message());
        return;
    }
    if (r != OpeningBalances::Refusal::None)
        return frmOpeningBalanceLocal::refuse(r, mskDate, mskPartyCode, txtBalance);
    MsgInformation(OpeningBalanceText::Saved);
    // Ready for the next account; the date and the side stay.
    SetComboText(cmbPartyName, QString());
    txtBalance->clear();
    cmbPartyName->setFocus();
}

void frmOpeningBalance::cmdAddParty_Click()
{
    // Through the main window's item, so the rights of CREATE ACCOUNT hold.
    RunItem(QStringLiteral("mnuPPartyInfo"));
}

bool frmOpeningBalance::cmdModifyBalance_Check()
{
    return CheckDate(mskMDate);
}

void frmOpeningBalance::cmdModifyBalance_Click()
{
    const QString code = mskMPartyCode->Text();
    if (code == Accounts::EmptyCode) {
        MsgCritical(OpeningBalanceText::CodeMissingModify);
        mskMPartyCode->setFocus();
        return;
    }
    if (txtMBalance->text().trimmed().isEmpty()) {
        MsgCritical(OpeningBalanceText::BalanceMissing);
        txtMBalance->setFocus();
        return;
    }
    const QDate date = DateOf(mskMDate);
    rt().WorkingDate = date;
    OpeningBalances::Refusal r;
    try {
        // The row picked for this code; a code the pick did not follow has none.
        const std::optional<OpeningRow> picked = PickedCode == code ? Picked : std::nullopt;
        r = OpeningBalances::ModifyOpeningBalance(code, picked, date, txtMBalance->text(),
                                                  sideFromText(cmbMDBCR->currentText()).value_or(Side::DR),
                                                  CurrentStamp());
    } catch (const DbError& e) {
        MsgCritical(OpeningBalanceText::NotSaved + e.message());
        return;
    }
    if (r != OpeningBalances::Refusal::None)
        return frmOpeningBalanceLocal::refuse(r, mskMDate, mskMPartyCode, txtMBalance);
    MsgInformation(OpeningBalanceText::Modified);
    // The date, balance and side keep the values just saved.
    PickedCode.clear();
    Picked.reset();
    try {
        FillModifyList();
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
    cmbMPartyName->setFocus();
}

void frmOpeningBalance::cmdCancel_Click()
{
    // Hiding keeps both panels' texts and the picked row.
    Hide();
}

void OpenOpeningBalance()
{
    frmOpeningBalance* w = frmOpeningBalance::instance();
    // The new-balance panel is shown and the modify panel hidden, and the date box is set to today
    // on every opening.
    w->frOuterOpeningBalance->show();
    w->frOuterModifyBalance->hide();
    ShowDate(Clock::today(), w->mskDate);
    w->Show();
    w->cmbPartyName->setFocus();
}

void ShowModifyBalance()
{
    frmOpeningBalance* w = frmOpeningBalance::instance();
    w->frOuterModifyBalance->show();
    w->frOuterOpeningBalance->hide();
    // The modify list is read on every opening, and a DbError from that read is not caught here.
    w->FillModifyList();
    w->Show();
    w->cmbMPartyName->setFocus();
}
