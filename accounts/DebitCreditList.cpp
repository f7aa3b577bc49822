#include "accounts/DebitCreditList.h"

#include "core/data/Numbering.h"

namespace DebitCreditList {

namespace {

// The lock under which a code is looked up and added, so that two
// workstations adding the same code at once list it once.
const QString Series = QStringLiteral("tblDBCR.PartyCode");

} // namespace

bool AddCode(const QString& code, DbConnection& db)
{
    DbTransaction tx(db, true);
    LockNumbering(db, {Series});
    if (db.scalar(QStringLiteral("SELECT 1 FROM tblDBCR WHERE PartyCode = ?"), {code}).isValid())
        return false;
    db.exec(QStringLiteral("INSERT INTO tblDBCR (PartyCode) VALUES (?)"), {code});
    tx.commit();
    return true;
}

bool DeleteCode(const QString& code, DbConnection& db)
{
    return db.exec(QStringLiteral("DELETE FROM tblDBCR WHERE PartyCode = ?"), {code}) > 0;
}

} // namespace DebitCreditList
