/*
 * Tests the rich text editor widget. The areas are its defaults, loading and clearing, copying and
 * pasting through the system clipboard, choosing a paste format, inserting pictures, the native
 * byte format, the marks drawn over the text, and how Enter behaves. The helpers build a small
 * "plain bold" document, write RTF through TRtfWriter, and read character formats and the first
 * picture back out. Clipboard tests hand a newly allocated QMimeData to the clipboard and paste
 * into a fresh editor; cleanup empties the clipboard afterwards. Drawing tests grab the shown
 * widget and count non-background pixels with an overlay switched on and then off.
 */
#include "../richtext/richsample.h"
#include "nativeformat.h"
#include "richedit.h"
#include "richediting.h"
#include "richtableediting.h"
#include "richtextproperties.h"
#include "rtfwriter.h"
#include "testmain.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>

namespace {

// A cursor's charFormat is that of the character before it, so moving to position + 1 reads the
// character at position. In "plain bold", FormatAt(doc, 6) reads the 'b'. The const_cast only
// satisfies QTextCursor's constructor; the cursor only reads.
QTextCharFormat FormatAt(const QTextDocument &doc, int position)
{
    QTextCursor cursor(const_cast<QTextDocument *>(&doc));
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

// The first picture of a document.
QTextImageFormat FirstPicture(const QTextDocument &doc)
{
    // Walks blocks and then fragments in document order. When there is no picture it returns an
    // empty image format whose name is empty, which tests use to mean "no picture".
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                return it.fragment().charFormat().toImageFormat();
        }
    }
    return {};
}

// Writes through a QBuffer into a byte array, giving the RTF bytes as a clipboard would carry
// them.
QByteArray RtfOf(const QTextDocument &doc)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TRtfWriter().write(&buffer, &doc);
    return bytes;
}

// "plain bold" with "bold" bold and red.
QTextDocument *FillFormatted(TRichEdit &edit)
{
    // Text goes in at the editor's cursor. "plain " is six characters, so the bold red run fills
    // positions 6 to 9.
    QTextCursor cursor = edit.textCursor();
    cursor.insertText(QStringLiteral("plain "));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(200, 0, 0));
    cursor.insertText(QStringLiteral("bold"), bold);
    return edit.document();
}

void SetClipboard(QMimeData *data)
{
    // The clipboard takes ownership of the data, so callers allocate it with new and never delete
    // it.
    QGuiApplication::clipboard()->setMimeData(data);
}

// Pixels of a row of the shown editor that are not its background.
int MarkedPixels(const QImage &image, int y, int fromX, int toX, QRgb background)
{
    int marked = 0;
    // The x range is clamped to the image, so a rectangle reaching past the grab reads no pixel
    // outside it.
    for (int x = std::max(0, fromX); x < std::min(image.width(), toX); ++x)
        marked += image.pixel(x, y) != background;
    return marked;
}

} // namespace

Q_DECLARE_METATYPE(TPasteFormat)

// The editor widget: its defaults, loading and saving in the native format,
// copying and pasting in every format the clipboard carries, pictures, and
// what it draws over Qt's drawing.
class TestRichEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void startsAsNormalText();
    void clearGoesBackToTheDefaults();
    void copyAndPasteInsideKeepsEverything();
    void pasteTakesTheBestFormatOffered_data();
    void pasteTakesTheBestFormatOffered();
    void pasteOfAWordProcessorsRtf();
    void pasteAsOneFormat();
    void eachPasteIsOneUndoStep();
    void insertPicture_data();
    void insertPicture();
    void pictureThatCannotBeReadInsertsNothing();
    void pictureSurvivesNativeBytes();
    void damagedNativeKeepsTheReadablePart();
    void paragraphMarksStayOnAcrossLoads();
    void drawsPageBreakMarks();
    void drawsGridLinesOfBorderlessTables();
    void rightClickOutsideTheSelectionMovesTheCaret();
    void enterTwiceLeavesAnEmptyParagraph_data();
    void enterTwiceLeavesAnEmptyParagraph();
    void enterOnAnEmptyListItemEndsTheList();
    void enterRepeatsNoPageBreakOrRule_data();
    void enterRepeatsNoPageBreakOrRule();
};

void TestRichEdit::cleanup()
{
    // An empty clipboard keeps one test's copied data from being pasted in the next.
    QGuiApplication::clipboard()->clear();
    QVERIFY(QApplication::topLevelWidgets().isEmpty()
            || std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                            [](QWidget *w) { return w->isVisible(); }));
}

