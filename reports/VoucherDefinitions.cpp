// Voucher printing and the voucher listings.
//
// crSingleVoucher (SingleVoucher): one voucher, its lines with their totals
// and the lines for signatures.
// crCashBook (CashVoucher): the cash book by day, in each day the vouchers
// by type and number with the lines received and paid, the cash in hand
// at the close of each day and at the end of the period.
// crVoucherListing (VoucherListing): voucher lines by date, type and
// number, with the totals of each voucher, each day and the period; also
// the daily transaction list and record tracking.
// crVoucherCrashReport (VoucherListingNotEqual): the vouchers whose debits
// and credits differ, with the difference of each.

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

const QString VDate = QStringLiteral("VDate");
const QString VoucherType = QStringLiteral("VoucherType");
const QString VoucherNo = QStringLiteral("VoucherNo");

// The three levels of the listings: day, voucher type, voucher number. A
// day or a voucher running onto the next page is headed there again, the
// voucher under its day, so every line on a page can be told by its voucher.
void groupByVoucher(Report& r)
{
    // The order of these calls sets the nesting, with day outermost. The last argument of
    // addSection elsewhere follows it: 1 for the day, 2 for the type and 3 for the number.
    r.addGroup(VDate).repeatHeader = true;
    r.addGroup(VoucherType);
    r.addGroup(VoucherNo).repeatHeader = true;
}

// Builds the day heading at group level 1: a 17-point section with a shaded 13-point band and the
// formatted day. It returns the section so crCashBook can add suppressIf to it.
ReportSection& addDayHeader(Report& r)
{
    ReportSection& gh = r.addSection(ReportArea::GroupHeader, 17, QString(), 1);
    addBand(gh, 2, 13).fill(QColor(0xf1, 0xf4, 0xf8));
    // The formula reads VDate from the group's row, so every line of a day shares one title.
    gh.formula(QStringLiteral("DayTitle"), [](const ReportRow& row) {
        return dayTitle(row.date(VDate));
    }, QRectF(3, 2.5, 240, 12)).font(8.5, true).color(Ink);
    return gh;
}

// The lines of one voucher under its number, as the listings print them.
QList<Column> listingColumns(double w)
{
    // Each column starts 2 points after the one before ends (12+46=58, next at 60), except a
    // 4-point gap before CREDIT. CREDIT runs to the body's right edge: with w = 540 it is 90 wide.
    // addListingDetail repeats these rectangles by hand, so a column moved here must be moved
    // there too.
    return {
        {QStringLiteral("CODE"), QStringLiteral("PartyCode"), 12, 46},
        {QStringLiteral("ACCOUNT NAME"), QStringLiteral("PartyName"), 60, 124},
        {QStringLiteral("NARRATION"), QStringLiteral("PartyDesc"), 186, 148},
        {QStringLiteral("INV #"), QStringLiteral("InvoiceNo"), 336, 36},
        {QStringLiteral("DEBIT"), QStringLiteral("PartyDR"), 374, 72, Kind::Money},
        {QStringLiteral("CREDIT"), QStringLiteral("PartyCR"), 450, w - 450, Kind::Money},
    };
}

// Fills the detail rows of the listing and crash reports with the same geometry as listingColumns.
// The money fields blank when zero, so a line shows only the side it posts to. Only the narration
// may grow taller than the 12-point row.
void addListingDetail(Report& r, double w)
{
    ReportSection& d = r.addSection(ReportArea::Detail, 12);
    d.field(QStringLiteral("PartyCode"), QRectF(12, 0, 46, 12)).size(8);
    d.field(QStringLiteral("PartyName"), QRectF(60, 0, 124, 12)).size(8);
    d.field(QStringLiteral("PartyDesc"), QRectF(186, 0, 148, 12)).size(8).canGrow();
    d.field(QStringLiteral("InvoiceNo"), QRectF(336, 0, 36, 12)).size(8);
    d.field(QStringLiteral("PartyDR"), QRectF(374, 0, 72, 12)).asMoney().blankWhenZero().size(8);
    d.field(QStringLiteral("PartyCR"), QRectF(450, 0, w - 450, 12)).asMoney().blankWhenZero().size(8);
}

