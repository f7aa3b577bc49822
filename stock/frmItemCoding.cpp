/*
 * Builds and runs the item window. The constructor lays out the fields, the buttons and the grid
 * in twips and binds each box and button to its routine; Form_Load fills the two lists and the
 * grid. A grid click copies the row into the boxes and keeps it in picked_, which MODIFY hands to
 * ModifyItem. picking_ is raised while that copy runs, so that the code box's change routine does
 * not let go of the pick being made. After a save or a change, written reloads the lists and
 * empties the boxes.
 */
#include "stock/frmItemCoding.h"

#include "core/forms/Chrome.h"
#include "core/forms/DataGrid.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/FormKit.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/Seams.h"
#include "stock/StockForms.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

namespace frmItemCodingLocal {

// The design, in twips: the fields and the buttons on the left, the item
// grid on the right.
constexpr int Margin = 120;
constexpr int BoxWidth = 3000;
// The fields frame reaches from its left edge past the boxes, with 90 twips to spare on the right.
constexpr int FieldsWidth = StockRows::BoxLeft + BoxWidth + 90;
constexpr int FieldsTop = 900;
// Five rows (LAST CODE down to VEHICLE TYPE), with 105 twips below the last one.
constexpr int FieldsHeight = StockRows::Top(5) + 105;
constexpr int ButtonFrameTop = FieldsTop + FieldsHeight + Margin;
constexpr int ButtonFrameHeight = 780;
constexpr int ButtonWidth = 1260;
constexpr int ButtonHeight = 450;
constexpr int GridLeft = Margin + FieldsWidth + Margin;
// 1050 + 2800 + 1000 + 1000 = 5850 for the columns set below, plus 300 for the scroll bar, gives
// 6150.
constexpr int GridWidth = 1050 + 2800 + 1000 + 1000 + 300;   // the columns and a scroll bar
// The margin, the fields, the margin, the grid and the margin, side by side.
constexpr int OuterWidth = GridLeft + GridWidth + Margin;
constexpr int GridHeight = 4800;
constexpr int OuterHeight = FieldsTop + GridHeight + Margin;

constexpr int CodeLength = 50;
constexpr int NameLength = 50;

// These indices must stay in the order of setColumns, since dg_Click reads each field of the
// picked row by its column index.
enum GridColumn { ColCode, ColName, ColUnit, ColVehicle };

} // namespace frmItemCodingLocal

