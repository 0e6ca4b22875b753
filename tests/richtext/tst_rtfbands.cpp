/*
 * Tests how RTF headers, footers, page fields, sections and notes are read into a QTextDocument
 * and its page bands, written back, and printed. Each case reads RTF through ReadRtf or
 * TRtfReader, either from a fixture file in the bands data folder or from Head, a short body and a
 * closing brace. It then compares Describe's one-line-per-block text of the body, and Band's text
 * of a header or footer obtained from RichPageBand. Page-layout queries such as IsRichTitlePage
 * and the header and footer distances are checked alongside. The last two tests write each fixture
 * with WriteRtf and read it back to the same descriptions, and export a fixture through
 * TRichViewPDF to compare page count and line heights with a reference PDF stored next to it.
 */
#include "richsample.h"
#include "rtfio.h"
#include "testmain.h"
#include "richpagebands.h"
#include "richpages.h"
#include "richtextproperties.h"
#include "rtfreader.h"
#include "rtfwriter.h"
#include "trvpdf.h"

#include <QBuffer>
#include <QFile>
#include <QPdfDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>
#include <memory>

// Headers, footers, page fields, sections and notes as word processors write
// them into RTF, read into the page layout and the text.
class TestRtfBands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fixtureBands_data();
    void fixtureBands();
    void bandsKeepTheirFormatting();
    void bandKeepsItsPicture();
    void fixtureText_data();
    void fixtureText();
    void firstSectionGivesThePage();

    void pageFields_data();
    void pageFields();
    void sectionBreaks_data();
    void sectionBreaks();
    void notes_data();
    void notes();
    void damagedInputKeepsWhatWasRead_data();
    void damagedInputKeepsWhatWasRead();
    void notesAndBandsCountAgainstTheSizeLimit_data();
    void notesAndBandsCountAgainstTheSizeLimit();
    void insertingLeavesThePageLayoutAlone();

    void fixturesReadTheSameAfterWriting_data();
    void fixturesReadTheSameAfterWriting();
    void fixturesPrintWhereLibreOfficePrints_data();
    void fixturesPrintWhereLibreOfficePrints();
};

namespace {

// An RTF prologue without its closing brace: each case appends its body and then "}" to close the
// document group. \deff0 makes font 0 of the table the default.
const QByteArray Head = R"({\rtf1\ansi\deff0{\fonttbl{\f0\froman Times New Roman;}})";

TRtfRead ReadFixture(const QString &name)
{
    // Fixtures live in the source tree; KAVRO_SOURCE_DIR is joined to the folder by string-literal
    // concatenation.
    QFile file(QStringLiteral(KAVRO_SOURCE_DIR "/tests/richtext/data/bands/") + name);
    // A missing fixture stops the whole test run through qFatal, not only the current case.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot open %s", qPrintable(name));
    return ReadRtf(file.readAll());
}

// The document one line a block: "//" where the block starts a page,
// "[note n] " for a note's paragraph, "^n" for a note's mark (followed by
// "!text" where the mark is not a superscript n), "<page:text>" and
// "<pages:text>" for page fields.
QString Describe(const QTextDocument &document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line;
        const QTextBlockFormat format = block.blockFormat();
        // Only a forced break before a block is shown; a break after a block leaves no mark.
        if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            line += QStringLiteral("//");
        // A note is a run of paragraphs carrying FootnoteText with the note's number; a note of
        // two paragraphs shows "[note n]" on each line.
        if (format.hasProperty(RichText::FootnoteText))
            line += QStringLiteral("[note %1] ").arg(format.intProperty(RichText::FootnoteText));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat run = fragment.charFormat();
            // Page fields keep the result text they were read with; a footer whose two field
            // results were 3 reads "Page <page:3> of <pages:3>".
            if (run.hasProperty(RichText::PageField)) {
                const bool count = run.intProperty(RichText::PageField) == int(RichText::TPageField::PageCount);
                line += QStringLiteral("<%1:%2>").arg(count ? "pages" : "page", fragment.text());
            } else if (run.hasProperty(RichText::FootnoteMark)) {
                const int mark = run.intProperty(RichText::FootnoteMark);
                line += QStringLiteral("^%1").arg(mark);
                // A superscript mark whose text is its number reads just "^1". Any other text, or
                // a mark that is not raised, appends "!" and the text: a "*" mark numbered 1 gives
                // "^1!*".
                if (fragment.text() != QString::number(mark)
                    || run.verticalAlignment() != QTextCharFormat::AlignSuperScript)
                    line += u'!' + fragment.text();
            } else {
                line += fragment.text();
            }
        }
        lines << line;
    }
    return lines.join(u'\n');
}