// The voucher's heading: number, entered by and on.
ReportSection& addVoucherHeader(Report& r)
{
    ReportSection& gh = r.addSection(ReportArea::GroupHeader, 13, QString(), 3);
    gh.formula(QStringLiteral("VoucherRef"), [](const ReportRow& row) {
        // Column 70 wide at x 0; the entry text starts at 74 so the two never overlap.
        return voucherText(row.text(VoucherType), row.number(VoucherNo));
    }, QRectF(0, 1, 70, 12)).font(8, true).color(Ink);
    gh.formula(QStringLiteral("EnteredBy"), [](const ReportRow& row) {
        // Builds the entry text. With a user "clerk" and a valid date it reads "entered by clerk
        // on <date>". With only the date it reads "entered on <date>". With neither it is empty,
        // so the line prints blank.
        const QString user = row.text(QStringLiteral("UserName"));
        const QDate on = row.date(QStringLiteral("EntryDate"));
        QString s;
        if (!user.isEmpty())
            s = QStringLiteral("entered by ") + user;
        if (on.isValid())
            s += (s.isEmpty() ? QStringLiteral("entered on ") : QStringLiteral(" on ")) + Dates::show(on);
        return s;
    }, QRectF(74, 2, 260, 11)).size(7).italic().color(Muted);
    return gh;
}

} // namespace

// Lays out one voucher's printout. There is no grouping, so every row given goes under one
// heading. Its columns start at x 0 and are wider than the listing's.
std::unique_ptr<Report> crSingleVoucher()
{
    auto r = std::make_unique<Report>(QStringLiteral("crSingleVoucher"));
    const double w = r->bodyWidth();
    const QList<Column> cols{
        {QStringLiteral("CODE"), QStringLiteral("PartyCode"), 0, 50},
        {QStringLiteral("ACCOUNT NAME"), QStringLiteral("PartyName"), 52, 130},
        {QStringLiteral("NARRATION"), QStringLiteral("PartyDesc"), 184, 150},
        {QStringLiteral("INV #"), QStringLiteral("InvoiceNo"), 336, 36},
        {QStringLiteral("DEBIT"), QStringLiteral("PartyDR"), 374, 72, Kind::Money},
        {QStringLiteral("CREDIT"), QStringLiteral("PartyCR"), 450, w - 450, Kind::Money},
    };
    // Rows print in SrNo order, which is also the order the counted LINES follow.
    r->sortBy(QStringLiteral("SrNo"));
    addLetterhead(*r, QStringLiteral("VOUCHER"));

    // The voucher's own heading, from its first line.
    ReportSection& rh = r->addSection(ReportArea::ReportHeader, 52);
    // Report-header formulas see the first row. With no rows, row.isValid() is false, so the title
    // becomes "NO SUCH VOUCHER" and the voucher reference is left empty.
    rh.formula(QStringLiteral("VoucherTitle"), [](const ReportRow& row) {
        return row.isValid() ? row.text(QStringLiteral("VoucherTitle")) : QStringLiteral("NO SUCH VOUCHER");
    }, QRectF(0, 2, w, 16)).center().font(11.5, true).color(Ink);
    rh.label(QStringLiteral("VOUCHER #:"), QRectF(0, 22, 60, 12)).font(8, true).color(Ink);
    rh.formula(QStringLiteral("VoucherRef"), [](const ReportRow& row) -> QString {
        return row.isValid() ? voucherText(row.text(VoucherType), row.number(VoucherNo)) : QString();
    }, QRectF(62, 22, 120, 12)).font(9, true);
    // The right-aligned label ends at w-104 and its value starts at w-96, leaving an 8-point gap.
    // The ENTERED ON row below uses the same positions.
    rh.label(QStringLiteral("DATE:"), QRectF(w - 170, 22, 66, 12)).right().font(8, true).color(Ink);
    rh.field(VDate, QRectF(w - 96, 22, 96, 12)).asDate().font(9, true);
    rh.label(QStringLiteral("ENTERED BY:"), QRectF(0, 36, 60, 12)).size(7.5).color(Muted);
    rh.field(QStringLiteral("UserName"), QRectF(62, 36, 120, 12)).size(7.5).color(Muted);
    rh.label(QStringLiteral("ENTERED ON:"), QRectF(w - 170, 36, 66, 12)).right().size(7.5).color(Muted);
    rh.field(QStringLiteral("EntryDate"), QRectF(w - 96, 36, 96, 12)).asDate().size(7.5).color(Muted);
    // Captions go in a second report header rather than a page header, so they print once, above
    // the lines.
    addCaptions(r->addSection(ReportArea::ReportHeader, 18), cols, 2);

    ReportSection& d = r->addSection(ReportArea::Detail, 13);
    addFields(d, cols, 0.5);
    // addFields builds the detail objects from cols, and this loop then sets the same options
    // addListingDetail sets by hand: zero amounts blank and a narration that can grow.
    for (const auto& o : d.objects()) {
        if (o->format() == ReportObject::Format::Money)
            o->blankWhenZero();
        if (o->field == QLatin1String("PartyDesc"))
            o->canGrow();
    }

    // The two totals are the voucher's debit and credit sums, under their columns. The lines at 22
    // and 24 double-rule them.
    ReportSection& rf = r->addSection(ReportArea::ReportFooter, 40);
    rf.line(0, 3, w).lineWidth(1.0).color(Ink);
    rf.label(QStringLiteral("TOTAL"), QRectF(184, 7, 150, 13)).font(9, true).color(Ink);
    rf.summary(Op::Sum, QStringLiteral("PartyDR"), QRectF(374, 7, 72, 13)).font(9, true);
    rf.summary(Op::Sum, QStringLiteral("PartyCR"), QRectF(450, 7, w - 450, 13)).font(9, true);
    rf.line(374, 22, w).lineWidth(0.5).color(Ink);
    rf.line(374, 24, w).lineWidth(0.5).color(Ink);
    rf.label(QStringLiteral("LINES:"), QRectF(0, 7, 40, 12)).size(7.5).color(Muted);
    // Count has no field, so it counts rows; this is the LINES figure.
    rf.summary(Op::Count, QString(), QRectF(40, 7, 40, 12)).left().size(7.5).color(Muted);

    // Signatures.
    ReportSection& sig = r->addSection(ReportArea::ReportFooter, 60);
    const QStringList who{QStringLiteral("PREPARED BY"), QStringLiteral("CHECKED BY"), QStringLiteral("APPROVED BY"),
                          QStringLiteral("RECEIVED BY")};
    // The four signature blocks share the width equally. With w = 540 each is 135 wide, and its
    // rule runs from i*135+10 to (i+1)*135-10: 115 long, with 20 points between rules.
    const double col = w / who.size();
    for (int i = 0; i < who.size(); ++i) {
        sig.line(i * col + 10, 40, (i + 1) * col - 10).lineWidth(0.5).color(Ink);
        sig.label(who[i], QRectF(i * col, 43, col, 11)).center().size(7.5).color(Muted);
    }

    addPageFooter(*r);
    r->followAmountDecimals();
    return r;
}

