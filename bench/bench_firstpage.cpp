// Every report's first page on the ledger benchmark's year
// (bench/LedgerYear.h), from the launch to the viewer painting it, at
// several sizes of the year side by side; and the PDF of the ledger of all
// accounts, whose peak memory /usr/bin/time -v measures.
//
//   QT_QPA_PLATFORM=offscreen KORVANT_DEFAULTS=app/korvant-defaults.ini
//   build/bench/bench_firstpage [--runs n] [--only words] [postings...]
//   build/bench/bench_firstpage --pdf file.db [postings]
//   build/bench/bench_firstpage --open file.db [--only words] [--runs n]
//   build/bench/bench_firstpage --open-server database [--only words] [--runs n]
//
// The sizes default to 1,000,000 postings; each is filled into a fresh
// SQLite database and, with KORVANT_TEST_PG_HOST (and _PORT, _USER) set, a
// fresh PostgreSQL one, vacuumed as autovacuum would. Each report is
// launched as its window launches it (ShowReport: the parameters written,
// the rows read, the first page laid out, the viewer shown) and the viewer
// painted once; the figure is the median of the runs. The table at the end
// puts the sizes side by side.
//
// --open times the reports (those whose name holds the words of --only) on
// a year filled before, such as --pdf's file, with the typical and busiest
// accounts read from it; --open-server on a database of the test server,
// such as one KORVANT_BENCH_KEEP kept (bench/BenchYear.h).
//
// --pdf fills the year into file.db the first time (and stops); run again,
// it opens the file and writes the ledger of all accounts for the year as
// PDF from its viewer, as SAVE AS PDF does, so that the peak memory of that
// second run is the PDF's alone.

#include "accounts/LedgerReports.h"
#include "bench/BenchSupport.h"
#include "bench/BenchYear.h"
#include "core/data/DbConnection.h"
#include "core/forms/RunState.h"
#include "core/report/ReportLaunch.h"
#include "core/report/ReportStream.h"
#include "core/viewer/ShowReport.h"
#include "core/viewer/frmViewReport.h"
#include "reports/FinancialReports.h"
#include "reports/PartyReports.h"
#include "vouchers/VoucherReports.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

using namespace Bench;
using namespace LedgerYear;

namespace {

QTextStream& out = Output();

struct Launch {
    QString name;
    std::function<ReportLaunch()> make;
    bool countPages = true;      // every page laid out once, for the count
};

// The typical account (about the mean number of postings) and the busiest
// party, as the ledger benchmark picks them.
QPair<Account, Account> typicalAndBusiestShown(const Generator& g)
{
    const LedgerYear::NotedAccounts n = LedgerYear::typicalAndBusiest(g);
    out << "typical account " << g.accounts[n.typical].code << " with " << n.counts[n.typical]
        << " postings, busiest " << g.accounts[n.busiest].code << " with " << n.counts[n.busiest] << Qt::endl;
    return {g.accounts[n.typical], g.accounts[n.busiest]};
}

QList<Launch> launches(const Account& typical, const Account& busiest)
{
    const QDate june(2026, 6, 1), juneEnd(2026, 6, 30), day(2026, 6, 15);
    return {
        {QStringLiteral("ledger of the typical account, year"),
         [=] { return LedgerOfAccountLaunch(typical.code, typical.name, YearStart, YearEnd); }},
        {QStringLiteral("ledger of the busiest account, year"),
         [=] { return LedgerOfAccountLaunch(busiest.code, busiest.name, YearStart, YearEnd); }},
        {QStringLiteral("ledger of the cash account, June"),
         [=] { return LedgerOfAccountLaunch(Cash, QStringLiteral("CASH IN HAND"), june, juneEnd); }},
        {QStringLiteral("cash book, June"), [=] { return CashBookLaunch(june, juneEnd); }},
        {QStringLiteral("voucher listing, June, CP"),
         [=] { return VoucherListingLaunch(june, juneEnd, QStringLiteral("CP")); }},
        {QStringLiteral("daily transaction list, one day"), [=] { return DailyTransactionListLaunch(day, day); }},
        {QStringLiteral("voucher crash report, year"), [] { return VoucherCrashReportLaunch(YearStart, YearEnd); }},
        {QStringLiteral("trial balance up to date, ledger summary"),
         [] { return TrialBalanceLaunch(TrialBalanceReport::WithoutContact); }},
        {QStringLiteral("trial balance of June, ledger summary"),
         [=] { return TrialBalanceLaunch(TrialBalanceReport::BetweenTwoDates, june, juneEnd); }},
        {QStringLiteral("profit and loss, June"),
         [=] { return ProfitAndLossLaunch(ProfitAndLossReport::ProfitAndLoss, june, juneEnd); }},
        {QStringLiteral("complete balance sheet"), [] { return BalanceSheetLaunch(BalanceSheetReport::Complete); }},
        {QStringLiteral("cash and banks up to date"), [] { return CashAndBankUptoDateLaunch(); }},
        {QStringLiteral("profit and loss party wise, June"),
         [=] { return ProfitAndLossLaunch(ProfitAndLossReport::PartyWise, june, juneEnd); }},
        {QStringLiteral("party position, classes 14 to 19, year"), [] {
             return PartyPositionLaunch(PartyPositionOrder::ByCode, QStringLiteral("14-00-000"),
                                        QStringLiteral("19-99-999"), YearStart, YearEnd);
         }},
        {QStringLiteral("ledger of all accounts, year"), [] {
             return LedgerOfAccountAllLaunch(QStringLiteral("00-00-000"), QStringLiteral("99-99-999"), YearStart,
                                             YearEnd);
         }, false},
    };
}

struct Figure {
    double median = -1;
    int pages = 0;
};
// report -> column ("SQLite 1,000,000") -> figure
std::map<QString, std::map<QString, Figure>> table;
QStringList columns;
QStringList order;

void timeAll(const QString& column, const QList<Launch>& all, int runs)
{
    columns << column;
    for (const Launch& l : all) {
        if (!order.contains(l.name))
            order << l.name;
        QList<double> times;
        Figure f;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer clock;
            clock.start();
            frmViewReport* v = ShowReport(l.make());
            if (!v)
                break;
            v->grab();
            times << clock.nsecsElapsed() / 1e6;
            if (i == 0 && l.countPages) {
                v->crViewer->layOutAllPages();
                f.pages = v->crViewer->pageCount();
            }
            v->close();
            delete v;
            QCoreApplication::processEvents();
        }
        f.median = times.isEmpty() ? -1 : Median(times);
        table[l.name][column] = f;
        out << column << " | " << l.name << " | " << (f.pages ? QString::number(f.pages) : QStringLiteral("-"))
            << " pages | first page " << QString::number(f.median, 'f', 1) << " ms" << Qt::endl;
    }
}

