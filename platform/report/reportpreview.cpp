#include "reportpreview.h"

#include "dialogs.h"
#include "reportoutputs.h"

#include <QApplication>

namespace {

// A recorded printout as the preview's pages; the preview keeps its own copy.
class TReportPreviewPages : public IPagePreviewSource
{
public:
    explicit TReportPreviewPages(const TReportDocument &doc) : m_document(doc) {}

    int PageCount() const override { return int(m_document.Pages.size()); }
    QSizeF PaperInches() const override { return m_document.PageSize; }
    void DrawPage(QPainter &painter, int index, double dotsPerInch) const override
    {
        DrawReportPage(painter, m_document.Pages.at(index), dotsPerInch);
    }
    void Print() const override { PrintReport(m_document); }

private:
    const TReportDocument m_document;
};

}

TfrmPrintPreview::TfrmPrintPreview(const TReportDocument &doc, QWidget *parent)
    : TfrmPagePreview(std::make_unique<TReportPreviewPages>(doc), parent)
{
    setObjectName(QStringLiteral("TfrmPrintPreview"));
    setWindowTitle(doc.Title.isEmpty() ? QStringLiteral("Print preview")
                                       : QStringLiteral("Print preview - %1").arg(doc.Title));
}

void ShowReportPreview(const TReportDocument &doc)
{
    TfrmPrintPreview preview(doc, QApplication::activeWindow());
    Dialogs().Exec(preview);
}
