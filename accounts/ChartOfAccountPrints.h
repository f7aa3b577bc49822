#pragma once
// The chart-of-accounts listings of the CHART OF ACCOUNT menu: each opens a
// new report viewer at once, without a dialog or parameters.

class frmViewReport;

// ACCOUNT WISE (and the lblAccount label): the chart by code, with the
// ledger summary of the accounts. Returns the viewer, or nullptr when the
// report could not be read (the user has been told).
frmViewReport* PrintChartOfAccountAccountWise();

// NAME WISE: the chart by account name.
frmViewReport* PrintChartOfAccountNameWise();
