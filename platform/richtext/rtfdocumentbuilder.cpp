/*
 * Writes parsed RTF paragraphs and tables into a QTextDocument through a QTextCursor. addParagraph
 * and addTable keep m_cursor, m_fresh and m_first in step: the first paragraph may join the text
 * already at the cursor, later ones each open a block, and after a table the cursor sits in the
 * empty block Qt leaves after it, marked fresh so the next paragraph fills it. placeTable builds a
 * QTextTable from the table's layout, formats each cell from its definition and the row's borders,
 * and fills cells through insert, recursing for nested tables. insert also gathers list items into
 * QTextLists kept in m_lists by context, list key and level, so a list continues only within one
 * body or one cell.
 */
#include "rtfdocumentbuilder.h"

#include "richlistbullet.h"
#include "richtextproperties.h"
#include "rtfunits.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

namespace {

// Indexed by the same side value that CellFormat's loop runs over.
const int CellBorderWidthIds[4] = {RichText::CellBorderLeftWidth, RichText::CellBorderTopWidth,
                                   RichText::CellBorderRightWidth, RichText::CellBorderBottomWidth};

// A cell side without a border of its own takes the row's: the outer edge
// on the outside, the inner lines between cells. Not so where the row's
// borders only stand for the table's own border (`rowBorders` false).
TRtfBorder SideBorder(const TRtfCellPlacement &cell, const TRtfTableLayout &layout, const TRtfRowDef &row,
                      int side, bool rowBorders)
{
    const TRtfCellDef &def = *cell.def;
    // If any side of the cell has its own border, the cell's array is used for every side, so a
    // cell with only a top border gets no row borders on its other sides.
    for (const TRtfBorder &own : def.borders) {
        if (own.present)
            return def.borders[side];
    }
    if (!rowBorders)
        return {};
    // In a 3-column row, the cell at column 0 takes the row's left edge, while a cell at column 1
    // spanning 2 reaches 1 + 2 >= 3, so its right side takes the row's outer right edge instead of
    // the inner line.
    switch (side) {
    case RtfLeft: return row.borders[cell.column == 0 ? RtfLeft : RtfInnerVertical];
    case RtfRight:
        return row.borders[cell.column + cell.columnSpan >= layout.columns ? RtfRight : RtfInnerVertical];
    case RtfTop: return row.borders[cell.row == 0 ? RtfTop : RtfInnerHorizontal];
    default: return row.borders[cell.row + cell.rowSpan >= layout.rows ? RtfBottom : RtfInnerHorizontal];
    }
}

QTextTableCellFormat CellFormat(const TRtfCellPlacement &cell, const TRtfTableLayout &layout,
                                const TRtfRowDef &row, bool rowBorders)
{
    // Padding sides below 0 stay unset and so keep the table's cell padding; each present border
    // becomes a solid Qt border converted from points, black when no colour was given.
    QTextTableCellFormat format;
    const TRtfCellDef &def = *cell.def;
    if (def.background.isValid())
        format.setBackground(def.background);
    if (def.verticalAlignment != QTextCharFormat::AlignNormal)
        format.setVerticalAlignment(def.verticalAlignment);
    if (def.padding[RtfLeft] >= 0)
        format.setLeftPadding(RtfUnits::QtUnitsFromTwips(def.padding[RtfLeft]));
    if (def.padding[RtfTop] >= 0)
        format.setTopPadding(RtfUnits::QtUnitsFromTwips(def.padding[RtfTop]));
    if (def.padding[RtfRight] >= 0)
        format.setRightPadding(RtfUnits::QtUnitsFromTwips(def.padding[RtfRight]));
    if (def.padding[RtfBottom] >= 0)
        format.setBottomPadding(RtfUnits::QtUnitsFromTwips(def.padding[RtfBottom]));
    for (int side = RtfLeft; side <= RtfBottom; ++side) {
        const TRtfBorder border = SideBorder(cell, layout, row, side, rowBorders);
        if (!border.present)
            continue;
        const QBrush brush(border.color.isValid() ? border.color : QColor(Qt::black));
        switch (side) {
        case RtfLeft:
            format.setLeftBorder(RtfUnits::QtUnitsFromPoints(border.width));
            format.setLeftBorderBrush(brush);
            format.setLeftBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            break;
        case RtfTop:
            format.setTopBorder(RtfUnits::QtUnitsFromPoints(border.width));
            format.setTopBorderBrush(brush);
            format.setTopBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            break;
        case RtfRight:
            format.setRightBorder(RtfUnits::QtUnitsFromPoints(border.width));
            format.setRightBorderBrush(brush);
            format.setRightBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            break;
        default:
            format.setBottomBorder(RtfUnits::QtUnitsFromPoints(border.width));
            format.setBottomBorderBrush(brush);
            format.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            break;
        }
        // The width in points is stored as well, beside Qt's converted value.
        format.setProperty(CellBorderWidthIds[side], border.width);
    }
    return format;
}

// Our own table format over what the standard words gave.
void ApplyOwnFormat(QTextTableFormat &format, const TRtfOwnTableFormat &own, int columns)
{
    // Replaces the defaults placeTable set (no border, no spacing, collapsed borders) with the
    // stored values; border and spacing are in twips. A stored column list of another length that
    // is not empty leaves the fixed widths from the layout in place.
    format.setBorder(RtfUnits::QtUnitsFromTwips(own.border));
    if (own.borderColor.isValid())
        format.setBorderBrush(own.borderColor);
    if (own.borderStyle >= 0)
        format.setBorderStyle(QTextFrameFormat::BorderStyle(own.borderStyle));
    format.setCellSpacing(RtfUnits::QtUnitsFromTwips(own.spacing));
    format.setBorderCollapse(own.collapse);
    if (own.background.isValid())
        format.setBackground(own.background);
    if (own.width.type() != QTextLength::VariableLength)
        format.setWidth(own.width);
    // Our column widths count only where the file's rows have as many columns.
    if (own.columns.size() == columns)
        format.setColumnWidthConstraints(own.columns);
    else if (own.columns.isEmpty())
        format.clearColumnWidthConstraints();
}

} // namespace

