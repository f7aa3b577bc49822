// The search of postings on both engines: the narration search with its
// wildcards, apostrophes and backslashes; every family of postings found;
// the amount search on the text the grid shows, held against Money for every
// number of decimals; the order by date, then as posted; and the window
// SEARCH COMMAND, which searches once for each focus or press of SEARCH.

#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/forms/DataGrid.h"
#include "core/forms/Events.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "services/ServiceEntries.h"
#include "support/GuiSupport.h"
#include "support/ServiceSupport.h"
#include "support/TestSupport.h"
#include "vouchers/PostingSearch.h"
#include "vouchers/Postings.h"
#include "vouchers/frmSearch.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace ServiceFixture;

namespace {

// The user and entry date of the rows these tests write.
const Stamp Clerk{QStringLiteral("CLERK"), QDate(2024, 3, 20)};

// Every helper and query in this file runs on the one shared connection, so rows written here are
// the rows the search reads.
DbConnection& db()
{
    return DbConnection::shared();
}

// Writes one posting straight into tblPartyBalance, with the amount given as text that
// Money::parse must accept. A negative amount goes to PartyCR as its size and a positive one to
// PartyDR, while PartyBalance keeps the sign. For example, "-500" gives DR 0, CR 500, balance
// -500.
void row(const QString& type, qint64 no, const QDate& date, const QString& code, const char* amount,
         const QString& desc)
{
    const Money m = *Money::parse(QString::fromLatin1(amount));
    const Money dr = m.isNegative() ? Money() : m;
    const Money cr = m.isNegative() ? -m : Money();
    db().exec(QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VoucherNo, VDate, PartyCode, PartyName, "
                             "PartyDR, PartyCR, PartyBalance, PartyDesc) VALUES (?, ?, ?, ?, 'X', ?, ?, ?, ?)"),
              {type, no, Dates::toDb(date), code, dr.toDb(), cr.toDb(), m.toDb(), desc});
}

// Postings of every family: an opening row, a cash voucher with its cash
// row, a journal voucher, a service entry and a stock issue row.
void fixture()
{
    prepare();
    // The 1500 opening row is dated 1 January, the earliest date here, so it leads the date order
    // in the empty-text case.
    InsertOpeningRow(AcmeCode, Acme, QDate(2024, 1, 1), Money::fromUnits(1500), Side::DR, Clerk);
    const VoucherKey cp{VoucherTypes::CashPaid, 1, QDate(2024, 1, 10)};
    PostingLine paid{AlphaCode, Alpha, Money::fromUnits(500), Side::DR, QStringLiteral("O'BRIEN'S FARE")};
    InsertVoucherLine(cp, paid, Clerk);
    InsertCashRow(cp, Money::fromUnits(500), Clerk);
    // These three rows share one journal voucher number and date, so their order among themselves
    // shows the "as posted" part of the order. Their amounts sum to zero (-500 + 50 + 450), and
    // their narrations hold a percent sign, a backslash and nothing.
    row(QStringLiteral("JV"), 1, QDate(2024, 1, 5), BetaCode, "-500", QStringLiteral("REFUND 50% OFF"));
    row(QStringLiteral("JV"), 1, QDate(2024, 1, 5), ZetaCode, "50", QStringLiteral("PATH C:\\FARES"));
    row(QStringLiteral("JV"), 1, QDate(2024, 1, 5), AcmeCode, "450", QString());
    ServiceEntry e;
    e.date = QDate(2024, 2, 1);
    e.partyCode = AcmeCode;
    e.agentCode = AlphaCode;
    e.incomeCode = IncomeCode;
    e.service = QStringLiteral("HOTEL ROOM");
    e.serviceAmount = Money::fromUnits(5000);
    // An agent amount with three decimals makes the service entry give rows of 5000, -4499.995 and
    // -500.005 (5000 - 4499.995). These are the half-way cases that the two-decimal grid must
    // round to even.
    e.agentAmount = *Money::parse(QStringLiteral("4499.995"));
    SaveServiceEntry(e, Clerk);
    // A 75.5 amount under a party code outside the fixture's named parties; it rounds to 76 when
    // no decimals are shown.
    row(QStringLiteral("SI"), 1, QDate(2024, 2, 2), QStringLiteral("21-11-001"), "75.5", QStringLiteral("TYRES"));
}

