/*
 * Moves one SQLite blob value through the engine's incremental blob I/O. The constructor opens the
 * value for reading or writing, and Size reports its fixed length. CopyTo and CopyFrom stream it
 * through a buffer of at most ChunkSize bytes, allocated once per copy. Engine failures go through
 * Fail, which throws the connection's last error; device failures throw EFileError naming the
 * file.
 */
#include "blobstream.h"

#include "connection.h"
#include "errors.h"

#include <QByteArray>
#include <QDir>
#include <QIODevice>
#include <QString>

#include <sqlite3.h>

#include <algorithm>

namespace {
// Large enough that the engine's per-call cost vanishes, small enough to be
// no burden beside the file itself.
constexpr qint64 ChunkSize = 1024 * 1024;
}

qint64 MaxBlobSize(TConnection &conn)
{
    // A new limit of -1 only queries the current limit and leaves it unchanged.
    return sqlite3_limit(conn.Handle(), SQLITE_LIMIT_LENGTH, -1);
}

TBlobStream::TBlobStream(TConnection &conn, const QString &table, const QString &column, qint64 rowid,
                         TMode mode)
    : m_conn(conn)
{
    // The flag 1 opens the blob writable and 0 read-only.
    const int rc = sqlite3_blob_open(conn.Handle(), "main", table.toUtf8().constData(),
                                     column.toUtf8().constData(), rowid, mode == TMode::Write ? 1 : 0,
                                     &m_blob);
    if (rc != SQLITE_OK) {
        // A failed open may still hand back a handle, which must be closed.
        sqlite3_blob_close(m_blob);
        m_blob = nullptr;
        Fail(rc);
    }
}

TBlobStream::~TBlobStream()
{
    sqlite3_blob_close(m_blob);
}

qint64 TBlobStream::Size() const
{
    return sqlite3_blob_bytes(m_blob);
}

void TBlobStream::Fail(int rc) const
{
    // The return code is not used; the exception carries the connection's last error message
    // instead.
    Q_UNUSED(rc);
    throw EDatabaseError(m_conn.LastError());
}

void TBlobStream::CopyTo(QIODevice &target, const QString &targetName)
{
    const qint64 size = Size();
    // The buffer is the smaller of the value and one chunk; for a value of zero bytes it is empty
    // and the loop below never runs.
    QByteArray chunk(std::min(size, ChunkSize), Qt::Uninitialized);
    for (qint64 offset = 0; offset < size;) {
        // For a value of 2.5 MiB, the reads are 1 MiB, 1 MiB and then 0.5 MiB.
        const int count = int(std::min(size - offset, ChunkSize));
        const int rc = sqlite3_blob_read(m_blob, chunk.data(), count, int(offset));
        if (rc != SQLITE_OK)
            Fail(rc);
        if (target.write(chunk.constData(), count) != count)
            throw EFileError(QStringLiteral("Cannot write file \"%1\". %2")
                                 .arg(QDir::toNativeSeparators(targetName), target.errorString()));
        offset += count;
    }
}

void TBlobStream::CopyFrom(QIODevice &source, const QString &sourceName)
{
    const qint64 size = Size();
    QByteArray chunk(std::min(size, ChunkSize), Qt::Uninitialized);
    for (qint64 offset = 0; offset < size;) {
        const qint64 wanted = std::min(size - offset, ChunkSize);
        // read may return fewer bytes than requested; the offset advances by what arrived, and the
        // loop asks again for the rest.
        const qint64 count = source.read(chunk.data(), wanted);
        // A read of 0 means the device ended before Size bytes arrived; a negative read means it
        // failed.
        if (count <= 0) {
            // A file that shrank since its size was taken reads short.
            const QString reason = count < 0 ? source.errorString()
                                             : QStringLiteral("The file is shorter than it was.");
            throw EFileError(QStringLiteral("Cannot read file \"%1\". %2")
                                 .arg(QDir::toNativeSeparators(sourceName), reason));
        }
        const int rc = sqlite3_blob_write(m_blob, chunk.constData(), int(count), int(offset));
        if (rc != SQLITE_OK)
            Fail(rc);
        offset += count;
    }
}
