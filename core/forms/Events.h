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
// Shift+Insert, the context menu's Paste, the middle button, an input
// method's text): set the code to 0 to refuse it or change it to another
// character. Pasted text goes in one character at a time, each through
// KeyPress as if typed, so a filter that looks at the box's text (one decimal
// point) sees it grow; a line break or tab in it counts as a blank.
//
// MaxLength limits what the user can put into a box's editor: at most that
// many characters, a character outside the Basic Multilingual Plane (an
// emoji) counting once and never split. It binds typing and pasting only: a
// text the program sets is taken whole, never cut to the limit.
//
// No exception ever leaves a handler into Qt: one the handler does not catch
// itself (a DbError after the connection dropped, say) is shown in a
// critical box, and the program and the window go on with their values as
// they stand. A handler still catches what it can explain better.
//
// GotFocus runs when the control is entered, LostFocus when it is left for
// another control. A popup (a list's drop-down, a context menu) and another
// window taking the activation (a message box, another window of the
// program) neither leave nor enter the control. Closing, hiding or
// minimising the control's window puts the control away without LostFocus;
// a window shown or shown again enters its focused control.

#include <QHash>
#include <QObject>
#include <QPointer>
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
    // Buttons: on activation. Options: whenever one becomes chosen, and on a
    // click on the one already chosen.
    std::function<void()> Click;
    std::function<void()> Change;
    // Buttons: runs when the button is activated (mouse, Enter or Space),
    // before Click; returning false stops the Click.
    std::function<bool()> Check;

    // The typing limit in characters; 0 for none (see above).
    int MaxLength = 0;

    // Activates a button as a click, an Enter or a Space would: the check,
    // then Click. Returns whether Click ran.
    bool activate();

    // Types a text into the control's editor as a paste does: character by
    // character through KeyPress, each passing one inserted at the cursor
    // (the first replacing the selection).
    void typeText(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit Events(QWidget* w);
    void hookEditor();
    void pasteFiltered(int clipboardMode);
    void focusIn(class QFocusEvent* e);
    void focusOut(class QFocusEvent* e);
    void leave();
    // The control is put away with its window, without LostFocus.
    void forget();
    static QHash<QWidget*, QPointer<Events>>& enteredInWindow();
    bool handleKeyPress(class QKeyEvent* e);
    bool handleInputMethod(QObject* watched, class QInputMethodEvent* e);
    bool handleContextMenu(class QContextMenuEvent* e);
    // Whether typed and pasted text passes through this adapter: a key
    // filter or a typing limit.
    bool filtersTyping() const;
    bool limits(const class QLineEdit* le) const;
    // Whether `characters` more can go in at the cursor (replacing the selection).
    bool hasRoom(const class QLineEdit* le, int characters) const;
    QWidget* w_;
    class QLineEdit* hooked_ = nullptr;   // the combo's editor that has this filter
    bool entered_ = false;                // GotFocus ran and LostFocus has not yet
    QString heldSkipAmountFormat_;        // kept while another window is active
    bool holdingSkip_ = false;
    bool chosenAtPress_ = false;          // an option already chosen when pressed
};

// Runs a handler behind the safety net of the event adapter: a DbError or any
// other std::exception it lets out is shown with MsgCritical and goes no
// further. Returns false when the handler threw. For handlers that Qt calls
// outside the adapter (menu actions, grid signals, chrome images).
bool RunGuarded(std::function<void()> handler);

// The number of characters of a text, a surrogate pair counting once.
int CharacterCount(QStringView text);

// Queues one Tab keystroke: after the current handler returns it goes to the
// control that has the focus then, so the focus moves to the next control in
// tab order.
void SendTab();
