/*
 * Builds clipboard data for a copy and inserts clipboard data back into a document. A copy goes
 * through SelectionDocument, which puts the selection into a standalone document, and MimeData
 * then encodes that document as plain text, HTML, native bytes and RTF. A paste first checks that
 * the format is offered, then holds one TRichEditStep for the whole insertion and hands off to a
 * per-format helper. The native and RTF helpers read their bytes through an in-memory QBuffer.
 */
#include "richclipboard.h"

#include "nativeformat.h"
#include "richeditstep.h"
#include "richlistexport.h"
#include "richpicture.h"
#include "rtfreader.h"
#include "rtfwriter.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>

namespace RichClipboard {

namespace {

// U+FFFC, the character QTextCursor::selectedText gives for an inline object such as an image.
constexpr QChar ObjectReplacement(0xfffc);

QByteArray RtfOf(const QTextDocument &doc)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TRtfWriter writer;
    // A failed write gives an empty array rather than partly written bytes.
    return writer.write(&buffer, &doc) ? bytes : QByteArray();
}

QByteArray RtfBytes(const QMimeData *data)
{
    // Prefers text/rtf and falls back to the alternative type, which Paste has already checked is
    // present.
    return data->hasFormat(RichMime::Rtf) ? data->data(RichMime::Rtf) : data->data(RichMime::RtfAlternative);
}

// Reads into a scratch document first, so the whole paste goes in as one fragment. The pasted
// document's pictures are then passed to RichPicture::Register for the target. Always answers
// true.
bool PasteNative(QTextCursor &cursor, const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QTextDocument pasted;
    // A damaged copy still gives what could be read.
    ReadNative(&buffer, &pasted);
    QTextCursor all(&pasted);
    all.select(QTextCursor::Document);
    cursor.insertFragment(all.selection());
    RichPicture::Register(*cursor.document(), pasted, pasted);
    return true;
}

// The reader inserts straight at the cursor; the call always answers true.
bool PasteRtf(QTextCursor &cursor, const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // What a damaged RTF gave up to its damage stays pasted.
    TRtfReader().read(&buffer, cursor);
    return true;
}

bool PastePicture(QTextCursor &cursor, const QMimeData *data)
{
    const QImage image = qvariant_cast<QImage>(data->imageData());
    // False when the image data does not decode, which lets insertFromMimeData fall through to the
    // next format.
    if (image.isNull())
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The image is re-encoded as PNG bytes before it is inserted.
    image.save(&buffer, "PNG");
    return RichPicture::Insert(cursor, bytes);
}

} // namespace

std::unique_ptr<QTextDocument> SelectionDocument(const QTextCursor &cursor)
{
    auto doc = std::make_unique<QTextDocument>();
    const QTextDocument &source = *cursor.document();
    doc->setDefaultFont(source.defaultFont());
    // Only the tab stop distance is copied from the source's text option, so flags such as shown
    // paragraph marks stay off in the copy.
    QTextOption option = doc->defaultTextOption();
    option.setTabStopDistance(source.defaultTextOption().tabStopDistance());
    doc->setDefaultTextOption(option);
    QTextCursor(doc.get()).insertFragment(cursor.selection());
    RichPicture::Register(*doc, *doc, source);
    return doc;
}

QMimeData *MimeData(const QTextCursor &cursor)
{
    const auto doc = SelectionDocument(cursor);
    auto *data = new QMimeData;
    data->setText(doc->toPlainText());
    data->setHtml(RichListExport::Html(*doc));
    data->setData(RichMime::Native, NativeBytes(*doc));
    data->setData(RichMime::Rtf, RtfOf(*doc));
    // A picture alone goes as a picture too, for programs that take no text.
    const QString text = cursor.selectedText();
    // Checks for a selection of exactly one inline object.
    if (text.size() == 1 && text.front() == ObjectReplacement) {
        QTextCursor picture = cursor;
        // charFormat reads the character just before the position, so placing the cursor at the
        // selection's far end yields the object's own format.
        picture.setPosition(std::max(cursor.anchor(), cursor.position()));
        const QTextCharFormat format = picture.charFormat();
        if (format.isImageFormat())
            data->setImageData(RichPicture::ImageOf(format.toImageFormat(), *cursor.document()));
    }
    return data;
}

bool Paste(QTextCursor &cursor, const QMimeData *data, TPasteFormat format)
{
    // Checking before the step is created means a refused paste opens no undo step.
    if (!AvailablePasteFormats(data).contains(format))
        return false;
    TRichEditStep step(cursor);
    switch (format) {
    case TPasteFormat::Native:
        cursor.removeSelectedText();
        return PasteNative(cursor, data->data(RichMime::Native));
    case TPasteFormat::Rtf:
        return PasteRtf(cursor, RtfBytes(data));
    case TPasteFormat::Html:
        cursor.insertFragment(QTextDocumentFragment::fromHtml(data->html(), cursor.document()));
        return true;
    case TPasteFormat::Picture:
        return PastePicture(cursor, data);
    case TPasteFormat::PlainText:
        cursor.insertText(data->text());
        return true;
    }
    // Reached only for a value outside the enumerators.
    return false;
}

} // namespace RichClipboard
