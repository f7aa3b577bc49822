// The shared date checks on both engines: the calendar check of a typed
// date, a period's two dates in their order, the closed period, and the
// dates written into date boxes.

#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/forms/DateChecks.h"
#include "core/forms/Events.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

// A window with a date box and one other box, shown and active, so that a
// check can be seen to move the focus.
struct DateForm {
    // The window is shown and activated so that focus changes are real and hasFocus can be
    // checked.
    QWidget window;
    MaskBox* date = new MaskBox(QString::fromLatin1(MaskBox::DateMask));
    // This box takes the focus before each check. A refusal shows itself by the focus moving back
    // to date or end.
    QLineEdit* other = new QLineEdit;
    // The end of a period that starts in `date`.
    MaskBox* end = new MaskBox(QString::fromLatin1(MaskBox::DateMask));

    // The layout on window takes ownership of the three boxes, so they are deleted with the
    // window.
    DateForm()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(date);
        layout->addWidget(other);
        layout->addWidget(end);
        window.show();
        window.activateWindow();
    }
    // qWaitForWindowActive returns false if the window never became active. Focus checks are
    // meaningless then, so each case verifies ready() first.
    bool ready() { return QTest::qWaitForWindowActive(&window); }
    // Types the text into the date box and leaves the focus on the other box.
    void enter(const QString& text)
    {
        // setMaskText puts the text into the date box, and the focus then moves to other, so every
        // check starts with the date box not focused.
        date->setMaskText(text);
        other->setFocus();
    }
};

void storeClosingDate(const QDate& d)
{
    // The date is inserted through DbConnection::shared(), so this needs the shared connection of
    // the current case to be open.
    DbConnection::shared().exec(QStringLiteral("INSERT INTO tblClosingDate (ClosingDate) VALUES (?)"),
                                {Dates::toDb(d)});
}

} // namespace

class TstDateChecks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    // rt() is reset before every case, so flags such as DateValid and FirstOpenDate never carry
    // over from the previous row.
    void init() { rt().reset(); }

    void checkDate_data();
    void checkDate();
    void checkDateFromLostFocusKeepsTheFocus();
    void checkPeriod_data();
    void checkPeriod();
    void checkClosingDate_data();
    void checkClosingDate();
    void closingDateMissing();
    void newClosingDateGuardsAtOnce();
    void showDate();
};

void TstDateChecks::checkDate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");   // empty: accepted

    const QString missing = QStringLiteral("Date is missing, please enter proper date");
    const QString wrong = QStringLiteral("Wrong date, please enter correct date");
    QTest::newRow("empty") << QString() << missing;
    // A "_" left by the mask in any place counts as a missing date, not a wrong one.
    QTest::newRow("day digit missing") << QStringLiteral("1_/05/2024") << missing;
    QTest::newRow("year digit missing") << QStringLiteral("15/05/202_") << missing;
    QTest::newRow("month 13") << QStringLiteral("15/13/2024") << wrong;
    QTest::newRow("month 00") << QStringLiteral("15/00/2024") << wrong;
    QTest::newRow("day 00") << QStringLiteral("00/05/2024") << wrong;
    QTest::newRow("day 32") << QStringLiteral("32/01/2024") << wrong;
    QTest::newRow("31 April") << QStringLiteral("31/04/2024") << wrong;
    QTest::newRow("30 April") << QStringLiteral("30/04/2024") << QString();
    QTest::newRow("29 Feb leap") << QStringLiteral("29/02/2024") << QString();
    QTest::newRow("29 Feb not leap") << QStringLiteral("29/02/2023") << wrong;
    // 1900 and 2100 are not divisible by 400, so they have no 29 February. The year 2000 is, and
    // its 29/02 is accepted.
    QTest::newRow("29 Feb 1900") << QStringLiteral("29/02/1900") << wrong;
    QTest::newRow("29 Feb 2100") << QStringLiteral("29/02/2100") << wrong;
    QTest::newRow("29 Feb 2000") << QStringLiteral("29/02/2000") << QString();
    // Years run from 1800 to 9999. 31/12/1799 is refused and 01/01/1800 is accepted.
    QTest::newRow("year 1799") << QStringLiteral("31/12/1799") << wrong;
    QTest::newRow("year 1800") << QStringLiteral("01/01/1800") << QString();
    QTest::newRow("year 0000") << QStringLiteral("01/01/0000") << wrong;
    QTest::newRow("year 9999") << QStringLiteral("31/12/9999") << QString();
}

void TstDateChecks::checkDate()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    ScriptedSeams seams;
    DateForm form;
    QVERIFY(form.ready());
    form.enter(typed);
    QVERIFY(form.other->hasFocus());

    // The flag is set to the opposite of the expected result, so the comparison at 545 proves that
    // the check itself wrote it.
    rt().DateValid = !message.isEmpty();   // the check must set it either way
    const bool ok = CheckDate(form.date);

    QCOMPARE(ok, message.isEmpty());
    QCOMPARE(rt().DateValid, ok);
    if (ok) {
        QVERIFY(seams.shown.isEmpty());
        QVERIFY(form.other->hasFocus());
        // An accepted date reads back through DateOf as the same day Dates::parseDmy makes of the
        // typed text.
        QCOMPARE(DateOf(form.date), Dates::parseDmy(typed));
    } else {
        QCOMPARE(seams.shown.size(), 1);
        QCOMPARE(seams.shown[0].kind, QStringLiteral("critical"));
        QCOMPARE(seams.shown[0].text, message);
        QVERIFY(form.date->hasFocus());
        QVERIFY(!DateOf(form.date).isValid());
    }
}

