#pragma once
// The house style every report definition is built with: the letterhead
// (logo, the firm's header lines, the title and the print date) at the top
// of each page, the page foot (developer and contact lines, page numbers),
// column captions and the fields beneath them. Sizes are points on A4.

#include "core/report/Report.h"

#include <QColor>
#include <QList>
#include <QString>

namespace ReportStyle {

inline const QColor Ink(0x1c, 0x36, 0x5c);       // titles, captions, totals
inline const QColor Muted(0x5a, 0x63, 0x6e);     // foot lines and notes
inline const QColor Shade(0xe6, 0xeb, 0xf2);     // caption and group bands
inline const QColor Rule(0x9a, 0xa5, 0xb1);      // thin rules

// The name of the logo picture object in every letterhead.
inline const QString LogoPicture = QStringLiteral("picLogo");

// The letterhead as the report's first page-header section (and an empty
// report header, where the report has none yet): the logo (read
// by the section's format handler on every page), the seven header lines,
// the title and the print date. With titleObject the title is a named text
// object the opener may set; otherwise it is fixed. Returns the section,
// named sectionName when given (its format handler is registered under it).
ReportSection& addLetterhead(Report& r, const QString& title, const QString& titleObject = {},
                             const QString& sectionName = {});

// The page foot: developer and contact lines, the FullName line, "Page n of m".
ReportSection& addPageFooter(Report& r, const QString& sectionName = {});

// One column of a listing: its caption and what it shows.
struct Column {
    enum class Kind { Text, Date, Money, MoneyDrCr, Number };
    QString caption;
    QString field;
    double x;
    double width;
    Kind kind = Kind::Text;
};

// The captions of the columns on a shaded band at y.
void addCaptions(ReportSection& s, const QList<Column>& columns, double y);
// The fields of the columns at y, one line high.
void addFields(ReportSection& s, const QList<Column>& columns, double y, double fontSize = 8);
// A shaded band across the body at y.
ReportObject& addBand(ReportSection& s, double y, double height);

} // namespace ReportStyle
