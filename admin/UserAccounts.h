#pragma once
// The users of tblLogon and their menu rights (tblUserRights): creating a
// user, changing a user's type or password, and the rights list that the
// log-on applies. Passwords are stored as Argon2id hashes of the text
// exactly as typed and only ever verified, never read back.
//
// Every function throws DbError; none shows a message.

#include "core/data/DbConnection.h"
#include "core/data/Users.h"

#include <QString>
#include <QStringList>
#include <optional>

// The words of the user-accounts window and of the rules' refusals it shows.
namespace UserText {
inline const QString DesignCaption = QStringLiteral("CHANGE PASSWORD");
inline const QString ShortCaption = QStringLiteral("USER ACCOUNTS");
inline const QString NewUser = QStringLiteral("NEW USER");
inline const QString UpdateUser = QStringLiteral("UPDATE USER");
inline const QString ChangePassword = QStringLiteral("CHANGE PASSWORD");
inline const QString PasswordTitle = QStringLiteral("PASSWORD");
inline const QString UserNameMissing = QStringLiteral("User name is missing");
inline const QString UserNameUnusable =
    QStringLiteral("User name may hold only the letters A to Z and the signs [ \\ ] ^ _ `");
inline const QString UserNameTooLong = QStringLiteral("User name is too long, at most 15 characters are allowed");
inline const QString PasswordMissing = QStringLiteral("Password is missing");
inline const QString Duplicate = QStringLiteral("User name already exist, Duplication is not allowed");
inline const QString Created = QStringLiteral("Congradulation, new user has created");
inline const QString AdministratorsOnly = QStringLiteral("Only an administrator can create a new user");
inline const QString InvalidUser = QStringLiteral("Invalid user name or password");
inline const QString Updated = QStringLiteral("User has updated successfully");
inline const QString LastAdministrator =
    QStringLiteral("This is the only administrator, so the user cannot become a common user");
inline const QString ChangedElsewhere =
    QStringLiteral("This user has been changed on another workstation, nothing is saved. "
                   "Please type the user name again");
inline const QString PasswordUnusable =
    QStringLiteral("Password holds half of a character (a lone UTF-16 surrogate), please type it again");
inline const QString NoMatch = QStringLiteral("The password you type do not match");
inline const QString Incorrect = QStringLiteral("User name or old password is incorrect");
inline const QString Changed = QStringLiteral("Password has changed successfully");
inline const QString WrongType = QStringLiteral("Wrong user type, please choose COMMON USER or ADMINISTRATOR");
} // namespace UserText

namespace UserAccounts {

inline const QString Administrator = QStringLiteral("ADMINISTRATOR");
inline const QString CommonUser = QStringLiteral("COMMON USER");

// The most characters the user-name and password boxes of the user window take.
inline constexpr int UserNameMaxLength = Users::NewNameMaxLength;
inline constexpr int PasswordMaxLength = 50;

// The name as stored in tblLogon for a name as the database compares it
// (case does not matter), or nothing when there is no such user.
std::optional<QString> StoredUserName(const QString& userName);

// Why CreateUser wrote nothing, in the order its checks run, or Created.
enum class NewUserResult {
    Created,
    NameMissing,
    NameUnusable,
    NameTooLong,
    PasswordMissing,
    PasswordUnusable,
    WrongType,
    Duplicate
};
// Inserts the user, the name as the window would store it (trimmed, in
// capitals), with the hash of the password. A name blank once trimmed is
// refused, as is one the window's name box could not have made (a
// character it never takes, more than 15 characters: Users::newUserName),
// whoever calls; so is a type other than Administrator
// or CommonUser exactly, which the windows would take for neither. A
// name that exists in any case is a duplicate, as the log-on would not tell
// the two apart. An empty password is refused: it would be a lock left
// open; so is one holding half of a character (Passwords::isUsable), which
// any other half would open.
NewUserResult CreateUser(const QString& userName, const QString& password, const QString& userType);

// The message of a refusal, in the user window's words (empty for Created).
QString NewUserText(NewUserResult r);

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
