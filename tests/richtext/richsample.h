/*
 * Builds test documents as QTextDocuments and compares two documents in detail. MakeRichSample and
 * MakeRichPages assemble documents through a QTextCursor; they store the layer's own values under
 * RichText property ids next to Qt's formats and register picture resources on the document.
 * SameDocument first compares the page properties of both root frames and then walks both frame
 * trees in step: frames recurse, tables compare their size, format, merges and cells, and blocks
 * compare their text, paragraph format, list identity and runs. Each format is flattened into an
 * ordered list of named values, so that SameProperties can compare them all with one numeric
 * tolerance. TComparison keeps only the text of the first difference.
 */
#pragma once

// A document carrying every property the rich-text layer must keep, and a
// comparison that says what differs between two documents. Readers and writers
// test their round trips with these: build the sample, write it, read it back,
// compare.

#include "richtextproperties.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <cmath>
#include <memory>

namespace RichSample {

// The pictures of the sample, made in code so that no file is needed.
inline QByteArray PngBytes()
{
    // The image is painted and then encoded into a QByteArray through a QBuffer, so the result is
    // encoded PNG file bytes, not raw pixels.
    QImage image(32, 24, QImage::Format_ARGB32);
    image.fill(QColor(30, 120, 200));
    QPainter painter(&image);
    painter.fillRect(4, 4, 12, 8, QColor(250, 200, 40));
    // The painter is ended before saving, so all of its drawing is in the image when it is
    // encoded.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Built the same way as PngBytes, but as a 40 x 30 RGB32 image saved as JPEG at quality 90.
// Pictures are compared by their bytes, so a round trip passes only if these lossy bytes come back
// unchanged rather than re-encoded.
inline QByteArray JpegBytes()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(200, 60, 60));
    QPainter painter(&image);
    painter.fillRect(10, 10, 20, 10, QColor(60, 200, 60));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// Sets only the family and the point size. The family goes into FontFamilies, which CharProperties
// reads first before falling back to the older single FontFamily property.
inline QTextCharFormat Font(const QString &family, qreal size)
{
    QTextCharFormat format;
    format.setFontFamilies({family});
    format.setFontPointSize(size);
    return format;
}

inline QTextBlockFormat Paragraph(Qt::Alignment alignment, qreal spacingFactor)
{
    QTextBlockFormat format;
    format.setAlignment(alignment);
    format.setProperty(RichText::LineSpacingFactor, spacingFactor);
    format.setLineHeight(spacingFactor * 100, QTextBlockFormat::ProportionalHeight);
    return format;
}

// The width and height come from decoding the bytes, which is done once for each; empty bytes give
// 0 x 0 without any decoding. The bytes and the kind are kept as properties, so a round trip can
// be checked against the original encoding. The run gets a fixed Arial 11 font, which
// CharProperties compares like that of any other run.
inline QTextImageFormat Picture(const QString &name, const QByteArray &bytes, const QString &kind,
                                QTextCharFormat::VerticalAlignment alignment)
{
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(bytes.isEmpty() ? 0 : QImage::fromData(bytes).width());
    format.setHeight(bytes.isEmpty() ? 0 : QImage::fromData(bytes).height());
    format.setVerticalAlignment(alignment);
    format.setProperty(RichText::PictureBytes, bytes);
    format.setProperty(RichText::PictureKind, kind);
    format.setFontFamilies({QStringLiteral("Arial")});
    format.setFontPointSize(11);
    return format;
}

// A table without borders, padding or spacing, with columns of fixed widths:
// its cells' text starts exactly where the columns before it end.
inline QTextTableFormat BareTable(const QList<qreal> &widths)
{
    QTextTableFormat format;
    QList<QTextLength> constraints;
    // Adds one FixedLength constraint per given width, in the given order. For example, {100, 50}
    // starts the second column's text at 100 because the table has no border, padding or spacing.
    for (qreal width : widths)
        constraints.append(QTextLength(QTextLength::FixedLength, width));
    format.setColumnWidthConstraints(constraints);
    format.setBorder(0);
    format.setCellPadding(0);
    format.setCellSpacing(0);
    return format;
}

inline void SetCellBorders(QTextTableCellFormat &format, qreal left, qreal top, qreal right, qreal bottom,
                           const QColor &color)
{
    // Widths in points; Qt draws its own at 96 units to the inch.
    constexpr qreal QtUnitsPerPoint = 96.0 / 72.0;
    // Qt's own border widths get the converted value, so 0.75 pt becomes 1.0 and 1.5 pt becomes
    // 2.0. The layer's properties set below keep the point values as given, and CellProperties
    // compares both.
    format.setLeftBorder(left * QtUnitsPerPoint);
    format.setTopBorder(top * QtUnitsPerPoint);
    format.setRightBorder(right * QtUnitsPerPoint);
    format.setBottomBorder(bottom * QtUnitsPerPoint);
    // The style and the brush are set once for the whole cell, so the one colour reaches all four
    // side brushes that CellProperties reads.
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(color);
    format.setProperty(RichText::CellBorderLeftWidth, left);
    format.setProperty(RichText::CellBorderTopWidth, top);
    format.setProperty(RichText::CellBorderRightWidth, right);
    format.setProperty(RichText::CellBorderBottomWidth, bottom);
}

// Every row of the image is filled, so it needs no fill first. Each one-pixel row is lightened by
// 100 + 60 * y / height with integer division: for a height of 300, row 150 gets 130 and the last
// row 159. The ellipse covers the middle half in each direction, for 400 x 300 the rectangle at
// 100,75 of size 200 x 150. kind is a Qt image-writer format name such as PNG or JPEG.
inline QByteArray ImageBytes(int width, int height, const QColor &color, const char *kind)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int y = 0; y < height; ++y)
        painter.fillRect(0, y, width, 1, color.lighter(100 + 60 * y / height));
    painter.drawEllipse(QRect(width / 4, height / 4, width / 2, height / 2));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, kind);
    return bytes;
}

// The pictures of a document's body, in the order they stand.
inline QList<QTextImageFormat> Pictures(const QTextDocument &document)
{
    QList<QTextImageFormat> pictures;
    // QTextDocument::begin and next walk every block in document order, including the blocks
    // inside table cells and frames, so pictures in cells are found too.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                pictures << it.fragment().charFormat().toImageFormat();
        }
    }
    return pictures;
}

} // namespace RichSample

