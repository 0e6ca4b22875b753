#include "testmain.h"
#include "richlistbullet.h"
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
};

namespace {

struct TRead {
    std::unique_ptr<QTextDocument> document = std::make_unique<QTextDocument>();
    bool ok = false;
    QString error;
};

TRead Read(const QByteArray &rtf, const TRtfReaderLimits &limits = {})
{
    TRead result;
    QBuffer buffer;
    buffer.setData(rtf);
    buffer.open(QIODevice::ReadOnly);
    TRtfReader reader(limits);
    result.ok = reader.read(&buffer, result.document.get());
    result.error = reader.errorString();
    return result;
}

QByteArray Write(const QTextDocument &document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TRtfWriter writer;
    if (!writer.write(&buffer, &document))
        qWarning("writing failed");
    return buffer.data();
}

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
    const TRead read = Read(rtf);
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
    const TRead read = Read(rtf);
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(Text(*read.document).trimmed(),
             QStringLiteral("Dear colleague,\u2028the report is attached.\nRegards"));
    QVERIFY(!read.document->toPlainText().contains(u'<'));
}

KAVRO_TEST_MAIN(TestRtfStructure)
#include "tst_rtfstructure.moc"