void TstDateChecks::checkDateFromLostFocusKeepsTheFocus()
{
    // The windows run the check as the date box is left: a refused date
    // brings the focus straight back, with one message.
    ScriptedSeams seams;
    DateForm form;
    QVERIFY(form.ready());
    // The check runs in the box's LostFocus handler, so pressing Tab triggers it the way a window
    // would.
    Events::of(form.date)->LostFocus = [&] { CheckDate(form.date); };
    form.date->setFocus();
    form.date->setMaskText(QStringLiteral("29/02/2023"));
    QTest::keyClick(form.date, Qt::Key_Tab);
    QVERIFY(form.date->hasFocus());
    // seams.texts() holds every message shown. If the focus coming back fired the check a second
    // time, the list would hold two texts.
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Wrong date, please enter correct date")});
    QVERIFY(!rt().DateValid);

    seams.clear();
    // Once the date is corrected, the same Tab now moves on to the other box without a message and
    // sets DateValid.
    form.date->setMaskText(QStringLiteral("28/02/2023"));
    QTest::keyClick(form.date, Qt::Key_Tab);
    QVERIFY(form.other->hasFocus());
    QVERIFY(seams.shown.isEmpty());
    QVERIFY(rt().DateValid);
}

void TstDateChecks::checkPeriod_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");   // empty: accepted
    // This column says which box gets the focus back on a refusal: the end box when true, the
    // start box otherwise.
    QTest::addColumn<bool>("focusInEnd");   // else in the start box when refused

    const QString startAfterEnd = QStringLiteral("Starting date is greater than ending date, please enter proper date");
    QTest::newRow("start before the end") << "01/03/2024" << "31/03/2024" << QString() << false;
    QTest::newRow("one day") << "15/03/2024" << "15/03/2024" << QString() << false;
    QTest::newRow("start a day after the end") << "01/04/2024" << "31/03/2024" << startAfterEnd << false;
    QTest::newRow("start centuries after the end") << "31/12/9999" << "01/01/1800" << startAfterEnd << false;
    QTest::newRow("start missing") << "01/04/20__" << "31/03/2024" << QStringLiteral("Date is missing, please enter proper date") << false;
    // The order is looked at only once both are dates.
    QTest::newRow("end impossible") << "01/04/2024" << "31/02/2024" << QStringLiteral("Wrong date, please enter correct date") << true;
}

void TstDateChecks::checkPeriod()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    QFETCH(bool, focusInEnd);
    ScriptedSeams seams;
    DateForm form;
    QVERIFY(form.ready());
    // The end box is filled before enter(), so the focus is on other when CheckPeriod runs.
    form.end->setMaskText(to);
    form.enter(from);

    rt().DateValid = !message.isEmpty();
    const bool ok = CheckPeriod(form.date, form.end);

    QCOMPARE(ok, message.isEmpty());
    QCOMPARE(rt().DateValid, ok);
    if (ok) {
        QVERIFY(seams.shown.isEmpty());
        QVERIFY(form.other->hasFocus());
        // For an accepted period, PeriodFaultOf on the two stored dates agrees that there is no
        // fault.
        QCOMPARE(PeriodFaultOf(DateOf(form.date), DateOf(form.end)), PeriodFault::None);
    } else {
        QCOMPARE(seams.texts(), QStringList{message});
        QCOMPARE(seams.shown[0].kind, QStringLiteral("critical"));
        QVERIFY((focusInEnd ? form.end : form.date)->hasFocus());
    }
}

void TstDateChecks::checkClosingDate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");   // empty: accepted

    // Closing date 31/12/2023.
    QTest::newRow("on the closing date") << QStringLiteral("31/12/2023") << QStringLiteral("Sorry, you enter wrong date because data has closed at this date");
    // The closing date itself is closed. 01/01/2024, the day after it, is the first date accepted.
    QTest::newRow("before it") << QStringLiteral("30/12/2023") << QStringLiteral("Sorry, you enter wrong date because data has closed at this date");
    QTest::newRow("years before it") << QStringLiteral("01/01/1800") << QStringLiteral("Sorry, you enter wrong date because data has closed at this date");
    QTest::newRow("first open date") << QStringLiteral("01/01/2024") << QString();
    QTest::newRow("later") << QStringLiteral("15/06/2024") << QString();
    // The calendar check runs first, so an incomplete or impossible date gets that check's
    // message, not the closed-period one.
    QTest::newRow("unchecked incomplete date") << QStringLiteral("01/01/20__") << QStringLiteral("Date is missing, please enter proper date");
    QTest::newRow("unchecked impossible date") << QStringLiteral("31/02/2024") << QStringLiteral("Wrong date, please enter correct date");
}

