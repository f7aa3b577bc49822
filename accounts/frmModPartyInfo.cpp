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

// The design, in twips: the boxes in one column on the left, the name
// search grid on the right, Modify and Cancel in their own frame below. Its
// fourteen rows leave the window's minimise and close images clear above the
// frames, as on every task window.
constexpr int OuterWidth = 11400;
constexpr int Margin = 120;
constexpr int FrameWidth = OuterWidth - 2 * Margin;
constexpr int FirstRowTop = 840;
constexpr int RowStep = 375;
constexpr int BoxHeight = 315;
constexpr int Rows = 14;
constexpr int PartyHeight = FirstRowTop + (Rows - 1) * RowStep + BoxHeight + 120;
constexpr int ButtonFrameTop = Margin + PartyHeight + 120;
constexpr int ButtonFrameHeight = 780;
constexpr int OuterHeight = ButtonFrameTop + ButtonFrameHeight + Margin;
constexpr int ButtonWidth = 1350;
constexpr int ButtonHeight = 495;
constexpr int LabelLeft = 120;
constexpr int LabelWidth = 1860;
constexpr int BoxLeft = 2070;
constexpr int BoxWidth = 3900;
constexpr int GridLeft = 6240;
constexpr int GridWidth = FrameWidth - GridLeft - 180;

int rowTop(int row)
{
    return FirstRowTop + row * RowStep;
}

void fieldLabel(QWidget* parent, const QString& text, int row, int left = LabelLeft, int width = LabelWidth)
{
    Twips::setGeometry(MakeFieldLabel(parent, text), left, rowTop(row), width, BoxHeight);
}

QLineEdit* textBox(QWidget* parent, const char* name, int row, int left = BoxLeft, int width = BoxWidth)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    Twips::setGeometry(box, left, rowTop(row), width, BoxHeight);
    return box;
}

