// The cash receipt on both engines: the party's vouchers of a type in a
// period (a number posted on two dates is two rows), the window's lookups,
// the double click and the print's refusal of an empty voucher number; the
// text of crCashReceipt for "CR", "CP" and "JV" vouchers against expected
// files (the figures worked by hand in the fixture), its titles, and its PDF.
//
// KORVANT_UPDATE_EXPECTED=1 rewrites the expected files from the output.
// KORVANT_KEEP_PDF=<folder> keeps the PDF there (printed with the logo).

#include "core/data/DateRules.h"
#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/forms/DataGrid.h"
#include "core/forms/Events.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "core/report/ReportLayout.h"
#include "core/viewer/frmViewReport.h"
#include "reports/ReceiptReportTexts.h"
#include "support/GuiSupport.h"
#include "support/TestSupport.h"
#include "vouchers/CashReceipt.h"
#include "vouchers/VoucherPrints.h"
#include "vouchers/frmCashReceipt.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The two party codes the fixture posts against and the data rows query; the cash and bank
// accounts stay literals because no test looks them up by code.
const QString Obrien = QStringLiteral("17-10-001");
const QString Emirates = QStringLiteral("14-10-001");

DbConnection& db()
{
    // Every helper writes through the shared connection, so each test calls fixture() only after
    // its KORVANT_OPEN_SHARED(tmp) line.
    return DbConnection::shared();
}

void line(const QString& type, qint64 no, const QDate& date, const QString& code, const QString& name,
          const char* dr, const char* cr, const char* desc, const char* invoice = "")
{
    // The parse result is dereferenced without a check, so every amount passed here must be a
    // literal that parses; the fixture passes only such literals.
    const Money d = *Money::parse(QString::fromLatin1(dr));
    const Money c = *Money::parse(QString::fromLatin1(cr));
    // PartyBalance is stored as debit less credit. A 1500 credit line gets -1,500.00 and a 300
    // debit line gets 300.00. EntryDate repeats the voucher date, and UserName is always ADMIN.
    db().exec(QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VoucherNo, InvoiceNo, VDate, PartyCode, "
                             "PartyName, PartyDR, PartyCR, PartyBalance, PartyDesc, UserName, EntryDate) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'ADMIN', ?)"),
              {type, no, QString::fromLatin1(invoice), Dates::toDb(date), code, name, d.toDb(), c.toDb(),
               (d - c).toDb(), QString::fromLatin1(desc), Dates::toDb(date)});
}

// Three vouchers of two parties, and a cash received voucher numbered like
// the first on a later date. Worked by hand, the receipts are:
//  - CR 7 of 15/03/2024, O'BRIEN & SONS: credits 1,500.00 + 250.50 = 1,750.50,
//    net 1,750.50 Cr (the airline's line and the cash row are not the party's);
//  - CP 3 of 16/03/2024, EMIRATES AIRLINE: debits 2,000.00 + 125.25 = 2,125.25,
//    net 2,125.25 Dr;
//  - JV 4 of 17/03/2024, O'BRIEN & SONS: debit 300.00, credit 80.00, net
//    300.00 - 80.00 = 220.00 Dr.
void fixture()
{
    // The name is written inline with its apostrophe doubled, as SQL quotes it, while the code is
    // bound as a parameter.
    db().exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES (?, 'O''BRIEN & SONS')"), {Obrien});
    db().exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES (?, 'EMIRATES AIRLINE')"),
              {Emirates});
    db().exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES ('19-20-001', 'CITY BANK')"));
    const QString ob = QStringLiteral("O'BRIEN & SONS");
    const QString em = QStringLiteral("EMIRATES AIRLINE");
    const QString cash = QStringLiteral("CASH IN HAND");
    // d20 exists only for the second CR 7, which falls after the other three vouchers and before
    // TodayDate (21/03).
    const QDate d15(2024, 3, 15), d16(2024, 3, 16), d17(2024, 3, 17), d20(2024, 3, 20);
    // The cash debit of CR 7 is 1,850.50 = 1500 + 100 + 250.50, so the voucher balances even
    // though only 1,750.50 of it is the party's.
    line("CR", 7, d15, Obrien, ob, "0", "1500", "RECEIVED AGAINST INVOICE 1001", "1001");
    line("CR", 7, d15, Emirates, em, "0", "100", "REFUND OF DEPOSIT");
    line("CR", 7, d15, Obrien, ob, "0", "250.50", "RECEIVED AGAINST INVOICE 1002", "1002");
    line("CR", 7, d15, QStringLiteral("19-10-001"), cash, "1850.50", "0", "CASH IN HAND");
    line("CP", 3, d16, Emirates, em, "2000", "0", "TICKETS PAID");
    line("CP", 3, d16, Emirates, em, "125.25", "0", "SERVICE FEE");
    line("CP", 3, d16, QStringLiteral("19-10-001"), cash, "0", "2125.25", "CASH IN HAND");
    line("JV", 4, d17, Obrien, ob, "300", "0", "DISCOUNT REVERSED");
    line("JV", 4, d17, Obrien, ob, "0", "80", "ADJUSTMENT");
    line("JV", 4, d17, QStringLiteral("19-20-001"), QStringLiteral("CITY BANK"), "0", "220", "BANK CHARGES");
    // This reuses type CR and number 7 on a later date. The query therefore returns two rows for
    // it, and the window's second grid row points here.
    line("CR", 7, d20, Obrien, ob, "0", "99.99", "RECEIVED, SAME NUMBER LATER");
    line("CR", 7, d20, QStringLiteral("19-10-001"), cash, "99.99", "0", "CASH IN HAND");
}

