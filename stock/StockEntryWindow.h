#pragma once
// What the stock receipt and issue windows share: one window for the enter,
// modify and delete items, the fields in one column on the left, the lines
// of the bill in a grid on the right, the buttons below.
//
//  - The opener sets the title (also the minimised caption) and makes
//    exactly one of SAVE, MODIFY and DELETE visible; nothing else is reset.
//  - Leaving the bill box lists the bill's lines in the grid; a line picked
//    there is loaded into the boxes and kept as the pick. MODIFY and DELETE
//    act on the pick, as it was picked, whatever the number box shows; SAVE
//    stores a new line under the next free number, settled at the save.
//  - The amount is worked out from the quantity and rate (StockAmount)
//    whenever either is left.
//  - ADD A/C opens the item window through the ITEM CODING item. CANCEL
//    hides the window, the close image unloads it.
//
// A window derives from TaskWindowOf<frmX> and from this, builds the shared
// controls with the builders below, adds its own rows and answers the hooks.

#include "core/data/DbConnection.h"
#include "core/forms/EntryModes.h"
#include "stock/Items.h"
#include "stock/StockRules.h"

#include <QString>
#include <optional>

class DataGrid;
class MaskBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TaskWindow;

class StockEntryWindow {
public:
    QFrame* frOuter = nullptr;
    QFrame* frTitle = nullptr;
    QLabel* lblTitle = nullptr;
    QFrame* Frame6 = nullptr;       // the fields
    QComboBox* cmbVoucherType = nullptr;
    QLineEdit* txtVoucherNo = nullptr;
    QLineEdit* txtBillNo = nullptr;
    MaskBox* mskDate = nullptr;
    QComboBox* cmbItemName = nullptr;
    QLineEdit* txtItemCode = nullptr;
    QLineEdit* txtUnitType = nullptr;
    QLineEdit* txtVehicleType = nullptr;
    QComboBox* cmbPartyName = nullptr;
    QLineEdit* txtQuantity = nullptr;
    QLineEdit* txtRate = nullptr;
    QLineEdit* txtAmount = nullptr;
    QLineEdit* txtRemarks = nullptr;
    QFrame* frButton = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdModify = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdAddParty = nullptr;
    QPushButton* cmdCancel = nullptr;
    DataGrid* dg = nullptr;

    // The opener of an enter, modify or delete item: the title (also the
    // minimised caption), one button, then the window shown.
    void OpenIn(EntryMode mode, const QString& title);

    // The item of the name typed or picked: its code, unit and vehicle
    // type, then what the window adds (itemShown).
    void cmbItemName_Change();
    void txtBillNo_LostFocus();
    void txtQuantity_LostFocus();
    void txtRate_LostFocus();
    // The line picked in the grid into the boxes.
    void dg_Click();
    // The window's account check, then the item, date and amount checks of
    // SAVE and MODIFY; false stops the write.
    bool cmdSave_Check();
    void cmdSave_Click();
    bool cmdModify_Check();
    void cmdModify_Click();
    void cmdDelete_Click();
    void cmdAddParty_Click();
    void cmdCancel_Click();

    // The width of the field boxes, in twips.
    static constexpr int BoxWidth = 2200;

protected:
    struct Texts {
        QString saved;      // after a save, with the number (SavedText)
        QString modified;
        QString deleted;
    };
    StockEntryWindow(TaskWindow* window, Texts texts);
    virtual ~StockEntryWindow() = default;

    // Builders, in the order a window calls them. The outer, title and
    // field frames, sized for remarks on `remarksRow`, with the rows from the
    // voucher type down to the vehicle type (rows 0 to 6).
    void buildFields(const QString& voucherType, int remarksRow);
    // QUANTITY, RATE and AMOUNT on three rows from `firstRow`, at 0.
    void buildFigures(int firstRow);
    // The person's list (RECEIVED BY, ISSUED BY) on the row above the
    // remarks, and REMARKS.
    QComboBox* buildPersonAndRemarks(const QString& caption, const char* name);
    // The buttons, SAVE, MODIFY and DELETE at one place, and the bill grid,
    // its quantity column under `quantityCaption`.
    void buildButtonsAndGrid(const QString& quantityCaption);
    // Tab order along the controls; the chrome's images above them.
    void finishLayout(std::initializer_list<QWidget*> order);
    // Wires the shared boxes (and `person`, the person's list), the grid and
    // the buttons.
    void bindFields(QComboBox* person);

    // The next number into the number box.
    void showNextNumber();

    // Hooks.
    virtual qint64 nextNumber() = 0;
    virtual Rows billLines(const QString& billNo) = 0;
    // After the item's boxes are shown (a database error is shown as such).
    virtual void itemShown(const std::optional<Item>&) {}
    // Loads the stored line of the number into the boxes and keeps it as
    // the pick; a line no longer stored changes nothing.
    virtual void pickLine(qint64 number) = 0;
    virtual void dropPick() = 0;
    // The window's check before the item and date checks.
    virtual bool checkAccount() { return true; }
    virtual StockWrite saveLine() = 0;
    // Rewrites the pick and, once written, keeps the line as it now stands.
    virtual StockWrite modifyLine() = 0;
    virtual StockWrite deleteLine() = 0;
    // After a save or a modification: the lists that may have grown.
    virtual void reloadLists() {}

    void computeAmount();
    static const QString Zero;

private:
    void loadBillGrid();
    bool checks();
    // A refusal's message and focus.
    void refused(StockRefusal r);
    // Runs a write into `w`: false, with the message shown, when the
    // database failed or the write was refused.
    bool write(StockWrite (StockEntryWindow::*op)(), StockWrite& w);
    // After a write: the bill's lines, the lists, the next number, the
    // quantity, rate and amount at 0 and the focus in the bill box.
    void written(bool deleted);

    TaskWindow* window_;
    Texts texts_;
    int remarksRow_ = 0;
};
