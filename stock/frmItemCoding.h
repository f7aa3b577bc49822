#pragma once
// The item window "ITEM CODING": adds items to the item master and changes
// the name, unit and vehicle type of the item picked in the grid. The hint
// box shows the greatest code stored, so that the user can choose the next;
// the program never assigns a code. SAVE checks the code and the name when
// it is activated; MODIFY changes the item picked, as it was picked, with
// the same name checks. CANCEL hides the window, the close image unloads it.
// Opened by the ITEM CODING item and by the ADD A/C buttons of the receipt
// and issue windows (through that item).

#include "core/forms/TaskWindow.h"
#include "stock/Items.h"

#include <optional>

class DataGrid;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class frmItemCoding : public TaskWindowOf<frmItemCoding> {
    Q_OBJECT
    friend TaskWindowOf<frmItemCoding>;
    frmItemCoding();

public:
    QFrame* frOuter;
    QFrame* frTitle;
    QLabel* lblTitle;
    QFrame* Frame6;
    QLineEdit* txtLastCode;
    QLineEdit* txtItemCode;
    QLineEdit* txtItemName;
    QComboBox* cmbUnitType;
    QComboBox* cmbVehicleType;
    QFrame* frButton;
    QPushButton* cmdSave;
    QPushButton* cmdPartyModify;
    QPushButton* cmdCancel;
    DataGrid* dg;

    void Form_Load() override;

    // The last-code hint, on every change of the code box. A code typed
    // over the one picked lets go of the pick.
    void txtItemCode_Change();
    // The picked row into the boxes; it is the item MODIFY changes.
    void dg_Click();
    // The checks of a new item, in their order; false stops the save.
    bool cmdSave_Check();
    void cmdSave_Click();
    void cmdPartyModify_Click();
    void cmdCancel_Click();

    // The item picked in the grid, as the grid showed it.
    const std::optional<Item>& pickedItem() const { return picked_; }

private:
    void loadLists();
    // After a write: the lists and grid again, the code and name emptied,
    // the focus in the code box.
    void written();

    std::optional<Item> picked_;
    bool picking_ = false;
};

// The main window's ITEM CODING item: shows the window, presetting nothing.
void OpenItemCoding();
