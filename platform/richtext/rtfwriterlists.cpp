/*
 * Builds RTF list definitions as list paragraphs are written, and the list and override tables for
 * the document header. ParagraphWords is called for each paragraph; the first time a list shows
 * up, Number gives it the next number, keeps its definition and may enter a bullet font in the
 * shared tables. Tables should be called only after every paragraph has been written, because it
 * emits only the lists met so far.
 */
#include "rtfwriterlists.h"

#include "richlistbullet.h"
#include "richlistnumber.h"
#include "richtextproperties.h"
#include "rtfwriter.h"
#include "rtfwriterwords.h"
#include "rtfwritertables.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>

namespace {

// RTF list levels 0 to 8; Level clamps Qt's list indent into this range.
constexpr int Levels = 9;
// Room between the number and the text, in twips.
constexpr int Hanging = 360;

// \levelnfc: the kind of number of a level.
int NumberFormat(QTextListFormat::Style style)
{
    // Values are RTF's \levelnfc codes; any style not named here, bullets included, gets 23.
    switch (style) {
    case QTextListFormat::ListUpperRoman: return 1;
    case QTextListFormat::ListLowerRoman: return 2;
    case QTextListFormat::ListUpperAlpha: return 3;
    case QTextListFormat::ListLowerAlpha: return 4;
    case QTextListFormat::ListDecimal: return 0;
    default: return 23;   // bullet
    }
}

QString Suffix(const QTextListFormat &format)
{
    // Only a missing suffix property falls back to "."; a suffix set to empty stays empty.
    return format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix() : QStringLiteral(".");
}

int Level(const QTextList *list)
{
    // Qt's indent 1 is level 0: indent 3 gives level 2, and 0 or 12 clamp to 0 or 8.
    return std::clamp(list->format().indent() - 1, 0, Levels - 1);
}

int LeftIndent(const QTextDocument *doc, int level)
{
    // Level n stands n + 1 of the document's indent widths in, converted by Twips.
    return RtfWriterWords::Twips((level + 1) * doc->indentWidth());
}

QByteArray LengthByte(int length)
{
    // Two hex digits capped at 255: length 3 gives \'03, and 26 gives \'1a.
    return "\\'" + QByteArray::number(std::min(length, 255), 16).rightJustified(2, '0');
}

// \leveltext: its length as a character, then the text with \'0n for the number of level n.
QByteArray LevelText(const QTextListFormat &format, int level)
{
    const QString bullet = RichListBullet::Bullet(format);
    if (!bullet.isEmpty())
        return "{\\leveltext" + LengthByte(int(bullet.size())) + RtfEscapeText(bullet) + ";}{\\levelnumbers;}";
    const QString prefix = format.numberPrefix();
    const QString suffix = Suffix(format);
    // The number placeholder counts as one character, so prefix "(" and suffix ")" give length 3.
    const int length = int(prefix.size() + 1 + suffix.size());
    // The level is at most 8, so one digit suffices: \'00 to \'08.
    const QByteArray placeholder = QByteArray("\\'0") + char('0' + level);
    // \levelnumbers holds the placeholder's 1-based position: after a one-character prefix it is
    // \'02.
    return "{\\leveltext" + LengthByte(length) + RtfEscapeText(prefix) + placeholder + RtfEscapeText(suffix)
           + ";}{\\levelnumbers\\'" + QByteArray::number(prefix.size() + 1, 16).rightJustified(2, '0') + ";}";
}

}