void TestRichEdit::startsAsNormalText()
{
    TRichEdit edit;
    const QTextDocument *doc = edit.document();
    QCOMPARE(doc->defaultFont().family(), QStringLiteral("Times New Roman"));
    QCOMPARE(doc->defaultFont().pointSizeF(), 12.0);
    QCOMPARE(doc->firstBlock().blockFormat().alignment(), Qt::AlignLeft);
    QVERIFY(edit.acceptRichText());
    QVERIFY(!edit.tabChangesFocus());
    QVERIFY(!doc->isModified());
    QVERIFY(!doc->isUndoAvailable());
    // Page breaks and grid lines are drawn from the start; paragraph marks are not.
    QVERIFY(edit.ShowPageBreaks());
    QVERIFY(edit.ShowGridLines());
    QVERIFY(!edit.ShowParagraphMarks());
    // What is typed is Normal text.
    QTest::keyClicks(&edit, QStringLiteral("typed"));
    // QFontInfo resolves the font actually used, so this checks the size the typed text really
    // gets, not only the one requested.
    QCOMPARE(QFontInfo(edit.currentFont()).pointSizeF(), 12.0);
    QCOMPARE(edit.currentFont().family(), QStringLiteral("Times New Roman"));
    QVERIFY(doc->isModified());
}

void TestRichEdit::clearGoesBackToTheDefaults()
{
    TRichEdit edit;
    // The sample carries a page width on its root frame. Loading it must leave neither an undo
    // step nor the modified flag.
    QVERIFY(edit.LoadNative(NativeBytes(*MakeRichSample())));
    QVERIFY(edit.document()->rootFrame()->frameFormat().hasProperty(RichText::PageWidthMm));
    QCOMPARE(edit.document()->toPlainText().left(14), QStringLiteral("Session report"));
    QVERIFY(!edit.document()->isUndoAvailable());
    QVERIFY(!edit.document()->isModified());
    // Typing after the load gives Clear an undo step and a modified flag to throw away.
    edit.textCursor().insertText(QStringLiteral("more"));

    edit.Clear();
    const QTextDocument *doc = edit.document();
    QVERIFY(doc->isEmpty());
    QVERIFY(!doc->isUndoAvailable());
    QVERIFY(!doc->isModified());
    const QTextFrameFormat root = doc->rootFrame()->frameFormat();
    // Clear must drop the page layout and background kept on the root frame, not only the text.
    for (int property : {int(RichText::PageWidthMm), int(RichText::PageLandscape),
                         int(RichText::DocumentBackgroundColor)})
        QVERIFY(!root.hasProperty(property));
    QCOMPARE(doc->defaultFont().family(), QStringLiteral("Times New Roman"));
    QCOMPARE(doc->defaultTextOption().tabStopDistance(), 48.0);
}

void TestRichEdit::copyAndPasteInsideKeepsEverything()
{
    TRichEdit source;
    FillFormatted(source);
    QTextCursor cursor = source.textCursor();
    // A new block and then a picture, so the plain text is "plain bold\n" followed by U+FFFC,
    // which stands for the picture.
    cursor.insertBlock();
    QVERIFY(source.InsertPicture(RichSample::JpegBytes()));
    source.selectAll();
    source.copy();
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    // One copy offers all four formats at once, for other programs as well as for this editor.
    for (const char *format : {RichMime::Native, RichMime::Rtf, RichMime::Html, RichMime::PlainText})
        QVERIFY2(data->hasFormat(QLatin1String(format)), format);
    QCOMPARE(data->text(), QStringLiteral("plain bold\n") + QChar(0xfffc));
    QVERIFY(data->data(RichMime::Rtf).startsWith("{\\rtf1"));

    TRichEdit target;
    target.paste();
    const QTextDocument *doc = target.document();
    QCOMPARE(doc->toPlainText(), source.document()->toPlainText());
    // Position 6 is the 'b' of "bold", checked for weight and colour; position 0 is plain.
    QCOMPARE(FormatAt(*doc, 6).fontWeight(), int(QFont::Bold));
    QCOMPARE(FormatAt(*doc, 6).foreground().color(), QColor(200, 0, 0));
    QCOMPARE(FormatAt(*doc, 0).fontWeight(), int(QFont::Normal));
    // The picture keeps its original bytes and is drawn.
    const QTextImageFormat picture = FirstPicture(*doc);
    QCOMPARE(picture.property(RichText::PictureBytes).toByteArray(), RichSample::JpegBytes());
    QCOMPARE(picture.stringProperty(RichText::PictureKind), QStringLiteral("jpeg"));
    // The format's name is the key of the image resource in the document. A non-null image there
    // means the picture can be drawn, not only stored.
    QVERIFY(!doc->resource(QTextDocument::ImageResource, QUrl(picture.name())).value<QImage>().isNull());
}

