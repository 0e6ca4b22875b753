/*
 * Exercises the RTF reader by feeding it short RTF snippets, fixture files and its own writer's
 * output, then checking the text, character, block, list, table, picture, link and page properties
 * of the QTextDocument it builds. Most snippets go through Wrap, which places them inside a shared
 * header of two fonts, a colour table and a stylesheet. ReadRtf then returns a TRtfRead whose ok,
 * error and document the slots inspect. The anonymous helpers turn a document into comparable
 * values: Text flattens its blocks, FormatOf and BlockOf locate a word, Property reduces brushes
 * to colours, and Tables and CellText walk tables. Other slots read into an existing cursor, apply
 * tight TRtfReaderLimits to broken input, compare a printed PDF with a reference PDF, and
 * round-trip documents through WriteRtf and ReadRtf.
 */
#include "richsample.h"
#include "rtfio.h"
#include "testmain.h"
#include "richtextproperties.h"
#include "rtfreader.h"
#include "rtfwriter.h"
#include "trvpdf.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPdfDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <memory>

namespace {

// The header the snippets of the tables are read with: two fonts (the second
// Cyrillic) and three colours after "automatic".
const QByteArray Header = R"({\rtf1\ansi\deff0{\fonttbl{\f0\froman Times New Roman;}{\f1\fswiss\fcharset204 Arial;}})"
                          R"({\colortbl;\red255\green0\blue0;\red0\green0\blue255;\red0\green128\blue0;})"
                          R"({\stylesheet{\s0 Normal;}{\s1\qc\sb240\i Heading;}{\*\cs10\b Strong;}})";

// A width in points as Qt lays it out, at 96 units to the inch.
double QtUnits(double points)
{
    // Multiplies by 96 / 72, so a border of 1.5 points becomes 2.0 Qt units and 0.75 point becomes
    // 1.0; the cell border checks compare what Qt draws through this.
    return points * 96 / 72;
}

// Completes a snippet into a whole RTF file. Input that already contains an {\rtf group is
// returned as it stands. Anything else is put after Header, whose outer group is still open at its
// end, and the closing brace is added, so Wrap("X") yields Header + "X}".
QByteArray Wrap(const QByteArray &body)
{
    return body.contains("{\\rtf") ? body : Header + body + "}";
}

// Every block's text, table cells included, one line each.
QString Text(const QTextDocument &document)
{
    QStringList lines;
    // QTextDocument::begin walks every block in document order, the paragraphs of table cells
    // included, so a table of two cells adds two lines between the paragraphs around it.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines << block.text();
    // The lines are joined with a newline and get no trailing one; a document holding only its
    // empty first block gives an empty string.
    return lines.join(u'\n');
}

// The format of the first character of the first occurrence of a text.
QTextCharFormat FormatOf(const QTextDocument &document, const QString &text)
{
    // Whole words only, so X does not match inside another word; the search is case-sensitive and
    // starts at the beginning of the document.
    QTextCursor found = document.find(text, 0, QTextDocument::FindWholeWords | QTextDocument::FindCaseSensitively);
    // An absent text yields a default char format with no properties, so Property then returns an
    // invalid QVariant for every id and a row expecting a value fails.
    if (found.isNull())
        return {};
    // A cursor's charFormat is that of the character before its position, so the position is moved
    // one past the start of the match to read the first matched character rather than the one
    // before it.
    found.setPosition(found.selectionStart() + 1);
    return found.charFormat();
}

QTextBlock BlockOf(const QTextDocument &document, const QString &text)
{
    // Unlike FormatOf this also matches inside words; the block of the first match is returned,
    // which for text in a table cell is that cell's paragraph.
    return document.find(text, 0, QTextDocument::FindCaseSensitively).block();
}

// A property as a comparable value: brushes as their colour, absent as invalid.
QVariant Property(const QTextFormat &format, int id)
{
    // An absent property becomes an invalid QVariant, equal to the rows' none value, so a row can
    // require that the reader set nothing at all.
    if (!format.hasProperty(id))
        return {};
    const QVariant value = format.property(id);
    // Foreground and background brushes are compared by their colour, so rows can give a plain
    // QColor such as QColor(255, 0, 0) for \cf1.
    if (value.metaType().id() == QMetaType::QBrush)
        return value.value<QBrush>().color();
    return value;
}

QList<QTextTable *> Tables(const QTextDocument &document)
{
    QList<QTextTable *> tables;
    // Only direct children of the root frame are looked at, so a table inside another frame or
    // cell is not counted.
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame))
            tables << table;
    }
    return tables;
}

QString CellText(QTextTable *table, int row, int column)
{
    // cellAt on a position covered by a span returns the spanning cell, so the text of a merged
    // cell is found from any of its positions.
    const QTextTableCell cell = table->cellAt(row, column);
    QTextCursor cursor = cell.firstCursorPosition();
    // Selects from the first to the last cursor position of the cell; the fragment's plain text
    // joins its paragraphs with newlines, so a cell ending in an empty paragraph gives a trailing
    // newline, as in "4 weeks\n".
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selection().toPlainText();
}

using RichSample::Pictures;

// Encodes a solid-coloured image of width by height pixels in the named format (PNG, JPEG, BMP)
// into bytes, so tests can embed real picture data and compare what the reader stores with it.
QByteArray ImageBytes(const char *kind, int width = 8, int height = 6)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, kind);
    return bytes;
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    // A fixture that cannot be opened stops the whole run through qFatal instead of failing a
    // single test.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot open %s", qPrintable(path));
    return file.readAll();
}

QString DataPath(const QString &name)
{
    // The path is joined at compile time from the string literal KAVRO_SOURCE_DIR and the data
    // folder, so that macro must expand to a string literal.
    return QStringLiteral(KAVRO_SOURCE_DIR "/tests/richtext/data/") + name;
}

} // namespace

// QTest runs every private slot as a test; a slot ending in _data fills the rows that its namesake
// reads through QFETCH, and the namesake runs once per row.
class TestRtfReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void text_data();
    void text();
    void characterFormat_data();
    void characterFormat();
    void paragraphFormat_data();
    void paragraphFormat();
    void pageBreaks();
    void lists();
    void bulletCharacters_data();
    void bulletCharacters();
    void oldNumbering();
    void listNumberAsTextWithoutList();
    void simpleTable();
    void mergedCells_data();
    void mergedCells();
    void cellFormats();
    void rowBordersForCellsWithoutOwn();
    void nestedTableReadFlat();
    void tableNameAndTag();
    void pictures();
    void pictureKindsWithoutBlip();
    void picturePrivateGroups();
    void floatingShapePicture();
    void hyperlinks_data();
    void hyperlinks();
    void pageLayoutAndBackground();
    void backgroundPosition_data();
    void backgroundPosition();
    void horizontalLine();
    void insertAtCursor();
    void hostileInput_data();
    void hostileInput();
    void hugeNumbersAreClamped();
    void errorKeepsDocumentUsable();
    // The fixture slots read their files through DataPath and ReadFile, so a missing file stops
    // the run.
    void libreOfficeFixture();
    void libreOfficeFixtureLaysOutAsLibreOffice_data();
    void libreOfficeFixtureLaysOutAsLibreOffice();
    void pandocFixture();
    void roundTripOfSample();
    void roundTripOfFixtures_data();
    void roundTripOfFixtures();
};

// ---------------------------------------------------------------- text

void TestRtfReader::text_data()
{
    // Each row is an RTF snippet, completed by Wrap unless it holds its own {\rtf group, and the
    // text Text must give after reading it.
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << QByteArray("Hello world\\par") << QStringLiteral("Hello world");
    QTest::newRow("paragraphs") << QByteArray("one\\par two\\par") << QStringLiteral("one\ntwo");
    QTest::newRow("last paragraph without par") << QByteArray("one\\par two") << QStringLiteral("one\ntwo");
    // A backslash followed by a line feed is read as a paragraph mark, so this row gives two
    // lines, just as \par does.
    QTest::newRow("escaped line break ends a paragraph") << QByteArray("one\\\ntwo") << QStringLiteral("one\ntwo");
    QTest::newRow("escapes") << QByteArray(R"(\{braces\} and \\)") << QStringLiteral("{braces} and \\");
    // Without \ansicpg the bytes of \' escapes are decoded as Windows-1252, where \'80 maps to the
    // euro sign.
    QTest::newRow("Windows-1252 by default") << QByteArray(R"(caf\'e9 \'80)") << QStringLiteral("café €");
    // The snippet contains {\rtf, so Wrap passes it unchanged and neither the header's fonts nor
    // its code page apply.
    QTest::newRow("document code page")
        << QByteArray(R"({\rtf1\ansi\ansicpg1251 \'c0\'c1})") << QStringLiteral("АБ");
    // The header's \f1 carries \fcharset204, so its \'c0 is decoded in that font's character set;
    // once the group ends, the same byte is decoded with the default code page again.
    QTest::newRow("font character set") << QByteArray(R"(a{\f1 \'c0}\'c0)") << QStringLiteral("aАÀ");
    QTest::newRow("unicode with fallback") << QByteArray(R"(\u8364?x)") << QStringLiteral("€x");
    QTest::newRow("no fallback") << QByteArray(R"(\uc0\u8364 x)") << QStringLiteral("€x");
    QTest::newRow("two fallback characters") << QByteArray(R"(\uc2\u8364??x)") << QStringLiteral("€x");
    // A \' escape counts as one fallback character, so \'80 is skipped whole rather than read as a
    // second euro.
    QTest::newRow("hex fallback") << QByteArray(R"(\u8364\'80x)") << QStringLiteral("€x");
    QTest::newRow("fallback ends at the group") << QByteArray(R"({\uc3\u8364}ab)") << QStringLiteral("€ab");
    QTest::newRow("uc is kept per group")
        << QByteArray(R"({\uc2\u8364??}\u8364?x)") << QStringLiteral("€€x");
    QTest::newRow("negative unicode") << QByteArray(R"(\u-4064?)") << QString(QChar(0xF020));
    // -10179 and -8704 become 0xD83D and 0xDE00, a high and a low surrogate, which are joined into
    // one character beyond the Basic Multilingual Plane.
    QTest::newRow("surrogate pair") << QByteArray(R"(\u-10179?\u-8704?)") << QStringLiteral("\U0001F600");
    // A high surrogate not followed by a low one becomes U+FFFD instead of a broken UTF-16 unit.
    QTest::newRow("lone surrogate") << QByteArray(R"(\u-10179?x)") << QStringLiteral("\uFFFDx");
    // Code points that the document cannot hold as they are do not reach it raw; the only
    // character left between a and b is a line separator.
    QTest::newRow("characters that would break the document")
        << QByteArray(R"(a\u64976?\u65532?\u0?\u13?b)") << QStringLiteral("a\u2028b");
    // Each control word maps to one character; \~, \_ and \- give the non-breaking space, the
    // non-breaking hyphen and the soft hyphen.
    QTest::newRow("special characters")
        << QByteArray(R"(\tab\emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote\~\_\-)")
        << QStringLiteral("\t\u2014\u2013\u2022\u2018\u2019\u201C\u201D\u00A0\u2011\u00AD");
    QTest::newRow("line break") << QByteArray(R"(a\line b)") << QStringLiteral("a\u2028b");
    // A group starting with \* whose destination is not known is skipped together with its nested
    // groups, so the \par inside them adds no paragraph.
    QTest::newRow("unknown ignorable group")
        << QByteArray(R"(a{\*\unknown secret {nested \par}}b)") << QStringLiteral("ab");
    // An unknown control word is dropped with its numeric parameter; the space after it is its
    // delimiter, not text.
    QTest::newRow("unknown word is ignored") << QByteArray(R"(a\foo42 b)") << QStringLiteral("ab");
    // Document information, headers and footers are destinations whose text does not go into the
    // body.
    QTest::newRow("information, headers, footers")
        << QByteArray(R"({\info{\title T}{\author A}}{\header H\par}a{\footer G}b)")
        << QStringLiteral("ab");
    // The footnote's text leaves the body and is appended as a last paragraph, its number 1 and a
    // space before the text.
    QTest::newRow("a footnote's text goes after the body")
        << QByteArray(R"({\info{\title T}{\author A}}{\header H\par}a{\footnote F}{\footer G}b)")
        << QStringLiteral("ab\n1 F");
    // \v marks hidden text, which is left out.
    QTest::newRow("hidden text") << QByteArray(R"(a{\v hidden}b)") << QStringLiteral("ab");
    QTest::newRow("upr takes the unicode part")
        << QByteArray(R"({\upr{ansi}{\*\ud{uni}}})") << QStringLiteral("uni");
    // The object's embedded data is skipped and its \result group is read as ordinary text.
    QTest::newRow("object keeps its result")
        << QByteArray(R"({\object\objemb{\*\objdata 0102}{\result shown}})") << QStringLiteral("shown");
    // The field instruction is not text; only what \fldrslt holds is kept.
    QTest::newRow("field result") << QByteArray(R"({\field{\*\fldinst PAGE}{\fldrslt 3}})") << QStringLiteral("3");
    // This row contains {\rtf and is not wrapped; the byte order mark and the white space before
    // the first brace are skipped.
    QTest::newRow("byte order mark and white space before")
        << QByteArray("\xEF\xBB\xBF \r\n{\\rtf1 x}") << QStringLiteral("x");
    // Reading stops when the outer group closes, so nothing after its brace is added.
    QTest::newRow("text after the outer group is ignored")
        << QByteArray(R"({\rtf1 in}out)") << QStringLiteral("in");
}

