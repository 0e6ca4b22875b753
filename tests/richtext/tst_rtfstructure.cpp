#include "rtfio.h"
#include "testmain.h"
#include "richlistnumber.h"
#include "richtextproperties.h"
#include "rtfreader.h"
#include "rtfwriter.h"

#include <QBuffer>
#include <QFile>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <memory>

// RTF as other programs write it: groups nested thousands deep, tables in
// table cells, and lists that restart or mark their items with a character
// of a symbol font.
class TestRtfStructure : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deepNestingIsFlattened_data();
    void deepNestingIsFlattened();
    void htmlMessageReadsAsItsText();

    void nestedTablesAreTablesInCells_data();
    void nestedTablesAreTablesInCells();
    void nestedTableRoundTrip();

    void listNumbersAsDrawn_data();
    void listNumbersAsDrawn();
    void bulletCharacters_data();
    void bulletCharacters();
    void listsRoundTrip_data();
    void listsRoundTrip();
};

namespace {

QByteArray ReadFile(const QString &name)
{
    QFile file(QStringLiteral(KAVRO_SOURCE_DIR "/tests/richtext/data/structure/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qWarning("%s is missing", qPrintable(name));
    return file.readAll();
}

// Every block's text, table cells included, one line each.
QString Text(const QTextDocument &document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines.join(u'\n');
}

// The document's frames and paragraphs as a line of text: "[...]" a table
// with its cells "{...}" in row order, paragraphs separated by "|".
QString Structure(const QTextFrame *frame);

QString CellStructure(const QTextTableCell &cell)
{
    QStringList parts;
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        if (const QTextFrame *child = it.currentFrame())
            parts << Structure(child);
        else
            parts << it.currentBlock().text();
    }
    return u'{' + parts.join(u'|') + u'}';
}

QString Structure(const QTextFrame *frame)
{
    QStringList parts;
    if (const auto *table = qobject_cast<const QTextTable *>(frame)) {
        for (int row = 0; row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                if (cell.row() == row && cell.column() == column)
                    parts << CellStructure(cell);
            }
            parts << QStringLiteral("/");
        }
        return u'[' + parts.join(QString()) + u']';
    }
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame *child = it.currentFrame())
            parts << Structure(child);
        else
            parts << it.currentBlock().text();
    }
    return parts.join(u'|');
}

QTextBlock BlockOf(const QTextDocument &document, const QString &text)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.text() == text)
            return block;
    }
    return {};
}

// What marks a list item: its bullet character or its number as drawn.
QString Marker(const QTextBlock &block)
{
    const QTextList *list = block.textList();
    if (!list)
        return QStringLiteral("(no list)");
    return RichListNumber::MarkerText(*list, block);
}

// Each list item with its marker, the bullet's own font and start number.
QStringList ListItems(const QTextDocument &document)
{
    QStringList items;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (const QTextList *list = block.textList()) {
            const QTextListFormat format = list->format();
            items << QStringLiteral("%1 %2 %3 %4")
                         .arg(Marker(block), block.text(), format.stringProperty(RichText::ListBulletFont))
                         .arg(format.intProperty(RichText::ListStart));
        }
    }
    return items;
}

} // namespace

// ---------------------------------------------------------------- deep nesting

void TestRtfStructure::deepNestingIsFlattened_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("expected");
    // Formatting opened deep inside ends with its group only where the stack
    // keeps the group; past the limit, the braces still pair up, so the text
    // after the whole nesting is outside every group again.
    QTest::newRow("within the limit") << 100 << QStringLiteral("before\ninside\nafter");
    QTest::newRow("at the limit") << 255 << QStringLiteral("before\ninside\nafter");
    QTest::newRow("far beyond the limit") << 3000 << QStringLiteral("before\ninside\nafter");
}

void TestRtfStructure::deepNestingIsFlattened()
{
    QFETCH(int, depth);
    QFETCH(QString, expected);
    const QByteArray rtf = "{\\rtf1\\ansi before\\par " + QByteArray("{\\b ").repeated(depth) + "inside\\par"
                           + QByteArray(depth, '}') + "{\\*\\unknown hidden}after\\par}";
    const TRtfRead read = ReadRtf(rtf);
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(Text(*read.document).trimmed(), expected);
    const QTextBlock after = read.document->findBlock(read.document->toPlainText().indexOf(u"after"));
    QVERIFY(after.isValid());
    QCOMPARE(QTextCursor(after).charFormat().fontWeight() > QFont::Normal, false);
}

