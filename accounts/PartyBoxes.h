#pragma once
// The boxes the account window and the modification window share, wired
// once: their field routines, key filters, typing limits and lost-focus
// rules, and the reading of the boxes into the account's details. Each
// window creates and places its boxes and adds its own handlers after these.

#include "accounts/ChartOfAccounts.h"

class MaskBox;
class QComboBox;
class QLineEdit;

struct PartyBoxes {
    MaskBox* code;
    QLineEdit* name;
    QLineEdit* address;
    QLineEdit* phone;
    QLineEdit* fax;
    QLineEdit* email;
    QLineEdit* description;
    QComboBox* careOf;
    QLineEdit* currency;
    QLineEdit* paymentTerm;
    QLineEdit* creditLimit;
    QLineEdit* balance;
    QComboBox* side;
    MaskBox* date;
};

// Field routines and limits of every shared box. The payment term and the
// credit limit become "0" when left blank (spaces alone count as blank); the
// balance keeps what its rounding leaves.
void BindPartyBoxes(const PartyBoxes& boxes);

// The side list's two items, "DR" shown.
void FillSides(QComboBox* side);

// The boxes as they stand, texts untrimmed: the rules trim what they store.
Accounts::AccountDetails ReadPartyBoxes(const PartyBoxes& boxes);
