// The service invoice and register, the hotel and vehicle reports and both
// alert reports through the whole launch, on both engines: the text of each
// on a small fixture against expected files whose figures were worked by
// hand; the filters taken as text (an apostrophe, "*", "?", "%" and "_"
// are themselves, an empty box selects everything); the parameter row only
// the register writes; the register read in turn as read whole; the largest amounts printed whole; the register and
// hotel report as PDF.
//
// The figures of the fixture:
//   entries on 01/03/2024   received 1,500.00 + 350.50 + 200.00 + 100.00 = 2,150.50
//                           paid     1,200.00 + 300.25 + 250.00 + 100.00 = 1,850.25
//                           margin   300.00 + 50.25 - 50.00 + 0.00       =   300.25
//              02/03/2024   999.99 less 900.00 = 99.99
//              31/03/2024   10,000.00 less 8,500.00 = 1,500.00
//   the period              received 13,150.49, paid 11,250.25, margin 1,900.24, 6 entries
//   invoice of voucher 11   350.50 + 200.00 = 550.50
//   invoice 1001            1,500.00 + 350.50 + 200.00 = 2,050.50 (the entry whose
//                           remark is neither "OK" nor "XOOK" left out)
//   hotels in March         ELAF 8 rooms, 16 beds, 4,200.00; HILTON 10 + 5 = 15 rooms,
//                           20 + 12 = 32 beds, 15,000.00 + 7,500.00 = 22,500.00;
//                           AL-SAFWA 100% 2, 4, 1,000.00; all 25 rooms, 52 beds,
//                           27,700.00, 4 records (the April record left out)
//   vehicles                30 + 14 + 22 = 66 seats, 250,000.00 + 120,000.00 +
//                           90,000.00 = 460,000.00, 3 vehicles
//   open alerts             March: 0.00 + 5,000.00 (2); April: 1,500.00 (1); 6,500.00 (3)
//   done alerts             January: 250.00 (1); February: 0.00 (1); 250.00 (2)
//
// KORVANT_UPDATE_EXPECTED=1 rewrites the expected files from the output.
// KORVANT_KEEP_PDF=<folder> keeps the PDFs there (printed with the logo).

#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/report/ReportLaunch.h"
#include "core/report/ReportLayout.h"
#include "core/report/ReportStream.h"
#include "core/viewer/ShowReport.h"
#include "core/viewer/frmViewReport.h"
#include "reports/ReportDefinitions.h"
#include "services/Alerts.h"
#include "services/Registers.h"
#include "services/AlertPrints.h"
#include "services/ServiceReports.h"
#include "support/GuiSupport.h"
#include "support/RegisterSupport.h"
#include "support/ServiceSupport.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

Q_DECLARE_METATYPE(std::function<ReportLaunch()>)

using namespace RegisterFixture;
using ServiceFixture::Acme;
using ServiceFixture::AcmeCode;
using ServiceFixture::Alpha;
using ServiceFixture::AlphaCode;
using ServiceFixture::Beta;
using ServiceFixture::BetaCode;
using ServiceFixture::Zeta;
using ServiceFixture::ZetaCode;

