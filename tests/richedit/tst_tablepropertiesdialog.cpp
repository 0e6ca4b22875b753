/*
 * Checks the Table Properties dialog with Qt Test, together with the Insert Table and Split Cells
 * dialogs. A fixture builds a 2 x 2 table whose first-row cells differ and selects both. The
 * dialog is either loaded from the cursor directly or opened by RunTablePropertiesDialog. In the
 * second case, TScriptedDialogs handlers fill the controls, click OK or Cancel and answer each
 * colour window in queue order. Results are read back from the table and cell formats, compared as
 * one-line summaries and checked for a single undo step. Finally they are round-tripped through
 * the native format and RTF and exported to PDF.
 */
#include "../richtext/richsample.h"
#include "inserttabledialog.h"
#include "nativeformat.h"
#include "richtableediting.h"
#include "rtfreader.h"
#include "rtfwriter.h"
#include "scripteddialogs.h"
#include "splitcellsdialog.h"
#include "tablepropertiesdialog.h"
#include "testmain.h"
#include "trvpdf.h"
#include "ui_inserttabledialog.h"
#include "ui_splitcellsdialog.h"
#include "ui_tablepropertiesdialog.h"

#include <QBuffer>
#include <QColorDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextTable>
#include <QtTest>

#include <functional>

using namespace RichTableEditing;

namespace {

// Text lengths hold 96 units per 72 points, so a point value is multiplied by 96/72: 3 pt becomes
// 4.0 and 4.5 pt becomes 6.0.
constexpr double QtUnitsPerPoint = 96.0 / 72.0;
// As hex names these are #e65050, #5050e6, #008c00 and #fac828, the forms the Summary strings
// expect.
const QColor Red(230, 80, 80);
const QColor Blue(80, 80, 230);
const QColor Green(0, 140, 0);
const QColor Chosen(250, 200, 40);

// Works for each of the three dialogs, which all expose ui() with a btnsDialog box. It shows the
// dialog, waits for exposure, applies fill and clicks OK or Cancel. It returns the result, or -1
// if the window never appears.
template <typename Dialog, typename Ui>
std::function<int(QDialog &)> Fill(std::function<void(Ui &)> fill, bool ok = true)
{
    return [fill, ok](QDialog &shown) {
        auto &dialog = dynamic_cast<Dialog &>(shown);
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            return -1;
        fill(*dialog.ui());
        dialog.ui()->btnsDialog->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        return dialog.result();
    };
}

// Binds Fill to the Table Properties dialog and its Ui type.
std::function<int(QDialog &)> FillProperties(std::function<void(Ui::TfrmTableProperties &)> fill, bool ok = true)
{
    return Fill<TfrmTableProperties, Ui::TfrmTableProperties>(std::move(fill), ok);
}

// The colour window of a colour button answers this colour.
std::function<int(QDialog &)> PickColor(const QColor &color)
{
    // Never shows the colour window; it only sets the colour and reports Accepted so that the
    // caller takes it.
    return [color](QDialog &shown) {
        dynamic_cast<QColorDialog &>(shown).setCurrentColor(color);
        return int(QDialog::Accepted);
    };
}

// An editor with a 2 x 2 table as the Insert Table command makes it: a
// red first cell with a green 2 pt left side, a blue second cell; the two
// cells of the first row selected.
struct TFixture
{
    QTextEdit Editor;
    QTextTable *Table = nullptr;

