// The main window: the menu tree, the rights list disabling exactly the
// listed items and the labels of items out of reach, the common-user label
// lock, the load of the configuration and closing date, the version gate,
// the window's size and place on several screens, the closing question, and
// a task window opening in its MDI area with its images clear of its
// frames, the safety net of the item runner, and ADD A/C of the voucher
// window under the rights of CREATE ACCOUNT.

#include "accounts/frmPartyInfo.h"
#include "admin/frmAboutDalmorix.h"
#include "app/Program.h"
#include "app/frmMDIKorvant.h"
#include "core/data/Clock.h"
#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/forms/Chrome.h"
#include "core/forms/Display.h"
#include "core/forms/Events.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/forms/TaskWindow.h"
#include "support/TestSupport.h"
#include "vouchers/frmJournalVoucher.h"

#include <QAction>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

class RecordingDisplay : public DisplaySeam {
public:
    explicit RecordingDisplay(QSize s) : size(s) {}
    QSize screenSize() override { return size; }
    void setDisplaySize(float w, float h) override { asked.append(QSize(int(w), int(h))); }
    QSize size;
    QList<QSize> asked;
};

class frmProbe : public TaskWindowOf<frmProbe> {
    Q_OBJECT
    friend TaskWindowOf<frmProbe>;
    frmProbe() { ShortCaption = QStringLiteral("PROBE"); }
};

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

const QStringList AllLabels{
    "lblAccount", "lblCashRecd", "lblCashPaid", "lblCashBook", "lblDebitList", "lblCreditList",
    "lblLedger", "lblOtherServices", "lblModifyOtherServices", "lblOTRegister", "lblHotel",
    "lblHotelReport", "lblTransport", "lblTransportReport", "lblHelp"};

QStringList enabledLabels(frmMDIKorvant* w)
{
    QStringList out;
    for (const auto& [label, item] : w->shortcutLabels()) {
        if (label->isEnabled())
            out << label->objectName();
    }
    return out;
}

// What is wrong with where a task window draws its close and minimise
// images, or nothing: each lies wholly outside every framed box or wholly
// within it, never on a frame's line, and the window's own pair (the vehicle
// register keeps its pair on its title frame) stands clear of every frame, at
// the window's top right above its content.
QString chromeFaultOf(TaskWindow* t)
{
    QList<QFrame*> framed;
    for (QFrame* f : t->findChildren<QFrame*>()) {
        if (f->metaObject() == &QFrame::staticMetaObject && f->isVisibleTo(t)
            && f->styleSheet().contains(QLatin1String("border")))
            framed << f;
    }
    for (QWidget* image : {static_cast<QWidget*>(t->imgMinimize), static_cast<QWidget*>(t->imgCancel)}) {
        const QRect r(image->mapTo(t, QPoint(0, 0)), image->size());
        if (!image->isVisibleTo(t))
            return image->objectName() + QStringLiteral(" is hidden");
        for (QFrame* f : framed) {
            const QRect box(f->mapTo(t, QPoint(0, 0)), f->size());
            const bool outside = !box.intersects(r);
            if (image->parentWidget() == t ? !outside : !outside && !box.adjusted(2, 2, -2, -2).contains(r))
                return QStringLiteral("%1 at %2,%3 is on %4").arg(image->objectName()).arg(r.x()).arg(r.y())
                    .arg(f->objectName());
        }
    }
    return {};
}

QString pathOf(frmMDIKorvant* w, const QString& name)
{
    QStringList path;
    for (QString n = name; !n.isEmpty(); n = w->parentOf(n))
        path.prepend(w->item(n)->text());
    return path.join(QStringLiteral(" > "));
}

} // namespace

class TstMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void initTestCase();
    void init();
    void cleanup();
    void menuTreeAndLabels_data();
    void menuTreeAndLabels();
    void everyItemRunsItsOwnHandler();
    void rightsDisableExactlyTheListedItems_data();
    void rightsDisableExactlyTheListedItems();
    void withheldItemsCannotBeReachedAnotherWay();
    void unreadableRightsWithholdEverything();
    void commonUserLabelLock_data();
    void commonUserLabelLock();
    void loadReadsConfigurationAndClosingDate();
    void versionGate_data();
    void versionGate();
    void reportZoom_data();
    void reportZoom();
    void sizeAndPlace_data();
    void sizeAndPlace();
    void closingQuestion_data();
    void closingQuestion();
    void taskWindowsOpenBesideThePanel();
    void itemsThatThrowLeaveTheProgramRunning();
    void addAccountFollowsTheRightOfCreateAccount_data();
    void addAccountFollowsTheRightOfCreateAccount();