// An absent band, a null pointer from RichPageBand, gives an empty string, so QString() in the
// data rows means the band must not exist.
QString Band(const QTextDocument &document, TPageBandKind kind, TPageBandPages pages)
{
    const std::unique_ptr<QTextDocument> band = RichPageBand(document, kind, pages);
    return band ? Describe(*band) : QString();
}

} // namespace

void TestRtfBands::fixtureBands_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("footer");
    QTest::addColumn<QString>("firstHeader");
    QTest::addColumn<QString>("firstFooter");
    QTest::addColumn<QString>("evenHeader");
    QTest::addColumn<bool>("titlePage");
    // Distances in millimetres, compared within 0.01.
    QTest::addColumn<double>("headerMm");
    QTest::addColumn<double>("footerMm");

    QTest::newRow("LibreOffice letter: letterhead, page X of Y")
        << "letter.rtf" << "Harbour Street Therapy Practice" << "Page <page:3> of <pages:3>" << QString() << QString()
        << QString() << false << 10.0 << 10.0;
    QTest::newRow("LibreOffice sections: the first section's header")
        << "sections.rtf" << "First section header" << QString() << QString() << QString() << QString() << false
        << 20.0 << 12.7;
    // The title page has its own first-page header and footer, and the even-page header serves
    // facing pages. The footer's empty NUMPAGES result shows as 1, as pageFields also checks.
    QTest::newRow("Word title page, facing pages, an empty field result")
        << "word-titlepage.rtf" << "Referral, continued" << "Page <page:2> of <pages:1>"
        << "Harbour Street Therapy Practice\n12 Harbour Street, Seatown" << "Confidential"
        << "Harbour Street Therapy Practice" << true << 15.01 << 10.0;
    // Section two's footer fills the footer slot that section one left empty, while section one's
    // header stays.
    QTest::newRow("a later section fills only what the first left empty")
        << "word-sections.rtf" << "Section one header" << "Section two footer" << QString() << QString() << QString()
        << false << 12.49 << 12.49;
    // The notes fixture has no bands; its distances read 12.7 mm, the same value
    // insertingLeavesThePageLayoutAlone reads when the reader sets none.
    QTest::newRow("notes make no bands")
        << "notes.rtf" << QString() << QString() << QString() << QString() << QString() << false << 12.7 << 12.7;
}

void TestRtfBands::fixtureBands()
{
    QFETCH(QString, file);
    QFETCH(QString, header);
    QFETCH(QString, footer);
    QFETCH(QString, firstHeader);
    QFETCH(QString, firstFooter);
    QFETCH(QString, evenHeader);
    QFETCH(bool, titlePage);
    QFETCH(double, headerMm);
    QFETCH(double, footerMm);

    const TRtfRead read = ReadFixture(file);
    QVERIFY2(read.ok, qPrintable(read.error));
    const QTextDocument &doc = *read.document;
    QCOMPARE(Band(doc, TPageBandKind::Header, TPageBandPages::All), header);
    QCOMPARE(Band(doc, TPageBandKind::Footer, TPageBandPages::All), footer);
    QCOMPARE(Band(doc, TPageBandKind::Header, TPageBandPages::First), firstHeader);
    QCOMPARE(Band(doc, TPageBandKind::Footer, TPageBandPages::First), firstFooter);
    QCOMPARE(Band(doc, TPageBandKind::Header, TPageBandPages::Even), evenHeader);
    // No fixture has an even-page footer, so none may come out.
    QCOMPARE(Band(doc, TPageBandKind::Footer, TPageBandPages::Even), QString());
    QCOMPARE(IsRichTitlePage(doc), titlePage);
    // On failure the message shows the distance actually read.
    QVERIFY2(qAbs(RichHeaderDistanceMm(doc) - headerMm) < 0.01, qPrintable(QString::number(RichHeaderDistanceMm(doc))));
    QVERIFY2(qAbs(RichFooterDistanceMm(doc) - footerMm) < 0.01, qPrintable(QString::number(RichFooterDistanceMm(doc))));
}

