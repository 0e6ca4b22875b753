/*
 * Tests numbered lists that start from a number other than 1. RichListNumber draws these lists
 * itself, while a list from 1 stays with Qt's own numbering. Helpers build a one-list document
 * through RichListNumber::SetNumbering, read each item's marker back through MarkerText, and move
 * documents to and from RTF bytes with TRtfWriter and TRtfReader. Each test then follows one path
 * the numbering takes: marker text for each kind of number, the native format, RTF, a PDF export,
 * typing a new item, and the HTML and Markdown export. Every path is expected to bring back the
 * same first number and kind of number.
 */
#include "nativeformat.h"
#include "richlistbullet.h"
#include "richlistexport.h"
#include "richlistnumber.h"
#include "richtextproperties.h"
#include "rtfreader.h"
#include "rtfwriter.h"
#include "scripteddialogs.h"
#include "testmain.h"
#include "trvpdf.h"

#include <QBuffer>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <memory>
#include <utility>

// Numbered lists that count from a number of their own: Qt counts every list
// from 1, so these are drawn by us, and every reader and writer keeps their
// first number and kind of number.
class TestRichListNumbers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void markerText_data();
    void markerText();
    void numbersAsQtWritesThem_data();
    void numbersAsQtWritesThem();
    void listFromOneIsQtsOwn();
    void printedNumbersStartFromTheList();
    void nativeFormatKeepsTheNumbering();
    void earlierNativeFileShowsItsStart();
    void rtfKeepsTheNumbering_data();
    void rtfKeepsTheNumbering();
    void enterCountsOn();
    void htmlListStartsFromItsNumber();
    void markdownListStartsFromItsNumber();
};

namespace {

using Style = QTextListFormat::Style;

// A document of one list, numbered `style` from `start`, with one item per text.
std::unique_ptr<QTextDocument> ListDocument(Style style, int start, const QStringList &items,
                                            const QString &prefix = QString(), const QString &suffix = QString())
{
    auto doc = std::make_unique<QTextDocument>();
    QTextListFormat format;
    // Prefix and suffix are set only when given, so an empty argument leaves the format's default
    // in place.
    if (!prefix.isEmpty())
        format.setNumberPrefix(prefix);
    if (!suffix.isEmpty())
        format.setNumberSuffix(suffix);
    // The numbering is set on the format before the list exists, so createList hands the first
    // item the whole numbering.
    RichListNumber::SetNumbering(format, style, start);
    QTextCursor cursor(doc.get());
    for (qsizetype index = 0; index < items.size(); ++index) {
        // The first item turns the cursor's block into the list; each later insertBlock splits off
        // a block that keeps the block format and so stays in the same list.
        if (index == 0)
            cursor.createList(format);
        else
            cursor.insertBlock();
        cursor.insertText(items.at(index));
    }
    return doc;
}

// Texts "item 1" to "item <count>"; a count of zero or less gives an empty list, and ListDocument
// then makes no list at all.
QStringList Items(int count)
{
    QStringList items;
    for (int index = 1; index <= count; ++index)
        items << QStringLiteral("item %1").arg(index);
    return items;
}

// Each list item as "marker text".
QStringList Markers(const QTextDocument &doc)
{
    QStringList markers;
    // Blocks outside any list are skipped, so a paragraph after the list adds nothing; an item
    // reads e.g. "5. Fifth item".
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (const QTextList *list = block.textList())
            markers << RichListNumber::MarkerText(*list, block) + u' ' + block.text();
    }
    return markers;
}

QByteArray RtfOf(const QTextDocument &doc)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TRtfWriter writer;
    // An empty array stands for a failed write, so a later contains check fails and prints the
    // empty output.
    return writer.write(&buffer, &doc) ? bytes : QByteArray();
}

// The bytes are taken by value because QBuffer needs a non-const array to read from.
bool ReadRtf(QByteArray rtf, QTextDocument &doc)
{
    QBuffer buffer(&rtf);
    buffer.open(QIODevice::ReadOnly);
    return TRtfReader().read(&buffer, &doc);
}

// A list of the list table that counts from 5, its items numbered "5." on.
const QByteArray FromFive = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}"
                            "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat5"
                            "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid1}}"
                            "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}"
                            "\\pard\\ls1\\ilvl0\\fi-360\\li720 Fifth item\\par"
                            "\\pard\\ls1\\ilvl0\\fi-360\\li720 Sixth item\\par"
                            "\\pard After the list\\par}";

} // namespace

