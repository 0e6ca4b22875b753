#include "connection.h"
#include "datafilekey.h"
#include "dbContainer.h"
#include "errors.h"
#include "installedwriter.h"
#include "killedchild.h"
#include "recoverystore.h"
#include "statement.h"
#include "testdatabase.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <sqlite3.h>

namespace {

const QByteArray OwnKey = TdmAccess::DatabasePassword;
const QByteArray PasswordKey = "correct horse battery staple";
constexpr int Rows = 30'000;

// How the file at `path` opens with `key`: "ok" when it passes the integrity
// check, otherwise the engine's complaint.
QString OpensWith(const QString &path, const QByteArray &key, qint64 *rows = nullptr)
{
    TConnection conn;
    conn.SetDatabase(path, key);
    try {
        TStatement check(conn.Handle(), QStringLiteral("PRAGMA integrity_check"));
        check.Step();
        if (rows) {
            TStatement count(conn.Handle(), QStringLiteral("SELECT count(*) FROM client"));
            count.Step();
            *rows = count.Column(0).toLongLong();
        }
        return check.Column(0).toString();
    } catch (const EDatabaseError &error) {
        return error.text();
    }
}

QByteArray FileHash(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

TRecoveryEntry NoteEntry(qint64 id, const QString &text)
{
    TRecoveryEntry entry;
    entry.id = id;
    entry.kind = RecoveryKind::Note;
    entry.caption = QStringLiteral("Phone call");
    entry.fields = {{QStringLiteral("memText"), text}};
    return entry;
}

// The child: re-keys the data file it is given, and is killed on the way.
int RekeyUntilKilled(const QStringList &arguments)
{
    TConnection conn;
    conn.SetDatabase(arguments.value(0), OwnKey);
    conn.Handle();
    TellParentReady();
    conn.Rekey(PasswordKey);
    for (;;)
        QThread::sleep(60);
}

}

class TestRekey : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_large;   // a data file of some 30 MB, made once
    int m_killedMidway = 0;

private Q_SLOTS:
    void initTestCase()
    {
        TTestDatabase db;
        TTransaction transaction(db.conn);
        const QString notes = QStringLiteral("Worked on grip and scissor skills; home programme agreed. ").repeated(16);
        for (int i = 0; i < Rows; ++i)
            db.conn.Execute(QStringLiteral("INSERT INTO client (ledtLastName, memNotes) VALUES (?, ?)"),
                            {QStringLiteral("Family %1").arg(i), notes});
        transaction.Commit();
        db.conn.Close();
        m_large = m_dir.filePath(QStringLiteral("large.kdb"));
        QVERIFY(QFile::copy(db.Path(), m_large));
    }

