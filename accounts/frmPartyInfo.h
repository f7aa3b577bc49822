#pragma once
// The account window "PARTY INFO": creates one account at a time with its
// debit/credit list row and its opening posting. While the code is typed it
// shows the highest code used so far in the class and group typed; while the
// name is typed, a grid of the accounts whose names contain it.

#include "accounts/ChartOfAccounts.h"
#include "core/forms/TaskWindow.h"

#include <QString>

class DataGrid;
struct PartyBoxes;
class MaskBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class frmPartyInfo : public TaskWindowOf<frmPartyInfo> {
    Q_OBJECT
    friend TaskWindowOf<frmPartyInfo>;
    frmPartyInfo();

public:
    QFrame* frOuterParty;
    QFrame* frParty;
    QLabel* lblParty;
    MaskBox* mskPartyCode;
    QLineEdit* txtLastCode;
    QLineEdit* txtPartyName;
    QLineEdit* txtPartyAddress;
    QLineEdit* txtPartyPhone;
    QLineEdit* txtPartyFax;
    QLineEdit* txtPartyEmail;
    QLineEdit* txtPartyDesc;
    QComboBox* cmbCareOf;
    QLineEdit* txtCurrency;
    QLineEdit* txtPaymentTerm;
    QLineEdit* txtCreditLimit;
    QLineEdit* txtBalance;
    QComboBox* cmbDBCR;
    MaskBox* mskDate;
    DataGrid* dgPartyInfo;
    QFrame* frButton;
    QPushButton* cmdPartySave;
    QPushButton* cmdPartyCancel;

    void Form_Load() override;

    // The last-code hint: on every key, before the key reaches the box, and
    // on leaving the box.
    void mskPartyCode_KeyPress(int& keyAscii);
    void mskPartyCode_LostFocus();
    // The name search: on every change of the name and on leaving the box.
    void txtPartyName_Change();
    void txtPartyName_LostFocus();
    // Runs when Save is activated (click, Enter, Space), before its Click:
    // the date check. Returns whether the save may go on.
    bool cmdPartySave_Check();
    void cmdPartySave_Click();
    void cmdPartyCancel_Click();

private:
    PartyBoxes boxes() const;
    void showLastCode();
    void searchNames();
};

// The CREATE ACCOUNT menu item and the add buttons of the entry windows:
// show the account window modeless and bring it to the front. Nothing is
// preset; the calling windows refill their lists when they are activated again.
void OpenPartyInfo();
