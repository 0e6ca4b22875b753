#pragma once

#include <QString>

// The kind of typeface a font name stands for, so that a file output can
// name a fallback (CSS generic family, RTF font family) where the font is missing.
enum class TGenericFamily { SansSerif, Serif, Monospace };

TGenericFamily GenericFamily(const QString &fontName);
