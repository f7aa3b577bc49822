// The cash receipt.
//
// crCashReceipt (SingleVoucher): one party's lines of one voucher, under a
// letterhead of its own (a logo at each side of the four company lines the
// opener sets, and the title), with the party's totals and net amount,
// lines for signatures and a counterfoil under the title again.

#include "reports/ReceiptReportTexts.h"
#include "reports/ReportDefinitionList.h"
#include "reports/ReportStyle.h"
#include "reports/VoucherReportParts.h"

using namespace ReportStyle;
using namespace VoucherReportParts;
using Kind = Column::Kind;
using Op = ReportObject::SummaryOp;
namespace ReceiptText = ReceiptReportTexts;

namespace {

// Returns an empty string when there is no row, so the report header prints blank when the party
// has no line in the voucher.
QString voucherOf(const ReportRow& row)
{
    return row.isValid() ? voucherText(row.text(QStringLiteral("VoucherType")), row.number(QStringLiteral("VoucherNo")))
                         : QString();
}

// Code and name separated by three spaces; empty when no row exists, as with voucherOf.
QString partyOf(const ReportRow& row)
{
    return row.isValid() ? row.text(QStringLiteral("PartyCode")) + QStringLiteral("   ")
                               + row.text(QStringLiteral("PartyName"))
                         : QString();
}

} // namespace

