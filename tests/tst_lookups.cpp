// Account lookups, name lists and voucher numbering on both engines.

#include "core/data/Dates.h"
#include "core/data/DbConnection.h"
#include "core/forms/Events.h"
#include "core/forms/LookupBoxes.h"
#include "core/forms/MaskBox.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

const QString ObrienName = QStringLiteral("O'BRIEN TRAVELS");

void addAccount(const QString& code, const QString& name)
{
    // Binds code and name as parameters and fills no other column, so the rest of each new row
    // takes the table's defaults.
    DbConnection::shared().exec(QStringLiteral("INSERT INTO tblPartyInfo (PartyCode, PartyName) VALUES (?, ?)"),
                                {code, name});
}

// A chart with group accounts, a name with an apostrophe and a lower-case
// name, besides the four fixed accounts of a new database.
void addChart()
{
    // Codes ending in -000 are group heads. The name lists drop them, but the code lookup, the
    // name lookup and the name check still find them.
    addAccount(QStringLiteral("14-10-000"), QStringLiteral("AIRLINES GROUP"));
    addAccount(QStringLiteral("14-10-001"), ObrienName);
    addAccount(QStringLiteral("14-10-002"), QStringLiteral("ALPHA AIR"));
    addAccount(QStringLiteral("14-20-000"), QStringLiteral("AGENTS GROUP"));
    // Stored in lower case so that the tests show a lookup typed in capitals still matches it, and
    // that the lists keep its stored case.
    addAccount(QStringLiteral("17-10-001"), QStringLiteral("zeta customer"));
    addAccount(QStringLiteral("21-11-000"), QStringLiteral("VEHICLES"));
    addAccount(QStringLiteral("21-11-001"), QStringLiteral("BUS LEA-1234"));
    addAccount(QStringLiteral("21-12-001"), QStringLiteral("FUEL"));
}

// Amounts are zero and the name is always CASH IN HAND, even for another code. Only the type,
// number and date matter to the numbering tests; the date goes through Dates::toDb as the program
// stores it.
void addPosting(const QString& type, int number, const QDate& date, const QString& desc = QStringLiteral("LINE"),
                const QString& code = QStringLiteral("19-10-001"))
{
    DbConnection::shared().exec(
        QStringLiteral("INSERT INTO tblPartyBalance (VoucherType, VoucherNo, VDate, PartyCode, PartyName, "
                       "PartyDR, PartyCR, PartyBalance, PartyDesc) VALUES (?, ?, ?, ?, ?, 0, 0, 0, ?)"),
        {type, number, Dates::toDb(date), code, QStringLiteral("CASH IN HAND"), desc});
}

// A window with an editable name list, a code box and a date and number box.
struct Form {
    // Declared first, so it is built before the boxes. The layout below reparents each box to it,
    // and its destructor then deletes them.
    QWidget window;
    QComboBox* name = new QComboBox;
    MaskBox* code = new MaskBox(QString::fromLatin1(MaskBox::CodeMask));
    MaskBox* date = new MaskBox(QString::fromLatin1(MaskBox::DateMask));
    QLineEdit* number = new QLineEdit;

    Form()
    {
        // Editable so that setEditText can put free text that matches no item, as a user typing a
        // name would.
        name->setEditable(true);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(name);
        layout->addWidget(code);
        layout->addWidget(date);
        layout->addWidget(number);
    }
    // The focus checks need an active window; a false return makes the caller's QVERIFY stop the
    // test.
    bool shown()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

// Copies the item texts in list order, so a whole list can be checked with one QCOMPARE.
QStringList itemsOf(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out.append(box->itemText(i));
    return out;
}

} // namespace

class TstLookups : public QObject {
    Q_OBJECT
private slots:
    // Global data: every test function below runs once for each engine row.
    void initTestCase_data() { TestSupport::addEngineRows(); }
    // Clears run state such as PartyNameValid and WorkingDate, so one test's values cannot reach
    // the next.
    void init() { rt().reset(); }

