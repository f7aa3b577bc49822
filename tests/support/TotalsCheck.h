#pragma once
// The monthly and daily totals of the ledger held against the postings:
// what tblPartyTotals holds per account and month and tblPartyDayTotals per
// account and day, and the same added up in the test from tblPartyBalance
// itself. Two tests that change the ledger compare them after every step.

#include <QDate>
#include <QString>
#include <map>

namespace TotalsCheck {

struct Sums {
    qint64 postings = 0;
    qint64 dr = 0;
    qint64 cr = 0;
    qint64 balance = 0;
    QDate last;
    bool operator==(const Sums&) const = default;
};

// Keyed by account code and month (keyOf), and by account code and day
// (dayKeyOf; a day's last date is the day while it has postings).
using ByMonth = std::map<QString, Sums>;
QString keyOf(const QString& code, const QDate& date);
QString dayKeyOf(const QString& code, const QDate& date);

// What the totals tables hold (counts, sums and the last date), their nil rows left out.
ByMonth totals();
// The same, added up here from the postings themselves.
ByMonth fromPostings();
// One line per account and month or day, for a failure message.
QString describe(const ByMonth& m);

} // namespace TotalsCheck
