// The chart-of-accounts listings through the whole report launch, on both
// engines: the text of both reports against expected files, independent
// launches, a data source that cannot be read, the parameter row of two
// workstations launching at once, the PDF and the printer of the run.
//
// KORVANT_UPDATE_EXPECTED=1 rewrites the expected files from the output.

#include "accounts/ChartOfAccountPrints.h"
#include "core/data/DbConnection.h"
#include "core/data/Settings.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/report/Report.h"
#include "core/report/ReportLaunch.h"
#include "core/report/ReportLayout.h"
#include "core/report/ReportOutput.h"
#include "core/report/ReportStream.h"
#include "core/viewer/ReportPrinting.h"
#include "core/viewer/ShowReport.h"
#include "core/viewer/frmViewReport.h"
#include "reports/ReportDefinitions.h"
#include "support/GuiSupport.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <optional>
#include <thread>

namespace {

void addAccount(DbConnection& db, const QString& code, const QString& name, const QString& desc = {},
                const QString& phone = {}, const QString& careOf = {})
{
    db.exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName, PartyDesc, PartyPhone, CareOf) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {code, name, desc + QStringLiteral(""), phone + QStringLiteral(""), careOf + QStringLiteral("")});
}

void post(DbConnection& db, const QString& type, int no, const QDate& date, const QString& code, const QString& name,
          const char* dr, const char* cr, const QString& desc)
{
    const Money d = *Money::parse(QString::fromLatin1(dr));
    const Money c = *Money::parse(QString::fromLatin1(cr));
    db.exec(QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VoucherNo, VDate, PartyCode, PartyName, PartyDR, "
                           "PartyCR, PartyBalance, PartyDesc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {type, no, Dates::toDb(date), code, name, d.toDb(), c.toDb(), (d - c).toDb(), desc});
}

// A small chart: groups with and without their group account, awkward
// names, and postings on a few accounts (the four fixed accounts are there
// from the start).
void fixture(DbConnection& db)
{
    DbTransaction tx(db);
    addAccount(db, QStringLiteral("14-10-000"), QStringLiteral("AIRLINES"), QStringLiteral("GROUP"));
    addAccount(db, QStringLiteral("14-10-001"), QStringLiteral("EMIRATES AIRLINE"), QStringLiteral("IATA 176"),
               QStringLiteral("042-111-2233"));
    addAccount(db, QStringLiteral("14-10-002"), QStringLiteral("QATAR AIRWAYS"), QStringLiteral("IATA 157"));
    addAccount(db, QStringLiteral("14-20-000"), QStringLiteral("AGENTS"), QStringLiteral("GROUP"));
    addAccount(db, QStringLiteral("14-20-001"), QStringLiteral("SKYLINE TRAVEL AGENCY"), QStringLiteral("SUB AGENT"),
               QStringLiteral("0300-1234567"), QStringLiteral("AHMED"));
    addAccount(db, QStringLiteral("17-10-000"), QStringLiteral("CUSTOMERS"), QStringLiteral("GROUP"));
    addAccount(db, QStringLiteral("17-10-001"), QStringLiteral("O'BRIEN & SONS"), QStringLiteral("CORPORATE"),
               QString(), QStringLiteral("BILAL"));
    addAccount(db, QStringLiteral("17-10-002"), QStringLiteral("alpha traders"), QStringLiteral("walk-in"));
    addAccount(db, QStringLiteral("21-10-001"), QStringLiteral("OFFICE RENT"), QStringLiteral("EXPENSE"));
    const QDate open(2026, 1, 1);
    post(db, QStringLiteral("JV"), 0, open, QStringLiteral("17-10-001"), QStringLiteral("O'BRIEN & SONS"), "1500", "0",
         QStringLiteral("OPENING BALANCE"));
    post(db, QStringLiteral("JV"), 0, open, QStringLiteral("14-10-002"), QStringLiteral("QATAR AIRWAYS"), "0", "1500",
         QStringLiteral("OPENING BALANCE"));
    post(db, QStringLiteral("CR"), 1, QDate(2026, 1, 5), QStringLiteral("19-10-001"), QStringLiteral("CASH IN HAND"),
         "500", "0", QStringLiteral("RECEIVED"));
    post(db, QStringLiteral("CR"), 1, QDate(2026, 1, 5), QStringLiteral("17-10-001"), QStringLiteral("O'BRIEN & SONS"),
         "0", "500", QStringLiteral("RECEIVED"));
    post(db, QStringLiteral("CP"), 1, QDate(2026, 1, 31), QStringLiteral("21-10-001"), QStringLiteral("OFFICE RENT"),
         "250.50", "0", QStringLiteral("JANUARY RENT"));
    post(db, QStringLiteral("CP"), 1, QDate(2026, 1, 31), QStringLiteral("19-10-001"), QStringLiteral("CASH IN HAND"),
         "0", "250.50", QStringLiteral("JANUARY RENT"));
    post(db, QStringLiteral("OS"), 1, QDate(2026, 2, 3), QStringLiteral("17-10-002"), QStringLiteral("alpha traders"),
         "1200", "0", QStringLiteral("TICKET"));
    post(db, QStringLiteral("OS"), 1, QDate(2026, 2, 3), QStringLiteral("14-10-001"), QStringLiteral("EMIRATES AIRLINE"),
         "0", "1000", QStringLiteral("TICKET"));
    post(db, QStringLiteral("OS"), 1, QDate(2026, 2, 3), QStringLiteral("20-10-012"), QStringLiteral("OTHER SERVICES INCOM"),
         "0", "200", QStringLiteral("TICKET"));
    tx.commit();
}

// A chart of `count` accounts (a multiple of 200) named ACCOUNT 0000 on:
// a listing of many pages.
void manyAccounts(DbConnection& db, int count)
{
    DbTransaction tx(db);
    for (int chunk = 0; chunk < count / 200; ++chunk) {
        QStringList rows;
        Params values;
        for (int i = chunk * 200; i < (chunk + 1) * 200; ++i) {
            rows << QStringLiteral("(?, ?, '', '', '')");
            values << QStringLiteral("%1-10-%2").arg(30 + i / 999).arg(i % 999 + 1, 3, 10, QChar(u'0'))
                   << QStringLiteral("ACCOUNT %1").arg(i, 4, 10, QChar(u'0'));
        }
        db.exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName, PartyDesc, PartyPhone, CareOf) VALUES ")
                    + rows.join(QStringLiteral(", ")),
                values);
    }
    tx.commit();
}

// The files in a folder.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Names of the most bytes a file system takes (255), and one a little
// shorter, of one-byte and of two-byte letters.
const QString LongestAscii = QString(251, u'L') + QStringLiteral(".pdf");
const QString LongestTwoBytes = QString(125, QChar(0xDC)) + QStringLiteral("L.pdf");
const QString Long235 = QString(231, u'L') + QStringLiteral(".pdf");

// The pages of a PDF file, as pdftotext counts them.
int pdfPages(const QString& text)
{
    return int(text.count(u'\f'));
}

QString pdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A report of `count` pages, a line to a page.
std::unique_ptr<Report> lineReport(int count)
{
    auto r = std::make_unique<Report>(QStringLiteral("crProbe"));
    r->addSection(ReportArea::Detail, 14).newPageAfter().field(QStringLiteral("Line"), QRectF(0, 0, 200, 12));
    ReportTable t({QStringLiteral("Line")}, QStringLiteral("Probe"));
    for (int i = 1; i <= count; ++i)
        t.appendRow({QStringLiteral("LINE %1").arg(i)});
    r->SetDataSource(t);
    return r;
}