    void getPartyCode_data();
    void getPartyCode();
    void getPartyName_data();
    void getPartyName();
    void checkPartyName_data();
    void checkPartyName();
    void partyNameListsLeaveGroupsOut();
    void fillingKeepsTheTypedText();
    void fillCareOfNames();
    void nextVoucherNumber();
    void nextVoucherNoFillsTheBoxes();
};

void TstLookups::getPartyCode_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code");

    QTest::newRow("exact") << QStringLiteral("ALPHA AIR") << QStringLiteral("14-10-002");
    QTest::newRow("other case") << QStringLiteral("alpha Air") << QStringLiteral("14-10-002");
    QTest::newRow("blanks around") << QStringLiteral("  ALPHA AIR ") << QStringLiteral("14-10-002");
    QTest::newRow("stored lower case") << QStringLiteral("ZETA CUSTOMER") << QStringLiteral("17-10-001");
    QTest::newRow("apostrophe") << ObrienName << QStringLiteral("14-10-001");
    QTest::newRow("apostrophe other case") << QStringLiteral("o'brien travels") << QStringLiteral("14-10-001");
    QTest::newRow("group account") << QStringLiteral("AIRLINES GROUP") << QStringLiteral("14-10-000");
    QTest::newRow("cash account") << QStringLiteral("CASH IN HAND") << QStringLiteral("19-10-001");
    QTest::newRow("unknown") << QStringLiteral("NOBODY") << Accounts::EmptyCode;
    // A prefix must not match, so the lookup compares whole names after case and blanks are set
    // aside.
    QTest::newRow("part of a name") << QStringLiteral("ALPHA") << Accounts::EmptyCode;
    // The % sign must be taken as text: ALPHA% is not a name, so nothing is found.
    QTest::newRow("wildcards are text") << QStringLiteral("ALPHA%") << Accounts::EmptyCode;
    QTest::newRow("injection") << QStringLiteral("' OR '1'='1") << Accounts::EmptyCode;
    QTest::newRow("empty") << QString() << Accounts::EmptyCode;
}

void TstLookups::getPartyCode()
{
    QFETCH(QString, typed);
    QFETCH(QString, code);
    KORVANT_OPEN_SHARED_FOR_ROWS(addChart);
    Form form;
    form.code->setMaskText(QStringLiteral("20-10-001"));   // a stale code is replaced either way
    form.name->setEditText(typed);
    GetPartyCode(form.name, form.code);
    QCOMPARE(form.code->Text(), code);
    // The same rows also drive PartyCodeOf, which is checked against the same expected code
    // without any box.
    QCOMPARE(PartyCodeOf(typed), code == Accounts::EmptyCode ? QString() : code);
}

void TstLookups::getPartyName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");

    QTest::newRow("account") << QStringLiteral("14-10-001") << ObrienName;
    QTest::newRow("cash account") << QStringLiteral("19-10-001") << QStringLiteral("CASH IN HAND");
    QTest::newRow("group account") << QStringLiteral("21-11-000") << QStringLiteral("VEHICLES");
    // An underscore is an unfilled mask place; a code with any such place gives an empty name
    // instead of a lookup.
    QTest::newRow("incomplete code") << QStringLiteral("14-1_-001") << QString();
    QTest::newRow("serial missing") << QStringLiteral("14-10-00_") << QString();
    QTest::newRow("empty code") << QString() << QString();
    QTest::newRow("unknown code") << QStringLiteral("99-99-999") << QString();
}

void TstLookups::getPartyName()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    KORVANT_OPEN_SHARED_FOR_ROWS(addChart);
    Form form;
    FillPartyNames(form.name);
    // Starting from other text shows that the box is overwritten even when the result is empty.
    form.name->setEditText(QStringLiteral("SOMETHING TYPED"));
    int changes = 0;
    // Installed after the fill and the typing, so the count holds only what GetPartyName causes.
    Events::of(form.name)->Change = [&] { ++changes; };

    form.code->setMaskText(typed);
    GetPartyName(form.code, form.name);
    QCOMPARE(form.name->currentText(), name);
    QCOMPARE(changes, 1);   // the name box's change handler sees the new text once
    // A listed name is picked as the list's item.
    const int listed = form.name->findText(name);
    QCOMPARE(form.name->currentIndex(), listed);
}

