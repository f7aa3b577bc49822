/*
 * Builds the report launches for the ledger-of-account window and answers its two look-ups:
 * whether an account code exists, and which search descriptions the postings carry. Each launch
 * fills one ReportLaunch with a report design, a data source, the parameter row, the texts printed
 * on the report and how the rows are read. The by-voucher launch picks its design and source from
 * the voucher type.
 */
#include "accounts/LedgerReports.h"

#include "core/data/Dates.h"
#include "reports/LedgerReportTexts.h"
#include "reports/ReportDefinitions.h"

namespace T = LedgerReportTexts;

bool PartyCodeExists(const QString& code, DbConnection& db)
{
    // An empty result gives an invalid QVariant, so an unknown code yields false; the code is
    // bound and matched exactly.
    return db.scalar(QStringLiteral("SELECT PartyCode FROM tblPartyInfo WHERE PartyCode = ?"), {code}).isValid();
}

QStringList PostedSearchDescs(DbConnection& db)
{
    QStringList out;
    // DISTINCT with ORDER BY lists each description once, sorted, and the WHERE drops NULL and
    // empty ones before they reach the list.
    for (const QSqlRecord& r : db.rows(QStringLiteral(
             "SELECT DISTINCT SearchDesc AS SD FROM tblPartyBalance "
             "WHERE SearchDesc IS NOT NULL AND SearchDesc <> '' ORDER BY SearchDesc")))
        out << r.value(0).toString();
    return out;
}

ReportLaunch LedgerOfAccountLaunch(const QString& code, const QString& name, const QDate& from, const QDate& to)
{
    ReportLaunch l;
    l.caption = LedgerText::LedgerCaption;
    l.report = createReport(QStringLiteral("crLedgerOfAccount"));
    l.source = QStringLiteral("Ledger");
    l.params.SDate = from;
    l.params.EDate = to;
    l.params.PartyCode = code;
    l.params.PartyName = name;
    SubreportSource lines{QStringLiteral("LinkSingleVoucher"), QStringLiteral("SingleVoucher")};
    lines.linkedRowsOnly = true;
    l.subreports = {lines};
    // Read in turn: the view gives the lines by date, so a month comes in
    // parts too.
    l.streamed = true;
    l.streamSortedWithinGroups = true;
    l.texts = {{T::PartyName, name}, {T::PartyCode, code}, {T::DateFrom, Dates::show(from)},
               {T::DateTo, Dates::show(to)}};
    return l;
}

ReportLaunch LedgerOfAccountByVoucherLaunch(const QString& code, const QString& name, const QDate& from,
                                            const QDate& to, const QString& voucherType,
                                            const QString& description)
{
    // Only exactly "JV" picks the journal design and source; "jv" or " JV" take the other path.
    const bool journal = voucherType == QLatin1String("JV");
    ReportLaunch l;
    l.caption = LedgerText::ByVoucherCaption;
    l.report = createReport(journal ? QStringLiteral("crLedgerOfAccountByVoucherJV")
                                    : QStringLiteral("crLedgerOfAccountByVoucher"));
    l.source = journal ? QStringLiteral("LedgerOfAccountByVoucherJV") : QStringLiteral("LedgerOfAccountByVoucher");
    l.params.SDate = from;
    l.params.EDate = to;
    l.params.PartyCode = code;
    l.params.PartyName = name;
    l.params.VoucherType = voucherType;
    // PartyCode1 gets the same fixed pattern for every voucher type.
    l.params.PartyCode1 = LedgerText::TicketPattern;
    l.texts = {{T::DateFrom, Dates::show(from)}, {T::DateTo, Dates::show(to)},
               {T::Title, QStringLiteral("LEDGER OF ACCOUNT (") + voucherType + u')'},
               {T::PartyCode, code}, {T::PartyName, name}};
    // The journal launch gets no selection, so `description` has no effect when the type is "JV".
    if (!journal)
        l.selection = ReportFilter::endsWith(QStringLiteral("SearchDesc"), description);
    // Read in turn, in the report's order: by date from the account index,
    // each day's postings as they were entered.
    l.streamed = true;
    l.streamOrder = {QStringLiteral("VDate"), QStringLiteral("SrNo")};
    return l;
}