// The narrations found, in order.
QStringList found(const PostingSearch::Query& q)
{
    // Each result reads as "narration@amount": column 4 is the narration and column 3 the stored
    // amount in plain form. A row with a blank narration gives "@450". This relies on the query's
    // column order.
    QStringList out;
    for (const QSqlRecord& r : db().rows(q.sql, q.params))
        out << r.value(4).toString() + u'@' + Money::fromDb(r.value(3)).toPlainString();
    return out;
}

} // namespace

class TstPostingSearch : public QObject {
    Q_OBJECT
private slots:
    // Each test function runs once for each database engine row that TestSupport adds.
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void init()
    {
        rt().reset();
        // The user and today's date match the Clerk stamp, so rows saved through the services and
        // rows written by row() carry the same user and date.
        rt().CurrentUserName = QStringLiteral("CLERK");
        rt().TodayDate = QDate(2024, 3, 20);
    }
    void cleanup()
    {
        // Closes any search window left open by window(). The deferred deletions are then run at
        // once, because no event loop runs between test functions to do it.
        if (frmSearch::exists())
            frmSearch::instance()->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void byNarration_data();
    void byNarration();
    void byAmount_data();
    void byAmount();
    void amountTextAgreesWithTheGrid();
    void window();
};

void TstPostingSearch::byNarration_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    const QString opening = QStringLiteral("OPENING BALANCE@1500");
    const QString fare = QStringLiteral("O'BRIEN'S FARE@500");
    const QString cash = QStringLiteral("CASH IN HAND@-500");
    const QString refund = QStringLiteral("REFUND 50% OFF@-500");
    const QString path = QStringLiteral("PATH C:\\FARES@50");
    const QString blank = QStringLiteral("@450");
    // The three service rows come in the order the service entry posts them, and they sum to zero.
    const QStringList hotel{QStringLiteral("HOTEL ROOM@5000"), QStringLiteral("HOTEL ROOM@-4499.995"),
                            QStringLiteral("HOTEL ROOM@-500.005")};
    const QString tyres = QStringLiteral("TYRES@75.5");
    // By date, then as posted: every family, a blank narration too.
    QTest::newRow("empty: every posting") << QString()
                                          << (QStringList{opening, refund, path, blank, fare, cash} + hotel
                                              + QStringList{tyres});
    QTest::newRow("any case") << QStringLiteral("hotel") << hotel;
    // The apostrophe travels as a bound parameter, so it matches itself rather than ending a
    // quoted string.
    QTest::newRow("apostrophe") << QStringLiteral("O'BRIEN'S") << QStringList{fare};
    QTest::newRow("% is any run") << QStringLiteral("CASH%HAND") << QStringList{cash};
    QTest::newRow("_ is one character") << QStringLiteral("OPENING_BALANCE") << QStringList{opening};
    // "50%" finds "50" followed by anything, and only the refund narration holds "50".
    QTest::newRow("% finds the percent sign too") << QStringLiteral("50%") << QStringList{refund};
    // A lone backslash matches the backslash in the path narration; the search gives it no
    // escaping role.
    QTest::newRow("backslash is itself") << QStringLiteral("\\") << QStringList{path};
    QTest::newRow("cash row") << QStringLiteral("CASH IN HAND") << QStringList{cash};
    QTest::newRow("nothing") << QStringLiteral("NOBODY") << QStringList();
}

void TstPostingSearch::byNarration()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    KORVANT_OPEN_SHARED(tmp);
    fixture();
    QCOMPARE(found(PostingSearch::ByNarration(text)), expected);
}

