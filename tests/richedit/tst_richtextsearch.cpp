/*
 * Exercises the document search helpers from richtextsearch.h through Qt Test data-driven slots.
 * Each _data slot builds a table of rows, and its partner slot fetches the columns by name and
 * type, builds a QTextDocument and checks what comes back. FindInDocument is checked for case
 * folding, whole words, direction, where it starts relative to the current selection, paragraph
 * breaks and table cells. ReplaceAll is checked for its count, the resulting text, each match
 * keeping its format, and being undone in one step. ReplaceSelection is checked for reselecting
 * the inserted text. The rows expect no wrapping: a search past the last match gives a null
 * cursor.
 */
#include "richtextsearch.h"
#include "testmain.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

namespace {
// Sets the anchor and the position separately, so a row can give a position below its anchor and
// get a selection that runs backward, as "forward from a reversed selection" does with anchor 7
// and position 4.
QTextCursor Selection(QTextDocument &doc, int anchor, int position)
{
    QTextCursor cursor(&doc);
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    return cursor;
}

// "Before", a 2 x 2 table whose cells hold "one", "two", "three" and "four cat", and "After cat".
void BuildTableDocument(QTextDocument &doc)
{
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("Before"));
    // insertTable leaves this cursor at the start of the first cell, so the cells are filled
    // through each cell's own cursor, and this cursor is moved to End before the last paragraph is
    // written.
    QTextTable *table = cursor.insertTable(2, 2);
    const QStringList cells{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                            QStringLiteral("four cat")};
    for (int i = 0; i < cells.size(); ++i)
        table->cellAt(i / 2, i % 2).firstCursorPosition().insertText(cells.at(i));
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("After cat"));
}
}

class TestRichTextSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findInDocument_data()
    {
        // The column names and types must match the QFETCH calls in findInDocument, which read
        // them back by name.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<bool>("backward");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("expected");   // start of the match, -1 for none

        QTest::newRow("case folded") << "Cat and cat" << "CAT" << false << false << false << 0 << 0 << 0;
        QTest::newRow("case folded beyond ASCII") << "Herr MÜLLER" << "müller" << false << false << false << 0 << 0 << 5;
        QTest::newRow("match case skips other case") << "Cat and cat" << "cat" << true << false << false << 0 << 0 << 8;
        QTest::newRow("match case, none") << "CAT" << "cat" << true << false << false << 0 << 0 << -1;
        QTest::newRow("part of a word") << "concat cat" << "cat" << false << false << false << 0 << 0 << 3;
        QTest::newRow("whole words skip concat") << "concat cat" << "cat" << false << true << false << 0 << 0 << 7;
        // "cats" fails as a whole word because a letter follows it, while the "cat" at 6 passes
        // because "." ends a word.
        QTest::newRow("whole words skip cats") << "cats, cat." << "cat" << false << true << false << 0 << 0 << 6;
        // Digits count as word characters, so "cat2" is skipped and the standalone "cat" at 5 is
        // found.
        QTest::newRow("whole words, digits join") << "cat2 cat" << "cat" << false << true << false << 0 << 0 << 5;
        QTest::newRow("whole words, none") << "concat cats" << "cat" << false << true << false << 0 << 0 << -1;
        // Searching backward from caret 10, the "cat" inside "concat" at 7 is rejected, leaving
        // the one at 0.
        QTest::newRow("whole words backward skip concat") << "cat concat" << "cat" << false << true << true << 10 << 10 << 0;
        // A forward search begins at the selection's end, 3, so the next match starts at 4 rather
        // than 0.
        QTest::newRow("forward starts after the selection") << "cat cat cat" << "cat" << false << false << false << 0 << 3 << 4;
        // The selection spans 4 to 7 whatever its direction, so the forward search starts at 7 and
        // finds 8.
        QTest::newRow("forward from a reversed selection") << "cat cat cat" << "cat" << false << false << false << 7 << 4 << 8;
        // A backward search starts at the selection's start, 8. The match at 4 ends at 7, before
        // it.
        QTest::newRow("backward starts before the selection") << "cat cat cat" << "cat" << false << false << true << 8 << 11 << 4;
        // With the caret at 3, a match starting at 2 would end at 4, past the caret, so the
        // expected start is 1, whose match ends exactly at 3.
        QTest::newRow("backward match ends before the caret") << "aaaa" << "aa" << false << false << true << 3 << 3 << 1;
        QTest::newRow("backward from the end") << "cat cat" << "cat" << false << false << true << 7 << 7 << 4;
        // From 1, the only "cat" lies behind the start and is not revisited.
        QTest::newRow("no wrap forward") << "cat dog" << "cat" << false << false << false << 1 << 1 << -1;
        QTest::newRow("no wrap backward") << "dog cat" << "cat" << false << false << true << 5 << 5 << -1;
        QTest::newRow("not found") << "dog" << "cat" << false << false << false << 0 << 0 << -1;
        QTest::newRow("empty text finds nothing") << "dog" << "" << false << false << false << 0 << 0 << -1;
        // The paragraph break takes one position, so "cat" in the second paragraph starts at 4.
        QTest::newRow("next paragraph") << "dog\ncat" << "cat" << false << false << false << 0 << 0 << 4;
        QTest::newRow("previous paragraph") << "cat\ndog" << "cat" << false << false << true << 7 << 7 << 0;
        QTest::newRow("paragraph end is a word end") << "cat\ndog" << "cat" << false << true << false << 0 << 0 << 0;
        // A match cannot span the break between "ca" and "t".
        QTest::newRow("no match over a paragraph break") << "ca\nt" << "cat" << false << false << false << 0 << 0 << -1;
        // The space in the needle is expected to match U+00A0 in the text.
        QTest::newRow("a space finds a non-breaking space") << QStringLiteral("big\u00A0cat") << "big cat" << false << false << false << 0 << 0 << 0;
    }

    void findInDocument()
    {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWords);
        QFETCH(bool, backward);
        QFETCH(int, anchor);
        QFETCH(int, position);
        QFETCH(int, expected);
        QTextDocument doc;
        doc.setPlainText(text);
        const TSearchOptions options{matchCase, wholeWords, backward};
        const QTextCursor found = FindInDocument(doc, needle, Selection(doc, anchor, position), options);
        if (expected < 0) {
            // On failure the message shows where the unexpected match started.
            QVERIFY2(found.isNull(), qPrintable(QString::number(found.selectionStart())));
            return;
        }
        QVERIFY(!found.isNull());
        QCOMPARE(found.selectionStart(), expected);
        // The match length equals the needle's length in every row, including the folded "müller"
        // against "MÜLLER" and the non-breaking space row.
        QCOMPARE(found.selectionEnd(), expected + needle.size());
        QCOMPARE(found.anchor(), expected);   // the selection runs forward
    }

    // Repeating the search walks every match in order and stops at the end.
    void repeatedSearchVisitsEachMatchOnce_data()
    {
        QTest::addColumn<bool>("backward");
        QTest::addColumn<QList<int>>("starts");
        // In "cat cat\ndo cat", the matches start at 0 and 4, then at 11: 7 characters, one break,
        // then "do ".
        QTest::newRow("forward") << false << QList<int>{0, 4, 11};
        QTest::newRow("backward") << true << QList<int>{11, 4, 0};
    }

    void repeatedSearchVisitsEachMatchOnce()
    {
        QFETCH(bool, backward);
        QFETCH(QList<int>, starts);
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("cat cat\ndo cat"));
        QTextCursor from(&doc);
        if (backward)
            from.movePosition(QTextCursor::End);
        QList<int> seen;
        // Each search after the first starts from the previous match as its selection. The loop
        // ends when a null cursor comes back.
        for (QTextCursor found = FindInDocument(doc, QStringLiteral("cat"), from, {false, false, backward});
             !found.isNull(); found = FindInDocument(doc, QStringLiteral("cat"), found, {false, false, backward})) {
            seen << found.selectionStart();
            // Stops the test instead of looping forever if a search wraps or repeats a match.
            QVERIFY(seen.size() <= 3);
        }
        QCOMPARE(seen, starts);
    }

    void findsTextInTableCells_data()
    {
        QTest::addColumn<bool>("backward");
        QTest::newRow("forward") << false;
        QTest::newRow("backward") << true;
    }

    void findsTextInTableCells()
    {
        QFETCH(bool, backward);
        QTextDocument doc;
        BuildTableDocument(doc);
        QTextCursor from(&doc);
        // Forward, the first "cat" is the one in the cell; backward from End, it is the one in
        // "After cat".
        from.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        const TSearchOptions options{false, false, backward};

        // Forward the cell comes first, backward the last paragraph does.
        QTextCursor first = FindInDocument(doc, QStringLiteral("cat"), from, options);
        QVERIFY(!first.isNull());
        QCOMPARE(first.currentTable() != nullptr, !backward);
        QTextCursor second = FindInDocument(doc, QStringLiteral("cat"), first, options);
        QVERIFY(!second.isNull());
        QCOMPARE(second.currentTable() != nullptr, backward);
        QTextCursor inCell = backward ? second : first;
        QCOMPARE(inCell.selectedText(), QStringLiteral("cat"));
        QCOMPARE(inCell.block().text(), QStringLiteral("four cat"));
        // A third search from the second match finds nothing, since neither direction wraps.
        QVERIFY(FindInDocument(doc, QStringLiteral("cat"), second, options).isNull());
        // Text of a cell is found word by word as well.
        QVERIFY(!FindInDocument(doc, QStringLiteral("three"), QTextCursor(&doc), {false, true, false}).isNull());
    }

    void replaceAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<bool>("backward");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("result");

        // Needle and replacement lengths differ, and the whole-words row shows that "concat" is
        // replaced only when whole words is off.
        QTest::newRow("every match") << "cat cat concat" << "cat" << "dog" << false << false << false << 3 << "dog dog condog";
        QTest::newRow("whole words") << "cat cat concat" << "cat" << "dog" << false << true << false << 2 << "dog dog concat";
        QTest::newRow("match case") << "Cat cat CAT" << "cat" << "dog" << true << false << false << 1 << "Cat dog CAT";
        QTest::newRow("case folded") << "Cat cat CAT" << "cat" << "dog" << false << false << false << 3 << "dog dog dog";
        // The inserted "aa" holds the needle, but it is not searched again, so the count stays at
        // 2.
        QTest::newRow("replacement holds the text") << "a a" << "a" << "aa" << false << false << false << 2 << "aa aa";
        // Deleting the "cat" at 1 joins "c" and "at" into a new "cat" that is left alone, giving a
        // count of 1.
        QTest::newRow("replacement makes a new match") << "ccatat" << "cat" << "" << false << false << false << 1 << "cat";
        QTest::newRow("empty replacement deletes") << "a-b-c" << "-" << "" << false << false << false << 2 << "abc";
        QTest::newRow("every paragraph") << "cat\ncat\ndog" << "cat" << "cow" << false << false << false << 2 << "cow\ncow\ndog";
        // Direction has no effect on the result of a replace-all.
        QTest::newRow("backward replaces all the same") << "cat cat" << "cat" << "dog" << false << false << true << 2 << "dog dog";
        QTest::newRow("none") << "dog" << "cat" << "cow" << false << false << false << 0 << "dog";
    }

    void replaceAll()
    {
        QFETCH(QString, text);
        QFETCH(QString, needle);
        QFETCH(QString, replacement);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWords);
        QFETCH(bool, backward);
        QFETCH(int, count);
        QFETCH(QString, result);
        QTextDocument doc;
        doc.setPlainText(text);
        // ReplaceAll returns how many matches it replaced.
        QCOMPARE(ReplaceAll(doc, needle, replacement, {matchCase, wholeWords, backward}), count);
        QCOMPARE(doc.toPlainText(), result);
        // The whole replacement is one step back.
        QCOMPARE(doc.isUndoAvailable(), count > 0);
        doc.undo();
        QCOMPARE(doc.toPlainText(), text);
        QVERIFY(!doc.isUndoAvailable());
    }

    void replaceAllReachesTableCells()
    {
        QTextDocument doc;
        BuildTableDocument(doc);
        // Clears the steps that built the table, so the final check sees only ReplaceAll's step.
        doc.clearUndoRedoStacks();
        QCOMPARE(ReplaceAll(doc, QStringLiteral("cat"), QStringLiteral("dog"), {}), 2);
        // findBlock(7) lands in a block just past "Before", which the test expects to be inside
        // the table.
        QTextTable *table = QTextCursor(doc.findBlock(7)).currentTable();
        QVERIFY(table);
        QCOMPARE(table->cellAt(1, 1).firstCursorPosition().block().text(), QStringLiteral("four dog"));
        QCOMPARE(doc.lastBlock().text(), QStringLiteral("After dog"));
        doc.undo();
        QCOMPARE(table->cellAt(1, 1).firstCursorPosition().block().text(), QStringLiteral("four cat"));
        QCOMPARE(doc.lastBlock().text(), QStringLiteral("After cat"));
        QVERIFY(!doc.isUndoAvailable());
    }

    // Each replacement takes the format of the first character it replaces.
    void replaceAllKeepsEachMatchsFormat()
    {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        QTextCharFormat red;
        red.setForeground(Qt::red);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        QTextCharFormat italic;
        italic.setFontItalic(true);
        // Layout before replacing: "cat" at 0–2 red, " and " at 3–7, "c" at 8 bold, "at" at 9–10
        // italic, "!" at 11. Afterwards "mouse" is at 0–4 and 10–14, and "!" is at 15.
        cursor.insertText(QStringLiteral("cat"), red);   // at the start of the paragraph
        cursor.insertText(QStringLiteral(" and "), QTextCharFormat());
        cursor.insertText(QStringLiteral("c"), bold);
        cursor.insertText(QStringLiteral("at"), italic);   // a match of mixed formats
        cursor.insertText(QStringLiteral("!"), QTextCharFormat());

        QCOMPARE(ReplaceAll(doc, QStringLiteral("cat"), QStringLiteral("mouse"), {}), 2);
        QCOMPARE(doc.toPlainText(), QStringLiteral("mouse and mouse!"));
        // charFormat reports the format of the character before the cursor, so the cursor is
        // placed at position + 1 to read the character at position.
        auto formatAt = [&doc](int position) {
            QTextCursor at(&doc);
            at.setPosition(position + 1);
            return at.charFormat();
        };
        // The second "mouse" is bold and not italic, taking the format of "c", the first character
        // it replaced, not that of "at".
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(formatAt(i).foreground().color(), QColor(Qt::red));
            QCOMPARE(formatAt(10 + i).fontWeight(), int(QFont::Bold));
            QVERIFY(!formatAt(10 + i).fontItalic());
        }
        // The space at 5 and the "!" at 15 keep their plain format, so no replacement formatting
        // leaks past a match.
        QCOMPARE(formatAt(5).foreground().style(), Qt::NoBrush);
        QCOMPARE(formatAt(15).fontWeight(), int(QFont::Normal));
    }

    void replaceSelectionSelectsTheNewText()
    {
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("one cat two"));
        // Positions 4 to 7 cover "cat" in "one cat two".
        QTextCursor cursor = Selection(doc, 4, 7);
        ReplaceSelection(cursor, QStringLiteral("mouse"));
        QCOMPARE(doc.toPlainText(), QStringLiteral("one mouse two"));
        // ReplaceSelection updates the cursor it is given, so afterwards it selects the new word
        // from 4.
        QCOMPARE(cursor.selectedText(), QStringLiteral("mouse"));
        QCOMPARE(cursor.selectionStart(), 4);
    }
};

KAVRO_TEST_MAIN(TestRichTextSearch)
#include "tst_richtextsearch.moc"
