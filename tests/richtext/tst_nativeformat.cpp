/*
 * Tests the native document format end to end. Documents built in code or taken from the rich
 * sample are written with NativeBytes, read back through ReadNative over a QBuffer, compared with
 * SameDocument, and written again to check the bytes repeat. Helpers in the anonymous namespace
 * assemble hand-made files from a header, tagged sections, a format table, a list table and body
 * items, so the reader sees inputs the writer never produces. Each _data slot fills rows of
 * builders or bytes that its runner applies one at a time. Damage tests require that a failed read
 * returns false with a message.
 */
#include "nativeformat.h"
#include "nativekeys.h"
#include "nativelayout.h"
#include "nativestream.h"
#include "richlistbullet.h"
#include "richlistnumber.h"
#include "richpagebands.h"
#include "richsample.h"
#include "richtextproperties.h"
#include "testmain.h"

#include <QBuffer>
#include <QFile>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <functional>

namespace {

using TBuilder = std::function<void(QTextDocument &)>;

bool Read(const QByteArray &bytes, QTextDocument *document, QString *error)
{
    // The buffer reads the bytes in place. Callers that do not check the message pass nullptr for
    // error. The result is ReadNative's success flag.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadNative(&buffer, document, error);
}

// Pieces of hand-made files, for inputs the writer never makes.
QByteArray Header(quint16 version = NativeLayout::Version, quint16 readerVersion = NativeLayout::ReaderVersion)
{
    // Writes the magic bytes, then the format version and the lowest reader version able to read
    // it. Rows pass other pairs to fake later or invalid files: (9, 1) must still read, while (2,
    // 2) and (0, 0) must fail.
    TNativeOutput out;
    out.Raw(NativeLayout::Magic);
    out.U16(version);
    out.U16(readerVersion);
    return out.Take();
}

QByteArray Section(QByteArrayView tag, const QByteArray &payload)
{
    // A section is its tag written raw, then its payload as Bytes, which puts a 32-bit length
    // before the data; the huge-section-length row writes "BODY" and that length by hand.
    TNativeOutput out;
    out.Raw(tag);
    out.Bytes(payload);
    return out.Take();
}

QByteArray Format(TNativeKind kind, const TNativeProperties &properties = {})
{
    // One entry of the format table: the kind as one byte, then its property set, empty by
    // default.
    TNativeOutput out;
    out.U8(quint8(kind));
    WriteNativeProperties(out, properties);
    return out.Take();
}

// Formats 0 to 5 of the hand-made files.
enum { BlockFormat, CharFormat, TableFormat, CellFormat, ListFormat, FrameFormat };
QByteArray StandardFormats()
{
    // Six empty formats in the order of the enum above, so each enum value is the index of its
    // format in the table; Paragraph, Table and the list section refer to formats by these
    // indices.
    return Format(TNativeKind::Block) + Format(TNativeKind::Character) + Format(TNativeKind::Table)
        + Format(TNativeKind::Cell) + Format(TNativeKind::List) + Format(TNativeKind::Frame);
}

QByteArray Item(quint8 tag, const QByteArray &payload)
{
    // A body item is a one-byte tag followed by its length-prefixed payload, which is what allows
    // a reader to step over an item whose tag it does not know.
    TNativeOutput out;
    out.U8(tag);
    out.Bytes(payload);
    return out.Take();
}

QByteArray Paragraph(const QString &text, quint32 format = CharFormat, qint32 list = -1)
{
    // Payload order: block format index, the block's character format, list index, then for
    // non-empty text one run made of a character format index and the text.
    TNativeOutput out;
    out.U32(BlockFormat);
    out.I32(CharFormat);
    // -1 means the paragraph belongs to no list; the list-missing row passes 3 while the list
    // table is empty.
    out.I32(list);
    // An empty string writes no run at all, rather than a run of zero length.
    if (!text.isEmpty()) {
        out.U32(format);
        out.Text(text);
    }
    return Item(NativeLayout::ParagraphItem, out.Take());
}

struct TCellSpec {
    // Row and column of a cell's top-left corner and how many rows and columns it spans, written
    // as given without any check.
    quint32 Row, Column, RowSpan, ColumnSpan;
};

QByteArray Table(quint32 rows, quint32 columns, const QList<TCellSpec> &cells)
{
    // Table payload: format index, row and column counts, then for each cell its position, spans,
    // cell format index and its content. Counts and spans are not checked here, so damage rows can
    // describe impossible tables.
    TNativeOutput out;
    out.U32(TableFormat);
    out.U32(rows);
    out.U32(columns);
    for (const TCellSpec &cell : cells) {
        out.U32(cell.Row);
        out.U32(cell.Column);
        out.U32(cell.RowSpan);
        out.U32(cell.ColumnSpan);
        out.U32(CellFormat);
        // A cell's content is itself a length-prefixed run of body items; here a single paragraph
        // holding "c".
        out.Bytes(Paragraph(QStringLiteral("c")));
    }
    return Item(NativeLayout::TableItem, out.Take());
}

QByteArray FileWith(const QByteArray &body, const QByteArray &formats = StandardFormats(),
                    const QByteArray &lists = {}, const QByteArray &extra = {})
{
    // Builds a whole file in the order header, document section of two zero bytes, any extra
    // sections, formats, lists, body, and an empty end section. The defaults give the six standard
    // formats and no lists, so most rows supply only a body.
    return Header() + Section(NativeLayout::DocumentSection, QByteArray(2, 0)) + extra
        + Section(NativeLayout::FormatSection, formats) + Section(NativeLayout::ListSection, lists)
        + Section(NativeLayout::BodySection, body) + Section(NativeLayout::EndSection, {});
}

// A cursor selecting the document's first picture.
QTextCursor FirstPicture(QTextDocument &doc)
{
    // Walks every block in document order, including blocks inside tables and frames, and stops at
    // the first fragment whose character format is an image. Returns a null cursor when there is
    // none.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat()) {
                QTextCursor cursor(&doc);
                cursor.setPosition(it.fragment().position());
                // An image is one character. Selecting it makes charFormat() report the image's
                // own format; a collapsed cursor at its position would report the character before
                // it.
                cursor.setPosition(it.fragment().position() + 1, QTextCursor::KeepAnchor);
                return cursor;
            }
        }
    }
    return {};
}

