#pragma once
// The financial reports' small ledger: a small office's first quarter of
// 2026, eighteen postings over classes 10 to 21, the cash account and a
// bank, with two accounts in care-of persons' care (AHMED, BILAL). The
// expected texts of the reports that read it were worked out by hand from
// the figures in FinancialFixture.cpp.

#include "core/data/DbConnection.h"

#include <QDate>
#include <QList>
#include <QString>

namespace FinancialFixture {

// An account of the chart, with its care-of person and phone.
void addAccount(DbConnection& db, const QString& code, const QString& name, const QString& careOf = {},
                const QString& phone = {});

// A posting line: account code, debit and credit as plain number text.
struct Line {
    const char* code;
    const char* dr;
    const char* cr;
};

// The lines of one voucher, each under its account's name.
void voucher(DbConnection& db, const QString& type, qint64 no, const QDate& date, const QList<Line>& lines,
             const QString& desc);

// The closing date 31/12/2025, the chart and the quarter's postings.
void books(DbConnection& db);

} // namespace FinancialFixture
