/*
 * Reads and writes the properties of the item at the caret as a TRichItem: a picture next to the
 * caret, a horizontal line paragraph, the enclosing table, or else the text run under the caret.
 * ItemAt tries those kinds in that order and records a document position. Apply uses that position
 * with fresh cursors to find the same item again and writes the edited fields back as one undo
 * step. The document must not change between the two calls.
 */
#include "richitemproperties.h"

#include "richeditstep.h"
#include "richpicture.h"
#include "richtextproperties.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

namespace {

void SetText(QTextFormat &format, int property, const QString &text)
{
    // Empty text removes the property instead of storing an empty string, so an item without a
    // name or tag reads back the same.
    if (text.isEmpty())
        format.clearProperty(property);
    else
        format.setProperty(property, text);
}

// The picture right after the caret, else right before it, within the caret's paragraph.
int PictureNear(const QTextCursor &cursor)
{
    const QTextDocument *doc = cursor.document();
    const QTextBlock block = cursor.block();
    const int first = cursor.hasSelection() ? cursor.selectionStart() : cursor.position();
    // Tries the selection start or caret first, then the character before it; the block's last
    // position is its paragraph separator, never a picture.
    for (int position : {first, first - 1}) {
        if (position < block.position() || position >= block.position() + block.length() - 1)
            continue;
        QTextCursor probe(const_cast<QTextDocument *>(doc));
        // A cursor's charFormat is that of the character before it, so probing at position + 1
        // reads the character at position; for example, a picture at 10 is probed at 11.
        probe.setPosition(position + 1);
        if (probe.charFormat().isImageFormat())
            return position;
    }
    return -1;
}

TRichItem TextItem(const QTextCursor &cursor)
{
    TRichItem item;
    const QTextBlock block = cursor.block();
    const int position = cursor.position();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int end = fragment.position() + fragment.length();
        // A caret on the boundary of two fragments matches both; the loop breaks only strictly
        // inside, so with fragments 0 to 5 and 5 to 9 a caret at 5 picks the second. An empty
        // paragraph leaves the item as default-built.
        if (position >= fragment.position() && position <= end) {
            item.Position = fragment.position();
            item.Length = fragment.length();
            item.Text = fragment.text();
            item.Tag = fragment.charFormat().stringProperty(RichText::ItemTag);
            if (position < end)
                break;
        }
    }
    return item;
}

}

