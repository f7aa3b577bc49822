#pragma once
// The care-of recovery window: the recovery of every care-of person, or of
// one chosen from the care-of register, over a period. Each mode has its
// own frame; the menu item shows the one it opens and hides the other. The
// dates are checked when a report button is activated. Either CANCEL and
// the close image unload the window.

#include "core/forms/TaskWindow.h"

class MaskBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace CommissionText {
inline const QString Caption = QStringLiteral("COMMISSION REPORT");
inline const QString ShortCaption = QStringLiteral("COMMISSION REPORT");
inline const QString Title = QStringLiteral("COMMISSION");
inline const QString RecoveryTitle = QStringLiteral("RECOVERY");
} // namespace CommissionText

class frmCommissionReport : public TaskWindowOf<frmCommissionReport> {
    Q_OBJECT
    friend TaskWindowOf<frmCommissionReport>;
    frmCommissionReport();

public:
    // ALL CARE OF.
    QFrame* frOuter;
    QFrame* frCommission;
    QLabel* lblCommissionReport;
    QFrame* frDates;
    MaskBox* mskDateFrom;
    MaskBox* mskDateTo;
    QFrame* frButton;
    QPushButton* cmdAllCareOfRecoveryReport;
    QPushButton* cmdCancel;
    // SINGLE CARE OF.
    QFrame* frOuterSingle;
    QFrame* frCommissionSingle;
    QLabel* lblCommissionSingle;
    QFrame* frDatesSingle;
    QComboBox* cmbPartyName;
    MaskBox* mskDateFromSingle;
    MaskBox* mskDateToSingle;
    QFrame* frButtonSingle;
    QPushButton* cmdSingleCareOfRecoveryReport;
    QPushButton* cmdCancelSingle;

    void Form_Load() override;
    // The first box of the frame shown.
    QWidget* FirstBox() override;

    // The date checks, run when a report button is activated before its
    // Click; DATE TO only once DATE FROM passed. False stops the print.
    bool cmdAllCareOfRecoveryReport_Check();
    bool cmdSingleCareOfRecoveryReport_Check();
    void cmdAllCareOfRecoveryReport_Click();
    void cmdSingleCareOfRecoveryReport_Click();
    void cmdCancel_Click();
    void cmdCancelSingle_Click();
};

// RECOVERY REPORT > ALL CARE OF and SINGLE CARE OF: the window in that mode,
// shown modeless and brought to the front; SINGLE CARE OF lists the care-of
// register's names anew, the first one chosen.
void OpenAllCareOfRecovery();
void OpenSingleCareOfRecovery();