void TestRichEdit::pasteTakesTheBestFormatOffered_data()
{
    QTest::addColumn<QStringList>("formats");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("picture");
    // Each row lists the formats offered, the text expected, and whether position 6 is bold or a
    // picture arrives. The list order is insertion order, not preference. RTF wins even when
    // offered last, HTML wins over a picture, and a picture wins over plain text. A picture alone
    // pastes as the single character U+FFFC.
    QTest::newRow("RTF only") << QStringList {RichMime::Rtf} << "plain bold" << true << false;
    QTest::newRow("RTF under its other name") << QStringList {RichMime::RtfAlternative} << "plain bold" << true << false;
    QTest::newRow("HTML only") << QStringList {RichMime::Html} << "plain bold" << true << false;
    QTest::newRow("picture only") << QStringList {"image"} << QString(QChar(0xfffc)) << false << true;
    QTest::newRow("text only") << QStringList {RichMime::PlainText} << "plain bold" << false << false;
    QTest::newRow("RTF before HTML and text")
        << QStringList {RichMime::PlainText, RichMime::Html, RichMime::Rtf} << "plain bold" << true << false;
    QTest::newRow("HTML before a picture") << QStringList {"image", RichMime::Html} << "plain bold" << true << false;
    QTest::newRow("a picture before text") << QStringList {"image", RichMime::PlainText} << QString(QChar(0xfffc))
                                           << false << true;
}

void TestRichEdit::pasteTakesTheBestFormatOffered()
{
    QFETCH(QStringList, formats);
    QFETCH(QString, text);
    QFETCH(bool, bold);
    QFETCH(bool, picture);
    TRichEdit source;
    FillFormatted(source);
    auto *data = new QMimeData;
    // Each listed name adds its own representation of the same source document. Any other name,
    // here "image", adds decoded PNG image data.
    for (const QString &format : formats) {
        if (format == QLatin1String(RichMime::Rtf) || format == QLatin1String(RichMime::RtfAlternative))
            data->setData(format, RtfOf(*source.document()));
        else if (format == QLatin1String(RichMime::Html))
            data->setHtml(source.document()->toHtml());
        else if (format == QLatin1String(RichMime::PlainText))
            data->setText(source.document()->toPlainText());
        else
            data->setImageData(QImage::fromData(RichSample::PngBytes()));
    }
    SetClipboard(data);

    TRichEdit target;
    QVERIFY(target.canPaste());
    target.paste();
    const QTextDocument *doc = target.document();
    QCOMPARE(doc->toPlainText(), text);
    // A picture row has only one character, so there is no position 6 to check for bold.
    if (!picture)
        QCOMPARE(FormatAt(*doc, 6).fontWeight() == QFont::Bold, bold);
    const QTextImageFormat image = FirstPicture(*doc);
    QCOMPARE(!image.name().isEmpty(), picture);
    if (picture) {
        const QByteArray bytes = image.property(RichText::PictureBytes).toByteArray();
        QCOMPARE(image.stringProperty(RichText::PictureKind), QStringLiteral("png"));
        // The clipboard carries a decoded QImage, not the file bytes, so the stored bytes are
        // checked by decoding them to the expected size and sample colour rather than compared
        // byte for byte.
        QCOMPARE(QImage::fromData(bytes).size(), QSize(32, 24));
        QCOMPARE(QImage::fromData(bytes, "PNG").pixelColor(8, 8), QColor(250, 200, 40));
    }
}