void TestRtfBands::bandsKeepTheirFormatting()
{
    // Fonts, colours and alignment come from the document's tables, as in the body.
    const TRtfRead read = ReadFixture(QStringLiteral("word-titlepage.rtf"));
    QVERIFY2(read.ok, qPrintable(read.error));
    const std::unique_ptr<QTextDocument> first = RichPageBand(*read.document, TPageBandKind::Header, TPageBandPages::First);
    QVERIFY(first);
    const QTextBlock title = first->begin();
    // The horizontal mask drops vertical alignment flags before the comparison.
    QCOMPARE(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat format = title.begin().fragment().charFormat();
    QCOMPARE(format.fontWeight(), int(QFont::Bold));
    QCOMPARE(format.fontPointSize(), 14.0);
    // fontFamilies holds a list; its first entry is compared.
    QCOMPARE(format.fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
    QCOMPARE(format.foreground().color(), QColor(31, 73, 125));

    const std::unique_ptr<QTextDocument> even = RichPageBand(*read.document, TPageBandKind::Header, TPageBandPages::Even);
    QVERIFY(even);
    // The even-page header's first fragment keeps its italics.
    QVERIFY(even->begin().begin().fragment().charFormat().fontItalic());

    // The letter's footer stands at the right in 10 pt, its fields too.
    const TRtfRead letter = ReadFixture(QStringLiteral("letter.rtf"));
    const std::unique_ptr<QTextDocument> footer = RichPageBand(*letter.document, TPageBandKind::Footer, TPageBandPages::All);
    QVERIFY(footer);
    QCOMPARE(footer->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // Every fragment of the footer's first block, plain text and fields alike, must be 10 pt.
    for (auto it = footer->begin().begin(); !it.atEnd(); ++it)
        QCOMPARE(it.fragment().charFormat().fontPointSize(), 10.0);
}

void TestRtfBands::bandKeepsItsPicture()
{
    const QByteArray png = RichSample::PngBytes();
    // \picwgoal480 and \pichgoal360 give the goal size in twips, a third by a quarter of an inch,
    // and the PNG follows as hex digits as \pict data. The header's \par closes its paragraph
    // before "Body" starts outside the group.
    const TRtfRead read = ReadRtf(Head + R"({\header Logo {\pict\pngblip\picwgoal480\pichgoal360 )" + png.toHex() + "}\\par}Body}");
    QVERIFY2(read.ok, qPrintable(read.error));
    const std::unique_ptr<QTextDocument> header = RichPageBand(*read.document, TPageBandKind::Header, TPageBandPages::All);
    QVERIFY(header);
    // U+FFFC is the object character standing for the picture in plain text, after "Logo ".
    QCOMPARE(header->toPlainText(), QStringLiteral("Logo \uFFFC"));
    QTextBlock::iterator it = header->begin().begin();
    // The second fragment of the header's first block is the picture.
    ++it;
    const QTextCharFormat picture = it.fragment().charFormat();
    QVERIFY(picture.isImageFormat());
    // The picture keeps the PNG bytes it was read from in PictureBytes.
    QCOMPARE(picture.property(RichText::PictureBytes).toByteArray(), png);
    // The body holds only "Body": nothing of the header reached it.
    QCOMPARE(Describe(*read.document), QStringLiteral("Body"));
}

void TestRtfBands::fixtureText_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pages");

    QTest::newRow("LibreOffice letter")
        << "letter.rtf"
        << "Dear Ms Example,\nThis letter begins on the first page.\n//The second page continues the letter.\n"
           "//The third page closes it. Kind regards."
        << 3;
    QTest::newRow("LibreOffice sections")
        << "sections.rtf"
        << "The first section has one short paragraph.\n//The second section starts on a new page.\n"
           "It has a second paragraph."
        << 2;
    // Four sections make only two pages. The odd-page break is read as a plain page break, and the
    // none and column breaks continue the page, as sectionBreaks also checks.
    QTest::newRow("Word sections of each kind of break")
        << "word-sections.rtf"
        << "Section one.\nStill section one.\n//Section two on an odd page.\nSection three goes on.\n"
           "Section four in the next column."
        << 2;
    QTest::newRow("Word title page")
        << "word-titlepage.rtf"
        << "Dear colleague,\nI refer the client named below.\n//The second page has the history." << 2;
    // Notes follow the body as paragraphs of their own, numbered in text order; note 2 has two
    // paragraphs, and only its first carries the mark.
    QTest::newRow("LibreOffice footnotes and an endnote")
        << "notes.rtf"
        << "The appointment was moved^1 to Tuesday.\nThe fee stays the same^2 and the room^3 too.\n"
           "[note 1] ^1 At the client's request.\n[note 2] ^2 As agreed in May.\n"
           "[note 2] A second paragraph of the note.\n[note 3] ^3 Room 4, ground floor."
        << 1;
    // This fixture puts a non-breaking space after each note's mark and an empty paragraph after
    // its heading.
    QTest::newRow("pandoc footnotes")
        << "pandoc-notes.rtf"
        << "Notes\n\nThe first claim^1 and a second one.^2\nClosing paragraph without notes.\n"
           "[note 1] ^1\u00A0Supported by the first note.\n[note 2] ^2\u00A0A longer note with emphasis.\n"
           "[note 2] It has a second paragraph."
        << 1;
}

void TestRtfBands::fixtureText()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(int, pages);

    const TRtfRead read = ReadFixture(file);
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(Describe(*read.document), text);
    // The page count comes from the document's own page setup, as the file gave it.
    const TRichPages laidOut(*read.document, TRichPageSetup::OfDocument(*read.document));
    QCOMPARE(laidOut.PageCount(), pages);
}

void TestRtfBands::firstSectionGivesThePage()
{
    // The second section is landscape with other margins; the document keeps the first's page.
    const TRtfRead read = ReadFixture(QStringLiteral("word-sections.rtf"));
    QVERIFY2(read.ok, qPrintable(read.error));
    const QTextFrameFormat root = read.document->rootFrame()->frameFormat();
    QVERIFY(qAbs(root.property(RichText::PageWidthMm).toDouble() - 210.0) < 0.01);
    QVERIFY(qAbs(root.property(RichText::PageHeightMm).toDouble() - 297.0) < 0.01);
    QVERIFY(qAbs(root.property(RichText::PageMarginLeftMm).toDouble() - 20.0) < 0.01);
    QVERIFY(!root.property(RichText::PageLandscape).toBool());
    QVERIFY(!IsRichTitlePage(*read.document));
}

void TestRtfBands::pageFields_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");

    // PAGE keeps its result "3" as the number shown.
    QTest::newRow("PAGE with its result") << QByteArray(R"(Page {\field{\*\fldinst PAGE}{\fldrslt 3}} next)")
                                          << "Page <page:3> next" << false;
    // In RTF "\\" is a literal backslash, so the instruction reads NUMPAGES \* MERGEFORMAT. The
    // switches are ignored, and the result's bold carries over to the field.
    QTest::newRow("NUMPAGES with switches, formatted as its result")
        << QByteArray(R"({\field{\*\fldinst { NUMPAGES \\* MERGEFORMAT }}{\fldrslt {\b 12}}})") << "<pages:12>" << true;
    // SECTIONPAGES reads as the document's page count.
    QTest::newRow("SECTIONPAGES counts the document's pages")
        << QByteArray(R"({\field{\*\fldinst SECTIONPAGES}{\fldrslt 4}})") << "<pages:4>" << false;
    QTest::newRow("lower case") << QByteArray(R"({\field{\*\fldinst page}{\fldrslt 2}})") << "<page:2>" << false;
    // An empty result shows 1, and the bold group around the field still applies to it.
    QTest::newRow("an empty result shows 1")
        << QByteArray(R"({\b{\field{\*\fldinst NUMPAGES}{\fldrslt }}})") << "<pages:1>" << true;
    QTest::newRow("no result at all shows 1") << QByteArray(R"({\field{\*\fldinst PAGE}})") << "<page:1>" << false;
    // \chpgn is a page number without a result, so it shows 1; the text around it stays plain.
    QTest::newRow("the page number word") << QByteArray(R"(Page \chpgn  of 2)") << "Page <page:1> of 2" << false;
    // DATE and PAGEREF are not page fields, and their results are kept as plain text.
    QTest::newRow("other fields stay text")
        << QByteArray(R"({\field{\*\fldinst DATE \\@ "d MMMM"}{\fldrslt 1 May}} {\field{\*\fldinst PAGEREF x}{\fldrslt 7}})")
        << "1 May 7" << false;
}

