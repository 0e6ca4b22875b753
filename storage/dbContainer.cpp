#include "dbContainer.h"

#include "dialogs.h"
#include "errors.h"
#include "settings.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

TdmAccess *dmAccess = nullptr;

TdmAccess::TdmAccess(const TAppSettings &settings, const QString &programFolder)
    : m_databasePath(settings.DatabasePath)
    , m_blankPath(programFolder + QStringLiteral("blank.kdb"))
{
    if (!QFileInfo::exists(m_databasePath) && QFileInfo::exists(m_blankPath)) {
        try {
            CopyBlankDatabase();
        } catch (const EKavroError &error) {
            ShowError(error.text());
        }
    }
    m_found = QFileInfo(m_databasePath).isFile();
    if (m_found) {
        // The connection opens itself with the first query.
        conn.SetDatabase(m_databasePath, QByteArray(DatabasePassword));
    } else {
        ShowError(QStringLiteral("Unable to locate database \r\rPath:") + m_databasePath);
    }
}

void TdmAccess::CopyBlankDatabase()
{
    QFile blank(m_blankPath);
    if (!blank.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Cannot open file \"%1\". %2").arg(m_blankPath, blank.errorString()));
    // Written to a temporary file and renamed, so a failed copy never leaves half a database.
    QSaveFile target(m_databasePath);
    if (!target.open(QIODevice::WriteOnly))
        throw EFileError(QStringLiteral("Cannot create file \"%1\". %2").arg(m_databasePath, target.errorString()));
    if (target.write(blank.readAll()) != blank.size() || !target.commit())
        throw EFileError(QStringLiteral("Cannot create file \"%1\". %2").arg(m_databasePath, target.errorString()));
}