// Lays out the cash book. Rows with LineKind 0 hold the balance brought forward. Every other row
// is a day's line, grouped like the listings. Each day closes with a running cash figure.
std::unique_ptr<Report> crCashBook()
{
    auto r = std::make_unique<Report>(QStringLiteral("crCashBook"));
    const double w = r->bodyWidth();
    const QList<Column> cols{
        {QStringLiteral("CODE"), QStringLiteral("PartyCode"), 12, 46},
        {QStringLiteral("ACCOUNT NAME"), QStringLiteral("PartyName"), 60, 130},
        {QStringLiteral("NARRATION"), QStringLiteral("PartyDesc"), 192, 176},
        {QStringLiteral("RECEIPT"), QStringLiteral("Receipt"), 370, 74, Kind::Money},
        {QStringLiteral("PAYMENT"), QStringLiteral("Payment"), 448, w - 448, Kind::Money},
    };
    // Marks the row holding the opening balance. The report header, every day section and the
    // report footer test it.
    auto broughtForward = [](const ReportRow& row) { return row.number(QStringLiteral("LineKind")) == 0; };
    groupByVoucher(*r);
    // LineKind is given as a sort key before SrNo.
    r->sortBy(QStringLiteral("LineKind"));
    r->sortBy(QStringLiteral("SrNo"));

    addLetterhead(*r, QStringLiteral("CASH BOOK"));
    addAccountAndPeriod(*r, false);
    // Unlike the single voucher, the captions sit in the page header, so they repeat on every
    // page.
    addCaptions(r->addSection(ReportArea::PageHeader, 18), cols, 1);

    ReportSection& rh = r->addSection(ReportArea::ReportHeader, 18);
    rh.label(QStringLiteral("CASH IN HAND BROUGHT FORWARD"), QRectF(60, 3, 300, 13)).font(8.5, true).color(Ink);
    // The brought-forward row comes first (it has no date), so the figure
    // is the running sum at the first row: the report can be read in turn.
    rh.summary(Op::RunningSum, QStringLiteral("CashAmount"), QRectF(w - 120, 3, 120, 13))
        .when(broughtForward).drCr().font(8.5, true);

    // The balance brought forward has no date: it stands in the report
    // header, before every day, and in no day of its own.
    auto outsideDays = [=](const ReportContext& c) { return broughtForward(c.row); };
    // Adapts the row test to the ReportContext that suppressIf takes. Day, type and voucher
    // headers, detail rows and the voucher and day footers all skip the brought-forward row.
    addDayHeader(*r).suppressIf(outsideDays);
    ReportSection& typeHeader = r->addSection(ReportArea::GroupHeader, 13, QString(), 2);
    typeHeader.formula(QStringLiteral("TypeTitle"), [](const ReportRow& row) {
        const QString t = voucherTypeTitle(row.text(VoucherType));
        // Pluralises a title ending in VOUCHER, so "PAYMENT VOUCHER" prints as "PAYMENT VOUCHERS".
        // Any other title is kept as it is.
        return t.endsWith(QLatin1String("VOUCHER")) ? t + u'S' : t;
    }, QRectF(0, 1, 200, 12)).font(7.5, true).color(Muted);
    typeHeader.suppressIf(outsideDays);
    addVoucherHeader(*r).suppressIf(outsideDays);

    ReportSection& d = r->addSection(ReportArea::Detail, 12);
    addFields(d, cols, 0);
    for (const auto& o : d.objects()) {
        if (o->format() == ReportObject::Format::Money)
            o->blankWhenZero();
        if (o->field == QLatin1String("PartyDesc"))
            o->canGrow();
    }
    d.suppressIf(outsideDays);

    // The voucher footer is only a 3-point gap. The type footer is suppressed, so no type subtotal
    // prints.
    r->addSection(ReportArea::GroupFooter, 3, QString(), 3).suppressIf(outsideDays);
    r->addSection(ReportArea::GroupFooter, 0, QString(), 2).suppress();

    ReportSection& df = r->addSection(ReportArea::GroupFooter, 30, QString(), 1);
    df.suppressIf(outsideDays);
    df.line(370, 2, w).lineWidth(0.4).color(Rule);
    // Prints "TOTAL OF " followed by the group row's date.
    df.formula(QStringLiteral("DayTotal"), [](const ReportRow& row) {
        return QStringLiteral("TOTAL OF ") + Dates::show(row.date(VDate));
    }, QRectF(60, 4, 300, 12)).font(8, true).color(Ink);
    df.summary(Op::Sum, QStringLiteral("Receipt"), QRectF(370, 4, 74, 12)).font(8, true);
    df.summary(Op::Sum, QStringLiteral("Payment"), QRectF(448, 4, w - 448, 12)).font(8, true);
    df.label(QStringLiteral("CASH IN HAND AT THE CLOSE OF THE DAY"), QRectF(60, 16, 300, 12)).font(8, true).color(Ink);
    // Unlike the receipt and payment sums above it, this running sum is given scope(0) and no
    // when(). The figure therefore takes in the brought-forward row and the earlier days. If the
    // CashAmount values up to a day's end add to 1,100, that day shows 1,100, and the next day
    // adds onto it.
    df.summary(Op::RunningSum, QStringLiteral("CashAmount"), QRectF(w - 120, 16, 120, 12)).scope(0).drCr().font(8, true);

    ReportSection& rf = r->addSection(ReportArea::ReportFooter, 64);
    rf.line(0, 3, w).lineWidth(1.0).color(Ink);
    rf.label(QStringLiteral("CASH IN HAND BROUGHT FORWARD"), QRectF(60, 7, 300, 13)).size(8.5).color(Ink);
    // The when() filter restricts this sum to the opening balance. The period-end figure below
    // sums every CashAmount, the brought-forward row included.
    rf.summary(Op::Sum, QStringLiteral("CashAmount"), QRectF(w - 120, 7, 120, 13)).when(broughtForward).drCr().size(8.5);
    rf.label(QStringLiteral("TOTAL RECEIPTS AND PAYMENTS"), QRectF(60, 20, 300, 13)).font(8.5, true).color(Ink);
    rf.summary(Op::Sum, QStringLiteral("Receipt"), QRectF(370, 20, 74, 13)).font(8.5, true);
    rf.summary(Op::Sum, QStringLiteral("Payment"), QRectF(448, 20, w - 448, 13)).font(8.5, true);
    rf.label(QStringLiteral("CASH IN HAND AT THE END OF THE PERIOD"), QRectF(60, 36, 300, 14)).font(9.5, true).color(Ink);
    // This box is 140 wide against 120 for the other cash figures, to match its larger font.
    rf.summary(Op::Sum, QStringLiteral("CashAmount"), QRectF(w - 140, 36, 140, 14)).drCr().font(9.5, true);
    rf.line(w - 110, 52, w).lineWidth(0.5).color(Ink);
    rf.line(w - 110, 54, w).lineWidth(0.5).color(Ink);

    addPageFooter(*r);
    r->followAmountDecimals();
    return r;
}

