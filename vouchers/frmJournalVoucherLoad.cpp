// VIEW on the voucher-number frame: the voucher named there loaded into the
// work table for modification and shown in the voucher frame; CANCEL.
#include "vouchers/frmJournalVoucher.h"

#include "core/forms/DateChecks.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// The voucher window's cash figures of a loaded voucher: always two decimals.
constexpr int LoadedCashDecimals = 2;

} // namespace

bool frmJournalVoucher::cmdVoucherNoOkay_Check()
{
    // Only the date is checked here. The number, type and opening-number checks run in the Click,
    // in that order.
    return CheckDate(mskDateModifyVoucher);
}

void frmJournalVoucher::cmdVoucherNoOkay_Click()
{
    // A VIEW discards whatever the work table holds first.
    loaded_.reset();
    try {
        // If clearing fails, nothing is loaded and loaded_ stays empty.
        table_.clear();
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return;
    }
    const std::optional<qint64> number = numberOf(txtShowVoucherNo->text());
    if (!number) {
        MsgCritical(VoucherText::ShowNumberMissing);
        txtShowVoucherNo->setFocus();
        return;
    }
    VoucherKey key;
    key.type = cmbModifyVoucherType->currentText();
    key.number = *number;
    key.date = DateOf(mskDateModifyVoucher);
    if (key.type.isEmpty()) {
        MsgCritical(VoucherText::TypeMissing);
        cmbModifyVoucherType->setFocus();
        return;
    }
    if (!key.date.isValid()) {
        CheckDate(mskDateModifyVoucher);
        return;
    }
    // The opening voucher's number cannot be opened for modification.
    if (key.number == Postings::OpeningVoucherNo) {
        MsgCritical(VoucherText::OpeningNumber);
        txtShowVoucherNo->setFocus();
        return;
    }
    rt().WorkingDate = key.date;

    std::optional<Vouchers::Loaded> loaded;
    try {
        loaded = Vouchers::LoadForModify(table_, key);
        if (!loaded) {
            MsgCritical(VoucherText::NotFound);
            txtShowVoucherNo->setFocus();
            return;
        }
        // The name box lists every account but cash and starts on the first.
        FillPartyNamesExceptCash(cmbPartyName);
        if (cmbPartyName->count() > 0)
            SetComboText(cmbPartyName, cmbPartyName->itemText(0));
        // The cash before the voucher's day.
        keepCashInHand(key.date);
        txtPCashInHand->setText(Vouchers::CashShown(previousCash(), LoadedCashDecimals));
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return;
    }
    // Set only after the load and the cash reading succeed. On any failure it stays reset, and OK
    // and DELETE then do nothing in MODIFY mode.
    loaded_ = loaded;
    {
        // While quiet_ is set, mskDate_LostFocus skips its checks, so showing the date fetches no
        // number.
        const QuietFocus quiet(quiet_);
        ShowDate(key.date, mskDate);
    }
    {
        // The type list holds only the loaded type. Its change handler is run once by hand below.
        const QSignalBlocker block(cmbVoucherType);
        cmbVoucherType->clear();
        cmbVoucherType->addItem(key.type);
        cmbVoucherType->setCurrentIndex(0);
    }
    cmbVoucherType_Change();
    txtVoucherNo->setText(QString::number(key.number));
    // cmbVoucherType_Change has just proposed a number; 0 marks that this voucher keeps its loaded
    // number.
    proposedNumber_ = 0;
    if (const QString title = Vouchers::TitleOf(key.type); !title.isEmpty())
        lblTitle->setText(title);
    refreshGrid();
    txtCCashInHand->clear();
    try {
        // The cash after is shown only for a cash voucher that has lines.
        if (const std::optional<WorkTotals> t = showTotals(false); t && Vouchers::IsCashVoucher(key.type))
            showCurrentCash(*t, LoadedCashDecimals);
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
    showCashBoxes(true);
    switchFrame(true, mskDate);
}

void frmJournalVoucher::cmdVoucherNoCancel_Click()
{
    Hide();
}
