#pragma once
// The modification window "MODIFY PARTY INFORMATION": an account found by
// its name or its code is shown with its opening row; Modify changes it and
// carries a new code and name through the ledger, the debit/credit account
// list and the service entries (accounts/AccountModification.h). Modify acts
// on the account the window shows, and only while it shows one.

#include "accounts/AccountModification.h"
#include "core/forms/TaskWindow.h"

#include <QString>
#include <optional>

class DataGrid;
struct PartyBoxes;
class MaskBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ModPartyInfoText {
inline const QString Caption = QStringLiteral("MODIFY PARTY INFORMATION");
inline const QString Title = QStringLiteral("MODIFY PARTY");
inline const QString ShortCaption = QStringLiteral("MODIFY PARTY INFO");
inline const QString Protected = QStringLiteral("Sorry, this code can not be modified");
inline const QString NoAccount = QStringLiteral("Please first add party info. then modified");
inline const QString NameMissing = QStringLiteral("Party name is missing, Blank name is not acceptable");
inline const QString BalanceMissing = QStringLiteral("Opening balance can not be empty, it must be 0 or greater than 0");
inline const QString CodeMissing = QStringLiteral("Party code is missing, Enter proper party code");
inline const QString CodeExists = QStringLiteral("Party code already exist, Duplication is not allowed");
inline const QString NameExists = QStringLiteral("Party name already exist, Duplication is not allowed");
inline const QString Modified = QStringLiteral("The modification process of opening balance has completed");
inline const QString ChangedElsewhere =
    QStringLiteral("This account has been changed on another workstation, nothing is saved. "
                   "Please look the account up again");
// Followed by the database's own message; nothing of the account is written.
inline const QString NotModified = QStringLiteral("Party info. has not modified because of a database error:\n");
} // namespace ModPartyInfoText

class frmModPartyInfo : public TaskWindowOf<frmModPartyInfo> {
    Q_OBJECT
    friend TaskWindowOf<frmModPartyInfo>;
    frmModPartyInfo();

public:
    QFrame* frOuterParty;
    QFrame* frParty;
    QLabel* lblParty;
    QComboBox* cmbPartyName;
    MaskBox* mskOldPartyCode;
    MaskBox* mskPartyCode;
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
    QLineEdit* txtMBalance;
    QComboBox* cmbMDBCR;
    MaskBox* mskMDate;
    DataGrid* dgPartyInfo;
    QFrame* frButton;
    QPushButton* cmdPartyModify;
    QPushButton* cmdPartyCancel;

    // The account the window shows, as loaded; none after a lookup that
    // found nothing and after a Modify.
    std::optional<Accounts::LoadedAccount> Loaded;

    void Form_Load() override;
    void Form_Activate() override;

    void cmbPartyName_LostFocus();
    void mskOldPartyCode_LostFocus();
    void txtPartyName_LostFocus();
    // The amount rounding; a box left empty stays empty, so no balance is
    // written that the user did not type.
    void txtMBalance_LostFocus();
    // The account lookup by the name in cmbPartyName.
    void LookUpAccount();
    // Runs when Modify is activated, before its Click: the date check.
    bool cmdPartyModify_Check();
    void cmdPartyModify_Click();
    void cmdPartyCancel_Click();

private:
    PartyBoxes boxes() const;
};

// MODIFY ACCOUNT: shows the window modeless and brings it to the front.
void OpenModPartyInfo();
