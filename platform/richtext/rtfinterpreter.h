#pragma once

#include "rtfcodepage.h"
#include "rtfcontrolwords.h"
#include "rtfdocumentbuilder.h"
#include "rtfformatwords.h"
#include "rtfheaderreader.h"
#include "rtfpagebands.h"
#include "rtfparagraph.h"
#include "rtfpicture.h"
#include "rtfreader.h"
#include "rtfreaderstate.h"
#include "rtftable.h"
#include "rtftextflow.h"
#include "rtftokenizer.h"

#include <QList>
#include <QTextCursor>

#include <memory>
#include <optional>
#include <vector>

// The meaning of RTF tokens: keeps the group state stack and the code pages,
// hands the tables at the head of the file to the header reader, collects
// paragraphs, tables and pictures and gives them to the document builder.
// Headers and footers become the page layout's bands, notes paragraphs after
// the body's; both are read as flows of their own while the body waits.
class TRtfInterpreter
{
public:
    TRtfInterpreter(TRtfTokenizer &tokenizer, const QTextCursor &cursor, bool wholeDocument,
                    const TRtfReaderLimits &limits);

    // Reads to the end of the outer group; false with errorString() on an error.
    bool run();
    QString errorString() const { return m_error; }
    QTextCursor cursor() const { return bodyFlow().builder->cursor(); }

private:
    TRtfState &state() { return m_stack.last(); }
    TRtfState *parentState() { return m_stack.size() >= 2 ? &m_stack[m_stack.size() - 2] : nullptr; }
    const TRtfFlow &bodyFlow() const { return m_body ? *m_body : m_flow; }
    // Drops the innermost group's state, ending what it opened.
    void popState();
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
    void appendBodyText(QString text, const QTextCharFormat *format = nullptr);
    QTextCharFormat runFormat() const;
    bool countOutput(qint64 characters);

    // Ends of groups that opened a destination.
    void finishDestination(const TRtfState &ended);
    void finishPicture(const TRtfState &ended);
    void finishPrivateText(const TRtfState &ended);
    void finishPageField();

    // Headers, footers and notes: read as flows of their own inside the body.
    void openBand(TRtfWord word);
    void openNote();
    void startFlow(TRtfFlow flow);
    void closeFlow();
    void finishFlowText();
    void appendNoteMark(int number);
    void placeNotes();
    void sectionWord(TRtfWord word, TRtfParameter parameter);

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
    void placeParagraph(TRtfParagraph paragraph);

    TRtfTokenizer &m_tokenizer;
    QTextDocument *m_document; // the document read into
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

    // Paragraphs and tables being read: the body's, or a band's or note's
    // while one is read, the body's then waiting in m_body.
    TRtfFlow m_flow;
    std::optional<TRtfFlow> m_body;
    TRtfPageBands m_bands;
    bool m_pageFieldText = false; // the page field being read has shown text

    // Notes: their paragraphs as read, placed after the body's.
    QList<TRtfParagraph> m_notes;
    int m_noteCount = 0;
    int m_pendingMark = 0;     // a mark in the text whose note has not come yet

    // Sections: the first one's page layout and bands count.
    int m_section = 0;         // from 0
    bool m_sectionStarts = false; // a \sect was read; the next paragraph starts the new section
    bool m_sectionBreak = true;   // the section starts on a new page

    // Page layout, twips; -1 not given.
    int m_page[6] = {-1, -1, -1, -1, -1, -1}; // width, height, left, top, right, bottom
    bool m_landscape = false;
    int m_defaultTab = 0;     // \deftab, twips
    QColor m_background;
    QByteArray m_backgroundPicture;
    int m_backgroundPosition = 0;
};
