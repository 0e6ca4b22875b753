#pragma once

#include <QByteArray>
#include <QString>

// Writes a finished output file in one go: the file is replaced only once
// every byte is written. Throws EFileError naming the file when it cannot be.
void SaveWholeFile(const QString &path, const QByteArray &bytes);
