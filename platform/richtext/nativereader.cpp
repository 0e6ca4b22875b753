/*
 * Loads a file in the native document format into a QTextDocument. Read clears the reader's tables
 * and the document, turns off undo and holds layout back in one edit block, then checks the
 * header, splits the file into sections and reads them in the order their contents depend on:
 * document properties, pictures, the format table, lists and finally the body. Picture, format and
 * list indices in later sections refer to the tables built from earlier ones, so that order
 * matters, not the order in the file. Every fault is thrown as ENativeFormatError and turned into
 * a message in Read, and a fault while splitting sections still lets the sections found so far be
 * read. Body items recurse through tables and frames, each item bounded by its own length and the
 * depth limit.
 */
#include "nativereader.h"

#include "nativelayout.h"
#include "nativestream.h"
#include "pictureimage.h"
#include "richtextproperties.h"

#include <QFont>
#include <QIODevice>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

namespace {

// Gives the kind's name for error messages about a format of the wrong kind; a value outside the
// enum gives an empty name.
QString KindName(TNativeKind kind)
{
    switch (kind) {
    case TNativeKind::Character: return QStringLiteral("character");
    case TNativeKind::Image: return QStringLiteral("picture");
    case TNativeKind::Block: return QStringLiteral("paragraph");
    case TNativeKind::List: return QStringLiteral("list");
    case TNativeKind::Table: return QStringLiteral("table");
    case TNativeKind::Frame: return QStringLiteral("frame");
    case TNativeKind::Cell: return QStringLiteral("table cell");
    case TNativeKind::Document: return QStringLiteral("document");
    }
    return {};
}

// Characters that are structure in a QTextDocument, never part of a run.
bool HoldsStructure(const QString &text)
{
    // A run holding a line break or one of QTextDocument's frame start and end marks (0xfdd0,
    // 0xfdd1) would add paragraphs or frames that the item structure does not describe, so such a
    // run is refused.
    for (const QChar c : text) {
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xfdd0)
            || c == QChar(0xfdd1))
            return true;
    }
    return false;
}

// A negative offset marks an error not tied to a byte (see Refuse); any other offset is reported
// as the place of the damage.
QString Describe(const ENativeFormatError &error)
{
    if (error.Offset < 0)
        return QStringLiteral("The document cannot be read: %1.").arg(error.Text);
    return QStringLiteral("The document is damaged at byte %1: %2.").arg(error.Offset).arg(error.Text);
}

// Offset -1 makes Describe use the "cannot be read" wording, for files that are not damaged but
// not readable here.
[[noreturn]] void Refuse(const QString &text)
{
    throw ENativeFormatError(text, -1);
}

// Holds the document's layout back until everything is read.
class TEditBlock
{
public:
    // The edit block ends in the destructor, so it is closed even when an exception leaves Read's
    // try block.
    explicit TEditBlock(QTextDocument *document) : m_cursor(document) { m_cursor.beginEditBlock(); }
    ~TEditBlock() { m_cursor.endEditBlock(); }

private:
    QTextCursor m_cursor;
};

} // namespace

// A null or unreadable device sets the error and leaves the document untouched; otherwise all
// remaining bytes are read.
bool TNativeReader::Read(QIODevice *device, QTextDocument *document)
{
    if (!device || !device->isReadable()) {
        m_error = QStringLiteral("The device is not open for reading.");
        return false;
    }
    return Read(device->readAll(), document);
}

// Returns true only when no error was recorded; on failure the document keeps whatever was built
// before the fault.
bool TNativeReader::Read(const QByteArray &bytes, QTextDocument *document)
{
    m_error.clear();
    m_version = 0;
    if (!document) {
        m_error = QStringLiteral("There is no document to read into.");
        return false;
    }
    m_pictures.clear();
    m_formats.clear();
    m_kinds.clear();
    m_listFormats.clear();
    m_lists.clear();
    m_resourceNames.clear();
    m_data = bytes;
    m_document = document;

    // Loading is not an undoable step; the old setting is restored after the try block, which
    // catches every format error.
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->clear();
    QString sectionError;
    try {
        TEditBlock editBlock(document);
        TNativeInput in(m_data);
        ReadHeader(in);
        // A cut-off section is still read as far as it goes, so that a
        // truncated file gives back what it holds.
        QList<TSection> sections;
        // Splitting faults are caught separately so the sections already found, including a
        // cut-off last one, are still read.
        try {
            ReadSections(in, sections);
        } catch (const ENativeFormatError &error) {
            sectionError = Describe(error);
        }
        ReadContent(sections, !sectionError.isEmpty());
    } catch (const ENativeFormatError &error) {
        m_error = Describe(error);
    }
    // A splitting fault outranks a later one: a truncated body is reported as truncated, not as
    // damage inside the cut-off part.
    if (!sectionError.isEmpty())
        m_error = sectionError;
    document->setUndoRedoEnabled(undo);
    document->setModified(false);
    // m_lists holds pointers into the document, so it is dropped with the document; the format and
    // picture tables stay until the next Read.
    m_data = {};
    m_document = nullptr;
    m_lists.clear();
    return m_error.isEmpty();
}