private:
    frmMDIKorvant* openMain(const QString& user = QStringLiteral("ADMIN"),
                            const QString& type = QStringLiteral("ADMINISTRATOR"));
    void setRights(const QString& user, const QString& menu);
    QList<int> ends_;
    std::unique_ptr<RecordingDisplay> display_;
};

void TstMainWindow::initTestCase()
{
    EndProgramHook() = [this](int code) { ends_.append(code); };
}

void TstMainWindow::init()
{
    rt().reset();
    ResetProgramEnding();
    ends_.clear();
    display_ = std::make_unique<RecordingDisplay>(QSize(1280, 1024));
    DisplaySettings::install(display_.get());
    CheckDisplaySize();
}

void TstMainWindow::cleanup()
{
    if (frmProbe::exists())
        frmProbe::instance()->Unload();
    frmAboutDalmorix::unload();
    frmMDIKorvant::unload();
    flushDeletes();
    DisplaySettings::install(nullptr);
    display_.reset();
}

frmMDIKorvant* TstMainWindow::openMain(const QString& user, const QString& type)
{
    // As a successful log-on does: the user, the window (its load first), the rights.
    rt().CurrentUserName = user;
    rt().CurrentUserType = type;
    frmMDIKorvant* w = frmMDIKorvant::instance();
    w->show();
    ApplyUserRights();
    return w;
}

void TstMainWindow::setRights(const QString& user, const QString& menu)
{
    DbConnection::shared().exec(QStringLiteral("INSERT INTO tblUserRights (USERNAME, Menu) VALUES (?, ?)"),
                                {user, menu});
}

void TstMainWindow::menuTreeAndLabels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::newRow("voucher") << "mnuPBankReceivedVoucher" << "&ACCOUNT > ENTER VOUCHER > BANK RECEIVED VOUCHER";
    QTest::newRow("cash book") << "mnuPMultipleVoucher"
                               << "&ACCOUNT > VIEW/PRINT REPORTS > CASH AND BANKS > CASH BOOK BETWEEN TWO DATES";
    QTest::newRow("position up to") << "mnuPPartyPositionSingleDateNameWise"
                                    << "&ACCOUNT > VIEW/PRINT REPORTS > PARTY POSITION UP TO > ORDER BY NAME";
    QTest::newRow("opening balance") << "mnuPOpeningBalance" << "&ACCOUNT > PARTY BALANCES > OPENING BALANCE";
    QTest::newRow("register") << "mnuPrintOtherServicesRegister" << "LEDGER &ENTRY > VIEW DEBIT/CREDIT REGISTER";
    QTest::newRow("stock issue") << "mnuDeleteStockIssue" << "&SPARE PART > DELETE STOCK ISSUE";
    QTest::newRow("alert") << "mnuViewCompleteAlert" << "A&LERT > VIEW COMPLETE ALERT";
    QTest::newRow("search") << "mnuSearchCommand" << "&SEARCH > SEARCH COMMAND";
    QTest::newRow("care of, trailing blank") << "mnuUEnterCareOf" << "&UTILITIES > ENTER CARE OF PERSON ";
    QTest::newRow("about") << "mnuADalmorix" << "&UTILITIES > ABOUT DALMORIX";
}

