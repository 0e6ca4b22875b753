#pragma once

#include "ORecord.h"
#include "datetime.h"

#include <QString>

// A to-do task of the organiser: one row of "otodo". A completed task is
// stored as -1, an open one as 0.
class TTask : public TORecord
{
public:
    explicit TTask(TConnection &conn);

    // Stores a new task; Id is left as it is.
    void Insert(const QString &priority, const QString &desc, bool completed, TDateTime date, const QString &notes);
    // Reads the row into the record; an id without a row reads as id 0 with
    // empty texts, date 0 and not completed.
    void Load(int id);
    // Writes the values over the row of Id (Load comes first). When that row
    // is gone the values are stored as a new row, so nothing typed is lost.
    void Update(const QString &priority, const QString &desc, bool completed, TDateTime date, const QString &notes);
    // Deletes the row, if there is one.
    void Delete(int id);

    QString priority;
    TDateTime date = 0;
    QString desc;
    QString notes;
    bool completed = false;

private:
    // Opens the row of `id` (none for -1) for changing.
    void OpenRow(int id);
    void SetFields(const QString &priority, const QString &desc, bool completed, TDateTime date,
                   const QString &notes);
};
