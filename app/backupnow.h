#pragma once

#include "backupfolder.h"

class QString;
class TAppSettings;
class TConnection;

// "Back up now", from the File menu and the options: a verified backup into
// the backup folder, the hourglass meanwhile, and where it went afterwards.
// A backup that fails reaches the error handler with what went wrong.
// `folder` empty: "Backups" beside the data file.
TBackupInfo BackUpNowAndTell(TConnection &conn, const QString &folder);

// The daily backup as the program closes, when none was written today. A
// failure is told once, as a warning: the program ends regardless.
void BackUpAtClose(TConnection &conn, const TAppSettings &settings);