void TNativeReader::ReadHeader(TNativeInput &in)
{
    // The magic is checked before anything is read, so a short or foreign file is refused with
    // offset -1 instead of a read error.
    if (m_data.size() < NativeLayout::Magic.size() || m_data.first(NativeLayout::Magic.size()) != NativeLayout::Magic)
        Refuse(QStringLiteral("it is not in the program's own document format"));
    in.Raw(NativeLayout::Magic.size());
    m_version = in.U16();
    const quint16 readerVersion = in.U16();
    // Both versions must be nonzero and the reader version no higher than the written one. E.g.
    // version 3 with reader version 1 is read, skipping what this version does not know; reader
    // version 2 is refused.
    if (m_version == 0 || readerVersion == 0 || readerVersion > m_version)
        in.Fail(QStringLiteral("the version numbers %1 and %2 are not valid").arg(m_version).arg(readerVersion));
    if (readerVersion > NativeLayout::Version)
        Refuse(QStringLiteral("it was written by a later version of the program (format %1; this version "
                              "reads format %2)")
                   .arg(readerVersion)
                   .arg(NativeLayout::Version));
}

// The sections in the order their contents depend on each other.
void TNativeReader::ReadContent(const QList<TSection> &sections, bool cut)
{
    // Each section gets its own input limited to its byte range within m_data.
    const auto input = [this](const TSection &section) { return TNativeInput(m_data, section.Begin, section.End); };
    if (const TSection *section = OnlySection(sections, NativeLayout::DocumentSection))
        ReadDocumentSection(input(*section));
    // There is one PICT section per picture, so every one is read, in file order, to keep picture
    // numbers matching.
    for (const TSection &section : sections) {
        if (section.Tag == NativeLayout::PictureSection)
            ReadPictureSection(input(section));
    }
    if (const TSection *section = OnlySection(sections, NativeLayout::FormatSection))
        ReadFormatSection(input(*section));
    if (const TSection *section = OnlySection(sections, NativeLayout::ListSection))
        ReadListSection(input(*section));
    const TSection *body = OnlySection(sections, NativeLayout::BodySection);
    // A missing body is tolerated only in a cut-off file, which then yields what the earlier
    // sections set.
    if (!body && !cut)
        Refuse(QStringLiteral("it has no body"));
    if (body) {
        QTextCursor cursor(m_document);
        ReadItems(input(*body), cursor, false, 0);
    }
}

// Returns null when the tag is absent and fails, inside the second copy's range, when it appears
// twice.
const TNativeReader::TSection *TNativeReader::OnlySection(const QList<TSection> &sections, QByteArrayView tag) const
{
    const TSection *found = nullptr;
    for (const TSection &section : sections) {
        if (section.Tag != tag)
            continue;
        if (found)
            TNativeInput(m_data, section.Begin, section.End)
                .Fail(QStringLiteral("the section \"%1\" appears twice").arg(QLatin1String(tag)));
        found = &section;
    }
    return found;
}

// END stops the loop without being recorded; bytes after it are not looked at. Reaching the end of
// the data without END fails after all sections are recorded.
void TNativeReader::ReadSections(TNativeInput &in, QList<TSection> &sections)
{
    while (!in.AtEnd()) {
        const QByteArray tag = in.Raw(4).toByteArray();
        const quint32 length = in.U32();
        if (tag == NativeLayout::EndSection)
            return;
        // An overlong section is still recorded with the rest of the file as its range, so
        // ReadContent can read it as far as it goes.
        if (length > quint64(in.Remaining())) {
            sections.append({tag, in.Offset(), in.Offset() + in.Remaining()});
            in.Fail(QStringLiteral("the section \"%1\" should hold %2 bytes but only %3 remain")
                        .arg(QString::fromLatin1(tag))
                        .arg(length)
                        .arg(in.Remaining()));
        }
        sections.append({tag, in.Offset(), in.Offset() + length});
        in.Raw(length);
    }
    in.Fail(QStringLiteral("the file ends before its end mark"));
}

