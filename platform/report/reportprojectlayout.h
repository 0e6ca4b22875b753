#pragma once

#include "printjob.h"
#include "reportprojectdata.h"
#include "reportprojectdefinition.h"

class TReportCanvas;

// Lays one report of a report project out on a canvas with the data it was
// handed. Items placed "next" flow below everything before them, so a value
// that wraps over several lines pushes the following items down, and an
// item that does not fit above the bottom margin starts a new page.
class TReportProjectLayout
{
public:
    TReportProjectLayout(const TReportDefinition &report, const TReportData &data);

    void Draw(TReportCanvas &canvas);

    // A print job that draws the report: its title and margins, and Draw as page handler.
    static TPrintJob PrintJob(const TReportDefinition &report, const TReportData &data);

private:
    void DrawItem(TReportCanvas &canvas, const TReportItem &item);
    double StartOfItem(TReportCanvas &canvas, const TReportItem &item, bool &startedPage);
    QString ItemText(const TReportItem &item) const;
    static qsizetype ItemCount(const TReportCanvas &canvas);

    const TReportDefinition &m_report;
    const TReportData &m_data;
    // Both on the current page: the top of the previous item's last line, and
    // the bottom of the lowest item of the current row ("next" goes there).
    double m_lastLineTop = 0;
    double m_rowBottom = 0;
};
