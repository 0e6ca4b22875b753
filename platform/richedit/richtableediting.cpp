/*
 * Carries out the editor's table commands on the table at the caret. Most commands turn the
 * cursor's selection into a block of rows and columns (SelectedBlock) and its cells (CellsOf),
 * then change the table inside one TRichEditStep. Cell borders are kept twice, as a width in
 * points under the RichText properties and as Qt's width, style and brush; SetSide writes them
 * together and SideWidth reads them back. Splitting runs in three passes over all selected cells:
 * columns are cut, rows added, then each cell is split and its parts merged back to equal shares.
 */
#include "richtableediting.h"

#include "richeditstep.h"
#include "richtextproperties.h"
#include "rtfunits.h"

#include <QColor>
#include <QTextCursor>
#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace RichTableEditing {

namespace {

// Width of a new table's border, and of a cell side a command turns on.
constexpr double BorderPoints = 1;
// Room between a new table's cell borders and their text.
constexpr double PaddingPoints = 2;

// The rows and columns a command works on.
struct TCellBlock
{
    int FirstRow = 0;
    // Rows and Columns count from the first ones; the block's last row is FirstRow + Rows - 1.
    int Rows = 0;
    int FirstColumn = 0;
    int Columns = 0;
};

TCellBlock SelectedBlock(const QTextCursor &cursor, const QTextTable &table)
{
    TCellBlock block;
    // A selection of whole cells gives its block from Qt.
    if (cursor.hasComplexSelection()) {
        cursor.selectedTableCells(&block.FirstRow, &block.Rows, &block.FirstColumn, &block.Columns);
        return block;
    }
    // Otherwise the caret's cell with its spans, so a merged cell two rows high gives Rows 2.
    const QTextTableCell cell = table.cellAt(cursor);
    return {cell.row(), cell.rowSpan(), cell.column(), cell.columnSpan()};
}

// The cells of the block, a merged cell once.
QList<QTextTableCell> CellsOf(const QTextTable &table, const TCellBlock &block)
{
    QList<QTextTableCell> cells;
    for (int row = block.FirstRow; row < block.FirstRow + block.Rows; ++row) {
        for (int column = block.FirstColumn; column < block.FirstColumn + block.Columns; ++column) {
            const QTextTableCell cell = table.cellAt(row, column);
            // A merged cell answers at each position it covers; contains keeps it once, where it
            // is first met.
            if (cell.isValid() && !cells.contains(cell))
                cells.append(cell);
        }
    }
    return cells;
}

// Column widths given as shares of the table keep adding up to the whole.
void NormaliseWidths(QTextTable &table)
{
    // Runs only when every width is a percentage; fixed or variable widths leave the table as it
    // is.
    QTextTableFormat format = table.format();
    QList<QTextLength> widths = format.columnWidthConstraints();
    double total = 0;
    for (const QTextLength &width : widths) {
        if (width.type() != QTextLength::PercentageLength)
            return;
        total += width.rawValue();
    }
    // E.g. widths 25, 25 and 25 (total 75) become 33.33 each; with no widths or a total of 0
    // nothing changes.
    if (widths.isEmpty() || total <= 0)
        return;
    for (QTextLength &width : widths)
        width = QTextLength(QTextLength::PercentageLength, width.rawValue() * 100 / total);
    format.setColumnWidthConstraints(widths);
    table.setFormat(format);
}

void CopyCellFormat(QTextTable &table, int fromRow, int fromColumn, int row, int column)
{
    // Copies from the cell at the given neighbouring row and column.
    QTextTableCell cell = table.cellAt(row, column);
    // A cell that a merged one covers keeps that cell's format.
    if (cell.row() != row || cell.column() != column)
        return;
    cell.setFormat(table.cellAt(fromRow, fromColumn).format());
}

void PlaceIn(QTextCursor &cursor, const QTextTable &table, int row, int column)
{
    // Clamped so the caret lands in the new last row or column when those at the end were removed;
    // removing the last two of five rows, from row 3, puts it in row 2.
    row = std::clamp(row, 0, table.rows() - 1);
    column = std::clamp(column, 0, table.columns() - 1);
    cursor = table.cellAt(row, column).firstCursorPosition();
}

void SelectCells(QTextCursor &cursor, const QTextTable &table, int firstRow, int lastRow, int firstColumn,
                 int lastColumn)
{
    // Anchor at the first cell's start and position at the last cell's end, which Qt takes as a
    // selection of cells.
    cursor.setPosition(table.cellAt(firstRow, firstColumn).firstPosition());
    cursor.setPosition(table.cellAt(lastRow, lastColumn).lastPosition(), QTextCursor::KeepAnchor);
}

// One side of a cell: our width in points, and Qt's properties that draw it.
struct TSide
{
    // Property ids: Width is ours in points; the Qt ones hold the width in Qt's units, the style
    // and the brush.
    int Width;   // RichText::CellBorder*Width
    int QtWidth;
    int QtStyle;
    int QtBrush;
};

// Indexed by int(TCellBorder), so its first four values go in this order: left, top, right,
// bottom.
constexpr TSide Sides[] = {
    {RichText::CellBorderLeftWidth, QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle,
     QTextFormat::TableCellLeftBorderBrush},
    {RichText::CellBorderTopWidth, QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle,
     QTextFormat::TableCellTopBorderBrush},
    {RichText::CellBorderRightWidth, QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle,
     QTextFormat::TableCellRightBorderBrush},
    {RichText::CellBorderBottomWidth, QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle,
     QTextFormat::TableCellBottomBorderBrush},
};

// A side without a width of its own shows the table's border.
double SideWidth(const QTextTableCellFormat &format, const TSide &side, const QTextTable &table)
{
    // Our width in points first, then Qt's width converted to points, then the table's border.
    if (format.hasProperty(side.Width))
        return format.doubleProperty(side.Width);
    if (format.hasProperty(side.QtWidth))
        return RtfUnits::PointsFromQtUnits(format.doubleProperty(side.QtWidth));
    return RtfUnits::PointsFromQtUnits(table.format().border());
}

void SetSide(QTextTableCellFormat &format, const TSide &side, double points)
{
    // Both widths are written together so our value and what Qt draws agree.
    format.setProperty(side.Width, points);
    format.setProperty(side.QtWidth, RtfUnits::QtUnitsFromPoints(points));
    // Width 0 switches the side off by its style as well.
    format.setProperty(side.QtStyle, points > 0 ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None);
    // A brush already there keeps its colour; a newly visible side is black.
    if (points > 0 && !format.hasProperty(side.QtBrush))
        format.setProperty(side.QtBrush, QBrush(Qt::black));
}

// The cells that end in a row (or column); each merged cell once.
QList<QTextTableCell> CellsEndingIn(const QTextTable &table, int index, bool row)
{
    QList<QTextTableCell> cells;
    // For a row, each column of it is looked at; for a column, each row.
    const int count = row ? table.columns() : table.rows();
    for (int i = 0; i < count; ++i) {
        const QTextTableCell cell = row ? table.cellAt(index, i) : table.cellAt(i, index);
        // Last row or column the cell covers: a cell at row 1 spanning 2 rows ends in row 2.
        const int end = row ? cell.row() + cell.rowSpan() - 1 : cell.column() + cell.columnSpan() - 1;
        if (cell.isValid() && end == index && !cells.contains(cell))
            cells.append(cell);
    }
    return cells;
}

// Rows below the last row of the cell; what ends in that row reaches over them.
void AddRowsBelow(QTextTable &table, const QTextTableCell &cell, int count)
{
    const int last = cell.row() + cell.rowSpan() - 1;
    // Read before inserting, while spans still describe the old rows.
    const QList<QTextTableCell> ending = CellsEndingIn(table, last, true);
    table.insertRows(last + 1, count);
    // Cells ending in that row, the given cell among them, are merged down so they reach over the
    // new rows.
    for (const QTextTableCell &stretched : ending)
        table.mergeCells(stretched.row(), stretched.column(), stretched.rowSpan() + count, stretched.columnSpan());
}

// Columns after one column that share its width; what ends in that column
// reaches over them.
void CutColumn(QTextTable &table, int column, const QList<double> &shares)
{
    // One new column per share beyond the first: shares 0.5 and 0.5 add one column.
    const int count = int(shares.size()) - 1;
    QTextTableFormat format = table.format();
    QList<QTextLength> widths = format.columnWidthConstraints();
    // Read before inserting; these cells are widened over the new columns.
    const QList<QTextTableCell> ending = CellsEndingIn(table, column, false);
    table.insertColumns(column + 1, count);
    for (const QTextTableCell &stretched : ending)
        table.mergeCells(stretched.row(), stretched.column(), stretched.rowSpan(), stretched.columnSpan() + count);
    if (widths.size() != table.columns() - count)
        return;   // no widths of its own: Qt shares the room out
    // The cut column's width gives way to one width per share: 40% with shares 0.25 and 0.75
    // becomes 10% and 30%; a variable width stays variable in each part.
    const QTextLength old = widths.at(column);
    widths.remove(column);
    for (int i = 0; i <= count; ++i) {
        const QTextLength part = old.type() == QTextLength::VariableLength
                                     ? old
                                     : QTextLength(old.type(), old.rawValue() * shares.at(i));
        widths.insert(column + i, part);
    }
    // Taken afresh after the inserts and merges, so only the widths are replaced on the table's
    // current format.
    format = table.format();
    format.setColumnWidthConstraints(widths);
    table.setFormat(format);
}

// Where `parts` equal parts of the cell begin, as columns of the table once
// its columns are cut at the parts' edges; the last entry is where it ends.
QList<int> CutColumnsForParts(QTextTable &table, const QTextTableCell &cell, int parts)
{
    const int first = cell.column();
    const int span = cell.columnSpan();
    QList<QTextLength> widths = table.format().columnWidthConstraints();
    // Without one width per column, every column counts as variable.
    if (widths.size() != table.columns())
        widths = QList<QTextLength>(table.columns(), QTextLength());
    // The edges of the old columns, measured where their widths are of one kind.
    bool measured = widths.at(first).type() != QTextLength::VariableLength;
    // Measured only when the first width is not variable and each spanned width is of its kind;
    // otherwise each column counts as 1.
    for (int i = first; i < first + span; ++i)
        measured = measured && widths.at(i).type() == widths.at(first).type();
    QList<double> edges{0};
    for (int i = first; i < first + span; ++i)
        edges.append(edges.last() + (measured ? std::max(widths.at(i).rawValue(), 1e-6) : 1.0));
    const double total = edges.last();
    // Edges closer than a millionth of the total count as one, against rounding.
    const double near = total * 1e-6;
    QList<double> cuts;
    // parts + 1 cut positions from 0 to the total, one part's width apart.
    for (int part = 0; part <= parts; ++part)
        cuts.append(total * part / parts);

    // Each old column is cut where a part's edge falls inside it; right to
    // left, so the columns still to cut keep their index.
    for (int i = span - 1; i >= 0; --i) {
        // Points of column i: its left edge, the cuts strictly inside it, its right edge; just two
        // means no cut falls inside.
        QList<double> points{edges.at(i)};
        for (double cut : cuts) {
            if (cut > edges.at(i) + near && cut < edges.at(i + 1) - near)
                points.append(cut);
        }
        points.append(edges.at(i + 1));
        if (points.size() <= 2)
            continue;
        QList<double> shares;
        for (int k = 1; k < points.size(); ++k)
            shares.append((points.at(k) - points.at(k - 1)) / (edges.at(i + 1) - edges.at(i)));
        CutColumn(table, first + i, shares);
    }
    // The cut columns lie between the old edges and the parts' edges together.
    QList<double> all = edges + cuts;
    // E.g. a cell over columns of 30% and 10% in two parts: edges 0, 30, 40 and cuts 0, 20, 40
    // become 0, 20, 30, 40, the first column having been cut at 20.
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end(), [&](double a, double b) { return b - a <= near; }), all.end());
    QList<int> starts;
    // A cut's index among those edges is its column offset from the first: cuts 0, 20, 40 give
    // first, first + 1 and first + 3.
    for (double cut : cuts) {
        const auto at = std::find_if(all.cbegin(), all.cend(), [&](double edge) { return std::abs(edge - cut) <= near; });
        starts.append(first + int(at - all.cbegin()));
    }
    return starts;
}

