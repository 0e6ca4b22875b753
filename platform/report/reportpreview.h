#pragma once

#include "reportdocument.h"

#include <QDialog>
#include <memory>

namespace Ui { class TfrmPrintPreview; }
class TReportPageView;

// The print preview: a printout's pages as they will print, one at a time,
// with page navigation, zoom and a Print button for the system print dialog.
class TfrmPrintPreview : public QDialog
{
    Q_OBJECT
public:
    enum class TZoomMode { FitPage, FitWidth, Fixed };

    explicit TfrmPrintPreview(const TReportDocument &doc, QWidget *parent = nullptr);
    ~TfrmPrintPreview() override;

    int PageCount() const;
    int CurrentPage() const { return m_pageIndex; }   // 0-based
    void ShowPage(int index);

    TZoomMode ZoomMode() const { return m_zoomMode; }
    void SetZoomMode(TZoomMode mode);
    // The scale on screen: 1.0 shows the paper at its real size.
    double Zoom() const { return m_zoom; }
    void SetZoom(double zoom);

    Ui::TfrmPrintPreview *ui() const { return m_ui.get(); }
    TReportPageView *PageView() const { return m_pageView; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void ZoomBy(double factor);
    double FittingZoom(TZoomMode mode) const;
    void ApplyZoom();
    void UpdateControls();
    void Print();

    std::unique_ptr<Ui::TfrmPrintPreview> m_ui;
    TReportPageView *m_pageView = nullptr;
    const TReportDocument m_document;
    int m_pageIndex = 0;
    TZoomMode m_zoomMode = TZoomMode::FitPage;
    double m_zoom = 1.0;
};
