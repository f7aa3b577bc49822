/*
 * Fills a ledger year's registers with made-up rows and runs a benchmark against such a year on
 * SQLite and, when a test server is named, on PostgreSQL. Rows go in through insertRows, which
 * groups them into multi-row INSERT statements of 25, wrapped in a transaction a table. Draw,
 * seeded with a fixed number, makes every value, so each run writes the same data in the same
 * order. FillRegisters writes the care-of persons first, since the customers, hotels, vehicles and
 * store rows pick their names from that list. RunOnBothEngines builds and fills each database,
 * hands it to the benchmark, then closes it.
 */
#include "bench/BenchYear.h"

#include "bench/BenchSupport.h"
#include "core/data/Dates.h"
#include "core/data/Schema.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <random>

namespace LedgerYear {

void insertRows(DbConnection& db, const QString& table, const QStringList& columns, const QList<Params>& rows)
{
    const int batch = 25;
    // One placeholder group for a row: with three columns it is "(?, ?, ?)".
    const QString one = QStringLiteral("(") + QStringLiteral("?, ").repeated(columns.size() - 1) + QStringLiteral("?)");
    // Sixty rows go in as statements of 25, 25 and 10 rows, each binding its rows' values in
    // column order.
    for (int start = 0; start < rows.size(); start += batch) {
        const int end = std::min<int>(rows.size(), start + batch);
        Params p;
        for (int i = start; i < end; ++i)
            p << rows[i];
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(u',')) +
                    QStringList(end - start, one).join(u','),
                p);
    }
}

namespace {

// Rows in multi-row inserts of 25, as the ledger's load writes them, all in
// one transaction.
void insertRowsAtOnce(DbConnection& db, const QString& table, const QStringList& columns, const QList<Params>& rows)
{
    DbTransaction tx(db, true);
    insertRows(db, table, columns, rows);
    tx.commit();
}

class Draw {
public:
    explicit Draw(quint64 seed) : rnd_(seed) {}
    double uniform() { return std::uniform_real_distribution<double>(0, 1)(rnd_); }
    // The min keeps a draw at n - 1 should the product round up to n.
    int below(int n) { return std::min(n - 1, int(uniform() * n)); }
    // Mostly the first few of n, seldom the last.
    int skewed(int n) { return std::min(n - 1, int(std::pow(uniform(), 2.0) * n)); }
    // A day from YearStart to YearEnd, both ends included.
    QDate day() { return YearStart.addDays(below(YearStart.daysTo(YearEnd) + 1)); }
    // Whole units of money as ten-thousandths.
    qint64 units(int from, int to) { return qint64(from + below(to - from + 1)) * 10000; }
    template <class T> const T& of(const QList<T>& list) { return list[below(int(list.size()))]; }

private:
    std::mt19937_64 rnd_;
};

// Accounts come in the generator's order, and the pointers point into g.accounts, so they are
// valid only while g is.
QList<const Account*> accountsOf(const Generator& g, const QStringList& prefixes)
{
    QList<const Account*> out;
    for (const Account& a : g.accounts)
        for (const QString& p : prefixes)
            if (a.code.startsWith(p))
                out << &a;
    return out;
}

} // namespace

