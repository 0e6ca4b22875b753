/*
 * Wraps ICU character data for the symbol map: a list of Unicode blocks built once by walking
 * every code point, the block of a code, whether a code is worth listing, its name and its "U+"
 * text, and the lookups by name or typed code.
 */
#include "unicodecatalog.h"

#include <QRegularExpression>

#include <unicode/uchar.h>

#include <algorithm>

namespace UnicodeCatalog {

namespace {

constexpr char32_t LastCode = 0x10FFFF;

// ICU's long names have underscores and no hyphens: "Latin_1_Supplement".
QString BlockName(int code)
{
    // "Latin_1_Supplement" becomes "Latin 1 Supplement" and then "Latin-1 Supplement";
    // "Latin_Extended_A" ends as "Latin Extended-A".
    QString name = QString::fromLatin1(u_getPropertyValueName(UCHAR_BLOCK, code, U_LONG_PROPERTY_NAME));
    name.replace(u'_', u' ');
    static const QRegularExpression extended(QStringLiteral("Extended ([A-Z])$"));
    name.replace(extended, QStringLiteral("Extended-\\1"));
    name.replace(QStringLiteral("Latin 1 "), QStringLiteral("Latin-1 "));
    return name;
}

bool IsInsertableBlock(int code)
{
    // Leaves out codes in no block, surrogates and private use, since none of them are offered for
    // insertion.
    switch (code) {
    case UBLOCK_NO_BLOCK:
    case UBLOCK_HIGH_SURROGATES:
    case UBLOCK_HIGH_PRIVATE_USE_SURROGATES:
    case UBLOCK_LOW_SURROGATES:
    case UBLOCK_PRIVATE_USE_AREA:
    case UBLOCK_SUPPLEMENTARY_PRIVATE_USE_AREA_A:
    case UBLOCK_SUPPLEMENTARY_PRIVATE_USE_AREA_B:
        return false;
    default:
        return true;
    }
}

QList<TBlock> ReadBlocks()
{
    QList<TBlock> blocks;
    int current = -1;
    // Visits each of the 0x110000 code points once; a run of codes in one block becomes one TBlock
    // spanning its first to its last code.
    for (char32_t code = 0; code <= LastCode; ++code) {
        const int block = ublock_getCode(UChar32(code));
        if (block == current) {
            // Codes of a left-out block never extend the block listed before them.
            if (!blocks.isEmpty() && IsInsertableBlock(block))
                blocks.last().Last = code;
            continue;
        }
        current = block;
        if (IsInsertableBlock(block))
            blocks.append({BlockName(block), code, code});
    }
    return blocks;
}

struct TNameSearch
{
    QList<QByteArray> Words;
    QList<char32_t> Found;
};

UBool MatchName(void *context, UChar32 code, UCharNameChoice, const char *name, int32_t length)
{
    auto *search = static_cast<TNameSearch *>(context);
    // Each word typed begins a word of the name: "face" finds SMILING FACE, not SURFACE INTEGRAL.
    const QList<QByteArray> nameWords = QByteArray(name, length).split(' ');
    for (const QByteArray &word : search->Words) {
        if (std::none_of(nameWords.begin(), nameWords.end(),
                         [&word](const QByteArray &nameWord) { return nameWord.startsWith(word); }))
            return true;
    }
    // Reached only when every typed word begins some word of the name; returning true on both
    // paths keeps the enumeration going.
    search->Found.append(char32_t(code));
    return true;
}

}

const QList<TBlock> &Blocks()
{
    // Built on the first call only; later calls return the same list.
    static const QList<TBlock> blocks = ReadBlocks();
    return blocks;
}

int BlockOf(char32_t code)
{
    const QList<TBlock> &blocks = Blocks();
    // Linear search; gives -1 for codes in left-out blocks.
    const auto it = std::find_if(blocks.begin(), blocks.end(),
                                 [code](const TBlock &block) { return code >= block.First && code <= block.Last; });
    return it == blocks.end() ? -1 : int(it - blocks.begin());
}

bool IsListable(char32_t code)
{
    if (code > LastCode)
        return false;
    // Leaves unassigned, control, format, surrogate, private-use and line or paragraph separator
    // codes out of the map.
    switch (u_charType(UChar32(code))) {
    case U_UNASSIGNED:
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
        return false;
    default:
        return true;
    }
}

QString CharacterName(char32_t code)
{
    char name[128];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_charName(UChar32(code), U_UNICODE_CHAR_NAME, name, sizeof name, &status);
    // A code without a name, or any ICU failure, gives an empty string.
    if (U_FAILURE(status) || length <= 0)
        return {};
    return QString::fromLatin1(name, length);
}

QString CodeText(char32_t code)
{
    // The width is only a minimum of 4 hex digits: 0xe9 gives "U+00E9" and 0x1F600 gives
    // "U+1F600".
    return QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
}

QList<char32_t> FindByName(const QString &text, int limit)
{
    TNameSearch search;
    // Upper-cases the typed words to match ICU's upper-case names.
    for (const QString &word : text.toUpper().split(u' ', Qt::SkipEmptyParts))
        search.Words.append(word.toLatin1());
    if (search.Words.isEmpty())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    // MatchName collects every named code whose name contains all the words.
    u_enumCharNames(0, UChar32(LastCode + 1), MatchName, &search, U_UNICODE_CHAR_NAME, &status);

    QList<char32_t> found;
    status = U_ZERO_ERROR;
    // A full name typed exactly comes first, even when its words also match other names.
    const UChar32 exact = u_charFromName(U_UNICODE_CHAR_NAME, text.simplified().toUpper().toLatin1().constData(), &status);
    if (U_SUCCESS(status) && IsListable(char32_t(exact)))
        found.append(char32_t(exact));
    for (char32_t code : std::as_const(search.Found)) {
        // The list stops at limit entries, the exact match included; a code found twice is listed
        // once.
        if (found.size() >= limit)
            break;
        if (IsListable(code) && !found.contains(code))
            found.append(code);
    }
    return found;
}

std::optional<char32_t> ParseCode(const QString &text)
{
    static const QRegularExpression withPrefix(QStringLiteral("^[Uu]\\+([0-9A-Fa-f]{1,6})$"));
    // The look-ahead demands at least one decimal digit, so "263A" reads as a code while an
    // all-letter word such as "BEEF" does not.
    static const QRegularExpression bare(QStringLiteral("^(?=[^0-9]*[0-9])([0-9A-Fa-f]{1,6})$"));
    const QString trimmed = text.trimmed();
    QRegularExpressionMatch match = withPrefix.match(trimmed);
    if (!match.hasMatch())
        match = bare.match(trimmed);
    if (!match.hasMatch())
        return std::nullopt;
    const uint code = match.captured(1).toUInt(nullptr, 16);
    // Six hex digits can go past the last code: "110000" is rejected.
    if (code > LastCode)
        return std::nullopt;
    return char32_t(code);
}

} // namespace UnicodeCatalog