namespace RichItemProperties {

TRichItem ItemAt(const QTextCursor &cursor)
{
    TRichItem item;
    // Pictures come first, so a picture inside a line paragraph or a table is the item chosen.
    if (const int position = PictureNear(cursor); position >= 0) {
        QTextCursor probe(cursor);
        probe.setPosition(position + 1);
        const QTextImageFormat format = probe.charFormat().toImageFormat();
        item.Kind = TRichItemKind::Picture;
        item.Position = position;
        item.Name = format.stringProperty(RichText::ItemName);
        item.Tag = format.stringProperty(RichText::ItemTag);
        item.PictureBytes = format.property(RichText::PictureBytes).toByteArray();
        item.PictureKind = format.stringProperty(RichText::PictureKind);
        item.Picture = RichPicture::ImageOf(format, *cursor.document());
        // Only AlignMiddle counts as middle; Apply writes back AlignMiddle or AlignBaseline, so
        // any other alignment becomes baseline.
        item.PictureMiddle = format.verticalAlignment() == QTextCharFormat::AlignMiddle;
        return item;
    }
    const QTextBlockFormat block = cursor.blockFormat();
    if (block.hasProperty(RichText::HorizontalRule)) {
        item.Kind = TRichItemKind::Line;
        item.Position = cursor.block().position();
        item.Tag = block.stringProperty(RichText::ItemTag);
        // The width is rounded and kept at 1 or more; for example, 0.4 rounds to 0 and gives 1,
        // and a missing width also gives 1.
        item.LineWidth = block.hasProperty(RichText::HorizontalRuleWidth)
                             ? qMax(1, qRound(block.doubleProperty(RichText::HorizontalRuleWidth)))
                             : 1;
        item.LineColor = block.property(RichText::HorizontalRuleColor).value<QColor>();
        return item;
    }
    if (QTextTable *table = cursor.currentTable()) {
        item.Kind = TRichItemKind::Table;
        // The table's first position lies inside its first cell, so currentTable at that position
        // in Apply finds the same table.
        item.Position = table->firstPosition();
        item.Name = table->format().stringProperty(RichText::ItemName);
        item.Tag = table->format().stringProperty(RichText::ItemTag);
        return item;
    }
    return TextItem(cursor);
}

void Apply(QTextCursor &cursor, const TRichItem &item)
{
    QTextDocument *doc = cursor.document();
    TRichEditStep step(cursor);
    switch (item.Kind) {
    case TRichItemKind::Table: {
        QTextCursor at(doc);
        at.setPosition(item.Position);
        // If no table is found there any longer, nothing is written.
        if (QTextTable *table = at.currentTable()) {
            QTextTableFormat format = table->format();
            SetText(format, RichText::ItemName, item.Name);
            SetText(format, RichText::ItemTag, item.Tag);
            table->setFormat(format);
        }
        break;
    }
    case TRichItemKind::Picture: {
        QTextCursor picture(doc);
        picture.setPosition(item.Position);
        picture.setPosition(item.Position + 1, QTextCursor::KeepAnchor);
        QTextImageFormat format = picture.charFormat().toImageFormat();
        // A new picture is stored only when its bytes differ and an image was given; it is
        // registered as a document resource under a name built from its bytes and kind, and takes
        // the image's pixel size.
        if (item.PictureBytes != format.property(RichText::PictureBytes).toByteArray() && !item.Picture.isNull()) {
            const QString name = RichPicture::ResourceName(item.PictureBytes, item.PictureKind);
            doc->addResource(QTextDocument::ImageResource, QUrl(name), item.Picture);
            format.setName(name);
            format.setWidth(item.Picture.width());
            format.setHeight(item.Picture.height());
            format.setProperty(RichText::PictureBytes, item.PictureBytes);
            format.setProperty(RichText::PictureKind, item.PictureKind);
        }
        SetText(format, RichText::ItemName, item.Name);
        SetText(format, RichText::ItemTag, item.Tag);
        format.setVerticalAlignment(item.PictureMiddle ? QTextCharFormat::AlignMiddle
                                                       : QTextCharFormat::AlignBaseline);
        // setCharFormat replaces rather than merges, so a name or tag cleared by SetText is really
        // removed.
        picture.setCharFormat(format);
        break;
    }
    case TRichItemKind::Line: {
        QTextCursor line(doc);
        line.setPosition(item.Position);
        QTextBlockFormat format = line.blockFormat();
        // Widths below 1 are stored as 1.
        format.setProperty(RichText::HorizontalRuleWidth, double(qMax(1, item.LineWidth)));
        // An invalid colour clears the property, so the line falls back to drawing without a
        // colour of its own.
        if (item.LineColor.isValid())
            format.setProperty(RichText::HorizontalRuleColor, item.LineColor);
        else
            format.clearProperty(RichText::HorizontalRuleColor);
        SetText(format, RichText::ItemTag, item.Tag);
        line.setBlockFormat(format);
        break;
    }
    case TRichItemKind::Text: {
        // A text item that found no run has a non-positive length and changes nothing.
        if (item.Position < 0 || item.Length <= 0)
            break;
        QTextCursor run(doc);
        run.setPosition(item.Position);
        run.setPosition(item.Position + item.Length, QTextCursor::KeepAnchor);
        // A run has one format throughout: its first character's. Only the tag changes.
        QTextCursor first(doc);
        first.setPosition(item.Position + 1);
        QTextCharFormat format = first.charFormat();
        SetText(format, RichText::ItemTag, item.Tag);
        // Replacing the whole run's format, not merging, is what lets a cleared tag disappear.
        run.setCharFormat(format);
        break;
    }
    }
}

} // namespace RichItemProperties