QByteArray U32(quint32 value)
{
    // Encodes one 32-bit value exactly as the writer does, for splicing numbers into hand-made
    // byte strings.
    TNativeOutput out;
    out.U32(value);
    return out.Take();
}

} // namespace

// The native document format: every property survives a round trip, the
// bytes are stable, files of version 1 stay readable, and damaged input
// stops the reader with an error.
class TestNativeFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest runs each slot once. A slot ending in _data instead fills the rows for its namesake,
    // which then runs once per row.
    void sampleRoundTrip();
    void comparisonSeesChanges_data();
    void comparisonSeesChanges();
    void structureRoundTrip_data();
    void structureRoundTrip();
    void picturesAreStoredOnce();
    void versionOneFileStillReads();
    void laterAdditionsAreSkipped_data();
    void laterAdditionsAreSkipped();
    void laterItemInCellKeepsCellFormat();
    void damagedInput_data();
    void damagedInput();
    void listStyleBeyondQtsIsDropped();
    void truncatedFileKeepsWhatWasRead();
    void everyCutIsAnError();
    void randomDamageNeverCrashes();
    void devicesThatFail();
};

void TestNativeFormat::sampleRoundTrip()
{
    const auto sample = MakeRichSample();
    const QByteArray bytes = NativeBytes(*sample);
    QTextDocument copy;
    // Undo is turned on so the check below can show that reading records no undo steps.
    copy.setUndoRedoEnabled(true);
    QString error;
    QVERIFY2(Read(bytes, &copy, &error), qPrintable(error));
    QString difference;
    QVERIFY2(SameDocument(*sample, copy, &difference), qPrintable(difference));
    // Writing the copy must repeat the exact bytes, so nothing read back differs from what was
    // written, even where the comparison does not look.
    QCOMPARE(NativeBytes(copy), bytes);

    // Pictures can be drawn: each name has its decoded image.
    const QImage png = copy.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("sample-1.png"))).value<QImage>();
    // Reading registers each picture as an image resource under its name, decoded here to the
    // sample's 32 by 24 image.
    QCOMPARE(png.size(), QSize(32, 24));
    // A loaded document is unmodified, with nothing to undo.
    QVERIFY(!copy.isModified());
    QVERIFY(!copy.isUndoAvailable());
    QCOMPARE(copy.defaultFont().family(), sample->defaultFont().family());
}

// The comparison the round-trip tests rely on notices each kind of change.
void TestNativeFormat::comparisonSeesChanges_data()
{
    // change is applied to a read copy of the sample; expected is a word the difference report
    // must contain.
    QTest::addColumn<TBuilder>("change");
    QTest::addColumn<QString>("expected");

    // Returns the first block, in document order, whose text begins with the given words, or an
    // invalid block when none does.
    const auto blockWith = [](QTextDocument &doc, const QString &start) {
        for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
            if (block.text().startsWith(start))
                return block;
        }
        return QTextBlock();
    };
    // Looks only at the root frame's direct children, so it finds the first top-level table, or
    // returns null.
    const auto table = [](QTextDocument &doc) {
        for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
            if (auto *found = qobject_cast<QTextTable *>(it.currentFrame()))
                return found;
        }
        return static_cast<QTextTable *>(nullptr);
    };
    QTest::newRow("text") << TBuilder([=](QTextDocument &doc) {
        // Inserting at the block's start changes the text and leaves the formats alone.
        QTextCursor(blockWith(doc, QStringLiteral("Single"))).insertText(QStringLiteral("x"));
    }) << QStringLiteral("text");
    QTest::newRow("italic") << TBuilder([=](QTextDocument &doc) {
        QTextCursor cursor(blockWith(doc, QStringLiteral("Single")));
        // Selects from the block's start to its end, so the italic merge covers all of that
        // paragraph's text.
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat italic;
        italic.setFontItalic(true);
        cursor.mergeCharFormat(italic);
    }) << QStringLiteral("italic");
    QTest::newRow("paragraph border") << TBuilder([=](QTextDocument &doc) {
        QTextCursor cursor(blockWith(doc, QStringLiteral("A justified")));
        QTextBlockFormat format = cursor.blockFormat();
        format.setProperty(RichText::BorderTopWidth, 6.0);
        cursor.setBlockFormat(format);
    }) << QStringLiteral("border top");
    QTest::newRow("list") << TBuilder([=](QTextDocument &doc) {
        QTextList *list = blockWith(doc, QStringLiteral("Step two")).textList();
        QTextListFormat format = list->format();
        format.setStyle(QTextListFormat::ListLowerAlpha);
        list->setFormat(format);
    }) << QStringLiteral("list style");
    QTest::newRow("merge") << TBuilder([=](QTextDocument &doc) {
        // The row expects a merge difference, so the sample's cell at 0,0 spans more than one
        // cell; splitting it back to one by one undoes that.
        table(doc)->splitCell(0, 0, 1, 1);
    }) << QStringLiteral("merge");
    QTest::newRow("cell border") << TBuilder([=](QTextDocument &doc) {
        QTextTableCell cell = table(doc)->cellAt(1, 1);
        QTextTableCellFormat format = cell.format().toTableCellFormat();
        format.setRightBorder(9);
        cell.setFormat(format);
    }) << QStringLiteral("right border");
    QTest::newRow("picture bytes") << TBuilder([=](QTextDocument &doc) {
        QTextCursor cursor = FirstPicture(doc);
        QTextImageFormat format = cursor.charFormat().toImageFormat();
        // The name stays the same and only the stored bytes change, so the report must come from
        // comparing the bytes themselves.
        format.setProperty(RichText::PictureBytes, RichSample::JpegBytes());
        cursor.setCharFormat(format);
    }) << QStringLiteral("picture bytes");
    QTest::newRow("page") << TBuilder([](QTextDocument &doc) {
        QTextFrameFormat format = doc.rootFrame()->frameFormat();
        // Counts as a change only because the sample's page holds landscape as true.
        format.setProperty(RichText::PageLandscape, false);
        doc.rootFrame()->setFrameFormat(format);
    }) << QStringLiteral("landscape");
}

