// The windows of the service invoices and register, the hotel and vehicle
// registers with their reports and the alerts, driven through their real
// controls on both engines: the main window's items and labels preparing
// them (title, one write button, nothing cleared); the hotel window's
// checks in order, its save, the modification and deletion of the picked
// record and its refusals; the vehicle window's grid by type, its
// unchecked dates and verbatim model; an alert moved from one status to
// the other; the invoice list and single and multiple invoices; the
// register's dates; the two report windows.

#include "app/frmMDIKorvant.h"
#include "core/data/Clock.h"
#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/data/Lookups.h"
#include "core/forms/DataGrid.h"
#include "core/forms/DateChecks.h"
#include "core/forms/Events.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/viewer/frmViewReport.h"
#include "services/Alerts.h"
#include "services/Registers.h"
#include "services/ServiceReports.h"
#include "services/frmAlert.h"
#include "services/frmHotel.h"
#include "services/frmHotelReport.h"
#include "services/frmOtherServiceRegister.h"
#include "services/frmOtherServicesInvoice.h"
#include "services/frmVehicle.h"
#include "services/frmVehicleReport.h"
#include "support/GuiSupport.h"
#include "support/RegisterSupport.h"
#include "support/ServiceSupport.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace RegisterFixture;
using TestSupport::focusName;

namespace {

// The user and day of the records a test stores before it opens a window.
const Stamp Admin{QStringLiteral("ADMIN"), QDate(2024, 3, 15)};

// Every query in these tests goes through the one shared connection, which openShared points at
// the current engine's temporary database, so db() reaches whatever database the running test
// opened.
DbConnection& db()
{
    return DbConnection::shared();
}

// The table name is joined into the SQL text, and every caller passes a fixed table name. The
// tests use the count to show that a refused save wrote nothing, e.g. 0 rows in tblHotel after
// each hotel check.
int count(const char* table)
{
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table)).toInt();
}

// A button pressed as a click does it: the focus moves to it, then it is
// activated. Returns whether its Click ran.
bool press(QPushButton* button)
{
    // The focus moves before activation, so anything that runs when the previously focused box
    // loses focus has already run when the Click starts, as with a real mouse press.
    button->setFocus(Qt::MouseFocusReason);
    return Events::of(button)->activate();
}

// A click on a grid row, as the mouse gives it.
void clickRow(DataGrid* grid, int row)
{
    QTableView* v = grid->view();
    // With no rows the index is invalid and its rectangle empty, so the click lands near the
    // viewport's top-left corner on no row; the hotel test uses this to show that an empty grid
    // ignores clicks.
    const QRect r = v->visualRect(v->model()->index(row, 1));
    // QTest sends the press and the release at the cell's centre, so whatever the grid does on a
    // mouse click runs as it would for a user.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
}

template <class W>
W* settle(W* w)
{
    // Returns nullptr if the window never becomes active, and callers turn that into a failed
    // QVERIFY. Waiting for activation matters because the focus checks read the application's real
    // focus.
    if (!QTest::qWaitForWindowActive(w))
        return nullptr;
    // Queued events are processed so that focus or layout work posted while the window was shown
    // is done before the test types anything.
    QCoreApplication::processEvents();
    return w;
}

// A box left as a user leaves it: focus in, the text, focus on to `next`.
void typeInto(QWidget* box, const QString& text, QWidget* next)
{
    // Focus comes first, so the box's focus-in handling runs before its text is set.
    box->setFocus();
    // Each kind of box takes its text through its own setter. A widget of none of these kinds gets
    // no text but still loses focus to `next`.
    if (auto* m = qobject_cast<MaskBox*>(box))
        m->setMaskText(text);
    else if (auto* c = qobject_cast<QComboBox*>(box))
        SetComboText(c, text);
    else if (auto* e = qobject_cast<QLineEdit*>(box))
        e->setText(text);
    // Moving the focus away is what triggers the box's leave handling, e.g. the hotel code filled
    // from the name or the vehicle grid filtered by the type.
    next->setFocus();
}

