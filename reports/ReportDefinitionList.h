#pragma once
// The builders of the report definitions, one per definition, named as the
// definition. Each file of definitions implements its own; the table in
// ReportDefinitions.cpp lists them all.

#include "core/Report.h"

#include <memory>

// Chart of accounts (ChartOfAccountDefinitions.cpp).
std::unique_ptr<Report> crChartOfAccount();
std::unique_ptr<Report> crChartOfAccountByName();
