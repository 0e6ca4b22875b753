/*
 * Converts between Qt dates and day serials, whose whole part counts days from SerialEpoch and
 * whose fraction is the time of day. Every conversion back to Qt types goes through SplitSerial,
 * so all readers round the same way.
 */
#include "datetime.h"

#include "datetimeformatter.h"

#include <cmath>

namespace {
constexpr qint64 MsecsPerDay = 24LL * 60 * 60 * 1000;
}

QDate SerialEpoch()
{
    return QDate(1899, 12, 30);
}

TDateTime DateToSerial(const QDate &date)
{
    return static_cast<double>(SerialEpoch().daysTo(date));
}

TDateTime DateTimeToSerial(const QDateTime &dateTime)
{
    const QTime time = dateTime.time();
    return DateToSerial(dateTime.date())
        + static_cast<double>(time.msecsSinceStartOfDay()) / MsecsPerDay;
}

TSerialParts SplitSerial(TDateTime serial)
{
    // Round to the millisecond first, so 0.5 day stays exactly noon and a
    // value a hair below midnight becomes midnight of the next day.
    const qint64 totalMsecs = std::llround(serial * MsecsPerDay);
    qint64 days = totalMsecs / MsecsPerDay;
    qint64 msecs = totalMsecs % MsecsPerDay;
    // Integer division truncates toward zero, so a negative remainder borrows one day: -0.25 gives
    // day -1 and 64800000 ms, which is 18:00 on 29 December 1899.
    if (msecs < 0) {
        days -= 1;
        msecs += MsecsPerDay;
    }
    return {SerialEpoch().addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs))};
}

QDateTime SerialToDateTime(TDateTime serial)
{
    const TSerialParts parts = SplitSerial(serial);
    return QDateTime(parts.Date, parts.Time);
}

QDate SerialToDate(TDateTime serial)
{
    return SplitSerial(serial).Date;
}

TDateTime NowSerial()
{
    return DateTimeToSerial(QDateTime::currentDateTime());
}

QString ShortDateText(TDateTime serial)
{
    return TDateTimeFormatter().ShortDateText(serial);
}

QString DateTimeText(TDateTime serial)
{
    return TDateTimeFormatter().DateTimeText(serial);
}

QDate YearsBefore(const QDate &date, int years)
{
    const int year = date.year() - years;
    QDate result(year, date.month(), date.day());
    // Month and day come from a valid date, so only 29 February can fail here.
    if (!result.isValid())
        result = QDate(year, date.month(), QDate(year, date.month(), 1).daysInMonth());
    return result;
}

int ExpandTwoDigitYear(int twoDigitYear, const QDate &today)
{
    // Today's century plus the digits, moved back one century when that lands after this year: 26
    // in 2026 stays 2026.
    const int year = today.year() - today.year() % 100 + twoDigitYear;
    return year > today.year() ? year - 100 : year;
}