void TestRichEdit::pasteOfAWordProcessorsRtf()
{
    // An RTF file written by a word processor, offered together with HTML and text that say
    // something else.
    QFile file(QStringLiteral(KAVRO_SOURCE_DIR "/tests/richtext/data/libreoffice.rtf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    auto *data = new QMimeData;
    data->setData(RichMime::Rtf, file.readAll());
    data->setHtml(QStringLiteral("<p>not this</p>"));
    data->setText(QStringLiteral("nor this"));
    SetClipboard(data);

    TRichEdit edit;
    // The paste goes in at the cursor, after the text already typed.
    edit.textCursor().insertText(QStringLiteral("Before: "));
    edit.paste();
    const QTextDocument *doc = edit.document();
    QVERIFY(doc->toPlainText().startsWith(QStringLiteral("Before: Centred title")));
    QVERIFY(doc->toPlainText().contains(QStringLiteral("Bullet two")));
    QVERIFY(!doc->toPlainText().contains(QStringLiteral("not this")));
    const int boldAt = doc->toPlainText().indexOf(QStringLiteral("bold"));
    // boldAt + 1 reads the 'o', a character inside the word "bold".
    QCOMPARE(FormatAt(*doc, boldAt + 1).fontWeight(), int(QFont::Bold));
    // Pasting adds content, not the other file's page layout.
    QVERIFY(!doc->rootFrame()->frameFormat().hasProperty(RichText::PageWidthMm));
}

void TestRichEdit::pasteAsOneFormat()
{
    TRichEdit source;
    FillFormatted(source);
    auto *data = new QMimeData;
    data->setData(RichMime::Rtf, RtfOf(*source.document()));
    data->setText(QStringLiteral("plain bold"));
    SetClipboard(data);

    TRichEdit edit;
    // PasteFormats lists only what the clipboard offers, RTF before plain text.
    QCOMPARE(edit.PasteFormats(), (QList<TPasteFormat> {TPasteFormat::Rtf, TPasteFormat::PlainText}));
    // Each absent format is refused, and the editor is left empty with no undo step.
    for (TPasteFormat absent : {TPasteFormat::Native, TPasteFormat::Html, TPasteFormat::Picture})
        QVERIFY(!edit.PasteAs(absent));
    QVERIFY(edit.document()->isEmpty());
    QVERIFY(!edit.document()->isUndoAvailable());

    QVERIFY(edit.PasteAs(TPasteFormat::PlainText));
    QCOMPARE(edit.document()->toPlainText(), QStringLiteral("plain bold"));
    QCOMPARE(FormatAt(*edit.document(), 6).fontWeight(), int(QFont::Normal));
    // The cursor stays after the first ten characters, so the RTF copy's 'b' lands at 10 + 6 = 16.
    QVERIFY(edit.PasteAs(TPasteFormat::Rtf));
    QCOMPARE(FormatAt(*edit.document(), 16).fontWeight(), int(QFont::Bold));
}

void TestRichEdit::eachPasteIsOneUndoStep()
{
    TRichEdit source;
    FillFormatted(source);
    QTextCursor cursor = source.textCursor();
    cursor.insertBlock();
    // A table is included so every paste format must carry a table as well as formatted text.
    RichTableEditing::InsertTable(cursor, 2, 2);
    source.selectAll();
    source.copy();
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    // Every format is copied byte for byte into a separate object. Later SetClipboard calls
    // replace, and may free, the clipboard's own data.
    auto *data = new QMimeData;
    for (const QString &format : copied->formats())
        data->setData(format, copied->data(format));

    TRichEdit edit;
    // Loading the same document natively gives a baseline with no undo history.
    QVERIFY(edit.LoadNative(NativeBytes(*source.document())));
    const QString before = edit.document()->toPlainText();
    for (TPasteFormat format : {TPasteFormat::Native, TPasteFormat::Rtf, TPasteFormat::Html, TPasteFormat::PlainText}) {
        // A new object is needed for each round because the clipboard takes ownership of each one
        // it is given.
        auto *offered = new QMimeData;
        for (const QString &name : data->formats())
            offered->setData(name, data->data(name));
        SetClipboard(offered);
        edit.moveCursor(QTextCursor::End);
        QVERIFY(edit.PasteAs(format));
        QVERIFY(edit.document()->toPlainText() != before);
        // A single undo must restore the baseline and leave nothing more to undo, so each format's
        // paste is exactly one step.
        edit.undo();
        QCOMPARE(edit.document()->toPlainText(), before);
        QVERIFY2(!edit.document()->isUndoAvailable(), qPrintable(PasteFormatCaption(format)));
    }
    // This object was never handed to the clipboard, so the test frees it itself.
    delete data;
}

void TestRichEdit::insertPicture_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("size");
    const QColor color(40, 90, 160);
    // Each generated picture is 40 x 30 pixels of one colour, written in the named file format.
    QTest::newRow("PNG") << RichSample::ImageBytes(40, 30, color, "PNG") << "png" << QSize(40, 30);
    QTest::newRow("JPEG") << RichSample::ImageBytes(40, 30, color, "JPEG") << "jpeg" << QSize(40, 30);
    QTest::newRow("BMP") << RichSample::ImageBytes(40, 30, color, "BMP") << "bmp" << QSize(40, 30);
    // Qt reads GIF but does not write it: a 2 x 1 GIF made by hand.
    QTest::newRow("GIF") << QByteArray::fromHex("47494638396102000100800000000000ffffff"
                                                "2c0000000002000100000202440a003b")
                         << "gif" << QSize(2, 1);
}

void TestRichEdit::insertPicture()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kind);
    QFETCH(QSize, size);
    // Checking first that Qt decodes each input to the expected size means later failures are the
    // editor's.
    QCOMPARE(QImage::fromData(bytes).size(), size);
    TRichEdit edit;
    edit.textCursor().insertText(QStringLiteral("ab"));
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(1);
    edit.setTextCursor(cursor);
    // A non-empty starting value shows that a successful insert clears the error.
    QString error = QStringLiteral("stale");
    QVERIFY(edit.InsertPicture(bytes, &error));
    QVERIFY(error.isEmpty());
    // The picture goes in at position 1 between 'a' and 'b', and the caret moves past it to 2.
    QCOMPARE(edit.document()->toPlainText(), QStringLiteral("a") + QChar(0xfffc) + QStringLiteral("b"));
    QCOMPARE(edit.textCursor().position(), 2);
    const QTextImageFormat picture = FirstPicture(*edit.document());
    QCOMPARE(picture.property(RichText::PictureBytes).toByteArray(), bytes);
    QCOMPARE(picture.stringProperty(RichText::PictureKind), kind);
    // The picture's width and height are its pixel size.
    QCOMPARE(QSizeF(picture.width(), picture.height()), QSizeF(size));
    const QImage shown = edit.document()->resource(QTextDocument::ImageResource, QUrl(picture.name())).value<QImage>();
    QCOMPARE(shown.size(), size);
    // The RTF of a copy carries the original file.
    QVERIFY(RtfOf(*edit.document()).contains(bytes.left(8).toHex()));
}