void TestRichListNumbers::markerText_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("marker");
    const int decimal = QTextListFormat::ListDecimal;
    const int lowerAlpha = QTextListFormat::ListLowerAlpha;
    const int upperAlpha = QTextListFormat::ListUpperAlpha;
    const int lowerRoman = QTextListFormat::ListLowerRoman;
    const int upperRoman = QTextListFormat::ListUpperRoman;
    // Each row's marker belongs to the item at index, numbered start + index: 5 + 2 gives "7." and
    // 998 + 3 gives "1001.".
    QTest::newRow("decimal, first item") << decimal << 5 << 0 << "" << "" << "5.";
    QTest::newRow("decimal, third item") << decimal << 5 << 2 << "" << "" << "7.";
    QTest::newRow("decimal from 0") << decimal << 0 << 0 << "" << "" << "0.";
    QTest::newRow("decimal, many digits") << decimal << 998 << 3 << "" << "" << "1001.";
    // Letters run a to z and then aa, so 26 + 1 = 27 gives "aa", and 702 + 1 = 703, one past ZZ,
    // gives "AAA".
    QTest::newRow("letters") << lowerAlpha << 5 << 1 << "" << "" << "f.";
    QTest::newRow("letters past z") << lowerAlpha << 26 << 1 << "" << "" << "aa.";
    QTest::newRow("capitals past ZZ") << upperAlpha << 702 << 1 << "" << "" << "AAA.";
    // A number that letters cannot show falls back to decimal, so letters at 0 give "0.".
    QTest::newRow("letters have no 0") << lowerAlpha << 0 << 0 << "" << "" << "0.";
    QTest::newRow("roman") << lowerRoman << 5 << 1 << "" << "" << "vi.";
    QTest::newRow("roman nine") << upperRoman << 4 << 5 << "" << "" << "IX.";
    // 1990 + 4 = 1994, written MCMXCIV.
    QTest::newRow("roman 1994") << upperRoman << 1990 << 4 << "" << "" << "MCMXCIV.";
    // Roman numerals stop below 5000, so 4999 + 1 = 5000 falls back to decimal "5000.".
    QTest::newRow("roman ends before 5000") << upperRoman << 4999 << 1 << "" << "" << "5000.";
    QTest::newRow("prefix and suffix") << decimal << 7 << 0 << "(" << ")" << "(7)";
    QTest::newRow("letters with a bracket") << lowerAlpha << 3 << 0 << "" << ")" << "c)";
}

void TestRichListNumbers::markerText()
{
    QFETCH(int, style);
    QFETCH(int, start);
    QFETCH(int, index);
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);
    QFETCH(QString, marker);
    // Items(index + 1) makes the block at index the list's last item, so findBlockByNumber(index)
    // lands on it.
    const auto doc = ListDocument(Style(style), start, Items(index + 1), prefix, suffix);
    const QTextBlock block = doc->findBlockByNumber(index);
    QVERIFY(block.textList());
    const QTextListFormat format = block.textList()->format();
    // Qt draws no marker of its own; ours counts from the list's start.
    QCOMPARE(format.style(), QTextListFormat::ListStyleUndefined);
    // An own number also counts as an own bullet, but one with no bullet text.
    QVERIFY(RichListBullet::IsOwnBullet(format));
    QVERIFY(RichListBullet::Bullet(format).isEmpty());
    QCOMPARE(int(RichListNumber::Style(format)), style);
    QCOMPARE(RichListNumber::Start(format), start);
    QCOMPARE(RichListNumber::MarkerText(*block.textList(), block), marker);
}

void TestRichListNumbers::numbersAsQtWritesThem_data()
{
    QTest::addColumn<int>("style");
    QTest::newRow("decimal") << int(QTextListFormat::ListDecimal);
    QTest::newRow("lower letters") << int(QTextListFormat::ListLowerAlpha);
    QTest::newRow("capitals") << int(QTextListFormat::ListUpperAlpha);
    QTest::newRow("lower roman") << int(QTextListFormat::ListLowerRoman);
    QTest::newRow("upper roman") << int(QTextListFormat::ListUpperRoman);
}

