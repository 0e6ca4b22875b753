#pragma once

#include <QStringList>
#include <QVariant>

// One row of a report list: the id shown in the first column, the other
// columns' texts, and whatever the screen wants to carry with the row.
// A row with a caption is a placeholder ("No Tasks"): the caption stands in
// the first column and the row has no id to select, open or act on.
struct TReportRow
{
    int Id = 0;
    QStringList Texts;   // the columns after the id
    QVariant Data;
    QString Caption = {};

    bool HasId() const { return Caption.isEmpty(); }
    static TReportRow Placeholder(const QString &caption) { return {0, {}, {}, caption}; }
};