// A block of length 1 holds only its end-of-block character, so the first paragraph can take over
// this block instead of inserting a new one.
TRtfDocumentBuilder::TRtfDocumentBuilder(const QTextCursor &cursor)
    : m_cursor(cursor), m_fresh(cursor.block().length() <= 1)
{
}

void TRtfDocumentBuilder::addParagraph(const TRtfParagraph &paragraph)
{
    // Only the runs are kept here: the paragraph's block format, list and mark are dropped so the
    // inserted text merges into the existing block.
    if (m_first && !m_fresh) {
        // Inserting into text: the first paragraph's text joins the block at the cursor.
        for (const TRtfRun &run : paragraph.runs)
            m_cursor.insertText(run.text, run.format);
        m_first = false;
            return;
    }
    // Body paragraphs share the context "body", so a list key continues across body paragraphs but
    // is never linked to lists inside table cells.
    insert(m_cursor, paragraph, m_fresh, QStringLiteral("body"), false);
    m_first = false;
}

void TRtfDocumentBuilder::insert(QTextCursor &cursor, const TRtfParagraph &paragraph, bool &fresh,
                                 const QString &context, bool inCell)
{
    QTextBlockFormat block = paragraph.block;
    QTextListFormat listFormat = paragraph.list.format;
    // An item counts as a list only when it has a key and either a Qt list style or this program's
    // own bullet.
    const bool inList = !paragraph.list.key.isEmpty()
        && (listFormat.style() != QTextListFormat::ListStyleUndefined || RichListBullet::IsOwnBullet(listFormat));
    if (inList) {
        // Qt indents list items by the list's level; RTF's indent includes it.
        const qreal listIndent = listFormat.indent() * cursor.document()->indentWidth();
        // With list indent 1 and an indentWidth of 40, a left margin of 60 becomes 20; a margin
        // smaller than the list's share becomes 0, never negative.
        block.setLeftMargin(std::max(0.0, block.leftMargin() - listIndent));
        // A hanging first-line indent is dropped to 0.
        if (block.textIndent() < 0)
            block.setTextIndent(0);
    }
    if (fresh) {
        // Reusing the fresh block instead of inserting one avoids leaving an empty paragraph
        // before this one.
        cursor.setBlockFormat(block);
        // The character format of a cell's first block is the cell's own format.
        if (!inCell)
            cursor.setBlockCharFormat(paragraph.mark);
        fresh = false;
    } else {
        // The new block gets both its format and its end-of-paragraph character format.
        cursor.insertBlock(block, paragraph.mark);
    }
    for (const TRtfRun &run : paragraph.runs)
        cursor.insertText(run.text, run.format);

    if (inList) {
        // One list per level; an item of a level restarts the deeper ones.
        QList<QPointer<QTextList>> &levels = m_lists[context + u'/' + paragraph.list.key];
        const int level = std::clamp(paragraph.list.level, 0, 8);
        // Resizing to level + 1 drops every deeper level, so an item restarts them: with levels 0
        // to 2 stored, an item at level 1 leaves 2 entries and the next level-2 item creates a new
        // list. QPointer reads null once Qt has deleted a list, and a new one is made then.
        levels.resize(level + 1);
        if (levels[level])
            levels[level]->add(cursor.block());
        else
            levels[level] = cursor.createList(listFormat);
    }
}

