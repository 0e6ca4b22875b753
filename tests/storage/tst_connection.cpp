/*
 * Checks that a connection opening its encrypted data file in the background on a worker behaves
 * like one that opens in the foreground on first use. Each test builds a data file and points a
 * TConnection at it with SetDatabase. It optionally calls OpenInBackground, then forces the open
 * by using the connection, and any failure surfaces at that first use as EDatabaseError. The count
 * of open descriptors under /proc/self/fd shows whether each failed, abandoned or replaced open
 * let go of its file.
 */
#include "connection.h"
#include "dbContainer.h"
#include "errors.h"
#include "query.h"
#include "schemaupgrade.h"
#include "testdatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The key of the program's data files; rows that expect the open to work pass this, and the
// wrong-key rows pass other bytes.
const QByteArray Key(TdmAccess::DatabasePassword);

// The engine's message of the connection's first use, or an empty text when it opens.
QString FirstUseError(TConnection &conn)
{
    try {
        // Handle() forces the pending open, whether foreground or background, so an open failure
        // is thrown here and not at SetDatabase.
        conn.Handle();
        return {};
    } catch (const EDatabaseError &error) {
        return error.text();
    }
}

// How many file descriptors of this process are open on the file: a handle
// that was never closed keeps one.
int OpenDescriptors(const QString &path)
{
    // Canonical paths are compared because each entry under /proc/self/fd links to the resolved
    // path of the file it holds.
    const QString target = QFileInfo(path).canonicalFilePath();
    int count = 0;
    // Each entry is a descriptor number linking to its file; if the directory does not exist, the
    // list is empty and the count stays 0.
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::Files | QDir::System))
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == target)
            ++count;
    return count;
}

int UserVersion(TConnection &conn)
{
    TQuery query(conn);
    query.SetSQL(QStringLiteral("PRAGMA user_version"));
    query.Open();
    return query.FieldByName(QStringLiteral("user_version")).AsInteger();
}

}

class TestConnection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void backgroundOpenFailsAsTheForegroundOpen_data()
    {
        // Rows: a text file that is no database, the blank test database with a wrong key, and a
        // path with no file at all. The content "blank" is a marker for copying the blank file,
        // not bytes to write; empty content writes nothing.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QString>("message");
        QTest::newRow("text file") << QByteArray("Dear parents, ...\n").repeated(300) << Key
                                   << QStringLiteral("not a database");
        QTest::newRow("blank data file, wrong key") << QByteArray("blank") << QByteArray("wrong")
                                                    << QStringLiteral("not a database");
        QTest::newRow("no file") << QByteArray() << Key << QStringLiteral("unable to open");
    }

    void backgroundOpenFailsAsTheForegroundOpen()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, key);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("KAVRO.kdb"));
        if (content == "blank") {
            QVERIFY(QFile::copy(TTestDatabase::BlankPath(), path));
        } else if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }

        TConnection foreground;
        foreground.SetDatabase(path, key);
        // The foreground message is the reference: the background one must equal it word for word,
        // not just contain the fragment.
        const QString expected = FirstUseError(foreground);
        QVERIFY2(expected.contains(message), qPrintable(expected));

        TConnection background;
        background.SetDatabase(path, key);
        background.OpenInBackground();
        QCOMPARE(FirstUseError(background), expected);
        // A failed background open leaves the connection closed, not half open.
        QVERIFY(!background.IsOpen());
        // The next use tries again, and fails alike.
        QCOMPARE(FirstUseError(background), expected);
        // No descriptor remains after two failed opens, so neither attempt kept a handle.
        QCOMPARE(OpenDescriptors(path), 0);
    }

    void backgroundOpenIsTheProgramsConnection()
    {
        TTestDatabase db;
        // A file of the first schema version: the open upgrades it.
        db.conn.Execute(QStringLiteral("PRAGMA user_version = 1"));
        // Closing the setup connection leaves the upgrade to the background open below.
        db.conn.Close();

        TConnection conn;
        conn.SetDatabase(db.Path(), Key);
        conn.OpenInBackground();
        // Reading the version is the first use: it waits for the background open, which must have
        // raised the version from 1 to SchemaVersion.
        QCOMPARE(UserVersion(conn), SchemaVersion);
        QVERIFY(conn.IsOpen());
        // The case folding was registered on the worker and serves queries here.
        TQuery query(conn);
        query.SetSQL(QStringLiteral("SELECT ? LIKE ? AS same"), {QStringLiteral("MÜLLER"), QStringLiteral("müller")});
        query.Open();
        QCOMPARE(query.FieldByName(QStringLiteral("same")).AsInteger(), 1);
        conn.Execute(QStringLiteral("INSERT INTO users (username) VALUES (?)"), {QStringLiteral("Jane")});
        QCOMPARE(RowCount(conn, QStringLiteral("users")), 1);
        // Exactly one descriptor: the handle the worker opened is the one the connection keeps,
        // with no second open of the file.
        QCOMPARE(OpenDescriptors(db.Path()), 1);
    }

    void leavingWhileOpeningClosesTheFile_data()
    {
        QTest::addColumn<QString>("how");
        // With dataFile false, the real file is paired with a wrong key, so the open is on its way
        // to failing when the test leaves it.
        QTest::addColumn<bool>("dataFile");
        QTest::newRow("destroyed") << QStringLiteral("destroy") << true;
        QTest::newRow("destroyed, the open failing") << QStringLiteral("destroy") << false;
        QTest::newRow("closed") << QStringLiteral("close") << true;
        QTest::newRow("closed, the open failing") << QStringLiteral("close") << false;
        QTest::newRow("given another file") << QStringLiteral("switch") << true;
    }

    void leavingWhileOpeningClosesTheFile()
    {
        QFETCH(QString, how);
        QFETCH(bool, dataFile);
        TTestDatabase db;
        TTestDatabase other;
        auto conn = std::make_unique<TConnection>();
        conn->SetDatabase(db.Path(), dataFile ? Key : QByteArray("wrong"));
        // Deriving the key takes tens of milliseconds: the open is still under way below.
        conn->OpenInBackground();
        // destroy deletes the connection mid-open, close calls Close while opening, and the last
        // row calls SetDatabase with another file before the first open finishes.
        if (how == QStringLiteral("destroy")) {
            conn.reset();
        } else if (how == QStringLiteral("close")) {
            conn->Close();
            QVERIFY(!conn->IsOpen());
        } else {
            conn->SetDatabase(other.Path(), Key);
            // After the switch, the first use opens the other file, which has no users yet.
            QCOMPARE(RowCount(*conn, QStringLiteral("users")), 0);
            QCOMPARE(OpenDescriptors(other.Path()), 1);
        }
        // Whichever way the test left, the first file has no descriptor open.
        QCOMPARE(OpenDescriptors(db.Path()), 0);
        // A closed connection opens again in the foreground.
        if (how == QStringLiteral("close") && dataFile) {
            QCOMPARE(RowCount(*conn, QStringLiteral("users")), 0);
            QCOMPARE(OpenDescriptors(db.Path()), 1);
        }
        conn.reset();
        // After the final reset, neither file keeps a descriptor.
        QCOMPARE(OpenDescriptors(db.Path()), 0);
        QCOMPARE(OpenDescriptors(other.Path()), 0);
    }
};

QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