// Document keys are cleared from the root frame format first, so it ends up holding exactly the
// file's document keys.
void TNativeReader::ReadDocumentSection(TNativeInput in)
{
    const TNativeProperties properties = ReadNativeProperties(in);
    QTextFrameFormat root = m_document->rootFrame()->frameFormat();
    ClearNativeProperties(root, TNativeKind::Document);
    ApplyNativeProperties(properties, root);
    m_document->rootFrame()->setFrameFormat(root);

    QFont font = m_document->defaultFont();
    bool fontGiven = false;
    // Default font and tab distance are not frame properties, so they are set on the document
    // here; sizes and distances of zero or less are ignored, and a repeated key's last value wins.
    for (const TNativeProperty &property : properties) {
        if (property.Key == NativeKey::DefaultFontFamily) {
            font.setFamily(property.Value.toString());
            fontGiven = true;
        } else if (property.Key == NativeKey::DefaultFontSize && property.Value.toDouble() > 0) {
            font.setPointSizeF(property.Value.toDouble());
            fontGiven = true;
        }
    }
    if (fontGiven)
        m_document->setDefaultFont(font);
    for (const TNativeProperty &property : properties) {
        if (property.Key == NativeKey::DefaultTabDistance && property.Value.toDouble() > 0) {
            QTextOption option = m_document->defaultTextOption();
            option.setTabStopDistance(property.Value.toDouble());
            m_document->setDefaultTextOption(option);
        }
    }
}

void TNativeReader::ReadPictureSection(TNativeInput in)
{
    // Each section holds one picture; its position in m_pictures is the number a PictureIndex
    // property refers to.
    TPicture picture;
    picture.Kind = in.Text();
    picture.Bytes = in.Bytes().toByteArray();
    m_pictures.append(picture);
}

void TNativeReader::ReadFormatSection(TNativeInput in)
{
    // Properties are read before the kind is checked, so an entry of unknown kind is still stepped
    // over whole.
    while (!in.AtEnd()) {
        const quint8 kind = in.U8();
        const TNativeProperties properties = ReadNativeProperties(in);
        if (!IsKnownNativeKind(kind)) {
            // Kind 0 matches no TNativeKind, so Format refuses this entry for any item this
            // version reads, while later indices keep their file numbering.
            m_formats.append(QTextFormat());   // of a later version; used only by items this one skips
            m_kinds.append(0);
            continue;
        }
        QTextFormat format = NewNativeFormat(TNativeKind(kind));
        ApplyNativeProperties(properties, format);
        if (TNativeKind(kind) == TNativeKind::Image)
            ApplyPicture(in, properties, format);
        m_formats.append(format);
        m_kinds.append(kind);
    }
}

// Gives a picture format its bytes and the document the image to draw.
void TNativeReader::ApplyPicture(TNativeInput &in, const TNativeProperties &properties, QTextFormat &format)
{
    // The picture's bytes and kind are copied into the format itself; an index outside the picture
    // table fails.
    for (const TNativeProperty &property : properties) {
        if (property.Key != NativeKey::PictureIndex)
            continue;
        const int index = property.Value.toInt();
        if (index < 0 || index >= m_pictures.size())
            in.Fail(QStringLiteral("picture %1 does not exist").arg(index));
        const TPicture &picture = m_pictures.at(index);
        format.setProperty(RichText::PictureBytes, picture.Bytes);
        if (!picture.Kind.isEmpty())
            format.setProperty(RichText::PictureKind, picture.Kind);
        // The first picture under a name is the one drawn for it. (Asking
        // the document whether it has the name would make it look for a
        // file of that name.)
        const QString name = format.stringProperty(QTextFormat::ImageName);
        if (!name.isEmpty() && !m_resourceNames.contains(name)) {
            m_resourceNames.insert(name);
            // The image is made at the width and height the format shows it at.
            const QTextImageFormat shown = format.toImageFormat();
            m_document->addResource(QTextDocument::ImageResource, QUrl(name),
                                    PictureImage(picture.Bytes, picture.Kind, QSizeF(shown.width(), shown.height())));
        }
    }
}

