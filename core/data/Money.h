#pragma once
// Exact amounts: ten-thousandths held in a 64-bit integer. Every amount of the
// books is a Money; columns store the raw integer. No floating point ever
// takes part in a sum.

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

class Money {
public:
    static constexpr int Scale = 4;              // decimal places held
    static constexpr int64_t Unit = 10000;       // raw units per 1

    constexpr Money() = default;
    static constexpr Money fromRaw(int64_t raw) { Money m; m.v_ = raw; return m; }
    static constexpr Money fromUnits(int64_t whole) { return fromRaw(whole * Unit); }

    // Parses plain number text: optional sign, digits, optional "." and digits
    // (".5", "5.", "-12.3456"). Blanks around are ignored. More than four
    // decimals are rounded half to even. Empty, non-numeric or out-of-range
    // text gives nothing. With `decimals` (0..4) the text is rounded half to
    // even straight to that many decimals, in one exact step.
    static std::optional<Money> parse(const QString& text, int decimals = Scale);
    // Reads a database value holding raw ten-thousandths (integer column).
    static Money fromDb(const QVariant& v);
    QVariant toDb() const { return QVariant::fromValue<qlonglong>(v_); }

    constexpr int64_t raw() const { return v_; }
    constexpr bool isZero() const { return v_ == 0; }
    constexpr bool isNegative() const { return v_ < 0; }
    constexpr Money abs() const { return fromRaw(v_ < 0 ? -v_ : v_); }

    // Rounded half to even to the given number of decimals (clamped to 0..4).
    Money rounded(int decimals) const;

    // Plain number text: no grouping, no trailing zeros, no point when whole
    // ("12.5", "7", "0.5", "-3.25").
    QString toPlainString() const;
    // Fixed number of decimals (0..4), optionally with thousands separators:
    // "1,234.50". The value is rounded half to even first.
    QString toFixedString(int decimals, bool grouping = false) const;

    // The sum or difference, or nothing when it passes the range of an amount:
    // for totals that must never wrap around.
    std::optional<Money> plus(Money o) const;
    std::optional<Money> minus(Money o) const;

    constexpr Money operator+(Money o) const { return fromRaw(v_ + o.v_); }
    constexpr Money operator-(Money o) const { return fromRaw(v_ - o.v_); }
    constexpr Money operator-() const { return fromRaw(-v_); }
    Money& operator+=(Money o) { v_ += o.v_; return *this; }
    Money& operator-=(Money o) { v_ -= o.v_; return *this; }
    constexpr auto operator<=>(const Money&) const = default;

private:
    int64_t v_ = 0;
};

// Rounds a raw value half to even to a multiple of 10^digits.
int64_t roundHalfEven(int64_t raw, int digits);
