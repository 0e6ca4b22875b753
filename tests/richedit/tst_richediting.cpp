/*
 * Tests the editing commands that act on a QTextCursor: case cycling, page breaks, font size
 * steps, indent, lists, colours, hyperlinks and horizontal lines. It also checks that the RTF and
 * native formats keep what these commands set, and that one undo reverts each command. The helpers
 * build a document of plain paragraphs with an empty undo stack, select by anchor and position,
 * read the format of one character, and pass a document out through a writer and back through a
 * reader. Each data-driven slot has a _data function that fills rows and a body that fetches them.
 * TCommand lets a row name a command, which a switch in the body then runs.
 */
#include "../richtext/richsample.h"
#include "nativeformat.h"
#include "richediting.h"
#include "richlistbullet.h"
#include "richlistediting.h"
#include "richlistnumber.h"
#include "richtextproperties.h"
#include "rtfreader.h"
#include "rtfwriter.h"
#include "testmain.h"

#include <QBuffer>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <memory>

using namespace RichEditing;

namespace {

// A document of paragraphs in Times New Roman 12.
std::unique_ptr<QTextDocument> Paragraphs(const QStringList &texts)
{
    auto doc = std::make_unique<QTextDocument>();
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(12);
    doc->setDefaultFont(font);
    // Joining with newlines gives one block per string, and an empty list gives a single empty
    // block.
    doc->setPlainText(texts.join(u'\n'));
    // What the test sets up is no step to undo.
    doc->setUndoRedoEnabled(false);
    // Turning undo off clears QTextDocument's undo stack, so the text set above cannot be undone;
    // later tests rely on isUndoAvailable being false after their own step is undone.
    doc->setUndoRedoEnabled(true);
    return doc;
}

// Anchor and position are set separately, so a position before the anchor gives a backwards
// selection, as characterCaseKeepsRunsAndSelection needs.
QTextCursor Select(QTextDocument &doc, int anchor, int position)
{
    QTextCursor cursor(&doc);
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    return cursor;
}

QTextCharFormat FormatAt(QTextDocument &doc, int position)
{
    QTextCursor cursor(&doc);
    // A cursor reports the format of the character before it, so one past the position gives the
    // character at the position; in "plain bold end", FormatAt(doc, 7) reads the "o" of "bold".
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

// The document written as RTF and read back.
std::unique_ptr<QTextDocument> ThroughRtf(const QTextDocument &doc)
{
    // The writer fills a byte array through a write-only buffer, and the reader then takes the
    // same bytes through a second, read-only buffer that starts at offset 0, into a fresh
    // document.
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    TRtfWriter().write(&out, &doc);
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    auto read = std::make_unique<QTextDocument>();
    TRtfReader().read(&in, read.get());
    return read;
}

std::unique_ptr<QTextDocument> ThroughNative(const QTextDocument &doc)
{
    // Same round trip as ThroughRtf, through the native byte format instead of RTF.
    QByteArray bytes = NativeBytes(doc);
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    auto read = std::make_unique<QTextDocument>();
    ReadNative(&in, read.get());
    return read;
}

// Lets a data row name a command; eachCommandIsOneUndoStep has a row for every value, and
// paragraphPropertiesSurviveRtfAndNative uses five of them.
enum class TCommand {
    CycleCase, PageBreak, RemovePageBreak, Grow, Indent, Outdent, Center, Bullets, Spacing, WordWrap,
    HorizontalLine, Hyperlink, TextColor, TextBackground, ParagraphBackground, Merge
};

} // namespace

// Registering these types lets them be QTest data columns and QFETCH targets.
Q_DECLARE_METATYPE(TCommand)
Q_DECLARE_METATYPE(TFontStep)

// The Edit, Font and Paragraph menus' commands on a cursor: what each one
// changes, that readers and writers keep it, and that each is one undo step.
class TestRichEditing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void characterCaseCycles_data();
    void characterCaseCycles();
    void characterCaseKeepsRunsAndSelection();
    void characterCaseOfTheWordAtTheCaret();
    void pageBreakStartsAParagraphOnANewPage();
    void fontSizeSteps_data();
    void fontSizeSteps();
    void fontSizeChangesEachRunFromItsOwnSize();
    void indentStaysWithinItsLimits();
    void listsToggle();
    void listFromItsOwnNumberIsNumbered();
    void paragraphPropertiesSurviveRtfAndNative_data();
    void paragraphPropertiesSurviveRtfAndNative();
    void horizontalLineGetsAParagraphOfItsOwn_data();
    void horizontalLineGetsAParagraphOfItsOwn();
    void hyperlinkReplacesTheSelection();
    void coloursComeAndGo();
    void eachCommandIsOneUndoStep_data();
    void eachCommandIsOneUndoStep();
};

