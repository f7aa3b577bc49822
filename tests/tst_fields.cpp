// The field routines on real widgets, driven through the window as a user's
// keys and clicks arrive: highlight and selection on entering, the amount
// rounding on leaving, the key filters typed and pasted (keyboard, context
// menu, input method), Enter to the next field, FocusIfShift, ClearZeroAmount,
// the mask box, the event adapter's focus and click rules, its typing
// limits and its safety net for handlers that let an exception out.

#include "core/data/DbConnection.h"
#include "core/forms/Events.h"
#include "core/forms/Fields.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QButtonGroup>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

// This is the message Bind::amount is given for txtAmount. amountBeyondExactRange expects exactly
// this text, shown as a critical message, when leaving the box refuses a number.
const QString WrongAmount = QStringLiteral("Wrong amount, please enter correct amount");

// One window with a box of every kind, bound as the windows bind them. The
// tab order is the order of creation.
struct Form : QWidget {
    // add() creates every control in the order the members are declared, and that order fixes both
    // the layout and the tab order. Moving a line changes which control Tab or Enter reaches next,
    // and the enterToTab rows and every test that expects txtDays after txtAmount depend on it.
    QLineEdit* txtName = add(new QLineEdit, "txtName");          // free text
    QLineEdit* txtAmount = add(new QLineEdit, "txtAmount");      // amount
    QLineEdit* txtDays = add(new QLineEdit, "txtDays");          // whole number
    QLineEdit* txtUser = add(new QLineEdit, "txtUser");          // user name
    QLineEdit* txtEmail = add(new QLineEdit, "txtEmail");        // no key filter
    QComboBox* cmbSearch = add(new QComboBox, "cmbSearch");      // typed text, TextKeyPress
    QComboBox* cmbDBCR = add(new QComboBox, "cmbDBCR");          // list; Shift moves to the amount
    // The mask comes from MaskBox::CodeMask. The maskBox test expects its empty text to read
    // "__-__-___" and the date mask's to read "__/__/____".
    MaskBox* mskPartyCode = add(new MaskBox(QString::fromLatin1(MaskBox::CodeMask)), "mskPartyCode");
    MaskBox* mskDate = add(new MaskBox(QString::fromLatin1(MaskBox::DateMask)), "mskDate");   // EnterToTab only
    QRadioButton* optCash = add(new QRadioButton(QStringLiteral("CASH")), "optCash");
    QPushButton* cmdSave = add(new QPushButton(QStringLiteral("SAVE")), "cmdSave");

    // Check returns saveAllowed. The two counters record how often the adapter ran Check and
    // Click, so a refused click (one Check, no Click) can be told from an allowed one.
    bool saveAllowed = true;
    int saveChecks = 0;
    int saveClicks = 0;

    // Default member initializers run before this body, so every control already exists and has
    // this form as its parent when the loop collects them.
    Form()
    {
        auto* layout = new QVBoxLayout(this);
        // FindDirectChildrenOnly limits the layout to the controls themselves. A recursive search
        // would also find nested widgets, such as the editable combo's own line edit, and pull
        // them into the layout.
        for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            layout->addWidget(w);

        Bind::freeText(txtName);
        Bind::amount(txtAmount, WrongAmount);
        Bind::digits(txtDays);
        // These two boxes are wired by hand. txtUser gets the user-name key filter between the
        // usual enter and leave handlers. txtEmail gets no key filter at all, which is what the
        // "no filter" rows rely on to see text arrive unchanged.
        Events* user = Events::of(txtUser);
        user->GotFocus = [this] { TextGotFocus(txtUser); };
        user->KeyPress = [](int& k) { UserNameKeyPress(k); };
        user->LostFocus = [this] { TextLostFocus(txtUser); };
        Events* email = Events::of(txtEmail);
        email->GotFocus = [this] { TextGotFocus(txtEmail); };
        email->LostFocus = [this] { TextLostFocus(txtEmail); };

        cmbSearch->setEditable(true);
        cmbSearch->addItems({QStringLiteral("ACME"), QStringLiteral("ZENITH")});
        // The true argument binds cmbSearch as a list with typed text. keyFilters expects it to
        // filter like free text ("o'neil; co" becomes "ONEIL CO"), and enterToTab expects Enter to
        // move from it to cmbDBCR.
        Bind::combo(cmbSearch, true);
        cmbDBCR->addItems({QStringLiteral("DEBIT"), QStringLiteral("CREDIT")});
        Bind::combo(cmbDBCR);
        // The adapter passes the shift state to KeyDown. focusIfShift expects the focus to move to
        // txtAmount for Shift alone or Shift with a letter, and to stay when Ctrl or Alt is held
        // as well.
        Events::of(cmbDBCR)->KeyDown = [this](int, int shift) { FocusIfShift(txtAmount, shift); };

        Bind::mask(mskPartyCode);
        // mskDate gets no digit key filter, only EnterToTab. Its row in keyFilters still expects
        // letters and typed slashes to be dropped, so that row rests on the mask box's own
        // handling.
        Events* date = Events::of(mskDate);
        date->GotFocus = [this] { MaskGotFocus(mskDate); };
        date->KeyPress = [](int& k) { EnterToTab(k); };
        date->LostFocus = [this] { FieldLostFocus(mskDate); };

        // EnterToTab on the option lets enterToTab's "option button" row move from optCash to
        // cmdSave with Enter.
        Events::of(optCash)->KeyPress = [](int& k) { EnterToTab(k); };
        Events* save = Events::of(cmdSave);
        // The adapter is expected to run Check before Click and to skip Click when Check returns
        // false. buttonCheckAndClick counts both.
        save->Check = [this] { ++saveChecks; return saveAllowed; };
        save->Click = [this] { ++saveClicks; };
    }

    // add() parents the control to the form and sets the object name the data tables use with
    // control(). It returns the same pointer so each member is created in a single expression.
    template <class W>
    W* add(W* w, const char* name)
    {
        w->setParent(this);
        w->setObjectName(QLatin1String(name));
        return w;
    }
};

// MaskBox is tested before QLineEdit because a MaskBox also casts to QLineEdit, and the tests
// compare the mask's Text(), placeholders included. The caller must pass a MaskBox, a QComboBox or
// a QLineEdit.
QString textOf(QWidget* w)
{
    if (auto* m = qobject_cast<MaskBox*>(w))
        return m->Text();
    if (auto* cb = qobject_cast<QComboBox*>(w))
        return cb->currentText();
    return qobject_cast<QLineEdit*>(w)->text();
}

// For a combo, setEditText empties only the typed text and keeps the items. A MaskBox falls
// through to QLineEdit::clear. The same three kinds of control are required as in textOf.
void clearBox(QWidget* w)
{
    if (auto* cb = qobject_cast<QComboBox*>(w))
        cb->setEditText(QString());
    else
        qobject_cast<QLineEdit*>(w)->clear();
}

// How text reaches a box.
enum class Way { Typed, CtrlV, ShiftInsert, ContextMenu, InputMethod };
// Tests that loop over AllWays repeat each case five times. A filter or limit must therefore hold
// for typed keys, both paste shortcuts, the context-menu paste and an input-method commit.
const Way AllWays[] = {Way::Typed, Way::CtrlV, Way::ShiftInsert, Way::ContextMenu, Way::InputMethod};

const char* nameOf(Way w)
{
    switch (w) {
    case Way::Typed: return "typed";
    case Way::CtrlV: return "Ctrl+V";
    case Way::ShiftInsert: return "Shift+Insert";
    case Way::ContextMenu: return "context menu";
    case Way::InputMethod: return "input method";
    }
    // This return is reached only for a value outside the enumerators. The empty name then goes
    // into the failure message.
    return "";
}

