#pragma once

#include <QString>

// Why a path cannot serve as the data file, or an empty text when it can.
// A path may name a file that does not exist yet, in a folder the program
// can write to: the next start fills it from the blank data file. An existing
// file must be a KAVRO data file that the program can write. A relative path
// is taken from the program folder, as at start-up.
QString DataFileProblem(const QString &path, const QString &programFolder);
