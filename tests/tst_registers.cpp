// The hotel and vehicle registers and the alerts as rules, on both engines:
// records saved under the number settled at the insert, modified and
// deleted as picked, a picked record saved as a copy; the refusals (nothing
// picked, gone or changed since the pick, numbers a column cannot hold, no
// date, a hotel or vehicle that names no account), each writing nothing; workstations saving at once never sharing a
// number; raw dates and hostile texts stored verbatim and matched
// literally; the grids and lists; the alerts by status; the invoice list.

#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "services/Alerts.h"
#include "services/Registers.h"
#include "services/ServiceReports.h"
#include "support/RegisterSupport.h"
#include "support/ServiceSupport.h"
#include "support/TestSupport.h"
#include "support/Workstations.h"

#include <QSet>
#include <QSqlRecord>
#include <QTest>

#include <vector>

using namespace RegisterFixture;

namespace {

const QDate Day(2024, 3, 15);
const Stamp Clerk{QStringLiteral("CLERK"), Day};

DbConnection& db()
{
    return DbConnection::shared();
}

// Every row of the three tables, to compare before and after a refused write.
QString dump()
{
    QStringList out;
    for (const char* t : {"tblHotel ORDER BY RecordNo", "tblVehicle ORDER BY RecordNo", "tblAlert ORDER BY SrNo"})
        for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(t))) {
            QStringList cells;
            for (int i = 0; i < r.count(); ++i)
                cells << r.value(i).toString();
            out << cells.join(u'|');
        }
    return out.join(u'\n');
}

QStringList column(const Rows& rows, int c)
{
    QStringList out;
    for (const QSqlRecord& r : rows)
        out << r.value(c).toString();
    return out;
}

} // namespace

class TstRegisters : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    // The rules write the stamp they are given, never the run's user or day.

    void wholeNumbers_data();
    void wholeNumbers();
    void hotelSavedModifiedDeletedAndCopied();
    void vehicleSavedModifiedDeleted();
    void refusalsWriteNothing();
    void recordsNameAnAccount_data();
    void recordsNameAnAccount();
    void parallelSavesNeverShareANumber();
    void hostileTextsStoredVerbatimAndMatchedLiterally();
    void hotelGridByLocation();
    void listsHoldEachValueOnce();
    void alertsByStatus();
    void alertRefusals();
    void invoiceListIsDistinctAndBounded();
};

void TstRegisters::wholeNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("largest");
    QTest::addColumn<qint64>("value");   // -1: refused
    QTest::newRow("empty is 0") << "" << qint64(10) << qint64(0);
    QTest::newRow("blanks are 0") << "  " << qint64(10) << qint64(0);
    QTest::newRow("leading zeros") << "007" << qint64(10) << qint64(7);
    QTest::newRow("the largest") << "2147483647" << RegisterLimits::LargestCount << RegisterLimits::LargestCount;
    QTest::newRow("one beyond") << "2147483648" << RegisterLimits::LargestCount << qint64(-1);
    QTest::newRow("35 digits") << QString(35, u'9') << RegisterLimits::LargestWholeAmount << qint64(-1);
    QTest::newRow("largest amount") << "99999999999" << RegisterLimits::LargestWholeAmount
                                    << RegisterLimits::LargestWholeAmount;
    QTest::newRow("a point") << "1.5" << qint64(10) << qint64(-1);
    QTest::newRow("a sign") << "-1" << qint64(10) << qint64(-1);
    QTest::newRow("Arabic digits") << QStringLiteral("\u0661\u0662") << qint64(100) << qint64(-1);
}

void TstRegisters::wholeNumbers()
{
    QFETCH(QString, text);
    QFETCH(qint64, largest);
    QFETCH(qint64, value);
    QCOMPARE(WholeNumberOf(text, largest).value_or(-1), value);
}

