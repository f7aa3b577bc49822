#pragma once
// How amounts typed into the amount boxes are normalised, under the rounding
// settings of tblConfig.

#include "core/data/Money.h"

#include <QString>

// The normalisation an amount box applies when it is left: "" and "." give
// "0"; with "YES" or "NO" the number is rounded half to even to the matching
// number of decimals (clamped to 0..4) and written as plain number text,
// exactly (decimal arithmetic, never binary floating point). Text that is not
// a number is left unchanged for the window's checks to refuse: the key filter
// of an amount box lets no such text in, typed or pasted, so only a program
// can put it there.
QString NormaliseAmount(const QString& text, const QString& valueInPoints, int decimalsYes,
                        int decimalsNo);

// Whether a text is a plain non-negative number (digits with at most one
// ".") whose value lies beyond what an amount can hold exactly: such a text
// can be neither rounded nor kept.
bool AmountOutOfRange(const QString& text);

// The number of decimals amounts are rounded to under the rounding
// settings: decimalsYes with "YES", else decimalsNo (clamped to 0..4).
int AmountDecimals(const QString& valueInPoints, int decimalsYes, int decimalsNo);
