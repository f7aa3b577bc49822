#pragma once
// The launches of the stock reports, as VIEW ITEM CODING and the stock
// report window hand them to ShowReport. The purchase and issue reports
// select with typed filters: their dates, both ends included, and text
// filters that keep the rows containing the typed text without regard to
// case (an empty box keeps every row; "*", "?", "%" and quotes are text).
// The ledger of an item writes its period and the item's name into the
// parameter row; the other reports write nothing there.

#include "core/report/ReportLaunch.h"

#include <QDate>
#include <QString>

namespace StockReportText {
inline const QString ItemCodingCaption = QStringLiteral("ITEM CODING");
inline const QString PurchaseCaption = QStringLiteral("STOCK PURCHASE");
inline const QString IssueCaption = QStringLiteral("STOCK ISSUE REPORT");
inline const QString SummaryCaption = QStringLiteral("STOCK SUMMARY REPORT");
inline const QString LedgerCaption = QStringLiteral("LEDGER OF STOCK");
} // namespace StockReportText

// The item list (crItemCoding on ItemCoding).
ReportLaunch ItemCodingLaunch();
// The receipts from `from` to `to` whose supplier and item name contain the
// texts; the date texts are shown as the window's boxes show them.
ReportLaunch StockPurchaseLaunch(const QDate& from, const QDate& to, const QString& partyName,
                                 const QString& itemName, const QString& fromText, const QString& toText);
// The issues from `from` to `to` whose vehicle number, issuer and item name
// contain the texts.
ReportLaunch StockIssueLaunch(const QDate& from, const QDate& to, const QString& vehicleNo,
                              const QString& issuedBy, const QString& itemName, const QString& fromText,
                              const QString& toText);
// The stock up to date; no date and no filter.
ReportLaunch StockSummaryLaunch();
// The ledger of the item of that name from `from` to `to`.
ReportLaunch LedgerOfStockLaunch(const QString& itemName, const QDate& from, const QDate& to,
                                 const QString& fromText, const QString& toText);
