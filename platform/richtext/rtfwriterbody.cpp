#include "rtfwriterbody.h"

#include "richpages.h"
#include "richtextproperties.h"
#include "rtfprivate.h"
#include "rtfwriter.h"
#include "rtfwriterlists.h"
#include "rtfwriterpicture.h"
#include "rtfwritertables.h"
#include "rtfwriterwords.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>

namespace {

// Narrowest column a table gets, in twips.
constexpr int MinColumn = 360;

QByteArray Number(int value)
{
    return QByteArray::number(value);
}

QString Href(const QTextCharFormat &format)
{
    return format.isAnchor() ? format.anchorHref() : QString();
}

// A field's argument in quotes: RTF's own characters escaped, quotes encoded.
QByteArray FieldArgument(const QString &text)
{
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("%22"));
    return '"' + RtfEscapeText(quoted) + '"';
}

// Text of a fragment without the markers Qt keeps for frames and objects.
QString PlainText(const QString &text)
{
    QString plain = text;
    plain.remove(QChar::ObjectReplacementCharacter);
    plain.remove(QChar(0xFDD0));
    plain.remove(QChar(0xFDD1));
    return plain;
}

}

TRtfBodyWriter::TRtfBodyWriter(const QTextDocument &doc, TRtfWriterTables &tables, TRtfWriterLists &lists)
    : m_doc(doc)
    , m_tables(tables)
    , m_lists(lists)
{
    const double size = doc.defaultFont().pointSizeF();
    if (size > 0)
        m_defaultSize = size;
    const TRichPageSetup setup = TRichPageSetup::OfDocument(doc);
    m_textWidth = std::max(MinColumn, RtfWriterWords::TwipsFromMm(setup.PaperMm.width() - setup.MarginsMm.left()
                                                                  - setup.MarginsMm.right()));
}

QByteArray TRtfBodyWriter::Write()
{
    m_rtf.clear();
    FindNotes();
    WriteFrame(m_doc.rootFrame(), 0);
    return m_rtf;
}

void TRtfBodyWriter::WriteFrame(const QTextFrame *frame, int depth)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame *child = it.currentFrame()) {
            if (const auto *table = qobject_cast<const QTextTable *>(child))
                WriteTable(table, depth + 1);
            else
                WriteFrame(child, depth);   // a plain frame: its paragraphs in line
        } else if (!m_noteBlocks.contains(it.currentBlock().blockNumber())) {
            WriteParagraph(it.currentBlock(), depth, "\\par");
        }
    }
}

void TRtfBodyWriter::FindNotes()
{
    m_notes.clear();
    m_noteBlocks.clear();
    m_notesWritten.clear();
    // The notes' paragraphs stand at the end of the body, outside tables.
    QHash<int, QList<QTextBlock>> texts;
    for (auto it = m_doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        const int number = it.currentFrame() ? 0 : it.currentBlock().blockFormat().intProperty(RichText::FootnoteText);
        if (number > 0)
            texts[number].append(it.currentBlock());
    }
    if (texts.isEmpty())
        return;
    // A note without a mark in the text stays ordinary paragraphs, so that
    // its text is not lost.
    for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().intProperty(RichText::FootnoteText) > 0)
            continue;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const int number = it.fragment().charFormat().intProperty(RichText::FootnoteMark);
            if (number > 0 && texts.contains(number))
                m_notes.insert(number, texts.take(number));
        }
    }
    for (const QList<QTextBlock> &blocks : std::as_const(m_notes)) {
        for (const QTextBlock &block : blocks)
            m_noteBlocks.insert(block.blockNumber());
    }
}

