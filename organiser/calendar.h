#pragma once

#include "datetime.h"
#include "query.h"

#include <QList>
#include <QString>

class TConnection;

// One appointment in memory, a row of "ocalendar".
struct TCalendarSlot
{
    int id = -1;   // -1 until the appointment is stored
    QString subject;
    int clientid = 0;
    QString client;
    TDateTime startdate = 0;
    TDateTime enddate = 0;
    bool showreminder = false;
    TDateTime remindertme = 0;
    QString notes;
};

using TCalendarSlots = QList<TCalendarSlot>;

// The appointments store: the only code that writes "ocalendar". It holds the
// appointments of the day last loaded; the day view refers to them by their
// index in Slots, which stays valid until the next LoadDay.
class TCalendar
{
public:
    explicit TCalendar(TConnection &conn);
    TCalendar(const TCalendar &) = delete;
    TCalendar &operator=(const TCalendar &) = delete;

    int Count() const { return int(Slots.size()); }

    // Replaces Slots with every appointment that touches the day of `day`
    // (its time of day is ignored), ordered by start.
    void LoadDay(TDateTime day);
    // Stores a new row from `slot` (its id is ignored), appends it with the new
    // id to Slots and answers its index there.
    int Insert(TCalendarSlot slot);
    // Reads the row with that id into `slot`; leaves `slot` as it was when there is none.
    void LoadById(int id, TCalendarSlot &slot);
    // Writes `slot` to its row, or stores it as a new row when that row is gone
    // (or slot.id is -1). Reminder time is always written as 0. Answers the id
    // of the row written, so that a caller keeping the appointment can follow
    // it to its new row. Slots is not touched.
    int Update(const TCalendarSlot &slot);
    // Removes the row with that id, if there is one. Slots is not touched.
    void Delete(int id);

    TCalendarSlots Slots;

private:
    void OpenById(int id);
    TCalendarSlot CurrentSlot();
    // The longest or the shortest appointment's length in days; 0 without appointments.
    double Span(bool longest);

    TQuery m_query;
};
