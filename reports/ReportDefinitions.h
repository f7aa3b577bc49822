#pragma once
// The report definitions, created by name: each call gives a new instance
// that belongs to its launch alone (core/report/ReportLaunch.h).
//
//   std::unique_ptr<Report> r = createReport("crChartOfAccount");

#include "core/report/Report.h"

#include <QString>
#include <QStringList>
#include <memory>

// A new instance of the named definition; nullptr when there is none.
std::unique_ptr<Report> createReport(const QString& name);

// The names of every definition.
QStringList reportDefinitionNames();
