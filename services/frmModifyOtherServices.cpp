/*
 * Lets an existing service entry be modified or deleted. Leaving the voucher box lists that
 * voucher's record numbers and loads the last one; leaving the record box loads the record shown.
 * A found entry fills the shared ServiceEntryBoxes and is kept in loaded_, which MODIFY and DELETE
 * require and act on. loaded_ is reset at the start of each list or load and after each successful
 * MODIFY or DELETE. Database errors arrive as DbError and are shown with MsgCritical.
 */
#include "services/frmModifyOtherServices.h"

#include "core/data/Dates.h"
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
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// The most characters the voucher box takes, set through its MaxLength.
constexpr int VoucherTypingLimit = 35;

// A number typed into a box: nothing for an empty text or one that is not a
// whole number above 0.
std::optional<qint64> numberOf(const QString& text)
{
    // toLongLong fails on text that is not a number or is out of range. For example, " 12 " gives
    // 12, while "0", "-5" and "1a" give nothing.
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (!ok || n <= 0)
        return std::nullopt;
    return n;
}

} // namespace

frmModifyOtherServices::frmModifyOtherServices()
{
    setObjectName(QStringLiteral("frmModifyOtherServices"));
    setWindowTitle(ServiceText::ModifyTitle);
    ShortCaption = ServiceText::ModifyShortCaption;

    frOuterServices = MakeFrame(this, QStringLiteral("frOuterServices"));
    Twips::setGeometry(frOuterServices, 0, 0, OuterWidth, outerHeight());
    frServices = MakeFrame(frOuterServices, QStringLiteral("frServices"));
    Twips::setGeometry(frServices, Margin, Margin, InnerWidth, TitleFrameHeight);
    lblServices = MakeTitle(frServices, QStringLiteral("lblServices"), ServiceText::ModifyTitle);

    // The shared boxes are built with the modify window's invoice typing limit.
    buildBoxes(this, frOuterServices, Margin, FieldsTop, InnerWidth, ModifyInvoiceTypingLimit);
    fieldLabel(QStringLiteral("VOUCHER #:"), 0, Column::Left);
    txtVoucherNo = new QLineEdit(Frame4);
    txtVoucherNo->setObjectName(QStringLiteral("txtVoucherNo"));
    Twips::setGeometry(txtVoucherNo, BoxLeft, rowTop(0), NumberWidth, BoxHeight);
    fieldLabel(QStringLiteral("RECORD #:"), 0, Column::Middle, 1440);
    cmbRecordNo = MakeCombo(Frame4, QStringLiteral("cmbRecordNo"), true);
    Twips::setGeometry(cmbRecordNo, MiddleBoxLeft, rowTop(0), NumberWidth, BoxHeight);
    // The amounts start empty.
    txtReceivedAmount->clear();
    txtPaidAmount->clear();

    frButton = MakeFrame(frOuterServices, QStringLiteral("frButton"));
    Twips::setGeometry(frButton, Margin, buttonFrameTop(), InnerWidth, ButtonFrameHeight);
    cmdModify = MakePictureButton(frButton, QStringLiteral("cmdModify"), QStringLiteral("MODIFY"));
    cmdDelete = MakePictureButton(frButton, QStringLiteral("cmdDelete"), QStringLiteral("DELETE"));
    cmdCancel = MakePictureButton(frButton, QStringLiteral("cmdCancel"), QStringLiteral("CANCEL"));
    for (QPushButton* b : {cmdModify, cmdDelete, cmdCancel})
        Twips::setGeometry(b, 0, (ButtonFrameHeight - ButtonHeight) / 2, ButtonWidth, ButtonHeight);

    // Each box is tabbed to from the one before it, so Tab runs from the voucher box through the
    // entry boxes to CANCEL.
    QWidget* order[] = {txtVoucherNo,   cmbRecordNo,       txtInvoiceNo,  cmbPartyName,   mskPartyCode,
                        mskDate,        txtDescription,    txtReceivedAmount, txtPaidAmount, cmbPayableName,
                        mskPayableCode, txtIncome,         txtExpense,    cmbIncomeName,  mskIncomeCode,
                        cmbCareOf,      cmdModify,         cmdDelete,     cmdCancel};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    imgCancel->raise();
    imgMinimize->raise();

    bindBoxes();
    Events* ev = Events::of(txtVoucherNo);
    ev->GotFocus = [this] { TextGotFocus(txtVoucherNo); };
    // Enter is turned into Tab before the digit filter sees the key.
    ev->KeyPress = [](int& k) {
        EnterToTab(k);
        DigitsKeyPress(k);
    };
    ev->MaxLength = VoucherTypingLimit;
    ev->LostFocus = [this] { txtVoucherNo_LostFocus(); };
    Bind::combo(cmbRecordNo);
    Events::of(cmbRecordNo)->LostFocus = [this] { cmbRecordNo_LostFocus(); };
    // The date is checked by MODIFY.
    Bind::mask(mskDate);

    ev = Events::of(cmdModify);
    ev->Check = [this] { return cmdModify_Check(); };
    ev->Click = [this] { cmdModify_Click(); };
    Events::of(cmdDelete)->Click = [this] { cmdDelete_Click(); };
    Events::of(cmdCancel)->Click = [this] { cmdCancel_Click(); };
}

