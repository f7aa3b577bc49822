/*
 * Maps each report definition name to the function that builds it, so a caller can create a report
 * from its name alone. The table is a function-local static, built on the first call to
 * createReport or reportDefinitionNames and shared by both. Lookup scans the table in order and
 * compares names exactly. Each match calls its builder afresh, so every call returns a separate
 * Report owned by the caller.
 */
#include "reports/ReportDefinitions.h"

#include "reports/ReportDefinitionList.h"

#include <QList>
#include <QPair>

namespace {

using Builder = std::unique_ptr<Report> (*)();

// A function-local static is initialised on first use, and since C++11 that initialisation is
// thread-safe. This keeps the table from depending on the order in which globals of different
// files are initialised.
const QList<QPair<QString, Builder>>& definitions()
{
    // A name should appear only once, because createReport stops at the first match and would
    // never reach a later duplicate, while reportDefinitionNames would still list it twice.
    static const QList<QPair<QString, Builder>> table{
        {QStringLiteral("crChartOfAccount"), &crChartOfAccount},
        {QStringLiteral("crChartOfAccountByName"), &crChartOfAccountByName},
        {QStringLiteral("crLedgerOfAccount"), &crLedgerOfAccount},
        {QStringLiteral("crLedgerOfAccountByVoucher"), &crLedgerOfAccountByVoucher},
        {QStringLiteral("crLedgerOfAccountByVoucherJV"), &crLedgerOfAccountByVoucherJV},
        {QStringLiteral("crSingleVoucher"), &crSingleVoucher},
        {QStringLiteral("crCashBook"), &crCashBook},
        {QStringLiteral("crVoucherListing"), &crVoucherListing},
        {QStringLiteral("crVoucherCrashReport"), &crVoucherCrashReport},
        // Trial balances, balance sheet, profit and loss, cash and banks.
        {QStringLiteral("crTrialBalance"), &crTrialBalance},
        {QStringLiteral("crTrialBalanceUptoDate"), &crTrialBalanceUptoDate},
        {QStringLiteral("crTrialBalanceWithoutContact"), &crTrialBalanceWithoutContact},
        {QStringLiteral("crProfitAndLoss"), &crProfitAndLoss},
        {QStringLiteral("crProfitAndLossPartyWise"), &crProfitAndLossPartyWise},
        {QStringLiteral("crCashAndBankUptoDate"), &crCashAndBankUptoDate},
        {QStringLiteral("crJournalVoucher"), &crJournalVoucher},
        {QStringLiteral("crLedgerOfAccountLink"), &crLedgerOfAccountLink},
        // The spare-parts store.
        {QStringLiteral("crItemCoding"), &crItemCoding},
        {QStringLiteral("crStockPurchase"), &crStockPurchase},
        {QStringLiteral("crStockIssue"), &crStockIssue},
        {QStringLiteral("crStockSummary"), &crStockSummary},
        {QStringLiteral("crLedgerOfStock"), &crLedgerOfStock},
        // The cash receipt.
        {QStringLiteral("crCashReceipt"), &crCashReceipt},
        // Service ledger, registers and alerts.
        {QStringLiteral("crOtherServicesInvoice"), &crOtherServicesInvoice},
        {QStringLiteral("crOtherServicesRegister"), &crOtherServicesRegister},
        {QStringLiteral("crHotelReport"), &crHotelReport},
        {QStringLiteral("crVehicleReport"), &crVehicleReport},
        {QStringLiteral("crAlertReport"), &crAlertReport},
        // Party lists, positions and the ledger of all accounts.
        {QStringLiteral("crPayableUptoDate"), &crPayableUptoDate},
        {QStringLiteral("crReceivableUptoDate"), &crReceivableUptoDate},
        {QStringLiteral("crCreditList"), &crCreditList},
        {QStringLiteral("crDebitList"), &crDebitList},
        {QStringLiteral("crPartyPosition"), &crPartyPosition},
        {QStringLiteral("crPartyPositionByName"), &crPartyPositionByName},
        {QStringLiteral("crPartyPositionSingleDate"), &crPartyPositionSingleDate},
        {QStringLiteral("crPartyPositionSingleDateByName"), &crPartyPositionSingleDateByName},
        {QStringLiteral("crLedgerOfAccountAll"), &crLedgerOfAccountAll},
        // Monthly comparisons and care-of recovery.
        {QStringLiteral("crMonthlyComparisonReport"), &crMonthlyComparisonReport},
        {QStringLiteral("crMonthlyProfitAndLossReport"), &crMonthlyProfitAndLossReport},
        {QStringLiteral("crAllPartiesCareOfRecoveryReport"), &crAllPartiesCareOfRecoveryReport},
        {QStringLiteral("crSingleCareOfRecoveryReport"), &crSingleCareOfRecoveryReport},
    };
    return table;
}

} // namespace

std::unique_ptr<Report> createReport(const QString& name)
{
    // The comparison is case-sensitive QString equality, so "crchartofaccount" matches nothing and
    // the call returns nullptr.
    for (const auto& d : definitions())
        if (d.first == name)
            return d.second();
    // An empty or unknown name reaches this line, so callers must check for nullptr before they
    // use the report.
    return nullptr;
}

QStringList reportDefinitionNames()
{
    QStringList out;
    // Names come out in table order, which is the order the entries are written above.
    for (const auto& d : definitions())
        out << d.first;
    return out;
}
