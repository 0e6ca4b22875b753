#pragma once

#include <QtGlobal>

class QIODevice;
class QString;
class TConnection;
struct sqlite3_blob;

// The largest value the database takes in one column, in bytes.
qint64 MaxBlobSize(TConnection &conn);

// One blob value of one row, read or written piece by piece through the
// engine's incremental I/O, so that a large file never has to sit in memory
// whole. Writing cannot change the value's size: a row stores
// zeroblob(size) first and is then filled. Closed when it goes out of scope.
class TBlobStream
{
public:
    enum class TMode { Read, Write };

    // Opens `column` of the row `rowid` of `table`. Throws EDatabaseError.
    TBlobStream(TConnection &conn, const QString &table, const QString &column, qint64 rowid,
                TMode mode);
    ~TBlobStream();
    TBlobStream(const TBlobStream &) = delete;
    TBlobStream &operator=(const TBlobStream &) = delete;

    qint64 Size() const;

    // Copies the whole value to `target`. Throws EDatabaseError, or EFileError
    // naming `targetName` when the target takes fewer bytes than given.
    void CopyTo(QIODevice &target, const QString &targetName);
    // Fills the whole value from `source`, which must hold at least Size()
    // bytes. Throws EFileError naming `sourceName` when it runs short or
    // cannot be read, EDatabaseError when the engine refuses.
    void CopyFrom(QIODevice &source, const QString &sourceName);

private:
    [[noreturn]] void Fail(int rc) const;

    TConnection &m_conn;
    sqlite3_blob *m_blob = nullptr;
};