// Each row gives the starting text and the text after each further cycle over the whole document.
void TestRichEditing::characterCaseCycles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("cycle");
    QTest::newRow("lower to upper to title to lower")
        << QStringLiteral("hello big world")
        << QStringList {QStringLiteral("HELLO BIG WORLD"), QStringLiteral("Hello Big World"),
                        QStringLiteral("hello big world")};
    // Text that is neither all lower nor all upper goes to lower first.
    QTest::newRow("mixed goes to lower first")
        << QStringLiteral("Mixed CASE") << QStringList {QStringLiteral("mixed case"), QStringLiteral("MIXED CASE")};
    QTest::newRow("an apostrophe does not start a word")
        << QStringLiteral("don't stop") << QStringList {QStringLiteral("DON'T STOP"), QStringLiteral("Don't Stop")};
    QTest::newRow("letters beyond ASCII")
        << QStringLiteral("élan ärger") << QStringList {QStringLiteral("ÉLAN ÄRGER"), QStringLiteral("Élan Ärger")};
    // One-letter capitals count as upper, so the next step is lower, not title.
    QTest::newRow("single capitals move on to lower")
        << QStringLiteral("A B") << QStringList {QStringLiteral("a b"), QStringLiteral("A B")};
    // Upper goes to title, and the first word of each paragraph gets its capital.
    QTest::newRow("each paragraph's first word")
        << QStringLiteral("ONE\nTWO") << QStringList {QStringLiteral("One\nTwo"), QStringLiteral("one\ntwo")};
}

// The same cursor is cycled again and again, so the selection must still span the whole text after
// each step; none of these case changes alters the text's length.
void TestRichEditing::characterCaseCycles()
{
    QFETCH(QString, text);
    QFETCH(QStringList, cycle);
    auto doc = Paragraphs({text});
    QTextCursor cursor(doc.get());
    cursor.select(QTextCursor::Document);
    for (const QString &expected : cycle) {
        CycleCharacterCase(cursor);
        QCOMPARE(doc->toPlainText(), expected);
        QCOMPARE(cursor.selectionStart(), 0);
        QCOMPARE(cursor.selectionEnd(), int(text.size()));
    }
}

// A bold, red run sits between two plain runs, to show that case changes leave each run's format
// alone.
void TestRichEditing::characterCaseKeepsRunsAndSelection()
{
    auto doc = Paragraphs({});
    QTextCursor cursor(doc.get());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(200, 0, 0));
    cursor.insertText(QStringLiteral("plain "));
    cursor.insertText(QStringLiteral("bold"), bold);
    // An empty format stops " end" from taking on the bold format of the run before it.
    cursor.insertText(QStringLiteral(" end"), QTextCharFormat());
    // Backwards, from the end of "bold" into "plain".
    QTextCursor selection = Select(*doc, 10, 2);
    // The selection from 10 back to 2 covers "ain bold", which is all lower case, so it goes to
    // upper; the anchor and position must keep their backwards order.
    CycleCharacterCase(selection);
    QCOMPARE(doc->toPlainText(), QStringLiteral("plAIN BOLD end"));
    QCOMPARE(selection.anchor(), 10);
    QCOMPARE(selection.position(), 2);
    // Character 7 is inside "bold" and character 3 is inside "plain", so each run keeps its own
    // weight and colour.
    QCOMPARE(FormatAt(*doc, 7).fontWeight(), int(QFont::Bold));
    QCOMPARE(FormatAt(*doc, 7).foreground().color(), QColor(200, 0, 0));
    QCOMPARE(FormatAt(*doc, 3).fontWeight(), int(QFont::Normal));
}

