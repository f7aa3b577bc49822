// The cost of password hashes: the shipped setting is the production cost
// (Argon2id at least at libsodium's interactive limits), a misspelt setting
// never lowers it, and a stored hash verifies whatever the setting is now,
// since it carries the parameters it was made with. The tests themselves
// hash at the library's least cost.

#include "core/data/Passwords.h"
#include "core/data/Settings.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sodium.h>

namespace {

// The parameters written into an encoded Argon2id hash.
struct Encoded {
    QString algorithm;
    unsigned long long memoryKiB = 0;
    unsigned long long passes = 0;
};

Encoded parametersOf(const QString& hash)
{
    static const QRegularExpression re(QStringLiteral("^\\$(argon2id)\\$v=19\\$m=(\\d+),t=(\\d+),p=1\\$"));
    const QRegularExpressionMatch m = re.match(hash);
    if (!m.hasMatch())
        return {};
    return {m.captured(1), m.captured(2).toULongLong(), m.captured(3).toULongLong()};
}

} // namespace

class TstPasswords : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void shippedCostIsProductionCost();
    void testsHashAtTheLeastCost();
    void costNames_data();
    void costNames();
    void hashVerifiesUnderAnotherCost_data();
    void hashVerifiesUnderAnotherCost();

private:
    void useSetting(const QString& cost);
    QTemporaryDir dir_;
    QByteArray testDefaults_;
};

void TstPasswords::initTestCase()
{
    QVERIFY(dir_.isValid());
    testDefaults_ = qgetenv("KORVANT_DEFAULTS");
    qputenv("KORVANT_CONFIG", dir_.filePath(QStringLiteral("korvant.ini")).toUtf8());
}

void TstPasswords::cleanup()
{
    QFile::remove(dir_.filePath(QStringLiteral("korvant.ini")));
    qputenv("KORVANT_DEFAULTS", testDefaults_);
}

void TstPasswords::useSetting(const QString& cost)
{
    // Written as a user writes the file: the value is what follows "=".
    QFile f(dir_.filePath(QStringLiteral("korvant.ini")));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[Security]\nPasswordCost=" + cost.toUtf8() + "\n");
}

void TstPasswords::shippedCostIsProductionCost()
{
    const QString shipped = QStringLiteral(KORVANT_SHIPPED_DEFAULTS);
    QVERIFY(QFileInfo::exists(shipped));
    // The shipped settings alone, read as the program reads them.
    qputenv("KORVANT_DEFAULTS", shipped.toUtf8());
    const QString name = Settings::passwordCost();
    const std::optional<Passwords::Cost> cost = Passwords::costNamed(name);
    QVERIFY2(cost, qPrintable(name));
    QVERIFY(cost->opsLimit >= crypto_pwhash_OPSLIMIT_INTERACTIVE);
    QVERIFY(cost->memLimit >= crypto_pwhash_MEMLIMIT_INTERACTIVE);

    // A hash made under them carries that cost.
    const QString hash = Passwords::hash(QStringLiteral("Secret#1"));
    const Encoded e = parametersOf(hash);
    QCOMPARE(e.algorithm, QStringLiteral("argon2id"));
    QVERIFY(e.passes >= crypto_pwhash_OPSLIMIT_INTERACTIVE);
    QVERIFY(e.memoryKiB * 1024 >= crypto_pwhash_MEMLIMIT_INTERACTIVE);
    QVERIFY(Passwords::verify(hash, QStringLiteral("Secret#1")));
}

void TstPasswords::testsHashAtTheLeastCost()
{
    // The suite's own settings keep every other test quick.
    const Encoded e = parametersOf(Passwords::hash(QStringLiteral("Secret#1")));
    QCOMPARE(e.algorithm, QStringLiteral("argon2id"));
    QCOMPARE(e.passes, static_cast<unsigned long long>(crypto_pwhash_OPSLIMIT_MIN));
    QCOMPARE(e.memoryKiB * 1024, static_cast<unsigned long long>(crypto_pwhash_MEMLIMIT_MIN));
}

void TstPasswords::costNames_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<qulonglong>("ops");
    QTest::addColumn<qulonglong>("mem");
    QTest::addColumn<bool>("warns");
    const auto row = [](const char* tag, const char* setting, qulonglong ops, qulonglong mem, bool warns) {
        QTest::newRow(tag) << QString::fromLatin1(setting) << ops << mem << warns;
    };
    row("interactive", "interactive", crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE, false);
    row("moderate, any case and blanks", " Moderate ", crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_MODERATE,
        false);
    row("sensitive", "SENSITIVE", crypto_pwhash_OPSLIMIT_SENSITIVE, crypto_pwhash_MEMLIMIT_SENSITIVE, false);
    row("minimum", "minimum", crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN, false);
    // A setting that names no cost never weakens the hashes.
    row("misspelt", "minimun", crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE, true);
    row("a number", "1", crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE, true);
    row("empty", "", crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE, true);
}

void TstPasswords::costNames()
{
    QFETCH(QString, setting);
    QFETCH(qulonglong, ops);
    QFETCH(qulonglong, mem);
    QFETCH(bool, warns);
    useSetting(setting);
    if (warns)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("names no cost")));
    const Passwords::Cost cost = Passwords::configuredCost();
    QCOMPARE(qulonglong(cost.opsLimit), ops);
    QCOMPARE(qulonglong(cost.memLimit), mem);
}

void TstPasswords::hashVerifiesUnderAnotherCost_data()
{
    QTest::addColumn<QString>("madeAt");
    QTest::addColumn<QString>("settingNow");
    QTest::newRow("made at interactive, setting now minimum") << "interactive" << "minimum";
    QTest::newRow("made at minimum, setting now interactive") << "minimum" << "interactive";
}

void TstPasswords::hashVerifiesUnderAnotherCost()
{
    QFETCH(QString, madeAt);
    QFETCH(QString, settingNow);
    const QString hash = Passwords::hash(QStringLiteral("Secret#1"), *Passwords::costNamed(madeAt));
    useSetting(settingNow);
    QVERIFY(Passwords::verify(hash, QStringLiteral("Secret#1")));
    QVERIFY(!Passwords::verify(hash, QStringLiteral("secret#1")));
}

QTEST_GUILESS_MAIN(TstPasswords)
#include "tst_passwords.moc"
