#pragma once
// The hotel report window, HOTEL REPORT (VIEW HOTEL REPORTS and the HOTEL
// REPORT label): SEARCH prints the hotel records of a period whose hotel
// name and location contain the texts of the boxes (an empty box selects
// every record), titled with the hotel text. The dates are checked when
// SEARCH is activated. The window writes nothing. CANCEL hides it with its
// filters; the location, once picked, stays until the close image unloads
// the window.

#include "core/forms/TaskWindow.h"

class MaskBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace HotelReportText {
inline const QString Caption = QStringLiteral("HOTEL REPORT");
} // namespace HotelReportText

class frmHotelReport : public TaskWindowOf<frmHotelReport> {
    Q_OBJECT
    friend TaskWindowOf<frmHotelReport>;
    frmHotelReport();

public:
    QFrame* frOuter;
    QFrame* frTitle;
    QLabel* lblTitle;
    QComboBox* cmbHotelName;
    MaskBox* mskDateFrom;
    MaskBox* mskDateTo;
    QComboBox* cmbLocation;
    QFrame* frButton;
    QPushButton* cmdSearch;
    QPushButton* cmdCancel;

    // Chrome, the first open date and today, the locations, the hotels.
    void Form_Load() override;
    // The hotel name: a fresh window takes Enter as a move to the next box.
    QWidget* FirstBox() override;

    bool cmdSearch_Check();
    void cmdSearch_Click();
    void cmdCancel_Click();

    static void mnuViewHotelReports_Click();
};

void OpenHotelReport();