    TFixture()
    {
        QTextCursor cursor(Editor.document());
        Table = InsertTable(cursor, 2, 2);
        QTextTableCell first = Table->cellAt(0, 0);
        QTextTableCellFormat format = first.format().toTableCellFormat();
        format.setBackground(Red);
        // A 2-wide Green left side, so the two selected cells differ in left width and colour as
        // well as background.
        SetCellBorder(format, TCellBorder::Left, 2, Green);
        first.setFormat(format);
        QTextTableCell second = Table->cellAt(0, 1);
        format = second.format().toTableCellFormat();
        format.setBackground(Blue);
        second.setFormat(format);
        // Toggling undo off and on empties the stacks, so only later edits are undoable.
        Editor.document()->setUndoRedoEnabled(false);
        Editor.document()->setUndoRedoEnabled(true);
        cursor = first.firstCursorPosition();
        // Anchored at the first cell's start and extended to the second cell's end, the selection
        // covers both cells of row 0 but not row 1.
        cursor.setPosition(second.lastPosition(), QTextCursor::KeepAnchor);
        Editor.setTextCursor(cursor);
    }
};

// One cell as a line: background, vertical alignment and the left and top sides.
QString Summary(const QTextTable &table, int row, int column)
{
    const QTextTableCellFormat format = table.cellAt(row, column).format().toTableCellFormat();
    const QBrush background = format.background();
    // An alignment missing from this map prints as an empty word.
    static const QMap<int, QString> alignments = {{QTextCharFormat::AlignNormal, "normal"},
                                                  {QTextCharFormat::AlignTop, "top"},
                                                  {QTextCharFormat::AlignMiddle, "middle"},
                                                  {QTextCharFormat::AlignBottom, "bottom"}};
    // For the fixture's first cell this gives "#e65050 normal left 2 #008c00 top 1 #000000"; a
    // cell with no brush prints "none".
    return QStringLiteral("%1 %2 left %3 %4 top %5 %6")
        .arg(background.style() == Qt::NoBrush ? QStringLiteral("none") : background.color().name(),
             alignments.value(format.verticalAlignment()))
        .arg(CellBorderWidth(format, TCellBorder::Left, table))
        .arg(CellBorderColor(format, TCellBorder::Left, table).name())
        .arg(CellBorderWidth(format, TCellBorder::Top, table))
        .arg(CellBorderColor(format, TCellBorder::Top, table).name());
}

QTextTable *OnlyTable(const QTextDocument &doc)
{
    const QList<QTextFrame *> frames = doc.rootFrame()->childFrames();
    // Returns null unless the root frame has exactly one child frame and that frame is a table.
    return frames.size() == 1 ? qobject_cast<QTextTable *>(frames.first()) : nullptr;
}

} // namespace