void TstRegisters::hotelSavedModifiedDeletedAndCopied()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    QCOMPARE(HotelStore().nextNumber(), 1);

    // Raw dates as typed: an incomplete one, an impossible one, an empty box.
    HotelRecord h = hotel(Hilton, HiltonCode, Day, RegisterText::Makkah);
    h.startDate = QStringLiteral("3_/01/2020");
    h.endDate = QStringLiteral("99/99/9999");
    RegisterWrite w = HotelStore().save(h, Clerk);
    QCOMPARE(w.refusal, RegisterRefusal::None);
    QCOMPARE(w.recordNo, 1);
    h.startDate = QString();
    h.endDate = QStringLiteral("__/__/____");
    QCOMPARE(HotelStore().save(h, Clerk).recordNo, 2);
    QCOMPARE(HotelStore().nextNumber(), 3);

    std::optional<HotelRecord> first = HotelStore().numbered(1);
    QVERIFY(first);
    QCOMPARE(first->startDate, QStringLiteral("3_/01/2020"));
    QCOMPARE(first->endDate, QStringLiteral("99/99/9999"));
    QCOMPARE(first->userName, QStringLiteral("CLERK"));
    QCOMPARE(first->entryDate, Day);
    QCOMPARE(first->rent, Money::fromUnits(15000));
    QCOMPARE(HotelStore().numbered(2)->startDate, Dates::EmptyMask);
    QCOMPARE(HotelStore().numbered(2)->endDate, Dates::EmptyMask);

    // The picked record modified: its number stays, the user and date are the stamp's.
    const Stamp manager{QStringLiteral("MANAGER"), Day};
    HotelRecord edited = *first;
    edited.location = RegisterText::Madinah;
    edited.rooms = 12;
    w = HotelStore().modify(first, edited, manager);
    QCOMPARE(w.refusal, RegisterRefusal::None);
    QCOMPARE(w.recordNo, 1);
    const std::optional<HotelRecord> after = HotelStore().numbered(1);
    QCOMPARE(after->location, RegisterText::Madinah);
    QCOMPARE(after->rooms, 12);
    QCOMPARE(after->userName, QStringLiteral("MANAGER"));
    QCOMPARE(HotelStore().numbered(2)->location, RegisterText::Makkah);

    // A picked record saved again is a copy under a new number.
    QCOMPARE(HotelStore().save(*after, manager).recordNo, 3);
    HotelRecord copy = *HotelStore().numbered(3);
    copy.recordNo = 1;
    QCOMPARE(copy, *HotelStore().numbered(1));

    // The picked record deleted; the others stay.
    QCOMPARE(HotelStore().remove(HotelStore().numbered(1)).recordNo, 1);
    QVERIFY(!HotelStore().numbered(1));
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblHotel")).toInt(), 2);
    // The next number is the highest stored plus one, whatever was deleted below it.
    QCOMPARE(HotelStore().nextNumber(), 4);
}

void TstRegisters::vehicleSavedModifiedDeleted()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    QCOMPARE(VehicleStore().nextNumber(), 1);
    VehicleRecord v = vehicle(Coaster, CoasterCode, QStringLiteral("BUS"));
    v.purchaseDate = QString();
    QCOMPARE(VehicleStore().save(v, Clerk).recordNo, 1);
    QCOMPARE(VehicleStore().save(vehicle(Hiace, HiaceCode, QStringLiteral("VAN")), Clerk).recordNo, 2);
    std::optional<VehicleRecord> picked = VehicleStore().numbered(1);
    QCOMPARE(picked->purchaseDate, Dates::EmptyMask);
    QCOMPARE(picked->insurance, Dates::EmptyMask);
    QCOMPARE(picked->license, QStringLiteral("10/01/2025"));
    QCOMPARE(picked->price, Money::fromUnits(250000));
    VehicleRecord edited = *picked;
    edited.seats = 29;
    edited.model = QStringLiteral("Land Cruiser 'LC'");
    QCOMPARE(VehicleStore().modify(picked, edited, Clerk).refusal, RegisterRefusal::None);
    QCOMPARE(VehicleStore().numbered(1)->seats, 29);
    QCOMPARE(VehicleStore().numbered(1)->model, QStringLiteral("Land Cruiser 'LC'"));
    QCOMPARE(VehicleStore().remove(VehicleStore().numbered(2)).refusal, RegisterRefusal::None);
    QVERIFY(!VehicleStore().numbered(2));
    QCOMPARE(VehicleStore().nextNumber(), 2);
}

