/*
 * Exports rich text to PDF and reads the file back to check its text layer. ReadMap parses the hex
 * entries of a /ToUnicode CMap, and MappedPageText applies those maps to each glyph code drawn in
 * a page's content stream, as a viewer would. LigatureFont finds a font that shapes "fi" into one
 * glyph, and LaidOutLines gives the line breaks the page layout chose, so the exported lines can
 * be compared with them. The tests check MendToUnicodeMap on CMaps built by hand, then export
 * documents with ligatures, scripts the chosen font lacks, and characters no font has, checking
 * the text found and the warnings the writer collects.
 */
#include "pdftext.h"
#include "pdftextlayer.h"
#include "richpagebands.h"
#include "richpages.h"
#include "scripteddialogs.h"
#include "testmain.h"
#include "trvpdf.h"

#include <QFile>
#include <QFontDatabase>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

// The text layer of exported PDFs, which a viewer searches and copies from:
// words drawn with ligatures read as their letters, text in a script the
// paragraph's font lacks is drawn by another font and kept, and characters
// that no font has are reported.
class TestRichPdfText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toUnicodeMapIsMended_data();
    void toUnicodeMapIsMended();
    void ligaturesReadAsTheirLetters();
    void fallbackFontKeepsTheText_data();
    void fallbackFontKeepsTheText();
    void undrawnCharactersAreReported_data();
    void undrawnCharactersAreReported();
};

namespace {

// A 12-point format in the given family; the tests choose the family, so ligatures and font
// fallback depend on it.
QTextCharFormat Body(const QString &family)
{
    QTextCharFormat format;
    format.setFontFamilies({family});
    format.setFontPointSize(12);
    return format;
}

// Bytes are taken in pairs, high byte first, and a trailing odd byte is dropped. Surrogates stay
// as two QChars, so <D840DC00> becomes the single character U+20000, and <FB01> becomes U+FB01.
QString Utf16(const QByteArray &bigEndian)
{
    QString text;
    for (qsizetype index = 0; index + 1 < bigEndian.size(); index += 2)
        text += QChar(char16_t((uchar(bigEndian.at(index)) << 8) | uchar(bigEndian.at(index + 1))));
    return text;
}

// The entries of a /ToUnicode map, two-byte code to text, as a viewer reads
// them: bfchar pairs, and bfrange sections in both their forms.
QMap<int, QString> ReadMap(const QByteArray &cmap)
{
    // Matches hex strings (even "<>"), brackets and words only, so the section counts such as the
    // "2" before beginbfrange are skipped.
    static const QRegularExpression tokenPattern(QStringLiteral(R"(<[0-9A-Fa-f]*>|\[|\]|[A-Za-z]+)"));
    QStringList tokens;
    for (const QRegularExpressionMatch &match : tokenPattern.globalMatch(QString::fromLatin1(cmap)))
        tokens << match.captured();
    // Both strip the angle brackets: bytes decodes the hex into raw bytes, number reads it as a
    // code, so "<0010>" gives 16.
    const auto bytes = [](const QString &hex) { return QByteArray::fromHex(hex.mid(1, hex.size() - 2).toLatin1()); };
    const auto number = [](const QString &hex) { return hex.mid(1, hex.size() - 2).toInt(nullptr, 16); };
    QMap<int, QString> map;
    qsizetype at = 0;
    // Past the last token this returns an empty string, so every loop that runs while tokens start
    // with '<' ends there instead of reading beyond the list.
    const auto take = [&]() { return at < tokens.size() ? tokens.at(at++) : QString(); };
    while (at < tokens.size()) {
        const QString token = take();
        if (token == QStringLiteral("beginbfchar")) {
            // Pairs of code and text are read until the first token that is not hex, normally
            // endbfchar.
            for (QString code = take(); code.startsWith(u'<'); code = take())
                map.insert(number(code), Utf16(bytes(take())));
        } else if (token == QStringLiteral("beginbfrange")) {
            for (QString first = take(); first.startsWith(u'<'); first = take()) {
                const int from = number(first);
                const int to = number(take());
                const QString target = take();
                // Array form: the codes count up from `from`, one per text in the array, until the
                // closing bracket.
                if (target == QStringLiteral("[")) {
                    int code = from;
                    for (QString text = take(); text.startsWith(u'<'); text = take())
                        map.insert(code++, Utf16(bytes(text)));
                } else {
                    // Single-text form: the last UTF-16 unit goes up by one for each code, so
                    // <0010> <0014> <FB00> maps 16 to U+FB00 and 20 to U+FB04.
                    QString text = Utf16(bytes(target));
                    for (int code = from; code <= to; ++code) {
                        map.insert(code, text);
                        text.back() = QChar(char16_t(text.back().unicode() + 1));
                    }
                }
            }
        }
    }
    return map;
}

// QMap iterates in ascending key order, so the result reads like "3=fl 4=A", the form of the
// expected column.
QString Describe(const QMap<int, QString> &map)
{
    QStringList entries;
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry)
        entries << QStringLiteral("%1=%2").arg(entry.key()).arg(entry.value());
    return entries.join(u' ');
}

