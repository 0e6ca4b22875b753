#pragma once

#include <QTextListFormat>

class QColor;
class QString;
class QTextCharFormat;
class QTextCursor;

// The editing commands of the document editor's menus, each applied to a
// cursor's selection (or the paragraph or word at its caret) as one step of
// the document's undo. They need no widget: a screen hands its editor's
// cursor and puts the changed cursor back with setTextCursor.
namespace RichEditing {

// Selection, or the word at the caret: all lower case becomes UPPER, all
// upper case becomes Title Case, anything else lower case. Keeps the
// selection and every run's character format.
void CycleCharacterCase(QTextCursor &cursor);

// Splits the paragraph at the caret; the part after it starts a new page.
void InsertPageBreak(QTextCursor &cursor);
// Lets the caret's paragraph follow on the page before; false when it did not start a page.
bool RemovePageBreak(QTextCursor &cursor);
bool HasPageBreak(const QTextCursor &cursor);

enum class TFontStep { Shrink, Grow, ShrinkOnePoint, GrowOnePoint };
// Each run of the selection from its own size (without a selection, the
// size typed next): Shrink and Grow to the neighbouring size of the font
// size list, the others by one point.
void ChangeFontSize(QTextCursor &cursor, TFontStep step);
// The size a step leads to from `size` points.
double SteppedFontSize(double size, TFontStep step);

// Qt::AlignLeft, AlignHCenter, AlignRight or AlignJustify for the selected paragraphs.
void SetAlignment(QTextCursor &cursor, Qt::Alignment alignment);

// Puts the selected paragraphs in a new list of that style (ListDisc for
// bullets, ListDecimal for numbering); when they all are in a list of that
// style already, takes them out of it.
void ToggleList(QTextCursor &cursor, QTextListFormat::Style style);
// Whether a list shows bullets (of any character) rather than numbers, and
// whether it is of the kind a style names: a bullet style matches every
// bullet list, a numbering style every numbered one.
bool IsBulletList(const QTextListFormat &format);
bool IsSameKindOfList(const QTextListFormat &format, QTextListFormat::Style style);

// Moves each selected paragraph's left indent one step (+1 or -1) of
// IndentStep, within 0 and MaxIndent.
inline constexpr double IndentStep = 24;
inline constexpr double MaxIndent = 200;
void ChangeIndent(QTextCursor &cursor, int direction);

// 1.0, 1.5 or 2.0 lines for the selected paragraphs.
void SetLineSpacing(QTextCursor &cursor, double factor);

// Word wrap is per paragraph: toggled for the selected paragraphs from the
// caret's paragraph's state.
void ToggleWordWrap(QTextCursor &cursor);
bool WordWrap(const QTextCursor &cursor);

// A horizontal line of its own paragraph before the caret's (split at the caret).
void InsertHorizontalLine(QTextCursor &cursor);

// A link in place of the selection: blue, underlined, showing the address
// when the text is empty. Typing goes on without the link.
void InsertHyperlink(QTextCursor &cursor, const QString &text, const QString &address);

// Colours of the selection or the word at the caret; an invalid colour
// takes the colour away.
void SetTextColor(QTextCursor &cursor, const QColor &color);
void SetTextBackground(QTextCursor &cursor, const QColor &color);
// The background of the selected paragraphs; an invalid colour removes it.
void SetParagraphBackground(QTextCursor &cursor, const QColor &color);

// Merges the format into the selection, or into the word at the caret and
// what is typed next.
void MergeCharFormat(QTextCursor &cursor, const QTextCharFormat &format);

} // namespace RichEditing
