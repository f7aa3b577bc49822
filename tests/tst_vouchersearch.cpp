// The voucher window's SEARCH and PRINT on both engines, driven through the
// real controls: the vouchers of a period listed in the search grid (every
// posting family, both ends of the period, by number), the date checks of
// SEARCH, a row picked into the boxes that VIEW loads, and PRINT of the
// voucher saved last (its text holds its lines and totals), refused before
// any save. Values reach SQL bound: a voucher type holding an apostrophe
// is searched, picked, loaded and printed like any other.

#include "core/data/DateRules.h"
#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/forms/DataGrid.h"
#include "core/forms/Events.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/viewer/frmViewReport.h"
#include "support/GuiSupport.h"
#include "support/TestSupport.h"
#include "vouchers/Postings.h"
#include "vouchers/Vouchers.h"
#include "vouchers/frmJournalVoucher.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>

using TestSupport::focusName;
using TestSupport::enterVoucher;
using TestSupport::modifyVoucher;

namespace {

const QDate Closing(2023, 12, 31);
const QDate OpeningDay(2024, 1, 1);
const QDate Day(2024, 3, 15);
// The user and entry date of the rows these tests write.
const Stamp Clerk{QStringLiteral("CLERK"), QDate(2024, 3, 20)};
const QString DayText = QStringLiteral("15/03/2024");

const QString Alpha = QStringLiteral("ALPHA AIR");
const QString Beta = QStringLiteral("BETA TRAVELS");
const QString Capital = QStringLiteral("CAPITAL");

DbConnection& db()
{
    return DbConnection::shared();
}

Money m(const char* text)
{
    return *Money::parse(QString::fromLatin1(text));
}

PostingLine line(const QString& code, const QString& name, Money amount, Side side)
{
    PostingLine l;
    l.partyCode = code;
    l.partyName = name;
    l.amount = amount;
    l.side = side;
    l.desc = QStringLiteral("LINE");
    return l;
}

// A posting of another subsystem (other services, stock issues), written
// straight into the ledger as those subsystems do.
void postDirect(const QString& type, qint64 no, const QDate& d, const QString& code, const QString& name,
                qint64 balance)
{
    db().exec(QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VoucherNo, VDate, PartyCode, PartyName, "
                             "PartyDR, PartyCR, PartyBalance, PartyDesc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {type, QVariant::fromValue<qlonglong>(no), Dates::toDb(d), code, name, balance > 0 ? balance : 0,
               balance < 0 ? -balance : 0, balance, QStringLiteral("DIRECT")});
}

// A balanced two-line voucher written through the ledger's writers.
void postJournal(const QString& type, qint64 no, const QDate& d, Money amount)
{
    const VoucherKey key{type, no, d};
    InsertVoucherLine(key, line(QStringLiteral("14-10-001"), Alpha, amount, Side::DR), Clerk);
    InsertVoucherLine(key, line(QStringLiteral("14-10-002"), Beta, amount, Side::CR), Clerk);
}

// Accounts, a closing date and balanced opening rows on 01/01/2024.
void prepareDatabase()
{
    db().exec(QStringLiteral("INSERT INTO tblClosingDate (ClosingDate) VALUES (?)"), {Dates::toDb(Closing)});
    for (const auto& [code, name] : {std::pair{QStringLiteral("14-10-001"), Alpha},
                                     std::pair{QStringLiteral("14-10-002"), Beta},
                                     std::pair{QStringLiteral("12-10-001"), Capital}})
        db().exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES (?, ?)"), {code, name});
    InsertOpeningRow(Accounts::CashInHandCode, Postings::CashName, OpeningDay, m("1000"), Side::DR, Clerk);
    InsertOpeningRow(QStringLiteral("12-10-001"), Capital, OpeningDay, m("1000"), Side::CR, Clerk);
}

