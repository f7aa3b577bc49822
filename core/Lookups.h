#pragma once
// Account lookups by name and by code, the name lists of the entry windows
// and the next voucher number.
//
// Names are found trimmed and without regard to case, as the database
// compares them; account names are unique that way. Every value reaches SQL
// as a bound parameter. Database errors are not caught here; they reach the
// calling handler.
//
// Each routine has a plain form over values (PartyCodeOf, ...) and the form
// the windows call with their controls (GetPartyCode, ...), which writes its
// result into the controls.

#include <QString>
#include <QStringList>

class MaskBox;
class QComboBox;
class QLineEdit;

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

// ---- Values ----

// The code of the account with this name (trimmed, any case); empty when none.
QString PartyCodeOf(const QString& name);
// The name of the account with exactly this code; empty when none. A code
// with unfilled positions ("14-1_-001") names no account.
QString PartyNameOf(const QString& code);
// Whether an account has this name (trimmed, any case), whatever its code.
bool PartyNameExists(const QString& name);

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

// ---- Controls ----

// Shows a text in a combo box: selects the item with exactly this text when
// the list has one; otherwise an editable box shows the text as typed and a
// fixed list shows no item.
void SetComboText(QComboBox* box, const QString& text);
// Replaces the items of a combo box, leaving its text as it was.
void FillList(QComboBox* box, const QStringList& items);

// The code of the account named in the name box into the code box, or the
// empty code when no account has that name.
void GetPartyCode(QComboBox* nameBox, MaskBox* codeBox);
// The name of the account whose code the code box shows into the name box,
// or an empty text when there is none.
void GetPartyName(MaskBox* codeBox, QComboBox* nameBox);
// Sets and returns rt().PartyNameValid; a name that is no account's shows
// "Party name not found, please enter correct party name" and puts the focus
// back into the name box.
bool CheckPartyName(QComboBox* nameBox);

// Fill the list with the posting accounts (group accounts left out), by
// name; the box's text is left as it was.
void FillPartyNames(QComboBox* list);
void FillPartyNamesExceptCash(QComboBox* list);
void FillPartyNamesBetween(QComboBox* list, const QString& fromCode, const QString& toCode);

// Fills the list with the care-of names and, when there is one, shows the
// first; with none registered the list is empty and its text unchanged.
void FillCareOfNames(QComboBox* list);

// Sets rt().WorkingDate from the date box (invalid when the box holds no
// valid date) and writes the next number of the voucher type into the
// number box.
void NextVoucherNo(MaskBox* dateBox, QLineEdit* numberBox, const QString& voucherType);
