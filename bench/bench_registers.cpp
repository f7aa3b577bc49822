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

#include "bench/BenchSupport.h"
#include "bench/LedgerYear.h"
#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/data/Schema.h"
#include "core/forms/DataGrid.h"
#include "core/forms/Events.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/report/ReportLaunch.h"
#include "core/viewer/ShowReport.h"
#include "core/viewer/frmViewReport.h"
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
#include <algorithm>
#include <functional>

using namespace Bench;
using namespace LedgerYear;

namespace {

QTextStream& out = Output();

// Counts of register records saved beside the ledger; each record's fields cycle with its index,
// so the 5,000 hotels share only 50 names and codes and 365 dates.
constexpr int Hotels = 5000;
constexpr int Vehicles = 2000;
constexpr int AlertCount = 5000;
// Every record saved here carries this stamp: the user BENCH and the year's last day.
const Stamp BenchStamp{QStringLiteral("BENCH"), YearEnd};

// The registers beside the ledger, saved through their rules.
void fillRegisters(DbConnection& db)
{
    // One transaction holds all 12,000 saves; a refused hotel or vehicle throws before the commit
    // at the end is reached.
    DbTransaction tx(db, true);
    const QStringList types{QStringLiteral("3 STAR"), QStringLiteral("4 STAR"), QStringLiteral("5 STAR"),
                            QStringLiteral("APARTMENT")};
    for (int i = 0; i < Hotels; ++i) {
        HotelRecord h;
        // The index modulo 50 picks the hotel: i = 7 gives HOTEL 8 with code 14-20-008, and i = 57
        // gives the same pair again.
        h.hotelName = QStringLiteral("HOTEL %1").arg(1 + i % 50);
        h.hotelCode = QStringLiteral("14-20-%1").arg(1 + i % 50, 3, 10, QChar(u'0'));
        h.date = YearStart.addDays(i % 365);
        // Two indexes in three are MAKKAH and every third, starting at i = 0, is MADINAH, so the
        // MAKKAH grid read by SAVE holds about 3,333 rows.
        h.location = i % 3 ? QStringLiteral("MAKKAH") : QStringLiteral("MADINAH");
        h.hotelType = types[i % types.size()];
        h.rooms = 1 + i % 40;
        h.beds = 2 + i % 80;
        // Start and end are stored as shown text, seven days apart.
        h.startDate = Dates::show(h.date);
        h.endDate = Dates::show(h.date.addDays(7));
        h.rent = Money::fromUnits(1000 + i % 9000);
        // Any refusal stops the fill with a DbError; alert saves below are not checked.
        if (HotelStore().save(h, BenchStamp, db).refusal != RegisterRefusal::None)
            throw DbError(QStringLiteral("a hotel record was refused"));
    }
    for (int i = 0; i < Vehicles; ++i) {
        VehicleRecord v;
        v.vehicleNo = QStringLiteral("VEHICLE %1").arg(1 + i % 80);
        v.vehicleCode = QStringLiteral("21-11-%1").arg(1 + i % 80, 3, 10, QChar(u'0'));
        // Model years run from 2015 to 2024.
        v.model = QString::number(2015 + i % 10);
        v.type = i % 2 ? QStringLiteral("BUS") : QStringLiteral("VAN");
        v.company = i % 3 ? QStringLiteral("TOYOTA") : QStringLiteral("NISSAN");
        v.seats = 10 + i % 40;
        v.price = Money::fromUnits(50000 + i);
        if (VehicleStore().save(v, BenchStamp, db).refusal != RegisterRefusal::None)
            throw DbError(QStringLiteral("a vehicle record was refused"));
    }
    for (int i = 0; i < AlertCount; ++i) {
        Alert a;
        a.subject = QStringLiteral("REMINDER %1").arg(i % 200);
        a.alertDate = YearStart.addDays(i % 365);
        a.amount = Money::fromUnits(i % 5000);
        // One alert in four (i % 4 == 0) is PROCESS, the rest COMPLETE.
        a.status = i % 4 ? QStringLiteral("COMPLETE") : QStringLiteral("PROCESS");
        AlertStore().save(a, BenchStamp, db);
    }
    tx.commit();
}

void run(const QString& engine, DbConnection& db, int runs, bool plans)
{
    // Texts the windows would show are collected here; each timed action clears them first and
    // reads them afterwards to decide whether it succeeded.
    ScriptedSeams seams;
    // The two counts confirm what the fill left in the tables before anything is timed.
    out << engine << ": " << db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance")).toLongLong()
        << " postings, " << db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblOtherServices")).toLongLong()
        << " service entries" << Qt::endl;
    // The month is fixed at June 2026 rather than taken from YearStart.
    const QDate from(2026, 6, 1), to(2026, 6, 30);

    // The invoice list of June through SEARCH.
    OpenOtherServicesInvoice();
    frmOtherServicesInvoice* w = frmOtherServicesInvoice::instance();
    // The date boxes are set once, so every run repeats the same search.
    w->mskInvoiceDateFrom->setMaskText(Dates::show(from));
    w->mskInvoiceDateTo->setMaskText(Dates::show(to));
    QList<double> list;
    for (int r = 0; r < runs; ++r) {
        seams.clear();
        // Activating cmdInvoiceNo runs the window's SEARCH handler.
        list << Timed([w] { Events::of(w->cmdInvoiceNo)->activate(); });
        // Any text shown during SEARCH counts as failure and ends the whole run, skipping the
        // reports and the save.
        if (!seams.texts().isEmpty()) {
            out << "  list failed: " << seams.texts().join(u'|') << Qt::endl;
            return;
        }
    }
    PrintTimes(engine, QStringLiteral("invoice list of a month"), list,
         QStringLiteral(" | %1 rows").arg(w->dgDate->rowCount()));
    // The middle row of the list supplies the voucher: column 0 its number, column 2 its date;
    // with 40 rows, row 20 is used.
    const qint64 voucher = w->dgDate->value(w->dgDate->rowCount() / 2, 0).toLongLong();
    const QDate voucherDate = Dates::fromDb(w->dgDate->value(w->dgDate->rowCount() / 2, 2));
    w->Unload();
    // Deferred deletions are delivered at once, so whatever Unload queued is freed before the
    // reports are timed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Reports to their first page on screen.
    const auto firstPage = [&](const QString& what, const std::function<ReportLaunch()>& launch) {
        QList<double> times;
        int pages = 0, rows = 0;
        // At least five runs, or a quarter of runs when that is more: runs = 21 gives 5, runs = 40
        // gives 10.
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
            // Page and row counts are those of the last run.
            pages = v->crViewer->pageCount();
            rows = int(v->crViewer->reportSource()->orderedRows().size());
            v->close();
            // The viewer is closed rather than deleted, and the flush lets any deletion it queued
            // happen before the next launch.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        PrintTimes(engine, what + QStringLiteral(", first page on screen"), times,
             QStringLiteral(" | %1 rows, %2 pages").arg(rows).arg(pages));
    };
    firstPage(QStringLiteral("register of a month"),
              [&] { return RegisterLaunch(from, to, Dates::show(from), Dates::show(to)); });
    firstPage(QStringLiteral("invoice of one voucher"),
              [&] { return InvoiceLaunch(InvoiceByVoucherSelection(voucherDate, voucher)); });

