/*
 * Normalises typed amounts under the YES/NO rounding setting, using Money to parse and round. It
 * also tells numbers too large for Money apart from non-numbers.
 */
#include "core/data/Amounts.h"

QString NormaliseAmount(const QString& text, const QString& valueInPoints, int decimalsYes,
                        int decimalsNo)
{
    QString t = text;
    // This comes before the setting is read, so "" becomes "0" under any setting.
    if (t.isEmpty() || t == QStringLiteral("."))
        t = QStringLiteral("0");
    int decimals;
    // Any setting other than exactly "YES" or "NO" returns the text unrounded.
    if (valueInPoints == QStringLiteral("YES"))
        decimals = decimalsYes;
    else if (valueInPoints == QStringLiteral("NO"))
        decimals = decimalsNo;
    else
        return t;
    const auto m = Money::parse(t, qBound(0, decimals, Money::Scale));
    if (!m)
        return t;
    return m->toPlainString();
}

bool AmountOutOfRange(const QString& text)
{
    const QString t = text.trimmed();
    bool digit = false;
    int points = 0;
    for (const QChar c : t) {
        if (c == u'.')
            ++points;
        else if (c >= u'0' && c <= u'9')
            digit = true;
        else
            return false;
    }
    // Only digit-and-point text that Money cannot parse counts: "1.2.3" and "abc" give false.
    return digit && points <= 1 && !Money::parse(t);
}

int AmountDecimals(const QString& valueInPoints, int decimalsYes, int decimalsNo)
{
    const int d = valueInPoints == QStringLiteral("YES") ? decimalsYes : decimalsNo;
    return qBound(0, d, Money::Scale);
}
