/*
 * Drives the options dialog's Backup page, the File menu's backup command and the start-up lock
 * wait against a temporary data file. TFixture builds a data file with two clients and one backup
 * of it, plus settings read from the same folder and scripted dialogs that take queued answers and
 * record each request. Its restart callback only counts calls and returns true, so a restore can
 * be checked inside the test. Each test builds its own fixture.
 */
#include "backup_options.h"
#include "connection.h"
#include "databasebackup.h"
#include "databasebackups.h"
#include "datafilekey.h"
#include "dbContainer.h"
#include "main.h"
#include "options.h"
#include "reportlist.h"
#include "scripteddialogs.h"
#include "settings.h"
#include "statement.h"
#include "testdatabase.h"
#include "testmain.h"
#include "ui_backup_options.h"
#include "ui_main.h"
#include "ui_options.h"
#include "user.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

QStringList ClientNames(TConnection &conn)
{
    QStringList names;
    // Ordered by id so the names come in insertion order, e.g. Abel then Brandt.
    TStatement rows(conn.Handle(), QStringLiteral("SELECT ledtLastName FROM client ORDER BY id"));
    while (rows.Step())
        names << rows.Column(0).toString();
    return names;
}

// A data file with two clients and a backup of it, the settings beside it.
struct TFixture
{
    // Members are built in declaration order, so db exists before settings and user are built from
    // its folder and connection.
    TFixture() : settings(db.Folder()), user(db.conn)
    {
        for (const char *name : {"Abel", "Brandt"})
            db.conn.Execute(QStringLiteral("INSERT INTO client (ledtLastName) VALUES (?)"), {QString::fromLatin1(name)});
        // The backup is taken after both inserts, so it holds Abel and Brandt.
        backup = TDataFileBackups(db.conn).BackUpNow();
    }

    std::unique_ptr<TfrmOptions> OpenOnBackupPage()
    {
        auto options = std::make_unique<TfrmOptions>(settings, user, db.conn, db.Folder(), nullptr, [this] {
            ++restarts;
            return true;
        });
        options->show();
        QTabWidget &pages = *options->ui()->PageControl1;
        page = nullptr;
        // page stays null when no tab is titled "Backup", and callers check it.
        for (int i = 0; i < pages.count(); ++i)
            if (pages.tabText(i) == QLatin1String("Backup"))
                page = qobject_cast<TfmeBackupOptions *>(pages.widget(i));
        if (page) {
            // QCOMPARE returns from its enclosing function on failure, so it sits in a void lambda
            // here. A failure is recorded and OpenOnBackupPage still returns. The check requires
            // the Backup tab to follow the Security tab.
            [&] { QCOMPARE(pages.tabText(pages.indexOf(page) - 1), QStringLiteral("Security")); }();
            pages.setCurrentWidget(page);
        }
        return options;
    }

    QStringList Rows() const
    {
        QStringList rows;
        const TReportList &list = *page->ui()->lvBackups;
        // A sound backup of two clients ends in " | 2 | ", with its last column empty.
        for (int row = 0; row < list.RowCount(); ++row)
            rows << QStringList{list.Text(row, 2), list.Text(row, 3), list.Text(row, 4)}.join(QStringLiteral(" | "));
        return rows;
    }

    TTestDatabase db;
    TAppSettings settings;
    TUser user;
    TScriptedDialogs dialogs;
    TBackupInfo backup;
    TfmeBackupOptions *page = nullptr;
    int restarts = 0;
};

}

class TestBackupOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The page lists each backup with its size, clients and what is special
    // about it; a damaged one says so and is not restored.
    void pageListsTheBackups()
    {
        TFixture fixture;
        // The copy is named with an older date than the fresh backup, then cut to half its size so
        // that the page finds it damaged.
        QFile::copy(fixture.backup.path, QFileInfo(fixture.backup.path).path() + QStringLiteral("/KAVRO backup 2020-01-01 120000.kdb"));
        {
            // The file closes at the end of this block, before the page reads it.
            QFile damaged(QFileInfo(fixture.backup.path).path() + QStringLiteral("/KAVRO backup 2020-01-01 120000.kdb"));
            QVERIFY(damaged.open(QIODevice::ReadWrite));
            damaged.resize(damaged.size() / 2);
        }
        auto options = fixture.OpenOnBackupPage();
        QVERIFY(fixture.page);
        QVERIFY(fixture.page->isVisible());
        const QStringList rows = fixture.Rows();
        QCOMPARE(rows.size(), 2);
        // The sound backup shows its two clients and no note; the damaged one shows no client
        // count.
        QVERIFY2(rows.at(0).endsWith(QStringLiteral(" | 2 | ")), qPrintable(rows.at(0)));
        QVERIFY2(rows.at(1).contains(QStringLiteral(" |  | Damaged: ")), qPrintable(rows.at(1)));
        // With no folder chosen, the field stays empty and its placeholder shows the default
        // Backups folder beside the data file.
        QVERIFY(fixture.page->ui()->edtBackupFolder->text().isEmpty());
        QCOMPARE(fixture.page->ui()->edtBackupFolder->placeholderText(),
                 QDir::toNativeSeparators(fixture.db.Folder() + QStringLiteral("Backups")));

        fixture.page->ui()->lvBackups->SelectRow(1);
        fixture.page->ui()->btnRestore->click();
        // Exactly one message is shown and the restore stops: no restart, and the connection stays
        // open.
        QCOMPARE(fixture.dialogs.Messages().size(), 1);
        QVERIFY(fixture.dialogs.Messages().first().text.startsWith(QStringLiteral("This backup is damaged and cannot be restored")));
        QCOMPARE(fixture.restarts, 0);
        QVERIFY(fixture.db.conn.IsOpen());
    }

    // Back up now writes into the folder typed, which the options keep when they close.
    void backUpNowIntoAnotherFolder()
    {
        TFixture fixture;
        QTemporaryDir elsewhere;
        auto options = fixture.OpenOnBackupPage();
        // The answer is queued before the click, because the browse button takes the next file
        // answer.
        fixture.dialogs.FileAnswers << elsewhere.path();
        fixture.page->ui()->btnBackupBrowse->click();
        QCOMPARE(fixture.dialogs.Requests.first().kind, QStringLiteral("folder"));
        // The new folder holds no backup yet, so the list is empty until Back up now writes one.
        QCOMPARE(fixture.Rows(), QStringList());
        fixture.page->ui()->btnBackUpNow->click();
        QCOMPARE(fixture.Rows().size(), 1);
        QVERIFY(fixture.dialogs.Messages().last().text.startsWith(QStringLiteral("The data file was backed up and checked")));
        QCOMPARE(QDir(elsewhere.path()).entryList({QStringLiteral("KAVRO backup *.kdb")}).size(), 1);

        fixture.dialogs.ShellResult = true;
        fixture.page->ui()->btnOpenBackupFolder->click();
        QCOMPARE(fixture.dialogs.Requests.last().kind, QStringLiteral("shell"));
        QCOMPARE(QDir::cleanPath(fixture.dialogs.Requests.last().text), QDir::cleanPath(elsewhere.path()));

        options->ui()->btnOk->click();
        QCOMPARE(fixture.settings.BackupFolder, elsewhere.path());
        // A fresh TAppSettings reads settings.ini again, so this checks that OK wrote the folder
        // to the file.
        QCOMPARE(TAppSettings(fixture.db.Folder()).BackupFolder, elsewhere.path());
    }

    // A restore asks first, brings back what the backup held, and restarts
    // the program; the options then write nothing into the restored file.
    void restoreReplacesTheData()
    {
        TFixture fixture;
        // Removes Brandt from the live file, so a restore shows by bringing him back.
        fixture.db.conn.Execute(QStringLiteral("DELETE FROM client WHERE ledtLastName = ?"), {QStringLiteral("Brandt")});
        auto options = fixture.OpenOnBackupPage();
        fixture.page->ui()->lvBackups->SelectRow(0);
        // The first confirmation is answered No, so nothing changes and only Abel remains.
        fixture.dialogs.MessageAnswers << TMsgAnswer::No;
        fixture.page->ui()->btnRestore->click();
        QCOMPARE(ClientNames(fixture.db.conn), QStringList{QStringLiteral("Abel")});

        // Ticking the login on the way must not reach the restored file.
        options->ui()->chkUseUser->setChecked(true);
        options->ui()->ledtUsername->setText(QStringLiteral("Jane"));
        options->ui()->ledtPassword->setText(QStringLiteral("pw"));
        options->ui()->ledtConfirm->setText(QStringLiteral("pw"));
        fixture.dialogs.MessageAnswers << TMsgAnswer::Yes;
        fixture.page->ui()->btnRestore->click();
        QVERIFY(fixture.dialogs.Messages().last().text.startsWith(QStringLiteral("Replace all your data with the backup of")));
        QCOMPARE(fixture.restarts, 1);
        QVERIFY(!options->isVisible());
        QCOMPARE(ClientNames(fixture.db.conn), (QStringList{QStringLiteral("Abel"), QStringLiteral("Brandt")}));
        // An empty users table shows that the login entered before the restore was not written
        // into the restored file.
        TStatement users(fixture.db.conn.Handle(), QStringLiteral("SELECT count(*) FROM users"));
        QVERIFY(users.Step());
        QCOMPARE(users.Column(0).toInt(), 0);
        // The first backup listed carries the BeforeRestore mark, so the data that was replaced
        // was itself backed up.
        QCOMPARE(TDataFileBackups(fixture.db.conn).Folder().Backups().first().mark, TBackupInfo::TMark::BeforeRestore);
    }

    // After the file was locked with a password, the backups from before
    // still open with the program's own key; one written under an earlier
    // password is listed as locked and is restored only with that password,
    // which it keeps.
    void backupsUnderOtherKeys()
    {
        TFixture fixture;
        const QByteArray first = PasswordDataFileKey(QStringLiteral("first"));
        // Re-keying to "first" and writing a checked backup under it gives a backup that only
        // "first" opens.
        RekeyDataFile(fixture.db.conn, first);
        const QString locked = fixture.backup.path.section(u'/', 0, -2) + QStringLiteral("/KAVRO backup 2026-01-05 100000.kdb");
        QVERIFY(WriteVerifiedBackup(fixture.db.conn.Handle(), locked, first).Sound());
        // After re-keying to "second" and adding Cohen, the live file has three clients and a key
        // that neither backup has.
        RekeyDataFile(fixture.db.conn, PasswordDataFileKey(QStringLiteral("second")));
        fixture.db.conn.Execute(QStringLiteral("INSERT INTO client (ledtLastName) VALUES (?)"), {QStringLiteral("Cohen")});

        auto options = fixture.OpenOnBackupPage();
        const QStringList rows = fixture.Rows();
        QCOMPARE(rows.size(), 2);
        QVERIFY2(rows.at(0).endsWith(QStringLiteral(" | 2 | ")), qPrintable(rows.at(0)));
        QVERIFY2(rows.at(1).endsWith(QStringLiteral(" |  | Locked with another password")), qPrintable(rows.at(1)));

        fixture.page->ui()->lvBackups->SelectRow(1);
        // One answer for each Restore click: "second" is wrong and gets a message, nullopt cancels
        // the prompt, and "first" opens the backup.
        fixture.dialogs.InputAnswers << QStringLiteral("second") << std::nullopt << QStringLiteral("first");
        fixture.page->ui()->btnRestore->click();
        QCOMPARE(fixture.dialogs.Requests.last().kind, QStringLiteral("message"));
        QCOMPARE(fixture.dialogs.Requests.last().text, QStringLiteral("That password does not open this backup."));
        fixture.page->ui()->btnRestore->click();   // cancelled
        QCOMPARE(fixture.dialogs.Requests.last().kind, QStringLiteral("password"));
        QCOMPARE(fixture.restarts, 0);
        // Cohen is still present, so neither failed attempt touched the file.
        QCOMPARE(ClientNames(fixture.db.conn).size(), 3);

        fixture.dialogs.MessageAnswers << TMsgAnswer::Yes;
        fixture.page->ui()->btnRestore->click();
        QCOMPARE(fixture.restarts, 1);
        TConnection restored;
        // Opened with the program's own key, TryKey then shows that the restored file answers to
        // "first", not "second", and holds the backup's two clients.
        restored.SetDatabase(fixture.db.Path(), OwnDataFileKey());
        QVERIFY(!restored.TryKey(PasswordDataFileKey(QStringLiteral("second"))));
        QVERIFY(restored.TryKey(first));
        QCOMPARE(ClientNames(restored), (QStringList{QStringLiteral("Abel"), QStringLiteral("Brandt")}));
    }

    void fileMenuBacksUp()
    {
        TFixture fixture;
        TfrmMain main(fixture.settings, fixture.db.conn);
        QVERIFY(main.ui()->mnuFile->actions().contains(main.ui()->mnuBackUpNow));
        QCOMPARE(main.ui()->mnuBackUpNow->text().remove(u'&'), QStringLiteral("Back up now..."));
        main.ui()->mnuBackUpNow->trigger();
        // The day keeps its newest backup.
        const QList<TBackupInfo> backups = TDataFileBackups(fixture.db.conn).Folder().Backups();
        QCOMPARE(backups.size(), 1);
        // The single backup is not the fixture's, so the menu's backup took its place.
        QVERIFY(backups.first().path != fixture.backup.path);
        QVERIFY(fixture.dialogs.Messages().last().text.startsWith(QStringLiteral("The data file was backed up and checked")));
    }

    // A program started again by its predecessor waits for it to let go of the file.
    void restartedCopyWaitsForTheLock()
    {
        TTestDatabase db;
        // The connection is closed so that only the lock file stands between the predecessor and
        // the new access.
        db.conn.Close();
        TAppSettings settings(db.Folder());
        auto predecessor = std::make_unique<QLockFile>(TdmAccess::LockPath(db.Path()));
        QVERIFY(predecessor->tryLock());
        // The thread lets go of the lock after 300 ms, while TdmAccess is still waiting.
        std::unique_ptr<QThread> release(QThread::create([&predecessor] {
            QThread::msleep(300);
            predecessor->unlock();
        }));
        release->start();
        // The long wait applies only to this construction and is set back to 0 so later code does
        // not wait.
        TdmAccess::SetLockWait(10000);
        TdmAccess access(settings, db.Folder());
        TdmAccess::SetLockWait(0);
        // Joining first keeps predecessor alive for as long as the thread refers to it.
        release->wait();
        QCOMPARE(access.Report().outcome, TDatabaseOutcome::Ready);
    }
};

KAVRO_TEST_MAIN(TestBackupOptions)
#include "tst_backupoptions.moc"