QString rowsText(const Rows& rows)
{
    QStringList out;
    for (const QSqlRecord& r : rows)
        out << r.value(0).toString() + u'/' + Dates::show(Dates::fromDb(r.value(1)));
    return out.join(u' ');
}

frmCashReceipt* openWindow()
{
    OpenCashReceipt();
    frmCashReceipt* w = frmCashReceipt::instance();
    // Returns nullptr when the window never becomes active, which the caller's QVERIFY(w) turns
    // into a failure instead of a crash.
    if (!QTest::qWaitForWindowActive(w))
        return nullptr;
    QCoreApplication::processEvents();
    return w;
}

void enter(QWidget* box)
{
    // Moving focus with a tab reason fires the box's focus handlers. The window test calls this on
    // the date box to leave the party code so that the code's lookup runs.
    box->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

} // namespace

class TstCashReceipt : public QObject {
    Q_OBJECT
private slots:
    // Every test function runs once per engine row added here.
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void initTestCase();
    void init()
    {
        rt().reset();
        // A fixed today after every fixture date keeps the printed output independent of the real
        // clock.
        rt().TodayDate = QDate(2024, 3, 21);
        rt().ReportZoom = 100;
    }
    void cleanup()
    {
        TestSupport::closeViewers();
        if (frmCashReceipt::exists())
            frmCashReceipt::instance()->Unload();
        // Viewers and the window are removed by deferred deletes; flushing them here keeps a stale
        // window from answering instance() in the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void vouchersOfTheParty_data();
    void vouchersOfTheParty();
    void windowFindsAndPicks();
    void receiptMatchesExpectedText_data();
    void receiptMatchesExpectedText();
    void pdfOfAReceipt();

private:
    // Holds the config path and the default PDF location, and is removed when the test object
    // goes.
    QTemporaryDir dir_;
};

void TstCashReceipt::initTestCase()
{
    // The config names a file the test never writes. The logo is removed so receipts print without
    // it, unless a kept PDF is wanted.
    qputenv("KORVANT_CONFIG", dir_.filePath(QStringLiteral("none.ini")).toUtf8());
    QFile::remove(ReportLogo::path());
    if (!qEnvironmentVariable("KORVANT_KEEP_PDF").isEmpty())
        QFile::copy(QStringLiteral(KORVANT_LOGO_FILE), ReportLogo::path());
}

void TstCashReceipt::vouchersOfTheParty_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("expected");
    const QDate m1(2024, 3, 1), m31(2024, 3, 31);
    // One number on two dates yields two rows, listed in date order.
    QTest::newRow("one number on two dates") << Obrien << "CR" << m1 << m31 << "7/15/03/2024 7/20/03/2024";
    QTest::newRow("journal") << Obrien << "JV" << m1 << m31 << "4/17/03/2024";
    // A period of one day still returns that day's voucher, so both ends of the range count.
    QTest::newRow("both ends included") << Obrien << "CR" << QDate(2024, 3, 15) << QDate(2024, 3, 15)
                                        << "7/15/03/2024";
    QTest::newRow("cash paid of the airline") << Emirates << "CP" << m1 << m31 << "3/16/03/2024";
    QTest::newRow("no type chosen") << Obrien << "" << m1 << m31 << "";
    // A code still holding a mask placeholder matches no party and returns nothing.
    QTest::newRow("code incomplete") << "17-10-00_" << "CR" << m1 << m31 << "";
    QTest::newRow("no postings in the range") << Obrien << "CR" << QDate(2024, 4, 1) << QDate(2024, 4, 30) << "";
}

void TstCashReceipt::vouchersOfTheParty()
{
    QFETCH(QString, code);
    QFETCH(QString, type);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, expected);
    KORVANT_OPEN_SHARED(tmp);
    // The fixture goes in after the connection for this engine row is opened.
    fixture();
    QCOMPARE(rowsText(ReceiptVouchers(code, from, to, type)), expected);
}

