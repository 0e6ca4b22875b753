#pragma once

#include <QList>

class QColor;
class QTextCursor;
class QTextTable;
class QTextTableCell;
class QTextTableCellFormat;
class QTextTableFormat;

// The Table menu's commands on a cursor, each one undo step. They work on
// the selected cells, or on the caret's cell; with the caret outside a
// table they do nothing and answer false.
namespace RichTableEditing {

// A table across the whole width: 1 pt black collapsed borders, cells
// padded by 2 pt, columns of equal width. Null for no rows or columns.
QTextTable *InsertTable(QTextCursor &cursor, int rows, int columns);
// The format InsertTable gives a table of so many columns.
QTextTableFormat NewTableFormat(int columns);
// A table of the given format in place of the selection, one undo step.
QTextTable *InsertTable(QTextCursor &cursor, int rows, int columns, const QTextTableFormat &format);

// One column beside, or one row above or below, the selected cells; the
// new cells take the formats of the cells beside them.
bool InsertColumn(QTextCursor &cursor, bool right);
bool InsertRow(QTextCursor &cursor, bool below);
// Deleting every row or every column deletes the table.
bool DeleteRows(QTextCursor &cursor);
bool DeleteColumns(QTextCursor &cursor);
bool DeleteTable(QTextCursor &cursor);

// Sets the cursor's selection; the screen then hands it to its editor.
enum class TTableSelection { Table, Columns, Rows, Cell };
bool SelectInTable(QTextCursor &cursor, TTableSelection what);

enum class TCellAlignment { Top, Middle, Bottom, Default };
bool AlignCellContents(QTextCursor &cursor, TCellAlignment alignment);

// Left, Top, Right and Bottom turn that side's 1 pt line on or off for the
// selected cells, All draws all four, None takes all four away.
enum class TCellBorder { Left, Top, Right, Bottom, All, None };
bool SetCellBorders(QTextCursor &cursor, TCellBorder border);

// The selected cells, or the caret's cell; a merged cell once. Empty
// outside a table.
QList<QTextTableCell> SelectedCells(const QTextCursor &cursor);

// One side (Left, Top, Right or Bottom) of a cell: its width in points,
// where the cell has none of its own the table's border, and its colour,
// else the table's border colour, else black.
double CellBorderWidth(const QTextTableCellFormat &format, TCellBorder side, const QTextTable &table);
QColor CellBorderColor(const QTextTableCellFormat &format, TCellBorder side, const QTextTable &table);
// Sets the side in our points and in the properties Qt draws; 0 takes it away.
void SetCellBorder(QTextTableCellFormat &format, TCellBorder side, double points, const QColor &color);

// True only for a rectangular selection of two or more whole cells of one
// table: a merged cell that reaches out of the selection makes it no block.
bool CanMergeCells(const QTextCursor &cursor);
// Merges the selected block of cells; false where CanMergeCells is.
bool MergeCells(QTextCursor &cursor);

// Splits the caret's cell, or each selected one, into so many rows and
// columns (1 to 20 each). A cell is first given room: rows are added below
// it and columns beside it, the cells beside those stretched over them and
// the split columns sharing their old width, so the rest of the table looks
// as before. False outside a table or for counts out of range.
inline constexpr int MaxSplit = 20;
bool SplitCells(QTextCursor &cursor, int rows, int columns);

bool InTable(const QTextCursor &cursor);

} // namespace RichTableEditing
