// The catalogue of report definitions, on both engines: every definition
// the program has is created by name and holds the sections, groups,
// sub-report, logo handlers and opener text objects its openers rely on;
// bound to its data source (and its sub-report to the sub-report's), every
// field its layout prints and its openers' selections test is a field of
// that source.

#include "core/data/DbConnection.h"
#include "core/report/ReportLaunch.h"
#include "core/report/ReportLayout.h"
#include "reports/ComparisonReports.h"
#include "reports/FinancialReportTexts.h"
#include "reports/LedgerReportTexts.h"
#include "reports/ReceiptReportTexts.h"
#include "reports/ReportDefinitions.h"
#include "reports/ReportStyle.h"
#include "reports/StockReportTexts.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace T = LedgerReportTexts;
namespace F = FinancialReportTexts;
namespace S = StockReportTexts;

namespace {

// A table of expected definitions, built fresh by catalogue(), drives two slots that run once per
// engine row. The first slot compares the table's names with reportDefinitionNames(). The second
// fills the shared database through fixture(), then creates each report by name and checks its
// sections, group count, logo handlers, sub-report and text objects. Entries with a source are
// then bound with PrintReport, given a selection over their tested fields by selectionOver(),
// validated and formatted. initTestCase() must copy the logo before any handler runs, and
// cleanupTestCase() deletes it again.
const QString LedgerSummary = QStringLiteral("LinkLedgerOfAccountLink");
// LedgerSummary above is the sub-report of the chart of accounts, the trial balances and the
// recovery reports; this one belongs only to the ledger of one account.
const QString VoucherLines = QStringLiteral("LinkSingleVoucher");

// One expected definition, filled by aggregate initialization in catalogue(), so each brace list
// follows the member order; trailing members that have defaults may be left out.
struct Entry {
    QString name;
    // The number of group header and footer pairs, and also the value groupCount() must report.
    int groups;
    QString subreport;          // empty: none
    // Only checked when subreport is not empty; false means the sub-report's second report header
    // must not load the logo.
    bool subreportLogo;         // its report header loads the logo too
    QStringList texts;          // the opener's text objects
    QString source;             // empty: opened by nothing
    // Empty leaves the sub-report unbound even when one is named, as for the two recovery reports.
    QString subreportSource;
    // Each must be a column of the bound source; selectionOver() turns them into one equality test
    // per field.
    QStringList selected;       // the fields the openers' selections test
    // The page sections: the stock listings name them TSection1 and TSection2.
    QString pageHeader = QStringLiteral("PageHeaderSection1");
    // Set positionally with pageHeader, so an entry overriding one must spell out both.
    QString pageFooter = QStringLiteral("PageFooterSection1");
    // The section whose handler loads the logo; empty: the page header.
    QString logoSection = {};
    // The number of the first group pair (the ledger of all accounts has pair 2 alone).
    int firstGroupPair = 1;
};

// The order of entries is free, because the first slot sorts both lists; a repeated name would
// break that comparison unless the definitions repeat it too.
QList<Entry> catalogue()
{
    // The ledger date-range text objects shared by many entries; the stock listings use their own
    // DateFrom and DateTo from StockReportTexts.
    const QStringList period{T::DateFrom, T::DateTo};
    // Passed as the ninth and tenth members, the stock listings' page header and footer.
    const QString tHeader = QStringLiteral("TSection1"), tFooter = QStringLiteral("TSection2");
    return {
        {QStringLiteral("crChartOfAccount"), 1, LedgerSummary, true, {}, QStringLiteral("ChartOfAccount"),
         QStringLiteral("LedgerLink"), {}},
        {QStringLiteral("crChartOfAccountByName"), 1, {}, false, {}, QStringLiteral("ChartOfAccount"), {}, {}},
        {QStringLiteral("crLedgerOfAccount"), 1, VoucherLines, false, {T::PartyName, T::PartyCode, T::DateFrom, T::DateTo},
         QStringLiteral("Ledger"), QStringLiteral("SingleVoucher"), {}},
        {QStringLiteral("crLedgerOfAccountByVoucher"), 0, {}, false, period + QStringList{T::Title},
         QStringLiteral("LedgerOfAccountByVoucher"), {}, {QStringLiteral("SearchDesc")}},
        {QStringLiteral("crLedgerOfAccountByVoucherJV"), 0, {}, false, period + QStringList{T::Title},
         QStringLiteral("LedgerOfAccountByVoucherJV"), {}, {}},
        {QStringLiteral("crLedgerOfAccountLink"), 1, {}, false, {}, {}, {}, {}},
        {QStringLiteral("crSingleVoucher"), 0, {}, false, {}, QStringLiteral("SingleVoucher"), {},
         {QStringLiteral("VoucherType"), QStringLiteral("VoucherNo"), QStringLiteral("VDate")}},
        {QStringLiteral("crJournalVoucher"), 2, {}, false, {}, {}, {}, {}},
        {QStringLiteral("crCashReceipt"), 0, {}, false,
         {ReceiptReportTexts::HeaderName, ReceiptReportTexts::HeaderAddress, ReceiptReportTexts::HeaderPhone,
          ReceiptReportTexts::HeaderEmail, ReceiptReportTexts::Title, ReceiptReportTexts::Title2},
         QStringLiteral("SingleVoucher"), {},
         {QStringLiteral("PartyCode"), QStringLiteral("VoucherType"), QStringLiteral("VoucherNo"), QStringLiteral("VDate")}},
        {QStringLiteral("crCashBook"), 3, {}, false, period, QStringLiteral("CashVoucher"), {}, {}},
        {QStringLiteral("crVoucherListing"), 3, {}, false, period, QStringLiteral("VoucherListing"), {},
         {QStringLiteral("VDate"), QStringLiteral("VoucherType"), QStringLiteral("PartyCode"), QStringLiteral("EntryDate")}},
        {QStringLiteral("crVoucherCrashReport"), 3, {}, false, {}, QStringLiteral("VoucherListingNotEqual"), {}, {}},
        {QStringLiteral("crCashAndBankUptoDate"), 1, {}, false, {}, QStringLiteral("CashAndBankUptoDate"), {}, {}},
        {QStringLiteral("crTrialBalance"), 1, LedgerSummary, true, period, QStringLiteral("TrialBalanceSummary"),
         QStringLiteral("LedgerLink"), {}},
        {QStringLiteral("crTrialBalanceUptoDate"), 1, LedgerSummary, true, {T::Title},
         QStringLiteral("TrialBalanceUptoDate"), QStringLiteral("LedgerLink"),
         {QStringLiteral("PartyCode"), QStringLiteral("PartyBalance")}},
        {QStringLiteral("crTrialBalanceWithoutContact"), 1, LedgerSummary, true, {},
         QStringLiteral("TrialBalanceUptoDate"), QStringLiteral("LedgerLink"), {}},
        {QStringLiteral("crProfitAndLoss"), 1, {}, false, period + QStringList{T::Title, F::TotalCaption},
         QStringLiteral("ProfitAndLoss"), {}, {QStringLiteral("PartyBalance")}},
        {QStringLiteral("crProfitAndLossPartyWise"), 1, {}, false, period + QStringList{T::Title},
         QStringLiteral("ProfitAndLossPartyWise"), {}, {QStringLiteral("VDate")}},
        {QStringLiteral("crItemCoding"), 0, {}, false, {}, QStringLiteral("ItemCoding"), {}, {}},
        {QStringLiteral("crStockPurchase"), 0, {}, false, {S::DateFrom, S::DateTo}, QStringLiteral("Stock"), {},
         {QStringLiteral("VDate"), QStringLiteral("PartyName"), QStringLiteral("ItemName")}, tHeader, tFooter},
        {QStringLiteral("crStockIssue"), 0, {}, false, {S::DateFrom, S::DateTo}, QStringLiteral("StockIssue"), {},
         {QStringLiteral("VDate"), QStringLiteral("VehicleNo"), QStringLiteral("IssuedBy"), QStringLiteral("ItemName")},
         tHeader, tFooter},
        {QStringLiteral("crStockSummary"), 0, {}, false, {}, QStringLiteral("StockSummary"), {}, {}, tHeader, tFooter},
        {QStringLiteral("crLedgerOfStock"), 1, {}, false, {S::ItemName, S::DateFrom, S::DateTo},
         QStringLiteral("StockLedger"), {}, {}},
        // The invoice's letterhead stands in its report header, logo and all.
        {QStringLiteral("crOtherServicesInvoice"), 0, {}, false, {}, QStringLiteral("OtherServicesInvoice"), {},
         {QStringLiteral("ServiceDate"), QStringLiteral("VoucherNo"), QStringLiteral("InvoiceNo")},
         QStringLiteral("PageHeaderSection1"), QStringLiteral("PageFooterSection1"), QStringLiteral("ReportHeaderSection1")},
        {QStringLiteral("crOtherServicesRegister"), 1, {}, false, period, QStringLiteral("OtherServicesRegister"), {}, {}},
        {QStringLiteral("crHotelReport"), 1, {}, false, period + QStringList{T::Title}, QStringLiteral("HotelReport"), {},
         {QStringLiteral("VDate"), QStringLiteral("HotelName"), QStringLiteral("Location")}},
        {QStringLiteral("crVehicleReport"), 0, {}, false, {T::Title}, QStringLiteral("VehicleReport"), {},
         {QStringLiteral("VehicleNo"), QStringLiteral("Model"), QStringLiteral("Type"), QStringLiteral("Company")}},
        {QStringLiteral("crAlertReport"), 1, {}, false, {T::Title}, QStringLiteral("AlertReport"), {},
         {QStringLiteral("Status")}},
        // Party lists, positions and the ledger of all accounts.
        {QStringLiteral("crPayableUptoDate"), 1, {}, false, {T::Title}, QStringLiteral("PayableUptoDate"), {}, {}},
        {QStringLiteral("crReceivableUptoDate"), 1, {}, false, {T::Title}, QStringLiteral("ReceivableUptoDate"), {}, {}},
        {QStringLiteral("crCreditList"), 1, {}, false, period, QStringLiteral("CreditList"), {}, {}},
        {QStringLiteral("crDebitList"), 1, {}, false, period, QStringLiteral("DebitList"), {}, {}},
        {QStringLiteral("crPartyPosition"), 1, {}, false, period, QStringLiteral("PartyPosition"), {}, {}},
        {QStringLiteral("crPartyPositionByName"), 0, {}, false, {}, QStringLiteral("PartyPosition"), {}, {}},
        {QStringLiteral("crPartyPositionSingleDate"), 1, {}, false, {}, QStringLiteral("PartyPositionSingleDate"), {}, {}},
        {QStringLiteral("crPartyPositionSingleDateByName"), 0, {}, false, {}, QStringLiteral("PartyPositionSingleDate"),
         {}, {}},
        {QStringLiteral("crLedgerOfAccountAll"), 1, {}, false, period, QStringLiteral("LedgerAllParty"), {}, {},
         QStringLiteral("PageHeaderSection1"), QStringLiteral("PageFooterSection1"), {}, 2},
        // Monthly comparisons and care-of recovery; the recovery reports'
        // ledger summary is never bound.
        {QStringLiteral("crMonthlyComparisonReport"), 0, {}, false, {T::Title, ComparisonReportText::Year},
         QStringLiteral("tblMonthlyComparisonReportEmpty"), {}, {QStringLiteral("SessionId")}},
        {QStringLiteral("crMonthlyProfitAndLossReport"), 0, {}, false, {T::Title, ComparisonReportText::Year},
         QStringLiteral("tblMonthlyComparisonReportEmpty"), {}, {QStringLiteral("SessionId")}},
        {QStringLiteral("crAllPartiesCareOfRecoveryReport"), 1, LedgerSummary, true, period,
         QStringLiteral("AllPartiesRecoveryReport"), {}, {}},
        {QStringLiteral("crSingleCareOfRecoveryReport"), 1, LedgerSummary, false, period,
         QStringLiteral("SingleCareOfRecoveryReport"), {}, {}},
    };
}

// A selection that names every field, each compared with a value of its kind.
ReportFilter selectionOver(const ReportTable& t, const QStringList& fields)
{
    // Each field ORs one more equality into f; with no fields the default filter is returned
    // unchanged.
    ReportFilter f;
    for (const QString& field : fields) {
        const int c = t.column(field);
        // Fields that match no rule below, such as PartyCode or SessionId, are compared with an
        // empty string.
        ReportFilter::Value v = QString();
        // Any name ending in Date, such as VDate, EntryDate or ServiceDate, gets a date value;
        // VoucherNo gets an integer and PartyBalance a Money.
        if (field.endsWith(QLatin1String("Date")))
            v = QDate(2026, 1, 1);
        else if (field == QLatin1String("VoucherNo"))
            v = qint64(1);
        else if (field == QLatin1String("PartyBalance"))
            v = Money();
        Q_UNUSED(c);
        // Joined with ||, so a record passing any single term is selected; validate() later must
        // accept every field named here.
        f = f || ReportFilter::equal(field, v);
    }
    return f;
}

// Everything is written inside one transaction and committed only after the report parameters, so
// every report reads the party, both voucher rows and the parameters together.
void fixture(DbConnection& db)
{
    DbTransaction tx(db);
    db.exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES ('21-10-001', 'OFFICE RENT')"));
    // Each tuple is a party code, debit and credit; the balance column gets dr - cr, so the rows
    // hold 1000000 and -1000000 and the voucher balances to zero.
    for (const auto& [code, dr, cr] : {std::tuple{"21-10-001", 1000000, 0}, std::tuple{"19-10-001", 0, 1000000}})
        db.exec(QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VoucherNo, VDate, PartyCode, PartyName, PartyDR, "
                               "PartyCR, PartyBalance, PartyDesc, EntryDate, SearchDesc) "
                               "VALUES ('CP', 1, ?, ?, 'ANY', ?, ?, ?, 'RENT', ?, 'TKT 1')"),
                {Dates::toDb(QDate(2026, 1, 10)), QString::fromLatin1(code), dr, cr, dr - cr,
                 Dates::toDb(QDate(2026, 1, 10))});
    // The range covers the voucher rows' date, and the party code matches the party inserted
    // above, so reports selecting that party find rows.
    WriteReportParams({QDate(2026, 1, 1), QDate(2026, 12, 31), QStringLiteral("21-10-001"), QStringLiteral("TKT%"),
                       QStringLiteral("OFFICE RENT"), QStringLiteral("CP"), QString()}, db);
    tx.commit();
}

} // namespace

