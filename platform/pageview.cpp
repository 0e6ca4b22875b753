/*
 * Shows one page of an IPagePreviewSource as a fixed-size white widget whose pixel size is the
 * paper size times the current dots per inch. SetPage and SetDotsPerInch change that state and
 * schedule a repaint, and paintEvent has the source draw the page before outlining the paper.
 */
#include "pageview.h"

#include "pagepreviewsource.h"

#include <QPainter>

TPageView::TPageView(const IPagePreviewSource &source, QWidget *parent)
    : QWidget(parent)
    , m_source(source)
{
    // paintEvent fills the whole rectangle with white, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(sizeHint());
}

void TPageView::SetPage(int index)
{
    // Any index outside 0 to PageCount()-1, negative ones included, becomes -1, which paints as
    // blank paper.
    m_page = index >= 0 && index < m_source.PageCount() ? index : -1;
    update();
}

void TPageView::SetDotsPerInch(double dotsPerInch)
{
    m_dotsPerInch = dotsPerInch;
    setFixedSize(sizeHint());
    update();
}

QSize TPageView::sizeHint() const
{
    // At 96 dots per inch an 8.27 by 11.69 inch sheet rounds to 794 by 1122 pixels.
    const QSizeF paper = m_source.PaperInches() * m_dotsPerInch;
    return QSize(qRound(paper.width()), qRound(paper.height()));
}

void TPageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (m_page >= 0) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setPen(Qt::black);
        m_source.DrawPage(painter, m_page, m_dotsPerInch);
        painter.restore();
    }
    // The paper's edge, over whatever the page draws up to it.
    painter.setPen(Qt::darkGray);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
