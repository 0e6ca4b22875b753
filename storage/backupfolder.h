#pragma once

#include "backupretention.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

// One backup file in the backup folder, as its name describes it.
struct TBackupInfo
{
    // Why a backup was written besides the daily one.
    enum class TMark {
        None,
        // The data file as it was just before a restore replaced it.
        BeforeRestore,
        // The first backup written after a restore.
        AfterRestore,
    };

    QString path;
    QDateTime written;
    qint64 bytes = 0;
    TMark mark = TMark::None;
};

// The folder of a data file's backups: their names, which are due and which
// go. A backup is named after the data file and the time it was written
// ("KAVRO backup 2026-12-13 183005.kdb"), so the folder needs no index that
// could be lost. The clock is given, so that a year can pass in a test.
class TBackupFolder
{
public:
    using TClock = std::function<QDateTime()>;

    // `dataFile` names the backups; `folder` empty means "Backups" beside the data file.
    TBackupFolder(const QString &dataFile, const QString &folder = {}, TClock clock = &QDateTime::currentDateTime);

    QString Folder() const { return m_folder; }
    // The backups of this data file in the folder, the newest first.
    QList<TBackupInfo> Backups() const;
    // True when no backup of the data file was written today.
    bool IsDue() const;
    // The name a backup written now takes.
    QString NewBackupPath(TBackupInfo::TMark mark = TBackupInfo::TMark::None) const;
    // Deletes the daily backups that the retention lets go. A backup kept as
    // the data file before a restore is never deleted here. Answers the paths
    // it could not delete.
    QStringList Prune(const TBackupRetention &retention = {}) const;

private:
    QString m_dataFile;
    QString m_baseName;
    QString m_folder;
    TClock m_clock;
};