void TstCashReceipt::windowFindsAndPicks()
{
    KORVANT_OPEN_SHARED(tmp);
    fixture();
    // seams records the messages the window would show; texts() and shown are checked after each
    // action, and clear() empties them between steps.
    ScriptedSeams seams;
    frmCashReceipt* w = openWindow();
    QVERIFY(w);
    QCOMPARE(w->lblTitle->text(), QStringLiteral("CASH RECEIPT"));
    QCOMPARE(TestSupport::comboItems(w->cmbVoucherType), (QStringList{"CR", "CP", "JV"}));
    QCOMPARE(w->cmbVoucherType->currentIndex(), -1);
    QCOMPARE(w->mskDateFrom->Text(), Dates::EmptyMask);

    // Name to code; code to name; a code of no account empties both.
    w->cmbPartyName->setEditText(QStringLiteral("o'brien & sons"));
    // Typing the name in lower case still finds the code, so the name lookup ignores case.
    QCOMPARE(w->mskPartyCode->Text(), Obrien);
    enter(w->mskPartyCode);
    // 99-99-999 belongs to no account. Leaving the box empties the name and puts the mask
    // placeholders back.
    w->mskPartyCode->setMaskText(QStringLiteral("99-99-999"));
    enter(w->mskDateFrom);
    QCOMPARE(w->cmbPartyName->currentText(), QString());
    QCOMPARE(w->mskPartyCode->Text(), QStringLiteral("__-__-___"));
    enter(w->mskPartyCode);
    w->mskPartyCode->setMaskText(Emirates);
    enter(w->mskDateFrom);
    QCOMPARE(w->cmbPartyName->currentText(), QStringLiteral("EMIRATES AIRLINE"));
    QCOMPARE(w->mskPartyCode->Text(), Emirates);

    // The dates are checked when SEARCH is activated.
    w->mskDateFrom->setMaskText(QStringLiteral("01/03/2024"));
    w->mskDateTo->setMaskText(QStringLiteral("31/13/2024"));
    // Month 13 fails the check: activate() returns false, one message is shown and focus goes back
    // to the bad date.
    QVERIFY(!Events::of(w->cmdSearch)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Wrong date, please enter correct date")});
    QCOMPARE(TestSupport::focusName(), QStringLiteral("mskDateTo"));
    seams.clear();

    w->mskDateTo->setMaskText(QStringLiteral("31/03/2024"));
    w->cmbPartyName->setEditText(QStringLiteral("O'BRIEN & SONS"));
    w->cmbVoucherType->setCurrentText(QStringLiteral("CR"));
    // With valid dates, the party and type CR, the search lists CR 7 twice, and row 1 is the 20/03
    // posting.
    QVERIFY(Events::of(w->cmdSearch)->activate());
    QVERIFY(seams.shown.isEmpty());
    QCOMPARE(w->dg->rowCount(), 2);
    QCOMPARE(w->dg->view()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("VOUCHER #"));
    QCOMPARE(w->dg->view()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("DATE"));
    QCOMPARE(w->dg->text(1, 1), QStringLiteral("20/03/2024"));
    // 1300 / 15 is 86 in integer division, the width expected of the number column.
    QCOMPARE(w->dg->view()->columnWidth(0), 1300 / 15);
    QCOMPARE(TestSupport::focusName(), QStringLiteral("cmdSearch"));

    // PRINT without a voucher number is refused.
    w->mskDate->setMaskText(QStringLiteral("15/03/2024"));
    // The refusal still returns true from activate(), unlike the failed date check, but opens no
    // viewer.
    QVERIFY(Events::of(w->cmdPrint)->activate());
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Please enter voucher #, empty field doesn't show any voucher")});
    QVERIFY(TestSupport::openViewers().isEmpty());
    seams.clear();

    // A double click copies the row's number and date; PRINT prints the receipt.
    w->dg_DblClick(1);
    // The double click on row 1 copies the voucher number and the date of the later posting.
    QCOMPARE(w->txtVoucherNo->text(), QStringLiteral("7"));
    QCOMPARE(w->mskDate->Text(), QStringLiteral("20/03/2024"));
    QVERIFY(Events::of(w->cmdPrint)->activate());
    QVERIFY(seams.shown.isEmpty());
    const QList<frmViewReport*> viewers = TestSupport::openViewers();
    QCOMPARE(viewers.size(), 1);
    QCOMPARE(viewers.first()->windowTitle(), QStringLiteral("CASH RECEIPT VOUCHER"));
    const QString text = viewers.first()->crViewer->pages().text();
    QVERIFY(text.contains(QStringLiteral("RECEIVED, SAME NUMBER LATER")));
    // Only the 20/03 lines are printed; the 15/03 lines of the same number are left out because
    // the date is part of the key.
    QVERIFY(!text.contains(QStringLiteral("RECEIVED AGAINST INVOICE")));
    // The title appears twice because both title objects of the layout carry it.
    QCOMPARE(text.count(QStringLiteral("CASH RECEIVED RECEIPT")), 2);
}

void TstCashReceipt::receiptMatchesExpectedText_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("number");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expectedFile");
    QTest::newRow("CR") << Obrien << "CR" << 7 << QDate(2024, 3, 15) << "CASH RECEIVED RECEIPT" << "cash-receipt-cr.txt";
    QTest::newRow("CP") << Emirates << "CP" << 3 << QDate(2024, 3, 16) << "CASH PAID RECEIPT" << "cash-receipt-cp.txt";
    // JV keeps the generic title "CASH RECEIPT", while "BR" below falls back to the layout's own
    // "RECEIPT".
    QTest::newRow("JV") << Obrien << "JV" << 4 << QDate(2024, 3, 17) << "CASH RECEIPT" << "cash-receipt-jv.txt";
    // Another type keeps the layout's title; no posting of the party prints an empty receipt.
    QTest::newRow("other type, nothing") << Obrien << "BR" << 7 << QDate(2024, 3, 15) << "RECEIPT"
                                         << "cash-receipt-empty.txt";
}