namespace {

// The first and last day of the period most launches use; the fixture's entries on 29 February and
// 1 April and its April hotel record lie just outside it, so each result also shows that both ends
// of the period are kept to.
const QDate Mar1(2024, 3, 1);
const QDate Mar31(2024, 3, 31);
// The user and day the fixture's records are written by.
const Stamp Clerk{QStringLiteral("CLERK"), QDate(2024, 4, 2)};

// Returns the text pdftotext takes from a PDF: "-layout" keeps the columns in their places and "-"
// sends the text to standard output. A run longer than 30 seconds or a nonzero exit gives an empty
// string, and that empty string then fails each of the caller's contains checks.
QString pdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Writes the eight service entries behind the header's figures. Six fall between 1 and 31 March;
// entry 6 (1 April) and entry 7 (29 February) fall outside. Voucher 11 holds entries 2 and 3, and
// invoice 1001 spans vouchers 10, 11 and 15.
void entries(DbConnection& db)
{
    // Acme's address and phone are filled in so that the invoice header has them to print.
    db.exec(QStringLiteral("UPDATE tblPartyInfo SET PartyAddress = ?, PartyPhone = ? WHERE PartyCode = ?"),
            {QStringLiteral("KING FAHD ROAD, RIYADH"), QStringLiteral("011-4567890"), AcmeCode});
    const auto s = [](const char* t) { return QString::fromUtf8(t); };
    addEntry({1, 10, s("1001"), Mar1, AcmeCode, Acme, AlphaCode, Alpha, s("HOTEL MAKKAH 3 NIGHTS"), "1500", "1200"});
    // The apostrophe in "VISA O'BRIEN" checks that stored text with a quote prints as typed; the
    // PDF check below looks for the same text.
    addEntry({2, 11, s("1001"), Mar1, ZetaCode, Zeta, BetaCode, Beta, s("VISA O'BRIEN"), "350.50", "300.25",
              s("BILAL")});
    addEntry({3, 11, s("1001"), Mar1, ZetaCode, Zeta, BetaCode, Beta, s("TRANSPORT JEDDAH-MAKKAH"), "200", "250",
              s("BILAL")});
    // The remark XOOK is one of the two remarks the invoice selection keeps, so this entry stays
    // in its invoice 1002.
    addEntry({4, 12, s("1002"), QDate(2024, 3, 2), AcmeCode, Acme, AlphaCode, Alpha, s("TICKET RUH-JED"), "999.99",
              "900", s("ASIF"), s("XOOK")});
    addEntry({5, 13, s("1003"), Mar31, AcmeCode, Acme, AlphaCode, Alpha, s("UMRAH PACKAGE"), "10000", "8500"});
    addEntry({6, 14, s("1004"), QDate(2024, 4, 1), AcmeCode, Acme, AlphaCode, Alpha, s("APRIL"), "70", "60"});
    addEntry({7, 9, s("1000"), QDate(2024, 2, 29), AcmeCode, Acme, AlphaCode, Alpha, s("FEBRUARY"), "40", "30"});
    // The CANCELLED remark keeps this refund out of invoice 1001, which totals 2,050.50 without
    // it. The register still counts it: 100.00 received and 100.00 paid, a margin of 0.00 on 1
    // March.
    addEntry({8, 15, s("1001"), Mar1, AcmeCode, Acme, AlphaCode, Alpha, s("REFUND"), "100", "100", s("ASIF"),
              s("CANCELLED")});
}

// A record that keeps a name no account has any longer (its account renamed
// since, or the record older than the chart): the reports print it as stored.
void keptName(const char* table, const char* nameColumn, const char* codeColumn, qint64 recordNo, const QString& name)
{
    // Table and column names are spliced in with arg() because they cannot be bound. The name and
    // the record number are bound, and the code column is blanked so that no account is linked to
    // the record.
    DbConnection::shared().exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = '' WHERE RecordNo = ?")
                                    .arg(QLatin1String(table), QLatin1String(nameColumn), QLatin1String(codeColumn)),
                                {name, QVariant::fromValue<qlonglong>(recordNo)});
}

