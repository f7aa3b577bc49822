// The service ledger's invoice and register, the hotel and vehicle reports
// and the alert report.
//
// crOtherServicesInvoice (OtherServicesInvoice): the entries of one voucher
// or one invoice number on one date, billed to the first entry's
// receivable account; the letterhead and its logo stand in the report
// header, so only the first page carries them.
// crOtherServicesRegister (OtherServicesRegister): the entries of a period
// by day, with what was received, paid and kept on each, and the totals of
// each day and of the period.
// crHotelReport (HotelReport): hotel records by hotel, with the rooms, beds
// and rent of each hotel and of all.
// crVehicleReport (VehicleReport): vehicle records by vehicle, their five
// dates as typed, remarks and care-of beneath.
// crAlertReport (AlertReport): alerts by the month they fall due, with the
// count and amount of each month.

#include "core/data/Dates.h"
#include "reports/LedgerReportTexts.h"
#include "reports/ReportDefinitionList.h"
#include "reports/ReportStyle.h"
#include "reports/VoucherReportParts.h"

using namespace ReportStyle;
using namespace VoucherReportParts;
using Kind = Column::Kind;
using Op = ReportObject::SummaryOp;
namespace T = LedgerReportTexts;

namespace {

// Every definition has a report header; this one holds nothing.
void addEmptyReportHeader(Report& r)
{
    // The section has height 0, so it takes no space. Call this before addLetterhead, which adds
    // its own empty report header only when the report has none; calling it afterwards would give
    // the report two.
    r.addSection(ReportArea::ReportHeader, 0);
}

// The second line of a detail row: remarks and care-of, in small type;
// the section is left out when both are empty.
void addRemarksLine(Report& r, double x)
{
    const double w = r.bodyWidth();
    // This is a second Detail section added after the caller's own, so each row's notes come
    // beneath its columns.
    ReportSection& d = r.addSection(ReportArea::Detail, 11);
    // The formula joins the non-empty parts with three spaces, care-of first. A CareOf of "X" with
    // empty Remarks gives "CARE OF: X". When both are set the result is "CARE OF: X   REMARKS: "
    // followed by the remarks.
    d.formula(QStringLiteral("RemarksLine"), [](const ReportRow& row) {
        QStringList parts;
        if (const QString c = row.text(QStringLiteral("CareOf")); !c.isEmpty())
            parts << QStringLiteral("CARE OF: ") + c;
        if (const QString m = row.text(QStringLiteral("Remarks")); !m.isEmpty())
            parts << QStringLiteral("REMARKS: ") + m;
        return parts.join(QStringLiteral("   "));
    }, QRectF(x, 0, w - x, 10)).size(7).italic().color(Muted).canGrow();
    // The test reads the same two fields as the formula. A row whose line would be blank therefore
    // takes no height, and rows without notes stay one line high.
    d.suppressIf([](const ReportContext& c) {
        return c.row.text(QStringLiteral("CareOf")).isEmpty() && c.row.text(QStringLiteral("Remarks")).isEmpty();
    });
}

} // namespace

