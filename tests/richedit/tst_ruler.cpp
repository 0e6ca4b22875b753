/*
 * Drives a TRuler standing over a TRichEdit with simulated mouse and key events, then checks both
 * the document's block formats and the ruler's State(). TRulerHost lays the two out one above the
 * other. SetParagraphs resets the editor to known paragraphs with an empty undo stack, so a test
 * can assert that one gesture left exactly one undo step. Handle and tab positions come from the
 * ruler's rect accessors, and scale points from XOf and ScaleY. The tests cover indent drags and
 * their limits, tab stops added, moved or removed, following the caret, scrolling and width, page
 * width from frame properties, default tabs and repaints.
 */
#include "richedit.h"
#include "richediting.h"
#include "richtextproperties.h"
#include "ruler.h"
#include "testmain.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>

// Registers QTextBlockFormat with the meta-type system, so it can be a QTest data column and be
// read back with QFETCH.
Q_DECLARE_METATYPE(QTextBlockFormat)

namespace {

// Pixels per centimetre at 96 per inch, about 37.8. For example, the 1.27 cm default tab distance
// is about 48.
constexpr double UnitsPerCm = 96 / 2.54;

// Handles travel through data columns as int and are cast back. HandleRect maps each one to the
// ruler's accessor, with RightIndent as the default case.
enum THandle { FirstLine, LeftIndent, BothIndents, RightIndent };

// The ruler standing above its editor, as the editor window places them.
class TRulerHost : public QWidget
{
public:
    TRulerHost()
    {
        // No margins or spacing, so the ruler sits directly on the editor with nothing between
        // them.
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        Editor = new TRichEdit(this);
        // The ruler is given the editor whose paragraphs it shows.
        Ruler = new TRuler(Editor, this);
        layout->addWidget(Ruler);
        layout->addWidget(Editor);
        // followsCaretScrollingAndWidth narrows this 700-pixel width to 500 and expects the column
        // to shrink by the same 200.
        resize(700, 400);
    }

    TRichEdit *Editor;
    TRuler *Ruler;
};

// Arguments run left, first line, right. The first-line value is the text indent, relative to the
// left margin, so Indents(40, -40, 0) puts the first line at 0.
QTextBlockFormat Indents(double left, double firstLine, double right)
{
    QTextBlockFormat format;
    format.setLeftMargin(left);
    format.setTextIndent(firstLine);
    format.setRightMargin(right);
    return format;
}

// One paragraph of a few words per format; nothing to undo, the caret at the start.
void SetParagraphs(TRichEdit *editor, const QList<QTextBlockFormat> &formats)
{
    editor->Clear();
    QTextCursor cursor(editor->document());
    for (int index = 0; index < formats.size(); ++index) {
        // The first format goes to the block that the cleared document already holds. Each later
        // one gets a new block.
        if (index > 0)
            cursor.insertBlock();
        cursor.setBlockFormat(formats.at(index));
        cursor.insertText(QStringLiteral("Paragraph %1 with a few words").arg(index + 1));
    }
    // Leaves an empty undo stack, so each test's later undo checks count only the gesture under
    // test.
    editor->document()->clearUndoRedoStacks();
    // Puts the caret at the start, so the ruler shows paragraph 0.
    editor->setTextCursor(QTextCursor(editor->document()));
}

QTextBlockFormat BlockFormat(const TRichEdit *editor, int index)
{
    return editor->document()->findBlockByNumber(index).blockFormat();
}

QRect HandleRect(const TRuler *ruler, THandle handle)
{
    switch (handle) {
    case FirstLine: return ruler->FirstLineHandleRect();
    case LeftIndent: return ruler->LeftIndentHandleRect();
    case BothIndents: return ruler->BothIndentsHandleRect();
    default: return ruler->RightIndentHandleRect();
    }
}

// Moves through the midpoint before the end point, so the ruler receives more than one move during
// the press.
void DragMouse(QWidget *widget, const QPoint &from, const QPoint &to)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    QTest::mouseMove(widget, (from + to) / 2);
    QTest::mouseMove(widget, to);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

// Turns a document length into the ruler's x for it, at the height of the scale.
QPoint ScalePoint(const TRuler *ruler, double length)
{
    return QPoint(qRound(ruler->XOf(length)), ruler->ScaleY());
}

// Counts the ruler's paint events.
class TPaintCounter : public QObject
{
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        // Returns false, so every paint still reaches the ruler and is only counted.
        return false;
    }
};

} // namespace