// The first row of each of `parts` parts of so many rows, and the row after.
QList<int> RowStarts(int first, int span, int parts)
{
    // E.g. first 2, span 5, parts 2: each 2 and extra 1 give 2, 5, 7, the earlier parts taking the
    // remainder; SplitCells adds rows first so span is not below parts.
    QList<int> starts{first};
    const int each = span / parts;
    const int extra = span % parts;
    for (int part = 0; part < parts; ++part)
        starts.append(starts.last() + each + (part < extra ? 1 : 0));
    return starts;
}

// Splits the cell that starts at a position into parts of rows and columns,
// once the table has the rows and columns for them.
void SplitCell(QTextTable &table, int position, int rows, int columns)
{
    QTextTableCell cell = table.cellAt(position);
    const QList<int> columnStarts = CutColumnsForParts(table, cell, columns);
    // Fetched again by position, since cutting columns widened the cell and changed its span.
    cell = table.cellAt(position);
    const int row = cell.row();
    const QList<int> rowStarts = RowStarts(row, cell.rowSpan(), rows);
    // Qt puts the first row's new cells in the wrong place when one split
    // takes both rows and columns apart: columns first, then the rows.
    table.splitCell(row, cell.column(), cell.rowSpan(), 1);
    table.splitCell(row, cell.column(), 1, 1);
    // Parts larger than one row or column are merged back from the single cells; a part of one row
    // by one column stays as split.
    for (int part = 0; part < rows; ++part) {
        for (int column = 0; column < columns; ++column) {
            const int height = rowStarts.at(part + 1) - rowStarts.at(part);
            const int width = columnStarts.at(column + 1) - columnStarts.at(column);
            if (height * width > 1)
                table.mergeCells(rowStarts.at(part), columnStarts.at(column), height, width);
        }
    }
}

} // namespace

