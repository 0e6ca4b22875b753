/*
 * Collects a table as it is read and later lays it out on a grid. Paragraphs fill the current
 * cell, endCell moves that cell into the row, and endRow stores the row with its definition,
 * counting cells against the column and cell limits. layout() gathers every row's cell edges,
 * snaps them into one sorted set of grid lines, and places each cell between its edges. \clmrg and
 * \clvmrg continuations widen or lengthen the placement they continue.
 */
#include "rtftable.h"

#include "rtfunits.h"

#include <QHash>

#include <algorithm>

namespace {

// Cell edges closer than this (twips) are taken as the same grid line.
constexpr int Snap = 10;
// Width given to cells that have content but no \cellx.
constexpr int DefaultCellWidth = 1440;

// Continuation cells pass on their paragraphs only if one of them has text or holds a nested
// table, so empty continuations add nothing.
bool HasText(const TRtfTableCell &cell)
{
    return std::any_of(cell.paragraphs.cbegin(), cell.paragraphs.cend(),
                       [](const TRtfParagraph &p) { return !p.isEmpty() || p.table; });
}

// The left and right edges of a row's cells, made strictly increasing.
QList<QPair<int, int>> Edges(const TRtfTableRow &row)
{
    // Cells read past the last \cellx still get an edge, DefaultCellWidth wide.
    const qsizetype count = std::max(row.def.cells.size(), row.cells.size());
    QList<QPair<int, int>> edges;
    edges.reserve(count);
    qint64 x = row.def.left;
    for (qsizetype i = 0; i < count; ++i) {
        qint64 right = i < row.def.cells.size() ? row.def.cells.at(i).right : x + DefaultCellWidth;
        // Each edge ends at least Snap + 1 twips past the one before, so two cells never snap onto
        // one grid line, and at most 1000000 twips past it. Example: left 0, \cellx5 gives 11;
        // \cellx2000 after \cellx3000 gives 3011.
        right = std::clamp<qint64>(right, x + Snap + 1, x + 1000000);
        edges.append({int(x), int(right)});
        x = right;
    }
    return edges;
}

} // namespace

TRtfTable::TRtfTable(int maxColumns, int maxCells)
    : m_maxColumns(maxColumns), m_maxCells(maxCells)
{
}

void TRtfTable::addParagraph(TRtfParagraph paragraph)
{
    m_current.paragraphs.append(std::move(paragraph));
}

bool TRtfTable::endCell()
{
    m_cells.append(std::move(m_current));
    m_current = {};
    // The cell is appended even when this returns false. False means the table's total cells
    // passed m_maxCells or this row passed m_maxColumns.
    return ++m_cellCount <= m_maxCells && m_cells.size() <= m_maxColumns;
}

bool TRtfTable::endRow(const TRtfRowDef &def)
{
    // Paragraphs after the last \cell but before \row become one more cell.
    if (!m_current.paragraphs.isEmpty() && !endCell())
        return false;
    if (def.cells.size() > m_maxColumns)
        return false;
    // A row with neither read cells nor definitions leaves no row.
    if (m_cells.isEmpty() && def.cells.isEmpty())
        return true;
    // Defined cells without content are cells of the table too.
    m_cellCount += std::max<qsizetype>(0, def.cells.size() - m_cells.size());
    if (m_cellCount > m_maxCells)
        return false;
    m_rows.append({def, std::move(m_cells)});
    m_cells = {};
    return true;
}

void TRtfTable::finish(const TRtfRowDef &def)
{
    // Unlike endRow, no limits are checked here. Only the definition is cut to m_maxColumns; the
    // cells are kept as read.
    if (!m_cells.isEmpty() || !m_current.paragraphs.isEmpty()) {
        if (!m_current.paragraphs.isEmpty()) {
            m_cells.append(std::move(m_current));
            m_current = {};
        }
        TRtfRowDef clipped = def;
        if (clipped.cells.size() > m_maxColumns)
            clipped.cells.resize(m_maxColumns);
        m_rows.append({clipped, std::move(m_cells)});
        m_cells = {};
    }
}

