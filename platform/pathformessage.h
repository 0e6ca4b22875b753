#pragma once

#include <QString>

// A path as a message shows it: a long one keeps its start (the drive or
// folder) and its end (the file name) around "…", so that a box never has to
// lay out thousands of characters. Short paths stay as they are.
QString PathForMessage(const QString &path);
