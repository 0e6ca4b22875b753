/*
 * Tests that the RTF writer puts page headers, footers, page-number fields and footnotes where RTF
 * readers look for them. Helpers build A4 documents of page-broken paragraphs, attach bands
 * through SetRichPageBand and append note paragraphs and marks. Each test writes the document with
 * WriteRtf and checks the output in two ways: it looks at raw RTF groups with Group, and it reads
 * the file back through TRtfReader. The last test converts the RTF to PDF with LibreOffice and
 * checks the text on each page, and it skips when soffice is not on the path.
 */
#include "errors.h"
#include "libreofficeconversion.h"
#include "richpagebands.h"
#include "richsample.h"
#include "rtfio.h"
#include "richtextproperties.h"
#include "rtfreader.h"
#include "rtfwriter.h"
#include "testmain.h"

#include <QBuffer>
#include <QFile>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <cctype>
#include <chrono>

// The RTF writer's headers, footers, page fields and notes: the groups word
// processors expect, in the place they expect them, the notes' paragraphs
// moved from the end of the body into their notes without losing any text,
// and where LibreOffice is installed, pages that show them as we do.
class TestRtfBandsWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs each slot whose name ends in _data first, then runs its partner once for each
    // row that slot added.
    void bandGroups_data();
    void bandGroups();
    void bandsShareTheDocumentsTables();
    void bandTablesSpanTheDocumentsPage();
    void pageFields_data();
    void pageFields();
    void notesMoveIntoTheirGroups();
    void noteMarkedInATableCell();
    void textTypedOntoAMarkStays_data();
    void textTypedOntoAMarkStays();
    void notesWithoutTheirOtherHalfStayText_data();
    void notesWithoutTheirOtherHalfStayText();
    void libreOfficeShowsBandsAndNotes_data();
    void libreOfficeShowsBandsAndNotes();
};

namespace {

using RichText::TPageField;

// Reads rtf back with TRtfReader into a scratch document and returns the document's plain text;
// error is set only when the read fails, so a caller's empty string stays empty on success.
QString ReadText(const QByteArray &rtf, QString *error)
{
    QTextDocument doc;
    // QBuffer needs a non-const array, so the const input is copied first.
    QByteArray copy = rtf;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    TRtfReader reader;
    if (!reader.read(&buffer, &doc))
        *error = reader.errorString();
    return doc.toPlainText();
}

QTextCharFormat Body()
{
    // Every run in these tests uses this format, which the expected RTF shows as
    // "\\plain\\f0\\fs24" (12 pt is 24 half-points).
    return RichSample::Font(QStringLiteral("Arial"), 12);
}

QTextCharFormat Field(TPageField field)
{
    QTextCharFormat format = Body();
    // The PageField property marks the run as a page field; the run's own text is only what the
    // editor shows in its place.
    format.setProperty(RichText::PageField, int(field));
    return format;
}

QTextCharFormat Mark(int number)
{
    QTextCharFormat format = Body();
    // A mark is the note's number as superscript text, tagged with FootnoteMark so the writer can
    // pair it with the note paragraphs that carry the same number.
    format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    format.setProperty(RichText::FootnoteMark, number);
    return format;
}

// A band of one paragraph: the text, and where asked " Page n of m" with
// page fields (shown as "1" and "#" in the editor).
std::unique_ptr<QTextDocument> Band(const QString &text, bool numbers = false)
{
    auto band = std::make_unique<QTextDocument>();
    QTextCursor cursor(band.get());
    // Setting the block's char format as well keeps the paragraph mark in the same font as its
    // runs.
    cursor.setBlockCharFormat(Body());
    cursor.insertText(text, Body());
    if (numbers) {
        cursor.insertText(QStringLiteral(" Page "), Body());
        // The shown "1" and "#" are placeholders; the LibreOffice test expects the real page
        // number and page count on each printed page.
        cursor.insertText(QStringLiteral("1"), Field(TPageField::PageNumber));
        cursor.insertText(QStringLiteral(" of "), Body());
        cursor.insertText(QStringLiteral("#"), Field(TPageField::PageCount));
    }
    return band;
}

// A4 with 20 mm margins, one paragraph per text, each after the first on a page of its own.
std::unique_ptr<QTextDocument> Pages(const QStringList &texts)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(QFont(QStringLiteral("Arial"), 12));
    // Page size and margins are root-frame properties in millimetres, which the writer turns into
    // page control words such as "\\paperw".
    QTextFrameFormat root = doc->rootFrame()->frameFormat();
    root.setProperty(RichText::PageWidthMm, 210.0);
    root.setProperty(RichText::PageHeightMm, 297.0);
    for (int property : {RichText::PageMarginLeftMm, RichText::PageMarginTopMm, RichText::PageMarginRightMm,
                         RichText::PageMarginBottomMm})
        root.setProperty(property, 20.0);
    doc->rootFrame()->setFrameFormat(root);
    QTextCursor cursor(doc.get());
    // The first text goes into the document's existing empty block, and each later text opens a
    // new block that breaks the page before it, so n texts give n pages.
    for (qsizetype index = 0; index < texts.size(); ++index) {
        QTextBlockFormat paragraph;
        if (index > 0) {
            paragraph.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.insertBlock(paragraph, Body());
        } else {
            cursor.setBlockFormat(paragraph);
            cursor.setBlockCharFormat(Body());
        }
        cursor.insertText(texts.at(index), Body());
    }
    return doc;
}