// Builds a document with every property the layer carries: character formats,
// paragraph formats with borders and the three line spacings, a bullet and a
// numbered list, a page break, a table with merged cells, per-side cell
// borders, vertical alignment and backgrounds, a PNG and a JPEG picture with
// their original bytes, a horizontal line, a hyperlink, names and tags, the
// document background and the page layout. Lengths are multiples of 0.75,
// so that a conversion to twips keeps them within SameDocument's tolerance.
inline std::unique_ptr<QTextDocument> MakeRichSample()
{
    using namespace RichSample;
    auto doc = std::make_unique<QTextDocument>();
    QTextCursor cursor(doc.get());
    // Default tab stops every half inch, as word processors have them.
    QTextOption option = doc->defaultTextOption();
    // 48 is half an inch at 96 units to the inch.
    option.setTabStopDistance(48);
    doc->setDefaultTextOption(option);

    // Page: A4 landscape (width and height as laid out), margins in mm, background.
    QTextFrameFormat root = doc->rootFrame()->frameFormat();
    // These are the layer's own properties on the root frame format, in millimetres.
    // PageProperties reads them back by the same ids.
    root.setProperty(RichText::PageWidthMm, 297.0);
    root.setProperty(RichText::PageHeightMm, 210.0);
    root.setProperty(RichText::PageLandscape, true);
    root.setProperty(RichText::PageMarginLeftMm, 20.0);
    root.setProperty(RichText::PageMarginTopMm, 25.0);
    root.setProperty(RichText::PageMarginRightMm, 15.0);
    root.setProperty(RichText::PageMarginBottomMm, 30.0);
    root.setProperty(RichText::DocumentBackgroundColor, QColor(255, 250, 230));
    // The frame format is a copy, so the changes take effect only when it is set back on the root
    // frame.
    doc->rootFrame()->setFrameFormat(root);

    // 1. A centred title, bold, with a name and a tag on the run.
    QTextCharFormat title = Font(QStringLiteral("Arial"), 18);
    title.setFontWeight(QFont::Bold);
    // The name and the tag are stored on the character format, so they travel with the title run.
    title.setProperty(RichText::ItemName, QStringLiteral("Title"));
    title.setProperty(RichText::ItemTag, QStringLiteral("heading"));
    QTextBlockFormat centred = Paragraph(Qt::AlignHCenter, 1.0);
    centred.setBottomMargin(12);
    // The cursor starts in the document's single empty block, so the title paragraph is formatted
    // in place. Every later paragraph comes from insertBlock.
    cursor.setBlockFormat(centred);
    cursor.setBlockCharFormat(title);
    cursor.insertText(QStringLiteral("Session report"), title);

    // 2. Character formats, one run each; indents and paragraph spacing.
    QTextBlockFormat indented = Paragraph(Qt::AlignLeft, 1.0);
    indented.setLeftMargin(24);
    indented.setRightMargin(12);
    indented.setTextIndent(18);
    indented.setTopMargin(6);
    indented.setBottomMargin(6);
    const QTextCharFormat body = Font(QStringLiteral("Times New Roman"), 12);
    cursor.insertBlock(indented, body);
    cursor.insertText(QStringLiteral("Plain, "), body);
    // Each run starts again from a copy of body, so it differs from body in exactly one character
    // property.
    QTextCharFormat run = body;
    run.setFontItalic(true);
    cursor.insertText(QStringLiteral("italic, "), run);
    run = body;
    run.setFontUnderline(true);
    cursor.insertText(QStringLiteral("underlined, "), run);
    run = body;
    run.setFontStrikeOut(true);
    cursor.insertText(QStringLiteral("struck out, "), run);
    run = body;
    run.setFontOverline(true);
    cursor.insertText(QStringLiteral("overlined, "), run);
    run = body;
    run.setFontCapitalization(QFont::AllUppercase);
    cursor.insertText(QStringLiteral("all capitals, "), run);
    // The last two runs replace the font altogether: first Courier New 9 in red, then Arial 15 in
    // bold italic on yellow.
    run = Font(QStringLiteral("Courier New"), 9);
    run.setForeground(QColor(200, 0, 0));
    cursor.insertText(QStringLiteral("red small Courier, "), run);
    run = Font(QStringLiteral("Arial"), 15);
    run.setBackground(QColor(255, 255, 0));
    run.setFontWeight(QFont::Bold);
    run.setFontItalic(true);
    cursor.insertText(QStringLiteral("bold italic on yellow"), run);
    cursor.insertText(QStringLiteral("."), body);

    // 3. Justified, 1.5 lines, with a background and borders on all sides.
    QTextBlockFormat boxed = Paragraph(Qt::AlignJustify, 1.5);
    boxed.setBackground(QColor(220, 235, 255));
    // The widths are in points, all multiples of 0.75, and each side has its own width, so a
    // reader that swaps two sides is caught.
    boxed.setProperty(RichText::BorderLeftWidth, 1.5);
    boxed.setProperty(RichText::BorderTopWidth, 0.75);
    boxed.setProperty(RichText::BorderRightWidth, 3.0);
    boxed.setProperty(RichText::BorderBottomWidth, 2.25);
    boxed.setProperty(RichText::BorderColor, QColor(0, 0, 128));
    boxed.setProperty(RichText::BorderPadding, 3.0);
    cursor.insertBlock(boxed, body);
    cursor.insertText(QStringLiteral("A justified paragraph with one and a half line spacing, a pale blue "
                                     "background and a border of a different width on every side."),
                      body);

    // 4. Right aligned, double spacing; 5. single spacing.
    cursor.insertBlock(Paragraph(Qt::AlignRight, 2.0), body);
    cursor.insertText(QStringLiteral("Right aligned with double line spacing."), body);
    QTextBlockFormat tabbed = Paragraph(Qt::AlignLeft, 1.0);
    // The three tab stops are one of each kind, at 1 inch (96), 2.5 inches (240) and about 4.17
    // inches (400).
    tabbed.setTabPositions({QTextOption::Tab(96, QTextOption::LeftTab), QTextOption::Tab(240, QTextOption::CenterTab),
                            QTextOption::Tab(400, QTextOption::RightTab)});
    cursor.insertBlock(tabbed, body);
    cursor.insertText(QStringLiteral("Single spacing."), body);

    // 6. A bullet list and a numbered list.
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    bullets.setIndent(1);
    cursor.insertBlock(Paragraph(Qt::AlignLeft, 1.0), body);
    // createList turns the current block into the list's first item. Each later item is added to
    // the list explicitly after its insertBlock.
    QTextList *bulletList = cursor.createList(bullets);
    cursor.insertText(QStringLiteral("First bullet"), body);
    cursor.insertBlock(Paragraph(Qt::AlignLeft, 1.0), body);
    bulletList->add(cursor.block());
    cursor.insertText(QStringLiteral("Second bullet"), body);
    QTextListFormat numbers;
    // The numbered list is a separate QTextList. SameBlock's list map must therefore pair it with
    // a different right-hand list than the bullets.
    numbers.setStyle(QTextListFormat::ListDecimal);
    numbers.setIndent(1);
    cursor.insertBlock(Paragraph(Qt::AlignLeft, 1.0), body);
    QTextList *numberList = cursor.createList(numbers);
    cursor.insertText(QStringLiteral("Step one"), body);
    for (const QString &text : {QStringLiteral("Step two"), QStringLiteral("Step three")}) {
        cursor.insertBlock(Paragraph(Qt::AlignLeft, 1.0), body);
        numberList->add(cursor.block());
        cursor.insertText(text, body);
    }

    // 7. A page break before this paragraph.
    QTextBlockFormat broken = Paragraph(Qt::AlignLeft, 1.0);
    // AlwaysBefore puts the break before this block, so the paragraph before it stays on the first
    // page.
    broken.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.insertBlock(broken, body);
    cursor.insertText(QStringLiteral("This paragraph starts a new page."), body);

    // 8. A table 3 x 3: the top-left cell spans two columns, the right cell of
    // the middle row spans two rows; per-side borders, vertical alignment,
    // backgrounds; the table has a name and a tag.
    QTextTableFormat tableFormat;
    tableFormat.setBorder(1);
    tableFormat.setCellPadding(3);
    tableFormat.setCellSpacing(0);
    // The table is merged before any cell is formatted.
    tableFormat.setBorderCollapse(true);
    tableFormat.setProperty(RichText::ItemName, QStringLiteral("Scores"));
    tableFormat.setProperty(RichText::ItemTag, QStringLiteral("table-tag"));
    cursor.insertBlock(Paragraph(Qt::AlignLeft, 1.0), body);
    cursor.insertText(QStringLiteral("Scores:"), body);
    QTextTable *table = cursor.insertTable(3, 3, tableFormat);
    // After these merges, cellAt(0,1) returns the cell at 0,0, and cellAt(2,2) returns the tall
    // cell at 1,2.
    table->mergeCells(0, 0, 1, 2);
    table->mergeCells(1, 2, 2, 1);
    // texts is indexed by row * 3 + column. The two empty entries stand at the covered positions
    // 0,1 and 2,2, which the loop below skips.
    const QStringList texts = {QStringLiteral("Merged heading"), QString(), QStringLiteral("Top right"),
                               QStringLiteral("Middle left"), QStringLiteral("Centre"), QStringLiteral("Tall"),
                               QStringLiteral("Bottom left"), QStringLiteral("Bottom centre"), QString()};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            QTextTableCell cell = table->cellAt(row, column);
            // Skips the positions covered by a merge, so each real cell is formatted and filled
            // exactly once.
            if (cell.row() != row || cell.column() != column)
                continue;
            QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
            // Every cell gets black borders of 0.75, 1.5, 0.75 and 3 pt. For the tall cell the
            // second SetCellBorders call below replaces all four widths and the colour.
            SetCellBorders(cellFormat, 0.75, 1.5, 0.75, 3.0, QColor(0, 0, 0));
            if (row == 0)
                cellFormat.setBackground(QColor(200, 200, 200));
            if (row == 1 && column == 2) {
                cellFormat.setVerticalAlignment(QTextCharFormat::AlignMiddle);
                cellFormat.setBackground(QColor(210, 255, 210));
                SetCellBorders(cellFormat, 3.0, 0, 1.5, 0.75, QColor(0, 128, 0));
            }
            if (row == 2 && column == 0)
                cellFormat.setVerticalAlignment(QTextCharFormat::AlignBottom);
            cell.setFormat(cellFormat);
            // The first paragraph of a cell shares its character format with
            // the cell, so only its runs get the body font.
            QTextCursor cellCursor = cell.firstCursorPosition();
            cellCursor.setBlockFormat(Paragraph(row == 0 ? Qt::AlignHCenter : Qt::AlignLeft, 1.0));
            cellCursor.insertText(texts.at(row * 3 + column), body);
        }
    }
    // Moves the cursor to the block after the table. The picture paragraph reuses that block and
    // sets its formats in place instead of inserting a new block.
    cursor = table->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);

    // 9. Two pictures with their original bytes: PNG on the baseline, JPEG in the middle.
    const QByteArray png = PngBytes();
    const QByteArray jpeg = JpegBytes();
    // The decoded images are registered under the same names the image formats use, so the
    // document can display them. The original bytes travel separately, inside the formats.
    doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("sample-1.png")), QImage::fromData(png));
    doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("sample-2.jpeg")), QImage::fromData(jpeg));
    cursor.setBlockFormat(Paragraph(Qt::AlignLeft, 1.0));
    cursor.setBlockCharFormat(body);
    cursor.insertText(QStringLiteral("Pictures: "), body);
    QTextImageFormat first = Picture(QStringLiteral("sample-1.png"), png, QStringLiteral("png"),
                                     QTextCharFormat::AlignBaseline);
    first.setProperty(RichText::ItemName, QStringLiteral("Logo"));
    first.setProperty(RichText::ItemTag, QStringLiteral("picture-tag"));
    // Only the PNG gets a name and a tag; the JPEG, aligned in the middle, has neither.
    cursor.insertImage(first);
    cursor.insertText(QStringLiteral(" and "), body);
    cursor.insertImage(Picture(QStringLiteral("sample-2.jpeg"), jpeg, QStringLiteral("jpeg"),
                               QTextCharFormat::AlignMiddle));

    // 10. A horizontal line, 1.5 pt, blue, with a name and a tag.
    QTextBlockFormat line = Paragraph(Qt::AlignLeft, 1.0);
    // The rule is a paragraph without text. Whether it is a rule, its width and its colour exist
    // only as layer properties, which BlockProperties compares.
    line.setProperty(RichText::HorizontalRule, true);
    line.setProperty(RichText::HorizontalRuleWidth, 1.5);
    line.setProperty(RichText::HorizontalRuleColor, QColor(0, 0, 255));
    line.setProperty(RichText::ItemName, QStringLiteral("Divider"));
    line.setProperty(RichText::ItemTag, QStringLiteral("line-tag"));
    cursor.insertBlock(line, body);

    // 11. A hyperlink.
    cursor.insertBlock(Paragraph(Qt::AlignLeft, 1.0), body);
    cursor.insertText(QStringLiteral("See "), body);
    QTextCharFormat link = body;
    // The link is an anchor with an href. CharProperties compares only the href, and only when the
    // format is an anchor.
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("https://example.org/help?page=1"));
    link.setForeground(QColor(0, 0, 255));
    link.setFontUnderline(true);
    cursor.insertText(QStringLiteral("the help page"), link);
    cursor.insertText(QStringLiteral(" for more."), body);
    return doc;
}

