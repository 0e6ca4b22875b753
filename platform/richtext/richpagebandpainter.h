#pragma once

#include <QPointF>

#include <functional>
#include <memory>

class QPainter;
class QPaintDevice;
class QTextDocument;

// A header or footer laid out for the pages of a printout: at the body's
// width and on the same device as the body, so its text prints at the same
// scale. Its page fields show the numbers of one page.
class TRichPageBandLayout
{
public:
    // Lays out a copy of `band`, `width` device units wide; its paragraph
    // indents are scaled by `indentScale`, as the body's are.
    TRichPageBandLayout(const QTextDocument &band, QPaintDevice *device, double width, double indentScale);
    ~TRichPageBandLayout();

    // Puts the page's number and the number of pages in place of the runs
    // that stand for them, each keeping its run's format.
    void ShowPage(int page, int pageCount);

    double Height() const;
    // Draws the band with its top left corner at `topLeft`.
    void Draw(QPainter &painter, QPointF topLeft) const;

    const QTextDocument &Document() const { return *m_doc; }

private:
    std::unique_ptr<QTextDocument> m_doc;
};

// Replaces the text of every page field run of `doc` with the number of the
// page it stands on (`pageAt` a position of the document) or the page count,
// keeping the run's format; answers whether there was any.
bool FillRichPageFields(QTextDocument &doc, const std::function<int(int position)> &pageAt, int pageCount);