// The text of a page as the fonts' /ToUnicode maps give it, glyph by glyph
// in drawing order, with nothing added between glyphs: what a viewer that
// takes the maps at their word finds. Also counts the glyphs drawn.
QString MappedPageText(const QString &path, int page, int *glyphs = nullptr)
{
    QPDF pdf;
    pdf.processFile(QFile::encodeName(path).constData());
    QPDFPageObjectHelper helper = QPDFPageDocumentHelper(pdf).getAllPages().at(size_t(page));
    // The keys are the font resource names with their leading slash, as Tf names them in the
    // content stream, so a font selected while drawing finds its map.
    QPDFObjectHandle fonts = helper.getAttribute("/Resources", false).getKey("/Font");
    QMap<QString, QMap<int, QString>> maps;
    for (auto &[name, font] : fonts.ditems()) {
        QPDFObjectHandle map = font.getKey("/ToUnicode");
        // A font without a /ToUnicode stream gets no map, so its glyphs add nothing to the text
        // but still count as drawn.
        if (map.isStream()) {
            const std::shared_ptr<Buffer> data = map.getStreamData();
            maps.insert(QString::fromStdString(name),
                        ReadMap(QByteArray(reinterpret_cast<const char *>(data->getBuffer()), qsizetype(data->getSize()))));
        }
    }
    // The drawing is a series of operands, each series ended by its operator.
    struct TextShown : QPDFObjectHandle::ParserCallbacks
    {
        const QMap<QString, QMap<int, QString>> *Maps = nullptr;
        QString Text;
        QString Font;
        int Count = 0;
        std::vector<QPDFObjectHandle> Operands;

        // Each two bytes of a shown string are one glyph code, high byte first, so bytes 00 03
        // give code 3; a code missing from the map adds an empty string.
        void Show(const std::string &codes)
        {
            for (size_t index = 0; index + 1 < codes.size(); index += 2) {
                Text += Maps->value(Font).value((uchar(codes.at(index)) << 8) | uchar(codes.at(index + 1)));
                ++Count;
            }
        }
        // Operands pile up until an operator arrives. Tf takes its first operand, the font name.
        // Tj shows its last operand as one string. TJ shows the strings in its array and skips the
        // numbers, which are spacing adjustments. The operands are cleared after every operator,
        // so each operator sees only its own.
        void handleObject(QPDFObjectHandle item) override
        {
            if (!item.isOperator()) {
                Operands.push_back(item);
                return;
            }
            const std::string op = item.getOperatorValue();
            if (op == "Tf" && !Operands.empty())
                Font = QString::fromStdString(Operands.front().getName());
            else if (op == "Tj" && !Operands.empty())
                Show(Operands.back().getStringValue());
            else if (op == "TJ" && !Operands.empty()) {
                for (QPDFObjectHandle &part : Operands.back().aitems()) {
                    if (part.isString())
                        Show(part.getStringValue());
                }
            }
            Operands.clear();
        }
        void handleEOF() override {}
    } shown;
    shown.Maps = &maps;
    // The callbacks receive the page's content objects in drawing order, which Text keeps.
    helper.parseContents(&shown);
    const QString text = shown.Text;
    const int count = shown.Count;
    if (glyphs)
        *glyphs = count;
    return text;
}