// The ledger the searches run over: vouchers of every family in March 2024
// (on its first and last days too), one number under two types on one day,
// one type and number on two days, and vouchers just outside the month.
void searchFixture()
{
    prepareDatabase();
    DbTransaction tx(db());
    postJournal(QStringLiteral("JV"), 1, QDate(2024, 2, 29), m("1"));
    postJournal(QStringLiteral("JV"), 2, QDate(2024, 3, 1), m("2"));
    postJournal(QStringLiteral("BR"), 3, QDate(2024, 3, 31), m("3"));
    postDirect(QStringLiteral("SI"), 4, QDate(2024, 3, 20), QStringLiteral("14-10-001"), Alpha, 40000);
    postDirect(QStringLiteral("SI"), 4, QDate(2024, 3, 20), QStringLiteral("12-10-001"), Capital, -40000);
    postDirect(QStringLiteral("OS"), 5, QDate(2024, 3, 10), QStringLiteral("14-10-002"), Beta, 50000);
    postDirect(QStringLiteral("OS"), 5, QDate(2024, 3, 10), QStringLiteral("12-10-001"), Capital, -50000);
    const VoucherKey cp{QStringLiteral("CP"), 7, Day};
    InsertVoucherLine(cp, line(QStringLiteral("14-10-001"), Alpha, m("70"), Side::DR), Clerk);
    InsertCashRow(cp, m("70"), Clerk);
    postJournal(QStringLiteral("JV"), 7, Day, m("7"));
    postJournal(QStringLiteral("JV"), 9, QDate(2024, 3, 6), m("9"));
    postJournal(QStringLiteral("JV"), 9, QDate(2024, 3, 5), m("9"));
    postJournal(QStringLiteral("CP"), 8, QDate(2024, 4, 1), m("8"));
    tx.commit();
}

void unloadWindow()
{
    if (frmJournalVoucher::exists()) {
        ScriptedSeams yes;
        yes.yesNoAnswers = {true};
        frmJournalVoucher::instance()->Unload();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The grid's rows as "number type date".
QStringList gridRows(const DataGrid* g)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << QStringLiteral("%1 %2 %3").arg(g->text(r, 0), g->text(r, 1), g->text(r, 2));
    return out;
}

void clickButton(QPushButton* b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

// SEARCH over a period, pressed with the mouse.
void search(frmJournalVoucher* w, const QString& from, const QString& to)
{
    w->mskDateFrom->setMaskText(from);
    w->mskDateTo->setMaskText(to);
    clickButton(w->cmdSearch);
}

// A click on the first cell of a grid row.
void clickRow(DataGrid* g, int row)
{
    QTableView* v = g->view();
    const QRect cell = v->visualRect(v->model()->index(row, 0));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

int rowOf(const DataGrid* g, const QString& shown)
{
    return int(gridRows(g).indexOf(shown));
}

struct Line {
    QString party;
    QString amount;
    QString side;
};

// A new voucher entered and saved through the window (ENTER VOUCHER of its
// type, the lines, OK); the window stays open.
frmJournalVoucher* saveNew(const QString& type, const QList<Line>& lines, ScriptedSeams& seams)
{
    frmJournalVoucher* w = enterVoucher(type);
    if (!w)
        return nullptr;
    w->mskDate->setMaskText(DayText);
    for (const Line& l : lines) {
        SetComboText(w->cmbPartyName, l.party);
        w->txtAmount->setText(l.amount);
        SetComboText(w->cmbDBCR, l.side);
        w->txtDesc->setText(QStringLiteral("PAID TO ") + l.party);
        Events::of(w->cmdNew)->activate();
    }
    seams.clear();
    clickButton(w->cmdModifyVoucher);
    return w;
}

// The one viewer PRINT opened: its title, report and selection checked.
frmViewReport* printedVoucher(const VoucherKey& key)
{
    const QList<frmViewReport*> viewers = TestSupport::openViewers();
    if (viewers.size() != 1) {
        qWarning("%d viewers open", int(viewers.size()));
        return nullptr;
    }
    frmViewReport* v = viewers.first();
    const Report* r = v->crViewer->reportSource();
    const QString formula =
        QStringLiteral("{SingleVoucher.VoucherType} = '%1' and {SingleVoucher.VoucherNo} = %2 and "
                       "{SingleVoucher.VDate} = Date('%3')")
            .arg(QString(key.type).replace(QStringLiteral("'"), QStringLiteral("''")))
            .arg(key.number)
            .arg(Dates::show(key.date));
    if (v->windowTitle() != QStringLiteral("SINGLE VOUCHER") || r->name() != QStringLiteral("crSingleVoucher")
        || r->RecordSelectionFormula() != formula) {
        qWarning("printed %s: %s", qPrintable(r->name()), qPrintable(r->RecordSelectionFormula()));
        return nullptr;
    }
    return v;
}

// The printed lines that hold a text, blanks squeezed.
QStringList printedLines(const frmViewReport* v, const QString& holding)
{
    QStringList out;
    for (const QString& l : v->crViewer->pages().text().split(QLatin1Char('\n')))
        if (l.contains(holding))
            out << l.simplified();
    return out;
}

QStringList parameterRow()
{
    const QSqlRecord r = db().rows(QStringLiteral("SELECT SDate, EDate FROM tblQVClientInfo")).value(0);
    return {Dates::show(Dates::fromDb(r.value(0))), Dates::show(Dates::fromDb(r.value(1)))};
}

} // namespace

class TstVoucherSearch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void init()
    {
        rt().reset();
        rt().CurrentUserName = QStringLiteral("CLERK");
        rt().TodayDate = QDate(2024, 3, 20);
        rt().ReportZoom = 100;
        frmJournalVoucher::CurrentLineNo = 0;
        frmJournalVoucher::SavedVoucher = {};
    }
    void cleanup()
    {
        TestSupport::closeViewers();
        unloadWindow();
    }

    void searchListsTheVouchersOfThePeriod_data();
    void searchListsTheVouchersOfThePeriod();
    void searchDatesAreChecked_data();
    void searchDatesAreChecked();
    void pickedRowIsLoadedByView();
    void printBeforeAnySave();
    void printPrintsTheVoucherSavedLast();
    void apostropheInAVoucherType();
};

// ------------------------------------------------------------------ Search

void TstVoucherSearch::searchListsTheVouchersOfThePeriod_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("a month, both ends included")
        << "01/03/2024" << "31/03/2024"
        << QStringList{"2 JV 01/03/2024", "3 BR 31/03/2024", "4 SI 20/03/2024", "5 OS 10/03/2024",
                       "7 CP 15/03/2024", "7 JV 15/03/2024", "9 JV 05/03/2024", "9 JV 06/03/2024"};
    QTest::newRow("the opening day") << "01/01/2024" << "01/01/2024" << QStringList{"0 JV 01/01/2024"};
    QTest::newRow("one day, one number under two types")
        << "15/03/2024" << "15/03/2024" << QStringList{"7 CP 15/03/2024", "7 JV 15/03/2024"};
    QTest::newRow("the day before and the day after")
        << "29/02/2024" << "01/04/2024"
        << QStringList{"1 JV 29/02/2024", "2 JV 01/03/2024", "3 BR 31/03/2024", "4 SI 20/03/2024",
                       "5 OS 10/03/2024", "7 CP 15/03/2024", "7 JV 15/03/2024", "8 CP 01/04/2024",
                       "9 JV 05/03/2024", "9 JV 06/03/2024"};
    QTest::newRow("start after end") << "31/03/2024" << "01/03/2024" << QStringList{};
    QTest::newRow("a period without postings") << "01/06/2024" << "30/06/2024" << QStringList{};
}

