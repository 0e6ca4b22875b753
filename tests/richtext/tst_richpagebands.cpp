/*
 * Tests printed page bands: headers and footers set for all, first or even pages, the title-page
 * switch, page fields, band distances from the paper's edge, and a header too tall for its margin.
 * Helpers build the body with forced page breaks and write each band as its own small document,
 * with "#" runs standing for page fields. The document is exported through TRichViewPDF, and each
 * page is read back as text with PageTexts or as a text's box with QPdfDocument. TRichPages counts
 * pages without a PDF, so the tall-header test checks the page count both ways.
 */
#include "pdftext.h"
#include "richpagebands.h"
#include "richpages.h"
#include "richtextproperties.h"
#include "scripteddialogs.h"
#include "testmain.h"
#include "trvpdf.h"

#include <QPdfDocument>
#include <QPdfSelection>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

// Headers and footers on printed pages: each page shows the band that
// stands on its number, page fields show the page's number and the page
// count, the band stands at its distance from the paper's edge, and a band
// too tall for the margin pushes the body.
class TestRichPageBands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachPageShowsItsBands_data();
    void eachPageShowsItsBands();
    void bandsStandAtTheirDistanceFromTheEdge_data();
    void bandsStandAtTheirDistanceFromTheEdge();
    void tallHeaderPushesTheBody_data();
    void tallHeaderPushesTheBody();
    void bodyPageFieldsShowTheirPage();
};

namespace {

// 72 points per inch over 25.4 mm per inch; 12.7 mm is 36 points.
constexpr double PointsPerMm = 72 / 25.4;
// The height of an A4 page in points; TextBox measures y from the top.
constexpr double PaperHeightPoints = 842;

QTextCharFormat Body()
{
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("Arial")});
    format.setFontPointSize(12);
    return format;
}

// Text with "{PAGE}" and "{NUMPAGES}" standing for page fields; each
// field's run shows the editor's text "#" until printed.
void InsertWithFields(QTextCursor &cursor, const QString &text)
{
    // "Page {PAGE} of {NUMPAGES}" inserts "Page ", a "#" field for the page number, " of ", a "#"
    // field for the page count, then the empty rest.
    static const QRegularExpression fieldPattern(QStringLiteral(R"(\{(PAGE|NUMPAGES)\})"));
    qsizetype at = 0;
    for (const QRegularExpressionMatch &match : fieldPattern.globalMatch(text)) {
        // The text from the end of the last match up to this one keeps the body format.
        cursor.insertText(text.mid(at, match.capturedStart() - at), Body());
        QTextCharFormat field = Body();
        field.setProperty(RichText::PageField, int(match.captured(1) == QStringLiteral("PAGE")
                                                       ? RichText::TPageField::PageNumber
                                                       : RichText::TPageField::PageCount));
        cursor.insertText(QStringLiteral("#"), field);
        at = match.capturedEnd();
    }
    // The tail after the last field, or the whole text when it has no field.
    cursor.insertText(text.mid(at), Body());
}

// One paragraph per line.
void SetBand(QTextDocument &doc, TPageBandKind kind, TPageBandPages pages, const QStringList &lines)
{
    // The band is built in a document of its own, then handed to SetRichPageBand for the given
    // kind and pages.
    QTextDocument band;
    QTextCursor cursor(&band);
    for (qsizetype index = 0; index < lines.size(); ++index) {
        if (index > 0)
            cursor.insertBlock();
        InsertWithFields(cursor, lines.at(index));
    }
    SetRichPageBand(doc, kind, pages, &band);
}

// One paragraph per text; every text after the first starts a new page.
void FillPages(QTextDocument &doc, const QStringList &texts)
{
    QTextCursor cursor(&doc);
    for (qsizetype index = 0; index < texts.size(); ++index) {
        if (index > 0) {
            QTextBlockFormat block;
            // AlwaysBefore on each block after the first gives one page per text, so three texts
            // give three pages.
            block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.insertBlock(block, Body());
        }
        InsertWithFields(cursor, texts.at(index));
    }
}

