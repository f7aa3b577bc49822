#include "reports/FinancialPrints.h"

#include "core/report/ReportLaunch.h"
#include "reports/FinancialReports.h"

frmViewReport* PrintCashAndBankUptoDate()
{
    return ShowReport(CashAndBankUptoDateLaunch());
}