void TstVoucherSearch::searchListsTheVouchersOfThePeriod()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, rows);
    KORVANT_OPEN_SHARED(tmp);
    searchFixture();
    ScriptedSeams seams;
    frmJournalVoucher* w = modifyVoucher();
    QVERIFY(w);
    QCOMPARE(w->dg->rowCount(), 0);
    QCOMPARE(w->mskDateFrom->Text(), Dates::EmptyMask);
    QCOMPARE(w->mskDateTo->Text(), Dates::EmptyMask);
    // The rows of an earlier search are replaced.
    search(w, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"));
    QVERIFY(w->dg->rowCount() > 0);
    const int postings = db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance")).toInt();

    search(w, from, to);
    QCOMPARE(seams.texts(), QStringList());
    QCOMPARE(gridRows(w->dg), rows);
    QCOMPARE(rt().ReportStartDate, Dates::parseDmy(from));
    QCOMPARE(rt().ReportEndDate, Dates::parseDmy(to));
    // Headers and widths stand over an empty grid too; nothing can be typed.
    QTableView* v = w->dg->view();
    QCOMPARE(v->model()->columnCount(), 3);
    const QStringList captions{"VOUCHER #", "TYPE", "DATE"};
    const QList<int> twips{1200, 900, 1100};
    for (int c = 0; c < 3; ++c) {
        QCOMPARE(v->model()->headerData(c, Qt::Horizontal).toString(), captions[c]);
        QCOMPARE(v->columnWidth(c), twips[c] / 15);
        QCOMPARE(v->horizontalHeader()->sectionResizeMode(c), QHeaderView::Fixed);
    }
    QCOMPARE(v->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The button is ready for the next search, and holds the focus.
    QVERIFY(w->cmdSearch->isEnabled());
    QCOMPARE(focusName(), QStringLiteral("cmdSearch"));
    // Nothing is written.
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance")).toInt(), postings);
}

void TstVoucherSearch::searchDatesAreChecked_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString missing = QStringLiteral("Date is missing, please enter proper date");
    const QString wrong = QStringLiteral("Wrong date, please enter correct date");
    QTest::newRow("start missing") << "__/__/____" << "31/03/2024" << missing << "mskDateFrom";
    QTest::newRow("start half typed") << "01/03/____" << "31/03/2024" << missing << "mskDateFrom";
    QTest::newRow("start no calendar date") << "30/02/2024" << "31/03/2024" << wrong << "mskDateFrom";
    QTest::newRow("start before 1800") << "31/12/1799" << "31/03/2024" << wrong << "mskDateFrom";
    QTest::newRow("end missing") << "01/03/2024" << "__/__/____" << missing << "mskDateTo";
    QTest::newRow("end no calendar date") << "01/03/2024" << "31/04/2024" << wrong << "mskDateTo";
    // Only the first wrong date speaks.
    QTest::newRow("both wrong") << "32/01/2024" << "__/__/____" << wrong << "mskDateFrom";
}

