#pragma once
// The new service entry window, LEDGER ENTRIES: one entry at a time, a
// service bought from a payable account and sold to a receivable account.
// SAVE writes the entry and its "OS" voucher (services/ServiceEntries.h)
// and proposes the numbers of the next entry, keeping every other value for
// a similar one.
//
// The record and voucher numbers shown are proposals (the voucher number is
// also proposed as the invoice number); the save settles them under the
// numbering lock, and says so when another workstation has taken one.
//
// SAVE's checks run when the button is activated (click, Enter, Space),
// before its Click: the accounts, the date and closing date, the two
// accounts being different and the amounts; the margin shown is then the
// one the save writes. CANCEL and the close image unload the window.

#include "core/data/Money.h"
#include "core/forms/TaskWindow.h"
#include "services/ServiceEntryBoxes.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class frmOtherServices : public TaskWindowOf<frmOtherServices>, public ServiceEntryBoxes {
    Q_OBJECT
    friend TaskWindowOf<frmOtherServices>;
    frmOtherServices();

public:
    QFrame* frOuterServices;
    QFrame* frServices;
    QLabel* lblServices;
    QLineEdit* txtRecordNo;     // locked: the proposed record number
    QLineEdit* txtVoucherNo;    // locked: the proposed "OS" voucher number
    QFrame* frButton;
    QPushButton* cmdOkay;       // SAVE
    QPushButton* cmdCancel;

    // Chrome, the buttons' places and the next record number.
    void Form_Load() override;
    // The lists refilled; the receivable and care-of boxes show the first
    // names again and the income account is "OTHER SERVICES INCOM".
    void Form_Activate() override;

    // Leaving the date for another box of the window: the date and closing
    // date checks, then the next voucher number (the invoice box keeps its
    // number).
    void mskDate_LostFocus();
    // The checks of SAVE, in their order; the first failure shows its
    // message and moves the focus. All passed: the margin into ServiceProfit
    // and the income and expense boxes.
    bool cmdOkay_Check();
    // Saves the entry, then the next voucher number (into the invoice box
    // too) and record number; the focus goes to the voucher box.
    void cmdOkay_Click();
    void cmdCancel_Click();

    // LEDGER ENTRIES: today's date, the next "OS" voucher number (also into
    // the invoice box of a freshly loaded window); shows the window.
    static void mnuEnterOtherServices_Click();

    // The margin of the entry, computed by SAVE's checks.
    static inline Money ServiceProfit;

private:
    // The next voucher number into the voucher box (the date box sets
    // WorkingDate first).
    void proposeVoucherNo();
    void proposeRecordNo();
};

// The main window's handler of LEDGER ENTRIES.
void OpenOtherServices();
