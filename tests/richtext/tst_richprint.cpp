/*
 * Tests pagination of rich-text documents into TRichPages, the marks TRichDecorations draws on top
 * of Qt's own document drawing, printing through PrintRichDocument, and the preview dialog. Most
 * tests build a QTextDocument in memory with QTextCursor, often through Paragraphs, whose '|'
 * markers set page-break policies. They then lay it out with a TRichPageSetup and render single
 * pages into QImages with PageImage. Results are checked by counting pixels of a colour with
 * CountPixels, whose per-channel tolerance lets a drawn shade such as (220, 0, 0) count as
 * Qt::red. Where the code under test runs a dialog, the tests queue handlers on TScriptedDialogs
 * in the order the dialogs are expected to open; each handler inspects its dialog and answers it,
 * and cleanup checks that no window stayed visible.
 */
#include "pageview.h"
#include "pdftext.h"
#include "richdecorations.h"
#include "richlistbullet.h"
#include "richpages.h"
#include "richpreview.h"
#include "richprint.h"
#include "richsample.h"
#include "richtextproperties.h"
#include "scripteddialogs.h"
#include "testmain.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QLabel>
#include <QToolButton>

// Pagination, what is drawn besides Qt's own drawing, a document's pages on
// the printer, and the preview window. Page ranges, copies, an empty
// printout and printer failures are the printer path's own
// (tests/platform/tst_pageprinter.cpp).
class TestRichPrint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void pageSetupOfDocument_data();
    void pageSetupOfDocument();
    void pagesOfDocuments_data();
    void pagesOfDocuments();
    void decorationsOnPrintedPages();
    void decorationsOnScreen();
    void backgroundPictureAtItsPosition_data();
    void backgroundPictureAtItsPosition();
    void ownBulletsAreDrawnWhereQtDrawsItsOwn_data();
    void ownBulletsAreDrawnWhereQtDrawsItsOwn();
    void printDialogIsSetUp();
    void printsEveryPageWithinTheMargins();
    void previewShowsPagesAndPrints();
    void previewOfEmptyDocumentShowsNothing();
};