void TRtfBodyWriter::WriteParagraph(const QTextBlock &block, int depth, const char *ending)
{
    QTextBlockFormat format = block.blockFormat();
    // Qt's indent steps become part of the left indent, as RTF has no steps.
    if (format.indent() > 0) {
        format.setLeftMargin(format.leftMargin() + format.indent() * m_doc.indentWidth());
        format.setIndent(0);
    }
    const bool rule = format.boolProperty(RichText::HorizontalRule);
    if (rule) {
        // The line's own bottom border stands for it below.
        for (int property : {int(RichText::BorderLeftWidth), int(RichText::BorderTopWidth),
                             int(RichText::BorderRightWidth), int(RichText::BorderBottomWidth)})
            format.clearProperty(property);
    }
    m_rtf += "\\pard\\plain";
    if (depth > 0)
        m_rtf += "\\intbl";
    if (depth > 1)
        m_rtf += "\\itap" + Number(depth);
    m_rtf += RtfWriterWords::Paragraph(format, m_tables);
    if (m_breakPending && !(format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
        m_rtf += "\\pagebb";
    m_breakPending = format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter;
    m_rtf += m_lists.ParagraphWords(block, format, m_defaultSize, m_tables);

    if (rule) {
        const double points = format.hasProperty(RichText::HorizontalRuleWidth)
            ? format.doubleProperty(RichText::HorizontalRuleWidth) : 1.0;
        const int width = RtfWriterWords::TwipsFromPoints(points);
        const int color = m_tables.Color(format.colorProperty(RichText::HorizontalRuleColor));
        m_rtf += "\\brdrb\\brdrs\\brdrw" + Number(width);
        if (color > 0)
            m_rtf += "\\brdrcf" + Number(color);
        m_rtf += QByteArray("{\\*\\") + RtfPrivate::HorizontalRule + '\\' + RtfPrivate::HorizontalRuleWidth
                 + Number(width) + '\\' + RtfPrivate::HorizontalRuleColor + Number(color)
                 + RtfWriterWords::PrivateText(RtfPrivate::Name, format.stringProperty(RichText::ItemName))
                 + RtfWriterWords::PrivateText(RtfPrivate::Tag, format.stringProperty(RichText::ItemTag)) + '}';
    }

    // The paragraph mark takes the paragraph's font; runs start afresh with \plain.
    m_rtf += RtfWriterWords::Character(RtfWriterWords::FontOf(block.charFormat()), m_defaultSize, m_tables);
    WriteRuns(block);
    m_rtf += ending;
    m_rtf += '\n';
}

void TRtfBodyWriter::WriteRuns(const QTextBlock &block)
{
    QString href;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        const QString link = Href(format);
        if (link != href) {
            if (!href.isEmpty())
                m_rtf += "}}";
            if (!link.isEmpty())
                m_rtf += "{\\field{\\*\\fldinst{HYPERLINK " + FieldArgument(link) + "}}{\\fldrslt";
            href = link;
        }
        const QByteArray words = "{\\plain" + RtfWriterWords::Character(format, m_defaultSize, m_tables);
        if (format.intProperty(RichText::FootnoteMark) > 0 && WriteNoteMark(block, fragment, words))
            continue;
        if (format.isImageFormat()) {
            const QByteArray picture = RtfWriterPicture::Group(format.toImageFormat(), m_doc);
            // Each object character is one picture.
            const qsizetype count = fragment.text().count(QChar::ObjectReplacementCharacter);
            for (qsizetype index = 0; index < count; ++index)
                m_rtf += words + picture + '}';
            continue;
        }
        const QString text = PlainText(fragment.text());
        const int field = format.intProperty(RichText::PageField);
        if (field == int(RichText::TPageField::PageNumber) || field == int(RichText::TPageField::PageCount)) {
            // The run's words also stand around the field, for readers that
            // format a field's result as the text before it.
            const QByteArray instruction = field == int(RichText::TPageField::PageCount) ? "NUMPAGES" : "PAGE";
            m_rtf += words + "{\\field{\\*\\fldinst " + instruction + " }{\\fldrslt" + words.mid(1) + ' '
                     + RtfEscapeText(text) + "}}}";
        } else if (!text.isEmpty()) {
            m_rtf += words + ' ' + RtfEscapeText(text) + '}';
        }
    }
    if (!href.isEmpty())
        m_rtf += "}}";
}

// A note's mark in the text is RTF's automatic number followed by the note;
// the note's own mark at the start of its first paragraph is the number
// alone. Marks of notes that are not written as notes stay text.
bool TRtfBodyWriter::WriteNoteMark(const QTextBlock &block, const QTextFragment &fragment, const QByteArray &words)
{
    const QTextCharFormat format = fragment.charFormat();
    const int number = format.intProperty(RichText::FootnoteMark);
    if (!m_notes.contains(number))
        return false;
    const QByteArray mark = words + (format.verticalAlignment() == QTextCharFormat::AlignSuperScript ? "" : "\\super")
                            + "\\chftn}";
    const int noteOf = block.blockFormat().intProperty(RichText::FootnoteText);
    if (noteOf > 0) {
        if (noteOf != number)
            return false;
        m_rtf += mark;
    } else {
        if (m_notesWritten.contains(number))
            return false;
        m_notesWritten.insert(number);
        m_rtf += mark;
        WriteNote(number);
    }
    // Text typed onto the mark beyond its number stays text.
    QString rest = PlainText(fragment.text());
    const QString shown = QString::number(number);
    if (rest.startsWith(shown))
        rest.remove(0, shown.size());
    if (!rest.isEmpty())
        m_rtf += words + ' ' + RtfEscapeText(rest) + '}';
    return true;
}

void TRtfBodyWriter::WriteNote(int number)
{
    // A page break after the paragraph of the mark is not the note's.
    const bool breakPending = m_breakPending;
    m_breakPending = false;
    m_rtf += "{\\footnote";
    const QList<QTextBlock> blocks = m_notes.value(number);
    for (qsizetype index = 0; index < blocks.size(); ++index) {
        // The last paragraph ends with the group, as word processors write
        // notes: a \\par there would read as one more, empty paragraph.
        WriteParagraph(blocks.at(index), 0, index + 1 < blocks.size() ? "\\par" : "");
    }
    m_rtf += '}';
    m_breakPending = breakPending;
}

// The column edges of a table as the program lays it out: Qt gives columns
// without a fixed width the width of their content. The table is laid out
// alone, at the width it may take.
QList<int> TRtfBodyWriter::LaidOutEdges(const QTextTable *table, int available) const
{
    QTextCursor selection = table->firstCursorPosition();
    selection.setPosition(table->firstPosition() - 1);
    selection.setPosition(table->lastPosition() + 1, QTextCursor::KeepAnchor);
    QTextDocument alone;
    alone.setDefaultFont(m_doc.defaultFont());
    alone.setIndentWidth(m_doc.indentWidth());
    QTextCursor(&alone).insertFragment(QTextDocumentFragment(selection));
    ProvideRichPictures(alone);
    alone.setPageSize(QSizeF(RtfWriterWords::Units(available) + 2 * alone.documentMargin(), 1e9));
    const QList<QTextFrame *> frames = alone.rootFrame()->childFrames();
    const auto *copy = frames.isEmpty() ? nullptr : qobject_cast<QTextTable *>(frames.first());
    const int columns = table->columns();
    if (!copy || copy->columns() != columns || copy->rows() != table->rows())
        return {};

    QAbstractTextDocumentLayout *layout = alone.documentLayout();
    const QRectF frame = layout->frameBoundingRect(frames.first());
    // Where the content of each column starts, from a cell that starts in it.
    QList<double> starts(columns, -1);
    for (int row = 0; row < copy->rows(); ++row) {
        for (int column = 0; column < columns; ++column) {
            const QTextTableCell cell = copy->cellAt(row, column);
            if (starts.at(column) < 0 && cell.column() == column)
                starts[column] = layout->blockBoundingRect(cell.firstCursorPosition().block()).left();
        }
    }
    if (starts.first() < 0 || frame.isEmpty())
        return {};
    const double inset = starts.first() - frame.left();
    starts.append(frame.right() + inset);
    QList<int> edges = {0};
    for (int column = 1; column <= columns; ++column) {
        // A column no cell starts in shares the room of its neighbours.
        int next = column;
        while (starts.at(next) < 0)
            ++next;
        starts[column] = starts.at(column - 1) + (starts.at(next) - starts.at(column - 1)) / (next - column + 1);
        edges.append(std::max(edges.last() + MinColumn / 4, RtfWriterWords::Twips(starts.at(column) - starts.first())));
    }
    return edges;
}

QList<int> TRtfBodyWriter::ColumnEdges(const QTextTable *table)
{
    const QTextTableFormat format = table->format();
    const int columns = table->columns();
    int available = m_textWidth;
    const QTextLength width = format.width();
    if (width.type() == QTextLength::FixedLength)
        available = RtfWriterWords::Twips(width.rawValue());
    else if (width.type() == QTextLength::PercentageLength)
        available = qRound(m_textWidth * width.rawValue() / 100.0);

    const QList<QTextLength> constraints = format.columnWidthConstraints();
    const bool sized = constraints.size() == columns
        && std::all_of(constraints.cbegin(), constraints.cend(),
                       [](const QTextLength &length) { return length.type() != QTextLength::VariableLength; });
    if (!sized) {
        const QList<int> edges = LaidOutEdges(table, available);
        if (!edges.isEmpty())
            return edges;
    }
    QList<int> edges = {0};
    for (int column = 0; column < columns; ++column) {
        const QTextLength length = column < constraints.size() ? constraints.at(column) : QTextLength();
        int columnWidth = available / std::max(1, columns);
        if (length.type() == QTextLength::FixedLength)
            columnWidth = RtfWriterWords::Twips(length.rawValue());
        else if (length.type() == QTextLength::PercentageLength)
            columnWidth = qRound(available * length.rawValue() / 100.0);
        edges.append(edges.last() + std::max(MinColumn / 4, columnWidth));
    }
    return edges;
}

QByteArray TRtfBodyWriter::RowDefinition(const QTextTable *table, int row, const QList<int> &edges,
                                         bool first) const
{
    const QTextTableFormat format = table->format();
    const int padding = RtfWriterWords::Twips(format.cellPadding());
    const QByteArray gap = Number(padding);
    QByteArray rtf = "\\trowd\\trgaph" + gap + "\\trleft0";
    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignHCenter)
        rtf += "\\trqc";
    else if (alignment & Qt::AlignRight)
        rtf += "\\trqr";
    if (row < format.headerRowCount())
        rtf += "\\trhdr";
    rtf += "\\trpaddl" + gap + "\\trpaddr" + gap + "\\trpaddt" + gap + "\\trpaddb" + gap
           + "\\trpaddfl3\\trpaddfr3\\trpaddft3\\trpaddfb3";
    rtf += RtfWriterWords::TableBorders(format, m_tables);
    if (first) {
        rtf += RtfWriterWords::PrivateText(RtfPrivate::TableName, format.stringProperty(RichText::ItemName));
        rtf += RtfWriterWords::PrivateText(RtfPrivate::TableTag, format.stringProperty(RichText::ItemTag));
        rtf += RtfWriterWords::PrivateTableFormat(format, m_tables);
    }
    for (int column = 0; column < table->columns(); ++column) {
        const QTextTableCell cell = table->cellAt(row, column);
        if (cell.column() != column)
            continue;   // within a wider cell
        rtf += '\n';
        if (cell.rowSpan() > 1)
            rtf += cell.row() == row ? "\\clvmgf" : "\\clvmrg";
        // A cell merged from above repeats the look of the cell it belongs to.
        rtf += RtfWriterWords::Cell(cell.format().toTableCellFormat(), m_tables);
        rtf += "\\cellx" + Number(edges.at(std::min(cell.column() + cell.columnSpan(), int(edges.size()) - 1)));
    }
    return rtf;
}

