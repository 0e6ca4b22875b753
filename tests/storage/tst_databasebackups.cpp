/*
 * Exercises TDataFileBackups, which copies the connection's data file into a backup folder,
 * restores a chosen backup over it, and decides when a daily backup is due. The clock is a lambda
 * capturing the test's `now` by reference, so moving `now` forward changes the time the backups
 * see. A restore leaves the connection closed, and the helpers here reopen it through Handle() on
 * the next read.
 */
#include "connection.h"
#include "databasebackups.h"
#include "dbContainer.h"
#include "errors.h"
#include "statement.h"
#include "testdatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QByteArray Key = TdmAccess::DatabasePassword;

QStringList ClientNames(TConnection &conn)
{
    QStringList names;
    // conn.Handle() opens the connection first if a restore left it closed; ordering by id gives
    // the names in insertion order.
    TStatement rows(conn.Handle(), QStringLiteral("SELECT ledtLastName FROM client ORDER BY id"));
    while (rows.Step())
        names << rows.Column(0).toString();
    return names;
}

void AddClient(TConnection &conn, const QString &name)
{
    conn.Execute(QStringLiteral("INSERT INTO client (ledtLastName) VALUES (?)"), {name});
}

}

class TestDataFileBackups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A client deleted after a backup comes back with the restore; the file
    // the restore replaced is kept, and the next backup says it follows a restore.
    void restoreBringsBackADeletedClient()
    {
        TTestDatabase db;
        AddClient(db.conn, QStringLiteral("Abel"));
        AddClient(db.conn, QStringLiteral("Brandt"));
        QDateTime now(QDate(2026, 12, 1), QTime(17, 0));
        // With an empty folder argument, backups go to a folder named Backups, as the next lines
        // expect.
        TDataFileBackups backups(db.conn, {}, [&now] { return now; });
        const TBackupInfo backup = backups.BackUpNow();
        QCOMPARE(QFileInfo(backup.path).dir().dirName(), QStringLiteral("Backups"));
        QCOMPARE(backup.mark, TBackupInfo::TMark::None);

        db.conn.Execute(QStringLiteral("DELETE FROM client WHERE ledtLastName = ?"), {QStringLiteral("Brandt")});
        AddClient(db.conn, QStringLiteral("Cole"));
        now = now.addSecs(3600);
        backups.Restore(backup.path);
        // The restore leaves the connection closed; the next read opens the restored file.
        QVERIFY(!db.conn.IsOpen());
        QCOMPARE(ClientNames(db.conn), (QStringList{QStringLiteral("Abel"), QStringLiteral("Brandt")}));

        // Two files are kept: first, marked BeforeRestore, a copy of the data file as it stood
        // just before the restore, and then the backup that was restored.
        const QList<TBackupInfo> kept = backups.Folder().Backups();
        QCOMPARE(kept.size(), 2);
        QCOMPARE(kept.first().mark, TBackupInfo::TMark::BeforeRestore);
        TConnection replaced;
        replaced.SetDatabase(kept.first().path, Key);
        QCOMPARE(ClientNames(replaced), (QStringList{QStringLiteral("Abel"), QStringLiteral("Cole")}));
        // No file ending in .restoring is left beside the data file.
        QVERIFY(QDir(QFileInfo(db.Path()).path()).entryList({QStringLiteral("*.restoring")}).isEmpty());

        now = now.addDays(1);
        // Only the first backup after a restore is marked AfterRestore; one a minute later is
        // unmarked again.
        QCOMPARE(backups.BackUpNow().mark, TBackupInfo::TMark::AfterRestore);
        now = now.addSecs(60);
        QCOMPARE(backups.BackUpNow().mark, TBackupInfo::TMark::None);
    }

    // A damaged backup is refused with what is wrong, and the data file stays as it was.
    void damagedBackupIsNotRestored()
    {
        TTestDatabase db;
        AddClient(db.conn, QStringLiteral("Abel"));
        TDataFileBackups backups(db.conn);
        const TBackupInfo backup = backups.BackUpNow();
        {
            QFile file(backup.path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Zeroes 4096 bytes from the middle of the copy, so the damage lies inside the file
            // and not at its start.
            file.seek(file.size() / 2);
            file.write(QByteArray(4096, '\0'));
        }
        try {
            backups.Restore(backup.path);
            QFAIL("a damaged backup was restored");
        } catch (const EKavroError &error) {
            QVERIFY2(error.text().contains(QStringLiteral("cannot be restored")), qPrintable(error.text()));
        }
        // The refused restore leaves the connection open and writable.
        QVERIFY(db.conn.IsOpen());
        AddClient(db.conn, QStringLiteral("Brandt"));
        QCOMPARE(ClientNames(db.conn).size(), 2);
        QCOMPARE(backups.Folder().Backups().size(), 1);   // no copy kept for a restore that never began
    }

    // Once a day at most; a folder the user chose must exist.
    void dailyBackupAndFolders()
    {
        TTestDatabase db;
        QDateTime now(QDate(2026, 12, 1), QTime(17, 0));
        TDataFileBackups backups(db.conn, {}, [&now] { return now; });
        // The first call at 17:00 backs up. At 20:00 the same day nothing is due. At 02:00 the
        // next day a backup is due although only nine hours have passed, so due follows the
        // calendar day, not 24 hours.
        QVERIFY(backups.BackUpIfDue());
        now = now.addSecs(3 * 3600);
        QVERIFY(!backups.BackUpIfDue());
        now = now.addSecs(6 * 3600);
        QVERIFY(backups.BackUpIfDue());
        QCOMPARE(backups.Folder().Backups().size(), 2);

        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("USB stick"));
        // A folder given by the caller is not created on demand: BackUpNow throws EFileError, and
        // the folder still does not exist afterwards.
        TDataFileBackups elsewhere(db.conn, missing);
        try {
            elsewhere.BackUpNow();
            QFAIL("a backup went to a missing folder");
        } catch (const EFileError &error) {
            QVERIFY2(error.text().contains(QStringLiteral("does not exist")), qPrintable(error.text()));
        }
        QVERIFY(!QFileInfo::exists(missing));
    }
};

QTEST_GUILESS_MAIN(TestDataFileBackups)
#include "tst_databasebackups.moc"
