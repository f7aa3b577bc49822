#pragma once
// The window "CASH RECEIPT": the vouchers of one party of one type in a
// period are listed; the one picked (a double click on its row) is printed
// as the party's receipt. The dates are checked when a button is activated.
// Nothing is written. The close image unloads the window.

#include "core/forms/TaskWindow.h"

class DataGrid;
class MaskBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class frmCashReceipt : public TaskWindowOf<frmCashReceipt> {
    Q_OBJECT
    friend TaskWindowOf<frmCashReceipt>;
    frmCashReceipt();

public:
    QFrame* frOuter;
    QFrame* frTitle;
    QLabel* lblTitle;
    MaskBox* mskPartyCode;
    QComboBox* cmbPartyName;
    MaskBox* mskDateFrom;
    MaskBox* mskDateTo;
    QComboBox* cmbVoucherType;
    DataGrid* dg;
    QLineEdit* txtVoucherNo;
    MaskBox* mskDate;
    QFrame* frButton;
    QPushButton* cmdSearch;
    QPushButton* cmdPrint;

    void Form_Load() override;
    void Form_Activate() override;

    // The code of the account named in the name box.
    void cmbPartyName_Change();
    void cmbPartyName_LostFocus();
    // The name of the account whose code the code box shows.
    void mskPartyCode_LostFocus();
    // The date checks, run when the button is activated, before its Click.
    bool cmdSearch_Check();
    void cmdSearch_Click();
    void dg_DblClick(int row);
    bool cmdPrint_Check();
    void cmdPrint_Click();
};

// CASH RECEIPT: shows the window modeless and brings it to the front.
void OpenCashReceipt();
