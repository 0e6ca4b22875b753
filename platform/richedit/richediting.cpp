/*
 * Provides the editor's commands as free functions on a QTextCursor: case changes, page breaks,
 * font-size steps, alignment, lists, indents, line spacing, wrapping, horizontal lines, links and
 * colours. Most commands wrap their edits in a TRichEditStep. They act either on the paragraphs
 * from RichSelection::Blocks or on the same-format runs from RichSelection::Runs. Character
 * commands without a selection use RichSelection::SelectionOrWord and also change the caret's
 * typing format, so text typed next matches.
 */
#include "richediting.h"

#include "richlistbullet.h"
#include "richlistnumber.h"

#include "richeditstep.h"
#include "richselection.h"
#include "richtextproperties.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <array>

namespace RichEditing {

namespace {

using RichSelection::TRun;

// CycleCharacterCase goes through these in turn: "hello" becomes "HELLO", then "Hello", then
// "hello" again.
enum class TCase { Lower, Upper, Title };

bool StartsWord(QChar previous)
{
    // The apostrophe checks keep "don't" from becoming "Don'T".
    return !previous.isLetterOrNumber() && previous != u'\'' && previous != QChar(0x2019);
}

QString InCase(const QString &text, TCase wanted)
{
    QString result = text;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result.at(i);
        switch (wanted) {
        case TCase::Lower: result[i] = c.toLower(); break;
        case TCase::Upper: result[i] = c.toUpper(); break;
        case TCase::Title:
            // The test looks at the original text, so a changed previous character cannot change
            // where words start.
            result[i] = (i == 0 || StartsWord(text.at(i - 1))) ? c.toTitleCase() : c.toLower();
            break;
        }
    }
    return result;
}

TCase NextCase(const QString &text)
{
    const bool upper = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isUpper(); });
    const bool lower = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLower(); });
    // Mixed case, or text with no letters, falls through to Lower.
    if (lower && !upper)
        return TCase::Upper;
    // Words of one capital letter are already in title case: go on to lower.
    if (upper && !lower && InCase(text, TCase::Title) != text)
        return TCase::Title;
    return TCase::Lower;
}

// The characters from start to end, one per document position.
QString TextAt(const QTextDocument &doc, int start, int end)
{
    QString text;
    // Each position gives exactly one character, so index i of the result is position start + i.
    // CycleCharacterCase relies on this when it slices the text per run.
    text.reserve(end - start);
    for (int position = start; position < end; ++position)
        text.append(doc.characterAt(position));
    return text;
}

// Sets or, for an invalid colour, removes a brush of the runs.
void SetBrush(QTextCursor &cursor, int property, const QColor &color)
{
    QTextCursor target = RichSelection::SelectionOrWord(cursor);
    TRichEditStep step(cursor);
    // With no selection the caret's own format changes too, so typing continues in the colour.
    if (color.isValid()) {
        QTextCharFormat format;
        format.setProperty(property, QBrush(color));
        target.mergeCharFormat(format);
        if (!cursor.hasSelection())
            cursor.mergeCharFormat(format);
        return;
    }
    // A merge cannot take a property away, so each run's full format is rewritten without the
    // brush.
    QTextCursor edit(cursor.document());
    for (const TRun &run : RichSelection::Runs(target)) {
        QTextCharFormat format = run.Format;
        format.clearProperty(property);
        edit.setPosition(run.Start);
        edit.setPosition(run.End, QTextCursor::KeepAnchor);
        edit.setCharFormat(format);
    }
    if (!cursor.hasSelection()) {
        QTextCharFormat typed = cursor.charFormat();
        typed.clearProperty(property);
        cursor.setCharFormat(typed);
    }
}

// Merges a paragraph format into each selected paragraph.
void MergeBlocks(QTextCursor &cursor, const QTextBlockFormat &format)
{
    TRichEditStep step(cursor);
    for (const QTextBlock &block : RichSelection::Blocks(cursor))
        QTextCursor(block).mergeBlockFormat(format);
}

