// The report layer without a database: the typed record selection, groups
// and totals, text objects, linked sub-reports, pagination with repeated
// headers and page numbers, and the logo read on every page; a report read
// in turn; and each part of the formatter on its own (the text fitter, the
// figures with what is carried, the row walk, the sub-reports' rows, the
// pager and the page store).

#include "core/report/Report.h"
#include "core/report/ReportFilter.h"
#include "core/report/ReportFormatter.h"
#include "core/report/ReportLayout.h"
#include "core/report/ReportStream.h"
#include "support/ReadInParts.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <limits>

using Op = ReportObject::SummaryOp;
Q_DECLARE_METATYPE(ReportFilter)

namespace {

// Postings-like rows: code, name, balance (raw ten-thousandths), date (ISO text
// as SQLite gives it, or a QDate as PostgreSQL does), voucher number.
ReportTable postings()
{
    ReportTable t({QStringLiteral("PartyCode"), QStringLiteral("PartyName"), QStringLiteral("PartyBalance"),
                   QStringLiteral("VDate"), QStringLiteral("VoucherNo")},
                  QStringLiteral("Probe"));
    auto row = [&](const char* code, const QVariant& name, qint64 bal, const QVariant& date, qint64 no) {
        t.appendRow({QString::fromLatin1(code), name, bal, date, no});
    };
    row("13-99-999", QStringLiteral("BEFORE RANGE"), 5000, QStringLiteral("2026-01-01"), 1);
    row("14-00-000", QStringLiteral("AIRLINES"), 0, QDate(2026, 1, 2), 2);
    row("14-10-001", QStringLiteral("Emirates Airline"), -15000000, QStringLiteral("2026-01-31"), 3);
    row("14-99-999", QStringLiteral("LAST PAYABLE"), 1, QStringLiteral("2026-02-01"), 4);
    row("15-00-000", QStringLiteral("AFTER RANGE"), -1, QVariant(), 5);
    row("17-10-001", QStringLiteral("O'BRIEN * SONS"), 250000, QStringLiteral("2026-01-15"), 6);
    row("21-10-001", QVariant(), 10000, QStringLiteral("2025-12-31"), 7);
    return t;
}

QStringList selected(const ReportTable& t, const ReportFilter& f)
{
    const auto test = f.compile(t);
    QStringList codes;
    for (int r = 0; r < t.rowCount(); ++r)
        if (test(r))
            codes << t.value(r, 0).toString();
    return codes;
}

// A small listing: rows grouped by class (first two characters of the code),
// a count and a sum per group and in the report footer, a running balance.
std::unique_ptr<Report> listing()
{
    auto r = std::make_unique<Report>(QStringLiteral("crProbe"));
    r->addGroup([](const ReportRow& row) -> QVariant { return row.text(QStringLiteral("PartyCode")).left(2); });
    r->sortBy(QStringLiteral("PartyCode"));
    ReportSection& ph = r->addSection(ReportArea::PageHeader, 20);
    ph.text(QStringLiteral("QVClientName"), QString(), QRectF(0, 0, 300, 14));
    ph.text(QStringLiteral("txtTitle"), QStringLiteral("DESIGN TITLE"), QRectF(300, 0, 200, 14)).right();
    ph.picture(QStringLiteral("picLogo"), QRectF(0, 0, 20, 20));
    r->onFormat(ph.name(), ReportLogo::handler({QStringLiteral("picLogo")}));
    ReportSection& gh = r->addSection(ReportArea::GroupHeader, 14, QString(), 1);
    gh.formula(QStringLiteral("Class"), [](const ReportRow& row) {
        return QStringLiteral("CLASS ") + row.text(QStringLiteral("PartyCode")).left(2);
    }, QRectF(0, 0, 200, 12));
    ReportSection& d = r->addSection(ReportArea::Detail, 12);
    d.field(QStringLiteral("PartyCode"), QRectF(0, 0, 60, 12));
    d.field(QStringLiteral("PartyName"), QRectF(70, 0, 150, 12));
    d.field(QStringLiteral("PartyBalance"), QRectF(230, 0, 100, 12)).asMoney().drCr();
    d.summary(Op::RunningSum, QStringLiteral("PartyBalance"), QRectF(340, 0, 100, 12));
    ReportSection& gf = r->addSection(ReportArea::GroupFooter, 14, QString(), 1);
    gf.summary(Op::Count, QString(), QRectF(0, 0, 60, 12));
    gf.summary(Op::Sum, QStringLiteral("PartyBalance"), QRectF(230, 0, 100, 12));
    ReportSection& rf = r->addSection(ReportArea::ReportFooter, 14);
    rf.label(QStringLiteral("TOTAL"), QRectF(0, 0, 60, 12));
    rf.summary(Op::Sum, QStringLiteral("PartyBalance"), QRectF(230, 0, 100, 12));
    ReportSection& pf = r->addSection(ReportArea::PageFooter, 14);
    pf.special(ReportObject::Special::PageNofM, QRectF(300, 0, 200, 12)).right();
    return r;
}

// A word of n letters, as a narration typed without spaces.
QString longWord(int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(u'A' + i % 26);
    return s;
}

int imagesOn(const ReportPage& p)
{
    int n = 0;
    for (const ReportItem& it : p.items)
        if (it.kind == ReportItem::Kind::Image)
            ++n;
    return n;
}

} // namespace

class TstReport : public QObject {
    Q_OBJECT
private slots:
    void filterSelectsTypedValues_data();
    void filterSelectsTypedValues();
    void filterRendersInFormulaNotation();
    void filterNamingMissingFieldIsAnError();
    void groupsTotalsAndTexts();
    void groupPrintingNoDetailPrintsNothing();
    void linkedSubreportsFollowTheirHost();
    void longReportPagesWithRepeatedHeaders();
    void footerNeverStartsAPageAlone();
    void longTextGrowsItsSection();
    void noTextIsCut();
    void longWordLaysOutAtLinearCost();
    void textTallerThanAPageRunsOnOverPages();
    void logoIsReadOnEveryPageAndMayBeMissing();
    void pagesLaidOutOnDemandAreTheWholeLayout();
    void rowsReadInTurnGiveTheWholeLayout();
    void innerGroupIsHeadedUnderItsOuterOnEveryPage();
    void reportThatCannotBeReadInTurnIsRefused();
    void definitionsReadInTurnAreRefusedOrPrintAsReadWhole();
    void textFitterShrinksBeforeItWraps();
    void valuesAreWrittenInTheirFormat();
    void figuresAreCarriedFromPartToPart();
    void rowWalkEmitsGroupsWhereTheyBeginAndEnd();
    void subreportRowsFollowTheirHostRows();
    void pagerPlacesBandsAsTheyCome();
    void pageStoreKeepsPagesInAFile();
};

void TstReport::filterSelectsTypedValues_data()
{
    QTest::addColumn<ReportFilter>("filter");
    QTest::addColumn<QStringList>("codes");
    using F = ReportFilter;
    QTest::newRow("code range includes both ends")
        << F::between("PartyCode", QStringLiteral("14-00-000"), QStringLiteral("14-99-999"))
        << QStringList{"14-00-000", "14-10-001", "14-99-999"};
    QTest::newRow("below zero: 0 is no credit")
        << F::negative("PartyBalance") << QStringList{"14-10-001", "15-00-000"};
    QTest::newRow("above zero: 0 is no debit")
        << F::positive("PartyBalance") << QStringList{"13-99-999", "14-99-999", "17-10-001", "21-10-001"};
    QTest::newRow("at most zero keeps 0")
        << F::lessOrEqual("PartyBalance", Money()) << QStringList{"14-00-000", "14-10-001", "15-00-000"};
    QTest::newRow("date range includes both ends, text and date values alike")
        << F::dateRange("VDate", QDate(2026, 1, 2), QDate(2026, 1, 31))
        << QStringList{"14-00-000", "14-10-001", "17-10-001"};
    QTest::newRow("a missing date is in no range")
        << F::lessOrEqual("VDate", QDate(2100, 1, 1))
        << QStringList{"13-99-999", "14-00-000", "14-10-001", "14-99-999", "17-10-001", "21-10-001"};
    QTest::newRow("empty contains-text selects every row, nulls too")
        << F::contains("PartyName", QString())
        << QStringList{"13-99-999", "14-00-000", "14-10-001", "14-99-999", "15-00-000", "17-10-001", "21-10-001"};
    QTest::newRow("contains ignores case")
        << F::contains("PartyName", QStringLiteral("AIRLINE")) << QStringList{"14-00-000", "14-10-001"};
    QTest::newRow("a typed star or quote is only text")
        << F::contains("PartyName", QStringLiteral("'BRIEN *")) << QStringList{"17-10-001"};
    QTest::newRow("a star matches no other text")
        << F::contains("PartyName", QStringLiteral("*")) << QStringList{"17-10-001"};
    QTest::newRow("ends with")
        << F::endsWith("PartyName", QStringLiteral("range")) << QStringList{"13-99-999", "15-00-000"};
    QTest::newRow("equal text ignores case")
        << F::equal("PartyName", QStringLiteral("emirates AIRLINE")) << QStringList{"14-10-001"};
    QTest::newRow("number")
        << (F::greater("VoucherNo", qint64(2)) && F::less("VoucherNo", qint64(5)))
        << QStringList{"14-10-001", "14-99-999"};
    QTest::newRow("two ranges joined with or, and a date")
        << (F::dateRange("VDate", QDate(2025, 1, 1), QDate(2026, 12, 31))
            && (F::between("PartyCode", QStringLiteral("14-00-000"), QStringLiteral("14-99-999"))
                || F::between("PartyCode", QStringLiteral("21-00-000"), QStringLiteral("99-99-999"))))
        << QStringList{"14-00-000", "14-10-001", "14-99-999", "21-10-001"};
    QTest::newRow("the empty filter selects all")
        << F() << QStringList{"13-99-999", "14-00-000", "14-10-001", "14-99-999", "15-00-000", "17-10-001", "21-10-001"};
}

void TstReport::filterSelectsTypedValues()
{
    QFETCH(ReportFilter, filter);
    QFETCH(QStringList, codes);
    QCOMPARE(selected(postings(), filter), codes);
}