// Writes the hotel, vehicle and alert records. The first HILTON record, as hotel() makes it, gives
// the header's 10 rooms, 20 beds and 15,000.00. The first vehicle, as vehicle() makes it, gives 30
// seats and 250,000.00.
void registers()
{
    HotelRecord h = hotel(Hilton, HiltonCode, QDate(2024, 3, 5), RegisterText::Makkah);
    HotelStore().save(h, Clerk);
    // Saving h again with new values is counted as a second HILTON record in the header's sums: 5
    // rooms, 12 beds and 7,500.00 in Madinah.
    h.date = QDate(2024, 3, 20);
    h.location = RegisterText::Madinah;
    h.hotelType = QStringLiteral("4 STAR");
    h.rooms = 5;
    h.beds = 12;
    // Start and end dates are left as the empty mask, so the report must print a record that has
    // no dates.
    h.startDate = Dates::EmptyMask;
    h.endDate = Dates::EmptyMask;
    h.rent = Money::fromUnits(7500);
    h.remarks = QString();
    h.careOf = QStringLiteral("BILAL");
    HotelStore().save(h, Clerk);
    h = hotel(Elaf, ElafCode, QDate(2024, 3, 10), RegisterText::Makkah);
    h.hotelType = QStringLiteral("3 STAR");
    h.rooms = 8;
    h.beds = 16;
    // A half-typed date and an impossible one are stored as text and printed exactly as typed; the
    // PDF check looks for "3_/03/2024".
    h.startDate = QStringLiteral("3_/03/2024");
    h.endDate = QStringLiteral("99/99/9999");
    h.rent = Money::fromUnits(4200);
    h.remarks = QStringLiteral("O'HARA GROUP");
    HotelStore().save(h, Clerk);
    // The same ELAF record dated 1 April is the April record the March hotel report leaves out.
    h.date = QDate(2024, 4, 1);
    HotelStore().save(h, Clerk);
    // The lower-case "makkah" lets the filter "MAKKAH" find three records: this one and the two in
    // Makkah. The Madinah record and the April record are not among them.
    h = hotel(Hilton, HiltonCode, QDate(2024, 3, 15), QStringLiteral("makkah"));
    h.hotelType = QStringLiteral("APARTMENT");
    h.rooms = 2;
    h.beds = 4;
    h.rent = Money::fromUnits(1000);
    h.remarks = QString();
    // After the rename this record no longer carries the HILTON name. The filter "hil" therefore
    // finds only the two HILTON records, and "%" finds only "AL-SAFWA 100%".
    keptName("tblHotel", "HotelName", "HotelCode", HotelStore().save(h, Clerk).recordNo,
             QStringLiteral("AL-SAFWA 100%"));

    VehicleRecord v = vehicle(Coaster, CoasterCode, QStringLiteral("BUS"));
    VehicleStore().save(v, Clerk);
    v = vehicle(Hiace, HiaceCode, QStringLiteral("VAN"));
    // The quotes in the model let the filter "'GL'" find exactly this vehicle.
    v.model = QStringLiteral("Hiace 'GL'");
    v.seats = 14;
    v.price = Money::fromUnits(120000);
    v.purchaseDate = QStringLiteral("05/05/2023");
    v.careOf = QStringLiteral("ASIF");
    v.remarks = QStringLiteral("AC REPAIRED");
    VehicleStore().save(v, Clerk);
    v = vehicle(Coaster, CoasterCode, QStringLiteral("MINI BUS"));
    v.model = QStringLiteral("2019");
    v.company = QStringLiteral("NISSAN");
    v.seats = 22;
    v.price = Money::fromUnits(90000);
    v.careOf = QString();
    // The rename leaves "COASTER KSA 1234" naming just the first vehicle, while this record keeps
    // its type MINI BUS. The filter "bus" therefore finds two vehicles, and "BUS" with NISSAN
    // finds one.
    keptName("tblVehicle", "VehicleNo", "VehicleCode", VehicleStore().save(v, Clerk).recordNo,
             QStringLiteral("MINI BUS 7"));

    // The alerts split by status. PROCESS holds 1,500.00 in April and two in March, one with no
    // amount (0.00) and one of 5,000.00. COMPLETE holds 250.00 in January and 0.00 in February.
    Alert a = alert(QStringLiteral("VISA RENEWAL"), QDate(2024, 4, 1), AlertText::Process, 1500);
    a.eventDate = QStringLiteral("15/04/2024");
    a.remarks = QStringLiteral("PASSPORTS WITH ASIF");
    AlertStore().save(a, Clerk);
    AlertStore().save(alert(QStringLiteral("INSURANCE COASTER"), QDate(2024, 3, 20), AlertText::Process), Clerk);
    a = alert(QStringLiteral("HOTEL DEPOSIT"), QDate(2024, 3, 25), AlertText::Process, 5000);
    a.eventDate = QStringLiteral("2_/03/2024");
    AlertStore().save(a, Clerk);
    a = alert(QStringLiteral("UMRAH GROUP"), QDate(2024, 1, 5), AlertText::Complete, 250);
    a.eventDate = QStringLiteral("10/01/2024");
    AlertStore().save(a, Clerk);
    a = alert(QStringLiteral("PERMIT"), QDate(2024, 2, 15), AlertText::Complete);
    a.remarks = QStringLiteral("DONE");
    AlertStore().save(a, Clerk);
}

// Builds the whole fixture inside one transaction, which is committed only after the schema, the
// entries and the registers are all written.
void fixture()
{
    DbConnection& db = DbConnection::shared();
    DbTransaction tx(db);
    prepare(db);
    entries(db);
    registers();
    tx.commit();
}

// The rows a launch would print, after its selection.
int printedRows(ReportLaunch l)
{
    // Binds the report and applies the launch's selection without opening a viewer, so the rows
    // can be counted apart from their layout.
    BindReport(l, DbConnection::shared());
    l.report->setRecordSelection(l.selection);
    return int(l.report->orderedRows().size());
}

