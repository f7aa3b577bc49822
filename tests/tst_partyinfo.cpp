// The account window on both engines, driven through its real controls: the
// load, its captions holding their text, the field routines, the last-code hint, the name search, the save's
// checks in their order, the writes, the clearing after a save and Cancel.

#include "accounts/ChartOfAccounts.h"
#include "accounts/frmModPartyInfo.h"
#include "accounts/frmPartyInfo.h"
#include "core/data/DateRules.h"
#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/data/Lookups.h"
#include "core/forms/DataGrid.h"
#include "core/forms/Events.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "support/GuiSupport.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using TestSupport::focusName;

namespace {

// Drives the new-account window and the modify window through their real widgets, checking both
// what shows on screen and what lands in tblPartyInfo, tblDBCR and tblPartyBalance. Each test
// opens the shared database and seeds it with prepareDatabase. It then opens a window through
// openWindow or OpenModPartyInfo, types or sets text, and activates a button. Finally it reads
// back the messages recorded by a ScriptedSeams object and the rows the save wrote. init fixes the
// user name and today's date before every test, and cleanup unloads both windows, so the next test
// loads its window afresh. Closing is the stored closing date: the date box shows it on load, and
// the save accepts it as the earliest date.
const QDate Closing(2023, 12, 31);

DbConnection& db()
{
    return DbConnection::shared();
}

void addAccount(const QString& code, const QString& name)
{
    // Only code and name are set; every other column takes whatever the table gives it. Seeded
    // accounts therefore take part in the duplicate and search checks without posting anything.
    db().exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES (?, ?)"), {code, name});
}

void addCareOf(const QString& name)
{
    db().exec(QStringLiteral("INSERT INTO tblCareOf (Name) VALUES (?)"), {name});
}

void storeClosingDate(const QDate& d)
{
    // The table is emptied first, so exactly one closing date is stored however often this runs.
    db().exec(QStringLiteral("DELETE FROM tblClosingDate"));
    db().exec(QStringLiteral("INSERT INTO tblClosingDate (ClosingDate) VALUES (?)"), {Dates::toDb(d)});
}

// What a fresh database gets in every test: a closing date, two care-of
// persons and two accounts besides the fixed ones.
void prepareDatabase()
{
    storeClosingDate(Closing);
    addCareOf(QStringLiteral("MR KHAN"));
    addCareOf(QStringLiteral("ALI RAZA"));
    addAccount(QStringLiteral("14-10-001"), QStringLiteral("O'BRIEN TRAVELS"));
    addAccount(QStringLiteral("14-10-002"), QStringLiteral("ALPHA AIR"));
}

int rowsOf(const QString& table)
{
    // The table name is pasted into the SQL text rather than bound, because a table name cannot be
    // a bound parameter. Only the literal names in this file reach it.
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

// Row counts of the three tables a save writes to: accounts, the list held in tblDBCR and the
// postings in tblPartyBalance. The defaulted == lets a test assert in one comparison that a
// refused save changed none of them.
struct Counts {
    int accounts, list, postings;
    bool operator==(const Counts&) const = default;
};

Counts counts()
{
    return {rowsOf(QStringLiteral("tblPartyInfo")), rowsOf(QStringLiteral("tblDBCR")),
            rowsOf(QStringLiteral("tblPartyBalance"))};
}

// Returns nullptr when the window never becomes active, so every caller wraps the result in
// QVERIFY. The processEvents call lets work the load posted run before the test reads any box.
frmPartyInfo* openWindow()
{
    OpenPartyInfo();
    frmPartyInfo* w = frmPartyInfo::instance();
    if (!QTest::qWaitForWindowActive(w))
        return nullptr;
    QCoreApplication::processEvents();
    return w;
}

void unloadWindow()
{
    // Both windows are unloaded if present, since some tests open the modify window instead of
    // this one.
    if (frmPartyInfo::exists())
        frmPartyInfo::instance()->Unload();
    if (frmModPartyInfo::exists())
        frmModPartyInfo::instance()->Unload();
    // Flushing deferred deletes makes the unload take effect now, so exists() is false when the
    // next test opens a window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Enters a box as a user does, letting its entry routine finish.
void enter(QWidget* box)
{
    // TabFocusReason makes focus arrive as it does from the keyboard. Entering the next box is
    // also how a test leaves the previous one and triggers its leave routine.
    box->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

// A complete, acceptable account in the boxes, as a paste or a program puts it.
void fill(frmPartyInfo* w, const QString& code, const QString& name)
{
    // Setting text directly skips the key filters. Tests that need a character the filter would
    // drop, such as an apostrophe in the name, rely on this.
    w->mskPartyCode->setMaskText(code);
    w->txtPartyName->setText(name);
    w->txtPartyAddress->setText(QStringLiteral("MALL ROAD"));
    w->txtBalance->setText(QStringLiteral("100"));
    w->mskDate->setMaskText(QStringLiteral("01/01/2024"));
}

void clickSave(frmPartyInfo* w)
{
    QTest::mouseClick(w->cmdPartySave, Qt::LeftButton);
}

} // namespace

class TstPartyInfo : public QObject {
    Q_OBJECT
private slots:
    // Global data: each test below runs once for every engine row this adds.
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void init()
    {
        // The user name and today's date set here are what the saved UserName and EntryDate
        // columns are later compared against.
        rt().reset();
        rt().CurrentUserName = QStringLiteral("ADMIN");
        rt().TodayDate = QDate(2024, 3, 15);
    }
    void cleanup() { unloadWindow(); }

    void loadsInItsDesignedState();
    void captionsHoldTheirText_data();
    void captionsHoldTheirText();
    void fieldRoutines();
    void lastCodeHintWhileTyping();
    void lastCodeHintOnLeaving();
    void nameSearch();
    void saveChecks_data();
    void saveChecks();
    void dateCheckOnEveryActivation_data();
    void dateCheckOnEveryActivation();
    void saveWritesAndClears();
    void secondSaveNeedsTheBalanceBox();
    void nameWithAnApostrophe();
    void databaseErrorKeepsTheTypedValues();
    void cancelHidesCloseUnloads();
    void numbersAlikeInBothAccountWindows_data();
    void numbersAlikeInBothAccountWindows();
};

void TstPartyInfo::loadsInItsDesignedState()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    frmPartyInfo* w = openWindow();
    QVERIFY(w);

    QCOMPARE(w->lblParty->text(), QStringLiteral("PARTY INFO"));
    QCOMPARE(w->ShortCaption, QStringLiteral("PARTY INFO"));
    // A new window starts with the empty code mask and an empty, read-only hint box.
    QCOMPARE(w->mskPartyCode->Text(), Accounts::EmptyCode);
    QCOMPARE(w->txtLastCode->text(), QString());
    QVERIFY(w->txtLastCode->isReadOnly());
    // The date box starts at the stored closing date, 31/12/2023.
    QCOMPARE(w->mskDate->Text(), QStringLiteral("31/12/2023"));
    QCOMPARE(w->cmbDBCR->count(), 2);
    QCOMPARE(w->cmbDBCR->itemText(0), QStringLiteral("DR"));
    QCOMPARE(w->cmbDBCR->itemText(1), QStringLiteral("CR"));
    QCOMPARE(w->cmbDBCR->currentText(), QStringLiteral("DR"));
    QCOMPARE(w->cmbCareOf->count(), 2);
    // The two seeded names are MR KHAN and ALI RAZA. Listed by name, ALI RAZA comes first and is
    // selected.
    QCOMPARE(w->cmbCareOf->currentText(), QStringLiteral("ALI RAZA"));   // the first by name
    QVERIFY(!w->cmbCareOf->isEditable());
    QVERIFY(!w->cmbDBCR->isEditable());
    for (QLineEdit* box : {w->txtBalance, w->txtPaymentTerm, w->txtCreditLimit})
        QCOMPARE(box->text(), QStringLiteral("0"));
    // Each MaxLength is read from the Events object attached to the box, not from
    // QLineEdit::maxLength.
    QCOMPARE(Events::of(w->txtPartyName)->MaxLength, 50);
    QCOMPARE(Events::of(w->txtPartyEmail)->MaxLength, 50);
    QCOMPARE(Events::of(w->txtCurrency)->MaxLength, 10);
    QCOMPARE(Events::of(w->txtPaymentTerm)->MaxLength, 3);
    QCOMPARE(Events::of(w->txtCreditLimit)->MaxLength, 10);
    QCOMPARE(Events::of(w->txtBalance)->MaxLength, 11);
    QCOMPARE(Events::of(w->txtLastCode)->MaxLength, 35);

    // Save and Cancel side by side in the middle of their frame.
    const int saveLeft = w->cmdPartySave->x();
    const int cancelRight = w->cmdPartyCancel->x() + w->cmdPartyCancel->width();
    // The gap left of Save must equal, within one pixel, the gap right of Cancel. That keeps the
    // pair centred in frButton.
    QVERIFY(qAbs(saveLeft - (w->frButton->width() - cancelRight)) <= 1);
    // The right edge of Save must not pass the left edge of Cancel, so the two never overlap.
    QVERIFY(w->cmdPartySave->x() + w->cmdPartySave->width() <= w->cmdPartyCancel->x());

    // Without a closing date the date box stays empty.
    unloadWindow();
    db().exec(QStringLiteral("DELETE FROM tblClosingDate"));
    w = openWindow();
    QVERIFY(w);
    QCOMPARE(w->mskDate->Text(), Dates::EmptyMask);
}

void TstPartyInfo::captionsHoldTheirText_data()
{
    QTest::addColumn<bool>("modify");
    QTest::newRow("PARTY INFO") << false;
    QTest::newRow("MODIFY PARTY INFO") << true;
}

// Each caption is as wide as its text in the bold it is drawn in, so none
// loses its first letter (CREDIT LIMIT: did, two pixels short), and each
// stays clear of every box of its frame.
void TstPartyInfo::captionsHoldTheirText()
{
    QFETCH(bool, modify);
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    QWidget* frame = nullptr;
    if (modify) {
        // The modify window is opened directly and waited for, since openWindow only knows the
        // new-account window.
        OpenModPartyInfo();
        frmModPartyInfo* w = frmModPartyInfo::instance();
        QVERIFY(QTest::qWaitForWindowActive(w));
        frame = w->frParty;
    } else {
        frmPartyInfo* w = openWindow();
        QVERIFY(w);
        frame = w->frParty;
    }

    QStringList captions;
    for (QLabel* l : frame->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        // Only visible direct children whose text ends in a colon count as captions. Plain labels
        // without a colon are skipped.
        if (!l->isVisibleTo(frame) || !l->text().endsWith(QLatin1Char(':')))
            continue;
        captions << l->text();
        QVERIFY2(l->font().bold(), qPrintable(l->text()));
        const QMargins m = l->contentsMargins();
        // The width needed is the text's advance in the label's own bold font, plus the left and
        // right contents margins, plus the label margin on both sides. For example, an advance of
        // 80 with margins 1 and 1 and margin 0 needs 82 pixels.
        const int needed = QFontMetrics(l->font()).horizontalAdvance(l->text()) + m.left() + m.right() + 2 * l->margin();
        QVERIFY2(l->width() >= needed,
                 qPrintable(QStringLiteral("%1 is %2 px wide, its text needs %3").arg(l->text()).arg(l->width()).arg(needed)));
        QVERIFY2(l->x() >= 0, qPrintable(l->text()));
        // Clear of every box of the frame, the one it names beside it.
        for (QWidget* box : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // The label itself and other labels are skipped, so only input boxes and buttons are
            // tested for overlap.
            if (box == l || !box->isVisibleTo(frame) || qobject_cast<QLabel*>(box))
                continue;
            QVERIFY2(!box->geometry().intersects(l->geometry()),
                     qPrintable(l->text() + QStringLiteral(" overlaps ") + box->objectName()));
        }
    }
    // Every caption of the rows both windows share was looked at.
    for (const char* c : {"PARTY NAME:", "ADDRESS:", "PHONE #:", "FAX #:", "EMAIL:", "CARE OF:", "CURRENCY:",
                          "PAYMENT TERM:", "CREDIT LIMIT:", "BALANCE:", "DATE:", "PARTY CODE:"})
        QVERIFY2(captions.contains(QLatin1String(c)), c);
}

void TstPartyInfo::fieldRoutines()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    frmPartyInfo* w = openWindow();
    QVERIFY(w);

    // Free text: upper case, no apostrophe, quote, colon or semicolon.
    enter(w->txtPartyName);
    // Apostrophe, colon, both quotes and semicolon are dropped and the rest is upper-cased; the
    // space is kept.
    QTest::keyClicks(w->txtPartyName, QStringLiteral("o'neil: \"travels\";"));
    QCOMPARE(w->txtPartyName->text(), QStringLiteral("ONEIL TRAVELS"));
    // The e-mail takes every character as typed or pasted.
    enter(w->txtPartyEmail);
    QTest::keyClicks(w->txtPartyEmail, QStringLiteral("o'neil"));
    // The paste goes through the clipboard and Ctrl+V, so the check covers pasting as well as
    // typing.
    QApplication::clipboard()->setText(QStringLiteral("@Example.com;"));
    QTest::keyClick(w->txtPartyEmail, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w->txtPartyEmail->text(), QStringLiteral("o'neil@Example.com;"));
    // Whole numbers: digits only; left blank they become 0.
    enter(w->txtPaymentTerm);
    // The letter and the point are refused, leaving 30.
    QTest::keyClicks(w->txtPaymentTerm, QStringLiteral("3a0."));
    QCOMPARE(w->txtPaymentTerm->text(), QStringLiteral("30"));
    enter(w->txtCreditLimit);
    // Backspace on the initial 0 leaves the box blank. Leaving it, by entering the balance box,
    // turns the blank into 0.
    QTest::keyClick(w->txtCreditLimit, Qt::Key_Backspace);
    enter(w->txtBalance);
    QCOMPARE(w->txtCreditLimit->text(), QStringLiteral("0"));
    // The balance: one decimal point, rounded on leaving; blank becomes 0.
    QTest::keyClicks(w->txtBalance, QStringLiteral("-12.3.456"));
    // The minus sign and the second point are refused, leaving 12.3456 with its one decimal point.
    QCOMPARE(w->txtBalance->text(), QStringLiteral("12.3456"));
    enter(w->mskDate);
    // Leaving rounds to two decimals: 12.3456 becomes 12.35.
    QCOMPARE(w->txtBalance->text(), QStringLiteral("12.35"));
    enter(w->txtBalance);
    // Emptied and left again, the balance also falls back to 0.
    QTest::keyClick(w->txtBalance, Qt::Key_Backspace);
    enter(w->mskDate);
    QCOMPARE(w->txtBalance->text(), QStringLiteral("0"));
    // The code box takes digits only.
    enter(w->mskPartyCode);
    QTest::keyClicks(w->mskPartyCode, QStringLiteral("1a4-x"));
    // Letters and the typed dash are refused. The digits 1 and 4 fill the first two places and the
    // rest of the mask stays blank.
    QCOMPARE(w->mskPartyCode->Text(), QStringLiteral("14-__-___"));
    // Shift in the care-of list moves to the side, in the side list to the balance.
    enter(w->cmbCareOf);
    // Shift alone moves focus; no other key is sent to the list.
    QTest::keyClick(w->cmbCareOf, Qt::Key_Shift, Qt::ShiftModifier);
    QCOMPARE(focusName(), QStringLiteral("cmbDBCR"));
    QTest::keyClick(w->cmbDBCR, Qt::Key_Shift, Qt::ShiftModifier);
    QCOMPARE(focusName(), QStringLiteral("txtBalance"));
}

void TstPartyInfo::lastCodeHintWhileTyping()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    // These accounts give a highest code at each level the hint looks at: overall 99-99-001, class
    // 14 14-20-001, groups 14-10 to 14-19 14-15-001, and group 14-10 14-10-005.
    for (const char* code : {"14-10-005", "14-12-003", "14-15-001", "14-20-001", "99-99-001"})
        addAccount(QString::fromLatin1(code), QStringLiteral("ACCOUNT ") + QString::fromLatin1(code));
    frmPartyInfo* w = openWindow();
    QVERIFY(w);
    enter(w->mskPartyCode);