const QList<DataGrid::Column> GridColumns{{QStringLiteral("PARTY CODE"), 1400}, {QStringLiteral("PARTY NAME"), 2800}};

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
    using namespace frmModPartyInfoLocal;
    setObjectName(QStringLiteral("frmModPartyInfo"));
    setWindowTitle(ModPartyInfoText::Caption);
    ShortCaption = ModPartyInfoText::ShortCaption;

    frOuterParty = MakeFrame(this, QStringLiteral("frOuterParty"), false);
    Twips::setGeometry(frOuterParty, 0, 0, OuterWidth, OuterHeight);
    frParty = MakeFrame(frOuterParty, QStringLiteral("frParty"));
    Twips::setGeometry(frParty, Margin, Margin, FrameWidth, PartyHeight);
    lblParty = MakeTitle(frParty, QStringLiteral("lblParty"), ModPartyInfoText::Title);

    // The boxes, created in tab order.
    fieldLabel(frParty, QStringLiteral("OLD PARTY NAME:"), 0);
    cmbPartyName = MakeCombo(frParty, QStringLiteral("cmbPartyName"), true);
    Twips::setGeometry(cmbPartyName, BoxLeft, rowTop(0), BoxWidth, BoxHeight);
    fieldLabel(frParty, QStringLiteral("OLD PARTY CODE:"), 1);
    mskOldPartyCode = MakeMask(frParty, QStringLiteral("mskOldPartyCode"), MaskBox::CodeMask);
    Twips::setGeometry(mskOldPartyCode, BoxLeft, rowTop(1), 1350, BoxHeight);
    fieldLabel(frParty, QStringLiteral("PARTY CODE:"), 2);
    mskPartyCode = MakeMask(frParty, QStringLiteral("mskPartyCode"), MaskBox::CodeMask);
    Twips::setGeometry(mskPartyCode, BoxLeft, rowTop(2), 1350, BoxHeight);

    fieldLabel(frParty, QStringLiteral("PARTY NAME:"), 3);
    txtPartyName = textBox(frParty, "txtPartyName", 3);
    fieldLabel(frParty, QStringLiteral("ADDRESS:"), 4);
    txtPartyAddress = textBox(frParty, "txtPartyAddress", 4);
    fieldLabel(frParty, QStringLiteral("PHONE #:"), 5);
    txtPartyPhone = textBox(frParty, "txtPartyPhone", 5);
    fieldLabel(frParty, QStringLiteral("FAX #:"), 6);
    txtPartyFax = textBox(frParty, "txtPartyFax", 6);
    fieldLabel(frParty, QStringLiteral("EMAIL:"), 7);
    txtPartyEmail = textBox(frParty, "txtPartyEmail", 7);
    fieldLabel(frParty, QStringLiteral("DESCREPTION:"), 8);
    txtPartyDesc = textBox(frParty, "txtPartyDesc", 8);

    fieldLabel(frParty, QStringLiteral("CARE OF:"), 9);
    cmbCareOf = MakeCombo(frParty, QStringLiteral("cmbCareOf"), true);
    Twips::setGeometry(cmbCareOf, BoxLeft, rowTop(9), BoxWidth, BoxHeight);

    fieldLabel(frParty, QStringLiteral("CURRENCY:"), 10);
    txtCurrency = textBox(frParty, "txtCurrency", 10, BoxLeft, 1350);

    fieldLabel(frParty, QStringLiteral("PAYMENT TERM:"), 11);
    txtPaymentTerm = textBox(frParty, "txtPaymentTerm", 11, BoxLeft, 720);
    txtPaymentTerm->setText(QStringLiteral("0"));
    fieldLabel(frParty, QStringLiteral("CREDIT LIMIT:"), 11, 3000, 1380);
    txtCreditLimit = textBox(frParty, "txtCreditLimit", 11, 4470, BoxLeft + BoxWidth - 4470);
    txtCreditLimit->setText(QStringLiteral("0"));
    txtPaymentTerm->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtCreditLimit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    fieldLabel(frParty, QStringLiteral("BALANCE:"), 12);
    txtMBalance = textBox(frParty, "txtMBalance", 12, BoxLeft, 2700);
    txtMBalance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmbMDBCR = MakeCombo(frParty, QStringLiteral("cmbMDBCR"), false);
    Twips::setGeometry(cmbMDBCR, BoxLeft + 2700 + 120, rowTop(12), BoxWidth - 2700 - 120, BoxHeight);

    fieldLabel(frParty, QStringLiteral("DATE:"), 13);
    mskMDate = MakeMask(frParty, QStringLiteral("mskMDate"), MaskBox::DateMask);
    Twips::setGeometry(mskMDate, BoxLeft, rowTop(13), 1350, BoxHeight);

    dgPartyInfo = new DataGrid(frParty);
    dgPartyInfo->setObjectName(QStringLiteral("dgPartyInfo"));
    dgPartyInfo->setFocusPolicy(Qt::NoFocus);
    Twips::setGeometry(dgPartyInfo, GridLeft, rowTop(0), GridWidth, rowTop(13) + BoxHeight - rowTop(0));
    dgPartyInfo->setColumns(GridColumns);

    frButton = MakeFrame(frOuterParty, QStringLiteral("frButton"));
    Twips::setGeometry(frButton, Margin, ButtonFrameTop, FrameWidth, ButtonFrameHeight);
    cmdPartyModify = MakePictureButton(frButton, QStringLiteral("cmdPartyModify"), QStringLiteral("MODIFY"));
    cmdPartyCancel = MakePictureButton(frButton, QStringLiteral("cmdPartyCancel"), QStringLiteral("CANCEL"));
    for (QPushButton* b : {cmdPartyModify, cmdPartyCancel})
        Twips::setGeometry(b, 0, (ButtonFrameHeight - ButtonHeight) / 2, ButtonWidth, ButtonHeight);

    QWidget* order[] = {cmbPartyName, mskOldPartyCode, mskPartyCode, txtPartyName, txtPartyAddress, txtPartyPhone,
                        txtPartyFax, txtPartyEmail, txtPartyDesc, cmbCareOf, txtCurrency, txtPaymentTerm,
                        txtCreditLimit, txtMBalance, cmbMDBCR, mskMDate, cmdPartyModify, cmdPartyCancel};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    imgCancel->raise();
    imgMinimize->raise();

    // Field routines: the boxes shared with the account window, then this
    // window's own.
    BindPartyBoxes(boxes());
    Bind::combo(cmbPartyName);
    Events::of(cmbPartyName)->LostFocus = [this] { cmbPartyName_LostFocus(); };
    Events* ev = Events::of(mskOldPartyCode);
    ev->GotFocus = [this] { MaskGotFocus(mskOldPartyCode); };
    ev->KeyPress = [](int& k) { EnterToTab(k); };
    ev->LostFocus = [this] { mskOldPartyCode_LostFocus(); };
    Events::of(txtPartyName)->LostFocus = [this] { txtPartyName_LostFocus(); };
    Events::of(txtMBalance)->LostFocus = [this] { txtMBalance_LostFocus(); };

    ev = Events::of(cmdPartyModify);
    ev->Check = [this] { return cmdPartyModify_Check(); };
    ev->Click = [this] { cmdPartyModify_Click(); };
    Events::of(cmdPartyCancel)->Click = [this] { cmdPartyCancel_Click(); };
}