QString paramsRow()
{
    // Every column of the first parameter row is joined with "|", so a change to any column shows
    // up in a single string comparison.
    const QSqlRecord r = DbConnection::shared().rows(QStringLiteral("SELECT * FROM tblQVClientInfo")).value(0);
    QStringList out;
    for (int i = 0; i < r.count(); ++i)
        out << r.value(i).toString();
    return out.join(u'|');
}

} // namespace

class TstServiceReports : public QObject {
    Q_OBJECT
private slots:
    // Every test runs once for each engine row that addEngineRows adds.
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void initTestCase();
    void init()
    {
        // Resets the shared run state before each test and fixes the user, today and zoom, so the
        // stamps and layout in the expected text are the same on every run.
        rt().reset();
        rt().CurrentUserName = QStringLiteral("CLERK");
        rt().TodayDate = QDate(2024, 4, 2);
        rt().ReportZoom = 100;
    }
    // Closes the viewers a test opened, so that the next test counts only its own viewers.
    void cleanup() { TestSupport::closeViewers(); }
    void cleanupTestCase()
    {
        // The shared connection is closed before the temporary database it points at is dropped.
        DbConnection::shared().close();
        fixtureDb_.reset();
    }

    void definitionsHoldWhatTheirOpenersUse();
    void reportsMatchExpectedText_data();
    void reportsMatchExpectedText();
    void filtersAreTextNotPatterns_data();
    void filtersAreTextNotPatterns();
    void onlyTheRegisterWritesTheParameterRow();
    void registerReadInTurnIsTheWholeLayout();
    void alertItemsOpenAViewerEachTime();
    void largestFiguresPrintWhole();
    void pdfOfRegisterAndHotelReport();

private:
    // The fixture's database of the current engine, opened on the shared
    // connection; the reports only read it (and the parameter row), so the
    // rows of an engine share it.
    bool openFixture();
    // Holds the config path and the PDFs written while KORVANT_KEEP_PDF is unset.
    QTemporaryDir dir_;
    std::unique_ptr<TestSupport::TempDatabase> fixtureDb_;
};

bool TstServiceReports::openFixture()
{
    // The fixture is built once per engine: a later test on the same engine only reopens it. This
    // also returns the shared connection to the fixture after largestFiguresPrintWhole has opened
    // a database of its own.
    if (fixtureDb_ && fixtureDb_->engine() == TestSupport::currentEngine())
        return fixtureDb_->open(DbConnection::shared());
    DbConnection::shared().close();
    fixtureDb_ = std::make_unique<TestSupport::TempDatabase>(TestSupport::currentEngine());
    if (!fixtureDb_->ok() || !fixtureDb_->open(DbConnection::shared()))
        return false;
    fixture();
    return true;
}

void TstServiceReports::initTestCase()
{
    // Points the config at a file in the fresh temporary folder that nothing here writes.
    qputenv("KORVANT_CONFIG", dir_.filePath(QStringLiteral("none.ini")).toUtf8());
    // The logo is removed so that the text outputs are made without it; it is copied in only when
    // PDFs are kept.
    QFile::remove(ReportLogo::path());
    if (!qEnvironmentVariable("KORVANT_KEEP_PDF").isEmpty())
        QFile::copy(QStringLiteral(KORVANT_LOGO_FILE), ReportLogo::path());
}

