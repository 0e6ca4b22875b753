#include "errors.h"
#include "pdfbookmarks.h"
#include "pdfhdr.h"
#include "pdftext.h"
#include "richsample.h"
#include "scripteddialogs.h"
#include "testmain.h"
#include "trvpdf.h"

#include <QFile>
#include <QImage>
#include <QPdfDocument>
#include <QPainter>
#include <QPdfSelection>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>


// PDF export: the page box, where the content starts, the text of each page,
// page breaks, table borders, the bookmark tree read back with qpdf, the
// file name and the viewer that AutoLaunch asks the desktop for.
class TestRichPdf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void rolePdfPageSize_data();
    void rolePdfPageSize();
    void rolePdfWritesPagesAndInformation();
    void pdfFileName_data();
    void pdfFileName();
    void pagesCarryTheirTextWithinTheMargins_data();
    void pagesCarryTheirTextWithinTheMargins();
    void lengthsPrintAtTheirSize_data();
    void lengthsPrintAtTheirSize();
    void longTextFlowsOntoFollowingPages();
    void bookmarksLeadToEachPage();
    void noBookmarksUnlessAsked();
    void headingsGetNestedBookmarks();
    void tableBordersAreDrawn();
    void emptyDocumentWritesNothing();
    void autoLaunchOpensTheWrittenFile();
    void unwritableFileIsAnError();
};

namespace {

constexpr double MarginPoints = 20 / 25.4 * 72;   // 20 mm

QTextCharFormat Body()
{
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("Arial")});
    format.setFontPointSize(12);
    return format;
}

// One paragraph per text; every text after the first starts a new page.
void FillPages(QTextDocument &doc, const QStringList &texts)
{
    QTextCursor cursor(&doc);
    for (qsizetype index = 0; index < texts.size(); ++index) {
        QTextBlockFormat block;
        if (index > 0) {
            block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.insertBlock(block, Body());
        } else {
            cursor.setBlockFormat(block);
        }
        cursor.insertText(texts.at(index), Body());
    }
}

// A page as pixels on white paper (the renderer leaves unpainted pixels transparent).
QImage RenderPage(QPdfDocument &pdf, int page, double pixelsPerPoint)
{
    const QImage rendered = pdf.render(page, (pdf.pagePointSize(page) * pixelsPerPoint).toSize());
    QImage paper(rendered.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(0, 0, rendered);
    return paper;
}

bool IsDark(QRgb pixel)
{
    return qGray(pixel) < 128;
}

}

void TestRichPdf::cleanup()
{
    // Every window a test opened is closed again.
    for (const QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
}

void TestRichPdf::rolePdfPageSize_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("points");

    QTest::newRow("A4") << int(psA4) << int(poPortrait) << QSize(595, 842);
    QTest::newRow("Letter") << int(psLetter) << int(poPortrait) << QSize(612, 792);
    QTest::newRow("Legal") << int(psLegal) << int(poPortrait) << QSize(612, 1008);
    QTest::newRow("A4 landscape") << int(psA4) << int(poLandscape) << QSize(842, 595);
    QTest::newRow("custom keeps the size") << int(psCustom) << int(poPortrait) << QSize(595, 842);
}

// The page size table, the orientation swap, and the size read back in pixels.
void TestRichPdf::rolePdfPageSize()
{
    QFETCH(int, size);
    QFETCH(int, orientation);
    QFETCH(QSize, points);

    TRolePDF pdf;
    QCOMPARE(pdf.PageSize(), psA4);
    pdf.SetPageSize(TPageSize(size));
    pdf.SetOrientation(TPageOrientation(orientation));
    QCOMPARE(QSize(pdf.PageWidthPoints(), pdf.PageHeightPoints()), points);
    QCOMPARE(pdf.PageWidth(), qRound(points.width() * pdf.Resolution() / 72.0));
    QCOMPARE(pdf.PageHeight(), qRound(points.height() * pdf.Resolution() / 72.0));
    // Turning back gives the portrait paper again.
    pdf.SetOrientation(poPortrait);
    QCOMPARE(QSize(pdf.PageWidthPoints(), pdf.PageHeightPoints()),
             QSize(std::min(points.width(), points.height()), std::max(points.width(), points.height())));
}

