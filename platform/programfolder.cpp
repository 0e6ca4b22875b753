/*
 * Gives the program folder, which tests may replace through a process-wide override. It also picks
 * a data folder: the given folder when it already holds settings or data or can be written to,
 * otherwise the user's application data folder. Every folder returned ends in '/'.
 */
#include "programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {
QString &overriddenFolder()
{
    // A function-local static, where empty means no override, so ProgramFolder falls back to the
    // executable's folder.
    static QString folder;
    return folder;
}

QString withSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}
}

QString ProgramFolder()
{
    if (!overriddenFolder().isEmpty())
        return overriddenFolder();
    return withSlash(QCoreApplication::applicationDirPath());
}

void SetProgramFolder(const QString &folder)
{
    overriddenFolder() = folder.isEmpty() ? QString() : withSlash(QDir::cleanPath(folder));
}

bool FolderIsWritable(const QString &folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("kavro-XXXXXX.tmp")));
    return probe.open();
}

QString DataFolder(const QString &programFolder)
{
    const QString folder = withSlash(programFolder);
    // Settings or a data file already there keep the folder in use, written or not.
    if (QFileInfo::exists(folder + QStringLiteral("settings.ini")) || QFileInfo::exists(folder + QStringLiteral("KAVRO.kdb"))
        || FolderIsWritable(folder))
        return folder;
    const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(userFolder);
    return withSlash(userFolder);
}