void TNativeReader::ReadListSection(TNativeInput in)
{
    // Each entry must name a List format; a list's number is its position here.
    while (!in.AtEnd()) {
        const quint32 format = in.U32();
        Format(in, format, TNativeKind::List);
        m_listFormats.append(format);
    }
    // One empty slot per list, filled when the list's first paragraph is read.
    m_lists.fill(nullptr, m_listFormats.size());
}

const QTextFormat &TNativeReader::Format(TNativeInput &in, quint32 index, TNativeKind kind,
                                         TNativeKind alternative) const
{
    // Fails on an index past the table or an entry whose stored kind is neither kind nor
    // alternative.
    if (index >= quint32(m_formats.size()))
        in.Fail(QStringLiteral("format %1 does not exist").arg(index));
    const quint8 actual = m_kinds.at(index);
    if (actual != quint8(kind) && actual != quint8(alternative))
        in.Fail(QStringLiteral("format %1 is not a %2 format").arg(index).arg(KindName(kind)));
    return m_formats.at(index);
}

void TNativeReader::ReadItems(TNativeInput in, QTextCursor &cursor, bool cellContent, int depth)
{
    // Depth counts nested tables and frames; the body is 0, so a 33rd level of nesting fails.
    if (depth > NativeLayout::MaximumDepth)
        in.Fail(QStringLiteral("tables and frames are nested more than %1 deep").arg(NativeLayout::MaximumDepth));
    // The frame, cell or document starts with an empty paragraph, which the
    // first paragraph item takes over; so does the paragraph after a table.
    bool fresh = true;
    bool first = true;
    while (!in.AtEnd()) {
        const quint8 tag = in.U8();
        // Each item is read from its own slice, so a reader cannot run past its item and an
        // unknown item is skipped whole.
        TNativeInput item = in.Slice(in.U32(), "item");
        switch (tag) {
        case NativeLayout::ParagraphItem:
            ReadParagraph(item, cursor, fresh, cellContent && first);
            break;
        case NativeLayout::TableItem:
            ReadTable(item, cursor, depth);
            // After a table or frame the cursor sits in the empty paragraph following it, which
            // the next paragraph item takes over.
            fresh = true;
            break;
        case NativeLayout::FrameItem:
            ReadFrame(item, cursor, depth);
            fresh = true;
            break;
        default:
            // Skipped items leave first unchanged, so the first known item in a cell is still
            // treated as first.
            continue;   // an item of a later version
        }
        first = false;
    }
}

void TNativeReader::ReadParagraph(TNativeInput &in, QTextCursor &cursor, bool &fresh, bool firstInCell)
{
    const QTextBlockFormat blockFormat = Format(in, in.U32(), TNativeKind::Block).toBlockFormat();
    const qint32 charIndex = in.I32();
    // -1 means no paragraph mark format; a new block then gets a default character format.
    if (charIndex < -1)
        in.Fail(QStringLiteral("format %1 does not exist").arg(charIndex));
    const QTextCharFormat charFormat =
        charIndex >= 0 ? Format(in, quint32(charIndex), TNativeKind::Character).toCharFormat() : QTextCharFormat();
    const qint32 listIndex = in.I32();
    // Without a LIST section m_lists is empty, so any list index other than -1 fails.
    if (listIndex < -1 || listIndex >= m_lists.size())
        in.Fail(QStringLiteral("list %1 does not exist").arg(listIndex));

    if (fresh) {
        const QTextBlock block = cursor.block();
        // The reused block is taken out of any list it is in, so only this item's list index
        // decides its list.
        if (QTextList *list = block.textList())
            list->remove(block);
        cursor.setBlockFormat(blockFormat);
        // A cell's first paragraph mark carries the cell's own format.
        if (charIndex >= 0 && !firstInCell)
            cursor.setBlockCharFormat(charFormat);
        fresh = false;
    } else {
        cursor.insertBlock(blockFormat, charFormat);
    }
    if (listIndex >= 0) {
        QTextList *&list = m_lists[listIndex];
        // The first paragraph of a list creates the QTextList from the list's format; later
        // paragraphs join it.
        if (!list)
            list = cursor.createList(m_formats.at(m_listFormats.at(listIndex)).toListFormat());
        else
            list->add(cursor.block());
    }

    while (!in.AtEnd()) {
        // Runs may use picture formats as well as character formats; empty runs add nothing.
        const QTextCharFormat format = Format(in, in.U32(), TNativeKind::Character, TNativeKind::Image).toCharFormat();
        const QString text = in.Text();
        if (HoldsStructure(text))
            in.Fail(QStringLiteral("a run of text holds a paragraph or frame mark"));
        if (!text.isEmpty())
            cursor.insertText(text, format);
    }
}