    // Each key shows the hint for the code as it was before that key.
    const QList<std::pair<Qt::Key, QString>> keys{
        {Qt::Key_1, QStringLiteral("99-99-001")},   // any code
        {Qt::Key_4, QStringLiteral("19-10-001")},   // classes 10 to 19
        {Qt::Key_1, QStringLiteral("14-20-001")},   // class 14
        {Qt::Key_0, QStringLiteral("14-15-001")},   // groups 14-10 to 14-19
        {Qt::Key_0, QStringLiteral("14-10-005")},   // group 14-10
    };
    for (const auto& [key, hint] : keys) {
        QTest::keyClick(w->mskPartyCode, key);
        QCOMPARE(w->txtLastCode->text(), hint);
    }
    // Five keys filled 14-10-0. The hint still shows the state before the last 0.
    QCOMPARE(w->mskPartyCode->Text(), QStringLiteral("14-10-0__"));
    enter(w->txtPartyName);
    // Leaving updates the hint for 14-10-0, and 14-10-005 is the highest code starting that way.
    QCOMPARE(w->txtLastCode->text(), QStringLiteral("14-10-005"));
}

void TstPartyInfo::lastCodeHintOnLeaving()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    for (const char* code : {"14-12-003", "14-15-001"})
        addAccount(QString::fromLatin1(code), QStringLiteral("ACCOUNT ") + QString::fromLatin1(code));
    frmPartyInfo* w = openWindow();
    QVERIFY(w);

    // One key late while typing; leaving brings the hint up to date.
    enter(w->mskPartyCode);
    QTest::keyClicks(w->mskPartyCode, QStringLiteral("1412"));
    // After 1412 the hint reflects 14-1 only, the code before the last key, so it shows 14-15-001.
    QCOMPARE(w->txtLastCode->text(), QStringLiteral("14-15-001"));
    QTest::keyClick(w->mskPartyCode, Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("txtPartyName"));
    // Tab leaves the box and the hint catches up to group 14-12, whose highest code is 14-12-003.
    QCOMPARE(w->txtLastCode->text(), QStringLiteral("14-12-003"));

    // A class without accounts keeps the hint shown before.
    enter(w->mskPartyCode);
    QTest::keyClicks(w->mskPartyCode, QStringLiteral("3310"));
    QCOMPARE(w->mskPartyCode->Text(), QStringLiteral("33-10-___"));
    enter(w->txtPartyName);
    // 33-10 matches no account, so the earlier hint stays instead of being cleared.
    QCOMPARE(w->txtLastCode->text(), QStringLiteral("14-12-003"));

    // Enter moves on like Tab.
    enter(w->mskPartyCode);
    QTest::keyClick(w->mskPartyCode, Qt::Key_Return);
    // QTRY_COMPARE waits, because the move after Return may happen through the event loop rather
    // than at once.
    QTRY_COMPARE(focusName(), QStringLiteral("txtPartyName"));
}

