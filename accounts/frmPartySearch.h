#pragma once
// The ledger window "PARTY BALANCE": two panels at one place, each opened
// by its own menu item. The ledger-of-account panel prints the ledger of
// one account between two dates; the ledger-by-voucher panel prints the
// account's postings of one voucher type (and, but for journal vouchers,
// of one description). The dates are checked when a print button is
// activated, the account when it is clicked. CANCEL and the close image
// unload the window, so the next opening reads the lists and dates afresh.

#include "core/forms/TaskWindow.h"

class MaskBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

class frmPartySearch : public TaskWindowOf<frmPartySearch> {
    Q_OBJECT
    friend TaskWindowOf<frmPartySearch>;
    frmPartySearch();

public:
    // Ledger of account.
    QFrame* frOuterParty1;
    QFrame* frPartyBalance1;
    QLabel* lblTitle1;
    MaskBox* mskDateFrom1;
    MaskBox* mskDateTo1;
    MaskBox* mskPartyCode1;
    QComboBox* cmbPartyName1;
    QRadioButton* optStandardLedger;
    QFrame* frButton1;
    QPushButton* cmdLedgerOfAccount;
    QPushButton* cmdCancel1;

    // Ledger by voucher.
    QFrame* frOuterPartyVoucher;
    QFrame* frPartyBalanceVoucher;
    QLabel* lblPartyBalanceVoucher;
    MaskBox* mskDateFromVoucher;
    MaskBox* mskDateToVoucher;
    MaskBox* mskPartyCodeVoucher;
    QComboBox* cmbPartyNameVoucher;
    QComboBox* cmbVoucherType;
    QComboBox* cmbSearchDesc;
    QFrame* frButtonVoucher;
    QPushButton* cmdLedgerOfAccountVoucher;
    QPushButton* cmdCancelVoucher;

    void Form_Load() override;

    // Leaving a code box shows the account's name; leaving a name box, its code.
    void mskPartyCode1_LostFocus();
    void cmbPartyName1_LostFocus();
    void mskPartyCodeVoucher_LostFocus();
    void cmbPartyNameVoucher_LostFocus();

    // The date checks, run when the print button is activated (click,
    // Enter, Space) before its Click; false stops the print.
    bool cmdLedgerOfAccount_Check();
    void cmdLedgerOfAccount_Click();
    bool cmdLedgerOfAccountVoucher_Check();
    void cmdLedgerOfAccountVoucher_Click();
    void cmdCancel1_Click();
    void cmdCancelVoucher_Click();

private:
    bool checkCode(MaskBox* codeBox);
};

// The main window's routine that hides both panels (and the ledger's print
// button); its first touch loads the window.
void HidePartySearchFrames();

// LEDGER OF ACCOUNT (and the LEDGER label): the ledger panel, titled
// "LEDGER OF ACCOUNT", shown modeless and brought to the front.
void OpenLedgerOfAccount();

// LEDGER OF ACCOUNT BY VOUCHER: the ledger-by-voucher panel.
void OpenLedgerOfAccountByVoucher();