// A note's paragraph at the end of the document; the first of a note starts with its own mark.
void AddNoteParagraph(QTextDocument &doc, int number, const QString &text, bool first)
{
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::End);
    QTextBlockFormat paragraph;
    // FootnoteText holds the note's number; every paragraph with the same number belongs to one
    // note, in document order.
    paragraph.setProperty(RichText::FootnoteText, number);
    cursor.insertBlock(paragraph, Body());
    if (first)
        cursor.insertText(QString::number(number), Mark(number));
    // The first paragraph's text gets a leading space after the number, which is why the expected
    // RTF shows two spaces after "\\fs24".
    cursor.insertText(first ? u' ' + text : text, Body());
}

// Puts a note's mark at the end of the paragraph that holds `after`.
void AddMark(QTextDocument &doc, const QString &after, int number)
{
    // find returns a null cursor when the text is absent, which the check below reports.
    QTextCursor cursor = doc.find(after);
    QVERIFY(!cursor.isNull());
    // The mark goes at the end of the block, not right after the found text.
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(QString::number(number), Mark(number));
}

// The group that starts with the control word (e.g. "\\headerl"), braces
// included, or empty.
QByteArray Group(const QByteArray &rtf, const QByteArray &word)
{
    qsizetype start = -1;
    // Only a match whose next character is not a letter counts, so searching for "\\header" skips
    // "{\\headerf" and "{\\headery".
    for (qsizetype at = rtf.indexOf("{" + word); at >= 0; at = rtf.indexOf("{" + word, at + 1)) {
        // At the end of the data a blank stands in for the next character, so a word at the very
        // end still counts as whole.
        const char next = at + 1 + word.size() < rtf.size() ? rtf.at(at + 1 + word.size()) : ' ';
        if (!std::isalpha(static_cast<unsigned char>(next))) {
            start = at;
            break;
        }
    }
    if (start < 0)
        return {};
    int depth = 0;
    // Walks from the opening brace and counts depth until it returns to zero; an unbalanced group
    // yields an empty result.
    for (qsizetype at = start; at < rtf.size(); ++at) {
        const char c = rtf.at(at);
        // A backslash and the character after it never change the depth, so escaped braces such as
        // "\\{" are not counted.
        if (c == '\\') {
            ++at;
            continue;
        }
        depth += c == '{' ? 1 : c == '}' ? -1 : 0;
        if (depth == 0)
            return rtf.mid(start, at - start + 1);
    }
    return {};
}

// Bit flags, combined with | in the data rows; WithBands tests each bit on its own.
enum TBands {
    NoBands = 0,
    HeaderAll = 1,
    HeaderFirst = 2,
    HeaderEven = 4,
    FooterAll = 8,
    TitlePage = 16,
    Distances = 32,
};

