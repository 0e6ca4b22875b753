#pragma once

#include <QStringList>
#include <QVariant>

// One row of a report list: the id shown in the first column, the other
// columns' texts, and whatever the screen wants to carry with the row.
struct TReportRow
{
    int Id = 0;
    QStringList Texts;   // the columns after the id
    QVariant Data;
};
