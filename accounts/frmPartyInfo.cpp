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
#include <QStyle>

#include <optional>

namespace frmPartyInfoLocal {

// The design, in twips. Fields in one column on the left, the name search
// grid on the right, Save and Cancel in their own frame below.
constexpr int OuterWidth = 11400;
constexpr int OuterHeight = 7000;
constexpr int Margin = 120;
constexpr int FrameWidth = OuterWidth - 2 * Margin;
constexpr int PartyHeight = 5880;
constexpr int ButtonFrameTop = Margin + PartyHeight + 120;
constexpr int ButtonFrameHeight = OuterHeight - ButtonFrameTop - Margin;
constexpr int ButtonWidth = 1500;
constexpr int ButtonHeight = 480;
constexpr int ButtonGap = 240;

constexpr int FirstRowTop = 840;
constexpr int RowStep = 405;
constexpr int BoxHeight = 315;
constexpr int LabelLeft = 240;
constexpr int LabelWidth = 1620;
constexpr int BoxLeft = 1950;
constexpr int BoxWidth = 3900;
constexpr int GridLeft = 6150;
constexpr int GridWidth = FrameWidth - GridLeft - 210;

int rowTop(int row)
{
    return FirstRowTop + row * RowStep;
}

QLabel* fieldLabel(QWidget* parent, const QString& text, int row, int left = LabelLeft, int width = LabelWidth)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Twips::setGeometry(label, left, rowTop(row), width, BoxHeight);
    return label;
}

QLineEdit* textBox(QWidget* parent, const char* name, int row, int left = BoxLeft, int width = BoxWidth)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    Twips::setGeometry(box, left, rowTop(row), width, BoxHeight);
    return box;
}

QFrame* frame(QWidget* parent, const char* name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::StyledPanel);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

} // namespace frmPartyInfoLocal