// Builds a one-page "Body text." document with the bands and page options the flags ask for.
std::unique_ptr<QTextDocument> WithBands(int bands)
{
    auto doc = Pages({QStringLiteral("Body text.")});
    if (bands & HeaderAll)
        SetRichPageBand(*doc, TPageBandKind::Header, TPageBandPages::All, Band(QStringLiteral("Every head")).get());
    if (bands & HeaderFirst)
        SetRichPageBand(*doc, TPageBandKind::Header, TPageBandPages::First, Band(QStringLiteral("First head")).get());
    if (bands & HeaderEven)
        SetRichPageBand(*doc, TPageBandKind::Header, TPageBandPages::Even, Band(QStringLiteral("Even head")).get());
    if (bands & FooterAll)
        SetRichPageBand(*doc, TPageBandKind::Footer, TPageBandPages::All, Band(QStringLiteral("Every foot")).get());
    // Called for every flag set, so the title-page setting is written as false when TitlePage is
    // absent.
    SetRichTitlePage(*doc, bands & TitlePage);
    // 10 mm and 15 mm come out as 567 and 850 twips (10 × 1440 / 25.4 ≈ 566.9, and 15 × 1440 /
    // 25.4 ≈ 850.4).
    if (bands & Distances) {
        QTextFrameFormat root = doc->rootFrame()->frameFormat();
        root.setProperty(RichText::HeaderDistanceMm, 10.0);
        root.setProperty(RichText::FooterDistanceMm, 15.0);
        doc->rootFrame()->setFrameFormat(root);
    }
    return doc;
}

}

void TestRtfBandsWriter::bandGroups_data()
{
    QTest::addColumn<int>("bands");
    // "{\\word=text": the group holds the text; anything else stands in the file.
    QTest::addColumn<QStringList>("present");
    // "{\\word": no such group; anything else is nowhere in the file.
    QTest::addColumn<QStringList>("absent");

    // Every word a band or band option could add; a document without bands must contain none of
    // them.
    const QStringList anyBand = {"{\\header", "{\\footer", "\\headery", "\\footery", "\\titlepg", "\\facingp"};
    QTest::newRow("none") << int(NoBands) << QStringList() << anyBand;
    QTest::newRow("distances alone") << int(Distances) << QStringList{"\\headery567", "\\footery850"}
                                     << QStringList{"{\\header", "{\\footer", "\\titlepg", "\\facingp"};
    // Without Distances the data rows expect 720 twips for both distances.
    QTest::newRow("header on every page")
        << int(HeaderAll) << QStringList{"{\\header=Every head", "\\headery720", "\\footery720"}
        << QStringList{"{\\footer", "{\\headerf", "\\titlepg", "\\facingp", "{\\headerl"};
    // There is no first-page footer band, so an empty "{\\footerf\\pard\\par}" is expected for the
    // title page, while the first-page header keeps its text.
    QTest::newRow("title page with a band of its own")
        << int(HeaderAll | HeaderFirst | FooterAll | TitlePage)
        << QStringList{"\\titlepg", "{\\header=Every head", "{\\headerf=First head", "{\\footer=Every foot",
                       "{\\footerf\\pard\\par}"}
        << QStringList{"\\facingp", "{\\headerf\\pard\\par}"};
    // With a title page but no first-page bands, both first-page groups are expected to be written
    // empty.
    QTest::newRow("title page without a band")
        << int(HeaderAll | TitlePage) << QStringList{"\\titlepg", "{\\headerf\\pard\\par}", "{\\footerf\\pard\\par}"}
        << QStringList{"\\facingp"};
    QTest::newRow("first-page band kept without a title page")
        << int(HeaderAll | HeaderFirst) << QStringList{"{\\headerf=First head", "{\\header=Every head"}
        << QStringList{"\\titlepg"};
    // With an even-page band, the plain groups give way to left (even) and right (odd) groups, and
    // a band that has no even version of its own is written to both.
    QTest::newRow("even pages")
        << int(HeaderAll | HeaderEven | FooterAll | Distances)
        << QStringList{"\\facingp", "{\\headerl=Even head", "{\\headerr=Every head", "{\\footerl=Every foot",
                       "{\\footerr=Every foot", "\\headery567", "\\footery850"}
        << QStringList{"{\\header", "{\\footer", "\\titlepg"};
}

