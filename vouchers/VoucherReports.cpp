/*
 * Prepares the voucher report launches. Each function fills a ReportLaunch with a report
 * definition, data source name, period parameter row, heading texts and a typed record selection.
 * The three listings share the anonymous listing helper, which streams lines by VDate, VoucherType
 * and VoucherNo; record tracking also streams in runs of EntryDate. The selection functions build
 * ReportFilter values with && and ||, so they can be used apart from the launches.
 */
#include "vouchers/VoucherReports.h"

#include "core/data/Dates.h"
#include "reports/LedgerReportTexts.h"
#include "reports/ReportDefinitions.h"

namespace T = LedgerReportTexts;

namespace {

// Only SDate and EDate are set; every other ReportParams field keeps its default.
ReportParams period(const QDate& from, const QDate& to)
{
    ReportParams p;
    p.SDate = from;
    p.EDate = to;
    return p;
}

// Both dates go through Dates::show, so the printed period reads the same as the parameter row's
// dates.
QList<QPair<QString, QString>> periodTexts(const QDate& from, const QDate& to)
{
    return {{T::DateFrom, Dates::show(from)}, {T::DateTo, Dates::show(to)}};
}

// The listings read their lines in turn, by day, voucher type and number,
// so a day too comes in parts: those by voucher date as the date index of
// the vouchers gives them, record tracking (by entry date) merged from the
// entry date index's days, each in that order.
ReportLaunch listing(const QString& caption, const QString& title, const QDate& from, const QDate& to,
                     ReportFilter selection, bool byVoucherDate = true)
{
    ReportLaunch l;
    l.caption = caption;
    l.report = createReport(QStringLiteral("crVoucherListing"));
    l.source = QStringLiteral("VoucherListing");
    l.params = period(from, to);
    l.texts = periodTexts(from, to);
    l.texts.append({T::Title, title});
    l.selection = std::move(selection);
    l.preselect = true;
    l.streamed = true;
    l.streamOrder = {QStringLiteral("VDate"), QStringLiteral("VoucherType"), QStringLiteral("VoucherNo")};
    l.streamByInnerGroups = true;
    // Record tracking selects by EntryDate, so its runs follow entry dates; the other listings
    // keep the default.
    if (!byVoucherDate)
        l.streamRunsOf = QStringLiteral("EntryDate");
    return l;
}

} // namespace

QStringList PostedVoucherTypes(DbConnection& db)
{
    QStringList out;
    // An empty posting table gives an empty list. Column 0 is read by index, so the VT alias is
    // not relied on.
    for (const QSqlRecord& r : db.rows(QStringLiteral(
             "SELECT DISTINCT VoucherType AS VT FROM tblPartyBalance ORDER BY VoucherType")))
        out << r.value(0).toString();
    return out;
}

ReportFilter SingleVoucherSelection(const VoucherKey& v)
{
    // All three key parts must match, so the same type and number on another day is another
    // voucher.
    return ReportFilter::equal(QStringLiteral("VoucherType"), v.type)
        && ReportFilter::equal(QStringLiteral("VoucherNo"), v.number)
        && ReportFilter::equal(QStringLiteral("VDate"), v.date);
}

ReportLaunch SingleVoucherLaunch(const VoucherKey& v)
{
    ReportLaunch l;
    l.caption = VoucherReportText::SingleVoucherCaption;
    l.report = createReport(QStringLiteral("crSingleVoucher"));
    l.source = QStringLiteral("SingleVoucher");
    l.selection = SingleVoucherSelection(v);
    l.preselect = true;
    return l;
}

ReportLaunch CashBookLaunch(const QDate& from, const QDate& to)
{
    ReportLaunch l;
    l.caption = VoucherReportText::CashBookCaption;
    l.report = createReport(QStringLiteral("crCashBook"));
    l.source = QStringLiteral("CashVoucher");
    l.params = period(from, to);
    // Read in turn: the view gives the brought-forward row, then the rest by date.
    l.streamed = true;
    l.texts = periodTexts(from, to);
    return l;
}

ReportFilter VoucherListingSelection(const QDate& from, const QDate& to, const QString& typeOrAll)
{
    ReportFilter f = ReportFilter::dateRange(QStringLiteral("VDate"), from, to);
    // The comparison is exact and case-sensitive, so "all" in lower case is filtered as a voucher
    // type.
    if (typeOrAll != VoucherReportText::AllTypes)
        f = f && ReportFilter::equal(QStringLiteral("VoucherType"), typeOrAll);
    return f;
}

ReportLaunch VoucherListingLaunch(const QDate& from, const QDate& to, const QString& typeOrAll)
{
    // Example: "JV" gives the title VOUCHER LISTING (JV), and "ALL" gives VOUCHER LISTING (ALL).
    return listing(VoucherReportText::VoucherListingCaption,
                   QStringLiteral("VOUCHER LISTING (%1)").arg(typeOrAll), from, to,
                   VoucherListingSelection(from, to, typeOrAll));
}

ReportFilter DailyTransactionSelection(const QDate& from, const QDate& to)
{
    const QString code = QStringLiteral("PartyCode");
    // A line is kept only when its date is in the period and its party code falls in either range;
    // codes from 20-00-000 to 20-99-999 fall in neither.
    return ReportFilter::dateRange(QStringLiteral("VDate"), from, to)
        && (ReportFilter::between(code, QStringLiteral("14-00-000"), QStringLiteral("19-99-999"))
            || ReportFilter::between(code, QStringLiteral("21-00-000"), QStringLiteral("99-99-999")));
}

ReportLaunch DailyTransactionListLaunch(const QDate& from, const QDate& to)
{
    // Caption and title are the same text here, unlike the voucher listing.
    return listing(VoucherReportText::DailyTransactionCaption, VoucherReportText::DailyTransactionCaption, from, to,
                   DailyTransactionSelection(from, to));
}

ReportFilter RecordTrackingSelection(const QDate& from, const QDate& to)
{
    // Only EntryDate is filtered, so a voucher dated long before the period but entered in it is
    // listed.
    return ReportFilter::dateRange(QStringLiteral("EntryDate"), from, to);
}

ReportLaunch RecordTrackingLaunch(const QDate& from, const QDate& to)
{
    // false makes the listing stream runs of EntryDate, matching this selection.
    return listing(VoucherReportText::RecordTrackingCaption, VoucherReportText::RecordTrackingCaption, from, to,
                   RecordTrackingSelection(from, to), false);
}

ReportLaunch VoucherCrashReportLaunch(const QDate& from, const QDate& to)
{
    ReportLaunch l;
    l.caption = VoucherReportText::CrashReportCaption;
    l.report = createReport(QStringLiteral("crVoucherCrashReport"));
    // No record selection or texts are set, so which vouchers appear rests on this data source and
    // the period in the parameter row.
    l.source = QStringLiteral("VoucherListingNotEqual");
    l.params = period(from, to);
    // Read in turn: the view gives the lines by date.
    l.streamed = true;
    return l;
}
