#pragma once

#include "connection.h"

#include <QString>

class TAppSettings;

// Owns the one connection to the data file. On creation it makes sure the file
// exists, copying "blank.kdb" from the program folder to a missing database
// path, and tells the user when no database can be found.
class TdmAccess
{
public:
    static constexpr const char *DatabasePassword = "MZQPLUNKRABW58";

    TdmAccess(const TAppSettings &settings, const QString &programFolder);

    // False when the user has been told that no database exists; the program then ends.
    bool DatabaseFound() const { return m_found; }
    // Copies "blank.kdb" byte for byte to the database path, replacing any file there.
    // Throws EFileError naming the file when it cannot be created.
    void CopyBlankDatabase();

    TConnection conn;

private:
    QString m_databasePath;
    QString m_blankPath;
    bool m_found = false;
};

extern TdmAccess *dmAccess;
