// How long a report of 10,000 rows takes: from the launch to its viewer
// showing the first page, and writing its whole PDF. Both chart-of-accounts
// listings run over 10,000 accounts (the listing by code also prints the
// ledger summary of 10,000 accounts with postings). First, the layout of a
// narration of one word far wider than its column, at three lengths, to
// show the cost growing with the length (tst_report counts the same work).
//
//   QT_QPA_PLATFORM=offscreen KORVANT_DEFAULTS=app/korvant-defaults.ini
//   build/bench/bench_report [rows] [runs]
//
// With KORVANT_TEST_PG_HOST (and _PORT, _USER) set the same runs are made on
// a PostgreSQL database as well.

#include "accounts/ChartOfAccountPrints.h"
#include "bench/BenchSupport.h"
#include "core/data/DbConnection.h"
#include "core/data/Money.h"
#include "core/data/Schema.h"
#include "core/forms/RunState.h"
#include "core/report/ReportLayout.h"
#include "core/viewer/frmViewReport.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>

using namespace Bench;

namespace {

QTextStream& out = Output();

void fill(DbConnection& db, int rows)
{
    DbTransaction tx(db, true);
    const QDate day(2026, 1, 1);
    for (int i = 0; i < rows; ++i) {
        const QString realCode = QStringLiteral("%1-%2-%3")
                                     .arg(10 + i / (999 * 90))
                                     .arg(10 + (i / 999) % 90)
                                     .arg(1 + i % 999, 3, 10, QChar(u'0'));
        db.exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName, PartyDesc, PartyPhone, CareOf) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {realCode, QStringLiteral("ACCOUNT NUMBER %1 OF THE BENCHMARK").arg(i),
                 QStringLiteral("DESCRIPTION %1").arg(i), QStringLiteral("0300-%1").arg(i, 7, 10, QChar(u'0')),
                 QStringLiteral("CARE %1").arg(i % 50)});
        const Money amount = Money::fromRaw(qint64(i % 997 + 1) * 12345);
        const bool debit = i % 2 == 0;
        db.exec(QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VoucherNo, VDate, PartyCode, PartyName, "
                               "PartyDR, PartyCR, PartyBalance, PartyDesc) VALUES ('JV', ?, ?, ?, ?, ?, ?, ?, ?)"),
                {i / 2 + 1, Dates::toDb(day.addDays(i % 300)), realCode,
                 QStringLiteral("ACCOUNT NUMBER %1 OF THE BENCHMARK").arg(i),
                 (debit ? amount : Money()).toDb(), (debit ? Money() : amount).toDb(),
                 (debit ? amount : -amount).toDb(), QStringLiteral("BENCHMARK")});
    }
    tx.commit();
}

struct Timing {
    double firstPage = 0;
    double pdf = 0;
    int pages = 0;
    qint64 pdfBytes = 0;
};

Timing measure(const std::function<frmViewReport*()>& launch, const QString& pdfFile)
{
    Timing t;
    QElapsedTimer clock;
    clock.start();
    frmViewReport* v = launch();
    if (!v)
        return t;
    v->grab();   // paints the window with its first page
    t.firstPage = clock.nsecsElapsed() / 1e6;
    t.pages = v->crViewer->pageCount();
    clock.restart();
    QString error;
    if (!v->crViewer->exportPdf(pdfFile, &error))
        out << "PDF failed: " << error << Qt::endl;
    t.pdf = clock.nsecsElapsed() / 1e6;
    t.pdfBytes = QFileInfo(pdfFile).size();
    v->close();
    QCoreApplication::processEvents();
    return t;
}

// A row whose narration is one word of `letters` letters, in a field that
// grows and in one that shrinks before it wraps, laid out `runs` times.
void longWord(int letters, int runs)
{
    QString word;
    for (int i = 0; i < letters; ++i)
        word += QChar(u'A' + i % 26);
    Report r(QStringLiteral("crProbe"));
    ReportSection& d = r.addSection(ReportArea::Detail, 13);
    d.field(QStringLiteral("PartyDesc"), QRectF(0, 0, 250, 12)).size(8).canGrow();
    d.field(QStringLiteral("PartyDesc"), QRectF(260, 0, 250, 12)).size(8);
    ReportTable t({QStringLiteral("PartyDesc")}, QStringLiteral("Probe"));
    t.appendRow({word});
    r.SetDataSource(t);
    r.format();   // the fonts are loaded once
    QList<double> ms;
    qint64 measured = 0;
    for (int i = 0; i < runs; ++i) {
        const qint64 before = ReportMeasuredCharacters();
        ms << Timed([&] { r.format(); });
        measured = ReportMeasuredCharacters() - before;
    }
    PrintTimes(QStringLiteral("layout"), QStringLiteral("one word of %1 letters").arg(letters), ms,
               QStringLiteral(" | %1 characters measured").arg(measured));
}

void run(const QString& engine, int rows, int runs, const QString& folder)
{
    struct Case {
        const char* name;
        std::function<frmViewReport*()> launch;
    };
    const QList<Case> cases{{"chart of account by name", &PrintChartOfAccountNameWise},
                            {"chart of account by code, with ledger summary", &PrintChartOfAccountAccountWise}};
    for (const Case& c : cases) {
        QList<Timing> all;
        for (int i = 0; i < runs; ++i)
            all << measure(c.launch, folder + QStringLiteral("/bench.pdf"));
        std::sort(all.begin(), all.end(), [](const Timing& a, const Timing& b) { return a.firstPage < b.firstPage; });
        const Timing& med = all[all.size() / 2];
        QList<double> pdfTimes;
        for (const Timing& t : all)
            pdfTimes << t.pdf;
        const double pdfMed = Median(pdfTimes);
        out << engine << " | " << c.name << " | " << rows << " rows | " << med.pages << " pages | first page "
            << QString::number(med.firstPage, 'f', 0) << " ms | whole PDF " << QString::number(pdfMed, 'f', 0)
            << " ms (" << med.pdfBytes / 1024 << " KiB) | median of " << runs << Qt::endl;
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    const int runs = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 5;
    rt().ReportZoom = 100;
    QTemporaryDir dir;

    for (int letters : {250, 2000, 16000})
        longWord(letters, runs);

    {
        const QString file = dir.filePath(QStringLiteral("KorvantBench.db"));
        if (!OpenNewSqlite(file))
            return 1;
        fill(DbConnection::shared(), rows);
        run(QStringLiteral("SQLite"), rows, runs, dir.path());
        DbConnection::shared().close();
    }

    if (const std::optional<PgTarget> server = TestServer()) {
        const std::optional<PgTarget> found = CreateBenchDatabase(*server);
        if (!found)
            return 1;
        const PgTarget& target = *found;
        QString error;
        if (DbConnection::shared().openPostgres(target, &error)) {
            fill(DbConnection::shared(), rows);
            run(QStringLiteral("PostgreSQL"), rows, runs, dir.path());
            DbConnection::shared().close();
        } else {
            out << error << Qt::endl;
        }
        Schema::dropPostgres(*server, target.database, nullptr);
    }
    return 0;
}