void TstMainWindow::menuTreeAndLabels()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    KORVANT_OPEN_SHARED(tmp);
    frmMDIKorvant* w = openMain();
    QCOMPARE(pathOf(w, name), path);
    QCOMPARE(w->item(name)->objectName(), name);

    // The whole tree: 8 menus, 16 titles, 10 named separators, 69 items, each name once.
    QStringList top;
    for (QAction* a : w->menuBar()->actions())
        top << a->text();
    QCOMPARE(top, (QStringList{"&ACCOUNT", "LEDGER &ENTRY", "&HOTEL", "&VEHICLE", "&SPARE PART", "A&LERT",
                               "&SEARCH", "&UTILITIES"}));
    const QStringList names = w->itemNames();
    QCOMPARE(names.size(), 95);
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 95);
    int titles = 0, separators = 0;
    for (const QString& n : names) {
        QAction* a = w->item(n);
        QVERIFY2(a->isEnabled() && a->isVisible(), qPrintable(n));   // SPARE PART included
        if (w->menu(n))
            ++titles;
        if (a->isSeparator())
            ++separators;
    }
    QCOMPARE(titles, 16);
    QCOMPARE(separators, 10);
    QVERIFY(w->item(QStringLiteral("mnuPPSep1"))->isSeparator());
    QCOMPARE(w->item(QStringLiteral("mnuADalmorix"))->shortcut(), QKeySequence(Qt::Key_F1));

    // The fifteen labels, top to bottom on the side panel, 1335 x 255 at left 120.
    QStringList labels;
    int lastTop = 0;
    for (const auto& [label, itemName] : w->shortcutLabels()) {
        labels << label->objectName();
        QCOMPARE(label->parentWidget(), w->picLeft);
        QCOMPARE(Twips::left(label), 120);
        QVERIFY(Twips::top(label) > lastTop);
        lastTop = Twips::top(label);
        QVERIFY(!label->text().isEmpty());
        QVERIFY(w->item(itemName));
    }
    QCOMPARE(labels, AllLabels);
    QCOMPARE(w->lblAccount->geometry(), QRect(Twips::toPixels(120), Twips::toPixels(1920), Twips::toPixels(1335),
                                              Twips::toPixels(255)));
    QCOMPARE(Twips::top(w->lblHelp), 8640);
}

void TstMainWindow::everyItemRunsItsOwnHandler()
{
    KORVANT_OPEN_SHARED(tmp);
    // The windows the items open may have something to say (a closing date
    // missing, ...): answered here, so that no box waits for a click.
    ScriptedSeams seams;
    frmMDIKorvant* w = openMain();
    QSignalSpy runs(w, &frmMDIKorvant::menuItemRun);
    int items = 0, windows = 0;
    for (const QString& n : w->itemNames()) {
        QAction* a = w->item(n);
        if (w->menu(n) || a->isSeparator())
            continue;
        ++items;
        a->trigger();
        QCOMPARE(runs.size(), items);
        QCOMPARE(runs.last().first().toString(), n);
        // The window it opened wears the chrome as every other.
        if (QMdiSubWindow* sub = w->findChild<QMdiArea*>()->activeSubWindow()) {
            if (auto* t = qobject_cast<TaskWindow*>(sub->widget()); t && t->isVisible()) {
                ++windows;
                const QString fault = chromeFaultOf(t);
                QVERIFY2(fault.isEmpty(), qPrintable(n + QStringLiteral(": ") + fault));
            }
        }
    }
    QCOMPARE(items, 69);
    QVERIFY(windows > 40);

    // F1 is ABOUT's shortcut key (once the About box the item opened, modal,
    // is closed).
    QVERIFY(frmAboutDalmorix::exists());
    frmAboutDalmorix::instance()->cmdOk_Click();
    runs.clear();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_F1);
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs.first().first().toString(), QStringLiteral("mnuADalmorix"));

    // Each label runs the item it stands for.
    const QList<QPair<QString, QString>> expected{
        {"lblAccount", "mnuPChartOfAccountAccountWise"}, {"lblCashRecd", "mnuPCashReceivedVoucher"},
        {"lblCashPaid", "mnuPCashPaidVoucher"}, {"lblCashBook", "mnuPMultipleVoucher"},
        {"lblDebitList", "mnuDebitList"}, {"lblCreditList", "mnuCreditList"},
        {"lblLedger", "mnuPPLedgerOfAccount"}, {"lblOtherServices", "mnuEnterOtherServices"},
        {"lblModifyOtherServices", "mnuModifyOtherServices"}, {"lblOTRegister", "mnuPrintOtherServicesRegister"},
        {"lblHotel", "mnuEnterHotelDetail"}, {"lblHotelReport", "mnuViewHotelReports"},
        {"lblTransport", "mnuEnterVehicleDetail"}, {"lblTransportReport", "mnuViewVehicleReport"},
        {"lblHelp", "mnuADalmorix"}};
    for (const auto& [labelName, itemName] : expected) {
        runs.clear();
        QTest::mouseClick(w->picLeft->findChild<QWidget*>(labelName), Qt::LeftButton);
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs.first().first().toString(), itemName);
    }
}

