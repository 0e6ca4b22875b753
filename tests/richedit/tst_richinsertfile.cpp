/*
 * Tests the Insert File command end to end. A source document with bold text, a PNG picture, a
 * table and its own page width and background is saved to a temporary file, either as native bytes
 * or as RTF. That file is inserted through scripted dialogs into an editor holding "BeforeAfter"
 * with the caret between the words. The checks cover where the text lands, whether formats,
 * picture bytes and a drawable image resource come along, that the target keeps its page
 * properties, where the caret ends up, and that one undo reverts the insert. Further cases cover
 * replacing a selection directly through InsertDocumentFile, files that cannot be read (one error
 * message, text and undo stack untouched), and cancelling.
 */
#include "nativeformat.h"
#include "nativelayout.h"
#include "richedit.h"
#include "richinsertfile.h"
#include "richtextproperties.h"
#include "rtfwriter.h"
#include "scripteddialogs.h"
#include "testmain.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

namespace {

QByteArray PngBytes()
{
    QImage image(12, 10, QImage::Format_RGB32);
    image.fill(QColor(10, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A document to insert: bold text, a picture, a table, and a page layout
// and background of its own that must not come along.
std::unique_ptr<QTextDocument> Source()
{
    auto doc = std::make_unique<QTextDocument>();
    QTextCursor cursor(doc.get());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("Bold"), bold);
    cursor.insertBlock();
    const QByteArray png = PngBytes();
    QTextImageFormat picture;
    picture.setName(QStringLiteral("inserted-picture"));
    // The picture keeps its encoded bytes and kind as format properties, and its image is also
    // registered as a resource under the format's name so the source itself can draw it.
    picture.setProperty(RichText::PictureBytes, png);
    picture.setProperty(RichText::PictureKind, QStringLiteral("png"));
    doc->addResource(QTextDocument::ImageResource, QUrl(picture.name()), QImage::fromData(png));
    cursor.insertImage(picture);
    QTextTable *table = cursor.insertTable(1, 2);
    table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("Cell"));
    QTextFrameFormat root = doc->rootFrame()->frameFormat();
    root.setProperty(RichText::PageWidthMm, 100.0);
    root.setProperty(RichText::DocumentBackgroundColor, QColor(Qt::red));
    doc->rootFrame()->setFrameFormat(root);
    return doc;
}

QByteArray Rtf(const QTextDocument &doc)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Serialises the whole document into the in-memory buffer; the written bytes are what the
    // "RTF" data row inserts.
    TRtfWriter().write(&buffer, &doc);
    return bytes;
}

QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // Returns an empty path when the file cannot be opened or is written short, so the dialog is
    // then answered with no file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// The target: "Before|After" with the caret at the bar, A5 and a yellow page.
void MakeTarget(TRichEdit &editor)
{
    editor.setPlainText(QStringLiteral("BeforeAfter"));
    QTextFrameFormat root = editor.document()->rootFrame()->frameFormat();
    root.setProperty(RichText::PageWidthMm, 148.0);
    root.setProperty(RichText::DocumentBackgroundColor, QColor(Qt::yellow));
    editor.document()->rootFrame()->setFrameFormat(root);
    QTextCursor cursor = editor.textCursor();
    // "BeforeAfter" has 11 characters, and offset 6 falls between "Before" and "After", which is
    // where the insertion goes.
    cursor.setPosition(6);
    editor.setTextCursor(cursor);
}

}

class TestRichInsertFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void insertsAtTheCaret_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        const auto source = Source();
        QTest::newRow("KAVRO document") << "letter.kvd" << NativeBytes(*source);
        // The same source document in both formats must give the same result in the checks below.
        QTest::newRow("RTF") << "letter.rtf" << Rtf(*source);
        // The format is told by the file's first bytes, not by its name.
        QTest::newRow("KAVRO document named .rtf") << "letter.rtf" << NativeBytes(*source);
    }

    void insertsAtTheCaret()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = WriteFile(dir, name, bytes);
        TRichEdit editor;
        MakeTarget(editor);
        QTextDocument &doc = *editor.document();
        // Captured before the insertion so the page properties can be compared afterwards.
        const QTextFrameFormat page = doc.rootFrame()->frameFormat();

        TScriptedDialogs dialogs;
        // The scripted dialogs answer the next file request with this path instead of showing a
        // real dialog.
        dialogs.FileAnswers << path;
        QVERIFY(RunInsertFileDialog(&editor));
        // Exactly one file request is made, with the command's title and a filter that offers both
        // formats.
        QCOMPARE(dialogs.Requests.size(), 1);
        QCOMPARE(dialogs.Requests.first().title, QStringLiteral("Insert File"));
        QCOMPARE(dialogs.Requests.first().filter, QStringLiteral("Rich Text Format (*.rtf);;KAVRO documents(*.kvd)"));

        const QString text = doc.toPlainText();
        // The source's first block "Bold" joins the caret's block, giving "BeforeBold"; the
        // source's later blocks follow, and the target's "After" ends the text.
        QVERIFY2(text.startsWith(QStringLiteral("BeforeBold\n")) && text.endsWith(QStringLiteral("After")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Cell")));
        // Formats and pictures came along, and the picture can be drawn.
        const QTextBlock first = doc.begin();
        QTextCursor bold(&doc);
        // In "BeforeBold", offset 8 comes right after the "o" of "Bold". charFormat reports the
        // character before the cursor, so this reads the inserted bold run.
        bold.setPosition(first.position() + 8);
        QCOMPARE(bold.charFormat().fontWeight(), int(QFont::Bold));
        bool pictureShown = false;
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (!format.isImageFormat())
                    continue;
                QCOMPARE(format.property(RichText::PictureBytes).toByteArray(), PngBytes());
                const QVariant image = doc.resource(QTextDocument::ImageResource,
                                                    QUrl(format.toImageFormat().name()));
                // When there are several image fragments, only the last one decides the result.
                pictureShown = image.isValid() && !image.value<QImage>().isNull();
            }
        }
        QVERIFY(pictureShown);
        // A cursor at position 0 lies in "Before", which must not have become part of the inserted
        // table.
        QVERIFY(QTextCursor(&doc).currentTable() == nullptr);
        bool hasTable = false;
        for (QTextFrame *frame : doc.rootFrame()->childFrames())
            hasTable = hasTable || qobject_cast<QTextTable *>(frame);
        QVERIFY(hasTable);
        // The target's page layout and background stay; the caret follows the insertion.
        for (int property : {int(RichText::PageWidthMm), int(RichText::DocumentBackgroundColor)})
            QCOMPARE(doc.rootFrame()->frameFormat().property(property), page.property(property));
        // "After" begins right after the inserted content, so the caret must sit at its first
        // character.
        QCOMPARE(editor.textCursor().position(), text.indexOf(QStringLiteral("After")));
        // One undo step takes it out again.
        doc.undo();
        // A single undo removes everything the insert added, so the insert has to be one undo
        // step.
        QCOMPARE(doc.toPlainText(), QStringLiteral("BeforeAfter"));
    }

    void selectionIsReplaced()
    {
        QTemporaryDir dir;
        // A minimal RTF file whose only text is "New".
        const QString path = WriteFile(dir, QStringLiteral("a.rtf"), QByteArray("{\\rtf1\\ansi New}"));
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("keep old keep"));
        QTextCursor cursor(&doc);
        cursor.setPosition(5);
        // Selects "old" (offsets 5 to 8) in "keep old keep". This is called directly, without any
        // dialog.
        cursor.setPosition(8, QTextCursor::KeepAnchor);
        QString error;
        QVERIFY2(InsertDocumentFile(cursor, path, &error), qPrintable(error));
        QCOMPARE(doc.toPlainText(), QStringLiteral("keep New keep"));
    }

    // A file that cannot be read inserts nothing and says why.
    void unreadableFileInsertsNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");   // empty name: no such file
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("message");
        // The row with "exists" false never writes a file, so its path names a file that does not
        // exist.
        QTest::newRow("missing") << QByteArray() << false << "could not be opened";
        QTest::newRow("plain text") << QByteArray("Dear Sir,\n") << true
                                    << "could not be read: it is neither a KAVRO document nor Rich Text Format";
        QTest::newRow("empty") << QByteArray() << true << "neither a KAVRO document nor Rich Text Format";
        // The first 60 bytes of a valid native file: the start is recognised, but reading it
        // fails.
        QTest::newRow("cut-off KAVRO document") << NativeBytes(*Source()).left(60) << true << "could not be read: ";
        QTest::newRow("KAVRO mark and nothing else") << NativeLayout::Magic.toByteArray() << true
                                                     << "could not be read: ";
    }

    void unreadableFileInsertsNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // All rows use the name "broken.kvd", which the error text must mention.
        const QString path = exists ? WriteFile(dir, QStringLiteral("broken.kvd"), bytes)
                                    : dir.filePath(QStringLiteral("broken.kvd"));
        TRichEdit editor;
        MakeTarget(editor);
        const int undoSteps = editor.document()->availableUndoSteps();
        TScriptedDialogs dialogs;
        dialogs.FileAnswers << path;
        QVERIFY(!RunInsertFileDialog(&editor));
        // Exactly one message is shown, and it is shown with the error icon.
        QCOMPARE(dialogs.Messages().size(), 1);
        const TScriptedDialogs::TRequest shown = dialogs.Messages().first();
        QCOMPARE(shown.icon, TMsgIcon::Error);
        QVERIFY2(shown.text.contains(QStringLiteral("broken.kvd")) && shown.text.contains(message),
                 qPrintable(shown.text));
        QCOMPARE(editor.document()->toPlainText(), QStringLiteral("BeforeAfter"));
        QCOMPARE(editor.document()->availableUndoSteps(), undoSteps);
    }

    void cancelInsertsNothing()
    {
        TRichEdit editor;
        MakeTarget(editor);
        TScriptedDialogs dialogs;
        // An empty answer is how the scripted dialogs cancel the file request: no error message is
        // shown and nothing is inserted.
        dialogs.FileAnswers << QString();
        QVERIFY(!RunInsertFileDialog(&editor));
        QVERIFY(dialogs.Messages().isEmpty());
        QCOMPARE(editor.document()->toPlainText(), QStringLiteral("BeforeAfter"));
    }

    void cleanup()
    {
        // Qt Test runs this after every test function; it fails, naming the widget by object name,
        // if any dialog or window is still visible.
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
    }
};

KAVRO_TEST_MAIN(TestRichInsertFile)
#include "tst_richinsertfile.moc"
