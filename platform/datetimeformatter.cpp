#include "datetimeformatter.h"

#include <QRegularExpression>

namespace {
// The locale's long time format without the time zone, which Qt's long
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

TDateTimeFormatter::TDateTimeFormatter()
    : TDateTimeFormatter(QLocale())
{
}

TDateTimeFormatter::TDateTimeFormatter(const QLocale &locale)
    : m_locale(locale)
    , m_dateFormat(locale.dateFormat(QLocale::ShortFormat))
    , m_timeFormat(LongTimeFormat(locale))
{
}

QString TDateTimeFormatter::ShortDateText(TDateTime serial) const
{
    return m_locale.toString(SplitSerial(serial).Date, m_dateFormat);
}

QString TDateTimeFormatter::DateTimeText(TDateTime serial) const
{
    const TSerialParts parts = SplitSerial(serial);
    QString text = m_locale.toString(parts.Date, m_dateFormat);
    if (parts.Time != QTime(0, 0))
        text += u' ' + m_locale.toString(parts.Time, m_timeFormat);
    return text;
}
