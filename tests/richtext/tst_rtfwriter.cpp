/*
 * Tests the RTF writer from three sides. First, documents built by Case or taken from the shared
 * rich sample are written with WriteRtf, read back through TRtfReader and compared with
 * SameDocument. Second, StructureError and a brace scan check the bytes themselves: ASCII only,
 * balanced groups, and private words kept inside groups that open with \*. Substring checks also
 * confirm the standard control words other readers use. Third, where soffice is on the path, the
 * RTF is converted to PDF, and page count, page size and text positions are compared with
 * QPdfDocument.
 */
#include "richlistbullet.h"
#include "richsample.h"
#include "rtfio.h"
#include "richtextproperties.h"
#include "rtfreader.h"
#include "rtfwriter.h"
#include "trvpdf.h"
#include "testmain.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

// The RTF writer: documents come back unchanged through our reader, the file
// is well-formed pure-ASCII RTF whose private groups other readers skip, the
// standard words word processors rely on are there, and where LibreOffice is
// installed it shows the pages as the program does.
class TestRtfWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rtfEscapeText_data();
    void rtfEscapeText();
    void richSampleRoundTrip();
    void roundTrip_data();
    void roundTrip();
    void fileIsWellFormed_data();
    void fileIsWellFormed();
    void privateGroupsAreIgnorable();
    void otherReadersGetStandardWords_data();
    void otherReadersGetStandardWords();
    void nestedTableKeepsItsText();
    void writeErrors();
    void libreOfficeShowsThePages();
    void libreOfficePlacesLengthsAsWeDo();
};

