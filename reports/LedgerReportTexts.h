#pragma once
// The names of the text objects that the ledger, voucher and listing
// reports take from their openers (Report::SetText), and what each shows.

#include <QString>

namespace LedgerReportTexts {
// The report's title under the letterhead.
inline const QString Title = QStringLiteral("txtTitle");
// The account of a ledger: its code and name.
inline const QString PartyCode = QStringLiteral("txtPartyCode");
inline const QString PartyName = QStringLiteral("txtPartyName");
// The period, dd/mm/yyyy.
inline const QString DateFrom = QStringLiteral("txtDateFrom");
inline const QString DateTo = QStringLiteral("txtDateTo");
} // namespace LedgerReportTexts
