#include "richpages.h"

#include "pictureimage.h"
#include "richdecorations.h"
#include "richtextproperties.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>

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

// Qt scales most lengths of a document's formats to the resolution of the
// device it lays out for, but takes a paragraph's left and right indents and
// its first-line indent as device units. The copy laid out at LayoutDpi gets
// these scaled here, so an indent prints as wide as the editor shows it.
void ScaleParagraphIndents(QTextDocument &doc, double factor)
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
    // At least an inch of room, whatever margins were asked for.
    m_contentWidth = std::max<double>(LayoutDpi, paper.width() - LayoutUnits(margins.left() + margins.right()));
    m_contentHeight = std::max<double>(LayoutDpi, paper.height() - LayoutUnits(margins.top() + margins.bottom()));

    m_device = std::make_unique<TLayoutDevice>(paper);
    m_doc.reset(doc.clone());
    ProvideRichPictures(*m_doc);
    ScaleParagraphIndents(*m_doc, LayoutDpi / RichFormatDpi());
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
    painter.translate(LayoutUnits(margins.left()), LayoutUnits(margins.top()) - view.top());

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
    const double slack =
        LayoutUnits(std::max(0.0, std::min({margins.left(), margins.top(), margins.right(), margins.bottom()})));
    painter.setClipRect(view.adjusted(-slack, -slack, slack, slack), Qt::IntersectClip);
    TRichDecorations::Draw(painter, *m_doc, view);
    painter.restore();
}