    // After a re-key only the new key opens the file, for the program and for
    // the sqlcipher shell alike; a re-key back gives the old key back.
    void rekeyLocksTheFileWithTheNewKey()
    {
        TTestDatabase db;
        db.conn.Execute(QStringLiteral("INSERT INTO client (ledtLastName) VALUES (?)"), {QStringLiteral("Abel")});
        db.conn.Rekey(PasswordKey);
        QCOMPARE(db.conn.Key(), PasswordKey);
        db.conn.Execute(QStringLiteral("INSERT INTO client (ledtLastName) VALUES (?)"), {QStringLiteral("Brandt")});
        db.conn.Close();

        QVERIFY(OpensWith(db.Path(), OwnKey).contains(QStringLiteral("not a database")));
        qint64 rows = 0;
        QCOMPARE(OpensWith(db.Path(), PasswordKey, &rows), QStringLiteral("ok"));
        QCOMPARE(rows, 2);

        QProcess shell;
        shell.start(QStringLiteral("sqlcipher"), {db.Path()});
        QVERIFY(shell.waitForStarted());
        shell.write("PRAGMA key='" + OwnKey + "';\nSELECT count(*) FROM client;\n.quit\n");
        shell.closeWriteChannel();
        QVERIFY(shell.waitForFinished());
        QVERIFY2(shell.readAllStandardError().contains("not a database"), "the shell read the file with the program's key");

        TConnection again;
        again.SetDatabase(db.Path(), PasswordKey);
        again.Rekey(OwnKey);
        again.Close();
        QCOMPARE(OpensWith(db.Path(), OwnKey, &rows), QStringLiteral("ok"));
        QCOMPARE(rows, 2);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, again.Rekey(QByteArray()));
    }

    // The password's key is neither the password as typed nor anything the
    // program holds; only that password opens the file again.
    void passwordKeyOpensOnlyWithItsPassword()
    {
        TTestDatabase db;
        const QByteArray key = PasswordDataFileKey(QStringLiteral("Zebra-7 \u00e9t\u00e9"));
        QVERIFY(key != OwnDataFileKey());
        QVERIFY(!key.startsWith("x'"));
        QVERIFY(PasswordDataFileKey(QStringLiteral("x'00ff'")) != "x'00ff'");
        RekeyDataFile(db.conn, key);
        db.conn.Close();

        TConnection conn;
        conn.SetDatabase(db.Path(), OwnDataFileKey());
        QVERIFY_THROWS_EXCEPTION(EKeyRefused, conn.Handle());
        QVERIFY(!conn.TryKey(PasswordDataFileKey(QStringLiteral("zebra-7 \u00e9t\u00e9"))));
        QVERIFY(!conn.IsOpen());
        QVERIFY(conn.TryKey(key));
        QVERIFY(conn.IsOpen());
        QCOMPARE(OpensWith(db.Path(), key), QStringLiteral("ok"));
    }

    // Any number of wrong passwords leave the file byte for byte as it was.
    void wrongPasswordsNeverChangeTheFile()
    {
        TTestDatabase db;
        RekeyDataFile(db.conn, PasswordDataFileKey(QStringLiteral("right")));
        db.conn.Close();
        const QByteArray before = FileHash(db.Path());
        const QDateTime modified = QFileInfo(db.Path()).lastModified();
        TConnection conn;
        conn.SetDatabase(db.Path(), OwnDataFileKey());
        for (const QString &wrong : {QStringLiteral("Right"), QString(), QStringLiteral("right "), QStringLiteral("x'00'")})
            QVERIFY(!conn.TryKey(PasswordDataFileKey(wrong)));
        QVERIFY(!conn.TryKey(OwnDataFileKey()));
        conn.Close();
        QCOMPARE(FileHash(db.Path()), before);
        QCOMPARE(QFileInfo(db.Path()).lastModified(), modified);
        QVERIFY(!QFile::exists(db.Path() + QStringLiteral("-journal")));
    }

    // The snapshots of unsaved work go on reaching the file after it was re-keyed, under its new key.
    void recoveryWriterFollowsTheNewKey()
    {
        TTestDatabase db;
        TInstalledWriter installed(db.Path());
        installed.writer.Write(NoteEntry(1, QStringLiteral("before")));
        RekeyDataFile(db.conn, PasswordDataFileKey(QStringLiteral("pw")));
        installed.writer.Write(NoteEntry(2, QStringLiteral("after")));
        installed.writer.Remove(1);
        installed.writer.Flush();
        QCOMPARE(installed.writer.FirstFailure(), QString());
        const QList<TRecoveryEntry> entries = TRecoveryStore(db.conn).List();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(TRecoveryStore(db.conn).Read(entries.first().id).fields.value(QStringLiteral("memText")).toString(),
                 QStringLiteral("after"));
    }

    // Only a file that may be encrypted is worth asking a password for.
    void mayBeEncryptedDataFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("plainSqlite");
        QTest::addColumn<bool>("expected");
        QTest::newRow("empty") << QByteArray() << false << false;
        QTest::newRow("letter") << QByteArray("Dear parents, ...\n").repeated(300) << false << false;
        QTest::newRow("random whole pages") << QByteArray("\x8f\x13\xa2\x07").repeated(1024) << false << true;
        QTest::newRow("plain SQLite file") << QByteArray() << true << false;
    }

    void mayBeEncryptedDataFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, plainSqlite);
        QFETCH(bool, expected);
        const QString path = m_dir.filePath(QStringLiteral("probe-%1.kdb").arg(QTest::currentDataTag()));
        if (plainSqlite) {
            sqlite3 *plain = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &plain), SQLITE_OK);
            QCOMPARE(sqlite3_exec(plain, "CREATE TABLE users (id INTEGER)", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(plain);
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QCOMPARE(MayBeEncryptedDataFile(path), expected);
    }

    void encryptedDataFilesMayBe()
    {
        TTestDatabase db;
        QVERIFY(MayBeEncryptedDataFile(db.Path()));
        RekeyDataFile(db.conn, PasswordDataFileKey(QStringLiteral("pw")));
        QVERIFY(MayBeEncryptedDataFile(db.Path()));
    }

    // A program killed while it re-keys a large file leaves it whole under
    // one of the two keys, every row there.
    void killDuringRekeyLeavesOneKey_data()
    {
        QTest::addColumn<int>("killAfterMs");
        QTest::newRow("at once") << 0;
        QTest::newRow("after 40 ms") << 40;
        QTest::newRow("after 200 ms") << 200;
        QTest::newRow("after 800 ms") << 800;
    }

    void killDuringRekeyLeavesOneKey()
    {
        QFETCH(int, killAfterMs);
        const QString path = m_dir.filePath(QStringLiteral("killed-%1.kdb").arg(killAfterMs));
        QVERIFY(QFile::copy(m_large, path));
        QString output;
        QVERIFY2(RunChildUntilKilled({path}, &output, 60000, killAfterMs), qPrintable(output));
        // A journal left behind shows the kill came in the middle of the re-key.
        if (QFile::exists(path + QStringLiteral("-journal")))
            ++m_killedMidway;

        qint64 rows = 0;
        const QString withOwnKey = OpensWith(path, OwnKey, &rows);
        if (withOwnKey != QLatin1String("ok")) {
            QVERIFY2(withOwnKey.contains(QStringLiteral("not a database")), qPrintable(withOwnKey));
            QCOMPARE(OpensWith(path, PasswordKey, &rows), QStringLiteral("ok"));
        }
        QCOMPARE(rows, Rows);
    }

    // The kills above were no kills before or after the fact: at least one
    // came while the file was being re-keyed.
    void aKillCameDuringTheRekey()
    {
        QVERIFY(m_killedMidway > 0);
    }
};

KAVRO_TEST_MAIN_WITH_CHILD(TestRekey, RekeyUntilKilled)
#include "tst_rekey.moc"