    // SAVE of a hotel record among thousands.
    OpenHotel(EntryMode::Enter);
    frmHotel* h = frmHotel::instance();
    // The location is set before the grid is loaded, so the grid lists MAKKAH hotels only.
    SetComboText(h->cmbLocation, QStringLiteral("MAKKAH"));
    h->LoadHotelGrid();
    QList<double> saves;
    for (int r = 0; r < runs; ++r) {
        // Each run changes the hotel name and the rooms: run 0 saves HOTEL 1 with 1 room, run 2
        // HOTEL 3 with 3 rooms.
        SetComboText(h->cmbHotelName, QStringLiteral("HOTEL %1").arg(1 + r % 50));
        h->mskDate->setMaskText(QStringLiteral("30/12/2026"));
        h->txtRooms->setText(QString::number(1 + r));
        seams.clear();
        saves << Timed([h] { Events::of(h->cmdSave)->activate(); });
        // A save succeeds only if the sole text shown is RegisterText::HotelAdded.
        if (seams.texts() != QStringList{RegisterText::HotelAdded}) {
            out << "  hotel save failed: " << seams.texts().join(u'|') << Qt::endl;
            return;
        }
    }
    PrintTimes(engine, QStringLiteral("SAVE, hotel record"), saves,
         QStringLiteral(" | grid of %1 rows").arg(h->dg->rowCount()));
    h->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    if (plans) {
        out << "Plans:" << Qt::endl;
        // The list's statement, with the month's first and last days bound as its two parameters.
        PrintPlan(db, QStringLiteral("SELECT DISTINCT VoucherNo AS VNo, InvoiceNo, ServiceDate FROM tblOtherServices "
                                     "WHERE VoucherType = 'OS' AND ServiceDate >= ? AND ServiceDate <= ? "
                                     "AND Remarks IN ('OK', 'XOOK') ORDER BY VoucherNo, ServiceDate, InvoiceNo"),
                  {Dates::toDb(from), Dates::toDb(to)});
        PrintPlan(db, QStringLiteral("SELECT * FROM OtherServicesInvoice WHERE ServiceDate = ? AND VoucherNo = ?"),
                  {Dates::toDb(voucherDate), voucher});
        DbTransaction tx(db);
        ReportParams p;
        p.SDate = from;
        p.EDate = to;
        WriteReportParams(p, db);
        // OtherServicesRegister reads the parameters written just before it.
        PrintPlan(db, QStringLiteral("SELECT * FROM OtherServicesRegister"));
        // The number read under the save's lock and the grid reload that follows each save.
        PrintPlan(db, QStringLiteral("SELECT MAX(RecordNo) FROM tblHotel"));
        PrintPlan(db, QStringLiteral("SELECT RecordNo, HotelName, HotelType, Rooms, Beds, StartDate, EndDate, Rent "
                                     "FROM tblHotel WHERE Location = ? ORDER BY HotelName, RecordNo"),
                  {QStringLiteral("MAKKAH")});
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Defaults are 1,000,000 postings and 21 runs.
    const Arguments args = ParseArguments(argc, argv, 1000000, 21);
    rt().ReportZoom = 100;
    // Today is set to the year's last day for anything that reads it.
    rt().TodayDate = YearEnd;
    rt().CurrentUserName = QStringLiteral("BENCH");
    (void)QSqlDatabase::connectionNames();

    Generator g(args.postings, false);
    g.run();
    out << "generated " << g.rows.size() << " postings, " << g.services.size() << " service entries" << Qt::endl;

    // The SQLite file lives in a temporary directory that is removed when main returns.
    QTemporaryDir dir;
    {
        const QString file = dir.filePath(QStringLiteral("KorvantBench.db"));
        if (!OpenNewSqlite(file))
            return 1;
        DbConnection& db = DbConnection::shared();
        QElapsedTimer clock;
        clock.start();
        // One cache setting is used while filling and the program's own afterwards, then ANALYZE
        // gives the planner statistics for the timed queries.
        Bench::UseFillingCache(db);
        fill(db, g);
        fillRegisters(db);
        Bench::UseProgramCache(db);
        db.exec(QStringLiteral("ANALYZE"));
        // The time printed covers the fill, both cache switches and ANALYZE.
        out << "SQLite filled in " << clock.elapsed() << " ms" << Qt::endl;
        run(QStringLiteral("SQLite"), db, args.runs, args.plans);
        db.close();
    }

    // PostgreSQL runs only when a test server is configured.
    if (const std::optional<PgTarget> server = TestServer()) {
        const std::optional<PgTarget> target = CreateBenchDatabase(*server);
        if (!target)
            return 1;
        QString error;
        if (DbConnection::shared().openPostgres(*target, &error)) {
            DbConnection& db = DbConnection::shared();
            fill(db, g);
            fillRegisters(db);
            // The service table is vacuumed before timing.
            VacuumUntilVisible(db, QStringLiteral("tblotherservices"));
            run(QStringLiteral("PostgreSQL"), db, args.runs, args.plans);
            db.close();
        } else {
            out << error << Qt::endl;
        }
        // The bench database is dropped even when opening it failed.
        Schema::dropPostgres(*server, target->database, nullptr);
    }
    // Failures inside run are only printed; main still returns 0.
    return 0;
}