// Lays out the voucher listing. Each voucher is headed by its reference and entry text, followed
// by its lines and its own debit and credit totals. Each day ends with its totals, and the report
// ends with the period totals and the line count.
std::unique_ptr<Report> crVoucherListing()
{
    auto r = std::make_unique<Report>(QStringLiteral("crVoucherListing"));
    const double w = r->bodyWidth();
    const QList<Column> cols = listingColumns(w);
    groupByVoucher(*r);
    r->sortBy(QStringLiteral("SrNo"));

    addLetterhead(*r, QStringLiteral("VOUCHER LISTING"), T::Title);
    addAccountAndPeriod(*r, false);
    addCaptions(r->addSection(ReportArea::PageHeader, 18), cols, 1);

    addDayHeader(*r);
    // The type level stays in the grouping, so vouchers of a type are kept together within a day.
    // Its header and footer take no space.
    r->addSection(ReportArea::GroupHeader, 0, QString(), 2).suppress();
    addVoucherHeader(*r);
    addListingDetail(*r, w);

    // Totals of one voucher, set small and muted so the day totals stand out.
    ReportSection& vf = r->addSection(ReportArea::GroupFooter, 16, QString(), 3);
    vf.line(374, 1.5, w).lineWidth(0.3).color(Rule);
    vf.summary(Op::Sum, QStringLiteral("PartyDR"), QRectF(374, 2.5, 72, 11)).size(7.5).color(Muted);
    vf.summary(Op::Sum, QStringLiteral("PartyCR"), QRectF(450, 2.5, w - 450, 11)).size(7.5).color(Muted);
    r->addSection(ReportArea::GroupFooter, 0, QString(), 2).suppress();

    ReportSection& df = r->addSection(ReportArea::GroupFooter, 18, QString(), 1);
    df.formula(QStringLiteral("DayTotal"), [](const ReportRow& row) {
        return QStringLiteral("TOTAL OF ") + Dates::show(row.date(VDate));
    }, QRectF(186, 4, 180, 12)).font(8, true).color(Ink);
    df.summary(Op::Sum, QStringLiteral("PartyDR"), QRectF(374, 4, 72, 12)).font(8, true);
    df.summary(Op::Sum, QStringLiteral("PartyCR"), QRectF(450, 4, w - 450, 12)).font(8, true);

    // The period totals repeat the voucher and day sums over every row, followed by the row count.
    ReportSection& rf = r->addSection(ReportArea::ReportFooter, 34);
    rf.line(0, 3, w).lineWidth(1.0).color(Ink);
    rf.label(QStringLiteral("TOTAL FOR THE PERIOD"), QRectF(186, 8, 180, 13)).font(9, true).color(Ink);
    rf.summary(Op::Sum, QStringLiteral("PartyDR"), QRectF(374, 8, 72, 13)).font(9, true);
    rf.summary(Op::Sum, QStringLiteral("PartyCR"), QRectF(450, 8, w - 450, 13)).font(9, true);
    rf.line(374, 23, w).lineWidth(0.5).color(Ink);
    rf.line(374, 25, w).lineWidth(0.5).color(Ink);
    rf.label(QStringLiteral("LINES:"), QRectF(0, 8, 40, 12)).size(7.5).color(Muted);
    rf.summary(Op::Count, QString(), QRectF(40, 8, 60, 12)).left().size(7.5).color(Muted);

    addPageFooter(*r);
    r->followAmountDecimals();
    return r;
}

