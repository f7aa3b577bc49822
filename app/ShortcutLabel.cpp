/*
 * Makes a bold label clickable: a left press followed by a left release inside it emits clicked.
 * Hover and the enabled state set the cursor and the rounded, translucent painting.
 */
#include "app/ShortcutLabel.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

ShortcutLabel::ShortcutLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setBold(true);
    setFont(f);
}

void ShortcutLabel::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        pressed_ = true;
    e->accept();
}

void ShortcutLabel::mouseReleaseEvent(QMouseEvent* e)
{
    // The release counts only after a left press on this label and only inside its rectangle, so
    // dragging off before releasing cancels the click.
    const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
    e->accept();
    if (click && isEnabled())
        emit clicked();
}

void ShortcutLabel::enterEvent(QEnterEvent* e)
{
    hover_ = true;
    update();
    QLabel::enterEvent(e);
}

void ShortcutLabel::leaveEvent(QEvent* e)
{
    hover_ = false;
    update();
    QLabel::leaveEvent(e);
}

void ShortcutLabel::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange) {
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
    QLabel::changeEvent(e);
}

void ShortcutLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline on pixel centres, so antialiasing draws it
    // crisp.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (isEnabled()) {
        p.setPen(QColor(255, 255, 255, 70));
        p.setBrush(hover_ ? QColor(255, 255, 255, 70) : QColor(255, 255, 255, 22));
    } else {
        p.setPen(QColor(255, 255, 255, 25));
        p.setBrush(Qt::NoBrush);
    }
    p.drawRoundedRect(r, 3, 3);
    p.setFont(font());
    p.setPen(isEnabled() ? QColor(Qt::white) : QColor(255, 255, 255, 85));
    // The text starts TextMargin pixels in from the left and stops two pixels short of the right
    // edge.
    p.drawText(r.adjusted(TextMargin, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
}
