/*
 * Builds and drives the layout and behaviour shared by the stock receipt and issue windows, and
 * leaves the data to the deriving window's hooks. A window calls the builders in order, with
 * buildFields first because it stores the remarks row that the later builders place their rows,
 * buttons and grid by, then finishLayout and bindFields. Leaving the bill box fills the grid
 * through billLines, and a click on a grid row hands that row's voucher number to pickLine. SAVE
 * and MODIFY run checks before writing; every write goes through write, which shows a database
 * error or refusal, and then written resets the figures and the number.
 */
#include "stock/StockEntryWindow.h"

#include "core/data/Dates.h"
#include "core/forms/Chrome.h"
#include "core/forms/DataGrid.h"
#include "core/forms/DateChecks.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/FormKit.h"
#include "core/forms/ItemRunner.h"
#include "core/forms/MaskBox.h"
#include "core/forms/Seams.h"
#include "core/forms/TaskWindow.h"
#include "stock/StockForms.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace StockEntryWindowLocal {

// The design, in twips: the fields in one column on the left, the bill grid
// on the right, the buttons below. The height follows the window's rows;
// the fourteen rows and the remarks make a frame too tall for the
// task window's height, so that window is taller (FormHeightFor) and its
// minimise and close images stay clear above the frame.
constexpr int Margin = 120;
// BoxLeft is 90 + 1650 + 90 = 1830, so the field frame is 1830 + 2200 + 90 = 4120 twips wide.
constexpr int FieldsWidth = StockRows::BoxLeft + StockEntryWindow::BoxWidth + 90;
constexpr int FieldsTop = 900;
// The remarks box, two rows of boxes high.
constexpr int RemarksHeight = 2 * StockRows::BoxHeight;
// The grid starts one margin right of the field frame, at 120 + 4120 + 120 = 4360; with its 6810
// width and a right margin, OuterWidth comes to 11290.
constexpr int GridLeft = Margin + FieldsWidth + Margin;
// These are the widths that buildButtonsAndGrid passes to setColumns, so a change to a column's
// width has to be made in both places.
constexpr int GridWidth = 1000 + 1050 + 1800 + 950 + 850 + 1100 + 60;   // the columns and the border
constexpr int OuterWidth = GridLeft + GridWidth + Margin;
constexpr int ButtonFrameHeight = 630;
constexpr int ButtonWidth = 1350;
constexpr int ButtonHeight = 450;
constexpr int ButtonGap = 240;

// A row's top is 120 + 360 × row, so for remarks on row 13 this gives 4800 + 630 + 120 = 5550
// twips.
constexpr int FieldsHeight(int remarksRow)
{
    return StockRows::Top(remarksRow) + RemarksHeight + 120;
}
// Continuing the example, 900 + 5550 + 90 = 6540; buildFields adds the button frame and a margin
// to this, for an outer height of 7290.
constexpr int ButtonFrameTop(int remarksRow)
{
    return FieldsTop + FieldsHeight(remarksRow) + 90;
}

constexpr int VoucherNoLength = 100;
constexpr int BillNoLength = 100;
constexpr int QuantityLength = 7;
constexpr int RateLength = 7;
constexpr int RemarksLength = 200;

const QString Title = QStringLiteral("STOCK");

// This is the grid column holding the voucher number, and dg_Click reads a line's number from it,
// so the bill lines have to keep the number first.
enum GridColumn { ColVoucher };

} // namespace StockEntryWindowLocal

// The text the figure boxes start at, return to after a write, and take when they are left empty.
const QString StockEntryWindow::Zero = QStringLiteral("0");

StockEntryWindow::StockEntryWindow(TaskWindow* window, Texts texts)
    : window_(window), texts_(std::move(texts))
{
    // The minimised caption stays STOCK until an opener sets the title.
    window_->ShortCaption = StockEntryWindowLocal::Title;
}

