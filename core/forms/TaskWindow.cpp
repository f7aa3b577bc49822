/*
 * Builds the frame task windows share: a frameless window, placed in the host's MDI area when
 * there is one or standing alone otherwise, with painted close and minimise images. Its outer
 * widget, the MDI child or the window itself, is watched by eventFilter, so a restore after a
 * minimise brings back the borderless layout and a close becomes Unload(). load() must run after
 * construction and before Show(). Unload() asks Form_QueryUnload, runs Form_Unload, clears the
 * class's instance and deletes the outer widget later. ChromeActivation is told of each activation
 * in Show() and of each leave on hide, unload and destruction.
 */
#include "core/forms/TaskWindow.h"

#include "core/forms/Chrome.h"
#include "core/forms/Events.h"

#include <QButtonGroup>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>

namespace ChromeActivation {
void activate(TaskWindow* w);
void leave(TaskWindow* w);
}

namespace {
// The minimise image sits left of the close image.
constexpr int MinimizeImageLeft = Chrome::CloseImageLeft - 300;
}

ChromeImage::ChromeImage(Kind kind, QWidget* parent)
    : QLabel(parent), kind_(kind)
{
    setObjectName(kind == Close ? QStringLiteral("imgCancel") : QStringLiteral("imgMinimize"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(kind == Close ? QStringLiteral("Close") : QStringLiteral("Minimise"));
    // The minimise image sits 300 twips left of the close image at the same top and size.
    Twips::setGeometry(this, kind == Close ? Chrome::CloseImageLeft : MinimizeImageLeft, Chrome::ImageTop,
                       Chrome::ImageSize, Chrome::ImageSize);
}

void ChromeImage::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        pressed_ = true;
    e->accept();
}

void ChromeImage::mouseReleaseEvent(QMouseEvent* e)
{
    // A click needs a left press and a left release inside the image; pressing and then dragging
    // off drops it, as with a button.
    const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
    e->accept();
    if (click)
        emit clicked();
}

void ChromeImage::enterEvent(QEnterEvent* e)
{
    hover_ = true;
    update();
    QLabel::enterEvent(e);
}

void ChromeImage::leaveEvent(QEvent* e)
{
    hover_ = false;
    update();
    QLabel::leaveEvent(e);
}

void ChromeImage::paintEvent(QPaintEvent*)
{
    // No artwork: a rounded teal square with a white cross or bar.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Hovering Close turns it red; hovering Minimise lightens the title colour by 30%.
    QColor back = kind_ == Close && hover_ ? QColor(178, 34, 34) : Chrome::TitleBack;
    if (hover_ && kind_ == Minimize)
        back = back.lighter(130);
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(r, 3, 3);
    QPen pen(Qt::white, 1.8);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // The cross or bar keeps a margin of 30% of the width from each side of the square.
    const qreal m = r.width() * 0.3;
    if (kind_ == Close) {
        p.drawLine(QPointF(r.left() + m, r.top() + m), QPointF(r.right() - m, r.bottom() - m));
        p.drawLine(QPointF(r.right() - m, r.top() + m), QPointF(r.left() + m, r.bottom() - m));
    } else {
        const qreal y = r.bottom() - m;
        p.drawLine(QPointF(r.left() + m, y), QPointF(r.right() - m, y));
    }
}

namespace {

// Tab enters a group of options at its chosen one.
QWidget* focusAsTabEnters(QWidget* box)
{
    // Only an exclusive group with a checked option redirects; otherwise the box itself takes the
    // focus.
    if (auto* option = qobject_cast<QRadioButton*>(box)) {
        if (QButtonGroup* group = option->group(); group && group->exclusive() && group->checkedButton())
            return group->checkedButton();
    }
    return box;
}

} // namespace

TaskWindow::TaskWindow(ClassState& state)
    : QWidget(nullptr), WasMinimized(state.WasMinimized), class_(state), formHeight_(Chrome::FormHeight)
{
    imgCancel = new ChromeImage(ChromeImage::Close, this);
    imgMinimize = new ChromeImage(ChromeImage::Minimize, this);
    connect(imgCancel, &ChromeImage::clicked, this, [this] { RunGuarded([this] { imgCancel_Click(); }); });
    connect(imgMinimize, &ChromeImage::clicked, this, [this] { RunGuarded([this] { imgMinimize_Click(); }); });
    Twips::setWidth(this, Chrome::FormWidth);
    Twips::setHeight(this, formHeight_);
}

void TaskWindow::setFormHeight(int twips)
{
    formHeight_ = twips;
    Twips::setHeight(this, formHeight_);
}

TaskWindow::~TaskWindow()
{
    // The instance is cleared only if it still points here, so a newer instance is not cleared.
    ChromeActivation::leave(this);
    if (class_.instance == this)
        class_.instance = nullptr;
}

void TaskWindow::load()
{
    if (QMdiArea* area = Chrome::host().area) {
        sub_ = area->addSubWindow(this, Qt::SubWindow | Qt::FramelessWindowHint);
        // Closing does not delete the child; Unload() decides and deletes it with deleteLater.
        sub_->setAttribute(Qt::WA_DeleteOnClose, false);
        sub_->setWindowIcon(Chrome::programIcon());
        sub_->setOption(QMdiSubWindow::RubberBandResize, false);
        sub_->setOption(QMdiSubWindow::RubberBandMove, false);
        // Kept hidden until Show(), so loading does not flash the window.
        sub_->hide();
        // The outer widget's events are filtered, because with a child window its resizes and
        // closes reach the child, not this widget.
        sub_->installEventFilter(this);
    } else {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        installEventFilter(this);
    }
    // The layout is applied before Form_Load, so the load handler finds its controls placed.
    ApplyLayout();
    Form_Load();
}

QMdiSubWindow* TaskWindow::subWindow() const
{
    return sub_;
}

QWidget* TaskWindow::outerWidget()
{
    return sub_ ? static_cast<QWidget*>(sub_.data()) : static_cast<QWidget*>(this);
}

void TaskWindow::ApplyLayout()
{
    SetFormLayout(this, imgCancel);
}

void TaskWindow::setBorderless(bool on)
{
    QWidget* outer = outerWidget();
    const Qt::WindowFlags base = sub_ ? Qt::WindowFlags(Qt::SubWindow) : Qt::WindowFlags(Qt::Window);
    const Qt::WindowFlags wanted = on ? base | Qt::FramelessWindowHint
                                      : base | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                            | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    // Unchanged flags return early; setWindowFlags hides the widget, so a needless call would hide
    // and reshow it.
    if (outer->windowFlags() == wanted)
        return;
    const bool visible = outer->isVisible();
    outer->setWindowFlags(wanted);
    // setWindowFlags hid the widget; it is shown again only if it was visible before.
    if (visible && !outer->isVisible())
        outer->show();
}

void TaskWindow::Show()
{
    // A window already unloaded and waiting for deletion is not shown again.
    if (unloaded_)
        return;
    if (sub_) {
        sub_->show();
        sub_->raise();
        if (QMdiArea* area = sub_->mdiArea())
            area->setActiveSubWindow(sub_);
    } else {
        show();
        raise();
        activateWindow();
    }
    ChromeActivation::activate(this);
    // The focus goes to the first box, or to the checked option when that box is one of an option
    // group.
    if (QWidget* box = FirstBox())
        focusAsTabEnters(box)->setFocus();
}

namespace {

// Hides a child window; when it was the active one, the child window
// activated before it becomes active again.
void hideChild(QMdiSubWindow* sub)
{
    QMdiArea* area = sub->mdiArea();
    const bool wasActive = area && area->activeSubWindow() == sub;
    sub->hide();
    if (!wasActive)
        return;
    // Walks the activation history from the most recent back, skipping this child and hidden ones;
    // with none left, no child is active.
    const QList<QMdiSubWindow*> history = area->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = history.crbegin(); it != history.crend(); ++it) {
        if (*it != sub && (*it)->isVisible()) {
            area->setActiveSubWindow(*it);
            return;
        }
    }
    area->setActiveSubWindow(nullptr);
}

} // namespace