// A long document for measurements: sections that each start a new page,
// with a heading, justified prose with bold and italic runs, an indented
// bordered note in 1.5 spacing, a bullet list, a 5 x 4 table with a header
// row and a merged cell, and a picture (two PNG and two JPEG pictures of
// 400 x 300 in turn). Always the same text for the same count.
inline std::unique_ptr<QTextDocument> MakeRichPages(int pages)
{
    using namespace RichSample;
    // A fixed vocabulary of 24 words. prose picks from it through next, so the text depends only
    // on the seed and on the order of the calls.
    static const QStringList words = {
        QStringLiteral("the"), QStringLiteral("child"), QStringLiteral("session"), QStringLiteral("progress"),
        QStringLiteral("was"), QStringLiteral("observed"), QStringLiteral("during"), QStringLiteral("fine"),
        QStringLiteral("motor"), QStringLiteral("activities"), QStringLiteral("and"), QStringLiteral("handwriting"),
        QStringLiteral("improved"), QStringLiteral("with"), QStringLiteral("support"), QStringLiteral("at"),
        QStringLiteral("school"), QStringLiteral("parents"), QStringLiteral("reported"), QStringLiteral("sensory"),
        QStringLiteral("processing"), QStringLiteral("in"), QStringLiteral("busy"), QStringLiteral("weekly"),
    };
    auto doc = std::make_unique<QTextDocument>();
    QTextCursor cursor(doc.get());
    // A fixed starting seed, so every call with the same page count produces the same text and the
    // same table fill.
    quint32 seed = 20240501;
    // A linear congruential step on an unsigned 32-bit seed, which wraps modulo 2^32. The bits
    // above the lowest 16 are reduced modulo bound, giving 0 to bound - 1, so bound must be
    // positive.
    const auto next = [&seed](int bound) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % quint32(bound));
    };
    // prose(n) joins n words with single spaces and adds no punctuation. The callers add the
    // spaces and full stops around each run.
    const auto prose = [&](int count) {
        QStringList text;
        for (int i = 0; i < count; ++i)
            text.append(words.at(next(words.size())));
        return text.join(u' ');
    };

    // Four 400 x 300 pictures, alternating between PNG and JPEG. They are registered once as
    // picture-0 to picture-3 and then reused page by page.
    const QList<QPair<QByteArray, QString>> pictures = {
        {ImageBytes(400, 300, QColor(40, 90, 160), "PNG"), QStringLiteral("png")},
        {ImageBytes(400, 300, QColor(160, 60, 40), "JPEG"), QStringLiteral("jpeg")},
        {ImageBytes(400, 300, QColor(40, 140, 60), "PNG"), QStringLiteral("png")},
        {ImageBytes(400, 300, QColor(120, 40, 140), "JPEG"), QStringLiteral("jpeg")},
    };
    for (int i = 0; i < pictures.size(); ++i) {
        doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("picture-%1").arg(i)),
                         QImage::fromData(pictures.at(i).first));
    }

    QTextCharFormat heading = Font(QStringLiteral("Arial"), 16);
    heading.setFontWeight(QFont::Bold);
    const QTextCharFormat body = Font(QStringLiteral("Times New Roman"), 12);
    QTextCharFormat bold = body;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat italic = body;
    italic.setFontItalic(true);
    QTextBlockFormat note = Paragraph(Qt::AlignLeft, 1.5);
    note.setLeftMargin(36);
    note.setBackground(QColor(240, 240, 220));
    // All four border sides get 0.75 pt. The ids are looped over as plain ints.
    for (int side : {RichText::BorderLeftWidth, RichText::BorderTopWidth, RichText::BorderRightWidth,
                     RichText::BorderBottomWidth})
        note.setProperty(side, 0.75);
    note.setProperty(RichText::BorderColor, QColor(120, 120, 90));

    for (int page = 0; page < pages; ++page) {
        QTextBlockFormat headingBlock = Paragraph(Qt::AlignLeft, 1.0);
        headingBlock.setHeadingLevel(1);
        headingBlock.setBottomMargin(12);
        // Page 0 formats the document's initial empty block. Every later section inserts a new
        // heading block that forces a page break before it.
        if (page > 0) {
            headingBlock.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.insertBlock(headingBlock, heading);
        } else {
            cursor.setBlockFormat(headingBlock);
            cursor.setBlockCharFormat(heading);
        }
        cursor.insertText(QStringLiteral("Section %1").arg(page + 1), heading);

        for (int paragraph = 0; paragraph < 3; ++paragraph) {
            // Each of the three paragraphs has 25 + 3 + 25 + 4 + 20 = 77 words; the 3-word run is
            // bold and the 4-word run italic.
            QTextBlockFormat justified = Paragraph(Qt::AlignJustify, 1.0);
            justified.setTextIndent(18);
            justified.setBottomMargin(6);
            cursor.insertBlock(justified, body);
            cursor.insertText(prose(25) + u' ', body);
            cursor.insertText(prose(3), bold);
            cursor.insertText(u' ' + prose(25) + u' ', body);
            cursor.insertText(prose(4), italic);
            cursor.insertText(u' ' + prose(20) + u'.', body);
        }
        cursor.insertBlock(note, body);
        // The note holds 30 words, all in the italic run.
        cursor.insertText(prose(30) + u'.', italic);

        QTextListFormat bullets;
        bullets.setStyle(QTextListFormat::ListDisc);
        cursor.insertBlock(Paragraph(Qt::AlignLeft, 1.0), body);
        // Each page creates its own bullet list, so SameBlock sees one separate list per section.
        QTextList *list = cursor.createList(bullets);
        cursor.insertText(prose(8), body);
        for (int item = 1; item < 3; ++item) {
            cursor.insertBlock(Paragraph(Qt::AlignLeft, 1.0), body);
            list->add(cursor.block());
            cursor.insertText(prose(8), body);
        }

        // Starts a new empty paragraph, and insertTable then places the table at it.
        cursor.insertBlock(Paragraph(Qt::AlignLeft, 1.0), body);
        QTextTableFormat tableFormat;
        tableFormat.setBorderCollapse(true);
        tableFormat.setCellPadding(3);
        tableFormat.setHeaderRowCount(1);
        QTextTable *table = cursor.insertTable(5, 4, tableFormat);
        // Merges the last two cells of the bottom row, so cellAt(4,3) returns the cell at 4,2 and
        // is skipped below.
        table->mergeCells(4, 2, 1, 2);
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 4; ++column) {
                QTextTableCell cell = table->cellAt(row, column);
                if (cell.row() != row || cell.column() != column)
                    continue;
                QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                SetCellBorders(cellFormat, 0.75, 0.75, 0.75, 0.75, Qt::black);
                if (row == 0)
                    cellFormat.setBackground(QColor(220, 220, 220));
                cell.setFormat(cellFormat);
                // The header cells read Column 1 to Column 4 in bold. Every other cell gets 2 to 4
                // words from 2 + next(3), and that call advances the seed as well.
                cell.firstCursorPosition().insertText(row == 0 ? QStringLiteral("Column %1").arg(column + 1)
                                                               : prose(2 + next(3)),
                                                      row == 0 ? bold : body);
            }
        }
        cursor = table->lastCursorPosition();
        cursor.movePosition(QTextCursor::NextBlock);

        cursor.setBlockFormat(Paragraph(Qt::AlignHCenter, 1.0));
        cursor.setBlockCharFormat(body);
        // page % 4 cycles through the pictures; for example, page 5 uses picture-1, a JPEG.
        const int picture = page % pictures.size();
        QTextImageFormat image = Picture(QStringLiteral("picture-%1").arg(picture), pictures.at(picture).first,
                                         pictures.at(picture).second, QTextCharFormat::AlignBaseline);
        // Shows the image at 200 x 150, half of its pixel size, replacing the size Picture read
        // from the bytes. This shown size is what gets compared.
        image.setWidth(200);
        image.setHeight(150);
        cursor.insertImage(image);
    }
    return doc;
}

