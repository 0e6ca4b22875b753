/*
 * Turns the editor's caret paragraph into a TRulerState and writes a finished ruler drag back. Of
 * measures the text column (a table cell's first laid-out line, or the root frame), maps it into
 * the ruler's pixels and reads the paragraph's indents and tab stops. The With methods derive the
 * indents a handle drag leads to, clamped so MinTextWidth of text remains. RulerEditing applies
 * the result to every selected paragraph. Stops closer than SameTab count as one.
 */
#include "rulerstate.h"

#include "richeditstep.h"
#include "richpages.h"
#include "richselection.h"
#include "richtextproperties.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextLayout>

#include <algorithm>

namespace {

// 96 document units to the inch over 25.4 mm to the inch, about 3.78 units per millimetre.
constexpr double UnitsPerMm = 96 / 25.4;
// Two stops closer than this are one.
constexpr double SameTab = 0.5;

// std::clamp needs low ≤ high, so high is raised to low first; when no room is left the result is
// low, e.g. Bounded(0, 30, -5) gives 0.
double Bounded(double low, double value, double high)
{
    return std::clamp(value, low, std::max(low, high));
}

// The text column of the root frame: the editor's text width less the document margin.
void RootColumn(const QTextEdit &editor, double *left, double *width)
{
    const QTextDocument &doc = *editor.document();
    const QTextFrameFormat root = doc.rootFrame()->frameFormat();
    const double inset = root.border() + root.padding();
    const double textWidth = doc.textWidth() > 0 ? doc.textWidth() : editor.viewport()->width();
    *left = root.leftMargin() + inset;
    *width = textWidth - *left - root.rightMargin() - inset;
}

// A paragraph inside a table cell is measured by its laid-out first line.
bool CellColumn(const QTextEdit &editor, const QTextBlock &block, double *left, double *width)
{
    // Asking for the block's rectangle lays it out first.
    const QRectF bounds = editor.document()->documentLayout()->blockBoundingRect(block);
    // The layout exists only after blockBoundingRect above has laid the block out; with no lines,
    // or with nonBreakableLines, Of falls back to the root column.
    const QTextLayout *layout = block.layout();
    if (!layout || layout->lineCount() == 0 || block.blockFormat().nonBreakableLines())
        return false;
    const QTextLine line = layout->lineAt(0);
    *left = bounds.x();
    *width = line.x() + line.width() + block.blockFormat().rightMargin();
    return true;
}

// A stop already within SameTab of the new one is dropped first, so adding at a taken place
// changes that stop's kind; the list stays sorted by position.
QList<QTextOption::Tab> WithTab(QList<QTextOption::Tab> tabs, const QTextOption::Tab &tab)
{
    tabs.removeIf([&](const QTextOption::Tab &other) { return qAbs(other.position - tab.position) < SameTab; });
    tabs.append(tab);
    std::sort(tabs.begin(), tabs.end(),
              [](const QTextOption::Tab &a, const QTextOption::Tab &b) { return a.position < b.position; });
    return tabs;
}

bool HasTabAt(const QList<QTextOption::Tab> &tabs, double at)
{
    return std::any_of(tabs.cbegin(), tabs.cend(),
                       [&](const QTextOption::Tab &tab) { return qAbs(tab.position - at) < SameTab; });
}

QList<QTextOption::Tab> WithoutTab(QList<QTextOption::Tab> tabs, double at)
{
    tabs.removeIf([&](const QTextOption::Tab &tab) { return qAbs(tab.position - at) < SameTab; });
    return tabs;
}

// A paragraph whose list comes back equal is left untouched, and the merged format carries only
// tab positions, so its other properties stay.
template <typename Change>
void ChangeTabs(QTextCursor &cursor, Change change)
{
    TRichEditStep step(cursor);
    for (const QTextBlock &block : RichSelection::Blocks(cursor)) {
        const QList<QTextOption::Tab> tabs = block.blockFormat().tabPositions();
        const QList<QTextOption::Tab> changed = change(tabs);
        if (changed == tabs)
            continue;
        QTextBlockFormat format;
        format.setTabPositions(changed);
        QTextCursor(block).mergeBlockFormat(format);
    }
}

} // namespace

