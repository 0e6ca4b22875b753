#pragma once

#include <QList>
#include <QTextBlock>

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

} // namespace RichParagraph
