/*
 * Builds and drives the input boxes of the service entry window inside Frame4. buildBoxes lays out
 * the boxes and must run before bindBoxes, which attaches the key, focus and change handlers. Each
 * account has a name combo and a code mask. Editing either one looks up the other through
 * nameToCode and codeToName, which share the pairing_ flag, so the update one causes does not
 * start the reverse lookup. refillLists reloads the lists and sets ListsLoading so lookups pause
 * meanwhile. The check, margin and entryFromBoxes methods turn the boxes into a ServiceEntry for
 * the rules in ServiceEntries.
 */
#include "services/ServiceEntryBoxes.h"

#include "vouchers/Postings.h"

#include "core/data/Lookups.h"
#include "core/forms/Chrome.h"
#include "core/forms/DateChecks.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/FormKit.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "vouchers/Postings.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace {

QLineEdit* makeText(QWidget* parent, const char* name, int left, int top, int width)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    Twips::setGeometry(box, left, top, width, ServiceEntryBoxes::BoxHeight);
    return box;
}

QLineEdit* makeAmount(QWidget* parent, const char* name, int left, int top, int width, bool locked)
{
    QLineEdit* box = makeText(parent, name, left, top, width);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setReadOnly(locked);
    return box;
}

MaskBox* makeMask(QWidget* parent, const char* name, const char* mask, int left, int top, int width)
{
    MaskBox* box = MakeMask(parent, QString::fromLatin1(name), mask);
    Twips::setGeometry(box, left, top, width, ServiceEntryBoxes::BoxHeight);
    return box;
}

QComboBox* makeCombo(QWidget* parent, const char* name, bool editable, int left, int top, int width)
{
    QComboBox* box = MakeCombo(parent, QString::fromLatin1(name), editable);
    if (editable) {
        // The typed text is completed from the list, in place.
        box->completer()->setCompletionMode(QCompleter::InlineCompletion);
        box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    }
    // At most 15 items show before the drop-down list scrolls.
    box->setMaxVisibleItems(15);
    Twips::setGeometry(box, left, top, width, ServiceEntryBoxes::BoxHeight);
    return box;
}

} // namespace

QLabel* ServiceEntryBoxes::fieldLabel(const QString& text, int row, Column column, int width)
{
    QLabel* l = MakeFieldLabel(Frame4, text);
    // A label ends 60 units to the left of its column's box. For example, the 1500-wide invoice
    // label spans from RightBoxLeft - 1560 to RightBoxLeft - 60.
    const int box = column == Column::Left ? BoxLeft : column == Column::Middle ? MiddleBoxLeft : RightBoxLeft;
    Twips::setGeometry(l, box - 60 - width, rowTop(row), width, BoxHeight);
    return l;
}

