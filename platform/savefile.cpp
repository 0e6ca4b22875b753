/*
 * Writes a whole byte array through QSaveFile, so the target is replaced only when commit
 * succeeds; an open or commit failure throws EFileError with the native path and Qt's reason.
 */
#include "savefile.h"

#include "errors.h"

#include <QDir>
#include <QSaveFile>

void SaveWholeFile(const QString &path, const QByteArray &bytes)
{
    const QString name = QDir::toNativeSeparators(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EFileError(QStringLiteral("Cannot create file \"%1\". %2").arg(name, file.errorString()));
    file.write(bytes);
    if (!file.commit())
        throw EFileError(QStringLiteral("Cannot write file \"%1\". %2").arg(name, file.errorString()));
}
