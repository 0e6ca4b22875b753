#pragma once

#include <QString>

// The program's version record: four numbers compiled in from the build's
// project version. An empty file name stands for the running program; other
// files carry no version record here.
bool GetFileVersionNumbers(const QString &fileName, quint16 &major, quint16 &minor,
                           quint16 &release, quint16 &build);
QString GetFileVersionText(const QString &fileName);
