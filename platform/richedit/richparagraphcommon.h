#pragma once

#include "dialogs.h"
#include "richeditstep.h"
#include "richselection.h"

#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <optional>

// What the paragraph windows share: the lengths they show, and the value
// the selected paragraphs have in common.
namespace RichParagraph {

// Qt's lengths in a document are 1/96 inch; the windows show centimetres and points.
inline constexpr double QtUnitsPerCm = 96.0 / 2.54;
inline constexpr double QtUnitsPerPoint = 96.0 / 72.0;

// The value every paragraph has, or nothing when they differ (or there are none).
template <typename Value, typename Getter>
std::optional<Value> Common(const QList<QTextBlock> &blocks, Getter getter)
{
    std::optional<Value> common;
    for (const QTextBlock &block : blocks) {
        const Value value = getter(block);
        if (common && !(*common == value))
            return std::nullopt;
        common = value;
    }
    return common;
}

// Gives each selected paragraph the format `changed` makes of its own, as one
// undo step; a paragraph the window leaves as it was is not touched.
template <typename Changed>
void ApplyToParagraphs(QTextCursor &cursor, Changed changed)
{
    const QList<QTextBlock> blocks = RichSelection::Blocks(cursor);
    TRichEditStep step(cursor);
    for (const QTextBlock &block : blocks) {
        const QTextBlockFormat format = block.blockFormat();
        const QTextBlockFormat result = changed(format);
        if (result != format)
            QTextCursor(block).setBlockFormat(result);
    }
}

// Runs a paragraph window on the editor's selection through the dialog seam
// and applies it on OK; answers whether it was applied.
template <typename Window>
bool RunOnSelection(QTextEdit *editor)
{
    Window dialog(editor->window());
    QTextCursor cursor = editor->textCursor();
    dialog.Load(cursor);
    if (Dialogs().Exec(dialog) != QDialog::Accepted)
        return false;
    dialog.Apply(cursor);
    editor->setTextCursor(cursor);
    return true;
}

} // namespace RichParagraph
