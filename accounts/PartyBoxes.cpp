#include "accounts/PartyBoxes.h"

#include "core/forms/DateChecks.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/MaskBox.h"
#include "accounts/frmPartyInfo.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

constexpr int TextLength = 50;
constexpr int CurrencyLength = 10;
constexpr int BalanceLength = 11;

void bindMask(MaskBox* box)
{
    Events* ev = Events::of(box);
    ev->GotFocus = [box] { MaskGotFocus(box); };
    ev->KeyPress = [](int& k) { EnterToTab(k); };
    ev->LostFocus = [box] { FieldLostFocus(box); };
}

} // namespace

void BindPartyBoxes(const PartyBoxes& b)
{
    // Limits bind typing only: an account loaded for modification shows its values whole.
    for (QLineEdit* box : {b.name, b.address, b.phone, b.fax, b.email, b.description})
        Events::of(box)->MaxLength = TextLength;
    Events::of(b.currency)->MaxLength = CurrencyLength;
    Events::of(b.paymentTerm)->MaxLength = Accounts::PaymentTermDigits;
    Events::of(b.creditLimit)->MaxLength = Accounts::CreditLimitDigits;
    Events::of(b.balance)->MaxLength = BalanceLength;

    bindMask(b.code);
    bindMask(b.date);

    for (QLineEdit* box : {b.name, b.address, b.phone, b.fax, b.description, b.currency})
        Bind::freeText(box);

    // The e-mail takes any character, lower case included.
    Events* ev = Events::of(b.email);
    QLineEdit* email = b.email;
    ev->GotFocus = [email] { TextGotFocus(email); };
    ev->LostFocus = [email] { TextLostFocus(email); };

    for (QLineEdit* box : {b.paymentTerm, b.creditLimit}) {
        Bind::digits(box);
        Events::of(box)->LostFocus = [box] {
            TextLostFocus(box);
            if (box->text().trimmed().isEmpty())
                box->setText(QStringLiteral("0"));
        };
    }

    Bind::amount(b.balance, PartyInfoText::WrongBalance);

    QComboBox* side = b.side;
    QLineEdit* balance = b.balance;
    Bind::combo(b.careOf);
    Events::of(b.careOf)->KeyDown = [side](int, int shift) { FocusIfShift(side, shift); };
    Bind::combo(b.side);
    Events::of(b.side)->KeyDown = [balance](int, int shift) { FocusIfShift(balance, shift); };
}

void FillSides(QComboBox* side)
{
    side->clear();
    side->addItems({sideText(Side::DR), sideText(Side::CR)});
    side->setCurrentIndex(0);
}

Accounts::AccountDetails ReadPartyBoxes(const PartyBoxes& b)
{
    Accounts::AccountDetails d;
    d.code = b.code->Text();
    d.name = b.name->text();
    d.address = b.address->text();
    d.phone = b.phone->text();
    d.fax = b.fax->text();
    d.email = b.email->text();
    d.description = b.description->text();
    d.careOf = b.careOf->currentText();
    d.currency = b.currency->text();
    d.side = sideFromText(b.side->currentText()).value_or(Side::DR);
    d.openingDate = DateOf(b.date);
    return d;
}
