/*
 * Builds and runs the MODIFY PARTY INFORMATION window. The constructor lays out three rows of its
 * own above the party rows it shares with the account window (PartyLayout, PartyBoxes) and binds
 * their field routines. Form_Activate refills the name and care-of lists. Leaving the name box, or
 * leaving the old code box once it has found a name, runs LookUpAccount. That call stores the
 * account in Loaded and fills the boxes. Modify runs the date check first, then reads the boxes
 * into an AccountChange and passes it with Loaded to Accounts::ModifyAccount. Each refusal becomes
 * a message and a focused box; a success clears Loaded and refills the name list.
 */
#include "accounts/frmModPartyInfo.h"

#include "accounts/ChartOfAccounts.h"
#include "accounts/PartyBoxes.h"
#include "accounts/frmPartyInfo.h"
#include "core/data/Dates.h"
#include "core/data/Lookups.h"
#include "core/forms/Chrome.h"
#include "core/forms/DataGrid.h"
#include "core/forms/DateChecks.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/FormKit.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace frmModPartyInfoLocal {

// Maps each modify refusal to its message, drawing on texts of this window, the account window,
// the postings and the date checks; None and any unlisted value give an empty text.
QString refusalText(Accounts::ModifyRefusal r)
{
    using R = Accounts::ModifyRefusal;
    switch (r) {
    case R::None: return {};
    case R::Protected: return ModPartyInfoText::Protected;
    case R::NoAccount: return ModPartyInfoText::NoAccount;
    case R::NameMissing: return ModPartyInfoText::NameMissing;
    case R::BalanceMissing: return ModPartyInfoText::BalanceMissing;
    case R::CodeMissing: return ModPartyInfoText::CodeMissing;
    case R::WrongBalance: return PartyInfoText::WrongBalance;
    case R::AmountTooLarge: return Postings::AmountTooLarge;
    case R::WrongPaymentTerm: return PartyInfoText::WrongPaymentTerm;
    case R::WrongCreditLimit: return PartyInfoText::WrongCreditLimit;
    case R::ChangedElsewhere: return ModPartyInfoText::ChangedElsewhere;
    case R::CodeExists: return ModPartyInfoText::CodeExists;
    case R::NameExists: return ModPartyInfoText::NameExists;
    case R::ClosingDateMissing: return DateText::ClosingDateMissing;
    case R::DateMissing: return DateText::DateMissing;
    case R::DateClosed: return DateText::DateClosed;
    }
    return {};
}

} // namespace frmModPartyInfoLocal

