/*
 * Enters a new service entry. The record and voucher numbers are read-only and proposed from the
 * database. The record number is proposed on load and after each save. The voucher number is
 * proposed by the menu handler, after the date box is left with a valid date, and after each save.
 * SAVE's Check validates accounts, dates and amounts and stores the margin. Its Click saves the
 * entry and proposes the next numbers while the other boxes keep their values. CANCEL unloads the
 * window instead of hiding it.
 */
#include "services/frmOtherServices.h"

#include "core/data/Clock.h"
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

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A read-only number box at the given place, sized with the shared number width and box height.
QLineEdit* lockedNumber(QWidget* parent, const char* name, int left, int top)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    Twips::setGeometry(box, left, top, ServiceEntryBoxes::NumberWidth, ServiceEntryBoxes::BoxHeight);
    return box;
}

} // namespace

frmOtherServices::frmOtherServices()
{
    setObjectName(QStringLiteral("frmOtherServices"));
    setWindowTitle(ServiceText::EntryTitle);
    ShortCaption = ServiceText::EntryShortCaption;

    frOuterServices = MakeFrame(this, QStringLiteral("frOuterServices"));
    Twips::setGeometry(frOuterServices, 0, 0, OuterWidth, outerHeight());
    frServices = MakeFrame(frOuterServices, QStringLiteral("frServices"));
    Twips::setGeometry(frServices, Margin, Margin, InnerWidth, TitleFrameHeight);
    lblServices = MakeTitle(frServices, QStringLiteral("lblServices"), ServiceText::EntryTitle);

    buildBoxes(this, frOuterServices, Margin, FieldsTop, InnerWidth, InvoiceTypingLimit);
    fieldLabel(QStringLiteral("RECORD #:"), 0, Column::Left);
    txtRecordNo = lockedNumber(Frame4, "txtRecordNo", BoxLeft, rowTop(0));
    fieldLabel(QStringLiteral("VOUCHER #:"), 0, Column::Middle, 1440);
    txtVoucherNo = lockedNumber(Frame4, "txtVoucherNo", MiddleBoxLeft, rowTop(0));

    frButton = MakeFrame(frOuterServices, QStringLiteral("frButton"));
    Twips::setGeometry(frButton, Margin, buttonFrameTop(), InnerWidth, ButtonFrameHeight);
    cmdOkay = MakePictureButton(frButton, QStringLiteral("cmdOkay"), QStringLiteral("SAVE"));
    cmdCancel = MakePictureButton(frButton, QStringLiteral("cmdCancel"), QStringLiteral("CANCEL"));
    for (QPushButton* b : {cmdOkay, cmdCancel})
        Twips::setGeometry(b, 0, (ButtonFrameHeight - ButtonHeight) / 2, ButtonWidth, ButtonHeight);

    QWidget* order[] = {txtRecordNo,   txtVoucherNo,   txtInvoiceNo,      cmbPartyName,  mskPartyCode, mskDate,
                        txtDescription, txtReceivedAmount, txtPaidAmount, cmbPayableName, mskPayableCode, txtIncome,
                        txtExpense,    cmbIncomeName,  mskIncomeCode,     cmbCareOf,     cmdOkay,      cmdCancel};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    imgCancel->raise();
    imgMinimize->raise();

    bindBoxes();
    // The read-only boxes still get the Enter-to-Tab and digit key handlers.
    for (QLineEdit* box : {txtRecordNo, txtVoucherNo}) {
        Events* ev = Events::of(box);
        ev->GotFocus = [box] { TextGotFocus(box); };
        ev->KeyPress = [](int& k) { EnterToTab(k); DigitsKeyPress(k); };
        ev->LostFocus = [box] { TextLostFocus(box); };
    }
    // The date box is bound here rather than by Bind::mask, so that leaving it runs
    // mskDate_LostFocus.
    Events* ev = Events::of(mskDate);
    ev->GotFocus = [this] { MaskGotFocus(mskDate); };
    ev->KeyPress = [](int& k) { EnterToTab(k); MaskDigitsKeyPress(k); };
    ev->LostFocus = [this] { mskDate_LostFocus(); };

    ev = Events::of(cmdOkay);
    ev->Check = [this] { return cmdOkay_Check(); };
    ev->Click = [this] { cmdOkay_Click(); };
    Events::of(cmdCancel)->Click = [this] { cmdCancel_Click(); };
}

