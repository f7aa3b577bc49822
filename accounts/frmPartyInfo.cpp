#include "accounts/frmPartyInfo.h"

#include "accounts/ChartOfAccounts.h"
#include "accounts/PartyBoxes.h"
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

#include <optional>

frmPartyInfo::frmPartyInfo()
{
    using namespace PartyLayout;
    setObjectName(QStringLiteral("frmPartyInfo"));
    setWindowTitle(PartyInfoText::Title);
    ShortCaption = PartyInfoText::Title;

    // The code and its last-code hint, then the rows both account windows share.
    constexpr int Rows = 1 + PartyBoxRows;
    const PartyFrames f = MakePartyFrames(this, PartyInfoText::Title, Rows);
    frOuterParty = f.outer;
    frParty = f.party;
    lblParty = f.title;
    frButton = f.buttons;

    // The boxes, created in tab order.
    PartyCaption(frParty, QStringLiteral("PARTY CODE:"), 0);
    mskPartyCode = MakeMask(frParty, QStringLiteral("mskPartyCode"), MaskBox::CodeMask);
    PlaceInRow(mskPartyCode, 0, ShortWidth);
    // The last-code hint beside the code, to the end of the box column.
    constexpr int HintCaptionLeft = BoxLeft + ShortWidth + 60;
    constexpr int HintLeft = HintCaptionLeft + 1350;
    PartyCaption(frParty, QStringLiteral("LAST CODE:"), 0, HintCaptionLeft, 1290);
    txtLastCode = new QLineEdit(frParty);
    txtLastCode->setObjectName(QStringLiteral("txtLastCode"));
    PlaceInRow(txtLastCode, 0, BoxRight - HintLeft, HintLeft);
    txtLastCode->setReadOnly(true);
    Events::of(txtLastCode)->MaxLength = 35;
    txtLastCode->setFocusPolicy(Qt::ClickFocus);   // only a hint: Tab goes past it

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
    cmbCareOf = MakeCombo(frParty, QStringLiteral("cmbCareOf"), false);
    txtCurrency = textBox("txtCurrency");
    txtPaymentTerm = textBox("txtPaymentTerm");
    txtPaymentTerm->setText(QStringLiteral("0"));
    txtCreditLimit = textBox("txtCreditLimit");
    txtCreditLimit->setText(QStringLiteral("0"));
    txtBalance = textBox("txtBalance");
    txtBalance->setText(QStringLiteral("0"));
    cmbDBCR = MakeCombo(frParty, QStringLiteral("cmbDBCR"), false);
    mskDate = MakeMask(frParty, QStringLiteral("mskDate"), MaskBox::DateMask);
    LayOutPartyBoxes(frParty, boxes(), 1, QStringLiteral("DESCRIPTION:"));
    dgPartyInfo = MakePartyGrid(frParty, Rows);

    cmdPartySave = MakePictureButton(frButton, QStringLiteral("cmdPartySave"), QStringLiteral("SAVE"));
    cmdPartyCancel = MakePictureButton(frButton, QStringLiteral("cmdPartyCancel"), QStringLiteral("CANCEL"));

    QWidget* order[] = {mskPartyCode, txtPartyName, txtPartyAddress, txtPartyPhone, txtPartyFax,
                        txtPartyEmail, txtPartyDesc, cmbCareOf, txtCurrency, txtPaymentTerm,
                        txtCreditLimit, txtBalance, cmbDBCR, mskDate, cmdPartySave, cmdPartyCancel};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The window's own images stay above its frames.
    imgCancel->raise();
    imgMinimize->raise();

    // Field routines: the boxes shared with the modification window, then
    // this window's own.
    BindPartyBoxes(boxes());
    Events* ev = Events::of(mskPartyCode);
    ev->KeyPress = [this](int& k) { mskPartyCode_KeyPress(k); };
    ev->LostFocus = [this] { mskPartyCode_LostFocus(); };

    ev = Events::of(txtLastCode);
    ev->GotFocus = [this] { TextGotFocus(txtLastCode); };
    ev->LostFocus = [this] { TextLostFocus(txtLastCode); };

    ev = Events::of(txtPartyName);
    ev->Change = [this] { txtPartyName_Change(); };
    ev->LostFocus = [this] { txtPartyName_LostFocus(); };

    // The opening balance is never left blank here: blank is 0.
    Events::of(txtBalance)->LostFocus = [this] {
        TextLostFocus(txtBalance);
        if (txtBalance->text().trimmed().isEmpty())
            txtBalance->setText(QStringLiteral("0"));
    };

    ev = Events::of(cmdPartySave);
    ev->Check = [this] { return cmdPartySave_Check(); };
    ev->Click = [this] { cmdPartySave_Click(); };
    Events::of(cmdPartyCancel)->Click = [this] { cmdPartyCancel_Click(); };
}

PartyBoxes frmPartyInfo::boxes() const
{
    return {mskPartyCode, txtPartyName, txtPartyAddress, txtPartyPhone, txtPartyFax, txtPartyEmail, txtPartyDesc,
            cmbCareOf, txtCurrency, txtPaymentTerm, txtCreditLimit, txtBalance, cmbDBCR, mskDate};
}

