#pragma once

#include "reportdocument.h"

#include <QList>

// The runs of one printed line, left to right.
struct TReportLine
{
    double Top = 0;
    double Height = 0;   // the tallest run's
    QList<TTextItem> Items;
};

// A page's runs in reading order: lines from top to bottom (runs whose Top
// differs by less than a hair share a line), each line left to right. The
// file outputs flow text in this order, whatever order it was printed in.
QList<TReportLine> ReadingOrderLines(const TReportPage &page);
