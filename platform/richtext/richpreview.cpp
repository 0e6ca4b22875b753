#include "richpreview.h"

#include "richprint.h"

namespace {

constexpr double MmPerInch = 25.4;

// A document's pages as the preview shows them.
class TRichPreviewPages : public IPagePreviewSource
{
public:
    TRichPreviewPages(const QTextDocument &doc, const TRichPageSetup &setup)
        : m_document(doc)
        , m_pages(doc, setup)
    {
    }

    int PageCount() const override { return m_pages.PageCount(); }
    QSizeF PaperInches() const override { return m_pages.Setup().PaperMm / MmPerInch; }
    void DrawPage(QPainter &painter, int index, double dotsPerInch) const override
    {
        m_pages.DrawPage(painter, index, dotsPerInch);
    }
    // The print dialog lays the pages out again for the printer's run.
    void Print() const override { PrintRichDocument(m_document, m_pages.Setup()); }

private:
    const QTextDocument &m_document;
    const TRichPages m_pages;
};

}

TfrmRichPreview::TfrmRichPreview(const QTextDocument &doc, const TRichPageSetup &setup, QWidget *parent)
    : TfrmPagePreview(std::make_unique<TRichPreviewPages>(doc, setup), parent)
{
    setObjectName(QStringLiteral("TfrmRichPreview"));
    setWindowTitle(QStringLiteral("Print Preview"));
}