QTextTableFormat NewTableFormat(int columns)
{
    QTextTableFormat format;
    // Full width, collapsed solid borders of BorderPoints and no cell spacing.
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setBorder(RtfUnits::QtUnitsFromPoints(BorderPoints));
    format.setBorderBrush(QColor(Qt::black));
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(RtfUnits::QtUnitsFromPoints(PaddingPoints));
    // Equal shares, e.g. 4 columns get 25% each; no widths are set for 0 or fewer columns.
    if (columns > 0) {
        format.setColumnWidthConstraints(
            QList<QTextLength>(columns, QTextLength(QTextLength::PercentageLength, 100.0 / columns)));
    }
    return format;
}

QTextTable *InsertTable(QTextCursor &cursor, int rows, int columns)
{
    return InsertTable(cursor, rows, columns, NewTableFormat(columns));
}

QTextTable *InsertTable(QTextCursor &cursor, int rows, int columns, const QTextTableFormat &format)
{
    // A non-positive size inserts nothing and opens no step.
    if (rows <= 0 || columns <= 0)
        return nullptr;
    // Opened before the selection goes, so replacing it comes after the step is made.
    TRichEditStep step(cursor);
    cursor.removeSelectedText();
    return cursor.insertTable(rows, columns, format);
}

bool InsertColumn(QTextCursor &cursor, bool right)
{
    QTextTable *table = cursor.currentTable();
    if (!table)
        return false;
    const TCellBlock block = SelectedBlock(cursor, *table);
    // Left of the block's first column or right of its last; block columns 1 and 2 put a right
    // column at 3.
    const int column = right ? block.FirstColumn + block.Columns : block.FirstColumn;
    TRichEditStep step(cursor);
    table->insertColumns(column, 1);
    // The new cells copy the neighbour on the block's side: column 2 for a new column 3; a new
    // column 1 on the left takes from the old column 1, now at 2.
    const int from = right ? column - 1 : column + 1;
    for (int row = 0; row < table->rows(); ++row)
        CopyCellFormat(*table, row, from, row, column);
    // Percentage widths are scaled back to a total of 100 after the insert.
    NormaliseWidths(*table);
    return true;
}

