// The monthly comparisons, on landscape pages: a row per account (or per
// summary line) with its twelve months in whole units and the year's
// total; figures are debit less credit, so income shows below zero.
//
// crMonthlyComparisonReport (tblMonthlyComparisonReportEmpty): the expense
// or income accounts in code order, with each month's total over them.
//
// crMonthlyProfitAndLossReport (tblMonthlyComparisonReportEmpty): the
// three lines MONTHLY INCOM, MONTHLY EXPENSE and MONTHLY PROFIT & LOSS.

#include "reports/ComparisonReports.h"
#include "reports/LedgerReportTexts.h"
#include "reports/ReportDefinitionList.h"
#include "reports/ReportStyle.h"

#include <QLocale>

using namespace ReportStyle;
namespace T = LedgerReportTexts;

namespace {

const QStringList& monthFields()
{
    static const QStringList f{"January", "February", "March", "April", "May", "June", "July", "August",
                               "September", "October", "November", "December"};
    return f;
}

QString grouped(qint64 n)
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(qlonglong(n));
}

qint64 yearOf(const ReportRow& row)
{
    qint64 s = 0;
    for (const QString& m : monthFields())
        s += row.number(m);
    return s;
}

// The sum of a month (or, with an empty field, of the year) over the rows the report prints.
qint64 printedTotal(const Report& r, const QString& field)
{
    qint64 s = 0;
    for (int i : r.orderedRows()) {
        const ReportRow row(&r.data(), i);
        s += field.isEmpty() ? yearOf(row) : row.number(field);
    }
    return s;
}

struct Columns {
    double nameX, nameWidth, firstFigure, figureWidth;
    double figureX(int i) const { return firstFigure + i * figureWidth; }
};

// Landscape pages, the letterhead, the year, the captions; the detail line.
Columns monthlyLayout(Report& r, const QString& title, bool withCode)
{
    r.setLandscape();
    const double w = r.bodyWidth();
    Columns c;
    c.nameX = withCode ? 54 : 0;
    c.nameWidth = withCode ? 112 : 130;
    c.firstFigure = c.nameX + c.nameWidth + 4;
    c.figureWidth = (w - c.firstFigure) / 13;

    addLetterhead(r, title, T::Title);
    ReportSection& year = r.addSection(ReportArea::PageHeader, 17);
    year.label(QStringLiteral("YEAR:"), QRectF(0, 1, 40, 12)).font(8, true).color(Ink);
    year.text(ComparisonReportText::Year, QString(), QRectF(42, 1, 60, 12)).font(9, true);
    year.label(QStringLiteral("Whole units, debit less credit: income shows below zero."),
               QRectF(w - 300, 1, 300, 12)).right().size(7).italic().color(Muted);

    ReportSection& captions = r.addSection(ReportArea::PageHeader, 18);
    addBand(captions, 1, 14);
    if (withCode)
        captions.label(QStringLiteral("CODE"), QRectF(0, 2, 50, 12)).font(7.5, true).color(Ink);
    captions.label(withCode ? QStringLiteral("ACCOUNT NAME") : QString(), QRectF(c.nameX, 2, c.nameWidth, 12))
        .font(7.5, true).color(Ink);
    for (int i = 0; i < 12; ++i)
        captions.label(monthFields()[i].left(3).toUpper(), QRectF(c.figureX(i), 2, c.figureWidth, 12))
            .right().font(7.5, true).color(Ink);
    captions.label(QStringLiteral("YEAR"), QRectF(c.figureX(12), 2, c.figureWidth, 12)).right().font(7.5, true).color(Ink);

    ReportSection& d = r.addSection(ReportArea::Detail, 13);
    if (withCode)
        d.field(QStringLiteral("PartyCode"), QRectF(0, 0.5, 50, 12)).size(7.5);
    d.field(QStringLiteral("PartyName"), QRectF(c.nameX, 0.5, c.nameWidth, 12)).size(7.5);
    for (int i = 0; i < 12; ++i) {
        const QString m = monthFields()[i];
        d.formula(m + QStringLiteral("Figure"), [m](const ReportRow& row) { return grouped(row.number(m)); },
                  QRectF(c.figureX(i), 0.5, c.figureWidth, 12)).right().size(7.5);
    }
    d.formula(QStringLiteral("YearFigure"), [](const ReportRow& row) { return grouped(yearOf(row)); },
              QRectF(c.figureX(12), 0.5, c.figureWidth, 12)).right().font(7.5, true);
    return c;
}

} // namespace

std::unique_ptr<Report> crMonthlyComparisonReport()
{
    auto r = std::make_unique<Report>(QStringLiteral("crMonthlyComparisonReport"));
    const Report* report = r.get();
    r->sortBy(QStringLiteral("LineNo"));
    const Columns c = monthlyLayout(*r, ComparisonReportText::ExpenseTitle, true);
    const double w = r->bodyWidth();

    ReportSection& rf = r->addSection(ReportArea::ReportFooter, 22);
    rf.line(0, 2, w).lineWidth(1.0).color(Ink);
    rf.label(QStringLiteral("TOTAL"), QRectF(c.nameX, 5, c.nameWidth, 13)).font(8.5, true).color(Ink);
    for (int i = 0; i <= 12; ++i) {
        const QString m = i < 12 ? monthFields()[i] : QString();
        rf.formula((i < 12 ? m : QStringLiteral("Year")) + QStringLiteral("Total"),
                   [report, m](const ReportRow&) { return grouped(printedTotal(*report, m)); },
                   QRectF(c.figureX(i), 5, c.figureWidth, 13)).right().font(7.5, true);
    }
    addPageFooter(*r);
    return r;
}

std::unique_ptr<Report> crMonthlyProfitAndLossReport()
{
    auto r = std::make_unique<Report>(QStringLiteral("crMonthlyProfitAndLossReport"));
    r->sortBy(QStringLiteral("LineNo"));
    monthlyLayout(*r, ComparisonReportText::ProfitAndLossTitle, false);
    const double w = r->bodyWidth();
    ReportSection& rf = r->addSection(ReportArea::ReportFooter, 30);
    rf.line(0, 2, w).lineWidth(1.0).color(Ink);
    rf.label(QStringLiteral("MONTHLY INCOM: accounts 20-00-001 to 20-99-999; MONTHLY EXPENSE: 21-00-001 to 21-99-999; "
                            "MONTHLY PROFIT & LOSS: 20-10-001 to 99-99-999; group accounts left out."),
             QRectF(0, 6, w, 11)).size(7).italic().color(Muted);
    addPageFooter(*r);
    return r;
}
