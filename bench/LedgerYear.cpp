/*
 * Builds the benchmark chart and loads a generated year into the database. makeAccounts gives the
 * chart that Generator::run draws from. fill writes the parties, then the postings, then the
 * service entries of the OS vouchers, reading the generator's rows and service indexes, so the
 * generator must have run first. typicalAndBusiest picks the two accounts the benchmarks report on
 * from those same rows.
 */
#include "bench/LedgerYear.h"

#include "core/data/Dates.h"

#include <algorithm>
#include <optional>

namespace LedgerYear {

QList<Account> makeAccounts(double share)
{
    QList<Account> a;
    auto range = [&](const char* group, int from, int whole, const char* what) {
        // The group's full size times the share, rounded, but never under two: with share 0.1
        // HOTEL gives 5 accounts, while BANK ACCOUNT rounds to 1 and is raised to 2.
        const int count = std::max(2, int(std::lround(whole * share)));
        // Codes are the group plus a three-digit number counted from `from`, so INCOME runs
        // 20-10-020, 20-10-021 and on; names carry the same number unpadded.
        for (int i = 0; i < count; ++i)
            a.append({QStringLiteral("%1-%2").arg(QLatin1String(group)).arg(from + i, 3, 10, QChar(u'0')),
                      QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(from + i), 1});
    };
    // The full sizes add up to 990; the cash account that Generator::run appends makes the 991 of
    // the full chart.
    range("14-10", 1, 150, "AIRLINE / AGENT");
    range("14-20", 1, 50, "HOTEL");
    range("17-10", 1, 300, "CUSTOMER");
    range("18-10", 1, 150, "CORPORATE CUSTOMER");
    range("19-20", 1, 10, "BANK ACCOUNT");
    range("20-10", 20, 50, "INCOME");
    range("21-10", 1, 200, "EXPENSE");
    range("21-11", 1, 80, "VEHICLE");
    return a;
}

void fill(DbConnection& db, const Generator& g)
{
    {
        DbTransaction tx(db, true);
        for (const Account& a : g.accounts) {
            if (a.code == Cash)
                continue;
            db.exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName, PartyDesc) VALUES (?, ?, ?)"),
                    {a.code, a.name, QStringLiteral("BENCHMARK")});
        }
        tx.commit();
    }
    const QStringList columns{"VoucherType", "VoucherNo", "InvoiceNo", "VDate", "PartyCode", "PartyName", "PartyDR",
                              "PartyCR", "PartyBalance", "PartyDesc", "CareOf", "UserName", "EntryDate",
                              "SearchDesc", "RecordNo"};
    // Small batches: the SQLite driver looks up each placeholder by number,
    // at a cost that grows with the number of placeholders in the statement.
    const int batch = 25;
    // A thousand postings a transaction, as a year of vouchers arrives in
    // many: a totals row rewritten by a committed transaction leaves its old
    // version for PostgreSQL to prune, where one transaction for the year
    // would leave a million versions of the totals in the table.
    const size_t perTransaction = 1000;
    // One row's placeholder group, with as many placeholders as there are columns.
    QString one = QStringLiteral("(") + QStringLiteral("?, ").repeated(columns.size() - 1) + QStringLiteral("?)");
    std::optional<DbTransaction> tx;
    for (size_t start = 0; start < g.rows.size(); start += batch) {
        // Since 1000 is a multiple of the batch of 25, a new transaction starts every 40 batches,
        // after the previous one is committed. The last stays open past this loop and also takes
        // the service entries.
        if (start % perTransaction == 0) {
            if (tx)
                tx->commit();
            tx.emplace(db, true);
        }
        const size_t end = std::min(g.rows.size(), start + batch);
        Params p;
        p.reserve(int(end - start) * columns.size());
        for (size_t i = start; i < end; ++i) {
            const Posting& r = g.rows[i];
            const Account& a = g.accounts[r.account];
            // Empty invoice and search texts, the CareOf column and an invalid record number go in
            // as typed nulls. PartyBalance is debit minus credit, and the user cycles CLERK0 to
            // CLERK3 by row index.
            p << r.type << r.no << (r.invoice.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(r.invoice))
              << Dates::toDb(r.date) << a.code << a.name << r.dr << r.cr << (r.dr - r.cr) << r.desc
              << QVariant(QMetaType(QMetaType::QString)) << QStringLiteral("CLERK%1").arg(i % 4)
              << Dates::toDb(r.entry) << (r.search.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(r.search))
              << (r.recordNo.isValid() ? r.recordNo : QVariant(QMetaType(QMetaType::LongLong)));
        }
        // One placeholder group per row of this batch, so a short final batch gets fewer groups.
        const QString sql = QStringLiteral("INSERT INTO tblPartyBalance (%1) VALUES ").arg(columns.join(u',')) +
                            QStringList(int(end - start), one).join(u',');
        db.exec(sql, p);
    }
    // The service entries of the "OS" vouchers: record number and voucher
    // number alike, the amounts of the receivable and payable lines.
    const QStringList entryColumns{"RecordNo", "VoucherType", "VoucherNo", "InvoiceNo", "PartyCode", "PartyName",
                                   "ServiceDate", "Service", "ServiceAmount", "AgentCode", "AgentName",
                                   "AgentAmount", "UserName", "Remarks", "IncomeCode", "IncomeName"};
    one = QStringLiteral("(") + QStringLiteral("?, ").repeated(entryColumns.size() - 1) + QStringLiteral("?)");
    for (size_t start = 0; start < g.services.size(); start += batch) {
        const size_t end = std::min(g.services.size(), start + batch);
        Params p;
        for (size_t i = start; i < end; ++i) {
            // Each services entry is the OS voucher's first row; its receivable, payable and
            // income lines are consecutive, so +1 and +2 reach the other two.
            const Posting& r = g.rows[g.services[i]];
            const Posting& a = g.rows[g.services[i] + 1];
            const Posting& m = g.rows[g.services[i] + 2];
            // ServiceAmount is the receivable's debit (cost plus margin) and AgentAmount the
            // payable's credit; InvoiceNo repeats the voucher number as text.
            p << r.recordNo << QStringLiteral("OS") << r.no << QString::number(r.no) << g.accounts[r.account].code
              << g.accounts[r.account].name << Dates::toDb(r.date) << r.desc << r.dr << g.accounts[a.account].code
              << g.accounts[a.account].name << a.cr << QStringLiteral("CLERK%1").arg(i % 4) << QStringLiteral("OK")
              << g.accounts[m.account].code << g.accounts[m.account].name;
        }
        db.exec(QStringLiteral("INSERT INTO tblOtherServices (%1) VALUES ").arg(entryColumns.join(u',')) +
                    QStringList(int(end - start), one).join(u','),
                p);
    }
    // Commits the last postings together with all the service entries.
    if (tx)
        tx->commit();
}

NotedAccounts typicalAndBusiest(const Generator& g)
{
    NotedAccounts n;
    // Opening rows are counted too, so every account has a count of at least one.
    for (const Posting& p : g.rows)
        ++n.counts[p.account];
    // The mean is taken over all accounts, cash included, though cash is never chosen.
    const double mean = double(g.rows.size()) / g.accounts.size();
    for (auto it = n.counts.begin(); it != n.counts.end(); ++it) {
        if (it.key() == g.cash)
            continue;
        // Strict comparisons keep the earlier candidate on ties, in the hash's iteration order.
        // Both picks start at index 0, whose count exists from its opening row.
        if (std::abs(it.value() - mean) < std::abs(n.counts[n.typical] - mean))
            n.typical = it.key();
        if (it.value() > n.counts[n.busiest])
            n.busiest = it.key();
    }
    return n;
}

} // namespace LedgerYear