void TstReport::filterRendersInFormulaNotation()
{
    using F = ReportFilter;
    QCOMPARE(F().formula("X"), QString());
    QCOMPARE(F::negative("PartyBalance").formula("ProfitAndLoss"), QStringLiteral("{ProfitAndLoss.PartyBalance} < 0"));
    QCOMPARE((F::dateRange("VDate", QDate(2026, 1, 1), QDate(2026, 3, 31)) && F::equal("VoucherType", QStringLiteral("CP")))
                 .formula("VoucherListing"),
             QStringLiteral("{VoucherListing.VDate} >= Date('01/01/2026') and {VoucherListing.VDate} <= Date('31/03/2026')"
                            " and {VoucherListing.VoucherType} = 'CP'"));
    QCOMPARE((F::between("PartyCode", QStringLiteral("14-00-000"), QStringLiteral("19-99-999"))
              || F::between("PartyCode", QStringLiteral("21-00-000"), QStringLiteral("99-99-999")))
                 .formula("V"),
             QStringLiteral("({V.PartyCode} >= '14-00-000' and {V.PartyCode} <= '19-99-999') or "
                            "({V.PartyCode} >= '21-00-000' and {V.PartyCode} <= '99-99-999')"));
    QCOMPARE(F::contains("HotelName", QStringLiteral("O'NEIL")).formula("HotelReport"),
             QStringLiteral("{HotelReport.HotelName} Like '*O''NEIL*'"));
    QCOMPARE(F::endsWith("SearchDesc", QStringLiteral("TKT")).formula("L"), QStringLiteral("{L.SearchDesc} Like '*TKT'"));

    Report r(QStringLiteral("crProbe"));
    r.SetDataSource(postings());
    r.setRecordSelection(F::equal("VoucherNo", qint64(3)));
    QCOMPARE(r.RecordSelectionFormula(), QStringLiteral("{Probe.VoucherNo} = 3"));
    r.setRecordSelection(F());
    QCOMPARE(r.RecordSelectionFormula(), QString());
}

void TstReport::filterNamingMissingFieldIsAnError()
{
    const ReportTable t = postings();
    try {
        ReportFilter::equal("NoSuchField", QStringLiteral("x")).compile(t);
        QFAIL("no error");
    } catch (const ReportError& e) {
        QVERIFY(e.message().contains(QStringLiteral("NoSuchField")));
        QVERIFY(e.message().contains(QStringLiteral("Probe")));
    }
}

void TstReport::groupsTotalsAndTexts()
{
    auto r = listing();
    r->SetDataSource(postings());
    QVERIFY(r->SetText(QStringLiteral("QVClientName"), QStringLiteral("KORVANT TRAVEL")));
    QVERIFY(!r->SetText(QStringLiteral("QVNoSuchObject"), QStringLiteral("x")));   // skipped, not an error
    r->setRecordSelection(ReportFilter::greaterOrEqual("PartyCode", QStringLiteral("14-00-000")));
    const QString text = r->toText();
    const QString expected = QStringLiteral(
        "KORVANT TRAVEL                                                                                     DESIGN TITLE\n"
        "CLASS 14\n"
        "14-00-000       AIRLINES                                             0.00                     0.00\n"
        "14-10-001       Emirates Airline                              1,500.00 Cr                -1,500.00\n"
        "14-99-999       LAST PAYABLE                                         0.00                -1,500.00\n"
        "            3                                                   -1,500.00\n"
        "CLASS 15\n"
        "15-00-000       AFTER RANGE                                          0.00                -1,500.00\n"
        "            1                                                        0.00\n"
        "CLASS 17\n"
        "17-10-001       O'BRIEN * SONS                                   25.00 Dr                -1,475.00\n"
        "            1                                                       25.00\n"
        "CLASS 21\n"
        "21-10-001                                                         1.00 Dr                -1,474.00\n"
        "            1                                                        1.00\n"
        "TOTAL                                                           -1,474.00\n");
    QVERIFY2(text.startsWith(expected), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Page 1 of 1")));
}

void TstReport::groupPrintingNoDetailPrintsNothing()
{
    // Class 15's one row is left out, so the class prints neither heading
    // nor count; the classes round it and the running and report totals
    // print as before (they still count the row left out).
    auto r = listing();
    const_cast<ReportGroup&>(r->group(1)).hideWithoutDetail = true;
    r->sections(ReportArea::Detail).first()->suppressIf([](const ReportContext& c) {
        return c.row.text(QStringLiteral("PartyCode")).startsWith(QStringLiteral("15"));
    });
    r->SetDataSource(postings());
    r->SetText(QStringLiteral("QVClientName"), QStringLiteral("KORVANT TRAVEL"));
    r->setRecordSelection(ReportFilter::greaterOrEqual("PartyCode", QStringLiteral("14-00-000")));
    const QString text = r->toText();
    const QString expected = QStringLiteral(
        "KORVANT TRAVEL                                                                                     DESIGN TITLE\n"
        "CLASS 14\n"
        "14-00-000       AIRLINES                                             0.00                     0.00\n"
        "14-10-001       Emirates Airline                              1,500.00 Cr                -1,500.00\n"
        "14-99-999       LAST PAYABLE                                         0.00                -1,500.00\n"
        "            3                                                   -1,500.00\n"
        "CLASS 17\n"
        "17-10-001       O'BRIEN * SONS                                   25.00 Dr                -1,475.00\n"
        "            1                                                       25.00\n"
        "CLASS 21\n"
        "21-10-001                                                         1.00 Dr                -1,474.00\n"
        "            1                                                        1.00\n"
        "TOTAL                                                           -1,474.00\n");
    QVERIFY2(text.startsWith(expected), qPrintable(text));
}

void TstReport::linkedSubreportsFollowTheirHost()
{
    // Accounts, each followed by its own postings (linked in the detail),
    // each class followed by the postings of its accounts (linked in the
    // group footer), and every posting of the listed accounts at the end.
    ReportTable accounts({QStringLiteral("PartyCode"), QStringLiteral("PartyName")}, QStringLiteral("Accounts"));
    accounts.appendRow({QStringLiteral("14-10-001"), QStringLiteral("EMIRATES")});
    accounts.appendRow({QStringLiteral("14-10-002"), QStringLiteral("QATAR")});
    accounts.appendRow({QStringLiteral("17-10-001"), QStringLiteral("OBRIEN")});
    ReportTable lines({QStringLiteral("Code"), QStringLiteral("Amount")}, QStringLiteral("Lines"));
    lines.appendRow({QStringLiteral("14-10-001"), qint64(10000)});
    lines.appendRow({QStringLiteral("17-10-001"), qint64(30000)});
    lines.appendRow({QStringLiteral("14-10-001"), qint64(20000)});
    lines.appendRow({QStringLiteral("99-99-999"), qint64(990000)});   // no listed account

    auto sub = [](const QString& name) {
        auto s = std::make_unique<Report>(name);
        s->sortBy(QStringLiteral("Amount"));
        ReportSection& d = s->addSection(ReportArea::Detail, 12);
        d.field(QStringLiteral("Code"), QRectF(0, 0, 60, 12));
        d.field(QStringLiteral("Amount"), QRectF(60, 0, 80, 12)).asMoney();
        ReportSection& f = s->addSection(ReportArea::ReportFooter, 12);
        f.label(name + QStringLiteral(" TOTAL"), QRectF(0, 0, 60, 12));
        f.summary(Op::Sum, QStringLiteral("Amount"), QRectF(60, 0, 80, 12));
        return s;
    };
    Report r(QStringLiteral("crHost"));
    r.addGroup([](const ReportRow& row) -> QVariant { return row.text(QStringLiteral("PartyCode")).left(2); });
    ReportSection& d = r.addSection(ReportArea::Detail, 14);
    d.field(QStringLiteral("PartyName"), QRectF(0, 0, 100, 12));
    d.subreport(QStringLiteral("PerRow"), QRectF(20, 12, 300, 2)).link(QStringLiteral("PartyCode"), QStringLiteral("Code"));
    ReportSection& gf = r.addSection(ReportArea::GroupFooter, 4, QString(), 1);
    gf.subreport(QStringLiteral("PerGroup"), QRectF(200, 0, 300, 2)).link(QStringLiteral("PartyCode"), QStringLiteral("Code"));
    ReportSection& rf = r.addSection(ReportArea::ReportFooter, 4);
    rf.subreport(QStringLiteral("All"), QRectF(0, 0, 300, 2)).link(QStringLiteral("PartyCode"), QStringLiteral("Code"));
    r.addSubreport(sub(QStringLiteral("PerRow")));
    r.addSubreport(sub(QStringLiteral("PerGroup")));
    r.addSubreport(sub(QStringLiteral("All")));
    r.SetDataSource(accounts);
    for (const char* n : {"PerRow", "PerGroup", "All"})
        r.OpenSubreport(QString::fromLatin1(n)).SetDataSource(lines);
    QVERIFY_THROWS_EXCEPTION(ReportError, r.OpenSubreport(QStringLiteral("NoSuch")));

    const QString text = r.toText();
    const QString expected = QStringLiteral(
        "EMIRATES\n"
        "    14-10-001                   1.00\n"
        "    14-10-001                   2.00\n"
        "    PerRow TOTAL                3.00\n"
        "QATAR\n"
        "    PerRow TOTAL                0.00\n"
        "                                            14-10-001                   1.00\n"
        "                                            14-10-001                   2.00\n"
        "                                            PerGroup TOTAL              3.00\n"
        "OBRIEN\n"
        "    17-10-001                   3.00\n"
        "    PerRow TOTAL                3.00\n"
        "                                            17-10-001                   3.00\n"
        "                                            PerGroup TOTAL              3.00\n"
        "14-10-001                  1.00\n"
        "14-10-001                  2.00\n"
        "17-10-001                  3.00\n"
        "All TOTAL                  6.00\n");
    QCOMPARE(text, expected);
}

void TstReport::longReportPagesWithRepeatedHeaders()
{
    ReportTable t({QStringLiteral("PartyCode"), QStringLiteral("PartyName"), QStringLiteral("PartyBalance"),
                   QStringLiteral("VDate"), QStringLiteral("VoucherNo")},
                  QStringLiteral("Probe"));
    for (int i = 0; i < 300; ++i)
        t.appendRow({QStringLiteral("%1-10-%2").arg(i < 150 ? 14 : 17).arg(i, 3, 10, QChar(u'0')),
                     QStringLiteral("ACCOUNT %1").arg(i), qint64(10000), QStringLiteral("2026-01-01"), qint64(i)});
    auto r = listing();
    const_cast<ReportGroup&>(r->group(1)).repeatHeader = true;
    r->SetDataSource(t);
    const ReportPages pages = r->format();
    QVERIFY(pages.pageCount() > 4);
    int details = 0;
    for (int p = 0; p < pages.pageCount(); ++p) {
        QStringList texts;
        double lowest = 0;
        for (const ReportItem& it : pages.pages[p].items)
            if (it.kind == ReportItem::Kind::Text) {
                texts << it.text;
                lowest = std::max(lowest, it.rect.bottom());
            }
        QVERIFY(lowest <= pages.paper.height() - pages.margins.bottom() + 0.01);
        QVERIFY2(texts.contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.pageCount())), qPrintable(texts.join(u'|')));
        QVERIFY(texts.contains(QStringLiteral("DESIGN TITLE")));
        // Every page after the first continues under its group's header.
        if (p > 0 && p < pages.pageCount() - 1)
            QVERIFY2(texts.contains(QStringLiteral("CLASS 14")) || texts.contains(QStringLiteral("CLASS 17")),
                     qPrintable(texts.join(u'|')));
        for (const QString& s : texts)
            if (s.startsWith(QStringLiteral("ACCOUNT ")))
                ++details;
    }
    QCOMPARE(details, 300);
    const QString text = pages.text();
    QCOMPARE(text.count(QStringLiteral("          150                                                      150.00\n")), 2);
    QVERIFY(text.contains(QStringLiteral("\nTOTAL                                                              300.00\n")));
    QCOMPARE(text.count(u'\f'), pages.pageCount() - 1);
}