void unloadAll()
{
    // Viewers are closed before the task windows, so any report a test printed does not outlive
    // the window that printed it.
    TestSupport::closeViewers();
    // A window is unloaded only when exists() reports it, so no instance is asked for where none
    // is open.
    if (frmHotel::exists())
        frmHotel::instance()->Unload();
    if (frmVehicle::exists())
        frmVehicle::instance()->Unload();
    if (frmAlert::exists())
        frmAlert::instance()->Unload();
    if (frmOtherServicesInvoice::exists())
        frmOtherServicesInvoice::instance()->Unload();
    if (frmOtherServiceRegister::exists())
        frmOtherServiceRegister::instance()->Unload();
    if (frmHotelReport::exists())
        frmHotelReport::instance()->Unload();
    if (frmVehicleReport::exists())
        frmVehicleReport::instance()->Unload();
    // Deletions posted while unloading are carried out now rather than at some later event-loop
    // turn, so exists() and the next instance() start from no window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Every slot runs once for each engine row given by initTestCase_data. init sets the user and the
// day before each test, and cleanup unloads whatever the test left open.
class TstRegisterWindows : public QObject {
    Q_OBJECT
private slots:
    // Global data rows make QtTest run each test function once per engine, so the same window
    // behaviour is checked against every database engine.
    void initTestCase_data() { TestSupport::addEngineRows(); }
    // Each test starts as user ADMIN of type ADMINISTRATOR on 15/03/2024; tests that need
    // FirstOpenDate or the workstation's Clock set those themselves afterwards.
    void init()
    {
        rt().reset();
        rt().CurrentUserName = QStringLiteral("ADMIN");
        rt().CurrentUserType = QStringLiteral("ADMINISTRATOR");
        rt().TodayDate = QDate(2024, 3, 15);
    }
    // QtTest calls cleanup after every test function, including failed ones, so windows left open
    // by a failure do not carry into the next test.
    void cleanup() { unloadAll(); }
    void cleanupTestCase();

    void hotelChecksInOrder_data();
    void hotelChecksInOrder();
    void hotelSavedPickedModifiedCopiedDeleted();
    void vehicleGridTypeAndUncheckedDates();
    void alertMovedToTheOtherStatus();
    void invoiceListedAndPrinted();
    void invoiceRefusals_data();
    void invoiceRefusals();
    void registerPrintsItsPeriodAndKeepsItsDates();
    void reportWindowsPrintWhatIsTyped();
    // Last: once the main window has been shown, task windows are its children.
    void itemsPrepareTheirWindows_data();
    void itemsPrepareTheirWindows();
    void reportWindowsOpenInTheirFirstBox();

private:
    // One database per engine for the rows of a table; opened afresh on
    // the shared connection for each test that wants a clean one.
    bool openShared(bool fresh);
    // Kept across tests, so those that call openShared(false) reuse the same tables and whatever
    // rows earlier tests left in them.
    std::unique_ptr<TestSupport::TempDatabase> db_;
};

// Returns false when the temporary database cannot be made or opened; every caller wraps it in
// QVERIFY, so the test stops there.
bool TstRegisterWindows::openShared(bool fresh)
{
    // A new database is made when asked for, on the first call, or when the engine row has changed
    // since the last call, e.g. on moving from the first engine's runs to the second's. Otherwise
    // the existing one is reopened.
    if (fresh || !db_ || db_->engine() != TestSupport::currentEngine()) {
        // The shared connection is closed before the assignment below releases the old database,
        // so no open connection is left pointing at it.
        db().close();
        db_ = std::make_unique<TestSupport::TempDatabase>(TestSupport::currentEngine());
        if (!db_->ok() || !db_->open(db()))
            return false;
        // prepare() runs only on a freshly made database, so its setup happens once per database
        // rather than once per test.
        prepare();
        return true;
    }
    // Reopening keeps the rows stored by earlier tests. hotelChecksInOrder expects 0 hotel rows,
    // which holds only while nothing before it on this database has left a hotel stored.
    return db_->open(db());
}

void TstRegisterWindows::cleanupTestCase()
{
    // The connection is closed before the temporary database is destroyed, in the same order
    // openShared uses.
    db().close();
    db_.reset();
}

void TstRegisterWindows::itemsPrepareTheirWindows_data()
{
    // Each row names the item or label pressed and the window it must bring forward. The title and
    // button columns are filled only for windows that have entry, modify and delete modes.
    QTest::addColumn<QString>("item");          // a menu item, or a label's name
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("title");         // the title label after the item; empty: not set
    QTest::addColumn<QString>("button");        // the one write button visible; empty: none
    // The item's name is also the row's name, so a failure report names the menu item or label
    // that failed.
    auto row = [](const char* item, const char* window, const char* title, const char* button) {
        QTest::newRow(item) << QString::fromLatin1(item) << QString::fromLatin1(window) << QString::fromLatin1(title)
                            << QString::fromLatin1(button);
    };
    row("mnuOtherServicesInvoice", "frmOtherServicesInvoice", "", "");
    row("mnuPrintOtherServicesRegister", "frmOtherServiceRegister", "", "");
    row("lblOTRegister", "frmOtherServiceRegister", "", "");
    row("mnuEnterHotelDetail", "frmHotel", "HOTEL DETAIL", "cmdSave");
    row("mnuModifyHotelDetail", "frmHotel", "MODIFY HOTEL", "cmdModify");
    row("mnuDeleteHotelDetail", "frmHotel", "DELETE HOTEL", "cmdDelete");
    row("lblHotel", "frmHotel", "HOTEL DETAIL", "cmdSave");
    row("mnuViewHotelReports", "frmHotelReport", "", "");
    row("lblHotelReport", "frmHotelReport", "", "");
    row("mnuEnterVehicleDetail", "frmVehicle", "VEHICLE DETAIL", "cmdSave");
    row("mnuModifyVehicleDetail", "frmVehicle", "MODIFY VEHICLE DETAIL", "cmdModify");
    row("mnuDeleteVehicleDetail", "frmVehicle", "DELETE VEHICLE DETAIL", "cmdDelete");
    row("lblTransport", "frmVehicle", "VEHICLE DETAIL", "cmdSave");
    row("mnuViewVehicleReport", "frmVehicleReport", "", "");
    row("lblTransportReport", "frmVehicleReport", "", "");
    row("mnuCreateAlert", "frmAlert", "ALERT DETAIL", "cmdSave");
    row("mnuModifyAlert", "frmAlert", "MODIFY ALERT", "cmdModify");
    row("mnuDeleteAlert", "frmAlert", "DELETE ALERT", "cmdDelete");
    // For the two alert views the window column holds the title of the report viewer, because
    // these items print at once instead of opening a task window.
    row("mnuViewProcessAlert", "PROCESS ALERT", "", "");
    row("mnuViewCompleteAlert", "COMPLETE ALERT", "", "");
}

void TstRegisterWindows::itemsPrepareTheirWindows()
{
    QFETCH(QString, item);
    QFETCH(QString, window);
    QFETCH(QString, title);
    QFETCH(QString, button);
    QVERIFY(openShared(false));
    frmMDIKorvant* main = frmMDIKorvant::instance();
    main->show();
    // Every message a window would show is recorded here. An empty shown list at the end proves
    // the item raised no message.
    ScriptedSeams seams;
    // Labels are clicked through their handlers and menu items are run by name. A label name
    // missing from this chain does nothing.
    auto run = [&](const QString& name) {
        if (name.startsWith(QLatin1String("lbl"))) {
            if (name == QLatin1String("lblOTRegister"))
                main->lblOTRegister_Click();
            else if (name == QLatin1String("lblHotel"))
                main->lblHotel_Click();
            else if (name == QLatin1String("lblHotelReport"))
                main->lblHotelReport_Click();
            else if (name == QLatin1String("lblTransport"))
                main->lblTransport_Click();
            else if (name == QLatin1String("lblTransportReport"))
                main->lblTransportReport_Click();
        } else {
            main->runItem(name);
        }
    };

    // endsWith is case-sensitive, so frmAlert (ending "Alert") does not match; only the two viewer
    // titles end in "ALERT".
    if (item.startsWith(QLatin1String("mnuView")) && window.endsWith(QLatin1String("ALERT"))) {
        // Printed at once: a further viewer at each use.
        run(item);
        run(item);
        const QList<frmViewReport*> viewers = TestSupport::openViewers();
        // Two viewers after two runs, both with the row's title, so a second use opens another
        // viewer instead of reusing the first.
        QCOMPARE(viewers.size(), 2);
        for (frmViewReport* v : viewers)
            QCOMPARE(v->windowTitle(), window);
        QVERIFY(seams.shown.isEmpty());
        return;
    }

    // The window opened once in another of its modes, with a box typed into.
    const bool threeModes = !button.isEmpty();
    if (threeModes) {
        // Maps the window to the word its menu items share, e.g. frmHotel gives HotelDetail, which
        // forms mnuDeleteHotelDetail and mnuEnterHotelDetail.
        const QString what = window == QLatin1String("frmHotel")     ? QStringLiteral("HotelDetail")
                             : window == QLatin1String("frmVehicle") ? QStringLiteral("VehicleDetail")
                                                                     : QStringLiteral("Alert");
        const QString remove = QStringLiteral("mnuDelete") + what;
        // The alert's entry item is mnuCreateAlert, so it is named outright instead of being built
        // from mnuEnter.
        const QString enter = window == QLatin1String("frmAlert") ? QStringLiteral("mnuCreateAlert")
                                                                  : QStringLiteral("mnuEnter") + what;
        // The window is first opened in a mode other than the one under test. For
        // mnuDeleteHotelDetail it is first opened by mnuEnterHotelDetail; for the enter and modify
        // items it is first opened by the delete item. The item under test therefore always
        // switches a window that is already open.
        run(item == remove ? enter : remove);
    } else {
        run(item);
    }
    // The active sub-window is the one the first run opened; for three-mode rows the second run
    // must leave that same one active.
    QMdiSubWindow* sub = main->mdiClient->activeSubWindow();
    QVERIFY(sub);
    // The cast to TaskWindow gives access to imgCancel and imgMinimize, which the steps below
    // click and compare.
    auto* w = qobject_cast<TaskWindow*>(sub->widget());
    QVERIFY(w);
    QCOMPARE(w->objectName(), window);
    auto* typed = w->findChild<QLineEdit*>(QStringLiteral("txtRemarks"));
    if (threeModes) {
        QVERIFY(typed);
        // Text typed before the mode changes must survive the change: the item relabels the window
        // and swaps its buttons, but clears no box.
        typed->setText(QStringLiteral("KEPT"));
        run(item);
        // The same sub-window is still active, so the mode switch reused the open window instead
        // of opening a second one.
        QCOMPARE(main->mdiClient->activeSubWindow(), sub);
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblTitle"))->text(), title);
        // Exactly one of the three write buttons shows, the one named in the row, while CANCEL
        // shows in every mode.
        for (const char* b : {"cmdSave", "cmdModify", "cmdDelete"})
            QCOMPARE(w->findChild<QPushButton*>(QString::fromLatin1(b))->isVisible(), button == QLatin1String(b));
        QVERIFY(w->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->isVisible());
        QCOMPARE(typed->text(), QStringLiteral("KEPT"));
    }
    if (window == QLatin1String("frmOtherServicesInvoice")) {
        auto* inv = static_cast<frmOtherServicesInvoice*>(w);
        // The button is hidden and the focus moved to the number box first, so the second run has
        // to show the buttons again and put the focus back in the first date for the checks to
        // pass.
        inv->cmdInvoiceNo->hide();
        inv->txtInvoiceNo->setFocus();
        run(item);
        QVERIFY(inv->cmdInvoiceNo->isVisible() && inv->cmdInvoiceGenInv->isVisible());
        // The window's focus is in the first date (the application's, once it is active).
        QCOMPARE(inv->focusWidget(), static_cast<QWidget*>(inv->mskInvoiceDateFrom));
    }
    // Minimised with its short caption; restored borderless, the vehicle
    // window's images still in the corners of its title frame.
    const QHash<QString, QString> shortCaptions{{QStringLiteral("frmOtherServicesInvoice"), QStringLiteral("OTHER SERVICES INVOICE")},
                                                {QStringLiteral("frmOtherServiceRegister"), QStringLiteral("OTHER SERVICES")},
                                                {QStringLiteral("frmHotel"), QStringLiteral("HOTEL DETAIL")},
                                                {QStringLiteral("frmHotelReport"), QStringLiteral("HOTEL REPORT")},
                                                {QStringLiteral("frmVehicle"), QStringLiteral("VEHICLE DETAIL")},
                                                {QStringLiteral("frmVehicleReport"), QStringLiteral("VEHICLE REPORT")},
                                                {QStringLiteral("frmAlert"), QStringLiteral("ALERT")}};
    // The cancel image's position is taken before minimising, so the restore can be checked to put
    // it back in the same corner.
    const QPoint corner = w->imgCancel->pos();
    // The window's own minimise image is clicked, as a user would; the sub-window must then be
    // minimised and carry the short caption from the table.
    QTest::mouseClick(w->imgMinimize, Qt::LeftButton);
    QVERIFY(sub->isMinimized());
    QCOMPARE(sub->windowTitle(), shortCaptions.value(window));
    sub->showNormal();
    // After restoring, the frameless flag must still be set, so the sub-window shows no system
    // frame of its own.
    QVERIFY(sub->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(w->imgCancel->pos(), corner);
    // Only in the vehicle window do the images sit inside frTitle, so that is the only window
    // whose image parent is checked.
    if (window == QLatin1String("frmVehicle"))
        QCOMPARE(w->imgCancel->parentWidget(), w->findChild<QFrame*>(QStringLiteral("frTitle")));

    QVERIFY(seams.shown.isEmpty());
    // This test showed the main window, so it unloads the main window itself; sending
    // DeferredDelete destroys it before the next row runs.
    unloadAll();
    frmMDIKorvant::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each row breaks one rule and expects exactly one message and the focus on the faulty box. The
// rows are ordered so that a row with two faults shows which check comes first.
void TstRegisterWindows::hotelChecksInOrder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("rooms");
    QTest::addColumn<QString>("rent");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString ok = QStringLiteral("15/03/2024");
    // Thirty-six nines is far beyond any integer column, so a numeric box holding it is refused as
    // out of range.
    const QString many(36, u'9');
    QTest::newRow("name no account's") << "NOBODY" << ok << "1" << "1" << QStringLiteral("Party name not found, please enter correct party name") << "cmbHotelName";
    // Both the name and the date (31 April) are wrong here, and the name's message is shown, so
    // the name is checked before the date.
    QTest::newRow("name before date") << "NOBODY" << "31/04/2024" << "1" << "1" << QStringLiteral("Party name not found, please enter correct party name")
                                      << "cmbHotelName";
    // The "3_" leaves one mask place unfilled, which counts as a missing date rather than a wrong
    // one.
    QTest::newRow("date incomplete") << "HILTON MAKKAH" << "3_/01/2020" << "1" << "1" << QStringLiteral("Date is missing, please enter proper date")
                                     << "mskDate";
    // 2021 is not a leap year, so 29/02/2021 fills the mask but is not a calendar date.
    QTest::newRow("date not in the calendar") << "HILTON MAKKAH" << "29/02/2021" << "1" << "1" << QStringLiteral("Wrong date, please enter correct date")
                                              << "mskDate";
    // The lower-case name is accepted, so the name check ignores case, and rooms becomes the first
    // fault.
    QTest::newRow("rooms beyond the column")
        << "hilton makkah" << ok << many << "1" << QStringLiteral("Rooms is out of range, please enter correct rooms")
        << "txtRooms";
    // A twelve-digit rent with 1 room: only the rent is refused, with the focus on txtRent.
    QTest::newRow("rent beyond the largest")
        << "HILTON MAKKAH" << ok << "1" << "100000000000"
        << QStringLiteral("Rent amount is out of range, please enter correct rent amount") << "txtRent";
}

// Each row fills the four boxes and presses SAVE. The press reports false, one message is shown,
// the focus lands on the faulty box, and no hotel row is written.
void TstRegisterWindows::hotelChecksInOrder()
{
    QFETCH(QString, name);
    QFETCH(QString, date);
    QFETCH(QString, rooms);
    QFETCH(QString, rent);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QVERIFY(openShared(false));
    ScriptedSeams seams;
    OpenHotel(EntryMode::Enter);
    frmHotel* w = settle(frmHotel::instance());
    QVERIFY(w);
    SetComboText(w->cmbHotelName, name);
    w->mskDate->setMaskText(date);
    w->txtRooms->setText(rooms);
    w->txtRent->setText(rent);
    QVERIFY(!press(w->cmdSave));
    QCOMPARE(seams.texts(), QStringList{message});
    QCOMPARE(focusName(), focus);
    QCOMPARE(count("tblHotel"), 0);
}

void TstRegisterWindows::hotelSavedPickedModifiedCopiedDeleted()
{
    // The workstation's day, 18/03/2024, differs from the 15/03/2024 set in init, so the date box
    // shows which day the window uses. The scope guard clears the Clock even if a check fails.
    Clock::setToday(QDate(2024, 3, 18));
    const auto resetClock = qScopeGuard([] { Clock::setToday({}); });
    // A fresh database, so the first record number is 1 and the grid starts empty.
    QVERIFY(openShared(true));
    ScriptedSeams seams;
    OpenHotel(EntryMode::Enter);
    frmHotel* w = settle(frmHotel::instance());
    QVERIFY(w);
    // The record number is one past the stored records: 1 on an empty table, 2 after the first
    // save.
    QCOMPARE(w->txtRecordNo->text(), QStringLiteral("1"));
    // The workstation's day.
    QCOMPARE(w->mskDate->Text(), QStringLiteral("18/03/2024"));
    // Class 14 accounts, group accounts left out.
    const QStringList hotels = TestSupport::comboItems(w->cmbHotelName);
    QVERIFY(hotels.contains(Hilton) && hotels.contains(Elaf) && !hotels.contains(Hotels));
    QVERIFY(!hotels.contains(Coaster));
    // The location list holds exactly the two fixed locations, in this order.
    QCOMPARE(TestSupport::comboItems(w->cmbLocation), (QStringList{"MAKKAH", "MADINAH"}));
    QCOMPARE(w->cmbCareOf->currentText(), QStringLiteral("ASIF"));
    QCOMPARE(w->dg->rowCount(), 0);

    // Typed as a user types, the name's code taken when the box is left;
    // the location taken as typed.
    typeInto(w->cmbHotelName, Hilton, w->mskDate);
    QCOMPARE(w->mskHotelCode->Text(), HiltonCode);
    w->mskDate->setMaskText(QStringLiteral("10/03/2024"));
    // The apostrophes and mixed case in the location are stored as typed, as the saved record
    // shows below.
    typeInto(w->cmbLocation, QStringLiteral("Makkah 'Old Town'"), w->cmbHotelType);
    SetComboText(w->cmbHotelType, QStringLiteral("5 STAR"));
    w->txtRooms->setText(QStringLiteral("10"));
    // An empty beds box is stored as 0.
    w->txtBeds->setText(QString());
    // An incomplete start date does not stop SAVE: it is stored exactly as typed, and the end date
    // that was never typed is stored as EmptyMask.
    w->mskStartDate->setMaskText(QStringLiteral("3_/01/2020"));
    w->txtRent->setText(QStringLiteral("15000"));
    w->txtRemarks->setText(QStringLiteral("NEAR HARAM"));
    QVERIFY(press(w->cmdSave));
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Hotel Detail has added successfully")});
    // The record is read back through HotelStore rather than the grid, so the checks cover what
    // was actually written.
    const HotelRecord saved = *HotelStore().numbered(1);
    QCOMPARE(saved.hotelCode, HiltonCode);
    QCOMPARE(saved.location, QStringLiteral("Makkah 'Old Town'"));
    QCOMPARE(saved.beds, 0);
    QCOMPARE(saved.startDate, QStringLiteral("3_/01/2020"));
    QCOMPARE(saved.endDate, Dates::EmptyMask);
    QCOMPARE(saved.rent, Money::fromUnits(15000));
    QCOMPARE(saved.userName, QStringLiteral("ADMIN"));
    // After the save: the next number, the location's grid, the boxes emptied
    // that the next record changes; the location and dates kept.
    QCOMPARE(w->txtRecordNo->text(), QStringLiteral("2"));
    QCOMPARE(w->dg->rowCount(), 1);
    QCOMPARE(w->cmbHotelName->currentText(), QString());
    QCOMPARE(w->cmbHotelType->currentText(), QString());
    // The type typed for this record has become the only entry of the type list, ready for the
    // next record.
    QCOMPARE(TestSupport::comboItems(w->cmbHotelType), QStringList{QStringLiteral("5 STAR")});
    // The numeric boxes reset to "0" rather than to empty text.
    QCOMPARE(w->txtRooms->text(), QStringLiteral("0"));
    QCOMPARE(w->txtRent->text(), QStringLiteral("0"));
    QCOMPARE(w->txtRemarks->text(), QString());
    QCOMPARE(w->cmbLocation->currentText(), QStringLiteral("Makkah 'Old Town'"));
    QCOMPARE(w->mskStartDate->Text(), QStringLiteral("3_/01/2020"));
    QCOMPARE(focusName(), QStringLiteral("cmbHotelName"));

    // MODIFY with nothing picked changes nothing and says so.
    seams.clear();
    // The open window switches to modify mode; w still points at it because the same instance is
    // reused.
    OpenHotel(EntryMode::Modify);
    w->txtRooms->setText(QStringLiteral("11"));
    // Rooms are changed with nothing picked: MODIFY is refused with the pick message, and record 1
    // keeps 10 rooms.
    QVERIFY(!press(w->cmdModify));
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Record # is not selected, please select the record in the list first")});
    QCOMPARE(HotelStore().numbered(1)->rooms, 10);

    // A pick loads the record; MODIFY rewrites it; the pick is then dropped.
    clickRow(w->dg, 0);
    QCOMPARE(w->txtRecordNo->text(), QStringLiteral("1"));
    QCOMPARE(w->cmbHotelName->currentText(), Hilton);
    QCOMPARE(w->txtRooms->text(), QStringLiteral("10"));
    QCOMPARE(w->mskStartDate->Text(), QStringLiteral("3_/01/2020"));
    QCOMPARE(w->txtRent->text(), QStringLiteral("15000"));
    w->txtRooms->setText(QStringLiteral("12"));
    seams.clear();
    QVERIFY(press(w->cmdModify));
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Hotel Detail has added successfully")});
    QCOMPARE(HotelStore().numbered(1)->rooms, 12);
    // tblHotel still holds one row, so MODIFY rewrote record 1 rather than adding a new one.
    QCOMPARE(count("tblHotel"), 1);
    // After the modify the record number is back at the next free one, 2, so the pick is gone and
    // a second MODIFY is refused.
    QCOMPARE(w->txtRecordNo->text(), QStringLiteral("2"));
    seams.clear();
    QVERIFY(!press(w->cmdModify));
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Record # is not selected, please select the record in the list first")});

    // In the entry mode a picked record is a template: SAVE stores a copy.
    OpenHotel(EntryMode::Enter);
    clickRow(w->dg, 0);
    seams.clear();
    QVERIFY(press(w->cmdSave));
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Hotel Detail has added successfully")});
    // Record 2 is a copy carrying the picked record's 12 rooms, and record 1 is left unchanged.
    QCOMPARE(HotelStore().numbered(2)->rooms, 12);
    QCOMPARE(HotelStore().numbered(1)->rooms, 12);
    QCOMPARE(w->dg->rowCount(), 2);

    // A record deleted on another workstation since the pick: nothing is
    // changed, and the message says so.
    OpenHotel(EntryMode::Delete);
    clickRow(w->dg, 1);
    // The picked number is read from the box, so the deletion below removes exactly the row that
    // was picked.
    const QString picked = w->txtRecordNo->text();
    // The row is deleted directly in the database, bypassing the window, as another workstation
    // would do.
    db().exec(QStringLiteral("DELETE FROM tblHotel WHERE RecordNo = ?"), {picked.toLongLong()});
    seams.clear();
    QVERIFY(press(w->cmdDelete));
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("This record is no longer stored (deleted on another workstation), nothing is changed")});
    // The refusal still refreshes the grid, which now shows only the one remaining row.
    QCOMPARE(w->dg->rowCount(), 1);

    // DELETE removes the picked record at once.
    clickRow(w->dg, 0);
    seams.clear();
    QVERIFY(press(w->cmdDelete));
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Hotel Detail has deleted successfully")});
    QCOMPARE(count("tblHotel"), 0);
    QCOMPARE(w->dg->rowCount(), 0);
    // A click on a grid without rows changes nothing.
    w->cmbHotelName->setEditText(QStringLiteral("TYPED"));
    clickRow(w->dg, 0);
    QCOMPARE(w->cmbHotelName->currentText(), QStringLiteral("TYPED"));

    // CANCEL hides the window with what it holds.
    w->cmdCancel->click();
    // exists() stays true because CANCEL hides the window rather than unloading it, and the
    // reopened window still holds TYPED.
    QVERIFY(frmHotel::exists());
    QVERIFY(!w->isVisible());
    OpenHotel(EntryMode::Enter);
    QCOMPARE(w->cmbHotelName->currentText(), QStringLiteral("TYPED"));
}

