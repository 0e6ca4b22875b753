#pragma once

#include <QList>
#include <QTextOption>

class QTextCursor;
class QTextEdit;
class QWidget;

// What the ruler above an editor shows, in the document's lengths (1/96
// inch, one screen pixel as the editor draws them) from the left edge of the
// caret paragraph's text column; only Origin is in the ruler's pixels.
struct TRulerState
{
    // Keeps some text between the left and the right indent.
    static constexpr double MinTextWidth = 18;

    double Origin = 0;          // ruler x of the text column's left edge
    double ColumnWidth = 0;     // the text column as the editor wraps it
    double PageTextWidth = 0;   // the page's width between its margins
    double LeftIndent = 0;
    double FirstLineIndent = 0; // from the left indent; negative hangs
    double RightIndent = 0;     // from the column's right edge
    // Tab stops are measured from the left indent, as the editor places them.
    QList<QTextOption::Tab> Tabs;
    double DefaultTabDistance = 48;

    // The caret paragraph of the editor, for a ruler widget standing anywhere
    // in the same window.
    static TRulerState Of(const QTextEdit &editor, const QWidget &ruler);

    bool operator==(const TRulerState &other) const = default;

    double FirstLineStart() const { return LeftIndent + FirstLineIndent; }
    double RightIndentStart() const { return ColumnWidth - RightIndent; }
    // Default tab stops after the last set one, up to the right indent.
    QList<double> DefaultTabs() const;

    // Indents a drag leads to, each held within the column: none below 0,
    // the first line not left of the column, none past the other side less
    // MinTextWidth. `at` is the dragged handle's place from the column's left.
    // The left indent moves alone: the first line stays where it is.
    TRulerState WithLeftIndent(double at) const;
    // Left indent and first line move together.
    TRulerState WithBothIndents(double at) const;
    TRulerState WithFirstLine(double at) const;
    TRulerState WithRightIndent(double at) const;
    // A tab stop's position for a place on the ruler, within the indents.
    double TabPositionAt(double at) const;
    // Whether a click there may add a tab stop: between the two indents.
    bool TakesTabAt(double at) const;
};

// The ruler's changes to the paragraphs a cursor selects (or its caret's),
// each one step of the document's undo.
namespace RulerEditing {

enum class TIndent { Left, FirstLine, Right };
// Sets the indents of `state` named in `which` on every selected paragraph.
void SetIndents(QTextCursor &cursor, const TRulerState &state, QList<TIndent> which);
// Adds the stop (one at the same place changes its kind).
void AddTab(QTextCursor &cursor, const QTextOption::Tab &tab);
// Moves the stop at `from` to `tab`'s place and kind, in each paragraph that has it.
void MoveTab(QTextCursor &cursor, double from, const QTextOption::Tab &tab);
void RemoveTab(QTextCursor &cursor, double at);

} // namespace RulerEditing
