/*
 * Implements Money's parsing, checked sums and text forms over a raw count of ten-thousandths.
 * Parsing rounds exactly once, using a 128-bit intermediate. plus and minus report overflow
 * instead of wrapping. The formatters work on the unsigned magnitude, and rounded reuses
 * roundHalfEven.
 */
#include "core/data/Money.h"

#include <limits>

__extension__ typedef __int128 Wide;   // room for a whole amount times 10^5

int64_t roundHalfEven(int64_t raw, int digits)
{
    if (digits <= 0)
        return raw;
    int64_t step = 1;
    for (int i = 0; i < digits; ++i)
        step *= 10;
    int64_t q = raw / step;
    int64_t r = raw % step;           // same sign as raw
    const int64_t absR = r < 0 ? -r : r;
    const int64_t half = step / 2;
    // Ties go to the even quotient: raw 125 at 1 digit keeps q 12, giving 120; raw -135 has q -13
    // and r -5, so it moves to -140.
    if (absR > half || (absR == half && (q % 2 != 0)))
        q += (raw < 0 ? -1 : 1);
    return q * step;
}

std::optional<Money> Money::parse(const QString& input, int decimals)
{
    decimals = decimals < 0 ? 0 : (decimals > Scale ? Scale : decimals);
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    int i = 0;
    bool negative = false;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        ++i;
    }
    // Digits are gathered as a whole part and up to decimals+1 decimals; the
    // further decimals only matter as "anything non-zero beyond" for rounding.
    Wide whole = 0;
    int64_t frac = 0;
    int fracDigits = 0;
    bool sticky = false;   // a non-zero digit beyond Scale+1 decimals
    bool anyDigit = false, seenPoint = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.') {
            if (seenPoint)
                return std::nullopt;
            seenPoint = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        anyDigit = true;
        const int d = c.unicode() - u'0';
        if (!seenPoint) {
            whole = whole * 10 + d;
            // Stops once the whole part could no longer be scaled to ten-thousandths within 64
            // bits.
            if (whole > std::numeric_limits<int64_t>::max() / Unit)
                return std::nullopt;
        } else if (fracDigits < decimals + 1) {
            frac = frac * 10 + d;
            ++fracDigits;
        } else if (d != 0) {
            sticky = true;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    // frac holds decimals+1 digits: scale it to that width, then round once.
    while (fracDigits < decimals + 1) {
        frac *= 10;
        ++fracDigits;
    }
    Wide pow = 1;
    for (int k = 0; k < decimals; ++k)
        pow *= 10;
    Wide raw = whole * pow * 10 + frac;   // in 10^-(decimals+1)
    const int64_t last = static_cast<int64_t>(raw % 10);
    raw /= 10;
    // "2.5" at 0 decimals gives raw 25 and last 5; raw 2 is even, so the result is 2. "2.50001"
    // sets sticky, which gives 3.
    if (last > 5 || (last == 5 && (sticky || raw % 2 != 0)))
        raw += 1;
    // Back to ten-thousandths: "12.345" at 2 decimals keeps 12345, rounds to 1234 hundredths and
    // becomes 123400.
    for (int k = decimals; k < Scale; ++k)
        raw *= 10;
    if (raw > std::numeric_limits<int64_t>::max())
        return std::nullopt;
    const int64_t r = static_cast<int64_t>(raw);
    return fromRaw(negative ? -r : r);
}

std::optional<Money> Money::plus(Money o) const
{
    int64_t r = 0;
    if (__builtin_add_overflow(v_, o.v_, &r))
        return std::nullopt;
    return fromRaw(r);
}

std::optional<Money> Money::minus(Money o) const
{
    int64_t r = 0;
    if (__builtin_sub_overflow(v_, o.v_, &r))
        return std::nullopt;
    return fromRaw(r);
}

Money Money::fromDb(const QVariant& v)
{
    if (v.isNull())
        return {};
    return fromRaw(v.toLongLong());
}

Money Money::rounded(int decimals) const
{
    if (decimals < 0)
        decimals = 0;
    if (decimals >= Scale)
        return *this;
    return fromRaw(roundHalfEven(v_, Scale - decimals));
}

QString Money::toPlainString() const
{
    // The magnitude is taken unsigned, so the most negative raw value negates without overflow.
    const uint64_t a = v_ < 0 ? uint64_t(0) - uint64_t(v_) : uint64_t(v_);
    QString s = QString::number(a / Unit);
    uint64_t f = a % Unit;
    if (f != 0) {
        // The fraction is padded to four digits, then trailing zeros are cut: raw 125000 gives
        // "5000", then "5", then "12.5".
        QString fs = QString::number(f).rightJustified(Scale, u'0');
        while (fs.endsWith(u'0'))
            fs.chop(1);
        s += u'.' + fs;
    }
    if (v_ < 0)
        s.prepend(u'-');
    return s;
}

QString Money::toFixedString(int decimals, bool grouping) const
{
    decimals = qBound(0, decimals, Scale);
    const Money r = rounded(decimals);
    const uint64_t a = r.v_ < 0 ? uint64_t(0) - uint64_t(r.v_) : uint64_t(r.v_);
    QString whole = QString::number(a / Unit);
    if (grouping) {
        // Commas go in from the right every three digits: "1234567" gets them at 4, then at 1.
        for (int p = whole.size() - 3; p > 0; p -= 3)
            whole.insert(p, u',');
    }
    QString s = whole;
    if (decimals > 0) {
        QString fs = QString::number(a % Unit).rightJustified(Scale, u'0');
        // After rounding, the digits past the chosen decimals are zero, so cutting them loses
        // nothing.
        s += u'.' + fs.left(decimals);
    }
    if (r.v_ < 0)
        s.prepend(u'-');
    return s;
}