void SetDistances(QTextDocument &doc, double headerMm, double footerMm)
{
    // Both distances are stored as properties of the root frame's format, which is read, changed
    // and set back.
    QTextFrameFormat format = doc.rootFrame()->frameFormat();
    format.setProperty(RichText::HeaderDistanceMm, headerMm);
    format.setProperty(RichText::FooterDistanceMm, footerMm);
    doc.rootFrame()->setFrameFormat(format);
}

// Exports the writer's document and answers the file's path.
QString Export(TRichViewPDF &writer, const QTemporaryDir &folder)
{
    // The export is given a .kvd path; the PDF is then looked for as letter.pdf beside it.
    writer.Export(folder.filePath(QStringLiteral("letter.kvd")));
    return folder.filePath(QStringLiteral("letter.pdf"));
}

// The box of the first occurrence of `text` on the page, in points from the
// page's top left corner; empty where the page does not show it.
QRectF TextBox(QPdfDocument &pdf, int page, const QString &text)
{
    // Only the first match counts, so the text should appear only once on the page.
    const qsizetype at = pdf.getAllText(page).text().indexOf(text);
    if (at < 0)
        return {};
    return pdf.getSelectionAtIndex(page, int(at), int(text.size())).boundingRectangle();
}

}

void TestRichPageBands::eachPageShowsItsBands_data()
{
    QTest::addColumn<bool>("titlePage");
    QTest::addColumn<QString>("firstHeader");
    QTest::addColumn<QString>("evenHeader");
    QTest::addColumn<QStringList>("headers");   // the header each page shows, empty for none
    QTest::addColumn<QStringList>("footers");

    // With three pages, the count field reads 3 on every page.
    const QStringList everyFooter{"Page 1 of 3", "Page 2 of 3", "Page 3 of 3"};
    QTest::newRow("the same bands on every page")
        << false << QString() << QString() << QStringList{"Letterhead", "Letterhead", "Letterhead"} << everyFooter;
    // A first-page header without the title page is not used, so every page shows Letterhead.
    QTest::newRow("first-page header kept for a title page that is off")
        << false << QStringLiteral("Cover letter") << QString()
        << QStringList{"Letterhead", "Letterhead", "Letterhead"} << everyFooter;
    QTest::newRow("title page with a header of its own")
        << true << QStringLiteral("Cover letter") << QString()
        << QStringList{"Cover letter", "Letterhead", "Letterhead"} << QStringList{"", "Page 2 of 3", "Page 3 of 3"};
    // A title page with no first-page bands shows neither header nor footer on page 1.
    QTest::newRow("title page without bands")
        << true << QString() << QString() << QStringList{"", "Letterhead", "Letterhead"}
        << QStringList{"", "Page 2 of 3", "Page 3 of 3"};
    QTest::newRow("even pages with a header of their own")
        << false << QString() << QStringLiteral("Even letterhead")
        << QStringList{"Letterhead", "Even letterhead", "Letterhead"} << everyFooter;
}

