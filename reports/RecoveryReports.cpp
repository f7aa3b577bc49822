/*
 * Builds the launches of the two care-of recovery reports. A shared helper creates the named
 * definition, names its data source, writes the period into SDate and EDate, and sets the two
 * period texts from the dates as Dates::show renders them. Each public builder then adds its
 * caption, and the single one also adds the care-of name.
 */
#include "reports/RecoveryReports.h"

#include "core/data/Dates.h"
#include "reports/LedgerReportTexts.h"
#include "reports/ReportDefinitions.h"

namespace T = LedgerReportTexts;

namespace {

// createReport gives nullptr for a name with no definition, and l.report then carries that null to
// the caller as it is.
ReportLaunch recoveryLaunch(const QString& definition, const QString& source, const QDate& from, const QDate& to)
{
    ReportLaunch l;
    l.report = createReport(definition);
    l.source = source;
    l.params.SDate = from;
    l.params.EDate = to;
    // The texts hold the displayed form of each date, while the parameters hold the QDate values
    // themselves.
    l.texts = {{T::DateFrom, Dates::show(from)}, {T::DateTo, Dates::show(to)}};
    return l;
}

} // namespace

ReportLaunch AllCareOfRecoveryLaunch(const QDate& from, const QDate& to)
{
    ReportLaunch l = recoveryLaunch(QStringLiteral("crAllPartiesCareOfRecoveryReport"),
                                    QStringLiteral("AllPartiesRecoveryReport"), from, to);
    l.caption = RecoveryReportText::AllCaption;
    return l;
}

ReportLaunch SingleCareOfRecoveryLaunch(const QString& careOf, const QDate& from, const QDate& to)
{
    ReportLaunch l = recoveryLaunch(QStringLiteral("crSingleCareOfRecoveryReport"),
                                    QStringLiteral("SingleCareOfRecoveryReport"), from, to);
    l.caption = RecoveryReportText::SingleCaption;
    l.params.PartyName = careOf;
    l.params.CareOf = careOf;
    return l;
}