void TstPartyInfo::nameSearch()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    frmPartyInfo* w = openWindow();
    QVERIFY(w);
    DataGrid* grid = w->dgPartyInfo;

    enter(w->txtPartyName);
    QTest::keyClicks(w->txtPartyName, QStringLiteral("a"));
    // Every name of the chart but OTHER SERVICES INCOM holds an A.
    QCOMPARE(grid->rowCount(), rowsOf(QStringLiteral("tblPartyInfo")) - 1);
    QTest::keyClicks(w->txtPartyName, QStringLiteral("ir"));
    // After "air", only ALPHA AIR matches; O'BRIEN TRAVELS contains no "AIR".
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(grid->text(0, 0), QStringLiteral("14-10-002"));
    QCOMPARE(grid->text(0, 1), QStringLiteral("ALPHA AIR"));
    QCOMPARE(grid->view()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("PARTY CODE"));
    QCOMPARE(grid->view()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("PARTY NAME"));
    // Integer division gives widths of 93 and 183 pixels.
    QCOMPARE(grid->view()->columnWidth(0), 1400 / 15);
    QCOMPARE(grid->view()->columnWidth(1), 2750 / 15);
    QCOMPARE(grid->view()->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);

    // By code; the apostrophe is no trouble; "_" stands for any character.
    w->txtPartyName->setText(QStringLiteral("O'BRIEN"));
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(grid->text(0, 0), QStringLiteral("14-10-001"));
    // The underscore matches any one character, so R_V matches the RAV in O'BRIEN TRAVELS.
    w->txtPartyName->setText(QStringLiteral("R_V"));
    QCOMPARE(grid->rowCount(), 1);
    w->txtPartyName->setText(QStringLiteral("NOBODY"));
    QCOMPARE(grid->rowCount(), 0);

    // Leaving searches again: an account stored meanwhile shows.
    addAccount(QStringLiteral("17-10-001"), QStringLiteral("NOBODY HOME"));
    enter(w->txtPartyAddress);
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(grid->text(0, 1), QStringLiteral("NOBODY HOME"));
}

