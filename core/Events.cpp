/*
 * Gives each widget one adapter object that is both its child and its event filter, and runs the
 * windows' handlers from it. The constructor connects the widget's own Qt signals to Change and
 * Click according to its kind; eventFilter routes focus, key and context-menu events. A key press
 * goes first to KeyDown, then to button activation, to the filtered paste or to KeyPress, which
 * may swallow, keep or replace the character. Every handler is an optional std::function set after
 * of(); while one is unset, Qt's own behaviour runs. SendTab posts a Tab keystroke to the focused
 * widget.
 */
#include "core/Events.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QTextEdit>
#include <QPlainTextEdit>

namespace {

// The line edit a widget types into; a non-editable combo box has none, so paste and context-menu
// handling skip it.
QLineEdit* editorOf(QWidget* w)
{
    if (auto* le = qobject_cast<QLineEdit*>(w))
        return le;
    if (auto* cb = qobject_cast<QComboBox*>(w))
        return cb->isEditable() ? cb->lineEdit() : nullptr;
    return nullptr;
}

// Ctrl+Shift, for example, gives ShiftMask | CtrlMask = 3.
int shiftOf(Qt::KeyboardModifiers m)
{
    int s = 0;
    if (m & Qt::ShiftModifier)
        s |= ShiftMask;
    if (m & Qt::ControlModifier)
        s |= CtrlMask;
    if (m & Qt::AltModifier)
        s |= AltMask;
    return s;
}

// Key code of a Qt key in the numbering the windows use.
int keyCodeOf(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;                 // 65..90
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return key;                 // 48..57
    // F-keys count up from KeyF1: Qt::Key_F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return KeyF1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return KeyBack;
    case Qt::Key_Tab: case Qt::Key_Backtab: return KeyTab;
    case Qt::Key_Return: case Qt::Key_Enter: return KeyReturn;
    case Qt::Key_Shift: return KeyShift;
    case Qt::Key_Control: return KeyControl;
    case Qt::Key_Alt: return KeyMenu;
    case Qt::Key_Escape: return KeyEscape;
    case Qt::Key_Space: return KeySpace;
    case Qt::Key_PageUp: return KeyPageUp;
    case Qt::Key_PageDown: return KeyPageDown;
    case Qt::Key_End: return KeyEnd;
    case Qt::Key_Home: return KeyHome;
    case Qt::Key_Left: return KeyLeft;
    case Qt::Key_Up: return KeyUp;
    case Qt::Key_Right: return KeyRight;
    case Qt::Key_Down: return KeyDown;
    case Qt::Key_Delete: return KeyDelete;
    // Any other key reaches KeyDown as 0.
    default: return 0;
    }
}

bool ignoredReason(Qt::FocusReason r)
{
    // A popup opening or another window taking the activation is not the user moving between
    // controls.
    return r == Qt::PopupFocusReason || r == Qt::ActiveWindowFocusReason;
}

} // namespace

