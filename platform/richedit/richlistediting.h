#pragma once

#include <QList>
#include <QString>
#include <QTextListFormat>

#include <optional>

class QTextBlock;
class QTextCursor;

// What the Bullets and Numbering window does to paragraphs, without the
// window: the kind of list a paragraph is in, and putting paragraphs in a
// list of a kind and level or taking them out of their lists.
namespace RichListEditing {

struct TListChoice
{
    enum TKind { None, Bullet, Number };
    TKind Kind = None;
    QString Character;   // of a bullet list
    QTextListFormat::Style Style = QTextListFormat::ListDecimal;   // of a numbered list

    bool operator==(const TListChoice &) const = default;
};

TListChoice ChoiceOf(const QTextBlock &block);

// The paragraphs a list command works on: the selected ones, or without a
// selection every item of the caret's list (only its paragraph when it is
// in none), so that a list changes as a whole.
QList<QTextBlock> TargetBlocks(const QTextCursor &cursor);

// As one undo step: with a choice, puts the paragraphs in one list of that
// kind (numbers as "1.", "a." and so on), at `level` (1 to 9) or the level
// of the list they were in, or takes them out of their lists (None). A list
// whose items are exactly the paragraphs keeps its numbering and only
// changes its format. Without a choice, each list of the paragraphs keeps
// its kind and moves to `level`; paragraphs in no list stay so.
void SetList(QTextCursor &cursor, const QList<QTextBlock> &blocks, const std::optional<TListChoice> &choice,
             std::optional<int> level);

} // namespace RichListEditing
