#pragma once

class QTextCursor;
class QTextTable;

// The Table menu's commands on a cursor, each one undo step. They work on
// the selected cells, or on the caret's cell; with the caret outside a
// table they do nothing and answer false.
namespace RichTableEditing {

// A table across the whole width: 1 pt black collapsed borders, cells
// padded by 2 pt, columns of equal width. Null for no rows or columns.
QTextTable *InsertTable(QTextCursor &cursor, int rows, int columns);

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

// Merges the selected block of cells; false unless two or more are selected.
bool MergeCells(QTextCursor &cursor);

bool InTable(const QTextCursor &cursor);

} // namespace RichTableEditing
