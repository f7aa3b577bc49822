#pragma once
// VIEW PROCESS ALERT and VIEW COMPLETE ALERT print at once, without a
// window of their own.

#include <QString>

class frmViewReport;

// The alerts of one status ("PROCESS" or "COMPLETE") in a new viewer each
// time; nullptr after a message when the report could not be read.
frmViewReport* PrintAlerts(const QString& status);
