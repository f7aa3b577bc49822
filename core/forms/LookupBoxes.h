#pragma once
// The account lookups, list fillers and next voucher number in the form the
// windows call with their controls: each reads its value through the plain
// form of core/data/Lookups.h and writes the result into the controls.
// Database errors are not caught here; they reach the calling handler.

#include "core/data/Lookups.h"

class MaskBox;
class QComboBox;
class QLineEdit;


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