// The drawing surface in use: pages begun, text drawn in pixels from the
// paper's corner, the document information kept in the file.
void TestRichPdf::rolePdfWritesPagesAndInformation()
{
    QTemporaryDir folder;
    TRolePDF pdf;
    pdf.FileName = folder.filePath(QStringLiteral("role.pdf"));
    pdf.Title = QStringLiteral("Bericht");
    pdf.Author = QStringLiteral("Jürgen");
    pdf.Subject = QStringLiteral("Therapy");
    pdf.Keywords = QStringLiteral("one two");
    pdf.SetPageSize(psLetter);
    pdf.BeginDoc();
    QCOMPARE(pdf.PageCount(), 1);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(12);
    pdf.Canvas().setFont(font);
    pdf.Canvas().drawText(QPointF(pdf.Resolution(), pdf.Resolution()), QStringLiteral("First"));
    pdf.NewPage();
    pdf.Canvas().setFont(font);
    pdf.Canvas().drawText(QPointF(pdf.Resolution(), pdf.Resolution()), QStringLiteral("Second"));
    QCOMPARE(pdf.PageCount(), 2);
    QVERIFY(!QFile::exists(pdf.FileName));   // nothing on disk before the end
    pdf.EndDoc();

    QPdfDocument read;
    QCOMPARE(read.load(pdf.FileName), QPdfDocument::Error::None);
    QCOMPARE(PageTexts(pdf.FileName), (QStringList{"First", "Second"}));
    QCOMPARE(read.pagePointSize(1), QSizeF(612, 792));
    // One inch from the left edge, the baseline an inch from the top.
    const QRectF text = read.getAllText(0).boundingRectangle();
    QVERIFY2(qAbs(text.left() - 72) < 1.5 && text.bottom() > 72 && text.top() < 72,
             qPrintable(QStringLiteral("%1, %2").arg(text.left()).arg(text.top())));
    QCOMPARE(read.metaData(QPdfDocument::MetaDataField::Title).toString(), QStringLiteral("Bericht"));
    QCOMPARE(read.metaData(QPdfDocument::MetaDataField::Author).toString(), QStringLiteral("Jürgen"));
    QCOMPARE(read.metaData(QPdfDocument::MetaDataField::Subject).toString(), QStringLiteral("Therapy"));
    QCOMPARE(read.metaData(QPdfDocument::MetaDataField::Keywords).toString(), QStringLiteral("one two"));
}

void TestRichPdf::pdfFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("document file") << "/tmp/letter.kvd" << "/tmp/letter.pdf";
    QTest::newRow("already pdf") << "/tmp/letter.pdf" << "/tmp/letter.pdf";
    QTest::newRow("no extension") << "/tmp/letter" << "/tmp/letter.pdf";
    QTest::newRow("dots in the name") << "/tmp/report.2024.kvd" << "/tmp/report.2024.pdf";
    QTest::newRow("dot in a folder only") << "/tmp/my.files/letter" << "/tmp/my.files/letter.pdf";
}

void TestRichPdf::pdfFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(TRichViewPDF::PdfFileName(name), expected);
}

void TestRichPdf::pagesCarryTheirTextWithinTheMargins_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    QTest::newRow("A4 portrait") << 595 << 842;
    QTest::newRow("A4 landscape") << 842 << 595;
    QTest::newRow("Letter") << 612 << 792;
}

// A three-page document (page breaks between its paragraphs) gives three
// pages of the asked size, each with its own text, starting 20 mm from the
// left and top edges of the paper.
void TestRichPdf::pagesCarryTheirTextWithinTheMargins()
{
    QFETCH(int, width);
    QFETCH(int, height);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    TScriptedDialogs dialogs;
    TRichViewPDF writer;
    if (width != 595 || height != 842) {
        writer.PageWidth = width;
        writer.PageHeight = height;
    }
    FillPages(writer.RichView(), {QStringLiteral("First page"), QStringLiteral("Second page"),
                                  QStringLiteral("Third page")});
    writer.Export(folder.filePath(QStringLiteral("three.kvd")));

    const QString path = folder.filePath(QStringLiteral("three.pdf"));
    QVERIFY(QFile::exists(path));
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("three.kvd"))));
    QCOMPARE(PageTexts(path), (QStringList{"First page", "Second page", "Third page"}));

    QPdfDocument pdf;
    QCOMPARE(pdf.load(path), QPdfDocument::Error::None);
    for (int page = 0; page < pdf.pageCount(); ++page) {
        const QSizeF size = pdf.pagePointSize(page);
        QVERIFY2(qAbs(size.width() - width) < 0.5 && qAbs(size.height() - height) < 0.5,
                 qPrintable(QStringLiteral("page %1: %2 x %3 pt").arg(page).arg(size.width()).arg(size.height())));
        // The first character's box: its left edge on the margin, its top
        // just below it (the box is the glyph's, a little inside the line).
        const QRectF first = pdf.getSelectionAtIndex(page, 0, 1).boundingRectangle();
        QVERIFY2(qAbs(first.left() - MarginPoints) < 1.5 && first.top() >= MarginPoints - 0.5
                     && first.top() < MarginPoints + 4,
                 qPrintable(QStringLiteral("page %1: text at %2, %3 pt").arg(page).arg(first.left()).arg(first.top())));
    }
    QVERIFY(dialogs.Requests.isEmpty());
}

