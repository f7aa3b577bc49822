// The reports of the spare-parts store.
//
// crItemCoding (ItemCoding): the coded items by code.
// crStockPurchase (Stock) and crStockIssue (StockIssue): the receipts and
// the issues of a period, by date and number, with their quantities and
// amounts and the period's totals; landscape.
// crStockSummary (StockSummary): every item with what was received and
// issued to date and the stock on hand, a negative stock included.
// crLedgerOfStock (StockLedger): the ledger of one item over a period: the
// balance brought forward, each receipt and issue with the stock after it,
// the period's totals and the closing stock.
//
// The three listings name their page header TSection1 (the letterhead, the
// period and the column captions, with the logo handler) and their page
// foot TSection2.

#include "reports/ReportDefinitionList.h"
#include "reports/ReportStyle.h"
#include "reports/StockReportTexts.h"
#include "reports/VoucherReportParts.h"

using namespace ReportStyle;
using namespace VoucherReportParts;
using Kind = Column::Kind;
using Op = ReportObject::SummaryOp;
namespace StockText = StockReportTexts;

namespace {

// crItemCoding and crLedgerOfStock call addLetterhead and addPageFooter without these section
// names.
const QString PageHeaderName = QStringLiteral("TSection1");
const QString PageFooterName = QStringLiteral("TSection2");

// The letterhead, the period and the captions in one page-header section.
void addListingHeader(Report& r, const QString& title, const QList<Column>& cols, bool withPeriod)
{
    // The letterhead's own section is used as the page header, so the period row and the captions
    // are drawn below whatever height addLetterhead left it with.
    ReportSection& s = addLetterhead(r, title, QString(), PageHeaderName);
    // The height grows downward from y. With a letterhead 40 high, the period row sits at 41 and y
    // becomes 56. The captions then go at 57, and the section ends at 56 + 18 = 74.
    double y = s.height();
    // crStockSummary passes false. Its captions then start just under the letterhead, at y + 1.
    if (withPeriod) {
        s.label(QStringLiteral("PERIOD:"), QRectF(0, y + 1, 40, 12)).font(8, true).color(Ink);
        // The two dates are text objects, not row fields. They print what the opener sets under
        // the StockReportTexts names, so every page shows the same period.
        s.text(StockText::DateFrom, QString(), QRectF(42, y + 1, 50, 12)).size(8.5);
        s.label(QStringLiteral("TO"), QRectF(92, y + 1, 18, 12)).center().size(8).color(Muted);
        s.text(StockText::DateTo, QString(), QRectF(110, y + 1, 50, 12)).size(8.5);
        y += 16;
    }
    addCaptions(s, cols, y + 1);
    // The 18 points below y hold the caption row, which addCaptions placed at y + 1.
    s.setHeight(y + 18);
}

// The voucher of a stock line, "SR-12" or "SI-7".
ReportObject& voucherField(ReportSection& s, const QRectF& rect)
{
    // Each row must carry VoucherType and VoucherNo, which voucherText joins into the reference.
    // The object is returned so that callers can chain styling or suppressIf on it, as
    // crLedgerOfStock does.
    return s.formula(QStringLiteral("VoucherRef"), [](const ReportRow& row) {
        return voucherText(row.text(QStringLiteral("VoucherType")), row.number(QStringLiteral("VoucherNo")));
    }, rect).size(8);
}

// A detail section of the listing columns; the voucher column has no field
// of its own and is printed as its reference.
ReportSection& addListingDetail(Report& r, const QList<Column>& cols)
{
    // The band is 12.5 points high, and every object in it sits at 0.5 with a height of 12.
    ReportSection& d = r.addSection(ReportArea::Detail, 12.5);
    QList<Column> plain;
    // A column with an empty field becomes the voucher formula at that column's x and width. Every
    // other column is gathered for a single addFields call, so addFields never receives an empty
    // field name.
    for (const Column& c : cols) {
        if (c.field.isEmpty())
            voucherField(d, QRectF(c.x, 0.5, c.width, 12));
        else
            plain << c;
    }
    addFields(d, plain, 0.5);
    return d;
}

// The period's totals of a listing: lines, quantity and amount.
void addListingTotals(Report& r, const Column& quantity, const Column& amount, const QString& what)
{
    // The footer is 34 points high: a full-width rule at 3, the totals row at 7, and a double rule
    // under the amount column at 22 and 24.
    const double w = r.bodyWidth();
    ReportSection& rf = r.addSection(ReportArea::ReportFooter, 34);
    rf.line(0, 3, w).lineWidth(1.0).color(Ink);
    // The caption is right-aligned in the 150 points that end 10 points before the quantity
    // column, so it follows that column. For the purchase QTY column at 474, the caption spans 314
    // to 464.
    rf.label(QStringLiteral("TOTAL FOR THE PERIOD"), QRectF(quantity.x - 160, 7, 150, 13)).right().font(8.5, true).color(Ink);
    rf.summary(Op::Sum, quantity.field, QRectF(quantity.x, 7, quantity.width, 13)).asNumber().font(8.5, true);
    rf.summary(Op::Sum, amount.field, QRectF(amount.x, 7, amount.width, 13)).asMoney().font(8.5, true);
    rf.line(amount.x, 22, amount.x + amount.width).lineWidth(0.5).color(Ink);
    rf.line(amount.x, 24, amount.x + amount.width).lineWidth(0.5).color(Ink);
    // The line count shares the totals row at the left margin: the caption passed as what fills 0
    // to 40, and the count fills 40 to 80.
    rf.label(what, QRectF(0, 7, 40, 12)).size(7.5).color(Muted);
    rf.summary(Op::Count, QString(), QRectF(40, 7, 40, 12)).left().size(7.5).color(Muted);
}

// Returns the first column whose field matches the name, or a default-constructed Column when none
// does.
Column columnOf(const QList<Column>& cols, const QString& field)
{
    for (const Column& c : cols)
        if (c.field == field)
            return c;
    return {};
}

} // namespace