void TstPartyInfo::saveChecks_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("paymentTerm");
    QTest::addColumn<QString>("creditLimit");
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("closingStored");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");   // the box that has the focus afterwards

    const QString code = QStringLiteral("14-10-009");
    const QString name = QStringLiteral("NEW TRAVELS");
    const QString bal = QStringLiteral("100");
    const QString zero = QStringLiteral("0");
    const QString date = QStringLiteral("01/01/2024");
    const QString saveButton = QStringLiteral("cmdPartySave");

    // The date check of the activation comes first of all.
    QTest::newRow("date missing") << QString() << QString() << QString() << zero << zero
                                  << QStringLiteral("1_/01/2024") << true << QStringLiteral("Date is missing, please enter proper date")
                                  << QStringLiteral("mskDate");
    // 31 April does not exist, so the date is wrong rather than missing.
    QTest::newRow("wrong date") << code << name << bal << zero << zero << QStringLiteral("31/04/2024") << true
                                << QStringLiteral("Wrong date, please enter correct date") << QStringLiteral("mskDate");
    // Then the save's own checks, in their order.
    QTest::newRow("nothing typed") << QString() << QString() << QString() << QStringLiteral("x") << zero << date
                                   << false << QStringLiteral("Party Code is missing, Enter proper party code") << QStringLiteral("mskPartyCode");
    // One blank digit in the mask counts as a missing code.
    QTest::newRow("code digit blank") << QStringLiteral("14-1_-009") << name << bal << zero << zero << date << true
                                      << QStringLiteral("Party Code is missing, Enter proper party code") << QStringLiteral("mskPartyCode");
    // A name of spaces alone is blank. It is caught before the empty balance in the same row.
    QTest::newRow("blank name") << code << QStringLiteral("   ") << QString() << zero << zero << date << true
                                << QStringLiteral("Party name is missing, Blank name is not acceptable") << QStringLiteral("txtPartyName");
    // 14-10-001 already exists, so the balance check must come before the duplicate code check.
    QTest::newRow("balance empty") << QStringLiteral("14-10-001") << name << QString() << zero << zero << date
                                   << true << QStringLiteral("Balance is missing, please enter balance amount") << QStringLiteral("txtBalance");
    QTest::newRow("balance not a number") << code << name << QStringLiteral("1.2.3") << zero << zero << date << true
                                          << QStringLiteral("Wrong balance, please enter correct balance amount") << QStringLiteral("txtBalance");
    // A negative balance put in directly, not typed, is refused as wrong.
    QTest::newRow("balance negative") << code << name << QStringLiteral("-5") << zero << zero << date << true
                                      << QStringLiteral("Wrong balance, please enter correct balance amount") << QStringLiteral("txtBalance");
    // The letter O in 3O makes the payment term not a number.
    QTest::newRow("payment term not a number") << code << name << bal << QStringLiteral("3O") << zero << date << true
                                               << QStringLiteral("Wrong payment term, please enter payment term in digits") << QStringLiteral("txtPaymentTerm");
    // The comma makes 12,000 not digits. This check also precedes the duplicate code check.
    QTest::newRow("credit limit not a number") << QStringLiteral("14-10-001") << name << bal << zero
                                               << QStringLiteral("12,000") << date << true
                                               << QStringLiteral("Wrong credit limit, please enter credit limit in digits") << QStringLiteral("txtCreditLimit");
    QTest::newRow("same code") << QStringLiteral("14-10-001") << name << bal << zero << zero << date << false
                               << QStringLiteral("Party Code already exist, Duplication is not allowed") << QStringLiteral("mskPartyCode");
    // The code of a fixed account is a duplicate just as a seeded one is.
    QTest::newRow("fixed account's code") << Accounts::CashInHandCode << QStringLiteral("PETTY CASH") << bal << zero << zero
                                          << date << true << QStringLiteral("Party Code already exist, Duplication is not allowed")
                                          << QStringLiteral("mskPartyCode");
    QTest::newRow("same name") << code << QStringLiteral("ALPHA AIR") << bal << zero << zero << date << true
                               << QStringLiteral("Party Name already exist, Duplication is not allowed") << QStringLiteral("txtPartyName");
    // Name duplicates are found regardless of case and surrounding spaces, as the next row also
    // shows.
    QTest::newRow("name in other case") << code << QStringLiteral("Alpha Air") << bal << zero << zero << date << true
                                        << QStringLiteral("Party Name already exist, Duplication is not allowed") << QStringLiteral("txtPartyName");
    QTest::newRow("name with blanks") << code << QStringLiteral("  ALPHA AIR ") << bal << zero << zero << date
                                      << true << QStringLiteral("Party Name already exist, Duplication is not allowed") << QStringLiteral("txtPartyName");
    // When both code and name clash, the code is reported.
    QTest::newRow("code and name of two accounts") << QStringLiteral("14-10-001") << QStringLiteral("ALPHA AIR")
                                                   << bal << zero << zero << date << false
                                                   << QStringLiteral("Party Code already exist, Duplication is not allowed") << QStringLiteral("mskPartyCode");
    // With no closing date stored, this check fires before any date comparison and focus stays on
    // the Save button.
    QTest::newRow("no closing date") << code << name << bal << zero << zero << QStringLiteral("01/01/2020") << false
                                     << QStringLiteral("Closing date is missing, please specify closing date") << saveButton;
    // 30/12/2023 is one day before the stored 31/12/2023, so it is refused.
    QTest::newRow("day before closing") << code << name << bal << zero << zero << QStringLiteral("30/12/2023")
                                        << true << QStringLiteral("Sorry, you enter wrong date because data has closed at this date") << QStringLiteral("mskDate");
    // Accepted.
    QTest::newRow("closing date itself") << code << name << bal << zero << zero << QStringLiteral("31/12/2023")
                                         << true << QStringLiteral("Party Info. has added successfully") << QStringLiteral("mskPartyCode");
    // An empty payment term and credit limit are saved as 0 even though the boxes are never left.
    QTest::newRow("blank numbers are 0") << code << name << QStringLiteral("0") << QString() << QString() << date
                                         << true << QStringLiteral("Party Info. has added successfully") << QStringLiteral("mskPartyCode");
}