void TRtfDocumentBuilder::addTable(const TRtfTable &table)
{
    // The cursor now stands in the empty block after the table, so the next paragraph fills that
    // block, and m_first is cleared so it is not merged as inserted text.
    placeTable(m_cursor, table);
    m_fresh = true;
    m_first = false;
}

void TRtfDocumentBuilder::placeTable(QTextCursor &at, const TRtfTable &table)
{
    const TRtfTableLayout layout = table.layout();
    // An empty layout inserts nothing and leaves the cursor where it was.
    if (layout.rows <= 0 || layout.columns <= 0)
        return;

    QTextTableFormat format;
    format.setBorderCollapse(true);
    format.setBorder(0);
    format.setCellSpacing(0);
    // Table-wide settings come from the first row's definition; the row's padding wins over its
    // gap when both are set.
    const TRtfRowDef &first = table.rows().constFirst().def;
    const int padding = first.padding >= 0 ? first.padding : first.gap;
    if (padding >= 0)
        format.setCellPadding(RtfUnits::QtUnitsFromTwips(padding));
    // Tables stand at the left unless told otherwise.
    if (first.alignment != Qt::AlignLeft)
        format.setAlignment(first.alignment);
    int headers = 0;
    // Only the leading run of header rows counts; a header row that follows a plain row is not
    // repeated.
    while (headers < table.rows().size() && table.rows().at(headers).def.header)
        ++headers;
    if (headers > 0)
        format.setHeaderRowCount(headers);
    // Layout widths become fixed column widths, which ApplyOwnFormat may replace.
    QList<QTextLength> widths;
    for (qreal width : layout.columnWidths)
        widths.append(QTextLength(QTextLength::FixedLength, width));
    format.setColumnWidthConstraints(widths);
    if (table.own.present)
        ApplyOwnFormat(format, table.own, layout.columns);
    if (!table.name.isEmpty())
        format.setProperty(RichText::ItemName, table.name);
    if (!table.tag.isEmpty())
        format.setProperty(RichText::ItemTag, table.tag);

    QTextTable *qtable = at.insertTable(layout.rows, layout.columns, format);
    // Every table, nested ones too, gets its own number, so lists in its cells never continue the
    // lists of another table.
    const QString context = QStringLiteral("table%1").arg(++m_tables);
    for (const TRtfCellPlacement &placement : layout.cells) {
        // Cells are merged from their top-left placement before cellAt fetches them, so the format
        // and text go to the merged cell.
        if (placement.rowSpan > 1 || placement.columnSpan > 1)
            qtable->mergeCells(placement.row, placement.column, placement.rowSpan, placement.columnSpan);
        QTextTableCell cell = qtable->cellAt(placement.row, placement.column);
        // With an own table format present, cell sides without their own borders get none from the
        // row.
        cell.setFormat(CellFormat(placement, layout, table.rows().at(placement.row).def, !table.own.present));
        QTextCursor cursor = cell.firstCursorPosition();
        // A new cell's first block is empty and is taken by the cell's first paragraph.
        bool fresh = true;
        const QString cellContext = QStringLiteral("%1/%2,%3").arg(context).arg(placement.row).arg(placement.column);
        // Every content listed for one placement is written into the same cell, one after another.
        for (const TRtfTableCell *content : placement.contents) {
            for (const TRtfParagraph &paragraph : content->paragraphs) {
                if (paragraph.table) {
                    placeTable(cursor, *paragraph.table);
                    // placeTable left the cursor in the empty block after the nested table, so the
                    // next paragraph reuses it.
                    fresh = true;
                } else {
                    insert(cursor, paragraph, fresh, cellContext, true);
                }
            }
        }
    }
    // Text after the table goes into the empty block Qt keeps after it.
    at = qtable->lastCursorPosition();
    // lastCursorPosition lies inside the table, and NextBlock moves past its end.
    at.movePosition(QTextCursor::NextBlock);
}
