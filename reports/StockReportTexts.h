#pragma once
// The names of the text objects that the stock reports take from their
// openers (Report::SetText), and what each shows.

#include <QString>

namespace StockReportTexts {
// The period, dd/mm/yyyy as the window's date boxes show it.
inline const QString DateFrom = QStringLiteral("txtDateFrom");
inline const QString DateTo = QStringLiteral("txtDateTo");
// The item of the ledger of stock, as typed in the window.
inline const QString ItemName = QStringLiteral("txtItemName");
} // namespace StockReportTexts