void TstLookups::checkPartyName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("found");

    QTest::newRow("exact") << QStringLiteral("ALPHA AIR") << true;
    QTest::newRow("other case and blanks") << QStringLiteral(" alpha air") << true;
    QTest::newRow("apostrophe") << QStringLiteral("O'Brien Travels") << true;
    QTest::newRow("group account passes") << QStringLiteral("AGENTS GROUP") << true;
    QTest::newRow("unknown") << QStringLiteral("NOBODY") << false;
    QTest::newRow("injection") << QStringLiteral("x' OR '1'='1") << false;
    QTest::newRow("empty") << QString() << false;
}

void TstLookups::checkPartyName()
{
    QFETCH(QString, typed);
    QFETCH(bool, found);
    KORVANT_OPEN_SHARED_FOR_ROWS(addChart);
    // The message boxes go to the seams, where seams.shown and texts() read them back, so no
    // dialog waits for a click.
    ScriptedSeams seams;
    Form form;
    QVERIFY(form.shown());
    // Focus starts on the number box: a found name must leave it there, and a missing one must
    // move it to the name box.
    form.number->setFocus();
    form.name->setEditText(typed);

    // Seeded with the opposite of the expected result, so the test proves that CheckPartyName
    // writes the flag both ways.
    rt().PartyNameValid = !found;
    QCOMPARE(CheckPartyName(form.name), found);
    QCOMPARE(rt().PartyNameValid, found);
    if (found) {
        QVERIFY(seams.shown.isEmpty());
        QVERIFY(form.number->hasFocus());
    } else {
        QCOMPARE(seams.texts(), QStringList{QStringLiteral("Party name not found, please enter correct party name")});
        QCOMPARE(seams.shown[0].kind, QStringLiteral("critical"));
        QVERIFY(form.name->hasFocus());
    }
}

void TstLookups::partyNameListsLeaveGroupsOut()
{
    KORVANT_OPEN_SHARED(tmp);
    addChart();
    QComboBox list;

    // Every posting account by name, any case, the cash account included.
    FillPartyNames(&list);
    // Nine names: the 8 chart rows plus the 4 fixed accounts make 12, less the 3 group heads
    // 14-10-000, 14-20-000 and 21-11-000.
    const QStringList all{QStringLiteral("ALPHA AIR"), QStringLiteral("BUS LEA-1234"), QStringLiteral("CASH IN HAND"),
                          QStringLiteral("FUEL"), ObrienName, QStringLiteral("OTHER SERVICES INCOM"),
                          QStringLiteral("SALES INCOME"), QStringLiteral("STOCK EXPENSE ACCOUNT"),
                          QStringLiteral("zeta customer")};
    QCOMPARE(itemsOf(&list), all);
    QCOMPARE(PostingAccountNames(), all);

    // The voucher and service lists leave the cash account out too.
    QStringList withoutCash = all;
    withoutCash.removeAll(QStringLiteral("CASH IN HAND"));
    FillPartyNamesExceptCash(&list);
    QCOMPARE(itemsOf(&list), withoutCash);

    // Hotels (class 14) and vehicles (21-11), group heads left out.
    FillPartyNamesBetween(&list, QStringLiteral("14-00-000"), QStringLiteral("14-99-999"));
    QCOMPARE(itemsOf(&list), (QStringList{QStringLiteral("ALPHA AIR"), ObrienName}));
    // The range starts at the group head itself, which is still left out: the group rule drops it,
    // not the range bound.
    FillPartyNamesBetween(&list, QStringLiteral("21-11-000"), QStringLiteral("21-11-999"));
    QCOMPARE(itemsOf(&list), QStringList{QStringLiteral("BUS LEA-1234")});
    FillPartyNamesBetween(&list, QStringLiteral("30-00-000"), QStringLiteral("39-99-999"));
    QCOMPARE(list.count(), 0);

    // A group head of any class and group is left out, whatever its digits.
    addAccount(QStringLiteral("99-99-000"), QStringLiteral("LAST GROUP"));
    addAccount(QStringLiteral("99-99-001"), QStringLiteral("LAST ACCOUNT"));
    QVERIFY(PostingAccountNames().contains(QStringLiteral("LAST ACCOUNT")));
    QVERIFY(!PostingAccountNames().contains(QStringLiteral("LAST GROUP")));
}

