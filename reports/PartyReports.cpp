/*
 * Builds the ReportLaunch values for the credit and debit lists, the party positions and the
 * all-accounts ledger. The anonymous helpers fill the three shapes the lists share: an up-to-date
 * trial balance carrying a record selection, a care-of report with only its title, and a period
 * report with date texts. The two *ListLaunch functions pick a shape by their enum and take
 * filters from the matching *ListSelection function. The position and ledger launches fill their
 * launch directly and pass the code range through PartyCode and PartyCode1.
 */
#include "reports/PartyReports.h"

#include "core/data/Dates.h"
#include "reports/LedgerReportTexts.h"
#include "reports/ReportDefinitions.h"

namespace T = LedgerReportTexts;
namespace PartyText = PartyReportText;

namespace {

// Column names that the record selections compare against; the filters below must use the same
// spelling as the trial balance source.
const QString Code = QStringLiteral("PartyCode");
const QString Balance = QStringLiteral("PartyBalance");

ReportFilter parties()
{
    // Covers both the airline/agent range and the customer range, so the two "all" lists take
    // every party code from 14-00-000 to 19-99-999.
    return ReportFilter::between(Code, QStringLiteral("14-00-000"), QStringLiteral("19-99-999"));
}

// An up-to-date list: the up-to-date trial balance under the list's title.
ReportLaunch upToDate(const QString& caption, const ReportFilter& selection)
{
    ReportLaunch l;
    l.caption = caption;
    l.report = createReport(QStringLiteral("crTrialBalanceUptoDate"));
    l.source = QStringLiteral("TrialBalanceUptoDate");
    l.texts = {{T::Title, caption}};
    l.selection = selection;
    return l;
}

// Care-of lists set only the caption, definition, source and title; they have no selection and
// write nothing into the parameter row.
ReportLaunch careOf(const QString& definition, const QString& source, const QString& caption)
{
    ReportLaunch l;
    l.caption = caption;
    l.report = createReport(definition);
    l.source = source;
    l.texts = {{T::Title, caption}};
    return l;
}

// Dates go to SDate/EDate, but the printed range uses fromText/toText as typed rather than a
// formatting of the QDates.
ReportLaunch twoDates(const QString& definition, const QString& source, const QString& caption, const QDate& from,
                      const QDate& to, const QString& fromText, const QString& toText)
{
    ReportLaunch l;
    l.caption = caption;
    l.report = createReport(definition);
    l.source = source;
    l.params.SDate = from;
    l.params.EDate = to;
    l.texts = {{T::DateFrom, fromText}, {T::DateTo, toText}};
    return l;
}

} // namespace

ReportFilter CreditListSelection(CreditListReport which)
{
    switch (which) {
    case CreditListReport::PayableAirlines:
        return ReportFilter::between(Code, QStringLiteral("14-00-000"), QStringLiteral("14-99-999"));
    case CreditListReport::AllPayable:
        // Nil is kept on both sides: a party with balance 0 matches here (0 <= 0) and in
        // AllReceivable (0 >= 0), so it prints on both lists.
        return parties() && ReportFilter::lessOrEqual(Balance, Money());
    default:
        // The care-of and two-dates reports get an empty filter, which selects nothing.
        return {};
    }
}

ReportFilter DebitListSelection(DebitListReport which)
{
    switch (which) {
    case DebitListReport::ReceivableCustomers:
        return ReportFilter::between(Code, QStringLiteral("17-00-000"), QStringLiteral("18-99-999"));
    case DebitListReport::AllReceivable:
        return parties() && ReportFilter::greaterOrEqual(Balance, Money());
    default:
        return {};
    }
}

ReportLaunch CreditListLaunch(CreditListReport which, const QDate& from, const QDate& to, const QString& fromText,
                              const QString& toText)
{
    switch (which) {
    case CreditListReport::PayableAirlines:
        return upToDate(PartyText::PayableAirlinesCaption, CreditListSelection(which));
    case CreditListReport::AllPayable:
        return upToDate(PartyText::AllPayableCaption, CreditListSelection(which));
    case CreditListReport::AllPayableCareOf:
        return careOf(QStringLiteral("crPayableUptoDate"), QStringLiteral("PayableUptoDate"), PartyText::AllPayableCaption);
    case CreditListReport::TwoDates:
        // TwoDates leaves the switch so the period launch below is built; any value outside the
        // listed cases also ends there.
        break;
    }
    // With the header's defaults the dates are null QDates and the texts are empty.
    return twoDates(QStringLiteral("crCreditList"), QStringLiteral("CreditList"), PartyText::CreditListCaption, from, to,
                    fromText, toText);
}

