#pragma once
// Fixtures of the service entry tests: a chart with receivable, payable and
// group accounts, and the check that the books hold together afterwards.

#include "core/data/DbConnection.h"
#include "core/data/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace ServiceFixture {

inline const QDate Closing(2023, 12, 31);
inline const QDate Day(2024, 3, 15);
inline const QString Alpha = QStringLiteral("ALPHA AIR");        // 14-10-001, payable
inline const QString Beta = QStringLiteral("BETA TRAVELS");      // 14-10-002, payable
inline const QString Acme = QStringLiteral("ACME LTD");          // 17-10-001, receivable
inline const QString Zeta = QStringLiteral("ZETA TOURS");        // 17-10-002, receivable
inline const QString Customers = QStringLiteral("CUSTOMERS");    // 17-10-000, a group account
inline const QString Income = QStringLiteral("OTHER SERVICES INCOM");   // 20-10-012, from the first-use rows
inline const QString AlphaCode = QStringLiteral("14-10-001");
inline const QString BetaCode = QStringLiteral("14-10-002");
inline const QString AcmeCode = QStringLiteral("17-10-001");
inline const QString ZetaCode = QStringLiteral("17-10-002");
inline const QString IncomeCode = QStringLiteral("20-10-012");

// The accounts above, the closing date and two care-of persons (ASIF, BILAL),
// on the shared connection.
void prepare(DbConnection& db = DbConnection::shared());
void storeClosingDate(const QDate& d, DbConnection& db = DbConnection::shared());

// The lines of an "OS" voucher in SrNo order, each "CODE DR|CR amount".
QStringList linesOf(qint64 voucherNo, DbConnection& db = DbConnection::shared());

// Whether the books hold together: debits equal credits over the whole
// ledger, and every entry agrees with the lines of its voucher (receivable
// debit, payable credit, the margin on the income account, written in that
// order, summing to 0; no income line for a margin of 0; no "OS" line
// without its entry). Empty when they do, else the first fault.
QString booksFault(DbConnection& db = DbConnection::shared());

// The whole content of both tables, to compare before and after a write.
QString tablesDump(DbConnection& db = DbConnection::shared());

// Makes the database fail every insert of a ledger line on `code`.
void failInsertsOn(const QString& code, DbConnection& db = DbConnection::shared());
void stopFailing(DbConnection& db = DbConnection::shared());

} // namespace ServiceFixture
