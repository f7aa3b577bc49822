#pragma once
// A year of postings drawn from a fixed seed, as a travel office makes
// them: about 1,000 accounts (parties, banks, income, expense and vehicle
// accounts, the cash account), an opening row each, then vouchers of 2 to
// 20 lines dated over the year and numbered in date order until the
// wanted number of postings: service entries (3 lines, each with its
// tblOtherServices row), cash, bank and
// journal vouchers, and a few unbalanced invoice vouchers. The ledger
// benchmark fills a million postings with it; the tests a few thousand.

#include "core/data/DbConnection.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <random>
#include <vector>

namespace LedgerGenerator {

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

struct Options {
    // More and longer cash vouchers: 40 per cent, all as long as journals.
    bool heavy = false;
    // Books that balance: the opening rows add up to nothing and no
    // voucher is left unbalanced.
    bool balanced = false;
    // The share of the full chart's 991 accounts (each group keeps two at least).
    double chart = 1.0;
};

class Generator {
public:
    Generator(int postings, Options options) : options_(options), target_(postings) {}

    QList<Account> accounts;
    int cash = -1;
    std::vector<Posting> rows;
    // The first row of each "OS" voucher (receivable, payable, income line).
    std::vector<size_t> services;

    void run();

private:
    double uniform() { return std::uniform_real_distribution<double>(0, 1)(rnd_); }
    bool coin(double p) { return uniform() < p; }
    qint64 amount();
    std::vector<int>& byClass(const QString& cls) { return classes_[cls]; }
    int pick(const QStringList& classes);
    int bank();
    int lineCount(const QString& type);
    void line(const QString& type, int account, qint64 dr, qint64 cr, const QString& desc);
    void makeVoucher(const QString& type);

    Options options_;
    int target_;
    std::mt19937_64 rnd_{20260101};
    QHash<QString, std::vector<int>> classes_;
};

// Writes the accounts (the cash account is there from the start), the
// postings and a service entry (tblOtherServices) for each "OS" voucher, in
// one transaction of multi-row inserts.
void fill(DbConnection& db, const Generator& g);

} // namespace LedgerGenerator
