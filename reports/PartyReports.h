#pragma once
// The launches of the debit and credit lists, the party positions and the
// ledger of all accounts: each prepares the definition, its data source,
// the parameter row's columns, the texts and the typed record selection
// that the windows hand to ShowReport. Every value reaches SQL bound; the
// codes go to the parameter row as typed.

#include "core/report/ReportFilter.h"
#include "core/report/ReportLaunch.h"

#include <QDate>
#include <QString>

namespace PartyReportText {
inline const QString PayableAirlinesCaption = QStringLiteral("AIRLINES / AGENTS PAYABLE UPTO DATE");
inline const QString AllPayableCaption = QStringLiteral("ALL PAYABLE UPTO DATE");
inline const QString CreditListCaption = QStringLiteral("CREDIT LIST");
inline const QString ReceivableCustomersCaption = QStringLiteral("CUSTOMERS RECEIVABLE UPTO DATE");
inline const QString AllReceivableCaption = QStringLiteral("ALL RECEIVABLE UPTO DATE");
inline const QString DebitListCaption = QStringLiteral("DEBIT LIST");
inline const QString PartyPositionByCodeCaption = QStringLiteral("PARTY POSITION BY CODE");
inline const QString PartyPositionByNameCaption = QStringLiteral("PARTY POSITION BY NAME");
inline const QString PartyPositionAccountWiseCaption = QStringLiteral("PARTY POSITION ACCOUNT WISE");
inline const QString AllAccountsLedgerCaption = QStringLiteral("ALL ACCOUNTS LEDGER");
} // namespace PartyReportText

// The four reports of each list frame, in the order the window takes its options.
enum class CreditListReport { PayableAirlines, AllPayable, AllPayableCareOf, TwoDates };
enum class DebitListReport { ReceivableCustomers, AllReceivable, AllReceivableCareOf, TwoDates };

// The record selections over the up-to-date trial balance: airlines and
// agents (14-00-000 to 14-99-999), customers (17-00-000 to 18-99-999), all
// parties (14-00-000 to 19-99-999) with a balance of nil or less (payable)
// or nil or more (receivable); both ends included. The care-of and
// two-dates reports select nothing.
ReportFilter CreditListSelection(CreditListReport which);
ReportFilter DebitListSelection(DebitListReport which);

// The two-dates reports write the period and print the date boxes' texts
// as typed; the others write nothing into the parameter row.
ReportLaunch CreditListLaunch(CreditListReport which, const QDate& from = {}, const QDate& to = {},
                              const QString& fromText = {}, const QString& toText = {});
ReportLaunch DebitListLaunch(DebitListReport which, const QDate& from = {}, const QDate& to = {},
                             const QString& fromText = {}, const QString& toText = {});

enum class PartyPositionOrder { ByCode, ByName };

// The position of the accounts codeFrom to codeTo between two dates; the
// code-order report prints the date boxes' texts as typed.
ReportLaunch PartyPositionLaunch(PartyPositionOrder order, const QString& codeFrom, const QString& codeTo,
                                 const QDate& from, const QDate& to, const QString& fromText = {},
                                 const QString& toText = {});
// Up to one day: writes EDate and the codes, never SDate.
ReportLaunch PartyPositionSingleDateLaunch(PartyPositionOrder order, const QString& codeFrom, const QString& codeTo,
                                           const QDate& upto);
// The ledger of every account codeFrom to codeTo between two dates, read
// and laid out as the viewer asks for pages; its dates print dd/mm/yyyy.
ReportLaunch LedgerOfAccountAllLaunch(const QString& codeFrom, const QString& codeTo, const QDate& from,
                                      const QDate& to);