// This test run again as a workstation that begins a PDF of many pages of
// the name KORVANT_TEST_PDF_WRITER gives, saved as PDF or, with
// KORVANT_TEST_PDF_PRINT=1, printed to that file; says "writing" once it
// has written a few pages, and waits on its input for the test to kill it.
// KORVANT_TEST_PDF_PART=1 writes it under its part name, as a folder that
// takes no unnamed file has it written.
int writePdfAsChild()
{
    if (qEnvironmentVariableIsSet("KORVANT_TEST_PDF_PART"))
        ReportFileBeside::setUnnamedFiles(false);
    const QString file = qEnvironmentVariable("KORVANT_TEST_PDF_WRITER");
    const std::unique_ptr<Report> report = lineReport(500);
    ReportStream stream(*report);
    QString error;
    bool written = stream.layOutAll(&error);
    QPrinter printer(QPrinter::HighResolution);
    std::optional<ReportPdfFile> pdf;
    std::unique_ptr<ReportPrintRun> print;
    std::unique_ptr<ReportPaintRun> save;
    ReportPaintRun* run = nullptr;
    if (written && qEnvironmentVariableIsSet("KORVANT_TEST_PDF_PRINT")) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        print = std::make_unique<ReportPrintRun>(stream, printer);
        written = print->begin(&error);
        run = &print->pages();
    } else if (written) {
        pdf.emplace(file, QStringLiteral("LINES"), stream.layout());
        written = pdf->open(&error);
        if (written) {
            save = std::make_unique<ReportPaintRun>(stream, pdf->device());
            written = save->begin(&error);
            run = save.get();
        }
    }
    for (int i = 0; written && i < 3; ++i)
        written = run->paintNext(&error);
    if (!written) {
        qWarning("%s", qPrintable(error));
        return 1;
    }
    std::fputs("writing\n", stdout);
    std::fflush(stdout);
    std::getchar();
    return 0;
}

// Starts that workstation on `file` and waits until it is writing.
bool startWriter(QProcess& writer, const QString& file, bool part, bool print = false)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KORVANT_TEST_PDF_WRITER"), file);
    if (print)
        env.insert(QStringLiteral("KORVANT_TEST_PDF_PRINT"), QStringLiteral("1"));
    if (part)
        env.insert(QStringLiteral("KORVANT_TEST_PDF_PART"), QStringLiteral("1"));
    writer.setProcessEnvironment(env);
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writer.start(QCoreApplication::applicationFilePath(), {});
    return QTest::qWaitFor([&] { return writer.canReadLine() || writer.state() == QProcess::NotRunning; }, 60000)
        && writer.readLine() == "writing\n";
}

// Kills the workstation, as a power cut would, and waits until it is gone.
bool killWriter(QProcess& writer)
{
    writer.kill();
    return writer.waitForFinished(60000) && writer.exitStatus() == QProcess::CrashExit;
}

// The rows a launch on this connection reads from the probe view.
QStringList probeLaunch(DbConnection& db, const QString& from, const QString& to)
{
    ReportLaunch l;
    l.report = std::make_unique<Report>(QStringLiteral("crProbe"));
    l.source = QStringLiteral("ParamProbe");
    l.params.PartyCode = from;
    l.params.PartyCode1 = to;
    BindReport(l, db);
    QStringList codes;
    const ReportTable& t = l.report->data();
    for (int r = 0; r < t.rowCount(); ++r)
        codes << t.value(r, 0).toString();
    return codes;
}

} // namespace

class TstChartOfAccountListings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void initTestCase();
    void init();
    void cleanup();
    void listingsMatchExpectedText_data();
    void listingsMatchExpectedText();
    void twoLaunchesStayIndependent();
    void unreadableDataSourceIsReported();
    void eachLaunchReadsItsOwnParameters();
    void pdfHoldsHeaderLinesAndAccounts();
    void printerChosenOnceServesLaterPrints();
    void viewerZoomIsClampedToFit();
    void logoOnEveryPageAndOverTheLedgerSummary();
    void ledgerSummaryNoteStaysWithItsTotal();
    void ledgerSummaryFollowsTheDecimals_data();
    void ledgerSummaryFollowsTheDecimals();
    void viewerOpensMaximisedAndEscapeClosesIt();
    void closedViewerGivesTheActivationBack();
    void viewerDialogsOpenOverTheViewer();
    void viewerAnswersWhileTheRestIsLaidOut();
    void pageButtonsStayPutWhileTheCountGrows();
    void viewerNeverPaintedLaysOutTheRest();
    void viewerShowsThePagesAsPaintedWhole_data();
    void viewerShowsThePagesAsPaintedWhole();
    void saveAsPdfCancelledLeavesNoFile();
    void printCancelledPrintsNothing();
    void killedWriterLeavesNothingBeside_data();
    void killedWriterLeavesNothingBeside();
    void partOfADeadWriterIsRemovedByTheNext_data();
    void partOfADeadWriterIsRemovedByTheNext();
    void longestNamesAreSavedAndPrinted_data();
    void longestNamesAreSavedAndPrinted();
    void lastPageShowsItsProgressAndCancelStaysPut();

private:
    QTemporaryDir dir_;
};

void TstChartOfAccountListings::initTestCase()
{
    // Only the shipped settings count, whatever the user's own file says.
    qputenv("KORVANT_CONFIG", dir_.filePath(QStringLiteral("none.ini")).toUtf8());
    QFile::remove(ReportLogo::path());
}

void TstChartOfAccountListings::init()
{
    rt().reset();
    rt().TodayDate = QDate(2026, 3, 14);
    rt().ReportZoom = 100;
}

void TstChartOfAccountListings::cleanup()
{
    TestSupport::closeViewers();
}

void TstChartOfAccountListings::listingsMatchExpectedText_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expectedFile");
    QTest::newRow("account wise") << QStringLiteral("code") << QStringLiteral("CHART OF ACCOUNT BY CODE")
                                  << QStringLiteral("chart-of-account-by-code.txt");
    QTest::newRow("name wise") << QStringLiteral("name") << QStringLiteral("CHART OF ACCOUNT BY NAME")
                               << QStringLiteral("chart-of-account-by-name.txt");
}

void TstChartOfAccountListings::listingsMatchExpectedText()
{
    QFETCH(QString, which);
    QFETCH(QString, caption);
    QFETCH(QString, expectedFile);
    KORVANT_OPEN_SHARED(tmp);
    fixture(DbConnection::shared());
    ScriptedSeams seams;
    frmViewReport* v = which == QLatin1String("code") ? PrintChartOfAccountAccountWise() : PrintChartOfAccountNameWise();
    QVERIFY(v);
    QVERIFY(seams.shown.isEmpty());
    QCOMPARE(v->windowTitle(), caption);
    QVERIFY(v->isVisible());
    QVERIFY(!v->parentWidget());
    QCOMPARE(v->cmdPrintSetting->text(), QStringLiteral("PRINTER SETTING"));
    // No parameters: the parameter row is left alone.
    QVERIFY(DbConnection::shared().scalar(QStringLiteral("SELECT PartyCode FROM tblQVClientInfo")).toString().isEmpty());

    const QString text = v->crViewer->pages().text();
    KORVANT_COMPARE_EXPECTED(text, expectedFile);
}