frmPartyInfo::frmPartyInfo()
{
    using namespace frmPartyInfoLocal;
    setObjectName(QStringLiteral("frmPartyInfo"));
    setWindowTitle(PartyInfoText::Title);
    ShortCaption = PartyInfoText::Title;

    frOuterParty = frame(this, "frOuterParty");
    frOuterParty->setFrameShape(QFrame::NoFrame);   // the window's own edge frames it
    Twips::setGeometry(frOuterParty, 0, 0, OuterWidth, OuterHeight);

    frParty = frame(frOuterParty, "frParty");
    Twips::setGeometry(frParty, Margin, Margin, FrameWidth, PartyHeight);
    lblParty = MakeTitle(frParty, QStringLiteral("lblParty"), PartyInfoText::Title);

    // The boxes, created in tab order.
    fieldLabel(frParty, QStringLiteral("PARTY CODE:"), 0);
    mskPartyCode = MakeMask(frParty, QStringLiteral("mskPartyCode"), MaskBox::CodeMask);
    Twips::setGeometry(mskPartyCode, BoxLeft, rowTop(0), 1350, BoxHeight);
    fieldLabel(frParty, QStringLiteral("LAST CODE:"), 0, 3390, 1080);
    txtLastCode = textBox(frParty, "txtLastCode", 0, 4560, BoxLeft + BoxWidth - 4560);
    txtLastCode->setReadOnly(true);
    Events::of(txtLastCode)->MaxLength = 35;
    txtLastCode->setFocusPolicy(Qt::ClickFocus);   // only a hint: Tab goes past it

    fieldLabel(frParty, QStringLiteral("PARTY NAME:"), 1);
    txtPartyName = textBox(frParty, "txtPartyName", 1);
    fieldLabel(frParty, QStringLiteral("ADDRESS:"), 2);
    txtPartyAddress = textBox(frParty, "txtPartyAddress", 2);
    fieldLabel(frParty, QStringLiteral("PHONE #:"), 3);
    txtPartyPhone = textBox(frParty, "txtPartyPhone", 3);
    fieldLabel(frParty, QStringLiteral("FAX #:"), 4);
    txtPartyFax = textBox(frParty, "txtPartyFax", 4);
    fieldLabel(frParty, QStringLiteral("EMAIL:"), 5);
    txtPartyEmail = textBox(frParty, "txtPartyEmail", 5);
    fieldLabel(frParty, QStringLiteral("DESCRIPTION:"), 6);
    txtPartyDesc = textBox(frParty, "txtPartyDesc", 6);

    fieldLabel(frParty, QStringLiteral("CARE OF:"), 7);
    cmbCareOf = new QComboBox(frParty);
    cmbCareOf->setObjectName(QStringLiteral("cmbCareOf"));
    Twips::setGeometry(cmbCareOf, BoxLeft, rowTop(7), BoxWidth, BoxHeight);

    fieldLabel(frParty, QStringLiteral("CURRENCY:"), 8);
    txtCurrency = textBox(frParty, "txtCurrency", 8, BoxLeft, 1350);

    fieldLabel(frParty, QStringLiteral("PAYMENT TERM:"), 9);
    txtPaymentTerm = textBox(frParty, "txtPaymentTerm", 9, BoxLeft, 900);
    txtPaymentTerm->setText(QStringLiteral("0"));
    fieldLabel(frParty, QStringLiteral("CREDIT LIMIT:"), 9, 2970, 1290);
    txtCreditLimit = textBox(frParty, "txtCreditLimit", 9, 4350, BoxLeft + BoxWidth - 4350);
    txtCreditLimit->setText(QStringLiteral("0"));
    txtPaymentTerm->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtCreditLimit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    fieldLabel(frParty, QStringLiteral("BALANCE:"), 10);
    txtBalance = textBox(frParty, "txtBalance", 10, BoxLeft, 2700);
    txtBalance->setText(QStringLiteral("0"));
    txtBalance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmbDBCR = new QComboBox(frParty);
    cmbDBCR->setObjectName(QStringLiteral("cmbDBCR"));
    Twips::setGeometry(cmbDBCR, BoxLeft + 2700 + 120, rowTop(10), BoxWidth - 2700 - 120, BoxHeight);

    fieldLabel(frParty, QStringLiteral("DATE:"), 11);
    mskDate = MakeMask(frParty, QStringLiteral("mskDate"), MaskBox::DateMask);
    Twips::setGeometry(mskDate, BoxLeft, rowTop(11), 1350, BoxHeight);

    dgPartyInfo = new DataGrid(frParty);
    dgPartyInfo->setObjectName(QStringLiteral("dgPartyInfo"));
    dgPartyInfo->setFocusPolicy(Qt::NoFocus);
    Twips::setGeometry(dgPartyInfo, GridLeft, rowTop(0), GridWidth, rowTop(11) + BoxHeight - rowTop(0));
    dgPartyInfo->setColumns({{QStringLiteral("PARTY CODE"), 1400}, {QStringLiteral("PARTY NAME"), 2750}});

    frButton = frame(frOuterParty, "frButton");
    Twips::setGeometry(frButton, Margin, ButtonFrameTop, FrameWidth, ButtonFrameHeight);
    cmdPartySave = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Save"), frButton);
    cmdPartySave->setObjectName(QStringLiteral("cmdPartySave"));
    cmdPartyCancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"),
                                     frButton);
    cmdPartyCancel->setObjectName(QStringLiteral("cmdPartyCancel"));
    for (QPushButton* b : {cmdPartySave, cmdPartyCancel}) {
        b->setAutoDefault(false);
        Twips::setGeometry(b, 0, (ButtonFrameHeight - ButtonHeight) / 2, ButtonWidth, ButtonHeight);
    }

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

void frmPartyInfo::placeButtons()
{
    // Side by side in the middle of their frame, a little apart.
    CentreButtons(frButton, cmdPartySave, cmdPartyCancel, frmPartyInfoLocal::ButtonGap);
}

void frmPartyInfo::Form_Load()
{
    CenterFrame(this, frOuterParty);
    SetTitleLabel(lblParty, frParty);
    placeButtons();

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
        dgPartyInfo->setColumns({{QStringLiteral("PARTY CODE"), 1400}, {QStringLiteral("PARTY NAME"), 2750}});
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
