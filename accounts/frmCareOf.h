#pragma once
// The care-of window: adds care-of persons to the register and lists them.
// Typing in the name box lists the registered names that contain the text;
// SAVE checks the name and designation and adds the person; CANCEL hides the
// window (it keeps its texts and list), the close image unloads it.

#include "core/data/DbConnection.h"
#include "core/forms/TaskWindow.h"

class DataGrid;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class frmCareOf : public TaskWindowOf<frmCareOf> {
    Q_OBJECT
    friend TaskWindowOf<frmCareOf>;
    frmCareOf();

public:
    QFrame* frOuterCareOf;
    QFrame* frCareOf;
    QLabel* lblCareOf;
    QLabel* lblName;
    QLabel* lblDesignation;
    QLineEdit* txtName;
    QLineEdit* txtDesignation;
    DataGrid* dgCareOf;
    QFrame* frButtons;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;

    void Form_Load() override;

    // Every change of the name box: the grid lists the names containing it.
    void txtName_Change();
    // The checks of the save, in their order; run when the button is
    // activated (click, Enter, Space), before cmdSave_Click. A failure shows
    // its message, puts the focus into the failing box and stops the save.
    bool cmdSave_Check();
    // Adds the person, shows the whole register and empties the boxes.
    void cmdSave_Click();
    void cmdCancel_Click();

    // The menu item ENTER CARE OF PERSON: shows the window modeless (loading
    // it on first use) and brings it to the front; it presets nothing.
    static void mnuUEnterCareOf_Click();

private:
    void showRows(const Rows& rows);
};

// The main window's menu handler for ENTER CARE OF PERSON.
void OpenCareOf();