// Preset sizes for Grow and Shrink. They must stay ascending for upper_bound and lower_bound.
constexpr std::array<double, 16> FontSizes {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
constexpr double MinFontSize = 1;
constexpr double MaxFontSize = 1638;
constexpr double LargeFontStep = 10;

} // namespace

void CycleCharacterCase(QTextCursor &cursor)
{
    const QTextCursor target = RichSelection::SelectionOrWord(cursor);
    if (!target.hasSelection())
        return;
    const QTextDocument &doc = *cursor.document();
    const int anchor = cursor.anchor();
    const int position = cursor.position();
    const QList<RichSelection::TRange> ranges = RichSelection::Ranges(target);
    QString all;
    for (const RichSelection::TRange &range : ranges)
        all += TextAt(doc, range.Start, range.End) + QChar(QChar::ParagraphSeparator);
    const TCase wanted = NextCase(all);
    {
        TRichEditStep step(cursor);
        QTextCursor edit(cursor.document());
        for (const RichSelection::TRange &range : ranges) {
            // Spelled as one text, so that title case sees where words start
            // across runs; then put back run by run with each run's format.
            const QString text = TextAt(doc, range.Start, range.End);
            const QString spelled = InCase(text, wanted);
            edit.setPosition(range.Start);
            edit.setPosition(range.End, QTextCursor::KeepAnchor);
            for (const TRun &run : RichSelection::Runs(edit)) {
                // Run positions minus range.Start index into text, because TextAt gives one
                // character per position.
                const QString before = text.mid(run.Start - range.Start, run.End - run.Start);
                const QString after = spelled.mid(run.Start - range.Start, run.End - run.Start);
                // Images and runs whose case does not change are left untouched.
                if (before == after || run.Format.isImageFormat())
                    continue;
                QTextCursor replace(cursor.document());
                replace.setPosition(run.Start);
                replace.setPosition(run.End, QTextCursor::KeepAnchor);
                // Mapping case per QChar keeps the length the same, so the positions of later runs
                // and ranges stay valid.
                replace.insertText(after, run.Format);
            }
        }
    }
    // Puts back the original selection, which the replacements may have moved. The saved numbers
    // still apply because lengths did not change.
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
}

void InsertPageBreak(QTextCursor &cursor)
{
    TRichEditStep step(cursor);
    cursor.removeSelectedText();
    // The break goes on the new paragraph, so the page breaks before the text that followed the
    // caret.
    cursor.insertBlock();
    QTextBlockFormat format = cursor.blockFormat();
    // The bit is ORed in so the rest of the copied policy is kept.
    format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
    cursor.setBlockFormat(format);
}

bool RemovePageBreak(QTextCursor &cursor)
{
    // The step is made only after the check, so a paragraph without a break records no edit.
    if (!HasPageBreak(cursor))
        return false;
    QTextCursor block(cursor.block());
    QTextBlockFormat format = block.blockFormat();
    format.setPageBreakPolicy(format.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysBefore);
    TRichEditStep step(cursor);
    block.setBlockFormat(format);
    return true;
}

bool HasPageBreak(const QTextCursor &cursor)
{
    return cursor.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
}

// Grow 12 gives 14, 13 gives 14, and 72 gives 82. Shrink 13 gives 12, 8 stays 8, and 80 gives 72
// because it stops at the largest preset. The one-point steps stay within 1 to 1638.
double SteppedFontSize(double size, TFontStep step)
{
    switch (step) {
    case TFontStep::ShrinkOnePoint: return std::clamp(size - 1, MinFontSize, MaxFontSize);
    case TFontStep::GrowOnePoint: return std::clamp(size + 1, MinFontSize, MaxFontSize);
    case TFontStep::Grow: {
        const auto next = std::upper_bound(FontSizes.begin(), FontSizes.end(), size);
        return next != FontSizes.end() ? *next : std::min(size + LargeFontStep, MaxFontSize);
    }
    case TFontStep::Shrink: {
        if (size > FontSizes.back())
            return std::max(size - LargeFontStep, FontSizes.back());
        const auto next = std::lower_bound(FontSizes.begin(), FontSizes.end(), size);
        return next != FontSizes.begin() ? *(next - 1) : size;
    }
    }
    return size;
}