// A message kept as HTML inside RTF: the HTML tags are in ignorable groups,
// the RTF-only parts between \htmlrtf and \htmlrtf0, and each element opens
// a group of its own, so that long messages nest thousands deep.
void TestRtfStructure::htmlMessageReadsAsItsText()
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\fromhtml1 \\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n"
                     "{\\*\\htmltag19 <html>}{\\*\\htmltag34 <body>}\\htmlrtf {\\htmlrtf0 ";
    const int depth = 3000;
    for (int i = 0; i < depth; ++i)
        rtf += "{\\*\\htmltag84 <div>}\\htmlrtf {\\htmlrtf0 ";
    rtf += "Dear colleague,{\\*\\htmltag116 <br>}\\htmlrtf \\line\\htmlrtf0 the report is attached."
           "{\\*\\htmltag244 <o:p>}{\\*\\htmltag252 </o:p>}\\htmlrtf\\par\\htmlrtf0 ";
    for (int i = 0; i < depth; ++i)
        rtf += "\\htmlrtf }\\htmlrtf0 {\\*\\htmltag92 </div>}";
    rtf += "{\\*\\htmltag64 <p>}\\htmlrtf {\\htmlrtf0 Regards\\htmlrtf\\par}\\htmlrtf0 {\\*\\htmltag72 </p>}"
           "\\htmlrtf }\\htmlrtf0 {\\*\\htmltag27 </body>}{\\*\\htmltag3 </html>}}";
    const TRtfRead read = ReadRtf(rtf);
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(Text(*read.document).trimmed(),
             QStringLiteral("Dear colleague,\u2028the report is attached.\nRegards"));
    QVERIFY(!read.document->toPlainText().contains(u'<'));
}

// ---------------------------------------------------------------- nested tables

void TestRtfStructure::nestedTablesAreTablesInCells_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("structure");
    // Written by LibreOffice from an HTML page: a table in the second cell,
    // between two paragraphs of that cell.
    QTest::newRow("LibreOffice") << ReadFile(QStringLiteral("libreoffice-nested.rtf"))
                                 << QStringLiteral("Before the table|[{Outer A1}{Outer B1 top|"
                                                   "[{Inner 1}{Inner 2}/{Inner 3}{Inner 4}/]|Outer B1 bottom}/"
                                                   "{Outer A2}{Outer B2}/]|Between");
    // The inner row defined before its cells, and a table two levels deep.
    QTest::newRow("three levels")
        << QByteArray("{\\rtf1\\ansi \\trowd\\cellx3000\\cellx6000"
                      "\\pard\\intbl\\itap1 a\\cell"
                      "\\pard\\intbl\\itap2 b\\nestcell"
                      "\\pard\\intbl\\itap3 c\\nestcell d\\nestcell"
                      "\\pard\\intbl\\itap3{\\*\\nesttableprops\\trowd\\cellx500\\cellx1000\\nestrow}{\\nonesttables\\par}"
                      "\\pard\\intbl\\itap2\\nestcell"
                      "\\pard\\intbl\\itap2{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}{\\nonesttables\\par}"
                      "\\pard\\intbl\\itap1 e\\cell\\row\\pard after\\par}")
        << QStringLiteral("|[{a}{|[{b}{|[{c}{d}/]|}/]|e}/]|after");
    // Qt keeps a paragraph before a table at the start of a document or cell.
    // Inner cells without their row's end still land in the outer cell.
    QTest::newRow("inner row left open")
        << QByteArray("{\\rtf1 \\trowd\\cellx3000\\pard\\intbl\\itap2 x\\nestcell y\\nestcell"
                      "\\pard\\intbl\\itap1 z\\cell\\row\\pard after\\par}")
        << QStringLiteral("|[{|[{x}{y}/]|z}/]|after");
}

void TestRtfStructure::nestedTablesAreTablesInCells()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, structure);
    const TRtfRead read = ReadRtf(rtf);
    QVERIFY2(read.ok, qPrintable(read.error));
    QString found = Structure(read.document->rootFrame());
    // Only what the cases look at: the trailing paragraphs after them.
    const qsizetype end = found.indexOf(structure.section(u'|', -1));
    QCOMPARE(found.left(end < 0 ? found.size() : end + structure.section(u'|', -1).size()), structure);
}

// Our file of a table in a table's cell reads back the same, in our reader
// and in LibreOffice (its RTF of our file, made with "soffice --convert-to
// rtf", is kept beside).
void TestRtfStructure::nestedTableRoundTrip()
{
    const TRtfRead first = ReadRtf(ReadFile(QStringLiteral("libreoffice-nested.rtf")));
    QVERIFY2(first.ok, qPrintable(first.error));
    const QByteArray written = WriteRtf(*first.document);
    QVERIFY(written.contains("\\itap2"));
    QVERIFY(written.contains("\\nesttableprops"));
    const TRtfRead second = ReadRtf(written);
    QVERIFY2(second.ok, qPrintable(second.error));
    QCOMPARE(Structure(second.document->rootFrame()), Structure(first.document->rootFrame()));
    const TRtfRead third = ReadRtf(WriteRtf(*second.document));
    QCOMPARE(Structure(third.document->rootFrame()), Structure(first.document->rootFrame()));

    const TRtfRead byOthers = ReadRtf(ReadFile(QStringLiteral("libreoffice-of-ours-nested.rtf")));
    QVERIFY2(byOthers.ok, qPrintable(byOthers.error));
    const QString theirs = Structure(byOthers.document->rootFrame());
    const QString ours = Structure(first.document->rootFrame());
    QVERIFY2(theirs.startsWith(ours.left(ours.indexOf(QStringLiteral("|Between")))), qPrintable(theirs));
}