void TstMainWindow::rightsDisableExactlyTheListedItems_data()
{
    QTest::addColumn<bool>("hasRow");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("disabled");
    QTest::addColumn<QStringList>("disabledLabels");
    const QStringList accountLabels{"lblAccount", "lblCashRecd", "lblCashPaid", "lblCashBook",
                                    "lblDebitList", "lblCreditList", "lblLedger"};
    QTest::newRow("no rights row") << false << "" << QStringList() << QStringList();
    QTest::newRow("empty list") << true << "" << QStringList() << QStringList();
    QTest::newRow("two items") << true << "mnuUBackUp,mnuPCashPaidVoucher"
                               << QStringList{"mnuUBackUp", "mnuPCashPaidVoucher"} << QStringList{"lblCashPaid"};
    QTest::newRow("blank after a comma") << true << "mnuUBackUp, mnuPCashPaidVoucher"
                                         << QStringList{"mnuUBackUp"} << QStringList();
    QTest::newRow("names in another case") << true << "MNUUBACKUP,mnupcashpaidvoucher" << QStringList()
                                           << QStringList();
    QTest::newRow("sub-menu title") << true << "mnuPEnterVoucher" << QStringList{"mnuPEnterVoucher"}
                                    << QStringList{"lblCashRecd", "lblCashPaid"};
    QTest::newRow("nested title") << true << "mnuCashAndBanks" << QStringList{"mnuCashAndBanks"}
                                  << QStringList{"lblCashBook"};
    QTest::newRow("top-level title") << true << "mnuAccount" << QStringList{"mnuAccount"} << accountLabels;
    QTest::newRow("separator, spare part, unknown and empty names")
        << true << "mnuPPSep1,mnuDailyTransactionList,,mnuSparePart"
        << QStringList{"mnuPPSep1", "mnuSparePart"} << QStringList();
    QTest::newRow("utilities") << true << "mnuUtilities" << QStringList{"mnuUtilities"} << QStringList{"lblHelp"};
}

void TstMainWindow::rightsDisableExactlyTheListedItems()
{
    QFETCH(bool, hasRow);
    QFETCH(QString, menu);
    QFETCH(QStringList, disabled);
    QFETCH(QStringList, disabledLabels);
    KORVANT_OPEN_SHARED(tmp);
    if (hasRow)
        setRights(QStringLiteral("ADMIN"), menu);
    // Another user's rights are not this user's.
    setRights(QStringLiteral("CLERK"), QStringLiteral("mnuHotel,mnuPPartyInfo"));
    // A closing date, which the report windows the labels open ask for.
    DbConnection::shared().exec(QStringLiteral("INSERT INTO tblClosingDate (ClosingDate) VALUES (?)"),
                                {Dates::toDb(QDate(2025, 12, 31))});
    ScriptedSeams seams;

    frmMDIKorvant* w = openMain(QStringLiteral("admin"));   // the name as typed at log-on
    for (const QString& n : w->itemNames())
        QVERIFY2(w->item(n)->isEnabled() == !disabled.contains(n), qPrintable(n));

    QSignalSpy runs(w, &frmMDIKorvant::menuItemRun);
    for (const auto& [label, itemName] : w->shortcutLabels()) {
        const bool expectEnabled = !disabledLabels.contains(label->objectName());
        QVERIFY2(label->isEnabled() == expectEnabled, qPrintable(label->objectName()));
        runs.clear();
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(runs.size(), expectEnabled ? 1 : 0);
    }
    QCOMPARE(seams.texts(), QStringList());
}