// A font of this computer whose shaping draws "fi" as one glyph; empty when
// there is none.
QString LigatureFont()
{
    // A family that is not installed resolves to a substitute font, so the check relies on the
    // shaped result rather than on the name.
    for (const QString family : {QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Sans"),
                                 QStringLiteral("Nimbus Roman"), QStringLiteral("Times New Roman")}) {
        QFont font(family);
        font.setPointSize(12);
        QTextLayout layout(QStringLiteral("fi"), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        // A single run with a single glyph index means the two letters were drawn as one ligature
        // glyph.
        if (runs.size() == 1 && runs.first().glyphIndexes().size() == 1)
            return family;
    }
    return {};
}

// The lines of the first paragraph as the layout for the page breaks them.
QStringList LaidOutLines(const QTextDocument &doc)
{
    // A default page setup is used, and only the first block is read, since the test documents
    // hold one paragraph.
    const TRichPages pages(doc, TRichPageSetup());
    const QTextBlock block = pages.Layout().begin();
    QStringList lines;
    for (int index = 0; index < block.layout()->lineCount(); ++index) {
        const QTextLine line = block.layout()->lineAt(index);
        // Trimmed because the space at a break belongs to the line's text range but does not
        // appear as printed text.
        lines << block.text().mid(line.textStart(), line.textLength()).trimmed();
    }
    return lines;
}

}

void TestRichPdfText::toUnicodeMapIsMended_data()
{
    QTest::addColumn<QByteArray>("entries");   // the sections of the map
    QTest::addColumn<QString>("expected");    // code=text, in code order

    // Each row gives only the bfchar and bfrange sections; the test wraps them in the fixed header
    // and trailer. Code 9, the tab, must read back as a space.
    QTest::newRow("range with a list of texts")
        << QByteArray("2 beginbfrange\n<0000> <0000> <0000>\n<0001> <0004> [<FB01> <0072> <0009> <FB04>]\nendbfrange\n")
        << QStringLiteral("0=\u0000 1=fi 2=r 3=  4=ffl");
    QTest::newRow("range counting up from one text")
        << QByteArray("1 beginbfrange\n<0010> <0014> <FB00>\nendbfrange\n")
        << QStringLiteral("16=ff 17=fi 18=fl 19=ffi 20=ffl");
    QTest::newRow("single characters")
        << QByteArray("3 beginbfchar\n<0003> <FB02>\n<0004> <0041>\n<0005> <D840DC00>\nendbfchar\n")
        << QStringLiteral("3=fl 4=A 5=\U00020000");
    QTest::newRow("sections of both kinds")
        << QByteArray("1 beginbfchar\n<0001> <FB03>\nendbfchar\n1 beginbfrange\n<0002> <0003> [<0061> <FB06>]\nendbfrange\n")
        << QStringLiteral("1=ffi 2=a 3=st");
    QTest::newRow("nothing to mend")
        << QByteArray("1 beginbfrange\n<0001> <0003> [<0066> <0069> <4E2D>]\nendbfrange\n")
        << QStringLiteral("1=f 2=i 3=\u4E2D");
    QTest::newRow("compatibility forms other than ligatures stay")
        << QByteArray("1 beginbfrange\n<0001> <0003> [<FF21> <00B2> <FB1F>]\nendbfrange\n")
        << QStringLiteral("1=\uFF21 2=\u00B2 3=\uFB1F");
}

// The map rewritten keeps every code, writes each ligature character as its
// letters and the tab as a space, and leaves a map with neither untouched.
void TestRichPdfText::toUnicodeMapIsMended()
{
    QFETCH(QByteArray, entries);
    QFETCH(QString, expected);

    // The test later checks that these bytes stay at both ends, so only the sections between them
    // may be rewritten.
    const QByteArray head = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                            "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                            "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    const QByteArray tail = "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    const QByteArray cmap = head + entries + tail;
    const QByteArray mended = MendToUnicodeMap(cmap);
    QCOMPARE(Describe(ReadMap(mended)), expected);
    QVERIFY(mended.startsWith(head));
    QVERIFY(mended.endsWith(tail));
    // When the map as given already reads as expected, it needed no change and must come back byte
    // for byte.
    if (Describe(ReadMap(cmap)) == expected)
        QCOMPARE(mended, cmap);
}