// The item list is portrait and sorted by code. The letterhead comes first, then a separate
// caption section, one 13-point detail row per item, and a footer with the count.
std::unique_ptr<Report> crItemCoding()
{
    auto r = std::make_unique<Report>(QStringLiteral("crItemCoding"));
    const double w = r->bodyWidth();
    // The columns leave 4-point gaps between them, and the last one takes the rest of the body
    // width. Vehicle type starts at 392 and ends at w.
    const QList<Column> cols{
        {QStringLiteral("ITEM CODE"), QStringLiteral("ItemCode"), 0, 70},
        {QStringLiteral("ITEM NAME"), QStringLiteral("ItemName"), 74, 240},
        {QStringLiteral("UNIT"), QStringLiteral("UnitType"), 318, 70},
        {QStringLiteral("VEHICLE TYPE"), QStringLiteral("VehicleType"), 392, w - 392},
    };
    r->sortBy(QStringLiteral("ItemCode"));
    addLetterhead(*r, QStringLiteral("ITEM CODING"));
    // Here the captions get a page-header section of their own, 18 high, instead of joining the
    // letterhead section as they do in addListingHeader.
    addCaptions(r->addSection(ReportArea::PageHeader, 18), cols, 1);

    ReportSection& d = r->addSection(ReportArea::Detail, 13);
    addFields(d, cols, 0.5, 8.5);

    ReportSection& rf = r->addSection(ReportArea::ReportFooter, 22);
    rf.line(0, 3, w).lineWidth(1.0).color(Ink);
    rf.label(QStringLiteral("TOTAL ITEMS:"), QRectF(74, 7, 80, 13)).font(8.5, true).color(Ink);
    // The count is left-aligned straight after its label, in the name column's area.
    rf.summary(Op::Count, QString(), QRectF(156, 7, 60, 13)).left().font(8.5, true);

    addPageFooter(*r);
    return r;
}

std::unique_ptr<Report> crStockPurchase()
{
    auto r = std::make_unique<Report>(QStringLiteral("crStockPurchase"));
    // The report is set to landscape before bodyWidth is read. REMARKS takes whatever lies beyond
    // 716, so its width depends on the landscape body.
    r->setLandscape();
    const double w = r->bodyWidth();
    const QList<Column> cols{
        {QStringLiteral("DATE"), QStringLiteral("VDate"), 0, 46, Kind::Date},
        {QStringLiteral("VOUCHER"), QString(), 48, 40},
        {QStringLiteral("BILL #"), QStringLiteral("BillNo"), 90, 54},
        {QStringLiteral("SUPPLIER"), QStringLiteral("PartyName"), 146, 104},
        {QStringLiteral("ITEM CODE"), QStringLiteral("ItemCode"), 252, 44},
        {QStringLiteral("ITEM NAME"), QStringLiteral("ItemName"), 298, 118},
        {QStringLiteral("VEHICLE"), QStringLiteral("VehicleType"), 418, 54},
        {QStringLiteral("QTY"), QStringLiteral("Quantity"), 474, 40, Kind::Number},
        {QStringLiteral("RATE"), QStringLiteral("Rate"), 516, 60, Kind::Money},
        {QStringLiteral("AMOUNT"), QStringLiteral("Amount"), 578, 72, Kind::Money},
        {QStringLiteral("RECEIVED BY"), QStringLiteral("ReceivedBy"), 656, 58},
        {QStringLiteral("REMARKS"), QStringLiteral("Remarks"), 716, w - 716},
    };
    // The date key is added before the voucher number key.
    r->sortBy(QStringLiteral("VDate"));
    r->sortBy(QStringLiteral("VoucherNo"));
    addListingHeader(*r, QStringLiteral("STOCK PURCHASE REPORT"), cols, true);
    addListingDetail(*r, cols);
    // columnOf finds the quantity and amount columns by field name, so the totals row picks up
    // their x and width from the list above.
    addListingTotals(*r, columnOf(cols, QStringLiteral("Quantity")), columnOf(cols, QStringLiteral("Amount")),
                     QStringLiteral("LINES:"));
    addPageFooter(*r, PageFooterName);
    r->followAmountDecimals();
    return r;
}

