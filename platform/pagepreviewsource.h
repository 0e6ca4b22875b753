#pragma once

#include <QSizeF>
#include <QString>

class QPainter;

// The pages of a printout, each drawn as it prints: what the page preview
// shows and what the printer (pageprinter.h) prints.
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
    // The name of the job in the printer's queue; may be empty.
    virtual QString JobTitle() const = 0;
};