void TstReport::footerNeverStartsAPageAlone()
{
    // Whatever the number of rows, a group footer comes after a detail line
    // of its group on its page, never first under the page header; and a
    // group header never ends a page.
    for (bool repeatHeader : {false, true})
    for (int n = 50; n <= 80; ++n) {
        ReportTable t({QStringLiteral("PartyCode"), QStringLiteral("PartyName"), QStringLiteral("PartyBalance"),
                       QStringLiteral("VDate"), QStringLiteral("VoucherNo")},
                      QStringLiteral("Probe"));
        for (int i = 0; i < n; ++i)
            t.appendRow({QStringLiteral("14-10-%1").arg(i, 3, 10, QChar(u'0')), QStringLiteral("A"), qint64(10000),
                         QStringLiteral("2026-01-01"), qint64(i)});
        t.appendRow({QStringLiteral("17-10-001"), QStringLiteral("B"), qint64(10000), QStringLiteral("2026-01-01"), qint64(0)});
        auto r = listing();
        const_cast<ReportGroup&>(r->group(1)).repeatHeader = repeatHeader;
        r->SetDataSource(t);
        const ReportPages pages = r->format();
        int details = 0;
        for (int p = 0; p < pages.pageCount(); ++p) {
            ReportPages one = pages;
            one.pages = {pages.pages[p]};
            const QStringList lines = one.text().split(u'\n', Qt::SkipEmptyParts);
            // The page header, the body, the page footer.
            QVERIFY(lines.size() > 2);
            const QString first = lines[1].trimmed();
            const QString lastBody = lines[lines.size() - 2].trimmed();
            const QString where = QStringLiteral("%1 rows, page %2: ").arg(n).arg(p + 1);
            QVERIFY2(first.startsWith(QStringLiteral("14-10-")) || first.startsWith(QStringLiteral("CLASS"))
                         || first.startsWith(QStringLiteral("TOTAL")),
                     qPrintable(where + first));
            QVERIFY2(!lastBody.startsWith(QStringLiteral("CLASS")), qPrintable(where + lastBody));
            // A group is headed at most once on a page; once on every page
            // it runs onto when its header repeats.
            for (const char* g : {"14", "17"}) {
                const int heads = int(lines.filter(QStringLiteral("CLASS ") + QLatin1String(g)).size());
                const bool rows = !lines.filter(QLatin1String(g) + QStringLiteral("-10-")).isEmpty();
                QVERIFY2(heads <= 1 && (!repeatHeader || heads == (rows ? 1 : 0)), qPrintable(where + QLatin1String(g)));
            }
            for (const QString& l : lines)
                if (l.startsWith(QStringLiteral("14-10-")) || l.startsWith(QStringLiteral("17-10-")))
                    ++details;
        }
        QCOMPARE(details, n + 1);
    }
}

void TstReport::longTextGrowsItsSection()
{
    ReportTable t({QStringLiteral("PartyCode"), QStringLiteral("PartyDesc")}, QStringLiteral("Probe"));
    const QString narration = QStringLiteral("PAID TO THE AIRLINE FOR TICKETS OF THE GROUP TRAVELLING ON THE FIFTH");
    t.appendRow({QStringLiteral("14-10-001"), narration});
    t.appendRow({QStringLiteral("14-10-002"), QStringLiteral("SHORT")});
    Report r(QStringLiteral("crProbe"));
    ReportSection& d = r.addSection(ReportArea::Detail, 13);
    d.field(QStringLiteral("PartyCode"), QRectF(0, 0, 60, 12));
    d.field(QStringLiteral("PartyDesc"), QRectF(70, 0, 90, 12)).canGrow();
    d.line(0, 12.5, 200);
    r.SetDataSource(t);
    const ReportPages pages = r.format();
    QCOMPARE(pages.pageCount(), 1);
    QStringList pieces;
    double lastPiece = 0, rule = 0, second = 0;
    for (const ReportItem& it : pages.pages[0].items) {
        if (it.kind == ReportItem::Kind::Text && it.text == QStringLiteral("14-10-002"))
            second = it.rect.top();
        else if (it.kind == ReportItem::Kind::Text && it.text != QStringLiteral("14-10-001") && it.text != QStringLiteral("SHORT")) {
            pieces << it.text;
            lastPiece = std::max(lastPiece, it.rect.bottom());
        } else if (it.kind == ReportItem::Kind::Line && rule == 0)
            rule = it.rect.top();
    }
    QVERIFY(pieces.size() >= 3);
    QCOMPARE(pieces.join(u' '), narration);       // every word, in order, on its lines
    QVERIFY(rule >= lastPiece);                    // the rule below moved down with the text
    QVERIFY(second >= lastPiece);                  // and the next row follows it
}

void TstReport::noTextIsCut()
{
    // A heading too long for its place even in small type, in the page header
    // and in the detail; a figure too wide for its column; and a figure in a
    // column too narrow for any type.
    const QString heading = QStringLiteral("A HEADING FAR TOO LONG FOR ITS NARROW PLACE");
    const QString name = QStringLiteral("CASH IN HAND AND AT THE BANKS");
    const QString largest = QStringLiteral("99,999,999,999.9999 Dr");
    ReportTable t({QStringLiteral("Amount"), QStringLiteral("Name")}, QStringLiteral("Probe"));
    t.appendRow({qint64(999999999999999), name});
    Report r(QStringLiteral("crProbe"));
    ReportSection& ph = r.addSection(ReportArea::PageHeader, 14);
    ph.label(heading, QRectF(0, 0, 90, 12)).size(10);
    ph.special(ReportObject::Special::PrintDate, QRectF(200, 0, 30, 12)).size(7);
    ReportSection& d = r.addSection(ReportArea::Detail, 13);
    d.field(QStringLiteral("Amount"), QRectF(0, 0, 60, 12)).asMoney(4).drCr().size(8);
    d.field(QStringLiteral("Name"), QRectF(70, 0, 40, 12)).size(8);
    d.field(QStringLiteral("Amount"), QRectF(120, 0, 8, 12)).asMoney(4).size(8);
    d.line(0, 12.5, 200);
    r.setPrintDate(QDate(2026, 3, 14));
    r.SetDataSource(t);
    const ReportPages pages = r.format();
    QCOMPARE(pages.pageCount(), 1);

    QStringList headingLines, nameLines, tiny;
    double headingBottom = 0, nameBottom = 0, detailTop = 1e9, rule = 0;
    const ReportItem* figure = nullptr;
    for (const ReportItem& it : pages.pages[0].items) {
        if (it.kind == ReportItem::Kind::Line) {
            rule = it.rect.top();
            continue;
        }
        if (it.kind != ReportItem::Kind::Text)
            continue;
        if (it.rect.left() < pages.margins.left() + 1 && it.rect.width() == 90) {
            headingLines << it.text;
            headingBottom = std::max(headingBottom, it.rect.bottom());
        } else if (it.rect.width() == 40) {
            nameLines << it.text;
            nameBottom = std::max(nameBottom, it.rect.bottom());
        } else if (it.rect.width() == 8) {
            tiny << it.text;
            QVERIFY(it.overflow);
        } else if (it.text == largest) {
            figure = &it;
        }
        if (it.rect.width() != 90 && it.rect.width() != 30)
            detailTop = std::min(detailTop, it.rect.top());
        if (it.rect.width() != 8)
            QVERIFY2(!it.overflow, qPrintable(it.text));
    }
    // Every text whole: the headings wrap in smaller type and their sections
    // grow, the figure shrinks into its column.
    QVERIFY(headingLines.size() > 1);
    QCOMPARE(headingLines.join(u' '), heading);
    QVERIFY(detailTop >= headingBottom);
    QVERIFY(nameLines.size() > 1);
    QCOMPARE(nameLines.join(u' '), name);
    QVERIFY(rule >= nameBottom);
    QVERIFY(figure);
    QVERIFY(pages.fonts[figure->font].size < 8);
    QVERIFY(pages.fonts[figure->font].size >= 4);
    // The figure no type fits is printed whole and reported.
    QCOMPARE(tiny.join(QString()), QStringLiteral("99,999,999,999.9999"));
    QCOMPARE(pages.overflows().size(), tiny.size());

    // The plain text cuts nothing and says where a text does not fit.
    const QString text = pages.text();
    QVERIFY2(text.contains(largest), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("14/03/2026")), qPrintable(text));
    QVERIFY2(text.contains(ReportPages::OverflowMark), qPrintable(text));
    QCOMPARE(text.count(ReportPages::OverflowMark), tiny.size());
}

void TstReport::longWordLaysOutAtLinearCost()
{
    // A narration of one word far wider than its column, as a copied
    // database or another workstation may hold it, in a field that grows
    // and in one that shrinks before it wraps: every line fits its column
    // and the lines give the text back whole, and eight times the text
    // costs about eight times the work to lay out, counted as the characters
    // the layout measures (a cost growing with its square would make it
    // sixty-four times; bench_report keeps the time).
    auto report = [](const QString& text) {
        auto r = std::make_unique<Report>(QStringLiteral("crProbe"));
        ReportSection& d = r->addSection(ReportArea::Detail, 13);
        d.field(QStringLiteral("PartyDesc"), QRectF(0, 0, 250, 12)).size(8).canGrow();
        d.field(QStringLiteral("PartyDesc"), QRectF(260, 0, 250, 12)).size(8);
        ReportTable t({QStringLiteral("PartyDesc")}, QStringLiteral("Probe"));
        t.appendRow({text});
        r->SetDataSource(t);
        return r;
    };
    auto measured = [](const Report& r, ReportPages& pages) {
        const qint64 before = ReportMeasuredCharacters();
        pages = r.format();
        return ReportMeasuredCharacters() - before;
    };

    const QString longText = longWord(2000);
    ReportPages pages;
    const qint64 shortCost = measured(*report(longWord(250)), pages);
    const qint64 longCost = measured(*report(longText), pages);
    QVERIFY(shortCost > 0);
    QVERIFY2(longCost < 16 * shortCost, qPrintable(QStringLiteral("250 characters: %1 measured, 2000 characters: %2")
                                                       .arg(shortCost).arg(longCost)));

    QCOMPARE(pages.pageCount(), 1);
    QStringList grown, shrunk;
    for (const ReportItem& it : pages.pages[0].items) {
        if (it.kind != ReportItem::Kind::Text)
            continue;
        QVERIFY2(!it.overflow, qPrintable(it.text));
        (it.rect.left() < pages.margins.left() + 1 ? grown : shrunk) << it.text;
    }
    QVERIFY(grown.size() > 10);
    QVERIFY(shrunk.size() > 5);
    QCOMPARE(grown.join(QString()), longText);
    QCOMPARE(shrunk.join(QString()), longText);
}