void TstChartOfAccountListings::twoLaunchesStayIndependent()
{
    KORVANT_OPEN_SHARED(tmp);
    fixture(DbConnection::shared());
    ScriptedSeams seams;
    frmViewReport* first = PrintChartOfAccountAccountWise();
    QVERIFY(first);
    const QString firstText = first->crViewer->pages().text();
    addAccount(DbConnection::shared(), QStringLiteral("21-10-002"), QStringLiteral("ELECTRICITY"));
    frmViewReport* second = PrintChartOfAccountAccountWise();
    QVERIFY(second);
    QVERIFY(first != second);
    QVERIFY(first->crViewer->reportSource() != second->crViewer->reportSource());
    QCOMPARE(TestSupport::openViewers().size(), 2);
    // Each shows the rows of its own launch.
    QVERIFY(!firstText.contains(QStringLiteral("ELECTRICITY")));
    QVERIFY(second->crViewer->pages().text().contains(QStringLiteral("ELECTRICITY")));
    QCOMPARE(first->crViewer->pages().text(), firstText);
    // Closing one leaves the other whole.
    QPointer<frmViewReport> gone = first;
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(gone.isNull());
    QCOMPARE(TestSupport::openViewers(), QList<frmViewReport*>{second});
    second->crViewer->ViewReport();
    QVERIFY(second->crViewer->pages().text().contains(QStringLiteral("ELECTRICITY")));
    QVERIFY(seams.shown.isEmpty());
}

void TstChartOfAccountListings::unreadableDataSourceIsReported()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    ScriptedSeams seams;
    // A missing source: a message naming it and the database's error, no viewer,
    // and the parameters written for it rolled back.
    ReportLaunch l;
    l.caption = QStringLiteral("TEST");
    l.report = std::make_unique<Report>(QStringLiteral("crProbe"));
    l.source = QStringLiteral("NoSuchSource");
    l.params.PartyCode = QStringLiteral("14-10-001");
    QVERIFY(!ShowReport(std::move(l)));
    QCOMPARE(seams.shown.size(), 1);
    QCOMPARE(seams.shown[0].kind, QStringLiteral("critical"));
    QVERIFY2(seams.last().contains(QStringLiteral("NoSuchSource")), qPrintable(seams.last()));
    QVERIFY2(seams.last().contains(QStringLiteral("nosuchsource"), Qt::CaseInsensitive)
                 && seams.last().count(QStringLiteral("nosuchsource"), Qt::CaseInsensitive) >= 2,
             qPrintable(seams.last()));   // once as the source, once in the database's message
    QVERIFY(TestSupport::openViewers().isEmpty());
    QVERIFY(db.scalar(QStringLiteral("SELECT PartyCode FROM tblQVClientInfo")).toString().isEmpty());
    QCOMPARE(db.transactionDepth(), 0);

    // A sub-report source that fails stops the launch the same way.
    seams.clear();
    ReportLaunch s;
    s.report = std::make_unique<Report>(QStringLiteral("crProbe"));
    s.report->addSubreport(std::make_unique<Report>(QStringLiteral("Sub")));
    s.source = QStringLiteral("ChartOfAccount");
    s.subreports = {{QStringLiteral("Sub"), QStringLiteral("NoLedger")}};
    QVERIFY(!ShowReport(std::move(s)));
    QVERIFY(seams.last().contains(QStringLiteral("NoLedger")));

    // A name that is no name is never sent to the database.
    seams.clear();
    ReportLaunch bad;
    bad.report = std::make_unique<Report>(QStringLiteral("crProbe"));
    bad.source = QStringLiteral("tblPartyInfo; DELETE FROM tblPartyInfo");
    QVERIFY(!ShowReport(std::move(bad)));
    QVERIFY(seams.last().contains(QStringLiteral("not a data source name")));
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyInfo")).toInt(), 4);
    QVERIFY(TestSupport::openViewers().isEmpty());
}

void TstChartOfAccountListings::eachLaunchReadsItsOwnParameters()
{
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& a = DbConnection::shared();
    fixture(a);
    // A data source that takes its code range from the parameter row.
    a.exec(QStringLiteral("CREATE VIEW ParamProbe AS SELECT p.PartyCode AS PartyCode FROM tblPartyInfo p, "
                          "tblQVClientInfo q WHERE p.PartyCode >= q.PartyCode AND p.PartyCode <= q.PartyCode1"));
    const QStringList class14{"14-10-000", "14-10-001", "14-10-002", "14-20-000", "14-20-001"};
    const QStringList customers{"17-10-000", "17-10-001", "17-10-002"};

    // Workstation A has written its parameters and not yet read its rows
    // when workstation B launches its own report.
    std::atomic<bool> done{false};
    QStringList seenByB;
    QString errorB;
    TestSupport::LockWaits waits(tmp);
    std::unique_ptr<DbTransaction> txA = std::make_unique<DbTransaction>(a, true);
    ReportParams pa;
    pa.PartyCode = QStringLiteral("14-00-000");
    pa.PartyCode1 = QStringLiteral("14-99-999");
    WriteReportParams(pa, a);
    std::thread b([&] {
        DbConnection conn;
        QString err;
        if (!tmp.open(conn, &err)) {
            errorB = err;
        } else {
            waits.watch(conn);
            try {
                seenByB = probeLaunch(conn, QStringLiteral("17-00-000"), QStringLiteral("17-99-999"));
            } catch (const DbError& e) {
                errorB = e.message();
            }
            conn.close();
        }
        done = true;
    });
    // B meets A's lock and is still waiting (no early return: B must be joined).
    const bool waited = QTest::qWaitFor([&] { return waits.someoneWaits() || done; }) && !done;
    QStringList seenByA;
    const ReportTable rows = ReadReportSource(QStringLiteral("ParamProbe"), a);
    for (int r = 0; r < rows.rowCount(); ++r)
        seenByA << rows.value(r, 0).toString();
    txA->commit();
    txA.reset();
    b.join();
    QVERIFY2(errorB.isEmpty(), qPrintable(errorB));
    QVERIFY(waited);   // B's launch waited for A's to finish
    seenByA.sort();
    seenByB.sort();
    QCOMPARE(seenByA, class14);
    QCOMPARE(seenByB, customers);
    // And one launch after the other on the same connection.
    QStringList again = probeLaunch(a, QStringLiteral("14-10-001"), QStringLiteral("14-10-001"));
    QCOMPARE(again, QStringList{"14-10-001"});
}

void TstChartOfAccountListings::pdfHoldsHeaderLinesAndAccounts()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    KORVANT_OPEN_SHARED(tmp);
    fixture(DbConnection::shared());
    ScriptedSeams seams;
    frmViewReport* v = PrintChartOfAccountAccountWise();
    QVERIFY(v);
    const QString file = dir_.filePath(QStringLiteral("chart"));   // ".pdf" is added
    seams.fileNames << file;
    QVERIFY(v->crViewer->cmdExport_Click());
    QVERIFY(seams.shown.isEmpty());
    const QString text = pdfText(file + QStringLiteral(".pdf"));
    QVERIFY(!text.isEmpty());
    const Settings::ReportHeader h = Settings::reportHeader();
    for (const QString& line : {h.name, h.address, h.fullAddress, h.phone, h.email, h.travelAgentCode, h.airlineCode,
                                h.developerLine, h.contactLine})
        QVERIFY2(text.contains(line), qPrintable(line));
    for (const char* s : {"CHART OF ACCOUNT BY CODE", "14-10-001", "EMIRATES AIRLINE", "O'BRIEN & SONS", "alpha traders",
                          "LEDGER SUMMARY OF ACCOUNTS", "1,500.00 Cr", "3,450.50", "Page 1 of 2", "Page 2 of 2"})
        QVERIFY2(text.contains(QString::fromUtf8(s)), s);

    // Cancelled: nothing written, nothing said.
    QVERIFY(!v->crViewer->cmdExport_Click());
    // A folder that cannot be written: the user is told.
    seams.fileNames << dir_.filePath(QStringLiteral("no/such/folder/x.pdf"));
    QVERIFY(!v->crViewer->cmdExport_Click());
    QCOMPARE(seams.shown.size(), 1);
    QCOMPARE(seams.shown[0].kind, QStringLiteral("critical"));
}