void TstRegisters::recordsNameAnAccount_data()
{
    QTest::addColumn<bool>("vehicle");
    QTest::addColumn<bool>("modify");       // the stored record 1 modified, else a new one saved
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");   // empty: written
    const QString notFound = QStringLiteral("Party name not found, please enter correct party name");
    QTest::newRow("hotel that is no account") << false << false << "NOBODY INN" << notFound;
    QTest::newRow("hotel left empty") << false << false << "" << notFound;
    QTest::newRow("hotel changed to no account") << false << true << "NOBODY INN" << notFound;
    QTest::newRow("hotel in another case, with blanks") << false << false << " hilton makkah " << "";
    QTest::newRow("hotel changed to another account") << false << true << "ELAF AL MASHAER" << "";
    QTest::newRow("vehicle that is no account") << true << false << "NO SUCH VAN" << notFound;
    QTest::newRow("vehicle changed to empty") << true << true << "" << notFound;
    QTest::newRow("vehicle as named") << true << false << "HIACE KSA 5678" << "";
}

// The registers store a hotel or a vehicle only while its name names an
// account, as the windows check, in the windows' words.
void TstRegisters::recordsNameAnAccount()
{
    QFETCH(bool, vehicle);
    QFETCH(bool, modify);
    QFETCH(QString, name);
    QFETCH(QString, message);
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    QCOMPARE(HotelStore().save(hotel(Hilton, HiltonCode, Day, RegisterText::Makkah), Clerk).recordNo, 1);
    QCOMPARE(VehicleStore().save(RegisterFixture::vehicle(Coaster, CoasterCode, QStringLiteral("BUS")), Clerk).recordNo,
             1);
    const QString before = dump();
    RegisterWrite w;
    if (vehicle) {
        const VehicleRecord stored = *VehicleStore().numbered(1);
        VehicleRecord v = stored;
        v.vehicleNo = name;
        w = modify ? VehicleStore().modify(stored, v, Clerk) : VehicleStore().save(v, Clerk);
    } else {
        const HotelRecord stored = *HotelStore().numbered(1);
        HotelRecord h = stored;
        h.hotelName = name;
        w = modify ? HotelStore().modify(stored, h, Clerk) : HotelStore().save(h, Clerk);
    }
    QCOMPARE(RegisterRefusalText(w), message);
    if (!message.isEmpty()) {
        QCOMPARE(dump(), before);
        return;
    }
    QCOMPARE(w.recordNo, modify ? 1 : 2);
    const QString stored = vehicle ? VehicleStore().numbered(w.recordNo)->vehicleNo
                                   : HotelStore().numbered(w.recordNo)->hotelName;
    QCOMPARE(stored, name);   // as given
}

