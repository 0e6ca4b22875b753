/*
 * Draws dotted grid lines along table cell sides that have no border of their own. Draw gathers
 * every table in the document, including nested ones, and skips those whose layout rectangle
 * misses the view. For each remaining table, GridOf works out one x per column edge and one y per
 * row edge from the laid-out cell contents. DrawTable then draws the borderless sides of each cell
 * along those shared edges, so lines of neighbouring cells meet. The painter's pen and render
 * hints are restored afterwards.
 */
#include "richgridlines.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

void CollectTables(QTextFrame *frame, QList<QTextTable *> &tables)
{
    // Recurses into every child frame, tables included, so a table inside a cell is collected
    // after the table that holds it.
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child))
            tables.append(table);
        CollectTables(child, tables);
    }
}

double Padding(const QTextTableCellFormat &cell, int property, const QTextTableFormat &table)
{
    // A padding the cell sets on this side overrides the table's uniform cellPadding.
    return cell.hasProperty(property) ? cell.doubleProperty(property) : table.cellPadding();
}

// The box a cell's paragraphs are laid out in, grown by the cell's padding
// and the paragraphs' margins: the cell's own rectangle.
QRectF CellBox(const QTextDocument &doc, const QTextTable &table, const QTextTableCell &cell)
{
    const QAbstractTextDocumentLayout *layout = doc.documentLayout();
    const QTextBlock first = cell.firstCursorPosition().block();
    const QTextBlock last = cell.lastCursorPosition().block();
    QRectF content;
    // Unites the rectangles of the cell's paragraphs from first to last; isValid stops the walk if
    // the document ends first.
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        content = content.united(layout->blockBoundingRect(block));
        if (block == last)
            break;
    }
    const QTextTableCellFormat format = cell.format().toTableCellFormat();
    const QTextTableFormat tableFormat = table.format();
    // Margins come from the first paragraph for left, top and right, and from the last one for the
    // bottom; for example, content left 100, padding 4 and left margin 2 give a cell left of 94.
    return content.adjusted(
        -Padding(format, QTextFormat::TableCellLeftPadding, tableFormat) - first.blockFormat().leftMargin(),
        -Padding(format, QTextFormat::TableCellTopPadding, tableFormat) - first.blockFormat().topMargin(),
        Padding(format, QTextFormat::TableCellRightPadding, tableFormat) + first.blockFormat().rightMargin(),
        Padding(format, QTextFormat::TableCellBottomPadding, tableFormat) + last.blockFormat().bottomMargin());
}

// Where each column and row starts, and where the last ones end.
struct TGrid
{
    QList<double> X;
    QList<double> Y;
};

