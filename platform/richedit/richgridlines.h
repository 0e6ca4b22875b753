#pragma once

#include <QRectF>

class QPainter;
class QTextDocument;

// On screen only: dotted lines along the sides of table cells that draw no
// line of their own, so that a table without borders still shows its cells.
// Coordinates are those of the document's layout.
class TRichGridLines
{
public:
    static void Draw(QPainter &painter, const QTextDocument &doc, const QRectF &view);
};