void TestRtfReader::text()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    // ReadRtf returns ok, an error message and the document; QVERIFY2 prints the message when a
    // row fails to read.
    const TRtfRead read = ReadRtf(Wrap(rtf));
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(Text(*read.document), expected);
}

// ---------------------------------------------------------------- formats

void TestRtfReader::characterFormat_data()
{
    // Rows give a snippet, the id of a property on the first character of the word X, and the
    // value expected there, with none meaning the reader must not set the property.
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("property");
    QTest::addColumn<QVariant>("expected");

    const QVariant none;
    QTest::newRow("bold") << QByteArray(R"({\b X})") << int(QTextFormat::FontWeight) << QVariant(int(QFont::Bold));
    // \b0 turns bold off again, which is stored as an explicit normal weight rather than leaving
    // the property absent.
    QTest::newRow("bold off") << QByteArray(R"({\b\b0 X})") << int(QTextFormat::FontWeight)
                              << QVariant(int(QFont::Normal));
    QTest::newRow("italic") << QByteArray(R"({\i X})") << int(QTextFormat::FontItalic) << QVariant(true);
    QTest::newRow("underline") << QByteArray(R"({\ul X})") << int(QTextFormat::TextUnderlineStyle)
                               << QVariant(int(QTextCharFormat::SingleUnderline));
    QTest::newRow("dotted underline") << QByteArray(R"({\uld X})") << int(QTextFormat::TextUnderlineStyle)
                                      << QVariant(int(QTextCharFormat::DotLine));
    QTest::newRow("underline off") << QByteArray(R"({\ul\ulnone X})") << int(QTextFormat::TextUnderlineStyle)
                                   << QVariant(int(QTextCharFormat::NoUnderline));
    QTest::newRow("strike-out") << QByteArray(R"({\strike X})") << int(QTextFormat::FontStrikeOut) << QVariant(true);
    QTest::newRow("all capitals") << QByteArray(R"({\caps X})") << int(QTextFormat::FontCapitalization)
                                  << QVariant(int(QFont::AllUppercase));
    QTest::newRow("small capitals") << QByteArray(R"({\scaps X})") << int(QTextFormat::FontCapitalization)
                                    << QVariant(int(QFont::SmallCaps));
    QTest::newRow("superscript") << QByteArray(R"({\super X})") << int(QTextFormat::TextVerticalAlignment)
                                 << QVariant(int(QTextCharFormat::AlignSuperScript));
    // \nosupersub ends both superscript and subscript, leaving no vertical alignment property at
    // all.
    QTest::newRow("subscript ended") << QByteArray(R"({\sub\nosupersub X})")
                                     << int(QTextFormat::TextVerticalAlignment) << none;
    // \cf indexes the colour table, where entry 0 is automatic and entry 1 is the header's red.
    QTest::newRow("colour") << QByteArray(R"({\cf1 X})") << int(QTextFormat::ForegroundBrush)
                            << QVariant(QColor(255, 0, 0));
    // Switching back to \cf0 removes the foreground brush, so the default text colour applies.
    QTest::newRow("automatic colour") << QByteArray(R"({\cf1\cf0 X})") << int(QTextFormat::ForegroundBrush) << none;
    // \highlight2 is the header's blue and \chcbpat3 its green; both become the character
    // background.
    QTest::newRow("highlight") << QByteArray(R"({\highlight2 X})") << int(QTextFormat::BackgroundBrush)
                               << QVariant(QColor(0, 0, 255));
    QTest::newRow("character shading") << QByteArray(R"({\chcbpat3 X})") << int(QTextFormat::BackgroundBrush)
                                       << QVariant(QColor(0, 128, 0));
    // A bare X gets the header's \deff0 font and 12 points, so the reader writes these defaults
    // into the format instead of leaving them to Qt.
    QTest::newRow("default font") << QByteArray("X") << int(QTextFormat::FontFamilies)
                                  << QVariant(QStringList{"Times New Roman"});
    QTest::newRow("default size") << QByteArray("X") << int(QTextFormat::FontPointSize) << QVariant(12.0);
    QTest::newRow("font") << QByteArray(R"({\f1 X})") << int(QTextFormat::FontFamilies)
                          << QVariant(QStringList{"Arial"});
    // \fs counts half points: 21 / 2 = 10.5.
    QTest::newRow("half-point size") << QByteArray(R"({\fs21 X})") << int(QTextFormat::FontPointSize)
                                     << QVariant(10.5);
    // \plain resets to the default font of \deff0, undoing the \f1 set just before it.
    QTest::newRow("plain resets") << QByteArray(R"({\b\i\f1\plain X})") << int(QTextFormat::FontFamilies)
                                  << QVariant(QStringList{"Times New Roman"});
    // The inner group's \b0 covers only y; at its closing brace bold comes back for X.
    QTest::newRow("group end restores") << QByteArray(R"({\b {\b0 y} X})") << int(QTextFormat::FontWeight)
                                        << QVariant(int(QFont::Bold));
    // \cs10 applies the header stylesheet's character style, which holds \b.
    QTest::newRow("character style") << QByteArray(R"({\cs10 X})") << int(QTextFormat::FontWeight)
                                     << QVariant(int(QFont::Bold));
    // The paragraph style \s1 holds \i, which reaches the characters of its paragraph too.
    QTest::newRow("paragraph style") << QByteArray(R"(\s1 X\par)") << int(QTextFormat::FontItalic)
                                     << QVariant(true);
    // Although written as its own {\*...} group, the private overline word sets overline for the
    // group around it, so X after that group is overlined.
    QTest::newRow("overline") << QByteArray(R"({{\*\kavrooverline}X})") << int(QTextFormat::FontOverline)
                              << QVariant(true);
    // A parameter of 0 turns overline off again, giving an explicit false rather than an absent
    // property.
    QTest::newRow("overline off") << QByteArray(R"({{\*\kavrooverline}{\*\kavrooverline0}X})")
                                  << int(QTextFormat::FontOverline) << QVariant(false);
    // The escaped braces in the name are unescaped, giving Intro {1}.
    QTest::newRow("name") << QByteArray(R"({{\*\kavroname Intro \{1\}}{\*\kavrotag 7}X} Y)")
                          << int(RichText::ItemName) << QVariant(QStringLiteral("Intro {1}"));
    // The tag's \'e9 is decoded with the document code page, giving café.
    QTest::newRow("tag") << QByteArray(R"({{\*\kavroname Intro}{\*\kavrotag caf\'e9}X} Y)")
                         << int(RichText::ItemTag) << QVariant(QStringLiteral("café"));
    // The name applies only inside the group where it was set; X comes after that group and has
    // none.
    QTest::newRow("name ends with its group") << QByteArray(R"({{\*\kavroname Intro}y} X)")
                                              << int(RichText::ItemName) << none;
}

void TestRtfReader::characterFormat()
{
    QFETCH(QByteArray, rtf);
    QFETCH(int, property);
    QFETCH(QVariant, expected);
    const TRtfRead read = ReadRtf(Wrap(rtf));
    QVERIFY2(read.ok, qPrintable(read.error));
    // The property is read from the first character of the whole word X.
    QCOMPARE(Property(FormatOf(*read.document, QStringLiteral("X")), property), expected);
}

