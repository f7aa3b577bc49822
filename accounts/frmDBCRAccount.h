#pragma once
// The window "DEBIT/CREDIT ACCOUNT": a complete account code is added to the
// debit/credit account list or taken off it. CANCEL and the close image
// unload the window.

#include "core/forms/TaskWindow.h"

#include <QString>

class MaskBox;
class QFrame;
class QLabel;
class QPushButton;

namespace DBCRAccountText {
inline const QString Caption = QStringLiteral("DEBIT/CREDIT ACCOUNT");
inline const QString ShortCaption = QStringLiteral("DBCR ACCOUNT");
inline const QString Title = QStringLiteral("DB/CR ACCOUNT");
inline const QString CodeMissing = QStringLiteral("Party Code is missing, Enter proper party code");
inline const QString CodeExists = QStringLiteral("Account Code already exist, Duplication is not allowed");
inline const QString Added = QStringLiteral("Account code has added in debited/credited list successfully");
inline const QString Deleted = QStringLiteral("Account Code has deleted successfully");
inline const QString NotListed = QStringLiteral("Account code has not yet added in debit/credit list");
} // namespace DBCRAccountText

class frmDBCRAccount : public TaskWindowOf<frmDBCRAccount> {
    Q_OBJECT
    friend TaskWindowOf<frmDBCRAccount>;
    frmDBCRAccount();

public:
    QFrame* frOuterDBCR;
    QFrame* frDBCR;
    QLabel* lblDBCR;
    QLabel* lblPartyCode;
    MaskBox* mskPartyCode;
    QFrame* frButton;
    QPushButton* cmdDBCRAccountAdd;
    QPushButton* cmdDBCRDelete;
    QPushButton* cmdDBCRCancel;

    void Form_Load() override;

    void cmdDBCRAccountAdd_Click();
    void cmdDBCRDelete_Click();
    void cmdDBCRCancel_Click();

private:
    // The completeness check of both buttons; false after its message.
    bool codeComplete();
};

// DEBIT/CREDIT ACCOUNT: shows the window modeless and brings it to the front.
void OpenDBCRAccount();