void TstPartyInfo::saveChecks()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, balance);
    QFETCH(QString, paymentTerm);
    QFETCH(QString, creditLimit);
    QFETCH(QString, date);
    QFETCH(bool, closingStored);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    // Created before the window opens, so every message box from load and save is recorded instead
    // of shown.
    ScriptedSeams seams;
    frmPartyInfo* w = openWindow();
    QVERIFY(w);
    // The closing date is deleted after the load, so the date box still shows it and only the save
    // finds it missing.
    if (!closingStored)
        db().exec(QStringLiteral("DELETE FROM tblClosingDate"));
    const Counts before = counts();

    w->mskPartyCode->setMaskText(code);
    w->txtPartyName->setText(name);
    w->txtBalance->setText(balance);
    w->txtPaymentTerm->setText(paymentTerm);
    w->txtCreditLimit->setText(creditLimit);
    w->mskDate->setMaskText(date);
    // Entering the description box leaves whichever box had focus, so its leave routine runs
    // before the click.
    enter(w->txtPartyDesc);
    clickSave(w);

    // Each case must produce exactly one message, and it must be the expected one.
    QCOMPARE(seams.texts(), QStringList{message});
    QCOMPARE(focusName(), focus);
    if (message == QStringLiteral("Party Info. has added successfully")) {
        QCOMPARE(seams.shown[0].kind, QStringLiteral("information"));
        // A successful save adds one row to each table: the account, its tblDBCR entry and the
        // opening posting.
        QCOMPARE(counts(), (Counts{before.accounts + 1, before.list + 1, before.postings + 1}));
        QCOMPARE(PartyCodeOf(name), code);
        // A successful save also sets WorkingDate to the date typed in the box.
        QCOMPARE(rt().WorkingDate, Dates::parseDmy(date));
        const QSqlRecord r = db().rows(QStringLiteral("SELECT PaymentTerm, CreditLimit FROM tblPartyInfo "
                                                      "WHERE PartyCode = ?"), {code}).first();
        // Blank boxes are stored as 0, so the expected value is worked out the same way.
        QCOMPARE(r.value(0).toInt(), paymentTerm.isEmpty() ? 0 : paymentTerm.toInt());
        QCOMPARE(r.value(1).toLongLong(), creditLimit.isEmpty() ? 0 : creditLimit.toLongLong());
    } else {
        QCOMPARE(seams.shown[0].kind, QStringLiteral("critical"));
        QCOMPARE(counts(), before);
        // Nothing typed is lost.
        QCOMPARE(w->txtPartyName->text(), name);
        QCOMPARE(w->txtBalance->text(), balance);
        QCOMPARE(w->mskDate->Text(), date.isEmpty() ? Dates::EmptyMask : date);
    }
}

void TstPartyInfo::dateCheckOnEveryActivation_data()
{
    QTest::addColumn<int>("how");   // 0 click, 1 Enter, 2 Space
    QTest::newRow("click") << 0;
    QTest::newRow("enter") << 1;
    QTest::newRow("space") << 2;
}

void TstPartyInfo::dateCheckOnEveryActivation()
{
    QFETCH(int, how);
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    ScriptedSeams seams;
    frmPartyInfo* w = openWindow();
    QVERIFY(w);
    fill(w, QStringLiteral("14-10-009"), QStringLiteral("NEW TRAVELS"));
    // 29 February 2023 does not exist, since 2023 is not a leap year.
    w->mskDate->setMaskText(QStringLiteral("29/02/2023"));
    const Counts before = counts();

    // Reaching the button checks nothing; activating it does, each time.
    enter(w->cmdPartySave);
    QVERIFY(seams.shown.isEmpty());
    for (int round = 0; round < 2; ++round) {
        if (how == 0)
            clickSave(w);
        else {
            // The refusal moved focus to the date box, so keyboard activations must bring focus
            // back to the button every round.
            enter(w->cmdPartySave);
            QTest::keyClick(w->cmdPartySave, how == 1 ? Qt::Key_Return : Qt::Key_Space);
        }
        // One new message per round: the check runs again on every activation, not only the first.
        QCOMPARE(seams.texts().size(), round + 1);
        QCOMPARE(seams.last(), QStringLiteral("Wrong date, please enter correct date"));
        QCOMPARE(focusName(), QStringLiteral("mskDate"));
    }
    QCOMPARE(counts(), before);

    // Mended, the same activation saves.
    w->mskDate->setMaskText(QStringLiteral("28/02/2024"));
    seams.clear();
    if (how == 0)
        clickSave(w);
    else {
        enter(w->cmdPartySave);
        QTest::keyClick(w->cmdPartySave, how == 1 ? Qt::Key_Return : Qt::Key_Space);
    }
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Party Info. has added successfully")});
}