std::unique_ptr<Report> crOtherServicesInvoice()
{
    namespace H = ReportHeaderObjects;
    auto r = std::make_unique<Report>(QStringLiteral("crOtherServicesInvoice"));
    const double w = r->bodyWidth();
    // A column with no kind given is Text. AMOUNT takes whatever width is left, so with w = 540 it
    // spans 426 to 540, a width of 114.
    const QList<Column> cols{
        {QStringLiteral("VOUCHER #"), QStringLiteral("VoucherNo"), 0, 56, Kind::Number},
        {QStringLiteral("ACCOUNT"), QStringLiteral("PartyName"), 66, 150},
        {QStringLiteral("SERVICE"), QStringLiteral("Service"), 222, 200},
        {QStringLiteral("AMOUNT"), QStringLiteral("ServiceAmount"), 426, w - 426, Kind::Money},
    };
    r->sortBy(QStringLiteral("VoucherNo"));
    r->sortBy(QStringLiteral("RecordNo"));

    // The letterhead, once: the invoice's first page.
    ReportSection& lh = r->addSection(ReportArea::ReportHeader, 100);
    // This is the same layout as addLetterhead's page header, but it is built by hand in the
    // report header so it prints once. The title is the fixed label INVOICE and has no title
    // object.
    lh.picture(LogoPicture, QRectF(0, 0, 64, 60));
    const double tx = 72, tw = w - 2 * tx, half = tw / 2;
    lh.text(H::QVClientName, QString(), QRectF(tx, 0, tw, 20)).center().font(15, true).color(Ink);
    lh.text(H::QVClientAddress, QString(), QRectF(tx, 20, tw, 11)).center().size(8.5);
    lh.text(H::QVClientFullAddress, QString(), QRectF(tx, 31, tw, 11)).center().size(8.5);
    lh.text(H::QVClientPhone, QString(), QRectF(tx, 42, half - 6, 11)).right().size(8);
    lh.text(H::QVClientEmail, QString(), QRectF(tx + half + 6, 42, half - 6, 11)).left().size(8);
    lh.text(H::TravelAgentCode, QString(), QRectF(tx, 53, half - 6, 11)).right().size(8);
    lh.text(H::AgentAirlineCode, QString(), QRectF(tx + half + 6, 53, half - 6, 11)).left().size(8);
    lh.line(0, 68, w).lineWidth(1.2).color(Ink);
    lh.label(QStringLiteral("INVOICE"), QRectF(90, 73, w - 180, 18)).center().font(12.5, true).color(Ink);
    lh.label(QStringLiteral("PRINTED ON:"), QRectF(w - 112, 76, 66, 12)).right().size(7).color(Muted);
    lh.special(ReportObject::Special::PrintDate, QRectF(w - 44, 76, 44, 12)).right().size(7).color(Muted);
    lh.line(0, 95, w).lineWidth(0.4).color(Rule);
    // The logo handler is attached to this report-header section, so the logo is filled only where
    // the letterhead itself appears.
    r->onFormat(lh.name(), ReportLogo::handler({LogoPicture}));

    // Whom and what the invoice is for, from its first entry.
    ReportSection& to = r->addSection(ReportArea::ReportHeader, 76);
    // With no rows, as for a voucher or invoice number that matches nothing, the row is invalid
    // and this formula shows NO SUCH INVOICE. Otherwise the formula gives an empty string, leaving
    // room for the invoice number line beneath it at the same y.
    to.formula(QStringLiteral("NoInvoice"), [](const ReportRow& row) {
        return row.isValid() ? QString() : QStringLiteral("NO SUCH INVOICE");
    }, QRectF(0, 4, w, 16)).center().font(11.5, true).color(Ink);
    // The noRow test is shared by this section's labels, so INVOICE #, DATE, BILL TO and CARE OF
    // all vanish together when there is no row. The fields carry no suppression of their own.
    auto noRow = [](const ReportContext& c) { return !c.row.isValid(); };
    to.label(QStringLiteral("INVOICE #:"), QRectF(0, 4, 62, 13)).font(8, true).color(Ink).suppressIf(noRow);
    to.field(QStringLiteral("InvoiceNo"), QRectF(64, 4, 200, 13)).font(10, true);
    to.label(QStringLiteral("DATE:"), QRectF(w - 170, 4, 66, 13)).right().font(8, true).color(Ink).suppressIf(noRow);
    to.field(QStringLiteral("ServiceDate"), QRectF(w - 96, 4, 96, 13)).asDate().font(10, true);
    to.label(QStringLiteral("BILL TO:"), QRectF(0, 22, 62, 13)).font(8, true).color(Ink).suppressIf(noRow);
    to.field(QStringLiteral("PartyName"), QRectF(64, 22, 280, 13)).font(10, true);
    to.field(QStringLiteral("PartyCode"), QRectF(64, 35, 120, 11)).size(8).color(Muted);
    // The address may need more than its 11-point line. PartyPhone sits at y 58, directly beneath
    // it.
    to.field(QStringLiteral("PartyAddress"), QRectF(64, 46, 280, 11)).size(8).canGrow();
    to.field(QStringLiteral("PartyPhone"), QRectF(64, 58, 280, 11)).size(8);
    to.label(QStringLiteral("CARE OF:"), QRectF(w - 170, 22, 66, 13)).right().font(8, true).color(Ink).suppressIf(noRow);
    to.field(QStringLiteral("CareOf"), QRectF(w - 96, 22, 96, 13)).size(9);
    // The captions get their own 18-high report-header section, so on the first page they sit
    // under the bill-to block. The page header is suppressed on that page.
    addCaptions(r->addSection(ReportArea::ReportHeader, 18), cols, 2);

    // On the further pages of a long invoice, its number and the captions again.
    ReportSection& ph = r->addSection(ReportArea::PageHeader, 34);
    // This line is read from the page's row. InvoiceNo "A12" gives "INVOICE # A12 OF " followed by
    // ServiceDate as Dates::show renders it, then " (CONTINUED)".
    ph.formula(QStringLiteral("Continued"), [](const ReportRow& row) {
        return QStringLiteral("INVOICE # %1 OF %2 (CONTINUED)")
            .arg(row.text(QStringLiteral("InvoiceNo")), Dates::show(row.date(QStringLiteral("ServiceDate"))));
    }, QRectF(0, 2, w, 13)).font(8.5, true).color(Ink);
    addCaptions(ph, cols, 17);
    // Page 1 already shows the number and the captions in the report header, so the continuation
    // header appears only from page 2 on.
    ph.suppressIf([](const ReportContext& c) { return c.pageNumber <= 1; });

    ReportSection& d = r->addSection(ReportArea::Detail, 13);
    // The fields start half a point down in a 13-high section, so each 12-high field has 0.5 clear
    // above and below.
    addFields(d, cols, 0.5, 8.5);
    // Only the service and account name may take more lines than one. The number and amount
    // columns keep their single line.
    for (const auto& o : d.objects())
        if (o->field == QLatin1String("Service") || o->field == QLatin1String("PartyName"))
            o->canGrow();

    ReportSection& rf = r->addSection(ReportArea::ReportFooter, 30);
    rf.line(0, 3, w).lineWidth(1.0).color(Ink);
    rf.label(QStringLiteral("TOTAL"), QRectF(222, 7, 200, 14)).font(10, true).color(Ink);
    // This sums every ServiceAmount of the report. It uses the AMOUNT column's x of 426 and its
    // width, so the total sits under the figures.
    rf.summary(Op::Sum, QStringLiteral("ServiceAmount"), QRectF(426, 7, w - 426, 14)).font(10, true);
    // Two rules 2 points apart, at y 24 and 26, underline the total across the amount column only.
    rf.line(426, 24, w).lineWidth(0.5).color(Ink);
    rf.line(426, 26, w).lineWidth(0.5).color(Ink);

    ReportSection& sig = r->addSection(ReportArea::ReportFooter, 60);
    // Each label is 180 wide and centred on its rule. The left rule runs from 10 to 170 (centre
    // 90), and the right rule runs from w - 170 to w - 10 (centre w - 90).
    const QStringList who{QStringLiteral("RECEIVED BY"), QStringLiteral("AUTHORISED SIGNATURE")};
    sig.line(10, 40, 170).lineWidth(0.5).color(Ink);
    sig.label(who[0], QRectF(0, 43, 180, 11)).center().size(7.5).color(Muted);
    sig.line(w - 170, 40, w - 10).lineWidth(0.5).color(Ink);
    sig.label(who[1], QRectF(w - 180, 43, 180, 11)).center().size(7.5).color(Muted);

    addPageFooter(*r);
    r->followAmountDecimals();
    return r;
}