void TestRichEditing::characterCaseOfTheWordAtTheCaret()
{
    auto doc = Paragraphs({QStringLiteral("one two three")});
    QTextCursor cursor(doc.get());
    // Position 5 is inside "two" (characters 4 to 6); with no selection, the test expects only
    // that word to change, and the caret to stay put.
    cursor.setPosition(5);
    CycleCharacterCase(cursor);
    QCOMPARE(doc->toPlainText(), QStringLiteral("one TWO three"));
    QVERIFY(!cursor.hasSelection());
    QCOMPARE(cursor.position(), 5);
}

void TestRichEditing::pageBreakStartsAParagraphOnANewPage()
{
    auto doc = Paragraphs({QStringLiteral("HelloWorld")});
    QTextCursor cursor(doc.get());
    // The caret at 5 falls between "Hello" and "World".
    cursor.setPosition(5);
    QVERIFY(!HasPageBreak(cursor));
    InsertPageBreak(cursor);
    // The break splits the paragraph, and only the new second paragraph carries the page break.
    QCOMPARE(doc->blockCount(), 2);
    QCOMPARE(cursor.block().text(), QStringLiteral("World"));
    QVERIFY(HasPageBreak(cursor));
    QVERIFY(!(doc->firstBlock().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore));
    // The printout's pages break there.
    QVERIFY(ThroughRtf(*doc)->lastBlock().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);

    // RemovePageBreak returns true only when there was a break to take away; it clears the flag
    // but does not join the two paragraphs again.
    QVERIFY(RemovePageBreak(cursor));
    QVERIFY(!HasPageBreak(cursor));
    QCOMPARE(doc->blockCount(), 2);
    QVERIFY(!RemovePageBreak(cursor));
    // Two commands, two steps back.
    doc->undo();
    // The first undo brings back the break flag, and the second undo takes back the split itself.
    QVERIFY(HasPageBreak(QTextCursor(doc->lastBlock())));
    doc->undo();
    QCOMPARE(doc->toPlainText(), QStringLiteral("HelloWorld"));
    QVERIFY(!doc->isUndoAvailable());
}

// Rows give a starting size, a step, and the size the test expects after the step.
void TestRichEditing::fontSizeSteps_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<TFontStep>("step");
    QTest::addColumn<double>("expected");
    QTest::newRow("grow 12") << 12.0 << TFontStep::Grow << 14.0;
    QTest::newRow("shrink 12") << 12.0 << TFontStep::Shrink << 11.0;
    // From 13, which lies between 12 and 14, Grow goes to 14 and Shrink goes to 12.
    QTest::newRow("grow between sizes") << 13.0 << TFontStep::Grow << 14.0;
    QTest::newRow("shrink between sizes") << 13.0 << TFontStep::Shrink << 12.0;
    QTest::newRow("grow 28") << 28.0 << TFontStep::Grow << 36.0;
    QTest::newRow("grow 72") << 72.0 << TFontStep::Grow << 82.0;
    QTest::newRow("shrink 82") << 82.0 << TFontStep::Shrink << 72.0;
    QTest::newRow("shrink 76") << 76.0 << TFontStep::Shrink << 72.0;
    // Shrink does not go below 8.
    QTest::newRow("shrink 8 stays") << 8.0 << TFontStep::Shrink << 8.0;
    // Grow stops at 1638 and does not go past it.
    QTest::newRow("grow near the top") << 1635.0 << TFontStep::Grow << 1638.0;
    QTest::newRow("one point up") << 12.0 << TFontStep::GrowOnePoint << 13.0;
    QTest::newRow("one point down") << 12.0 << TFontStep::ShrinkOnePoint << 11.0;
    // One-point steps are held to the range 1 to 1638.
    QTest::newRow("never below 1") << 1.0 << TFontStep::ShrinkOnePoint << 1.0;
    QTest::newRow("never above 1638") << 1638.0 << TFontStep::GrowOnePoint << 1638.0;
}