void TstRegisterWindows::vehicleGridTypeAndUncheckedDates()
{
    QVERIFY(openShared(true));
    // Two vehicles, of types BUS and 100%, are stored before the window opens, so the grid starts
    // with 2 rows and the record saved below is number 3.
    VehicleStore().save(vehicle(Coaster, CoasterCode, QStringLiteral("BUS")), Admin);
    VehicleStore().save(vehicle(Hiace, HiaceCode, QStringLiteral("100%")), Admin);
    ScriptedSeams seams;
    OpenVehicle(EntryMode::Enter);
    frmVehicle* w = settle(frmVehicle::instance());
    QVERIFY(w);
    // Both images on the title frame.
    QCOMPARE(w->imgCancel->parentWidget(), w->frTitle);
    QCOMPARE(w->imgMinimize->parentWidget(), w->frTitle);
    // Every vehicle at load; the type left filters, "%" standing for itself.
    QCOMPARE(w->dg->rowCount(), 2);
    // Two rows at load and one after "%", which shows the filter matched only the type 100%.
    typeInto(w->cmbType, QStringLiteral("%"), w->cmbCompany);
    QCOMPARE(w->dg->rowCount(), 1);
    QCOMPARE(w->dg->text(0, 1), Hiace);
    // Lower-case "bu" leaves Coaster first, so the type filter ignores case.
    typeInto(w->cmbType, QStringLiteral("bu"), w->cmbCompany);
    QCOMPARE(w->dg->text(0, 1), Coaster);

    // A model typed with an apostrophe and lower case, kept as typed; dates
    // that are no dates stored as typed.
    typeInto(w->cmbVehicleNo, Coaster, w->cmbModel);
    w->cmbModel->setFocus();
    // typeText sends the model key by key, yet its lower case is kept, whereas the alert subject
    // typed the same way is stored upper-cased.
    Events::of(w->cmbModel)->typeText(QStringLiteral("Land Cruiser 'LC'"));
    SetComboText(w->cmbType, QStringLiteral("BUS"));
    // 99/99/9999 fills every mask place but is no date; it is stored verbatim, and the empty
    // insurance box is stored as EmptyMask.
    w->mskLicense->setMaskText(QStringLiteral("99/99/9999"));
    w->mskInsurance->setMaskText(QString());
    w->txtSeats->setText(QStringLiteral("30"));
    QVERIFY(press(w->cmdSave));
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Vehicle Detail has added successfully")});
    const VehicleRecord v = *VehicleStore().numbered(3);
    QCOMPARE(v.model, QStringLiteral("Land Cruiser 'LC'"));
    QCOMPARE(v.license, QStringLiteral("99/99/9999"));
    QCOMPARE(v.insurance, Dates::EmptyMask);
    // The vehicle code comes from the Coaster account, taken when the vehicle box was left.
    QCOMPARE(v.vehicleCode, CoasterCode);
    // The grid by the type still in the box; seats and dates kept.
    QCOMPARE(w->dg->rowCount(), 2);
    QCOMPARE(w->txtSeats->text(), QStringLiteral("30"));
    // Price was never typed and shows 0, while seats and license keep what was typed.
    QCOMPARE(w->txtPrice->text(), QStringLiteral("0"));
    QCOMPARE(w->mskLicense->Text(), QStringLiteral("99/99/9999"));

    // The picked vehicle modified; seats beyond the column refused by name.
    OpenVehicle(EntryMode::Modify);
    // Row 1 holds record 3, as the model loaded from it shows.
    clickRow(w->dg, 1);
    QCOMPARE(w->cmbModel->currentText(), QStringLiteral("Land Cruiser 'LC'"));
    // Twelve nines exceed the seats column, so MODIFY is refused with the seats message and the
    // focus goes to txtSeats.
    w->txtSeats->setText(QString(12, u'9'));
    seams.clear();
    QVERIFY(!press(w->cmdModify));
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Seats is out of range, please enter correct seats")});
    QCOMPARE(focusName(), QStringLiteral("txtSeats"));
    w->txtSeats->setText(QStringLiteral("29"));
    seams.clear();
    QVERIFY(press(w->cmdModify));
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Vehicle Detail has added successfully")});
    QCOMPARE(VehicleStore().numbered(3)->seats, 29);
    // A name that is no account's is refused.
    OpenVehicle(EntryMode::Enter);
    SetComboText(w->cmbVehicleNo, QStringLiteral("NO SUCH VEHICLE"));
    seams.clear();
    QVERIFY(!press(w->cmdSave));
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Party name not found, please enter correct party name")});
    // Still three vehicles: the refused save stored nothing.
    QCOMPARE(count("tblVehicle"), 3);
}

