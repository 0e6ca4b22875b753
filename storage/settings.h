#pragma once

#include <QString>

class TConnection;

// The program's few preferences, kept in "settings.ini" beside the
// executable (or in the user's data folder where the program's cannot be written). They are read once, when the object is built; the options
// dialog assigns the fields and calls Save to write them back.
class TAppSettings
{
public:
    // The web page shown when the user has chosen no other; the main window
    // compares LinkUrl with it to pick the page's footer text.
    static constexpr char DefaultLinkUrl[] = "https://www.otexchange.org/";

    // folder holds "settings.ini" and the default database: the executable's
    // folder, or the user's data folder where that cannot be written
    // (DataFolder). A missing or incomplete file gives the defaults.
    explicit TAppSettings(const QString &folder);

    // Writes the six stored values into "settings.ini", leaving its other
    // sections and keys as they are. Throws EFileError naming the file when
    // it cannot be written; the fields keep their values.
    void Save() const;

    // The data file's version from its "settings" table, or "Unknown" when it
    // holds none. Database errors reach the caller.
    QString GetDataFileVersion(TConnection &conn) const;

    // The folder of "settings.ini", where the default data file stands and
    // from which a relative DatabasePath is taken. Ends with a '/'.
    QString Folder() const { return m_folder; }

    int DateOffset = 10;    // default age of a new client, in years, held to 0-150 when read
    QString DatabasePath;   // as stored; a relative path is relative to the program folder
    QString TempDir;        // scratch folder, created at start, never stored
    QString Signature;      // lines joined by CR LF
    QString LinkText;       // title of the web page section
    QString LinkUrl;        // address of the web page section
    QString BackupFolder;   // where backups go; empty for "Backups" beside the data file

private:
    QString m_folder;
    QString m_settingsPath;
};

// The one settings object, created first thing at start-up.
extern TAppSettings *AppSettings;