void TstCashReceipt::receiptMatchesExpectedText()
{
    QFETCH(QString, code);
    QFETCH(QString, type);
    QFETCH(int, number);
    QFETCH(QDate, date);
    QFETCH(QString, title);
    QFETCH(QString, expectedFile);
    KORVANT_OPEN_SHARED(tmp);
    fixture();
    ScriptedSeams seams;
    const VoucherKey key{type, number, date};
    QStringList fields = CashReceiptSelection(code, key).fields();
    // The fields are sorted so the check holds whatever order the selection lists them in.
    fields.sort();
    QCOMPARE(fields, (QStringList{"PartyCode", "VDate", "VoucherNo", "VoucherType"}));
    frmViewReport* v = PrintCashReceipt(code, key);
    // On failure, the message shows the last text the seams recorded, which is where a refused
    // print ends up.
    QVERIFY2(v, qPrintable(seams.last()));
    QVERIFY(seams.shown.isEmpty());
    QCOMPARE(v->windowTitle(), QStringLiteral("CASH RECEIPT VOUCHER"));
    const Report& r = *v->crViewer->reportSource();
    QCOMPARE(r.textObject(ReceiptReportTexts::Title), title);
    // Both title objects must carry the same title for each type.
    QCOMPARE(r.textObject(ReceiptReportTexts::Title2), title);
    KORVANT_COMPARE_EXPECTED(v->crViewer->pages().text(), expectedFile);
}

void TstCashReceipt::pdfOfAReceipt()
{
    // The check reads the PDF back through pdftotext, so without that tool the test is skipped
    // rather than failed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    KORVANT_OPEN_SHARED(tmp);
    fixture();
    ScriptedSeams seams;
    frmViewReport* v = PrintCashReceipt(Obrien, {QStringLiteral("CR"), 7, QDate(2024, 3, 15)});
    QVERIFY(v);
    const QString keep = qEnvironmentVariable("KORVANT_KEEP_PDF");
    // The engine name in the file keeps the two engine rows from overwriting each other's PDF in a
    // kept folder.
    const QString file = (keep.isEmpty() ? dir_.path() : keep)
        + QStringLiteral("/cash-receipt-%1.pdf").arg(TestSupport::engineName(TestSupport::currentEngine()));
    QString error;
    QVERIFY2(v->crViewer->exportPdf(file, &error), qPrintable(error));
    QProcess p;
    // -layout keeps the columns on their lines, and "-" sends the text to standard output; the
    // wait is capped at 30 seconds.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // 1,750.50 is the party's share of CR 7 on 15/03, as worked out by hand above the fixture.
    for (const char* s : {"KORVANT TRAVEL AND TRANSPORT", "MAIN BOULEVARD", "PHONE: 000-0000000",
                          "E-MAIL: office@korvant.invalid", "CASH RECEIVED RECEIPT", "O'BRIEN & SONS", "1,750.50",
                          "Page 1 of 1"})
        QVERIFY2(text.contains(QString::fromLatin1(s)), s);
    QCOMPARE(text.count(QStringLiteral("CASH RECEIVED RECEIPT")), 2);
}

// Creates the application and runs every slot, once per engine row.
QTEST_MAIN(TstCashReceipt)
#include "tst_cashreceipt.moc"