void TstPartyInfo::saveWritesAndClears()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    ScriptedSeams seams;
    frmPartyInfo* w = openWindow();
    QVERIFY(w);

    // Typed as a user types, box after box.
    enter(w->mskPartyCode);
    // Seven digits fill the whole 17-10-001 mask; the dashes are part of the mask.
    QTest::keyClicks(w->mskPartyCode, QStringLiteral("1710001"));
    enter(w->txtPartyName);
    QTest::keyClicks(w->txtPartyName, QStringLiteral("  new travels "));
    enter(w->txtPartyAddress);
    QTest::keyClicks(w->txtPartyAddress, QStringLiteral(" 12 mall road"));
    enter(w->txtPartyPhone);
    QTest::keyClicks(w->txtPartyPhone, QStringLiteral("042-111"));
    enter(w->txtPartyFax);
    QTest::keyClicks(w->txtPartyFax, QStringLiteral("042-222 "));
    enter(w->txtPartyEmail);
    QTest::keyClicks(w->txtPartyEmail, QStringLiteral("Info@New.com"));
    enter(w->txtPartyDesc);
    QTest::keyClicks(w->txtPartyDesc, QStringLiteral("customer"));
    // Index 1 in the name-sorted list is MR KHAN, after ALI RAZA.
    w->cmbCareOf->setCurrentIndex(1);
    enter(w->txtCurrency);
    QTest::keyClicks(w->txtCurrency, QStringLiteral(" pkr"));
    enter(w->txtPaymentTerm);
    QTest::keyClicks(w->txtPaymentTerm, QStringLiteral("30"));
    enter(w->txtCreditLimit);
    // 9999999999 is larger than a 32-bit int, so it is read back below with toLongLong.
    QTest::keyClicks(w->txtCreditLimit, QStringLiteral("9999999999"));
    enter(w->txtBalance);
    QTest::keyClicks(w->txtBalance, QStringLiteral("1234567.875"));
    // Index 1 is CR, so the opening amount goes to the credit side.
    w->cmbDBCR->setCurrentIndex(1);
    enter(w->mskDate);
    // 1234567.875 has three decimals; the third is 5 after an odd 7, so it rounds up to
    // 1234567.88.
    QCOMPARE(w->txtBalance->text(), QStringLiteral("1234567.88"));   // half to even at 2 decimals
    QTest::keyClicks(w->mskDate, QStringLiteral("15012024"));
    // The hint is captured before the save so the test can show the save leaves it unchanged.
    const QString lastCode = w->txtLastCode->text();
    QVERIFY(!lastCode.isEmpty());
    clickSave(w);

    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Party Info. has added successfully")});
    QCOMPARE(seams.shown[0].kind, QStringLiteral("information"));
    const QString code = QStringLiteral("17-10-001");
    const QSqlRecord a = db().rows(QStringLiteral(
        "SELECT PartyName, PartyAddress, PartyPhone, PartyFax, PartyEmail, PartyDesc, CareOf, UserName, Currency, "
        "PaymentTerm, CreditLimit FROM tblPartyInfo WHERE PartyCode = ?"), {code}).value(0);
    // The name is trimmed and upper-cased.
    QCOMPARE(a.value(0).toString(), QStringLiteral("NEW TRAVELS"));
    QCOMPARE(a.value(1).toString(), QStringLiteral("12 MALL ROAD"));
    QCOMPARE(a.value(2).toString(), QStringLiteral("042-111"));
    // The trailing space after the fax number is dropped.
    QCOMPARE(a.value(3).toString(), QStringLiteral("042-222"));
    // The e-mail keeps its case.
    QCOMPARE(a.value(4).toString(), QStringLiteral("Info@New.com"));
    QCOMPARE(a.value(5).toString(), QStringLiteral("CUSTOMER"));
    QCOMPARE(a.value(6).toString(), QStringLiteral("MR KHAN"));
    QCOMPARE(a.value(7).toString(), QStringLiteral("ADMIN"));
    // The currency is upper-cased but keeps its leading space.
    QCOMPARE(a.value(8).toString(), QStringLiteral(" PKR"));
    QCOMPARE(a.value(9).toInt(), 30);
    QCOMPARE(a.value(10).toLongLong(), Q_INT64_C(9999999999));
    QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblDBCR WHERE PartyCode = ?"), {code}).toInt(), 1);
    const Rows opening = db().rows(QStringLiteral(
        "SELECT VoucherType, VoucherNo, VDate, PartyName, PartyDR, PartyCR, PartyBalance, PartyDesc, CareOf, "
        "UserName, EntryDate FROM tblPartyBalance WHERE PartyCode = ?"), {code});
    QCOMPARE(opening.size(), 1);
    const QSqlRecord& o = opening.first();
    QCOMPARE(o.value(0).toString(), QStringLiteral("JV"));
    QCOMPARE(o.value(1).toInt(), 0);
    QCOMPARE(Dates::fromDb(o.value(2)), QDate(2024, 1, 15));
    QCOMPARE(o.value(3).toString(), QStringLiteral("NEW TRAVELS"));
    // Money raw values are in ten-thousandths: 1234567.88 × 10000 = 12345678800. With CR chosen,
    // the debit is 0, the credit holds the amount and the balance is its negative.
    QCOMPARE(Money::fromDb(o.value(4)).raw(), 0);
    QCOMPARE(Money::fromDb(o.value(5)).raw(), Q_INT64_C(12345678800));
    QCOMPARE(Money::fromDb(o.value(6)).raw(), Q_INT64_C(-12345678800));
    QCOMPARE(o.value(7).toString(), QStringLiteral("OPENING BALANCE"));
    QCOMPARE(o.value(8).toString(), QStringLiteral("MR KHAN"));
    QCOMPARE(o.value(9).toString(), QStringLiteral("ADMIN"));
    // VDate is the typed date, while EntryDate is the today set in init.
    QCOMPARE(Dates::fromDb(o.value(10)), QDate(2024, 3, 15));

    // Cleared for the next account; the care-of person, side, date and hint stay.
    QCOMPARE(w->mskPartyCode->Text(), Accounts::EmptyCode);
    // The balance box is emptied, not set to 0. The next test depends on that.
    for (QLineEdit* box : {w->txtPartyName, w->txtPartyAddress, w->txtPartyPhone, w->txtPartyFax,
                           w->txtPartyEmail, w->txtPartyDesc, w->txtBalance, w->txtCurrency})
        QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));
    QCOMPARE(w->txtPaymentTerm->text(), QStringLiteral("0"));
    QCOMPARE(w->txtCreditLimit->text(), QStringLiteral("0"));
    QCOMPARE(w->cmbCareOf->currentText(), QStringLiteral("MR KHAN"));
    QCOMPARE(w->cmbDBCR->currentText(), QStringLiteral("CR"));
    QCOMPARE(w->mskDate->Text(), QStringLiteral("15/01/2024"));
    QCOMPARE(w->txtLastCode->text(), lastCode);
    // The emptied name lists every account, the new one among them.
    QCOMPARE(w->dgPartyInfo->rowCount(), rowsOf(QStringLiteral("tblPartyInfo")));
    QCOMPARE(focusName(), QStringLiteral("mskPartyCode"));
}

