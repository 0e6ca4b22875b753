/*
 * Fills the organiser: calendar slots, tasks and contacts. AddAppointment turns a day and two
 * times into a TCalendarSlot and inserts it through one shared TCalendar; AddContact fills and
 * inserts one TContact. AddOrganiser adds three appointments today and one tomorrow, records the
 * id of Leo's appointment in TSampleIds, then adds five tasks, two already done, and four
 * contacts.
 */
#include "sampledata.h"

#include "calendar.h"
#include "contact.h"
#include "datetime.h"
#include "task.h"

#include <QTime>

namespace {
void AddAppointment(TCalendar &calendar, const QDate &day, QTime start, QTime end, const QString &subject,
                    int clientId, const QString &client, const QString &notes = {})
{
    TCalendarSlot slot;
    slot.subject = subject;
    slot.clientid = clientId;
    slot.client = client;
    // Start and end are on the same day, built from the given times.
    slot.startdate = DateTimeToSerial(QDateTime(day, start));
    slot.enddate = DateTimeToSerial(QDateTime(day, end));
    slot.notes = notes;
    calendar.Insert(slot);
}

void AddContact(TConnection &conn, const QString &first, const QString &last, const QString &address,
                const QString &work, const QString &email, const QDate &born)
{
    TContact contact(conn);
    contact.DOB = DateToSerial(born);
    contact.Firstname = first;
    contact.Lastname = last;
    contact.Address = address;
    contact.Work = work;
    contact.Email = email;
    contact.Insert();
}
}

namespace SampleData {

void AddOrganiser(TConnection &conn, TSampleIds &ids, const QDate &today)
{
    // Ava's session of today is typed into the day view when its picture is
    // taken, after the picture of the Today page.
    TCalendar calendar(conn);
    AddAppointment(calendar, today, QTime(9, 0), QTime(10, 0), QStringLiteral("Mia Hoffmann \u2014 session"), ids.mia,
                   QStringLiteral("Mia Hoffmann"));
    AddAppointment(calendar, today, QTime(11, 0), QTime(11, 45), QStringLiteral("Leo Brandt \u2014 assessment"),
                   ids.leo, QStringLiteral("Leo Brandt"),
                   QStringLiteral("Bring the coordination test kit and the parent questionnaire."));
    // Read straight after Leo's insert, before the team meeting adds a later slot.
    ids.leoAppointment = calendar.Slots.last().id;
    // Client id 0 and no client name: an appointment tied to no client.
    AddAppointment(calendar, today, QTime(14, 0), QTime(15, 0), QStringLiteral("Team meeting"), 0, QString());
    // Carries a client name but client id 0.
    AddAppointment(calendar, today.addDays(1), QTime(10, 0), QTime(11, 0), QStringLiteral("Noah Fischer \u2014 session"),
                   0, QStringLiteral("Noah Fischer"));

    // Every task uses this as its time, the done ones a little earlier.
    const TDateTime now = DateTimeToSerial(QDateTime(today, QTime(8, 30)));
    TTask task(conn);
    task.Insert(QStringLiteral("High"), QStringLiteral("Send report to Dr Patel"), false, now,
                QStringLiteral("Initial assessment report of Mia Hoffmann."));
    task.Insert(QStringLiteral("Normal"), QStringLiteral("Order therapy putty"), false, now,
                QStringLiteral("Soft and medium, two tubs each."));
    task.Insert(QStringLiteral("Low"), QStringLiteral("Update price list"), false, now, QString());
    task.Insert(QStringLiteral("Normal"), QStringLiteral("Book room for parents' evening"), true, now - 6, QString());
    task.Insert(QStringLiteral("High"), QStringLiteral("Renew insurance"), true, now - 14, QString());

    // Addresses here pass CRLF line breaks directly instead of going through ToStoredLines.
    AddContact(conn, QStringLiteral("Dr Anil"), QStringLiteral("Patel"),
               QStringLiteral("Lakeford Health Centre\r\nLakeford LK1 4PQ"), QStringLiteral("01632 960100"),
               QStringLiteral("a.patel@example.com"), QDate(1971, 3, 8));
    AddContact(conn, QStringLiteral("Ms Helen"), QStringLiteral("Carter"),
               QStringLiteral("Riverside Primary School\r\nLakeford LK3 7QS"), QStringLiteral("01632 960200"),
               QStringLiteral("h.carter@example.com"), QDate(1984, 6, 21));
    // An organisation keeps the date its editor started on: the day it was entered.
    AddContact(conn, QStringLiteral("Riverside Primary School"), QStringLiteral("office"),
               QStringLiteral("Riverside Road\r\nLakeford LK3 7QS"), QStringLiteral("01632 960201"),
               QStringLiteral("office@riverside.example.com"), today.addDays(-40));
    AddContact(conn, QStringLiteral("Tom"), QStringLiteral("Berger"), QStringLiteral("2 Elm Court\r\nBrookby BK2 6TT"),
               QStringLiteral("01632 960350"), QStringLiteral("tom.berger@example.com"), QDate(1979, 11, 2));
}

}
