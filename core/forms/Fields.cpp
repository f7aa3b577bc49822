/*
 * Implements the shared field routines and binders: highlight colours on focus, selecting the
 * whole text on entry, key filters that rewrite or refuse a key code, and amount normalisation on
 * leaving. The binders hang these on a control's event adapter. The focus and key routines share
 * rt().SkipAmountFormat. TextGotFocus and TextKeyPress set it to "YES", and DecimalKeyPress sets
 * it to "NO". TextLostFocus normalises only while it is not "YES", so an amount box is rounded
 * only when DecimalKeyPress ran after the latest TextGotFocus or TextKeyPress.
 */
#include "core/forms/Fields.h"

#include "core/data/Users.h"

#include "core/forms/Events.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QTimer>

namespace {
// Dynamic property name under which Bind::amount stores a box's amount message, for TextLostFocus
// to read back.
const char* const AmountMessage = "korvantAmountMessage";
}

void SetHighlight(QWidget* w, bool on)
{
    if (!w)
        return;
    QPalette p = w->palette();
    const QColor base = on ? FieldColours::Highlight : FieldColours::Normal;
    const QColor text = on ? FieldColours::HighlightText : FieldColours::NormalText;
    // Only the Active and Inactive groups change, so a disabled box keeps its disabled colours.
    // The Button roles colour a combo's face.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, base);
        p.setColor(group, QPalette::ButtonText, text);
    }
    w->setPalette(p);
    // An editable combo draws its text in its line edit, so that editor needs the same palette.
    if (auto* cb = qobject_cast<QComboBox*>(w); cb && cb->lineEdit())
        cb->lineEdit()->setPalette(p);
}

bool IsHighlighted(const QWidget* w)
{
    // Only the Active Base colour is compared.
    return w && w->palette().color(QPalette::Active, QPalette::Base) == FieldColours::Highlight;
}

void TextGotFocus(QLineEdit* box)
{
    // Select after the focus event is done, or a mouse click would undo it.
    box->selectAll();
    QTimer::singleShot(0, box, [box] { if (box->hasFocus()) box->selectAll(); });
    SetHighlight(box, true);
    // Resets the shared flag on entry, so leaving without a decimal key skips amount
    // normalisation.
    rt().SkipAmountFormat = QStringLiteral("YES");
}

void ComboGotFocus(QComboBox* box)
{
    if (box->lineEdit()) {
        box->lineEdit()->selectAll();
        QTimer::singleShot(0, box, [box] { if (box->hasFocus() && box->lineEdit()) box->lineEdit()->selectAll(); });
    }
    SetHighlight(box, true);
}

void MaskGotFocus(MaskBox* box)
{
    box->selectAll();
    QTimer::singleShot(0, box, [box] { if (box->hasFocus()) box->selectAll(); });
    SetHighlight(box, true);
}

void TextLostFocus(QLineEdit* box)
{
    SetHighlight(box, false);
    if (rt().SkipAmountFormat == QStringLiteral("YES"))
        return;
    const RunState& s = rt();
    const QString t = NormaliseAmount(box->text(), s.ValueInPointsSetting, s.DecimalsYesSetting,
                                      s.DecimalsNoSetting);
    if (t != box->text())
        box->setText(t);
    // With an empty amount message nothing is shown and the focus stays where it went.
    if (AmountOutOfRange(t)) {
        const QString message = box->property(AmountMessage).toString();
        if (!message.isEmpty()) {
            MsgCritical(message);
            box->setFocus();
        }
    }
}

void FieldLostFocus(QWidget* box)
{
    SetHighlight(box, false);
}

void DigitsKeyPress(int& key)
{
    // Backspace and 0–9 pass; everything else, Return (13) included, becomes 0.
    if (key == KeyBack || (key >= '0' && key <= '9'))
        return;
    key = 0;
}

void DecimalKeyPress(int& key, QLineEdit* box)
{
    // The point is sought in the whole current text: with "12.5" another '.' becomes 0. Pasted
    // "1.2.3" goes in as "1.23", since each character sees the text grown so far. A null box
    // counts as having no point.
    const bool hasPoint = box && box->text().contains(u'.');
    const bool pass = key == KeyBack || (key >= '0' && key <= '9') || (!hasPoint && key == '.');
    if (!pass)
        key = 0;
    rt().SkipAmountFormat = QStringLiteral("NO");
}

