#include "dbContainer.h"

#include "errors.h"
#include "pathformessage.h"
#include "settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

TdmAccess *dmAccess = nullptr;

TdmAccess::TdmAccess(const TAppSettings &settings, const QString &programFolder)
    : m_blankPath(programFolder + QStringLiteral("blank.kdb"))
{
    m_report.path = QDir::cleanPath(QDir(settings.Folder()).absoluteFilePath(settings.DatabasePath));
    if (!QFileInfo::exists(m_report.path) && QFileInfo::exists(m_blankPath)) {
        try {
            CopyBlankDatabase();
        } catch (const EKavroError &error) {
            m_report.copyError = error.text();
        }
    }
    m_report.outcome = Inspect();
    if (DatabaseFound() && !TakeLock())
        m_report.outcome = TDatabaseOutcome::InUse;
    // Deriving the key takes a while; it runs beside the rest of start-up
    // until the first query waits for it.
    if (DatabaseFound()) {
        conn.SetDatabase(m_report.path, QByteArray(DatabasePassword));
        conn.OpenInBackground();
    }
}

TdmAccess::~TdmAccess()
{
    conn.Close();
}

QString TdmAccess::LockPath(const QString &databasePath)
{
    return databasePath + QStringLiteral(".lock");
}

namespace {
int g_lockWaitMs = 0;
}

void TdmAccess::SetLockWait(int milliseconds)
{
    g_lockWaitMs = milliseconds;
}

bool TdmAccess::TakeLock()
{
    m_lock = std::make_unique<QLockFile>(LockPath(m_report.path));
    // Only a lock whose program has died is stale, however old it is; such a
    // lock (a program that was killed) is removed and taken over.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(g_lockWaitMs))
        return true;
    // A folder that takes no lock file (read-only) does not stop the start:
    // the data file's own read-only warning tells the user what matters.
    return m_lock->error() != QLockFile::LockFailedError;
}

bool TdmAccess::DatabaseFound() const
{
    return m_report.outcome == TDatabaseOutcome::Ready || m_report.outcome == TDatabaseOutcome::ReadOnly;
}

TDatabaseOutcome TdmAccess::Inspect() const
{
    const QFileInfo info(m_report.path);
    if (!info.isFile())
        return TDatabaseOutcome::Missing;
    // The engine would take an empty file for a new database without tables.
    if (info.size() == 0)
        return TDatabaseOutcome::Empty;
    // The engine quietly opens a file it may not write for reading only; every save would then fail.
    QFile file(m_report.path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) && file.open(QIODevice::ReadOnly))
        return TDatabaseOutcome::ReadOnly;
    return TDatabaseOutcome::Ready;
}

void TdmAccess::CopyBlankDatabase()
{
    const QString &target = m_report.path;
    QFile blank(m_blankPath);
    if (!blank.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Cannot open file \"%1\". %2").arg(PathForMessage(m_blankPath), blank.errorString()));
    // Written to a temporary file and renamed, so a failed copy never leaves half a database.
    QSaveFile copy(target);
    if (!copy.open(QIODevice::WriteOnly))
        throw EFileError(QStringLiteral("Cannot create file \"%1\". %2").arg(PathForMessage(target), copy.errorString()));
    if (copy.write(blank.readAll()) != blank.size() || !copy.commit())
        throw EFileError(QStringLiteral("Cannot create file \"%1\". %2").arg(PathForMessage(target), copy.errorString()));
}
