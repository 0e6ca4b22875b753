#pragma once

#include "rtfcontrolwords.h"
#include "rtfreaderstate.h"
#include "rtftable.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>

struct TRtfFont {
    QString name;
    int codePage = 0; // 0: the document's
};

struct TRtfStyle {
    QString name;
    QTextCharFormat charFormat;
    QTextBlockFormat blockFormat;
};

// The tables at the head of a file that the formatting words refer to.
struct TRtfDocumentTables {
    QHash<int, TRtfFont> fonts;
    QList<QColor> colors;       // an invalid colour is "automatic"
    QHash<int, TRtfStyle> styles;
    int defaultFont = -1;       // \deff
    int codePage = 1252;        // \ansicpg

    QColor color(int index) const { return index >= 0 && index < colors.size() ? colors.at(index) : QColor(); }
    // The format of text after \plain.
    QTextCharFormat plainFormat() const;
};

// A parameter as a word has it: absent gives the word's default.
struct TRtfParameter {
    bool given = false;
    int value = 0;

    int or_(int fallback) const { return given ? value : fallback; }
    bool on() const { return !given || value != 0; }
};

// The formatting words of RTF applied to the reader's state; each returns
// false when the word is not of its kind.
namespace RtfFormatWords {

bool applyCharacter(TRtfState &state, TRtfWord word, TRtfParameter parameter, const TRtfDocumentTables &tables);
bool applyParagraph(TRtfState &state, TRtfWord word, TRtfParameter parameter, const TRtfDocumentTables &tables);
// Border words go to the paragraph, the cell being defined or the row, by the last side word.
bool applyBorder(TRtfState &state, TRtfRowDef &row, TRtfWord word, TRtfParameter parameter,
                 const TRtfDocumentTables &tables);
bool applyTable(TRtfState &state, TRtfRowDef &row, TRtfWord word, TRtfParameter parameter,
                const TRtfDocumentTables &tables);

// The paragraph's block format with what is kept apart while reading
// (line spacing, shading, our horizontal line) folded in.
QTextBlockFormat blockFormat(const TRtfParagraphState &paragraph);

// A shading: the pattern colour over the background by the given share.
QColor shade(const QColor &back, const QColor &fore, int hundredthsOfPercent);

} // namespace RtfFormatWords