void TstRegisterWindows::alertMovedToTheOtherStatus()
{
    QVERIFY(openShared(true));
    ScriptedSeams seams;
    OpenAlert(EntryMode::Enter);
    frmAlert* w = settle(frmAlert::instance());
    QVERIFY(w);
    // A new alert starts as record 1 with status PROCESS, no event date and an empty grid.
    QCOMPARE(w->txtRecordNo->text(), QStringLiteral("1"));
    QCOMPARE(w->cmbStatus->currentText(), QStringLiteral("PROCESS"));
    QCOMPARE(w->mskEventDate->Text(), Dates::EmptyMask);
    QCOMPARE(w->dg->rowCount(), 0);

    w->cmbSubject->setFocus();
    Events::of(w->cmbSubject)->typeText(QStringLiteral("visa renewal"));
    w->mskAlertDate->setMaskText(QStringLiteral("01/04/2024"));
    // Thirty-six nines for the amount: refused, and nothing is stored.
    w->txtAmount->setText(QString(36, u'9'));
    QVERIFY(!press(w->cmdSave));
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Amount is out of range, please enter correct amount")});
    QCOMPARE(count("tblAlert"), 0);
    w->txtAmount->setText(QStringLiteral("1500"));
    seams.clear();
    QVERIFY(press(w->cmdSave));
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Alert Detail has added successfully")});
    // The subject was typed in lower case and is stored upper-cased as VISA RENEWAL.
    QCOMPARE(AlertStore().numbered(1)->subject, QStringLiteral("VISA RENEWAL"));
    QCOMPARE(AlertStore().numbered(1)->eventDate, Dates::EmptyMask);
    QCOMPARE(w->dg->rowCount(), 1);
    QCOMPARE(w->txtAmount->text(), QStringLiteral("0"));
    QCOMPARE(w->cmbSubject->currentText(), QString());
    // The subject just saved has become the only item in the subject list.
    QCOMPARE(TestSupport::comboItems(w->cmbSubject), QStringList{QStringLiteral("VISA RENEWAL")});
    QCOMPARE(w->txtRecordNo->text(), QStringLiteral("2"));

    // Picked, moved to COMPLETE: leaving the status box shows the done
    // alerts while the pick stays; MODIFY writes the status.
    OpenAlert(EntryMode::Modify);
    clickRow(w->dg, 0);
    QCOMPARE(w->txtRecordNo->text(), QStringLiteral("1"));
    QCOMPARE(w->txtAmount->text(), QStringLiteral("1500"));
    // The focus is put in the status box first, so moving it to the subject afterwards runs the
    // status box's leave handling; the grid then lists COMPLETE alerts, of which there are none
    // yet.
    w->cmbStatus->setFocus();
    SetComboText(w->cmbStatus, AlertText::Complete);
    w->cmbSubject->setFocus();
    QCOMPARE(w->dg->rowCount(), 0);
    // The record number is still 1, so the pick survives the grid's refill and MODIFY writes to
    // that record.
    QCOMPARE(w->txtRecordNo->text(), QStringLiteral("1"));
    seams.clear();
    QVERIFY(press(w->cmdModify));
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Alert Detail has added successfully")});
    QCOMPARE(AlertStore().numbered(1)->status, QStringLiteral("COMPLETE"));
    QCOMPARE(w->dg->rowCount(), 1);
    // The moved alert is no longer among the PROCESS rows.
    QCOMPARE(AlertGridRows(AlertText::Process).size(), 0);

    // DELETE with nothing picked refuses; picked, it deletes.
    OpenAlert(EntryMode::Delete);
    seams.clear();
    QVERIFY(!press(w->cmdDelete));
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Record # is not selected, please select the record in the list first")});
    // The delete that follows succeeds and empties tblAlert, which shows that row 0 held the one
    // alert.
    clickRow(w->dg, 0);
    seams.clear();
    QVERIFY(press(w->cmdDelete));
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Alert Detail has deleted successfully")});
    QCOMPARE(count("tblAlert"), 0);
}