void TstPostingSearch::byAmount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QStringList>("expected");
    // "500" in 1500.00, 500.00, -500.00, 5000.00, -4500.00 (-4499.995) and
    // -500.00 (-500.005, to even); not in 50.00, 450.00 or 75.50.
    QTest::newRow("500") << QStringLiteral("500") << 2
                         << QStringList{QStringLiteral("OPENING BALANCE@1500"), QStringLiteral("REFUND 50% OFF@-500"),
                                        QStringLiteral("O'BRIEN'S FARE@500"), QStringLiteral("CASH IN HAND@-500"),
                                        QStringLiteral("HOTEL ROOM@5000"), QStringLiteral("HOTEL ROOM@-4499.995"),
                                        QStringLiteral("HOTEL ROOM@-500.005")};
    // The sign is part of the shown text, so "-4" matches -4500.00 but not -500.00, which gives
    // "-5".
    QTest::newRow("the sign") << QStringLiteral("-4") << 2 << QStringList{QStringLiteral("HOTEL ROOM@-4499.995")};
    // Rounded half to even as shown: -4499.995 is -4500.00, -500.005 is -500.00.
    QTest::newRow("rounded up, digits only") << QStringLiteral("4500") << 2
                                             << QStringList{QStringLiteral("HOTEL ROOM@-4499.995")};
    QTest::newRow("rounded as shown") << QStringLiteral("4500.00") << 2
                                      << QStringList{QStringLiteral("HOTEL ROOM@-4499.995")};
    // With four decimals, -500.005 shows as -500.0050, and only that row holds the text.
    QTest::newRow("four decimals") << QStringLiteral("500.0050") << 4
                                   << QStringList{QStringLiteral("HOTEL ROOM@-500.005")};
    // With no decimals, 75.5 shows as 76, so the search matches digits that are not stored
    // anywhere.
    QTest::newRow("no decimals") << QStringLiteral("76") << 0 << QStringList{QStringLiteral("TYRES@75.5")};
    QTest::newRow("_ is one digit") << QStringLiteral("7_.5") << 2 << QStringList{QStringLiteral("TYRES@75.5")};
}

void TstPostingSearch::byAmount()
{
    QFETCH(QString, text);
    QFETCH(int, decimals);
    QFETCH(QStringList, expected);
    KORVANT_OPEN_SHARED(tmp);
    fixture();
    QCOMPARE(found(PostingSearch::ByAmount(text, decimals)), expected);
}

void TstPostingSearch::amountTextAgreesWithTheGrid()
{
    KORVANT_OPEN_SHARED(tmp);
    prepare();
    // Raw Money units with zero, both signs, values ending in 5 at several places and the largest
    // magnitudes. Each is checked under every decimal count from 0 to 4.
    const QList<qint64> raws{0, 1, -1, 4, 5, 6, 15, 25, 35, 49, 50, 51, 149, 150, 250, -250, -50, -49, 5000, 15000,
                             25000, -25000, 125, 135, -125, 99999, 100000, 123456789, -123456789,
                             999'999'999'999'999LL, -999'999'999'999'999LL, 12345, 5005, 5015, -5005};
    // Each raw value is split by sign into PartyDR and PartyCR the same way row() splits amounts.
    for (qint64 r : raws)
        db().exec(QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VoucherNo, VDate, PartyCode, PartyName, "
                                 "PartyDR, PartyCR, PartyBalance) VALUES ('JV', 1, ?, ?, 'X', ?, ?, ?)"),
                  {Dates::toDb(Day), AlphaCode, QVariant::fromValue<qlonglong>(r > 0 ? r : 0),
                   QVariant::fromValue<qlonglong>(r < 0 ? -r : 0), QVariant::fromValue<qlonglong>(r)});
    // The search finds exactly the amounts whose shown text holds the text
    // (digits alone take a quicker first test, which must let them all through).
    for (int d = 0; d <= 4; ++d) {
        // The texts are digits alone, the sign, the point, a mix, and "_5", where "_" stands for
        // any one character.
        for (const char* text : {"0", "5", "05", "50", "00", "99", "125", "1", "-", ".", "0.0", "_5", "9999"}) {
            const QString t = QString::fromLatin1(text);
            QSet<qint64> expected;
            for (qint64 r : raws) {
                const Money m = Money::fromRaw(r);
                QString shown = m.toFixedString(d);
                // Only "_5" needs a pattern; it becomes ".5". Every other text holds no wildcard,
                // so a plain substring test gives the expected set.
                const bool hit = t == QLatin1String("_5") ? shown.indexOf(QRegularExpression(QStringLiteral(".5"))) >= 0
                                                           : shown.contains(t);
                if (hit)
                    expected.insert(r);
            }
            QSet<qint64> found;
            const PostingSearch::Query q = PostingSearch::ByAmount(t, d);
            for (const QSqlRecord& rec : db().rows(q.sql, q.params))
                found.insert(rec.value(3).toLongLong());
            QVERIFY2(found == expected, qPrintable(QStringLiteral("%1 decimals, \"%2\"").arg(d).arg(t)));
        }
    }
    for (int d = 0; d <= 4; ++d) {
        for (const QSqlRecord& rec :
             db().rows(QStringLiteral("SELECT PartyBalance, ") + PostingSearch::AmountText(QStringLiteral("PartyBalance"), d)
                       + QStringLiteral(" FROM tblPartyBalance"))) {
            const Money m = Money::fromDb(rec.value(0));
            QCOMPARE(rec.value(1).toString(), m.toFixedString(d));
        }
    }
}