frmItemCoding::frmItemCoding()
{
    using namespace frmItemCodingLocal;
    setObjectName(QStringLiteral("frmItemCoding"));
    setWindowTitle(ItemText::Title);
    ShortCaption = ItemText::Title;

    frOuter = MakeFrame(this, QStringLiteral("frOuter"));
    Twips::setGeometry(frOuter, 0, 0, OuterWidth, OuterHeight);
    frTitle = MakeFrame(frOuter, QStringLiteral("frTitle"));
    Twips::setGeometry(frTitle, Margin, 90, OuterWidth - 2 * Margin, 720);
    lblTitle = MakeTitle(frTitle, QStringLiteral("lblTitle"), ItemText::Title);

    Frame6 = MakeFrame(frOuter, QStringLiteral("Frame6"));
    Twips::setGeometry(Frame6, Margin, FieldsTop, FieldsWidth, FieldsHeight);
    RowLabel(Frame6, QStringLiteral("LAST CODE:"), 0);
    txtLastCode = RowLocked(Frame6, "txtLastCode", 0, BoxWidth);
    RowLabel(Frame6, QStringLiteral("ITEM CODE:"), 1);
    txtItemCode = RowText(Frame6, "txtItemCode", 1, BoxWidth);
    RowLabel(Frame6, QStringLiteral("ITEM NAME:"), 2);
    txtItemName = RowText(Frame6, "txtItemName", 2, BoxWidth);
    RowLabel(Frame6, QStringLiteral("UNIT TYPE:"), 3);
    cmbUnitType = RowCombo(Frame6, "cmbUnitType", 3, BoxWidth);
    RowLabel(Frame6, QStringLiteral("VEHICLE TYPE:"), 4);
    cmbVehicleType = RowCombo(Frame6, "cmbVehicleType", 4, BoxWidth);

    frButton = MakeFrame(frOuter, QStringLiteral("frButton"));
    Twips::setGeometry(frButton, Margin, ButtonFrameTop, FieldsWidth, ButtonFrameHeight);
    cmdSave = MakePictureButton(frButton, QStringLiteral("cmdSave"), QStringLiteral("SAVE"));
    cmdPartyModify = MakePictureButton(frButton, QStringLiteral("cmdPartyModify"), QStringLiteral("MODIFY"));
    cmdCancel = MakePictureButton(frButton, QStringLiteral("cmdCancel"), QStringLiteral("CANCEL"));
    {
        const int gap = 150;
        // The three buttons are centred: 3 × 1260 + 2 × 150 = 4080 twips, with half of what is
        // left on each side, and each sits (780 − 450) / 2 = 165 twips below the frame's top.
        int left = (FieldsWidth - 3 * ButtonWidth - 2 * gap) / 2;
        for (QPushButton* b : {cmdSave, cmdPartyModify, cmdCancel}) {
            Twips::setGeometry(b, left, (ButtonFrameHeight - ButtonHeight) / 2, ButtonWidth, ButtonHeight);
            left += ButtonWidth + gap;
        }
    }

    dg = new DataGrid(frOuter);
    dg->setObjectName(QStringLiteral("dg"));
    StyleStockGrid(dg);
    Twips::setGeometry(dg, GridLeft, FieldsTop, GridWidth, GridHeight);
    dg->setColumns({{QStringLiteral("ITEM CODE"), 1050},
                    {QStringLiteral("ITEM NAME"), 2800},
                    {QStringLiteral("UNIT"), 1000, Qt::AlignCenter},
                    {QStringLiteral("VEHICLE"), 1000}});

    QWidget* order[] = {txtLastCode, txtItemCode, txtItemName, cmbUnitType, cmbVehicleType,
                        cmdSave, cmdPartyModify, cmdCancel, dg->view()};
    // Each widget is chained to the one after it, from the last-code box to the grid's view.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // They are raised after the frames are built, so that the frames do not cover them.
    imgCancel->raise();
    imgMinimize->raise();

    // Field routines. Enter moves on from the two lists only.
    Events* ev = Events::of(txtLastCode);
    // The last-code box is locked and has focus routines only, no key or change routine.
    ev->GotFocus = [this] { TextGotFocus(txtLastCode); };
    ev->LostFocus = [this] { TextLostFocus(txtLastCode); };
    Bind::digits(txtItemCode);
    Events::of(txtItemCode)->MaxLength = CodeLength;
    Bind::freeText(txtItemName);
    Events::of(txtItemName)->MaxLength = NameLength;
    for (QComboBox* box : {cmbUnitType, cmbVehicleType}) {
        ev = Events::of(box);
        ev->GotFocus = [box] { ComboGotFocus(box); };
        ev->KeyPress = [](int& k) { ComboEnterToTab(k); TextKeyPress(k); };
        ev->LostFocus = [box] { FieldLostFocus(box); };
    }

    Events::of(txtItemCode)->Change = [this] { txtItemCode_Change(); };
    connect(dg, &DataGrid::rowPicked, this, [this](int) { dg_Click(); });
    ev = Events::of(cmdSave);
    ev->Check = [this] { return cmdSave_Check(); };
    ev->Click = [this] { cmdSave_Click(); };
    Events::of(cmdPartyModify)->Click = [this] { cmdPartyModify_Click(); };
    Events::of(cmdCancel)->Click = [this] { cmdCancel_Click(); };
}

void frmItemCoding::Form_Load()
{
    CenterFrame(this, frOuter);
    SetTitleLabel(lblTitle, frTitle);
    loadLists();
    txtItemCode->setFocus();
}

