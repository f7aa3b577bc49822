// The trial balances, the balance sheet and the cash and banks.
//
// crTrialBalanceWithoutContact (TrialBalanceUptoDate): every account with
// postings, by class, with its debits and credits to date and its balance
// in a debit or a credit column; no contact details.
// crTrialBalanceUptoDate (TrialBalanceUptoDate): the balances alone, in a
// debit or a credit column, with each account's care-of person and phone;
// the title is the opener's (the trial balance, the balance sheets, the
// payable and receivable lists).
// crTrialBalance (TrialBalanceSummary): the period's trial balance: the
// balance brought forward, the period's debits and credits and the closing
// balance in a debit or a credit column.
// Each closes with both totals, their difference (shown when nil too) and,
// where its rows hold profit-and-loss accounts, their net as the profit or
// loss; then the ledger summary of the accounts (LinkLedgerOfAccountLink,
// bound to LedgerLink by the trial-balance window only).
//
// crCashAndBankUptoDate (CashAndBankUptoDate): the cash and bank accounts
// with their debits, credits and balance to date.
// crLedgerOfAccountLink (LedgerLink), opened by nothing: the ledger summary
// as a report of its own.

#include "reports/FinancialReportParts.h"
#include "reports/LedgerLinkSubreport.h"
#include "reports/LedgerReportTexts.h"
#include "reports/ReportDefinitionList.h"
#include "reports/ReportStyle.h"
#include "reports/VoucherReportParts.h"

using namespace ReportStyle;
using namespace FinancialReportParts;
using Op = ReportObject::SummaryOp;
namespace T = LedgerReportTexts;

namespace {

// The ledger summary's pages have captions of their own.
bool onLedgerSummary(const ReportContext& c)
{
    return c.inSubreport;
}

bool isProfitAndLoss(const ReportRow& row)
{
    return row.number(QStringLiteral("IsProfitAndLoss")) != 0;
}

// Whether the printed rows hold a profit-and-loss account.
bool holdsProfitAndLoss(const Report& r)
{
    if (!r.hasData())
        return false;
    for (int row : r.orderedRows())
        if (isProfitAndLoss(ReportRow(&r.data(), row)))
            return true;
    return false;
}

// Class by class, in code order; a class running onto the next page is
// headed there again, and one whose accounts are all left out is not
// headed at all.
void byClass(Report& r)
{
    ReportGroup& g = r.addGroup(ClassCode);
    g.repeatHeader = true;
    g.hideWithoutDetail = true;
    r.sortBy(PartyCode);
}

// The captions of the totals' columns again at the top of a page that the
// totals open, which no class heads.
void captionsOverTotals(Report& r, const QList<Col>& totalled)
{
    ReportSection& ph = r.addSection(ReportArea::PageHeader, 18);
    ph.suppressIf([](const ReportContext& c) { return c.hostArea != ReportArea::ReportFooter || c.inSubreport; });
    captions(ph, totalled, 3);
}

ReportSection& classFooter(Report& r, double lineFrom)
{
    const double w = r.bodyWidth();
    ReportSection& gf = r.addSection(ReportArea::GroupFooter, 22, QString(), 1);
    gf.line(lineFrom, 2, w).lineWidth(0.4).color(Rule);
    gf.formula(QStringLiteral("ClassTotal"), [](const ReportRow& row) {
        return QStringLiteral("TOTAL CLASS %1").arg(row.text(ClassCode));
    }, QRectF(60, 5, 190, 13)).font(8, true).color(Ink);
    return gf;
}

// The totals line, the difference of the two balance columns (nil
// included) and the profit-or-loss line where profit-and-loss accounts
// are printed.
struct Total {
    QString field;
    double x;
    bool drCr = false;
};

void totalsAndDifference(Report& r, const QList<Total>& totals, double debitX, double creditX,
                         const QString& debitField, const QString& creditField)
{
    const double w = r.bodyWidth();
    // The totals go over to a new page with the profit or loss and the note
    // after them (ledgerSummary), so the note never stands alone.
    ReportSection& rf = r.addSection(ReportArea::ReportFooter, 42);
    rf.keepWithNext();
    rf.line(0, 3, w).lineWidth(1.0).color(Ink);
    rf.label(QStringLiteral("TOTAL"), QRectF(60, 7, 190, 14)).font(9.5, true).color(Ink);
    for (const Total& t : totals)
        amountSum(rf, t.field, t.x, 7, AmountWidth, 8.5).drCr(t.drCr);
    rf.line(debitX, 23, w).lineWidth(0.5).color(Ink);
    rf.label(QStringLiteral("DIFFERENCE (DEBIT LESS CREDIT)"), QRectF(60, 26, 250, 13)).font(8.5, true).color(Ink);
    const Report* report = &r;
    rf.formula(QStringLiteral("Difference"), [report, debitField, creditField](const ReportRow&) {
        const Money d = printedSum(*report, debitField) - printedSum(*report, creditField);
        return d.toFixedString(report->amountDecimals(), true);
    }, QRectF(creditX, 26, AmountWidth, 13)).right().font(8.5, true);

    ReportSection& pl = r.addSection(ReportArea::ReportFooter, 24);
    pl.keepWithNext();
    pl.suppressIf([report](const ReportContext&) { return !holdsProfitAndLoss(*report); });
    pl.line(0, 2, w).lineWidth(0.4).color(Rule);
    addProfitOrLossLine(pl, QStringLiteral("PartyBalance"), isProfitAndLoss, 60, 400, creditX, 6,
                        QStringLiteral(" OF THE PROFIT AND LOSS ACCOUNTS"));
}

// The ledger summary of the printed accounts, on pages of its own, and the
// note on the sign of a balance.
void ledgerSummary(Report& r)
{
    const double w = r.bodyWidth();
    ReportSection& note = r.addSection(ReportArea::ReportFooter, 16);
    note.label(QStringLiteral("A debit balance stands in the DEBIT column, a credit balance in the CREDIT column."),
               QRectF(0, 3, w, 11)).size(7).italic().color(Muted);
    ReportSection& sub = r.addSection(ReportArea::ReportFooter, 2);
    r.addSubreport(LinkLedgerOfAccountLink(w, true));
    sub.subreport(QStringLiteral("LinkLedgerOfAccountLink"), QRectF(0, 0, w, 2)).link(PartyCode, PartyCode);
}

// The code and name of a detail line.
} // namespace