void ServiceEntryBoxes::buildBoxes(QWidget* window, QWidget* outer, int frameLeft, int frameTop, int frameWidth,
                                   int invoiceTypingLimit)
{
    // window_ is kept for focusStaysHere, which asks whether focus went to a control inside this
    // window.
    window_ = window;
    Frame4 = MakeFrame(outer, QStringLiteral("Frame4"));
    Twips::setGeometry(Frame4, frameLeft, frameTop, frameWidth, frameHeight());
    QWidget* f = Frame4;
    const int nameWidth = NameWidth;
    const int codeWidth = CodeWidth;
    const int amountWidth = AmountWidth;

    fieldLabel(QStringLiteral("INVOICE #:"), 0, Column::Right, 1500);
    txtInvoiceNo = makeText(f, "txtInvoiceNo", RightBoxLeft, rowTop(0), 1500);

    fieldLabel(QStringLiteral("RECEIVABLE NAME:"), 1, Column::Left);
    cmbPartyName = makeCombo(f, "cmbPartyName", true, BoxLeft, rowTop(1), nameWidth);
    fieldLabel(QStringLiteral("RECEIVABLE CODE:"), 1, Column::Right);
    mskPartyCode = makeMask(f, "mskPartyCode", MaskBox::CodeMask, RightBoxLeft, rowTop(1), codeWidth);

    fieldLabel(QStringLiteral("DATE:"), 2, Column::Left);
    mskDate = makeMask(f, "mskDate", MaskBox::DateMask, BoxLeft, rowTop(2), codeWidth);

    fieldLabel(QStringLiteral("DESCRIPTION:"), 3, Column::Left);
    // The description box runs from the left column to the right edge of the right amount box.
    txtDescription = makeText(f, "txtDescription", BoxLeft, rowTop(3), RightBoxLeft + AmountWidth - BoxLeft);

    fieldLabel(QStringLiteral("RECEIVABLE:"), 4, Column::Left);
    txtReceivedAmount = makeAmount(f, "txtReceivedAmount", BoxLeft, rowTop(4), amountWidth, false);
    fieldLabel(QStringLiteral("PAYABLE AMOUNT:"), 4, Column::Right);
    txtPaidAmount = makeAmount(f, "txtPaidAmount", RightBoxLeft, rowTop(4), amountWidth, false);

    fieldLabel(QStringLiteral("PAYABLE NAME:"), 5, Column::Left);
    cmbPayableName = makeCombo(f, "cmbPayableName", true, BoxLeft, rowTop(5), nameWidth);
    fieldLabel(QStringLiteral("PAYABLE CODE:"), 5, Column::Right);
    mskPayableCode = makeMask(f, "mskPayableCode", MaskBox::CodeMask, RightBoxLeft, rowTop(5), codeWidth);

    fieldLabel(QStringLiteral("INCOME/EXPENSE:"), 6, Column::Left);
    txtIncome = makeAmount(f, "txtIncome", BoxLeft, rowTop(6), amountWidth, true);
    // The expense box sits 120 units to the right of the income box on the same row.
    txtExpense = makeAmount(f, "txtExpense", BoxLeft + amountWidth + 120, rowTop(6), amountWidth, true);
    txtIncome->setText(QStringLiteral("0"));
    txtExpense->setText(QStringLiteral("0"));
    // The income account is always "OTHER SERVICES INCOM" for a new entry and
    // the stored one for a loaded entry: kept, not shown.
    cmbIncomeName = makeCombo(f, "cmbIncomeName", true, RightBoxLeft, rowTop(6), codeWidth);
    mskIncomeCode = makeMask(f, "mskIncomeCode", MaskBox::CodeMask, RightBoxLeft, rowTop(6), codeWidth);
    cmbIncomeName->hide();
    mskIncomeCode->hide();

    fieldLabel(QStringLiteral("CARE OF:"), 7, Column::Left);
    cmbCareOf = makeCombo(f, "cmbCareOf", false, BoxLeft, rowTop(7), nameWidth);

    // Enter is turned into Tab first, and then only digits are let through.
    Events::of(txtInvoiceNo)->KeyPress = [](int& k) {
        EnterToTab(k);
        DigitsKeyPress(k);
    };
    Events::of(txtInvoiceNo)->MaxLength = invoiceTypingLimit;
}

void ServiceEntryBoxes::bindBoxes()
{
    Events* ev = Events::of(txtInvoiceNo);
    ev->GotFocus = [this] { TextGotFocus(txtInvoiceNo); };
    ev->LostFocus = [this] { TextLostFocus(txtInvoiceNo); };

    Bind::freeText(txtDescription);
    Events::of(txtDescription)->KeyPress = [](int& k) {
        EnterToTab(k);
        TextKeyPress(k);
    };
    Events::of(txtDescription)->MaxLength = DescriptionTypingLimit;

    // The amounts take whole numbers as typed; they are never rounded.
    for (QLineEdit* box : {txtReceivedAmount, txtPaidAmount}) {
        ev = Events::of(box);
        ev->GotFocus = [box] {
            TextGotFocus(box);
            // A zero amount is cleared on entry, so typing replaces it.
            ClearZeroAmount(box);
        };
        ev->KeyPress = [](int& k) {
            EnterToTab(k);
            DigitsKeyPress(k);
        };
        ev->MaxLength = AmountTypingLimit;
        ev->LostFocus = [box] {
            // An empty amount is shown as "0" again. amountOf treats empty text as zero anyway.
            if (box->text().isEmpty())
                box->setText(QStringLiteral("0"));
            TextLostFocus(box);
        };
    }
    // The margin boxes are locked; Enter moves on from them too.
    for (QLineEdit* box : {txtIncome, txtExpense}) {
        ev = Events::of(box);
        ev->GotFocus = [box] { TextGotFocus(box); };
        ev->KeyPress = [](int& k) { EnterToTab(k); };
        ev->LostFocus = [box] { TextLostFocus(box); };
    }

    struct Pair {
        QComboBox* name;
        MaskBox* code;
        bool always;   // the income pair looks up while the lists load too
    };
    // The handlers capture p by value, since the loop's temporary pairs do not outlive the loop.
    for (const Pair& p : {Pair{cmbPartyName, mskPartyCode, false}, Pair{cmbPayableName, mskPayableCode, false},
                          Pair{cmbIncomeName, mskIncomeCode, true}}) {
        Bind::combo(p.name, true);
        ev = Events::of(p.name);
        // Both change and focus loss look up the other box. A lookup done while another is running
        // returns at once because of pairing_, so writing the code from the name does not send a
        // lookup back.
        ev->Change = [this, p] {
            if (p.always || !ListsLoading)
                nameToCode(p.name, p.code);
        };
        ev->LostFocus = [this, p] {
            FieldLostFocus(p.name);
            if (p.always || !ListsLoading)
                nameToCode(p.name, p.code);
        };
        ev = Events::of(p.code);
        ev->GotFocus = [p] { MaskGotFocus(p.code); };
        ev->KeyPress = [](int& k) { EnterToTab(k); };
        ev->Change = [this, p] {
            if (p.always || !ListsLoading)
                codeToName(p.code, p.name);
        };
        ev->LostFocus = [this, p] {
            FieldLostFocus(p.code);
            if (p.always || !ListsLoading)
                codeToName(p.code, p.name);
        };
    }

    Bind::combo(cmbCareOf);
}