namespace {

// Turns millimetres into pixels together with a resolution in dots per inch; for example, 20 mm at
// 144 dpi is 20 / 25.4 * 144 ≈ 113.4 pixels.
constexpr double MmPerInch = 25.4;

// Arial at 12 pt, the character format given to every paragraph the tests build; the long-text
// page count relies on this size.
QTextCharFormat Body()
{
    return RichSample::Font(QStringLiteral("Arial"), 12);
}

// One paragraph per text; a text starting with '|' starts a new page, one
// ending with '|' ends its page.
std::unique_ptr<QTextDocument> Paragraphs(const QStringList &texts)
{
    auto doc = std::make_unique<QTextDocument>();
    QTextCursor cursor(doc.get());
    for (qsizetype index = 0; index < texts.size(); ++index) {
        QString text = texts.at(index);
        QTextBlockFormat format;
        // PageBreak_Auto sets no forced break, so a text without '|' gets none; the flags below
        // are ORed in, and "|two|" gets both. Trace for {"one", "|two|", "three", "|four"}: "two"
        // starts page 2, its break after puts "three" on page 3, and "four" starts page 4.
        QTextFormat::PageBreakFlags breaks = QTextFormat::PageBreak_Auto;
        if (text.startsWith(u'|')) {
            breaks |= QTextFormat::PageBreak_AlwaysBefore;
            text.remove(0, 1);
        }
        if (text.endsWith(u'|')) {
            breaks |= QTextFormat::PageBreak_AlwaysAfter;
            text.chop(1);
        }
        format.setPageBreakPolicy(breaks);
        // A new document already holds one empty block, so the first text takes over that block's
        // format; inserting a block here would leave an empty paragraph at the top.
        if (index == 0)
            cursor.setBlockFormat(format);
        else
            cursor.insertBlock(format, Body());
        cursor.insertText(text, Body());
    }
    return doc;
}

// Looks the button up by object name among the dialog's children; the result is null when no such
// child exists.
QAbstractButton *Button(const QDialog &dialog, const char *name)
{
    return dialog.findChild<QAbstractButton *>(QLatin1String(name));
}

// The scripted answer to the print dialog: print into a PDF file.
std::function<int(QDialog &)> PrintInto(const QString &path)
{
    // Captures the path by value because the handler runs later, when the print dialog is
    // executed. Any other dialog is rejected. The print dialog's printer is switched to PDF output
    // into path and Accepted is returned, as if a user had confirmed.
    return [=](QDialog &dialog) {
        auto *printDialog = qobject_cast<QPrintDialog *>(&dialog);
        if (!printDialog)
            return int(QDialog::Rejected);
        QPrinter *printer = printDialog->printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        return int(QDialog::Accepted);
    };
}

// A page drawn into an image at the given resolution.
QImage PageImage(const TRichPages &pages, int index, double dotsPerInch)
{
    // Paper in pixels: A4 at 96 dpi is 210 / 25.4 * 96 ≈ 793.7 by 297 / 25.4 * 96 ≈ 1122.5, which
    // toSize rounds to the 794 by 1123 that backgroundPictureAtItsPosition checks.
    const QSizeF paper = pages.Setup().PaperMm / MmPerInch * dotsPerInch;
    QImage image(paper.toSize(), QImage::Format_RGB32);
    // White fill, so pixels the page drawing leaves untouched never match the colours being
    // counted.
    image.fill(Qt::white);
    QPainter painter(&image);
    pages.DrawPage(painter, index, dotsPerInch);
    return image;
}

// Counts the pixels in area whose red, green and blue each lie within 39 of color. For example,
// the border (220, 0, 0) is 35 away in red, so it counts as Qt::red, and smoothed edges close to a
// colour count as well.
int CountPixels(const QImage &image, const QRect &area, const QColor &color)
{
    int count = 0;
    // Clipping keeps pixelColor inside the image; an area wholly outside gives an empty rectangle
    // and a count of 0.
    const QRect clipped = area & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (qAbs(pixel.red() - color.red()) < 40 && qAbs(pixel.green() - color.green()) < 40
                && qAbs(pixel.blue() - color.blue()) < 40)
                ++count;
        }
    }
    return count;
}

}

// QTest runs this after every test function. Any top-level widget still visible fails the test,
// and the message gives its object name.
void TestRichPrint::cleanup()
{
    // Every window a test opened is closed again.
    for (const QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
}

void TestRichPrint::pageSetupOfDocument_data()
{
    // Property ids are kept as decimal string keys because QVariantMap keys are strings;
    // pageSetupOfDocument turns them back into ints with toInt.
    QTest::addColumn<QVariantMap>("properties");   // property id -> value
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<QMarginsF>("margins");

    // With no page property set, the setup falls back to A4 portrait with 20 mm on every side.
    QTest::newRow("nothing set: A4, 20 mm") << QVariantMap() << QSizeF(210, 297) << QMarginsF(20, 20, 20, 20);
    QTest::newRow("all set") << QVariantMap{{QString::number(RichText::PageWidthMm), 297.0},
                                            {QString::number(RichText::PageHeightMm), 210.0},
                                            {QString::number(RichText::PageLandscape), true},
                                            {QString::number(RichText::PageMarginLeftMm), 20.0},
                                            {QString::number(RichText::PageMarginTopMm), 25.0},
                                            {QString::number(RichText::PageMarginRightMm), 15.0},
                                            {QString::number(RichText::PageMarginBottomMm), 30.0}}
                             << QSizeF(297, 210) << QMarginsF(20, 25, 15, 30);
    // 215.9 by 279.4 mm is higher than wide, so the landscape flag swaps it. In the "all set" row
    // the size is already wider than high, and it stays as given.
    QTest::newRow("landscape turns a portrait size")
        << QVariantMap{{QString::number(RichText::PageWidthMm), 215.9},
                       {QString::number(RichText::PageHeightMm), 279.4},
                       {QString::number(RichText::PageLandscape), true}}
        << QSizeF(279.4, 215.9) << QMarginsF(20, 20, 20, 20);
    // A zero width is not used; both size and margins stay at their defaults.
    QTest::newRow("no usable size") << QVariantMap{{QString::number(RichText::PageWidthMm), 0.0}}
                                    << QSizeF(210, 297) << QMarginsF(20, 20, 20, 20);
}

void TestRichPrint::pageSetupOfDocument()
{
    QFETCH(QVariantMap, properties);
    QFETCH(QSizeF, paper);
    QFETCH(QMarginsF, margins);

    QTextDocument doc;
    QTextFrameFormat root = doc.rootFrame()->frameFormat();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        root.setProperty(it.key().toInt(), it.value());
    doc.rootFrame()->setFrameFormat(root);
    const TRichPageSetup setup = TRichPageSetup::OfDocument(doc);
    QCOMPARE(setup.PaperMm, paper);
    QCOMPARE(setup.MarginsMm, margins);
}

void TestRichPrint::pagesOfDocuments_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("pages");

    // An empty document, and one holding only an empty paragraph with a forced break, have no
    // pages. A lone rule, an empty table or a picture is content and gives one page.
    QTest::newRow("empty") << "empty" << 0;
    QTest::newRow("an empty paragraph that starts a page") << "page break only" << 0;
    QTest::newRow("a horizontal line alone") << "line" << 1;
    QTest::newRow("an empty table") << "table" << 1;
    QTest::newRow("a picture alone") << "picture" << 1;
    // Paragraphs turns the forced breaks before "two", after "two" and before "four" into four
    // pages.
    QTest::newRow("breaks before and after") << "breaks" << 4;
    QTest::newRow("long text") << "long" << 3;
}