void StockEntryWindow::buildFields(const QString& voucherType, int remarksRow)
{
    using namespace StockEntryWindowLocal;
    // Kept for buildPersonAndRemarks and buildButtonsAndGrid, which place the person row, the
    // remarks, the buttons and the grid by it, so buildFields has to run before them.
    remarksRow_ = remarksRow;
    const int outerHeight = ButtonFrameTop(remarksRow) + ButtonFrameHeight + Margin;
    window_->setFormHeight(FormHeightFor(outerHeight));
    frOuter = MakeFrame(window_, QStringLiteral("frOuter"));
    Twips::setGeometry(frOuter, 0, 0, OuterWidth, outerHeight);
    frTitle = MakeFrame(frOuter, QStringLiteral("frTitle"));
    Twips::setGeometry(frTitle, Margin, 90, OuterWidth - 2 * Margin, 720);
    lblTitle = MakeTitle(frTitle, QStringLiteral("lblTitle"), Title);

    Frame6 = MakeFrame(frOuter, QStringLiteral("Frame6"));
    Twips::setGeometry(Frame6, Margin, FieldsTop, FieldsWidth, FieldsHeight(remarksRow));
    QWidget* f = Frame6;
    RowLabel(f, QStringLiteral("VOUCHER TYPE:"), 0);
    cmbVoucherType = RowCombo(f, "cmbVoucherType", 0, 720, false);
    cmbVoucherType->addItem(voucherType);
    // The voucher type list takes 720 twips at the box column, and the number box takes the rest
    // after a 90 gap: 720 + 90 + 1390 = 2200, the width of one box.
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
}

