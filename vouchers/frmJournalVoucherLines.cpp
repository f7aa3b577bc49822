// Line editing in the voucher window: the checks of a line, SAVE, MODIFY and
// DELETE on the work table, a line picked from the grid back into the boxes,
// and the totals and cash figures that follow each change.
#include "vouchers/frmJournalVoucher.h"

#include "core/forms/DataGrid.h"
#include "core/forms/DateChecks.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "vouchers/VoucherGrid.h"

#include <QComboBox>
#include <QLineEdit>

// Nothing when the combo's text names no side, for instance while no side has been picked yet.
std::optional<Side> frmJournalVoucher::sideOnScreen() const
{
    return sideFromText(cmbDBCR->currentText());
}

// Runs as the check of SAVE and MODIFY and again at the start of their Clicks. For a cash voucher
// type it overwrites whatever side the user picked.
bool frmJournalVoucher::sideCheck()
{
    if (!sideOnScreen()) {
        MsgCritical(VoucherText::SelectSide);
        cmbDBCR->setFocus();
        return false;
    }
    // The lines of a cash voucher take the side opposite its cash row.
    if (const std::optional<Side> forced = Vouchers::ForcedSide(cmbVoucherType->currentText()))
        SetComboText(cmbDBCR, sideText(*forced));
    return true;
}

bool frmJournalVoucher::cmdNew_Check()
{
    return sideCheck();
}

bool frmJournalVoucher::cmdModify_Check()
{
    return sideCheck();
}

// The order sets which message shows first when several boxes are wrong. DELETE runs only these
// checks, so the boxes must still hold a line even though removing one needs no amount value or
// account check.
bool frmJournalVoucher::commonLineChecks()
{
    // Returns false so each failed check can end with `return refuse(...)`.
    const auto refuse = [](const QString& message, QWidget* focus) {
        MsgCritical(message);
        focus->setFocus();
        return false;
    };
    if (!numberOf(txtVoucherNo->text()))
        return refuse(VoucherText::NumberMissing, txtVoucherNo);
    if (cmbPartyName->currentText().trimmed().isEmpty())
        return refuse(VoucherText::PartyMissing, cmbPartyName);
    // A party code still equal to the empty mask means the typed name matched no account
    // (cmbPartyName_Change sets it so). The focus goes to the name box, where the code comes from.
    if (mskPartyCode->Text() == Accounts::EmptyCode)
        return refuse(VoucherText::PartyCodeNotFound, cmbPartyName);
    if (txtAmount->text().trimmed().isEmpty())
        return refuse(VoucherText::AmountMissing, txtAmount);
    return true;
}

std::optional<frmJournalVoucher::LineFields> frmJournalVoucher::lineFromFields()
{
    // The lambda returns std::nullopt_t, which converts to the empty optional<LineFields> at each
    // `return refuse(...)`.
    const auto refuse = [](const QString& message, QWidget* focus) {
        MsgCritical(message);
        focus->setFocus();
        return std::nullopt;
    };
    if (!commonLineChecks())
        return std::nullopt;
    LineFields out;
    out.header = headerOnScreen();
    // An empty number box would read as 0 here, but commonLineChecks has already refused that
    // case.
    if (out.header.number > Postings::LargestVoucherNo)
        return refuse(Postings::NumberTooLarge, txtVoucherNo);
    // The key filter lets only amounts in; a text a program put there is refused.
    const std::optional<Money> amount = Money::parse(txtAmount->text());
    // A negative amount gets the same message as a missing one. Zero is not negative, so 0 passes.
    if (!amount || amount->isNegative())
        return refuse(VoucherText::AmountMissing, txtAmount);
    if (*amount > Postings::LargestAmount)
        return refuse(Postings::AmountTooLarge, txtAmount);
    const std::optional<Side> side = sideOnScreen();
    // Reached only if the side box lost its side after the Click's own sideCheck. This call shows
    // the message and moves the focus.
    if (!side) {
        sideCheck();
        return std::nullopt;
    }
    // The date box keeps the focus until it holds a date; should it still
    // hold none, its check says what is wrong.
    if (!out.header.date.isValid()) {
        CheckDate(mskDate);
        return std::nullopt;
    }
    // The account: one that exists and takes postings (no group account),
    // as the save will ask again.
    const QString code = mskPartyCode->Text();
    QString name;
    Vouchers::Refusal refusal;
    // Both lookups share one try. A database error stops the line with that error's message alone.
    try {
        refusal = Vouchers::LineAccountRefusal(out.header.type, code);
        name = PartyNameOf(code);
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return std::nullopt;
    }
    if (refusal != Vouchers::Refusal::None)
        return refuse(Vouchers::RefusalText(refusal), cmbPartyName);

    out.line.partyCode = code;
    out.line.partyName = name;
    out.line.amount = *amount;
    // For a cash voucher the forced side wins over the side read from the screen.
    out.line.side = Vouchers::ForcedSide(out.header.type).value_or(*side);
    out.line.desc = txtDesc->text().trimmed();
    out.line.invoiceNo = txtInvoiceNo->text();
    out.line.searchDesc = cmbSearchDesc->currentText();
    // The working date follows the line only after every check has passed.
    rt().WorkingDate = out.header.date;
    return out;
}

// With no pending lines totals() gives nothing. The result is returned so callers can work out the
// cash after the voucher.
std::optional<WorkTotals> frmJournalVoucher::showTotals(bool zeroWhenNone)
{
    const std::optional<WorkTotals> t = table_.totals();
    if (t) {
        txtTotalDebit->setText(t->debit.toPlainString());
        txtTotalCredit->setText(t->credit.toPlainString());
    } else if (zeroWhenNone) {
        txtTotalDebit->setText(QStringLiteral("0"));
        txtTotalCredit->setText(QStringLiteral("0"));
    }
    return t;
}

