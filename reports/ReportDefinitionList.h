#pragma once
// The builders of the report definitions, one per definition, named as the
// definition. Each file of definitions implements its own; the table in
// ReportDefinitions.cpp lists them all.

#include "core/report/Report.h"

#include <memory>

// Chart of accounts (ChartOfAccountDefinitions.cpp).
std::unique_ptr<Report> crChartOfAccount();
std::unique_ptr<Report> crChartOfAccountByName();

// Ledger of an account (LedgerDefinitions.cpp).
std::unique_ptr<Report> crLedgerOfAccount();
std::unique_ptr<Report> crLedgerOfAccountByVoucher();
std::unique_ptr<Report> crLedgerOfAccountByVoucherJV();

// Voucher printing and listings (VoucherDefinitions.cpp).
std::unique_ptr<Report> crSingleVoucher();
std::unique_ptr<Report> crCashBook();
std::unique_ptr<Report> crVoucherListing();
std::unique_ptr<Report> crVoucherCrashReport();

// Trial balances, balance sheet, cash and banks, the ledger summary
// (TrialBalanceDefinitions.cpp).
std::unique_ptr<Report> crTrialBalance();
std::unique_ptr<Report> crTrialBalanceUptoDate();
std::unique_ptr<Report> crTrialBalanceWithoutContact();
std::unique_ptr<Report> crCashAndBankUptoDate();
std::unique_ptr<Report> crLedgerOfAccountLink();

// Profit and loss (ProfitAndLossDefinitions.cpp).
std::unique_ptr<Report> crProfitAndLoss();
std::unique_ptr<Report> crProfitAndLossPartyWise();

// Journal vouchers (JournalVoucherDefinition.cpp).
std::unique_ptr<Report> crJournalVoucher();

// The spare-parts store (StockDefinitions.cpp).
std::unique_ptr<Report> crItemCoding();
std::unique_ptr<Report> crStockPurchase();
std::unique_ptr<Report> crStockIssue();
std::unique_ptr<Report> crStockSummary();
std::unique_ptr<Report> crLedgerOfStock();

// The cash receipt (ReceiptDefinitions.cpp).
std::unique_ptr<Report> crCashReceipt();
// Service invoices and register, hotel, vehicle and alert reports
// (ServiceDefinitions.cpp).
std::unique_ptr<Report> crOtherServicesInvoice();
std::unique_ptr<Report> crOtherServicesRegister();
std::unique_ptr<Report> crHotelReport();
std::unique_ptr<Report> crVehicleReport();
std::unique_ptr<Report> crAlertReport();

// Payable and receivable lists, credit and debit lists, party positions,
// the ledger of all accounts (PartyDefinitions.cpp).
std::unique_ptr<Report> crPayableUptoDate();
std::unique_ptr<Report> crReceivableUptoDate();
std::unique_ptr<Report> crCreditList();
std::unique_ptr<Report> crDebitList();
std::unique_ptr<Report> crPartyPosition();
std::unique_ptr<Report> crPartyPositionByName();
std::unique_ptr<Report> crPartyPositionSingleDate();
std::unique_ptr<Report> crPartyPositionSingleDateByName();
std::unique_ptr<Report> crLedgerOfAccountAll();
// Monthly comparisons (ComparisonDefinitions.cpp).
std::unique_ptr<Report> crMonthlyComparisonReport();
std::unique_ptr<Report> crMonthlyProfitAndLossReport();

// Care-of recovery (RecoveryDefinitions.cpp).
std::unique_ptr<Report> crAllPartiesCareOfRecoveryReport();
std::unique_ptr<Report> crSingleCareOfRecoveryReport();