void TstPartyInfo::secondSaveNeedsTheBalanceBox()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    ScriptedSeams seams;
    frmPartyInfo* w = openWindow();
    QVERIFY(w);
    fill(w, QStringLiteral("14-10-009"), QStringLiteral("FIRST"));
    clickSave(w);
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Party Info. has added successfully")});

    // The save emptied the balance box: the next account must visit it.
    seams.clear();
    // The balance box is not touched, so it is still empty from the last save.
    w->mskPartyCode->setMaskText(QStringLiteral("14-10-010"));
    w->txtPartyName->setText(QStringLiteral("SECOND"));
    clickSave(w);
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Balance is missing, please enter balance amount")});
    QCOMPARE(focusName(), QStringLiteral("txtBalance"));

    // Entered and left, it says 0; an opening balance of 0 is still posted.
    enter(w->mskDate);
    QCOMPARE(w->txtBalance->text(), QStringLiteral("0"));
    seams.clear();
    clickSave(w);
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Party Info. has added successfully")});
    // A zero opening balance still writes one posting, with 0 on both sides.
    const Rows opening = db().rows(QStringLiteral("SELECT PartyDR, PartyCR, PartyBalance, PartyDesc, VoucherNo "
                                                  "FROM tblPartyBalance WHERE PartyCode = ?"),
                                   {QStringLiteral("14-10-010")});
    QCOMPARE(opening.size(), 1);
    QCOMPARE(Money::fromDb(opening[0].value(0)).raw(), 0);
    QCOMPARE(Money::fromDb(opening[0].value(1)).raw(), 0);
    QCOMPARE(Money::fromDb(opening[0].value(2)).raw(), 0);
    QCOMPARE(opening[0].value(3).toString(), QStringLiteral("OPENING BALANCE"));
    QCOMPARE(opening[0].value(4).toInt(), 0);
}

void TstPartyInfo::nameWithAnApostrophe()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    ScriptedSeams seams;
    frmPartyInfo* w = openWindow();
    QVERIFY(w);
    // The key filter keeps the apostrophe out of what is typed or pasted into
    // the name box; a name put there otherwise is stored as it stands.
    fill(w, QStringLiteral("17-10-002"), QStringLiteral(" D'Souza & Sons' "));
    clickSave(w);
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Party Info. has added successfully")});
    // The name is stored trimmed but with its own case and both apostrophes.
    QCOMPARE(PartyNameOf(QStringLiteral("17-10-002")), QStringLiteral("D'Souza & Sons'"));
    // Looking the code up by the name in lower case still finds it, so the lookup ignores case.
    QCOMPARE(PartyCodeOf(QStringLiteral("d'souza & sons'")), QStringLiteral("17-10-002"));
    QCOMPARE(db().scalar(QStringLiteral("SELECT PartyName FROM tblPartyBalance WHERE PartyCode = ?"),
                         {QStringLiteral("17-10-002")}).toString(),
             QStringLiteral("D'Souza & Sons'"));
    // The search handles a leading apostrophe in the typed text.
    w->txtPartyName->setText(QStringLiteral("'SOUZA"));
    QCOMPARE(w->dgPartyInfo->rowCount(), 1);
    QCOMPARE(w->dgPartyInfo->text(0, 0), QStringLiteral("17-10-002"));

    // The same name again, in capitals: a duplicate.
    seams.clear();
    // Only the case differs from the stored name, so the duplicate check refuses it.
    fill(w, QStringLiteral("17-10-003"), QStringLiteral("D'SOUZA & SONS'"));
    clickSave(w);
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Party Name already exist, Duplication is not allowed")});
}

void TstPartyInfo::databaseErrorKeepsTheTypedValues()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    ScriptedSeams seams;
    frmPartyInfo* w = openWindow();
    QVERIFY(w);
    fill(w, QStringLiteral("14-10-009"), QStringLiteral("NEW TRAVELS"));
    w->txtPartyEmail->setText(QStringLiteral("new@travels.com"));
    // The opening posting cannot be written.
    db().exec(QStringLiteral("ALTER TABLE tblPartyBalance RENAME TO tblPartyBalanceGone"));
    const int accounts = rowsOf(QStringLiteral("tblPartyInfo"));
    clickSave(w);

    QCOMPARE(seams.shown.size(), 1);
    QCOMPARE(seams.shown[0].kind, QStringLiteral("critical"));
    QVERIFY2(seams.last().startsWith(QStringLiteral("Party Info. has not added because of a database error:\n")), qPrintable(seams.last()));
    // The message must carry text after the fixed prefix.
    QVERIFY(seams.last().size() > QStringLiteral("Party Info. has not added because of a database error:\n").size());   // the database's own words follow
    // The account count is unchanged and tblDBCR stays empty, so the earlier writes were undone
    // along with the failed one.
    QCOMPARE(rowsOf(QStringLiteral("tblPartyInfo")), accounts);
    QCOMPARE(rowsOf(QStringLiteral("tblDBCR")), 0);
    // No transaction is left open after the failure.
    QCOMPARE(db().transactionDepth(), 0);
    // After the failure every box, including ones the save would clear, keeps what was put in it.
    QCOMPARE(w->mskPartyCode->Text(), QStringLiteral("14-10-009"));
    QCOMPARE(w->txtPartyName->text(), QStringLiteral("NEW TRAVELS"));
    QCOMPARE(w->txtPartyAddress->text(), QStringLiteral("MALL ROAD"));
    QCOMPARE(w->txtPartyEmail->text(), QStringLiteral("new@travels.com"));
    QCOMPARE(w->txtBalance->text(), QStringLiteral("100"));
    QCOMPARE(w->mskDate->Text(), QStringLiteral("01/01/2024"));
}

