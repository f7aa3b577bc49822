// The ledger of an account and its ledgers by voucher type.
//
// crLedgerOfAccount (data source Ledger): the balance brought forward, then
// the account's postings of the period by month, each with the running
// balance and, beneath it in small type, the other lines of its voucher
// (the sub-report LinkSingleVoucher on SingleVoucher, linked by the voucher
// key); month totals, the period's totals and the closing balance.
//
// crLedgerOfAccountByVoucher and crLedgerOfAccountByVoucherJV (data sources
// LedgerOfAccountByVoucher and LedgerOfAccountByVoucherJV): the account's
// postings of one voucher type, with their own running total and totals.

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

// Line kinds of the Ledger source.
constexpr qint64 BroughtForward = 0;

// Only the captions use this list. VOUCHER and BALANCE have no field name because the detail fills
// them from a formula and a running sum. BALANCE takes the rest of the body width, w - 456.
QList<Column> ledgerColumns(double w)
{
    return {
        {QStringLiteral("DATE"), QStringLiteral("VDate"), 0, 46, Kind::Date},
        {QStringLiteral("VOUCHER"), QString(), 48, 46},
        {QStringLiteral("INV #"), QStringLiteral("InvoiceNo"), 96, 34},
        {QStringLiteral("NARRATION"), QStringLiteral("PartyDesc"), 132, 186},
        {QStringLiteral("DEBIT"), QStringLiteral("PartyDR"), 320, 64, Kind::Money},
        {QStringLiteral("CREDIT"), QStringLiteral("PartyCR"), 388, 64, Kind::Money},
        {QStringLiteral("BALANCE"), QString(), 456, w - 456, Kind::MoneyDrCr},
    };
}

// The voucher of a ledger line, "CP-12"; nothing on the balance brought forward.
ReportObject& voucherField(ReportSection& s, double y)
{
    // The reference is blanked only when the row is a brought-forward line and also has no voucher
    // type. A brought-forward row that carries a type still shows its reference.
    return s.formula(QStringLiteral("VoucherRef"), [](const ReportRow& row) -> QString {
        if (row.number(QStringLiteral("LineKind")) == BroughtForward && row.text(QStringLiteral("VoucherType")).isEmpty())
            return {};
        return voucherText(row.text(QStringLiteral("VoucherType")), row.number(QStringLiteral("VoucherNo")));
    }, QRectF(48, y, 46, 12)).size(8);
}

// The other lines of a ledger line's voucher: code, name and amount with
// its side, in small type under the narration. The line on the ledger's own
// account is left out (the host's account code text object names it).
std::unique_ptr<Report> linkSingleVoucher(const Report* host)
{
    // The name must match the one the host's subreport object uses. The p prefix names its
    // sections.
    auto r = std::make_unique<Report>(QStringLiteral("LinkSingleVoucher"));
    const QString p = QStringLiteral("LinkSingleVoucher_");
    r->sortBy(QStringLiteral("SrNo"));
    // The two report headers, and the first report footer, are zero-height and suppressed, so they
    // print nothing.
    r->addSection(ReportArea::ReportHeader, 0, p + QStringLiteral("ReportHeaderSection1")).suppress();
    r->addSection(ReportArea::ReportHeader, 0, p + QStringLiteral("ReportHeaderSection2")).suppress();
    // Positions are relative to the host's narration column (x 132, width 186). The three fields
    // fill it exactly: 4 + 45 = 49, 50 to 127, and 127 + 59 = 186.
    ReportSection& d = r->addSection(ReportArea::Detail, 10, p + QStringLiteral("DetailSection1"));
    // Within the narration column: the ledger's own columns hold its own amounts alone.
    d.field(QStringLiteral("PartyCode"), QRectF(4, 0, 45, 10)).size(6.8).italic().color(Muted);
    d.field(QStringLiteral("PartyName"), QRectF(50, 0, 77, 10)).size(6.8).italic().color(Muted);
    d.field(QStringLiteral("PartyBalance"), QRectF(127, 0, 59, 10)).asMoney().drCr().size(6.8).italic().color(Muted);
    // The host's account code is read each time the section is formatted, not when the report is
    // built, so a code the opener sets later still applies. With no code set, nothing is hidden.
    // The match ignores case, so "ab-01" hides a line on "AB-01".
    d.suppressIf([host](const ReportContext& c) {
        const QString own = host->textObject(T::PartyCode);
        return !own.isEmpty() && c.row.text(QStringLiteral("PartyCode")).compare(own, Qt::CaseInsensitive) == 0;
    });
    r->addSection(ReportArea::ReportFooter, 0, p + QStringLiteral("ReportFooterSection1")).suppress();
    // Its 1.5-point height leaves a small gap after the voucher's lines.
    r->addSection(ReportArea::ReportFooter, 1.5, p + QStringLiteral("ReportFooterSection2"));
    return r;
}

