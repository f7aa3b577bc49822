/*
 * Turns voucher codes, voucher numbers and dates into the upper-case titles that the ledger
 * reports print, and adds the page-header band that names the account and the period. The title
 * helpers keep no state. addAccountAndPeriod appends a section to the given report and returns it,
 * so the caller can place more in the same band.
 */
#include "reports/VoucherReportParts.h"

#include "reports/LedgerReportTexts.h"
#include "reports/ReportStyle.h"

namespace VoucherReportParts {

QString voucherTypeTitle(const QString& type)
{
    // Matching uses the upper-cased code, so "cp" gives the cash paid title. A code with no title
    // comes back exactly as passed, with its case unchanged.
    const QString t = type.toUpper();
    if (t == QLatin1String("JV"))
        return QStringLiteral("JOURNAL VOUCHER");
    if (t == QLatin1String("CP"))
        return QStringLiteral("CASH PAID VOUCHER");
    if (t == QLatin1String("CR"))
        return QStringLiteral("CASH RECEIVED VOUCHER");
    if (t == QLatin1String("BP"))
        return QStringLiteral("BANK PAID VOUCHER");
    if (t == QLatin1String("BR"))
        return QStringLiteral("BANK RECEIVED VOUCHER");
    if (t == QLatin1String("IV"))
        return QStringLiteral("INVOICE VOUCHER");
    if (t == QLatin1String("OS"))
        return QStringLiteral("OTHER SERVICES");
    if (t == QLatin1String("SI"))
        return QStringLiteral("STOCK ISSUE");
    return type;
}

QString voucherText(const QString& type, qint64 number)
{
    if (number == 0)
        return QStringLiteral("OPENING");
    return type + u'-' + QString::number(number);
}

QString monthTitle(const QDate& d)
{
    static const char* const names[] = {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE",
                                        "JULY", "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
    // An invalid date reports month 0, so returning here keeps names from being read at index -1.
    if (!d.isValid())
        return {};
    return QStringLiteral("%1 %2").arg(QLatin1String(names[d.month() - 1])).arg(d.year());
}

QString dayTitle(const QDate& d)
{
    static const char* const names[] = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"};
    // Qt numbers weekdays from 1 for Monday to 7 for Sunday, which matches this table after the
    // -1. An invalid date would give 0, so it returns first.
    if (!d.isValid())
        return {};
    return Dates::show(d) + QStringLiteral("  ") + QLatin1String(names[d.dayOfWeek() - 1]);
}

ReportSection& addAccountAndPeriod(Report& r, bool withAccount)
{
    using namespace ReportStyle;
    namespace T = LedgerReportTexts;
    const double w = r.bodyWidth();
    // The height is 30 with the account row and 17 without. The account row sits at y 1 and moves
    // y on by 13, so the period row spans 14 to 26 inside 30, or 1 to 13 inside 17.
    ReportSection& s = r.addSection(ReportArea::PageHeader, withAccount ? 30 : 17);
    double y = 1;
    if (withAccount) {
        s.label(QStringLiteral("ACCOUNT:"), QRectF(0, y, 52, 12)).font(8, true).color(Ink);
        s.text(T::PartyCode, QString(), QRectF(54, y, 56, 12)).font(9, true);
        s.text(T::PartyName, QString(), QRectF(112, y, w - 112, 12)).font(9, true);
        y += 13;
    }
    s.label(QStringLiteral("PERIOD:"), QRectF(0, y, 52, 12)).font(8, true).color(Ink);
    s.text(T::DateFrom, QString(), QRectF(54, y, 50, 12)).size(8.5);
    s.label(QStringLiteral("TO"), QRectF(104, y, 18, 12)).center().size(8).color(Muted);
    s.text(T::DateTo, QString(), QRectF(122, y, 50, 12)).size(8.5);
    return s;
}

} // namespace VoucherReportParts
