#pragma once
// The controls task windows are built of, in the house look: teal-bordered
// frames, teal picture buttons, bold field labels, the enlarged title label.
// Each makes the control with its object name and look only; the window
// places it (Twips::setGeometry) where its own design puts it.

#include <QString>

class MaskBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

// A frame named `name`, with the teal 1px border unless `border` is false.
QFrame* MakeFrame(QWidget* parent, const QString& name, bool border = true);

// A command button with its face: white bold capitals on teal, a black edge
// when it has the focus, greyed when disabled. Enter does not press it as a
// default button; the window's own key handling decides.
QPushButton* MakePictureButton(QWidget* parent, const QString& name, const QString& face);

// A field's caption beside its box: bold, right-aligned, vertically centred.
QLabel* MakeFieldLabel(QWidget* parent, const QString& text);

// Widens a field's caption, once placed, to hold its whole text in the font
// it is drawn in: its right edge stays beside its box and its left moves
// out. A caption that holds its text keeps its place. Twips designed for
// one screen's type can be a few pixels short in another's, and a
// right-aligned text too wide for its caption loses its first letter.
void FitFieldLabel(QLabel* label);

// The title label of a title frame: bold, 1.4 times the normal size, centred.
// SetTitleLabel (core/forms/Chrome.h) gives it its place and colours on load.
QLabel* MakeTitle(QWidget* parent, const QString& name, const QString& text);

// A mask box of `mask` (MaskBox::DateMask, MaskBox::CodeMask).
MaskBox* MakeMask(QWidget* parent, const QString& name, const char* mask);

// A list box; an editable one takes typed text without adding it to the list.
QComboBox* MakeCombo(QWidget* parent, const QString& name, bool editable);

// Two buttons side by side in the middle of their frame, `gapTwips` apart;
// their tops are left as they are.
void CentreButtons(QWidget* frame, QPushButton* first, QPushButton* second, int gapTwips = 120);
// Three buttons side by side in the middle of their frame, `gapTwips`
// between each two; their tops are left as they are.
void CentreButtons(QWidget* frame, QPushButton* first, QPushButton* second, QPushButton* third,
                   int gapTwips = 120);
