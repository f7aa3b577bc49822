// How the spare-parts store keeps up on a full account year: the ledger
// benchmark's year of postings (bench/LedgerYear.h), with a store of 1,000
// items, 10,000 receipt lines and 10,000 issue lines (each issue with its
// two ledger lines) loaded beside it. Timed:
//  - SAVE of the stock issue window on a new issue: the checks, the save in
//    its transaction under the numbering lock (the row and two ledger lines),
//    the bill's lines and the next number read again;
//  - the stock summary, from the launch to the viewer painting its first page;
//  - the ledger of one item for the year: its rows read, and its first page.
//
//   QT_QPA_PLATFORM=offscreen KORVANT_DEFAULTS=app/korvant-defaults.ini
//   build/bench/bench_stock [postings] [runs] [--plans]
//
// With KORVANT_TEST_PG_HOST (and _PORT, _USER) set the same runs are made on
// a PostgreSQL database as well. --plans prints the query plans of the
// save's statements and of the two report sources.

#include "bench/BenchSupport.h"
#include "bench/BenchYear.h"
#include "bench/LedgerYear.h"
#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/data/Schema.h"
#include "core/forms/Events.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/report/ReportLaunch.h"
#include "core/viewer/ShowReport.h"
#include "core/viewer/frmViewReport.h"
#include "stock/StockReports.h"
#include "stock/StockRules.h"
#include "stock/frmStockIssue.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <random>

using namespace Bench;
using namespace LedgerYear;

