// The window DEBIT/CREDIT ACCOUNT on both engines: each button's check, its
// message, where the focus goes and what the code box shows afterwards, and
// the rows of the list; the three buttons in the middle of their frame.

#include "accounts/frmDBCRAccount.h"
#include "core/data/DbConnection.h"
#include "core/forms/Events.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "support/GuiSupport.h"
#include "support/TestSupport.h"

#include <QFrame>
#include <QPushButton>
#include <QTest>

namespace {

// Shorthand for the shared connection that each test opens through KORVANT_OPEN_SHARED.
DbConnection& db()
{
    return DbConnection::shared();
}

// The listed codes in order, joined by single spaces, so contents and duplicates compare as one
// string, e.g. "14-10-001 14-10-001 17-10-001".
QString listed()
{
    QStringList out;
    for (const QSqlRecord& r : db().rows(QStringLiteral("SELECT PartyCode FROM tblDBCR ORDER BY PartyCode")))
        out << r.value(0).toString();
    return out.join(u' ');
}

} // namespace

class TstDBCRAccount : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    // Clears the run state before every test.
    void init() { rt().reset(); }
    // Unloads a window a test left open, then flushes deferred deletions so the next test starts
    // with no instance.
    void cleanup()
    {
        if (frmDBCRAccount::exists())
            frmDBCRAccount::instance()->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void buttons_data();
    void buttons();
    void layoutAndCancel();
};

// Each row names the button by object name, the text typed into the masked box, the single message
// expected, the box text afterwards and the list afterwards.
void TstDBCRAccount::buttons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("boxAfter");
    QTest::addColumn<QString>("listAfter");

    // The list holds 14-10-001 twice (as account creation may leave it) and 17-10-001.
    const QString before = QStringLiteral("14-10-001 14-10-001 17-10-001");
    // The mask with nothing typed. A cleared box reads back as this too.
    const QString empty = QStringLiteral("__-__-___");
    const QString add = QStringLiteral("cmdDBCRAccountAdd");
    const QString del = QStringLiteral("cmdDBCRDelete");
    QTest::newRow("add, untouched box") << add << empty << QStringLiteral("Party Code is missing, Enter proper party code") << empty << before;
    // One unfilled digit counts as a missing code. Nothing is deleted and the box keeps what was
    // typed.
    QTest::newRow("delete, digit missing") << del << QStringLiteral("14-10-00_") << QStringLiteral("Party Code is missing, Enter proper party code")
                                           << QStringLiteral("14-10-00_") << before;
    QTest::newRow("add, listed") << add << QStringLiteral("17-10-001") << QStringLiteral("Account Code already exist, Duplication is not allowed")
                                 << QStringLiteral("17-10-001") << before;
    // The code need not belong to an existing account. It is appended to the list and the box is
    // cleared.
    QTest::newRow("add, no such account") << add << QStringLiteral("99-99-999") << QStringLiteral("Account code has added in debited/credited list successfully") << empty
                                          << before + QStringLiteral(" 99-99-999");
    // Delete removes every copy of the code, so both 14-10-001 rows go and only 17-10-001 stays.
    QTest::newRow("delete, listed twice") << del << QStringLiteral("14-10-001") << QStringLiteral("Account Code has deleted successfully") << empty
                                          << QStringLiteral("17-10-001");
    // Deleting a code that is not listed shows its own message, clears the box and leaves the list
    // as it was.
    QTest::newRow("delete, not listed") << del << QStringLiteral("18-10-001") << QStringLiteral("Account code has not yet added in debit/credit list") << empty
                                        << before;
}

// The list is seeded, the window opened and the code typed, then the named button is activated.
// Exactly one message must appear, and focus must end in mskPartyCode.
void TstDBCRAccount::buttons()
{
    QFETCH(QString, button);
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(QString, boxAfter);
    QFETCH(QString, listAfter);
    KORVANT_OPEN_SHARED(tmp);
    // The duplicate 14-10-001 is what lets the delete case show that every copy goes.
    for (const char* c : {"14-10-001", "14-10-001", "17-10-001"})
        db().exec(QStringLiteral("INSERT INTO tblDBCR (PartyCode) VALUES (?)"), {QString::fromLatin1(c)});
    ScriptedSeams seams;
    OpenDBCRAccount();
    frmDBCRAccount* w = frmDBCRAccount::instance();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->mskPartyCode->setMaskText(code);
    // Focus is moved to Cancel first, so focus found in the code box afterwards must have been put
    // there by the button.
    w->cmdDBCRCancel->setFocus();
    // findChild looks the button up by the object name in the data row. activate must report that
    // it ran.
    QVERIFY(Events::of(w->findChild<QPushButton*>(button))->activate());
    QCOMPARE(seams.texts(), QStringList{message});
    QCOMPARE(w->mskPartyCode->Text(), boxAfter);
    QCOMPARE(TestSupport::focusName(), QStringLiteral("mskPartyCode"));
    QCOMPARE(listed(), listAfter);
}

// The caption texts, the order and centring of the three buttons, and that Cancel unloads the
// window so it reopens with an empty box.
void TstDBCRAccount::layoutAndCancel()
{
    KORVANT_OPEN_SHARED(tmp);
    OpenDBCRAccount();
    frmDBCRAccount* w = frmDBCRAccount::instance();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(w->lblDBCR->text(), QStringLiteral("DB/CR ACCOUNT"));
    QCOMPARE(w->ShortCaption, QStringLiteral("DBCR ACCOUNT"));
    // Add, delete and cancel side by side in the middle of their frame.
    const int left = w->cmdDBCRAccountAdd->x();
    const int right = w->cmdDBCRCancel->x() + w->cmdDBCRCancel->width();
    // The gap before Add must equal the frame's width minus Cancel's right edge, to within 1
    // pixel.
    QVERIFY(qAbs(left - (w->frButton->width() - right)) <= 1);
    QVERIFY(w->cmdDBCRAccountAdd->x() < w->cmdDBCRDelete->x());
    QVERIFY(w->cmdDBCRDelete->x() < w->cmdDBCRCancel->x());
    // Cancel unloads: the next opening starts with an empty code box.
    w->mskPartyCode->setMaskText(QStringLiteral("14-10-001"));
    // Cancel with a code typed: if the window merely hid, the reopened box would still show
    // 14-10-001.
    QVERIFY(Events::of(w->cmdDBCRCancel)->activate());
    // Unloading defers the deletion. Flushing DeferredDelete events is what makes exists() false
    // at this point.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frmDBCRAccount::exists());
    OpenDBCRAccount();
    // The reopened window is a new instance, so its box shows the empty mask.
    QCOMPARE(frmDBCRAccount::instance()->mskPartyCode->Text(), QStringLiteral("__-__-___"));
}

QTEST_MAIN(TstDBCRAccount)
#include "tst_dbcraccount.moc"
