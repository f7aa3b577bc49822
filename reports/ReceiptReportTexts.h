#pragma once
// The text objects of the cash receipt (crCashReceipt) that its opener sets.

#include <QString>

namespace ReceiptReportTexts {
// The four company lines of the receipt's own letterhead.
inline const QString HeaderName = QStringLiteral("txtHeaderName");
inline const QString HeaderAddress = QStringLiteral("txtHeaderAddress");
inline const QString HeaderPhone = QStringLiteral("txtHeaderPhone");
inline const QString HeaderEmail = QStringLiteral("txtHeaderEmail");
// The title over the receipt and over its counterfoil; both take one text.
inline const QString Title = QStringLiteral("txtTitle");
inline const QString Title2 = QStringLiteral("txtTitle2");
// The two logo pictures, filled on every page.
inline const QString Logo = QStringLiteral("picLogo");
inline const QString Logo2 = QStringLiteral("picLogo2");
} // namespace ReceiptReportTexts
