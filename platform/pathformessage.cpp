#include "pathformessage.h"

namespace {
// Characters kept on each side of the ellipsis.
constexpr qsizetype KeptAtStart = 80;
constexpr qsizetype KeptAtEnd = 80;
}

QString PathForMessage(const QString &path)
{
    if (path.size() <= KeptAtStart + 1 + KeptAtEnd)
        return path;
    // Never cut a character outside the basic plane in half.
    qsizetype start = KeptAtStart;
    if (path.at(start - 1).isHighSurrogate())
        --start;
    qsizetype end = path.size() - KeptAtEnd;
    if (path.at(end).isLowSurrogate())
        ++end;
    return path.left(start) + QChar(0x2026) + path.mid(end);
}
