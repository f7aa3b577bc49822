#pragma once
// The stock issue window: one window for ENTER, MODIFY and DELETE STOCK
// ISSUE, which differ only in the title and the one write button shown
// (SAVE, MODIFY or DELETE at one place). An issue is one item handed out for
// a vehicle, posted at once to the vehicle's account (VEHICLE A/C, whose
// code the hidden mskPartyCode holds) against the stock expense account.
// Leaving the bill box lists the bill's lines in the grid, and a line picked
// there is loaded into the boxes; MODIFY and DELETE act on that line, as it
// was picked, whatever the number box shows, and rewrite or remove its
// ledger lines with it. SAVE stores a new issue under the next free number,
// settled at the save. Picking an item proposes the rate of its latest
// receipt; the amount is worked out again whenever the quantity or the rate
// changes. ADD A/C opens the item window through the ITEM CODING item; the
// lists are filled when the window loads. CANCEL hides the window, the close
// image unloads it.

#include "core/forms/EntryModes.h"
#include "core/forms/TaskWindow.h"
#include "stock/Issues.h"

#include <optional>

class DataGrid;
class MaskBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class frmStockIssue : public TaskWindowOf<frmStockIssue> {
    Q_OBJECT
    friend TaskWindowOf<frmStockIssue>;
    frmStockIssue();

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
    QComboBox* cmbVehicleNo;
    QComboBox* cmbPartyName;
    MaskBox* mskPartyCode;
    QLineEdit* txtQuantity;
    QLineEdit* txtRate;
    QLineEdit* txtAmount;
    QComboBox* cmbIssuedBy;
    QLineEdit* txtRemarks;
    QFrame* frButton;
    QPushButton* cmdSave;
    QPushButton* cmdModify;
    QPushButton* cmdDelete;
    QPushButton* cmdAddParty;
    QPushButton* cmdCancel;
    DataGrid* dg;

    void Form_Load() override;

    // The item of the name typed or picked: its code, unit and vehicle
    // type, and the rate of its latest receipt, with the amount again.
    void cmbItemName_Change();
    // The code of the account named into mskPartyCode.
    void cmbPartyName_LostFocus();
    void txtBillNo_LostFocus();
    void txtQuantity_LostFocus();
    void txtRate_LostFocus();
    // The line picked in the grid into the boxes.
    void dg_Click();
    // The account, item and date checks of SAVE and MODIFY; false stops the write.
    bool cmdSave_Check();
    void cmdSave_Click();
    bool cmdModify_Check();
    void cmdModify_Click();
    void cmdDelete_Click();
    void cmdAddParty_Click();
    void cmdCancel_Click();

    // The line picked in the grid, as it was stored then.
    const std::optional<IssueLine>& pickedLine() const { return picked_; }

private:
    void showNextNumber();
    void loadBillGrid();
    void computeAmount();
    bool checks();
    IssueEntry entry() const;
    // A refusal's message and focus; a database error's message.
    void refused(StockRefusal r);
    // After a write: the bill's lines, the next number, the quantity, rate
    // and amount at 0 and the focus in the bill box.
    void written();

    std::optional<IssueLine> picked_;
};

// The main window's ENTER, MODIFY and DELETE STOCK ISSUE items.
void OpenStockIssue(EntryMode mode);