std::unique_ptr<Report> crCashReceipt()
{
    auto r = std::make_unique<Report>(QStringLiteral("crCashReceipt"));
    const double w = r->bodyWidth();
    const QList<Column> cols{
        {QStringLiteral("NARRATION"), QStringLiteral("PartyDesc"), 0, 262},
        {QStringLiteral("INV #"), QStringLiteral("InvoiceNo"), 266, 70},
        {QStringLiteral("DEBIT"), QStringLiteral("PartyDR"), 340, 88, Kind::Money},
        {QStringLiteral("CREDIT"), QStringLiteral("PartyCR"), 432, w - 432, Kind::Money},
    };
    // Lines print in SrNo order; no grouping, since one receipt covers one party in one voucher.
    r->sortBy(QStringLiteral("SrNo"));

    // The receipt's own letterhead: a logo at each side of the company lines.
    ReportSection& ph = r->addSection(ReportArea::PageHeader, 100);
    ph.picture(ReceiptText::Logo, QRectF(0, 0, 64, 60));
    ph.picture(ReceiptText::Logo2, QRectF(w - 64, 0, 64, 60));
    // The company lines sit 8 points clear of each 64-wide logo. With a body 540 wide, for
    // example, tw is 540 − 144 = 396, so the lines span 72 to 468.
    const double tx = 72, tw = w - 2 * tx;
    ph.text(ReceiptText::HeaderName, QString(), QRectF(tx, 0, tw, 20)).center().font(15, true).color(Ink);
    ph.text(ReceiptText::HeaderAddress, QString(), QRectF(tx, 21, tw, 12)).center().size(9);
    ph.text(ReceiptText::HeaderPhone, QString(), QRectF(tx, 34, tw, 11)).center().size(8.5);
    ph.text(ReceiptText::HeaderEmail, QString(), QRectF(tx, 46, tw, 11)).center().size(8.5);
    ph.line(0, 68, w).lineWidth(1.2).color(Ink);
    ph.text(ReceiptText::Title, QStringLiteral("RECEIPT"), QRectF(90, 73, w - 180, 18)).center().font(13, true).color(Ink);
    ph.label(QStringLiteral("PRINTED ON:"), QRectF(w - 112, 76, 66, 12)).right().size(7).color(Muted);
    ph.special(ReportObject::Special::PrintDate, QRectF(w - 44, 76, 44, 12)).right().size(7).color(Muted);
    ph.line(0, 95, w).lineWidth(0.4).color(Rule);
    // Registers a format handler for the page header, given both picture names.
    r->onFormat(ph.name(), ReportLogo::handler({ReceiptText::Logo, ReceiptText::Logo2}));

    // The voucher and the party, from the first line.
    ReportSection& rh = r->addSection(ReportArea::ReportHeader, 44);
    // Each label is hidden when there is no row, so an empty voucher prints only the notice below
    // rather than bare captions.
    const auto noRow = [](const ReportContext& c) { return !c.row.isValid(); };
    rh.label(QStringLiteral("VOUCHER #:"), QRectF(0, 4, 66, 12)).font(8, true).color(Ink).suppressIf(noRow);
    rh.formula(QStringLiteral("VoucherRef"), voucherOf, QRectF(68, 4, 120, 12)).font(9.5, true);
    rh.label(QStringLiteral("DATE:"), QRectF(w - 170, 4, 66, 12)).right().font(8, true).color(Ink).suppressIf(noRow);
    rh.field(QStringLiteral("VDate"), QRectF(w - 96, 4, 96, 12)).asDate().font(9.5, true);
    rh.label(QStringLiteral("PARTY:"), QRectF(0, 20, 66, 12)).font(8, true).color(Ink).suppressIf(noRow);
    rh.formula(QStringLiteral("Party"), partyOf, QRectF(68, 20, w - 68, 12)).font(9.5, true);
    // A party with no line in the voucher: the receipt says so and prints empty.
    rh.label(QStringLiteral("NO POSTING OF THE PARTY IN THIS VOUCHER"), QRectF(0, 12, w, 12))
        .center().size(9).italic().color(Muted)
        .suppressIf([](const ReportContext& c) { return c.row.isValid(); });
    // The captions go in the report header, not the page header, so they print once above the
    // first line rather than on every page.
    addCaptions(r->addSection(ReportArea::ReportHeader, 18), cols, 2);

    ReportSection& d = r->addSection(ReportArea::Detail, 13);
    // After the fields are built, money amounts are blanked when zero. A line with debit 500 and
    // credit 0 shows only 500 under DEBIT. The narration may grow to more lines.
    addFields(d, cols, 0.5, 8.5);
    for (const auto& o : d.objects()) {
        if (o->format() == ReportObject::Format::Money)
            o->blankWhenZero();
        if (o->field == QLatin1String("PartyDesc"))
            o->canGrow();
    }

    ReportSection& rf = r->addSection(ReportArea::ReportFooter, 46);
    rf.line(0, 3, w).lineWidth(1.0).color(Ink);
    rf.label(QStringLiteral("TOTAL"), QRectF(0, 7, 262, 13)).font(9, true).color(Ink);
    // These x positions and widths repeat the DEBIT and CREDIT columns (340/88 and 432/w − 432);
    // change them together with cols.
    rf.summary(Op::Sum, QStringLiteral("PartyDR"), QRectF(340, 7, 88, 13)).font(9, true);
    rf.summary(Op::Sum, QStringLiteral("PartyCR"), QRectF(432, 7, w - 432, 13)).font(9, true);
    rf.label(QStringLiteral("NET AMOUNT"), QRectF(0, 25, 262, 14)).font(10, true).color(Ink);
    // The net box starts at 300 and runs to the right edge; drCr marks the side of the summed
    // PartyBalance.
    rf.summary(Op::Sum, QStringLiteral("PartyBalance"), QRectF(300, 25, w - 300, 14)).drCr().font(10, true);
    rf.line(340, 41, w).lineWidth(0.5).color(Ink);
    rf.line(340, 43, w).lineWidth(0.5).color(Ink);

    ReportSection& sig = r->addSection(ReportArea::ReportFooter, 56);
    const QStringList who{QStringLiteral("PREPARED BY"), QStringLiteral("RECEIVED BY"),
                          QStringLiteral("AUTHORISED SIGNATURE")};
    // Three equal columns. With w = 540, col is 180, and each signature line runs from i*180 + 14
    // to (i+1)*180 − 14, which is 152 wide with 28 between neighbours.
    const double col = w / who.size();
    for (int i = 0; i < who.size(); ++i) {
        sig.line(i * col + 14, 38, (i + 1) * col - 14).lineWidth(0.5).color(Ink);
        sig.label(who[i], QRectF(i * col, 41, col, 11)).center().size(7.5).color(Muted);
    }

    // The counterfoil, kept by the office: the title again, the voucher,
    // the party and the net amount.
    ReportSection& cf = r->addSection(ReportArea::ReportFooter, 96);
    cf.line(0, 12, w).lineWidth(0.4).color(Rule);
    cf.label(QStringLiteral("COUNTERFOIL"), QRectF(0, 15, 120, 10)).size(6.5).italic().color(Muted);
    // Title2 is a separate text object from Title, so the opener has to set both for the
    // counterfoil to carry the same title.
    cf.text(ReceiptText::Title2, QStringLiteral("RECEIPT"), QRectF(90, 26, w - 180, 16)).center().font(11, true).color(Ink);
    cf.label(QStringLiteral("VOUCHER #:"), QRectF(0, 48, 66, 12)).font(8, true).color(Ink);
    cf.formula(QStringLiteral("CounterfoilVoucher"), voucherOf, QRectF(68, 48, 120, 12)).font(9);
    cf.label(QStringLiteral("DATE:"), QRectF(w - 170, 48, 66, 12)).right().font(8, true).color(Ink);
    cf.field(QStringLiteral("VDate"), QRectF(w - 96, 48, 96, 12)).asDate().font(9);
    cf.label(QStringLiteral("PARTY:"), QRectF(0, 63, 66, 12)).font(8, true).color(Ink);
    cf.formula(QStringLiteral("CounterfoilParty"), partyOf, QRectF(68, 63, 260, 12)).font(9);
    cf.label(QStringLiteral("NET AMOUNT"), QRectF(w - 250, 63, 90, 12)).right().font(8, true).color(Ink);
    // Sums PartyBalance over the same rows as the main net amount, so the two figures agree.
    cf.summary(Op::Sum, QStringLiteral("PartyBalance"), QRectF(w - 156, 63, 156, 12)).drCr().font(9, true);
    cf.line(w - 130, 82, w).lineWidth(0.5).color(Ink);
    cf.label(QStringLiteral("SIGNATURE"), QRectF(w - 130, 84, 130, 9)).center().size(6.5).color(Muted);

    addPageFooter(*r);
    // Called last, after every amount object exists, so it can reach all of them.
    r->followAmountDecimals();
    return r;
}
