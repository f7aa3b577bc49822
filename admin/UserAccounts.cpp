/*
 * Reads and writes user rows in tblLogon and rights rows in tblUserRights, through the shared
 * connection or one passed in. Every write that depends on an earlier read follows the same steps:
 * open a transaction, take a named lock with LockNumbering, read again, then write and commit. An
 * early return inside a transaction skips the commit. CreateUser and SetPassword check their input
 * and hash the password before touching the database. ChangeUserType and StoreRights compare the
 * stored state with what the caller loaded and refuse when it has moved.
 */
#include "admin/UserAccounts.h"

#include "core/data/DbConnection.h"
#include "core/data/Numbering.h"
#include "core/data/Passwords.h"
#include "core/data/Users.h"

namespace UserAccounts {

namespace {

DbConnection& db()
{
    return DbConnection::shared();
}

// The lock under which the users' rows change, so that a check and the write
// it allows are never split by another workstation's write.
const QString UsersLock = QStringLiteral("tblLogon");
// The lock StoreRights takes, so that its compare and its replace count as one step against a save
// from another workstation.
const QString RightsLock = QStringLiteral("tblUserRights");

} // namespace

// The WHERE compares names as the database does, so the value returned is the spelling that is
// stored, which can differ from userName. An invalid QVariant from scalar means no row was found.
std::optional<QString> StoredUserName(const QString& userName)
{
    const QVariant v = db().scalar(QStringLiteral("SELECT UserName FROM tblLogon WHERE UserName = ?"), {userName});
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

NewUserResult CreateUser(const QString& userName, const QString& password, const QString& userType)
{
    // newUserName both checks the name and normalises it; only checked.name is written, never the
    // userName given.
    const Users::NewName checked = Users::newUserName(userName);
    switch (checked.fault) {
    case Users::NameFault::None: break;
    case Users::NameFault::Missing: return NewUserResult::NameMissing;
    case Users::NameFault::Character: return NewUserResult::NameUnusable;
    case Users::NameFault::TooLong: return NewUserResult::NameTooLong;
    }
    const QString& name = checked.name;
    if (password.isEmpty())
        return NewUserResult::PasswordMissing;
    if (!Passwords::isUsable(password))
        return NewUserResult::PasswordUnusable;
    // The comparison is exact and case-sensitive, so "administrator" in lower case returns
    // WrongType.
    if (userType != Administrator && userType != CommonUser)
        return NewUserResult::WrongType;
    // Hash before the transaction: it takes a while and needs no lock.
    const QString hash = Passwords::hash(password);
    DbTransaction tx(db(), true);
    // The lock is taken before the duplicate check, so no other workstation can insert the same
    // name between that check and the insert below.
    LockNumbering(db(), {UsersLock});
    if (StoredUserName(name))
        return NewUserResult::Duplicate;
    db().exec(QStringLiteral("INSERT INTO tblLogon (UserName, Password, UserType) VALUES (?, ?, ?)"),
              {name, hash, userType});
    tx.commit();
    return NewUserResult::Created;
}

QString NewUserText(NewUserResult r)
{
    using R = NewUserResult;
    switch (r) {
    case R::Created: return {};
    case R::NameMissing: return UserText::UserNameMissing;
    case R::NameUnusable: return UserText::UserNameUnusable;
    case R::NameTooLong: return UserText::UserNameTooLong;
    case R::PasswordMissing: return UserText::PasswordMissing;
    case R::PasswordUnusable: return UserText::PasswordUnusable;
    case R::WrongType: return UserText::WrongType;
    case R::Duplicate: return UserText::Duplicate;
    }
    // Reached only for a value outside the enumeration; it gives the same empty text as Created.
    return {};
}

// Uses rows() rather than scalar(), so an existing row whose type is NULL gives an empty string,
// not nothing.
std::optional<QString> StoredUserType(const QString& userName, DbConnection& db)
{
    const Rows rows = db.rows(QStringLiteral("SELECT UserType FROM tblLogon WHERE UserName = ?"), {userName});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().value(0).toString();
}

TypeChange ChangeUserType(const QString& userName, const QString& userType, const std::optional<QString>& loadedType,
                          DbConnection& db)
{
    DbTransaction tx(db, true);
    LockNumbering(db, {UsersLock});
    const Rows rows =
        db.rows(QStringLiteral("SELECT UserName, UserType FROM tblLogon WHERE UserName = ?"), {userName});
    if (rows.isEmpty())
        return {TypeChangeResult::NoSuchUser, {}};
    const QString stored = rows.first().value(0).toString();
    const QString storedType = rows.first().value(1).toString();
    // An empty loadedType means the caller saw no such user. Any stored row then differs, so a
    // user created in the meantime is reported as ChangedElsewhere.
    if (storedType != loadedType)
        return {TypeChangeResult::ChangedElsewhere, stored};
    // The stored type is compared without regard to case, but userType is compared exactly. For
    // example, a stored "Administrator" being set to COMMON USER still runs the last-administrator
    // count.
    const bool wasAdministrator = storedType.compare(Administrator, Qt::CaseInsensitive) == 0;
    if (wasAdministrator && userType != Administrator) {
        // Counts the rows whose type equals ADMINISTRATOR, leaving out this user by the name as
        // stored. Zero means no other administrator would remain after the change.
        const qlonglong others =
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblLogon WHERE UserType = ? AND UserName <> ?"),
                      {Administrator, stored})
                .toLongLong();
        if (others == 0)
            return {TypeChangeResult::LastAdministrator, stored};
    }
    // The update uses the stored spelling of the name, read under the lock.
    db.exec(QStringLiteral("UPDATE tblLogon SET UserType = ? WHERE UserName = ?"), {userType, stored});
    tx.commit();
    return {TypeChangeResult::Updated, stored};
}

PasswordResult SetPassword(const QString& userName, const QString& newPassword)
{
    if (newPassword.isEmpty())
        return PasswordResult::PasswordMissing;
    if (!Passwords::isUsable(newPassword))
        return PasswordResult::PasswordUnusable;
    const QString hash = Passwords::hash(newPassword);
    // Runs as one UPDATE with no transaction or lock. The count of rows changed tells whether the
    // user exists: 0 gives NoSuchUser.
    return db().exec(QStringLiteral("UPDATE tblLogon SET Password = ? WHERE UserName = ?"), {hash, userName}) > 0
               ? PasswordResult::Changed
               : PasswordResult::NoSuchUser;
}

std::optional<QStringList> RightsOf(const QString& userName, DbConnection& db)
{
    // Only the first row's Menu is read. An empty Menu gives an empty list, which is not the same
    // as nothing (no row at all).
    const Rows rows = db.rows(QStringLiteral("SELECT Menu FROM tblUserRights WHERE USERNAME = ?"), {userName});
    if (rows.isEmpty())
        return std::nullopt;
    const QString menu = rows.first().value(0).toString();
    if (menu.isEmpty())
        return QStringList();
    // Splits on commas without trimming, so the stored text "a,b" gives the two entries "a" and
    // "b".
    return menu.split(QLatin1Char(','));
}

RightsResult StoreRights(const QString& userName, const QStringList& withheld,
                         const std::optional<QStringList>& loaded, DbConnection& db)
{
    DbTransaction tx(db, true);
    LockNumbering(db, {RightsLock});
    // Reads again under the lock and compares the whole optional list. The save is refused if the
    // list changed, and also if a row was added or removed since the list was loaded.
    if (RightsOf(userName, db) != loaded)
        return RightsResult::ChangedElsewhere;
    // Deletes every row of the user before inserting one, so inside this transaction the user ends
    // with a single row.
    db.exec(QStringLiteral("DELETE FROM tblUserRights WHERE USERNAME = ?"), {userName});
    // An empty list is an empty text, never NULL.
    QString menu(QLatin1String(""));
    menu += withheld.join(QLatin1Char(','));
    db.exec(QStringLiteral("INSERT INTO tblUserRights (USERNAME, Menu) VALUES (?, ?)"), {userName, menu});
    tx.commit();
    return RightsResult::Stored;
}

} // namespace UserAccounts
