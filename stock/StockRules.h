#pragma once
// What the stock windows share: the amount of a line, the rate as the
// issue narration writes it, the texts of their messages and the outcome of
// a write. Rule files of the stock subsystem include no widget header and
// show no message; the windows turn their results into messages and focus.

#include "core/data/Money.h"

#include <QString>
#include <optional>

namespace StockText {
inline const QString ItemMissing = QStringLiteral("Item name is missing, Blank name is not acceptable");
inline const QString RateTooLarge = QStringLiteral("Rate is too large, please enter correct rate");
inline const QString AmountTooLarge =
    QStringLiteral("Amount is too large, please enter a smaller quantity or rate");
inline const QString PartyCodeNotFound = QStringLiteral("Party Code not found, please select correct party name");
inline const QString ReceiptSaved = QStringLiteral("Stock has saved successfully.");
inline const QString ReceiptModified = QStringLiteral("Stock has modified successfully.");
inline const QString ReceiptDeleted = QStringLiteral("Stock has deleted successfully.");
inline const QString IssueSaved = QStringLiteral("Stock has been issued successfully.");
inline const QString IssueModified = QStringLiteral("Stock Issued has modified successfully.");
inline const QString IssueDeleted = QStringLiteral("Stock Issue has deleted successfully.");
// Follow the success message when the line was not saved under the number
// shown: the number shown and the number it was saved under.
inline const QString SavedUnder = QStringLiteral("Voucher # %1 was already taken, so this line is saved as voucher # %2.");
inline const QString SavedAs = QStringLiteral("This line is saved as voucher # %1.");
inline const QString NothingPicked =
    QStringLiteral("No line is selected, nothing has changed. Please select the line from the list");
inline const QString Gone = QStringLiteral("This line is no longer stored, nothing has changed");
inline const QString ChangedElsewhere =
    QStringLiteral("This line has been changed on another workstation, nothing is saved. "
                   "Please select it from the list again");
// Followed by the database's own message; nothing of the line is written.
inline const QString NotWritten = QStringLiteral("Nothing has been saved because of a database error:\n");
} // namespace StockText

namespace VoucherTypesOfStock {
inline const QString Receipt = QStringLiteral("SR");
inline const QString Issue = QStringLiteral("SI");
} // namespace VoucherTypesOfStock

// The amount of a receipt or issue line: the rate text read as a 32-bit
// float, times the quantity text read as a 32-bit whole number, formed in
// double precision and rounded to a whole number, halves to even. The float
// step is part of the rule: 0.1 as a float lies just above 0.1, so 0.1 x 5
// gives 1, and 0.7 just below 0.7, so 0.7 x 5 gives 3. An empty rate or a
// lone "." counts as 0, an empty quantity as 0. Nothing when either text is
// not a number or the quantity does not fit 32 bits.
std::optional<Money> StockAmount(const QString& rateText, const QString& quantityText);
// The same for a stored rate and quantity.
std::optional<Money> StockAmount(Money rate, qint64 quantity);

// Whether a line of that amount may be stored: an amount the rule gives, not
// negative, and at most Postings::LargestAmount. An issue posts it to the
// ledger, and the stock reports sum receipts and issues alike, so neither
// may hold more than a ledger line.
bool StockAmountAllowed(const std::optional<Money>& amount);

// The rate as the issue narration writes it: the rate read as a 32-bit
// float, written back in its shortest plain form ("250.50" gives "250.5",
// ".5" gives "0.5", "0.1" gives "0.1").
QString NarrationRate(const QString& rateText);

// A whole quantity as a digits box holds it: empty is 0; nothing for text
// that is not a whole number of at most 32 bits.
std::optional<qint64> QuantityOf(const QString& text);
// A rate as a rate box holds it: empty and "." are 0; nothing for text that
// is not a number.
std::optional<Money> RateOf(const QString& text);

// Why a write of a stock line was refused.
enum class StockRefusal {
    None,
    ItemMissing,        // the item code names no item
    AccountMissing,     // no vehicle account (issues)
    DateMissing,        // no valid date
    AmountTooLarge,     // quantity times rate beyond what StockAmountAllowed takes
    NothingPicked,      // modify or delete without a line picked
    Gone,               // the picked line is no longer stored
    ChangedElsewhere,   // the picked line was changed since it was picked
};
// The message of a refusal (empty for None).
QString StockRefusalText(StockRefusal r);

// The outcome of a write of a stock line.
struct StockWrite {
    StockRefusal refusal = StockRefusal::None;
    qint64 number = 0;        // the line's voucher number
    bool renumbered = false;  // saved under another number than the one shown
    int ledgerLines = 0;      // issues: ledger lines written or removed
};

// The success message of a save: the text, and when the line was saved under
// another number than the one shown (typed over, left by a pick, taken
// meanwhile on another workstation), the number it was saved under.
QString SavedText(const QString& success, const StockWrite& write, const QString& shownNumber);
