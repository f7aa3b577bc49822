#pragma once
// A report laid out into pages (Report::format): every page a list of placed
// items (texts, rules, boxes, pictures) in points on the paper. The one
// painting routine below draws a page on any device at any scale, so the
// preview, the printer and the PDF show the same pages; text() renders the
// same pages as plain text for tests and for reading.

#include "core/report/Report.h"

#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>

class QPainter;
class QPagedPaintDevice;

struct ReportItem {
    enum class Kind : quint8 { Text, Line, Box, Image };
    // Texts filled in once the number of pages is known.
    enum class Placeholder : quint8 { None, PageNumber, TotalPages, PageNofM };
    Kind kind = Kind::Text;
    ReportAlign align = ReportAlign::Left;
    Placeholder placeholder = Placeholder::None;
    quint16 font = 0;          // index into ReportPages::fonts
    // A placeholder's design font: its text is fitted from it each time it
    // is filled (a page foot reads "Page 3" before the count is known).
    quint16 baseFont = 0;
    QRgb color = 0xff000000;
    QRgb fill = 0;             // boxes; 0: none
    float lineWidth = 0.5f;
    int image = -1;            // index into ReportPages::images
    QRectF rect;               // points on the paper
    QString text;
    // The text does not fit its place: a figure that had to wrap, or a line
    // wider than its column even in the smallest type. Printed whole all the same.
    bool overflow = false;
};

struct ReportPage {
    QList<ReportItem> items;
};

class ReportPages {
public:
    QString reportName;
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QSizeF paper;              // points, as oriented
    QMarginsF margins;
    QList<ReportFont> fonts;
    QList<QImage> images;
    QList<ReportPage> pages;

    int pageCount() const { return int(pages.size()); }

    // The font family every report prints in (with fall-backs).
    static QStringList fontFamilies();

    // Paints one page so that the paper fills `target` (device coordinates of
    // the painter); the scale is target width over paper width.
    void paint(QPainter& painter, int page, const QRectF& target) const;
    // The same for a page held elsewhere (a page read back from a temporary
    // file), whose fonts and pictures are these pages'. Given `exposed`
    // (device coordinates), the items wholly above or below it are not
    // drawn: a window painting part of a page.
    void paintPage(QPainter& painter, const ReportPage& page, const QRectF& target,
                   const QRectF& exposed = QRectF()) const;

    // Prints pages from..to (1-based; 0 for "all") on a paged device, a PDF
    // writer or the viewer's printer (PrintReportPages), each page fitted to
    // the device's paper. False with a reason when the device cannot be
    // painted on.
    bool writePdf(const QString& fileName, const QString& title, QString* error) const;
    bool paintAll(QPagedPaintDevice& device, int from, int to, QString* error) const;

    // Plain text: each page's texts placed in columns of `pointsPerChar`
    // points from the left margin, one line per printed line; rules become
    // dashes; pages are separated by a form feed line. No text is cut: one
    // wider than its column pushes the rest of its line along, and a text
    // that does not fit its place in print (ReportItem::overflow) is followed
    // by a line beginning with OverflowMark that says so.
    QString text(double pointsPerChar = 4.5) const;
    static inline const QString OverflowMark = QStringLiteral("!! OVERFLOW:");

    // The texts that do not fit their place, as "page n: text".
    QStringList overflows() const;
};

// The characters every layout on this thread has measured so far, a text
// measured twice counted twice: the work of fitting texts into their
// places, which grows with a text's length, never with its square.
qint64 ReportMeasuredCharacters();
