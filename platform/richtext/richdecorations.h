#pragma once

#include <QRectF>

class QPainter;
class QTextDocument;

// What Qt does not draw of our documents, drawn in one place for the screen,
// the printer and PDF alike: the document's background colour or picture,
// paragraph borders, horizontal lines with their width and colour, the
// bullets of lists marked with characters Qt has no style for, and on
// screen the marks of page breaks. Coordinates are those of the document's
// layout, in the units of its paint device.
class TRichDecorations
{
public:
    enum TOption {
        NoOptions = 0,
        PageBreakMarks = 1,   // a dashed line above each paragraph that starts a page
    };

    // Behind the text: fills `area` (a page, or the editor's visible part)
    // with the document's background colour and draws its background picture
    // within it at the picture's position: tiled from the top left corner,
    // centred, stretched over `area` or in its top left corner. The painter's
    // clip limits what is drawn, as for a partial repaint.
    static void DrawBackground(QPainter &painter, const QTextDocument &doc, const QRectF &area);

    // Over the text, for the lines of text that lie within `view`: on a
    // printed page `view` is the page's share of the document, so a bordered
    // paragraph split over two pages gets a box on each.
    static void Draw(QPainter &painter, const QTextDocument &doc, const QRectF &view, int options = NoOptions);
};

// The resolution Qt's lengths in a document's formats are given in: the
// screen's, from which Qt scales most of them when it lays the document out
// for another device.
double RichFormatDpi();
