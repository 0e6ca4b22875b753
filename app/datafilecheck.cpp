#include "datafilecheck.h"

#include "connection.h"
#include "datafilekey.h"
#include "errors.h"
#include "pathformessage.h"
#include "programfolder.h"
#include "query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// True when the file opens with the program's key and holds the program's
// tables, or may be a data file locked by a password: the next start asks for it.
bool IsKavroDataFile(const QString &path)
{
    try {
        TConnection conn;
        conn.SetDatabase(path, OwnDataFileKey());
        TQuery query(conn);
        query.SetSQL(QStringLiteral("SELECT COUNT(*) AS n FROM sqlite_master WHERE type = ? AND name IN (?, ?, ?)"),
                     {QStringLiteral("table"), QStringLiteral("users"), QStringLiteral("letters"),
                      QStringLiteral("letterTypes")});
        query.Open();
        return query.FieldByName(QStringLiteral("n")).AsInteger() == 3;
    } catch (const EKeyRefused &) {
        return MayBeEncryptedDataFile(path);
    } catch (const EKavroError &) {
        return false;
    }
}

}

QString DataFileProblem(const QString &path, const QString &programFolder)
{
    const QString full = QDir::cleanPath(QDir(programFolder).absoluteFilePath(path));
    const QString shown = PathForMessage(QDir::toNativeSeparators(full));
    const QFileInfo info(full);
    if (info.isDir())
        return QStringLiteral("\"%1\" is a folder, not a data file. Please choose a KAVRO data file.").arg(shown);
    if (!info.exists()) {
        if (!info.dir().exists() || !FolderIsWritable(info.absolutePath()))
            return QStringLiteral("KAVRO cannot create a data file at \"%1\". Please choose a folder you may save to.").arg(shown);
        return QString();
    }
    // The lock and the engine's journal are written beside the file, so its folder must take files too.
    QFile file(full);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) || !FolderIsWritable(info.absolutePath()))
        return QStringLiteral("KAVRO cannot write to \"%1\". Please choose a data file you may change.").arg(shown);
    file.close();
    if (info.size() == 0 || !IsKavroDataFile(full))
        return QStringLiteral("\"%1\" is not a KAVRO data file.").arg(shown);
    return QString();
}
