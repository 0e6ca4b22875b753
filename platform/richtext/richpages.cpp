#include "richpages.h"

#include "pictureimage.h"
#include "richdecorations.h"
#include "richpagebandpainter.h"
#include "richtextproperties.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>

namespace {

constexpr double MmPerInch = 25.4;
constexpr double PointsPerInch = 72.0;

// A paint device that only answers its resolution, so the document lays out
// the same whichever device later draws it.
class TLayoutDevice : public QPaintDevice
{
public:
    explicit TLayoutDevice(QSizeF size) : m_size(size) {}
    QPaintEngine *paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return qRound(m_size.width());
        case PdmHeight: return qRound(m_size.height());
        case PdmWidthMM: return qRound(m_size.width() * MmPerInch / TRichPages::LayoutDpi);
        case PdmHeightMM: return qRound(m_size.height() * MmPerInch / TRichPages::LayoutDpi);
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return TRichPages::LayoutDpi;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return qRound(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSizeF m_size;
};

double LayoutUnits(double mm)
{
    return mm / MmPerInch * TRichPages::LayoutDpi;
}

double Property(const QTextFrameFormat &format, int property, double fallback)
{
    return format.hasProperty(property) ? format.doubleProperty(property) : fallback;
}

}

TRichPageSetup TRichPageSetup::OfDocument(const QTextDocument &doc)
{
    const QTextFrameFormat format = doc.rootFrame()->frameFormat();
    TRichPageSetup setup;
    setup.PaperMm = QSizeF(Property(format, RichText::PageWidthMm, setup.PaperMm.width()),
                           Property(format, RichText::PageHeightMm, setup.PaperMm.height()));
    if (setup.PaperMm.width() <= 0 || setup.PaperMm.height() <= 0)
        setup.PaperMm = TRichPageSetup().PaperMm;
    // A landscape flag on sizes given the portrait way round turns the paper.
    if (format.boolProperty(RichText::PageLandscape) && !setup.IsLandscape())
        setup.PaperMm.transpose();
    setup.MarginsMm = QMarginsF(Property(format, RichText::PageMarginLeftMm, setup.MarginsMm.left()),
                                Property(format, RichText::PageMarginTopMm, setup.MarginsMm.top()),
                                Property(format, RichText::PageMarginRightMm, setup.MarginsMm.right()),
                                Property(format, RichText::PageMarginBottomMm, setup.MarginsMm.bottom()));
    return setup;
}

TRichPageSetup TRichPageSetup::FromPoints(QSizeF paperPoints, const QMarginsF &marginsMm)
{
    TRichPageSetup setup;
    setup.PaperMm = paperPoints * (MmPerInch / PointsPerInch);
    setup.MarginsMm = marginsMm;
    return setup;
}

QSizeF TRichPageSetup::PaperPoints() const
{
    return PaperMm * (PointsPerInch / MmPerInch);
}

void ScaleRichParagraphIndents(QTextDocument &doc, double factor)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (format.leftMargin() == 0 && format.rightMargin() == 0 && format.textIndent() == 0)
            continue;
        format.setLeftMargin(format.leftMargin() * factor);
        format.setRightMargin(format.rightMargin() * factor);
        format.setTextIndent(format.textIndent() * factor);
        QTextCursor(block).setBlockFormat(format);
    }
}

void ProvideRichPictures(QTextDocument &doc)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat() || !format.hasProperty(RichText::PictureBytes))
                continue;
            const QTextImageFormat image = format.toImageFormat();
            const QUrl name(image.name());
            if (doc.resource(QTextDocument::ImageResource, name).isNull()) {
                doc.addResource(QTextDocument::ImageResource, name,
                                PictureImage(format.property(RichText::PictureBytes).toByteArray(),
                                             format.stringProperty(RichText::PictureKind),
                                             QSizeF(image.width(), image.height())));
            }
        }
    }
}

bool HasRichContent(const QTextDocument &doc)
{
    if (!doc.isEmpty() || !doc.rootFrame()->childFrames().isEmpty())
        return true;
    return doc.begin().blockFormat().boolProperty(RichText::HorizontalRule);
}

TRichPages::TRichPages(const QTextDocument &doc, const TRichPageSetup &setup)
    : m_setup(setup)
{
    const QSizeF paper(LayoutUnits(setup.PaperMm.width()), LayoutUnits(setup.PaperMm.height()));
    const QMarginsF &margins = setup.MarginsMm;
    m_device = std::make_unique<TLayoutDevice>(paper);
    // At least an inch of room, whatever margins were asked for.
    m_contentWidth = std::max<double>(LayoutDpi, paper.width() - LayoutUnits(margins.left() + margins.right()));

    // A header or footer taller than the room between its distance from the
    // edge and the margin pushes the body. The body is laid out once for all
    // pages, so the tallest header and footer of the document decide for
    // every page, whichever page they stand on.
    m_headerTop = LayoutUnits(RichHeaderDistanceMm(doc));
    m_footerBottom = LayoutUnits(RichFooterDistanceMm(doc));
    double bodyBottom = LayoutUnits(margins.bottom());
    m_bodyTop = LayoutUnits(margins.top());
    if (HasRichPageBands(doc)) {
        if (const double header = TallestBand(doc, TPageBandKind::Header); header > 0)
            m_bodyTop = std::max(m_bodyTop, m_headerTop + header);
        if (const double footer = TallestBand(doc, TPageBandKind::Footer); footer > 0)
            bodyBottom = std::max(bodyBottom, m_footerBottom + footer);
    }
    m_contentHeight = std::max<double>(LayoutDpi, paper.height() - m_bodyTop - bodyBottom);

    m_doc.reset(doc.clone());
    ProvideRichPictures(*m_doc);
    ScaleRichParagraphIndents(*m_doc, LayoutDpi / RichFormatDpi());
    m_doc->documentLayout()->setPaintDevice(m_device.get());
    // The page margins are drawn around the pages; the text starts at the content box.
    m_doc->setDocumentMargin(0);
    QTextFrameFormat root = m_doc->rootFrame()->frameFormat();
    root.setMargin(0);
    root.setPadding(0);
    root.setBorder(0);
    m_doc->rootFrame()->setFrameFormat(root);
    m_doc->setPageSize(QSizeF(m_contentWidth, m_contentHeight));
    m_pageCount = HasRichContent(doc) ? m_doc->pageCount() : 0;
    FillBodyPageFields();
}

