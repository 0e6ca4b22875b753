/*
 * Wraps the data file backups in the wait cursor and the user's messages. The on-demand backup
 * reports its path and size afterwards; the closing backup turns a failure into a single warning.
 */
#include "backupnow.h"

#include "databasebackups.h"
#include "dialogs.h"
#include "errors.h"
#include "pathformessage.h"
#include "settings.h"
#include "waitcursor.h"

#include <QLocale>

TBackupInfo BackUpNowAndTell(TConnection &conn, const QString &folder)
{
    TBackupInfo backup;
    {
        // The block ends the wait cursor before the message box opens.
        TWaitCursor wait;
        backup = TDataFileBackups(conn, folder).BackUpNow();
    }
    ShowInformation(QStringLiteral("The data file was backed up and checked:\n%1 (%2).")
                        .arg(PathForMessage(backup.path), QLocale().formattedDataSize(backup.bytes)));
    return backup;
}

void BackUpAtClose(TConnection &conn, const TAppSettings &settings)
{
    // Only EKavroError is caught here; the closing backup runs only when TDataFileBackups finds
    // one due.
    try {
        TWaitCursor wait;
        TDataFileBackups(conn, settings.BackupFolder).BackUpIfDue();
    } catch (const EKavroError &error) {
        ShowWarning(QStringLiteral("Today's backup was not written. %1").arg(error.text()));
    }
}
