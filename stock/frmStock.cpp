#include "stock/frmStock.h"

#include "core/data/Dates.h"
#include "core/data/RunState.h"
#include "core/forms/Chrome.h"
#include "core/forms/DataGrid.h"
#include "core/forms/DateChecks.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/FormKit.h"
#include "core/forms/ItemRunner.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/MaskBox.h"
#include "core/forms/Seams.h"
#include "stock/Items.h"
#include "stock/StockForms.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// The design, in twips: the fields in one column on the left, the bill grid
// on the right, the buttons below.
constexpr int Margin = 120;
constexpr int BoxWidth = 2200;
constexpr int FieldsWidth = StockRows::BoxLeft + BoxWidth + 90;
constexpr int FieldsTop = 900;
constexpr int RemarksRow = 12;
constexpr int RemarksHeight = 630;
constexpr int FieldsHeight = StockRows::Top(RemarksRow) + RemarksHeight + 120;
constexpr int GridLeft = Margin + FieldsWidth + Margin;
constexpr int GridWidth = 1000 + 1050 + 1800 + 950 + 850 + 1100 + 60;   // the columns and the border
constexpr int OuterWidth = GridLeft + GridWidth + Margin;
constexpr int ButtonFrameTop = FieldsTop + FieldsHeight + 90;
constexpr int ButtonFrameHeight = 630;
constexpr int OuterHeight = ButtonFrameTop + ButtonFrameHeight + Margin;
constexpr int ButtonWidth = 1350;
constexpr int ButtonHeight = 450;
constexpr int ButtonGap = 240;

constexpr int VoucherNoLength = 100;
constexpr int BillNoLength = 100;
constexpr int QuantityLength = 7;
constexpr int RateLength = 7;
constexpr int RemarksLength = 200;

const QString Title = QStringLiteral("STOCK");
const QString Zero = QStringLiteral("0");

enum GridColumn { ColVoucher, ColCode, ColName, ColType, ColQuantity, ColRate };

} // namespace

