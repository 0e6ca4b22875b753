/*
 * Shows one page of a TRichPages at a chosen number of screen pixels per inch. The widget's size
 * is fixed to the paper at that scale. It paints white paper, then has TRichPages::DrawPage draw
 * the page, then frames it. It holds a reference, so the pages must outlive it.
 */
#include "richpageview.h"

#include "richpages.h"

#include <QPainter>

namespace {
constexpr double MmPerInch = 25.4;
}

TRichPageView::TRichPageView(const TRichPages &pages, QWidget *parent)
    : QWidget(parent)
    , m_pages(pages)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A4 paper of 210 mm at 96 dpi gives 210 / 25.4 × 96 ≈ 793.7, so the widget is 794 px wide.
    setFixedSize(sizeHint());
}

void TRichPageView::SetPage(int index)
{
    // The index is not checked here; DrawPage draws nothing for an index outside the pages.
    m_page = index;
    update();
}

void TRichPageView::SetDotsPerInch(double dotsPerInch)
{
    m_dotsPerInch = dotsPerInch;
    setFixedSize(sizeHint());
    update();
}

QSize TRichPageView::sizeHint() const
{
    const QSizeF paper = m_pages.Setup().PaperMm / MmPerInch * m_dotsPerInch;
    return QSize(qRound(paper.width()), qRound(paper.height()));
}

void TRichPageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_pages.DrawPage(painter, m_page, m_dotsPerInch);
    painter.setPen(Qt::darkGray);
    // The rectangle is shrunk by one pixel so its right and bottom edges fall inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