void FillRegisters(DbConnection& db, const Generator& g, const RegisterSizes& n)
{
    // The fixed seed makes each fill give the same registers, so runs on either engine compare
    // like with like.
    Draw d(20260615);
    const QString user = QStringLiteral("CLERK1");
    const QVariant entry = Dates::toDb(YearStart);

    // The care-of persons, and the customers in their care: a person's
    // share of the customers falls off with the person's rank.
    const QStringList persons{"AHMED RAZA", "BILAL KHAN", "FAROOQ AZIZ", "HAMID NAWAZ", "IMRAN QURESHI",
                              "JAVED IQBAL", "KASHIF MEHMOOD", "NADEEM ABBAS", "RASHID LATIF", "SAJID HUSSAIN",
                              "TARIQ JAMIL", "ZAHID AKRAM"};
    QStringList careOf;
    for (int i = 0; i < n.careOfPersons; ++i)
        careOf << (i < persons.size() ? persons[i] : QStringLiteral("CARE OF PERSON %1").arg(i + 1));
    QList<Params> rows;
    for (const QString& c : careOf)
        rows.append({c, QStringLiteral("SALES OFFICER"), user});
    insertRowsAtOnce(db, QStringLiteral("tblCareOf"), {"Name", "Designation", "UserName"}, rows);
    QHash<QString, QStringList> inCare;
    // Each customer account (codes starting 17- or 18-) goes to a care-of person with a chance of
    // five in six, the person chosen by skewed rank; the rest keep no care-of person.
    for (const Account* a : accountsOf(g, {QStringLiteral("17-"), QStringLiteral("18-")}))
        if (d.uniform() < 5.0 / 6.0)
            inCare[careOf[d.skewed(int(careOf.size()))]] << a->code;
    {
        DbTransaction tx(db, true);
        // One UPDATE a person, with one placeholder a customer code after the name's; persons with
        // no customers are skipped.
        for (const QString& c : careOf) {
            const QStringList& codes = inCare.value(c);
            if (codes.isEmpty())
                continue;
            Params p{c};
            for (const QString& code : codes)
                p << code;
            db.exec(QStringLiteral("UPDATE tblPartyInfo SET CareOf = ? WHERE PartyCode IN (%1)")
                        .arg(QStringList(int(codes.size()), QStringLiteral("?")).join(u',')),
                    p);
        }
        tx.commit();
    }

    // The hotel register: the hotel accounts, a few of them busy, in the
    // usual cities.
    const QList<const Account*> hotels = accountsOf(g, {QStringLiteral("14-20")});
    const QStringList cities{"MAKKAH", "MADINAH", "JEDDAH", "DUBAI", "ISTANBUL", "KUALA LUMPUR", "BANGKOK", "LONDON",
                             "LAHORE", "KARACHI", "ISLAMABAD", "BAKU"};
    const QStringList hotelTypes{"3 STAR", "4 STAR", "5 STAR", "APARTMENT"};
    rows.clear();
    for (int i = 1; i <= n.hotels; ++i) {
        // The hotel is drawn skewed so a few are busy, and its city comes from its index, so each
        // hotel stays in one city.
        const int hotel = d.skewed(int(hotels.size()));
        const Account* h = hotels[hotel];
        const QDate date = d.day();
        // Check-in is within 60 days of the booking date and the stay is 1 to 14 nights.
        const QDate in = date.addDays(d.below(60)), out = in.addDays(1 + d.below(14));
        rows.append({i, h->name, h->code, Dates::toDb(date), cities[hotel % cities.size()],
                     d.of(hotelTypes), 1 + d.below(6), 1 + d.below(12), Dates::show(in), Dates::show(out),
                     d.units(40, 900), QStringLiteral("BOOKED"), d.of(careOf), user, Dates::toDb(date)});
    }
    insertRowsAtOnce(db, QStringLiteral("tblHotel"),
               {"RecordNo", "HotelName", "HotelCode", "VDate", "Location", "HotelType", "Rooms", "Beds", "StartDate",
                "EndDate", "Rent", "Remarks", "CareOf", "UserName", "EntryDate"},
               rows);

    // The vehicle register: one record a vehicle, each under one of the
    // vehicle accounts.
    const QList<const Account*> vehicleAccounts = accountsOf(g, {QStringLiteral("21-11")});
    const QStringList types{"CAR", "VAN", "COASTER", "BUS", "JEEP"},
        companies{"TOYOTA", "HONDA", "SUZUKI", "HINO", "NISSAN", "ISUZU"};
    rows.clear();
    for (int i = 1; i <= n.vehicles; ++i) {
        const Account* a = vehicleAccounts[d.below(int(vehicleAccounts.size()))];
        // Bought one to eight years before the year starts, on any of the first 365 days after
        // that date.
        const QDate bought = YearStart.addYears(-1 - d.below(8)).addDays(d.below(365));
        const QDate renew = d.day();
        // Vehicle numbers run LEA-1001 upward with the record number, the range the store's issues
        // draw from.
        rows.append({i, QStringLiteral("LEA-%1").arg(1000 + i), a->code, QStringLiteral("%1").arg(2012 + d.below(14)),
                     d.of(types), d.of(companies), Dates::show(bought), d.units(900000, 9000000) / 100 * 100,
                     4 + d.below(40), Dates::show(renew), Dates::show(renew.addDays(d.below(90))),
                     Dates::show(renew.addDays(d.below(120))), Dates::show(renew.addDays(d.below(180))),
                     QStringLiteral("IN SERVICE"), d.of(careOf), user, entry});
    }
    insertRowsAtOnce(db, QStringLiteral("tblVehicle"),
               {"RecordNo", "VehicleNo", "VehicleCode", "Model", "Type", "Company", "PurchaseDate", "Price", "Seats",
                "License", "Insurance", "Inspection", "Transport", "Remarks", "CareOf", "UserName", "EntryDate"},
               rows);

    // The store: items, receipts of a few lines a bill, issues to the
    // vehicles; some items move often, most seldom.
    const QStringList kinds{"TYRE", "BATTERY", "OIL FILTER", "AIR FILTER", "BRAKE PAD", "SPARK PLUG", "FAN BELT",
                            "ENGINE OIL", "RADIATOR HOSE", "HEAD LAMP"};
    auto itemCode = [](int i) { return QString::number(1000 + i); };
    rows.clear();
    for (int i = 0; i < n.items; ++i)
        rows.append({itemCode(i), QStringLiteral("%1 %2").arg(kinds[i % kinds.size()]).arg(i / kinds.size() + 1, 3, 10, QChar(u'0')),
                     kinds[i % kinds.size()] == QLatin1String("ENGINE OIL") ? QStringLiteral("LTR") : QStringLiteral("PCS"),
                     d.of(types)});
    insertRowsAtOnce(db, QStringLiteral("tblItemCoding"), {"ItemCode", "ItemName", "UnitType", "VehicleType"}, rows);
    rows.clear();
    for (int i = 1; i <= n.receipts; ++i) {
        const qint64 q = 1 + d.below(50), rate = d.units(5, 5000);
        const QDate date = d.day();
        // The bill number rises every fourth receipt, so receipts 1 to 3 share INV-1 and 4 to 7
        // share INV-2; items are drawn skewed so a few move often.
        rows.append({QStringLiteral("SR"), i, QStringLiteral("INV-%1").arg(1 + i / 4), Dates::toDb(date),
                     itemCode(d.skewed(n.items)), QStringLiteral("SUPPLIER %1").arg(1 + d.below(40)), q, rate, rate * q,
                     QStringLiteral("STORE"), QStringLiteral(""), user, Dates::toDb(date)});
    }
    insertRowsAtOnce(db, QStringLiteral("tblStock"),
               {"VoucherType", "VoucherNo", "BillNo", "VDate", "ItemCode", "PartyName", "Quantity", "Rate", "Amount",
                "ReceivedBy", "Remarks", "UserName", "EntryDate"},
               rows);
    rows.clear();
    for (int i = 1; i <= n.issues; ++i) {
        const qint64 q = 1 + d.below(20), rate = d.units(5, 5000);
        const QDate date = d.day();
        const Account* a = vehicleAccounts[d.below(int(vehicleAccounts.size()))];
        // Issues share a bill three at a time: 1 and 2 on B-1, 3 to 5 on B-2; the vehicle number
        // and the account named are drawn apart.
        rows.append({QStringLiteral("SI"), i, QStringLiteral("B-%1").arg(1 + i / 3), Dates::toDb(date),
                     itemCode(d.skewed(n.items)), QStringLiteral("LEA-%1").arg(1001 + d.below(n.vehicles)), q, rate,
                     rate * q, QStringLiteral("STORE KEEPER %1").arg(1 + d.below(4)), QStringLiteral(""), user,
                     Dates::toDb(date), a->name});
    }
    insertRowsAtOnce(db, QStringLiteral("tblStockIssue"),
               {"VoucherType", "VoucherNo", "BillNo", "VDate", "ItemCode", "VehicleNo", "Issue", "Rate", "Amount",
                "IssuedBy", "Remarks", "UserName", "EntryDate", "PartyName"},
               rows);

    // The alerts: those still open and those done, dated over the year.
    const QStringList subjects{"VISA EXPIRY", "TICKET REISSUE", "HOTEL DEPOSIT", "VEHICLE INSPECTION",
                               "PAYMENT FOLLOW UP", "PASSPORT RENEWAL"};
    rows.clear();
    for (int i = 0; i < n.processAlerts + n.completeAlerts; ++i) {
        const QDate date = d.day();
        rows.append({QStringLiteral("%1 %2").arg(d.of(subjects)).arg(i + 1), Dates::toDb(date),
                     Dates::show(date.addDays(d.below(30))), d.units(0, 5000), QStringLiteral("CALL THE CUSTOMER"),
                     i < n.processAlerts ? QStringLiteral("PROCESS") : QStringLiteral("COMPLETE"), user,
                     Dates::toDb(date)});
    }
    insertRowsAtOnce(db, QStringLiteral("tblAlert"),
               {"Subject", "AlertDate", "EventDate", "Amount", "Remarks", "Status", "UserName", "EntryDate"}, rows);
}