void frmModifyOtherServices::Form_Load()
{
    CenterFrame(this, frOuterServices);
    SetTitleLabel(lblServices, frServices);
    CentreButtons(frButton, cmdModify, cmdDelete, cmdCancel);
}

void frmModifyOtherServices::Form_Activate()
{
    // A loaded entry keeps its accounts: MODIFY would otherwise move its
    // receivable line to the first account of the list.
    refillLists(!loaded_, false);
}

void frmModifyOtherServices::txtVoucherNo_LostFocus()
{
    TextLostFocus(txtVoucherNo);
    // Checked when the user moves on in this window; CANCEL only hides it.
    if (!focusStaysHere() || QApplication::focusWidget() == cmdCancel)
        return;
    ListRecords();
}

void frmModifyOtherServices::ListRecords()
{
    // A new list replaces the entry loaded before, whatever it finds.
    loaded_.reset();
    // An empty voucher box is refused and leaves loaded_ already reset.
    if (txtVoucherNo->text().trimmed().isEmpty()) {
        MsgCritical(ServiceText::VoucherMissing);
        txtVoucherNo->setFocus();
        return;
    }
    QList<qint64> records;
    try {
        // A voucher text that is not a whole number above 0 gives an empty list without a query.
        if (const std::optional<qint64> voucher = numberOf(txtVoucherNo->text()))
            records = RecordNumbersOf(*voucher);
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return;
    }
    {
        // With signals blocked, clearing and refilling the list emits no change signals for the
        // in-between states.
        const QSignalBlocker quiet(cmbRecordNo);
        cmbRecordNo->clear();
        for (qint64 r : records)
            cmbRecordNo->addItem(QString::number(r));
        // This selects the last record number. For example, records 3, 7, 9 select index 2, which
        // is "9". An empty list gives -1, and the edit text is cleared too, so loadEntry returns
        // without loading.
        cmbRecordNo->setCurrentIndex(int(records.size()) - 1);
        if (records.isEmpty())
            cmbRecordNo->setEditText(QString());
    }
    loadEntry();
}

void frmModifyOtherServices::cmbRecordNo_LostFocus()
{
    FieldLostFocus(cmbRecordNo);
    loadEntry();
}

void frmModifyOtherServices::clearEntryBoxes()
{
    for (QLineEdit* box : {txtVoucherNo, txtInvoiceNo, txtDescription, txtReceivedAmount, txtPaidAmount})
        box->clear();
    // The code boxes get the empty account code rather than a blank mask.
    mskPartyCode->setMaskText(Accounts::EmptyCode);
    mskPayableCode->setMaskText(Accounts::EmptyCode);
    mskDate->clearMask();
}

void frmModifyOtherServices::loadEntry()
{
    const QString recordText = cmbRecordNo->currentText().trimmed();
    // An empty record text returns before loaded_ is reset, so an entry loaded earlier stays the
    // subject of MODIFY and DELETE.
    if (recordText.isEmpty())
        return;
    // Whatever the load finds, the entry loaded before is no longer the
    // subject of MODIFY and DELETE.
    loaded_.reset();
    const std::optional<qint64> voucher = numberOf(txtVoucherNo->text());
    const std::optional<qint64> record = numberOf(recordText);
    std::optional<LoadedEntry> entry;
    try {
        // A voucher or record text that does not parse is treated as not found and empties the
        // boxes.
        if (voucher && record)
            entry = LoadServiceEntry(*voucher, *record);
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return;
    }
    if (!entry) {
        clearEntryBoxes();
        return;
    }
    const ServiceEntry& e = entry->entry;
    txtVoucherNo->setText(QString::number(e.voucherNo));
    txtInvoiceNo->setText(e.invoiceNo);
    // The names shown are the chart's names of the stored codes, found by
    // the codes' lookups.
    mskPartyCode->setMaskText(e.partyCode);
    ShowDate(e.date, mskDate);
    // The entry's stored date is kept in the run state.
    rt().OldVoucherDate = e.date;
    txtDescription->setText(e.service);
    showAmount(txtReceivedAmount, e.serviceAmount);
    showAmount(txtPaidAmount, e.agentAmount);
    mskPayableCode->setMaskText(e.agentCode);
    // A care-of name that is missing from the list is added so that SetComboText can show it.
    if (!e.careOf.isEmpty() && cmbCareOf->findText(e.careOf) < 0)
        cmbCareOf->addItem(e.careOf);
    SetComboText(cmbCareOf, e.careOf);
    // The margin of the entry as loaded, kept beside NewServiceProfit.
    OldServiceProfit = entry->margin;
    mskIncomeCode->setMaskText(e.incomeCode);
    // The entry becomes the loaded one only after all its boxes are filled.
    loaded_ = entry;
}

