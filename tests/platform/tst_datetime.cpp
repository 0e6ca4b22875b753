/*
 * Tests the conversion between QDateTime values and serial numbers that count days from 30
 * December 1899, with the time of day as the fraction, and the locale-dependent texts made from
 * those serials. Round-trip rows feed dates both ways, and rounding rows check that a serial snaps
 * to the nearest millisecond. The text rows run each check through the free functions under a
 * default locale, and through TDateTimeFormatter either built under that locale or given it
 * directly. initTestCase and cleanup pin the default locale and the time zone, so every test
 * starts from en_GB and the zone the process began with.
 */
#include "datetime.h"
#include "datetimeformatter.h"

#include <QLocale>
#include <QTest>

#include <ctime>

namespace {
// Milliseconds in one day, 86,400,000; dividing a millisecond count by it gives a fraction of a
// serial day.
constexpr double MsecsPerDay = 24.0 * 60 * 60 * 1000;

// 1 January 2000, the serial most rows are built on.
constexpr double Jan2000 = 36526;

// Builds a wall-clock QDateTime from its parts, with the time defaulting to midnight.
QDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec));
}

// The default locale the tests start from and return to; its short date is dd/MM/yyyy, ten
// characters, which the zone test relies on when it cuts texts with left(10).
const QLocale BaseLocale(QLocale::English, QLocale::UnitedKingdom);

// Switches the process's time zone; an empty name brings back the one the
// test started with.
void SetTimeZone(const QByteArray &zone)
{
    // Both statics are filled on the first call, before any qputenv here, so they hold the zone
    // the process started with. Checking whether TZ is set separately lets an unset TZ be restored
    // as unset rather than as an empty value.
    static const bool hadZone = qEnvironmentVariableIsSet("TZ");
    static const QByteArray original = qgetenv("TZ");
    if (!zone.isEmpty())
        qputenv("TZ", zone);
    else if (hadZone)
        qputenv("TZ", original);
    else
        qunsetenv("TZ");
    // tzset makes the C library reread TZ, so local-time conversions in this same process see the
    // new zone at once.
    tzset();
}
}

class TestDateTime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void serialRoundTrip_data();
    void serialRoundTrip();
    void serialRoundsToTheMillisecond_data();
    void serialRoundsToTheMillisecond();
    void dateTimeToSerialKeepsMilliseconds();

    void shortDateText_data();
    void shortDateText();
    void dateTimeText_data();
    void dateTimeText();
    void textsKeepTheStoredWallClockTime_data();
    void textsKeepTheStoredWallClockTime();
    void formatterKeepsItsLocale();

    void yearsBefore_data();
    void yearsBefore();
};

void TestDateTime::initTestCase()
{
    // Date texts follow the default locale; fix it so they do not depend on the machine.
    QLocale::setDefault(BaseLocale);
}

// Runs after every test function, so a test that changes the default locale or the zone and then
// fails a QCOMPARE midway still leaves the next test on en_GB and the starting zone.
void TestDateTime::cleanup()
{
    QLocale::setDefault(BaseLocale);
    SetTimeZone({});
}

