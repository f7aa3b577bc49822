// How the menu items open the voucher window: the five ENTER VOUCHER items
// on an empty voucher of their kind, MODIFY VOUCHER on the voucher-number
// frame.
#include "vouchers/frmJournalVoucher.h"

#include "core/data/Clock.h"
#include "core/forms/DateChecks.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

void frmJournalVoucher::PrepareVoucherEntry()
{
    // Zeroed first, so if the read below fails, previousCash() shows zero rather than the last
    // figure.
    rt().CashInHand = Money();
    frmJournalVoucher* w = instance();
    w->showCashBoxes(true);
    try {
        keepCashInHand();
        w->txtPCashInHand->setText(Vouchers::CashShown(w->previousCash(), AmountDecimals()));
        w->table_.clear();
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
    w->loaded_.reset();
    rt().VoucherFormMode = VoucherModes::New;
    {
        // The date box's checks stay quiet while today's date is shown and the frame switches.
        const QuietFocus quiet(w->quiet_);
        ShowDate(Clock::today(), w->mskDate);
        w->switchFrame(true, w->mskDate);
    }
    w->setWindowTitle(VoucherText::EntryCaption);
    w->txtTotalCredit->clear();
    w->txtTotalDebit->clear();
    w->refreshGrid();
    w->Show();
    w->mskDate->setFocus();
}

void frmJournalVoucher::EnterVoucher(const QString& type)
{
    PrepareVoucherEntry();
    frmJournalVoucher* w = instance();
    {
        // Blocking the signals stops filling the list from fetching a number for each item. The
        // one explicit call below fetches the number for the chosen type and forces its side.
        const QSignalBlocker quiet(w->cmbVoucherType);
        w->cmbVoucherType->clear();
        w->cmbVoucherType->addItems(Vouchers::EntryTypeList(type));
        SetComboText(w->cmbVoucherType, type);
    }
    w->lblTitle->setText(Vouchers::TitleOf(type));
    w->cmbVoucherType_Change();
    w->mskDate->setFocus();
}

void frmJournalVoucher::ModifyVoucher()
{
    frmJournalVoucher* w = instance();
    // The cash boxes stay hidden until VIEW loads a voucher.
    w->showCashBoxes(false);
    try {
        w->table_.clear();
        FillList(w->cmbModifyVoucherType, Vouchers::TypesInLedger());
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
    w->loaded_.reset();
    rt().VoucherFormMode = VoucherModes::Modify;
    {
        const QuietFocus quiet(w->quiet_);
        // The voucher frame is hidden, so its date box gets today's date out of sight.
        w->switchFrame(false, w->cmbModifyVoucherType);
        ShowDate(Clock::today(), w->mskDate);
    }
    w->setWindowTitle(VoucherText::ModifyCaption);
    w->refreshGrid();
    w->Show();
    w->cmbModifyVoucherType->setFocus();
}

void OpenVoucherEntry(const QString& type)
{
    frmJournalVoucher::EnterVoucher(type);
}

void OpenModifyVoucher()
{
    frmJournalVoucher::ModifyVoucher();
}
