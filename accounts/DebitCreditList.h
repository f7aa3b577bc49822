#pragma once
// The debit/credit account list (tblDBCR): account codes, added by hand or
// with every new account, taken off by hand. A code need not belong to an
// account. Every value reaches SQL bound; database errors reach the caller.

#include "core/data/DbConnection.h"

#include <QString>

namespace DebitCreditList {

// Adds the code; false (nothing written) when it is listed already. The
// look-up and the insert run in one transaction under the write lock.
bool AddCode(const QString& code, DbConnection& db = DbConnection::shared());

// Takes every row of the code off the list; false when it was not listed.
bool DeleteCode(const QString& code, DbConnection& db = DbConnection::shared());

} // namespace DebitCreditList