void TestRichEdit::pictureThatCannotBeReadInsertsNothing()
{
    TRichEdit edit;
    edit.textCursor().insertText(QStringLiteral("text"));
    // Turning undo off and on again empties the undo stack, so any undo step seen later could only
    // come from InsertPicture.
    edit.document()->setUndoRedoEnabled(false);
    edit.document()->setUndoRedoEnabled(true);
    // An empty array, bytes that are no picture at all, and a PNG cut off after 40 bytes.
    for (const QByteArray &bytes : {QByteArray(), QByteArray("not a picture at all"),
                                    RichSample::PngBytes().left(40)}) {
        QString error;
        QVERIFY(!edit.InsertPicture(bytes, &error));
        QVERIFY2(error.startsWith(QStringLiteral("The picture could not be read: ")), qPrintable(error));
        // The prefix is 31 characters long, so a longer message must also give a reason.
        QVERIFY(error.size() > 31);
        QCOMPARE(edit.document()->toPlainText(), QStringLiteral("text"));
        QVERIFY(!edit.document()->isUndoAvailable());
    }
}

void TestRichEdit::pictureSurvivesNativeBytes()
{
    const QByteArray bytes = RichSample::ImageBytes(64, 48, QColor(160, 60, 40), "JPEG");
    TRichEdit edit;
    edit.textCursor().insertText(QStringLiteral("picture: "));
    QVERIFY(edit.InsertPicture(bytes));
    TRichEdit loaded;
    QString error;
    QVERIFY2(loaded.LoadNative(edit.NativeBytes(), &error), qPrintable(error));
    QVERIFY(error.isEmpty());
    const QTextImageFormat picture = FirstPicture(*loaded.document());
    QCOMPARE(picture.property(RichText::PictureBytes).toByteArray(), bytes);
    QCOMPARE(picture.stringProperty(RichText::PictureKind), QStringLiteral("jpeg"));
    QVERIFY(!loaded.document()->resource(QTextDocument::ImageResource, QUrl(picture.name())).value<QImage>().isNull());
    // Saving the reloaded document gives the same bytes, so the picture and its kind survive a
    // full round trip.
    QCOMPARE(loaded.NativeBytes(), edit.NativeBytes());
}

