// The event loop's largest gap while a viewer lays out the rest of a long
// report, and while PRINT's and SAVE AS PDF's work runs under its
// progress: a 5 ms timer ticks all along, and the longest interval between
// two ticks is what a user would wait for a key or a click to be answered.
//
//   QT_QPA_PLATFORM=offscreen KORVANT_DEFAULTS=app/korvant-defaults.ini
//   build/bench/bench_layoutgaps [--seconds s] [--only words] [--tasks] [postings...]
//   build/bench/bench_layoutgaps --open file.db [--seconds s] [--only words] [--tasks]
//   build/bench/bench_layoutgaps --open-server database [...]
//   build/bench/bench_layoutgaps --open file.db --events [...]
//
// Each size is filled into a fresh SQLite database and, with
// KORVANT_TEST_PG_HOST set, a fresh PostgreSQL one (bench/BenchYear.h;
// KORVANT_BENCH_KEEP keeps it for --open-server); --open and --open-server
// measure a year filled before (bench_firstpage --pdf fills one into a
// file). For each long report the viewer is opened as its window opens it
// (ShowReport) and left to lay out the rest for --seconds (20 by default)
// or to its last page. With --tasks the same viewer then saves the report
// as PDF, and goes to its last page, through the real progress dialog:
// the time until the dialog shows, the largest gap meanwhile, and, once
// the dialog has shown for --seconds, how long Cancel takes to be answered.
// With --events the first interval, and the one holding the most of the
// program's processor time (under a window system the window's first
// painting comes some intervals later), are broken down: every event
// delivered in it (nested ones indented under the event that sent them) that
// took 0.5 ms or more of the program's processor time.

#include "accounts/LedgerReports.h"
#include "bench/BenchSupport.h"
#include "bench/BenchYear.h"
#include "core/data/DbConnection.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/viewer/ShowReport.h"
#include "core/viewer/frmViewReport.h"
#include "reports/FinancialReports.h"
#include "reports/PartyReports.h"
#include "vouchers/VoucherReports.h"

#include <QApplication>
#include <QMetaEnum>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <sys/resource.h>
#include <utility>

using namespace Bench;
using namespace LedgerYear;

namespace {

QTextStream& out = Output();

// Times every event it delivers while `recording`.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    struct Delivered {
        int depth;
        QString what;
        double cpu, wall;
        long faults;
    };
    bool recording = false;
    // The events delivered since the last take().
    QList<Delivered> take()
    {
        ++generation_;
        return std::exchange(delivered_, {});
    }

    bool notify(QObject* receiver, QEvent* e) override
    {
        if (!recording)
            return QApplication::notify(receiver, e);
        const int at = int(delivered_.size());
        const QString name = receiver->objectName();
        delivered_.append({depth_, QStringLiteral("%1 %2%3")
                                      .arg(QString::fromLatin1(QMetaEnum::fromType<QEvent::Type>().valueToKey(e->type())),
                                           QString::fromLatin1(receiver->metaObject()->className()),
                                           name.isEmpty() ? QString() : u' ' + name),
                          0, 0, 0});
        const int generation = generation_;
        const long faults = pageFaults();
        const double cpu = ThreadCpuMs();
        QElapsedTimer wall;
        wall.start();
        ++depth_;
        const bool r = QApplication::notify(receiver, e);
        --depth_;
        // Taken meanwhile (the tick that ends an interval is itself an event).
        if (generation != generation_)
            return r;
        delivered_[at].cpu = ThreadCpuMs() - cpu;
        delivered_[at].wall = wall.nsecsElapsed() / 1e6;
        delivered_[at].faults = pageFaults() - faults;
        return r;
    }

private:
    // The pages of memory the thread touched for the first time: a new
    // window's backing store is written page by page.
    static long pageFaults()
    {
        rusage u{};
        getrusage(RUSAGE_THREAD, &u);
        return u.ru_minflt;
    }
    QList<Delivered> delivered_;
    int depth_ = 0, generation_ = 0;
};

TimedApplication* timedApp() { return static_cast<TimedApplication*>(QCoreApplication::instance()); }

