/*
 * Drives a backup folder with a test clock. Each test builds a TBackupFolder over a data file path
 * and an optional folder, passing a lambda that returns the captured now, so changing now moves
 * the folder's present. A backup is taken the way the program would take it: ask IsDue, write a
 * file at NewBackupPath, then call Prune. Backups comes back newest first, and Dates turns it into
 * days, oldest first, for comparison. The cases check which backups thinning keeps, that marked
 * copies stay aside, and that files the folder did not name survive.
 */
#include "backupfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Creates or truncates the file with a few bytes. A QVERIFY inside a void helper only returns from
// the helper, so a failed open is recorded while the calling test carries on.
void WriteFile(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("backup");
}

// Backups lists newest first; prepending each date reverses that, matching the oldest-first order
// the expected lists are built in.
QList<QDate> Dates(const QList<TBackupInfo> &backups)
{
    QList<QDate> dates;
    for (const TBackupInfo &backup : backups)
        dates.prepend(backup.written.date());
    return dates;
}

}

class TestBackupFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A year of daily use, with a backup by hand now and then before the one
    // at closing: the folder ends with the 7 latest days, the newest of the 4
    // latest weeks and of the 12 latest months, and a day never has two.
    void yearOfDailyBackups()
    {
        QTemporaryDir dir;
        QDateTime now(QDate(2026, 1, 1), QTime(18, 0));
        // The empty folder argument puts the backups in a Backups folder beside the data file, as
        // the comparison below checks. The clock captures now by reference, so each assignment to
        // now moves the folder's present.
        TBackupFolder folder(dir.filePath(QStringLiteral("KAVRO.kdb")), {}, [&now] { return now; });
        QVERIFY(QDir().mkpath(folder.Folder()));
        QCOMPARE(folder.Folder(), dir.filePath(QStringLiteral("Backups")));
        for (QDate day(2026, 1, 1); day <= QDate(2026, 12, 31); day = day.addDays(1)) {
            // On the 10th, 20th and 30th a backup by hand comes at 9:15, before the evening check.
            // It must be due, because the last backup is from the day before.
            if (day.day() % 10 == 0) {
                now = QDateTime(day, QTime(9, 15));
                QVERIFY(folder.IsDue());
                WriteFile(folder.NewBackupPath());
                QVERIFY(folder.Prune().isEmpty());
            }
            now = QDateTime(day, QTime(18, 0));
            if (folder.IsDue()) {
                WriteFile(folder.NewBackupPath());
                QVERIFY(folder.Prune().isEmpty());
            }
            // Whatever ran earlier in the day, after the evening check the day must count as
            // covered.
            QVERIFY(!folder.IsDue());
        }
        // Expected, oldest first: the end of each month from January to November (28 February,
        // since 2026 is no leap year), then the newest of the two weeks before 21 December, then
        // 25 to 31 December. December's month and its two latest weeks fall inside those seven
        // days.
        QList<QDate> expected;
        for (int month = 1; month <= 11; ++month)
            expected << QDate(2026, month, 1).addMonths(1).addDays(-1);
        expected << QDate(2026, 12, 13) << QDate(2026, 12, 20);   // Sundays: the newest of their weeks
        for (int day = 25; day <= 31; ++day)
            expected << QDate(2026, 12, day);
        QCOMPARE(Dates(folder.Backups()), expected);
        // The newest kept backup is the 18:00 one of 31 December.
        QCOMPARE(folder.Backups().first().written, QDateTime(QDate(2026, 12, 31), QTime(18, 0)));
    }

    // Months away: the latest backups stay, however old.
    void backupsOfALongAbsenceStay()
    {
        QTemporaryDir dir;
        QDateTime now(QDate(2026, 1, 1), QTime(18, 0));
        // An explicit folder path replaces the default Backups folder.
        TBackupFolder folder(dir.filePath(QStringLiteral("KAVRO.kdb")), dir.filePath(QStringLiteral("elsewhere")),
                             [&now] { return now; });
        QVERIFY(QDir().mkpath(folder.Folder()));
        // Twenty daily backups, 1 to 20 January, with no pruning between them.
        for (int day = 0; day < 20; ++day) {
            now = QDateTime(QDate(2026, 1, 1).addDays(day), QTime(18, 0));
            WriteFile(folder.NewBackupPath());
        }
        // Eight months on, pruning counts the latest days, weeks and months among the backups that
        // exist, not back from now. 14 to 20 January are the seven days; 4 and 11 January end the
        // two older of the four weeks; 18 and 20 January already stand for the newer two and for
        // the month.
        now = QDateTime(QDate(2026, 9, 1), QTime(18, 0));
        QVERIFY(folder.IsDue());
        folder.Prune();
        // Sundays: the newest of the two weeks before the seven days.
        QList<QDate> expected{QDate(2026, 1, 4), QDate(2026, 1, 11)};
        for (int day = 14; day <= 20; ++day)
            expected << QDate(2026, 1, day);
        QCOMPARE(Dates(folder.Backups()), expected);
    }

    // The copy kept before a restore is neither counted nor pruned; names of
    // other data files and other files stay untouched.
    void marksAndStrangers()
    {
        QTemporaryDir dir;
        QDateTime now(QDate(2026, 5, 4), QTime(10, 0, 7));
        // The folder is the data file's own directory, so the data file and unrelated files sit
        // among the backups.
        TBackupFolder folder(dir.filePath(QStringLiteral("Practice (2).kdb")), dir.path(), [&now] { return now; });
        const QString before = folder.NewBackupPath(TBackupInfo::TMark::BeforeRestore);
        // The name is the data file's base name, "backup", the date, the time as hhmmss, the mark,
        // then the data file's extension.
        QCOMPARE(QFileInfo(before).fileName(), QStringLiteral("Practice (2) backup 2026-05-04 100007 before restore.kdb"));
        WriteFile(before);
        // A before-restore copy does not count as a backup, so one is still due.
        QVERIFY(folder.IsDue());
        now = now.addSecs(60);
        WriteFile(folder.NewBackupPath(TBackupInfo::TMark::AfterRestore));
        // The after-restore copy, written a minute later, does count.
        QVERIFY(!folder.IsDue());
        // Three strangers: another data file's name with a valid stamp, the right base name with
        // no stamp, and the data file itself.
        for (const QString &stranger : {QStringLiteral("KAVRO backup 2026-05-04 100007.kdb"),
                                        QStringLiteral("Practice (2) backup of May.kdb"),
                                        QStringLiteral("Practice (2).kdb")})
            WriteFile(dir.filePath(stranger));
        // Four hundred daily backups, more than the keep rules span.
        for (int day = 1; day <= 400; ++day) {
            now = QDateTime(QDate(2026, 5, 4).addDays(day), QTime(18, 0));
            WriteFile(folder.NewBackupPath());
        }
        folder.Prune();
        const QList<TBackupInfo> backups = folder.Backups();
        // Backups is newest first, so the last entry is the oldest. The before-restore copy
        // survives although everything else is newer.
        QCOMPARE(backups.last().mark, TBackupInfo::TMark::BeforeRestore);
        QCOMPARE(backups.last().path, before);
        // Only shows that pruning thinned the 400; the first test shows how few the keep rules
        // leave.
        QVERIFY(backups.size() < 30);
        for (const QString &stranger : {QStringLiteral("KAVRO backup 2026-05-04 100007.kdb"),
                                        QStringLiteral("Practice (2) backup of May.kdb"),
                                        QStringLiteral("Practice (2).kdb")})
            QVERIFY(QFile::exists(dir.filePath(stranger)));
    }
};

QTEST_GUILESS_MAIN(TestBackupFolder)
#include "tst_backupfolder.moc"