Events* Events::of(QWidget* w)
{
    // Only direct children are searched, so a second call for the same widget returns the first
    // adapter instead of filtering every event twice; as the widget's child, the adapter is
    // deleted with it.
    if (auto* existing = w->findChild<Events*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new Events(w);
}

Events::Events(QWidget* w)
    : QObject(w), w_(w)
{
    w->installEventFilter(this);
    if (auto* cb = qobject_cast<QComboBox*>(w)) {
        // Enter in an editable combo box then adds no new item.
        cb->setInsertPolicy(QComboBox::NoInsert);
        if (cb->lineEdit()) {
            cb->lineEdit()->installEventFilter(this);   // its context menu
            cb->lineEdit()->setAcceptDrops(false);
        }
        // editTextChanged also fires when the text is set from code; FillList blocks it while
        // refilling.
        connect(cb, &QComboBox::editTextChanged, this, [this] { if (Change) Change(); });
        connect(cb, &QComboBox::activated, this, [this] { if (Click) Click(); });
    } else if (auto* le = qobject_cast<QLineEdit*>(w)) {
        le->setAcceptDrops(false);   // dropped text would pass no key filter
        connect(le, &QLineEdit::textChanged, this, [this] { if (Change) Change(); });
    } else if (auto* rb = qobject_cast<QRadioButton*>(w)) {
        // toggled fires for the button going off and for the one coming on; only the one coming on
        // runs Click.
        connect(rb, &QRadioButton::toggled, this, [this](bool on) { if (on && Click) Click(); });
    } else if (auto* chk = qobject_cast<QCheckBox*>(w)) {
        // Fires on every change of state, in both directions, including changes made from code.
        connect(chk, &QCheckBox::stateChanged, this, [this] { if (Click) Click(); });
    } else if (auto* btn = qobject_cast<QAbstractButton*>(w)) {
        // Goes through activate so that Check runs before Click.
        connect(btn, &QAbstractButton::clicked, this, [this] { activate(); });
    }
}

bool Events::activate()
{
    // Check may run code that deletes the widget and with it this adapter; the guard keeps Click
    // from being touched afterwards.
    QPointer<Events> self(this);
    if (Check && !Check())
        return false;
    if (!self)
        return false;
    if (Click)
        Click();
    return true;
}

QString Events::filterText(const QString& text)
{
    // Without KeyPress the text passes unchanged, line breaks included.
    if (!KeyPress)
        return text;
    QString out;
    for (const QChar c : text) {
        int code = c.unicode();
        if (code == '\n' || code == '\r' || code == '\t')
            continue;   // a single-line box takes no line breaks
        // For "a1\n" with a KeyPress that sets digits to 0, the result is "a".
        KeyPress(code);
        if (code != 0)
            out += QChar(code);
    }
    return out;
}

void Events::pasteFiltered()
{
    QLineEdit* le = editorOf(w_);
    if (!le || le->isReadOnly())
        return;
    const QString filtered = filterText(QApplication::clipboard()->text());
    // insert replaces any selection at the cursor, as a typed paste would.
    if (!filtered.isEmpty())
        le->insert(filtered);
}

bool Events::handleKeyPress(QObject* watched, QKeyEvent* e)
{
    // KeyDown sees every press on the widget before anything else, including keys consumed below.
    if (KeyDown)
        KeyDown(keyCodeOf(e->key()), shiftOf(e->modifiers()));

    // Buttons: Enter and Space activate, as a click does.
    if (auto* btn = qobject_cast<QAbstractButton*>(w_)) {
        // Check boxes and radio buttons keep Qt's own key handling; auto-repeat is skipped so that
        // holding Enter does not activate the button again and again.
        if (!qobject_cast<QCheckBox*>(btn) && !qobject_cast<QRadioButton*>(btn)
            && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)
            && !e->isAutoRepeat()) {
            // KeyPress may set the code to 0 to cancel the activation; the key is consumed either
            // way.
            int code = e->key() == Qt::Key_Space ? KeySpace : KeyReturn;
            if (KeyPress)
                KeyPress(code);
            if (code != 0)
                activate();
            return true;
        }
    }

    QLineEdit* le = editorOf(w_);
    // With KeyPress set, the filtered paste replaces Qt's; returning false otherwise lets Qt paste
    // as usual.
    if (le && (e->matches(QKeySequence::Paste) || (e->key() == Qt::Key_Insert && e->modifiers() == Qt::ShiftModifier))) {
        if (KeyPress) {
            pasteFiltered();
            return true;
        }
        return false;
    }

    if (!KeyPress)
        return false;
    // Shortcuts with Ctrl (copy, select all, undo...) are not typed characters.
    if (e->modifiers() & Qt::ControlModifier)
        return false;
    int code = 0;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        code = KeyReturn;
    else if (e->key() == Qt::Key_Backspace)
        code = KeyBack;
    else if (e->key() == Qt::Key_Escape)
        code = KeyEscape;
    else if (e->text().size() == 1 && e->text()[0].isPrint())
        code = e->text()[0].unicode();
    else
        return false;   // navigation keys, Tab, Delete: no KeyPress

    // Three outcomes: 0 swallows the key, an unchanged code lets Qt type it, and a different code
    // is typed in its place.
    const int original = code;
    KeyPress(code);
    if (code == 0)
        return true;
    if (code == original)
        return false;
    // Changed to another character: type that one instead.
    if (le && code >= 32) {
        le->insert(QString(QChar(code)));
        return true;
    }
    return false;
    Q_UNUSED(watched);
}

bool Events::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        // Only the widget's own focus events count, not those of a combo box's inner line edit.
        if (watched == w_ && GotFocus && !ignoredReason(static_cast<QFocusEvent*>(event)->reason()))
            GotFocus();
        break;
    case QEvent::FocusOut:
        if (watched == w_ && LostFocus && !ignoredReason(static_cast<QFocusEvent*>(event)->reason()))
            LostFocus();
        break;
    case QEvent::KeyPress:
        // Key presses reach handleKeyPress only from the widget itself, so a combo box's inner
        // line edit does not handle them a second time.
        if (watched == w_)
            return handleKeyPress(watched, static_cast<QKeyEvent*>(event));
        break;
    case QEvent::ContextMenu: {
        QLineEdit* le = editorOf(w_);
        // Without KeyPress the standard menu appears unchanged.
        if (!le || !KeyPress || (watched != le && watched != w_))
            break;
        // The standard menu, with Paste running through the key filter.
        QMenu* menu = le->createStandardContextMenu();
        for (QAction* a : menu->actions()) {
            // Disconnecting drops the line edit's own paste connection, so only the filtered paste
            // runs.
            if (a->objectName() == QLatin1String("edit-paste")) {
                a->disconnect();
                connect(a, &QAction::triggered, this, [this] { pasteFiltered(); });
            }
        }
        // popup() does not wait, so the menu deletes itself once it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    default:
        break;
    }
    // All other events continue to the widget.
    return QObject::eventFilter(watched, event);
}

void SendTab()
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        return;
    // The press and the release go to the widget that has focus now, even if the focus moves
    // before they are processed.
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier));
}