void TestNativeFormat::comparisonSeesChanges()
{
    QFETCH(TBuilder, change);
    QFETCH(QString, expected);
    const auto sample = MakeRichSample();
    QTextDocument changed;
    // Starting from a read copy relies on the round trip being exact, so the only difference left
    // is the one the row makes.
    QVERIFY(Read(NativeBytes(*sample), &changed, nullptr));
    change(changed);
    QString difference;
    QVERIFY(!SameDocument(*sample, changed, &difference));
    // The report must name the changed property, not merely say that something differs.
    QVERIFY2(difference.contains(expected), qPrintable(difference));
}

// Shapes the sample does not have: each document is written, read, compared
// and written again.
void TestNativeFormat::structureRoundTrip_data()
{
    QTest::addColumn<TBuilder>("build");

    // Nothing is built, so writer and reader must handle a document of one empty block.
    QTest::newRow("empty document") << TBuilder([](QTextDocument &) {});
    QTest::newRow("empty paragraphs with their own fonts") << TBuilder([](QTextDocument &doc) {
        QTextCursor cursor(&doc);
        // With no text in the block, the block's character format is the only place that holds the
        // paragraph's font.
        cursor.setBlockCharFormat(RichSample::Font(QStringLiteral("Arial"), 24));
        cursor.insertBlock(QTextBlockFormat(), RichSample::Font(QStringLiteral("Courier New"), 6));
        cursor.insertBlock();
    });
    QTest::newRow("table first and last") << TBuilder([](QTextDocument &doc) {
        QTextCursor cursor(&doc);
        // A table at the very start and another at the very end, so no text comes before or after
        // them.
        cursor.insertTable(2, 2);
        // End lies after the first table, in the empty block Qt keeps after every table.
        cursor.movePosition(QTextCursor::End);
        cursor.insertTable(1, 3)->cellAt(0, 2).firstCursorPosition().insertText(QStringLiteral("end"));
    });
    QTest::newRow("table format: border, spacing, widths in per cent") << TBuilder([](QTextDocument &doc) {
        QTextTableFormat format;
        format.setBorder(2);
        format.setBorderBrush(QColor(0, 0, 160));
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Dashed);
        format.setCellSpacing(4);
        format.setAlignment(Qt::AlignRight);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 80));
        // One percentage column and one QTextLength(), which is a variable length, so both kinds
        // of constraint must round trip.
        format.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 25), QTextLength()});
        QTextCursor(&doc).insertTable(1, 2, format);
    });
    QTest::newRow("nested table and several paragraphs in a cell") << TBuilder([](QTextDocument &doc) {
        QTextCursor cursor(&doc);
        QTextTable *outer = cursor.insertTable(2, 2);
        QTextCursor cell = outer->cellAt(1, 1).firstCursorPosition();
        cell.insertText(QStringLiteral("before"));
        QTextTable *inner = cell.insertTable(2, 3);
        // The merge leaves a 2 by 2 cell and a third column of plain cells inside the outer cell.
        inner->mergeCells(0, 0, 2, 2);
        inner->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("inner merged"));
        // One past the inner table's last position is the block that follows it, still inside the
        // outer cell.
        cell = inner->lastCursorPosition();
        cell.movePosition(QTextCursor::NextBlock);
        cell.insertText(QStringLiteral("after"));
        cell.insertBlock();
        cell.insertText(QStringLiteral("last in cell"));
    });
    QTest::newRow("frame with a list inside") << TBuilder([](QTextDocument &doc) {
        QTextCursor cursor(&doc);
        cursor.insertText(QStringLiteral("outside"));
        QTextFrameFormat frameFormat;
        frameFormat.setBorder(2);
        frameFormat.setPadding(6);
        frameFormat.setWidth(QTextLength(QTextLength::PercentageLength, 50));
        frameFormat.setProperty(RichText::ItemName, QStringLiteral("Box"));
        QTextCursor inner = cursor.insertFrame(frameFormat)->firstCursorPosition();
        inner.insertText(QStringLiteral("inside"));
        QTextListFormat list;
        list.setStyle(QTextListFormat::ListUpperRoman);
        list.setNumberPrefix(QStringLiteral("("));
        list.setNumberSuffix(QStringLiteral(")"));
        // insertList starts a new block, so "inside" stays a plain paragraph and "item" is the
        // list's only entry.
        inner.insertList(list);
        inner.insertText(QStringLiteral("item"));
    });
    QTest::newRow("list with a bullet character of its own") << TBuilder([](QTextDocument &doc) {
        QTextCursor cursor(&doc);
        QTextListFormat format;
        // The bullet comes from RichListBullet, not from one of Qt's list styles; it and the
        // indent of 3 must both round trip.
        RichListBullet::SetBullet(format, QStringLiteral("\u2713"));
        format.setIndent(3);
        cursor.insertList(format);
        cursor.insertText(QStringLiteral("ticked"));
    });
    QTest::newRow("bullet in a font of its own, numbers from 4") << TBuilder([](QTextDocument &doc) {
        QTextCursor cursor(&doc);
        QTextListFormat bullets;
        RichListBullet::SetBullet(bullets, QStringLiteral("o"));
        // The bullet's font is its own property, separate from the text's font.
        bullets.setProperty(RichText::ListBulletFont, QStringLiteral("Courier New"));
        cursor.insertList(bullets);
        cursor.insertText(QStringLiteral("circle"));
        // A fresh block with a default format, so the numbered list that follows is a separate
        // list from the bullets.
        cursor.insertBlock(QTextBlockFormat());
        QTextListFormat numbers;
        // Decimal numbering that starts counting at 4.
        RichListNumber::SetNumbering(numbers, QTextListFormat::ListDecimal, 4);
        cursor.insertList(numbers);
        cursor.insertText(QStringLiteral("fourth"));
    });
    QTest::newRow("one list around a table") << TBuilder([](QTextDocument &doc) {
        QTextCursor cursor(&doc);
        // createList makes the current block the first item. The cell's block and the block after
        // the table are added to the same list, so one list reaches across the table.
        QTextList *list = cursor.createList(QTextListFormat::ListDecimal);
        cursor.insertText(QStringLiteral("one"));
        QTextTable *table = cursor.insertTable(1, 1);
        list->add(table->cellAt(0, 0).firstCursorPosition().block());
        cursor = table->lastCursorPosition();
        // The block after the table takes the third item.
        cursor.movePosition(QTextCursor::NextBlock);
        list->add(cursor.block());
        cursor.insertText(QStringLiteral("three"));
    });
    QTest::newRow("runs differing only in what is not stored") << TBuilder([](QTextDocument &doc) {
        QTextCursor cursor(&doc);
        QTextCharFormat plain;
        plain.setFontItalic(true);
        cursor.insertText(QStringLiteral("one "), plain);
        QTextCharFormat other = plain;
        // The tooltip is not among the stored properties, so the read copy cannot tell the two
        // runs apart. The comparison and the second write must still match the original.
        other.setToolTip(QStringLiteral("not stored"));
        cursor.insertText(QStringLiteral("run"), other);
    });
    QTest::newRow("soft line break and other scripts") << TBuilder([](QTextDocument &doc) {
        // QChar::LineSeparator breaks the line inside one block rather than starting a paragraph.
        // The other text covers non-Latin scripts and a character stored as a surrogate pair.
        QTextCursor(&doc).insertText(QStringLiteral("Zeile eins") + QChar::LineSeparator
                                     + QStringLiteral("Ελληνικά 日本語 🙂"));
    });
    QTest::newRow("picture of an unknown kind keeps its bytes") << TBuilder([](QTextDocument &doc) {
        QTextImageFormat image;
        image.setName(QStringLiteral("drawing.wmf"));
        // Bytes that no decoder reads as a picture, with a kind given by name; they must be kept
        // and written back unchanged.
        image.setProperty(RichText::PictureBytes, QByteArray("\xd7\xcd\xc6\x9a not really a metafile"));
        image.setProperty(RichText::PictureKind, QStringLiteral("wmf"));
        QTextCursor(&doc).insertImage(image);
    });
    QTest::newRow("background picture stretched") << TBuilder([](QTextDocument &doc) {
        QTextFrameFormat root = doc.rootFrame()->frameFormat();
        root.setProperty(RichText::DocumentBackgroundPicture, RichSample::JpegBytes());
        // The position is stored as the enum's integer value.
        root.setProperty(RichText::DocumentBackgroundPosition, int(RichText::TBackgroundPosition::Stretched));
        doc.rootFrame()->setFrameFormat(root);
        QTextCursor(&doc).insertText(QStringLiteral("On a picture."));
    });
    QTest::newRow("background picture and frame properties") << TBuilder([](QTextDocument &doc) {
        QTextFrameFormat root = doc.rootFrame()->frameFormat();
        root.setProperty(RichText::DocumentBackgroundPicture, RichSample::PngBytes());
        doc.rootFrame()->setFrameFormat(root);
        QTextTableFormat format;
        // Fixed, percentage and variable widths in one table, plus a header row, alignment,
        // background and margins.
        format.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 120),
                                          QTextLength(QTextLength::PercentageLength, 30),
                                          QTextLength()});
        format.setHeaderRowCount(1);
        format.setAlignment(Qt::AlignRight);
        format.setBackground(QColor(1, 2, 3));
        format.setMargin(5);
        // setMargin sets all four sides and the left one is then overridden, so the table holds
        // two different margin values.
        format.setLeftMargin(7);
        QTextCursor(&doc).insertTable(2, 3, format);
    });
    QTest::newRow("headers and footers with page fields, a title page") << TBuilder([](QTextDocument &doc) {
        QTextDocument header;
        QTextCursor cursor(&header);
        cursor.insertText(QStringLiteral("Letterhead "), RichSample::Font(QStringLiteral("Arial"), 14));
        cursor.insertImage(RichSample::Picture(QStringLiteral("logo.png"), RichSample::PngBytes(), QStringLiteral("png"),
                                               QTextCharFormat::AlignNormal));
        QTextDocument footer;
        QTextCharFormat field;
        // A page-number field is a property of the run; its text "1" is stored along with it.
        field.setProperty(RichText::PageField, int(RichText::TPageField::PageNumber));
        QTextCursor footerCursor(&footer);
        footerCursor.insertText(QStringLiteral("Page "));
        footerCursor.insertText(QStringLiteral("1"), field);
        // Header on all pages, footer on even pages only, and a distinct title page; each setting
        // must come back after reading.
        SetRichPageBand(doc, TPageBandKind::Header, TPageBandPages::All, &header);
        SetRichPageBand(doc, TPageBandKind::Footer, TPageBandPages::Even, &footer);
        SetRichTitlePage(doc, true);
        QTextFrameFormat root = doc.rootFrame()->frameFormat();
        // A fractional distance, so doubles must be kept exactly.
        root.setProperty(RichText::HeaderDistanceMm, 8.5);
        doc.rootFrame()->setFrameFormat(root);
        QTextCursor(&doc).insertText(QStringLiteral("Body"));
    });
    QTest::newRow("a note's mark and its text at the end") << TBuilder([](QTextDocument &doc) {
        QTextCursor cursor(&doc);
        QTextCharFormat mark;
        mark.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        // The same mark is used twice: at the reference in the body, and at the start of the
        // note's text in a block marked as footnote text.
        mark.setProperty(RichText::FootnoteMark, 1);
        cursor.insertText(QStringLiteral("Seen twice"));
        cursor.insertText(QStringLiteral("1"), mark);
        QTextBlockFormat note;
        note.setProperty(RichText::FootnoteText, 1);
        // An empty character format for the new block, so the mark's superscript does not carry
        // into the note.
        cursor.insertBlock(note, QTextCharFormat());
        cursor.insertText(QStringLiteral("1"), mark);
        cursor.insertText(QStringLiteral(" Once in May."), QTextCharFormat());
    });
}

