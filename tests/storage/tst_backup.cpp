/*
 * Tests the backup routine against a filled test database. FillPractice adds clients, documents
 * with random binary pictures, appointments and a recovery snapshot in one transaction. One test
 * writes a verified backup, reopens it with the key and compares every value with the source. It
 * also shows that the backup is unreadable with no key or a wrong key. Other tests damage a
 * written backup in several ways and expect CheckBackup to reject it, and expect a write into a
 * folder that does not exist to throw and leave nothing behind.
 */
#include "connection.h"
#include "databasebackup.h"
#include "dbContainer.h"
#include "errors.h"
#include "recoverystore.h"
#include "statement.h"
#include "testdatabase.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

namespace {

// Key under which every test writes, checks and reopens its backup.
const QByteArray Key = TdmAccess::DatabasePassword;

// Every value of every table, in row order, as the engine gives it.
QList<QVariantList> AllValues(sqlite3 *db)
{
    QList<QVariantList> values;
    for (const QString &table : TableRowCounts(db).keys()) {
        TStatement rows(db, QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
        while (rows.Step()) {
            // Each row starts with its table name, so identical rows from two tables still compare
            // as different entries.
            QVariantList row{table};
            for (int column = 0; column < rows.ColumnCount(); ++column)
                row << rows.Column(column);
            values << row;
        }
    }
    return values;
}

// A practice's file: clients, documents with pictures and an imported file,
// appointments and a snapshot of unsaved work.
void FillPractice(TConnection &conn)
{
    TTransaction transaction(conn);
    // A fixed seed gives the same picture bytes on every run, so a failing comparison repeats.
    QRandomGenerator random(7);
    // Exactly 300 clients, which backupIsTheSameData expects from Clients(). Client i gets "Notes
    // " repeated i % 40 times, so client 45 gets it 5 times and client 40 gets an empty note.
    for (int i = 0; i < 300; ++i)
        conn.Execute(QStringLiteral("INSERT INTO client (ledtFirstName, ledtLastName, memNotes) VALUES (?, ?, ?)"),
                     {QStringLiteral("Child %1").arg(i), QStringLiteral("Family %1").arg(i),
                      QStringLiteral("Notes ").repeated(i % 40)});
    for (int i = 0; i < 20; ++i) {
        // Each picture is 64 KiB plus i bytes, so no two blobs have the same length. fillRange
        // writes size / 4 whole 32-bit words.
        QByteArray picture(64 * 1024 + i, Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32 *>(picture.data()), picture.size() / 4);
        // The reports belong to the first 20 clients, and Source alternates between 0 and 1.
        conn.Execute(QStringLiteral("INSERT INTO letters (clientid, desc, type, letter, Source, file) VALUES (?, ?, 1, ?, ?, ?)"),
                     {i + 1, QStringLiteral("Report %1").arg(i), QStringLiteral("<p>text</p>"), i % 2, picture});
    }
    for (int i = 0; i < 100; ++i)
        conn.Execute(QStringLiteral("INSERT INTO ocalendar (subject, clientid, startdate, enddate) VALUES (?, ?, ?, ?)"),
                     {QStringLiteral("Session"), i, 46000.0 + i, 46000.04 + i});
    TRecoveryEntry entry;
    entry.id = 99;
    entry.kind = RecoveryKind::Session;
    entry.fields = {{QStringLiteral("memText"), QStringLiteral("typed before the crash")}};
    entry.body = QByteArray(5000, 'x');
    // The snapshot is written inside the same transaction, so the backup must carry the recovery
    // store as well.
    TRecoveryStore(conn).Write(entry);
    transaction.Commit();
}

}

class TestBackup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The backup holds the same rows and the same bytes in every blob, under
    // the data file's key, and nothing is left under the temporary name.
    void backupIsTheSameData()
    {
        TTestDatabase db;
        FillPractice(db.conn);
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("KAVRO 2026-12-13.kdb"));

        const TBackupCheck check = WriteVerifiedBackup(db.conn.Handle(), target, Key);
        QVERIFY2(check.Sound(), qPrintable(check.problem));
        QCOMPARE(check.Clients(), 300);
        QCOMPARE(check.rowCounts, TableRowCounts(db.conn.Handle()));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("KAVRO 2026-12-13.kdb")});

        TConnection copy;
        copy.SetDatabase(target, Key);
        // Compares every column of every row, so a single changed byte in a picture fails the
        // test.
        QCOMPARE(AllValues(copy.Handle()), AllValues(db.conn.Handle()));

        // Without the key the backup is no database.
        QVERIFY(!CheckBackup(target, QByteArray()).Sound());
        QVERIFY(!CheckBackup(target, "another key").Sound());
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A plain client name must not appear in the raw file bytes.
        QVERIFY(!file.readAll().contains("Family 12"));
    }

    // A damaged backup is never taken for a sound one, and the check says what is wrong.
    void damagedBackupIsNamed_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("problem");
        // An empty expected problem matches any message, so this row and the next two only require
        // the check to fail.
        QTest::newRow("cut in half") << QStringLiteral("cut") << QStringLiteral("");
        QTest::newRow("bytes overwritten") << QStringLiteral("overwrite") << QStringLiteral("");
        QTest::newRow("empty") << QStringLiteral("empty") << QStringLiteral("");
        QTest::newRow("missing") << QStringLiteral("missing") << QStringLiteral("is missing");
        QTest::newRow("text file") << QStringLiteral("text") << QStringLiteral("not a KAVRO data file");
    }

    void damagedBackupIsNamed()
    {
        QFETCH(QString, damage);
        QFETCH(QString, problem);
        TTestDatabase db;
        FillPractice(db.conn);
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("backup.kdb"));
        WriteVerifiedBackup(db.conn.Handle(), target, Key);
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 size = file.size();
        if (damage == QLatin1String("cut")) {
            file.resize(size / 2);
        } else if (damage == QLatin1String("overwrite")) {
            // Overwrites 8192 bytes starting one third of the way into the file.
            file.seek(size / 3);
            file.write(QByteArray(8192, '\x5a'));
        } else if (damage == QLatin1String("empty")) {
            file.resize(0);
        } else if (damage == QLatin1String("text")) {
            file.resize(0);
            // A file of ordinary text replaces the backup, and the check must name it as the wrong
            // kind of file.
            file.write(QByteArray("Dear parents,\n").repeated(500));
        } else {
            // The file is closed before it is removed, and the check then runs on a path with no
            // file.
            file.close();
            file.remove();
        }
        file.close();
        const TBackupCheck check = CheckBackup(target, Key);
        QVERIFY(!check.Sound());
        QVERIFY2(check.problem.contains(problem), qPrintable(check.problem));
    }

    // A backup that cannot be written leaves nothing behind.
    void failedBackupLeavesNothing()
    {
        TTestDatabase db;
        QTemporaryDir folder;
        // The parent folder does not exist, so the backup cannot be created there.
        const QString target = folder.filePath(QStringLiteral("missing folder/backup.kdb"));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, WriteVerifiedBackup(db.conn.Handle(), target, Key));
        // NoDotAndDotDot leaves out the . and .. entries, so only files or folders left by the
        // failed write would make the list non-empty.
        QVERIFY(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
