#include "stock/StockPrints.h"

#include "core/report/ReportLaunch.h"
#include "stock/StockReports.h"

void PrintItemCoding()
{
    ShowReport(ItemCodingLaunch());
}