std::unique_ptr<Report> crOtherServicesRegister()
{
    auto r = std::make_unique<Report>(QStringLiteral("crOtherServicesRegister"));
    r->setLandscape();
    const double w = r->bodyWidth();
    const QList<Column> cols{
        {QStringLiteral("REC #"), QStringLiteral("RecordNo"), 0, 30, Kind::Number},
        {QStringLiteral("VOUCHER #"), QStringLiteral("VoucherNo"), 32, 46, Kind::Number},
        {QStringLiteral("INV #"), QStringLiteral("InvoiceNo"), 84, 48},
        {QStringLiteral("RECEIVABLE ACCOUNT"), QStringLiteral("PartyName"), 134, 118},
        {QStringLiteral("PAYABLE ACCOUNT"), QStringLiteral("AgentName"), 256, 118},
        {QStringLiteral("SERVICE"), QStringLiteral("Service"), 378, 114},
        {QStringLiteral("CARE OF"), QStringLiteral("CareOf"), 496, 60},
        {QStringLiteral("RECEIVED"), QStringLiteral("ServiceAmount"), 558, 68, Kind::Money},
        {QStringLiteral("PAID"), QStringLiteral("AgentAmount"), 630, 68, Kind::Money},
        {QStringLiteral("MARGIN"), QStringLiteral("Margin"), 702, w - 702, Kind::Money},
    };
    // The group key, the day title and the day total all read the date through this one name, so
    // they stay on the same field.
    const QString day = QStringLiteral("ServiceDate");
    r->addGroup(day);
    r->sortBy(QStringLiteral("VoucherNo"));
    r->sortBy(QStringLiteral("RecordNo"));

    // This goes before addLetterhead so that the report keeps a single empty report header.
    addEmptyReportHeader(*r);
    addLetterhead(*r, QStringLiteral("OTHER SERVICES REGISTER"));
    addAccountAndPeriod(*r, false);
    // The captions go in their own page-header section, so they repeat on every page under the
    // letterhead.
    addCaptions(r->addSection(ReportArea::PageHeader, 18), cols, 1);

    ReportSection& gh = r->addSection(ReportArea::GroupHeader, 16, QString(), 1);
    addBand(gh, 2, 12).fill(QColor(0xf1, 0xf4, 0xf8));
    gh.formula(QStringLiteral("DayTitle"), [day](const ReportRow& row) { return dayTitle(row.date(day)); },
               QRectF(3, 2.5, 240, 11)).font(8.5, true).color(Ink);

    ReportSection& d = r->addSection(ReportArea::Detail, 12);
    addFields(d, cols, 0, 8);
    for (const auto& o : d.objects())
        if (o->field == QLatin1String("Service"))
            o->canGrow();

    ReportSection& gf = r->addSection(ReportArea::GroupFooter, 18, QString(), 1);
    // The rule and the three sums reuse the x positions (558, 630, 702) and widths of RECEIVED,
    // PAID and MARGIN, so each day's totals line up with their columns.
    gf.line(558, 2, w).lineWidth(0.4).color(Rule);
    // The label takes the date from the group's row and reads "TOTAL OF " followed by the day as
    // Dates::show renders it.
    gf.formula(QStringLiteral("DayTotal"), [day](const ReportRow& row) {
        return QStringLiteral("TOTAL OF ") + Dates::show(row.date(day));
    }, QRectF(378, 4, 170, 12)).font(8, true).color(Ink);
    gf.summary(Op::Sum, QStringLiteral("ServiceAmount"), QRectF(558, 4, 68, 12)).font(8, true);
    gf.summary(Op::Sum, QStringLiteral("AgentAmount"), QRectF(630, 4, 68, 12)).font(8, true);
    gf.summary(Op::Sum, QStringLiteral("Margin"), QRectF(702, 4, w - 702, 12)).font(8, true);

    // The period totals repeat the day footer's columns in a larger type and add a double
    // underline at y 23 and 25.
    ReportSection& rf = r->addSection(ReportArea::ReportFooter, 34);
    rf.line(0, 3, w).lineWidth(1.0).color(Ink);
    rf.label(QStringLiteral("TOTAL FOR THE PERIOD"), QRectF(378, 8, 170, 13)).font(9, true).color(Ink);
    rf.summary(Op::Sum, QStringLiteral("ServiceAmount"), QRectF(558, 8, 68, 13)).font(9, true);
    rf.summary(Op::Sum, QStringLiteral("AgentAmount"), QRectF(630, 8, 68, 13)).font(9, true);
    rf.summary(Op::Sum, QStringLiteral("Margin"), QRectF(702, 8, w - 702, 13)).font(9, true);
    rf.line(558, 23, w).lineWidth(0.5).color(Ink);
    rf.line(558, 25, w).lineWidth(0.5).color(Ink);
    rf.label(QStringLiteral("ENTRIES:"), QRectF(0, 8, 46, 12)).size(7.5).color(Muted);
    // Count is given no field name, and its result is shown after the ENTRIES label.
    rf.summary(Op::Count, QString(), QRectF(48, 8, 60, 12)).left().size(7.5).color(Muted);

    addPageFooter(*r);
    r->followAmountDecimals();
    return r;
}