void TstReport::textTallerThanAPageRunsOnOverPages()
{
    // A narration of ten thousand characters in a growing column runs on
    // over several pages, cut between its lines, each page under its header
    // and above its footer; the lines give it back whole and the next row
    // follows its last line.
    const QString text = longWord(10000);
    Report r(QStringLiteral("crProbe"));
    r.addSection(ReportArea::PageHeader, 20).label(QStringLiteral("HEADER"), QRectF(0, 0, 100, 12));
    ReportSection& d = r.addSection(ReportArea::Detail, 13);
    d.field(QStringLiteral("PartyCode"), QRectF(0, 0, 60, 12));
    d.field(QStringLiteral("PartyDesc"), QRectF(70, 0, 186, 12)).size(8).canGrow();
    r.addSection(ReportArea::PageFooter, 14).special(ReportObject::Special::PageNofM, QRectF(300, 0, 200, 12)).right();
    ReportTable t({QStringLiteral("PartyCode"), QStringLiteral("PartyDesc")}, QStringLiteral("Probe"));
    t.appendRow({QStringLiteral("14-10-001"), QStringLiteral("SHORT")});
    t.appendRow({QStringLiteral("14-10-002"), text});
    t.appendRow({QStringLiteral("14-10-003"), QStringLiteral("SHORT")});
    r.SetDataSource(t);
    const ReportPages pages = r.format();
    QVERIFY(pages.pageCount() >= 3);

    QStringList pieces;
    double lastPiece = 0, next = 0;
    for (int p = 0; p < pages.pageCount(); ++p) {
        double headerBottom = 0, footerTop = 0;
        for (const ReportItem& it : pages.pages[p].items) {
            if (it.text == QLatin1String("HEADER"))
                headerBottom = it.rect.bottom();
            else if (it.text == QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.pageCount()))
                footerTop = it.rect.top();
        }
        QVERIFY(headerBottom > 0);
        QVERIFY(footerTop > headerBottom);
        for (const ReportItem& it : pages.pages[p].items) {
            if (it.text == QLatin1String("HEADER") || it.text.startsWith(QLatin1String("Page ")))
                continue;
            QVERIFY2(it.rect.top() >= headerBottom - 0.01 && it.rect.bottom() <= footerTop + 0.01,
                     qPrintable(QStringLiteral("page %1: %2").arg(p + 1).arg(it.text)));
            if (it.rect.width() == 186 && it.text != QLatin1String("SHORT")) {
                pieces << it.text;
                lastPiece = it.rect.bottom();
            }
            if (it.text == QLatin1String("14-10-003"))
                next = it.rect.top();
        }
    }
    QCOMPARE(pieces.join(QString()), text);
    QVERIFY(next >= lastPiece);
}

void TstReport::logoIsReadOnEveryPageAndMayBeMissing()
{
    const QString logo = ReportLogo::path();
    QFile::remove(logo);
    auto r = listing();
    ReportTable t = postings();
    for (int i = 0; i < 200; ++i)
        t.appendRow({QStringLiteral("18-10-%1").arg(i, 3, 10, QChar(u'0')), QStringLiteral("X"), qint64(0),
                     QStringLiteral("2026-01-01"), qint64(0)});
    r->SetDataSource(t);

    ReportPages none = r->format();
    QVERIFY(none.pageCount() > 1);
    for (const ReportPage& p : none.pages)
        QCOMPARE(imagesOn(p), 0);

    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::darkBlue);
    QVERIFY(img.save(logo, "JPG"));
    ReportPages with = r->format();
    for (const ReportPage& p : with.pages)
        QCOMPARE(imagesOn(p), 1);
    QCOMPARE(with.images.size(), 1);   // one picture, painted on every page

    // A file that is no picture: printed without it. (The engine has no way
    // to show a message; the viewer's side of this is in the chart of
    // accounts' listings.)
    QFile bad(logo);
    QVERIFY(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write("not a picture");
    bad.close();
    ReportPages broken = r->format();
    for (const ReportPage& p : broken.pages)
        QCOMPARE(imagesOn(p), 0);
    QFile::remove(logo);
}

void TstReport::pagesLaidOutOnDemandAreTheWholeLayout()
{
    // Laid out a few rows at a time as pages are asked for, and with pages
    // kept in a temporary file, a report gives the pages of its whole
    // layout: the same items in the same places, the counts of pages
    // filled in once known.
    auto rows = [](int n, int accountsPerClass) {
        ReportTable t({QStringLiteral("PartyCode"), QStringLiteral("PartyName"), QStringLiteral("PartyBalance"),
                       QStringLiteral("VDate"), QStringLiteral("VoucherNo")},
                      QStringLiteral("Probe"));
        for (int i = 0; i < n; ++i)
            t.appendRow({QStringLiteral("%1-10-%2").arg(14 + i / accountsPerClass).arg(i, 3, 10, QChar(u'0')),
                         i % 17 == 3 ? QStringLiteral("A NAME LONG ENOUGH TO WRAP OVER TWO LINES OF ITS COLUMN %1").arg(i)
                                     : QStringLiteral("ACCOUNT %1").arg(i),
                         qint64(10000 + i), QStringLiteral("2026-01-01"), qint64(i)});
        return t;
    };
    struct Case {
        const char* what;
        std::function<std::unique_ptr<Report>()> make;
    };
    const QList<Case> cases{
        {"classes with repeated headers and totals", [&] {
             auto r = listing();
             const_cast<ReportGroup&>(r->group(1)).repeatHeader = true;
             r->sections(ReportArea::Detail).first()->object(QStringLiteral("PartyName"))->canGrow();
             r->SetDataSource(rows(400, 90));
             return r;
         }},
        {"footers carried with their last line", [&] {
             auto r = listing();
             r->SetDataSource(rows(190, 63));
             return r;
         }},
        {"classes printed only with their detail", [&] {
             auto r = listing();
             const_cast<ReportGroup&>(r->group(1)).hideWithoutDetail = true;
             r->sections(ReportArea::Detail).first()->suppressIf([](const ReportContext& c) {
                 return c.row.text(QStringLiteral("PartyCode")).startsWith(QStringLiteral("15"));
             });
             r->SetDataSource(rows(300, 60));
             return r;
         }},
        {"lines linked beneath each row", [&] {
             auto r = listing();
             auto sub = std::make_unique<Report>(QStringLiteral("Lines"));
             sub->sortBy(QStringLiteral("VoucherNo"));
             sub->addSection(ReportArea::Detail, 10).field(QStringLiteral("PartyName"), QRectF(0, 0, 200, 10));
             r->addSubreport(std::move(sub));
             r->sections(ReportArea::Detail).first()->setHeight(24);
             r->sections(ReportArea::Detail).first()->subreport(QStringLiteral("Lines"), QRectF(80, 12, 200, 2))
                 .link(QStringLiteral("VoucherNo"), QStringLiteral("VoucherNo"));
             r->SetDataSource(rows(160, 50));
             ReportTable lines = rows(160, 50);
             for (int i = 0; i < 160; i += 3)
                 lines.appendRow({QStringLiteral("99-10-001"), QStringLiteral("ANOTHER LINE %1").arg(i), qint64(1),
                                  QStringLiteral("2026-01-01"), qint64(i)});
             r->OpenSubreport(QStringLiteral("Lines")).SetDataSource(lines);
             return r;
         }},
    };
    auto same = [](const ReportPages& a, const ReportPage& pa, const ReportPages& b, const ReportPage& pb) {
        if (pa.items.size() != pb.items.size())
            return false;
        for (qsizetype i = 0; i < pa.items.size(); ++i) {
            const ReportItem& x = pa.items[i];
            const ReportItem& y = pb.items[i];
            if (x.kind != y.kind || x.text != y.text || x.rect != y.rect || x.overflow != y.overflow
                || x.align != y.align || x.color != y.color || a.fonts.at(x.font) != b.fonts.at(y.font))
                return false;
        }
        return true;
    };
    for (const Case& c : cases) {
        auto whole = c.make();
        const ReportPages expected = whole->format();
        QVERIFY2(expected.pageCount() >= 4, c.what);
        for (int stepRows : {1, 7})
            for (int inMemory : {0, 2, ReportStream::PagesInMemory})
            for (bool stepwise : {false, true}) {
                const QString where = QStringLiteral("%1, %2 rows a step, %3 pages in memory%4")
                                          .arg(QLatin1String(c.what)).arg(stepRows).arg(inMemory)
                                          .arg(stepwise ? QStringLiteral(", a step a call") : QString());
                auto r = c.make();
                ReportStream s(*r, stepRows);
                s.keepInMemory(inMemory);
                s.layOut(1);
                QVERIFY2(!s.done() && s.pageCount() >= 1, qPrintable(where));
                // The first page before the count is known: its foot names the page alone.
                ReportPages first = s.layout();
                first.pages = {s.page(0)};
                QVERIFY2(first.text().contains(QStringLiteral("Page 1\n")), qPrintable(where));
                // A window's slices stop wherever their time runs out: here
                // after every step, each call given a deadline already passed.
                for (int calls = 0; stepwise && !s.done() && calls < 1000000; ++calls)
                    s.layOut(std::numeric_limits<int>::max(), QDeadlineTimer(0));
                s.layOutAll();
                QVERIFY2(s.done() && s.pageCount() == expected.pageCount(), qPrintable(where));
                for (int p = 0; p < s.pageCount(); ++p)
                    QVERIFY2(same(s.layout(), s.page(p), expected, expected.pages[p]),
                             qPrintable(where + QStringLiteral(", page %1").arg(p + 1)));
                QCOMPARE(s.pages().text(), expected.text());
            }
    }
}

namespace {

// The rows of a table given one at a time, as a source read in turn gives them.
class TableRows : public ReportRowSource {
public:
    explicit TableRows(ReportTable t) : t_(std::move(t)) {}
    QString source() const override { return t_.source(); }
    QStringList columns() const override { return t_.columns(); }
    bool next(QVariantList& row) override
    {
        if (next_ >= t_.rowCount())
            return false;
        row.clear();
        for (int c = 0; c < t_.columns().size(); ++c)
            row << t_.value(next_, c);
        ++next_;
        return true;
    }
private:
    ReportTable t_;
    int next_ = 0;
};

// The report `make` gives, read in turn from `rows` (its own rows bound to
// their columns alone), its parts ending where `split` says; `bind` binds
// what else it reads.
TestSupport::StreamInParts tableInParts(std::function<std::unique_ptr<Report>()> make, ReportTable rows,
                                        ReportSplit split = {}, std::function<void(Report&)> bind = {})
{
    return [=](int partRows) {
        std::shared_ptr<Report> r = make();
        r->SetDataSource(ReportTable(rows.columns(), rows.source()));
        if (bind)
            bind(*r);
        auto s = std::make_unique<ReportStream>(*r, std::make_unique<TableRows>(rows), partRows);
        s->splitGroupsAtInnerGroups(split.atInnerGroups);
        s->splitGroupsOnFirstSortField(split.onFirstSortField);
        // The stream goes first, then the report it lays out.
        return std::shared_ptr<ReportStream>(s.release(), [r](ReportStream* p) { delete p; });
    };
}

ReportTable probeRows(int n, qint64 (*balance)(int))
{
    ReportTable t({QStringLiteral("PartyCode"), QStringLiteral("PartyName"), QStringLiteral("PartyBalance"),
                   QStringLiteral("VoucherNo")},
                  QStringLiteral("Probe"));
    for (int i = 0; i < n; ++i)
        t.appendRow({QStringLiteral("%1-10-%2").arg(14 + i / 70).arg(i, 3, 10, QChar(u'0')),
                     QStringLiteral("ACCOUNT %1").arg(i), balance(i), qint64(i)});
    return t;
}

} // namespace