std::unique_ptr<Report> crTrialBalanceWithoutContact()
{
    auto r = std::make_unique<Report>(QStringLiteral("crTrialBalanceWithoutContact"));
    r->setLandscape();
    const double w = r->bodyWidth();
    // Four amount columns from the right edge.
    const double a4 = w - AmountWidth, a3 = a4 - AmountWidth - 6, a2 = a3 - AmountWidth - 6, a1 = a2 - AmountWidth - 6;
    const double px = a1 - 52;
    const QList<Col> cols{{QStringLiteral("CODE"), 0, 56},
                          {QStringLiteral("ACCOUNT NAME"), 60, px - 64},
                          {QStringLiteral("POSTINGS"), px, 46, true},
                          {QStringLiteral("DEBITS"), a1, AmountWidth, true},
                          {QStringLiteral("CREDITS"), a2, AmountWidth, true},
                          {QStringLiteral("DEBIT"), a3, AmountWidth, true},
                          {QStringLiteral("CREDIT"), a4, AmountWidth, true}};
    byClass(*r);

    addLetterhead(*r, QStringLiteral("TRIAL BALANCE UPTO DATE"));
    ReportSection& ph = r->addSection(ReportArea::PageHeader, 15);
    ph.suppressIf(onLedgerSummary);
    ph.label(QStringLiteral("Every posting to date: each account's debits and credits, and its balance."),
             QRectF(0, 1, a3 - 8, 11)).size(7.5).color(Muted);
    ph.label(QStringLiteral("BALANCE"), QRectF(a3, 1, w - a3, 11)).center().font(7.5, true).color(Ink);
    ph.line(a3, 13, w).lineWidth(0.4).color(Rule);
    captionsOverTotals(*r, cols.mid(3));
    classHeader(*r, cols);

    ReportSection& d = r->addSection(ReportArea::Detail, 13);
    codeAndName(d, px - 64);
    d.field(QStringLiteral("Postings"), QRectF(px, 0.5, 46, 12)).asNumber().size(8);
    amountField(d, QStringLiteral("PartyDR"), a1, 0.5).blankWhenZero();
    amountField(d, QStringLiteral("PartyCR"), a2, 0.5).blankWhenZero();
    amountField(d, QStringLiteral("DebitBalance"), a3, 0.5).blankWhenZero();
    amountField(d, QStringLiteral("CreditBalance"), a4, 0.5).blankWhenZero();
    d.suppressIf([](const ReportContext& c) { return neverPosted(c.row); });

    ReportSection& gf = classFooter(*r, px);
    gf.summary(Op::Sum, QStringLiteral("Postings"), QRectF(px, 5, 46, 13)).asNumber().font(8, true);
    amountSum(gf, QStringLiteral("PartyDR"), a1, 5, AmountWidth, 8);
    amountSum(gf, QStringLiteral("PartyCR"), a2, 5, AmountWidth, 8);
    amountSum(gf, QStringLiteral("DebitBalance"), a3, 5, AmountWidth, 8);
    amountSum(gf, QStringLiteral("CreditBalance"), a4, 5, AmountWidth, 8);

    totalsAndDifference(*r, {{QStringLiteral("PartyDR"), a1}, {QStringLiteral("PartyCR"), a2},
                             {QStringLiteral("DebitBalance"), a3}, {QStringLiteral("CreditBalance"), a4}},
                        a1, a4, QStringLiteral("DebitBalance"), QStringLiteral("CreditBalance"));
    ledgerSummary(*r);
    addPageFooter(*r);
    r->followAmountDecimals();
    return r;
}

