/*
 * Tests the RichTableEditing commands on a fixture with a "before" paragraph, a table whose cells
 * hold their own "row,column", and an "after" paragraph, with the undo history cleared. Run maps
 * each TOperation value to its insert or delete call. Grid turns the cell layout into text lines,
 * which is how merges and splits are compared. RoundedWidths and PercentTotal read the column
 * width constraints, which the commands keep summing to 100 percent. Each command returns whether
 * it acted. The tests cover the new table's format, adding and deleting rows and columns, merging
 * and splitting with their limits, selection, alignment, borders and RTF output, refusal outside a
 * table, and one undo step per command.
 */
#include "../richtext/richsample.h"
#include "richtableediting.h"
#include "richtextproperties.h"
#include "rtfwriter.h"
#include "testmain.h"

#include <QBuffer>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <memory>

using namespace RichTableEditing;

namespace {

// eachCommandIsOneUndoStep casts its indices 0 to 6 straight into this enum, so the order of these
// seven values must match the names listed there.
enum class TOperation { RowAbove, RowBelow, ColumnLeft, ColumnRight, DeleteRows, DeleteColumns, DeleteTable };

// A document with a paragraph, a table whose cells say where they are
// ("r,c"), and a paragraph after it; nothing to undo.
struct TFixture
{
    std::unique_ptr<QTextDocument> Doc = std::make_unique<QTextDocument>();
    // Points into Doc, which owns the table; it stays null only if InsertTable fails.
    QTextTable *Table = nullptr;

    TFixture(int rows, int columns)
    {
        QTextCursor cursor(Doc.get());
        cursor.insertText(QStringLiteral("before"));
        cursor.insertBlock();
        // The labels are written after the table exists, straight into each cell; the outer cursor
        // is not moved by this.
        Table = InsertTable(cursor, rows, columns);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column)
                Table->cellAt(row, column).firstCursorPosition().insertText(QStringLiteral("%1,%2").arg(row).arg(column));
        }
        // End lies after the table frame, so "after" becomes the paragraph that follows the table.
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("after"));
        Doc->setUndoRedoEnabled(false);
        // Turning undo/redo off clears the document's undo stack, so the tests start with nothing
        // to undo.
        Doc->setUndoRedoEnabled(true);
    }

    // A caret with no selection at the start of a cell; the arguments are row first, then column.
    QTextCursor In(int row, int column) const { return Table->cellAt(row, column).firstCursorPosition(); }

    // From one cell to another: a selection of whole cells.
    QTextCursor Cells(int fromRow, int fromColumn, int toRow, int toColumn) const
    {
        QTextCursor cursor = In(fromRow, fromColumn);
        // The anchor sits in one cell and the position at the end of another, so the document
        // treats the selection as a rectangle of whole cells.
        cursor.setPosition(Table->cellAt(toRow, toColumn).lastPosition(), QTextCursor::KeepAnchor);
        return cursor;
    }

    QString Text(int row, int column) const
    {
        const QTextTableCell cell = Table->cellAt(row, column);
        QTextCursor cursor = cell.firstCursorPosition();
        cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
        // Covers everything from the cell's first to last position, so a merged cell returns the
        // text of all its blocks.
        return cursor.selectedText();
    }
};

QTextTable *OnlyTable(const QTextDocument &doc)
{
    const QList<QTextFrame *> frames = doc.rootFrame()->childFrames();
    // Null when the root frame has no child frame, has several, or its only child is not a table.
    return frames.size() == 1 ? qobject_cast<QTextTable *>(frames.first()) : nullptr;
}

bool Run(TOperation operation, QTextCursor &cursor)
{
    switch (operation) {
    case TOperation::RowAbove: return InsertRow(cursor, false);
    case TOperation::RowBelow: return InsertRow(cursor, true);
    case TOperation::ColumnLeft: return InsertColumn(cursor, false);
    case TOperation::ColumnRight: return InsertColumn(cursor, true);
    case TOperation::DeleteRows: return DeleteRows(cursor);
    case TOperation::DeleteColumns: return DeleteColumns(cursor);
    case TOperation::DeleteTable: return DeleteTable(cursor);
    }
    // Reached only for a value outside the seven enumerators.
    return false;
}

