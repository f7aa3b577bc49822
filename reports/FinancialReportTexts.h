#pragma once
// The names of the text objects and sections that the openers of the trial
// balances, the balance sheet and the profit and loss reach by name, beside
// the title and period of LedgerReportTexts.

#include <QString>

namespace FinancialReportTexts {
// The caption of the profit and loss's total line ("NET INCOM" and "NET
// EXPENSE" from the daily reports).
inline const QString TotalCaption = QStringLiteral("txtTotalCaption");
// The section of the profit and loss that holds its profit-or-loss line,
// which the daily reports leave out.
inline const QString ProfitOrLossSection = QStringLiteral("ReportFooterSection2");
} // namespace FinancialReportTexts
