#pragma once
// The launches of the profit and loss, the trial balances, the balance
// sheet and the cash and banks: each prepares the definition, its data
// source (and the ledger summary's), the parameter row, the texts and the
// typed record selection that the report windows and the menu item hand to
// ShowReport. Every value reaches SQL bound.

#include "core/report/ReportFilter.h"
#include "core/report/ReportLaunch.h"

#include <QDate>
#include <QString>

namespace FinancialReportText {
inline const QString DailyIncomCaption = QStringLiteral("DAILY INCOM REPORT");
inline const QString DailyExpenseCaption = QStringLiteral("DAILY EXPENSE REPORT");
inline const QString ProfitAndLossCaption = QStringLiteral("PROFIT AND LOSS");
inline const QString PartyWiseCaption = QStringLiteral("PROFIT AND LOSS PARTY WISE");
inline const QString NetIncom = QStringLiteral("NET INCOM");
inline const QString NetExpense = QStringLiteral("NET EXPENSE");
inline const QString TrialBalanceCaption = QStringLiteral("TRIAL BALANCE");
inline const QString BalanceSheetSummaryCaption = QStringLiteral("BALANCE SHEET SUMMARY");
inline const QString BalanceSheetDetailCaption = QStringLiteral("BALANCE SHEET DETAIL");
inline const QString CompleteBalanceSheetCaption = QStringLiteral("COMPLETE BALANCE SHEET");
} // namespace FinancialReportText

// The four reports of the profit-and-loss frame, in the order the window
// takes its options.
enum class ProfitAndLossReport { DailyIncom, DailyExpense, ProfitAndLoss, PartyWise };

// The record selection of each: the daily income keeps the accounts whose
// net of the period is below zero (a credit), the daily expense those above
// zero; the profit and loss keeps every row; the party-wise report the
// postings dated from `from` to `to`.
ReportFilter ProfitAndLossSelection(ProfitAndLossReport which, const QDate& from, const QDate& to);
ReportLaunch ProfitAndLossLaunch(ProfitAndLossReport which, const QDate& from, const QDate& to);

// The three trial balances: up to date without contact, up to date without
// closing (both over every posting, no parameter), and between two dates.
enum class TrialBalanceReport { WithoutContact, WithoutClosing, BetweenTwoDates };
ReportLaunch TrialBalanceLaunch(TrialBalanceReport which, const QDate& from = {}, const QDate& to = {});

// The balance sheets: the up-to-date trial balance of the codes 10-00-000
// to 12-99-999 (summary), 14-00-000 to 19-99-999 (detail) or 10-00-000 to
// 99-99-999 (complete), both ends included; the ledger summary is not bound.
enum class BalanceSheetReport { Summary, Detail, Complete };
ReportFilter BalanceSheetSelection(BalanceSheetReport which);
ReportLaunch BalanceSheetLaunch(BalanceSheetReport which);

// CASH AND BANKS > UPTO DATE: the cash and bank balances, in a viewer that
// keeps its own caption (reports/FinancialPrints.h opens it at once).
ReportLaunch CashAndBankUptoDateLaunch();