std::unique_ptr<Report> crStockIssue()
{
    auto r = std::make_unique<Report>(QStringLiteral("crStockIssue"));
    r->setLandscape();
    const double w = r->bodyWidth();
    // The layout follows the purchase listing, with vehicle number and vehicle account in place of
    // supplier and vehicle type. The columns shift to fit.
    const QList<Column> cols{
        {QStringLiteral("DATE"), QStringLiteral("VDate"), 0, 46, Kind::Date},
        {QStringLiteral("VOUCHER"), QString(), 48, 40},
        {QStringLiteral("BILL #"), QStringLiteral("BillNo"), 90, 50},
        {QStringLiteral("VEHICLE #"), QStringLiteral("VehicleNo"), 142, 54},
        {QStringLiteral("VEHICLE A/C"), QStringLiteral("PartyName"), 198, 96},
        {QStringLiteral("ITEM CODE"), QStringLiteral("ItemCode"), 296, 44},
        {QStringLiteral("ITEM NAME"), QStringLiteral("ItemName"), 342, 112},
        {QStringLiteral("QTY"), QStringLiteral("Issue"), 456, 40, Kind::Number},
        {QStringLiteral("RATE"), QStringLiteral("Rate"), 498, 60, Kind::Money},
        {QStringLiteral("AMOUNT"), QStringLiteral("Amount"), 560, 72, Kind::Money},
        {QStringLiteral("ISSUED BY"), QStringLiteral("IssuedBy"), 638, 62},
        {QStringLiteral("REMARKS"), QStringLiteral("Remarks"), 702, w - 702},
    };
    r->sortBy(QStringLiteral("VDate"));
    r->sortBy(QStringLiteral("VoucherNo"));
    addListingHeader(*r, QStringLiteral("STOCK ISSUE REPORT"), cols, true);
    addListingDetail(*r, cols);
    // The issue source names its quantity field Issue, so the totals look that name up rather than
    // Quantity.
    addListingTotals(*r, columnOf(cols, QStringLiteral("Issue")), columnOf(cols, QStringLiteral("Amount")),
                     QStringLiteral("LINES:"));
    addPageFooter(*r, PageFooterName);
    r->followAmountDecimals();
    return r;
}

