#pragma once
// The financial reports a menu item opens at once, without a window of
// their own.

class frmViewReport;

// CASH AND BANKS > UPTO DATE: the cash and bank balances in a new viewer;
// nullptr after a message when the report could not be read.
frmViewReport* PrintCashAndBankUptoDate();