void TstPostingSearch::window()
{
    KORVANT_OPEN_SHARED(tmp);
    fixture();
    OpenSearch();
    frmSearch* w = frmSearch::instance();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(w->lblSearch->text(), QStringLiteral("SEARCH COMMAND"));
    QVERIFY(w->optSearchByName->isChecked());
    QCOMPARE(w->dgSearch->rowCount(), 0);
    // The text box takes at most 35 characters.
    QCOMPARE(Events::of(w->txtSearch)->MaxLength, 35);
    // Each search resets the grid's model once, so this count is the number of searches made.
    QSignalSpy searches(w->dgSearch->view()->model(), &QAbstractItemModel::modelReset);

    // Typed in upper case; an apostrophe can be neither typed nor pasted.
    w->txtSearch->setFocus();
    QTest::keyClicks(w->txtSearch, QStringLiteral("o'br"));
    QApplication::clipboard()->setText(QStringLiteral("IEN'S"));
    QTest::keyClick(w->txtSearch, Qt::Key_V, Qt::ControlModifier);
    // Typed letters turn upper case, and apostrophes are dropped both from keys and from the
    // paste: "o'br" plus "IEN'S" becomes "OBRIENS".
    QCOMPARE(w->txtSearch->text(), QStringLiteral("OBRIENS"));

    // The focus on SEARCH searches.
    w->txtSearch->setText(QStringLiteral("hotel"));
    w->cmdSearch->setFocus(Qt::TabFocusReason);
    // The search on focus may arrive after the focus change returns, so this waits for it.
    QTRY_COMPARE(searches.count(), 1);
    QCOMPARE(w->dgSearch->rowCount(), 3);
    QCOMPARE(w->dgSearch->text(0, 0), AcmeCode);
    QCOMPARE(w->dgSearch->text(0, 2), QStringLiteral("01/02/2024"));
    QCOMPARE(w->dgSearch->text(0, 3), QStringLiteral("5000.00"));
    // The second row shows -4499.995 rounded half to even at two decimals: -4500.00 rather than
    // -4499.99.
    QCOMPARE(w->dgSearch->text(1, 3), QStringLiteral("-4500.00"));
    QCOMPARE(w->dgSearch->text(0, 4), QStringLiteral("HOTEL ROOM"));
    const auto* header = w->dgSearch->view()->horizontalHeader();
    QCOMPARE(w->dgSearch->view()->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("AMOUNT"));
    QCOMPARE(header->sectionResizeMode(0), QHeaderView::Fixed);

    // Enter on SEARCH searches again, once; BY AMOUNT.
    w->optSearchByAmount->setChecked(true);
    w->txtSearch->setText(QStringLiteral("500"));
    // SEARCH already has the focus, so Return adds exactly one search, and "500" by amount finds
    // the same seven rows as in byAmount.
    QTest::keyClick(w->cmdSearch, Qt::Key_Return);
    QCOMPARE(searches.count(), 2);
    QCOMPARE(w->dgSearch->rowCount(), 7);

    // A mouse press gives SEARCH the focus and clicks it: one search.
    w->txtSearch->setFocus();
    QCoreApplication::processEvents();
    w->txtSearch->setText(QString());
    QTest::mouseClick(w->cmdSearch, Qt::LeftButton);
    QCOMPARE(searches.count(), 3);
    // Empty text lists every posting in the table.
    QCOMPARE(w->dgSearch->rowCount(), db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance")).toInt());
}

QTEST_MAIN(TstPostingSearch)
#include "tst_postingsearch.moc"
