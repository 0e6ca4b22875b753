#include "datetime.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <cmath>

namespace {
constexpr qint64 MsecsPerDay = 24LL * 60 * 60 * 1000;

// The system's long time format without the time zone, which Qt's long
// format carries but a desktop's "long time" does not.
QString LongTimeFormat(const QLocale &locale)
{
    // The zone letter goes with the brackets or separator around it: "(t)", "[t]", ", t".
    static const QRegularExpression zone(QStringLiteral(R"([\s,]*[\(\[]?\bt+\b[\)\]]?)"));
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(zone);
    return format.simplified();
}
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

QDateTime SerialToDateTime(TDateTime serial)
{
    // Round to the millisecond first, so 0.5 day stays exactly noon and a
    // value a hair below midnight becomes midnight of the next day.
    const qint64 totalMsecs = std::llround(serial * MsecsPerDay);
    qint64 days = totalMsecs / MsecsPerDay;
    qint64 msecs = totalMsecs % MsecsPerDay;
    if (msecs < 0) {
        days -= 1;
        msecs += MsecsPerDay;
    }
    return QDateTime(SerialEpoch().addDays(days),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}

QDate SerialToDate(TDateTime serial)
{
    return SerialToDateTime(serial).date();
}

TDateTime NowSerial()
{
    return DateTimeToSerial(QDateTime::currentDateTime());
}

QString ShortDateText(TDateTime serial)
{
    return QLocale().toString(SerialToDate(serial), QLocale::ShortFormat);
}

QString DateTimeText(TDateTime serial)
{
    const QDateTime dateTime = SerialToDateTime(serial);
    const QLocale locale;
    QString text = locale.toString(dateTime.date(), QLocale::ShortFormat);
    if (dateTime.time() != QTime(0, 0))
        text += u' ' + locale.toString(dateTime.time(), LongTimeFormat(locale));
    return text;
}

QDate YearsBefore(const QDate &date, int years)
{
    const int year = date.year() - years;
    QDate result(year, date.month(), date.day());
    if (!result.isValid())
        result = QDate(year, date.month(), QDate(year, date.month(), 1).daysInMonth());
    return result;
}

int ExpandTwoDigitYear(int twoDigitYear, const QDate &today)
{
    const int year = today.year() - today.year() % 100 + twoDigitYear;
    return year > today.year() ? year - 100 : year;
}