void TstRegisters::refusalsWriteNothing()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    QCOMPARE(HotelStore().save(hotel(Hilton, HiltonCode, Day, RegisterText::Makkah), Clerk).recordNo, 1);
    QCOMPARE(VehicleStore().save(vehicle(Coaster, CoasterCode, QStringLiteral("BUS")), Clerk).recordNo, 1);
    const QString before = dump();
    const HotelRecord h = *HotelStore().numbered(1);
    const VehicleRecord v = *VehicleStore().numbered(1);

    // Nothing picked.
    QCOMPARE(HotelStore().modify(std::nullopt, h, Clerk).refusal, RegisterRefusal::NotPicked);
    QCOMPARE(HotelStore().remove(std::nullopt).refusal, RegisterRefusal::NotPicked);
    QCOMPARE(VehicleStore().modify(std::nullopt, v, Clerk).refusal, RegisterRefusal::NotPicked);
    QCOMPARE(VehicleStore().remove(std::nullopt).refusal, RegisterRefusal::NotPicked);

    // Numbers no column holds, named as their boxes are; the largest pass.
    struct Case {
        const char* field;
        std::function<void(HotelRecord&)> hotel;
        std::function<void(VehicleRecord&)> vehicle;
    };
    const QList<Case> cases{
        {"Rooms", [](HotelRecord& r) { r.rooms = RegisterLimits::LargestCount + 1; }, nullptr},
        {"Beds", [](HotelRecord& r) { r.beds = -1; }, nullptr},
        {"Rent amount", [](HotelRecord& r) { r.rent = Money::fromUnits(RegisterLimits::LargestWholeAmount + 1); }, nullptr},
        {"Rent amount", [](HotelRecord& r) { r.rent = *Money::parse(QStringLiteral("10.5")); }, nullptr},
        {"Price", nullptr, [](VehicleRecord& r) { r.price = Money::fromUnits(RegisterLimits::LargestWholeAmount + 1); }},
        {"Seats", nullptr, [](VehicleRecord& r) { r.seats = RegisterLimits::LargestCount + 1; }},
    };
    for (const Case& c : cases) {
        RegisterWrite saved, modified;
        if (c.hotel) {
            HotelRecord bad = h;
            c.hotel(bad);
            saved = HotelStore().save(bad, Clerk);
            modified = HotelStore().modify(h, bad, Clerk);
        } else {
            VehicleRecord bad = v;
            c.vehicle(bad);
            saved = VehicleStore().save(bad, Clerk);
            modified = VehicleStore().modify(v, bad, Clerk);
        }
        for (const RegisterWrite& w : {saved, modified}) {
            QCOMPARE(w.refusal, RegisterRefusal::OutOfRange);
            QCOMPARE(w.field, QString::fromLatin1(c.field));
            QCOMPARE(RegisterRefusalText(w), RegisterText::OutOfRange(QString::fromLatin1(c.field)));
        }
    }
    QCOMPARE(RegisterText::OutOfRange(QStringLiteral("Rooms")),
             QStringLiteral("Rooms is out of range, please enter correct rooms"));

    // No valid record date.
    HotelRecord undated = h;
    undated.date = QDate();
    QCOMPARE(HotelStore().save(undated, Clerk).refusal, RegisterRefusal::DateMissing);
    QCOMPARE(HotelStore().modify(h, undated, Clerk).refusal, RegisterRefusal::DateMissing);
    QCOMPARE(dump(), before);

    // Changed on another workstation since the pick: the stale pick changes nothing.
    HotelRecord other = h;
    other.remarks = QStringLiteral("CHANGED ELSEWHERE");
    QCOMPARE(HotelStore().modify(h, other, Clerk).refusal, RegisterRefusal::None);
    HotelRecord mine = h;
    mine.rooms = 99;
    QCOMPARE(HotelStore().modify(h, mine, Clerk).refusal, RegisterRefusal::ChangedElsewhere);
    QCOMPARE(HotelStore().remove(h).refusal, RegisterRefusal::ChangedElsewhere);
    VehicleRecord otherVehicle = v;
    otherVehicle.company = QStringLiteral("NISSAN");
    QCOMPARE(VehicleStore().modify(v, otherVehicle, Clerk).refusal, RegisterRefusal::None);
    QCOMPARE(VehicleStore().remove(v).refusal, RegisterRefusal::ChangedElsewhere);
    QCOMPARE(HotelStore().numbered(1)->remarks, QStringLiteral("CHANGED ELSEWHERE"));
    QCOMPARE(VehicleStore().numbered(1)->company, QStringLiteral("NISSAN"));

    // Gone since the pick.
    const std::optional<HotelRecord> picked = HotelStore().numbered(1);
    const std::optional<VehicleRecord> pickedVehicle = VehicleStore().numbered(1);
    db().exec(QStringLiteral("DELETE FROM tblHotel"));
    db().exec(QStringLiteral("DELETE FROM tblVehicle"));
    QCOMPARE(HotelStore().modify(picked, mine, Clerk).refusal, RegisterRefusal::Gone);
    QCOMPARE(HotelStore().remove(picked).refusal, RegisterRefusal::Gone);
    QCOMPARE(VehicleStore().modify(pickedVehicle, v, Clerk).refusal, RegisterRefusal::Gone);
    QCOMPARE(VehicleStore().remove(pickedVehicle).refusal, RegisterRefusal::Gone);
    QCOMPARE(dump(), QString());
}

