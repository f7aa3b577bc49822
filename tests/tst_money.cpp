/*
 * Tests Money, an amount held as a signed 64-bit count of ten-thousandths. The tests cover parsing
 * text into that count with half-to-even rounding, printing it in plain, fixed and grouped forms,
 * exact repeated addition, refusing bad text, and plus and minus that give an empty optional
 * rather than wrapping. Each _data slot fills named columns that its paired slot fetches once per
 * row.
 */
#include "core/data/Amounts.h"
#include "core/data/Money.h"

#include <QTest>

#include <limits>
#include <optional>

class TstMoney : public QObject {
    Q_OBJECT
private slots:
    void parseAndPrint_data();
    void parseAndPrint();
    void roundingHalfToEven_data();
    void roundingHalfToEven();
    void millionAdditionsStayExact();
    void refusesBadText();
    void fixedAndGrouped();
    void checkedSumsNeverWrap();
};

// Raw is the text times 10000, so "12.50" gives 125000, and plain printing drops trailing zeros to
// give "12.5".
void TstMoney::parseAndPrint_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qlonglong>("raw");
    QTest::addColumn<QString>("plain");
    QTest::newRow("whole") << "7" << 70000LL << "7";
    QTest::newRow("trailing zeros") << "12.50" << 125000LL << "12.5";
    QTest::newRow("leading point") << ".5" << 5000LL << "0.5";
    QTest::newRow("trailing point") << "5." << 50000LL << "5";
    QTest::newRow("negative") << "-3.25" << -32500LL << "-3.25";
    QTest::newRow("four decimals") << "0.0001" << 1LL << "0.0001";
    // Half a step is a tie, so it rounds to the even count: 0.00005 is 0.5 steps and gives 0,
    // while 0.00015 is 1.5 steps and gives 2.
    QTest::newRow("fifth decimal rounds even down") << "0.00005" << 0LL << "0";
    QTest::newRow("fifth decimal rounds even up") << "0.00015" << 2LL << "0.0002";
    // Digits past the half make the value greater than half a step, so it rounds up to 1.
    QTest::newRow("sticky beyond") << "0.000050001" << 1LL << "0.0001";
    QTest::newRow("blanks") << "  42 " << 420000LL << "42";
    // 9999999999.99 times 10000 is 99999999999900, which fits in 64 bits.
    QTest::newRow("large") << "9999999999.99" << 99999999999900LL << "9999999999.99";
}

void TstMoney::parseAndPrint()
{
    QFETCH(QString, text);
    QFETCH(qlonglong, raw);
    QFETCH(QString, plain);
    const auto m = Money::parse(text);
    QVERIFY(m.has_value());
    QCOMPARE(m->raw(), raw);
    QCOMPARE(m->toPlainString(), plain);
}

void TstMoney::roundingHalfToEven_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    // 0.125 is 12.5 hundredths, which ties to the even 12; 0.375 is 37.5 hundredths, which ties up
    // to 38.
    QTest::newRow("0.125 to 2") << "0.125" << 2 << "0.12";
    QTest::newRow("0.375 to 2") << "0.375" << 2 << "0.38";
    QTest::newRow("2.5 to 0") << "2.5" << 0 << "2";
    QTest::newRow("3.5 to 0") << "3.5" << 0 << "4";
    QTest::newRow("12.5 to 0") << "12.5" << 0 << "12";
    QTest::newRow("13.5 to 0") << "13.5" << 0 << "14";
    QTest::newRow("-2.5 to 0") << "-2.5" << 0 << "-2";
    QTest::newRow("-0.375 to 2") << "-0.375" << 2 << "-0.38";
    QTest::newRow("above half") << "0.1251" << 2 << "0.13";
    // Rounding the full text once gives 0.01. Rounding it first to four places gives 0.0050, and
    // that tie would then go to 0, so the held-value check below skips such text.
    QTest::newRow("one step, not two") << "0.0050001" << 2 << "0.01";
    // Asking for more places than are held changes nothing, and plain printing stays at its
    // shortest.
    QTest::newRow("more decimals than held") << "1.23" << 6 << "1.23";
}

