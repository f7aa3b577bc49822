#pragma once
// The users of tblLogon and their menu rights (tblUserRights): creating a
// user, changing a user's type or password, and the rights list that the
// log-on applies. Passwords are stored as Argon2id hashes of the text
// exactly as typed and only ever verified, never read back.
//
// Every function throws DbError; none shows a message.

#include "core/data/DbConnection.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace UserAccounts {

inline const QString Administrator = QStringLiteral("ADMINISTRATOR");
inline const QString CommonUser = QStringLiteral("COMMON USER");

// The most characters the user-name and password boxes of the user window take.
inline constexpr int UserNameMaxLength = 15;
inline constexpr int PasswordMaxLength = 50;

// The name as stored in tblLogon for a name as the database compares it
// (case does not matter), or nothing when there is no such user.
std::optional<QString> StoredUserName(const QString& userName);

enum class NewUserResult { Created, Duplicate, PasswordMissing, PasswordUnusable };
// Inserts the user with the hash of the password. A name that exists in any
// case is a duplicate, as the log-on would not tell the two apart. An empty
// password is refused: it would be a lock left open; so is one holding half
// of a character (Passwords::isUsable), which any other half would open.
NewUserResult CreateUser(const QString& userName, const QString& password, const QString& userType);

// The user's type as stored, or nothing when there is no such user: what
// UPDATE USER loads for the name typed.
std::optional<QString> StoredUserType(const QString& userName, DbConnection& db = DbConnection::shared());

enum class TypeChangeResult { Updated, NoSuchUser, LastAdministrator, ChangedElsewhere };
struct TypeChange {
    TypeChangeResult result = TypeChangeResult::NoSuchUser;
    QString storedName;   // the name as stored, when found
};
// Sets the user's type, when the stored type is still `loadedType` (what
// StoredUserType gave for the name); else nothing is written and the change
// is refused as made elsewhere. Making the only administrator a common user
// is refused, as no one could then reach the administrator's items again.
// Two such changes at once are settled one after the other, the second
// meeting what the first stored.
TypeChange ChangeUserType(const QString& userName, const QString& userType, const std::optional<QString>& loadedType,
                          DbConnection& db = DbConnection::shared());

enum class PasswordResult { Changed, NoSuchUser, PasswordMissing, PasswordUnusable };
// Sets the password of an existing user. An empty password is refused, as
// at the user's creation, and so is one that is not usable.
PasswordResult SetPassword(const QString& userName, const QString& newPassword);

// The menu items a user may not use, as stored (the first row's list), or
// nothing when the user has no row.
std::optional<QStringList> RightsOf(const QString& userName, DbConnection& db = DbConnection::shared());

enum class RightsResult { Stored, ChangedElsewhere };
// Replaces the user's row with the list (an empty list stores an empty
// text, which withholds nothing), in one transaction, when the stored list
// is still `loaded` (what RightsOf gave when the list was shown); else
// nothing is written. Two saves at once are settled one after the other,
// so the second meets the first's list and is refused.
RightsResult StoreRights(const QString& userName, const QStringList& withheld,
                         const std::optional<QStringList>& loaded, DbConnection& db = DbConnection::shared());

} // namespace UserAccounts
