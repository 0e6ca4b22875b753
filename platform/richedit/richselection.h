#pragma once

#include <QList>
#include <QTextCharFormat>

class QTextBlock;
class QTextCursor;

// What a command works on: the stretches of text a cursor's selection
// covers (the selected cells only, when whole cells of a table are
// selected), their runs of one character format, and their paragraphs.
namespace RichSelection {

struct TRange
{
    int Start = 0;
    int End = 0;
};

struct TRun
{
    int Start = 0;
    int End = 0;
    QTextCharFormat Format;
};

QList<TRange> Ranges(const QTextCursor &cursor);
// Runs of the selection, in document order; none without a selection.
QList<TRun> Runs(const QTextCursor &cursor);
// Paragraphs the selection touches, or the caret's paragraph.
QList<QTextBlock> Blocks(const QTextCursor &cursor);

// A copy of the cursor that selects its selection, or else the word at its caret.
QTextCursor SelectionOrWord(const QTextCursor &cursor);

} // namespace RichSelection