// Each band is a group of its own after the page words and before the body,
// in a file that stays well formed.
void TestRtfBandsWriter::bandGroups()
{
    QFETCH(int, bands);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);

    const QByteArray rtf = WriteRtf(*WithBands(bands));
    // The offsets of the body text and of the page-size word; every band group must lie between
    // them.
    const qsizetype body = rtf.indexOf("Body text.");
    const qsizetype page = rtf.indexOf("\\paperw");
    QVERIFY(body > 0 && page > 0);
    for (const QString &expected : present) {
        // "{\\word=text" splits into the group to find and the text it must hold; an entry without
        // "=" is a plain substring check.
        const QStringList parts = expected.split(u'=');
        if (parts.size() == 1) {
            QVERIFY2(rtf.contains(expected.toLatin1()), qPrintable(expected + QStringLiteral(" is missing")));
            continue;
        }
        // mid(1) drops the leading brace, because Group adds the brace itself.
        const QByteArray group = Group(rtf, parts.first().mid(1).toLatin1());
        QVERIFY2(group.contains(parts.last().toLatin1()), qPrintable(expected + QStringLiteral(": ") + group));
        const qsizetype at = rtf.indexOf(group);
        QVERIFY2(at > page && at < body, qPrintable(parts.first() + QStringLiteral(" is not between the page and the body")));
    }
    // Entries shaped like "{\\word" are checked with Group, which tells "{\\header" apart from
    // "{\\headerl"; the others, such as "\\titlepg", are checked as substrings.
    static const QRegularExpression groupWord(QStringLiteral("^\\{\\\\[a-z]+$"));
    for (const QString &unexpected : absent) {
        const bool written = groupWord.match(unexpected).hasMatch()
            ? !Group(rtf, unexpected.mid(1).toLatin1()).isEmpty() : rtf.contains(unexpected.toLatin1());
        QVERIFY2(!written, qPrintable(unexpected + QStringLiteral(" is written")));
    }

    QString error;
    // Reading the file back must succeed and give only the body text, so the band groups neither
    // break the file nor leak into the body.
    const QString text = ReadText(rtf, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(text, QStringLiteral("Body text."));
}

// A band's fonts and colours are in the document's tables, which the band's
// runs refer to.
void TestRtfBandsWriter::bandsShareTheDocumentsTables()
{
    auto doc = Pages({QStringLiteral("Body text.")});
    QTextDocument band;
    // A font and colour that only the band uses, so they can reach the tables only through the
    // band.
    QTextCharFormat own = RichSample::Font(QStringLiteral("Band Serif"), 9);
    own.setForeground(QColor(200, 10, 30));
    QTextCursor(&band).insertText(QStringLiteral("Coloured band"), own);
    SetRichPageBand(*doc, TPageBandKind::Footer, TPageBandPages::All, &band);

    const QByteArray rtf = WriteRtf(*doc);
    // The colour table starts with an empty automatic entry, so the band's red is entry 1, which
    // "\\cf1" below refers to.
    QVERIFY(rtf.contains("{\\colortbl;\\red200\\green10\\blue30;}"));
    const QByteArray fonts = Group(rtf, "\\fonttbl");
    const qsizetype family = fonts.indexOf(" Band Serif;}");
    QVERIFY2(family > 0, fonts.constData());
    // Takes the font's control word from its table entry: for an entry starting "{\\f1", splitting
    // the text after the brace on backslashes gives "f1" as the second part.
    const QByteArray fontWord = fonts.mid(fonts.lastIndexOf("{\\f", family) + 1).split('\\').at(1);
    const QByteArray footer = Group(rtf, "\\footer");
    // 9 pt is written as "\\fs18" in half-points.
    QVERIFY2(footer.contains('\\' + fontWord + "\\fs18") && footer.contains("\\cf1"), footer.constData());
}

// A table across a band is as wide as the document's text, not as a page
// the band does not know.
void TestRtfBandsWriter::bandTablesSpanTheDocumentsPage()
{
    auto doc = Pages({QStringLiteral("Body text.")});
    QTextFrameFormat root = doc->rootFrame()->frameFormat();
    // Text width is 100 mm − 10 mm − 10 mm = 80 mm.
    root.setProperty(RichText::PageWidthMm, 100.0);
    root.setProperty(RichText::PageMarginLeftMm, 10.0);
    root.setProperty(RichText::PageMarginRightMm, 10.0);
    doc->rootFrame()->setFrameFormat(root);
    QTextDocument band;
    QTextTableFormat wide;
    wide.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    wide.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 50),
                                    QTextLength(QTextLength::PercentageLength, 50)});
    QTextTable *table = QTextCursor(&band).insertTable(1, 2, wide);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("Left"));
    table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("Right"));
    SetRichPageBand(*doc, TPageBandKind::Header, TPageBandPages::All, &band);

    // The header holds the only table, so the largest "\\cellx" is the table's right edge in
    // twips.
    const QByteArray header = Group(WriteRtf(*doc), "\\header");
    static const QRegularExpression edge(QStringLiteral("\\\\cellx(\\d+)"));
    int right = 0;
    // Keeps the largest "\\cellx" value seen.
    for (const QRegularExpressionMatch &match : edge.globalMatch(QString::fromLatin1(header)))
        right = std::max(right, match.captured(1).toInt());
    // 80 mm between the margins.
    QVERIFY2(qAbs(right - 4535) <= 2, header.constData());
}

