#include "backupretention.h"

#include <QDate>
#include <QMap>

#include <functional>

namespace {

// The newest backup of each of the `count` latest periods, a period being what `periodOf` makes of a date.
void KeepNewestPerPeriod(const QList<QDateTime> &written, int count, const std::function<qint64(const QDate &)> &periodOf,
                         QSet<int> *keep)
{
    QMap<qint64, int> newest;   // period -> index of its newest backup
    for (int i = 0; i < written.size(); ++i) {
        const qint64 period = periodOf(written.at(i).date());
        const auto found = newest.find(period);
        if (found == newest.end() || written.at(*found) < written.at(i))
            newest[period] = i;
    }
    const QList<int> byPeriod = newest.values();   // the oldest period first
    for (qsizetype i = byPeriod.size() - 1, taken = 0; i >= 0 && taken < count; --i, ++taken)
        keep->insert(byPeriod.at(i));
}

}

QSet<int> TBackupRetention::Keep(const QList<QDateTime> &written) const
{
    QSet<int> keep;
    KeepNewestPerPeriod(written, days, [](const QDate &date) { return date.toJulianDay(); }, &keep);
    // Julian day 0 was a Monday, so whole weeks since then start on Mondays.
    KeepNewestPerPeriod(written, weeks, [](const QDate &date) { return date.toJulianDay() / 7; }, &keep);
    KeepNewestPerPeriod(written, months, [](const QDate &date) { return qint64(date.year()) * 12 + date.month(); }, &keep);
    return keep;
}