void TstServiceReports::definitionsHoldWhatTheirOpenersUse()
{
    // One report definition, described by its number of groups, the section that loads the logo
    // and the text objects its opener sets.
    struct Entry {
        const char* name;
        int groups;
        const char* logoSection;
        QStringList texts;
    };
    const QString from = QStringLiteral("txtDateFrom"), to = QStringLiteral("txtDateTo"),
                  title = QStringLiteral("txtTitle");
    const QList<Entry> catalogue{
        {"crOtherServicesInvoice", 0, "ReportHeaderSection1", {}},
        {"crOtherServicesRegister", 1, "PageHeaderSection1", {from, to}},
        {"crHotelReport", 1, "PageHeaderSection1", {from, to, title}},
        {"crVehicleReport", 0, "PageHeaderSection1", {title}},
        {"crAlertReport", 1, "PageHeaderSection1", {title}},
    };
    for (const Entry& e : catalogue) {
        const std::unique_ptr<Report> r = createReport(QString::fromLatin1(e.name));
        QVERIFY2(r, e.name);
        QCOMPARE(r->groupCount(), e.groups);
        QStringList sections{QStringLiteral("ReportHeaderSection1"), QStringLiteral("PageHeaderSection1"),
                             QStringLiteral("DetailSection1"), QStringLiteral("ReportFooterSection1"),
                             QStringLiteral("PageFooterSection1")};
        // Each group adds its own header section and footer section, numbered from 1.
        for (int g = 1; g <= e.groups; ++g)
            sections << QStringLiteral("GroupHeaderSection%1").arg(g) << QStringLiteral("GroupFooterSection%1").arg(g);
        for (const QString& s : sections)
            QVERIFY2(r->section(s), qPrintable(QString::fromLatin1(e.name) + u' ' + s));
        // The logo is loaded where the definition says: the invoice's in its report header only.
        QVERIFY2(r->formatHandler(QString::fromLatin1(e.logoSection)), e.name);
        // The page header has a format handler exactly when it is the logo section, so the
        // invoice's page header must have none.
        QCOMPARE(bool(r->formatHandler(QStringLiteral("PageHeaderSection1"))),
                 QLatin1String(e.logoSection) == QLatin1String("PageHeaderSection1"));
        for (const QString& t : e.texts)
            QVERIFY2(r->hasTextObject(t), qPrintable(QString::fromLatin1(e.name) + u' ' + t));
    }
}

