#pragma once
// The vehicle register window, VEHICLE DETAIL: enters, modifies and deletes
// the records of tblVehicle (services/Registers.h), opened by ENTER, MODIFY
// and DELETE VEHICLE DETAIL (and the TRANSPORT label) with its title and
// one of SAVE, MODIFY and DELETE. Its title frame runs across the whole
// window and carries both images; the grid lists the vehicles whose type
// contains the text last left in the type box (all of them at first).
//
// SAVE and MODIFY check the vehicle name (any account's name) and the two
// numbers when activated. No date is checked: the five dates are stored as
// typed.

#include "core/forms/TaskWindow.h"
#include "services/RegisterWindow.h"

class MaskBox;
class QComboBox;
class QLineEdit;

namespace VehicleText {
inline const QString Caption = QStringLiteral("VEHICLE DETAIL");
inline const QString EnterTitle = QStringLiteral("VEHICLE DETAIL");
inline const QString ModifyTitle = QStringLiteral("MODIFY VEHICLE DETAIL");
inline const QString DeleteTitle = QStringLiteral("DELETE VEHICLE DETAIL");
} // namespace VehicleText

class frmVehicle : public TaskWindowOf<frmVehicle>, public RegisterWindowOf<VehicleRecord> {
    Q_OBJECT
    friend TaskWindowOf<frmVehicle>;
    frmVehicle();

public:
    QComboBox* cmbVehicleNo;
    MaskBox* mskVehicleCode;     // not shown: the vehicle's account code
    QComboBox* cmbModel;
    QComboBox* cmbType;
    QComboBox* cmbCompany;
    MaskBox* mskPurchaseDate;
    QLineEdit* txtPrice;
    QLineEdit* txtSeats;
    MaskBox* mskLicense;
    MaskBox* mskInsurance;
    MaskBox* mskInspection;
    MaskBox* mskTransport;
    QLineEdit* txtRemarks;
    QComboBox* cmbCareOf;

    // The plain layout: the images stay on the title frame.
    void ApplyLayout() override;
    // Chrome with both images on the title frame, the buttons' places, the
    // next number, the lists and the grid of every vehicle.
    void Form_Load() override;

    void cmbVehicleNo_LostFocus();
    // Leaving the type: the grid lists the vehicles whose type contains it.
    void cmbType_LostFocus();

    void LoadVehicleGrid();
    void LoadVehicleTypes();
    void LoadVehicleModels();
    void LoadVehicleCompanies();

protected:
    VehicleRecord recordFromBoxes() const override;
    void showRecord(const VehicleRecord& v) override;
    bool checkEntry() override;
    void refreshAfterWrite() override;
    void resetAfterWrite() override;
};

// ENTER, MODIFY and DELETE VEHICLE DETAIL.
void OpenVehicle(EntryMode mode);