namespace {

// Reads RTF bytes into a new document, which comes back even when reading fails. The reader's
// message is stored only on failure and only when error is given, so callers check error, not the
// pointer.
std::unique_ptr<QTextDocument> Read(const QByteArray &bytes, QString *error = nullptr)
{
    auto doc = std::make_unique<QTextDocument>();
    // QBuffer takes a non-const QByteArray pointer, so it reads a local copy of the const input.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    TRtfReader reader;
    if (!reader.read(&buffer, doc.get()) && error)
        *error = reader.errorString();
    return doc;
}

// A document with its page layout set, as the editor's documents carry it.
std::unique_ptr<QTextDocument> NewDocument()
{
    auto doc = std::make_unique<QTextDocument>();
    QTextFrameFormat root = doc->rootFrame()->frameFormat();
    // A4 portrait, 210 by 297 mm, with 20 mm on every side; the edited copy takes effect only when
    // set back on the root frame.
    root.setProperty(RichText::PageWidthMm, 210.0);
    root.setProperty(RichText::PageHeightMm, 297.0);
    root.setProperty(RichText::PageMarginLeftMm, 20.0);
    root.setProperty(RichText::PageMarginTopMm, 20.0);
    root.setProperty(RichText::PageMarginRightMm, 20.0);
    root.setProperty(RichText::PageMarginBottomMm, 20.0);
    doc->rootFrame()->setFrameFormat(root);
    return doc;
}

QTextCharFormat Body()
{
    return RichSample::Font(QStringLiteral("Arial"), 12);
}

QTextBlockFormat Single()
{
    return RichSample::Paragraph(Qt::AlignLeft, 1.0);
}

// One paragraph per text, in lists of the given formats (an invalid format: no list).
void AddListItems(QTextCursor &cursor, const QTextListFormat &format, const QStringList &texts)
{
    // The first text's block becomes a new list through createList, and later texts join that
    // list. Each call therefore makes one list of its own, and two calls in a row give two
    // separate lists.
    QTextList *list = nullptr;
    for (const QString &text : texts) {
        // Each item gets a fresh paragraph after the cursor's block, so the block before the call
        // stays out of the list.
        cursor.insertBlock(Single(), Body());
        if (list)
            list->add(cursor.block());
        else
            list = cursor.createList(format);
        cursor.insertText(text, Body());
    }
}

QByteArray BmpBytes()
{
    // Encodes a 6 by 4 image of one colour as BMP in memory, for the picture case named after a
    // kind without a blip.
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Builds the document a roundTrip row names. A name matching no branch gives the same page-only
// document as "empty", so a misspelt row name still passes, testing only an empty page.
std::unique_ptr<QTextDocument> Case(const QString &name)
{
    auto doc = NewDocument();
    QTextCursor cursor(doc.get());
    // The first block, which every document has, gets the same formats as the blocks inserted
    // later, so a case's paragraphs share one format unless it sets another.
    cursor.setBlockFormat(Single());
    cursor.setBlockCharFormat(Body());
    if (name == u"empty") {
        // nothing more
    } else if (name == u"unicode and RTF's own characters") {
        // Mixes the characters RTF escapes, braces, backslash and quotes, with Latin-1 letters,
        // Greek, CJK, the euro sign and an emoji beyond U+FFFF that needs a surrogate pair.
        cursor.insertText(QStringLiteral("Grüße {braces} back\\slash \"quoted\" – Ελληνικά 日本語 😀 €"),
                          Body());
    } else if (name == u"tabs and line breaks") {
        // A tab and a line separator stay inside one paragraph; the two insertBlock calls then
        // leave an empty paragraph before the last text.
        cursor.insertText(QStringLiteral("Name:\tValue") + QChar::LineSeparator + QStringLiteral("next line"), Body());
        cursor.insertBlock(Single(), Body());
        cursor.insertBlock(Single(), Body());
        cursor.insertText(QStringLiteral("after two paragraphs, one empty"), Body());
    } else if (name == u"superscript and subscript") {
        // Each digit is its own run with vertical alignment set, between runs of plain body text.
        QTextCharFormat up = Body();
        up.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        QTextCharFormat down = Body();
        down.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        cursor.insertText(QStringLiteral("m"), Body());
        cursor.insertText(QStringLiteral("2"), up);
        cursor.insertText(QStringLiteral(" H"), Body());
        cursor.insertText(QStringLiteral("2"), down);
        cursor.insertText(QStringLiteral("O"), Body());
    } else if (name == u"list styles and number texts") {
        cursor.insertText(QStringLiteral("Lists:"), Body());
        const QList<QTextListFormat::Style> styles = {
            QTextListFormat::ListCircle, QTextListFormat::ListSquare, QTextListFormat::ListLowerAlpha,
            QTextListFormat::ListUpperAlpha, QTextListFormat::ListLowerRoman, QTextListFormat::ListUpperRoman};
        for (QTextListFormat::Style style : styles) {
            QTextListFormat format;
            format.setStyle(style);
            format.setIndent(1);
            AddListItems(cursor, format, {QStringLiteral("one"), QStringLiteral("two")});
        }
        // After six styles of two items each comes a decimal list drawn with a prefix and a
        // suffix, as "(1)".
        QTextListFormat bracketed;
        bracketed.setStyle(QTextListFormat::ListDecimal);
        bracketed.setIndent(1);
        bracketed.setNumberPrefix(QStringLiteral("("));
        bracketed.setNumberSuffix(QStringLiteral(")"));
        AddListItems(cursor, bracketed, {QStringLiteral("first"), QStringLiteral("second")});
    } else if (name == u"bullet characters of their own") {
        cursor.insertText(QStringLiteral("Bullets:"), Body());
        // Five bullets set as characters of their own, one beyond U+FFFF so that it takes two
        // UTF-16 units.
        for (const QString &bullet : {QStringLiteral("\u2713"), QStringLiteral("\u2013"), QStringLiteral("\u27A2"),
                                      QStringLiteral("\U0001F642"), QStringLiteral("\u25E6")}) {
            QTextListFormat format;
            RichListBullet::SetBullet(format, bullet);
            format.setIndent(2);
            AddListItems(cursor, format, {QStringLiteral("one"), QStringLiteral("two")});
        }
    } else if (name == u"nested and consecutive lists") {
        // The inner list's indent of 2 places it under the outer list at indent 1.
        QTextListFormat outer;
        outer.setStyle(QTextListFormat::ListDecimal);
        outer.setIndent(1);
        QTextListFormat inner;
        inner.setStyle(QTextListFormat::ListLowerAlpha);
        inner.setIndent(2);
        cursor.insertText(QStringLiteral("Steps:"), Body());
        AddListItems(cursor, outer, {QStringLiteral("one"), QStringLiteral("two")});
        AddListItems(cursor, inner, {QStringLiteral("two a"), QStringLiteral("two b")});
        // A list of its own right after: its numbers start again.
        AddListItems(cursor, outer, {QStringLiteral("again one"), QStringLiteral("again two")});
    } else if (name == u"picture of a kind without a blip") {
        const QByteArray bmp = BmpBytes();
        // The image is registered as a resource under the same name the picture format uses, so
        // the document can find it when laid out.
        doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("bitmap.bmp")), QImage::fromData(bmp));
        QTextImageFormat picture = RichSample::Picture(QStringLiteral("bitmap.bmp"), bmp, QStringLiteral("bmp"),
                                                       QTextCharFormat::AlignMiddle);
        picture.setWidth(12);
        picture.setHeight(8);
        picture.setProperty(RichText::ItemName, QStringLiteral("Bitmap"));
        cursor.insertText(QStringLiteral("A bitmap "), Body());
        // The same picture inserted twice checks that the second copy is written and read back as
        // well.
        cursor.insertImage(picture);
        cursor.insertImage(picture);
        cursor.insertText(QStringLiteral(" twice."), Body());
    } else if (name == u"hyperlink beside text and another link") {
        QTextCharFormat link = Body();
        link.setAnchor(true);
        // The href holds non-ASCII letters and a query with '&' and '=', which the round trip must
        // keep.
        link.setAnchorHref(QStringLiteral("https://example.org/suche?q=Grüße&page=2"));
        link.setFontUnderline(true);
        cursor.insertText(QStringLiteral("See "), Body());
        cursor.insertText(QStringLiteral("the search"), link);
        // The same format with another href straight after gives two adjacent links with different
        // targets, which must come back as two.
        link.setAnchorHref(QStringLiteral("mailto:office@example.org"));
        cursor.insertText(QStringLiteral(" or mail us"), link);
        cursor.insertText(QStringLiteral("."), Body());
    } else if (name == u"background picture and Letter landscape") {
        QTextFrameFormat root = doc->rootFrame()->frameFormat();
        // 279.4 by 215.9 mm is US Letter, 11 by 8.5 inches, here turned landscape.
        root.setProperty(RichText::PageWidthMm, 279.4);
        root.setProperty(RichText::PageHeightMm, 215.9);
        root.setProperty(RichText::PageLandscape, true);
        root.setProperty(RichText::DocumentBackgroundPicture, RichSample::PngBytes());
        doc->rootFrame()->setFrameFormat(root);
        cursor.insertText(QStringLiteral("On a picture."), Body());
    } else if (name == u"background picture centred") {
        QTextFrameFormat root = doc->rootFrame()->frameFormat();
        root.setProperty(RichText::DocumentBackgroundColor, QColor(240, 250, 255));
        root.setProperty(RichText::DocumentBackgroundPicture, RichSample::JpegBytes());
        // A colour under a JPEG placed in the middle, so colour, picture and position all go
        // through together.
        root.setProperty(RichText::DocumentBackgroundPosition, int(RichText::TBackgroundPosition::Centered));
        doc->rootFrame()->setFrameFormat(root);
        cursor.insertText(QStringLiteral("Over a picture in the middle."), Body());
    } else if (name == u"table in a list's neighbourhood") {
        QTextListFormat bullets;
        bullets.setStyle(QTextListFormat::ListDisc);
        bullets.setIndent(1);
        // A one-item bullet list straight before the table checks that list and table stay apart
        // on the way back.
        AddListItems(cursor, bullets, {QStringLiteral("before")});
        QTextTableFormat format;
        format.setBorderCollapse(true);
        format.setCellPadding(3);
        QTextTable *table = cursor.insertTable(2, 2, format);
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 2; ++column) {
                QTextTableCell cell = table->cellAt(row, column);
                QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                RichSample::SetCellBorders(cellFormat, 0.75, 0.75, 0.75, 0.75, QColor(Qt::black));
                cell.setFormat(cellFormat);
                QTextCursor inCell = cell.firstCursorPosition();
                inCell.setBlockFormat(Single());
                inCell.setBlockCharFormat(Body());
                inCell.insertText(QStringLiteral("%1%2").arg(row).arg(column), Body());
                if (row == 1 && column == 1) {
                    inCell.insertBlock(Single(), Body());
                    inCell.insertText(QStringLiteral("second paragraph"), Body());
                }
            }
        }
        // Qt keeps a paragraph after every table. Moving from the table's last position to the
        // next block lands in it, so "after" follows the table instead of joining the last cell.
        cursor = table->lastCursorPosition();
        cursor.movePosition(QTextCursor::NextBlock);
        cursor.insertText(QStringLiteral("after"), Body());
    } else if (name == u"table as Qt makes it") {
        // Qt's own defaults: a border round the table and each cell, spaced cells.
        QTextTable *table = cursor.insertTable(2, 3, QTextTableFormat());
        // Only the last cell gets text; the other five stay empty.
        table->cellAt(1, 2).firstCursorPosition().insertText(QStringLiteral("last"), Body());
    } else if (name == u"table with a coloured border and columns in per cent") {
        QTextTableFormat format;
        format.setBorder(2);
        format.setBorderBrush(QColor(0, 0, 160));
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setCellSpacing(0);
        format.setBorderCollapse(true);
        format.setAlignment(Qt::AlignHCenter);
        format.setHeaderRowCount(1);
        // The table takes 80% of the width, split 25% and 75% between its columns; one header row
        // marks the first row as heading.
        format.setWidth(QTextLength(QTextLength::PercentageLength, 80));
        format.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 25),
                                          QTextLength(QTextLength::PercentageLength, 75)});
        QTextTable *table = cursor.insertTable(2, 2, format);
        table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("heading"), Body());
    } else if (name == u"table with a background, a fixed width and spacing") {
        QTextTableFormat format;
        format.setBorder(4);
        format.setBorderBrush(QColor(160, 0, 0));
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setCellSpacing(6);
        format.setCellPadding(8);
        format.setBorderCollapse(false);
        format.setAlignment(Qt::AlignRight);
        format.setBackground(QColor(255, 250, 220));
        // A fixed width of 480 with spacing between borders that are not collapsed. One cell also
        // has its own background, bottom alignment and four borders of different widths, one of
        // them zero.
        format.setWidth(QTextLength(QTextLength::FixedLength, 480));
        QTextTable *table = cursor.insertTable(2, 2, format);
        QTextTableCell cell = table->cellAt(1, 1);
        QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
        cellFormat.setBackground(QColor(220, 240, 255));
        cellFormat.setVerticalAlignment(QTextCharFormat::AlignBottom);
        RichSample::SetCellBorders(cellFormat, 3, 0, 1.5, 6, QColor(0, 128, 0));
        cell.setFormat(cellFormat);
        cell.firstCursorPosition().insertText(QStringLiteral("total"), Body());
    }
    return doc;
}

