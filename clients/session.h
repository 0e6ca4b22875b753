#pragma once

#include "ORecord.h"
#include "datetime.h"

#include <QString>

// A session note of a client: a row of "sessions".
class TSession : public TORecord
{
public:
    TSession(TConnection &conn, int clientId);

    // Stores a new row for ClientID; Id is left as it is.
    void Insert(const QString &title, const QString &text, TDateTime date);
    // Reads the row into the record; an id without a row reads as id 0 with
    // empty title and text and date 0.
    void Load(int id);
    // Writes the values and ClientID over the row of Id (Load comes first).
    // When that row is gone the values are stored as a new row, so nothing typed is lost.
    void Update(const QString &title, const QString &text, TDateTime date);
    // Deletes the row, if there is one.
    void Delete(int id);

    int ClientID = 0;
    QString Text;
    TDateTime Date = 0;
    QString Title;
};