// Lays out the voucher crash report. The layout matches the listing, but each voucher also shows
// its difference, and there are no day totals. A report with no rows prints a line saying every
// voucher balances instead of the count.
std::unique_ptr<Report> crVoucherCrashReport()
{
    auto r = std::make_unique<Report>(QStringLiteral("crVoucherCrashReport"));
    const double w = r->bodyWidth();
    const QList<Column> cols = listingColumns(w);
    groupByVoucher(*r);
    r->sortBy(QStringLiteral("SrNo"));

    addLetterhead(*r, QStringLiteral("VOUCHER CRASH REPORT"));
    ReportSection& sub = r->addSection(ReportArea::PageHeader, 15);
    sub.label(QStringLiteral("Vouchers whose debit and credit totals are not equal"), QRectF(0, 1, w, 12))
        .size(8).italic().color(Muted);
    addCaptions(r->addSection(ReportArea::PageHeader, 18), cols, 1);

    addDayHeader(*r);
    r->addSection(ReportArea::GroupHeader, 0, QString(), 2).suppress();
    addVoucherHeader(*r);
    addListingDetail(*r, w);

    // Voucher totals, then the difference. The difference is read from each row's Difference
    // field, not worked out from the two sums printed above it.
    ReportSection& vf = r->addSection(ReportArea::GroupFooter, 30, QString(), 3);
    vf.line(374, 1.5, w).lineWidth(0.4).color(Rule);
    vf.label(QStringLiteral("VOUCHER TOTAL"), QRectF(186, 3, 150, 12)).size(8).color(Ink);
    vf.summary(Op::Sum, QStringLiteral("PartyDR"), QRectF(374, 3, 72, 12)).size(8);
    vf.summary(Op::Sum, QStringLiteral("PartyCR"), QRectF(450, 3, w - 450, 12)).size(8);
    vf.label(QStringLiteral("DIFFERENCE"), QRectF(186, 15, 150, 12)).font(8, true).color(QColor(0xa0, 0x1c, 0x1c));
    vf.field(QStringLiteral("Difference"), QRectF(374, 15, w - 374, 12)).asMoney().drCr().font(8, true)
        .color(QColor(0xa0, 0x1c, 0x1c));
    r->addSection(ReportArea::GroupFooter, 0, QString(), 2).suppress();
    // The day footer is only a 4-point gap; this report prints no day totals.
    r->addSection(ReportArea::GroupFooter, 4, QString(), 1);

    ReportSection& rf = r->addSection(ReportArea::ReportFooter, 22);
    rf.line(0, 3, w).lineWidth(1.0).color(Ink);
    // The balancing message shows only when there is no valid row. The LINES label and count below
    // take the opposite test, so exactly one of the two prints.
    rf.label(QStringLiteral("Every voucher of the period balances."), QRectF(0, 7, w, 12)).size(8.5).italic().color(Ink)
        .suppressIf([](const ReportContext& c) { return c.row.isValid(); });
    rf.label(QStringLiteral("LINES:"), QRectF(0, 7, 40, 12)).size(7.5).color(Muted)
        .suppressIf([](const ReportContext& c) { return !c.row.isValid(); });
    rf.summary(Op::Count, QString(), QRectF(40, 7, 60, 12)).left().size(7.5).color(Muted)
        .suppressIf([](const ReportContext& c) { return !c.row.isValid(); });

    addPageFooter(*r);
    r->followAmountDecimals();
    return r;
}
