#pragma once
// The opening-balance window "OPENING BALANCE": two panels at one place, one
// shown at a time. The new-balance panel (OPENING BALANCE) gives an account
// without an opening row its row; the modify panel, reached only after the
// user has identified again (MODIFY BALANCE), changes an account's opening
// row as it was picked. Both find an account by its name or its code.

#include "core/forms/TaskWindow.h"
#include "vouchers/Postings.h"

#include <QString>
#include <optional>

class MaskBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace OpeningBalanceText {
inline const QString Caption = QStringLiteral("OPENING BALANCE");
inline const QString ModifyTitle = QStringLiteral("MODIFY BALANCE");
inline const QString CodeMissingNew = QStringLiteral("Party code is missing, please select party code");
inline const QString CodeMissingModify = QStringLiteral("Party code is missing, please enter party code");
inline const QString BalanceMissing = QStringLiteral("Balance is missing, please enter balance amount");
inline const QString WrongBalance = QStringLiteral("Wrong balance, please enter correct balance amount");
inline const QString CodeNotFound = QStringLiteral("Party code not found, please enter correct party code");
inline const QString AlreadyOpen = QStringLiteral("Party balance is already open, that may be or greater than 0");
inline const QString Saved = QStringLiteral("The process of opening balance has completed");
inline const QString Modified = QStringLiteral("The modification process of opening balance has completed");
inline const QString ChangedElsewhere =
    QStringLiteral("This opening balance has been changed on another workstation, nothing is saved. "
                   "Please select the account again");
// Followed by the database's own message; nothing is written.
inline const QString NotSaved = QStringLiteral("Opening balance has not saved because of a database error:\n");
} // namespace OpeningBalanceText

class frmOpeningBalance : public TaskWindowOf<frmOpeningBalance> {
    Q_OBJECT
    friend TaskWindowOf<frmOpeningBalance>;
    frmOpeningBalance();

public:
    // The new-balance panel.
    QFrame* frOuterOpeningBalance;
    QFrame* frOpeningBalance;
    QLabel* lblOpeningBalance;
    MaskBox* mskDate;
    MaskBox* mskPartyCode;
    QComboBox* cmbPartyName;
    QLineEdit* txtBalance;
    QComboBox* cmbDBCR;
    QFrame* frButton;
    QPushButton* cmdOpeningBalance;
    QPushButton* cmdAddParty;

    // The modify panel.
    QFrame* frOuterModifyBalance;
    QFrame* frMBalance;
    QLabel* lblModifyBalance;
    MaskBox* mskMDate;
    MaskBox* mskMPartyCode;
    QComboBox* cmbMPartyName;
    QLineEdit* txtMBalance;
    QComboBox* cmbMDBCR;
    QFrame* frButton1;
    QPushButton* cmdModifyBalance;
    QPushButton* cmdCancel;

    // The account picked in the modify panel and its opening row as it was
    // then (none when it had none).
    QString PickedCode;
    std::optional<OpeningRow> Picked;

    void Form_Load() override;
    void Form_Activate() override;

    void cmbPartyName_Change();
    void cmbPartyName_LostFocus();
    void mskPartyCode_Change();
    void cmbMPartyName_Change();
    void cmbMPartyName_LostFocus();
    void mskMPartyCode_Change();
    bool cmdOpeningBalance_Check();
    void cmdOpeningBalance_Click();
    void cmdAddParty_Click();
    bool cmdModifyBalance_Check();
    void cmdModifyBalance_Click();
    void cmdCancel_Click();

    // Fills the modify panel's list with the accounts that have an opening
    // row, OpeningBalanceLoading set around the fill and cleared when the
    // list has names; the name box is then emptied.
    void FillModifyList();
};

// OPENING BALANCE: the new-balance panel, its date today.
void OpenOpeningBalance();

// The modify panel as MODIFY BALANCE shows it once the user has identified
// again: the panel, its list filled, the window in front and the focus in
// the name box. Called by the identification window only.
void ShowModifyBalance();
