/*
 * Drives the print preview dialog TfrmPrintPreview over a fixed three-page TReportDocument. Some
 * tests open it through ShowReportPreview with TScriptedDialogs, whose exec handlers run while the
 * dialog is modal and whose Requests record each dialog opened. Other tests construct the dialog
 * directly and show it with ShowActive. State is read back through the preview's CurrentPage,
 * ZoomMode and PageView, and through child controls found by object name. cleanup checks that
 * every test leaves no top-level window behind.
 */
#include "pageview.h"
#include "previewtest.h"
#include "reportoutputs.h"
#include "reportpreview.h"
#include "scripteddialogs.h"
#include "testmain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

// The print preview: opened through the dialog seam, it shows the pages as
// they print, turns pages by buttons and keys, zooms, and prints through the
// system print dialog.
class TestReportPreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void opensOnTheFirstPage();
    void turnsPages_data();
    void turnsPages();
    void zooms();
    void drawsThePageAtItsPlaceOnPaper();
    void printButtonRunsThePrintDialog();
    void escapeCloses();
    void emptyPrintoutShowsBlankPaper();
};

namespace {

// Builds a text item with sizes scaled from the point size: 0.1 in of width per character at 12
// pt, and height and baseline 1.15 and 0.9 of the size over 72. For "Page one" at 12 pt that is
// 0.8 in wide, about 0.192 in high, with the baseline at 0.15 in.
TTextItem Item(double x, double top, const QString &text, double size = 12)
{
    TTextItem item;
    item.X = x;
    item.Top = top;
    item.Text = text;
    item.Font = TReportFont{QStringLiteral("Arial"), size, true};
    item.Width = 0.1 * text.size() * size / 12;
    item.Height = size * 1.15 / 72;
    item.Baseline = size * 0.9 / 72;
    return item;
}

TReportDocument ThreePages()
{
    // Each page holds one item whose text names the page, so ShownText can tell which page the
    // view draws.
    TReportDocument doc;
    doc.Title = QStringLiteral("Session note");
    for (const char *name : {"Page one", "Page two", "Page three"})
        doc.Pages << TReportPage{{Item(1.0, 1.0, QString::fromLatin1(name))}};
    return doc;
}

// The text of the page the view draws, of the pages of ThreePages().
QString ShownText(const TfrmPrintPreview &preview)
{
    // Rebuilds the same document and looks up the view's page index; value() gives an empty page
    // for -1 or an index past the end, which yields an empty string.
    const TReportPage page = ThreePages().Pages.value(preview.PageView()->Page());
    return page.Items.isEmpty() ? QString() : page.Items.first().Text;
}

// The preview's controls by their names.
QAbstractButton *Button(const QWidget &preview, const char *name)
{
    // findChild searches all descendants, not only direct children.
    return preview.findChild<QAbstractButton *>(QLatin1String(name));
}

QLabel *Label(const QWidget &preview, const char *name)
{
    return preview.findChild<QLabel *>(QLatin1String(name));
}

using PreviewTest::Pages;
using PreviewTest::ShowActive;

}