void TestRichEdit::damagedNativeKeepsTheReadablePart()
{
    const auto sample = MakeRichSample();
    const QByteArray bytes = NativeBytes(*sample);
    // The cut ends the bytes just before the first occurrence of this sentence of the sample.
    const qsizetype cut = bytes.indexOf("Single spacing.");
    QVERIFY(cut > 0);
    TRichEdit edit;
    edit.textCursor().insertText(QStringLiteral("old text"));
    QString error;
    // The truncated load reports failure but still replaces the old content with the text read
    // before the cut.
    QVERIFY(!edit.LoadNative(bytes.left(cut), &error));
    QVERIFY2(error.startsWith(QStringLiteral("The document ")), qPrintable(error));
    const QString text = edit.document()->toPlainText();
    QVERIFY(text.startsWith(QStringLiteral("Session report\nPlain, italic")));
    QVERIFY(!text.contains(QStringLiteral("old text")));
    // Even a partial load leaves no modified flag and no undo step.
    QVERIFY(!edit.document()->isModified());
    QVERIFY(!edit.document()->isUndoAvailable());

    QVERIFY(!edit.LoadNative(QByteArray("garbage"), &error));
    QVERIFY(!error.isEmpty());
}

void TestRichEdit::paragraphMarksStayOnAcrossLoads()
{
    // These two option flags together make paragraph and space marks visible.
    const auto marks = QTextOption::ShowLineAndParagraphSeparators | QTextOption::ShowTabsAndSpaces;
    TRichEdit edit;
    edit.SetShowParagraphMarks(true);
    QVERIFY(edit.ShowParagraphMarks());
    QCOMPARE(edit.document()->defaultTextOption().flags() & marks, marks);
    // The marks must survive LoadNative and Clear, even though both replace the document's text
    // options.
    QVERIFY(edit.LoadNative(NativeBytes(*MakeRichSample())));
    QCOMPARE(edit.document()->defaultTextOption().flags() & marks, marks);
    edit.Clear();
    QCOMPARE(edit.document()->defaultTextOption().flags() & marks, marks);
    // The marks are the screen's, not the document's.
    TRichEdit other;
    // NativeBytes carries none of the mark flags, so another editor loads without them.
    QVERIFY(other.LoadNative(edit.NativeBytes()));
    QCOMPARE(other.document()->defaultTextOption().flags() & marks, QTextOption::Flags());
    edit.SetShowParagraphMarks(false);
    QCOMPARE(edit.document()->defaultTextOption().flags() & marks, QTextOption::Flags());
}

void TestRichEdit::drawsPageBreakMarks()
{
    TRichEdit edit;
    edit.setCursorWidth(0); // no caret blinking into the pixels
    edit.resize(500, 300);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTextCursor cursor = edit.textCursor();
    cursor.insertText(QStringLiteral("First page"));
    // The break is put before "Second page", so the last block is the one carrying its mark.
    RichEditing::InsertPageBreak(cursor);
    cursor.insertText(QStringLiteral("Second page"));
    edit.setTextCursor(cursor);

    const QTextBlock second = edit.document()->lastBlock();
    const QRectF rect = edit.document()->documentLayout()->blockBoundingRect(second);
    // The mark lies a point above the paragraph's first line.
    const int y = qRound(rect.top() - 96.0 / 72.0);
    // The grab is of the whole editor, frame included, so viewport points are mapped into the
    // editor's coordinates.
    const QPoint left = edit.viewport()->mapTo(&edit, QPoint(int(rect.left()), y));
    const QPoint right = edit.viewport()->mapTo(&edit, QPoint(int(rect.right()), y));
    const QRgb background = edit.viewport()->palette().color(QPalette::Base).rgb();
    // Counting three rows around y and keeping the largest count allows for rounding of the mark's
    // position.
    const auto marked = [&] {
        const QImage image = edit.grab().toImage();
        int most = 0;
        for (int dy = -1; dy <= 1; ++dy)
            most = std::max(most, MarkedPixels(image, left.y() + dy, left.x(), right.x(), background));
        return most;
    };
    const int shown = marked();
    edit.SetShowPageBreaks(false);
    const int hidden = marked();
    // Showing marks must add more than a quarter of the block's width. For a block 400 pixels wide
    // that is over 100 more marked pixels.
    QVERIFY2(shown > hidden + (right.x() - left.x()) / 4, qPrintable(QStringLiteral("%1 %2").arg(shown).arg(hidden)));
    edit.close();
}

