/*
 * Maps a note to its table by client id: client notes go to "notes" with a client column, and
 * organiser notes (id 0) go to "onotes" without one; list rows can be read from either table.
 */
#include "note.h"

namespace {
QString TableFor(int clientId)
{
    return clientId != 0 ? QStringLiteral("notes") : QStringLiteral("onotes");
}
}

TNote::TNote(TConnection &conn, int clientId)
    : TDatedText(conn, clientId, TableFor(clientId), clientId != 0)
{
}

TNoteListItem TNoteListItem::FromQuery(TQuery &query)
{
    TNoteListItem item;
    item.Id = query.FieldByName(QStringLiteral("id")).AsInteger();
    item.Title = query.FieldByName(QStringLiteral("desc")).AsString();
    item.Date = query.FieldByName(QStringLiteral("date")).AsDateTime();
    item.Text = query.FieldByName(QStringLiteral("notes")).AsString();
    return item;
}
