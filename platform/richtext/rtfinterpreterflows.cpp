// The interpreter's headers, footers, notes, sections and page fields: bands
// and notes are read as flows of their own in the middle of the body.
#include "rtfinterpreter.h"

#include "richtextproperties.h"

#include <QTextDocument>

void TRtfInterpreter::openBand(TRtfWord word)
{
    TRtfFlow band;
    band.band = std::make_unique<QTextDocument>();
    band.band->setUndoRedoEnabled(false);
    band.band->setDefaultFont(m_document->defaultFont());
    band.builder.emplace(QTextCursor(band.band.get()));
    band.bandWord = word;
    startFlow(std::move(band));
}

void TRtfInterpreter::openNote()
{
    // The note takes the number of the mark just before it; a note without
    // such a mark (the text before it is its mark) still gets the next number.
    TRtfFlow note;
    note.note = m_pendingMark > 0 ? m_pendingMark : ++m_noteCount;
    note.firstNoteParagraph = m_notes.size();
    m_pendingMark = 0;
    startFlow(std::move(note));
}

// The body waits while the group of the band or note is read.
void TRtfInterpreter::startFlow(TRtfFlow flow)
{
    m_body.emplace(std::move(m_flow));
    m_flow = std::move(flow);
    TRtfState &s = state();
    s.opensFlow = true;
    // Nothing of the body's paragraph, table, link or field goes on inside.
    s.paragraph = TRtfParagraphState();
    s.href.clear();
    s.pageField = 0;
}

void TRtfInterpreter::finishFlowText()
{
    flushBytes();
    // A last paragraph without \par keeps the properties its text was read with.
    if (!m_flow.paragraph.isEmpty())
        endParagraph(RtfTableDepth(m_flow.lastParagraph), &m_flow.lastParagraph);
    if (m_flow.table || !m_flow.nested.empty())
        finishTable();
}

void TRtfInterpreter::closeFlow()
{
    if (!m_body)
        return;
    finishFlowText();
    TRtfFlow ended = std::move(m_flow);
    m_flow = std::move(*m_body);
    m_body.reset();
    if (ended.band) {
        ended.builder.reset();
        m_bands.add(ended.bandWord, std::move(ended.band));
        return;
    }
    if (ended.note == 0)
        return;

    // The note's first paragraph starts with its own mark and a space.
    const int number = ended.note;
    if (ended.firstNoteParagraph >= m_notes.size() || m_notes.at(ended.firstNoteParagraph).table) {
        TRtfParagraph empty;
        empty.mark = m_header.plainFormat();
        empty.block.setProperty(RichText::FootnoteText, number);
        m_notes.insert(ended.firstNoteParagraph, empty);
    }
    TRtfParagraph &first = m_notes[ended.firstNoteParagraph];
    if (first.runs.isEmpty() || first.runs.constFirst().format.intProperty(RichText::FootnoteMark) != number) {
        QTextCharFormat mark = first.mark;
        mark.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        mark.setProperty(RichText::FootnoteMark, number);
        first.runs.prepend({QString::number(number), mark});
    }
    if (first.runs.size() == 1)
        first.runs.append({QStringLiteral(" "), first.mark});
    else if (!first.runs.at(1).text.front().isSpace())
        first.runs[1].text.prepend(u' ');
}

void TRtfInterpreter::appendNoteMark(int number)
{
    QTextCharFormat format = runFormat();
    format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    format.setProperty(RichText::FootnoteMark, number);
    appendBodyText(QString::number(number), &format);
}

// The notes' paragraphs, in the order of their marks, after the body's.
void TRtfInterpreter::placeNotes()
{
    QList<TRtfParagraph> notes = std::move(m_notes);
    m_notes.clear();
    for (TRtfParagraph &paragraph : notes)
        placeParagraph(std::move(paragraph));
}

void TRtfInterpreter::finishPageField()
{
    // A field whose result is empty still shows a number.
    if (!m_pageFieldText && state().destination == TRtfDestination::Body)
        appendBodyText(QStringLiteral("1"));
    m_pageFieldText = false;
}

void TRtfInterpreter::sectionWord(TRtfWord word, TRtfParameter p)
{
    // Bands and notes carry no sections of their own.
    if (!m_flow.isBody())
        return;
    switch (word) {
    case TRtfWord::Sect:
        if (state().destination != TRtfDestination::Body)
            return;
        // \sect ends the section's last paragraph; after \par it makes no empty one.
        flushBytes();
        if (!m_flow.paragraph.isEmpty())
            endParagraph();
        ++m_section;
        m_sectionStarts = true;
        return;
    case TRtfWord::Sectd: case TRtfWord::Sbkpage: case TRtfWord::Sbkodd: case TRtfWord::Sbkeven:
        m_sectionBreak = true;
        return;
    case TRtfWord::Sbknone: case TRtfWord::Sbkcol:
        m_sectionBreak = false;
        return;
    case TRtfWord::Facingp:
        m_bands.setFacingPages(p.on());
        return;
    default:
        break;
    }
    // The first section's placing of bands is the document's.
    if (m_section > 0)
        return;
    switch (word) {
    case TRtfWord::Titlepg: m_bands.setTitlePage(p.on()); return;
    case TRtfWord::Headery: m_bands.setHeaderDistance(p.or_(720)); return;
    case TRtfWord::Footery: m_bands.setFooterDistance(p.or_(720)); return;
    default: return;
    }
}
