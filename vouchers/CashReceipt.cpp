/*
 * Builds the cash-receipt report for one party's voucher. ReceiptVouchers lists that party's
 * vouchers of one type within a date range, and ReceiptTitle maps a voucher type to its printed
 * heading. CashReceiptLaunch assembles the report launch from the company header texts, that
 * heading and a filter on party, type, number and date built by CashReceiptSelection.
 */
#include "vouchers/CashReceipt.h"

#include "core/data/Dates.h"
#include "core/data/Settings.h"
#include "reports/ReceiptReportTexts.h"
#include "reports/ReportDefinitions.h"

QStringList ReceiptVoucherTypes()
{
    return {VoucherTypes::CashReceived, VoucherTypes::CashPaid, VoucherTypes::Journal};
}

// Any type outside the three in ReceiptVoucherTypes yields nullopt, so no title text is set for
// it.
std::optional<QString> ReceiptTitle(const QString& voucherType)
{
    if (voucherType == VoucherTypes::CashReceived)
        return QStringLiteral("CASH RECEIVED RECEIPT");
    if (voucherType == VoucherTypes::CashPaid)
        return QStringLiteral("CASH PAID RECEIPT");
    if (voucherType == VoucherTypes::Journal)
        return QStringLiteral("CASH RECEIPT");
    return std::nullopt;
}

Rows ReceiptVouchers(const QString& partyCode, const QDate& from, const QDate& to, const QString& voucherType,
                     DbConnection& db)
{
    // Both date bounds are inclusive. DISTINCT collapses repeated balance rows of the same voucher
    // number and date into one row.
    return db.rows(QStringLiteral("SELECT DISTINCT VoucherNo, VDate FROM tblPartyBalance "
                                  "WHERE PartyCode = ? AND VDate >= ? AND VDate <= ? AND VoucherType = ? "
                                  "ORDER BY VoucherNo, VDate"),
                   {partyCode, Dates::toDb(from), Dates::toDb(to), voucherType});
}

ReportFilter CashReceiptSelection(const QString& partyCode, const VoucherKey& v)
{
    return ReportFilter::equal(QStringLiteral("PartyCode"), partyCode)
        && ReportFilter::equal(QStringLiteral("VoucherType"), v.type)
        && ReportFilter::equal(QStringLiteral("VoucherNo"), v.number)
        && ReportFilter::equal(QStringLiteral("VDate"), v.date);
}

ReportLaunch CashReceiptLaunch(const QString& partyCode, const VoucherKey& v)
{
    namespace T = ReceiptReportTexts;
    ReportLaunch l;
    l.caption = CashReceiptText::ViewerCaption;
    l.report = createReport(QStringLiteral("crCashReceipt"));
    l.source = QStringLiteral("SingleVoucher");
    // The receipt's own four company lines.
    const Settings::ReportHeader h = Settings::reportHeader();
    l.texts = {{T::HeaderName, h.name}, {T::HeaderAddress, h.address}, {T::HeaderPhone, h.phone},
               {T::HeaderEmail, h.email}};
    // For a type with no title, Title and Title2 are left unset. Otherwise both carry the same
    // heading.
    if (const std::optional<QString> title = ReceiptTitle(v.type))
        l.texts.append({{T::Title, *title}, {T::Title2, *title}});
    l.selection = CashReceiptSelection(partyCode, v);
    l.preselect = true;
    return l;
}
