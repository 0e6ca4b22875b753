/*
 * Writes, schedules and restores backups of the connection's data file through a TBackupFolder for
 * the chosen folder. BackUpIfDue and BackUpNow write a verified copy and then prune old backups.
 * Restore checks a backup, saves the current data as a BeforeRestore backup, and swaps the backup
 * in by one rename. A ".restored" file beside the data file links the two: Restore leaves it, and
 * the next BackUpNow marks its backup AfterRestore and deletes it.
 */
#include "databasebackups.h"

#include "connection.h"
#include "errors.h"
#include "pathformessage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

// m_defaultFolder is true only when no folder was given, which lets MakeFolder create the folder
// itself.
TDataFileBackups::TDataFileBackups(TConnection &conn, const QString &folder, TBackupFolder::TClock clock)
    : m_conn(conn)
    , m_folder(conn.DatabasePath(), folder, std::move(clock))
    , m_defaultFolder(folder.isEmpty())
{
}

QString TDataFileBackups::RestoredMarkPath(const QString &dataFile)
{
    return dataFile + QStringLiteral(".restored");
}

void TDataFileBackups::MakeFolder() const
{
    const QString folder = m_folder.Folder();
    if (QFileInfo(folder).isDir())
        return;
    // The default folder is made when first needed; a folder the user chose must be there.
    if (!m_defaultFolder || !QDir().mkpath(folder))
        throw EFileError(QStringLiteral("The backup folder \"%1\" does not exist or cannot be made. "
                                        "Choose another folder in the options.")
                             .arg(PathForMessage(folder)));
}

TBackupInfo TDataFileBackups::WriteBackup(TBackupInfo::TMark mark)
{
    MakeFolder();
    const QString target = m_folder.NewBackupPath(mark);
    try {
        // Any failure of the copy, the engine's included, reaches the caller as an EFileError that
        // names the folder.
        WriteVerifiedBackup(m_conn.Handle(), target, m_conn.Key());
    } catch (const EKavroError &error) {
        throw EFileError(QStringLiteral("The backup to \"%1\" failed and was deleted: %2")
                             .arg(PathForMessage(m_folder.Folder()), error.text()));
    }
    // The folder's own listing, compared by absolute path, supplies the returned info; only when
    // the listing lacks the new file is the info built from the file itself.
    for (const TBackupInfo &backup : m_folder.Backups())
        if (backup.path == QFileInfo(target).absoluteFilePath())
            return backup;
    return {target, QFileInfo(target).lastModified(), QFileInfo(target).size(), mark};
}

TBackupInfo TDataFileBackups::BackUpNow()
{
    const QString restored = RestoredMarkPath(m_conn.DatabasePath());
    const bool afterRestore = QFile::exists(restored);
    const TBackupInfo info = WriteBackup(afterRestore ? TBackupInfo::TMark::AfterRestore : TBackupInfo::TMark::None);
    if (afterRestore)
        QFile::remove(restored);
    // A backup that cannot be deleted stays; the next run tries again.
    m_folder.Prune();
    return info;
}

bool TDataFileBackups::BackUpIfDue()
{
    // A missing folder means no backup was written there yet, so one is taken whatever IsDue says.
    if (QFileInfo(m_folder.Folder()).isDir() && !m_folder.IsDue())
        return false;
    BackUpNow();
    return true;
}

void TDataFileBackups::Restore(const QString &backupPath, const QByteArray &backupKey)
{
    // An empty key means the backup is taken to be locked with the data file's own key.
    const QByteArray key = backupKey.isEmpty() ? m_conn.Key() : backupKey;
    const TBackupCheck check = CheckBackup(backupPath, key);
    if (!check.Sound())
        throw EDatabaseError(QStringLiteral("The backup \"%1\" cannot be restored. %2")
                                 .arg(PathForMessage(backupPath), check.problem));
    // The current data is saved first, so a restore can be undone; a failure here throws before
    // the data file is touched.
    WriteBackup(TBackupInfo::TMark::BeforeRestore);

    // The backup is copied beside the data file first, so that the data file
    // is replaced by one rename on the same disk and never half-written.
    const QString dataFile = m_conn.DatabasePath();
    const QString incoming = dataFile + QStringLiteral(".restoring");
    QFile::remove(incoming);
    if (!QFile::copy(backupPath, incoming)) {
        QFile::remove(incoming);
        throw EFileError(QStringLiteral("The backup could not be copied beside the data file \"%1\".")
                             .arg(PathForMessage(dataFile)));
    }
    const TBackupCheck copied = CheckBackup(incoming, key);
    // Equal row counts show that the copy beside the data file holds what the checked backup held.
    if (!copied.Sound() || copied.rowCounts != check.rowCounts) {
        QFile::remove(incoming);
        throw EFileError(QStringLiteral("The copy of the backup beside the data file failed its check. %1")
                             .arg(copied.problem));
    }
    // Close waits for any open still under way; the next Handle() opens the replaced file with the
    // connection's key.
    m_conn.Close();
    if (std::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(dataFile).constData()) != 0) {
        QFile::remove(incoming);
        throw EFileError(QStringLiteral("The data file \"%1\" could not be replaced by the backup.")
                             .arg(PathForMessage(dataFile)));
    }
    // If the mark cannot be written, the restore still stands; only the next backup goes unmarked.
    QFile mark(RestoredMarkPath(dataFile));
    if (mark.open(QIODevice::WriteOnly))
        mark.write(QFileInfo(backupPath).fileName().toUtf8());
}
