#pragma once
// The frame set the report windows of this room are built of (the profit
// and loss, the trial balance, the balance sheet): an outer frame holding
// a title frame with its title, an inputs frame with options and date
// boxes in rows, and a buttons frame with the print (SEARCH) and CANCEL
// picture buttons. Sizes are twips.

#include <QString>

class MaskBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace ReportWindowKit {

inline constexpr int OuterWidth = 6600;
inline constexpr int Margin = 120;
inline constexpr int InnerWidth = OuterWidth - 2 * Margin;
inline constexpr int TitleFrameHeight = 810;
inline constexpr int InputsTop = Margin + TitleFrameHeight + 90;
inline constexpr int ButtonFrameHeight = 780;
inline constexpr int RowStep = 450;

struct FrameSet {
    QFrame* outer = nullptr;
    QFrame* title = nullptr;
    QLabel* label = nullptr;
    QFrame* inputs = nullptr;
    QFrame* buttons = nullptr;
    QPushButton* print = nullptr;
    QPushButton* cancel = nullptr;
};

struct FrameSetNames {
    QString outer, title, label, caption, inputs, buttons, print, cancel;
};

// A frame set whose inputs frame holds `rows` rows, at the top left of the
// window (CenterFrame places it on load).
FrameSet makeFrameSet(QWidget* window, const FrameSetNames& names, int rows);

// The outer height of a frame set of `rows` rows.
int outerHeight(int rows);

// An option in a row of an inputs frame, bold as the designs have it.
QRadioButton* makeOption(QWidget* inputs, const QString& name, const QString& caption, int row);

// A date box with its label in a row of an inputs frame, with the field
// routines of a date box (highlight, Enter to the next field).
MaskBox* makeDate(QWidget* inputs, const QString& name, const QString& label, int row);

// An account code box ("##-##-###") with its label in a row of an inputs
// frame, with the field routines of a mask box.
MaskBox* makeCode(QWidget* inputs, const QString& name, const QString& label, int row);
// A box of the window's own (a year or code mask, a list) with its label in
// a row of an inputs frame, the box `widthTwips` wide; returns the label.
QLabel* placeInRow(QWidget* inputs, const QString& label, QWidget* box, int row, int widthTwips);

// Places the print and cancel buttons side by side in their frame's middle.
void centreButtons(const FrameSet& f);

} // namespace ReportWindowKit