void TstRegisterWindows::invoiceListedAndPrinted()
{
    QVERIFY(openShared(true));
    using namespace ServiceFixture;
    const QDate mar1(2024, 3, 1);
    // Four entries: vouchers 10 and 11 share invoice 1001 on 01/03/2024, voucher 11 has two
    // entries (VISA and BUS), and voucher 12 is the only entry on 31/03/2024.
    addEntry({1, 10, QStringLiteral("1001"), mar1, AcmeCode, Acme, AlphaCode, Alpha, QStringLiteral("HOTEL"), "100", "80"});
    addEntry({2, 11, QStringLiteral("1001"), mar1, ZetaCode, Zeta, BetaCode, Beta, QStringLiteral("VISA"), "50", "40"});
    addEntry({3, 11, QStringLiteral("1001"), mar1, ZetaCode, Zeta, BetaCode, Beta, QStringLiteral("BUS"), "20", "10"});
    addEntry({4, 12, QStringLiteral("1002"), QDate(2024, 3, 31), AcmeCode, Acme, AlphaCode, Alpha, QStringLiteral("X"), "1", "1"});
    ScriptedSeams seams;
    OpenOtherServicesInvoice();
    frmOtherServicesInvoice* w = settle(frmOtherServicesInvoice::instance());
    QVERIFY(w);
    // The window opens with empty dates, the label INVOICE #: and single invoice chosen.
    QCOMPARE(w->mskInvoiceDateFrom->Text(), Dates::EmptyMask);
    QCOMPARE(w->lblInvoice->text(), QStringLiteral("INVOICE #:"));
    QVERIFY(w->optSingleInvoice->isChecked());

    // A date that fails stops the list.
    w->mskInvoiceDateFrom->setMaskText(QStringLiteral("01/13/2024"));
    w->mskInvoiceDateTo->setMaskText(QStringLiteral("31/03/2024"));
    QVERIFY(!press(w->cmdInvoiceNo));
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Wrong date, please enter correct date")});
    QCOMPARE(w->dgDate->rowCount(), 0);
    w->mskInvoiceDateFrom->setMaskText(QStringLiteral("01/03/2024"));
    seams.clear();
    QVERIFY(press(w->cmdInvoiceNo));
    QVERIFY(seams.shown.isEmpty());
    // Listing relabels the number box VOUCHER #:, matching the voucher numbers the grid now shows.
    QCOMPARE(w->lblInvoice->text(), QStringLiteral("VOUCHER #:"));
    // Three rows for four entries, since voucher 11's two entries give one row; row 1 is voucher
    // 11 on 01/03/2024.
    QCOMPARE(w->dgDate->rowCount(), 3);
    QCOMPARE(w->dgDate->text(1, 0), QStringLiteral("11"));
    QCOMPARE(w->dgDate->text(1, 2), QStringLiteral("01/03/2024"));

    // A row picked with MULTIPLE INVOICE still gives its voucher number.
    w->optMultipleInvoice->setChecked(true);
    clickRow(w->dgDate, 1);
    QCOMPARE(w->txtInvoiceNo->text(), QStringLiteral("11"));
    QCOMPARE(w->mskDate->Text(), QStringLiteral("01/03/2024"));
    // Back to single invoice, voucher 11 prints alone: one viewer holding its two entries.
    w->optSingleInvoice->setChecked(true);
    QVERIFY(press(w->cmdInvoiceGenInv));
    QList<frmViewReport*> viewers = TestSupport::openViewers();
    QCOMPARE(viewers.size(), 1);
    QCOMPARE(viewers[0]->windowTitle(), QStringLiteral("OTHER SERVICES INVOICE"));
    QCOMPARE(int(viewers[0]->crViewer->reportSource()->orderedRows().size()), 2);
    // The print button stays enabled after printing, so another print can follow.
    QVERIFY(w->cmdInvoiceGenInv->isEnabled());

    // MULTIPLE INVOICE: every entry of the invoice number on the date.
    w->optMultipleInvoice->setChecked(true);
    // 1001 is the invoice number shared by the three entries dated 01/03/2024.
    w->txtInvoiceNo->setText(QStringLiteral("1001"));
    QVERIFY(press(w->cmdInvoiceGenInv));
    viewers = TestSupport::openViewers();
    QCOMPARE(viewers.size(), 2);
    // No order of viewers is assumed: the one with three rows is taken as the multiple invoice.
    frmViewReport* multiple = viewers[0]->crViewer->reportSource()->orderedRows().size() == 3 ? viewers[0] : viewers[1];
    QCOMPARE(int(multiple->crViewer->reportSource()->orderedRows().size()), 3);
    QVERIFY(seams.shown.isEmpty());

    // The close image unloads the window; the next opening starts afresh.
    w->imgCancel_Click();
    // The posted deletion is carried out now, so instance() below builds a new window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    OpenOtherServicesInvoice();
    // w is fetched again because the earlier window has been deleted.
    w = frmOtherServicesInvoice::instance();
    QCOMPARE(w->lblInvoice->text(), QStringLiteral("INVOICE #:"));
    QCOMPARE(w->dgDate->rowCount(), 0);
    QCOMPARE(w->txtInvoiceNo->text(), QString());
}

