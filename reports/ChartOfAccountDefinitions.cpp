// The chart-of-accounts listings: by code, grouped under the group accounts
// with the ledger summary of the accounts after them, and by name, grouped
// under the initial letter. Both read the data source ChartOfAccount; the
// ledger summary, the sub-report LinkLedgerOfAccountLink, reads LedgerLink
// and prints its amounts in the decimals of the rounding settings.

#include "reports/FinancialReportParts.h"
#include "reports/LedgerLinkSubreport.h"
#include "reports/ReportDefinitionList.h"
#include "reports/ReportStyle.h"

using namespace ReportStyle;
using Kind = Column::Kind;
using Op = ReportObject::SummaryOp;

namespace {

// A row is a group account when its IsGroup number is nonzero; the chart by code uses this to keep
// group accounts out of its detail rows and to count them apart from the others.
bool isGroupAccount(const ReportRow& row)
{
    return row.number(QStringLiteral("IsGroup")) != 0;
}

} // namespace

// The ledger summary printed after the chart by code and the trial
// balances: every listed account with postings, by class, with its
// debits, credits and balance to date.
std::unique_ptr<Report> LinkLedgerOfAccountLink(double width, bool logoHandler)
{
    auto r = std::make_unique<Report>(QStringLiteral("LinkLedgerOfAccountLink"));
    // Each section of the sub-report is named with this prefix, and the logo handler further down
    // is registered under the prefixed name of the second header.
    const QString p = QStringLiteral("LinkLedgerOfAccountLink_");
    // On a portrait page the columns stand as the chart has them; a wider
    // host (the landscape trial balances) gives the amounts room for the
    // largest figures, from the right edge.
    double postX = 212, dateX = 262, drX = 316, crX = 386, balX = 456, amountW = 66, balW = width - 456;
    // For example, a width of 770 gives balW 104 and balX 666. It then gives crX 556 (666 - 6 -
    // 104), drX 446, dateX 388 and postX 338, so ACCOUNT NAME is 276 wide.
    if (width > 600) {
        amountW = balW = 104;
        balX = width - balW;
        crX = balX - 6 - amountW;
        drX = crX - 6 - amountW;
        dateX = drX - 58;
        postX = dateX - 50;
    }
    // ACCOUNT NAME ends 2 points before POSTINGS, because its width is postX - 62 from x 60. The
    // name column therefore grows with the room the amounts leave.
    const QList<Column> cols{
        {QStringLiteral("CODE"), QStringLiteral("PartyCode"), 0, 56},
        {QStringLiteral("ACCOUNT NAME"), QStringLiteral("PartyName"), 60, postX - 62},
        {QStringLiteral("POSTINGS"), QStringLiteral("Postings"), postX, 42, Kind::Number},
        {QStringLiteral("LAST DATE"), QStringLiteral("LastDate"), dateX, 52, Kind::Date},
        {QStringLiteral("DEBIT"), QStringLiteral("PartyDR"), drX, amountW, Kind::Money},
        {QStringLiteral("CREDIT"), QStringLiteral("PartyCR"), crX, amountW, Kind::Money},
        {QStringLiteral("BALANCE"), QStringLiteral("PartyBalance"), balX, balW, Kind::MoneyDrCr},
    };
    // One group level by class, headed again when a class runs onto the next page. Rows are
    // ordered by PartyCode.
    ReportGroup& byClass = r->addGroup(QStringLiteral("ClassCode"));
    byClass.repeatHeader = true;
    r->sortBy(QStringLiteral("PartyCode"));

    // This thin first header only forces a new page, so the summary begins on a page of its own
    // after whatever the host printed.
    r->addSection(ReportArea::ReportHeader, 4, p + QStringLiteral("ReportHeaderSection1")).newPageBefore();

    ReportSection& rh2 = r->addSection(ReportArea::ReportHeader, 50, p + QStringLiteral("ReportHeaderSection2"));
    rh2.picture(LogoPicture, QRectF(0, 0, 38, 36));
    rh2.label(QStringLiteral("LEDGER SUMMARY OF ACCOUNTS"), QRectF(60, 0, width - 120, 18)).center().font(12.5, true).color(Ink);
    rh2.label(QStringLiteral("Postings to date of the accounts listed, by class"), QRectF(60, 18, width - 120, 11))
        .center().size(8).color(Muted);
    rh2.text(ReportHeaderObjects::QVClientName, QString(), QRectF(60, 29, width - 120, 10)).center().size(7.5).color(Muted);
    rh2.line(0, 44, width).lineWidth(1.2).color(Ink);
    // The logo is handled only when the caller asks; the chart by code passes true.
    if (logoHandler)
        r->onFormat(rh2.name(), ReportLogo::handler({LogoPicture}));

    // The class title is at the top of the group header and the column captions at y 20 under it.
    // The 38-point height holds both.
    ReportSection& gh = r->addSection(ReportArea::GroupHeader, 38, p + QStringLiteral("GroupHeaderSection1"), 1);
    gh.formula(QStringLiteral("ClassTitle"), [](const ReportRow& row) {
        return FinancialReportParts::classTitle(row.text(QStringLiteral("ClassCode")));
    }, QRectF(0, 4, width, 13)).font(9, true).color(Ink);
    addCaptions(gh, cols, 20);

    ReportSection& d = r->addSection(ReportArea::Detail, 13, p + QStringLiteral("DetailSection1"));
    addFields(d, cols, 0.5);

    // Per-class totals under the numeric columns. The rule starts at postX, so it spans only the
    // columns that are summed.
    ReportSection& gf = r->addSection(ReportArea::GroupFooter, 24, p + QStringLiteral("GroupFooterSection1"), 1);
    gf.line(postX, 2, width).lineWidth(0.5).color(Rule);
    gf.formula(QStringLiteral("ClassTotal"), [](const ReportRow& row) {
        return QStringLiteral("TOTAL CLASS %1").arg(row.text(QStringLiteral("ClassCode")));
    }, QRectF(60, 5, 150, 12)).font(8, true).color(Ink);
    gf.summary(Op::Sum, QStringLiteral("Postings"), QRectF(postX, 5, 42, 12)).asNumber().font(8, true);
    gf.summary(Op::Sum, QStringLiteral("PartyDR"), QRectF(drX, 5, amountW, 12)).font(8, true);
    gf.summary(Op::Sum, QStringLiteral("PartyCR"), QRectF(crX, 5, amountW, 12)).font(8, true);
    // The balance total is printed with drCr like the detail balance, so a negative sum reads as
    // credit.
    gf.summary(Op::Sum, QStringLiteral("PartyBalance"), QRectF(balX, 5, balW, 12)).drCr().font(8, true);

    // The grand total goes over to a new page with the note under it, which
    // never stands alone on the last page.
    ReportSection& rf1 = r->addSection(ReportArea::ReportFooter, 30, p + QStringLiteral("ReportFooterSection1"));
    rf1.keepWithNext();
    // The heavy rule over the grand total, with a double rule under the amounts (y 24 and 26) from
    // the debit column to the right edge.
    rf1.line(0, 4, width).lineWidth(1.0).color(Ink);
    rf1.label(QStringLiteral("GRAND TOTAL"), QRectF(60, 8, 150, 14)).font(9, true).color(Ink);
    rf1.summary(Op::Sum, QStringLiteral("Postings"), QRectF(postX, 8, 42, 14)).asNumber().font(8.5, true);
    rf1.summary(Op::Sum, QStringLiteral("PartyDR"), QRectF(drX, 8, amountW, 14)).font(8.5, true);
    rf1.summary(Op::Sum, QStringLiteral("PartyCR"), QRectF(crX, 8, amountW, 14)).font(8.5, true);
    rf1.summary(Op::Sum, QStringLiteral("PartyBalance"), QRectF(balX, 8, balW, 14)).drCr().font(8.5, true);
    rf1.line(drX, 24, width).lineWidth(0.5).color(Ink);
    rf1.line(drX, 26, width).lineWidth(0.5).color(Ink);

    // This note follows the grand total, to which it is kept by keepWithNext.
    ReportSection& rf2 = r->addSection(ReportArea::ReportFooter, 18, p + QStringLiteral("ReportFooterSection2"));
    rf2.label(QStringLiteral("Balance is debit less credit: Dr a debit balance, Cr a credit balance."),
              QRectF(0, 4, width, 11)).size(7).italic().color(Muted);
    return r;
}

