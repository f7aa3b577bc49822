#include "core/forms/Events.h"

#include "core/data/DbConnection.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>

namespace {

QLineEdit* editorOf(QWidget* w)
{
    if (auto* le = qobject_cast<QLineEdit*>(w))
        return le;
    if (auto* cb = qobject_cast<QComboBox*>(w))
        return cb->isEditable() ? cb->lineEdit() : nullptr;
    return nullptr;
}

int shiftOf(Qt::KeyboardModifiers m, int key)
{
    int s = 0;
    if ((m & Qt::ShiftModifier) || key == Qt::Key_Shift)
        s |= ShiftMask;
    if ((m & Qt::ControlModifier) || key == Qt::Key_Control)
        s |= CtrlMask;
    if ((m & Qt::AltModifier) || key == Qt::Key_Alt)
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
    default: return 0;
    }
}

// Whether a key event carries text that a line edit would insert: the same
// test the line edit makes, so nothing it types passes by the filter.
bool isTypedText(const QKeyEvent* e)
{
    const QString t = e->text();
    if (t.isEmpty())
        return false;
    const QChar c = t.at(0);
    if (c.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers m = e->modifiers() & ~Qt::KeypadModifier;
    if (m == Qt::ControlModifier || m == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    if (c.isPrint() || c.category() == QChar::Other_PrivateUse)
        return true;
    return c.isHighSurrogate() && t.size() > 1 && t.at(1).isLowSurrogate();
}

bool isPaste(const QKeyEvent* e)
{
    return e->matches(QKeySequence::Paste)
        || (e->key() == Qt::Key_Insert && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier);
}

// Pasted text as a single-line box takes it: line breaks at the end dropped,
// the others and tabs each one blank; other control characters are never
// typed and go.
QList<uint> pastedCodes(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (t.endsWith(u'\n') || t.endsWith(u'\r'))
        t.chop(1);
    QList<uint> out;
    for (uint c : t.toUcs4()) {
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
        else if (c < 32 || c == 127)
            continue;
        out.append(c);
    }
    return out;
}

// Runs a key filter; one that throws refuses the key.
void runKeyPress(std::function<void(int&)> keyPress, int& code)
{
    if (!RunGuarded([&] { keyPress(code); }))
        code = 0;
}

void insertCode(QLineEdit* le, int code)
{
    const char32_t c = char32_t(code);
    le->insert(QString::fromUcs4(&c, 1));
}

// The window a control is shown in: its top-level window, or the child
// window of the MDI area that holds it.
QWidget* shownInWindow(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (p->isWindow() || qobject_cast<QMdiSubWindow*>(p))
            return p;
    }
    return nullptr;
}

// Whether the control's window is being hidden or closed: its control is
// put away with it, not left for another control.
bool windowGoing(QWidget* w)
{
    QWidget* window = shownInWindow(w);
    return window && window->isHidden();
}

// A focus change that opens a popup (a drop-down list, a menu) rather than
// leaving the control for another one.
bool focusGoesToPopup()
{
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup)
        return false;
    QWidget* f = QApplication::focusWidget();
    return !f || f->window() == popup;
}

} // namespace