// Which documents have pages, and how many; page breaks start new pages.
void TestRichPrint::pagesOfDocuments()
{
    QFETCH(QString, kind);
    QFETCH(int, pages);

    auto doc = std::make_unique<QTextDocument>();
    QTextCursor cursor(doc.get());
    if (kind == u"page break only") {
        QTextBlockFormat format;
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.setBlockFormat(format);
    } else if (kind == u"line") {
        QTextBlockFormat format;
        format.setProperty(RichText::HorizontalRule, true);
        cursor.setBlockFormat(format);
    } else if (kind == u"table") {
        cursor.insertTable(2, 2);
    } else if (kind == u"picture") {
        const QByteArray png = RichSample::PngBytes();
        cursor.insertImage(RichSample::Picture(QStringLiteral("p.png"), png, QStringLiteral("png"),
                                               QTextCharFormat::AlignBaseline));
    } else if (kind == u"breaks") {
        doc = Paragraphs({QStringLiteral("one"), QStringLiteral("|two|"), QStringLiteral("three"),
                          QStringLiteral("|four")});
    } else if (kind == u"long") {
        // 12 pt lines on A4 within 20 mm margins: about 50 to a page.
        for (int line = 0; line < 120; ++line)
            cursor.insertText(QStringLiteral("Line %1\n").arg(line), Body());
    }
    // Laid out with a default TRichPageSetup; HasRichContent must agree with whether any page came
    // out.
    const TRichPages laidOut(*doc, TRichPageSetup());
    QCOMPARE(laidOut.PageCount(), pages);
    QCOMPARE(HasRichContent(*doc), pages > 0);
}