void TestRtfBandsWriter::pageFields_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<bool>("inBand");
    QTest::addColumn<QByteArray>("instruction");

    // Each field is tried in the body and in a header, and its instruction word is PAGE or
    // NUMPAGES.
    QTest::newRow("page number in the body") << int(TPageField::PageNumber) << false << QByteArray("PAGE");
    QTest::newRow("page count in the body") << int(TPageField::PageCount) << false << QByteArray("NUMPAGES");
    QTest::newRow("page number in a header") << int(TPageField::PageNumber) << true << QByteArray("PAGE");
    QTest::newRow("page count in a header") << int(TPageField::PageCount) << true << QByteArray("NUMPAGES");
}

// A page field is an RTF field whose result is the run's text in the run's
// format; the text around it stays as it was.
void TestRtfBandsWriter::pageFields()
{
    QFETCH(int, field);
    QFETCH(bool, inBand);
    QFETCH(QByteArray, instruction);

    auto doc = Pages({QStringLiteral("Body text.")});
    QTextDocument fielded;
    QTextCursor cursor(&fielded);
    cursor.insertText(QStringLiteral("Before "), Body());
    // The field run is bold, to show that the field result keeps the run's own format.
    QTextCharFormat bold = Field(TPageField(field));
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("7"), bold);
    cursor.insertText(QStringLiteral(" after"), Body());
    if (inBand)
        SetRichPageBand(*doc, TPageBandKind::Header, TPageBandPages::All, &fielded);
    else
        QTextCursor(doc->lastBlock()).insertFragment(QTextDocumentFragment(&fielded));

    const QByteArray rtf = WriteRtf(*doc);
    // For the body case the search starts at "\\viewkind1" in the RTF.
    const QByteArray where = inBand ? Group(rtf, "\\header") : rtf.mid(rtf.indexOf("\\viewkind1"));
    // The field sits in a run group, with the instruction in "\\*\\fldinst" and the shown text "7"
    // in "\\fldrslt" in the same plain, 12 pt and bold format.
    const QByteArray expected = "{\\plain\\f0\\fs24\\b{\\field{\\*\\fldinst " + instruction
                                + " }{\\fldrslt\\plain\\f0\\fs24\\b 7}}}";
    QVERIFY2(where.contains(expected), where.constData());
    QVERIFY2(where.contains("{\\plain\\f0\\fs24 Before }{") && where.contains("}{\\plain\\f0\\fs24  after"),
             where.constData());
    // Only the field is a field.
    QCOMPARE(rtf.count("\\fldinst"), 1);

    QString error;
    const QString text = ReadText(rtf, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // In the header case the read-back text is only the body, so the header's text is not part of
    // what ReadText returns.
    QCOMPARE(text, inBand ? QStringLiteral("Body text.") : QStringLiteral("Before 7 afterBody text."));
}

