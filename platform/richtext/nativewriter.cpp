/*
 * Serializes a QTextDocument into the native format. Serialize writes the body into its own buffer
 * first, because that walk fills the deduplicated format, list and picture tables that come before
 * the body in the file. Each format is stored once, as a kind byte followed by its encoded
 * properties, and items refer to it by index; lists and pictures are likewise numbered on first
 * sight. Items are a type byte and a backpatched length, nested for frames and table cells. The
 * tables are cleared before and after each call, so one writer can serialize several documents.
 */
#include "nativewriter.h"

#include "nativelayout.h"
#include "nativestream.h"
#include "richtextproperties.h"

#include <QBuffer>
#include <QFont>
#include <QIODevice>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextOption>
#include <QTextTable>

#include <cmath>

namespace {

// A section is the tag's raw bytes followed by the payload as a u32 byte count and the bytes.
void WriteSection(TNativeOutput &out, QByteArrayView tag, QByteArrayView payload)
{
    out.Raw(tag);
    out.Bytes(payload);
}

QByteArray PngOf(const QVariant &resource)
{
    // Takes a QImage, a QPixmap or encoded image bytes; any other resource, or bytes that fail to
    // decode, give an empty array, which PictureIndex treats as no picture.
    QImage image;
    if (resource.metaType().id() == QMetaType::QImage)
        image = resource.value<QImage>();
    else if (resource.metaType().id() == QMetaType::QPixmap)
        image = resource.value<QPixmap>().toImage();
    else if (resource.metaType().id() == QMetaType::QByteArray)
        image = QImage::fromData(resource.toByteArray());
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

bool TNativeWriter::Write(const QTextDocument &document, QIODevice *device)
{
    m_error.clear();
    if (!device || !device->isWritable()) {
        m_error = QStringLiteral("The device is not open for writing.");
        return false;
    }
    const QByteArray bytes = Serialize(document);
    // A short write counts as a failure; the device's own error text is preferred when it has one.
    if (device->write(bytes) != bytes.size()) {
        m_error = device->errorString().isEmpty() ? QStringLiteral("Not all bytes could be written.")
                                                  : device->errorString();
        return false;
    }
    return true;
}

void TNativeWriter::Reset()
{
    m_formats.clear();
    m_formatIndex.clear();
    m_lists.clear();
    m_listIndex.clear();
    m_pictures.clear();
    m_pictureIndex.clear();
    m_resourcePictures.clear();
}

QByteArray TNativeWriter::Serialize(const QTextDocument &document)
{
    Reset();
    m_document = &document;

    // The body first: walking it fills the format, list and picture tables.
    TNativeOutput body;
    WriteItems(body, document.rootFrame());

    // The document section holds the root frame's properties plus the default font family; the
    // point size is added only when positive (a font sized in pixels reports -1), the tab distance
    // only when positive and finite.
    TNativeProperties documentProperties =
        NativePropertiesOf(document.rootFrame()->frameFormat(), TNativeKind::Document);
    const QFont font = document.defaultFont();
    documentProperties.append({NativeKey::DefaultFontFamily, font.family()});
    if (font.pointSizeF() > 0)
        documentProperties.append({NativeKey::DefaultFontSize, font.pointSizeF()});
    const qreal tabDistance = document.defaultTextOption().tabStopDistance();
    if (tabDistance > 0 && std::isfinite(tabDistance))
        documentProperties.append({NativeKey::DefaultTabDistance, tabDistance});
    TNativeOutput documentSection;
    WriteNativeProperties(documentSection, documentProperties);

    TNativeOutput out;
    out.Raw(NativeLayout::Magic);
    out.U16(NativeLayout::Version);
    out.U16(NativeLayout::ReaderVersion);
    WriteSection(out, NativeLayout::DocumentSection, documentSection.Data());
    // Picture sections follow index order, so the n-th picture section is the picture that
    // PictureIndex numbered n.
    for (const auto &[kind, bytes] : std::as_const(m_pictures)) {
        TNativeOutput picture;
        picture.Text(kind);
        picture.Bytes(bytes);
        WriteSection(out, NativeLayout::PictureSection, picture.Data());
    }
    // Each entry already carries its kind byte and properties, so the section is the entries back
    // to back with no count of its own.
    WriteSection(out, NativeLayout::FormatSection, m_formats.join());
    TNativeOutput lists;
    // A list is stored as only the index of its List format, in order of first use.
    for (quint32 format : std::as_const(m_lists))
        lists.U32(format);
    WriteSection(out, NativeLayout::ListSection, lists.Data());
    WriteSection(out, NativeLayout::BodySection, body.Data());
    WriteSection(out, NativeLayout::EndSection, {});

    m_document = nullptr;
    // Clearing again afterwards drops the per-document tables, and m_document stops pointing at
    // the caller's document.
    Reset();
    return out.Take();
}

void TNativeWriter::WriteItems(TNativeOutput &out, const QTextFrame *frame)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        // A table is a kind of frame, so it is checked for first and everything else is written as
        // a plain frame.
        if (const QTextFrame *child = it.currentFrame()) {
            if (const auto *table = qobject_cast<const QTextTable *>(child))
                WriteTable(out, table);
            else
                WriteFrame(out, child);
        } else {
            WriteParagraph(out, it.currentBlock(), false);
        }
    }
}

