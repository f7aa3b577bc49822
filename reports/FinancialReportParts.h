#pragma once
// Pieces the trial balances, the balance sheet, the profit and loss and the
// cash and banks share: the names of the account classes, amount fields
// wide enough for the largest amount an entry box takes (99,999,999,999.9999)
// and for the totals of such amounts, and the profit-or-loss line.

#include "core/data/Money.h"
#include "core/report/Report.h"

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

} // namespace FinancialReportParts
