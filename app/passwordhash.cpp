/*
 * Wraps libsodium's Argon2id password hashing: HashPassword makes a self-describing hash string
 * with the interactive cost limits, VerifyPassword checks a typed password against such a string,
 * and IsPasswordHash recognises one by its prefix. Both hashing calls initialise libsodium first
 * and turn its failures into EKavroError.
 */
#include "passwordhash.h"

#include "errors.h"

#include <sodium.h>

namespace {

void InitSodium()
{
    // Safe to call again; fails only when the system offers no source of randomness.
    if (sodium_init() < 0)
        throw EKavroError(QStringLiteral("The password cannot be protected: no source of random numbers."));
}

}

QString HashPassword(const QString &password)
{
    InitSodium();
    const QByteArray utf8 = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, utf8.constData(), quint64(utf8.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw EKavroError(QStringLiteral("The password cannot be protected: not enough memory."));
    // The hash string libsodium writes is plain ASCII, so Latin-1 carries it over unchanged.
    return QString::fromLatin1(hash);
}

bool IsPasswordHash(const QString &stored)
{
    return stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX));
}

bool VerifyPassword(const QString &hash, const QString &password)
{
    InitSodium();
    const QByteArray stored = hash.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}
