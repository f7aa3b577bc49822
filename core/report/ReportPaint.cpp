/*
 * Paints laid-out report pages with a QPainter by scaling each item's paper-unit rectangle onto a
 * target rectangle, and lists the font families the layout uses. paintPage builds one device font
 * and its metrics per report font for the call, then draws boxes, lines, images and single-line
 * texts in the page's item order, optionally passing over items that cannot reach an exposed area.
 * paintAll leaves the paging over a device to ReportPaintRun, given the page count and a lookup by
 * index.
 */
#include "core/report/ReportLayout.h"

#include "core/report/ReportFormatter.h"
#include "core/report/ReportOutput.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <vector>

using ReportFormatting::makeFont;

QStringList ReportPages::fontFamilies()
{
    return {QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica"), QStringLiteral("Arial"),
            QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
}

// Any value outside the three cases falls back to left alignment.
static int alignFlags(ReportAlign a)
{
    switch (a) {
    case ReportAlign::Left: return Qt::AlignLeft;
    case ReportAlign::Center: return Qt::AlignHCenter;
    case ReportAlign::Right: return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

void ReportPages::paint(QPainter& p, int index, const QRectF& target) const
{
    // An index outside the page list paints nothing instead of failing.
    if (index < 0 || index >= pages.size())
        return;
    paintPage(p, pages[index], target);
}

void ReportPages::paintPage(QPainter& p, const ReportPage& page, const QRectF& target, const QRectF& exposed) const
{
    // A paper of zero or negative width gives no scale, so nothing is painted and the division
    // below never sees zero.
    if (paper.width() <= 0)
        return;
    // Device units per paper unit: a 595-wide paper drawn into a 1190-wide target gives s = 2.
    const double s = target.width() / paper.width();
    const double dpi = p.device() ? p.device()->logicalDpiY() : 96.0;
    std::vector<QFont> deviceFonts;
    std::vector<QFontMetricsF> deviceMetrics;
    deviceFonts.reserve(size_t(fonts.size()));
    for (const ReportFont& f : fonts) {
        // Multiplying by 72/dpi cancels the device's point-to-pixel conversion, so a font's device
        // height is its size times s: 10 pt at s = 2 and 96 dpi gives 15 pt, which the device
        // draws 20 pixels tall; the 0.1 floor keeps a tiny target from giving a zero size.
        deviceFonts.push_back(makeFont(f, std::max(0.1, f.size * s * 72.0 / dpi)));
        // Measured against the painter's own device, so the widths below reflect its hinting.
        deviceMetrics.emplace_back(deviceFonts.back(), p.device());
    }
    auto map = [&](const QRectF& r) {
        return QRectF(target.left() + r.left() * s, target.top() + r.top() * s, r.width() * s, r.height() * s);
    };

    p.save();
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // -1 matches no font, so the first text always sets its font.
    int currentFont = -1;
    for (const ReportItem& it : page.items) {
        const QRectF r = map(it.rect);
        // With no exposed area given, every item is painted.
        if (!exposed.isNull()) {
            // Passed over only when nothing of it can reach the exposed rows:
            // a text is centred on its place in a line of its font's height,
            // a rule or a box spreads by its pen.
            const double reach = 2 + (it.kind == ReportItem::Kind::Text ? deviceMetrics[it.font].height()
                                                                         : double(it.lineWidth) * s);
            // A text whose font is 14 high is skipped only when its top lies more than 16 below
            // the exposed area's bottom, or its bottom more than 16 above its top.
            if (r.top() - reach > exposed.bottom() || r.bottom() + reach < exposed.top())
                continue;
        }
        switch (it.kind) {
        case ReportItem::Kind::Box:
            // A zero fill value draws no fill.
            if (it.fill)
                p.fillRect(r, QColor::fromRgba(it.fill));
            if (it.lineWidth > 0) {
                p.setPen(QPen(QColor::fromRgba(it.color), it.lineWidth * s));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
            }
            break;
        case ReportItem::Kind::Line: {
            // A zero-width rule still gets a 0.1-unit pen instead of Qt's cosmetic zero-width pen;
            // the flat cap ends the line at its endpoints instead of half a pen width past them.
            QPen pen(QColor::fromRgba(it.color), std::max(0.1, double(it.lineWidth) * s));
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            // The item's rectangle holds the line's two endpoints, so a horizontal rule has zero
            // height.
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        }
        case ReportItem::Kind::Image: {
            // An image index outside the image list draws nothing.
            if (it.image < 0 || it.image >= images.size())
                break;
            const QImage& img = images[it.image];
            // Scaled to fit and centred: a 200×100 image in a 100×100 rectangle becomes 100×50,
            // placed 25 down.
            const QSizeF sz = QSizeF(img.size()).scaled(r.size(), Qt::KeepAspectRatio);
            const QRectF dst(r.left() + (r.width() - sz.width()) / 2, r.top() + (r.height() - sz.height()) / 2,
                             sz.width(), sz.height());
            p.drawImage(dst, img);
            break;
        }
        case ReportItem::Kind::Text: {
            if (it.font != currentFont) {
                p.setFont(deviceFonts[it.font]);
                currentFont = it.font;
            }
            p.setPen(QColor::fromRgba(it.color));
            // The layout fitted the text to its width; a device that measures
            // it wider (screen hinting) gets it in slightly smaller type, whole.
            const QFontMetricsF& fm = deviceMetrics[it.font];
            const double wide = fm.horizontalAdvance(it.text);
            // The 0.5 slack ignores rounding; a text measured at 110 in a 100-wide rectangle gets
            // 100/110 of its point size.
            if (wide > r.width() + 0.5 && r.width() > 0) {
                QFont narrower = deviceFonts[it.font];
                narrower.setPointSizeF(std::max(0.1, narrower.pointSizeF() * r.width() / wide));
                p.setFont(narrower);
                // Forces the next text to set its device font again instead of keeping the
                // narrowed one.
                currentFont = -1;
            }
            // Centred vertically and not clipped, so a text may draw past its rectangle, which the
            // exposed-area reach above allows for.
            p.drawText(r, alignFlags(it.align) | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, it.text);
            break;
        }
        }
    }
    p.restore();
}

bool ReportPages::paintAll(QPagedPaintDevice& device, int from, int to, QString* error) const
{
    return ReportPaintRun(*this, pageCount(), [this](int i) { return pages[i]; }, device, from, to).paintAll(error);
}
