#pragma once
// The check of the code range that the party positions and the ledger of
// all accounts share: only a wholly empty code box is refused; a partly
// typed code passes as typed, and the order of the two is not tested.

#include <QString>

namespace PartyCodeRangeText {
inline const QString EmptyCode = QStringLiteral("__-__-___");
inline const QString StartingMissing = QStringLiteral("Starting code is missing, please enter proper code");
inline const QString EndingMissing = QStringLiteral("Ending code is missing, please enter proper code");
} // namespace PartyCodeRangeText

enum class CodeRangeFault { None, StartingMissing, EndingMissing };

// The first fault of the range, CODE FROM before CODE TO.
CodeRangeFault CodeRangeFaultOf(const QString& codeFrom, const QString& codeTo);