// Each row sets the mode, number and date, and expects the message and focus of the first check
// that fails, with no viewer opened.
void TstRegisterWindows::invoiceRefusals_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Both boxes are empty and the number's message is shown, so the number is checked before the
    // date.
    QTest::newRow("number empty, before the date") << true << "" << "" << QStringLiteral("Invoice # is missing, please enter invoice #") << "txtInvoiceNo";
    QTest::newRow("number empty, multiple") << false << "" << "01/03/2024" << QStringLiteral("Invoice # is missing, please enter invoice #")
                                            << "txtInvoiceNo";
    // "1O" ends in the letter O, so a single invoice refuses it as a voucher number.
    QTest::newRow("voucher # with a letter") << true << "1O" << "01/03/2024" << QStringLiteral("Voucher # must be a whole number for a single invoice, please enter correct voucher #")
                                             << "txtInvoiceNo";
    // An apostrophe and spaces in the number get the same refusal as any other non-digit text.
    QTest::newRow("voucher # with an apostrophe") << true << "1' OR 1=1" << "01/03/2024"
                                                  << QStringLiteral("Voucher # must be a whole number for a single invoice, please enter correct voucher #") << "txtInvoiceNo";
    // Twenty nines are all digits but beyond any integer, and get the same whole-number refusal.
    QTest::newRow("voucher # beyond any number") << true << "99999999999999999999" << "01/03/2024"
                                                 << QStringLiteral("Voucher # must be a whole number for a single invoice, please enter correct voucher #") << "txtInvoiceNo";
    QTest::newRow("date missing") << true << "11" << "" << QStringLiteral("Date is missing, please enter proper date") << "mskDate";
    // "A'1" would fail in single mode, but multiple mode takes it, so the wrong date is the fault
    // reported.
    QTest::newRow("date wrong, multiple") << false << "A'1" << "30/02/2024" << QStringLiteral("Wrong date, please enter correct date") << "mskDate";
}

