/*
 * Round-trips bytes through TBlobStream, which reads or writes one row's blob column in place. A
 * row first gets a zero-filled blob of the wanted size. A Write stream over it is filled from a
 * QIODevice with CopyFrom, and a Read stream copies the bytes out with CopyTo. The cases cover
 * sizes around the piece size, a source shorter than the blob, which must raise an EFileError
 * naming the source, and a missing row, which already fails in the constructor with an
 * EDatabaseError.
 */
#include "blobstream.h"
#include "connection.h"
#include "errors.h"
#include "testdatabase.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QtTest>

// Bytes that differ at every offset, so a piece written to the wrong place shows.
QByteArray Pattern(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The odd multiplier runs through all 256 byte values, and the slowly growing i / 251 term
    // shifts each run, so a block copied to a shifted offset does not compare equal.
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xff);
    return bytes;
}

class TestBlobStream : public QObject
{
    Q_OBJECT

    qint64 StoreRoom(TConnection &conn, qint64 size)
    {
        // zeroblob reserves the room without sending bytes. The stream writes into this existing
        // room, so the blob's size is fixed here.
        conn.Execute(QStringLiteral("INSERT INTO letters (clientid, file) VALUES (?, zeroblob(?))"), {0, size});
        return conn.LastInsertId();
    }

private Q_SLOTS:
    void theLimitIsTheEngines()
    {
        TTestDatabase db;
        // The engine's built-in length limit.
        QCOMPARE(MaxBlobSize(db.conn), qint64(1000000000));
    }

    void writesAndReadsBackEveryByte_data()
    {
        QTest::addColumn<qint64>("size");
        // A zero-length blob: both copies must handle having nothing to move.
        QTest::newRow("empty") << qint64(0);
        QTest::newRow("three bytes") << qint64(3);
        // By the row names the piece is 1 MiB. These two sizes end on a full last piece and on a
        // 17-byte remainder.
        QTest::newRow("one piece exactly") << qint64(1024 * 1024);
        QTest::newRow("pieces and a remainder") << qint64(3 * 1024 * 1024 + 17);
    }
    void writesAndReadsBackEveryByte()
    {
        QFETCH(qint64, size);
        TTestDatabase db;
        const QByteArray bytes = Pattern(size);
        const qint64 rowid = StoreRoom(db.conn, size);
        {
            QBuffer source;
            source.setData(bytes);
            source.open(QIODevice::ReadOnly);
            TBlobStream blob(db.conn, QStringLiteral("letters"), QStringLiteral("file"), rowid,
                             TBlobStream::TMode::Write);
            // Size reports the room StoreRoom made, not what has been written.
            QCOMPARE(blob.Size(), size);
            blob.CopyFrom(source, QStringLiteral("source"));
        }
        QBuffer target;
        target.open(QIODevice::WriteOnly);
        TBlobStream blob(db.conn, QStringLiteral("letters"), QStringLiteral("file"), rowid, TBlobStream::TMode::Read);
        blob.CopyTo(target, QStringLiteral("target"));
        QVERIFY(target.data() == bytes);
    }

    void aShortSourceFailsNamingIt()
    {
        TTestDatabase db;
        // Ten bytes of room against a five-byte source: CopyFrom must notice the source ran dry
        // and put its name, in quotes, in the message.
        const qint64 rowid = StoreRoom(db.conn, 10);
        QBuffer source;
        source.setData("12345");
        source.open(QIODevice::ReadOnly);
        TBlobStream blob(db.conn, QStringLiteral("letters"), QStringLiteral("file"), rowid, TBlobStream::TMode::Write);
        try {
            blob.CopyFrom(source, QStringLiteral("scan.pdf"));
            QFAIL("a short source was taken");
        } catch (const EFileError &error) {
            QVERIFY2(error.text().contains(QStringLiteral("\"scan.pdf\"")), qPrintable(error.text()));
        }
    }

    void aMissingRowIsADatabaseError()
    {
        TTestDatabase db;
        // Row 999 was never inserted, so constructing the stream throws before any copy.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                                 TBlobStream(db.conn, QStringLiteral("letters"), QStringLiteral("file"), 999,
                                             TBlobStream::TMode::Read));
    }
};

QTEST_GUILESS_MAIN(TestBlobStream)
#include "tst_blobstream.moc"
