/*
 * Runs the options' backup page: it lists the backups in the chosen folder, checks each one, and
 * backs up, restores or opens the folder on request. Refresh fills m_backups and three lists kept
 * at the same indexes, so a selected row leads back to that backup's check result, lock state and
 * key. Restore uses these to pick the key, asks for an earlier password when needed, flushes
 * pending recovery snapshots, replaces the data file, and then restarts the program or asks the
 * user to. After a restore the page stops offering backups and restores.
 */
#include "backup_options.h"
#include "ui_backup_options.h"

#include "backupnow.h"
#include "connection.h"
#include "databasebackups.h"
#include "datafilekey.h"
#include "datetime.h"
#include "dialogs.h"
#include "guardedconnect.h"
#include "pathformessage.h"
#include "recoverywriter.h"
#include "settings.h"
#include "waitcursor.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

TfmeBackupOptions::TfmeBackupOptions(TAppSettings &settings, TConnection &conn, TRestart restart, QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TfmeBackupOptions>())
    , m_settings(settings)
    , m_conn(conn)
    , m_restart(std::move(restart))
{
    m_ui->setupUi(this);
    // An empty box means the default folder, and the placeholder shows which folder that is for
    // the current data file.
    m_ui->edtBackupFolder->setText(QDir::toNativeSeparators(settings.BackupFolder));
    m_ui->edtBackupFolder->setPlaceholderText(
        QDir::toNativeSeparators(TBackupFolder(conn.DatabasePath()).Folder()));
    m_ui->lvBackups->SetColumns({QString(), QStringLiteral("Written"), QStringLiteral("Size"), QStringLiteral("Clients"),
                                 QStringLiteral("Note")});
    // The rows' numbers only tell the backups apart.
    m_ui->lvBackups->setColumnHidden(0, true);
    m_ui->lvBackups->SetPlaceholderText(QStringLiteral("No backups yet"));
    GuardedConnect(m_ui->btnBackupBrowse, &QPushButton::clicked, this, &TfmeBackupOptions::btnBackupBrowseClick);
    GuardedConnect(m_ui->btnBackUpNow, &QPushButton::clicked, this, &TfmeBackupOptions::btnBackUpNowClick);
    GuardedConnect(m_ui->btnRestore, &QPushButton::clicked, this, &TfmeBackupOptions::btnRestoreClick);
    GuardedConnect(m_ui->btnOpenBackupFolder, &QPushButton::clicked, this,
                   &TfmeBackupOptions::btnOpenBackupFolderClick);
    // Leaving the folder box reads the list again, so the backups shown come from the folder as
    // now typed.
    GuardedConnect(m_ui->edtBackupFolder, &QLineEdit::editingFinished, this, &TfmeBackupOptions::Refresh);
}

TfmeBackupOptions::~TfmeBackupOptions() = default;

QString TfmeBackupOptions::FolderText() const
{
    // Trimmed and with forward slashes. An empty result asks for the default folder.
    return QDir::fromNativeSeparators(m_ui->edtBackupFolder->text().trimmed());
}

QString TfmeBackupOptions::Folder() const
{
    // The folder actually used: what TBackupFolder makes of the data file's path and the typed
    // text.
    return TBackupFolder(m_conn.DatabasePath(), FolderText()).Folder();
}

void TfmeBackupOptions::Refresh()
{
    TWaitCursor wait;
    // The three per-backup lists are rebuilt alongside this one, so index i in each of them
    // describes m_backups[i].
    m_backups = TBackupFolder(m_conn.DatabasePath(), FolderText()).Backups();
    m_problems.clear();
    m_locked.clear();
    m_keys.clear();
    QVector<TReportRow> rows;
    for (qsizetype i = 0; i < m_backups.size(); ++i) {
        const TBackupInfo &backup = m_backups.at(i);
        // Each backup is first tried with the key the open data file uses.
        QByteArray key = m_conn.Key();
        TBackupCheck check = CheckBackup(backup.path, key);
        // A backup from before the file was locked with the password has the program's own key.
        if (check.keyRefused && key != OwnDataFileKey()) {
            key = OwnDataFileKey();
            // The second check replaces the first. If the program's key is refused too, the backup
            // stays marked as locked.
            check = CheckBackup(backup.path, key);
        }
        m_problems << check.problem;
        m_locked << check.keyRefused;
        m_keys << key;
        // A lock or damage note set below replaces this restore mark.
        QString note = backup.mark == TBackupInfo::TMark::BeforeRestore  ? QStringLiteral("Data file before a restore")
                       : backup.mark == TBackupInfo::TMark::AfterRestore ? QStringLiteral("First backup after a restore")
                                                                          : QString();
        if (check.keyRefused)
            note = QStringLiteral("Locked with another password");
        else if (!check.Sound())
            note = QStringLiteral("Damaged: %1").arg(check.problem);
        // Row ids start at 1, so backup 0 gets id 1, and Selected turns the id back into an index.
        // The client count is shown only for sound backups.
        rows.append({int(i) + 1,
                     {DateTimeText(DateTimeToSerial(backup.written)), QLocale().formattedDataSize(backup.bytes),
                      check.Sound() ? QString::number(check.Clients()) : QString(), note},
                     {}});
    }
    m_ui->lvBackups->Fill(rows);
    // Once m_restored is set, both actions stay disabled for as long as this page exists.
    m_ui->btnRestore->setEnabled(!m_backups.isEmpty() && !m_restored);
    m_ui->btnBackUpNow->setEnabled(!m_restored);
}

