#pragma once

#include <QIcon>
#include <QString>

// A toolbar icon from the desktop's icon theme (falling back to Adwaita,
// which the program's packages bring along); where neither has it, the
// glyph drawn as a small icon, so a button never shows up empty.
QIcon ToolIcon(const QString &themeName, const QString &glyph);