void TstMainWindow::withheldItemsCannotBeReachedAnotherWay()
{
    KORVANT_OPEN_SHARED(tmp);
    setRights(QStringLiteral("ADMIN"), QStringLiteral("mnuUtilities,mnuPEnterVoucher,mnuPPLedgerOfAccount"));
    ScriptedSeams seams;
    frmMDIKorvant* w = openMain();
    QSignalSpy runs(w, &frmMDIKorvant::menuItemRun);

    // Items under a withheld title stay enabled themselves but do not run;
    // reached all the same, they say why.
    QVERIFY(w->item(QStringLiteral("mnuPCashPaidVoucher"))->isEnabled());
    QVERIFY(!w->isItemReachable(QStringLiteral("mnuPCashPaidVoucher")));
    w->item(QStringLiteral("mnuPCashPaidVoucher"))->trigger();
    // F1 belongs to ABOUT under the withheld UTILITIES.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_F1);
    // The labels of withheld items are disabled: their handlers do nothing.
    w->lblCashPaid_Click();
    w->lblLedger_Click();
    w->lblHelp_Click();
    w->runItem(QStringLiteral("mnuPPLedgerOfAccount"));
    QCOMPARE(runs.size(), 0);
    // F1 is out of reach with its menu and says nothing.
    QCOMPARE(seams.texts(), (QStringList{"Sorry, you have no right to use CASH PAID VOUCHER",
                                         "Sorry, you have no right to use LEDGER OF ACCOUNT"}));
    seams.clear();

    // What is not withheld still runs, through the menu and the panel.
    w->lblAccount_Click();
    w->item(QStringLiteral("mnuHotel"))->menu()->actions().first()->trigger();
    QCOMPARE(runs.size(), 2);
    QCOMPARE(seams.texts(), QStringList());
}

void TstMainWindow::unreadableRightsWithholdEverything()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection::shared().exec(QStringLiteral("DROP TABLE tblUserRights"));
    ScriptedSeams seams;
    frmMDIKorvant* w = openMain();
    QCOMPARE(seams.shown.size(), 1);
    QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
    for (QAction* a : w->menuBar()->actions())
        QVERIFY(!a->isEnabled());
    QCOMPARE(enabledLabels(w), QStringList());
}

void TstMainWindow::commonUserLabelLock_data()
{
    QTest::addColumn<QString>("userType");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("enabled");
    QTest::newRow("administrator") << "ADMINISTRATOR" << "" << AllLabels;
    QTest::newRow("common user") << "COMMON USER" << "" << QStringList{"lblHelp"};
    QTest::newRow("common user without ABOUT") << "COMMON USER" << "mnuADalmorix" << QStringList();
    QTest::newRow("type in another case") << "common user" << "" << AllLabels;
}

void TstMainWindow::commonUserLabelLock()
{
    QFETCH(QString, userType);
    QFETCH(QString, menu);
    QFETCH(QStringList, enabled);
    KORVANT_OPEN_SHARED(tmp);
    setRights(QStringLiteral("CLERK"), menu);
    frmMDIKorvant* w = openMain(QStringLiteral("CLERK"), userType);
    QCOMPARE(enabledLabels(w), enabled);
    // The lock leaves the menu items to the rights list.
    for (const QString& n : w->itemNames())
        QVERIFY2(w->item(n)->isEnabled() == (n != menu), qPrintable(n));

    QSignalSpy runs(w, &frmMDIKorvant::menuItemRun);
    w->lblCashPaid_Click();
    w->lblHelp_Click();
    QCOMPARE(runs.size(), int(enabled.contains("lblCashPaid")) + int(enabled.contains("lblHelp")));
}