// The table's grid, one line a row: each slot shows the first line of its
// cell's text, an empty cell a letter of its own (cells merged in a row
// join their first lines with a blank), so merged cells show as
// the same name in several slots.
QStringList Grid(const QTextTable &table)
{
    QStringList lines;
    QList<QTextTableCell> empty;
    for (int row = 0; row < table.rows(); ++row) {
        QStringList slots;
        for (int column = 0; column < table.columns(); ++column) {
            const QTextTableCell cell = table.cellAt(row, column);
            // cellAt returns the spanning cell for every slot it covers, so a merged cell's first
            // line repeats in each of those slots.
            const QString text = cell.firstCursorPosition().block().text();
            if (!text.isEmpty()) {
                slots << text;
                continue;
            }
            if (!empty.contains(cell))
                empty.append(cell);
            // Empty cells get letters in order of first appearance, row by row. The first is "a",
            // and a merged empty cell keeps the same letter in each slot.
            slots << QString(QChar(char16_t(u'a' + empty.indexOf(cell))));
        }
        lines << slots.join(u'|');
    }
    return lines;
}

QList<int> RoundedWidths(const QTextTable &table)
{
    QList<int> widths;
    for (const QTextLength &length : table.format().columnWidthConstraints())
        widths << qRound(length.rawValue());
    return widths;
}

double PercentTotal(const QTextTable &table)
{
    double total = 0;
    for (const QTextLength &length : table.format().columnWidthConstraints())
        total += length.rawValue();
    return total;
}

} // namespace

// Registering these types with the meta-type system lets them be used as QTest data columns and
// read back with QFETCH.
Q_DECLARE_METATYPE(TOperation)
Q_DECLARE_METATYPE(TTableSelection)

// The Table menu's commands: the table a new one is, rows and columns in and
// out with the cells that result, merging, selecting, cell alignment and
// borders, and nothing at all outside a table.
class TestRichTableEditing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newTableLooksLikeAWordProcessorsOne();
    void rowsAndColumns_data();
    void rowsAndColumns();
    void newRowTakesTheFormatOfItsNeighbour();
    void mergeCells();
    void canMergeOnlyABlockOfWholeCells_data();
    void canMergeOnlyABlockOfWholeCells();
    void splitCells_data();
    void splitCells();
    void splitCellsRefusesCountsOutOfRange();
    void selectInTable_data();
    void selectInTable();
    void cellAlignment();
    void cellBorders();
    void nothingOutsideATable();
    void eachCommandIsOneUndoStep_data();
    void eachCommandIsOneUndoStep();
};

void TestRichTableEditing::newTableLooksLikeAWordProcessorsOne()
{
    TFixture fixture(2, 3);
    const QTextTableFormat format = fixture.Table->format();
    QCOMPARE(fixture.Table->rows(), 2);
    QCOMPARE(fixture.Table->columns(), 3);
    QCOMPARE(format.width(), QTextLength(QTextLength::PercentageLength, 100));
    QCOMPARE(format.border(), 96.0 / 72.0); // 1 pt
    QCOMPARE(format.borderBrush().color(), QColor(Qt::black));
    QVERIFY(format.borderCollapse());
    QCOMPARE(format.cellPadding(), 2 * 96.0 / 72.0);
    QCOMPARE(format.columnWidthConstraints().size(), 3);
    QCOMPARE(PercentTotal(*fixture.Table), 100.0);
    QCOMPARE(fixture.Text(1, 2), QStringLiteral("1,2"));

    QTextCursor cursor(fixture.Doc.get());
    // A table with zero rows or zero columns is refused, and the call returns null.
    QVERIFY(!InsertTable(cursor, 0, 2));
    QVERIFY(!InsertTable(cursor, 2, 0));
}

