#pragma once
// The field routines every input box shares: highlight on entering, normal
// colours and amount rounding on leaving, the key filters, Enter to the next
// field. Windows attach them through the event adapter (core/forms/Events.h),
// usually with one of the binders at the end of this file.

#include "core/data/Amounts.h"

#include <QColor>
#include <QString>

class QWidget;
class QLineEdit;
class QComboBox;
class MaskBox;

namespace FieldColours {
inline const QColor Highlight = QColor(1, 124, 106);   // &H6A7C01
inline const QColor HighlightText = Qt::white;
inline const QColor Normal = Qt::white;
inline const QColor NormalText = Qt::black;
}

// Colours of a box: highlighted (white on teal) or normal (black on white).
void SetHighlight(QWidget* w, bool on);
bool IsHighlighted(const QWidget* w);

void TextGotFocus(QLineEdit* box);
void ComboGotFocus(QComboBox* box);
void MaskGotFocus(MaskBox* box);
// Normal colours; an amount box typed into is normalised and rounded, and a
// number beyond the exact range of amounts is refused with the box's amount
// message (Bind::amount), the focus back in the box.
void TextLostFocus(QLineEdit* box);
void FieldLostFocus(QWidget* box);

void DigitsKeyPress(int& keyAscii);
void DecimalKeyPress(int& keyAscii, QLineEdit* box);
void TextKeyPress(int& keyAscii);
void UserNameKeyPress(int& keyAscii);
void MaskDigitsKeyPress(int& keyAscii);
void EnterToTab(int keyAscii);
void ComboEnterToTab(int keyAscii);
void FocusIfShift(QWidget* target, int shift);
// Empties a number text whose value is 0 or less ("0", "0.00", ".", "-5");
// keeps a positive one (even 0.00001), an empty text and a text that is not a
// number.
void ClearZeroAmount(QLineEdit* box);

// Binders: attach the usual routines to a control in one call.
namespace Bind {
void freeText(QLineEdit* box);                 // TextGotFocus, TextKeyPress, TextLostFocus
// TextGotFocus, DecimalKeyPress, TextLostFocus; `amountMessage` is what the
// window says of an amount it cannot take.
void amount(QLineEdit* box, const QString& amountMessage);
void digits(QLineEdit* box);                   // TextGotFocus, DigitsKeyPress, TextLostFocus
void combo(QComboBox* box, bool typedText = false);   // ComboGotFocus, ComboEnterToTab (+TextKeyPress), FieldLostFocus
void mask(MaskBox* box);                       // MaskGotFocus, MaskDigitsKeyPress + EnterToTab, FieldLostFocus
}