void TstMainWindow::loadReadsConfigurationAndClosingDate()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    rt().MainTitle = QStringLiteral("KORVANT 2024");

    // A configuration row and a closing date.
    db.exec(QStringLiteral("UPDATE tblConfig SET ValueInPoints = 'YES', DecimalPointsYes = 3, DecimalPointsNo = 1"));
    db.exec(QStringLiteral("INSERT INTO tblClosingDate (ClosingDate) VALUES (?)"), {Dates::toDb(QDate(2023, 12, 31))});
    // The run's day is the workstation's, as the clock gives it.
    Clock::setToday(QDate(2024, 2, 29));
    frmMDIKorvant* w = openMain();
    Clock::setToday({});
    QCOMPARE(w->windowTitle(), QStringLiteral("KORVANT 2024"));
    QCOMPARE(rt().ValueInPointsSetting, QStringLiteral("YES"));
    QCOMPARE(rt().DecimalsYesSetting, 3);
    QCOMPARE(rt().DecimalsNoSetting, 1);
    QCOMPARE(rt().FirstOpenDate, QDate(2024, 1, 1));
    QCOMPARE(rt().TodayDate, QDate(2024, 2, 29));
    QCOMPARE(rt().ReportZoom, 148);   // 1280 pixels: 19200 twips / 130
    QVERIFY(ends_.isEmpty());
    frmMDIKorvant::unload();

    // No configuration row and no closing date: the defaults, and no first open date.
    rt().reset();
    db.exec(QStringLiteral("DELETE FROM tblConfig"));
    db.exec(QStringLiteral("DELETE FROM tblClosingDate"));
    rt().ValueInPointsSetting = QStringLiteral("YES");
    openMain();
    QCOMPARE(rt().ValueInPointsSetting, QStringLiteral("NO"));
    QCOMPARE(rt().DecimalsYesSetting, 0);
    QCOMPARE(rt().DecimalsNoSetting, 2);
    QVERIFY(!rt().FirstOpenDate.isValid());
    frmMDIKorvant::unload();

    // A row with empty columns counts as the defaults, column by column.
    rt().reset();
    db.exec(QStringLiteral("INSERT INTO tblConfig (ValueInPoints, DecimalPointsYes, DecimalPointsNo, Child, "
                           "UpdateStatus) VALUES (NULL, 4, NULL, NULL, NULL)"));
    openMain();
    QCOMPARE(rt().ValueInPointsSetting, QStringLiteral("NO"));
    QCOMPARE(rt().DecimalsYesSetting, 4);
    QCOMPARE(rt().DecimalsNoSetting, 2);
    QVERIFY(ends_.isEmpty());
}

void TstMainWindow::versionGate_data()
{
    QTest::addColumn<QString>("stamp");
    QTest::addColumn<bool>("ends");
    QTest::newRow("the program's own stamp") << "20200108" << false;
    QTest::newRow("a day earlier") << "20200107" << false;
    QTest::newRow("a day later") << "20200109" << true;
    QTest::newRow("a later year alone") << "2021" << true;
    QTest::newRow("the same year alone") << "2020" << false;
    QTest::newRow("much later") << "20991231" << true;
    QTest::newRow("no configuration row") << "" << false;
}

void TstMainWindow::versionGate()
{
    QFETCH(QString, stamp);
    QFETCH(bool, ends);
    KORVANT_OPEN_SHARED(tmp);
    if (stamp.isEmpty())
        DbConnection::shared().exec(QStringLiteral("DELETE FROM tblConfig"));
    else
        DbConnection::shared().exec(QStringLiteral("UPDATE tblConfig SET UpdateStatus = ?"), {stamp});
    DbConnection::shared().exec(QStringLiteral("INSERT INTO tblClosingDate (ClosingDate) VALUES (?)"),
                                {Dates::toDb(QDate(2023, 12, 31))});
    ScriptedSeams seams;
    rt().CurrentUserType = QStringLiteral("ADMINISTRATOR");
    frmMDIKorvant::instance();

    QCOMPARE(ProgramEnding(), ends);
    QCOMPARE(ends_, ends ? QList<int>{0} : QList<int>{});
    QCOMPARE(seams.texts(),
             ends ? QStringList{QStringLiteral("Your software needs some updates, Please update your software.")}
                  : QStringList());
    if (ends) {
        QCOMPARE(seams.shown.first().kind, QStringLiteral("information"));
        QVERIFY(!rt().FirstOpenDate.isValid());   // the load stops at the gate
        QVERIFY(display_->asked.isEmpty());       // the display is not restored
    } else {
        QCOMPARE(rt().FirstOpenDate, QDate(2024, 1, 1));
    }
}

void TstMainWindow::reportZoom_data()
{
    QTest::addColumn<int>("screenWidth");
    QTest::addColumn<int>("zoom");
    QTest::newRow("1024") << 1024 << 118;   // 15360 / 130 = 118.15
    QTest::newRow("1280") << 1280 << 148;   // 147.7
    QTest::newRow("800") << 800 << 92;
    QTest::newRow("half, to even below") << 39 << 4;   // 585 / 130 = 4.5
    QTest::newRow("half, to even above") << 13 << 2;   // 195 / 130 = 1.5
}