PartyBoxes frmModPartyInfo::boxes() const
{
    return {mskPartyCode, txtPartyName, txtPartyAddress, txtPartyPhone, txtPartyFax, txtPartyEmail, txtPartyDesc,
            cmbCareOf, txtCurrency, txtPaymentTerm, txtCreditLimit, txtMBalance, cmbMDBCR, mskMDate};
}

void frmModPartyInfo::Form_Load()
{
    CenterFrame(this, frOuterParty);
    SetTitleLabel(lblParty, frParty);
    CentreButtons(frButton, cmdPartyModify, cmdPartyCancel, 240);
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
            FillList(cmbCareOf, CareOfNames());
            SetComboText(cmbCareOf, shown);
        } else {
            FillCareOfNames(cmbCareOf);
        }
        FillPartyNames(cmbPartyName);
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

void frmModPartyInfo::LookUpAccount()
{
    const std::optional<Accounts::LoadedAccount> found = Accounts::LoadAccountByName(cmbPartyName->currentText());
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
        txtMBalance->setText(Accounts::ShownBalance(*a.opening));
        SetComboText(cmbMDBCR, sideText(a.opening->shownSide()));
    } else {
        mskMDate->clearMask();
        txtMBalance->clear();
        SetComboText(cmbMDBCR, sideText(Side::DR));
    }
}

void frmModPartyInfo::cmbPartyName_LostFocus()
{
    FieldLostFocus(cmbPartyName);
    LookUpAccount();
}

void frmModPartyInfo::mskOldPartyCode_LostFocus()
{
    FieldLostFocus(mskOldPartyCode);
    GetPartyName(mskOldPartyCode, cmbPartyName);
    LookUpAccount();
}

void frmModPartyInfo::txtPartyName_LostFocus()
{
    TextLostFocus(txtPartyName);
    dgPartyInfo->bindRows(Accounts::AccountsNameLike(txtPartyName->text()));
    dgPartyInfo->setColumns(frmModPartyInfoLocal::GridColumns);
}

void frmModPartyInfo::txtMBalance_LostFocus()
{
    // A key pressed in the box, Backspace included, asks for the rounding,
    // which would turn an empty box into "0": an opening row of 0 for an
    // account that has none, or a stored balance replaced by 0.
    if (txtMBalance->text().trimmed().isEmpty()) {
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
    static_cast<Accounts::AccountDetails&>(c) = ReadPartyBoxes(boxes());
    c.paymentTerm = txtPaymentTerm->text();
    c.creditLimit = txtCreditLimit->text();
    c.balanceText = txtMBalance->text();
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
        for (const QSqlRecord& r :
             DbConnection::shared().rows(QStringLiteral("SELECT PartyName FROM tblPartyInfo ORDER BY PartyName")))
            names << r.value(0).toString();
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
    cmbPartyName->clear();
    cmbPartyName->addItems(names);
    cmbPartyName->setCurrentIndex(-1);
    cmbPartyName->setEditText(QString());
    cmbPartyName->setFocus();
}

void frmModPartyInfo::cmdPartyCancel_Click()
{
    Hide();
}

void OpenModPartyInfo()
{
    frmModPartyInfo::instance()->Show();
}