void TestReportPreview::cleanup()
{
    // A preview still open after a test would stay in this list and fail the check.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestReportPreview::opensOnTheFirstPage()
{
    TScriptedDialogs dialogs;
    QString label;
    QString shown;
    QString afterNext;
    // Runs while the preview is modal, so its state can be read and its buttons clicked before
    // Rejected closes it; any other dialog is rejected untouched.
    dialogs.ExecHandlers << [&](QDialog &dialog) {
        auto *preview = qobject_cast<TfrmPrintPreview *>(&dialog);
        if (!preview)
            return int(QDialog::Rejected);
        label = Label(*preview, "lblPage")->text();
        shown = ShownText(*preview);
        Button(*preview, "btnNext")->click();
        // Read after the click, showing that Next updates both the view and the label.
        afterNext = ShownText(*preview) + u' ' + Label(*preview, "lblPage")->text();
        return int(QDialog::Rejected);
    };

    ShowReportPreview(ThreePages());

    // One exec request, titled from the document's Title after the fixed prefix.
    QCOMPARE(dialogs.Requests.size(), 1);
    QCOMPARE(dialogs.Requests.first().kind, QStringLiteral("exec"));
    QCOMPARE(dialogs.Requests.first().title, QStringLiteral("Print preview - Session note"));
    QCOMPARE(label, QStringLiteral("Page 1 of 3"));
    QCOMPARE(shown, QStringLiteral("Page one"));
    QCOMPARE(afterNext, QStringLiteral("Page two Page 2 of 3"));
}

void TestReportPreview::turnsPages_data()
{
    QTest::addColumn<QStringList>("steps");   // button names or keys
    QTest::addColumn<int>("expectedPage");    // 1-based

    QTest::newRow("next") << QStringList{"btnNext"} << 2;
    QTest::newRow("last, then previous") << QStringList{"btnLast", "btnPrevious"} << 2;
    QTest::newRow("last, then first") << QStringList{"btnLast", "btnFirst"} << 1;
    QTest::newRow("next stops at the last page") << QStringList{"btnNext", "btnNext", "btnNext"} << 3;
    QTest::newRow("Page Down twice") << QStringList{"PgDown", "PgDown"} << 3;
    QTest::newRow("End, then Page Up") << QStringList{"End", "PgUp"} << 2;
    QTest::newRow("End, then Home") << QStringList{"End", "Home"} << 1;
    QTest::newRow("Page Up on the first page") << QStringList{"PgUp"} << 1;
}

void TestReportPreview::turnsPages()
{
    QFETCH(QStringList, steps);
    QFETCH(int, expectedPage);
    // Steps named here are sent as keys to the scroll area; any other step is taken as a button's
    // object name.
    const QMap<QString, Qt::Key> keys{{"PgDown", Qt::Key_PageDown}, {"PgUp", Qt::Key_PageUp},
                                      {"Home", Qt::Key_Home}, {"End", Qt::Key_End}};

    TfrmPrintPreview preview(ThreePages());
    ShowActive(preview);
    // Keys turn pages even where the scroll area, which scrolls on them, has the focus.
    Pages(preview)->setFocus();
    for (const QString &step : steps) {
        if (keys.contains(step))
            QTest::keyClick(Pages(preview), keys.value(step));
        else
            Button(preview, qPrintable(step))->click();
    }

    const QStringList names{"Page one", "Page two", "Page three"};
    // CurrentPage is zero-based, while the label and the rows count from 1.
    QCOMPARE(preview.CurrentPage(), expectedPage - 1);
    QCOMPARE(ShownText(preview), names.at(expectedPage - 1));
    QCOMPARE(Label(preview, "lblPage")->text(), QStringLiteral("Page %1 of 3").arg(expectedPage));
    // First and Previous are enabled only past the first page, Next and Last only before the
    // third.
    QCOMPARE(Button(preview, "btnFirst")->isEnabled(), expectedPage > 1);
    QCOMPARE(Button(preview, "btnPrevious")->isEnabled(), expectedPage > 1);
    QCOMPARE(Button(preview, "btnNext")->isEnabled(), expectedPage < 3);
    QCOMPARE(Button(preview, "btnLast")->isEnabled(), expectedPage < 3);
}

void TestReportPreview::zooms()
{
    TfrmPrintPreview preview(ThreePages());
    ShowActive(preview);
    const TPageView *view = preview.PageView();
    // The space the scroll area offers the page before any scroll bars.
    const QSize viewport = Pages(preview)->maximumViewportSize();
    const int screenDpi = preview.logicalDpiX();

    // Opens with the whole page in the window.
    QCOMPARE(preview.ZoomMode(), TfrmPrintPreview::TZoomMode::FitPage);
    QVERIFY(view->width() <= viewport.width() && view->height() <= viewport.height());
    // Fitting the page leaves at most 30 px of the viewport height unused.
    QVERIFY(view->height() >= viewport.height() - 30);

    Button(preview, "btnFitWidth")->click();
    // Fit width makes the page taller than the viewport, so a vertical scroll bar takes this much
    // of the width.
    const int scrollBar = preview.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &preview);
    QVERIFY(view->width() <= viewport.width() - scrollBar);
    QVERIFY(view->width() >= viewport.width() - scrollBar - 30);
    QVERIFY(view->height() > viewport.height());

    Button(preview, "btnActualSize")->click();
    // Actual size draws at the screen's logical DPI: at 96 dpi the 8.27 in page is qRound(793.92)
    // = 794 px wide.
    QCOMPARE(view->DotsPerInch(), double(screenDpi));
    QCOMPARE(view->width(), qRound(8.27 * screenDpi));
    QCOMPARE(Label(preview, "lblZoom")->text(), QStringLiteral("100%"));

    Button(preview, "btnZoomIn")->click();
    QCOMPARE(Label(preview, "lblZoom")->text(), QStringLiteral("125%"));
    // From 125 %, two steps out pass through 100 % to 80 %; at 96 dpi the page is then
    // qRound(635.14) = 635 px wide.
    Button(preview, "btnZoomOut")->click();
    Button(preview, "btnZoomOut")->click();
    QCOMPARE(Label(preview, "lblZoom")->text(), QStringLiteral("80%"));
    QCOMPARE(view->width(), qRound(8.27 * screenDpi * 0.8));

    // A fixed zoom stays when the window is resized; a fitting zoom follows it.
    preview.resize(1000, 800);
    QCOMPARE(Label(preview, "lblZoom")->text(), QStringLiteral("80%"));
    Button(preview, "btnFitPage")->click();
    const int fitted = view->height();
    preview.resize(800, 500);
    QVERIFY(view->height() < fitted);

    // Turning pages keeps the zoom.
    const QSize size = view->size();
    Button(preview, "btnNext")->click();
    QCOMPARE(preview.ZoomMode(), TfrmPrintPreview::TZoomMode::FitPage);
    QCOMPARE(view->size(), size);
}