bool InsertRow(QTextCursor &cursor, bool below)
{
    QTextTable *table = cursor.currentTable();
    if (!table)
        return false;
    const TCellBlock block = SelectedBlock(cursor, *table);
    // Above the block's first row or below its last.
    const int row = below ? block.FirstRow + block.Rows : block.FirstRow;
    TRichEditStep step(cursor);
    table->insertRows(row, 1);
    // As for columns: the neighbour on the block's side, the old row having moved down by one when
    // inserting above.
    const int from = below ? row - 1 : row + 1;
    for (int column = 0; column < table->columns(); ++column)
        CopyCellFormat(*table, from, column, row, column);
    return true;
}

bool DeleteRows(QTextCursor &cursor)
{
    QTextTable *table = cursor.currentTable();
    if (!table)
        return false;
    const TCellBlock block = SelectedBlock(cursor, *table);
    // Deleting every row is deleting the table, which also moves the caret out of it.
    if (block.Rows >= table->rows())
        return DeleteTable(cursor);
    TRichEditStep step(cursor);
    table->removeRows(block.FirstRow, block.Rows);
    // The caret goes to the row that moved up into the removed place, or the new last row.
    PlaceIn(cursor, *table, block.FirstRow, block.FirstColumn);
    return true;
}

bool DeleteColumns(QTextCursor &cursor)
{
    QTextTable *table = cursor.currentTable();
    if (!table)
        return false;
    const TCellBlock block = SelectedBlock(cursor, *table);
    // Deleting every column is deleting the table.
    if (block.Columns >= table->columns())
        return DeleteTable(cursor);
    TRichEditStep step(cursor);
    table->removeColumns(block.FirstColumn, block.Columns);
    // The remaining shares are scaled to fill the table again.
    NormaliseWidths(*table);
    PlaceIn(cursor, *table, block.FirstRow, block.FirstColumn);
    return true;
}

