#pragma once

#include "pagepreviewsource.h"

#include <QDialog>
#include <memory>

namespace Ui { class TfrmPagePreview; }
class TPageView;

// The print preview: a printout's pages as they will print, one at a time,
// with page navigation, zoom and a Print button that prints the same pages
// (pageprinter.h). The printouts' own previews hand their pages in.
class TfrmPagePreview : public QDialog
{
    Q_OBJECT
public:
    enum class TZoomMode { FitPage, FitWidth, Fixed };

    explicit TfrmPagePreview(std::unique_ptr<IPagePreviewSource> source, QWidget *parent = nullptr);
    ~TfrmPagePreview() override;

    int PageCount() const { return m_source->PageCount(); }
    int CurrentPage() const { return m_pageIndex; }   // from 0
    void ShowPage(int index);

    TZoomMode ZoomMode() const { return m_zoomMode; }
    void SetZoomMode(TZoomMode mode);
    // The scale on screen: 1.0 shows the paper at its real size.
    double Zoom() const { return m_zoom; }
    void SetZoom(double zoom);

    TPageView *PageView() const { return m_pageView; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    double FittingZoom(TZoomMode mode) const;
    void ApplyZoom();
    void UpdateControls();

    std::unique_ptr<Ui::TfrmPagePreview> m_ui;
    const std::unique_ptr<IPagePreviewSource> m_source;
    TPageView *m_pageView = nullptr;
    int m_pageIndex = 0;
    TZoomMode m_zoomMode = TZoomMode::FitPage;
    double m_zoom = 1.0;
};
