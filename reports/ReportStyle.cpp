/*
 * Draws the shared page furniture onto a Report: the letterhead page header, the page foot, shaded
 * caption bands and the fields of a listing's columns. Each helper adds to the report or section
 * it is given and returns the new section or object, so a definition can restyle it through the
 * chained setters. The Column list drives the layout of a listing. The same x and width place both
 * a caption and the field beneath it, and the column's kind picks the caption's alignment and the
 * field's format, so captions line up with their figures.
 */
#include "reports/ReportStyle.h"

namespace ReportStyle {

namespace H = ReportHeaderObjects;

ReportSection& addLetterhead(Report& r, const QString& title, const QString& titleObject,
                             const QString& sectionName)
{
    // Every definition has a report header (ReportHeaderSection1), empty
    // where the definition puts nothing there.
    if (r.sections(ReportArea::ReportHeader).isEmpty())
        r.addSection(ReportArea::ReportHeader, 0);
    // All header positions come from the body width. With w = 500, tw = 500 - 144 = 356 and half =
    // 178, so the phone box spans 72 to 244 and the email box spans 256 to 428, with a 12-point
    // gap between them.
    const double w = r.bodyWidth();
    // The section is 100 high, and its lowest drawing is the thin rule at y 95.
    ReportSection& s = r.addSection(ReportArea::PageHeader, 100, sectionName);
    s.picture(LogoPicture, QRectF(0, 0, 64, 60));
    const double tx = 72, tw = w - 2 * tx, half = tw / 2;
    s.text(H::QVClientName, QString(), QRectF(tx, 0, tw, 20)).center().font(15, true).color(Ink);
    s.text(H::QVClientAddress, QString(), QRectF(tx, 20, tw, 11)).center().size(8.5);
    s.text(H::QVClientFullAddress, QString(), QRectF(tx, 31, tw, 11)).center().size(8.5);
    s.text(H::QVClientPhone, QString(), QRectF(tx, 42, half - 6, 11)).right().size(8);
    s.text(H::QVClientEmail, QString(), QRectF(tx + half + 6, 42, half - 6, 11)).left().size(8);
    s.text(H::TravelAgentCode, QString(), QRectF(tx, 53, half - 6, 11)).right().size(8);
    s.text(H::AgentAirlineCode, QString(), QRectF(tx + half + 6, 53, half - 6, 11)).left().size(8);
    s.line(0, 68, w).lineWidth(1.2).color(Ink);
    s.text(titleObject, title, QRectF(90, 73, w - 180, 18)).center().font(12.5, true).color(Ink);
    s.label(QStringLiteral("PRINTED ON:"), QRectF(w - 112, 76, 66, 12)).right().size(7).color(Muted);
    s.special(ReportObject::Special::PrintDate, QRectF(w - 44, 76, 44, 12)).right().size(7).color(Muted);
    s.line(0, 95, w).lineWidth(0.4).color(Rule);
    // The handler is registered under the section's name, so it runs whenever that section is
    // formatted. This is why the logo is read on every page rather than once when the definition
    // is built.
    r.onFormat(s.name(), ReportLogo::handler({LogoPicture}));
    return s;
}

ReportSection& addPageFooter(Report& r, const QString& sectionName)
{
    const double w = r.bodyWidth();
    ReportSection& s = r.addSection(ReportArea::PageFooter, 30, sectionName);
    s.line(0, 6, w).lineWidth(0.4).color(Rule);
    s.text(H::QVCompanyName, QString(), QRectF(0, 9, w / 2 - 40, 10)).size(7).color(Muted);
    s.text(H::QVContact, QString(), QRectF(0, 18, w / 2 - 40, 10)).size(7).color(Muted);
    // The FullName line is centred on the page and is 160 wide, running from w/2 - 80 to w/2 + 80.
    s.text(H::FullName, QString(), QRectF(w / 2 - 80, 9, 160, 10)).center().size(7).color(Muted);
    s.special(ReportObject::Special::PageNofM, QRectF(w - 120, 9, 120, 12)).right().font(8, true).color(Ink);
    return s;
}

// Money, MoneyDrCr and Number align right, so their digits stack in a column. Text, Date and any
// other kind fall through to the default and align left.
static ReportAlign alignOf(Column::Kind k)
{
    switch (k) {
    case Column::Kind::Money:
    case Column::Kind::MoneyDrCr:
    case Column::Kind::Number:
        return ReportAlign::Right;
    default:
        return ReportAlign::Left;
    }
}

ReportObject& addBand(ReportSection& s, double y, double height)
{
    // The band always spans the whole body width of the section's report, whatever columns the
    // caller uses.
    return s.box(QRectF(0, y, s.report().bodyWidth(), height)).fill(Shade).lineWidth(0);
}

void addCaptions(ReportSection& s, const QList<Column>& columns, double y)
{
    // The band is 14 high, and each caption is 12 high starting at y + 1, so the captions sit one
    // point inside the band at top and bottom.
    addBand(s, y, 14);
    for (const Column& c : columns)
        s.label(c.caption, QRectF(c.x, y + 1, c.width, 12)).align(alignOf(c.kind)).font(7.5, true).color(Ink);
}

void addFields(ReportSection& s, const QList<Column>& columns, double y, double fontSize)
{
    for (const Column& c : columns) {
        // Every field is 12 high whatever fontSize is, so each caller sizes its own detail section
        // to fit (12 or 13 in the definitions).
        ReportObject& o = s.field(c.field, QRectF(c.x, y, c.width, 12)).size(fontSize);
        switch (c.kind) {
        // Text keeps the field's default formatting, while MoneyDrCr applies the money format
        // first and then adds drCr on top of it.
        case Column::Kind::Text: break;
        case Column::Kind::Date: o.asDate(); break;
        case Column::Kind::Money: o.asMoney(); break;
        case Column::Kind::MoneyDrCr: o.asMoney().drCr(); break;
        case Column::Kind::Number: o.asNumber(); break;
        }
    }
}

} // namespace ReportStyle
