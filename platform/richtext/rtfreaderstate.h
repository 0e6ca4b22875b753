#pragma once

#include "rtflisttable.h"
#include "rtftable.h"

#include <QColor>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextOption>

#include <algorithm>

// Tables nested deeper than this in each other are read into the deepest.
inline constexpr int RtfMaxTableNesting = 16;

// Where the text of a group goes.
enum class TRtfDestination {
    Body,              // the document's text
    SkipKeepResult,    // ignored, except a \ud or \result group inside
    FontTable,
    ColorTable,
    StyleSheet,
    StyleEntry,
    FieldInstruction,
    Picture,
    ListTable,
    List,
    ListLevel,
    LevelText,
    ListOverrideTable,
    ListOverride,
    OldListText,       // \pntext, \listtext: the number as text, used only where no list is known
    OldNumbering,      // {\*\pn ...}
    OldNumberBefore,   // \pntxtb
    OldNumberAfter,    // \pntxta
    Background,        // {\*\background ...}: the page colour as a shape property
    Shape,             // {\shp ...}: a floating shape, of which only a picture is kept
    ShapeName,         // {\sn ...} inside the background
    ShapeValue,        // {\sv ...} inside the background
    PrivateText,       // our {\*\kavroname ...} and similar text groups
    PrivateRule,       // {\*\kavrohr ...}
    PrivateBackground, // {\*\kavrodocbg ...}
    PrivateTable,      // {\*\kavrotbl ...}
};

// Which private text group is being read.
enum class TRtfPrivateText { None, Name, Tag, TableName, TableTag, PictureOriginal };

// The paragraph properties in effect, reset by \pard.
struct TRtfParagraphState {
    QTextBlockFormat block;
    bool inTable = false;
    int nesting = 0;       // \itap: 1 a table, 2 a table in a table's cell, ...; 0 as \intbl says
    int listOverride = 0;  // \ls; 0 none
    int listLevel = 0;     // \ilvl
    int style = -1;        // \s
    QList<QTextOption::Tab> tabs;     // \tx with \tqr, \tqc, \tqdec before it
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
    int lineSpacing = 0;   // \sl, twips; negative: exactly
    bool lineMultiple = false; // \slmult1: \sl counts lines of 240
    TRtfOldNumbering oldNumbering;
    bool rule = false;     // our horizontal line
    qreal ruleWidth = 0;
    QColor ruleColor;
    QString ruleName;
    QString ruleTag;
    // Shading, kept as read until the paragraph ends.
    QColor shadingBack;
    QColor shadingFore;
    int shading = -1;      // \shading, hundredths of a percent
};

// The table a paragraph belongs to: 0 none, 1 a table in the body, 2 a table
// in one of its cells, ...
inline int RtfTableDepth(const TRtfParagraphState &paragraph)
{
    return paragraph.inTable ? std::max(1, paragraph.nesting) : 0;
}

// What a border word (\brdrw, \brdrcf, ...) applies to.
enum class TRtfBorderTarget { None, Paragraph, Cell, Row };

// Everything a group carries; a copy is pushed at '{' and dropped at '}'.
struct TRtfState {
    TRtfDestination destination = TRtfDestination::Body;
    TRtfPrivateText privateText = TRtfPrivateText::None;
    QTextCharFormat charFormat;
    TRtfParagraphState paragraph;
    int font = -1;         // \f of the text
    int codePage = 0;      // 0: the document's
    int unicodeSkip = 1;   // \uc
    bool hidden = false;   // \v
    QString href;          // inside a HYPERLINK field result
    int pageField = 0;     // inside a PAGE or NUMPAGES field: RichText::TPageField
    TRtfBorderTarget borderTarget = TRtfBorderTarget::None;
    int borderSide = 0;
    bool ownsDestination = false; // this group opened its destination
    bool opensFlow = false;       // this group holds a header, footer or note
    bool nestedRow = false;       // inside {\*\nesttableprops}: table words define a nested row
};
