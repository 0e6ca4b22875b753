#include "databasebackup.h"

#include "errors.h"
#include "pathformessage.h"
#include "statement.h"

#include <QFile>
#include <QStringList>

#include <sqlite3.h>

#include <cstdio>
#include <unistd.h>

namespace {

// Pages copied per step: a step holds the source's read lock, so it is kept
// short enough that a save in the program never waits noticeably.
constexpr int PagesPerStep = 512;
// A source that changes between the copy and its count is copied again, this often at most.
constexpr int Attempts = 3;

// Owns a raw connection of its own to a backup file.
struct TRawConnection
{
    sqlite3 *db = nullptr;
    ~TRawConnection() { sqlite3_close(db); }
    QString Error() const { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString(); }
};

void OpenKeyed(TRawConnection &connection, const QString &path, const QByteArray &key, int flags)
{
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &connection.db, flags, nullptr);
    if (rc != SQLITE_OK)
        throw EDatabaseError(connection.db ? connection.Error() : QString::fromUtf8(sqlite3_errstr(rc)));
    sqlite3_busy_timeout(connection.db, 5000);
    if (!key.isEmpty() && sqlite3_key(connection.db, key.constData(), int(key.size())) != SQLITE_OK)
        throw EDatabaseError(connection.Error());
}

void CopyPages(sqlite3 *source, sqlite3 *target)
{
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup)
        throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(target)));
    int rc = SQLITE_OK;
    do {
        rc = sqlite3_backup_step(backup, PagesPerStep);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(20);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(target)));
}

// Waits until the file's bytes are on the disk, so that the renamed backup is never an empty promise.
void SyncToDisk(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || ::fsync(file.handle()) != 0)
        throw EFileError(QStringLiteral("The backup \"%1\" could not be written to the disk.").arg(PathForMessage(path)));
}

QString CountsDiffer(const TRowCounts &source, const TRowCounts &copy)
{
    QStringList differing;
    for (auto table = source.cbegin(); table != source.cend(); ++table)
        if (copy.value(table.key(), -1) != table.value())
            differing << table.key();
    for (auto table = copy.cbegin(); table != copy.cend(); ++table)
        if (!source.contains(table.key()))
            differing << table.key();
    return differing.isEmpty() ? QString()
                               : QStringLiteral("The backup's rows differ from the data file's in: %1.")
                                     .arg(differing.join(QStringLiteral(", ")));
}

}

TRowCounts TableRowCounts(sqlite3 *db)
{
    QStringList tables;
    {
        TStatement names(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                            "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
        while (names.Step())
            tables << names.Column(0).toString();
    }
    TRowCounts counts;
    for (const QString &table : tables) {
        // A table name cannot be bound; it comes from the file's own schema and is quoted.
        QString quoted = table;
        quoted.replace(u'"', QStringLiteral("\"\""));
        TStatement count(db, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(quoted));
        counts.insert(table, count.Step() ? count.Column(0).toLongLong() : 0);
    }
    return counts;
}

TBackupCheck CheckBackup(const QString &path, const QByteArray &key)
{
    TBackupCheck check;
    if (!QFile::exists(path)) {
        check.problem = QStringLiteral("The file \"%1\" is missing.").arg(PathForMessage(path));
        return check;
    }
    try {
        TRawConnection connection;
        OpenKeyed(connection, path, key, SQLITE_OPEN_READONLY);
        if (sqlite3_exec(connection.db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr)
            == SQLITE_NOTADB) {
            check.keyRefused = true;
            check.problem = QStringLiteral("The file is not a KAVRO data file, or is locked with another password.");
            return check;
        }
        TStatement integrity(connection.db, QStringLiteral("PRAGMA integrity_check"));
        QStringList faults;
        while (integrity.Step()) {
            const QString line = integrity.Column(0).toString();
            if (line != QLatin1String("ok"))
                faults << line;
        }
        if (!faults.isEmpty()) {
            check.problem = QStringLiteral("The file is damaged: %1").arg(faults.mid(0, 3).join(QStringLiteral("; ")));
            return check;
        }
        check.rowCounts = TableRowCounts(connection.db);
        if (!check.rowCounts.contains(QStringLiteral("client")))
            check.problem = QStringLiteral("The file holds no KAVRO data.");
    } catch (const EKavroError &error) {
        check.problem = QStringLiteral("The file cannot be read: %1").arg(error.text());
    }
    return check;
}

TBackupCheck WriteVerifiedBackup(sqlite3 *source, const QString &target, const QByteArray &key)
{
    const QString part = target + QStringLiteral(".part");
    QString problem;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        QFile::remove(part);
        try {
            {
                TRawConnection copy;
                OpenKeyed(copy, part, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
                // The copy is a scratch file until it is checked and renamed:
                // it needs no journal, and is made durable once, below.
                TStatement(copy.db, QStringLiteral("PRAGMA journal_mode = OFF")).Step();
                TStatement(copy.db, QStringLiteral("PRAGMA synchronous = OFF")).Step();
                CopyPages(source, copy.db);
            }
            SyncToDisk(part);
            // The source is counted after the copy: a save in between shows as a
            // difference, and the copy is taken again.
            const TRowCounts sourceCounts = TableRowCounts(source);
            TBackupCheck check = CheckBackup(part, key);
            if (check.Sound())
                problem = CountsDiffer(sourceCounts, check.rowCounts);
            else
                problem = check.problem;
            if (problem.isEmpty()) {
                // rename replaces a file of that name in one step; nothing half-written is ever seen there.
                if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0)
                    throw EFileError(QStringLiteral("The backup could not be saved as \"%1\".").arg(PathForMessage(target)));
                return check;
            }
        } catch (...) {
            QFile::remove(part);
            throw;
        }
    }
    QFile::remove(part);
    throw EDatabaseError(QStringLiteral("The backup failed its check and was deleted. %1").arg(problem));
}