// Where a well-formed file goes wrong; empty when it does not.
QString StructureError(const QByteArray &rtf)
{
    // Checks bytes only, not words. The file must start with {\rtf1, every byte must be below
    // 0x80, braces must balance, and only white space may follow the outermost group.
    if (!rtf.startsWith("{\\rtf1"))
        return QStringLiteral("no {\\rtf1 at the start");
    int depth = 0;
    for (qsizetype at = 0; at < rtf.size(); ++at) {
        const char c = rtf.at(at);
        if (static_cast<unsigned char>(c) >= 0x80)
            return QStringLiteral("byte %1 beyond ASCII at %2").arg(int(static_cast<unsigned char>(c))).arg(at);
        // Skipping the byte after every backslash also skips the first letter of each control
        // word, which never matters because letters are not braces.
        if (c == '\\') {
            ++at;   // an escaped brace or backslash is text
            continue;
        }
        if (c == '{')
            ++depth;
        // Example: "{\rtf1 a}b" returns to depth 0 at the brace and "b" follows, so it is
        // reported. A newline after the brace passes because it is trimmed.
        if (c == '}' && --depth == 0 && !rtf.mid(at + 1).trimmed().isEmpty())
            return QStringLiteral("text after the closing brace at %1").arg(at);
        // A "}" at depth 0 drops to -1; the check above skips it since -1 is not 0, and it is
        // caught here.
        if (depth < 0)
            return QStringLiteral("a group closed twice at %1").arg(at);
    }
    // Non-empty only when groups stay open; "{\rtf1{" for instance leaves 2.
    return depth == 0 ? QString() : QStringLiteral("%1 groups left open").arg(depth);
}