frmModPartyInfo::frmModPartyInfo()
{
    using namespace PartyLayout;
    setObjectName(QStringLiteral("frmModPartyInfo"));
    setWindowTitle(ModPartyInfoText::Caption);
    ShortCaption = ModPartyInfoText::ShortCaption;

    // The account to find and its new code, then the rows both account
    // windows share.
    constexpr int Rows = 3 + PartyBoxRows;
    const PartyFrames f = MakePartyFrames(this, ModPartyInfoText::Title, Rows);
    frOuterParty = f.outer;
    frParty = f.party;
    lblParty = f.title;
    frButton = f.buttons;

    // The boxes, created in tab order.
    PartyCaption(frParty, QStringLiteral("OLD PARTY NAME:"), 0);
    cmbPartyName = MakeCombo(frParty, QStringLiteral("cmbPartyName"), true);
    PlaceInRow(cmbPartyName, 0);
    PartyCaption(frParty, QStringLiteral("OLD PARTY CODE:"), 1);
    mskOldPartyCode = MakeMask(frParty, QStringLiteral("mskOldPartyCode"), MaskBox::CodeMask);
    PlaceInRow(mskOldPartyCode, 1, ShortWidth);
    PartyCaption(frParty, QStringLiteral("PARTY CODE:"), 2);
    mskPartyCode = MakeMask(frParty, QStringLiteral("mskPartyCode"), MaskBox::CodeMask);
    PlaceInRow(mskPartyCode, 2, ShortWidth);

    // Creates a plain line edit on the party frame; LayOutPartyBoxes places these edits later.
    const auto textBox = [this](const char* name) {
        auto* box = new QLineEdit(frParty);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    txtPartyName = textBox("txtPartyName");
    txtPartyAddress = textBox("txtPartyAddress");
    txtPartyPhone = textBox("txtPartyPhone");
    txtPartyFax = textBox("txtPartyFax");
    txtPartyEmail = textBox("txtPartyEmail");
    txtPartyDesc = textBox("txtPartyDesc");
    cmbCareOf = MakeCombo(frParty, QStringLiteral("cmbCareOf"), true);
    txtCurrency = textBox("txtCurrency");
    txtPaymentTerm = textBox("txtPaymentTerm");
    // Payment term and credit limit start at "0", which is also the text a failed lookup leaves in
    // them.
    txtPaymentTerm->setText(QStringLiteral("0"));
    txtCreditLimit = textBox("txtCreditLimit");
    txtCreditLimit->setText(QStringLiteral("0"));
    txtMBalance = textBox("txtMBalance");
    cmbMDBCR = MakeCombo(frParty, QStringLiteral("cmbMDBCR"), false);
    mskMDate = MakeMask(frParty, QStringLiteral("mskMDate"), MaskBox::DateMask);
    // The shared rows start at row 3, below the name, old code and new code rows; the description
    // caption is passed as written.
    LayOutPartyBoxes(frParty, boxes(), 3, QStringLiteral("DESCREPTION:"));
    // The grid is sized with the same row count as the frames.
    dgPartyInfo = MakePartyGrid(frParty, Rows);

    cmdPartyModify = MakePictureButton(frButton, QStringLiteral("cmdPartyModify"), QStringLiteral("MODIFY"));
    cmdPartyCancel = MakePictureButton(frButton, QStringLiteral("cmdPartyCancel"), QStringLiteral("CANCEL"));

    QWidget* order[] = {cmbPartyName, mskOldPartyCode, mskPartyCode, txtPartyName, txtPartyAddress, txtPartyPhone,
                        txtPartyFax, txtPartyEmail, txtPartyDesc, cmbCareOf, txtCurrency, txtPaymentTerm,
                        txtCreditLimit, txtMBalance, cmbMDBCR, mskMDate, cmdPartyModify, cmdPartyCancel};
    // Starting at 1 links each widget to the one before it, giving one tab chain across all 18
    // widgets.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    imgCancel->raise();
    imgMinimize->raise();

    // Field routines: the boxes shared with the account window, then this
    // window's own.
    BindPartyBoxes(boxes());
    Bind::combo(cmbPartyName);
    Events::of(cmbPartyName)->LostFocus = [this] { cmbPartyName_LostFocus(); };
    // The old code box is not part of boxes(), so it gets its mask routines here.
    Events* ev = Events::of(mskOldPartyCode);
    ev->GotFocus = [this] { MaskGotFocus(mskOldPartyCode); };
    ev->KeyPress = [](int& k) { EnterToTab(k); };
    ev->LostFocus = [this] { mskOldPartyCode_LostFocus(); };
    Events::of(txtPartyName)->LostFocus = [this] { txtPartyName_LostFocus(); };
    Events::of(txtMBalance)->LostFocus = [this] { txtMBalance_LostFocus(); };

    ev = Events::of(cmdPartyModify);
    // Check runs before Click and can stop the modify.
    ev->Check = [this] { return cmdPartyModify_Check(); };
    ev->Click = [this] { cmdPartyModify_Click(); };
    Events::of(cmdPartyCancel)->Click = [this] { cmdPartyCancel_Click(); };
}

PartyBoxes frmModPartyInfo::boxes() const
{
    // Holds the new code box, not the old one, in the order that LayOutPartyBoxes, BindPartyBoxes
    // and ReadPartyBoxes expect.
    return {mskPartyCode, txtPartyName, txtPartyAddress, txtPartyPhone, txtPartyFax, txtPartyEmail, txtPartyDesc,
            cmbCareOf, txtCurrency, txtPaymentTerm, txtCreditLimit, txtMBalance, cmbMDBCR, mskMDate};
}

void frmModPartyInfo::Form_Load()
{
    CenterFrame(this, frOuterParty);
    SetTitleLabel(lblParty, frParty);
    PlacePartyButtons(frButton, cmdPartyModify, cmdPartyCancel);
    // FillSides fills the side list once, on load.
    FillSides(cmbMDBCR);
}

void frmModPartyInfo::Form_Activate()
{
    try {
        // The care-of list is read again; an account on screen keeps the
        // care-of person it shows, which Modify would otherwise overwrite
        // with the first name of the list.
        if (Loaded) {
            const QString shown = cmbCareOf->currentText();
            // FillList replaces the list with the current names, and SetComboText puts back the
            // name that was shown.
            FillList(cmbCareOf, CareOfNames());
            SetComboText(cmbCareOf, shown);
        } else {
            FillCareOfNames(cmbCareOf);
        }
        // The name list is read again on every activation, so accounts added elsewhere can be
        // found.
        FillPartyNames(cmbPartyName);
    } catch (const DbError& e) {
        // On a database error the message is shown and the lists keep whatever they held when the
        // error came.
        MsgCritical(e.message());
    }
}

void frmModPartyInfo::LookUpAccount()
{
    const std::optional<Accounts::LoadedAccount> found = Accounts::LoadAccountByName(cmbPartyName->currentText());
    // Loaded is set before any box changes, so Modify always acts on the result of the latest
    // lookup, including "none".
    Loaded = found;
    if (!found) {
        // No account: nothing is shown, so nothing can be modified.
        mskOldPartyCode->setMaskText(Accounts::EmptyCode);
        mskPartyCode->setMaskText(Accounts::EmptyCode);
        for (QLineEdit* box : {txtPartyName, txtPartyAddress, txtPartyPhone, txtPartyFax, txtPartyEmail,
                               txtPartyDesc, txtMBalance})
            box->clear();
        mskMDate->clearMask();
        return;
    }
    const Accounts::LoadedAccount& a = *found;
    // Both code boxes get the stored code; the new code box can then be edited while the old one
    // still records which account was loaded.
    mskOldPartyCode->setMaskText(a.code);
    mskPartyCode->setMaskText(a.code);
    txtPartyName->setText(a.name);
    txtPartyAddress->setText(a.address);
    txtPartyPhone->setText(a.phone);
    txtPartyFax->setText(a.fax);
    txtPartyEmail->setText(a.email);
    txtPartyDesc->setText(a.description);
    SetComboText(cmbCareOf, a.careOf);
    txtCurrency->setText(a.currency);
    txtPaymentTerm->setText(QString::number(a.paymentTerm));
    txtCreditLimit->setText(QString::number(a.creditLimit));
    // The opening row as stored; an account without one shows none, so no
    // other account's date and balance stay on screen.
    if (a.opening) {
        ShowDate(a.opening->date, mskMDate);
        // Shows the stored balance and its side through ShownBalance and shownSide rather than the
        // raw row values.
        txtMBalance->setText(Accounts::ShownBalance(*a.opening));
        SetComboText(cmbMDBCR, sideText(a.opening->shownSide()));
    } else {
        mskMDate->clearMask();
        txtMBalance->clear();
        // With no opening row the side falls back to DR.
        SetComboText(cmbMDBCR, sideText(Side::DR));
    }
}

void frmModPartyInfo::cmbPartyName_LostFocus()
{
    FieldLostFocus(cmbPartyName);
    // Every time the name box is left, the account is looked up again.
    LookUpAccount();
}

void frmModPartyInfo::mskOldPartyCode_LostFocus()
{
    FieldLostFocus(mskOldPartyCode);
    // GetPartyName finds the name for the old code; the lookup itself always goes by the name box.
    GetPartyName(mskOldPartyCode, cmbPartyName);
    LookUpAccount();
}

void frmModPartyInfo::txtPartyName_LostFocus()
{
    TextLostFocus(txtPartyName);
    // The grid lists the accounts whose names are like the typed name, and its columns are set
    // after each bind.
    dgPartyInfo->bindRows(Accounts::AccountsNameLike(txtPartyName->text()));
    dgPartyInfo->setColumns(PartyGridColumns());
}

void frmModPartyInfo::txtMBalance_LostFocus()
{
    // A key pressed in the box, Backspace included, asks for the rounding,
    // which would turn an empty box into "0": an opening row of 0 for an
    // account that has none, or a stored balance replaced by 0.
    if (txtMBalance->text().trimmed().isEmpty()) {
        // The box's common leave routine still runs; only the rounding is skipped, and the box is
        // cleared again afterwards.
        FieldLostFocus(txtMBalance);
        txtMBalance->clear();
        return;
    }
    TextLostFocus(txtMBalance);
}

bool frmModPartyInfo::cmdPartyModify_Check()
{
    // An account without an opening row whose balance and date are left
    // empty is changed without one: there is no date to check.
    if (Loaded && !Loaded->opening && txtMBalance->text().trimmed().isEmpty()
        && mskMDate->Text() == mskMDate->emptyText())
        return true;
    return CheckDate(mskMDate);
}

void frmModPartyInfo::cmdPartyModify_Click()
{
    using R = Accounts::ModifyRefusal;
    Accounts::AccountChange c;
    // Only the AccountDetails part of the change is filled from the shared boxes; the fields below
    // are set one by one.
    static_cast<Accounts::AccountDetails&>(c) = ReadPartyBoxes(boxes());
    // Payment term, credit limit and balance are passed as typed, and ModifyAccount refuses text
    // it cannot accept.
    c.paymentTerm = txtPaymentTerm->text();
    c.creditLimit = txtCreditLimit->text();
    c.balanceText = txtMBalance->text();
    // The working date is taken from the change before ModifyAccount runs, so it is set even when
    // the modify is refused.
    rt().WorkingDate = c.openingDate;

    Accounts::ModifyResult result;
    try {
        result = Accounts::ModifyAccount(Loaded, c, CurrentStamp());
    } catch (const DbError& e) {
        // Nothing was written; the boxes keep what was typed.
        MsgCritical(ModPartyInfoText::NotModified + e.message());
        return;
    }
    if (result.refusal == R::DateMissing) {
        // Modify is activated only after the date check; should the box
        // still hold no date, the check says what is wrong with it.
        CheckDate(mskMDate);
        return;
    }
    if (result.refusal != R::None) {
        MsgCritical(frmModPartyInfoLocal::refusalText(result.refusal));
        QWidget* focus = nullptr;
        // Each refusal that belongs to a box moves the focus there; Protected, ChangedElsewhere,
        // ClosingDateMissing and DateClosed only show their message.
        switch (result.refusal) {
        case R::NoAccount: focus = cmbPartyName; break;
        case R::NameMissing:
        case R::NameExists: focus = txtPartyName; break;
        case R::BalanceMissing:
        case R::WrongBalance:
        case R::AmountTooLarge: focus = txtMBalance; break;
        case R::CodeMissing:
        case R::CodeExists: focus = mskPartyCode; break;
        case R::WrongPaymentTerm: focus = txtPaymentTerm; break;
        case R::WrongCreditLimit: focus = txtCreditLimit; break;
        default: break;
        }
        if (focus)
            focus->setFocus();
        return;
    }

    MsgInformation(ModPartyInfoText::Modified);
    // What the window showed is stored now: a second Modify needs the
    // account looked up again.
    Loaded.reset();
    QStringList names;
    try {
        // The names are read directly in name order; on a database error the list is left empty
        // after the message.
        for (const QSqlRecord& r :
             DbConnection::shared().rows(QStringLiteral("SELECT PartyName FROM tblPartyInfo ORDER BY PartyName")))
            names << r.value(0).toString();
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
    cmbPartyName->clear();
    cmbPartyName->addItems(names);
    // Index -1 together with an empty edit text leaves no name chosen; the other boxes still show
    // what was saved.
    cmbPartyName->setCurrentIndex(-1);
    cmbPartyName->setEditText(QString());
    cmbPartyName->setFocus();
}

void frmModPartyInfo::cmdPartyCancel_Click()
{
    // Hiding keeps the boxes and Loaded, so reopening shows the same account.
    Hide();
}

void OpenModPartyInfo()
{
    frmModPartyInfo::instance()->Show();
}