std::unique_ptr<Report> crHotelReport()
{
    auto r = std::make_unique<Report>(QStringLiteral("crHotelReport"));
    r->setLandscape();
    const double w = r->bodyWidth();
    // START and END are Text columns, so those dates print as stored rather than formatted. Only
    // VDate is a Date column.
    const QList<Column> cols{
        {QStringLiteral("REC #"), QStringLiteral("RecordNo"), 12, 30, Kind::Number},
        {QStringLiteral("DATE"), QStringLiteral("VDate"), 46, 52, Kind::Date},
        {QStringLiteral("LOCATION"), QStringLiteral("Location"), 102, 78},
        {QStringLiteral("TYPE"), QStringLiteral("HotelType"), 184, 84},
        {QStringLiteral("ROOMS"), QStringLiteral("Rooms"), 272, 46, Kind::Number},
        {QStringLiteral("BEDS"), QStringLiteral("Beds"), 322, 46, Kind::Number},
        {QStringLiteral("START"), QStringLiteral("StartDate"), 376, 52},
        {QStringLiteral("END"), QStringLiteral("EndDate"), 432, 52},
        {QStringLiteral("RENT"), QStringLiteral("Rent"), 488, 76, Kind::Money},
        {QStringLiteral("CARE OF"), QStringLiteral("CareOf"), 572, 66},
        {QStringLiteral("REMARKS"), QStringLiteral("Remarks"), 642, w - 642},
    };
    // Only HotelName is the group key. The HotelCode shown in the group header is read from the
    // group's row and plays no part in the grouping.
    r->addGroup(QStringLiteral("HotelName"));
    r->sortBy(QStringLiteral("VDate"));
    r->sortBy(QStringLiteral("RecordNo"));

    addEmptyReportHeader(*r);
    // The title is given the object name T::Title, so the opener may replace HOTEL REPORT.
    addLetterhead(*r, QStringLiteral("HOTEL REPORT"), T::Title);
    addAccountAndPeriod(*r, false);
    addCaptions(r->addSection(ReportArea::PageHeader, 18), cols, 1);

    ReportSection& gh = r->addSection(ReportArea::GroupHeader, 16, QString(), 1);
    addBand(gh, 2, 12).fill(QColor(0xf1, 0xf4, 0xf8));
    gh.field(QStringLiteral("HotelName"), QRectF(3, 2.5, 380, 11)).font(8.5, true).color(Ink);
    gh.field(QStringLiteral("HotelCode"), QRectF(388, 2.5, 80, 11)).size(8).color(Muted);

    ReportSection& d = r->addSection(ReportArea::Detail, 12);
    addFields(d, cols, 0, 8);
    // Only Remarks may grow. LOCATION and TYPE keep a single line.
    for (const auto& o : d.objects())
        if (o->field == QLatin1String("Remarks"))
            o->canGrow();

    ReportSection& gf = r->addSection(ReportArea::GroupFooter, 18, QString(), 1);
    // The rule spans ROOMS through RENT: it starts at 272 and ends where RENT ends, at 488 + 76 =
    // 564.
    gf.line(272, 2, 564).lineWidth(0.4).color(Rule);
    gf.label(QStringLiteral("TOTAL OF THE HOTEL"), QRectF(102, 4, 166, 12)).font(8, true).color(Ink);
    // The Rooms and Beds sums are shown as numbers, matching their Number columns. The Rent sum
    // gets no format call here.
    gf.summary(Op::Sum, QStringLiteral("Rooms"), QRectF(272, 4, 46, 12)).asNumber().font(8, true);
    gf.summary(Op::Sum, QStringLiteral("Beds"), QRectF(322, 4, 46, 12)).asNumber().font(8, true);
    gf.summary(Op::Sum, QStringLiteral("Rent"), QRectF(488, 4, 76, 12)).font(8, true);

    ReportSection& rf = r->addSection(ReportArea::ReportFooter, 34);
    rf.line(0, 3, w).lineWidth(1.0).color(Ink);
    rf.label(QStringLiteral("TOTAL OF ALL HOTELS"), QRectF(102, 8, 166, 13)).font(9, true).color(Ink);
    rf.summary(Op::Sum, QStringLiteral("Rooms"), QRectF(272, 8, 46, 13)).asNumber().font(9, true);
    rf.summary(Op::Sum, QStringLiteral("Beds"), QRectF(322, 8, 46, 13)).asNumber().font(9, true);
    rf.summary(Op::Sum, QStringLiteral("Rent"), QRectF(488, 8, 76, 13)).font(9, true);
    // The double rule covers the same 272 to 564 span as the hotel footer's rule.
    rf.line(272, 23, 564).lineWidth(0.5).color(Ink);
    rf.line(272, 25, 564).lineWidth(0.5).color(Ink);
    rf.label(QStringLiteral("RECORDS:"), QRectF(0, 8, 46, 12)).size(7.5).color(Muted);
    rf.summary(Op::Count, QString(), QRectF(48, 8, 50, 12)).left().size(7.5).color(Muted);

    addPageFooter(*r);
    r->followAmountDecimals();
    return r;
}