QList<Launch> launches(const QString& busiest, const QString& busiestName)
{
    const QDate june(2026, 6, 1), juneEnd(2026, 6, 30);
    return {
        {QStringLiteral("ledger of the busiest account, year"),
         [=] { return LedgerOfAccountLaunch(busiest, busiestName, YearStart, YearEnd); }},
        {QStringLiteral("ledger of the cash account, year"),
         [=] { return LedgerOfAccountLaunch(Cash, QStringLiteral("CASH IN HAND"), YearStart, YearEnd); }},
        {QStringLiteral("cash book, June"), [=] { return CashBookLaunch(june, juneEnd); }},
        {QStringLiteral("voucher listing, year, all"),
         [] { return VoucherListingLaunch(YearStart, YearEnd, QStringLiteral("ALL")); }},
        {QStringLiteral("voucher crash report, year"), [] { return VoucherCrashReportLaunch(YearStart, YearEnd); }},
        {QStringLiteral("profit and loss party wise, year"),
         [] { return ProfitAndLossLaunch(ProfitAndLossReport::PartyWise, YearStart, YearEnd); }},
        {QStringLiteral("trial balance up to date, ledger summary"),
         [] { return TrialBalanceLaunch(TrialBalanceReport::WithoutContact); }},
        {QStringLiteral("ledger of all accounts, year"), [] {
             return LedgerOfAccountAllLaunch(QStringLiteral("00-00-000"), QStringLiteral("99-99-999"), YearStart,
                                             YearEnd);
         }},
    };
}

QWidget* progressDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("dlgProgress") && w->isVisible())
            return w;
    return nullptr;
}

// A task under the real progress dialog, watched: when the dialog shows,
// and Cancel pressed once it has shown for `seconds`.
void watchTask(const QString& what, double seconds, const std::function<void()>& task)
{
    GapMeter meter;
    double shownAt = -1, cancelledAt = -1;
    meter.onTick = [&](double now) {
        QWidget* d = progressDialog();
        if (d && shownAt < 0)
            shownAt = now;
        if (d && shownAt >= 0 && cancelledAt < 0 && now - shownAt > seconds * 1000)
            if (auto* cancel = d->findChild<QPushButton*>(QStringLiteral("cmdCancel"))) {
                cancelledAt = now;
                cancel->click();
            }
    };
    meter.start();
    task();
    const double end = meter.elapsed();
    meter.stop();
    out << "  " << what << ": " << QString::number(end / 1000, 'f', 1) << " s, progress shown "
        << (shownAt < 0 ? QStringLiteral("never") : QStringLiteral("after %1 ms").arg(shownAt, 0, 'f', 0))
        << (cancelledAt < 0 ? QString() : QStringLiteral(", Cancel answered in %1 ms").arg(end - cancelledAt, 0, 'f', 0))
        << ", " << meter.summary() << Qt::endl;
}

