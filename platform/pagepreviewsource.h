#pragma once

#include <QSizeF>

class QPainter;

// What the page preview shows: the pages of a printout, each drawn as it
// prints, and the way to print them.
class IPagePreviewSource
{
public:
    virtual ~IPagePreviewSource() = default;

    virtual int PageCount() const = 0;
    // The paper as it stands, in inches; every page has the same.
    virtual QSizeF PaperInches() const = 0;
    // Draws page `index` (from 0) with the paper's top-left corner at the
    // painter's origin; the painter's units are `dotsPerInch` per inch.
    virtual void DrawPage(QPainter &painter, int index, double dotsPerInch) const = 0;
    // Prints the pages through the system print dialog.
    virtual void Print() const = 0;
};
