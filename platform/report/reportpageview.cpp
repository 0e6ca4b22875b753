/*
 * Shows one recorded page as a widget sized to the paper at the current scale; SetPage and
 * SetDotsPerInch refit the fixed size and repaint.
 */
#include "reportpageview.h"

#include "reportoutputs.h"

#include <QPainter>

TReportPageView::TReportPageView(QWidget *parent)
    : QWidget(parent)
{
    // The paint event fills the whole rect itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TReportPageView::SetPage(const TReportPage *page, QSizeF paperSize)
{
    m_page = page;
    m_paperSize = paperSize;
    setFixedSize(sizeHint());
    update();
}

void TReportPageView::SetDotsPerInch(double dotsPerInch)
{
    m_dotsPerInch = dotsPerInch;
    setFixedSize(sizeHint());
    update();
}

QSize TReportPageView::sizeHint() const
{
    // Example: A4 paper at 96 dpi gives 794 by 1122 pixels.
    return QSize(qRound(m_paperSize.width() * m_dotsPerInch), qRound(m_paperSize.height() * m_dotsPerInch));
}

void TReportPageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::darkGray);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!m_page)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    DrawReportPage(painter, *m_page, m_dotsPerInch);
}