void TestRichTableEditing::rowsAndColumns_data()
{
    QTest::addColumn<TOperation>("operation");
    QTest::addColumn<QRect>("cells"); // x column, y row; one cell or a block of them
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("at00"); // the text of cell 0,0 afterwards
    QTest::addColumn<QString>("at11");
    const QRect middle(1, 1, 1, 1);
    // A row inserted above row 1 becomes the new row 1, so cell 1,1 is empty. Inserting below
    // leaves "1,1" in place.
    QTest::newRow("row above") << TOperation::RowAbove << middle << 4 << 3 << "0,0" << "";
    QTest::newRow("row below") << TOperation::RowBelow << middle << 4 << 3 << "0,0" << "1,1";
    QTest::newRow("row below a block") << TOperation::RowBelow << QRect(0, 0, 2, 2) << 4 << 3 << "0,0" << "1,1";
    QTest::newRow("column left") << TOperation::ColumnLeft << middle << 3 << 4 << "0,0" << "";
    QTest::newRow("column right") << TOperation::ColumnRight << middle << 3 << 4 << "0,0" << "1,1";
    QTest::newRow("column left of the first") << TOperation::ColumnLeft << QRect(0, 0, 1, 1) << 3 << 4 << ""
                                              << "1,0";
    QTest::newRow("delete a row") << TOperation::DeleteRows << middle << 2 << 3 << "0,0" << "2,1";
    QTest::newRow("delete two rows") << TOperation::DeleteRows << QRect(0, 0, 1, 2) << 1 << 3 << "2,0" << "";
    QTest::newRow("delete a column") << TOperation::DeleteColumns << middle << 3 << 2 << "0,0" << "1,2";
    // Deleting every row or every column removes the whole table, like the command that deletes
    // the table.
    QTest::newRow("delete every row") << TOperation::DeleteRows << QRect(1, 0, 1, 3) << 0 << 0 << "" << "";
    QTest::newRow("delete every column") << TOperation::DeleteColumns << QRect(0, 1, 3, 1) << 0 << 0 << "" << "";
    QTest::newRow("delete the table") << TOperation::DeleteTable << middle << 0 << 0 << "" << "";
}

void TestRichTableEditing::rowsAndColumns()
{
    QFETCH(TOperation, operation);
    QFETCH(QRect, cells);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QString, at00);
    QFETCH(QString, at11);
    TFixture fixture(3, 3);
    QTextCursor cursor = cells.width() * cells.height() == 1
        ? fixture.In(cells.y(), cells.x())
        : fixture.Cells(cells.top(), cells.left(), cells.bottom(), cells.right());
    QVERIFY(Run(operation, cursor));
    QTextTable *table = OnlyTable(*fixture.Doc);
    if (rows == 0) {
        QVERIFY(!table);
        QCOMPARE(fixture.Doc->toPlainText(), QStringLiteral("before\nafter"));
        // When the table is gone, the cursor must still point into the document.
        QVERIFY(!cursor.isNull());
        return;
    }
    QVERIFY(table);
    QCOMPARE(table->rows(), rows);
    QCOMPARE(table->columns(), columns);
    QCOMPARE(fixture.Text(0, 0), at00);
    if (rows > 1 && columns > 1)
        QCOMPARE(fixture.Text(1, 1), at11);
    QCOMPARE(table->format().columnWidthConstraints().size(), columns);
    // Adding or removing a column must rescale the remaining constraints to 100 percent again.
    QCOMPARE(qRound(PercentTotal(*table)), 100);
    // The caret stays in the table, ready for the next command.
    QCOMPARE(cursor.currentTable(), table);
}

void TestRichTableEditing::newRowTakesTheFormatOfItsNeighbour()
{
    TFixture fixture(2, 2);
    QTextTableCell source = fixture.Table->cellAt(1, 1);
    QTextTableCellFormat format = source.format().toTableCellFormat();
    format.setBackground(QColor(255, 240, 200));
    source.setFormat(format);
    QTextCursor cursor = fixture.In(1, 0);
    QVERIFY(InsertRow(cursor, true));
    // The row inserted below row 1 copies each cell's format from the cell above it, so only
    // column 1 gets the shading.
    QCOMPARE(fixture.Table->cellAt(2, 1).format().background().color(), QColor(255, 240, 200));
    QCOMPARE(fixture.Table->cellAt(2, 0).format().background().style(), Qt::NoBrush);
    cursor = fixture.In(1, 1);
    QVERIFY(InsertColumn(cursor, true));
    // The column inserted right of column 1 copies each row's neighbour. Row 0's neighbour had no
    // background, so its new cell has none.
    QCOMPARE(fixture.Table->cellAt(1, 2).format().background().color(), QColor(255, 240, 200));
    QCOMPARE(fixture.Table->cellAt(0, 2).format().background().style(), Qt::NoBrush);
    QCOMPARE(fixture.Text(1, 1), QStringLiteral("1,1"));
}

