#pragma once

#include <QByteArray>

class QTextDocument;
class TRtfWriterLists;
class TRtfWriterTables;

// The headers and footers of a document's pages as RTF: the document and
// section words they need (facing pages, title page, their distances from
// the paper's edges) followed by one group per band, each band's paragraphs
// written like the body's, its fonts, colours and lists entered in the same
// tables. Empty for a document without bands or distances of its own, so
// such a document writes as it always did.
class TRtfBandsWriter
{
public:
    TRtfBandsWriter(const QTextDocument &doc, TRtfWriterTables &tables, TRtfWriterLists &lists);

    QByteArray Write();

private:
    QByteArray Distances() const;
    QByteArray BandGroup(const char *word, QTextDocument *band, bool emptyWhenMissing);

    const QTextDocument &m_doc;
    TRtfWriterTables &m_tables;
    TRtfWriterLists &m_lists;
};