void TestRichEditing::fontSizeSteps()
{
    QFETCH(double, size);
    QFETCH(TFontStep, step);
    QFETCH(double, expected);
    QCOMPARE(SteppedFontSize(size, step), expected);
}

// Each run grows from its own size: 10 goes to 11, 20 to 22, and the unset run, at the document's
// 12, goes to 14.
void TestRichEditing::fontSizeChangesEachRunFromItsOwnSize()
{
    auto doc = Paragraphs({});
    QTextCursor cursor(doc.get());
    cursor.insertText(QStringLiteral("aa"), RichSample::Font(QStringLiteral("Arial"), 10));
    cursor.insertText(QStringLiteral("bb"), RichSample::Font(QStringLiteral("Arial"), 20));
    cursor.insertText(QStringLiteral("cc"), QTextCharFormat()); // the document's 12
    QTextCursor all = Select(*doc, 0, 6);
    ChangeFontSize(all, TFontStep::Grow);
    // Checking the family shows that only the size was changed.
    QCOMPARE(FormatAt(*doc, 0).fontPointSize(), 11.0);
    QCOMPARE(FormatAt(*doc, 2).fontPointSize(), 22.0);
    QCOMPARE(FormatAt(*doc, 4).fontPointSize(), 14.0);
    QCOMPARE(FormatAt(*doc, 0).fontFamilies().toStringList(), QStringList {QStringLiteral("Arial")});

    // Without a selection the size applies to what is typed next.
    QTextCursor caret(doc.get());
    caret.movePosition(QTextCursor::End);
    // The caret at the end takes the format of "cc", now 14, so one point down gives 13.
    ChangeFontSize(caret, TFontStep::ShrinkOnePoint);
    QCOMPARE(caret.charFormat().fontPointSize(), 13.0);
}