void TestRichPdf::lengthsPrintAtTheirSize_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("left");    // where the text "Text" starts, in points from the margin

    // Lengths in a document are 1/96 inch, as the editor shows them.
    QTest::newRow("left indent of an inch") << QStringLiteral("indent") << 72.0;
    QTest::newRow("first-line indent of half an inch") << QStringLiteral("first line") << 36.0;
    QTest::newRow("right indent of an inch, right aligned") << QStringLiteral("right indent") << -72.0;
    QTest::newRow("tab stop at an inch and a half") << QStringLiteral("tab") << 108.0;
    QTest::newRow("picture two inches wide") << QStringLiteral("picture") << 144.0;
    QTest::newRow("table column two inches wide") << QStringLiteral("table") << 144.0;
}

// Indents, tab stops, pictures and table columns print as wide as they are
// meant: the text after them starts where the length says. For a right
// indent, the text ends that far before the right margin (negative).
void TestRichPdf::lengthsPrintAtTheirSize()
{
    QFETCH(QString, kind);
    QFETCH(double, left);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    TRichViewPDF writer;
    QTextCursor cursor(&writer.RichView());
    QTextBlockFormat block;
    if (kind == QStringLiteral("indent"))
        block.setLeftMargin(96);
    else if (kind == QStringLiteral("first line"))
        block.setTextIndent(48);
    else if (kind == QStringLiteral("right indent")) {
        block.setRightMargin(96);
        block.setAlignment(Qt::AlignRight);
    } else if (kind == QStringLiteral("tab"))
        block.setTabPositions({QTextOption::Tab(144, QTextOption::LeftTab)});
    cursor.setBlockFormat(block);
    if (kind == QStringLiteral("tab")) {
        cursor.insertText(QStringLiteral("\t"), Body());
    } else if (kind == QStringLiteral("picture")) {
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::blue);
        writer.RichView().addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("blue.png")), image);
        QTextImageFormat picture;
        picture.setName(QStringLiteral("blue.png"));
        picture.setWidth(192);
        picture.setHeight(96);
        cursor.insertImage(picture);
    } else if (kind == QStringLiteral("table")) {
        QTextTable *table = cursor.insertTable(1, 2, RichSample::BareTable({192, 192}));
        cursor = table->cellAt(0, 1).firstCursorPosition();
    }
    cursor.insertText(QStringLiteral("Text"), Body());
    const QString path = folder.filePath(QStringLiteral("lengths.pdf"));
    writer.Export(path);

    QPdfDocument pdf;
    QCOMPARE(pdf.load(path), QPdfDocument::Error::None);
    const QRectF text = pdf.getAllText(0).boundingRectangle();
    const double at = left >= 0 ? text.left() - MarginPoints : text.right() - (595 - MarginPoints);
    QVERIFY2(qAbs(at - left) < 1.5, qPrintable(QStringLiteral("%1 pt instead of %2").arg(at).arg(left)));
}