// Qt lays lengths out at 96 to the inch: 15 twips each. Our own border
// widths and padding are in points, 20 twips.
void TestRtfReader::paragraphFormat_data()
{
    // Same row shape as characterFormat_data, but the property is read from the block format of
    // the paragraph holding X.
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("property");
    QTest::addColumn<QVariant>("expected");

    const QVariant none;
    QTest::newRow("centred") << QByteArray(R"(\qc X\par)") << int(QTextFormat::BlockAlignment)
                             << QVariant(int(Qt::AlignHCenter));
    QTest::newRow("right") << QByteArray(R"(\qr X\par)") << int(QTextFormat::BlockAlignment)
                           << QVariant(int(Qt::AlignRight));
    QTest::newRow("justified") << QByteArray(R"(\qj X\par)") << int(QTextFormat::BlockAlignment)
                               << QVariant(int(Qt::AlignJustify));
    // \pard resets paragraph properties, so X's paragraph has no alignment after the centred
    // paragraph before it.
    QTest::newRow("pard resets") << QByteArray(R"(\qc a\par\pard X\par)") << int(QTextFormat::BlockAlignment)
                                 << none;
    // 720 twips / 15 = 48 Qt units; \ri360 gives 24 and \fi-180 gives -12.
    QTest::newRow("left indent") << QByteArray(R"(\li720\ri360\fi-180 X\par)")
                                 << int(QTextFormat::BlockLeftMargin) << QVariant(48.0);
    QTest::newRow("right indent") << QByteArray(R"(\li720\ri360\fi-180 X\par)")
                                  << int(QTextFormat::BlockRightMargin) << QVariant(24.0);
    QTest::newRow("first-line indent") << QByteArray(R"(\li720\ri360\fi-180 X\par)")
                                       << int(QTextFormat::TextIndent) << QVariant(-12.0);
    // \sb120 / 15 = 8 and \sa240 / 15 = 16.
    QTest::newRow("space before") << QByteArray(R"(\sb120\sa240 X\par)") << int(QTextFormat::BlockTopMargin)
                                  << QVariant(8.0);
    QTest::newRow("space after") << QByteArray(R"(\sb120\sa240 X\par)") << int(QTextFormat::BlockBottomMargin)
                                 << QVariant(16.0);
    // With \slmult1 the value is a multiple of 240 twips: 240 gives 1.0, 360 gives 1.5 and 480
    // gives 2.
    QTest::newRow("single spacing") << QByteArray(R"(\sl240\slmult1 X\par)") << int(RichText::LineSpacingFactor)
                                    << QVariant(1.0);
    QTest::newRow("1.5 lines") << QByteArray(R"(\sl360\slmult1 X\par)") << int(RichText::LineSpacingFactor)
                               << QVariant(1.5);
    // The same factor reaches Qt as a proportional line height in percent, 1.5 becoming 150.
    QTest::newRow("1.5 lines for Qt") << QByteArray(R"(\sl360\slmult1 X\par)") << int(QTextFormat::LineHeight)
                                      << QVariant(150.0);
    QTest::newRow("double") << QByteArray(R"(\sl480\slmult1 X\par)") << int(QTextFormat::LineHeightType)
                            << QVariant(int(QTextBlockFormat::ProportionalHeight));
    // A negative \sl with \slmult0 means exactly that height, so Qt's fixed height type is used.
    QTest::newRow("exactly") << QByteArray(R"(\sl-280\slmult0 X\par)") << int(QTextFormat::LineHeightType)
                             << QVariant(int(QTextBlockFormat::FixedHeight));
    // A positive \sl without \slmult is a least height, given to Qt in its units, 280 / 15 ≈
    // 18.67, and stored without a factor.
    QTest::newRow("at least") << QByteArray(R"(\sl280 X\par)") << int(QTextFormat::LineHeight) << QVariant(280 / 15.0);
    QTest::newRow("no factor for at least") << QByteArray(R"(\sl280 X\par)") << int(RichText::LineSpacingFactor)
                                            << none;
    QTest::newRow("page break before") << QByteArray(R"(\pagebb X\par)") << int(QTextFormat::PageBreakPolicy)
                                       << QVariant(int(QTextFormat::PageBreak_AlwaysBefore));
    // \box puts the border on every side; \brdrw20 is 20 twips, 1 point, and \brsp40 gives 2
    // points of padding, since these properties are kept in points.
    QTest::newRow("box width") << QByteArray(R"(\box\brdrs\brdrw20\brdrcf2\brsp40 X\par)")
                               << int(RichText::BorderRightWidth) << QVariant(1.0);
    QTest::newRow("box colour") << QByteArray(R"(\box\brdrs\brdrw20\brdrcf2\brsp40 X\par)")
                                << int(RichText::BorderColor) << QVariant(QColor(0, 0, 255));
    QTest::newRow("box padding") << QByteArray(R"(\box\brdrs\brdrw20\brdrcf2\brsp40 X\par)")
                                 << int(RichText::BorderPadding) << QVariant(2.0);
    // \brdrw15 is 0.75 point, set only on the bottom side named by \brdrb.
    QTest::newRow("bottom border") << QByteArray(R"(\brdrb\brdrs\brdrw15 X\par)")
                                   << int(RichText::BorderBottomWidth) << QVariant(0.75);
    QTest::newRow("no top border") << QByteArray(R"(\brdrb\brdrs\brdrw15 X\par)")
                                   << int(RichText::BorderTopWidth) << none;
    // Each side word starts a new side, so the left gets 30 twips, 1.5 points, and the top gets
    // its own 15.
    QTest::newRow("sides differ") << QByteArray(R"(\brdrl\brdrs\brdrw30\brdrt\brdrs\brdrw15 X\par)")
                                  << int(RichText::BorderLeftWidth) << QVariant(1.5);
    // \brdrbtw, a border between paragraphs, must not overwrite the bottom width set before it.
    QTest::newRow("border between paragraphs is not the bottom one")
        << QByteArray(R"(\brdrb\brdrs\brdrw15\brdrbtw\brdrs\brdrw60 X\par)")
        << int(RichText::BorderBottomWidth) << QVariant(0.75);
    // A second \brdrt followed by \brdrnone clears the top border set earlier.
    QTest::newRow("border removed") << QByteArray(R"(\brdrt\brdrs\brdrw15\brdrt\brdrnone X\par)")
                                    << int(RichText::BorderTopWidth) << none;
    QTest::newRow("shading colour") << QByteArray(R"(\cbpat1 X\par)") << int(QTextFormat::BackgroundBrush)
                                    << QVariant(QColor(255, 0, 0));
    // \shading5000 is 50 % of the pattern colour \cfpat2, blue, mixed over white: 255 × 0.5 rounds
    // to 128 for red and green.
    QTest::newRow("shading percentage") << QByteArray(R"(\shading5000\cfpat2 X\par)")
                                        << int(QTextFormat::BackgroundBrush) << QVariant(QColor(128, 128, 255));
    // \tx360 is a left stop at 24 units; \tqr applies only to the next stop, making 4000 twips a
    // right stop at about 266.67.
    QTest::newRow("tab stops") << QByteArray(R"(\tx360\tqr\tx4000 X\par)") << int(QTextFormat::TabPositions)
                               << QVariant(QVariantList{QVariant::fromValue(QTextOption::Tab(24, QTextOption::LeftTab)),
                                                        QVariant::fromValue(QTextOption::Tab(4000 / 15.0, QTextOption::RightTab))});
    // The header's \s1 carries \sb240, and 240 / 15 = 16.
    QTest::newRow("paragraph style") << QByteArray(R"(\s1 X\par)") << int(QTextFormat::BlockTopMargin)
                                     << QVariant(16.0);
    // \ql written after \s1 replaces the style's \qc.
    QTest::newRow("own words after the style win") << QByteArray(R"(\s1\ql X\par)")
                                                   << int(QTextFormat::BlockAlignment) << QVariant(int(Qt::AlignLeft));
    // A paragraph closed by the end of the group instead of \par still keeps its \qc.
    QTest::newRow("properties of the last paragraph without par")
        << QByteArray(R"({\pard\qc X})") << int(QTextFormat::BlockAlignment) << QVariant(int(Qt::AlignHCenter));
}

void TestRtfReader::paragraphFormat()
{
    QFETCH(QByteArray, rtf);
    QFETCH(int, property);
    QFETCH(QVariant, expected);
    const TRtfRead read = ReadRtf(Wrap(rtf));
    QVERIFY2(read.ok, qPrintable(read.error));
    // BlockOf finds X as any substring, which here occurs only in the paragraph under test.
    QCOMPARE(Property(BlockOf(*read.document, QStringLiteral("X")).blockFormat(), property), expected);
}

void TestRtfReader::pageBreaks()
{
    // \page in the middle of a paragraph ends the page after the text before it.
    TRtfRead read = ReadRtf(Wrap(R"(one\page two\par three\par)"));
    QVERIFY(read.ok);
    QCOMPARE(Text(*read.document), QStringLiteral("one\ntwo\nthree"));
    // one's paragraph carries the break after it, while two, which starts the new page, keeps the
    // automatic policy instead of a second break before it.
    QCOMPARE(BlockOf(*read.document, QStringLiteral("one")).blockFormat().pageBreakPolicy(),
             QTextFormat::PageBreak_AlwaysAfter);
    QCOMPARE(BlockOf(*read.document, QStringLiteral("two")).blockFormat().pageBreakPolicy(),
             QTextFormat::PageBreak_Auto);

    // At the start of a paragraph it breaks before it; at its end no empty paragraph is added.
    read = ReadRtf(Wrap(R"(one\par\page two\par three\page\par four\par)"));
    QVERIFY(read.ok);
    QCOMPARE(Text(*read.document), QStringLiteral("one\ntwo\nthree\nfour"));
    QCOMPARE(BlockOf(*read.document, QStringLiteral("two")).blockFormat().pageBreakPolicy(),
             QTextFormat::PageBreak_AlwaysBefore);
    QCOMPARE(BlockOf(*read.document, QStringLiteral("three")).blockFormat().pageBreakPolicy(),
             QTextFormat::PageBreak_AlwaysAfter);
}

// ---------------------------------------------------------------- lists

// Qt's own bullets stand for their characters and for the symbol fonts'
// codes of them; any other character is kept as the list's bullet.
void TestRtfReader::bulletCharacters_data()
{
    // Each row gives the bytes of a level's bullet character, the list style the reader must
    // choose, and the ListBulletCharacter expected, which is empty when a Qt style draws the
    // bullet.
    QTest::addColumn<QByteArray>("levelText");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("character");
    // ListStyleUndefined marks rows where no Qt style fits and the character itself must be
    // stored.
    const int own = QTextListFormat::ListStyleUndefined;
    QTest::newRow("bullet") << QByteArray(R"(\u8226 ?)") << int(QTextListFormat::ListDisc) << "";
    QTest::newRow("middle dot of a symbol font") << QByteArray(R"(\'b7)") << int(QTextListFormat::ListDisc) << "";
    // -3913 + 65536 = 61623, a private-use code of a symbol font, which is read as a disc.
    QTest::newRow("private code of a symbol font") << QByteArray(R"(\u-3913 ?)") << int(QTextListFormat::ListDisc) << "";
    // A lone letter o, as written with a symbol font, becomes a circle.
    QTest::newRow("letter o") << QByteArray("o") << int(QTextListFormat::ListCircle) << "";
    QTest::newRow("small square") << QByteArray(R"(\u9642 ?)") << int(QTextListFormat::ListSquare) << "";
    QTest::newRow("en dash") << QByteArray(R"(\u8211 ?)") << own << "\u2013";
    QTest::newRow("check mark") << QByteArray(R"(\u10003 ?)") << own << "\u2713";
    QTest::newRow("hyphen") << QByteArray("-") << own << "-";
}

void TestRtfReader::bulletCharacters()
{
    QFETCH(QByteArray, levelText);
    QFETCH(int, style);
    QFETCH(QString, character);
    // Builds one list whose only level is a bullet (\levelnfc23) with the row's character as its
    // level text, maps \ls1 to it through the override table, and puts one item in it.
    const QByteArray rtf = Header + R"({\*\listtable{\list{\listlevel\levelnfc23{\leveltext\'01)" + levelText
        + R"(;}{\levelnumbers;}}\listid1}})"
          R"({\*\listoverridetable{\listoverride\listid1\ls1}})"
          R"(\pard\ls1 item\par})";
    const TRtfRead read = ReadRtf(rtf);
    QVERIFY2(read.ok, qPrintable(read.error));
    const QTextList *list = BlockOf(*read.document, QStringLiteral("item")).textList();
    QVERIFY(list);
    QCOMPARE(int(list->format().style()), style);
    QCOMPARE(list->format().stringProperty(RichText::ListBulletCharacter), character);
}

void TestRtfReader::lists()
{
    // List 7 has two levels, a bullet at 720 twips and lower letters with a ) after the number at
    // 1440; list 8 is lower roman with a ( before the number. \ls1 and \ls2 select them through
    // the override table, and each {\listtext} group repeats the number for readers without lists.
    const QByteArray rtf = Header + R"({\*\listtable)"
        R"({\list\listtemplateid1{\listlevel\levelnfc23{\leveltext\'01\u8226 ?;}{\levelnumbers;}\fi-360\li720})"
        R"({\listlevel\levelnfc4{\leveltext\'02\'01);}{\levelnumbers\'01;}\fi-360\li1440}\listid7})"
        R"({\list{\listlevel\levelnfc2{\leveltext\'03(\'00);}}\listid8}})"
        R"({\*\listoverridetable{\listoverride\listid7\listoverridecount0\ls1}{\listoverride\listid8\ls2}})"
        R"({\listtext\'b7\tab}\pard\ls1\ilvl0\li720\fi-360 first\par)"
        R"({\listtext a)\tab}\pard\ls1\ilvl1\li1440\fi-360 nested\par)"
        R"({\listtext\'b7\tab}\pard\ls1\ilvl0\li720\fi-360 second\par)"
        R"(\pard plain\par)"
        R"({\listtext\'b7\tab}\pard\ls1\li1000 third\par)"
        R"({\listtext (i)\tab}\pard\ls2 roman\par})";
    const TRtfRead read = ReadRtf(rtf);
    QVERIFY2(read.ok, qPrintable(read.error));
    // The numbers written for other readers are not text.
    QCOMPARE(Text(*read.document), QStringLiteral("first\nnested\nsecond\nplain\nthird\nroman"));

    const QTextDocument &doc = *read.document;
    QTextList *bullets = BlockOf(doc, QStringLiteral("first")).textList();
    QVERIFY(bullets);
    QCOMPARE(bullets->format().style(), QTextListFormat::ListDisc);
    // \ilvl0 becomes Qt list indent 1; level 1, used by nested, becomes 2.
    QCOMPARE(bullets->format().indent(), 1);
    // The list's own indent is taken out of the paragraph's; a hanging first line goes.
    QCOMPARE(BlockOf(doc, QStringLiteral("first")).blockFormat().leftMargin(), 48.0 - doc.indentWidth());
    QCOMPARE(BlockOf(doc, QStringLiteral("first")).blockFormat().textIndent(), 0.0);
    // third gives \li1000 with no \ilvl: 1000 / 15 ≈ 66.67, minus one indent width, so level 0 is
    // assumed.
    QCOMPARE(BlockOf(doc, QStringLiteral("third")).blockFormat().leftMargin(), 1000 / 15.0 - doc.indentWidth());
    // Items of one list and level share one list, also across other paragraphs.
    QCOMPARE(BlockOf(doc, QStringLiteral("second")).textList(), bullets);
    QCOMPARE(BlockOf(doc, QStringLiteral("third")).textList(), bullets);
    // Three items, first, second and third; nested belongs to the other level's list and plain to
    // none.
    QCOMPARE(bullets->count(), 3);
    QVERIFY(!BlockOf(doc, QStringLiteral("plain")).textList());

    QTextList *letters = BlockOf(doc, QStringLiteral("nested")).textList();
    QVERIFY(letters && letters != bullets);
    QCOMPARE(letters->format().style(), QTextListFormat::ListLowerAlpha);
    QCOMPARE(letters->format().indent(), 2);
    // The ) that follows the number in level 1's text becomes the suffix.
    QCOMPARE(letters->format().numberSuffix(), QStringLiteral(")"));

    QTextList *roman = BlockOf(doc, QStringLiteral("roman")).textList();
    QVERIFY(roman);
    QCOMPARE(roman->format().style(), QTextListFormat::ListLowerRoman);
    QCOMPARE(roman->format().numberPrefix(), QStringLiteral("("));
    // Level text of the form ( number ) gives prefix ( and suffix ), so the first item shows (i).
    QCOMPARE(roman->itemText(BlockOf(doc, QStringLiteral("roman"))), QStringLiteral("(i)"));
}