std::unique_ptr<Report> crTrialBalanceUptoDate()
{
    auto r = std::make_unique<Report>(QStringLiteral("crTrialBalanceUptoDate"));
    r->setLandscape();
    const double w = r->bodyWidth();
    const double a2 = w - AmountWidth, a1 = a2 - AmountWidth - 6;
    const double phoneX = a1 - 136, careX = phoneX - 104;
    const QList<Col> cols{{QStringLiteral("CODE"), 0, 56},
                          {QStringLiteral("ACCOUNT NAME"), 60, careX - 64},
                          {QStringLiteral("CARE OF"), careX, 100},
                          {QStringLiteral("PHONE"), phoneX, 130},
                          {QStringLiteral("DEBIT"), a1, AmountWidth, true},
                          {QStringLiteral("CREDIT"), a2, AmountWidth, true}};
    byClass(*r);

    addLetterhead(*r, QStringLiteral("TRIAL BALANCE"), T::Title);
    ReportSection& ph = r->addSection(ReportArea::PageHeader, 15);
    ph.suppressIf(onLedgerSummary);
    ph.label(QStringLiteral("Balances of every posting to date."), QRectF(0, 1, a1 - 8, 11)).size(7.5).color(Muted);
    ph.label(QStringLiteral("BALANCE"), QRectF(a1, 1, w - a1, 11)).center().font(7.5, true).color(Ink);
    ph.line(a1, 13, w).lineWidth(0.4).color(Rule);
    captionsOverTotals(*r, cols.mid(4));
    classHeader(*r, cols);

    ReportSection& d = r->addSection(ReportArea::Detail, 13);
    codeAndName(d, careX - 64);
    d.field(QStringLiteral("CareOf"), QRectF(careX, 0.5, 100, 12)).size(7.5);
    d.field(QStringLiteral("PartyPhone"), QRectF(phoneX, 0.5, 130, 12)).size(7.5);
    amountField(d, QStringLiteral("DebitBalance"), a1, 0.5).blankWhenZero();
    amountField(d, QStringLiteral("CreditBalance"), a2, 0.5).blankWhenZero();
    d.suppressIf([](const ReportContext& c) { return neverPosted(c.row); });

    ReportSection& gf = classFooter(*r, a1);
    amountSum(gf, QStringLiteral("DebitBalance"), a1, 5, AmountWidth, 8);
    amountSum(gf, QStringLiteral("CreditBalance"), a2, 5, AmountWidth, 8);

    totalsAndDifference(*r, {{QStringLiteral("DebitBalance"), a1}, {QStringLiteral("CreditBalance"), a2}}, a1, a2,
                        QStringLiteral("DebitBalance"), QStringLiteral("CreditBalance"));
    ledgerSummary(*r);
    addPageFooter(*r);
    r->followAmountDecimals();
    return r;
}

