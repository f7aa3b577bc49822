// The care-of persons register and its window, driven as a user does, on
// both engines: the checks and their messages in order, names stored
// trimmed and unique without regard to case, the live list.

#include "accounts/CareOf.h"
#include "accounts/frmCareOf.h"
#include "core/data/DbConnection.h"
#include "core/data/Lookups.h"
#include "core/forms/DataGrid.h"
#include "core/forms/Events.h"
#include "core/forms/RunState.h"
#include "core/forms/Seams.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

struct Person {
    QString name;
    QString designation;
    QString userName;
};

QList<Person> stored()
{
    QList<Person> out;
    for (const QSqlRecord& r : DbConnection::shared().rows(
             QStringLiteral("SELECT Name, Designation, UserName FROM tblCareOf ORDER BY Name")))
        out << Person{r.value(0).toString(), r.value(1).toString(), r.value(2).toString()};
    return out;
}

QStringList storedNames()
{
    QStringList out;
    for (const Person& p : stored())
        out << p.name;
    return out;
}

QStringList gridNames(const DataGrid* grid)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->text(r, 0);
    return out;
}

// Unloads the window, so the next test loads a fresh one.
void unloadWindow()
{
    if (frmCareOf::exists())
        frmCareOf::instance()->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TstCareOf : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TestSupport::addEngineRows(); }
    void init()
    {
        rt().reset();
        rt().CurrentUserName = QStringLiteral("CLERK");
    }
    void cleanup() { unloadWindow(); }

    void saveChecksInTheirOrder_data();
    void saveChecksInTheirOrder();
    void savedNameIsTrimmedAndUniqueWithoutCase();
    void nameWithApostropheIsStoredAndFound();
    void liveListShowsNamesContainingTheText();
    void searchTakesBackslashAsItself_data();
    void searchTakesBackslashAsItself();
    void cancelHidesAndCloseUnloads();
    void databaseErrorsAreShown();

private:
    frmCareOf* openWindow();
};

frmCareOf* TstCareOf::openWindow()
{
    OpenCareOf();
    frmCareOf* w = frmCareOf::instance();
    if (!QTest::qWaitForWindowActive(w))
        qWarning("the care-of window did not become active");
    return w;
}

void TstCareOf::saveChecksInTheirOrder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("designation");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    const QString dup = QStringLiteral("User already created, please choose another one");
    QTest::newRow("registered name") << "SMITH" << "CLERK" << dup << "txtName";
    QTest::newRow("registered name in other case") << "smith" << "CLERK" << dup << "txtName";
    QTest::newRow("registered name with blanks around") << "  SMITH " << "CLERK" << dup << "txtName";
    // The duplicate test runs first, before the blank designation.
    QTest::newRow("registered name, no designation") << "Smith" << "" << dup << "txtName";
    QTest::newRow("blank name") << "   " << "" << QStringLiteral("Name is missing, please enter name") << "txtName";
    QTest::newRow("blank designation") << "JONES" << "   " << QStringLiteral("Designation is missing, please enter designation") << "txtDesignation";
    // Half of a character beyond U+FFFF, as a paste from another program can
    // bring it, is refused by the database's connection, not stored changed.
    QTest::newRow("half of a character")
        << "JONES" << QStringLiteral("DRIVER ") + QChar(0xD83D) + QStringLiteral("X")
        << "a text holding half of a character (a lone UTF-16 surrogate) cannot be stored" << "txtName";
}

void TstCareOf::saveChecksInTheirOrder()
{
    QFETCH(QString, name);
    QFETCH(QString, designation);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    KORVANT_OPEN_SHARED(tmp);
    AddCareOf(QStringLiteral("SMITH"), QStringLiteral("MANAGER"), QStringLiteral("ADMIN"));
    ScriptedSeams seams;

    frmCareOf* w = openWindow();
    // Set as a paste or a program would, past the key filter that would
    // make the letters capitals.
    w->txtName->setText(name);
    w->txtDesignation->setText(designation);
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);

    QCOMPARE(seams.texts(), QStringList{message});
    QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(storedNames(), QStringList{QStringLiteral("SMITH")});
    // The boxes keep what was typed.
    QCOMPARE(w->txtName->text(), name);
}

