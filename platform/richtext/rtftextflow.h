#pragma once

#include "rtfcontrolwords.h"
#include "rtfdocumentbuilder.h"
#include "rtfparagraph.h"
#include "rtfreaderstate.h"
#include "rtftable.h"

#include <QList>
#include <QString>
#include <QTextDocument>

#include <memory>
#include <optional>
#include <vector>

// One stream of paragraphs being read: the body, or a header, footer or note
// read in the middle of it. Each keeps its own paragraph and tables under
// way, so that the body goes on where it stopped once the band or note ends.
struct TRtfFlow {
    // Where finished paragraphs go; none for a note, whose paragraphs are
    // collected and placed after the body.
    std::optional<TRtfDocumentBuilder> builder;
    std::unique_ptr<QTextDocument> band; // the band's own document
    TRtfWord bandWord = TRtfWord::Unknown;
    int note = 0;                 // the number of the note being read; 0 none
    qsizetype firstNoteParagraph = 0;

    TRtfParagraph paragraph;
    TRtfParagraphState lastParagraph; // in effect when text was last added
    QString oldListText;
    int oldListRun = 0;        // counts runs of \pn paragraphs, so that each run is a list of its own
    bool lastWasOldList = false;
    bool breakBefore = false;  // \page before any text of the paragraph
    bool breakAfter = false;   // \page after text: the paragraph ends at the next text
    TRtfRowDef row;
    std::unique_ptr<TRtfTable> table;
    std::vector<std::unique_ptr<TRtfTable>> nested; // tables in cells, by depth from 2
    QList<TRtfRowDef> nestedRows;                    // their rows being defined
    QString tableName;
    QString tableTag;
    TRtfOwnTableFormat tableFormat;   // read for the next table

    bool isBody() const { return !band && note == 0; }
};