std::unique_ptr<Report> crTrialBalance()
{
    auto r = std::make_unique<Report>(QStringLiteral("crTrialBalance"));
    r->setLandscape();
    const double w = r->bodyWidth();
    const double a5 = w - AmountWidth, a4 = a5 - AmountWidth - 6, a3 = a4 - AmountWidth - 6,
                 a2 = a3 - AmountWidth - 6, a1 = a2 - AmountWidth - 6;
    const QList<Col> cols{{QStringLiteral("CODE"), 0, 56},
                          {QStringLiteral("ACCOUNT NAME"), 60, a1 - 64},
                          {QStringLiteral("BROUGHT FORWARD"), a1, AmountWidth, true},
                          {QStringLiteral("DEBITS"), a2, AmountWidth, true},
                          {QStringLiteral("CREDITS"), a3, AmountWidth, true},
                          {QStringLiteral("DEBIT"), a4, AmountWidth, true},
                          {QStringLiteral("CREDIT"), a5, AmountWidth, true}};
    byClass(*r);

    addLetterhead(*r, QStringLiteral("TRIAL BALANCE"));
    VoucherReportParts::addAccountAndPeriod(*r, false);
    ReportSection& ph = r->addSection(ReportArea::PageHeader, 15);
    ph.suppressIf(onLedgerSummary);
    ph.label(QStringLiteral("THE PERIOD"), QRectF(a2, 1, a4 - 6 - a2, 11)).center().font(7.5, true).color(Ink);
    ph.line(a2, 13, a4 - 6).lineWidth(0.4).color(Rule);
    ph.label(QStringLiteral("CLOSING BALANCE"), QRectF(a4, 1, w - a4, 11)).center().font(7.5, true).color(Ink);
    ph.line(a4, 13, w).lineWidth(0.4).color(Rule);
    captionsOverTotals(*r, cols.mid(2));
    classHeader(*r, cols);

    ReportSection& d = r->addSection(ReportArea::Detail, 13);
    codeAndName(d, a1 - 64);
    amountField(d, QStringLiteral("OpeningBalance"), a1, 0.5).drCr().blankWhenZero();
    amountField(d, QStringLiteral("PartyDR"), a2, 0.5).blankWhenZero();
    amountField(d, QStringLiteral("PartyCR"), a3, 0.5).blankWhenZero();
    amountField(d, QStringLiteral("DebitBalance"), a4, 0.5).blankWhenZero();
    amountField(d, QStringLiteral("CreditBalance"), a5, 0.5).blankWhenZero();
    d.suppressIf([](const ReportContext& c) { return neverPosted(c.row); });

    ReportSection& gf = classFooter(*r, a1);
    amountSum(gf, QStringLiteral("OpeningBalance"), a1, 5, AmountWidth, 8).drCr();
    amountSum(gf, QStringLiteral("PartyDR"), a2, 5, AmountWidth, 8);
    amountSum(gf, QStringLiteral("PartyCR"), a3, 5, AmountWidth, 8);
    amountSum(gf, QStringLiteral("DebitBalance"), a4, 5, AmountWidth, 8);
    amountSum(gf, QStringLiteral("CreditBalance"), a5, 5, AmountWidth, 8);

    totalsAndDifference(*r, {{QStringLiteral("OpeningBalance"), a1, true}, {QStringLiteral("PartyDR"), a2},
                             {QStringLiteral("PartyCR"), a3}, {QStringLiteral("DebitBalance"), a4},
                             {QStringLiteral("CreditBalance"), a5}},
                        a1, a5, QStringLiteral("DebitBalance"), QStringLiteral("CreditBalance"));
    ledgerSummary(*r);
    addPageFooter(*r);
    r->followAmountDecimals();
    return r;
}

