#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Date-times are stored and passed around as day serials: days since
// 30 December 1899, the fraction being the time of day, in local time.
using TDateTime = double;

// A serial's day and time of day, rounded to the millisecond.
struct TSerialParts
{
    QDate Date;
    QTime Time;
};

QDate SerialEpoch();
TDateTime DateTimeToSerial(const QDateTime &dateTime);
TDateTime DateToSerial(const QDate &date);
TSerialParts SplitSerial(TDateTime serial);
QDateTime SerialToDateTime(TDateTime serial);
QDate SerialToDate(TDateTime serial);
TDateTime NowSerial();

// A date alone in the system's short date format.
QString ShortDateText(TDateTime serial);
// Date and time in the system's formats (short date, long time); the time is
// left out when it is exactly midnight. A list that formats many dates uses
// one TDateTimeFormatter (datetimeformatter.h) for all of them.
QString DateTimeText(TDateTime serial);

// The same day and month `years` years earlier; 29 February falls back to
// 28 February when the target year has no leap day.
QDate YearsBefore(const QDate &date, int years);

// The full year a two-digit year (0 to 99) stands for: the latest year ending
// in those digits that is not after today's year ("15" in 2026 is 2015, "30"
// is 1930).
int ExpandTwoDigitYear(int twoDigitYear, const QDate &today);