void TestDateTime::serialRoundTrip_data()
{
    QTest::addColumn<QDateTime>("dateTime");
    QTest::addColumn<double>("serial");

    // Day 0 is 30 December 1899, so 1 January 1900 is serial 2.
    QTest::newRow("epoch") << At(1899, 12, 30) << 0.0;
    QTest::newRow("day after epoch") << At(1899, 12, 31) << 1.0;
    QTest::newRow("1 Jan 1900") << At(1900, 1, 1) << 2.0;
    QTest::newRow("1 Jan 2000") << At(2000, 1, 1) << Jan2000;
    // The time adds the elapsed fraction of the day: 12 hours is 12/24 = 0.5.
    QTest::newRow("noon") << At(2000, 1, 1, 12) << Jan2000 + 0.5;
    QTest::newRow("6 am") << At(2000, 1, 1, 6) << Jan2000 + 0.25;
    QTest::newRow("6 pm on a leap day") << At(2024, 2, 29, 18) << 45351.75;
    // One millisecond before 1 January 2000 is 36526 minus 1/86,400,000, which checks that the
    // smallest time step survives conversion.
    QTest::newRow("last millisecond of a day")
        << At(1999, 12, 31, 23, 59, 59, 999) << Jan2000 - 1.0 / MsecsPerDay;
    QTest::newRow("day before epoch") << At(1899, 12, 29) << -1.0;
    QTest::newRow("1 Jan 1800") << At(1800, 1, 1) << -36522.0;
    // Before the epoch the time still counts forward from the day's start, on
    // one axis with later dates, so stored values compare as plain numbers.
    QTest::newRow("6 am the day before epoch") << At(1899, 12, 29, 6) << -0.75;
    // 1 January 1800 is day -36522, and 18:00 adds 0.75, so the serial is -36521.25.
    QTest::newRow("6 pm 1 Jan 1800") << At(1800, 1, 1, 18) << -36521.25;
}

void TestDateTime::serialRoundTrip()
{
    QFETCH(QDateTime, dateTime);
    QFETCH(double, serial);

    // Each row is checked four ways: to a serial, back to a date-time, the date alone, and a full
    // round trip.
    QCOMPARE(DateTimeToSerial(dateTime), serial);
    QCOMPARE(SerialToDateTime(serial), dateTime);
    QCOMPARE(SerialToDate(serial), dateTime.date());
    QCOMPARE(SerialToDateTime(DateTimeToSerial(dateTime)), dateTime);

    // The whole-day serial equals the signed day distance from SerialEpoch to the date, with the
    // time of day dropped; for 1 January 1800 it is -36522.
    const double wholeDays = SerialEpoch().daysTo(dateTime.date());
    QCOMPARE(DateToSerial(dateTime.date()), wholeDays);
    QCOMPARE(SerialToDate(wholeDays), dateTime.date());
}

void TestDateTime::serialRoundsToTheMillisecond_data()
{
    QTest::addColumn<double>("serial");
    QTest::addColumn<QDateTime>("expected");

    const double hair = 1e-9;   // about a tenth of a millisecond
    // A hair on either side of 36526 lands on midnight of 1 January 2000. The serial is rounded to
    // the millisecond before date and time are split, so a value just under a whole number does
    // not fall back to 23:59:59.999 of the day before.
    QTest::newRow("hair below midnight") << Jan2000 - hair << At(2000, 1, 1);
    QTest::newRow("hair above midnight") << Jan2000 + hair << At(2000, 1, 1);
    QTest::newRow("hair below noon") << Jan2000 + 0.5 - hair << At(2000, 1, 1, 12);
    // The same holds below the epoch: -1e-9 gives 30 December 1899, not 29 December.
    QTest::newRow("hair below epoch") << -hair << At(1899, 12, 30);
    QTest::newRow("hair below a day before epoch") << -1.0 - hair << At(1899, 12, 29);
    // 0.4 ms below midnight rounds back up to midnight, while 0.6 ms rounds to the last
    // millisecond of 31 December, so the cut lies at half a millisecond.
    QTest::newRow("0.4 ms below midnight") << Jan2000 - 0.4 / MsecsPerDay << At(2000, 1, 1);
    QTest::newRow("0.6 ms below midnight")
        << Jan2000 - 0.6 / MsecsPerDay << At(1999, 12, 31, 23, 59, 59, 999);
    // -1.5 ms from the epoch is expected at 23:59:59.998 on the day before, two milliseconds back.
    QTest::newRow("1.5 ms below epoch") << -1.5 / MsecsPerDay
        << At(1899, 12, 29, 23, 59, 59, 998);
}

void TestDateTime::serialRoundsToTheMillisecond()
{
    QFETCH(double, serial);
    QFETCH(QDateTime, expected);

    // SerialToDate must agree with the date part of SerialToDateTime, including when rounding
    // moves the value across midnight.
    QCOMPARE(SerialToDateTime(serial), expected);
    QCOMPARE(SerialToDate(serial), expected.date());
}

