/*
 * Records report output into a TReportDocument as text items placed in inches, moving a cursor
 * across and down pages. Print, PrintRow and the memo methods all go through AddText. AddText
 * stamps each item with the current font, its metrics and the cursor's line top, and creates pages
 * as the cursor's page index needs them. MoveToNextLine and the memo loop start a new page when
 * the next line would pass the bottom margin. Font metrics are cached by name, size and boldness
 * for the canvas's lifetime.
 */
#include "reportcanvas.h"

#include "reportfonts.h"
#include "reportwrap.h"

#include <cmath>
#include <map>
#include <tuple>

namespace {

// Tab stops fall every half inch, counted from the left margin.
constexpr double TabWidth = 0.5;
// Positions are sums of inches; this absorbs their rounding.
constexpr double Tolerance = 1e-9;

}

struct TReportCanvas::TState
{
    QSizeF PageSize;
    double MarginTop = 0;
    double MarginBottom = 0;
    double LeftMargin = 0;
    double X = 0;
    double Y = 0;
    TReportFont Font;
    int PageIndex = 0;   // the page the cursor is on; created when printed on
    QList<double> Columns;
    TReportDocument Document;
    // Each TReportFontMetrics keeps a stable address, so references returned by Metrics() stay
    // valid as new fonts are added.
    std::map<std::tuple<QString, double, bool>, std::unique_ptr<TReportFontMetrics>> Metrics;
};

TReportCanvas::TReportCanvas(QSizeF pageSize, double marginTop, double marginBottom)
    : d(std::make_unique<TState>())
{
    d->PageSize = pageSize;
    d->MarginTop = marginTop;
    d->MarginBottom = marginBottom;
    d->Y = marginTop;
    d->Document.PageSize = pageSize;
}

TReportCanvas::~TReportCanvas() = default;

void TReportCanvas::SetLeftMargin(double x)
{
    d->LeftMargin = x;
}

double TReportCanvas::LeftMargin() const
{
    return d->LeftMargin;
}

double TReportCanvas::RightMargin() const
{
    // The right margin mirrors the left: on an 8.27-inch page with a 0.5-inch left margin it is
    // 7.77.
    return d->PageSize.width() - d->LeftMargin;
}

double TReportCanvas::PageWidth() const
{
    return d->PageSize.width();
}

double TReportCanvas::PageHeight() const
{
    return d->PageSize.height();
}

double TReportCanvas::PrintableTop() const
{
    return d->MarginTop;
}

double TReportCanvas::PrintableBottom() const
{
    return d->PageSize.height() - d->MarginBottom;
}

void TReportCanvas::GotoXY(double x, double y)
{
    d->X = x;
    d->Y = y;
}

double TReportCanvas::XPos() const
{
    return d->X;
}

double TReportCanvas::YPos() const
{
    return d->Y;
}

void TReportCanvas::SetFont(const QString &name, double size)
{
    d->Font = TReportFont {name, size, false};
}

void TReportCanvas::SetBold(bool bold)
{
    d->Font.Bold = bold;
}

TReportFont TReportCanvas::Font() const
{
    return d->Font;
}

double TReportCanvas::LineHeight() const
{
    return Metrics().LineHeight();
}

void TReportCanvas::Print(const QString &text)
{
    const QStringList pieces = text.split(u'\t');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            Tab();
        d->X += AddText(d->X, pieces[i]);
    }
}

void TReportCanvas::PrintCenter(const QString &text, double x)
{
    AddText(x - Metrics().Width(text) / 2, text);
}

void TReportCanvas::Tab()
{
    // With a left margin of 0.5 and X at 1.2, 0.7/0.5 floors to 1, giving 2 stops and X 1.5. At X
    // exactly 1.5, the tolerance keeps the floor at 2 rather than 1.999, so the tab still
    // advances, to 2.0.
    const double stops = std::floor((d->X - d->LeftMargin) / TabWidth + Tolerance) + 1;
    d->X = d->LeftMargin + stops * TabWidth;
}

void TReportCanvas::NewLine()
{
    MoveToNextLine();
}

void TReportCanvas::NewPage()
{
    // The page is not added here; AddText creates it once text lands on it, so a trailing NewPage
    // leaves no blank page.
    ++d->PageIndex;
    d->X = d->LeftMargin;
    d->Y = PrintableTop();
}