void TstReport::rowsReadInTurnGiveTheWholeLayout()
{
    // A report read in turn, in parts of one row, of a few and of all,
    // prints what it prints read whole: the running sums and the totals go
    // on from part to part (sums, counts, least and greatest, with a
    // condition). With a record selection, which leaves out rows of any
    // part, and without one, a group runs on over parts (its header once,
    // its totals and running sum over every part, its header repeated on
    // each page). The outermost group is worked out from each row.
    auto make = [](bool selection) {
        auto r = listing();
        ReportSection& rf = *r->sections(ReportArea::ReportFooter).first();
        rf.summary(Op::Count, QString(), QRectF(0, 14, 60, 12));
        rf.summary(Op::Minimum, QStringLiteral("PartyBalance"), QRectF(70, 14, 100, 12));
        rf.summary(Op::Maximum, QStringLiteral("PartyBalance"), QRectF(180, 14, 100, 12));
        rf.summary(Op::Sum, QStringLiteral("PartyBalance"), QRectF(290, 14, 100, 12))
            .when([](const ReportRow& row) { return row.number(QStringLiteral("VoucherNo")) % 2 == 0; });
        rf.setHeight(28);
        ReportSection& gf = *r->sections(ReportArea::GroupFooter, 1).first();
        gf.summary(Op::Minimum, QStringLiteral("PartyBalance"), QRectF(70, 14, 100, 12));
        gf.summary(Op::Maximum, QStringLiteral("PartyBalance"), QRectF(180, 14, 100, 12));
        gf.setHeight(28);
        r->sections(ReportArea::Detail).first()->summary(Op::RunningSum, QStringLiteral("PartyBalance"),
                                                         QRectF(450, 0, 100, 12)).scope(1);
        const_cast<ReportGroup&>(r->group(1)).repeatHeader = true;
        if (selection)
            r->setRecordSelection(ReportFilter::less(QStringLiteral("VoucherNo"), qint64(100))
                                  || ReportFilter::greater(QStringLiteral("VoucherNo"), qint64(139)));
        return r;
    };
    auto balance = [](int i) -> qint64 { return (i % 3 == 0 ? -1 : 1) * qint64(10000 + 37 * i); };
    for (bool selection : {true, false}) {
        auto whole = make(selection);
        whole->SetDataSource(probeRows(300, balance));
        const ReportPages expected = whole->format();
        QVERIFY(expected.pageCount() >= 4);
        QVERIFY(expected.text().contains(QStringLiteral("CLASS 17")));
        const QString failure = TestSupport::comparedInParts(
            expected.text(), tableInParts([&] { return make(selection); }, probeRows(300, balance), {.onFirstSortField = true}),
            TestSupport::PartRows,
            [](ReportStream& s) { return s.done() ? QStringLiteral("the first page waited for the last") : QString(); });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // Split groups rest on the source's order of the first sort field
    // within a group: rows against it stop the stream.
    ReportTable backwards = probeRows(0, balance);
    const ReportTable rows = probeRows(20, balance);
    for (int i = rows.rowCount() - 1; i >= 0; --i) {
        QVariantList row;
        for (int c = 0; c < rows.columns().size(); ++c)
            row << rows.value(i, c);
        backwards.appendRow(row);
    }
    auto split = make(false);
    split->SetDataSource(ReportTable(backwards.columns(), QStringLiteral("Probe")));
    ReportStream against(*split, std::make_unique<TableRows>(backwards), 3);
    against.splitGroupsOnFirstSortField(true);
    QVERIFY_THROWS_EXCEPTION(ReportError, against.layOutAll());

    // A total beyond what the figures hold, reached only in a later part,
    // is refused as it is read whole.
    auto huge = [](int) -> qint64 { return std::numeric_limits<qint64>::max() / 3; };
    auto r = make(true);
    r->SetDataSource(probeRows(4, huge));
    QVERIFY_THROWS_EXCEPTION(ReportError, r->format());
    auto streamed = make(true);
    streamed->SetDataSource(ReportTable(probeRows(0, huge).columns(), QStringLiteral("Probe")));
    ReportStream s(*streamed, std::make_unique<TableRows>(probeRows(4, huge)), 1);
    QVERIFY_THROWS_EXCEPTION(ReportError, s.layOutAll());
}

void TstReport::innerGroupIsHeadedUnderItsOuterOnEveryPage()
{
    // Vouchers of forty lines in two classes, both groups headed again on
    // each page they run onto: a page that opens inside a voucher opens with
    // its class's header and then the voucher's, and no page heads a group
    // twice. Read in turn, in parts of one row, of a few or of all, cut at
    // the vouchers or inside them, the pages are those read whole.
    auto make = [] {
        auto r = listing();
        const_cast<ReportGroup&>(r->group(1)).repeatHeader = true;
        r->addGroup(QStringLiteral("VoucherNo")).repeatHeader = true;
        r->addSection(ReportArea::GroupHeader, 12, QString(), 2)
            .formula(QStringLiteral("Voucher"), [](const ReportRow& row) {
                return QStringLiteral("VOUCHER ") + row.text(QStringLiteral("VoucherNo"));
            }, QRectF(20, 0, 200, 12));
        return r;
    };
    ReportTable rows({QStringLiteral("PartyCode"), QStringLiteral("PartyName"), QStringLiteral("PartyBalance"),
                      QStringLiteral("VoucherNo")},
                     QStringLiteral("Probe"));
    for (int cls : {14, 17})
        for (int v = 1; v <= 3; ++v)
            for (int line = 1; line <= 40; ++line)
                rows.appendRow({QStringLiteral("%1-10-%2").arg(cls).arg(v * 100 + line),
                                QStringLiteral("LINE %1 OF %2").arg(line).arg(cls * 10 + v), qint64(10000),
                                qint64(cls * 10 + v)});
    auto whole = make();
    whole->SetDataSource(rows);
    const ReportPages expected = whole->format();
    QVERIFY(expected.pageCount() >= 4);

    // Each line under the class and voucher headed last on its page; a
    // voucher begun on an earlier page is headed at the top of the next.
    const QRegularExpression detail(QStringLiteral("^\\d\\d-10-\\d+\\s+LINE \\d+ OF ((\\d\\d)\\d)\\b"));
    const QStringList pages = expected.text().split(u'\f');
    QSet<QString> begun;
    int continued = 0;
    for (int p = 0; p < pages.size(); ++p) {
        const QStringList lines = pages[p].split(u'\n', Qt::SkipEmptyParts);
        const QString where = QStringLiteral("page %1:\n").arg(p + 1) + pages[p];
        QString cls, voucher;
        QStringList heads;
        bool first = true;
        for (const QString& line : lines) {
            const QString l = line.trimmed();
            if (l.startsWith(QStringLiteral("CLASS ")) || l.startsWith(QStringLiteral("VOUCHER "))) {
                QVERIFY2(!heads.contains(l), qPrintable(where));
                heads << l;
                (l.startsWith(u'C') ? cls : voucher) = l.section(u' ', 1);
                continue;
            }
            const QRegularExpressionMatch m = detail.match(l);
            if (!m.hasMatch())
                continue;
            QVERIFY2(cls == m.captured(2) && voucher == m.captured(1), qPrintable(where));
            if (first && begun.contains(voucher)) {
                // Under the page header's line, the two headers and then the line.
                QVERIFY2(lines.indexOf(line) == 3
                             && heads == QStringList({QStringLiteral("CLASS ") + cls, QStringLiteral("VOUCHER ") + voucher}),
                         qPrintable(where));
                ++continued;
            }
            first = false;
            begun.insert(voucher);
        }
    }
    QVERIFY2(continued >= 3, qPrintable(expected.text()));

    for (bool insideVouchers : {false, true}) {
        const QString failure = TestSupport::comparedInParts(
            expected.text(),
            tableInParts(make, rows, {.atInnerGroups = !insideVouchers, .onFirstSortField = insideVouchers}));
        QVERIFY2(failure.isEmpty(), qPrintable(failure + (insideVouchers ? ", inside vouchers" : "")));
    }
}

void TstReport::reportThatCannotBeReadInTurnIsRefused()
{
    // A figure of the whole report printed before its end, or a sub-report
    // whose rows are read whole, would want every row before the first
    // page: such a report is read whole, and refused in turn.
    auto total = listing();
    total->sections(ReportArea::GroupHeader, 1).first()->summary(Op::Sum, QStringLiteral("PartyBalance"),
                                                                  QRectF(230, 0, 100, 12)).scope(0);
    QVERIFY_THROWS_EXCEPTION(ReportError, ReportStream::check(*total));

    auto lines = listing();
    lines->addSubreport(std::make_unique<Report>(QStringLiteral("Lines")));
    lines->sections(ReportArea::Detail).first()->subreport(QStringLiteral("Lines"), QRectF(80, 12, 200, 2))
        .link(QStringLiteral("VoucherNo"), QStringLiteral("VoucherNo"));
    QVERIFY_THROWS_EXCEPTION(ReportError, ReportStream::check(*lines));
    ReportStream::check(*lines, {QStringLiteral("Lines")});
    ReportStream::check(*listing());
}

namespace {

// A formula, a condition or a group key sees its own row's fields alone: a
// serial number drawn from the row's place in its table, or a figure from
// the rows beside it, would read differently in each part of a report read
// in turn.
template <class Row>
constexpr bool tellsItsPlace = requires(const Row& r) { r.index(); } || requires(const Row& r) { r.table(); };
static_assert(!tellsItsPlace<ReportRow>);

// Sixty rows in three classes of twenty accounts, in vouchers of four lines
// numbered through: in the order of class, code and voucher alike.
ReportTable classRows()
{
    ReportTable t({QStringLiteral("PartyCode"), QStringLiteral("PartyName"), QStringLiteral("PartyBalance"),
                   QStringLiteral("VoucherNo"), QStringLiteral("SrNo")},
                  QStringLiteral("Probe"));
    for (int i = 0; i < 60; ++i)
        t.appendRow({QStringLiteral("%1-10-%2").arg(14 + 3 * (i / 20)).arg(i, 3, 10, QChar(u'0')),
                     QStringLiteral("ACCOUNT %1").arg(i), qint64((i % 3 == 0 ? -1 : 1) * (10000 + 37 * i)),
                     qint64(i / 4 + 1), qint64(i)});
    return t;
}

ReportTable reversed(const ReportTable& rows)
{
    ReportTable t(rows.columns(), rows.source());
    for (int r = rows.rowCount() - 1; r >= 0; --r) {
        QVariantList row;
        for (int c = 0; c < rows.columns().size(); ++c)
            row << rows.value(r, c);
        t.appendRow(row);
    }
    return t;
}

// The lines of each voucher: two apiece.
ReportTable voucherLines()
{
    ReportTable t({QStringLiteral("VoucherNo"), QStringLiteral("LineText")}, QStringLiteral("Lines"));
    for (int v = 1; v <= 15; ++v)
        for (int line = 1; line <= 2; ++line)
            t.appendRow({qint64(v), QStringLiteral("LINE %1 OF VOUCHER %2").arg(line).arg(v)});
    return t;
}

// The lines of the vouchers asked for, as a launch reads them in turn.
class LinesOfVouchers : public ReportLinkedRows {
protected:
    ReportTable readRows(const QList<QVariantList>& keys) override
    {
        const ReportTable all = voucherLines();
        ReportTable out(all.columns(), all.source());
        for (int r = 0; r < all.rowCount(); ++r)
            for (const QVariantList& key : keys)
                if (ReportValue::compare(all.value(r, 0), key.value(0)) == 0)
                    out.appendRow({all.value(r, 0), all.value(r, 1)});
        return out;
    }
};

ReportSection& detailOf(Report& r)
{
    return *r.sections(ReportArea::Detail).first();
}

ReportSection& classHeader(Report& r)
{
    return *r.sections(ReportArea::GroupHeader, 1).first();
}

ReportSection& classFooter(Report& r)
{
    return *r.sections(ReportArea::GroupFooter, 1).first();
}

// A voucher group inside the class, headed and totalled.
void byVoucher(Report& r)
{
    r.addGroup(QStringLiteral("VoucherNo"));
    r.addSection(ReportArea::GroupHeader, 12, QString(), 2)
        .formula(QStringLiteral("Voucher"), [](const ReportRow& row) {
            return QStringLiteral("VOUCHER ") + row.text(QStringLiteral("VoucherNo"));
        }, QRectF(20, 0, 200, 12));
    r.addSection(ReportArea::GroupFooter, 12, QString(), 2)
        .summary(Op::Sum, QStringLiteral("PartyBalance"), QRectF(230, 0, 100, 12));
}

// The voucher's lines beneath each row.
void withLines(Report& r)
{
    auto sub = std::make_unique<Report>(QStringLiteral("Lines"));
    sub->addSection(ReportArea::Detail, 10).field(QStringLiteral("LineText"), QRectF(0, 0, 200, 10));
    r.addSubreport(std::move(sub));
    detailOf(r).setHeight(24);
    detailOf(r).subreport(QStringLiteral("Lines"), QRectF(80, 12, 200, 2))
        .link(QStringLiteral("VoucherNo"), QStringLiteral("VoucherNo"));
}

// Classes printed only with their detail: the lines of class 20 and the
// first five of class 17 print none.
void hidingLines(Report& r)
{
    const_cast<ReportGroup&>(r.group(1)).hideWithoutDetail = true;
    detailOf(r).suppressIf([](const ReportContext& c) {
        const qint64 sr = c.row.number(QStringLiteral("SrNo"));
        return (sr >= 20 && sr < 25) || sr >= 40;
    });
}

// Rows without groups, by serial number, with their running sum and totals.
std::unique_ptr<Report> flatListing()
{
    auto r = std::make_unique<Report>(QStringLiteral("crProbe"));
    r->sortBy(QStringLiteral("SrNo"));
    ReportSection& d = r->addSection(ReportArea::Detail, 24);
    d.field(QStringLiteral("PartyCode"), QRectF(0, 0, 60, 12));
    d.field(QStringLiteral("PartyBalance"), QRectF(230, 0, 100, 12)).asMoney().drCr();
    d.summary(Op::RunningSum, QStringLiteral("PartyBalance"), QRectF(340, 0, 100, 12));
    r->addSection(ReportArea::ReportFooter, 14).summary(Op::Sum, QStringLiteral("PartyBalance"),
                                                         QRectF(230, 0, 100, 12));
    r->addSection(ReportArea::PageFooter, 14).special(ReportObject::Special::PageNofM, QRectF(300, 0, 200, 12)).right();
    return r;
}

// A definition tried read in turn: how it is made, where its parts may end
// inside the outermost group, and the refusal it meets (none: it prints
// what it prints read whole).
struct InTurn {
    const char* what;
    std::function<std::unique_ptr<Report>()> make;
    ReportSplit split;
    QString refusal;
    // The source's rows, in the order it gives them.
    ReportTable rows = classRows();
    // The lines beneath the detail: none, read with the rows, or in turn.
    enum class Lines { None, ReadWhole, ReadInTurn } lines = Lines::None;
};

// The listing, its lines spaced to run over a few pages, changed by `shape`.
std::function<std::unique_ptr<Report>()> listingWith(std::function<void(Report&)> shape)
{
    return [shape] {
        auto r = listing();
        detailOf(*r).setHeight(24);
        shape(*r);
        return r;
    };
}

} // namespace

void TstReport::definitionsReadInTurnAreRefusedOrPrintAsReadWhole()
{
    // Small definitions over sixty rows, each read whole and in parts of
    // one row, of seven and of all: either the stream refuses it, in the
    // words below, for every size of part, or it prints what it prints read
    // whole. Parts end with whole classes unless a case lets them end inside
    // one.
    const ReportSplit wholeClasses;
    const ReportSplit insideClasses{.onFirstSortField = true};
    const ReportSplit atVouchers{.atInnerGroups = true};
    const QString cannot = QStringLiteral("The report crProbe cannot be laid out as its rows are read: ");
    const QString beforeItsEnd =
        cannot + QStringLiteral("a summary adds up a group before its end, and a part may end inside the group.");
    const QString outOfOrder = QStringLiteral("The rows of Probe are not in the order of the report crProbe.");
    auto summaryIn = [](ReportSection& (*section)(Report&), Op op, int scope) {
        return listingWith([=](Report& r) {
            section(r).summary(op, op == Op::Count ? QString() : QStringLiteral("PartyBalance"),
                               QRectF(450, 0, 80, 12)).scope(scope);
        });
    };
    const QList<InTurn> cases{
        {"class totals, counts, least and greatest in the class footer, parts inside classes", listingWith([](Report& r) {
             classFooter(r).summary(Op::Minimum, QStringLiteral("PartyBalance"), QRectF(340, 0, 80, 12));
             classFooter(r).summary(Op::Maximum, QStringLiteral("PartyBalance"), QRectF(430, 0, 80, 12));
         }), insideClasses, {}},
        {"a class total in the detail, parts of whole classes", summaryIn(detailOf, Op::Sum, 1), wholeClasses, {}},
        {"a class total in the detail, parts inside classes", summaryIn(detailOf, Op::Sum, 1), insideClasses,
         beforeItsEnd},
        {"a class count in the detail, parts inside classes", summaryIn(detailOf, Op::Count, 1), insideClasses,
         beforeItsEnd},
        {"a class's greatest balance in the detail, parts inside classes", summaryIn(detailOf, Op::Maximum, 1),
         insideClasses, beforeItsEnd},
        {"running sums of the class and of the report in the detail, parts inside classes",
         summaryIn(detailOf, Op::RunningSum, 1), insideClasses, {}},
        {"a class total in the class header, parts of whole classes", summaryIn(classHeader, Op::Sum, 1),
         wholeClasses, {}},
        {"a class total in the class header, parts inside classes", summaryIn(classHeader, Op::Sum, 1),
         insideClasses, beforeItsEnd},
        {"a class total in each voucher's footer, parts ending at vouchers", listingWith([](Report& r) {
             byVoucher(r);
             r.sections(ReportArea::GroupFooter, 2).first()->summary(Op::Sum, QStringLiteral("PartyBalance"),
                                                                      QRectF(340, 0, 80, 12)).scope(1);
         }), atVouchers, beforeItsEnd},
        {"voucher totals in the voucher's header and footer, parts ending at vouchers", listingWith([](Report& r) {
             byVoucher(r);
             r.sections(ReportArea::GroupHeader, 2).first()->summary(Op::Sum, QStringLiteral("PartyBalance"),
                                                                      QRectF(230, 0, 100, 12));
         }), atVouchers, {}},
        {"vouchers by odd and even number, the source by voucher, parts inside classes", listingWith([](Report& r) {
             r.addGroup([](const ReportRow& row) -> QVariant { return row.number(QStringLiteral("VoucherNo")) % 2; });
         }), insideClasses, outOfOrder},
        {"classes printed only with their detail, parts of whole classes", listingWith(hidingLines), wholeClasses, {}},
        {"classes printed only with their detail, parts inside classes", listingWith(hidingLines), insideClasses,
         cannot + QStringLiteral("a group prints only with its detail, and a part may end inside it.")},
        {"a report total in the class header", summaryIn(classHeader, Op::Sum, 0), wholeClasses,
         cannot + QStringLiteral("a summary adds up the whole report before its end.")},
        {"a class total in the report footer", listingWith([](Report& r) {
             r.sections(ReportArea::ReportFooter).first()->summary(Op::Sum, QStringLiteral("PartyBalance"),
                                                                   QRectF(340, 0, 100, 12)).scope(1);
         }), wholeClasses, cannot + QStringLiteral("a summary adds up a group outside it.")},
        {"the sum carried forward in the page footer, parts inside classes", listingWith([](Report& r) {
             r.sections(ReportArea::PageFooter).first()->summary(Op::RunningSum, QStringLiteral("PartyBalance"),
                                                                 QRectF(0, 0, 100, 12));
         }), insideClasses, {}},
        {"a record selection, parts inside classes", listingWith([](Report& r) {
             r.setRecordSelection(ReportFilter::less(QStringLiteral("SrNo"), qint64(25))
                                  || ReportFilter::greater(QStringLiteral("SrNo"), qint64(34)));
         }), insideClasses, {}},
        {"lines beneath the detail read with the rows", listingWith(withLines), wholeClasses,
         cannot + QStringLiteral("it holds a sub-report read whole."), classRows(), InTurn::Lines::ReadWhole},
        {"lines beneath the detail read in turn, parts inside classes", listingWith(withLines), insideClasses, {},
         classRows(), InTurn::Lines::ReadInTurn},
        {"no groups, the source in the report's order", flatListing, wholeClasses, {}},
        {"no groups, the source against the report's order", flatListing, wholeClasses, outOfOrder,
         reversed(classRows())},
    };
    for (const InTurn& c : cases) {
        auto whole = c.make();
        whole->SetDataSource(c.rows);
        if (c.lines != InTurn::Lines::None)
            whole->OpenSubreport(QStringLiteral("Lines")).SetDataSource(voucherLines());
        const QString expected = whole->format().text();
        QVERIFY2(expected.contains(QStringLiteral("Page 2 of")), c.what);
        const TestSupport::StreamInParts stream = tableInParts(c.make, c.rows, c.split, [&c](Report& r) {
            if (c.lines == InTurn::Lines::ReadWhole)
                r.OpenSubreport(QStringLiteral("Lines")).SetDataSource(voucherLines());
            if (c.lines == InTurn::Lines::ReadInTurn) {
                Report& lines = r.OpenSubreport(QStringLiteral("Lines"));
                lines.SetDataSource(ReportTable(voucherLines().columns(), QStringLiteral("Lines")));
                lines.setLinkedRows(std::make_shared<LinesOfVouchers>());
            }
        });
        if (c.refusal.isEmpty()) {
            const QString failure = TestSupport::comparedInParts(expected, stream);
            QVERIFY2(failure.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(c.what), failure)));
            continue;
        }
        for (int partRows : TestSupport::PartRows) {
            const QString refused = TestSupport::comparedInParts(expected, stream, {partRows});
            QVERIFY2(refused == QStringLiteral("parts of %1 rows: ").arg(partRows) + c.refusal,
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(c.what), refused)));
        }
    }
}