void TestDateTime::dateTimeToSerialKeepsMilliseconds()
{
    // Every millisecond of a day maps to its own serial and back, also far
    // from the epoch where a double has fewer digits left for the fraction.
    for (const QDate date : {QDate(1899, 12, 30), QDate(2099, 12, 31), QDate(1700, 3, 1)}) {
        // Stepping by 997 ms visits about 86,660 times per date, and the millisecond part changes
        // from step to step instead of staying on round seconds.
        for (int msecs = 0; msecs < 24 * 60 * 60 * 1000; msecs += 997) {
            const QDateTime dateTime(date, QTime::fromMSecsSinceStartOfDay(msecs));
            const QDateTime back = SerialToDateTime(DateTimeToSerial(dateTime));
            // Stops at the first mismatch and prints both values in ISO form with milliseconds.
            if (back != dateTime)
                QFAIL(qPrintable(QStringLiteral("%1 came back as %2")
                                     .arg(dateTime.toString(Qt::ISODateWithMs),
                                          back.toString(Qt::ISODateWithMs))));
        }
    }
}

void TestDateTime::shortDateText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("serial");
    QTest::addColumn<QString>("expected");

    QTest::newRow("en_GB date") << "en_GB" << Jan2000 << "01/01/2000";
    // 0.75 is 18:00; the short date text drops the time whatever it is.
    QTest::newRow("en_GB time dropped") << "en_GB" << Jan2000 + 0.75 << "01/01/2000";
    QTest::newRow("en_GB before epoch") << "en_GB" << -36521.25 << "01/01/1800";
    // The serial is rounded first, so a hair below 2000's first day shows that day rather than
    // 31/12/1999.
    QTest::newRow("en_GB hair below midnight is the next day")
        << "en_GB" << Jan2000 - 1e-9 << "01/01/2000";
    // Serial 45351 is 29 February 2024; en_US uses its own short pattern with a two-digit year.
    QTest::newRow("en_US date") << "en_US" << 45351.0 << "2/29/24";
    QTest::newRow("en_US time dropped") << "en_US" << 45351.99 << "2/29/24";
}

void TestDateTime::shortDateText()
{
    QFETCH(QString, locale);
    QFETCH(double, serial);
    QFETCH(QString, expected);

    // The free function and a default-constructed formatter follow the default locale current when
    // they are used or built. After the default is reset, a formatter given the locale explicitly
    // must still give the same text.
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(ShortDateText(serial), expected);
    QCOMPARE(TDateTimeFormatter().ShortDateText(serial), expected);
    QLocale::setDefault(BaseLocale);
    QCOMPARE(TDateTimeFormatter(QLocale(locale)).ShortDateText(serial), expected);
}