void ServiceEntryBoxes::nameToCode(QComboBox* nameBox, MaskBox* codeBox)
{
    // While one lookup of a pair is running, the change it causes in the other box does nothing.
    if (pairing_)
        return;
    pairing_ = true;
    try {
        // A DbError is shown as a message, and pairing_ is cleared afterwards in that case too.
        GetPartyCode(nameBox, codeBox);
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
    pairing_ = false;
}

void ServiceEntryBoxes::codeToName(MaskBox* codeBox, QComboBox* nameBox)
{
    if (pairing_)
        return;
    pairing_ = true;
    try {
        // A code that names no account leaves the name as it is.
        const QString name = PartyNameOf(codeBox->Text());
        // The name is set only when it differs, which avoids a needless change event and keeps the
        // user's text when the code names no account.
        if (!name.isEmpty() && name != nameBox->currentText())
            SetComboText(nameBox, name);
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
    pairing_ = false;
}

void ServiceEntryBoxes::refillLists(bool resetChoice, bool proposeIncome)
{
    // While this flag is set, lookups stop for the party and payable pairs, so filling their lists
    // does not overwrite the codes. The income pair still looks up.
    ListsLoading = true;
    try {
        FillPartyNamesExceptCash(cmbPartyName);
        FillPartyNamesExceptCash(cmbPayableName);
        FillList(cmbIncomeName, {});
        if (cmbPartyName->count() > 0) {
            // The flag is cleared only when the party list has items, and before the first party
            // is chosen, so choosing it looks up its code.
            ListsLoading = false;
            if (resetChoice) {
                SetComboText(cmbPartyName, cmbPartyName->itemText(0));
                nameToCode(cmbPartyName, mskPartyCode);
            }
        }
        // With resetChoice the care-of list is refilled fresh. Without it, the current care-of
        // text is kept and added to the list if it is missing.
        if (resetChoice) {
            FillCareOfNames(cmbCareOf);
        } else {
            // A care-of name no longer registered stays the entry's.
            const QString careOf = cmbCareOf->currentText();
            FillList(cmbCareOf, CareOfNames());
            if (!careOf.isEmpty() && cmbCareOf->findText(careOf) < 0)
                cmbCareOf->addItem(careOf);
            SetComboText(cmbCareOf, careOf);
        }
        if (proposeIncome) {
            // The income account is chosen by name, and its code is looked up even if ListsLoading
            // is still set.
            SetComboText(cmbIncomeName, ServiceText::IncomeAccountName);
            nameToCode(cmbIncomeName, mskIncomeCode);
        }
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

bool ServiceEntryBoxes::checkAccounts()
{
    const auto refuse = [](const QString& message, QWidget* focus) {
        MsgCritical(message);
        if (focus)
            focus->setFocus();
        return false;
    };
    // Accounts are checked in the order receivable, payable, income, and the first failure stops
    // the check. An empty code puts focus on the code box, and a code of an unknown or group
    // account puts it on the name combo.
    if (!CheckPartyName(cmbPartyName))
        return false;
    if (mskPartyCode->Text() == Accounts::EmptyCode)
        return refuse(ServiceText::PartyCodeMissing, mskPartyCode);
    if (!IsPostingAccount(mskPartyCode->Text()))
        return refuse(ServiceText::CodeNotFound, cmbPartyName);
    if (!CheckPartyName(cmbPayableName))
        return false;
    if (mskPayableCode->Text() == Accounts::EmptyCode)
        return refuse(ServiceText::AgentCodeMissing, mskPayableCode);
    if (!IsPostingAccount(mskPayableCode->Text()))
        return refuse(ServiceText::CodeNotFound, cmbPayableName);
    // The income boxes are not shown: the focus stays where it is.
    rt().PartyNameValid = PartyNameExists(cmbIncomeName->currentText());
    if (!rt().PartyNameValid)
        return refuse(LookupText::PartyNameNotFound, nullptr);
    if (mskIncomeCode->Text() == Accounts::EmptyCode)
        return refuse(ServiceText::IncomeCodeMissing, nullptr);
    if (!IsPostingAccount(mskIncomeCode->Text()))
        return refuse(ServiceText::CodeNotFound, nullptr);
    return true;
}

bool ServiceEntryBoxes::checkDifferentAccounts()
{
    if (mskPartyCode->Text() != mskPayableCode->Text())
        return true;
    MsgCritical(ServiceText::SameAccounts);
    cmbPartyName->setFocus();
    return false;
}

std::optional<Money> ServiceEntryBoxes::amountOf(const QLineEdit* box)
{
    const QString t = box->text().trimmed();
    // Empty text counts as zero, not as an error.
    if (t.isEmpty())
        return Money();
    // What the ledger takes: a line beyond the largest amount could carry a
    // balance past the range of an amount.
    const std::optional<Money> m = Money::parse(t);
    // Text that does not parse, a negative value and any value above Postings::LargestAmount all
    // give no amount. For example, "-5" or "abc" is refused.
    if (!m || m->isNegative() || *m > Postings::LargestAmount)
        return std::nullopt;
    return m;
}

bool ServiceEntryBoxes::checkAmounts()
{
    // The received amount is checked before the paid amount. Only the first bad box gets the
    // message and the focus.
    for (const auto& [box, message] : {std::pair{txtReceivedAmount, ServiceText::ReceivedOutOfRange},
                                       std::pair{txtPaidAmount, ServiceText::PaidOutOfRange}}) {
        if (!amountOf(box)) {
            MsgCritical(message);
            box->setFocus();
            return false;
        }
    }
    return true;
}

void ServiceEntryBoxes::showAmount(QLineEdit* box, Money amount)
{
    box->setText(amount.toPlainString());
}

Money ServiceEntryBoxes::showMargin()
{
    // An amount that is out of range counts as 0 here, so the margin can be shown while the user
    // is still typing.
    const Money margin = ServiceMargin(amountOf(txtReceivedAmount).value_or(Money()),
                                       amountOf(txtPaidAmount).value_or(Money()));
    // A positive margin goes in the income box. Otherwise its negation goes in the expense box.
    // For example, received 1000 and paid 1250 show income 0 and expense 250.
    if (margin > Money()) {
        showAmount(txtIncome, margin);
        txtExpense->setText(QStringLiteral("0"));
    } else {
        txtIncome->setText(QStringLiteral("0"));
        showAmount(txtExpense, -margin);
    }
    return margin;
}

ServiceEntry ServiceEntryBoxes::entryFromBoxes() const
{
    // The record and voucher numbers stay 0 here, so the caller must set them. Amounts that are
    // out of range become 0, so checkAmounts must pass first.
    ServiceEntry e;
    e.invoiceNo = txtInvoiceNo->text().trimmed();
    e.date = DateOf(mskDate);
    e.partyCode = mskPartyCode->Text();
    e.agentCode = mskPayableCode->Text();
    e.incomeCode = mskIncomeCode->Text();
    e.service = txtDescription->text().trimmed();
    e.serviceAmount = amountOf(txtReceivedAmount).value_or(Money());
    e.agentAmount = amountOf(txtPaidAmount).value_or(Money());
    e.careOf = cmbCareOf->currentText();
    return e;
}

bool ServiceEntryBoxes::focusStaysHere() const
{
    // At a control's leaving the focus already sits where it went.
    const QWidget* to = QApplication::focusWidget();
    // A quiet focus change, or focus that has left this window, does not count as staying here.
    return !quietFocus_ && to && window_ && window_->isAncestorOf(to);
}
