#include "pagepreview.h"
#include "pageview.h"
#include "previewtest.h"
#include "testmain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QTest>

// The page preview over a page source of its own making: which page the view
// asks the source for and at what scale, the zoom keys and limits, and the
// fitting zooms on paper of any shape.
class TestPagePreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void drawsTheShownPageAtTheZoom_data();
    void drawsTheShownPageAtTheZoom();
    void zoomKeysAndLimits();
    void fitsPaperOfAnyShape_data();
    void fitsPaperOfAnyShape();
};

namespace {

// What the preview asked of the source.
struct TDrawLog
{
    QList<int> Pages;
    QList<double> DotsPerInch;
};

// Pages that each draw a black square, one inch from the paper's corner, one inch wide.
class TFakePages : public IPagePreviewSource
{
public:
    TFakePages(int pageCount, QSizeF paperInches, TDrawLog *log = nullptr)
        : m_pageCount(pageCount), m_paper(paperInches), m_log(log) {}

    int PageCount() const override { return m_pageCount; }
    QSizeF PaperInches() const override { return m_paper; }
    void DrawPage(QPainter &painter, int index, double dotsPerInch) const override
    {
        if (m_log) {
            m_log->Pages << index;
            m_log->DotsPerInch << dotsPerInch;
        }
        painter.fillRect(QRectF(dotsPerInch, dotsPerInch, dotsPerInch, dotsPerInch), Qt::black);
    }
    QString JobTitle() const override { return {}; }

private:
    int m_pageCount;
    QSizeF m_paper;
    TDrawLog *m_log;
};

const QSizeF A4Portrait {8.27, 11.69};

QAbstractButton *Button(const QWidget &preview, const char *name)
{
    return preview.findChild<QAbstractButton *>(QLatin1String(name));
}

QString ZoomText(const QWidget &preview)
{
    return preview.findChild<QLabel *>(QStringLiteral("lblZoom"))->text();
}

using PreviewTest::Pages;
using PreviewTest::ShowActive;

}

void TestPagePreview::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestPagePreview::drawsTheShownPageAtTheZoom_data()
{
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<int>("shownPage");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("drawnPage");   // -1: blank paper, the source is not asked

    QTest::newRow("first page at 100%") << 3 << 0 << 1.0 << 0;
    QTest::newRow("last page at 200%") << 3 << 2 << 2.0 << 2;
    QTest::newRow("past the last page at 50%") << 3 << 7 << 0.5 << 2;
    QTest::newRow("before the first page") << 3 << -1 << 1.0 << 0;
    QTest::newRow("no pages") << 0 << 0 << 1.0 << -1;
}

void TestPagePreview::drawsTheShownPageAtTheZoom()
{
    QFETCH(int, pageCount);
    QFETCH(int, shownPage);
    QFETCH(double, zoom);
    QFETCH(int, drawnPage);

    TDrawLog log;
    TfrmPagePreview preview(std::make_unique<TFakePages>(pageCount, A4Portrait, &log));
    ShowActive(preview);
    preview.SetZoom(zoom);
    preview.ShowPage(shownPage);
    log = {};
    const QImage paper = preview.PageView()->grab().toImage();

    const double dpi = preview.logicalDpiX() * zoom;
    QCOMPARE(preview.PageView()->DotsPerInch(), dpi);
    QCOMPARE(preview.PageView()->Page(), drawnPage);
    QCOMPARE(log.Pages, drawnPage < 0 ? QList<int>() : QList<int>{drawnPage});
    QCOMPARE(log.DotsPerInch, drawnPage < 0 ? QList<double>() : QList<double>{dpi});
    // The square stands where the paper has it at this scale: ink at its middle, none beside it.
    QCOMPARE(paper.pixelColor(qRound(1.5 * dpi), qRound(1.5 * dpi)), QColor(drawnPage < 0 ? Qt::white : Qt::black));
    QCOMPARE(paper.pixelColor(qRound(1.5 * dpi), qRound(0.5 * dpi)), QColor(Qt::white));
    QCOMPARE(paper.pixelColor(qRound(2.5 * dpi), qRound(1.5 * dpi)), QColor(Qt::white));
}