void TstChartOfAccountListings::printerChosenOnceServesLaterPrints()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    KORVANT_OPEN_SHARED(tmp);
    fixture(DbConnection::shared());
    ScriptedSeams seams;
    frmViewReport* first = PrintChartOfAccountNameWise();
    frmViewReport* second = PrintChartOfAccountAccountWise();
    QVERIFY(first && second);
    const QString file = dir_.filePath(QStringLiteral("printed-%1.pdf").arg(TestSupport::engineName(TestSupport::currentEngine())));
    QFile::remove(file);
    // PRINTER SETTING in the first viewer chooses the printer (here a PDF file).
    int dialogs = 0;
    QString offered;
    seams.printerAnswer = [&](QPrinter& p) {
        ++dialogs;
        if (dialogs == 1) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(file);
        } else {
            offered = p.outputFileName();
        }
        return true;
    };
    QTest::mouseClick(first->cmdPrintSetting, Qt::LeftButton);
    QCOMPARE(dialogs, 1);
    QVERIFY(!QFile::exists(file));   // choosing prints nothing
    // The second viewer's print starts from that printer.
    QTest::mouseClick(second->crViewer->cmdPrint, Qt::LeftButton);
    QCOMPARE(dialogs, 2);
    QCOMPARE(offered, file);
    QVERIFY(seams.shown.isEmpty());
    const QString text = pdfText(file);
    QVERIFY(text.contains(QStringLiteral("CHART OF ACCOUNT BY CODE")));
    QVERIFY(text.contains(QStringLiteral("SKYLINE TRAVEL AGENCY")));
    // A cancelled print dialog prints nothing.
    QFile::remove(file);
    seams.printerAnswer = [](QPrinter&) { return false; };
    QVERIFY(!second->crViewer->cmdPrint_Click());
    QVERIFY(!QFile::exists(file));
}

void TstChartOfAccountListings::viewerZoomIsClampedToFit()
{
    KORVANT_OPEN_SHARED(tmp);
    ScriptedSeams seams;
    rt().ReportZoom = 5;
    frmViewReport* small = PrintChartOfAccountNameWise();
    QVERIFY(small);
    QCOMPARE(small->crViewer->zoom(), 25);
    rt().ReportZoom = 1000;
    frmViewReport* big = PrintChartOfAccountNameWise();
    QVERIFY(big);
    const int fit = big->crViewer->pageView->fitWidthZoom();
    QCOMPARE(big->crViewer->zoom(), std::max(25, fit));
    QVERIFY(big->crViewer->zoom() < 1000);
    // A launch without a caption keeps the viewer's own.
    ReportLaunch l;
    l.report = std::make_unique<Report>(QStringLiteral("crProbe"));
    l.source = QStringLiteral("ChartOfAccount");
    frmViewReport* plain = ShowReport(std::move(l));
    QVERIFY(plain);
    QCOMPARE(plain->windowTitle(), QStringLiteral("REPORT"));
    QCOMPARE(plain->crViewer->pageCount(), 1);
    QVERIFY(seams.shown.isEmpty());
}