void TstLookups::fillingKeepsTheTypedText()
{
    KORVANT_OPEN_SHARED(tmp);
    addChart();
    Form form;
    FillPartyNames(form.name);
    // The full count, kept to prove that a refill neither doubles the list nor loses items.
    const int count = form.name->count();
    int changes = 0;
    Events::of(form.name)->Change = [&] { ++changes; };

    // A refill (the windows refill on every activation) leaves the text and
    // does not run the change handler; the list is not doubled.
    form.name->setEditText(QStringLiteral("ALP"));
    // Reset after setEditText, whose own change may have counted, so only the refill's effect is
    // measured.
    changes = 0;
    FillPartyNames(form.name);
    QCOMPARE(form.name->currentText(), QStringLiteral("ALP"));
    QCOMPARE(form.name->currentIndex(), -1);   // no stale item behind the typed text
    QCOMPARE(form.name->count(), count);
    QCOMPARE(changes, 0);

    // Selects a listed item, so that the next refill must find the same name again among its new
    // items.
    SetComboText(form.name, ObrienName);
    addAccount(QStringLiteral("14-10-003"), QStringLiteral("BETA AIR"));
    FillPartyNames(form.name);
    // One more than before after adding BETA AIR: the refill rebuilds the list from the table
    // instead of appending to it.
    QCOMPARE(form.name->count(), count + 1);
    QCOMPARE(form.name->currentText(), ObrienName);
    QCOMPARE(form.name->itemText(form.name->currentIndex()), ObrienName);

    // A fixed list keeps its chosen item.
    QComboBox fixed;
    FillPartyNames(&fixed);
    SetComboText(&fixed, QStringLiteral("FUEL"));
    // Switching to the list without the cash account keeps FUEL, which the new list also holds.
    FillPartyNamesExceptCash(&fixed);
    QCOMPARE(fixed.currentText(), QStringLiteral("FUEL"));
}

void TstLookups::fillCareOfNames()
{
    KORVANT_OPEN_SHARED(tmp);
    QComboBox list;
    list.setEditable(true);
    // Typed before any fill, so the test can show that a fill of an empty register leaves the text
    // alone.
    list.setEditText(QStringLiteral("TYPED"));

    // An empty register: empty list, text unchanged.
    FillCareOfNames(&list);
    QCOMPARE(list.count(), 0);
    QCOMPARE(list.currentText(), QStringLiteral("TYPED"));

    for (const QString& name : {QStringLiteral("ZAHID"), QStringLiteral("d'souza"), QStringLiteral("MIKE")})
        DbConnection::shared().exec(QStringLiteral("INSERT INTO tblCareOf (Name, Designation, UserName) VALUES (?, ?, ?)"),
                                    {name, QStringLiteral("AGENT"), QStringLiteral("ADMIN")});
    // Care-of names are unique without regard to case.
    QVERIFY_THROWS_EXCEPTION(DbError,
        DbConnection::shared().exec(QStringLiteral("INSERT INTO tblCareOf (Name, Designation) VALUES (?, ?)"),
                                    {QStringLiteral("Mike"), QStringLiteral("AGENT")}));

    // The alphabetically first name is shown, whatever the box showed before.
    int changes = 0;
    Events::of(&list)->Change = [&] { ++changes; };
    SetComboText(&list, QStringLiteral("MIKE"));
    // Reset after SetComboText, so that only the fill's own change is counted.
    changes = 0;
    FillCareOfNames(&list);
    // Sorted without regard to case: byte order would put the lower-case d'souza after ZAHID.
    const QStringList expected{QStringLiteral("d'souza"), QStringLiteral("MIKE"), QStringLiteral("ZAHID")};
    QCOMPARE(itemsOf(&list), expected);
    QCOMPARE(CareOfNames(), expected);
    QCOMPARE(list.currentText(), QStringLiteral("d'souza"));
    // Exactly one change: the fill replaces MIKE with d'souza, the first name.
    QCOMPARE(changes, 1);
}