// Every slot runs once per engine row added in initTestCase_data().
class TstReportCatalogue : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void initTestCase();
    // Deletes the logo that initTestCase() copied into the program's folder.
    void cleanupTestCase() { QFile::remove(ReportLogo::path()); }

    void everyDefinitionIsInTheCatalogue();
    void definitionsHoldWhatTheirOpenersUse();

private:
    // Lives as long as the test object, so the config path set from it stays inside a directory
    // nothing else writes to.
    QTemporaryDir dir_;
};

void TstReportCatalogue::initTestCase()
{
    // Points the program's config at a file in the fresh temporary directory, which nothing here
    // creates.
    qputenv("KORVANT_CONFIG", dir_.filePath(QStringLiteral("none.ini")).toUtf8());
    // The logo in the program's folder, for the handlers to load.
    QFile::remove(ReportLogo::path());
    // The old file is removed first because QFile::copy fails when the destination already exists.
    QVERIFY(QFile::copy(QStringLiteral(KORVANT_LOGO_FILE), ReportLogo::path()));
}

void TstReportCatalogue::everyDefinitionIsInTheCatalogue()
{
    QStringList listed;
    for (const Entry& e : catalogue())
        listed << e.name;
    // Both lists are sorted before comparing, so order does not matter but a missing or extra name
    // fails.
    QStringList defined = reportDefinitionNames();
    listed.sort();
    defined.sort();
    QCOMPARE(defined, listed);
    // An unknown name must yield a null report.
    QVERIFY(!createReport(QStringLiteral("crNoSuchReport")));
}