// An invalid `before` (the default) reads the whole balance. The amount and its side are kept
// apart.
void frmJournalVoucher::keepCashInHand(const QDate& before)
{
    const LedgerBalance b = ReadCashInHand(before);
    rt().CashInHand = b.amount();
    rt().CashInHandSide = b.sideText();
}

Money frmJournalVoucher::previousCash() const
{
    // A credit balance becomes negative, for example 500 CR gives -500, while 500 DR stays 500.
    return rt().CashInHandSide == sideText(Side::CR) ? -rt().CashInHand : rt().CashInHand;
}

void frmJournalVoucher::showCurrentCash(const WorkTotals& totals, int decimals)
{
    // When CashAfter gives nothing, the current-cash box is emptied.
    const std::optional<Money> after = Vouchers::CashAfter(previousCash(), cmbVoucherType->currentText(), totals);
    txtCCashInHand->setText(after ? Vouchers::CashShown(*after, decimals) : QString());
}

void frmJournalVoucher::refreshGrid()
{
    try {
        BindVoucherGrid(dgVoucher, table_);
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

void frmJournalVoucher::cmdNew_Click()
{
    if (!sideCheck())
        return;
    const std::optional<LineFields> f = lineFromFields();
    if (!f)
        return;
    try {
        // addLine's result becomes the current line, so a MODIFY or DELETE right after the add
        // acts on the line just added.
        CurrentLineNo = table_.addLine(f->header, f->line);
        table_.restampHeader(f->header);
        // false: once lines exist the totals are always shown, so the boxes keep no stale text.
        showLineTotals(f->header.type, false);
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return;
    }
    // Outside the try, so a failed write keeps the amount and the focus where they were.
    lineWritten(VoucherText::LineAdded);
}

void frmJournalVoucher::cmdModify_Click()
{
    if (!sideCheck())
        return;
    const std::optional<LineFields> f = lineFromFields();
    if (!f)
        return;
    try {
        // Only a line of this voucher can change: a line added and removed
        // again is gone, and nothing is written for it.
        if (!table_.changeLine(CurrentLineNo, f->line)) {
            MsgCritical(VoucherText::NoLineChosen);
            return;
        }
        table_.restampHeader(f->header);
        showLineTotals(f->header.type, false);
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return;
    }
    lineWritten(VoucherText::LineChanged);
}

void frmJournalVoucher::cmdDelete_Click()
{
    if (!commonLineChecks())
        return;
    const QString mode = rt().VoucherFormMode;
    // In any other mode DELETE does nothing.
    if (mode != VoucherModes::New && mode != VoucherModes::Modify)
        return;
    try {
        // A line not yet in the ledger goes at once; a loaded line is
        // deleted from the ledger by the save.
        if (!table_.removeLine(CurrentLineNo)) {
            MsgCritical(VoucherText::NoLineChosen);
            return;
        }
        // true: after the last line goes, the totals read "0" and "0" instead of the removed
        // line's figures.
        showLineTotals(cmbVoucherType->currentText(), true);
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return;
    }
    lineWritten(VoucherText::LineRemoved);
}

void frmJournalVoucher::showLineTotals(const QString& voucherType, bool zeroWhenNone)
{
    const std::optional<WorkTotals> t = showTotals(zeroWhenNone);
    if (Vouchers::IsCashVoucher(voucherType))
        showCurrentCash(t.value_or(WorkTotals{}), AmountDecimals());
    else
        txtCCashInHand->clear();
}

void frmJournalVoucher::lineWritten(const QString& message)
{
    MsgInformation(message);
    // Only the amount is cleared. The account, description and side stay for the next line.
    txtAmount->clear();
    cmbPartyName->setFocus();
    refreshGrid();
}

void frmJournalVoucher::dgVoucher_Click()
{
    const int row = dgVoucher->currentRow();
    if (row < 0)
        return;
    bool ok = false;
    // Column 0 holds the work table's line number. A cell that is not a number is ignored.
    const qint64 lineNo = dgVoucher->value(row, 0).toLongLong(&ok);
    if (!ok)
        return;
    std::optional<WorkLine> l;
    try {
        l = table_.line(lineNo);
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return;
    }
    // A line number no longer in the table leaves the boxes and CurrentLineNo as they were.
    if (!l)
        return;
    CurrentLineNo = lineNo;
    if (cmbVoucherType->currentText() != l->voucher.type)
        SetComboText(cmbVoucherType, l->voucher.type);
    // The number is set after the type, so the box shows the line's number whatever the type
    // change wrote there.
    txtVoucherNo->setText(QString::number(l->voucher.number));
    txtInvoiceNo->setText(l->invoiceNo);
    ShowDate(l->voucher.date, mskDate);
    SetComboText(cmbPartyName, l->partyName);
    txtDesc->setText(l->desc);
    SetComboText(cmbSearchDesc, l->searchDesc);
    // The larger of the two columns gives the amount and side, for example DR 0 and CR 250 show
    // "250" CR. Equal columns leave the amount and side boxes unchanged.
    if (l->dr > l->cr) {
        txtAmount->setText(l->dr.toPlainString());
        SetComboText(cmbDBCR, sideText(Side::DR));
    } else if (l->cr > l->dr) {
        txtAmount->setText(l->cr.toPlainString());
        SetComboText(cmbDBCR, sideText(Side::CR));
    }
}