std::unique_ptr<Report> crStockSummary()
{
    auto r = std::make_unique<Report>(QStringLiteral("crStockSummary"));
    const double w = r->bodyWidth();
    // The summary is portrait and has no VOUCHER column, so every column is bound to a field.
    const QList<Column> cols{
        {QStringLiteral("CODE"), QStringLiteral("ItemCode"), 0, 40},
        {QStringLiteral("ITEM NAME"), QStringLiteral("ItemName"), 42, 122},
        {QStringLiteral("UNIT"), QStringLiteral("UnitType"), 166, 32},
        {QStringLiteral("VEHICLE"), QStringLiteral("VehicleType"), 200, 46},
        {QStringLiteral("RECEIVED"), QStringLiteral("Received"), 248, 46, Kind::Number},
        {QStringLiteral("AMOUNT"), QStringLiteral("ReceivedAmount"), 296, 66, Kind::Money},
        {QStringLiteral("ISSUED"), QStringLiteral("Issued"), 364, 46, Kind::Number},
        {QStringLiteral("AMOUNT"), QStringLiteral("IssuedAmount"), 412, 66, Kind::Money},
        {QStringLiteral("BALANCE"), QStringLiteral("Balance"), 480, w - 480, Kind::Number},
    };
    r->sortBy(QStringLiteral("ItemCode"));
    // false leaves out the period row, because the summary runs to date.
    addListingHeader(*r, QStringLiteral("STOCK SUMMARY UPTO DATE"), cols, false);
    // No column has an empty field, so addFields is used directly and addListingDetail's voucher
    // handling is skipped.
    addFields(r->addSection(ReportArea::Detail, 12.5), cols, 0.5);

    // The 50-point footer holds the rule at 3, the amount totals at 7, the item count at 22 and
    // the note at 35.
    ReportSection& rf = r->addSection(ReportArea::ReportFooter, 50);
    rf.line(0, 3, w).lineWidth(1.0).color(Ink);
    rf.label(QStringLiteral("TOTAL AMOUNTS"), QRectF(42, 7, 150, 13)).font(8.5, true).color(Ink);
    // Only the two amount columns are totalled, at the same x as their detail columns. The
    // RECEIVED, ISSUED and BALANCE quantities have no footer total.
    rf.summary(Op::Sum, QStringLiteral("ReceivedAmount"), QRectF(296, 7, 66, 13)).asMoney().font(8.5, true);
    rf.summary(Op::Sum, QStringLiteral("IssuedAmount"), QRectF(412, 7, 66, 13)).asMoney().font(8.5, true);
    rf.label(QStringLiteral("ITEMS:"), QRectF(0, 22, 40, 12)).size(7.5).color(Muted);
    rf.summary(Op::Count, QString(), QRectF(42, 22, 40, 12)).left().size(7.5).color(Muted);
    rf.label(QStringLiteral("Balance is the quantity received less the quantity issued; below 0 when more was "
                            "issued than received."),
             QRectF(0, 35, w, 11)).size(7).italic().color(Muted).canGrow();
    addPageFooter(*r, PageFooterName);
    r->followAmountDecimals();
    return r;
}

