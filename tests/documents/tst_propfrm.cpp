/*
 * Tests TfrmProp, the properties dialog for the item at a cursor, which can be a table, a picture,
 * a horizontal line or text. TItems builds a document with one of each and records a position for
 * each. Answer queues a handler on TScriptedDialogs that shows the dialog, lets the test set or
 * read its controls, and then clicks OK or Cancel; Edit on a cursor then runs that dialog and
 * returns whether it was accepted. Results are read back through RichItemProperties::ItemAt. The
 * last test carries the stored names, tags, picture and line settings through the native format
 * and RTF, and then into a PDF export.
 */
#include "nativeformat.h"
#include "propfrm.h"
#include "richediting.h"
#include "richpicture.h"
#include "richtableediting.h"
#include "richtextproperties.h"
#include "rtfreader.h"
#include "rtfwriter.h"
#include "trvpdf.h"
#include "scripteddialogs.h"
#include "testmain.h"
#include "ui_propfrm.h"

#include "../richtext/richsample.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

namespace {

// A document of text, a picture, a line and a table, with a cursor at each.
struct TItems
{
    QTextDocument doc;
    // One position per item, so a cursor can be placed on any of them with At.
    int text = 0, picture = 0, line = 0, table = 0;

    TItems()
    {
        QTextCursor cursor(&doc);
        cursor.insertText(QStringLiteral("Dear parents"));
        // Position 3 lies inside the word "Dear", in the first block.
        text = 3;
        cursor.insertBlock();
        // Taken just before the insert, so it is the position where the picture character lands.
        picture = cursor.position();
        RichPicture::Insert(cursor, RichSample::PngBytes());
        cursor.insertBlock();
        RichEditing::InsertHorizontalLine(cursor);
        // The position of the line is found by scanning the blocks for the HorizontalRule
        // property; if more than one matched, the last would win.
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
            if (block.blockFormat().hasProperty(RichText::HorizontalRule))
                line = block.position();
        cursor.movePosition(QTextCursor::End);
        RichTableEditing::InsertTable(cursor, 2, 2);
        // The tests rely on this position being inside the table, since namesAndTagsAreStored
        // calls currentTable there.
        table = cursor.position();
    }

    QTextCursor At(int position)
    {
        // A fresh cursor with no selection on each call, so earlier edits leave no cursor state
        // behind.
        QTextCursor cursor(&doc);
        cursor.setPosition(position);
        return cursor;
    }
};

// Runs the dialog through the seam: `fill` sets its controls, then OK (or Cancel).
int Answer(TScriptedDialogs &dialogs, std::function<void(TfrmProp &)> fill, bool ok = true)
{
    // fill and ok are captured by value because the handler runs later, when Edit opens the
    // dialog, after Answer has returned.
    dialogs.ExecHandlers << [fill, ok](QDialog &dialog) {
        auto &prop = static_cast<TfrmProp &>(dialog);
        prop.show();
        fill(prop);
        (ok ? prop.ui()->btnOk : prop.ui()->btnCancel)->click();
        // The result after the click is what Edit receives as the dialog's answer.
        return prop.result();
    };
    // Always returns 0, and no caller uses the value.
    return 0;
}

QStringList VisiblePages(const TfrmProp &prop)
{
    QStringList pages;
    QTabWidget *control = prop.ui()->PageControl1;
    // A hidden tab control counts as no pages, which is what the table row expects.
    if (!control->isVisible())
        return pages;
    // Only the tabs still visible are listed, each by its page widget's object name.
    for (int index = 0; index < control->count(); ++index)
        if (control->isTabVisible(index))
            pages << control->widget(index)->objectName();
    return pages;
}

}