// The by-voucher ledgers share one layout.
std::unique_ptr<Report> ledgerByVoucher(const QString& name)
{
    // There are no groups, so the running balance runs over the whole report. Rows are ordered by
    // date and, within a date, by SrNo. NARRATION is narrowed to 130 points to make room for
    // DESCRIPTION at 264..318; the amount columns match the account ledger's.
    auto r = std::make_unique<Report>(name);
    const double w = r->bodyWidth();
    const QList<Column> cols{
        {QStringLiteral("DATE"), QStringLiteral("VDate"), 0, 46, Kind::Date},
        {QStringLiteral("VOUCHER"), QString(), 48, 46},
        {QStringLiteral("INV #"), QStringLiteral("InvoiceNo"), 96, 34},
        {QStringLiteral("NARRATION"), QStringLiteral("PartyDesc"), 132, 130},
        {QStringLiteral("DESCRIPTION"), QStringLiteral("SearchDesc"), 264, 54},
        {QStringLiteral("DEBIT"), QStringLiteral("PartyDR"), 320, 64, Kind::Money},
        {QStringLiteral("CREDIT"), QStringLiteral("PartyCR"), 388, 64, Kind::Money},
        {QStringLiteral("BALANCE"), QString(), 456, w - 456, Kind::MoneyDrCr},
    };
    r->sortBy(QStringLiteral("VDate"));
    r->sortBy(QStringLiteral("SrNo"));

    // Passes the txtTitle text object name along with the fixed title; crLedgerOfAccount passes
    // none.
    addLetterhead(*r, QStringLiteral("LEDGER OF ACCOUNT"), T::Title);
    addAccountAndPeriod(*r, true);
    addCaptions(r->addSection(ReportArea::PageHeader, 18), cols, 1);

    ReportSection& d = r->addSection(ReportArea::Detail, 12.5);
    d.field(QStringLiteral("VDate"), QRectF(0, 0.5, 46, 12)).asDate().size(8);
    d.formula(QStringLiteral("VoucherRef"), [](const ReportRow& row) {
        return voucherText(row.text(QStringLiteral("VoucherType")), row.number(QStringLiteral("VoucherNo")));
    }, QRectF(48, 0.5, 46, 12)).size(8);
    d.field(QStringLiteral("InvoiceNo"), QRectF(96, 0.5, 34, 12)).size(8);
    d.field(QStringLiteral("PartyDesc"), QRectF(132, 0.5, 130, 12)).size(8).canGrow();
    d.field(QStringLiteral("SearchDesc"), QRectF(264, 0.5, 54, 12)).size(7.5);
    d.field(QStringLiteral("PartyDR"), QRectF(320, 0.5, 64, 12)).asMoney().blankWhenZero().size(8);
    d.field(QStringLiteral("PartyCR"), QRectF(388, 0.5, 64, 12)).asMoney().blankWhenZero().size(8);
    // Unlike crLedgerOfAccount, no scope is set here.
    d.summary(Op::RunningSum, QStringLiteral("PartyBalance"), QRectF(456, 0.5, w - 456, 12)).drCr().size(8);

    ReportSection& rf = r->addSection(ReportArea::ReportFooter, 46);
    rf.line(0, 3, w).lineWidth(1.0).color(Ink);
    rf.label(QStringLiteral("TOTAL FOR THE PERIOD"), QRectF(132, 7, 180, 13)).font(8.5, true).color(Ink);
    rf.summary(Op::Sum, QStringLiteral("PartyDR"), QRectF(320, 7, 64, 13)).font(8.5, true);
    rf.summary(Op::Sum, QStringLiteral("PartyCR"), QRectF(388, 7, 64, 13)).font(8.5, true);
    rf.label(QStringLiteral("NET OF THE PERIOD"), QRectF(132, 22, 180, 13)).font(8.5, true).color(Ink);
    // The net is the plain sum of PartyBalance over every row, i.e. the last running balance.
    rf.summary(Op::Sum, QStringLiteral("PartyBalance"), QRectF(456, 22, w - 456, 13)).drCr().font(8.5, true);
    rf.label(QStringLiteral("POSTINGS:"), QRectF(0, 7, 50, 12)).size(7.5).color(Muted);
    // With no field named, the count covers every row printed.
    rf.summary(Op::Count, QString(), QRectF(50, 7, 40, 12)).left().size(7.5).color(Muted);
    // The two rules at 37 and 39 double-underline the net amount.
    rf.line(456, 37, w).lineWidth(0.5).color(Ink);
    rf.line(456, 39, w).lineWidth(0.5).color(Ink);

    addPageFooter(*r);
    r->followAmountDecimals();
    return r;
}

} // namespace

