/*
 * Maps RTF font character sets to Windows code pages and code pages to decoder names, and turns
 * byte runs into text with one decoder per code page, cached in m_decoders. decoder tries the
 * named decoder first, then the cached Default decoder, then windows-1252, then Latin-1. It stores
 * whichever it ends with under the code page asked for, so each code page walks this chain only
 * once.
 */
#include "rtfcodepage.h"

int TRtfCodePage::forCharset(int charset)
{
    switch (charset) {
    case 77: return 10000;  // Mac Roman
    case 128: return 932;   // Shift JIS
    case 129: return 949;   // Hangul
    case 134: return 936;   // GB2312
    case 136: return 950;   // Big5
    case 161: return 1253;  // Greek
    case 162: return 1254;  // Turkish
    case 163: return 1258;  // Vietnamese
    case 177: return 1255;  // Hebrew
    case 178: return 1256;  // Arabic
    case 186: return 1257;  // Baltic
    case 204: return 1251;  // Cyrillic
    case 222: return 874;   // Thai
    case 238: return 1250;  // Central European
    case 254: return 437;   // PC 437
    case 255: return 850;   // OEM
    default: return 0;      // ANSI, default, symbol and the rest: the document's code page
    }
}

QByteArray TRtfCodePage::decoderName(int codePage)
{
    switch (codePage) {
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 852: return "IBM852";
    case 866: return "IBM866";
    case 10000: return "macintosh";
    case 65001: return "UTF-8";
    default: break;
    }
    // These pages share one naming pattern: 1251 gives windows-1251, and 874 gives windows-874.
    if (codePage == 874 || codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950
        || (codePage >= 1250 && codePage <= 1258))
        return "windows-" + QByteArray::number(codePage);
    return {};
}

QStringDecoder *TRtfCodePage::decoder(int codePage)
{
    auto found = m_decoders.constFind(codePage);
    if (found != m_decoders.constEnd())
        return found.value().get();
    std::shared_ptr<QStringDecoder> made;
    const QByteArray name = decoderName(codePage);
    if (!name.isEmpty()) {
        // Stateless means each call decodes its bytes alone, so a multi-byte character split
        // across two calls is not joined.
        made = std::make_shared<QStringDecoder>(name.constData(), QStringConverter::Flag::Stateless);
        if (!made->isValid())
            made.reset();
    }
    // An unknown or unsupported page shares the Default decoder when that one is already cached,
    // so both keys point to one object.
    if (!made && codePage != Default)
        made = m_decoders.value(Default);
    if (!made)
        made = std::make_shared<QStringDecoder>("windows-1252", QStringConverter::Flag::Stateless);
    if (!made->isValid()) // no ICU: Latin-1 is the nearest built-in decoder
        made = std::make_shared<QStringDecoder>(QStringConverter::Latin1, QStringConverter::Flag::Stateless);
    m_decoders.insert(codePage, made);
    return made.get();
}

QString TRtfCodePage::decode(int codePage, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    return decoder(codePage <= 0 ? Default : codePage)->decode(bytes);
}