bool DeleteTable(QTextCursor &cursor)
{
    QTextTable *table = cursor.currentTable();
    if (!table)
        return false;
    // The position just before the table's first cell, where the caret goes afterwards.
    const int before = table->firstPosition() - 1;
    TRichEditStep step(cursor);
    // Removing every row removes the table itself; the paragraph after it stays.
    table->removeRows(0, table->rows());
    cursor.setPosition(before);
    return true;
}

bool SelectInTable(QTextCursor &cursor, TTableSelection what)
{
    const QTextTable *table = cursor.currentTable();
    if (!table)
        return false;
    // The caret's cell or the selected block, stretched below to whole rows or columns.
    const TCellBlock block = SelectedBlock(cursor, *table);
    const int lastRow = block.FirstRow + block.Rows - 1;
    const int lastColumn = block.FirstColumn + block.Columns - 1;
    switch (what) {
    case TTableSelection::Table:
        SelectCells(cursor, *table, 0, table->rows() - 1, 0, table->columns() - 1);
        break;
    case TTableSelection::Columns:
        SelectCells(cursor, *table, 0, table->rows() - 1, block.FirstColumn, lastColumn);
        break;
    case TTableSelection::Rows:
        SelectCells(cursor, *table, block.FirstRow, lastRow, 0, table->columns() - 1);
        break;
    case TTableSelection::Cell: {
        // The caret's own cell, by its position, not the selected block.
        const QTextTableCell cell = table->cellAt(cursor.position());
        SelectCells(cursor, *table, cell.row(), cell.row(), cell.column(), cell.column());
        break;
    }
    }
    return true;
}

