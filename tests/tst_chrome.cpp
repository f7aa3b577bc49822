// The window chrome: task windows sized and placed in twips inside the MDI
// area, the outer-frame centring and title label, a window made taller for
// a frame that would reach its images, the minimise image and its flag
// across unloads, hide against unload, the unload question and the
// activation hook.

#include "core/forms/Chrome.h"
#include "core/forms/TaskWindow.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace {

// A task window as the later windows are written: an outer frame with a
// title frame, a title label and one box.
class frmProbe : public TaskWindowOf<frmProbe> {
    Q_OBJECT
    friend TaskWindowOf<frmProbe>;
    frmProbe()
    {
        ShortCaption = QStringLiteral("PROBE");
        frOuterProbe = new QFrame(this);
        Twips::setGeometry(frOuterProbe, 0, 0, 9000, 6000);
        frProbe = new QFrame(frOuterProbe);
        Twips::setGeometry(frProbe, 300, 300, 8400, 2400);
        lblProbe = new QLabel(QStringLiteral("PROBE"), frProbe);
        imgLeft = new QLabel(frProbe);
        imgRight = new QLabel(frProbe);
        txtName = new QLineEdit(frOuterProbe);
        Twips::setGeometry(txtName, 600, 3000, 3000, 300);
    }

public:
    QFrame* frOuterProbe;
    QFrame* frProbe;
    QLabel* lblProbe;
    QLabel* imgLeft;
    QLabel* imgRight;
    QLineEdit* txtName;

    void Form_Load() override
    {
        ++Loads;
        CenterFrame(this, frOuterProbe);
        SetTitleLabel(lblProbe, frProbe);
    }
    void Form_Activate() override { ++Activations; }
    bool Form_QueryUnload() override { return !RefuseUnload; }

    static inline int Loads = 0;
    static inline int Activations = 0;
    static inline bool RefuseUnload = false;
};

// A second window, for the minimise flag (which lives for the whole run) and
// for switching between windows.
class frmOther : public TaskWindowOf<frmOther> {
    Q_OBJECT
    friend TaskWindowOf<frmOther>;
    frmOther() { ShortCaption = QStringLiteral("OTHER WINDOW"); }

public:
    void Form_Activate() override { ++Activations; }
    static inline int Activations = 0;
};

// A window whose outer frame is too tall for the fixed height: centred, its
// top would come within 120 of the images (which end 300 below the top).
class frmTall : public TaskWindowOf<frmTall> {
    Q_OBJECT
    friend TaskWindowOf<frmTall>;
    frmTall()
    {
        ShortCaption = QStringLiteral("TALL");
        frOuterTall = new QFrame(this);
        Twips::setGeometry(frOuterTall, 0, 0, 9000, 7290);
        setFormHeight(FormHeightFor(7290));
    }

public:
    QFrame* frOuterTall;
    void Form_Load() override { CenterFrame(this, frOuterTall); }
};

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QRect px(double left, double top, double width, double height)
{
    return QRect(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height));
}

} // namespace

class TstChrome : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void taskWindowIsFixedBesideThePanel();
    void frameIsCentredAndTitleStyled();
    void tallFrameMakesATallerWindow();
    void minimiseFlagSurvivesUnloads();
    void hideKeepsValuesUnloadLoadsAgain();
    void unloadQuestionCanRefuse();
    void activationRunsWhenTheWindowBecomesActive();

private:
    QWidget* main_ = nullptr;
    QMdiArea* area_ = nullptr;
};

void TstChrome::initTestCase()
{
    // A stand-in for the main window: a side panel of 1575 twips and the MDI area.
    main_ = new QWidget();
    auto* row = new QHBoxLayout(main_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* panel = new QWidget(main_);
    panel->setFixedWidth(Twips::toPixels(1575));
    area_ = new QMdiArea(main_);
    row->addWidget(panel);
    row->addWidget(area_, 1);
    main_->resize(Twips::toPixels(Chrome::MainWidth), Twips::toPixels(Chrome::MainHeight));
    Chrome::setHost(area_, 1575);
    main_->show();
    main_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main_));
}

void TstChrome::cleanup()
{
    frmProbe::RefuseUnload = false;
    if (frmProbe::exists())
        frmProbe::instance()->Unload();
    if (frmOther::exists())
        frmOther::instance()->Unload();
    if (frmTall::exists())
        frmTall::instance()->Unload();
    flushDeletes();
}

