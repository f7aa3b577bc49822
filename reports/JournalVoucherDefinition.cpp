// crJournalVoucher: journal vouchers by type and number, each with its
// lines and totals. No window opens it; it reads the fields of
// SingleVoucher should one ever bind it.

#include "reports/FinancialReportParts.h"
#include "reports/ReportDefinitionList.h"
#include "reports/ReportStyle.h"
#include "reports/VoucherReportParts.h"

using namespace ReportStyle;
using namespace FinancialReportParts;
using Kind = Column::Kind;

// Builds the journal voucher report: rows are grouped by voucher type, then by one voucher (date
// plus number), and sorted by SrNo so a voucher's lines keep their entry order. The column list
// drives both the page-header captions and the detail fields, so a column moved there moves its
// caption too. Each voucher gets a headed block and a footer with its debit and credit sums. An
// empty level-1 footer spaces the types apart, and the report footer holds the grand totals.
std::unique_ptr<Report> crJournalVoucher()
{
    auto r = std::make_unique<Report>(QStringLiteral("crJournalVoucher"));
    const double w = r->bodyWidth();
    // The amount columns are packed against the right edge with a 4-point gap. For example, with a
    // body width of 500 and an AmountWidth of 70, CREDIT starts at 430 and DEBIT at 356. NARRATION
    // starts at 214 and is a1 - 218 wide, so it ends 4 points before DEBIT.
    const double a2 = w - AmountWidth, a1 = a2 - AmountWidth - 4;
    const QList<Column> cols{
        {QStringLiteral("CODE"), QStringLiteral("PartyCode"), 0, 56},
        {QStringLiteral("ACCOUNT NAME"), QStringLiteral("PartyName"), 60, 150},
        {QStringLiteral("NARRATION"), QStringLiteral("PartyDesc"), 214, a1 - 218},
        {QStringLiteral("DEBIT"), QStringLiteral("PartyDR"), a1, AmountWidth, Kind::Money},
        {QStringLiteral("CREDIT"), QStringLiteral("PartyCR"), a2, AmountWidth, Kind::Money},
    };
    r->addGroup(QStringLiteral("VoucherType"));
    // The key is the ISO date, a slash, and the voucher number zero-padded to 12 places; voucher
    // 42 gives the date followed by "/000000000042". The date part keeps vouchers that share a
    // number but differ in date in separate groups.
    r->addGroup([](const ReportRow& row) -> QVariant {
        return row.date(QStringLiteral("VDate")).toString(Qt::ISODate) + u'/'
            + QStringLiteral("%1").arg(row.number(QStringLiteral("VoucherNo")), 12, 10, QChar(u'0'));
    });
    r->sortBy(QStringLiteral("SrNo"));

    addLetterhead(*r, QStringLiteral("JOURNAL VOUCHERS"));
    addCaptions(r->addSection(ReportArea::PageHeader, 18), cols, 1);

    ReportSection& gh1 = r->addSection(ReportArea::GroupHeader, 17, QString(), 1);
    gh1.formula(QStringLiteral("TypeTitle"), [](const ReportRow& row) {
        return VoucherReportParts::voucherTypeTitle(row.text(QStringLiteral("VoucherType")));
    }, QRectF(0, 3, 300, 13)).font(9, true).color(Ink);
    ReportSection& gh2 = r->addSection(ReportArea::GroupHeader, 14, QString(), 2);
    gh2.formula(QStringLiteral("VoucherRef"), [](const ReportRow& row) {
        return VoucherReportParts::voucherText(row.text(QStringLiteral("VoucherType")),
                                               row.number(QStringLiteral("VoucherNo")))
            + QStringLiteral("  ") + Dates::show(row.date(QStringLiteral("VDate")));
    }, QRectF(0, 1, 300, 12)).font(8, true).color(Ink);

    ReportSection& d = r->addSection(ReportArea::Detail, 12.5);
    addFields(d, cols, 0.5);

    // Level 2 is the voucher, so these sums cover one voucher's lines.
    ReportSection& gf2 = r->addSection(ReportArea::GroupFooter, 20, QString(), 2);
    gf2.line(a1, 2, w).lineWidth(0.4).color(Rule);
    gf2.label(QStringLiteral("TOTAL OF THE VOUCHER"), QRectF(214, 5, a1 - 218, 12)).font(8, true).color(Ink);
    amountSum(gf2, QStringLiteral("PartyDR"), a1, 5, AmountWidth, 8);
    amountSum(gf2, QStringLiteral("PartyCR"), a2, 5, AmountWidth, 8);
    // Has no objects; this 6-point footer only puts space after each voucher type.
    r->addSection(ReportArea::GroupFooter, 6, QString(), 1);

    ReportSection& rf = r->addSection(ReportArea::ReportFooter, 26);
    rf.line(0, 3, w).lineWidth(1.0).color(Ink);
    rf.label(QStringLiteral("TOTAL"), QRectF(60, 7, 150, 14)).font(9.5, true).color(Ink);
    amountSum(rf, QStringLiteral("PartyDR"), a1, 7);
    amountSum(rf, QStringLiteral("PartyCR"), a2, 7);
    addPageFooter(*r);
    r->followAmountDecimals();
    return r;
}