void TestNativeFormat::structureRoundTrip()
{
    QFETCH(TBuilder, build);
    QTextDocument original;
    build(original);
    const QByteArray bytes = NativeBytes(original);
    QTextDocument copy;
    // Filling the target first checks that reading replaces what the document held rather than
    // adding to it.
    copy.setPlainText(QStringLiteral("whatever was there before"));
    QString error;
    QVERIFY2(Read(bytes, &copy, &error), qPrintable(error));
    QString difference;
    QVERIFY2(SameDocument(original, copy, &difference), qPrintable(difference));
    // Plain text and block count are compared directly, apart from SameDocument.
    QCOMPARE(copy.toPlainText(), original.toPlainText());
    QCOMPARE(copy.blockCount(), original.blockCount());
    QCOMPARE(NativeBytes(copy), bytes);
}

// A picture without bytes is stored as the PNG of its image, once for all
// its uses; equal bytes are stored once.
void TestNativeFormat::picturesAreStoredOnce()
{
    QTextDocument original;
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The picture has no bytes of its own, only a resource under its name, so the writer must
    // encode the image itself.
    original.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("red")), image);
    QTextCursor cursor(&original);
    QTextImageFormat red;
    red.setName(QStringLiteral("red"));
    cursor.insertImage(red);
    cursor.insertText(QStringLiteral(" "));
    // The second use differs only in alignment: the same picture under a different character
    // format.
    red.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    cursor.insertImage(red);
    // Names a and b carry identical PNG bytes.
    QTextImageFormat png = RichSample::Picture(QStringLiteral("a"), RichSample::PngBytes(), QStringLiteral("png"),
                                               QTextCharFormat::AlignBaseline);
    cursor.insertImage(png);
    png.setName(QStringLiteral("b"));
    cursor.insertImage(png);

    const QByteArray bytes = NativeBytes(original);
    // Two picture sections: one for the encoded red image used twice, and one for the bytes shared
    // by a and b.
    QCOMPARE(bytes.count(NativeLayout::PictureSection), 2);
    QTextDocument copy;
    QVERIFY(Read(bytes, &copy, nullptr));
    const QTextCursor first = FirstPicture(copy);
    const QByteArray stored = first.charFormat().property(RichText::PictureBytes).toByteArray();
    // The stored bytes are an encoded PNG, checked by its opening bytes and by a pixel of the
    // decoded image.
    QVERIFY(stored.startsWith("\x89PNG"));
    QCOMPARE(QImage::fromData(stored).pixelColor(5, 5), QColor(Qt::red));
    QCOMPARE(first.charFormat().stringProperty(RichText::PictureKind), QStringLiteral("png"));
    // Writing the copy, whose picture now carries bytes, must give the same file as writing the
    // original, whose picture had none.
    QCOMPARE(NativeBytes(copy), bytes);
}