int RunOnBothEngines(const Generator& g, const QString& visibleTable,
                     const std::function<void(const QString& engine, DbConnection& db)>& run, bool registers)
{
    QTextStream& out = Bench::Output();
    // The temporary directory and its SQLite file are removed when the function returns, after the
    // connection is closed.
    QTemporaryDir dir;
    // KORVANT_BENCH_SERVER_ONLY skips SQLite; KORVANT_BENCH_KEEP keeps the
    // server's database for a look at its plans, and names it.
    if (!qEnvironmentVariableIsSet("KORVANT_BENCH_SERVER_ONLY")) {
        // A failure to create or open the SQLite year stops the whole run with 1, before
        // PostgreSQL is tried.
        if (!Bench::OpenNewSqlite(dir.filePath(QStringLiteral("KorvantBench.db"))))
            return 1;
        DbConnection& db = DbConnection::shared();
        QElapsedTimer clock;
        // The time printed covers the filling, the registers and ANALYZE.
        clock.start();
        Bench::UseFillingCache(db);
        fill(db, g);
        if (registers)
            FillRegisters(db, g);
        // The filling cache is dropped before measuring so the benchmark sees the program's own
        // page cache.
        Bench::UseProgramCache(db);
        // ANALYZE gives SQLite's planner statistics of the new rows before any plan is taken.
        db.exec(QStringLiteral("ANALYZE"));
        out << "SQLite filled in " << clock.elapsed() << " ms" << Qt::endl;
        run(QStringLiteral("SQLite"), db);
        db.close();
    }

    if (const std::optional<PgTarget> server = Bench::TestServer()) {
        const std::optional<PgTarget> target = Bench::CreateBenchDatabase(*server);
        // A server database that cannot be created ends the run with 1; one that cannot be opened
        // only prints the reason, is still dropped and the run returns 0.
        if (!target)
            return 1;
        QString error;
        if (DbConnection::shared().openPostgres(*target, &error)) {
            DbConnection& db = DbConnection::shared();
            fill(db, g);
            if (registers)
                FillRegisters(db, g);
            // The rows are vacuumed until the pages of the table named are all visible, so plans
            // relying on visible pages see them.
            Bench::VacuumUntilVisible(db, visibleTable);
            run(QStringLiteral("PostgreSQL"), db);
            // The connection is closed before the database is dropped through the server's
            // "postgres" database.
            db.close();
        } else {
            out << error << Qt::endl;
        }
        if (qEnvironmentVariableIsSet("KORVANT_BENCH_KEEP"))
            out << "kept the database " << target->database << Qt::endl;
        else
            Schema::dropPostgres(*server, target->database, nullptr);
    }
    return 0;
}

} // namespace LedgerYear
