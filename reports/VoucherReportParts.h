#pragma once
// Pieces the ledger, voucher and listing definitions share: the titles of
// voucher types, months and days, and the line under the letterhead that
// names the account and the period.

#include "core/report/Report.h"

#include <QDate>
#include <QString>

namespace VoucherReportParts {

// "CASH PAID VOUCHER" for "CP" and so on; the code itself for a type of no title.
QString voucherTypeTitle(const QString& type);
// "CP-12"; opening rows (number 0) give "OPENING".
QString voucherText(const QString& type, qint64 number);

// "JANUARY 2026".
QString monthTitle(const QDate& d);
// "15/06/2026  MONDAY".
QString dayTitle(const QDate& d);

// A page-header section naming the account (when withAccount) and the
// period through the opener's text objects, ending at its returned height.
ReportSection& addAccountAndPeriod(Report& r, bool withAccount);

} // namespace VoucherReportParts