void TestRichEditing::indentStaysWithinItsLimits()
{
    auto doc = Paragraphs({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    // Position 5 is inside "two", so the first two paragraphs are indented and the third is not.
    QTextCursor cursor = Select(*doc, 0, 5); // "one" and "two"
    QList<double> seen;
    for (int i = 0; i < 10; ++i) {
        ChangeIndent(cursor, +1);
        seen.append(doc->firstBlock().blockFormat().leftMargin());
    }
    // Each indent step adds 24; after ten steps the margin has reached MaxIndent and never went
    // past it.
    QCOMPARE(seen.mid(0, 3), (QList<double> {24, 48, 72}));
    QCOMPARE(seen.last(), MaxIndent);
    QVERIFY(*std::max_element(seen.begin(), seen.end()) <= MaxIndent);
    QCOMPARE(doc->firstBlock().next().blockFormat().leftMargin(), MaxIndent);
    QCOMPARE(doc->lastBlock().blockFormat().leftMargin(), 0.0);
    // Ten outdents bring the margin back to 0 and no lower.
    for (int i = 0; i < 10; ++i)
        ChangeIndent(cursor, -1);
    QCOMPARE(doc->firstBlock().blockFormat().leftMargin(), 0.0);
}

void TestRichEditing::listsToggle()
{
    auto doc = Paragraphs({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    // Positions 1 to 5 reach from "one" into "two", so only the first two paragraphs are affected.
    QTextCursor cursor = Select(*doc, 1, 5);
    const QTextBlock first = doc->firstBlock();
    const QTextBlock second = first.next();

    // Both paragraphs go into one shared list, which is checked by comparing list pointers.
    ToggleList(cursor, QTextListFormat::ListDisc);
    QVERIFY(first.textList());
    QCOMPARE(first.textList(), second.textList());
    QCOMPARE(first.textList()->format().style(), QTextListFormat::ListDisc);
    QVERIFY(!doc->lastBlock().textList());

    // Numbering over bullets makes them numbered; numbering again removes it.
    ToggleList(cursor, QTextListFormat::ListDecimal);
    // Numbering is applied to the same list, so the blocks keep sharing one list.
    QCOMPARE(first.textList()->format().style(), QTextListFormat::ListDecimal);
    QCOMPARE(first.textList(), second.textList());
    // Numbering a list that is already numbered removes it and resets the indent to 0.
    ToggleList(cursor, QTextListFormat::ListDecimal);
    QVERIFY(!first.textList());
    QVERIFY(!second.textList());
    QCOMPARE(first.blockFormat().indent(), 0);

    // The Bullets button takes away bullets of any character, and Numbering any kind of numbers.
    const std::pair<QTextListFormat::Style, QTextListFormat> lists[] = {
        {QTextListFormat::ListDisc, [] { QTextListFormat f; RichListBullet::SetBullet(f, QStringLiteral("\u2713")); return f; }()},
        {QTextListFormat::ListDisc, [] { QTextListFormat f; f.setStyle(QTextListFormat::ListSquare); return f; }()},
        {QTextListFormat::ListDecimal, [] { QTextListFormat f; f.setStyle(QTextListFormat::ListUpperRoman); return f; }()},
        {QTextListFormat::ListDecimal, [] { QTextListFormat f; RichListNumber::SetNumbering(f, QTextListFormat::ListLowerAlpha, 5); return f; }()},
    };
    // Each list is built by hand with a bullet or a numbering other than the button's own; the
    // matching button must still remove it.
    for (const auto &[button, format] : lists) {
        // createList puts the first block into a new list, and add puts the second block into the
        // same list.
        QTextCursor(first).createList(format)->add(second);
        ToggleList(cursor, button);
        QVERIFY(!first.textList());
        QVERIFY(!second.textList());
    }
}

// A list numbered from 5 has no Qt style, yet is a numbered list to the
// buttons and the Bullets and Numbering window, and keeps its start when
// its kind of number changes.
void TestRichEditing::listFromItsOwnNumberIsNumbered()
{
    auto doc = Paragraphs({QStringLiteral("one"), QStringLiteral("two")});
    QTextListFormat fromFive;
    RichListNumber::SetNumbering(fromFive, QTextListFormat::ListLowerAlpha, 5);
    const QTextBlock first = doc->firstBlock();
    const QTextBlock second = first.next();
    QTextCursor(first).createList(fromFive)->add(second);
    // A list with no Qt style counts as numbered and not as bulleted.
    QVERIFY(IsSameKindOfList(first.textList()->format(), QTextListFormat::ListDecimal));
    QVERIFY(!IsSameKindOfList(first.textList()->format(), QTextListFormat::ListDisc));
    QVERIFY(!IsBulletList(first.textList()->format()));
    const RichListEditing::TListChoice letters{RichListEditing::TListChoice::Number, QString(),
                                               QTextListFormat::ListLowerAlpha};
    // The second block reports a Number choice with lower-case letters.
    QCOMPARE(RichListEditing::ChoiceOf(second), letters);

    QTextCursor cursor(first);
    // Only the kind of number changes, so the start at 5 is kept.
    RichListEditing::SetList(cursor, RichListEditing::TargetBlocks(cursor),
                             RichListEditing::TListChoice{RichListEditing::TListChoice::Number, QString(),
                                                          QTextListFormat::ListUpperRoman},
                             std::nullopt);
    // The first item numbers from 5 and shows "V.", so the second item shows "VI.".
    QCOMPARE(RichListNumber::MarkerText(*second.textList(), second), QStringLiteral("VI."));
    QCOMPARE(RichListEditing::ChoiceOf(second).Style, QTextListFormat::ListUpperRoman);
}

// Rows give a command, the format property it sets, and the value that the RTF and native round
// trips must give back.
void TestRichEditing::paragraphPropertiesSurviveRtfAndNative_data()
{
    QTest::addColumn<TCommand>("command");
    QTest::addColumn<int>("property");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("1.5 lines") << TCommand::Spacing << int(RichText::LineSpacingFactor) << QVariant(1.5);
    QTest::newRow("page break") << TCommand::PageBreak << int(QTextFormat::PageBreakPolicy)
                                << QVariant(int(QTextFormat::PageBreak_AlwaysBefore));
    QTest::newRow("centred") << TCommand::Center << int(QTextFormat::BlockAlignment) << QVariant(int(Qt::AlignHCenter));
    // One indent step gives a 24-point left margin.
    QTest::newRow("indent") << TCommand::Indent << int(QTextFormat::BlockLeftMargin) << QVariant(24.0);
    QTest::newRow("background") << TCommand::ParagraphBackground << int(QTextFormat::BackgroundBrush)
                                << QVariant(QBrush(QColor(220, 240, 255)));
}

void TestRichEditing::paragraphPropertiesSurviveRtfAndNative()
{
    QFETCH(TCommand, command);
    QFETCH(int, property);
    QFETCH(QVariant, expected);
    auto doc = Paragraphs({QStringLiteral("first"), QStringLiteral("second")});
    // The command runs on the last paragraph only, with no selection.
    QTextCursor cursor(doc->lastBlock());
    switch (command) {
    case TCommand::Spacing: SetLineSpacing(cursor, 1.5); break;
    case TCommand::PageBreak: InsertPageBreak(cursor); break;
    case TCommand::Center: SetAlignment(cursor, Qt::AlignHCenter); break;
    case TCommand::Indent: ChangeIndent(cursor, +1); break;
    case TCommand::ParagraphBackground: SetParagraphBackground(cursor, QColor(220, 240, 255)); break;
    default: QFAIL("no such case");
    }
    // The test expects a factor of 1.5 to be stored as a line height of 150.
    if (command == TCommand::Spacing)
        QCOMPARE(doc->lastBlock().blockFormat().lineHeight(), 150.0);
    // The first paragraph must not have the property, which shows that the command stayed in its
    // own paragraph.
    QVERIFY(!doc->firstBlock().blockFormat().hasProperty(property));
    // Both round trips are checked with the same expected value.
    for (const auto &read : {ThroughRtf(*doc), ThroughNative(*doc)}) {
        QTextBlock block = read->lastBlock();
        // The RTF reader ends with an empty paragraph of its own where the last one stops.
        while (block.text().isEmpty() && block.previous().isValid())
            block = block.previous();
        QCOMPARE(block.blockFormat().property(property), expected);
    }
}

// Rows give the caret position, the paragraph texts the test expects, and the index of the
// paragraph that holds the rule.
void TestRichEditing::horizontalLineGetsAParagraphOfItsOwn_data()
{
    QTest::addColumn<int>("caret");
    QTest::addColumn<QStringList>("blocks");
    QTest::addColumn<int>("line");
    // Inside a word, the text is split and an empty paragraph for the rule goes between the two
    // halves.
    QTest::newRow("inside a word") << 5 << QStringList {"Hello", "", "World"} << 1;
    // At the start, the rule takes a paragraph before the text, and no empty paragraph is added in
    // front of it.
    QTest::newRow("at the start") << 0 << QStringList {"", "HelloWorld"} << 0;
    // At the end, an empty paragraph follows the rule so there is a place for the caret.
    QTest::newRow("at the end") << 10 << QStringList {"HelloWorld", "", ""} << 1;
}

void TestRichEditing::horizontalLineGetsAParagraphOfItsOwn()
{
    QFETCH(int, caret);
    QFETCH(QStringList, blocks);
    QFETCH(int, line);
    auto doc = Paragraphs({QStringLiteral("HelloWorld")});
    QTextCursor cursor(doc.get());
    cursor.setPosition(caret);
    InsertHorizontalLine(cursor);
    QCOMPARE(doc->toPlainText().split(QChar(u'\n')), blocks);
    // Only the rule's paragraph carries the HorizontalRule flag.
    for (int i = 0; i < doc->blockCount(); ++i)
        QCOMPARE(doc->findBlockByNumber(i).blockFormat().boolProperty(RichText::HorizontalRule), i == line);
    // The caret ends up in the paragraph after the rule.
    QCOMPARE(cursor.blockNumber(), line + 1);
    // The native round trip keeps the rule flag.
    QVERIFY(ThroughNative(*doc)->findBlockByNumber(line).blockFormat().boolProperty(RichText::HorizontalRule));
}

void TestRichEditing::hyperlinkReplacesTheSelection()
{
    auto doc = Paragraphs({QStringLiteral("see here now")});
    QTextCursor cursor = Select(*doc, 4, 8);
    // Positions 4 to 8 select "here"; with empty link text, the address itself takes the place of
    // the selection.
    InsertHyperlink(cursor, QString(), QStringLiteral("https://example.org/"));
    QCOMPARE(doc->toPlainText(), QStringLiteral("see https://example.org/ now"));
    // The test expects the link to be an anchor with the address, underlined and blue.
    const QTextCharFormat link = FormatAt(*doc, 5);
    QVERIFY(link.isAnchor());
    QCOMPARE(link.anchorHref(), QStringLiteral("https://example.org/"));
    QVERIFY(link.fontUnderline());
    QCOMPARE(link.foreground().color(), QColor(Qt::blue));
    // Typing goes on without the link.
    cursor.insertText(QStringLiteral("!"));
    // The "!" typed after the link is not part of the anchor.
    QVERIFY(!FormatAt(*doc, cursor.position() - 1).isAnchor());

    // With link text given, that text is inserted at the caret, right after the "!".
    InsertHyperlink(cursor, QStringLiteral("text"), QStringLiteral("https://example.com/"));
    QVERIFY(doc->toPlainText().contains(QStringLiteral("!text now")));
    QCOMPARE(FormatAt(*doc, cursor.position() - 1).anchorHref(), QStringLiteral("https://example.com/"));
}

void TestRichEditing::coloursComeAndGo()
{
    auto doc = Paragraphs({QStringLiteral("one two three")});
    QTextCursor cursor(doc.get());
    // With no selection, the colours go to the whole word "two" (characters 4 to 6); characters 0
    // and 8 lie outside it.
    cursor.setPosition(5); // in "two"
    SetTextColor(cursor, QColor(255, 0, 0));
    SetTextBackground(cursor, QColor(255, 255, 0));
    QCOMPARE(FormatAt(*doc, 4).foreground().color(), QColor(255, 0, 0));
    QCOMPARE(FormatAt(*doc, 6).background().color(), QColor(255, 255, 0));
    QVERIFY(!FormatAt(*doc, 0).hasProperty(QTextFormat::ForegroundBrush));
    QVERIFY(!FormatAt(*doc, 8).hasProperty(QTextFormat::BackgroundBrush));

    // An invalid QColor removes the background but leaves the text colour in place.
    SetTextBackground(cursor, QColor());
    QVERIFY(!FormatAt(*doc, 4).hasProperty(QTextFormat::BackgroundBrush));
    QCOMPARE(FormatAt(*doc, 4).foreground().color(), QColor(255, 0, 0));

    // The paragraph background works the same way: a colour sets it, and an invalid QColor removes
    // the property.
    SetParagraphBackground(cursor, QColor(0, 0, 255));
    QCOMPARE(doc->firstBlock().blockFormat().background().color(), QColor(0, 0, 255));
    SetParagraphBackground(cursor, QColor());
    QVERIFY(!doc->firstBlock().blockFormat().hasProperty(QTextFormat::BackgroundBrush));
}

// One row for each TCommand value.
void TestRichEditing::eachCommandIsOneUndoStep_data()
{
    QTest::addColumn<TCommand>("command");
    QTest::newRow("case") << TCommand::CycleCase;
    QTest::newRow("page break") << TCommand::PageBreak;
    QTest::newRow("remove page break") << TCommand::RemovePageBreak;
    QTest::newRow("grow font") << TCommand::Grow;
    QTest::newRow("indent") << TCommand::Indent;
    QTest::newRow("outdent") << TCommand::Outdent;
    QTest::newRow("centre") << TCommand::Center;
    QTest::newRow("bullets") << TCommand::Bullets;
    QTest::newRow("line spacing") << TCommand::Spacing;
    QTest::newRow("word wrap") << TCommand::WordWrap;
    QTest::newRow("horizontal line") << TCommand::HorizontalLine;
    QTest::newRow("hyperlink") << TCommand::Hyperlink;
    QTest::newRow("text colour") << TCommand::TextColor;
    QTest::newRow("text background") << TCommand::TextBackground;
    QTest::newRow("paragraph background") << TCommand::ParagraphBackground;
    QTest::newRow("merge format") << TCommand::Merge;
}

void TestRichEditing::eachCommandIsOneUndoStep()
{
    QFETCH(TCommand, command);
    auto doc = Paragraphs({QStringLiteral("first paragraph"), QStringLiteral("second paragraph"),
                           QStringLiteral("third")});
    // These two commands need something to undo, so the second paragraph first gets a page break
    // and a 48-point margin; clearing the undo stack afterwards keeps that setup from counting as
    // a step.
    if (command == TCommand::RemovePageBreak || command == TCommand::Outdent) {
        QTextBlockFormat format;
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        format.setLeftMargin(48);
        QTextCursor(doc->firstBlock().next()).mergeBlockFormat(format);
        doc->setUndoRedoEnabled(false);
        doc->setUndoRedoEnabled(true);
    }
    // The snapshot to compare against after the undo.
    const std::unique_ptr<QTextDocument> before(doc->clone());
    // From the middle of the first paragraph into the second.
    QTextCursor cursor = Select(*doc, 6, 22);
    // Positions 6 to 22 reach from inside "first paragraph" into "second paragraph", so commands
    // that act on paragraphs touch two of them.
    switch (command) {
    case TCommand::CycleCase: CycleCharacterCase(cursor); break;
    case TCommand::PageBreak: InsertPageBreak(cursor); break;
    case TCommand::RemovePageBreak: QVERIFY(RemovePageBreak(cursor)); break;
    case TCommand::Grow: ChangeFontSize(cursor, TFontStep::Grow); break;
    case TCommand::Indent: ChangeIndent(cursor, +1); break;
    case TCommand::Outdent: ChangeIndent(cursor, -1); break;
    case TCommand::Center: SetAlignment(cursor, Qt::AlignHCenter); break;
    case TCommand::Bullets: ToggleList(cursor, QTextListFormat::ListDisc); break;
    case TCommand::Spacing: SetLineSpacing(cursor, 2.0); break;
    case TCommand::WordWrap: ToggleWordWrap(cursor); break;
    case TCommand::HorizontalLine: InsertHorizontalLine(cursor); break;
    case TCommand::Hyperlink: InsertHyperlink(cursor, QStringLiteral("link"), QStringLiteral("https://x.org")); break;
    case TCommand::TextColor: SetTextColor(cursor, Qt::red); break;
    case TCommand::TextBackground: SetTextBackground(cursor, Qt::yellow); break;
    case TCommand::ParagraphBackground: SetParagraphBackground(cursor, Qt::green); break;
    case TCommand::Merge: {
        QTextCharFormat format;
        format.setFontItalic(true);
        format.setFontStrikeOut(true);
        MergeCharFormat(cursor, format);
        break;
    }
    }
    // SameDocument fills this with a description of what differs, which is used as the failure
    // message.
    QString difference;
    // Word wrap is the one paragraph property the comparison leaves out.
    const bool changed = command == TCommand::WordWrap ? !WordWrap(QTextCursor(doc->firstBlock()))
                                                       : !SameDocument(*doc, *before, &difference);
    // A command that changed nothing would pass the undo checks without testing anything.
    QVERIFY2(changed, "the command changed nothing");
    // Exactly one undo must give back the snapshot, word wrap included.
    doc->undo();
    QVERIFY2(SameDocument(*doc, *before, &difference), qPrintable(difference));
    QVERIFY(WordWrap(QTextCursor(doc->firstBlock())));
    // Nothing left to undo means the command was a single step, since the setup left the stack
    // empty.
    QVERIFY2(!doc->isUndoAvailable(), "the command took more than one step");
}

KAVRO_TEST_MAIN(TestRichEditing)
#include "tst_richediting.moc"