void TestRtfReader::oldNumbering()
{
    // As Word 6 and WordPad write it: the number as text, then the numbering.
    const QByteArray rtf = Header + R"(\pard{\pntext\f1\'b7\tab}{\*\pn\pnlvlblt\pnf1\pnindent0{\pntxtb\'b7}})"
        R"(\fi-360\li720 dot\par)"
        R"(\pard{\pntext 1)\tab}{\*\pn\pnlvlbody\pndec{\pntxta )}}\fi-360\li720 one\par)"
        R"(\pard{\pntext 2)\tab}{\*\pn\pnlvlbody\pndec{\pntxta )}}\fi-360\li720 two\par)"
        R"(\pard between\par)"
        R"(\pard{\pntext 1.\tab}{\*\pn\pnlvlbody\pnucrm{\pntxta .}}restart\par})";
    // The drawn numbers come from each \pn group; the {\pntext} groups only repeat the number for
    // other readers and are dropped.
    const TRtfRead read = ReadRtf(rtf);
    QVERIFY2(read.ok, qPrintable(read.error));
    const QTextDocument &doc = *read.document;
    QCOMPARE(Text(doc), QStringLiteral("dot\none\ntwo\nbetween\nrestart"));
    // \pnlvlblt makes a bullet level, which is read as a disc.
    QCOMPARE(BlockOf(doc, QStringLiteral("dot")).textList()->format().style(), QTextListFormat::ListDisc);
    QTextList *numbers = BlockOf(doc, QStringLiteral("one")).textList();
    QVERIFY(numbers);
    QCOMPARE(numbers->format().style(), QTextListFormat::ListDecimal);
    // \pntxta ) is the text after the number, so the second item reads 2).
    QCOMPARE(numbers->itemText(BlockOf(doc, QStringLiteral("two"))), QStringLiteral("2)"));
    QTextList *restarted = BlockOf(doc, QStringLiteral("restart")).textList();
    // The plain paragraph between them ends the list, so the next numbered paragraph starts a new
    // one.
    QVERIFY(restarted && restarted != numbers);
    QCOMPARE(restarted->format().style(), QTextListFormat::ListUpperRoman);
    // \pnucrm with \pntxta . gives I. although its pntext says 1., so the number follows the
    // numbering, not the written text.
    QCOMPARE(restarted->itemText(BlockOf(doc, QStringLiteral("restart"))), QStringLiteral("I."));
}

void TestRtfReader::listNumberAsTextWithoutList()
{
    // Without a list to draw the number, the number written as text stays.
    const TRtfRead read = ReadRtf(Wrap(R"({\pntext 1.\tab}\pard item\par{\listtext 2.\tab}\pard\ls9 other\par)"));
    QVERIFY(read.ok);
    // Neither number has a \pn group after it and \ls9 has no entry in any override table, so both
    // numbers stay as text with their tabs.
    QCOMPARE(Text(*read.document), QStringLiteral("1.\titem\n2.\tother"));
    QVERIFY(!BlockOf(*read.document, QStringLiteral("item")).textList());
}

// ---------------------------------------------------------------- tables

void TestRtfReader::simpleTable()
{
    // Two rows of two cells with right edges at 2000 and 5000 twips; the first row's second cell
    // holds a \par, and the second row separates its cells with \cell alone, without \pard.
    const TRtfRead read = ReadRtf(Wrap(R"(before\par)"
                                 R"(\trowd\trgaph108\trleft0\cellx2000\cellx5000)"
                                 R"(\pard\intbl A1\cell\pard\intbl B1\par second\cell\row)"
                                 R"(\trowd\trgaph108\cellx2000\cellx5000\pard\intbl A2\cell B2\cell\row)"
                                 R"(\pard after\par)"));
    QVERIFY2(read.ok, qPrintable(read.error));
    const QList<QTextTable *> tables = Tables(*read.document);
    QCOMPARE(tables.size(), 1);
    QTextTable *table = tables.first();
    QCOMPARE(table->rows(), 2);
    QCOMPARE(table->columns(), 2);
    QCOMPARE(CellText(table, 0, 0), QStringLiteral("A1"));
    // The \par inside the cell splits it into two paragraphs, which CellText joins with a newline.
    QCOMPARE(CellText(table, 0, 1), QStringLiteral("B1\nsecond"));
    QCOMPARE(CellText(table, 1, 1), QStringLiteral("B2"));
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    QCOMPARE(widths.size(), 2);
    // Each width is the distance between edges: 2000 / 15 ≈ 133.33 and (5000 - 2000) / 15 = 200.
    QCOMPARE(widths.at(0).rawValue(), 2000 / 15.0);
    QCOMPARE(widths.at(1).rawValue(), 3000 / 15.0);
    // \trgaph108 becomes the cell padding: 108 / 15 = 7.2.
    QCOMPARE(table->format().cellPadding(), 108 / 15.0);
    // The paragraphs around stay outside the table, in order.
    QCOMPARE(Text(*read.document), QStringLiteral("before\nA1\nB1\nsecond\nA2\nB2\nafter"));
    // after starts right after the table's last position, so no empty paragraph lies between them.
    QCOMPARE(BlockOf(*read.document, QStringLiteral("after")).position(),
             table->lastPosition() + 1);
}

void TestRtfReader::mergedCells_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("spans"); // "row,column:rowSpan x columnSpan" of each cell with text

    // \clmgf starts a horizontal merge and \clmrg continues it, so wide spans columns 0 and 1.
    QTest::newRow("horizontal by merge words")
        << QByteArray(R"(\trowd\clmgf\cellx2000\clmrg\cellx4000\cellx6000\intbl wide\cell\cell c\cell\row)"
                      R"(\trowd\cellx2000\cellx4000\cellx6000\intbl a\cell b\cell c2\cell\row)")
        << 3 << QStringLiteral("0,0:1x2 wide;0,2:1x1 c;1,0:1x1 a;1,1:1x1 b;1,2:1x1 c2");
    // Row 0 has edges at 4000 and 6000, row 1 at 2000, 4000 and 6000; the columns come from the
    // edges of all rows, so wide covers the two columns ending at 2000 and 4000.
    QTest::newRow("horizontal by cell edges")
        << QByteArray(R"(\trowd\cellx4000\cellx6000\intbl wide\cell c\cell\row)"
                      R"(\trowd\cellx2000\cellx4000\cellx6000\intbl a\cell b\cell c2\cell\row)")
        << 3 << QStringLiteral("0,0:1x2 wide;0,2:1x1 c;1,0:1x1 a;1,1:1x1 b;1,2:1x1 c2");
    // \clvmgf starts a vertical merge and \clvmrg in the same column of the next row continues it,
    // so tall spans two rows.
    QTest::newRow("vertical")
        << QByteArray(R"(\trowd\clvmgf\cellx2000\cellx4000\intbl tall\cell b\cell\row)"
                      R"(\trowd\clvmrg\cellx2000\cellx4000\intbl\cell b2\cell\row)"
                      R"(\trowd\cellx2000\cellx4000\intbl a3\cell b3\cell\row)")
        << 2 << QStringLiteral("0,0:2x1 tall;0,1:1x1 b;1,1:1x1 b2;2,0:1x1 a3;2,1:1x1 b3");
    // Two vertical starts side by side, each continued below, give two cells spanning two rows
    // each; the second has no text and so is not listed.
    QTest::newRow("both")
        << QByteArray(R"(\trowd\clvmgf\cellx2000\clvmgf\cellx4000\cellx6000\intbl big\cell\cell c\cell\row)"
                      R"(\trowd\clvmrg\cellx2000\clvmrg\cellx4000\cellx6000\intbl\cell\cell c2\cell\row)")
        << 3 << QStringLiteral("0,0:2x1 big;0,2:1x1 c;1,2:1x1 c2");
    // Edges at 2003 and 3998 lie within a few twips of 2000 and 4000 and are snapped to the same
    // columns, giving two columns rather than four.
    QTest::newRow("edges a few twips apart are one column")
        << QByteArray(R"(\trowd\cellx2000\cellx4000\intbl a\cell b\cell\row)"
                      R"(\trowd\cellx2003\cellx3998\intbl a2\cell b2\cell\row)")
        << 2 << QStringLiteral("0,0:1x1 a;0,1:1x1 b;1,0:1x1 a2;1,1:1x1 b2");
    // The row's definition is written again inside a group just before \row; it must not start a
    // fresh row or lose the vertical merge.
    QTest::newRow("row definition repeated in a group at the row end")
        << QByteArray(R"(\trowd\irow0\trgaph108\trleft-108\clvmgf\cellx2000\cellx4000)"
                      R"(\pard\plain\intbl{\b a}\cell\pard\plain\intbl b\cell)"
                      R"(\pard\plain\intbl{\trowd\irow0\trgaph108\trleft-108\clvmgf\cellx2000\cellx4000\row})"
                      R"(\trowd\irow1\trgaph108\trleft-108\clvmrg\cellx2000\cellx4000)"
                      R"(\pard\plain\intbl\cell\pard\plain\intbl b2\cell)"
                      R"(\pard\plain\intbl{\trowd\irow1\trgaph108\trleft-108\clvmrg\cellx2000\cellx4000\row})")
        << 2 << QStringLiteral("0,0:2x1 a;0,1:1x1 b;1,1:1x1 b2");
    // Without \trowd or \cellx each \cell still makes its own column.
    QTest::newRow("cells without cellx")
        << QByteArray(R"(\intbl a\cell b\cell\row)") << 2 << QStringLiteral("0,0:1x1 a;0,1:1x1 b");
    // Edges given in falling order are put in rising order, so both cells get a width.
    QTest::newRow("falling edges are made rising")
        << QByteArray(R"(\trowd\cellx3000\cellx1000\intbl a\cell b\cell\row)") << 2
        << QStringLiteral("0,0:1x1 a;0,1:1x1 b");
    // A \clvmrg or \clmrg with nothing to continue is read as an ordinary cell.
    QTest::newRow("merge continuations without a start")
        << QByteArray(R"(\trowd\clvmrg\cellx2000\cellx4000\intbl a\cell b\cell\row)"
                      R"(\trowd\clmrg\cellx2000\cellx4000\intbl a2\cell b2\cell\row)")
        << 2 << QStringLiteral("0,0:1x1 a;0,1:1x1 b;1,0:1x1 a2;1,1:1x1 b2");
}

