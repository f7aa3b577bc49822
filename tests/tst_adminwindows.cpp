// The user, user-rights and About windows as the menu items open them: the
// presets of CREATE NEW USER, CHANGE PASSWORD and UPDATE USER on one window
// whose two panels share a place, the boxes' key filters, cancel keeping the
// values and the close image dropping them; one rights box per menu item,
// each named and captioned as its item and readable whole; the About box
// from F1 and from the HELP / ABOUT label, modal, closed by its OK picture.

#include "admin/MenuItems.h"
#include "admin/UserAccounts.h"
#include "admin/frmAboutDalmorix.h"
#include "admin/frmUser.h"
#include "admin/frmUserRights.h"
#include "app/Program.h"
#include "app/frmMDIKorvant.h"
#include "core/forms/Events.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "support/GuiSupport.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace {

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

bool samePlace(QWidget* a, QWidget* b)
{
    return a->geometry() == b->geometry();
}

// The caption of a main-window item as a rights box shows it: without the
// access-key marker and trailing blanks.
QString itemCaption(frmMDIKorvant* w, const QString& name)
{
    return w->item(name)->text().remove(u'&').trimmed();
}

} // namespace

class TstAdminWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data()
    {
        // The windows read nothing engine-specific: one engine will do.
        QTest::addColumn<Engine>("engine");
        QTest::newRow("sqlite") << Engine::SQLite;
    }
    void initTestCase() { EndProgramHook() = [](int) {}; }
    void init()
    {
        rt().reset();
        ResetProgramEnding();
    }
    void cleanup()
    {
        if (frmUserRights::exists())
            frmUserRights::instance()->Unload();
        if (frmUser::exists())
            frmUser::instance()->Unload();
        frmAboutDalmorix::unload();
        frmMDIKorvant::unload();
        flushDeletes();
    }

    void userWindowPresets_data();
    void userWindowPresets();
    void buttonPairsApartAndInPlace();
    void userWindowBoxesAndLife();
    void menusAndRightsShowTheOneItemList();
    void aboutBox_data();
    void aboutBox();

private:
    frmMDIKorvant* openMain(const QString& type);
};

frmMDIKorvant* TstAdminWindows::openMain(const QString& type)
{
    rt().CurrentUserName = QStringLiteral("ADMIN");
    rt().CurrentUserType = type;
    frmMDIKorvant* w = frmMDIKorvant::instance();
    w->show();
    return w;
}

void TstAdminWindows::userWindowPresets_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("userType");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("newUserPanel");
    QTest::addColumn<bool>("saveShown");      // cmdNewUser, else cmdUpdateUser
    QTest::addColumn<bool>("passwordOn");     // lblPassword / txtPassword
    QTest::addColumn<bool>("oldPasswordOn");  // lblOldPassword / txtOldPassword

    const QString admin = UserAccounts::Administrator;
    const QString common = UserAccounts::CommonUser;
    QTest::newRow("new user") << "mnuUNewUser" << admin << "NEW USER" << true << true << true << true;
    QTest::newRow("change password, administrator")
        << "mnuUChangePassword" << admin << "CHANGE PASSWORD" << false << true << true << false;
    QTest::newRow("change password, common user")
        << "mnuUChangePassword" << common << "CHANGE PASSWORD" << false << true << true << true;
    QTest::newRow("update user") << "" << admin << "UPDATE USER" << true << false << false << true;
}

void TstAdminWindows::userWindowPresets()
{
    QFETCH(QString, item);
    QFETCH(QString, userType);
    QFETCH(QString, caption);
    QFETCH(bool, newUserPanel);
    QFETCH(bool, saveShown);
    QFETCH(bool, passwordOn);
    QFETCH(bool, oldPasswordOn);
    KORVANT_OPEN_SHARED(tmp);
    frmMDIKorvant* main = openMain(userType);

    // The window as another preset left it: the presets set what they name.
    frmUser::PresetUpdateUser();
    frmUser* w = frmUser::instance();
    if (item.isEmpty())
        frmUser::PresetUpdateUser();
    else
        main->runItem(item);
    QVERIFY(QTest::qWaitForWindowActive(w));

    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->FrameNewUser->isVisible(), newUserPanel);
    QCOMPARE(w->FrameChangePassword->isVisible(), !newUserPanel);
    if (newUserPanel) {
        QCOMPARE(w->lblNewUser->text(), caption);
        QCOMPARE(w->cmdNewUser->isVisible(), saveShown);
        QCOMPARE(w->cmdUpdateUser->isVisible(), !saveShown);
        QCOMPARE(w->lblPassword->isEnabled(), passwordOn);
        QCOMPARE(w->txtPassword->isEnabled(), passwordOn);
    } else {
        QCOMPARE(w->lblOldPassword->isEnabled(), oldPasswordOn);
        QCOMPARE(w->txtOldPassword->isEnabled(), oldPasswordOn);
    }
    if (item.isEmpty())
        QCOMPARE(TestSupport::focusName(), QStringLiteral("txtNewUser"));

    // The two panels stand at one place; SAVE and UPDATE share theirs.
    QVERIFY(samePlace(w->FrameNewUser, w->FrameChangePassword));
    QVERIFY(samePlace(w->cmdNewUser, w->cmdUpdateUser));
    QCOMPARE(w->ShortCaption, QStringLiteral("USER ACCOUNTS"));
}