void TstCareOf::savedNameIsTrimmedAndUniqueWithoutCase()
{
    KORVANT_OPEN_SHARED(tmp);
    AddCareOf(QStringLiteral("ZAHID"), QStringLiteral("AGENT"), QStringLiteral("ADMIN"));
    ScriptedSeams seams;
    frmCareOf* w = openWindow();

    // Typed: letters become capitals; the blanks around go at the save.
    w->txtName->setFocus();
    QTest::keyClicks(w->txtName, QStringLiteral("  mary ann "));
    QTest::keyClicks(w->txtDesignation, QStringLiteral(" driver "));
    QCOMPARE(w->txtName->text(), QStringLiteral("  MARY ANN "));
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);

    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Care of person has created successfully")});
    QCOMPARE(seams.shown.first().kind, QStringLiteral("information"));
    const QList<Person> people = stored();
    QCOMPARE(people.size(), 2);
    QCOMPARE(people[0].name, QStringLiteral("MARY ANN"));
    QCOMPARE(people[0].designation, QStringLiteral("DRIVER"));
    QCOMPARE(people[0].userName, QStringLiteral("CLERK"));
    // The whole register is listed, the boxes are empty, the name box has the focus.
    QCOMPARE(gridNames(w->dgCareOf), QStringList({"MARY ANN", "ZAHID"}));
    QCOMPARE(w->dgCareOf->text(0, 1), QStringLiteral("DRIVER"));
    QVERIFY(w->txtName->text().isEmpty());
    QVERIFY(w->txtDesignation->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), w->txtName);
    // The name checked is the name stored: the other lists see it as stored.
    QCOMPARE(CareOfNames(), QStringList({"MARY ANN", "ZAHID"}));

    // The same name again, in small letters and with blanks: refused.
    seams.clear();
    w->txtName->setText(QStringLiteral(" Mary Ann"));
    w->txtDesignation->setText(QStringLiteral("CLERK"));
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("User already created, please choose another one")});
    QCOMPARE(stored().size(), 2);

    // The database refuses it too, whoever writes it.
    QVERIFY_THROWS_EXCEPTION(DbError, AddCareOf(QStringLiteral("zahid"), QStringLiteral("X"), QStringLiteral("ADMIN")));
    // Another workstation adding the name between the check and the insert:
    // the duplicate message, not a success, and the texts stay.
    seams.clear();
    w->txtName->setText(QStringLiteral("NEW ONE"));
    w->txtDesignation->setText(QStringLiteral("CLERK"));
    QVERIFY(w->cmdSave_Check());
    AddCareOf(QStringLiteral("new one"), QStringLiteral("X"), QStringLiteral("OTHER"));
    w->cmdSave_Click();
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("User already created, please choose another one")});
    QCOMPARE(w->txtName->text(), QStringLiteral("NEW ONE"));
    QCOMPARE(stored().size(), 3);
}

void TstCareOf::nameWithApostropheIsStoredAndFound()
{
    KORVANT_OPEN_SHARED(tmp);
    ScriptedSeams seams;
    frmCareOf* w = openWindow();

    // A name with an apostrophe that reaches the box (set, not typed) is
    // stored and found like any other.
    w->txtName->setText(QStringLiteral("D'SOUZA"));
    w->txtDesignation->setText(QStringLiteral("O'CLOCK MAN"));
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("Care of person has created successfully")});
    QCOMPARE(storedNames(), QStringList{QStringLiteral("D'SOUZA")});
    QCOMPARE(stored().first().designation, QStringLiteral("O'CLOCK MAN"));
    QVERIFY(CareOfExists(QStringLiteral("d'souza ")));
    QCOMPARE(CareOfNames(), QStringList{QStringLiteral("D'SOUZA")});
    w->txtName->setText(QStringLiteral("D'S"));
    QCOMPARE(gridNames(w->dgCareOf), QStringList{QStringLiteral("D'SOUZA")});
    seams.clear();
    w->txtName->setText(QStringLiteral("d'souza"));
    w->txtDesignation->setText(QStringLiteral("CLERK"));
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    QCOMPARE(seams.texts(), QStringList{QStringLiteral("User already created, please choose another one")});

    // Pasted into the box, the text passes the free-text key filter like
    // typed text: the apostrophe is kept out, the letters become capitals.
    w->txtName->clear();
    w->txtName->setFocus();
    Events::of(w->txtName)->typeText(QStringLiteral("o'neil"));
    QCOMPARE(w->txtName->text(), QStringLiteral("ONEIL"));
}

