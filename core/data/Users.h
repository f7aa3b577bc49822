#pragma once
// The users of tblLogon: checking a user name and password.

#include <QString>
#include <optional>

namespace Users {

// The most characters the log-on window's user-name and password boxes take.
// A user the program creates must fit them, or could never log on.
inline constexpr int LogOnNameMaxLength = 50;
inline constexpr int LogOnPasswordMaxLength = 50;

// Looks the name up in tblLogon as given (the database's case-insensitive
// comparison, bound as a value; the first row when several match) and
// verifies the password, exactly as typed, against the stored Argon2id hash.
// Returns the user's type ("ADMINISTRATOR", "COMMON USER"), or nothing when
// the name is unknown or the password does not match. An unknown name costs
// the same hashing time as a wrong password. Throws DbError.
std::optional<QString> verify(const QString& userName, const QString& password);

} // namespace Users