Events* Events::of(QWidget* w)
{
    if (auto* existing = w->findChild<Events*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new Events(w);
}

Events::Events(QWidget* w)
    : QObject(w), w_(w), entered_(w->hasFocus())   // attached to a focused control: it is in it
{
    if (entered_)
        enteredInWindow().insert(w->window(), this);
    w->installEventFilter(this);
    if (auto* cb = qobject_cast<QComboBox*>(w)) {
        cb->setInsertPolicy(QComboBox::NoInsert);
        hookEditor();
        // Change: each edit of a typed text, or the shown item of a plain list.
        connect(cb, &QComboBox::editTextChanged, this, [this, cb] {
            if (cb->isEditable() && Change)
                RunGuarded(Change);
        });
        connect(cb, &QComboBox::currentTextChanged, this, [this, cb] {
            if (!cb->isEditable() && Change)
                RunGuarded(Change);
        });
        connect(cb, &QComboBox::activated, this, [this] { if (Click) RunGuarded(Click); });
    } else if (auto* le = qobject_cast<QLineEdit*>(w)) {
        le->setAcceptDrops(false);   // dropped text would pass no key filter
        connect(le, &QLineEdit::textChanged, this, [this] { if (Change) RunGuarded(Change); });
    } else if (auto* rb = qobject_cast<QRadioButton*>(w)) {
        // Click runs when the option becomes chosen, by the user or the
        // program, and on every click (mouse, Space) on the option already
        // chosen, which does not toggle it.
        connect(rb, &QRadioButton::toggled, this, [this](bool on) { if (on && Click) RunGuarded(Click); });
        connect(rb, &QRadioButton::pressed, this, [this, rb] { chosenAtPress_ = rb->isChecked(); });
        connect(rb, &QRadioButton::clicked, this, [this] {
            if (chosenAtPress_ && Click)
                RunGuarded(Click);
            chosenAtPress_ = false;
        });
    } else if (auto* chk = qobject_cast<QCheckBox*>(w)) {
        connect(chk, &QCheckBox::stateChanged, this, [this] { if (Click) RunGuarded(Click); });
    } else if (auto* btn = qobject_cast<QAbstractButton*>(w)) {
        connect(btn, &QAbstractButton::clicked, this, [this] { activate(); });
    }
}

void Events::hookEditor()
{
    auto* cb = qobject_cast<QComboBox*>(w_);
    QLineEdit* le = cb ? cb->lineEdit() : nullptr;
    if (le == hooked_)
        return;
    // The editor of a combo made editable later, or replaced.
    if (hooked_)
        disconnect(hooked_, nullptr, this, nullptr);
    hooked_ = le;
    if (le) {
        le->installEventFilter(this);   // its mouse: the middle-button paste
        le->setAcceptDrops(false);
        connect(le, &QObject::destroyed, this, [this, le] {
            if (hooked_ == le)
                hooked_ = nullptr;
        });
    }
}

bool Events::activate()
{
    QPointer<Events> self(this);
    if (Check) {
        // A check that throws stops the click.
        bool pass = false;
        const std::function<bool()> check = Check;
        RunGuarded([&] { pass = check(); });
        if (!pass)
            return false;
    }
    if (!self)
        return false;
    if (Click)
        RunGuarded(Click);
    return true;
}

void Events::typeText(const QString& text)
{
    QLineEdit* le = editorOf(w_);
    if (!le)
        return;
    QPointer<Events> self(this);
    QPointer<QLineEdit> edit(le);
    for (uint c : pastedCodes(text)) {
        // A full box takes no more.
        if (!hasRoom(edit, 1))
            break;
        int code = int(c);
        if (KeyPress) {
            runKeyPress(KeyPress, code);
            if (!self || !edit)
                return;
        }
        if (code == KeyBack)
            edit->backspace();
        else if (code >= 32)
            insertCode(edit, code);
    }
}

void Events::pasteFiltered(int clipboardMode)
{
    QLineEdit* le = editorOf(w_);
    if (!le || le->isReadOnly())
        return;
    typeText(QApplication::clipboard()->text(QClipboard::Mode(clipboardMode)));
}

void Events::focusIn(QFocusEvent*)
{
    if (entered_) {
        // Back from a popup or another window: still in the same control.
        if (holdingSkip_) {
            rt().SkipAmountFormat = heldSkipAmountFormat_;
            holdingSkip_ = false;
        }
        return;
    }
    // The control entered before in this window was left while the window was
    // not active (a click into another control brought the window back): it
    // is left now, before this one is entered.
    QWidget* window = w_->window();
    const QPointer<Events> last = enteredInWindow().value(window);
    if (last && last != this && last->entered_ && last->w_->window() == window) {
        QPointer<Events> self(this);
        last->leave();
        // Its LostFocus may have moved the focus on (or back to itself).
        if (!self || entered_ || !w_->hasFocus())
            return;
    }
    enteredInWindow().insert(window, this);
    entered_ = true;
    if (GotFocus)
        RunGuarded(GotFocus);
}

void Events::leave()
{
    entered_ = false;
    if (holdingSkip_) {
        rt().SkipAmountFormat = heldSkipAmountFormat_;
        holdingSkip_ = false;
    }
    if (LostFocus)
        RunGuarded(LostFocus);
}

void Events::forget()
{
    entered_ = false;
    holdingSkip_ = false;
    if (enteredInWindow().value(w_->window()) == this)
        enteredInWindow().remove(w_->window());
}

QHash<QWidget*, QPointer<Events>>& Events::enteredInWindow()
{
    static QHash<QWidget*, QPointer<Events>> map;
    return map;
}

void Events::focusOut(QFocusEvent* e)
{
    if (e->reason() == Qt::PopupFocusReason || focusGoesToPopup())
        return;
    if (e->reason() == Qt::ActiveWindowFocusReason) {
        // Another window is active for a while: the control stays entered, and
        // what the other window's boxes do to SkipAmountFormat does not count
        // for this one.
        if (entered_ && !holdingSkip_) {
            heldSkipAmountFormat_ = rt().SkipAmountFormat;
            holdingSkip_ = true;
        }
        return;
    }
    if (!entered_)
        return;
    if (windowGoing(w_)) {
        // Closed, hidden or minimised with the focus here: no check runs, and
        // shown again the window enters the control anew.
        forget();
        return;
    }
    leave();
}

bool Events::handleKeyPress(QKeyEvent* e)
{
    const int key = e->key();
    QPointer<Events> self(this);
    if (KeyDown) {
        const std::function<void(int, int)> keyDown = KeyDown;
        RunGuarded([&] { keyDown(keyCodeOf(key), shiftOf(e->modifiers(), key)); });
        if (!self)
            return true;
    }

    // Buttons: Enter and Space activate, as a click does.
    if (auto* btn = qobject_cast<QAbstractButton*>(w_)) {
        if (!qobject_cast<QCheckBox*>(btn) && !qobject_cast<QRadioButton*>(btn)
            && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
            if (e->isAutoRepeat())
                return true;
            int code = key == Qt::Key_Space ? KeySpace : KeyReturn;
            if (KeyPress) {
                runKeyPress(KeyPress, code);
                if (!self)
                    return true;
            }
            if (code != 0)
                activate();
            return true;
        }
    }

    QLineEdit* le = editorOf(w_);
    if (le && isPaste(e)) {
        if (!filtersTyping())
            return false;
        pasteFiltered(QClipboard::Clipboard);
        return true;
    }

    if (!KeyPress && !limits(le))
        return false;
    int code = 0;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        code = KeyReturn;
    else if (key == Qt::Key_Backspace)
        code = KeyBack;
    else if (key == Qt::Key_Escape)
        code = KeyEscape;
    else if (isTypedText(e)) {
        const QList<uint> codes = e->text().toUcs4();
        if (codes.size() != 1) {
            // Several characters from one key (a compose sequence): each
            // one is a key of its own.
            if (!le)
                return false;
            typeText(e->text());
            return true;
        }
        code = int(codes.first());
    } else {
        return false;   // navigation keys, Tab, Delete, shortcuts: no KeyPress
    }

    const int original = code;
    if (KeyPress) {
        runKeyPress(KeyPress, code);
        if (!self)
            return true;
    }
    if (code == 0)
        return true;
    // A full box takes no more; the key is swallowed.
    if (code >= 32 && !hasRoom(le, 1))
        return true;
    if (code == original || !le)
        return false;
    // Changed to another key: that one is typed instead.
    if (code == KeyBack)
        le->backspace();
    else if (code >= 32)
        insertCode(le, code);
    return true;
}

bool Events::handleInputMethod(QObject* watched, QInputMethodEvent* e)
{
    if (!filtersTyping() || e->commitString().isEmpty() || !editorOf(w_))
        return false;
    // The composing part and any replacement go as they are; the committed
    // text is typed through the filter afterwards.
    const QString commit = e->commitString();
    e->setCommitString(QString(), e->replacementStart(), e->replacementLength());
    watched->event(e);
    typeText(commit);
    return true;
}

bool Events::handleContextMenu(QContextMenuEvent* e)
{
    QLineEdit* le = editorOf(w_);
    if (!le || !filtersTyping() || w_->contextMenuPolicy() != Qt::DefaultContextMenu)
        return false;
    // The standard menu, with Paste running through the key filter.
    QMenu* menu = le->createStandardContextMenu();
    const QString pasteText = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* a : menu->actions()) {
        if (a->objectName() == QLatin1String("edit-paste") || a->text().section(u'\t', 0, 0) == pasteText) {
            disconnect(a, nullptr, le, nullptr);
            connect(a, &QAction::triggered, this, [this] { pasteFiltered(QClipboard::Clipboard); });
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
    return true;
}

bool Events::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == w_) {
        if (qobject_cast<QComboBox*>(w_))
            hookEditor();
        switch (event->type()) {
        case QEvent::FocusIn:
            focusIn(static_cast<QFocusEvent*>(event));
            break;
        case QEvent::FocusOut:
            focusOut(static_cast<QFocusEvent*>(event));
            break;
        case QEvent::Hide:
            // The window closed or hidden: shown again, it enters the control anew.
            if (windowGoing(w_))
                forget();
            break;
        case QEvent::KeyPress:
            return handleKeyPress(static_cast<QKeyEvent*>(event));
        case QEvent::InputMethod:
            return handleInputMethod(watched, static_cast<QInputMethodEvent*>(event));
        case QEvent::ContextMenu:
            return handleContextMenu(static_cast<QContextMenuEvent*>(event));
        default:
            break;
        }
    }
    // The middle button pastes the selection on X11: through the filter too.
    if (event->type() == QEvent::MouseButtonRelease && filtersTyping()
        && static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
        QLineEdit* le = editorOf(w_);
        if (le && watched == le && !le->isReadOnly() && QApplication::clipboard()->supportsSelection()) {
            le->deselect();
            pasteFiltered(QClipboard::Selection);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool Events::filtersTyping() const
{
    return KeyPress || MaxLength > 0;
}

bool Events::limits(const QLineEdit* le) const
{
    // A mask box overwrites its positions, so it is never full.
    return le && MaxLength > 0 && le->inputMask().isEmpty();
}

bool Events::hasRoom(const QLineEdit* le, int characters) const
{
    if (!limits(le))
        return true;
    return CharacterCount(le->text()) - CharacterCount(le->selectedText()) + characters <= MaxLength;
}

int CharacterCount(QStringView text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

bool RunGuarded(std::function<void()> handler)
{
    if (!handler)
        return true;
    try {
        handler();
        return true;
    } catch (const DbError& e) {
        MsgCritical(e.message());
    } catch (const std::exception& e) {
        MsgCritical(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void SendTab()
{
    // As a keystroke: delivered to whatever has the focus when it arrives.
    QTimer::singleShot(0, qApp, [] {
        QWidget* target = QApplication::focusWidget();
        if (!target)
            return;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        if (QWidget* now = QApplication::focusWidget()) {
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(now, &release);
        }
    });
}