// A list from 2 on shows what Qt's own list from 1 shows from its second item.
void TestRichListNumbers::numbersAsQtWritesThem()
{
    QFETCH(int, style);
    // 760 items run the letters past ZZ (702) into three letters, and the roman numerals up to
    // 760.
    constexpr int Count = 760;
    // Qt's list from 1 stays Qt's own, so itemText gives Qt's marker; both lists carry the same
    // brackets, so prefix and suffix are compared too.
    const auto qts = ListDocument(Style(style), 1, Items(Count), QStringLiteral("["), QStringLiteral("]"));
    const auto ours = ListDocument(Style(style), 2, Items(Count - 1), QStringLiteral("["), QStringLiteral("]"));
    const QTextList *qtList = qts->begin().textList();
    const QTextList *ourList = ours->begin().textList();
    QVERIFY(qtList && ourList);
    for (int index = 0; index < Count - 1; ++index) {
        // Our item at index is numbered 2 + index, the same number as Qt's item at index + 1.
        const QString expected = qtList->itemText(qts->findBlockByNumber(index + 1));
        QCOMPARE(RichListNumber::MarkerText(*ourList, ours->findBlockByNumber(index)), expected);
    }
}

void TestRichListNumbers::listFromOneIsQtsOwn()
{
    // A list from 1 keeps Qt's style and gets none of the own-number properties.
    const auto doc = ListDocument(QTextListFormat::ListLowerRoman, 1, Items(3));
    const QTextBlock third = doc->findBlockByNumber(2);
    const QTextListFormat format = third.textList()->format();
    QCOMPARE(format.style(), QTextListFormat::ListLowerRoman);
    QVERIFY(!RichListBullet::IsOwnBullet(format));
    QVERIFY(!format.hasProperty(RichText::ListStart));
    QVERIFY(!format.hasProperty(RichText::ListNumberStyle));
    QCOMPARE(RichListNumber::MarkerText(*third.textList(), third), QStringLiteral("iii."));

    // Numbering again from 1 gives the list back to Qt; bullets take the numbering away.
    QTextListFormat renumbered;
    RichListNumber::SetNumbering(renumbered, QTextListFormat::ListUpperAlpha, 9);
    // The second call, from 1, must clear the start of 9 left by the first, handing the style back
    // to Qt.
    RichListNumber::SetNumbering(renumbered, QTextListFormat::ListUpperAlpha, 1);
    QCOMPARE(renumbered.style(), QTextListFormat::ListUpperAlpha);
    QVERIFY(!renumbered.hasProperty(RichText::ListNumberStyle));
    QTextListFormat bullets;
    RichListNumber::SetNumbering(bullets, QTextListFormat::ListDecimal, 9);
    // SetBullet after SetNumbering replaces the own number, so the format is no longer an own
    // number.
    RichListBullet::SetBullet(bullets, QStringLiteral("\u2713"));
    QVERIFY(!RichListNumber::IsOwnNumber(bullets));
    QCOMPARE(RichListBullet::Bullet(bullets), QStringLiteral("\u2713"));
}

// The printout and PDF draw the numbers through the same decorations as the editor.
void TestRichListNumbers::printedNumbersStartFromTheList()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    TScriptedDialogs dialogs;
    TRichViewPDF writer;
    // FromFive counts from 5, so the markers already read "5." and "6." before any export.
    QVERIFY(ReadRtf(FromFive, writer.RichView()));
    QCOMPARE(Markers(writer.RichView()), QStringList({"5. Fifth item", "6. Sixth item"}));
    const QString path = folder.filePath(QStringLiteral("numbers.pdf"));
    writer.Export(path);

    QPdfDocument pdf;
    QCOMPARE(pdf.load(path), QPdfDocument::Error::None);
    // Only page 0's text is searched; both items fit there.
    const QString text = pdf.getAllText(0).text();
    // Where a text stands on the page; null when it is not there.
    const auto place = [&](const QString &words) {
        const qsizetype at = text.indexOf(words);
        // The box covers the character range of the first match only.
        return at < 0 ? QRectF() : pdf.getSelectionAtIndex(0, int(at), int(words.size())).boundingRectangle();
    };
    const QList<std::pair<QString, QString>> items = {{QStringLiteral("5."), QStringLiteral("Fifth item")},
                                                      {QStringLiteral("6."), QStringLiteral("Sixth item")}};
    for (const auto &[number, item] : items) {
        const QRectF numberPlace = place(number);
        const QRectF itemPlace = place(item);
        QVERIFY2(!numberPlace.isNull() && !itemPlace.isNull(), qPrintable(text));
        // On the item's line, before its text.
        QVERIFY(numberPlace.center().y() > itemPlace.top() && numberPlace.center().y() < itemPlace.bottom());
        // The number ends before the item's text begins.
        QVERIFY(numberPlace.right() <= itemPlace.left());
    }
    // Neither "1." nor "2." may appear, so no Qt numbering from 1 was printed beside ours; the
    // item texts contain neither.
    QVERIFY2(!text.contains(u"1.") && !text.contains(u"2."), qPrintable(text));
    // No request may reach the scripted dialogs during the export.
    QVERIFY(dialogs.Requests.isEmpty());
}