namespace {

// Every line this benchmark prints goes through this shared bench output stream.
QTextStream& out = Output();

// These sizes sit beside the ledger year. Each issue also writes two tblPartyBalance lines, so the
// store adds 20,000 postings to that table.
constexpr int Items = 1000;
constexpr int Receipts = 10000;
constexpr int Issues = 10000;

// Codes are the index plus 1000, so item 0 is "1000" and item 999 is "1999"; every code has four
// digits.
QString itemCode(int i)
{
    return QString::number(1000 + i);
}

QString itemName(int i)
{
    // The index is zero-padded to four digits, so item 7 is "SPARE PART 0007". The busiest-item
    // query and the item ledger launch find items by this name.
    return QStringLiteral("SPARE PART %1").arg(i, 4, 10, QChar(u'0'));
}

// The store: items, receipts spread over the year and the items, issues to
// the vehicle accounts with their ledger lines.
void fillStock(DbConnection& db, const Generator& g)
{
    // A fixed seed gives the same store on every run and on both engines.
    std::mt19937 rnd(2026);
    // The issue loop draws a vehicle by taking a random number modulo this list's size, so at
    // least one account code must start with "21-11".
    QList<const Account*> vehicles;
    for (const Account& a : g.accounts)
        if (a.code.startsWith(QLatin1String("21-11")))
            vehicles << &a;
    // The whole store goes into one transaction, committed after the last table.
    DbTransaction tx(db, true);
    QList<Params> items, receipts, issues, lines;
    // Every third item, where i % 3 is 0, is measured in LTR and the rest in PCS; the vehicle type
    // cycles through twelve values.
    for (int i = 0; i < Items; ++i)
        items.append({itemCode(i), itemName(i), i % 3 ? QStringLiteral("PCS") : QStringLiteral("LTR"),
                      QStringLiteral("TYPE %1").arg(i % 12)});
    insertRows(db, QStringLiteral("tblItemCoding"), {"ItemCode", "ItemName", "UnitType", "VehicleType"}, items);
    // day picks an offset of 0 to 364 days from YearStart. The item lambda squares a uniform draw
    // in [0,1): a draw below 0.5 maps to items 0 to 249, so half of all lines go to the first
    // quarter of the items.
    const auto day = [&] { return YearStart.addDays(int(rnd() % 365)); };
    // Some items move often, most seldom.
    const auto item = [&] { return int(std::pow(double(rnd() % 10000) / 10000.0, 2.0) * Items); };
    // Receipt quantities run from 1 to 50. The rate's raw value is a multiple of 100 between
    // 10,000 and 50,009,900, and the amount comes from StockAmount on that rate and quantity.
    for (int n = 1; n <= Receipts; ++n) {
        const qint64 q = 1 + rnd() % 50;
        const Money rate = Money::fromRaw(qint64(rnd() % 500000 + 100) * 100);
        // The bill is INV-(1 + n/4), so n = 1..3 share INV-1 and n = 4..7 share INV-2. The values
        // follow the column order in the insert below.
        receipts.append({QStringLiteral("SR"), n, QStringLiteral("INV-%1").arg(1 + n / 4), Dates::toDb(day()),
                         itemCode(item()), QStringLiteral("SUPPLIER %1").arg(rnd() % 40), q, rate.toDb(),
                         StockAmount(rate, q).value().toDb(), QStringLiteral("STORE"), QStringLiteral(""), QStringLiteral("BENCH"),
                         Dates::toDb(YearStart)});
    }
    insertRows(db, QStringLiteral("tblStock"),
               {"VoucherType", "VoucherNo", "BillNo", "VDate", "ItemCode", "PartyName", "Quantity", "Rate", "Amount",
                "ReceivedBy", "Remarks", "UserName", "EntryDate"},
               receipts);
    // Issue quantities run from 1 to 20. Bills are B-(1 + n/3), so about three issues share a
    // bill, and vehicle numbers run from LEA-0 to LEA-89.
    for (int n = 1; n <= Issues; ++n) {
        const qint64 q = 1 + rnd() % 20;
        const Money rate = Money::fromRaw(qint64(rnd() % 500000 + 100) * 100);
        const Money amount = StockAmount(rate, q).value();
        const Account* v = vehicles[int(rnd() % vehicles.size())];
        const QVariant date = Dates::toDb(day());
        const QString bill = QStringLiteral("B-%1").arg(1 + n / 3);
        const QString desc = QStringLiteral("SPARE PART QTY %1").arg(q);
        issues.append({QStringLiteral("SI"), n, bill, date, itemCode(item()), QStringLiteral("LEA-%1").arg(rnd() % 90),
                       q, rate.toDb(), amount.toDb(), QStringLiteral("STORE KEEPER"), QStringLiteral(""),
                       QStringLiteral("BENCH"), Dates::toDb(YearStart), v->name});
        // Both ledger lines carry record and voucher number n. The vehicle account is debited with
        // a balance of +amount, and the next line credits account 20-10-002 with a balance of
        // -amount, so each pair nets to zero.
        lines.append({n, QStringLiteral("SI"), n, bill, date, v->code, v->name, amount.toDb(), 0, amount.toDb(), desc,
                      QStringLiteral("STORE KEEPER"), QStringLiteral("BENCH"), Dates::toDb(YearStart)});
        lines.append({n, QStringLiteral("SI"), n, bill, date, QStringLiteral("20-10-002"),
                      QStringLiteral("STOCK EXPENSE ACCOUNT"), 0, amount.toDb(), (-amount).toDb(), desc,
                      QStringLiteral("STORE KEEPER"), QStringLiteral("BENCH"), Dates::toDb(YearStart)});
    }
    // PartyName, the last column, holds the vehicle account's name, matching the last value
    // appended to each issue.
    insertRows(db, QStringLiteral("tblStockIssue"),
               {"VoucherType", "VoucherNo", "BillNo", "VDate", "ItemCode", "VehicleNo", "Issue", "Rate", "Amount",
                "IssuedBy", "Remarks", "UserName", "EntryDate", "PartyName"},
               issues);
    insertRows(db, QStringLiteral("tblPartyBalance"),
               {"RecordNo", "VoucherType", "VoucherNo", "InvoiceNo", "VDate", "PartyCode", "PartyName", "PartyDR",
                "PartyCR", "PartyBalance", "PartyDesc", "CareOf", "UserName", "EntryDate"},
               lines);
    tx.commit();
}

void run(const QString& engine, DbConnection& db, int runs, bool plans)
{
    // The seams collect the texts the forms would show; the save loop reads them to decide whether
    // a save went through.
    ScriptedSeams seams;
    // The busiest item, and the counts.
    const QSqlRecord busiest = db.rows(QStringLiteral(
        "SELECT i.ItemName, COUNT(*) AS n FROM (SELECT ItemCode FROM tblStock UNION ALL SELECT ItemCode FROM tblStockIssue) m "
        "JOIN tblItemCoding i ON i.ItemCode = m.ItemCode GROUP BY i.ItemName ORDER BY n DESC, i.ItemName LIMIT 1")).value(0);
    // Receipts and issues are merged and counted per item name. Ties are broken by name, so both
    // engines pick the same item.
    const QString item = busiest.value(0).toString();
    out << engine << ": " << db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance")).toLongLong()
        << " postings, " << db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblStock")).toLongLong() << " receipts, "
        << db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblStockIssue")).toLongLong() << " issues; busiest item "
        << item << " with " << busiest.value(1).toLongLong() << " lines" << Qt::endl;

    // SAVE in the issue window: the boxes as a clerk leaves them, each run a
    // new issue of the same bill.
    OpenStockIssue(EntryMode::Enter);
    // The window is filled once. Only quantity and rate are set again on each run, so every save
    // is a new issue on bill B-BENCH.
    frmStockIssue* w = frmStockIssue::instance();
    w->txtBillNo->setText(QStringLiteral("B-BENCH"));
    w->mskDate->setMaskText(QStringLiteral("30/12/2026"));
    SetComboText(w->cmbItemName, item);
    w->cmbVehicleNo->setEditText(QStringLiteral("LEA-1234"));
    SetComboText(w->cmbPartyName, QStringLiteral("VEHICLE 1"));
    GetPartyCode(w->cmbPartyName, w->mskPartyCode);
    w->cmbIssuedBy->setEditText(QStringLiteral("STORE KEEPER"));
    QList<double> saves;
    // The quantity cycles from 1 to 9; for example, run 10 enters 2.
    for (int r = 0; r < runs; ++r) {
        w->txtQuantity->setText(QString::number(1 + r % 9));
        w->txtRate->setText(QStringLiteral("2450.5"));
        // The seams are cleared before each save, so the check below sees only that save's
        // messages.
        seams.clear();
        // Only the activation of the Save button is timed, which covers the checks, the save and
        // the re-reads it runs.
        saves << Timed([w] { Events::of(w->cmdSave)->activate(); });
        // A save counts only if exactly one text is shown and it is IssueSaved. Anything else
        // prints the texts and leaves run early, with no times and no reports.
        if (seams.texts() != QStringList{StockText::IssueSaved}) {
            out << "  save failed: " << seams.texts().join(u'|') << Qt::endl;
            return;
        }
    }
    PrintTimes(engine, QStringLiteral("SAVE, stock issue"), saves);
    // The window is unloaded and its deferred delete is processed now, so it is gone before the
    // reports are timed.
    w->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The summary and the ledger of the busiest item, to their first page.
    const auto firstPage = [&](const QString& what, const std::function<ReportLaunch()>& launch) {
        // Each of five rounds makes two launches. The first times BindReport reading the rows. The
        // second is timed from ShowReport until grab has painted the viewer off screen.
        QList<double> times, reads;
        int pages = 0, rows = 0;
        for (int i = 0; i < 5; ++i) {
            ReportLaunch l = launch();
            reads << Timed([&] { BindReport(l, db); });
            rows = l.report->data().rowCount();
            QElapsedTimer t;
            t.start();
            frmViewReport* v = ShowReport(launch());
            // If the viewer does not open, the lambda returns without printing a line for that
            // report.
            if (!v)
                return;
            v->grab();
            times << t.nsecsElapsed() / 1e6;
            pages = v->crViewer->pageCount();
            v->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // Medians of the five rounds are printed; the row and page counts come from the last
        // round.
        out << engine << " | " << what << " | " << rows << " rows, " << pages << " pages | rows read "
            << QString::number(StatsOf(reads).median, 'f', 1) << " ms | first page on screen "
            << QString::number(StatsOf(times).median, 'f', 0) << " ms" << Qt::endl;
    };
    firstPage(QStringLiteral("Stock summary"), [] { return StockSummaryLaunch(); });
    // The busiest item's ledger spans the whole year, from YearStart to YearEnd.
    firstPage(QStringLiteral("Ledger of the busiest item, year"), [&] {
        return LedgerOfStockLaunch(item, YearStart, YearEnd, Dates::show(YearStart), Dates::show(YearEnd));
    });

    if (plans) {
        // The code is looked up from the name because the plan queries filter on ItemCode while
        // the ledger launch was given the name.
        const QString code = db.scalar(QStringLiteral("SELECT ItemCode FROM tblItemCoding WHERE ItemName = ?"), {item})
                                 .toString();
        PrintPlan(db, QStringLiteral("SELECT MAX(VoucherNo) FROM tblStockIssue WHERE VoucherType = ?"), {QStringLiteral("SI")});
        PrintPlan(db, QStringLiteral("SELECT Rate FROM tblStock WHERE ItemCode = ? ORDER BY SrNo DESC LIMIT 1"), {code});
        PrintPlan(db, QStringLiteral("SELECT SrNo, PartyCode, PartyDR, PartyCR, CareOf FROM tblPartyBalance "
                                     "WHERE VoucherType = ? AND VoucherNo = ? ORDER BY SrNo"),
                  {QStringLiteral("SI"), 500});
        PrintPlan(db, QStringLiteral("SELECT VoucherNo, ItemCode, ItemName, VehicleType, Issue, Rate FROM StockIssue "
                                     "WHERE BillNo = ? ORDER BY ItemCode, VoucherNo"),
                  {QStringLiteral("B-BENCH")});
        PrintPlan(db, QStringLiteral("SELECT * FROM StockSummary"));
        // The report parameters, with the item name in PartyName and the year as the range, are
        // written inside a transaction opened here before the StockLedger plan is printed.
        DbTransaction tx(db);
        ReportParams p;
        p.SDate = YearStart;
        p.EDate = YearEnd;
        p.PartyName = item;
        WriteReportParams(p, db);
        PrintPlan(db, QStringLiteral("SELECT * FROM StockLedger"));
    }
}

} // namespace

int main(int argc, char** argv)
{
    // A QApplication is needed because the issue window and the report viewer are widgets.
    QApplication app(argc, argv);
    const Arguments args = ParseArguments(argc, argv, 1000000, 21);
    // The runtime state is set before any form or report opens; today is the year's last day and
    // the user is BENCH.
    rt().ReportZoom = 100;
    rt().TodayDate = YearEnd;
    rt().CurrentUserName = QStringLiteral("BENCH");
    (void)QSqlDatabase::connectionNames();

    // The year is generated once, so SQLite and PostgreSQL are filled with the same postings.
    Generator g(args.postings, false);
    g.run();
    out << "generated " << g.rows.size() << " postings on " << g.accounts.size() << " accounts" << Qt::endl;

    // The database file lives in this temporary directory, which is removed when main returns.
    QTemporaryDir dir;
    {
        const QString file = dir.filePath(QStringLiteral("KorvantBench.db"));
        if (!OpenNewSqlite(file))
            return 1;
        DbConnection& db = DbConnection::shared();
        QElapsedTimer clock;
        clock.start();
        // The filling cache is used while loading. The program cache and ANALYZE follow, so the
        // timed runs use the program's settings with fresh statistics.
        Bench::UseFillingCache(db);
        fill(db, g);
        fillStock(db, g);
        Bench::UseProgramCache(db);
        db.exec(QStringLiteral("ANALYZE"));
        out << "SQLite filled in " << clock.elapsed() << " ms" << Qt::endl;
        run(QStringLiteral("SQLite"), db, args.runs, args.plans);
        db.close();
    }

    // The PostgreSQL pass runs only when a test server is configured; its bench database is
    // dropped afterwards.
    if (const std::optional<PgTarget> server = TestServer()) {
        const std::optional<PgTarget> target = CreateBenchDatabase(*server);
        if (!target)
            return 1;
        QString error;
        if (DbConnection::shared().openPostgres(*target, &error)) {
            DbConnection& db = DbConnection::shared();
            fill(db, g);
            fillStock(db, g);
            // The table name is lower-case here, as PostgreSQL folds unquoted names.
            VacuumUntilVisible(db, QStringLiteral("tblpartybalance"));
            run(QStringLiteral("PostgreSQL"), db, args.runs, args.plans);
            db.close();
        } else {
            out << error << Qt::endl;
        }
        Schema::dropPostgres(*server, target->database, nullptr);
    }
    return 0;
}