ReportLaunch DebitListLaunch(DebitListReport which, const QDate& from, const QDate& to, const QString& fromText,
                             const QString& toText)
{
    switch (which) {
    case DebitListReport::ReceivableCustomers:
        return upToDate(PartyText::ReceivableCustomersCaption, DebitListSelection(which));
    case DebitListReport::AllReceivable:
        return upToDate(PartyText::AllReceivableCaption, DebitListSelection(which));
    case DebitListReport::AllReceivableCareOf:
        return careOf(QStringLiteral("crReceivableUptoDate"), QStringLiteral("ReceivableUptoDate"),
                      PartyText::AllReceivableCaption);
    case DebitListReport::TwoDates:
        break;
    }
    return twoDates(QStringLiteral("crDebitList"), QStringLiteral("DebitList"), PartyText::DebitListCaption, from, to,
                    fromText, toText);
}

ReportLaunch PartyPositionLaunch(PartyPositionOrder order, const QString& codeFrom, const QString& codeTo,
                                 const QDate& from, const QDate& to, const QString& fromText, const QString& toText)
{
    ReportLaunch l;
    // Any order other than ByCode takes the by-name caption and definition.
    const bool byCode = order == PartyPositionOrder::ByCode;
    l.caption = byCode ? PartyText::PartyPositionByCodeCaption : PartyText::PartyPositionByNameCaption;
    l.report = createReport(byCode ? QStringLiteral("crPartyPosition") : QStringLiteral("crPartyPositionByName"));
    l.source = QStringLiteral("PartyPosition");
    l.params.SDate = from;
    l.params.EDate = to;
    l.params.PartyCode = codeFrom;
    l.params.PartyCode1 = codeTo;
    // Only the code-order report gets the date texts; the by-name launch leaves texts unset.
    if (byCode)
        l.texts = {{T::DateFrom, fromText}, {T::DateTo, toText}};
    return l;
}

ReportLaunch PartyPositionSingleDateLaunch(PartyPositionOrder order, const QString& codeFrom, const QString& codeTo,
                                           const QDate& upto)
{
    ReportLaunch l;
    const bool byCode = order == PartyPositionOrder::ByCode;
    // The by-code single-date report uses the account-wise caption, not the by-code one used by
    // the two-date launch.
    l.caption = byCode ? PartyText::PartyPositionAccountWiseCaption : PartyText::PartyPositionByNameCaption;
    l.report = createReport(byCode ? QStringLiteral("crPartyPositionSingleDate")
                                   : QStringLiteral("crPartyPositionSingleDateByName"));
    l.source = QStringLiteral("PartyPositionSingleDate");
    // Only EDate is written; SDate keeps whatever ReportLaunch holds by default.
    l.params.EDate = upto;
    l.params.PartyCode = codeFrom;
    l.params.PartyCode1 = codeTo;
    return l;
}

ReportLaunch LedgerOfAccountAllLaunch(const QString& codeFrom, const QString& codeTo, const QDate& from,
                                      const QDate& to)
{
    ReportLaunch l;
    l.caption = PartyText::AllAccountsLedgerCaption;
    l.report = createReport(QStringLiteral("crLedgerOfAccountAll"));
    l.source = QStringLiteral("LedgerAllParty");
    l.params.SDate = from;
    l.params.EDate = to;
    l.params.PartyCode = codeFrom;
    l.params.PartyCode1 = codeTo;
    // Unlike the other launches, the printed dates are formatted from the QDates through
    // Dates::show rather than taken from the date boxes' typed text.
    l.texts = {{T::DateFrom, Dates::show(from)}, {T::DateTo, Dates::show(to)}};
    // Read in turn: the view gives each account's rows by date, so a busy
    // account comes in parts too.
    l.streamed = true;
    l.streamSortedWithinGroups = true;
    return l;
}
