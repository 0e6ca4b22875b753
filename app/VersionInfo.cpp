/*
 * Answers version queries from the four numbers compiled into the program. Any non-empty file name
 * fails, and the text form then returns an empty string.
 */
#include "VersionInfo.h"

bool GetFileVersionNumbers(const QString &fileName, quint16 &major, quint16 &minor,
                           quint16 &release, quint16 &build)
{
    if (!fileName.isEmpty())
        return false;
    major = KAVRO_VERSION_MAJOR;
    minor = KAVRO_VERSION_MINOR;
    release = KAVRO_VERSION_RELEASE;
    build = KAVRO_VERSION_BUILD;
    return true;
}

QString GetFileVersionText(const QString &fileName)
{
    quint16 major = 0, minor = 0, release = 0, build = 0;
    if (!GetFileVersionNumbers(fileName, major, minor, release, build))
        return QString();
    return QString::asprintf("%d.%d.%d.%d", major, minor, release, build);
}
