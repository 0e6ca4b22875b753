#pragma once

#include <QByteArray>
#include <QTextCharFormat>

class QTextBlockFormat;
class QTextTableCellFormat;
class QTextTableFormat;
class TRtfWriterTables;

// The RTF control words of one format: the translation of Qt's and our own
// properties into RTF, shared by the paragraphs, runs and cells of a file.
namespace RtfWriterWords {

// Lengths. Qt's lengths in our documents are 1/96 inch (15 twips); our own
// properties are in points (20 twips). The reader uses the same units.
int Twips(double units);
double Units(int twips);
int TwipsFromPoints(double points);
int TwipsFromMm(double mm);

// Alignment, indents, spacing, line spacing, background, borders and a
// page break before; without the list and the horizontal line.
QByteArray Paragraph(const QTextBlockFormat &format, TRtfWriterTables &tables);

// Everything of a run of text after a \plain: font, size, styles, colours,
// position; our overline, name and tag as private groups. Ends with a
// control word, so a blank must separate the text that follows.
QByteArray Character(const QTextCharFormat &format, double defaultSize, TRtfWriterTables &tables);

// Only the font of a character format: family, size, weight and italics.
// The paragraph mark and list numbers take this from the paragraph, whose
// character format in a table's first paragraph is the cell's own.
QTextCharFormat FontOf(const QTextCharFormat &format);

// A cell's vertical alignment, borders per side and background (before its \cellx).
QByteArray Cell(const QTextTableCellFormat &format, TRtfWriterTables &tables);

// The table's own border as row borders other readers draw (\trbrdr...);
// empty for a table without one.
QByteArray TableBorders(const QTextTableFormat &format, TRtfWriterTables &tables);

// Our group with the table's border, spacing, collapsing and column widths.
QByteArray PrivateTableFormat(const QTextTableFormat &format, TRtfWriterTables &tables);

// {\*\word text} for a private text property; empty for an empty text.
QByteArray PrivateText(const char *word, const QString &text);

} // namespace RtfWriterWords