void TstChartOfAccountListings::logoOnEveryPageAndOverTheLedgerSummary()
{
    KORVANT_OPEN_SHARED(tmp);
    fixture(DbConnection::shared());
    ScriptedSeams seams;
    auto imagesPerPage = [](const ReportPages& pages) {
        QList<int> out;
        for (const ReportPage& p : pages.pages) {
            int n = 0;
            for (const ReportItem& it : p.items)
                n += it.kind == ReportItem::Kind::Image ? 1 : 0;
            out << n;
        }
        return out;
    };
    QImage logo(60, 60, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    QVERIFY(logo.save(ReportLogo::path(), "JPG"));
    frmViewReport* v = PrintChartOfAccountAccountWise();
    QFile::remove(ReportLogo::path());
    QVERIFY(v);
    // The page header's logo on both pages; the ledger summary's own over it.
    QCOMPARE(imagesPerPage(v->crViewer->pages()), (QList<int>{1, 2}));
    frmViewReport* without = PrintChartOfAccountAccountWise();
    QVERIFY(without);
    QCOMPARE(imagesPerPage(without->crViewer->pages()), (QList<int>{0, 0}));
    // A logo file that is no picture: printed without it, and no message.
    QFile bad(ReportLogo::path());
    QVERIFY(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write("not a picture");
    bad.close();
    frmViewReport* broken = PrintChartOfAccountAccountWise();
    QFile::remove(ReportLogo::path());
    QVERIFY(broken);
    QCOMPARE(imagesPerPage(broken->crViewer->pages()), (QList<int>{0, 0}));
    QVERIFY(seams.shown.isEmpty());
}

void TstChartOfAccountListings::ledgerSummaryNoteStaysWithItsTotal()
{
    // However many accounts are listed, the note under the ledger
    // summary's grand total goes over to the last page with the total,
    // never alone.
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    {
        DbTransaction tx(db);
        for (int i = 1; i <= 100; ++i) {
            const QString code = QStringLiteral("17-10-%1").arg(i, 3, 10, QChar(u'0'));
            const QString name = QStringLiteral("CUSTOMER %1").arg(i);
            addAccount(db, code, name);
            post(db, QStringLiteral("JV"), i, QDate(2026, 1, 10), code, name, "10", "0", QStringLiteral("SOLD"));
        }
        tx.commit();
    }
    ReportLaunch l;
    l.report = createReport(QStringLiteral("crChartOfAccount"));
    l.source = QStringLiteral("ChartOfAccount");
    l.subreports = {{QStringLiteral("LinkLedgerOfAccountLink"), QStringLiteral("LedgerLink")}};
    BindReport(l, db);
    for (int last = 1; last <= 100; ++last) {
        l.report->setRecordSelection(ReportFilter::lessOrEqual(QStringLiteral("PartyCode"),
                                                               QStringLiteral("17-10-%1").arg(last, 3, 10, QChar(u'0'))));
        const QString lastPage = l.report->format().text().split(u'\f').last();
        QVERIFY2(lastPage.contains(QStringLiteral("Balance is debit less credit: Dr a debit balance, Cr a credit balance.")),
                 qPrintable(lastPage));
        QVERIFY2(lastPage.contains(QStringLiteral("GRAND TOTAL")), qPrintable(QStringLiteral("%1 accounts:\n").arg(last) + lastPage));
    }
}

void TstChartOfAccountListings::ledgerSummaryFollowsTheDecimals_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("four") << 4 << QStringList{"1,500.0000 Cr", "250.5000 Dr", "3,450.5000", "1,200.0000 Dr"};
    QTest::newRow("two") << 2 << QStringList{"1,500.00 Cr", "250.50 Dr", "3,450.50", "1,200.00 Dr"};
    // Half to even, as every amount is rounded.
    QTest::newRow("none") << 0 << QStringList{"1,500 Cr", "250 Dr", "3,450", "1,200 Dr"};
}

void TstChartOfAccountListings::ledgerSummaryFollowsTheDecimals()
{
    QFETCH(int, decimals);
    QFETCH(QStringList, shown);
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    fixture(db);
    rt().DecimalsNoSetting = decimals;
    ScriptedSeams seams;
    frmViewReport* v = PrintChartOfAccountAccountWise();
    QVERIFY(v);
    const QString text = v->crViewer->pages().text();
    const QString summary = text.mid(text.indexOf(QStringLiteral("LEDGER SUMMARY OF ACCOUNTS")));
    for (const QString& s : shown)
        QVERIFY2(summary.contains(QRegularExpression(QStringLiteral("(^| )") + QRegularExpression::escape(s) + QStringLiteral("( |\n)"))),
                 qPrintable(s + u'\n' + summary));

    // The largest amounts an amount box takes print whole, on paper too.
    post(db, QStringLiteral("JV"), 1, QDate(2026, 2, 10), QStringLiteral("17-10-002"), QStringLiteral("alpha traders"),
         "99999999999.9999", "0", QStringLiteral("LARGEST"));
    post(db, QStringLiteral("JV"), 1, QDate(2026, 2, 10), QStringLiteral("14-10-001"),
         QStringLiteral("EMIRATES AIRLINE"), "0", "99999999999.9999", QStringLiteral("LARGEST"));
    frmViewReport* large = PrintChartOfAccountAccountWise();
    QVERIFY(large);
    const ReportPages& pages = large->crViewer->pages();
    QVERIFY2(pages.overflows().isEmpty(), qPrintable(pages.overflows().join(u'\n')));
    // The balance of alpha traders and of its class, and the debits of the whole chart.
    QStringList figures;
    for (const char* m : {"100000001199.9999", "100000002199.9999", "100000003450.4999"})
        figures << Money::parse(QString::fromLatin1(m))->rounded(decimals).toFixedString(decimals, true);
    const QString largeText = pages.text();
    QVERIFY2(largeText.contains(figures[0] + QStringLiteral(" Dr\n")), qPrintable(figures[0] + u'\n' + largeText));
    QVERIFY2(largeText.contains(figures[1] + QStringLiteral(" Dr\n")), qPrintable(figures[1]));
    QVERIFY2(largeText.contains(u' ' + figures[2] + u' '), qPrintable(figures[2]));
    QVERIFY(seams.shown.isEmpty());
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return;
    const QString file = dir_.filePath(QStringLiteral("largest.pdf"));
    QString error;
    QVERIFY2(large->crViewer->exportPdf(file, &error), qPrintable(error));
    const QString pdf = pdfText(file);
    for (int i = 0; i < 2; ++i)
        QVERIFY2(pdf.contains(QRegularExpression(QRegularExpression::escape(figures[i]) + QStringLiteral("\\s+Dr"))),
                 qPrintable(figures[i]));
    QVERIFY2(pdf.contains(figures[2]), qPrintable(figures[2]));
}

void TstChartOfAccountListings::viewerOpensMaximisedAndEscapeClosesIt()
{
    KORVANT_OPEN_SHARED(tmp);
    ScriptedSeams seams;
    frmViewReport* v = PrintChartOfAccountNameWise();
    QVERIFY(v);
    QVERIFY(v->isMaximized());
    QVERIFY(QTest::qWaitForWindowActive(v));
    QPointer<frmViewReport> open = v;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_VERIFY(open.isNull());
    QVERIFY(TestSupport::openViewers().isEmpty());
}

void TstChartOfAccountListings::closedViewerGivesTheActivationBack()
{
    KORVANT_OPEN_SHARED(tmp);
    ScriptedSeams seams;
    // The window the report is printed from, active; no window manager
    // hands the activation on.
    QWidget opener;
    opener.setWindowTitle(QStringLiteral("OPENER"));
    opener.show();
    opener.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&opener));
    QPointer<frmViewReport> first = PrintChartOfAccountNameWise();
    QVERIFY(QTest::qWaitForWindowActive(first));
    // A viewer opened from another viewer gives the activation to that one.
    QPointer<frmViewReport> second = PrintChartOfAccountAccountWise();
    QVERIFY(QTest::qWaitForWindowActive(second));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(second.isNull());
    QTRY_COMPARE(QApplication::activeWindow(), first.data());
    first->close();
    QTRY_VERIFY(first.isNull());
    QTRY_COMPARE(QApplication::activeWindow(), &opener);
}

void TstChartOfAccountListings::viewerDialogsOpenOverTheViewer()
{
    KORVANT_OPEN_SHARED(tmp);
    ScriptedSeams seams;
    // A main window, which owned every dialog until now.
    QWidget main;
    main.setWindowTitle(QStringLiteral("MAIN"));
    main.show();
    Seams::setDialogParent(&main);
    frmViewReport* v = PrintChartOfAccountNameWise();
    QVERIFY(v);
    QVERIFY(QTest::qWaitForWindowActive(v));

    // The dialogs of the three buttons belong to the viewer.
    seams.printerAnswer = [](QPrinter&) { return false; };
    QTest::mouseClick(v->crViewer->cmdExport, Qt::LeftButton);
    QTest::mouseClick(v->crViewer->cmdPrint, Qt::LeftButton);
    QTest::mouseClick(v->cmdPrintSetting, Qt::LeftButton);
    QCOMPARE(seams.dialogOwners, (QList<QWidget*>{v, v, v}));
    // Even when another window is active, as when a test calls the handler.
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    seams.fileNames << dir_.filePath(QStringLiteral("no/such/folder/x.pdf"));
    QVERIFY(!v->crViewer->cmdExport_Click());
    QCOMPARE(seams.dialogOwners.last(), v);
    QCOMPARE(seams.shown.size(), 1);   // the failure, told
    // And the viewer is in front again afterwards.
    QTRY_COMPARE(QApplication::activeWindow(), v);

    // The real save dialog: a child of the viewer, which is active once it closes.
    Seams::install(static_cast<FileDialogSeam*>(nullptr));
    QWidget* owner = nullptr;
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            owner = d->parentWidget();
            d->reject();
        }
    });
    closer.start(10);
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QVERIFY(!v->crViewer->cmdExport_Click());
    closer.stop();
    QCOMPARE(owner, v);
    QTRY_COMPARE(QApplication::activeWindow(), v);
    Seams::setDialogParent(nullptr);
}

