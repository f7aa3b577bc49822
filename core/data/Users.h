#pragma once
// The users of tblLogon: checking a user name and password.

#include <QString>
#include <optional>

namespace Users {

// The most characters the log-on window's user-name and password boxes take.
// A user the program creates must fit them, or could never log on.
inline constexpr int LogOnNameMaxLength = 50;
inline constexpr int LogOnPasswordMaxLength = 50;

// The names the user window's name box makes: at most 15 characters, each a
// letter A to Z (typed in either case, kept in capitals) or one of the six
// signs between Z and a ("[", "\\", "]", "^", "_", "`"). No user is made
// with any other name, whoever makes it.
inline constexpr int NewNameMaxLength = 15;
static_assert(NewNameMaxLength <= LogOnNameMaxLength, "a user name must fit the log-on box");
// A character the name box takes (a small letter it then puts in capitals).
constexpr bool isNameCharacter(uint c)
{
    return c >= 'A' && c <= 'z';
}
enum class NameFault { None, Missing, Character, TooLong };
struct NewName {
    QString name;   // as it is stored: trimmed, small letters a to z in capitals
    NameFault fault = NameFault::None;
};
// `typed` as the user window would store it, and what keeps it from being a
// user's name: blank once trimmed, a character the box never takes (a
// control or format character, a digit, a blank inside, a letter outside A
// to Z), or more than NewNameMaxLength characters, in that order.
NewName newUserName(const QString& typed);

// Looks the name up in tblLogon as given (the database's case-insensitive
// comparison, bound as a value; the first row when several match) and
// verifies the password, exactly as typed, against the stored Argon2id hash.
// Returns the user's type ("ADMINISTRATOR", "COMMON USER"), or nothing when
// the name is unknown or the password does not match. An unknown name costs
// the same hashing time as a wrong password. Throws DbError.
std::optional<QString> verify(const QString& userName, const QString& password);

} // namespace Users