void TestRichEdit::drawsGridLinesOfBorderlessTables()
{
    TRichEdit edit;
    edit.setCursorWidth(0); // no caret blinking into the pixels
    edit.resize(500, 300);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTextCursor cursor = edit.textCursor();
    QTextTable *table = RichTableEditing::InsertTable(cursor, 2, 2);
    QTextTableFormat format = table->format();
    // With no border only the editor's grid lines can mark the table's area.
    format.setBorder(0);
    table->setFormat(format);
    // The area is padded by 2 pixels on each side so lines drawn on the table's edge are counted.
    const QRect area = edit.document()->documentLayout()->frameBoundingRect(table).toRect().adjusted(-2, -2, 2, 2);
    const QRgb background = edit.viewport()->palette().color(QPalette::Base).rgb();
    const auto marked = [&] {
        const QImage image = edit.viewport()->grab().toImage();
        int count = 0;
        for (int y = std::max(0, area.top()); y < std::min(image.height(), area.bottom()); ++y)
            count += MarkedPixels(image, y, area.left(), area.right(), background);
        return count;
    };
    const int shown = marked();
    edit.SetShowGridLines(false);
    const int hidden = marked();
    // Dotted lines round four cells: more than half a table's width of dots.
    QVERIFY2(shown > hidden + area.width() / 2, qPrintable(QStringLiteral("%1 %2").arg(shown).arg(hidden)));

    // Cells drawing lines of their own get no dotted ones over them.
    edit.SetShowGridLines(true);
    // A one-point border draws lines of its own, so switching grid lines off must not change a
    // single pixel.
    format.setBorder(96.0 / 72.0);
    table->setFormat(format);
    const int bordered = marked();
    edit.SetShowGridLines(false);
    QCOMPARE(marked(), bordered);
    edit.close();
}

void TestRichEdit::rightClickOutsideTheSelectionMovesTheCaret()
{
    TRichEdit edit;
    // A custom policy opens no context menu, which would otherwise block the test after a right
    // click.
    edit.setContextMenuPolicy(Qt::CustomContextMenu);
    edit.resize(400, 200);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setPlainText(QStringLiteral("Hello wide World"));
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(0);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    const auto pointAt = [&](int position) {
        QTextCursor at(edit.document());
        at.setPosition(position);
        // One pixel right of the caret rectangle's centre falls inside the following character
        // rather than on the boundary.
        return edit.cursorRect(at).center() + QPoint(1, 0);
    };

    // Position 2 lies inside the selected "Hello", so the right click keeps the selection.
    QTest::mouseClick(edit.viewport(), Qt::RightButton, {}, pointAt(2));
    QCOMPARE(edit.textCursor().selectedText(), QStringLiteral("Hello"));

    // Position 13 lies outside it, so the caret moves there and the selection goes.
    QTest::mouseClick(edit.viewport(), Qt::RightButton, {}, pointAt(13));
    QVERIFY(!edit.textCursor().hasSelection());
    QCOMPARE(edit.textCursor().position(), 13);

    // A double click selects the word.
    QTest::mouseDClick(edit.viewport(), Qt::LeftButton, {}, pointAt(8));
    QCOMPARE(edit.textCursor().selectedText(), QStringLiteral("wide"));
    edit.close();
}

void TestRichEdit::enterTwiceLeavesAnEmptyParagraph_data()
{
    QTest::addColumn<Qt::Alignment>("alignment");
    QTest::addColumn<qreal>("leftMargin");
    QTest::addColumn<bool>("bold");

    QTest::newRow("new document") << Qt::Alignment(Qt::AlignLeft) << 0.0 << false;
    QTest::newRow("centred paragraph") << Qt::Alignment(Qt::AlignHCenter) << 0.0 << false;
    QTest::newRow("indented paragraph") << Qt::Alignment(Qt::AlignLeft) << 36.0 << false;
    QTest::newRow("bold typing") << Qt::Alignment(Qt::AlignLeft) << 0.0 << true;
}

// A letter's blank line: Enter twice gives an empty paragraph between the two
// typed ones, and the paragraph and typing formats go on as they were.
void TestRichEdit::enterTwiceLeavesAnEmptyParagraph()
{
    QFETCH(Qt::Alignment, alignment);
    QFETCH(qreal, leftMargin);
    QFETCH(bool, bold);

    TRichEdit edit;
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTextCursor cursor = edit.textCursor();
    QTextBlockFormat paragraph = cursor.blockFormat();
    paragraph.setAlignment(alignment);
    paragraph.setLeftMargin(leftMargin);
    // The format is set on the only block before typing, and Enter must carry it to each block
    // split from it.
    cursor.setBlockFormat(paragraph);
    edit.setTextCursor(cursor);
    if (bold) {
        QTextCharFormat typing;
        typing.setFontWeight(QFont::Bold);
        // Merging into the current character format makes the text typed next bold.
        edit.mergeCurrentCharFormat(typing);
    }

    QTest::keyClicks(&edit, QStringLiteral("Dear Mrs Okonkwo,"));
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClicks(&edit, QStringLiteral("Mia"));

    const QTextDocument *doc = edit.document();
    QCOMPARE(doc->toPlainText(), QStringLiteral("Dear Mrs Okonkwo,\n\nMia"));
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        QCOMPARE(block.blockFormat().alignment(), alignment);
        QCOMPARE(block.blockFormat().leftMargin(), leftMargin);
    }
    // This reads the first character of the last block, the 'M' of "Mia".
    QCOMPARE(FormatAt(*doc, doc->lastBlock().position()).fontWeight() == QFont::Bold, bold);
    // One Enter is one step to undo.
    edit.undo();
    // The first undo takes back typing "Mia" and the second takes back the second Enter, leaving
    // the first Enter's empty paragraph.
    edit.undo();
    QCOMPARE(doc->toPlainText(), QStringLiteral("Dear Mrs Okonkwo,\n"));
}

