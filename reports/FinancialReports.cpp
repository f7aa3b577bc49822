/*
 * Builds the ReportLaunch values for the profit and loss reports, the trial balances, the balance
 * sheets and the cash and banks. Each launch names its definition and data source and sets the
 * parameter row, texts and record selection that the launch calls for. period and periodTexts give
 * the dated reports the same parameter dates and displayed dates.
 */
#include "reports/FinancialReports.h"

#include "core/data/Dates.h"
#include "reports/FinancialReportTexts.h"
#include "reports/LedgerReportTexts.h"
#include "reports/ReportDefinitions.h"

namespace T = LedgerReportTexts;
namespace F = FinancialReportTexts;
namespace FinancialText = FinancialReportText;

namespace {

// The subreport name under which the trial balances bind the LedgerLink source.
const QString LedgerSummary = QStringLiteral("LinkLedgerOfAccountLink");

ReportParams period(const QDate& from, const QDate& to)
{
    ReportParams p;
    p.SDate = from;
    p.EDate = to;
    return p;
}

QList<QPair<QString, QString>> periodTexts(const QDate& from, const QDate& to)
{
    return {{T::DateFrom, Dates::show(from)}, {T::DateTo, Dates::show(to)}};
}

} // namespace

ReportFilter ProfitAndLossSelection(ProfitAndLossReport which, const QDate& from, const QDate& to)
{
    switch (which) {
    case ProfitAndLossReport::DailyIncom:
        // Income is credited, so the accounts whose period net is below zero are kept. The daily
        // expense keeps those above zero, and an account whose net is exactly zero is in neither.
        return ReportFilter::negative(QStringLiteral("PartyBalance"));
    case ProfitAndLossReport::DailyExpense:
        return ReportFilter::positive(QStringLiteral("PartyBalance"));
    case ProfitAndLossReport::ProfitAndLoss:
        return {};
    case ProfitAndLossReport::PartyWise:
        return ReportFilter::dateRange(QStringLiteral("VDate"), from, to);
    }
    return {};
}

ReportLaunch ProfitAndLossLaunch(ProfitAndLossReport which, const QDate& from, const QDate& to)
{
    ReportLaunch l;
    const bool partyWise = which == ProfitAndLossReport::PartyWise;
    // Any value other than the first three, which here can only be PartyWise, gets the party-wise
    // caption.
    l.caption = which == ProfitAndLossReport::DailyIncom     ? FinancialText::DailyIncomCaption
              : which == ProfitAndLossReport::DailyExpense   ? FinancialText::DailyExpenseCaption
              : which == ProfitAndLossReport::ProfitAndLoss  ? FinancialText::ProfitAndLossCaption
                                                             : FinancialText::PartyWiseCaption;
    l.report = createReport(partyWise ? QStringLiteral("crProfitAndLossPartyWise") : QStringLiteral("crProfitAndLoss"));
    l.source = partyWise ? QStringLiteral("ProfitAndLossPartyWise") : QStringLiteral("ProfitAndLoss");
    l.params = period(from, to);
    l.texts = periodTexts(from, to);
    // The title text is the same as the window caption.
    l.texts.append({T::Title, l.caption});
    l.selection = ProfitAndLossSelection(which, from, to);
    l.preselect = partyWise;
    // The party-wise form is read in turn, account by account and in an
    // account by date from the account index, so a busy account comes in
    // parts too.
    l.streamed = partyWise;
    if (partyWise) {
        l.streamOrder = {QStringLiteral("PartyCode"), QStringLiteral("VDate")};
        l.streamSortedWithinGroups = true;
    }
    if (which == ProfitAndLossReport::DailyIncom || which == ProfitAndLossReport::DailyExpense) {
        // The total line is captioned "NET INCOM" or "NET EXPENSE" only in the daily reports.
        l.texts.append({F::TotalCaption, which == ProfitAndLossReport::DailyIncom ? FinancialText::NetIncom : FinancialText::NetExpense});
        // A daily report is no profit and loss: its profit-or-loss line is
        // left out, from the screen and the paper alike.
        l.report->section(F::ProfitOrLossSection)->suppress();
    }
    return l;
}

ReportLaunch TrialBalanceLaunch(TrialBalanceReport which, const QDate& from, const QDate& to)
{
    ReportLaunch l;
    // Only BetweenTwoDates uses from and to, and only it sets a caption and a parameter row.
    // WithoutContact sets no texts at all, and WithoutClosing sets only the title.
    switch (which) {
    case TrialBalanceReport::WithoutContact:
        l.report = createReport(QStringLiteral("crTrialBalanceWithoutContact"));
        l.source = QStringLiteral("TrialBalanceUptoDate");
        break;
    case TrialBalanceReport::WithoutClosing:
        l.report = createReport(QStringLiteral("crTrialBalanceUptoDate"));
        l.source = QStringLiteral("TrialBalanceUptoDate");
        l.texts = {{T::Title, FinancialText::TrialBalanceCaption}};
        break;
    case TrialBalanceReport::BetweenTwoDates:
        l.caption = FinancialText::TrialBalanceCaption;
        l.report = createReport(QStringLiteral("crTrialBalance"));
        l.source = QStringLiteral("TrialBalanceSummary");
        l.params = period(from, to);
        l.texts = periodTexts(from, to);
        break;
    }
    // All three trial balances bind the same ledger summary subreport.
    l.subreports = {{LedgerSummary, QStringLiteral("LedgerLink")}};
    return l;
}

ReportFilter BalanceSheetSelection(BalanceSheetReport which)
{
    const QString code = QStringLiteral("PartyCode");
    switch (which) {
    case BalanceSheetReport::Summary:
        // Summary and detail cover separate code ranges, and the complete balance sheet spans both
        // of them and every higher code.
        return ReportFilter::between(code, QStringLiteral("10-00-000"), QStringLiteral("12-99-999"));
    case BalanceSheetReport::Detail:
        return ReportFilter::between(code, QStringLiteral("14-00-000"), QStringLiteral("19-99-999"));
    case BalanceSheetReport::Complete:
        return ReportFilter::between(code, QStringLiteral("10-00-000"), QStringLiteral("99-99-999"));
    }
    return {};
}

ReportLaunch BalanceSheetLaunch(BalanceSheetReport which)
{
    ReportLaunch l;
    l.caption = which == BalanceSheetReport::Summary  ? FinancialText::BalanceSheetSummaryCaption
              : which == BalanceSheetReport::Detail   ? FinancialText::BalanceSheetDetailCaption
                                                      : FinancialText::CompleteBalanceSheetCaption;
    // Every balance sheet reuses the up-to-date trial balance's definition and source, and they
    // differ only in title and selection. No subreport is bound here.
    l.report = createReport(QStringLiteral("crTrialBalanceUptoDate"));
    l.source = QStringLiteral("TrialBalanceUptoDate");
    l.texts = {{T::Title, l.caption}};
    l.selection = BalanceSheetSelection(which);
    return l;
}

ReportLaunch CashAndBankUptoDateLaunch()
{
    ReportLaunch l;
    // No caption, texts, parameters or selection are set here, so the definition's own caption and
    // texts stand.
    l.report = createReport(QStringLiteral("crCashAndBankUptoDate"));
    l.source = QStringLiteral("CashAndBankUptoDate");
    return l;
}