std::unique_ptr<Report> crVehicleReport()
{
    auto r = std::make_unique<Report>(QStringLiteral("crVehicleReport"));
    r->setLandscape();
    const double w = r->bodyWidth();
    // PURCHASE through TRANSPORT are Text columns, so their values print exactly as stored.
    const QList<Column> cols{
        {QStringLiteral("REC #"), QStringLiteral("RecordNo"), 0, 28, Kind::Number},
        {QStringLiteral("VEHICLE"), QStringLiteral("VehicleNo"), 32, 108},
        {QStringLiteral("MODEL"), QStringLiteral("Model"), 144, 70},
        {QStringLiteral("TYPE"), QStringLiteral("Type"), 218, 70},
        {QStringLiteral("COMPANY"), QStringLiteral("Company"), 292, 78},
        {QStringLiteral("SEATS"), QStringLiteral("Seats"), 372, 40, Kind::Number},
        {QStringLiteral("PRICE"), QStringLiteral("Price"), 416, 76, Kind::Money},
        {QStringLiteral("PURCHASE"), QStringLiteral("PurchaseDate"), 500, 52},
        {QStringLiteral("LICENSE"), QStringLiteral("License"), 556, 52},
        {QStringLiteral("INSURANCE"), QStringLiteral("Insurance"), 610, 52},
        {QStringLiteral("INSPECTION"), QStringLiteral("Inspection"), 664, 52},
        {QStringLiteral("TRANSPORT"), QStringLiteral("Transport"), 718, w - 718},
    };
    // There is no group here, so the vehicles form one list ordered by the sort keys.
    r->sortBy(QStringLiteral("VehicleNo"));
    r->sortBy(QStringLiteral("RecordNo"));

    addEmptyReportHeader(*r);
    // Unlike the register and the hotel report, this report has no addAccountAndPeriod block.
    addLetterhead(*r, QStringLiteral("VEHICLE REPORT"), T::Title);
    addCaptions(r->addSection(ReportArea::PageHeader, 18), cols, 1);

    ReportSection& d = r->addSection(ReportArea::Detail, 12);
    addFields(d, cols, 0, 8);
    // Added after the detail section, the remarks line starts at x 32 under VEHICLE, indented past
    // REC #.
    addRemarksLine(*r, 32);

    ReportSection& rf = r->addSection(ReportArea::ReportFooter, 34);
    rf.line(0, 3, w).lineWidth(1.0).color(Ink);
    // The TOTAL label sits in the COMPANY column's space, beside the SEATS sum.
    rf.label(QStringLiteral("TOTAL"), QRectF(292, 8, 78, 13)).font(9, true).color(Ink);
    rf.summary(Op::Sum, QStringLiteral("Seats"), QRectF(372, 8, 40, 13)).asNumber().font(9, true);
    rf.summary(Op::Sum, QStringLiteral("Price"), QRectF(416, 8, 76, 13)).font(9, true);
    // The double rule runs from 372 to 492, covering SEATS and PRICE (416 + 76 = 492).
    rf.line(372, 23, 492).lineWidth(0.5).color(Ink);
    rf.line(372, 25, 492).lineWidth(0.5).color(Ink);
    rf.label(QStringLiteral("VEHICLES:"), QRectF(0, 8, 50, 12)).size(7.5).color(Muted);
    rf.summary(Op::Count, QString(), QRectF(52, 8, 50, 12)).left().size(7.5).color(Muted);

    addPageFooter(*r);
    r->followAmountDecimals();
    return r;
}

