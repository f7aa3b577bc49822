#pragma once
// The service entry modification window, MODIFY LEDGER: a voucher number
// typed lists its entries' record numbers, a record picked loads the entry,
// MODIFY rewrites it and its "OS" voucher, DELETE removes both
// (services/ServiceEntries.h).
//
// The window keeps the loaded entry as its own state: its key, stored date
// and accounts and the SrNo of each of its lines. MODIFY and DELETE act on
// that entry only, and only while it is still as loaded; after a MODIFY, a
// DELETE or a load that finds nothing no entry is loaded and both refuse.
//
// MODIFY's checks run when the button is activated, before its Click.
// CANCEL hides the window (it keeps its values and its loaded entry); the
// close image unloads it.

#include "core/data/Money.h"
#include "core/forms/TaskWindow.h"
#include "services/ServiceEntryBoxes.h"

#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class frmModifyOtherServices : public TaskWindowOf<frmModifyOtherServices>, public ServiceEntryBoxes {
    Q_OBJECT
    friend TaskWindowOf<frmModifyOtherServices>;
    frmModifyOtherServices();

public:
    QFrame* frOuterServices;
    QFrame* frServices;
    QLabel* lblServices;
    QLineEdit* txtVoucherNo;
    QComboBox* cmbRecordNo;
    QFrame* frButton;
    QPushButton* cmdModify;
    QPushButton* cmdDelete;
    QPushButton* cmdCancel;

    void Form_Load() override;
    // The lists refilled. A loaded entry keeps the values shown; without
    // one the receivable and care-of boxes show the first names.
    void Form_Activate() override;

    // Leaving the voucher box for another box of the window: ListRecords.
    void txtVoucherNo_LostFocus();
    // The record numbers of the voucher typed into the record list (the
    // last one shown), then that entry loaded; an empty voucher box is
    // refused.
    void ListRecords();
    // Leaving the record box: the entry of the voucher and record numbers
    // shown is loaded; none (or a record text that is no whole number)
    // empties the boxes and leaves no entry loaded.
    void cmbRecordNo_LostFocus();
    // The checks of MODIFY, in their order; all passed: the margin into
    // NewServiceProfit and the income and expense boxes.
    bool cmdModify_Check();
    void cmdModify_Click();
    void cmdDelete_Click();
    void cmdCancel_Click();

    // The entry loaded for MODIFY and DELETE, if any.
    const std::optional<LoadedEntry>& loadedEntry() const { return loaded_; }

    // MODIFY LEDGER ENTRIES: shows the window, with no presets.
    static void mnuModifyOtherServices_Click();

    // The margin of the entry as loaded and as edited.
    static inline Money OldServiceProfit;
    static inline Money NewServiceProfit;

private:
    void loadEntry();
    // The boxes of an entry that was not found.
    void clearEntryBoxes();
    std::optional<LoadedEntry> loaded_;
};

// The main window's handler of MODIFY LEDGER ENTRIES.
void OpenModifyOtherServices();
