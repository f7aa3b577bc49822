#include "services/Registers.h"

#include "core/data/Dates.h"
#include "core/data/Like.h"
#include "core/data/Numbering.h"
#include "core/data/RunState.h"

#include <QSqlRecord>

namespace {

const QString HotelSeries = QStringLiteral("tblHotel.RecordNo");
const QString VehicleSeries = QStringLiteral("tblVehicle.RecordNo");

const QString HotelColumns = QStringLiteral(
    "RecordNo, HotelName, HotelCode, VDate, Location, HotelType, Rooms, Beds, StartDate, EndDate, Rent, Remarks, "
    "CareOf, UserName, EntryDate");
const QString VehicleColumns = QStringLiteral(
    "RecordNo, VehicleNo, VehicleCode, Model, Type, Company, PurchaseDate, Price, Seats, License, Insurance, "
    "Inspection, Transport, Remarks, CareOf, UserName, EntryDate");

QVariant number(qint64 n)
{
    return QVariant::fromValue<qlonglong>(n);
}

// Text bound as text: a null string goes in as empty text.
QVariant text(const QString& s)
{
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

// A raw date box text; an empty one is stored as the empty mask.
QVariant rawDate(const QString& s)
{
    return s.isEmpty() ? QVariant(Dates::EmptyMask) : QVariant(s);
}

RegisterWrite refused(RegisterRefusal r, const QString& field = {})
{
    RegisterWrite w;
    w.refusal = r;
    w.field = field;
    return w;
}

QString textOf(const QSqlRecord& r, int i)
{
    return r.value(i).isNull() ? QString(QStringLiteral("")) : r.value(i).toString();
}

HotelRecord hotelOf(const QSqlRecord& r)
{
    HotelRecord h;
    h.recordNo = r.value(0).toLongLong();
    h.hotelName = textOf(r, 1);
    h.hotelCode = textOf(r, 2);
    h.date = Dates::fromDb(r.value(3));
    h.location = textOf(r, 4);
    h.hotelType = textOf(r, 5);
    h.rooms = r.value(6).toLongLong();
    h.beds = r.value(7).toLongLong();
    h.startDate = textOf(r, 8);
    h.endDate = textOf(r, 9);
    h.rent = Money::fromDb(r.value(10));
    h.remarks = textOf(r, 11);
    h.careOf = textOf(r, 12);
    h.userName = textOf(r, 13);
    h.entryDate = Dates::fromDb(r.value(14));
    return h;
}

VehicleRecord vehicleOf(const QSqlRecord& r)
{
    VehicleRecord v;
    v.recordNo = r.value(0).toLongLong();
    v.vehicleNo = textOf(r, 1);
    v.vehicleCode = textOf(r, 2);
    v.model = textOf(r, 3);
    v.type = textOf(r, 4);
    v.company = textOf(r, 5);
    v.purchaseDate = textOf(r, 6);
    v.price = Money::fromDb(r.value(7));
    v.seats = r.value(8).toLongLong();
    v.license = textOf(r, 9);
    v.insurance = textOf(r, 10);
    v.inspection = textOf(r, 11);
    v.transport = textOf(r, 12);
    v.remarks = textOf(r, 13);
    v.careOf = textOf(r, 14);
    v.userName = textOf(r, 15);
    v.entryDate = Dates::fromDb(r.value(16));
    return v;
}

bool wholeAmount(Money m)
{
    return !m.isNegative() && m.raw() % Money::Unit == 0 && m.raw() / Money::Unit <= RegisterLimits::LargestWholeAmount;
}

bool count(qint64 n)
{
    return n >= 0 && n <= RegisterLimits::LargestCount;
}

// The first value beyond what its column holds, as its box names it.
QString outOfRange(const HotelRecord& h)
{
    if (!count(h.rooms))
        return QStringLiteral("Rooms");
    if (!count(h.beds))
        return QStringLiteral("Beds");
    if (!wholeAmount(h.rent))
        return QStringLiteral("Rent amount");
    return {};
}

QString outOfRange(const VehicleRecord& v)
{
    if (!wholeAmount(v.price))
        return QStringLiteral("Price");
    if (!count(v.seats))
        return QStringLiteral("Seats");
    return {};
}

qint64 highest(DbConnection& db, const QString& table)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT MAX(RecordNo) FROM ") + table);
    return v.isValid() && !v.isNull() ? std::max<qint64>(v.toLongLong(), 0) : 0;
}

// The stored row of a number, read for a write: on PostgreSQL it is locked
// until the transaction ends (SQLite's immediate transaction holds the
// whole database already).
std::optional<QSqlRecord> rowForWrite(DbConnection& db, const QString& table, const QString& columns, qint64 n)
{
    QString sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + table
        + QStringLiteral(" WHERE RecordNo = ?");
    if (!db.isSqlite())
        sql += QStringLiteral(" FOR UPDATE");
    const Rows rows = db.rows(sql, {number(n)});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

Params hotelValues(const HotelRecord& h)
{
    return {text(h.hotelName), text(h.hotelCode), Dates::toDb(h.date), text(h.location), text(h.hotelType),
            number(h.rooms), number(h.beds), rawDate(h.startDate), rawDate(h.endDate), h.rent.toDb(),
            text(h.remarks), text(h.careOf), text(rt().CurrentUserName), Dates::toDb(rt().TodayDate)};
}

Params vehicleValues(const VehicleRecord& v)
{
    return {text(v.vehicleNo), text(v.vehicleCode), text(v.model), text(v.type), text(v.company),
            rawDate(v.purchaseDate), v.price.toDb(), number(v.seats), rawDate(v.license), rawDate(v.insurance),
            rawDate(v.inspection), rawDate(v.transport), text(v.remarks), text(v.careOf),
            text(rt().CurrentUserName), Dates::toDb(rt().TodayDate)};
}

QStringList distinctValues(DbConnection& db, const QString& column, const QString& table)
{
    QStringList out;
    for (const QSqlRecord& r : db.rows(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 <> '' ORDER BY %1")
                                           .arg(column, table)))
        out << r.value(0).toString();
    return out;
}

// The modification and deletion of a picked record: the same checks for
// both tables.
template <class Record>
RegisterWrite checkPicked(const std::optional<Record>& picked, const std::optional<QSqlRecord>& stored,
                          Record (*read)(const QSqlRecord&))
{
    if (!stored)
        return refused(RegisterRefusal::Gone);
    if (!(read(*stored) == *picked))
        return refused(RegisterRefusal::ChangedElsewhere);
    return {};
}

} // namespace

QString RegisterText::OutOfRange(const QString& what)
{
    return QStringLiteral("%1 is out of range, please enter correct %2").arg(what, what.toLower());
}

std::optional<qint64> WholeNumberOf(const QString& text, qint64 largest)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    qint64 n = 0;
    for (QChar c : t) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
        if (n > largest)
            return std::nullopt;
    }
    return n;
}