void TextKeyPress(int& key)
{
    // key > 0 keeps a refused code (0) out of the name check. A lower-case letter is raised by 32,
    // 'a' (97) to 'A' (65). A non-name character passes unless it is a quote, colon or semicolon.
    if (key > 0 && Users::isNameCharacter(uint(key))) {
        if (key >= 'a' && key <= 'z')
            key -= 32;
    } else if (key == '"' || key == '\'' || key == ':' || key == ';') {
        key = 0;
    }
    rt().SkipAmountFormat = QStringLiteral("YES");
}

void UserNameKeyPress(int& key)
{
    if (key == KeyBack)
        return;
    // Unlike TextKeyPress, anything that is neither backspace nor a name character is refused.
    if (key > 0 && Users::isNameCharacter(uint(key))) {
        if (key >= 'a' && key <= 'z')
            key -= 32;
        return;
    }
    key = 0;
}

void MaskDigitsKeyPress(int& key)
{
    DigitsKeyPress(key);
}

void EnterToTab(int key)
{
    // The key is taken by value, so the Return itself is not refused; a Tab is only queued after
    // it.
    if (key == KeyReturn)
        SendTab();
}

void ComboEnterToTab(int key)
{
    EnterToTab(key);
}

void FocusIfShift(QWidget* target, int shift)
{
    // Only Shift alone moves the focus: Shift+Ctrl (3) does not.
    if (shift == ShiftMask && target)
        target->setFocus(Qt::ShortcutFocusReason);
}

void ClearZeroAmount(QLineEdit* box)
{
    const QString t = box->text().trimmed();
    if (t.isEmpty())
        return;
    // "." stands for 0, as on leaving the box. Text that is not a number is
    // left for the window's own checks.
    if (t == QStringLiteral(".")) {
        box->setText(QString());
        return;
    }
    const auto m = Money::parse(t);
    if (!m)
        return;
    // raw() of 0 means the value is below what the type holds. "0.00001" has a digit 1–9 and is
    // kept, while "0.000" and "-0.00001" are emptied.
    bool zero = m->raw() == 0;
    if (zero) {
        // Below a ten-thousandth is still more than 0 when positive.
        bool anyDigit = false;
        for (QChar c : t)
            anyDigit = anyDigit || (c >= u'1' && c <= u'9');
        zero = !anyDigit || t.startsWith(u'-');
    }
    if (zero || m->isNegative())
        box->setText(QString());
}

namespace Bind {

void freeText(QLineEdit* box)
{
    // Events::of creates the adapter on first use; each assignment replaces any handler a window
    // set before.
    Events* ev = Events::of(box);
    ev->GotFocus = [box] { TextGotFocus(box); };
    ev->KeyPress = [](int& k) { TextKeyPress(k); };
    ev->LostFocus = [box] { TextLostFocus(box); };
}

void amount(QLineEdit* box, const QString& amountMessage)
{
    // Kept on the box as a property, so TextLostFocus can read it without the binder's lambdas.
    box->setProperty(AmountMessage, amountMessage);
    Events* ev = Events::of(box);
    ev->GotFocus = [box] { TextGotFocus(box); };
    ev->KeyPress = [box](int& k) { DecimalKeyPress(k, box); };
    ev->LostFocus = [box] { TextLostFocus(box); };
}

void digits(QLineEdit* box)
{
    Events* ev = Events::of(box);
    ev->GotFocus = [box] { TextGotFocus(box); };
    ev->KeyPress = [](int& k) { DigitsKeyPress(k); };
    ev->LostFocus = [box] { TextLostFocus(box); };
}

void combo(QComboBox* box, bool typedText)
{
    Events* ev = Events::of(box);
    ev->GotFocus = [box] { ComboGotFocus(box); };
    if (typedText)
        ev->KeyPress = [](int& k) { TextKeyPress(k); ComboEnterToTab(k); };
    else
        ev->KeyPress = [](int& k) { ComboEnterToTab(k); };
    // A combo gets no amount handling: FieldLostFocus only restores the normal colours.
    ev->LostFocus = [box] { FieldLostFocus(box); };
}

void mask(MaskBox* box)
{
    Events* ev = Events::of(box);
    ev->GotFocus = [box] { MaskGotFocus(box); };
    // EnterToTab must run first, because MaskDigitsKeyPress turns the Return code (13) into 0.
    ev->KeyPress = [](int& k) { EnterToTab(k); MaskDigitsKeyPress(k); };
    ev->LostFocus = [box] { FieldLostFocus(box); };
}

} // namespace Bind
