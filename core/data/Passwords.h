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

// Whether a text can be a password. One holding half of a character (a lone
// UTF-16 surrogate, as a paste can bring) has no exact bytes: every such half
// turns into the same "?", so any other half, or a "?", would open it. The
// connection refuses such a text for the same reason.
bool isUsable(const QString& password);

// The encoded Argon2id hash of a password, exactly as typed (no trimming),
// at the configured cost or at the one given.
// Throws std::invalid_argument for a password that is not usable, and
// std::runtime_error when the library cannot hash (out of memory).
QString hash(const QString& password);
QString hash(const QString& password, const Cost& cost);
// True when the typed password matches the stored hash exactly. A stored
// value that is not a hash never matches, nor does a typed password that is
// not usable.
bool verify(const QString& storedHash, const QString& typed);

} // namespace Passwords