void TstDateChecks::checkClosingDate()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    KORVANT_OPEN_SHARED(tmp);
    // Every row uses the closing date 31/12/2023.
    storeClosingDate(QDate(2023, 12, 31));
    ScriptedSeams seams;
    DateForm form;
    QVERIFY(form.ready());
    form.enter(typed);

    // The flag is set to the opposite of the expected result, so the comparison at 657 shows the
    // check wrote it.
    rt().ClosingDateValid = !message.isEmpty();
    const bool ok = CheckClosingDate(form.date);

    QCOMPARE(ok, message.isEmpty());
    QCOMPARE(rt().ClosingDateValid, ok);
    if (ok) {
        QVERIFY(seams.shown.isEmpty());
        QVERIFY(form.other->hasFocus());
    } else {
        QCOMPARE(seams.shown.size(), 1);
        QCOMPARE(seams.shown[0].kind, QStringLiteral("critical"));
        QCOMPARE(seams.shown[0].text, message);
        QVERIFY(form.date->hasFocus());
    }
}

void TstDateChecks::closingDateMissing()
{
    KORVANT_OPEN_SHARED(tmp);
    ScriptedSeams seams;
    DateForm form;
    QVERIFY(form.ready());
    // The case's database has no closing date stored yet.
    QVERIFY(!StoredClosingDate().isValid());

    // Every date is refused, and the focus stays where it is.
    for (const QString& typed : {QStringLiteral("01/01/2024"), QStringLiteral("31/12/9999")}) {
        seams.clear();
        form.enter(typed);
        rt().ClosingDateValid = true;
        QVERIFY(!CheckClosingDate(form.date));
        QVERIFY(!rt().ClosingDateValid);
        QCOMPARE(seams.texts(), QStringList{QStringLiteral("Closing date is missing, please specify closing date")});
        QCOMPARE(seams.shown[0].kind, QStringLiteral("critical"));
        // Unlike a refused date, a missing closing date does not pull the focus back into the date
        // box.
        QVERIFY(form.other->hasFocus());
    }

    // A row without a date is no closing date either.
    DbConnection::shared().exec(QStringLiteral("INSERT INTO tblClosingDate (ClosingDate) VALUES (NULL)"));
    seams.clear();
    // After the NULL row is inserted, the check still reports the closing date as missing.
    QVERIFY(!CheckClosingDate(form.date));
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Closing date is missing, please specify closing date")});
}

void TstDateChecks::newClosingDateGuardsAtOnce()
{
    KORVANT_OPEN_SHARED(tmp);
    ScriptedSeams seams;
    DateForm form;
    QVERIFY(form.ready());
    storeClosingDate(QDate(2023, 12, 31));
    // StoredClosingDate reads back the date just inserted.
    QCOMPARE(StoredClosingDate(), QDate(2023, 12, 31));
    form.enter(QStringLiteral("15/03/2024"));
    QVERIFY(CheckClosingDate(form.date));

    // The closing-date window moves the date on: the same box is now closed.
    DbConnection::shared().exec(QStringLiteral("UPDATE tblClosingDate SET ClosingDate = ?"),
                                {Dates::toDb(QDate(2024, 3, 31))});
    // The box is not touched between the two calls. The second refusal shows that CheckClosingDate
    // reads the stored date on every call.
    QVERIFY(!CheckClosingDate(form.date));
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Sorry, you enter wrong date because data has closed at this date")});
    form.enter(QStringLiteral("01/04/2024"));
    // A date after the new closing date of 31/03/2024 is accepted again.
    QVERIFY(CheckClosingDate(form.date));
}

void TstDateChecks::showDate()
{
    MaskBox box{QString::fromLatin1(MaskBox::DateMask)};
    ShowDate(QDate(2024, 3, 5), &box);
    // Day and month are padded to two digits: 5 March shows as 05/03.
    QCOMPARE(box.Text(), QStringLiteral("05/03/2024"));
    ShowDate(QDate(1800, 1, 1), &box);
    QCOMPARE(box.Text(), QStringLiteral("01/01/1800"));
    ShowDate(QDate(2023, 12, 31), &box);
    QCOMPARE(box.Text(), QStringLiteral("31/12/2023"));
    ShowDate(QDate(), &box);
    // An invalid date leaves only the mask's placeholders in the box.
    QCOMPARE(box.Text(), QStringLiteral("__/__/____"));

    rt().FirstOpenDate = QDate(2024, 1, 1);
    ShowFirstOpenDate(&box);
    QCOMPARE(box.Text(), QStringLiteral("01/01/2024"));
    // No closing date stored: the zero date, which the date check accepts.
    rt().FirstOpenDate = QDate();
    ShowFirstOpenDate(&box);
    QCOMPARE(box.Text(), QStringLiteral("30/12/1899"));
    ScriptedSeams seams;
    // The zero date shown for an empty FirstOpenDate passes CheckDate, so a window showing it does
    // not refuse its own default.
    QVERIFY(CheckDate(&box));
}

QTEST_MAIN(TstDateChecks)
#include "tst_datechecks.moc"