void TNativeReader::ReadTable(TNativeInput &in, QTextCursor &cursor, int depth)
{
    struct TCell {
        int Row, Column, RowSpan, ColumnSpan;
        quint32 Format;
        TNativeInput Content;
    };
    const QTextTableFormat format = Format(in, in.U32(), TNativeKind::Table).toTableFormat();
    const quint32 rows = in.U32();
    const quint32 columns = in.U32();
    // Sizes are multiplied in 64 bits so huge values cannot wrap; e.g. 400 rows by 300 columns is
    // 120000 cells and fails.
    if (rows == 0 || columns == 0 || quint64(rows) * quint64(columns) > quint64(NativeLayout::MaximumTableCells))
        in.Fail(QStringLiteral("a table of %1 rows and %2 columns is not allowed").arg(rows).arg(columns));

    // Every place of the grid must belong to exactly one cell.
    QList<TCell> cells;
    // Grid places in row-major order, one byte each, marked when a cell covers them.
    QByteArray covered(qsizetype(rows) * columns, 0);
    while (!in.AtEnd()) {
        const quint32 row = in.U32();
        const quint32 column = in.U32();
        const quint32 rowSpan = in.U32();
        const quint32 columnSpan = in.U32();
        const quint32 cellFormat = in.U32();
        Format(in, cellFormat, TNativeKind::Cell);
        // Spans are compared with the room left rather than added to row or column, so they cannot
        // wrap; e.g. 3 rows, row 2, row span 2: 2 > 1 fails.
        if (row >= rows || column >= columns || rowSpan == 0 || columnSpan == 0 || rowSpan > rows - row
            || columnSpan > columns - column)
            in.Fail(QStringLiteral("the cell at row %1, column %2 lies outside its table").arg(row).arg(column));
        for (quint32 r = row; r < row + rowSpan; ++r) {
            for (quint32 c = column; c < column + columnSpan; ++c) {
                char &place = covered[qsizetype(r) * columns + c];
                if (place)
                    in.Fail(QStringLiteral("two cells cover row %1, column %2").arg(r).arg(c));
                place = 1;
            }
        }
        TNativeInput content = in.Slice(in.U32(), "cell");
        cells.append({int(row), int(column), int(rowSpan), int(columnSpan), cellFormat, content});
    }
    // Any unmarked place means a hole in the grid.
    if (covered.contains(char(0)))
        in.Fail(QStringLiteral("the cells do not fill their table"));

    QTextTable *table = cursor.insertTable(int(rows), int(columns), format);
    for (const TCell &cell : std::as_const(cells)) {
        // All merges are done before any cell is filled, so cellAt returns the merged cell.
        if (cell.RowSpan > 1 || cell.ColumnSpan > 1)
            table->mergeCells(cell.Row, cell.Column, cell.RowSpan, cell.ColumnSpan);
    }
    for (const TCell &cell : std::as_const(cells)) {
        QTextTableCell tableCell = table->cellAt(cell.Row, cell.Column);
        // The cell's format index was checked to be a Cell format when the cell was read.
        tableCell.setFormat(m_formats.at(cell.Format).toTableCellFormat());
        QTextCursor cellCursor = tableCell.firstCursorPosition();
        ReadItems(cell.Content, cellCursor, true, depth + 1);
    }
    // Moves the cursor past the table into the paragraph that follows it.
    cursor.setPosition(table->lastPosition() + 1);
}

void TNativeReader::ReadFrame(TNativeInput &in, QTextCursor &cursor, int depth)
{
    // The frame's items take up the rest of the item after its format index, read one level deeper
    // with the cursor then placed after the frame.
    const QTextFrameFormat format = Format(in, in.U32(), TNativeKind::Frame).toFrameFormat();
    QTextFrame *frame = cursor.insertFrame(format);
    QTextCursor inner = frame->firstCursorPosition();
    ReadItems(in.Slice(in.Remaining(), "frame"), inner, false, depth + 1);
    cursor.setPosition(frame->lastPosition() + 1);
}
