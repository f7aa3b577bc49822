#include "support/LedgerGenerator.h"

#include "core/data/Dates.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace LedgerGenerator {

namespace {

// The chart: parties, cash and banks, income and expense accounts, vehicles.
QList<Account> makeAccounts(double share)
{
    QList<Account> a;
    auto range = [&](const char* group, int from, int whole, const char* what) {
        const int count = std::max(2, int(std::lround(whole * share)));
        for (int i = 0; i < count; ++i)
            a.append({QStringLiteral("%1-%2").arg(QLatin1String(group)).arg(from + i, 3, 10, QChar(u'0')),
                      QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(from + i), 1});
    };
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

} // namespace

void Generator::run()
{
    accounts = makeAccounts(options_.chart);
    accounts.append({Cash, QStringLiteral("CASH IN HAND"), 1});
    cash = int(accounts.size()) - 1;
    // Some accounts are busy, most are not: weights fall off with the rank.
    std::vector<int> order(size_t(accounts.size()));
    for (int i = 0; i < int(order.size()); ++i)
        order[size_t(i)] = i;
    std::shuffle(order.begin(), order.end(), rnd_);
    for (int r = 0; r < int(order.size()); ++r)
        accounts[order[size_t(r)]].weight = 1.0 / std::pow(r + 1.0, 0.6);
    for (int i = 0; i < accounts.size(); ++i)
        byClass(accounts[i].code.left(2)).push_back(i);

    // Opening rows, one per account.
    for (int i = 0; i < accounts.size(); ++i) {
        Posting p;
        p.type = QStringLiteral("JV");
        p.no = 0;
        p.date = YearStart;
        p.account = i;
        if (i == cash)
            p.dr = qint64(2000000) * 10000;   // the cash in hand at the start of the year
        else
            (coin(0.5) ? p.dr : p.cr) = amount();
        p.desc = QStringLiteral("OPENING BALANCE");
        p.entry = YearStart;
        rows.push_back(p);
    }
    if (options_.balanced) {
        // The cash in hand is what the other opening rows leave over.
        qint64 others = 0;
        for (const Posting& p : rows)
            if (p.account != cash)
                others += p.dr - p.cr;
        Posting& c = rows[size_t(cash)];
        c.dr = others < 0 ? -others : 0;
        c.cr = others > 0 ? others : 0;
    }
    // Vouchers until the target is reached, then dated in number order.
    struct Voucher { QString type; size_t first; size_t count; };
    std::vector<Voucher> vouchers;
    while (int(rows.size()) < target_) {
        // The mix of a travel office: mostly service entries, a quarter
        // cash vouchers; the heavy mix has 40 per cent cash vouchers.
        const double u = uniform();
        const bool heavy = options_.heavy;
        const double cp = heavy ? 0.22 : 0.13, cr = heavy ? 0.40 : 0.25, jv = heavy ? 0.60 : 0.40,
                     bp = heavy ? 0.70 : 0.52, br = heavy ? 0.80 : 0.64;
        const QString type = u < cp ? QStringLiteral("CP") : u < cr ? QStringLiteral("CR")
            : u < jv ? QStringLiteral("JV") : u < bp ? QStringLiteral("BP") : u < br ? QStringLiteral("BR")
            : u < 0.999 ? QStringLiteral("OS") : QStringLiteral("IV");
        const size_t first = rows.size();
        makeVoucher(type);
        vouchers.push_back({type, first, rows.size() - first});
    }
    std::vector<QDate> dates(vouchers.size());
    std::uniform_int_distribution<int> day(0, YearStart.daysTo(YearEnd));
    for (QDate& d : dates)
        d = YearStart.addDays(day(rnd_));
    std::sort(dates.begin(), dates.end());
    QHash<QString, qint64> numbers;
    for (size_t v = 0; v < vouchers.size(); ++v) {
        const qint64 no = ++numbers[vouchers[v].type];
        const QDate entry = coin(0.7) ? dates[v] : dates[v].addDays(1 + int(uniform() * 5));
        for (size_t i = vouchers[v].first; i < vouchers[v].first + vouchers[v].count; ++i) {
            rows[i].no = no;
            rows[i].date = dates[v];
            rows[i].entry = entry;
            if (vouchers[v].type == QLatin1String("OS"))
                rows[i].recordNo = no;
        }
        if (vouchers[v].type == QLatin1String("OS"))
            services.push_back(vouchers[v].first);
    }
}

// Whole cents, mostly hundreds to a few thousands.
qint64 Generator::amount()
{
    return qint64(std::llround(std::exp(std::normal_distribution<double>(6.5, 1.3)(rnd_)) * 100)) * 100 + 100;
}

int Generator::pick(const QStringList& classes)
{
    std::vector<int> pool;
    std::vector<double> w;
    for (const QString& c : classes)
        for (int i : byClass(c)) {
            pool.push_back(i);
            w.push_back(accounts[i].weight);
        }
    std::discrete_distribution<size_t> d(w.begin(), w.end());
    return pool[d(rnd_)];
}

// A bank account: class 19 but for the cash account.
int Generator::bank()
{
    std::vector<int>& banks = byClass(QStringLiteral("19"));
    int b;
    do
        b = banks[std::uniform_int_distribution<size_t>(0, banks.size() - 1)(rnd_)];
    while (b == cash);
    return b;
}

// 2 to 20 lines: journal vouchers spread over the range, cash and bank
// vouchers mostly of one or two parties; in the heavy mix every voucher is
// drawn like a journal voucher, but with more weight at the short end.
int Generator::lineCount(const QString& type)
{
    const double u = uniform();
    double p;
    if (options_.heavy)
        p = u * u * u;
    else if (type == QLatin1String("JV") || type == QLatin1String("IV"))
        p = u * u;
    else
        p = std::pow(u, 6);
    return std::min(20, 2 + int(19 * p));
}

void Generator::line(const QString& type, int account, qint64 dr, qint64 cr, const QString& desc)
{
    Posting p;
    p.type = type;
    p.account = account;
    p.dr = dr;
    p.cr = cr;
    p.desc = desc;
    p.invoice = coin(0.3) ? QStringLiteral("%1").arg(int(uniform() * 99999)) : QString();
    p.search = coin(0.4) ? QStringLiteral("TKT %1").arg(int(uniform() * 40)) : QString();
    p.careOf = QString();
    rows.push_back(p);
}

void Generator::makeVoucher(const QString& type)
{
    const QStringList payees{"14", "21"}, payers{"17", "18"}, any{"14", "17", "18", "20", "21"};
    if (type == QLatin1String("OS")) {
        const qint64 cost = amount(), margin = amount() / 10 / 100 * 100 + 100;
        line(type, pick(payers), cost + margin, 0, QStringLiteral("TICKET SOLD"));
        line(type, pick({"14"}), 0, cost, QStringLiteral("TICKET BOUGHT"));
        line(type, pick({"20"}), 0, margin, QStringLiteral("SERVICE MARGIN"));
        return;
    }
    const int n = lineCount(type);
    if (type == QLatin1String("CP") || type == QLatin1String("BP") || type == QLatin1String("CR")
        || type == QLatin1String("BR")) {
        const bool paid = type.endsWith(u'P');
        const int counter = type.startsWith(u'C') ? cash : bank();
        qint64 total = 0;
        for (int i = 0; i < n - 1; ++i) {
            const qint64 a = amount();
            total += a;
            if (paid)
                line(type, pick(payees), a, 0, QStringLiteral("PAID AGAINST BILL"));
            else
                line(type, pick(payers), 0, a, QStringLiteral("RECEIVED AGAINST INVOICE"));
        }
        const QString desc = type.startsWith(u'C') ? QStringLiteral("CASH IN HAND") : QStringLiteral("BANK");
        line(type, counter, paid ? 0 : total, paid ? total : 0, desc);
        return;
    }
    // Journal vouchers balance; the rare IV is left unbalanced (not in
    // balanced books, where every voucher balances).
    qint64 net = 0;
    for (int i = 0; i < n - 1; ++i) {
        const qint64 a = amount();
        const bool dr = coin(0.5);
        net += dr ? a : -a;
        line(type, pick(any), dr ? a : 0, dr ? 0 : a, QStringLiteral("ADJUSTMENT"));
    }
    if (net == 0) {
        if (options_.balanced)
            return;
        net = 100;
    }
    const qint64 last = std::llabs(net) + (type == QLatin1String("IV") && !options_.balanced ? 500000 : 0);
    line(type, pick(any), net < 0 ? last : 0, net < 0 ? 0 : last, QStringLiteral("ADJUSTMENT"));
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
    QString one = QStringLiteral("(") + QStringLiteral("?, ").repeated(columns.size() - 1) + QStringLiteral("?)");
    std::optional<DbTransaction> tx;
    for (size_t start = 0; start < g.rows.size(); start += batch) {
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
            p << r.type << r.no << (r.invoice.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(r.invoice))
              << Dates::toDb(r.date) << a.code << a.name << r.dr << r.cr << (r.dr - r.cr) << r.desc
              << QVariant(QMetaType(QMetaType::QString)) << QStringLiteral("CLERK%1").arg(i % 4)
              << Dates::toDb(r.entry) << (r.search.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(r.search))
              << (r.recordNo.isValid() ? r.recordNo : QVariant(QMetaType(QMetaType::LongLong)));
        }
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
            const Posting& r = g.rows[g.services[i]];
            const Posting& a = g.rows[g.services[i] + 1];
            const Posting& m = g.rows[g.services[i] + 2];
            p << r.recordNo << QStringLiteral("OS") << r.no << QString::number(r.no) << g.accounts[r.account].code
              << g.accounts[r.account].name << Dates::toDb(r.date) << r.desc << r.dr << g.accounts[a.account].code
              << g.accounts[a.account].name << a.cr << QStringLiteral("CLERK%1").arg(i % 4) << QStringLiteral("OK")
              << g.accounts[m.account].code << g.accounts[m.account].name;
        }
        db.exec(QStringLiteral("INSERT INTO tblOtherServices (%1) VALUES ").arg(entryColumns.join(u',')) +
                    QStringList(int(end - start), one).join(u','),
                p);
    }
    if (tx)
        tx->commit();
}

} // namespace LedgerGenerator