void TestRtfReader::mergedCells()
{
    QFETCH(QByteArray, rtf);
    QFETCH(int, columns);
    QFETCH(QString, spans);
    // The paragraph appended after the rows closes the table before the checks.
    const TRtfRead read = ReadRtf(Wrap(rtf + R"(\pard after\par)"));
    QVERIFY2(read.ok, qPrintable(read.error));
    QTextTable *table = Tables(*read.document).value(0);
    QVERIFY(table);
    QCOMPARE(table->columns(), columns);
    QStringList found;
    for (int row = 0; row < table->rows(); ++row) {
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            // cellAt returns the spanning cell for every position it covers, so a cell is reported
            // only at its top-left corner; empty cells are skipped as well, so spans lists only
            // cells with text.
            if (cell.row() != row || cell.column() != column || CellText(table, row, column).isEmpty())
                continue;
            found << QStringLiteral("%1,%2:%3x%4 %5")
                         .arg(row).arg(column).arg(cell.rowSpan()).arg(cell.columnSpan())
                         .arg(CellText(table, row, column));
        }
    }
    // Cells are listed row by row, left to right, separated by semicolons.
    QCOMPARE(found.join(u';'), spans);
}

void TestRtfReader::cellFormats()
{
    // One row of three cells: the first has borders of 30, 15, none and 60 twips, colours 1, 2 and
    // 3 on three sides, vertical centring, green shading and padding; the second has 50 % blue
    // shading and bottom alignment; the third has top alignment.
    const TRtfRead read = ReadRtf(Wrap(
        R"(\trowd\clbrdrl\brdrs\brdrw30\brdrcf1\clbrdrt\brdrs\brdrw15\brdrcf2\clbrdrr\brdrnone\brdrcf3)"
        R"(\clbrdrb\brdrs\brdrw60\clvertalc\clcbpat3\clpadl100\clpadt40\cellx2000)"
        R"(\clvertalb\clshdng5000\clcfpat2\cellx4000\clvertalt\cellx6000)"
        R"(\intbl a\cell b\cell c\cell\row\pard\par)"));
    QVERIFY2(read.ok, qPrintable(read.error));
    QTextTable *table = Tables(*read.document).value(0);
    QVERIFY(table);
    const QTextTableCellFormat a = table->cellAt(0, 0).format().toTableCellFormat();
    // Qt draws a cell border in its own units; ours keep the points of the file.
    QCOMPARE(a.leftBorder(), QtUnits(1.5));
    QCOMPARE(a.topBorder(), QtUnits(0.75));
    QCOMPARE(a.rightBorder(), 0.0);
    QCOMPARE(a.bottomBorder(), QtUnits(3.0));
    QCOMPARE(a.leftBorderBrush().color(), QColor(255, 0, 0));
    QCOMPARE(a.topBorderBrush().color(), QColor(0, 0, 255));
    QCOMPARE(a.rightBorderBrush().color(), QColor(0, 128, 0)); // a colour is kept on a side without width
    // The bottom side has no \brdrcf, so it is drawn black.
    QCOMPARE(a.bottomBorderBrush().color(), QColor(Qt::black)); // automatic
    // The private width properties keep the file's points, 1.5 and 3.0.
    QCOMPARE(a.property(RichText::CellBorderLeftWidth).toDouble(), 1.5);
    QCOMPARE(a.property(RichText::CellBorderBottomWidth).toDouble(), 3.0);
    QCOMPARE(a.verticalAlignment(), QTextCharFormat::AlignMiddle);
    QCOMPARE(a.background().color(), QColor(0, 128, 0));
    // \clpadl100 and \clpadt40 go through the twip conversion, 100 / 15 ≈ 6.67 and 40 / 15 ≈ 2.67;
    // with no \clpadr the right padding stays unset.
    QCOMPARE(a.leftPadding(), 100 / 15.0);
    QCOMPARE(a.topPadding(), 40 / 15.0);
    QVERIFY(!a.hasProperty(QTextFormat::TableCellRightPadding));

    const QTextTableCellFormat b = table->cellAt(0, 1).format().toTableCellFormat();
    QCOMPARE(b.verticalAlignment(), QTextCharFormat::AlignBottom);
    QCOMPARE(b.background().color(), QColor(128, 128, 255)); // 50 % blue over white
    // b has no border words of its own, so no private width is set on it.
    QVERIFY(!b.hasProperty(RichText::CellBorderLeftWidth));

    // Top is where cells start anyway: nothing is set for it.
    const QTextTableCellFormat c = table->cellAt(0, 2).format().toTableCellFormat();
    QVERIFY(!c.hasProperty(QTextFormat::TextVerticalAlignment));
}

void TestRtfReader::rowBordersForCellsWithoutOwn()
{
    // Both rows set outer borders of 20 twips, 1 point, and inner ones (\trbrdrh, \trbrdrv) of 10
    // twips, 0.5 point; only the second row's first cell sets its own left border, 40 twips.
    const TRtfRead read = ReadRtf(Wrap(
        R"(\trowd\trbrdrt\brdrs\brdrw20\trbrdrl\brdrs\brdrw20\trbrdrb\brdrs\brdrw20\trbrdrr\brdrs\brdrw20)"
        R"(\trbrdrh\brdrs\brdrw10\trbrdrv\brdrs\brdrw10\cellx2000\cellx4000\intbl a\cell b\cell\row)"
        R"(\trowd\trbrdrt\brdrs\brdrw20\trbrdrl\brdrs\brdrw20\trbrdrb\brdrs\brdrw20\trbrdrr\brdrs\brdrw20)"
        R"(\trbrdrh\brdrs\brdrw10\trbrdrv\brdrs\brdrw10\clbrdrl\brdrs\brdrw40\cellx2000\cellx4000)"
        R"(\intbl c\cell d\cell\row\pard\par)"));
    QVERIFY(read.ok);
    QTextTable *table = Tables(*read.document).value(0);
    const QTextTableCellFormat a = table->cellAt(0, 0).format().toTableCellFormat();
    QCOMPARE(a.leftBorder(), QtUnits(1.0));   // outer edge
    QCOMPARE(a.topBorder(), QtUnits(1.0));
    QCOMPARE(a.rightBorder(), QtUnits(0.5));  // between cells
    QCOMPARE(a.bottomBorder(), QtUnits(0.5));
    const QTextTableCellFormat c = table->cellAt(1, 0).format().toTableCellFormat();
    QCOMPARE(c.leftBorder(), QtUnits(2.0));   // the cell's own borders replace the row's
    // Once a cell has a border of its own the row's borders are not used for it at all, which
    // leaves its bottom at 0.
    QCOMPARE(c.bottomBorder(), 0.0);
}

void TestRtfReader::nestedTableReadFlat()
{
    // The \itap2 paragraphs end their cells with \nestcell and their row with \nestrow, the nested
    // row's definition sits in \*\nesttableprops, and {\nonesttables} holds text for readers
    // without nested tables.
    const TRtfRead read = ReadRtf(Wrap(
        R"(\trowd\cellx4000\cellx8000\pard\intbl\itap1 outer)"
        R"(\par\pard\intbl\itap2 in1\nestcell in2\nestcell)"
        R"({\*\nesttableprops\trowd\cellx1000\cellx2000\nestrow}{\nonesttables\par})"
        R"(\pard\intbl\itap1\cell right\cell\row\pard after\par)"));
    QVERIFY2(read.ok, qPrintable(read.error));
    const QList<QTextTable *> tables = Tables(*read.document);
    QCOMPARE(tables.size(), 1);
    QCOMPARE(tables.first()->columns(), 2); // the inner row definition did not replace the outer one
    // Word ends a cell's nested table with a paragraph mark of the outer cell.
    QCOMPARE(CellText(tables.first(), 0, 0), QStringLiteral("outer\nin1\nin2\n"));
    // The \cell after the nested rows still closes the outer first cell, so right lands in column
    // 1.
    QCOMPARE(CellText(tables.first(), 0, 1), QStringLiteral("right"));
}

void TestRtfReader::tableNameAndTag()
{
    // The first table's name, tag and one header row (\trhdr) come from its first row; its second
    // row joins it since no paragraph comes between; \pard\par then ends it, and the third row
    // starts a second table without a name.
    const TRtfRead read = ReadRtf(Wrap(
        R"(\trowd{\*\kavrotblname Grades}{\*\kavrotbltag t\'e9}\trhdr\cellx2000\intbl h\cell\row)"
        R"(\trowd\cellx2000\intbl a\cell\row\pard\par)"
        R"(\trowd\cellx2000\intbl other\cell\row\pard\par)"));
    QVERIFY(read.ok);
    const QList<QTextTable *> tables = Tables(*read.document);
    QCOMPARE(tables.size(), 2);
    QCOMPARE(tables.at(0)->format().property(RichText::ItemName).toString(), QStringLiteral("Grades"));
    // \'e9 is decoded with the document code page.
    QCOMPARE(tables.at(0)->format().property(RichText::ItemTag).toString(), QStringLiteral("té"));
    QCOMPARE(tables.at(0)->format().headerRowCount(), 1);
    QVERIFY(!tables.at(1)->format().hasProperty(RichText::ItemName));
}

// ---------------------------------------------------------------- pictures

void TestRtfReader::pictures()
{
    const QByteArray png = ImageBytes("PNG");
    const QByteArray jpeg = ImageBytes("JPEG", 10, 4);
    const QByteArray rtf = Header + "a{\\*\\shppict{\\pict\\pngblip\\picw8\\pich6\\picwgoal640\\pichgoal480 "
        + png.toHex() + "}}{\\nonshppict{\\pict\\wmetafile8 0102}}b"
        + "{\\pict\\jpegblip\\picscalex50\\picscaley200\\bin" + QByteArray::number(jpeg.size()) + " " + jpeg + "}c}";
    const TRtfRead read = ReadRtf(rtf);
    QVERIFY2(read.ok, qPrintable(read.error));
    // Only two object replacement characters: the \nonshppict picture is skipped.
    QCOMPARE(Text(*read.document), QStringLiteral("a\uFFFCb\uFFFCc"));
    const QList<QTextImageFormat> pictures = Pictures(*read.document);
    QCOMPARE(pictures.size(), 2);

    const QTextImageFormat first = pictures.at(0);
    QCOMPARE(first.property(RichText::PictureBytes).toByteArray(), png);
    QCOMPARE(first.stringProperty(RichText::PictureKind), QStringLiteral("png"));
    // 640 by 480 twips, at 15 twips to the 1/96 inch Qt lays a picture out in.
    QCOMPARE(first.width(), 640 / 15.0);
    // 480 / 15 = 32 exactly; 640 / 15 is about 42.67.
    QCOMPARE(first.height(), 32.0);
    QCOMPARE(first.verticalAlignment(), QTextCharFormat::AlignBaseline);
    // The decoded image is registered as a document resource under the format's name, which is how
    // Qt finds it to draw it.
    const QVariant image = read.document->resource(QTextDocument::ImageResource, QUrl(first.name()));
    QVERIFY(image.canConvert<QImage>());
    QCOMPARE(image.value<QImage>().size(), QSize(8, 6));

    const QTextImageFormat second = pictures.at(1);
    QCOMPARE(second.property(RichText::PictureBytes).toByteArray(), jpeg);
    QCOMPARE(second.stringProperty(RichText::PictureKind), QStringLiteral("jpeg"));
    // With no goal size, the 10 by 4 pixels are scaled by 50 % and 200 %, giving 5 by 8.
    QCOMPARE(second.width(), 5.0);  // pixels without a goal size, then scaled
    QCOMPARE(second.height(), 8.0);
}