void TstRegisters::parallelSavesNeverShareANumber()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    constexpr int Workers = 4;
    constexpr int Rounds = 8;
    std::vector<QList<qint64>> hotels(Workers), vehicles(Workers);
    // Every workstation shows the same next numbers, then all save at once.
    const QStringList allErrors = TestSupport::RunWorkstations(
        tmp, QStringLiteral("workstation"), Workers, Rounds, {}, [&](TestSupport::Workstation& ws) {
            const RegisterWrite h =
                HotelStore().save(hotel(Hilton, HiltonCode, Day, RegisterText::Makkah), Clerk, ws.conn);
            const RegisterWrite v =
                VehicleStore().save(vehicle(Coaster, CoasterCode, QStringLiteral("BUS")), Clerk, ws.conn);
            hotels[ws.number] << h.recordNo;
            vehicles[ws.number] << v.recordNo;
        });
    QSet<qint64> hotelNumbers, vehicleNumbers;
    for (int w = 0; w < Workers; ++w) {
        for (qint64 n : hotels[w])
            hotelNumbers.insert(n);
        for (qint64 n : vehicles[w])
            vehicleNumbers.insert(n);
    }
    QCOMPARE(allErrors, QStringList());
    QCOMPARE(hotelNumbers.size(), Workers * Rounds);
    QCOMPARE(vehicleNumbers.size(), Workers * Rounds);
    QCOMPARE(db().scalar(QStringLiteral("SELECT MAX(RecordNo) FROM tblHotel")).toLongLong(), Workers * Rounds);
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(DISTINCT RecordNo) FROM tblVehicle")).toLongLong(),
             Workers * Rounds);
    // The unique index guards the number besides.
    QVERIFY_THROWS_EXCEPTION(DbError, db().exec(QStringLiteral("INSERT INTO tblHotel (RecordNo, VDate) VALUES (1, ?)"),
                                                {Dates::toDb(Day)}));
}