bool TRtfBodyWriter::RowHasTable(const QTextTable *table, int row) const
{
    for (int column = 0; column < table->columns(); ++column) {
        const QTextTableCell cell = table->cellAt(row, column);
        for (auto it = cell.begin(); !it.atEnd(); ++it) {
            if (it.currentFrame())
                return true;
        }
    }
    return false;
}

void TRtfBodyWriter::WriteTable(const QTextTable *table, int depth)
{
    if (table->format().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        m_breakPending = true;
    const QList<int> edges = ColumnEdges(table);
    const char *cellEnd = depth > 1 ? "\\nestcell" : "\\cell";
    for (int row = 0; row < table->rows(); ++row) {
        const QByteArray definition = RowDefinition(table, row, edges, row == 0);
        // A table in the body has its row defined before its cells; a table
        // in a cell, after them.
        if (depth == 1)
            m_rtf += definition + '\n';
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            if (cell.column() != column)
                continue;
            if (cell.row() != row) {
                // Merged from above: an empty cell.
                m_rtf += "\\pard\\plain\\intbl";
                if (depth > 1)
                    m_rtf += "\\itap" + Number(depth);
                m_rtf += QByteArray(cellEnd) + '\n';
                continue;
            }
            // Qt keeps a paragraph after every table, so a cell ends with a paragraph.
            QList<const QTextFrame *> frames;
            QList<QTextBlock> blocks;
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                frames.append(it.currentFrame());
                blocks.append(it.currentBlock());
            }
            for (qsizetype index = 0; index < frames.size(); ++index) {
                const bool last = index + 1 == frames.size();
                if (const auto *nested = qobject_cast<const QTextTable *>(frames.at(index)))
                    WriteTable(nested, depth + 1);
                else if (frames.at(index))
                    WriteFrame(frames.at(index), depth);
                else
                    WriteParagraph(blocks.at(index), depth, last ? cellEnd : "\\par");
            }
        }
        if (depth == 1) {
            // The row's definition again, for readers that take it from the row's end.
            if (RowHasTable(table, row))
                m_rtf += "\\pard\\plain\\intbl" + definition + '\n';
            m_rtf += "\\row\n";
        } else {
            m_rtf += "\\pard\\plain\\intbl\\itap" + Number(depth) + "{\\*\\nesttableprops" + definition
                     + "\\nestrow}{\\nonesttables\\par}\n";
        }
    }
}