void TestRichTableEditing::mergeCells()
{
    TFixture fixture(3, 3);
    QTextCursor caret = fixture.In(0, 0);
    // A caret inside a single cell is not a set of cells that can be merged.
    QVERIFY(!MergeCells(caret));

    QTextCursor block = fixture.Cells(0, 0, 1, 1);
    QVERIFY(MergeCells(block));
    // Asking at slot 1,1 returns the merged cell, which starts at 0,0 and spans 2 rows by 2
    // columns.
    const QTextTableCell merged = fixture.Table->cellAt(1, 1);
    QCOMPARE(merged.row(), 0);
    QCOMPARE(merged.column(), 0);
    QCOMPARE(merged.rowSpan(), 2);
    QCOMPARE(merged.columnSpan(), 2);
    int distinct = 0;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QTextTableCell cell = fixture.Table->cellAt(row, column);
            distinct += cell.row() == row && cell.column() == column;
        }
    }
    // 9 slots minus the 3 covered by the merged cell leaves 6 cells that start in their own slot.
    QCOMPARE(distinct, 6);
    // The merged cell holds the text of all four.
    const QString text = fixture.Text(0, 0);
    for (const char *part : {"0,0", "0,1", "1,0", "1,1"})
        QVERIFY2(text.contains(QLatin1String(part)), qPrintable(text));
    QCOMPARE(fixture.Table->cellAt(block), merged);

    // A row below the merged cell stays whole.
    QTextCursor below = fixture.In(2, 0);
    QVERIFY(InsertRow(below, false));
    QCOMPARE(fixture.Table->rows(), 4);
    // The new row goes in below the merged cell, so the merged cell's span must not grow.
    QCOMPARE(fixture.Table->cellAt(0, 0).rowSpan(), 2);
}

void TestRichTableEditing::canMergeOnlyABlockOfWholeCells_data()
{
    QTest::addColumn<QRect>("merged"); // cells merged before, x column, y row; empty for none
    QTest::addColumn<QRect>("cells");  // the selection from its top left to its bottom right cell
    QTest::addColumn<bool>("allowed");
    QTest::newRow("the caret's cell") << QRect() << QRect(1, 1, 1, 1) << false;
    QTest::newRow("two cells of a row") << QRect() << QRect(0, 0, 2, 1) << true;
    QTest::newRow("two cells of a column") << QRect() << QRect(2, 1, 1, 2) << true;
    QTest::newRow("a block") << QRect() << QRect(0, 0, 3, 3) << true;
    // A merged cell selected alone is a single cell, so there is nothing to merge.
    QTest::newRow("a merged cell alone") << QRect(0, 0, 2, 2) << QRect(0, 0, 1, 1) << false;
    QTest::newRow("a merged cell and its neighbour") << QRect(0, 0, 2, 2) << QRect(0, 0, 3, 2) << true;
    // The selection takes only row 0 of a cell merged across rows 0 and 1, so merging would cut
    // that cell and is refused.
    QTest::newRow("a merged cell reaching out") << QRect(1, 0, 1, 2) << QRect(0, 0, 3, 1) << false;
}

