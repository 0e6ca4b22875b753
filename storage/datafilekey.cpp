#include "datafilekey.h"

#include "connection.h"
#include "dbContainer.h"
#include "recoverywriter.h"

#include <QFile>

QByteArray OwnDataFileKey()
{
    return QByteArray(TdmAccess::DatabasePassword);
}

QByteArray PasswordDataFileKey(const QString &password)
{
    // The prefix keeps a password from being read as SQLCipher's raw hex key
    // ("x'...'") and from ever equalling the program's own key.
    return QByteArrayLiteral("KAVRO password:") + password.toUtf8();
}

bool MayBeEncryptedDataFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Pages are at least 512 bytes and a power of two long; an encrypted
    // file begins with its random salt, never with SQLite's own header.
    const qint64 size = file.size();
    return size > 0 && size % 512 == 0 && !file.read(16).startsWith("SQLite format 3");
}

void RekeyDataFile(TConnection &conn, const QByteArray &key)
{
    if (conn.Key() == key)
        return;
    TRecoveryWriter *writer = RecoveryWriter();
    // The snapshots given so far reach the file under the key it has now.
    if (writer)
        writer->Flush();
    conn.Rekey(key);
    if (writer)
        writer->SetKey(key);
}