void TestRtfBands::pageFields()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    QFETCH(bool, bold);

    const QByteArray rtf = Head + body + "}";
    const TRtfRead read = ReadRtf(rtf);
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(Describe(*read.document), text);
    for (auto it = read.document->begin().begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        // Bold is checked only on page-field fragments, the ones the body row's formatting
        // concerns.
        if (format.hasProperty(RichText::PageField))
            QCOMPARE(format.fontWeight() == QFont::Bold, bold);
    }

    // The same in a footer.
    const TRtfRead inFooter = ReadRtf(Head + "{\\footer " + body + "\\par}Body}");
    QVERIFY2(inFooter.ok, qPrintable(inFooter.error));
    QCOMPARE(Band(*inFooter.document, TPageBandKind::Footer, TPageBandPages::All), text);
    QCOMPARE(Describe(*inFooter.document), QStringLiteral("Body"));
}

void TestRtfBands::sectionBreaks_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");

    // \sect alone starts a new page.
    QTest::newRow("a new page by default") << QByteArray(R"(One\par\sect Two\par)") << "One\n//Two";
    QTest::newRow("\\sect ends the paragraph") << QByteArray(R"(One\sect Two)") << "One\n//Two";
    QTest::newRow("\\sbkpage") << QByteArray(R"(One\par\sect\sectd\sbkpage Two)") << "One\n//Two";
    QTest::newRow("\\sbkodd") << QByteArray(R"(One\par\sect\sectd\sbkodd Two)") << "One\n//Two";
    QTest::newRow("\\sbkeven") << QByteArray(R"(One\par\sect\sectd\sbkeven Two)") << "One\n//Two";
    QTest::newRow("\\sbknone continues") << QByteArray(R"(One\par\sect\sectd\sbknone Two)") << "One\nTwo";
    QTest::newRow("\\sbkcol continues") << QByteArray(R"(One\par\sect\sectd\sbkcol Two)") << "One\nTwo";
    // \sbknone stays in force through the second \sect. \sectd resets the section's properties to
    // the page-break default, so "Three" starts a page.
    QTest::newRow("a section keeps the last one's break until \\sectd")
        << QByteArray(R"(\sbknone One\sect Two\sect\sectd Three)") << "One\nTwo\n//Three";
    // The forced break lands on "Two" only: "Three" is a later paragraph of the same section.
    QTest::newRow("the break goes on the section's first paragraph only")
        << QByteArray(R"(One\sect\pard Two\par Three\par)") << "One\n//Two\nThree";
    // A trailing \sect with nothing after it adds no empty page.
    QTest::newRow("a \\sect at the end adds no page") << QByteArray("One\\par\\sect\n") << "One";
    QTest::newRow("a \\sect ending the last text adds no page") << QByteArray(R"(One\sect)") << "One";
    // A \sect inside a header group does not split the body.
    QTest::newRow("a \\sect in a header is no section")
        << QByteArray(R"({\header H\sect\par}One\par Two)") << "One\nTwo";
}