void TstRegisters::hostileTextsStoredVerbatimAndMatchedLiterally()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    const QStringList texts{QStringLiteral("O'HARA"),
                            QStringLiteral("' OR '1'='1"),
                            QStringLiteral("100%"),
                            QStringLiteral("A_B"),
                            QStringLiteral("AXB"),
                            QStringLiteral("*?"),
                            QStringLiteral("back\\slash"),
                            QString(300, u'W'),
                            QStringLiteral("فندق مكة"),
                            QStringLiteral("ÇAĞ İSTANBUL"),
                            QStringLiteral("mini bus"),
                            QStringLiteral("BUS")};
    // Each text is a vehicle's account too: a record names an account.
    for (int i = 0; i < texts.size(); ++i)
        db().exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES (?, ?)"),
                  {QStringLiteral("21-11-%1").arg(101 + i), texts[i]});
    QList<qint64> numbers;
    for (const QString& t : texts) {
        HotelRecord h = hotel(Hilton, HiltonCode, Day, t);
        h.remarks = t;
        h.hotelType = t;
        VehicleRecord v = vehicle(Coaster, CoasterCode, t);
        v.vehicleNo = t;
        v.model = t;
        v.remarks = t;
        numbers << HotelStore().save(h, Clerk).recordNo;
        QCOMPARE(VehicleStore().save(v, Clerk).recordNo, numbers.last());
        Alert a = alert(t, Day, AlertText::Process);
        a.remarks = t;
        QCOMPARE(AlertStore().save(a, Clerk).recordNo, numbers.last());
    }
    for (int i = 0; i < texts.size(); ++i) {
        const HotelRecord h = *HotelStore().numbered(numbers[i]);
        const VehicleRecord v = *VehicleStore().numbered(numbers[i]);
        const Alert a = *AlertStore().numbered(numbers[i]);
        for (const QString& stored :
             {h.location, h.remarks, h.hotelType, v.type, v.model, v.remarks, v.vehicleNo, a.subject, a.remarks})
            QCOMPARE(stored, texts[i]);
        // The location is matched as the database compares, never as a pattern.
        QCOMPARE(column(HotelGridRows(texts[i]), 0), QStringList{QString::number(numbers[i])});
    }

    // The vehicle grid: the types containing the text, every character
    // standing for itself, without regard to case; by vehicle name.
    const auto typesFor = [&](const QString& typed) { return column(VehicleGridRows(typed), 3); };
    QCOMPARE(typesFor(QStringLiteral("%")), QStringList{QStringLiteral("100%")});
    QCOMPARE(typesFor(QStringLiteral("_")), QStringList{QStringLiteral("A_B")});
    QCOMPARE(typesFor(QStringLiteral("a_b")), QStringList{QStringLiteral("A_B")});
    QCOMPARE(typesFor(QStringLiteral("' OR '1'='1")), QStringList{QStringLiteral("' OR '1'='1")});
    QCOMPARE(typesFor(QStringLiteral("'")), (QStringList{QStringLiteral("' OR '1'='1"), QStringLiteral("O'HARA")}));
    QCOMPARE(typesFor(QStringLiteral("*")), QStringList{QStringLiteral("*?")});
    QCOMPARE(typesFor(QStringLiteral("\\")), QStringList{QStringLiteral("back\\slash")});
    QCOMPARE(typesFor(QStringLiteral("çağ")), QStringList{QStringLiteral("ÇAĞ İSTANBUL")});
    QCOMPARE(typesFor(QStringLiteral("مكة")), QStringList{QStringLiteral("فندق مكة")});
    QCOMPARE(typesFor(QStringLiteral("bus")), (QStringList{QStringLiteral("BUS"), QStringLiteral("mini bus")}));
    QCOMPARE(typesFor(QString()).size(), texts.size());
    QCOMPARE(typesFor(QStringLiteral("NO SUCH TYPE")), QStringList());
    // Each subject once in the alert list, as stored.
    QCOMPARE(AlertSubjects().size(), texts.size());
    QVERIFY(AlertSubjects().contains(QStringLiteral("' OR '1'='1")));
}

void TstRegisters::hotelGridByLocation()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    HotelStore().save(hotel(Hilton, HiltonCode, Day, RegisterText::Makkah), Clerk);
    HotelStore().save(hotel(Elaf, ElafCode, Day, RegisterText::Makkah), Clerk);
    HotelStore().save(hotel(Hilton, HiltonCode, Day, RegisterText::Madinah), Clerk);
    HotelStore().save(hotel(Elaf, ElafCode, Day, QStringLiteral("JEDDAH")), Clerk);
    const Rows makkah = HotelGridRows(QStringLiteral("makkah"));
    QCOMPARE(column(makkah, 0), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
    QCOMPARE(column(makkah, 1), (QStringList{Elaf, Hilton}));
    QCOMPARE(makkah.first().count(), 8);
    QCOMPARE(column(HotelGridRows(QStringLiteral("MAKK")), 0), QStringList());
    QCOMPARE(column(HotelGridRows(QStringLiteral("JEDDAH")), 0), QStringList{QStringLiteral("4")});
    QCOMPARE(column(HotelGridRows(QString()), 0), QStringList());
}