void TestDateTime::dateTimeText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("serial");
    QTest::addColumn<QString>("expected");

    // Seconds since midnight over seconds in a day: 50,709 / 86,400 is 14:05:09.
    const double afternoon = (14 * 3600 + 5 * 60 + 9) / 86400.0;   // 14:05:09
    const double oneMsec = 1 / MsecsPerDay;

    // At exactly midnight only the date is shown.
    QTest::newRow("en_GB midnight") << "en_GB" << Jan2000 << "01/01/2000";
    QTest::newRow("en_GB noon") << "en_GB" << Jan2000 + 0.5 << "01/01/2000 12:00:00";
    QTest::newRow("en_GB afternoon") << "en_GB" << Jan2000 + afternoon << "01/01/2000 14:05:09";
    // One millisecond past midnight is enough to add the time, even though it shows as 00:00:00,
    // so the choice depends on the exact time and not on the seconds shown.
    QTest::newRow("en_GB one ms past midnight")
        << "en_GB" << Jan2000 + oneMsec << "01/01/2000 00:00:00";
    QTest::newRow("en_GB hair below midnight")
        << "en_GB" << Jan2000 - 1e-9 << "01/01/2000";
    // 1/86400 is one second, so this lands on 23:59:59 of the day before.
    QTest::newRow("en_GB last second of the day")
        << "en_GB" << Jan2000 - 1.0 / 86400 << "31/12/1999 23:59:59";
    QTest::newRow("en_GB epoch") << "en_GB" << 0.0 << "30/12/1899";
    // Before the epoch the time still counts forward from the day's start: -0.75 is 06:00 on 29
    // December.
    QTest::newRow("en_GB before epoch") << "en_GB" << -0.75 << "29/12/1899 06:00:00";

    QTest::newRow("en_US midnight") << "en_US" << Jan2000 << "1/1/00";
    QTest::newRow("en_US noon") << "en_US" << Jan2000 + 0.5 << "1/1/00 12:00:00 PM";
    QTest::newRow("en_US afternoon") << "en_US" << Jan2000 + afternoon << "1/1/00 2:05:09 PM";
    QTest::newRow("en_US one ms past midnight")
        << "en_US" << Jan2000 + oneMsec << "1/1/00 12:00:00 AM";

    // Locales whose long time pattern sets the zone off with brackets or a comma.
    QTest::newRow("ca_ES noon") << "ca_ES" << Jan2000 + 0.5 << "1/1/00 12:00:00";
    // The expected texts end at the seconds, with no zone and no bracket or comma left over from
    // the locale's pattern.
    QTest::newRow("be_BY noon") << "be_BY" << Jan2000 + 0.5 << "1.01.00 12:00:00";
    QTest::newRow("ca_ES midnight") << "ca_ES" << Jan2000 << "1/1/00";
}

void TestDateTime::dateTimeText()
{
    QFETCH(QString, locale);
    QFETCH(double, serial);
    QFETCH(QString, expected);

    QLocale::setDefault(QLocale(locale));
    QCOMPARE(DateTimeText(serial), expected);
    QCOMPARE(TDateTimeFormatter().DateTimeText(serial), expected);
    QLocale::setDefault(BaseLocale);
    QCOMPARE(TDateTimeFormatter(QLocale(locale)).DateTimeText(serial), expected);
}

void TestDateTime::textsKeepTheStoredWallClockTime_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<double>("serial");
    QTest::addColumn<QString>("dateTimeText");

    // A serial is the wall-clock time as it was stored: a time that the
    // machine's zone skips or repeats on a change of daylight saving time
    // shows as stored, and a date without a time shows without one.
    const double march26 = 36611;   // London skips 01:00 to 02:00 in 2000
    const double october29 = 36828; // and repeats 01:00 to 02:00
    const double november4 = 43408; // São Paulo skips midnight to 01:00 in 2018
    // 1.5/24 is 01:30; it is shown as stored even though London clocks never read 01:30 that
    // night.
    QTest::newRow("skipped hour") << QByteArray("Europe/London") << march26 + 1.5 / 24
                                  << "26/03/2000 01:30:00";
    QTest::newRow("hour after the skipped one") << QByteArray("Europe/London") << march26 + 2.5 / 24
                                                << "26/03/2000 02:30:00";
    QTest::newRow("repeated hour") << QByteArray("Europe/London") << october29 + 1.5 / 24
                                   << "29/10/2000 01:30:00";
    // Midnight itself does not exist in São Paulo that day, yet a date-only serial still shows the
    // date and no time.
    QTest::newRow("skipped midnight") << QByteArray("America/Sao_Paulo") << november4
                                      << "04/11/2018";
    QTest::newRow("skipped midnight, a hair below")
        << QByteArray("America/Sao_Paulo") << november4 - 1e-9 << "04/11/2018";
    QTest::newRow("within the skipped hour after midnight")
        << QByteArray("America/Sao_Paulo") << november4 + 0.5 / 24 << "04/11/2018 00:30:00";
    // -3455.75 is day -3456 plus 0.25, which is 14 July 1890 at 06:00, a date before 1900
    // converted while a named zone is active.
    QTest::newRow("before 1900 in a zone") << QByteArray("Europe/London") << -3455.75
                                           << "14/07/1890 06:00:00";
}