void TNativeWriter::WriteCellItems(TNativeOutput &out, const QTextTable *table, int row, int column)
{
    const QTextTableCell cell = table->cellAt(row, column);
    bool first = true;
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        if (const QTextFrame *child = it.currentFrame()) {
            if (const auto *nested = qobject_cast<const QTextTable *>(child))
                WriteTable(out, nested);
            else
                WriteFrame(out, child);
        } else {
            WriteParagraph(out, it.currentBlock(), first);
        }
        // Only the cell's very first item counts as first; when that item is a table or frame, no
        // paragraph in the cell is marked.
        first = false;
    }
}

void TNativeWriter::WriteParagraph(TNativeOutput &out, const QTextBlock &block, bool firstInCell)
{
    out.U8(NativeLayout::ParagraphItem);
    const qsizetype mark = out.BeginLength();
    out.U32(FormatIndex(TNativeKind::Block, NativePropertiesOf(block.blockFormat(), TNativeKind::Block)));
    // A cell's first paragraph writes -1 where other paragraphs write their block character format
    // index.
    out.I32(firstInCell ? -1 : qint32(CharacterFormatIndex(block.charFormat())));
    // The list index points into the list section; -1 marks a paragraph outside any list.
    out.I32(block.textList() ? ListIndex(block.textList()) : -1);

    // Neighbouring fragments whose stored formats are alike become one run,
    // as the reader's document will hold them.
    quint32 runFormat = 0;
    QString runText;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const quint32 format = CharacterFormatIndex(fragment.charFormat());
        // Fragments "ab" and "cd" in format 2 then "e" in format 5 become the runs (2, "abcd") and
        // (5, "e"); an empty paragraph writes no runs, so its length ends after the three indexes.
        if (!runText.isEmpty() && format != runFormat) {
            out.U32(runFormat);
            out.Text(runText);
            runText.clear();
        }
        runFormat = format;
        runText += fragment.text();
    }
    if (!runText.isEmpty()) {
        out.U32(runFormat);
        out.Text(runText);
    }
    out.EndLength(mark);
}

void TNativeWriter::WriteTable(TNativeOutput &out, const QTextTable *table)
{
    out.U8(NativeLayout::TableItem);
    const qsizetype mark = out.BeginLength();
    out.U32(FormatIndex(TNativeKind::Table, NativePropertiesOf(table->format(), TNativeKind::Table)));
    out.U32(quint32(table->rows()));
    out.U32(quint32(table->columns()));
    for (int row = 0; row < table->rows(); ++row) {
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            // For a position inside a span, cellAt returns the spanning cell with its top-left row
            // and column, so each merged cell is written once, at its origin.
            if (cell.row() != row || cell.column() != column)
                continue;   // covered by a merged cell
            out.U32(quint32(row));
            out.U32(quint32(column));
            out.U32(quint32(cell.rowSpan()));
            out.U32(quint32(cell.columnSpan()));
            out.U32(FormatIndex(TNativeKind::Cell, NativePropertiesOf(cell.format(), TNativeKind::Cell)));
            // The cell's items get their own length, so they sit in a measured block after the
            // cell's five numbers.
            const qsizetype content = out.BeginLength();
            WriteCellItems(out, table, row, column);
            out.EndLength(content);
        }
    }
    out.EndLength(mark);
}

