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
// image unloads it. What it shares with the issue window is
// stock/StockEntryWindow.h.

#include "core/forms/TaskWindow.h"
#include "stock/Receipts.h"
#include "stock/StockEntryWindow.h"

#include <optional>

class QComboBox;

class frmStock : public TaskWindowOf<frmStock>, public StockEntryWindow {
    Q_OBJECT
    friend TaskWindowOf<frmStock>;
    frmStock();

public:
    QComboBox* cmbReceivedBy;

    void Form_Load() override;

    // The line picked in the grid, as it was stored then.
    const std::optional<Receipt>& pickedLine() const { return picked_; }

protected:
    qint64 nextNumber() override;
    Rows billLines(const QString& billNo) override;
    void pickLine(qint64 number) override;
    void dropPick() override { picked_.reset(); }
    StockWrite saveLine() override;
    StockWrite modifyLine() override;
    StockWrite deleteLine() override;
    // The suppliers, which a save or modification may add to.
    void reloadLists() override;

private:
    ReceiptEntry entry() const;

    std::optional<Receipt> picked_;
};

// The main window's ENTER, MODIFY and DELETE STOCK RECEIVE items.
void OpenStockReceive(EntryMode mode);
