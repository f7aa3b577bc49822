/*
 * Places task windows inside the main window's MDI area in twips and tracks which of them is
 * active, calling each one's Form_Activate once per activation. setHost records the area and
 * main-window sizes that every layout function reads through host(), so it must run before any
 * form is laid out. Activation comes from two signals: the area's subWindowActivated, and the
 * application's focus-window change. The second notices when another non-modal window of the
 * program takes the focus and re-activates the area's child when the main window gets it back.
 */
#include "core/forms/Chrome.h"

#include "core/forms/Events.h"
#include "core/forms/TaskWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QWindow>
#include <cmath>

namespace ChromeActivation {
// Declared ahead so the focus handler in the unnamed namespace below can call them.
void activate(TaskWindow* w);
void leave(TaskWindow* w);
}

namespace Twips {

int toPixels(double twips)
{
    // Rounded to the nearest pixel, so a twips value read back through fromPixels can differ
    // slightly from the one set.
    return static_cast<int>(std::lround(twips / PerPixel));
}

int left(const QWidget* w) { return fromPixels(w->x()); }
int top(const QWidget* w) { return fromPixels(w->y()); }
int width(const QWidget* w) { return fromPixels(w->width()); }
int height(const QWidget* w) { return fromPixels(w->height()); }

// Each setter changes one coordinate and keeps the other as the widget has it now.
void setLeft(QWidget* w, double twips) { w->move(toPixels(twips), w->y()); }
void setTop(QWidget* w, double twips) { w->move(w->x(), toPixels(twips)); }
void setWidth(QWidget* w, double twips) { w->resize(toPixels(twips), w->height()); }
void setHeight(QWidget* w, double twips) { w->resize(w->width(), toPixels(twips)); }

void setGeometry(QWidget* w, double l, double t, double wd, double ht)
{
    w->setGeometry(toPixels(l), toPixels(t), toPixels(wd), toPixels(ht));
}

} // namespace Twips

namespace {

Chrome::Host g_host;
// The current subWindowActivated connection, kept so a later setHost can cut it before connecting
// the new area.
QMetaObject::Connection g_areaConnection;

// The task window that last became active; cleared when it is hidden or
// another window of the program takes over.
QPointer<TaskWindow> g_current;
// True while another (non-modal) window of the program has the focus, so
// that coming back to the main window activates its active child again.
bool g_away = false;

// Null for a null subwindow or for one that holds anything other than a TaskWindow.
TaskWindow* taskOf(QMdiSubWindow* s)
{
    return s ? qobject_cast<TaskWindow*>(s->widget()) : nullptr;
}

QWidget* widgetOfWindow(QWindow* w)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() == w)
            return top;
    }
    return nullptr;
}

void onFocusWindowChanged(QWindow* w)
{
    QMdiArea* area = g_host.area;
    if (!area || !w)
        return;   // no main window, or the focus left the program
    QWidget* main = area->window();
    // Focus returning to the main window re-activates its child only after an away spell;
    // otherwise subWindowActivated has already done so.
    if (main->windowHandle() == w) {
        if (!g_away)
            return;
        g_away = false;
        QMdiSubWindow* s = area->activeSubWindow();
        // g_current was cleared when the focus left, so activate does not skip this child as
        // already current.
        if (TaskWindow* tw = taskOf(s); tw && s->isVisible())
            ChromeActivation::activate(tw);
        return;
    }
    // Message boxes, the log-on and other modal boxes, menus and tips do not
    // take the activation from the child window; a window of its own does.
    QWidget* top = widgetOfWindow(w);
    if (!top || top->isModal())
        return;
    const Qt::WindowType type = top->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen)
        return;
    // Clearing g_current makes the next activation of any child, even the same one, call
    // Form_Activate again.
    g_away = true;
    g_current = nullptr;
}

} // namespace

namespace ChromeActivation {

void activate(TaskWindow* w)
{
    // A window not yet loaded, or the one already current, is skipped, so repeated signals give a
    // single Form_Activate.
    if (!w || !w->isLoaded() || g_current == w)
        return;
    // Set before the call, so an activation of the same window from inside Form_Activate returns
    // at once.
    g_current = w;
    RunGuarded([w] { w->Form_Activate(); });
}

void leave(TaskWindow* w)
{
    // Only the current window clears it; leaving any other window changes nothing.
    if (g_current == w)
        g_current = nullptr;
}

} // namespace ChromeActivation

namespace Chrome {

void setHost(QMdiArea* area, int sidePanelWidthTwips, int mainWidthTwips, int mainHeightTwips)
{
    // Disconnecting first keeps an earlier area from still calling activate.
    QObject::disconnect(g_areaConnection);
    g_host.area = area;
    g_host.sidePanelWidth = sidePanelWidthTwips;
    g_host.mainWidth = mainWidthTwips;
    g_host.mainHeight = mainHeightTwips;
    // A new host starts with no current window and not away.
    g_current = nullptr;
    g_away = false;
    if (area) {
        g_areaConnection = QObject::connect(area, &QMdiArea::subWindowActivated, area,
                                            [](QMdiSubWindow* s) {
                                                if (TaskWindow* tw = taskOf(s); tw && s->isVisible())
                                                    ChromeActivation::activate(tw);
                                            });
    }
    // The focus signal is connected once per process, however many times setHost is called; the
    // handler reads g_host, so it follows the latest host.
    static const bool focusWatched = [] {
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp, &onFocusWindowChanged);
        return true;
    }();
    Q_UNUSED(focusWatched);
}

