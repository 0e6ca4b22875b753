#pragma once

#include "datetime.h"

#include <QLocale>
#include <QString>

// Formats day serials with a locale's short date and long time formats, which
// it looks up once: a list that shows a date on each of its rows formats them
// all with one formatter. A serial is local time already, so no time zone is
// consulted.
class TDateTimeFormatter
{
public:
    // Takes the default locale as it is now.
    TDateTimeFormatter();
    explicit TDateTimeFormatter(const QLocale &locale);

    // The date alone.
    QString ShortDateText(TDateTime serial) const;
    // Date and time; the time is left out when it is exactly midnight.
    QString DateTimeText(TDateTime serial) const;

private:
    QLocale m_locale;
    QString m_dateFormat;
    QString m_timeFormat;
};