// The chart by code: accounts under their group account, with counts, and then the ledger summary
// of the same accounts.
std::unique_ptr<Report> crChartOfAccount()
{
    auto r = std::make_unique<Report>(QStringLiteral("crChartOfAccount"));
    // The body width is also handed to the ledger summary, which lays its amounts out wide only
    // when the width passes 600.
    const double w = r->bodyWidth();
    const QList<Column> cols{
        {QStringLiteral("CODE"), QStringLiteral("PartyCode"), 0, 56},
        {QStringLiteral("ACCOUNT NAME"), QStringLiteral("PartyName"), 60, 176},
        {QStringLiteral("DESCRIPTION"), QStringLiteral("PartyDesc"), 240, 132},
        {QStringLiteral("CARE OF"), QStringLiteral("CareOf"), 376, 70},
        {QStringLiteral("PHONE"), QStringLiteral("PartyPhone"), 450, w - 450},
    };
    // A group running onto the next page is headed there again.
    r->addGroup(QStringLiteral("GroupCode")).repeatHeader = true;
    r->sortBy(QStringLiteral("PartyCode"));

    addLetterhead(*r, QStringLiteral("CHART OF ACCOUNT BY CODE"));
    ReportSection& captions = r->addSection(ReportArea::PageHeader, 20);
    addCaptions(captions, cols, 2);
    // The ledger summary at the end has captions of its own.
    captions.suppressIf([](const ReportContext& c) { return c.inSubreport; });

    // Group header: GroupCode with "-000" appended, so a GroupCode of 12 shows as 12-000. An empty
    // GroupName shows "(NO GROUP ACCOUNT)".
    ReportSection& gh = r->addSection(ReportArea::GroupHeader, 20, QString(), 1);
    gh.line(0, 17, w).lineWidth(0.4).color(Rule);
    gh.formula(QStringLiteral("GroupCode"), [](const ReportRow& row) {
        return row.text(QStringLiteral("GroupCode")) + QStringLiteral("-000");
    }, QRectF(0, 4, 56, 12)).font(8.5, true).color(Ink);
    gh.formula(QStringLiteral("GroupName"), [](const ReportRow& row) {
        const QString name = row.text(QStringLiteral("GroupName"));
        return name.isEmpty() ? QStringLiteral("(NO GROUP ACCOUNT)") : name;
    }, QRectF(60, 4, 312, 12)).font(8.5, true).color(Ink);

    ReportSection& d = r->addSection(ReportArea::Detail, 13);
    addFields(d, cols, 0.5);
    // The group account heads its group rather than standing in it.
    d.suppressIf([](const ReportContext& c) { return isGroupAccount(c.row); });

    ReportSection& gf = r->addSection(ReportArea::GroupFooter, 18, QString(), 1);
    gf.label(QStringLiteral("Accounts in group:"), QRectF(w - 170, 2, 130, 11)).right().size(7.5).italic().color(Muted);
    // The count skips group accounts, matching the detail rows, which suppress them, so the figure
    // is the number of accounts printed in the group.
    gf.summary(Op::Count, QString(), QRectF(w - 36, 2, 36, 11)).when([](const ReportRow& row) {
        return !isGroupAccount(row);
    }).size(7.5).italic().color(Muted);

    ReportSection& rf1 = r->addSection(ReportArea::ReportFooter, 30);
    rf1.line(0, 4, w).lineWidth(1.0).color(Ink);
    rf1.label(QStringLiteral("TOTAL ACCOUNTS"), QRectF(60, 9, 200, 14)).font(9, true).color(Ink);
    // The total counts only ordinary accounts; the group accounts are counted on the line below.
    rf1.summary(Op::Count, QString(), QRectF(w - 60, 9, 60, 14)).when([](const ReportRow& row) {
        return !isGroupAccount(row);
    }).font(9, true).color(Ink);
    rf1.label(QStringLiteral("GROUP ACCOUNTS"), QRectF(60, 21, 200, 12)).size(8).color(Muted);
    // isGroupAccount is passed directly here as the predicate, the inverse of the two counts
    // above.
    rf1.summary(Op::Count, QString(), QRectF(w - 60, 21, 60, 12)).when(isGroupAccount).size(8).color(Muted);
    // The footer grows from 30 to 38 so the GROUP ACCOUNTS line, at y 21 and 12 high, fits within
    // it.
    rf1.setHeight(38);

    // The ledger summary of the listed accounts, on pages of its own.
    ReportSection& rf2 = r->addSection(ReportArea::ReportFooter, 2);
    // The sub-report is registered with the report and then placed in a 2-point footer. It is
    // linked by PartyCode, so it shows ledger lines only for accounts that appear in this chart.
    r->addSubreport(LinkLedgerOfAccountLink(w, true));
    rf2.subreport(QStringLiteral("LinkLedgerOfAccountLink"), QRectF(0, 0, w, 2))
        .link(QStringLiteral("PartyCode"), QStringLiteral("PartyCode"));

    addPageFooter(*r);
    r->followAmountDecimals();
    return r;
}

