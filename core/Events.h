#pragma once
// The event adapter: gives a Qt widget the handlers the windows are written
// against (GotFocus, LostFocus, KeyPress with a changeable key code, KeyDown
// with the shift state, Click, Change), and runs a button's activation check
// before its Click.
//
//   auto* ev = Events::of(txtName);
//   ev->GotFocus = [=] { TextGotFocus(txtName); };
//   ev->KeyPress = [](int& key) { TextKeyPress(key); };
//
// KeyPress sees every typed character and every pasted one (Ctrl+V,
// Shift+Insert, the context menu's Paste): set the code to 0 to refuse it or
// change it to another character. GotFocus and LostFocus are not fired when
// a popup opens or another window takes the activation (a message box).

#include <QObject>
#include <QString>
#include <functional>

class QWidget;
class QAbstractButton;

// Shift state bits as KeyDown reports them.
enum ShiftState { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };

// Key codes as KeyPress and KeyDown report them.
enum KeyCodes {
    KeyBack = 8, KeyTab = 9, KeyReturn = 13, KeyShift = 16, KeyControl = 17, KeyMenu = 18,
    KeyEscape = 27, KeySpace = 32, KeyPageUp = 33, KeyPageDown = 34, KeyEnd = 35, KeyHome = 36,
    KeyLeft = 37, KeyUp = 38, KeyRight = 39, KeyDown = 40, KeyDelete = 46, KeyF1 = 112
};

class Events : public QObject {
    Q_OBJECT
public:
    // The adapter of a widget, created and installed on first use.
    static Events* of(QWidget* w);

    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    std::function<void(int& keyAscii)> KeyPress;
    std::function<void(int keyCode, int shift)> KeyDown;
    std::function<void()> Click;
    std::function<void()> Change;
    // Buttons: runs when the button is activated (mouse, Enter or Space),
    // before Click; returning false stops the Click.
    std::function<bool()> Check;

    // Activates a button as a click, an Enter or a Space would: the check,
    // then Click. Returns whether Click ran.
    bool activate();

    // Runs a text through KeyPress character by character and returns what
    // passes (with changed characters), as a paste would insert it.
    QString filterText(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit Events(QWidget* w);
    void pasteFiltered();
    bool handleKeyPress(QObject* watched, class QKeyEvent* e);
    QWidget* w_;
};

// Sends one Tab keystroke to the focused widget after the current handler
// returns, so the focus moves to the next control in tab order.
void SendTab();