void TestRtfBands::sectionBreaks()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, text);

    const TRtfRead read = ReadRtf(Head + body + "}");
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(Describe(*read.document), text);
}

void TestRtfBands::notes_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("header");

    // \chftn is the automatic note number; the mark in the body and the one in the note both read
    // as ^1.
    QTest::newRow("a mark and its note")
        << QByteArray(R"(Text{\super\chftn}{\footnote\pard\plain{\super\chftn} Note.})") << "Text^1\n[note 1] ^1 Note."
        << QString();
    QTest::newRow("Word: the note inside the group of its mark")
        << QByteArray(R"(Text{\cs16\super \chftn {\footnote \pard\plain {\cs16\super \chftn } Word note.}} after)")
        << "Text^1 after\n[note 1] ^1 Word note." << QString();
    // Marks are raised even without \super, since Describe would otherwise add "!". \~ is RTF's
    // non-breaking space.
    QTest::newRow("marks are superscript without \\super")
        << QByteArray(R"(Text\chftn{\footnote\chftn\~Note.})") << "Text^1\n[note 1] ^1\u00A0Note." << QString();
    // A note without its own mark gets ^1 and a space added.
    QTest::newRow("the note's own mark and its space where the file has none")
        << QByteArray(R"(A{\super\chftn}{\footnote Note.})") << "A^1\n[note 1] ^1 Note." << QString();
    QTest::newRow("a space after the note's mark where the file has none")
        << QByteArray(R"(A{\super\chftn}{\footnote{\super\chftn}Note.})") << "A^1\n[note 1] ^1 Note." << QString();
    // A note whose body mark is a literal "*" keeps that text in the body and in the note, yet
    // takes number 1, so the next automatic note is 2.
    QTest::newRow("a mark of the file's own is kept and the note numbered")
        << QByteArray(R"(See*{\footnote\pard * Custom.} and B{\chftn}{\footnote\chftn  Second.})")
        << "See* and B^2\n[note 1] ^1 * Custom.\n[note 2] ^2 Second." << QString();
    // \ftnalt marks an endnote; it is still numbered together with the footnotes in text order.
    QTest::newRow("endnotes and footnotes numbered in the order of the text")
        << QByteArray(R"(A{\chftn}{\footnote\ftnalt\chftn  E.}B{\chftn}{\footnote\chftn  F.})")
        << "A^1B^2\n[note 1] ^1 E.\n[note 2] ^2 F." << QString();
    // The note's \pard and \b stay inside its group, so the body's paragraph continues unchanged
    // after it.
    QTest::newRow("the body's paragraph goes on after the note")
        << QByteArray(R"(A{\chftn}{\footnote\pard\b N.} goes on.\par Next)") << "A^1 goes on.\nNext\n[note 1] ^1 N."
        << QString();
    QTest::newRow("a note of several paragraphs")
        << QByteArray(R"(A{\chftn}{\footnote\pard\chftn  P1.\par\pard P2.\par})")
        << "A^1\n[note 1] ^1 P1.\n[note 1] P2." << QString();
    // An empty note still gets its mark and the space after it.
    QTest::newRow("an empty note keeps its number") << QByteArray(R"(A{\chftn}{\footnote})") << "A^1\n[note 1] ^1 "
                                                     << QString();
    // The inner note is dropped, and the outer note keeps its own text around it.
    QTest::newRow("a note in a note is dropped")
        << QByteArray(R"(A{\chftn}{\footnote\chftn  N{\footnote M.}.})") << "A^1\n[note 1] ^1 N." << QString();
    // A note inside a header is dropped; the header keeps "H".
    QTest::newRow("a note in a header is dropped")
        << QByteArray(R"({\header H{\chftn}{\footnote N.}\par}Body)") << "Body" << "H";
    // The note itself is kept, and the check below makes sure no note paragraph carries the link's
    // anchor format.
    QTest::newRow("a note in a link's text is no link")
        << QByteArray(R"({\field{\*\fldinst HYPERLINK "https://example.org"}{\fldrslt A{\chftn}{\footnote\chftn  N.}}})")
        << "A^1\n[note 1] ^1 N." << QString();
    QTest::newRow("a note in a page field's result is no page field")
        << QByteArray(R"({\field{\*\fldinst PAGE}{\fldrslt 4{\footnote N.}}})") << "<page:4>\n[note 1] ^1 N."
        << QString();
    // Inserting a table leaves an empty block before it, hence the description's leading empty
    // line.
    QTest::newRow("a note in a table cell")
        << QByteArray(R"(\trowd\cellx2000\pard\intbl A{\chftn}{\footnote\pard N.}\cell\row\pard After)")
        << "\nA^1\nAfter\n[note 1] ^1 N." << QString(); // Qt keeps a block before a table
}