std::unique_ptr<Report> crAlertReport()
{
    auto r = std::make_unique<Report>(QStringLiteral("crAlertReport"));
    const double w = r->bodyWidth();
    const QList<Column> cols{
        {QStringLiteral("ALERT #"), QStringLiteral("SrNo"), 0, 38, Kind::Number},
        {QStringLiteral("ALERT DATE"), QStringLiteral("AlertDate"), 44, 54, Kind::Date},
        {QStringLiteral("EVENT DATE"), QStringLiteral("EventDate"), 102, 54},
        {QStringLiteral("SUBJECT"), QStringLiteral("Subject"), 160, 140},
        {QStringLiteral("REMARKS"), QStringLiteral("Remarks"), 304, 136},
        {QStringLiteral("AMOUNT"), QStringLiteral("Amount"), 444, w - 444, Kind::Money},
    };
    const QString due = QStringLiteral("AlertDate");
    // The group key keeps only the year and month of AlertDate in "yyyy-MM" form, so every alert
    // due in the same month shares a key. Any row without a valid alert date gets the empty
    // string, which puts all such rows in one group.
    r->addGroup([due](const ReportRow& row) -> QVariant {
        const QDate d = row.date(due);
        return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM"))) : QVariant(QString());
    });
    // AlertDate is also a sort key, so the order within a month follows the due date itself.
    r->sortBy(due);
    r->sortBy(QStringLiteral("SrNo"));

    addEmptyReportHeader(*r);
    addLetterhead(*r, QStringLiteral("ALERT REPORT"), T::Title);
    addCaptions(r->addSection(ReportArea::PageHeader, 18), cols, 1);

    ReportSection& gh = r->addSection(ReportArea::GroupHeader, 16, QString(), 1);
    addBand(gh, 2, 12).fill(QColor(0xf1, 0xf4, 0xf8));
    // The title is built from the row's AlertDate and not from the group key, so it shows whatever
    // monthTitle makes of that date.
    gh.formula(QStringLiteral("MonthTitle"), [due](const ReportRow& row) { return monthTitle(row.date(due)); },
               QRectF(3, 2.5, 240, 11)).font(8.5, true).color(Ink);

    ReportSection& d = r->addSection(ReportArea::Detail, 12);
    addFields(d, cols, 0, 8);
    for (const auto& o : d.objects())
        if (o->field == QLatin1String("Subject") || o->field == QLatin1String("Remarks"))
            o->canGrow();

    ReportSection& gf = r->addSection(ReportArea::GroupFooter, 18, QString(), 1);
    // The rule spans only the AMOUNT column, from 444 to the body's right edge.
    gf.line(444, 2, w).lineWidth(0.4).color(Rule);
    gf.formula(QStringLiteral("MonthTotal"), [due](const ReportRow& row) {
        return QStringLiteral("TOTAL OF ") + monthTitle(row.date(due));
    }, QRectF(160, 4, 200, 12)).font(8, true).color(Ink);
    // The month's count sits in the REMARKS column's space (304 to 386), and its sum sits under
    // AMOUNT.
    gf.label(QStringLiteral("ALERTS:"), QRectF(304, 4, 40, 12)).size(7.5).color(Muted);
    gf.summary(Op::Count, QString(), QRectF(346, 4, 40, 12)).left().size(7.5).color(Muted);
    gf.summary(Op::Sum, QStringLiteral("Amount"), QRectF(444, 4, w - 444, 12)).font(8, true);

    ReportSection& rf = r->addSection(ReportArea::ReportFooter, 34);
    rf.line(0, 3, w).lineWidth(1.0).color(Ink);
    rf.label(QStringLiteral("TOTAL"), QRectF(160, 8, 140, 13)).font(9, true).color(Ink);
    rf.label(QStringLiteral("ALERTS:"), QRectF(304, 8, 40, 12)).size(7.5).color(Muted);
    rf.summary(Op::Count, QString(), QRectF(346, 8, 40, 12)).left().size(7.5).color(Muted);
    // The report total repeats the month footer's layout with a larger type for the sum and a
    // double rule beneath it at y 23 and 25.
    rf.summary(Op::Sum, QStringLiteral("Amount"), QRectF(444, 8, w - 444, 13)).font(9, true);
    rf.line(444, 23, w).lineWidth(0.5).color(Ink);
    rf.line(444, 25, w).lineWidth(0.5).color(Ink);

    addPageFooter(*r);
    r->followAmountDecimals();
    return r;
}
