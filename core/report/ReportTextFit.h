#pragma once
// Fitting a text to its place on paper: measured in the report's font on a
// 1200 dpi device, set smaller until it fits, and wrapped only where even
// its smallest type does not; no character is ever lost. Only the report
// engine's own files include this header.

#include "core/report/Report.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QStringList>
#include <QStringView>
#include <map>
#include <memory>
#include <tuple>

namespace ReportFormatting {

// A 1200 dpi image, the device every text is measured on.
QImage referenceDevice();
// A report font at a size in points (the layout's and the painter's alike).
QFont makeFont(const ReportFont& f, double pointSize);

// What a text becomes on paper: the type it prints in and its lines (more
// than one where it wraps). Overflow: a figure that had to wrap, or a line
// wider than its column even so.
struct Fitted {
    ReportFont font;
    QStringList lines;
    bool overflow = false;
};

class TextFitter {
public:
    // The width of a one-line text in points.
    double advance(const QString& text, const ReportFont& f);
    // The text's lines at `width`: broken between words, and a word wider
    // than the width where it must be.
    QStringList wrap(const QString& text, const ReportFont& f, double width);
    // The object's text in its place: an object that may grow wraps in its
    // own type; any other text shrinks until it fits its width (a figure
    // further than a word), and only what does not fit in the smallest
    // type wraps.
    Fitted fit(const QString& text, const ReportObject& o);
    // A figure filled in once the pages are counted (a page number), on one
    // line: in its design font where it fits, else shrunk as far as a
    // figure may be.
    Fitted fitFigure(const QString& text, const ReportFont& f, double width);

private:
    const QFontMetricsF& metricsOf(const ReportFont& f);
    qsizetype fittingStart(QStringView s, const ReportFont& f, double width);

    QImage reference_ = referenceDevice();
    std::map<std::tuple<double, bool, bool>, std::unique_ptr<QFontMetricsF>> metrics_;
};

} // namespace ReportFormatting
