/*
 * Holds the register rules behind the windows. It holds the out-of-range message, the parsing of
 * digits boxes and the mapping of refusals to messages. HotelStore and VehicleStore each build
 * their store once, as a function-local static, from a table, a number column, a lock series and a
 * column list; the type and model lists read distinct values through those same stores. The two
 * grid queries bind their inputs and select RecordNo first, which is the column the window reads
 * when a row is clicked.
 */
#include "services/Registers.h"

#include "core/data/Bound.h"
#include "core/data/Like.h"

#include <QSqlRecord>

QString RegisterText::OutOfRange(const QString& what)
{
    // For example, "Rent amount" gives "Rent amount is out of range, please enter correct rent
    // amount".
    return QStringLiteral("%1 is out of range, please enter correct %2").arg(what, what.toLower());
}

std::optional<qint64> WholeNumberOf(const QString& text, qint64 largest)
{
    // Only the ends are trimmed, so " 12 " reads as 12, while "1 2", a sign or a decimal point is
    // refused.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    qint64 n = 0;
    // The test is on code units, so only ASCII digits pass; any other digit character is refused.
    for (QChar c : t) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
        // The test after each digit stops the loop as soon as the running value passes largest.
        // For example, with largest 99 and "100", n goes 1, 10, 100 and 100 > 99 gives nothing.
        if (n > largest)
            return std::nullopt;
    }
    return n;
}

QString RegisterRefusalText(const RegisterWrite& w)
{
    // Every enumerator has a case. The trailing return covers a value outside them.
    switch (w.refusal) {
    case RegisterRefusal::None: return {};
    case RegisterRefusal::NotPicked: return RegisterText::NotPicked;
    case RegisterRefusal::Gone: return RegisterText::Gone;
    case RegisterRefusal::ChangedElsewhere: return RegisterText::ChangedElsewhere;
    case RegisterRefusal::DateMissing: return RegisterText::DateMissing;
    // The field name comes with the write result, so the store decides which box the message
    // names.
    case RegisterRefusal::OutOfRange: return RegisterText::OutOfRange(w.field);
    // A missing account reuses the lookup text rather than a register text.
    case RegisterRefusal::NoAccount: return LookupText::PartyNameNotFound;
    }
    return {};
}

const RecordStore<HotelRecord>& HotelStore()
{
    using R = HotelRecord;
    // A function-local static is built on the first call, and that initialisation is thread-safe
    // in C++11. Later calls return the same store.
    static const RecordStore<R> store("tblHotel", "RecordNo", &R::recordNo, "tblHotel.RecordNo",
                                      {AccountNameColumn("HotelName", &R::hotelName),
                                       TextColumn("HotelCode", &R::hotelCode),
                                       DateColumn("VDate", &R::date),
                                       TextColumn("Location", &R::location),
                                       TextColumn("HotelType", &R::hotelType),
                                       CountColumn("Rooms", &R::rooms, "Rooms"),
                                       CountColumn("Beds", &R::beds, "Beds"),
                                       MaskDateColumn("StartDate", &R::startDate),
                                       MaskDateColumn("EndDate", &R::endDate),
                                       WholeAmountColumn("Rent", &R::rent, "Rent amount"),
                                       TextColumn("Remarks", &R::remarks),
                                       TextColumn("CareOf", &R::careOf),
                                       UserColumn("UserName", &R::userName),
                                       EntryDateColumn("EntryDate", &R::entryDate)});
    return store;
}

const RecordStore<VehicleRecord>& VehicleStore()
{
    using R = VehicleRecord;
    static const RecordStore<R> store("tblVehicle", "RecordNo", &R::recordNo, "tblVehicle.RecordNo",
                                      {AccountNameColumn("VehicleNo", &R::vehicleNo),
                                       TextColumn("VehicleCode", &R::vehicleCode),
                                       TextColumn("Model", &R::model),
                                       TextColumn("Type", &R::type),
                                       TextColumn("Company", &R::company),
                                       MaskDateColumn("PurchaseDate", &R::purchaseDate),
                                       WholeAmountColumn("Price", &R::price, "Price"),
                                       CountColumn("Seats", &R::seats, "Seats"),
                                       MaskDateColumn("License", &R::license),
                                       MaskDateColumn("Insurance", &R::insurance),
                                       MaskDateColumn("Inspection", &R::inspection),
                                       MaskDateColumn("Transport", &R::transport),
                                       TextColumn("Remarks", &R::remarks),
                                       TextColumn("CareOf", &R::careOf),
                                       UserColumn("UserName", &R::userName),
                                       EntryDateColumn("EntryDate", &R::entryDate)});
    return store;
}

Rows HotelGridRows(const QString& location, DbConnection& db)
{
    // The location is bound, not spliced into the SQL. RecordNo breaks ties between equal hotel
    // names, so the order stays stable.
    return db.rows(QStringLiteral("SELECT RecordNo, HotelName, HotelType, Rooms, Beds, StartDate, EndDate, Rent "
                                  "FROM tblHotel WHERE Location = ? ORDER BY HotelName, RecordNo"),
                   {Bound::Text(location)});
}

Rows VehicleGridRows(const QString& typeText, DbConnection& db)
{
    // Only the column name enters the SQL text. The type text travels as the bound pattern from
    // Like.
    return db.rows(QStringLiteral("SELECT RecordNo, VehicleNo, Model, Type, Company, Seats, License, Insurance, "
                                  "Inspection, Transport FROM tblVehicle WHERE ")
                       + Like::condition(QStringLiteral("Type")) + QStringLiteral(" ORDER BY VehicleNo, RecordNo"),
                   {Like::containingLiterally(typeText)});
}

QStringList HotelTypes(DbConnection& db)
{
    // The list is taken by column name through the same store that writes the records.
    return HotelStore().distinctValues("HotelType", db);
}

QStringList VehicleTypes(DbConnection& db)
{
    return VehicleStore().distinctValues("Type", db);
}

QStringList VehicleModels(DbConnection& db)
{
    return VehicleStore().distinctValues("Model", db);
}

QStringList VehicleCompanies(DbConnection& db)
{
    return VehicleStore().distinctValues("Company", db);
}
