#pragma once
// The boxes the account window and the modification window share, laid out
// and wired once: the one layout of both windows (the frames, the rows of
// boxes with their captions, the name search grid, the buttons), the boxes'
// field routines, key filters, typing limits and lost-focus rules, and the
// reading of the boxes into the account's details. Each window creates its
// boxes, lays out its own first rows, and adds its own handlers after these.

#include "accounts/ChartOfAccounts.h"
#include "core/forms/DataGrid.h"

#include <QList>

class MaskBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The design of both windows, in twips: the boxes in one column on the left,
// their captions before them, the name search grid on the right, the
// buttons in their own frame below. Rows this close leave the window's
// minimise and close images clear above the frames, as on every task window.
namespace PartyLayout {
inline constexpr int Margin = 120;
inline constexpr int OuterWidth = 11400;
inline constexpr int FrameWidth = OuterWidth - 2 * Margin;
inline constexpr int FirstRowTop = 840;
inline constexpr int RowStep = 375;
inline constexpr int BoxHeight = 315;
inline constexpr int CaptionLeft = 120;
inline constexpr int CaptionWidth = 1860;
inline constexpr int BoxLeft = 2070;
inline constexpr int BoxWidth = 3900;
inline constexpr int BoxRight = BoxLeft + BoxWidth;
// A code or date box, and the currency.
inline constexpr int ShortWidth = 1350;
// The caption and box of the second box of a row (CREDIT LIMIT).
inline constexpr int SecondCaptionLeft = 3000;
inline constexpr int SecondCaptionWidth = 1380;
inline constexpr int SecondBoxLeft = 4470;

int rowTop(int row);
} // namespace PartyLayout

// The frames of a window of `rows` rows of boxes, as both windows name them
// (frOuterParty, frParty with its title lblParty, frButton), sized and placed.
struct PartyFrames {
    QFrame* outer;
    QFrame* party;
    QLabel* title;
    QFrame* buttons;
};
PartyFrames MakePartyFrames(QWidget* window, const QString& title, int rows);

// The name search grid dgPartyInfo beside the `rows` rows of boxes. Made
// after the boxes, so that the focus comes to the first box, not to the grid.
DataGrid* MakePartyGrid(QFrame* party, int rows);

// The grid's columns: the code and the name of each account found.
QList<DataGrid::Column> PartyGridColumns();

// A box's caption in a row of the frame: in the caption column, or where
// `left` and `width` put it, widened to the left should its text need more
// (FitFieldLabel).
QLabel* PartyCaption(QWidget* frame, const QString& text, int row, int left = PartyLayout::CaptionLeft,
                     int width = PartyLayout::CaptionWidth);
// A box in a row: in the box column, `width` wide, or at `left`.
void PlaceInRow(QWidget* box, int row, int width = PartyLayout::BoxWidth, int left = PartyLayout::BoxLeft);

// The buttons side by side in the middle of their frame.
void PlacePartyButtons(QFrame* frame, QPushButton* first, QPushButton* second);

struct PartyBoxes {
    MaskBox* code;
    QLineEdit* name;
    QLineEdit* address;
    QLineEdit* phone;
    QLineEdit* fax;
    QLineEdit* email;
    QLineEdit* description;
    QComboBox* careOf;
    QLineEdit* currency;
    QLineEdit* paymentTerm;
    QLineEdit* creditLimit;
    QLineEdit* balance;
    QComboBox* side;
    MaskBox* date;
};

// The shared boxes (all but the code, which each window places in its own
// first rows) in the PartyBoxRows rows from `firstRow` on, each with its
// caption (the description's is the window's own).
inline constexpr int PartyBoxRows = 11;
void LayOutPartyBoxes(QWidget* frame, const PartyBoxes& boxes, int firstRow, const QString& descriptionCaption);

// Field routines and limits of every shared box. The payment term and the
// credit limit become "0" when left blank (spaces alone count as blank); the
// balance keeps what its rounding leaves.
void BindPartyBoxes(const PartyBoxes& boxes);

// The side list's two items, "DR" shown.
void FillSides(QComboBox* side);

// The boxes as they stand, texts untrimmed: the rules trim what they store.
Accounts::AccountDetails ReadPartyBoxes(const PartyBoxes& boxes);
