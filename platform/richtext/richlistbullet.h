#pragma once

#include <QString>
#include <QTextListFormat>

// The bullet character of a list. Qt draws three bullets itself (disc,
// circle and square, shown here as •, ◦ and ▪); any other character is kept
// in RichText::ListBulletCharacter on a list of no Qt style, and drawn by
// TRichDecorations on screen, in print and in PDF.
namespace RichListBullet {

inline constexpr QChar Disc = QChar(0x2022);
inline constexpr QChar Circle = QChar(0x25E6);
inline constexpr QChar Square = QChar(0x25AA);

// The character that marks each item; empty for a numbered list.
QString Bullet(const QTextListFormat &format);
// True when the list's marker is ours to draw, not Qt's: a bullet character
// of its own, or a number from a start of its own (richlistnumber.h). Such a
// list has no Qt style and is a list all the same.
bool IsOwnBullet(const QTextListFormat &format);
// Makes the format a bullet list of that character (its first character;
// an empty text gives the disc); number texts go.
void SetBullet(QTextListFormat &format, const QString &bullet);

// True for the fonts whose characters are pictures, not letters.
bool IsSymbolFont(const QString &family);
// The Unicode character that looks like a symbol font's character, written
// as its byte or as the private-use code U+F0xx of that byte.
QString VisibleSymbol(QChar character, const QString &family);

} // namespace RichListBullet
