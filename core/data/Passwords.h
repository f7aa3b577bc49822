#pragma once
// Passwords are stored as Argon2id hashes (libsodium's encoded string, with
// salt and parameters inside), never as the password itself.
//
// The cost of a new hash is a setting (Security/PasswordCost). A stored hash
// carries the parameters it was made with, so verifying never depends on the
// setting: a hash made at one cost verifies the same under any other.

#include <QString>

#include <cstddef>
#include <optional>

namespace Passwords {

// Argon2id's work and memory limits, in libsodium's units (passes, bytes).
struct Cost {
    unsigned long long opsLimit = 0;
    std::size_t memLimit = 0;
};

// The named costs: "interactive" (the shipped setting), "moderate" and
// "sensitive" (libsodium's levels), and "minimum", the library's least cost,
// which only the tests use. Case is ignored; another name gives nullopt.
std::optional<Cost> costNamed(const QString& name);
// The cost new hashes are made with: the setting, or "interactive" when it
// is missing or names no cost.
Cost configuredCost();

// The encoded Argon2id hash of a password, exactly as typed (no trimming),
// at the configured cost or at the one given.
// Throws std::runtime_error when the library cannot hash (out of memory).
QString hash(const QString& password);
QString hash(const QString& password, const Cost& cost);
// True when the typed password matches the stored hash exactly. A stored
// value that is not a hash never matches.
bool verify(const QString& storedHash, const QString& typed);

} // namespace Passwords