void TestRichTableEditing::canMergeOnlyABlockOfWholeCells()
{
    QFETCH(QRect, merged);
    QFETCH(QRect, cells);
    QFETCH(bool, allowed);
    TFixture fixture(3, 3);
    if (!merged.isNull())
        fixture.Table->mergeCells(merged.y(), merged.x(), merged.height(), merged.width());
    QTextCursor cursor = cells.width() * cells.height() == 1
        ? fixture.In(cells.y(), cells.x())
        : fixture.Cells(cells.top(), cells.left(), cells.bottom(), cells.right());
    QCOMPARE(CanMergeCells(cursor), allowed);
    const QStringList before = Grid(*fixture.Table);
    QCOMPARE(MergeCells(cursor), allowed);
    // CanMergeCells must predict MergeCells, and the grid changes exactly when merging is allowed.
    QCOMPARE(Grid(*fixture.Table) != before, allowed);

    // Text selected within a cell, or from a cell out of the table, is no block.
    QTextCursor text = fixture.In(1, 1);
    text.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QVERIFY(text.hasSelection());
    QVERIFY(!CanMergeCells(text));
    QTextCursor out = fixture.In(1, 1);
    out.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    QVERIFY(!CanMergeCells(out));
    QVERIFY(!MergeCells(out));
}

void TestRichTableEditing::splitCells_data()
{
    QTest::addColumn<QRect>("merged"); // cells merged before; empty for none
    QTest::addColumn<QRect>("cells");  // the caret's cell, or the selection
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("grid");
    QTest::addColumn<QList<int>>("widths"); // percent of the table, rounded

    QTest::newRow("a cell into two columns")
        << QRect() << QRect(1, 1, 1, 1) << 1 << 2 << QStringList{"0,0|0,1|0,1|0,2", "1,0|1,1|a|1,2", "2,0|2,1|2,1|2,2"}
        << QList<int>{33, 17, 17, 33};
    QTest::newRow("a cell into two rows")
        << QRect() << QRect(1, 1, 1, 1) << 2 << 1 << QStringList{"0,0|0,1|0,2", "1,0|1,1|1,2", "1,0|a|1,2", "2,0|2,1|2,2"}
        << QList<int>{33, 33, 33};
    QTest::newRow("a cell of the last column into two by three")
        << QRect() << QRect(2, 0, 1, 1) << 2 << 3
        << QStringList{"0,0|0,1|0,2|a|b", "0,0|0,1|c|d|e", "1,0|1,1|1,2|1,2|1,2", "2,0|2,1|2,2|2,2|2,2"}
        << QList<int>{33, 33, 11, 11, 11};
    QTest::newRow("a merged cell back into its cells")
        << QRect(0, 0, 2, 2) << QRect(0, 0, 1, 1) << 2 << 2 << QStringList{"0,0 0,1|a|0,2", "b|c|1,2", "2,0|2,1|2,2"}
        << QList<int>{33, 33, 33};
    QTest::newRow("a merged cell into fewer rows")
        << QRect(0, 0, 1, 3) << QRect(0, 0, 1, 1) << 2 << 1 << QStringList{"0,0|0,1|0,2", "0,0|1,1|1,2", "a|2,1|2,2"}
        << QList<int>{33, 33, 33};
    QTest::newRow("two merged columns into three")
        << QRect(0, 0, 2, 1) << QRect(0, 0, 1, 1) << 1 << 3
        << QStringList{"0,0 0,1|a|a|b|0,2", "1,0|1,0|1,1|1,1|1,2", "2,0|2,0|2,1|2,1|2,2"} << QList<int>{22, 11, 11, 22, 33};
    QTest::newRow("each cell of a row into two rows")
        << QRect() << QRect(0, 1, 3, 1) << 2 << 1 << QStringList{"0,0|0,1|0,2", "1,0|1,1|1,2", "a|b|c", "2,0|2,1|2,2"}
        << QList<int>{33, 33, 33};
    QTest::newRow("each cell of a row into two by two")
        << QRect() << QRect(0, 1, 3, 1) << 2 << 2
        << QStringList{"0,0|0,0|0,1|0,1|0,2|0,2", "1,0|a|1,1|b|1,2|c", "d|e|f|g|h|i", "2,0|2,0|2,1|2,1|2,2|2,2"}
        << QList<int>{17, 17, 17, 17, 17, 17};
    QTest::newRow("each cell of a column into two columns")
        << QRect() << QRect(0, 0, 1, 2) << 1 << 2 << QStringList{"0,0|a|0,1|0,2", "1,0|b|1,1|1,2", "2,0|2,0|2,1|2,2"}
        << QList<int>{17, 17, 33, 33};
    QTest::newRow("one by one changes nothing")
        << QRect() << QRect(1, 1, 1, 1) << 1 << 1 << QStringList{"0,0|0,1|0,2", "1,0|1,1|1,2", "2,0|2,1|2,2"}
        << QList<int>{33, 33, 33};
}

