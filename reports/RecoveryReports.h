#pragma once
// The care-of recovery reports of a period: what the accounts in the care
// of every care-of person (or of one) brought forward, were charged,
// paid (the recovery) and closed at. Their sources read the period and
// the person from the parameter row; every value reaches SQL bound.

#include "core/report/ReportLaunch.h"

#include <QDate>
#include <QString>

namespace RecoveryReportText {
inline const QString AllCaption = QStringLiteral("ALL CARE OF RECOVERY REPORT");
inline const QString SingleCaption = QStringLiteral("SINGLE CARE OF RECOVERY REPORT");
} // namespace RecoveryReportText

// ALL CARE OF: SDate and EDate written, the period's texts set.
ReportLaunch AllCareOfRecoveryLaunch(const QDate& from, const QDate& to);

// SINGLE CARE OF: the period and the care-of name, written verbatim into
// both PartyName and CareOf (a name on no account gives an empty report).
ReportLaunch SingleCareOfRecoveryLaunch(const QString& careOf, const QDate& from, const QDate& to);
