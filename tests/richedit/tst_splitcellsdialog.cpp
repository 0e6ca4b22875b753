/*
 * Checks the Split Cells dialog with Qt Test. A fixture builds an editor holding a 2 x 2 table
 * whose first cell may be merged, and puts the caret in that cell. Some tests load the dialog from
 * the caret and read its spin boxes. Others queue a handler on TScriptedDialogs that fills and
 * closes the dialog opened by RunSplitCellsDialog. The command's return value, the table's new
 * size and the undo stack are then compared with the data rows.
 */
#include "richtableediting.h"
#include "scripteddialogs.h"
#include "splitcellsdialog.h"
#include "testmain.h"
#include "ui_splitcellsdialog.h"

#include <QPushButton>
#include <QTextEdit>
#include <QTextTable>
#include <QtTest>

#include <functional>

namespace {

// Builds a handler that shows the dialog, waits for it to be exposed, lets fill set the controls
// and clicks OK or Cancel. It returns -1 if the window never appears, otherwise the dialog's
// result; the dynamic_cast to a reference throws std::bad_cast if another dialog type arrives.
std::function<int(QDialog &)> Fill(std::function<void(Ui::TfrmSplitCells &)> fill, bool ok = true)
{
    return [fill, ok](QDialog &shown) {
        auto &dialog = dynamic_cast<TfrmSplitCells &>(shown);
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            return -1;
        fill(*dialog.ui());
        dialog.ui()->btnsDialog->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        return dialog.result();
    };
}

// An editor holding a 2 x 2 table whose first cell spans so many columns
// and rows, with the caret in it.
struct TFixture
{
    QTextEdit Editor;
    QTextTable *Table = nullptr;

    // span is columns by rows, and mergeCells takes the row count first from height, so QSize(2,
    // 1) merges the first cell across both columns of row 0.
    explicit TFixture(QSize span = QSize(1, 1))
    {
        QTextCursor cursor(Editor.document());
        Table = RichTableEditing::InsertTable(cursor, 2, 2);
        Table->mergeCells(0, 0, span.height(), span.width());
        // Turning undo off and on again empties the undo stacks, so later isUndoAvailable checks
        // see only what the dialog did.
        Editor.document()->setUndoRedoEnabled(false);
        Editor.document()->setUndoRedoEnabled(true);
        Editor.setTextCursor(Table->cellAt(0, 0).firstCursorPosition());
    }
};

} // namespace

// The Split Cells window: what it offers for the caret's cell, the limits
// of its counts and the table it leaves.
class TestSplitCellsDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Fails if any top-level window is still visible and names it by objectName, so each test must
    // close whatever it showed.
    void cleanup()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
    }

    // A plain cell is offered two columns; a merged one its own rows and columns back.
    void offersCountsForTheCell_data()
    {
        QTest::addColumn<QSize>("span");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::newRow("plain cell") << QSize(1, 1) << 1 << 2;
        QTest::newRow("merged across") << QSize(2, 1) << 1 << 2;
        QTest::newRow("merged down") << QSize(1, 2) << 2 << 1;
        QTest::newRow("merged both ways") << QSize(2, 2) << 2 << 2;
    }

    void offersCountsForTheCell()
    {
        QFETCH(QSize, span);
        QFETCH(int, rows);
        QFETCH(int, columns);
        TFixture fixture(span);
        TfrmSplitCells dialog;
        dialog.Load(fixture.Editor.textCursor());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.objectName(), QStringLiteral("TfrmSplitCells"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Split Cells"));
        QCOMPARE(dialog.ui()->spnRows->value(), rows);
        QCOMPARE(dialog.ui()->spnColumns->value(), columns);
        // Both counts share the range 1 to 20.
        for (QSpinBox *box : {dialog.ui()->spnRows, dialog.ui()->spnColumns})
            QCOMPARE(QPair(box->minimum(), box->maximum()), QPair(1, 20));
        QCOMPARE(dialog.ui()->lblRowsRange->text(), QStringLiteral("1 – 20"));
        QVERIFY(dialog.ui()->lblColumnsRange->isVisible());
        dialog.close();
    }

    void splitsAsChosen_data()
    {
        QTest::addColumn<QSize>("span");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QSize>("table"); // columns x rows afterwards
        const QSize plain(1, 1);
        // Splitting the plain cell into 1 x 2 adds a column to the whole table, so 2 x 2 becomes 3
        // columns by 2 rows; 20 x 20 likewise gives 21 x 21.
        QTest::newRow("two columns") << plain << 1 << 2 << true << true << QSize(3, 2);
        QTest::newRow("three rows") << plain << 3 << 1 << true << true << QSize(2, 4);
        QTest::newRow("twenty by twenty") << plain << 20 << 20 << true << true << QSize(21, 21);
        // A cell merged across two columns, split into two columns, only undoes the merge, so the
        // table stays 2 x 2 and cell (0, 1) ends with span 1.
        QTest::newRow("merged cell back") << QSize(2, 1) << 1 << 2 << true << true << QSize(2, 2);
        // 1 x 1 on a plain cell changes nothing, so the command reports false and leaves no undo
        // step.
        QTest::newRow("one by one") << plain << 1 << 1 << true << false << QSize(2, 2);
        QTest::newRow("cancelled") << plain << 2 << 2 << false << false << QSize(2, 2);
    }

    void splitsAsChosen()
    {
        QFETCH(QSize, span);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(bool, ok);
        QFETCH(bool, applied);
        QFETCH(QSize, table);
        TFixture fixture(span);
        TScriptedDialogs dialogs;
        dialogs.ExecHandlers << Fill(
            [&](Ui::TfrmSplitCells &ui) {
                ui.spnRows->setValue(rows);
                ui.spnColumns->setValue(columns);
            },
            ok);
        QCOMPARE(RunSplitCellsDialog(&fixture.Editor), applied);
        QCOMPARE(QSize(fixture.Table->columns(), fixture.Table->rows()), table);
        // An undo step exists exactly when a split was applied.
        QCOMPARE(fixture.Editor.document()->isUndoAvailable(), applied);
        if (span.width() > 1)
            QCOMPARE(fixture.Table->cellAt(0, 1).columnSpan(), 1);
        QCOMPARE(fixture.Editor.textCursor().currentTable(), fixture.Table);
    }

    void nothingOutsideATable()
    {
        TFixture fixture;
        // The document end lies after the table, so the caret is outside it and no dialog may be
        // requested.
        fixture.Editor.moveCursor(QTextCursor::End);
        TScriptedDialogs dialogs;
        QVERIFY(!RunSplitCellsDialog(&fixture.Editor));
        QVERIFY(dialogs.Requests.isEmpty());
    }
};

KAVRO_TEST_MAIN(TestSplitCellsDialog)
#include "tst_splitcellsdialog.moc"