// The chart by name has no sub-report, no group-account handling and no call to
// followAmountDecimals.
std::unique_ptr<Report> crChartOfAccountByName()
{
    auto r = std::make_unique<Report>(QStringLiteral("crChartOfAccountByName"));
    const double w = r->bodyWidth();
    const QList<Column> cols{
        {QStringLiteral("ACCOUNT NAME"), QStringLiteral("PartyName"), 0, 190},
        {QStringLiteral("CODE"), QStringLiteral("PartyCode"), 194, 56},
        {QStringLiteral("DESCRIPTION"), QStringLiteral("PartyDesc"), 254, 124},
        {QStringLiteral("CARE OF"), QStringLiteral("CareOf"), 382, 66},
        {QStringLiteral("PHONE"), QStringLiteral("PartyPhone"), 452, w - 452},
    };
    // Grouped under the initial letter of the name, headed again on the
    // next page when a letter runs on.
    r->addGroup([](const ReportRow& row) -> QVariant {
        // The group key is the upper-cased first letter of the trimmed name. An empty name or a
        // first character that is not a letter falls under "#", so " apple" goes under A and "3M
        // Supplies" under #.
        const QString name = row.text(QStringLiteral("PartyName")).trimmed();
        const QChar c = name.isEmpty() ? QChar(u'#') : name.at(0).toUpper();
        return c.isLetter() ? QString(c) : QStringLiteral("#");
    }).repeatHeader = true;
    // Sorting by name keeps each initial's rows together. Names starting with non-letters share
    // the "#" key but may sort apart, so "#" can head more than one group.
    r->sortBy(QStringLiteral("PartyName"));

    addLetterhead(*r, QStringLiteral("CHART OF ACCOUNT BY NAME"));
    ReportSection& captions = r->addSection(ReportArea::PageHeader, 20);
    addCaptions(captions, cols, 2);

    ReportSection& gh = r->addSection(ReportArea::GroupHeader, 19, QString(), 1);
    // The header repeats the grouping key's computation, so both lambdas must stay identical or
    // headers would disagree with the groups.
    gh.formula(QStringLiteral("Initial"), [](const ReportRow& row) {
        const QString name = row.text(QStringLiteral("PartyName")).trimmed();
        const QChar c = name.isEmpty() ? QChar(u'#') : name.at(0).toUpper();
        return c.isLetter() ? QString(c) : QStringLiteral("#");
    }, QRectF(0, 4, 40, 13)).font(10, true).color(Ink);
    gh.line(0, 17, w).lineWidth(0.4).color(Rule);

    ReportSection& d = r->addSection(ReportArea::Detail, 13);
    addFields(d, cols, 0.5);

    // An empty 5-point group footer that leaves a gap between one letter and the next.
    r->addSection(ReportArea::GroupFooter, 5, QString(), 1);

    ReportSection& rf = r->addSection(ReportArea::ReportFooter, 28);
    rf.line(0, 4, w).lineWidth(1.0).color(Ink);
    rf.label(QStringLiteral("TOTAL ACCOUNTS"), QRectF(0, 9, 200, 14)).font(9, true).color(Ink);
    // This count includes every row, group accounts too, unlike the chart by code, which leaves
    // them out.
    rf.summary(Op::Count, QString(), QRectF(w - 60, 9, 60, 14)).font(9, true).color(Ink);

    addPageFooter(*r);
    return r;
}
