#pragma once
// The small ledger the financial and party report tests print: a small
// office's first quarter (tests/support/FinancialFixture.cpp), and the
// writers it is made with.

#include "core/data/DbConnection.h"

#include <QDate>
#include <QList>
#include <QString>

namespace FinancialFixture {

void addAccount(DbConnection& db, const QString& code, const QString& name, const QString& careOf = {},
                const QString& phone = {});

struct Line {
    const char* code;
    const char* dr;
    const char* cr;
};

// The lines of one voucher, each under its account's name.
void voucher(DbConnection& db, const QString& type, qint64 no, const QDate& date, const QList<Line>& lines,
             const QString& desc);

// Eighteen postings over classes 10 to 21, the cash account and a bank.
// By hand, to date: debit balances 50,250.00 (equipment 12,000.00,
// O'BRIEN 500.00, cash 8,079.25, bank 28,750.00, rent 800.50, electricity
// 120.25), credit balances 50,250.00 (capital 50,000.00, service income
// 250.00); the airline and the sales account net to nil; the
// profit-and-loss accounts to a loss of 670.75.
void fixture(DbConnection& db);

} // namespace FinancialFixture
