#pragma once

#include "rtfparagraph.h"
#include "rtftable.h"

#include <QHash>
#include <QPointer>
#include <QTextCursor>
#include <QTextList>

// Places read paragraphs and tables into a document at a cursor: the first
// paragraph fills the block the cursor stands in, each later one starts a new
// block; a table goes in whole once its last row is read.
class TRtfDocumentBuilder
{
public:
    explicit TRtfDocumentBuilder(const QTextCursor &cursor);

    void addParagraph(const TRtfParagraph &paragraph);
    void addTable(const TRtfTable &table);

    QTextCursor cursor() const { return m_cursor; }

private:
    // Puts the table at the cursor, tables in its cells inside those cells;
    // the cursor then stands in the block after it.
    void placeTable(QTextCursor &cursor, const TRtfTable &table);

    // Qt does not know where tables are until an edit block ends, so the
    // caller says whether the cursor stands in a table cell.
    void insert(QTextCursor &cursor, const TRtfParagraph &paragraph, bool &fresh, const QString &context,
                bool inCell);

    QTextCursor m_cursor;
    bool m_fresh;   // the cursor's block is empty and waits for its first paragraph
    bool m_first = true;
    int m_tables = 0;
    QHash<QString, QList<QPointer<QTextList>>> m_lists; // by context and list key, one per level
};
