#include "core/report/ReportTextFit.h"

#include "core/report/ReportLayout.h"

#include <algorithm>
#include <cmath>

namespace ReportFormatting {

QImage referenceDevice()
{
    QImage img(1, 1, QImage::Format_RGB32);
    img.setDotsPerMeterX(47244);   // 1200 dpi
    img.setDotsPerMeterY(47244);
    return img;
}

QFont makeFont(const ReportFont& f, double pointSize)
{
    QFont q;
    q.setFamilies(ReportPages::fontFamilies());
    q.setPointSizeF(pointSize);
    q.setBold(f.bold);
    q.setItalic(f.italic);
    // No ligatures: a PDF's text must read (and search) as typed, "office"
    // rather than with an "ffi" ligature; shaping adds nothing to the Latin texts of reports.
    q.setStyleStrategy(QFont::PreferNoShaping);
    return q;
}

namespace {

// The smallest type a text shrinks to before it wraps: three fifths of its
// own size, never below 5.5 points. A figure (an amount, a count, a date, a
// page number) may shrink further, to 4 points, since a wrapped figure no
// longer reads as one.
double textFloor(const ReportFont& f)
{
    return std::max(5.5, f.size * 0.6);
}
constexpr double FigureFloor = 4.0;

// The characters measured on this thread (ReportMeasuredCharacters).
thread_local qint64 measuredCharacters = 0;

bool isFigure(const ReportObject& o)
{
    switch (o.kind()) {
    case ReportObject::Kind::Field:
        return o.format() != ReportObject::Format::Text;
    case ReportObject::Kind::Summary:
    case ReportObject::Kind::Special:
        return true;
    default:
        return false;
    }
}

} // namespace

const QFontMetricsF& TextFitter::metricsOf(const ReportFont& f)
{
    const auto key = std::make_tuple(f.size, f.bold, f.italic);
    auto it = metrics_.find(key);
    if (it == metrics_.end())
        it = metrics_.emplace(key, std::make_unique<QFontMetricsF>(makeFont(f, f.size), &reference_)).first;
    return *it->second;
}

double TextFitter::advance(const QString& text, const ReportFont& f)
{
    measuredCharacters += text.size();
    return metricsOf(f).horizontalAdvance(text) * 72.0 / 1200.0;
}

// The longest start of `s` that fits `width`: at least one character, and
// never half of a surrogate pair. The length is found by doubling and then
// halving, so a line costs a few measurements of about its own length
// however long the word it is cut from; measuring every shorter cut of the
// whole word made a long narration without spaces take minutes.
qsizetype TextFitter::fittingStart(QStringView s, const ReportFont& f, double width)
{
    auto fits = [&](qsizetype n) { return advance(s.left(n).toString(), f) <= width; };
    qsizetype good = 0, bad = 0;
    for (qsizetype n = 1;; n *= 2) {
        n = std::min(n, s.size());
        if (!fits(n)) {
            bad = n;
            break;
        }
        good = n;
        if (n == s.size())
            return n;
    }
    while (bad - good > 1) {
        const qsizetype mid = good + (bad - good) / 2;
        if (fits(mid))
            good = mid;
        else
            bad = mid;
    }
    if (good == 0)
        good = 1;
    if (good < s.size() && s[good].isLowSurrogate() && s[good - 1].isHighSurrogate())
        good += good > 1 ? -1 : 1;
    return good;
}

QStringList TextFitter::wrap(const QString& text, const ReportFont& f, double width)
{
    auto fits = [&](const QString& s) { return advance(s, f) <= width; };

    QStringList lines;
    for (const QString& para : text.split(u'\n')) {
        QString line;
        for (const QString& word : para.split(u' ', Qt::SkipEmptyParts)) {
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
            if (fits(candidate)) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                lines << line;
            // A word wider than the column is broken where it must be.
            QStringView rest(word);
            for (;;) {
                const qsizetype cut = fittingStart(rest, f, width);
                if (cut >= rest.size()) {
                    line = rest.toString();
                    break;
                }
                lines << rest.left(cut).toString();
                rest = rest.mid(cut);
            }
        }
        lines << line;
    }
    return lines;
}

Fitted TextFitter::fit(const QString& text, const ReportObject& o)
{
    const ReportFont& f = o.reportFont();
    const double width = o.rect().width();
    if (o.grows())
        return {f, wrap(text, f, width), false};
    const double full = advance(text, f);
    if (full <= width || text.isEmpty())
        return {f, {text}, false};
    const bool figure = isFigure(o);
    const double floor = std::min(f.size, figure ? FigureFloor : textFloor(f));
    ReportFont small = f;
    small.size = std::floor(f.size * width / full * 10.0) / 10.0;
    while (small.size >= floor) {
        if (advance(text, small) <= width)
            return {small, {text}, false};
        small.size = std::round((small.size - 0.1) * 10.0) / 10.0;
    }
    small.size = floor;
    Fitted out{small, wrap(text, small, width), false};
    for (const QString& line : std::as_const(out.lines))
        out.overflow = out.overflow || advance(line, small) > width;
    out.overflow = out.overflow || (figure && out.lines.size() > 1);
    return out;
}

// A page number is known only once the pages are counted: it shrinks then if
// it must, and whatever still does not fit is reported.
Fitted TextFitter::fitFigure(const QString& text, const ReportFont& f, double width)
{
    const double full = advance(text, f);
    if (full <= width)
        return {f, {text}, false};
    ReportFont small = f;
    small.size = std::max(FigureFloor, std::floor(f.size * width / full * 10.0) / 10.0);
    while (small.size > FigureFloor && advance(text, small) > width)
        small.size = std::max(FigureFloor, std::round((small.size - 0.1) * 10.0) / 10.0);
    return {small, {text}, advance(text, small) > width};
}

} // namespace ReportFormatting

qint64 ReportMeasuredCharacters()
{
    return ReportFormatting::measuredCharacters;
}
