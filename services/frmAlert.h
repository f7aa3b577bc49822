#pragma once
// The alert window, ALERT: creates, modifies and deletes reminder alerts
// (services/Alerts.h), opened by CREATE, MODIFY and DELETE ALERT with its
// title and one of SAVE, MODIFY and DELETE. The grid lists the alerts of
// the status in the status box, read again when that box is left; the
// alert picked stays picked meanwhile, so an alert can be moved to the
// other status and modified. What the window shares with the hotel and
// vehicle windows is services/RegisterWindow.h.
//
// SAVE and MODIFY check the alert date and the amount when activated; the
// event date is stored as typed.

#include "core/forms/TaskWindow.h"
#include "services/Alerts.h"
#include "services/RegisterWindow.h"

class MaskBox;
class QComboBox;
class QLineEdit;

namespace AlertWindowText {
inline const QString Caption = QStringLiteral("ALERT");
inline const QString EnterTitle = QStringLiteral("ALERT DETAIL");
inline const QString ModifyTitle = QStringLiteral("MODIFY ALERT");
inline const QString DeleteTitle = QStringLiteral("DELETE ALERT");
} // namespace AlertWindowText

class frmAlert : public TaskWindowOf<frmAlert>, public RegisterWindowOf<Alert> {
    Q_OBJECT
    friend TaskWindowOf<frmAlert>;
    frmAlert();

public:
    QComboBox* cmbStatus;
    QComboBox* cmbSubject;
    MaskBox* mskAlertDate;
    MaskBox* mskEventDate;
    QLineEdit* txtAmount;
    QLineEdit* txtRemarks;

    // Chrome, the buttons' places, the next number, today's date, the
    // status "PROCESS", the grid and the subjects.
    void Form_Load() override;

    // Leaving the status: the grid lists the alerts of that status.
    void cmbStatus_LostFocus();

    void LoadAlertGrid();
    void LoadAlertSubjects();

protected:
    Alert recordFromBoxes() const override;
    void showRecord(const Alert& a) override;
    bool checkEntry() override;
    void refreshAfterWrite() override;
    void resetAfterWrite() override;
};

// CREATE, MODIFY and DELETE ALERT.
void OpenAlert(EntryMode mode);
