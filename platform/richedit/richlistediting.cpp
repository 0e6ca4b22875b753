/*
 * Changes which list paragraphs belong to, with Qt's QTextList doing the numbering. TargetBlocks
 * picks the paragraphs a command works on, ChoiceOf reads the kind of list a paragraph is in, and
 * SetList applies a choice or a level. FormatOf builds the list format from the choice and the
 * format of a list already there. PutInList either reformats a list that holds exactly the
 * paragraphs, or takes them out of their lists and builds a new one from them. TakeOutOfList keeps
 * a paragraph's own indent as it leaves a list.
 */
#include "richlistediting.h"

#include "richeditstep.h"
#include "richlistbullet.h"
#include "richlistnumber.h"
#include "richselection.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>

#include <algorithm>

namespace RichListEditing {

namespace {

// Deepest level a list can take; SetList clamps any level asked for into 1 to MaxLevel.
constexpr int MaxLevel = 9;

void TakeOutOfList(const QTextBlock &block)
{
    QTextList *list = block.textList();
    // A paragraph in no list is left as it is.
    if (!list)
        return;
    // Qt adds the list's indent to a paragraph taken out of it; the
    // paragraph goes back to its own.
    const int indent = block.blockFormat().indent();
    list->remove(block);
    // Read afresh after the removal, so every other property Qt set there is kept and only the
    // indent goes back.
    QTextBlockFormat format = block.blockFormat();
    format.setIndent(indent);
    QTextCursor(block).setBlockFormat(format);
}

// The list whose items are exactly these paragraphs, if there is one.
QTextList *ListOfExactly(const QList<QTextBlock> &blocks)
{
    // An empty list of paragraphs, or a first one outside any list, has no such list.
    QTextList *list = blocks.isEmpty() ? nullptr : blocks.first().textList();
    // Same count and every paragraph in that list: three paragraphs that are the items of a
    // three-item list match, two of them do not.
    if (!list || list->count() != blocks.size())
        return nullptr;
    const bool all = std::all_of(blocks.begin(), blocks.end(), [list](const QTextBlock &b) { return b.textList() == list; });
    return all ? list : nullptr;
}

// The paragraphs in a list of their own, or the list of exactly them in that format.
void PutInList(const QList<QTextBlock> &blocks, const QTextListFormat &format)
{
    // Only the format changes here, so the items keep their place and the list its numbering.
    if (QTextList *list = ListOfExactly(blocks)) {
        list->setFormat(format);
        return;
    }
    // Every paragraph leaves its old list first, so none is left behind in one while the new list
    // is built.
    for (const QTextBlock &block : blocks)
        TakeOutOfList(block);
    QTextList *list = nullptr;
    for (const QTextBlock &block : blocks) {
        // The first paragraph founds the new list; the rest join it in the order given.
        if (!list)
            list = QTextCursor(block).createList(format);
        else
            list->add(block);
    }
}

// Starts from the format of a list the paragraphs are in, or a blank one, so indent and other
// properties carry over; only the kind is replaced.
QTextListFormat FormatOf(const TListChoice &choice, QTextListFormat format)
{
    if (choice.Kind == TListChoice::Bullet) {
        RichListBullet::SetBullet(format, choice.Character);
        return format;
    }
    // Another kind of number counts on from the list's own start.
    const int start = RichListNumber::IsNumberStyle(RichListNumber::Style(format)) ? RichListNumber::Start(format) : 1;
    // Prefix and suffix are cleared, so the new numbers show in the plain style whatever the old
    // list put around them.
    format.clearProperty(QTextFormat::ListNumberPrefix);
    format.clearProperty(QTextFormat::ListNumberSuffix);
    // E.g. a decimal list starting at 3 turned to letters goes on from 3; a bullet list turned to
    // numbers starts at 1.
    RichListNumber::SetNumbering(format, choice.Style, start);
    return format;
}

} // namespace

TListChoice ChoiceOf(const QTextBlock &block)
{
    // A paragraph in no list answers the default choice, kind None.
    const QTextList *list = block.textList();
    if (!list)
        return {};
    const QTextListFormat format = list->format();
    const QString bullet = RichListBullet::Bullet(format);
    // A list with a bullet character is a bullet list; any other counts as numbered, with its
    // style.
    if (!bullet.isEmpty())
        return {TListChoice::Bullet, bullet};
    return {TListChoice::Number, QString(), RichListNumber::Style(format)};
}

QList<QTextBlock> TargetBlocks(const QTextCursor &cursor)
{
    // With a selection, or with the caret outside any list, the selected paragraphs or the caret's
    // one are the targets.
    if (!cursor.hasSelection() && cursor.block().textList()) {
        const QTextList *list = cursor.block().textList();
        QList<QTextBlock> items;
        // Items in list order, which may include paragraphs far from the caret.
        for (int index = 0; index < list->count(); ++index)
            items.append(list->item(index));
        return items;
    }
    return RichSelection::Blocks(cursor);
}

void SetList(QTextCursor &cursor, const QList<QTextBlock> &blocks, const std::optional<TListChoice> &choice,
             std::optional<int> level)
{
    // E.g. 0 becomes 1 and 12 becomes 9.
    if (level)
        level = std::clamp(*level, 1, MaxLevel);
    // Made before any change, so every edit below, on each path out, comes after it.
    TRichEditStep step(cursor);
    // None takes every paragraph out, whatever lists they were in.
    if (choice && choice->Kind == TListChoice::None) {
        for (const QTextBlock &block : blocks)
            TakeOutOfList(block);
        return;
    }
    if (choice) {
        // The first paragraph already in a list lends its format, so its level and start carry
        // over; with none listed, a default format.
        const auto listed = std::find_if(blocks.begin(), blocks.end(), [](const QTextBlock &b) { return b.textList(); });
        QTextListFormat format = listed != blocks.end() ? listed->textList()->format() : QTextListFormat();
        format = FormatOf(*choice, format);
        // With no level asked, an old list at indent 2 keeps 2, and a fresh format with indent 0
        // gets level 1.
        format.setIndent(level.value_or(std::max(1, format.indent())));
        PutInList(blocks, format);
        return;
    }
    // Neither a choice nor a level: nothing to do.
    if (!level)
        return;
    // Each list moves on its own, keeping its kind.
    QList<QTextList *> lists;
    // Each list once, in the order its first target paragraph comes.
    for (const QTextBlock &block : blocks) {
        if (block.textList() && !lists.contains(block.textList()))
            lists.append(block.textList());
    }
    for (QTextList *list : lists) {
        QList<QTextBlock> items;
        // Only this list's paragraphs among the targets; when they are all its items PutInList
        // just changes the indent, otherwise they leave for a new list of the same format.
        for (const QTextBlock &block : blocks) {
            if (block.textList() == list)
                items.append(block);
        }
        QTextListFormat format = list->format();
        format.setIndent(*level);
        PutInList(items, format);
    }
}

} // namespace RichListEditing