// Words drawn with ligature glyphs are found by a search for their letters;
// the glyphs themselves stay, so the page looks as laid out, with its lines
// broken where the layout broke them.
void TestRichPdfText::ligaturesReadAsTheirLetters()
{
    const QString family = LigatureFont();
    if (family.isEmpty())
        QSKIP("No font on this computer draws ligatures.");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    TScriptedDialogs dialogs;
    TRichViewPDF writer;
    QTextCursor cursor(&writer.RichView());
    const QString words = QStringLiteral("first office affluent flow");
    // The words repeated eight times make a paragraph longer than one line, so there are line
    // breaks to compare.
    cursor.insertText(QStringLiteral("%1 ").arg(words).repeated(8).trimmed(), Body(family));
    const QStringList lines = LaidOutLines(writer.RichView());
    QVERIFY(lines.size() > 1);
    const QString path = folder.filePath(QStringLiteral("ligatures.pdf"));
    writer.Export(path);
    QVERIFY(writer.Warnings().isEmpty());

    int glyphs = 0;
    const QString mapped = MappedPageText(path, 0, &glyphs);
    for (const QString &word : words.split(u' '))
        QVERIFY2(mapped.contains(word), qPrintable(mapped));
    // MappedPageText puts nothing between glyphs, so this holds only if the spaces map to text and
    // each ligature maps to all of its letters.
    QVERIFY2(mapped.startsWith(words), qPrintable(mapped));
    // Fewer glyphs than letters: the ligatures are still drawn.
    QVERIFY2(glyphs < mapped.size(), qPrintable(QStringLiteral("%1 glyphs for %2").arg(glyphs).arg(mapped)));

    QPdfDocument pdf;
    QCOMPARE(pdf.load(path), QPdfDocument::Error::None);
    // The PDF reader separates lines with CR or LF; empty pieces are dropped and the rest trimmed
    // before comparing with the layout's lines.
    QStringList printed = pdf.getAllText(0).text().split(QRegularExpression(QStringLiteral("[\r\n]+")),
                                                         Qt::SkipEmptyParts);
    for (QString &line : printed)
        line = line.trimmed();
    QCOMPARE(printed, lines);
    QVERIFY(dialogs.Requests.isEmpty());
}

void TestRichPdfText::fallbackFontKeepsTheText_data()
{
    QTest::addColumn<int>("writingSystem");
    QTest::addColumn<QString>("text");

    QTest::newRow("chinese") << int(QFontDatabase::SimplifiedChinese) << QStringLiteral("病人的记录");
    QTest::newRow("japanese") << int(QFontDatabase::Japanese) << QStringLiteral("カルテの記録です");
    QTest::newRow("georgian") << int(QFontDatabase::Georgian) << QStringLiteral("ჩანაწერი");
}

// Text in a script the paragraph's font lacks is drawn by a font that has it,
// and the PDF's text holds it; nothing is reported.
void TestRichPdfText::fallbackFontKeepsTheText()
{
    QFETCH(int, writingSystem);
    QFETCH(QString, text);

    // The test is skipped when no installed family supports the script, since the fallback would
    // then have nothing to draw with.
    if (QFontDatabase::families(QFontDatabase::WritingSystem(writingSystem)).isEmpty())
        QSKIP("No font on this computer has this script.");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    TScriptedDialogs dialogs;
    TRichViewPDF writer;
    QTextCursor cursor(&writer.RichView());
    cursor.insertText(QStringLiteral("Name: "), Body(QStringLiteral("Times New Roman")));
    cursor.insertText(text, Body(QStringLiteral("Times New Roman")));
    const QString path = folder.filePath(QStringLiteral("script.pdf"));
    writer.Export(path);

    // Text drawn by a fallback font is not undrawn, so no warning is expected.
    QCOMPARE(writer.Warnings(), QStringList());
    QCOMPARE(PageTexts(path), QStringList(QStringLiteral("Name: ") + text));
    // The text is checked in two ways: through the reader behind PageTexts and through the fonts'
    // own maps.
    QVERIFY2(MappedPageText(path, 0).contains(text), qPrintable(MappedPageText(path, 0)));
}