void TestRichTableEditing::splitCells()
{
    QFETCH(QRect, merged);
    QFETCH(QRect, cells);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QStringList, grid);
    QFETCH(QList<int>, widths);
    TFixture fixture(3, 3);
    QTextTableCell first = fixture.Table->cellAt(0, 0);
    QTextTableCellFormat shaded = first.format().toTableCellFormat();
    shaded.setBackground(QColor(200, 230, 255));
    // Cell 0,0 is shaded before any merge, so the split parts can be checked for the same format.
    first.setFormat(shaded);
    if (!merged.isNull())
        fixture.Table->mergeCells(merged.y(), merged.x(), merged.height(), merged.width());
    QTextCursor cursor = cells.width() * cells.height() == 1
        ? fixture.In(cells.y(), cells.x())
        : fixture.Cells(cells.top(), cells.left(), cells.bottom(), cells.right());
    QVERIFY(SplitCells(cursor, rows, columns));
    QCOMPARE(Grid(*fixture.Table), grid);
    QCOMPARE(RoundedWidths(*fixture.Table), widths);
    QCOMPARE(qRound(PercentTotal(*fixture.Table)), 100);
    // The caret stays in the first part, which keeps the text.
    QVERIFY(!cursor.hasSelection());
    // The caret ends collapsed in the first part, which is the cell at the selection's top left.
    QCOMPARE(cursor.block().text(), fixture.Table->cellAt(cells.y(), cells.x()).firstCursorPosition().block().text());
    // The parts of a cell look like it.
    if (cells.topLeft() == QPoint(0, 0) && rows * columns > 1) {
        // The part checked is the one below the first part when there are several rows, otherwise
        // the one to its right.
        const QTextTableCell part = fixture.Table->cellAt(rows > 1 ? 1 : 0, rows > 1 ? 0 : 1);
        QCOMPARE(part.format().background().color(), QColor(200, 230, 255));
    }
}

void TestRichTableEditing::splitCellsRefusesCountsOutOfRange()
{
    TFixture fixture(2, 2);
    const QStringList before = Grid(*fixture.Table);
    QTextCursor cursor = fixture.In(0, 0);
    // Each QPoint is (rows, columns). Zero and anything above MaxSplit are refused.
    for (const QPoint counts : {QPoint(0, 1), QPoint(1, 0), QPoint(MaxSplit + 1, 1), QPoint(1, MaxSplit + 1)})
        QVERIFY(!SplitCells(cursor, counts.x(), counts.y()));
    QCOMPARE(Grid(*fixture.Table), before);
    // The refused calls must also leave no undo step behind.
    QVERIFY(!fixture.Doc->isUndoAvailable());
    QVERIFY(SplitCells(cursor, MaxSplit, MaxSplit));
    // Splitting one cell of a 2 by 2 table into MaxSplit rows gives 2 − 1 + MaxSplit = MaxSplit +
    // 1 rows, and the same for columns.
    QCOMPARE(fixture.Table->rows(), MaxSplit + 1);
    QCOMPARE(fixture.Table->columns(), MaxSplit + 1);
}

void TestRichTableEditing::selectInTable_data()
{
    QTest::addColumn<TTableSelection>("what");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("table") << TTableSelection::Table << QRect(0, 0, 3, 3);
    // From the caret in cell 1,1, Columns selects all of column 1 and Rows all of row 1.
    QTest::newRow("columns") << TTableSelection::Columns << QRect(1, 0, 1, 3);
    QTest::newRow("rows") << TTableSelection::Rows << QRect(0, 1, 3, 1);
}

