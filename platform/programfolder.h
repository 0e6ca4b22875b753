#pragma once

#include <QString>

// The folder that holds the executable and what stands beside it
// ("settings.ini", the default database, "blank.kdb", the help files).
// Always ends with a '/'. Tests move it to a temporary folder through
// SetProgramFolder; users have no way to change it.
QString ProgramFolder();
void SetProgramFolder(const QString &folder);

// The folder that holds "settings.ini" and the default data file: the
// program folder when a "settings.ini" or a "KAVRO.kdb" stands there or the
// folder can be written; otherwise (an installed program) the user's data folder, made
// when missing. Ends with a '/'.
QString DataFolder(const QString &programFolder);

// True when a file can be made in the folder: made and removed again, the only sure answer.
bool FolderIsWritable(const QString &folder);