void TestRichListNumbers::nativeFormatKeepsTheNumbering()
{
    // Capitals from 5 with ")" after them: item 1 is E and item 2 is F.
    const auto doc = ListDocument(QTextListFormat::ListUpperAlpha, 5, Items(2), QString(), QStringLiteral(")"));
    QBuffer buffer;
    // The document goes through the native bytes and back into a fresh document.
    buffer.setData(NativeBytes(*doc));
    buffer.open(QIODevice::ReadOnly);
    QTextDocument read;
    QString error;
    QVERIFY2(ReadNative(&buffer, &read, &error), qPrintable(error));
    QCOMPARE(Markers(read), QStringList({"E) item 1", "F) item 2"}));
    const QTextListFormat format = read.begin().textList()->format();
    // After reading, the list is still ours: Qt's style is undefined, and the own style and start
    // are kept.
    QCOMPARE(format.style(), QTextListFormat::ListStyleUndefined);
    QCOMPARE(RichListNumber::Style(format), QTextListFormat::ListUpperAlpha);
    QCOMPARE(RichListNumber::Start(format), 5);
}

// Earlier versions wrote a list from 4 as a decimal list with its start beside.
void TestRichListNumbers::earlierNativeFileShowsItsStart()
{
    QTextDocument earlier;
    QTextListFormat format;
    // Built by hand as Qt's decimal style plus ListStart 4, without ListNumberStyle.
    format.setStyle(QTextListFormat::ListDecimal);
    format.setProperty(RichText::ListStart, 4);
    QTextCursor(&earlier).createList(format);
    // Each new cursor starts at position 0, so the text lands in the block that createList turned
    // into the list.
    QTextCursor(&earlier).insertText(QStringLiteral("fourth"));
    QBuffer buffer;
    buffer.setData(NativeBytes(earlier));
    buffer.open(QIODevice::ReadOnly);
    QTextDocument read;
    QVERIFY(ReadNative(&buffer, &read));
    QCOMPARE(Markers(read), QStringList({"4. fourth"}));
    // The reader turns such a list into an own number, so MarkerText shows "4.".
    QVERIFY(RichListNumber::IsOwnNumber(read.begin().textList()->format()));
}

void TestRichListNumbers::rtfKeepsTheNumbering_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("start");
    QTest::addColumn<QByteArray>("written");   // a part of what we write
    QTest::addColumn<QStringList>("markers");
    // Each row's written bytes must appear in the writer's RTF: for list rows, the level's number
    // format and start value.
    QTest::newRow("decimal from 5")
        << int(QTextListFormat::ListDecimal) << 5 << QByteArray("\\levelnfc0\\levelnfcn0\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat5")
        << QStringList({"5. item 1", "6. item 2"});
    QTest::newRow("roman from 4")
        << int(QTextListFormat::ListLowerRoman) << 4 << QByteArray("\\levelnfc2\\levelnfcn2\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat4")
        << QStringList({"iv. item 1", "v. item 2"});
    // Readers without lists see the numbers as written before each item.
    QTest::newRow("letters from 5, as text")
        << int(QTextListFormat::ListLowerAlpha) << 5 << QByteArray(" f.\\tab}")
        << QStringList({"e. item 1", "f. item 2"});
    // A list from 1 still writes its start.
    QTest::newRow("decimal from 1") << int(QTextListFormat::ListDecimal) << 1 << QByteArray("\\levelstartat1")
                                    << QStringList({"1. item 1", "2. item 2"});
}

