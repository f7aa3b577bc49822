// The voucher buttons of the voucher window: OK saves the voucher, DELETE
// deletes it, ADD A/C opens the account window, PRINT prints the voucher
// saved last.
#include "vouchers/frmJournalVoucher.h"

#include "core/forms/DateChecks.h"
#include "core/forms/ItemRunner.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "vouchers/VoucherPrints.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

bool frmJournalVoucher::cmdModifyVoucher_Check()
{
    try {
        if (!CheckDate(mskDate) || !CheckClosingDate(mskDate))
            return false;
        const VoucherKey key = headerOnScreen();
        if (key.number <= 0 || key.number > Postings::LargestVoucherNo)
            return true;   // the click says what is wrong
        // A voucher must not take the key of another voucher: a loaded one
        // moved to another number or date, or a new one numbered by hand.
        bool taken = false;
        if (rt().VoucherFormMode == VoucherModes::Modify && loaded_)
            taken = !(key == loaded_->key) && Vouchers::KeyTaken(key);
        else if (rt().VoucherFormMode == VoucherModes::New)
            taken = key.number != proposedNumber_ && Vouchers::KeyTaken(key);
        if (taken) {
            MsgCritical(VoucherText::Duplicate);
            txtVoucherNo->setFocus();
            return false;
        }
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return false;
    }
    return true;
}

void frmJournalVoucher::cmdModifyVoucher_Click()
{
    const QString mode = rt().VoucherFormMode;
    const std::optional<qint64> number = numberOf(txtVoucherNo->text());
    if (!number) {
        MsgCritical(VoucherText::NumberMissing);
        txtVoucherNo->setFocus();
        return;
    }
    VoucherKey header = headerOnScreen();
    rt().WorkingDate = header.date;
    if (!header.date.isValid()) {
        CheckDate(mskDate);
        return;
    }
    if (mode != VoucherModes::New && (mode != VoucherModes::Modify || !loaded_))
        return;

    Vouchers::SaveRequest request;
    request.header = header;
    if (mode == VoucherModes::New) {
        request.proposedNumber = proposedNumber_;
    } else {
        request.stored = loaded_;
        rt().OldVoucherDate = loaded_->key.date;
    }

    Vouchers::SaveResult result;
    try {
        result = Vouchers::SaveVoucher(table_, request, CurrentStamp());
    } catch (const DbError& e) {
        MsgCritical(VoucherText::NotSaved + e.message());
        return;
    }

    using Vouchers::Refusal;
    switch (result.refusal) {
    case Refusal::None:
        break;
    case Refusal::NoLines:
        MsgCritical(VoucherText::NoEntry);
        cmbPartyName->setFocus();
        return;
    case Refusal::Duplicate:
    case Refusal::OpeningNumber:
    case Refusal::NumberTooLarge:
        MsgCritical(Vouchers::RefusalText(result.refusal));
        txtVoucherNo->setFocus();
        return;
    case Refusal::PartyCodeNotFound:
    case Refusal::CashIsOtherSide:
        MsgCritical(Vouchers::RefusalText(result.refusal));
        cmbPartyName->setFocus();
        return;
    case Refusal::DateClosed:
    case Refusal::ClosingDateMissing:
        MsgCritical(Vouchers::RefusalText(result.refusal));
        if (result.refusal == Refusal::DateClosed)
            mskDate->setFocus();
        return;
    default:
        MsgCritical(Vouchers::RefusalText(result.refusal));
        return;
    }

    SavedVoucher = result.saved;
    rt().WorkingDate = result.saved.date;
    if (mode == VoucherModes::New) {
        MsgInformation(result.renumbered
                           ? VoucherText::SavedUnder.arg(header.number).arg(result.saved.number)
                           : VoucherText::Saved);
        txtTotalDebit->clear();
        txtTotalCredit->clear();
        txtCCashInHand->clear();
        cmbVoucherType->setFocus();
        try {
            keepCashInHand();
            txtPCashInHand->setText(Vouchers::CashShown(previousCash(), AmountDecimals()));
            proposedNumber_ = NextVoucherNumber(result.saved.type);
            txtVoucherNo->setText(QString::number(proposedNumber_));
        } catch (const DbError& e) {
            MsgCritical(e.message());
        }
        refreshGrid();
        return;
    }

    MsgInformation(VoucherText::Modified);
    txtTotalDebit->clear();
    txtTotalCredit->clear();
    loaded_.reset();
    // Back at the search, which names the voucher as it now stands.
    SetComboText(cmbModifyVoucherType, result.saved.type);
    txtShowVoucherNo->setText(QString::number(result.saved.number));
    ShowDate(result.saved.date, mskDateModifyVoucher);
    showCashBoxes(false);
    refreshGrid();
    switchFrame(false, cmbModifyVoucherType);
}

void frmJournalVoucher::cmdDeleteVoucher_Click()
{
    // A service entry's or stock issue's voucher goes with its record; asking
    // first would be idle.
    if (rt().VoucherFormMode == VoucherModes::Modify && loaded_) {
        if (const Vouchers::Refusal r = Vouchers::OwnedTypeRefusal(loaded_->key.type); r != Vouchers::Refusal::None) {
            MsgCritical(Vouchers::RefusalText(r));
            return;
        }
    }
    if (!MsgYesNoCritical(VoucherText::DeleteQuestion))
        return;
    rt().WorkingDate = DateOf(mskDate);
    const QString mode = rt().VoucherFormMode;
    if (mode == VoucherModes::Modify) {
        if (!loaded_)
            return;
        rt().OldVoucherDate = loaded_->key.date;
        Vouchers::SaveResult result;
        try {
            result = Vouchers::DeleteVoucher(*loaded_);
        } catch (const DbError& e) {
            MsgCritical(VoucherText::NotDeleted + e.message());
            return;
        }
        if (result.refusal != Vouchers::Refusal::None) {
            MsgCritical(Vouchers::RefusalText(result.refusal));
            return;
        }
        MsgInformation(VoucherText::Deleted);
        loaded_.reset();
    } else if (mode != VoucherModes::New) {
        return;
    }
    // The lines are discarded; should the closing question be answered No,
    // the window stays with an empty voucher (MODIFY: back at the search).
    try {
        table_.clear();
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
    txtTotalDebit->clear();
    txtTotalCredit->clear();
    txtCCashInHand->clear();
    refreshGrid();
    if (mode == VoucherModes::Modify) {
        showCashBoxes(false);
        switchFrame(false, cmbModifyVoucherType);
    }
    Unload();
}

void frmJournalVoucher::cmdAddParty_Click()
{
    // Through the main window's item, so a withheld CREATE ACCOUNT stays withheld.
    RunItem(QStringLiteral("mnuPPartyInfo"));
}

bool frmJournalVoucher::cmdPrint_Check()
{
    if (SavedVoucher.number > 0)
        return true;
    MsgCritical(VoucherText::SaveBeforePrint);
    txtVoucherNo->setFocus();
    return false;
}

void frmJournalVoucher::cmdPrint_Click()
{
    // The voucher saved last, by the key it was written with: not the
    // number box, which already shows the next number, nor a voucher
    // viewed since and not saved.
    if (SavedVoucher.number <= 0)
        return;
    cmdPrint->setEnabled(false);
    PrintSingleVoucher(SavedVoucher);
    cmdPrint->setEnabled(true);
    cmdPrint->setFocus();
}
