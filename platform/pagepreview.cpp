/*
 * Shows a printout's pages one at a time in a TPageView inside a scroll area, keeping the current
 * page, a zoom mode and a zoom factor, and owning the page source the view draws from. Buttons and
 * window shortcuts all lead into ShowPage, which clamps the page index, or into SetZoom and
 * SetZoomMode, which both end in ApplyZoom. ApplyZoom works out the factor for the fit modes from
 * the viewport and paper size, hands the view its dots per inch and refreshes the zoom label and
 * buttons. Show and resize events run ApplyZoom again, so the fit modes follow the window's size.
 */
#include "pagepreview.h"
#include "ui_pagepreview.h"

#include "guardedconnect.h"
#include "pageprinter.h"
#include "pageview.h"

#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>

#include <algorithm>

namespace {
// The zoom stays between 10% and 800%; one step multiplies or divides by 1.25, so 100% goes to
// 125% and then to 156% (1.5625 rounded).
constexpr double MinZoom = 0.1;
constexpr double MaxZoom = 8.0;
constexpr double ZoomStep = 1.25;
// Grey border around the page inside the scroll area, in pixels.
constexpr int PageMargin = 12;
}

TfrmPagePreview::TfrmPagePreview(std::unique_ptr<IPagePreviewSource> source, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TfrmPagePreview>())
    , m_source(std::move(source))
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    if (const QScreen *screen = this->screen()) {
        // The form's size, or less on a small screen.
        const QSize room = screen->availableSize() * 0.9;
        // Example: a form of 1000x800 on a 1280x720 screen has room for 1152x648 and opens at
        // 1000x648.
        resize(std::min(width(), room.width()), std::min(height(), room.height()));
    }

    m_pageView = new TPageView(*m_source);
    m_pageView->setObjectName(QStringLiteral("pageView"));
    m_ui->scrPages->setWidget(m_pageView);

    connect(m_ui->btnFirst, &QToolButton::clicked, this, [this] { ShowPage(0); });
    connect(m_ui->btnPrevious, &QToolButton::clicked, this, [this] { ShowPage(m_pageIndex - 1); });
    connect(m_ui->btnNext, &QToolButton::clicked, this, [this] { ShowPage(m_pageIndex + 1); });
    connect(m_ui->btnLast, &QToolButton::clicked, this, [this] { ShowPage(PageCount() - 1); });
    connect(m_ui->btnZoomIn, &QToolButton::clicked, this, [this] { SetZoom(m_zoom * ZoomStep); });
    connect(m_ui->btnZoomOut, &QToolButton::clicked, this, [this] { SetZoom(m_zoom / ZoomStep); });
    connect(m_ui->btnFitPage, &QToolButton::clicked, this, [this] { SetZoomMode(TZoomMode::FitPage); });
    connect(m_ui->btnFitWidth, &QToolButton::clicked, this, [this] { SetZoomMode(TZoomMode::FitWidth); });
    connect(m_ui->btnActualSize, &QToolButton::clicked, this, [this] { SetZoom(1.0); });
    // Printing goes through GuardedConnect, so an error while printing is reported and the preview
    // stays open.
    GuardedConnect(m_ui->btnPrint, &QPushButton::clicked, this, [this] { PrintPages(*m_source); });
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // Window-wide, so the keys turn pages even while the scroll area has the focus.
    const auto addShortcut = [this](QKeySequence key, QToolButton *button) {
        // QAbstractButton::click does nothing on a disabled button, so the keys follow the
        // buttons' state: PageDown on the last page does nothing.
        auto *shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, button, &QToolButton::click);
    };
    addShortcut(QKeySequence(Qt::Key_PageUp), m_ui->btnPrevious);
    addShortcut(QKeySequence(Qt::Key_PageDown), m_ui->btnNext);
    addShortcut(QKeySequence(Qt::Key_Home), m_ui->btnFirst);
    addShortcut(QKeySequence(Qt::Key_End), m_ui->btnLast);
    addShortcut(QKeySequence::ZoomIn, m_ui->btnZoomIn);
    addShortcut(QKeySequence::ZoomOut, m_ui->btnZoomOut);

    ShowPage(0);
    // The viewport has no final size yet, so the fit zoom computed here is provisional; showEvent
    // computes it again.
    ApplyZoom();
}