// ---------------------------------------------------------------- lists

void TestRtfStructure::listNumbersAsDrawn_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<int>("start"); // kept for the file; 0: from 1
    const QString word = QStringLiteral("word-lists.rtf");
    QTest::newRow("first item") << word << "First" << "1." << 0;
    QTest::newRow("second item") << word << "Second" << "2." << 0;
    QTest::newRow("second level") << word << "Second a" << "a." << 0;
    // Another override of the same list counts on after a paragraph between.
    QTest::newRow("override of the same list") << word << "Third" << "3." << 0;
    QTest::newRow("override that starts again") << word << "Again first" << "1." << 0;
    QTest::newRow("counting on after the restart") << word << "Again second" << "2." << 0;
    QTest::newRow("start number") << word << "Seventh" << "(7)" << 7;
    const QString libreOffice = QStringLiteral("libreoffice-nested.rtf");
    QTest::newRow("LibreOffice first list") << libreOffice << "Three" << "3." << 0;
    QTest::newRow("LibreOffice list after a paragraph") << libreOffice << "Again one" << "1." << 0;
    QTest::newRow("LibreOffice list after it") << libreOffice << "Again two" << "2." << 0;
    QTest::newRow("LibreOffice start number") << QStringLiteral("libreoffice-start.rtf") << "Five" << "5." << 4;
}

void TestRtfStructure::listNumbersAsDrawn()
{
    QFETCH(QString, file);
    QFETCH(QString, item);
    QFETCH(QString, marker);
    QFETCH(int, start);
    const TRtfRead read = ReadRtf(ReadFile(file));
    QVERIFY2(read.ok, qPrintable(read.error));
    const QTextBlock block = BlockOf(*read.document, item);
    QVERIFY(block.isValid());
    // Qt 6.4 counts every list from 1; a list from another number is drawn by us.
    QCOMPARE(Marker(block), marker);
    QCOMPARE(block.textList()->format().intProperty(RichText::ListStart), start);
    // The number the file wrote as text is not repeated in the item's text.
    QCOMPARE(block.text(), item);
}

void TestRtfStructure::bulletCharacters_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("bullet");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("font");
    QTest::newRow("Symbol's dot") << "Symbol bullet" << "\u2022" << int(QTextListFormat::ListDisc) << "";
    QTest::newRow("letter o in Courier New")
        << "Courier bullet" << "o" << int(QTextListFormat::ListStyleUndefined) << "Courier New";
    QTest::newRow("Wingdings square, private code")
        << "Wingdings bullet" << "\u25AA" << int(QTextListFormat::ListSquare) << "";
    QTest::newRow("Wingdings square, byte")
        << "Wingdings byte bullet" << "\u25AA" << int(QTextListFormat::ListSquare) << "";
}

void TestRtfStructure::bulletCharacters()
{
    QFETCH(QString, item);
    QFETCH(QString, bullet);
    QFETCH(int, style);
    QFETCH(QString, font);
    const TRtfRead read = ReadRtf(ReadFile(QStringLiteral("word-lists.rtf")));
    QVERIFY2(read.ok, qPrintable(read.error));
    const QTextBlock block = BlockOf(*read.document, item);
    QVERIFY(block.isValid() && block.textList());
    const QTextListFormat format = block.textList()->format();
    QCOMPARE(Marker(block), bullet);
    QCOMPARE(int(format.style()), style);
    QCOMPARE(format.stringProperty(RichText::ListBulletFont), font);
}

void TestRtfStructure::listsRoundTrip_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("written"); // a part of what we write
    QTest::newRow("Word") << QStringLiteral("word-lists.rtf") << QByteArray("\\levelstartat7");
    QTest::newRow("LibreOffice") << QStringLiteral("libreoffice-nested.rtf") << QByteArray("\\levelstartat1");
    // Readers without lists get the number the list counts from.
    QTest::newRow("LibreOffice start number")
        << QStringLiteral("libreoffice-start.rtf") << QByteArray(" 5.\\tab}");
}

void TestRtfStructure::listsRoundTrip()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, written);
    const TRtfRead first = ReadRtf(ReadFile(file));
    QVERIFY2(first.ok, qPrintable(first.error));
    const QByteArray rtf = WriteRtf(*first.document);
    QVERIFY2(rtf.contains(written), rtf.constData());
    const TRtfRead second = ReadRtf(rtf);
    QVERIFY2(second.ok, qPrintable(second.error));
    QCOMPARE(ListItems(*second.document), ListItems(*first.document));
    QCOMPARE(Text(*second.document), Text(*first.document));
}

KAVRO_TEST_MAIN(TestRtfStructure)
#include "tst_rtfstructure.moc"
