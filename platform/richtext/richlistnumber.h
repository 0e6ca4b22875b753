#pragma once

#include <QString>
#include <QTextListFormat>

class QTextBlock;
class QTextList;

// The numbers of numbered lists. Qt 6.4 counts every list from 1, so a list
// that starts from another number is drawn by us: its Qt style is
// ListStyleUndefined, so Qt draws no marker, its number style is kept in
// RichText::ListNumberStyle and its first number in RichText::ListStart,
// and TRichDecorations draws each item's number where Qt would have.
// Whatever asks a list's kind of number asks Style(), not the Qt style.
namespace RichListNumber {

// The kind of marker the list shows: one of Qt's number or bullet styles,
// or ListStyleUndefined for a bullet character of its own (richlistbullet.h).
QTextListFormat::Style Style(const QTextListFormat &format);
// True for decimal, letters and roman numbers.
bool IsNumberStyle(int style);   // an int, so a value read from a file is checked before it is a Style
// The number of the list's first item: 1 unless the list says otherwise.
int Start(const QTextListFormat &format);
// True when the list's numbers are ours to draw, not Qt's.
bool IsOwnNumber(const QTextListFormat &format);

// A number as the style writes it: "5", "e", "E", "v", "V". Numbers a
// style cannot show (letters and roman numbers below 1, roman numbers from
// 5000) are written as decimals, so that no item goes without its number.
QString NumberText(int number, QTextListFormat::Style style);
// What marks an item of the list: its number with the list's prefix and
// suffix (by default "."), its bullet character, or Qt's own text for a
// list Qt draws (empty for Qt's bullets).
QString MarkerText(const QTextList &list, const QTextBlock &block);

// Makes the format a numbered list of that style counting from `start`:
// Qt's own list from 1, ours from any other number. Bullet characters go;
// prefix and suffix stay.
void SetNumbering(QTextListFormat &format, QTextListFormat::Style style, int start = 1);

} // namespace RichListNumber