const Host& host()
{
    return g_host;
}

QIcon programIcon()
{
    // Drawn once at first use: a rounded square in TitleBack with a bold white K, at 16, 32 and 64
    // pixels, its corner radius a fifth of the size.
    static const QIcon icon = [] {
        QIcon i;
        for (int size : {16, 32, 64}) {
            QPixmap pm(size, size);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(TitleBack);
            p.drawRoundedRect(QRectF(0, 0, size, size), size * 0.2, size * 0.2);
            QFont f;
            f.setBold(true);
            f.setPixelSize(int(size * 0.72));
            p.setFont(f);
            p.setPen(Qt::white);
            p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("K"));
            p.end();
            i.addPixmap(pm);
        }
        return i;
    }();
    return icon;
}

} // namespace Chrome

namespace {

void applyFormLayout(TaskWindow* form, QWidget* closeImage)
{
    QWidget* outer = form->outerWidget();
    // Borderless, normal state. setWindowState does not show a hidden window.
    form->setBorderless(true);
    // A visible form leaves minimized, maximized or full-screen with showNormal; a hidden one only
    // has its state cleared.
    if (outer->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) {
        if (outer->isVisible())
            outer->showNormal();
        else
            outer->setWindowState(Qt::WindowNoState);
    }
    // The size is set first, because the centring below reads it back in twips.
    Twips::setHeight(outer, form->formHeight());
    Twips::setWidth(outer, Chrome::FormWidth);
    if (closeImage)
        Twips::setLeft(closeImage, Chrome::CloseImageLeft);
    const Chrome::Host& h = Chrome::host();
    Twips::setTop(outer, (h.mainHeight - Twips::height(outer)) / 2.0);
    // Centred in the main width less the side panel, then moved 850 twips further left. Example:
    // main 12000, panel 2000 and form 8000 give (12000 - 8000 - 2000) / 2 - 850 = 150.
    Twips::setLeft(outer, (h.mainWidth - Twips::width(outer) - h.sidePanelWidth) / 2.0 - 850);
}

} // namespace

void SetFormLayout(TaskWindow* form, QWidget* closeImage)
{
    applyFormLayout(form, closeImage);
}

void SetFormLayoutPlain(TaskWindow* form)
{
    applyFormLayout(form, nullptr);
}

namespace {

// What a window of the fixed height puts above its outer frame (CenterFrame).
double frameTop(int mainHeight, int frameHeight)
{
    // Example: main 9000 and frame 5000 give 2000 - 1725 = 275.
    return (mainHeight - frameHeight) / 2.0 - 1725;
}

} // namespace

void CenterFrame(QWidget* form, QWidget* frame)
{
    const Chrome::Host& h = Chrome::host();
    const auto* task = qobject_cast<const TaskWindow*>(form);
    // A form taller than Chrome::FormHeight moves its frame down by half the extra height; a plain
    // QWidget counts as no taller.
    const int taller = task ? task->formHeight() - Chrome::FormHeight : 0;
    Twips::setTop(frame, frameTop(h.mainHeight, Twips::height(frame)) + taller / 2.0);
    Twips::setLeft(frame, (h.mainWidth - Twips::width(frame)) / 2.0 - 1730);
}

int FormHeightFor(int frameHeight)
{
    // The frame's top clear of the images by the margin the frames keep.
    constexpr int Clear = Chrome::ImageTop + Chrome::ImageSize + 120;
    // shortBy is how far the frame's top, at the standard main height, lies above Clear.
    const double shortBy = Clear - frameTop(Chrome::MainHeight, frameHeight);
    // The form grows by twice the shortfall, since CenterFrame moves the frame down by half the
    // added height. Example: shortBy 100.4 rounds up to 101, so the form grows by 202 and the
    // frame moves down 101.
    return shortBy > 0 ? Chrome::FormHeight + 2 * int(std::ceil(shortBy)) : Chrome::FormHeight;
}

void SetTitleLabel(QLabel* label, QWidget* frame)
{
    const int frameWidth = Twips::width(frame);
    // This leaves 50 twips clear on each side of the frame.
    const int width = frameWidth - 100;
    Twips::setGeometry(label, (frameWidth - width) / 2.0, Chrome::TitleTop, width, Chrome::TitleHeight);
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    // All three colour groups are set, so the title keeps its colours when the window is inactive
    // or disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, Chrome::TitleBack);
        p.setColor(group, QPalette::WindowText, Chrome::TitleText);
    }
    label->setPalette(p);
    label->setAlignment(Qt::AlignCenter);
}

void SetTitleLabelWithIcons(QLabel* label, QWidget* frame, QWidget* leftImage, QWidget* rightImage)
{
    SetTitleLabel(label, frame);
    const int frameHeight = Twips::height(frame);
    Twips::setLeft(leftImage, 200);
    // Both images sit 455 twips above the frame's bottom, and the right one also sits 455 twips
    // from the frame's right edge.
    Twips::setTop(leftImage, frameHeight - 455);
    Twips::setLeft(rightImage, Twips::width(frame) - 455);
    Twips::setTop(rightImage, frameHeight - 455);
}