void TestRtfReader::pictureKindsWithoutBlip()
{
    // Kinds that cannot be shown, and broken pictures, stay visible as a placeholder.
    const TRtfRead read = ReadRtf(Wrap(R"(a{\pict\wmetafile8\picw100 0102}b{\pict\emfblip 0102}c)"
                                 R"({\pict\pngblip 00112233}d{\pict\jpegblip})"));
    QVERIFY2(read.ok, qPrintable(read.error));
    // A metafile, an EMF, bytes that are not a PNG and an empty JPEG each become the text
    // [picture], and none of them is stored as an image.
    QCOMPARE(Text(*read.document), QStringLiteral("a[picture]b[picture]c[picture]d[picture]"));
    QVERIFY(Pictures(*read.document).isEmpty());
}

void TestRtfReader::picturePrivateGroups()
{
    const QByteArray png = ImageBytes("PNG");
    const QByteArray bmp = ImageBytes("BMP");
    // A PNG inside the result of a HYPERLINK field carries private groups for its name, its tag,
    // vertical alignment 1 and the original BMP bytes as hex.
    const QByteArray rtf = Header + "{\\field{\\*\\fldinst HYPERLINK \"https://example.org\"}{\\fldrslt "
        + "{\\pict\\pngblip{\\*\\kavroname Logo}{\\*\\kavrotag t1}{\\*\\kavropicvalign1}{\\*\\kavropictorig bmp "
        + bmp.toHex() + "}" + png.toHex() + "}}}}";
    const TRtfRead read = ReadRtf(rtf);
    QVERIFY2(read.ok, qPrintable(read.error));
    const QList<QTextImageFormat> pictures = Pictures(*read.document);
    QCOMPARE(pictures.size(), 1);
    const QTextImageFormat picture = pictures.first();
    QCOMPARE(picture.property(RichText::ItemName).toString(), QStringLiteral("Logo"));
    QCOMPARE(picture.property(RichText::ItemTag).toString(), QStringLiteral("t1"));
    // kavropicvalign1 maps to middle alignment; without it a picture sits on the baseline, as in
    // pictures().
    QCOMPARE(picture.verticalAlignment(), QTextCharFormat::AlignMiddle);
    // The original bytes win over the PNG written for other readers.
    QCOMPARE(picture.property(RichText::PictureBytes).toByteArray(), bmp);
    QCOMPARE(picture.stringProperty(RichText::PictureKind), QStringLiteral("bmp"));
    // Being inside the link's field result makes the picture an anchor too.
    QVERIFY(picture.isAnchor());
    QCOMPARE(picture.anchorHref(), QStringLiteral("https://example.org"));
}

void TestRtfReader::floatingShapePicture()
{
    // Word writes floating pictures as shapes with a stand-in for older readers.
    const QByteArray png = ImageBytes("PNG");
    // The picture is the shape's pib property; the {\shptxt} text and the {\shprslt} group, with
    // its paragraph marks and metafile, are not read into the document.
    const QByteArray rtf = Header + "a{\\shp{\\*\\shpinst\\shpleft0\\shptop0{\\sp{\\sn shapeType}{\\sv 75}}"
        + "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip " + png.toHex() + "}}}{\\shptxt box text}}"
        + "{\\shprslt\\par\\pard{\\pict\\wmetafile8 0102}\\par}}b}";
    const TRtfRead read = ReadRtf(rtf);
    QVERIFY2(read.ok, qPrintable(read.error));
    // One object character between a and b, and no paragraph break from \shprslt.
    QCOMPARE(Text(*read.document), QStringLiteral("a\uFFFCb"));
    // value(0) gives a default format when no picture was read, so the comparison fails instead of
    // crashing.
    QCOMPARE(Pictures(*read.document).value(0).property(RichText::PictureBytes).toByteArray(), png);
}

// ---------------------------------------------------------------- links, page, lines

void TestRtfReader::hyperlinks_data()
{
    // Each row wraps the word X in a field and gives the href expected on it; an empty href means
    // no link.
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("href");

    QTest::newRow("quoted") << QByteArray(R"({\field{\*\fldinst {HYPERLINK "https://example.org/a?b=1"}}{\fldrslt {\ul\cf2 X}}} after)")
                            << QStringLiteral("https://example.org/a?b=1");
    // Switches such as \o and its tooltip after the address are not part of it.
    QTest::newRow("unquoted with switches")
        << QByteArray(R"({\field{\*\fldinst HYPERLINK http://x.org \\o "tip" }{\fldrslt X}} after)")
        << QStringLiteral("http://x.org");
    // \l names a place in the document, written as a fragment: #top.
    QTest::newRow("place in the document")
        << QByteArray(R"({\field{\*\fldinst HYPERLINK \\l "top"}{\fldrslt X}} after)") << QStringLiteral("#top");
    // An address followed by \l gives both, joined by #.
    QTest::newRow("address and place")
        << QByteArray(R"({\field{\*\fldinst HYPERLINK "file.htm" \\l "part"}{\fldrslt X}} after)")
        << QStringLiteral("file.htm#part");
    // \plain inside the result resets the character format but must keep the link.
    QTest::newRow("result with plain")
        << QByteArray(R"({\field{\*\fldinst HYPERLINK "u"}{\fldrslt \plain\f1 X}} after)") << QStringLiteral("u");
    // A field other than HYPERLINK shows its result without a link.
    QTest::newRow("other field") << QByteArray(R"({\field{\*\fldinst DATE}{\fldrslt X}} after)") << QString();
}

void TestRtfReader::hyperlinks()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, href);
    const TRtfRead read = ReadRtf(Wrap(rtf));
    QVERIFY2(read.ok, qPrintable(read.error));
    const QTextCharFormat link = FormatOf(*read.document, QStringLiteral("X"));
    // isAnchor must match whether an href is expected, so a DATE field must not produce an empty
    // link.
    QCOMPARE(link.isAnchor(), !href.isEmpty());
    QCOMPARE(link.anchorHref(), href);
    // Text after the field group is outside the link.
    QVERIFY(!FormatOf(*read.document, QStringLiteral("after")).isAnchor());
}

void TestRtfReader::pageLayoutAndBackground()
{
    // Page words in twips: 12240 / 1440 = 8.5 inches = 215.9 mm, 15840 gives 279.4, margins of
    // 1440, 720 and 2880 give 25.4, 12.7 and 50.8 mm; the background is a shape whose fillColor
    // property gives the colour.
    TRtfRead read = ReadRtf(Wrap(R"(\paperw12240\paperh15840\margl1440\margr720\margt2880\margb0\landscape)"
                           R"({\*\background{\shp{\*\shpinst{\sp{\sn fillType}{\sv 0}}{\sp{\sn fillColor}{\sv 14745599}}}}})"
                           R"(text)"));
    QVERIFY2(read.ok, qPrintable(read.error));
    QTextFrameFormat root = read.document->rootFrame()->frameFormat();
    QCOMPARE(root.property(RichText::PageWidthMm).toDouble(), 215.9);
    QCOMPARE(root.property(RichText::PageHeightMm).toDouble(), 279.4);
    QCOMPARE(root.property(RichText::PageMarginLeftMm).toDouble(), 25.4);
    QCOMPARE(root.property(RichText::PageMarginRightMm).toDouble(), 12.7);
    QCOMPARE(root.property(RichText::PageMarginTopMm).toDouble(), 50.8);
    // \margb0 is stored as an explicit 0, not left unset.
    QCOMPARE(root.property(RichText::PageMarginBottomMm).toDouble(), 0.0);
    // \landscape is kept as a flag; width and height stay as the file gives them.
    QCOMPARE(root.property(RichText::PageLandscape).toBool(), true);
    QCOMPARE(root.property(RichText::DocumentBackgroundColor).value<QColor>(), QColor(255, 255, 224));
    QCOMPARE(Text(*read.document), QStringLiteral("text"));

    // Section words override the document's; our own background group gives colour and picture.
    const QByteArray png = ImageBytes("PNG");
    // \sectd with \pgwsxn and \pghsxn replaces the \paperw before it: 16838 twips is about 297 mm
    // and 11906 about 210 mm; \kavrodocbgc2 selects the header's blue.
    read = ReadRtf(Wrap("\\paperw12240\\sectd\\pgwsxn16838\\pghsxn11906{\\*\\kavrodocbg\\kavrodocbgc2{\\pict\\pngblip "
                     + png.toHex() + "}}text"));
    QVERIFY2(read.ok, qPrintable(read.error));
    root = read.document->rootFrame()->frameFormat();
    // The section sizes do not convert to whole millimetres, hence the tolerance.
    QVERIFY(qAbs(root.property(RichText::PageWidthMm).toDouble() - 297.0) < 0.01);
    QVERIFY(qAbs(root.property(RichText::PageHeightMm).toDouble() - 210.0) < 0.01);
    // The file gives no margins, so no margin property is set.
    QVERIFY(!root.hasProperty(RichText::PageMarginLeftMm));
    QCOMPARE(root.property(RichText::DocumentBackgroundColor).value<QColor>(), QColor(0, 0, 255));
    QCOMPARE(root.property(RichText::DocumentBackgroundPicture).toByteArray(), png);
    QCOMPARE(Text(*read.document), QStringLiteral("text"));
}

void TestRtfReader::backgroundPosition_data()
{
    // words goes right after \kavrodocbg; position is the DocumentBackgroundPosition property
    // expected, invalid meaning absent.
    QTest::addColumn<QByteArray>("words");
    QTest::addColumn<QVariant>("position");
    QTest::newRow("none: tiled") << QByteArray() << QVariant();
    // 0 means tiling, so no property is stored for it.
    QTest::newRow("tiled") << QByteArray("\\kavrodocbgpos0") << QVariant();
    QTest::newRow("centred") << QByteArray("\\kavrodocbgpos1") << QVariant(int(RichText::TBackgroundPosition::Centered));
    QTest::newRow("stretched") << QByteArray("\\kavrodocbgpos2") << QVariant(int(RichText::TBackgroundPosition::Stretched));
    QTest::newRow("top left") << QByteArray("\\kavrodocbgpos3") << QVariant(int(RichText::TBackgroundPosition::TopLeft));
    // 9 and -2 are not known positions and are read as tiling too.
    QTest::newRow("unknown number") << QByteArray("\\kavrodocbgpos9") << QVariant();
    QTest::newRow("negative") << QByteArray("\\kavrodocbgpos-2") << QVariant();
}

// The picture's position comes from our own background group; a number we do
// not know leaves the picture tiled.
void TestRtfReader::backgroundPosition()
{
    QFETCH(QByteArray, words);
    QFETCH(QVariant, position);
    const QByteArray png = ImageBytes("PNG");
    // The picture is read whatever the position word, so its bytes and the text are checked in
    // every row.
    const TRtfRead read = ReadRtf(Wrap("{\\*\\kavrodocbg" + words + "{\\pict\\pngblip " + png.toHex() + "}}text"));
    QVERIFY2(read.ok, qPrintable(read.error));
    const QTextFrameFormat root = read.document->rootFrame()->frameFormat();
    QCOMPARE(root.property(RichText::DocumentBackgroundPicture).toByteArray(), png);
    QCOMPARE(root.property(RichText::DocumentBackgroundPosition), position);
    QCOMPARE(Text(*read.document), QStringLiteral("text"));
}

