/*
 * Builds the sample practice in a fresh temporary folder. The constructor copies the blank data
 * file in, writes the settings, then fills it through one connection. Fill adds the clients one at
 * a time and takes backups stamped with past times in between, so each backup holds only the
 * clients added so far. It then adds the sessions, documents and organiser, which need the first
 * three client ids, and ends with yesterday's backup.
 */
#include "samplepractice.h"

#include "backupfolder.h"
#include "connection.h"
#include "databasebackup.h"
#include "databasebackups.h"
#include "dbContainer.h"
#include "settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <stdexcept>

TSamplePractice::TSamplePractice(const QString &blankDatabase, const QDate &today)
    : m_dir(QDir::tempPath() + QStringLiteral("/KAVRO-XXXXXX"))
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot make a temporary program folder");
    if (!QFile::copy(blankDatabase, DataFile()))
        throw std::runtime_error(("cannot copy " + blankDatabase + " into the program folder").toStdString());
    // Leaves the copy readable and writable by its owner alone, so the connection can write the
    // records into it.
    QFile::setPermissions(DataFile(), QFile::ReadOwner | QFile::WriteOwner);
    WriteSettings();
    Fill(today);
}

void TSamplePractice::WriteSettings() const
{
    TAppSettings settings(Folder());
    settings.DateOffset = 7;
    settings.Signature = SampleData::Signature;
    settings.Save();
}

void TSamplePractice::Fill(const QDate &today)
{
    TConnection conn;
    conn.SetDatabase(DataFile(), TdmAccess::DatabasePassword);
    SampleData::AddMedicalTypes(conn);

    // The backups of the last days, written as the clients came: each lists
    // the clients it holds. One kept the data file before a restore.
    const auto backUp = [&](int daysBack, int hour, TBackupInfo::TMark mark) {
        // The backup time. For example, daysBack 3 and hour 12 give 12:30 three days before today;
        // the clock lambda hands this fixed time to the backup code in place of the current time.
        const QDateTime written(today.addDays(-daysBack), QTime(hour, 30));
        const auto clock = [written] { return written; };
        if (mark == TBackupInfo::TMark::None) {
            TDataFileBackups(conn, QString(), clock).BackUpNow();
            return;
        }
        // A marked backup is written straight to the path the backup folder names for that mark,
        // not through BackUpNow.
        WriteVerifiedBackup(conn.Handle(), TBackupFolder(DataFile(), QString(), clock).NewBackupPath(mark), conn.Key());
    };
    QList<int> clients;
    for (int i = 0; i < SampleData::ClientCount; ++i) {
        clients << SampleData::AddClient(conn, i, today);
        // After index 2 comes a backup five days back, and after index 3 one four days back; after
        // index 4 come two on the same day, and the midday one is marked BeforeRestore.
        if (i == 2)
            backUp(5, 18, TBackupInfo::TMark::None);
        else if (i == 3)
            backUp(4, 18, TBackupInfo::TMark::None);
        else if (i == 4) {
            backUp(3, 12, TBackupInfo::TMark::BeforeRestore);
            backUp(3, 18, TBackupInfo::TMark::None);
        }
    }
    m_ids.mia = clients.at(0);
    m_ids.leo = clients.at(1);
    m_ids.ava = clients.at(2);
    SampleData::AddSessionsAndNotes(conn, m_ids, today);
    SampleData::AddDocuments(conn, m_ids, today, Folder());
    SampleData::AddOrganiser(conn, m_ids, today);
    backUp(1, 18, TBackupInfo::TMark::None);
}