int TRtfWriterLists::Number(const QTextList *list, TRtfWriterTables &tables)
{
    // A list met again keeps its number, and its definition is not added twice.
    const auto known = m_numbers.constFind(list);
    if (known != m_numbers.constEnd())
        return known.value();
    m_lists.append(list);
    // Numbers start at 1 in order of first appearance, so number N is the Nth entry of
    // m_definitions, which Tables relies on.
    const int number = int(m_lists.size());
    m_numbers.insert(list, number);

    // Every level looks like the list, so that a reader finds the list's
    // own level whichever it looks at.
    const QTextListFormat format = list->format();
    // A negative start is written as 0.
    const QByteArray start = QByteArray::number(std::max(0, RichListNumber::Start(format)));
    const int numberFormat = NumberFormat(RichListNumber::Style(format));
    // A bullet in a font of its own names the font after the level's text.
    const QString bulletFont = format.stringProperty(RichText::ListBulletFont);
    const QByteArray font = !RichListBullet::Bullet(format).isEmpty() && !bulletFont.isEmpty()
        ? "\\f" + QByteArray::number(tables.Font(bulletFont))
        : QByteArray();
    QByteArray definition = "{\\list\\listtemplateid" + QByteArray::number(number);
    for (int level = 0; level < Levels; ++level) {
        const int left = LeftIndent(list->document(), level);
        definition += "{\\listlevel\\levelnfc" + QByteArray::number(numberFormat)
                      + "\\levelnfcn" + QByteArray::number(numberFormat)
                      + "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat" + start
                      + LevelText(format, level) + font + "\\fi-" + QByteArray::number(std::min(Hanging, left)) + "\\li" + QByteArray::number(left)
                      + "\\lin" + QByteArray::number(left) + '}';
    }
    definition += "{\\listname ;}\\listid" + QByteArray::number(number) + '}';
    m_definitions.append(definition);
    return number;
}

QByteArray TRtfWriterLists::ParagraphWords(const QTextBlock &block, const QTextBlockFormat &format,
                                           double defaultSize, TRtfWriterTables &tables)
{
    const QTextList *list = block.textList();
    if (!list)
        return {};
    const int number = Number(list, tables);
    const int level = Level(list);
    // RTF's indent includes the room Qt gives the list's level.
    const int left = RtfWriterWords::Twips(format.leftMargin()) + LeftIndent(block.document(), level);
    // An explicit text indent wins; otherwise the first line hangs back by up to 360 twips, e.g.
    // left 720 gives \fi-360.
    const int first = format.textIndent() != 0 ? RtfWriterWords::Twips(format.textIndent()) : -std::min(Hanging, left);
    QByteArray rtf = "\\ls" + QByteArray::number(number) + "\\ilvl" + QByteArray::number(level) + "\\li"
                     + QByteArray::number(left) + "\\fi" + QByteArray::number(first);

    // Readers without lists see the item's marker as it shows.
    const QString marker = RichListNumber::MarkerText(*list, block);
    QTextCharFormat font = RtfWriterWords::FontOf(block.charFormat());
    const QString bulletFont = list->format().stringProperty(RichText::ListBulletFont);
    // A bullet with a font of its own shows its fallback marker in that font too.
    if (!RichListBullet::Bullet(list->format()).isEmpty() && !bulletFont.isEmpty()) {
        font.clearProperty(QTextFormat::FontFamily);
        font.setFontFamilies(QStringList{bulletFont});
    }
    rtf += "{\\pntext\\plain" + RtfWriterWords::Character(font, defaultSize, tables) + ' ' + RtfEscapeText(marker)
           + "\\tab}";
    return rtf;
}

QByteArray TRtfWriterLists::Tables() const
{
    if (m_lists.isEmpty())
        return {};
    QByteArray rtf = "{\\*\\listtable";
    for (const QByteArray &definition : m_definitions)
        rtf += '\n' + definition;
    rtf += "}\n{\\*\\listoverridetable";
    // One override per list, so \lsN in a paragraph leads to \listidN.
    for (qsizetype index = 1; index <= m_lists.size(); ++index) {
        rtf += "{\\listoverride\\listid" + QByteArray::number(index) + "\\listoverridecount0\\ls"
               + QByteArray::number(index) + '}';
    }
    return rtf + "}\n";
}