void TestRtfBands::notes()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    QFETCH(QString, header);

    const TRtfRead read = ReadRtf(Head + body + "}");
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(Describe(*read.document), text);
    QCOMPARE(Band(*read.document, TPageBandKind::Header, TPageBandPages::All), header);
    // Note paragraphs never carry link formatting, even where their mark sat in a link's text.
    for (QTextBlock block = read.document->begin(); block.isValid(); block = block.next()) {
        if (!block.blockFormat().hasProperty(RichText::FootnoteText))
            continue;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            QVERIFY(!it.fragment().charFormat().isAnchor());
    }
}

void TestRtfBands::damagedInputKeepsWhatWasRead_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("header");

    QTest::newRow("the file ends inside a note")
        << QByteArray(Head + R"(A{\chftn}{\footnote\chftn  N)") << false << "A^1\n[note 1] ^1 N" << QString();
    QTest::newRow("the file ends inside a header")
        << QByteArray(Head + R"(Body\par{\header H)") << false << "Body" << "H";
    // \* before an unknown control word skips that destination to its group's end, so the note
    // stays empty and the body resumes with " B".
    QTest::newRow("an unknown ignorable word ends the note's group")
        << QByteArray(Head + R"(A{\footnote\*\unknown N.} B})") << true << "A B\n[note 1] ^1 " << QString();
    // 300 nested groups exceed the depth limit of 64 set below. The header inside them is lost,
    // while the body is read and ok stays true.
    QTest::newRow("a header nested deeper than the reader keeps")
        << QByteArray(Head + QByteArray(300, '{') + R"({\header H\par})" + QByteArray(300, '}') + "Body}") << true
        << "Body" << QString();
    // The same depth inside a note keeps the note's text "N" and ok true.
    QTest::newRow("a note's groups deeper than the reader keeps")
        << QByteArray(Head + R"(A{\footnote )" + QByteArray(300, '{') + "N" + QByteArray(300, '}') + "} B}") << true
        << "A B\n[note 1] ^1 N" << QString();
    // The file ends in a header's field: the body is empty, but the header keeps the field with
    // its partial result.
    QTest::newRow("the file ends inside a field of a header")
        << QByteArray(Head + R"({\header Page {\field{\*\fldinst PAGE}{\fldrslt 2)") << false << QString()
        << "Page <page:2>";
}

void TestRtfBands::damagedInputKeepsWhatWasRead()
{
    QFETCH(QByteArray, rtf);
    QFETCH(bool, ok);
    QFETCH(QString, text);
    QFETCH(QString, header);

    TRtfReaderLimits limits;
    // A depth limit of 64 lets 300 braces exceed it with small input.
    limits.maxGroupDepth = 64;
    const TRtfRead read = ReadRtf(rtf, limits);
    QCOMPARE(read.ok, ok);
    QCOMPARE(Describe(*read.document), text);
    QCOMPARE(Band(*read.document, TPageBandKind::Header, TPageBandPages::All), header);
}

