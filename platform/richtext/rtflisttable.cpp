#include "rtflisttable.h"

#include "richlistbullet.h"
#include "richlistnumber.h"
#include "richtextproperties.h"

#include <algorithm>

namespace {

constexpr int MaxLevels = 9;

QTextListFormat::Style NumberStyle(int numberFormat)
{
    switch (numberFormat) {
    case 1: return QTextListFormat::ListUpperRoman;
    case 2: return QTextListFormat::ListLowerRoman;
    case 3: return QTextListFormat::ListUpperAlpha;
    case 4: return QTextListFormat::ListLowerAlpha;
    case 23: return QTextListFormat::ListDisc;
    case 255: return QTextListFormat::ListStyleUndefined;
    default: return QTextListFormat::ListDecimal;
    }
}

void SetNumberText(QTextListFormat &format, const QString &prefix, const QString &suffix)
{
    // Qt shows "." after a number by default; only other texts are stored.
    if (!prefix.isEmpty())
        format.setNumberPrefix(prefix);
    if (suffix != QLatin1String("."))
        format.setNumberSuffix(suffix);
}

// Qt's three bullets stand for their characters and for the symbol fonts'
// codes of them; any other printable character is kept as the bullet. A
// symbol font's character becomes the Unicode character that looks like it,
// as few systems have those fonts; another font of the bullet is kept.
void SetBulletOf(QTextListFormat &format, const QString &text, const QString &font)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty() && RichListBullet::IsSymbolFont(font)) {
        RichListBullet::SetBullet(format, RichListBullet::VisibleSymbol(trimmed.at(0), font));
        return;
    }
    if (!font.isEmpty() && !trimmed.isEmpty() && trimmed.at(0).isPrint() && trimmed.at(0).unicode() < 0xE000) {
        // A character in a font of its own (Courier's "o") is drawn as written.
        RichListBullet::SetBullet(format, trimmed);
        if (RichListBullet::IsOwnBullet(format))
            format.setProperty(RichText::ListBulletFont, font);
        return;
    }
    const QTextListFormat::Style style = TRtfListTable::bulletStyle(trimmed);
    const QChar first = trimmed.isEmpty() ? RichListBullet::Disc : trimmed.at(0);
    const bool symbolFont = first.unicode() >= 0xE000 && first.unicode() <= 0xF8FF;
    const bool disc = first == RichListBullet::Disc || first == QChar(0x00B7) || first == QChar(0x25CF);
    if (style == QTextListFormat::ListDisc && !symbolFont && !disc && (first.isPrint() || first.isSurrogate()))
        RichListBullet::SetBullet(format, trimmed);
    else
        format.setStyle(style);
}

} // namespace

void TRtfListTable::beginList()
{
    m_reading = {};
}

void TRtfListTable::setListId(int id)
{
    m_reading.id = id;
}

void TRtfListTable::addLevel(const TRtfListLevel &level)
{
    if (m_reading.levels.size() < MaxLevels)
        m_reading.levels.append(level);
}

void TRtfListTable::endList()
{
    m_lists.insert(m_reading.id, m_reading);
    m_reading = {};
}

void TRtfListTable::addOverride(int ls, const TRtfListOverride &listOverride)
{
    m_overrides.insert(ls, listOverride);
}

QTextListFormat TRtfListTable::format(int ls, int level) const
{
    const auto found = m_overrides.constFind(ls);
    if (found == m_overrides.constEnd())
        return {};
    const auto list = m_lists.constFind(found->listId);
    if (list == m_lists.constEnd() || list->levels.isEmpty())
        return {};
    level = std::clamp(level, 0, int(list->levels.size()) - 1);
    TRtfListLevel definition = list->levels.at(level);
    definition.start = found->restarts.value(level, definition.start);
    return format(definition, level);
}

QString TRtfListTable::key(int ls) const
{
    const TRtfListOverride listOverride = m_overrides.value(ls);
    if (!listOverride.restarts.isEmpty())
        return QStringLiteral("ls%1").arg(ls);
    return QStringLiteral("list%1").arg(listOverride.listId);
}

QTextListFormat TRtfListTable::format(const TRtfListLevel &level, int indentLevel)
{
    QTextListFormat format;
    format.setIndent(indentLevel + 1);
    // \leveltext: a length character, then the text; characters below 10 stand for level numbers.
    QString text = level.levelText;
    if (!text.isEmpty()) {
        const int length = text.at(0).unicode();
        text = text.mid(1, length);
    }
    if (level.numberFormat == 23) {
        SetBulletOf(format, text, level.font);
        return format;
    }
    const QTextListFormat::Style style = NumberStyle(level.numberFormat);
    if (style == QTextListFormat::ListStyleUndefined)
        return {};
    // Qt counts from 1 only; a list from another number is drawn by us.
    RichListNumber::SetNumbering(format, style, std::clamp(level.start, 0, 32767));
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).unicode() < 10) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        SetNumberText(format, QString(), QStringLiteral("."));
    else
        SetNumberText(format, text.left(first), text.mid(last + 1));
    return format;
}

QTextListFormat TRtfListTable::format(const TRtfOldNumbering &numbering)
{
    QTextListFormat format;
    format.setIndent(numbering.level + 1);
    if (numbering.bullet) {
        SetBulletOf(format, numbering.before, QString());
        return format;
    }
    const QTextListFormat::Style style = NumberStyle(numbering.numberFormat);
    if (style == QTextListFormat::ListStyleUndefined || style == QTextListFormat::ListDisc)
        return {};
    format.setStyle(style);
    SetNumberText(format, numbering.before, numbering.after);
    return format;
}

QTextListFormat::Style TRtfListTable::bulletStyle(const QString &text)
{
    const QString trimmed = text.trimmed();
    const char16_t c = trimmed.isEmpty() ? u'\x2022' : trimmed.at(0).unicode();
    switch (c) {
    case u'o':
    case u'\x25CB': // white circle
    case u'\x25E6': // white bullet
    case u'\xF06F':
        return QTextListFormat::ListCircle;
    case u'\x25AA': // small black square
    case u'\x25A0': // black square
    case u'\xF0A7': // Wingdings square
    case u'\xF0A8':
    case u'\xF06E':
    case u'\x00A7': // Wingdings square read as a plain byte
        return QTextListFormat::ListSquare;
    default:
        return QTextListFormat::ListDisc;
    }
}
