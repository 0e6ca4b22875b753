#pragma once

#include "backupfolder.h"
#include "databasebackup.h"

class TConnection;

// The backups of the open data file: written on request or once a day,
// verified, pruned to the retention, and restored in place of the data file.
class TDataFileBackups
{
public:
    // `folder` empty: "Backups" beside the data file, made when first needed.
    TDataFileBackups(TConnection &conn, const QString &folder = {},
                     TBackupFolder::TClock clock = &QDateTime::currentDateTime);

    const TBackupFolder &Folder() const { return m_folder; }

    // Writes a verified backup now, then lets the retention prune the folder.
    // The first backup after a restore is marked as such. Throws EKavroError
    // with a message for the user (a missing or read-only folder, a full
    // disk, a backup that failed its check and was deleted).
    TBackupInfo BackUpNow();
    // Backs up when no backup was written today; false when none was due.
    bool BackUpIfDue();

    // Puts a backup in the data file's place: the data file is first kept as
    // a backup of its own ("before restore"), then the chosen backup is
    // checked and copied beside the data file, and the copy replaces it in one
    // rename. The connection is closed for it; the program must start again
    // on the file. `backupKey` is the key the backup was written under, when
    // not the data file's own: the restored file keeps it. Throws EKavroError
    // naming what is wrong, the data file then left as it was.
    void Restore(const QString &backupPath, const QByteArray &backupKey = {});

    // The file whose presence beside a data file marks the next backup as the first after a restore.
    static QString RestoredMarkPath(const QString &dataFile);

private:
    void MakeFolder() const;
    TBackupInfo WriteBackup(TBackupInfo::TMark mark);

    TConnection &m_conn;
    TBackupFolder m_folder;
    bool m_defaultFolder;
};
