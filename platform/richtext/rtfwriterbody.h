#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QTextBlock>

class QTextDocument;
class QTextFrame;
class QTextTable;
class TRtfWriterLists;
class TRtfWriterTables;

// The text of a document as RTF: paragraphs with their runs, hyperlinks,
// pictures, horizontal lines, lists and tables (nested ones as RTF's nested
// tables), in document order. Fonts, colours and lists it meets are entered
// in the tables for the header. Page fields become RTF fields; a note's
// paragraphs at the end of the document go into a note group at its mark.
class TRtfBodyWriter
{
public:
    TRtfBodyWriter(const QTextDocument &doc, TRtfWriterTables &tables, TRtfWriterLists &lists);

    QByteArray Write();

private:
    // Depth 0 is the body, 1 a table, 2 a table in a table's cell, ...
    void WriteFrame(const QTextFrame *frame, int depth);
    void WriteParagraph(const QTextBlock &block, int depth, const char *ending);
    void WriteRuns(const QTextBlock &block);
    bool WriteNoteMark(const QTextBlock &block, const QTextFragment &fragment, const QByteArray &words);
    void WriteNote(int number);
    void FindNotes();
    void WriteTable(const QTextTable *table, int depth);
    QByteArray RowDefinition(const QTextTable *table, int row, const QList<int> &edges, bool first) const;
    QList<int> ColumnEdges(const QTextTable *table);
    QList<int> LaidOutEdges(const QTextTable *table, int available) const;
    bool RowHasTable(const QTextTable *table, int row) const;

    const QTextDocument &m_doc;
    TRtfWriterTables &m_tables;
    TRtfWriterLists &m_lists;
    double m_defaultSize = 12;
    int m_textWidth = 0;          // twips between the page margins
    bool m_breakPending = false;  // the next paragraph starts a new page
    // Notes with both a mark in the text and paragraphs at the end: their
    // paragraphs by number, and those paragraphs' block numbers, which the
    // body leaves out. A note is written once, at its first mark.
    QHash<int, QList<QTextBlock>> m_notes;
    QSet<int> m_noteBlocks;
    QSet<int> m_notesWritten;
    QByteArray m_rtf;
};
