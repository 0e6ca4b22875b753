#include "reportreadingorder.h"

#include <algorithm>

namespace {
// Runs printed on the same cursor line share their Top exactly; the
// tolerance only absorbs rounding in computed positions.
constexpr double SameLineTolerance = 0.01;   // inches
}

QList<TReportLine> ReadingOrderLines(const TReportPage &page)
{
    QList<TTextItem> items = page.Items;
    std::stable_sort(items.begin(), items.end(),
                     [](const TTextItem &a, const TTextItem &b) { return a.Top < b.Top; });

    QList<TReportLine> lines;
    for (const TTextItem &item : items) {
        if (lines.isEmpty() || item.Top - lines.last().Top >= SameLineTolerance)
            lines.append(TReportLine{item.Top, 0, {}});
        TReportLine &line = lines.last();
        line.Height = std::max(line.Height, item.Height);
        line.Items.append(item);
    }
    for (TReportLine &line : lines) {
        std::stable_sort(line.Items.begin(), line.Items.end(),
                         [](const TTextItem &a, const TTextItem &b) { return a.X < b.X; });
    }
    return lines;
}