std::unique_ptr<Report> crLedgerOfStock()
{
    auto r = std::make_unique<Report>(QStringLiteral("crLedgerOfStock"));
    const double w = r->bodyWidth();
    const QList<Column> cols{
        {QStringLiteral("DATE"), QStringLiteral("VDate"), 0, 46, Kind::Date},
        {QStringLiteral("VOUCHER"), QString(), 48, 40},
        {QStringLiteral("BILL #"), QStringLiteral("BillNo"), 90, 50},
        {QStringLiteral("SUPPLIER / VEHICLE #"), QStringLiteral("PartyName"), 142, 110},
        {QStringLiteral("RECEIVED"), QStringLiteral("Received"), 254, 44, Kind::Number},
        {QStringLiteral("ISSUED"), QStringLiteral("Issued"), 300, 44, Kind::Number},
        {QStringLiteral("RATE"), QStringLiteral("Rate"), 346, 54, Kind::Money},
        {QStringLiteral("AMOUNT"), QStringLiteral("Amount"), 402, 66, Kind::Money},
        {QStringLiteral("BALANCE"), QStringLiteral("Balance"), 470, w - 470, Kind::Number},
    };
    // Line kinds of the StockLedger source: the balance brought forward, a
    // receipt, an issue. A receipt leaves the issued column blank, an issue
    // the received one.
    auto kindIs = [](qint64 kind) {
        // Each call returns a new predicate that holds the kind by value. One factory therefore
        // serves every suppressIf below.
        return [kind](const ReportContext& c) { return c.row.number(QStringLiteral("LineKind")) == kind; };
    };
    auto kindIsNot = [](qint64 kind) {
        return [kind](const ReportContext& c) { return c.row.number(QStringLiteral("LineKind")) != kind; };
    };
    // The brought-forward line hides the date, voucher, rate and amount. kindIsNot(1) and
    // kindIsNot(2) also hold for kind 0, so both of its quantities are hidden as well.
    const auto onBroughtForward = kindIs(0);

    // Lines are grouped by item code and ordered by LineNo within each item.
    r->addGroup(QStringLiteral("ItemCode"));
    r->sortBy(QStringLiteral("LineNo"));

    addLetterhead(*r, QStringLiteral("LEDGER OF STOCK"));
    // This 30-point page header shows the item on a row at 1 and the period on a row at 14. All
    // three are opener texts from StockReportTexts.
    ReportSection& item = r->addSection(ReportArea::PageHeader, 30);
    item.label(QStringLiteral("ITEM:"), QRectF(0, 1, 52, 12)).font(8, true).color(Ink);
    item.text(StockText::ItemName, QString(), QRectF(54, 1, w - 54, 12)).font(9, true);
    item.label(QStringLiteral("PERIOD:"), QRectF(0, 14, 52, 12)).font(8, true).color(Ink);
    item.text(StockText::DateFrom, QString(), QRectF(54, 14, 50, 12)).size(8.5);
    item.label(QStringLiteral("TO"), QRectF(104, 14, 18, 12)).center().size(8).color(Muted);
    item.text(StockText::DateTo, QString(), QRectF(122, 14, 50, 12)).size(8.5);
    // The captions go in a second page-header section, under the item and period.
    addCaptions(r->addSection(ReportArea::PageHeader, 18), cols, 1);

    ReportSection& gh = r->addSection(ReportArea::GroupHeader, 15, QString(), 1);
    gh.formula(QStringLiteral("ItemTitle"), [](const ReportRow& row) {
        // For example, code A12, name Brake pad and unit Nos give "A12  Brake pad  (Nos)". With no
        // code the name starts the line, and with no unit the bracket is left out.
        QString s = row.text(QStringLiteral("ItemCode"));
        if (!s.isEmpty())
            s += QStringLiteral("  ");
        s += row.text(QStringLiteral("ItemName"));
        const QString unit = row.text(QStringLiteral("UnitType"));
        if (!unit.isEmpty())
            s += QStringLiteral("  (") + unit + u')';
        return s;
    }, QRectF(0, 2, w, 12)).font(8.5, true).color(Ink);

    ReportSection& d = r->addSection(ReportArea::Detail, 12.5);
    d.field(QStringLiteral("VDate"), QRectF(0, 0.5, 46, 12)).asDate().size(8).suppressIf(onBroughtForward);
    voucherField(d, QRectF(48, 0.5, 40, 12)).suppressIf(onBroughtForward);
    d.field(QStringLiteral("BillNo"), QRectF(90, 0.5, 50, 12)).size(8);
    d.field(QStringLiteral("PartyName"), QRectF(142, 0.5, 110, 12)).size(8);
    d.field(QStringLiteral("Received"), QRectF(254, 0.5, 44, 12)).asNumber().size(8).suppressIf(kindIsNot(1));
    // A LineKind outside 0, 1 and 2 fails both tests, so such a line would show neither quantity.
    d.field(QStringLiteral("Issued"), QRectF(300, 0.5, 44, 12)).asNumber().size(8).suppressIf(kindIsNot(2));
    d.field(QStringLiteral("Rate"), QRectF(346, 0.5, 54, 12)).asMoney().size(8).suppressIf(onBroughtForward);
    d.field(QStringLiteral("Amount"), QRectF(402, 0.5, 66, 12)).asMoney().size(8).suppressIf(onBroughtForward);
    // Balance is printed for every line kind. The brought-forward line therefore shows only its
    // bill, party and balance.
    d.field(QStringLiteral("Balance"), QRectF(470, 0.5, w - 470, 12)).asNumber().size(8);

    ReportSection& gf = r->addSection(ReportArea::GroupFooter, 36, QString(), 1);
    gf.line(254, 2, w).lineWidth(0.4).color(Rule);
    gf.label(QStringLiteral("TOTAL FOR THE PERIOD"), QRectF(142, 4, 110, 12)).font(8, true).color(Ink);
    gf.summary(Op::Sum, QStringLiteral("Received"), QRectF(254, 4, 44, 12)).asNumber().font(8, true);
    gf.summary(Op::Sum, QStringLiteral("Issued"), QRectF(300, 4, 44, 12)).asNumber().font(8, true);
    gf.label(QStringLiteral("CLOSING STOCK"), QRectF(142, 19, 110, 13)).font(9, true).color(Ink);
    // The closing stock is a sum of Movement, a field that no detail object prints. Its box starts
    // at 440, left of the balance column, and is double-ruled at 33 and 35.
    gf.summary(Op::Sum, QStringLiteral("Movement"), QRectF(440, 19, w - 440, 13)).asNumber().font(9, true);
    gf.line(440, 33, w).lineWidth(0.5).color(Ink);
    gf.line(440, 35, w).lineWidth(0.5).color(Ink);

    // The note sits once at the end of the report, after the last item's footer.
    ReportSection& note = r->addSection(ReportArea::ReportFooter, 16);
    note.label(QStringLiteral("Balance is the stock on hand after each line: received less issued, the balance "
                              "brought forward included."),
               QRectF(0, 3, w, 11)).size(7).italic().color(Muted).canGrow();

    // The default page footer is used here, without the section name that the listings pass.
    addPageFooter(*r);
    r->followAmountDecimals();
    return r;
}
