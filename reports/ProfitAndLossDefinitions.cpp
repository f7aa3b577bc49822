// The profit and loss and its party-wise form.
//
// crProfitAndLoss (ProfitAndLoss): the profit-and-loss accounts with
// postings in the period, income (a credit net) first, then expenses (a
// debit net), then those whose postings net to nothing (settled); their totals, the
// net total under the opener's caption (the daily reports' "NET INCOM" and
// "NET EXPENSE"), and the profit-or-loss line in a section of its own,
// which the daily reports leave out.
//
// crProfitAndLossPartyWise (ProfitAndLossPartyWise): the period's postings
// on the profit-and-loss accounts, account by account, each with its
// voucher, narration and the account's running net; the accounts' totals,
// the net total and the profit or loss.

#include "reports/FinancialReportParts.h"
#include "reports/FinancialReportTexts.h"
#include "reports/LedgerReportTexts.h"
#include "reports/ReportDefinitionList.h"
#include "reports/ReportStyle.h"
#include "reports/VoucherReportParts.h"

using namespace ReportStyle;
using namespace FinancialReportParts;
using Op = ReportObject::SummaryOp;
namespace T = LedgerReportTexts;
namespace F = FinancialReportTexts;

namespace {

const QString PartyBalance = QStringLiteral("PartyBalance");

// Income, expenses, and accounts whose postings net to nothing (settled).
int sideOf(const ReportRow& row)
{
    const Money net = row.money(PartyBalance);
    return net.isNegative() ? 1 : net.isZero() ? 3 : 2;
}

QString sideTitle(int side)
{
    switch (side) {
    case 1: return QStringLiteral("INCOME");
    case 2: return QStringLiteral("EXPENSES");
    default: return QStringLiteral("SETTLED ACCOUNTS");
    }
}

// The net total under the opener's caption and the profit-or-loss line.
void netAndProfitOrLoss(Report& r, double a1, double a2, double a3)
{
    const double w = r.bodyWidth();
    // The net total goes over to a new page with the profit or loss and the
    // note after it, so the note never stands alone.
    ReportSection& rf = r.addSection(ReportArea::ReportFooter, 26);
    rf.keepWithNext();
    rf.line(0, 3, w).lineWidth(1.0).color(Ink);
    rf.text(F::TotalCaption, QStringLiteral("NET TOTAL"), QRectF(60, 7, 200, 14)).font(9.5, true).color(Ink);
    amountSum(rf, QStringLiteral("PartyDR"), a1, 7);
    amountSum(rf, QStringLiteral("PartyCR"), a2, 7);
    amountSum(rf, PartyBalance, a3, 7).drCr();

    ReportSection& pl = r.addSection(ReportArea::ReportFooter, 26, F::ProfitOrLossSection);
    pl.keepWithNext();
    pl.line(a3, 2, w).lineWidth(0.5).color(Ink);
    addProfitOrLossLine(pl, PartyBalance, {}, 60, a3 - 70, a3, 6, QStringLiteral(" FOR THE PERIOD"));
    pl.line(a3, 22, w).lineWidth(0.5).color(Ink);
    pl.line(a3, 24, w).lineWidth(0.5).color(Ink);

    ReportSection& note = r.addSection(ReportArea::ReportFooter, 16);
    note.label(QStringLiteral("Net is debit less credit: Cr a net income, Dr a net expense."),
               QRectF(0, 3, w, 11)).size(7).italic().color(Muted);
}

} // namespace

std::unique_ptr<Report> crProfitAndLoss()
{
    auto r = std::make_unique<Report>(QStringLiteral("crProfitAndLoss"));
    const double w = r->bodyWidth();
    const double a3 = w - AmountWidth, a2 = a3 - AmountWidth - 4, a1 = a2 - AmountWidth - 4;
    const double px = a1 - 44;
    const QList<ReportStyle::Column> cols{
        {QStringLiteral("CODE"), QStringLiteral("PartyCode"), 0, 56},
        {QStringLiteral("ACCOUNT NAME"), QStringLiteral("PartyName"), 60, px - 64},
        {QStringLiteral("POSTINGS"), QStringLiteral("Postings"), px, 40, ReportStyle::Column::Kind::Number},
        {QStringLiteral("DEBIT"), QStringLiteral("PartyDR"), a1, AmountWidth, ReportStyle::Column::Kind::Money},
        {QStringLiteral("CREDIT"), QStringLiteral("PartyCR"), a2, AmountWidth, ReportStyle::Column::Kind::Money},
        {QStringLiteral("NET"), PartyBalance, a3, AmountWidth, ReportStyle::Column::Kind::MoneyDrCr},
    };
    // A side running onto the next page is headed there again.
    r->addGroup([](const ReportRow& row) -> QVariant { return sideOf(row); }).repeatHeader = true;
    r->sortBy(QStringLiteral("PartyCode"));

    addLetterhead(*r, QStringLiteral("PROFIT AND LOSS"), T::Title);
    VoucherReportParts::addAccountAndPeriod(*r, false);
    addCaptions(r->addSection(ReportArea::PageHeader, 18), cols, 1);

    ReportSection& gh = r->addSection(ReportArea::GroupHeader, 18, QString(), 1);
    gh.formula(QStringLiteral("SideTitle"), [](const ReportRow& row) {
        return sideTitle(sideOf(row));
    }, QRectF(0, 4, 300, 13)).font(9, true).color(Ink);

    ReportSection& d = r->addSection(ReportArea::Detail, 13);
    addFields(d, cols, 0.5);

    ReportSection& gf = r->addSection(ReportArea::GroupFooter, 24, QString(), 1);
    gf.line(a1, 2, w).lineWidth(0.4).color(Rule);
    gf.formula(QStringLiteral("SideTotal"), [](const ReportRow& row) {
        return QStringLiteral("TOTAL ") + sideTitle(sideOf(row));
    }, QRectF(0, 5, px - 4, 13)).font(8, true).color(Ink);
    gf.summary(Op::Sum, QStringLiteral("Postings"), QRectF(px, 5, 40, 13)).asNumber().font(8, true);
    amountSum(gf, QStringLiteral("PartyDR"), a1, 5, AmountWidth, 8);
    amountSum(gf, QStringLiteral("PartyCR"), a2, 5, AmountWidth, 8);
    amountSum(gf, PartyBalance, a3, 5, AmountWidth, 8).drCr();

    netAndProfitOrLoss(*r, a1, a2, a3);
    addPageFooter(*r);
    r->followAmountDecimals();
    return r;
}

