#pragma once

#include "connection.h"

#include <QString>

#include <memory>

class QLockFile;
class TAppSettings;

// What the database module found when it looked for the data file.
enum class TDatabaseOutcome {
    Ready,      // the file is there and can be written
    ReadOnly,   // the file is there and opens, but changes cannot be saved to it
    Empty,      // the file holds nothing at all: no data file, and never filled from the template
    Missing,    // no file at the path, and none could be copied from "blank.kdb"
    InUse,      // another program holds the file's lock: it has the file open
};

struct TDatabaseReport
{
    TDatabaseOutcome outcome = TDatabaseOutcome::Missing;
    QString path;        // the data file's full path
    QString copyError;   // why "blank.kdb" could not be copied to the path, when that failed
};

// Owns the one connection to the data file. On creation it makes sure the file
// exists, copying "blank.kdb" from the program folder to a missing database
// path, takes the file's lock so that no second program opens it, starts
// opening the connection in the background and reports what it found; it
// shows nothing itself.
class TdmAccess
{
public:
    static constexpr const char *DatabasePassword = "MZQPLUNKRABW58";

    // "blank.kdb" is taken from the program folder. A relative DatabasePath is
    // taken from the settings' folder (the program folder unless that cannot
    // be written), never from the folder the program happened to be started in.
    TdmAccess(const TAppSettings &settings, const QString &programFolder);
    // Closes the connection before the lock goes.
    ~TdmAccess();
    TdmAccess(const TdmAccess &) = delete;
    TdmAccess &operator=(const TdmAccess &) = delete;

    // How long the next start waits for another program's lock: a copy
    // started again by its predecessor waits while that one shuts down.
    static void SetLockWait(int milliseconds);

    // The lock file beside a data file: "KAVRO.kdb.lock" for "KAVRO.kdb".
    static QString LockPath(const QString &databasePath);

    const TDatabaseReport &Report() const { return m_report; }
    // True when the connection is set up (Ready or ReadOnly); otherwise the program ends.
    bool DatabaseFound() const;
    // Copies "blank.kdb" byte for byte to the database path, replacing any file there.
    // Throws EFileError naming the file when it cannot be created.
    void CopyBlankDatabase();

    TConnection conn;

private:
    TDatabaseOutcome Inspect() const;
    bool TakeLock();

    QString m_blankPath;
    TDatabaseReport m_report;
    std::unique_ptr<QLockFile> m_lock;
};

extern TdmAccess *dmAccess;
