/*
 * Opens one voucher or a party's cash receipt in a new viewer by handing the prepared launch to
 * ShowReport.
 */
#include "vouchers/VoucherPrints.h"

#include "core/viewer/ShowReport.h"
#include "vouchers/CashReceipt.h"
#include "vouchers/VoucherReports.h"

frmViewReport* PrintSingleVoucher(const VoucherKey& v)
{
    return ShowReport(SingleVoucherLaunch(v));
}

frmViewReport* PrintCashReceipt(const QString& partyCode, const VoucherKey& v)
{
    return ShowReport(CashReceiptLaunch(partyCode, v));
}
