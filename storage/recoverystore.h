#pragma once

#include "recoveryentry.h"

#include <QList>

class TConnection;

// The recovery table of the data file: snapshots of unsaved work kept inside
// the encrypted file, written and removed by id.
class TRecoveryStore
{
public:
    // The layout of the "fields" column this program writes and reads.
    static constexpr int Format = 1;

    explicit TRecoveryStore(TConnection &conn) : m_conn(conn) {}

    // A fresh key for a new entry: random, so that a window can name its
    // entry before the first write has reached the file.
    static qint64 NewId();

    // Writes the entry under its id in one statement, replacing what was there.
    void Write(const TRecoveryEntry &entry);
    void Remove(qint64 id);
    bool IsEmpty();
    // Every entry without its fields and body, the latest first. An entry that
    // cannot be read is listed with readable false and the reason.
    QList<TRecoveryEntry> List();
    // One whole entry; readable false (and the reason) when its values cannot
    // be read back, and id 0 when there is no such entry.
    TRecoveryEntry Read(qint64 id);

    // The serialised form of the fields, and back; false for damaged bytes.
    static QByteArray EncodeFields(const QVariantMap &fields);
    static bool DecodeFields(const QByteArray &bytes, QVariantMap *fields);

private:
    TConnection &m_conn;
};
