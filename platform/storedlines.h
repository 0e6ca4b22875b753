#pragma once

#include <QString>

// Multi-line texts are stored with their lines joined by CR LF; Qt's text
// widgets use LF alone. These convert between the two.
inline QString ToStoredLines(QString text)
{
    return text.replace(u'\n', QStringLiteral("\r\n"));
}

inline QString FromStoredLines(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}
