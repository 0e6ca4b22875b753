#include "pdftextlayer.h"

#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/Buffer.hh>

#include <set>

namespace {

// At most this many entries go in one bfchar section.
constexpr int EntriesPerSection = 100;

// A hex string of the map, such as "<00FB>", as bytes.
QByteArray HexBytes(QStringView token)
{
    return QByteArray::fromHex(token.mid(1, token.size() - 2).toLatin1());
}

QString Utf16(const QByteArray &bigEndian)
{
    QString text;
    for (qsizetype index = 0; index + 1 < bigEndian.size(); index += 2)
        text += QChar(char16_t((uchar(bigEndian.at(index)) << 8) | uchar(bigEndian.at(index + 1))));
    return text;
}

QByteArray Hex(const QByteArray &bytes)
{
    return '<' + bytes.toHex().toUpper() + '>';
}

QByteArray Hex(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes += char(c.unicode() >> 8);
        bytes += char(c.unicode() & 0xff);
    }
    return Hex(bytes);
}

// The code one more than this one, of the same length.
QByteArray NextCode(QByteArray code)
{
    for (qsizetype index = code.size() - 1; index >= 0; --index) {
        code[index] = char(uchar(code.at(index)) + 1);
        if (code.at(index) != 0)
            break;
    }
    return code;
}

// The text a character of the map stands for as plain letters: the latin and
// armenian ligatures (U+FB00 to U+FB17) by their letters, the tab by a space.
QString Mended(const QString &text)
{
    if (text == QStringLiteral("\t"))
        return QStringLiteral(" ");
    if (text.size() == 1 && text.at(0).unicode() >= 0xFB00 && text.at(0).unicode() <= 0xFB17
        && text.at(0).decompositionTag() == QChar::Compat)
        return text.at(0).decomposition();
    return text;
}

// Each code of the map with the text it stands for, in code order; reads the
// bfchar and bfrange sections, both forms of range.
QMap<QByteArray, QString> ReadEntries(const QString &cmap)
{
    static const QRegularExpression tokenPattern(QStringLiteral(R"(<[0-9A-Fa-f\s]*>|\[|\]|[A-Za-z]+)"));
    QStringList tokens;
    for (const QRegularExpressionMatch &match : tokenPattern.globalMatch(cmap)) {
        QString token = match.captured();
        token.remove(QRegularExpression(QStringLiteral("\\s")));
        tokens << token;
    }
    QMap<QByteArray, QString> entries;
    qsizetype at = 0;
    const auto take = [&]() { return at < tokens.size() ? tokens.at(at++) : QString(); };
    while (at < tokens.size()) {
        const QString token = take();
        if (token == QStringLiteral("beginbfchar")) {
            for (QString code = take(); code.startsWith(u'<'); code = take())
                entries.insert(HexBytes(code), Utf16(HexBytes(take())));
        } else if (token == QStringLiteral("beginbfrange")) {
            for (QString first = take(); first.startsWith(u'<'); first = take()) {
                QByteArray code = HexBytes(first);
                const QByteArray last = HexBytes(take());
                const QString target = take();
                if (target == QStringLiteral("[")) {
                    for (QString text = take(); text.startsWith(u'<'); text = take()) {
                        entries.insert(code, Utf16(HexBytes(text)));
                        code = NextCode(code);
                    }
                    continue;
                }
                // The text of each further code is one more in its last unit.
                QByteArray text = HexBytes(target);
                for (int guard = 0; guard <= 0xffff && code.size() == last.size(); ++guard) {
                    entries.insert(code, Utf16(text));
                    if (code == last)
                        break;
                    code = NextCode(code);
                    text = NextCode(text);
                }
            }
        }
    }
    return entries;
}

}

QByteArray MendToUnicodeMap(const QByteArray &cmap)
{
    const QString text = QString::fromLatin1(cmap);
    QMap<QByteArray, QString> entries = ReadEntries(text);
    bool changed = false;
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        const QString mended = Mended(entry.value());
        if (mended != entry.value()) {
            entry.value() = mended;
            changed = true;
        }
    }
    if (!changed)
        return cmap;

    // The map is written anew: its head as it was, then every entry as a
    // single character, then its end as it was.
    static const QRegularExpression firstSection(QStringLiteral(R"(\d+\s+beginbf(char|range))"));
    const qsizetype head = text.indexOf(firstSection);
    const qsizetype tail = text.lastIndexOf(QStringLiteral("endcmap"));
    if (head < 0 || tail < head)
        return cmap;
    QByteArray mended = cmap.left(head);
    const QList<QByteArray> codes = entries.keys();
    for (qsizetype start = 0; start < codes.size(); start += EntriesPerSection) {
        const qsizetype count = std::min<qsizetype>(EntriesPerSection, codes.size() - start);
        mended += QByteArray::number(count) + " beginbfchar\n";
        for (qsizetype index = start; index < start + count; ++index)
            mended += Hex(codes.at(index)) + ' ' + Hex(entries.value(codes.at(index))) + '\n';
        mended += "endbfchar\n";
    }
    mended += cmap.mid(tail);
    return mended;
}

void MendPdfTextLayer(QPDF &pdf)
{
    // Every font of the file, wherever it is used; a map shared by several
    // fonts is mended once.
    std::set<QPDFObjGen> done;
    for (QPDFObjectHandle &font : pdf.getAllObjects()) {
        if (!font.isDictionary() || !font.getKey("/Type").isNameAndEquals("/Font"))
            continue;
        QPDFObjectHandle map = font.getKey("/ToUnicode");
        if (!map.isStream() || !done.insert(map.getObjGen()).second)
            continue;
        const std::shared_ptr<Buffer> data = map.getStreamData();
        const QByteArray cmap(reinterpret_cast<const char *>(data->getBuffer()), qsizetype(data->getSize()));
        const QByteArray mended = MendToUnicodeMap(cmap);
        if (mended != cmap)
            map.replaceStreamData(mended.toStdString(), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    }
}