void TstChartOfAccountListings::viewerAnswersWhileTheRestIsLaidOut()
{
    // A chart of 6,000 accounts: the viewer shows its first page at once and
    // lays out the rest while it waits for the user, answering a key
    // meanwhile; the count of pages grows ("Page 1 of 3+") until it is
    // known ("Page 1 of 126").
    KORVANT_OPEN_SHARED(tmp);
    manyAccounts(DbConnection::shared(), 6000);
    ScriptedSeams seams;
    frmViewReport* v = PrintChartOfAccountNameWise();
    QVERIFY(v);
    ReportViewer* viewer = v->crViewer;
    QVERIFY(!viewer->allPagesLaidOut());
    const int zoom = viewer->zoom();
    QStringList labels{viewer->lblPage->text()};
    bool answered = false;
    QElapsedTimer waited;
    waited.start();
    while (!viewer->allPagesLaidOut() && waited.elapsed() < 120000) {
        QCoreApplication::processEvents();
        if (viewer->lblPage->text() != labels.last())
            labels << viewer->lblPage->text();
        if (!answered && QApplication::activeWindow() == v && !viewer->allPagesLaidOut()) {
            QTest::keyClick(viewer->pageView, Qt::Key_Minus, Qt::ControlModifier);
            answered = true;
            // Zoomed out at once, the layout still going on.
            QCOMPARE(viewer->zoom(), zoom - 25);
            QVERIFY(!viewer->allPagesLaidOut());
        }
    }
    QVERIFY(answered);
    QVERIFY(viewer->allPagesLaidOut());

    frmViewReport* whole = PrintChartOfAccountNameWise();
    QVERIFY(whole);
    const int total = whole->crViewer->pages().pageCount();
    QVERIFY(total > 100);
    QCOMPARE(labels.last(), QStringLiteral("Page 1 of %1").arg(total));
    // Before it, the count of the pages laid out so far, growing, with a "+".
    QVERIFY2(labels.size() >= 3, qPrintable(labels.join(u'|')));
    int before = 0;
    const QRegularExpression growing(QStringLiteral("^Page 1 of (\\d+)\\+$"));
    for (qsizetype i = 0; i + 1 < labels.size(); ++i) {
        const QRegularExpressionMatch m = growing.match(labels[i]);
        QVERIFY2(m.hasMatch(), qPrintable(labels.join(u'|')));
        QVERIFY2(m.captured(1).toInt() > before && m.captured(1).toInt() < total, qPrintable(labels.join(u'|')));
        before = m.captured(1).toInt();
    }
    QCOMPARE(viewer->pages().text(), whole->crViewer->pages().text());
    QVERIFY(seams.shown.isEmpty());
}

void TstChartOfAccountListings::viewerNeverPaintedLaysOutTheRest()
{
    // The rest of a report is laid out once the first page is painted; a
    // viewer never shown (nor painted) has its pages laid out all the same,
    // the same pages as the report laid out whole.
    auto make = [] {
        auto r = std::make_unique<Report>(QStringLiteral("crProbe"));
        r->addSection(ReportArea::Detail, 14).newPageAfter().field(QStringLiteral("Line"), QRectF(0, 0, 200, 12));
        ReportTable t({QStringLiteral("Line")}, QStringLiteral("Probe"));
        for (int i = 1; i <= 300; ++i)
            t.appendRow({QStringLiteral("LINE %1").arg(i)});
        r->SetDataSource(t);
        return r;
    };
    const ReportPages whole = make()->format();
    ScriptedSeams seams;
    auto* v = new frmViewReport();
    ReportViewer* viewer = v->crViewer;
    viewer->setReportSource(make());
    viewer->ViewReport();
    QVERIFY(!viewer->allPagesLaidOut());
    QTRY_VERIFY_WITH_TIMEOUT(viewer->allPagesLaidOut(), 60000);
    QVERIFY(!v->isVisible());
    QCOMPARE(viewer->pageCount(), 300);
    QCOMPARE(viewer->pages().text(), whole.text());
    QVERIFY(seams.shown.isEmpty());
    delete v;
}

void TstChartOfAccountListings::viewerShowsThePagesAsPaintedWhole_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("down");    // pixels past the page's top
    QTest::addColumn<int>("across");  // the horizontal scroll bar's value
    QTest::newRow("first showing") << 100 << 1 << 0 << 0;
    QTest::newRow("two pages and a gap in sight") << 100 << 1 << 700 << 0;
    QTest::newRow("scrolled across, enlarged") << 175 << 2 << 333 << 57;
    QTest::newRow("several pages in sight") << 25 << 2 << 41 << 0;
}

void TstChartOfAccountListings::viewerShowsThePagesAsPaintedWhole()
{
    // The view paints each pixel once and only the items of a page that can
    // reach the part being painted; what it shows must be what painting
    // every page whole on the grey, over its shadow, gives: wherever the
    // view stands, and whatever strip of it is painted.
    QFETCH(int, zoom);
    QFETCH(int, page);
    QFETCH(int, down);
    QFETCH(int, across);
    KORVANT_OPEN_SHARED(tmp);
    fixture(DbConnection::shared());
    manyAccounts(DbConnection::shared(), 200);
    ScriptedSeams seams;
    QImage logo(60, 60, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    QVERIFY(logo.save(ReportLogo::path(), "JPG"));
    frmViewReport* v = PrintChartOfAccountNameWise();
    QFile::remove(ReportLogo::path());
    QVERIFY(v);
    QVERIFY(QTest::qWaitForWindowExposed(v));
    ReportViewer* viewer = v->crViewer;
    const ReportPages& pages = viewer->pages();
    QVERIFY(pages.pageCount() >= 3);
    QCOMPARE(pages.pages.size(), pages.pageCount());
    ReportPageView* view = viewer->pageView;
    view->setZoom(zoom);
    QCOMPARE(view->zoom(), zoom);
    QWidget* port = view->viewport();
    const double perPoint = zoom / 100.0 * port->logicalDpiX() / 72.0;
    const QSizeF ps = pages.paper * perPoint;
    const int w = int(std::ceil(ps.width())), h = int(std::ceil(ps.height())), gap = 16;
    view->verticalScrollBar()->setValue((page - 1) * (h + gap) + down);
    view->horizontalScrollBar()->setValue(across);
    QCoreApplication::processEvents();

    QImage whole(port->size(), QImage::Format_RGB32);
    const int dotsPerMeter = qRound(port->logicalDpiX() / 0.0254);
    whole.setDotsPerMeterX(dotsPerMeter);
    whole.setDotsPerMeterY(dotsPerMeter);
    {
        QPainter p(&whole);
        p.fillRect(whole.rect(), QColor(0x6b, 0x6f, 0x75));
        const int left = (w + 2 * gap < port->width() ? (port->width() - w) / 2 : gap)
            - view->horizontalScrollBar()->value();
        const int top0 = gap - view->verticalScrollBar()->value();
        for (int i = 0; i < pages.pageCount(); ++i) {
            const QRect r(left, top0 + i * (h + gap), w, h);
            p.fillRect(r.translated(3, 3), QColor(0, 0, 0, 70));
            p.fillRect(r, Qt::white);
            pages.paintPage(p, pages.pages[i], QRectF(r.left(), r.top(), ps.width(), ps.height()));
        }
    }
    QCOMPARE(whole.dotsPerMeterY(), dotsPerMeter);
    auto shown = [&](const QRect& r) {
        return port->grab(r).toImage().convertToFormat(QImage::Format_RGB32);
    };
    QVERIFY(shown(port->rect()) == whole);
    // Strips whose edges cut through rows of text, rules and the logo.
    for (const QRect& strip : {QRect(0, 0, port->width(), 29), QRect(0, port->height() / 3, port->width(), 37),
                               QRect(0, port->height() - 53, port->width(), 53),
                               QRect(port->width() / 4, 101, port->width() / 2, 9)}) {
        QVERIFY2(shown(strip) == whole.copy(strip),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(strip.x()).arg(strip.y()).arg(strip.width()).arg(strip.height())));
    }
    QVERIFY(seams.shown.isEmpty());
}