void TstMainWindow::reportZoom()
{
    QFETCH(int, screenWidth);
    QFETCH(int, zoom);
    QCOMPARE(MainWindow::reportZoomFor(screenWidth), zoom);
}

void TstMainWindow::sizeAndPlace_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QPoint>("place");   // pixels
    QTest::addColumn<QSize>("size");   // outer size, frame included
    // 1280 x 1024: centred, 100 twips above the middle: ((15360 - 11235) / 2 - 100) / 15
    QTest::newRow("1280 x 1024") << QSize(1280, 1024) << QPoint(128, 131) << QSize(1024, 749);
    QTest::newRow("1024 x 768") << QSize(1024, 768) << QPoint(0, 0) << QSize(1024, 749);
    QTest::newRow("wide and low") << QSize(1280, 720) << QPoint(128, 0) << QSize(1024, 720);
    QTest::newRow("smaller than the window") << QSize(800, 600) << QPoint(0, 0) << QSize(800, 600);
}

void TstMainWindow::sizeAndPlace()
{
    QFETCH(QSize, screen);
    QFETCH(QPoint, place);
    QFETCH(QSize, size);
    KORVANT_OPEN_SHARED(tmp);
    display_->size = screen;
    CheckDisplaySize();
    frmMDIKorvant* w = openMain();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCoreApplication::processEvents();   // the placement again once the frame is known
    QCOMPARE(w->pos(), place);
    QCOMPARE(w->frameGeometry().size(), size);
    QCOMPARE(w->minimumSize(), w->maximumSize());   // the user cannot resize it

    // The side panel and the MDI area keep their full size; a smaller window scrolls them.
    QCOMPARE(w->desk->width(), 1024 - (w->frameGeometry().width() - w->width()));
    const bool cut = size != QSize(1024, 749);
    QCOMPARE(w->deskScroll->verticalScrollBar()->maximum() > 0, cut);
    if (size.width() < 1024)
        QVERIFY(w->deskScroll->horizontalScrollBar()->maximum() > 0);
    QVERIFY(w->lblHelp->isVisible());

    // Maximising puts it back at once.
    w->showMaximized();
    QTRY_VERIFY(!w->isMaximized());
    QCOMPARE(w->frameGeometry().size(), size);
    QCOMPARE(w->pos(), place);
}

void TstMainWindow::closingQuestion_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void TstMainWindow::closingQuestion()
{
    QFETCH(bool, yes);
    KORVANT_OPEN_SHARED(tmp);
    display_->size = QSize(800, 600);
    CheckDisplaySize();   // asks for 1024 x 768 on a small screen
    display_->asked.clear();
    frmMDIKorvant* w = openMain();
    frmProbe::instance()->Show();
    ScriptedSeams seams;
    seams.yesNoAnswers = {yes};

    const bool closed = w->close();
    QCOMPARE(closed, yes);
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Are you sure you want to close the Software...")});
    QCOMPARE(seams.shown.first().kind, QStringLiteral("yesno-critical"));
    if (yes) {
        QCOMPARE(display_->asked, QList<QSize>{QSize(800, 600)});   // the display recorded at start-up
        QCOMPARE(ends_, QList<int>{0});
    } else {
        QVERIFY(w->isVisible());
        QVERIFY(frmProbe::exists());
        QVERIFY(frmProbe::instance()->isVisible());
        QVERIFY(display_->asked.isEmpty());
        QVERIFY(ends_.isEmpty());
    }
}

void TstMainWindow::taskWindowsOpenBesideThePanel()
{
    KORVANT_OPEN_SHARED(tmp);
    frmMDIKorvant* w = openMain();
    frmProbe* probe = frmProbe::instance();
    probe->Show();
    QMdiSubWindow* sub = probe->subWindow();
    QVERIFY(sub);
    QCOMPARE(sub->mdiArea(), w->mdiClient);
    QCOMPARE(w->mdiClient->activeSubWindow(), sub);
    // Beside the 1575-twip panel: ((15360 - 11895 - 1575) / 2 - 850, (11240 - 7815) / 2) twips.
    QCOMPARE(sub->geometry(), QRect(Twips::toPixels(95), Twips::toPixels(1712.5), 793, 521));
    QCOMPARE(Twips::width(w->picLeft), frmMDIKorvant::SidePanelWidth);
    QCOMPARE(w->mdiClient->x(), w->picLeft->width());
    // The whole window is inside the area.
    QVERIFY(w->mdiClient->viewport()->rect().contains(sub->geometry()));
}

