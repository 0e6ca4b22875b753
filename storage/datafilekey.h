#pragma once

#include <QByteArray>
#include <QString>

class TConnection;

// The key a data file is encrypted with. It is the program's own until a
// login account is set up; then it is derived from the account's password,
// so that a copy of the file is unreadable without the password. SQLCipher
// derives the cipher key from either text with the salt it keeps inside the
// file, so every copy and backup carries what it needs.

// The key every program holds: the file's key while logins are off.
QByteArray OwnDataFileKey();
// The key a login password gives.
QByteArray PasswordDataFileKey(const QString &password);

// False for a file that is certainly no encrypted data file: a plain SQLite
// database or a file whose length is not a whole number of pages. An
// encrypted file and random bytes look alike, so true means only "may be".
bool MayBeEncryptedDataFile(const QString &path);

// Encrypts the data file of `conn` under `key`, with the snapshot writer of
// unsaved work following it; does nothing when the file has that key already.
// Throws EDatabaseError, the file then left under its old key.
void RekeyDataFile(TConnection &conn, const QByteArray &key);
