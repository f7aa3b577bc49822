/*
 * Opens the cash and bank balances report from its launch in a viewer.
 */
#include "reports/FinancialPrints.h"

#include "core/viewer/ShowReport.h"
#include "reports/FinancialReports.h"

frmViewReport* PrintCashAndBankUptoDate()
{
    return ShowReport(CashAndBankUptoDateLaunch());
}
