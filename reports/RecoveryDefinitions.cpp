// The care-of recovery reports, on landscape pages: the accounts in each
// care-of person's care, with what each brought forward from before the
// period, was charged (debits) and paid (credits: the recovery) in it and
// closes at; totals per person and in all. Both hold the ledger summary
// sub-report LinkLedgerOfAccountLink, which their opener does not bind, so
// it prints nothing.
//
// crAllPartiesCareOfRecoveryReport (AllPartiesRecoveryReport): every care-of
// person, by name; the sub-report's header loads the logo too.
// crSingleCareOfRecoveryReport (SingleCareOfRecoveryReport): one person.

#include "reports/FinancialReportParts.h"
#include "reports/LedgerLinkSubreport.h"
#include "reports/ReportDefinitionList.h"
#include "reports/ReportStyle.h"
#include "reports/VoucherReportParts.h"

using namespace ReportStyle;
using namespace FinancialReportParts;
using Column = ReportStyle::Column;

namespace {

const QString CareOf = QStringLiteral("CareOf");

std::unique_ptr<Report> recoveryReport(const QString& name, const QString& title, bool subreportLogo)
{
    auto r = std::make_unique<Report>(name);
    r->setLandscape();
    const double w = r->bodyWidth();
    const double a4 = w - AmountWidth, a3 = a4 - AmountWidth - 4, a2 = a3 - AmountWidth - 4,
                 a1 = a2 - AmountWidth - 4;
    const double phoneX = a1 - 90, nameWidth = phoneX - 4 - 56;
    const QList<Column> cols{
        {QStringLiteral("CODE"), QStringLiteral("PartyCode"), 0, 52},
        {QStringLiteral("ACCOUNT NAME"), QStringLiteral("PartyName"), 56, nameWidth},
        {QStringLiteral("PHONE"), QStringLiteral("PartyPhone"), phoneX, 86},
        {QStringLiteral("BROUGHT FORWARD"), QStringLiteral("OpeningBalance"), a1, AmountWidth, Column::Kind::MoneyDrCr},
        {QStringLiteral("DEBIT"), QStringLiteral("PartyDR"), a2, AmountWidth, Column::Kind::Money},
        {QStringLiteral("RECOVERY (CREDIT)"), QStringLiteral("PartyCR"), a3, AmountWidth, Column::Kind::Money},
        {QStringLiteral("CLOSING BALANCE"), QStringLiteral("PartyBalance"), a4, AmountWidth, Column::Kind::MoneyDrCr},
    };
    // Person by person, names compared without regard to case as the
    // database compares them, each headed again on every page its accounts
    // run onto; in a person's care, accounts in code order.
    r->addGroup([](const ReportRow& row) -> QVariant { return row.text(CareOf).toCaseFolded(); }).repeatHeader = true;
    r->sortBy(QStringLiteral("PartyCode"));

    addLetterhead(*r, title);
    VoucherReportParts::addAccountAndPeriod(*r, false);
    addCaptions(r->addSection(ReportArea::PageHeader, 18), cols, 1);

    ReportSection& gh = r->addSection(ReportArea::GroupHeader, 18, QString(), 1);
    gh.label(QStringLiteral("CARE OF:"), QRectF(0, 4, 52, 13)).font(8.5, true).color(Ink);
    gh.field(CareOf, QRectF(56, 4, w - 56, 13)).font(9, true).color(Ink);

    ReportSection& d = r->addSection(ReportArea::Detail, 13);
    addFields(d, cols, 0.5);

    auto totals = [&](ReportSection& s, double y) {
        amountSum(s, QStringLiteral("OpeningBalance"), a1, y, AmountWidth, 8).drCr();
        amountSum(s, QStringLiteral("PartyDR"), a2, y, AmountWidth, 8);
        amountSum(s, QStringLiteral("PartyCR"), a3, y, AmountWidth, 8);
        amountSum(s, QStringLiteral("PartyBalance"), a4, y, AmountWidth, 8).drCr();
    };
    ReportSection& gf = r->addSection(ReportArea::GroupFooter, 24, QString(), 1);
    gf.line(a1, 2, w).lineWidth(0.4).color(Rule);
    gf.formula(QStringLiteral("CareOfTotal"), [](const ReportRow& row) {
        return QStringLiteral("TOTAL ") + row.text(CareOf);
    }, QRectF(56, 5, a1 - 60, 13)).font(8, true).color(Ink);
    totals(gf, 5);

    // The total goes over to a new page with the note under it.
    ReportSection& rf = r->addSection(ReportArea::ReportFooter, 26);
    rf.keepWithNext();
    rf.line(0, 3, w).lineWidth(1.0).color(Ink);
    rf.label(QStringLiteral("TOTAL"), QRectF(56, 7, a1 - 60, 14)).font(9.5, true).color(Ink);
    totals(rf, 7);
    ReportSection& note = r->addSection(ReportArea::ReportFooter, 16);
    note.label(QStringLiteral("Balances are debit less credit: Dr owed by the account, Cr owed to it. "
                              "The recovery is what the accounts were credited in the period."),
               QRectF(0, 3, w, 11)).size(7).italic().color(Muted);
    ReportSection& sub = r->addSection(ReportArea::ReportFooter, 2);
    r->addSubreport(LinkLedgerOfAccountLink(w, subreportLogo));
    sub.subreport(QStringLiteral("LinkLedgerOfAccountLink"), QRectF(0, 0, w, 2))
        .link(QStringLiteral("PartyCode"), QStringLiteral("PartyCode"));

    addPageFooter(*r);
    r->followAmountDecimals();
    return r;
}

} // namespace

std::unique_ptr<Report> crAllPartiesCareOfRecoveryReport()
{
    return recoveryReport(QStringLiteral("crAllPartiesCareOfRecoveryReport"), QStringLiteral("ALL CARE OF RECOVERY REPORT"),
                          true);
}

std::unique_ptr<Report> crSingleCareOfRecoveryReport()
{
    return recoveryReport(QStringLiteral("crSingleCareOfRecoveryReport"),
                          QStringLiteral("SINGLE CARE OF RECOVERY REPORT"), false);
}