void TstRegisters::listsHoldEachValueOnce()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    QCOMPARE(HotelTypes(), QStringList());
    QCOMPARE(VehicleTypes(), QStringList());
    HotelRecord h = hotel(Hilton, HiltonCode, Day, RegisterText::Makkah);
    HotelStore().save(h, Clerk);
    HotelStore().save(h, Clerk);
    h.hotelType = QString();
    HotelStore().save(h, Clerk);
    h.hotelType = QStringLiteral("3 STAR");
    HotelStore().save(h, Clerk);
    QCOMPARE(HotelTypes(), (QStringList{QStringLiteral("3 STAR"), QStringLiteral("5 STAR")}));
    VehicleRecord v = vehicle(Coaster, CoasterCode, QStringLiteral("BUS"));
    VehicleStore().save(v, Clerk);
    v.type = QStringLiteral("VAN");
    v.model = QString();
    v.company = QStringLiteral("NISSAN");
    VehicleStore().save(v, Clerk);
    VehicleStore().save(v, Clerk);
    QCOMPARE(VehicleTypes(), (QStringList{QStringLiteral("BUS"), QStringLiteral("VAN")}));
    QCOMPARE(VehicleModels(), QStringList{QStringLiteral("2022")});
    QCOMPARE(VehicleCompanies(), (QStringList{QStringLiteral("NISSAN"), QStringLiteral("TOYOTA")}));
}

void TstRegisters::alertsByStatus()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    QCOMPARE(AlertStore().nextNumber(), 1);
    QCOMPARE(AlertGridRows(AlertText::Process).size(), 0);
    Alert visa = alert(QStringLiteral("VISA RENEWAL"), QDate(2024, 4, 1), AlertText::Process, 1500);
    QCOMPARE(AlertStore().save(visa, Clerk).recordNo, 1);
    const Alert insurance = alert(QStringLiteral("INSURANCE"), QDate(2024, 3, 20), AlertText::Process);
    const Alert visaDone = alert(QStringLiteral("VISA RENEWAL"), QDate(2024, 1, 5), AlertText::Complete);
    QCOMPARE(AlertStore().save(insurance, Clerk).recordNo, 2);
    QCOMPARE(AlertStore().save(visaDone, Clerk).recordNo, 3);
    QCOMPARE(AlertStore().nextNumber(), 4);

    // By alert date; the event date as stored.
    const Rows open = AlertGridRows(AlertText::Process);
    QCOMPARE(column(open, 0), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
    QCOMPARE(open.first().value(3).toString(), Dates::EmptyMask);
    QCOMPARE(column(AlertGridRows(AlertText::Complete), 0), QStringList{QStringLiteral("3")});
    QCOMPARE(AlertSubjects(), (QStringList{QStringLiteral("INSURANCE"), QStringLiteral("VISA RENEWAL")}));

    // A status change moves the alert to the other grid.
    std::optional<Alert> picked = AlertStore().numbered(1);
    QCOMPARE(picked->amount, Money::fromUnits(1500));
    QCOMPARE(picked->userName, QStringLiteral("CLERK"));
    Alert done = *picked;
    done.status = AlertText::Complete;
    done.eventDate = QStringLiteral("0_/04/2024");
    QCOMPARE(AlertStore().modify(picked, done, Clerk).recordNo, 1);
    QCOMPARE(column(AlertGridRows(AlertText::Process), 0), QStringList{QStringLiteral("2")});
    QCOMPARE(column(AlertGridRows(AlertText::Complete), 0), (QStringList{QStringLiteral("3"), QStringLiteral("1")}));
    QCOMPARE(AlertStore().numbered(1)->eventDate, QStringLiteral("0_/04/2024"));

    // The number shown is a preview: once the highest is deleted the
    // database still gives the next alert a number of its own.
    QCOMPARE(AlertStore().remove(AlertStore().numbered(3)).recordNo, 3);
    QCOMPARE(AlertStore().nextNumber(), 3);
    const qint64 next = AlertStore().save(alert(QStringLiteral("PERMIT"), Day, AlertText::Process), Clerk).recordNo;
    QVERIFY(next >= 3);
    QVERIFY(AlertStore().numbered(next));
}