// tests/richtext/data/native-v1.bin was written once by the version-1 writer
// from MakeRichSample(); it is never rewritten, so every later reader is
// checked against a real first-version file.
void TestNativeFormat::versionOneFileStillReads()
{
    // The source-directory macro is a string literal pasted before the path, so the file is taken
    // from the source tree.
    QFile file(QStringLiteral(KAVRO_SOURCE_DIR "/tests/richtext/data/native-v1.bin"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    TNativeReader reader;
    QTextDocument doc;
    QVERIFY2(reader.Read(&file, &doc), qPrintable(reader.ErrorString()));
    QCOMPARE(reader.Version(), 1);

    const QTextFrameFormat page = doc.rootFrame()->frameFormat();
    QCOMPARE(page.doubleProperty(RichText::PageWidthMm), 297.0);
    QCOMPARE(page.doubleProperty(RichText::PageMarginBottomMm), 30.0);
    QVERIFY(page.boolProperty(RichText::PageLandscape));
    QCOMPARE(page.colorProperty(RichText::DocumentBackgroundColor), QColor(255, 250, 230));

    QTextBlock block = doc.begin();
    QCOMPARE(block.text(), QStringLiteral("Session report"));
    // Only the horizontal bits are compared, since an alignment value can also carry vertical
    // flags.
    QCOMPARE(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat title = block.begin().fragment().charFormat();
    QCOMPARE(title.fontWeight(), int(QFont::Bold));
    QCOMPARE(title.fontPointSize(), 18.0);
    QCOMPARE(title.stringProperty(RichText::ItemTag), QStringLiteral("heading"));

    block = block.next();
    QStringList runs;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        runs.append(it.fragment().text());
    // The second paragraph holds nine runs; the count shows runs were neither merged nor split
    // while reading.
    QCOMPARE(runs.size(), 9);
    QCOMPARE(block.blockFormat().leftMargin(), 24.0);

    block = block.next();
    QCOMPARE(block.blockFormat().doubleProperty(RichText::LineSpacingFactor), 1.5);
    QCOMPARE(block.blockFormat().doubleProperty(RichText::BorderRightWidth), 3.0);
    QCOMPARE(block.blockFormat().colorProperty(RichText::BorderColor), QColor(0, 0, 128));

    // Skips ahead to the first block that belongs to a list, wherever it lies.
    while (block.isValid() && !block.textList())
        block = block.next();
    QVERIFY(block.isValid());
    QCOMPARE(block.textList()->format().style(), QTextListFormat::ListDisc);
    QCOMPARE(block.textList()->count(), 2);

    QTextTable *table = nullptr;
    // Stops at the first top-level table.
    for (auto it = doc.rootFrame()->begin(); !it.atEnd() && !table; ++it)
        table = qobject_cast<QTextTable *>(it.currentFrame());
    QVERIFY(table);
    QCOMPARE(table->format().stringProperty(RichText::ItemName), QStringLiteral("Scores"));
    // A cell reporting column 0 at (0, 1) is covered by a merge that starts at column 0; likewise
    // (2, 2) lies in a cell that starts at row 1.
    QCOMPARE(table->cellAt(0, 1).column(), 0);
    QCOMPARE(table->cellAt(2, 2).row(), 1);
    const QTextTableCellFormat tall = table->cellAt(1, 2).format().toTableCellFormat();
    QCOMPARE(tall.verticalAlignment(), QTextCharFormat::AlignMiddle);
    QCOMPARE(tall.leftBorder(), 3.0);
    QCOMPARE(tall.doubleProperty(RichText::CellBorderRightWidth), 1.5);

    const QTextCursor cursor = FirstPicture(doc);
    const QTextImageFormat picture = cursor.charFormat().toImageFormat();
    QVERIFY(picture.isValid());
    QCOMPARE(picture.property(RichText::PictureBytes).toByteArray(), RichSample::PngBytes());
    QCOMPARE(picture.verticalAlignment(), QTextCharFormat::AlignBaseline);

    // The horizontal rule is the block right after the picture's block, and the link is in the
    // block after that.
    block = cursor.block().next();
    QVERIFY(block.blockFormat().boolProperty(RichText::HorizontalRule));
    QCOMPARE(block.blockFormat().colorProperty(RichText::HorizontalRuleColor), QColor(0, 0, 255));
    block = block.next();
    QTextCharFormat link;
    // Keeps the last anchor fragment found in the block.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        if (it.fragment().charFormat().isAnchor())
            link = it.fragment().charFormat();
    }
    QCOMPARE(link.anchorHref(), QStringLiteral("https://example.org/help?page=1"));
}

// What a later version may add: sections, property keys, format kinds and
// body items this reader does not know, under a higher format version.
void TestNativeFormat::laterAdditionsAreSkipped_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // A character format with a count of two properties. The first has an unknown key and an
    // unknown type byte; the second is Italic as a bool. The reader must skip the first by its
    // length and still read the second.
    TNativeOutput unknownKey;
    unknownKey.U8(quint8(TNativeKind::Character));
    unknownKey.U16(2);
    unknownKey.U16(60000);
    unknownKey.U8(77);
    // The value is length-prefixed, which is what lets a value of an unknown type be stepped over.
    unknownKey.Bytes("a value of a type from the future");
    unknownKey.U16(NativeKey::Italic);
    unknownKey.U8(quint8(TNativeType::Bool));
    unknownKey.Bytes(QByteArray(1, 1));
    // Only block and character formats, which is all a paragraph at indices 0 and 1 needs.
    const QByteArray formats = Format(TNativeKind::Block) + unknownKey.Data();

    // A 1000-byte section with an unknown tag, placed between the document and format sections.
    QTest::newRow("unknown section") << FileWith(Paragraph(QStringLiteral("text")), StandardFormats(), {},
                                                Section("XTRA", QByteArray(1000, 'x')));
    QTest::newRow("unknown property key") << FileWith(Paragraph(QStringLiteral("text")), formats);
    QTest::newRow("unknown format kind") << FileWith(Paragraph(QStringLiteral("text")),
                                                     StandardFormats() + QByteArray(1, char(99)) + QByteArray(2, 0));
    // An item tagged Z before the paragraph, to be skipped by its length.
    QTest::newRow("unknown item") << FileWith(Item('Z', "an item of a later version")
                                              + Paragraph(QStringLiteral("text")));
    // Version 9 that needs only reader 1. The header is swapped in by cutting a normal file's own
    // header off.
    QTest::newRow("later version readable by this one")
        << QByteArray(Header(9, 1) + FileWith(Paragraph(QStringLiteral("text"))).mid(Header().size()));
    // Bytes after the end section are ignored.
    QTest::newRow("data after the end mark") << QByteArray(FileWith(Paragraph(QStringLiteral("text"))) + "trailing");
}

void TestNativeFormat::laterAdditionsAreSkipped()
{
    QFETCH(QByteArray, bytes);
    QTextDocument doc;
    QString error;
    QVERIFY2(Read(bytes, &doc, &error), qPrintable(error));
    // Every row holds a single paragraph "text", so any other content means an addition was not
    // skipped.
    QCOMPARE(doc.toPlainText(), QStringLiteral("text"));
}

// The first paragraph of a cell shares the cell's format, also when an item
// of a later version comes before it.
void TestNativeFormat::laterItemInCellKeepsCellFormat()
{
    // The cell format carries a green background, so it can be told apart from a default cell
    // format.
    const QByteArray formats = Format(TNativeKind::Block) + Format(TNativeKind::Character)
        + Format(TNativeKind::Table) + Format(TNativeKind::Cell, {{NativeKey::Background, QColor(Qt::green)}});
    TNativeOutput table;
    table.U32(TableFormat);
    table.U32(1);
    table.U32(1);
    // Row 0, column 0, a one by one span, then the cell format index.
    for (quint32 value : {0u, 0u, 1u, 1u, quint32(CellFormat)})
        table.U32(value);
    // The cell's content puts an unknown item before its paragraph.
    table.Bytes(Item('Z', "later") + Paragraph(QStringLiteral("cell")));
    QTextDocument doc;
    QString error;
    QVERIFY2(Read(FileWith(Item(NativeLayout::TableItem, table.Data()), formats), &doc, &error), qPrintable(error));
    // The table is the root frame's first child frame; value(0) gives null when there is none.
    QTextTable *read = qobject_cast<QTextTable *>(doc.rootFrame()->childFrames().value(0));
    QVERIFY(read);
    // The cell keeps the format read from the table item even though the unknown item came first.
    QCOMPARE(read->cellAt(0, 0).format().background().color(), QColor(Qt::green));
    QCOMPARE(read->cellAt(0, 0).firstCursorPosition().block().text(), QStringLiteral("cell"));
}

// Damaged and hostile input: the reader stops with an error naming the fault.
void TestNativeFormat::damagedInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    const QByteArray text = Paragraph(QStringLiteral("text"));
    // Each expected string is part of the reader's message, enough to tell which check fired.
    QTest::newRow("empty") << QByteArray() << QStringLiteral("cannot be read: it is not in the program's own");
    // RTF text does not begin with the native magic bytes.
    QTest::newRow("RTF") << QByteArray("{\\rtf1\\ansi hello}") << QStringLiteral("not in the program's own");
    // A header followed by nothing runs out before any end section.
    QTest::newRow("header only") << Header() << QStringLiteral("end mark");
    QTest::newRow("version zero") << Header(0, 0) << QStringLiteral("not valid");
    // A file that needs reader version 2, above what this reader accepts.
    QTest::newRow("needs a later reader") << QByteArray(Header(2, 2) + FileWith(text).mid(Header().size()))
                                          << QStringLiteral("cannot be read: it was written by a later version");
    QTest::newRow("no body") << QByteArray(Header() + Section(NativeLayout::EndSection, {}))
                             << QStringLiteral("has no body");
    // Two body sections in one file are refused.
    QTest::newRow("body twice") << QByteArray(Header() + Section(NativeLayout::FormatSection, StandardFormats())
                                              + Section(NativeLayout::BodySection, text)
                                              + Section(NativeLayout::BodySection, text)
                                              + Section(NativeLayout::EndSection, {}))
                                << QStringLiteral("twice");
    // The length 4294967295 is far past the short paragraph behind it, and the message quotes the
    // claimed size.
    QTest::newRow("huge section length") << QByteArray(Header() + "BODY" + U32(0xffffffff) + text)
                                         << QStringLiteral("should hold 4294967295 bytes");
    // An item length near the 32-bit limit inside an otherwise valid body section.
    QTest::newRow("huge item length") << FileWith(QByteArray(1, 'P') + U32(0xfffffff0) + text)
                                      << QStringLiteral("item runs past");
    // The list field 0xffffffff reads as -1, no list. The run's text then claims a length of
    // 0x7fffffff with only three bytes behind it.
    QTest::newRow("huge text length") << FileWith(Item('P', U32(BlockFormat) + U32(CharFormat) + U32(0xffffffff)
                                                               + U32(CharFormat) + U32(0x7fffffff) + "abc"))
                                      << QStringLiteral("runs past the end");
    // A list of font names claiming 0x40000000 entries, while the value holds only the four bytes
    // of that count.
    TNativeOutput families;
    families.U8(quint8(TNativeKind::Character));
    families.U16(1);
    families.U16(NativeKey::FontFamilies);
    families.U8(quint8(TNativeType::TextList));
    families.Bytes(U32(0x40000000));
    QTest::newRow("huge count of font names") << FileWith(text, StandardFormats() + families.Data())
                                              << QStringLiteral("cannot fit");
    // Font size written as text, so the reader must check each value's type byte against its key.
    TNativeOutput wrongType;
    wrongType.U8(quint8(TNativeKind::Character));
    wrongType.U16(1);
    wrongType.U16(NativeKey::FontSize);
    wrongType.U8(quint8(TNativeType::Text));
    wrongType.Bytes("12");
    QTest::newRow("property of the wrong type") << FileWith(text, StandardFormats() + wrongType.Data())
                                                << QStringLiteral("type");
    TNativeOutput notANumber;
    notANumber.U8(quint8(TNativeKind::Character));
    notANumber.U16(1);
    notANumber.U16(NativeKey::FontSize);
    notANumber.U8(quint8(TNativeType::Double));
    // Eight bytes of length for a double whose value is NaN.
    notANumber.U32(8);
    notANumber.F64(std::numeric_limits<double>::quiet_NaN());
    QTest::newRow("size not a number") << FileWith(text, StandardFormats() + notANumber.Data())
                                       << QStringLiteral("not finite");
    TNativeOutput badBool;
    badBool.U8(quint8(TNativeKind::Character));
    badBool.U16(1);
    badBool.U16(NativeKey::Italic);
    badBool.U8(quint8(TNativeType::Bool));
    // A one-byte bool holding 7.
    badBool.Bytes(QByteArray(1, 7));
    QTest::newRow("yes/no value of 7") << FileWith(text, StandardFormats() + badBool.Data())
                                       << QStringLiteral("yes/no");
    // Format index 4000, far beyond the six formats in the table.
    QTest::newRow("format missing") << FileWith(Paragraph(QStringLiteral("x"), 4000)) << QStringLiteral("format 4000");
    // Index 2 is the table format, which a run cannot use.
    QTest::newRow("table format for text") << FileWith(Paragraph(QStringLiteral("x"), TableFormat))
                                           << QStringLiteral("not a character format");
    // List index 3 while the list section is empty.
    QTest::newRow("list missing") << FileWith(Paragraph(QStringLiteral("x"), CharFormat, 3))
                                  << QStringLiteral("list 3");
    // The list table's one entry points at format 0, a block format.
    QTest::newRow("list with a block format") << FileWith(text, StandardFormats(), U32(BlockFormat))
                                              << QStringLiteral("not a list format");
    // A newline inside a run would split the paragraph.
    QTest::newRow("paragraph mark in a run") << FileWith(Paragraph(QStringLiteral("a\nb")))
                                             << QStringLiteral("paragraph or frame mark");
    // QChar 0xfdd0 is the character Qt uses to mark the start of a frame inside a document's text.
    QTest::newRow("frame mark in a run") << FileWith(Paragraph(QStringLiteral("a") + QChar(0xfdd0)))
                                         << QStringLiteral("paragraph or frame mark");
    // A million by a million, with one cell spanning it all, must be refused by its size.
    QTest::newRow("table of a million squared") << FileWith(Table(1000000, 1000000, {{0, 0, 1000000, 1000000}}))
                                                << QStringLiteral("not allowed");
    QTest::newRow("table of the largest size") << FileWith(Table(0xffffffff, 0xffffffff, {{0, 0, 1, 1}}))
                                               << QStringLiteral("not allowed");
    // A table with zero rows is refused as well.
    QTest::newRow("table without rows") << FileWith(Table(0, 3, {})) << QStringLiteral("not allowed");
    // The second cell sits at column 1 of a one-column table.
    QTest::newRow("cell outside its table") << FileWith(Table(1, 1, {{0, 0, 1, 1}, {0, 1, 1, 1}}))
                                            << QStringLiteral("outside");
    // Row 1 plus a span of 0xffffffff wraps around to 0 in 32 bits; the cell must still be
    // reported outside.
    QTest::newRow("span overflowing") << FileWith(Table(2, 2, {{1, 1, 0xffffffff, 1}})) << QStringLiteral("outside");
    // The first cell covers column 0 in both rows, and the second claims row 1 at columns 0 and 1,
    // so both claim the cell at (1, 0).
    QTest::newRow("overlapping cells") << FileWith(Table(2, 2, {{0, 0, 2, 1}, {1, 0, 1, 2}, {0, 1, 1, 1}}))
                                       << QStringLiteral("two cells");
    // A two-column first row and a one-column second row leave the cell at (1, 1) uncovered.
    QTest::newRow("cells leave a hole") << FileWith(Table(2, 2, {{0, 0, 1, 2}, {1, 0, 1, 1}}))
                                        << QStringLiteral("do not fill");
    QByteArray nested = text;
    // Each pass wraps the body built so far in one more frame item, giving a paragraph 100 frames
    // deep.
    for (int depth = 0; depth < 100; ++depth)
        nested = Item(NativeLayout::FrameItem, U32(FrameFormat) + nested);
    QTest::newRow("frames nested a hundred deep") << FileWith(nested) << QStringLiteral("nested");
    TNativeOutput picture;
    // An image format whose picture index 5 points at a picture the file does not hold; FileWith
    // writes no picture sections.
    picture.U8(quint8(TNativeKind::Image));
    picture.U16(1);
    picture.U16(NativeKey::PictureIndex);
    picture.U8(quint8(TNativeType::Int));
    picture.Bytes(U32(5));
    QTest::newRow("picture missing") << FileWith(text, StandardFormats() + picture.Data())
                                     << QStringLiteral("picture 5");
}

