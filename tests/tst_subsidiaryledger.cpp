// The subsidiary ledger window, which nothing in the program opens: the
// dates it proposes from the closing date and today (and its message
// without a closing date), the two date checks before its announcement,
// CANCEL keeping what was typed. Both engines.

#include "core/data/Clock.h"
#include "core/data/DateRules.h"
#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "reports/frmSubsidiaryLedger.h"
#include "support/GuiSupport.h"
#include "support/TestSupport.h"

#include <QPushButton>
#include <QTest>

using TestSupport::focusName;

namespace {

// Returns the one instance the class keeps and waits until it is active, so that focus and clicks
// reach it. A window that never becomes active only gives a warning, and the comparisons that
// follow still report what they find. The CANCEL check compares a second call with the first to
// show the same window comes back.
frmSubsidiaryLedger* open()
{
    frmSubsidiaryLedger* w = frmSubsidiaryLedger::instance();
    w->Show();
    if (!QTest::qWaitForWindowActive(w))
        qWarning("the window did not become active");
    return w;
}

} // namespace

class TstSubsidiaryLedger : public QObject {
    Q_OBJECT
private slots:
    // Each test runs once for each row TestSupport adds here, so every engine meets the same
    // cases.
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void init()
    {
        rt().reset();
        // Today is fixed at 2 March 2026, which is where the proposed "to" date 02/03/2026 comes
        // from.
        Clock::setToday(QDate(2026, 3, 2));
    }
    void cleanup()
    {
        // The window is unloaded only if it exists, so a row that failed before opening it does
        // not create one here. The deferred deletes are then delivered so the next row builds a
        // new window, and today goes back to the invalid date.
        if (frmSubsidiaryLedger::exists())
            frmSubsidiaryLedger::instance()->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Clock::setToday({});
    }

    void proposesItsDates_data();
    void proposesItsDates();
    void checksTheDatesThenAnnounces_data();
    void checksTheDatesThenAnnounces();
};

void TstSubsidiaryLedger::proposesItsDates_data()
{
    QTest::addColumn<QDate>("closing");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // The proposed "from" is the day after the closing date: 31/12/2019 gives 01/01/2020 and
    // 08/02/2020 gives 09/02/2020. The "to" is today from the fixed clock, and without a closing
    // date both stay empty masks.
    QTest::newRow("year end") << QDate(2019, 12, 31) << "01/01/2020" << "02/03/2026";
    QTest::newRow("mid month") << QDate(2020, 2, 8) << "09/02/2020" << "02/03/2026";
    QTest::newRow("no closing date") << QDate() << "__/__/____" << "__/__/____";
}

void TstSubsidiaryLedger::proposesItsDates()
{
    QFETCH(QDate, closing);
    QFETCH(QString, from);
    QFETCH(QString, to);
    KORVANT_OPEN_SHARED(tmp);
    if (closing.isValid())
        DbConnection::shared().exec(QStringLiteral("INSERT INTO tblClosingDate (ClosingDate) VALUES (?)"),
                                    {Dates::toDb(closing)});
    // The seams are set up before the window opens, so a message shown while it opens is recorded.
    ScriptedSeams seams;
    frmSubsidiaryLedger* w = open();
    QCOMPARE(w->windowTitle(), QStringLiteral("SUBSIDIARY LEDGER"));
    QCOMPARE(w->lblEndYear->text(), QStringLiteral("YEAR REPORT"));
    QCOMPARE(w->mskDateFromYear->Text(), from);
    QCOMPARE(w->mskDateToYear->Text(), to);
    QCOMPARE(w->mskCodeFrom->Text(), QStringLiteral("__-__-___"));
    const QStringList once = closing.isValid() ? QStringList() : QStringList{QStringLiteral("Closing date is missing, please specify closing date")};
    QCOMPARE(seams.texts(), once);
    // CANCEL hides it; shown again, it keeps what was typed and says nothing more.
    w->mskCodeFrom->setMaskText(QStringLiteral("14-10-001"));
    w->mskDateToYear->setMaskText(QStringLiteral("31/12/2026"));
    QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    // Showing again hands back the same hidden window rather than a new one, which is why the
    // typed codes survive.
    QCOMPARE(open(), w);
    QCOMPARE(w->mskCodeFrom->Text(), QStringLiteral("14-10-001"));
    QCOMPARE(w->mskDateToYear->Text(), QStringLiteral("31/12/2026"));
    QCOMPARE(w->mskDateFromYear->Text(), from);
    QCOMPARE(seams.texts(), once);
}

void TstSubsidiaryLedger::checksTheDatesThenAnnounces_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");   // empty: the announcement
    // The "from" box is checked first, so its missing date is reported even though the "to" box is
    // only partly typed.
    QTest::newRow("from missing") << "__/__/____" << "3_/03/2026" << QStringLiteral("Date is missing, please enter proper date") << "mskDateFromYear";
    // 2026 is not a leap year, so 29/02/2026 is a complete mask holding no real date.
    QTest::newRow("to wrong") << "01/01/2026" << "29/02/2026" << QStringLiteral("Wrong date, please enter correct date") << "mskDateToYear";
    QTest::newRow("both right") << "01/01/2026" << "31/03/2026" << "Subsidiary Ledger completed" << "";
}

void TstSubsidiaryLedger::checksTheDatesThenAnnounces()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    KORVANT_OPEN_SHARED(tmp);
    DbConnection::shared().exec(QStringLiteral("INSERT INTO tblClosingDate (ClosingDate) VALUES (?)"),
                                {Dates::toDb(QDate(2025, 12, 31))});
    frmSubsidiaryLedger* w = open();
    w->mskDateFromYear->setMaskText(from);
    w->mskDateToYear->setMaskText(to);
    // The seams start after typing, so only the answer to the click is recorded.
    ScriptedSeams seams;
    QTest::mouseClick(w->cmdEndYearSubsidiaryLedgerReport, Qt::LeftButton);
    QCOMPARE(seams.texts(), QStringList{message});
    // A refused date comes as a critical box with focus on the box at fault; the announcement is
    // an information box.
    QCOMPARE(seams.shown.first().kind, focus.isEmpty() ? QStringLiteral("information") : QStringLiteral("critical"));
    if (!focus.isEmpty())
        QCOMPARE(focusName(), focus);
}

QTEST_MAIN(TstSubsidiaryLedger)
#include "tst_subsidiaryledger.moc"