class TestRuler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void indentDrags_data()
    {
        QTest::addColumn<int>("handle");
        QTest::addColumn<QTextBlockFormat>("before");
        QTest::addColumn<int>("dx");
        QTest::addColumn<QTextBlockFormat>("after");
        // The left indent moves alone: the first line keeps its place.
        QTest::newRow("left indent") << int(LeftIndent) << Indents(0, 0, 0) << 40 << Indents(40, -40, 0);
        // The first line starts at 20 + 30 = 50 both before and after: left becomes 30 and indent
        // 20.
        QTest::newRow("left indent under an indented first line") << int(LeftIndent) << Indents(20, 30, 0) << 10 << Indents(30, 20, 0);
        QTest::newRow("first line") << int(FirstLine) << Indents(0, 0, 0) << 50 << Indents(0, 50, 0);
        QTest::newRow("first line hangs") << int(FirstLine) << Indents(60, 0, 0) << -30 << Indents(60, -30, 0);
        // The both-indents handle moves the left margin and keeps the text indent, so the first
        // line moves along with it.
        QTest::newRow("both indents") << int(BothIndents) << Indents(20, 10, 0) << 30 << Indents(50, 10, 0);
        // The right indent is measured in from the right edge, so dragging left by 60 gives 60.
        QTest::newRow("right indent") << int(RightIndent) << Indents(0, 0, 0) << -60 << Indents(0, 0, 60);
        QTest::newRow("right indent back") << int(RightIndent) << Indents(0, 0, 60) << 25 << Indents(0, 0, 35);
        // Limits on the left side.
        QTest::newRow("left indent not below 0") << int(LeftIndent) << Indents(20, 0, 0) << -100 << Indents(0, 20, 0);
        // The first line stops at the column's start: left 40 plus indent -40 gives 0.
        QTest::newRow("first line not left of the column") << int(FirstLine) << Indents(40, 0, 0) << -100 << Indents(40, -40, 0);
        // The first line starts at 40 - 20 = 20, so the pair can move left only 20 before it
        // reaches 0.
        QTest::newRow("hanging first line holds both") << int(BothIndents) << Indents(40, -20, 0) << -100 << Indents(20, -20, 0);
        // Dragging the right handle outward stops at 0.
        QTest::newRow("right indent not below 0") << int(RightIndent) << Indents(0, 0, 30) << 100 << Indents(0, 0, 0);
    }

    // A drag sets the caret paragraph's indents as one undo step; the other
    // paragraph keeps its own, and the handle shows the new place.
    void indentDrags()
    {
        QFETCH(int, handle);
        QFETCH(QTextBlockFormat, before);
        QFETCH(int, dx);
        QFETCH(QTextBlockFormat, after);
        TRulerHost host;
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        SetParagraphs(host.Editor, {before, Indents(5, 5, 5)});
        // Waits until the ruler has taken in the newly set paragraph.
        QTRY_COMPARE(host.Ruler->State().LeftIndent, before.leftMargin());

        const QPoint from = HandleRect(host.Ruler, THandle(handle)).center();
        DragMouse(host.Ruler, from, from + QPoint(dx, 0));

        const QTextBlockFormat format = BlockFormat(host.Editor, 0);
        QCOMPARE(format.leftMargin(), after.leftMargin());
        QCOMPARE(format.textIndent(), after.textIndent());
        QCOMPARE(format.rightMargin(), after.rightMargin());
        // Only the caret's paragraph changes; the second keeps its own indents.
        QCOMPARE(BlockFormat(host.Editor, 1), Indents(5, 5, 5));
        QCOMPARE(host.Ruler->State().LeftIndent, after.leftMargin());
        QCOMPARE(host.Ruler->State().FirstLineIndent, after.textIndent());
        QCOMPARE(host.Ruler->State().RightIndent, after.rightMargin());

        QTextDocument *doc = host.Editor->document();
        doc->undo();
        // One undo empties the stack, so the drag was a single step.
        QVERIFY(!doc->isUndoAvailable());
        QCOMPARE(BlockFormat(host.Editor, 0).leftMargin(), before.leftMargin());
        QCOMPARE(BlockFormat(host.Editor, 0).textIndent(), before.textIndent());
        QCOMPARE(BlockFormat(host.Editor, 0).rightMargin(), before.rightMargin());
        QCOMPARE(host.Ruler->State().LeftIndent, before.leftMargin());
    }

    void indentsStopShortOfTheOtherSide_data()
    {
        QTest::addColumn<int>("handle");
        QTest::addColumn<int>("dx");
        QTest::newRow("left indent") << int(LeftIndent) << 2000;
        QTest::newRow("both indents") << int(BothIndents) << 2000;
        QTest::newRow("first line") << int(FirstLine) << 2000;
        QTest::newRow("right indent") << int(RightIndent) << -2000;
    }

    // However far a handle is dragged, some text column stays between the indents.
    void indentsStopShortOfTheOtherSide()
    {
        QFETCH(int, handle);
        QFETCH(int, dx);
        TRulerHost host;
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        SetParagraphs(host.Editor, {Indents(30, 10, 20)});
        QTRY_COMPARE(host.Ruler->State().RightIndent, 20.0);

        const QPoint from = HandleRect(host.Ruler, THandle(handle)).center();
        DragMouse(host.Ruler, from, from + QPoint(dx, 0));

        const TRulerState state = host.Ruler->State();
        // The expected column is the viewport width minus the document margin on each side.
        const double column = host.Editor->viewport()->width() - 2 * host.Editor->document()->documentMargin();
        QCOMPARE(state.ColumnWidth, column);
        const double textStart = std::max(state.LeftIndent, state.FirstLineStart());
        // The text starts at whichever is further right, the left indent or the first line. The
        // clamp leaves exactly MinTextWidth between that and the right indent's start.
        QCOMPARE(state.RightIndentStart() - textStart, TRulerState::MinTextWidth);
        QVERIFY(state.LeftIndent >= 0);
        QVERIFY(state.FirstLineStart() >= 0);
        QVERIFY(state.RightIndent >= 0);
        const QTextBlockFormat format = BlockFormat(host.Editor, 0);
        QCOMPARE(format.leftMargin(), state.LeftIndent);
        QCOMPARE(format.textIndent(), state.FirstLineIndent);
        QCOMPARE(format.rightMargin(), state.RightIndent);
    }

    // With several paragraphs selected, each gets the dragged indent, and
    // one undo takes it back from all of them.
    void dragChangesEverySelectedParagraph()
    {
        TRulerHost host;
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        SetParagraphs(host.Editor, {Indents(10, 0, 0), Indents(20, 0, 0), Indents(30, 0, 0)});
        QTextCursor cursor = host.Editor->textCursor();
        // Selects from the start of paragraph 0 to the end of paragraph 1, leaving paragraph 2
        // out. The ruler then shows paragraph 1, with left 20.
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        host.Editor->setTextCursor(cursor);
        QTRY_COMPARE(host.Ruler->State().LeftIndent, 20.0);

        const QPoint from = host.Ruler->BothIndentsHandleRect().center();
        DragMouse(host.Ruler, from, from + QPoint(40, 0));

        // The dragged value, 20 + 40 = 60, is set on each selected paragraph instead of being
        // added to each, so paragraph 0 goes from 10 to 60.
        QCOMPARE(BlockFormat(host.Editor, 0).leftMargin(), 60.0);
        QCOMPARE(BlockFormat(host.Editor, 1).leftMargin(), 60.0);
        QCOMPARE(BlockFormat(host.Editor, 2).leftMargin(), 30.0);
        host.Editor->document()->undo();
        QVERIFY(!host.Editor->document()->isUndoAvailable());
        QCOMPARE(BlockFormat(host.Editor, 0).leftMargin(), 10.0);
        QCOMPARE(BlockFormat(host.Editor, 1).leftMargin(), 20.0);
    }

    // While a handle is dragged the tooltip shows its value; a click that
    // does not move it changes nothing.
    void dragShowsItsValue()
    {
        TRulerHost host;
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        SetParagraphs(host.Editor, {Indents(0, 0, 0)});
        const QPoint from = host.Ruler->BothIndentsHandleRect().center();
        // 2.5 cm is about 94.5 pixels, rounded to 94. The tooltip shows 94 / 37.8 as cm with two
        // decimals in the locale's format, about 2.49.
        const int dx = qRound(2.5 * UnitsPerCm);
        QTest::mousePress(host.Ruler, Qt::LeftButton, {}, from);
        QTest::mouseMove(host.Ruler, from + QPoint(dx, 0));
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Left indent: %1 cm").arg(QLocale().toString(dx / UnitsPerCm, 'f', 2)));
        // Nothing is written while the button is still down.
        QCOMPARE(BlockFormat(host.Editor, 0).leftMargin(), 0.0);
        // Releasing at the press point counts as no move, so no format change and no undo step
        // result.
        QTest::mouseRelease(host.Ruler, Qt::LeftButton, {}, from);
        QCOMPARE(BlockFormat(host.Editor, 0).leftMargin(), 0.0);
        QVERIFY(!host.Editor->document()->isUndoAvailable());
    }

    // A document that cannot be edited keeps its indents and tab stops.
    void readOnlyDocumentKeepsItsFormat()
    {
        TRulerHost host;
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        SetParagraphs(host.Editor, {Indents(20, 0, 0)});
        host.Editor->setReadOnly(true);
        const QPoint from = host.Ruler->LeftIndentHandleRect().center();
        DragMouse(host.Ruler, from, from + QPoint(40, 0));
        // Over a writable document, a click at 150 would add a tab stop.
        QTest::mouseClick(host.Ruler, Qt::LeftButton, {}, ScalePoint(host.Ruler, 150));
        QCOMPARE(BlockFormat(host.Editor, 0), Indents(20, 0, 0));
        QVERIFY(!host.Editor->document()->isUndoAvailable());
    }

    void clickAddsTabOfTheChosenKind_data()
    {
        QTest::addColumn<int>("kindClicks");
        QTest::addColumn<int>("kind");
        // Each click on the kind button goes to the next kind: left, center, right, decimal, then
        // back to left after the fourth click.
        QTest::newRow("left") << 0 << int(QTextOption::LeftTab);
        QTest::newRow("center") << 1 << int(QTextOption::CenterTab);
        QTest::newRow("right") << 2 << int(QTextOption::RightTab);
        QTest::newRow("decimal") << 3 << int(QTextOption::DelimiterTab);
        QTest::newRow("round to left") << 4 << int(QTextOption::LeftTab);
    }

    // The button at the left end cycles the kind; a click on the scale adds
    // a stop of that kind there, to every selected paragraph, as one undo step.
    void clickAddsTabOfTheChosenKind()
    {
        QFETCH(int, kindClicks);
        QFETCH(int, kind);
        TRulerHost host;
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        SetParagraphs(host.Editor, {Indents(0, 0, 0), Indents(0, 0, 0), Indents(0, 0, 0)});
        QTextCursor cursor = host.Editor->textCursor();
        // Moving one block with KeepAnchor ends at the start of paragraph 1, so the selection
        // touches paragraphs 0 and 1 but not 2.
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        host.Editor->setTextCursor(cursor);
        QCOMPARE(host.Ruler->NextTabKind(), QTextOption::LeftTab);
        for (int click = 0; click < kindClicks; ++click)
            QTest::mouseClick(host.Ruler, Qt::LeftButton, {}, host.Ruler->KindButtonRect().center());
        QCOMPARE(int(host.Ruler->NextTabKind()), kind);

        QTest::mouseClick(host.Ruler, Qt::LeftButton, {}, ScalePoint(host.Ruler, 120));

        for (int paragraph : {0, 1}) {
            const QList<QTextOption::Tab> tabs = BlockFormat(host.Editor, paragraph).tabPositions();
            QCOMPARE(tabs.size(), 1);
            QCOMPARE(tabs.first().position, 120.0);
            QCOMPARE(int(tabs.first().type), kind);
            // A decimal stop is expected to carry the locale's decimal point as its delimiter; the
            // other kinds carry none.
            QCOMPARE(tabs.first().delimiter, kind == QTextOption::DelimiterTab ? QLocale().decimalPoint().at(0) : QChar());
        }
        QVERIFY(BlockFormat(host.Editor, 2).tabPositions().isEmpty());
        QCOMPARE(host.Ruler->State().Tabs.size(), 1);
        host.Editor->document()->undo();
        QVERIFY(!host.Editor->document()->isUndoAvailable());
        QVERIFY(BlockFormat(host.Editor, 0).tabPositions().isEmpty());
        QVERIFY(BlockFormat(host.Editor, 1).tabPositions().isEmpty());
    }

    void tabStandsOverTheText_data()
    {
        QTest::addColumn<bool>("inTable");
        QTest::newRow("paragraph") << false;
        QTest::newRow("table cell") << true;
    }

    // A stop added over an indented paragraph stands where the editor puts
    // the text after a tab character; clicks outside the indents add none.
    // In a table the ruler measures the caret's cell.
    void tabStandsOverTheText()
    {
        QFETCH(bool, inTable);
        TRulerHost host;
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        SetParagraphs(host.Editor, {Indents(0, 0, 0)});
        QTextCursor cursor(host.Editor->document());
        if (inTable) {
            QTextTableFormat table;
            // A full-width table with two 50% columns. Inserting it puts the cursor in the first
            // cell, and NextCell moves it to the second, whose paragraph then gets the indents.
            table.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            const QTextLength half(QTextLength::PercentageLength, 50);
            table.setColumnWidthConstraints({half, half});
            cursor.insertTable(1, 2, table);
            cursor.insertText(QStringLiteral("first cell"));
            cursor.movePosition(QTextCursor::NextCell);
        }
        cursor.setBlockFormat(Indents(60, 0, 80));
        host.Editor->setTextCursor(cursor);
        QTRY_COMPARE(host.Ruler->State().LeftIndent, 60.0);
        const double column = host.Ruler->State().ColumnWidth;
        QVERIFY(column > 250);
        if (inTable) {
            // In a table the column is the caret's cell: narrower than half the viewport and
            // starting past its middle.
            QVERIFY(column < host.Editor->viewport()->width() / 2);
            QVERIFY(host.Ruler->State().Origin > host.Editor->viewport()->width() / 2);
        }

        // 30 lies inside the left indent of 60, and column - 40 lies inside the right indent of
        // 80, so neither click adds a stop.
        QTest::mouseClick(host.Ruler, Qt::LeftButton, {}, ScalePoint(host.Ruler, 30));
        QTest::mouseClick(host.Ruler, Qt::LeftButton, {}, ScalePoint(host.Ruler, column - 40));
        QVERIFY(cursor.blockFormat().tabPositions().isEmpty());

        const int x = qRound(host.Ruler->XOf(200));
        QTest::mouseClick(host.Ruler, Qt::LeftButton, {}, QPoint(x, host.Ruler->ScaleY()));
        QCOMPARE(cursor.blockFormat().tabPositions().size(), 1);

        // Moving left from the end of "a\tb" puts the caret before "b", where the tab ends. Mapped
        // into ruler coordinates, it must lie within one pixel of the click that set the stop.
        cursor.insertText(QStringLiteral("a\tb"));
        cursor.movePosition(QTextCursor::Left);
        const QRect caret = host.Editor->cursorRect(cursor);
        const QPoint onRuler = host.Ruler->mapFromGlobal(host.Editor->viewport()->mapToGlobal(caret.topLeft()));
        QVERIFY2(qAbs(onRuler.x() - x) <= 1, qPrintable(QStringLiteral("text at %1, stop at %2").arg(onRuler.x()).arg(x)));
    }

    void dragMovesOrRemovesTab_data()
    {
        QTest::addColumn<int>("dx");
        // The vertical drag offset, given as a fraction of the ruler's height; dragged past 1.0
        // either way, the stop is removed.
        QTest::addColumn<double>("heightsDown");   // the ruler's height
        QTest::addColumn<bool>("kept");
        QTest::addColumn<double>("position");
        // Stop 0 is the right stop at 100, so +50 gives 150, and -30 in the next row gives 70.
        QTest::newRow("along the ruler") << 50 << 0.0 << true << 150.0;
        QTest::newRow("a little down stays") << -30 << 0.7 << true << 70.0;
        QTest::newRow("a little up stays") << 20 << -0.9 << true << 120.0;
        QTest::newRow("off below") << 10 << 1.2 << false << 0.0;
        QTest::newRow("off above") << 0 << -1.2 << false << 0.0;
    }

    // A stop dragged along the ruler moves with its kind; dragged off it
    // (more than the ruler's height up or down) it goes. One undo step either way.
    void dragMovesOrRemovesTab()
    {
        QFETCH(int, dx);
        QFETCH(double, heightsDown);
        QFETCH(bool, kept);
        QFETCH(double, position);
        TRulerHost host;
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QTextBlockFormat format;
        format.setTabPositions({QTextOption::Tab(100, QTextOption::RightTab), QTextOption::Tab(300, QTextOption::LeftTab)});
        SetParagraphs(host.Editor, {format});
        QTRY_COMPARE(host.Ruler->State().Tabs.size(), 2);

        const QPoint from = host.Ruler->TabStopRect(0).center();
        DragMouse(host.Ruler, from, from + QPoint(dx, qRound(heightsDown * host.Ruler->height())));

        // The stop at 300 never changes. A kept stop comes first, since it stays below 300.
        QList<QTextOption::Tab> expected {QTextOption::Tab(300, QTextOption::LeftTab)};
        if (kept)
            expected.prepend(QTextOption::Tab(position, QTextOption::RightTab));
        QCOMPARE(BlockFormat(host.Editor, 0).tabPositions(), expected);
        QCOMPARE(host.Ruler->State().Tabs, expected);
        host.Editor->document()->undo();
        QVERIFY(!host.Editor->document()->isUndoAvailable());
        QCOMPARE(BlockFormat(host.Editor, 0).tabPositions(), format.tabPositions());
    }

    // The ruler shows the paragraph the caret is in, and stands over the
    // text when the editor scrolls sideways or changes width.
    void followsCaretScrollingAndWidth()
    {
        TRulerHost host;
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QTextBlockFormat second = Indents(45, 15, 25);
        second.setTabPositions({QTextOption::Tab(90, QTextOption::CenterTab)});
        SetParagraphs(host.Editor, {Indents(0, 0, 0), second});
        TRuler *ruler = host.Ruler;
        QTRY_COMPARE(ruler->State().LeftIndent, 0.0);
        const double origin = ruler->State().Origin;
        // The ruler starts at the host's left edge, so Origin is the viewport's x plus the
        // document margin: where the text column begins.
        QCOMPARE(origin, double(host.Editor->viewport()->mapTo(&host, QPoint(0, 0)).x()
                                + host.Editor->document()->documentMargin()));

        // Moving the caret down updates the ruler without waiting, so plain QCOMPARE is used.
        QTest::keyClick(host.Editor, Qt::Key_Down);
        QCOMPARE(host.Editor->textCursor().blockNumber(), 1);
        QCOMPARE(ruler->State().LeftIndent, 45.0);
        QCOMPARE(ruler->State().FirstLineIndent, 15.0);
        QCOMPARE(ruler->State().RightIndent, 25.0);
        QCOMPARE(ruler->State().Tabs, second.tabPositions());
        QCOMPARE(ruler->LeftIndentHandleRect().center().x(), qRound(origin + 45));
        // The first line stands at left plus indent, 45 + 15 = 60.
        QCOMPARE(ruler->FirstLineHandleRect().center().x(), qRound(origin + 60));
        // Tab positions are measured from the left indent: 45 + 90.
        QCOMPARE(ruler->TabStopRect(0).center().x(), qRound(origin + 45 + 90));

        // A narrower window narrows the column the right indent stands in.
        const double wide = ruler->State().ColumnWidth;
        host.resize(500, 400);
        // 700 minus 500 pixels of window width takes 200 off the column.
        QTRY_COMPARE(ruler->State().ColumnWidth, wide - 200);
        // The right handle stands at the column's end minus the right indent of 25.
        QCOMPARE(ruler->RightIndentHandleRect().center().x(), qRound(origin + wide - 200 - 25));

        // Scrolled sideways, everything moves left with the text.
        host.Editor->setLineWrapMode(QTextEdit::NoWrap);
        QTextCursor cursor = host.Editor->textCursor();
        cursor.insertText(QString(300, QLatin1Char('x')));
        QTRY_VERIFY(host.Editor->horizontalScrollBar()->maximum() > 100);
        host.Editor->horizontalScrollBar()->setValue(100);
        QCOMPARE(ruler->State().Origin, origin - 100);
        QCOMPARE(ruler->LeftIndentHandleRect().center().x(), qRound(origin - 100 + 45));
    }

    void pageWidthBetweenMargins_data()
    {
        QTest::addColumn<QVariantMap>("layout");
        QTest::addColumn<double>("widthMm");
        // With no properties set, the page is A4, 210 mm, with 20 mm margins.
        QTest::newRow("new document: A4 with 20 mm margins, as it prints") << QVariantMap() << 210.0 - 2 * 20;
        QTest::newRow("margins of the document") << QVariantMap {{"left", 10.0}, {"right", 30.0}} << 170.0;
        // A margin left unset counts as 20 mm.
        QTest::newRow("one margin set") << QVariantMap {{"left", 10.0}} << 210.0 - 10 - 20;
        // Landscape swaps the sides, so the width is 279.4 mm.
        QTest::newRow("letter landscape") << QVariantMap {{"width", 215.9}, {"height", 279.4}, {"landscape", true}}
                                          << 279.4 - 2 * 20;
    }

    // The white part of the scale is the page's width between its margins.
    void pageWidthBetweenMargins()
    {
        QFETCH(QVariantMap, layout);
        QFETCH(double, widthMm);
        TRulerHost host;
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QTextDocument *doc = host.Editor->document();
        QTextFrameFormat root = doc->rootFrame()->frameFormat();
        // Maps the row's keys to the RichText frame property ids they set.
        const QList<std::pair<QString, int>> keys {{"left", RichText::PageMarginLeftMm},
                                                   {"right", RichText::PageMarginRightMm},
                                                   {"width", RichText::PageWidthMm},
                                                   {"height", RichText::PageHeightMm},
                                                   {"landscape", RichText::PageLandscape}};
        for (const auto &[key, property] : keys) {
            if (layout.contains(key))
                root.setProperty(property, layout.value(key));
        }
        doc->rootFrame()->setFrameFormat(root);
        // Set without a change of the text: the ruler still measures it again.
        QTRY_VERIFY(qFuzzyCompare(host.Ruler->State().PageTextWidth, widthMm * 96 / 25.4));
        QCOMPARE(host.Ruler->State().DefaultTabDistance, 1.27 * UnitsPerCm);
    }

    // Default stops every 1.27 cm from the left indent, only after the last set stop.
    void defaultTabsAfterTheLastStop()
    {
        // Defaults are counted from the left indent while they fit in column minus left minus
        // right: 400 - 20 = 380 holds 7 × 48 = 336, and 384 is past it. With a stop at 100 and
        // right 50, the limit is 330, so 144 through 288 remain.
        TRulerState state;
        state.ColumnWidth = 400;
        state.LeftIndent = 20;
        state.DefaultTabDistance = 48;
        QCOMPARE(state.DefaultTabs(), (QList<double> {48, 96, 144, 192, 240, 288, 336}));
        state.Tabs = {QTextOption::Tab(100, QTextOption::LeftTab)};
        state.RightIndent = 50;
        QCOMPARE(state.DefaultTabs(), (QList<double> {144, 192, 240, 288}));
    }

    // Typing inside a paragraph changes nothing the ruler shows: it does not
    // repaint. An indent changed elsewhere repaints it.
    void repaintsOnlyWhenItsMarksChange()
    {
        TRulerHost host;
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        SetParagraphs(host.Editor, {Indents(0, 0, 0)});
        host.Editor->setFocus();
        QApplication::processEvents();
        TPaintCounter counter;
        host.Ruler->installEventFilter(&counter);

        // Typing and moving the caret within the same paragraph must cause no ruler paint at all.
        QTest::keyClicks(host.Editor, QStringLiteral("more words"));
        QTest::keyClick(host.Editor, Qt::Key_Left);
        QApplication::processEvents();
        QCOMPARE(counter.Paints, 0);

        QTextCursor cursor = host.Editor->textCursor();
        // One step of ChangeIndent should leave left at IndentStep. QTRY is used because the
        // repaint comes through the event loop.
        RichEditing::ChangeIndent(cursor, 1);
        QTRY_VERIFY(counter.Paints > 0);
        QCOMPARE(host.Ruler->State().LeftIndent, RichEditing::IndentStep);
        host.Ruler->removeEventFilter(&counter);
    }

    // Runs after each test: it hides any tooltip left by a drag and waits until no top-level
    // widget is visible, so the next test starts with none on screen.
    void cleanup()
    {
        QToolTip::hideText();
        QTRY_VERIFY(std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                                 [](const QWidget *widget) { return widget->isVisible(); }));
    }
};

KAVRO_TEST_MAIN(TestRuler)
#include "tst_ruler.moc"