void TstRegisters::alertRefusals()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    AlertStore().save(alert(QStringLiteral("VISA"), Day, AlertText::Process, 10), Clerk);
    const std::optional<Alert> picked = AlertStore().numbered(1);
    const QString before = dump();
    Alert a = *picked;
    QCOMPARE(AlertStore().modify(std::nullopt, a, Clerk).refusal, RegisterRefusal::NotPicked);
    QCOMPARE(AlertStore().remove(std::nullopt).refusal, RegisterRefusal::NotPicked);
    a.alertDate = QDate();
    QCOMPARE(AlertStore().save(a, Clerk).refusal, RegisterRefusal::DateMissing);
    a = *picked;
    a.amount = Money::fromUnits(RegisterLimits::LargestWholeAmount + 1);
    QCOMPARE(AlertStore().save(a, Clerk).refusal, RegisterRefusal::OutOfRange);
    QCOMPARE(AlertStore().modify(picked, a, Clerk).field, QStringLiteral("Amount"));
    a = *picked;
    a.status = QStringLiteral("process");
    QCOMPARE(AlertStore().save(a, Clerk).refusal, RegisterRefusal::OutOfRange);
    QCOMPARE(dump(), before);

    a = *picked;
    a.amount = Money::fromUnits(RegisterLimits::LargestWholeAmount);
    QCOMPARE(AlertStore().modify(picked, a, Clerk).refusal, RegisterRefusal::None);
    QCOMPARE(AlertStore().numbered(1)->amount, Money::fromUnits(RegisterLimits::LargestWholeAmount));
    QCOMPARE(AlertStore().remove(picked).refusal, RegisterRefusal::ChangedElsewhere);
    const std::optional<Alert> again = AlertStore().numbered(1);
    db().exec(QStringLiteral("DELETE FROM tblAlert"));
    QCOMPARE(AlertStore().modify(again, a, Clerk).refusal, RegisterRefusal::Gone);
    QCOMPARE(AlertStore().remove(again).refusal, RegisterRefusal::Gone);
}

void TstRegisters::invoiceListIsDistinctAndBounded()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    using ServiceFixture::Acme;
    using ServiceFixture::AcmeCode;
    using ServiceFixture::Alpha;
    using ServiceFixture::AlphaCode;
    const QDate mar1(2024, 3, 1), mar31(2024, 3, 31);
    // Two entries of one voucher, invoice and date: one row.
    addEntry({1, 7, QStringLiteral("INV-7"), mar1, AcmeCode, Acme, AlphaCode, Alpha, QStringLiteral("HOTEL"), "100", "80"});
    addEntry({2, 7, QStringLiteral("INV-7"), mar1, AcmeCode, Acme, AlphaCode, Alpha, QStringLiteral("VISA"), "50", "40"});
    addEntry({3, 3, QStringLiteral("3"), mar31, AcmeCode, Acme, AlphaCode, Alpha, QStringLiteral("BUS"), "10", "5",
              QStringLiteral("ASIF"), QStringLiteral("XOOK")});
    addEntry({4, 4, QStringLiteral("4"), mar31, AcmeCode, Acme, AlphaCode, Alpha, QStringLiteral("BUS"), "10", "5",
              QStringLiteral("ASIF"), QStringLiteral("CANCELLED")});
    addEntry({5, 5, QStringLiteral("5"), QDate(2024, 2, 29), AcmeCode, Acme, AlphaCode, Alpha, QStringLiteral("X"), "1", "1"});
    addEntry({6, 6, QStringLiteral("6"), QDate(2024, 4, 1), AcmeCode, Acme, AlphaCode, Alpha, QStringLiteral("X"), "1", "1"});
    const Rows rows = InvoiceListRows(mar1, mar31);
    QCOMPARE(column(rows, 0), (QStringList{QStringLiteral("3"), QStringLiteral("7")}));
    QCOMPARE(column(rows, 1), (QStringList{QStringLiteral("3"), QStringLiteral("INV-7")}));
    QCOMPARE(Dates::fromDb(rows.last().value(2)), mar1);
    QCOMPARE(InvoiceListRows(mar31, mar1).size(), 0);
    QCOMPARE(column(InvoiceListRows(QDate(2024, 2, 29), QDate(2024, 2, 29)), 0), QStringList{QStringLiteral("5")});
}

QTEST_MAIN(TstRegisters)
#include "tst_registers.moc"