std::unique_ptr<Report> crLedgerOfAccount()
{
    auto r = std::make_unique<Report>(QStringLiteral("crLedgerOfAccount"));
    const double w = r->bodyWidth();
    const QList<Column> cols = ledgerColumns(w);

    // By month; in a month by date, the balance brought forward first, then
    // the opening row, then the vouchers in the order they were entered.
    r->addGroup([](const ReportRow& row) -> QVariant {
        // March of year Y gives Y*100 + 3, so keys order the months by year first. Rows without a
        // valid date all fall into key 0.
        const QDate d = row.date(QStringLiteral("VDate"));
        return d.isValid() ? d.year() * 100 + d.month() : 0;
    });
    r->sortBy(QStringLiteral("VDate"));
    r->sortBy(QStringLiteral("LineKind"));
    r->sortBy(QStringLiteral("SrNo"));

    addLetterhead(*r, QStringLiteral("LEDGER OF ACCOUNT"));
    addAccountAndPeriod(*r, true);
    addCaptions(r->addSection(ReportArea::PageHeader, 18), cols, 1);

    ReportSection& gh = r->addSection(ReportArea::GroupHeader, 15, QString(), 1);
    gh.formula(QStringLiteral("MonthTitle"), [](const ReportRow& row) {
        return monthTitle(row.date(QStringLiteral("VDate")));
    }, QRectF(0, 2, 200, 12)).font(8.5, true).color(Ink);

    ReportSection& d = r->addSection(ReportArea::Detail, 13);
    d.field(QStringLiteral("VDate"), QRectF(0, 0.5, 46, 12)).asDate().size(8);
    voucherField(d, 0.5);
    d.field(QStringLiteral("InvoiceNo"), QRectF(96, 0.5, 34, 12)).size(8);
    d.field(QStringLiteral("PartyDesc"), QRectF(132, 0.5, 186, 12)).size(8).canGrow();
    d.field(QStringLiteral("PartyDR"), QRectF(320, 0.5, 64, 12)).asMoney().blankWhenZero().size(8);
    d.field(QStringLiteral("PartyCR"), QRectF(388, 0.5, 64, 12)).asMoney().blankWhenZero().size(8);
    // This uses scope 0, the same as the month footer's running sum at the end of each month, so
    // the balance carries on across months instead of restarting.
    d.summary(Op::RunningSum, QStringLiteral("PartyBalance"), QRectF(456, 0.5, w - 456, 12)).scope(0).drCr().size(8);
    // The other lines of the voucher, beneath the line.
    r->addSubreport(linkSingleVoucher(r.get()));
    // The sub-report is placed at y 13, just under the 13-point detail row, within the narration
    // column. The three links pair the voucher type, number and date, which together single out
    // the voucher.
    d.subreport(QStringLiteral("LinkSingleVoucher"), QRectF(132, 13, 186, 0))
        .link(QStringLiteral("LinkType"), QStringLiteral("VoucherType"))
        .link(QStringLiteral("VoucherNo"), QStringLiteral("VoucherNo"))
        .link(QStringLiteral("VDate"), QStringLiteral("VDate"));

    ReportSection& gf = r->addSection(ReportArea::GroupFooter, 20, QString(), 1);
    gf.line(320, 2, w).lineWidth(0.4).color(Rule);
    gf.formula(QStringLiteral("MonthTotal"), [](const ReportRow& row) {
        return QStringLiteral("TOTAL ") + monthTitle(row.date(QStringLiteral("VDate")));
    }, QRectF(132, 4, 186, 12)).font(8, true).color(Ink);
    gf.summary(Op::Sum, QStringLiteral("PartyDR"), QRectF(320, 4, 64, 12)).font(8, true);
    gf.summary(Op::Sum, QStringLiteral("PartyCR"), QRectF(388, 4, 64, 12)).font(8, true);
    // The running sum in the footer shows the balance as it stands after the month's last row.
    gf.summary(Op::RunningSum, QStringLiteral("PartyBalance"), QRectF(456, 4, w - 456, 12)).scope(0).drCr().font(8, true);

    ReportSection& rf = r->addSection(ReportArea::ReportFooter, 62);
    rf.line(0, 3, w).lineWidth(1.0).color(Ink);
    rf.label(QStringLiteral("BALANCE BROUGHT FORWARD"), QRectF(132, 7, 186, 13)).size(8.5).color(Ink);
    // Only rows of line kind BroughtForward are summed, so this is the opening figure alone.
    rf.summary(Op::Sum, QStringLiteral("PartyBalance"), QRectF(456, 7, w - 456, 13))
        .when([](const ReportRow& row) { return row.number(QStringLiteral("LineKind")) == BroughtForward; })
        .drCr().size(8.5);
    rf.label(QStringLiteral("TOTAL FOR THE PERIOD"), QRectF(132, 21, 186, 13)).font(8.5, true).color(Ink);
    rf.summary(Op::Sum, QStringLiteral("PartyDR"), QRectF(320, 21, 64, 13)).font(8.5, true);
    rf.summary(Op::Sum, QStringLiteral("PartyCR"), QRectF(388, 21, 64, 13)).font(8.5, true);
    rf.label(QStringLiteral("CLOSING BALANCE"), QRectF(132, 37, 186, 14)).font(9.5, true).color(Ink);
    // This sums all rows, the brought-forward ones included, so it equals the brought-forward
    // balance plus the period's debits less credits. Its box starts at 440, wider than the column,
    // to fit the larger type.
    rf.summary(Op::Sum, QStringLiteral("PartyBalance"), QRectF(440, 37, w - 440, 14)).drCr().font(9.5, true);
    rf.line(420, 53, w).lineWidth(0.5).color(Ink);
    rf.line(420, 55, w).lineWidth(0.5).color(Ink);
    rf.label(QStringLiteral("POSTINGS:"), QRectF(0, 7, 50, 12)).size(7.5).color(Muted);
    // Brought-forward rows are left out, so the count is of the period's postings only.
    rf.summary(Op::Count, QString(), QRectF(50, 7, 40, 12))
        .when([](const ReportRow& row) { return row.number(QStringLiteral("LineKind")) != BroughtForward; })
        .left().size(7.5).color(Muted);
    // This is a second report footer, printed after the totals. Its label can grow so the two
    // sentences may wrap.
    ReportSection& note = r->addSection(ReportArea::ReportFooter, 16);
    note.label(QStringLiteral("Balance is debit less credit: Dr a debit balance, Cr a credit balance. "
                              "The lines in small type are the other lines of each voucher."),
               QRectF(0, 3, w, 11)).size(7).italic().color(Muted).canGrow();

    addPageFooter(*r);
    r->followAmountDecimals();
    return r;
}

std::unique_ptr<Report> crLedgerOfAccountByVoucher()
{
    return ledgerByVoucher(QStringLiteral("crLedgerOfAccountByVoucher"));
}

std::unique_ptr<Report> crLedgerOfAccountByVoucherJV()
{
    // Only the report name differs from crLedgerOfAccountByVoucher; the layout is the same.
    return ledgerByVoucher(QStringLiteral("crLedgerOfAccountByVoucherJV"));
}