frmStock::frmStock()
{
    setObjectName(QStringLiteral("frmStock"));
    setWindowTitle(QStringLiteral("STOCK RECEIVE"));
    ShortCaption = Title;

    frOuter = MakeFrame(this, QStringLiteral("frOuter"));
    Twips::setGeometry(frOuter, 0, 0, OuterWidth, OuterHeight);
    frTitle = MakeFrame(frOuter, QStringLiteral("frTitle"));
    Twips::setGeometry(frTitle, Margin, 90, OuterWidth - 2 * Margin, 720);
    lblTitle = MakeTitle(frTitle, QStringLiteral("lblTitle"), Title);

    Frame6 = MakeFrame(frOuter, QStringLiteral("Frame6"));
    Twips::setGeometry(Frame6, Margin, FieldsTop, FieldsWidth, FieldsHeight);
    QWidget* f = Frame6;
    RowLabel(f, QStringLiteral("VOUCHER TYPE:"), 0);
    cmbVoucherType = RowCombo(f, "cmbVoucherType", 0, 720, false);
    cmbVoucherType->addItem(VoucherTypesOfStock::Receipt);
    txtVoucherNo = RowText(f, "txtVoucherNo", 0, BoxWidth - 720 - 90);
    Twips::setLeft(txtVoucherNo, StockRows::BoxLeft + 720 + 90);
    RowLabel(f, QStringLiteral("BILL #:"), 1);
    txtBillNo = RowText(f, "txtBillNo", 1, BoxWidth);
    RowLabel(f, QStringLiteral("DATE:"), 2);
    mskDate = MakeMask(f, QStringLiteral("mskDate"), MaskBox::DateMask);
    Twips::setGeometry(mskDate, StockRows::BoxLeft, StockRows::Top(2), 1200, StockRows::BoxHeight);
    RowLabel(f, QStringLiteral("ITEM NAME:"), 3);
    cmbItemName = RowCombo(f, "cmbItemName", 3, BoxWidth);
    RowLabel(f, QStringLiteral("ITEM CODE:"), 4);
    txtItemCode = RowLocked(f, "txtItemCode", 4, BoxWidth);
    RowLabel(f, QStringLiteral("UNIT TYPE:"), 5);
    txtUnitType = RowLocked(f, "txtUnitType", 5, BoxWidth);
    RowLabel(f, QStringLiteral("VEHICLE TYPE:"), 6);
    txtVehicleType = RowLocked(f, "txtVehicleType", 6, BoxWidth);
    RowLabel(f, QStringLiteral("PARTY NAME:"), 7);
    cmbPartyName = RowCombo(f, "cmbPartyName", 7, BoxWidth);
    RowLabel(f, QStringLiteral("QUANTITY:"), 8);
    txtQuantity = RowText(f, "txtQuantity", 8, 1200);
    RowLabel(f, QStringLiteral("RATE:"), 9);
    txtRate = RowText(f, "txtRate", 9, 1200);
    RowLabel(f, QStringLiteral("AMOUNT:"), 10);
    txtAmount = RowLocked(f, "txtAmount", 10, BoxWidth);
    for (QLineEdit* box : {txtQuantity, txtRate, txtAmount}) {
        box->setText(Zero);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    RowLabel(f, QStringLiteral("RECEIVED BY:"), 11);
    cmbReceivedBy = RowCombo(f, "cmbReceivedBy", 11, BoxWidth);
    RowLabel(f, QStringLiteral("REMARKS:"), RemarksRow);
    txtRemarks = RowText(f, "txtRemarks", RemarksRow, BoxWidth);
    Twips::setHeight(txtRemarks, RemarksHeight);

    frButton = MakeFrame(frOuter, QStringLiteral("frButton"));
    Twips::setGeometry(frButton, Margin, ButtonFrameTop, OuterWidth - 2 * Margin, ButtonFrameHeight);
    cmdSave = MakePictureButton(frButton, QStringLiteral("cmdSave"), QStringLiteral("SAVE"));
    cmdModify = MakePictureButton(frButton, QStringLiteral("cmdModify"), QStringLiteral("MODIFY"));
    cmdDelete = MakePictureButton(frButton, QStringLiteral("cmdDelete"), QStringLiteral("DELETE"));
    cmdAddParty = MakePictureButton(frButton, QStringLiteral("cmdAddParty"), QStringLiteral("ADD A/C"));
    cmdCancel = MakePictureButton(frButton, QStringLiteral("cmdCancel"), QStringLiteral("CANCEL"));
    {
        // SAVE, MODIFY and DELETE share the first place; the opener shows one.
        const int top = (ButtonFrameHeight - ButtonHeight) / 2;
        int left = (Twips::width(frButton) - 3 * ButtonWidth - 2 * ButtonGap) / 2;
        for (QPushButton* b : {cmdSave, cmdModify, cmdDelete})
            Twips::setGeometry(b, left, top, ButtonWidth, ButtonHeight);
        left += ButtonWidth + ButtonGap;
        Twips::setGeometry(cmdAddParty, left, top, ButtonWidth, ButtonHeight);
        left += ButtonWidth + ButtonGap;
        Twips::setGeometry(cmdCancel, left, top, ButtonWidth, ButtonHeight);
    }

    dg = new DataGrid(frOuter);
    dg->setObjectName(QStringLiteral("dg"));
    StyleStockGrid(dg);
    Twips::setGeometry(dg, GridLeft, FieldsTop, GridWidth, FieldsHeight);
    // The columns of the design, the name a little narrower to fit beside
    // the fields, the code wide enough for its caption.
    dg->setColumns({{QStringLiteral("VOUCHER"), 1000},
                    {QStringLiteral("ITEM CODE"), 1050},
                    {QStringLiteral("ITEM NAME"), 1800},
                    {QStringLiteral("TYPE"), 950},
                    {QStringLiteral("QTY"), 850, Qt::AlignCenter},
                    {QStringLiteral("RATE"), 1100, Qt::AlignCenter, false, true}});

    QWidget* order[] = {cmbVoucherType, txtVoucherNo, txtBillNo, mskDate, cmbItemName, txtItemCode, txtUnitType,
                        txtVehicleType, cmbPartyName, txtQuantity, txtRate, txtAmount, cmbReceivedBy, txtRemarks,
                        cmdSave, cmdModify, cmdDelete, cmdAddParty, cmdCancel, dg->view()};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    imgCancel->raise();
    imgMinimize->raise();

    // Field routines: Enter moves on from the date box and the typed lists.
    Events* ev = Events::of(cmbVoucherType);
    ev->GotFocus = [this] { ComboGotFocus(cmbVoucherType); };
    ev->LostFocus = [this] { FieldLostFocus(cmbVoucherType); };
    Bind::digits(txtVoucherNo);
    Events::of(txtVoucherNo)->MaxLength = VoucherNoLength;
    Bind::freeText(txtBillNo);
    Events::of(txtBillNo)->MaxLength = BillNoLength;
    Events::of(txtBillNo)->LostFocus = [this] { txtBillNo_LostFocus(); };
    ev = Events::of(mskDate);
    ev->GotFocus = [this] { MaskGotFocus(mskDate); };
    ev->KeyPress = [](int& k) { EnterToTab(k); MaskDigitsKeyPress(k); };
    ev->LostFocus = [this] { FieldLostFocus(mskDate); };
    // The item name takes any character.
    ev = Events::of(cmbItemName);
    ev->GotFocus = [this] { ComboGotFocus(cmbItemName); };
    ev->KeyPress = [](int& k) { ComboEnterToTab(k); };
    ev->LostFocus = [this] { FieldLostFocus(cmbItemName); };
    ev->Change = [this] { cmbItemName_Change(); };
    for (QLineEdit* box : {txtItemCode, txtUnitType, txtVehicleType, txtAmount}) {
        ev = Events::of(box);
        ev->GotFocus = [box] { TextGotFocus(box); };
        ev->LostFocus = [box] { TextLostFocus(box); };
    }
    Bind::combo(cmbPartyName, true);
    Bind::digits(txtQuantity);
    Events::of(txtQuantity)->MaxLength = QuantityLength;
    Events::of(txtQuantity)->LostFocus = [this] { txtQuantity_LostFocus(); };
    Bind::amount(txtRate, StockText::RateTooLarge);
    Events::of(txtRate)->MaxLength = RateLength;
    Events::of(txtRate)->LostFocus = [this] { txtRate_LostFocus(); };
    ev = Events::of(cmbReceivedBy);
    ev->GotFocus = [this] { ComboGotFocus(cmbReceivedBy); };
    ev->KeyPress = [](int& k) { ComboEnterToTab(k); TextKeyPress(k); };
    ev->LostFocus = [this] { FieldLostFocus(cmbReceivedBy); };
    Bind::freeText(txtRemarks);
    Events::of(txtRemarks)->MaxLength = RemarksLength;

    connect(dg, &DataGrid::rowPicked, this, [this](int) { dg_Click(); });
    ev = Events::of(cmdSave);
    ev->Check = [this] { return cmdSave_Check(); };
    ev->Click = [this] { cmdSave_Click(); };
    ev = Events::of(cmdModify);
    ev->Check = [this] { return cmdModify_Check(); };
    ev->Click = [this] { cmdModify_Click(); };
    Events::of(cmdDelete)->Click = [this] { cmdDelete_Click(); };
    Events::of(cmdAddParty)->Click = [this] { cmdAddParty_Click(); };
    Events::of(cmdCancel)->Click = [this] { cmdCancel_Click(); };
}

void frmStock::Form_Load()
{
    CenterFrame(this, frOuter);
    SetTitleLabel(lblTitle, frTitle);
    try {
        showNextNumber();
        FillList(cmbItemName, ItemNames());
        FillList(cmbPartyName, StockPartyNames());
        FillList(cmbReceivedBy, ReceivedByNames());
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

void frmStock::showNextNumber()
{
    txtVoucherNo->setText(QString::number(NextReceiptNo()));
}

void frmStock::cmbItemName_Change()
{
    try {
        const std::optional<Item> item = ItemNamed(cmbItemName->currentText());
        txtItemCode->setText(item ? item->code : QString());
        txtUnitType->setText(item ? item->unitType : QString());
        txtVehicleType->setText(item ? item->vehicleType : QString());
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

void frmStock::txtBillNo_LostFocus()
{
    TextLostFocus(txtBillNo);
    loadBillGrid();
}

void frmStock::loadBillGrid()
{
    try {
        dg->bindRows(ReceiptBillLines(txtBillNo->text()));
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

void frmStock::txtQuantity_LostFocus()
{
    TextLostFocus(txtQuantity);
    if (txtQuantity->text().isEmpty())
        txtQuantity->setText(Zero);
    computeAmount();
}

void frmStock::txtRate_LostFocus()
{
    TextLostFocus(txtRate);
    if (txtRate->text().isEmpty() || txtRate->text() == QLatin1String("."))
        txtRate->setText(Zero);
    computeAmount();
}

void frmStock::computeAmount()
{
    if (const std::optional<Money> a = StockAmount(txtRate->text(), txtQuantity->text()))
        txtAmount->setText(a->toPlainString());
}

void frmStock::dg_Click()
{
    const int row = dg->currentRow();
    if (row < 0)
        return;
    try {
        const std::optional<Receipt> line = ReceiptNumbered(dg->value(row, ColVoucher).toLongLong());
        if (!line)
            return;
        const std::optional<Item> item = ItemWithCode(line->itemCode);
        txtVoucherNo->setText(QString::number(line->number));
        txtBillNo->setText(line->billNo);
        ShowDate(line->date, mskDate);
        SetComboText(cmbPartyName, line->partyName);
        SetComboText(cmbItemName, item ? item->name : QString());
        txtQuantity->setText(QString::number(line->quantity));
        txtRate->setText(line->rate.toPlainString());
        txtAmount->setText(line->amount.toPlainString());
        SetComboText(cmbReceivedBy, line->receivedBy);
        txtRemarks->setText(line->remarks);
        picked_ = line;
    } catch (const DbError&) {
        // A line that cannot be read leaves the boxes as filled so far.
    }
}

bool frmStock::checks()
{
    if (txtItemCode->text().trimmed().isEmpty()) {
        MsgCritical(StockText::ItemMissing);
        cmbItemName->setFocus();
        return false;
    }
    return CheckDate(mskDate);
}

bool frmStock::cmdSave_Check()
{
    return checks();
}

bool frmStock::cmdModify_Check()
{
    return checks();
}

ReceiptEntry frmStock::entry() const
{
    ReceiptEntry e;
    e.billNo = txtBillNo->text();
    e.date = DateOf(mskDate);
    e.itemCode = txtItemCode->text();
    e.partyName = cmbPartyName->currentText();
    e.quantity = QuantityOf(txtQuantity->text()).value_or(0);
    e.rate = RateOf(txtRate->text()).value_or(Money());
    e.receivedBy = cmbReceivedBy->currentText();
    e.remarks = txtRemarks->text();
    return e;
}

void frmStock::refused(StockRefusal r)
{
    MsgCritical(StockRefusalText(r));
    if (r == StockRefusal::ItemMissing)
        cmbItemName->setFocus();
    else if (r == StockRefusal::DateMissing)
        mskDate->setFocus();
}

void frmStock::cmdSave_Click()
{
    StockWrite w;
    try {
        w = SaveReceipt(entry(), txtVoucherNo->text().toLongLong());
    } catch (const DbError& e) {
        MsgCritical(StockText::NotWritten + e.message());
        return;
    }
    if (w.refusal != StockRefusal::None) {
        refused(w.refusal);
        return;
    }
    MsgInformation(SavedText(StockText::ReceiptSaved, w, txtVoucherNo->text()));
    written(true);
}

void frmStock::cmdModify_Click()
{
    StockWrite w;
    try {
        w = ModifyReceipt(picked_, entry());
        if (w.refusal == StockRefusal::None)
            picked_ = ReceiptNumbered(w.number);
    } catch (const DbError& e) {
        MsgCritical(StockText::NotWritten + e.message());
        return;
    }
    if (w.refusal != StockRefusal::None) {
        refused(w.refusal);
        return;
    }
    MsgInformation(StockText::ReceiptModified);
    written(true);
}

void frmStock::cmdDelete_Click()
{
    StockWrite w;
    try {
        w = DeleteReceipt(picked_);
    } catch (const DbError& e) {
        MsgCritical(StockText::NotWritten + e.message());
        return;
    }
    if (w.refusal != StockRefusal::None) {
        refused(w.refusal);
        return;
    }
    picked_.reset();
    MsgInformation(StockText::ReceiptDeleted);
    written(false);
}

void frmStock::written(bool reloadSuppliers)
{
    loadBillGrid();
    try {
        if (reloadSuppliers)
            FillList(cmbPartyName, StockPartyNames());
        showNextNumber();
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
    txtQuantity->setText(Zero);
    txtRate->setText(Zero);
    txtAmount->setText(Zero);
    txtBillNo->setFocus();
}

void frmStock::cmdAddParty_Click()
{
    // Through the main window's item, so a withheld ITEM CODING stays withheld.
    RunItem(QStringLiteral("mnuItemCoding"));
}

void frmStock::cmdCancel_Click()
{
    Hide();
}

void OpenStockReceive(EntryMode mode)
{
    frmStock* w = frmStock::instance();
    const QString title = mode == EntryMode::Enter    ? QStringLiteral("STOCK RECEIVE")
                          : mode == EntryMode::Modify ? QStringLiteral("MODIFY STOCK RECEIVE")
                                                      : QStringLiteral("DELETE STOCK RECEIVE");
    // Minimised, the window shows its title.
    w->ShortCaption = title;
    OpenInMode(w, w->lblTitle, title, {w->cmdSave, w->cmdModify, w->cmdDelete}, mode);
}
