/*
 * Tests for the Paragraph dialog. Run queues one handler in TScriptedDialogs that shows the
 * dialog, applies a fill callback and presses OK or Cancel, then calls RunParagraphDialog on an
 * editor that TwoParagraphs prepared with both paragraphs selected. The checks read back block
 * formats, where indents typed in centimetres and spacing typed in points are stored in units of
 * 96 per inch. They verify that untouched values stay, that values the paragraphs don't share show
 * blank and survive, that the first-line indent is held to the left indent, and that one undo
 * restores everything. cleanup fails any slot that leaves a window visible.
 */
#include "paragraphdialog.h"
#include "richtextproperties.h"
#include "scripteddialogs.h"
#include "testmain.h"
#include "ui_paragraphdialog.h"

#include <QApplication>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

#include <functional>

using TFill = std::function<void(Ui::TfrmParagraph &)>;
Q_DECLARE_METATYPE(TFill)

namespace {

// 96 units per inch over 2.54 cm per inch puts 1 cm at about 37.8 units, so 2.54 cm gives exactly
// 96.
constexpr double UnitsPerCm = 96 / 2.54;
constexpr double UnitsPerPoint = 96.0 / 72;

// Two paragraphs, both selected; the first one differs from a plain paragraph.
void TwoParagraphs(QTextEdit &editor, const QTextBlockFormat &first, const QTextBlockFormat &second)
{
    QTextCursor cursor(editor.document());
    cursor.setBlockFormat(first);
    cursor.insertText(QStringLiteral("First paragraph"));
    cursor.insertBlock(second);
    cursor.insertText(QStringLiteral("Second paragraph"));
    // Position 3 lies inside the first paragraph, so selecting from there to the end covers both
    // paragraphs.
    cursor.setPosition(3);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
}

// Runs the window on the editor: fills the shown controls, then OK (or Cancel).
bool Run(QTextEdit &editor, const TFill &fill, bool ok = true)
{
    TScriptedDialogs dialogs;
    // The handler captures by reference and runs during RunParagraphDialog below, while this
    // frame's locals are alive.
    dialogs.ExecHandlers << [&](QDialog &shown) {
        auto &dialog = dynamic_cast<TfrmParagraph &>(shown);
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            return -1;
        fill(*dialog.ui());
        dialog.ui()->btnsDialog->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        return dialog.result();
    };
    const bool applied = RunParagraphDialog(&editor);
    // A wrong run count or a window other than TfrmParagraph only warns; the caller still gets the
    // result.
    if (dialogs.Requests.size() != 1 || dialogs.Requests.first().text != u"TfrmParagraph")
        qWarning("the paragraph window was not run once");
    return applied;
}

// A hanging indent in Qt units: left 48, first line -24, space before 4; tests expect these back
// unchanged where the user touched nothing.
QTextBlockFormat Indented()
{
    QTextBlockFormat format;
    format.setLeftMargin(48);
    format.setTextIndent(-24);
    format.setTopMargin(4);
    return format;
}

} // namespace

class TestParagraphDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void controls()
    {
        TfrmParagraph dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("TfrmParagraph"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Paragraph"));
        const Ui::TfrmParagraph *ui = dialog.ui();
        QStringList alignments;
        for (int i = 0; i < ui->cmbAlignment->count(); ++i)
            alignments << ui->cmbAlignment->itemText(i);
        // The index order matters: rows below pick 1 for centre, 2 for right and 3 for justify.
        QCOMPARE(alignments, (QStringList{"Left", "Centre", "Right", "Justify"}));
        QStringList spacings;
        for (int i = 0; i < ui->cmbLineSpacing->count(); ++i)
            spacings << ui->cmbLineSpacing->itemText(i);
        // Indices match TfrmParagraph's spacing values; the Exactly test uses 3.
        QCOMPARE(spacings, (QStringList{"Single", "1.5 lines", "Double", "Exactly"}));
        // The limits are shown where the numbers are typed.
        QCOMPARE(ui->spnLeftIndent->toolTip(), QStringLiteral("0.00 \u2013 15.00 cm"));
        QCOMPARE(ui->spnSpaceBefore->toolTip(), QStringLiteral("0.00 \u2013 200.00 pt"));
        QCOMPARE(ui->spnLeftIndent->decimals(), 2);
        QCOMPARE(ui->spnLeftIndent->maximum(), 15.0);
        QCOMPARE(ui->spnSpaceAfter->maximum(), 200.0);
        QVERIFY(!ui->spnLineHeight->isEnabled());
    }

    // What the user sets reaches every selected paragraph, in Qt's lengths;
    // what the user leaves alone stays as it was.
    void appliesWhatWasSet_data()
    {
        QTest::addColumn<TFill>("fill");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("centre") << TFill([](Ui::TfrmParagraph &ui) { ui.cmbAlignment->setCurrentIndex(1); })
                                << "alignment" << QVariant(int(Qt::AlignHCenter));
        QTest::newRow("justify") << TFill([](Ui::TfrmParagraph &ui) { ui.cmbAlignment->setCurrentIndex(3); })
                                 << "alignment" << QVariant(int(Qt::AlignJustify));
        // Typed rather than set, checking that keyed-in centimetres are read: 2.54 cm must become
        // 96 units.
        QTest::newRow("left indent typed in cm") << TFill([](Ui::TfrmParagraph &ui) {
            ui.spnLeftIndent->selectAll();
            QTest::keyClicks(ui.spnLeftIndent, QStringLiteral("2.54"));
        }) << "left" << QVariant(96.0);
        QTest::newRow("right indent") << TFill([](Ui::TfrmParagraph &ui) { ui.spnRightIndent->setValue(1.27); })
                                      << "right" << QVariant(1.27 * UnitsPerCm);
        // The left indent is set to 2 first because the first-line minimum follows it; with left
        // at 0, -2 would be clamped.
        QTest::newRow("hanging first line") << TFill([](Ui::TfrmParagraph &ui) {
            ui.spnLeftIndent->setValue(2);
            ui.spnFirstLine->setValue(-2);
        }) << "first" << QVariant(-2 * UnitsPerCm);
        QTest::newRow("space before in pt") << TFill([](Ui::TfrmParagraph &ui) { ui.spnSpaceBefore->setValue(6); })
                                            << "before" << QVariant(6 * UnitsPerPoint);
        QTest::newRow("space after in pt") << TFill([](Ui::TfrmParagraph &ui) { ui.spnSpaceAfter->setValue(12); })
                                           << "after" << QVariant(12 * UnitsPerPoint);
        // 1.5 lines is expected as proportional height 150, with factor 1.5 also stored under
        // RichText::LineSpacingFactor.
        QTest::newRow("1.5 lines") << TFill([](Ui::TfrmParagraph &ui) { ui.cmbLineSpacing->setCurrentIndex(1); })
                                   << "spacing" << QVariant(QStringLiteral("proportional 150 factor 1.5"));
        QTest::newRow("double") << TFill([](Ui::TfrmParagraph &ui) { ui.cmbLineSpacing->setCurrentIndex(2); })
                                << "spacing" << QVariant(QStringLiteral("proportional 200 factor 2"));
        // 18 pt × 4/3 gives a fixed line height of 24 units, with no spacing factor stored.
        QTest::newRow("exactly 18 pt") << TFill([](Ui::TfrmParagraph &ui) {
            ui.cmbLineSpacing->setCurrentIndex(3);
            ui.spnLineHeight->setValue(18);
        }) << "spacing" << QVariant(QStringLiteral("fixed 24 factor none"));
    }

    void appliesWhatWasSet()
    {
        QFETCH(TFill, fill);
        QFETCH(QString, property);
        QFETCH(QVariant, expected);
        QTextEdit editor;
        TwoParagraphs(editor, Indented(), Indented());
        const QTextBlockFormat before = editor.document()->begin().blockFormat();
        QVERIFY(Run(editor, fill));

        for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next()) {
            const QTextBlockFormat format = block.blockFormat();
            // Line spacing is condensed into one string (type, rounded height, stored factor), so
            // one QVariant comparison covers all three.
            const auto spacing = [](const QTextBlockFormat &f) {
                const QString type = f.lineHeightType() == QTextBlockFormat::FixedHeight ? QStringLiteral("fixed")
                    : f.lineHeightType() == QTextBlockFormat::ProportionalHeight        ? QStringLiteral("proportional")
                                                                                         : QStringLiteral("single");
                const QString factor = f.hasProperty(RichText::LineSpacingFactor)
                    ? QString::number(f.doubleProperty(RichText::LineSpacingFactor)) : QStringLiteral("none");
                return QStringLiteral("%1 %2 factor %3").arg(type).arg(qRound(f.lineHeight())).arg(factor);
            };
            // values and old list the properties in the same order, so index i names the same
            // property in both.
            const QList<QPair<QString, QVariant>> values = {
                {"alignment", int(format.alignment() & Qt::AlignHorizontal_Mask)},
                {"left", format.leftMargin()},
                {"right", format.rightMargin()},
                {"first", format.textIndent()},
                {"before", format.topMargin()},
                {"after", format.bottomMargin()},
                {"spacing", spacing(format)},
            };
            const QList<QPair<QString, QVariant>> old = {
                {"alignment", int(before.alignment() & Qt::AlignHorizontal_Mask)},
                {"left", before.leftMargin()},
                {"right", before.rightMargin()},
                {"first", before.textIndent()},
                {"before", before.topMargin()},
                {"after", before.bottomMargin()},
                {"spacing", spacing(before)},
            };
            for (int i = 0; i < values.size(); ++i) {
                const QString name = values.at(i).first;
                const QVariant want = name == property ? expected : old.at(i).second;
                // The left indent moved with the hanging first line.
                if (property == u"first" && name == u"left")
                    continue;
                // Lengths come from cm or pt conversions, so doubles are compared within 0.01
                // rather than exactly.
                if (want.typeId() == QMetaType::Double)
                    QVERIFY2(qAbs(values.at(i).second.toDouble() - want.toDouble()) < 0.01,
                             qPrintable(name + u' ' + values.at(i).second.toString()));
                else
                    QCOMPARE(values.at(i).second, want);
            }
        }
        // One step of the undo takes it all back.
        editor.document()->undo();
        // Both blocks started with the same format, so after one undo each must equal before
        // again.
        for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next())
            QCOMPARE(block.blockFormat(), before);
    }

    void cancelChangesNothing()
    {
        QTextEdit editor;
        TwoParagraphs(editor, Indented(), QTextBlockFormat());
        const QTextBlockFormat first = editor.document()->begin().blockFormat();
        // Alignment is changed to Right (index 2) and then cancelled; Run must return false and
        // the format must stay.
        QVERIFY(!Run(editor, [](Ui::TfrmParagraph &ui) { ui.cmbAlignment->setCurrentIndex(2); }, false));
        QCOMPARE(editor.document()->begin().blockFormat(), first);
    }

    // Values the selected paragraphs do not share show blank and stay as
    // they were when the user sets something else.
    void differingValuesShowBlankAndStay()
    {
        QTextEdit editor;
        QTextBlockFormat second;
        second.setLeftMargin(96);
        second.setAlignment(Qt::AlignRight);
        second.setLineHeight(24, QTextBlockFormat::FixedHeight);
        TwoParagraphs(editor, Indented(), second);
        QVERIFY(Run(editor, [](Ui::TfrmParagraph &ui) {
            // -1 means no current item, since the paragraphs differ in alignment and in line
            // spacing.
            QCOMPARE(ui.cmbAlignment->currentIndex(), -1);
            QCOMPARE(ui.cmbLineSpacing->currentIndex(), -1);
            // The left indent is blank because the paragraphs have 48 and 96.
            QCOMPARE(ui.spnLeftIndent->text().trimmed(), QString());
            // Shared: no first line in the second, -24 in the first: blank too; space before differs.
            QCOMPARE(ui.spnRightIndent->value(), 0.0);
            // Only space after changes: 3 pt × 4/3 gives 4 units in both blocks, while left
            // margins, alignment, line height and first-line indent keep each block's own value.
            ui.spnSpaceAfter->setValue(3);
        }));
        const QTextBlock first = editor.document()->begin();
        QCOMPARE(first.blockFormat().leftMargin(), 48.0);
        QCOMPARE(first.next().blockFormat().leftMargin(), 96.0);
        QCOMPARE(first.next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(first.next().blockFormat().lineHeightType(), int(QTextBlockFormat::FixedHeight));
        QCOMPARE(first.blockFormat().textIndent(), -24.0);
        QCOMPARE(first.blockFormat().bottomMargin(), 4.0);
        QCOMPARE(first.next().blockFormat().bottomMargin(), 4.0);
    }

    // The first line reaches no further left than the left indent, and moves
    // in when the left indent does.
    void firstLineStopsAtTheLeftIndent()
    {
        QTextEdit editor;
        TwoParagraphs(editor, QTextBlockFormat(), QTextBlockFormat());
        QVERIFY(Run(editor, [](Ui::TfrmParagraph &ui) {
            // With left at 1.5 cm the first-line minimum becomes -1.5, so -4 is clamped to it;
            // lowering left to 1 then pulls the first line up to -1, which the tooltip range also
            // shows.
            ui.spnLeftIndent->setValue(1.5);
            QCOMPARE(ui.spnFirstLine->minimum(), -1.5);
            ui.spnFirstLine->setValue(-4);
            QCOMPARE(ui.spnFirstLine->value(), -1.5);
            ui.spnLeftIndent->setValue(1);
            QCOMPARE(ui.spnFirstLine->value(), -1.0);
            QCOMPARE(ui.spnFirstLine->toolTip(), QStringLiteral("-1.00 \u2013 15.00 cm"));
        }));
        const QTextBlockFormat format = editor.document()->begin().blockFormat();
        // 1 cm left and -1 cm first line must land within 0.01 of ±37.8 units.
        QVERIFY(qAbs(format.leftMargin() - UnitsPerCm) < 0.01);
        QVERIFY(qAbs(format.textIndent() + UnitsPerCm) < 0.01);
    }

    // "Exactly" shows the paragraph's height and needs one to be applied.
    void exactHeightIsShownAndKept()
    {
        QTextEdit editor;
        QTextBlockFormat fixed;
        // 20 pt is stored as about 26.67 units; the dialog must show it back as 20 pt.
        fixed.setLineHeight(20 * UnitsPerPoint, QTextBlockFormat::FixedHeight);
        TwoParagraphs(editor, fixed, fixed);
        QVERIFY(Run(editor, [](Ui::TfrmParagraph &ui) {
            QCOMPARE(ui.cmbLineSpacing->currentIndex(), int(TfrmParagraph::Exactly));
            QVERIFY(ui.spnLineHeight->isEnabled());
            QCOMPARE(ui.spnLineHeight->value(), 20.0);
            ui.cmbLineSpacing->setCurrentIndex(TfrmParagraph::Single);
            QVERIFY(!ui.spnLineHeight->isEnabled());
        }));
        const QTextBlockFormat format = editor.document()->begin().blockFormat();
        // Choosing Single is applied as proportional height with factor 1, not by removing the
        // line height.
        QCOMPARE(format.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
        QCOMPARE(format.doubleProperty(RichText::LineSpacingFactor), 1.0);
    }

    void cleanup()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
    }
};

KAVRO_TEST_MAIN(TestParagraphDialog)
#include "tst_paragraphdialog.moc"
