/*
 * Writes and stores list numbers that Qt's own styles cannot express. A list counting from 1 keeps
 * a plain Qt number style. A list starting elsewhere gets no Qt style and keeps its number style
 * and start in RichText properties instead. IsOwnNumber detects such a list, and Style and Start
 * read these properties back. MarkerText builds the marker before an item: Qt's item text, a
 * bullet, or the start plus the item index in letters, Roman or decimal.
 */
#include "richlistnumber.h"

#include "richlistbullet.h"
#include "richtextproperties.h"

#include <QTextBlock>
#include <QTextList>

namespace RichListNumber {

namespace {

// The last number letters can write: "zzz".
constexpr int LastLetters = 18278;
// Roman writes thousands as repeated "m"; above this, NumberText falls back to decimal.
constexpr int LastRoman = 4999;

QString Letters(int number, QChar first)
{
    QString text;
    // Bijective base 26: a ... z, aa ... az, ba ...
    for (int rest = number; rest > 0; rest /= 26) {
        // Decrementing first makes 26 end in "z" without a carry: 27 gives 26 and "a", then 1
        // gives 0 and "a", so "aa".
        --rest;
        text.prepend(QChar(first.unicode() + rest % 26));
    }
    return text;
}

QString Roman(int number, bool upper)
{
    struct TNumeral { int value; const char *text; };
    static constexpr TNumeral Numerals[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"},
        {50, "l"}, {40, "xl"}, {10, "x"}, {9, "ix"}, {5, "v"}, {4, "iv"}, {1, "i"},
    };
    QString text;
    for (const TNumeral &numeral : Numerals) {
        // Greedy from the largest value: 1994 takes m, cm, xc and iv, giving "mcmxciv".
        for (; number >= numeral.value; number -= numeral.value)
            text += QLatin1String(numeral.text);
    }
    return upper ? text.toUpper() : text;
}

} // namespace

QTextListFormat::Style Style(const QTextListFormat &format)
{
    // An own-number list has the undefined Qt style, so its number style is read from the
    // property.
    return IsOwnNumber(format) ? QTextListFormat::Style(format.intProperty(RichText::ListNumberStyle))
                               : format.style();
}

bool IsNumberStyle(int style)
{
    return style == QTextListFormat::ListDecimal || style == QTextListFormat::ListLowerAlpha
        || style == QTextListFormat::ListUpperAlpha || style == QTextListFormat::ListLowerRoman
        || style == QTextListFormat::ListUpperRoman;
}

int Start(const QTextListFormat &format)
{
    // Without the property the list counts from 1, because SetNumbering stores a start only when
    // it is not 1.
    return format.hasProperty(RichText::ListStart) ? format.intProperty(RichText::ListStart) : 1;
}

bool IsOwnNumber(const QTextListFormat &format)
{
    return format.style() == QTextListFormat::ListStyleUndefined && format.hasProperty(RichText::ListNumberStyle)
        && IsNumberStyle(format.intProperty(RichText::ListNumberStyle));
}

QString NumberText(int number, QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha:
        if (number >= 1 && number <= LastLetters)
            return Letters(number, style == QTextListFormat::ListUpperAlpha ? u'A' : u'a');
        break;
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman:
        if (number >= 1 && number <= LastRoman)
            return Roman(number, style == QTextListFormat::ListUpperRoman);
        break;
    default:
        break;
    }
    // Decimal style, and numbers out of range for letters or Roman (zero, negative or too large),
    // are written as digits: 0 in letters gives "0".
    return QString::number(number);
}

QString MarkerText(const QTextList &list, const QTextBlock &block)
{
    const QTextListFormat format = list.format();
    if (!IsOwnNumber(format)) {
        const QString bullet = RichListBullet::Bullet(format);
        // A bullet list returns its character. A Qt-styled numbered list takes Qt's own item text.
        // Any other style gives an empty marker.
        return !bullet.isEmpty() || !IsNumberStyle(format.style()) ? bullet : list.itemText(block);
    }
    const int index = list.itemNumber(block);
    // The index is negative when the block is not an item of this list.
    if (index < 0)
        return {};
    const QString number = NumberText(Start(format) + index, Style(format));
    // Qt's default suffix, as it draws its own numbers.
    const QString prefix = format.numberPrefix();
    const QString suffix = format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix()
                                                                              : QStringLiteral(".");
    // For right-to-left text the parts are reversed, so the prefix ends up after the number in
    // reading order.
    if (block.blockFormat().layoutDirection() == Qt::RightToLeft)
        return suffix + number + prefix;
    return prefix + number + suffix;
}

void SetNumbering(QTextListFormat &format, QTextListFormat::Style style, int start)
{
    format.clearProperty(RichText::ListBulletCharacter);
    format.clearProperty(RichText::ListBulletFont);
    format.clearProperty(RichText::ListNumberStyle);
    format.clearProperty(RichText::ListStart);
    // Any style that is not a number style becomes decimal.
    if (!IsNumberStyle(style))
        style = QTextListFormat::ListDecimal;
    // With a start of 1, Qt draws and writes the numbers itself. Any other start gets the
    // undefined style, so the marker is drawn from our own properties.
    if (start == 1) {
        format.setStyle(style);
        return;
    }
    format.setStyle(QTextListFormat::ListStyleUndefined);
    format.setProperty(RichText::ListNumberStyle, int(style));
    format.setProperty(RichText::ListStart, start);
}

} // namespace RichListNumber