// Borders, lines and the background as the printer and PDF get them: drawn
// where the layout puts their paragraphs, on the page they belong to.
void TestRichPrint::decorationsOnPrintedPages()
{
    auto doc = std::make_unique<QTextDocument>();
    QTextFrameFormat root = doc->rootFrame()->frameFormat();
    // Page colour set on the root frame; it is checked in the outer corners, outside the 20 mm
    // margins.
    root.setProperty(RichText::DocumentBackgroundColor, QColor(255, 250, 200));
    doc->rootFrame()->setFrameFormat(root);
    QTextCursor cursor(doc.get());
    cursor.insertText(QStringLiteral("Above"), Body());
    QTextBlockFormat boxed;
    boxed.setTopMargin(12);
    boxed.setBottomMargin(12);
    for (int side : {RichText::BorderLeftWidth, RichText::BorderTopWidth, RichText::BorderRightWidth,
                     RichText::BorderBottomWidth})
        boxed.setProperty(side, 3.0);
    boxed.setProperty(RichText::BorderColor, QColor(220, 0, 0));
    boxed.setProperty(RichText::BorderPadding, 3.0);
    cursor.insertBlock(boxed, Body());
    cursor.insertText(QStringLiteral("Boxed"), Body());
    QTextBlockFormat line;
    line.setProperty(RichText::HorizontalRule, true);
    line.setProperty(RichText::HorizontalRuleWidth, 3.0);
    line.setProperty(RichText::HorizontalRuleColor, QColor(0, 0, 220));
    // The forced break puts the rule on page 2, so the red box is checked on page 1 and the blue
    // rule on page 2.
    line.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.insertBlock(line, Body());

    const TRichPages pages(*doc, TRichPageSetup());
    QCOMPARE(pages.PageCount(), 2);
    // At 144 dpi the margin is 20 / 25.4 * 144 ≈ 113.4 pixels. Layout coordinates are multiplied
    // by scale to become page pixels.
    constexpr double dpi = 144;
    const double scale = dpi / TRichPages::LayoutDpi;
    const double margin = 20 / MmPerInch * dpi;
    const QImage first = PageImage(pages, 0, dpi);
    const QImage second = PageImage(pages, 1, dpi);

    // The page colour reaches into the margins of every page.
    QCOMPARE(first.pixelColor(2, 2), QColor(255, 250, 200));
    // Bottom-right corner of page 2, two pixels in from the edge, well outside the text.
    QCOMPARE(second.pixelColor(second.width() - 3, second.height() - 3), QColor(255, 250, 200));

    // A red band runs along each side of the boxed paragraph, a few points out from its text.
    const QTextBlock boxedBlock = pages.Layout().begin().next();
    const QRectF text = pages.Layout().documentLayout()->blockBoundingRect(boxedBlock);
    // The block's layout rectangle is scaled to pixels and shifted by the margin, placing the
    // layout origin at the top left of the text area.
    const QRectF box(margin + text.left() * scale, margin + text.top() * scale, text.width() * scale,
                     text.height() * scale);
    // 8 pt at 144 dpi is 16 pixels: 3 pt padding and 3 pt border make 6 pt, about 12 pixels, plus
    // 4 pixels of slack.
    const int band = qRound(8 / 72.0 * dpi);   // padding and border, 6 pt, and some room
    // Each band beside a side must hold more red than one full row or column along that side; a 3
    // pt border is 6 pixels thick, so a drawn side gives several.
    QVERIFY(CountPixels(first, QRect(box.left(), box.top() - band, box.width(), band), Qt::red) > box.width());
    QVERIFY(CountPixels(first, QRect(box.left(), box.bottom(), box.width(), band), Qt::red) > box.width());
    QVERIFY(CountPixels(first, QRect(box.left() - band, box.top(), band, box.height()), Qt::red) > box.height());
    QVERIFY(CountPixels(first, QRect(box.right(), box.top(), band, box.height()), Qt::red) > box.height());
    // Nothing red elsewhere on the page, and the line is on the next page only.
    QCOMPARE(CountPixels(first, first.rect(), Qt::red),
             CountPixels(first, box.adjusted(-band, -band, band, band).toRect(), Qt::red));
    QCOMPARE(CountPixels(first, first.rect(), QColor(0, 0, 220)), 0);

    // The line spans the text column at the top of the second page, 3 pt thick.
    const int lineRows = qRound(3 / 72.0 * dpi);
    // The strip starts at the top-left margin and spans the text column, about 1191 - 2 * 113.4 ≈
    // 964 pixels at this resolution. It reaches 72 pixels, half an inch, down.
    const QRect top(qRound(margin), qRound(margin), qRound(second.width() - 2 * margin), qRound(0.5 * dpi));
    const int blue = CountPixels(second, top, QColor(0, 0, 220));
    QVERIFY2(blue >= (lineRows - 1) * top.width() && blue <= (lineRows + 1) * top.width(),
             qPrintable(QStringLiteral("%1 blue pixels").arg(blue)));
}

