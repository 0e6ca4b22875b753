#pragma once

#include "pagepreviewsource.h"
#include "richpagebands.h"

#include <QMarginsF>
#include <QSizeF>

#include <memory>

class QPainter;
class QPaintDevice;
class QTextDocument;

// The paper of a printout and its margins, in millimetres.
struct TRichPageSetup
{
    QSizeF PaperMm {210, 297};   // as the page stands: wider than tall in landscape
    QMarginsF MarginsMm {20, 20, 20, 20};

    // The document's own page layout, A4 portrait with 20 mm margins for
    // whatever it does not set.
    static TRichPageSetup OfDocument(const QTextDocument &doc);
    // A paper given in points (1/72 inch) with margins in millimetres.
    static TRichPageSetup FromPoints(QSizeF paperPoints, const QMarginsF &marginsMm);

    QSizeF PaperPoints() const;
    bool IsLandscape() const { return PaperMm.width() > PaperMm.height(); }
};

// Registers each picture kept as bytes (RichText::PictureBytes) as an image
// resource of the document, where the document does not find it itself: a
// copy of a document needs this when the original loaded its pictures in
// another way.
void ProvideRichPictures(QTextDocument &doc);

// Qt takes a paragraph's left, right and first-line indents as device units
// where it scales the other lengths of formats to the device: a copy laid out
// for another resolution gets them scaled by `factor` here.
void ScaleRichParagraphIndents(QTextDocument &doc, double factor);

// False for a document with nothing to print: no text, no table, no picture,
// no line. Such a document has no pages.
bool HasRichContent(const QTextDocument &doc);

// A document laid out into pages of one paper and margins. The printer, the
// preview and PDF all draw from this, so they break pages at the same places:
// the layout is made once at a fixed resolution, and each page is drawn by
// scaling it to the device. Page breaks of the document start new pages.
// Each page shows the document's header and footer for its number, their
// page fields (and the body's) showing the page's number and the page count.
// A document's printout has no job title.
class TRichPages : public IPagePreviewSource
{
public:
    // Layout units per inch; QPdfWriter and high-resolution printers draw at this.
    static constexpr int LayoutDpi = 1200;

    // Lays out a copy of the document; the document itself is not touched.
    TRichPages(const QTextDocument &doc, const TRichPageSetup &setup);
    ~TRichPages() override;

    int PageCount() const override { return m_pageCount; }
    QSizeF PaperInches() const override;
    void DrawPage(QPainter &painter, int index, double dotsPerInch) const override;
    QString JobTitle() const override { return {}; }

    const TRichPageSetup &Setup() const { return m_setup; }

    // The page (from 1) that shows the character at a position of the
    // document; 0 for a document without pages.
    int PageOfPosition(int position) const;

    // The laid-out copy, in layout units (LayoutDpi per inch).
    const QTextDocument &Layout() const { return *m_doc; }

private:
    double TallestBand(const QTextDocument &doc, TPageBandKind kind) const;
    void DrawBands(QPainter &painter, int page) const;
    void FillBodyPageFields();

    TRichPageSetup m_setup;
    std::unique_ptr<QPaintDevice> m_device;
    std::unique_ptr<QTextDocument> m_doc;
    double m_contentWidth = 0;    // layout units
    double m_contentHeight = 0;
    double m_bodyTop = 0;          // from the paper's top edge
    double m_headerTop = 0;
    double m_footerBottom = 0;     // from the paper's bottom edge
    int m_pageCount = 0;
};
