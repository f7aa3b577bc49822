#pragma once
// What the hotel, vehicle and alert windows share: records kept beside a
// grid to pick from, one window for the enter, modify and delete items.
//
//  - The opener sets the title and makes exactly one of SAVE, MODIFY and
//    DELETE visible (core/forms/EntryModes.h); nothing else is reset.
//  - The record box shows the number the next record will probably get (a
//    preview; the save settles the number), or the number of the record
//    picked in the grid.
//  - A click on a grid row loads that record into the boxes and keeps it as
//    the pick, apart from the record box: MODIFY and DELETE act on the pick
//    alone, as it was picked, and are refused with none. SAVE after a pick
//    stores a copy under a new number. After every write the pick is
//    dropped, the grid and lists are read again and the record box shows
//    the next number.
//  - SAVE and MODIFY run their checks when activated (click, Enter, Space),
//    before the Click writes; the window's own checks follow the record
//    number and the pick.
//  - CANCEL hides the window with everything in it; the close image
//    unloads it.
//
// A window derives from TaskWindowOf<frmX> and from RegisterWindowOf<its
// record> (below), builds its frames from its design and its boxes row by
// row with the builders, and answers the hooks: its record from the boxes
// and back, its checks, its refresh.

#include "core/forms/EntryModes.h"
#include "core/forms/RunState.h"
#include "services/Registers.h"

#include <QString>
#include <initializer_list>
#include <optional>

class DataGrid;
class MaskBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TaskWindow;

class RegisterWindow {
public:
    QFrame* frOuter = nullptr;
    QFrame* frTitle = nullptr;
    QLabel* lblTitle = nullptr;
    QFrame* Frame4 = nullptr;        // the fields
    QFrame* frButton = nullptr;
    QLineEdit* txtRecordNo = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdModify = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdCancel = nullptr;
    DataGrid* dg = nullptr;

    // The opener of an enter, modify or delete item: the mode's title, one
    // button, then the window shown and brought to the front.
    void OpenIn(EntryMode mode);

    // The next record number into the record box.
    void ShowNextRecordNo();

    // A click on a grid row: that record loaded and picked. A grid without
    // rows changes nothing.
    void dg_Click();
    // The next number, then the window's checks.
    bool cmdSave_Check();
    void cmdSave_Click();
    // A record picked, then the window's checks.
    bool cmdModify_Check();
    void cmdModify_Click();
    // A record picked.
    bool cmdDelete_Check();
    void cmdDelete_Click();
    // Hides the window; it keeps everything.
    void cmdCancel_Click();

    // The design, in twips.
    static constexpr int Margin = 120;
    static constexpr int OuterWidth = 11280;
    static constexpr int LeftWidth = 5100;     // the title, fields and buttons
    static constexpr int ButtonFrameHeight = 780;
    static constexpr int ButtonWidth = 1350;
    static constexpr int ButtonHeight = 495;
    static constexpr int LabelLeft = 120;
    static constexpr int BoxLeft = 2040;       // each caption ends 60 before its box
    static constexpr int WideBox = LeftWidth - BoxLeft - 150;
    static constexpr int DateBox = 1300;
    static constexpr int RecordNoWidth = 960;
    static constexpr int NumberTypingLimit = 35;
    static constexpr int RemarksTypingLimit = 100;

protected:
    struct Texts {
        QString added;      // after a save or a modification
        QString deleted;
        QString enterTitle;
        QString modifyTitle;
        QString deleteTitle;
    };
    RegisterWindow(TaskWindow* window, Texts texts);
    virtual ~RegisterWindow() = default;

    // The design, in twips: the title, the fields and the buttons one above
    // the other on the left, the grid on the right, beside them all; a title
    // across the window carries both images, and the grid stands beside the
    // fields and buttons alone.
    struct Design {
        int titleHeight;
        int firstRow;       // the top of the record box in the fields frame
        int rowStep;
        int boxHeight;
        int rows;           // the rows of the fields frame
        bool titleAcross;
    };
    // The frames: the outer one, the title with its label, the fields with
    // the record box on their first row, the buttons (SAVE, MODIFY and
    // DELETE at one place, CANCEL beside them) and the grid.
    void buildFrames(const Design& design, const QString& title);
    // A caption and its box on a row of the fields frame: a list, a date
    // mask, a digits box showing "0", a text box.
    QComboBox* comboRow(const char* name, const QString& caption, int row, bool editable, int width = WideBox);
    MaskBox* dateRow(const char* name, const QString& caption, int row);
    QLineEdit* numberRow(const char* name, const QString& caption, int row);
    QLineEdit* textRow(const char* name, const QString& caption, int row);
    // The tab order: the record box, the boxes given, the buttons, the grid.
    void tabThrough(std::initializer_list<QWidget*> boxes);
    // On load: the frame centred, the title set, the buttons placed (SAVE,
    // MODIFY, DELETE and CANCEL as a centred pair).
    void loadFrames();
    // Wires the buttons, the grid and the record box.
    void bindRegister();
    // A number into the record box.
    void showRecordNo(qint64 recordNo);

