/*
 * Drives the bullets-and-numbering dialog as a user would and checks what it does to a QTextEdit
 * document. Each test builds a small document with ThreeParagraphs, places the caret or a
 * selection with Select, and runs the dialog through Run. Run's scripted handler receives the
 * dialog, lets a TFill callback click or set controls, then presses OK. Described flattens the
 * document into one comparable string of paragraphs, list numbers, bullets and levels. The last
 * test chains the paragraph, borders and bullets dialogs and checks that their results survive the
 * native format, RTF and PDF export.
 */
#include "../richtext/richsample.h"
#include "bulletsdialog.h"
#include "nativeformat.h"
#include "paragraphbordersdialog.h"
#include "paragraphdialog.h"
#include "pdftext.h"
#include "richlistbullet.h"
#include "richtextproperties.h"
#include "rtfreader.h"
#include "rtfwriter.h"
#include "scripteddialogs.h"
#include "testmain.h"
#include "trvpdf.h"
#include "ui_bulletsdialog.h"
#include "ui_paragraphbordersdialog.h"
#include "ui_paragraphdialog.h"

#include <QApplication>
#include <QBuffer>
#include <QColorDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextList>
#include <QtTest>

#include <functional>

using TFill = std::function<void(TfrmBullets &)>;
// Registering the callback type lets QTest data tables carry a TFill as a column, as
// appliesTheChoice_data does.
Q_DECLARE_METATYPE(TFill)

