/*
 * Holds the layout and total helpers shared by the account listings. These cover class headings,
 * amount fields and sums, sums over the rows a report prints, the worded profit-or-loss line,
 * shaded caption bands and the never-posted test. The layout helpers add objects to the section
 * they are given and return the object or section, so callers can chain more styling onto it.
 */
#include "reports/FinancialReportParts.h"

#include "reports/FinancialReportTexts.h"
#include "reports/ReportStyle.h"

namespace FinancialReportParts {

QString classTitle(const QString& classCode)
{
    // Text that is not a number converts to 0 and gets no name, but the heading still shows the
    // code as given. For example "14" gives "CLASS 14  AIRLINES AND AGENTS" and "13" gives "CLASS
    // 13".
    const int c = classCode.toInt();
    QString name;
    if (c >= 10 && c <= 12)
        name = QStringLiteral("BALANCE SHEET SUMMARY");
    else if (c == 14)
        name = QStringLiteral("AIRLINES AND AGENTS");
    else if (c == 17 || c == 18)
        name = QStringLiteral("CUSTOMERS");
    else if (c == 19)
        name = QStringLiteral("CASH AND BANKS");
    else if (c == 20)
        name = QStringLiteral("INCOME");
    else if (c == 21)
        name = QStringLiteral("EXPENSES");
    return QStringLiteral("CLASS %1").arg(classCode) + (name.isEmpty() ? QString() : QStringLiteral("  ") + name);
}

ReportObject& amountField(ReportSection& s, const QString& field, double x, double y, double width, double size)
{
    return s.field(field, QRectF(x, y, width, 12)).asMoney().size(size);
}

ReportObject& amountSum(ReportSection& s, const QString& field, double x, double y, double width, double size)
{
    return s.summary(ReportObject::SummaryOp::Sum, field, QRectF(x, y, width, 13)).asMoney().font(size, true);
}

Money printedSum(const Report& r, const QString& field, const std::function<bool(const ReportRow&)>& counts)
{
    Money sum;
    // A report without data returns a zero sum before data() is touched.
    if (!r.hasData())
        return sum;
    for (int row : r.orderedRows()) {
        const ReportRow rr(&r.data(), row);
        // An empty counts function accepts every printed row.
        if (!counts || counts(rr))
            sum += rr.money(field);
    }
    return sum;
}

void addProfitOrLossLine(ReportSection& s, const QString& balanceField, std::function<bool(const ReportRow&)> counts,
                         double captionX, double captionWidth, double amountX, double y, const QString& wording)
{
    // Income is credited: a net below zero is a profit. Both are totals of
    // the printed rows, so a report read in turn adds them up as it goes.
    const Report* report = &s.report();
    s.summary(ReportObject::SummaryOp::Sum, balanceField, QRectF(captionX, y, captionWidth, 14))
        .when(counts)
        .wording([wording](Money n) {
            if (n.isZero())
                return QStringLiteral("NO PROFIT OR LOSS") + wording;
            return (n.isNegative() ? QStringLiteral("NET PROFIT") : QStringLiteral("NET LOSS")) + wording;
        })
        .asText()
        .left()
        .font(9.5, true)
        .color(ReportStyle::Ink);
    s.summary(ReportObject::SummaryOp::Sum, balanceField, QRectF(amountX, y, AmountWidth, 14))
        .when(counts)
        .wording([report](Money n) { return n.abs().toFixedString(report->amountDecimals(), true); })
        .right()
        .font(9.5, true);
}

void captions(ReportSection& s, const QList<Col>& cols, double y)
{
    ReportStyle::addBand(s, y, 14);
    for (const Col& c : cols)
        s.label(c.caption, QRectF(c.x, y + 1, c.width, 12)).align(c.amount ? ReportAlign::Right : ReportAlign::Left)
            .font(7.5, true).color(ReportStyle::Ink);
}

ReportSection& classHeader(Report& r, const QList<Col>& cols)
{
    // The first group level's header is 36 points high, with the class title at y 4 and the
    // caption band at y 19.
    ReportSection& gh = r.addSection(ReportArea::GroupHeader, 36, QString(), 1);
    gh.formula(QStringLiteral("ClassTitle"), [](const ReportRow& row) {
        return classTitle(row.text(ClassCode));
    }, QRectF(0, 4, 400, 13)).font(9, true).color(ReportStyle::Ink);
    captions(gh, cols, 19);
    return gh;
}

void codeAndName(ReportSection& d, double nameWidth)
{
    d.field(PartyCode, QRectF(0, 0.5, 56, 12)).size(8);
    d.field(PartyName, QRectF(60, 0.5, nameWidth, 12)).size(8);
}

bool neverPosted(const ReportRow& row)
{
    // The OpeningBalance test counts only where the row has that field, so the same check works on
    // sources without it.
    return row.number(QStringLiteral("Postings")) == 0 && row.money(QStringLiteral("PartyBalance")).isZero()
        && (!row.hasField(QStringLiteral("OpeningBalance")) || row.money(QStringLiteral("OpeningBalance")).isZero());
}

} // namespace FinancialReportParts