void TNativeWriter::WriteFrame(TNativeOutput &out, const QTextFrame *frame)
{
    out.U8(NativeLayout::FrameItem);
    const qsizetype mark = out.BeginLength();
    out.U32(FormatIndex(TNativeKind::Frame, NativePropertiesOf(frame->frameFormat(), TNativeKind::Frame)));
    WriteItems(out, frame);
    out.EndLength(mark);
}

quint32 TNativeWriter::FormatIndex(TNativeKind kind, TNativeProperties properties)
{
    TNativeOutput entry;
    entry.U8(quint8(kind));
    WriteNativeProperties(entry, properties);
    // The key is the whole encoding, so two formats share an index only when kind and properties
    // encode to identical bytes.
    const auto found = m_formatIndex.constFind(entry.Data());
    if (found != m_formatIndex.constEnd())
        return found.value();
    const quint32 index = quint32(m_formats.size());
    // The key is inserted before Take moves the bytes out of entry; the other order would insert
    // an empty key.
    m_formatIndex.insert(entry.Data(), index);
    m_formats.append(entry.Take());
    return index;
}

quint32 TNativeWriter::CharacterFormatIndex(const QTextFormat &format)
{
    // Image formats are stored as the Image kind, with a PictureIndex property added only when a
    // picture could be found.
    if (!format.isImageFormat())
        return FormatIndex(TNativeKind::Character, NativePropertiesOf(format, TNativeKind::Character));
    const QTextImageFormat image = format.toImageFormat();
    TNativeProperties properties = NativePropertiesOf(image, TNativeKind::Image);
    const int picture = PictureIndex(image);
    if (picture >= 0)
        properties.append({NativeKey::PictureIndex, picture});
    return FormatIndex(TNativeKind::Image, std::move(properties));
}

qint32 TNativeWriter::ListIndex(const QTextList *list)
{
    // Lists are keyed by pointer, so every paragraph of one QTextList gets the same index.
    const auto found = m_listIndex.constFind(list);
    if (found != m_listIndex.constEnd())
        return found.value();
    const qint32 index = qint32(m_lists.size());
    m_lists.append(FormatIndex(TNativeKind::List, NativePropertiesOf(list->format(), TNativeKind::List)));
    m_listIndex.insert(list, index);
    return index;
}

// The picture's original bytes; a picture that has none is stored as the
// PNG of the image the document shows for it, made once per name.
int TNativeWriter::PictureIndex(const QTextImageFormat &format)
{
    const QByteArray bytes = format.property(RichText::PictureBytes).toByteArray();
    // Bytes kept on the format win over the document's resource, and are stored with the kind the
    // format names.
    if (!bytes.isEmpty())
        return AddPicture(format.stringProperty(RichText::PictureKind), bytes);
    const QString name = format.name();
    if (name.isEmpty())
        return -1;
    // Failures are cached as -1 too, so a name with no usable resource is looked up and encoded
    // only once.
    const auto known = m_resourcePictures.constFind(name);
    if (known != m_resourcePictures.constEnd())
        return known.value();
    const QByteArray png = PngOf(m_document->resource(QTextDocument::ImageResource, QUrl(name)));
    const int index = png.isEmpty() ? -1 : AddPicture(QStringLiteral("png"), png);
    m_resourcePictures.insert(name, index);
    return index;
}

int TNativeWriter::AddPicture(const QString &kind, const QByteArray &bytes)
{
    // The NUL byte keeps kind and bytes apart in the key, so the same bytes under two kinds become
    // two pictures, while identical pairs share one index.
    const QByteArray key = kind.toUtf8() + '\0' + bytes;
    const auto found = m_pictureIndex.constFind(key);
    if (found != m_pictureIndex.constEnd())
        return found.value();
    const int index = int(m_pictures.size());
    m_pictures.append({kind, bytes});
    m_pictureIndex.insert(key, index);
    return index;
}