TRulerState TRulerState::Of(const QTextEdit &editor, const QWidget &ruler)
{
    TRulerState state;
    const QTextDocument &doc = *editor.document();
    const QTextBlock block = editor.textCursor().block();
    double left = 0;
    double width = 0;
    const bool inCell = editor.textCursor().currentFrame() != doc.rootFrame();
    if (!inCell || !CellColumn(editor, block, &left, &width))
        RootColumn(editor, &left, &width);
    // The viewport's top-left, taken through global coordinates, gives its x in the ruler's
    // pixels; scrolling shifts the column left. E.g. viewport at ruler x 30, left 4, scroll 10:
    // Origin 24.
    const QPoint viewport = ruler.mapFromGlobal(editor.viewport()->mapToGlobal(QPoint(0, 0)));
    state.Origin = viewport.x() + left - editor.horizontalScrollBar()->value();
    state.ColumnWidth = std::max(0.0, width);

    // The page as it prints: the document's paper and margins, A4 with 20 mm for what it does not set.
    const TRichPageSetup page = TRichPageSetup::OfDocument(doc);
    const double marginsMm = page.MarginsMm.left() + page.MarginsMm.right();
    // E.g. 210 mm paper less 20 + 20 mm margins is 170 mm, about 642.5 units.
    state.PageTextWidth = std::max(0.0, (page.PaperMm.width() - marginsMm) * UnitsPerMm);

    const QTextBlockFormat format = block.blockFormat();
    state.LeftIndent = format.leftMargin();
    state.FirstLineIndent = format.textIndent();
    state.RightIndent = format.rightMargin();
    state.Tabs = format.tabPositions();
    const double distance = doc.defaultTextOption().tabStopDistance();
    // Only a positive distance replaces the default of 48, which DefaultTabs steps by.
    if (distance > 0)
        state.DefaultTabDistance = distance;
    return state;
}

QList<double> TRulerState::DefaultTabs() const
{
    // Default stops go on from the line start past the last set stop.
    double after = 0;
    for (const QTextOption::Tab &tab : Tabs)
        after = std::max(after, tab.position);
    QList<double> stops;
    // Positions are from the left indent. E.g. distance 48, last set stop 100, LeftIndent 0,
    // RightIndentStart 400: 144, 192, 240, 288, 336, 384.
    for (double at = DefaultTabDistance; LeftIndent + at < RightIndentStart(); at += DefaultTabDistance) {
        if (at > after)
            stops.append(at);
    }
    return stops;
}

TRulerState TRulerState::WithLeftIndent(double at) const
{
    TRulerState state = *this;
    // FirstLineStart stays fixed: LeftIndent 20 with FirstLineIndent -10 starts at 10; dragging to
    // 40 gives FirstLineIndent -30.
    const double firstLine = FirstLineStart();
    state.LeftIndent = Bounded(0, at, RightIndentStart() - MinTextWidth);
    state.FirstLineIndent = firstLine - state.LeftIndent;
    return state;
}

TRulerState TRulerState::WithBothIndents(double at) const
{
    TRulerState state = *this;
    // The offset is kept; low stops the first line going left of 0, high keeps the further right
    // of the two MinTextWidth short of the right indent. FirstLineIndent -10, ColumnWidth 600: 10
    // to 582.
    const double low = std::max(0.0, -FirstLineIndent);
    const double high = RightIndentStart() - MinTextWidth - std::max(0.0, FirstLineIndent);
    state.LeftIndent = Bounded(low, at, high);
    return state;
}

TRulerState TRulerState::WithFirstLine(double at) const
{
    TRulerState state = *this;
    state.FirstLineIndent = Bounded(0, at, RightIndentStart() - MinTextWidth) - LeftIndent;
    return state;
}

TRulerState TRulerState::WithRightIndent(double at) const
{
    TRulerState state = *this;
    const double textStart = std::max(LeftIndent, FirstLineStart());
    // The handle's place becomes a distance from the column's right edge: ColumnWidth 600, at 550
    // gives 50.
    state.RightIndent = Bounded(0, ColumnWidth - at, ColumnWidth - textStart - MinTextWidth);
    return state;
}

double TRulerState::TabPositionAt(double at) const
{
    // From the column's left to from the left indent: LeftIndent 40, at 100 gives 60.
    return Bounded(0, at - LeftIndent, RightIndentStart() - LeftIndent);
}

bool TRulerState::TakesTabAt(double at) const
{
    return at >= LeftIndent && at <= RightIndentStart();
}

namespace RulerEditing {

void SetIndents(QTextCursor &cursor, const TRulerState &state, QList<TIndent> which)
{
    // Only the indents named in `which` go into the format, so merging leaves the rest of each
    // paragraph as it was.
    QTextBlockFormat format;
    if (which.contains(TIndent::Left))
        format.setLeftMargin(state.LeftIndent);
    if (which.contains(TIndent::FirstLine))
        format.setTextIndent(state.FirstLineIndent);
    if (which.contains(TIndent::Right))
        format.setRightMargin(state.RightIndent);
    TRichEditStep step(cursor);
    for (const QTextBlock &block : RichSelection::Blocks(cursor))
        QTextCursor(block).mergeBlockFormat(format);
}

void AddTab(QTextCursor &cursor, const QTextOption::Tab &tab)
{
    ChangeTabs(cursor, [&](const QList<QTextOption::Tab> &tabs) { return WithTab(tabs, tab); });
}

void MoveTab(QTextCursor &cursor, double from, const QTextOption::Tab &tab)
{
    ChangeTabs(cursor, [&](const QList<QTextOption::Tab> &tabs) {
        return HasTabAt(tabs, from) ? WithTab(WithoutTab(tabs, from), tab) : tabs;
    });
}

void RemoveTab(QTextCursor &cursor, double at)
{
    ChangeTabs(cursor, [&](const QList<QTextOption::Tab> &tabs) { return WithoutTab(tabs, at); });
}

} // namespace RulerEditing
