#pragma once
// The hotel and vehicle registers (tblHotel, tblVehicle): records kept
// beside the books, naming an account (a hotel of class 14, a vehicle of
// 21-11) by a copy of its name and code. Nothing here posts to the ledger.
//
// Each register is a record store (services/RecordStore.h) numbered under
// the lock of its series ("tblHotel.RecordNo", "tblVehicle.RecordNo"); the
// unique index on RecordNo guards the number besides. A modification or
// deletion acts on the record as it was picked in the window's grid. A
// record is written only while its hotel or vehicle name names an account,
// as its window checks (the copy of the code is stored as given).
//
// The raw date texts (hotel start and end, the five vehicle dates) are
// stored as the mask boxes show them, "__/__/____" when empty, never checked
// or converted. Rooms, beds and seats are whole numbers up to what the
// columns hold, rent and price whole amounts up to the largest a ledger line
// takes; a value beyond is refused before anything is written.
//
// These are rules only: no widget, no message box. Values are bound;
// database errors reach the caller as DbError, with nothing written.

#include "core/data/DbConnection.h"
#include "core/data/Money.h"
#include "services/RecordStore.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace RegisterText {
inline const QString HotelAdded = QStringLiteral("Hotel Detail has added successfully");
inline const QString HotelDeleted = QStringLiteral("Hotel Detail has deleted successfully");
inline const QString VehicleAdded = QStringLiteral("Vehicle Detail has added successfully");
inline const QString VehicleDeleted = QStringLiteral("Vehicle Detail has deleted successfully");
// Refusals of a modification or deletion.
inline const QString NotPicked =
    QStringLiteral("Record # is not selected, please select the record in the list first");
inline const QString Gone =
    QStringLiteral("This record is no longer stored (deleted on another workstation), nothing is changed");
inline const QString ChangedElsewhere = QStringLiteral(
    "This record has been changed on another workstation, nothing is changed. Please select it in the list again");
inline const QString DateMissing = QStringLiteral("Date is missing, please enter proper date");
// Followed by the database's own message; nothing is written.
inline const QString NotWritten = QStringLiteral("Nothing is written because of a database error:\n");
// "Rooms is out of range, please enter correct rooms".
QString OutOfRange(const QString& what);

// The locations the hotel windows offer; any other typed location is kept.
inline const QString Makkah = QStringLiteral("MAKKAH");
inline const QString Madinah = QStringLiteral("MADINAH");
} // namespace RegisterText

// A digits box's value: empty is 0; nothing for a text that is not a whole
// number of at most `largest`.
std::optional<qint64> WholeNumberOf(const QString& text, qint64 largest);

// The message of a refusal (empty for None).
QString RegisterRefusalText(const RegisterWrite& w);

struct HotelRecord {
    qint64 recordNo = 0;
    QString hotelName;
    QString hotelCode;
    QDate date;              // VDate
    QString location;
    QString hotelType;
    qint64 rooms = 0;
    qint64 beds = 0;
    QString startDate;       // raw mask text
    QString endDate;
    Money rent;
    QString remarks;
    QString careOf;
    QString userName;        // as stored; a write sets the stamp's user
    QDate entryDate;         // as stored; a write sets the stamp's day
    bool operator==(const HotelRecord&) const = default;
};

struct VehicleRecord {
    qint64 recordNo = 0;
    QString vehicleNo;       // the vehicle's account name
    QString vehicleCode;
    QString model;
    QString type;
    QString company;
    QString purchaseDate;    // raw mask texts
    Money price;
    qint64 seats = 0;
    QString license;
    QString insurance;
    QString inspection;
    QString transport;
    QString remarks;
    QString careOf;
    QString userName;
    QDate entryDate;
    bool operator==(const VehicleRecord&) const = default;
};

// The two registers.
const RecordStore<HotelRecord>& HotelStore();
const RecordStore<VehicleRecord>& VehicleStore();

// The hotel grid: RecordNo, HotelName, HotelType, Rooms, Beds, StartDate,
// EndDate, Rent of the records at exactly this location (as the database
// compares text, so without regard to case), by hotel name.
Rows HotelGridRows(const QString& location, DbConnection& db = DbConnection::shared());
// The vehicle grid: RecordNo, VehicleNo, Model, Type, Company, Seats,
// License, Insurance, Inspection, Transport of the records whose type
// contains the text, without regard to case and with every character
// standing for itself ("%" and "_" too); every record for an empty text.
// By vehicle name.
Rows VehicleGridRows(const QString& typeText, DbConnection& db = DbConnection::shared());

// The distinct stored values offered in the lists (empty ones left out), in
// order.
QStringList HotelTypes(DbConnection& db = DbConnection::shared());
QStringList VehicleTypes(DbConnection& db = DbConnection::shared());
QStringList VehicleModels(DbConnection& db = DbConnection::shared());
QStringList VehicleCompanies(DbConnection& db = DbConnection::shared());