void printTable()
{
    out << Qt::endl << "| report |";
    for (const QString& c : columns)
        out << ' ' << c << " |";
    out << Qt::endl << "|---|";
    for (int i = 0; i < columns.size(); ++i)
        out << "---|";
    out << Qt::endl;
    for (const QString& name : order) {
        out << "| " << name << " |";
        for (const QString& c : columns) {
            const Figure f = table[name][c];
            out << ' ' << (f.median < 0 ? QStringLiteral("-") : QString::number(f.median, 'f', f.median < 10 ? 1 : 0))
                << " ms";
            if (f.pages)
                out << " (" << f.pages << " p.)";
            out << " |";
        }
        out << Qt::endl;
    }
}

QString sizeName(int postings)
{
    return QLocale(QLocale::English).toString(postings);
}

int pdfOfTheWholeLedger(const QString& file, int postings)
{
    if (!QFileInfo::exists(file)) {
        Generator g(postings, false);
        g.run();
        if (!OpenNewSqlite(file))
            return 1;
        DbConnection& db = DbConnection::shared();
        db.exec(QStringLiteral("PRAGMA cache_size = -262144"));
        fill(db, g);
        db.exec(QStringLiteral("PRAGMA cache_size = -2000"));
        db.exec(QStringLiteral("ANALYZE"));
        out << "filled " << file << "; run again to write the PDF" << Qt::endl;
        return 0;
    }
    QString error;
    if (!DbConnection::shared().openSqlite(file, &error)) {
        out << error << Qt::endl;
        return 1;
    }
    QTemporaryDir dir;
    QElapsedTimer clock;
    clock.start();
    frmViewReport* v = ShowReport(
        LedgerOfAccountAllLaunch(QStringLiteral("00-00-000"), QStringLiteral("99-99-999"), YearStart, YearEnd));
    if (!v)
        return 1;
    const QString pdf = dir.filePath(QStringLiteral("ledger.pdf"));
    if (!v->crViewer->exportPdf(pdf, &error)) {
        out << "PDF failed: " << error << Qt::endl;
        return 1;
    }
    out << "ledger of all accounts, year: " << v->crViewer->pageCount() << " pages, "
        << QFileInfo(pdf).size() / (1024 * 1024) << " MiB of PDF in " << clock.elapsed() << " ms" << Qt::endl;
    v->close();
    delete v;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform's notes on every window shown say nothing of the figures.
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (!message.startsWith(QLatin1String("This plugin does not support")))
            previous(type, context, message);
    });
    QApplication app(argc, argv);
    int runs = 7;
    QList<int> sizes;
    QString pdfFile, openFile, serverDatabase, only;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--runs") && i + 1 < argc)
            runs = QString::fromLocal8Bit(argv[++i]).toInt();
        else if (a == QLatin1String("--open") && i + 1 < argc)
            openFile = QString::fromLocal8Bit(argv[++i]);
        else if (a == QLatin1String("--open-server") && i + 1 < argc)
            serverDatabase = QString::fromLocal8Bit(argv[++i]);
        else if (a == QLatin1String("--only") && i + 1 < argc)
            only = QString::fromLocal8Bit(argv[++i]);
        else if (a == QLatin1String("--pdf") && i + 1 < argc)
            pdfFile = QString::fromLocal8Bit(argv[++i]);
        else
            sizes << a.toInt();
    }
    if (sizes.isEmpty())
        sizes << 1000000;
    rt().ReportZoom = 100;
    rt().TodayDate = YearEnd;
    // Qt's registry of connections must outlive the shared connection,
    // which closes itself at exit: create it first.
    (void)QSqlDatabase::connectionNames();
    if (!pdfFile.isEmpty())
        return pdfOfTheWholeLedger(pdfFile, sizes.first());
    if (!openFile.isEmpty() || !serverDatabase.isEmpty()) {
        QString error;
        DbConnection& db = DbConnection::shared();
        std::optional<PgTarget> server = TestServer();
        if (server)
            server->database = serverDatabase;
        if (openFile.isEmpty() ? !server || !db.openPostgres(*server, &error) : !db.openSqlite(openFile, &error)) {
            out << (error.isEmpty() ? QStringLiteral("no test server") : error) << Qt::endl;
            return 1;
        }
        QList<Account> picked;
        for (const char* sql : {"SELECT PartyCode, MAX(PartyName) FROM tblPartyBalance WHERE PartyCode <> '19-10-001' "
                                "GROUP BY PartyCode ORDER BY ABS(COUNT(*) - (SELECT COUNT(*) FROM tblPartyBalance) / "
                                "(SELECT COUNT(DISTINCT PartyCode) FROM tblPartyBalance)) LIMIT 1",
                                "SELECT PartyCode, MAX(PartyName) FROM tblPartyBalance WHERE PartyCode <> '19-10-001' "
                                "GROUP BY PartyCode ORDER BY COUNT(*) DESC LIMIT 1"}) {
            const QSqlRecord r = db.rows(QString::fromLatin1(sql)).value(0);
            picked.append({r.value(0).toString(), r.value(1).toString(), 1});
        }
        QList<Launch> all;
        for (const Launch& l : launches(picked[0], picked[1]))
            if (only.isEmpty() || l.name.contains(only))
                all << l;
        timeAll(openFile.isEmpty() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"), all, runs);
        if (qEnvironmentVariableIsSet("KORVANT_BENCH_PARTS"))
            for (const Launch& l : all) {
                for (int i = 0; i < 3; ++i) {
                    QElapsedTimer c;
                    c.start();
                    ReportLaunch launch = l.make();
                    if (launch.streamed)
                        break;
                    BindReport(launch, db);
                    const double bind = c.nsecsElapsed() / 1e6;
                    for (const auto& t : launch.texts)
                        launch.report->SetText(t.first, t.second);
                    launch.report->setRecordSelection(launch.selection);
                    launch.report->validate();
                    const double valid = c.nsecsElapsed() / 1e6;
                    ReportStream st(*launch.report);
                    const double begun = c.nsecsElapsed() / 1e6;
                    st.layOut(1);
                    const double first = c.nsecsElapsed() / 1e6;
                    out << l.name << ": bind " << bind << " validate " << valid - bind << " begin " << begun - valid
                        << " first page " << first - begun << " rows " << launch.report->data().rowCount() << Qt::endl;
                }
            }
        return 0;
    }

    for (int postings : sizes) {
        Generator g(postings, false);
        g.run();
        out << "generated " << g.rows.size() << " postings" << Qt::endl;
        const auto [typical, busiest] = typicalAndBusiestShown(g);
        QList<Launch> all;
        for (const Launch& l : launches(typical, busiest))
            if (only.isEmpty() || l.name.contains(only))
                all << l;
        const int status = RunOnBothEngines(g, QStringLiteral("tblpartybalance"), [&](const QString& engine, DbConnection&) {
            timeAll(engine + u' ' + sizeName(postings), all, runs);
        });
        if (status != 0)
            return status;
    }
    printTable();
    return 0;
}