void TstServiceReports::reportsMatchExpectedText_data()
{
    QTest::addColumn<std::function<ReportLaunch()>>("launch");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expectedFile");
    // Each row stores a function and not a launch, so the launch is built only after openFixture()
    // has opened that engine's database.
    auto row = [](const char* name, std::function<ReportLaunch()> f, const char* caption, const char* file) {
        QTest::newRow(name) << f << QString::fromLatin1(caption) << QString::fromLatin1(file);
    };
    row("single invoice", [] { return InvoiceLaunch(InvoiceByVoucherSelection(Mar1, 11)); },
        "OTHER SERVICES INVOICE", "service-invoice-single.txt");
    row("multiple invoice", [] { return InvoiceLaunch(InvoiceByNumberSelection(Mar1, QStringLiteral("1001"))); },
        "OTHER SERVICES INVOICE", "service-invoice-multiple.txt");
    // Voucher 11 has no entry on 31 March; the viewer still opens, and the expected text is that
    // of an empty invoice.
    row("no such invoice", [] { return InvoiceLaunch(InvoiceByVoucherSelection(Mar31, 11)); },
        "OTHER SERVICES INVOICE", "service-invoice-none.txt");
    row("register", [] {
        return RegisterLaunch(Mar1, Mar31, QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    }, "OTHER SERVICES REGISTER", "service-register.txt");
    row("hotel report", [] {
        return HotelReportLaunch(Mar1, Mar31, QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"), {}, {});
    }, "HOTEL REPORT", "hotel-report.txt");
    row("vehicle report", [] { return VehicleReportLaunch({}, {}, {}, {}); }, "VEHICLE REPORT",
        "vehicle-report.txt");
    row("process alerts", [] { return AlertReportLaunch(AlertText::Process); }, "PROCESS ALERT",
        "alert-report-process.txt");
    row("complete alerts", [] { return AlertReportLaunch(AlertText::Complete); }, "COMPLETE ALERT",
        "alert-report-complete.txt");
}

void TstServiceReports::reportsMatchExpectedText()
{
    QFETCH(std::function<ReportLaunch()>, launch);
    QFETCH(QString, caption);
    QFETCH(QString, expectedFile);
    QVERIFY(openFixture());
    // ScriptedSeams gathers any message raised while showing. Its last message explains a null
    // viewer, and an empty shown list means no message was raised.
    ScriptedSeams seams;
    frmViewReport* v = ShowReport(launch());
    QVERIFY2(v, qPrintable(seams.last()));
    QVERIFY(seams.shown.isEmpty());
    QCOMPARE(v->windowTitle(), caption);
    KORVANT_COMPARE_EXPECTED(v->crViewer->pages().text(), expectedFile);
}

void TstServiceReports::filtersAreTextNotPatterns_data()
{
    QTest::addColumn<std::function<ReportLaunch()>>("launch");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("title");
    const QString from = QStringLiteral("01/03/2024"), to = QStringLiteral("31/03/2024");
    // from and to are captured by value, because each launch is built only when its row runs.
    auto hotels = [=](const char* name, const char* location) {
        return std::function<ReportLaunch()>([=] {
            return HotelReportLaunch(Mar1, Mar31, from, to, QString::fromUtf8(name), QString::fromUtf8(location));
        });
    };
    auto vehicles = [](const char* vehicle, const char* model, const char* type, const char* company) {
        return std::function<ReportLaunch()>([=] {
            return VehicleReportLaunch(QString::fromUtf8(vehicle), QString::fromUtf8(model), QString::fromUtf8(type),
                                       QString::fromUtf8(company));
        });
    };
    // A lower-case part of a name matches in any case.
    QTest::newRow("hotel: part of a name") << hotels("hil", "") << 2 << "hil";
    QTest::newRow("hotel: name and location") << hotels("HILTON", "MAKKAH") << 1 << "HILTON";
    QTest::newRow("hotel: location in any case") << hotels("", "MAKKAH") << 3 << "HOTEL REPORT";
    // "%" finds only the one name that contains a percent sign, so it is matched as text and not
    // as "anything".
    QTest::newRow("hotel: percent sign") << hotels("%", "") << 1 << "%";
    // "_", "*" and "?" would each match other names if they were read as patterns; none of the
    // stored names contains them, so each row expects no rows. The title still echoes the filter.
    QTest::newRow("hotel: underscore") << hotels("_", "") << 0 << "_";
    QTest::newRow("hotel: star") << hotels("*", "") << 0 << "*";
    QTest::newRow("hotel: question mark") << hotels("?", "") << 0 << "?";
    // The quotes reach the selection as text: nothing matches, and the title prints them
    // unchanged.
    QTest::newRow("hotel: apostrophe") << hotels("' OR '1'='1", "") << 0 << "' OR '1'='1";
    QTest::newRow("hotel: non-Latin") << hotels("فندق", "") << 0 << "فندق";
    // The vehicle title is "VEHICLE REPORT" with the vehicle filter put in front when it is given.
    // The hotel title is the name filter, or "HOTEL REPORT" when the name box is empty.
    QTest::newRow("vehicle: every filter empty") << vehicles("", "", "", "") << 3 << "VEHICLE REPORT";
    QTest::newRow("vehicle: one vehicle") << vehicles("COASTER KSA 1234", "", "", "") << 1
                                          << "COASTER KSA 1234 VEHICLE REPORT";
    QTest::newRow("vehicle: type contained") << vehicles("", "", "bus", "") << 2 << "VEHICLE REPORT";
    QTest::newRow("vehicle: apostrophe in a model") << vehicles("", "'GL'", "", "") << 1 << "VEHICLE REPORT";
    QTest::newRow("vehicle: star") << vehicles("*", "", "", "") << 0 << "* VEHICLE REPORT";
    QTest::newRow("vehicle: company and type") << vehicles("", "", "BUS", "NISSAN") << 1 << "VEHICLE REPORT";
}

void TstServiceReports::filtersAreTextNotPatterns()
{
    QFETCH(std::function<ReportLaunch()>, launch);
    QFETCH(int, rows);
    QFETCH(QString, title);
    QVERIFY(openFixture());
    // Each launch() builds a fresh launch: one is used for the row count and another for the
    // viewer whose title is read.
    QCOMPARE(printedRows(launch()), rows);
    ScriptedSeams seams;
    frmViewReport* v = ShowReport(launch());
    QVERIFY2(v, qPrintable(seams.last()));
    QCOMPARE(v->crViewer->reportSource()->textObject(QStringLiteral("txtTitle")), title);
}

void TstServiceReports::onlyTheRegisterWritesTheParameterRow()
{
    QVERIFY(openFixture());
    const QString before = paramsRow();
    const QList<std::function<ReportLaunch()>> quiet{
        [] { return InvoiceLaunch(InvoiceByVoucherSelection(Mar1, 11)); },
        [] { return HotelReportLaunch(Mar1, Mar31, {}, {}, {}, {}); },
        [] { return VehicleReportLaunch({}, {}, {}, {}); },
        [] { return AlertReportLaunch(AlertText::Process); },
    };
    for (const auto& f : quiet) {
        // A count above zero shows that each report really ran its selection; the unchanged row
        // shows that it wrote nothing.
        QVERIFY(printedRows(f()) > 0);
        QCOMPARE(paramsRow(), before);
    }
    // The register reads the period it wrote; a reversed period reads nothing.
    QCOMPARE(printedRows(RegisterLaunch(Mar1, Mar31, {}, {})), 6);
    const QSqlRecord r = DbConnection::shared().rows(QStringLiteral("SELECT SDate, EDate FROM tblQVClientInfo")).value(0);
    QCOMPARE(Dates::fromDb(r.value(0)), Mar1);
    QCOMPARE(Dates::fromDb(r.value(1)), Mar31);
    // With the ends reversed nothing is selected. A single day, 31 March, selects only the
    // 10,000.00 entry.
    QCOMPARE(printedRows(RegisterLaunch(Mar31, Mar1, {}, {})), 0);
    QCOMPARE(printedRows(RegisterLaunch(Mar31, Mar31, {}, {})), 1);
}

void TstServiceReports::registerReadInTurnIsTheWholeLayout()
{
    // The register is read day by day as the viewer asks for pages (a
    // busy month is thousands of entries): in parts of one entry, of a few
    // and of all, its pages are those of the register read whole, the
    // day's entries by voucher and the totals of each day and of the month
    // carried from part to part.
    QVERIFY(openFixture());
    auto make = [] { return RegisterLaunch(Mar1, Mar31, QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")); };
    ReportLaunch whole = make();
    // The register is the launch that is streamed; the other reports are read whole.
    QVERIFY(whole.streamed);
    BindReport(whole, DbConnection::shared());
    for (const auto& t : whole.texts)
        whole.report->SetText(t.first, t.second);
    // The layout of the register read whole is the reference. Checking it for the period total
    // guards against comparing two empty layouts.
    const QString expected = whole.report->format().text();
    QVERIFY(expected.contains(QStringLiteral("13,150.49")));
    // Parts of 1 and 3 entries split the four entries of 1 March across parts, so the day's totals
    // must carry over; a part of 1000 takes the whole month at once.
    for (int partRows : {1, 3, 1000}) {
        ReportLaunch l = make();
        std::unique_ptr<ReportStream> s = StreamReport(l, DbConnection::shared(), partRows);
        for (const auto& t : l.texts)
            l.report->SetText(t.first, t.second);
        s->layOutAll();
        QCOMPARE(s->pages().text(), expected);
    }
}

void TstServiceReports::alertItemsOpenAViewerEachTime()
{
    QVERIFY(openFixture());
    ScriptedSeams seams;
    frmViewReport* first = PrintAlerts(AlertText::Process);
    frmViewReport* second = PrintAlerts(AlertText::Process);
    // Each call opens a viewer of its own instead of reusing the first one.
    QVERIFY(first && second && first != second);
    QCOMPARE(TestSupport::openViewers().size(), 2);
    QCOMPARE(second->windowTitle(), QStringLiteral("PROCESS ALERT"));
    // The alert viewer selects by status, here PROCESS.
    QCOMPARE(first->crViewer->reportSource()->RecordSelectionFormula(), QStringLiteral("{AlertReport.Status} = 'PROCESS'"));
    QVERIFY(seams.shown.isEmpty());
}

void TstServiceReports::largestFiguresPrintWhole()
{
    // This test uses a database of its own, so it never touches the shared fixture.
    KORVANT_OPEN_SHARED(tmp);
    DbConnection& db = DbConnection::shared();
    prepare(db);
    // The largest amounts each box takes, three times in one day and one hotel.
    const char* l = "99999999999.9999";
    for (int i = 1; i <= 3; ++i)
        addEntry({i, 20, QStringLiteral("2000"), Mar1, AcmeCode, Acme, AlphaCode, Alpha, QStringLiteral("LARGE"), l,
                  "0"});
    HotelRecord h = hotel(Hilton, HiltonCode, Mar1, RegisterText::Makkah);
    // Three records that each hold the largest count must print their sum in full; the expected
    // figures show it with no thousands separators.
    h.rooms = RegisterLimits::LargestCount;
    h.beds = RegisterLimits::LargestCount;
    h.rent = Money::fromUnits(RegisterLimits::LargestWholeAmount);
    VehicleRecord v = vehicle(Coaster, CoasterCode, QStringLiteral("BUS"));
    v.seats = RegisterLimits::LargestCount;
    v.price = Money::fromUnits(RegisterLimits::LargestWholeAmount);
    Alert a = alert(QStringLiteral("LARGE"), Mar1, AlertText::Process, RegisterLimits::LargestWholeAmount);
    // The same records are saved three times, so every total is three times the largest value it
    // can hold.
    for (int i = 0; i < 3; ++i) {
        HotelStore().save(h, Clerk);
        VehicleStore().save(v, Clerk);
        AlertStore().save(a, Clerk);
    }
    // Four decimals are needed so that .9999 is printed in full; the whole amounts therefore print
    // with .0000.
    rt().DecimalsNoSetting = 4;
    const QList<QPair<std::function<ReportLaunch()>, QStringList>> cases{
        {[] { return InvoiceLaunch(InvoiceByVoucherSelection(Mar1, 20)); },
         {QStringLiteral("99,999,999,999.9999"), QStringLiteral("299,999,999,999.9997")}},
        {[] { return RegisterLaunch(Mar1, Mar1, {}, {}); },
         {QStringLiteral("299,999,999,999.9997")}},
        {[] { return HotelReportLaunch(Mar1, Mar1, {}, {}, {}, {}); },
         {QStringLiteral("6442450941"), QStringLiteral("299,999,999,997.0000")}},
        {[] { return VehicleReportLaunch({}, {}, {}, {}); },
         {QStringLiteral("6442450941"), QStringLiteral("299,999,999,997.0000")}},
        {[] { return AlertReportLaunch(AlertText::Process); }, {QStringLiteral("299,999,999,997.0000")}},
    };
    ScriptedSeams seams;
    for (const auto& [launch, figures] : cases) {
        frmViewReport* viewer = ShowReport(launch());
        QVERIFY2(viewer, qPrintable(seams.last()));
        const QString text = viewer->crViewer->pages().text();
        // A figure too large for its box would print as the overflow marker, so no page may
        // contain it.
        QVERIFY2(!text.contains(QStringLiteral("!! OVERFLOW")), qPrintable(text));
        for (const QString& f : figures)
            QVERIFY2(text.contains(f), qPrintable(f + u'\n' + text));
    }
}

void TstServiceReports::pdfOfRegisterAndHotelReport()
{
    // Reading the PDF's text needs the pdftotext tool, so the test is skipped when the tool cannot
    // be found.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    QVERIFY(openFixture());
    ScriptedSeams seams;
    const QString keep = qEnvironmentVariable("KORVANT_KEEP_PDF");
    // The engine name goes into the file name, so the PDFs kept for the two engine rows do not
    // overwrite each other.
    const QString engine = TestSupport::engineName(TestSupport::currentEngine());
    const QList<QPair<std::function<ReportLaunch()>, QStringList>> cases{
        {[] { return RegisterLaunch(Mar1, Mar31, QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")); },
         {QStringLiteral("OTHER SERVICES REGISTER"), QStringLiteral("FRIDAY"), QStringLiteral("VISA O'BRIEN"),
          QStringLiteral("13,150.49"), QStringLiteral("1,900.24"), QStringLiteral("Page 1 of 1")}},
        {[] { return HotelReportLaunch(Mar1, Mar31, QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"), {}, {}); },
         {QStringLiteral("HOTEL REPORT"), QStringLiteral("HILTON MAKKAH"), QStringLiteral("3_/03/2024"),
          QStringLiteral("27,700.00"), QStringLiteral("AL-SAFWA 100%"), QStringLiteral("Page 1 of 1")}},
    };
    int n = 0;
    for (const auto& [launch, shown] : cases) {
        frmViewReport* v = ShowReport(launch());
        QVERIFY(v);
        // Files are numbered in the order of the cases, so the register and the hotel report each
        // get their own file.
        const QString file = (keep.isEmpty() ? dir_.path() : keep) + QStringLiteral("/service-%1-%2.pdf").arg(++n).arg(engine);
        QString error;
        QVERIFY2(v->crViewer->exportPdf(file, &error), qPrintable(error));
        const QString text = pdfText(file);
        for (const QString& s : shown)
            QVERIFY2(text.contains(s), qPrintable(s + u'\n' + text));
    }
    // Neither export may raise a message through the seams.
    QVERIFY(seams.shown.isEmpty());
}

QTEST_MAIN(TstServiceReports)
#include "tst_servicereports.moc"
