#include "richlistbullet.h"

#include "richtextproperties.h"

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
        && !format.stringProperty(RichText::ListBulletCharacter).isEmpty();
}

void SetBullet(QTextListFormat &format, const QString &bullet)
{
    format.clearProperty(QTextFormat::ListNumberPrefix);
    format.clearProperty(QTextFormat::ListNumberSuffix);
    format.clearProperty(RichText::ListBulletCharacter);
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

} // namespace RichListBullet