void TstReportCatalogue::definitionsHoldWhatTheirOpenersUse()
{
    KORVANT_OPEN_SHARED(tmp);
    // fixture() and every PrintReport call below use this same connection.
    DbConnection& db = DbConnection::shared();
    // Filled once per engine row, before the loop, so every entry reads the same rows.
    fixture(db);
    for (const Entry& e : catalogue()) {
        // Used as the failure message, so a failing check names the report.
        const QByteArray what = e.name.toUtf8();
        std::unique_ptr<Report> r = createReport(e.name);
        QVERIFY2(r, what);
        QCOMPARE(r->name(), e.name);

        // The sections every definition has, and a pair per group.
        QStringList sections{QStringLiteral("ReportHeaderSection1"), e.pageHeader, QStringLiteral("DetailSection1"),
                             QStringLiteral("ReportFooterSection1"), e.pageFooter};
        // Pairs run from firstGroupPair upward; crCashBook checks pairs 1 to 3, the ledger of all
        // accounts only pair 2.
        for (int g = e.firstGroupPair; g < e.firstGroupPair + e.groups; ++g)
            sections << QStringLiteral("GroupHeaderSection%1").arg(g) << QStringLiteral("GroupFooterSection%1").arg(g);
        for (const QString& s : sections)
            QVERIFY2(r->section(s), qPrintable(e.name + u' ' + s));
        QVERIFY2(r->sections(ReportArea::GroupHeader, e.groups + 1).isEmpty(), what);
        QCOMPARE(r->groupCount(), e.groups);

        // The logo handler of the page header loads the logo into its picture.
        auto loads = [](const Report& report, const QString& sectionName) {
            // A missing handler or section counts as not loading the logo.
            const ReportFormatHandler h = report.formatHandler(sectionName);
            const ReportSection* s = report.section(sectionName);
            if (!h || !s)
                return false;
            // The handler runs once on an event over a default context; a null picture under
            // LogoPicture afterwards means no logo was loaded.
            const ReportContext ctx;
            ReportFormatEvent ev(report, *s, ctx);
            h(ev);
            return !ev.pictures().value(ReportStyle::LogoPicture).isNull();
        };
        // The invoice is the one entry checked on its report header instead of its page header.
        QVERIFY2(loads(*r, e.logoSection.isEmpty() ? e.pageHeader : e.logoSection), what);

        // The sub-report, and its own logo handler where it has one.
        QCOMPARE(r->subreportNames(), e.subreport.isEmpty() ? QStringList() : QStringList{e.subreport});
        if (!e.subreport.isEmpty()) {
            // The sub-report's sections carry its name as a prefix; its logo handler, when it has
            // one, sits on report header section 2.
            const Report& sub = r->OpenSubreport(e.subreport);
            const QString rh2 = e.subreport + QStringLiteral("_ReportHeaderSection2");
            QVERIFY2(sub.section(e.subreport + QStringLiteral("_ReportHeaderSection1")) && sub.section(rh2), what);
            // Compared both ways, so crSingleCareOfRecoveryReport fails if its sub-report does
            // load the logo.
            QCOMPARE(loads(sub, rh2), e.subreportLogo);
        }

        // The opener's text objects.
        for (const QString& t : e.texts)
            QVERIFY2(r->hasTextObject(t), qPrintable(e.name + u' ' + t));

        // Bound to its source, every field printed and selected is the source's.
        if (e.source.isEmpty())
            continue;
        // Fields are looked up only after binding, since data() holds the table PrintReport loaded
        // from the source.
        PrintReport(*r, e.source, db);
        for (const QString& f : e.selected)
            QVERIFY2(r->data().column(f) >= 0, qPrintable(e.name + u' ' + f));
        // Set after every field was found, so the selection names only columns of the bound data.
        r->setRecordSelection(selectionOver(r->data(), e.selected));
        if (!e.subreportSource.isEmpty())
            PrintReport(r->OpenSubreport(e.subreport), e.subreportSource, db);
        // A ReportError from validation becomes a failure carrying the report's name and the
        // error's message.
        try {
            r->validate();
        } catch (const ReportError& err) {
            QFAIL(qPrintable(e.name + QStringLiteral(": ") + err.message()));
        }
        // Every bound definition must lay out at least one page from the fixture's data.
        QVERIFY2(r->format().pageCount() >= 1, what);
    }
}

// Provides main(), which runs the slots for each engine row.
QTEST_MAIN(TstReportCatalogue)
#include "tst_reportcatalogue.moc"