void TstCareOf::liveListShowsNamesContainingTheText()
{
    KORVANT_OPEN_SHARED(tmp);
    for (const char* n : {"ZED", "ALI KHAN", "JOHN", "BILAL"})
        AddCareOf(QString::fromLatin1(n), QStringLiteral("STAFF"), QStringLiteral("ADMIN"));
    ScriptedSeams seams;
    frmCareOf* w = openWindow();

    // Empty right after opening.
    QCOMPARE(w->dgCareOf->rowCount(), 0);
    // One letter typed lists every name containing it, by name.
    w->txtName->setFocus();
    QTest::keyClicks(w->txtName, QStringLiteral("a"));
    QCOMPARE(gridNames(w->dgCareOf), QStringList({"ALI KHAN", "BILAL"}));
    QCOMPARE(w->dgCareOf->text(0, 1), QStringLiteral("STAFF"));
    QCOMPARE(w->dgCareOf->view()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("NAME"));
    QCOMPARE(w->dgCareOf->view()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("DESIGNATION"));
    QCOMPARE(w->dgCareOf->view()->columnWidth(0), 2050 / 15);
    QCOMPARE(w->dgCareOf->view()->columnWidth(1), 2100 / 15);

    struct Case {
        const char* text;
        QStringList names;
    };
    const QList<Case> cases{
        {"al", {"ALI KHAN", "BILAL"}},   // without regard to case
        {"J_HN", {"JOHN"}},              // "_" stands for any one character
        {"A%N", {"ALI KHAN"}},           // "%" for any run of characters
        {"Q", {}},
        {"", {"ALI KHAN", "BILAL", "JOHN", "ZED"}},
    };
    for (const Case& c : cases) {
        w->txtName->setText(QString::fromLatin1(c.text));
        QCOMPARE(gridNames(w->dgCareOf), c.names);
    }
    QVERIFY(seams.texts().isEmpty());
}

void TstCareOf::searchTakesBackslashAsItself_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("ends in a backslash") << QStringLiteral("X\\") << QStringList{"X\\"};
    QTest::newRow("a backslash alone") << QStringLiteral("\\") << QStringList({"A\\B", "X\\"});
    QTest::newRow("backslash before a letter") << QStringLiteral("\\b") << QStringList{"A\\B"};
    QTest::newRow("percent still a wildcard") << QStringLiteral("0%") << QStringList{"50%"};
    QTest::newRow("letters beyond ASCII, any case") << QStringLiteral("ğ") << QStringList{"ÇAĞ"};
}

void TstCareOf::searchTakesBackslashAsItself()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, names);
    KORVANT_OPEN_SHARED(tmp);
    for (const QString& name : {QStringLiteral("50%"), QStringLiteral("A\\B"), QStringLiteral("X\\"),
                                QStringLiteral("ÇAĞ")})
        AddCareOf(name, QStringLiteral("STAFF"), QStringLiteral("ADMIN"));
    QStringList found;
    for (const QSqlRecord& r : CareOfContaining(typed))
        found << r.value(0).toString();
    QCOMPARE(found, names);
}

void TstCareOf::cancelHidesAndCloseUnloads()
{
    KORVANT_OPEN_SHARED(tmp);
    AddCareOf(QStringLiteral("SMITH"), QStringLiteral("MANAGER"), QStringLiteral("ADMIN"));
    ScriptedSeams seams;
    frmCareOf* w = openWindow();
    QCOMPARE(w->windowTitle(), QStringLiteral("CARE OF"));
    QCOMPARE(w->lblCareOf->text(), QStringLiteral("CARE OF"));
    QCOMPARE(w->ShortCaption, QStringLiteral("CARE OF"));
    w->txtName->setText(QStringLiteral("SM"));
    w->txtDesignation->setText(QStringLiteral("HALF DONE"));

    // CANCEL hides the window; the menu item shows it again as it was.
    QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QVERIFY(frmCareOf::exists());
    OpenCareOf();
    QCOMPARE(frmCareOf::instance(), w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->txtDesignation->text(), QStringLiteral("HALF DONE"));
    QCOMPARE(gridNames(w->dgCareOf), QStringList{QStringLiteral("SMITH")});

    // The close image unloads it: the next opening loads it afresh.
    w->imgCancel_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frmCareOf::exists());
    frmCareOf* again = openWindow();
    QVERIFY(again->txtName->text().isEmpty());
    QVERIFY(again->txtDesignation->text().isEmpty());
    QCOMPARE(again->dgCareOf->rowCount(), 0);
    QVERIFY(seams.texts().isEmpty());
}

void TstCareOf::databaseErrorsAreShown()
{
    KORVANT_OPEN_SHARED(tmp);
    ScriptedSeams seams;
    frmCareOf* w = openWindow();
    w->txtName->setText(QStringLiteral("NEW"));
    w->txtDesignation->setText(QStringLiteral("CLERK"));
    DbConnection::shared().close();
    // The lookup and the save report the failure; nothing claims success.
    w->txtName->setText(QStringLiteral("NEWER"));
    QCOMPARE(seams.shown.size(), 1);
    QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
    seams.clear();
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    QCOMPARE(seams.shown.size(), 1);
    QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
    QVERIFY(!seams.texts().contains(QStringLiteral("Care of person has created successfully")));
    seams.clear();
    w->cmdSave_Click();
    QCOMPARE(seams.shown.size(), 1);
    QCOMPARE(seams.shown.first().kind, QStringLiteral("critical"));
}

QTEST_MAIN(TstCareOf)
#include "tst_careof.moc"