namespace {

using namespace ReportFormatting;

// A section holding one text object of the given width.
ReportObject& textIn(ReportSection& s, double width, double size = 8.5)
{
    return s.label(QStringLiteral("SAMPLE"), QRectF(0, 0, width, 12)).size(size);
}

// The characters of a text's lines, the blanks they were broken at left out.
QString characters(const QStringList& lines)
{
    return lines.join(QString()).remove(u' ');
}

} // namespace

void TstReport::textFitterShrinksBeforeItWraps()
{
    Report r(QStringLiteral("crFit"));
    ReportSection& s = r.addSection(ReportArea::Detail, 12);
    TextFitter fitter;
    const ReportFont plain{8.5, false, false};
    const QString name = QStringLiteral("EMIRATES AIRLINE TICKETS");
    const double full = fitter.advance(name, plain);

    // A text that fits prints as it is; one a little too wide in smaller
    // type, on one line.
    Fitted f = fitter.fit(name, textIn(s, full + 1));
    QCOMPARE(f.lines, QStringList{name});
    QCOMPARE(f.font.size, 8.5);
    f = fitter.fit(name, textIn(s, full * 0.8));
    QCOMPARE(f.lines, QStringList{name});
    QVERIFY(f.font.size < 8.5 && f.font.size >= 8.5 * 0.6);
    QVERIFY(fitter.advance(name, f.font) <= full * 0.8);

    // Too wide even at three fifths of its size: it wraps in that type,
    // every character kept, and reads as no overflow.
    f = fitter.fit(name, textIn(s, full * 0.4));
    QCOMPARE(f.font.size, 5.5);
    QVERIFY(f.lines.size() > 1 && !f.overflow);
    QCOMPARE(characters(f.lines), characters({name}));

    // A figure shrinks further, to 4 points; one too wide even then wraps
    // and is an overflow.
    ReportObject& amount = s.field(QStringLiteral("Amount"), QRectF(0, 0, 10, 12)).asMoney();
    const QString figure = QStringLiteral("1,234,567.89");
    const double figureWidth = fitter.advance(figure, plain);
    ReportObject& wide = s.field(QStringLiteral("Amount"), QRectF(0, 0, figureWidth * 0.5, 12)).asMoney();
    f = fitter.fit(figure, wide);
    QVERIFY2(f.lines.size() == 1 && f.font.size < 5.5 && f.font.size >= 4.0, qPrintable(QString::number(f.font.size)));
    f = fitter.fit(figure, amount);
    QCOMPARE(f.font.size, 4.0);
    QVERIFY(f.lines.size() > 1 && f.overflow);
    QCOMPARE(f.lines.join(QString()), figure);

    // A growing object wraps in its own type; a word wider than its column
    // is cut, never between the halves of a character.
    ReportObject& narration = s.field(QStringLiteral("PartyDesc"), QRectF(0, 0, 40, 12)).canGrow();
    const QString word = QStringLiteral("TICKET\U0001F600\U0001F600\U0001F600\U0001F600PAID");
    f = fitter.fit(word + QStringLiteral(" TO DUBAI"), narration);
    QCOMPARE(f.font.size, 8.5);
    QVERIFY(f.lines.size() >= 3);
    QCOMPARE(characters(f.lines), word + QStringLiteral("TODUBAI"));
    for (const QString& line : std::as_const(f.lines))
        QVERIFY2(!line.front().isLowSurrogate() && !line.back().isHighSurrogate(), qPrintable(line));

    // A page number is fitted once known: in its design type where it fits.
    const QString foot = QStringLiteral("Page 1234 of 5678");
    const double footWidth = fitter.advance(foot, plain);
    f = fitter.fitFigure(foot, plain, footWidth + 1);
    QCOMPARE(f.font.size, 8.5);
    f = fitter.fitFigure(foot, plain, footWidth * 0.6);
    QVERIFY(f.font.size < 8.5 && !f.overflow);
    f = fitter.fitFigure(foot, plain, 5);
    QVERIFY(f.font.size == 4.0 && f.overflow);
}

