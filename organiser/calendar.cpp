#include "calendar.h"

#include <QScopeGuard>
#include <cmath>

TCalendar::TCalendar(TConnection &conn)
    : m_query(conn)
{
}

void TCalendar::OpenById(int id)
{
    m_query.SetSQL(QStringLiteral("SELECT * FROM \"ocalendar\" WHERE \"id\" = ?"), {id});
    m_query.Open();
}

TCalendarSlot TCalendar::CurrentSlot()
{
    TCalendarSlot slot;
    slot.id = m_query.FieldByName(QStringLiteral("id")).AsInteger();
    slot.subject = m_query.FieldByName(QStringLiteral("subject")).AsString();
    slot.clientid = m_query.FieldByName(QStringLiteral("clientid")).AsInteger();
    slot.client = m_query.FieldByName(QStringLiteral("client")).AsString();
    slot.startdate = m_query.FieldByName(QStringLiteral("startdate")).AsDateTime();
    slot.enddate = m_query.FieldByName(QStringLiteral("enddate")).AsDateTime();
    slot.showreminder = m_query.FieldByName(QStringLiteral("showreminder")).AsInteger() != 0;
    slot.remindertme = m_query.FieldByName(QStringLiteral("remindertme")).AsDateTime();
    slot.notes = m_query.FieldByName(QStringLiteral("notes")).AsString();
    return slot;
}

double TCalendar::Span(bool longest)
{
    // Read as the first entry of the span index in one direction or the other,
    // which needs no pass over the table (MAX and MIN here would make one).
    m_query.SetSQL(QStringLiteral("SELECT \"enddate\" - \"startdate\" AS \"span\" FROM \"ocalendar\" "
                                  "WHERE \"enddate\" - \"startdate\" IS NOT NULL "
                                  "ORDER BY \"enddate\" - \"startdate\" %1 LIMIT 1")
                       .arg(longest ? QStringLiteral("DESC") : QStringLiteral("ASC")));
    m_query.Open();
    const double span = m_query.Eof() ? 0.0 : m_query.FieldByName(QStringLiteral("span")).Value().toDouble();
    m_query.Close();
    return span;
}

void TCalendar::LoadDay(TDateTime day)
{
    auto closeQuery = qScopeGuard([this] { m_query.Close(); });
    // The whole day from its midnight to the next, both included: what starts
    // in it, what ends in it, and what runs across its start. Whatever ends in
    // the day or runs across its start began at most the longest appointment's
    // length before it (and a row that ends before it starts, at most that
    // much after), so the start index reads only the rows that can match;
    // the three conditions then decide.
    const qint64 first = static_cast<qint64>(std::trunc(day));
    const qint64 next = first + 1;
    const double earliest = first - std::max(Span(true), 0.0);
    const double latest = next + std::max(-Span(false), 0.0);
    m_query.SetSQL(QStringLiteral("SELECT * FROM \"ocalendar\" WHERE "
                                  "(\"startdate\" BETWEEN ? AND ? OR \"startdate\" IS NULL) AND ("
                                  "(\"startdate\" >= ? AND \"startdate\" <= ?) OR "
                                  "(\"enddate\" >= ? AND \"enddate\" <= ?) OR "
                                  "(? BETWEEN \"startdate\" AND \"enddate\")) "
                                  "ORDER BY \"startdate\" ASC"),
                   {earliest, latest, first, next, first, next, first});
    m_query.Open();

    TCalendarSlots slots;
    slots.reserve(m_query.RecordCount());
    for (; !m_query.Eof(); m_query.Next())
        slots << CurrentSlot();
    Slots = std::move(slots);
}

int TCalendar::Insert(TCalendarSlot slot)
{
    auto closeQuery = qScopeGuard([this] { m_query.Close(); });
    // An empty result is enough to append to.
    OpenById(-1);
    m_query.Edit();
    m_query.FieldByName(QStringLiteral("subject")).SetAsString(slot.subject);
    m_query.FieldByName(QStringLiteral("client")).SetAsString(slot.client);
    m_query.FieldByName(QStringLiteral("clientid")).SetAsInteger(slot.clientid);
    m_query.FieldByName(QStringLiteral("startdate")).SetAsDateTime(slot.startdate);
    m_query.FieldByName(QStringLiteral("enddate")).SetAsDateTime(slot.enddate);
    m_query.FieldByName(QStringLiteral("remindertme")).SetAsFloat(slot.remindertme);
    m_query.FieldByName(QStringLiteral("showreminder")).SetAsInteger(slot.showreminder ? 1 : 0);
    m_query.FieldByName(QStringLiteral("notes")).SetAsString(slot.notes);
    m_query.Post();
    slot.id = m_query.FieldByName(QStringLiteral("id")).AsInteger();
    Slots << slot;
    return Count() - 1;
}

void TCalendar::LoadById(int id, TCalendarSlot &slot)
{
    auto closeQuery = qScopeGuard([this] { m_query.Close(); });
    OpenById(id);
    if (m_query.Eof())
        return;
    slot = CurrentSlot();
}

int TCalendar::Update(const TCalendarSlot &slot)
{
    auto closeQuery = qScopeGuard([this] { m_query.Close(); });
    OpenById(slot.id);
    // On an empty result this starts a new row: an appointment deleted
    // meanwhile is stored again under a new id.
    m_query.Edit();
    m_query.FieldByName(QStringLiteral("subject")).SetAsString(slot.subject);
    m_query.FieldByName(QStringLiteral("client")).SetAsString(slot.client);
    m_query.FieldByName(QStringLiteral("clientid")).SetAsInteger(slot.clientid);
    m_query.FieldByName(QStringLiteral("startdate")).SetAsDateTime(slot.startdate);
    m_query.FieldByName(QStringLiteral("enddate")).SetAsDateTime(slot.enddate);
    m_query.FieldByName(QStringLiteral("remindertme")).SetAsFloat(0);
    m_query.FieldByName(QStringLiteral("showreminder")).SetAsInteger(slot.showreminder ? 1 : 0);
    m_query.FieldByName(QStringLiteral("notes")).SetAsString(slot.notes);
    m_query.Post();
    return m_query.FieldByName(QStringLiteral("id")).AsInteger();
}

void TCalendar::Delete(int id)
{
    auto closeQuery = qScopeGuard([this] { m_query.Close(); });
    OpenById(id);
    if (!m_query.Eof())
        m_query.Delete();
}