namespace RichSample {

// One difference found, with where it was found.
struct TComparison {
    // Stays empty until the first difference. After that, later calls leave it alone.
    QString difference;

    // Always returns false, so a caller can record the difference and fail in one step with return
    // c.Differ(...). For example, where "item 3" and what "text" give "item 3: text differs (a /
    // b)".
    bool Differ(const QString &where, const QString &what, const QString &left, const QString &right)
    {
        if (difference.isEmpty())
            difference = QStringLiteral("%1: %2 differs (%3 / %4)").arg(where, what, left, right);
        return false;
    }
};

// The tolerance is absolute, not relative: 12 and 12.05 count as equal, 12 and 12.1 do not. It
// applies to every numeric value, so integer properties in effect still have to match exactly.
inline bool SameNumber(qreal a, qreal b)
{
    return std::abs(a - b) < 0.06;
}

// Makes a value readable for the difference message: colours become #AARRGGBB, byte arrays only
// their length, string lists a comma-joined list, and an invalid value (none).
inline QString Text(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QColor)
        return value.value<QColor>().name(QColor::HexArgb);
    if (value.metaType().id() == QMetaType::QByteArray)
        return QStringLiteral("%1 bytes").arg(value.toByteArray().size());
    if (value.metaType().id() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.isValid() ? value.toString() : QStringLiteral("(none)");
}

// A property compared as a value; absent colours and brushes read as "none".
inline QVariant Value(const QTextFormat &format, int property)
{
    // A missing property returns an invalid QVariant, which SameValue treats as equal only to
    // another missing one.
    if (!format.hasProperty(property))
        return {};
    QVariant value = format.property(property);
    // A brush is reduced to its colour, so patterns and gradients are not compared. A NoBrush
    // brush counts the same as a missing one.
    if (value.metaType().id() == QMetaType::QBrush) {
        const QBrush brush = value.value<QBrush>();
        return brush.style() == Qt::NoBrush ? QVariant() : QVariant(brush.color());
    }
    return value;
}

inline bool SameValue(const QVariant &a, const QVariant &b)
{
    // Two missing values are equal; a missing value against a present one is a difference.
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    const auto number = [](const QVariant &value) {
        const int type = value.metaType().id();
        return type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::LongLong
            || type == QMetaType::ULongLong || type == QMetaType::Double || type == QMetaType::Float;
    };
    // Numbers of any of these types compare by value within SameNumber's tolerance, so an int 1
    // equals a double 1.0.
    if (number(a) && number(b))
        return SameNumber(a.toDouble(), b.toDouble());
    // Colours are compared as 8-bit RGBA, so two colours with different specs but the same RGBA
    // count as equal.
    if (a.metaType().id() == QMetaType::QColor && b.metaType().id() == QMetaType::QColor)
        return a.value<QColor>().rgba() == b.value<QColor>().rgba();
    // Everything else uses QVariant equality, which is exact for strings, bools and byte arrays.
    return a == b;
}

// The named properties of a format as comparable values: absent and the
// default read the same where Qt treats them the same.
inline QList<QPair<QString, QVariant>> CharProperties(const QTextCharFormat &f)
{
    // FontFamilies is preferred, and a format that has only FontFamily is read as a one-element
    // list, so a reader may set either property. Only the first family is compared.
    QStringList families = f.property(QTextFormat::FontFamilies).toStringList();
    if (families.isEmpty() && f.hasProperty(QTextFormat::FontFamily))
        families = {f.stringProperty(QTextFormat::FontFamily)};
    // Getters such as fontPointSize and fontItalic return a default when the property is missing,
    // so a missing property and its default compare equal. The weight is mapped to Normal by hand
    // when unset, for the same reason. SameProperties pairs entries by position, so this order
    // must stay fixed.
    QList<QPair<QString, QVariant>> list = {
        {QStringLiteral("font"), families.value(0)},
        {QStringLiteral("size"), f.fontPointSize()},
        {QStringLiteral("weight"), f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() : int(QFont::Normal)},
        {QStringLiteral("italic"), f.fontItalic()},
        {QStringLiteral("underline"), f.fontUnderline()},
        {QStringLiteral("strike-out"), f.fontStrikeOut()},
        {QStringLiteral("overline"), f.fontOverline()},
        {QStringLiteral("capitals"), int(f.fontCapitalization())},
        {QStringLiteral("colour"), Value(f, QTextFormat::ForegroundBrush)},
        {QStringLiteral("background"), Value(f, QTextFormat::BackgroundBrush)},
        {QStringLiteral("vertical alignment"), int(f.verticalAlignment())},
        {QStringLiteral("link"), f.isAnchor() ? f.anchorHref() : QString()},
        {QStringLiteral("name"), f.stringProperty(RichText::ItemName)},
        {QStringLiteral("tag"), f.stringProperty(RichText::ItemTag)},
    };
    // Image runs add their bytes, kind and size. The size is the format's own width and height,
    // not that of the decoded picture.
    if (f.isImageFormat()) {
        const QTextImageFormat image = f.toImageFormat();
        list += {
            {QStringLiteral("picture bytes"), image.property(RichText::PictureBytes).toByteArray()},
            {QStringLiteral("picture kind"), image.stringProperty(RichText::PictureKind)},
            {QStringLiteral("picture width"), image.width()},
            {QStringLiteral("picture height"), image.height()},
        };
    }
    return list;
}

inline QList<QPair<QString, QVariant>> BlockProperties(const QTextBlockFormat &f)
{
    // The alignment is masked to its horizontal bits, so a vertical flag set by a reader does not
    // count as a difference.
    QList<QPair<QString, QVariant>> list = {
        {QStringLiteral("alignment"), int(f.alignment() & Qt::AlignHorizontal_Mask)},
        {QStringLiteral("left indent"), f.leftMargin()},
        {QStringLiteral("right indent"), f.rightMargin()},
        {QStringLiteral("first-line indent"), f.textIndent()},
        {QStringLiteral("space before"), f.topMargin()},
        {QStringLiteral("space after"), f.bottomMargin()},
        {QStringLiteral("indent level"), f.indent()},
        {QStringLiteral("line height"), f.lineHeight()},
        {QStringLiteral("line height type"), f.lineHeightType()},
        {QStringLiteral("line spacing factor"), Value(f, RichText::LineSpacingFactor)},
        {QStringLiteral("background"), Value(f, QTextFormat::BackgroundBrush)},
        {QStringLiteral("border left"), Value(f, RichText::BorderLeftWidth)},
        {QStringLiteral("border top"), Value(f, RichText::BorderTopWidth)},
        {QStringLiteral("border right"), Value(f, RichText::BorderRightWidth)},
        {QStringLiteral("border bottom"), Value(f, RichText::BorderBottomWidth)},
        {QStringLiteral("border colour"), Value(f, RichText::BorderColor)},
        {QStringLiteral("border padding"), Value(f, RichText::BorderPadding)},
        {QStringLiteral("page break"), int(f.pageBreakPolicy())},
        {QStringLiteral("horizontal line"), f.boolProperty(RichText::HorizontalRule)},
        {QStringLiteral("line width"), Value(f, RichText::HorizontalRuleWidth)},
        {QStringLiteral("line colour"), Value(f, RichText::HorizontalRuleColor)},
        {QStringLiteral("name"), f.stringProperty(RichText::ItemName)},
        {QStringLiteral("tag"), f.stringProperty(RichText::ItemTag)},
    };
    const QList<QTextOption::Tab> tabs = f.tabPositions();
    // The number of tab stops comes before the entries for each stop. With 3 stops against 2, the
    // count entry differs first, so SameProperties returns before it would reach an index that
    // exists only on the longer side.
    list += {QStringLiteral("tab stops"), int(tabs.size())};
    for (int i = 0; i < tabs.size(); ++i) {
        list += {QStringLiteral("tab stop %1 position").arg(i + 1), tabs.at(i).position};
        list += {QStringLiteral("tab stop %1 kind").arg(i + 1), int(tabs.at(i).type)};
    }
    return list;
}

inline QList<QPair<QString, QVariant>> TableProperties(const QTextTableFormat &f)
{
    // The table width is compared as its length type and its raw value, so 50 percent and 50 fixed
    // units differ by kind.
    QList<QPair<QString, QVariant>> list = {
        {QStringLiteral("name"), f.stringProperty(RichText::ItemName)},
        {QStringLiteral("tag"), f.stringProperty(RichText::ItemTag)},
        {QStringLiteral("table border"), f.border()},
        {QStringLiteral("table border colour"), Value(f, QTextFormat::FrameBorderBrush)},
        {QStringLiteral("cell spacing"), f.cellSpacing()},
        {QStringLiteral("cell padding"), f.cellPadding()},
        {QStringLiteral("collapsed borders"), f.borderCollapse()},
        {QStringLiteral("table alignment"), int(f.alignment() & Qt::AlignHorizontal_Mask)},
        {QStringLiteral("header rows"), f.headerRowCount()},
        {QStringLiteral("table width kind"), int(f.width().type())},
        {QStringLiteral("table width"), f.width().rawValue()},
        {QStringLiteral("table border style"), int(f.borderStyle())},
        {QStringLiteral("table background"), Value(f, QTextFormat::BackgroundBrush)},
    };
    const QList<QTextLength> widths = f.columnWidthConstraints();
    // The column constraints follow the same pattern as the tab stops: the count comes first, then
    // the kind and raw width of each column.
    list += {QStringLiteral("column widths"), int(widths.size())};
    for (int i = 0; i < widths.size(); ++i) {
        list += {QStringLiteral("column %1 width kind").arg(i + 1), int(widths.at(i).type())};
        list += {QStringLiteral("column %1 width").arg(i + 1), widths.at(i).rawValue()};
    }
    return list;
}

inline QList<QPair<QString, QVariant>> CellProperties(const QTextTableCellFormat &f)
{
    // Holds both Qt's border widths, in Qt units, and the layer's widths in points. Both lists
    // always hold the same 14 entries.
    return {
        {QStringLiteral("background"), Value(f, QTextFormat::BackgroundBrush)},
        {QStringLiteral("vertical alignment"), int(f.verticalAlignment())},
        {QStringLiteral("left border"), f.leftBorder()},
        {QStringLiteral("top border"), f.topBorder()},
        {QStringLiteral("right border"), f.rightBorder()},
        {QStringLiteral("bottom border"), f.bottomBorder()},
        {QStringLiteral("left border colour"), Value(f, QTextFormat::TableCellLeftBorderBrush)},
        {QStringLiteral("top border colour"), Value(f, QTextFormat::TableCellTopBorderBrush)},
        {QStringLiteral("right border colour"), Value(f, QTextFormat::TableCellRightBorderBrush)},
        {QStringLiteral("bottom border colour"), Value(f, QTextFormat::TableCellBottomBorderBrush)},
        {QStringLiteral("left border width"), Value(f, RichText::CellBorderLeftWidth)},
        {QStringLiteral("top border width"), Value(f, RichText::CellBorderTopWidth)},
        {QStringLiteral("right border width"), Value(f, RichText::CellBorderRightWidth)},
        {QStringLiteral("bottom border width"), Value(f, RichText::CellBorderBottomWidth)},
    };
}

inline QList<QPair<QString, QVariant>> PageProperties(const QTextFrameFormat &f)
{
    QList<QPair<QString, QVariant>> list;
    const QList<QPair<QString, int>> keys = {
        {QStringLiteral("page width"), RichText::PageWidthMm},
        {QStringLiteral("page height"), RichText::PageHeightMm},
        {QStringLiteral("left margin"), RichText::PageMarginLeftMm},
        {QStringLiteral("top margin"), RichText::PageMarginTopMm},
        {QStringLiteral("right margin"), RichText::PageMarginRightMm},
        {QStringLiteral("bottom margin"), RichText::PageMarginBottomMm},
        {QStringLiteral("document background"), RichText::DocumentBackgroundColor},
        {QStringLiteral("document background picture"), RichText::DocumentBackgroundPicture},
        {QStringLiteral("background position"), RichText::DocumentBackgroundPosition},
    };
    // Every page entry goes through Value, so a property missing from both documents compares
    // equal.
    for (const auto &key : keys)
        list += {key.first, Value(f, key.second)};
    // Landscape is read as a bool, so a missing property reads as false.
    list += {QStringLiteral("landscape"), f.boolProperty(RichText::PageLandscape)};
    return list;
}

// The page layout and the document's default tab stop distance.
inline QList<QPair<QString, QVariant>> DocumentProperties(const QTextDocument &doc)
{
    QList<QPair<QString, QVariant>> list = PageProperties(doc.rootFrame()->frameFormat());
    // The default tab distance is compared within SameNumber's tolerance.
    list += {QStringLiteral("default tab distance"), doc.defaultTextOption().tabStopDistance()};
    return list;
}

// Pairs the entries by position and reports the first mismatch under the left entry's name. The
// loop runs over a's length and reads b at the same index, so both lists must come from the same
// builder applied to formats of the same kind.
inline bool SameProperties(TComparison &c, const QString &where, const QList<QPair<QString, QVariant>> &a,
                           const QList<QPair<QString, QVariant>> &b)
{
    for (int i = 0; i < a.size(); ++i) {
        if (!SameValue(a.at(i).second, b.at(i).second))
            return c.Differ(where, a.at(i).first, Text(a.at(i).second), Text(b.at(i).second));
    }
    return true;
}

// A block's text cut into runs of equal compared properties, so that two
// documents that split runs differently still compare equal.
struct TRun {
    QString text;
    // The compared values, in the order CharProperties gives them.
    QList<QPair<QString, QVariant>> properties;
};

inline QList<TRun> Runs(const QTextBlock &block)
{
    QList<TRun> runs;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QList<QPair<QString, QVariant>> properties = CharProperties(fragment.charFormat());
        // A fragment merges into the previous run only if all the compared values match. An image
        // never merges into the run before it, and the text after an image does not merge into the
        // image's run because the image has more entries. So two fragments "ab" and "cd" with
        // equal formats make one run "abcd", while each picture remains a run of its own.
        bool same = !runs.isEmpty() && runs.last().properties.size() == properties.size()
            && !fragment.charFormat().isImageFormat();
        for (int i = 0; same && i < properties.size(); ++i)
            same = SameValue(runs.last().properties.at(i).second, properties.at(i).second);
        if (same)
            runs.last().text += fragment.text();
        else
            runs.append({fragment.text(), properties});
    }
    return runs;
}

