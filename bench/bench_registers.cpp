// How the service invoices and register keep up on a full account year: the
// ledger benchmark's year (bench/LedgerYear.h) with its service entries,
// and beside it 5,000 hotel records, 2,000 vehicle records and 5,000
// alerts. Timed, each run through the windows' own handlers where a window
// is involved:
//  - the invoice list of a month: SEARCH of the invoice window, from its
//    date checks to the grid filled;
//  - the register of a month, from the launch to the viewer painting its
//    first page;
//  - the invoice of one voucher, the same;
//  - SAVE of a hotel record (checks, the number settled under the lock,
//    the grid and type list read again).
//
//   QT_QPA_PLATFORM=offscreen KORVANT_DEFAULTS=app/korvant-defaults.ini
//   build/bench/bench_registers [postings] [runs] [--plans]
//
// With KORVANT_TEST_PG_HOST (and _PORT, _USER) set the same runs are made on
// a PostgreSQL database as well. --plans prints the plans of the list's
// statement and of the two report sources.

#include "bench/LedgerYear.h"
#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/data/RunState.h"
#include "core/data/Schema.h"
#include "core/forms/DataGrid.h"
#include "core/forms/Events.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/MaskBox.h"
#include "core/forms/Seams.h"
#include "core/report/ReportLaunch.h"
#include "core/report/frmViewReport.h"
#include "services/Alerts.h"
#include "services/Registers.h"
#include "services/ServiceReports.h"
#include "services/frmHotel.h"
#include "services/frmOtherServicesInvoice.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QUuid>
#include <algorithm>
#include <functional>

using namespace LedgerYear;