void TstRegisterWindows::invoiceRefusals()
{
    QFETCH(bool, single);
    QFETCH(QString, number);
    QFETCH(QString, date);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QVERIFY(openShared(false));
    ScriptedSeams seams;
    OpenOtherServicesInvoice();
    frmOtherServicesInvoice* w = settle(frmOtherServicesInvoice::instance());
    QVERIFY(w);
    (single ? w->optSingleInvoice : w->optMultipleInvoice)->setChecked(true);
    w->txtInvoiceNo->setText(number);
    w->mskDate->setMaskText(date);
    // Here the press reports true even though a message is shown; the refusal is shown by the
    // single message, the focus and the absence of any viewer.
    QVERIFY(press(w->cmdInvoiceGenInv));
    QCOMPARE(seams.texts(), QStringList{message});
    QCOMPARE(focusName(), focus);
    QCOMPARE(TestSupport::openViewers().size(), 0);
}

void TstRegisterWindows::registerPrintsItsPeriodAndKeepsItsDates()
{
    // The day stays the same while the test runs, even across midnight.
    Clock::setToday(QDate::currentDate());
    const auto resetClock = qScopeGuard([] { Clock::setToday({}); });
    QVERIFY(openShared(false));
    // With the books closed at 31/12/2023 and FirstOpenDate 01/01/2024, the from date opens at
    // 01/01/2024 and the to date at today.
    ServiceFixture::storeClosingDate(QDate(2023, 12, 31));
    rt().FirstOpenDate = QDate(2024, 1, 1);
    ScriptedSeams seams;
    OpenOtherServiceRegister();
    frmOtherServiceRegister* w = settle(frmOtherServiceRegister::instance());
    QVERIFY(w);
    QCOMPARE(w->mskDateFrom->Text(), QStringLiteral("01/01/2024"));
    QCOMPARE(w->mskDateTo->Text(), Dates::show(Clock::today()));
    QVERIFY(w->optOtherServicesRegister->isChecked());
    // "31/0_/2024" leaves a month place empty: the date is missing, and the focus goes back to
    // mskDateTo.
    w->mskDateTo->setMaskText(QStringLiteral("31/0_/2024"));
    QVERIFY(!press(w->cmdSearchRegister));
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Date is missing, please enter proper date")});
    QCOMPARE(focusName(), QStringLiteral("mskDateTo"));
    w->mskDateTo->setMaskText(QStringLiteral("31/03/2024"));
    seams.clear();
    QVERIFY(press(w->cmdSearchRegister));
    QVERIFY(seams.shown.isEmpty());
    const QList<frmViewReport*> viewers = TestSupport::openViewers();
    QCOMPARE(viewers.size(), 1);
    QCOMPARE(viewers[0]->windowTitle(), QStringLiteral("OTHER SERVICES REGISTER"));
    // The typed to date reaches the report as the text of its txtDateTo object.
    QCOMPARE(viewers[0]->crViewer->reportSource()->textObject(QStringLiteral("txtDateTo")), QStringLiteral("31/03/2024"));
    // The search also stores its period in tblQVClientInfo; EDate, column 1, is read back as
    // 31/03/2024.
    const QSqlRecord params = db().rows(QStringLiteral("SELECT SDate, EDate FROM tblQVClientInfo")).value(0);
    QCOMPARE(Dates::fromDb(params.value(1)), QDate(2024, 3, 31));
    // After printing, the focus returns to the from date.
    QCOMPARE(focusName(), QStringLiteral("mskDateFrom"));

    // CANCEL hides it with its dates; the item shows them again.
    w->cmdCancel->click();
    QVERIFY(!w->isVisible());
    OpenOtherServiceRegister();
    // The reopened window shows the typed to date again, not today.
    QCOMPARE(w->mskDateTo->Text(), QStringLiteral("31/03/2024"));
}