void frmPartyInfo::Form_Load()
{
    CenterFrame(this, frOuterParty);
    SetTitleLabel(lblParty, frParty);
    PlacePartyButtons(frButton, cmdPartySave, cmdPartyCancel);

    FillSides(cmbDBCR);

    try {
        // No closing date stored: the box stays empty and the save says so.
        ShowDate(StoredClosingDate(), mskDate);
        FillCareOfNames(cmbCareOf);
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

void frmPartyInfo::showLastCode()
{
    try {
        const QString last = Accounts::LastCodeLike(mskPartyCode->Text());
        if (!last.isEmpty())
            txtLastCode->setText(last);
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

void frmPartyInfo::mskPartyCode_KeyPress(int& keyAscii)
{
    EnterToTab(keyAscii);
    MaskDigitsKeyPress(keyAscii);
    // The box does not hold the key yet: the hint is for the code as it was.
    showLastCode();
}

void frmPartyInfo::mskPartyCode_LostFocus()
{
    FieldLostFocus(mskPartyCode);
    showLastCode();
}

void frmPartyInfo::searchNames()
{
    try {
        dgPartyInfo->bindRows(Accounts::AccountsNameLike(txtPartyName->text()));
        dgPartyInfo->setColumns(PartyGridColumns());
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

void frmPartyInfo::txtPartyName_Change()
{
    searchNames();
}

void frmPartyInfo::txtPartyName_LostFocus()
{
    TextLostFocus(txtPartyName);
    searchNames();
}

bool frmPartyInfo::cmdPartySave_Check()
{
    return CheckDate(mskDate);
}

void frmPartyInfo::cmdPartySave_Click()
{
    const auto refuse = [](const QString& message, QWidget* focus) {
        MsgCritical(message);
        if (focus)
            focus->setFocus();
    };

    Accounts::NewAccount a;
    static_cast<Accounts::AccountDetails&>(a) = ReadPartyBoxes(boxes());
    if (!Accounts::IsCompleteCode(a.code))
        return refuse(PartyInfoText::CodeMissing, mskPartyCode);
    if (a.name.trimmed().isEmpty())
        return refuse(PartyInfoText::NameMissing, txtPartyName);
    if (txtBalance->text().trimmed().isEmpty())
        return refuse(PartyInfoText::BalanceMissing, txtBalance);
    // The key filters let only numbers in; a text a program put there is refused.
    const std::optional<Money> balance = Money::parse(txtBalance->text());
    if (!balance || balance->isNegative())
        return refuse(PartyInfoText::WrongBalance, txtBalance);
    const std::optional<qint64> paymentTerm =
        Accounts::WholeNumberOf(txtPaymentTerm->text(), Accounts::PaymentTermDigits);
    if (!paymentTerm)
        return refuse(PartyInfoText::WrongPaymentTerm, txtPaymentTerm);
    const std::optional<qint64> creditLimit =
        Accounts::WholeNumberOf(txtCreditLimit->text(), Accounts::CreditLimitDigits);
    if (!creditLimit)
        return refuse(PartyInfoText::WrongCreditLimit, txtCreditLimit);

    // The duplicates and the dates are checked by the write itself, inside
    // its transaction, so what another workstation committed meanwhile counts.
    a.paymentTerm = static_cast<int>(*paymentTerm);
    a.creditLimit = *creditLimit;
    a.balance = *balance;
    Accounts::CreateRefusal refusal;
    try {
        refusal = Accounts::CreateAccount(a, CurrentStamp());
    } catch (const DbError& e) {
        // Nothing was written; the boxes keep what was typed.
        return refuse(PartyInfoText::NotAdded + e.message(), nullptr);
    }
    using R = Accounts::CreateRefusal;
    const QString message = Accounts::CreateRefusalText(refusal);
    switch (refusal) {
    case R::None:
        break;
    case R::CodeMissing:
    case R::CodeExists:
        return refuse(message, mskPartyCode);
    case R::NameMissing:
    case R::NameExists:
        return refuse(message, txtPartyName);
    case R::WrongBalance:
        return refuse(message, txtBalance);
    case R::WrongPaymentTerm:
        return refuse(message, txtPaymentTerm);
    case R::WrongCreditLimit:
        return refuse(message, txtCreditLimit);
    case R::ClosingDateMissing:
        return refuse(message, nullptr);
    case R::DateMissing:
        // Save is activated only after the date check; should the box still
        // hold no date, the check says what is wrong with it.
        CheckDate(mskDate);
        return;
    case R::DateClosed:
        return refuse(message, mskDate);
    }
    rt().WorkingDate = a.openingDate;

    MsgInformation(PartyInfoText::Added);

    // Ready for the next account; the care-of person, the side, the date and
    // the last-code hint stay. Emptying the name lists every account.
    for (QLineEdit* box : {txtPartyName, txtPartyAddress, txtPartyPhone, txtPartyFax, txtPartyEmail, txtPartyDesc,
                           txtBalance, txtCurrency})
        box->clear();
    mskPartyCode->setMaskText(Accounts::EmptyCode);
    txtPaymentTerm->setText(QStringLiteral("0"));
    txtCreditLimit->setText(QStringLiteral("0"));
    mskPartyCode->setFocus();
}

void frmPartyInfo::cmdPartyCancel_Click()
{
    Hide();
}

void OpenPartyInfo()
{
    frmPartyInfo::instance()->Show();
}