std::unique_ptr<Report> crProfitAndLossPartyWise()
{
    auto r = std::make_unique<Report>(QStringLiteral("crProfitAndLossPartyWise"));
    const double w = r->bodyWidth();
    const double a3 = w - AmountWidth, a2 = a3 - AmountWidth - 4, a1 = a2 - AmountWidth - 4;
    const QList<ReportStyle::Column> cols{
        {QStringLiteral("DATE"), QStringLiteral("VDate"), 0, 46, ReportStyle::Column::Kind::Date},
        {QStringLiteral("VOUCHER"), QString(), 48, 50},
        {QStringLiteral("NARRATION"), QStringLiteral("PartyDesc"), 100, a1 - 104},
        {QStringLiteral("DEBIT"), QStringLiteral("PartyDR"), a1, AmountWidth, ReportStyle::Column::Kind::Money},
        {QStringLiteral("CREDIT"), QStringLiteral("PartyCR"), a2, AmountWidth, ReportStyle::Column::Kind::Money},
        {QStringLiteral("NET"), QString(), a3, AmountWidth, ReportStyle::Column::Kind::MoneyDrCr},
    };
    // Account by account, in code order; in an account by date, then as entered.
    r->addGroup(QStringLiteral("PartyCode")).repeatHeader = true;
    r->sortBy(QStringLiteral("VDate"));
    r->sortBy(QStringLiteral("SrNo"));

    addLetterhead(*r, QStringLiteral("PROFIT AND LOSS PARTY WISE"), T::Title);
    VoucherReportParts::addAccountAndPeriod(*r, false);
    addCaptions(r->addSection(ReportArea::PageHeader, 18), cols, 1);

    ReportSection& gh = r->addSection(ReportArea::GroupHeader, 17, QString(), 1);
    gh.field(QStringLiteral("PartyCode"), QRectF(0, 3, 56, 13)).font(8.5, true).color(Ink);
    gh.field(QStringLiteral("PartyName"), QRectF(60, 3, a1 - 64, 13)).font(8.5, true).color(Ink);

    ReportSection& d = r->addSection(ReportArea::Detail, 12.5);
    d.field(QStringLiteral("VDate"), QRectF(0, 0.5, 46, 12)).asDate().size(8);
    d.formula(QStringLiteral("VoucherRef"), [](const ReportRow& row) {
        return VoucherReportParts::voucherText(row.text(QStringLiteral("VoucherType")),
                                               row.number(QStringLiteral("VoucherNo")));
    }, QRectF(48, 0.5, 50, 12)).size(8);
    d.field(QStringLiteral("PartyDesc"), QRectF(100, 0.5, a1 - 104, 12)).size(8).canGrow();
    amountField(d, QStringLiteral("PartyDR"), a1, 0.5).blankWhenZero();
    amountField(d, QStringLiteral("PartyCR"), a2, 0.5).blankWhenZero();
    d.summary(Op::RunningSum, PartyBalance, QRectF(a3, 0.5, AmountWidth, 12)).scope(1).asMoney().drCr().size(8);

    ReportSection& gf = r->addSection(ReportArea::GroupFooter, 24, QString(), 1);
    gf.line(a1, 2, w).lineWidth(0.4).color(Rule);
    gf.formula(QStringLiteral("AccountTotal"), [](const ReportRow& row) {
        return QStringLiteral("TOTAL ") + row.text(QStringLiteral("PartyCode"));
    }, QRectF(100, 5, a1 - 104, 13)).font(8, true).color(Ink);
    amountSum(gf, QStringLiteral("PartyDR"), a1, 5, AmountWidth, 8);
    amountSum(gf, QStringLiteral("PartyCR"), a2, 5, AmountWidth, 8);
    amountSum(gf, PartyBalance, a3, 5, AmountWidth, 8).drCr();

    netAndProfitOrLoss(*r, a1, a2, a3);
    r->findObject(F::TotalCaption)->text = QStringLiteral("TOTAL");
    addPageFooter(*r);
    r->followAmountDecimals();
    return r;
}