QString RegisterRefusalText(const RegisterWrite& w)
{
    switch (w.refusal) {
    case RegisterRefusal::None: return {};
    case RegisterRefusal::NotPicked: return RegisterText::NotPicked;
    case RegisterRefusal::Gone: return RegisterText::Gone;
    case RegisterRefusal::ChangedElsewhere: return RegisterText::ChangedElsewhere;
    case RegisterRefusal::DateMissing: return RegisterText::DateMissing;
    case RegisterRefusal::OutOfRange: return RegisterText::OutOfRange(w.field);
    }
    return {};
}

qint64 NextHotelRecordNo(DbConnection& db)
{
    return highest(db, QStringLiteral("tblHotel")) + 1;
}

qint64 NextVehicleRecordNo(DbConnection& db)
{
    return highest(db, QStringLiteral("tblVehicle")) + 1;
}

std::optional<HotelRecord> HotelNumbered(qint64 recordNo, DbConnection& db)
{
    const Rows rows = db.rows(QStringLiteral("SELECT ") + HotelColumns + QStringLiteral(" FROM tblHotel WHERE RecordNo = ?"),
                              {number(recordNo)});
    if (rows.isEmpty())
        return std::nullopt;
    return hotelOf(rows.first());
}

std::optional<VehicleRecord> VehicleNumbered(qint64 recordNo, DbConnection& db)
{
    const Rows rows = db.rows(QStringLiteral("SELECT ") + VehicleColumns
                                  + QStringLiteral(" FROM tblVehicle WHERE RecordNo = ?"),
                              {number(recordNo)});
    if (rows.isEmpty())
        return std::nullopt;
    return vehicleOf(rows.first());
}