void measure(const QString& engine, const QList<Launch>& all, double seconds, bool tasks, bool events)
{
    QTemporaryDir dir;
    for (const Launch& l : all) {
        QElapsedTimer clock;
        clock.start();
        frmViewReport* v = ShowReport(l.make());
        if (!v)
            continue;
        const double first = clock.nsecsElapsed() / 1e6;
        // From the first page on (its own time is bench_firstpage's).
        GapMeter meter;
        QList<TimedApplication::Delivered> firstEvents, mostEvents;
        double lastCpu = ThreadCpuMs(), mostCpu = -1, mostAt = 0;
        bool ticked = false;
        timedApp()->take();
        timedApp()->recording = events;
        meter.start();
        QEventLoop loop;
        meter.onTick = [&](double now) {
            const double cpu = ThreadCpuMs();
            QList<TimedApplication::Delivered> interval = timedApp()->take();
            if (!ticked)
                firstEvents = std::move(interval);
            else if (cpu - lastCpu > mostCpu) {
                mostCpu = cpu - lastCpu;
                mostAt = now;
                mostEvents = std::move(interval);
            }
            ticked = true;
            lastCpu = cpu;
            if (v->crViewer->allPagesLaidOut() || now > seconds * 1000)
                loop.quit();
        };
        loop.exec();
        meter.stop();
        timedApp()->recording = false;
        out << engine << " | " << l.name << " | first page " << QString::number(first, 'f', 0) << " ms | "
            << v->crViewer->pageCount() << (v->crViewer->allPagesLaidOut() ? " pages" : "+ pages laid out") << " | "
            << meter.summary() << Qt::endl;
        auto list = [](const QString& heading, const QList<TimedApplication::Delivered>& all) {
            out << "  " << heading << Qt::endl;
            for (const auto& d : all)
                if (d.cpu >= 0.5)
                    out << "    " << QString(2 * d.depth, u' ') << d.what << ": " << QString::number(d.cpu, 'f', 1)
                        << " ms processor, " << QString::number(d.wall, 'f', 1) << " ms, " << d.faults
                        << " page faults" << Qt::endl;
        };
        if (events) {
            list(QStringLiteral("first interval:"), firstEvents);
            list(QStringLiteral("the interval of most processor, %1 ms ending at %2 s:")
                     .arg(mostCpu, 0, 'f', 0).arg(mostAt / 1000, 0, 'f', 2),
                 mostEvents);
        }
        if (tasks) {
            const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
            watchTask(QStringLiteral("SAVE AS PDF"), seconds, [&] {
                QString error;
                if (!v->crViewer->exportPdf(pdf, &error) && !error.isEmpty())
                    out << "  PDF failed: " << error << Qt::endl;
            });
            watchTask(QStringLiteral("last page"), seconds, [&] { v->crViewer->cmdLast_Click(); });
        }
        v->close();
        delete v;
        QCoreApplication::processEvents();
    }
}

} // namespace

int main(int argc, char** argv)
{
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (!message.startsWith(QLatin1String("This plugin does not support")))
            previous(type, context, message);
    });
    TimedApplication app(argc, argv);
    double seconds = 20;
    bool tasks = false, events = false;
    QList<int> sizes;
    QString openFile, serverDatabase, only;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        const bool value = i + 1 < argc;
        if (a == QLatin1String("--seconds") && value)
            seconds = QString::fromLocal8Bit(argv[++i]).toDouble();
        else if (a == QLatin1String("--open") && value)
            openFile = QString::fromLocal8Bit(argv[++i]);
        else if (a == QLatin1String("--open-server") && value)
            serverDatabase = QString::fromLocal8Bit(argv[++i]);
        else if (a == QLatin1String("--only") && value)
            only = QString::fromLocal8Bit(argv[++i]);
        else if (a == QLatin1String("--tasks"))
            tasks = true;
        else if (a == QLatin1String("--events"))
            events = true;
        else
            sizes << a.toInt();
    }
    if (sizes.isEmpty())
        sizes << 1000000;
    rt().ReportZoom = 100;
    rt().TodayDate = YearEnd;
    (void)QSqlDatabase::connectionNames();

    auto picked = [&](DbConnection& db) {
        const QSqlRecord r = db.rows(QStringLiteral("SELECT PartyCode, MAX(PartyName) FROM tblPartyBalance WHERE "
                                                    "PartyCode <> '19-10-001' GROUP BY PartyCode ORDER BY COUNT(*) "
                                                    "DESC LIMIT 1"))
                                 .value(0);
        QList<Launch> all;
        for (const Launch& l : launches(r.value(0).toString(), r.value(1).toString()))
            if (only.isEmpty() || l.name.contains(only))
                all << l;
        return all;
    };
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
        measure(openFile.isEmpty() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"), picked(db), seconds,
                tasks, events);
        return 0;
    }
    for (int postings : sizes) {
        Generator g(postings, false);
        g.run();
        const int status = RunOnBothEngines(g, QStringLiteral("tblpartybalance"), [&](const QString& engine, DbConnection& db) {
            measure(engine + u' ' + QLocale(QLocale::English).toString(postings), picked(db), seconds, tasks, events);
        });
        if (status != 0)
            return status;
    }
    return 0;
}
