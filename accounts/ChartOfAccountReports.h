#pragma once
// The chart-of-accounts listings of the CHART OF ACCOUNT menu, shown at once
// without a dialog or parameters (accounts/ChartOfAccountPrints.h).

#include "core/report/ReportLaunch.h"

// ACCOUNT WISE (and the lblAccount label): the chart by code, with the
// ledger summary of the accounts.
ReportLaunch ChartOfAccountAccountWiseLaunch();

// NAME WISE: the chart by account name.
ReportLaunch ChartOfAccountNameWiseLaunch();
