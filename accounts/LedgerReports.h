#pragma once
// The ledger of an account and its ledger by voucher type: the launches
// the ledger-of-account window hands to ShowReport, and the lists and
// checks of that window. Every value reaches SQL bound; database errors
// reach the caller as DbError.

#include "core/report/ReportLaunch.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace LedgerText {
inline const QString WindowCaption = QStringLiteral("PARTY BALANCE");
inline const QString ShortCaption = QStringLiteral("LEDGER OF ACCOUNT");
inline const QString LedgerTitle = QStringLiteral("LEDGER OF ACCOUNT");
inline const QString ByVoucherTitle = QStringLiteral("PARTY BALANCE");
inline const QString LedgerCaption = QStringLiteral("LEDGER OF ACCOUNT");
inline const QString ByVoucherCaption = QStringLiteral("LEDGER OF ACCOUNT BY VOUCHER");
inline const QString CodeMissing = QStringLiteral("Party code is missing, please enter party code");
inline const QString CodeNotFound = QStringLiteral("Party code not found, please enter correct party code");
// What the by-voucher ledger writes into PartyCode1 of the parameter row.
inline const QString TicketPattern = QStringLiteral("TKT%");
} // namespace LedgerText

// Whether an account has exactly this code.
bool PartyCodeExists(const QString& code, DbConnection& db = DbConnection::shared());

// The search descriptions found in the postings, in order; postings
// without one add nothing.
QStringList PostedSearchDescs(DbConnection& db = DbConnection::shared());

// The ledger of one account from `from` to `to`: balance brought forward,
// postings with their running balance and the other lines of each voucher.
ReportLaunch LedgerOfAccountLaunch(const QString& code, const QString& name, const QDate& from, const QDate& to);

// The account's postings of one voucher type from `from` to `to`. For "JV"
// (exactly) the journal ledger, which does not use the description; for any
// other type the lines whose search description ends with `description`
// (without regard to case; empty: every line).
ReportLaunch LedgerOfAccountByVoucherLaunch(const QString& code, const QString& name, const QDate& from,
                                            const QDate& to, const QString& voucherType,
                                            const QString& description);
