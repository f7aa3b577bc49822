#pragma once
// Fixtures of the register, alert and service report tests: hotel and
// vehicle accounts beside the service fixture's, service entries written
// straight into tblOtherServices (their ledger lines are not needed here),
// and records of each register.

#include "core/data/DbConnection.h"
#include "core/data/Money.h"
#include "services/Alerts.h"
#include "services/Registers.h"

#include <QDate>
#include <QString>

namespace RegisterFixture {

inline const QString Hilton = QStringLiteral("HILTON MAKKAH");        // 14-20-001
inline const QString Elaf = QStringLiteral("ELAF AL MASHAER");        // 14-20-002
inline const QString HiltonCode = QStringLiteral("14-20-001");
inline const QString ElafCode = QStringLiteral("14-20-002");
inline const QString Hotels = QStringLiteral("HOTELS");               // 14-20-000, a group account
inline const QString Coaster = QStringLiteral("COASTER KSA 1234");    // 21-11-001
inline const QString Hiace = QStringLiteral("HIACE KSA 5678");        // 21-11-002
inline const QString CoasterCode = QStringLiteral("21-11-001");
inline const QString HiaceCode = QStringLiteral("21-11-002");
inline const QString Vehicles = QStringLiteral("VEHICLES");           // 21-11-000, a group account
inline const QString Rent = QStringLiteral("OFFICE RENT");            // 21-10-001, neither

// The service fixture's accounts and care-of persons, and those above.
void prepare(DbConnection& db = DbConnection::shared());

// A service entry row as the entry window writes it ("OS", remark "OK"
// unless given), without ledger lines.
struct Entry {
    qint64 recordNo;
    qint64 voucherNo;
    QString invoiceNo;
    QDate date;
    QString partyCode;
    QString partyName;
    QString agentCode;
    QString agentName;
    QString service;
    const char* received;
    const char* paid;
    QString careOf = QStringLiteral("ASIF");
    QString remarks = QStringLiteral("OK");
};
void addEntry(const Entry& e, DbConnection& db = DbConnection::shared());

// A hotel or vehicle record with every box filled plainly.
HotelRecord hotel(const QString& name, const QString& code, const QDate& date, const QString& location);
VehicleRecord vehicle(const QString& name, const QString& code, const QString& type);
Alert alert(const QString& subject, const QDate& due, const QString& status, qint64 amount = 0);

} // namespace RegisterFixture