// Cells that start on a line give its place; a cell whose content sits
// lower than its top (middle, bottom) only where no other cell does.
TGrid GridOf(const QTextDocument &doc, const QTextTable &table)
{
    // NaN marks an edge that no cell has given yet; the lambdas below take the first value as it
    // is, then keep the minimum or maximum.
    constexpr double Unknown = std::numeric_limits<double>::quiet_NaN();
    TGrid grid {QList<double>(table.columns() + 1, Unknown), QList<double>(table.rows() + 1, Unknown)};
    // Whether this row's top has already come from a top-aligned cell.
    QList<bool> topAligned(table.rows(), false);
    const auto lower = [](double &edge, double value) { edge = std::isnan(edge) ? value : std::min(edge, value); };
    const auto higher = [](double &edge, double value) { edge = std::isnan(edge) ? value : std::max(edge, value); };
    for (int row = 0; row < table.rows(); ++row) {
        for (int column = 0; column < table.columns(); ++column) {
            const QTextTableCell cell = table.cellAt(row, column);
            // Positions covered by a merged cell report that cell's top-left corner; only that
            // corner handles it.
            if (cell.row() != row || cell.column() != column)
                continue;
            const QRectF box = CellBox(doc, table, cell);
            lower(grid.X[column], box.left());
            // Inner right edges come from the next column's left; only cells reaching the last
            // column give the table's right edge, and the same holds for the bottom.
            if (column + cell.columnSpan() == table.columns())
                higher(grid.X[table.columns()], box.right());
            if (row + cell.rowSpan() == table.rows())
                higher(grid.Y[table.rows()], box.bottom());
            const auto alignment = cell.format().verticalAlignment();
            // Middle and bottom content is laid out lower than the cell's top, so its box top is
            // too low. Example: a middle cell gives 120, then a top cell gives 100; the row's y
            // becomes 100 and later middle cells are ignored.
            const bool atTop = alignment != QTextCharFormat::AlignMiddle && alignment != QTextCharFormat::AlignBottom;
            if (atTop && !topAligned[row]) {
                grid.Y[row] = box.top();
                topAligned[row] = true;
            } else if (atTop || !topAligned[row]) {
                lower(grid.Y[row], box.top());
            }
        }
    }
    // A line no cell starts on (all merged over) lies where the one before it does.
    for (QList<double> *edges : {&grid.X, &grid.Y}) {
        // Index 0 always has a cell, the one at row 0, column 0, so filling from the previous edge
        // reaches every NaN after it.
        for (qsizetype i = 1; i < edges->size(); ++i) {
            if (std::isnan((*edges)[i]))
                (*edges)[i] = (*edges)[i - 1];
        }
    }
    return grid;
}

bool DrawsSide(const QTextTableCellFormat &cell, int property, const QTextTableFormat &table)
{
    // A side counts as drawn when its border width, from the cell or else the table's border, is
    // above zero.
    return (cell.hasProperty(property) ? cell.doubleProperty(property) : table.border()) > 0;
}

void DrawTable(QPainter &painter, const QTextDocument &doc, const QTextTable &table)
{
    const TGrid grid = GridOf(doc, table);
    const QTextTableFormat tableFormat = table.format();
    for (int row = 0; row < table.rows(); ++row) {
        for (int column = 0; column < table.columns(); ++column) {
            const QTextTableCell cell = table.cellAt(row, column);
            if (cell.row() != row || cell.column() != column)
                continue;
            const QTextTableCellFormat format = cell.format().toTableCellFormat();
            // Shared grid edges rather than each cell's own box make adjacent cells' lines
            // coincide; a span uses the edge column + span beyond it.
            const double left = grid.X[column];
            const double right = grid.X[column + cell.columnSpan()];
            const double top = grid.Y[row];
            const double bottom = grid.Y[row + cell.rowSpan()];
            if (!DrawsSide(format, QTextFormat::TableCellLeftBorder, tableFormat))
                painter.drawLine(QPointF(left, top), QPointF(left, bottom));
            if (!DrawsSide(format, QTextFormat::TableCellTopBorder, tableFormat))
                painter.drawLine(QPointF(left, top), QPointF(right, top));
            if (!DrawsSide(format, QTextFormat::TableCellRightBorder, tableFormat))
                painter.drawLine(QPointF(right, top), QPointF(right, bottom));
            if (!DrawsSide(format, QTextFormat::TableCellBottomBorder, tableFormat))
                painter.drawLine(QPointF(left, bottom), QPointF(right, bottom));
        }
    }
}

} // namespace

void TRichGridLines::Draw(QPainter &painter, const QTextDocument &doc, const QRectF &view)
{
    QList<QTextTable *> tables;
    CollectTables(doc.rootFrame(), tables);
    if (tables.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Width 0 is a cosmetic pen, one device pixel wide at any scale.
    QPen pen(QColor(160, 160, 160), 0, Qt::DotLine);
    painter.setPen(pen);
    for (QTextTable *table : tables) {
        // Tables outside the visible rectangle are not measured at all.
        if (doc.documentLayout()->frameBoundingRect(table).intersects(view))
            DrawTable(painter, doc, *table);
    }
    painter.restore();
}