void TstChrome::taskWindowIsFixedBesideThePanel()
{
    frmProbe* w = frmProbe::instance();
    w->Show();
    QMdiSubWindow* sub = w->subWindow();
    QVERIFY(sub);
    QCOMPARE(sub->mdiArea(), area_);
    QVERIFY(sub->isVisible());
    QVERIFY(sub->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(Twips::width(sub), 11895);
    QCOMPARE(Twips::height(sub), 7815);
    // top = (11240 - 7815) / 2; left = (15360 - 11895 - 1575) / 2 - 850
    QCOMPARE(sub->geometry(), px(95, 1712.5, 11895, 7815));
    QCOMPARE(w->geometry(), QRect(QPoint(0, 0), sub->size()));   // no border around the window
    QCOMPARE(Twips::left(w->imgCancel), Chrome::CloseImageLeft);
    QVERIFY(w->imgMinimize->isVisible());

    // Laid out the same whatever was done to it before.
    sub->setGeometry(0, 0, 300, 200);
    w->ApplyLayout();
    QCOMPARE(sub->geometry(), px(95, 1712.5, 11895, 7815));
}

void TstChrome::frameIsCentredAndTitleStyled()
{
    frmProbe* w = frmProbe::instance();
    // (11240 - 6000) / 2 - 1725 and (15360 - 9000) / 2 - 1730
    QCOMPARE(w->frOuterProbe->geometry(), px(1450, 895, 9000, 6000));

    // 100 narrower than its frame and centred in it, 570 high at 120, white on teal.
    QCOMPARE(w->lblProbe->geometry(), px(50, 120, 8300, 570));
    QVERIFY(w->lblProbe->autoFillBackground());
    QCOMPARE(w->lblProbe->palette().color(QPalette::Window), QColor(0x01, 0x7C, 0x6A));
    QCOMPARE(w->lblProbe->palette().color(QPalette::WindowText), QColor(Qt::white));

    Twips::setGeometry(w->imgLeft, 0, 0, 255, 255);
    Twips::setGeometry(w->imgRight, 0, 0, 255, 255);
    SetTitleLabelWithIcons(w->lblProbe, w->frProbe, w->imgLeft, w->imgRight);
    QCOMPARE(w->imgLeft->pos(), px(200, 2400 - 455, 0, 0).topLeft());
    QCOMPARE(w->imgRight->pos(), px(8400 - 455, 2400 - 455, 0, 0).topLeft());
}

void TstChrome::tallFrameMakesATallerWindow()
{
    // A frame that leaves the images clear keeps the fixed height: centred,
    // 6000 high, its top is at (11240 - 6000) / 2 - 1725 = 895.
    QCOMPARE(FormHeightFor(6000), 7815);
    // At 7100, 345 = 300 + 45: still within 120 of the images' foot.
    QCOMPARE(FormHeightFor(7100), 7815 + 2 * 75);
    // At 7290 the top would be 250, 170 short of 420: the window grows by
    // twice that, above and below the frame.
    QCOMPARE(FormHeightFor(7290), 7815 + 340);

    frmTall* w = frmTall::instance();
    w->Show();
    QMdiSubWindow* sub = w->subWindow();
    QVERIFY(sub);
    QCOMPARE(w->formHeight(), 8155);
    // top = (11240 - 8155) / 2, the left as every window's.
    QCOMPARE(sub->geometry(), px(95, 1542.5, 11895, 8155));
    // The frame at 250 + 170 in the window: where a window of the fixed
    // height would put it on the main window, 1712.5 + 250 = 1542.5 + 420.
    QCOMPARE(w->frOuterTall->geometry(), px(1450, 420, 9000, 7290));
    QVERIFY(w->imgCancel->geometry().bottom() < w->frOuterTall->y());
    QVERIFY(w->imgMinimize->geometry().bottom() < w->frOuterTall->y());

    // Laid out again (after a minimise), it keeps its height.
    sub->setGeometry(0, 0, 300, 200);
    w->ApplyLayout();
    QCOMPARE(sub->geometry(), px(95, 1542.5, 11895, 8155));
}

void TstChrome::minimiseFlagSurvivesUnloads()
{
    const QRect placed = px(95, 1712.5, 11895, 7815);
    frmOther* w = frmOther::instance();
    w->Show();
    QMdiSubWindow* sub = w->subWindow();

    // Before the first minimise a size change is left alone.
    QVERIFY(!w->WasMinimized);
    sub->resize(400, 300);
    QCOMPARE(sub->size(), QSize(400, 300));
    w->ApplyLayout();

    // The image minimises the window with a border and the short caption.
    QTest::mouseClick(w->imgMinimize, Qt::LeftButton);
    QVERIFY(sub->isMinimized());
    QVERIFY(!(sub->windowFlags() & Qt::FramelessWindowHint));
    QCOMPARE(sub->windowTitle(), QStringLiteral("OTHER WINDOW"));
    QVERIFY(w->WasMinimized);

    // Restoring brings back the borderless window at its fixed size and place.
    sub->showNormal();
    QVERIFY(!sub->isMinimized());
    QVERIFY(sub->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(sub->windowTitle(), QString());
    QCOMPARE(sub->geometry(), placed);
    // From now on every size change is put back, maximising included.
    sub->resize(400, 300);
    QCOMPARE(sub->geometry(), placed);
    sub->showMaximized();
    QTRY_COMPARE(sub->geometry(), placed);
    QVERIFY(!sub->isMaximized());

    // The flag belongs to the window class: unloading keeps it.
    QVERIFY(w->Unload());
    flushDeletes();
    QVERIFY(!frmOther::exists());
    frmOther* again = frmOther::instance();
    QVERIFY(again->WasMinimized);
    again->Show();
    again->subWindow()->resize(400, 300);
    QCOMPARE(again->subWindow()->geometry(), placed);
}

void TstChrome::hideKeepsValuesUnloadLoadsAgain()
{
    frmProbe::Loads = 0;
    QPointer<frmProbe> w = frmProbe::instance();
    QCOMPARE(frmProbe::Loads, 1);
    w->Show();
    w->txtName->setText(QStringLiteral("TYPED"));

    // Hidden: still loaded, values kept, no second load.
    w->Hide();
    QVERIFY(!w->isVisible());
    QVERIFY(frmProbe::exists());
    QCOMPARE(frmProbe::instance(), w.data());
    frmProbe::instance()->Show();
    QVERIFY(w->isVisible());
    QCOMPARE(w->txtName->text(), QStringLiteral("TYPED"));
    QCOMPARE(frmProbe::Loads, 1);

    // The close image unloads: the widget goes, the next use loads afresh.
    QTest::mouseClick(w->imgCancel, Qt::LeftButton);
    QVERIFY(!frmProbe::exists());
    flushDeletes();
    QVERIFY(w.isNull());
    frmProbe* fresh = frmProbe::instance();
    QCOMPARE(frmProbe::Loads, 2);
    QCOMPARE(fresh->txtName->text(), QString());
    QVERIFY(!fresh->isVisible());   // loaded, not shown until asked
}

void TstChrome::unloadQuestionCanRefuse()
{
    frmProbe* w = frmProbe::instance();
    w->Show();
    frmProbe::RefuseUnload = true;
    w->imgCancel_Click();
    QVERIFY(frmProbe::exists());
    QVERIFY(w->isVisible());
    // The minimised window's close box asks the same question.
    w->subWindow()->close();
    QVERIFY(frmProbe::exists());
    QVERIFY(w->subWindow()->isVisible());

    frmProbe::RefuseUnload = false;
    w->subWindow()->close();
    QVERIFY(!frmProbe::exists());
}

void TstChrome::activationRunsWhenTheWindowBecomesActive()
{
    frmProbe::Activations = 0;
    frmOther::Activations = 0;
    frmProbe* a = frmProbe::instance();
    frmOther* b = frmOther::instance();
    QCOMPARE(frmProbe::Activations, 0);   // loading is not activating

    a->Show();
    QCOMPARE(frmProbe::Activations, 1);
    a->Show();   // already the active window
    QCOMPARE(frmProbe::Activations, 1);
    b->Show();
    QCOMPARE(frmOther::Activations, 1);
    a->Show();
    QCOMPARE(frmProbe::Activations, 2);
    // Clicking the other child window activates it.
    area_->setActiveSubWindow(b->subWindow());
    QCOMPARE(frmOther::Activations, 2);

    // Another window of the program (a report viewer, say) takes over; coming
    // back to the main window activates the active child again.
    QWidget viewer;
    viewer.resize(200, 100);
    viewer.show();
    viewer.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&viewer));
    main_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main_));
    QTRY_COMPARE(frmOther::Activations, 3);
    QCOMPARE(frmProbe::Activations, 2);

    // A modal box coming and going does not.
    QWidget box;
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    box.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    box.hide();
    main_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main_));
    QCoreApplication::processEvents();
    QCOMPARE(frmOther::Activations, 3);

    // Hiding the active window hands the activation to the one below it.
    b->Hide();
    QCOMPARE(area_->activeSubWindow(), a->subWindow());
    QCOMPARE(frmProbe::Activations, 3);
    b->Show();
    QCOMPARE(frmOther::Activations, 4);
}

QTEST_MAIN(TstChrome)
#include "tst_chrome.moc"
