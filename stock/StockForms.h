#pragma once
// What the stock windows share of their controls: the field rows of their
// left column and the look of their bill grids.

#include <QString>

class DataGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

// The field rows of a stock window's left column, in twips.
namespace StockRows {
inline constexpr int First = 120;
inline constexpr int Step = 360;
inline constexpr int BoxHeight = 315;
inline constexpr int LabelLeft = 90;
inline constexpr int LabelWidth = 1650;
inline constexpr int BoxLeft = LabelLeft + LabelWidth + 90;
inline constexpr int Top(int row) { return First + row * Step; }
} // namespace StockRows

// A field label on a row, and a text box, combo box or locked box beside it.
QLabel* RowLabel(QWidget* frame, const QString& text, int row);
QLineEdit* RowText(QWidget* frame, const char* name, int row, int width);
QLineEdit* RowLocked(QWidget* frame, const char* name, int row, int width);
QComboBox* RowCombo(QWidget* frame, const char* name, int row, int width, bool editable = true);

// A bill or item grid: no row numbers and a smaller type, so that its
// columns and their captions fit beside the fields; columns are not resized
// by the user.
void StyleStockGrid(DataGrid* grid);
