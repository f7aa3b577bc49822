#pragma once
// The ledger benchmarks' year: about 1,000 accounts and a year of vouchers
// drawn from a fixed seed until the ledger holds the number of postings
// asked for (see docs/performance.md), and the load of it into an
// account-year database. Shared by bench_ledger and bench_stock, and by the
// tests that check reports on a generated ledger (at test size, with books
// that balance and a smaller chart).

#include "core/data/DbConnection.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace LedgerYear {

inline const QDate YearStart(2026, 1, 1);
inline const QDate YearEnd(2026, 12, 31);
inline const QString Cash = QStringLiteral("19-10-001");

struct Account {
    QString code;
    QString name;
    double weight = 1;
};

struct Posting {
    QString type;
    qint64 no = 0;
    QString invoice;
    QDate date;
    int account = 0;
    qint64 dr = 0;   // raw ten-thousandths
    qint64 cr = 0;
    QString desc;
    QString careOf;
    QDate entry;
    QString search;
    QVariant recordNo;
};

// The chart: parties, cash and banks, income and expense accounts, vehicles;
// `share` of the full chart's 991 accounts (each group keeps two at least).
QList<Account> makeAccounts(double share = 1.0);

class Generator {
public:
    Generator(int postings, bool heavyMix) : heavy(heavyMix), target_(postings) {}

    bool heavy = false;
    // Books that balance: the opening rows add up to nothing and no voucher
    // is left unbalanced.
    bool balanced = false;
    // The share of the full chart (makeAccounts).
    double chart = 1.0;

    QList<Account> accounts;
    int cash = -1;
    std::vector<Posting> rows;
    // The first row of each "OS" voucher (receivable, payable, income line).
    std::vector<size_t> services;

    void run()
    {
        accounts = makeAccounts(chart);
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
        if (balanced) {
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

private:
    double uniform() { return std::uniform_real_distribution<double>(0, 1)(rnd_); }
    bool coin(double p) { return uniform() < p; }
    // Whole cents, mostly hundreds to a few thousands.
    qint64 amount() { return qint64(std::llround(std::exp(std::normal_distribution<double>(6.5, 1.3)(rnd_)) * 100)) * 100 + 100; }
    std::vector<int>& byClass(const QString& cls) { return classes_[cls]; }

    int pick(const QStringList& classes)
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

    // 2 to 20 lines: journal vouchers spread over the range, cash and bank
    // vouchers mostly of one or two parties; in the heavy mix every voucher
    // is drawn like a journal voucher, but with more weight at the short end.
    // A bank account: class 19 but for the cash account.
    int bank()
    {
        std::vector<int>& banks = byClass(QStringLiteral("19"));
        int b;
        do
            b = banks[std::uniform_int_distribution<size_t>(0, banks.size() - 1)(rnd_)];
        while (b == cash);
        return b;
    }

    int lineCount(const QString& type)
    {
        const double u = uniform();
        double p;
        if (heavy)
            p = u * u * u;
        else if (type == QLatin1String("JV") || type == QLatin1String("IV"))
            p = u * u;
        else
            p = std::pow(u, 6);
        return std::min(20, 2 + int(19 * p));
    }

    void line(const QString& type, int account, qint64 dr, qint64 cr, const QString& desc)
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

    void makeVoucher(const QString& type)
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
            if (balanced)
                return;
            net = 100;
        }
        const qint64 last = std::llabs(net) + (type == QLatin1String("IV") && !balanced ? 500000 : 0);
        line(type, pick(any), net < 0 ? last : 0, net < 0 ? 0 : last, QStringLiteral("ADJUSTMENT"));
    }

    int target_;
    std::mt19937_64 rnd_{20260101};
    QHash<QString, std::vector<int>> classes_;
};

// Loads the generator's accounts, postings and service entries into the
// database in multi-row inserts, a thousand postings a transaction.
void fill(DbConnection& db, const Generator& g);

// The benchmarks' two parties of note: the one with about the mean number of
// postings and the busiest (the cash account left out), as indexes into the
// generator's accounts, with every account's count of postings.
struct NotedAccounts {
    int typical = 0;
    int busiest = 0;
    QHash<int, int> counts;
};
NotedAccounts typicalAndBusiest(const Generator& g);

} // namespace LedgerYear
