#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringDecoder>

#include <memory>

// Turns the bytes of RTF text into Unicode by Windows code page: the document's
// \ansicpg, or the code page a font's \fcharset or \cpg names. Unknown or
// unsupported code pages read as Windows-1252.
class TRtfCodePage
{
public:
    static constexpr int Default = 1252;

    // The code page of a font character set (\fcharsetN); 0 when the font
    // uses the document's code page.
    static int forCharset(int charset);

    // The decoder's name for a code page, or an empty text when unknown.
    static QByteArray decoderName(int codePage);

    QString decode(int codePage, const QByteArray &bytes);

private:
    QStringDecoder *decoder(int codePage);

    QHash<int, std::shared_ptr<QStringDecoder>> m_decoders;
};
