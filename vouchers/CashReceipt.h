#pragma once
// The cash receipt: one party's share of one cash received, cash paid or
// journal voucher, found among the party's vouchers of a type in a period
// and printed through crCashReceipt on the data source SingleVoucher.
// Nothing is written. Every value reaches SQL bound.

#include "core/report/ReportFilter.h"
#include "core/report/ReportLaunch.h"
#include "vouchers/Postings.h"

#include <QDate>
#include <QString>
#include <optional>

namespace CashReceiptText {
inline const QString Caption = QStringLiteral("CASH RECEIPT");
inline const QString ViewerCaption = QStringLiteral("CASH RECEIPT VOUCHER");
inline const QString NumberMissing = QStringLiteral("Please enter voucher #, empty field doesn't show any voucher");
} // namespace CashReceiptText

// The voucher types the window offers, in order.
QStringList ReceiptVoucherTypes();

// The title of a receipt of the voucher type: "CASH RECEIVED RECEIPT" for
// "CR", "CASH PAID RECEIPT" for "CP", "CASH RECEIPT" for "JV"; nothing for
// any other type (the receipt keeps the title of its layout).
std::optional<QString> ReceiptTitle(const QString& voucherType);

// The party's vouchers of the type dated in the period: number and date,
// one row per number and date, by number and date.
Rows ReceiptVouchers(const QString& partyCode, const QDate& from, const QDate& to, const QString& voucherType,
                     DbConnection& db = DbConnection::shared());

// The party's lines of the voucher.
ReportFilter CashReceiptSelection(const QString& partyCode, const VoucherKey& voucher);
ReportLaunch CashReceiptLaunch(const QString& partyCode, const VoucherKey& voucher);