void TReportCanvas::PrintMemo(const QString &text, double x1, double x2)
{
    PrintMemoLines(text, x1, x2, true);
}

void TReportCanvas::PrintMemoBlocks(const QString &text, double x1, double x2, double blockHeight)
{
    // Blocks follow one another directly, so the block height only decides how
    // the text is portioned and leaves no trace on the page. A long text goes
    // on to a new page rather than running off the paper.
    Q_UNUSED(blockHeight);
    PrintMemoLines(text, x1, x2, true);
}

void TReportCanvas::PrintMemoLines(const QString &text, double x1, double x2, bool breakPages)
{
    const QList<TWrappedLine> lines = WrapReportText(text, x2 - x1, Metrics());
    if (lines.isEmpty())
        return;
    const double lineHeight = LineHeight();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            d->Y += lineHeight;
        // A line taller than the whole printable area is printed anyway rather than never.
        const bool fits = d->Y + lineHeight <= PrintableBottom() + Tolerance;
        // Testing that the cursor is below the top keeps a line that fits on no page from breaking
        // page after page.
        if (breakPages && !fits && d->Y > PrintableTop() + Tolerance)
            NewPage();
        AddText(x1, lines[i].Text, lines[i].Width);
    }
    if (breakPages) {
        MoveToNextLine();
    } else {
        // Without page breaks the cursor still drops a line and returns to the left margin, but it
        // may end up below the printable bottom.
        d->Y += lineHeight;
        d->X = d->LeftMargin;
    }
}

void TReportCanvas::SetTableColumns(const QList<double> &fractions)
{
    d->Columns = fractions;
}

void TReportCanvas::PrintRow(const QStringList &cells)
{
    QList<double> fractions = d->Columns;
    // With no columns set, the cells share the width equally: three cells get a third each.
    if (fractions.isEmpty() && !cells.isEmpty())
        fractions = QList<double>(cells.size(), 1.0 / cells.size());

    const double width = std::max(0.0, RightMargin() - LeftMargin());
    double left = LeftMargin();
    // Cells beyond the column fractions, and fractions beyond the cells, are ignored.
    const qsizetype count = std::min(cells.size(), fractions.size());
    for (qsizetype i = 0; i < count; ++i) {
        const double columnWidth = fractions[i] * width;
        AddText(left, ClipReportText(cells[i], columnWidth, Metrics()));
        left += columnWidth;
    }
    MoveToNextLine();
}

const TReportDocument &TReportCanvas::Document() const
{
    return d->Document;
}

TReportDocument TReportCanvas::TakeDocument()
{
    TReportDocument document = std::move(d->Document);
    // Leaves the canvas ready for a fresh recording of the same page size; the cursor position and
    // font are kept.
    d->Document = TReportDocument {};
    d->Document.PageSize = d->PageSize;
    d->PageIndex = 0;
    return document;
}

const TReportFontMetrics &TReportCanvas::Metrics() const
{
    const auto key = std::make_tuple(d->Font.Name, d->Font.Size, d->Font.Bold);
    std::unique_ptr<TReportFontMetrics> &metrics = d->Metrics[key];
    if (!metrics)
        metrics = std::make_unique<TReportFontMetrics>(d->Font);
    return *metrics;
}

double TReportCanvas::AddText(double x, const QString &text)
{
    return AddText(x, text, Metrics().Width(text));
}

double TReportCanvas::AddText(double x, const QString &text, double width)
{
    if (text.isEmpty())
        return 0;
    const TReportFontMetrics &metrics = Metrics();
    TTextItem item;
    item.X = x;
    item.Top = d->Y;
    item.Width = width;
    item.Height = metrics.LineHeight();
    item.Baseline = metrics.Ascent();
    item.Text = text;
    item.Font = d->Font;

    // Pages are padded up to the cursor's page, so any page skipped over appears empty in the
    // document.
    while (d->Document.Pages.size() <= d->PageIndex)
        d->Document.Pages.append(TReportPage {});
    d->Document.Pages[d->PageIndex].Items.append(item);
    return item.Width;
}

void TReportCanvas::MoveToNextLine()
{
    const double lineHeight = LineHeight();
    d->Y += lineHeight;
    d->X = d->LeftMargin;
    if (d->Y + lineHeight > PrintableBottom() + Tolerance)
        NewPage();
}
