/*
 * Tests for the paragraph borders and background dialog. Most slots build a QTextEdit with two
 * selected paragraphs, queue a handler in TScriptedDialogs that works the shown dialog, run
 * RunParagraphBordersDialog and compare each block's format through Described. Described turns the
 * border widths, colour, padding and background into one comparable text. A handler can queue
 * PickColor answers for the colour windows opened by the colour buttons, and the queue must be
 * empty afterwards. Other slots check control limits, the mixed state shown for differing
 * paragraphs and the pixels the preview draws, and cleanup fails any slot that leaves a window
 * visible.
 */
#include "paragraphbordersdialog.h"
#include "richparagraphpreview.h"
#include "richtextproperties.h"
#include "scripteddialogs.h"
#include "testmain.h"
#include "ui_paragraphbordersdialog.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QColorDialog>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

#include <functional>

using TFill = std::function<void(Ui::TfrmParagraphBorders &)>;
// Registering the std::function type lets a QTest data column carry one filling callback per row.
Q_DECLARE_METATYPE(TFill)

namespace {

// The properties the window sets, as a text: sides with widths, colour, padding, background.
QString Described(const QTextBlockFormat &format)
{
    QStringList parts;
    // Parts come in a fixed order (left, top, right, bottom, then colour, padding, background), so
    // expected strings must list them in that order, e.g. "top 2, bottom 3".
    const QList<QPair<const char *, int>> sides = {{"left", RichText::BorderLeftWidth},
                                                   {"top", RichText::BorderTopWidth},
                                                   {"right", RichText::BorderRightWidth},
                                                   {"bottom", RichText::BorderBottomWidth}};
    for (const auto &[name, property] : sides) {
        // Only present properties are listed, so a side turned off vanishes from the text only if
        // it is removed from the format rather than set to 0.
        if (format.hasProperty(property))
            parts << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(format.doubleProperty(property));
    }
    if (format.hasProperty(RichText::BorderColor))
        parts << QStringLiteral("colour ") + format.colorProperty(RichText::BorderColor).name();
    if (format.hasProperty(RichText::BorderPadding))
        parts << QStringLiteral("padding %1").arg(format.doubleProperty(RichText::BorderPadding));
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        parts << QStringLiteral("background ") + format.background().color().name();
    return parts.join(u", ");
}

// A paragraph with a top border, a red border colour and a yellow background.
QTextBlockFormat Boxed()
{
    QTextBlockFormat format;
    format.setProperty(RichText::BorderTopWidth, 2.0);
    format.setProperty(RichText::BorderColor, QColor(Qt::red));
    format.setBackground(QColor(Qt::yellow));
    return format;
}

// Answers a colour window with the colour.
std::function<int(QDialog &)> PickColor(const QColor &color)
{
    // Sets the colour and reports Accepted without showing the colour window, so the code that
    // opened it reads that colour back.
    return [color](QDialog &dialog) {
        auto &colors = dynamic_cast<QColorDialog &>(dialog);
        colors.setCurrentColor(color);
        return int(QDialog::Accepted);
    };
}

} // namespace

class TestParagraphBordersDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void controls()
    {
        TfrmParagraphBorders dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("TfrmParagraphBorders"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Paragraph Borders and Background"));
        const Ui::TfrmParagraphBorders *ui = dialog.ui();
        QCOMPARE(ui->spnLeftWidth->toolTip(), QStringLiteral("0.25 \u2013 12.00 pt"));
        QCOMPARE(ui->spnPadding->toolTip(), QStringLiteral("0.00 \u2013 72.00 pt"));
        QVERIFY(!ui->spnLeftWidth->isEnabled());
        QCOMPARE(ui->spnLeftWidth->maximum(), 12.0);
    }

    // Each change reaches both selected paragraphs; the rest stays.
    void appliesWhatWasSet_data()
    {
        QTest::addColumn<TFill>("fill");
        QTest::addColumn<QList<QColor>>("colors");   // answers of the colour window, in order
        QTest::addColumn<QString>("expected");
        // Pressing OK with nothing changed must leave the Boxed description as it was.
        QTest::newRow("nothing") << TFill([](Ui::TfrmParagraphBorders &) {}) << QList<QColor>()
                                 << "top 2, colour #ff0000, background #ffff00";
        // Ticking a side without touching its width is expected to apply width 1.
        QTest::newRow("left side, default width") << TFill([](Ui::TfrmParagraphBorders &ui) {
            ui.chkLeft->click();
        }) << QList<QColor>() << "left 1, top 2, colour #ff0000, background #ffff00";
        QTest::newRow("bottom side 3 pt") << TFill([](Ui::TfrmParagraphBorders &ui) {
            ui.chkBottom->click();
            ui.spnBottomWidth->setValue(3);
        }) << QList<QColor>() << "top 2, bottom 3, colour #ff0000, background #ffff00";
        QTest::newRow("top side off") << TFill([](Ui::TfrmParagraphBorders &ui) { ui.chkTop->click(); })
                                      << QList<QColor>() << "colour #ff0000, background #ffff00";
        QTest::newRow("top side wider") << TFill([](Ui::TfrmParagraphBorders &ui) { ui.spnTopWidth->setValue(4.5); })
                                        << QList<QColor>() << "top 4.5, colour #ff0000, background #ffff00";
        // The colour button opens a colour window answered by the queued PickColor, here 0,0,128,
        // which is #000080.
        QTest::newRow("border colour") << TFill([](Ui::TfrmParagraphBorders &ui) { ui.btnColor->click(); })
                                       << QList<QColor>{QColor(0, 0, 128)}
                                       << "top 2, colour #000080, background #ffff00";
        QTest::newRow("padding") << TFill([](Ui::TfrmParagraphBorders &ui) { ui.spnPadding->setValue(6); })
                                 << QList<QColor>() << "top 2, colour #ff0000, padding 6, background #ffff00";
        QTest::newRow("background colour") << TFill([](Ui::TfrmParagraphBorders &ui) { ui.btnBackground->click(); })
                                           << QList<QColor>{QColor(200, 230, 255)}
                                           << "top 2, colour #ff0000, background #c8e6ff";
        // Unticking the background removes the background property, not only its colour.
        QTest::newRow("no background") << TFill([](Ui::TfrmParagraphBorders &ui) { ui.chkBackground->click(); })
                                       << QList<QColor>() << "top 2, colour #ff0000";
    }

    void appliesWhatWasSet()
    {
        QFETCH(TFill, fill);
        QFETCH(QList<QColor>, colors);
        QFETCH(QString, expected);
        QTextEdit editor;
        QTextCursor cursor(editor.document());
        // Setting the block format before typing gives the first block Boxed; insertBlock gives
        // the second the same format.
        cursor.setBlockFormat(Boxed());
        cursor.insertText(QStringLiteral("One"));
        cursor.insertBlock(Boxed());
        cursor.insertText(QStringLiteral("Two"));
        // The selection from position 1 to the end spans both blocks, and the caret ends in the
        // second one.
        cursor.setPosition(1);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);

        TScriptedDialogs dialogs;
        dialogs.ExecHandlers << [&](QDialog &shown) {
            auto &dialog = dynamic_cast<TfrmParagraphBorders &>(shown);
            dialog.show();
            if (!QTest::qWaitForWindowExposed(&dialog))
                return -1;
            // Colour answers are queued only now, behind this handler, so the colour windows
            // opened during fill take them in order.
            for (const QColor &color : colors)
                dialogs.ExecHandlers << PickColor(color);
            fill(*dialog.ui());
            // The preview shows the caret's paragraph as it will be.
            if (Described(dialog.ui()->wdgPreview->Format()) != expected)
                return -2;
            dialog.ui()->btnsDialog->button(QDialogButtonBox::Ok)->click();
            return dialog.result();
        };
        QVERIFY(RunParagraphBordersDialog(&editor));
        // An empty queue proves every colour answer was taken, i.e. each colour button did open a
        // colour window.
        QVERIFY(dialogs.ExecHandlers.isEmpty());
        for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next())
            QCOMPARE(Described(block.blockFormat()), expected);
        // A single undo must restore Boxed in both blocks.
        editor.document()->undo();
        for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next())
            QCOMPARE(Described(block.blockFormat()), Described(Boxed()));
    }

    // Paragraphs that differ show half-ticked boxes and blank widths; what
    // the user leaves so stays as each paragraph had it.
    void differingBordersStay()
    {
        QTextEdit editor;
        QTextCursor cursor(editor.document());
        cursor.setBlockFormat(Boxed());
        cursor.insertText(QStringLiteral("Boxed"));
        // The second block is plain, so top border, colour and background differ between the two.
        cursor.insertBlock(QTextBlockFormat());
        cursor.insertText(QStringLiteral("Plain"));
        cursor.setPosition(1);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);

        TScriptedDialogs dialogs;
        dialogs.ExecHandlers << [&](QDialog &shown) {
            auto &dialog = dynamic_cast<TfrmParagraphBorders &>(shown);
            const Ui::TfrmParagraphBorders &ui = *dialog.ui();
            // The mixed display is checked without showing the window: top and background
            // half-ticked, left unticked as neither block has it, top width blank, and an invalid
            // colour meaning no shared colour.
            const bool shownRight = ui.chkTop->checkState() == Qt::PartiallyChecked
                && ui.chkLeft->checkState() == Qt::Unchecked && ui.spnTopWidth->text().trimmed().isEmpty()
                && ui.chkBackground->checkState() == Qt::PartiallyChecked && !dialog.BorderColor().isValid();
            if (!shownRight)
                return -1;
            // Ticking right is the only change; both blocks get width 1 while the half-ticked
            // properties keep each block's own values.
            ui.chkRight->click();
            return int(QDialog::Accepted);
        };
        QVERIFY(RunParagraphBordersDialog(&editor));
        const QTextBlock first = editor.document()->begin();
        QCOMPARE(Described(first.blockFormat()), QStringLiteral("top 2, right 1, colour #ff0000, background #ffff00"));
        QCOMPARE(Described(first.next().blockFormat()), QStringLiteral("right 1"));
    }

    void previewDrawsTheBorders()
    {
        TfrmParagraphBorders dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.ui()->chkTop->click();
        dialog.ui()->spnTopWidth->setValue(6);
        // grab renders the preview widget to a pixmap that is then scanned pixel by pixel.
        const QImage image = dialog.ui()->wdgPreview->grab().toImage();
        // A black band of six points above the sample text.
        const QTextBlock block = dialog.ui()->wdgPreview->Document().begin();
        const QRectF text = dialog.ui()->wdgPreview->Document().documentLayout()->blockBoundingRect(block);
        int black = 0;
        // Counts black pixels in the column through the text's centre, from the top of the widget
        // down to the top of the text, and the test requires at least six.
        for (int y = 0; y < int(text.top()); ++y)
            black += QColor(image.pixel(int(text.center().x()), y)) == QColor(Qt::black);
        QVERIFY2(black >= 6, qPrintable(QString::number(black)));
        dialog.close();
    }

    void cleanup()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
    }
};

KAVRO_TEST_MAIN(TestParagraphBordersDialog)
#include "tst_paragraphbordersdialog.moc"
