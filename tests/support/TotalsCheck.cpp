/*
 * Builds two maps of sums per account, one read from the stored monthly and daily totals tables
 * and one added up from each posting row. Month and day entries share one sorted map, under keys
 * that keep them apart, so a test can compare the two maps with == and print both with describe
 * when they differ.
 */
#include "support/TotalsCheck.h"

#include "core/data/Dates.h"
#include "core/data/DbConnection.h"

#include <QSqlRecord>
#include <QStringList>

namespace TotalsCheck {

QString keyOf(const QString& code, const QDate& date)
{
    // Upper-casing makes codes that differ only in case share a key; every posting of one account
    // in one month meets the same key, the code followed by "/" and the year and month.
    return code.toUpper() + u'/' + date.toString(QStringLiteral("yyyy-MM"));
}

QString dayKeyOf(const QString& code, const QDate& date)
{
    // A day key always has more characters than the month key of the same code, so the two kinds
    // never collide in one map.
    return code.toUpper() + u'/' + date.toString(QStringLiteral("yyyy-MM-dd"));
}

// What the totals tables hold (counts, sums and the last date), their nil rows left out.
ByMonth totals()
{
    ByMonth out;
    for (const QSqlRecord& r : DbConnection::shared().rows(QStringLiteral(
             "SELECT PartyCode, VMonth, Postings, PartyDR, PartyCR, PartyBalance, LastDate FROM tblPartyTotals"))) {
        const QDate month = Dates::fromDb(r.value(1));
        if (!month.isValid() || month.day() != 1)
            qWarning("a totals row of no first day: %s", qPrintable(r.value(1).toString()));
        const Sums s{r.value(2).toLongLong(), r.value(3).toLongLong(), r.value(4).toLongLong(), r.value(5).toLongLong(),
                     Dates::fromDb(r.value(6))};
        if (s.postings < 0)
            qWarning("a totals row of fewer than no postings");
        // Rows whose sums are all zero and whose last date is invalid are dropped, because
        // fromPostings never makes an entry without a posting; this lets a nil row left in the
        // table still compare equal.
        if (s != Sums())
            out[keyOf(r.value(0).toString(), month)] = s;
    }
    for (const QSqlRecord& r : DbConnection::shared().rows(QStringLiteral(
             "SELECT PartyCode, VDate, Postings, PartyDR, PartyCR, PartyBalance FROM tblPartyDayTotals"))) {
        const QDate day = Dates::fromDb(r.value(1));
        const qint64 postings = r.value(2).toLongLong();
        const Sums s{postings, r.value(3).toLongLong(), r.value(4).toLongLong(), r.value(5).toLongLong(),
                     postings > 0 ? day : QDate()};
        if (s.postings < 0)
            qWarning("a day's totals row of fewer than no postings");
        if (s != Sums())
            out[dayKeyOf(r.value(0).toString(), day)] = s;
    }
    return out;
}

// The same, added up here from the postings themselves.
ByMonth fromPostings()
{
    ByMonth out;
    for (const QSqlRecord& r : DbConnection::shared().rows(QStringLiteral(
             "SELECT PartyCode, VDate, PartyDR, PartyCR, PartyBalance FROM tblPartyBalance"))) {
        const QDate date = Dates::fromDb(r.value(1));
        // Each posting is added twice, once under its month key and once under its day key, so one
        // pass fills both kinds of entry.
        for (const QString& key : {keyOf(r.value(0).toString(), date), dayKeyOf(r.value(0).toString(), date)}) {
            Sums& s = out[key];
            ++s.postings;
            // Keeps the latest posting date seen; for a day key this is always the day itself.
            if (!s.last.isValid() || date > s.last)
                s.last = date;
            s.dr += r.value(2).toLongLong();
            s.cr += r.value(3).toLongLong();
            s.balance += r.value(4).toLongLong();
        }
    }
    return out;
}

QString describe(const ByMonth& m)
{
    QStringList out;
    for (const auto& [k, s] : m)
        out << QStringLiteral("%1 %2 %3 %4 %5 %6").arg(k).arg(s.postings).arg(s.dr).arg(s.cr).arg(s.balance)
                   .arg(Dates::show(s.last));
    return out.join(u'\n');
}

} // namespace TotalsCheck