// A long text breaks into pages at the bottom margin; nothing is lost or repeated.
void TestRichPdf::longTextFlowsOntoFollowingPages()
{
    QTemporaryDir folder;
    TRichViewPDF writer;
    QTextCursor cursor(&writer.RichView());
    QStringList lines;
    for (int index = 1; index <= 120; ++index) {
        lines << QStringLiteral("Line %1 of the long text").arg(index);
        if (index > 1)
            cursor.insertBlock();
        cursor.insertText(lines.last(), Body());
    }
    writer.Export(folder.filePath(QStringLiteral("long.pdf")));

    QPdfDocument pdf;
    QCOMPARE(pdf.load(folder.filePath(QStringLiteral("long.pdf"))), QPdfDocument::Error::None);
    QVERIFY2(pdf.pageCount() >= 3, qPrintable(QString::number(pdf.pageCount())));
    QString all;
    for (int page = 0; page < pdf.pageCount(); ++page) {
        const QPdfSelection text = pdf.getAllText(page);
        all += text.text() + u' ';
        const QRectF box = text.boundingRectangle();
        QVERIFY2(box.bottom() <= 842 - MarginPoints + 0.5,
                 qPrintable(QStringLiteral("page %1 ends at %2 pt").arg(page).arg(box.bottom())));
        QVERIFY2(box.top() >= MarginPoints - 0.5,
                 qPrintable(QStringLiteral("page %1 starts at %2 pt").arg(page).arg(box.top())));
    }
    QCOMPARE(all.simplified(), lines.join(u' '));
}

// "Pages of " and the file name, with "Page n" under it for each page, each
// pointing to its page.
void TestRichPdf::bookmarksLeadToEachPage()
{
    QTemporaryDir folder;
    TRichViewPDF writer;
    writer.CreateOutlines = true;
    FillPages(writer.RichView(), {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
    writer.Export(folder.filePath(QStringLiteral("Bericht für Frau Müller.kvd")));

    const QString path = folder.filePath(QStringLiteral("Bericht für Frau Müller.pdf"));
    QCOMPARE(Bookmarks(path), (QStringList{"Pages of Bericht für Frau Müller.pdf -> 1", "  Page 1 -> 1",
                                           "  Page 2 -> 2", "  Page 3 -> 3"}));
    // The bookmarks do not disturb the pages.
    QCOMPARE(PageTexts(path), (QStringList{"One", "Two", "Three"}));
}

void TestRichPdf::noBookmarksUnlessAsked()
{
    QTemporaryDir folder;
    TRichViewPDF writer;
    FillPages(writer.RichView(), {QStringLiteral("One"), QStringLiteral("Two")});
    writer.Export(folder.filePath(QStringLiteral("plain.pdf")));
    QCOMPARE(Bookmarks(folder.filePath(QStringLiteral("plain.pdf"))), QStringList());
}

// Each heading gets a bookmark leading to its page, a heading standing
// under the nearest heading of a higher level before it; empty headings none.
void TestRichPdf::headingsGetNestedBookmarks()
{
    QTemporaryDir folder;
    TRichViewPDF writer;
    writer.HeadingOutlines = true;
    QTextCursor cursor(&writer.RichView());
    const auto paragraph = [&](const QString &text, int level, bool newPage) {
        QTextBlockFormat format;
        format.setHeadingLevel(level);
        if (newPage)
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        if (cursor.position() > 0)
            cursor.insertBlock(format);
        else
            cursor.setBlockFormat(format);
        cursor.insertText(text);
    };
    paragraph(QStringLiteral("Introduction"), 1, false);
    paragraph(QStringLiteral("Body text."), 0, false);
    paragraph(QStringLiteral("First steps"), 2, false);
    paragraph(QStringLiteral("Details"), 3, true);
    paragraph(QString(), 2, false);
    paragraph(QStringLiteral("Clients"), 1, true);
    paragraph(QStringLiteral("Finding a client"), 2, false);
    writer.Export(folder.filePath(QStringLiteral("guide.pdf")));
    QCOMPARE(Bookmarks(folder.filePath(QStringLiteral("guide.pdf"))),
             (QStringList{"Introduction -> 1", "  First steps -> 1", "    Details -> 2", "Clients -> 3",
                          "  Finding a client -> 3"}));
}

// A table's grid shows on the page: dark lines stand left and right of every
// cell's text, above the first row and between the rows.
void TestRichPdf::tableBordersAreDrawn()
{
    QTemporaryDir folder;
    TRichViewPDF writer;
    QTextCursor cursor(&writer.RichView());
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(Qt::black);
    format.setCellSpacing(0);
    format.setCellPadding(4);
    format.setBorderCollapse(true);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 60));
    QTextTable *table = cursor.insertTable(2, 3, format);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column)
            table->cellAt(row, column).firstCursorPosition().insertText(
                QStringLiteral("C%1%2").arg(row).arg(column), Body());
    }
    const QString path = folder.filePath(QStringLiteral("table.pdf"));
    writer.Export(path);

    QPdfDocument pdf;
    QCOMPARE(pdf.load(path), QPdfDocument::Error::None);
    QCOMPARE(pdf.pageCount(), 1);
    const QString text = pdf.getAllText(0).text();
    const auto cellText = [&](int row, int column) {
        const qsizetype at = text.indexOf(QStringLiteral("C%1%2").arg(row).arg(column));
        return at < 0 ? QRectF() : pdf.getSelectionAtIndex(0, int(at), 3).boundingRectangle();
    };
    constexpr double scale = 4;   // pixels per point
    const QImage page = RenderPage(pdf, 0, scale);
    // Some dark pixel on the straight path between two points (in points).
    const auto darkBetween = [&](QPointF from, QPointF to) {
        const int steps = qRound(QLineF(from, to).length() * scale);
        for (int step = 0; step <= steps; ++step) {
            const QPointF at = (from + (to - from) * (double(step) / std::max(1, steps))) * scale;
            if (IsDark(page.pixel(at.toPoint())))
                return true;
        }
        return false;
    };
    for (int row = 0; row < 2; ++row) {
        const double y = cellText(row, 0).center().y();
        double left = MarginPoints - 1;
        for (int column = 0; column <= 3; ++column) {
            const QRectF cell = column < 3 ? cellText(row, column) : QRectF(595 - MarginPoints + 1, y, 1, 1);
            QVERIFY2(!cell.isNull(), qPrintable(text));
            QVERIFY2(darkBetween(QPointF(left, y), QPointF(cell.left() - 0.5, y)),
                     qPrintable(QStringLiteral("no border left of cell %1,%2").arg(row).arg(column)));
            left = cell.right() + 0.5;
        }
    }
    const double x = cellText(0, 0).center().x();
    QVERIFY2(darkBetween(QPointF(x, MarginPoints - 1), QPointF(x, cellText(0, 0).top() - 0.5)), "no top border");
    QVERIFY2(darkBetween(QPointF(x, cellText(0, 0).bottom() + 0.5), QPointF(x, cellText(1, 0).top() - 0.5)),
             "no border between the rows");
}