RegisterWrite SaveHotel(const HotelRecord& h, DbConnection& db)
{
    if (!h.date.isValid())
        return refused(RegisterRefusal::DateMissing);
    if (const QString f = outOfRange(h); !f.isEmpty())
        return refused(RegisterRefusal::OutOfRange, f);
    DbTransaction tx(db, true);
    LockNumbering(db, {HotelSeries});
    RegisterWrite w;
    w.recordNo = highest(db, QStringLiteral("tblHotel")) + 1;
    Params values{number(w.recordNo)};
    values += hotelValues(h);
    db.exec(QStringLiteral("INSERT INTO tblHotel (") + HotelColumns
                + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            values);
    tx.commit();
    return w;
}

RegisterWrite SaveVehicle(const VehicleRecord& v, DbConnection& db)
{
    if (const QString f = outOfRange(v); !f.isEmpty())
        return refused(RegisterRefusal::OutOfRange, f);
    DbTransaction tx(db, true);
    LockNumbering(db, {VehicleSeries});
    RegisterWrite w;
    w.recordNo = highest(db, QStringLiteral("tblVehicle")) + 1;
    Params values{number(w.recordNo)};
    values += vehicleValues(v);
    db.exec(QStringLiteral("INSERT INTO tblVehicle (") + VehicleColumns
                + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            values);
    tx.commit();
    return w;
}

RegisterWrite ModifyHotel(const std::optional<HotelRecord>& picked, const HotelRecord& edited, DbConnection& db)
{
    if (!picked)
        return refused(RegisterRefusal::NotPicked);
    if (!edited.date.isValid())
        return refused(RegisterRefusal::DateMissing);
    if (const QString f = outOfRange(edited); !f.isEmpty())
        return refused(RegisterRefusal::OutOfRange, f);
    DbTransaction tx(db, true);
    LockNumbering(db, {HotelSeries});
    RegisterWrite w = checkPicked(picked, rowForWrite(db, QStringLiteral("tblHotel"), HotelColumns, picked->recordNo),
                                  &hotelOf);
    if (w.refusal != RegisterRefusal::None)
        return w;
    Params values = hotelValues(edited);
    values << number(picked->recordNo);
    db.exec(QStringLiteral("UPDATE tblHotel SET HotelName = ?, HotelCode = ?, VDate = ?, Location = ?, HotelType = ?, "
                           "Rooms = ?, Beds = ?, StartDate = ?, EndDate = ?, Rent = ?, Remarks = ?, CareOf = ?, "
                           "UserName = ?, EntryDate = ? WHERE RecordNo = ?"),
            values);
    tx.commit();
    w.recordNo = picked->recordNo;
    return w;
}

