/*
 * Hashes and verifies passwords as libsodium's Argon2id encoded strings. The cost of a new hash is
 * the configured setting, resolved by name through costNamed, while verify takes its parameters
 * from the stored string itself. Both hash and verify call ensureInit before using the library,
 * and refuse any password that isUsable turns down: hash throws, verify answers no match.
 */
#include "core/data/Passwords.h"

#include "core/data/DbConnection.h"
#include "core/data/Settings.h"

#include <QtGlobal>
#include <sodium.h>
#include <stdexcept>

namespace {

// sodium_init runs only on the first call, since the static is initialised a single time; a failed
// start is remembered, so every later call throws too.
void ensureInit()
{
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

namespace Passwords {

std::optional<Cost> costNamed(const QString& name)
{
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("interactive"))
        return Cost{crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
    if (n == QLatin1String("moderate"))
        return Cost{crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_MODERATE};
    if (n == QLatin1String("sensitive"))
        return Cost{crypto_pwhash_OPSLIMIT_SENSITIVE, crypto_pwhash_MEMLIMIT_SENSITIVE};
    if (n == QLatin1String("minimum"))
        return Cost{crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
    return std::nullopt;
}

Cost configuredCost()
{
    const QString name = Settings::passwordCost();
    if (const std::optional<Cost> c = costNamed(name))
        return *c;
    // A misspelt setting must not weaken the hashes: it falls back to the
    // shipped cost.
    qWarning("Security/PasswordCost names no cost (%s): interactive is used", qPrintable(name));
    // The dereference cannot meet nullopt, since costNamed always answers for "interactive".
    return *costNamed(QStringLiteral("interactive"));
}

bool isUsable(const QString& password)
{
    return !DbConnection::holdsLoneSurrogate(password);
}

QString hash(const QString& password)
{
    return hash(password, configuredCost());
}

QString hash(const QString& password, const Cost& cost)
{
    if (!isUsable(password))
        throw std::invalid_argument("the password holds half of a character (a lone UTF-16 surrogate)");
    ensureInit();
    const QByteArray pw = password.toUtf8();
    // The buffer holds the whole encoded string with its ending zero, crypto_pwhash_STRBYTES being
    // libsodium's bound for it.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                              cost.opsLimit, cost.memLimit, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return QString::fromLatin1(out);
}

bool verify(const QString& storedHash, const QString& typed)
{
    ensureInit();
    const QByteArray h = storedHash.toLatin1();
    // A stored text that is empty, too long to fit that bound, or not in the Argon2id format
    // counts as no match before libsodium reads it.
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES)
        return false;
    if (!h.startsWith(crypto_pwhash_argon2id_STRPREFIX))
        return false;
    if (!isUsable(typed))
        return false;
    const QByteArray pw = typed.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(),
                                    static_cast<unsigned long long>(pw.size())) == 0;
}

} // namespace Passwords