// This is the Base colour highlightAndSelection expects on an entered control, together with white
// text. A control that has been left is expected back on a white Base with black text.
const QColor Teal(1, 124, 106);

} // namespace

class TestFields : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Form> f;

    // Keys are sent to the form's top-level window so Qt delivers them to the focus widget and
    // through the adapter, as real keystrokes would be.
    QWindow* win() { return f->windowHandle(); }

    // Enters a control as Tab would, and lets the deferred selection run.
    void enter(QWidget* w)
    {
        // Setting the focus on a control that already has it sends no focus events. Moving to
        // cmdSave first makes re-entry run LostFocus and GotFocus again, which maskBox relies on
        // when it enters mskDate a second time to get everything selected afresh.
        if (w->hasFocus())
            f->cmdSave->setFocus(Qt::TabFocusReason);
        w->setFocus(Qt::TabFocusReason);
        // Without processing events here, the first typed key could arrive before the text is
        // selected. It would then be inserted next to the old text instead of replacing it.
        QCoreApplication::processEvents();
    }

    // Leaves the focused control with Tab, as a user would.
    void tabAway()
    {
        QTest::keyClick(win(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    // Each character as a key of its own ("\b" is Backspace, "\r" Enter); a
    // character outside the Basic Multilingual Plane is one key too.
    void type(const QString& keys)
    {
        // For example, "5\b" sends the key 5 and then Backspace. In amountOnLeaving that leaves an
        // empty box that was typed into, which becomes "0" when it is left.
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const QChar c = keys[i];
            if (c == u'\b') {
                QTest::keyClick(win(), Qt::Key_Backspace);
            } else if (c == u'\r') {
                QTest::keyClick(win(), Qt::Key_Return);
            } else if (c.isHighSurrogate() && i + 1 < keys.size()) {
                QTest::sendKeyEvent(QTest::Click, win(), Qt::Key_unknown, keys.mid(i, 2), Qt::NoModifier);
                ++i;
            } else {
                // The key code is the upper-case letter, matching Qt's letter key codes, while the
                // text keeps the character as written. So 'a' arrives as lower-case text and the
                // free-text filter is what turns it into "A".
                QTest::sendKeyEvent(QTest::Click, win(), Qt::Key(c.toUpper().unicode()), QString(c),
                                    Qt::NoModifier);
            }
        }
    }

    // The keyboard-triggered context event opens the line edit's own menu, which must be the
    // active popup immediately after sendEvent. Paste is found by comparing against the translated
    // "&Paste" in the QLineEdit context, so the lookup follows whatever translation Qt uses for
    // that menu.
    void contextMenuPaste()
    {
        QWidget* fw = QApplication::focusWidget();
        QVERIFY(fw);
        QContextMenuEvent ev(QContextMenuEvent::Keyboard, QPoint(4, 4), fw->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(fw, &ev);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // The text before the tab is compared because Qt appends the shortcut after a tab in menu
        // action texts.
        QAction* paste = nullptr;
        for (QAction* a : menu->actions())
            if (a->text().section(u'\t', 0, 0) == QCoreApplication::translate("QLineEdit", "&Paste"))
                paste = a;
        QVERIFY(paste);
        paste->trigger();
        menu->close();
        // The offscreen platform leaves no window active after a popup; a
        // window manager gives the activation back.
        activateForm();
        // The paste must leave the same control focused. Otherwise the next step of the caller
        // would act on the wrong box.
        QCOMPARE(QApplication::focusWidget(), fw);
    }

    // Brings a text into the focused control in one of the ways.
    void bring(Way way, const QString& text)
    {
        // Typing goes key by key through type(). An input-method commit arrives as a single event
        // without any key events. The remaining three ways go through the clipboard and overwrite
        // it; init clears it before each test.
        if (way == Way::Typed) {
            type(text);
            return;
        }
        if (way == Way::InputMethod) {
            QInputMethodEvent e;
            e.setCommitString(text);
            // The commit goes to the application's focus widget, so the caller must have entered a
            // control first.
            QApplication::sendEvent(QApplication::focusWidget(), &e);
            return;
        }
        QApplication::clipboard()->setText(text);
        if (way == Way::CtrlV)
            QTest::keyClick(win(), Qt::Key_V, Qt::ControlModifier);
        else if (way == Way::ShiftInsert)
            QTest::keyClick(win(), Qt::Key_Insert, Qt::ShiftModifier);
        else
            contextMenuPaste();
    }

    // Returns null when a data table names a control that Form does not have. Callers check the
    // result with QVERIFY before using it.
    QWidget* control(const QString& name) { return f->findChild<QWidget*>(name); }

    // A popup or a second window can leave no window active on the offscreen platform. Focus
    // events and key delivery to win() need the form to be the active window again.
    void activateForm()
    {
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        // The offscreen platform may keep its window active while the widget
        // window was hidden in between.
        if (QApplication::activeWindow() != f.get())
            QApplication::setActiveWindow(f.get());
        QCOMPARE(QApplication::activeWindow(), f.get());
    }

private slots:
    // rt().reset() undoes the rounding settings and the SkipAmountFormat flag a previous test may
    // have changed. Showing and activating the form enters txtName, the first control, and
    // firstControlEnteredOnShow checks exactly that state.
    void init()
    {
        rt().reset();
        QApplication::clipboard()->clear();
        f = std::make_unique<Form>();
        f->show();
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        QCoreApplication::processEvents();
    }

    // Destroying the form here also drops every handler a test attached to its controls.
    void cleanup() { f.reset(); }

    // ---- leaving an amount box: normalisation and rounding -------------

    void amountOnLeaving_data()
    {
        // valueInPoints chooses the rounding mode. decimalsYes and decimalsNo are the decimals for
        // each mode. before is set without typing, keys are typed after entering, and after is the
        // expected text once Tab has left the box.
        QTest::addColumn<QString>("valueInPoints");
        QTest::addColumn<int>("decimalsYes");
        QTest::addColumn<int>("decimalsNo");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("after");

        // With YES and 0 decimals, halves go to the even whole number: 12.5 becomes 12 and 13.5
        // becomes 14.
        QTest::newRow("YES/0 12.5 half to even down") << "YES" << 0 << 2 << "" << "12.5" << "12";
        QTest::newRow("YES/0 13.5 half to even up") << "YES" << 0 << 2 << "" << "13.5" << "14";
        QTest::newRow("YES/0 7.0") << "YES" << 0 << 2 << "" << "7.0" << "7";
        QTest::newRow("NO/2 0.125") << "NO" << 0 << 2 << "" << "0.125" << "0.12";
        QTest::newRow("NO/2 0.375") << "NO" << 0 << 2 << "" << "0.375" << "0.38";
        // A double holds 2.675 slightly below the true value, so rounding it would give 2.67. This
        // row expects 2.68, which means rounding must work on the exact decimal value.
        QTest::newRow("NO/2 2.675 exact, not binary") << "NO" << 0 << 2 << "" << "2.675" << "2.68";
        QTest::newRow("NO/2 12.50 trailing zero") << "NO" << 0 << 2 << "" << "12.50" << "12.5";
        QTest::newRow("NO/2 .5 leading point") << "NO" << 0 << 2 << "" << ".5" << "0.5";
        QTest::newRow("NO/2 large") << "NO" << 0 << 2 << "" << "123456789012.345" << "123456789012.34";
        QTest::newRow("point alone") << "NO" << 0 << 2 << "" << "." << "0";
        // Typing marks the box, and the box emptied by Backspace still becomes "0" on leaving. The
        // three "entered" rows that follow show that without typing, even "12.345" or a lone point
        // is left exactly as it was.
        QTest::newRow("typed then deleted") << "NO" << 0 << 2 << "" << "5\b" << "0";
        QTest::newRow("typed over the selected text") << "NO" << 0 << 2 << "99.99" << "0.125" << "0.12";
        QTest::newRow("Backspace alone counts as typing") << "NO" << 0 << 2 << "1.255" << "\b" << "0";
        QTest::newRow("entered, not typed") << "NO" << 0 << 2 << "12.345" << "" << "12.345";
        QTest::newRow("entered empty, not typed") << "NO" << 0 << 2 << "" << "" << "";
        QTest::newRow("entered point, not typed") << "NO" << 0 << 2 << "." << "" << ".";
        // Only the exact upper-case "YES" rounds. In the lower-case and empty-setting rows the
        // digits stay unrounded ("12.555", ".5"), yet a lone point or a deleted entry still
        // becomes "0" with "no".
        QTest::newRow("lower-case yes: not rounded") << "yes" << 0 << 2 << "" << "12.555" << "12.555";
        QTest::newRow("lower-case no: point") << "no" << 0 << 2 << "" << "." << "0";
        QTest::newRow("lower-case no: deleted") << "no" << 0 << 2 << "" << "5\b" << "0";
        QTest::newRow("empty setting: .5 kept") << "" << 0 << 2 << "" << ".5" << ".5";
        // With NO, decimals above 4 are held to 4 (1.23456 becomes 1.2346). In the next row, -3
        // decimals with YES behaves as 0, so 2.5 becomes 2.
        QTest::newRow("decimals above 4 hold 4") << "NO" << 0 << 9 << "" << "1.23456" << "1.2346";
        QTest::newRow("negative decimals as 0") << "YES" << -3 << 2 << "" << "2.5" << "2";
    }

    // "before" is selected on entering, so the typed keys replace it: 99.99 overtyped with 0.125
    // gives 0.12. The focus reaching txtDays shows that leaving was not refused.
    void amountOnLeaving()
    {
        QFETCH(QString, valueInPoints);
        QFETCH(int, decimalsYes);
        QFETCH(int, decimalsNo);
        QFETCH(QString, before);
        QFETCH(QString, keys);
        QFETCH(QString, after);
        rt().ValueInPointsSetting = valueInPoints;
        rt().DecimalsYesSetting = decimalsYes;
        rt().DecimalsNoSetting = decimalsNo;

        f->txtAmount->setText(before);
        enter(f->txtAmount);
        type(keys);
        tabAway();
        QCOMPARE(QApplication::focusWidget(), f->txtDays);
        QCOMPARE(f->txtAmount->text(), after);
    }

    // A number beyond what an amount holds exactly can be neither rounded nor
    // kept: leaving the box refuses it with the box's message and puts the
    // focus back; the largest exact whole part still passes.
    void amountBeyondExactRange_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("refused");
        // The largest whole part still passes. One above it, the same number with a decimal part,
        // or twenty digits are each refused. In every case the text is expected to stay exactly as
        // typed.
        QTest::newRow("largest whole part") << "922337203685477" << false;
        QTest::newRow("one above") << "922337203685478" << true;
        QTest::newRow("with decimals") << "922337203685478.5" << true;
        QTest::newRow("twenty digits") << "99999999999999999999" << true;
    }

    void amountBeyondExactRange()
    {
        QFETCH(QString, keys);
        QFETCH(bool, refused);
        rt().ValueInPointsSetting = QStringLiteral("NO");
        rt().DecimalsNoSetting = 2;
        // While seams is in scope, the test reads the messages shown through seams.texts() and
        // seams.shown.
        ScriptedSeams seams;
        enter(f->txtAmount);
        type(keys);
        tabAway();
        QCOMPARE(f->txtAmount->text(), keys);
        if (refused) {
            QCOMPARE(seams.texts(), QStringList{WrongAmount});
            QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
            QCOMPARE(QApplication::focusWidget(), f->txtAmount);
        } else {
            QCOMPARE(seams.texts(), QStringList());
            QCOMPARE(QApplication::focusWidget(), f->txtDays);
        }
    }

    // Entering sets YES, an amount key NO, a free-text key YES again; only an
    // amount box typed into is normalised when left.
    void skipAmountFormatFlow()
    {
        // Traced: entering sets YES, an amount key sets NO, the free-text filter sets YES, and a
        // refused amount key ('x' becomes 0) still sets NO. On leaving, 0.125 is rounded to 0.12.
        enter(f->txtAmount);
        QCOMPARE(rt().SkipAmountFormat, QStringLiteral("YES"));
        type("0.125");
        QCOMPARE(rt().SkipAmountFormat, QStringLiteral("NO"));
        int key = 'a';
        TextKeyPress(key);
        QCOMPARE(rt().SkipAmountFormat, QStringLiteral("YES"));
        key = '1';
        DecimalKeyPress(key, f->txtAmount);
        QCOMPARE(rt().SkipAmountFormat, QStringLiteral("NO"));
        key = 'x';
        DecimalKeyPress(key, f->txtAmount);   // refused, still counts as typing
        QCOMPARE(key, 0);
        QCOMPARE(rt().SkipAmountFormat, QStringLiteral("NO"));
        tabAway();
        QCOMPARE(f->txtAmount->text(), QStringLiteral("0.12"));
        QCOMPARE(rt().SkipAmountFormat, QStringLiteral("YES"));   // txtDays entered

        // Whole-number and free-text boxes are never normalised.
        type("5\b");
        QCOMPARE(rt().SkipAmountFormat, QStringLiteral("YES"));
        tabAway();
        QCOMPARE(f->txtDays->text(), QString());
        enter(f->txtName);
        type("0.125");
        tabAway();
        QCOMPARE(f->txtName->text(), QStringLiteral("0.125"));

        // A paste is typing: a pasted amount is normalised too.
        enter(f->txtAmount);
        // With the settings rt().reset() leaves, the pasted 3.005 is expected back as "3", which
        // shows a paste marks the box as typed.
        bring(Way::CtrlV, QStringLiteral("3.005"));
        tabAway();
        QCOMPARE(f->txtAmount->text(), QStringLiteral("3"));
    }

    // Another window active in between (a second window of the program, whose
    // boxes set the flag) does not cost the amount box its rounding.
    void amountKeepsItsFlagAcrossWindows()
    {
        enter(f->txtAmount);
        type("0.125");

        QWidget other;
        auto* box = new QLineEdit(&other);
        Bind::freeText(box);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCoreApplication::processEvents();
        // The other window's box was entered when that window was shown, and typing 'a' in it sets
        // the shared flag back to YES. The amount box is still expected to round when it is
        // finally left, so its typed state must survive this.
        QVERIFY(IsHighlighted(box));   // a window shown enters its focused box
        QTest::keyClick(other.windowHandle(), 'a');
        QCOMPARE(box->text(), QStringLiteral("A"));
        QCOMPARE(rt().SkipAmountFormat, QStringLiteral("YES"));
        other.hide();

        activateForm();
        QCOMPARE(QApplication::focusWidget(), f->txtAmount);
        QCOMPARE(f->txtAmount->text(), QStringLiteral("0.125"));   // not left yet
        tabAway();
        QCOMPARE(f->txtAmount->text(), QStringLiteral("0.12"));
    }

    // Back from another window by a click into another box: the amount box
    // is left (and rounded) before the other one is entered.
    void otherBoxChosenWhileWindowInactive()
    {
        // nameGot shows that txtName is entered exactly once on return, and only after txtAmount
        // has been left and rounded.
        int nameGot = 0;
        Events::of(f->txtName)->GotFocus = [&] { ++nameGot; TextGotFocus(f->txtName); };
        enter(f->txtAmount);
        type("0.125");

        QWidget other;
        auto* box = new QLineEdit(&other);
        Bind::freeText(box);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTest::keyClick(other.windowHandle(), 'a');
        // The focus moves while the form is inactive, so leaving txtAmount and entering txtName
        // are expected only once activateForm runs.
        f->txtName->setFocus(Qt::MouseFocusReason);   // window inactive: no focus events yet
        QCOMPARE(f->txtAmount->text(), QStringLiteral("0.125"));
        other.hide();

        activateForm();
        QCOMPARE(QApplication::focusWidget(), f->txtName);
        QCOMPARE(f->txtAmount->text(), QStringLiteral("0.12"));
        QVERIFY(!IsHighlighted(f->txtAmount));
        QVERIFY(IsHighlighted(f->txtName));
        QCOMPARE(nameGot, 1);
        // The flag is YES again because entering txtName sets it.
        QCOMPARE(rt().SkipAmountFormat, QStringLiteral("YES"));
    }

    // ---- key filters, typed and pasted ----------------------------------

    void keyFilters_data()
    {
        // Each row gives a box, the text brought into it, and the expected text. Free text
        // upper-cases and drops ' " ; : but keeps blanks, digits and "-./". The user-name filter
        // keeps letters and [\]^_` and drops digits, blanks, braces and tilde. Mask rows fill the
        // placeholders from the digits only.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");

        QTest::newRow("digits") << "txtDays" << "12a.-3 4+" << "1234";
        QTest::newRow("decimal: one point") << "txtAmount" << "1.2.3" << "1.23";
        QTest::newRow("decimal: no sign, no letters") << "txtAmount" << "-5a0" << "50";
        QTest::newRow("decimal: grouping dropped") << "txtAmount" << "1,250.75" << "1250.75";
        QTest::newRow("free text") << "txtName" << "abc'd\"e;f:g 12-x.z/" << "ABCDEFG 12-X.Z/";
        QTest::newRow("free text combo") << "cmbSearch" << "o'neil; co" << "ONEIL CO";
        QTest::newRow("user name") << "txtUser" << "ab c1[\\]^_`z{~" << "ABC[\\]^_`Z";
        QTest::newRow("mask digits") << "mskPartyCode" << "12a34-b567" << "12-34-567";
        QTest::newRow("mask digits, partly") << "mskPartyCode" << "1x2.3" << "12-3_-___";
        QTest::newRow("date mask") << "mskDate" << "01a02/2024" << "01/02/2024";
        QTest::newRow("no filter") << "txtEmail" << "a'b\"c;d:E" << "a'b\"c;d:E";
    }

    void keyFilters()
    {
        QFETCH(QString, box);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QWidget* w = control(box);
        QVERIFY(w);
        // Every way starts from an emptied box that is entered fresh from cmdSave. No text is then
        // selected, and no earlier way's result can mask a failure.
        for (Way way : AllWays) {
            f->cmdSave->setFocus(Qt::TabFocusReason);
            clearBox(w);
            enter(w);
            bring(way, input);
            QVERIFY2(textOf(w) == expected,
                     qPrintable(QStringLiteral("%1: \"%2\"").arg(QLatin1String(nameOf(way)), textOf(w))));
        }
    }

    // A typing limit counts characters, an emoji once, and never splits one;
    // it holds for every way text comes in, with a key filter or without.
    void typingLimit_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // Built from one UCS-4 code point, the smile is a single character stored as two UTF-16
        // units. That is why the limits below count it once.
        const QString smile = QString::fromUcs4(U"\U0001F600");
        QTest::newRow("free text") << "txtName" << 4 << "abcdef" << "ABCD";
        QTest::newRow("no key filter") << "txtEmail" << 4 << "abcdef" << "abcd";
        QTest::newRow("whole number") << "txtDays" << 3 << "12345" << "123";
        // The point counts toward the limit: five characters of "123.456" leave "123.4".
        QTest::newRow("amount") << "txtAmount" << 5 << "123.456" << "123.4";
        QTest::newRow("list with typed text") << "cmbSearch" << 3 << "wxyz" << "WXY";
        QTest::newRow("emoji counts once") << "txtEmail" << 3 << "a" + smile + "bc" << "a" + smile + "b";
        QTest::newRow("emoji as the last that fits") << "txtName" << 2 << "a" + smile + smile << "A" + smile;
        // With a limit of 2 the emoji would be the third character, so it is dropped whole and
        // neither of its halves is kept.
        QTest::newRow("emoji never split") << "txtEmail" << 2 << "ab" + smile << "ab";
    }

    void typingLimit()
    {
        QFETCH(QString, box);
        QFETCH(int, limit);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QWidget* w = control(box);
        QVERIFY(w);
        // The limit is set on the adapter, not with QLineEdit::setMaxLength, so it applies to the
        // combo's typed text as well.
        Events::of(w)->MaxLength = limit;
        for (Way way : AllWays) {
            f->cmdSave->setFocus(Qt::TabFocusReason);
            clearBox(w);
            enter(w);
            bring(way, input);
            QVERIFY2(textOf(w) == expected,
                     qPrintable(QStringLiteral("%1: \"%2\"").arg(QLatin1String(nameOf(way)), textOf(w))));
            // A full box takes nothing more.
            bring(way, QStringLiteral("9"));
            QVERIFY2(textOf(w) == expected, nameOf(way));
        }
        // Typing over the whole text, selected on entering, still does.
        enter(w);
        type(QStringLiteral("7"));
        QCOMPARE(textOf(w), QStringLiteral("7"));
    }

    // A limit binds typing only: what the program sets is kept whole, and a
    // box holding more than its limit takes no typed character, but
    // Backspace.
    void typingLimitLeavesSetTextWhole()
    {
        // Traced with a limit of 5: "100000" set by the program is kept. After End, "1" is
        // refused. Two Backspaces leave "1000", then "12" gives "10001", because the second digit
        // would make six characters.
        Events::of(f->txtDays)->MaxLength = 5;
        f->txtDays->setText(QStringLiteral("100000"));
        QCOMPARE(f->txtDays->text(), QStringLiteral("100000"));
        enter(f->txtDays);
        QTest::keyClick(win(), Qt::Key_End);
        type(QStringLiteral("1"));
        QCOMPARE(f->txtDays->text(), QStringLiteral("100000"));
        type(QStringLiteral("\b\b"));
        QCOMPARE(f->txtDays->text(), QStringLiteral("1000"));
        type(QStringLiteral("12"));
        QCOMPARE(f->txtDays->text(), QStringLiteral("10001"));
        // CharacterCount counts the emoji between "a" and "b" as one character, giving 3.
        QCOMPARE(CharacterCount(QString::fromUcs4(U"a\U0001F600b")), 3);
    }

    // The filter sees the text as it stands: a point in the selected text
    // refuses another one although the key would replace it.
    void decimalPointInSelectedText()
    {
        // For each way, "." is refused while the selected "1.5" still holds a point, and the
        // selection stays. ".7" then ends as "7": its point is dropped and the 7 replaces the
        // selection.
        for (Way way : AllWays) {
            f->txtAmount->setText(QStringLiteral("1.5"));
            enter(f->txtAmount);
            QCOMPARE(f->txtAmount->selectedText(), QStringLiteral("1.5"));
            bring(way, QStringLiteral("."));
            QCOMPARE(f->txtAmount->text(), QStringLiteral("1.5"));
            QCOMPARE(f->txtAmount->selectedText(), QStringLiteral("1.5"));
            bring(way, QStringLiteral(".7"));
            QVERIFY2(f->txtAmount->text() == QStringLiteral("7"), nameOf(way));
            // Moving to cmdSave makes the next round's enter() re-enter the box and select its
            // text again.
            f->cmdSave->setFocus(Qt::TabFocusReason);
        }
    }

    // Pasted line breaks: at the end dropped, inside a blank for the filter.
    void pastedLineBreaks()
    {
        enter(f->txtName);
        // The trailing newline is dropped. The inner "\r\n" and tab each become one blank, giving
        // "FIRST SECOND THIRD". In the digit box those blanks are then removed by the filter, so
        // "12\n34\n" becomes "1234".
        bring(Way::CtrlV, QStringLiteral("first\r\nsecond\tthird\n"));
        QCOMPARE(f->txtName->text(), QStringLiteral("FIRST SECOND THIRD"));
        enter(f->txtDays);
        bring(Way::CtrlV, QStringLiteral("12\n34\n"));
        QCOMPARE(f->txtDays->text(), QStringLiteral("1234"));
    }

    // X11 pastes its selection with the middle button: through the filter.
    void middleButtonPaste()
    {
        // QSKIP ends the test on platforms without a selection clipboard, such as the offscreen
        // one on most systems.
        if (!QApplication::clipboard()->supportsSelection())
            QSKIP("This platform has no selection to paste");
        QApplication::clipboard()->setText(QStringLiteral("o'k;1"), QClipboard::Selection);
        enter(f->txtName);
        QTest::mouseClick(f->txtName, Qt::MiddleButton);
        QCOMPARE(f->txtName->text(), QStringLiteral("OK1"));
        enter(f->txtEmail);
        QTest::mouseClick(f->txtEmail, Qt::MiddleButton);
        QCOMPARE(f->txtEmail->text(), QStringLiteral("o'k;1"));
    }

    // A changed key code types the new character: "a" arrives as "A", in a
    // text box and in a list with typed text, also from a key carrying two
    // characters (a compose sequence).
    void changedKeyCodes()
    {
        // The filters change the key code, and the box is expected to insert the changed
        // character. A key carrying several characters has each one filtered, so "c'd" adds "CD".
        enter(f->txtName);
        QTest::keyClick(win(), 'a');
        QTest::keyClick(win(), Qt::Key_B, Qt::ShiftModifier);   // Shift+b comes as "b" from the test keyboard
        QCOMPARE(f->txtName->text(), QStringLiteral("AB"));
        QTest::sendKeyEvent(QTest::Click, win(), Qt::Key_unknown, QStringLiteral("c'd"), Qt::NoModifier);
        QCOMPARE(f->txtName->text(), QStringLiteral("ABCD"));

        enter(f->cmbSearch);
        QCOMPARE(QApplication::focusWidget(), f->cmbSearch);
        QTest::keyClick(win(), 'z');
        QTest::keyClick(win(), 'e');
        QCOMPARE(f->cmbSearch->currentText(), QStringLiteral("ZE"));
        // The free-text filter refuses the apostrophe in the combo's typed text as well.
        QTest::keyClick(win(), '\'');
        QCOMPARE(f->cmbSearch->currentText(), QStringLiteral("ZE"));
    }

    // Enter passes the free-text filter, so txtName still emits returnPressed. In txtDays the
    // digit filter turns Enter into 0, so no signal is emitted. Neither box moves the focus on
    // Enter.
    void enterKey()
    {
        QSignalSpy freeText(f->txtName, &QLineEdit::returnPressed);
        QSignalSpy wholeNumber(f->txtDays, &QLineEdit::returnPressed);
        enter(f->txtName);
        type("7\r");
        enter(f->txtDays);
        type("7\r");
        QCOMPARE(freeText.count(), 1);
        QCOMPARE(wholeNumber.count(), 0);
        QCOMPARE(f->txtName->text(), QStringLiteral("7"));
        QCOMPARE(f->txtDays->text(), QStringLiteral("7"));
        QCOMPARE(QApplication::focusWidget(), f->txtDays);   // no Enter to Tab on text boxes
    }

    // ---- Enter to the next field ------------------------------------------

    void enterToTab_data()
    {
        // Each row's next control is the one after from in creation order.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("next");
        QTest::newRow("code mask") << "mskPartyCode" << "mskDate";
        QTest::newRow("date mask") << "mskDate" << "optCash";
        QTest::newRow("combo with typed text") << "cmbSearch" << "cmbDBCR";
        QTest::newRow("list") << "cmbDBCR" << "mskPartyCode";
        QTest::newRow("option button") << "optCash" << "cmdSave";
    }

    void enterToTab()
    {
        QFETCH(QString, from);
        QFETCH(QString, next);
        enter(control(from));
        QTest::keyClick(win(), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), control(next));
        QVERIFY(!IsHighlighted(control(from)));
        // The highlight on arrival is checked only for boxes, not for the option button or the
        // push button.
        if (next != QLatin1String("optCash") && next != QLatin1String("cmdSave"))
            QVERIFY(IsHighlighted(control(next)));
    }

    // The Tab goes to the control that has the focus when it arrives.
    void enterToTabIsQueued()
    {
        // EnterToTab neither cancels the key nor moves the focus at once. The Tab arrives later
        // through the event loop and starts from whatever then has the focus, here txtName, so the
        // focus lands on txtAmount. A key other than Enter sends nothing.
        enter(f->mskDate);
        int key = KeyReturn;
        EnterToTab(key);
        QCOMPARE(key, int(KeyReturn));   // not cancelled
        QCOMPARE(QApplication::focusWidget(), f->mskDate);
        enter(f->txtName);
        QTRY_COMPARE(QApplication::focusWidget(), f->txtAmount);
        key = 'x';
        EnterToTab(key);
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), f->txtAmount);
    }

    // ---- FocusIfShift ---------------------------------------------------

    void focusIfShift_data()
    {
        // Keys and modifiers are stored as plain ints and converted back in focusIfShift.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("moves");
        QTest::newRow("Shift alone") << int(Qt::Key_Shift) << int(Qt::NoModifier) << true;
        QTest::newRow("Shift+D") << int(Qt::Key_D) << int(Qt::ShiftModifier) << true;
        QTest::newRow("Ctrl+Shift") << int(Qt::Key_Shift) << int(Qt::ControlModifier) << false;
        QTest::newRow("Alt+Shift") << int(Qt::Key_Shift) << int(Qt::AltModifier) << false;
        QTest::newRow("Ctrl") << int(Qt::Key_Control) << int(Qt::NoModifier) << false;
        QTest::newRow("D") << int(Qt::Key_D) << int(Qt::NoModifier) << false;
    }

    void focusIfShift()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, moves);
        enter(f->cmbDBCR);
        QTest::keyClick(win(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCoreApplication::processEvents();
        // Both branches are cast to QWidget* so the conditional has one type.
        QWidget* expected = moves ? static_cast<QWidget*>(f->txtAmount) : static_cast<QWidget*>(f->cmbDBCR);
        QCOMPARE(QApplication::focusWidget(), expected);
        if (moves) {
            QVERIFY(IsHighlighted(f->txtAmount));
            QVERIFY(!IsHighlighted(f->cmbDBCR));
        }
    }

    void keyDownShiftState()
    {
        // A click with modifiers first presses the modifier keys. So KeyDown sees Shift with
        // ShiftMask, then Control with both masks, then 'A'. F1 alone arrives with a shift state
        // of 0.
        QList<QPair<int, int>> seen;
        Events::of(f->txtEmail)->KeyDown = [&](int code, int shift) { seen.append({code, shift}); };
        enter(f->txtEmail);
        QTest::keyClick(win(), Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier);
        QTest::keyClick(win(), Qt::Key_F1);
        const QList<QPair<int, int>> expected{{KeyShift, ShiftMask}, {KeyControl, ShiftMask | CtrlMask},
                                               {'A', ShiftMask | CtrlMask}, {KeyF1, 0}};
        QCOMPARE(seen, expected);
    }

    // ---- ClearZeroAmount ------------------------------------------------

    void clearZeroAmount_data()
    {
        // Zero, a lone point and any negative value are cleared. Positive values, however small,
        // and text that is not a number are kept. An empty box stays empty.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("0") << "0" << "";
        QTest::newRow("0.00") << "0.00" << "";
        QTest::newRow("point") << "." << "";
        QTest::newRow("0.01 kept") << "0.01" << "0.01";
        QTest::newRow("tiny positive kept") << "0.00001" << "0.00001";
        QTest::newRow("negative") << "-5" << "";
        QTest::newRow("small negative") << "-0.01" << "";
        QTest::newRow("positive kept") << "12" << "12";
        QTest::newRow("empty stays") << "" << "";
        QTest::newRow("not a number kept") << "abc" << "abc";
    }

    void clearZeroAmount()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        // ClearZeroAmount runs before TextGotFocus, so the selection made on entering covers
        // exactly the text that remains. The final check compares the selection with it.
        Events::of(f->txtAmount)->GotFocus = [this] {
            ClearZeroAmount(f->txtAmount);
            TextGotFocus(f->txtAmount);
        };
        f->txtAmount->setText(before);
        enter(f->txtAmount);
        QCOMPARE(f->txtAmount->text(), after);
        QCOMPARE(f->txtAmount->selectedText(), after);
    }

    // ---- entering and leaving -------------------------------------------

    void highlightAndSelection_data()
    {
        // Each kind of control is entered by Tab and by a mouse click. On entering it needs the
        // teal highlight, white text and all of its text selected. On leaving it returns to a
        // white Base with black text.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::newRow("text box") << "txtName" << "ACME TRAVEL";
        QTest::newRow("amount box") << "txtAmount" << "12.5";
        QTest::newRow("combo with typed text") << "cmbSearch" << "ZENITH";
        QTest::newRow("list") << "cmbDBCR" << "CREDIT";
        QTest::newRow("date mask, empty") << "mskDate" << "";
        QTest::newRow("code mask, partly") << "mskPartyCode" << "12-3";
    }

    void highlightAndSelection()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QWidget* w = control(box);
        if (auto* cb = qobject_cast<QComboBox*>(w))
            cb->setCurrentText(text);
        else if (auto* m = qobject_cast<MaskBox*>(w))
            m->setMaskText(text);
        else
            qobject_cast<QLineEdit*>(w)->setText(text);

        // edit is null only for the non-editable list cmbDBCR. For an editable combo the click and
        // the selection checks use its inner line edit.
        QLineEdit* edit = qobject_cast<QLineEdit*>(w);
        if (auto* cb = qobject_cast<QComboBox*>(w))
            edit = cb->lineEdit();
        // Entered by Tab and by a mouse click.
        for (bool mouse : {false, true}) {
            f->cmdSave->setFocus(Qt::TabFocusReason);
            QVERIFY(!IsHighlighted(w));
            if (mouse)
                QTest::mouseClick(edit ? static_cast<QWidget*>(edit) : w, Qt::LeftButton, {}, QPoint(3, 5));
            else
                w->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            // Only the non-editable list opens its drop-down on a click. It must already count as
            // entered, and activateForm restores the form after the popup is hidden.
            if (auto* cb = qobject_cast<QComboBox*>(w); cb && !edit && mouse) {
                // A click opens the list's drop-down: entered all the same.
                QTRY_VERIFY(cb->view()->isVisible());
                QVERIFY(IsHighlighted(w));
                cb->hidePopup();
                activateForm();
            }
            QCOMPARE(QApplication::focusWidget(), w);
            QVERIFY(IsHighlighted(w));
            QCOMPARE(w->palette().color(QPalette::Base), Teal);
            QCOMPARE(w->palette().color(QPalette::Text), QColor(Qt::white));
            if (edit) {
                QCOMPARE(edit->palette().color(QPalette::Base), Teal);
                const QString all = qobject_cast<MaskBox*>(w) ? static_cast<MaskBox*>(w)->Text() : edit->text();
                // QLineEdit reports selectionStart as -1 when nothing is selected, so an empty
                // text expects -1. An empty date mask still shows its placeholders and so starts
                // at 0.
                QCOMPARE(edit->selectionStart(), all.isEmpty() ? -1 : 0);
                QCOMPARE(edit->selectedText(), all);
            }
            tabAway();
            QVERIFY(!IsHighlighted(w));
            QCOMPARE(w->palette().color(QPalette::Base), QColor(Qt::white));
            QCOMPARE(w->palette().color(QPalette::Text), QColor(Qt::black));
        }
    }

    // The window's first control is entered when the window is shown.
    void firstControlEnteredOnShow()
    {
        // This test relies on init alone, which shows the form and lets it enter txtName.
        QCOMPARE(QApplication::focusWidget(), f->txtName);
        QVERIFY(IsHighlighted(f->txtName));
        QCOMPARE(rt().SkipAmountFormat, QStringLiteral("YES"));
    }

    // Handlers attached while the control has the focus: leaving it runs LostFocus.
    void attachedWhileFocused()
    {
        // The late box has the focus before Events::of attaches anything. LostFocus is still
        // expected to run once when the focus moves away.
        auto* late = new QLineEdit(f.get());
        f->layout()->addWidget(late);
        late->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        int lost = 0;
        Events::of(late)->LostFocus = [&] { ++lost; };
        f->txtName->setFocus(Qt::MouseFocusReason);
        QCOMPARE(lost, 1);
    }

    // A list's drop-down, a context menu and a message box neither leave nor
    // enter the control; a window shown again enters it anew.
    void focusNotLostToPopupsOrWindows()
    {
        // The got and lost counters show that the drop-down, the context menu and the message box
        // cause no leave and no re-entry.
        int got = 0, lost = 0;
        Events* ev = Events::of(f->cmbSearch);
        ev->GotFocus = [&] { ++got; ComboGotFocus(f->cmbSearch); };
        ev->LostFocus = [&] { ++lost; FieldLostFocus(f->cmbSearch); };
        enter(f->cmbSearch);
        QCOMPARE(got, 1);

        f->cmbSearch->showPopup();
        QTRY_VERIFY(f->cmbSearch->view()->isVisible());
        QTRY_COMPARE(QApplication::activePopupWidget(), f->cmbSearch->view()->window());
        f->cmbSearch->hidePopup();
        QTRY_COMPARE(QApplication::focusWidget(), f->cmbSearch);
        QCOMPARE(got, 1);
        QCOMPARE(lost, 0);
        QVERIFY(IsHighlighted(f->cmbSearch));

        // cmbSearch shows its first item, "ACME". end(false) moves the cursor to the end without
        // selecting, so the pasted "x" is appended instead of replacing the selection.
        QApplication::clipboard()->setText(QStringLiteral("x"));
        f->cmbSearch->lineEdit()->end(false);
        contextMenuPaste();
        QCOMPARE(f->cmbSearch->currentText(), QStringLiteral("ACMEX"));
        QCOMPARE(got, 1);
        QCOMPARE(lost, 0);

        {
            QMessageBox box(QMessageBox::Critical, QStringLiteral("Korvant"), QStringLiteral("A message"));
            box.show();
            box.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&box));
            box.close();
        }
        activateForm();
        QCOMPARE(QApplication::focusWidget(), f->cmbSearch);
        QCOMPARE(got, 1);
        QCOMPARE(lost, 0);

        tabAway();
        QCOMPARE(got, 1);
        QCOMPARE(lost, 1);
        QVERIFY(!IsHighlighted(f->cmbSearch));

        // Hiding and showing the form enters the focused combo again without leaving it, so got
        // goes from 2 to 3 while lost stays 1.
        enter(f->cmbSearch);
        QCOMPARE(got, 2);
        f->hide();
        f->show();
        activateForm();
        QCOMPARE(QApplication::focusWidget(), f->cmbSearch);
        QCOMPARE(got, 3);
        QCOMPARE(lost, 1);
    }

    // A LostFocus that shows a message and puts the focus back: the box it
    // went to is neither entered nor left.
    void lostFocusSendsFocusBack()
    {
        // txtDays, where Tab sends the focus, is expected to see neither GotFocus nor LostFocus,
        // because the amount box's LostFocus takes the focus back first.
        int daysGot = 0, daysLost = 0;
        Events* days = Events::of(f->txtDays);
        days->GotFocus = [&] { ++daysGot; };
        days->LostFocus = [&] { ++daysLost; };
        Events::of(f->txtAmount)->LostFocus = [this] {
            TextLostFocus(f->txtAmount);
            // The message box is shown and closed at once. It only takes the activation away from
            // the form, as a real error message would.
            QMessageBox box(QMessageBox::Critical, QStringLiteral("Korvant"), QStringLiteral("Wrong"));
            box.show();
            box.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&box));
            box.close();
            f->txtAmount->setFocus();
        };
        enter(f->txtAmount);
        // A typed key makes txtAmount's TextLostFocus do its rounding before the message appears.
        type("1");
        tabAway();
        activateForm();
        QCOMPARE(QApplication::focusWidget(), f->txtAmount);
        QCOMPARE(daysGot, 0);
        QCOMPARE(daysLost, 0);
        QVERIFY(IsHighlighted(f->txtAmount));
    }

    // Check runs before Click on a click, Enter and Space; false stops Click.
    void buttonCheckAndClick_data()
    {
        // Three ways to press the button, each once with Check allowing and once refusing.
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("allowed");
        for (const char* how : {"mouse", "Enter", "Space"}) {
            QTest::addRow("%s, allowed", how) << how << true;
            QTest::addRow("%s, refused", how) << how << false;
        }
    }

    void buttonCheckAndClick()
    {
        QFETCH(QString, how);
        QFETCH(bool, allowed);
        f->saveAllowed = allowed;
        if (how == QLatin1String("mouse")) {
            QTest::mouseClick(f->cmdSave, Qt::LeftButton);
        } else {
            f->cmdSave->setFocus(Qt::TabFocusReason);
            // The test expects Enter on the focused button to run Check and Click exactly as Space
            // does.
            QTest::keyClick(win(), how == QLatin1String("Enter") ? Qt::Key_Return : Qt::Key_Space);
        }
        QCoreApplication::processEvents();
        QCOMPARE(f->saveChecks, 1);
        QCOMPARE(f->saveClicks, allowed ? 1 : 0);
    }

    // A handler that lets an exception out (a DbError once the connection
    // has dropped, or any other): the adapter shows its message, and the
    // program, the window and the values in it go on.
    void exceptionsStopAtTheAdapter_data()
    {
        // One row for each handler the adapter calls, plus one where Click throws a std::exception
        // instead of a DbError.
        QTest::addColumn<QString>("event");
        for (const char* e : {"Click", "Check", "Change", "KeyPress", "KeyDown", "GotFocus", "LostFocus",
                              "std::exception"})
            QTest::newRow(e) << e;
    }

    void exceptionsStopAtTheAdapter()
    {
        QFETCH(QString, event);
        const QString message = QStringLiteral("server closed the connection unexpectedly");
        // Both exception types carry the same message, so every row can expect the same single
        // critical message.
        const auto fail = [event, message] {
            if (event == QLatin1String("std::exception"))
                throw std::runtime_error(message.toStdString());
            throw DbError(message);
        };
        ScriptedSeams seams;
        f->txtName->setText(QStringLiteral("KEPT"));
        Events* name = Events::of(f->txtName);
        Events* save = Events::of(f->cmdSave);
        if (event == QLatin1String("Click") || event == QLatin1String("std::exception")) {
            save->Click = fail;
            QTest::mouseClick(f->cmdSave, Qt::LeftButton);
        } else if (event == QLatin1String("Check")) {
            // The return value is never reached. It only gives the lambda the bool result Check
            // needs.
            save->Check = [fail]() -> bool {
                fail();
                return true;
            };
            f->cmdSave->setFocus(Qt::TabFocusReason);
            QTest::keyClick(win(), Qt::Key_Return);
            QCOMPARE(f->saveClicks, 0);   // a check that throws stops the click
        } else if (event == QLatin1String("Change")) {
            name->Change = fail;
            enter(f->txtName);
            QTest::keyClick(win(), Qt::Key_End);
            type(QStringLiteral("x"));
            QCOMPARE(f->txtName->text(), QStringLiteral("KEPTX"));
        } else if (event == QLatin1String("KeyPress")) {
            name->KeyPress = [fail](int&) { fail(); };
            enter(f->txtName);
            QTest::keyClick(win(), Qt::Key_End);
            type(QStringLiteral("x"));
            // A KeyPress handler that throws refuses the key, so "x" is not added.
            QCOMPARE(f->txtName->text(), QStringLiteral("KEPT"));   // the key is refused
        } else if (event == QLatin1String("KeyDown")) {
            enter(f->txtName);
            QTest::keyClick(win(), Qt::Key_End);
            // KeyDown is attached only after End, so the single expected message comes from the
            // 'x' key and not from End.
            name->KeyDown = [fail](int, int) { fail(); };
            type(QStringLiteral("x"));
        } else if (event == QLatin1String("GotFocus")) {
            // txtName already has the focus from init, so enter moves away and back, running the
            // throwing GotFocus exactly once.
            name->GotFocus = fail;
            enter(f->txtName);
            QCOMPARE(QApplication::focusWidget(), f->txtName);
        } else {
            enter(f->txtName);
            // LostFocus is attached after enter, whose detour through cmdSave would otherwise
            // already have run it and thrown.
            name->LostFocus = fail;
            tabAway();
            QCOMPARE(QApplication::focusWidget(), f->txtAmount);
        }
        // Exactly one message is expected, with the handler's own text, whichever event threw.
        QCOMPARE(seams.texts(), QStringList{message});
        QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
        QVERIFY(f->isVisible());
        QVERIFY(f->txtName->text().startsWith(QStringLiteral("KEPT")));
        // The window goes on: the next event runs its handler as before.
        save->Click = [this] { ++f->saveClicks; };
        // An empty Check is expected to allow the click. After it, saveClicks counts only this
        // click, since the earlier rows never reached Click.
        save->Check = {};
        QTest::mouseClick(f->cmdSave, Qt::LeftButton);
        QCOMPARE(f->saveClicks, 1);
    }

    void changeAndClick()
    {
        // Change runs for each typed key and also for text the program sets. That is why "ab"
        // gives 2 changes and setText raises the count to 3.
        int nameChanges = 0, listChanges = 0, listClicks = 0, optionClicks = 0;
        Events::of(f->txtName)->Change = [&] { ++nameChanges; };
        Events::of(f->cmbDBCR)->Change = [&] { ++listChanges; };
        Events::of(f->cmbDBCR)->Click = [&] { ++listClicks; };
        Events::of(f->optCash)->Click = [&] { ++optionClicks; };
        // In a group, as the windows' options are: a click never unchooses one.
        QButtonGroup options;
        options.addButton(f->optCash);
        enter(f->txtName);
        type("ab");
        QCOMPARE(nameChanges, 2);
        f->txtName->setText(QStringLiteral("SET"));
        QCOMPARE(nameChanges, 3);
        enter(f->cmbDBCR);
        // Down on the list moves from DEBIT to CREDIT, and the test expects one Change and one
        // Click for it.
        QTest::keyClick(win(), Qt::Key_Down);
        QCOMPARE(f->cmbDBCR->currentText(), QStringLiteral("CREDIT"));
        QCOMPARE(listChanges, 1);
        QCOMPARE(listClicks, 1);
        enter(f->optCash);
        QTest::keyClick(win(), Qt::Key_Space);
        QVERIFY(f->optCash->isChecked());
        QCOMPARE(optionClicks, 1);
        // The option already chosen: every click runs Click, once.
        QTest::keyClick(win(), Qt::Key_Space);
        QCOMPARE(optionClicks, 2);
        // On its circle: the option stretches across the form, its caption does not.
        QTest::mouseClick(f->optCash, Qt::LeftButton, {}, QPoint(6, f->optCash->height() / 2));
        QVERIFY(f->optCash->isChecked());
        QCOMPARE(optionClicks, 3);
    }

    // ---- the mask box -----------------------------------------------------

    void maskBox()
    {
        MaskBox* date = f->mskDate;
        MaskBox* code = f->mskPartyCode;
        QCOMPARE(date->Text(), QStringLiteral("__/__/____"));
        QCOMPARE(code->Text(), QStringLiteral("__-__-___"));
        QCOMPARE(date->emptyText(), date->Text());
        QVERIFY(!date->isComplete());

        enter(date);
        QCOMPARE(date->selectedText(), QStringLiteral("__/__/____"));
        type("12");
        QCOMPARE(date->Text(), QStringLiteral("12/__/____"));
        type("052024");
        QCOMPARE(date->Text(), QStringLiteral("12/05/2024"));
        QVERIFY(date->isComplete());
        // Backspace puts the placeholder back in place of the last digit, so the text still shows
        // all mask separators.
        type("\b");
        QCOMPARE(date->Text(), QStringLiteral("12/05/202_"));

        // Entered again: all selected, the first digit starts afresh.
        enter(date);
        QCOMPARE(date->selectedText(), QStringLiteral("12/05/202_"));
        // All of the text is selected on entering, so the first digit restarts the mask from its
        // first position.
        type("3");
        QCOMPARE(date->Text(), QStringLiteral("3_/__/____"));

        // Only ASCII digits, whatever brings them.
        enter(date);
        // The two middle characters count as digits in Unicode but are not ASCII, so only "12"
        // lands in the mask.
        bring(Way::CtrlV, QStringLiteral("1\u0663\u00B22"));
        QCOMPARE(date->Text(), QStringLiteral("12/__/____"));
        date->setMaskText(QStringLiteral("\u0661\u0662/01/2024"));
        QVERIFY(!date->Text().contains(QChar(0x661)));

        // setMaskText takes partial, empty and full texts as they stand. clearMask brings back the
        // placeholders, and isComplete holds only once every position is filled.
        code->setMaskText(QStringLiteral("12-3_-___"));
        QCOMPARE(code->Text(), QStringLiteral("12-3_-___"));
        code->setMaskText(QStringLiteral("__-__-___"));
        QCOMPARE(code->Text(), QStringLiteral("__-__-___"));
        code->setMaskText(QStringLiteral("19-10-001"));
        QCOMPARE(code->Text(), QStringLiteral("19-10-001"));
        QVERIFY(code->isComplete());
        code->clearMask();
        QCOMPARE(code->Text(), QStringLiteral("__-__-___"));
    }

    // ---- the routines on their own ----------------------------------------

    void keyRoutines_data()
    {
        // Each routine takes the key by reference and returns its verdict in it. 0 means the key
        // is refused, and any other value is the key to insert.
        QTest::addColumn<QString>("routine");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        // Row names combine the routine with the key's number, which keeps them unique across the
        // loop.
        const auto row = [](const char* routine, int key, int result) {
            QTest::addRow("%s %d", routine, key) << routine << key << result;
        };
        for (const char* r : {"Digits", "MaskDigits"}) {
            row(r, KeyBack, KeyBack);
            row(r, '0', '0');
            row(r, '9', '9');
            row(r, KeyReturn, 0);
            row(r, '.', 0);
            row(r, 'a', 0);
        }
        row("Text", 'a', 'A');
        row("Text", 'z', 'Z');
        row("Text", 'Q', 'Q');
        row("Text", '[', '[');
        row("Text", '`', '`');
        row("Text", KeyReturn, KeyReturn);
        row("Text", KeyBack, KeyBack);
        row("Text", ' ', ' ');
        row("Text", '5', '5');
        row("Text", '"', 0);
        row("Text", '\'', 0);
        row("Text", ':', 0);
        row("Text", ';', 0);
        row("Text", '{', '{');
        row("UserName", KeyBack, KeyBack);
        row("UserName", 'a', 'A');
        row("UserName", 'Z', 'Z');
        row("UserName", '_', '_');
        row("UserName", '\\', '\\');
        row("UserName", '@', 0);
        row("UserName", '{', 0);
        row("UserName", ' ', 0);
        row("UserName", KeyReturn, 0);
        row("UserName", '1', 0);
    }

    void keyRoutines()
    {
        QFETCH(QString, routine);
        QFETCH(int, key);
        QFETCH(int, result);
        // Presetting the flag to NO makes the free-text filter's switch to YES visible, and shows
        // that the other three routines leave it alone.
        rt().SkipAmountFormat = QStringLiteral("NO");
        if (routine == QLatin1String("Digits"))
            DigitsKeyPress(key);
        else if (routine == QLatin1String("MaskDigits"))
            MaskDigitsKeyPress(key);
        else if (routine == QLatin1String("Text"))
            TextKeyPress(key);
        else
            UserNameKeyPress(key);
        QCOMPARE(key, result);
        // Only the free-text filter touches the flag.
        QCOMPARE(rt().SkipAmountFormat, routine == QLatin1String("Text") ? QStringLiteral("YES") : QStringLiteral("NO"));
    }

    // NormaliseAmount is called with 0 and 2 decimals. -2.5 goes to the even -2, and 0.1251, being
    // above half, goes up to 0.13. 1.005 ends as "1" once trailing zeros are cut. Non-numbers and
    // two points are kept, empty text gives "0", and the inexact "Yes" turns only a lone point
    // into "0".
    void normaliseAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("result");
        QTest::newRow("YES 2.5") << "2.5" << "YES" << "2";
        QTest::newRow("YES 3.5") << "3.5" << "YES" << "4";
        QTest::newRow("YES -2.5") << "-2.5" << "YES" << "-2";
        QTest::newRow("NO 0.125") << "0.125" << "NO" << "0.12";
        QTest::newRow("NO 0.1251 above half") << "0.1251" << "NO" << "0.13";
        QTest::newRow("NO 1.005") << "1.005" << "NO" << "1";
        QTest::newRow("NO 5.") << "5." << "NO" << "5";
        QTest::newRow("NO blanks around") << " 4.20 " << "NO" << "4.2";
        QTest::newRow("NO not a number kept") << "12abc" << "NO" << "12abc";
        QTest::newRow("NO two points kept") << "1.2.3" << "NO" << "1.2.3";
        QTest::newRow("NO empty") << "" << "NO" << "0";
        QTest::newRow("other .") << "." << "Yes" << "0";
        QTest::newRow("other 1.239") << "1.239" << "Yes" << "1.239";
    }

    void normaliseAmount()
    {
        QFETCH(QString, text);
        QFETCH(QString, setting);
        QFETCH(QString, result);
        QCOMPARE(NormaliseAmount(text, setting, 0, 2), result);
    }
};

// QTEST_MAIN creates a full QApplication, which the tests need for real widgets, focus, popups and
// the clipboard.
QTEST_MAIN(TestFields)
#include "tst_fields.moc"