// Lists are compared by their format and by which blocks share a list.
struct TListMap {
    // Maps each list met on the left to the list met at the same place on the right. If a left
    // list is later met next to a different right list, that is a difference, which catches blocks
    // grouped into lists differently.
    QHash<const QTextList *, const QTextList *> leftToRight;
};

// Declared ahead because frames and tables nest in each other, and SameTable calls this function
// for frames inside cells.
inline bool SameFrame(TComparison &c, TListMap &lists, const QTextFrame *a, const QTextFrame *b,
                      const QString &where);

inline bool SameBlock(TComparison &c, TListMap &lists, const QTextBlock &a, const QTextBlock &b,
                      const QString &where)
{
    // The whole text of the block is compared first, so a later mismatch in the runs comes from
    // formatting alone.
    if (a.text() != b.text())
        return c.Differ(where, QStringLiteral("text"), a.text(), b.text());
    if (!SameProperties(c, where, BlockProperties(a.blockFormat()), BlockProperties(b.blockFormat())))
        return false;
    const QTextList *listA = a.textList();
    const QTextList *listB = b.textList();
    // Either both blocks belong to a list or neither does; the list checks below read listB only
    // after this has held.
    if (bool(listA) != bool(listB))
        return c.Differ(where, QStringLiteral("list membership"), QString::number(bool(listA)),
                        QString::number(bool(listB)));
    if (listA) {
        const QTextListFormat fa = listA->format();
        const QTextListFormat fb = listB->format();
        if (fa.style() != fb.style())
            return c.Differ(where, QStringLiteral("list style"), QString::number(fa.style()),
                            QString::number(fb.style()));
        if (fa.stringProperty(RichText::ListBulletCharacter) != fb.stringProperty(RichText::ListBulletCharacter))
            return c.Differ(where, QStringLiteral("list bullet character"),
                            fa.stringProperty(RichText::ListBulletCharacter),
                            fb.stringProperty(RichText::ListBulletCharacter));
        if (fa.stringProperty(RichText::ListBulletFont) != fb.stringProperty(RichText::ListBulletFont))
            return c.Differ(where, QStringLiteral("list bullet font"), fa.stringProperty(RichText::ListBulletFont),
                            fb.stringProperty(RichText::ListBulletFont));
        if (fa.intProperty(RichText::ListStart) != fb.intProperty(RichText::ListStart))
            return c.Differ(where, QStringLiteral("list start"), QString::number(fa.intProperty(RichText::ListStart)),
                            QString::number(fb.intProperty(RichText::ListStart)));
        if (fa.indent() != fb.indent())
            return c.Differ(where, QStringLiteral("list indent"), QString::number(fa.indent()),
                            QString::number(fb.indent()));
        if (fa.numberPrefix() != fb.numberPrefix() || fa.numberSuffix() != fb.numberSuffix())
            return c.Differ(where, QStringLiteral("list number text"), fa.numberPrefix() + fa.numberSuffix(),
                            fb.numberPrefix() + fb.numberSuffix());
        // itemNumber is the block's position within its list, so a block that moved inside the
        // list is reported here.
        if (listA->itemNumber(a) != listB->itemNumber(b))
            return c.Differ(where, QStringLiteral("list item number"), QString::number(listA->itemNumber(a)),
                            QString::number(listB->itemNumber(b)));
        // The first time a left list is seen it is paired with the right one, and from then on it
        // has to meet that same right list.
        const auto known = lists.leftToRight.constFind(listA);
        if (known == lists.leftToRight.constEnd())
            lists.leftToRight.insert(listA, listB);
        else if (known.value() != listB)
            return c.Differ(where, QStringLiteral("list"), QStringLiteral("same list as before"),
                            QStringLiteral("another list"));
    }
    const QList<TRun> runsA = Runs(a);
    const QList<TRun> runsB = Runs(b);
    // The runs are compared pair by pair up to the shorter count before the counts themselves. The
    // message therefore names the first run that differs, not just a number.
    for (int i = 0; i < std::min(runsA.size(), runsB.size()); ++i) {
        const QString at = QStringLiteral("%1, run \"%2\"").arg(where, runsA.at(i).text);
        if (runsA.at(i).text != runsB.at(i).text)
            return c.Differ(at, QStringLiteral("run text"), runsA.at(i).text, runsB.at(i).text);
        if (!SameProperties(c, at, runsA.at(i).properties, runsB.at(i).properties))
            return false;
    }
    if (runsA.size() != runsB.size())
        return c.Differ(where, QStringLiteral("number of runs"), QString::number(runsA.size()),
                        QString::number(runsB.size()));
    return true;
}