// Each note's paragraphs leave the end of the body for a note group at its
// mark; the note's own mark becomes the automatic number, and its last
// paragraph ends with the group.
void TestRtfBandsWriter::notesMoveIntoTheirGroups()
{
    // Two pages, each with its own mark; note 1 has two paragraphs and note 2 has one.
    auto doc = Pages({QStringLiteral("First page."), QStringLiteral("Second page.")});
    AddMark(*doc, QStringLiteral("First page."), 1);
    AddMark(*doc, QStringLiteral("Second page."), 2);
    AddNoteParagraph(*doc, 1, QStringLiteral("Note one begins."), true);
    AddNoteParagraph(*doc, 1, QStringLiteral("Note one ends."), false);
    AddNoteParagraph(*doc, 2, QStringLiteral("Note two."), true);

    const QByteArray rtf = WriteRtf(*doc);
    // The writer swaps each mark's number for "\\chftn", the automatic note number, in
    // superscript.
    const QByteArray mark = "\\super\\chftn}";
    const QByteArray first = Group(rtf, "\\footnote");
    // The note group opens with a paragraph of its own.
    QVERIFY2(first.startsWith("{\\footnote\\pard\\plain"), first.constData());
    QVERIFY2(first.contains(mark + "{\\plain\\f0\\fs24  Note one begins.}\\par"), first.constData());
    // The note's last paragraph closes with the group and no "\\par", while earlier paragraphs end
    // with "\\par".
    QVERIFY2(first.contains("Note one ends.}\n}") && !first.contains("Note one ends.}\\par"), first.constData());
    QVERIFY(!first.contains("Note two."));
    // The second note is searched for only after the end of the first.
    const QByteArray second = Group(rtf.mid(rtf.indexOf(first) + first.size()), "\\footnote");
    QVERIFY2(second.contains(mark + "{\\plain\\f0\\fs24  Note two.}\n}"), second.constData());
    // Marks in the text: the number written by the reader, the note right after.
    QVERIFY(rtf.contains("First page.}{\\plain\\f0\\fs24\\super\\chftn}{\\footnote"));
    QVERIFY(rtf.contains("Second page.}{\\plain\\f0\\fs24\\super\\chftn}{\\footnote"));
    // No text twice, no number written as text, nothing after the body's last paragraph.
    for (const char *text : {"Note one begins.", "Note one ends.", "Note two."})
        QCOMPARE(rtf.count(text), 1);
    // " 1}" or " 2}" would mean a number had been written as literal text.
    QVERIFY(!rtf.contains(" 1}") && !rtf.contains(" 2}"));
    // After the last note only the body's final "\\par" and the closing brace remain, so no note
    // paragraph is left at the end of the body.
    QCOMPARE(rtf.mid(rtf.indexOf(second) + second.size()), QByteArray("\\par\n}\n"));

    QString error;
    const QString text = ReadText(rtf, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(text.startsWith(QStringLiteral("First page.")) && text.contains(QStringLiteral("Second page.")),
             qPrintable(text));
    // The check is only that no note text appears twice in the read-back text.
    for (const QString &note : {QStringLiteral("Note one begins."), QStringLiteral("Note two.")})
        QVERIFY2(text.count(note) <= 1, qPrintable(text));
}

// A note marked in a cell stands outside the table: its paragraphs are not
// the cell's, and the table goes on after it.
void TestRtfBandsWriter::noteMarkedInATableCell()
{
    auto doc = Pages({QStringLiteral("Before the table.")});
    QTextCursor cursor(doc.get());
    cursor.movePosition(QTextCursor::End);
    QTextTable *table = cursor.insertTable(1, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("Marked cell"), Body());
    table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("Next cell"), Body());
    AddMark(*doc, QStringLiteral("Marked cell"), 1);
    // The note paragraph is added at the document's end, after the table, and its mark is inside
    // the first cell.
    AddNoteParagraph(*doc, 1, QStringLiteral("Cell note."), true);

    const QByteArray rtf = WriteRtf(*doc);
    const QByteArray note = Group(rtf, "\\footnote");
    QVERIFY2(note.contains("Cell note.") && !note.contains("\\intbl") && !note.contains("\\cell"),
             note.constData());
    // The note group comes right before "\\cell", so it is written inside the marked cell before
    // the cell ends.
    QVERIFY2(rtf.contains(note + "\\cell"), rtf.constData());
    QCOMPARE(rtf.count("Cell note."), 1);

    QTextDocument read;
    QBuffer buffer;
    buffer.setData(rtf);
    buffer.open(QIODevice::ReadOnly);
    TRtfReader reader;
    QVERIFY2(reader.read(&buffer, &read), qPrintable(reader.errorString()));
    // Read back, the only child frame is the table, which shows the note did not split the table
    // or add a frame.
    const QList<QTextFrame *> frames = read.rootFrame()->childFrames();
    QCOMPARE(frames.size(), 1);
    const auto *readTable = qobject_cast<QTextTable *>(frames.first());
    QVERIFY(readTable);
    QCOMPARE(readTable->columns(), 2);
    const auto cellText = [readTable](int column) {
        return readTable->cellAt(0, column).firstCursorPosition().block().text();
    };
    // startsWith allows for the mark that follows the cell text.
    QVERIFY2(cellText(0).startsWith(QStringLiteral("Marked cell")), qPrintable(cellText(0)));
    QCOMPARE(cellText(1), QStringLiteral("Next cell"));
}