// The Table Properties window: it shows the table and the selected cells,
// "mixed" where they differ, applies only what the user changed in one
// step, and what it sets survives our format, RTF and PDF.
class TestTablePropertiesDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
    }

    void showsTheTableAndMixedCells()
    {
        TFixture fixture;
        QTextTableFormat format = fixture.Table->format();
        format.setAlignment(Qt::AlignHCenter);
        // 3 pt is stored as 4.0 units and must read back as 3.0 in spnSpacing.
        format.setCellSpacing(3 * QtUnitsPerPoint);
        format.setBackground(Chosen);
        fixture.Table->setFormat(format);
        // Setting the table format left an undo step; clearing it means any later step comes from
        // the dialog.
        fixture.Editor.document()->clearUndoRedoStacks();
        TfrmTableProperties dialog;
        dialog.Load(fixture.Editor.textCursor());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.objectName(), QStringLiteral("TfrmTableProperties"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Table Properties"));
        const Ui::TfrmTableProperties *ui = dialog.ui();
        // A table from InsertTable reads as 100 percent wide, with a 1 pt black border and 2 pt
        // padding.
        QVERIFY(ui->rbPercentWidth->isChecked());
        QCOMPARE(ui->spnPercentWidth->value(), 100);
        QVERIFY(!ui->spnFixedWidth->isEnabled());
        QCOMPARE(ui->cmbAlignment->currentText(), QStringLiteral("Centre"));
        QCOMPARE(ui->spnBorderWidth->value(), 1.0);
        QCOMPARE(ui->btnBorderColor->text(), QStringLiteral("#000000"));
        QCOMPARE(ui->spnSpacing->value(), 3.0);
        QCOMPARE(ui->spnPadding->value(), 2.0);
        QCOMPARE(ui->btnTableBackground->text(), Chosen.name());
        QCOMPARE(ui->lblBorderWidthRange->text(), QStringLiteral("0 – 10 pt"));
        QCOMPARE(QPair(ui->spnPadding->minimum(), ui->spnPadding->maximum()), QPair(0.0, 20.0));

        ui->tabPages->setCurrentWidget(ui->tabCells);
        QVERIFY(ui->btnCellBackground->isVisible());
        // The selected cells have Red and Blue backgrounds and left sides of 2 Green and 1 black,
        // so those controls read "mixed". Both top sides are 1 black and show that shared value.
        QCOMPARE(ui->btnCellBackground->text(), QStringLiteral("mixed"));
        QCOMPARE(ui->cmbVerticalAlignment->currentText(), QStringLiteral("Top"));
        QCOMPARE(ui->spnLeftBorder->text(), QStringLiteral("mixed"));
        QCOMPARE(ui->btnLeftBorderColor->text(), QStringLiteral("mixed"));
        QCOMPARE(ui->spnTopBorder->value(), 1.0);
        QCOMPARE(ui->btnTopBorderColor->text(), QStringLiteral("#000000"));
        QCOMPARE(ui->lblSideRange->text(), QStringLiteral("Widths 0 – 10 pt"));

        // Showing and OK alone change nothing.
        QTextCursor cursor = fixture.Editor.textCursor();
        // Apply returns false when no control was changed and leaves nothing to undo.
        QVERIFY(!dialog.Apply(cursor));
        QVERIFY(!fixture.Editor.document()->isUndoAvailable());
        dialog.close();
    }

    // A change on the table page sets that property and nothing else.
    void appliesTheTableChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("property");
        QTest::addColumn<QVariant>("expected"); // invalid: the property is gone
        // An invalid expected value means the property must be removed, as automatic width does.
        QTest::newRow("automatic width") << "auto" << int(QTextFormat::FrameWidth) << QVariant();
        QTest::newRow("60 percent") << "percent" << int(QTextFormat::FrameWidth)
                                    << QVariant::fromValue(QTextLength(QTextLength::PercentageLength, 60));
        // 12.7 cm is 5 inches or 360 pt, stored as 360 x 96 / 72 = 480 units.
        QTest::newRow("12.7 cm") << "fixed" << int(QTextFormat::FrameWidth)
                                 << QVariant::fromValue(QTextLength(QTextLength::FixedLength, 480));
        QTest::newRow("centred") << "centre" << int(QTextFormat::BlockAlignment) << QVariant(int(Qt::AlignHCenter));
        QTest::newRow("right") << "right" << int(QTextFormat::BlockAlignment) << QVariant(int(Qt::AlignRight));
        QTest::newRow("border 3 pt") << "border" << int(QTextFormat::FrameBorder) << QVariant(3 * QtUnitsPerPoint);
        QTest::newRow("border colour") << "border colour" << int(QTextFormat::FrameBorderBrush) << QVariant(Chosen);
        QTest::newRow("spacing 4.5 pt") << "spacing" << int(QTextFormat::TableCellSpacing) << QVariant(4.5 * QtUnitsPerPoint);
        QTest::newRow("no padding") << "padding" << int(QTextFormat::TableCellPadding) << QVariant(0.0);
        QTest::newRow("background") << "background" << int(QTextFormat::BackgroundBrush) << QVariant(Chosen);
        QTest::newRow("no background") << "no background" << int(QTextFormat::BackgroundBrush) << QVariant();
    }

    void appliesTheTableChange()
    {
        QFETCH(QString, change);
        QFETCH(int, property);
        QFETCH(QVariant, expected);
        TFixture fixture;
        QTextTableFormat format = fixture.Table->format();
        // A table background is set first so that "no background" has something to remove.
        format.setBackground(Red);
        fixture.Table->setFormat(format);
        fixture.Editor.document()->clearUndoRedoStacks();
        const QTextTableFormat before = fixture.Table->format();
        // The first-row cell formats, compared afterwards to show that a table change leaves the
        // cells alone.
        const auto cellFormats = [&] {
            return QList<QTextFormat>{fixture.Table->cellAt(0, 0).format(), fixture.Table->cellAt(0, 1).format()};
        };
        const QList<QTextFormat> cellsBefore = cellFormats();

        TScriptedDialogs dialogs;
        dialogs.ExecHandlers << FillProperties([&](Ui::TfrmTableProperties &ui) {
            if (change == u"auto")
                ui.rbAutoWidth->click();
            else if (change == u"percent")
                ui.spnPercentWidth->setValue(60);
            else if (change == u"fixed") {
                ui.rbFixedWidth->click();
                ui.spnFixedWidth->setValue(12.7);
            } else if (change == u"centre")
                ui.cmbAlignment->setCurrentIndex(1);
            else if (change == u"right")
                ui.cmbAlignment->setCurrentIndex(2);
            else if (change == u"border")
                ui.spnBorderWidth->setValue(3);
            else if (change == u"border colour")
                ui.btnBorderColor->click();
            else if (change == u"spacing")
                ui.spnSpacing->setValue(4.5);
            else if (change == u"padding")
                ui.spnPadding->setValue(0);
            else if (change == u"background")
                ui.btnTableBackground->click();
            else if (change == u"no background")
                ui.btnTableNoBackground->click();
        });
        // Answers the colour window opened by the border colour or background click.
        dialogs.ExecHandlers << PickColor(Chosen);
        QVERIFY(RunTablePropertiesDialog(&fixture.Editor));

        const QTextTableFormat after = fixture.Table->format();
        if (!expected.isValid())
            QVERIFY(!after.hasProperty(property));
        else if (expected.typeId() == QMetaType::QColor)
            QCOMPARE(after.brushProperty(property).color(), expected.value<QColor>());
        else if (expected.typeId() == QMetaType::QTextLength) {
            // Lengths are compared by type and rounded value, so 480 passes even if the stored
            // value differs by a fraction.
            QCOMPARE(after.lengthProperty(property).type(), expected.value<QTextLength>().type());
            QCOMPARE(qRound(after.lengthProperty(property).rawValue()), qRound(expected.value<QTextLength>().rawValue()));
        } else
            QCOMPARE(after.property(property), expected);
        // Nothing else changed: an automatic width only frees the columns too.
        const QMap<int, QVariant> properties = before.properties();
        for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
            // Automatic width also drops the column width constraints, so that key is skipped as
            // well for that row.
            if (it.key() == property || (change == u"auto" && it.key() == QTextFormat::TableColumnWidthConstraints))
                continue;
            // On failure the property key is printed in hex.
            QVERIFY2(after.property(it.key()) == it.value(), qPrintable(QString::number(it.key(), 16)));
        }
        QVERIFY(cellFormats() == cellsBefore);
        // One step undoes it.
        fixture.Editor.document()->undo();
        QCOMPARE(fixture.Table->format(), before);
        QVERIFY(!fixture.Editor.document()->isUndoAvailable());
    }

    // A change on the cells page goes to every selected cell; what the cells
    // differ in and the user left alone stays as each had it.
    void appliesTheCellChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("cells"); // the two selected cells afterwards
        // Only vertical alignment changes; each cell keeps its own background and left side.
        QTest::newRow("vertical alignment")
            << "middle" << QStringList{"#e65050 middle left 2 #008c00 top 1 #000000", "#5050e6 middle left 1 #000000 top 1 #000000"};
        // A width typed over the mixed left widths sets both to 3 and keeps each cell's own left
        // colour.
        QTest::newRow("left width over mixed widths")
            << "left 3" << QStringList{"#e65050 normal left 3 #008c00 top 1 #000000", "#5050e6 normal left 3 #000000 top 1 #000000"};
        // The Chosen colour, #fac828, goes to both top sides while their widths stay 1.
        QTest::newRow("top colour")
            << "top colour" << QStringList{"#e65050 normal left 2 #008c00 top 1 #fac828", "#5050e6 normal left 1 #000000 top 1 #fac828"};
        QTest::newRow("top taken away")
            << "top 0" << QStringList{"#e65050 normal left 2 #008c00 top 0 #000000", "#5050e6 normal left 1 #000000 top 0 #000000"};
        QTest::newRow("one background")
            << "background" << QStringList{"#fac828 normal left 2 #008c00 top 1 #000000", "#fac828 normal left 1 #000000 top 1 #000000"};
        QTest::newRow("no background")
            << "no background" << QStringList{"none normal left 2 #008c00 top 1 #000000", "none normal left 1 #000000 top 1 #000000"};
    }

    void appliesTheCellChange()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, cells);
        TFixture fixture;
        const QTextTableFormat tableBefore = fixture.Table->format();
        // Cell (1, 0) lies outside the selection and must come out unchanged.
        const QString untouched = Summary(*fixture.Table, 1, 0);
        TScriptedDialogs dialogs;
        dialogs.ExecHandlers << FillProperties([&](Ui::TfrmTableProperties &ui) {
            ui.tabPages->setCurrentWidget(ui.tabCells);
            if (change == u"middle")
                ui.cmbVerticalAlignment->setCurrentIndex(1);
            else if (change == u"left 3")
                ui.spnLeftBorder->setValue(3);
            else if (change == u"top colour")
                ui.btnTopBorderColor->click();
            else if (change == u"top 0")
                ui.spnTopBorder->setValue(0);
            else if (change == u"background")
                ui.btnCellBackground->click();
            else if (change == u"no background")
                ui.btnCellNoBackground->click();
        });
        dialogs.ExecHandlers << PickColor(Chosen);
        QVERIFY(RunTablePropertiesDialog(&fixture.Editor));
        QCOMPARE((QStringList{Summary(*fixture.Table, 0, 0), Summary(*fixture.Table, 0, 1)}), cells);
        QCOMPARE(Summary(*fixture.Table, 1, 0), untouched);
        // Cell changes must not touch the table format.
        QCOMPARE(fixture.Table->format(), tableBefore);
        fixture.Editor.document()->undo();
        QVERIFY(!fixture.Editor.document()->isUndoAvailable());
    }

    void cancelChangesNothing()
    {
        TFixture fixture;
        TScriptedDialogs dialogs;
        // Cancel after setting a 5 pt border returns false and leaves no undo step.
        dialogs.ExecHandlers << FillProperties([](Ui::TfrmTableProperties &ui) { ui.spnBorderWidth->setValue(5); }, false);
        QVERIFY(!RunTablePropertiesDialog(&fixture.Editor));
        QVERIFY(!fixture.Editor.document()->isUndoAvailable());

        // Outside a table the window does not open.
        fixture.Editor.moveCursor(QTextCursor::End);
        // Drops the request from the first run, so the empty check covers only the second.
        dialogs.ClearRequests();
        QVERIFY(!RunTablePropertiesDialog(&fixture.Editor));
        QVERIFY(dialogs.Requests.isEmpty());
    }

    // A table inserted, split and set up through the three windows comes back
    // the same from our format and from RTF, and prints to PDF.
    void resultsSurviveTheFormats()
    {
        QTextEdit editor;
        // A page as the editor's documents have one, which RTF always carries.
        QTextFrameFormat page = editor.document()->rootFrame()->frameFormat();
        for (int property : {RichText::PageWidthMm, RichText::PageHeightMm})
            page.setProperty(property, property == RichText::PageWidthMm ? 210.0 : 297.0);
        for (int property : {RichText::PageMarginLeftMm, RichText::PageMarginTopMm, RichText::PageMarginRightMm,
                             RichText::PageMarginBottomMm})
            page.setProperty(property, 20.0);
        editor.document()->rootFrame()->setFrameFormat(page);
        TScriptedDialogs dialogs;
        dialogs.ExecHandlers << Fill<TfrmInsertTable, Ui::TfrmInsertTable>([](Ui::TfrmInsertTable &ui) {
            ui.spnRows->setValue(3);
            ui.spnColumns->setValue(3);
            ui.rbFixedWidth->click();
            ui.spnFixedWidth->setValue(15);
            ui.spnBorder->setValue(1.5);
            ui.spnPadding->setValue(4);
        });
        QVERIFY(RunInsertTableDialog(&editor));
        // Text in Arial 12 in the caret's cell gives the formats content to carry.
        editor.textCursor().insertText(QStringLiteral("first"), RichSample::Font(QStringLiteral("Arial"), 12));
        // Splits the caret's cell into 2 rows by 3 columns.
        dialogs.ExecHandlers << Fill<TfrmSplitCells, Ui::TfrmSplitCells>([](Ui::TfrmSplitCells &ui) {
            ui.spnRows->setValue(2);
            ui.spnColumns->setValue(3);
        });
        QVERIFY(RunSplitCellsDialog(&editor));
        QTextCursor cursor = editor.textCursor();
        // Extends the cursor over whole table rows, so the cell changes below reach each cell of
        // those rows.
        QVERIFY(SelectInTable(cursor, TTableSelection::Rows));
        editor.setTextCursor(cursor);
        dialogs.ExecHandlers << FillProperties([](Ui::TfrmTableProperties &ui) {
            // Index 2 is right alignment. The four colour buttons are clicked in this order:
            // border, table background, cell background, right side.
            ui.cmbAlignment->setCurrentIndex(2);
            ui.btnBorderColor->click();
            ui.spnSpacing->setValue(1);
            ui.btnTableBackground->click();
            ui.cmbVerticalAlignment->setCurrentIndex(2);
            ui.btnCellBackground->click();
            ui.spnBottomBorder->setValue(4);
            ui.btnRightBorderColor->click();
        });
        // The colours answer the four clicks in queue order: border Green, table background
        // Chosen, cell background Blue, right side Red. The asserts below check the second and
        // third.
        dialogs.ExecHandlers << PickColor(Green) << PickColor(Chosen) << PickColor(Blue) << PickColor(Red);
        QVERIFY(RunTablePropertiesDialog(&editor));
        const QTextDocument &doc = *editor.document();
        const QTextTable *table = OnlyTable(doc);
        QVERIFY(table);
        QCOMPARE(table->format().background().color(), Chosen);
        QCOMPARE(table->cellAt(0, 0).format().background().color(), Blue);
        // The bottom side is stored as typed, 4.0, under its own property.
        QCOMPARE(table->cellAt(0, 0).format().doubleProperty(RichText::CellBorderBottomWidth), 4.0);

        QString difference;
        // Native round trip: write to bytes, read into a fresh document, and require SameDocument
        // to find no difference, which it otherwise reports in difference.
        QByteArray bytes = NativeBytes(doc);
        QBuffer nativeIn(&bytes);
        nativeIn.open(QIODevice::ReadOnly);
        QTextDocument native;
        QString error;
        QVERIFY2(ReadNative(&nativeIn, &native, &error), qPrintable(error));
        QVERIFY2(SameDocument(doc, native, &difference), qPrintable(difference));

        QByteArray rtf;
        QBuffer out(&rtf);
        out.open(QIODevice::WriteOnly);
        // RTF round trip the same way; a read failure shows the reader's error text.
        QVERIFY(TRtfWriter().write(&out, &doc));
        QBuffer in(&rtf);
        in.open(QIODevice::ReadOnly);
        QTextDocument fromRtf;
        TRtfReader reader;
        QVERIFY2(reader.read(&in, &fromRtf), qPrintable(reader.errorString()));
        QVERIFY2(SameDocument(doc, fromRtf, &difference), qPrintable(difference));

        QTemporaryDir folder;
        TRichViewPDF pdf;
        // The document is copied into the PDF view as a fragment before export.
        QTextCursor(&pdf.RichView()).insertFragment(QTextDocumentFragment(&doc));
        const QString name = folder.filePath(QStringLiteral("table.pdf"));
        pdf.Export(name);
        // A file over 1000 bytes counts as a written PDF rather than an empty one.
        QVERIFY(QFileInfo(name).size() > 1000);
    }
};

KAVRO_TEST_MAIN(TestTablePropertiesDialog)
#include "tst_tablepropertiesdialog.moc"