bool AlignCellContents(QTextCursor &cursor, TCellAlignment alignment)
{
    const QTextTable *table = cursor.currentTable();
    if (!table)
        return false;
    TRichEditStep step(cursor);
    // Each cell of the block once, merged cells included.
    for (QTextTableCell cell : CellsOf(*table, SelectedBlock(cursor, *table))) {
        QTextTableCellFormat format = cell.format().toTableCellFormat();
        switch (alignment) {
        case TCellAlignment::Top: format.setVerticalAlignment(QTextCharFormat::AlignTop); break;
        case TCellAlignment::Middle: format.setVerticalAlignment(QTextCharFormat::AlignMiddle); break;
        case TCellAlignment::Bottom: format.setVerticalAlignment(QTextCharFormat::AlignBottom); break;
        // Default removes the property instead of setting a value.
        case TCellAlignment::Default: format.clearProperty(QTextFormat::TextVerticalAlignment); break;
        }
        cell.setFormat(format);
    }
    return true;
}

bool SetCellBorders(QTextCursor &cursor, TCellBorder border)
{
    const QTextTable *table = cursor.currentTable();
    if (!table)
        return false;
    const QList<QTextTableCell> cells = CellsOf(*table, SelectedBlock(cursor, *table));
    // No cells: no step, and false.
    if (cells.isEmpty())
        return false;
    TRichEditStep step(cursor);
    // Gives all four sides of each selected cell the same width.
    const auto setAll = [&](double points) {
        for (QTextTableCell cell : cells) {
            QTextTableCellFormat format = cell.format().toTableCellFormat();
            for (const TSide &side : Sides)
                SetSide(format, side, points);
            cell.setFormat(format);
        }
    };
    switch (border) {
    case TCellBorder::All: setAll(BorderPoints); return true;
    case TCellBorder::None: setAll(0); return true;
    default: break;
    }
    // The remaining values each name one side and index Sides directly.
    const TSide &side = Sides[int(border)];
    // The first cell decides, so that every selected cell ends up alike.
    const bool shown = SideWidth(cells.first().format().toTableCellFormat(), side, *table) > 0;
    for (QTextTableCell cell : cells) {
        QTextTableCellFormat format = cell.format().toTableCellFormat();
        // A toggle: if the first cell's left side is 1 point wide every selected cell's left side
        // goes to 0; if it is 0 they all get BorderPoints.
        SetSide(format, side, shown ? 0 : BorderPoints);
        cell.setFormat(format);
    }
    return true;
}

QList<QTextTableCell> SelectedCells(const QTextCursor &cursor)
{
    const QTextTable *table = cursor.currentTable();
    if (!table)
        return {};
    return CellsOf(*table, SelectedBlock(cursor, *table));
}

double CellBorderWidth(const QTextTableCellFormat &format, TCellBorder side, const QTextTable &table)
{
    return SideWidth(format, Sides[int(side)], table);
}

QColor CellBorderColor(const QTextTableCellFormat &format, TCellBorder side, const QTextTable &table)
{
    const int brush = Sides[int(side)].QtBrush;
    // A cell brush counts only if it draws; otherwise the table's border brush, and black if that
    // draws nothing either.
    if (format.hasProperty(brush) && format.brushProperty(brush).style() != Qt::NoBrush)
        return format.brushProperty(brush).color();
    const QBrush border = table.format().borderBrush();
    return border.style() != Qt::NoBrush ? border.color() : QColor(Qt::black);
}