void TestRichPageBands::eachPageShowsItsBands()
{
    QFETCH(bool, titlePage);
    QFETCH(QString, firstHeader);
    QFETCH(QString, evenHeader);
    QFETCH(QStringList, headers);
    QFETCH(QStringList, footers);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    TScriptedDialogs dialogs;
    TRichViewPDF writer;
    QTextDocument &doc = writer.RichView();
    FillPages(doc, {QStringLiteral("First page"), QStringLiteral("Second page"), QStringLiteral("Third page")});
    // Bands for all pages come first, then the first and even bands the row has; the title page is
    // switched last.
    SetBand(doc, TPageBandKind::Header, TPageBandPages::All, {QStringLiteral("Letterhead")});
    SetBand(doc, TPageBandKind::Footer, TPageBandPages::All, {QStringLiteral("Page {PAGE} of {NUMPAGES}")});
    if (!firstHeader.isEmpty())
        SetBand(doc, TPageBandKind::Header, TPageBandPages::First, {firstHeader});
    if (!evenHeader.isEmpty())
        SetBand(doc, TPageBandKind::Header, TPageBandPages::Even, {evenHeader});
    SetRichTitlePage(doc, titlePage);

    const QStringList texts = PageTexts(Export(writer, folder));
    QCOMPARE(texts.size(), 3);
    const QStringList allHeaders{"Letterhead", "Cover letter", "Even letterhead"};
    for (int page = 0; page < 3; ++page) {
        const QString &text = texts.at(page);
        const QString where = QStringLiteral("page %1: \"%2\"").arg(page + 1).arg(text);
        QVERIFY2(text.contains(QStringList{"First page", "Second page", "Third page"}.at(page)), qPrintable(where));
        for (const QString &header : allHeaders)
            QVERIFY2(text.contains(header) == (header == headers.at(page)), qPrintable(where));
        if (footers.at(page).isEmpty())
            QVERIFY2(!text.contains(QStringLiteral(" of ")) && !text.contains(u'#'), qPrintable(where));
        else
            QVERIFY2(text.contains(footers.at(page)) && !text.contains(u'#'), qPrintable(where));
    }
    QVERIFY(dialogs.Requests.isEmpty());
}

void TestRichPageBands::bandsStandAtTheirDistanceFromTheEdge_data()
{
    QTest::addColumn<double>("headerMm");   // 0: not set, the default
    QTest::addColumn<double>("footerMm");

    QTest::newRow("default half an inch") << 0.0 << 0.0;
    QTest::newRow("set distances") << 8.0 << 15.0;
}

void TestRichPageBands::bandsStandAtTheirDistanceFromTheEdge()
{
    QFETCH(double, headerMm);
    QFETCH(double, footerMm);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    TScriptedDialogs dialogs;
    TRichViewPDF writer;
    QTextDocument &doc = writer.RichView();
    FillPages(doc, {QStringLiteral("Body text")});
    SetBand(doc, TPageBandKind::Header, TPageBandPages::All, {QStringLiteral("Letterhead")});
    SetBand(doc, TPageBandKind::Footer, TPageBandPages::All, {QStringLiteral("Footnote line")});
    // Both distances are set together, since each row sets both or neither.
    if (headerMm > 0)
        SetDistances(doc, headerMm, footerMm);
    // 0 falls back to 12.7 mm, half an inch: the header starts 36 points from the top, and the
    // footer ends at 842 - 36 = 806 points; 8 mm gives about 22.7 points, and 15 mm a footer
    // bottom of about 799.5.
    const double headerTop = (headerMm > 0 ? headerMm : 12.7) * PointsPerMm;
    const double footerBottom = PaperHeightPoints - (footerMm > 0 ? footerMm : 12.7) * PointsPerMm;

    QPdfDocument pdf;
    QCOMPARE(pdf.load(Export(writer, folder)), QPdfDocument::Error::None);
    QCOMPARE(pdf.pageCount(), 1);
    const QRectF header = TextBox(pdf, 0, QStringLiteral("Letterhead"));
    const QRectF body = TextBox(pdf, 0, QStringLiteral("Body text"));
    const QRectF footer = TextBox(pdf, 0, QStringLiteral("Footnote line"));
    const auto describe = [&] {
        return QStringLiteral("header %1-%2, body %3, footer %4-%5 pt")
            .arg(header.top()).arg(header.bottom()).arg(body.top()).arg(footer.top()).arg(footer.bottom());
    };
    // Glyph boxes lie a little inside their lines.
    QVERIFY2(!header.isEmpty() && header.top() >= headerTop - 0.5 && header.top() < headerTop + 4,
             qPrintable(describe()));
    // The footer's glyphs may end up to 6 points above its edge, and at most half a point below
    // it.
    QVERIFY2(!footer.isEmpty() && footer.bottom() <= footerBottom + 0.5 && footer.bottom() > footerBottom - 6,
             qPrintable(describe()));
    // The body keeps its margin: 20 mm.
    QVERIFY2(header.bottom() < body.top() && body.top() >= 20 * PointsPerMm - 0.5 && body.top() < 20 * PointsPerMm + 4,
             qPrintable(describe()));
    QVERIFY(dialogs.Requests.isEmpty());
}