void TstLookups::nextVoucherNumber()
{
    KORVANT_OPEN_SHARED(tmp);
    // Nothing posted: every type starts at 1.
    QCOMPARE(NextVoucherNumber(QStringLiteral("JV")), 1);
    QCOMPARE(NextVoucherNumber(QStringLiteral("CP")), 1);

    // Opening rows are journal rows numbered 0: the first journal is still 1.
    addPosting(QStringLiteral("JV"), 0, QDate(2024, 1, 1), QStringLiteral("OPENING BALANCE"));
    addPosting(QStringLiteral("JV"), 0, QDate(2024, 1, 1), QStringLiteral("OPENING BALANCE"), QStringLiteral("20-10-001"));
    // The highest JV number is 0, so the next is 0 + 1 = 1.
    QCOMPARE(NextVoucherNumber(QStringLiteral("JV")), 1);

    // Cash paid 1, 2 and 7 on various dates: 8, over all dates.
    addPosting(QStringLiteral("CP"), 1, QDate(2024, 5, 1));
    addPosting(QStringLiteral("CP"), 7, QDate(2024, 2, 1));
    addPosting(QStringLiteral("CP"), 2, QDate(2024, 12, 31));
    // The highest number is 7 whatever the dates or the order of insertion, so 7 + 1 = 8.
    QCOMPARE(NextVoucherNumber(QStringLiteral("CP")), 8);
    // A voucher dated before all others still takes the highest number plus one.
    addPosting(QStringLiteral("CP"), 8, QDate(2023, 1, 1));
    QCOMPARE(NextVoucherNumber(QStringLiteral("CP")), 9);

    // Types are numbered independently.
    QCOMPARE(NextVoucherNumber(QStringLiteral("CR")), 1);
    addPosting(QStringLiteral("IV"), 4, QDate(2024, 6, 1));
    QCOMPARE(NextVoucherNumber(QStringLiteral("IV")), 5);
    QCOMPARE(NextVoucherNumber(QStringLiteral("JV")), 1);
    addPosting(QStringLiteral("JV"), 1, QDate(2024, 6, 1));
    // Two lines of voucher 1 still give a highest number of 1, so the next is 2.
    addPosting(QStringLiteral("JV"), 1, QDate(2024, 6, 1));   // a second line of the same voucher
    QCOMPARE(NextVoucherNumber(QStringLiteral("JV")), 2);
    QCOMPARE(NextVoucherNumber(QStringLiteral("IV")), 5);
}

void TstLookups::nextVoucherNoFillsTheBoxes()
{
    KORVANT_OPEN_SHARED(tmp);
    addPosting(QStringLiteral("CP"), 3, QDate(2024, 5, 1));
    Form form;

    form.date->setMaskText(QStringLiteral("01/01/2020"));
    // The highest CP number is 3, so the box gets 4. The date box is also parsed into
    // rt().WorkingDate.
    NextVoucherNo(form.date, form.number, QStringLiteral("CP"));
    QCOMPARE(form.number->text(), QStringLiteral("4"));
    QCOMPARE(rt().WorkingDate, QDate(2020, 1, 1));

    // No BR rows exist, so the count starts again at 1 for that type.
    NextVoucherNo(form.date, form.number, QStringLiteral("BR"));
    QCOMPARE(form.number->text(), QStringLiteral("1"));

    // A type change while the date box is incomplete still numbers the
    // voucher; the working date is then no date, so nothing can be saved on it.
    form.date->setMaskText(QStringLiteral("15/0_/2024"));
    NextVoucherNo(form.date, form.number, QStringLiteral("CP"));
    QCOMPARE(form.number->text(), QStringLiteral("4"));
    QVERIFY(!rt().WorkingDate.isValid());
}

// QTEST_MAIN provides main with the application object the widgets need. The moc include that
// follows builds the meta-object for this file's Q_OBJECT class.
QTEST_MAIN(TstLookups)
#include "tst_lookups.moc"