double TRichPages::TallestBand(const QTextDocument &doc, TPageBandKind kind) const
{
    double tallest = 0;
    for (TPageBandPages pages : {TPageBandPages::All, TPageBandPages::First, TPageBandPages::Even}) {
        if (const auto band = RichPageBand(doc, kind, pages)) {
            const TRichPageBandLayout layout(*band, m_device.get(), m_contentWidth, LayoutDpi / RichFormatDpi());
            tallest = std::max(tallest, layout.Height());
        }
    }
    return tallest;
}

int TRichPages::PageOfPosition(int position) const
{
    if (m_pageCount == 0)
        return 0;
    QAbstractTextDocumentLayout *layout = m_doc->documentLayout();
    const QTextBlock block = m_doc->findBlock(position);
    // The middle of the position's line: a line's top may lie exactly on
    // the boundary of its page.
    const QRectF blockBox = layout->blockBoundingRect(block);
    double y = blockBox.center().y();
    if (const QTextLayout *lines = block.layout()) {
        const QTextLine line = lines->lineForTextPosition(position - block.position());
        if (line.isValid())
            y = blockBox.top() + line.y() + line.height() / 2;
    }
    return std::clamp(int(y / m_contentHeight) + 1, 1, m_pageCount);
}

void TRichPages::FillBodyPageFields()
{
    if (m_pageCount == 0)
        return;
    const auto pageAt = [this](int position) { return PageOfPosition(position); };
    // The numbers take a little less or more room than the editor's text of
    // the fields; where that moves text onto one more page, it is printed too.
    if (FillRichPageFields(*m_doc, pageAt, m_pageCount))
        m_pageCount = std::max(m_pageCount, m_doc->pageCount());
}

TRichPages::~TRichPages()
{
    // The layout refers to the device: the document goes first.
    m_doc.reset();
}

QSizeF TRichPages::PaperInches() const
{
    return m_setup.PaperMm / MmPerInch;
}

void TRichPages::DrawPage(QPainter &painter, int index, double dotsPerInch) const
{
    if (index < 0 || index >= m_pageCount)
        return;
    const QMarginsF &margins = m_setup.MarginsMm;
    const QRectF paper(0, 0, LayoutUnits(m_setup.PaperMm.width()), LayoutUnits(m_setup.PaperMm.height()));
    // The part of the laid-out document that this page shows.
    const QRectF view(0, index * m_contentHeight, m_contentWidth, m_contentHeight);

    painter.save();
    painter.scale(dotsPerInch / LayoutDpi, dotsPerInch / LayoutDpi);
    TRichDecorations::DrawBackground(painter, *m_doc, paper);
    DrawBands(painter, index + 1);
    painter.translate(LayoutUnits(margins.left()), m_bodyTop - view.top());

    painter.save();
    painter.setClipRect(view, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    // Qt draws whatever touches the clip; a line of the next page starts
    // exactly at this page's bottom. Its text must not be on this page, not
    // even hidden, or a PDF would carry it twice.
    context.clip = view.adjusted(0, 1, 0, -1);
    context.palette.setColor(QPalette::Text, Qt::black);
    m_doc->documentLayout()->draw(&painter, context);
    painter.restore();

    // Borders and lines may stand a little outside the text they belong to.
    const double slack = std::max(
        0.0, std::min({LayoutUnits(margins.left()), m_bodyTop, LayoutUnits(margins.right()), LayoutUnits(margins.bottom())}));
    painter.setClipRect(view.adjusted(-slack, -slack, slack, slack), Qt::IntersectClip);
    TRichDecorations::Draw(painter, *m_doc, view);
    painter.restore();
}

void TRichPages::DrawBands(QPainter &painter, int page) const
{
    const double left = LayoutUnits(m_setup.MarginsMm.left());
    const double paperHeight = LayoutUnits(m_setup.PaperMm.height());
    for (TPageBandKind kind : {TPageBandKind::Header, TPageBandKind::Footer}) {
        const auto band = RichPageBandOnPage(*m_doc, kind, page);
        if (!band)
            continue;
        TRichPageBandLayout layout(*band, m_device.get(), m_contentWidth, LayoutDpi / RichFormatDpi());
        layout.ShowPage(page, m_pageCount);
        const double top = kind == TPageBandKind::Header ? m_headerTop : paperHeight - m_footerBottom - layout.Height();
        layout.Draw(painter, QPointF(left, top));
    }
}
