#pragma once
// The stock receipt window: one window for ENTER, MODIFY and DELETE STOCK
// RECEIVE, which differ only in the title and the one write button shown
// (SAVE, MODIFY or DELETE at one place). A receipt line is one item of a
// supplier's bill: leaving the bill box lists the bill's lines in the grid,
// and a line picked there is loaded into the boxes; MODIFY and DELETE act on
// that line, as it was picked, whatever the number box shows. SAVE stores a
// new line under the next free number, settled at the save. The amount is
// worked out from the quantity and rate (StockAmount) whenever either is
// left. ADD A/C opens the item window through the ITEM CODING item; the item
// list is filled when the window loads. CANCEL hides the window, the close
// image unloads it.

#include "core/forms/EntryModes.h"
#include "core/forms/TaskWindow.h"
#include "stock/Receipts.h"

#include <optional>

class DataGrid;
class MaskBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class frmStock : public TaskWindowOf<frmStock> {
    Q_OBJECT
    friend TaskWindowOf<frmStock>;
    frmStock();

public:
    QFrame* frOuter;
    QFrame* frTitle;
    QLabel* lblTitle;
    QFrame* Frame6;
    QComboBox* cmbVoucherType;
    QLineEdit* txtVoucherNo;
    QLineEdit* txtBillNo;
    MaskBox* mskDate;
    QComboBox* cmbItemName;
    QLineEdit* txtItemCode;
    QLineEdit* txtUnitType;
    QLineEdit* txtVehicleType;
    QComboBox* cmbPartyName;
    QLineEdit* txtQuantity;
    QLineEdit* txtRate;
    QLineEdit* txtAmount;
    QComboBox* cmbReceivedBy;
    QLineEdit* txtRemarks;
    QFrame* frButton;
    QPushButton* cmdSave;
    QPushButton* cmdModify;
    QPushButton* cmdDelete;
    QPushButton* cmdAddParty;
    QPushButton* cmdCancel;
    DataGrid* dg;

    void Form_Load() override;

    // The item of the name typed or picked: its code, unit and vehicle type.
    void cmbItemName_Change();
    void txtBillNo_LostFocus();
    void txtQuantity_LostFocus();
    void txtRate_LostFocus();
    // The line picked in the grid into the boxes.
    void dg_Click();
    // The item and date checks of SAVE and MODIFY; false stops the write.
    bool cmdSave_Check();
    void cmdSave_Click();
    bool cmdModify_Check();
    void cmdModify_Click();
    void cmdDelete_Click();
    void cmdAddParty_Click();
    void cmdCancel_Click();

    // The line picked in the grid, as it was stored then.
    const std::optional<Receipt>& pickedLine() const { return picked_; }

private:
    void showNextNumber();
    void loadBillGrid();
    void computeAmount();
    bool checks();
    ReceiptEntry entry() const;
    // A refusal's message and focus; a database error's message.
    void refused(StockRefusal r);
    // After a write: the bill's lines, the lists, the next number, the
    // quantity, rate and amount at 0 and the focus in the bill box.
    void written(bool reloadSuppliers);

    std::optional<Receipt> picked_;
};

// The main window's ENTER, MODIFY and DELETE STOCK RECEIVE items.
void OpenStockReceive(EntryMode mode);