void TestRichTableEditing::selectInTable()
{
    QFETCH(TTableSelection, what);
    QFETCH(QRect, expected);
    TFixture fixture(3, 3);
    QTextCursor cursor = fixture.In(1, 1);
    QVERIFY(SelectInTable(cursor, what));
    QVERIFY(cursor.hasComplexSelection());
    int row = -1, rows = 0, column = -1, columns = 0;
    cursor.selectedTableCells(&row, &rows, &column, &columns);
    // selectedTableCells reports first row, row count, first column, column count; the QRect is
    // rebuilt with the column as x.
    QCOMPARE(QRect(column, row, columns, rows), expected);
}

void TestRichTableEditing::cellAlignment()
{
    TFixture fixture(2, 2);
    QTextCursor cursor = fixture.Cells(0, 0, 0, 1);
    QVERIFY(AlignCellContents(cursor, TCellAlignment::Bottom));
    QCOMPARE(fixture.Table->cellAt(0, 1).format().verticalAlignment(), QTextCharFormat::AlignBottom);
    // Only the selected row 0 is changed; row 1 keeps the normal alignment.
    QCOMPARE(fixture.Table->cellAt(1, 1).format().verticalAlignment(), QTextCharFormat::AlignNormal);
    QVERIFY(AlignCellContents(cursor, TCellAlignment::Middle));
    QCOMPARE(fixture.Table->cellAt(0, 0).format().verticalAlignment(), QTextCharFormat::AlignMiddle);
    QVERIFY(AlignCellContents(cursor, TCellAlignment::Default));
    // Default removes the vertical alignment property instead of storing a default value.
    QVERIFY(!fixture.Table->cellAt(0, 0).format().hasProperty(QTextFormat::TextVerticalAlignment));

    QTextCursor cell = fixture.In(1, 0);
    QVERIFY(SelectInTable(cell, TTableSelection::Cell));
    // A single cell is selected as its plain text, not as a cell rectangle.
    QCOMPARE(cell.selectedText(), QStringLiteral("1,0"));
}

void TestRichTableEditing::cellBorders()
{
    TFixture fixture(2, 2);
    const auto width = [&](int row, int column, int property) {
        return fixture.Table->cellAt(row, column).format().doubleProperty(property);
    };
    QTextCursor cursor = fixture.Cells(0, 0, 0, 1);

    // A new table's cells show its 1 pt lines: the first toggle takes the side away.
    QVERIFY(SetCellBorders(cursor, TCellBorder::Left));
    // Both selected cells lose their left side, while the unselected row 1 gets no property at
    // all.
    QCOMPARE(width(0, 0, RichText::CellBorderLeftWidth), 0.0);
    QCOMPARE(width(0, 1, RichText::CellBorderLeftWidth), 0.0);
    QVERIFY(!fixture.Table->cellAt(1, 0).format().hasProperty(RichText::CellBorderLeftWidth));
    QVERIFY(SetCellBorders(cursor, TCellBorder::Left));
    QCOMPARE(width(0, 0, RichText::CellBorderLeftWidth), 1.0);
    // The cell's own width is stored in points (1.0), while Qt's cell border property gets the
    // pixel value 96 / 72.
    QCOMPARE(width(0, 0, QTextFormat::TableCellLeftBorder), 96.0 / 72.0);

    QVERIFY(SetCellBorders(cursor, TCellBorder::None));
    for (int side : {int(RichText::CellBorderLeftWidth), int(RichText::CellBorderTopWidth), int(RichText::CellBorderRightWidth),
                     int(RichText::CellBorderBottomWidth), int(QTextFormat::TableCellBottomBorder)})
        QCOMPARE(width(0, 1, side), 0.0);
    QVERIFY(SetCellBorders(cursor, TCellBorder::Top));
    QCOMPARE(width(0, 1, RichText::CellBorderTopWidth), 1.0);
    // Top turns on only the top side; the bottom stays at the zero that None set.
    QCOMPARE(width(0, 1, RichText::CellBorderBottomWidth), 0.0);

    // RTF takes each side as it is now.
    QByteArray rtf;
    QBuffer buffer(&rtf);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(TRtfWriter().write(&buffer, fixture.Doc.get()));
    // brdrw counts twentieths of a point, so 20 is the 1 pt top line; the bottom that was switched
    // off is written as brdrnone.
    QVERIFY2(rtf.contains("\\clbrdrt\\brdrs\\brdrw20"), rtf.constData());
    QVERIFY(rtf.contains("\\clbrdrb\\brdrnone"));

    QVERIFY(SetCellBorders(cursor, TCellBorder::All));
    for (int side : {RichText::CellBorderLeftWidth, RichText::CellBorderTopWidth, RichText::CellBorderRightWidth,
                     RichText::CellBorderBottomWidth})
        QCOMPARE(width(0, 0, side), 1.0);
}

