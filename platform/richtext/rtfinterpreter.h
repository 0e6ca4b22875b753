#pragma once

#include "rtfcodepage.h"
#include "rtfcontrolwords.h"
#include "rtfdocumentbuilder.h"
#include "rtfformatwords.h"
#include "rtfheaderreader.h"
#include "rtfparagraph.h"
#include "rtfpicture.h"
#include "rtfreader.h"
#include "rtfreaderstate.h"
#include "rtftable.h"
#include "rtftokenizer.h"

#include <QList>
#include <QTextCursor>

#include <memory>
#include <vector>

// The meaning of RTF tokens: keeps the group state stack and the code pages,
// hands the tables at the head of the file to the header reader, collects
// paragraphs, tables and pictures and gives them to the document builder.
class TRtfInterpreter
{
public:
    TRtfInterpreter(TRtfTokenizer &tokenizer, const QTextCursor &cursor, bool wholeDocument,
                    const TRtfReaderLimits &limits);

    // Reads to the end of the outer group; false with errorString() on an error.
    bool run();
    QString errorString() const { return m_error; }
    QTextCursor cursor() const { return m_builder.cursor(); }

private:
    TRtfState &state() { return m_stack.last(); }
    TRtfState *parentState() { return m_stack.size() >= 2 ? &m_stack[m_stack.size() - 2] : nullptr; }
    void fail(const QString &reason, qint64 position);
    bool failed() const { return !m_error.isEmpty(); }

    // Tokens.
    void groupStart();
    void groupEnd();
    void skipGroup();
    void controlWord(const TRtfToken &token);
    void controlSymbol(char symbol);
    void text(const TRtfToken &token);
    void binary(const TRtfToken &token);

    // Words by the destination they belong to; true when the word was used.
    bool destinationWord(TRtfWord word, TRtfParameter parameter);
    bool insideDestinationWord(TRtfWord word, TRtfParameter parameter);
    bool documentWord(TRtfWord word, TRtfParameter parameter);
    bool bodyWord(TRtfWord word, TRtfParameter parameter);
    void enter(TRtfDestination destination);

    // Text.
    void flushBytes();
    void appendText(const QString &text);
    void appendBodyText(QString text);
    QTextCharFormat runFormat() const;
    bool countOutput(qint64 characters);

    // Ends of groups that opened a destination.
    void finishDestination(const TRtfState &ended);
    void finishPicture(const TRtfState &ended);
    void finishPrivateText(const TRtfState &ended);

    // Paragraphs and tables.
    // `depth` 0: the table the paragraph's own words name, if any.
    void endParagraph(int depth = 0, const TRtfParagraphState *properties = nullptr);
    void endCell(int depth);
    void endRow(int depth);
    void finishTable();
    TRtfTable &table(int depth);
    TRtfRowDef &rowDef(int depth);
    void closeNestedTables(int depth);
    void readOwnTableWord(TRtfWord word, TRtfParameter p);
    void finishDocument();

    TRtfTokenizer &m_tokenizer;
    TRtfDocumentBuilder m_builder;
    bool m_wholeDocument;
    TRtfReaderLimits m_limits;
    QString m_error;

    QList<TRtfState> m_stack;
    int m_flattened = 0;      // groups deeper than the stack keeps, open inside its last state
    bool m_ignorable = false; // the last token was \*
    int m_unicodeSkip = 0;    // fallback characters still to skip after \u
    QByteArray m_bytes;       // text bytes waiting to be decoded
    qint64 m_output = 0;
    qint64 m_position = 0;

    TRtfHeaderReader m_header;
    TRtfCodePage m_codePages;

    // Destinations being read.
    QString m_text;           // text of the current text destination
    std::unique_ptr<TRtfPicture> m_picture;
    QString m_shapeName;
    bool m_shapeIsBackground = false;
    TRtfParagraphState m_rule; // our horizontal line being read

    // Paragraphs and tables being read.
    TRtfParagraph m_paragraph;
    TRtfParagraphState m_lastParagraph; // in effect when text was last added
    QString m_oldListText;
    int m_oldListRun = 0;      // counts runs of \pn paragraphs, so that each run is a list of its own
    bool m_lastWasOldList = false;
    bool m_breakBefore = false;      // \page before any text of the paragraph
    bool m_breakAfter = false;       // \page after text: the paragraph ends at the next text
    TRtfRowDef m_row;
    std::unique_ptr<TRtfTable> m_table;
    std::vector<std::unique_ptr<TRtfTable>> m_nested; // tables in cells, by depth from 2
    QList<TRtfRowDef> m_nestedRows;                    // their rows being defined
    QString m_tableName;
    QString m_tableTag;
    TRtfOwnTableFormat m_tableFormat;   // read for the next table

    // Page layout, twips; -1 not given.
    int m_page[6] = {-1, -1, -1, -1, -1, -1}; // width, height, left, top, right, bottom
    bool m_landscape = false;
    int m_defaultTab = 0;     // \deftab, twips
    QColor m_background;
    QByteArray m_backgroundPicture;
    int m_backgroundPosition = 0;
};