class TestPropFrm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachItemShowsItsPage_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<bool>("nameEnabled");
        QTest::addColumn<QString>("name");
        // A table gets no property page, only the name and tag boxes, and the name box stays
        // usable.
        QTest::newRow("table: names only") << "table" << QStringList() << true << "";
        QTest::newRow("picture") << "picture" << QStringList{"tsPicture"} << true << "";
        // Lines and text cannot be named: the name box is disabled and shows a note instead.
        QTest::newRow("line") << "line" << QStringList{"tsBreak"} << false << "(not available for breaks)";
        QTest::newRow("text") << "text" << QStringList{"tsText"} << false << "(not available for text)";
    }

    void eachItemShowsItsPage()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, pages);
        QFETCH(bool, nameEnabled);
        QFETCH(QString, name);
        TItems items;
        const int position = item == "table" ? items.table : item == "picture" ? items.picture
                           : item == "line" ? items.line : items.text;
        TScriptedDialogs dialogs;
        QStringList shown;
        bool enabled = false;
        QString nameText;
        Answer(dialogs, [&](TfrmProp &prop) {
            shown = VisiblePages(prop);
            enabled = prop.ui()->txtName->isEnabled();
            nameText = prop.ui()->txtName->text();
        }, false);
        QTextCursor cursor = items.At(position);
        // Shared is one dialog reused for every edit, which is why state left from an earlier use
        // can matter (see aLineOfAnotherColourKeepsIt).
        QVERIFY(!TfrmProp::Shared().Edit(cursor));
        QCOMPARE(shown, pages);
        QCOMPARE(enabled, nameEnabled);
        QCOMPARE(nameText, name);
    }

    void namesAndTagsAreStored()
    {
        TItems items;
        TScriptedDialogs dialogs;
        // A dialog of its own instead of Shared; Answer queues a new handler before each of the
        // two Edit calls.
        TfrmProp prop;
        for (int position : {items.table, items.picture}) {
            Answer(dialogs, [](TfrmProp &p) {
                p.ui()->txtName->setText(QStringLiteral("Scores"));
                p.ui()->txtTag->setText(QStringLiteral("term 1"));
            });
            QTextCursor cursor = items.At(position);
            QVERIFY(prop.Edit(cursor));
        }
        // A table's name and tag are stored as properties of its table format.
        const QTextTableFormat table = items.At(items.table).currentTable()->format();
        QCOMPARE(table.stringProperty(RichText::ItemName), QStringLiteral("Scores"));
        QCOMPARE(table.stringProperty(RichText::ItemTag), QStringLiteral("term 1"));
        const TRichItem picture = RichItemProperties::ItemAt(items.At(items.picture));
        QCOMPARE(picture.Kind, TRichItemKind::Picture);
        QCOMPARE(picture.Name, QStringLiteral("Scores"));
        // Naming a picture keeps its image data byte for byte.
        QCOMPARE(picture.PictureBytes, RichSample::PngBytes());
        // One undo step each.
        items.doc.undo();
        QVERIFY(RichItemProperties::ItemAt(items.At(items.picture)).Name.isEmpty());
    }

    void textChangesOnlyItsTag()
    {
        TItems items;
        // "Dear" (positions 0 to 4) is made bold, so position 2 sits inside a bold run.
        QTextCursor bold = items.At(0);
        bold.setPosition(4, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setFontWeight(QFont::Bold);
        bold.mergeCharFormat(format);
        TScriptedDialogs dialogs;
        Answer(dialogs, [](TfrmProp &p) { p.ui()->txtTag->setText(QStringLiteral("greeting")); });
        QTextCursor cursor = items.At(2);
        QVERIFY(TfrmProp::Shared().Edit(cursor));
        // charFormat reads the character before the cursor, here the "e" of "Dear", which gains
        // the tag and stays bold.
        QCOMPARE(items.At(2).charFormat().stringProperty(RichText::ItemTag), QStringLiteral("greeting"));
        QCOMPARE(items.At(2).charFormat().fontWeight(), int(QFont::Bold));
        // Position 7 in "parents" gets no tag, so the change does not spread past the run around
        // the cursor.
        QVERIFY(!items.At(7).charFormat().hasProperty(RichText::ItemTag));
        QCOMPARE(items.doc.toPlainText().left(12), QStringLiteral("Dear parents"));
    }

    void lineWidthAndColour_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<int>("storedWidth");
        QTest::addColumn<QColor>("storedColour");
        QTest::newRow("red, 3 points") << "3" << "rbBreakRed" << 3 << QColor(255, 0, 0);
        QTest::newRow("green 0x008000") << "2" << "rbBreakGreen" << 2 << QColor(0, 0x80, 0);
        QTest::newRow("blue 0xFF0000") << "2" << "rbBreakBlue" << 2 << QColor(0, 0, 255);
        // Normal stores an invalid QColor, meaning the line has no colour of its own.
        QTest::newRow("as normal text") << "4" << "rbBreakNormal" << 4 << QColor();
        // A width that is not an integer falls back to 1, and so does an empty one.
        QTest::newRow("no integer gives 1") << "abc" << "rbBreakRed" << 1 << QColor(255, 0, 0);
        QTest::newRow("empty gives 1") << "" << "rbBreakRed" << 1 << QColor(255, 0, 0);
    }

    void lineWidthAndColour()
    {
        QFETCH(QString, width);
        QFETCH(QString, colour);
        QFETCH(int, storedWidth);
        QFETCH(QColor, storedColour);
        TItems items;
        TScriptedDialogs dialogs;
        Answer(dialogs, [&](TfrmProp &p) {
            p.ui()->txtBreakWidth->setText(width);
            // The colour button is found by the object name given in the data row.
            p.findChild<QRadioButton *>(colour)->setChecked(true);
            p.ui()->txtTag->setText(QStringLiteral("divider"));
        });
        QTextCursor cursor = items.At(items.line);
        QVERIFY(TfrmProp::Shared().Edit(cursor));
        const TRichItem line = RichItemProperties::ItemAt(items.At(items.line));
        QCOMPARE(line.Kind, TRichItemKind::Line);
        QCOMPARE(line.LineWidth, storedWidth);
        QCOMPARE(line.LineColor, storedColour);
        QCOMPARE(line.Tag, QStringLiteral("divider"));
    }

    void aLineOfAnotherColourKeepsIt()
    {
        TItems items;
        TRichItem grey = RichItemProperties::ItemAt(items.At(items.line));
        // Grey matches none of the dialog's colour buttons.
        grey.LineColor = QColor(128, 128, 128);
        QTextCursor cursor = items.At(items.line);
        RichItemProperties::Apply(cursor, grey);
        TScriptedDialogs dialogs;
        bool noneChosen = false;
        Answer(dialogs, [&](TfrmProp &p) {
            // Neither Normal nor Red is checked, so the group shows no choice for a colour it does
            // not offer.
            noneChosen = !p.ui()->rbBreakNormal->isChecked() && !p.ui()->rbBreakRed->isChecked();
        });
        // A red line before leaves the group on red in the shared dialog: that must not carry over.
        TRichItem red = grey;
        red.LineColor = QColor(255, 0, 0);
        // Filling the shared dialog with red first leaves red checked; Edit has to clear that, or
        // OK would turn the grey line red.
        TfrmProp::Shared().Fill(red);
        QVERIFY(TfrmProp::Shared().Edit(cursor));
        QVERIFY(noneChosen);
        // OK with no colour chosen keeps the line's own grey.
        QCOMPARE(RichItemProperties::ItemAt(items.At(items.line)).LineColor, QColor(128, 128, 128));
    }

    void cancelLeavesTheItem()
    {
        TItems items;
        TScriptedDialogs dialogs;
        Answer(dialogs, [](TfrmProp &p) {
            p.ui()->txtName->setText(QStringLiteral("typed"));
            p.ui()->rbPicMiddle->setChecked(true);
        }, false);
        // The undo count is taken before Edit; Cancel must add no undo step.
        const int steps = items.doc.availableUndoSteps();
        QTextCursor cursor = items.At(items.picture);
        QVERIFY(!TfrmProp::Shared().Edit(cursor));
        const TRichItem picture = RichItemProperties::ItemAt(items.At(items.picture));
        QVERIFY(picture.Name.isEmpty());
        QVERIFY(!picture.PictureMiddle);
        QCOMPARE(items.doc.availableUndoSteps(), steps);
    }

    void changingThePicture()
    {
        TItems items;
        QTemporaryDir folder;
        const QString broken = folder.filePath(QStringLiteral("broken.jpg"));
        const QString good = folder.filePath(QStringLiteral("photo.jpg"));
        // An empty file, which cannot load as an image.
        QFile(broken).open(QIODevice::WriteOnly);
        QFile file(good);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(RichSample::JpegBytes());
        file.close();
        TScriptedDialogs dialogs;
        // The two file prompts are answered in order: first the broken file, then the good one.
        dialogs.FileAnswers << broken << good;
        bool keptAfterBroken = false;
        Answer(dialogs, [&](TfrmProp &p) {
            const QPixmap before = p.ui()->Image1->pixmap();
            p.ui()->btnChangePicture->click();
            // After the broken file, the preview must still show the earlier picture, unchanged.
            keptAfterBroken = !p.ui()->Image1->pixmap().isNull()
                              && p.ui()->Image1->pixmap().toImage() == before.toImage();
            p.ui()->btnChangePicture->click();
            p.ui()->rbPicMiddle->setChecked(true);
        });
        QTextCursor cursor = items.At(items.picture);
        QVERIFY(TfrmProp::Shared().Edit(cursor));
        QVERIFY(keptAfterBroken);
        // Only the broken file raises a message, and it is an error.
        QCOMPARE(dialogs.Messages().size(), 1);
        QCOMPARE(dialogs.Messages()[0].icon, TMsgIcon::Error);
        const TRichItem picture = RichItemProperties::ItemAt(items.At(items.picture));
        QCOMPARE(picture.PictureBytes, RichSample::JpegBytes());
        QCOMPARE(picture.PictureKind, QStringLiteral("jpeg"));
        QVERIFY(picture.PictureMiddle);
        // The stored picture takes its size from the new image.
        QCOMPARE(picture.Picture.size(), QSize(40, 30));
        // Request 0 is the dialog itself, so index 1 is the first file prompt, which carries this
        // title.
        QCOMPARE(dialogs.Requests[1].title, QStringLiteral("Changing Image"));
    }

    // What the dialog sets survives our own format and RTF, and prints.
    void propertiesSurviveSavingAndExport_data()
    {
        QTest::addColumn<QString>("through");
        QTest::newRow("native format") << "native";
        QTest::newRow("rtf") << "rtf";
    }

    void propertiesSurviveSavingAndExport()
    {
        QFETCH(QString, through);
        TItems items;
        // Reads an item, changes it and applies it back directly, without the dialog.
        const auto set = [&](int position, auto change) {
            TRichItem item = RichItemProperties::ItemAt(items.At(position));
            change(item);
            QTextCursor cursor = items.At(position);
            RichItemProperties::Apply(cursor, item);
        };
        set(items.table, [](TRichItem &i) { i.Name = "Scores"; i.Tag = "t1"; });
        set(items.picture, [](TRichItem &i) { i.Name = "Logo"; i.Tag = "p1"; i.PictureMiddle = true; });
        set(items.line, [](TRichItem &i) { i.LineWidth = 3; i.LineColor = QColor(0, 0x80, 0); i.Tag = "l1"; });
        set(items.text, [](TRichItem &i) { i.Tag = "x1"; });

        QTextDocument copy;
        if (through == "native") {
            TNativeReader reader;
            // A round trip through the native bytes into a new document.
            QVERIFY(reader.Read(NativeBytes(items.doc), &copy));
        } else {
            QBuffer buffer;
            buffer.open(QIODevice::ReadWrite);
            TRtfWriter writer;
            QVERIFY(writer.write(&buffer, &items.doc));
            // Rewound so that the reader starts from the beginning of what was written.
            buffer.seek(0);
            TRtfReader reader;
            // On failure, the reader's error text is shown with the test result.
            QVERIFY2(reader.read(&buffer, &copy), qPrintable(reader.errorString()));
        }
        // The positions from the original document are reused on the copy, which relies on the
        // round trip keeping the same layout.
        const auto at = [&copy](int position) {
            QTextCursor cursor(&copy);
            cursor.setPosition(position);
            return RichItemProperties::ItemAt(cursor);
        };
        QCOMPARE(at(items.table).Name, QStringLiteral("Scores"));
        QCOMPARE(at(items.table).Tag, QStringLiteral("t1"));
        QCOMPARE(at(items.picture).Name, QStringLiteral("Logo"));
        QVERIFY(at(items.picture).PictureMiddle);
        QCOMPARE(at(items.picture).PictureBytes, RichSample::PngBytes());
        QCOMPARE(at(items.line).LineWidth, 3);
        QCOMPARE(at(items.line).LineColor, QColor(0, 0x80, 0));
        QCOMPARE(at(items.line).Tag, QStringLiteral("l1"));
        QCOMPARE(at(items.text).Tag, QStringLiteral("x1"));

        QTemporaryDir folder;
        TRichViewPDF pdf;
        // The copy is saved again in the native format and loaded into the PDF view; only a
        // non-empty file is required.
        QVERIFY(TNativeReader().Read(NativeBytes(copy), &pdf.RichView()));
        pdf.Export(folder.filePath(QStringLiteral("items.pdf")));
        QVERIFY(QFileInfo(folder.filePath(QStringLiteral("items.pdf"))).size() > 0);
    }
};

KAVRO_TEST_MAIN(TestPropFrm)
#include "tst_propfrm.moc"
