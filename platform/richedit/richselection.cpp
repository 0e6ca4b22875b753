/*
 * Turns a cursor into what commands work on. Ranges gives the stretches: one per selected cell for
 * a selection of whole cells in a table, else the plain selection. Runs and Blocks walk those
 * stretches for runs of one character format and for paragraphs.
 */
#include "richselection.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>

namespace RichSelection {

QList<TRange> Ranges(const QTextCursor &cursor)
{
    QList<TRange> ranges;
    QTextTable *table = cursor.currentTable();
    // Only a selection of whole cells is complex; text selected inside one cell takes the plain
    // path below.
    if (cursor.hasComplexSelection() && table) {
        int firstRow = 0, rows = 0, firstColumn = 0, columns = 0;
        // Rows and columns are counts, so the loops stop before firstRow + rows and firstColumn +
        // columns.
        cursor.selectedTableCells(&firstRow, &rows, &firstColumn, &columns);
        for (int row = firstRow; row < firstRow + rows; ++row) {
            for (int column = firstColumn; column < firstColumn + columns; ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                // A merged cell counts once, where it starts.
                if (cell.row() == row && cell.column() == column)
                    ranges.append({cell.firstPosition(), cell.lastPosition()});
            }
        }
        return ranges;
    }
    // Without a selection both ends are the caret, an empty range.
    ranges.append({cursor.selectionStart(), cursor.selectionEnd()});
    return ranges;
}

QList<TRun> Runs(const QTextCursor &cursor)
{
    QList<TRun> runs;
    if (!cursor.hasSelection())
        return runs;
    const QTextDocument *doc = cursor.document();
    for (const TRange &range : Ranges(cursor)) {
        // From the block holding the start to the last block beginning before the end.
        for (QTextBlock block = doc->findBlock(range.Start); block.isValid() && block.position() < range.End;
             block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                // Fragments are clipped to the range: a fragment 10 to 20 in a range 15 to 30
                // gives the run 15 to 20; one outside gives start not below end and is skipped.
                const int start = std::max(fragment.position(), range.Start);
                const int end = std::min(fragment.position() + fragment.length(), range.End);
                if (start < end)
                    runs.append({start, end, fragment.charFormat()});
            }
        }
    }
    return runs;
}

QList<QTextBlock> Blocks(const QTextCursor &cursor)
{
    QList<QTextBlock> blocks;
    const QTextDocument *doc = cursor.document();
    for (const TRange &range : Ranges(cursor)) {
        // The block holding the end is the last; for an empty range it is the start's block, so
        // the caret's paragraph alone.
        const QTextBlock last = doc->findBlock(range.End);
        for (QTextBlock block = doc->findBlock(range.Start); block.isValid(); block = block.next()) {
            blocks.append(block);
            if (block == last)
                break;
        }
    }
    return blocks;
}

QTextCursor SelectionOrWord(const QTextCursor &cursor)
{
    QTextCursor word = cursor;
    if (!word.hasSelection())
        word.select(QTextCursor::WordUnderCursor);
    return word;
}

} // namespace RichSelection