void TstVoucherSearch::searchDatesAreChecked()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    KORVANT_OPEN_SHARED(tmp);
    searchFixture();
    ScriptedSeams seams;
    frmJournalVoucher* w = modifyVoucher();
    QVERIFY(w);
    search(w, QStringLiteral("15/03/2024"), QStringLiteral("15/03/2024"));
    const QStringList before = gridRows(w->dg);
    QCOMPARE(before.size(), 2);
    rt().ReportStartDate = {};

    // The check runs however the button is activated: the mouse, then Space.
    for (const bool keyboard : {false, true}) {
        seams.clear();
        w->mskDateFrom->setMaskText(from);
        w->mskDateTo->setMaskText(to);
        if (keyboard) {
            w->cmdSearch->setFocus();
            QTest::keyClick(w->cmdSearch, Qt::Key_Space);
        } else {
            clickButton(w->cmdSearch);
        }
        QCOMPARE(seams.shown.size(), 1);
        QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
        QCOMPARE(seams.last(), message);
        QCOMPARE(focusName(), focus);
        QVERIFY(!rt().DateValid);
        // No search ran.
        QCOMPARE(gridRows(w->dg), before);
        QVERIFY(!rt().ReportStartDate.isValid());
    }
}

void TstVoucherSearch::pickedRowIsLoadedByView()
{
    KORVANT_OPEN_SHARED(tmp);
    searchFixture();
    ScriptedSeams seams;
    frmJournalVoucher* w = modifyVoucher();
    QVERIFY(w);
    // A type first posted after the window filled its type list.
    postJournal(QStringLiteral("BP"), 6, QDate(2024, 3, 12), m("6"));
    QVERIFY(w->cmbModifyVoucherType->findText(QStringLiteral("BP")) < 0);
    search(w, QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));

    // Picking with the mouse copies type, number and date; nothing is loaded.
    clickRow(w->dg, rowOf(w->dg, QStringLiteral("6 BP 12/03/2024")));
    QCOMPARE(w->cmbModifyVoucherType->currentText(), QStringLiteral("BP"));
    QCOMPARE(w->txtShowVoucherNo->text(), QStringLiteral("6"));
    QCOMPARE(w->mskDateModifyVoucher->Text(), QStringLiteral("12/03/2024"));
    QVERIFY(!w->loadedVoucher());

    // The second of two rows numbered 7 on one day.
    const int jv7 = rowOf(w->dg, QStringLiteral("7 JV 15/03/2024"));
    QVERIFY(jv7 > 0);
    clickRow(w->dg, jv7);
    QCOMPARE(w->cmbModifyVoucherType->currentText(), QStringLiteral("JV"));
    QCOMPARE(w->txtShowVoucherNo->text(), QStringLiteral("7"));
    QCOMPARE(w->mskDateModifyVoucher->Text(), DayText);
    QCOMPARE(seams.texts(), QStringList());

    // The grid keeps its rows while the window is hidden by CANCEL.
    const QStringList rows = gridRows(w->dg);
    clickButton(w->cmdVoucherNoCancel);
    QVERIFY(!w->isVisible());
    w = modifyVoucher();
    QVERIFY(w);
    QCOMPARE(gridRows(w->dg), rows);
    QCOMPARE(w->txtShowVoucherNo->text(), QStringLiteral("7"));

    // VIEW loads the voucher picked: JV 7, not CP 7.
    clickButton(w->cmdVoucherNoOkay);
    QCOMPARE(seams.texts(), QStringList());
    QVERIFY(w->loadedVoucher());
    QCOMPARE(w->loadedVoucher()->key, (VoucherKey{QStringLiteral("JV"), 7, Day}));
    QCOMPARE(w->loadedVoucher()->lines, 2);
    QVERIFY(w->frOuterVoucher->isVisible());
    QCOMPARE(w->txtVoucherNo->text(), QStringLiteral("7"));
    QCOMPARE(w->txtTotalDebit->text(), QStringLiteral("7"));
    QCOMPARE(w->txtTotalCredit->text(), QStringLiteral("7"));

    // A window loaded again starts with an empty grid.
    unloadWindow();
    w = modifyVoucher();
    QVERIFY(w);
    QCOMPARE(w->dg->rowCount(), 0);
}

