#include "programfolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString &overriddenFolder()
{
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