void TestRichListNumbers::rtfKeepsTheNumbering()
{
    QFETCH(int, style);
    QFETCH(int, start);
    QFETCH(QByteArray, written);
    QFETCH(QStringList, markers);
    const auto doc = ListDocument(Style(style), start, Items(2));
    const QByteArray rtf = RtfOf(*doc);
    // On failure the whole RTF is printed.
    QVERIFY2(rtf.contains(written), rtf.constData());
    QTextDocument read;
    QVERIFY(ReadRtf(rtf, read));
    QCOMPARE(Markers(read), markers);
    // begin() is the first item, because the document starts with the list.
    const QTextListFormat format = read.begin().textList()->format();
    QCOMPARE(int(RichListNumber::Style(format)), style);
    QCOMPARE(RichListNumber::Start(format), start);
    // Only a list from another number than 1 is ours to draw.
    QCOMPARE(format.style() == QTextListFormat::ListStyleUndefined, start != 1);
}

// A new paragraph after an item joins the list and takes the next number.
void TestRichListNumbers::enterCountsOn()
{
    QTextDocument doc;
    QVERIFY(ReadRtf(FromFive, doc));
    // Block 1 is FromFive's "Sixth item"; splitting it at its end gives a block that stays in the
    // list, numbered 6 + 1 = 7.
    QTextCursor cursor(doc.findBlockByNumber(1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Seventh item"));
    QCOMPARE(Markers(doc), QStringList({"5. Fifth item", "6. Sixth item", "7. Seventh item"}));
}

void TestRichListNumbers::htmlListStartsFromItsNumber()
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextListFormat fromFive;
    RichListNumber::SetNumbering(fromFive, QTextListFormat::ListUpperRoman, 5);
    cursor.createList(fromFive);
    // The angle brackets in the item's text must come out escaped, so the pattern finds no third
    // opening tag.
    cursor.insertText(QStringLiteral("fifth <ol is text>"));
    // A fresh block format carries no list, so "between" stands outside the list.
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertText(QStringLiteral("between"));
    QTextListFormat fromOne;
    RichListNumber::SetNumbering(fromOne, QTextListFormat::ListDecimal, 1);
    // insertList starts a second list rather than continuing the first.
    cursor.insertList(fromOne);
    cursor.insertText(QStringLiteral("first"));

    const QString html = RichListExport::Html(doc);
    // Opening tags are collected in document order: the list from 5 first, the list from 1 second.
    static const QRegularExpression opening(QStringLiteral("<ol[^>]*>"));
    QStringList lists;
    for (const QRegularExpressionMatch &match : opening.globalMatch(html))
        lists << match.captured();
    QCOMPARE(lists.size(), 2);
    // The roman list from 5 must open with start="5" and type="I"; the list from 1 gets no start
    // attribute.
    QVERIFY2(lists.at(0).startsWith(QStringLiteral("<ol start=\"5\" type=\"I\"")), qPrintable(lists.at(0)));
    QVERIFY2(!lists.at(1).contains(QStringLiteral("start=")), qPrintable(lists.at(1)));
    QVERIFY(html.contains(QStringLiteral("&lt;ol is text&gt;")));
    // The document itself keeps its own numbering.
    QCOMPARE(Markers(doc), QStringList({"V. fifth <ol is text>", "1. first"}));
}

void TestRichListNumbers::markdownListStartsFromItsNumber()
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextListFormat fromFive;
    RichListNumber::SetNumbering(fromFive, QTextListFormat::ListLowerRoman, 5);
    cursor.createList(fromFive);
    cursor.insertText(QStringLiteral("fifth"));
    // insertBlock without a format keeps "sixth" in the list, numbered 6.
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("sixth"));
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertText(QStringLiteral("between 1. and 2."));
    QTextListFormat fromOne;
    RichListNumber::SetNumbering(fromOne, QTextListFormat::ListDecimal, 1);
    cursor.insertList(fromOne);
    cursor.insertText(QStringLiteral("first"));

    // Blank lines are dropped and each line's whitespace is collapsed, so markers and text are
    // compared but indentation is not.
    QStringList lines = RichListExport::Markdown(doc).split(u'\n', Qt::SkipEmptyParts);
    for (QString &line : lines)
        line = line.simplified();
    // The paragraph that only looks numbered stays one plain line, and the list after it starts
    // again at 1.
    QCOMPARE(lines, QStringList({"5. fifth", "6. sixth", "between 1. and 2.", "1. first"}));
}

KAVRO_TEST_MAIN(TestRichListNumbers)
#include "tst_richlistnumbers.moc"
