/*
 * Opens the item coding report in the viewer straight away.
 */
#include "stock/StockPrints.h"

#include "core/viewer/ShowReport.h"
#include "stock/StockReports.h"

void PrintItemCoding()
{
    ShowReport(ItemCodingLaunch());
}