// ------------------------------------------------------------------- Print

void TstVoucherSearch::printBeforeAnySave()
{
    KORVANT_OPEN_SHARED(tmp);
    searchFixture();
    ScriptedSeams seams;
    frmJournalVoucher* w = enterVoucher(QStringLiteral("CP"));
    QVERIFY(w);
    // The number box shows a number, and CP 7 exists: still nothing was saved.
    w->txtVoucherNo->setText(QStringLiteral("7"));
    w->mskDate->setMaskText(DayText);
    clickButton(w->cmdPrint);
    QCOMPARE(seams.shown.size(), 1);
    QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
    QCOMPARE(seams.last(), QStringLiteral("Voucher # is missing, please save the voucher then print."));
    QCOMPARE(focusName(), QStringLiteral("txtVoucherNo"));
    QCOMPARE(TestSupport::openViewers().size(), 0);

    // A refused save saves nothing, so PRINT still has nothing to print.
    seams.clear();
    clickButton(w->cmdModifyVoucher);
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("No entry is till entered, so data can not be saved")});
    seams.clear();
    w->cmdPrint->setFocus();
    QTest::keyClick(w->cmdPrint, Qt::Key_Return);
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Voucher # is missing, please save the voucher then print.")});
    QCOMPARE(TestSupport::openViewers().size(), 0);
}

