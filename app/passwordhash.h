#pragma once

#include <QString>

// The login password is never stored as typed: the "users" row holds a
// salted Argon2id hash, so a copy of the data file does not give it away.

// A new hash of the password with a fresh salt, in the self-describing text
// form that starts with "$argon2id$".
QString HashPassword(const QString &password);
// True when the stored text is a hash made by HashPassword.
bool IsPasswordHash(const QString &stored);
// True when the password is the one the hash was made from.
bool VerifyPassword(const QString &hash, const QString &password);
