#pragma once
// Passwords are stored as Argon2id hashes (libsodium's encoded string, with
// salt and parameters inside), never as the password itself.

#include <QString>

namespace Passwords {

// The encoded Argon2id hash of a password, exactly as typed (no trimming).
// Throws std::runtime_error when the library cannot hash (out of memory).
QString hash(const QString& password);
// True when the typed password matches the stored hash exactly. A stored
// value that is not a hash never matches.
bool verify(const QString& storedHash, const QString& typed);

} // namespace Passwords