void TestDateTime::textsKeepTheStoredWallClockTime()
{
    QFETCH(QByteArray, zone);
    QFETCH(double, serial);
    QFETCH(QString, dateTimeText);

    // The zone stays set until cleanup restores the starting one.
    SetTimeZone(zone);
    // The first ten characters of an en_GB date-time text are the dd/MM/yyyy date, which is what
    // ShortDateText must give.
    const QString dateText = dateTimeText.left(10);
    QCOMPARE(DateTimeText(serial), dateTimeText);
    QCOMPARE(ShortDateText(serial), dateText);
    // Built after the zone change and under the base locale.
    const TDateTimeFormatter formatter;
    QCOMPARE(formatter.DateTimeText(serial), dateTimeText);
    QCOMPARE(formatter.ShortDateText(serial), dateText);
}

void TestDateTime::formatterKeepsItsLocale()
{
    // The formats are taken when the formatter is made; a list filled with it
    // does not change format halfway when the default locale changes.
    const TDateTimeFormatter formatter;
    // The formatter was built under the en_GB base locale, so it keeps that format; only the free
    // function follows the new en_US default, and cleanup puts the default back.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    QCOMPARE(formatter.DateTimeText(Jan2000 + 0.5), QStringLiteral("01/01/2000 12:00:00"));
    QCOMPARE(formatter.ShortDateText(Jan2000), QStringLiteral("01/01/2000"));
    QCOMPARE(DateTimeText(Jan2000 + 0.5), QStringLiteral("1/1/00 12:00:00 PM"));
}

void TestDateTime::yearsBefore_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("years");
    QTest::addColumn<QDate>("expected");

    QTest::newRow("ordinary day") << QDate(2010, 6, 15) << 5 << QDate(2005, 6, 15);
    QTest::newRow("zero years") << QDate(2010, 6, 15) << 0 << QDate(2010, 6, 15);
    QTest::newRow("last day of the year") << QDate(2020, 12, 31) << 1 << QDate(2019, 12, 31);
    // A 29 February moved into a year without one becomes 28 February.
    QTest::newRow("29 Feb to a common year") << QDate(2024, 2, 29) << 1 << QDate(2023, 2, 28);
    QTest::newRow("29 Feb to a leap year") << QDate(2024, 2, 29) << 4 << QDate(2020, 2, 29);
    // 1900 is a century year not divisible by 400 and has no 29 February; 1600 is divisible by 400
    // and has one.
    QTest::newRow("29 Feb to a century without leap day")
        << QDate(2000, 2, 29) << 100 << QDate(1900, 2, 28);
    QTest::newRow("29 Feb to a century with leap day")
        << QDate(2000, 2, 29) << 400 << QDate(1600, 2, 29);
    QTest::newRow("28 Feb stays 28 Feb") << QDate(2023, 2, 28) << -1 << QDate(2024, 2, 28);
    QTest::newRow("1 Mar stays 1 Mar") << QDate(2024, 3, 1) << 1 << QDate(2023, 3, 1);
    // A negative count moves the date forward by that many years, with the same handling of 29
    // February.
    QTest::newRow("negative offset goes forward") << QDate(2020, 3, 10) << -3 << QDate(2023, 3, 10);
    QTest::newRow("negative offset from 29 Feb") << QDate(2024, 2, 29) << -1 << QDate(2025, 2, 28);
    QTest::newRow("negative offset to a leap year") << QDate(2024, 2, 29) << -4 << QDate(2028, 2, 29);
}

void TestDateTime::yearsBefore()
{
    QFETCH(QDate, date);
    QFETCH(int, years);
    QFETCH(QDate, expected);

    QCOMPARE(YearsBefore(date, years), expected);
}

QTEST_GUILESS_MAIN(TestDateTime)
#include "tst_datetime.moc"