void TstVoucherSearch::printPrintsTheVoucherSavedLast()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    db().exec(QStringLiteral("UPDATE tblQVClientInfo SET SDate = ?, EDate = ?"),
              {Dates::toDb(QDate(2020, 1, 1)), Dates::toDb(QDate(2020, 1, 2))});
    ScriptedSeams seams;

    // A cash paid voucher: the number box moves on to 2, PRINT prints CP 1.
    frmJournalVoucher* w = saveNew(QStringLiteral("CP"), {{Alpha, "100", "DR"}, {Beta, "50.25", "DR"}}, seams);
    QVERIFY(w);
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Voucher has saved successfully")});
    QCOMPARE(w->txtVoucherNo->text(), QStringLiteral("2"));
    seams.clear();
    clickButton(w->cmdPrint);
    QVERIFY2(seams.shown.isEmpty(), qPrintable(seams.last()));
    frmViewReport* v = printedVoucher({QStringLiteral("CP"), 1, Day});
    QVERIFY(v);
    QCOMPARE(int(v->crViewer->reportSource()->orderedRows().size()), 3);
    QCOMPARE(printedLines(v, QStringLiteral("CASH PAID VOUCHER")).size(), 1);
    QCOMPARE(printedLines(v, QStringLiteral("VOUCHER #:")).value(0),
             QStringLiteral("VOUCHER #: CP-1 DATE: 15/03/2024"));
    QCOMPARE(printedLines(v, QStringLiteral("14-10-001")),
             QStringList{"14-10-001 ALPHA AIR PAID TO ALPHA AIR 100.00"});
    QCOMPARE(printedLines(v, QStringLiteral("14-10-002")),
             QStringList{"14-10-002 BETA TRAVELS PAID TO BETA TRAVELS 50.25"});
    QCOMPARE(printedLines(v, QStringLiteral("19-10-001")),
             QStringList{"19-10-001 CASH IN HAND CASH IN HAND 150.25"});
    QCOMPARE(printedLines(v, QStringLiteral("TOTAL")), QStringList{"LINES: 3 TOTAL 150.25 150.25"});
    // The parameter row is not written; the button is back, with the focus.
    QCOMPARE(parameterRow(), (QStringList{"01/01/2020", "02/01/2020"}));
    QVERIFY(w->cmdPrint->isEnabled());
    QCOMPARE(w->focusWidget(), w->cmdPrint);
    TestSupport::closeViewers();

    // A second voucher saved: PRINT prints it.
    w = saveNew(QStringLiteral("JV"), {{Alpha, "12.3456", "DR"}, {Beta, "12.3456", "CR"}}, seams);
    QVERIFY(w);
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Voucher has saved successfully")});
    clickButton(w->cmdPrint);
    v = printedVoucher({QStringLiteral("JV"), 1, Day});
    QVERIFY(v);
    QCOMPARE(printedLines(v, QStringLiteral("JOURNAL VOUCHER")).size(), 1);
    QCOMPARE(printedLines(v, QStringLiteral("TOTAL")), QStringList{"LINES: 2 TOTAL 12.35 12.35"});
    TestSupport::closeViewers();

    // A voucher viewed but not saved is not the one saved last.
    w = modifyVoucher();
    QVERIFY(w);
    SetComboText(w->cmbModifyVoucherType, QStringLiteral("CP"));
    w->txtShowVoucherNo->setText(QStringLiteral("1"));
    w->mskDateModifyVoucher->setMaskText(DayText);
    clickButton(w->cmdVoucherNoOkay);
    QCOMPARE(w->loadedVoucher()->key, (VoucherKey{QStringLiteral("CP"), 1, Day}));
    seams.clear();
    clickButton(w->cmdPrint);
    QVERIFY2(seams.shown.isEmpty(), qPrintable(seams.last()));
    QVERIFY(printedVoucher({QStringLiteral("JV"), 1, Day}));
    TestSupport::closeViewers();

    // Modified and saved under a new date, it is: PRINT follows it there.
    w->mskDate->setMaskText(QStringLiteral("16/03/2024"));
    clickButton(w->cmdModifyVoucher);
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Voucher has modified successfully")});
    const VoucherKey moved{QStringLiteral("CP"), 1, QDate(2024, 3, 16)};
    QCOMPARE(frmJournalVoucher::SavedVoucher, moved);

    // The window closed and opened again still prints it.
    unloadWindow();
    w = enterVoucher(QStringLiteral("JV"));
    QVERIFY(w);
    clickButton(w->cmdPrint);
    v = printedVoucher(moved);
    QVERIFY(v);
    QCOMPARE(printedLines(v, QStringLiteral("TOTAL")), QStringList{"LINES: 3 TOTAL 150.25 150.25"});
    QCOMPARE(printedLines(v, QStringLiteral("VOUCHER #:")).value(0),
             QStringLiteral("VOUCHER #: CP-1 DATE: 16/03/2024"));
}

// ----------------------------------------------------------- Bound values

void TstVoucherSearch::apostropheInAVoucherType()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    const QString type = QStringLiteral("O'");
    postJournal(type, 3, Day, m("33"));
    ScriptedSeams seams;
    frmJournalVoucher* w = modifyVoucher();
    QVERIFY(w);
    search(w, DayText, DayText);
    QCOMPARE(gridRows(w->dg), QStringList{"3 O' 15/03/2024"});
    clickRow(w->dg, 0);
    QCOMPARE(w->cmbModifyVoucherType->currentText(), type);
    clickButton(w->cmdVoucherNoOkay);
    QCOMPARE(seams.texts(), QStringList());
    QCOMPARE(w->loadedVoucher()->key, (VoucherKey{type, 3, Day}));
    QCOMPARE(w->loadedVoucher()->lines, 2);

    frmJournalVoucher::SavedVoucher = {type, 3, Day};
    clickButton(w->cmdPrint);
    QCOMPARE(seams.texts(), QStringList());
    const frmViewReport* v = printedVoucher({type, 3, Day});
    QVERIFY(v);
    QCOMPARE(printedLines(v, QStringLiteral("TOTAL")), QStringList{"LINES: 2 TOTAL 33.00 33.00"});
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblPartyBalance")).toInt(), 4);
}

QTEST_MAIN(TstVoucherSearch)
#include "tst_vouchersearch.moc"