void TestRtfReader::horizontalLine()
{
    // The first paragraph is a rule: a blue bottom border of 30 twips with spacing, written for
    // other readers, plus the private \kavrohr group with width 30, colour 2, name and tag; the
    // second paragraph has only the same bottom border.
    const TRtfRead read = ReadRtf(Wrap(R"(\pard\sl240\slmult1\brdrb\brdrs\brdrw30\brdrcf2\brsp20)"
                                 R"({\*\kavrohr\kavrohrw30\kavrohrc2{\*\kavroname Divider}{\*\kavrotag x}}\par)"
                                 R"(\pard\brdrb\brdrs\brdrw30 X\par)"));
    QVERIFY2(read.ok, qPrintable(read.error));
    const QTextBlockFormat line = read.document->begin().blockFormat();
    QCOMPARE(read.document->begin().text(), QString());
    QCOMPARE(line.boolProperty(RichText::HorizontalRule), true);
    // The rule's width is kept in points: 30 / 20 = 1.5.
    QCOMPARE(line.doubleProperty(RichText::HorizontalRuleWidth), 1.5);
    QCOMPARE(line.property(RichText::HorizontalRuleColor).value<QColor>(), QColor(0, 0, 255));
    QCOMPARE(line.stringProperty(RichText::ItemName), QStringLiteral("Divider"));
    QCOMPARE(line.stringProperty(RichText::ItemTag), QStringLiteral("x"));
    // The border written for other readers is not also a paragraph border.
    QVERIFY(!line.hasProperty(RichText::BorderBottomWidth));
    QVERIFY(!line.hasProperty(RichText::BorderPadding));
    // The line spacing set before the group is still read as usual.
    QCOMPARE(line.doubleProperty(RichText::LineSpacingFactor), 1.0);
    // A paragraph with the same border and no group stays a bordered paragraph.
    const QTextBlockFormat bordered = BlockOf(*read.document, QStringLiteral("X")).blockFormat();
    QVERIFY(!bordered.hasProperty(RichText::HorizontalRule));
    QCOMPARE(bordered.doubleProperty(RichText::BorderBottomWidth), 1.5);
}

void TestRtfReader::insertAtCursor()
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("before after"));
    QTextFrameFormat root = document.rootFrame()->frameFormat();
    root.setProperty(RichText::PageWidthMm, 100.0);
    document.rootFrame()->setFrameFormat(root);
    QTextCursor cursor(&document);
    // Position 7 lies after "before " and before "after".
    cursor.setPosition(7);

    QBuffer buffer;
    // \paperw5000 would set a page width if a whole document were read; then comes a bold X, a
    // paragraph break and Y without \par.
    buffer.setData(Wrap(R"(\paperw5000{\b X}\par Y)"));
    buffer.open(QIODevice::ReadOnly);
    TRtfReader reader;
    QVERIFY(reader.read(&buffer, cursor));
    // Y has no \par, so it joins the text after the cursor instead of ending a paragraph.
    QCOMPARE(Text(document), QStringLiteral("before X\nYafter"));
    QCOMPARE(FormatOf(document, QStringLiteral("X")).fontWeight(), int(QFont::Bold));
    // The page layout belongs to the document, not to what is inserted.
    QCOMPARE(document.rootFrame()->frameFormat().property(RichText::PageWidthMm).toDouble(), 100.0);
    // The cursor stands after the inserted text, and one undo takes it all back.
    QCOMPARE(cursor.block().text(), QStringLiteral("Yafter"));
    // The cursor stands right after Y, one character into the block.
    QCOMPARE(cursor.positionInBlock(), 1);
    document.undo();
    QCOMPARE(document.toPlainText(), QStringLiteral("before after"));
}

// ---------------------------------------------------------------- robustness

void TestRtfReader::hostileInput_data()
{
    // Each row must make the read fail; kept is the text the document must still start with, empty
    // when nothing is kept.
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("kept");

    // Input that does not start with {\rtf is refused before any text is read.
    QTest::newRow("not RTF") << QByteArray("Hello {\\b world}") << QString();
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("group without rtf") << QByteArray("{\\b x}") << QString();
    // A missing closing brace is an error, yet all text read so far stays, paragraph marks
    // included.
    QTest::newRow("unterminated group") << QByteArray("{\\rtf1 kept\\par more") << QStringLiteral("kept\nmore");
    QTest::newRow("unterminated inner group")
        << QByteArray("{\\rtf1 kept\\par {\\b more") << QStringLiteral("kept\nmore");
    // The ignorable group never closes, so nothing after kept is added.
    QTest::newRow("unterminated ignorable group")
        << QByteArray("{\\rtf1 kept\\par {\\*\\unknown ") << QStringLiteral("kept");
    QTest::newRow("unicode without its fallback at the end")
        << QByteArray("{\\rtf1 kept\\u8364") << QStringLiteral("kept\u20AC");
    // 100000 opening braces pass the depth limit of 100 set in hostileInput, and the 1000 closing
    // ones do not close them all.
    QTest::newRow("deep nesting left open")
        << QByteArray("{\\rtf1 kept\\par " + QByteArray(100000, '{') + "x" + QByteArray(1000, '}') + "}")
        << QStringLiteral("kept");
    // \bin announces far more bytes than the input holds.
    QTest::newRow("huge bin") << QByteArray("{\\rtf1 kept\\par{\\pict\\pngblip\\bin999999999 abc}}")
                              << QStringLiteral("kept");
    QTest::newRow("bin cut short") << QByteArray("{\\rtf1 kept\\par{\\pict\\pngblip\\bin100 abc}}")
                                   << QStringLiteral("kept");
    // 3000 hex digits make 1500 bytes, beyond maxPictureBytes of 1000; the next row does the same
    // in the original-bytes group.
    QTest::newRow("picture larger than allowed")
        << QByteArray("{\\rtf1 kept\\par{\\pict\\pngblip " + QByteArray(3000, 'a') + "}}") << QStringLiteral("kept");
    QTest::newRow("original picture larger than allowed")
        << QByteArray("{\\rtf1 kept\\par{\\pict\\pngblip{\\*\\kavropictorig gif " + QByteArray(3000, 'a') + "}}}")
        << QStringLiteral("kept");
    // 50 \cellx in one row exceed maxTableColumns of 20.
    QTest::newRow("too many cells in a row")
        << QByteArray("{\\rtf1 kept\\par\\trowd" + QByteArray("\\cellx100").repeated(50) + "\\intbl a\\cell\\row}")
        << QStringLiteral("kept");
    // 200 rows of two cells make 400 cells, more than maxTableCells of 300.
    QTest::newRow("too many cells")
        << QByteArray("{\\rtf1 kept\\par" + QByteArray("\\intbl a\\cell b\\cell\\row").repeated(200) + "}")
        << QStringLiteral("kept");
    // 20000 characters of text exceed maxCharacters of 10000.
    QTest::newRow("too much text")
        << QByteArray("{\\rtf1 kept\\par " + QByteArray("0123456789").repeated(2000) + "}") << QStringLiteral("kept");
    // 20000 paragraph marks after kept must also stop the read.
    QTest::newRow("too many paragraphs")
        << QByteArray("{\\rtf1 kept" + QByteArray("\\par").repeated(20000) + "}") << QStringLiteral("kept");
}

void TestRtfReader::hostileInput()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, kept);
    // Small limits let each hostile row stay small while still going past them.
    TRtfReaderLimits limits;
    limits.maxGroupDepth = 100;
    limits.maxPictureBytes = 1000;
    limits.maxTableColumns = 20;
    limits.maxTableCells = 300;
    limits.maxCharacters = 10000;
    const TRtfRead read = ReadRtf(rtf, limits);
    // Every row must fail and give a reason, yet a document is still returned.
    QVERIFY(!read.ok);
    QVERIFY(!read.error.isEmpty());
    // startsWith an empty string is always true, so rows that keep nothing check only that a
    // document exists and can be read as text.
    QVERIFY2(Text(*read.document).startsWith(kept), qPrintable(Text(*read.document)));
}

void TestRtfReader::hugeNumbersAreClamped()
{
    // Numbers far beyond the 32-bit range for size, indent, spacing, fallback count, Unicode value
    // and cell edges must not break the read.
    const TRtfRead read = ReadRtf(Wrap(R"(\fs99999999999 \li-99999999999 \sl99999999999\slmult1 )"
                                 R"({\uc2147483647\u99999999999 abc\'41\'41}X\par)"
                                 R"(\trowd\cellx99999999999\cellx-99999999999\intbl a\cell b\cell\row\pard\par)"));
    QVERIFY2(read.ok, qPrintable(read.error));
    const QTextBlock block = BlockOf(*read.document, QStringLiteral("X"));
    QVERIFY(block.isValid());
    // Only bounds are checked: the size at most 1638 points and the margin no lower than -31680
    // twips in Qt units.
    QVERIFY(block.charFormat().fontPointSize() <= 1638);
    QVERIFY(block.blockFormat().leftMargin() >= -31680 / 15.0);
    QVERIFY(block.text().startsWith(QChar::ReplacementCharacter));
    // Edges at the opposite extremes still make one table.
    QCOMPARE(Tables(*read.document).size(), 1);
}

void TestRtfReader::errorKeepsDocumentUsable()
{
    // A table and a list cut off in the middle still leave a whole document
    // that can be edited and written.
    const QByteArray rtf = Wrap(R"({\*\listtable{\list{\listlevel\levelnfc0{\leveltext\'02\'00.;}}\listid1}})"
                                R"({\*\listoverridetable{\listoverride\listid1\ls1}})"
                                R"(\pard\ls1 item\par\trowd\cellx2000\cellx4000\intbl a\cell b)");
    // Dropping the last byte removes the brace Wrap added, so the outer group never closes and the
    // read fails with the table still open.
    const TRtfRead read = ReadRtf(rtf.left(rtf.size() - 1)); // without the closing brace
    QVERIFY(!read.ok);
    // The open table is closed and the list item kept; the trailing newline is the empty paragraph
    // after the table.
    QCOMPARE(Text(*read.document), QStringLiteral("item\na\nb\n"));
    QTextCursor cursor(read.document.get());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("more"));
    // The writer accepts the edited document and gives some output.
    QVERIFY(!WriteRtf(*read.document).isEmpty());
}

// ---------------------------------------------------------------- fixtures