namespace {

// Three paragraphs "one", "two", "three"; the first two in a list of that format when it is valid.
void ThreeParagraphs(QTextEdit &editor, const QTextListFormat &list)
{
    QTextCursor cursor(editor.document());
    cursor.insertText(QStringLiteral("one"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("two"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("three"));
    // A default QTextListFormat has an undefined style and no bullet property, so passing one
    // leaves all three paragraphs plain; a format that carries only a custom bullet character
    // still makes a list.
    if (list.style() != QTextListFormat::ListStyleUndefined || list.hasProperty(RichText::ListBulletCharacter)) {
        // createList turns the first block into the list's first item; add then joins the second
        // block to the same list, so "three" stays outside it.
        QTextList *made = QTextCursor(editor.document()->begin()).createList(list);
        made->add(editor.document()->begin().next());
    }
}

// Builds a list format from a style and a nesting level; the indent is the value Described reports
// as the level.
QTextListFormat ListOf(QTextListFormat::Style style, int indent = 1)
{
    QTextListFormat format;
    format.setStyle(style);
    format.setIndent(indent);
    return format;
}

// Selects from the start of one paragraph into another (or puts the caret in the first).
void Select(QTextEdit &editor, int from, int to)
{
    QTextCursor cursor(editor.document()->findBlockByNumber(from));
    if (to != from) {
        // Ends one character into paragraph "to", so the selection touches both paragraphs; e.g.
        // from 0 to 1 anchors at the start of "one" and ends after the "t" of "two".
        cursor.setPosition(editor.document()->findBlockByNumber(to).position() + 1, QTextCursor::KeepAnchor);
    }
    editor.setTextCursor(cursor);
}

QListWidgetItem *Item(QListWidget *list, const QString &text)
{
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    // value(0) yields nullptr when no item has exactly this text, which Click checks with QVERIFY.
    return found.value(0);
}

// Returns a fill that picks an item by mouse, on the bullets page for "bullets" and on the
// numbering page for any other name, so the dialog reacts through the same signals as a real
// click.
TFill Click(const char *page, const QString &text)
{
    // The page name is copied into a QByteArray so the callback does not depend on the caller's
    // char pointer after Click returns.
    return [page = QByteArray(page), text](TfrmBullets &dialog) {
        QListWidget *list = page == "bullets" ? dialog.ui()->lstBullets : dialog.ui()->lstNumbering;
        // The list must be on the visible tab, or its item rectangles could not be clicked.
        dialog.ui()->tabPages->setCurrentWidget(list->parentWidget());
        QListWidgetItem *item = Item(list, text);
        QVERIFY(item);
        // Clicks the centre of the item's rectangle in the viewport, the widget that receives
        // mouse events for a QListWidget.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    };
}

// Each paragraph as "text: list kind level" ("text: -" out of lists); items of one list share a number.
QString Described(const QTextDocument &doc)
{
    QStringList parts;
    QList<const QTextList *> lists;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextList *list = block.textList();
        if (!list) {
            parts << block.text() + QStringLiteral(": -");
            continue;
        }
        // Lists are numbered by first appearance, so paragraphs of one QTextList share a number
        // and a second list further down becomes list 2.
        if (!lists.contains(list))
            lists << list;
        const QTextListFormat format = list->format();
        // Bulleted lists are described by their bullet; numbered lists, whose bullet is empty, by
        // each item's own label, e.g. "1." for the first item and "2." for the second of a decimal
        // list.
        const QString bullet = RichListBullet::Bullet(format);
        parts << QStringLiteral("%1: list %2 %3 level %4")
                     .arg(block.text())
                     .arg(lists.indexOf(list) + 1)
                     .arg(bullet.isEmpty() ? list->itemText(block) : bullet)
                     .arg(format.indent());
    }
    return parts.join(QStringLiteral("; "));
}

// Returns what RunBulletsDialog returns; choose, when given, supplies the character for the symbol
// window and makes the "Character..." button appear.
bool Run(QTextEdit &editor, const TFill &fill, std::function<std::optional<QString>(const QFont &)> choose = {})
{
    TScriptedDialogs dialogs;
    // The handler receives the dialog when it would run modally: it shows it, waits until it is on
    // screen so clicks reach it, lets fill act, then presses OK and reports the dialog's result.
    dialogs.ExecHandlers << [&](QDialog &shown) {
        auto &dialog = dynamic_cast<TfrmBullets &>(shown);
        dialog.show();
        // -1 reports that the window never appeared on screen.
        if (!QTest::qWaitForWindowExposed(&dialog))
            return -1;
        fill(dialog);
        dialog.ui()->btnsDialog->button(QDialogButtonBox::Ok)->click();
        return dialog.result();
    };
    return RunBulletsDialog(&editor, std::move(choose));
}

} // namespace

class TestBulletsDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void controls()
    {
        // Built directly, without RunBulletsDialog and so without a symbol window, to check its
        // fixed contents.
        TfrmBullets dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("TfrmBullets"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Bullets and Numbering"));
        QStringList bullets;
        for (int i = 0; i < dialog.ui()->lstBullets->count(); ++i)
            bullets << dialog.ui()->lstBullets->item(i)->text();
        QCOMPARE(bullets, (QStringList{"None", "\u2022", "\u25E6", "\u25AA", "\u2013", "\u2713", "\u27A2", "\u2666", "\u2605"}));
        QStringList numbers;
        for (int i = 0; i < dialog.ui()->lstNumbering->count(); ++i)
            numbers << dialog.ui()->lstNumbering->item(i)->text();
        QCOMPARE(numbers, (QStringList{"None", "1. 2. 3.", "a. b. c.", "A. B. C.", "i. ii. iii.", "I. II. III."}));
        // Levels run from 1 to 9; the data rows below set levels inside this range.
        QCOMPARE(dialog.ui()->spnLevel->minimum(), 1);
        QCOMPARE(dialog.ui()->spnLevel->maximum(), 9);
        // Without a symbol window there is no "Character...".
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(!dialog.ui()->btnCharacter->isVisible());
        dialog.close();
    }

    // Start: a disc list of "one" and "two", "three" plain.
    void appliesTheChoice_data()
    {
        // Each row gives the paragraphs to select, the fill to perform and the expected Described
        // string; with only the caret, the choice applies to the whole list the caret is in, here
        // both "one" and "two".
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<TFill>("fill");
        QTest::addColumn<QString>("expected");
        QTest::newRow("caret: the whole list gets numbers") << 0 << 0 << Click("numbers", "1. 2. 3.")
            << "one: list 1 1. level 1; two: list 1 2. level 1; three: -";
        QTest::newRow("caret: a bullet of our own") << 1 << 1 << Click("bullets", "\u2713")
            << "one: list 1 \u2713 level 1; two: list 1 \u2713 level 1; three: -";
        QTest::newRow("caret: upper roman at level 3") << 0 << 0 << TFill([](TfrmBullets &dialog) {
            Click("numbers", "I. II. III.")(dialog);
            dialog.ui()->spnLevel->setValue(3);
        }) << "one: list 1 I. level 3; two: list 1 II. level 3; three: -";
        QTest::newRow("caret: level only") << 0 << 0 << TFill([](TfrmBullets &dialog) {
            dialog.ui()->spnLevel->setValue(2);
        }) << "one: list 1 \u2022 level 2; two: list 1 \u2022 level 2; three: -";
        QTest::newRow("caret: none") << 0 << 0 << Click("numbers", "None") << "one: -; two: -; three: -";
        // Paragraphs 1 to 2 span the list item "two" and the plain "three": both move into a new
        // lettered list while "one" stays in the disc list.
        QTest::newRow("selection across the list's end") << 1 << 2 << Click("numbers", "a. b. c.")
            << "one: list 1 \u2022 level 1; two: list 2 a. level 1; three: list 2 b. level 1";
        // A plain paragraph given a bullet becomes a list of its own, not a third item of the list
        // above it.
        QTest::newRow("plain paragraph gets a dash") << 2 << 2 << Click("bullets", "\u2013")
            << "one: list 1 \u2022 level 1; two: list 1 \u2022 level 1; three: list 2 \u2013 level 1";
        // Pressing OK without touching any control leaves the document as it was.
        QTest::newRow("nothing chosen") << 0 << 0 << TFill([](TfrmBullets &) {})
            << "one: list 1 \u2022 level 1; two: list 1 \u2022 level 1; three: -";
    }

    void appliesTheChoice()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(TFill, fill);
        QFETCH(QString, expected);
        QTextEdit editor;
        // Every row starts from a disc list of "one" and "two" with "three" plain.
        ThreeParagraphs(editor, ListOf(QTextListFormat::ListDisc));
        const QString before = Described(*editor.document());
        Select(editor, from, to);
        QVERIFY(Run(editor, fill));
        QCOMPARE(Described(*editor.document()), expected);
        // When the dialog changed anything, one undo must restore the earlier state, so the whole
        // change is a single undo step; rows that change nothing skip the undo.
        if (expected != before) {
            editor.document()->undo();
            QCOMPARE(Described(*editor.document()), before);
        }
    }

    // The window shows the list of the caret; paragraphs of different kinds
    // show no choice, and OK leaves them as they were.
    void showsTheList()
    {
        QTextEdit editor;
        QTextListFormat own = ListOf(QTextListFormat::ListDisc, 2);
        // A star bullet on a disc list at level 2, so the dialog must show the bullet property
        // rather than the style's disc.
        RichListBullet::SetBullet(own, QStringLiteral("\u2605"));
        ThreeParagraphs(editor, own);
        Select(editor, 0, 0);
        QVERIFY(Run(editor, [](TfrmBullets &dialog) {
            QCOMPARE(dialog.ui()->tabPages->currentWidget(), dialog.ui()->tabBullets);
            QCOMPARE(dialog.ui()->lstBullets->selectedItems().value(0)->text(), QStringLiteral("\u2605"));
            QCOMPARE(dialog.ui()->spnLevel->value(), 2);
        }));
        // Paragraphs 1 to 2 mix a list item with a plain paragraph.
        Select(editor, 1, 2);
        QVERIFY(Run(editor, [](TfrmBullets &dialog) {
            QVERIFY(!dialog.Choice());
            // The list that has the focus shows a current item, but nothing is chosen.
            QVERIFY(dialog.ui()->lstBullets->selectedItems().isEmpty());
            QVERIFY(dialog.ui()->lstNumbering->selectedItems().isEmpty());
            // Paragraphs outside lists have no level: the list item's shows.
            QCOMPARE(dialog.ui()->spnLevel->value(), 2);
        }));
        // Neither run chose anything, so the star list at level 2 is unchanged.
        QCOMPARE(Described(*editor.document()),
                 QStringLiteral("one: list 1 \u2605 level 2; two: list 1 \u2605 level 2; three: -"));
    }

    // "Character..." asks the symbol window in the paragraph's font; the
    // character joins the page and becomes the list's bullet.
    void characterOfTheUsersChoice()
    {
        QTextEdit editor;
        // The default list format makes ThreeParagraphs leave all three paragraphs plain.
        ThreeParagraphs(editor, QTextListFormat());
        QTextCursor all(editor.document());
        all.select(QTextCursor::Document);
        QTextCharFormat serif;
        serif.setFontFamilies({QStringLiteral("Liberation Serif")});
        // One font family for every paragraph, so the test can see which font the symbol window is
        // asked with.
        all.mergeCharFormat(serif);
        Select(editor, 0, 1);
        QString askedFamily;
        const bool applied = Run(
            editor,
            [](TfrmBullets &dialog) {
                QVERIFY(dialog.ui()->btnCharacter->isVisible());
                // Clicking calls the choose callback below; the character it returns joins the
                // bullets page and is selected.
                dialog.ui()->btnCharacter->click();
                QCOMPARE(dialog.ui()->lstBullets->selectedItems().value(0)->text(), QStringLiteral("\u263A"));
            },
            [&](const QFont &font) -> std::optional<QString> {
                askedFamily = font.families().value(0);
                return QStringLiteral("\u263A");
            });
        QVERIFY(applied);
        QCOMPARE(askedFamily, QStringLiteral("Liberation Serif"));
        QCOMPARE(Described(*editor.document()),
                 QStringLiteral("one: list 1 \u263A level 1; two: list 1 \u263A level 1; three: -"));
    }

    // What the three paragraph windows set survives the native format and
    // RTF, and prints to PDF.
    void resultsSurviveFilesAndPdf()
    {
        QTextEdit editor;
        // The page layout the editor's documents carry.
        QTextFrameFormat root = editor.document()->rootFrame()->frameFormat();
        // An A4 page in millimetres with 20 mm margins on every side, set on the root frame where
        // the document carries its page layout.
        root.setProperty(RichText::PageWidthMm, 210.0);
        root.setProperty(RichText::PageHeightMm, 297.0);
        for (int margin : {RichText::PageMarginLeftMm, RichText::PageMarginTopMm, RichText::PageMarginRightMm,
                           RichText::PageMarginBottomMm})
            root.setProperty(margin, 20.0);
        editor.document()->rootFrame()->setFrameFormat(root);
        ThreeParagraphs(editor, QTextListFormat());
        QTextCursor all(editor.document());
        all.select(QTextCursor::Document);
        // One character format everywhere, so the native, RTF and PDF results all start from the
        // same font.
        all.setCharFormat(RichSample::Font(QStringLiteral("Arial"), 12));
        TScriptedDialogs dialogs;
        // Handlers are queued in the order the dialogs open: paragraph, borders, then bullets;
        // each returns Accepted in place of the user pressing OK.
        dialogs.ExecHandlers << [](QDialog &shown) {
            Ui::TfrmParagraph &ui = *dynamic_cast<TfrmParagraph &>(shown).ui();
            ui.cmbAlignment->setCurrentIndex(3);
            ui.spnLeftIndent->setValue(1.27);
            ui.spnFirstLine->setValue(0.5);
            ui.spnSpaceBefore->setValue(6);
            ui.cmbLineSpacing->setCurrentIndex(TfrmParagraph::Exactly);
            ui.spnLineHeight->setValue(15);
            return int(QDialog::Accepted);
        };
        dialogs.ExecHandlers << [&dialogs](QDialog &shown) {
            Ui::TfrmParagraphBorders &ui = *dynamic_cast<TfrmParagraphBorders &>(shown).ui();
            ui.chkLeft->click();
            ui.spnLeftWidth->setValue(1.5);
            ui.chkBottom->click();
            ui.spnPadding->setValue(3);
            // The colour dialog opens while the borders handler is still running, so its handler
            // goes to the front of the queue, ahead of the bullets handler, before the background
            // button is clicked.
            dialogs.ExecHandlers.prepend([](QDialog &colors) {
                dynamic_cast<QColorDialog &>(colors).setCurrentColor(QColor(220, 235, 255));
                return int(QDialog::Accepted);
            });
            ui.btnBackground->click();
            return int(QDialog::Accepted);
        };
        dialogs.ExecHandlers << [](QDialog &shown) {
            auto &dialog = dynamic_cast<TfrmBullets &>(shown);
            // Sets the current item directly instead of clicking; the dialog still takes it as the
            // chosen bullet.
            dialog.ui()->lstBullets->setCurrentItem(Item(dialog.ui()->lstBullets, QStringLiteral("\u27A2")));
            dialog.ui()->spnLevel->setValue(2);
            return int(QDialog::Accepted);
        };
        Select(editor, 0, 1);
        QVERIFY(RunParagraphDialog(&editor));
        QVERIFY(RunParagraphBordersDialog(&editor));
        QVERIFY(RunBulletsDialog(&editor));
        // All four handlers, including the colour dialog's, were used up.
        QVERIFY(dialogs.ExecHandlers.isEmpty());
        const QTextDocument &original = *editor.document();
        QCOMPARE(original.begin().blockFormat().lineHeightType(), int(QTextBlockFormat::FixedHeight));
        QCOMPARE(original.begin().blockFormat().doubleProperty(RichText::BorderLeftWidth), 1.5);
        QCOMPARE(original.begin().textList()->format().stringProperty(RichText::ListBulletCharacter),
                 QStringLiteral("\u27A2"));

        QTextDocument native;
        {
            // Serialises to the native format and reads it back into a fresh document, which
            // SameDocument compares with the original, describing any difference as text.
            QByteArray bytes = NativeBytes(original);
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            QString error;
            QVERIFY2(ReadNative(&buffer, &native, &error), qPrintable(error));
        }
        QString difference;
        QVERIFY2(SameDocument(original, native, &difference), qPrintable(difference));

        QByteArray rtf;
        {
            QBuffer buffer(&rtf);
            buffer.open(QIODevice::WriteOnly);
            TRtfWriter writer;
            // Writes RTF into memory, then reads it into another document, which must match the
            // original just as the native copy did.
            QVERIFY2(writer.write(&buffer, &original), qPrintable(writer.errorString()));
        }
        QTextDocument fromRtf;
        {
            QBuffer buffer(&rtf);
            buffer.open(QIODevice::ReadOnly);
            TRtfReader reader;
            QVERIFY2(reader.read(&buffer, &fromRtf), qPrintable(reader.errorString()));
        }
        QVERIFY2(SameDocument(original, fromRtf, &difference), qPrintable(difference));

        QTemporaryDir folder;
        TRichViewPDF pdf;
        {
            QByteArray bytes = NativeBytes(original);
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            // The PDF exporter loads its own copy of the document from the native bytes.
            QVERIFY(ReadNative(&buffer, &pdf.RichView()));
        }
        const QString path = folder.filePath(QStringLiteral("paragraphs.pdf"));
        pdf.Export(path);
        // Reads back the text of each exported page; three short paragraphs fit on one A4 page.
        const QStringList pages = PageTexts(path);
        QCOMPARE(pages.size(), 1);
        // The bullet is drawn as text beside each item.
        QVERIFY2(pages.first().contains(QStringLiteral("\u27A2")), qPrintable(pages.first()));
        QVERIFY(pages.first().contains(QStringLiteral("three")));
    }

    // Runs after each test: any window still visible means a test or a dialog failed to close it.
    void cleanup()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
    }
};

KAVRO_TEST_MAIN(TestBulletsDialog)
#include "tst_bulletsdialog.moc"