void frmOtherServices::Form_Load()
{
    CenterFrame(this, frOuterServices);
    SetTitleLabel(lblServices, frServices);
    CentreButtons(frButton, cmdOkay, cmdCancel);
    // Only the record number is proposed here; the voucher number is left to the menu handler and
    // the date box.
    proposeRecordNo();
}

void frmOtherServices::Form_Activate()
{
    refillLists(true, true);
}

// On a DbError the message is shown and the box keeps its previous number.
void frmOtherServices::proposeVoucherNo()
{
    try {
        txtVoucherNo->setText(QString::number(NextVoucherNumber(VoucherTypes::OtherServices)));
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

void frmOtherServices::proposeRecordNo()
{
    try {
        txtRecordNo->setText(QString::number(NextRecordNumber()));
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

void frmOtherServices::mskDate_LostFocus()
{
    FieldLostFocus(mskDate);
    // Checked when the user moves on in this window, not when another
    // window, the side panel or the menu takes the focus.
    if (!focusStaysHere())
        return;
    try {
        // A date that fails either check leaves the working date and voucher number as they were.
        if (!CheckDate(mskDate) || !CheckClosingDate(mskDate))
            return;
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return;
    }
    // The working date is set before the proposal, so the voucher number is proposed after the
    // date passes.
    rt().WorkingDate = DateOf(mskDate);
    proposeVoucherNo();
}

bool frmOtherServices::cmdOkay_Check()
{
    try {
        // The checks run in this order: accounts, date, closing date, different accounts, amounts.
        if (!checkAccounts())
            return false;
        // The date box checks itself when it is left, but a date the
        // opener set is never left: the save checks it too.
        if (!CheckDate(mskDate) || !CheckClosingDate(mskDate))
            return false;
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return false;
    }
    if (!checkDifferentAccounts() || !checkAmounts())
        return false;
    // The margin of the entry being saved, with showMargin also filling the income and expense
    // boxes.
    ServiceProfit = showMargin();
    return true;
}

void frmOtherServices::cmdOkay_Click()
{
    ServiceEntry e = entryFromBoxes();
    // toLongLong gives 0 for an empty or unparsable box.
    e.recordNo = txtRecordNo->text().toLongLong();
    e.voucherNo = txtVoucherNo->text().toLongLong();
    rt().WorkingDate = e.date;
    ServiceResult r;
    try {
        r = SaveServiceEntry(e, CurrentStamp());
    } catch (const DbError& err) {
        MsgCritical(ServiceText::NotSaved + err.message());
        return;
    }
    if (r.refusal != ServiceRefusal::None) {
        MsgCritical(ServiceRefusalText(r.refusal));
        // Date refusals focus the date box, account refusals focus the party name, and any other
        // refusal leaves the focus where it is.
        if (r.refusal == ServiceRefusal::DateClosed || r.refusal == ServiceRefusal::DateMissing)
            mskDate->setFocus();
        else if (r.refusal == ServiceRefusal::AccountMissing || r.refusal == ServiceRefusal::SameAccounts)
            cmbPartyName->setFocus();
        return;
    }
    // When the save moved the entry to other numbers, the message names them. For example, if the
    // proposed record number was taken, r.recordNo holds the one actually used.
    MsgInformation(r.renumbered ? ServiceText::SavedUnder.arg(r.recordNo).arg(r.voucherNo) : ServiceText::Saved);
    // The next voucher number is proposed first, so the invoice box receives the new number rather
    // than the saved one.
    proposeVoucherNo();
    txtInvoiceNo->setText(txtVoucherNo->text());
    txtVoucherNo->setFocus();
    proposeRecordNo();
}

void frmOtherServices::cmdCancel_Click()
{
    Unload();
}

void frmOtherServices::mnuEnterOtherServices_Click()
{
    // This is read before instance() is called, so it tells whether the window existed before this
    // click.
    const bool fresh = !exists();
    frmOtherServices* w = instance();
    // The computer's date at the click, not the entry date of the run.
    ShowDate(Clock::today(), w->mskDate);
    rt().WorkingDate = DateOf(w->mskDate);
    w->proposeVoucherNo();
    // A freshly loaded window proposes the voucher number as the invoice number.
    if (fresh)
        w->txtInvoiceNo->setText(w->txtVoucherNo->text());
    w->Show();
}

void OpenOtherServices()
{
    frmOtherServices::mnuEnterOtherServices_Click();
}