void TestRtfBands::notesAndBandsCountAgainstTheSizeLimit_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("a note") << QByteArray(R"(A{\chftn}{\footnote\chftn  A long note.})");
    QTest::newRow("a header") << QByteArray(R"({\header A long header\par}A)");
}

void TestRtfBands::notesAndBandsCountAgainstTheSizeLimit()
{
    QFETCH(QByteArray, body);
    TRtfReaderLimits limits;
    // With a limit of 8 characters the body's own "A" fits, so only the note's 12 or the header's
    // 13 characters can exceed it.
    limits.maxCharacters = 8;
    const TRtfRead read = ReadRtf(Head + body + "}", limits);
    QVERIFY(!read.ok);
    QVERIFY(read.error.contains(QStringLiteral("larger than allowed")));
}

void TestRtfBands::insertingLeavesThePageLayoutAlone()
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("Before "));
    QBuffer buffer;
    // \headery1000 is 1000 twips, about 17.6 mm. When reading in at a cursor, neither the header,
    // \titlepg nor the distance reach the document, so the distance stays 12.7 mm.
    buffer.setData(Head + R"({\header H\par}\titlepg\headery1000 X{\chftn}{\footnote\chftn  N.}})");
    buffer.open(QIODevice::ReadOnly);
    TRtfReader reader;
    // Reading into a cursor of an existing document inserts after "Before ", in the same
    // paragraph.
    QVERIFY2(reader.read(&buffer, cursor), qPrintable(reader.errorString()));
    QVERIFY(!HasRichPageBands(doc));
    QVERIFY(!IsRichTitlePage(doc));
    QCOMPARE(RichHeaderDistanceMm(doc), 12.7);
    // The note still follows the text it belongs to.
    QCOMPARE(Describe(doc), QStringLiteral("Before X^1\n[note 1] ^1 N."));
}

// ---------------------------------------------------------------- writing back and printing

namespace {

// Every band of the document with its page layout words, one line each.
QString DescribeBands(const QTextDocument &document)
{
    QStringList lines;
    // Six bands, header and footer for all, first and even pages, each on its own line, empty when
    // absent.
    for (const TPageBandKind kind : {TPageBandKind::Header, TPageBandKind::Footer}) {
        for (const TPageBandPages pages : {TPageBandPages::All, TPageBandPages::First, TPageBandPages::Even})
            lines << Band(document, kind, pages);
    }
    // Distances are shown with one decimal, so the round-trip comparison sees them only to 0.1 mm.
    lines << QStringLiteral("title page %1, header at %2 mm, footer at %3 mm")
                 .arg(IsRichTitlePage(document))
                 .arg(RichHeaderDistanceMm(document), 0, 'f', 1)
                 .arg(RichFooterDistanceMm(document), 0, 'f', 1);
    return lines.join(u'\n');
}

QStringList BandFixtures()
{
    return {QStringLiteral("letter.rtf"), QStringLiteral("sections.rtf"), QStringLiteral("word-titlepage.rtf"),
            QStringLiteral("word-sections.rtf"), QStringLiteral("notes.rtf"), QStringLiteral("pandoc-notes.rtf")};
}

// Where a line of text stands in a PDF: its page (from 0) and the top of its
// box in points.
struct TPlace {
    int page = 0;
    qreal top = 0;
};

QList<TPlace> FindOnPages(QPdfDocument &pdf, const QString &text, int pages)
{
    QList<TPlace> places;
    // Searches only the first pages pages, and finds only the first occurrence on each page; a
    // line shown twice on one page counts once.
    for (int page = 0; page < std::min(pages, pdf.pageCount()); ++page) {
        const qsizetype at = pdf.getAllText(page).text().indexOf(text);
        if (at >= 0)
            places << TPlace{page, pdf.getSelectionAtIndex(page, int(at), int(text.size())).boundingRectangle().top()};
    }
    return places;
}

} // namespace

void TestRtfBands::fixturesReadTheSameAfterWriting_data()
{
    QTest::addColumn<QString>("file");
    for (const QString &file : BandFixtures())
        QTest::newRow(qPrintable(file)) << file;
}

// Other programs' headers, footers, fields, sections and notes survive our
// writer and reader: the bands, the body with its page breaks and the notes.
void TestRtfBands::fixturesReadTheSameAfterWriting()
{
    QFETCH(QString, file);
    const TRtfRead first = ReadFixture(file);
    QVERIFY2(first.ok, qPrintable(first.error));
    // Written from the fixture's reading, then read back; body, notes and bands must describe
    // alike.
    const QByteArray written = WriteRtf(*first.document);
    const TRtfRead second = ReadRtf(written);
    QVERIFY2(second.ok, qPrintable(second.error));
    QCOMPARE(Describe(*second.document), Describe(*first.document));
    QCOMPARE(DescribeBands(*second.document), DescribeBands(*first.document));
    // And once more: what we wrote, we write again unchanged.
    QCOMPARE(WriteRtf(*second.document), written);
}

