/*
 * Sets up the data for the register tests. prepare first runs the service fixture's setup and then
 * adds the hotel and vehicle accounts to tblPartyInfo. addEntry writes one service row straight
 * into tblOtherServices. hotel, vehicle and alert build records in which every field not passed in
 * holds a fixed value, so a test can write out the exact report text it expects.
 */
#include "support/RegisterSupport.h"

#include "core/data/Dates.h"
#include "support/ServiceSupport.h"

namespace RegisterFixture {

void prepare(DbConnection& db)
{
    ServiceFixture::prepare(db);
    // The two codes ending in 000 are the group accounts over the hotels and the vehicles, and
    // 21-10-001 belongs to neither group.
    const QList<QPair<QString, QString>> accounts{{QStringLiteral("14-20-000"), Hotels},
                                                  {HiltonCode, Hilton},
                                                  {ElafCode, Elaf},
                                                  {QStringLiteral("21-11-000"), Vehicles},
                                                  {CoasterCode, Coaster},
                                                  {HiaceCode, Hiace},
                                                  {QStringLiteral("21-10-001"), Rent}};
    for (const auto& [code, name] : accounts)
        db.exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES (?, ?)"), {code, name});
}

void addEntry(const Entry& e, DbConnection& db)
{
    // Several columns are fixed: the voucher type, the user, and the income code and name. The
    // service date is written twice, as ServiceDate and as EntryDate. The two amounts arrive as
    // Latin-1 text and are parsed into Money before being stored in its database form.
    db.exec(QStringLiteral("INSERT INTO tblOtherServices (RecordNo, VoucherType, VoucherNo, InvoiceNo, PartyCode, "
                           "PartyName, ServiceDate, Service, ServiceAmount, AgentCode, AgentName, AgentAmount, "
                           "CareOf, UserName, Remarks, IncomeCode, IncomeName, EntryDate) "
                           "VALUES (?, 'OS', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'CLERK', ?, '20-10-012', "
                           "'OTHER SERVICES INCOM', ?)"),
            {QVariant::fromValue<qlonglong>(e.recordNo), QVariant::fromValue<qlonglong>(e.voucherNo), e.invoiceNo,
             e.partyCode, e.partyName, Dates::toDb(e.date), e.service,
             Money::parse(QString::fromLatin1(e.received))->toDb(), e.agentCode, e.agentName,
             Money::parse(QString::fromLatin1(e.paid))->toDb(), e.careOf, e.remarks, Dates::toDb(e.date)});
}

HotelRecord hotel(const QString& name, const QString& code, const QDate& date, const QString& location)
{
    HotelRecord h;
    h.hotelName = name;
    h.hotelCode = code;
    h.date = date;
    h.location = location;
    h.hotelType = QStringLiteral("5 STAR");
    h.rooms = 10;
    h.beds = 20;
    // The start and end dates are kept as text, unlike the record's QDate date field.
    h.startDate = QStringLiteral("01/03/2024");
    h.endDate = QStringLiteral("15/03/2024");
    h.rent = Money::fromUnits(15000);
    h.remarks = QStringLiteral("NEAR HARAM");
    h.careOf = QStringLiteral("ASIF");
    return h;
}

VehicleRecord vehicle(const QString& name, const QString& code, const QString& type)
{
    VehicleRecord v;
    v.vehicleNo = name;
    v.vehicleCode = code;
    v.model = QStringLiteral("2022");
    v.type = type;
    v.company = QStringLiteral("TOYOTA");
    v.purchaseDate = QStringLiteral("10/01/2022");
    v.price = Money::fromUnits(250000);
    v.seats = 30;
    v.license = QStringLiteral("10/01/2025");
    // The insurance and transport boxes keep the date mask text, as the alert's event date does.
    v.insurance = QStringLiteral("__/__/____");
    v.inspection = QStringLiteral("01/06/2024");
    v.transport = QStringLiteral("__/__/____");
    v.remarks = QStringLiteral("");
    v.careOf = QStringLiteral("BILAL");
    return v;
}

Alert alert(const QString& subject, const QDate& due, const QString& status, qint64 amount)
{
    Alert a;
    a.subject = subject;
    a.alertDate = due;
    a.eventDate = QStringLiteral("__/__/____");
    // The amount is in whole units and defaults to 0 through the header.
    a.amount = Money::fromUnits(amount);
    a.status = status;
    return a;
}

} // namespace RegisterFixture
