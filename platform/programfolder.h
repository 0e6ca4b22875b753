#pragma once

#include <QString>

// The folder that holds the executable and what stands beside it
// ("settings.ini", the default database, "blank.kdb", the help files).
// Always ends with a '/'. Tests move it to a temporary folder through
// SetProgramFolder; users have no way to change it.
QString ProgramFolder();
void SetProgramFolder(const QString &folder);