void StockEntryWindow::buildFigures(int firstRow)
{
    QWidget* f = Frame6;
    RowLabel(f, QStringLiteral("QUANTITY:"), firstRow);
    txtQuantity = RowText(f, "txtQuantity", firstRow, 1200);
    RowLabel(f, QStringLiteral("RATE:"), firstRow + 1);
    txtRate = RowText(f, "txtRate", firstRow + 1, 1200);
    RowLabel(f, QStringLiteral("AMOUNT:"), firstRow + 2);
    txtAmount = RowLocked(f, "txtAmount", firstRow + 2, BoxWidth);
    // All three figure boxes start at 0 and are right-aligned, the amount box included even though
    // it is read-only.
    for (QLineEdit* box : {txtQuantity, txtRate, txtAmount}) {
        box->setText(Zero);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

QComboBox* StockEntryWindow::buildPersonAndRemarks(const QString& caption, const char* name)
{
    QWidget* f = Frame6;
    // The person's list goes on the row just above the remarks.
    RowLabel(f, caption, remarksRow_ - 1);
    QComboBox* person = RowCombo(f, name, remarksRow_ - 1, BoxWidth);
    RowLabel(f, QStringLiteral("REMARKS:"), remarksRow_);
    // One line of text in a box drawn two rows high, as the design has it.
    txtRemarks = RowText(f, "txtRemarks", remarksRow_, BoxWidth);
    Twips::setHeight(txtRemarks, StockEntryWindowLocal::RemarksHeight);
    return person;
}

void StockEntryWindow::buildButtonsAndGrid(const QString& quantityCaption)
{
    using namespace StockEntryWindowLocal;
    frButton = MakeFrame(frOuter, QStringLiteral("frButton"));
    // The button frame is placed under the field frame by the same ButtonFrameTop that sized the
    // outer frame in buildFields.
    Twips::setGeometry(frButton, Margin, ButtonFrameTop(remarksRow_), OuterWidth - 2 * Margin, ButtonFrameHeight);
    cmdSave = MakePictureButton(frButton, QStringLiteral("cmdSave"), QStringLiteral("SAVE"));
    cmdModify = MakePictureButton(frButton, QStringLiteral("cmdModify"), QStringLiteral("MODIFY"));
    cmdDelete = MakePictureButton(frButton, QStringLiteral("cmdDelete"), QStringLiteral("DELETE"));
    cmdAddParty = MakePictureButton(frButton, QStringLiteral("cmdAddParty"), QStringLiteral("ADD A/C"));
    cmdCancel = MakePictureButton(frButton, QStringLiteral("cmdCancel"), QStringLiteral("CANCEL"));
    {
        // SAVE, MODIFY and DELETE share the first place; the opener shows one.
        const int top = (ButtonFrameHeight - ButtonHeight) / 2;
        // Only three places are laid out, centred in the frame: the frame is 11290 − 240 = 11050
        // wide, so the first place is at (11050 − 4050 − 480) / 2 = 3260 and the others at 4850
        // and 6440, with top at (630 − 450) / 2 = 90.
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
    // The grid sits level with the field frame and is exactly as tall.
    Twips::setGeometry(dg, GridLeft, FieldsTop, GridWidth, FieldsHeight(remarksRow_));
    // The columns of the design, the name a little narrower to fit beside
    // the fields, the code wide enough for its caption.
    dg->setColumns({{QStringLiteral("VOUCHER"), 1000},
                    {QStringLiteral("ITEM CODE"), 1050},
                    {QStringLiteral("ITEM NAME"), 1800},
                    {QStringLiteral("TYPE"), 950},
                    {quantityCaption, 850, Qt::AlignCenter},
                    {QStringLiteral("RATE"), 1100, Qt::AlignCenter, false, true}});
}

void StockEntryWindow::finishLayout(std::initializer_list<QWidget*> order)
{
    QWidget* previous = nullptr;
    // Each widget tabs on to the next in the list; the first one needs no predecessor.
    for (QWidget* w : order) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
    // frOuter is made after the chrome, so without these raises its children would cover the
    // images.
    window_->imgCancel->raise();
    window_->imgMinimize->raise();
}

void StockEntryWindow::bindFields(QComboBox* person)
{
    using namespace StockEntryWindowLocal;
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
    // The locked boxes get only the focus routines, because their text is set by the code.
    for (QLineEdit* box : {txtItemCode, txtUnitType, txtVehicleType, txtAmount}) {
        ev = Events::of(box);
        ev->GotFocus = [box] { TextGotFocus(box); };
        ev->LostFocus = [box] { TextLostFocus(box); };
    }
    // cmbPartyName is not made by the shared builders, so the window builds it itself before
    // calling bindFields.
    Bind::combo(cmbPartyName, true);
    Bind::digits(txtQuantity);
    Events::of(txtQuantity)->MaxLength = QuantityLength;
    Events::of(txtQuantity)->LostFocus = [this] { txtQuantity_LostFocus(); };
    Bind::amount(txtRate, StockText::RateTooLarge);
    Events::of(txtRate)->MaxLength = RateLength;
    Events::of(txtRate)->LostFocus = [this] { txtRate_LostFocus(); };
    ev = Events::of(person);
    ev->GotFocus = [person] { ComboGotFocus(person); };
    ev->KeyPress = [](int& k) { ComboEnterToTab(k); TextKeyPress(k); };
    ev->LostFocus = [person] { FieldLostFocus(person); };
    Bind::freeText(txtRemarks);
    Events::of(txtRemarks)->MaxLength = RemarksLength;

    // The index the signal passes is ignored; dg_Click reads the grid's current row instead.
    QObject::connect(dg, &DataGrid::rowPicked, window_, [this](int) { dg_Click(); });
    ev = Events::of(cmdSave);
    // Check gates SAVE and MODIFY, but DELETE has no Check, so a delete is not held to the item,
    // date and amount checks.
    ev->Check = [this] { return cmdSave_Check(); };
    ev->Click = [this] { cmdSave_Click(); };
    ev = Events::of(cmdModify);
    ev->Check = [this] { return cmdModify_Check(); };
    ev->Click = [this] { cmdModify_Click(); };
    Events::of(cmdDelete)->Click = [this] { cmdDelete_Click(); };
    Events::of(cmdAddParty)->Click = [this] { cmdAddParty_Click(); };
    Events::of(cmdCancel)->Click = [this] { cmdCancel_Click(); };
}

void StockEntryWindow::OpenIn(EntryMode mode, const QString& title)
{
    // Minimised, the window shows its title.
    window_->ShortCaption = title;
    OpenInMode(window_, lblTitle, title, {cmdSave, cmdModify, cmdDelete}, mode);
}

void StockEntryWindow::showNextNumber()
{
    // nextNumber can raise a database error; written catches it around this call.
    txtVoucherNo->setText(QString::number(nextNumber()));
}

void StockEntryWindow::cmbItemName_Change()
{
    try {
        // A name that matches no item clears the code, unit and vehicle boxes and passes itemShown
        // no item, and the empty code then fails the item check at a save.
        const std::optional<Item> item = ItemNamed(cmbItemName->currentText());
        txtItemCode->setText(item ? item->code : QString());
        txtUnitType->setText(item ? item->unitType : QString());
        txtVehicleType->setText(item ? item->vehicleType : QString());
        itemShown(item);
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

void StockEntryWindow::txtBillNo_LostFocus()
{
    TextLostFocus(txtBillNo);
    // The grid is refreshed every time the bill box is left, even when the bill number has not
    // changed.
    loadBillGrid();
}

void StockEntryWindow::loadBillGrid()
{
    try {
        dg->bindRows(billLines(txtBillNo->text()));
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

void StockEntryWindow::txtQuantity_LostFocus()
{
    TextLostFocus(txtQuantity);
    // An emptied quantity becomes 0 before the amount is worked out.
    if (txtQuantity->text().isEmpty())
        txtQuantity->setText(Zero);
    computeAmount();
}

void StockEntryWindow::txtRate_LostFocus()
{
    TextLostFocus(txtRate);
    // A rate left empty or as a lone decimal point becomes 0.
    if (txtRate->text().isEmpty() || txtRate->text() == QLatin1String("."))
        txtRate->setText(Zero);
    computeAmount();
}

void StockEntryWindow::computeAmount()
{
    // When StockAmount gives no value, the amount box keeps whatever it showed before.
    if (const std::optional<Money> a = StockAmount(txtRate->text(), txtQuantity->text()))
        txtAmount->setText(a->toPlainString());
}

void StockEntryWindow::dg_Click()
{
    const int row = dg->currentRow();
    // With no current row, for example after a click on an empty grid, nothing is picked.
    if (row < 0)
        return;
    try {
        // Only the number is taken from the grid; pickLine fills the boxes from the stored line,
        // not from the values the grid lists.
        pickLine(dg->value(row, StockEntryWindowLocal::ColVoucher).toLongLong());
    } catch (const DbError&) {
        // A line that cannot be read leaves the boxes as filled so far.
    }
}

bool StockEntryWindow::checks()
{
    // The first failing check shows its message and stops the rest, so the order account, item
    // code, date, amount decides which message is seen.
    if (!checkAccount())
        return false;
    if (txtItemCode->text().trimmed().isEmpty()) {
        MsgCritical(StockText::ItemMissing);
        cmbItemName->setFocus();
        return false;
    }
    if (!CheckDate(mskDate))
        return false;
    // The amount is worked out again from the rate and quantity rather than read from the amount
    // box, which may still hold an earlier value.
    if (!StockAmountAllowed(StockAmount(txtRate->text(), txtQuantity->text()))) {
        MsgCritical(StockText::AmountTooLarge);
        txtQuantity->setFocus();
        return false;
    }
    return true;
}

bool StockEntryWindow::cmdSave_Check()
{
    return checks();
}

bool StockEntryWindow::cmdModify_Check()
{
    return checks();
}

void StockEntryWindow::refused(StockRefusal r)
{
    MsgCritical(StockRefusalText(r));
    // Refusals from the write move the focus the same way the checks do, with the account going to
    // the party list; any other refusal only shows its message.
    if (r == StockRefusal::AccountMissing)
        cmbPartyName->setFocus();
    else if (r == StockRefusal::ItemMissing)
        cmbItemName->setFocus();
    else if (r == StockRefusal::DateMissing)
        mskDate->setFocus();
    else if (r == StockRefusal::AmountTooLarge)
        txtQuantity->setFocus();
}

bool StockEntryWindow::write(StockWrite (StockEntryWindow::*op)(), StockWrite& w)
{
    try {
        // The hook is called through the member pointer, so save, modify and delete all share this
        // error handling.
        w = (this->*op)();
    } catch (const DbError& e) {
        // On a database error the message follows the NotWritten text, written is not reached, and
        // the boxes keep their values.
        MsgCritical(StockText::NotWritten + e.message());
        return false;
    }
    if (w.refusal != StockRefusal::None) {
        refused(w.refusal);
        return false;
    }
    return true;
}

void StockEntryWindow::cmdSave_Click()
{
    StockWrite w;
    if (!write(&StockEntryWindow::saveLine, w))
        return;
    // The number box still shows the number from before the save here, because showNextNumber runs
    // only afterwards in written.
    MsgInformation(SavedText(texts_.saved, w, txtVoucherNo->text()));
    written(false);
}

void StockEntryWindow::cmdModify_Click()
{
    StockWrite w;
    if (!write(&StockEntryWindow::modifyLine, w))
        return;
    MsgInformation(texts_.modified);
    written(false);
}

void StockEntryWindow::cmdDelete_Click()
{
    StockWrite w;
    if (!write(&StockEntryWindow::deleteLine, w))
        return;
    // The pick is dropped because its line is no longer stored.
    dropPick();
    MsgInformation(texts_.deleted);
    written(true);
}

void StockEntryWindow::written(bool deleted)
{
    // loadBillGrid shows its own errors, so it sits outside this try.
    loadBillGrid();
    try {
        // After a delete no list can have grown, so the lists are not reloaded.
        if (!deleted)
            reloadLists();
        showNextNumber();
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
    // The figures are reset even when the lists or the number failed to load; written does not
    // touch the bill, date, item and person boxes, so they are ready for the bill's next line.
    txtQuantity->setText(Zero);
    txtRate->setText(Zero);
    txtAmount->setText(Zero);
    txtBillNo->setFocus();
}

void StockEntryWindow::cmdAddParty_Click()
{
    // Through the main window's item, so a withheld ITEM CODING stays withheld.
    RunItem(QStringLiteral("mnuItemCoding"));
}

void StockEntryWindow::cmdCancel_Click()
{
    // The window is only hidden, so no box, grid row or pick is cleared here.
    window_->Hide();
}