void TestNativeFormat::damagedInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QTextDocument doc;
    QString error;
    QVERIFY(!Read(bytes, &doc, &error));
    QVERIFY2(error.contains(expected), qPrintable(error));
    // Every message begins the same way, whatever the fault.
    QVERIFY(error.startsWith(QStringLiteral("The document ")));
}

// A file can hold any number as a list's style; Qt knows only its own, and
// reads anything else as a style that does not exist.
void TestNativeFormat::listStyleBeyondQtsIsDropped()
{
    QTextDocument original;
    QTextListFormat list;
    // The same out-of-range value is set both as Qt's list style and as the own-number style.
    list.setProperty(QTextFormat::ListStyle, -122);
    list.setProperty(RichText::ListNumberStyle, -122);
    QTextCursor cursor(&original);
    cursor.insertList(list);
    cursor.insertText(QStringLiteral("Item"));
    QTextDocument copy;
    QVERIFY(Read(NativeBytes(original), &copy, nullptr));
    QCOMPARE(copy.toPlainText(), original.toPlainText());
    // Whether the block still has a list is left open; only when it does are the out-of-range
    // styles checked to be gone.
    if (const QTextList *read = copy.lastBlock().textList()) {
        QVERIFY(!read->format().hasProperty(QTextFormat::ListStyle));
        QVERIFY(!RichListNumber::IsOwnNumber(read->format()));
    }
}

