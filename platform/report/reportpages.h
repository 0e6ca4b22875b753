#pragma once

#include "pagepreviewsource.h"
#include "reportdocument.h"

// A recorded printout as pages for the preview and the printer. Keeps its
// own copy of the document; the job title names the printer's job.
class TReportPages : public IPagePreviewSource
{
public:
    explicit TReportPages(const TReportDocument &doc) : m_document(doc) {}

    int PageCount() const override { return int(m_document.Pages.size()); }
    QSizeF PaperInches() const override { return m_document.PageSize; }
    void DrawPage(QPainter &painter, int index, double dotsPerInch) const override;
    QString JobTitle() const override { return m_document.Title; }

private:
    const TReportDocument m_document;
};