void ChangeFontSize(QTextCursor &cursor, TFontStep step)
{
    const double defaultSize = cursor.document()->defaultFont().pointSizeF();
    const auto sizeOf = [&](const QTextCharFormat &format) {
        // A format with no size of its own (zero) counts as the document's default size.
        return format.fontPointSize() > 0 ? format.fontPointSize() : defaultSize;
    };
    // Without a selection only the typing format changes, and no step is created.
    if (!cursor.hasSelection()) {
        QTextCharFormat format;
        format.setFontPointSize(SteppedFontSize(sizeOf(cursor.charFormat()), step));
        cursor.mergeCharFormat(format);
        return;
    }
    TRichEditStep editStep(cursor);
    QTextCursor edit(cursor.document());
    // Each run steps from its own size, so runs of 10 and 12 points grow to 11 and 14.
    for (const TRun &run : RichSelection::Runs(cursor)) {
        QTextCharFormat format;
        format.setFontPointSize(SteppedFontSize(sizeOf(run.Format), step));
        edit.setPosition(run.Start);
        edit.setPosition(run.End, QTextCursor::KeepAnchor);
        edit.mergeCharFormat(format);
    }
}

void SetAlignment(QTextCursor &cursor, Qt::Alignment alignment)
{
    QTextBlockFormat format;
    format.setAlignment(alignment);
    MergeBlocks(cursor, format);
}

bool IsBulletList(const QTextListFormat &format)
{
    return !RichListBullet::Bullet(format).isEmpty();
}

bool IsSameKindOfList(const QTextListFormat &format, QTextListFormat::Style style)
{
    // Disc, circle and square count as bullets; every other style counts as numbers.
    const bool bullets = style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle
                         || style == QTextListFormat::ListSquare;
    // A list counting from a number of its own is numbered, though Qt draws none of it.
    return bullets ? IsBulletList(format) : RichListNumber::IsNumberStyle(RichListNumber::Style(format));
}

void ToggleList(QTextCursor &cursor, QTextListFormat::Style style)
{
    const QList<QTextBlock> blocks = RichSelection::Blocks(cursor);
    // Bullets of any character count as bullets, numbers of any kind as numbers.
    const bool listed = std::all_of(blocks.begin(), blocks.end(), [style](const QTextBlock &block) {
        return block.textList() && IsSameKindOfList(block.textList()->format(), style);
    });
    TRichEditStep step(cursor);
    if (!listed) {
        QTextListFormat format;
        format.setStyle(style);
        // The new list is created with indent 1.
        format.setIndent(1);
        QTextList *list = nullptr;
        for (const QTextBlock &block : blocks) {
            if (!list)
                list = QTextCursor(block).createList(format);
            else
                list->add(block);
        }
        return;
    }
    for (const QTextBlock &block : blocks) {
        // Qt keeps the list's indent on a paragraph taken out of it; the
        // paragraph goes back to its own.
        const int indent = block.blockFormat().indent();
        // The indent is read before removal so it can be restored afterwards.
        block.textList()->remove(block);
        QTextBlockFormat format = block.blockFormat();
        format.setIndent(indent);
        QTextCursor(block).setBlockFormat(format);
    }
}

void ChangeIndent(QTextCursor &cursor, int direction)
{
    TRichEditStep step(cursor);
    for (const QTextBlock &block : RichSelection::Blocks(cursor)) {
        QTextBlockFormat format;
        // The margin is clamped to 0 through MaxIndent, so outdenting a paragraph already at 0
        // leaves it there.
        format.setLeftMargin(std::clamp(block.blockFormat().leftMargin() + direction * IndentStep, 0.0, MaxIndent));
        QTextCursor(block).mergeBlockFormat(format);
    }
}