RegisterWrite ModifyVehicle(const std::optional<VehicleRecord>& picked, const VehicleRecord& edited, DbConnection& db)
{
    if (!picked)
        return refused(RegisterRefusal::NotPicked);
    if (const QString f = outOfRange(edited); !f.isEmpty())
        return refused(RegisterRefusal::OutOfRange, f);
    DbTransaction tx(db, true);
    LockNumbering(db, {VehicleSeries});
    RegisterWrite w = checkPicked(
        picked, rowForWrite(db, QStringLiteral("tblVehicle"), VehicleColumns, picked->recordNo), &vehicleOf);
    if (w.refusal != RegisterRefusal::None)
        return w;
    Params values = vehicleValues(edited);
    values << number(picked->recordNo);
    db.exec(QStringLiteral("UPDATE tblVehicle SET VehicleNo = ?, VehicleCode = ?, Model = ?, Type = ?, Company = ?, "
                           "PurchaseDate = ?, Price = ?, Seats = ?, License = ?, Insurance = ?, Inspection = ?, "
                           "Transport = ?, Remarks = ?, CareOf = ?, UserName = ?, EntryDate = ? WHERE RecordNo = ?"),
            values);
    tx.commit();
    w.recordNo = picked->recordNo;
    return w;
}

RegisterWrite DeleteHotel(const std::optional<HotelRecord>& picked, DbConnection& db)
{
    if (!picked)
        return refused(RegisterRefusal::NotPicked);
    DbTransaction tx(db, true);
    LockNumbering(db, {HotelSeries});
    RegisterWrite w = checkPicked(picked, rowForWrite(db, QStringLiteral("tblHotel"), HotelColumns, picked->recordNo),
                                  &hotelOf);
    if (w.refusal != RegisterRefusal::None)
        return w;
    db.exec(QStringLiteral("DELETE FROM tblHotel WHERE RecordNo = ?"), {number(picked->recordNo)});
    tx.commit();
    w.recordNo = picked->recordNo;
    return w;
}

RegisterWrite DeleteVehicle(const std::optional<VehicleRecord>& picked, DbConnection& db)
{
    if (!picked)
        return refused(RegisterRefusal::NotPicked);
    DbTransaction tx(db, true);
    LockNumbering(db, {VehicleSeries});
    RegisterWrite w = checkPicked(
        picked, rowForWrite(db, QStringLiteral("tblVehicle"), VehicleColumns, picked->recordNo), &vehicleOf);
    if (w.refusal != RegisterRefusal::None)
        return w;
    db.exec(QStringLiteral("DELETE FROM tblVehicle WHERE RecordNo = ?"), {number(picked->recordNo)});
    tx.commit();
    w.recordNo = picked->recordNo;
    return w;
}

Rows HotelGridRows(const QString& location, DbConnection& db)
{
    return db.rows(QStringLiteral("SELECT RecordNo, HotelName, HotelType, Rooms, Beds, StartDate, EndDate, Rent "
                                  "FROM tblHotel WHERE Location = ? ORDER BY HotelName, RecordNo"),
                   {text(location)});
}

Rows VehicleGridRows(const QString& typeText, DbConnection& db)
{
    return db.rows(QStringLiteral("SELECT RecordNo, VehicleNo, Model, Type, Company, Seats, License, Insurance, "
                                  "Inspection, Transport FROM tblVehicle WHERE ")
                       + Like::condition(QStringLiteral("Type")) + QStringLiteral(" ORDER BY VehicleNo, RecordNo"),
                   {Like::containingLiterally(typeText)});
}

QStringList HotelTypes(DbConnection& db)
{
    return distinctValues(db, QStringLiteral("HotelType"), QStringLiteral("tblHotel"));
}

QStringList VehicleTypes(DbConnection& db)
{
    return distinctValues(db, QStringLiteral("Type"), QStringLiteral("tblVehicle"));
}

QStringList VehicleModels(DbConnection& db)
{
    return distinctValues(db, QStringLiteral("Model"), QStringLiteral("tblVehicle"));
}

QStringList VehicleCompanies(DbConnection& db)
{
    return distinctValues(db, QStringLiteral("Company"), QStringLiteral("tblVehicle"));
}
