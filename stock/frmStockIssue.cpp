/*
 * Builds the stock issue window on the shared StockEntryWindow frame and supplies the
 * issue-specific overrides it uses: the next number, a bill's lines, the rate proposed for an
 * item, loading a picked line, the vehicle account check and the three writes. The constructor
 * lays out the common fields, then the vehicle and vehicle-account rows, the figures, the issuer
 * and remarks, then the buttons and grid, fixes the tab order and binds the events. The line
 * picked in the grid is kept in picked_, and MODIFY and DELETE pass that copy rather than the
 * boxes' number. Form_Load fills the lists and shows the next number, reporting a database error
 * in a message box.
 */
#include "stock/frmStockIssue.h"

#include "core/data/Dates.h"
#include "core/forms/Chrome.h"
#include "core/data/Lookups.h"
#include "core/forms/DataGrid.h"
#include "core/forms/DateChecks.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/FormKit.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "stock/StockForms.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

frmStockIssue::frmStockIssue()
    : StockEntryWindow(this, {StockText::IssueSaved, StockText::IssueModified, StockText::IssueDeleted})
{
    setObjectName(QStringLiteral("frmStockIssue"));
    setWindowTitle(QStringLiteral("STOCK ISSUE"));

    constexpr int RemarksRow = 13;
    buildFields(VoucherTypesOfStock::Issue, RemarksRow);
    QWidget* f = Frame6;
    RowLabel(f, QStringLiteral("VEHICLE #:"), 7);
    cmbVehicleNo = RowCombo(f, "cmbVehicleNo", 7, BoxWidth);
    RowLabel(f, QStringLiteral("VEHICLE A/C:"), 8);
    cmbPartyName = RowCombo(f, "cmbPartyName", 8, BoxWidth);
    // The account's code, which the name's lookup fills; never shown.
    mskPartyCode = MakeMask(f, QStringLiteral("mskPartyCode"), MaskBox::CodeMask);
    mskPartyCode->setVisible(false);
    // The figures start at row 9, just below the vehicle rows 7 and 8.
    buildFigures(9);
    cmbIssuedBy = buildPersonAndRemarks(QStringLiteral("ISSUED BY:"), "cmbIssuedBy");
    buildButtonsAndGrid(QStringLiteral("ISSUE"));
    // mskPartyCode is left out of the order because it is never shown.
    finishLayout({cmbVoucherType, txtVoucherNo, txtBillNo, mskDate, cmbItemName, txtItemCode, txtUnitType,
                  txtVehicleType, cmbVehicleNo, cmbPartyName, txtQuantity, txtRate, txtAmount, cmbIssuedBy,
                  txtRemarks, cmdSave, cmdModify, cmdDelete, cmdAddParty, cmdCancel, dg->view()});
    bindFields(cmbIssuedBy);
    Bind::combo(cmbVehicleNo, true);
    // Leaving the account name looks up its code into the hidden mask.
    Events::of(cmbPartyName)->LostFocus = [this] { cmbPartyName_LostFocus(); };
}

void frmStockIssue::Form_Load()
{
    CenterFrame(this, frOuter);
    SetTitleLabel(lblTitle, frTitle);
    // One DbError stops the remaining fills: a failure reading the item names leaves the issuers
    // and vehicles unfilled.
    try {
        FillPartyNames(cmbPartyName);
        showNextNumber();
        FillList(cmbItemName, ItemNames());
        FillList(cmbIssuedBy, IssuedByNames());
        FillList(cmbVehicleNo, VehicleNos());
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

qint64 frmStockIssue::nextNumber()
{
    return NextIssueNo();
}

Rows frmStockIssue::billLines(const QString& billNo)
{
    return IssueBillLines(billNo);
}

void frmStockIssue::itemShown(const std::optional<Item>& item)
{
    // With no item, or no rate proposed for it, the rate box shows Zero.
    const std::optional<Money> rate = item ? ProposedRate(item->code) : std::nullopt;
    txtRate->setText(rate ? rate->toPlainString() : Zero);
    // The amount always follows the rate shown.
    computeAmount();
}

void frmStockIssue::cmbPartyName_LostFocus()
{
    FieldLostFocus(cmbPartyName);
    try {
        // An unknown name leaves the mask without a usable code, which checkAccount later refuses.
        GetPartyCode(cmbPartyName, mskPartyCode);
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

void frmStockIssue::pickLine(qint64 number)
{
    const std::optional<IssueLine> line = IssueNumbered(number);
    // An unknown number leaves the boxes and picked_ as they were.
    if (!line)
        return;
    const std::optional<Item> item = ItemWithCode(line->itemCode);
    txtVoucherNo->setText(QString::number(line->number));
    txtBillNo->setText(line->billNo);
    ShowDate(line->date, mskDate);
    SetComboText(cmbVehicleNo, line->vehicleNo);
    // The item's lookup proposes a rate; the stored one replaces it.
    SetComboText(cmbItemName, item ? item->name : QString());
    txtQuantity->setText(QString::number(line->quantity));
    txtRate->setText(line->rate.toPlainString());
    txtAmount->setText(line->amount.toPlainString());
    SetComboText(cmbIssuedBy, line->issuedBy);
    txtRemarks->setText(line->remarks);
    SetComboText(cmbPartyName, line->partyName);
    // The code of the stored name: none when the account was renamed since.
    GetPartyCode(cmbPartyName, mskPartyCode);
    // Set only after all the boxes are filled.
    picked_ = line;
}

bool frmStockIssue::checkAccount()
{
    // Refuses both the empty code and a partly typed mask, then sends focus back to the name.
    if (mskPartyCode->Text() == Accounts::EmptyCode || !mskPartyCode->isComplete()) {
        MsgCritical(StockText::PartyCodeNotFound);
        cmbPartyName->setFocus();
        return false;
    }
    return true;
}

IssueEntry frmStockIssue::entry() const
{
    IssueEntry e;
    e.billNo = txtBillNo->text();
    e.date = DateOf(mskDate);
    e.itemCode = txtItemCode->text();
    e.itemName = cmbItemName->currentText();
    e.vehicleNo = cmbVehicleNo->currentText();
    // A quantity that does not parse is sent as 0, and a rate that does not parse as an empty
    // Money.
    e.quantity = QuantityOf(txtQuantity->text()).value_or(0);
    e.rate = RateOf(txtRate->text()).value_or(Money());
    e.issuedBy = cmbIssuedBy->currentText();
    e.remarks = txtRemarks->text();
    e.partyCode = mskPartyCode->Text();
    e.partyName = cmbPartyName->currentText();
    return e;
}

StockWrite frmStockIssue::saveLine()
{
    // The number shown and a stamp taken at this moment go with the entry.
    return SaveIssue(entry(), txtVoucherNo->text().toLongLong(), CurrentStamp());
}

StockWrite frmStockIssue::modifyLine()
{
    const StockWrite w = ModifyIssue(picked_, entry(), CurrentStamp());
    if (w.refusal == StockRefusal::None)
        picked_ = IssueNumbered(w.number);
    return w;
}

StockWrite frmStockIssue::deleteLine()
{
    return DeleteIssue(picked_);
}

void OpenStockIssue(EntryMode mode)
{
    // Any mode other than Enter or Modify gets the DELETE title.
    const QString title = mode == EntryMode::Enter    ? QStringLiteral("STOCK ISSUE")
                          : mode == EntryMode::Modify ? QStringLiteral("MODIFY STOCK ISSUE")
                                                      : QStringLiteral("DELETE STOCK ISSUE");
    frmStockIssue::instance()->OpenIn(mode, title);
}