void SetLineSpacing(QTextCursor &cursor, double factor)
{
    QTextBlockFormat format;
    // Qt's proportional height is in percent: a factor of 1.5 is stored as 150, and the factor
    // itself is also stored under RichText::LineSpacingFactor.
    format.setLineHeight(factor * 100, QTextBlockFormat::ProportionalHeight);
    format.setProperty(RichText::LineSpacingFactor, factor);
    MergeBlocks(cursor, format);
}

void ToggleWordWrap(QTextCursor &cursor)
{
    QTextBlockFormat format;
    // The caret's paragraph decides: if it wraps, every selected paragraph stops wrapping, and if
    // it does not, they all start wrapping again.
    format.setNonBreakableLines(WordWrap(cursor));
    MergeBlocks(cursor, format);
}

bool WordWrap(const QTextCursor &cursor)
{
    return !cursor.blockFormat().nonBreakableLines();
}

void InsertHorizontalLine(QTextCursor &cursor)
{
    TRichEditStep step(cursor);
    cursor.removeSelectedText();
    // A caret in mid-paragraph splits it first, so the line never cuts into text.
    if (!cursor.atBlockStart())
        cursor.insertBlock();
    // The caret now starts a paragraph: the line goes in an empty one before it.
    cursor.insertBlock();
    QTextBlockFormat rule;
    rule.setProperty(RichText::HorizontalRule, true);
    // setBlockFormat replaces the format, so the rule paragraph keeps nothing but the
    // HorizontalRule property.
    QTextCursor(cursor.block().previous()).setBlockFormat(rule);
}

void InsertHyperlink(QTextCursor &cursor, const QString &text, const QString &address)
{
    TRichEditStep step(cursor);
    const QTextCharFormat plain = cursor.charFormat();
    // The link starts from the caret's format, so it keeps the surrounding font.
    QTextCharFormat link = plain;
    link.setAnchor(true);
    link.setAnchorHref(address);
    link.setForeground(QColor(Qt::blue));
    link.setFontUnderline(true);
    cursor.insertText(text.isEmpty() ? address : text, link);
    // Typing after the link uses the plain format, without the anchor, blue colour or underline.
    QTextCharFormat after = plain;
    after.clearProperty(QTextFormat::IsAnchor);
    after.clearProperty(QTextFormat::AnchorHref);
    cursor.setCharFormat(after);
}

void SetTextColor(QTextCursor &cursor, const QColor &color)
{
    SetBrush(cursor, QTextFormat::ForegroundBrush, color);
}

void SetTextBackground(QTextCursor &cursor, const QColor &color)
{
    SetBrush(cursor, QTextFormat::BackgroundBrush, color);
}

void SetParagraphBackground(QTextCursor &cursor, const QColor &color)
{
    // A valid colour is merged in. An invalid one is removed by rewriting each paragraph's format,
    // since a merge cannot clear a property.
    if (color.isValid()) {
        QTextBlockFormat format;
        format.setBackground(color);
        MergeBlocks(cursor, format);
        return;
    }
    TRichEditStep step(cursor);
    for (const QTextBlock &block : RichSelection::Blocks(cursor)) {
        QTextBlockFormat format = block.blockFormat();
        format.clearBackground();
        QTextCursor(block).setBlockFormat(format);
    }
}

void MergeCharFormat(QTextCursor &cursor, const QTextCharFormat &format)
{
    QTextCursor target = RichSelection::SelectionOrWord(cursor);
    TRichEditStep step(cursor);
    target.mergeCharFormat(format);
    // With no selection the caret's typing format takes the change as well.
    if (!cursor.hasSelection())
        cursor.mergeCharFormat(format);
}

} // namespace RichEditing
