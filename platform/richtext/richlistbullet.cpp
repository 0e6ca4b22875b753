#include "richlistbullet.h"

#include "richlistnumber.h"
#include "richtextproperties.h"

#include <span>

namespace RichListBullet {

QString Bullet(const QTextListFormat &format)
{
    switch (format.style()) {
    case QTextListFormat::ListDisc: return Disc;
    case QTextListFormat::ListCircle: return Circle;
    case QTextListFormat::ListSquare: return Square;
    case QTextListFormat::ListStyleUndefined: return format.stringProperty(RichText::ListBulletCharacter);
    default: return {};
    }
}

bool IsOwnBullet(const QTextListFormat &format)
{
    return format.style() == QTextListFormat::ListStyleUndefined
        && (!format.stringProperty(RichText::ListBulletCharacter).isEmpty()
            || RichListNumber::IsOwnNumber(format));
}

void SetBullet(QTextListFormat &format, const QString &bullet)
{
    format.clearProperty(QTextFormat::ListNumberPrefix);
    format.clearProperty(QTextFormat::ListNumberSuffix);
    format.clearProperty(RichText::ListBulletCharacter);
    format.clearProperty(RichText::ListNumberStyle);
    format.clearProperty(RichText::ListStart);
    // One character, a surrogate pair counted as one.
    const QString character = bullet.left(bullet.size() > 1 && bullet.at(0).isHighSurrogate() ? 2 : 1);
    if (character.isEmpty() || character == Disc) {
        format.setStyle(QTextListFormat::ListDisc);
    } else if (character == Circle) {
        format.setStyle(QTextListFormat::ListCircle);
    } else if (character == Square) {
        format.setStyle(QTextListFormat::ListSquare);
    } else {
        format.setStyle(QTextListFormat::ListStyleUndefined);
        format.setProperty(RichText::ListBulletCharacter, character);
    }
}

bool IsSymbolFont(const QString &family)
{
    const QString name = family.trimmed().toLower();
    return name == u"symbol" || name.startsWith(u"wingdings") || name.startsWith(u"webdings");
}

QString VisibleSymbol(QChar character, const QString &family)
{
    char16_t code = character.unicode();
    if (code >= 0xF000 && code <= 0xF0FF)
        code -= 0xF000;
    if (code > 0xFF)
        return QString(character);
    const bool symbol = family.trimmed().compare(u"symbol", Qt::CaseInsensitive) == 0;
    // The characters word processors offer as bullets, and what they look like.
    struct TLook { char16_t code; char16_t look; };
    static constexpr TLook Wingdings[] = {
        {0x6C, 0x25CF}, // black circle
        {0x6D, 0x25CB}, // white circle
        {0x6E, 0x25A0}, // black square
        {0x6F, 0x25A1}, // white square
        {0x71, 0x2751}, // shadowed white square
        {0x75, 0x25C6}, // black diamond
        {0x76, 0x2756}, // black diamond minus white X
        {0x77, 0x2B25}, // small black diamond
        {0x9F, 0x2022}, // bullet
        {0xA7, 0x25AA}, // small black square
        {0xA8, 0x25FB}, // white medium square
        {0xD8, 0x27A2}, // arrowhead
        {0xE0, 0x27A8}, // heavy arrow
        {0xFC, 0x2714}, // check mark
        {0xFE, 0x2611}, // ballot box with check
    };
    static constexpr TLook Symbol[] = {
        {0xB7, 0x2022}, // bullet
        {0xA8, 0x2666}, // diamond
        {0xAE, 0x2192}, // arrow
        {0xDE, 0x21D2}, // double arrow
        {0x2D, 0x2212}, // minus
    };
    for (const TLook &look : symbol ? std::span<const TLook>(Symbol) : std::span<const TLook>(Wingdings)) {
        if (look.code == code)
            return QString(QChar(look.look));
    }
    // Other characters of a symbol font have no known look: the disc stands for them.
    return QString(Disc);
}

} // namespace RichListBullet
