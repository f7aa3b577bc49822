#pragma once
// The search of postings: every posting of the ledger, of every family,
// whose narration contains a text (BY NAME) or whose amount, as the search
// grid shows it, contains a text (BY AMOUNT), by voucher date and then in
// the order posted. "%" and "_" in the text are wildcards of any run of
// characters and of one character; every other character, the apostrophe
// and the backslash included, stands for itself. Text compares without
// regard to case. Values are bound.

#include "core/data/DbConnection.h"

#include <QString>

namespace PostingSearch {

// A query to bind to the grid: its columns are PartyCode, PartyName, VDate,
// PartyBalance (raw ten-thousandths) and PartyDesc.
struct Query {
    QString sql;
    Params params;
};

Query ByNarration(const QString& text);

// The amounts tested as text with `decimals` places (0 to 4), rounded half
// to even, a minus sign before a negative one, no thousands separators:
// the text of the grid's amount column (Money::toFixedString). So "500"
// finds 500, 1500 and -500 alike. An empty text lists every posting.
Query ByAmount(const QString& text, int decimals, Engine engine = DbConnection::shared().engine());

// The SQL expression that writes an amount column (raw ten-thousandths) as
// ByAmount tests it, on both engines.
QString AmountText(const QString& column, int decimals);

} // namespace PostingSearch