bool frmModifyOtherServices::cmdModify_Check()
{
    // The checks run in this order: loaded entry, accounts, date, closing date, the stored date's
    // period, different accounts, swap, amounts. The first failure stops them.
    if (!loaded_ || cmbRecordNo->currentText().trimmed().isEmpty()) {
        MsgCritical(ServiceText::RecordMissing);
        cmbRecordNo->setFocus();
        return false;
    }
    try {
        if (!checkAccounts())
            return false;
        if (!CheckDate(mskDate) || !CheckClosingDate(mskDate))
            return false;
        // An entry of a closed period is neither changed nor moved out of it.
        if (ClosingFaultOf(loaded_->entry.date, StoredClosingDate()) != ClosingFault::None) {
            MsgCritical(DateText::DateClosed);
            mskDate->setFocus();
            return false;
        }
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return false;
    }
    if (!checkDifferentAccounts())
        return false;
    // This refuses a plain swap. For example, a loaded party A with agent B, edited to party B
    // with payable A, is refused.
    if (mskPayableCode->Text() == loaded_->entry.partyCode && mskPartyCode->Text() == loaded_->entry.agentCode) {
        MsgCritical(ServiceText::Swapped);
        cmbPartyName->setFocus();
        return false;
    }
    if (!checkAmounts())
        return false;
    // showMargin also shows the margin in the income and expense boxes.
    NewServiceProfit = showMargin();
    return true;
}

void frmModifyOtherServices::cmdModify_Click()
{
    if (!loaded_) {
        MsgCritical(ServiceText::RecordMissing);
        cmbRecordNo->setFocus();
        return;
    }
    const ServiceEntry edited = entryFromBoxes();
    // The run's working date becomes the edited date before the write.
    rt().WorkingDate = edited.date;
    ServiceResult r;
    try {
        r = ModifyServiceEntry(*loaded_, edited, CurrentStamp());
    } catch (const DbError& e) {
        MsgCritical(ServiceText::NotModified + e.message());
        return;
    }
    // The date refusals send the focus to the date box; the others leave the focus where it is.
    if (r.refusal != ServiceRefusal::None) {
        MsgCritical(ServiceRefusalText(r.refusal));
        if (r.refusal == ServiceRefusal::DateClosed || r.refusal == ServiceRefusal::DateMissing)
            mskDate->setFocus();
        return;
    }
    // The entry is no longer loaded, so a second MODIFY or DELETE is refused until an entry is
    // loaded again.
    loaded_.reset();
    MsgInformation(ServiceText::Modified);
    // The voucher box shows the next free number; the other boxes keep the
    // modified entry's values.
    try {
        // If this fails, the message is shown and the voucher box still takes the focus.
        NextVoucherNo(mskDate, txtVoucherNo, VoucherTypes::OtherServices);
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
    txtVoucherNo->setFocus();
}

void frmModifyOtherServices::cmdDelete_Click()
{
    if (!loaded_ || cmbRecordNo->currentText().trimmed().isEmpty()) {
        MsgCritical(ServiceText::RecordMissing);
        cmbRecordNo->setFocus();
        return;
    }
    ServiceResult r;
    try {
        r = DeleteServiceEntry(*loaded_);
    } catch (const DbError& e) {
        MsgCritical(ServiceText::NotDeleted + e.message());
        return;
    }
    if (r.refusal != ServiceRefusal::None) {
        MsgCritical(ServiceRefusalText(r.refusal));
        return;
    }
    // As after MODIFY, no entry stays loaded.
    loaded_.reset();
    MsgInformation(ServiceText::Deleted);
    txtVoucherNo->clear();
    txtVoucherNo->setFocus();
}

void frmModifyOtherServices::cmdCancel_Click()
{
    // Hide keeps the boxes and loaded_ for the next opening.
    Hide();
}

void frmModifyOtherServices::mnuModifyOtherServices_Click()
{
    instance()->Show();
}

void OpenModifyOtherServices()
{
    frmModifyOtherServices::mnuModifyOtherServices_Click();
}