// Each pair of buttons sits in the middle of its frame, 120 twips (8 pixels)
// apart as in the other task windows, never as one joined block; and the
// buttons keep their place whichever panel or mode shows, and after the
// window was minimised and restored.
void TstAdminWindows::buttonPairsApartAndInPlace()
{
    KORVANT_OPEN_SHARED(tmp);
    frmMDIKorvant* main = openMain(UserAccounts::Administrator);
    const auto checkPair = [](QWidget* frame, QPushButton* first, QPushButton* second) {
        QVERIFY(frame->rect().contains(first->geometry()));
        QVERIFY(frame->rect().contains(second->geometry()));
        QCOMPARE(first->y(), second->y());
        QCOMPARE(second->x() - (first->x() + first->width()), 8);
        QVERIFY(qAbs(first->x() - (frame->width() - second->x() - second->width())) <= 1);
    };
    const auto places = [main](std::initializer_list<QWidget*> widgets) {
        QList<QRect> out;
        for (QWidget* b : widgets)
            out << QRect(b->mapTo(main, QPoint(0, 0)), b->size());
        return out;
    };

    OpenNewUser();
    frmUser* w = frmUser::instance();
    QVERIFY(QTest::qWaitForWindowActive(w));
    const auto userButtons = [&] {
        return places({w->cmdNewUser, w->cmdUpdateUser, w->cmdCancel1, w->cmdChangePassword, w->cmdCancel});
    };
    const QList<QRect> first = userButtons();
    const std::function<void()> steps[] = {
        [] { frmUser::PresetUpdateUser(); },
        [] { OpenChangePassword(); },
        [w] {
            w->imgMinimize_Click();
            w->subWindow()->showNormal();
            w->WasMinimized = false;   // the flag outlives the window: the later tests start without it
        },
        [] { OpenNewUser(); },
    };
    for (const auto& step : steps) {
        step();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(userButtons(), first);
        checkPair(w->frButton, w->cmdNewUser, w->cmdCancel1);
        checkPair(w->frButton, w->cmdUpdateUser, w->cmdCancel1);
        checkPair(w->frButton1, w->cmdChangePassword, w->cmdCancel);
        if (QTest::currentTestFailed())
            return;
    }

    OpenUserRights(QStringLiteral("ADMIN"));
    frmUserRights* r = frmUserRights::instance();
    QVERIFY(QTest::qWaitForWindowActive(r));
    checkPair(r->frButton, r->cmdUpdateUser, r->cmdCancel);
    if (QTest::currentTestFailed())
        return;
    const QList<QRect> rights = places({r->cmdUpdateUser, r->cmdCancel});
    r->imgMinimize_Click();
    r->subWindow()->showNormal();
    r->WasMinimized = false;
    OpenUserRights(QStringLiteral("ADMIN"));
    QVERIFY(QTest::qWaitForWindowActive(r));
    QCOMPARE(places({r->cmdUpdateUser, r->cmdCancel}), rights);
}

