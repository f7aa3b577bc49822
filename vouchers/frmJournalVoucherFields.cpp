// The header and line boxes of the voucher window: what each does as it
// changes or as the focus leaves it, and the header as the boxes hold it.
#include "vouchers/frmJournalVoucher.h"

#include "core/forms/DateChecks.h"
#include "core/forms/Fields.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

std::optional<qint64> frmJournalVoucher::numberOf(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok || n < 0)
        return std::nullopt;
    return n;
}

VoucherKey frmJournalVoucher::headerOnScreen() const
{
    VoucherKey h;
    h.type = cmbVoucherType->currentText();
    h.number = numberOf(txtVoucherNo->text()).value_or(0);
    h.date = DateOf(mskDate);
    return h;
}

void frmJournalVoucher::cmbVoucherType_Change()
{
    // The next number does not depend on the date, so an incomplete date
    // box does not stand in its way.
    const QString type = cmbVoucherType->currentText();
    rt().WorkingDate = DateOf(mskDate);
    try {
        proposedNumber_ = NextVoucherNumber(type);
        txtVoucherNo->setText(QString::number(proposedNumber_));
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
    if (const std::optional<Side> forced = Vouchers::ForcedSide(type))
        SetComboText(cmbDBCR, sideText(*forced));
}

bool frmJournalVoucher::focusStaysHere() const
{
    // At a control's leaving the focus already sits where it went.
    const QWidget* to = QApplication::focusWidget();
    return !quiet_ && to && isAncestorOf(to);
}

void frmJournalVoucher::mskDate_LostFocus()
{
    FieldLostFocus(mskDate);
    // Checked when the user moves on in this window, not when another
    // window, the side panel or the menu takes the focus.
    if (!focusStaysHere())
        return;
    try {
        if (!CheckDate(mskDate) || !CheckClosingDate(mskDate))
            return;
        // A loaded voucher keeps its number.
        if (rt().VoucherFormMode == VoucherModes::New) {
            rt().WorkingDate = DateOf(mskDate);
            proposedNumber_ = NextVoucherNumber(cmbVoucherType->currentText());
            txtVoucherNo->setText(QString::number(proposedNumber_));
        }
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

void frmJournalVoucher::cmbPartyName_Change()
{
    try {
        const QString code = PartyCodeOf(cmbPartyName->currentText());
        if (code.isEmpty()) {
            // The balance shown stays that of the account named before.
            mskPartyCode->setMaskText(Accounts::EmptyCode);
            return;
        }
        mskPartyCode->setMaskText(code);
        const LedgerBalance b = AccountBalance(code);
        txtBalance->setText(b.hasPostings ? b.shown() : QString());
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

void frmJournalVoucher::cmbPartyName_LostFocus()
{
    FieldLostFocus(cmbPartyName);
    try {
        GetPartyCode(cmbPartyName, mskPartyCode);
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

void frmJournalVoucher::mskPartyCode_LostFocus()
{
    FieldLostFocus(mskPartyCode);
    try {
        const QString name = PartyNameOf(mskPartyCode->Text());
        if (!name.isEmpty())
            SetComboText(cmbPartyName, name);
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

void frmJournalVoucher::cmbDBCR_LostFocus()
{
    FieldLostFocus(cmbDBCR);
    if (!focusStaysHere())
        return;
    sideCheck();
}