void TaskWindow::Hide()
{
    ChromeActivation::leave(this);
    if (sub_)
        hideChild(sub_);
    else
        hide();
}

bool TaskWindow::Unload()
{
    if (unloaded_)
        return true;
    // A refusal from Form_QueryUnload leaves the window as it was and returns false.
    if (!Form_QueryUnload())
        return false;
    Form_Unload();
    // Set before hiding, so resize and close events raised while hiding are ignored by eventFilter
    // and Form_Resize.
    unloaded_ = true;
    if (class_.instance == this)
        class_.instance = nullptr;
    ChromeActivation::leave(this);
    if (sub_)
        hideChild(sub_);
    else
        hide();
    // Deleted later rather than now, because Unload() can run inside the outer widget's own close
    // handling (its close box or Ctrl+F4).
    outerWidget()->deleteLater();
    return true;
}

void TaskWindow::imgCancel_Click()
{
    Unload();
}

void TaskWindow::imgMinimize_Click()
{
    // Cleared during the switch so that the resizes it causes do not restore the borderless layout
    // at once; set again once minimised.
    WasMinimized = false;
    QWidget* outer = outerWidget();
    // The border first, so the minimised window shows its caption bar.
    setBorderless(false);
    setWindowTitle(ShortCaption);
    outer->showMinimized();
    WasMinimized = true;
}

void TaskWindow::Form_Resize()
{
    // Runs only after a minimise through the image, and not during its own work or after unload;
    // inResize_ stops the re-entry caused by setBorderless and ApplyLayout resizing the window.
    if (!WasMinimized || inResize_ || unloaded_)
        return;
    QWidget* outer = outerWidget();
    if (outer->isMinimized())
        return;
    inResize_ = true;
    setBorderless(true);
    // The empty title also empties the child window's caption through event().
    setWindowTitle(QString());
    ApplyLayout();
    inResize_ = false;
}

bool TaskWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == outerWidget()) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            Form_Resize();
            break;
        case QEvent::Close:
            // The minimised window's close box, or Ctrl+F4: an unload.
            if (!unloaded_) {
                // The close is refused and turned into Unload(), which still keeps the window if
                // Form_QueryUnload refuses.
                event->ignore();
                Unload();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TaskWindow::event(QEvent* event)
{
    // The child window shows the window's caption, an empty one included.
    if (event->type() == QEvent::WindowTitleChange && sub_)
        sub_->setWindowTitle(windowTitle());
    return QWidget::event(event);
}

void TaskWindow::paintEvent(QPaintEvent*)
{
    // A borderless window draws its own thin edge.
    QPainter p(this);
    p.setPen(QPen(Chrome::TitleBack, 1));
    // Drawn one pixel in from the right and bottom so that those edges fall inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
