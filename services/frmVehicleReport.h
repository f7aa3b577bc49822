#pragma once
// The vehicle report window, VEHICLE REPORT (VIEW VEHICLE REPORT and the
// VEHICLE REPORT label): SEARCH prints the vehicle records whose vehicle,
// model, type and company contain the texts of the boxes (an empty box
// selects every record). Nothing is checked and nothing is written.
// CANCEL hides the window with its filters; a model, type or company once
// picked stays until the close image unloads the window.

#include "core/forms/TaskWindow.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace VehicleReportText {
inline const QString Caption = QStringLiteral("VEHICLE REPORT");
} // namespace VehicleReportText

class frmVehicleReport : public TaskWindowOf<frmVehicleReport> {
    Q_OBJECT
    friend TaskWindowOf<frmVehicleReport>;
    frmVehicleReport();

public:
    QFrame* frOuter;
    QFrame* frTitle;
    QLabel* lblTitle;
    QComboBox* cmbVehicleNo;
    QComboBox* cmbModel;
    QComboBox* cmbType;
    QComboBox* cmbCompany;
    QFrame* frButton;
    QPushButton* cmdSearch;
    QPushButton* cmdCancel;

    // Chrome, the vehicles and the three lists of stored values.
    void Form_Load() override;
    // The vehicle: a fresh window takes Enter as a move to the next box.
    QWidget* FirstBox() override;

    void LoadVehicleTypes();
    void LoadVehicleModels();
    void LoadVehicleCompanies();

    void cmdSearch_Click();
    void cmdCancel_Click();

    static void mnuViewVehicleReport_Click();
};

void OpenVehicleReport();