inline bool SameTable(TComparison &c, TListMap &lists, const QTextTable *a, const QTextTable *b,
                      const QString &where)
{
    // The size is checked first, so that every cellAt below is within range on both tables.
    if (a->rows() != b->rows() || a->columns() != b->columns())
        return c.Differ(where, QStringLiteral("table size"),
                        QStringLiteral("%1x%2").arg(a->rows()).arg(a->columns()),
                        QStringLiteral("%1x%2").arg(b->rows()).arg(b->columns()));
    if (!SameProperties(c, where, TableProperties(a->format()), TableProperties(b->format())))
        return false;
    for (int row = 0; row < a->rows(); ++row) {
        for (int column = 0; column < a->columns(); ++column) {
            const QTextTableCell ca = a->cellAt(row, column);
            const QTextTableCell cb = b->cellAt(row, column);
            const QString at = QStringLiteral("%1, cell %2,%3").arg(where).arg(row).arg(column);
            // cellAt returns the covering cell for a merged position. Comparing the origin and the
            // spans at every position therefore checks the whole merge layout.
            if (ca.row() != cb.row() || ca.column() != cb.column() || ca.rowSpan() != cb.rowSpan()
                || ca.columnSpan() != cb.columnSpan())
                return c.Differ(at, QStringLiteral("merge"),
                                QStringLiteral("%1,%2 span %3x%4").arg(ca.row()).arg(ca.column())
                                    .arg(ca.rowSpan()).arg(ca.columnSpan()),
                                QStringLiteral("%1,%2 span %3x%4").arg(cb.row()).arg(cb.column())
                                    .arg(cb.rowSpan()).arg(cb.columnSpan()));
            // Positions that a merge covers are skipped once their layout has matched, so each
            // cell's format and content are compared only once.
            if (ca.row() != row || ca.column() != column)
                continue;
            if (!SameProperties(c, at, CellProperties(ca.format().toTableCellFormat()),
                                CellProperties(cb.format().toTableCellFormat())))
                return false;
            // A cell's content is compared block by block like a frame's.
            auto ia = ca.begin();
            auto ib = cb.begin();
            int index = 0;
            // A cell's items are blocks or nested frames, in document order. A child frame has no
            // valid currentBlock.
            for (; !ia.atEnd() && !ib.atEnd(); ++ia, ++ib, ++index) {
                const QString in = QStringLiteral("%1, item %2").arg(at).arg(index);
                if (ia.currentBlock().isValid() != ib.currentBlock().isValid())
                    return c.Differ(in, QStringLiteral("kind"), QString(), QString());
                if (ia.currentBlock().isValid()) {
                    if (!SameBlock(c, lists, ia.currentBlock(), ib.currentBlock(), in))
                        return false;
                } else if (!SameFrame(c, lists, ia.currentFrame(), ib.currentFrame(), in)) {
                    return false;
                }
            }
            // If the items were equal up to the shorter cell, a leftover item on one side means
            // the cells differ in length.
            if (ia.atEnd() != ib.atEnd())
                return c.Differ(at, QStringLiteral("number of paragraphs"), QString(), QString());
        }
    }
    return true;
}

