#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

struct sqlite3;

// Row counts by table name, of every table the file holds.
using TRowCounts = QMap<QString, qint64>;

// What a look into a backup file found: whether it opens with the key and
// passes the engine's integrity check, and what it holds.
struct TBackupCheck
{
    // Empty for a sound file; otherwise what is wrong, in words for the user.
    QString problem;
    // The file is no database under the key: locked with another key, or no data file at all.
    bool keyRefused = false;
    TRowCounts rowCounts;

    bool Sound() const { return problem.isEmpty(); }
    qint64 Clients() const { return rowCounts.value(QStringLiteral("client")); }
};

TRowCounts TableRowCounts(sqlite3 *db);

// Opens a backup (or any data file) read-only with the key, runs the
// integrity check and counts the rows of every table. Never throws.
TBackupCheck CheckBackup(const QString &path, const QByteArray &key);

// Copies the database of `source` to `target` through SQLite's online backup,
// in short steps so that the program's other connections wait at most for
// one step, and keyed with `key`, the key of the source. The copy is written
// under a temporary name, checked (integrity and the row counts of every
// table against the source's), and only then renamed to `target`; a copy
// that fails is deleted and nothing is left at either name. Answers the
// check of the finished backup. Throws EFileError or EDatabaseError.
TBackupCheck WriteVerifiedBackup(sqlite3 *source, const QString &target, const QByteArray &key);
