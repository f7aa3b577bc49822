/*
 * The STOCK RECEIVE window, the receipt side of StockEntryWindow. The constructor adds a party row
 * and a RECEIVED BY box to the shared layout and hands the widgets over in one ordered list. Its
 * methods supply what is particular to receipts: the next number, a bill's lines, the copy of a
 * picked line into the boxes, and the save, change and removal of a line through the receipt
 * store. picked_ is the line that pickLine loads; modifyLine and deleteLine hand it to the store
 * and modifyLine refreshes it after a change.
 */
#include "stock/frmStock.h"

#include "core/data/Dates.h"
#include "core/forms/Chrome.h"
#include "core/forms/DataGrid.h"
#include "core/forms/DateChecks.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "stock/StockForms.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

frmStock::frmStock()
    : StockEntryWindow(this, {StockText::ReceiptSaved, StockText::ReceiptModified, StockText::ReceiptDeleted})
{
    setObjectName(QStringLiteral("frmStock"));
    setWindowTitle(QStringLiteral("STOCK RECEIVE"));

    // The remarks row sits at 12; the party name takes row 7 and the figures start at row 8.
    constexpr int RemarksRow = 12;
    buildFields(VoucherTypesOfStock::Receipt, RemarksRow);
    RowLabel(Frame6, QStringLiteral("PARTY NAME:"), 7);
    cmbPartyName = RowCombo(Frame6, "cmbPartyName", 7, BoxWidth);
    buildFigures(8);
    cmbReceivedBy = buildPersonAndRemarks(QStringLiteral("RECEIVED BY:"), "cmbReceivedBy");
    buildButtonsAndGrid(QStringLiteral("QTY"));
    finishLayout({cmbVoucherType, txtVoucherNo, txtBillNo, mskDate, cmbItemName, txtItemCode, txtUnitType,
                  txtVehicleType, cmbPartyName, txtQuantity, txtRate, txtAmount, cmbReceivedBy, txtRemarks, cmdSave,
                  cmdModify, cmdDelete, cmdAddParty, cmdCancel, dg->view()});
    bindFields(cmbReceivedBy);
}

void frmStock::Form_Load()
{
    CenterFrame(this, frOuter);
    SetTitleLabel(lblTitle, frTitle);
    try {
        // All four steps share one try block, so a database error in one of them leaves the later
        // lists unfilled.
        showNextNumber();
        FillList(cmbItemName, ItemNames());
        FillList(cmbPartyName, StockPartyNames());
        FillList(cmbReceivedBy, ReceivedByNames());
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

qint64 frmStock::nextNumber()
{
    return NextReceiptNo();
}

Rows frmStock::billLines(const QString& billNo)
{
    return ReceiptBillLines(billNo);
}

void frmStock::pickLine(qint64 number)
{
    const std::optional<Receipt> line = ReceiptNumbered(number);
    // A number with no stored line changes nothing: the boxes and the current pick stay as they
    // were.
    if (!line)
        return;
    const std::optional<Item> item = ItemWithCode(line->itemCode);
    txtVoucherNo->setText(QString::number(line->number));
    txtBillNo->setText(line->billNo);
    ShowDate(line->date, mskDate);
    SetComboText(cmbPartyName, line->partyName);
    // An item code that names no stored item leaves the item list with empty text.
    SetComboText(cmbItemName, item ? item->name : QString());
    txtQuantity->setText(QString::number(line->quantity));
    txtRate->setText(line->rate.toPlainString());
    txtAmount->setText(line->amount.toPlainString());
    SetComboText(cmbReceivedBy, line->receivedBy);
    txtRemarks->setText(line->remarks);
    // The pick is set only after the boxes are filled, and it holds the line as stored, which
    // ModifyReceipt and DeleteReceipt compare with the stored line.
    picked_ = line;
}

ReceiptEntry frmStock::entry() const
{
    ReceiptEntry e;
    e.billNo = txtBillNo->text();
    e.date = DateOf(mskDate);
    e.itemCode = txtItemCode->text();
    e.partyName = cmbPartyName->currentText();
    // A quantity or rate that does not read becomes 0 here; "12a" in the quantity box enters as 0.
    e.quantity = QuantityOf(txtQuantity->text()).value_or(0);
    e.rate = RateOf(txtRate->text()).value_or(Money());
    e.receivedBy = cmbReceivedBy->currentText();
    e.remarks = txtRemarks->text();
    return e;
}

StockWrite frmStock::saveLine()
{
    // A voucher number box that is empty or not a number gives 0.
    return SaveReceipt(entry(), txtVoucherNo->text().toLongLong(), CurrentStamp());
}

StockWrite frmStock::modifyLine()
{
    const StockWrite w = ModifyReceipt(picked_, entry(), CurrentStamp());
    if (w.refusal == StockRefusal::None)
        picked_ = ReceiptNumbered(w.number);
    return w;
}

StockWrite frmStock::deleteLine()
{
    return DeleteReceipt(picked_);
}

void frmStock::reloadLists()
{
    // Only the party list is filled again here; the item and RECEIVED BY lists are left as they
    // were.
    FillList(cmbPartyName, StockPartyNames());
}

void OpenStockReceive(EntryMode mode)
{
    // Every mode other than Enter and Modify gets the DELETE title.
    const QString title = mode == EntryMode::Enter    ? QStringLiteral("STOCK RECEIVE")
                          : mode == EntryMode::Modify ? QStringLiteral("MODIFY STOCK RECEIVE")
                                                      : QStringLiteral("DELETE STOCK RECEIVE");
    frmStock::instance()->OpenIn(mode, title);
}
