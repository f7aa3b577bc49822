/*
 * Works out the amount of a stock line, reads the quantity and rate boxes, writes the rate for the
 * issue narration and builds the message texts of a refused or renumbered write. rateFloat is the
 * one reader of rate text: StockAmount and NarrationRate both go through it, so the narration
 * shows the same float the amount was formed from. The Money overload of StockAmount turns the
 * stored rate back into text, so a stored line and a typed one pass through the same float step.
 * Nothing here keeps state between calls.
 */
#include "stock/StockRules.h"

#include "core/data/DateRules.h"
#include "vouchers/Postings.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// The float a rate text reads as; nothing when it is no number.
std::optional<float> rateFloat(const QString& text)
{
    // Empty and a lone "." read as 0, as RateOf reads them, so an empty rate box gives an amount
    // of 0 and not a refusal.
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String("."))
        return 0.0f;
    const QByteArray bytes = t.toLatin1();
    float value = 0;
    // from_chars reads the digits exactly and rounds once, to the nearest
    // float, whatever the program's locale.
    const auto [end, error] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value,
                                              std::chars_format::fixed);
    // Text left over after the number is refused, so "12a" or "1 2" give nothing. A leading "+" is
    // refused as well, while a leading "-" reads, and its negative amount is stopped later by
    // StockAmountAllowed.
    if (error != std::errc() || end != bytes.constData() + bytes.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<qint64> QuantityOf(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    // Only ASCII digits pass, so a sign, an inner space or a decimal point ("-3", "2.5") gives
    // nothing.
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    // toLongLong fails on more than 19 digits; the second test refuses anything past 2147483647,
    // so the qint32 cast in StockAmount cannot wrap.
    if (!ok || n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return n;
}

std::optional<Money> RateOf(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String("."))
        return Money();
    return Money::parse(t);
}

std::optional<Money> StockAmount(const QString& rateText, const QString& quantityText)
{
    const std::optional<float> rate = rateFloat(rateText);
    const std::optional<qint64> quantity = QuantityOf(quantityText);
    if (!rate || !quantity)
        return std::nullopt;
    // The product in double precision, rounded to the even neighbour on a half
    // (the rounding mode of the floating-point unit, left at its default).
    const double product = double(*rate) * double(qint32(*quantity));
    // For example rate "250.50" and quantity "3" give 751.5, which rounds to the even 752;
    // "250.50" and "1" give 250.5, which rounds to 250.
    const double whole = std::nearbyint(product);
    // A rate too long for a float is already refused by from_chars; this bound refuses whole
    // numbers that are not finite or that exceed the int64 maximum divided by Money::Unit.
    if (!std::isfinite(whole) || std::fabs(whole) > double(std::numeric_limits<int64_t>::max() / Money::Unit))
        return std::nullopt;
    return Money::fromUnits(int64_t(whole));
}

std::optional<Money> StockAmount(Money rate, qint64 quantity)
{
    return StockAmount(rate.toPlainString(), QString::number(quantity));
}

bool StockAmountAllowed(const std::optional<Money>& amount)
{
    // A missing amount, a negative one (a rate such as "-5") and one above the ledger's limit are
    // all refused.
    return amount && !amount->isNegative() && *amount <= Postings::LargestAmount;
}

QString NarrationRate(const QString& rateText)
{
    const std::optional<float> rate = rateFloat(rateText);
    if (!rate)
        return rateText;
    char buffer[64];
    // The shortest text that reads back as the same float, without an exponent.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, *rate, std::chars_format::fixed);
    // On any error the text is returned as typed, the same as for a rate that does not read.
    if (error != std::errc())
        return rateText;
    return QString::fromLatin1(buffer, int(end - buffer));
}

QString StockRefusalText(StockRefusal r)
{
    switch (r) {
    case StockRefusal::None: return {};
    case StockRefusal::ItemMissing: return StockText::ItemMissing;
    case StockRefusal::AccountMissing: return StockText::PartyCodeNotFound;
    case StockRefusal::DateMissing: return DateText::DateMissing;
    case StockRefusal::AmountTooLarge: return StockText::AmountTooLarge;
    case StockRefusal::NothingPicked: return StockText::NothingPicked;
    case StockRefusal::Gone: return StockText::Gone;
    case StockRefusal::ChangedElsewhere: return StockText::ChangedElsewhere;
    }
    // Reached only for a value outside the named cases.
    return {};
}

QString SavedText(const QString& success, const StockWrite& write, const QString& shownNumber)
{
    if (!write.renumbered)
        return success;
    // With a number shown, SavedUnder names both numbers: "12" shown and 13 saved gives "Voucher #
    // 12 was already taken, so this line is saved as voucher # 13."; with the box empty, SavedAs
    // names only 13.
    const QString shown = shownNumber.trimmed();
    return success + u'\n'
        + (shown.isEmpty() ? StockText::SavedAs.arg(write.number)
                           : StockText::SavedUnder.arg(shown).arg(write.number));
}