void TstPartyInfo::cancelHidesCloseUnloads()
{
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    frmPartyInfo* w = openWindow();
    QVERIFY(w);
    w->txtPartyName->setText(QStringLiteral("HALF TYPED"));
    w->cmbDBCR->setCurrentIndex(1);

    QTest::mouseClick(w->cmdPartyCancel, Qt::LeftButton);
    // Cancel only hides the window; the same instance still exists.
    QVERIFY(!w->isVisible());
    QVERIFY(frmPartyInfo::exists());

    // Shown again: no new load, everything as it was.
    addCareOf(QStringLiteral("AAA FIRST"));
    storeClosingDate(QDate(2024, 6, 30));
    // Reopening returns the same pointer, and the half-typed name and CR side are still there.
    QCOMPARE(openWindow(), w);
    QCOMPARE(w->txtPartyName->text(), QStringLiteral("HALF TYPED"));
    QCOMPARE(w->cmbDBCR->currentText(), QStringLiteral("CR"));
    QCOMPARE(w->cmbCareOf->count(), 2);
    QCOMPARE(w->mskDate->Text(), QStringLiteral("31/12/2023"));

    // The close image unloads it: the next opening loads afresh.
    QTest::mouseClick(w->imgCancel, Qt::LeftButton);
    // Deferred deletes are flushed so the unload via the close image takes effect before exists()
    // is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frmPartyInfo::exists());
    w = openWindow();
    QVERIFY(w);
    QCOMPARE(w->txtPartyName->text(), QString());
    QCOMPARE(w->cmbDBCR->currentText(), QStringLiteral("DR"));
    QCOMPARE(w->txtBalance->text(), QStringLiteral("0"));
    // A fresh load reads the third care-of name. AAA FIRST sorts first and is selected, and the
    // date shows the new closing date.
    QCOMPARE(w->cmbCareOf->count(), 3);
    QCOMPARE(w->cmbCareOf->currentText(), QStringLiteral("AAA FIRST"));
    QCOMPARE(w->mskDate->Text(), QStringLiteral("30/06/2024"));
}

void TstPartyInfo::numbersAlikeInBothAccountWindows_data()
{
    QTest::addColumn<bool>("modify");
    QTest::addColumn<QString>("text");    // put in both the payment term and the credit limit
    QTest::addColumn<bool>("leave");      // whether each box is entered and left before the save
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("stored");
    for (const bool modify : {false, true}) {
        const char* window = modify ? "modify" : "new";
        // Spaces alone become 0 when the boxes are left, and the save stores 0.
        QTest::addRow("%s, spaces alone, left", window) << modify << QStringLiteral("   ") << true
                                                        << QStringLiteral("0") << 0;
        // Not left, the box keeps " 30 " on screen, yet the save stores 30.
        QTest::addRow("%s, digits between spaces", window) << modify << QStringLiteral(" 30 ") << false
                                                           << QStringLiteral(" 30 ") << 30;
    }
}

// The new and the modify account windows read a payment term and a credit
// limit alike: spaces around the digits are no part of the number, and a box
// holding spaces alone is blank, so 0 once it is left.
void TstPartyInfo::numbersAlikeInBothAccountWindows()
{
    QFETCH(bool, modify);
    QFETCH(QString, text);
    QFETCH(bool, leave);
    QFETCH(QString, shown);
    QFETCH(int, stored);
    KORVANT_OPEN_SHARED(tmp);
    prepareDatabase();
    ScriptedSeams seams;

    QLineEdit* term = nullptr;
    QLineEdit* limit = nullptr;
    QLineEdit* elsewhere = nullptr;
    QPushButton* button = nullptr;
    QString code;
    QString done;
    if (modify) {
        OpenModPartyInfo();
        frmModPartyInfo* w = frmModPartyInfo::instance();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Typing the name of a seeded account and then leaving the name list loads that account,
        // which fills the code box.
        enter(w->cmbPartyName);
        w->cmbPartyName->setEditText(QStringLiteral("ALPHA AIR"));
        enter(w->mskOldPartyCode);
        QCOMPARE(w->mskPartyCode->Text(), QStringLiteral("14-10-002"));
        term = w->txtPaymentTerm;
        limit = w->txtCreditLimit;
        elsewhere = w->txtPartyDesc;
        button = w->cmdPartyModify;
        code = QStringLiteral("14-10-002");
        done = QStringLiteral("The modification process of opening balance has completed");
    } else {
        frmPartyInfo* w = openWindow();
        QVERIFY(w);
        fill(w, QStringLiteral("14-10-009"), QStringLiteral("NEW TRAVELS"));
        term = w->txtPaymentTerm;
        limit = w->txtCreditLimit;
        elsewhere = w->txtPartyDesc;
        button = w->cmdPartySave;
        code = QStringLiteral("14-10-009");
        done = QStringLiteral("Party Info. has added successfully");
    }

    term->setText(text);
    limit->setText(text);
    // Entering term, limit and then elsewhere makes each of the two number boxes run its leave
    // routine once.
    if (leave) {
        enter(term);
        enter(limit);
        enter(elsewhere);
    }
    QCOMPARE(term->text(), shown);
    QCOMPARE(limit->text(), shown);

    // The button's action is run through its Events object rather than by a click; activate() must
    // return true.
    QVERIFY(Events::of(button)->activate());
    QCOMPARE(seams.texts(), QStringList{done});
    const QSqlRecord r =
        db().rows(QStringLiteral("SELECT PaymentTerm, CreditLimit FROM tblPartyInfo WHERE PartyCode = ?"), {code})
            .first();
    // Both columns must hold the number read from the same text, whichever window saved it.
    QCOMPARE(r.value(0).toInt(), stored);
    QCOMPARE(r.value(1).toInt(), stored);
}

QTEST_MAIN(TstPartyInfo)
#include "tst_partyinfo.moc"