std::unique_ptr<Report> crCashAndBankUptoDate()
{
    auto r = std::make_unique<Report>(QStringLiteral("crCashAndBankUptoDate"));
    const double w = r->bodyWidth();
    const double a3 = w - AmountWidth, a2 = a3 - AmountWidth - 4, a1 = a2 - AmountWidth - 4;
    const QList<Col> cols{{QStringLiteral("CODE"), 0, 56},
                          {QStringLiteral("ACCOUNT NAME"), 60, a1 - 64},
                          {QStringLiteral("DEBITS"), a1, AmountWidth, true},
                          {QStringLiteral("CREDITS"), a2, AmountWidth, true},
                          {QStringLiteral("BALANCE"), a3, AmountWidth, true}};
    // By group: the cash in hand, the banks.
    r->addGroup(QStringLiteral("GroupCode")).repeatHeader = true;
    r->sortBy(PartyCode);

    addLetterhead(*r, QStringLiteral("CASH AND BANK BALANCES UPTO DATE"));
    captions(r->addSection(ReportArea::PageHeader, 18), cols, 1);

    ReportSection& gh = r->addSection(ReportArea::GroupHeader, 18, QString(), 1);
    gh.formula(QStringLiteral("GroupTitle"), [](const ReportRow& row) {
        const QString name = row.text(QStringLiteral("GroupName"));
        return row.text(QStringLiteral("GroupCode")) + QStringLiteral("-000  ")
            + (name.isEmpty() ? QStringLiteral("(NO GROUP ACCOUNT)") : name);
    }, QRectF(0, 3, w, 13)).font(8.5, true).color(Ink);

    ReportSection& d = r->addSection(ReportArea::Detail, 13);
    codeAndName(d, a1 - 64);
    amountField(d, QStringLiteral("PartyDR"), a1, 0.5);
    amountField(d, QStringLiteral("PartyCR"), a2, 0.5);
    amountField(d, QStringLiteral("PartyBalance"), a3, 0.5).drCr();
    // The group account heads its group; it is listed only if posted to.
    d.suppressIf([](const ReportContext& c) {
        return c.row.number(QStringLiteral("IsGroup")) != 0 && c.row.number(QStringLiteral("Postings")) == 0;
    });

    ReportSection& gf = r->addSection(ReportArea::GroupFooter, 22, QString(), 1);
    gf.line(a1, 2, w).lineWidth(0.4).color(Rule);
    gf.formula(QStringLiteral("GroupTotal"), [](const ReportRow& row) {
        return QStringLiteral("TOTAL ") + row.text(QStringLiteral("GroupCode")) + QStringLiteral("-000");
    }, QRectF(60, 5, 190, 13)).font(8, true).color(Ink);
    amountSum(gf, QStringLiteral("PartyDR"), a1, 5, AmountWidth, 8);
    amountSum(gf, QStringLiteral("PartyCR"), a2, 5, AmountWidth, 8);
    amountSum(gf, QStringLiteral("PartyBalance"), a3, 5, AmountWidth, 8).drCr();

    ReportSection& rf = r->addSection(ReportArea::ReportFooter, 40);
    rf.line(0, 3, w).lineWidth(1.0).color(Ink);
    rf.label(QStringLiteral("CASH AND BANKS"), QRectF(60, 7, 190, 14)).font(9.5, true).color(Ink);
    amountSum(rf, QStringLiteral("PartyDR"), a1, 7);
    amountSum(rf, QStringLiteral("PartyCR"), a2, 7);
    amountSum(rf, QStringLiteral("PartyBalance"), a3, 7).drCr();
    rf.line(a3, 23, w).lineWidth(0.5).color(Ink);
    rf.line(a3, 25, w).lineWidth(0.5).color(Ink);
    rf.label(QStringLiteral("Balance is debit less credit: Dr a debit balance, Cr a credit balance."),
             QRectF(0, 27, w, 11)).size(7).italic().color(Muted);

    addPageFooter(*r);
    r->followAmountDecimals();
    return r;
}

std::unique_ptr<Report> crLedgerOfAccountLink()
{
    auto r = std::make_unique<Report>(QStringLiteral("crLedgerOfAccountLink"));
    const double w = r->bodyWidth();
    const double a3 = w - AmountWidth, a2 = a3 - AmountWidth - 4, a1 = a2 - AmountWidth - 4;
    const QList<Col> cols{{QStringLiteral("CODE"), 0, 56},
                          {QStringLiteral("ACCOUNT NAME"), 60, a1 - 110},
                          {QStringLiteral("LAST DATE"), a1 - 48, 46},
                          {QStringLiteral("DEBIT"), a1, AmountWidth, true},
                          {QStringLiteral("CREDIT"), a2, AmountWidth, true},
                          {QStringLiteral("BALANCE"), a3, AmountWidth, true}};
    byClass(*r);
    addLetterhead(*r, QStringLiteral("LEDGER SUMMARY OF ACCOUNTS"));
    classHeader(*r, cols);
    ReportSection& d = r->addSection(ReportArea::Detail, 13);
    codeAndName(d, a1 - 110);
    d.field(QStringLiteral("LastDate"), QRectF(a1 - 48, 0.5, 46, 12)).asDate().size(8);
    amountField(d, QStringLiteral("PartyDR"), a1, 0.5);
    amountField(d, QStringLiteral("PartyCR"), a2, 0.5);
    amountField(d, QStringLiteral("PartyBalance"), a3, 0.5).drCr();
    ReportSection& gf = classFooter(*r, a1);
    amountSum(gf, QStringLiteral("PartyDR"), a1, 5, AmountWidth, 8);
    amountSum(gf, QStringLiteral("PartyCR"), a2, 5, AmountWidth, 8);
    amountSum(gf, QStringLiteral("PartyBalance"), a3, 5, AmountWidth, 8).drCr();
    ReportSection& rf = r->addSection(ReportArea::ReportFooter, 24);
    rf.line(0, 3, w).lineWidth(1.0).color(Ink);
    rf.label(QStringLiteral("GRAND TOTAL"), QRectF(60, 7, 190, 14)).font(9.5, true).color(Ink);
    amountSum(rf, QStringLiteral("PartyDR"), a1, 7);
    amountSum(rf, QStringLiteral("PartyCR"), a2, 7);
    amountSum(rf, QStringLiteral("PartyBalance"), a3, 7).drCr();
    addPageFooter(*r);
    r->followAmountDecimals();
    return r;
}