TfrmPagePreview::~TfrmPagePreview()
{
    // The view draws from the source: it goes first, not after it as a child widget would.
    delete m_pageView;
}

void TfrmPagePreview::ShowPage(int index)
{
    // The upper bound is at least 0, so with no pages clamp never gets a bound lower than 0. With
    // 5 pages, 7 becomes 4 and -1 becomes 0.
    m_pageIndex = std::clamp(index, 0, std::max(0, PageCount() - 1));
    m_pageView->SetPage(m_pageIndex);
    m_ui->scrPages->verticalScrollBar()->setValue(0);
    UpdateControls();
}

void TfrmPagePreview::SetZoomMode(TZoomMode mode)
{
    m_zoomMode = mode;
    ApplyZoom();
}

void TfrmPagePreview::SetZoom(double zoom)
{
    // Any explicit factor, Actual Size included, leaves the fit modes, so resizing no longer
    // changes it.
    m_zoomMode = TZoomMode::Fixed;
    m_zoom = std::clamp(zoom, MinZoom, MaxZoom);
    ApplyZoom();
}

// The zoom at which the page fills the scroll area's width, or all of it.
double TfrmPagePreview::FittingZoom(TZoomMode mode) const
{
    const QSize viewport = m_ui->scrPages->maximumViewportSize();
    // The paper's size in screen pixels at 100% zoom. Example, FitPage: viewport 800x600, paper
    // 8.5x11 in at 96 dpi is 816x1056; (800-24)/816 = 0.95 and (600-24)/1056 = 0.55, so the page
    // shows at 55%.
    const QSizeF paper = m_source->PaperInches() * logicalDpiX();
    if (mode == TZoomMode::FitWidth) {
        // The page then runs taller than the window: leave room for the scroll bar.
        const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        // With a 16-pixel scroll bar: (800-24-16)/816 = 0.93.
        return (viewport.width() - 2 * PageMargin - scrollBar) / paper.width();
    }
    return std::min((viewport.width() - 2 * PageMargin) / paper.width(),
                    (viewport.height() - 2 * PageMargin) / paper.height());
}

void TfrmPagePreview::ApplyZoom()
{
    // A very small window could give a tiny or negative factor; the clamp keeps it at no less than
    // 10%.
    if (m_zoomMode != TZoomMode::Fixed)
        m_zoom = std::clamp(FittingZoom(m_zoomMode), MinZoom, MaxZoom);
    m_pageView->SetDotsPerInch(m_zoom * logicalDpiX());
    m_ui->lblZoom->setText(QStringLiteral("%1%").arg(qRound(m_zoom * 100)));
    // SetZoom and the fit modes clamp to the exact bounds, so these buttons turn off when a limit
    // is reached.
    m_ui->btnZoomIn->setEnabled(m_zoom < MaxZoom);
    m_ui->btnZoomOut->setEnabled(m_zoom > MinZoom);
}

void TfrmPagePreview::UpdateControls()
{
    const int count = PageCount();
    // With no pages this reads "Page 0 of 0", and m_pageIndex 0 < -1 is false, so all the
    // navigation buttons are disabled.
    m_ui->lblPage->setText(QStringLiteral("Page %1 of %2").arg(count > 0 ? m_pageIndex + 1 : 0).arg(count));
    m_ui->btnFirst->setEnabled(m_pageIndex > 0);
    m_ui->btnPrevious->setEnabled(m_pageIndex > 0);
    m_ui->btnNext->setEnabled(m_pageIndex < count - 1);
    m_ui->btnLast->setEnabled(m_pageIndex < count - 1);
    m_ui->btnPrint->setEnabled(count > 0);
}

void TfrmPagePreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // A fixed zoom stays as it is when the window is resized.
    if (m_zoomMode != TZoomMode::Fixed)
        ApplyZoom();
}

void TfrmPagePreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyZoom();
}
