#pragma once
// Pieces the trial balances, the balance sheet, the profit and loss and the
// cash and banks share: the names of the account classes, amount fields
// wide enough for the largest amount an entry box takes (99,999,999,999.9999)
// and for the totals of such amounts, and the profit-or-loss line; and what
// they and the party positions and lists share of an account listing: the
// column captions, the class heading, the code and name, the accounts left out.

#include "core/data/Money.h"
#include "core/report/Report.h"

#include <QList>
#include <QString>
#include <functional>

namespace FinancialReportParts {

// The width of an amount column (points): an amount of fifteen digits with
// its decimals and " Dr", in the eight-point type of a detail line, or its
// total in bold.
inline constexpr double AmountWidth = 104;

// "CLASS 14  AIRLINES AND AGENTS"; the class alone where it has no name.
// Every heading of a class takes it from here, the ledger summary's too, so
// no two reports name a class differently.
QString classTitle(const QString& classCode);

// An amount field or summary of a column: right aligned, in the report's
// decimals (Report::followAmountDecimals gives them all the configured ones
// once the layout is built).
ReportObject& amountField(ReportSection& s, const QString& field, double x, double y, double width = AmountWidth,
                          double size = 8);
ReportObject& amountSum(ReportSection& s, const QString& field, double x, double y, double width = AmountWidth,
                        double size = 8.5);

// The sum of a money field over the rows the report prints (its selection
// applied), those `counts` accepts.
Money printedSum(const Report& r, const QString& field, const std::function<bool(const ReportRow&)>& counts = {});

// The profit-or-loss line: the net of the printed rows `counts` accepts
// (their `balanceField`), as "NET PROFIT" (a credit net, in the caption's
// wording) or "NET LOSS" (a debit net) and the amount without its sign:
// two summaries of the report's end, worded.
void addProfitOrLossLine(ReportSection& s, const QString& balanceField, std::function<bool(const ReportRow&)> counts,
                         double captionX, double captionWidth, double amountX, double y, const QString& wording);

// The fields of an account listing's rows.
inline const QString PartyCode = QStringLiteral("PartyCode");
inline const QString PartyName = QStringLiteral("PartyName");
inline const QString ClassCode = QStringLiteral("ClassCode");

// A column of an account listing: caption, and where it stands.
struct Col {
    QString caption;
    double x;
    double width;
    bool amount = false;
};

// The captions of the columns on a shaded band at y.
void captions(ReportSection& s, const QList<Col>& cols, double y);

// The heading of a class (the first group): its title and the captions.
ReportSection& classHeader(Report& r, const QList<Col>& cols);

// The account's code and name at the left of a detail line.
void codeAndName(ReportSection& d, double nameWidth);

// An account never posted to adds nothing to any total: it is left out
// (the data source still lists it).
bool neverPosted(const ReportRow& row);

} // namespace FinancialReportParts
