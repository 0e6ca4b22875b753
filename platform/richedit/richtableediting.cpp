#include "richtableediting.h"

#include "richeditstep.h"
#include "richtextproperties.h"
#include "rtfunits.h"

#include <QColor>
#include <QTextCursor>
#include <QTextTable>

#include <algorithm>

namespace RichTableEditing {

namespace {

constexpr double BorderPoints = 1;
constexpr double PaddingPoints = 2;

// The rows and columns a command works on.
struct TCellBlock
{
    int FirstRow = 0;
    int Rows = 0;
    int FirstColumn = 0;
    int Columns = 0;
};

TCellBlock SelectedBlock(const QTextCursor &cursor, const QTextTable &table)
{
    TCellBlock block;
    if (cursor.hasComplexSelection()) {
        cursor.selectedTableCells(&block.FirstRow, &block.Rows, &block.FirstColumn, &block.Columns);
        return block;
    }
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
            if (cell.isValid() && !cells.contains(cell))
                cells.append(cell);
        }
    }
    return cells;
}

// Column widths given as shares of the table keep adding up to the whole.
void NormaliseWidths(QTextTable &table)
{
    QTextTableFormat format = table.format();
    QList<QTextLength> widths = format.columnWidthConstraints();
    double total = 0;
    for (const QTextLength &width : widths) {
        if (width.type() != QTextLength::PercentageLength)
            return;
        total += width.rawValue();
    }
    if (widths.isEmpty() || total <= 0)
        return;
    for (QTextLength &width : widths)
        width = QTextLength(QTextLength::PercentageLength, width.rawValue() * 100 / total);
    format.setColumnWidthConstraints(widths);
    table.setFormat(format);
}

void CopyCellFormat(QTextTable &table, int fromRow, int fromColumn, int row, int column)
{
    QTextTableCell cell = table.cellAt(row, column);
    // A cell that a merged one covers keeps that cell's format.
    if (cell.row() != row || cell.column() != column)
        return;
    cell.setFormat(table.cellAt(fromRow, fromColumn).format());
}

void PlaceIn(QTextCursor &cursor, const QTextTable &table, int row, int column)
{
    row = std::clamp(row, 0, table.rows() - 1);
    column = std::clamp(column, 0, table.columns() - 1);
    cursor = table.cellAt(row, column).firstCursorPosition();
}

void SelectCells(QTextCursor &cursor, const QTextTable &table, int firstRow, int lastRow, int firstColumn,
                 int lastColumn)
{
    cursor.setPosition(table.cellAt(firstRow, firstColumn).firstPosition());
    cursor.setPosition(table.cellAt(lastRow, lastColumn).lastPosition(), QTextCursor::KeepAnchor);
}

// One side of a cell: our width in points, and Qt's properties that draw it.
struct TSide
{
    int Width;   // RichText::CellBorder*Width
    int QtWidth;
    int QtStyle;
    int QtBrush;
};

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
    if (format.hasProperty(side.Width))
        return format.doubleProperty(side.Width);
    if (format.hasProperty(side.QtWidth))
        return RtfUnits::PointsFromQtUnits(format.doubleProperty(side.QtWidth));
    return RtfUnits::PointsFromQtUnits(table.format().border());
}

void SetSide(QTextTableCellFormat &format, const TSide &side, double points)
{
    format.setProperty(side.Width, points);
    format.setProperty(side.QtWidth, RtfUnits::QtUnitsFromPoints(points));
    format.setProperty(side.QtStyle, points > 0 ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None);
    if (points > 0 && !format.hasProperty(side.QtBrush))
        format.setProperty(side.QtBrush, QBrush(Qt::black));
}

} // namespace

QTextTable *InsertTable(QTextCursor &cursor, int rows, int columns)
{
    if (rows <= 0 || columns <= 0)
        return nullptr;
    QTextTableFormat format;
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setBorder(RtfUnits::QtUnitsFromPoints(BorderPoints));
    format.setBorderBrush(QColor(Qt::black));
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(RtfUnits::QtUnitsFromPoints(PaddingPoints));
    format.setColumnWidthConstraints(
        QList<QTextLength>(columns, QTextLength(QTextLength::PercentageLength, 100.0 / columns)));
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
    const int column = right ? block.FirstColumn + block.Columns : block.FirstColumn;
    TRichEditStep step(cursor);
    table->insertColumns(column, 1);
    const int from = right ? column - 1 : column + 1;
    for (int row = 0; row < table->rows(); ++row)
        CopyCellFormat(*table, row, from, row, column);
    NormaliseWidths(*table);
    return true;
}

bool InsertRow(QTextCursor &cursor, bool below)
{
    QTextTable *table = cursor.currentTable();
    if (!table)
        return false;
    const TCellBlock block = SelectedBlock(cursor, *table);
    const int row = below ? block.FirstRow + block.Rows : block.FirstRow;
    TRichEditStep step(cursor);
    table->insertRows(row, 1);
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
    if (block.Rows >= table->rows())
        return DeleteTable(cursor);
    TRichEditStep step(cursor);
    table->removeRows(block.FirstRow, block.Rows);
    PlaceIn(cursor, *table, block.FirstRow, block.FirstColumn);
    return true;
}

bool DeleteColumns(QTextCursor &cursor)
{
    QTextTable *table = cursor.currentTable();
    if (!table)
        return false;
    const TCellBlock block = SelectedBlock(cursor, *table);
    if (block.Columns >= table->columns())
        return DeleteTable(cursor);
    TRichEditStep step(cursor);
    table->removeColumns(block.FirstColumn, block.Columns);
    NormaliseWidths(*table);
    PlaceIn(cursor, *table, block.FirstRow, block.FirstColumn);
    return true;
}

bool DeleteTable(QTextCursor &cursor)
{
    QTextTable *table = cursor.currentTable();
    if (!table)
        return false;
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
    for (QTextTableCell cell : CellsOf(*table, SelectedBlock(cursor, *table))) {
        QTextTableCellFormat format = cell.format().toTableCellFormat();
        switch (alignment) {
        case TCellAlignment::Top: format.setVerticalAlignment(QTextCharFormat::AlignTop); break;
        case TCellAlignment::Middle: format.setVerticalAlignment(QTextCharFormat::AlignMiddle); break;
        case TCellAlignment::Bottom: format.setVerticalAlignment(QTextCharFormat::AlignBottom); break;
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
    if (cells.isEmpty())
        return false;
    TRichEditStep step(cursor);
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
    const TSide &side = Sides[int(border)];
    // The first cell decides, so that every selected cell ends up alike.
    const bool shown = SideWidth(cells.first().format().toTableCellFormat(), side, *table) > 0;
    for (QTextTableCell cell : cells) {
        QTextTableCellFormat format = cell.format().toTableCellFormat();
        SetSide(format, side, shown ? 0 : BorderPoints);
        cell.setFormat(format);
    }
    return true;
}

bool MergeCells(QTextCursor &cursor)
{
    QTextTable *table = cursor.currentTable();
    if (!table || !cursor.hasComplexSelection())
        return false;
    const TCellBlock block = SelectedBlock(cursor, *table);
    if (block.Rows * block.Columns < 2)
        return false;
    TRichEditStep step(cursor);
    table->mergeCells(block.FirstRow, block.FirstColumn, block.Rows, block.Columns);
    PlaceIn(cursor, *table, block.FirstRow, block.FirstColumn);
    return true;
}

bool InTable(const QTextCursor &cursor)
{
    return cursor.currentTable() != nullptr;
}

} // namespace RichTableEditing