void TestRichTableEditing::nothingOutsideATable()
{
    TFixture fixture(2, 2);
    const std::unique_ptr<QTextDocument> before(fixture.Doc->clone());
    // A cursor at position 0, inside the "before" paragraph.
    QTextCursor outside(fixture.Doc.get()); // in "before"
    QVERIFY(!InTable(outside));
    QVERIFY(InTable(fixture.In(1, 1)));
    for (TOperation operation : {TOperation::RowAbove, TOperation::RowBelow, TOperation::ColumnLeft,
                                 TOperation::ColumnRight, TOperation::DeleteRows, TOperation::DeleteColumns,
                                 TOperation::DeleteTable})
        QVERIFY(!Run(operation, outside));
    QVERIFY(!SelectInTable(outside, TTableSelection::Table));
    QVERIFY(!AlignCellContents(outside, TCellAlignment::Top));
    QVERIFY(!SetCellBorders(outside, TCellBorder::All));
    QVERIFY(!MergeCells(outside));
    QVERIFY(!CanMergeCells(outside));
    QVERIFY(!SplitCells(outside, 2, 2));
    QVERIFY(SelectedCells(outside).isEmpty());
    QVERIFY(!outside.hasSelection());
    QString difference;
    // Compared with a clone taken before the commands, to prove that none of them changed the
    // document.
    QVERIFY2(SameDocument(*fixture.Doc, *before, &difference), qPrintable(difference));
    QVERIFY(!fixture.Doc->isUndoAvailable());
}

void TestRichTableEditing::eachCommandIsOneUndoStep_data()
{
    QTest::addColumn<int>("command");
    const char *names[] = {"row above", "row below", "column left", "column right", "delete rows",
                           "delete columns", "delete table", "align", "borders", "merge", "insert table", "split"};
    // Indices 0 to 6 are the TOperation values; 7 to 11 select the other commands in the chain
    // below.
    for (int i = 0; i < int(std::size(names)); ++i)
        QTest::newRow(names[i]) << i;
}

void TestRichTableEditing::eachCommandIsOneUndoStep()
{
    QFETCH(int, command);
    TFixture fixture(3, 3);
    const std::unique_ptr<QTextDocument> before(fixture.Doc->clone());
    // Every command runs on the 2 by 2 cell selection from 0,0 to 1,1; merge needs such a block to
    // act.
    QTextCursor cursor = fixture.Cells(0, 0, 1, 1);
    if (command <= int(TOperation::DeleteTable))
        QVERIFY(Run(TOperation(command), cursor));
    else if (command == 7)
        QVERIFY(AlignCellContents(cursor, TCellAlignment::Middle));
    else if (command == 8)
        QVERIFY(SetCellBorders(cursor, TCellBorder::None));
    else if (command == 9)
        QVERIFY(MergeCells(cursor));
    else if (command == 10)
        QVERIFY(InsertTable(cursor, 2, 2));
    else
        QVERIFY(SplitCells(cursor, 2, 3));
    QString difference;
    // The command must have changed something, or the undo check below would prove nothing.
    QVERIFY2(!SameDocument(*fixture.Doc, *before, &difference), "the command changed nothing");
    fixture.Doc->undo();
    QVERIFY2(SameDocument(*fixture.Doc, *before, &difference), qPrintable(difference));
    // After one undo the document matches the original and nothing more can be undone, so the
    // command was exactly one step.
    QVERIFY2(!fixture.Doc->isUndoAvailable(), "the command took more than one step");
}

KAVRO_TEST_MAIN(TestRichTableEditing)
#include "tst_richtableediting.moc"