void TstChartOfAccountListings::pageButtonsStayPutWhileTheCountGrows()
{
    // A report of 1,200 pages, a line to a page, laid out while the viewer
    // waits: its label grows from "Page 1 of 15+" to "Page 1200 of 1200" and
    // the > and >| buttons beside it never move.
    auto r = std::make_unique<Report>(QStringLiteral("crProbe"));
    r->addSection(ReportArea::Detail, 14).newPageAfter().field(QStringLiteral("Line"), QRectF(0, 0, 200, 12));
    ReportTable t({QStringLiteral("Line")}, QStringLiteral("Probe"));
    for (int i = 1; i <= 1200; ++i)
        t.appendRow({QStringLiteral("LINE %1").arg(i)});
    r->SetDataSource(t);
    ScriptedSeams seams;
    auto* v = new frmViewReport();
    ReportViewer* viewer = v->crViewer;
    viewer->setReportSource(std::move(r));
    v->Show();
    QVERIFY(QTest::qWaitForWindowExposed(v));
    auto placed = [&] {
        viewer->layout()->activate();
        return QList<QRect>{viewer->cmdNext->geometry(), viewer->cmdLast->geometry()};
    };
    // The first page, before any other is laid out.
    viewer->ViewReport();
    QStringList labels{viewer->lblPage->text()};
    QVERIFY2(QRegularExpression(QStringLiteral("^Page 1 of \\d\\d?\\+$")).match(labels.first()).hasMatch(),
             qPrintable(labels.first()));
    const QList<QRect> at = placed();
    QElapsedTimer waited;
    waited.start();
    while (!viewer->allPagesLaidOut() && waited.elapsed() < 120000) {
        QCoreApplication::processEvents();
        if (viewer->lblPage->text() != labels.last()) {
            labels << viewer->lblPage->text();
            QCOMPARE(placed(), at);
        }
    }
    QCOMPARE(labels.last(), QStringLiteral("Page 1 of 1200"));
    QTest::mouseClick(viewer->cmdLast, Qt::LeftButton);
    QCOMPARE(viewer->lblPage->text(), QStringLiteral("Page 1200 of 1200"));
    QCOMPARE(placed(), at);
    // The label reads whole.
    QVERIFY(viewer->lblPage->width() >= viewer->lblPage->sizeHint().width());
    QVERIFY(seams.shown.isEmpty());
}


void TstChartOfAccountListings::saveAsPdfCancelledLeavesNoFile()
{
    // A listing of about twenty pages, its first page shown: SAVE AS PDF
    // lays out the rest and writes the pages, its progress shown; Cancel
    // at either stage leaves no file of the chosen name, nor the file it
    // was being written to beside it, and a file of that name as it was.
    KORVANT_OPEN_SHARED(tmp);
    manyAccounts(DbConnection::shared(), 1000);
    ScriptedSeams seams;
    frmViewReport* v = PrintChartOfAccountNameWise();
    QVERIFY(v);
    ReportViewer* viewer = v->crViewer;
    QVERIFY(!viewer->allPagesLaidOut());
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("CHART.pdf"));
    const QString doing = QStringLiteral("Saving the report as PDF in %1:\n").arg(QDir::toNativeSeparators(file));

    // Cancelled while the rest is laid out.
    seams.fileNames << file;
    seams.cancelProgress = [](const ScriptedSeams::ProgressStep& s) { return s.text.contains(QStringLiteral("laying out")); };
    QVERIFY(!viewer->cmdExport_Click());
    QCOMPARE(seams.progressTitles, QStringList{v->windowTitle()});
    QVERIFY2(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(doing) + QStringLiteral("laying out page \\d+$"))
                 .match(seams.lastProgress.text).hasMatch(),
             qPrintable(seams.lastProgress.text));
    QVERIFY(!viewer->allPagesLaidOut());
    QCOMPARE(filesIn(folder.path()), QStringList());

    // Cancelled while the pages are written, over a file of that name.
    {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the file saved before");
    }
    seams.fileNames << file;
    seams.cancelProgress = [](const ScriptedSeams::ProgressStep& s) { return s.text.contains(QStringLiteral("writing")); };
    QVERIFY(!viewer->cmdExport_Click());
    QVERIFY(viewer->allPagesLaidOut());
    const int pages = viewer->pageCount();
    QVERIFY(pages > 15);
    QVERIFY2(seams.lastProgress.text.startsWith(doing + QStringLiteral("writing page ")), qPrintable(seams.lastProgress.text));
    QCOMPARE(seams.lastProgress.total, qint64(pages));
    QVERIFY(seams.lastProgress.cancellable);
    QCOMPARE(filesIn(folder.path()), QStringList{QStringLiteral("CHART.pdf")});
    {
        QFile old(file);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("the file saved before"));
    }
    QVERIFY(seams.shown.isEmpty());

    // Let run, it replaces that file with every page, the last step telling
    // them all, and keeps who may read it.
    const QFileDevice::Permissions before = QFileInfo(file).permissions();
    seams.fileNames << file;
    seams.cancelProgress = nullptr;
    QVERIFY(viewer->cmdExport_Click());
    QCOMPARE(QFileInfo(file).permissions(), before);
    QCOMPARE(seams.progressTitles.size(), 3);
    QCOMPARE(seams.lastProgress.text, doing + QStringLiteral("writing page %1 of %1").arg(pages));
    QCOMPARE(seams.lastProgress.done, qint64(pages));
    QCOMPARE(filesIn(folder.path()), QStringList{QStringLiteral("CHART.pdf")});
    QVERIFY(seams.shown.isEmpty());
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return;
    const QString text = pdfText(file);
    QCOMPARE(pdfPages(text), pages);
    for (const QString& s : {QStringLiteral("Page 1 of %1").arg(pages), QStringLiteral("Page %1 of %1").arg(pages),
                             QStringLiteral("ACCOUNT 0000"), QStringLiteral("ACCOUNT 0999")})
        QVERIFY2(text.contains(s), qPrintable(s));
}

void TstChartOfAccountListings::printCancelledPrintsNothing()
{
    // PRINT on a printer that writes a PDF file (what the print dialog's
    // output to a file chooses): Cancel while the rest is laid out gives the
    // printer nothing, and Cancel while the pages are printed leaves no
    // part of the file.
    KORVANT_OPEN_SHARED(tmp);
    manyAccounts(DbConnection::shared(), 1000);
    ScriptedSeams seams;
    frmViewReport* v = PrintChartOfAccountNameWise();
    QVERIFY(v);
    ReportViewer* viewer = v->crViewer;
    QVERIFY(!viewer->allPagesLaidOut());
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("printed.pdf"));
    seams.printerAnswer = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(file);
        return true;
    };
    const QString doing = QStringLiteral("Printing the report to %1:\n").arg(QDir::toNativeSeparators(file));

    seams.cancelProgress = [](const ScriptedSeams::ProgressStep& s) { return s.text.contains(QStringLiteral("laying out")); };
    QVERIFY(!viewer->cmdPrint_Click());
    QVERIFY2(seams.lastProgress.text.startsWith(doing + QStringLiteral("laying out page ")), qPrintable(seams.lastProgress.text));
    QVERIFY(!viewer->allPagesLaidOut());
    QCOMPARE(filesIn(folder.path()), QStringList());

    seams.cancelProgress = [](const ScriptedSeams::ProgressStep& s) { return s.text.contains(QStringLiteral("printing page")); };
    QVERIFY(!viewer->cmdPrint_Click());
    const int pages = viewer->pageCount();
    QVERIFY2(seams.lastProgress.text.startsWith(doing + QStringLiteral("printing page ")), qPrintable(seams.lastProgress.text));
    QCOMPARE(seams.lastProgress.total, qint64(pages));
    QVERIFY(seams.lastProgress.cancellable);
    QCOMPARE(filesIn(folder.path()), QStringList());
    QVERIFY(seams.shown.isEmpty());

    seams.cancelProgress = nullptr;
    QVERIFY(viewer->cmdPrint_Click());
    QCOMPARE(seams.lastProgress.text, doing + QStringLiteral("printing page %1 of %1").arg(pages));
    QCOMPARE(filesIn(folder.path()), QStringList{QStringLiteral("printed.pdf")});
    QVERIFY(seams.shown.isEmpty());
    // Readable as any new file is, not by its owner alone as the file it
    // was written in.
    QFile plain(folder.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    QCOMPARE(QFileInfo(file).permissions(), plain.permissions());
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QCOMPARE(pdfPages(pdfText(file)), pages);
}