// Nothing in the document: no file, and no viewer is opened.
void TestRichPdf::emptyDocumentWritesNothing()
{
    QTemporaryDir folder;
    TScriptedDialogs dialogs;
    TRichViewPDF writer;
    writer.AutoLaunch = true;
    writer.CreateOutlines = true;
    writer.Export(folder.filePath(QStringLiteral("empty.kvd")));
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("empty.pdf"))));
    QVERIFY(QDir(folder.path()).isEmpty());
    QVERIFY(dialogs.Requests.isEmpty());
}

void TestRichPdf::autoLaunchOpensTheWrittenFile()
{
    QTemporaryDir folder;
    TScriptedDialogs dialogs;
    TRichViewPDF writer;
    writer.AutoLaunch = true;
    FillPages(writer.RichView(), {QStringLiteral("Open me")});
    writer.Export(folder.filePath(QStringLiteral("open.kvd")));

    const QString path = folder.filePath(QStringLiteral("open.pdf"));
    QCOMPARE(dialogs.Requests.size(), 1);
    QCOMPARE(dialogs.Requests.first().kind, QStringLiteral("shell"));
    QCOMPARE(dialogs.Requests.first().text, path);
    // The file is complete by the time the viewer is asked for.
    QCOMPARE(PageTexts(path), QStringList{"Open me"});
}

// A file that cannot be created is reported, and no viewer is opened for it.
void TestRichPdf::unwritableFileIsAnError()
{
    QTemporaryDir folder;
    TScriptedDialogs dialogs;
    TRichViewPDF writer;
    writer.AutoLaunch = true;
    FillPages(writer.RichView(), {QStringLiteral("Text")});
    const QString path = folder.filePath(QStringLiteral("no such folder/letter.kvd"));
    QVERIFY_THROWS_EXCEPTION(EFileError, writer.Export(path));
    QVERIFY(dialogs.Requests.isEmpty());
    QVERIFY(QDir(folder.path()).isEmpty());
}

KAVRO_TEST_MAIN(TestRichPdf)
#include "tst_richpdf.moc"