void TstRegisterWindows::reportWindowsPrintWhatIsTyped()
{
    QVERIFY(openShared(true));
    // One hotel dated 05/03/2024 in Makkah and two vehicles, of types BUS and VAN, give each
    // report a known row count.
    HotelStore().save(hotel(Hilton, HiltonCode, QDate(2024, 3, 5), RegisterText::Makkah), Admin);
    VehicleStore().save(vehicle(Coaster, CoasterCode, QStringLiteral("BUS")), Admin);
    VehicleStore().save(vehicle(Hiace, HiaceCode, QStringLiteral("VAN")), Admin);
    rt().FirstOpenDate = QDate(2024, 1, 1);
    ScriptedSeams seams;

    OpenHotelReport();
    frmHotelReport* h = settle(frmHotelReport::instance());
    QVERIFY(h);
    // The location starts unpicked and cannot be typed into.
    QCOMPARE(h->cmbLocation->currentText(), QString());
    QCOMPARE(h->cmbLocation->currentIndex(), -1);
    QVERIFY(!h->cmbLocation->isEditable());
    // Group accounts are left out of the report's hotel names as well.
    QVERIFY(!TestSupport::comboItems(h->cmbHotelName).contains(Hotels));
    h->cmbHotelName->setFocus();
    // "hil" is typed key by key instead of a full name; the report title shows it as typed, and
    // the one Hilton hotel matches.
    Events::of(h->cmbHotelName)->typeText(QStringLiteral("hil"));
    QVERIFY(press(h->cmdSearch));
    QList<frmViewReport*> viewers = TestSupport::openViewers();
    QCOMPARE(viewers.size(), 1);
    QCOMPARE(viewers[0]->windowTitle(), QStringLiteral("HOTEL REPORT"));
    QCOMPARE(viewers[0]->crViewer->reportSource()->textObject(QStringLiteral("txtTitle")), QStringLiteral("hil"));
    QCOMPARE(int(viewers[0]->crViewer->reportSource()->orderedRows().size()), 1);
    TestSupport::closeViewers();
    // A date that fails prints nothing.
    h->mskDateFrom->setMaskText(QStringLiteral("00/01/2024"));
    QVERIFY(!press(h->cmdSearch));
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Wrong date, please enter correct date")});
    QCOMPARE(TestSupport::openViewers().size(), 0);

    OpenVehicleReport();
    frmVehicleReport* v = settle(frmVehicleReport::instance());
    QVERIFY(v);
    // The type list holds the two stored types, and nothing is picked at first.
    QCOMPARE(TestSupport::comboItems(v->cmbType), (QStringList{QStringLiteral("BUS"), QStringLiteral("VAN")}));
    QCOMPARE(v->cmbType->currentIndex(), -1);
    QCOMPARE(TestSupport::comboItems(v->cmbVehicleNo), (QStringList{Coaster, Hiace}));
    // Index 1 picks VAN, and the report then lists one row.
    v->cmbType->setCurrentIndex(1);
    seams.clear();
    QVERIFY(press(v->cmdSearch));
    viewers = TestSupport::openViewers();
    QCOMPARE(viewers.size(), 1);
    QCOMPARE(viewers[0]->crViewer->reportSource()->textObject(QStringLiteral("txtTitle")),
             QStringLiteral("VEHICLE REPORT"));
    QCOMPARE(int(viewers[0]->crViewer->reportSource()->orderedRows().size()), 1);
    QVERIFY(seams.shown.isEmpty());
    // CANCEL keeps the pick; only unloading empties it.
    v->cmdCancel->click();
    OpenVehicleReport();
    // The reopened window still shows VAN picked.
    QCOMPARE(v->cmbType->currentText(), QStringLiteral("VAN"));
}

// The two report windows open from the menu and their labels with the focus
// in their first box, also when shown again after CANCEL, so Enter on a
// fresh window moves on and prints nothing.
void TstRegisterWindows::reportWindowsOpenInTheirFirstBox()
{
    QVERIFY(openShared(false));
    rt().FirstOpenDate = QDate(2024, 1, 1);
    frmMDIKorvant* main = frmMDIKorvant::instance();
    main->show();
    // The main window is activated so the focus checks below find the focus inside it.
    main->activateWindow();
    ScriptedSeams seams;
    struct Step {
        const char* item;
        const char* window;
        const char* focus;
        bool cancelAfter;   // CANCEL hides the window, so the next step shows it again
    };
    const Step steps[] = {
        {"mnuViewHotelReports", "frmHotelReport", "cmbHotelName", true},
        {"lblHotelReport", "frmHotelReport", "cmbHotelName", false},
        {"mnuViewVehicleReport", "frmVehicleReport", "cmbVehicleNo", true},
        {"lblTransportReport", "frmVehicleReport", "cmbVehicleNo", false},
    };
    for (const Step& s : steps) {
        // Names the step in failure messages, e.g. "mnuViewHotelReports frmHotelReport".
        const QString where = QStringLiteral("%1 %2").arg(QLatin1String(s.item), QLatin1String(s.window));
        if (QLatin1String(s.item) == QLatin1String("lblHotelReport"))
            main->lblHotelReport_Click();
        else if (QLatin1String(s.item) == QLatin1String("lblTransportReport"))
            main->lblTransportReport_Click();
        else
            main->runItem(QLatin1String(s.item));
        // Waits up to five seconds for the focus to reach the main window, because showing and
        // activating a child can take several event-loop turns.
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::focusWidget() && QApplication::focusWidget()->window() == main, 5000);
        QWidget* focus = QApplication::focusWidget();
        QWidget* owner = focus;
        // Walks up from the focused widget to the report window. Finding no ancestor with that
        // name means the focus is elsewhere, which is reported with the focused box's name.
        while (owner && owner->objectName() != QLatin1String(s.window))
            owner = owner->parentWidget();
        QVERIFY2(owner, qPrintable(where + QStringLiteral(": focus in ") + focusName()));
        QVERIFY2(focusName() == QLatin1String(s.focus), qPrintable(where + QStringLiteral(": focus in ") + focusName()));
        // Return in the first box must neither show a message nor open a viewer.
        QTest::keyClick(focus, Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY2(seams.shown.isEmpty(), qPrintable(where + QStringLiteral(": ") + seams.last()));
        QVERIFY2(TestSupport::openViewers().isEmpty(), qPrintable(where));
        // CANCEL after each menu step hides the window, so the label step that follows shows a
        // hidden window again and must still put the focus in its first box.
        if (s.cancelAfter)
            owner->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    }
    unloadAll();
    frmMDIKorvant::unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// QTEST_MAIN creates the QApplication these widget tests need and runs every slot once for each
// engine row.
QTEST_MAIN(TstRegisterWindows)
#include "tst_registerwindows.moc"