void TestNativeFormat::truncatedFileKeepsWhatWasRead()
{
    const auto sample = MakeRichSample();
    const QByteArray bytes = NativeBytes(*sample);
    // The cut falls just before the text "Single spacing.", inside the body section.
    const qsizetype cut = bytes.indexOf("Single spacing.");
    QVERIFY(cut > 0);
    QTextDocument doc;
    QString error;
    QVERIFY(!Read(bytes.left(cut), &doc, &error));
    // The message names the section that ran short.
    QVERIFY2(error.contains(QStringLiteral("BODY")), qPrintable(error));
    // Paragraphs read before the cut stay in the document.
    QVERIFY(doc.toPlainText().startsWith(QStringLiteral("Session report\nPlain, italic")));
    QVERIFY(doc.toPlainText().contains(QStringLiteral("double line spacing.")));
}

void TestNativeFormat::everyCutIsAnError()
{
    const auto sample = MakeRichSample();
    const QByteArray bytes = NativeBytes(*sample);
    // Every prefix from zero bytes up to one byte short of the whole file must fail with a
    // message.
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        QTextDocument doc;
        QString error;
        if (Read(bytes.left(length), &doc, &error) || error.isEmpty())
            QFAIL(qPrintable(QStringLiteral("the first %1 bytes read without an error").arg(length)));
    }
}