TRtfTableLayout TRtfTable::layout() const
{
    TRtfTableLayout layout;
    QList<QList<QPair<int, int>>> edges;
    QList<int> xs;
    for (const TRtfTableRow &row : m_rows) {
        edges.append(Edges(row));
        for (const auto &edge : edges.last())
            xs << edge.first << edge.second;
    }
    // Sorted edges within Snap of the last kept grid line join it. Example: 0, 1440, 1445, 2880
    // gives the grid 0, 1440, 2880.
    std::sort(xs.begin(), xs.end());
    QList<int> grid;
    for (int x : xs) {
        if (grid.isEmpty() || x - grid.last() > Snap)
            grid.append(x);
    }
    // Too many distinct edges: one grid column per cell instead.
    const bool byIndex = grid.size() - 1 > m_maxColumns;
    // The index of the last grid line at or left of x. With the grid above, 1445 maps to column 1.
    auto column = [&grid](int x) {
        return int(std::upper_bound(grid.cbegin(), grid.cend(), x) - grid.cbegin()) - 1;
    };

    QHash<int, int> startingAt; // grid column -> index of the last placement starting there
    static const TRtfCellDef emptyDef;
    for (int r = 0; r < m_rows.size(); ++r) {
        const TRtfTableRow &row = m_rows.at(r);
        const QList<QPair<int, int>> &rowEdges = edges.at(r);
        int previous = -1; // placement of the previous cell in this row
        int end = 0;
        for (int i = 0; i < rowEdges.size(); ++i) {
            const TRtfCellDef *def = i < row.def.cells.size() ? &row.def.cells.at(i) : &emptyDef;
            const TRtfTableCell *content = i < row.cells.size() ? &row.cells.at(i) : nullptr;
            // A cell never starts before the previous cell of its row ends and always spans at
            // least one column, even when its edges snapped together.
            int c0 = byIndex ? i : std::max(column(rowEdges.at(i).first), end);
            int c1 = byIndex ? i + 1 : std::max(column(rowEdges.at(i).second), c0 + 1);
            end = c1;
            layout.columns = std::max(layout.columns, c1);

            // A horizontal continuation widens the previous placement up to this cell's right edge
            // instead of taking a placement of its own.
            if (def->mergeNext && previous >= 0) {
                TRtfCellPlacement &joined = layout.cells[previous];
                joined.columnSpan = c1 - joined.column;
                if (content && HasText(*content))
                    joined.contents.append(content);
                continue;
            }
            // A vertical continuation joins the placement that starts in the same column only if
            // that placement ends just above this row and has the same width. Otherwise it becomes
            // a cell of its own.
            if (def->verticalNext) {
                const int above = startingAt.value(c0, -1);
                if (above >= 0) {
                    TRtfCellPlacement &joined = layout.cells[above];
                    if (joined.row + joined.rowSpan == r && joined.columnSpan == c1 - c0) {
                        ++joined.rowSpan;
                        if (content && HasText(*content))
                            joined.contents.append(content);
                        previous = -1; // a joined tall cell is not widened further
                        continue;
                    }
                }
            }
            TRtfCellPlacement placement;
            placement.row = r;
            placement.column = c0;
            placement.columnSpan = c1 - c0;
            placement.def = def;
            if (content)
                placement.contents.append(content);
            previous = int(layout.cells.size());
            // Only the newest placement starting at a column is remembered, which is the one a
            // continuation in the next row can join.
            startingAt.insert(c0, previous);
            layout.cells.append(placement);
        }
    }
    layout.rows = int(m_rows.size());
    for (int c = 0; c < layout.columns; ++c) {
        // A column's width is the distance between its grid lines. In by-index layout, or past the
        // grid, it is DefaultCellWidth.
        const bool known = !byIndex && c + 1 < grid.size();
        layout.columnWidths.append(known ? RtfUnits::QtUnitsFromTwips(grid.at(c + 1) - grid.at(c))
                                         : RtfUnits::QtUnitsFromTwips(DefaultCellWidth));
    }
    return layout;
}