void SetCellBorder(QTextTableCellFormat &format, TCellBorder side, double points, const QColor &color)
{
    SetSide(format, Sides[int(side)], points);
    // An invalid colour keeps the side's brush, or the black SetSide gives a newly visible side.
    if (color.isValid())
        format.setProperty(Sides[int(side)].QtBrush, QBrush(color));
}

bool CanMergeCells(const QTextCursor &cursor)
{
    const QTextTable *table = cursor.currentTable();
    // Only a selection of whole cells can be merged.
    if (!table || !cursor.hasComplexSelection())
        return false;
    // Both ends in this very table, not one of them in a table nested in a cell.
    QTextCursor anchor(cursor);
    anchor.setPosition(cursor.anchor());
    if (anchor.currentTable() != table)
        return false;
    const TCellBlock block = SelectedBlock(cursor, *table);
    const QList<QTextTableCell> cells = CellsOf(*table, block);
    // At least two distinct cells, so one merged cell selected alone does not count.
    if (cells.size() < 2)
        return false;
    // A merged cell reaching outside the block rules the merge out.
    for (const QTextTableCell &cell : cells) {
        if (cell.row() < block.FirstRow || cell.column() < block.FirstColumn
            || cell.row() + cell.rowSpan() > block.FirstRow + block.Rows
            || cell.column() + cell.columnSpan() > block.FirstColumn + block.Columns)
            return false;
    }
    return true;
}

bool MergeCells(QTextCursor &cursor)
{
    if (!CanMergeCells(cursor))
        return false;
    QTextTable *table = cursor.currentTable();
    const TCellBlock block = SelectedBlock(cursor, *table);
    TRichEditStep step(cursor);
    table->mergeCells(block.FirstRow, block.FirstColumn, block.Rows, block.Columns);
    // The block is now one cell; the caret goes to its start.
    PlaceIn(cursor, *table, block.FirstRow, block.FirstColumn);
    return true;
}

bool SplitCells(QTextCursor &cursor, int rows, int columns)
{
    QTextTable *table = cursor.currentTable();
    // Fewer than 1 or more than MaxSplit parts either way are refused before anything changes.
    if (!table || rows < 1 || columns < 1 || rows > MaxSplit || columns > MaxSplit)
        return false;
    // Cursors at the cells' starts follow them while rows and columns come in.
    QList<QTextCursor> starts;
    // One cursor per selected cell, a merged cell once.
    for (const QTextTableCell &cell : SelectedCells(cursor))
        starts.append(cell.firstCursorPosition());
    if (starts.isEmpty())
        return false;
    TRichEditStep step(cursor);
    // Every cell's columns are cut before any rows come in: Qt appends a
    // column at the wrong place in a row whose cells all reach down into
    // the next one, as they do over added rows.
    for (const QTextCursor &start : starts)
        CutColumnsForParts(*table, table->cellAt(start.position()), columns);
    // A cell lower than the rows asked for gets rows below: one row high split into 3 rows gets 2
    // more, with its neighbours in that row reaching over them.
    for (const QTextCursor &start : starts) {
        const QTextTableCell cell = table->cellAt(start.position());
        if (cell.rowSpan() < rows)
            AddRowsBelow(*table, cell, rows - cell.rowSpan());
    }
    // Each cell, now wide and tall enough, is split into its parts.
    for (const QTextCursor &start : starts)
        SplitCell(*table, start.position(), rows, columns);
    // The caret ends at the start of the first selected cell, with no selection.
    cursor = starts.first();
    cursor.clearSelection();
    return true;
}

bool InTable(const QTextCursor &cursor)
{
    return cursor.currentTable() != nullptr;
}

} // namespace RichTableEditing