const TBackupInfo *TfmeBackupOptions::Selected()
{
    const std::optional<int> row = m_ui->lvBackups->SelectedId();
    // An id outside 1 to size counts as no selection. Id 3, for example, maps to m_backups[2].
    if (!row || *row < 1 || *row > m_backups.size()) {
        ShowInformation(QStringLiteral("Please select a backup first."));
        return nullptr;
    }
    return &m_backups.at(*row - 1);
}

void TfmeBackupOptions::btnBackupBrowseClick()
{
    const QString folder = Dialogs().FolderName(QStringLiteral("Choose the backup folder"), Folder());
    if (folder.isEmpty())
        return;
    m_ui->edtBackupFolder->setText(QDir::toNativeSeparators(folder));
    Refresh();
}

void TfmeBackupOptions::btnBackUpNowClick()
{
    BackUpNowAndTell(m_conn, FolderText());
    Refresh();
}

void TfmeBackupOptions::btnRestoreClick()
{
    const TBackupInfo *backup = Selected();
    if (!backup)
        return;
    // The pointer's distance from the list start gives the index into the parallel lists. value()
    // yields an empty key, false or an empty text if that index is out of range.
    const int index = int(backup - m_backups.constData());
    QByteArray key = m_keys.value(index);
    if (m_locked.value(index)) {
        // Written while another password was in use: that password opens it, and stays its password.
        const std::optional<QByteArray> typed = AskBackupPassword(backup->path);
        if (!typed)
            return;
        key = *typed;
    } else if (const QString problem = m_problems.value(index); !problem.isEmpty()) {
        ShowWarning(QStringLiteral("This backup is damaged and cannot be restored: %1").arg(problem));
        return;
    }
    const QString written = DateTimeText(DateTimeToSerial(backup->written));
    // Nothing is touched until the user confirms the replacement.
    if (!Confirm(QStringLiteral("Replace all your data with the backup of %1?\n\n"
                                "The data file as it is now is first kept as a backup of its own. "
                                "Work not yet saved in open windows is lost. KAVRO then starts again.")
                     .arg(written)))
        return;
    // Snapshots still on their way go to the file being replaced, not into the restored one.
    if (TRecoveryWriter *writer = RecoveryWriter())
        writer->Flush();
    {
        // The wait cursor ends with this block, before any message that follows.
        TWaitCursor wait;
        // The restore uses the key chosen above: the one the backup opened with during Refresh, or
        // the one made from the typed password.
        TDataFileBackups(m_conn, FolderText()).Restore(backup->path, key);
    }
    // Set before Refresh, so the buttons go disabled and Restored() reports the restore to the
    // options.
    m_restored = true;
    Refresh();
    // With no restart function, or one that returns false, the user is asked to restart by hand.
    if (!m_restart || !m_restart())
        ShowWarning(QStringLiteral("The backup of %1 was restored. Please close KAVRO and start it again.").arg(written));
    // The options close without writing anything into the restored file.
    window()->close();
}

std::optional<QByteArray> TfmeBackupOptions::AskBackupPassword(const QString &path)
{
    const std::optional<QString> password = Dialogs().PasswordBox(
        QStringLiteral("Restore"),
        QStringLiteral("This backup was written while another password was in use.\n"
                       "Type that password to restore it. After the restore, it is the password to log in with."));
    if (!password)
        return std::nullopt;
    // The key made from the typed password is checked against the backup before it is returned, so
    // a refused password or a damaged backup stops here with a warning.
    const QByteArray key = PasswordDataFileKey(*password);
    const TBackupCheck check = [&] {
        // The lambda limits the wait cursor to the check alone, so it is gone before any warning
        // appears.
        TWaitCursor wait;
        return CheckBackup(path, key);
    }();
    if (check.keyRefused) {
        ShowWarning(QStringLiteral("That password does not open this backup."));
        return std::nullopt;
    }
    if (!check.Sound()) {
        ShowWarning(QStringLiteral("This backup is damaged and cannot be restored: %1").arg(check.problem));
        return std::nullopt;
    }
    return key;
}

void TfmeBackupOptions::btnOpenBackupFolderClick()
{
    const QString folder = Folder();
    // A missing folder gets an explanation instead of being handed to the desktop.
    if (!QFileInfo(folder).isDir()) {
        ShowInformation(QStringLiteral("The backup folder \"%1\" does not exist yet. "
                                       "It is made with the first backup.").arg(PathForMessage(folder)));
        return;
    }
    if (!Dialogs().ShellOpen(folder))
        ShowError(QStringLiteral("The folder \"%1\" could not be opened.").arg(PathForMessage(folder)));
}