inline bool SameFrame(TComparison &c, TListMap &lists, const QTextFrame *a, const QTextFrame *b,
                      const QString &where)
{
    // QTextTable derives from QTextFrame, so qobject_cast is what tells a table apart from a plain
    // frame.
    const auto *tableA = qobject_cast<const QTextTable *>(a);
    const auto *tableB = qobject_cast<const QTextTable *>(b);
    if (bool(tableA) != bool(tableB))
        return c.Differ(where, QStringLiteral("kind"), tableA ? QStringLiteral("table") : QStringLiteral("frame"),
                        tableB ? QStringLiteral("table") : QStringLiteral("frame"));
    if (tableA)
        return SameTable(c, lists, tableA, tableB, where);
    // Walks both frames' blocks and child frames side by side. A child frame shows up as an item
    // without a valid currentBlock.
    auto ia = a->begin();
    auto ib = b->begin();
    int index = 0;
    for (; !ia.atEnd() && !ib.atEnd(); ++ia, ++ib, ++index) {
        // The root frame is passed an empty where, so its paths read "item 5" instead of starting
        // with a comma, and nested paths read like "item 5, cell 1,2, item 0".
        const QString at = where.isEmpty() ? QStringLiteral("item %1").arg(index)
                                           : QStringLiteral("%1, item %2").arg(where).arg(index);
        if (ia.currentBlock().isValid() != ib.currentBlock().isValid())
            return c.Differ(at, QStringLiteral("kind"),
                            ia.currentBlock().isValid() ? QStringLiteral("paragraph") : QStringLiteral("frame"),
                            ib.currentBlock().isValid() ? QStringLiteral("paragraph") : QStringLiteral("frame"));
        if (ia.currentBlock().isValid()) {
            if (!SameBlock(c, lists, ia.currentBlock(), ib.currentBlock(), at))
                return false;
        } else if (!SameFrame(c, lists, ia.currentFrame(), ib.currentFrame(), at)) {
            return false;
        }
    }
    // One frame still has items after the other has ended. The message says which side has fewer.
    if (ia.atEnd() != ib.atEnd())
        return c.Differ(where.isEmpty() ? QStringLiteral("document") : where, QStringLiteral("number of items"),
                        ia.atEnd() ? QStringLiteral("fewer") : QStringLiteral("more"),
                        ib.atEnd() ? QStringLiteral("fewer") : QStringLiteral("more"));
    return true;
}

} // namespace RichSample

// Compares two documents on the properties the rich-text layer carries (text,
// character and paragraph formats, lists, tables with merges and cell formats,
// pictures by their bytes, page layout) and names the first difference.
// Lengths may differ by less than 0.06, what a conversion to twips rounds away.
inline bool SameDocument(const QTextDocument &a, const QTextDocument &b, QString *difference = nullptr)
{
    // A fresh comparison and list map for each call, so list pairings from an earlier document
    // pair cannot carry over.
    RichSample::TComparison comparison;
    RichSample::TListMap lists;
    // The page properties are compared before the content, and && stops at the first failure, so
    // only one difference is ever recorded.
    const bool same = RichSample::SameProperties(comparison, QStringLiteral("document"),
                                                 RichSample::DocumentProperties(a), RichSample::DocumentProperties(b))
        && RichSample::SameFrame(comparison, lists, a.rootFrame(), b.rootFrame(), QString());
    // difference is empty when the documents are the same, because only a failing check calls
    // Differ.
    if (difference)
        *difference = comparison.difference;
    return same;
}