// The same decorations on a document laid out for the screen (no paint
// device of its own), with the page-break marks only when asked for.
void TestRichPrint::decorationsOnScreen()
{
    std::unique_ptr<QTextDocument> doc = Paragraphs({QStringLiteral("Text"), QStringLiteral("|New page")});
    // With a text width and no page size, the document lays out as one long page; the forced break
    // then splits nothing and shows only as a mark.
    doc->setTextWidth(400);   // as an editor lays it out: one long page
    QTextCursor cursor(doc.get());
    cursor.movePosition(QTextCursor::End);
    QTextBlockFormat line;
    line.setProperty(RichText::HorizontalRule, true);
    line.setProperty(RichText::HorizontalRuleWidth, 2.0);
    line.setProperty(RichText::HorizontalRuleColor, QColor(0, 150, 0));
    cursor.insertBlock(line);

    // Draws only the decorations, without text, on white over the whole laid-out document; options
    // decides whether page-break marks are added.
    const auto draw = [&](int options) {
        QImage image(420, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        const QRectF all(QPointF(0, 0), doc->documentLayout()->documentSize());
        TRichDecorations::Draw(painter, *doc, all, options);
        return image;
    };
    const QImage plain = draw(TRichDecorations::NoOptions);
    const QImage marked = draw(TRichDecorations::PageBreakMarks);
    const QRectF lineBlock = doc->documentLayout()->blockBoundingRect(doc->lastBlock());
    // Two pixels of room above and below the rule's block, for a rule drawn on the block's edge.
    const QRect lineArea = lineBlock.toRect().adjusted(0, -2, 0, 2);
    QVERIFY(CountPixels(plain, lineArea, QColor(0, 150, 0)) > lineBlock.width());
    // Without PageBreakMarks nothing near Qt::gray (160, 160, 164) may appear anywhere.
    QCOMPARE(CountPixels(plain, plain.rect(), Qt::gray), 0);
    const QRectF broken = doc->documentLayout()->blockBoundingRect(doc->begin().next());
    // With marks, gray must show in the 5-pixel strip running from 4 pixels above the second
    // block, the one with the forced break, down to its top.
    QVERIFY(CountPixels(marked, QRect(0, broken.top() - 4, 420, 5), Qt::gray) > 20);
}

void TestRichPrint::backgroundPictureAtItsPosition_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QRect>("square");   // where the picture's red quarter must be, in pixels of the page
    QTest::addColumn<double>("redShare");  // of the whole page
    // A4 at 96 dots per inch is 794 by 1123 pixels; the picture is 20 by 20 with a red top left quarter.
    // Stretched, the edge of the red quarter is smoothed over some pixels; the
    // squares keep to the top margin, above the text.
    QTest::newRow("tiled") << int(RichText::TBackgroundPosition::Tiled) << QRect(20, 40, 10, 10) << 0.25;
    QTest::newRow("top left") << int(RichText::TBackgroundPosition::TopLeft) << QRect(0, 0, 10, 10) << 0.0;
    // Centred, the 20-pixel picture starts at 794 / 2 - 10 = 387 and 1123 / 2 - 10 ≈ 551, and only
    // its 10 by 10 quarter is red.
    QTest::newRow("centred") << int(RichText::TBackgroundPosition::Centered) << QRect(387, 551, 10, 10) << 0.0;
    // Stretched over the page, the red quarter is about 397 by 561 pixels. The 360 by 70 square
    // lies inside it, away from the smoothed edge and above the text at the 75-pixel margin.
    QTest::newRow("stretched") << int(RichText::TBackgroundPosition::Stretched) << QRect(0, 0, 360, 70) << 0.25;
}

