#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>

class QTextBlock;
class QTextBlockFormat;
class QTextList;
class TRtfWriterTables;

// The lists of an RTF file being written. Each Qt list becomes one list of
// the \listtable, used through its own \ls number; its level (\ilvl) is the
// Qt list's indent. Readers that know no lists get the item's number or
// bullet as a \pntext group.
class TRtfWriterLists
{
public:
    // The words that put a paragraph in its list: \ls, \ilvl and the indents
    // that make room for the number, then the {\pntext ...} fallback.
    // `format` is the paragraph's format as it is written.
    QByteArray ParagraphWords(const QTextBlock &block, const QTextBlockFormat &format, double defaultSize,
                              TRtfWriterTables &tables);

    bool IsEmpty() const { return m_lists.isEmpty(); }
    // {\*\listtable ...}{\*\listoverridetable ...}
    QByteArray Tables() const;

private:
    int Number(const QTextList *list, TRtfWriterTables &tables);

    QList<const QTextList *> m_lists;   // \ls n is m_lists[n - 1]
    QList<QByteArray> m_definitions;
    QHash<const QTextList *, int> m_numbers;
};
