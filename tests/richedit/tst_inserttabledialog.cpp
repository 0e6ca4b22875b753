/*
 * Tests for the Insert Table dialog. One slot checks the shown dialog's ranges, range labels,
 * first focus and width radio buttons. Data-driven slots run RunInsertTableDialog on a QTextEdit
 * through TScriptedDialogs, using a queued handler built by Fill that sets the controls and
 * presses OK or Cancel. They then inspect the single table frame left in the document and compare
 * its point and centimetre lengths in Qt units of 96 per inch. Another slot types out-of-range
 * numbers into each spin box, and cleanup fails any slot that leaves a top-level window visible.
 */
#include "inserttabledialog.h"
#include "scripteddialogs.h"
#include "testmain.h"
#include "ui_inserttabledialog.h"

#include <QPushButton>
#include <QTextEdit>
#include <QTextTable>
#include <QtTest>

#include <functional>

namespace {

// Fills the shown window, then presses OK or Cancel.
std::function<int(QDialog &)> Fill(std::function<void(Ui::TfrmInsertTable &)> fill, bool ok = true)
{
    // The handler returns -1 when the window never gets exposed; that value is neither Accepted
    // nor Rejected, so a caller expecting OK does not see success.
    return [fill, ok](QDialog &shown) {
        // A reference dynamic_cast throws std::bad_cast if some other dialog arrives, so the wrong
        // window stops the test instead of being filled.
        auto &dialog = dynamic_cast<TfrmInsertTable &>(shown);
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            return -1;
        // Filling waits until the window is exposed, so clicks and focus act on a visible widget.
        fill(*dialog.ui());
        dialog.ui()->btnsDialog->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        return dialog.result();
    };
}

// Yields the table only when the root frame has exactly one child frame and it is a QTextTable; no
// frame, several frames or a non-table frame give nullptr, which the tests use to prove nothing
// was inserted.
QTextTable *OnlyTable(const QTextDocument &doc)
{
    const QList<QTextFrame *> frames = doc.rootFrame()->childFrames();
    return frames.size() == 1 ? qobject_cast<QTextTable *>(frames.first()) : nullptr;
}

// Types as a user would (select all, delete, then key presses), so the spin box judges each
// keystroke instead of setValue clamping the whole number.
void Type(QAbstractSpinBox *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

// A point is 1/72 inch, so at 96 units per inch 1 pt is 4/3 units; e.g. a 0.5 pt border must read
// back as about 0.667.
constexpr double QtUnitsPerPoint = 96.0 / 72.0;

} // namespace

// The Insert Table window: what it offers, the table it inserts, and the
// numbers it refuses where they are typed.
class TestInsertTableDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after every slot; a still-visible top-level widget means a window was left open, and
    // its objectName names it in the failure.
    void cleanup()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
    }

    void showsItsChoicesAndLimits()
    {
        TfrmInsertTable dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.objectName(), QStringLiteral("TfrmInsertTable"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Insert Table"));
        const Ui::TfrmInsertTable *ui = dialog.ui();
        // Comparing min and max as a QPair reports both bounds in one failure message.
        QCOMPARE(QPair(ui->spnRows->minimum(), ui->spnRows->maximum()), QPair(1, 100));
        QCOMPARE(QPair(ui->spnColumns->minimum(), ui->spnColumns->maximum()), QPair(1, 63));
        QCOMPARE(QPair(ui->spnPercentWidth->minimum(), ui->spnPercentWidth->maximum()), QPair(1, 100));
        QCOMPARE(QPair(ui->spnBorder->minimum(), ui->spnBorder->maximum()), QPair(0.0, 10.0));
        QCOMPARE(QPair(ui->spnPadding->minimum(), ui->spnPadding->maximum()), QPair(0.0, 20.0));
        for (const QLabel *range : {ui->lblRowsRange, ui->lblColumnsRange, ui->lblBorderRange, ui->lblPaddingRange,
                                    ui->lblPercentRange, ui->lblFixedRange})
            QVERIFY(range->isVisible());
        QCOMPARE(ui->lblColumnsRange->text(), QStringLiteral("1 – 63"));
        QCOMPARE(ui->lblBorderRange->text(), QStringLiteral("0 – 10 pt"));
        QVERIFY(ui->spnRows->hasFocus());
        // A new table is as wide as the page; only the chosen kind of width can be typed.
        QVERIFY(ui->rbPercentWidth->isChecked());
        QVERIFY(ui->spnPercentWidth->isEnabled());
        QVERIFY(!ui->spnFixedWidth->isEnabled());
        // Switching to fixed width must enable its box and disable the percent one.
        ui->rbFixedWidth->click();
        QVERIFY(ui->spnFixedWidth->isEnabled());
        QVERIFY(!ui->spnPercentWidth->isEnabled());
        dialog.close();
    }

    void insertsTheChosenTable_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("width");   // "auto", "percent N" or "fixed CM"
        QTest::addColumn<double>("border");   // points
        QTest::addColumn<double>("padding");  // points
        QTest::addColumn<QTextLength>("tableWidth");
        QTest::addColumn<int>("columnWidths"); // how many column widths the table fixes
        QTest::newRow("as offered") << 2 << 2 << "percent 100" << 1.0 << 2.0
                                    << QTextLength(QTextLength::PercentageLength, 100) << 2;
        QTest::newRow("half the page") << 3 << 4 << "percent 50" << 0.5 << 0.0
                                       << QTextLength(QTextLength::PercentageLength, 50) << 4;
        // Columns 63, border 10 and padding 20 sit on the dialog's maxima; 12.7 cm traces to 12.7
        // × 96 / 2.54 = 480 fixed units.
        QTest::newRow("fixed width") << 1 << 63 << "fixed 12.7" << 10.0 << 20.0
                                     << QTextLength(QTextLength::FixedLength, 480) << 63;
        // Rows 100 is the row maximum; automatic width is expected as a default QTextLength with
        // no column width constraints, and a zero border as no border style.
        QTest::newRow("automatic without border") << 100 << 1 << "auto" << 0.0 << 3.5 << QTextLength() << 0;
    }

    void insertsTheChosenTable()
    {
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(QString, width);
        QFETCH(double, border);
        QFETCH(double, padding);
        QFETCH(QTextLength, tableWidth);
        QFETCH(int, columnWidths);
        // Text before the caret lets the test check that the table comes after it and leaves the
        // first block unchanged.
        QTextEdit editor;
        editor.setPlainText(QStringLiteral("before"));
        editor.moveCursor(QTextCursor::End);
        TScriptedDialogs dialogs;
        // The handler captures the fetched data by reference; it is called during
        // RunInsertTableDialog below, while these locals are alive.
        dialogs.ExecHandlers << Fill([&](Ui::TfrmInsertTable &ui) {
            ui.spnRows->setValue(rows);
            ui.spnColumns->setValue(columns);
            // The width text splits on one space: the first word picks the radio button and the
            // last word is the number, e.g. "percent 50" gives 50.
            const QStringList parts = width.split(u' ');
            if (parts.first() == u"auto")
                ui.rbAutoWidth->click();
            else if (parts.first() == u"percent") {
                ui.rbPercentWidth->click();
                ui.spnPercentWidth->setValue(parts.last().toInt());
            } else {
                ui.rbFixedWidth->click();
                ui.spnFixedWidth->setValue(parts.last().toDouble());
            }
            ui.spnBorder->setValue(border);
            ui.spnPadding->setValue(padding);
        });
        QVERIFY(RunInsertTableDialog(&editor));
        QCOMPARE(dialogs.Requests.size(), 1);
        QCOMPARE(dialogs.Requests.first().text, QStringLiteral("TfrmInsertTable"));
        const QTextTable *table = OnlyTable(*editor.document());
        QVERIFY(table);
        QCOMPARE(table->rows(), rows);
        QCOMPARE(table->columns(), columns);
        const QTextTableFormat format = table->format();
        QCOMPARE(format.width().type(), tableWidth.type());
        // Rounding both raw values keeps floating error from the cm conversion, such as
        // 480.0000001, from failing the fixed row.
        QCOMPARE(qRound(format.width().rawValue()), qRound(tableWidth.rawValue()));
        QCOMPARE(format.border(), border * QtUnitsPerPoint);
        // A zero border must also turn the border style off, not only the width.
        QCOMPARE(format.borderStyle(), border > 0 ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None);
        QCOMPARE(format.cellPadding(), padding * QtUnitsPerPoint);
        QCOMPARE(format.columnWidthConstraints().size(), columnWidths);
        // The caret waits in the first cell; the text before stays.
        QCOMPARE(editor.textCursor().currentTable(), table);
        // cellAt on the caret gives its cell; row 0 plus currentTable shows the caret ended in the
        // new table's top row.
        QCOMPARE(table->cellAt(editor.textCursor()).row(), 0);
        QCOMPARE(editor.document()->begin().text(), QStringLiteral("before"));
        // One step undoes it.
        editor.document()->undo();
        // After one undo the document must have no table at all.
        QVERIFY(!OnlyTable(*editor.document()));
    }

    void cancelInsertsNothing()
    {
        QTextEdit editor;
        TScriptedDialogs dialogs;
        // The rows box is changed before Cancel, so a cancelled dialog that still applied values
        // would leave a 7-row table.
        dialogs.ExecHandlers << Fill([](Ui::TfrmInsertTable &ui) { ui.spnRows->setValue(7); }, false);
        QVERIFY(!RunInsertTableDialog(&editor));
        QVERIFY(!OnlyTable(*editor.document()));
        // No undo step may be recorded either, even an empty one.
        QVERIFY(!editor.document()->isUndoAvailable());
    }

    // A number out of range cannot be typed: the box keeps what it had.
    void refusesNumbersOutOfRange_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        // Each digit is judged as typed: in rows "5" and "50" fit but "500" exceeds 100, so 50
        // stays; the other rows trace the same way, e.g. columns "64" keeps 6 and border "12"
        // keeps 1.
        QTest::newRow("rows 500") << "rows" << "500" << 50.0;
        QTest::newRow("rows 0") << "rows" << "0" << 2.0;
        QTest::newRow("columns 64") << "columns" << "64" << 6.0;
        QTest::newRow("percent 101") << "percent" << "101" << 10.0;
        QTest::newRow("border 12") << "border" << "12" << 1.0;
        QTest::newRow("padding 25") << "padding" << "25" << 2.0;
        // An in-range number is taken whole, showing that the refusals above come from the limits
        // and not from the typing.
        QTest::newRow("padding in range") << "padding" << "15" << 15.0;
    }

    void refusesNumbersOutOfRange()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(double, value);
        TfrmInsertTable dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        Ui::TfrmInsertTable *ui = dialog.ui();
        const QMap<QString, QAbstractSpinBox *> boxes = {{"rows", ui->spnRows}, {"columns", ui->spnColumns},
                                                         {"percent", ui->spnPercentWidth}, {"border", ui->spnBorder},
                                                         {"padding", ui->spnPadding}};
        QAbstractSpinBox *spin = boxes.value(box);
        Type(spin, typed);
        // interpretText commits the typed text now, as leaving the box would, so value() reflects
        // it.
        spin->interpretText();
        // QAbstractSpinBox has no value(), so the concrete box type is chosen; an integer value
        // widens to double to match the data column.
        const double shown = qobject_cast<QSpinBox *>(spin) ? qobject_cast<QSpinBox *>(spin)->value()
                                                            : qobject_cast<QDoubleSpinBox *>(spin)->value();
        QCOMPARE(shown, value);
        dialog.close();
    }
};

KAVRO_TEST_MAIN(TestInsertTableDialog)
#include "tst_inserttabledialog.moc"