void TstChartOfAccountListings::killedWriterLeavesNothingBeside_data()
{
    QTest::addColumn<bool>("print");
    QTest::newRow("SAVE AS PDF") << false;
    QTest::newRow("PRINT to a file") << true;
}

void TstChartOfAccountListings::killedWriterLeavesNothingBeside()
{
    // A workstation killed while it saves or prints a PDF (a power cut)
    // leaves nothing beside the name, and the file of that name as it was.
    QFETCH(bool, print);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("LINES.pdf"));
    {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the file saved before");
    }
    QProcess writer;
    QVERIFY(startWriter(writer, file, false, print));
    QVERIFY(killWriter(writer));
    QCOMPARE(filesIn(folder.path()), QStringList{QStringLiteral("LINES.pdf")});
    QFile old(file);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("the file saved before"));
}

void TstChartOfAccountListings::partOfADeadWriterIsRemovedByTheNext_data()
{
    QTest::addColumn<bool>("nextUnnamed");
    QTest::addColumn<QString>("name");
    QTest::newRow("next written unnamed") << true << QStringLiteral("LINES.pdf");
    QTest::newRow("next written under its part name") << false << QStringLiteral("LINES.pdf");
    QTest::newRow("255 bytes, next unnamed") << true << LongestAscii;
    QTest::newRow("255 bytes of two-byte letters, next under its part name") << false << LongestTwoBytes;
}

void TstChartOfAccountListings::partOfADeadWriterIsRemovedByTheNext()
{
    // Where the folder takes no unnamed file, a PDF is written under a
    // hidden part name beside its own: a workstation killed while writing
    // leaves it there, and the next PDF of that name removes it, but not
    // the part of a workstation still writing.
    QFETCH(bool, nextUnnamed);
    QFETCH(QString, name);
    QTemporaryDir folder;
    const QString file = folder.filePath(name);
    QProcess dead;
    QVERIFY(startWriter(dead, file, true));
    QVERIFY(killWriter(dead));
    const QStringList left = filesIn(folder.path());
    QCOMPARE(left.size(), 1);
    // A short name is whole in its part's name, a long one's beginning.
    const QString begins = u'.' + (name.size() < 20 ? name + u'.' : name.left(20));
    QVERIFY2(left.first().startsWith(begins) && left.first().endsWith(QStringLiteral(".part")),
             qPrintable(left.first()));
    QProcess live;
    QVERIFY(startWriter(live, file, true));
    QStringList writing = filesIn(folder.path());
    writing.removeOne(left.first());
    QCOMPARE(writing.size(), 1);

    ReportFileBeside::setUnnamedFiles(nextUnnamed);
    const auto restore = qScopeGuard([] { ReportFileBeside::setUnnamedFiles(true); });
    QString error;
    QVERIFY2(lineReport(3)->format().writePdf(file, QStringLiteral("LINES"), &error), qPrintable(error));
    QStringList after = filesIn(folder.path());
    after.sort();
    QCOMPARE(after, (QStringList{writing.first(), name}));
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    QVERIFY(live.state() == QProcess::Running);
}

void TstChartOfAccountListings::longestNamesAreSavedAndPrinted_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("unnamed");
    for (const bool unnamed : {true, false}) {
        const char* how = unnamed ? "unnamed" : "under its part name";
        QTest::addRow("235 bytes, %s", how) << Long235 << unnamed;
        QTest::addRow("255 bytes, %s", how) << LongestAscii << unnamed;
        QTest::addRow("255 bytes of two-byte letters, %s", how) << LongestTwoBytes << unnamed;
    }
}

void TstChartOfAccountListings::longestNamesAreSavedAndPrinted()
{
    // SAVE AS PDF and PRINT to a PDF file take any name the file system
    // takes, and leave that file alone beside it.
    QFETCH(QString, name);
    QFETCH(bool, unnamed);
    ReportFileBeside::setUnnamedFiles(unnamed);
    const auto restore = qScopeGuard([] { ReportFileBeside::setUnnamedFiles(true); });
    QTemporaryDir folder;
    const QString file = folder.filePath(name);
    QString error;
    QVERIFY2(lineReport(3)->format().writePdf(file, QStringLiteral("LINES"), &error), qPrintable(error));
    QCOMPARE(filesIn(folder.path()), QStringList{name});
    QVERIFY(QFile::remove(file));

    const std::unique_ptr<Report> report = lineReport(3);
    ReportStream stream(*report);
    QVERIFY2(stream.layOutAll(&error), qPrintable(error));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    ReportPrintRun print(stream, printer);
    QVERIFY2(print.begin(&error), qPrintable(error));
    while (!print.pages().atEnd())
        QVERIFY2(print.pages().paintNext(&error), qPrintable(error));
    QVERIFY2(print.finish(&error), qPrintable(error));
    QCOMPARE(filesIn(folder.path()), QStringList{name});
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
}

void TstChartOfAccountListings::lastPageShowsItsProgressAndCancelStaysPut()
{
    // >| before the rest is laid out: it lays it out with its progress
    // shown; cancelled, the view stays on its page, and the next time it
    // reaches the last page, its count known.
    KORVANT_OPEN_SHARED(tmp);
    manyAccounts(DbConnection::shared(), 1000);
    ScriptedSeams seams;
    frmViewReport* v = PrintChartOfAccountNameWise();
    QVERIFY(v);
    ReportViewer* viewer = v->crViewer;
    QVERIFY(!viewer->allPagesLaidOut());
    seams.cancelProgress = [](const ScriptedSeams::ProgressStep&) { return true; };
    QTest::mouseClick(viewer->cmdLast, Qt::LeftButton);
    QCOMPARE(seams.progressTitles, QStringList{v->windowTitle()});
    QVERIFY2(seams.lastProgress.text.startsWith(QStringLiteral("Going to the last page:\nlaying out page ")),
             qPrintable(seams.lastProgress.text));
    QCOMPARE(viewer->currentPage(), 1);
    QVERIFY(viewer->lblPage->text().endsWith(u'+'));

    seams.cancelProgress = nullptr;
    QTest::keyClick(viewer->pageView, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(seams.progressTitles.size(), 2);
    QVERIFY(viewer->allPagesLaidOut());
    const int pages = viewer->pageCount();
    QVERIFY(pages > 15);
    QCOMPARE(viewer->lblPage->text(), QStringLiteral("Page %1 of %1").arg(pages));
    QVERIFY(seams.shown.isEmpty());
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    if (qEnvironmentVariableIsSet("KORVANT_TEST_PDF_WRITER"))
        return writePdfAsChild();
    TstChartOfAccountListings tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_chartofaccountlistings.moc"