// The background picture on a printed page, at each of its positions, on
// every page alike.
void TestRichPrint::backgroundPictureAtItsPosition()
{
    QFETCH(int, position);
    QFETCH(QRect, square);
    QFETCH(double, redShare);
    // A 20 by 20 picture, red in its top-left 10 by 10, saved as PNG bytes for the document's
    // background property.
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter(&picture).fillRect(0, 0, 10, 10, Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");

    std::unique_ptr<QTextDocument> doc = Paragraphs({QStringLiteral("One"), QStringLiteral("|Two")});
    QTextFrameFormat root = doc->rootFrame()->frameFormat();
    root.setProperty(RichText::DocumentBackgroundPicture, png);
    root.setProperty(RichText::DocumentBackgroundPosition, position);
    doc->rootFrame()->setFrameFormat(root);
    const TRichPages pages(*doc, TRichPageSetup());
    QCOMPARE(pages.PageCount(), 2);
    // Both pages must show the background alike.
    for (int index = 0; index < 2; ++index) {
        const QImage page = PageImage(pages, index, 96);
        QCOMPARE(page.size(), QSize(794, 1123));
        // Dropping a one-pixel rim tolerates edge smoothing, and every pixel left must be red; a
        // 10 by 10 square leaves 8 by 8 = 64.
        const QRect inner = square.adjusted(1, 1, -1, -1);
        QCOMPARE(CountPixels(page, inner, Qt::red), inner.width() * inner.height());
        const int red = CountPixels(page, page.rect(), Qt::red);
        // A single unscaled picture has exactly 100 red pixels. Otherwise the share applies to all
        // 794 * 1123 pixels; 0.25 gives 222916. The tolerance is a tenth plus 25, so 100 allows 65
        // to 135.
        const int expected = redShare > 0 ? qRound(redShare * page.width() * page.height()) : 100;
        QVERIFY2(qAbs(red - expected) <= expected / 10 + 25,
                 qPrintable(QStringLiteral("%1 red pixels, %2 expected").arg(red).arg(expected)));
    }
}

// Qt draws no marker for a bullet character of our own; the decorations
// draw it left of the item's text, as Qt places its own bullets.
void TestRichPrint::ownBulletsAreDrawnWhereQtDrawsItsOwn_data()
{
    QTest::addColumn<QString>("bullet");
    QTest::addColumn<bool>("qtDraws");
    QTest::newRow("Qt's disc") << QStringLiteral("\u2022") << true;
    QTest::newRow("check mark") << QStringLiteral("\u2713") << false;
    QTest::newRow("dash") << QStringLiteral("\u2013") << false;
}

void TestRichPrint::ownBulletsAreDrawnWhereQtDrawsItsOwn()
{
    QFETCH(QString, bullet);
    QFETCH(bool, qtDraws);
    QTextDocument doc;
    doc.setTextWidth(400);
    QTextCursor cursor(&doc);
    QTextListFormat format;
    RichListBullet::SetBullet(format, bullet);
    // An indent of 2 leaves room left of the text, where the marker is searched for.
    format.setIndent(2);
    cursor.createList(format);
    QTextCharFormat red = Body();
    red.setForeground(QColor(200, 0, 0));
    cursor.insertText(QStringLiteral("Item"), red);

    const auto draw = [&](bool decorations) {
        QImage image(420, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // A default paint context: Qt's own drawing, including any marker Qt places itself.
        QAbstractTextDocumentLayout::PaintContext context;
        doc.documentLayout()->draw(&painter, context);
        if (decorations)
            TRichDecorations::Draw(painter, doc, QRectF(QPointF(0, 0), doc.documentLayout()->documentSize()));
        return image;
    };
    // The marker stands in the list's indent, left of the text.
    const QSizeF laidOut = doc.documentLayout()->documentSize();
    QVERIFY(laidOut.height() > 0);
    const QTextLine line = doc.begin().layout()->lineAt(0);
    // The first line's text rectangle, moved from block coordinates into document coordinates, so
    // its left edge bounds the marker area.
    const QRectF text = line.naturalTextRect().translated(doc.documentLayout()->blockBoundingRect(doc.begin()).topLeft());
    // The marker area runs from x 0 to one pixel before the text, over the line's height; pixels
    // with lightness below 200 count as ink.
    const QRect marker(0, int(text.top()), int(text.left()) - 1, int(text.height()));
    const auto inked = [&](const QImage &image) {
        int count = 0;
        for (int y = marker.top(); y <= marker.bottom(); ++y) {
            for (int x = marker.left(); x <= marker.right(); ++x)
                count += QColor(image.pixel(x, y)).lightness() < 200;
        }
        return count;
    };
    // Without decorations, ink appears only for Qt's own disc; with them, every bullet must show.
    QCOMPARE(inked(draw(false)) > 0, qtDraws);
    QVERIFY(inked(draw(true)) > 0);
    if (!qtDraws) {
        // In the colour of the item's text.
        QVERIFY(CountPixels(draw(true), marker, QColor(200, 0, 0)) > 0);
    }
}

void TestRichPrint::printDialogIsSetUp()
{
    TScriptedDialogs dialogs;
    std::unique_ptr<QTextDocument> doc = MakeRichSample();   // A4 landscape, two pages
    bool asked = false;
    // Checks the dialog's setup and then rejects it, so nothing is printed.
    dialogs.ExecHandlers << [&](QDialog &dialog) {
        auto *printDialog = qobject_cast<QPrintDialog *>(&dialog);
        asked = true;
        if (!printDialog)
            return int(QDialog::Rejected);
        const QPrinter *printer = printDialog->printer();
        // QCOMPARE and QVERIFY return from the function they sit in when they fail. Inside this
        // void lambda a failure is recorded, and the handler still reaches its int return.
        [&] {
            QCOMPARE(printDialog->options(),
                     QAbstractPrintDialog::PrintDialogOptions(QAbstractPrintDialog::PrintPageRange));
            QCOMPARE(printDialog->minPage(), 1);
            QCOMPARE(printDialog->maxPage(), 2);
            QCOMPARE(printer->docName(), QString());
            // Full-page mode and landscape A4 within 0.5 mm show the printer is set from the
            // document's page setup.
            QVERIFY(printer->fullPage());
            QVERIFY(!printer->collateCopies());
            QCOMPARE(printer->pageLayout().orientation(), QPageLayout::Landscape);
            const QSizeF paper = printer->pageLayout().fullRect(QPageLayout::Millimeter).size();
            QVERIFY2(qAbs(paper.width() - 297) < 0.5 && qAbs(paper.height() - 210) < 0.5,
                     qPrintable(QStringLiteral("%1 x %2").arg(paper.width()).arg(paper.height())));
        }();
        return int(QDialog::Rejected);
    };
    // A rejected dialog makes PrintRichDocument return false.
    QVERIFY(!PrintRichDocument(*doc));
    QVERIFY(asked);
    QCOMPARE(dialogs.Requests.size(), 1);
    // Exactly one dialog request was made, and its recorded text names the print dialog.
    QCOMPARE(dialogs.Requests.first().text, QStringLiteral("dlgPrint"));
}

// The printer (here writing a PDF) gets every page on the document's paper.
void TestRichPrint::printsEveryPageWithinTheMargins()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("printed.pdf"));
    TScriptedDialogs dialogs;
    dialogs.ExecHandlers << PrintInto(path);
    const std::unique_ptr<QTextDocument> doc = Paragraphs({QStringLiteral("One"), QStringLiteral("|Two"),
                                                           QStringLiteral("|Three")});
    QVERIFY(PrintRichDocument(*doc));
    // PageTexts reads the PDF back by page; one text per page shows that the forced breaks reached
    // the printer.
    QCOMPARE(PageTexts(path), (QStringList{"One", "Two", "Three"}));

    // The page is the document's paper, the text 20 mm in from its corner.
    QPdfDocument pdf;
    QCOMPARE(pdf.load(path), QPdfDocument::Error::None);
    const QSizeF paper = pdf.pagePointSize(0);
    // A4 in points is 210 / 25.4 * 72 ≈ 595.3 by 297 / 25.4 * 72 ≈ 841.9, checked within 1 pt.
    QVERIFY2(qAbs(paper.width() - 595.3) < 1 && qAbs(paper.height() - 841.9) < 1,
             qPrintable(QStringLiteral("%1 x %2 pt").arg(paper.width()).arg(paper.height())));
    const QRectF first = pdf.getSelectionAtIndex(0, 0, 1).boundingRectangle();
    // 20 mm is 20 / 25.4 * 72 ≈ 56.7 pt. The first character's box must start within 1.5 pt of it
    // at the left and between 56.2 and 60.7 pt at the top, since the glyph box may sit a little
    // below the line's top.
    const double margin = 20 / MmPerInch * 72;
    QVERIFY2(qAbs(first.left() - margin) < 1.5 && first.top() > margin - 0.5 && first.top() < margin + 4,
             qPrintable(QStringLiteral("%1, %2 pt").arg(first.left()).arg(first.top())));
}