void TstMoney::roundingHalfToEven()
{
    QFETCH(QString, text);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    const auto direct = Money::parse(text, decimals);
    QVERIFY(direct.has_value());
    QCOMPARE(direct->toPlainString(), expected);
    // Rounding a held value gives the same where the text fits in four decimals.
    if (text.section(u'.', 1).size() <= Money::Scale)
        QCOMPARE(Money::parse(text)->rounded(decimals).toPlainString(), expected);
}

void TstMoney::millionAdditionsStayExact()
{
    // 0.1 a million times is exactly 100000, and 0.01 three hundred thousand
    // times less 0.03 a hundred thousand times is exactly zero.
    Money sum;
    // 0.1 is exactly 1000 raw, so a million additions reach 10^9 raw, which is 100000 units, with
    // no drift.
    const Money tenth = *Money::parse("0.1");
    for (int i = 0; i < 1'000'000; ++i)
        sum += tenth;
    QCOMPARE(sum, Money::fromUnits(100000));
    Money zero;
    const Money cent = *Money::parse("0.01"), three = *Money::parse("0.03");
    for (int i = 0; i < 300'000; ++i)
        zero += cent;
    for (int i = 0; i < 100'000; ++i)
        zero -= three;
    QVERIFY(zero.isZero());
}

void TstMoney::refusesBadText()
{
    // Input with no digits, with grouping commas, or whose value times 10000 passes the 64-bit
    // limit is refused.
    for (const char* bad : {"", " ", ".", "-", "1.2.3", "12a", "1,000", "--1", "99999999999999999"})
        QVERIFY2(!Money::parse(QString::fromLatin1(bad)).has_value(), bad);
}

void TstMoney::fixedAndGrouped()
{
    QCOMPARE(Money::parse("1234567.125")->toFixedString(2, true), QStringLiteral("1,234,567.12"));
    QCOMPARE(Money::parse("-1234.5")->toFixedString(2, true), QStringLiteral("-1,234.50"));
    // 999.995 is 99999.5 hundredths, which ties to the even 100000 and carries into the thousands.
    QCOMPARE(Money::parse("999.995")->toFixedString(2), QStringLiteral("1000.00"));
    QCOMPARE(Money::parse("0")->toFixedString(0), QStringLiteral("0"));
}

// Totals that must never wrap round: the sum or difference, or nothing.
void TstMoney::checkedSumsNeverWrap()
{
    const Money max = Money::fromRaw(std::numeric_limits<int64_t>::max());
    const Money min = Money::fromRaw(std::numeric_limits<int64_t>::min());
    QCOMPARE(Money::fromUnits(2).plus(Money::fromUnits(3)), std::optional<Money>(Money::fromUnits(5)));
    QCOMPARE(max.plus(Money()), std::optional<Money>(max));
    // One raw step past either limit would wrap around, so plus gives an empty optional.
    QVERIFY(!max.plus(Money::fromRaw(1)));
    QVERIFY(!min.plus(Money::fromRaw(-1)));
    QCOMPARE(Money::fromUnits(2).minus(Money::fromUnits(3)), std::optional<Money>(Money::fromUnits(-1)));
    QVERIFY(!min.minus(Money::fromRaw(1)));
    // Zero minus the minimum would be 2^63, which the count cannot hold.
    QVERIFY(!Money().minus(min));
    // The largest whole part an amount holds exactly, and one above.
    QVERIFY(!AmountOutOfRange(QStringLiteral("922337203685477.5807")));
    // This is one raw step above the largest count divided by 10000.
    QVERIFY(AmountOutOfRange(QStringLiteral("922337203685477.5808")));
    QVERIFY(AmountOutOfRange(QStringLiteral("99999999999999999999")));
    QVERIFY(!AmountOutOfRange(QStringLiteral("12abc")));   // not a number: the window's checks say
    QVERIFY(!AmountOutOfRange(QString()));
}

QTEST_APPLESS_MAIN(TstMoney)
#include "tst_money.moc"