void TestRtfReader::libreOfficeFixture()
{
    const TRtfRead read = ReadRtf(ReadFile(DataPath(QStringLiteral("libreoffice.rtf"))));
    QVERIFY2(read.ok, qPrintable(read.error));
    const QTextDocument &doc = *read.document;
    // Both texts are trimmed, so blank lines at either end do not count.
    QCOMPARE(Text(doc).trimmed(), QString::fromUtf8(ReadFile(DataPath(QStringLiteral("libreoffice.txt")))).trimmed());

    // Character formats.
    QCOMPARE(FormatOf(doc, QStringLiteral("bold")).fontWeight(), int(QFont::Bold));
    QVERIFY(FormatOf(doc, QStringLiteral("italic")).fontItalic());
    QVERIFY(FormatOf(doc, QStringLiteral("underlined")).fontUnderline());
    QVERIFY(FormatOf(doc, QStringLiteral("struck")).fontStrikeOut());
    QCOMPARE(FormatOf(doc, QStringLiteral("red")).foreground().color(), QColor(255, 0, 0));
    QCOMPARE(FormatOf(doc, QStringLiteral("yellow")).background().color(), QColor(255, 255, 0));
    // fontFamilies holds a list; only its first family is compared.
    QCOMPARE(FormatOf(doc, QStringLiteral("Courier")).fontFamilies().toStringList().value(0),
             QStringLiteral("Courier New"));
    QCOMPARE(FormatOf(doc, QStringLiteral("large")).fontPointSize(), 18.0);
    QCOMPARE(FormatOf(doc, QStringLiteral("Accents")).fontPointSize(), 12.0);

    // Paragraphs.
    QCOMPARE(BlockOf(doc, QStringLiteral("Centred")).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
    QCOMPARE(BlockOf(doc, QStringLiteral("Right")).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignRight);
    QCOMPARE(BlockOf(doc, QStringLiteral("Indented")).blockFormat().leftMargin(), 48.0);   // half an inch
    QCOMPARE(BlockOf(doc, QStringLiteral("Double")).blockFormat().doubleProperty(RichText::LineSpacingFactor), 2.0);
    QCOMPARE(BlockOf(doc, QStringLiteral("One and a half")).blockFormat().doubleProperty(RichText::LineSpacingFactor),
             1.5);
    QCOMPARE(BlockOf(doc, QStringLiteral("Boxed")).blockFormat().doubleProperty(RichText::BorderTopWidth), 1.0);
    QCOMPARE(BlockOf(doc, QStringLiteral("Shaded")).blockFormat().background().color(), QColor(204, 238, 255));
    // Only the break-before bit is tested, so other page break flags on the same paragraph are
    // allowed.
    QCOMPARE(BlockOf(doc, QStringLiteral("New page")).blockFormat().pageBreakPolicy()
                 & QTextFormat::PageBreak_AlwaysBefore,
             QTextFormat::PageBreak_AlwaysBefore);

    // Lists.
    QTextList *bullets = BlockOf(doc, QStringLiteral("Bullet one")).textList();
    QVERIFY(bullets);
    QCOMPARE(BlockOf(doc, QStringLiteral("Bullet two")).textList(), bullets);
    // Any of Qt's three bullet styles is accepted.
    QVERIFY(bullets->format().style() == QTextListFormat::ListDisc
            || bullets->format().style() == QTextListFormat::ListCircle
            || bullets->format().style() == QTextListFormat::ListSquare);
    QTextList *numbers = BlockOf(doc, QStringLiteral("Number one")).textList();
    QVERIFY(numbers && numbers != bullets);
    QCOMPARE(numbers->format().style(), QTextListFormat::ListDecimal);
    // The second item numbers as 2., so the items share one list.
    QCOMPARE(numbers->itemText(BlockOf(doc, QStringLiteral("Number two"))), QStringLiteral("2."));

    // Table: a heading spanning two columns, a cell spanning two rows, backgrounds and borders.
    const QList<QTextTable *> tables = Tables(doc);
    QCOMPARE(tables.size(), 1);
    QTextTable *table = tables.first();
    QCOMPARE(table->rows(), 3);
    QCOMPARE(table->columns(), 3);
    QCOMPARE(CellText(table, 0, 0), QStringLiteral("Wide heading"));
    // Wide heading spans the first two columns, and Tall spans the last two rows.
    QCOMPARE(table->cellAt(0, 0).columnSpan(), 2);
    QCOMPARE(CellText(table, 1, 2), QStringLiteral("Tall"));
    QCOMPARE(table->cellAt(1, 2).rowSpan(), 2);
    QCOMPARE(table->cellAt(0, 0).format().background().color(), QColor(221, 221, 221));
    // The cell below the heading must have some top border.
    QVERIFY(table->cellAt(1, 0).format().toTableCellFormat().topBorder() > 0);

    // Picture and link.
    const QList<QTextImageFormat> pictures = Pictures(doc);
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(pictures.first().stringProperty(RichText::PictureKind), QStringLiteral("png"));
    // The stored bytes decode to the fixture's 16 by 12 pixel picture.
    QCOMPARE(QImage::fromData(pictures.first().property(RichText::PictureBytes).toByteArray()).size(),
             QSize(16, 12));
    QCOMPARE(FormatOf(doc, QStringLiteral("example link")).anchorHref(), QStringLiteral("https://example.org/"));

    // Page: A4 with 20 mm margins.
    const QTextFrameFormat root = doc.rootFrame()->frameFormat();
    // Millimetres converted from twips rarely come out exact, so each is compared within 0.1 mm.
    QVERIFY(qAbs(root.property(RichText::PageWidthMm).toDouble() - 210) < 0.1);
    QVERIFY(qAbs(root.property(RichText::PageHeightMm).toDouble() - 297) < 0.1);
    QVERIFY(qAbs(root.property(RichText::PageMarginLeftMm).toDouble() - 20) < 0.1);
}

void TestRtfReader::libreOfficeFixtureLaysOutAsLibreOffice_data()
{
    // Each row gives a text on the first page and which horizontal edge of it to compare: left,
    // centre or right.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("edge");   // Qt::AlignLeft, AlignHCenter or AlignRight

    QTest::newRow("centred") << QStringLiteral("Centred title") << int(Qt::AlignHCenter);
    QTest::newRow("right aligned") << QStringLiteral("Right aligned.") << int(Qt::AlignRight);
    QTest::newRow("indented half an inch") << QStringLiteral("Indented by half an inch.") << int(Qt::AlignLeft);
    QTest::newRow("bullet") << QStringLiteral("Bullet one") << int(Qt::AlignLeft);
    QTest::newRow("number") << QStringLiteral("Number one") << int(Qt::AlignLeft);
    // The table cells compare their left edges, which fall at the starts of their columns.
    QTest::newRow("first column") << QStringLiteral("Middle left") << int(Qt::AlignLeft);
    QTest::newRow("second column") << QStringLiteral("Bottom centre") << int(Qt::AlignLeft);
    QTest::newRow("third column") << QStringLiteral("Top right") << int(Qt::AlignLeft);
}

// The LibreOffice fixture, read and printed by us, puts its paragraphs,
// indents, lists and table columns where LibreOffice itself prints them
// (libreoffice.pdf, made with the fixture by scripts/make-rtf-fixtures.sh).
void TestRtfReader::libreOfficeFixtureLaysOutAsLibreOffice()
{
    QFETCH(QString, text);
    QFETCH(int, edge);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    TRichViewPDF writer;   // A4 with 20 mm margins, as the fixture's page
    QFile file(DataPath(QStringLiteral("libreoffice.rtf")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    TRtfReader reader;
    // The fixture is read straight into the PDF writer's view and then exported.
    QVERIFY2(reader.read(&file, &writer.RichView()), qPrintable(reader.errorString()));
    const QString ours = folder.filePath(QStringLiteral("ours.pdf"));
    writer.Export(ours);

    // Finds the text on the first page of a PDF and returns its bounding box; a PDF that fails to
    // load, or lacks the text, gives a null rectangle.
    const auto place = [&text](const QString &path) {
        QPdfDocument pdf;
        if (pdf.load(path) != QPdfDocument::Error::None)
            return QRectF();
        // The index into the page's text is used as the start of a selection as long as the text.
        const qsizetype at = pdf.getAllText(0).text().indexOf(text);
        return at < 0 ? QRectF() : pdf.getSelectionAtIndex(0, int(at), int(text.size())).boundingRectangle();
    };
    const QRectF mine = place(ours);
    const QRectF theirs = place(DataPath(QStringLiteral("libreoffice.pdf")));
    QVERIFY2(!mine.isNull() && !theirs.isNull(), qPrintable(text + QStringLiteral(" is not on the first page")));
    // Picks the left, right or centre x of a box according to the row's edge.
    const auto x = [edge](const QRectF &box) {
        return edge == Qt::AlignLeft ? box.left() : edge == Qt::AlignRight ? box.right() : box.center().x();
    };
    // Positions are in PDF points; within 2 points counts as the same place.
    QVERIFY2(qAbs(x(mine) - x(theirs)) < 2,
             qPrintable(QStringLiteral("ours at %1 pt, LibreOffice's at %2 pt").arg(x(mine)).arg(x(theirs))));
}

void TestRtfReader::pandocFixture()
{
    const TRtfRead read = ReadRtf(ReadFile(DataPath(QStringLiteral("pandoc.rtf"))));
    QVERIFY2(read.ok, qPrintable(read.error));
    const QTextDocument &doc = *read.document;
    QCOMPARE(Text(doc).trimmed(), QString::fromUtf8(ReadFile(DataPath(QStringLiteral("pandoc.txt")))).trimmed());
    QCOMPARE(FormatOf(doc, QStringLiteral("Session notes")).fontWeight(), int(QFont::Bold));
    QVERIFY(FormatOf(doc, QStringLiteral("emphasis")).fontItalic());
    QCOMPARE(FormatOf(doc, QStringLiteral("strong")).fontWeight(), int(QFont::Bold));
    QCOMPARE(FormatOf(doc, QStringLiteral("link text")).anchorHref(), QStringLiteral("https://example.org/help"));
    // pandoc writes list items as text with a hanging indent, and a paragraph
    // mark before each \cell, which word processors show as an empty paragraph.
    const QTextBlockFormat item = BlockOf(doc, QStringLiteral("apples")).blockFormat();
    QCOMPARE(item.leftMargin(), 24.0);   // a quarter inch
    // A negative first-line indent of the same size makes the hanging line; the item stays a plain
    // paragraph, not a list item.
    QCOMPARE(item.textIndent(), -24.0);
    QVERIFY(!BlockOf(doc, QStringLiteral("apples")).textList());
    const QList<QTextTable *> tables = Tables(doc);
    QCOMPARE(tables.size(), 1);
    QCOMPARE(tables.first()->rows(), 3);
    QCOMPARE(tables.first()->columns(), 2);
    QCOMPARE(CellText(tables.first(), 2, 1), QStringLiteral("4 weeks\n"));
    const QTextTableCellFormat heading = tables.first()->cellAt(0, 0).format().toTableCellFormat();
    // The 0.5 points are stored as they are and drawn at 0.5 × 96 / 72 ≈ 0.67 Qt units.
    QCOMPARE(heading.doubleProperty(RichText::CellBorderBottomWidth), 0.5);   // points
    QCOMPARE(heading.bottomBorder(), QtUnits(0.5));
    // Body cells have no bottom border.
    QCOMPARE(tables.first()->cellAt(1, 0).format().toTableCellFormat().bottomBorder(), 0.0);
}

// ---------------------------------------------------------------- round trips

void TestRtfReader::roundTripOfSample()
{
    // The sample is written, read back and compared with SameDocument, which fills difference with
    // a report when the two documents differ.
    const std::unique_ptr<QTextDocument> sample = MakeRichSample();
    const QByteArray rtf = WriteRtf(*sample);
    const TRtfRead read = ReadRtf(rtf);
    QVERIFY2(read.ok, qPrintable(read.error));
    QString difference;
    QVERIFY2(SameDocument(*sample, *read.document, &difference), qPrintable(difference));
    // Writing what was read gives the same file again.
    QCOMPARE(WriteRtf(*read.document), rtf);
}

// The round trip runs once for each fixture file.
void TestRtfReader::roundTripOfFixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("LibreOffice") << QStringLiteral("libreoffice.rtf");
    QTest::newRow("pandoc") << QStringLiteral("pandoc.rtf");
}

void TestRtfReader::roundTripOfFixtures()
{
    // What the reader makes of other programs' files survives our writer and reader.
    QFETCH(QString, file);
    const TRtfRead first = ReadRtf(ReadFile(DataPath(file)));
    QVERIFY2(first.ok, qPrintable(first.error));
    // The second read starts from the writer's output of the first document.
    const TRtfRead second = ReadRtf(WriteRtf(*first.document));
    QVERIFY2(second.ok, qPrintable(second.error));
    // A page layout the file did not give is written as the writer's default.
    QTextFrameFormat page = first.document->rootFrame()->frameFormat();
    const QTextFrameFormat written = second.document->rootFrame()->frameFormat();
    // The loop relies on the page and background ids forming one contiguous range from PageWidthMm
    // to DocumentBackgroundPicture.
    for (int id = RichText::PageWidthMm; id <= RichText::DocumentBackgroundPicture; ++id) {
        // Only ids the file left out and the writer filled in are copied, so the values the file
        // did give must still survive unchanged.
        if (!page.hasProperty(id) && written.hasProperty(id))
            page.setProperty(id, written.property(id));
    }
    // The first document is changed in place to hold the merged page format before the comparison.
    first.document->rootFrame()->setFrameFormat(page);
    QString difference;
    QVERIFY2(SameDocument(*first.document, *second.document, &difference), qPrintable(difference));
}

// Expands to the main function that runs TestRtfReader; the .moc include after it is needed
// because the Q_OBJECT class is declared in a .cpp file.
KAVRO_TEST_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