void TestRichPdfText::undrawnCharactersAreReported_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("reported");

    // U+10FFFD is a private character that no font has.
    const QString undrawn = QString::fromUcs4(U"\U0010FFFD");
    // The character appears twice, yet the expected warnings hold a single entry, so it is
    // reported once.
    QTest::newRow("private character, twice") << QStringLiteral("paragraph") << QStringLiteral("a %1 b %1").arg(undrawn)
                                              << true;
    QTest::newRow("private character in a table") << QStringLiteral("table") << undrawn << true;
    QTest::newRow("plain text") << QStringLiteral("paragraph") << QStringLiteral("Session notes") << false;
    // No-break space, tab, soft hyphen, zero-width joiner, thin space and line separator draw
    // blank or nothing, and none of them may count as undrawn.
    QTest::newRow("spaces, tab, soft hyphen and joiners")
        << QStringLiteral("paragraph") << QStringLiteral("a\u00A0b\tc\u00ADd\u200De\u2009f\u2028g") << false;
    QTest::newRow("picture") << QStringLiteral("picture") << QStringLiteral("after the picture") << false;
    QTest::newRow("private character in the footer") << QStringLiteral("footer") << undrawn << true;
    QTest::newRow("plain footer") << QStringLiteral("footer") << QStringLiteral("Page 1") << false;
}

// A character that no font on this computer has is reported once, and the
// file is written all the same; spaces, controls and pictures are not.
void TestRichPdfText::undrawnCharactersAreReported()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(bool, reported);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    TScriptedDialogs dialogs;
    TRichViewPDF writer;
    QTextCursor cursor(&writer.RichView());
    // The text goes into the second cell of a one-by-two table after a paragraph, so the check
    // covers characters inside cells.
    if (kind == QStringLiteral("table")) {
        cursor.insertText(QStringLiteral("Before"), Body(QStringLiteral("Arial")));
        QTextTable *table = cursor.insertTable(1, 2);
        cursor = table->cellAt(0, 1).firstCursorPosition();
    } else if (kind == QStringLiteral("picture")) {
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::blue);
        writer.RichView().addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("blue.png")), image);
        QTextImageFormat picture;
        picture.setName(QStringLiteral("blue.png"));
        cursor.insertImage(picture);
    }
    // The body gets its own text, since an empty document writes no file. The text under test
    // appears only in the footer, which is set for all pages.
    if (kind == QStringLiteral("footer")) {
        cursor.insertText(QStringLiteral("Body"), Body(QStringLiteral("Arial")));
        QTextDocument footer;
        QTextCursor(&footer).insertText(text, Body(QStringLiteral("Arial")));
        SetRichPageBand(writer.RichView(), TPageBandKind::Footer, TPageBandPages::All, &footer);
    } else {
        cursor.insertText(text, Body(QStringLiteral("Arial")));
    }
    const QString path = folder.filePath(QStringLiteral("characters.pdf"));
    writer.Export(path);

    QVERIFY(QFile::exists(path));
    // The expected warning list has one entry or none, so a warning raised twice would fail the
    // comparison.
    const QStringList expected = reported ? QStringList(TRichViewPDF::UndrawnCharactersWarning()) : QStringList();
    QCOMPARE(writer.Warnings(), expected);
    // Pins the wording the user sees, so the message cannot change unnoticed.
    QCOMPARE(TRichViewPDF::UndrawnCharactersWarning(),
             QStringLiteral("Some characters could not be drawn: no font on this computer has them."));
    QVERIFY(dialogs.Requests.isEmpty());
}

KAVRO_TEST_MAIN(TestRichPdfText)
#include "tst_richpdftext.moc"