namespace {

QTextStream out(stdout);

constexpr int Hotels = 5000;
constexpr int Vehicles = 2000;
constexpr int AlertCount = 5000;

double timed(const std::function<void()>& f)
{
    QElapsedTimer clock;
    clock.start();
    f();
    return clock.nsecsElapsed() / 1e6;
}

struct Stats {
    double median = 0;
    double worst = 0;
};

Stats statsOf(QList<double> ms)
{
    if (ms.isEmpty())
        return {};
    std::sort(ms.begin(), ms.end());
    const qsizetype n = ms.size();
    return {n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2, ms.last()};
}

void line(const QString& engine, const QString& what, const QList<double>& ms, const QString& more = {})
{
    const Stats s = statsOf(ms);
    out << engine << " | " << what << " | median " << QString::number(s.median, 'f', 1) << " ms | worst "
        << QString::number(s.worst, 'f', 1) << " ms | " << ms.size() << " runs" << more << Qt::endl;
}

void printPlan(DbConnection& db, const QString& sql, const Params& values = {})
{
    out << "  " << sql << Qt::endl;
    QString statement = sql;
    Params bound = values;
    if (!db.isSqlite()) {
        // PostgreSQL explains no statement with parameters: the values are
        // written in (for the plan only).
        for (const QVariant& v : values) {
            const int t = v.metaType().id();
            statement.replace(statement.indexOf(u'?'), 1,
                              t == QMetaType::QString || t == QMetaType::QDate ? u'\'' + v.toString() + u'\''
                                                                              : v.toString());
        }
        bound.clear();
    }
    statement = (db.isSqlite() ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ")) + statement;
    try {
        for (const QSqlRecord& r : db.rows(statement, bound))
            out << "    " << (db.isSqlite() ? r.value(3).toString() : r.value(0).toString()) << Qt::endl;
    } catch (const DbError& e) {
        out << "    (no plan: " << e.message() << ")" << Qt::endl;
    }
}

// The registers beside the ledger, saved through their rules.
void fillRegisters(DbConnection& db)
{
    DbTransaction tx(db, true);
    const QStringList types{QStringLiteral("3 STAR"), QStringLiteral("4 STAR"), QStringLiteral("5 STAR"),
                            QStringLiteral("APARTMENT")};
    for (int i = 0; i < Hotels; ++i) {
        HotelRecord h;
        h.hotelName = QStringLiteral("HOTEL %1").arg(1 + i % 50);
        h.hotelCode = QStringLiteral("14-20-%1").arg(1 + i % 50, 3, 10, QChar(u'0'));
        h.date = YearStart.addDays(i % 365);
        h.location = i % 3 ? QStringLiteral("MAKKAH") : QStringLiteral("MADINAH");
        h.hotelType = types[i % types.size()];
        h.rooms = 1 + i % 40;
        h.beds = 2 + i % 80;
        h.startDate = Dates::show(h.date);
        h.endDate = Dates::show(h.date.addDays(7));
        h.rent = Money::fromUnits(1000 + i % 9000);
        SaveHotel(h, db);
    }
    for (int i = 0; i < Vehicles; ++i) {
        VehicleRecord v;
        v.vehicleNo = QStringLiteral("VEHICLE %1").arg(1 + i % 80);
        v.vehicleCode = QStringLiteral("21-11-%1").arg(1 + i % 80, 3, 10, QChar(u'0'));
        v.model = QString::number(2015 + i % 10);
        v.type = i % 2 ? QStringLiteral("BUS") : QStringLiteral("VAN");
        v.company = i % 3 ? QStringLiteral("TOYOTA") : QStringLiteral("NISSAN");
        v.seats = 10 + i % 40;
        v.price = Money::fromUnits(50000 + i);
        SaveVehicle(v, db);
    }
    for (int i = 0; i < AlertCount; ++i) {
        Alert a;
        a.subject = QStringLiteral("REMINDER %1").arg(i % 200);
        a.alertDate = YearStart.addDays(i % 365);
        a.amount = Money::fromUnits(i % 5000);
        a.status = i % 4 ? QStringLiteral("COMPLETE") : QStringLiteral("PROCESS");
        SaveAlert(a, db);
    }
    tx.commit();
}

void run(const QString& engine, DbConnection& db, int runs, bool plans)
{
    ScriptedSeams seams;
    out << engine << ": " << db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance")).toLongLong()
        << " postings, " << db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblOtherServices")).toLongLong()
        << " service entries" << Qt::endl;
    const QDate from(2026, 6, 1), to(2026, 6, 30);

    // The invoice list of June through SEARCH.
    OpenOtherServicesInvoice();
    frmOtherServicesInvoice* w = frmOtherServicesInvoice::instance();
    w->mskInvoiceDateFrom->setMaskText(Dates::show(from));
    w->mskInvoiceDateTo->setMaskText(Dates::show(to));
    QList<double> list;
    for (int r = 0; r < runs; ++r) {
        seams.clear();
        list << timed([w] { Events::of(w->cmdInvoiceNo)->activate(); });
        if (!seams.texts().isEmpty()) {
            out << "  list failed: " << seams.texts().join(u'|') << Qt::endl;
            return;
        }
    }
    line(engine, QStringLiteral("invoice list of a month"), list,
         QStringLiteral(" | %1 rows").arg(w->dgDate->rowCount()));
    const qint64 voucher = w->dgDate->value(w->dgDate->rowCount() / 2, 0).toLongLong();
    const QDate voucherDate = Dates::fromDb(w->dgDate->value(w->dgDate->rowCount() / 2, 2));
    w->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Reports to their first page on screen.
    const auto firstPage = [&](const QString& what, const std::function<ReportLaunch()>& launch) {
        QList<double> times;
        int pages = 0, rows = 0;
        for (int i = 0; i < std::max(5, runs / 4); ++i) {
            QElapsedTimer t;
            t.start();
            frmViewReport* v = ShowReport(launch());
            if (!v) {
                out << "  " << what << " failed: " << seams.texts().join(u'|') << Qt::endl;
                return;
            }
            v->grab();
            times << t.nsecsElapsed() / 1e6;
            pages = v->crViewer->pageCount();
            rows = int(v->crViewer->reportSource()->orderedRows().size());
            v->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        line(engine, what + QStringLiteral(", first page on screen"), times,
             QStringLiteral(" | %1 rows, %2 pages").arg(rows).arg(pages));
    };
    firstPage(QStringLiteral("register of a month"),
              [&] { return RegisterLaunch(from, to, Dates::show(from), Dates::show(to)); });
    firstPage(QStringLiteral("invoice of one voucher"),
              [&] { return InvoiceLaunch(InvoiceByVoucherSelection(voucherDate, voucher)); });

    // SAVE of a hotel record among thousands.
    OpenHotel(EntryMode::Enter);
    frmHotel* h = frmHotel::instance();
    SetComboText(h->cmbLocation, QStringLiteral("MAKKAH"));
    h->LoadHotelGrid();
    QList<double> saves;
    for (int r = 0; r < runs; ++r) {
        SetComboText(h->cmbHotelName, QStringLiteral("HOTEL %1").arg(1 + r % 50));
        h->mskDate->setMaskText(QStringLiteral("30/12/2026"));
        h->txtRooms->setText(QString::number(1 + r));
        seams.clear();
        saves << timed([h] { Events::of(h->cmdSave)->activate(); });
        if (seams.texts() != QStringList{RegisterText::HotelAdded}) {
            out << "  hotel save failed: " << seams.texts().join(u'|') << Qt::endl;
            return;
        }
    }
    line(engine, QStringLiteral("SAVE, hotel record"), saves,
         QStringLiteral(" | grid of %1 rows").arg(h->dg->rowCount()));
    h->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    if (plans) {
        out << "Plans:" << Qt::endl;
        printPlan(db, QStringLiteral("SELECT DISTINCT VoucherNo AS VNo, InvoiceNo, ServiceDate FROM tblOtherServices "
                                     "WHERE VoucherType = 'OS' AND ServiceDate >= ? AND ServiceDate <= ? "
                                     "AND Remarks IN ('OK', 'XOOK') ORDER BY VoucherNo, ServiceDate, InvoiceNo"),
                  {Dates::toDb(from), Dates::toDb(to)});
        printPlan(db, QStringLiteral("SELECT * FROM OtherServicesInvoice WHERE ServiceDate = ? AND VoucherNo = ?"),
                  {Dates::toDb(voucherDate), voucher});
        DbTransaction tx(db);
        ReportParams p;
        p.SDate = from;
        p.EDate = to;
        WriteReportParams(p, db);
        printPlan(db, QStringLiteral("SELECT * FROM OtherServicesRegister"));
        printPlan(db, QStringLiteral("SELECT MAX(RecordNo) FROM tblHotel"));
        printPlan(db, QStringLiteral("SELECT RecordNo, HotelName, HotelType, Rooms, Beds, StartDate, EndDate, Rent "
                                     "FROM tblHotel WHERE Location = ? ORDER BY HotelName, RecordNo"),
                  {QStringLiteral("MAKKAH")});
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int postings = 1000000, runs = 21;
    bool plans = false;
    QList<int> numbers;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--plans"))
            plans = true;
        else
            numbers << a.toInt();
    }
    if (numbers.size() > 0)
        postings = numbers[0];
    if (numbers.size() > 1)
        runs = numbers[1];
    rt().ReportZoom = 100;
    rt().TodayDate = YearEnd;
    rt().CurrentUserName = QStringLiteral("BENCH");
    (void)QSqlDatabase::connectionNames();

    Generator g(postings, false);
    g.run();
    out << "generated " << g.rows.size() << " postings, " << g.services.size() << " service entries" << Qt::endl;

    QTemporaryDir dir;
    {
        const QString file = dir.filePath(QStringLiteral("KorvantBench.db"));
        QString error;
        if (!Schema::createSqlite(file, QStringLiteral("ADMIN"), QStringLiteral("Bench#1"), &error)
            || !DbConnection::shared().openSqlite(file, &error)) {
            out << "cannot create the database: " << error << Qt::endl;
            return 1;
        }
        DbConnection& db = DbConnection::shared();
        QElapsedTimer clock;
        clock.start();
        db.exec(QStringLiteral("PRAGMA cache_size = -262144"));
        fill(db, g);
        fillRegisters(db);
        db.exec(QStringLiteral("PRAGMA cache_size = -2000"));
        db.exec(QStringLiteral("ANALYZE"));
        out << "SQLite filled in " << clock.elapsed() << " ms" << Qt::endl;
        run(QStringLiteral("SQLite"), db, runs, plans);
        db.close();
    }

    const QString host = qEnvironmentVariable("KORVANT_TEST_PG_HOST");
    if (!host.isEmpty()) {
        PgTarget server;
        server.host = host;
        server.port = qEnvironmentVariable("KORVANT_TEST_PG_PORT").isEmpty() ? -1 : qEnvironmentVariable("KORVANT_TEST_PG_PORT").toInt();
        server.user = qEnvironmentVariable("KORVANT_TEST_PG_USER");
        server.database = QStringLiteral("postgres");
        const QString name = QStringLiteral("KorvantBench_") + QUuid::createUuid().toString(QUuid::Id128).left(8);
        QString error;
        if (!Schema::createPostgres(server, name, QStringLiteral("ADMIN"), QStringLiteral("Bench#1"), &error)) {
            out << "cannot create the PostgreSQL database: " << error << Qt::endl;
            return 1;
        }
        PgTarget target = server;
        target.database = name;
        if (DbConnection::shared().openPostgres(target, &error)) {
            DbConnection& db = DbConnection::shared();
            fill(db, g);
            fillRegisters(db);
            // What autovacuum does once the rows are in (see bench_ledger).
            for (int attempt = 0; attempt < 30; ++attempt) {
                db.exec(QStringLiteral("VACUUM ANALYZE"));
                const QSqlRecord r = db.rows(QStringLiteral(
                    "SELECT relpages, relallvisible FROM pg_class WHERE relname = 'tblotherservices'")).value(0);
                if (r.value(1).toLongLong() >= r.value(0).toLongLong())
                    break;
                QThread::sleep(2);
            }
            run(QStringLiteral("PostgreSQL"), db, runs, plans);
            db.close();
        } else {
            out << error << Qt::endl;
        }
        Schema::dropPostgres(server, name, nullptr);
    }
    return 0;
}