// Converts with LibreOffice into the folder; the path of the result, or empty.
QString Convert(const QString &soffice, const QString &source, const QString &format, const QTemporaryDir &folder)
{
    // The merged output is never read; only the converted file's existence counts, not the exit
    // code.
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A user installation inside the temporary folder keeps the conversion off the user's own
    // profile.
    const QString profile = QStringLiteral("-env:UserInstallation=file://") + folder.filePath(QStringLiteral("profile"));
    process.start(soffice, {profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"), format,
                            QStringLiteral("--outdir"), folder.path(), source});
    // Waits up to 120000 ms, two minutes. On timeout the process is killed and waited for, so it
    // does not outlive the test, and no path is returned.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // The output is named after the source: sample.rtf with format pdf gives sample.pdf in the
    // folder.
    const QString result = folder.filePath(QFileInfo(source).completeBaseName() + u'.' + format);
    return QFile::exists(result) ? result : QString();
}

}

void TestRtfWriter::rtfEscapeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("rtf");

    QTest::newRow("plain") << "Plain text." << QByteArray("Plain text.");
    // Backslash and braces each get a backslash before them.
    QTest::newRow("RTF's own characters") << "a\\b{c}d" << QByteArray("a\\\\b\\{c\\}d");
    // The space after \tab ends the word, so the following letter cannot join it.
    QTest::newRow("tab") << "a\tb" << QByteArray("a\\tab b");
    // CRLF, LF, CR and U+2028 each become one \line; the CRLF pair does not give two.
    QTest::newRow("line breaks of every kind") << QStringLiteral("a\r\nb\nc\rd\u2028e")
                                               << QByteArray("a\\line b\\line c\\line d\\line e");
    QTest::newRow("Latin-1") << QStringLiteral("Grüße") << QByteArray("Gr\\u252?\\u223?e");
    // N is a signed 16-bit number: 0xFB01 is 64257, and 64257 - 65536 = -1279.
    QTest::newRow("beyond 0x7FFF is negative") << QStringLiteral("\uFB01") << QByteArray("\\u-1279?");
    // U+1F600 is the pair 0xD83D 0xDE00: 55357 - 65536 = -10179 and 56832 - 65536 = -8704.
    QTest::newRow("surrogate pair unit by unit") << QStringLiteral("😀") << QByteArray("\\u-10179?\\u-8704?");
    // Control characters other than tab and line breaks leave no trace in the output.
    QTest::newRow("control characters dropped") << QStringLiteral("a\u0001b\u001Fc") << QByteArray("abc");
}

