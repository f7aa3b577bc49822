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
// image unloads it. What it shares with the receipt window is
// stock/StockEntryWindow.h.

#include "core/forms/TaskWindow.h"
#include "stock/Issues.h"
#include "stock/StockEntryWindow.h"

#include <optional>

class MaskBox;
class QComboBox;

class frmStockIssue : public TaskWindowOf<frmStockIssue>, public StockEntryWindow {
    Q_OBJECT
    friend TaskWindowOf<frmStockIssue>;
    frmStockIssue();

public:
    QComboBox* cmbVehicleNo;
    MaskBox* mskPartyCode;
    QComboBox* cmbIssuedBy;

    void Form_Load() override;

    // The code of the account named into mskPartyCode.
    void cmbPartyName_LostFocus();

    // The line picked in the grid, as it was stored then.
    const std::optional<IssueLine>& pickedLine() const { return picked_; }

protected:
    qint64 nextNumber() override;
    Rows billLines(const QString& billNo) override;
    // The rate of the item's latest receipt, with the amount again.
    void itemShown(const std::optional<Item>& item) override;
    void pickLine(qint64 number) override;
    void dropPick() override { picked_.reset(); }
    // The vehicle account named and found.
    bool checkAccount() override;
    StockWrite saveLine() override;
    StockWrite modifyLine() override;
    StockWrite deleteLine() override;

private:
    IssueEntry entry() const;

    std::optional<IssueLine> picked_;
};

// The main window's ENTER, MODIFY and DELETE STOCK ISSUE items.
void OpenStockIssue(EntryMode mode);