    // A digits box: the field routines, Enter to the next box, digits only,
    // its typing limit, "0" when left empty, on to the next box once full.
    static void bindDigits(QLineEdit* box);
    // A list with nothing picked and nothing typed.
    static void emptyCombo(QComboBox* box);
    // A free-text box with its typing limit, on to the next box once full.
    static void bindRemarks(QLineEdit* box);
    // The value of a digits box; a value beyond `largest` is refused with
    // the message naming the box (`what`) and the focus on it.
    static bool checkWhole(QLineEdit* box, const QString& what, qint64 largest, qint64& value);
    // Shows an amount of whole units as digits.
    static QString wholeText(const Money& m);
    // The box of the record's date, where the window has one: a save or
    // modification hands its date over as the working date.
    MaskBox* recordDate = nullptr;
    void handOverRecordDate();
    // Widens the grid's figure columns to their widest figure, so none is
    // cut; the design widths stay where they suffice.
    void fitFigures(const QList<int>& columns);

    // Hooks.
    virtual qint64 nextRecordNumber() = 0;
    virtual bool hasPick() const = 0;
    // Loads the stored record of the number into the boxes and keeps it as
    // the pick; false when it is no longer stored.
    virtual bool pickRecord(qint64 recordNo) = 0;
    virtual void dropPick() = 0;
    // The window's checks of SAVE and MODIFY, in order; a failure shows its
    // message and moves the focus.
    virtual bool checkEntry() = 0;
    virtual RegisterWrite saveRecord() = 0;
    virtual RegisterWrite modifyRecord() = 0;
    virtual RegisterWrite deleteRecord() = 0;
    // After a write: the grid and lists read again, in the window's order.
    virtual void refreshAfterWrite() = 0;
    // After a write: the boxes the window empties, and the focus.
    virtual void resetAfterWrite() = 0;

    TaskWindow* window_;

private:
    QLabel* fieldLabel(const QString& text, int row);
    int rowTop(int row) const;
    bool refusePickless();
    void write(RegisterWrite (RegisterWindow::*op)(), const QString& success);
    Texts texts_;
    Design design_{};
};

// The hooks a record store answers alike for every register: the next
// number, the pick, and the three writes of the boxes' record stamped with
// the run's user and day. The window answers how its record is read from
// its boxes and shown in them.
template <class Record>
class RegisterWindowOf : public RegisterWindow {
public:
    // The record picked in the grid, as it was picked.
    const std::optional<Record>& picked() const { return picked_; }

protected:
    RegisterWindowOf(TaskWindow* window, Texts texts, const RecordStore<Record>& store)
        : RegisterWindow(window, std::move(texts)), store_(store)
    {
    }

    // The record on screen; a number a box cannot hold comes out negative,
    // which the write refuses.
    virtual Record recordFromBoxes() const = 0;
    // A stored record into the boxes, the record box aside.
    virtual void showRecord(const Record& record) = 0;

    qint64 nextRecordNumber() override { return store_.nextNumber(); }
    bool hasPick() const override { return picked_.has_value(); }
    bool pickRecord(qint64 recordNo) override
    {
        const std::optional<Record> r = store_.numbered(recordNo);
        if (!r)
            return false;
        showRecordNo(store_.numberOf(*r));
        showRecord(*r);
        picked_ = r;
        return true;
    }
    void dropPick() override { picked_.reset(); }
    RegisterWrite saveRecord() override
    {
        handOverRecordDate();
        return store_.save(recordFromBoxes(), CurrentStamp());
    }
    RegisterWrite modifyRecord() override
    {
        handOverRecordDate();
        return store_.modify(picked_, recordFromBoxes(), CurrentStamp());
    }
    RegisterWrite deleteRecord() override { return store_.remove(picked_); }

private:
    const RecordStore<Record>& store_;
    std::optional<Record> picked_;
};