void TestRtfWriter::rtfEscapeText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, rtf);
    QCOMPARE(RtfEscapeText(text), rtf);
}

// Everything the layer carries comes back through our reader.
void TestRtfWriter::richSampleRoundTrip()
{
    const std::unique_ptr<QTextDocument> original = MakeRichSample();
    const QByteArray rtf = WriteRtf(*original);
    QString error;
    const std::unique_ptr<QTextDocument> back = Read(rtf, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QString difference;
    // difference holds what SameDocument reports and is printed on failure.
    QVERIFY2(SameDocument(*original, *back, &difference), qPrintable(difference));
    // Written again, the file is the same.
    QCOMPARE(WriteRtf(*back), rtf);
}

void TestRtfWriter::roundTrip_data()
{
    // These rows also serve fileIsWellFormed_data, which calls this function and then adds two
    // more.
    QTest::addColumn<QString>("name");
    for (const char *name : {"empty", "unicode and RTF's own characters", "tabs and line breaks",
                             "superscript and subscript", "list styles and number texts", "bullet characters of their own",
                             "nested and consecutive lists", "picture of a kind without a blip",
                             "hyperlink beside text and another link", "background picture and Letter landscape",
                             "background picture centred",
                             "table in a list's neighbourhood", "table as Qt makes it",
                             "table with a coloured border and columns in per cent",
                             "table with a background, a fixed width and spacing"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestRtfWriter::roundTrip()
{
    QFETCH(QString, name);
    const std::unique_ptr<QTextDocument> original = Case(name);
    const QByteArray rtf = WriteRtf(*original);
    QString error;
    const std::unique_ptr<QTextDocument> back = Read(rtf, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QString difference;
    // On failure the whole RTF is printed after the difference, so the written words can be
    // inspected.
    QVERIFY2(SameDocument(*original, *back, &difference), qPrintable(difference + u'\n' + QString::fromLatin1(rtf)));
}

void TestRtfWriter::fileIsWellFormed_data()
{
    // Adds this function's rows under the "name" column declared in roundTrip_data, which both
    // tests share.
    roundTrip_data();
    QTest::newRow("rich sample") << QStringLiteral("rich sample");
    QTest::newRow("long document") << QStringLiteral("long document");
}

// Pure ASCII, every group closed, nothing after the document's group.
void TestRtfWriter::fileIsWellFormed()
{
    QFETCH(QString, name);
    // The two extra names are resolved here because Case does not know them: the rich sample, and
    // MakeRichPages(3) for a document of several pages.
    std::unique_ptr<QTextDocument> doc = name == u"rich sample" ? MakeRichSample()
                                         : name == u"long document" ? MakeRichPages(3)
                                                                    : Case(name);
    const QByteArray rtf = WriteRtf(*doc);
    const QString error = StructureError(rtf);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

// Each of our words stands in a group that starts with \* and one of our
// words, so a reader that does not know them skips the whole group.
void TestRtfWriter::privateGroupsAreIgnorable()
{
    const std::unique_ptr<QTextDocument> doc = MakeRichSample();
    QTextFrameFormat root = doc->rootFrame()->frameFormat();
    root.setProperty(RichText::DocumentBackgroundPicture, RichSample::PngBytes());
    doc->rootFrame()->setFrameFormat(root);
    const QByteArray rtf = WriteRtf(*doc);

    // One flag per open group, the bottom one for outside any group. A group counts as private
    // when its parent is, or when its first 9 bytes are "{\*\" followed by the private prefix.
    QList<bool> privateGroup = {false};
    int found = 0;
    for (qsizetype at = 0; at < rtf.size(); ++at) {
        const char c = rtf.at(at);
        const char next = at + 1 < rtf.size() ? rtf.at(at + 1) : '\0';
        // Escaped brace or backslash: the next byte is skipped, so it neither opens nor closes a
        // group nor starts a word.
        if (c == '\\' && (next == '{' || next == '}' || next == '\\')) {
            ++at;
        } else if (c == '{') {
            privateGroup.append(privateGroup.last() || rtf.mid(at, 9) == "{\\*\\kavro");
        } else if (c == '}') {
            privateGroup.removeLast();
        } else if (rtf.mid(at, 6) == "\\kavro") {
            ++found;
            QVERIFY2(privateGroup.last(), rtf.mid(std::max<qsizetype>(0, at - 40), 80).constData());
        }
    }
    // The sample has overline, names, tags, a middle-aligned picture, a line and a background.
    QVERIFY2(found >= 12, qPrintable(QString::number(found)));
}

void TestRtfWriter::otherReadersGetStandardWords_data()
{
    QTest::addColumn<QByteArray>("expected");

    // Sizes are in twips, 1440 to the inch. 297 mm gives 16838 and 210 mm gives 11906, so width
    // above height means landscape.
    QTest::newRow("A4 landscape paper") << QByteArray("\\paperw16838\\paperh11906");
    QTest::newRow("landscape") << QByteArray("\\landscape");
    // 1134 twips is 20 mm; 850, 1417 and 1701 are 15, 25 and 30 mm.
    QTest::newRow("margins") << QByteArray("\\margl1134\\margr850\\margt1417\\margb1701");
    QTest::newRow("default tab stops every half inch") << QByteArray("\\deftab720");
    // At 15 twips per unit, \li360 is 24 units, \fi270 is 18 and \sb90 is 6.
    QTest::newRow("indents at 15 twips to the unit") << QByteArray("\\li360\\ri180\\fi270\\sb90\\sa90");
    QTest::newRow("tab stops") << QByteArray("\\tx1440\\tqc\\tx3600\\tqr\\tx6000");
    QTest::newRow("table border for other readers") << QByteArray("\\trbrdrt\\brdrs\\brdrw15");
    QTest::newRow("bold run") << QByteArray("\\b");
    QTest::newRow("text background") << QByteArray("\\chcbpat");
    QTest::newRow("paragraph border") << QByteArray("\\brdrl\\brdrs\\brdrw30");
    // With \slmult1, \sl counts in 240ths of a line: 360 is one and a half lines and 480 is
    // double.
    QTest::newRow("one and a half lines") << QByteArray("\\sl360\\slmult1");
    QTest::newRow("double spacing") << QByteArray("\\sl480\\slmult1");
    QTest::newRow("list table") << QByteArray("{\\*\\listtable");
    QTest::newRow("list of a paragraph") << QByteArray("\\ls1\\ilvl0");
    QTest::newRow("number for readers without lists") << QByteArray("{\\pntext");
    QTest::newRow("page break") << QByteArray("\\pagebb");
    QTest::newRow("vertical merge") << QByteArray("\\clvmgf");
    QTest::newRow("merged below") << QByteArray("\\clvmrg");
    QTest::newRow("cell middle") << QByteArray("\\clvertalc");
    QTest::newRow("cell background") << QByteArray("\\clcbpat");
    QTest::newRow("PNG picture") << QByteArray("\\pngblip");
    QTest::newRow("JPEG picture") << QByteArray("\\jpegblip");
    QTest::newRow("hyperlink") << QByteArray("{\\field{\\*\\fldinst{HYPERLINK \"https://example.org/help?page=1\"}}");
    QTest::newRow("line as a bottom border") << QByteArray("\\brdrb\\brdrs\\brdrw30\\brdrcf");
    // fillColor takes red + green×256 + blue×65536: 255 + 64000 + 15073280 = 15137535.
    QTest::newRow("page colour (255, 250, 230)") << QByteArray("{\\sn fillColor}{\\sv 15137535}");
}

// What word processors read: the sample's page, formats, lists, tables,
// pictures, links and background in standard RTF, not only in our groups.
void TestRtfWriter::otherReadersGetStandardWords()
{
    QFETCH(QByteArray, expected);
    const std::unique_ptr<QTextDocument> doc = MakeRichSample();
    const QByteArray rtf = WriteRtf(*doc);
    // Each row looks for its words anywhere in the file, so their order and what stands between
    // them are not checked.
    QVERIFY2(rtf.contains(expected), expected.constData());
}

// A table in a table's cell is written as RTF's nested table; our reader
// keeps its text.
void TestRtfWriter::nestedTableKeepsItsText()
{
    auto doc = NewDocument();
    QTextCursor cursor(doc.get());
    // The inner table goes into the outer table's second cell, which makes it a table two levels
    // deep.
    QTextTable *outer = cursor.insertTable(1, 2);
    outer->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("outer left"), Body());
    QTextCursor inCell = outer->cellAt(0, 1).firstCursorPosition();
    QTextTable *inner = inCell.insertTable(2, 1);
    inner->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("inner top"), Body());
    inner->cellAt(1, 0).firstCursorPosition().insertText(QStringLiteral("inner bottom"), Body());

    const QByteArray rtf = WriteRtf(*doc);
    QVERIFY(StructureError(rtf).isEmpty());
    QVERIFY(rtf.contains("\\itap2"));
    // One \nestcell per inner cell and one \nestrow per inner row: two rows of one cell each.
    QCOMPARE(rtf.count("\\nestcell"), 2);
    QCOMPARE(rtf.count("\\nestrow"), 2);
    QString error;
    const std::unique_ptr<QTextDocument> back = Read(rtf, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Only the texts are checked here, not that the inner table comes back as a table.
    const QString text = back->toPlainText();
    for (const QString &part :
         {QStringLiteral("outer left"), QStringLiteral("inner top"), QStringLiteral("inner bottom")})
        QVERIFY2(text.contains(part), qPrintable(text));
}

void TestRtfWriter::writeErrors()
{
    QTextDocument doc;
    TRtfWriter writer;
    QBuffer closed;
    // A QBuffer that was never opened cannot be written, so write fails and leaves a non-empty
    // message.
    QVERIFY(!writer.write(&closed, &doc));
    QVERIFY(writer.hasError());
    QVERIFY(!writer.errorString().isEmpty());

    QBuffer open;
    open.open(QIODevice::WriteOnly);
    // A null document is refused as well. The same writer then succeeds on a valid pair and
    // hasError turns false, so an error does not stick between writes.
    QVERIFY(!writer.write(&open, nullptr));
    QVERIFY(writer.write(&open, &doc));
    QVERIFY(!writer.hasError());
}

// LibreOffice, where it is installed, turns the sample into the same two
// landscape pages the program prints, with the texts of both.
void TestRtfWriter::libreOfficeShowsThePages()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // Without soffice on the path the test is skipped, not failed.
    if (soffice.isEmpty())
        QSKIP("LibreOffice is not installed");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString source = folder.filePath(QStringLiteral("sample.rtf"));
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The sample document lives only for this statement; its RTF is what goes to the file.
    file.write(WriteRtf(*MakeRichSample()));
    file.close();

    const QString pdfPath = Convert(soffice, source, QStringLiteral("pdf"), folder);
    QVERIFY2(!pdfPath.isEmpty(), "LibreOffice made no PDF");
    QPdfDocument pdf;
    QCOMPARE(pdf.load(pdfPath), QPdfDocument::Error::None);
    // Two pages, the first 841.9 by 595.3 points, that is A4 landscape: 297 and 210 mm at 72/25.4
    // points per mm, within 2 points.
    QCOMPARE(pdf.pageCount(), 2);
    const QSizeF size = pdf.pagePointSize(0);
    QVERIFY2(qAbs(size.width() - 841.9) < 2 && qAbs(size.height() - 595.3) < 2,
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    const QString first = pdf.getAllText(0).text();
    const QString second = pdf.getAllText(1).text();
    for (const QString &text : {QStringLiteral("Session report"), QStringLiteral("bold italic on yellow"),
                                QStringLiteral("Second bullet"), QStringLiteral("Step three")})
        QVERIFY2(first.contains(text), qPrintable(text + QStringLiteral(" not on page 1: ") + first));
    for (const QString &text : {QStringLiteral("This paragraph starts a new page."), QStringLiteral("Merged heading"),
                                QStringLiteral("Bottom centre"), QStringLiteral("the help page")})
        QVERIFY2(second.contains(text), qPrintable(text + QStringLiteral(" not on page 2: ") + second));
    // The text starts at the left margin of 20 mm.
    const QRectF title = pdf.getAllText(0).boundingRectangle();
    // 20 mm is 20 / 25.4 × 72 ≈ 56.7 points; the check allows the first text to start up to 2
    // points left of that.
    QVERIFY2(title.left() > 20 / 25.4 * 72 - 2, qPrintable(QString::number(title.left())));
}

// Lengths are written at the size the program lays them out: an indent, a
// picture's width, a tab stop and a table column each move the text after
// them to the same place in LibreOffice's PDF of our RTF as in our own PDF.
void TestRtfWriter::libreOfficePlacesLengthsAsWeDo()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QSKIP("LibreOffice is not installed");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());

    // One document is exported both by the program's own PDF path and, as RTF, through soffice, so
    // both PDFs come from the same source.
    TRichViewPDF ours;
    QTextDocument &doc = ours.RichView();
    QTextCursor cursor(&doc);
    const QTextCharFormat body = RichSample::Font(QStringLiteral("Liberation Serif"), 12);
    QTextBlockFormat onNewPage;
    // Every block after the first starts a new page, so each page holds one measured text and its
    // left edge measures one length.
    onNewPage.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);

    QTextBlockFormat indented;
    indented.setLeftMargin(96);   // an inch
    cursor.setBlockFormat(indented);
    cursor.insertText(QStringLiteral("Indented"), body);

    cursor.insertBlock(onNewPage, body);
    QTextImageFormat picture = RichSample::Picture(QStringLiteral("blue.png"), RichSample::ImageBytes(20, 10, Qt::blue, "PNG"),
                                                   QStringLiteral("png"), QTextCharFormat::AlignBaseline);
    // At 96 to the inch, 192 is two inches, or 144 points, so "After" starts that far past the
    // margin.
    picture.setWidth(192);        // two inches
    picture.setHeight(96);
    cursor.insertImage(picture);
    cursor.insertText(QStringLiteral("After"), body);

    QTextBlockFormat tabbed = onNewPage;
    // A left tab at 144 is one and a half inches, 108 points; the leading tab moves "Tabbed"
    // there.
    tabbed.setTabPositions({QTextOption::Tab(144, QTextOption::LeftTab)});
    cursor.insertBlock(tabbed, body);
    cursor.insertText(QStringLiteral("\tTabbed"), body);

    cursor.insertBlock(onNewPage, body);
    // Two columns of 192 each. The first cell stays empty, so "Column" starts one column width in.
    QTextTable *table = cursor.insertTable(1, 2, RichSample::BareTable({192, 192}));
    table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("Column"), body);

    const QString pdfPath = folder.filePath(QStringLiteral("ours.pdf"));
    ours.Export(pdfPath);
    const QString rtfPath = folder.filePath(QStringLiteral("theirs.rtf"));
    QFile file(rtfPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(WriteRtf(doc));
    file.close();
    const QString theirPath = Convert(soffice, rtfPath, QStringLiteral("pdf"), folder);
    QVERIFY2(!theirPath.isEmpty(), "LibreOffice made no PDF");

    QPdfDocument mine;
    QPdfDocument theirs;
    QCOMPARE(mine.load(pdfPath), QPdfDocument::Error::None);
    QCOMPARE(theirs.load(theirPath), QPdfDocument::Error::None);
    // Equal page counts are required; texts holds one entry for each of the four pages the breaks
    // should give.
    QCOMPARE(theirs.pageCount(), mine.pageCount());
    const QStringList texts = {QStringLiteral("Indented"), QStringLiteral("After"), QStringLiteral("Tabbed"),
                               QStringLiteral("Column")};
    for (int page = 0; page < mine.pageCount(); ++page) {
        // The left edge of all text on the page, in points; within 1 point of each other counts as
        // the same place.
        const double left = mine.getAllText(page).boundingRectangle().left();
        const double theirLeft = theirs.getAllText(page).boundingRectangle().left();
        QVERIFY2(theirs.getAllText(page).text().contains(texts.at(page)), qPrintable(texts.at(page)));
        QVERIFY2(qAbs(left - theirLeft) < 1,
                 qPrintable(QStringLiteral("%1: ours at %2 pt, LibreOffice at %3 pt")
                                .arg(texts.at(page)).arg(left).arg(theirLeft)));
    }
}

KAVRO_TEST_MAIN(TestRtfWriter)
#include "tst_rtfwriter.moc"
