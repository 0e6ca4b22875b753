/*
 * Draws one page of the kept document copy through DrawReportPage.
 */
#include "reportpages.h"

#include "reportoutputs.h"

void TReportPages::DrawPage(QPainter &painter, int index, double dotsPerInch) const
{
    DrawReportPage(painter, m_document.Pages.at(index), dotsPerInch);
}