void TstReport::valuesAreWrittenInTheirFormat()
{
    Report r(QStringLiteral("crValues"));
    ReportSection& s = r.addSection(ReportArea::Detail, 12);
    const QRectF at(0, 0, 100, 12);
    ReportObject& money = s.field(QStringLiteral("A"), at).asMoney();
    ReportObject& side = s.field(QStringLiteral("A"), at).asMoney().drCr().blankWhenZero();
    ReportObject& whole = s.field(QStringLiteral("A"), at).asMoney(0).grouping(false);
    ReportObject& date = s.field(QStringLiteral("A"), at).asDate();
    ReportObject& number = s.field(QStringLiteral("A"), at).asNumber().blankWhenZero();
    ReportObject& text = s.field(QStringLiteral("A"), at);
    const QVariant amount = qint64(-12345675);   // -1,234.5675
    QCOMPARE(valueText(money, amount), QStringLiteral("-1,234.57"));
    QCOMPARE(valueText(side, amount), QStringLiteral("1,234.57 Cr"));
    QCOMPARE(valueText(side, qint64(5000)), QStringLiteral("0.50 Dr"));
    QCOMPARE(valueText(side, qint64(49)), QString());            // 0.0049 is 0.00 on paper
    QCOMPARE(valueText(money, QVariant()), QStringLiteral("0.00"));
    QCOMPARE(valueText(whole, qint64(12345000000)), QStringLiteral("1234500"));
    QCOMPARE(valueText(date, QStringLiteral("2026-03-07")), QStringLiteral("07/03/2026"));
    QCOMPARE(valueText(date, QDate(2026, 12, 31)), QStringLiteral("31/12/2026"));
    QCOMPARE(valueText(date, QVariant()), QString());
    QCOMPARE(valueText(number, qint64(0)), QString());
    QCOMPARE(valueText(number, qint64(42)), QStringLiteral("42"));
    QCOMPARE(valueText(text, QStringLiteral("O'BRIEN")), QStringLiteral("O'BRIEN"));
    QCOMPARE(moneyText(side, Money::fromRaw(0)), QString());
}

namespace {

// A band of a section for the row `pos` of a set, with the set's ranges by level.
Band bandOf(const ReportSection& s, const RowSetPtr& set, int pos, std::vector<Range> ranges)
{
    Band b;
    b.section = &s;
    b.set = set;
    b.pos = pos;
    b.ranges = std::move(ranges);
    return b;
}

std::shared_ptr<RowSet> setOf(const Report& r, std::shared_ptr<const ReportTable> t)
{
    auto set = std::make_shared<RowSet>();
    set->report = &r;
    set->owned = std::move(t);
    set->table = set->owned.get();
    for (int i = 0; i < set->table->rowCount(); ++i)
        set->rows.push_back(i);
    return set;
}

std::shared_ptr<ReportTable> classAmounts(const QList<std::pair<const char*, qint64>>& rows)
{
    auto t = std::make_shared<ReportTable>(QStringList{QStringLiteral("Class"), QStringLiteral("Amount")},
                                           QStringLiteral("Probe"));
    for (const auto& [cls, amount] : rows)
        t->appendRow({QString::fromLatin1(cls), amount});
    return t;
}

} // namespace

void TstReport::figuresAreCarriedFromPartToPart()
{
    // Class A runs over two parts: its footer in the second adds up both,
    // its greatest value and count too; class B, begun in the second part,
    // adds up its own rows; the report's end adds up every part.
    Report r(QStringLiteral("crFigures"));
    r.addGroup(QStringLiteral("Class"));
    ReportSection& gf = r.addSection(ReportArea::GroupFooter, 12, QString(), 1);
    const ReportObject& sum = gf.summary(Op::Sum, QStringLiteral("Amount"), QRectF(0, 0, 60, 12));
    const ReportObject& greatest = gf.summary(Op::Maximum, QStringLiteral("Amount"), QRectF(60, 0, 60, 12));
    const ReportObject& count = gf.summary(Op::Count, QString(), QRectF(120, 0, 60, 12));
    ReportSection& rf = r.addSection(ReportArea::ReportFooter, 12);
    const ReportObject& total = rf.summary(Op::Sum, QStringLiteral("Amount"), QRectF(0, 0, 60, 12));
    const Figures figures(r);

    RowSet before;   // the empty set before the first part
    auto first = setOf(r, classAmounts({{"A", 10}, {"A", 20}, {"A", 5}}));
    first->continues = 1;
    first->carried = figures.carriedInto(&before, 0);
    auto second = setOf(r, classAmounts({{"A", 7}, {"B", 100}, {"B", -3}}));
    second->continued = 1;
    second->carried = figures.carriedInto(first.get(), 1);

    const Band footerA = bandOf(gf, second, 0, {{0, 3}, {0, 1}});
    QCOMPARE(figures.value(sum, footerA), qint64(42));
    QCOMPARE(figures.value(greatest, footerA), qint64(20));
    QCOMPARE(figures.value(count, footerA), qint64(4));
    const Band footerB = bandOf(gf, second, 2, {{0, 3}, {1, 3}});
    QCOMPARE(figures.value(sum, footerB), qint64(97));
    QCOMPARE(figures.value(greatest, footerB), qint64(100));
    QCOMPARE(figures.value(count, footerB), qint64(2));
    QCOMPARE(figures.value(total, bandOf(rf, second, 2, {{0, 3}, {0, 0}})), qint64(139));

    // A sum past 64 bits is exact in 128, and refused as a figure.
    const qint64 big = std::numeric_limits<qint64>::max() / 2;
    auto huge = setOf(r, classAmounts({{"A", big}, {"A", big}, {"A", big}}));
    QVERIFY(figures.sum(total, *huge, {0, 3}) == Wide(big) * 3);
    QVERIFY(figures.sum(total, *huge, {1, 3}) == Wide(big) * 2);
    QVERIFY_THROWS_EXCEPTION(ReportError, figures.value(total, bandOf(rf, huge, 2, {{0, 3}, {0, 0}})));
}

