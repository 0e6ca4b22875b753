#pragma once

#include "reportdocument.h"

#include <QList>
#include <QString>

// One report of a report project as the parser read it: page settings and
// the items in the order they are laid out. Lengths are inches.

// Where an item goes down the page.
enum class TReportPlacement
{
    At,     // at the item's Y on the current page
    Next,   // on the line below everything placed so far
    Same    // on the line of the previous item (its last line)
};

struct TReportItem
{
    enum class TKind { Text, Field, Space, NewPage };

    TKind Kind = TKind::Text;
    int Line = 0;                  // line in the project file, for messages
    QString Text;                  // Text: the fixed text; Field: the value's name
    bool Centred = false;          // centred on the middle of the page instead of starting at X
    double X = 0;
    TReportPlacement Placement = TReportPlacement::Next;
    double Y = 0;                  // for At; for Space the distance
    bool Wrap = false;             // word-wrapped into the column X..WrapRight
    double WrapRight = 0;
    TReportFont Font;              // the font in effect, with the item's own bold
};

struct TReportDefinition
{
    QString Name;
    int Line = 0;                  // where "report" stands
    QString Title;                 // the print job's title
    double MarginTop = 0.5;
    double MarginBottom = 0.5;
    QList<TReportItem> Items;
};
