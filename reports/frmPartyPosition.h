#pragma once
// The windows "PARTY POSITION": frmPartyPosition prints the position of a
// range of accounts between two dates, frmPartyPositionSingleDate up to one
// date; each in code order or in name order. The two report buttons stand
// at one place and the menu item shows the one it prints with. The dates
// are checked when a report button is activated (a start after the end
// refused, CheckPeriod), then the codes (CheckCodeRange); the report
// writes its dates and the codes as typed into the parameter row. CANCEL
// and the close image unload the window.

#include "core/forms/TaskWindow.h"

class MaskBox;
class QFrame;
class QLabel;
class QPushButton;

namespace PartyPositionText {
inline const QString Caption = QStringLiteral("PARTY POSITION");
inline const QString Title = QStringLiteral("PARTY POSITION");
} // namespace PartyPositionText

class frmPartyPosition : public TaskWindowOf<frmPartyPosition> {
    Q_OBJECT
    friend TaskWindowOf<frmPartyPosition>;
    frmPartyPosition();

public:
    QFrame* FramePartyPosition;
    QFrame* frPartyPosition;
    QLabel* lblPartyPosition;
    QFrame* Frame1;
    MaskBox* mskCodeFrom;
    MaskBox* mskCodeTo;
    MaskBox* mskDateFrom;
    MaskBox* mskDateTo;
    QFrame* frButton;
    QPushButton* cmdPartyPositionAccountWise;
    QPushButton* cmdPartyPositionNameWise;
    QPushButton* cmdCancel;

    // True once CheckCodeRange has accepted the two code boxes.
    static inline bool CodesEntered = false;

    void Form_Load() override;
    QWidget* FirstBox() override;
    void CheckCodeRange();
    bool cmdPartyPositionAccountWise_Check();
    void cmdPartyPositionAccountWise_Click();
    bool cmdPartyPositionNameWise_Check();
    void cmdPartyPositionNameWise_Click();
    void cmdCancel_Click();

private:
    void print(QPushButton* pressed, bool byName);
};

class frmPartyPositionSingleDate : public TaskWindowOf<frmPartyPositionSingleDate> {
    Q_OBJECT
    friend TaskWindowOf<frmPartyPositionSingleDate>;
    frmPartyPositionSingleDate();

public:
    QFrame* FramePartyPosition;
    QFrame* frPartyPosition;
    QLabel* lblPartyPosition;
    QFrame* Frame1;
    MaskBox* mskCodeFrom;
    MaskBox* mskCodeTo;
    MaskBox* mskDate;
    QFrame* frButton;
    QPushButton* cmdPartyPositionAccountWise;
    QPushButton* cmdPartyPositionNameWise;
    QPushButton* cmdCancel;

    static inline bool CodesEntered = false;

    void Form_Load() override;
    QWidget* FirstBox() override;
    void CheckCodeRange();
    bool cmdPartyPositionAccountWise_Check();
    void cmdPartyPositionAccountWise_Click();
    bool cmdPartyPositionNameWise_Check();
    void cmdPartyPositionNameWise_Click();
    void cmdCancel_Click();

private:
    void print(QPushButton* pressed, bool byName);
};

// The four items of PARTY POSITION and PARTY POSITION UP TO: the window
// with exactly the chosen report button visible (the between-dates window
// also titled "PARTY POSITION"), shown modeless and brought to the front.
void OpenPartyPosition(bool byName);
void OpenPartyPositionSingleDate(bool byName);