void TstReport::rowWalkEmitsGroupsWhereTheyBeginAndEnd()
{
    Report r(QStringLiteral("crWalk"));
    r.addGroup(QStringLiteral("Class"));
    ReportSection& gh = r.addSection(ReportArea::GroupHeader, 12, QString(), 1);
    ReportSection& d = r.addSection(ReportArea::Detail, 12);
    ReportSection& gf = r.addSection(ReportArea::GroupFooter, 12, QString(), 1);
    TextFitter fitter;
    const Figures figures(r);
    ObjectText texts(r, figures, fitter);
    BandQueue bands;
    SubreportRows subreports;
    RowWalker walker(r, bands, texts, subreports);
    auto emitted = [&](size_t from) {
        QStringList out;
        for (size_t k = from; k < bands.end(); ++k) {
            const Band& b = bands.at(k);
            const QString what = b.section == &gh ? QStringLiteral("head")
                               : b.section == &d  ? QStringLiteral("row")
                               : b.section == &gf ? QStringLiteral("foot")
                                                  : QStringLiteral("?");
            out << QStringLiteral("%1 %2 [%3,%4)").arg(what).arg(b.pos).arg(b.ranges[1].begin).arg(b.ranges[1].end);
        }
        return out;
    };

    // Stopped after any row and gone on with, a walk emits each group's
    // header where it begins and its footer where it ends, with its rows.
    auto set = setOf(r, classAmounts({{"A", 1}, {"A", 2}, {"B", 3}}));
    walker.setMainSet(set);
    RowWalk w = walker.start(r, set, 0, std::nullopt, -1);
    QVERIFY(!walker.walk(w, 1));
    QCOMPARE(emitted(0), QStringList({"head 0 [0,2)", "row 0 [0,2)"}));
    const size_t after = bands.end();
    QVERIFY(walker.walk(w, 5));
    QCOMPARE(emitted(after), QStringList({"row 1 [0,2)", "foot 1 [0,2)", "head 2 [2,3)", "row 2 [2,3)",
                                          "foot 2 [2,3)"}));

    // A part that goes on with a group of the part before heads it no
    // more, and one whose group goes on in the next ends it not yet.
    auto part = setOf(r, classAmounts({{"B", 4}, {"C", 5}, {"C", 6}}));
    part->continued = 1;
    part->continues = 1;
    const size_t partFrom = bands.end();
    RowWalk p = walker.start(r, part, 0, std::nullopt, -1);
    QVERIFY(walker.walk(p, 10));
    QCOMPARE(emitted(partFrom), QStringList({"row 0 [0,1)", "foot 0 [0,1)", "head 1 [1,3)", "row 1 [1,3)",
                                             "row 2 [1,3)"}));
}

namespace {

// Vouchers' lines read in turn, counting the readings and their keys.
class CountedLines : public ReportLinkedRows {
public:
    int readings = 0;
    int keys = 0;
    bool finished = false;
    void finish() override { finished = true; }
protected:
    ReportTable readRows(const QList<QVariantList>& asked) override
    {
        ++readings;
        keys += int(asked.size());
        ReportTable t({QStringLiteral("VoucherType"), QStringLiteral("Line")}, QStringLiteral("Lines"));
        for (const QVariantList& k : asked)
            t.appendRow({k.value(0).toString().toUpper(), QStringLiteral("LINE OF ") + k.value(0).toString()});
        return t;
    }
};

} // namespace

void TstReport::subreportRowsFollowTheirHostRows()
{
    Report host(QStringLiteral("crHost"));
    ReportSection& d = host.addSection(ReportArea::Detail, 12);
    auto lines = std::make_unique<Report>(QStringLiteral("Lines"));
    lines->addSection(ReportArea::Detail, 10).field(QStringLiteral("Line"), QRectF(0, 0, 100, 10));
    Report& sub = host.addSubreport(std::move(lines));
    const ReportObject& obj = d.subreport(QStringLiteral("Lines"), QRectF(0, 12, 100, 2))
                                  .link(QStringLiteral("VoucherType"), QStringLiteral("VoucherType"));
    auto hostRows = std::make_shared<ReportTable>(QStringList{QStringLiteral("VoucherType")}, QStringLiteral("Host"));
    for (int i = 0; i < 100; ++i)
        hostRows->appendRow({i == 7 ? QVariant() : QVariant(QStringLiteral("cp%1").arg(i % 50))});
    const RowSetPtr set = setOf(host, hostRows);
    SubreportRows rows;

    // Bound whole: a host row's lines are found by their key, without
    // regard to case.
    ReportTable bound({QStringLiteral("VoucherType"), QStringLiteral("Line")}, QStringLiteral("Lines"));
    bound.appendRow({QStringLiteral("CP3"), QStringLiteral("FIRST OF CP3")});
    bound.appendRow({QStringLiteral("JV1"), QStringLiteral("OF ANOTHER")});
    bound.appendRow({QStringLiteral("cp3"), QStringLiteral("SECOND OF CP3")});
    sub.SetDataSource(bound);
    const std::vector<Range> ranges{{0, 100}};
    RowSetPtr of3 = rows.of(sub, obj, set, 3, ranges, d);
    QCOMPARE(of3->rows, std::vector<int>({0, 2}));
    QVERIFY(rows.of(sub, obj, set, 4, ranges, d)->rows.empty());

    // Read in turn: forty host rows at a time, each key asked once, a null
    // one never; the reader is told when the layout is done.
    auto counted = std::make_shared<CountedLines>();
    sub.SetDataSource(ReportTable(bound.columns(), bound.source()));
    sub.setLinkedRows(counted);
    SubreportRows inTurn;
    for (int pos = 0; pos < 100; ++pos) {
        const RowSetPtr of = inTurn.of(sub, obj, set, pos, ranges, d);
        QCOMPARE(int(of->rows.size()), pos == 7 ? 0 : 1);
        if (pos != 7)
            QCOMPARE(of->table->value(of->rows.front(), 1).toString(), QStringLiteral("LINE OF cp%1").arg(pos % 50));
    }
    QCOMPARE(counted->readings, 3);
    QCOMPARE(counted->keys, 39 + 40 + 20);   // rows 0-39 but the null, 40-79, 80-99
    QVERIFY(!counted->finished);
    inTurn.finish(host);
    QVERIFY(counted->finished);
}

void TstReport::pagerPlacesBandsAsTheyCome()
{
    // A header kept with the band after it waits for that band; bands
    // placed as they come fill a page, and the pager then lets go of the
    // bands on it. A page holds 782 points of body.
    Report r(QStringLiteral("crPager"));
    r.addGroup(QStringLiteral("Class"));
    ReportSection& head = r.addSection(ReportArea::GroupHeader, 20, QString(), 1);
    head.label(QStringLiteral("HEADING"), QRectF(0, 0, 100, 12));
    ReportSection& d = r.addSection(ReportArea::Detail, 300);
    d.label(QStringLiteral("LINE"), QRectF(0, 0, 100, 12));
    TextFitter fitter;
    const Figures figures(r);
    ObjectText texts(r, figures, fitter);
    BandQueue bands;
    PageStore store(r, fitter);
    Pager pager(r, bands, texts, fitter, store);
    auto band = [&](const ReportSection& s, bool keepWithNext) {
        Band b;
        b.section = &s;
        b.height = s.height();
        b.keepWithNext = keepWithNext;
        bands.push(b);
    };

    band(head, true);
    QVERIFY(!pager.place(false));
    QCOMPARE(pager.firstWanted(), size_t(0));
    band(d, false);
    QVERIFY(pager.place(false));
    band(d, false);
    QVERIFY(pager.place(false));
    QCOMPARE(store.count(), 0);
    band(d, false);
    QVERIFY(pager.place(false));
    QCOMPARE(store.count(), 1);
    QCOMPARE(pager.firstWanted(), size_t(3));
    bands.dropBefore(pager.firstWanted());
    pager.finish();
    QCOMPARE(store.count(), 2);
    store.finish();
    QStringList first;
    for (const ReportItem& it : store.page(0).items)
        first << QStringLiteral("%1 at %2").arg(it.text).arg(it.rect.top());
    QCOMPARE(first, QStringList({"HEADING at 30", "LINE at 50", "LINE at 350"}));
    QCOMPARE(store.page(1).items.size(), 1);
    QCOMPARE(store.page(1).items.first().rect.top(), 30.0);
}

void TstReport::pageStoreKeepsPagesInAFile()
{
    // Pages past the first are written to the file and read back whole,
    // their foot naming the page alone until every page is in.
    Report r(QStringLiteral("crStore"));
    TextFitter fitter;
    PageStore store(r, fitter);
    store.spillFrom(1);
    for (int p = 0; p < 3; ++p) {
        ReportPage page;
        ReportItem line;
        line.text = QStringLiteral("LINE %1").arg(p + 1);
        line.rect = QRectF(36, 30, 100, 12);
        line.font = line.baseFont = quint16(store.fontIndex(ReportFont{9, true, false}));
        ReportItem foot = line;
        foot.text = QStringLiteral("Page 0 of 0");
        foot.placeholder = ReportItem::Placeholder::PageNofM;
        foot.rect = QRectF(300, 800, 200, 12);
        page.items = {line, foot};
        store.add(page);
    }
    QCOMPARE(store.count(), 3);
    QCOMPARE(store.layout().pages[0].items.size(), 2);
    QVERIFY(store.layout().pages[1].items.isEmpty() && store.layout().pages[2].items.isEmpty());
    auto texts = [&](int p) {
        QStringList out;
        for (const ReportItem& it : store.page(p).items)
            out << it.text;
        return out;
    };
    QCOMPARE(texts(0), QStringList({"LINE 1", "Page 1"}));
    QCOMPARE(texts(2), QStringList({"LINE 3", "Page 3"}));
    store.finish();
    QCOMPARE(texts(0), QStringList({"LINE 1", "Page 1 of 3"}));
    QCOMPARE(texts(1), QStringList({"LINE 2", "Page 2 of 3"}));
    const ReportPage back = store.page(1);
    QCOMPARE(store.layout().fonts.at(back.items[0].font), (ReportFont{9, true, false}));
    QCOMPARE(back.items[0].rect, QRectF(36, 30, 100, 12));
    const ReportPages& whole = store.wholePages();
    QCOMPARE(whole.pages[2].items.size(), 2);
    QCOMPARE(whole.text().count(QStringLiteral("of 3")), 3);
}

QTEST_MAIN(TstReport)
#include "tst_report.moc"
