#pragma once
// Account lookups by name and by code, the name lists of the entry windows
// and the next voucher number.
//
// Names are found trimmed and without regard to case, as the database
// compares them; account names are unique that way. Every value reaches SQL
// as a bound parameter. Database errors are not caught here; they reach the
// calling handler.
//
// These are the plain forms over values; core/forms/LookupBoxes.h has the
// forms the windows call with their controls (GetPartyCode, ...), which write
// their result into the controls.

#include "core/data/DbConnection.h"

#include <QString>
#include <QStringList>

namespace Accounts {
// The cash account: the balancing row of cash vouchers.
inline const QString CashInHandCode = QStringLiteral("19-10-001");
// The text of an empty account-code box.
inline const QString EmptyCode = QStringLiteral("__-__-___");
// Codes of group accounts (serial 000), as a LIKE pattern: "_" stands for
// any one character.
inline const QString GroupCodePattern = QStringLiteral("__-__-000%");
} // namespace Accounts

namespace LookupText {
inline const QString PartyNameNotFound = QStringLiteral("Party name not found, please enter correct party name");
} // namespace LookupText

// The code of the account with this name (trimmed, any case); empty when none.
QString PartyCodeOf(const QString& name);
// The name of the account with exactly this code; empty when none. A code
// with unfilled positions ("14-1_-001") names no account.
QString PartyNameOf(const QString& code);
// Whether an account has this name (trimmed, any case), whatever its code.
bool PartyNameExists(const QString& name, DbConnection& db = DbConnection::shared());

// Names of the posting accounts (group accounts left out), by name.
QStringList PostingAccountNames();
// The same without the cash account.
QStringList PostingAccountNamesExceptCash();
// The posting accounts whose codes lie in [fromCode, toCode], by name.
QStringList PostingAccountNamesBetween(const QString& fromCode, const QString& toCode);

// The registered care-of names, by name.
QStringList CareOfNames();

// The number of the next voucher of a type: the highest number stored for
// that type, over all dates, plus one; 1 when there is none. Number 0 belongs
// to opening rows and is never proposed.
qint64 NextVoucherNumber(const QString& voucherType);