// An item whose handler lets an exception out, run from the menu and from a
// shortcut label: the message is shown, and the main window goes on.
void TstMainWindow::itemsThatThrowLeaveTheProgramRunning()
{
    KORVANT_OPEN_SHARED(tmp);
    ScriptedSeams seams;
    frmMDIKorvant* w = openMain();
    const QString message = QStringLiteral("server closed the connection unexpectedly");
    QString failing = QStringLiteral("mnuADalmorix");
    QStringList ran;
    connect(w, &frmMDIKorvant::menuItemRun, w, [&](const QString& name) {
        ran << name;
        if (name == failing)
            throw DbError(message);
    });
    w->item(failing)->trigger();
    QTest::mouseClick(w->lblHelp, Qt::LeftButton);
    failing = QStringLiteral("mnuPCashPaidVoucher");
    QTest::mouseClick(w->lblCashPaid, Qt::LeftButton);
    QCOMPARE(seams.texts(), (QStringList{message, message, message}));
    QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
    QVERIFY(frmMDIKorvant::exists());
    QVERIFY(w->isVisible());
    QVERIFY(ends_.isEmpty());
    // The next item runs as before.
    failing.clear();
    w->item(QStringLiteral("mnuADalmorix"))->trigger();
    QCOMPARE(ran.size(), 4);
    QCOMPARE(seams.texts().size(), 3);
}

void TstMainWindow::addAccountFollowsTheRightOfCreateAccount_data()
{
    QTest::addColumn<QString>("window");   // the item that opens the window with ADD A/C
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("message");
    const QString noRight = QStringLiteral("Sorry, you have no right to use CREATE ACCOUNT");
    QTest::newRow("voucher, allowed") << "mnuPJournalVoucher" << "" << "";
    QTest::newRow("voucher, CREATE ACCOUNT withheld") << "mnuPJournalVoucher" << "mnuPPartyInfo" << noRight;
    QTest::newRow("opening balance, CREATE ACCOUNT withheld") << "mnuPOpeningBalance" << "mnuPPartyInfo" << noRight;
}

// ADD A/C runs CREATE ACCOUNT by its item name, so the user's rights hold
// there as in the menu; a user without the right is told so.
void TstMainWindow::addAccountFollowsTheRightOfCreateAccount()
{
    QFETCH(QString, window);
    QFETCH(QString, menu);
    QFETCH(QString, message);
    const bool opens = message.isEmpty();
    KORVANT_OPEN_SHARED(tmp);
    if (!menu.isEmpty())
        setRights(QStringLiteral("ADMIN"), menu);
    ScriptedSeams seams;
    frmMDIKorvant* w = openMain();
    QSignalSpy runs(w, &frmMDIKorvant::menuItemRun);
    w->runItem(window);
    auto* opened = qobject_cast<TaskWindow*>(w->mdiClient->activeSubWindow()->widget());
    QVERIFY(opened);
    QVERIFY(!frmPartyInfo::exists());
    runs.clear();
    QTest::mouseClick(opened->findChild<QPushButton*>(QStringLiteral("cmdAddParty")), Qt::LeftButton);
    QCOMPARE(frmPartyInfo::exists(), opens);
    if (opens) {
        QVERIFY(frmPartyInfo::instance()->isVisible());
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs.first().first().toString(), QStringLiteral("mnuPPartyInfo"));
        QCOMPARE(seams.texts(), QStringList());
    } else {
        QCOMPARE(runs.size(), 0);
        QCOMPARE(seams.texts(), QStringList{message});
        QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
    }
    // Closed while the database is there for their closing.
    if (frmPartyInfo::exists())
        frmPartyInfo::instance()->Unload();
    seams.yesNoAnswers = {true};
    opened->Unload();
    flushDeletes();
}

QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