void TestRichPageBands::tallHeaderPushesTheBody_data()
{
    QTest::addColumn<int>("headerLines");
    QTest::addColumn<int>("pages");

    // 45 lines of 12 points fill most of an A4 page inside 20 mm margins.
    QTest::newRow("no header") << 0 << 1;
    QTest::newRow("a header that fits above the margin") << 1 << 1;
    // Fifteen header lines take more than the top margin, pushing the body so that its 45 lines no
    // longer fit on one page.
    QTest::newRow("a header of 15 lines") << 15 << 2;
}

void TestRichPageBands::tallHeaderPushesTheBody()
{
    QFETCH(int, headerLines);
    QFETCH(int, pages);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    TScriptedDialogs dialogs;
    TRichViewPDF writer;
    QTextDocument &doc = writer.RichView();
    QTextCursor cursor(&doc);
    // 45 body lines of 12-point text, with no page breaks.
    for (int line = 1; line <= 45; ++line) {
        if (line > 1)
            cursor.insertBlock();
        cursor.insertText(QStringLiteral("Body line %1").arg(line), Body());
    }
    QStringList header;
    for (int line = 1; line <= headerLines; ++line)
        header << QStringLiteral("Header line %1").arg(line);
    if (!header.isEmpty())
        SetBand(doc, TPageBandKind::Header, TPageBandPages::All, header);
    // TRichPages counts the pages from the document alone, before any PDF is written.
    QCOMPARE(TRichPages(doc, TRichPageSetup::OfDocument(doc)).PageCount(), pages);
    // Without a header there is nothing to place against the body.
    if (headerLines == 0)
        return;

    // The body's first line stands below the header's last.
    QPdfDocument pdf;
    QCOMPARE(pdf.load(Export(writer, folder)), QPdfDocument::Error::None);
    QCOMPARE(pdf.pageCount(), pages);
    const QRectF last = TextBox(pdf, 0, header.last());
    const QRectF body = TextBox(pdf, 0, QStringLiteral("Body line 1"));
    QVERIFY2(!last.isEmpty() && !body.isEmpty() && last.bottom() < body.top(),
             qPrintable(QStringLiteral("header ends at %1, body starts at %2 pt").arg(last.bottom()).arg(body.top())));
    if (pages > 1) {
        // On the second page, "Body line" finds the first body line moved there, which must also
        // stand below the repeated header.
        const QRectF second = TextBox(pdf, 1, header.last());
        QVERIFY2(!second.isEmpty() && second.bottom() < TextBox(pdf, 1, QStringLiteral("Body line")).top(),
                 "the second page shows the header above its body too");
    }
}

void TestRichPageBands::bodyPageFieldsShowTheirPage()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    TScriptedDialogs dialogs;
    TRichViewPDF writer;
    // The fields stand in the body, not in a band, and must still show their own page and the page
    // count.
    FillPages(writer.RichView(), {QStringLiteral("Cover"), QStringLiteral("This is page {PAGE} of {NUMPAGES}"),
                                  QStringLiteral("Last")});
    QCOMPARE(PageTexts(Export(writer, folder)), (QStringList{"Cover", "This is page 2 of 3", "Last"}));
}

KAVRO_TEST_MAIN(TestRichPageBands)
#include "tst_richpagebands.moc"