void TstAdminWindows::userWindowBoxesAndLife()
{
    KORVANT_OPEN_SHARED(tmp);
    openMain(UserAccounts::Administrator);
    OpenNewUser();
    frmUser* w = frmUser::instance();
    QVERIFY(QTest::qWaitForWindowActive(w));

    // The name boxes: letters only, upper-cased; a blank refused; Enter
    // stays in the box; at most 15 characters.
    w->txtNewUser->setFocus();
    QTest::keyClicks(w->txtNewUser, QStringLiteral("ab c1-d"));
    QCOMPARE(w->txtNewUser->text(), QStringLiteral("ABCD"));
    QTest::keyClick(w->txtNewUser, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(TestSupport::focusName(), QStringLiteral("txtNewUser"));
    w->txtNewUser->end(false);
    Events::of(w->txtNewUser)->typeText(QStringLiteral("EFGHIJKLMNOPQRSTU"));
    QCOMPARE(w->txtNewUser->text(), QStringLiteral("ABCDEFGHIJKLMNO"));
    // A password box takes every character as typed and masks each with "*".
    w->txtPassword->setFocus();
    QTest::keyClicks(w->txtPassword, QStringLiteral(" a'B;\"1.5 "));
    QCOMPARE(w->txtPassword->text(), QStringLiteral(" a'B;\"1.5 "));
    QCOMPARE(w->txtPassword->displayText(), QString(10, u'*'));
    w->optCommonUser->setFocus();
    QCOMPARE(w->txtPassword->text(), QStringLiteral(" a'B;\"1.5 "));
    // Enter on COMMON USER goes to ADMINISTRATOR.
    QTest::keyClick(w->optCommonUser, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(TestSupport::focusName(), QStringLiteral("optAdministrator"));

    // Cancel hides the window with its values; the next item shows them again.
    w->optAdministrator->setChecked(true);
    QVERIFY(Events::of(w->cmdCancel1)->activate());
    QVERIFY(!w->isVisible());
    OpenNewUser();
    QCOMPARE(frmUser::instance(), w);
    QCOMPARE(w->txtNewUser->text(), QStringLiteral("ABCDEFGHIJKLMNO"));
    QVERIFY(w->optAdministrator->isChecked());

    // The close image unloads it: empty boxes and COMMON USER next time.
    w->imgCancel_Click();
    flushDeletes();
    QVERIFY(!frmUser::exists());
    OpenNewUser();
    w = frmUser::instance();
    QVERIFY(w->txtNewUser->text().isEmpty());
    QVERIFY(w->txtPassword->text().isEmpty());
    QVERIFY(w->optCommonUser->isChecked());
}

void TstAdminWindows::menusAndRightsShowTheOneItemList()
{
    KORVANT_OPEN_SHARED(tmp);
    frmMDIKorvant* main = openMain(UserAccounts::Administrator);
    OpenUserRights(QStringLiteral("ADMIN"));
    frmUserRights* r = frmUserRights::instance();
    QVERIFY(QTest::qWaitForWindowActive(r));
    QCOMPARE(r->windowTitle(), QStringLiteral("USER RIGHTS"));
    QCOMPARE(r->lblClosingDate->text(), QStringLiteral("UPDATE USER RIGHTS"));

    // The menus show every item of the list in its order, each under the
    // title before it, with the list's caption.
    QStringList inMenu;
    QStringList titles;   // the open title at each depth
    for (const MenuItems::Item& i : MenuItems::All()) {
        if (!i.inMenu())
            continue;
        const QString name = i.itemName();
        inMenu << name;
        QAction* a = main->item(name);
        QVERIFY2(a, qPrintable(name));
        if (!i.isSeparator())
            QCOMPARE(a->text(), QString::fromLatin1(i.caption));
        titles.resize(i.depth);
        QCOMPARE(main->parentOf(name), i.depth > 0 ? titles.value(i.depth - 1) : QString());
        titles << name;
    }
    QCOMPARE(main->itemNames(), inMenu);

    // The rights window shows a box for every item of the list that has one,
    // in the list's control order. Captions of their own, and the two names
    // that stand for no item.
    const QHash<QString, QString> ownCaptions{{"mnuSearch", "SEARCH COMMAND"},
                                              {"mnuPPartyPositionUpTo", "PARTY POSITION UPTO"},
                                              {"mnuPMultipleVoucher", "CASH BOOK B/W TWO DATES"},
                                              {"mnuDebitList", "DEBIT LIST"},
                                              {"mnuCreditList", "CREDIT LIST"}};
    const QHash<QString, QString> noItem{{"mnuDailyTransactionList", "DAILY TRANSACTION LIST"},
                                         {"mnuPDailyJournalVoucher", "DAILY JOURNAL VOUCHER"}};
    QCOMPARE(r->boxes.size(), 80);
    QStringList listed;
    for (const MenuItems::Item& i : MenuItems::Boxes())
        listed << i.itemName();
    QStringList shown;
    QSet<QString> names;
    for (QCheckBox* c : r->boxes) {
        const QString name = c->objectName();
        shown << name;
        QVERIFY2(!names.contains(name), qPrintable(name));
        names.insert(name);
        if (noItem.contains(name)) {
            QVERIFY2(!main->item(name), qPrintable(name));
            QCOMPARE(c->text(), noItem.value(name));
            continue;
        }
        QVERIFY2(main->item(name), qPrintable(name));
        QCOMPARE(c->text(), ownCaptions.value(name, itemCaption(main, name)));
    }
    QCOMPARE(shown, listed);
    // Every item of the menu but the alerts', the search command's, the About
    // item's and the separators has its box.
    for (const QString& name : main->itemNames()) {
        const QString parent = main->parentOf(name);
        if (parent == QLatin1String("mnuAlert") || parent == QLatin1String("mnuSearch")
            || name == QLatin1String("mnuADalmorix") || main->item(name)->isSeparator())
            continue;
        QVERIFY2(names.contains(name), qPrintable(name));
    }

    // Each tab shows its boxes whole, inside their frame, none over another.
    QCOMPARE(r->tabMenu->count(), 4);
    QStringList tabs;
    for (int t = 0; t < r->tabMenu->count(); ++t) {
        tabs << r->tabMenu->tabText(t);
        r->tabMenu->setCurrentIndex(t);
        QCoreApplication::processEvents();
        QList<QRect> taken;
        for (QCheckBox* c : r->boxes) {
            if (!c->isVisible())
                continue;
            QWidget* frame = c->parentWidget();
            QVERIFY2(frame->rect().contains(c->geometry()), qPrintable(c->objectName()));
            QVERIFY2(c->sizeHint().width() <= c->width(),
                     qPrintable(QStringLiteral("%1 needs %2, has %3")
                                    .arg(c->objectName())
                                    .arg(c->sizeHint().width())
                                    .arg(c->width())));
            const QRect onTab(c->mapTo(r, QPoint(0, 0)), c->size());
            for (const QRect& other : taken)
                QVERIFY2(!other.intersects(onTab), qPrintable(c->objectName()));
            taken << onTab;
            QVERIFY(r->rect().contains(onTab));
        }
        QVERIFY(!taken.isEmpty());
    }
    QCOMPARE(tabs, (QStringList{"ACCOUNTS", "LEDGER ENTRIES", "STOCK", "UTILITIES"}));

    // CANCEL unloads without writing.
    r->box(QStringLiteral("mnuAccount"))->setChecked(false);
    QVERIFY(Events::of(r->cmdCancel)->activate());
    flushDeletes();
    QVERIFY(!frmUserRights::exists());
    QVERIFY(!UserAccounts::RightsOf(QStringLiteral("ADMIN")));
}

void TstAdminWindows::aboutBox_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("F1") << "F1";
    QTest::newRow("HELP / ABOUT label, common user") << "label";
}

void TstAdminWindows::aboutBox()
{
    QFETCH(QString, how);
    KORVANT_OPEN_SHARED(tmp);
    frmMDIKorvant* main =
        openMain(how == QLatin1String("label") ? UserAccounts::CommonUser : UserAccounts::Administrator);
    if (how == QLatin1String("label"))
        ApplyUserRights();
    QVERIFY(QTest::qWaitForWindowActive(main));
    if (how == QLatin1String("F1"))
        QTest::keyClick(main, Qt::Key_F1);
    else
        QTest::mouseClick(main->lblHelp, Qt::LeftButton);
    QTRY_VERIFY(frmAboutDalmorix::exists());
    frmAboutDalmorix* a = frmAboutDalmorix::instance();
    QVERIFY(QTest::qWaitForWindowActive(a));
    QCOMPARE(a->windowTitle(), QStringLiteral("Dalmorix"));
    QCOMPARE(a->windowModality(), Qt::ApplicationModal);
    QCOMPARE(a->size(), QSize(796, 424));
    QCOMPARE(a->cmdOk->size(), QSize(32, 32));
    QVERIFY(a->rect().contains(a->cmdOk->geometry()));
    QCOMPARE(QApplication::activeModalWidget(), a);

    QTest::mouseClick(a->cmdOk, Qt::LeftButton);
    flushDeletes();
    QVERIFY(!frmAboutDalmorix::exists());
}

QTEST_MAIN(TstAdminWindows)
#include "tst_adminwindows.moc"
