#include "reportprojectlayout.h"

#include "reportcanvas.h"

#include <QRegularExpression>

TReportProjectLayout::TReportProjectLayout(const TReportDefinition &report, const TReportData &data)
    : m_report(report), m_data(data)
{
}

TPrintJob TReportProjectLayout::PrintJob(const TReportDefinition &report, const TReportData &data)
{
    TPrintJob job;
    job.Title = report.Title;
    job.MarginTop = report.MarginTop;
    job.MarginBottom = report.MarginBottom;
    // The handler runs once per output, long after this call: it keeps its own copies.
    job.OnPrint = [report, data](TReportCanvas &canvas) { TReportProjectLayout(report, data).Draw(canvas); };
    return job;
}

void TReportProjectLayout::Draw(TReportCanvas &canvas)
{
    m_lastLineTop = canvas.PrintableTop();
    m_rowBottom = canvas.PrintableTop();
    for (const TReportItem &item : m_report.Items)
        DrawItem(canvas, item);
}

void TReportProjectLayout::DrawItem(TReportCanvas &canvas, const TReportItem &item)
{
    switch (item.Kind) {
    case TReportItem::TKind::NewPage:
        canvas.NewPage();
        m_lastLineTop = m_rowBottom = canvas.PrintableTop();
        return;
    case TReportItem::TKind::Space:
        m_rowBottom += item.Y;
        return;
    case TReportItem::TKind::Text:
    case TReportItem::TKind::Field:
        break;
    }

    canvas.SetFont(item.Font.Name, item.Font.Size);
    canvas.SetBold(item.Font.Bold);
    const double lineHeight = canvas.LineHeight();
    bool startedPage = false;
    const double top = StartOfItem(canvas, item, startedPage);
    const QString text = ItemText(item);

    // The item's last line; an empty value still takes its line.
    double lastLineTop = top;
    double bottom = top + lineHeight;
    // A new row starts wherever the item was not put beside the previous one,
    // and wherever it started or ran onto a new page.
    bool newRow = item.Placement != TReportPlacement::Same || startedPage;
    if (item.Wrap) {
        canvas.GotoXY(item.X, top);
        const qsizetype before = ItemCount(canvas);
        canvas.PrintMemo(text, item.X, item.WrapRight);
        const qsizetype printed = ItemCount(canvas) - before;
        if (printed > 0) {
            const TReportPage &lastPage = canvas.Document().Pages.last();
            lastLineTop = lastPage.Items.last().Top;
            bottom = lastLineTop + lineHeight;
            if (lastPage.Items.size() < printed)
                newRow = true;   // the text went on over a new page
            if (canvas.YPos() + 1e-9 < bottom) {
                // The last line filled its page and the canvas went on to the next one.
                lastLineTop = bottom = canvas.PrintableTop();
                newRow = true;
            }
        }
    } else if (item.Centred) {
        canvas.GotoXY(0, top);
        canvas.PrintCenter(text, canvas.PageWidth() / 2);
    } else {
        canvas.GotoXY(item.X, top);
        canvas.Print(text);
    }

    m_lastLineTop = lastLineTop;
    m_rowBottom = newRow ? bottom : qMax(m_rowBottom, bottom);
}

// The top of the item's first line; starts a new page when a flowing item's
// first line does not fit above the bottom margin.
double TReportProjectLayout::StartOfItem(TReportCanvas &canvas, const TReportItem &item, bool &startedPage)
{
    if (item.Placement == TReportPlacement::At)
        return item.Y;
    double top = item.Placement == TReportPlacement::Next ? m_rowBottom : m_lastLineTop;
    if (top + canvas.LineHeight() > canvas.PrintableBottom() + 1e-9 && top > canvas.PrintableTop() + 1e-9) {
        canvas.NewPage();
        startedPage = true;
        top = canvas.PrintableTop();
    }
    return top;
}

QString TReportProjectLayout::ItemText(const TReportItem &item) const
{
    QString text = item.Kind == TReportItem::TKind::Text ? item.Text : m_data.Value(item.Text);
    if (item.Wrap) {
        // Trailing blank lines would only push the next item down.
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
        return text;
    }
    // One line: the value's line breaks become blanks.
    static const QRegularExpression lineBreaks(QStringLiteral("\r\n|\r|\n"));
    return text.replace(lineBreaks, QStringLiteral(" "));
}

qsizetype TReportProjectLayout::ItemCount(const TReportCanvas &canvas)
{
    qsizetype count = 0;
    for (const TReportPage &page : canvas.Document().Pages)
        count += page.Items.size();
    return count;
}