void TestRtfBandsWriter::textTypedOntoAMarkStays_data()
{
    QTest::addColumn<QString>("markText");   // the text of the mark in the body
    QTest::addColumn<QString>("kept");       // what of it stays text after the note

    // Each row gives the text typed in the mark's format; only the leading "1" is the number, and
    // any other characters must survive.
    QTest::newRow("after the number") << QStringLiteral("1 typed on") << QStringLiteral(" typed on");
    QTest::newRow("in place of the number") << QStringLiteral("typed over") << QStringLiteral("typed over");
    QTest::newRow("the number alone") << QStringLiteral("1") << QString();
}

// The editor carries a mark's format on to what is typed right after it:
// that text is written after the note, never dropped with the number.
void TestRtfBandsWriter::textTypedOntoAMarkStays()
{
    QFETCH(QString, markText);
    QFETCH(QString, kept);

    auto doc = Pages({QStringLiteral("Body text.")});
    QTextCursor cursor = doc->find(QStringLiteral("Body text."));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(markText, Mark(1));
    AddNoteParagraph(*doc, 1, QStringLiteral("The note."), true);

    const QByteArray rtf = WriteRtf(*doc);
    const QByteArray note = Group(rtf, "\\footnote");
    QVERIFY(!note.isEmpty());
    const QByteArray after = rtf.mid(rtf.indexOf(note) + note.size());
    // Text kept from the mark is written after the note group as a superscript run; with nothing
    // kept, only the body's end follows.
    const QByteArray expected = kept.isEmpty() ? QByteArray("\\par\n}\n")
                                               : "{\\plain\\f0\\fs24\\super " + kept.toLatin1() + "}\\par\n}\n";
    QCOMPARE(after, expected);

    QString error;
    const QString text = ReadText(rtf, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(text.startsWith(QStringLiteral("Body text.")), qPrintable(text));
    if (!kept.isEmpty())
        QVERIFY2(text.count(kept) == 1, qPrintable(text));
}

void TestRtfBandsWriter::notesWithoutTheirOtherHalfStayText_data()
{
    QTest::addColumn<bool>("withMark");
    QTest::addColumn<bool>("withText");
    QTest::addColumn<QString>("expected");

    // A note paragraph without a mark is written as an ordinary paragraph that keeps its number,
    // and a mark without a note stays the digit "3".
    QTest::newRow("text without a mark") << false << true << QStringLiteral("Body text.\n3 Lost note.");
    QTest::newRow("mark without a text") << true << false << QStringLiteral("Body text.3");
}

// Never lose text: a note paragraph whose mark is gone stays a paragraph, a
// mark without a note stays its number.
void TestRtfBandsWriter::notesWithoutTheirOtherHalfStayText()
{
    QFETCH(bool, withMark);
    QFETCH(bool, withText);
    QFETCH(QString, expected);

    auto doc = Pages({QStringLiteral("Body text.")});
    if (withMark)
        AddMark(*doc, QStringLiteral("Body text."), 3);
    if (withText)
        AddNoteParagraph(*doc, 3, QStringLiteral("Lost note."), true);

    const QByteArray rtf = WriteRtf(*doc);
    // Neither case may produce a note group or an automatic number.
    QVERIFY(!rtf.contains("\\footnote"));
    QVERIFY(!rtf.contains("\\chftn"));
    QString error;
    const QString text = ReadText(rtf, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(text, expected);
}

void TestRtfBandsWriter::libreOfficeShowsBandsAndNotes_data()
{
    QTest::addColumn<int>("bands");
    // The header's and the footer's text on pages 1, 2 and 3.
    QTest::addColumn<QStringList>("heads");
    QTest::addColumn<QStringList>("feet");

    // Each row gives the expected header and footer text for pages 1 to 3.
    QTest::newRow("title page") << int(HeaderAll | HeaderFirst | TitlePage)
                                << QStringList{"First head", "Every head", "Every head"}
                                << QStringList{"First foot", "Every foot", "Every foot"};
    // A footer without an even band of its own is on the even pages too.
    QTest::newRow("even pages") << int(HeaderAll | HeaderEven)
                                << QStringList{"Every head", "Even head", "Every head"}
                                << QStringList{"Every foot", "Every foot", "Every foot"};
}

// LibreOffice prints each page with its own header, the footer's "Page n of
// 3" from the page fields, and the note at the foot of the page of its mark.
void TestRtfBandsWriter::libreOfficeShowsBandsAndNotes()
{
    QFETCH(int, bands);
    QFETCH(QStringList, heads);
    QFETCH(QStringList, feet);

    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QSKIP("LibreOffice is not installed");

    // Three pages, so the page-count field must show 3.
    auto doc = Pages({QStringLiteral("Page one body."), QStringLiteral("Page two body."),
                      QStringLiteral("Page three body.")});
    const auto withBands = WithBands(bands);
    // Copies the header of each page kind from a WithBands document, so the row's flags choose the
    // headers.
    for (TPageBandPages pages : {TPageBandPages::All, TPageBandPages::First, TPageBandPages::Even}) {
        const auto header = RichPageBand(*withBands, TPageBandKind::Header, pages);
        SetRichPageBand(*doc, TPageBandKind::Header, pages, header.get());
    }
    SetRichTitlePage(*doc, IsRichTitlePage(*withBands));
    // Footers carry "Page n of m" fields; a first-page footer is added only when there is a title
    // page, which gives the title-page row its "First foot".
    SetRichPageBand(*doc, TPageBandKind::Footer, TPageBandPages::All, Band(QStringLiteral("Every foot"), true).get());
    if (IsRichTitlePage(*doc)) {
        SetRichPageBand(*doc, TPageBandKind::Footer, TPageBandPages::First,
                        Band(QStringLiteral("First foot"), true).get());
    }
    // The mark is on page two, so the note must print at the foot of page two only.
    AddMark(*doc, QStringLiteral("Page two body."), 1);
    AddNoteParagraph(*doc, 1, QStringLiteral("The note's text."), true);

    QByteArray pdfBytes;
    try {
        // The conversion is given a two-minute limit; an EFileError from it fails the test with
        // its message.
        const TLibreOfficeConversion conversion(soffice, std::chrono::minutes(2));
        pdfBytes = conversion.Convert(WriteRtf(*doc), QStringLiteral("rtf"), QStringLiteral("pdf"),
                                      QStringLiteral("bands.rtf"));
    } catch (const EFileError &error) {
        QFAIL(qPrintable(error.text()));
    }
    // QPdfDocument loads the PDF from a file, so the bytes are first written to a temporary
    // folder.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile file(folder.filePath(QStringLiteral("bands.pdf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(pdfBytes);
    file.close();
    QPdfDocument pdf;
    QCOMPARE(pdf.load(file.fileName()), QPdfDocument::Error::None);
    QCOMPARE(pdf.pageCount(), 3);
    const QStringList allHeads = {"First head", "Every head", "Even head"};
    for (int page = 0; page < 3; ++page) {
        const QString text = pdf.getAllText(page).text().simplified();
        for (const QString &head : allHeads) {
            // Each known head must appear exactly on the pages the row names, and nowhere else.
            QVERIFY2(text.contains(head) == (head == heads.at(page)),
                     qPrintable(QStringLiteral("page %1: %2").arg(page + 1).arg(text)));
        }
        // The fields must print the real numbers; for example, page 2 of the even-pages row must
        // read "Every foot Page 2 of 3".
        QVERIFY2(text.contains(QStringLiteral("%1 Page %2 of 3").arg(feet.at(page)).arg(page + 1)),
                 qPrintable(QStringLiteral("page %1: %2").arg(page + 1).arg(text)));
        // The note's number once at the mark and once before the note's text.
        QVERIFY2(text.contains(QStringLiteral("The note's text.")) == (page == 1),
                 qPrintable(QStringLiteral("page %1: %2").arg(page + 1).arg(text)));
        if (page == 1) {
            // On page two the simplified text runs from the body and its mark "1" to the note's
            // own number "1" and its text.
            QVERIFY2(text.contains(QStringLiteral("Page two body.1 1 The note's text.")),
                     qPrintable(QStringLiteral("page 2: %1").arg(text)));
        }
    }
}

KAVRO_TEST_MAIN(TestRtfBandsWriter)
#include "tst_rtfbandswriter.moc"
