#pragma once

#include "richpages.h"

#include <QDialog>
#include <memory>

namespace Ui { class TfrmRichPreview; }
class QTextDocument;
class TRichPageView;

// The print preview of a document: its pages as they print, one at a time,
// with page navigation, zoom and a Print button that opens the print dialog.
class TfrmRichPreview : public QDialog
{
    Q_OBJECT
public:
    enum class TZoomMode { FitPage, FitWidth, Fixed };

    // The document must outlive the window; its pages are laid out here.
    TfrmRichPreview(const QTextDocument &doc, const TRichPageSetup &setup, QWidget *parent = nullptr);
    ~TfrmRichPreview() override;

    int PageCount() const { return m_pages.PageCount(); }
    int CurrentPage() const { return m_pageIndex; }   // from 0
    void ShowPage(int index);

    TZoomMode ZoomMode() const { return m_zoomMode; }
    void SetZoomMode(TZoomMode mode);
    // The scale on screen: 1.0 shows the paper at its real size.
    double Zoom() const { return m_zoom; }
    void SetZoom(double zoom);

    TRichPageView *PageView() const { return m_pageView; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    double FittingZoom(TZoomMode mode) const;
    void ApplyZoom();
    void UpdateControls();
    void Print();

    std::unique_ptr<Ui::TfrmRichPreview> m_ui;
    const QTextDocument &m_document;
    const TRichPages m_pages;
    TRichPageView *m_pageView = nullptr;
    int m_pageIndex = 0;
    TZoomMode m_zoomMode = TZoomMode::FitPage;
    double m_zoom = 1.0;
};