// At 100 % the text stands where it prints: one inch from the paper's corner.
void TestReportPreview::drawsThePageAtItsPlaceOnPaper()
{
    TReportDocument doc;
    doc.Pages << TReportPage{{Item(1.0, 1.0, QStringLiteral("WWWWWWWW"), 20)}};
    TfrmPrintPreview preview(doc);
    ShowActive(preview);
    Button(preview, "btnActualSize")->click();
    // Pixels per inch of the view; inkIn converts inch rectangles through it.
    const double dpi = preview.PageView()->DotsPerInch();
    const QImage page = preview.PageView()->grab().toImage();

    const auto inkIn = [&](const QRectF &inches) {
        const QRect pixels(qRound(inches.left() * dpi), qRound(inches.top() * dpi),
                           qRound(inches.width() * dpi), qRound(inches.height() * dpi));
        // Counts pixels darker than mid-grey; at 96 dpi the first box below covers 144 × 29 pixels
        // starting at (96, 96).
        int dark = 0;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                dark += qGray(page.pixel(x, y)) < 128;
        }
        return dark;
    };
    // The 20 pt item spans 0.1 × 8 × 20 / 12 ≈ 1.33 in across and 20 × 1.15 / 72 ≈ 0.32 in down
    // from the 1 in corner, so this box holds its ink.
    QVERIFY(inkIn(QRectF(1.0, 1.0, 1.5, 0.3)) > 50);
    QCOMPARE(inkIn(QRectF(0.2, 0.2, 0.75, 0.75)), 0);   // above and left of the text
    QCOMPARE(inkIn(QRectF(1.0, 1.5, 5.0, 5.0)), 0);     // below it
}

void TestReportPreview::printButtonRunsThePrintDialog()
{
    TScriptedDialogs dialogs;
    int maxPage = 0;
    // Handlers answer exec calls in order: the first, for the preview, clicks Print, which opens
    // the print dialog while the preview is still modal; the second records that dialog's page
    // range.
    dialogs.ExecHandlers << [](QDialog &dialog) {
        Button(dialog, "btnPrint")->click();
        return int(QDialog::Rejected);
    };
    dialogs.ExecHandlers << [&](QDialog &dialog) {
        if (auto *printDialog = qobject_cast<QPrintDialog *>(&dialog))
            maxPage = printDialog->maxPage();
        return int(QDialog::Rejected);
    };

    ShowReportPreview(ThreePages());

    QCOMPARE(dialogs.Requests.size(), 2);
    QCOMPARE(dialogs.Requests.at(0).text, QStringLiteral("TfrmPrintPreview"));
    // Requests record each dialog's object name, showing that the print dialog came from the
    // preview.
    QCOMPARE(dialogs.Requests.at(1).text, QStringLiteral("dlgPrint"));
    QCOMPARE(maxPage, 3);
}

void TestReportPreview::escapeCloses()
{
    TfrmPrintPreview preview(ThreePages());
    ShowActive(preview);
    Pages(preview)->setFocus();
    // Escape must close the dialog even when the scroll area has the focus, leaving a rejected
    // result.
    QTest::keyClick(Pages(preview), Qt::Key_Escape);
    QVERIFY(!preview.isVisible());
    QCOMPARE(preview.result(), int(QDialog::Rejected));
}

void TestReportPreview::emptyPrintoutShowsBlankPaper()
{
    // Braces keep this from being read as a function declaration, which parentheses around
    // TReportDocument() would make it.
    TfrmPrintPreview preview{TReportDocument()};
    ShowActive(preview);
    QCOMPARE(Label(preview, "lblPage")->text(), QStringLiteral("Page 0 of 0"));
    QCOMPARE(preview.PageView()->Page(), -1);
    QVERIFY(!Button(preview, "btnPrint")->isEnabled());
    QVERIFY(!Button(preview, "btnNext")->isEnabled());
    QVERIFY(!Button(preview, "btnLast")->isEnabled());
    // End on an empty document must leave CurrentPage at 0 rather than moving it to an index that
    // does not exist.
    QTest::keyClick(Pages(preview), Qt::Key_End);
    QCOMPARE(preview.CurrentPage(), 0);
}

KAVRO_TEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