// Bytes of the sample changed at random (fixed seed): whatever the reader
// makes of them, it returns.
void TestNativeFormat::randomDamageNeverCrashes()
{
    // Damaged pictures make the image decoders complain; that is expected here.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio*=false"));
    const auto sample = MakeRichSample();
    const QByteArray bytes = NativeBytes(*sample);
    // A fixed seed gives the same damaged files on every run, so any failure can be reproduced.
    QRandomGenerator random(20240501);
    int failures = 0;
    for (int round = 0; round < 2000; ++round) {
        QByteArray damaged = bytes;
        // One to four bytes change each round; a position may be hit twice.
        const int changes = 1 + int(random.bounded(4));
        for (int i = 0; i < changes; ++i)
            damaged[random.bounded(int(damaged.size()))] = char(random.bounded(256));
        QTextDocument doc;
        QString error;
        if (!Read(damaged, &doc, &error)) {
            // A read may succeed when the change hits text or a value that stays valid, but a
            // failure must come with a message.
            QVERIFY(!error.isEmpty());
            ++failures;
        }
    }
    // At least one of the 2000 rounds must fail, so the damage does reach the reader's checks.
    QVERIFY(failures > 0);
}

void TestNativeFormat::devicesThatFail()
{
    QTextDocument doc;
    // A buffer that was never opened, so writing to it and reading from it both fail.
    QBuffer closed;
    TNativeWriter writer;
    QVERIFY(!writer.Write(doc, &closed));
    QVERIFY(!writer.ErrorString().isEmpty());
    // A null device fails as well.
    QVERIFY(!writer.Write(doc, nullptr));

    TNativeReader reader;
    QVERIFY(!reader.Read(&closed, &doc));
    QVERIFY(reader.HasError());
    // ReadNative with no error pointer, given a null device.
    QVERIFY(!ReadNative(nullptr, &doc));
}

KAVRO_TEST_MAIN(TestNativeFormat)

#include "tst_nativeformat.moc"