// Enter on an empty item ends the list, as in word processors.
void TestRichEdit::enterOnAnEmptyListItemEndsTheList()
{
    TRichEdit edit;
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTextCursor cursor = edit.textCursor();
    // The first block becomes a disc-list item before anything is typed.
    cursor.createList(QTextListFormat::ListDisc);
    edit.setTextCursor(cursor);

    QTest::keyClicks(&edit, QStringLiteral("scissors"));
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClicks(&edit, QStringLiteral("Next week"));

    const QTextDocument *doc = edit.document();
    // Two blocks, not three: the second Enter turns the empty item into a plain paragraph instead
    // of adding another.
    QCOMPARE(doc->blockCount(), 2);
    QVERIFY(doc->firstBlock().textList());
    QCOMPARE(doc->lastBlock().text(), QStringLiteral("Next week"));
    QVERIFY(!doc->lastBlock().textList());
}

void TestRichEdit::enterRepeatsNoPageBreakOrRule_data()
{
    QTest::addColumn<bool>("rule");
    QTest::addColumn<QString>("after");  // the paragraph after the page break
    QTest::addColumn<bool>("atStart");   // Enter at its start rather than its end
    QTest::addColumn<QString>("typed");

    // typed is the expected text. At the start of "B", Enter gives "A", an empty block and then
    // "CB", with the break staying on the empty block directly after "A". In the rule row, the
    // rule keeps its own empty paragraph before "C" and "B".
    QTest::newRow("page break, end of the paragraph after it") << false << "B" << false << "A\nB\nC";
    QTest::newRow("page break, start of the paragraph after it") << false << "B" << true << "A\n\nCB";
    QTest::newRow("page break, empty paragraph after it") << false << "" << false << "A\n\nC";
    QTest::newRow("rule, the rule's own paragraph") << true << "B" << true << "A\n\nC\nB";
}

// A page break or a rule stands once where it was put, however often Enter
// is pressed after it.
void TestRichEdit::enterRepeatsNoPageBreakOrRule()
{
    QFETCH(bool, rule);
    QFETCH(QString, after);
    QFETCH(bool, atStart);
    QFETCH(QString, typed);

    TRichEdit edit;
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTextCursor cursor = edit.textCursor();
    cursor.insertText(QStringLiteral("A"));
    if (rule)
        RichEditing::InsertHorizontalLine(cursor);
    else
        RichEditing::InsertPageBreak(cursor);
    cursor.insertText(after);
    // The rule sits in a paragraph of its own, so the previous block from the one holding after is
    // the rule's.
    if (rule)
        cursor.movePosition(QTextCursor::PreviousBlock);  // into the rule's own paragraph
    else if (atStart)
        cursor.movePosition(QTextCursor::StartOfBlock);
    edit.setTextCursor(cursor);

    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClicks(&edit, QStringLiteral("C"));

    const QTextDocument *doc = edit.document();
    QCOMPARE(doc->toPlainText(), typed);
    int breaks = 0;
    int rules = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        // Counting over every block shows Enter made no copy of the page break or rule.
        breaks += RichEditing::HasPageBreak(QTextCursor(block)) ? 1 : 0;
        rules += block.blockFormat().boolProperty(RichText::HorizontalRule) ? 1 : 0;
    }
    QCOMPARE(breaks, rule ? 0 : 1);
    QCOMPARE(rules, rule ? 1 : 0);
    // It stays before the second paragraph, where it was put.
    const QTextBlockFormat second = doc->findBlockByNumber(1).blockFormat();
    // Block 1 is the paragraph right after "A", where the break or rule was first put.
    QVERIFY(rule ? second.boolProperty(RichText::HorizontalRule) : RichEditing::HasPageBreak(QTextCursor(doc->findBlockByNumber(1))));
}

KAVRO_TEST_MAIN(TestRichEdit)
#include "tst_richedit.moc"
