#pragma once
// The voucher printouts a window opens at once in a new viewer.

#include "vouchers/Postings.h"

#include <QString>

class frmViewReport;

// One voucher; nullptr after a message when the report could not be read.
// A key that matches no posting prints an empty voucher.
frmViewReport* PrintSingleVoucher(const VoucherKey& voucher);

// The party's cash receipt of the voucher; nullptr after a message when it
// could not be read.
frmViewReport* PrintCashReceipt(const QString& partyCode, const VoucherKey& voucher);