void frmItemCoding::loadLists()
{
    try {
        FillList(cmbUnitType, UnitTypes());
        FillList(cmbVehicleType, ItemVehicleTypes());
        dg->bindRows(ItemRows());
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

void frmItemCoding::txtItemCode_Change()
{
    // A code typed over the picked one names another item: MODIFY then
    // changes nothing until an item is picked again.
    if (!picking_ && picked_ && txtItemCode->text().trimmed() != picked_->code)
        picked_.reset();
    try {
        // The hint is read again on every change; when no code is stored the box keeps its last
        // text.
        const QString last = LastItemCode();
        if (!last.isEmpty())
            txtLastCode->setText(last);
    } catch (const DbError& e) {
        MsgCritical(e.message());
    }
}

void frmItemCoding::dg_Click()
{
    using namespace frmItemCodingLocal;
    const int row = dg->currentRow();
    // A negative row means no row is current, so nothing is copied and the pick stays as it was.
    if (row < 0)
        return;
    Item item{dg->text(row, ColCode), dg->text(row, ColName), dg->text(row, ColUnit), dg->text(row, ColVehicle)};
    // picking_ covers only the filling of the boxes and is lowered before picked_ is set, so later
    // typing in the code box is tested against the new pick.
    picking_ = true;
    txtItemCode->setText(item.code);
    txtItemName->setText(item.name);
    SetComboText(cmbUnitType, item.unitType);
    SetComboText(cmbVehicleType, item.vehicleType);
    picking_ = false;
    picked_ = item;
}

bool frmItemCoding::cmdSave_Check()
{
    ItemCheck check;
    try {
        // A database error stops the save with its message, and the focus is left where it is.
        check = CheckNewItem(txtItemCode->text(), txtItemName->text());
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return false;
    }
    if (check == ItemCheck::Ok)
        return true;
    MsgCritical(ItemCheckText(check));
    // Code failures send the focus to the code box; every other failure sends it to the name box.
    if (check == ItemCheck::CodeMissing || check == ItemCheck::CodeTaken)
        txtItemCode->setFocus();
    else
        txtItemName->setFocus();
    return false;
}

void frmItemCoding::cmdSave_Click()
{
    try {
        // The code is passed as typed here, while MODIFY passes it trimmed.
        AddItem({txtItemCode->text(), txtItemName->text(), cmbUnitType->currentText(), cmbVehicleType->currentText()});
    } catch (const DbError& e) {
        // Another workstation may have stored the code or the name since the check.
        ItemCheck check = ItemCheck::Ok;
        // The check is run again only to find a clearer message. If it fails too, check stays Ok
        // and the database's own message is shown.
        try {
            check = CheckNewItem(txtItemCode->text(), txtItemName->text());
        } catch (const DbError&) {
        }
        MsgCritical(check == ItemCheck::Ok ? e.message() : ItemCheckText(check));
        (check == ItemCheck::NameTaken ? txtItemName : txtItemCode)->setFocus();
        return;
    }
    MsgInformation(ItemText::Saved);
    written();
}

void frmItemCoding::cmdPartyModify_Click()
{
    ItemWrite result;
    try {
        // picked_ goes in as the grid showed it, together with the boxes' current values.
        result = ModifyItem(picked_, {txtItemCode->text().trimmed(), txtItemName->text(), cmbUnitType->currentText(),
                                      cmbVehicleType->currentText()});
    } catch (const DbError& e) {
        MsgCritical(e.message());
        return;
    }
    if (result != ItemWrite::Done) {
        MsgCritical(ItemWriteText(result));
        // Only the name results move the focus; any other refusal leaves it where it was.
        if (result == ItemWrite::NameMissing || result == ItemWrite::NameTaken)
            txtItemName->setFocus();
        return;
    }
    MsgInformation(ItemText::Modified);
    written();
}

void frmItemCoding::written()
{
    // loadLists reports its own database errors, so the boxes are emptied and the pick dropped
    // even when the reload fails.
    loadLists();
    picked_.reset();
    txtItemCode->clear();
    txtItemName->clear();
    txtItemCode->setFocus();
}

void frmItemCoding::cmdCancel_Click()
{
    Hide();
}

void OpenItemCoding()
{
    frmItemCoding::instance()->Show();
}
