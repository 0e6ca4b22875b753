#include "connection.h"
#include "dbContainer.h"
#include "errors.h"
#include "killedchild.h"
#include "statement.h"
#include "testdatabase.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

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