// The preview opens at the first page, turns pages, zooms, and its Print
// button runs the print dialog for the same pages.
void TestRichPrint::previewShowsPagesAndPrints()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("from preview.pdf"));
    TScriptedDialogs dialogs;
    const std::unique_ptr<QTextDocument> doc = Paragraphs({QStringLiteral("One"), QStringLiteral("|Two"),
                                                           QStringLiteral("|Three")});
    // The first queued handler answers the preview. Its Print button click opens the print dialog
    // while this handler is still running, and the second handler answers that; the preview itself
    // is then rejected.
    dialogs.ExecHandlers << [&](QDialog &dialog) {
        auto *preview = qobject_cast<TfrmRichPreview *>(&dialog);
        if (!preview)
            return int(QDialog::Rejected);
        [&] {
            QCOMPARE(preview->PageCount(), 3);
            QCOMPARE(preview->CurrentPage(), 0);
            QCOMPARE(preview->findChild<QLabel *>(QStringLiteral("lblPage"))->text(), QStringLiteral("Page 1 of 3"));
            // On page 1 there is no previous page. Next and Last move the page view along, and on
            // the last page Next is disabled.
            QVERIFY(!Button(*preview, "btnPrevious")->isEnabled());
            Button(*preview, "btnNext")->click();
            QCOMPARE(preview->PageView()->Page(), 1);
            Button(*preview, "btnLast")->click();
            QCOMPARE(preview->CurrentPage(), 2);
            QVERIFY(!Button(*preview, "btnNext")->isEnabled());
            QCOMPARE(preview->findChild<QLabel *>(QStringLiteral("lblPage"))->text(), QStringLiteral("Page 3 of 3"));
            // Zoom is set to 1.0 first, so that zooming in is measured from a known size; the
            // click must widen the view and switch the mode to Fixed.
            preview->SetZoom(1.0);
            const QSize actual = preview->PageView()->size();
            Button(*preview, "btnZoomIn")->click();
            QVERIFY(preview->PageView()->width() > actual.width());
            QCOMPARE(preview->ZoomMode(), TfrmRichPreview::TZoomMode::Fixed);
            // The page view draws the page without complaint at this size.
            QImage shot(preview->PageView()->size(), QImage::Format_RGB32);
            preview->PageView()->render(&shot);
            QVERIFY(CountPixels(shot, shot.rect(), Qt::black) > 0);
            Button(*preview, "btnPrint")->click();
        }();
        return int(QDialog::Rejected);
    };
    dialogs.ExecHandlers << PrintInto(path);

    QVERIFY(PreviewRichDocument(*doc));
    // Two requests: the preview titled "Print Preview", then the print dialog opened from it. The
    // PDF holds the same three pages.
    QCOMPARE(dialogs.Requests.size(), 2);
    QCOMPARE(dialogs.Requests.at(0).title, QStringLiteral("Print Preview"));
    QCOMPARE(dialogs.Requests.at(1).text, QStringLiteral("dlgPrint"));
    QCOMPARE(PageTexts(path), (QStringList{"One", "Two", "Three"}));
}

void TestRichPrint::previewOfEmptyDocumentShowsNothing()
{
    // A document without content has no pages, so the preview returns false and requests no
    // dialog.
    TScriptedDialogs dialogs;
    QTextDocument empty;
    QVERIFY(!PreviewRichDocument(empty));
    QVERIFY(dialogs.Requests.isEmpty());
}

KAVRO_TEST_MAIN(TestRichPrint)
#include "tst_richprint.moc"
