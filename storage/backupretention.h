#pragma once

#include <QDateTime>
#include <QList>
#include <QSet>

// How many backups stay: the newest of each of the latest days, weeks
// (Monday to Sunday) and months that have one. Counting the periods that have
// a backup, rather than the calendar, keeps a practice that was away for a
// season from finding every backup gone.
struct TBackupRetention
{
    int days = 7;
    int weeks = 4;
    int months = 12;

    // The indexes into `written` of the backups to keep.
    QSet<int> Keep(const QList<QDateTime> &written) const;
};
