#pragma once
// The sub-report LinkLedgerOfAccountLink: the ledger summary of the
// accounts a report lists (data source LedgerLink), by class, with each
// account's postings, last date, debits, credits and balance to date. One
// layout for every definition that holds it (the chart of accounts by
// code, the trial balances, the care-of recovery reports); a host places
// it in a section of its own, linked by PartyCode. Unbound, it prints
// nothing.

#include "core/report/Report.h"

#include <memory>

// The sub-report, `width` points wide; with logoHandler its report header
// LinkLedgerOfAccountLink_ReportHeaderSection2 loads the logo each time it
// is formatted.
std::unique_ptr<Report> LinkLedgerOfAccountLink(double width, bool logoHandler);
