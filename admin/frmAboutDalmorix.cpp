/*
 * Draws the whole face of the About box once into an image when the box is constructed, and paints
 * that image on every paint event. The only child widget is a clickable picture that closes the
 * box. Picture builds the image from a gradient, the logo from ReportLogo and the header lines in
 * the settings. The OK picture, Escape and Enter all lead to cmdOk_Click. ShowAbout takes the
 * single instance, makes it modal to the application, centres it and brings it to the front.
 */
#include "admin/frmAboutDalmorix.h"

#include "core/data/Settings.h"
#include "core/forms/Chrome.h"
#include "core/report/Report.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace {

// The OK picture is OkSize pixels square and sits OkMargin pixels in from the right and bottom
// edges. With a 796 by 424 picture, its top-left corner lands at (744, 372).
constexpr int OkSize = 32;
constexpr int OkMargin = 20;

// The OK picture: a teal round button with a white tick.
QPixmap okImage()
{
    QPixmap pm(OkSize, OkSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Chrome::TitleBack);
    // Inset by one pixel so that the 2-pixel white rim is not clipped at the pixmap's edge.
    p.drawEllipse(QRectF(1, 1, OkSize - 2, OkSize - 2));
    QPainterPath tick;
    // The tick's points are fixed coordinates inside the 32-pixel square; changing OkSize does not
    // move or scale them.
    tick.moveTo(9, 17);
    tick.lineTo(14, 22);
    tick.lineTo(23, 11);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    return pm;
}

// Draws a text in the largest size up to `points` that fits the width.
void fitText(QPainter& p, const QRect& r, const QString& text, double points, bool bold, int flags)
{
    QFont f = p.font();
    f.setBold(bold);
    // Steps down half a point at a time from points and stops at the first size whose width fits.
    // Height is not tested. If nothing fits, the loop leaves the font at 6 points, the last size
    // it tried.
    for (double size = points; size >= 6; size -= 0.5) {
        f.setPointSizeF(size);
        if (QFontMetrics(f).horizontalAdvance(text) <= r.width())
            break;
    }
    p.setFont(f);
    p.drawText(r, flags, text);
}

} // namespace

void PictureBox::mouseReleaseEvent(QMouseEvent* e)
{
    // Emits only when the left button is released inside the picture, so pressing and then
    // dragging off cancels the click. The base handler still runs either way.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(e);
}

QImage frmAboutDalmorix::Picture()
{
    QImage img(PictureWidth, PictureHeight, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QLinearGradient g(0, 0, PictureWidth, PictureHeight);
    g.setColorAt(0, QColor(1, 124, 106));
    g.setColorAt(1, QColor(0, 52, 45));
    p.fillRect(img.rect(), g);

    // The logo on a white card at the left.
    const QRect card(36, 72, 260, 260);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(card, 12, 12);
    const QImage logo = ReportLogo::load();
    if (!logo.isNull()) {
        // The logo is scaled to fit the card less 10 pixels on each side, keeping its shape. For
        // example, a 400 by 200 logo becomes 240 by 120 and is centred on the card.
        const QImage scaled = logo.scaled(card.size() - QSize(20, 20), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        p.drawImage(card.center() - QPoint(scaled.width() / 2, scaled.height() / 2) + QPoint(1, 1), scaled);
    }

    // The product's title, the maker's lines below a rule.
    const int left = card.right() + 36;
    const int width = PictureWidth - left - 36;
    p.setPen(Qt::white);
    fitText(p, QRect(left, 86, width, 56), AboutText::ProductTitle, 30, true, Qt::AlignLeft | Qt::AlignVCenter);
    fitText(p, QRect(left, 142, width, 30), AboutText::ProductSubtitle, 13, false, Qt::AlignLeft | Qt::AlignVCenter);
    p.fillRect(QRect(left, 186, width, 2), QColor(255, 255, 255, 160));
    const Settings::ReportHeader h = Settings::reportHeader();
    fitText(p, QRect(left, 202, width, 28), h.developerLine, 12, true, Qt::AlignLeft | Qt::AlignVCenter);
    fitText(p, QRect(left, 234, width, 28), h.contactLine, 11, false, Qt::AlignLeft | Qt::AlignVCenter);
    return img;
}

frmAboutDalmorix::frmAboutDalmorix()
    : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmAboutDalmorix"));
    setWindowTitle(AboutText::Caption);
    setFixedSize(PictureWidth, PictureHeight);
    // The image is built once here, so a later change to the logo or the settings shows only in a
    // box constructed afterwards.
    picture_ = Picture();
    cmdOk = new PictureBox(this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setPixmap(okImage());
    cmdOk->setCursor(Qt::PointingHandCursor);
    cmdOk->setGeometry(PictureWidth - OkSize - OkMargin, PictureHeight - OkSize - OkMargin, OkSize, OkSize);
    connect(cmdOk, &PictureBox::clicked, this, [this] { cmdOk_Click(); });
}

void frmAboutDalmorix::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, picture_);
}

void frmAboutDalmorix::keyPressEvent(QKeyEvent* e)
{
    // Escape and Enter close the box as the OK picture does.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        cmdOk_Click();
        return;
    }
    QWidget::keyPressEvent(e);
}

void frmAboutDalmorix::cmdOk_Click()
{
    unload();
}

void ShowAbout()
{
    frmAboutDalmorix* w = frmAboutDalmorix::instance();
    w->setWindowModality(Qt::ApplicationModal);
    // Without a primary screen, the box keeps whatever position it already has.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        w->move(screen->availableGeometry().center() - w->rect().center());
    w->show();
    w->raise();
    w->activateWindow();
}