// Ctrl++ and Ctrl+- zoom in steps of 25 % between 10 % and 800 %; the buttons
// stop at the ends.
void TestPagePreview::zoomKeysAndLimits()
{
    TfrmPagePreview preview(std::make_unique<TFakePages>(1, A4Portrait));
    ShowActive(preview);
    Pages(preview)->setFocus();
    preview.SetZoom(1.0);

    QTest::keySequence(Pages(preview), QKeySequence::ZoomIn);
    QCOMPARE(ZoomText(preview), QStringLiteral("125%"));
    QCOMPARE(preview.ZoomMode(), TfrmPagePreview::TZoomMode::Fixed);
    QTest::keySequence(Pages(preview), QKeySequence::ZoomOut);
    QTest::keySequence(Pages(preview), QKeySequence::ZoomOut);
    QCOMPARE(ZoomText(preview), QStringLiteral("80%"));

    preview.SetZoom(100);
    QCOMPARE(preview.Zoom(), 8.0);
    QVERIFY(!Button(preview, "btnZoomIn")->isEnabled());
    QTest::keySequence(Pages(preview), QKeySequence::ZoomIn);
    QCOMPARE(preview.Zoom(), 8.0);
    QVERIFY(Button(preview, "btnZoomOut")->isEnabled());

    preview.SetZoom(0);
    QCOMPARE(preview.Zoom(), 0.1);
    QCOMPARE(ZoomText(preview), QStringLiteral("10%"));
    QVERIFY(!Button(preview, "btnZoomOut")->isEnabled());
    Button(preview, "btnZoomIn")->click();
    QCOMPARE(preview.Zoom(), 0.125);
    QVERIFY(Button(preview, "btnZoomOut")->isEnabled());
}

void TestPagePreview::fitsPaperOfAnyShape_data()
{
    QTest::addColumn<QSizeF>("paper");   // inches

    QTest::newRow("A4 portrait") << A4Portrait;
    QTest::newRow("A4 landscape") << A4Portrait.transposed();
    QTest::newRow("till roll") << QSizeF(3.15, 11.69);
    QTest::newRow("banner") << QSizeF(11.0, 2.0);
}

// The whole page fills the window one way and fits the other; the page width
// fills the window's width beside the scroll bar.
void TestPagePreview::fitsPaperOfAnyShape()
{
    QFETCH(QSizeF, paper);
    constexpr int margins = 2 * 12;
    constexpr int rounding = 2;

    TfrmPagePreview preview(std::make_unique<TFakePages>(1, paper));
    ShowActive(preview);
    const QWidget *view = preview.PageView();
    const QSize room = Pages(preview)->maximumViewportSize() - QSize(margins, margins);

    QCOMPARE(preview.ZoomMode(), TfrmPagePreview::TZoomMode::FitPage);
    QVERIFY(view->width() <= room.width() + rounding && view->height() <= room.height() + rounding);
    QVERIFY(view->width() >= room.width() - rounding || view->height() >= room.height() - rounding);
    // Drawn to scale, not stretched to the window.
    QVERIFY(qAbs(view->width() / paper.width() - view->height() / paper.height()) < 1.0);

    Button(preview, "btnFitWidth")->click();
    const int scrollBar = preview.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &preview);
    QVERIFY(view->width() <= room.width() - scrollBar + rounding);
    QVERIFY(view->width() >= room.width() - scrollBar - rounding);
    QVERIFY(qAbs(view->width() / paper.width() - view->height() / paper.height()) < 1.0);
}

KAVRO_TEST_MAIN(TestPagePreview)
#include "tst_pagepreview.moc"
