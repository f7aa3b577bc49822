#pragma once
// The hotel register window, HOTEL DETAIL: enters, modifies and deletes the
// records of tblHotel (services/Registers.h), opened by ENTER, MODIFY and
// DELETE HOTEL DETAIL (and the HOTEL label) with its title and one of
// SAVE, MODIFY and DELETE; the grid lists the records of the location
// last left in the location box. What the window shares with the vehicle
// and alert windows is services/RegisterWindow.h.
//
// SAVE and MODIFY check the hotel name (any account's name), the date and
// the three numbers when activated. The start and end dates are stored as
// typed, never checked.

#include "core/forms/TaskWindow.h"
#include "services/RegisterWindow.h"

class MaskBox;
class QComboBox;
class QLineEdit;

namespace HotelText {
inline const QString Caption = QStringLiteral("HOTEL DETAIL");
inline const QString EnterTitle = QStringLiteral("HOTEL DETAIL");
inline const QString ModifyTitle = QStringLiteral("MODIFY HOTEL");
inline const QString DeleteTitle = QStringLiteral("DELETE HOTEL");
} // namespace HotelText

class frmHotel : public TaskWindowOf<frmHotel>, public RegisterWindowOf<HotelRecord> {
    Q_OBJECT
    friend TaskWindowOf<frmHotel>;
    frmHotel();

public:
    QComboBox* cmbHotelName;
    MaskBox* mskHotelCode;       // not shown: the hotel's account code
    MaskBox* mskDate;
    QComboBox* cmbLocation;
    QComboBox* cmbHotelType;
    QLineEdit* txtRooms;
    QLineEdit* txtBeds;
    MaskBox* mskStartDate;
    MaskBox* mskEndDate;
    QLineEdit* txtRent;
    QLineEdit* txtRemarks;
    QComboBox* cmbCareOf;

    // Chrome, the buttons' places, the next number, the lists, today's date.
    void Form_Load() override;

    // Leaving the name: its account's code into the hidden code box.
    void cmbHotelName_LostFocus();
    // Leaving the location: the grid lists that location's records.
    void cmbLocation_LostFocus();

    void LoadHotelGrid();
    void LoadHotelTypes();

protected:
    HotelRecord recordFromBoxes() const override;
    void showRecord(const HotelRecord& h) override;
    bool checkEntry() override;
    void refreshAfterWrite() override;
    void resetAfterWrite() override;
};

// ENTER, MODIFY and DELETE HOTEL DETAIL.
void OpenHotel(EntryMode mode);
