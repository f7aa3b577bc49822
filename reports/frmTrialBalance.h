#pragma once
// The window "Trial Balance": the trial balance up to date in two layouts
// (without contact, without closing) or between two dates, each followed
// by the ledger summary of the accounts. The dates matter only between two
// dates: choosing an option enables them for that one alone, and they are
// checked when the print button is activated. CANCEL hides the window
// (option, dates and their state stay); the close image unloads it.

#include "core/forms/TaskWindow.h"

class MaskBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace TrialBalanceText {
inline const QString Caption = QStringLiteral("Trial Balance");
inline const QString ShortCaption = QStringLiteral("TRIAL BALANCE");
inline const QString Title = QStringLiteral("TRIAL BALANCE");
} // namespace TrialBalanceText

class frmTrialBalance : public TaskWindowOf<frmTrialBalance> {
    Q_OBJECT
    friend TaskWindowOf<frmTrialBalance>;
    frmTrialBalance();

public:
    QFrame* frOuter;
    QFrame* frTitle;
    QLabel* lblTitle;
    QFrame* Frame3;
    QRadioButton* optWithoutContact;
    QRadioButton* optWithoutClosing;
    QRadioButton* optBetweenTwoDates;
    MaskBox* mskDateFrom;
    MaskBox* mskDateTo;
    QFrame* frButton;
    QPushButton* cmdPrintTrialBalance;
    QPushButton* cmdCancel;

    void Form_Load() override;
    QWidget* FirstBox() override;

    // Between two dates only: the date check, run when the print button is
    // activated (click, Enter, Space) before its Click; false stops the print.
    bool cmdPrintTrialBalance_Check();
    void cmdPrintTrialBalance_Click();
    void cmdCancel_Click();
    void optWithoutContact_Click();
    void optWithoutClosing_Click();
    void optBetweenTwoDates_Click();

private:
    void EnableTrialBalanceDates();
};

// TRIAL BALANCE: the window, shown modeless and brought to the front.
void OpenTrialBalance();