void TestRtfBands::fixturesPrintWhereLibreOfficePrints_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("lines");   // texts that each page shows where it shows them
    QTest::addColumn<int>("comparedPages");   // the pages compared line by line, from the first

    // Each page's footer shows its own number, so each "Page n of 3" is expected on one page only.
    QTest::newRow("letter with letterhead and page X of Y")
        << "letter.rtf"
        << QStringList{"Harbour Street Therapy Practice", "Dear Ms Example,", "Page 1 of 3", "Page 2 of 3",
                       "Page 3 of 3", "The third page closes it."}
        << 3;
    QTest::newRow("title page with its own header and footer")
        << "word-titlepage.rtf"
        << QStringList{"12 Harbour Street, Seatown", "Confidential", "Dear colleague,",
                       "The second page has the history."}
        << 2;
    // Only the first page is compared beyond the page count: the document
    // keeps the first section's bands and margins for all its pages.
    QTest::newRow("two sections")
        << "sections.rtf" << QStringList{"First section header", "The first section has one short paragraph."} << 1;
}

// Read and printed by us, the fixtures have LibreOffice's page count and put
// headers, footers and text on the pages and heights where LibreOffice's own
// PDF of the same file puts them (made by scripts/make-rtf-fixtures.sh).
void TestRtfBands::fixturesPrintWhereLibreOfficePrints()
{
    QFETCH(QString, file);
    QFETCH(QStringList, lines);
    QFETCH(int, comparedPages);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // TRichViewPDF holds its own document, reached through RichView(), and the reader fills it
    // directly.
    TRichViewPDF writer;
    QFile rtf(QStringLiteral(KAVRO_SOURCE_DIR "/tests/richtext/data/bands/") + file);
    QVERIFY(rtf.open(QIODevice::ReadOnly));
    TRtfReader reader;
    QVERIFY2(reader.read(&rtf, &writer.RichView()), qPrintable(reader.errorString()));
    const TRichPageSetup page = TRichPageSetup::OfDocument(writer.RichView());
    // The paper is rounded to whole points and the margins to whole millimetres, so a 12.7 mm
    // margin becomes 13.
    writer.PageWidth = qRound(page.PaperPoints().width());
    writer.PageHeight = qRound(page.PaperPoints().height());
    writer.LeftMargin = qRound(page.MarginsMm.left());
    writer.TopMargin = qRound(page.MarginsMm.top());
    writer.RightMargin = qRound(page.MarginsMm.right());
    writer.BottomMargin = qRound(page.MarginsMm.bottom());
    const QString ours = folder.filePath(QStringLiteral("ours.pdf"));
    writer.Export(ours);

    QPdfDocument mine;
    QPdfDocument theirs;
    QCOMPARE(mine.load(ours), QPdfDocument::Error::None);
    QString name = file;
    // The reference PDF sits next to the fixture under the same base name.
    name.replace(QStringLiteral(".rtf"), QStringLiteral(".pdf"));
    QCOMPARE(theirs.load(QStringLiteral(KAVRO_SOURCE_DIR "/tests/richtext/data/bands/") + name),
             QPdfDocument::Error::None);
    // Page counts must match in full, even when fewer pages are compared line by line.
    QCOMPARE(mine.pageCount(), theirs.pageCount());
    for (const QString &line : lines) {
        // A line must appear on the same pages in both PDFs, the same number of times, each within
        // 6 pt of the reference height.
        const QList<TPlace> expected = FindOnPages(theirs, line, comparedPages);
        const QList<TPlace> found = FindOnPages(mine, line, comparedPages);
        // A line absent from the reference would find nothing on either side, so its presence is
        // checked first.
        QVERIFY2(!expected.isEmpty(), qPrintable(line + QStringLiteral(" is not in LibreOffice's PDF")));
        QCOMPARE(found.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(found.at(i).page, expected.at(i).page);
            QVERIFY2(qAbs(found.at(i).top - expected.at(i).top) < 6,
                     qPrintable(QStringLiteral("%1 on page %2: ours at %3 pt, LibreOffice's at %4 pt")
                                    .arg(line).arg(found.at(i).page + 1).arg(found.at(i).top)
                                    .arg(expected.at(i).top)));
        }
    }
}

KAVRO_TEST_MAIN(TestRtfBands)
#include "tst_rtfbands.moc"
